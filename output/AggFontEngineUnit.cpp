#include "output/AggFontEngineUnit.h"
#include "platform/MonitorsUnit.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

// One font file face as the process knows it: opened once for its metrics and
// its character map; the engines open their own faces of the same file.
struct TFontFace
{
    QByteArray path;
    int index = 0;
    QByteArray engineName;  // what the engines load it by (unique per face)
    QByteArray data;        // the file's contents, which every face of it is opened from
    FT_Face face = nullptr;
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int lineGap = 0;
    int underlinePosition = 0;
    int underlineThickness = 0;
    bool synthItalic = false;
    double matrix[4] = {1, 0, 0, 1};  // xx, xy, yx, yy from fontconfig (synthetic slant)
};

namespace {

constexpr int DefaultPixelsPerEm = 16;

class FaceRegistry
{
public:
    static FaceRegistry &instance()
    {
        static FaceRegistry registry;
        return registry;
    }

    // The face for a family, Windows weight and slant; null when fontconfig
    // finds nothing that FreeType can open.
    const TFontFace *match(const QString &family, int weight, bool italic)
    {
        QMutexLocker lock(&m_mutex);
        const QString key = family.toLower() + QLatin1Char('|') + QString::number(weight) + QLatin1String(italic ? "|i" : "|r");
        if (auto it = m_matches.constFind(key); it != m_matches.constEnd())
            return it.value();
        const TFontFace *face = findFace(m_aliases.value(family.toLower(), family), weight, italic);
        if (face)
            m_matches.insert(key, face);
        return face;
    }

    bool addFile(const QString &path)
    {
        QMutexLocker lock(&m_mutex);
        if (!FcInit())
            return false;
        const QByteArray file = QFile::encodeName(path);
        if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(file.constData())))
            return false;
        m_matches.clear();
        ++m_generation;
        return true;
    }

    void addAlias(const QString &family, const QString &standIn)
    {
        QMutexLocker lock(&m_mutex);
        m_aliases.insert(family.toLower(), standIn);
        m_matches.clear();
        ++m_generation;
    }

    // Counts the changes that may match a family to another face.
    quint64 generation() const { return m_generation.load(std::memory_order_acquire); }

    // The families of the scalable fonts fontconfig knows, the process's own
    // among them; each once, in no particular order.
    QStringList families()
    {
        QMutexLocker lock(&m_mutex);
        QStringList families;
        if (!FcInit())
            return families;
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet *set = FcFontList(nullptr, pattern, objects);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        if (!set)
            return families;
        QSet<QString> seen;
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8 *family = nullptr;
            // The first name is the family's own; later ones are translations.
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family)
                continue;
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(family));
            if (!seen.contains(name)) {
                seen.insert(name);
                families.append(name);
            }
        }
        FcFontSetDestroy(set);
        return families;
    }

private:
    FaceRegistry() { m_libraryOk = FT_Init_FreeType(&m_library) == 0; }
    ~FaceRegistry()
    {
        for (TFontFace *face : std::as_const(m_faces)) {
            if (face->face)
                FT_Done_Face(face->face);
            delete face;
        }
        if (m_libraryOk)
            FT_Done_FreeType(m_library);
    }

    const TFontFace *findFace(const QString &family, int weight, bool italic)
    {
        if (!m_libraryOk || !FcInit())
            return nullptr;
        FcPattern *pattern = FcPatternCreate();
        const QByteArray name = family.toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern *found = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!found)
            return nullptr;

        FcChar8 *file = nullptr;
        int index = 0;
        const TFontFace *face = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(found, FC_INDEX, 0, &index);
            FcMatrix *matrix = nullptr;
            double m[4] = {1, 0, 0, 1};
            if (FcPatternGetMatrix(found, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
                m[0] = matrix->xx;
                m[1] = matrix->xy;
                m[2] = matrix->yx;
                m[3] = matrix->yy;
            }
            face = openFace(QByteArray(reinterpret_cast<const char *>(file)), index, m);
        }
        FcPatternDestroy(found);
        return face;
    }

    const TFontFace *openFace(const QByteArray &path, int index, const double matrix[4])
    {
        QByteArray key = path + '#' + QByteArray::number(index);
        for (int i = 0; i < 4; ++i)
            key += ',' + QByteArray::number(matrix[i]);
        if (auto it = m_faces.constFind(key); it != m_faces.constEnd())
            return it.value();

        auto info = std::make_unique<TFontFace>();
        info->path = path;
        info->index = index;
        // The file is read once and every engine opens its faces from these
        // bytes: a text element's engines are made and freed with it, and
        // mapping the file anew for each cost more than drawing its text. The
        // engines find open faces by name only, so the faces of one
        // collection file go under names of their own.
        info->data = m_files.value(path);
        if (info->data.isEmpty()) {
            QFile f(QFile::decodeName(path));
            if (!f.open(QIODevice::ReadOnly))
                return nullptr;
            info->data = f.readAll();
            if (info->data.isEmpty())
                return nullptr;
            // The faces of one collection file share its bytes.
            m_files.insert(path, info->data);
        }
        info->engineName = index == 0 ? path : path + '#' + QByteArray::number(index);
        FT_Error error = FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte *>(info->data.constData()),
                                            FT_Long(info->data.size()), index, &info->face);
        if (error || !FT_IS_SCALABLE(info->face)) {
            if (!error)
                FT_Done_Face(info->face);
            return nullptr;
        }
        FT_Face ft = info->face;
        info->unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
        const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        const auto *hhea = static_cast<const TT_HoriHeader *>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
        if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            info->winAscent = os2->usWinAscent;
            info->winDescent = os2->usWinDescent;
        } else {
            info->winAscent = ft->ascender;
            info->winDescent = -ft->descender;
        }
        if (hhea) {
            const int hheaHeight = hhea->Ascender - hhea->Descender;
            info->lineGap = std::max(0, hhea->Line_Gap - ((info->winAscent + info->winDescent) - hheaHeight));
        }
        info->underlinePosition = ft->underline_position;
        info->underlineThickness = ft->underline_thickness;
        std::copy(matrix, matrix + 4, info->matrix);
        info->synthItalic = matrix[1] != 0;
        const TFontFace *result = info.get();
        m_faces.insert(key, info.release());
        return result;
    }

    QMutex m_mutex;
    std::atomic<quint64> m_generation{0};
    FT_Library m_library = nullptr;
    bool m_libraryOk = false;
    QHash<QByteArray, TFontFace *> m_faces;
    // Font file path -> its contents.
    QHash<QByteArray, QByteArray> m_files;
    QHash<QString, const TFontFace *> m_matches;
    // Lower-cased family -> the family found in its place.
    QHash<QString, QString> m_aliases;
};

int scaled(int units, int ppem, int unitsPerEm)
{
    return int(std::lround(double(units) * ppem / unitsPerEm));
}

} // namespace

TAggFontEngine::TAggFontEngine(unsigned maxFonts) : agg::font_engine_freetype_int32(maxFonts)
{
    hinting(true);
    flip_y(false);
}

bool TAggFontEngine::create_font(const QString &typeface, agg::glyph_rendering rendering)
{
    // A text sets its font again at every change of size or colour, mostly
    // with the family it had: the face matched then stands until a font file
    // or an alias is added.
    FaceRegistry &registry = FaceRegistry::instance();
    const quint64 generation = registry.generation();
    const TFontFace *face;
    if (m_matched && m_matchedGeneration == generation && m_matchedWeight == m_weight &&
        m_matchedItalic == m_italic && m_matchedFamily == typeface) {
        face = m_matched;
    } else {
        face = registry.match(typeface, m_weight, m_italic);
        if (!face)
            return false;
        m_matched = face;
        m_matchedFamily = typeface;
        m_matchedWeight = m_weight;
        m_matchedItalic = m_italic;
        m_matchedGeneration = generation;
    }

    // Heights come from templates and settings as they stand: no glyph is
    // drawn larger than the largest output, whose side bounds the em too.
    qint64 ppem;
    if (m_height > 0)
        ppem = m_height;
    else if (m_height < 0)
        ppem = std::llround(double(-qint64(m_height)) * face->unitsPerEm /
                            std::max(1, face->winAscent + face->winDescent));
    else
        ppem = DefaultPixelsPerEm;
    ppem = std::clamp<qint64>(ppem, 1, Monitors::MaxWindowSide);

    const char *mem = face->data.isEmpty() ? nullptr : face->data.constData();
    if (!load_font(face->engineName.constData(), unsigned(face->index), rendering, mem, long(face->data.size())))
        return false;
    transform(agg::trans_affine(face->matrix[0], face->matrix[2], face->matrix[1], face->matrix[3], 0, 0));
    height(double(ppem));
    m_face = face;
    m_ppem = int(ppem);
    return true;
}

bool TAggFontEngine::has_glyph(unsigned glyph_code) const
{
    return m_face && glyph_code <= 0xFFFF && FT_Get_Char_Index(m_face->face, glyph_code) != 0;
}

bool TAggFontEngine::prepare_glyph(unsigned glyph_code)
{
    return has_glyph(glyph_code) && agg::font_engine_freetype_int32::prepare_glyph(glyph_code);
}

// As on Windows: the cell and the descent are scaled and rounded, the ascent
// is the rest.
bool TAggFontEngine::GetTextMetrics(TTextMetric &tm) const
{
    if (!m_face)
        return false;
    const int upem = m_face->unitsPerEm;
    tm.tmHeight = scaled(m_face->winAscent + m_face->winDescent, m_ppem, upem);
    tm.tmDescent = scaled(m_face->winDescent, m_ppem, upem);
    tm.tmAscent = tm.tmHeight - tm.tmDescent;
    tm.tmInternalLeading = tm.tmHeight - m_ppem;
    tm.tmExternalLeading = scaled(m_face->lineGap, m_ppem, upem);
    tm.tmWeight = m_weight;
    tm.tmItalic = m_italic;
    return true;
}

bool TAggFontEngine::GetOutlineTextMetrics(TOutlineTextMetric &otm) const
{
    if (!m_face)
        return false;
    const int upem = m_face->unitsPerEm;
    otm.otmEMSquare = upem;
    otm.otmsUnderscorePosition = scaled(m_face->underlinePosition, m_ppem, upem);
    otm.otmsUnderscoreSize = std::max(1, scaled(m_face->underlineThickness, m_ppem, upem));
    return true;
}

QString TAggFontEngine::FontFile() const
{
    return m_face ? QFile::decodeName(m_face->path) : QString();
}

bool TAggFontEngine::AddFontFile(const QString &path)
{
    return FaceRegistry::instance().addFile(path);
}

void TAggFontEngine::AddFamilyAlias(const QString &family, const QString &standIn)
{
    FaceRegistry::instance().addAlias(family, standIn);
}

QStringList TAggFontEngine::Families()
{
    return FaceRegistry::instance().families();
}
