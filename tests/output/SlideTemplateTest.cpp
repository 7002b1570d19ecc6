/*
 * Saves and loads slide templates as XML files, and checks that a template comes back unchanged
 * and that an unreadable one leaves the slide's objects alone. The fixture points the global
 * DataFolder at a temporary folder, so SaveScheme, LoadScheme and the listing functions work on
 * files the test put there. Loading has two targets: without a holder the objects replace those of
 * the surface, with one they go into the holder. Refusals come back as a false result and as
 * messages collected by the test's host object, while saving reports failure by throwing.
 */
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "output/OutScreenSurfaceUnit.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"
#include "tests/SparseFileSupport.h"
#include "tests/TestSupport.h"
#include "tests/output/SurfaceTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Jesus = QStringLiteral("Иисус"); // its UTF-8 holds the byte 0x98

// A data folder of its own for each test, with a "Templates" folder.
class TemplateFolder
{
public:
    // Names are joined to DataFolder directly, so it must end with a slash. The old value is saved
    // first and put back in the destructor's body, which runs before the member m_dir removes the
    // folder.
    TemplateFolder() : m_saved(DataFolder)
    {
        DataFolder = m_dir.path() + QLatin1Char('/');
        QDir().mkpath(templates());
    }
    ~TemplateFolder() { DataFolder = m_saved; }

    QString templates() const { return DataFolder + QStringLiteral("Templates"); }
    QString file(const QString &name) const { return templates() + QLatin1Char('/') + name + QStringLiteral(".sch"); }
    // Opening for writing empties an existing file, so a second write under the same name replaces
    // the template. A failed ASSERT leaves this function alone; the calling test goes on.
    void write(const QString &name, const QByteArray &xml) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    QByteArray read(const QString &name) const
    {
        QByteArray data;
        FileUtils::readWholeFile(file(name), data);
        return data;
    }
    // A small picture in the template's folder.
    QString picture(const QString &name, const QString &file, const QImage &image) const
    {
        const QString folder = templates() + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + file));
        return folder + QLatin1Char('/') + file;
    }

private:
    QTemporaryDir m_dir;
    QString m_saved;
};

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // This format does not premultiply, so a nearly transparent blue such as qRgba(0, 0, 255, 10)
    // still holds its full 255.
    image.fill(colour);
    return image;
}

// One object of every kind with both parameter sets, every field set, and a
// style: the surface whose template the golden file holds.
void buildSample(TOutScreenSurface &s)
{
    // Objects are appended to whatever the surface already holds, which makes the saved file
    // longer when it was not empty.
    setUpStyle(s);
    TSlideParams &st = s.Style;
    st.textcolor = 0xF0E0D0;
    st.refercolor = 0xAFFFCF;
    st.outlinecolor = 0xFF0000;
    st.shadowcolor = 0x102030;
    st.outlineenable = true;
    st.shadowenable = false;
    st.FontParam.QuoteOutLineWidth = 2.5f;
    st.FontParam.ShadowOffset = 3.25f;
    st.FontParam.ShadowBlur = 1;
    st.FontParam.ShadowOpacity = 180;
    s.FBackImg = QStringLiteral("фон.jpg");

    const int types[] = {sotQuote1, sotReferCommon, sotPrevPage, sotNextPage, sotText,
                         sotImage,  sotQuote2,      sotRefer2,   sotRefer1};
    int n = 0;
    for (int type : types) {
        TOutScrObjCoord *obj = s.Objects().Add();
        for (int set = 1; set <= 2; ++set) {
            TSpriteParam &p = set == 1 ? obj->Params1() : obj->Params2();
            // Several values are scaled or shifted by set and object number, so an attribute
            // written to the wrong set or object shows up as a difference.
            const float k = float(set);
            p.Type = type;
            p.Name = type == sotQuote1 ? Jesus : QStringLiteral("Объект %1.%2").arg(n).arg(set);
            p.IndentionX = 3 * k;
            p.IndentionY = 2.6f;
            p.Width = 94;
            p.Height = 10.5f * k;
            p.Align = (n + set) % 8;
            p.Opacity = 255 - n;
            p.FromOpacity = 10 * n;
            p.FromScale = 50.25f;
            p.Animation = (n + set) % 2 == 0;
            // Bits 0 and 1 are set, and the number above them runs through 0 to 9: object 0 in set
            // 1 gives 1 | 2 | (1 << 2) = 7, while object 8 in set 2 wraps to 0 and gives 3.
            p.FX = 1 | 2 | (((n + set) % 10) << 2);
            p.MoveFromX = -12.5f;
            p.MoveFromY = 1e-7f;
            p.Delay = 100 * n;
            p.TimeLength = 700;
            p.Enabled = !(type == sotQuote2 && set == 1);
            p.ShadowOffsetPerc = 1.5f;
            p.ShadowBlurPerc = 0.75f;
            p.ShadowOpacity = 128;
            p.ShadowColor = 0x00406080 + TColor(n);
            // Kept only by the kinds that store them.
            if (type == sotText)
                p.TextColor = 0x00FF00 + TColor(set);
            // These fields are filled just for the kinds that have them in the file. Set on
            // another kind they would be lost in saving, and the comparison after reading back
            // would fail.
            if (type == sotQuote1 || type == sotReferCommon || type == sotText || type == sotQuote2) {
                p.Alignment = quint8(set);
                p.Layout = quint8(3 - set);
            }
            if (type == sotImage) {
                p.Image = Jesus + QStringLiteral(".png");
                p.ImageMask = set == 1 ? QStringLiteral("маска.mask.png") : QString();
            }
        }
        obj->EnableParamsVariant = n % 2 == 0;
        int index = 0;
        s.BuildObjectControls(obj, nullptr, false, index, QString());
        ++n;
    }
}

// The stored part of a parameter set (the run-time flags left out).
TSpriteParam stored(TSpriteParam p)
{
    // The parameter is a copy, so giving both flags fixed values hides their differences without
    // touching the object itself.
    p.Crossfade = false;
    p.Shown = true;
    return p;
}

void expectSameTemplate(TOutScreenSurface &a, const TListObj &objects, const TSlideParams &style)
{
    // A different count must end the function here, since the loop would otherwise ask for items
    // one of the lists does not have. List and style are passed separately because a load into a
    // holder puts the objects there but the style into the surface.
    ASSERT_EQ(objects.Count(), a.Objects().Count());
    for (int i = 0; i < objects.Count(); ++i) {
        const TOutScrObjCoord *x = a.Objects().Items(i), *y = objects.Items(i);
        EXPECT_EQ(stored(x->Params1()), stored(y->Params1())) << i;
        EXPECT_EQ(stored(x->Params2()), stored(y->Params2())) << i;
        EXPECT_EQ(x->EnableParamsVariant, y->EnableParamsVariant) << i;
    }
    const TSlideParams &s = a.Style;
    EXPECT_EQ(style.textcolor, s.textcolor);
    EXPECT_EQ(style.refercolor, s.refercolor);
    EXPECT_EQ(style.outlinecolor, s.outlinecolor);
    EXPECT_EQ(style.shadowcolor, s.shadowcolor);
    EXPECT_EQ(style.outlineenable, s.outlineenable);
    EXPECT_EQ(style.shadowenable, s.shadowenable);
    EXPECT_EQ(style.FontParam.QuoteOutLineWidth, s.FontParam.QuoteOutLineWidth);
    EXPECT_EQ(style.FontParam.ShadowOffset, s.FontParam.ShadowOffset);
    EXPECT_EQ(style.FontParam.ShadowBlur, s.FontParam.ShadowBlur);
    EXPECT_EQ(style.FontParam.ShadowOpacity, s.FontParam.ShadowOpacity);
}

// The entries of a picture browser or list box.
class TEntries : public TBackImageEntries
{
public:
    QList<QPair<QString, QString>> items;
    int Count() const override { return int(items.size()); }
    void Delete(int index) override { items.removeAt(index); }
    void Move(int from, int to) override { items.move(from, to); }
    void Add(const QString &text, const QString &path) override { items.append({text, path}); }
    void SetEntry(int index, const QString &text, const QString &path) override { items[index] = {text, path}; }
};

} // namespace

class SlideTemplate : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(loadTestFonts()); }
    // Google Test builds a new fixture for each test, so the folder exists before SetUp runs and
    // goes away with the test.
    TemplateFolder folder;
};

TEST_F(SlideTemplate, SavedFileMatchesTheGoldenFileAndReadsBackEqual)
{
    TOutScreenSurface a;
    buildSample(a);
    a.SaveScheme(Jesus);

    QByteArray golden;
    ASSERT_TRUE(FileUtils::readWholeFile(testData(QStringLiteral("schemes/golden.sch")), golden));
    const QByteArray written = folder.read(Jesus);
    // The comparison is byte for byte, so attribute order, spacing and line ends count as part of
    // the format. A change in the writer shows up here even if the file still reads back equal.
    EXPECT_EQ(written, golden);

    // The value forms: floats of 32 bits with fifteen digits and ',', whole
    // numbers without a fraction, texts doubly encoded.
    EXPECT_TRUE(written.contains("IndentionY=\"2,59999990463257\""));
    EXPECT_TRUE(written.contains("Width=\"94\""));
    EXPECT_TRUE(written.contains("MoveFromY=\"1,0000000116861E-7\""));
    // The name's UTF-8 bytes are decoded as text of the program's code page, and the result is
    // encoded as UTF-8 once more. The reader has to undo both steps, and the name's plain UTF-8
    // must not occur in the file.
    const QByteArray doubled = CodePage::decode(Jesus.toUtf8(), CodePage::Program).toUtf8();
    EXPECT_TRUE(written.contains("Name=\"" + doubled + "\""));
    EXPECT_FALSE(written.contains(Jesus.toUtf8()));
    EXPECT_FALSE(written.startsWith("<?xml"));

    TOutScreenSurface b;
    setUpStyle(b);
    // Spoiling the colour first makes sure that the later match comes from the file and not from
    // setUpStyle.
    b.Style.textcolor = 0;
    ASSERT_TRUE(b.LoadScheme(nullptr, Jesus, nullptr));
    EXPECT_EQ(b.FBackImg, a.FBackImg);
    expectSameTemplate(a, b.Objects(), b.Style);
    EXPECT_TRUE(b.LastSchemeError().isEmpty());

    TOutScreenSurface c;
    TAnimScheme holder;
    // With a holder the objects, pictures and background name go there, while the style still goes
    // to the surface, whose FBackImg stays empty. Objects in a holder have no controls, hence the
    // null Front.
    ASSERT_TRUE(c.LoadScheme(nullptr, Jesus, &holder));
    EXPECT_EQ(holder.BackImg, a.FBackImg);
    EXPECT_TRUE(c.FBackImg.isEmpty());
    expectSameTemplate(a, holder.Objects, c.Style);
    EXPECT_EQ(holder.ImageList.Count(), 1); // the picture object's, empty: no file
    EXPECT_EQ(holder.Objects.Items(0)->Front(), nullptr);
}

TEST_F(SlideTemplate, ReadingRules)
{
    folder.write(QStringLiteral("rules"), QByteArray(R"(<LumiscriptScheme>
 <Scheme BackImg="first.jpg" QuoteOutLineWidth="1" QuoteOutLineColor="255">
  <Object Name="a" Width="94.5" Height="80,5" FX="5" Type="0" Enabled="TRUE" Alignment="2" TextColor="65280"/>
  <!-- a comment between objects is no object -->
  <Object Name="b" Width="40" FX="9" Type="7" Alignment="1" Layout="2" Image="x.png" EnableParamsVariant="true"
          Name_2="b2" Height_2="30" Alignment_2="2"/>
  some text
 </Scheme>
 <Other/>
 <Scheme BackImg="second.jpg" QuoteOutLineWidth="2,5">
  <Picture Name="c" Type="5" Image="p.png" ImageMask="" Delay="1.5"/>
 </Scheme>
</LumiscriptScheme>
)"));
    TOutScreenSurface s;
    setUpStyle(s);
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("rules"), nullptr));
    // Objects are gathered from both "Scheme" elements, and the name of an element inside them
    // does not matter: "Picture" counts like "Object". The comment, the loose text and the element
    // "Other" add none, which leaves two and one.
    ASSERT_EQ(s.Objects().Count(), 3);
    const TSpriteParam &a1 = s.Objects().Items(0)->Params1();
    EXPECT_EQ(a1.Width, 0.0f); // a point is no decimal separator
    EXPECT_EQ(a1.Height, 80.5f);
    EXPECT_TRUE(a1.Enabled);
    EXPECT_EQ(s.Objects().Items(0)->Params2(), a1); // no "Name_2": set 2 is set 1
    EXPECT_EQ(s.Style.textcolor, 65280u);           // the quotation's colour is the style's

    const TOutScrObjCoord *b = s.Objects().Items(1);
    EXPECT_TRUE(b->EnableParamsVariant);
    // The presence of "Name_2" makes the reader build a separate second set. Fields missing from
    // it do not share one rule: FX falls back to the 9 of set 1, but Width becomes 0 although set
    // 1 has 40.
    EXPECT_EQ(b->Params2().Name, QStringLiteral("b2"));
    EXPECT_EQ(b->Params2().FX, 9);        // absent: kept from set 1
    EXPECT_EQ(b->Params2().Width, 0.0f);  // absent: 0
    EXPECT_EQ(b->Params2().Height, 30.0f);
    // A reference keeps no alignment, layout or picture, whatever the file says.
    EXPECT_EQ(b->Params1().Alignment, 0);
    EXPECT_EQ(b->Params1().Layout, 0);
    EXPECT_EQ(b->Params2().Alignment, 0);
    EXPECT_TRUE(b->Params1().Image.isEmpty());

    const TSpriteParam &c1 = s.Objects().Items(2)->Params1();
    EXPECT_EQ(c1.Name, QStringLiteral("c"));
    EXPECT_EQ(c1.Delay, 0); // not a whole number: 0
    // The last "Scheme" gives style and background.
    EXPECT_EQ(s.Style.FontParam.QuoteOutLineWidth, 2.5f);
    // The second "Scheme" names no colour, so the 255 of the first stays, while the width it does
    // name goes from 1 to 2.5.
    EXPECT_EQ(s.Style.outlinecolor, 255u);
    EXPECT_FALSE(s.Style.outlineenable);
    EXPECT_EQ(s.FBackImg, QStringLiteral("second.jpg"));
    // Unnamed objects take their kind's name: none here, all were named.
    EXPECT_EQ(s.Objects().Items(1)->Params1().Name, QStringLiteral("b"));
}

// A number no float holds (found by the designer's fuzz target: a scale of
// 56 digits became infinite, was saved as "INF" and read back as 0, so the
// template changed on its second way round) reads as 0, as any number that
// does not convert, and the template then goes round unchanged.
TEST_F(SlideTemplate, NumbersNoFloatHoldsReadAsZeroAndGoRoundUnchanged)
{
    // A float ends near 3.4E38. These digits, about 1E55, and the 1E39 lie beyond it and must
    // become 0, while 3,4E38 just fits and is kept.
    const QByteArray huge = "10033333333333333333333333333333333333333333333333333333";
    folder.write(QStringLiteral("huge"), "<LumiscriptScheme><Scheme QuoteOutLineWidth=\"1E39\" QuoteShadowBlur=\"-" + huge +
                                             "\"><Object Name=\"a\" Width=\"" + huge +
                                             "\" Height=\"3,4E38\" Type=\"0\" EnableParamsVariant=\"true\" Name_2=\"a\" "
                                             "FromScale_2=\"" + huge + "\"/></Scheme></LumiscriptScheme>");
    TOutScreenSurface s;
    setUpStyle(s);
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("huge"), nullptr));
    ASSERT_EQ(s.Objects().Count(), 1);
    EXPECT_EQ(s.Objects().Items(0)->Params1().Width, 0.0f);
    EXPECT_EQ(s.Objects().Items(0)->Params1().Height, 3.4e38f); // the largest a float holds stays
    EXPECT_EQ(s.Objects().Items(0)->Params2().FromScale, 0.0f);
    EXPECT_EQ(s.Style.FontParam.QuoteOutLineWidth, 0.0f);
    EXPECT_EQ(s.Style.FontParam.ShadowBlur, 0.0f);

    s.SaveScheme(QStringLiteral("huge"));
    const QByteArray first = folder.read(QStringLiteral("huge"));
    EXPECT_FALSE(first.contains("INF")) << first.constData();
    TOutScreenSurface again;
    setUpStyle(again);
    ASSERT_TRUE(again.LoadScheme(nullptr, QStringLiteral("huge"), nullptr));
    // The first save has already turned the oversized numbers into 0, so from there on loading and
    // saving must reproduce the file byte for byte.
    again.SaveScheme(QStringLiteral("huge"));
    EXPECT_EQ(folder.read(QStringLiteral("huge")), first);
}

TEST_F(SlideTemplate, UnnamedObjectsTakeTheirKindsName)
{
    folder.write(QStringLiteral("unnamed"),
                 "<LumiscriptScheme><Scheme><Object Type=\"8\"/><Object Type=\"4\" Name=\"\"/></Scheme>"
                 "</LumiscriptScheme>");
    TOutScreenSurface s;
    // An absent name and an empty one are treated alike, and set 2 of the first object, which has
    // no name in the file either, gets the same text as set 1.
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("unnamed"), nullptr));
    ASSERT_EQ(s.Objects().Count(), 2);
    EXPECT_EQ(s.Objects().Items(0)->Params1().Name, QStringLiteral("Ссылка 1"));
    EXPECT_EQ(s.Objects().Items(0)->Params2().Name, QStringLiteral("Ссылка 1"));
    EXPECT_EQ(s.Objects().Items(1)->Params1().Name, QStringLiteral("Текст"));
    EXPECT_TRUE(s.Objects().Items(0)->Params1().Crossfade);
    EXPECT_FALSE(s.Objects().Items(1)->Params1().Crossfade);
}

// A damaged or foreign file leaves the slide as it was and says which file.
TEST_F(SlideTemplate, BadFilesLeaveTheSurfaceAsItWas)
{
    TOutScreenSurface s;
    buildSample(s);
    s.SaveScheme(QStringLiteral("good"));
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("good"), nullptr));
    // The pointer lets the test ask whether the same object is still there, not merely an equal
    // number of them.
    const TOutScrObjCoord *first = s.Objects().Items(0);
    const int count = s.Objects().Count();

    // Three ways to fail: XML that breaks off, well-formed XML under another root element, and no
    // content. Each file is loaded once into the surface and once into a holder, so the host must
    // hear of it twice.
    folder.write(QStringLiteral("cut"), "<LumiscriptScheme><Scheme><Object Name=\"x\"></Scheme>");
    folder.write(QStringLiteral("foreign"), "<LumiscriptJournal><Scheme><Object/></Scheme></LumiscriptJournal>");
    folder.write(QStringLiteral("empty"), "");
    // Told to the host, which shows it; the surface shows no box itself.
    ScopedMessageBoxRecorder boxes;
    for (const char *name : {"cut", "foreign", "empty"}) {
        ScopedHost told;
        TAnimScheme holder;
        holder.Objects.Add();
        EXPECT_FALSE(s.LoadScheme(nullptr, QLatin1String(name), nullptr)) << name;
        EXPECT_FALSE(s.LoadScheme(nullptr, QLatin1String(name), &holder)) << name;
        EXPECT_EQ(s.Objects().Count(), count) << name;
        EXPECT_EQ(s.Objects().Items(0), first) << name;
        EXPECT_EQ(holder.Objects.Count(), 1) << name;
        ASSERT_EQ(told.host.errors.size(), 2) << name;
        EXPECT_TRUE(told.host.errors[0].Text.contains(folder.file(QLatin1String(name)))) << name;
        EXPECT_EQ(told.host.errors[0].Caption, SchemeMessages.value(smErrorCaption)) << name;
        EXPECT_EQ(told.host.errors[0].Kind, MsgIcon::Error) << name;
        EXPECT_TRUE(s.LastSchemeError().contains(QLatin1String(name) + QStringLiteral(".sch"))) << name;
    }
    EXPECT_TRUE(boxes.shown.isEmpty());

    // A missing file: only the background names are emptied, quietly.
    ScopedHost told;
    s.FBackImg = QStringLiteral("x.jpg");
    EXPECT_FALSE(s.LoadScheme(nullptr, QStringLiteral("missing"), nullptr));
    EXPECT_TRUE(s.FBackImg.isEmpty());
    EXPECT_EQ(s.Objects().Count(), count);
    EXPECT_TRUE(told.host.errors.isEmpty());
}

// A template file far beyond any template's size (a sparse file of gigabytes
// where "Templates" holds its files) is refused unread, as a damaged one is.
TEST_F(SlideTemplate, ATemplateFileBeyondItsBoundIsRefusedUnread)
{
    TOutScreenSurface s;
    buildSample(s);
    s.SaveScheme(QStringLiteral("good"));
    const QByteArray good = folder.read(QStringLiteral("good"));
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("good"), nullptr));
    const int count = s.Objects().Count();
    // The first size is one byte over the bound. The second is 2 GiB, or 2147483648, one more than
    // a signed 32-bit number holds, so a size cut to 32 bits would be noticed.
    for (const qint64 size : {TemplateFileMaxSize + 1, qint64(2) << 30}) {
        ASSERT_TRUE(makeSparseFile(folder.file(QStringLiteral("huge")), size, good));
        ScopedMessageBoxRecorder boxes;
        ScopedHost told;
        EXPECT_FALSE(s.LoadScheme(nullptr, QStringLiteral("huge"), nullptr));
        EXPECT_EQ(s.Objects().Count(), count);
        EXPECT_TRUE(boxes.shown.isEmpty());
        ASSERT_EQ(told.host.errors.size(), 1);
        const QString text = told.host.errors[0].Text;
        EXPECT_TRUE(text.contains(folder.file(QStringLiteral("huge"))));
        EXPECT_TRUE(text.contains("larger than")) << text.toStdString();
        // Reading just the background name has to respect the same bound, and answers a refused
        // file with an empty name.
        EXPECT_TRUE(TOutScreenSurface::ReadSchemeBackImg(QStringLiteral("huge")).isEmpty());
    }
}

namespace {

// An object as the designer writes it, with both variants; one with a few
// of its attributes (100,000 of these make 14 MB); a bare element.
const QByteArray WrittenObject =
    "    <Object Name=\"Р¦РёС‚Р°С‚Р° 1\" Width=\"94\" Height=\"80\" IndentionX=\"0\" IndentionY=\"3\" Align=\"2\" "
    "Opacity=\"255\" FromOpacity=\"0\" FromScale=\"100\" Animation=\"false\" FX=\"1\" MoveFromX=\"0\" "
    "MoveFromY=\"0\" Delay=\"0\" TimeLength=\"500\" Type=\"0\" Enabled=\"true\" ShadowOffsetPerc=\"0\" "
    "ShadowBlurPerc=\"0\" ShadowOpacity=\"0\" ShadowColor=\"0\" TextColor=\"16777215\" Alignment=\"2\" "
    "Layout=\"1\" EnableParamsVariant=\"false\" Name_2=\"Р¦РёС‚Р°С‚Р° 1\" Width_2=\"94\" Height_2=\"80\" "
    "IndentionX_2=\"0\" IndentionY_2=\"3\" Align_2=\"2\" Opacity_2=\"255\" FromOpacity_2=\"0\" "
    "FromScale_2=\"100\" Animation_2=\"false\" FX_2=\"1\" MoveFromX_2=\"0\" MoveFromY_2=\"0\" Delay_2=\"0\" "
    "TimeLength_2=\"500\" Type_2=\"0\" Enabled_2=\"true\" ShadowOffsetPerc_2=\"0\" ShadowBlurPerc_2=\"0\" "
    "ShadowOpacity_2=\"0\" ShadowColor_2=\"0\" Alignment_2=\"2\" Layout_2=\"1\"/>\r\n";
const QByteArray ShortObject = "    <Object Name=\"Quote\" Width=\"94\" Height=\"80\" IndentionX=\"0\" "
                               "IndentionY=\"3\" Align=\"2\" Opacity=\"255\" Type=\"0\" FX=\"1\" Delay=\"0\" Enabled=\"true\"/>\r\n";
const QByteArray BareObject = "<Object/>";

// A template document of `objects` objects.
QByteArray manyObjects(int objects, const QByteArray &object)
{
    QByteArray xml = "<LumiscriptScheme>\r\n  <Scheme Name=\"many\" BackImg=\"back.jpg\">\r\n";
    // The room is reserved at once so that up to a million appends do not move the text again and
    // again. The count is widened before the multiplication, and 40 spare bytes cover the 34 of
    // the closing tags.
    xml.reserve(xml.size() + qsizetype(objects) * object.size() + 40);
    for (int i = 0; i < objects; ++i)
        xml += object;
    return xml + "  </Scheme>\r\n</LumiscriptScheme>\r\n";
}

QByteArray wrapped(const QByteArray &inside)
{
    return "<LumiscriptScheme><Scheme BackImg=\"back.jpg\">" + inside + "</Scheme></LumiscriptScheme>";
}

} // namespace

// A template holds a few dozen objects; a document of many thousands (14 MB
// of them stay under the file's size bound) would cost minutes and a
// gigabyte to build: it is refused before anything of it is built, with the
// file and the reason, as a damaged one is; so are documents that make up
// for objects with comments, attributes or nesting.
TEST_F(SlideTemplate, ADocumentBeyondWhatATemplateHoldsIsRefusedUnbuilt)
{
    TOutScreenSurface s;
    buildSample(s);
    s.SaveScheme(QStringLiteral("good"));
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("good"), nullptr));
    const int count = s.Objects().Count();

    // These documents stay within the limit on objects and press on another one: 30000 comments,
    // too many attributes in one element or in sum, and elements nested 100 deep.
    QByteArray comments, attributes, nested;
    for (int i = 0; i < 30000; ++i)
        comments += "<!---->";
    // One element of 250,000 attributes; 250 elements of 900.
    QByteArray crowded = "<Object";
    for (int i = 0; i < 250000; ++i)
        crowded += " a" + QByteArray::number(i) + "=\"\"";
    crowded += "/>";
    QByteArray object = "<Object";
    // The names are numbered because XML forbids the same attribute twice in an element. 900 stay
    // below the limit for one element, but 250 such elements make 225000, over the 200000 for the
    // document. The value holds = and >, so counting those signs without regard to quotes would go
    // wrong.
    for (int i = 0; i < 900; ++i)
        object += " a" + QByteArray::number(i) + "='=>'";
    object += "/>";
    for (int i = 0; i < 250; ++i)
        attributes += object;
    for (int i = 0; i < 100; ++i)
        nested += "<Object>";
    for (int i = 0; i < 100; ++i)
        nested += "</Object>";
    const struct
    {
        const char *name;
        QByteArray xml;
        const char *reason; // null: read
    } cases[] = {
        {"bound", manyObjects(TemplateMaxObjects, BareObject), nullptr},
        {"written", manyObjects(TemplateMaxObjects, WrittenObject), nullptr},
        {"beyond", manyObjects(TemplateMaxObjects + 1, BareObject), "more than 1000 objects"},
        {"hundredthousand", manyObjects(100000, ShortObject), "more than 1000 objects"},
        {"million", manyObjects(1000000, BareObject), "more than 1000 objects"},
        {"comments", wrapped(comments), "XML nodes"},
        {"crowded", wrapped(crowded), "an element of more than 1000 attributes"},
        {"attributes", wrapped(attributes), "more than 200000 attributes"},
        {"nested", wrapped(nested), "deep"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        // Each document has to stay under the file's size bound; otherwise the size would be the
        // reason for the refusal and the limit meant by the row would go untested.
        ASSERT_LT(c.xml.size(), TemplateFileMaxSize);
        folder.write(name, c.xml);
        ScopedMessageBoxRecorder boxes;
        ScopedHost told;
        TAnimScheme holder;
        // A count equal to TemplateMaxObjects is still read, both as bare elements and with full
        // attributes; one object more is refused.
        if (!c.reason) {
            EXPECT_TRUE(s.LoadScheme(nullptr, name, &holder));
            EXPECT_EQ(holder.Objects.Count(), TemplateMaxObjects);
            EXPECT_EQ(TOutScreenSurface::ReadSchemeBackImg(name), "back.jpg");
            continue;
        }
        EXPECT_FALSE(s.LoadScheme(nullptr, name, nullptr));
        EXPECT_FALSE(s.LoadScheme(nullptr, name, &holder));
        EXPECT_EQ(s.Objects().Count(), count);
        EXPECT_EQ(holder.Objects.Count(), 0);
        EXPECT_TRUE(boxes.shown.isEmpty());
        ASSERT_EQ(told.host.errors.size(), 2);
        // The message is built in lines: the general sentence, the full path, then the reason. The
        // size of each document rules out a refusal for its bytes, so the reason must name the
        // limit of the row.
        const QString text = told.host.errors[0].Text;
        EXPECT_TRUE(text.startsWith(SchemeMessages.value(smCannotRead) + "\n" + folder.file(name) + "\n"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
        EXPECT_TRUE(TOutScreenSurface::ReadSchemeBackImg(name).isEmpty());
    }
}

// The modes of the main window may share one template: while each is read
// once, a second load takes what the first read (here, though the file
// changed between them), a template that did not read fails again alike,
// and afterwards the file is read anew.
TEST_F(SlideTemplate, WhileEachTemplateIsReadOnceASecondLoadTakesTheFirstReading)
{
    TOutScreenSurface s;
    buildSample(s);
    s.SaveScheme(QStringLiteral("shared"));
    folder.write(QStringLiteral("beyond"), manyObjects(TemplateMaxObjects + 1, BareObject));
    ScopedHost told;
    // From here until the call with false, the surface remembers what each name gave at its first
    // load, be it a template or a refusal.
    s.ReadEachSchemeOnce(true);
    TAnimScheme bible, text, songs;
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("shared"), &bible));
    // The file now holds a single object. A count equal to the first load's and above 1 therefore
    // shows that the second load used the earlier reading.
    folder.write(QStringLiteral("shared"), "<LumiscriptScheme><Scheme><Object/></Scheme></LumiscriptScheme>");
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("shared"), &text));
    EXPECT_EQ(text.Objects.Count(), bible.Objects.Count());
    EXPECT_GT(text.Objects.Count(), 1);
    EXPECT_FALSE(s.LoadScheme(nullptr, QStringLiteral("beyond"), &songs));
    const QString refused = s.LastSchemeError();
    // The file is now within the limit, with three objects, yet the load fails with the same
    // message because the refusal was remembered too.
    folder.write(QStringLiteral("beyond"), manyObjects(3, BareObject));
    EXPECT_FALSE(s.LoadScheme(nullptr, QStringLiteral("beyond"), &songs));
    EXPECT_EQ(s.LastSchemeError(), refused);

    s.ReadEachSchemeOnce(false);
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("shared"), &songs));
    EXPECT_EQ(songs.Objects.Count(), 1);
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("beyond"), &songs));
    EXPECT_EQ(songs.Objects.Count(), 3);
}

TEST_F(SlideTemplate, NamesThatCannotBeFileNamesAreRefused)
{
    TOutScreenSurface s;
    buildSample(s);
    // A path separator, "..", an empty name and a colon are each refused. The three functions
    // report it differently: saving throws, loading returns false, and GetSchemeFolder returns an
    // empty string that a caller must not join a file name to.
    for (const QString &name : {QStringLiteral("../outside"), QStringLiteral("a/b"), QStringLiteral(".."),
                                QStringLiteral(""), QStringLiteral("a:b")}) {
        EXPECT_THROW(s.SaveScheme(name), EFileError) << name.toStdString();
        EXPECT_FALSE(s.LoadScheme(nullptr, name, nullptr)) << name.toStdString();
        EXPECT_TRUE(s.GetSchemeFolder(name).isEmpty()) << name.toStdString();
    }
    // Seen from "Templates", "../outside" leads into the data folder itself, so that is where a
    // stray file would turn up.
    EXPECT_FALSE(QFile::exists(DataFolder + QStringLiteral("outside.sch")));
    QStringList names;
    TOutScreenSurface::ListSchemes(names);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(SlideTemplate, SaveKeepsTheOldFileWhenItCannotWrite)
{
    TOutScreenSurface s;
    setUpStyle(s);
    addObject(s, {sotQuote1, 3, 3, 94, 80});
    s.SaveScheme(QStringLiteral("kept"));
    const QByteArray before = folder.read(QStringLiteral("kept"));
    // The sample's nine objects come on top of the one already there, so the new text is far
    // longer than the 10 spare bytes allow and cannot be written in full. The old file must
    // survive byte for byte, which rules out writing over it in place.
    buildSample(s);
    {
        const ScopedFileSizeLimit limit(before.size() + 10);
        ASSERT_TRUE(limit.active());
        EXPECT_THROW(s.SaveScheme(QStringLiteral("kept")), EFileError);
    }
    EXPECT_EQ(folder.read(QStringLiteral("kept")), before);
}

TEST_F(SlideTemplate, ListsFilesAndFoldersNamedSch)
{
    folder.write(QStringLiteral("Праздник"), "<LumiscriptScheme/>");
    folder.write(QStringLiteral("b"), "<LumiscriptScheme/>");
    // A folder named with the suffix is listed like a file, while the plain folder "Праздник" is
    // not, so that name appears once. The list loses its "stale" entry, and the order ignores
    // case: by character codes "Folder" would come before "b".
    QDir().mkpath(folder.templates() + QStringLiteral("/Folder.sch"));
    QDir().mkpath(folder.templates() + QStringLiteral("/Праздник"));
    QFile notes(folder.templates() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    QStringList names = {QStringLiteral("stale")};
    TOutScreenSurface::ListSchemes(names);
    EXPECT_EQ(names, QStringList({QStringLiteral("b"), QStringLiteral("Folder"), QStringLiteral("Праздник")}));
}

TEST_F(SlideTemplate, PicturesAndTheirMasksFromTheTemplateFolder)
{
    QImage picture = filled(2, 1, qRgb(200, 10, 20));
    // The picture is saved as "Pic.png" and asked for as "pic.png", so it must be found regardless
    // of case, even where the file system tells the two names apart.
    folder.picture(QStringLiteral("pics"), QStringLiteral("Pic.png"), picture);
    QImage mask(2, 1, QImage::Format_ARGB32);
    // The mask's blue becomes the alpha: 0 makes the first pixel fully transparent and 128 gives
    // the second 0x80. The picture's colour 200, 10, 20 is C80A14 and stays as it is.
    mask.setPixel(0, 0, qRgb(0, 0, 0));
    mask.setPixel(1, 0, qRgb(0, 0, 128));
    folder.picture(QStringLiteral("pics"), QStringLiteral("pic.mask.png"), mask);
    folder.write(QStringLiteral("pics"), R"(<LumiscriptScheme><Scheme>
  <Object Type="5" Image="pic.png" ImageMask="pic.mask.png" Enabled="true" Width="50" Height="50" Opacity="255"/>
  <Object Type="5" Image="missing.png" Enabled="true"/>
  <Object Type="5" Image="pic.png" ImageMask="missing.png"/>
</Scheme></LumiscriptScheme>)");

    ScopedMessageBoxRecorder boxes;
    ScopedHost told;
    TOutScreenSurface s;
    TAnimScheme holder;
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("pics"), &holder));
    // Each picture object takes a place in the list, even the one whose file is missing. Leaving
    // it out would shift the images after it to the wrong objects.
    ASSERT_EQ(holder.ImageList.Count(), 3);
    const TImage32 &masked = *holder.ImageList.Item(0);
    ASSERT_EQ(masked.Width(), 2);
    EXPECT_EQ(masked.Pixel(0, 0), 0x00C80A14u); // alpha from the mask's blue
    EXPECT_EQ(masked.Pixel(1, 0), 0x80C80A14u);
    EXPECT_EQ(holder.ImageList.Item(1)->Width(), 1); // missing: stays empty
    EXPECT_EQ(holder.ImageList.Item(2)->Pixel(0, 0), 0xFFC80A14u);
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(told.host.errors.isEmpty());

    // On a surface both controls of the object show the same picture.
    TDIBImageList pictures;
    ASSERT_TRUE(s.LoadScheme(&pictures, QStringLiteral("pics"), nullptr));
    EXPECT_EQ(pictures.Count(), 3);
    const TOutScrObjCoord *obj = s.Objects().Items(0);
    EXPECT_EQ(obj->Front()->AggText()->Picture(), pictures.Item(0));
    EXPECT_EQ(obj->Back()->AggText()->Picture(), pictures.Item(0));
    EXPECT_EQ(s.Objects().Items(2)->Back()->AggText()->Picture(), pictures.Item(2));
}

// Templates are shared between people: a picture name that leads out of the
// template folder is a missing picture, whether by ".." or by a link.
TEST_F(SlideTemplate, PictureNamesLeavingTheTemplateFolderAreMissing)
{
    folder.picture(QStringLiteral("pics"), QStringLiteral("pic.png"), filled(2, 1, qRgb(200, 10, 20)));
    // This file is 3 pixels wide and an empty picture is 1, so the width tells whether something
    // outside the template's folder was opened.
    ASSERT_TRUE(filled(3, 1, qRgb(1, 2, 3)).save(DataFolder + QStringLiteral("private.png")));
    ASSERT_TRUE(QFile::link(DataFolder + QStringLiteral("private.png"), folder.templates() + QStringLiteral("/pics/linked.png")));
    // The names try both kinds of slash, then a link whose own name shows no path, then a good
    // picture whose mask lies outside. The background name leads out as well and is dropped in
    // loading.
    folder.write(QStringLiteral("pics"), R"(<LumiscriptScheme><Scheme BackImg="..\private.png">
  <Object Type="5" Image="../../private.png" Enabled="true"/>
  <Object Type="5" Image="..\..\private.png" Enabled="true"/>
  <Object Type="5" Image="linked.png" Enabled="true"/>
  <Object Type="5" Image="pic.png" ImageMask="../../private.png" Enabled="true"/>
</Scheme></LumiscriptScheme>)");

    ScopedMessageBoxRecorder boxes;
    ScopedHost told;
    TOutScreenSurface s;
    TAnimScheme holder;
    ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("pics"), &holder));
    ASSERT_EQ(holder.ImageList.Count(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(holder.ImageList.Item(i)->Width(), 1) << i;
    // The picture is read, its mask is not: it stays opaque.
    EXPECT_EQ(holder.ImageList.Item(3)->Pixel(0, 0), 0xFFC80A14u);
    EXPECT_TRUE(holder.BackImg.isEmpty());

    // A background named "..", or a link to the outside, stays black.
    for (const QString &backImg : {QStringLiteral(".."), QStringLiteral("linked.png")}) {
        TOutScreenSurface surface;
        layOut(surface, 64, 36);
        TDIBImageList backgrounds;
        // The load puts its picture into the entry the container uses as background, so an entry
        // is added before SetBackground names index 0.
        backgrounds.Add();
        surface.Container().SetBackground(&backgrounds, 0);
        surface.FBackImg = backImg;
        surface.SaveScheme(QStringLiteral("bg"));
        QDir().mkpath(folder.templates() + QStringLiteral("/bg"));
        QFile::link(DataFolder + QStringLiteral("private.png"), folder.templates() + QStringLiteral("/bg/linked.png"));
        ASSERT_TRUE(surface.LoadScheme(nullptr, QStringLiteral("bg"), nullptr));
        EXPECT_EQ(backgrounds.Item(0)->Pixel(0, 0), 0xFF000000u) << backImg.toStdString();
    }
    EXPECT_TRUE(boxes.shown.isEmpty());
    EXPECT_TRUE(told.host.errors.isEmpty());
}

TEST_F(SlideTemplate, BackgroundPicture)
{
    const QString own = folder.picture(QStringLiteral("bg"), QStringLiteral("Back.png"), filled(4, 2, qRgba(0, 0, 255, 10)));
    // The width tells where the pixels came from: 4 is the picture, 1 the black entry left for a
    // file missing or not allowed, 640 a black image as wide as the surface when no name is given.
    // A path leading elsewhere is dropped, although the template's folder has a file with the same
    // last part; a name that is merely missing is kept.
    struct Case
    {
        QString backImg;
        QString kept;
        quint32 pixel;
        int width;
    } cases[] = {
        {QStringLiteral("back.png"), QStringLiteral("back.png"), 0xFF0000FFu, 4}, // made opaque
        {QString(own).replace(QLatin1Char('/'), QLatin1Char('\\')), QString(own).replace(QLatin1Char('/'), QLatin1Char('\\')), 0xFF0000FFu, 4},
        {QStringLiteral("/elsewhere/back.png"), QString(), 0xFF000000u, 1},
        {QStringLiteral("none.png"), QStringLiteral("none.png"), 0xFF000000u, 1},
        {QString(), QString(), 0xFF000000u, 640},
    };
    for (const Case &c : cases) {
        TOutScreenSurface s;
        layOut(s, 640, 360);
        TDIBImageList backgrounds;
        backgrounds.Add();
        s.Container().SetBackground(&backgrounds, 0);
        s.FBackImg = c.backImg;
        s.SaveScheme(QStringLiteral("bg"));
        // This name has to be overwritten by the load, even when the template's own name is empty
        // or dropped.
        s.FBackImg = QStringLiteral("old");
        ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("bg"), nullptr));
        EXPECT_EQ(s.FBackImg, c.kept) << c.backImg.toStdString();
        EXPECT_EQ(backgrounds.Item(0)->Width(), c.width) << c.backImg.toStdString();
        EXPECT_EQ(backgrounds.Item(0)->Pixel(0, 0), c.pixel) << c.backImg.toStdString();
        // ReadSchemeBackImg returns the name as the file has it, so "/elsewhere/back.png" comes
        // back here although LoadScheme drops it.
        EXPECT_EQ(TOutScreenSurface::ReadSchemeBackImg(QStringLiteral("bg")), c.backImg);

        TAnimScheme holder;
        ASSERT_TRUE(s.LoadScheme(nullptr, QStringLiteral("bg"), &holder));
        EXPECT_EQ(holder.BackImg, c.kept) << c.backImg.toStdString();
    }
}

TEST_F(SlideTemplate, BackgroundEntriesOfTheMainWindow)
{
    folder.picture(QStringLiteral("Bible"), QStringLiteral("b.jpg"), filled(2, 2, qRgb(1, 2, 3)));
    for (const char *name : {"Bible", "Text"}) {
        TOutScreenSurface s;
        s.FBackImg = QLatin1String(name) == QLatin1String("Bible") ? QStringLiteral("b.jpg") : QString();
        s.SaveScheme(QLatin1String(name));
    }
    const QString bPath = folder.templates() + QStringLiteral("/Bible/b.jpg");

    TEntries box, browser;
    // The box takes an entry just for the template that has a background, while the browser takes
    // one for each call, blank for "Text". The browser's entries thus stay in step with the
    // templates.
    TOutScreenSurface::AddSchemeBackImage(&box, &browser, QStringLiteral("Bible"));
    TOutScreenSurface::AddSchemeBackImage(&box, &browser, QStringLiteral("Text"));
    EXPECT_EQ(box.items, (QList<QPair<QString, QString>>{{QStringLiteral("b.jpg"), bPath}}));
    EXPECT_EQ(browser.items,
              (QList<QPair<QString, QString>>{{QStringLiteral("b.jpg"), bPath}, {QString(), QString()}}));

    TOutScreenSurface::SetSchemeBackImage(&box, &browser, QStringLiteral("Text"));
    EXPECT_EQ(box.items[0], qMakePair(QString(), QString()));
    EXPECT_EQ(browser.items[0], qMakePair(QString(), QString()));
    // An empty box stops the call as a whole: the browser's first entry stays blank although
    // "Bible" has a picture.
    TEntries emptyBox;
    TOutScreenSurface::SetSchemeBackImage(&emptyBox, &browser, QStringLiteral("Bible"));
    EXPECT_EQ(browser.items[0], qMakePair(QString(), QString()));

    // One entry per display style in front of the browser's own pictures.
    TParams params(DataFolder + QStringLiteral("Lumiscript.ini"), QSize(800, 600));
    TParams *saved = Params;
    Params = &params;
    params.AddPluginParams(QStringLiteral("Bible"))->DefaultScheme = QStringLiteral("Bible");
    params.AddPluginParams(QStringLiteral("Text"))->DefaultScheme = QStringLiteral("Text");
    TEntries pictures;
    // Two display styles are registered, so the first two entries are replaced, in the order the
    // styles were added, and the photo at index 2 has to stay.
    pictures.items = {{QStringLiteral("old 1"), QString()}, {QStringLiteral("old 2"), QString()},
                      {QStringLiteral("photo"), QStringLiteral("/p/photo.jpg")}};
    TOutScreenSurface::InsertSchemeBackImages(&pictures);
    // Params points at a local object here, so the old pointer is put back as soon as the call is
    // done.
    Params = saved;
    EXPECT_EQ(pictures.items, (QList<QPair<QString, QString>>{{QStringLiteral("b.jpg"), bPath},
                                                              {QString(), QString()},
                                                              {QStringLiteral("photo"), QStringLiteral("/p/photo.jpg")}}));
}
