// The background choices without a main window: the picture scan into the
// background list and both pickers, the template entries at their heads, the
// look-up of a picture and the letterboxed button picture.
#include "mainwindow/BackgroundChoicesUnit.h"

#include "core/ParamsUnit.h"
#include "output/OutScreenUnit.h"

#include "tests/core/DataFolderFixture.h"
#include "tests/mainwindow/BackgroundPictures.h"
#include "tests/mainwindow/WindowTestSupport.h"

#include <QListWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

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
            choices.AddFolder(params->PicturePaths.Strings(i), params.get());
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
