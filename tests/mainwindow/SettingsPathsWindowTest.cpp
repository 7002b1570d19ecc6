// The page "&Пути" of the settings dialog as the operator meets it: the module
// rows as loaded, moved, added and removed, the module search answered each
// way, the picture folders and the screenshot folder, and what OK stores and
// the main window then loads.
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/settings/SettingsPathsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "modules/ModuleSearchUnit.h"
#include "platform/CodePage.h"
#include "platform/FileDialogUnit.h"
#include "platform/MessageBoxUnit.h"
#include "platform/MonitorsUnit.h"

#include "tests/TestSupport.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/modules/BibleQtSamples.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

using BibleQtSamples::writeBytes;

// Fixture for the tests of one settings page. A test fills params, builds a TSettingsForm over
// settingsHost(), works the widgets of its Paths page and calls BBOkClick. The result is then read
// at up to three places: the lists in params, the text of Lumiscript.ini and the catalogue of the
// main window.
class PathsPage : public StartedWindow
{
protected:
    // The screen is set in the constructor, so it is in place before SetUp runs. Its size matches
    // the QSize given to TParams where a test restarts with fresh settings.
    PathsPage() : monitors({QRect(0, 0, 1600, 1000)}) {}

    void SetUp() override
    {
        StartedWindow::SetUp();
        // A test that replaces params has to repeat this assignment, because the value comes from
        // the TParams object it was asked of.
        CurrentPluginParams = params->AddPluginParams(BibleModeName);
    }
    void TearDown() override
    {
        // A derived fixture installs a callback that captures itself. Clearing it here keeps a
        // later search from calling into a fixture that is gone.
        SetModuleSearchRoots({});
        StartedWindow::TearDown();
    }

    // Gives the paths in row order, so one comparison checks order, additions and removals
    // together.
    static QStringList paths(const TSettingsPaths &page)
    {
        QStringList list;
        for (int i = 0; i < page.LVBiblesPath->topLevelItemCount(); ++i)
            list.append(page.ModulePath(i));
        return list;
    }
    // Scans the rows from the top, so the result is ascending whatever order they were selected
    // in.
    static QList<int> selectedRows(const TSettingsPaths &page)
    {
        QList<int> rows;
        for (int i = 0; i < page.LVBiblesPath->topLevelItemCount(); ++i)
            if (page.LVBiblesPath->topLevelItem(i)->isSelected())
                rows.append(i);
        return rows;
    }
    // Replaces the selection; an empty list leaves nothing selected. The row numbers must exist,
    // since topLevelItem gives null outside the range and it is dereferenced here.
    static void select(TSettingsPaths &page, const QList<int> &rows)
    {
        page.LVBiblesPath->clearSelection();
        for (int row : rows)
            page.LVBiblesPath->topLevelItem(row)->setSelected(true);
    }
    // Joins each stored path and its flag, as in "Modules/RST/|0", so that a wrong flag shows up
    // in the same comparison as a wrong path or order.
    static QStringList storedList(const TPathList &list)
    {
        QStringList entries;
        for (qsizetype i = 0; i < list.Count(); ++i)
            entries.append(list.Strings(i) + (list.Flag(i) ? "|1" : "|0"));
        return entries;
    }

    // Raw bytes, read anew at each call. Tests decode them with CodePage before looking for text,
    // and must call this after OK to see what OK wrote.
    QByteArray settingsFile() const { return readFile("Lumiscript.ini"); }

    Monitors::TScopedMonitors monitors;
};

TEST_F(PathsPage, RowsMoveAsABlockAndTheButtonsFollowTheSelection)
{
    for (const char *path : {"A/", "B/", "C/", "D/", "E/"})
        params->BiblePaths.Add(path, true);
    // Each selected row moves by one place and stays selected. With {1, 2} up, B and C pass A,
    // which lands behind them. With {1, 3} down, B passes C and D passes E, so the gap between the
    // two is kept and the selection becomes {2, 4}.
    const struct
    {
        QList<int> selected;
        bool up; // else down
        const char *order;
        QList<int> selectedAfter;
    } moves[] = {
        {{1, 2}, true, "B/ C/ A/ D/ E/", {0, 1}},
        {{2, 3}, false, "A/ B/ E/ C/ D/", {3, 4}},
        {{3}, true, "A/ B/ D/ C/ E/", {2}},
        {{1, 3}, false, "A/ C/ B/ E/ D/", {2, 4}},
    };
    for (const auto &m : moves) {
        // A new dialog for each case: a move changes only the rows of the page, and without OK
        // params still holds A to E, so each case starts from the same order.
        TSettingsForm dialog(settingsHost());
        TSettingsPaths &page = *dialog.Paths;
        select(page, m.selected);
        // Clicking a disabled button does nothing, so this check tells a button wrongly disabled
        // from a move that went wrong.
        ASSERT_TRUE((m.up ? page.SBUpBiblePath : page.SBDownBiblePath)->isEnabled());
        (m.up ? page.SBUpBiblePath : page.SBDownBiblePath)->click();
        EXPECT_EQ(paths(page).join(' '), m.order);
        EXPECT_EQ(selectedRows(page), m.selectedAfter) << m.order;
    }

    TSettingsForm dialog(settingsHost());
    TSettingsPaths &page = *dialog.Paths;
    // A direction is open only if no selected row is already at that end. {0, 4} touches both ends
    // and can go neither way, yet can be removed; {2, 3} touches neither and has all three
    // buttons.
    const struct
    {
        QList<int> selected;
        bool remove, up, down;
    } states[] = {
        {{}, false, false, false},
        {{0}, true, false, true},
        {{0, 4}, true, false, false},
        {{4}, true, true, false},
        {{2, 3}, true, true, true},
    };
    for (const auto &s : states) {
        select(page, s.selected);
        EXPECT_EQ(page.SBDelBiblePath->isEnabled(), s.remove) << s.selected.size();
        // value(0) gives 0 for the empty selection of the first case, where an index would be out
        // of range.
        EXPECT_EQ(page.SBUpBiblePath->isEnabled(), s.up) << s.selected.value(0);
        EXPECT_EQ(page.SBDownBiblePath->isEnabled(), s.down) << s.selected.value(0);
    }

    // Del removes the selected rows, Ins asks for a module.
    select(page, {1, 3});
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // Rows 1 and 3 are B and D.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(page.LVBiblesPath, &del);
    EXPECT_EQ(paths(page).join(' '), "A/ C/ E/");
    // The removed rows were the whole selection, so nothing is left for the button to act on.
    EXPECT_FALSE(page.SBDelBiblePath->isEnabled());
    // The chooser answers as if cancelled. That it was shown once proves the Ins key arrived, and
    // the row count stays at 3.
    ScopedFileDialogAnswer chooser(std::nullopt);
    QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QCoreApplication::sendEvent(page.LVBiblesPath, &ins);
    EXPECT_EQ(chooser.shown.size(), 1);
    EXPECT_EQ(paths(page).size(), 3);

    // Showing the page selects the first row when none is.
    select(page, {});
    dialog.show();
    dialog.PCSettings->setCurrentWidget(dialog.TSPath);
    EXPECT_EQ(selectedRows(page), QList<int>{0});
    // Tick and untick all.
    page.SBUnCheckAll->click();
    // Three rows are left after Del. They were stored with true and so begin ticked; unticking
    // first makes both clicks change something.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page.LVBiblesPath->topLevelItem(i)->checkState(mcName), Qt::Unchecked);
    page.SBCheckAll->click();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page.LVBiblesPath->topLevelItem(i)->checkState(mcName), Qt::Checked);
}

TEST_F(PathsPage, RowsShowTheModulesAndOkStoresThemForTheCatalogue)
{
    writeModule("RST", "Синодальный перевод", "RST", {{"Бытие", "Быт"}});
    writeModule("KJV", "King James", "KJV", {{"Genesis", "Gen"}});
    // The two writeModule calls have filled entries 0 and 1 of BiblePaths, so this switches King
    // James off. With the folderless entry added next, the list has one module of each kind:
    // enabled, disabled and not found.
    params->BiblePaths.SetFlag(1, false);
    params->BiblePaths.Add("Modules/Gone/", true);
    params->screenshotfolder = "ScreenShots/";
    startWindow();
    // Row 0 is expected to show "Есть" for its index, so the dialog may be opened only once the
    // index is ready.
    ASSERT_TRUE(waitUntil([&] { return AllModulesSearchable(*form); }));
    // Neither the disabled module nor the missing one gets into the catalogue.
    ASSERT_EQ(Inside(form).BibleModules.Count(), 1);

    {
        TSettingsForm dialog(settingsHost());
        TSettingsPaths &page = *dialog.Paths;
        QTreeWidget *list = page.LVBiblesPath;
        const QStringList headers = {"Название", "Сокращ.", "Индекс", "Путь"};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(list->headerItem()->text(c), headers[c]);
        EXPECT_EQ(list->columnWidth(mcName), 250);
        EXPECT_EQ(list->columnWidth(mcShortName), 60);
        EXPECT_EQ(list->columnWidth(mcIndex), 55);
        EXPECT_TRUE(list->isColumnHidden(mcReadable));
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // King James is not in the catalogue, yet its row carries both names, so a row's texts do
        // not depend on the module being loaded. The row not found has empty short name and index
        // and "0" in the hidden column.
        const struct
        {
            const char *name, *shortName, *index, *path, *readable;
            Qt::CheckState check;
        } rows[] = {
            // The enabled module was loaded and indexed; the disabled one was not.
            {"Синодальный перевод", "RST", "Есть", "Modules/RST/", "1", Qt::Checked},
            {"King James", "KJV", "Нет", "Modules/KJV/", "1", Qt::Unchecked},
            // A module not found keeps the state it was stored with.
            {"Не найдено", "", "", "Modules/Gone/", "0", Qt::Checked},
        };
        for (int i = 0; i < 3; ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            EXPECT_EQ(row->text(mcName), rows[i].name);
            EXPECT_EQ(row->text(mcShortName), rows[i].shortName);
            EXPECT_EQ(row->text(mcIndex), rows[i].index) << i;
            EXPECT_EQ(row->text(mcPath), rows[i].path);
            EXPECT_EQ(row->text(mcReadable), rows[i].readable);
            EXPECT_EQ(row->checkState(mcName), rows[i].check);
        }
        EXPECT_EQ(list->topLevelItem(2)->foreground(mcName).color(), QColor(Qt::gray));
        EXPECT_NE(list->topLevelItem(0)->foreground(mcName).color(), QColor(Qt::gray));
        EXPECT_EQ(page.EScreenShotFolder->text(), "ScreenShots/");

        // King James ticked, Синодальный unticked, the screenshot field emptied.
        list->topLevelItem(0)->setCheckState(mcName, Qt::Unchecked);
        // The two ticks are swapped, so the catalogue still counts one module after OK. Only its
        // name, checked below, shows that it was loaded again.
        list->topLevelItem(1)->setCheckState(mcName, Qt::Checked);
        page.EScreenShotFolder->clear();
        dialog.BBOkClick();
    }
    EXPECT_EQ(storedList(params->BiblePaths),
              (QStringList{"Modules/RST/|0", "Modules/KJV/|1", "Modules/Gone/|1"}));
    EXPECT_EQ(params->screenshotfolder, "");
    const QString file = CodePage::decodeTextFile(settingsFile());
    // The section is compared as one piece: numbering from 0 in row order, the path in quotes, the
    // flag behind a bar, and CR LF at each line end.
    EXPECT_TRUE(file.contains("[BiblePath]\r\n0=\"Modules/RST/\"|0\r\n1=\"Modules/KJV/\"|1\r\n2=\"Modules/Gone/\"|1\r\n"))
        << file.toStdString();
    // An emptied folder is written as a key without a value; the line is not dropped.
    EXPECT_TRUE(file.contains("screenshotfolder=\r\n"));
    // The catalogue has the ticked module only.
    ASSERT_EQ(Inside(form).BibleModules.Count(), 1);
    EXPECT_EQ(Inside(form).BibleModules[0]->Name, "King James");

    // Reopened, the rows are the same.
    TSettingsForm dialog(settingsHost());
    // This dialog is filled from params after the first one is gone, so the match shows that the
    // state went through the settings and not through the widgets.
    EXPECT_EQ(paths(*dialog.Paths), (QStringList{"Modules/RST/", "Modules/KJV/", "Modules/Gone/"}));
    EXPECT_EQ(dialog.Paths->LVBiblesPath->topLevelItem(1)->checkState(mcName), Qt::Checked);
    EXPECT_EQ(dialog.Paths->EScreenShotFolder->text(), "");
}

// A module whose folder is away for one start (a USB stick not plugged in)
// is shown as not found, keeps the state it was stored with through a
// settings OK, and is back in the catalogue when its folder is.
TEST_F(PathsPage, AModuleMissingAtOneStartKeepsItsStoredStateAndIsBackWithItsFolder)
{
    writeModule("RST", "Синодальный перевод", "RST", {{"Бытие", "Быт"}});
    writeModule("USB", "King James", "KJV", {{"Genesis", "Gen"}});
    writeModule("Off", "Reina-Valera", "RV", {{"Génesis", "Gén"}});
    params->BiblePaths.SetFlag(2, false);
    params->UpdateIniFile();
    // Renaming leaves the entries in BiblePaths pointing at folders that are not there. The result
    // is asserted, because with a failed rename the test would run on modules that are present.
    ASSERT_TRUE(QDir(DataFolder + "Modules").rename("USB", "USB-away"));
    ASSERT_TRUE(QDir(DataFolder + "Modules").rename("Off", "Off-away"));
    startWindow();
    ASSERT_EQ(Inside(form).BibleModules.Count(), 1);
    {
        TSettingsForm dialog(settingsHost());
        QTreeWidget *list = dialog.Paths->LVBiblesPath;
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // Both rows read as not found, whatever their flags. The check boxes, tested after the
        // loop, still differ: USB ticked, Off unticked.
        for (int row : {1, 2}) {
            EXPECT_EQ(list->topLevelItem(row)->text(mcName), "Не найдено") << row;
            EXPECT_EQ(list->topLevelItem(row)->foreground(mcName).color(), QColor(Qt::gray)) << row;
        }
        EXPECT_EQ(list->topLevelItem(1)->checkState(mcName), Qt::Checked);
        EXPECT_EQ(list->topLevelItem(2)->checkState(mcName), Qt::Unchecked);
        // OK without any edit. It must not turn the tick of a module not found into 0, or the
        // module would stay out after its folder returns.
        dialog.BBOkClick();
    }
    EXPECT_EQ(storedList(params->BiblePaths), (QStringList{"Modules/RST/|1", "Modules/USB/|1", "Modules/Off/|0"}));
    EXPECT_TRUE(CodePage::decodeTextFile(settingsFile()).contains("1=\"Modules/USB/\"|1\r\n"));

    // The next start with the folders back: the enabled one is there again.
    form.reset();
    // The order matters: the window goes first, then the global pointer is cleared, and only then
    // is the object it pointed to destroyed.
    Params = nullptr;
    params.reset();
    ASSERT_TRUE(QDir(DataFolder + "Modules").rename("USB-away", "USB"));
    ASSERT_TRUE(QDir(DataFolder + "Modules").rename("Off-away", "Off"));
    // The new settings are built from the file that OK wrote, so the flags of the second start
    // come from disk.
    params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
    Params = params.get();
    CurrentPluginParams = params->AddPluginParams(BibleModeName);
    startWindow();
    // RST and USB. The folder of Off is back as well, but its flag was stored as 0, so it stays
    // out.
    ASSERT_EQ(Inside(form).BibleModules.Count(), 2);
    EXPECT_EQ(Inside(form).BibleModules[1]->Name, "King James");
    EXPECT_EQ(Inside(form).CTSBooks->Tabs()->Count(), 2);
}

TEST_F(PathsPage, AChosenModuleIsAddedInItsRealSpellingAndAnyOtherFileIsRefused)
{
    writeModule("KJV", "King James", "KJV", {{"Genesis", "Gen"}});
    // The file is renamed before its folder, since both paths here still use the old folder name.
    // The entry made by writeModule then points nowhere, which is why the list is cleared and
    // filled anew.
    ASSERT_TRUE(QFile::rename(DataFolder + "Modules/KJV/bibleqt.ini", DataFolder + "Modules/KJV/BIBLEQT.INI"));
    ASSERT_TRUE(QFile::rename(DataFolder + "Modules/KJV", DataFolder + "Modules/KingJames"));
    params->BiblePaths.Clear();
    params->BiblePaths.Add("Modules/Gone/", false);
    TSettingsForm dialog(settingsHost());
    TSettingsPaths &page = *dialog.Paths;
    select(page, {0});
    {
        ScopedFileDialogAnswer chooser(DataFolder + "Modules/KingJames/BIBLEQT.INI");
        page.SBAddBiblePath->click();
        ASSERT_EQ(chooser.shown.size(), 1);
        const FileDialogRequest &asked = chooser.shown[0];
        EXPECT_EQ(asked.mode, FileDialogMode::OpenFile);
        ASSERT_EQ(asked.filters.size(), 3);
        EXPECT_EQ(asked.filters[0].patterns, (QStringList{"bibleqt.ini", "*.lmm"}));
        EXPECT_EQ(asked.filters[0].description, "All supported modules (bibleqt.ini, *.lmm)");
        EXPECT_EQ(asked.filters[2].description, "Lumiscript modules (*.lmm)");
        // Starts at the selected row's folder.
        EXPECT_EQ(asked.folder, DataFolder + "Modules/Gone/");
        EXPECT_EQ(asked.parent, &dialog);
    }
    ASSERT_EQ(page.LVBiblesPath->topLevelItemCount(), 2);
    const QTreeWidgetItem *added = page.LVBiblesPath->topLevelItem(1);
    // For a bibleqt.ini module the path is that of the folder, cut down to the part below the data
    // folder and with a separator at its end. The capitals of the file name do not keep it from
    // being recognised.
    EXPECT_EQ(added->text(mcPath), "Modules/KingJames/");
    EXPECT_EQ(added->text(mcName), "King James");
    EXPECT_EQ(added->checkState(mcName), Qt::Checked);
    EXPECT_EQ(page.LVBiblesPath->currentItem(), added);
    // The new row becomes the current one but not a selected one, and the earlier selection of row
    // 0 is dropped.
    EXPECT_TRUE(page.LVBiblesPath->selectedItems().isEmpty());

    // A module file outside the data folder keeps its whole path.
    {
        // The capital extension is accepted too. Unlike a bibleqt.ini module, this kind is listed
        // by the file itself, not by its folder.
        ScopedFileDialogAnswer chooser(QString("/media/stick/Songs.LMM"));
        page.SBAddBiblePath->click();
    }
    EXPECT_EQ(page.ModulePath(2), "/media/stick/Songs.LMM");
    // Unreadable when chosen: listed unticked, stored like any row.
    EXPECT_EQ(page.LVBiblesPath->topLevelItem(2)->text(mcName), "Не найдено");
    // Differs from a stored entry that is not found, which keeps its tick: a newly chosen one
    // starts without.
    EXPECT_EQ(page.LVBiblesPath->topLevelItem(2)->checkState(mcName), Qt::Unchecked);

    // Any other file: text 6 as a warning, nothing added; cancelling adds nothing.
    ScopedMessageBoxRecorder boxes;
    {
        ScopedFileDialogAnswer chooser(DataFolder + "Modules/KingJames/readme.txt");
        page.SBAddBiblePath->click();
    }
    {
        ScopedFileDialogAnswer chooser(std::nullopt);
        page.SBAddBiblePath->click();
    }
    // One box for two attempts: the wrong file was answered with a warning, the cancelled chooser
    // with silence.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, SettingsTextMessages.value(stNoBibleQuoteModule));
    EXPECT_EQ(boxes.shown[0].caption, "Внимание");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(page.LVBiblesPath->topLevelItemCount(), 3);

    dialog.BBOkClick();
    EXPECT_EQ(storedList(params->BiblePaths),
              (QStringList{"Modules/Gone/|0", "Modules/KingJames/|1", "/media/stick/Songs.LMM|0"}));
}

// The module search over a small tree in place of the computer's disks.
class ModuleSearchPage : public PathsPage
{
protected:
    void SetUp() override
    {
        PathsPage::SetUp();
        disk = DataFolder + "disk/";
        // The content is no real module. The search has to count these files by their names alone.
        ASSERT_TRUE(writeBytes(disk + "Bibles/RST/bibleqt.ini", "x"));
        // A module inside the folder of another, its file name in other capitals: the walk must go
        // on below a find and compare names without regard to case.
        ASSERT_TRUE(writeBytes(disk + "Bibles/RST/Inner/BibleQT.ini", "x"));
        ASSERT_TRUE(writeBytes(disk + "songs.lmm", "x"));
        // The link leads from Bibles back to the root. Followed, it would list the same modules
        // again under longer paths.
        ASSERT_TRUE(QFile::link(disk, disk + "Bibles/loop"));
        SetModuleSearchRoots([this] {
            // The walk is about to start: the bottom panel shows its progress.
            // What the operator does meanwhile is done here, before the
            // small tree could be walked through.
            seenDuringSearch = dialog->Notebook->currentWidget() == dialog->NotebookFind &&
                               !dialog->PCSettings->isEnabled();
            if (duringSearch)
                duringSearch();
            return QStringList{disk};
        });
        // Added before the dialog is built, as the page takes its rows from params. This row lets
        // the tests tell appending from replacing.
        params->BiblePaths.Add("Modules/Old/", true);
        dialog = std::make_unique<TSettingsForm>(settingsHost());
    }
    void TearDown() override
    {
        // The dialog has to go before the base class takes down what it was built on.
        dialog.reset();
        PathsPage::TearDown();
    }

    // The search with its two questions answered.
    void search(int first, int second)
    {
        ScopedMessageBoxRecorder boxes;
        answers = {first, second};
        // The request is appended first, so size() - 1 is the place of the current question: the
        // first box gets answers[0], the second answers[1]. A question beyond these would get
        // mrCancel.
        SetMessageBoxHandler([&](const MessageBoxRequest &r) {
            boxes.shown.append(r);
            return answers.value(boxes.shown.size() - 1, mrCancel);
        });
        dialog->Paths->SBSearchTexts->click();
        // The click returns only after the search and its questions are over. The requests are
        // copied because the recorder ends with this method.
        asked = boxes.shown;
    }

    QString disk;
    std::unique_ptr<TSettingsForm> dialog;
    // Run from the roots callback, once the search panel is up and before the walk has its roots.
    // Empty means the operator does nothing meanwhile.
    std::function<void()> duringSearch;
    // Set by the roots callback and not reset between searches, so a test that expects false must
    // check it before any search that gets as far as the walk.
    bool seenDuringSearch = false;
    QList<int> answers;
    QList<MessageBoxRequest> asked;
};

TEST_F(ModuleSearchPage, NoAppendsTheFindsUntickedYesReplacesTheRows)
{
    search(mrYes, mrNo);
    EXPECT_TRUE(seenDuringSearch);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].text, SettingsTextMessages.value(stSearchModulesQuestion));
    EXPECT_EQ(asked[0].caption, "Поиск");
    EXPECT_EQ(asked[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked[1].text, "Найдено 3 " + SettingsTextMessages.value(stReplaceFoundModules));
    EXPECT_EQ(asked[1].caption, "Найдено");
    EXPECT_EQ(asked[1].buttons, MsgButtons::YesNoCancel);
    TSettingsPaths &page = *dialog->Paths;
    // Each module once, the loop not followed.
    EXPECT_EQ(paths(page), (QStringList{"Modules/Old/", disk + "songs.lmm", disk + "Bibles/RST/",
                                        disk + "Bibles/RST/Inner/"}));
    // Row 0 is the entry stored earlier with true; the finds are rows 1 to 3.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(page.LVBiblesPath->topLevelItem(i)->checkState(mcName), Qt::Unchecked);
    EXPECT_EQ(dialog->Notebook->currentWidget(), dialog->NotebookDefault);
    EXPECT_TRUE(dialog->PCSettings->isEnabled());
    EXPECT_EQ(dialog->LShowFold->text(), "4"); // disk, Bibles, RST, Inner
    EXPECT_EQ(dialog->LFindText->text(), "3");

    search(mrYes, mrYes);
    // Yes drops all four rows, the finds of the first search among them, so each module is listed
    // once and "Modules/Old/" is gone.
    EXPECT_EQ(paths(page), (QStringList{disk + "songs.lmm", disk + "Bibles/RST/", disk + "Bibles/RST/Inner/"}));

    // The finds are stored collapsed against the data folder.
    dialog->BBOkClick();
    // The test tree lies inside the data folder, so its full paths shrink to "disk/...". They are
    // stored with 0 because nobody ticked them.
    EXPECT_EQ(storedList(params->BiblePaths),
              (QStringList{"disk/songs.lmm|0", "disk/Bibles/RST/|0", "disk/Bibles/RST/Inner/|0"}));
}

TEST_F(ModuleSearchPage, CancelOrNoAddsNothing)
{
    const QStringList before = {"Modules/Old/"};
    // The second answer goes unused: after No to the first question the roots are not even asked
    // for, which is why seenDuringSearch stays false.
    search(mrNo, mrYes); // no search at all
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(seenDuringSearch);
    // Here the walk does run to its end, and the finds are dropped at the second question.
    search(mrYes, mrCancel);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(paths(*dialog->Paths), before);

    // "Отмена" of the bottom panel during the walk: no second question.
    duringSearch = [this] { dialog->BCancelSearch->click(); };
    search(mrYes, mrYes);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(paths(*dialog->Paths), before);
    EXPECT_EQ(dialog->Notebook->currentWidget(), dialog->NotebookDefault);
    EXPECT_TRUE(dialog->PCSettings->isEnabled());
}

TEST_F(ModuleSearchPage, ClosingTheDialogDuringTheWalkCancelsIt)
{
    // reject() closes the dialog but does not delete it; the fixture still owns it, so its result
    // and rows can be read afterwards.
    duringSearch = [this] { dialog->reject(); };
    search(mrYes, mrYes);
    EXPECT_EQ(asked.size(), 1);
    // The dialog gives its own code here, not the 0 of QDialog::Rejected.
    EXPECT_EQ(dialog->result(), 2);
    EXPECT_EQ(paths(*dialog->Paths), QStringList{"Modules/Old/"});
}

TEST_F(PathsPage, PictureFoldersAndTheScreenshotFolderAreChosenAndStored)
{
    params->PicturePaths.Clear();
    params->PicturePaths.Add("Pictures/", true);
    params->PicturePaths.Add("/srv/backgrounds/", false);
    TSettingsForm dialog(settingsHost());
    TSettingsPaths &page = *dialog.Paths;
    QListWidget *list = page.LBBackPict;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Pictures/");
    // The item carries the subfolder flag of its folder under UserRole, next to the path shown as
    // its text.
    EXPECT_TRUE(list->item(0)->data(Qt::UserRole).toBool());
    EXPECT_FALSE(list->item(1)->data(Qt::UserRole).toBool());
    // After loading no row is current, and both buttons work on the current row.
    EXPECT_FALSE(page.SBDelPath->isEnabled());
    EXPECT_FALSE(page.SBSubFolder->isEnabled());

    // Adding starts at the first folder when none is current.
    ASSERT_TRUE(QDir().mkpath(DataFolder + "Фоны"));
    {
        ScopedFileDialogAnswer chooser(DataFolder + "Фоны");
        page.SBAddPath->click();
        ASSERT_EQ(chooser.shown.size(), 1);
        EXPECT_EQ(chooser.shown[0].mode, FileDialogMode::Folder);
        EXPECT_EQ(chooser.shown[0].title, "Выберите каталог фоновых рисунков");
        EXPECT_EQ(chooser.shown[0].folder, DataFolder + "Pictures/");
        // The same chooser now answers as cancelled. The count of 3 below covers both clicks: one
        // folder added, none for the second.
        chooser.answer = std::nullopt;
        page.SBAddPath->click();
    }
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), "Фоны/");
    // A newly added folder starts with its subfolders switched off.
    EXPECT_FALSE(list->item(2)->data(Qt::UserRole).toBool());

    // The subfolder switch of the current folder.
    list->setCurrentRow(1);
    EXPECT_TRUE(page.SBDelPath->isEnabled());
    EXPECT_TRUE(page.SBSubFolder->isEnabled());
    page.SBSubFolder->click();
    EXPECT_TRUE(list->item(1)->data(Qt::UserRole).toBool());
    // Removes "Pictures/". The flag switched on for the second folder must move up with its row,
    // as the stored "/srv/backgrounds/|1" shows.
    list->setCurrentRow(0);
    page.SBDelPath->click();
    EXPECT_EQ(list->count(), 2);

    {
        ScopedFileDialogAnswer chooser(QString("/home/u/Снимки"));
        // The relative text of the field is what the chooser's starting folder is worked out from,
        // so it is set before the click.
        dialog.Paths->EScreenShotFolder->setText("ScreenShots/");
        page.PngSBAddScreenShotPath->click();
        ASSERT_EQ(chooser.shown.size(), 1);
        EXPECT_EQ(chooser.shown[0].title, "Выберите папку для сохранения скриншотов");
        EXPECT_EQ(chooser.shown[0].folder, DataFolder + "ScreenShots/");
    }
    // A folder outside the data folder keeps its full path and gains the separator that the answer
    // lacked.
    EXPECT_EQ(page.EScreenShotFolder->text(), "/home/u/Снимки/");

    dialog.BBOkClick();
    EXPECT_EQ(storedList(params->PicturePaths), (QStringList{"/srv/backgrounds/|1", "Фоны/|0"}));
    EXPECT_EQ(params->screenshotfolder, "/home/u/Снимки/");
    const QString file = CodePage::decodeTextFile(settingsFile());
    EXPECT_TRUE(file.contains("[PicturePath]\r\n0=\"/srv/backgrounds/\"|1\r\n1=\"Фоны/\"|0\r\n")) << file.toStdString();
    EXPECT_TRUE(file.contains("screenshotfolder=/home/u/Снимки/\r\n"));

    // A typed folder inside the data folder is stored relative to it, with its separator.
    TSettingsForm again(settingsHost());
    again.Paths->EScreenShotFolder->setText(DataFolder + "Shots");
    again.BBOkClick();
    EXPECT_EQ(params->screenshotfolder, "Shots/");
}

} // namespace
