// The main menu's parts without a window: the language items with their flags
// and default mark, the class rows' names, the frames asked before the
// settings, the help file, the memory figures and the top-level items' width.
#include "mainwindow/window/MainMenuUnit.h"
#include "platform/MessageBoxUnit.h"
#include "platform/ShellUnit.h"
#include "platform/SystemInfo.h"

#include "tests/core/DataFolderFixture.h"
#include "tests/mainwindow/RecordingFrame.h"
#include "tests/mainwindow/WindowTestSupport.h"

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Supplies one flag picture, named in capitals while the stems in the tests are in small letters.
// "en" therefore finds its flag only if letter case is ignored, and "de" stands for a language
// with no flag.
class LanguageItems : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // A new QImage has undefined pixels, so it is filled before it is saved.
        QImage flag(16, 11, QImage::Format_RGB32);
        flag.fill(Qt::red);
        // QImage::save does not create folders, so the folder has to exist first.
        QDir().mkpath(dir.filePath("language"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its flag.
        ASSERT_TRUE(flag.save(dir.filePath("language/EN.png")));
    }
    // Entries are expected in the order of these calls, and the position becomes the Tag: the
    // first item added gets 0, the second 1.
    static TSetItem *add(TClassesList<TSetItem> &list, const QString &name, const QString &stem)
    {
        TSetItem *item = list.AddNew();
        item->DisplayName = name;
        item->Stem = stem;
        return item;
    }
    QString folder() const { return dir.filePath("language") + "/"; }
};

} // namespace

TEST_F(LanguageItems, EachLanguageInOrderWithItsFlagWhateverItsLetterCase)
{
    TClassesList<TSetItem> list;
    add(list, "English", "en");
    add(list, "Deutsch", "de");
    // A file "X.LNG" lists with no stem: it has no flag and is never current.
    add(list, "", "");
    // The current language is given as "DE" against the stem "de", so the match for Current has to
    // ignore case as well.
    const QList<TLanguageMenuEntry> entries = LanguageMenuEntries(list, folder(), "DE");
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].Caption, "English");
    EXPECT_EQ(entries[0].Tag, 0);
    // The path carries the file's name as it is on disk, EN.png, and not one put together from the
    // stem "en".
    EXPECT_EQ(entries[0].FlagFile, dir.filePath("language/EN.png"));
    EXPECT_FALSE(entries[0].Current);
    EXPECT_EQ(entries[1].Tag, 1);
    EXPECT_TRUE(entries[1].FlagFile.isEmpty());
    EXPECT_TRUE(entries[1].Current);
    EXPECT_TRUE(entries[2].FlagFile.isEmpty());
    EXPECT_FALSE(entries[2].Current);
    EXPECT_FALSE(LanguageMenuEntries(list, folder(), "")[2].Current) << "no language loaded";
}

TEST_F(LanguageItems, RebuildingReplacesTheItemsAfterTheSeparatorAndMarksTheCurrentOne)
{
    // The caption and the separator are the fixed head of the menu. A rebuild must leave these two
    // actions in place and replace what follows them.
    QMenu menu;
    menu.addAction("&Перевод интерфейса");
    menu.addSeparator();
    TClassesList<TSetItem> list;
    add(list, "English", "en");
    add(list, "Deutsch", "de");
    QList<QAction *> clicked;
    const auto click = [&](QAction *item) { clicked.append(item); };
    // The second round shows that a rebuild replaces: 2 fixed actions and 2 languages make 4 both
    // times, where appending would give 6.
    for (int round = 0; round < 2; ++round) {
        RebuildLanguageItems(&menu, LanguageMenuEntries(list, folder(), "en"), click);
        const QList<QAction *> items = menu.actions();
        ASSERT_EQ(items.size(), 4) << "round " << round;
        EXPECT_EQ(items[2]->text(), "English");
        EXPECT_FALSE(items[2]->icon().isNull());
        EXPECT_EQ(items[3]->text(), "Deutsch");
        EXPECT_TRUE(items[3]->icon().isNull());
        EXPECT_EQ(menu.defaultAction(), items[2]);
        EXPECT_TRUE(items[2]->font().bold());
        EXPECT_FALSE(items[3]->font().bold());
    }
    // The actions are fetched from the menu again, since a rebuild replaces the earlier ones.
    // After two rebuilds one trigger must still reach the callback once.
    menu.actions()[3]->trigger();
    ASSERT_EQ(clicked.size(), 1);
    // The action's data holds the entry's Tag, which leads the callback back to the list: 1 is
    // Deutsch.
    EXPECT_EQ(clicked[0]->data().toInt(), 1);

    // Moving the mark must also take the bold font off the item that had it, not just set it on
    // the new one.
    MarkDefaultItem(&menu, menu.actions()[3]);
    EXPECT_EQ(menu.defaultAction(), menu.actions()[3]);
    EXPECT_FALSE(menu.actions()[2]->font().bold());
    EXPECT_TRUE(menu.actions()[3]->font().bold());

    // Without a current language no item is the default.
    RebuildLanguageItems(&menu, LanguageMenuEntries(list, folder(), "ru"), click);
    EXPECT_EQ(menu.defaultAction(), nullptr);
    // With no languages, just the caption and the separator are left.
    RebuildLanguageItems(&menu, {}, click);
    EXPECT_EQ(menu.actions().size(), 2);
}

TEST(ClassRows, EachRowIsNamedByItsGroup)
{
    // kind, built with "Всё", entry of the text table.
    const struct
    {
        // The flag matters for kind 0, which gives entry 0 without it and 14 with it; kind 2 gives
        // 2 although the flag is set. Kinds outside the known range, here 5 and -1, give -1 for no
        // text.
        int kind;
        bool all;
        int entry;
    } rows[] = {{0, false, 0}, {0, true, 14}, {1, false, 1}, {2, true, 2}, {3, false, 3}, {4, false, 4},
                {5, false, -1}, {-1, false, -1}};
    for (const auto &row : rows)
        EXPECT_EQ(ClassRowTextEntry(row.kind, row.all), row.entry) << row.kind << " " << row.all;
    // Ties the bare numbers above to the text table, so that a text inserted in the middle of the
    // table is noticed here.
    EXPECT_EQ(MainTextMessages.value(14), "Всё");
    EXPECT_EQ(MainTextMessages.value(4), "Другое");
}

TEST(SettingsFrames, TheFirstFrameThatRefusesEndsTheQuestions)
{
    // Without a list there is nobody to refuse, so the answer is yes.
    EXPECT_TRUE(FramesSaveOrRevert(nullptr));
    TClassesList<TPluginFrame> frames;
    auto *first = new TRecordingFrame("One");
    auto *second = new TRecordingFrame("Two");
    auto *third = new TRecordingFrame("Three");
    frames.Add(first);
    frames.Add(second);
    frames.Add(third);
    // In this first pass all three frames agree, and each log gets one entry.
    EXPECT_TRUE(FramesSaveOrRevert(&frames));
    EXPECT_EQ(third->log, QStringList{"SaveOrRevert"});
    second->maySaveOrRevert = false;
    // The second pass stops at the second frame. The first two logs grow to 2 entries, while the
    // third stays at the 1 from the pass before.
    EXPECT_FALSE(FramesSaveOrRevert(&frames));
    EXPECT_EQ(first->log.size(), 2);
    EXPECT_EQ(second->log.size(), 2);
    EXPECT_EQ(third->log.size(), 1) << "asked after a refusal";
}

TEST_F(LanguageItems, HelpIsHandedToTheDesktopOrSaidMissing)
{
    // Lives through all three blocks, so its count runs on: 1 after the missing file, still 1
    // after the successful opening, 2 after the failed one. The link recorders are new in each
    // block.
    ScopedMessageBoxRecorder boxes;
    {
        ScopedOpenUrlRecorder links;
        EXPECT_FALSE(OpenHelpFile(nullptr));
        EXPECT_TRUE(links.opened.isEmpty());
        ASSERT_EQ(boxes.shown.size(), 1);
        // With no file found there is no real name to show, so the message gives the expected name
        // in the program folder.
        EXPECT_EQ(boxes.shown[0].text, "Не найден файл справки:\n" + ProgramFolder + "Help 2.3.chm");
        EXPECT_EQ(boxes.shown[0].caption, "Внимание");
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    }
    // Written in another letter case than the expected name. The file must still be found, and the
    // path handed on must be the one on disk.
    writeFile("help 2.3.CHM", "ITSF");
    const QString path = dir.filePath("help 2.3.CHM");
    {
        ScopedOpenUrlRecorder links;
        EXPECT_TRUE(OpenHelpFile(nullptr));
        EXPECT_EQ(links.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        EXPECT_EQ(boxes.shown.size(), 1);
    }
    {
        // No program opens it.
        ScopedOpenUrlRecorder links(false);
        // The file is there but the recorder reports failure, so the second box has a different
        // text and names the path that was found.
        EXPECT_FALSE(OpenHelpFile(nullptr));
        ASSERT_EQ(boxes.shown.size(), 2);
        EXPECT_EQ(boxes.shown[1].text, "Не удалось открыть файл справки:\n" + path);
    }
}

TEST(MemoryFigures, KilobytesAndUnknownFigures)
{
    SystemInfo::ProcessMemory memory;
    // 11240 bytes are 10.98 KB and must show as 10, so the figure is cut and not rounded. The peak
    // figure is left unset and must show as a question mark, not as zero.
    memory.residentBytes = 10 * 1024 + 1000;
    memory.virtualBytes = 1024 * 1024;
    EXPECT_EQ(MemoryFiguresText(memory, MainTextMessages.value(tmMemoryFigures)),
              "Занято памяти: 10 КБ\nНаибольший объём: ? КБ\nВиртуальная память: 1024 КБ");
    // The entry after the last named one must be the end mark. A text added at the end of either
    // table needs its enumerator too, and these two lines then have to move on to it.
    EXPECT_EQ(MainTextMessages.value(tmPlanFileExists + 1), EndOfMessages);
    EXPECT_EQ(MainErrorMessages.value(emChosenModuleMissing + 1), EndOfMessages);
}

TEST(MenuBarItems, ATopLevelItemIsItsCaptionsTextWidthAndSixteen)
{
    QMenuBar bar;
    TMenuBarStyle style(MenuItemWidth);
    bar.setStyle(&style);
    QAction *file = bar.addMenu("&Файл")->menuAction();
    QAction *help = bar.addMenu("&Справка")->menuAction();
    bar.resize(600, 30);
    // Measured in the bar's own font, so the expected widths hold whatever font the machine has.
    const QFontMetrics canvas(bar.font());
    // The caption is measured with its ampersand, although that is not drawn as a letter. If
    // "&Файл" measures 40 pixels, the item is 56 wide.
    EXPECT_EQ(bar.actionGeometry(file).width(), canvas.horizontalAdvance("&Файл") + 16);
    EXPECT_EQ(bar.actionGeometry(help).width(), canvas.horizontalAdvance("&Справка") + 16);
    // A width alone could come from an item that was never properly laid out, so the height is
    // checked as well.
    EXPECT_GT(bar.actionGeometry(file).height(), 0);
}

TEST(MenuPictures, TheCommandsHavePicturesTheRestNone)
{
    for (const char *name : {"N2", "N24", "N25", "N35", "N34", "N30", "N19", "N20", "N29", "N28", "NSettings",
                             "NSlideConstr", "NTranslate", "N6", "N5"}) {
        // Pictures are looked up by the command's name as a string, so renaming a command means
        // changing its name in the lookup too.
        const QIcon picture = MainMenuPicture(name);
        ASSERT_FALSE(picture.isNull()) << name;
        const QImage image = picture.pixmap(16, 16).toImage();
        // An icon can be non-null and still draw nothing, so the pixels that are not fully
        // transparent are counted. More than 20 must be found in a picture asked for at 16 by 16.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(inked, 20) << name;
    }
    EXPECT_TRUE(MainMenuPicture("N17").isNull());
    EXPECT_TRUE(MainMenuPicture("").isNull());
}

// What a slide on the live window is laid out with of the settings: the
// same settings compare equal, and each one the dialog can change makes them
// differ; the settings that leave the picture alone are not part of it.
TEST(LiveSlideSettings, EachSettingTheSlideUsesCounts)
{
    QTemporaryDir dir;
    TParams params(dir.filePath(QStringLiteral("Lumiscript.ini")), QSize(1920, 1080));
    TPluginParams style;
    // The font and the interval are set to known values, so that the changes to "Liberation Serif"
    // and 0.9 below really differ from them.
    style.SlideParams.FontParam.QuoteFontName = QStringLiteral("Arial");
    style.SlideParams.FontParam.QuoteLineInterval = 1.0f;
    const QRect place(0, 0, 640, 360);
    // The baseline that the later comparisons are made against.
    const TLiveSettings before = LiveSettingsOf(&params, &style, place);
    EXPECT_EQ(LiveSettingsOf(&params, &style, place), before);
    // Neither the fade times nor the animation rate.
    params.HideSlideTime = 7;
    params.AnimTimerFreq = 60;
    EXPECT_EQ(LiveSettingsOf(&params, &style, place), before);

    // Each entry names one setting and changes just that one, with the name printed on failure. A
    // new entry must pick a value that differs from the baseline; switches are flipped for that
    // reason, so their default does not matter.
    const std::pair<const char *, std::function<void(TParams &, TPluginParams &, QRect &)>> changes[] = {
        {"the live window's rectangle", [](TParams &, TPluginParams &, QRect &r) { r.setWidth(800); }},
        {"its place alone", [](TParams &, TPluginParams &, QRect &r) { r.moveLeft(1920); }},
        {"the page filling", [](TParams &p, TPluginParams &, QRect &) { p.percentfillingpage = 50; }},
        {"the verse numbers", [](TParams &p, TPluginParams &, QRect &) { p.ShowVersNum = !p.ShowVersNum; }},
        {"the second's verse numbers",
         [](TParams &p, TPluginParams &, QRect &) { p.ShowExtraQuoteVersNum = !p.ShowExtraQuoteVersNum; }},
        {"the quotation's font",
         [](TParams &, TPluginParams &s, QRect &) { s.SlideParams.FontParam.QuoteFontName = "Liberation Serif"; }},
        {"the reference's font",
         [](TParams &, TPluginParams &s, QRect &) { s.SlideParams.FontParam.ReferFontName = "Liberation Serif"; }},
        {"the line interval", [](TParams &, TPluginParams &s, QRect &) { s.SlideParams.FontParam.QuoteLineInterval = 0.9f; }},
        {"a switch", [](TParams &, TPluginParams &s, QRect &) { s.SlideParams.FontParam.ReferItalic = true; }},
    };
    for (const auto &[what, change] : changes) {
        // Settings, style and rectangle are made anew for each entry, so one change cannot carry
        // over into the next and hide a setting that is not compared.
        TParams changedParams(dir.filePath(QStringLiteral("Changed.ini")), QSize(1920, 1080));
        TPluginParams changedStyle;
        changedStyle.SlideParams = style.SlideParams;
        QRect changedPlace = place;
        change(changedParams, changedStyle, changedPlace);
        EXPECT_NE(LiveSettingsOf(&changedParams, &changedStyle, changedPlace), before) << what;
    }
}

// The style a slide is restyled in: its own as shown (colours, outline,
// shadow, sizes), with the fonts page's part of its style now.
TEST(LiveSlideSettings, TheShownStyleTakesTheFontsPageOnly)
{
    TSlideParams shown;
    shown.outlineenable = true;
    shown.textcolor = 0x00FFFFFF;
    // The outline width sits in FontParam beside the font names but does not belong to the fonts
    // page. It must stay 2, so FontParam cannot simply be copied whole.
    shown.FontParam.QuoteOutLineWidth = 2;
    shown.FontParam.QuoteBold = true;
    TSlideParams now;
    now.outlineenable = false;
    now.textcolor = 0x00000000;
    now.FontParam.QuoteFontName = QStringLiteral("Liberation Serif");
    now.FontParam.ReferFontName = QStringLiteral("Liberation Sans");
    now.FontParam.QuoteLineInterval = 0.8f;
    // Bold goes from on to off here and underline from off to on, so a switch has to be taken over
    // in both directions.
    now.FontParam.QuoteBold = false;
    now.FontParam.ReferUnderline = true;
    // The order of the arguments matters: the first gives the base that is kept, the second only
    // the fonts page's part.
    const TSlideParams restyled = WithFontsPageOf(shown, now);
    EXPECT_TRUE(restyled.outlineenable);
    EXPECT_EQ(restyled.textcolor, 0x00FFFFFFu);
    EXPECT_EQ(restyled.FontParam.QuoteOutLineWidth, 2.0f);
    EXPECT_EQ(restyled.FontParam.QuoteFontName, "Liberation Serif");
    EXPECT_EQ(restyled.FontParam.ReferFontName, "Liberation Sans");
    EXPECT_EQ(restyled.FontParam.QuoteLineInterval, 0.8f);
    EXPECT_FALSE(restyled.FontParam.QuoteBold);
    EXPECT_TRUE(restyled.FontParam.ReferUnderline);
}
