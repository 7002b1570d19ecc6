#pragma once
// Drawing a picture at its own size straight into the painter's picture: the
// frames of the live window are premultiplied pictures, and a full-screen
// picture drawn through Qt at its own size still goes through a flipping and
// converting pixel pipeline (with Qt's pooled threads) that costs several
// times the blend itself.
#include "platform/Image32.h"

#include <QPoint>

class QPainter;

// Blends `picture` (rows bottom-up, alpha not premultiplied) over the
// painter's picture with its top-left at `at` (in the painter's coordinates),
// with the painter's opacity and Qt's own source-over arithmetic, so the
// pixels come out as Qt would draw them. Done only when the painter draws on
// a premultiplied 32-bit QImage with source-over, no clipping and a transform
// that only moves by whole pixels; returns false, drawing nothing, otherwise.
bool BlitImage32(QPainter &painter, QPoint at, const TImage32 &picture);
