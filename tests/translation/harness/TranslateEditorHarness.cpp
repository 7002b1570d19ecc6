// The translation editor on a real display (run it under xvfb-run): opened
// from the main window on the main window, a screenshot of its objects page
// and of a message page, with checks that its controls are shown inside the
// window, that the first row is selected, and that typing a translation
// turns a red row green; then the bulk web translation against a stub
// service, stopped while it runs.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" translate_editor_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/ColorUnit.h"
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/TranslateHookUnit.h"
#include "translation/LocalizeTranslateUnit.h"
#include "translation/TranslTextsUnit.h"
#include "translation/TranslateEditUnit.h"
#include "platform/MessageBoxUnit.h"
#include "tests/mainwindow/WindowTestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/translation/HandedWindow.h"
#include "tests/translation/WebStubServer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

// The && chain stops at the first step that fails, and the callback in run passes that false on.
// checkEditor depends on these very texts: TSBible must come out as caption "Bible" with hint
// "Bible texts", and TextMessages0 as "Verse" in the first message row.
bool writeScene()
{
    const QStringList settings = {"[settings]", "left=0", "top=0", "width=980", "height=760",
                                  "[BiblePath]", "0=\"Modules/RST/\"|1"};
    // A language to edit, with a few of the main window's texts translated.
    const QStringList english = {"[_info_]", "lang=English", "[MainForm]", "TextMessages0=Verse",
                                 "TSBible=Bible,~Bible texts~"};
    return InstallSampleTemplate() &&
           WriteJohnModule({"<p>1 В начале было Слово, и Слово было у Бога, и Слово было Бог."}) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings)) &&
           writeBytes(DataFolder + QStringLiteral("language/en.lng"), textBytes(english));
}

void settle(int ms = 300)
{
    // The condition is never true, so this runs for the whole of ms and handles events meanwhile,
    // which lets pending layout and painting happen.
    ProcessMessagesUntil([] { return false; }, ms);
}

// Copies the window's rectangle from the screen itself, so the picture shows what is really
// displayed there, window frame included, and also anything that happens to cover it.
void shoot(const QWidget &window, const QString &folder, const QString &name)
{
    settle();
    const QRect frame = window.frameGeometry();
    QGuiApplication::primaryScreen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .save(folder + QStringLiteral("/translate-editor-") + name + QStringLiteral(".png"));
}

// The editor marks a missing translation by colouring the label beside the edit, so the label's
// text colour is what tells the state: Label5 goes with the caption, Label6 with the hint.
bool marked(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText) == TColorToQColor(clRed);
}

bool shownInside(const QWidget *control, const QWidget *window)
{
    // The control's corner is mapped to the window's coordinates, so window must be an ancestor of
    // control. The whole rectangle has to fit: a control at x 900 that is 100 wide fails in a
    // window 980 wide. A control squeezed to no size fails too.
    const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
    return control->isVisible() && !inWindow.isEmpty() && window->rect().contains(inWindow);
}

// Runs on the open editor from the timer callback in run. It leaves its typed edits unsaved on
// purpose: the save question that run expects at closing comes from them.
void checkEditor(TLocalizeTranslateForm &editor, const QString &folder)
{
    editor.activateWindow();
    // Keyboard focus only takes effect in an active window, and activation arrives later as an
    // event, so it is awaited for up to five seconds.
    ProcessMessagesUntil([&] { return editor.isActiveWindow(); }, 5000);
    check(editor.windowTitle() == QStringLiteral("Локализация - MainForm"), "the caption names the main window");
    check(editor.CBFormsSelect->currentText() == QStringLiteral("MainForm") && editor.CBFormsSelect->isEnabled(),
          "the selector stands on MainForm and can be changed");
    check(editor.CBLangList->currentText() == QStringLiteral("English"), "the language list shows English");
    check(editor.LVObjects->topLevelItemCount() > 50, "the main window's rows are listed");
    check(editor.LVObjects->currentItem() == editor.LVObjects->topLevelItem(0) &&
              editor.LVObjects->currentItem()->isSelected(),
          "the first row is selected");
    // The casts give the braced list one element type; without them the different widget classes
    // could not stand in one list.
    for (QWidget *control : {static_cast<QWidget *>(editor.ToolBar1), static_cast<QWidget *>(editor.LVObjects),
                             static_cast<QWidget *>(editor.ENavNewHint), static_cast<QWidget *>(editor.GroupBox1),
                             static_cast<QWidget *>(editor.GroupBox2), static_cast<QWidget *>(editor.CBFormsSelect)})
        check(shownInside(control, &editor),
              qPrintable(control->objectName() + QStringLiteral(" lies inside the window")));
    // The row with a translation, in view.
    int translated = -1;
    // The index stays -1 when the key is missing, and the check below tests that first, so its &&
    // never reaches a row that is not there.
    for (int i = 0; i < editor.LVObjects->topLevelItemCount(); ++i)
        if (editor.LVObjects->topLevelItem(i)->text(0) == QStringLiteral("TSBible"))
            translated = i;
    check(translated >= 0 && editor.LVObjects->topLevelItem(translated)->text(4) == QStringLiteral("Bible") &&
              editor.LVObjects->topLevelItem(translated)->text(5) == QStringLiteral("Bible texts"),
          "the translated row shows its caption and hint");
    // Selecting the row runs LVObjectsChange, which fills the edits before the call returns, so
    // they can be checked at once.
    editor.SelectObjectRow(translated);
    check(editor.EObjCaptionTransl->text() == QStringLiteral("Bible") &&
              editor.EObjHintTransl->text() == QStringLiteral("Bible texts"),
          "the selected row's translations stand in its edits");
    check(!marked(editor.Label5), "a translated caption is not marked");
    shoot(editor, folder, QStringLiteral("objects"));

    // An untranslated row with a caption and a hint: red, until typed in.
    int untranslated = -1;
    // Takes the first row that lacks a caption translation but needs both a caption and a hint.
    // Only such a row can show the step between: one text typed, the row still red for the other.
    for (int i = 0; i < editor.LVObjects->topLevelItemCount() && untranslated < 0; ++i) {
        const QTreeWidgetItem *item = editor.LVObjects->topLevelItem(i);
        if (item->text(4).isEmpty() && CaptionTranslatable(item->text(2), item->text(0)) && !item->text(3).isEmpty())
            untranslated = i;
    }
    check(untranslated >= 0, "an untranslated row with a hint is listed");
    if (untranslated >= 0) {
        QTreeWidgetItem *item = editor.LVObjects->topLevelItem(untranslated);
        editor.SelectObjectRow(untranslated);
        check(item->foreground(0).color() == TColorToQColor(clRed) && marked(editor.Label5) && marked(editor.Label6),
              "the untranslated row and both its edits are red");
        editor.EObjCaptionTransl->setFocus();
        // insert counts as typing and emits textEdited, the signal the editor listens to. setText
        // would change the edit without the row or the language hearing of it.
        editor.EObjCaptionTransl->insert(QStringLiteral("Translated caption"));
        check(item->foreground(0).color() == TColorToQColor(clRed) && !marked(editor.Label5) && marked(editor.Label6),
              "with its caption typed, the row stays red for its hint");
        editor.EObjHintTransl->insert(QStringLiteral("Translated hint"));
        check(item->foreground(0).color() == TColorToQColor(clTranslationInOrder) && !marked(editor.Label6),
              "with both typed, the row is green");
        check(editor.IsModified() && editor.TBSave->isEnabled(), "typing enables saving");
        editor.EObjCaptionTransl->setFocus();
        shoot(editor, folder, QStringLiteral("objects-edited"));
    }

    editor.PageControl->setCurrentIndex(1);
    // Without a message page both pointers stay null; the check then fails and the block below is
    // skipped.
    TTranslTextsFrame *page = editor.Pages().Count() > 0 ? editor.Pages()[0] : nullptr;
    const QTreeWidget *texts = page ? page->LVTexts : nullptr;
    check(texts && texts->topLevelItemCount() > 10 && texts->topLevelItem(0)->text(2) == QStringLiteral("Verse"),
          "the first message page lists the main window's messages with a translation");
    if (page) {
        page->ENavOrigText->setFocus();
        // Typed in capitals while the message is written "Загрузка", so this also shows that the
        // search disregards letter case.
        page->ENavOrigText->insert(QStringLiteral("ЗАГРУЗКА"));
        check(page->EText->text().contains(QStringLiteral("Загрузка")), "the search selects the message typed");
        check(marked(page->Label14), "its missing translation is marked");
    }
    shoot(editor, folder, QStringLiteral("messages"));
}

// The bulk web translation on the main window's rows, its replies slowed
// down; a screenshot while it runs, then Stop.
void checkWebTranslation(TLocalizeTranslateForm &editor, TWebStubServer &stub, const QString &folder)
{
    // Each reply returns the text asked for with "Web " before it, the mark counted at the end. It
    // is cut after 40 bytes, so the client gets it in two pieces.
    stub.answer = [](const TWebStubServer::Request &request) {
        const QByteArray whole = TWebStubServer::http(TWebStubServer::translation("Web " + request.text));
        return TWebStubServer::Answer{{whole.left(40), whole.mid(40)}, 150};
    };
    bool running = false;
    stub.onRequest = [&](const TWebStubServer::Request &) {
        // Acts once only, when the count of requests stands at three, so that translations have
        // already arrived before Stop and there is something to keep.
        if (stub.requests.size() != 3)
            return;
        // The state exists only while the translation runs, so it is noted here and checked once
        // the command has returned.
        running = editor.TBWebTranslateStop->isVisible() && !editor.TBWebTranslateAll->isVisible()
                  && !editor.PageControl->isEnabled() && !editor.CBLangList->isEnabled();
        shoot(editor, folder, QStringLiteral("web-running"));
        editor.TBWebTranslateStop->trigger();
    };
    // Starting from a message page gives the later check for page 0 its meaning: the command
    // itself must have switched to the objects page.
    editor.PageControl->setCurrentIndex(1);
    // Answers Yes to the confirmation and records every box, so a count of exactly one also shows
    // that no error box followed.
    ScopedMessageBoxRecorder boxes(mrYes);
    editor.TBWebTranslateAll->trigger();
    check(boxes.shown.size() == 1, "the bulk web translation asks first and meets no error");
    check(running, "while it runs, Stop stands in place of the command and the pages wait");
    // A row can need two requests, one for its caption and one for its hint. If the third request
    // is a caption, its hint may still make a fourth before the row is done.
    check(stub.requests.size() >= 3 && stub.requests.size() <= 4, "Stop ends it after the current row");
    check(editor.PageControl->currentIndex() == 0 && editor.PageControl->isEnabled() &&
              editor.TBWebTranslateAll->isVisible() && !editor.TBWebTranslateStop->isVisible(),
          "afterwards the objects page is shown and usable again");
    qsizetype translated = 0;
    // Each request translates one cell, so the cells holding the mark, over the new caption and
    // new hint columns, must equal the requests.
    for (int i = 0; i < editor.LVObjects->topLevelItemCount(); ++i)
        for (int column : {4, 5})
            translated += editor.LVObjects->topLevelItem(i)->text(column).contains(QStringLiteral("Web "));
    check(translated == stub.requests.size(), "every translation made before Stop is kept");
    shoot(editor, folder, QStringLiteral("web-stopped"));
}

// The order matters: the engine before the main window, the editor and the stub's settings before
// the editor opens. The return value tells only whether the scene could be set up; failed checks
// are not in it.
int run(const QString &folder)
{
    // The program's language engine, on the data folder, running on English
    // before the main window records its texts.
    std::unique_ptr<TLocalize> engine;
    // Locals are destroyed in reverse order: first program with its main window, then this guard,
    // then the engine. The window can thus still use Localize while it closes, and the pointer is
    // cleared before its object is deleted.
    struct TEngineGuard
    {
        ~TEngineGuard() { Localize = nullptr; }
    } engineGuard;
    THarnessProgram program;
    const int rc = program.Start(folder, [&] {
        if (!writeScene())
            return false;
        engine = std::make_unique<TLocalize>();
        Localize = engine.get();
        Localize->LoadLanguage(QStringLiteral("en"));
        // The stem shows whether the language was really loaded; any other answer counts as a
        // scene that could not be set up.
        return Localize->LanguageStem() == QStringLiteral("en");
    });
    if (rc != 0)
        return rc;
    InstallTranslateEditor();
    // Declared after program, so it is destroyed first, while the main window still exists.
    const HandedWindow handed(*program.form);
    // The web translation service: a stub on this machine.
    TWebStubServer stub;
    if (!stub.listening())
        return 2;
    Params->Ini->WriteString(QStringLiteral("WebTranslateStrings"), QStringLiteral("Stub"), stub.urlTemplate());
    Params->Ini->WriteString(QStringLiteral("settings"), QStringLiteral("WebTranslateKey"),
                             QStringLiteral("Harness.Key"));
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    // ShowTranslateEditor does not return until the editor is closed, so the checks must run from
    // inside its event loop. The timer looks every 20 ms until the editor is visible.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (seen || !LocalizeTranslateForm || !LocalizeTranslateForm->isVisible())
            return;
        // Set before the checks start, because they process events themselves and a further
        // timeout must not begin them a second time.
        seen = true;
        poll.stop();
        checkEditor(*LocalizeTranslateForm, folder);
        checkWebTranslation(*LocalizeTranslateForm, stub, folder);
        // The edits are dropped: No to the save question.
        ScopedMessageBoxRecorder boxes(mrNo);
        LocalizeTranslateForm->ActionEsc->trigger();
        check(boxes.shown.size() == 1, "closing with edits asks to save them");
    });
    poll.start();
    // Starts as true so that false afterwards proves the call has set it.
    bool current = true;
    const bool ok = ShowTranslateEditor(program.form.get(), current);
    check(seen, "the editor opened on the main window");
    check(!ok && !current, "closing it unchanged answers Cancel");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
