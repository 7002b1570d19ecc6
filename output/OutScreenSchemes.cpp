// Slide templates on disk: "Templates/<name>.sch" in the data folder, an XML
// file with root "LumiscriptScheme", and beside it the folder <name> with the
// template's pictures.
//
// Texts in the file are doubly encoded, as the program has always written
// them: the text's UTF-8 bytes, each read as the cp1251 character of that
// byte, stored as UTF-8 again. Floats have ',' as the decimal separator.
#include "output/OutScreenSurfaceUnit.h"

#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "core/PictureUnit.h"
#include "DefaultTemplate.h"
#include "output/TemplatePicturesUnit.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/NumberFormat.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// These names are the file format itself: a template whose root or scheme element is called
// otherwise is refused or yields no objects, so a changed constant shuts out the templates already
// on disk.
const QString RootName = QStringLiteral("LumiscriptScheme");
const QString SchemeName = QStringLiteral("Scheme");
// Needed for writing only. The reader takes an element inside a scheme as an object whatever it is
// called.
const QString ObjectName = QStringLiteral("Object");
const QString TemplatesFolder = QStringLiteral("Templates");
const QString SchemeExtension = QStringLiteral(".sch");

// --- value forms ------------------------------------------------------------

QString floatText(float value)
{
    return NumberFormat::FloatToStr(double(value));
}

// Written in lower case, while readBool compares without regard to case and takes any other text
// as false.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Colours come here cast to qint32 and are read back by keepColor through a plain integer, so the
// file holds them as signed decimal numbers.
QString intText(qint32 value)
{
    return QString::number(value);
}

// Reads one element's attributes for one of an object's two parameter sets: with the suffix "_2"
// the name "Width" looks up "Width_2", with an empty suffix "Width" itself. The read functions
// give 0 or false for an absent attribute, the keep functions leave the caller's value alone. The
// element is held by reference and must outlive the reader.
class TAttributeReader
{
public:
    TAttributeReader(const QDomElement &element, const QString &suffix) : m_element(element), m_suffix(suffix) {}

    bool has(const char *name) const { return m_element.hasAttribute(key(name)); }
    QString raw(const char *name) const { return m_element.attribute(key(name)); }

    // Absent and unconvertible values, and those no float holds, read as 0.
    float readFloat(const char *name) const
    {
        return has(name) ? NumberFormat::StrToSingleDef(raw(name), 0) : 0.0f;
    }
    int readInt(const char *name) const { return has(name) ? NumberFormat::StrToIntDef(raw(name), 0) : 0; }
    bool readBool(const char *name) const
    {
        return has(name) && raw(name).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    // Absent: the value stays.
    void keepInt(const char *name, int &value) const
    {
        // Only absence keeps the old value: an attribute that is there but does not convert sets
        // 0.
        if (has(name))
            value = NumberFormat::StrToIntDef(raw(name), 0);
    }
    void keepColor(const char *name, TColor &value) const
    {
        if (has(name))
            value = TColor(NumberFormat::StrToIntDef(raw(name), 0));
    }
    void keepText(const char *name, QString &value) const
    {
        // Undoes the double encoding that encodeAttributeText applied on saving; the plain
        // attribute text must not reach the object.
        if (has(name))
            value = CodePage::decodeAttributeText(raw(name));
    }

private:
    QString key(const char *name) const { return QLatin1String(name) + m_suffix; }
    const QDomElement &m_element;
    QString m_suffix;
};

// --- places -------------------------------------------------------------------

QString templatesFolder()
{
    return FileUtils::resolveCaseInsensitive(DataFolder, TemplatesFolder);
}

// The template's file; empty for a name that cannot be a file name.
QString schemeFile(const QString &name)
{
    // The name becomes part of a path, so it is checked before the extension is joined to it.
    // Callers have to test the result for empty before they use it.
    if (!FileUtils::isSafeFileName(name))
        return QString();
    return FileUtils::resolveCaseInsensitive(templatesFolder(), name + SchemeExtension);
}

// A stored name may use '\' as separator; its folder part, empty when none.
QString folderPart(const QString &name)
{
    // For "pics\a.png" the last slash is at 4 and the result is "pics"; "a.png" has none and gives
    // an empty string. A slash at position 0 also gives an empty string, so such a name counts as
    // a bare one.
    const QString path = FileUtils::toSlashes(name);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

bool samePath(const QString &a, const QString &b)
{
    // A comparison of texts only: cleanPath removes doubled separators and resolves "." and "..",
    // but the disk is not asked. A relative path therefore never equals an absolute one, even when
    // both lead to the same folder.
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

// A picture file: PNG by its extension, anything else through the general
// loader. Errors come as exceptions.
TImage32 loadPicture(const QString &path)
{
    // The extension is lowered first, so "A.PNG" takes this branch too. The content is not looked
    // at: PNG data under another extension goes to the general loader.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("png")) {
        TImage32 picture;
        LoadPngToDIB(path, &picture);
        return picture;
    }
    return LoadPictureFile(path);
}

void makeOpaque(TImage32 &picture)
{
    // Only the top byte of each pixel, its alpha, is set; the colour bytes stay. The width is
    // widened before the multiplication, so the pixel count is not formed in int.
    quint32 *p = picture.Bits();
    const qsizetype n = qsizetype(picture.Width()) * picture.Height();
    for (qsizetype i = 0; i < n; ++i)
        p[i] |= 0xFF000000u;
}

// Bounds of a template document besides its objects, each far above what
// the designer writes (about a hundred attributes and two nodes per object,
// three levels of elements): comments, text and attributes cannot stand in
// for objects to make a document that costs as much.
constexpr int TemplateMaxNodes = 20 * TemplateMaxObjects;
// A sum over the whole document, where TemplateMaxElementAttributes bounds one tag. It grows with
// TemplateMaxObjects, so raising the object limit raises this one as well.
constexpr qint64 TemplateMaxAttributes = 200 * TemplateMaxObjects;
// Counted with the root as level 1, a scheme as level 2 and an object as level 3.
constexpr int TemplateMaxDepth = 64;

// The most attributes one element may hold (the designer writes about a
// hundred). The XML reader compares each attribute of an element with every
// other one: an element of a hundred thousand would take it many minutes,
// so they are counted on the bytes before the reader sees them.
constexpr int TemplateMaxElementAttributes = 1000;

// Whether a tag of the text holds more attributes than that: its '=' signs
// outside quotes, from its '<' to its '>'. Comments, CDATA sections and
// processing instructions are passed over; a declaration counts as a tag.
bool holdsCrowdedTag(QByteArrayView text)
{
    qsizetype at = 0;
    // Moves past the closing mark, or to the end of the text when there is none. The position thus
    // always advances and the outer loop comes to an end on unfinished input too.
    const auto skipTo = [&](QByteArrayView close) {
        const qsizetype end = text.indexOf(close, at);
        at = end < 0 ? text.size() : end + close.size();
    };
    while ((at = text.indexOf('<', at)) >= 0) {
        const QByteArrayView rest = text.sliced(at);
        if (rest.startsWith("<!--")) {
            skipTo("-->");
            continue;
        }
        if (rest.startsWith("<![CDATA[")) {
            skipTo("]]>");
            continue;
        }
        if (rest.startsWith("<?")) {
            skipTo("?>");
            continue;
        }
        int equals = 0;
        char quote = 0;
        // Quoted values are passed over whole, so a '=' or '>' inside one neither counts nor ends
        // the tag: <Object Name="a=b>c" Width='1'> counts two. A quote is closed only by the
        // character that opened it.
        for (++at; at < text.size(); ++at) {
            const char c = text[at];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                // The increment comes before the comparison: 1000 signs in one tag pass, the
                // 1001st ends the search.
                if (++equals > TemplateMaxElementAttributes)
                    return true;
            } else if (c == '>') {
                break;
            }
        }
    }
    // A tag that is never closed ends here as well, when it is not crowded; reporting it is left
    // to the XML reader.
    return false;
}

// What one pass over a template's text finds without building a document.
struct TSchemeScan
{
    // Why the text is more than a template can be; empty within the bounds.
    QString Fault;
    // Well-formed (up to where a bound stopped the pass) with the right root.
    bool Readable = false;
    // "BackImg" of the first "Scheme" element, when it has one.
    bool HasBackImg = false;
    // Still in the file's double encoding; ReadSchemeBackImg decodes it.
    QString BackImg;
};

// Walks the text as a stream of tokens and keeps only counters, so the cost stays low however many
// objects the text holds. Each exceeded bound returns at once with Fault set and Readable still
// false; a caller must therefore look at Fault first to tell an oversized text from a malformed
// one.
TSchemeScan scanScheme(const QByteArray &data)
{
    TSchemeScan scan;
    if (holdsCrowdedTag(data)) {
        scan.Fault = QStringLiteral("The file holds an element of more than %1 attributes, more than a template has")
                         .arg(TemplateMaxElementAttributes);
        return scan;
    }
    QXmlStreamReader xml(data);
    int depth = 0, objects = 0, nodes = 0;
    qint64 attributes = 0;
    bool rootRight = false, inScheme = false, schemeSeen = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid)
            break;
        if (token == QXmlStreamReader::EndElement) {
            // The depth is compared before it is lowered: the end tag met at level 2 closes a
            // scheme (or a sibling of one), and elements after it are no longer counted as
            // objects.
            if (depth-- == 2)
                inScheme = false;
            continue;
        }
        if (token == QXmlStreamReader::StartDocument || token == QXmlStreamReader::EndDocument)
            continue;
        // Counts start tags, comments, text and the like, but not end tags. The white space
        // between elements is a text token too, so an object on its own indented line costs two
        // nodes.
        if (++nodes > TemplateMaxNodes) {
            scan.Fault = QStringLiteral("The file holds more than %1 XML nodes, more than a template has").arg(TemplateMaxNodes);
            return scan;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QXmlStreamAttributes attrs = xml.attributes();
        attributes += attrs.size();
        if (depth > TemplateMaxDepth) {
            scan.Fault = QStringLiteral("The file nests its elements more than %1 deep, more than a template does")
                             .arg(TemplateMaxDepth);
            return scan;
        }
        if (attributes > TemplateMaxAttributes) {
            scan.Fault = QStringLiteral("The file holds more than %1 attributes, more than a template has")
                             .arg(TemplateMaxAttributes);
            return scan;
        }
        if (depth == 1) {
            rootRight = xml.name() == RootName;
        } else if (depth == 2) {
            // Matched by local name, as loadSchemeDocument does it, so that the elements which
            // would become objects are the ones counted below.
            inScheme = xml.name() == SchemeName;
            // The first "Scheme" by its full name, as the document would find it.
            if (!schemeSeen && xml.qualifiedName() == SchemeName) {
                schemeSeen = true;
                for (const QXmlStreamAttribute &a : attrs) {
                    if (a.qualifiedName() == QLatin1String("BackImg")) {
                        scan.HasBackImg = true;
                        // Copied into a string of its own, because value() is only a view and the
                        // attribute list ends with this pass of the loop.
                        scan.BackImg = a.value().toString();
                        break;
                    }
                }
            }
        } else if (depth == 3 && inScheme && ++objects > TemplateMaxObjects) {
            // The counter rises only for elements at level 3 inside a scheme, since && stops
            // before the increment elsewhere. It is not reset between schemes: several of them
            // share one limit.
            scan.Fault = QStringLiteral("The template holds more than %1 objects, more than a template has")
                             .arg(TemplateMaxObjects);
            return scan;
        }
    }
    // Reached only when no bound was exceeded. An Invalid token merely leaves the loop, so
    // hasError() is what tells a broken or cut-off text from a complete one.
    scan.Readable = !xml.hasError() && rootRight;
    return scan;
}

// The document of a template file, or null when it cannot be read, is more
// than a template can be or is not a template; *error then says why (left
// empty for a missing file).
std::unique_ptr<QDomDocument> readSchemeDocument(const QString &file, QString *error)
{
    QByteArray data;
    QString reason;
    // The size limit applies while reading, before the text is scanned, so neither the scan nor
    // the document ever works on more than TemplateFileMaxSize.
    if (!FileUtils::readWholeFile(file, data, TemplateFileMaxSize, &reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    // Counted before any of it is built: a document of a hundred thousand
    // objects is refused in a moment instead of costing minutes.
    const TSchemeScan scan = scanScheme(data);
    if (!scan.Fault.isEmpty()) {
        if (error)
            *error = scan.Fault;
        return nullptr;
    }
    auto doc = std::make_unique<QDomDocument>();
    int line = 0, column = 0;
    // The true turns on namespace processing. Without it localName() returns an empty string, and
    // the root test below and the scheme test in loadSchemeDocument would fail for each file.
    if (!doc->setContent(data, true, &reason, &line, &column)) {
        if (error)
            *error = QStringLiteral("%1 (%2:%3)").arg(reason).arg(line).arg(column);
        return nullptr;
    }
    const QDomElement root = doc->documentElement();
    if (root.isNull() || root.localName() != RootName) {
        if (error)
            *error = QStringLiteral("no \"%1\" element").arg(RootName);
        return nullptr;
    }
    return doc;
}

// Adds one parameter set as attributes to the element the writer has open, so it must be called
// after writeStartElement and before anything else is put into that element. SaveScheme calls it
// twice per object, and the suffix keeps the two sets' names apart. What is written under which
// type has to match readSpriteParams.
void writeSpriteParams(QXmlStreamWriter &w, const TSpriteParam &p, const QString &suffix, const TSlideParams &style)
{
    const auto attr = [&](const char *name, const QString &value) {
        w.writeAttribute(QLatin1String(name) + suffix, value);
    };
    attr("Name", CodePage::encodeAttributeText(p.Name));
    attr("Width", floatText(p.Width));
    attr("Height", floatText(p.Height));
    attr("IndentionX", floatText(p.IndentionX));
    attr("IndentionY", floatText(p.IndentionY));
    attr("Align", intText(quint8(p.Align)));
    attr("Opacity", intText(p.Opacity));
    attr("FromOpacity", intText(p.FromOpacity));
    attr("FromScale", floatText(p.FromScale));
    attr("Animation", boolText(p.Animation));
    attr("FX", intText(p.FX));
    attr("MoveFromX", floatText(p.MoveFromX));
    attr("MoveFromY", floatText(p.MoveFromY));
    attr("Delay", intText(p.Delay));
    attr("TimeLength", intText(p.TimeLength));
    attr("Type", intText(p.Type));
    attr("Enabled", boolText(p.Enabled));
    attr("ShadowOffsetPerc", floatText(p.ShadowOffsetPerc));
    attr("ShadowBlurPerc", floatText(p.ShadowBlurPerc));
    attr("ShadowOpacity", intText(p.ShadowOpacity));
    attr("ShadowColor", intText(qint32(p.ShadowColor)));

    // The colours of the quotation and of the common reference belong to the slide's style, not to
    // an object, so they are written once, with the first set. An object of type sotText has a
    // colour of its own in each set.
    const bool firstSet = suffix.isEmpty();
    if (p.Type == sotQuote1 && firstSet)
        attr("TextColor", intText(qint32(style.textcolor)));
    else if (p.Type == sotReferCommon && firstSet)
        attr("TextColor", intText(qint32(style.refercolor)));
    else if (p.Type == sotText)
        attr("TextColor", intText(qint32(p.TextColor)));
    // Other types get no alignment in the file; reading them back sets both values to 0 or, for
    // images, leaves them as they were.
    if (p.Type == sotQuote1 || p.Type == sotReferCommon || p.Type == sotText || p.Type == sotQuote2) {
        attr("Alignment", intText(p.Alignment));
        attr("Layout", intText(p.Layout));
    }
    if (p.Type == sotImage) {
        attr("Image", CodePage::encodeAttributeText(p.Image));
        attr("ImageMask", CodePage::encodeAttributeText(p.ImageMask));
    }
}

// Fills one parameter set from the element. Two kinds of reading are mixed: sizes, offsets,
// opacities and switches become 0 or false when absent, while Name, FX, Type and the colours keep
// what p or style already holds. For the second set p is a copy of the first, so there a missing
// "FX_2" means the first set's effect, but a missing "Width_2" means a width of 0.
void readSpriteParams(const QDomElement &element, TSpriteParam &p, const QString &suffix, TSlideParams &style)
{
    const TAttributeReader r(element, suffix);
    r.keepText("Name", p.Name);
    p.Width = r.readFloat("Width");
    p.Height = r.readFloat("Height");
    p.IndentionX = r.readFloat("IndentionX");
    p.IndentionY = r.readFloat("IndentionY");
    p.Align = quint8(r.readInt("Align"));
    p.Opacity = r.readInt("Opacity");
    p.FromOpacity = r.readInt("FromOpacity");
    p.FromScale = r.readFloat("FromScale");
    p.Animation = r.readBool("Animation");
    r.keepInt("FX", p.FX);
    p.MoveFromX = r.readFloat("MoveFromX");
    p.MoveFromY = r.readFloat("MoveFromY");
    p.Delay = r.readInt("Delay");
    p.TimeLength = r.readInt("TimeLength");
    // Has to come before the tests below, which choose the further attributes by p.Type. A second
    // set without "Type_2" goes by the type copied from the first.
    r.keepInt("Type", p.Type);
    p.Enabled = r.readBool("Enabled");
    p.ShadowOffsetPerc = r.readFloat("ShadowOffsetPerc");
    p.ShadowBlurPerc = r.readFloat("ShadowBlurPerc");
    p.ShadowOpacity = r.readInt("ShadowOpacity");
    r.keepColor("ShadowColor", p.ShadowColor);

    // The counterpart of the same choice in writeSpriteParams; a type added to one and not to the
    // other loses its colour over a save and a load.
    const bool firstSet = suffix.isEmpty();
    if (p.Type == sotQuote1 && firstSet)
        r.keepColor("TextColor", style.textcolor);
    else if (p.Type == sotReferCommon && firstSet)
        r.keepColor("TextColor", style.refercolor);
    else if (p.Type == sotText)
        r.keepColor("TextColor", p.TextColor);
    switch (p.Type) {
    case sotQuote1:
    case sotReferCommon:
    case sotText:
    case sotQuote2:
        p.Alignment = quint8(r.readInt("Alignment"));
        p.Layout = quint8(r.readInt("Layout"));
        break;
    case sotImage:
        r.keepText("Image", p.Image);
        r.keepText("ImageMask", p.ImageMask);
        break;
    default:
        // The second set starts as a copy of the first, which may be of another type: without the
        // clearing, a set that is no image would carry the first set's picture names along.
        p.Image.clear();
        p.ImageMask.clear();
        p.Alignment = 0;
        p.Layout = 0;
        break;
    }
}

void readStyle(const TAttributeReader &r, TSlideParams &style)
{
    // Widths, offsets and switches missing from the file become 0 or off, but a missing colour
    // keeps the one the style had before this template.
    style.FontParam.QuoteOutLineWidth = r.readFloat("QuoteOutLineWidth");
    style.outlineenable = r.readBool("QuoteOutLineEnable");
    r.keepColor("QuoteOutLineColor", style.outlinecolor);
    style.shadowenable = r.readBool("QuoteShadowEnabled");
    r.keepColor("QuoteShadowColor", style.shadowcolor);
    style.FontParam.ShadowOffset = r.readFloat("QuoteShadowOffset");
    style.FontParam.ShadowBlur = r.readFloat("QuoteShadowBlur");
    style.FontParam.ShadowOpacity = r.readFloat("QuoteShadowOpacity");
}

} // namespace

// The sm... constants pick these texts by position, so a new text must not shift the others.
// value() gives an empty string for an index past the end.
QStringList SchemeMessages = {
    QStringLiteral("Не удалось прочитать шаблон слайда:"),
    QStringLiteral("Ошибка"),
    QStringLiteral("Не удалось сохранить шаблон слайда:"),
    QStringLiteral("Недопустимое имя шаблона:"),
    QStringLiteral("ENDOFMESSAGES"),
};

// ===========================================================================
// Places

QString TOutScreenSurface::GetSchemeFolder(const QString &name)
{
    if (!FileUtils::isSafeFileName(name))
        return QString();
    return FileUtils::resolveCaseInsensitive(templatesFolder(), name);
}

QString TOutScreenSurface::GetSchemeFile(const QString &name)
{
    return schemeFile(name);
}

void TOutScreenSurface::ListSchemes(QStringList &list)
{
    list.clear();
    const QDir dir(templatesFolder());
    // The name filter ignores letter case, so "Blue.SCH" is found as well. Folders with this
    // extension are listed too; LoadScheme turns them down because they are not files.
    const QStringList entries =
        dir.entryList({QLatin1Char('*') + SchemeExtension}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                      QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        // Cut by length and not by matching the extension, whose case may differ: "Blue.SCH" has 8
        // characters, less 4 leaves "Blue".
        const QString name = entry.left(entry.size() - SchemeExtension.size());
        if (!name.isEmpty())
            list.append(name);
    }
}

// Writes the built-in template only into a folder that lists none, so existing templates are never
// touched. False means either that templates were there already or that writing failed; only in
// the second case is *error set, so a caller must look at it to tell them apart.
bool TOutScreenSurface::InstallDefaultScheme(QString *error)
{
    QStringList names;
    ListSchemes(names);
    if (!names.isEmpty())
        return false;
    const QString folder = templatesFolder();
    const QString file = folder + QLatin1Char('/') + BuiltInSchemeName + SchemeExtension;
    // Filled by the step that fails. makeFolderPath runs only after mkpath has failed, and should
    // it succeed after all, the file is still written.
    QString reason;
    // makeFolderPath only for the reason: the folder keeps the mode it has always been made with.
    const bool written = (QDir().mkpath(folder) || !FileUtils::makeFolderPath(folder, &reason)) &&
                         FileUtils::writeFileAtomic(file, QByteArray(DefaultTemplateXml), &reason);
    if (!written && error)
        *error = QDir::toNativeSeparators(file) + QLatin1Char('\n') + reason;
    return written;
}

bool TOutScreenSurface::LoadBuiltInScheme(TAnimScheme *holder)
{
    m_lastSchemeError.clear();
    QDomDocument doc;
    // Parsed from the text compiled into the program, so the bounds on template files are not
    // applied here. Namespace processing is on for the same reason as in readSchemeDocument.
    if (!doc.setContent(QByteArray(DefaultTemplateXml), true))
        return false;
    return loadSchemeDocument(doc, nullptr, BuiltInSchemeName, holder);
}

// ===========================================================================
// Writing

void TOutScreenSurface::SaveScheme(const QString &name)
{
    // Checked before anything is built or written; a bad name and a failed write both reach the
    // caller as EFileError.
    if (!FileUtils::isSafeFileName(name))
        throw EFileError(SchemeMessages.value(smBadName) + QLatin1Char(' ') + name);

    // The whole document is made in memory first, so the existing file is not touched until the
    // new text is complete.
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    // Auto-formatting can put a line break even before the first element, which is why leading
    // breaks are stripped at the end.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartElement(RootName);
    w.writeStartElement(SchemeName);
    w.writeAttribute(QStringLiteral("Name"), CodePage::encodeAttributeText(name));
    w.writeAttribute(QStringLiteral("BackImg"), CodePage::encodeAttributeText(FBackImg));
    w.writeAttribute(QStringLiteral("QuoteOutLineWidth"), floatText(Style.FontParam.QuoteOutLineWidth));
    w.writeAttribute(QStringLiteral("QuoteOutLineEnable"), boolText(Style.outlineenable));
    w.writeAttribute(QStringLiteral("QuoteOutLineColor"), intText(qint32(Style.outlinecolor)));
    w.writeAttribute(QStringLiteral("QuoteShadowEnabled"), boolText(Style.shadowenable));
    w.writeAttribute(QStringLiteral("QuoteShadowColor"), intText(qint32(Style.shadowcolor)));
    w.writeAttribute(QStringLiteral("QuoteShadowOffset"), floatText(Style.FontParam.ShadowOffset));
    w.writeAttribute(QStringLiteral("QuoteShadowBlur"), floatText(Style.FontParam.ShadowBlur));
    w.writeAttribute(QStringLiteral("QuoteShadowOpacity"), floatText(Style.FontParam.ShadowOpacity));
    // Both sets are written for each object, also when EnableParamsVariant is off, so that the
    // values of an unused second set survive a save. List order becomes file order, and loading
    // adds the objects in that order again.
    for (const auto &obj : m_objects) {
        w.writeStartElement(ObjectName);
        writeSpriteParams(w, obj->Params1(), QString(), Style);
        w.writeAttribute(QStringLiteral("EnableParamsVariant"), boolText(obj->EnableParamsVariant));
        writeSpriteParams(w, obj->Params2(), QStringLiteral("_2"), Style);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    // No declaration: the file is UTF-8 by default.
    while (xml.startsWith('\n'))
        xml.remove(0, 1);

    const QString folder = templatesFolder();
    // The result is not tested here: if the folder could not be made, the write below fails and
    // its reason is thrown.
    QDir().mkpath(folder);
    QString error;
    if (!FileUtils::writeFileAtomic(schemeFile(name), xml, &error))
        throw EFileError(SchemeMessages.value(smCannotSave) + QLatin1Char(' ') + schemeFile(name) + QLatin1String("\n") + error);
}

// ===========================================================================
// Reading

bool TOutScreenSurface::LoadScheme(TDIBImageList *images, const QString &name, TAnimScheme *holder)
{
    // After a return of false this text tells the two cases apart: empty, the name is unusable or
    // there is no such file; filled, the file was there but could not be taken as a template.
    m_lastSchemeError.clear();
    FBackImg.clear();
    if (holder)
        holder->BackImg.clear();
    const QString file = schemeFile(name);
    if (!file.isEmpty())
        FileUtils::removeStaleTemporariesOf(file);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;

    // The whole file is read and checked before anything is cleared, so a
    // damaged template leaves the slide as it was.
    QString error;
    // Shared with the stored reading when there is one, hence const: a load must not alter the
    // document the next load will use.
    std::shared_ptr<const QDomDocument> doc;
    // Failures are kept as well as documents, so a damaged file is not read again for each object
    // list that wants it. The key is the file's path alone: a file changed in the meantime is not
    // noticed until ReadEachSchemeOnce is switched off.
    if (m_readEachSchemeOnce && m_schemeReadings.count(file)) {
        const TSchemeReading &read = m_schemeReadings.at(file);
        doc = read.Document;
        error = read.Error;
    } else {
        doc = readSchemeDocument(file, &error);
        if (m_readEachSchemeOnce)
            m_schemeReadings[file] = {doc, error};
    }
    if (!doc) {
        m_lastSchemeError = SchemeMessages.value(smCannotRead) + QLatin1Char('\n') + QDir::toNativeSeparators(file) +
                            QLatin1Char('\n') + error;
        if (ShowSchemeErrors)
            ReportEngineError(OutScreenHost, [this] {
                return TEngineError{m_lastSchemeError, SchemeMessages.value(smErrorCaption), MsgIcon::Error};
            });
        return false;
    }

    return loadSchemeDocument(*doc, images, name, holder);
}

// Replaces the contents of one target by the document's. With a holder, the objects, pictures and
// background name go there and no controls are built; without one they go to this surface, whose
// controls and background are made as well. The style is read into this surface's Style in both
// cases.
bool TOutScreenSurface::loadSchemeDocument(const QDomDocument &doc, TDIBImageList *images, const QString &name,
                                           TAnimScheme *holder)
{
    // Cleared here too, since LoadBuiltInScheme comes in without passing through LoadScheme.
    FBackImg.clear();
    if (holder)
        holder->BackImg.clear();
    TListObj &objects = holder ? holder->Objects : m_objects;
    // The holder's own list goes before the one handed in, and m_pictures serves when neither is
    // given.
    TDIBImageList *pictures = holder ? &holder->ImageList : images ? images : &m_pictures;
    ClearSchemeObjects(objects, pictures);
    QString &backImg = holder ? holder->BackImg : FBackImg;
    int pictureIndex = 0;
    // Goes through all children of the root. Should there be several schemes, their objects gather
    // in one list, while the background name is that of the last.
    for (QDomElement scheme = doc.documentElement().firstChildElement(); !scheme.isNull();
         scheme = scheme.nextSiblingElement()) {
        if (scheme.localName() != SchemeName)
            continue;
        const TAttributeReader r(scheme, QString());
        backImg = r.has("BackImg") ? CodePage::decodeAttributeText(r.raw("BackImg")) : QString();
        readStyle(r, Style);
        // Only elements are objects: a comment or text between them is not.
        for (QDomElement element = scheme.firstChildElement(); !element.isNull();
             element = element.nextSiblingElement()) {
            TOutScrObjCoord *obj = objects.Add();
            readSpriteParams(element, obj->Params1(), QString(), Style);
            // Done before the second set is read, so that an object saved with one set only has a
            // usable second one, and attributes kept on absence fall back to the first.
            obj->Params2().Assign(obj->Params1());
            obj->EnableParamsVariant = TAttributeReader(element, QString()).readBool("EnableParamsVariant");
            // "Name_2" stands for the whole second set: without it, other attributes ending in
            // "_2" are ignored.
            if (element.hasAttribute(QStringLiteral("Name_2")))
                readSpriteParams(element, obj->Params2(), QStringLiteral("_2"), Style);
            if (!holder)
                BuildObjectControls(obj, pictures, true, pictureIndex, name);
            else if (obj->Active().Type == sotImage)
                LoadSchemeImage(obj, pictures, name);
        }
    }

    if (holder) {
        // A bare file name is kept, as is a path into this template's own folder; a name pointing
        // to another folder is dropped. LoadSchemeBackground applies the same rule to the surface.
        if (!backImg.isEmpty() && !folderPart(backImg).isEmpty() &&
            !samePath(folderPart(backImg), GetSchemeFolder(name)))
            backImg.clear();
    } else {
        LoadSchemeBackground(name);
    }
    return true;
}

void TOutScreenSurface::ReadEachSchemeOnce(bool on)
{
    // Switching off drops the stored readings, so the next load sees the files as they then are.
    // Switching on twice keeps those already made.
    m_readEachSchemeOnce = on;
    if (!on)
        m_schemeReadings.clear();
}

bool TOutScreenSurface::LoadSchemeAndLayout(TDIBImageList *images, const QString &name, TAnimScheme *holder)
{
    // A failed load returns before the steps below, which work on the objects just loaded, so the
    // layout is not redone for nothing.
    if (!LoadScheme(images, name, holder))
        return false;
    CalcFontSizeLimits();
    LayoutObjects();
    PrepareObjectsAnimation();
    return true;
}

void TOutScreenSurface::ClearSchemeObjects(TListObj &objects, TDIBImageList *images)
{
    // The selection concerns the surface's own objects, so it is forgotten only for that list, and
    // before the objects it refers to are destroyed. Clearing a holder's list leaves it as it is.
    if (&objects == &m_objects)
        ForgetSelection();
    objects.Clear();
    if (images)
        images->Clear();
}

std::shared_ptr<TImage32> TOutScreenSurface::LoadSchemeImage(TOutScrObjCoord *obj, TDIBImageList *images,
                                                             const QString &name)
{
    // Starts as one transparent pixel and is added to the list before anything can go wrong, so
    // each call adds one picture, found or not. The loading below assigns to the image behind the
    // pointer, not to the pointer, so the image handed to the list is the one that gets filled.
    auto picture = std::make_shared<TImage32>(1, 1);
    picture->Fill(0);
    if (images)
        images->Add(picture);
    const QString folder = GetSchemeFolder(name);
    const TSpriteParam &p = obj->Active();
    if (folder.isEmpty() || p.Image.isEmpty())
        return picture;
    // Names that lead out of the template folder count as missing.
    const QString path = TemplatePicturePath(folder, p.Image);
    if (path.isEmpty())
        return picture;
    // A picture that cannot be read stays empty, as a missing one does.
    try {
        *picture = loadPicture(path);
    } catch (const Exception &) {
        return picture;
    }
    if (p.ImageMask.isEmpty())
        return picture;
    // Looked up under the same rule as the picture. A mask that is missing or leads out of the
    // folder leaves the picture as loaded.
    const QString maskPath = TemplatePicturePath(folder, p.ImageMask);
    if (maskPath.isEmpty())
        return picture;
    try {
        ApplyMaskToDIB(*picture, loadPicture(maskPath));
    } catch (const Exception &) {
        // The picture stays without its mask.
    }
    return picture;
}

void TOutScreenSurface::LoadSchemeBackground(const QString &name)
{
    const std::shared_ptr<TImage32> background = m_container.BackgroundImage();
    const auto fillBlack = [&] {
        if (background)
            background->Fill(0xFF000000u);
    };
    // No picture named: the background becomes a black area of the live window's size, or of the
    // target's when there is no host. The size is set first because Fill covers only the size the
    // image has at that moment.
    if (FBackImg.isEmpty()) {
        if (background) {
            const QSize size = OutScreenHost ? OutScreenHost->LiveWindowSize() : QSize(TargetWidth(), TargetHeight());
            background->SetSize(size.width(), size.height());
            fillBlack();
        }
        return;
    }
    const QString folder = GetSchemeFolder(name);
    const QString backFolder = folderPart(FBackImg);
    if (!backFolder.isEmpty() && !samePath(backFolder, folder)) {
        // The name is dropped as well as the picture, since SaveScheme would otherwise write the
        // foreign path into the file again.
        FBackImg.clear();
        fillBlack();
        return;
    }
    // Black comes first, so that a picture that is not found leaves a black slide and not the
    // background of the template before.
    fillBlack();
    if (!background)
        return;
    // The folder was found to be this template's own or absent, so the last part is enough: a
    // stored full path ending in "\sky.jpg" is looked up as "sky.jpg" in the folder as it is now.
    const QString path = TemplatePicturePath(folder, QFileInfo(FileUtils::toSlashes(FBackImg)).fileName());
    if (!path.isEmpty())
        LoadBackgroundPicture(path);
}

void TOutScreenSurface::LoadBackgroundPicture(const QString &path)
{
    const std::shared_ptr<TImage32> background = m_container.BackgroundImage();
    if (!background)
        return;
    try {
        // Loaded and made opaque apart from the background, then swapped in at once: the container
        // keeps the same image object, and the old pixels go when the local picture does.
        TImage32 picture = loadPicture(path);
        makeOpaque(picture);
        background->Swap(picture);
    } catch (const Exception &) {
        // The background stays black.
        background->Fill(0xFF000000u);
    }
    m_container.Invalidate();
}

QString TOutScreenSurface::ReadSchemeBackImg(const QString &name)
{
    const QString file = schemeFile(name);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QString();
    // One attribute needs no document: the text is only looked through (for
    // every mode, each time the backgrounds are listed).
    QByteArray data;
    if (!FileUtils::readWholeFile(file, data, TemplateFileMaxSize))
        return QString();
    const TSchemeScan scan = scanScheme(data);
    // Readable needs the whole text to be well-formed, so a name found ahead of a later error is
    // not used; LoadScheme would refuse that file too. An empty result covers all failures as well
    // as a template without a background.
    if (!scan.Fault.isEmpty() || !scan.Readable || !scan.HasBackImg)
        return QString();
    return CodePage::decodeAttributeText(scan.BackImg);
}

// ===========================================================================
// Template backgrounds in the main window's picture lists

namespace {

// The template's background name and, for a bare file name, its full path.
void schemeBackImage(const QString &name, QString &backImg, QString &path)
{
    backImg = TOutScreenSurface::ReadSchemeBackImg(name);
    path.clear();
    const QString folder = TOutScreenSurface::GetSchemeFolder(name);
    // A name with a folder part yields the name but no path, as does a template without a usable
    // folder; callers tell by the empty path that there is nothing to show.
    if (!backImg.isEmpty() && folderPart(backImg).isEmpty() && !folder.isEmpty())
        path = FileUtils::resolveInside(folder, backImg);
}

} // namespace

void TOutScreenSurface::AddSchemeBackImage(TBackImageEntries *box, TBackImageEntries *browser, const QString &name)
{
    QString backImg, path;
    schemeBackImage(name, backImg, path);
    if (box && !path.isEmpty())
        box->Add(backImg, path);
    // The browser gets an entry even when name and path are empty. InsertSchemeBackImages relies
    // on this: it counts on exactly one new entry per style.
    if (browser)
        browser->Add(backImg, path);
}

void TOutScreenSurface::SetSchemeBackImage(TBackImageEntries *box, TBackImageEntries *browser, const QString &name)
{
    // Entry 0 is the template's own background in both lists. The box decides for both: without
    // it, or with it empty, the browser's entry is not changed either.
    if (!box || box->Count() == 0)
        return;
    QString backImg, path;
    schemeBackImage(name, backImg, path);
    box->SetEntry(0, backImg, path);
    if (browser && browser->Count() > 0)
        browser->SetEntry(0, backImg, path);
}

void TOutScreenSurface::InsertSchemeBackImages(TBackImageEntries *browser)
{
    if (!browser || !Params)
        return;
    const int n = int(Params->PluginParamsList.Count());
    // The first n entries are taken as those of an earlier call. The rest move up after each
    // Delete(0), so n deletions at 0 remove them; a browser with fewer than n entries is left
    // whole.
    if (browser->Count() >= n)
        for (int i = 0; i < n; ++i)
            browser->Delete(0);
    for (const TPluginParams *style : Params->PluginParamsList)
        AddSchemeBackImage(nullptr, browser, style->DefaultScheme);
    // The new entries stand at the end and are brought to the front in order. With 8 entries and n
    // = 3 they are at 5, 6 and 7 and go to 0, 1 and 2: moving 5 to 0 shifts only the entries
    // between, so the next is still at 6.
    for (int j = 0; j < n; ++j)
        browser->Move(browser->Count() - n + j, j);
}
