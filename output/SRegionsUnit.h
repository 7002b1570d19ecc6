#pragma once
// A set of rectangles that never overlap: the text element collects the boxes
// of the glyphs it draws here, so that the drop shadow is made only where text
// is, and each pixel exactly once.
#include "core/ClassesListUnit.h"

#include <QRect>

// Rectangles are inclusive (QRect's own convention): a rectangle covers the
// pixels left..right and top..bottom and is empty when right < left or
// bottom < top.
class TSRegions : public TClassesList<QRect>
{
public:
    // false (the default): an overlapping rectangle is cut into pieces so that
    // the union stays exact; true: overlapping rectangles are merged into their
    // bounding box.
    bool MergeMode = false;

    // Adds r. Returns the index at which r (possibly cut or widened) was
    // appended, or -1 when nothing new was kept (r empty, or already covered).
    qsizetype AddRect(const QRect &r);

    // -1 when n and e do not overlap; otherwise bits: 8 n.left >= e.left,
    // 2 n.right <= e.right, 4 n.top >= e.top, 1 n.bottom <= e.bottom
    // (15: n lies inside e, 0: n covers e).
    static int Classify(const QRect &e, const QRect &n);

private:
    // What a rule did with the new rectangle and with the item it met.
    struct Outcome
    {
        bool keepNew = true;
        bool deletedItem = false;
    };
    Outcome splitRule(qsizetype index, int code, QRect &n);
    Outcome mergeRule(qsizetype index, int code, const QRect &n);
};
