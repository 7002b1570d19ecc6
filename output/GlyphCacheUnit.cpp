/*
 * Keeps rendered glyphs per font within a byte budget. TGlyphCache selects the pool's font when
 * the engine's change stamp moves, looks the glyph up there, and on a miss has the engine prepare
 * it, reserves room in the pool and lets the engine write the data. The pool estimates what each
 * font takes and drops whole fonts from the front of its list, so a glyph pointer lasts only as
 * long as its font.
 */
#include "output/GlyphCacheUnit.h"

#include <algorithm>
#include <cstring>

// One font's glyphs in AGG's font cache, with what its block allocator has
// taken so far: the allocator gives out blocks of a fixed size (larger for a
// larger request) and never returns one before the cache goes, so the tally
// follows its steps, counting the worst alignment padding.
struct TGlyphCachePool::TFont
{
    static constexpr std::size_t BlockSize = agg::font_cache::block_size;
    // The allocator's table of blocks grows by this many entries of two words.
    static constexpr std::size_t BlockTableStep = 256 - 8;

    agg::font_cache cache;
    std::bitset<256> tables;  // high bytes of the character codes with a glyph table
    std::size_t bytes = sizeof(agg::font_cache);
    std::size_t rest = 0;
    std::size_t blocks = 0;

    // Counts a request against the current block, or opens a new one and gives up what was left of
    // the old. A table of 256 pointers of 8 bytes needs 2048 + 7 = 2055 bytes, so a rest of 2000
    // opens a block. A request above BlockSize gets a block of its own size and leaves no rest.
    void allocate(std::size_t size, std::size_t alignment)
    {
        if (size == 0)
            return;
        const std::size_t need = size + alignment - 1;
        if (need <= rest) {
            rest -= need;
            return;
        }
        if (blocks % BlockTableStep == 0)
            bytes += BlockTableStep * 2 * sizeof(void *);
        ++blocks;
        const std::size_t block = std::max(need, BlockSize);
        bytes += block;
        rest = block - need;
    }
};

TGlyphCachePool::TGlyphCachePool(unsigned maxFonts, std::size_t maxBytes)
    : m_maxFonts(std::max(1u, maxFonts)), m_maxBytes(maxBytes)
{}

// Defined here because unique_ptr can delete a TFont only where the type is complete.
TGlyphCachePool::~TGlyphCachePool() = default;

void TGlyphCachePool::font(const char *signature)
{
    const auto found = std::find_if(m_fonts.begin(), m_fonts.end(),
                                    [signature](const std::unique_ptr<TFont> &f) { return f->cache.font_is(signature); });
    if (found != m_fonts.end()) {
        // Moves the font to the end and keeps the others in order: A, B, C with A found becomes B,
        // C, A.
        std::rotate(found, found + 1, m_fonts.end());
        return;
    }
    auto added = std::make_unique<TFont>();
    added->cache.signature(signature);
    added->allocate(std::strlen(signature) + 1, 1);
    m_bytes += added->bytes;
    m_fonts.push_back(std::move(added));
    trim();
}

const agg::glyph_cache *TGlyphCachePool::find_glyph(unsigned code) const
{
    return m_fonts.empty() ? nullptr : m_fonts.back()->cache.find_glyph(code);
}

agg::glyph_cache *TGlyphCachePool::cache_glyph(unsigned code, unsigned index, unsigned dataSize,
                                               agg::glyph_data_type type, const agg::rect_i &bounds,
                                               double advanceX, double advanceY)
{
    if (m_fonts.empty())
        return nullptr;
    TFont &f = *m_fonts.back();
    agg::glyph_cache *glyph = f.cache.cache_glyph(code, index, dataSize, type, bounds, advanceX, advanceY);
    if (!glyph)
        return nullptr;
    const std::size_t before = f.bytes;
    const unsigned high = (code >> 8) & 0xFF;
    // The first glyph for a high byte also pays for its table: 0x0410 charges one for 0x04, and
    // 0x0411 then charges none.
    if (!f.tables.test(high)) {
        f.tables.set(high);
        f.allocate(sizeof(agg::glyph_cache *) * 256, sizeof(agg::glyph_cache *));
    }
    f.allocate(sizeof(agg::glyph_cache), sizeof(double));
    f.allocate(dataSize, 1);
    m_bytes += f.bytes - before;
    trim();
    return glyph;
}

void TGlyphCachePool::trim()
{
    // Counts the fonts to drop first, then erases them in one go. The last font stays even when it
    // exceeds the budget alone, so the glyph cache_glyph is about to return remains valid.
    std::size_t drop = 0;
    while (m_fonts.size() - drop > 1 && (m_fonts.size() - drop > m_maxFonts || m_bytes > m_maxBytes)) {
        m_bytes -= m_fonts[drop]->bytes;
        ++drop;
    }
    m_fonts.erase(m_fonts.begin(), m_fonts.begin() + std::ptrdiff_t(drop));
}

// ===========================================================================

TGlyphCache::TGlyphCache(TAggFontEngine &engine, unsigned maxFonts, std::size_t maxBytes)
    : m_pool(maxFonts, maxBytes), m_engine(engine)
{
}

const agg::glyph_cache *TGlyphCache::glyph(unsigned code)
{
    if (m_changeStamp != m_engine.change_stamp()) {
        m_pool.font(m_engine.font_signature());
        m_changeStamp = m_engine.change_stamp();
    }
    if (const agg::glyph_cache *cached = m_pool.find_glyph(code))
        return cached;
    // Preparing sets the size, type and bounds read below, so it must come before cache_glyph. A
    // failure caches nothing, and the next call tries again.
    if (!m_engine.prepare_glyph(code))
        return nullptr;
    agg::glyph_cache *made = m_pool.cache_glyph(code, m_engine.glyph_index(), m_engine.data_size(),
                                                m_engine.data_type(), m_engine.bounds(), m_engine.advance_x(),
                                                m_engine.advance_y());
    if (made)
        m_engine.write_glyph_to(made->data);
    return made;
}

void TGlyphCache::init_embedded_adaptors(const agg::glyph_cache *glyph, double x, double y, double scale)
{
    if (!glyph)
        return;
    // Only the adaptor for the glyph's own data type is set up; scale applies to outlines alone.
    switch (glyph->data_type) {
    case agg::glyph_data_gray8:
        m_gray8Adaptor.init(glyph->data, glyph->data_size, x, y);
        break;
    case agg::glyph_data_outline:
        m_pathAdaptor.init(glyph->data, glyph->data_size, x, y, scale);
        break;
    default:
        break;
    }
}
