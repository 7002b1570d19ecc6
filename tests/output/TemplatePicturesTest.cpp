// The pictures of a template folder without a window: listing them for the
// three boxes, mask names, a stored name resolved inside the folder only,
// imports with their questions and failures, the mask rule, and the
// positions the panels show for stored values.
#include "core/PictureUnit.h"
#include "output/ObjParamPanelUnit.h"
#include "output/TemplatePicturesUnit.h"
#include "platform/FileUtils.h"
#include "platform/MessageBoxUnit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool touch(const QString &path, const QByteArray &data = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QByteArray bytes(const QString &path)
{
    QByteArray data;
    FileUtils::readWholeFile(path, data);
    return data;
}

class TemplatePictures : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/Templates/T"; }
    QString outside() const { return dir.path() + "/outside"; }
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_TRUE(QDir().mkpath(outside()));
    }
};

} // namespace

TEST_F(TemplatePictures, JpegsThenPngsAnyLetterCaseMasksApart)
{
    for (const char *name : {"b.png", "a.PNG", "Z.jpg", "c.JPG", "m.mask.png", "n.MASK.jpg", "notes.txt", "x.gif",
                             "mask.png"})
        ASSERT_TRUE(touch(folder() + "/" + name));
    ASSERT_TRUE(QDir().mkpath(folder() + "/d.jpg"));
    const TTemplatePictures list = ListTemplatePictures(folder());
    EXPECT_EQ(list.All, (QStringList{"c.JPG", "n.MASK.jpg", "Z.jpg", "a.PNG", "b.png", "m.mask.png", "mask.png"}));
    EXPECT_EQ(list.Masks, (QStringList{"n.MASK.jpg", "m.mask.png"}));
    EXPECT_EQ(list.Pictures, (QStringList{"c.JPG", "Z.jpg", "a.PNG", "b.png", "mask.png"}));
    EXPECT_TRUE(ListTemplatePictures(QString()).All.isEmpty());
    EXPECT_TRUE(ListTemplatePictures(dir.path() + "/none").All.isEmpty());
}

TEST_F(TemplatePictures, NamesOfMasksAndPictures)
{
    const struct
    {
        const char *chosen, *mask;
        bool picture;
    } cases[] = {
        {"m.png", "m.mask.png", true},    {"Photo.JPG", "Photo.mask.JPG", true}, {"a.b.jpg", "a.b.mask.jpg", true},
        {"x.gif", "x.mask.gif", false},    {"noext", "noext.mask", false},        {"x.jpeg", "x.mask.jpeg", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MaskPictureName(c.chosen), c.mask) << c.chosen;
        EXPECT_EQ(IsTemplatePictureName(c.chosen), c.picture) << c.chosen;
        EXPECT_TRUE(IsMaskPictureName(MaskPictureName(c.chosen)) || !c.picture) << c.chosen;
    }
    EXPECT_FALSE(IsMaskPictureName("m.png"));
    EXPECT_FALSE(IsMaskPictureName("mask.png"));
}

TEST_F(TemplatePictures, AStoredNameFindsAFileInsideTheFolderOnly)
{
    ASSERT_TRUE(touch(folder() + "/Pic.PNG"));
    ASSERT_TRUE(touch(outside() + "/secret.png"));
    ASSERT_TRUE(QFile::link(outside() + "/secret.png", folder() + "/link.png"));
    ASSERT_TRUE(QDir().mkpath(folder() + "/dir.png"));
    EXPECT_EQ(TemplatePicturePath(folder(), "pic.png"), folder() + "/Pic.PNG");
    for (const char *name : {"missing.png", "../../outside/secret.png", "..\\..\\outside\\secret.png", "link.png",
                             "dir.png", ""})
        EXPECT_EQ(TemplatePicturePath(folder(), name), QString()) << name;
    EXPECT_EQ(TemplatePicturePath(QString(), "pic.png"), QString());
}

TEST_F(TemplatePictures, ImportsAskBeforeReplacingAndNameWhatFailed)
{
    for (const char *name : {"a.jpg", "m.png", "x.gif", "b.png", "c.png", "a:b.png"})
        ASSERT_TRUE(touch(outside() + "/" + name, QByteArray("new ") + name));
    // The template's folder does not exist yet: the import makes it.
    const QString target = dir.path() + "/Templates/New";
    ScopedMessageBoxRecorder boxes(mrYes);
    QStringList arrived = ImportTemplatePictures(
        {outside() + "/x.gif", outside() + "/a.jpg", outside() + "/m.png"}, target, false);
    EXPECT_EQ(arrived, (QStringList{"a.jpg", "m.png"}));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, "Файл x.gif не изображение JPEG, PNG");
    EXPECT_EQ(boxes.shown[0].caption, "Внимание");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(bytes(target + "/a.jpg"), "new a.jpg");

    // Masks arrive under their mask names; an existing file is asked about.
    boxes.shown.clear();
    boxes.answer = mrNo;
    arrived = ImportTemplatePictures({outside() + "/m.png"}, target, true);
    EXPECT_EQ(arrived, QStringList{"m.mask.png"});
    EXPECT_EQ(bytes(target + "/m.mask.png"), "new m.png");
    arrived = ImportTemplatePictures({outside() + "/a.jpg"}, target, false);
    EXPECT_TRUE(arrived.isEmpty()) << "No keeps the file there";
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, "Файл a.jpg существует\nПереписать?");
    EXPECT_EQ(boxes.shown.last().caption, "Файл существует");
    EXPECT_EQ(boxes.shown.last().buttons, MsgButtons::YesNo);

    // A copy that fails and a name the template cannot hold are named with
    // their reasons; the other files still arrive.
    boxes.shown.clear();
    boxes.answer = mrYes;
    ASSERT_TRUE(QDir().mkpath(target + "/b.png"));
    arrived = ImportTemplatePictures({outside() + "/b.png", outside() + "/a:b.png", outside() + "/missing.png",
                                      outside() + "/c.png"},
                                     target, false);
    EXPECT_EQ(arrived, QStringList{"c.png"});
    ASSERT_EQ(boxes.shown.size(), 2); // the question about b.png, then the failures
    const QString failures = boxes.shown.last().text;
    EXPECT_TRUE(failures.startsWith("Не удалось скопировать файлы шаблона:\n")) << failures.toStdString();
    EXPECT_TRUE(failures.contains("\nb.png: ")) << failures.toStdString();
    EXPECT_TRUE(failures.contains("\na:b.png: Недопустимое имя файла")) << failures.toStdString();
    EXPECT_TRUE(failures.contains("\nmissing.png: ")) << failures.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + "/a:b.png"));
    EXPECT_EQ(bytes(target + "/c.png"), "new c.png");
}

TEST_F(TemplatePictures, ImportsWaitApartUntilSavedIntoTheFolderOfTheNameSavedUnder)
{
    for (const char *name : {"a.png", "m.png", "B.jpg"})
        ASSERT_TRUE(touch(outside() + "/" + name, QByteArray("new ") + name));
    ASSERT_TRUE(touch(folder() + "/A.PNG", "old"));
    ScopedMessageBoxRecorder boxes(mrYes);
    {
        TPendingTemplatePictures pending;
        // A name the template's folder holds (in any letter case) is asked about.
        EXPECT_EQ(pending.Import({outside() + "/a.png", outside() + "/B.jpg"}, folder(), false),
                  (QStringList{"a.png", "B.jpg"}));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, "Файл a.png существует\nПереписать?");
        EXPECT_EQ(pending.Import({outside() + "/m.png"}, folder(), true), QStringList{"m.mask.png"});
        // Nothing reaches the folder yet; the boxes offer both.
        EXPECT_EQ(bytes(folder() + "/A.PNG"), "old");
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"A.PNG"});
        EXPECT_EQ(bytes(pending.PathOf("b.JPG")), "new B.jpg");
        EXPECT_EQ(pending.PathOf("A.PNG"), pending.PathOf("a.png"));
        EXPECT_EQ(pending.PathOf("other.png"), QString());
        const TTemplatePictures offered = ListTemplatePictures(folder(), pending.Names());
        EXPECT_EQ(offered.All, (QStringList{"B.jpg", "A.PNG", "m.mask.png"}));
        EXPECT_EQ(offered.Pictures, (QStringList{"B.jpg", "A.PNG"}));
        EXPECT_EQ(offered.Masks, QStringList{"m.mask.png"});
        // Imported again: asked about, being there already.
        boxes.shown.clear();
        boxes.answer = mrNo;
        EXPECT_TRUE(pending.Import({outside() + "/B.jpg"}, folder(), false).isEmpty());
        EXPECT_EQ(boxes.shown.size(), 1);

        // Saved under another name: that folder gets them, made when missing.
        const QString copy = dir.path() + "/Templates/Copy";
        EXPECT_TRUE(pending.SaveInto(copy).isEmpty());
        EXPECT_EQ(QDir(copy).entryList(QDir::Files), (QStringList{"a.png", "B.jpg", "m.mask.png"}));
        EXPECT_EQ(bytes(copy + "/m.mask.png"), "new m.png");
        EXPECT_TRUE(pending.IsEmpty());
        EXPECT_EQ(pending.PathOf("a.png"), QString());
        EXPECT_EQ(bytes(folder() + "/A.PNG"), "old");

        // Saved under its own name: the file of that name in any letter case
        // is replaced.
        boxes.answer = mrYes;
        pending.Import({outside() + "/a.png"}, folder(), false);
        EXPECT_TRUE(pending.SaveInto(folder()).isEmpty());
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"A.PNG"});
        EXPECT_EQ(bytes(folder() + "/A.PNG"), "new a.png");

        // A copy that fails is named and the picture keeps waiting.
        pending.Import({outside() + "/m.png"}, folder(), false);
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/Templates/Blocked/m.png"));
        const QStringList failed = pending.SaveInto(dir.path() + "/Templates/Blocked");
        ASSERT_EQ(failed.size(), 1);
        EXPECT_TRUE(failed[0].startsWith("m.png: ")) << failed[0].toStdString();
        EXPECT_EQ(pending.Names(), QStringList{"m.png"});

        // Dropped: nothing is left of them anywhere.
        pending.Import({outside() + "/B.jpg"}, folder(), false);
        pending.Clear();
        EXPECT_TRUE(pending.IsEmpty());
        EXPECT_EQ(pending.PathOf("B.jpg"), QString());
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"A.PNG"});
}

TEST_F(TemplatePictures, TheMasksBlueBecomesThePicturesAlphaStretched)
{
    TImage32 picture(4, 2);
    picture.Fill(0xFF102030u);
    // A 2 x 1 mask: the left half opaque, the right half clear; its red
    // and green play no part.
    TImage32 mask(2, 1);
    mask.SetPixel(0, 0, 0xFF00FFFFu);
    mask.SetPixel(1, 0, 0xFFFFFF00u);
    ApplyMaskToDIB(picture, mask);
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(picture.Pixel(0, y), 0xFF102030u);
        EXPECT_EQ(picture.Pixel(3, y), 0x00102030u);
    }
}

TEST(PanelPositions, UpDownsRoundAndTrackBarsKeepTheirSteps)
{
    const struct
    {
        float value;
        int position;
    } upDowns[] = {{2.6f, 26}, {94, 940}, {0.1f, 1}, {2.45f, 25}, {2.44f, 24}, {-1.5f, -15}, {-4, -40}, {0, 0}};
    for (const auto &u : upDowns)
        EXPECT_EQ(UpDownPosition(u.value), u.position) << u.value;
    // A value a track bar set (position / scale as a float) shows the same
    // position again, for every position.
    for (int position = 0; position <= 100; ++position) {
        EXPECT_EQ(TrackBarPosition(float(position) / 10, 10), position);
        EXPECT_EQ(TrackBarPosition(float(position) / 5, 5), position);
        EXPECT_EQ(TrackBarPosition(float(position) / 20, 20), position);
    }
    EXPECT_EQ(TrackBarPosition(0.75f, 10), 7);
}
