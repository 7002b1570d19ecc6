// The background choices without a main window: the picture scan into the
// background list and both pickers, the template entries at their heads, the
// look-up of a picture, the letterboxed button picture, a pick kept by the
// page's mode, and the style panel's background controls the choices drive.
#include "mainwindow/panels/BackgroundChoicesUnit.h"

#include "core/ParamsUnit.h"
#include "output/DIBContainerUnit.h"
#include "output/OutScreenUnit.h"

#include "tests/core/DataFolderFixture.h"
#include "tests/mainwindow/BackgroundChoicesProbe.h"
#include "tests/mainwindow/BackgroundPictures.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "tests/mainwindow/WindowTestSupport.h"

#include <QAction>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A picture's colour within JPEG's rounding of the one wanted.
bool nearPictureColour(QRgb seen, QRgb wanted)
{
    return qAbs(qRed(seen) - qRed(wanted)) < 16 && qAbs(qGreen(seen) - qGreen(wanted)) < 16 &&
           qAbs(qBlue(seen) - qBlue(wanted)) < 16;
}

// The window as the choices see it: the page in front and the plug-in
// pages set by the test, the live window's steps recorded.
class StandInBackgroundHost : public TBackgroundHost
{
public:
    TPluginFrame *Frame = nullptr;
    TBackgroundPage Page = bpOther;
    TPluginParams *Bible = nullptr;
    TPluginParams *Text = nullptr;
    QList<TPluginFrame *> PageFrames;
    QStringList LiveSteps;

    TPluginFrame *ShownFrame() const override { return Frame; }
    TBackgroundPage ShownPage() const override { return Page; }
    TPluginParams *PageStyle(TBackgroundPage page) const override
    {
        return page == bpBible ? Bible : page == bpText ? Text : nullptr;
    }
    QList<TPluginFrame *> Frames() const override { return PageFrames; }
    void ForgetLiveBackground() override { LiveSteps.append("forget"); }
    void LinkLiveBackgrounds() override { LiveSteps.append("link"); }
    void ShowLiveBackground(int index, bool aspectLock) override
    {
        LiveSteps.append(QString("show %1 %2").arg(index).arg(aspectLock));
    }
};

class BackgroundChoices : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        params = InstallSampleSettings(QSize(1600, 1000));
        ASSERT_NE(params, nullptr);
        params->AddPluginParams(BibleModeName);
        params->AddPluginParams(TextModeName);
    }
    void TearDown() override
    {
        CurrentPluginParams = nullptr;
        Params = nullptr;
        params.reset();
        DataFolderTest::TearDown();
    }

    // Scans the picture folders as the main window does, the template
    // `scheme` at the heads.
    void scan(const QString &scheme = QStringLiteral("Default"))
    {
        const std::scoped_lock lock(slide.Lock(), common.Lock());
        choices.Begin(params.get(), scheme);
        for (qsizetype i = 0; i < params->PicturePaths.Count(); ++i)
            choices.ScanPictureFolder(params->PicturePaths.Strings(i), params.get());
        choices.End();
    }

    QStringList listNames() const
    {
        QStringList names;
        for (int row = 0; row < list.count(); ++row)
            names.append(list.item(row)->text());
        return names;
    }
    QStringList listPaths() const
    {
        QStringList paths;
        for (int row = 0; row < list.count(); ++row)
            paths.append(choices.RowPath(row));
        return paths;
    }
    // The choices bound to `pictures` at a small live size, the window
    // stood in for by a host the test sets up further.
    StandInBackgroundHost &bindWithStandIn(TDIBImageList &pictures, TPluginParams *bible)
    {
        TBackgroundParts parts;
        parts.Pictures = &pictures;
        parts.LiveSize = [] { return QSize(32, 20); };
        choices.Bind(parts);
        auto *host = new StandInBackgroundHost;
        host->Bible = bible;
        choices.SetHost(std::unique_ptr<TBackgroundHost>(host));
        return *host;
    }
    static QStringList pickerFiles(const TDIBFlowImages &picker)
    {
        QStringList files;
        for (qsizetype i = 0; i < picker.Items().Count(); ++i)
            files.append(picker.Items().GetObject(i)->FileName);
        return files;
    }

    std::unique_ptr<TParams> params;
    QListWidget list;
    TDIBFlowImages slide, common;
    TBackgroundChoices choices{&list, &slide, &common};
};

TEST_F(BackgroundChoices, NestedFoldersAreOfferedDepthFirstInNameOrderWithoutLinksOrOtherPictures)
{
    const QString root = DataFolder + "Pictures/";
    for (const char *file : {"b.JPG", "a.jpg", "alpha/x.jpg", "alpha/Deep/y.Jpg", "Zeta/z.jpg", "Zeta/w.jpeg"})
        ASSERT_TRUE(writeJpeg(root + file, Qt::red));
    writeFile("Pictures/c.png", QByteArray("png"));
    writeFile("Pictures/Empty/note.txt", QByteArray("text"));
    ASSERT_TRUE(QFile::link(root + "alpha", root + "Link"));
    params->PicturePaths.Add("Pictures");
    params->PicturePaths.Add("Missing\\");
    params->PictureSubfolders.append(DataFolder + "Old/");

    scan();

    // The template without own background: a head without a path, in the list too.
    EXPECT_EQ(listNames(), (QStringList{"", "a.jpg", "b.JPG", "x.jpg", "y.Jpg", "z.jpg"}));
    const QStringList paths = {"",
                               root + "a.jpg",
                               root + "b.JPG",
                               root + "alpha/x.jpg",
                               root + "alpha/Deep/y.Jpg",
                               root + "Zeta/z.jpg"};
    EXPECT_EQ(listPaths(), paths);
    EXPECT_EQ(pickerFiles(slide), paths);
    // One head per style (Bible, Text), then the same pictures.
    EXPECT_EQ(pickerFiles(common), QStringList({""}) + paths);
    EXPECT_EQ(choices.FirstPathRow(), 1);
    // Subfolders with pictures, as spelt on disk; the one without none, the
    // link none, the configured folder none, the old list gone.
    EXPECT_EQ(params->PictureSubfolders,
              (QStringList{root + "alpha/", root + "alpha/Deep/", root + "Zeta/"}));

    // Scanned again: the same, not twice.
    scan();
    EXPECT_EQ(listPaths(), paths);
    EXPECT_EQ(params->PictureSubfolders.size(), 3);
}

TEST_F(BackgroundChoices, AMissingOrEmptyPictureFolderOffersOnlyTheTemplateHead)
{
    params->PicturePaths.Add("Nowhere");
    params->PicturePaths.Add("");
    scan();
    EXPECT_EQ(listPaths(), QStringList{""});
    EXPECT_EQ(pickerFiles(slide), QStringList{""});
    EXPECT_EQ(choices.FirstPathRow(), -1);
    EXPECT_TRUE(params->PictureSubfolders.isEmpty());
}

TEST_F(BackgroundChoices, TemplateBackgroundsHeadTheChoicesAndOneIndexNamesOnePictureInListAndPicker)
{
    ASSERT_TRUE(writeTemplateWithBackground("Own", "Back.jpg", Qt::green));
    const QString own = DataFolder + "Templates/Own/Back.jpg";
    params->FindPluginParams(BibleModeName)->DefaultScheme = "Own";
    ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/p.jpg", Qt::blue));
    params->PicturePaths.Add("Pictures");

    scan("Own");
    EXPECT_EQ(listNames(), (QStringList{"Back.jpg", "p.jpg"}));
    EXPECT_EQ(pickerFiles(slide), (QStringList{own, DataFolder + "Pictures/p.jpg"}));
    // Bible's template has its own background, Text's not.
    EXPECT_EQ(pickerFiles(common).mid(0, 2), (QStringList{own, ""}));
    EXPECT_EQ(choices.FirstPathRow(), 0);

    // Another mode's template without own background replaces both heads:
    // the list keeps its head, so entry 1 is the same picture in both.
    TListBackImages box(&list);
    TPickerBackImages browser(&slide);
    TOutScreenSurface::SetSchemeBackImage(&box, &browser, "Default");
    EXPECT_EQ(listPaths(), (QStringList{"", DataFolder + "Pictures/p.jpg"}));
    EXPECT_EQ(pickerFiles(slide), listPaths());

    // The common picker's heads renewed in place.
    params->FindPluginParams(TextModeName)->DefaultScheme = "Own";
    TPickerBackImages commonEntries(&common);
    TOutScreenSurface::InsertSchemeBackImages(&commonEntries);
    EXPECT_EQ(pickerFiles(common), (QStringList{own, own, DataFolder + "Pictures/p.jpg"}));
}

TEST_F(BackgroundChoices, APictureIsFoundWhateverItsLetterCase)
{
    ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/Sunset.JPG", Qt::red));
    params->PicturePaths.Add("Pictures");
    scan();
    EXPECT_EQ(FindPickerImage(slide, DataFolder + "pictures/sunset.jpg"), 1);
    EXPECT_EQ(FindPickerImage(slide, ""), 0);
    EXPECT_EQ(FindPickerImage(slide, DataFolder + "Pictures/Other.jpg"), -1);
    // The picker's own look-up compares exactly.
    EXPECT_EQ(slide.GetIndexOfImage(DataFolder + "pictures/sunset.jpg"), -1);
}

TEST_F(BackgroundChoices, OnlyAFirstStartChoosesABackgroundForTheOperator)
{
    ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/blue.jpg", Qt::blue));
    ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/red.jpg", Qt::red));
    params->PicturePaths.Add("Pictures");
    scan();
    TPluginParams *bible = params->FindPluginParams(BibleModeName);
    const struct
    {
        const char *what;
        const char *stored; // null: the section has no background key
        bool startup;
        int index;
        const char *kept; // the style's and the file's background afterwards (null: no key)
    } cases[] = {
        {"a first start takes the first picture", nullptr, true, 1, "Pictures/blue.jpg"},
        {"a later scan leaves a style without one alone", nullptr, false, 0, nullptr},
        {"black chosen stays black at a start", "", true, 0, ""},
        {"a picture chosen is found", "Pictures/red.jpg", true, 2, "Pictures/red.jpg"},
        {"a picture whose folder is missing stays the choice", "Gone/red.jpg", true, -1, "Gone/red.jpg"},
        {"and at a later scan", "Gone/red.jpg", false, -1, "Gone/red.jpg"},
    };
    const auto runCase = [&](const auto &c) {
        SCOPED_TRACE(c.what);
        if (c.stored)
            params->Ini->WriteString(BibleModeName, "BackgrFileName", QString::fromUtf8(c.stored));
        else
            params->Ini->DeleteKey(BibleModeName, "BackgrFileName");
        bible->BackgrFileName = c.stored ? QString::fromUtf8(c.stored) : QString();
        EXPECT_EQ(StoredBackgroundChoice(*bible), c.stored != nullptr);
        EXPECT_EQ(choices.ModeBackgroundIndex(bible, c.startup), c.index);
        EXPECT_EQ(bible->BackgrFileName, c.kept ? QString::fromUtf8(c.kept) : QString());
        EXPECT_EQ(params->Ini->ValueExists(BibleModeName, "BackgrFileName"), c.kept != nullptr);
        if (c.kept) {
            EXPECT_EQ(params->Ini->ReadString(BibleModeName, "BackgrFileName", "?"), QString::fromUtf8(c.kept));
        }
    };
    for (const auto &c : cases)
        runCase(c);
    // Scanned while another page's template with a picture of its own heads
    // the picker, a page that keeps black names the head entry all the
    // same: its own template heads the picker whenever it is in front.
    ASSERT_TRUE(writeTemplateWithBackground("Own", "own.jpg", Qt::green));
    scan("Own");
    ASSERT_EQ(PickerItemFile(slide, 0), DataFolder + "Templates/Own/own.jpg");
    for (const auto &c : cases)
        if (QByteArray(c.what).startsWith("black") || QByteArray(c.what).startsWith("a picture whose"))
            runCase(c);
    // Only a stored picture that is there is loaded, whatever its letter case.
    EXPECT_TRUE(StoredPictureFound("Pictures/red.jpg"));
    EXPECT_TRUE(StoredPictureFound("pictures/RED.JPG"));
    EXPECT_TRUE(StoredPictureFound(DataFolder + "Pictures/blue.jpg"));
    EXPECT_FALSE(StoredPictureFound("Gone/red.jpg"));
    EXPECT_FALSE(StoredPictureFound(""));
}

TEST_F(BackgroundChoices, APickIsKeptByThePageModeOnlyWhenItsIndexOrAspectLockIsNew)
{
    ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/blue.jpg", Qt::blue));
    ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/red.jpg", Qt::red));
    params->PicturePaths.Add("Pictures");
    scan();
    TPluginParams *bible = params->FindPluginParams(BibleModeName);
    CurrentPluginParams = bible;
    TDIBImageList pictures;
    for (int i = 0; i < 5; ++i)
        pictures.Add();
    StandInBackgroundHost &host = bindWithStandIn(pictures, bible);
    const auto onPage = [&host](bool on) { host.Page = on ? bpBible : bpOther; };
    bible->BackgrPictureIndex = -1;

    const QRgb blue = QColor(Qt::blue).rgb(), red = QColor(Qt::red).rgb(), black = 0xFF000000;
    const struct
    {
        const char *what;
        bool onPage;
        bool aspectLock;
        int index;
        const char *file; // under the data folder; empty: the head without picture
        QRgb preview;     // the preview's entry afterwards
        const char *kept; // the style's stored file afterwards
        int keptIndex;
    } steps[] = {
        {"a new pick is kept", true, false, 2, "Pictures/red.jpg", red, "Pictures/red.jpg", 2},
        {"the same pick again keeps nothing new", true, false, 2, "Pictures/red.jpg", red, "marker", 2},
        {"the same pick with the other aspect lock is kept", true, true, 2, "Pictures/red.jpg", red,
         "Pictures/red.jpg", 2},
        {"the head without picture is black and kept", true, true, 0, "", black, "", 0},
        {"a page without mode keeps nothing", false, true, 1, "Pictures/blue.jpg", blue, "marker", 0},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        onPage(step.onPage);
        bible->SlideBackGroundAspectRatio = step.aspectLock;
        // A file the style still names after a pick that keeps nothing.
        bible->BackgrFileName = "marker";
        const QString file = *step.file ? DataFolder + step.file : QString();
        choices.TakePageBackground(file, step.index);

        const std::shared_ptr<TImage32> preview = pictures.Item(0);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->Width(), 32);
        EXPECT_EQ(preview->Height(), 20);
        EXPECT_TRUE(nearPictureColour(preview->Pixel(16, 10), step.preview));
        EXPECT_EQ(bible->BackgrFileName, QString::fromUtf8(step.kept));
        EXPECT_EQ(bible->BackgrPictureIndex, step.keptIndex);
        if (QString::fromUtf8(step.kept) != "marker") {
            EXPECT_EQ(bible->BackgrPictureAspect, step.aspectLock);
            // The page's own entry holds what the preview shows.
            ASSERT_TRUE(pictures.Item(3));
            EXPECT_EQ(pictures.Item(3)->Pixel(16, 10), preview->Pixel(16, 10));
        }
    }

    // The page's picture is its entry; forgotten, the next pick is kept whatever it is.
    onPage(true);
    EXPECT_EQ(choices.PageBackground(), pictures.Item(3).get());
    choices.ForgetPageBackground();
    EXPECT_EQ(bible->BackgrPictureIndex, -1);
    onPage(false);
    EXPECT_EQ(choices.PageBackground(), nullptr);
    CurrentPluginParams = nullptr;
}

TEST_F(BackgroundChoices, AScanLoadsEveryPagesOwnPictureAndPutsThePageInFrontBehindThePreview)
{
    for (const auto &[name, colour] : {std::pair{"blue", Qt::blue}, {"red", Qt::red}, {"green", Qt::green}})
        ASSERT_TRUE(writeJpeg(DataFolder + "Pictures/" + name + ".jpg", colour));
    params->PicturePaths.Add("Pictures");
    params->CommonBackgrFileName = "Pictures/blue.jpg";
    TPluginParams *bible = params->FindPluginParams(BibleModeName);
    TPluginParams *text = params->FindPluginParams(TextModeName);
    TPluginParams *plug = params->AddPluginParams("Plug");
    // The operator's choices, stored: a start keeps them.
    for (const auto &[style, file] : {std::pair{bible, "Pictures/red.jpg"},
                                      {text, "Pictures/green.jpg"},
                                      {plug, "Pictures/blue.jpg"}}) {
        style->DefaultScheme = "Default";
        style->BackgrFileName = file;
        style->SaveBackground();
    }
    text->SlideBackGroundAspectRatio = true;
    TRecordingFrame frame, withoutStyle;
    frame.FParams = plug;

    TDIBImageList pictures;
    StandInBackgroundHost &host = bindWithStandIn(pictures, bible);
    host.Text = text;
    host.PageFrames = {&frame, &withoutStyle};

    const QRgb blue = QColor(Qt::blue).rgb(), red = QColor(Qt::red).rgb(), green = QColor(Qt::green).rgb(),
               black = 0xFF000000;
    const auto colourOf = [](const TImage32 *picture) -> QRgb {
        return picture ? QRgb(picture->Pixel(16, 10)) : 0;
    };
    // The list: the template's head, then blue, green, red.
    const struct
    {
        const char *what;
        TBackgroundPage page;
        bool onFrame;
        bool startup;
        QRgb preview;      // behind the preview afterwards
        int slideChoice;   // the slide picker's item: the current style's (Bible's off the pages)
        QStringList live;  // what the live window was told
    } cases[] = {
        {"coming up on the Bible page", bpBible, false, true, red, 3, {"link", "show 3 0"}},
        {"the Text page rescanned", bpText, false, false, green, 2, {"forget"}},
        {"a plug-in page rescanned", bpOther, true, false, blue, 1, {"forget"}},
        {"coming up on a page without own picture", bpOther, false, true, black, 3, {"link", "show 3 0"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        host.Page = c.page;
        host.Frame = c.onFrame ? &frame : nullptr;
        host.LiveSteps.clear();
        CurrentPluginParams = c.onFrame ? plug : c.page == bpText ? text : bible;
        bible->BackgrPictureIndex = text->BackgrPictureIndex = frame.FBackgroundIndex = -7;
        withoutStyle.FBackgroundIndex = -7;

        choices.ScanFolders(c.startup);

        // Every page is told its picture's index and aspect lock, whichever is in front.
        EXPECT_EQ(bible->BackgrPictureIndex, 3);
        EXPECT_FALSE(bible->BackgrPictureAspect);
        EXPECT_EQ(text->BackgrPictureIndex, 2);
        EXPECT_TRUE(text->BackgrPictureAspect);
        EXPECT_EQ(frame.FBackgroundIndex, 1);
        EXPECT_EQ(withoutStyle.FBackgroundIndex, -7);
        EXPECT_EQ(choices.SelectedListRow(), c.slideChoice);
        EXPECT_EQ(slide.ItemIndex(), c.slideChoice);
        EXPECT_EQ(common.ItemIndex(), FindPickerImage(common, DataFolder + "Pictures/blue.jpg"));
        // Each page's own picture is loaded where it keeps it.
        ASSERT_EQ(pictures.Count(), 5);
        EXPECT_TRUE(nearPictureColour(colourOf(pictures.Item(3).get()), red));
        EXPECT_TRUE(nearPictureColour(colourOf(pictures.Item(4).get()), green));
        EXPECT_TRUE(nearPictureColour(colourOf(pictures.Item(2).get()), blue));
        EXPECT_TRUE(nearPictureColour(colourOf(frame.GetBackground().get()), blue));
        // The page in front is behind the preview; coming up the live window too.
        EXPECT_TRUE(nearPictureColour(colourOf(pictures.Item(0).get()), c.preview));
        if (c.startup) {
            EXPECT_TRUE(nearPictureColour(colourOf(pictures.Item(1).get()), c.preview));
        }
        EXPECT_EQ(host.LiveSteps, c.live);
    }
    CurrentPluginParams = nullptr;
}

TEST_F(BackgroundChoices, EachBackgroundControlOfTheStylePanelReachesItsOwnHandler)
{
    TStylePanel panel;
    QObject owner;
    TBackgroundChoices driven(panel.BackgroundControls(), &owner);
    QStringList calls;
    const auto handler = [&calls](const char *name) { return [&calls, name] { calls.append(name); }; };
    TBackgroundParts parts;
    parts.SlidePictureClick = handler("slide picture");
    parts.CommonPictureClick = handler("common picture");
    parts.SlideAspectClick = handler("slide aspect");
    parts.CommonAspectClick = handler("common aspect");
    parts.SlideToCommonClick = handler("slide to common");
    parts.CommonToSlideClick = handler("common to slide");
    parts.CommonSwitchToggle = handler("common switch");
    parts.ListDblClick = handler("list double click");
    parts.MediumThumbnailsClick = handler("medium thumbnails");
    driven.Bind(std::move(parts));
    driven.BindControls();

    const StylePanelProbe probe(&panel);
    const QList<QIcon> &pictures = BackgroundChoicesProbe(&driven).PngILButtBackGr();
    ASSERT_EQ(pictures.size(), 4);
    // The switch shows the common background on, the aspect buttons unlocked,
    // the copy buttons their arrows.
    EXPECT_EQ(probe.PngSBShowingBackGr()->icon().cacheKey(), pictures[1].cacheKey());
    EXPECT_EQ(probe.PSBSelSlideBgAspectRatio()->icon().cacheKey(), pictures[2].cacheKey());
    EXPECT_EQ(probe.PSBSelCommonBgAspectRatio()->icon().cacheKey(), pictures[2].cacheKey());
    EXPECT_FALSE(probe.PSBSlideBgToCommonBg()->icon().isNull());
    EXPECT_FALSE(probe.PSBCommonBgToSlideBg()->icon().isNull());

    params->showversbypressdown = false;
    const struct
    {
        QToolButton *button;
        const char *handler;
    } buttons[] = {
        {probe.PngSBSelSlideBg(), "slide picture"},
        {probe.PngSBSelCommonBg(), "common picture"},
        {probe.PSBSelSlideBgAspectRatio(), "slide aspect"},
        {probe.PSBSelCommonBgAspectRatio(), "common aspect"},
        {probe.PSBSlideBgToCommonBg(), "slide to common"},
        {probe.PSBCommonBgToSlideBg(), "common to slide"},
        {probe.PngSBShowingBackGr(), "common switch"},
    };
    for (const auto &b : buttons) {
        calls.clear();
        b.button->click();
        EXPECT_EQ(calls, QStringList{b.handler}) << b.handler;
    }
    calls.clear();
    probe.NShowBGrImgMedium()->trigger();
    auto *row = new QListWidgetItem(QStringLiteral("a.jpg"), probe.LBBackGrFiles());
    emit probe.LBBackGrFiles()->itemDoubleClicked(row);
    EXPECT_EQ(calls, (QStringList{"medium thumbnails", "list double click"}));

    // Acting on press, the switch toggles as the button goes down, not on its click.
    params->showversbypressdown = true;
    calls.clear();
    probe.PngSBShowingBackGr()->click();
    EXPECT_TRUE(calls.isEmpty());
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(probe.PngSBShowingBackGr(), &down);
    EXPECT_EQ(calls, QStringList{"common switch"});

    // The switch shown off and on again, with its picture's number.
    driven.ShowCommonSwitch(false);
    EXPECT_EQ(probe.PngSBShowingBackGr()->icon().cacheKey(), pictures[0].cacheKey());
    EXPECT_EQ(probe.PngSBShowingBackGr()->property("ImageIndex").toInt(), 0);
    driven.ShowCommonSwitch(true);
    EXPECT_EQ(probe.PngSBShowingBackGr()->icon().cacheKey(), pictures[1].cacheKey());
    EXPECT_EQ(probe.PngSBShowingBackGr()->property("ImageIndex").toInt(), 1);

    // The popup item shows the settings' choice and writes the operator's.
    driven.ShowMediumThumbnailsChoice(true);
    EXPECT_TRUE(probe.NShowBGrImgMedium()->isChecked());
    probe.NShowBGrImgMedium()->setChecked(false);
    params->showbgrimgmedium = true;
    params->Ini->WriteBool("settings", "showbgrimgmedium", true);
    driven.StoreMediumThumbnailsChoice();
    EXPECT_FALSE(params->showbgrimgmedium);
    EXPECT_FALSE(params->Ini->ReadBool("settings", "showbgrimgmedium", true));

    // The list's row is the slide background selected; emptied, none.
    probe.LBBackGrFiles()->setCurrentRow(0);
    EXPECT_EQ(driven.SelectedListRow(), 0);
    driven.ClearList();
    EXPECT_EQ(probe.LBBackGrFiles()->count(), 0);
    EXPECT_EQ(driven.SelectedListRow(), -1);
}

TEST(BackgroundButtonPicture, AThumbnailIsLetterboxedOnOpaqueBlack)
{
    TImage32 wide(40, 20);
    wide.Fill(0xFFFFFFFF);
    const TImage32 face = LetterboxedThumbnail(wide, 58, 42);
    ASSERT_EQ(face.Width(), 58);
    ASSERT_EQ(face.Height(), 42);
    // 58 x 29 in the middle: 6 rows of black above, 7 below.
    EXPECT_EQ(face.Pixel(29, 2), 0xFF000000u);
    EXPECT_EQ(face.Pixel(29, 39), 0xFF000000u);
    EXPECT_EQ(face.Pixel(1, 21), 0xFFFFFFFFu);
    EXPECT_EQ(face.Pixel(56, 21), 0xFFFFFFFFu);

    TImage32 tall(10, 40);
    tall.Fill(0xFFFF0000);
    const TImage32 portrait = LetterboxedThumbnail(tall, 58, 42);
    EXPECT_EQ(portrait.Pixel(2, 20), 0xFF000000u);
    EXPECT_EQ(portrait.Pixel(29, 20), 0xFFFF0000u);
}

} // namespace
