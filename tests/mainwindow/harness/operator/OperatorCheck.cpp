#include "mainwindow/BackgroundChoicesUnit.h"
#include "mainwindow/PreviewAreaUnit.h"
#include "mainwindow/StylePanelUnit.h"
#include "mainwindow/TextPageUnit.h"
#include "tests/mainwindow/harness/operator/OperatorCheck.h"

#include "mainwindow/CoolTabSet.h"
#include "mainwindow/DIBFlowImagesUnit.h"
#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainMenuUnit.h"
#include "mainwindow/SearchPanelUnit.h"
#include "mainwindow/SettingsPathsUnit.h"
#include "mainwindow/SettingsUnit.h"
#include "mainwindow/VerseListUnit.h"
#include "mainwindow/cDIBSFlowImages.h"
#include "output/SlideConstructUnit.h"
#include "platform/ColorDialogUnit.h"
#include "platform/FileDialogUnit.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "translation/LocalizeTranslateUnit.h"
#include "tests/mainwindow/harness/operator/OperatorInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include <poll.h>
#include <unistd.h>

namespace In = OperatorInput;

namespace {

// The live commands a burst is made of, and the keys or buttons that give them.
const QStringList BurstCommands = {"f5", "esc", "next", "prev", "blank", "black", "show-button", "hide-button"};

// The module folders the settings may take away and bring back.
const QStringList AwayModules = {"KJV", "RV1909"};

// The main menu's items that are not live commands, by their menu.
const QList<QPair<QString, QString>> StillMenuItems = {
    {"N18", "N19"}, {"N18", "N20"}, {"N18", "N29"}, {"N18", "N21"}, {"N18", "N22"}, {"N18", "N31"},
    {"N18", "N32"}, {"N18", "N33"}, {"N18", "N28"}, {"N14", "NTranslate"}, {"N4", "N6"}, {"N4", "N5"}};
// The main menu's live commands: the item and the command it gives.
const QList<QPair<QString, QString>> LiveMenuItems = {
    {"N24", "show"}, {"N25", "hide"}, {"N35", "blank"}, {"N34", "black"}, {"N30", "common"}};

} // namespace

// ===========================================================================
// Actions as lines, the generator

QString TOperatorAction::Text() const
{
    QStringList words = {Kind};
    for (QString arg : Args) {
        // One line per action: a typed line break is written as \n.
        arg.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        words.append(arg.isEmpty() || arg.contains(QLatin1Char(' ')) ? QLatin1Char('"') + arg + QLatin1Char('"')
                                                                     : arg);
    }
    return words.join(QLatin1Char(' '));
}

std::optional<TOperatorAction> TOperatorAction::Parse(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return std::nullopt;
    QStringList words = QProcess::splitCommand(trimmed);
    if (words.isEmpty())
        return std::nullopt;
    TOperatorAction action;
    action.Kind = words.takeFirst();
    for (QString &word : words)
        word.replace(QLatin1String("\\n"), QLatin1String("\n"));
    action.Args = words;
    return action;
}

quint64 TOperatorRandom::Next()
{
    // splitmix64
    quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int TOperatorRandom::Below(int n)
{
    return n <= 0 ? 0 : int(Next() % quint64(n));
}

// ===========================================================================
// The model: what the checks compare besides the live window

struct TOperatorCheck::TModelState
{
    TPreviewView Preview;
    int Page = 0;
    int BibleHistory = 0, TextHistory = 0, PluginJournal = 0;
    quint64 PreviewBackground = 0;
    QString SlideBackgroundFile;
    // The control with the keyboard focus.
    QString Focus;
    // The search results are shown under the verse list.
    bool ResultsShown = false;
    bool SearchHits = false;
    // The reference box is red on the Bible page.
    bool Unresolved = false;
    // A show now would take a plan entry whose translation is not installed.
    bool PlanModuleMissing = false;
    // The first translation is the module whose book file is missing.
    bool DamagedModule = false;
    // The verse list is the source and holds no verse (a book whose file is missing).
    bool EmptyVerseList = false;
    // A show now would take a plan entry whose book's file is missing.
    bool PlanBookMissing = false;
    // The songs page edits its songbook.
    bool SongsEditing = false;
};

namespace {

// Whether a Bible plan entry can be shown: its translation installed, its
// book's file there.
void planEntryState(const TMainForm &form, const TQuote *entry, bool &moduleMissing, bool &bookMissing)
{
    moduleMissing = bookMissing = false;
    if (!entry || entry->ModuleShortName.isEmpty())
        return;
    const TModuleItem *module = nullptr;
    for (const TModuleItem *candidate : form.BibleModules)
        if (candidate->ShortName == entry->ModuleShortName)
            module = candidate;
    if (!module) {
        moduleMissing = true;
        return;
    }
    TQuote place;
    place.Assign(*entry);
    if (const TBook *book = ResolveFlatBook(module, place))
        bookMissing = !QFileInfo::exists(QDir(DataFolder).filePath(module->Path + book->PathName));
}

} // namespace

TOperatorCheck::TOperatorCheck(const Options &options)
    : m_options(options), m_random(options.Seed), m_liveRect(TOperatorScene::LiveRect)
{
}

TOperatorCheck::~TOperatorCheck()
{
    m_modalGuard.reset();
    m_program.reset();
    Localize = nullptr;
    m_localize.reset();
    ReleasePluginFrameList();
    SetMessageBoxHandler({});
    SetFileDialogHandler({});
    SetColorDialogHandler({});
}

TMainForm &TOperatorCheck::form() const
{
    return *m_program->form;
}

TSlideForm &TOperatorCheck::live() const
{
    return *m_program->live;
}

TSongsPluginFrame *TOperatorCheck::songs() const
{
    return static_cast<TSongsPluginFrame *>(form().FindPluginFrame(QStringLiteral("Songs")));
}

int TOperatorCheck::page() const
{
    return form().MainPageControl->currentIndex();
}

QStringList TOperatorCheck::visibleLists() const
{
    QStringList names;
    const QStringList all = {"LBClass",        "LBBook",        "LBChapter",     "LBVerse",       "LBSearchRes",
                             "LBHistoryBible", "LBPlanBible",   "LBHistoryText", "LBPlanText",    "LBHistoryPlug",
                             "LBPlanPlug",     "Songs.LBGroup", "Songs.LBName",  "Songs.LBText",  "Songs.LBSearchRes"};
    for (const QString &name : all) {
        QAbstractItemView *view = list(name);
        if (view && view->isVisible() && view->isEnabled() && view->model()->rowCount() > 0)
            names.append(name);
    }
    return names;
}

QAbstractItemView *TOperatorCheck::list(const QString &name) const
{
    TMainForm &f = form();
    if (name.startsWith(QLatin1String("Songs."))) {
        TSongsPluginFrame *frame = songs();
        if (!frame)
            return nullptr;
        const QString own = name.mid(6);
        if (own == QLatin1String("LBGroup"))
            return frame->LBGroup;
        if (own == QLatin1String("LBName"))
            return frame->LBName;
        if (own == QLatin1String("LBText"))
            return frame->LBText;
        if (own == QLatin1String("LBSearchRes"))
            return frame->LBSearchRes;
        return nullptr;
    }
    const QHash<QString, QAbstractItemView *> lists = {
        {"LBClass", f.LBClass},
        {"LBBook", f.LBBook},
        {"LBChapter", f.LBChapter},
        {"LBVerse", f.LBVerse},
        {"LBSearchRes", f.SearchPanel->ResultList()},
        {"LBHistoryBible", f.JournalPanel->LBHistoryBible},
        {"LBPlanBible", f.JournalPanel->LBPlanBible},
        {"LBHistoryText", f.JournalPanel->LBHistoryText},
        {"LBPlanText", f.JournalPanel->LBPlanText},
        {"LBHistoryPlug", f.JournalPanel->LBHistoryPlug},
        {"LBPlanPlug", f.JournalPanel->LBPlanPlug}};
    return lists.value(name);
}

QString TOperatorCheck::focusName() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QString();
    const QStringList names = {"LBClass",        "LBBook",        "LBChapter",     "LBVerse",       "LBSearchRes",
                               "LBHistoryBible", "LBPlanBible",   "LBHistoryText", "LBPlanText",    "LBHistoryPlug",
                               "LBPlanPlug",     "Songs.LBGroup", "Songs.LBName",  "Songs.LBText",  "Songs.LBSearchRes"};
    for (const QString &name : names) {
        QAbstractItemView *view = list(name);
        if (view && (focus == view || view->isAncestorOf(focus)))
            return name;
    }
    if (TSongsPluginFrame *frame = songs())
        if (focus == frame->ETextFastInput)
            return QStringLiteral("Songs.ETextFastInput");
    return focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className()) : focus->objectName();
}

bool TOperatorCheck::linked(int page)
{
    // What the operator sees on the page the first time, then what they set.
    if (!m_linked.contains(page) && page == this->page())
        m_linked[page] = form().StylePanel->CBLinkSlides->isChecked();
    return m_linked.value(page);
}

bool TOperatorCheck::settle()
{
    // A posted command, then the fades and animations it starts, then the
    // frames reaching the X server.
    In::Pause(40);
    const bool idle = In::WaitFor(
        [this] {
            return !live().FadesRunning() && !live().AnimationRunning() && !QApplication::activePopupWidget() &&
                   !QApplication::activeModalWidget();
        },
        10000);
    In::Pause(60);
    // Once more: the end of a fade can post a switch that waited for it.
    In::WaitFor([this] { return !live().FadesRunning() && !live().AnimationRunning(); }, 5000);
    In::Pause(40);
    return idle;
}

TLiveView TOperatorCheck::capture()
{
    // The window lies where the settings put it (its size may have changed).
    if (live().isVisible())
        m_liveRect = QRect(live().mapToGlobal(QPoint(0, 0)), live().size());
    return CaptureLiveView(form(), live(), m_liveRect);
}

TOperatorCheck::TModelState TOperatorCheck::model() const
{
    TMainForm &f = form();
    TModelState state;
    state.Preview = CapturePreview(f);
    state.Page = page();
    state.BibleHistory = f.JournalPanel->LBHistoryBible->count();
    state.TextHistory = f.JournalPanel->LBHistoryText->count();
    if (TSongsPluginFrame *frame = songs()) {
        state.PluginJournal = frame->GetListCount(lkJournal);
        state.SongsEditing = frame->EditMode();
    }
    state.PreviewBackground = PictureFingerprint(f.DIBImageListMain.Item(TMainForm::miPreviewBackground).get());
    {
        const std::lock_guard lock(f.BackgroundChoices->SlidePicker->Lock());
        const int slideBg = f.BackgroundChoices->SlidePicker->ItemIndex();
        if (slideBg >= 0 && slideBg < f.BackgroundChoices->SlidePicker->Items().Count())
            state.SlideBackgroundFile = f.BackgroundChoices->SlidePicker->Items().GetObject(slideBg)->FileName;
    }
    state.Focus = focusName();
    state.ResultsShown = f.SearchPanel->Results->isVisible();
    state.SearchHits = !f.SearchPanel->Results->SearchHits.isEmpty();
    // A show is refused from the red reference box itself; once the focus
    // left it, the preview (which the reference did not move) is shown.
    state.Unresolved = state.Page == 0 && f.QuickInput.FastInputUnresolved && f.focusWidget() == f.EFastInput;
    if (state.Page == 0 && f.QuoteSource == TMainForm::qsPlan)
        planEntryState(f, RowQuote(f.JournalPanel->LBPlanBible, f.JournalPanel->LBPlanBible->currentRow()),
                       state.PlanModuleMissing, state.PlanBookMissing);
    const TModuleItem *module = f.CurrentModule();
    state.DamagedModule = state.Page == 0 && module && module->ShortName == TOperatorScene::BrokenModule();
    state.EmptyVerseList = state.Page == 0 && f.QuoteSource == TMainForm::qsVerseList && f.LBVerse->count() == 0;
    return state;
}

// ===========================================================================
// Start

bool TOperatorCheck::Start()
{
    SetMessageBoxHandler([this](const MessageBoxRequest &request) { return answerBox(request); });
    SetFileDialogHandler([this](const FileDialogRequest &request) { return answerFileDialog(request); });
    SetColorDialogHandler([this](const ColorDialogRequest &request) { return answerColour(request); });
    m_program = std::make_unique<THarnessProgram>();
    const int started = m_program->Start(m_options.Folder, [this] {
        if (!m_options.Scene.Write())
            return false;
        // The program's start-up: the language engine on the data folder
        // with the language of the settings, the songs page.
        m_localize = std::make_unique<TLocalize>();
        Localize = m_localize.get();
        LoadStartupLanguage();
        RegisterSongsPlugin();
        return true;
    });
    if (started != 0)
        return false;
    InstallTranslateEditor();
    if (!In::WaitFor([this] { return AllModulesSearchable(form()); }, 60000)) {
        std::printf("the word indexes were not built\n");
        return false;
    }
    // A dialog an action opens without meaning to (a double click that edits
    // a song part, the attributes of a song) is closed as the operator would.
    m_modalGuard = std::make_unique<QTimer>();
    m_modalGuard->setInterval(400);
    QObject::connect(m_modalGuard.get(), &QTimer::timeout, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || m_modalExpected)
            return;
        m_notes.append(QStringLiteral("%1 opened; Escape").arg(modal->objectName().isEmpty()
                                                                     ? QString::fromLatin1(modal->metaObject()->className())
                                                                     : modal->objectName()));
        In::Key(Qt::Key_Escape);
    });
    m_modalGuard->start();
    settle();
    m_commonOn = Params && Params->ShowCommonBackGr;
    m_outputSize = QSize(live().width(), live().height());
    m_view = capture();
    const TModelState state = model();
    m_chosenBackground[page()] = state.PreviewBackground;
    m_chosenBackgroundFile[page()] = state.SlideBackgroundFile;
    return true;
}

// ===========================================================================
// Hands

bool TOperatorCheck::click(QWidget *widget, const QPoint &pos, Qt::MouseButton button,
                           Qt::KeyboardModifiers modifiers)
{
    if (In::Click(widget, pos, button, modifiers))
        return true;
    m_notes.append(QStringLiteral("missed: ") + In::LastMiss());
    m_missed = true;
    return false;
}

bool TOperatorCheck::clickCentre(QWidget *widget)
{
    return widget && click(widget, widget->rect().center());
}

void TOperatorCheck::ensureKeyboard()
{
    const QWindow *window = In::KeyWindow();
    if (!window || !window->isVisible()) {
        // No window has the keyboard (one that had it went away): a window
        // manager gives it to the main window, as the X server alone does not.
        m_notes.append(QStringLiteral("no window had the keyboard; the main window takes it"));
        form().activateWindow();
        In::WaitFor([this] { return form().isActiveWindow(); }, 2000);
    }
}

void TOperatorCheck::key(int key, Qt::KeyboardModifiers modifiers)
{
    ensureKeyboard();
    In::Key(key, modifiers);
}

bool TOperatorCheck::withModal(const std::function<void()> &open, const std::function<void(QWidget *)> &handle)
{
    bool handled = false;
    m_modalExpected = true;
    QTimer poll;
    poll.setInterval(30);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (handled || !modal)
            return;
        handled = true;
        poll.stop();
        In::Pause(150);
        handle(modal);
        // Whatever the handler left open is closed as the operator would.
        if (QApplication::activeModalWidget() == modal) {
            m_notes.append(QStringLiteral("the dialog stayed open; Escape"));
            In::Key(Qt::Key_Escape);
        }
    });
    poll.start();
    open();
    // A dialog opened from a posted command comes after the click.
    if (!handled)
        In::WaitFor([&] { return handled; }, 1500);
    In::WaitFor([&] { return !QApplication::activeModalWidget(); }, 15000);
    poll.stop();
    m_modalExpected = false;
    if (!handled)
        m_notes.append(QStringLiteral("no dialog opened"));
    return handled;
}

bool TOperatorCheck::chooseMenu(const QString &menuName, const QString &itemName)
{
    QMenuBar *bar = form().MainMenu;
    QMenu *menu = bar->findChild<QMenu *>(menuName);
    if (!menu)
        return false;
    QAction *item = nullptr;
    if (itemName.startsWith(QLatin1String("language:"))) {
        // The language menu's items carry no names: the n-th language.
        const QList<QAction *> items = menu->actions();
        const int index = FirstLanguageItem + itemName.mid(9).toInt();
        item = index < items.size() ? items[index] : nullptr;
    } else {
        item = form().FindMenuItem(itemName);
    }
    if (!item || !item->isVisible())
        return false;
    if (!click(bar, bar->actionGeometry(menu->menuAction()).center()))
        return false;
    if (!In::WaitFor([menu] { return menu->isVisible(); }, 3000)) {
        m_notes.append(QStringLiteral("the menu did not open"));
        return false;
    }
    In::Pause(50);
    return click(menu, menu->actionGeometry(item).center());
}

bool TOperatorCheck::contextMenu(QAbstractItemView *view, int row, QMenu *menu, const QString &item)
{
    if (!view || !view->isVisible() || row < 0 || row >= view->model()->rowCount())
        return false;
    if (!click(view->viewport(), In::RowPoint(view, row), Qt::RightButton))
        return false;
    QMenu *shown = menu;
    if (!In::WaitFor(
            [&shown] {
                if (!shown)
                    shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return shown && shown->isVisible();
            },
            2000)) {
        m_notes.append(QStringLiteral("the context menu did not open"));
        return false;
    }
    In::Pause(50);
    QAction *action = shown->findChild<QAction *>(item);
    if (!action)
        for (QAction *candidate : shown->actions())
            if (candidate->objectName() == item)
                action = candidate;
    if (!action || !action->isEnabled() || !action->isVisible()) {
        m_notes.append(QStringLiteral("no item %1 to choose").arg(item));
        In::Key(Qt::Key_Escape);
        return false;
    }
    return click(shown, shown->actionGeometry(action).center());
}

bool TOperatorCheck::clickListRow(const QString &name, int row, const QString &where, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemView *view = list(name);
    if (!view || row < 0 || row >= view->model()->rowCount())
        return false;
    const QPoint at = In::RowPoint(view, row, where == QLatin1String("head") ? 4 : -1);
    return click(view->viewport(), at, Qt::LeftButton, modifiers);
}

bool TOperatorCheck::wheel(const QString &name, int notches)
{
    QAbstractItemView *view = list(name);
    if (!view || !view->isVisible())
        return false;
    if (In::Wheel(view->viewport(), view->viewport()->rect().center(), notches))
        return true;
    m_notes.append(QStringLiteral("missed: ") + In::LastMiss());
    return false;
}

bool TOperatorCheck::typeReference(const QString &text, const QString &after)
{
    QLineEdit *edit = form().EFastInput;
    if (!edit->isVisible())
        return false;
    if (!clickCentre(edit))
        return false;
    key(Qt::Key_A, Qt::ControlModifier);
    In::Type(text);
    In::Pause(50);
    if (after == QLatin1String("tab"))
        key(Qt::Key_Tab);
    return true;
}

bool TOperatorCheck::quickInput(const QString &which, const QString &text)
{
    // The key takes the box; the text typed over what it held.
    TMainForm &f = form();
    const int keys[] = {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9};
    const QStringList names = {"book", "chapter", "verse"};
    const int index = int(names.indexOf(which));
    if (index < 0)
        return false;
    key(keys[index]);
    In::Pause(30);
    QLineEdit *edits[] = {f.EBookFastInput, f.EChaptFastInput, f.EVersFastInput};
    if (!edits[index]->hasFocus()) {
        m_notes.append(QStringLiteral("the %1 box did not take the focus").arg(which));
        return false;
    }
    key(Qt::Key_A, Qt::ControlModifier);
    In::Type(text);
    return true;
}

bool TOperatorCheck::search(const QString &words)
{
    QLineEdit *edit = form().SearchPanel->ESearch;
    if (!edit->isVisible())
        return false;
    if (!clickCentre(edit))
        return false;
    key(Qt::Key_A, Qt::ControlModifier);
    In::Type(words);
    // The results come back from the search thread.
    In::WaitFor(
        [this] {
            return form().SearchPanel->ResultList()->isEnabled() && (!songs() || songs()->LBSearchRes->isEnabled());
        },
        3000);
    In::Pause(100);
    return true;
}

void TOperatorCheck::changeSetting(QWidget *dialog, const QString &change)
{
    const auto child = [dialog](const char *name) { return dialog->findChild<QWidget *>(QString::fromLatin1(name)); };
    const auto typeInto = [this](QWidget *edit, const QString &text) {
        if (edit && clickCentre(edit)) {
            key(Qt::Key_A, Qt::ControlModifier);
            In::Type(text);
        }
    };
    if (change == QLatin1String("fade")) {
        auto *edit = qobject_cast<QLineEdit *>(child("ECrossfadeTime"));
        if (edit)
            typeInto(edit, edit->text() == QLatin1String("80") ? QStringLiteral("120") : QStringLiteral("80"));
    } else if (change == QLatin1String("separator")) {
        clickCentre(child("CBSeparatorTenVerses"));
    } else if (change == QLatin1String("bold")) {
        clickCentre(child("JvgSBQuoteBold"));
    } else if (change == QLatin1String("quote-italic")) {
        clickCentre(child("JvgSBQuoteItalic"));
    } else if (change == QLatin1String("refer-bold")) {
        clickCentre(child("JvgSBRefBold"));
    } else if (change == QLatin1String("line-up") || change == QLatin1String("line-down")) {
        if (auto *slider = qobject_cast<QSlider *>(child("TBLineInterval")); slider && clickCentre(slider)) {
            // The click pages the slider; the keys set it where the operator wants it.
            key(change == QLatin1String("line-up") ? Qt::Key_Right : Qt::Key_Left);
        }
    } else if (change == QLatin1String("size")) {
        // The live window's own rectangle (the custom one of the settings),
        // between its first size and a smaller one of the same shape.
        auto *width = qobject_cast<QSpinBox *>(child("JvSECustomWidth"));
        auto *height = qobject_cast<QSpinBox *>(child("JvSECustomHeight"));
        if (width && height && width->isVisible()) {
            const bool first = width->value() == TOperatorScene::LiveRect.width();
            typeInto(width, QString::number(first ? 560 : TOperatorScene::LiveRect.width()));
            typeInto(height, QString::number(first ? 315 : TOperatorScene::LiveRect.height()));
        } else {
            m_notes.append(QStringLiteral("the live window's rectangle is not offered"));
        }
    } else if (change == QLatin1String("monitor")) {
        // Another display chosen, then the rectangle of the settings again.
        if (auto *monitors = qobject_cast<QComboBox *>(child("CBMonitors")); monitors && monitors->count() > 1) {
            const int was = monitors->currentIndex();
            for (int target : {was == 0 ? 1 : 0, was}) {
                if (!clickCentre(monitors))
                    break;
                QAbstractItemView *popup = monitors->view();
                if (!In::WaitFor([popup] { return popup->isVisible(); }, 2000))
                    break;
                In::Pause(80);
                click(popup->viewport(), In::RowPoint(popup, target));
                In::Pause(120);
            }
        }
    } else if (change == QLatin1String("default-keys")) {
        clickCentre(child("PSBDefaultHotKey"));
    } else if (change == QLatin1String("add-folder")) {
        m_fileAnswers.append(TOperatorScene::ExtraPictureFolder());
        clickCentre(child("SBAddPath"));
    } else if (change == QLatin1String("remove-folder")) {
        auto *folders = qobject_cast<QListWidget *>(child("LBBackPict"));
        for (int row = 0; folders && row < folders->count(); ++row)
            if (folders->item(row)->text().contains(QLatin1String("Photos"))) {
                click(folders->viewport(), In::RowPoint(folders, row));
                clickCentre(child("SBDelPath"));
                break;
            }
    } else if (change.startsWith(QLatin1String("module-away:")) || change.startsWith(QLatin1String("module-back:"))) {
        const QString folder = change.mid(12);
        auto *modules = qobject_cast<QTreeWidget *>(child("LVBiblesPath"));
        if (!modules)
            return;
        if (change.startsWith(QLatin1String("module-away:"))) {
            for (int row = 0; row < modules->topLevelItemCount(); ++row) {
                QTreeWidgetItem *item = modules->topLevelItem(row);
                if (!item->text(mcPath).contains(QStringLiteral("Modules/") + folder + QLatin1Char('/')))
                    continue;
                modules->scrollToItem(item);
                click(modules->viewport(), modules->visualItemRect(item).center());
                clickCentre(child("SBDelBiblePath"));
                break;
            }
        } else {
            m_fileAnswers.append(DataFolder + QStringLiteral("Modules/") + folder + QStringLiteral("/bibleqt.ini"));
            clickCentre(child("SBAddBiblePath"));
        }
    }
    In::Pause(100);
}

bool TOperatorCheck::settings(int pageIndex, const QString &change, bool ok)
{
    return withModal([this] { chooseMenu(QStringLiteral("N13"), QStringLiteral("NSettings")); },
                     [&](QWidget *modal) {
                         auto *dialog = qobject_cast<TSettingsForm *>(modal);
                         if (!dialog) {
                             m_notes.append(QStringLiteral("another dialog than the settings opened"));
                             return;
                         }
                         QTabBar *tabs = dialog->PCSettings->tabBar();
                         if (pageIndex < tabs->count())
                             click(tabs, tabs->tabRect(pageIndex).center());
                         In::Pause(100);
                         // The settings the live slide takes its look from, as
                         // the dialog shows them.
                         const auto readLook = [dialog](QMap<QString, int> &look, QSize &size) {
                             for (const char *name : {"JvgSBQuoteBold", "JvgSBQuoteItalic", "JvgSBQuoteUnderline",
                                                      "JvgSBRefBold", "JvgSBRefItalic", "JvgSBRefUnderline"}) {
                                 auto *button = dialog->findChild<QToolButton *>(QString::fromLatin1(name));
                                 look[QString::fromLatin1(name)] = button && button->isChecked() ? 1 : 0;
                             }
                             if (auto *slider = dialog->findChild<QSlider *>(QStringLiteral("TBLineInterval")))
                                 look[QStringLiteral("line")] = slider->value();
                             if (auto *box = dialog->findChild<QComboBox *>(QStringLiteral("JvFontCBQuote")))
                                 look[QStringLiteral("quote-font:") + box->currentText()] = 1;
                             auto *monitors = dialog->findChild<QComboBox *>(QStringLiteral("CBMonitors"));
                             auto *width = dialog->findChild<QSpinBox *>(QStringLiteral("JvSECustomWidth"));
                             auto *height = dialog->findChild<QSpinBox *>(QStringLiteral("JvSECustomHeight"));
                             if (monitors && monitors->currentIndex() == 0 && width && height)
                                 size = QSize(width->value(), height->value());
                         };
                         if (m_lookToggles.isEmpty()) {
                             // The first time: the look the slide was shown with.
                             const QString unknown = lookKey();
                             readLook(m_lookToggles, m_outputSize);
                             if (m_looks.contains(unknown))
                                 m_looks.insert(lookKey(), m_looks.take(unknown));
                         }
                         const QString look = lookKey();
                         changeSetting(dialog, change);
                         if (ok) {
                             QMap<QString, int> chosen;
                             QSize size = m_outputSize;
                             readLook(chosen, size);
                             m_lookToggles = chosen;
                             m_outputSize = size;
                             m_lookChanged = lookKey() != look;
                         }
                         clickCentre(ok ? dialog->BBOk : dialog->BBCancel);
                     });
}

bool TOperatorCheck::pickPicture(bool common, int cell)
{
    TMainForm &f = form();
    TDIBFlowImages *picker = common ? f.BackgroundChoices->CommonPicker : f.BackgroundChoices->SlidePicker;
    if (!clickCentre(common ? f.StylePanel->PngSBSelCommonBg : f.StylePanel->PngSBSelSlideBg))
        return false;
    TDIBFlowImagesForm *window = picker->Form();
    if (!In::WaitFor([window] { return window->isVisible() && window->isActiveWindow(); }, 3000)) {
        m_notes.append(QStringLiteral("the picker did not open"));
        return false;
    }
    In::Pause(150);
    // The cells the operator sees, in reading order.
    window->LayoutGrid();
    QList<QPoint> cells;
    QList<int> seen;
    for (int row = 0; row <= window->Rows(); ++row)
        for (int column = 0; column < window->Columns(); ++column) {
            const QPoint at(window->ItemWidth() * column + window->ItemWidth() / 2,
                            window->ItemHeight() * row + window->ItemHeight() / 2);
            if (at.y() >= window->DIBIC->height())
                continue;
            const int index = window->HitTest(at.x(), at.y());
            if (index >= 0 && !seen.contains(index)) {
                seen.append(index);
                cells.append(at);
            }
        }
    if (cells.isEmpty()) {
        In::Key(Qt::Key_Escape);
        return false;
    }
    click(window->DIBIC, cells[cell % cells.size()]);
    In::Pause(150);
    if (window->isVisible())
        clickCentre(window->PngSBBClose);
    return true;
}

bool TOperatorCheck::pickTemplate(int index)
{
    QComboBox *box = form().StylePanel->CBAnimScheme;
    if (!box->isVisible() || index >= box->count() || !clickCentre(box))
        return false;
    QAbstractItemView *popup = box->view();
    if (!In::WaitFor([popup] { return popup->isVisible(); }, 2000)) {
        m_notes.append(QStringLiteral("the template list did not open"));
        return false;
    }
    In::Pause(100);
    return click(popup->viewport(), In::RowPoint(popup, index));
}

bool TOperatorCheck::designer()
{
    return withModal([this] { chooseMenu(QStringLiteral("N13"), QStringLiteral("NSlideConstr")); },
                     [&](QWidget *modal) {
                         auto *designer = qobject_cast<TSlideConstructorForm *>(modal);
                         if (!designer) {
                             m_notes.append(QStringLiteral("another dialog than the designer opened"));
                             return;
                         }
                         TOutScreenForm *canvas = designer->Canvas;
                         if (clickCentre(designer->BBAnimation)) {
                             In::WaitFor([canvas] { return canvas->AnimationRunning(); }, 3000);
                             In::WaitFor([canvas] { return !canvas->AnimationRunning() && canvas->FPhase == 0; },
                                         8000);
                         }
                         In::Pause(100);
                         In::Key(Qt::Key_Escape);
                     });
}

bool TOperatorCheck::planAdd()
{
    TMainForm &f = form();
    if (page() == 1) {
        return f.TSText->SBAddTextToPlan->isEnabled() && clickCentre(f.TSText->SBAddTextToPlan);
    }
    QAbstractItemView *view = page() == 0 ? static_cast<QAbstractItemView *>(f.LBVerse)
                              : songs()   ? static_cast<QAbstractItemView *>(songs()->LBText)
                                          : nullptr;
    QMenu *menu = page() == 0 ? f.PMVerseContext : songs() ? songs()->PMTextContext : nullptr;
    if (!view || !menu || !view->isVisible() || view->model()->rowCount() == 0)
        return false;
    // Where the selection is, or the first row.
    const int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    return contextMenu(view, row, menu, QStringLiteral("MIAddToPlan"));
}

bool TOperatorCheck::planMove(bool up)
{
    TMainForm &f = form();
    QAction *action = up ? f.JournalPanel->TBPlanUp : f.JournalPanel->TBPlanDown;
    QWidget *button = f.JournalPanel->TBPlan->widgetForAction(action);
    return action->isEnabled() && button && clickCentre(button);
}

bool TOperatorCheck::planFile(bool load, const QString &file, bool emptyFirst)
{
    TMainForm &f = form();
    m_fileAnswers.append(file.isEmpty() ? std::optional<QString>() : DataFolder + QStringLiteral("plans/") + file);
    m_boxAnswers.append(load ? (emptyFirst ? mrYes : mrNo) : mrYes);
    QWidget *button = f.JournalPanel->TBPlan->widgetForAction(load ? f.JournalPanel->TBPlanOpen
                                                                    : f.JournalPanel->TBPlanSave);
    return button && clickCentre(button);
}

bool TOperatorCheck::typeText(const QString &field, const QString &text)
{
    TMainForm &f = form();
    QWidget *edit = field == QLatin1String("header") ? static_cast<QWidget *>(f.TSText->ETextHeader)
                                                     : static_cast<QWidget *>(f.TSText->MText);
    if (!edit->isVisible() || !clickCentre(edit))
        return false;
    if (field == QLatin1String("header"))
        key(Qt::Key_A, Qt::ControlModifier);
    else
        key(Qt::Key_End, Qt::ControlModifier);
    In::Type(text);
    return true;
}

void TOperatorCheck::tidyUp()
{
    // A menu, a list or a picker left open, a dialog left up: the operator
    // closes it before going on.
    for (int i = 0; i < 3; ++i) {
        QWidget *open = QApplication::activePopupWidget();
        if (!open)
            open = QApplication::activeModalWidget();
        if (!open)
            break;
        m_notes.append(QStringLiteral("%1 was left open; Escape")
                           .arg(open->objectName().isEmpty() ? QString::fromLatin1(open->metaObject()->className())
                                                             : open->objectName()));
        In::Key(Qt::Key_Escape);
        In::Pause(100);
    }
    for (TDIBFlowImages *picker : {form().BackgroundChoices->SlidePicker, form().BackgroundChoices->CommonPicker})
        if (picker->Form()->isVisible()) {
            m_notes.append(QStringLiteral("a picker was left open; closed"));
            clickCentre(picker->Form()->PngSBBClose);
        }
}

// ===========================================================================
// Restarts

bool TOperatorCheck::restart(const QString &how)
{
    const auto again = [] {
        ReleasePluginFrameList();
        RegisterSongsPlugin();
    };
    if (how == QLatin1String("menu")) {
        // The operator ends the program from its menu; the windows go with
        // the program object.
        chooseMenu(QStringLiteral("N1"), QStringLiteral("N2"));
        In::WaitFor([this] { return !form().isVisible(); }, 5000);
    }
    bool started = false;
    if (how == QLatin1String("process")) {
        m_program->Stop();
        ReleasePluginFrameList();
        m_notes += startElsewhere();
        RegisterSongsPlugin();
        started = m_program->Resume();
    } else {
        started = m_program->Restart(again);
    }
    if (!started)
        m_notes.append(QStringLiteral("the program did not become active after its start"));
    In::WaitFor([this] { return AllModulesSearchable(form()); }, 30000);
    // The live window is a new one, where the settings put it.
    m_liveRect = TOperatorScene::LiveRect;
    if (m_outputSize.isValid())
        m_liveRect.setSize(m_outputSize);
    // Each page's chosen picture is checked by its file from now on.
    for (auto it = m_chosenBackground.begin(); it != m_chosenBackground.end(); ++it)
        it.value() = 0;
    return started;
}

// ===========================================================================
// Performing

TOperatorCheck::TCheckKind TOperatorCheck::performLive(const QString &command)
{
    // Given together: queued behind one another, none handled before the next.
    TMainForm &f = form();
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ensureKeyboard();
        In::PostKey(key, modifiers);
    };
    const auto button = [this](QWidget *widget) {
        if (!In::PostClick(widget, widget->rect().center())) {
            m_notes.append(QStringLiteral("missed: ") + In::LastMiss());
            m_missed = true;
        }
    };
    if (command == QLatin1String("f5")) {
        press(Qt::Key_F5);
        return ckShow;
    }
    if (command == QLatin1String("show-button")) {
        button(f.PreviewArea->SBShowOutScr);
        return ckShow;
    }
    if (command == QLatin1String("esc")) {
        press(Qt::Key_Escape);
        return ckHide;
    }
    if (command == QLatin1String("hide-button")) {
        button(f.PreviewArea->SBHideOutScr);
        return ckHide;
    }
    if (command == QLatin1String("next") || command == QLatin1String("prev")) {
        button(command == QLatin1String("prev") ? f.PreviewArea->PSBAllPrev : f.PreviewArea->PSBAllNext);
        return ckStep;
    }
    if (command == QLatin1String("blank")) {
        press(Qt::Key_F5, Qt::ControlModifier);
        return ckBlank;
    }
    if (command == QLatin1String("black")) {
        press(Qt::Key_F12);
        return ckBlack;
    }
    if (command == QLatin1String("common")) {
        press(Qt::Key_F9, Qt::ControlModifier);
        return ckCommon;
    }
    m_notes.append(QStringLiteral("unknown command %1").arg(command));
    return ckStill;
}

TOperatorCheck::TCheckKind TOperatorCheck::perform(const TOperatorAction &a, const TModelState &before)
{
    TMainForm &f = form();
    const QString &kind = a.Kind;
    const auto modifiers = [](const QString &word) {
        return word == QLatin1String("shift") ? Qt::ShiftModifier
               : word == QLatin1String("ctrl") ? Qt::ControlModifier
                                               : Qt::NoModifier;
    };
    if (kind == QLatin1String("click")) {
        clickListRow(a.Arg(0), a.Arg(1).toInt(), a.Arg(2), modifiers(a.Arg(3)));
        return ckStill;
    }
    if (kind == QLatin1String("wheel")) {
        wheel(a.Arg(0), a.Arg(1) == QLatin1String("up") ? 1 : -1);
        return ckStill;
    }
    if (kind == QLatin1String("key")) {
        const QHash<QString, int> keys = {
            {"pageup", Qt::Key_PageUp}, {"pagedown", Qt::Key_PageDown}, {"home", Qt::Key_Home}, {"end", Qt::Key_End}};
        key(keys.value(a.Arg(0), Qt::Key_PageDown), modifiers(a.Arg(1)));
        return ckStill;
    }
    if (kind == QLatin1String("type-reference")) {
        typeReference(a.Arg(0), a.Arg(2));
        return ckStill;
    }
    if (kind == QLatin1String("quick")) {
        quickInput(a.Arg(0), a.Arg(1));
        return ckStill;
    }
    if (kind == QLatin1String("search")) {
        search(a.Arg(0));
        return ckStill;
    }
    if (kind == QLatin1String("search-switch")) {
        // A search, another first translation, the next search.
        search(a.Arg(0));
        const TCoolTabSet::TTabSpan span = f.CTSBooks->TabSpan(a.Arg(1).toInt());
        if (f.CTSBooks->isVisible())
            click(f.CTSBooks, QPoint(span.Left + qMin(8, span.Width / 2), f.CTSBooks->height() / 2));
        In::Pause(100);
        search(a.Arg(2));
        return ckStill;
    }
    if (kind == QLatin1String("page")) {
        const int index = a.Arg(0).toInt();
        if (a.Arg(1) == QLatin1String("key")) {
            key(Qt::Key_1 + index, Qt::ControlModifier);
        } else {
            QTabBar *tabs = f.MainPageControl->tabBar();
            click(tabs, tabs->tabRect(index).center());
        }
        return ckStill;
    }
    if (kind == QLatin1String("module")) {
        const int tab = a.Arg(0).toInt();
        const TCoolTabSet::TTabSpan span = f.CTSBooks->TabSpan(tab);
        click(f.CTSBooks, QPoint(span.Left + qMin(8, span.Width / 2), f.CTSBooks->height() / 2), Qt::LeftButton,
              a.Arg(1) == QLatin1String("second") ? Qt::ControlModifier : Qt::NoModifier);
        return ckStill;
    }
    if (kind == QLatin1String("settings")) {
        const QString change = a.Arg(1);
        const bool ok = a.Arg(2) == QLatin1String("ok");
        m_lookChanged = false;
        const QSize size = m_outputSize;
        settings(a.Arg(0).toInt(), change, ok);
        if (m_outputSize != size)
            // The previews take the new shape: each page's chosen picture is
            // checked by its file from now on.
            for (auto it = m_chosenBackground.begin(); it != m_chosenBackground.end(); ++it)
                it.value() = 0;
        if (ok && change.startsWith(QLatin1String("module-away:")) && !m_away.contains(change.mid(12)))
            m_away.append(change.mid(12));
        if (ok && change.startsWith(QLatin1String("module-back:")))
            m_away.removeAll(change.mid(12));
        // A setting the live slide takes its look from may draw it anew;
        // nothing else may change it.
        return m_lookChanged ? ckRestyle : ckStill;
    }
    if (kind == QLatin1String("slide-bg")) {
        pickPicture(false, a.Arg(0).toInt());
        return ckStill;
    }
    if (kind == QLatin1String("common-bg")) {
        pickPicture(true, a.Arg(0).toInt());
        return ckCommon;
    }
    if (kind == QLatin1String("slide-aspect")) {
        clickCentre(f.StylePanel->PSBSelSlideBgAspectRatio);
        return ckStill;
    }
    if (kind == QLatin1String("common-to-slide")) {
        clickCentre(f.StylePanel->PSBCommonBgToSlideBg);
        return ckStill;
    }
    if (kind == QLatin1String("slide-to-common")) {
        clickCentre(f.StylePanel->PSBSlideBgToCommonBg);
        return ckCommon;
    }
    if (kind == QLatin1String("template")) {
        pickTemplate(a.Arg(0).toInt());
        return ckStill;
    }
    if (kind == QLatin1String("style-switch")) {
        QCheckBox *boxes[] = {f.StylePanel->CBOutLineActive, f.StylePanel->CBShadowActive, f.StylePanel->CBPageSubDiv,
                              f.StylePanel->CBVersSubDiv, f.StylePanel->CBWordWrap};
        for (QCheckBox *box : boxes)
            if (box->objectName() == a.Arg(0))
                clickCentre(box);
        return ckStill;
    }
    if (kind == QLatin1String("style-colour")) {
        m_colourAnswers.append(QColor(a.Arg(1)));
        const QHash<QString, TStyleColor> which = {
            {"text", scText}, {"refer", scRefer}, {"outline", scOutline}, {"shadow", scShadow}};
        clickCentre(f.StylePanel->ColorButton(which.value(a.Arg(0), scText)));
        return ckStill;
    }
    if (kind == QLatin1String("designer")) {
        designer();
        return ckStill;
    }
    if (kind == QLatin1String("plan-add")) {
        planAdd();
        return ckStill;
    }
    if (kind == QLatin1String("plan-move")) {
        planMove(a.Arg(0) == QLatin1String("up"));
        return ckStill;
    }
    if (kind == QLatin1String("plan-load") || kind == QLatin1String("plan-save")) {
        planFile(kind == QLatin1String("plan-load"), a.Arg(0), a.Arg(1) == QLatin1String("empty"));
        return ckStill;
    }
    if (kind == QLatin1String("plan-new") || kind == QLatin1String("plan-delete")) {
        QAction *action = kind == QLatin1String("plan-new") ? f.JournalPanel->TBPlanNew : f.JournalPanel->TBPlanDel;
        m_boxAnswers.append(a.Arg(0) == QLatin1String("yes") ? mrYes : mrNo);
        if (QWidget *button = f.JournalPanel->TBPlan->widgetForAction(action); button && action->isEnabled())
            clickCentre(button);
        return ckStill;
    }
    if (kind == QLatin1String("journal-menu")) {
        // A history or plan row's context menu: go to, delete, clear.
        m_boxAnswers.append(a.Arg(3) == QLatin1String("yes") ? mrYes : mrNo);
        contextMenu(list(a.Arg(0)), a.Arg(1).toInt(), nullptr, a.Arg(2));
        return ckStill;
    }
    if (kind == QLatin1String("copy-to-text")) {
        if (f.LBVerse->isVisible() && f.LBVerse->count() > 0)
            contextMenu(f.LBVerse, std::clamp(a.Arg(0).toInt(), 0, f.LBVerse->count() - 1), f.PMVerseContext,
                        QStringLiteral("MICopyToText"));
        return ckStill;
    }
    if (kind == QLatin1String("edit-mode")) {
        if (TSongsPluginFrame *frame = songs())
            clickCentre(frame->TBEditMode->isVisible() ? frame->TBEditMode : frame->TBViewMode);
        return ckStill;
    }
    if (kind == QLatin1String("text")) {
        typeText(a.Arg(0), a.Arg(1));
        return ckStill;
    }
    if (kind == QLatin1String("text-clear")) {
        clickCentre(f.TSText->SBClearText);
        return ckStill;
    }
    if (kind == QLatin1String("preview-step")) {
        clickCentre(a.Arg(0) == QLatin1String("prev") ? f.PreviewArea->PSBPrewievPrev : f.PreviewArea->PSBPrewievNext);
        return ckStill;
    }
    if (kind == QLatin1String("link")) {
        // The box as the operator sees it after clicking it.
        clickCentre(f.StylePanel->CBLinkSlides);
        In::Pause(30);
        m_linked[page()] = f.StylePanel->CBLinkSlides->isChecked();
        m_notes.append(QStringLiteral("\"Связать\" of page %1 %2").arg(page()).arg(
            m_linked.value(page()) ? QStringLiteral("ticked") : QStringLiteral("not ticked")));
        return ckStill;
    }
    if (kind == QLatin1String("f6")) {
        key(Qt::Key_F6);
        return ckStill;
    }
    if (kind == QLatin1String("menu")) {
        if (a.Arg(1) == QLatin1String("NTranslate") || a.Arg(1) == QLatin1String("N5"))
            // The translation editor and the About box: looked at, closed.
            withModal([&] { chooseMenu(a.Arg(0), a.Arg(1)); }, [](QWidget *) { In::Pause(100); In::Key(Qt::Key_Escape); });
        else
            chooseMenu(a.Arg(0), a.Arg(1));
        for (const auto &[item, command] : LiveMenuItems)
            if (item == a.Arg(1) && !m_missed)
                return command == QLatin1String("show")    ? ckShow
                       : command == QLatin1String("hide")  ? ckHide
                       : command == QLatin1String("blank") ? ckBlank
                       : command == QLatin1String("black") ? ckBlack
                                                           : ckCommon;
        return ckStill;
    }
    if (kind == QLatin1String("arrow")) {
        const QHash<QString, int> keys = {
            {"up", Qt::Key_Up}, {"down", Qt::Key_Down}, {"left", Qt::Key_Left}, {"right", Qt::Key_Right}};
        const bool ctrl = a.Arg(1) == QLatin1String("ctrl");
        const bool vertical = a.Arg(0) == QLatin1String("up") || a.Arg(0) == QLatin1String("down");
        const bool boxTicked = linked(before.Page);
        m_notes.append(QStringLiteral("\"Связать\" of page %1: %2 as the operator set it, %3 as shown")
                           .arg(before.Page)
                           .arg(boxTicked ? QStringLiteral("ticked") : QStringLiteral("not ticked"),
                                f.StylePanel->CBLinkSlides->isChecked() ? QStringLiteral("ticked")
                                                                        : QStringLiteral("not ticked")));
        ensureKeyboard();
        const QString focus = focusName();
        key(keys.value(a.Arg(0), Qt::Key_Down), modifiers(a.Arg(1)));
        // The keys turn pages where the operator reads a list of texts to
        // show (the verse list, a song's parts) or types where to go (the
        // quick inputs and the search box, up and down, while no search
        // results lie under the verse list); elsewhere they move in their
        // own control. Which of the preview alone and the live window too
        // they turn follows the page's own "Связать" box: left and right
        // reach the live window when Ctrl is held as the box is ticked, up
        // and down when it is not.
        const bool turns =
            (before.Page == 0 && focus == QLatin1String("LBVerse")) ||
            (before.Page == 0 && vertical && !before.ResultsShown &&
             QStringList{"EFastInput", "EVersFastInput", "ESearch"}.contains(focus)) ||
            (before.Page >= 2 && focus == QLatin1String("Songs.LBText"));
        if (!turns)
            return ckStill;
        const bool reachesLive = vertical ? ctrl != boxTicked : ctrl == boxTicked;
        return reachesLive ? ckLiveStep : ckStill;
    }
    if (kind == QLatin1String("enter")) {
        ensureKeyboard();
        const QString focus = focusName();
        key(Qt::Key_Return);
        // What Enter does follows the control that has the focus.
        if (before.Page == 1)
            // The body takes Enter as a line break; a row of the Text page's
            // history or plan is shown.
            return focus == QLatin1String("LBHistoryText") || focus == QLatin1String("LBPlanText") ? ckShow : ckStill;
        if (before.Page == 0 && (focus == QLatin1String("LBVerse") || focus == QLatin1String("EVersFastInput") ||
                                 focus == QLatin1String("EFastInput") ||
                                 (focus == QLatin1String("LBSearchRes") && before.SearchHits)))
            return ckShow;
        if (before.Page >= 2 &&
            QStringList{"Songs.LBText", "Songs.LBSearchRes", "Songs.ETextFastInput"}.contains(focus))
            return ckShow;
        return ckStill;
    }
    if (kind == QLatin1String("restart")) {
        restart(a.Arg(0));
        return ckRestart;
    }
    // --- live commands ---
    if (kind == QLatin1String("show")) {
        const QString how = a.Arg(0);
        if (how == QLatin1String("f5"))
            key(Qt::Key_F5);
        else if (how == QLatin1String("button"))
            clickCentre(f.PreviewArea->SBShowOutScr);
        else if (how == QLatin1String("dblclick")) {
            QAbstractItemView *view = list(a.Arg(1));
            const int row = a.Arg(2).toInt();
            // A replay shortened by hand can name a row the list does not
            // hold now: no click reaches the program, so nothing may change.
            if (!view || row >= view->model()->rowCount()) {
                m_notes.append(QStringLiteral("no row %1 in %2: nothing clicked").arg(row).arg(a.Arg(1)));
                return ckStill;
            }
            // The row that says nothing was found holds no verse: its double
            // click shows nothing, so the live window must stay as it was.
            const bool nothingFound =
                view == f.SearchPanel->ResultList() && f.SearchPanel->Results->SearchHits.isEmpty();
            if (!In::DoubleClick(view->viewport(), In::RowPoint(view, row))) {
                m_notes.append(QStringLiteral("missed: ") + In::LastMiss());
                m_missed = true;
            }
            // A song's name, its group or a search hit of the songs page
            // shows nothing when double-clicked; neither does a part while
            // the songbook is edited (the part's editor opens).
            const QString name = a.Arg(1);
            if (nothingFound || name == QLatin1String("Songs.LBName") || name == QLatin1String("Songs.LBGroup") ||
                name == QLatin1String("Songs.LBSearchRes") ||
                (name == QLatin1String("Songs.LBText") && before.SongsEditing))
                return ckStill;
        }
        return ckShow;
    }
    if (kind == QLatin1String("hide")) {
        if (a.Arg(0) == QLatin1String("esc"))
            key(Qt::Key_Escape);
        else
            clickCentre(f.PreviewArea->SBHideOutScr);
        return ckHide;
    }
    if (kind == QLatin1String("step")) {
        clickCentre(a.Arg(0) == QLatin1String("prev") ? f.PreviewArea->PSBAllPrev : f.PreviewArea->PSBAllNext);
        return ckStep;
    }
    if (kind == QLatin1String("black")) {
        if (a.Arg(0) == QLatin1String("key"))
            key(Qt::Key_F12);
        else
            clickCentre(f.PreviewArea->PSBBlackScreen);
        return ckBlack;
    }
    if (kind == QLatin1String("blank")) {
        if (a.Arg(0) == QLatin1String("key"))
            key(Qt::Key_F5, Qt::ControlModifier);
        else
            clickCentre(f.PreviewArea->PSBBlankSlide);
        return ckBlank;
    }
    if (kind == QLatin1String("common")) {
        if (a.Arg(0) == QLatin1String("key"))
            key(Qt::Key_F9, Qt::ControlModifier);
        else
            clickCentre(f.StylePanel->PngSBShowingBackGr);
        return ckCommon;
    }
    if (kind == QLatin1String("burst")) {
        // Commands one right after the other ("f5 20 next": F5, 20 ms, ▶▶):
        // each takes effect whole, in the order given.
        TOutcome result;
        result.Slide = soSame;
        result.Black = m_view.Black == bkFadingIn || m_view.Black == bkBlack;
        bool slideShown = m_view.TextShown;
        // The red reference box refuses a show from itself, not a step.
        const bool unshowable =
            before.Page == 0 && (before.PlanModuleMissing || before.PlanBookMissing || before.EmptyVerseList);
        const bool refused = unshowable || (before.Page == 0 && before.Unresolved);
        bool missed = false;
        for (int i = 0; i < a.Args.size(); ++i) {
            const QString word = a.Arg(i);
            bool number = false;
            const int gap = word.toInt(&number);
            if (number) {
                if (gap > 0)
                    In::Pause(gap);
                continue;
            }
            m_missed = false;
            const TCheckKind command = performLive(word);
            missed = missed || m_missed;
            switch (command) {
            case ckShow:
            case ckStep:
                if (!(command == ckShow ? refused : unshowable)) {
                    result.Slide = soPreview;
                    slideShown = true;
                }
                break;
            case ckHide:
                result.Slide = soNone;
                slideShown = false;
                break;
            case ckBlank:
                result.Slide = soBlank;
                slideShown = true;
                break;
            case ckBlack:
                result.Black = !result.Black;
                break;
            case ckCommon:
                m_commonOn = !m_commonOn;
                break;
            default:
                break;
            }
        }
        Q_UNUSED(slideShown);
        // A click that found another window over its button gave no command:
        // then nothing can be foretold but that the slide is one of these.
        if (missed)
            m_notes.append(QStringLiteral("a command of the burst did not reach the program"));
        m_burstOutcome = result;
        m_missed = missed;
        return ckBurst;
    }
    m_notes.append(QStringLiteral("unknown action"));
    return ckStill;
}

// ===========================================================================
// Generation

QString TOperatorCheck::generateReference(bool valid)
{
    const TModuleItem *module = form().CurrentModule();
    QList<const TBook *> books;
    if (module && module->Branches)
        for (const TBranch *branch : *module->Branches)
            for (qsizetype i = 0; i < branch->Books.Count(); ++i)
                books.append(branch->Books.GetObject(i));
    // The book the parser finds first for an abbreviation typed in full.
    const auto firstMatch = [&books](const QString &typed) -> const TBook * {
        for (const TBook *book : books)
            for (const QString &name : book->ShortNames)
                if (name.toLower().startsWith(typed.toLower()))
                    return book;
        return nullptr;
    };
    const auto versesOf = [](const TBook *book, int chapter) {
        return chapter >= 1 && chapter <= book->Chapters.Count() ? int(book->Chapters.Get(chapter - 1)->Verses.size())
                                                                 : 0;
    };
    if (books.isEmpty())
        return QStringLiteral("Xyz 9:9");
    for (int attempt = 0; attempt < 20; ++attempt) {
        const TBook *book = m_random.Pick(books);
        if (book->ShortNames.isEmpty() || book->ChapterQty < 1)
            continue;
        const QString name = m_random.Pick(book->ShortNames);
        // A name another book answers first, or one the parser splits, would
        // not say what the operator meant.
        if (firstMatch(name) != book || name.contains(QLatin1Char('-')) ||
            std::any_of(name.begin(), name.end(), [](QChar c) {
                return (c.unicode() >= 0x21 && c.unicode() <= 0x2F) || (c.unicode() >= 0x3A && c.unicode() <= 0x40) ||
                       c.isSpace();
            }))
            continue;
        const int chapter = 1 + m_random.Below(book->ChapterQty);
        const int verses = versesOf(book, chapter);
        if (verses < 1)
            continue;
        const int verse = 1 + m_random.Below(verses);
        const QString typed = m_random.Chance(30) ? name.toLower() : name;
        if (valid) {
            switch (m_random.Below(4)) {
            case 0:
                return QStringLiteral("%1 %2:%3").arg(typed).arg(chapter).arg(verse);
            case 1:
                return QStringLiteral("%1 %2 %3").arg(typed).arg(chapter).arg(verse);
            case 2:
                return QStringLiteral("%1 %2").arg(typed).arg(chapter);
            default:
                return verse < verses ? QStringLiteral("%1 %2 %3 %4").arg(typed).arg(chapter).arg(verse).arg(verses)
                                      : QStringLiteral("%1 %2:%3").arg(typed).arg(chapter).arg(verse);
            }
        }
        switch (m_random.Below(5)) {
        case 0:
            if (!firstMatch(QStringLiteral("xyz")))
                return QStringLiteral("Xyz %1:%2").arg(chapter).arg(verse);
            break;
        case 1: {
            const QString glued = QStringLiteral("%1%2").arg(typed).arg(chapter);
            if (!firstMatch(glued))
                return glued + QStringLiteral(":%1").arg(verse);
            break;
        }
        case 2:
            return QStringLiteral("%1 %2:1").arg(typed).arg(book->ChapterQty + 1 + m_random.Below(20));
        case 3:
            return QStringLiteral("%1 %2 %3").arg(typed).arg(chapter).arg(verses + 1 + m_random.Below(60));
        default:
            if (verse < verses)
                return QStringLiteral("%1 %2 %3-%4").arg(typed).arg(chapter).arg(verse).arg(verses);
            break;
        }
    }
    return valid ? QString() : QStringLiteral("Xyz 9:9");
}

TOperatorAction TOperatorCheck::Generate()
{
    // About one action in four is a live command.
    for (int attempt = 0; attempt < 50; ++attempt) {
        TOperatorAction action = m_random.Chance(26) ? generateLive() : generateStill();
        if (!action.Kind.isEmpty())
            return action;
    }
    return {QStringLiteral("f6"), {}};
}

TOperatorAction TOperatorCheck::generateLive()
{
    const int roll = m_random.Below(100);
    const auto how = [this] {
        const int way = m_random.Below(10);
        return way < 5 ? QStringLiteral("key") : way < 9 ? QStringLiteral("button") : QStringLiteral("menu");
    };
    const auto viaMenu = [](const QString &item) {
        return TOperatorAction{QStringLiteral("menu"), {QStringLiteral("N18"), item}};
    };
    if (roll < 36) {
        const int style = m_random.Below(20);
        if (style < 7)
            return {QStringLiteral("show"), {QStringLiteral("f5")}};
        if (style < 12)
            return {QStringLiteral("show"), {QStringLiteral("button")}};
        if (style < 13)
            return viaMenu(QStringLiteral("N24"));
        // A double click on a row that shows it.
        QStringList lists;
        for (const QString &name : visibleLists())
            if (QStringList{"LBVerse", "LBSearchRes", "LBHistoryBible", "LBPlanBible", "LBHistoryText", "LBPlanText",
                            "LBHistoryPlug", "LBPlanPlug", "Songs.LBText", "Songs.LBName", "Songs.LBSearchRes"}
                    .contains(name))
                lists.append(name);
        if (lists.isEmpty())
            return {QStringLiteral("show"), {QStringLiteral("f5")}};
        const QString name = m_random.Pick(lists);
        return {QStringLiteral("show"),
                {QStringLiteral("dblclick"), name, QString::number(m_random.Below(list(name)->model()->rowCount()))}};
    }
    if (roll < 48) {
        const QString way = how();
        if (way == QLatin1String("menu"))
            return viaMenu(QStringLiteral("N25"));
        return {QStringLiteral("hide"), {way == QLatin1String("key") ? QStringLiteral("esc") : QStringLiteral("button")}};
    }
    if (roll < 63)
        return {QStringLiteral("step"), {m_random.Chance(65) ? QStringLiteral("next") : QStringLiteral("prev")}};
    if (roll < 71) {
        const QString way = how();
        return way == QLatin1String("menu") ? viaMenu(QStringLiteral("N34")) : TOperatorAction{QStringLiteral("black"), {way}};
    }
    if (roll < 75) {
        const QString way = how();
        return way == QLatin1String("menu") ? viaMenu(QStringLiteral("N35")) : TOperatorAction{QStringLiteral("blank"), {way}};
    }
    if (roll < 82) {
        const QString way = how();
        return way == QLatin1String("menu") ? viaMenu(QStringLiteral("N30")) : TOperatorAction{QStringLiteral("common"), {way}};
    }
    if (roll < 86)
        return {QStringLiteral("common-bg"), {QString::number(m_random.Below(8))}};
    if (roll < 88)
        return {QStringLiteral("slide-to-common"), {}};
    // Two or three commands within 50 ms: a double press, a clicker.
    QStringList words;
    const int count = 2 + m_random.Below(2);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            words.append(QString::number(m_random.Chance(40) ? 0 : 5 + m_random.Below(45)));
        words.append(m_random.Pick(BurstCommands));
    }
    return {QStringLiteral("burst"), words};
}

TOperatorAction TOperatorCheck::generateSettings()
{
    const int settingsPage = m_random.Below(5);
    QList<QStringList> changes = {{"none", "none", "size", "monitor"},
                                  {"none", "fade", "separator"},
                                  {"none", "add-folder", "remove-folder", "module"},
                                  {"none", "bold", "quote-italic", "refer-bold", "line-up", "line-down"},
                                  {"none", "default-keys"}};
    QString change = m_random.Pick(changes[settingsPage]);
    if (change == QLatin1String("module")) {
        // A module folder taken away, or one taken away brought back.
        if (!m_away.isEmpty() && m_random.Chance(70))
            change = QStringLiteral("module-back:") + m_random.Pick(m_away);
        else
            change = QStringLiteral("module-away:") + m_random.Pick(AwayModules);
    }
    return {QStringLiteral("settings"),
            {QString::number(settingsPage), change, m_random.Chance(65) ? QStringLiteral("ok") : QStringLiteral("cancel")}};
}

TOperatorAction TOperatorCheck::generateStill()
{
    TMainForm &f = form();
    const int roll = m_random.Below(1000);
    const int currentPage = page();
    // Clicks in the lists of the page.
    if (roll < 240) {
        const QStringList lists = visibleLists();
        if (lists.isEmpty())
            return {};
        const QString name = m_random.Pick(lists);
        QAbstractItemView *view = list(name);
        const int rows = view->model()->rowCount();
        QStringList args = {name, QString::number(m_random.Below(rows))};
        if (name.contains(QLatin1String("History")) || name.contains(QLatin1String("Plan")) ||
            name.contains(QLatin1String("SearchRes")))
            args.append(m_random.Chance(30) ? QStringLiteral("head") : QStringLiteral("text"));
        else if (name == QLatin1String("LBVerse") && m_random.Chance(25))
            args += {QStringLiteral("text"), m_random.Chance(50) ? QStringLiteral("shift") : QStringLiteral("ctrl")};
        return {QStringLiteral("click"), args};
    }
    if (roll < 320) {
        if (currentPage != 0 || !f.EFastInput->isVisible())
            return {};
        const bool valid = m_random.Chance(55);
        const QString text = generateReference(valid);
        if (text.isEmpty())
            return {};
        return {QStringLiteral("type-reference"),
                {text, valid ? QStringLiteral("valid") : QStringLiteral("invalid"),
                 m_random.Chance(40) ? QStringLiteral("tab") : QStringLiteral("stay")}};
    }
    if (roll < 345) {
        if (currentPage != 0 || !f.EBookFastInput->isVisible())
            return {};
        const int which = m_random.Below(3);
        if (which == 0) {
            static const QStringList books = {"gen", "ps", "jn", "быт", "ин", "mat", "est", "1 co", "xq"};
            return {QStringLiteral("quick"), {QStringLiteral("book"), m_random.Pick(books)}};
        }
        if (which == 1)
            return {QStringLiteral("quick"), {QStringLiteral("chapter"), QString::number(1 + m_random.Below(30))}};
        static const QStringList verses = {"1", "3", "16", "40", "god", "light", "love"};
        return {QStringLiteral("quick"), {QStringLiteral("verse"), m_random.Pick(verses)}};
    }
    if (roll < 385) {
        if (!f.SearchPanel->ESearch->isVisible())
            return {};
        return {QStringLiteral("search"), {m_random.Pick(SearchPhrases())}};
    }
    if (roll < 395) {
        // A search, another first translation, another search.
        if (currentPage != 0 || !f.SearchPanel->ESearch->isVisible() || f.CTSBooks->Tabs()->Count() < 2)
            return {};
        return {QStringLiteral("search-switch"),
                {m_random.Pick(SearchPhrases()), QString::number(m_random.Below(f.CTSBooks->Tabs()->Count())),
                 m_random.Pick(SearchPhrases())}};
    }
    if (roll < 455) {
        const int pages = f.MainPageControl->count();
        int target = m_random.Below(pages);
        if (target == currentPage)
            target = (target + 1) % pages;
        return {QStringLiteral("page"),
                {QString::number(target), m_random.Chance(50) ? QStringLiteral("key") : QStringLiteral("click")}};
    }
    if (roll < 500) {
        if (currentPage != 0 || f.CTSBooks->Tabs()->Count() < 2)
            return {};
        const int tab = m_random.Below(f.CTSBooks->Tabs()->Count());
        const bool second = m_random.Chance(30);
        return {QStringLiteral("module"),
                {QString::number(tab), second ? QStringLiteral("second") : QStringLiteral("first")}};
    }
    if (roll < 545)
        return generateSettings();
    if (roll < 580) {
        const int which = m_random.Below(10);
        if (which < 6)
            return {QStringLiteral("slide-bg"), {QString::number(m_random.Below(8))}};
        if (which < 8)
            return {QStringLiteral("slide-aspect"), {}};
        return {QStringLiteral("common-to-slide"), {}};
    }
    if (roll < 600) {
        if (f.StylePanel->CBAnimScheme->count() < 2)
            return {};
        return {QStringLiteral("template"), {QString::number(m_random.Below(f.StylePanel->CBAnimScheme->count()))}};
    }
    if (roll < 610)
        return {QStringLiteral("designer"), {}};
    if (roll < 655) {
        const int which = m_random.Below(12);
        if (which < 4)
            return {QStringLiteral("plan-add"), {}};
        if (which < 6)
            return {QStringLiteral("plan-move"), {m_random.Chance(50) ? QStringLiteral("up") : QStringLiteral("down")}};
        if (which < 8) {
            QStringList files;
            for (const QString &file : TOperatorScene::PlanFiles(f.CurrentPlanMask()))
                files.append(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
            if (files.isEmpty())
                return {};
            return {QStringLiteral("plan-load"),
                    {m_random.Pick(files), m_random.Chance(50) ? QStringLiteral("empty") : QStringLiteral("append")}};
        }
        if (which < 9) {
            const QString mask = f.CurrentPlanMask();
            return {QStringLiteral("plan-save"), {QStringLiteral("saved") + mask.mid(mask.lastIndexOf(QLatin1Char('.')))}};
        }
        if (which < 10)
            return {QStringLiteral("plan-new"), {m_random.Chance(60) ? QStringLiteral("yes") : QStringLiteral("no")}};
        return {QStringLiteral("plan-delete"), {m_random.Chance(70) ? QStringLiteral("yes") : QStringLiteral("no")}};
    }
    if (roll < 680) {
        // A history or plan row's context menu, or a verse copied to the Text page.
        QStringList lists;
        for (const QString &name : visibleLists())
            if (QStringList{"LBHistoryBible", "LBPlanBible", "LBHistoryText", "LBPlanText"}.contains(name))
                lists.append(name);
        if (currentPage == 0 && m_random.Chance(25))
            return {QStringLiteral("copy-to-text"), {QString::number(m_random.Below(qMax(1, f.LBVerse->count())))}};
        if (lists.isEmpty())
            return {};
        const QString name = m_random.Pick(lists);
        const bool plan = name.contains(QLatin1String("Plan"));
        const QStringList items = plan ? QStringList{"MIPlanGoTo", "MIPlanGoTo", "MIDelPlanItem", "MIPlanClear"}
                                       : QStringList{"N15", "N15", "MIDelHisItem", "MIHistClear"};
        return {QStringLiteral("journal-menu"),
                {name, QString::number(m_random.Below(list(name)->model()->rowCount())), m_random.Pick(items),
                 m_random.Chance(70) ? QStringLiteral("yes") : QStringLiteral("no")}};
    }
    if (roll < 695) {
        if (currentPage != 2)
            return {};
        return {QStringLiteral("edit-mode"), {}};
    }
    if (roll < 740) {
        if (currentPage != 1)
            return {};
        static const QStringList headers = {"Announcements", "Welcome", "Prayer requests", "Offering"};
        static const QStringList lines = {
            "Tea and coffee in the hall after the service",
            "The youth group meets on Friday evening at seven in the small hall",
            "Please remember in your prayers all who are sick and those who care for them",
            "The choir practises on Thursday",
            "Bring a friend next Sunday"};
        const int which = m_random.Below(10);
        if (which < 3)
            return {QStringLiteral("text"), {QStringLiteral("header"), m_random.Pick(headers)}};
        if (which < 9) {
            QString body = QStringLiteral("\n") + m_random.Pick(lines);
            for (int extra = m_random.Below(4); extra > 0; --extra)
                body += QStringLiteral("\n") + m_random.Pick(lines);
            return {QStringLiteral("text"), {QStringLiteral("body"), body}};
        }
        return {QStringLiteral("text-clear"), {}};
    }
    if (roll < 770)
        return {QStringLiteral("preview-step"), {m_random.Chance(60) ? QStringLiteral("next") : QStringLiteral("prev")}};
    if (roll < 820) {
        static const QStringList arrows = {"up", "down", "left", "right"};
        return {QStringLiteral("arrow"), {m_random.Pick(arrows), m_random.Chance(25) ? QStringLiteral("ctrl") : QString()}};
    }
    if (roll < 835)
        return {QStringLiteral("link"), {}};
    if (roll < 860) {
        // The style panel's switches and colour buttons.
        if (m_random.Chance(60)) {
            static const QStringList boxes = {"CBOutLineActive", "CBShadowActive", "CBPageSubDiv", "CBVersSubDiv",
                                              "CBWordWrap"};
            return {QStringLiteral("style-switch"), {m_random.Pick(boxes)}};
        }
        static const QStringList which = {"text", "refer", "outline", "shadow"};
        static const QStringList colours = {"#ffffff", "#ffe08a", "#202040", "#c02020", "#10a040"};
        return {QStringLiteral("style-colour"), {m_random.Pick(which), m_random.Pick(colours)}};
    }
    if (roll < 880) {
        static const QStringList keys = {"pageup", "pagedown", "home", "end"};
        return {QStringLiteral("key"), {m_random.Pick(keys), m_random.Chance(20) ? QStringLiteral("ctrl") : QString()}};
    }
    if (roll < 895) {
        const QStringList lists = visibleLists();
        if (lists.isEmpty())
            return {};
        return {QStringLiteral("wheel"), {m_random.Pick(lists), m_random.Chance(50) ? QStringLiteral("up") : QStringLiteral("down")}};
    }
    if (roll < 925) {
        // The menus' items that are not live commands, and the languages.
        if (m_random.Chance(30)) {
            QMenu *languages = f.MainMenu->findChild<QMenu *>(QStringLiteral("N14"));
            const int count = languages ? int(languages->actions().size()) - FirstLanguageItem : 0;
            if (count <= 0)
                return {};
            return {QStringLiteral("menu"), {QStringLiteral("N14"), QStringLiteral("language:%1").arg(m_random.Below(count))}};
        }
        const auto &[menu, item] = m_random.Pick(StillMenuItems);
        return {QStringLiteral("menu"), {menu, item}};
    }
    if (roll < 965)
        return {QStringLiteral("enter"), {}};
    if (roll < 980)
        return {QStringLiteral("f6"), {}};
    const int way = m_random.Below(10);
    return {QStringLiteral("restart"),
            {way < 4 ? QStringLiteral("direct") : way < 7 ? QStringLiteral("menu") : QStringLiteral("process")}};
}

// ===========================================================================
// Checks

QString TOperatorCheck::lookKey() const
{
    QStringList parts;
    for (auto it = m_lookToggles.begin(); it != m_lookToggles.end(); ++it)
        parts.append(QStringLiteral("%1=%2").arg(it.key()).arg(it.value()));
    parts.append(QStringLiteral("size=%1x%2").arg(m_outputSize.width()).arg(m_outputSize.height()));
    return parts.join(QLatin1Char(';'));
}

int TOperatorCheck::answerBox(const MessageBoxRequest &request)
{
    int answer = mrOK;
    if (!m_boxAnswers.isEmpty())
        answer = m_boxAnswers.takeFirst();
    else
        switch (request.buttons) {
        case MsgButtons::OK:
            answer = mrOK;
            break;
        case MsgButtons::OKCancel:
        case MsgButtons::YesNoCancel:
            answer = mrCancel;
            break;
        case MsgButtons::YesNo:
            answer = mrNo;
            break;
        }
    QString text = request.text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_notes.append(QStringLiteral("box \"%1\" answered %2").arg(text).arg(answer));
    return answer;
}

std::optional<FileDialogAnswer> TOperatorCheck::answerFileDialog(const FileDialogRequest &request)
{
    std::optional<QString> path;
    if (!m_fileAnswers.isEmpty())
        path = m_fileAnswers.takeFirst();
    m_notes.append(QStringLiteral("file dialog \"%1\" answered %2").arg(request.title, path ? *path : QStringLiteral("cancel")));
    if (!path)
        return std::nullopt;
    FileDialogAnswer answer;
    answer.path = *path;
    answer.filterIndex = request.filterIndex;
    return answer;
}

std::optional<QColor> TOperatorCheck::answerColour(const ColorDialogRequest &request)
{
    std::optional<QColor> colour;
    if (!m_colourAnswers.isEmpty())
        colour = m_colourAnswers.takeFirst();
    m_notes.append(QStringLiteral("colour chooser (from %1) answered %2")
                       .arg(request.color.name(), colour ? colour->name() : QStringLiteral("cancel")));
    return colour;
}

void TOperatorCheck::shoot(const QString &name, const QImage &picture)
{
    picture.save(m_options.Folder + QStringLiteral("/operator-%1-%2-%3.png").arg(m_options.Seed).arg(m_step).arg(name));
}

TOperatorCheck::TOutcome TOperatorCheck::outcome(TCheckKind kind, const TModelState &before, const TLiveView &was)
{
    TOutcome expected;
    // The black screen covers whatever the commands do under it until the
    // operator switches it off.
    const bool wasBlack = was.Black == bkFadingIn || was.Black == bkBlack;
    expected.Black = wasBlack;
    // Where there is nothing to show, a show or a step leaves the live window.
    const bool unshowable = before.Page == 0 && (before.PlanModuleMissing || before.PlanBookMissing || before.EmptyVerseList);
    const bool nothingToShow = unshowable || (before.Page == 0 && before.Unresolved);
    switch (kind) {
    case ckStill:
    case ckCommon:
        break;
    case ckRestyle:
        expected.Slide = soRestyled;
        break;
    case ckShow:
        expected.Slide = soPreview;
        expected.Refusable = nothingToShow;
        break;
    case ckStep:
        expected.Slide = soPreview;
        expected.Refusable = unshowable;
        break;
    case ckLiveStep:
        // Only a slide on the live window turns; with none the preview alone does.
        if (was.TextShown) {
            expected.Slide = soPreview;
            expected.Refusable = unshowable;
        }
        break;
    case ckHide:
        expected.Slide = soNone;
        break;
    case ckBlack:
        expected.Black = !wasBlack;
        break;
    case ckBlank:
        expected.Slide = soBlank;
        break;
    case ckRestart:
        expected.Slide = soRestart;
        // The program took the black screen away as it ended.
        expected.Black = false;
        break;
    case ckBurst:
        expected = m_burstOutcome;
        expected.Refusable = nothingToShow;
        break;
    }
    return expected;
}

void TOperatorCheck::checkSlide(const TOutcome &expected, TCheckKind kind, const TModelState &before,
                                const TModelState &after, const TLiveView &was, const TLiveView &now,
                                QStringList &findings)
{
    const auto list = [&findings](const QString &head, const QStringList &lines) {
        if (lines.isEmpty())
            return;
        findings.append(head);
        for (const QString &line : lines)
            findings.append(QStringLiteral("  ") + line);
    };
    const bool black = now.Black == bkFadingIn || now.Black == bkBlack;

    // A show refused where there is nothing to show leaves the live window as it was.
    if (expected.Refusable && LiveViewDifferences(was, now).isEmpty())
        return;
    // A plan entry that cannot be shown must not be: its translation is not
    // installed, or its book's file is missing.
    if (expected.Refusable && before.Page == 0 && (before.PlanModuleMissing || before.PlanBookMissing)) {
        list(before.PlanModuleMissing ? QStringLiteral("a plan entry whose translation is not installed changed "
                                                       "the live window:")
                                      : QStringLiteral("a plan entry whose book's file is missing changed the "
                                                       "live window:"),
             LiveViewDifferences(was, now));
        return;
    }

    // The black screen: on, it covers everything until it is switched off.
    if (expected.Black != black)
        findings.append(expected.Black ? QStringLiteral("the black screen went off without being switched off: ") +
                                             now.Describe()
                                       : QStringLiteral("the black screen is on: ") + now.Describe());
    if (expected.Black && !PictureBlack(now.Screen))
        findings.append(QStringLiteral("the black screen is on, but the projector is not black: ") + now.Describe());

    switch (expected.Slide) {
    case soSame: {
        // The common background may come and go under a slide; the
        // congregation sees it only where no slide is.
        TLiveView seen = now;
        if (kind == ckCommon && (was.TextShown || black))
            seen.CommonShown = was.CommonShown, seen.CommonBackground = was.CommonBackground;
        if (kind == ckCommon && !was.TextShown && !black) {
            // No slide: the switch shows or hides the common background.
            QRgb colour = 0;
            if (now.TextShown)
                findings.append(QStringLiteral("the common background brought a slide: ") + now.Describe());
            else if (m_commonOn && !PicturePlain(now.Screen, &colour))
                findings.append(QStringLiteral("the common background is on, but the projector shows more than a "
                                               "picture: ") + now.Describe());
            else if (!m_commonOn && !PictureBlack(now.Screen))
                findings.append(QStringLiteral("the common background is off and no slide is shown, but the "
                                               "projector is not dark: ") + now.Describe());
            break;
        }
        if (kind == ckBlack) {
            // The slide under the black screen stays what it is.
            if (was.TextShown && now.TextShown &&
                (now.Quote != was.Quote || now.ReferCommon != was.ReferCommon || now.Page != was.Page))
                findings.append(QStringLiteral("the black screen changed the slide under it: ") + now.Describe());
            if (!black && was.TextShown && !now.TextShown)
                findings.append(QStringLiteral("the slide went with the black screen: ") + now.Describe());
            if (!black && expected.Black == false && (was.Black == bkFadingIn || was.Black == bkBlack)) {
                // Switched off: what the commands under it left shows.
                if (m_shown == shownSlide && now.TextShown)
                    list(QStringLiteral("the black screen went off, and the projector does not show the slide "
                                        "shown under it:"),
                         PreviewDifferences(now, m_shownPreview));
                else if (m_shown == shownSlide)
                    findings.append(QStringLiteral("the black screen went off, and the slide shown under it did not "
                                                   "come: ") + now.Describe());
                else if (m_shown == shownBlank && (!now.TextShown || !PicturePlain(now.Screen)))
                    findings.append(QStringLiteral("the black screen went off, and the projector does not show the "
                                                   "empty slide shown under it: ") + now.Describe());
                else if (m_shown == shownNone && now.TextShown)
                    findings.append(QStringLiteral("the black screen went off, and a slide hidden under it came "
                                                   "back: ") + now.Describe());
                else if (m_shown == shownNone && (m_commonOn ? !PicturePlain(now.Screen) : !PictureBlack(now.Screen)))
                    findings.append(QStringLiteral("the black screen went off over no slide, and the projector shows "
                                                   "more than %1: ")
                                        .arg(m_commonOn ? QStringLiteral("the common background")
                                                        : QStringLiteral("black")) +
                                    now.Describe());
            }
            break;
        }
        list(QStringLiteral("the live window changed without a live command:"), LiveViewDifferences(was, seen));
        break;
    }
    case soRestyled: {
        // The same slide: its texts, page and backgrounds.
        TLiveView unpictured = now;
        unpictured.Screen = was.Screen;
        unpictured.Regions = was.Regions;
        // The backgrounds' pixels follow the window's size; their look is
        // the picture's to show.
        unpictured.SlideBackground = was.SlideBackground;
        unpictured.CommonBackground = was.CommonBackground;
        for (int i = 0; i < 2; ++i)
            unpictured.ArrowsDrawn[i] = now.ArrowsDrawn[i];
        QStringList lines;
        for (const QString &line : LiveViewDifferences(was, unpictured))
            if (!line.startsWith(QLatin1String("the picture")))
                lines.append(line);
        list(QStringLiteral("the live window's slide changed with a settings change:"), lines);
        // Drawn under settings it had before since it was shown, it looks as it did then.
        const QString look = lookKey();
        if (now.TextShown && !black && m_looks.contains(look)) {
            QList<QRect> arrows, refers;
            for (const QRect &rect : now.Regions.Arrows)
                if (!rect.isEmpty())
                    arrows.append(rect);
            for (const QRect &rect : now.Regions.Refers)
                if (!rect.isEmpty())
                    refers.append(rect);
            list(QStringLiteral("the live slide, drawn again under settings it had before, does not look as it did "
                                "then:"),
                 PictureDifferences(m_looks.value(look), now.Screen, arrows, refers));
        }
        break;
    }
    case soPreview: {
        const TPreviewView &preview = after.Preview;
        const TSlideTexts texts = preview.Texts;
        const bool parallel = now.Parallel;
        const bool same = now.TextShown && now.Quote == texts.Quote && now.ReferCommon == texts.ReferCommon &&
                          now.Refer1 == texts.Refer1 && now.Page == texts.Page &&
                          (!parallel || (now.Quote2 == texts.Quote2 && now.Refer2 == texts.Refer2));
        if (!same) {
            findings.append(QStringLiteral("the live window does not show the preview: live %1; preview %2")
                                .arg(now.Describe(), texts.Describe()));
            break;
        }
        const TSlideTexts &seen = before.Preview.Texts;
        if (expected.AsSeen && !(seen.Quote == texts.Quote && seen.ReferCommon == texts.ReferCommon &&
                                 seen.Refer1 == texts.Refer1 && seen.Page == texts.Page &&
                                 (!parallel || (seen.Quote2 == texts.Quote2 && seen.Refer2 == texts.Refer2))))
            findings.append(QStringLiteral("the show put live another page or text than the preview showed when "
                                           "the command was given: the preview showed %1")
                                .arg(before.Preview.Texts.Describe()));
        if (now.SlideBackground != after.PreviewBackground)
            findings.append(QStringLiteral("the live window's background is not the preview's (the preview's: %1, "
                                           "number %2 of the slide picker)")
                                .arg(after.SlideBackgroundFile)
                                .arg(form().BackgroundChoices->SlidePicker->ItemIndex()));
        if (now.Parallel != preview.Parallel)
            findings.append(QStringLiteral("the live window lays the slide out %1, the preview %2")
                                .arg(now.Parallel ? QStringLiteral("with two translations") : QStringLiteral("with one"),
                                     preview.Parallel ? QStringLiteral("with two") : QStringLiteral("with one")));
        if (!black)
            list(QStringLiteral("the projector does not show what the preview shows:"), PreviewDifferences(now, preview));
        break;
    }
    case soNone:
    case soRestart:
        if (now.TextShown) {
            findings.append((expected.Slide == soNone ? QStringLiteral("after a hide the slide is still shown: ")
                                                      : QStringLiteral("after a start the live window shows a slide "
                                                                       "nobody showed: ")) +
                            now.Describe());
        } else if (!black) {
            QRgb colour = 0;
            if (m_commonOn && now.Shown && !PicturePlain(now.Screen, &colour))
                findings.append(QStringLiteral("no slide is shown and the common background is on, but the "
                                               "projector shows more than a picture: ") +
                                now.Describe());
            if (!m_commonOn && !PictureBlack(now.Screen))
                findings.append(QStringLiteral("no slide is shown and the common background is off, but the "
                                               "projector is not dark (a background nobody chose): ") +
                                now.Describe());
        }
        break;
    case soBlank:
        if (!now.TextShown || !now.Quote.isEmpty() || !now.ReferCommon.isEmpty() || !now.Refer1.isEmpty() ||
            !now.Refer2.isEmpty())
            findings.append(QStringLiteral("the empty slide is not empty: ") + now.Describe());
        else if (!black && !PicturePlain(now.Screen))
            findings.append(QStringLiteral("the empty slide shows more than its background: ") + now.Describe());
        break;
    }
    Q_UNUSED(before);
}

void TOperatorCheck::check(const TOperatorAction &action, TCheckKind kind, const TModelState &before,
                           const TLiveView &was, const TLiveView &now, QStringList &findings)
{
    const TModelState after = model();
    TOutcome expected = outcome(kind, before, was);
    // The show key, button and menu item show what the preview shows as the
    // operator gives them (a double click or Enter may first choose a row).
    expected.AsSeen = kind == ckShow && ((action.Kind == QLatin1String("show") &&
                                          (action.Arg(0) == QLatin1String("f5") || action.Arg(0) == QLatin1String("button"))) ||
                                         (action.Kind == QLatin1String("menu") && action.Arg(1) == QLatin1String("N24")));
    checkSlide(expected, kind, before, after, was, now, findings);

    // What the live window holds, seen or under the black screen.
    switch (expected.Slide) {
    case soPreview:
        if (now.TextShown && now.Quote == after.Preview.Texts.Quote && now.Page == after.Preview.Texts.Page) {
            m_shown = shownSlide;
            m_shownPreview = after.Preview;
        }
        break;
    case soBlank:
        if (now.TextShown && now.Quote.isEmpty())
            m_shown = shownBlank;
        break;
    case soNone:
    case soRestart:
        if (!now.TextShown)
            m_shown = shownNone;
        break;
    default:
        break;
    }

    // The pictures a shown slide had under each look; a new slide starts anew.
    const bool sameSlide = expected.Slide == soSame || expected.Slide == soRestyled;
    if (!sameSlide)
        m_looks.clear();
    const bool black = now.Black == bkFadingIn || now.Black == bkBlack;
    if (now.TextShown && !black && !m_looks.contains(lookKey()))
        m_looks.insert(lookKey(), now.Screen);
    // The common background as the congregation last saw it alone.
    if (QRgb colour = 0; now.Shown && !now.TextShown && !black && now.CommonShown && PicturePlain(now.Screen, &colour))
        m_commonColour = colour;

    // A second text goes with its reference.
    if (now.TextShown && now.Parallel && !now.Quote2.isEmpty() && now.Refer2.isEmpty())
        findings.append(QStringLiteral("the live window shows a second text without its reference: ") +
                        now.Describe());

    const bool liveCommand = kind != ckStill && kind != ckRestyle && kind != ckRestart;
    if (!liveCommand) {
        // Only what goes live is recorded.
        const bool grew = after.BibleHistory > before.BibleHistory || after.TextHistory > before.TextHistory ||
                          after.PluginJournal > before.PluginJournal;
        if (grew)
            findings.append(QStringLiteral("the history grew without a show (%1/%2/%3 rows, were %4/%5/%6)")
                                .arg(after.BibleHistory)
                                .arg(after.TextHistory)
                                .arg(after.PluginJournal)
                                .arg(before.BibleHistory)
                                .arg(before.TextHistory)
                                .arg(before.PluginJournal));
    }

    // An unresolved reference moves nothing.
    if (action.Kind == QLatin1String("type-reference") && action.Arg(1) == QLatin1String("invalid")) {
        if (!(after.Preview.Texts == before.Preview.Texts))
            findings.append(QStringLiteral("the preview followed a reference that leads nowhere: was %1, is %2")
                                .arg(before.Preview.Texts.Describe(), after.Preview.Texts.Describe()));
        if (!form().QuickInput.FastInputUnresolved)
            findings.append(QStringLiteral("the reference box does not say that its text leads nowhere"));
    }

    // The damaged module's missing book shows nothing (a stored entry shows its own text).
    if (after.DamagedModule && form().QuoteSource == TMainForm::qsVerseList && !after.Preview.Texts.Quote.isEmpty()) {
        const TBook *book = RowBook(form().LBBook, form().LBBook->currentRow());
        if (book && !QFileInfo::exists(DataFolder + QStringLiteral("Modules/Damaged/") + book->PathName))
            findings.append(QStringLiteral("a book whose file is missing shows a text: ") +
                            after.Preview.Texts.Describe());
    }

    // The slide background each page shows is the one the operator chose,
    // also after a start; a page's choice is taken anew where its picture's
    // folder is no longer one of the settings'.
    const bool backgroundChosen = action.Kind == QLatin1String("slide-bg") ||
                                  action.Kind == QLatin1String("slide-aspect") ||
                                  action.Kind == QLatin1String("common-to-slide") ||
                                  action.Kind == QLatin1String("template");
    const QString chosenFile = m_chosenBackgroundFile.value(after.Page);
    const bool folderGone = !chosenFile.isEmpty() && !QFileInfo::exists(chosenFile);
    const bool awayFolder = kind == ckRestart && !chosenFile.isEmpty() && Params &&
                            !Params->IsPicturePath(QFileInfo(chosenFile).path() + QLatin1Char('/')) &&
                            !Params->IsPictureSubfolder(QFileInfo(chosenFile).path() + QLatin1Char('/'));
    // After a start the picture is the same file (its pixels may be scaled
    // anew); within a run, the same pixels.
    const bool sameChoice = m_chosenBackground.value(after.Page) == 0
                                ? chosenFile == after.SlideBackgroundFile
                                : m_chosenBackground.value(after.Page) == after.PreviewBackground;
    if (backgroundChosen || !m_chosenBackground.contains(after.Page) || folderGone || awayFolder || sameChoice) {
        // The same picture: its file as the picker names it now (the picker
        // may name it only once its folder has been read).
        m_chosenBackground[after.Page] = after.PreviewBackground;
        m_chosenBackgroundFile[after.Page] = after.SlideBackgroundFile;
    } else if (!sameChoice) {
        findings.append(QStringLiteral("the preview's background is not the one chosen for the page (chosen was %1; "
                                       "the picker now names %2, and the preview shows %3 picture)")
                            .arg(chosenFile.isEmpty() ? QStringLiteral("black") : chosenFile,
                                 after.SlideBackgroundFile.isEmpty() ? QStringLiteral("black") : after.SlideBackgroundFile,
                                 m_chosenBackground.value(after.Page) == 0 ? QStringLiteral("that")
                                                                            : QStringLiteral("another")));
        m_chosenBackground[after.Page] = after.PreviewBackground;
        m_chosenBackgroundFile[after.Page] = after.SlideBackgroundFile;
    }
}

QStringList TOperatorCheck::Perform(const TOperatorAction &action)
{
    ++m_step;
    m_notes.clear();
    m_boxAnswers.clear();
    m_fileAnswers.clear();
    m_colourAnswers.clear();
    TModelState before = model();
    if (action.Kind == QLatin1String("show") && action.Arg(0) == QLatin1String("dblclick") &&
        action.Arg(1) != QLatin1String("LBPlanBible")) {
        // The double click's first click makes its own list the source.
        before.PlanModuleMissing = false;
        before.PlanBookMissing = false;
        before.EmptyVerseList = false;
        before.Unresolved = false;
    }
    if (action.Kind == QLatin1String("show") && action.Arg(1) == QLatin1String("LBPlanBible")) {
        // The double click's first click chooses the row the show takes.
        planEntryState(form(), RowQuote(form().JournalPanel->LBPlanBible, action.Arg(2).toInt()),
                       before.PlanModuleMissing, before.PlanBookMissing);
        before.Unresolved = false;
    }
    const TLiveView was = m_view;
    m_missed = false;
    TCheckKind kind = perform(action, before);
    if (kind == ckCommon && !action.Kind.startsWith(QLatin1String("common-bg")) &&
        action.Kind != QLatin1String("slide-to-common") && !m_missed)
        m_commonOn = !m_commonOn;
    // Another common picture: its colour is known once it is seen.
    if (action.Kind == QLatin1String("common-bg") || action.Kind == QLatin1String("slide-to-common"))
        m_commonColour.reset();
    // A live command whose button or row lay under another window (a balloon
    // the program put up over it) did not reach the program, as it would not
    // under the operator's hand: the check is then the stricter one, that
    // nothing changed.
    if (m_missed && kind != ckRestyle && kind != ckRestart && kind != ckBurst)
        kind = ckStill;
    tidyUp();
    QStringList findings;
    if (!settle())
        findings.append(QStringLiteral("the live window did not come to rest within 10 s"));
    const TLiveView now = capture();
    if (kind == ckBurst && m_missed) {
        // What a burst with a lost command leaves is not foretold.
        m_missed = false;
    } else {
        check(action, kind, before, was, now, findings);
    }
    if (kind == ckRestart)
        findings += m_notes.filter(QStringLiteral("FINDING: "));
    if (!findings.isEmpty()) {
        shoot(QStringLiteral("before"), was.Screen);
        shoot(QStringLiteral("preview-before"), before.Preview.Picture);
        shoot(QStringLiteral("preview"), model().Preview.Picture);
    }
    if (!findings.isEmpty() || m_options.Shots) {
        shoot(QStringLiteral("after"), now.Screen);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            m_options.Folder + QStringLiteral("/operator-%1-%2-desktop.png").arg(m_options.Seed).arg(m_step));
    }
    if (m_options.Verbose) {
        m_notes.append(QStringLiteral("live: ") + now.Describe());
        const TModelState state = model();
        m_notes.append(QStringLiteral("preview: %1; background %2 (picker %3 \"%6\", %4 last given to the live "
                                      "window); focus %5")
                           .arg(state.Preview.Texts.Describe())
                           .arg(state.PreviewBackground, 16, 16, QLatin1Char('0'))
                           .arg(form().BackgroundChoices->SlidePicker->ItemIndex())
                           .arg(form().BackgroundChoices->SlideBgAppliedIndex)
                           .arg(state.Focus, QFileInfo(state.SlideBackgroundFile).fileName()));
    }
    m_view = now;
    return findings;
}

// ===========================================================================
// A start in a new process

QStringList TOperatorCheck::startElsewhere()
{
    QStringList notes;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--first-look"), m_program->Folder(), m_options.Folder});
    if (!child.waitForStarted(10000)) {
        notes.append(QStringLiteral("FINDING: the program could not be started as a new process"));
        return notes;
    }
    QString report;
    const bool ready = In::WaitFor(
        [&] {
            report += QString::fromUtf8(child.readAllStandardOutput());
            return report.contains(QLatin1String("ready\n")) || child.state() == QProcess::NotRunning;
        },
        90000);
    if (!ready || !report.contains(QLatin1String("ready\n"))) {
        notes.append(QStringLiteral("FINDING: the program started as a new process did not come up: ") +
                     report.simplified());
        child.kill();
        child.waitForFinished(5000);
        return notes;
    }
    // The congregation's view of the first seconds after the start.
    In::Pause(200);
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, m_liveRect.x(), m_liveRect.y(), m_liveRect.width(), m_liveRect.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    notes.append(QStringLiteral("new process: ") + report.section(QLatin1String("ready\n"), 0, 0).simplified());
    const bool slide = report.contains(QLatin1String("slide=1"));
    if (slide)
        notes.append(QStringLiteral("FINDING: after a start in a new process the live window shows a slide nobody "
                                    "showed"));
    else if (QRgb colour = 0; m_commonOn && PicturePlain(screen, &colour) && m_commonColour &&
                                 std::max({std::abs(qRed(colour) - qRed(*m_commonColour)),
                                           std::abs(qGreen(colour) - qGreen(*m_commonColour)),
                                           std::abs(qBlue(colour) - qBlue(*m_commonColour))}) > 40)
        notes.append(QStringLiteral("FINDING: after a start in a new process the projector shows another common "
                                    "background than the one that was on (#%1, was #%2)")
                         .arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                         .arg(*m_commonColour & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    else if (m_commonOn ? !PicturePlain(screen) : !PictureBlack(screen))
        notes.append(m_commonOn ? QStringLiteral("FINDING: after a start in a new process the projector shows more "
                                                 "than the common background")
                                : QStringLiteral("FINDING: after a start in a new process the projector is not dark, "
                                                 "though no slide is shown and the common background is off (a "
                                                 "background nobody chose)"));
    if (!notes.filter(QStringLiteral("FINDING")).isEmpty()) {
        screen.save(m_options.Folder + QStringLiteral("/operator-%1-%2-new-process.png").arg(m_options.Seed).arg(m_step));
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            m_options.Folder + QStringLiteral("/operator-%1-%2-new-process-desktop.png").arg(m_options.Seed).arg(m_step));
    }
    child.write("quit\n");
    child.closeWriteChannel();
    if (!In::WaitFor([&] { return child.state() == QProcess::NotRunning; }, 30000)) {
        notes.append(QStringLiteral("the new process did not end; killed"));
        child.kill();
        child.waitForFinished(5000);
    }
    return notes;
}

int TOperatorCheck::FirstLook(const QString &programFolder, const QString &shotFolder)
{
    SetMessageBoxHandler([](const MessageBoxRequest &request) {
        std::printf("box: %s\n", qPrintable(request.text.simplified()));
        return request.buttons == MsgButtons::YesNo ? int(mrNo) : request.buttons == MsgButtons::OK ? int(mrOK) : int(mrCancel);
    });
    THarnessProgram program;
    std::unique_ptr<TLocalize> engine;
    const auto release = qScopeGuard([] { Localize = nullptr; });
    FolderEnvironment env;
    env.executablePath = QDir(programFolder).filePath(QStringLiteral("Lumiscript"));
    ResolveFolders(env);
    engine = std::make_unique<TLocalize>();
    Localize = engine.get();
    LoadStartupLanguage();
    InstallTranslateEditor();
    RegisterSongsPlugin();
    if (program.StartOn(programFolder, shotFolder) != 0) {
        std::printf("not started\n");
        std::fflush(stdout);
        return 2;
    }
    // The start's own posted work, then the live window's fades.
    In::Pause(1500);
    In::WaitFor([&] { return !program.live->FadesRunning() && !program.live->AnimationRunning(); }, 10000);
    In::Pause(300);
    const TLiveView view = CaptureLiveView(*program.form, *program.live, TOperatorScene::LiveRect);
    std::printf("slide=%d black=%d common=%d shown=%d: %s\nready\n", view.TextShown ? 1 : 0, view.Black,
                view.CommonShown ? 1 : 0, view.Shown ? 1 : 0, qPrintable(view.Describe()));
    std::fflush(stdout);
    // Until the check has looked.
    for (;;) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, 0) > 0)
            break;
        In::Pause(50);
    }
    program.form->close();
    In::Pause(200);
    SetMessageBoxHandler({});
    return 0;
}
