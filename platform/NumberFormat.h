#pragma once
// Numbers as the program's text files hold them, independent of the locale:
// integers in decimal or with a "$"/"0x" hex prefix, floats with ',' as the
// decimal separator and 15 significant digits.
#include <QString>

namespace NumberFormat {

// Decimal, or hexadecimal after "$", "0x" or "0X"; an optional sign comes first.
// Blanks around the number are allowed, nothing else. Decimal values must fit
// 32 bits; hex values up to FFFFFFFF wrap into the negative range, so colours
// written as 0xFFFFFFFF read back as -1.
bool TryStrToInt(const QString &text, int &value);
int StrToIntDef(const QString &text, int def);

// Sign, digits with at most one ',', an optional exponent (E or e, with sign);
// blanks around it allowed. A '.' is not a decimal separator: "0.35" fails.
bool TryStrToFloat(const QString &text, double &value);
double StrToFloatDef(const QString &text, double def);
// The same for a value kept in 32 bits: one beyond the range of a float fails
// as any text that is no number does (it would become infinite, be written
// back as "INF" and read as nothing the next time).
bool TryStrToSingle(const QString &text, float &value);
float StrToSingleDef(const QString &text, float def);

// General format with 15 significant digits: 0,2 / 37 / -1,5 / 1E20 / 1,5E-7.
// Plain notation for exponents from -5 to 14, scientific otherwise. Reads back
// through TryStrToFloat. NaN and infinities give "NAN", "INF" and "-INF".
QString FloatToStr(double value);

// Truncation toward zero, as float-to-integer conversions of the program do;
// values beyond the int range give its nearest end, NaN gives 0 (a hand-edited
// file cannot make the conversion undefined).
int TruncToInt(double value);

} // namespace NumberFormat
