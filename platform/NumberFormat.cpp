/*
 * Converts numbers to and from text without consulting the locale. The Try functions trim the
 * text, accept it only as a whole and write their result only on success; the Def variants return
 * the default otherwise. TryStrToFloat rebuilds its input in the notation std::from_chars reads,
 * and TryStrToSingle narrows that result. FloatToStr works the other way, from the digits of
 * std::to_chars to a layout with a comma.
 */
#include "platform/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace NumberFormat {

bool TryStrToInt(const QString &text, int &value)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < t.size() && t[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < t.size() && t[i] == QLatin1Char('0') && (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= t.size())
        return false;
    // A negative decimal may reach one further than a positive one, so that -2147483648 is
    // accepted. Hex has one limit for both signs.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // The limit is checked after each digit, so the magnitude is at most 0xFFFFFFFF before the
        // next multiplication and cannot overflow 64 bits.
        magnitude = magnitude * (hex ? 16 : 10) + std::uint64_t(digit);
        if (magnitude > limit)
            return false;
    }
    // Hex values are bit patterns: 0xFFFFFFFF is -1, as in the files of old.
    const auto bits = static_cast<std::uint32_t>(negative ? (~magnitude + 1) : magnitude);
    // For "-5" the bits are 0xFFFFFFFB, which read as -5; "$80000000" gives -2147483648.
    value = static_cast<std::int32_t>(bits);
    return true;
}

int StrToIntDef(const QString &text, int def)
{
    int v;
    return TryStrToInt(text, v) ? v : def;
}

bool TryStrToFloat(const QString &text, double &value)
{
    const QString t = text.trimmed();
    std::string s;
    s.reserve(size_t(t.size()));
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        // The sign is kept out of s and applied at the end, since from_chars does not accept a
        // leading plus.
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    // Counts digits on both sides of the comma: "5," and ",5" pass, a lone "," fails.
    int digits = 0;
    bool separator = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= '0' && c <= '9') {
            s += char(c);
            ++digits;
        } else if (c == ',' && !separator) {
            s += '.';
            separator = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        s += 'e';
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
            s += char(t[i++].unicode());
        int expDigits = 0;
        for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i, ++expDigits)
            s += char(t[i].unicode());
        // "2e" is refused rather than read as 2.
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // Also refuses values a double cannot hold, such as "1e999".
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    value = negative ? -v : v;
    return true;
}

double StrToFloatDef(const QString &text, double def)
{
    double v;
    return TryStrToFloat(text, v) ? v : def;
}

bool TryStrToSingle(const QString &text, float &value)
{
    double v = 0;
    // A value too small for a float, such as 1E-60, becomes 0 and is accepted.
    if (!TryStrToFloat(text, v) || !std::isfinite(float(v)))
        return false;
    value = float(v);
    return true;
}

float StrToSingleDef(const QString &text, float def)
{
    float v;
    return TryStrToSingle(text, v) ? v : def;
}

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Negative zero ends here too and loses its sign.
    if (value == 0)
        return QStringLiteral("0");

    // 15 significant digits as d.dddddddddddddde±X, then laid out by hand so
    // that neither the locale nor the C library's choice of notation applies.
    char buf[64];
    // One digit before the point and 14 after it: 37 gives "3.70000000000000e+01".
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const size_t ePos = sci.find('e');
    // Joins the digits around the point. For 37 the loop below leaves "37", with exponent 1.
    std::string digits = sci.substr(0, 1) + sci.substr(2, ePos - 2);
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1)
            out += ',' + digits.substr(1);
        out += 'E' + std::to_string(exponent);
    } else if (exponent >= 0) {
        // 1234.5 has digits "12345" and exponent 3, so four go before the comma: "1234,5". 1200
        // has digits "12" and is filled up with two zeros.
        const size_t intLen = size_t(exponent) + 1;
        if (digits.size() <= intLen) {
            out += digits + std::string(intLen - digits.size(), '0');
        } else {
            out += digits.substr(0, intLen) + ',' + digits.substr(intLen);
        }
    } else {
        // 0.05 has exponent -2, hence one zero after the comma: "0,05".
        out += "0," + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return QString::fromLatin1(out.c_str());
}

int TruncToInt(double value)
{
    // Tested first, because NaN compares false with both bounds below and would reach the cast.
    if (std::isnan(value))
        return 0;
    if (value <= double(INT32_MIN))
        return INT32_MIN;
    if (value >= double(INT32_MAX))
        return INT32_MAX;
    return int(std::trunc(value));
}

} // namespace NumberFormat
