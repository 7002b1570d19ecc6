// The slide template of a mode in the started main window: switching to
// another template, saving the active one with the current style under a
// new name (its pictures with it), the names and answers that change
// nothing, a failed save, and a start with no template at all.
#include "core/ParamsUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/ColorDialogUnit.h"
#include "platform/SystemErrorUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/output/TestFonts.h"

#include <QComboBox>
#include <QDirIterator>
#include <QImage>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <memory>

namespace {

// Drives the template list and the save button of a started main window and checks what comes out
// in the mode's parameters, in the preview and in the files below the data folder. The first
// fixture writes a module and two templates before the window starts; the second removes
// Default.sch, so that the start meets an empty folder. The panel is reached through its probe,
// where the name dialog is replaced by a function. Message boxes collect in unexpectedBoxes, and
// its answer has to be set before the click that raises the question.
const QString Evening = QStringLiteral("Вечер");

// The sample template with a picture object, and its picture folder.
QByteArray templateWithPicture()
{
    QFile file(QStringLiteral(LUMI_SOURCE_DIR "/sample/Templates/Default.sch"));
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return the bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    // The object goes in just before the closing tag. It lies near the top left corner, where the
    // saving test samples the frame at a tenth of its width and height.
    xml.replace("</Scheme>", "<Object Name=\"pic\" Width=\"20\" Height=\"20\" IndentionX=\"5\" IndentionY=\"5\" "
                             "Align=\"0\" Opacity=\"255\" FromOpacity=\"255\" FromScale=\"100\" Type=\"5\" "
                             "Enabled=\"true\" Image=\"pic.png\" ImageMask=\"\"/></Scheme>");
    return xml;
}

class TemplateWindow : public StartedWindow
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadTestFonts());
        // The base part runs first, since everything below is written into DataFolder. The window
        // is not started here: each test does that itself and can still change the files before.
        StartedWindow::SetUp();
        writeModule("Alpha", "Альфа", "АЛ", {{"Бытие", "Быт"}});
        const QString templates = DataFolder + "Templates/";
        ASSERT_TRUE(BibleQtSamples::writeBytes(templates + "Default.sch", templateWithPicture()));
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        // QImage::save creates no folders, so the folder is made first. It bears the template's
        // name, and Image="pic.png" is found in it.
        ASSERT_TRUE(QDir().mkpath(templates + "Default") && red.save(templates + "Default/pic.png"));
        // Not a picture and named by no object, so its presence in a copy shows that the folder is
        // taken over with all its files, not just the images in use.
        ASSERT_TRUE(BibleQtSamples::writeBytes(templates + "Default/notes.txt", "kept with the pictures"));
        // An evening template: another outline and a narrower quotation.
        QByteArray evening = templateWithPicture();
        // QByteArray::replace leaves the text alone when nothing matches, so these three depend on
        // the exact values in the sample. The switching test reads back 255, 3 and 60 and so
        // notices if they no longer apply.
        evening.replace("QuoteOutLineColor=\"4194304\"", "QuoteOutLineColor=\"255\"");
        evening.replace("QuoteOutLineWidth=\"2\"", "QuoteOutLineWidth=\"3\"");
        evening.replace("Width=\"94\"", "Width=\"60\"");
        ASSERT_TRUE(BibleQtSamples::writeBytes(templates + Evening + ".sch", evening));
    }

    void startAndShowAVerse()
    {
        // Clicks from the class down to the verse, because each list is filled from the choice
        // before it. An assertion that fails in this helper ends the helper, not the calling test.
        startWindow();
        clickRow(Inside(form).LBClass, Inside(form).LBClass->count() - 1);
        clickRow(Inside(form).LBBook, 0);
        clickRow(Inside(form).LBChapter, 0);
        clickRow(Inside(form).LBVerse, 0);
        ASSERT_FALSE(Inside(form).PreviewForm->FQuote.isEmpty());
        // The index builder writes the module's word index into the data
        // folder whenever it gets to it, which under load may be in the middle
        // of a test that compares the folder's files around a save: it has
        // written the index and ended before the test goes on.
        ASSERT_TRUE(waitUntil([this] { return AllModulesSearchable(*form); }));
        // Called only after the wait, so the thread ends with its work done and writes nothing
        // between two snapshots of the folder.
        form->StopIndexThread();
        // Boxes shown during the start are dropped, so that a test counts only those it causes
        // itself.
        unexpectedBoxes.shown.clear();
    }

    void chooseTemplate(const QString &name)
    {
        // findText matches the whole name and its case by default, and gives -1 for a name not in
        // the list. The helper then stops before it changes the selection.
        const int index = StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->setCurrentIndex(index);
        // The handler is called directly, so the switch does not depend on which signals the combo
        // box sends for an index set from code.
        form->CBAnimSchemeChange();
    }

    // Every file below the data folder with its bytes.
    static std::map<QString, QByteArray> files()
    {
        // Keyed by path, so comparing two of these maps finds an added, a removed and a changed
        // file alike, whatever order the folder is walked in.
        std::map<QString, QByteArray> all;
        QDirIterator it(DataFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // A file that cannot be opened gets a marker instead of empty bytes, so that it
            // differs from a file that is really empty.
            all[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        }
        return all;
    }

    static QByteArray read(const QString &name)
    {
        // The name is relative to the data folder. A file that cannot be opened gives empty bytes,
        // the same as an empty file.
        QFile file(DataFolder + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The save button, the name answered as given.
    void saveAs(const QString &name)
    {
        // Stands in for the name dialog and stays installed after this helper returns, which is
        // why the name is captured by value. Returning true means the dialog was accepted.
        StylePanelProbe(Inside(form).StylePanel).AskTemplateName() = [this, name](const QString &caption, const QString &prompt,
                                                         QString &answer, const QStringList &names) {
            // Recorded before answer is overwritten, since on entry it still holds the name the
            // panel proposes.
            asked = {caption, prompt, answer};
            offered = names;
            answer = name;
            return true;
        };
        StylePanelProbe(Inside(form).StylePanel).PngSBOpenFontSettSaveAs()->click();
    }

    TOutScrObjCoord *quoteObject() const
    {
        // Takes the first object whose active parameters are of the quotation type, or null if
        // there is none. The preview keeps ownership, and the tests look the object up again after
        // each switch instead of holding the pointer.
        for (const auto &obj : Inside(form).PreviewForm->Objects())
            if (obj->Active().Type == sotQuote1)
                return obj.get();
        return nullptr;
    }

    // Caption, prompt and proposed name of the last dialog, in that order.
    QStringList asked;
    // The existing template names handed to the last dialog.
    QStringList offered;
};

} // namespace

TEST_F(TemplateWindow, SwitchingTakesTheTemplatesObjectsOutlineAndShadow)
{
    startAndShowAVerse();
    TPluginParams *bible = CurrentPluginParams;
    // The starting point has to be Default with a width of 94, or the changes below would prove
    // nothing.
    ASSERT_EQ(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->currentText(), "Default");
    ASSERT_FLOAT_EQ(quoteObject()->Params1().Width, 94);

    chooseTemplate(Evening);
    EXPECT_EQ(bible->DefaultScheme, Evening);
    // The same colour is checked in the mode's parameters, in the preview's style and, as decimal
    // text, in the settings, so a switch that reaches only one of them fails.
    EXPECT_EQ(bible->SlideParams.outlinecolor, 255u);
    EXPECT_FLOAT_EQ(bible->SlideParams.FontParam.QuoteOutLineWidth, 3);
    EXPECT_EQ(Inside(form).PreviewForm->Style.outlinecolor, 255u);
    EXPECT_FLOAT_EQ(quoteObject()->Params1().Width, 60);
    EXPECT_FALSE(Inside(form).PreviewForm->DIBImageSnapShot().Visible());
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).LastTemplateIndex(), StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->findText(Evening));
    // The name is stored twice, once for the output screen and once in the mode's own section.
    EXPECT_EQ(params->Ini->ReadString("OutScreen", "DefaultScheme", ""), Evening);
    EXPECT_EQ(params->Ini->ReadString("Bible", "DefaultScheme", ""), Evening);
    EXPECT_EQ(params->Ini->ReadString("Bible", "outlinecolor", ""), "255");
    EXPECT_TRUE(QFile(DataFolder + "Lumiscript.ini").exists()) << "the settings file was written";
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());

    // Back again.
    chooseTemplate("Default");
    // The old colour and width return, so nothing of the evening template may linger once Default
    // is chosen again.
    EXPECT_EQ(bible->SlideParams.outlinecolor, 4194304u);
    EXPECT_FLOAT_EQ(quoteObject()->Params1().Width, 94);
}

TEST_F(TemplateWindow, SavingUnderAnExistingNameAnsweredNoLeavesEveryFile)
{
    startAndShowAVerse();
    // The settings are written out before the snapshot, so that values still waiting to be saved
    // do not show up later as a changed file.
    params->UpdateIniFile();
    const auto before = files();
    // Set before saveAs, because the overwrite question is raised and answered within the click.
    unexpectedBoxes.answer = mrNo;
    saveAs(Evening);
    // The dialog proposes the name of the active template, here Default.
    EXPECT_EQ(asked, (QStringList{"Сохранение шаблона слайда", "Введите название шаблона слайда", "Default"}));
    EXPECT_EQ(offered, (QStringList{"Default", Evening}));
    ASSERT_EQ(unexpectedBoxes.shown.size(), 1);
    EXPECT_EQ(unexpectedBoxes.shown[0].text, "Шаблон существует. Перезаписать?");
    EXPECT_EQ(unexpectedBoxes.shown[0].caption, "Сохранение шаблона слайда");
    EXPECT_EQ(unexpectedBoxes.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(CurrentPluginParams->DefaultScheme, "Default");
}

TEST_F(TemplateWindow, ANewNameTakesThePicturesTheStyleAndTheLook)
{
    startAndShowAVerse();
    // An outline colour changed just before saving.
    {
        // The prepared answer holds only inside this block, so the colour button has to be clicked
        // before it ends.
        const ScopedColorDialogAnswer green(QColor(0, 255, 0));
        StylePanelProbe(Inside(form).StylePanel).SBOutLineColor()->click();
    }
    // Taken after the colour change and before the save, so it shows the style that the copy has
    // to reproduce.
    const QImage look = Inside(form).PreviewForm->ComposeFrame();
    // Makes sure the picture is really drawn. Otherwise the frames compared at the end could be
    // equal with the picture missing from both.
    ASSERT_EQ(QColor(look.pixel(look.width() / 10, look.height() / 10)), QColor(255, 0, 0)) << "the template's picture";

    saveAs("Копия");
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
    const QByteArray saved = read("Templates/Копия.sch");
    // Green is 0x00FF00, which is 65280 in decimal. The file therefore holds the colour just
    // picked, not the 4194304 of the template it was saved from.
    EXPECT_TRUE(saved.contains("QuoteOutLineColor=\"65280\"")) << saved.left(400).toStdString();
    EXPECT_EQ(read("Templates/Копия/pic.png"), read("Templates/Default/pic.png"));
    EXPECT_EQ(read("Templates/Копия/notes.txt"), "kept with the pictures");
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->currentText(), "Копия");
    EXPECT_EQ(CurrentPluginParams->DefaultScheme, "Копия");
    EXPECT_EQ(CurrentPluginParams->SlideParams.outlinecolor, 0x00FF00u);
    // Compares the pixels after the switch to the copy, so the copy must find its picture in its
    // own folder.
    EXPECT_TRUE(Inside(form).PreviewForm->ComposeFrame() == look) << "the preview looks the same on the copy";
}

TEST_F(TemplateWindow, NamesThatCannotBeFileNamesAreRefused)
{
    startAndShowAVerse();
    params->UpdateIniFile();
    const auto before = files();
    for (const QString &name : {QString(), QStringLiteral(".."), QStringLiteral("a/b")}) {
        SCOPED_TRACE(name.toStdString());
        // The list of boxes keeps growing, so it is emptied each round for the count of one to
        // hold.
        unexpectedBoxes.shown.clear();
        saveAs(name);
        ASSERT_EQ(unexpectedBoxes.shown.size(), 1);
        // The refused name ends the message; for the empty name the text stops after the colon and
        // blank.
        EXPECT_EQ(unexpectedBoxes.shown[0].text, "Недопустимое имя шаблона: " + name);
        EXPECT_EQ(unexpectedBoxes.shown[0].icon, MsgIcon::Warning);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(CurrentPluginParams->DefaultScheme, "Default");
    }
    // Cancelled: not even asked.
    unexpectedBoxes.shown.clear();
    // Returning false means the dialog was cancelled. The click must then end with no box and no
    // file changed.
    StylePanelProbe(Inside(form).StylePanel).AskTemplateName() = [](const QString &, const QString &, QString &, const QStringList &) {
        return false;
    };
    StylePanelProbe(Inside(form).StylePanel).PngSBOpenFontSettSaveAs()->click();
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
    EXPECT_EQ(files(), before);
}

TEST_F(TemplateWindow, SavingUnderItsOwnNameKeepsItsPictures)
{
    startAndShowAVerse();
    const QByteArray picture = read("Templates/Default/pic.png");
    // The name counts as taken although its case differs, so the overwrite question comes and is
    // answered with yes.
    unexpectedBoxes.answer = mrYes;
    // Spelled in other letters, the name is the same file.
    saveAs("default");
    ASSERT_EQ(unexpectedBoxes.shown.size(), 1);
    // The pictures' source and target are the same folder here; a copy that emptied its target
    // first would lose them.
    EXPECT_EQ(read("Templates/Default/pic.png"), picture);
    EXPECT_EQ(read("Templates/Default/notes.txt"), "kept with the pictures");
    // The existing spelling wins: no second file appears, and the list keeps its two rows, Default
    // and the evening template.
    EXPECT_FALSE(QFileInfo::exists(DataFolder + "Templates/default.sch"));
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->currentText(), "Default");
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->count(), 2);
}

// Every mode starts on the same template: one that does not read is told
// once, with its file and the reason, not once per mode; choosing it again
// tells it again.
TEST_F(TemplateWindow, ATemplateThatDoesNotReadIsToldOncePerLoadNotOncePerMode)
{
    const QString file = DataFolder + "Templates/Default.sch";
    // The text breaks off inside a tag, so it cannot be parsed. It is written before the start
    // because that is when the modes load their template.
    ASSERT_TRUE(BibleQtSamples::writeBytes(file, "<LumiscriptScheme><Scheme Name=\"Default\"><Object"));
    startWindow();
    // The Bible and the Text page at least.
    ASSERT_GE(Params->PluginParamsList.Count(), 2);
    QStringList told;
    // The start may show other boxes as well, so only those about reading a template are counted.
    for (const MessageBoxRequest &box : std::as_const(unexpectedBoxes.shown))
        if (box.text.startsWith("Не удалось прочитать шаблон слайда:"))
            told.append(box.text);
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    EXPECT_TRUE(told[0].startsWith("Не удалось прочитать шаблон слайда:\n" + file + "\n")) << told[0].toStdString();
    // Something has to follow the file name, namely the reason; its wording is left open.
    EXPECT_GT(told[0].size(), ("Не удалось прочитать шаблон слайда:\n" + file + "\n").size());
    unexpectedBoxes.shown.clear();

    // A template that reads is chosen in between and stays silent, so the box that follows comes
    // from loading Default again.
    chooseTemplate(Evening);
    EXPECT_TRUE(unexpectedBoxes.shown.isEmpty());
    chooseTemplate("Default");
    ASSERT_EQ(unexpectedBoxes.shown.size(), 1);
    EXPECT_EQ(unexpectedBoxes.shown[0].text, told[0]);
}

TEST_F(TemplateWindow, AFailedSaveKeepsTheOldTemplateAndSaysSo)
{
    startAndShowAVerse();
    const QByteArray old = read("Templates/" + Evening + ".sch");
    unexpectedBoxes.answer = mrYes;
    {
        // With 64 bytes allowed per file the template cannot be written whole. The limit ends with
        // the block, before the results are read.
        ScopedFileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        saveAs(Evening);
    }
    // The first box is the overwrite question, the second the report of the failure.
    ASSERT_EQ(unexpectedBoxes.shown.size(), 2);
    EXPECT_TRUE(unexpectedBoxes.shown[1].text.startsWith("Не удалось сохранить шаблон слайда:"))
        << unexpectedBoxes.shown[1].text.toStdString();
    // The old bytes survive, so a save must not cut or replace the existing file before the new
    // one is completely written.
    EXPECT_EQ(read("Templates/" + Evening + ".sch"), old);
    EXPECT_EQ(CurrentPluginParams->DefaultScheme, "Default");
}

namespace {

class EmptyTemplatesWindow : public StartedWindow
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loadTestFonts());
        StartedWindow::SetUp();
        // The base fixture has already put this file there, so it can only be removed after its
        // SetUp. The assertion also proves that the start will find no template.
        ASSERT_TRUE(QFile::remove(DataFolder + "Templates/Default.sch"));
        writeModule("Alpha", "Альфа", "АЛ", {{"Бытие", "Быт"}});
    }
};

} // namespace

TEST_F(EmptyTemplatesWindow, ThePreviewShowsTheVerseInTheProgramsOwnTemplate)
{
    ASSERT_TRUE(QDir(DataFolder + "Templates").isEmpty());
    startWindow();
    // The start itself wrote the file, since the folder was empty a moment ago.
    EXPECT_TRUE(QFileInfo::exists(DataFolder + "Templates/Default.sch"));
    EXPECT_EQ(StylePanelProbe(Inside(form).StylePanel).CBAnimScheme()->currentText(), "Default");
    EXPECT_GT(Inside(form).PreviewForm->Objects().Count(), 0);
    EXPECT_FALSE(Inside(form).PreviewForm->FQuote.isEmpty());
    // Bright text on the black slide.
    const QImage frame = Inside(form).PreviewForm->ComposeFrame().convertToFormat(QImage::Format_RGB32);
    // Counts pixels with a grey value above 200 of 255; each comparison adds 0 or 1. More than 50
    // of them means that text was really drawn.
    int ink = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            ink += qGray(frame.pixel(x, y)) > 200;
    EXPECT_GT(ink, 50);

    // A folder that holds a template is left as it is.
    EXPECT_FALSE(TOutScreenSurface::InstallDefaultScheme());
}

// A first start on a disk with no room for the program's own template: it is
// said once, with the file and the reason, and the verse still shows in the
// program's own template, held in memory.
TEST_F(EmptyTemplatesWindow, ATemplateTheDiskHasNoRoomForIsSaidOnceAndTheVerseShows)
{
    {
        // Default.sch is some 6 KB: no write of more than 2 KB goes through.
        const ScopedFileSizeLimit full(2048);
        // Without a working limit the start would simply write the file, and the checks below
        // would test something else.
        ASSERT_TRUE(full.active());
        startWindow();
    }
    const QString file = DataFolder + "Templates/Default.sch";
    QStringList told;
    // Other files may hit the limit during the start too, so only boxes naming this file count.
    for (const MessageBoxRequest &box : std::as_const(unexpectedBoxes.shown))
        if (box.text.contains(file))
            told.append(box.text);
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    EXPECT_TRUE(told[0].startsWith("Не удалось сохранить шаблон слайда:\n" + file + "\n")) << told[0].toStdString();
    // EFBIG is the system's error for a write beyond the file size limit, so the box must give the
    // real cause and not a general text.
    EXPECT_TRUE(told[0].contains(SystemErrorText(EFBIG))) << told[0].toStdString();
    // No partly written file may stay behind, or the next start would find a broken template.
    EXPECT_FALSE(QFileInfo::exists(file));

    EXPECT_GT(Inside(form).PreviewForm->Objects().Count(), 0);
    EXPECT_FALSE(Inside(form).PreviewForm->FQuote.isEmpty());
    const QImage frame = Inside(form).PreviewForm->ComposeFrame().convertToFormat(QImage::Format_RGB32);
    int ink = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            ink += qGray(frame.pixel(x, y)) > 200;
    EXPECT_GT(ink, 50);
}
