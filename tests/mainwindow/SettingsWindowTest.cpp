// The settings dialog as the operator meets it: its pages and controls, the
// defaults of a fresh settings file, its texts in the loaded language, the
// number fields as typed and what OK stores for them, Cancel storing nothing,
// OK writing the file that the next start reads, the colour chooser, and the
// main window's module catalogue rebuilt by OK with the loading shown in the
// bottom panel.
#include "core/ControlClassesUnit.h"
#include "core/LocalizeUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/settings/SettingsBasicUnit.h"
#include "mainwindow/settings/SettingsMonitorsUnit.h"
#include "mainwindow/settings/SettingsPathsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "output/SlideFormUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/CodePage.h"
#include "platform/ColorDialogUnit.h"
#include "platform/MessageBoxUnit.h"
#include "platform/MonitorsUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/modules/BibleQtSamples.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;
using BibleQtSamples::writeWholeBible;

// Every field of the first two pages away from its default, the colour
// chosen in the chooser.
void changeEveryField(TSettingsBasic &basic, const QColor &color)
{
    // The radio indexes and the clicks lead away from the defaults only when the dialog starts
    // from a fresh store: click() toggles, so a check box that starts checked ends unchecked.
    basic.RGButAction->SetItemIndex(0);
    basic.RGForeground->SetItemIndex(1);
    retype(basic.EPercFill, "55");
    retype(basic.EAnimFreq, "60");
    retype(basic.ECrossfadeTime, "300");
    retype(basic.EHideSlideTime, "400");
    basic.CBShowVersNum->click();
    basic.CBShowExtQuoteVersNum->click();
    basic.CBSeparatorTenVerses->click();
    basic.RGThumbsMode->SetItemIndex(1);
    retype(basic.ESongsEndChunkPostText, "end");
    // The answer has to be in place before the click, because the click opens the chooser and
    // takes the colour from it. It lasts to the end of this function.
    ScopedColorDialogAnswer chooser(color);
    basic.SBActiveFieldColor->click();
}

// Returns the caption of the chosen button, not its index, so a check against it also covers the
// order and the wording of the items.
QString checkedItem(const TRadioGroup *group)
{
    return group->ItemText(group->ItemIndex());
}

// The colour of the swatch's flat middle band.
QColor swatchColor(const QToolButton *button)
{
    // The pixel is taken at half the width and height of the rendered image, so it stays in the
    // middle whatever size the icon is drawn at.
    const QImage glyph = button->icon().pixmap(button->iconSize()).toImage();
    return glyph.pixelColor(glyph.width() / 2, glyph.height() / 2);
}

// Every section of the settings in memory that has lines, with them.
QStringList iniText(const TMemIniFile &ini)
{
    // A section without lines is left out, so a section that a write created and DeleteKey emptied
    // again compares equal to one that was not there.
    QStringList text;
    for (const QString &section : ini.ReadSections())
        if (!ini.ReadSectionValues(section).isEmpty())
            text << "[" + section + "]" << ini.ReadSectionValues(section);
    return text;
}

// The settings the dialog's first two pages show, as the store holds them.
struct BasicSettings
{
    // The order of the fields matters: Of() and the expected value in the OK test fill the struct
    // by position, and neighbouring fields of one type could be swapped without a compile error.
    bool showversbypressdown, SetMainformForeground, ShowVersNum, ShowExtraQuoteVersNum, loadallbooks;
    float percentfillingpage;
    int AnimTimerFreq, CrossfadeTime, HideSlideTime, ThumbsMode;
    TColor ActiveInputFieldColor;
    QString SongsEndChunkPostText;
    bool SeparatorTenLine;

    // The ten-verse separator belongs to the Bible style and not to TParams. Without that style it
    // reads as false, the same as switched off, so the tests that compare these settings add the
    // style first.
    static BasicSettings Of(const TParams &params)
    {
        const TPluginParams *bible = params.FindPluginParams(BibleModeName);
        return {params.showversbypressdown,   params.SetMainformForeground, params.ShowVersNum,
                params.ShowExtraQuoteVersNum, params.loadallbooks,          params.percentfillingpage,
                params.AnimTimerFreq,         params.CrossfadeTime,         params.HideSlideTime,
                params.ThumbsMode,            params.ActiveInputFieldColor, params.SongsEndChunkPostText,
                bible && bible->SeparatorTenLine};
    }
    // Compares field by field, the float exactly; that suits the whole numbers used here, such as
    // 55.
    bool operator==(const BasicSettings &) const = default;
};

// Dialogs are built directly and their OK and Cancel handlers called, so no modal loop runs. A
// test that only needs the store calls addBibleStyle(); one that looks at the modules or the
// timers writes its modules first and then calls startMainWindow().
class SettingsDialog : public StartedWindow
{
protected:
    // The single 1600 x 1000 monitor is set in the constructor, so it is already there when
    // SetUp() runs and when windows are placed.
    SettingsDialog() : monitors({QRect(0, 0, 1600, 1000)}) {}

    void SetUp() override
    {
        StartedWindow::SetUp();
        // The message list is global and loading a language changes it, so it is kept here and put
        // back in TearDown() for the tests that follow.
        savedTexts = SettingsTextMessages;
    }
    void TearDown() override
    {
        // The live window goes after the main window that drives it.
        form.reset();
        // Does nothing in tests that did not call startMainWindow(). SlideForm does not own the
        // window, so it is cleared next and does not point to a destroyed one.
        live.reset();
        SlideForm = nullptr;
        SettingsTextMessages = savedTexts;
        StartedWindow::TearDown();
    }

    // The Bible style as the main window makes it, current.
    TPluginParams *addBibleStyle()
    {
        // The style is owned by the parameters; CurrentPluginParams merely points to it.
        TPluginParams *bible = params->AddPluginParams(BibleModeName);
        CurrentPluginParams = bible;
        return bible;
    }

    // A module of one book whose verse holds `word`.
    void writeModule(const QString &name, const QString &word)
    {
        // Must run before startMainWindow() for the module to be loaded at the start. A failed
        // ASSERT leaves this helper alone, not the test, and the path is then not added to
        // BiblePaths.
        const QString folder = DataFolder + "Modules/" + name + "/";
        QStringList ini = {"BibleName = Библия " + name, "BibleShortName = " + name, "ChapterSign = <h4>",
                           "VerseSign = <p>", "Bible = Y", "OldTestament = Y", "BookQty = 1"};
        ini += bookLines("gen.htm", "Бытие", "Быт", 1);
        ASSERT_TRUE(writeBytes(folder + "bibleqt.ini", textBytes(ini)));
        ASSERT_TRUE(writeBytes(folder + "gen.htm", textBytes({"<h4>1", "<p>1 " + word + " в начале"})));
        params->BiblePaths.Add("Modules/" + name + "/", true);
    }

    // The main window with its live window on a 640 x 360 rectangle.
    void startMainWindow()
    {
        // The parameters are set before the live window is made, and the live window is made and
        // published in SlideForm before the main window starts, since the main window drives it.
        params->monitor = 0;
        params->CustomWidth = 640;
        params->CustomHeight = 360;
        live = std::make_unique<TSlideForm>();
        SlideForm = live.get();
        startWindow();
    }

    // Reads the file on disk, unlike iniText(), which reads the store in memory; a value can be in
    // the second without being in the first.
    QByteArray settingsFile() const { return readFile("Lumiscript.ini"); }

    Monitors::TScopedMonitors monitors;
    QStringList savedTexts;
    // Owns the window that SlideForm points to.
    std::unique_ptr<TSlideForm> live;
};

// The inner block ends the dialog's life before the last two checks, which need both global
// pointers to be null again.
TEST_F(SettingsDialog, ItHasItsPagesAndControlsAndIsTheSettingsFormWhileItExists)
{
    addBibleStyle();
    {
        TSettingsForm dialog(settingsHost());
        EXPECT_EQ(SettingsForm, &dialog);
        EXPECT_EQ(TopDialogForm, &dialog);
        EXPECT_EQ(dialog.objectName(), "SettingsForm");
        EXPECT_EQ(dialog.windowTitle(), "Установки");
        // The centre check below allows two pixels in total because the odd height of 361 cannot
        // be centred exactly on 1000.
        EXPECT_EQ(dialog.size(), QSize(548, 361));
        // Centred on the screen.
        EXPECT_LE((dialog.geometry().center() - QRect(0, 0, 1600, 1000).center()).manhattanLength(), 2);

        const QStringList sheets = {"TSBasic", "TabSheet1", "TSPath", "TSFonts", "TSHotKey"};
        const QStringList captions = {"&Основные", "Дополнительные", "&Пути", "&Шрифты", "Гор.Клавиши"};
        // An ASSERT, because the loop would otherwise call objectName() on a null page if there
        // were fewer than five.
        ASSERT_EQ(dialog.PCSettings->count(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(dialog.PCSettings->widget(i)->objectName(), sheets[i]);
            EXPECT_EQ(dialog.PCSettings->tabText(i), captions[i]);
        }
        EXPECT_EQ(dialog.PCSettings->currentWidget(), dialog.TSBasic);

        ASSERT_EQ(dialog.Notebook->count(), 2);
        EXPECT_EQ(dialog.Notebook->widget(0)->objectName(), "Default");
        EXPECT_EQ(dialog.Notebook->widget(1)->objectName(), "Find");
        EXPECT_EQ(dialog.Notebook->currentIndex(), 0);
        // Searching from the page and not from the dialog proves that the control sits on that
        // page of the notebook.
        for (const char *name : {"FLLoad", "PBSubTitle", "BBOk", "BBCancel"})
            EXPECT_NE(dialog.NotebookDefault->findChild<QWidget *>(name), nullptr) << name;
        for (const char *name : {"LFolder", "LShowFold", "LFindText", "BCancelSearch"})
            EXPECT_NE(dialog.NotebookFind->findChild<QWidget *>(name), nullptr) << name;
        EXPECT_TRUE(dialog.FLLoad->font().bold());
        EXPECT_TRUE(dialog.FLLoad->font().underline());
        EXPECT_TRUE(dialog.PBSubTitle->isHidden());
        EXPECT_TRUE(dialog.BBOk->isDefault());
        EXPECT_EQ(dialog.BBOk->text(), "&Ок");
        EXPECT_EQ(dialog.BBOk->toolTip(), "Применить настройки");
        EXPECT_EQ(dialog.BBCancel->text(), "&Отмена");
        EXPECT_EQ(dialog.BBCancel->toolTip(), "Отменить настройки");
        EXPECT_EQ(dialog.ActionCtrlF12->objectName(), "ActionCtrlF12");
        EXPECT_EQ(dialog.ActionCtrlF12->shortcut(), QKeySequence(QStringLiteral("Ctrl+F12")));

        for (const char *name : {"RGButAction", "RGForeground", "EPercFill", "EAnimFreq", "GBSlideMonitor"})
            EXPECT_NE(dialog.TSBasic->findChild<QWidget *>(name), nullptr) << name;
        for (const char *name : {"ECrossfadeTime", "EHideSlideTime", "CBShowVersNum", "CBShowExtQuoteVersNum",
                                 "CBSeparatorTenVerses", "RGThumbsMode", "SBActiveFieldColor",
                                 "ESongsEndChunkPostText", "CBLoadAllBooks", "GBDoubleSlide"})
            EXPECT_NE(dialog.TabSheet1->findChild<QWidget *>(name), nullptr) << name;
        // The box exists but is not offered. changeEveryField() leaves it alone, which is why
        // loadallbooks stays true in the OK test.
        EXPECT_TRUE(dialog.Basic->CBLoadAllBooks->isHidden());
    }
    EXPECT_EQ(SettingsForm, nullptr);
    EXPECT_EQ(TopDialogForm, nullptr);
}

// These are the values of a store without a settings file. They differ from what an emptied field
// stores: the hide time starts at 1000, but an empty text gives 100.
TEST_F(SettingsDialog, OnAFreshSettingsFileItShowsTheDefaults)
{
    addBibleStyle();
    TSettingsForm dialog(settingsHost());
    const TSettingsBasic &basic = *dialog.Basic;
    EXPECT_EQ(checkedItem(basic.RGButAction), "По отпусканию");
    EXPECT_EQ(checkedItem(basic.RGForeground), "Главное окно");
    EXPECT_EQ(basic.EPercFill->text(), "30");
    EXPECT_EQ(basic.EAnimFreq->text(), "30");
    EXPECT_EQ(basic.FAnimFreq, 30);
    EXPECT_EQ(basic.ECrossfadeTime->text(), "100");
    EXPECT_EQ(basic.EHideSlideTime->text(), "1000");
    EXPECT_TRUE(basic.CBShowVersNum->isChecked());
    EXPECT_TRUE(basic.CBShowExtQuoteVersNum->isChecked());
    EXPECT_TRUE(basic.CBSeparatorTenVerses->isChecked());
    EXPECT_TRUE(basic.CBLoadAllBooks->isChecked());
    EXPECT_EQ(checkedItem(basic.RGThumbsMode), "Win Thumbs");
    EXPECT_EQ(basic.ESongsEndChunkPostText->text(), "***");
    // 15790335 is 0xF0F0FF. TColor keeps red in the lowest byte, so this is red 255, green 240,
    // blue 240, a pale pink.
    EXPECT_EQ(basic.ActiveFieldColor(), 15790335u);
    // The glyph is two pixels smaller than the button in both directions, so it fills the button
    // up to a thin edge.
    EXPECT_EQ(basic.SBActiveFieldColor->iconSize(), basic.SBActiveFieldColor->size() - QSize(2, 2));
    EXPECT_EQ(swatchColor(basic.SBActiveFieldColor), TColorToQColor(15790335));
}

TEST_F(SettingsDialog, ItIsLocalisedWhenConstructed)
{
    // The entries cover the different forms: a plain caption, a caption with a hint after the
    // comma, a tab caption, an item of a radio group and a numbered message. Tildes enclose a text
    // and are not part of it.
    writeFile("language/en.lng", CodePage::encodeTextFile("[_info_]\r\nlang=English\r\n[SettingsForm]\r\n"
                                                         "SettingsForm=Settings\r\n"
                                                         "BBOk=&OK,~Apply the settings~\r\n"
                                                         "TSPath=&Paths\r\n"
                                                         "RGButAction->Item0=~On press~\r\n"
                                                         "TextMessages14=Jesus is Lord\r\n"));
    // The language is loaded before the dialog is constructed, because the constructor is what
    // applies it.
    engine->LoadLanguage("en");
    addBibleStyle();
    TSettingsForm dialog(settingsHost());
    EXPECT_EQ(dialog.windowTitle(), "Settings");
    EXPECT_EQ(dialog.BBOk->text(), "&OK");
    EXPECT_EQ(dialog.BBOk->toolTip(), "Apply the settings");
    EXPECT_EQ(dialog.PCSettings->tabText(2), "&Paths");
    EXPECT_EQ(dialog.Basic->RGButAction->ItemText(0), "On press");
    EXPECT_EQ(SettingsTextMessages.value(stPreviewText), "Jesus is Lord");
    // A message that the language file does not mention keeps its built-in Russian text.
    EXPECT_EQ(SettingsTextMessages.value(stCustomArea), "Ручная настройка");
    // The end marker stands right after the last message, so a translation neither adds to the
    // list nor shortens it. value() gives an empty string instead of failing if the index is out
    // of range.
    EXPECT_EQ(SettingsTextMessages.value(stNotConnected + 1), EndOfMessages);
}

TEST_F(SettingsDialog, NumberFieldsTakeDigitsAndOkStoresTheirValues)
{
    writeModule("RST", "свет");
    // Set before the main window starts, so that the live window's timer begins at 1000 / 60 = 16
    // ms, the fraction dropped.
    params->AnimTimerFreq = 60;
    startMainWindow();
    ASSERT_NE(Inside(form).OutScrControl, nullptr);
    EXPECT_EQ(live->TimerInterval(), 16);

    using Field = QLineEdit *TSettingsBasic::*;
    // Typed is what goes in key by key, shown is what the field then holds, and value is what OK
    // stores for it. For "150" the field holds 1, then 15, and the last key would make 150, so it
    // goes back to 15, which is stored.
    const struct
    {
        // A pointer to member, because the dialog it is applied to is made anew for each case.
        Field field;
        const char *typed;
        const char *shown;
        // A function and not a value, because the parameter has to be read after OK has stored it.
        std::function<int()> stored;
        int value;
        int timerMs; // the live window's timer interval after OK; 0: not looked at
    } cases[] = {
        // Above 100 the field returns to its text before that key.
        {&TSettingsBasic::EPercFill, "150", "15", [&] { return int(params->percentfillingpage); }, 15, 0},
        {&TSettingsBasic::EPercFill, "100", "100", [&] { return int(params->percentfillingpage); }, 100, 0},
        // Letters are not taken, nor a fourth digit.
        {&TSettingsBasic::EPercFill, "4x5", "45", [&] { return int(params->percentfillingpage); }, 45, 0},
        {&TSettingsBasic::EPercFill, "1000", "100", [&] { return int(params->percentfillingpage); }, 100, 0},
        {&TSettingsBasic::EPercFill, "", "", [&] { return int(params->percentfillingpage); }, 0, 0},
        {&TSettingsBasic::ECrossfadeTime, "", "", [&] { return params->CrossfadeTime; }, 100, 0},
        {&TSettingsBasic::ECrossfadeTime, "0", "0", [&] { return params->CrossfadeTime; }, 1, 0},
        {&TSettingsBasic::ECrossfadeTime, "25000", "2500", [&] { return params->CrossfadeTime; }, 2500, 0},
        {&TSettingsBasic::EHideSlideTime, "", "", [&] { return params->HideSlideTime; }, 100, 0},
        {&TSettingsBasic::EHideSlideTime, "0", "0", [&] { return params->HideSlideTime; }, 0, 0},
        {&TSettingsBasic::EAnimFreq, "", "", [&] { return params->AnimTimerFreq; }, 30, 33},
        {&TSettingsBasic::EAnimFreq, "50", "50", [&] { return params->AnimTimerFreq; }, 50, 20},
        {&TSettingsBasic::EAnimFreq, "0", "0", [&] { return params->AnimTimerFreq; }, 30, 33},
        {&TSettingsBasic::EAnimFreq, "101", "10", [&] { return params->AnimTimerFreq; }, 10, 100},
    };
    // The parameters carry over from one case to the next while the dialog is new, so a field
    // starts with what an earlier OK stored. Emptying the fill field therefore starts from 100,
    // and the stored 0 comes from the empty text.
    for (const auto &c : cases) {
        TSettingsForm dialog(settingsHost());
        QLineEdit *edit = (*dialog.Basic).*c.field;
        retype(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text(), c.shown) << edit->objectName().toStdString() << " " << c.typed;
        dialog.BBOkClick();
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_EQ(c.stored(), c.value) << edit->objectName().toStdString() << " " << c.typed;
        // OK passes the new rate to the live window without a restart: 1000 / 30 gives 33 ms, 1000
        // / 50 gives 20 and 1000 / 10 gives 100.
        if (c.timerMs != 0) {
            EXPECT_EQ(live->TimerInterval(), c.timerMs) << c.typed;
        }
    }
}

TEST_F(SettingsDialog, CancelAfterChangingEveryFieldStoresNothingButThePreviewLatency)
{
    addBibleStyle();
    // Changed in memory alone, so the copies taken below do not yet hold it and the write made by
    // Cancel can be told apart.
    params->PreviewLatency = 700;
    const BasicSettings before = BasicSettings::Of(*params);
    const QStringList storedBefore = iniText(*params->Ini);
    const QByteArray fileBefore = settingsFile();
    {
        TSettingsForm dialog(settingsHost());
        changeEveryField(*dialog.Basic, QColor(1, 2, 3));
        // Shows that the changes really reached the dialog; without it, a Cancel that had nothing
        // to discard would pass too. The bytes are reversed because TColor has blue highest.
        ASSERT_EQ(dialog.Basic->ActiveFieldColor(), 0x030201u);
        dialog.BBCancelClick();
        EXPECT_EQ(dialog.result(), 2);
    }
    EXPECT_TRUE(BasicSettings::Of(*params) == before);
    // The latency is the one value Cancel puts into the store. It is removed again so that the
    // rest can be compared with the earlier copy, while the file on disk must not have changed
    // even by this value.
    EXPECT_EQ(params->Ini->ReadString("OutScreen", "PreviewLatency", ""), "700");
    params->Ini->DeleteKey("OutScreen", "PreviewLatency");
    EXPECT_EQ(iniText(*params->Ini), storedBefore);
    EXPECT_EQ(settingsFile(), fileBefore);

    // Escape and the close button answer Cancel too.
    TSettingsForm dialog(settingsHost());
    // The result is 2, the same as from the Cancel button, and not the 0 that QDialog's own
    // reject() gives.
    dialog.reject();
    EXPECT_EQ(dialog.result(), 2);
}

TEST_F(SettingsDialog, OkWritesEveryFieldAndTheNextStartReadsThemBack)
{
    addBibleStyle();
    {
        TSettingsForm dialog(settingsHost());
        changeEveryField(*dialog.Basic, QColor(0x11, 0x22, 0x33));
        dialog.BBOkClick();
        EXPECT_EQ(dialog.result(), 1);
        // The dialog still exists after OK because the test owns it, so the hidden buttons can be
        // looked at here.
        EXPECT_TRUE(dialog.BBOk->isHidden());
        EXPECT_TRUE(dialog.BBCancel->isHidden());
    }
    // In the order of the fields: shown on press, main window not in front, both verse numbers
    // off, all books still loaded, then the typed numbers, the thumbnail mode, the colour, the end
    // text and the separator off.
    const BasicSettings expected = {true, false, false, false, true, 55, 60, 300, 400, 1, 0x332211, "end", false};
    EXPECT_TRUE(BasicSettings::Of(*params) == expected);
    const QByteArray file = settingsFile();
    // 3351057 is 0x332211, the chosen colour 11 22 33 with its bytes reversed.
    EXPECT_TRUE(file.contains("ActiveInputFieldColor=3351057")) << file.toStdString();
    EXPECT_TRUE(file.contains("percentfillingpage=55"));
    EXPECT_TRUE(file.contains("SongsEndChunkPostText=end"));

    // The next start.
    Params = nullptr;
    // The old store is gone before the new one reads the file, so the values compared below can
    // only have come from disk.
    params.reset();
    params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
    Params = params.get();
    // The separator is read through the Bible style. Without this line Of() would report false for
    // lack of a style, which is also the expected value, and the check would say nothing.
    params->AddPluginParams(BibleModeName);
    EXPECT_TRUE(BasicSettings::Of(*params) == expected);
    TSettingsForm dialog(settingsHost());
    EXPECT_EQ(checkedItem(dialog.Basic->RGButAction), "По нажатию");
    EXPECT_EQ(checkedItem(dialog.Basic->RGThumbsMode), "Встроенный");
    EXPECT_EQ(dialog.Basic->EAnimFreq->text(), "60");
    EXPECT_EQ(swatchColor(dialog.Basic->SBActiveFieldColor), QColor(0x11, 0x22, 0x33));
}

TEST_F(SettingsDialog, AnAnimationRateAboveAThousandFromTheFileRunsTheTimersEveryMillisecond)
{
    // Written by hand, or by a version that let it through.
    Params = nullptr;
    params.reset();
    // The file is written between the end of the old store and the making of the new one, which
    // reads it on construction.
    writeFile("Lumiscript.ini", "[OutScreen]\r\nAnimTimerFreq=5000\r\n");
    params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
    Params = params.get();
    // Comes after the new store is in place, since the module path is added to the current params.
    writeModule("RST", "свет");
    startMainWindow();
    ASSERT_NE(Inside(form).OutScrControl, nullptr);
    // 1000 / 5000 would be a timer that never waits.
    EXPECT_EQ(live->TimerInterval(), 1);
    {
        TSettingsForm dialog(settingsHost());
        // The rate is already limited to 1000 when the dialog shows it, and 1000 / 1000 gives the
        // interval of 1 ms.
        EXPECT_EQ(dialog.Basic->EAnimFreq->text(), "1000");
        dialog.BBOkClick();
        EXPECT_EQ(dialog.result(), 1);
    }
    EXPECT_EQ(params->AnimTimerFreq, 1000);
    EXPECT_EQ(live->TimerInterval(), 1);
    // The line end is part of the text looked for, since a longer number such as 10000 would also
    // begin with 1000.
    EXPECT_TRUE(settingsFile().contains("AnimTimerFreq=1000\r\n")) << settingsFile().toStdString();
}

TEST_F(SettingsDialog, TheColourChooserStartsAtTheSwatchAndOnlyAChosenColourChangesIt)
{
    addBibleStyle();
    // Pure green reads the same in both byte orders; the red chosen further down is the colour
    // that shows the order being turned round.
    params->ActiveInputFieldColor = 0x00FF00;
    TSettingsForm dialog(settingsHost());
    QToolButton *button = dialog.Basic->SBActiveFieldColor;
    {
        // An empty answer stands for a cancelled chooser. The object also records what the chooser
        // was opened with, which is checked before the block ends.
        ScopedColorDialogAnswer cancelled(std::nullopt);
        button->click();
        ASSERT_EQ(cancelled.shown.size(), 1);
        EXPECT_EQ(cancelled.shown[0].color, QColor(0, 0xFF, 0));
        EXPECT_EQ(cancelled.shown[0].parent, &dialog);
    }
    EXPECT_EQ(dialog.Basic->ActiveFieldColor(), 0x00FF00u);
    {
        ScopedColorDialogAnswer chosen(QColor(0xFF, 0, 0));
        button->click();
    }
    // Red is 0x0000FF as a TColor, since red is the lowest byte.
    EXPECT_EQ(dialog.Basic->ActiveFieldColor(), 0x0000FFu);
    EXPECT_EQ(swatchColor(button), QColor(0xFF, 0, 0));
    EXPECT_EQ(params->ActiveInputFieldColor, 0x00FF00u); // until OK
}

TEST_F(SettingsDialog, OkWithoutModulePathsLeavesNoCurrentModuleAndStillRebuildsTheCatalogue)
{
    writeModule("RST", "свет");
    startMainWindow();
    // Establishes that a module was loaded and current, so that the empty lists at the end are the
    // work of OK.
    ASSERT_EQ(Inside(form).BibleModules.Count(), 1);
    ASSERT_FALSE(Inside(form).ModuleReader->CurrentModuleFolder.isEmpty());
    // Cleared after the start and before the dialog is built, so the dialog opens with no module
    // paths and its OK stores none.
    params->BiblePaths.Clear();
    TSettingsForm dialog(settingsHost());
    dialog.BBOkClick();
    EXPECT_TRUE(Inside(form).ModuleReader->CurrentModuleFolder.isEmpty());
    EXPECT_TRUE(Inside(form).BibleModules.isEmpty());
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 0);
    EXPECT_EQ(Inside(form).LBBook->count(), 0);
    EXPECT_FALSE(settingsFile().contains("Modules/RST/"));
}

TEST_F(SettingsDialog, OkWhileTheIndexBuilderRunsStopsItKeepsThePageAndShowsTheLoading)
{
    // A module big enough that the builder is still at it when OK comes.
    writeWholeBible(DataFolder + "Modules/Big/", 600 * 1024);
    // The order of the two paths is the order in which the loading captions are expected below.
    params->BiblePaths.Add("Modules/Big/", true);
    writeModule("Small", "мир");
    startMainWindow();
    // The test means nothing unless the builder is running at this point, so it stops here if it
    // is not.
    ASSERT_NE(form->IndexThread(), nullptr);
    // Moves off the first page, so that a rebuild that reset the page would be noticed.
    form->ShowPage(1);

    TSettingsForm dialog(settingsHost());
    // One snapshot of the dialog and the builder, taken while a module is being loaded; once OK
    // has returned, the bar is hidden and the caption empty, so these states could no longer be
    // seen.
    struct Seen
    {
        QString caption;
        bool buttonsHidden, barShown, builderStopped;
    };
    QList<Seen> seen;
    // The slot runs inside BBOkClick(), while the loading goes on. The dialog itself has not been
    // shown by the test, so the bar is asked with isVisibleTo(), which disregards that, where
    // isVisible() would not do.
    QObject::connect(Inside(form).ModuleReader.get(), &TWindowModuleReader::loadingCaptionChanged, [&] {
        seen.append({dialog.FLLoad->text(), dialog.BBOk->isHidden() && dialog.BBCancel->isHidden(),
                     dialog.PBSubTitle->isVisibleTo(&dialog), form->IndexThread() == nullptr});
    });
    dialog.BBOkClick();

    // One caption for each module and none for the end of the loading. The ASSERT also protects
    // the two indexed reads that follow.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].caption, "Загрузка: Тестовая Библия");
    EXPECT_EQ(seen[1].caption, "Загрузка: Библия Small");
    for (const Seen &s : seen) {
        EXPECT_TRUE(s.buttonsHidden);
        EXPECT_TRUE(s.barShown);
        EXPECT_TRUE(s.builderStopped);
    }
    // The loading ended: the bar hidden, the caption cleared.
    EXPECT_TRUE(dialog.PBSubTitle->isHidden());
    EXPECT_TRUE(dialog.FLLoad->text().isEmpty());

    EXPECT_EQ(Inside(form).MainPageControl->currentIndex(), 1);
    EXPECT_EQ(Inside(form).BibleModules.Count(), 2);
    // OK stopped the old builder before loading and has started another one for the rebuilt
    // catalogue. Waiting until both modules are searchable shows that the new one finishes its
    // work.
    ASSERT_NE(form->IndexThread(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));
}

} // namespace
