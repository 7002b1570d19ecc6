#pragma once
// The glyph source of the text element: AGG's FreeType font engine, fed with a
// family, weight and slant that fontconfig turns into a font file. The cell
// metrics come from the font's OS/2 Windows ascent and descent, so that text
// measures as it did on Windows at 96 dpi.
#include <agg_font_freetype.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

// The metrics the text element uses, with the Windows meaning of each field.
struct TTextMetric
{
    int tmHeight = 0;           // cell height: ascent + descent
    int tmAscent = 0;           // from the top of the cell to the baseline
    int tmDescent = 0;          // from the baseline to the bottom of the cell
    int tmInternalLeading = 0;  // cell height minus character (em) height
    int tmExternalLeading = 0;  // extra line gap the font suggests
    int tmWeight = 400;
    bool tmItalic = false;
};

struct TOutlineTextMetric
{
    int otmEMSquare = 0;             // design units per em
    int otmsUnderscorePosition = 0;  // top of the underline, above the baseline (negative: below)
    int otmsUnderscoreSize = 0;      // thickness of the underline
};

struct TFontFace;

class TAggFontEngine : public agg::font_engine_freetype_int32
{
public:
    // maxFonts: how many font files the engine keeps open.
    explicit TAggFontEngine(unsigned maxFonts = 32);

    // The height the next create_font uses: trunc(h). Positive: character
    // height (the em in pixels); negative: cell height; 0: a default size.
    // (The negation of a font's Height, whose character heights are negative.)
    // Any number will do: the pixels per em are held to the largest output.
    void size(double h) { m_height = std::isfinite(h) ? int(std::clamp(h, -1e9, 1e9)) : 0; }
    int size() const { return m_height; }
    void weight(int w) { m_weight = w; }
    int weight() const { return m_weight; }
    void italic(bool on) { m_italic = on; }
    bool italic() const { return m_italic; }
    void underline(bool on) { m_underline = on; }
    bool underline() const { return m_underline; }

    // Makes the family (with the current size, weight and slant) the engine's
    // font, rendering glyphs as `rendering` says. Returns false when no font
    // file can be found or opened; the previous font then stays.
    bool create_font(const QString &typeface, agg::glyph_rendering rendering);

    // Hides the base: a character the font has no glyph for gives no glyph
    // (the base would hand out the font's "missing" box). Character codes above
    // U+FFFF have none either, since the glyph caches key on 16 bits.
    bool prepare_glyph(unsigned glyph_code);
    bool has_glyph(unsigned glyph_code) const;

    // Metrics of the current font; false before a font was created.
    bool GetTextMetrics(TTextMetric &tm) const;
    bool GetOutlineTextMetrics(TOutlineTextMetric &otm) const;

    // The font file in use (empty before a font was created).
    QString FontFile() const;
    // The em size in pixels of the current font.
    int PixelsPerEm() const { return m_ppem; }

    // Makes a font file known to this process only (fonts shipped with the
    // program, and the tests' fonts); its families can then be named.
    static bool AddFontFile(const QString &path);
    // A family name (letter case ignored) that finds another family's fonts
    // (a free font shipped for one the settings name).
    static void AddFamilyAlias(const QString &family, const QString &standIn);
    // The families of the scalable fonts fontconfig knows, those made known
    // by AddFontFile among them; each once, in no particular order.
    static QStringList Families();

private:
    const TFontFace *m_face = nullptr;
    int m_ppem = 0;
    int m_height = 0;
    int m_weight = 400;
    bool m_italic = false;
    bool m_underline = false;
    // The face the last family given was matched to, and what it was matched by.
    const TFontFace *m_matched = nullptr;
    QString m_matchedFamily;
    int m_matchedWeight = 0;
    bool m_matchedItalic = false;
    quint64 m_matchedGeneration = 0;
};
