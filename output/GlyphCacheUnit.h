#pragma once
// The glyph caches of the text element, with a bound on their memory. AGG's
// own pool keeps a number of fonts whatever their glyphs weigh: the element
// measures every trial height of a pagination with its own font, so over a
// service its caches filled with a hundred sizes of large glyphs each. Here
// the fonts are kept in the order of their last use, and a font or glyph that
// takes the pool past its byte budget (or its font count) drops the fonts
// used least recently; the current font always stays.
#include "output/AggFontEngineUnit.h"

#include <agg_font_cache_manager.h>

#include <bitset>
#include <cstddef>
#include <memory>
#include <vector>

class TGlyphCachePool
{
public:
    TGlyphCachePool(unsigned maxFonts, std::size_t maxBytes);
    ~TGlyphCachePool();
    TGlyphCachePool(const TGlyphCachePool &) = delete;
    TGlyphCachePool &operator=(const TGlyphCachePool &) = delete;

    // Makes the font with this signature the current one; a new font starts empty.
    void font(const char *signature);
    // A glyph of the current font; null when it is not cached (or no font is current).
    const agg::glyph_cache *find_glyph(unsigned code) const;
    // Caches a glyph of the current font, its data left for the caller to write;
    // null when it is cached already or no font is current.
    agg::glyph_cache *cache_glyph(unsigned code, unsigned index, unsigned dataSize, agg::glyph_data_type type,
                                  const agg::rect_i &bounds, double advanceX, double advanceY);

    // The memory the cached fonts take (their allocators' blocks, tables and records).
    std::size_t Bytes() const { return m_bytes; }
    std::size_t MaxBytes() const { return m_maxBytes; }
    int FontCount() const { return int(m_fonts.size()); }

private:
    struct TFont;
    void trim();

    // Least recently used first; the current font is the last.
    std::vector<std::unique_ptr<TFont>> m_fonts;
    unsigned m_maxFonts;
    std::size_t m_maxBytes;
    std::size_t m_bytes = 0;
};

// What the text element asks of AGG's font cache manager, on a bounded pool:
// the glyph of a character in the engine's current font, made on first use,
// and the adaptors that draw a cached glyph.
class TGlyphCache
{
public:
    typedef TAggFontEngine::path_adaptor_type path_adaptor_type;
    typedef TAggFontEngine::gray8_adaptor_type gray8_adaptor_type;
    typedef gray8_adaptor_type::embedded_scanline gray8_scanline_type;

    TGlyphCache(TAggFontEngine &engine, unsigned maxFonts, std::size_t maxBytes);

    const agg::glyph_cache *glyph(unsigned code);
    void init_embedded_adaptors(const agg::glyph_cache *glyph, double x, double y, double scale = 1.0);

    path_adaptor_type &path_adaptor() { return m_pathAdaptor; }
    gray8_adaptor_type &gray8_adaptor() { return m_gray8Adaptor; }
    gray8_scanline_type &gray8_scanline() { return m_gray8Scanline; }

    const TGlyphCachePool &Pool() const { return m_pool; }

private:
    TGlyphCachePool m_pool;
    TAggFontEngine &m_engine;
    int m_changeStamp = -1;
    path_adaptor_type m_pathAdaptor;
    gray8_adaptor_type m_gray8Adaptor;
    gray8_scanline_type m_gray8Scanline;
};
