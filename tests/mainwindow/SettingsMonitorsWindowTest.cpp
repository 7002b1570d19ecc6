// The monitor page of the settings dialog as the operator meets it, on an
// injected list of screens: the monitor list and the mirror rows, the output
// group for a monitor, the custom rectangle and a monitor that is not
// connected, the sketch, the default size, the mirror rows' editing and test
// screens, and what OK stores and places; the live window, the preview, the
// mirrors and the page numbering the same monitors.
#include "core/ControlClassesUnit.h"
#include "core/ParamsUnit.h"
#include "output/MirrorFormsUnit.h"
#include "output/TestScreenUnit.h"
#include "mainwindow/settings/SettingsMonitorsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "output/DoubleSlideFormUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "output/SlideObjectsUnit.h"
#include "platform/MonitorsUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/modules/BibleQtSamples.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using Monitors::TMonitor;

namespace {

// The two flags say primary and virtual. In the tests below this is monitor 1 of the list and the
// projector monitor 2; number 0 stands for the custom rectangle.
const TMonitor Dell{QRect(0, 0, 1600, 1000), "DP-1", "Dell", "U2415", true, false, QRect()};
// Begins at x = 1600, where the primary monitor ends. Without maker and model it is shown by its
// output's name alone.
const TMonitor Projector{QRect(1600, 0, 1280, 1024), "HDMI-1", "", "", false, false, QRect()};
// The backslash breaks up the sequence of two question marks and a closing parenthesis, which is a
// trigraph for a square bracket in older C++ standards.
const QString Unknown = QStringLiteral("Неизвестный (Не подключен??\?)");

// Joins the entries in list order, so one comparison checks their texts, their number and their
// order.
QString comboTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts.join(" | ");
}

QString treeRowTexts(const QTreeWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts.join(" | ");
}

// The record of a row as "monitor enabled left top width height".
QString recordText(const TDoubleMonitor &m)
{
    // Enabled is printed as 1 or 0, so a ticked custom row at 10, 20 with 640 x 480 reads "256 1
    // 10 20 640 480".
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(m.Monitor)
        .arg(int(m.Enabled))
        .arg(m.Left)
        .arg(m.Top)
        .arg(m.Width)
        .arg(m.Height);
}

// Icons have no comparison operator, so their cache keys are compared. Copies of an icon share the
// key, which makes the button count as lit only while it carries the page's own icon from index 1.
bool lampLit(const TSettingsMonitors &page, const QToolButton *button)
{
    return button->icon().cacheKey() == page.PngILLBulb.value(1).cacheKey();
}

// setCurrentItem selects the row as well, so the page reacts as it does to a click on it.
void selectRow(QTreeWidget *list, int row)
{
    list->setCurrentItem(list->topLevelItem(row));
}

// Changing the check state emits itemChanged, the signal a click on the box leads to as well. An
// unchanged state emits nothing. The row has to exist, since the item is used without a check.
void tick(QTreeWidget *list, int row, bool on)
{
    list->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Fixture for the monitor page. A test puts its screens in place first, as a local declared ahead
// of the dialog, so that they are still there while the dialog is destroyed. The live window
// exists only in tests that call startWithLiveWindow().
class SettingsMonitorsDialog : public StartedWindow
{
protected:
    void SetUp() override
    {
        StartedWindow::SetUp();
        params->AddPluginParams(BibleModeName);
        // The mirror factory is a global that some tests install; it is kept here and put back in
        // TearDown.
        savedFactory = CreateMirrorForm;
    }
    // The main window goes first, then the mirrors, then the live window they show. SlideForm only
    // borrows the live window, so it is cleared once that is gone.
    void TearDown() override
    {
        form.reset();
        FreeMirrorForms();
        live.reset();
        SlideForm = nullptr;
        CreateMirrorForm = savedFactory;
        StartedWindow::TearDown();
    }

    // A module of one book, so that the main window starts without asking for one.
    void writeModule() { StartedWindow::writeModule("RST", "Библия", "RST", {{"Бытие", "Быт"}}); }

    // The main window with a live window and mirror windows of the live window.
    void startWithLiveWindow()
    {
        // Everything the main window needs at its start has to be in place before startWindow():
        // the module on disk, the global SlideForm and the factory that opens mirror windows.
        writeModule();
        live = std::make_unique<TSlideForm>();
        SlideForm = live.get();
        InstallMirrorFormFactory();
        startWindow();
    }

    std::function<QWidget *(int)> savedFactory;
    std::unique_ptr<TSlideForm> live;
};

TEST_F(SettingsMonitorsDialog, TheListsNameEveryMonitorAndTheControlsStartAsTheyShould)
{
    const Monitors::TScopedMonitors screens(QList<TMonitor>{Dell, Projector});
    // The combo box puts the custom entry at index 0, so an index equals the monitor number while
    // the monitor is connected: 2 is the projector.
    params->monitor = 2;
    TSettingsForm dialog(settingsHost());
    const TSettingsMonitors &page = *dialog.Monitors;
    EXPECT_EQ(comboTexts(page.CBMonitors), "Ручная настройка | Основной - Dell U2415 | HDMI-1");
    EXPECT_EQ(page.CBMonitors->currentIndex(), 2);
    // The mirror list has no custom entry in front, so its rows count from 0: the projector is row
    // 1 here and entry 2 in the combo box.
    EXPECT_EQ(treeRowTexts(page.LVDoubleSlide), "Основной - Dell U2415 на DP-1 | HDMI-1");
    ASSERT_EQ(page.MirrorRecords.size(), 2u);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(page.LVDoubleSlide->topLevelItem(row)->checkState(0), Qt::Unchecked);
        // A monitor's record starts unticked and with an empty rectangle; it takes the monitor's
        // bounds only when its row is selected.
        EXPECT_EQ(recordText(*page.MirrorRecords[size_t(row)]), QStringLiteral("%1 0 0 0 0 0").arg(row));
        EXPECT_NE(page.MirrorRecords[size_t(row)]->TestScreen(), nullptr);
    }
    // Every control where the page's captions and hints say.
    for (const char *name : {"CBMonitors", "STStatus", "STMonInfo", "NBScreenParam", "EMonDefWidth", "EMonDefHeight",
                             "PanelDemo", "PanelMonPrim", "PanelMonSec", "LMonPrimSize", "LMonSecPos", "LMonSecSize",
                             "PSBMainSlideWin", "JvSECustomLeft", "JvSECustomHeight"})
        EXPECT_NE(dialog.TSBasic->findChild<QWidget *>(name), nullptr) << name;
    // findChild searches the descendants by object name, so each name is checked for the tab it
    // sits on and not merely for existing.
    for (const char *name : {"LVDoubleSlide", "PSBAddCustomMonitor", "PSBDelCustomMonitor", "JvSEDoubleMonX",
                             "JvSEDoubleMonY", "JvSEDoubleMonWidth", "JvSEDoubleMonHeight", "PSBShowDoubleSlideWin"})
        EXPECT_NE(dialog.TabSheet1->findChild<QWidget *>(name), nullptr) << name;
    // The order of the two pages matters, because the page is switched by index: 0 for a monitor,
    // 1 for the custom rectangle.
    EXPECT_EQ(page.NBScreenParam->widget(0)->objectName(), "Info");
    EXPECT_EQ(page.NBScreenParam->widget(1)->objectName(), "Custom");
    EXPECT_EQ(page.PanelMonPrim->toolTip(), "Основной монитор");
    EXPECT_EQ(page.PanelMonSec->toolTip(), "Монитор для Слайда");
    EXPECT_EQ(page.PSBMainSlideWin->toolTip(), "Показать позицию дисплея");
    // Negative places have to be accepted, since a screen left of or above the primary monitor has
    // negative coordinates.
    EXPECT_EQ(page.JvSECustomTop->minimum(), -9999);
    EXPECT_EQ(page.JvSECustomWidth->maximum(), 9999);
    // No mirror row is selected when the dialog opens, so whatever works on a selected row starts
    // disabled.
    EXPECT_FALSE(page.PSBDelCustomMonitor->isEnabled());
    EXPECT_FALSE(page.PSBShowDoubleSlideWin->isEnabled());
    EXPECT_FALSE(page.JvSEDoubleMonX->isEnabled());
    EXPECT_FALSE(lampLit(page, page.PSBMainSlideWin));
    EXPECT_FALSE(lampLit(page, page.PSBShowDoubleSlideWin));
    EXPECT_EQ(page.LMonPrimSize->text(), "1600 x 1000");
    EXPECT_EQ(page.EMonDefWidth->text(), "800");
    EXPECT_EQ(page.EMonDefHeight->text(), "600");

    // The projector, as the live window numbers it.
    EXPECT_EQ(page.NBScreenParam->currentIndex(), 0);
    EXPECT_EQ(page.STStatus->text(), "Не основной");
    EXPECT_EQ(page.STMonInfo->text(), "HDMI-1");
    EXPECT_EQ(page.STMonPos->text(), "X = 1600, Y = 0");
    EXPECT_EQ(page.STMonSize->text(), "1280 x 1024");
    EXPECT_EQ(page.LMonSecPos->text(), "1600, 0");
    EXPECT_EQ(page.LMonSecSize->text(), "1280 x 1024");
    // A change of the index alone refreshes the texts; the list need not be opened for it.
    page.CBMonitors->setCurrentIndex(1);
    EXPECT_EQ(page.STStatus->text(), "Основной");
    EXPECT_EQ(page.STMonInfo->text(), "Dell U2415 на DP-1");
}

TEST_F(SettingsMonitorsDialog, AMonitorLeftOfThePrimaryIsSketchedOnTheLeftInsideTheSketch)
{
    // Screens given as bare rectangles: the first one serves as the primary monitor.
    const Monitors::TScopedMonitors screens({QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024)});
    params->monitor = 2;
    TSettingsForm dialog(settingsHost());
    const TSettingsMonitors &page = *dialog.Monitors;
    const QRect sketch = page.PanelDemo->rect();
    const QRect primary = page.PanelMonPrim->geometry();
    const QRect output = page.PanelMonSec->geometry();
    // Computed from the panel's real size, so the check holds whatever size the layout gives the
    // sketch.
    const TSketchPanels expected =
        SketchPanels(sketch.size(), QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024));
    EXPECT_EQ(primary, expected.Primary);
    EXPECT_EQ(output, expected.Output);
    EXPECT_TRUE(sketch.contains(primary));
    EXPECT_TRUE(sketch.contains(output));
    // right() is the last column inside the rectangle. On a sketch of 112 x 80 the output panel
    // starts at 8 and is 38 wide, so it ends at 45, and the primary panel starts at 46.
    EXPECT_LE(output.right(), primary.left());
    EXPECT_EQ(page.STMonPos->text(), "X = -1280, Y = 0");
    EXPECT_EQ(page.LMonSecPos->text(), "-1280, 0");
}

TEST_F(SettingsMonitorsDialog, TheCustomRectangleIsShownAsItsSpinEditsChange)
{
    const Monitors::TScopedMonitors screens({QRect(0, 0, 1600, 1000)});
    params->monitor = 1;
    TSettingsForm dialog(settingsHost());
    TSettingsMonitors &page = *dialog.Monitors;
    // Entry 0 is the custom rectangle, which switches the group below to the spin edits.
    page.CBMonitors->setCurrentIndex(0);
    EXPECT_EQ(page.NBScreenParam->currentIndex(), 1);
    // Named once, by the list: the status lines under it stay empty.
    EXPECT_EQ(page.CBMonitors->currentText(), "Ручная настройка");
    EXPECT_EQ(page.STStatus->text(), "");
    EXPECT_EQ(page.STMonInfo->text(), "");
    // The stored custom rectangle: 0, 0, 800 x 600.
    EXPECT_EQ(page.LMonSecSize->text(), "800 x 600");
    page.JvSECustomWidth->setValue(320);
    page.JvSECustomHeight->setValue(240);
    EXPECT_EQ(page.LMonSecPos->text(), "0, 0");
    EXPECT_EQ(page.LMonSecSize->text(), "320 x 240");
    EXPECT_EQ(page.PanelMonSec->geometry(),
              SketchPanels(page.PanelDemo->size(), QRect(0, 0, 1600, 1000), QRect(0, 0, 320, 240)).Output);
    // A custom rectangle may start left of the primary monitor. The test screen takes the new
    // place even though it has not been shown.
    page.JvSECustomLeft->setValue(-100);
    EXPECT_EQ(page.LMonSecPos->text(), "-100, 0");
    EXPECT_EQ(page.FTestScreen->geometry(), QRect(-100, 0, 320, 240));

    // OK raises the rectangle to 320 x 240 at least.
    page.JvSECustomWidth->setValue(100);
    page.JvSECustomHeight->setValue(300);
    dialog.BBOkClick();
    EXPECT_EQ(params->monitor, 0);
    EXPECT_EQ(QRect(params->CustomLeft, params->CustomTop, params->CustomWidth, params->CustomHeight),
              QRect(-100, 0, 320, 300));
}

TEST_F(SettingsMonitorsDialog, AConfiguredMonitorThatIsNotConnectedKeepsItsNumber)
{
    const Monitors::TScopedMonitors screens({QRect(0, 0, 1600, 1000)});
    // Number 3 with a single screen connected. The unknown entry follows the known ones and so has
    // index 2, which means that index and number differ here.
    params->monitor = 3;
    {
        TSettingsForm dialog(settingsHost());
        TSettingsMonitors &page = *dialog.Monitors;
        EXPECT_EQ(comboTexts(page.CBMonitors), "Ручная настройка | Основной - Monitor-1 | " + Unknown);
        EXPECT_EQ(page.CBMonitors->currentIndex(), 2);
        for (const QLabel *label : {page.STStatus, page.STMonPos, page.STMonSize, page.STMonInfo})
            EXPECT_EQ(label->text(), "Не подключен") << label->objectName().toStdString();
        EXPECT_EQ(page.LMonSecPos->text(), "? x ?");
        EXPECT_EQ(page.LMonSecSize->text(), "? x ?");
        // With no bounds known for monitor 3, the test screen takes those of the primary monitor.
        EXPECT_EQ(page.FTestScreen->geometry(), QRect(0, 0, 1600, 1000));

        // The drop-down rebuilds the list: still one entry for it, selected.
        page.CBMonitorsDropDown();
        EXPECT_EQ(page.CBMonitors->count(), 3);
        EXPECT_EQ(page.CBMonitors->currentIndex(), 2);
        dialog.BBOkClick();
    }
    // The configured number is stored, not the entry's index 2, so the setting is still right once
    // the monitor is connected again.
    EXPECT_EQ(params->monitor, 3);
    EXPECT_TRUE(readFile("Lumiscript.ini").contains("monitor=3"));

    // Another monitor chosen and the unknown one chosen back.
    TSettingsForm dialog(settingsHost());
    TSettingsMonitors &page = *dialog.Monitors;
    page.CBMonitors->setCurrentIndex(1);
    // Rebuilding with another entry selected must neither move the selection nor drop the unknown
    // entry. That entry comes from the configured number, which stays 3 until OK.
    page.CBMonitorsDropDown();
    EXPECT_EQ(page.CBMonitors->currentIndex(), 1);
    page.CBMonitors->setCurrentIndex(2);
    // Entry 2 lies beyond the one connected monitor and therefore stands for the configured
    // number.
    EXPECT_EQ(page.SelectedMonitorNumber(), 3);
}

TEST_F(SettingsMonitorsDialog, TheDefaultSizeTakesFourDigitsAndAnEmptyFieldKeepsTheStoredSize)
{
    params->OutScreenWidth = 1024;
    params->OutScreenHeight = 768;
    TSettingsForm dialog(settingsHost());
    TSettingsMonitors &page = *dialog.Monitors;
    EXPECT_EQ(page.EMonDefWidth->text(), "1024");
    // The letter is dropped and the text ends after four digits: "12a345" becomes "1234".
    retype(page.EMonDefWidth, "12a345");
    EXPECT_EQ(page.EMonDefWidth->text(), "1234");
    // The field may stay empty while the dialog is open; only OK falls back to the stored height
    // of 768.
    retype(page.EMonDefHeight, "");
    EXPECT_EQ(page.EMonDefHeight->text(), "");
    dialog.BBOkClick();
    EXPECT_EQ(params->OutScreenWidth, 1234);
    EXPECT_EQ(params->OutScreenHeight, 768);
    EXPECT_TRUE(readFile("Lumiscript.ini").contains("height=768"));
}

TEST_F(SettingsMonitorsDialog, StoredMirrorEntriesGoIntoTheirRowsAndUnknownOnesIntoRowsOfTheirOwn)
{
    const Monitors::TScopedMonitors screens(QList<TMonitor>{Dell, Projector});
    // Four entries, one for each way a record can come: a monitor without a rectangle, a custom
    // row with one, a number that cannot be read, and a monitor beyond the two connected.
    writeFile("Lumiscript.ini", "[OutScreen]\r\nDoubleMonitors=\"1 1\",\"256 1 10 20 640 480 \",\"x 1\",\"5 0\"\r\n");
    params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
    // The assignment above destroyed the former settings object, so the global has to be moved to
    // the new one before anything reads it. The new object also lacks the Bible style, which is
    // added again below.
    Params = params.get();
    params->AddPluginParams(BibleModeName);
    TSettingsForm dialog(settingsHost());
    TSettingsMonitors &page = *dialog.Monitors;
    EXPECT_EQ(treeRowTexts(page.LVDoubleSlide),
              "Основной - Dell U2415 на DP-1 | HDMI-1 | Ручная настройка | " + Unknown + " | " + Unknown);
    ASSERT_EQ(page.MirrorRecords.size(), 5u);
    // Row 0 has no entry in the file and stays empty. The entries without a rectangle get 320 x
    // 240, "x" is read as -1, and 5 keeps its number although its row carries the same text as the
    // unreadable one.
    const QStringList records = {"0 0 0 0 0 0", "1 1 0 0 320 240", "256 1 10 20 640 480", "-1 1 0 0 320 240",
                                 "5 0 0 0 320 240"};
    const QList<Qt::CheckState> ticks = {Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked, Qt::Unchecked};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(recordText(*page.MirrorRecords[size_t(row)]), records[row]) << row;
        EXPECT_EQ(page.LVDoubleSlide->topLevelItem(row)->checkState(0), ticks[row]) << row;
        EXPECT_NE(page.MirrorRecords[size_t(row)]->TestScreen(), nullptr) << row;
    }

    // The list rebuilt by the drop-down keeps every row and its record, as
    // copies (which are at least 320 x 240).
    page.CBMonitorsDropDown();
    ASSERT_EQ(page.MirrorRecords.size(), 5u);
    EXPECT_EQ(recordText(*page.MirrorRecords[0]), "0 0 0 0 320 240");
    // Starts at row 1, because these records already have at least 320 x 240 and so come through
    // the copying unchanged.
    for (int row = 1; row < 5; ++row)
        EXPECT_EQ(recordText(*page.MirrorRecords[size_t(row)]), records[row]) << row;

    // OK stores them as they came, the unknown ones too.
    dialog.BBOkClick();
    // A rectangle is written only for the custom row, numbered 256. The unreadable entry is now
    // stored as -1, and the primary monitor, absent from the file before, has gained an entry.
    EXPECT_TRUE(readFile("Lumiscript.ini")
                    .contains("DoubleMonitors=\"0 0\",\"1 1\",\"256 1 10 20 640 480 \",\"-1 1\",\"5 0\""))
        << readFile("Lumiscript.ini").toStdString();
}

TEST_F(SettingsMonitorsDialog, ATickChangesItsRecordButNotWhileTheListIsRebuilt)
{
    const Monitors::TScopedMonitors screens(QList<TMonitor>{Dell, Projector});
    TSettingsForm dialog(settingsHost());
    TSettingsMonitors &page = *dialog.Monitors;
    tick(page.LVDoubleSlide, 1, true);
    EXPECT_TRUE(page.MirrorRecords[1]->Enabled);
    // The rebuild makes new items and new records, so both the box and the record are checked for
    // having kept the tick.
    page.CBMonitorsDropDown();
    EXPECT_EQ(page.LVDoubleSlide->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(page.MirrorRecords[1]->Enabled);

    // Set by hand to put the page in the state it has during a rebuild, when ticks changed by the
    // code must not reach the records.
    page.FRefreshingMonitors = true;
    tick(page.LVDoubleSlide, 1, false);
    EXPECT_TRUE(page.MirrorRecords[1]->Enabled);
    page.FRefreshingMonitors = false;
    // The box is already unticked while its record is still enabled, and unticking it again would
    // emit nothing. It is ticked first, so that the next call is a real change.
    tick(page.LVDoubleSlide, 1, true);
    tick(page.LVDoubleSlide, 1, false);
    EXPECT_FALSE(page.MirrorRecords[1]->Enabled);
}

TEST_F(SettingsMonitorsDialog, ACustomMirrorIsAddedEditedShownAndDeleted)
{
    const Monitors::TScopedMonitors screens(QList<TMonitor>{Dell, Projector});
    TSettingsForm dialog(settingsHost());
    TSettingsMonitors &page = *dialog.Monitors;
    page.PSBAddCustomMonitor->click();
    ASSERT_EQ(page.LVDoubleSlide->topLevelItemCount(), 3);
    EXPECT_EQ(page.LVDoubleSlide->topLevelItem(2)->text(0), "Ручная настройка");
    EXPECT_EQ(page.LVDoubleSlide->topLevelItem(2)->checkState(0), Qt::Checked);
    // 256 as the monitor number marks a custom row. The new row measures 256 x 256, less than the
    // width OK stores; the minimum is not applied while the row is edited.
    EXPECT_EQ(recordText(*page.MirrorRecords[2]), "256 1 0 0 256 256");

    // The custom row: its rectangle in the spin edits, which edit it.
    selectRow(page.LVDoubleSlide, 2);
    EXPECT_TRUE(page.PSBDelCustomMonitor->isEnabled());
    EXPECT_TRUE(page.PSBShowDoubleSlideWin->isEnabled());
    EXPECT_TRUE(page.JvSEDoubleMonX->isEnabled());
    EXPECT_EQ(page.JvSEDoubleMonWidth->value(), 256);
    page.JvSEDoubleMonX->setValue(100);
    page.JvSEDoubleMonY->setValue(50);
    EXPECT_EQ(recordText(*page.MirrorRecords[2]), "256 1 100 50 256 256");
    page.PSBShowDoubleSlideWin->click();
    // The pointer is borrowed: the record owns the test screen, which is gone once the row is
    // deleted.
    TTestScreenForm *screen = page.MirrorRecords[2]->TestScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->geometry(), QRect(100, 50, 256, 256));
    EXPECT_TRUE(lampLit(page, page.PSBShowDoubleSlideWin));
    // A height under 240 is accepted here and reaches the shown test screen at once.
    page.JvSEDoubleMonHeight->setValue(200);
    EXPECT_EQ(screen->geometry(), QRect(100, 50, 256, 200));

    // A monitor's row shows its bounds, not to be edited; its record takes them.
    selectRow(page.LVDoubleSlide, 1);
    EXPECT_FALSE(page.PSBDelCustomMonitor->isEnabled());
    EXPECT_FALSE(page.JvSEDoubleMonX->isEnabled());
    EXPECT_EQ(page.JvSEDoubleMonX->value(), 1600);
    EXPECT_EQ(page.JvSEDoubleMonWidth->value(), 1280);
    // Selecting the row filled its record with the monitor's bounds; the second number is still 0,
    // because selecting does not tick it.
    EXPECT_EQ(recordText(*page.MirrorRecords[1]), "1 0 1600 0 1280 1024");
    // The lamp tells about the selected row's test screen only, so it is dark although the custom
    // row's screen is still shown.
    EXPECT_FALSE(lampLit(page, page.PSBShowDoubleSlideWin));
    // The test screen of the custom row stays until it is switched off.
    EXPECT_TRUE(screen->isVisible());

    // Another page disables the show button.
    selectRow(page.LVDoubleSlide, 2);
    EXPECT_TRUE(lampLit(page, page.PSBShowDoubleSlideWin));
    // The custom row is still selected, so it is the change of the tab that disables the button
    // and puts out its lamp.
    dialog.PCSettings->setCurrentWidget(dialog.TSPath);
    EXPECT_FALSE(page.PSBShowDoubleSlideWin->isEnabled());
    EXPECT_FALSE(lampLit(page, page.PSBShowDoubleSlideWin));

    // Deleted: the record goes with its test screen, the last row is selected.
    const QPointer<TTestScreenForm> gone(screen);
    page.PSBDelCustomMonitorClick();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(page.LVDoubleSlide->topLevelItemCount(), 2);
    EXPECT_EQ(page.MirrorRecords.size(), 2u);
    // Only the two monitor rows are left. The last of them becomes current, and a monitor's row
    // cannot be deleted, hence the disabled button below.
    EXPECT_EQ(page.LVDoubleSlide->currentItem(), page.LVDoubleSlide->topLevelItem(1));
    EXPECT_FALSE(page.PSBDelCustomMonitor->isEnabled());

    // No row selected: everything off and 0.
    page.LVDoubleSlide->clearSelection();
    EXPECT_FALSE(page.PSBShowDoubleSlideWin->isEnabled());
    EXPECT_FALSE(page.JvSEDoubleMonX->isEnabled());
    EXPECT_EQ(page.JvSEDoubleMonX->value(), 0);
}

TEST_F(SettingsMonitorsDialog, ANewCustomMirrorIsStoredAtLeast320By240AndOpensItsMirrorWindow)
{
    const Monitors::TScopedMonitors screens(QList<TMonitor>{Dell, Projector});
    // Has to be in place before OK, which opens the mirror windows through this factory; TearDown
    // puts the former one back.
    InstallMirrorFormFactory();
    {
        TSettingsForm dialog(settingsHost());
        TSettingsMonitors &page = *dialog.Monitors;
        page.PSBAddCustomMonitor->click();
        selectRow(page.LVDoubleSlide, 2);
        page.PSBShowDoubleSlideWin->click();
        dialog.BBOkClick();
    }
    ASSERT_EQ(params->DoubleMonitors.Count(), 3);
    const TDoubleMonitor &custom = *params->DoubleMonitors[2];
    // OK raises the width from 256 to 320; the height of 256 is above the minimum of 240 and
    // stays.
    EXPECT_EQ(recordText(custom), "256 1 0 0 320 256");
    // The test screen's flag is not stored.
    EXPECT_FALSE(custom.TestScreenVisible);
    EXPECT_TRUE(readFile("Lumiscript.ini").contains("DoubleMonitors=\"0 0\",\"1 0\",\"256 1 0 0 320 256 \""));
    // Three entries are stored but only the custom one is ticked, so a single window opens.
    ASSERT_EQ(MirrorForms.size(), 1);
    EXPECT_EQ(MirrorForms[0]->geometry(), QRect(0, 0, 320, 256));

    // Cancel stores none of the rows' changes.
    TSettingsForm dialog(settingsHost());
    // The dialog works on records of its own. Unticking the custom row and adding another must
    // leave the three stored entries as they were.
    tick(dialog.Monitors->LVDoubleSlide, 2, false);
    dialog.Monitors->PSBAddCustomMonitor->click();
    dialog.BBCancelClick();
    EXPECT_EQ(params->DoubleMonitors.Count(), 3);
    EXPECT_TRUE(params->DoubleMonitors[2]->Enabled);
}

TEST_F(SettingsMonitorsDialog, TheTestScreensGoWithTheDialog)
{
    const Monitors::TScopedMonitors screens(QList<TMonitor>{Dell, Projector});
    params->monitor = 2;
    // Declared outside the inner scope, so that they can still be asked after the dialog is gone.
    QPointer<TTestScreenForm> output, mirror;
    {
        TSettingsForm dialog(settingsHost());
        TSettingsMonitors &page = *dialog.Monitors;
        page.PSBMainSlideWin->click();
        output = page.FTestScreen.get();
        ASSERT_FALSE(output.isNull());
        EXPECT_TRUE(output->isVisible());
        EXPECT_EQ(output->geometry(), QRect(1600, 0, 1280, 1024));
        EXPECT_TRUE(lampLit(page, page.PSBMainSlideWin));
        // A shown test screen must not take the focus away from the dialog the operator is working
        // in.
        EXPECT_TRUE(output->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(output->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        // Another monitor chosen: the shown test screen follows it.
        page.CBMonitors->setCurrentIndex(1);
        EXPECT_EQ(output->geometry(), QRect(0, 0, 1600, 1000));
        EXPECT_TRUE(output->isVisible());
        // The same button switches the test screen off again; the screen is hidden, not destroyed.
        page.PSBMainSlideWin->click();
        EXPECT_FALSE(output->isVisible());
        EXPECT_FALSE(lampLit(page, page.PSBMainSlideWin));

        // Selecting the row first gives its record the monitor's bounds, which the test screen
        // then takes.
        selectRow(page.LVDoubleSlide, 1);
        page.PSBShowDoubleSlideWin->click();
        mirror = page.MirrorRecords[1]->TestScreen();
        ASSERT_FALSE(mirror.isNull());
        EXPECT_TRUE(mirror->isVisible());
        EXPECT_EQ(mirror->geometry(), QRect(1600, 0, 1280, 1024));
    }
    // No events are handled after the scope ends, so both screens were destroyed together with the
    // dialog and not left for later deletion.
    EXPECT_TRUE(output.isNull());
    EXPECT_TRUE(mirror.isNull());
}

TEST_F(SettingsMonitorsDialog, WithoutALiveWindowThePreviewTakesTheSizeOfTheConfiguredMonitor)
{
    const Monitors::TScopedMonitors screens(QList<TMonitor>{Dell, Projector});
    params->monitor = 2;
    writeModule();
    startWindow();
    // No live window was created, so the size comes from monitor 2, the projector; the preview has
    // to use the same one.
    EXPECT_EQ(form->LiveWindowSize(), QSize(1280, 1024));
    EXPECT_EQ(QSize(Inside(form).PreviewForm->TargetWidth(), Inside(form).PreviewForm->TargetHeight()), QSize(1280, 1024));
}

TEST_F(SettingsMonitorsDialog, TheLiveWindowTheMirrorsThePreviewAndThePageNumberTheSameMonitors)
{
    const Monitors::TScopedMonitors screens(QList<TMonitor>{Dell, Projector});
    params->monitor = 2;
    // The monitor number is set before the start, because the live window is placed by it while
    // the main window starts.
    startWithLiveWindow();
    EXPECT_EQ(live->geometry(), Projector.Bounds);
    EXPECT_EQ(form->LiveWindowSize(), QSize(1280, 1024));
    EXPECT_EQ(QSize(Inside(form).PreviewForm->TargetWidth(), Inside(form).PreviewForm->TargetHeight()), QSize(1280, 1024));

    TSettingsForm dialog(settingsHost());
    TSettingsMonitors &page = *dialog.Monitors;
    EXPECT_EQ(page.CBMonitors->currentText(), "HDMI-1");
    EXPECT_EQ(page.STMonPos->text(), "X = 1600, Y = 0");
    EXPECT_EQ(page.LVDoubleSlide->topLevelItem(1)->text(0), "HDMI-1");
    // The projector mirrors the live window, which goes to the primary monitor.
    tick(page.LVDoubleSlide, 1, true);
    page.CBMonitors->setCurrentIndex(1);
    dialog.BBOkClick();
    EXPECT_EQ(params->monitor, 1);
    EXPECT_EQ(live->geometry(), Dell.Bounds);
    ASSERT_EQ(MirrorForms.size(), 1);
    EXPECT_EQ(MirrorForms[0]->geometry(), Projector.Bounds);
}

} // namespace
