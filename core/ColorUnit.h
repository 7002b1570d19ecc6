#pragma once
// Colours of the program (0x00BBGGRR, as stored in the settings file) and the
// small painting routines built on them: darkening and lightening, the
// two-colour gradient of list rows and headers, and the swatch of colour buttons.
#include <QColor>
#include <QtGlobal>

class QAbstractButton;
class QImage;
class QPainter;
class QRect;

// 0x00BBGGRR; a value with the top bit set names a system colour, its low
// byte being the system colour index.
using TColor = quint32;

constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clWhite = 0xFFFFFF;

// A system colour resolved to its RGB value (from the application's palette);
// any other colour with its high byte cleared.
TColor ColorToRGB(TColor color);

// Both directions between the program's colours and Qt's (system colours resolved).
QColor TColorToQColor(TColor color);
TColor QColorToTColor(const QColor &color);

// Each channel divided by the divisor, truncated and kept within 0..255.
TColor DarkenColor(TColor color, float divisor);

// For amount > 0 each channel c becomes 255 - (255 - c) * (1 - amount),
// truncated and kept within 0..255; otherwise the colour comes back unchanged.
TColor LightenRGB(TColor color, float amount);

// The same move towards white for amounts from 0 to 1, on a colour whose
// system colour is resolved first.
TColor LightenColor(TColor color, float amount);

// Fills the rectangle with a gradient from `start` at its top-left to `end`
// at its bottom-right: row by row when vertical, column by column otherwise.
// The first and last row (or column) take the two colours exactly.
void GradientFillRect(QPainter &painter, TColor start, TColor end, const QRect &rect, bool vertical);

// The swatch of a colour button, in three bands of h = height / 3 rows: rows
// 0..h a gradient from the colour darkened by 1.1 down to the colour, rows
// h+1..2h-1 the flat colour, rows 2h..bottom the gradient back; framed by one
// pixel of the inverted colour.
void PaintColorGlyph(QImage &glyph, TColor color);
// The same painted at the button's icon size and given to the button as its icon.
void PaintColorGlyph(QAbstractButton *button, TColor color);
