// The songs page on a real display (run it under xvfb-run) with the sample
// songbook of `make run`: the page with its groups, songs and parts, a part
// clicked into the preview and shown on the live window, Down in the part
// list stepping into the next part, the journal and plan rows, the parts as
// cards in their kinds' colours, a word searched in the songbook with its
// results under the parts, the part colour legend dialog, edit mode and the
// attributes dialogs of a song and of the songbook, the quick-input boxes and
// the song menu with its groups, the song copy dialog, and a new part made in
// the part editor (its lines in the preview while typed), saved, and found
// again after a restart. Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" songs_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "plugins/ImportSongsDialogUnit.h"
#include "plugins/SongColorSetUnit.h"
#include "plugins/SongEditChunkUnit.h"
#include "plugins/SongEditNameUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/JournalPanelProbe.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

bool writeScene()
{
    const QStringList john = {"<h4>1", "<p>1 In the beginning was the Word, and the Word was with God."};
    QStringList settings = KjvHarnessSettings;
    settings.append(QStringLiteral("1=\"Modules/Songs.lmm\"|1"));
    settings += {QStringLiteral("[SongChunksColors]"), QStringLiteral("Verse=16762496,Куплет"),
                 QStringLiteral("Chorus=4259584,Припев,Refrain"), QStringLiteral("End=8421631")};
    if (!WriteKjvScene(john, 1) ||
        !QFile::copy(QStringLiteral(LUMI_SAMPLE_SONGBOOK), DataFolder + QStringLiteral("Modules/Songs.lmm")) ||
        !writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings)))
        return false;
    RegisterSongsPlugin();
    return true;
}

TAreaShot shoot(const QString &folder, const QString &name, const QWidget *widget)
{
    return shootArea(folder, QStringLiteral("songs-") + name, QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

int run(THarnessProgram &program, const QString &folder)
{
    TMainForm *form = program.form.get();
    auto *songs = static_cast<TSongsPluginFrame *>(form->FindPluginFrame(QStringLiteral("Songs")));
    check(songs && Inside(form).MainPageControl->tabText(2) == QStringLiteral("&Песни"), "the songs page is installed");
    if (!songs)
        return 0;
    pressKey(form, Qt::Key_3, Qt::ControlModifier);
    ProcessMessagesUntil([] { return false; }, 300);
    check(Inside(form).MainPageControl->currentIndex() == 2 && songs->isVisible(), "Ctrl+3 shows the songs page");
    const QStringList groups = rows(songs->LBGroup);
    check(groups.size() == 3 && groups[0] == QStringLiteral("Все песни"), "row 0 all songs, then the two groups");
    check(rows(songs->LBName).value(0) == QStringLiteral("1. Коль славен наш Господь в Сионе"),
          "songs are listed as \"n. Title\"");
    check(rows(songs->LBText).value(1).startsWith(QStringLiteral("Припев - Везде, Господь, везде Ты славен, | ")),
          "parts are listed as \"Name - line | line\"");
    shoot(folder, QStringLiteral("page"), form);

    clickRow(songs->LBName, 3);
    clickRow(songs->LBText, 1);
    ProcessMessagesUntil([] { return false; }, 300);
    check(Inside(form).PreviewForm->FReferCommon == QStringLiteral("Refrain") &&
              Inside(form).PreviewForm->FQuote.startsWith(QStringLiteral("This is my story")),
          "a clicked part is in the preview with its name as reference");
    form->ShowSlide();
    check(waitUntilIdle(*program.live), "the live window settles");
    check(program.live->FQuote == Inside(form).PreviewForm->FQuote, "the show puts the part on the live window");
    shoot(folder, QStringLiteral("part-shown"), form);
    shootArea(folder, QStringLiteral("songs-live"), program.live->geometry());

    songs->LBText->setFocus();
    pressKey(songs->LBText, Qt::Key_Down);
    pressKey(songs->LBText, Qt::Key_Down);
    ProcessMessagesUntil([] { return false; }, 300);
    check(songs->LBText->currentRow() == 3 && Inside(form).PreviewForm->FQuote.endsWith(QStringLiteral(" | ***")),
          "Down past the last page goes on to the next part; the song's last part ends with ***");
    shoot(folder, QStringLiteral("last-part"), form);

    // A show of another part is one more journal row; the song as a whole and
    // the part go into the plan.
    const int shown = songs->GetListCount(lkJournal);
    clickRow(songs->LBText, 0);
    form->ShowSlide();
    check(waitUntilIdle(*program.live), "the live window settles");
    songs->MenuItem1Click();
    songs->MIAddToPlanClick();
    ProcessMessagesUntil([] { return false; }, 300);
    check(shown >= 1 && songs->GetListCount(lkJournal) == shown + 1 && JournalPanelProbe(Inside(form).JournalPanel).LBHistoryPlug()->Count() == shown + 1,
          "each show of another part is a journal row");
    check(songs->GetListCount(lkPlan) == 2 && JournalPanelProbe(Inside(form).JournalPanel).LBPlanPlug()->Count() == 2, "the plan holds the song and the part");
    check(songs->GetItemHeadWidth(lkJournal, 0) > 0 && songs->GetItemHeadWidth(lkPlan, 0) > 0,
          "the rows' heads are drawn");
    QString hint;
    check(songs->GetItemHint(lkPlan, 0, hint) == QStringLiteral("Песня: \"Blessed Assurance\""),
          "a row's hint names its song");
    shoot(folder, QStringLiteral("journal"), form);

    // The parts as cards, tinted by the legend of the settings; then a word
    // searched in the songbook's own index.
    clickRow(songs->LBName, 0);
    songs->PngSBmanyLines->click();
    ProcessMessagesUntil([] { return false; }, 300);
    const int rowHeight = ListItemHeight(songs->LBText->font(), songs->LBText->logicalDpiY());
    check(songs->PngSBmanyLines->isChecked() &&
              songs->LBText->visualItemRect(songs->LBText->item(0)).height() > 2 * rowHeight,
          "many lines: each part is a card as high as its wrapped text");
    shoot(folder, QStringLiteral("cards"), form);
    if (!ProcessMessagesUntil([form] { return AllModulesSearchable(*form); }, 20000)) {
        std::printf("the word indexes were not built\n");
        return 2;
    }
    Inside(form).SearchPanel->SearchBox()->setFocus();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("славен"));
    QCoreApplication::sendEvent(Inside(form).SearchPanel->SearchBox(), &typed);
    ProcessMessagesUntil([songs] { return songs->LBSearchRes->isEnabled() && songs->FSearchResultCount > 0; }, 5000);
    check(songs->IsSearchPanelVisible() && songs->FSearchResultCount == 3 &&
              songs->LSearchResCount->text() == QStringLiteral("(3 совпадений)"),
          "\"славен\" finds the three parts of the first song that hold it, shown under the parts");
    TVirtualListBox *results = songs->LBSearchRes;
    const QRect second = results->visualRect(results->model()->index(1, 0));
    sendClick(results->viewport(), QPoint(second.right() - 20, second.center().y()));
    ProcessMessagesUntil([] { return false; }, 300);
    check(Inside(form).PreviewForm->FReferCommon == QStringLiteral("Припев") && songs->FResultIndex == 1,
          "a click on a result's text previews its part");
    check(songs->FSearchResults[0].Extra > 20, "the result rows are drawn, their heads measured");
    shoot(folder, QStringLiteral("search-results"), form);
    songs->SBHideSearchResult->click();
    ProcessMessagesUntil([] { return false; }, 200);
    check(!songs->IsSearchPanelVisible(), "X hides the results");

    // The legend dialog from the settings menu's copy of its item.
    int color = 0;
    check(songs->ClassifyChunkName(ChunkNameWords(QStringLiteral("Куплет 2")), color) == 0 && color == 16762496,
          "the legend is read from the settings");
    bool opened = false;
    QTimer::singleShot(300, [&] {
        auto *dialog = qobject_cast<TSongColorsetForm *>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        if (!dialog)
            return;
        // The refrain kind, "Припев" as the part editor names it.
        dialog->LVChunks->setCurrentItem(dialog->LVChunks->topLevelItem(1));
        ProcessMessagesUntil([] { return false; }, 200);
        check(dialog->LVChunks->topLevelItem(1)->text(0) == QStringLiteral("Припев") &&
                  dialog->LVChunks->topLevelItem(1)->text(1) == QStringLiteral("Припев, Refrain"),
              "the dialog lists a kind's alternative names");
        shoot(folder, QStringLiteral("legend"), dialog);
        dialog->BBCancel->click();
    });
    songs->NSongColorSetClick();
    check(opened, "the legend dialog opens");

    // Edit mode with its bars, and a song's attributes dialog.
    songs->TBEditMode->click();
    ProcessMessagesUntil([] { return false; }, 200);
    check(songs->CBNameEdit->isVisible() && songs->TBViewMode->isVisible(), "edit mode shows the edit bars");
    shoot(folder, QStringLiteral("edit-mode"), form);
    // The dialog a command opens, shot and cancelled; the title it shows.
    const auto shootAttributes = [&](QToolButton *command, const QString &name) {
        QString title;
        QTimer::singleShot(300, [&] {
            auto *dialog = qobject_cast<TSongEditNameForm *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ProcessMessagesUntil([] { return false; }, 200);
            title = dialog->windowTitle();
            check(!dialog->ETitle->text().isEmpty(), "the attributes dialog shows a title");
            shoot(folder, name, dialog);
            dialog->BBCancel->click();
        });
        command->click();
        return title;
    };
    check(shootAttributes(songs->TBChangeSong, QStringLiteral("song-attributes")) ==
              QStringLiteral("Редактирование атрибутов песни"),
          "the song's attributes dialog opens");
    check(shootAttributes(songs->TBParamEdit, QStringLiteral("songbook-attributes")) ==
              QStringLiteral("Редактирование атрибутов сборника"),
          "the songbook's attributes dialog opens");

    // The quick-input boxes: a song by its title words, a part by its text;
    // then the song menu with the groups to add the song to.
    songs->ENameFastInput->setFocus();
    typeText(songs->ENameFastInput, QStringLiteral("grace amaz"));
    check(songs->LBName->currentItem() && songs->LBName->currentItem()->text().endsWith(QStringLiteral("Amazing Grace")),
          "the song box finds a song by two words of its title");
    songs->ETextFastInput->setFocus();
    typeText(songs->ETextFastInput, QStringLiteral("fear"));
    ProcessMessagesUntil([] { return false; }, 200);
    check(songs->LBText->currentRow() > 0, "the part box finds a part by a word of its text");
    shoot(folder, QStringLiteral("quick-input"), form);
    songs->PMSongContext->popup(songs->LBName->mapToGlobal(songs->LBName->visualItemRect(songs->LBName->currentItem()).center()));
    ProcessMessagesUntil([] { return false; }, 300);
    auto *groupMenu = songs->PMSongContext->findChild<QMenu *>(QStringLiteral("NAddToGroup"));
    check(groupMenu && groupMenu->actions().size() == 2, "the song menu offers every group");
    songs->PMSongContext->setActiveAction(groupMenu->menuAction());
    groupMenu->popup(songs->PMSongContext->geometry().topRight() +
                     QPoint(0, songs->PMSongContext->actionGeometry(groupMenu->menuAction()).top()));
    ProcessMessagesUntil([] { return false; }, 300);
    shoot(folder, QStringLiteral("song-menu"), songs->PMSongContext);
    groupMenu->hide();
    songs->PMSongContext->hide();

    // The copy dialog of the songbook's own songs, one ticked, one found.
    bool copyShown = false;
    QTimer::singleShot(300, [&] {
        auto *dialog = qobject_cast<TImportSongsDialogForm *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        copyShown = true;
        dialog->CLBImportedSongs->item(0)->setCheckState(Qt::Checked);
        dialog->ESearchSong->setText(QStringLiteral("grace"));
        ProcessMessagesUntil([] { return false; }, 200);
        check(dialog->PngBBOk->isEnabled(), "a ticked song enables the copy");
        shoot(folder, QStringLiteral("copy-dialog"), dialog);
        dialog->PngBBCancel->click();
    });
    songs->N11->trigger();
    check(copyShown, "the copy dialog opens");
    songs->TBViewMode->click();
    check(!songs->EditMode(), "view mode again without changes");

    // A new part in the first song, typed in the part editor, saved, and
    // there again after a restart.
    songs->TBEditMode->click();
    clickRow(songs->LBGroup, 0);
    clickRow(songs->LBName, 0);
    const int parts = songs->LBText->count();
    QString typedPreview;
    QTimer::singleShot(300, [&] {
        auto *editor = qobject_cast<TSongEditChunkForm *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        editor->CBName->setEditText(QStringLiteral("Кода"));
        typeText(editor->MBody, QStringLiteral("Аминь,\nаминь."));
        ProcessMessagesUntil([] { return false; }, 300);
        typedPreview = Inside(form).PreviewForm->FQuote;
        shoot(folder, QStringLiteral("part-editor"), form);
        editor->BBSave->click();
    });
    songs->TBNewBody->click();
    check(typedPreview == QStringLiteral("Аминь, | аминь."), "the typed lines are in the preview while the editor is open");
    check(songs->LBText->count() == parts + 1 && songs->LBText->currentRow() == parts &&
              rows(songs->LBText).value(parts) == QStringLiteral("Кода - Аминь, | аминь."),
          "after OK the new part is the last row of the part list");
    songs->TBSaveClick();
    check(!songs->IsModified(), "the songbook is saved");
    songs->TBViewMode->click();
    ProcessMessagesUntil([] { return false; }, 200);
    shoot(folder, QStringLiteral("part-added"), form);

    program.CloseWithPluginPages();
    RegisterSongsPlugin();
    check(program.StartAgain(), "the program starts again");
    form = program.form.get();
    songs = static_cast<TSongsPluginFrame *>(form->FindPluginFrame(QStringLiteral("Songs")));
    check(songs != nullptr, "the songs page is there after the restart");
    if (!songs)
        return 0;
    pressKey(form, Qt::Key_3, Qt::ControlModifier);
    ProcessMessagesUntil([] { return false; }, 300);
    clickRow(songs->LBGroup, 0);
    clickRow(songs->LBName, 0);
    ProcessMessagesUntil([] { return false; }, 300);
    check(songs->LBText->count() == parts + 1 &&
              rows(songs->LBText).value(parts) == QStringLiteral("Кода - Аминь, | аминь."),
          "after the restart the new part is still the song's last part");
    shoot(folder, QStringLiteral("part-after-restart"), form);
    program.CloseWithPluginPages();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
