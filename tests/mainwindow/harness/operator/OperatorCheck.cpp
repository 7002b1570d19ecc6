#include "mainwindow/BackgroundChoicesUnit.h"
#include "mainwindow/PreviewAreaUnit.h"
#include "mainwindow/StylePanelUnit.h"
#include "mainwindow/TextPageUnit.h"
#include "tests/mainwindow/harness/operator/OperatorCheck.h"

#include "mainwindow/CoolTabSet.h"
#include "mainwindow/DIBFlowImagesUnit.h"
#include "mainwindow/JournalPanelUnit.h"
#include "mainwindow/Main.h"
#include "mainwindow/SearchPanelUnit.h"
#include "mainwindow/SettingsUnit.h"
#include "mainwindow/VerseListUnit.h"
#include "mainwindow/cDIBSFlowImages.h"
#include "output/SlideConstructUnit.h"
#include "platform/FileDialogUnit.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/operator/OperatorInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace In = OperatorInput;

// ===========================================================================
// Actions as lines, the generator, the known faults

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

QStringList KnownFindingNames()
{
    return {};
}

// ===========================================================================
// The model: what the checks compare besides the live window

struct TOperatorCheck::TModelState
{
    TSlideTexts Preview;
    int Page = 0;
    int BibleHistory = 0, TextHistory = 0, PluginJournal = 0;
    quint64 PreviewBackground = 0;
    QString SlideBackgroundFile;
    // The reference box is red on the Bible page.
    bool Unresolved = false;
    // A show now would take a plan entry whose translation is not installed.
    bool PlanModuleMissing = false;
    // The first translation is the module whose book file is missing.
    bool DamagedModule = false;
    // The verse list is the source and holds no verse (a book whose file is missing).
    bool EmptyVerseList = false;
    bool Linked = false;
};

TOperatorCheck::TOperatorCheck(const Options &options) : m_options(options), m_random(options.Seed) {}

TOperatorCheck::~TOperatorCheck()
{
    m_program.reset();
    ReleasePluginFrameList();
    SetMessageBoxHandler({});
    SetFileDialogHandler({});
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
    const QStringList all = {"LBClass",     "LBBook",      "LBChapter",        "LBVerse",         "LBSearchRes",
                             "LBHistoryBible", "LBPlanBible", "LBHistoryText",  "LBPlanText",      "LBHistoryPlug",
                             "LBPlanPlug",  "Songs.LBGroup", "Songs.LBName",   "Songs.LBText",    "Songs.LBSearchRes"};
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
        {"LBClass", f.LBClass},         {"LBBook", f.LBBook},           {"LBChapter", f.LBChapter},
        {"LBVerse", f.LBVerse},         {"LBSearchRes", f.SearchPanel->ResultList()},
        {"LBHistoryBible", f.JournalPanel->LBHistoryBible},
        {"LBPlanBible", f.JournalPanel->LBPlanBible}, {"LBHistoryText", f.JournalPanel->LBHistoryText}, {"LBPlanText", f.JournalPanel->LBPlanText},
        {"LBHistoryPlug", f.JournalPanel->LBHistoryPlug}, {"LBPlanPlug", f.JournalPanel->LBPlanPlug}};
    return lists.value(name);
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
    return CaptureLiveView(form(), live(), TOperatorScene::LiveRect);
}

TOperatorCheck::TModelState TOperatorCheck::model() const
{
    TMainForm &f = form();
    TModelState state;
    state.Preview = TSlideTexts::Of(*f.PreviewForm);
    state.Page = page();
    state.BibleHistory = f.JournalPanel->LBHistoryBible->count();
    state.TextHistory = f.JournalPanel->LBHistoryText->count();
    if (TSongsPluginFrame *frame = songs())
        state.PluginJournal = frame->GetListCount(lkJournal);
    state.PreviewBackground = PictureFingerprint(f.DIBImageListMain.Item(TMainForm::miPreviewBackground).get());
    {
        const std::lock_guard lock(f.BackgroundChoices->SlidePicker->Lock());
        const int slideBg = f.BackgroundChoices->SlidePicker->ItemIndex();
        if (slideBg >= 0 && slideBg < f.BackgroundChoices->SlidePicker->Items().Count())
            state.SlideBackgroundFile = f.BackgroundChoices->SlidePicker->Items().GetObject(slideBg)->FileName;
    }
    state.Unresolved = state.Page == 0 && f.QuickInput.FastInputUnresolved;
    if (state.Page == 0 && f.QuoteSource == TMainForm::qsPlan) {
        if (const TQuote *entry = RowQuote(f.JournalPanel->LBPlanBible, f.JournalPanel->LBPlanBible->currentRow())) {
            bool installed = entry->ModuleShortName.isEmpty();
            for (const TModuleItem *module : f.BibleModules)
                installed = installed || module->ShortName == entry->ModuleShortName;
            state.PlanModuleMissing = !installed;
        }
    }
    const TModuleItem *module = f.CurrentModule();
    state.DamagedModule = state.Page == 0 && module && module->ShortName == TOperatorScene::BrokenModule();
    state.EmptyVerseList = state.Page == 0 && f.QuoteSource == TMainForm::qsVerseList && f.LBVerse->count() == 0;
    state.Linked = f.StylePanel->CBLinkSlides->isChecked();
    return state;
}

// ===========================================================================
// Start

bool TOperatorCheck::Start()
{
    SetMessageBoxHandler([this](const MessageBoxRequest &request) { return answerBox(request); });
    SetFileDialogHandler([this](const FileDialogRequest &request) { return answerFileDialog(request); });
    m_program = std::make_unique<THarnessProgram>();
    const int started = m_program->Start(m_options.Folder, [this] {
        if (!m_options.Scene.Write())
            return false;
        RegisterSongsPlugin();
        return true;
    });
    if (started != 0)
        return false;
    if (!In::WaitFor([this] { return AllModulesSearchable(form()); }, 60000)) {
        std::printf("the word indexes were not built\n");
        return false;
    }
    settle();
    m_view = capture();
    m_chosenBackground[page()] = model().PreviewBackground;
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

void TOperatorCheck::key(int key, Qt::KeyboardModifiers modifiers)
{
    const QWindow *window = In::KeyWindow();
    if (!window || !window->isVisible()) {
        // No window has the keyboard (one that had it went away): a window
        // manager gives it to the main window, as the X server alone does not.
        m_notes.append(QStringLiteral("no window had the keyboard; the main window takes it"));
        form().activateWindow();
        In::WaitFor([this] { return form().isActiveWindow(); }, 2000);
    }
    In::Key(key, modifiers);
}

bool TOperatorCheck::withModal(const std::function<void()> &open, const std::function<void(QWidget *)> &handle)
{
    bool handled = false;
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
    if (!handled)
        m_notes.append(QStringLiteral("no dialog opened"));
    return handled;
}

bool TOperatorCheck::chooseMenu(const QString &menuName, const QString &itemName)
{
    QMenuBar *bar = form().MainMenu;
    QMenu *menu = bar->findChild<QMenu *>(menuName);
    QAction *item = form().FindMenuItem(itemName);
    if (!menu || !item)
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

bool TOperatorCheck::clickListRow(const QString &name, int row, const QString &where, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemView *view = list(name);
    if (!view || row < 0 || row >= view->model()->rowCount())
        return false;
    const QPoint at = In::RowPoint(view, row, where == QLatin1String("head") ? 4 : -1);
    return click(view->viewport(), at, Qt::LeftButton, modifiers);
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
    if (change == QLatin1String("fade")) {
        auto *edit = qobject_cast<QLineEdit *>(child("ECrossfadeTime"));
        if (edit && clickCentre(edit)) {
            key(Qt::Key_A, Qt::ControlModifier);
            In::Type(edit->text() == QLatin1String("80") ? QStringLiteral("120") : QStringLiteral("80"));
        }
    } else if (change == QLatin1String("separator")) {
        clickCentre(child("CBSeparatorTenVerses"));
    } else if (change == QLatin1String("bold")) {
        clickCentre(child("JvgSBQuoteBold"));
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
                         changeSetting(dialog, change);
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
    int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    if (!click(view->viewport(), In::RowPoint(view, row), Qt::RightButton))
        return false;
    if (!In::WaitFor([menu] { return menu->isVisible(); }, 2000)) {
        m_notes.append(QStringLiteral("the context menu did not open"));
        return false;
    }
    In::Pause(50);
    QAction *item = menu->findChild<QAction *>(QStringLiteral("MIAddToPlan"));
    if (!item || !item->isEnabled()) {
        In::Key(Qt::Key_Escape);
        return false;
    }
    return click(menu, menu->actionGeometry(item).center());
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
    QWidget *button = f.JournalPanel->TBPlan->widgetForAction(load ? f.JournalPanel->TBPlanOpen : f.JournalPanel->TBPlanSave);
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
        m_notes.append(QStringLiteral("%1 was left open; Escape").arg(open->objectName().isEmpty()
                                                                          ? QString::fromLatin1(open->metaObject()->className())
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
// Performing

TOperatorCheck::TCheckKind TOperatorCheck::perform(const TOperatorAction &a)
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
    if (kind == QLatin1String("type-reference")) {
        typeReference(a.Arg(0), a.Arg(2));
        return ckStill;
    }
    if (kind == QLatin1String("search")) {
        search(a.Arg(0));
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
        settings(a.Arg(0).toInt(), change, ok);
        return ok && (change == QLatin1String("bold") || change == QLatin1String("separator")) ? ckRestyle : ckStill;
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
        // The template's objects and outline go onto the live window too.
        return ckRestyle;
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
        clickCentre(f.StylePanel->CBLinkSlides);
        return ckStill;
    }
    if (kind == QLatin1String("f6")) {
        key(Qt::Key_F6);
        return ckStill;
    }
    if (kind == QLatin1String("arrow")) {
        const QHash<QString, int> keys = {
            {"up", Qt::Key_Up}, {"down", Qt::Key_Down}, {"left", Qt::Key_Left}, {"right", Qt::Key_Right}};
        key(keys.value(a.Arg(0), Qt::Key_Down), modifiers(a.Arg(1)));
        return ckMaybeLive;
    }
    if (kind == QLatin1String("enter")) {
        key(Qt::Key_Return);
        return ckMaybeLive;
    }
    if (kind == QLatin1String("restart")) {
        m_program->Restart([] {
            ReleasePluginFrameList();
            RegisterSongsPlugin();
        });
        In::WaitFor([this] { return AllModulesSearchable(form()); }, 30000);
        // A new session: each page's background is what the start gives it.
        m_chosenBackground.clear();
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
            const bool nothingFound = view == f.SearchPanel->ResultList() && f.SearchPanel->Results->SearchHits.isEmpty();
            if (!In::DoubleClick(view->viewport(), In::RowPoint(view, row))) {
                m_notes.append(QStringLiteral("missed: ") + In::LastMiss());
                m_missed = true;
            }
            if (nothingFound)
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
    TMainForm &f = form();
    const int roll = m_random.Below(100);
    const auto how = [this] { return m_random.Chance(50) ? QStringLiteral("key") : QStringLiteral("button"); };
    if (roll < 40) {
        const int style = m_random.Below(10);
        if (style < 4)
            return {QStringLiteral("show"), {QStringLiteral("f5")}};
        if (style < 7)
            return {QStringLiteral("show"), {QStringLiteral("button")}};
        // A double click on a row that shows it.
        QStringList lists;
        for (const QString &name : visibleLists())
            if (QStringList{"LBVerse", "LBSearchRes", "LBHistoryBible", "LBPlanBible", "LBHistoryText", "LBPlanText"}
                    .contains(name))
                lists.append(name);
        if (lists.isEmpty())
            return {QStringLiteral("show"), {QStringLiteral("f5")}};
        const QString name = m_random.Pick(lists);
        return {QStringLiteral("show"),
                {QStringLiteral("dblclick"), name, QString::number(m_random.Below(list(name)->model()->rowCount()))}};
    }
    if (roll < 55)
        return {QStringLiteral("hide"), {m_random.Chance(50) ? QStringLiteral("esc") : QStringLiteral("button")}};
    if (roll < 72)
        return {QStringLiteral("step"), {m_random.Chance(65) ? QStringLiteral("next") : QStringLiteral("prev")}};
    if (roll < 80)
        return {QStringLiteral("black"), {how()}};
    if (roll < 85)
        return {QStringLiteral("blank"), {how()}};
    if (roll < 93)
        return {QStringLiteral("common"), {how()}};
    if (roll < 97)
        return {QStringLiteral("common-bg"), {QString::number(m_random.Below(8))}};
    Q_UNUSED(f);
    return {QStringLiteral("slide-to-common"), {}};
}

TOperatorAction TOperatorCheck::generateStill()
{
    TMainForm &f = form();
    const int roll = m_random.Below(1000);
    const int currentPage = page();
    // Clicks in the lists of the page.
    if (roll < 300) {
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
    if (roll < 400) {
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
    if (roll < 450) {
        if (!f.SearchPanel->ESearch->isVisible())
            return {};
        return {QStringLiteral("search"), {m_random.Pick(SearchPhrases())}};
    }
    if (roll < 530) {
        const int pages = f.MainPageControl->count();
        int target = m_random.Below(pages);
        if (target == currentPage)
            target = (target + 1) % pages;
        return {QStringLiteral("page"),
                {QString::number(target), m_random.Chance(50) ? QStringLiteral("key") : QStringLiteral("click")}};
    }
    if (roll < 590) {
        if (currentPage != 0 || f.CTSBooks->Tabs()->Count() < 2)
            return {};
        int tab = m_random.Below(f.CTSBooks->Tabs()->Count());
        const bool second = m_random.Chance(30);
        return {QStringLiteral("module"),
                {QString::number(tab), second ? QStringLiteral("second") : QStringLiteral("first")}};
    }
    if (roll < 640) {
        const int settingsPage = m_random.Below(5);
        static const QList<QStringList> changes = {{"none"},
                                                   {"none", "fade", "separator"},
                                                   {"none", "add-folder", "remove-folder"},
                                                   {"none", "bold"},
                                                   {"none"}};
        return {QStringLiteral("settings"),
                {QString::number(settingsPage), m_random.Pick(changes[settingsPage]),
                 m_random.Chance(60) ? QStringLiteral("ok") : QStringLiteral("cancel")}};
    }
    if (roll < 690) {
        const int which = m_random.Below(10);
        if (which < 6)
            return {QStringLiteral("slide-bg"), {QString::number(m_random.Below(8))}};
        if (which < 8)
            return {QStringLiteral("slide-aspect"), {}};
        return {QStringLiteral("common-to-slide"), {}};
    }
    if (roll < 715) {
        if (f.StylePanel->CBAnimScheme->count() < 2)
            return {};
        return {QStringLiteral("template"), {QString::number(m_random.Below(f.StylePanel->CBAnimScheme->count()))}};
    }
    if (roll < 730)
        return {QStringLiteral("designer"), {}};
    if (roll < 790) {
        const int which = m_random.Below(10);
        if (which < 4)
            return {QStringLiteral("plan-add"), {}};
        if (which < 7)
            return {QStringLiteral("plan-move"), {m_random.Chance(50) ? QStringLiteral("up") : QStringLiteral("down")}};
        if (which < 9) {
            QStringList files;
            for (const QString &file : TOperatorScene::PlanFiles(f.CurrentPlanMask()))
                files.append(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
            if (files.isEmpty())
                return {};
            return {QStringLiteral("plan-load"),
                    {m_random.Pick(files), m_random.Chance(50) ? QStringLiteral("empty") : QStringLiteral("append")}};
        }
        const QString mask = f.CurrentPlanMask();
        return {QStringLiteral("plan-save"), {QStringLiteral("saved") + mask.mid(mask.lastIndexOf(QLatin1Char('.')))}};
    }
    if (roll < 820) {
        if (currentPage != 2)
            return {};
        return {QStringLiteral("edit-mode"), {}};
    }
    if (roll < 880) {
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
    if (roll < 920)
        return {QStringLiteral("preview-step"), {m_random.Chance(60) ? QStringLiteral("next") : QStringLiteral("prev")}};
    if (roll < 950) {
        static const QStringList arrows = {"up", "down", "left", "right"};
        return {QStringLiteral("arrow"), {m_random.Pick(arrows), m_random.Chance(20) ? QStringLiteral("ctrl") : QString()}};
    }
    if (roll < 965)
        return {QStringLiteral("link"), {}};
    if (roll < 980)
        return {QStringLiteral("enter"), {}};
    if (roll < 990)
        return {QStringLiteral("f6"), {}};
    return {QStringLiteral("restart"), {}};
}

// ===========================================================================
// Checks

bool TOperatorCheck::known(const QString &name, const QString &symptom)
{
    if (name.isEmpty() || !m_options.Known.contains(name))
        return false;
    m_notes.append(QStringLiteral("known fault \"%1\": %2").arg(name, symptom));
    return true;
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

void TOperatorCheck::shoot(const QString &name, const QImage &picture)
{
    picture.save(m_options.Folder + QStringLiteral("/operator-%1-%2-%3.png").arg(m_options.Seed).arg(m_step).arg(name));
}

bool TOperatorCheck::strayArrows(const TLiveView &view)
{
    // The black screen covers whatever lies under it.
    if (view.Black)
        return false;
    const bool slide = view.TextShown;
    return (view.PrevArrow && !(slide && view.Page > 0)) || (view.NextArrow && !(slide && view.Page < view.Pages - 1));
}

void TOperatorCheck::check(const TOperatorAction &action, TCheckKind kind, const TModelState &before,
                           const TLiveView &was, const TLiveView &now, QStringList &findings)
{
    const TModelState after = model();
    const TSlideTexts preview = after.Preview;
    // The second text and its reference count only in the layout that shows them.
    const bool parallel = live().ParamsVariant() == 2;
    const auto liveIsPreview = [&] {
        return now.TextShown && now.Quote == preview.Quote && now.ReferCommon == preview.ReferCommon &&
               now.Refer1 == preview.Refer1 && now.Page == preview.Page &&
               (!parallel || (now.Quote2 == preview.Quote2 && now.Refer2 == preview.Refer2));
    };
    const QStringList unchanged = LiveViewDifferences(was, now, kind == ckRestyle);
    const QString livePreview = QStringLiteral("live %1; preview %2").arg(now.Describe(), preview.Describe());

    switch (kind) {
    case ckStill:
    case ckRestyle:
        if (!unchanged.isEmpty()) {
            const bool settingsOk = action.Kind == QLatin1String("settings") && action.Arg(2) == QLatin1String("ok");
            if (settingsOk && liveIsPreview() &&
                known(QStringLiteral("settings-ok-shows-preview"), QStringLiteral("the preview went live")))
                break;
            // Arrows where no page lies that way (and what they add to the picture).
            const bool onlyArrows = std::all_of(unchanged.begin(), unchanged.end(), [](const QString &line) {
                return line.startsWith(QLatin1String("the page arrows")) ||
                       line.startsWith(QLatin1String("the picture on the screen")) ||
                       line.startsWith(QLatin1String("the live window"));
            });
            if (onlyArrows && (strayArrows(now) || strayArrows(was)) &&
                known(QStringLiteral("empty-page-arrows"), QStringLiteral("arrows where no page lies that way")))
                break;
            findings.append(QStringLiteral("the live window changed without a live command:"));
            for (const QString &line : unchanged)
                findings.append(QStringLiteral("  ") + line);
        }
        break;
    case ckShow:
        // A show refused where there is nothing to show leaves the live window as it was.
        if (unchanged.isEmpty() &&
            (before.Unresolved || before.PlanModuleMissing || before.DamagedModule || before.EmptyVerseList))
            break;
        if (!liveIsPreview()) {
            findings.append(QStringLiteral("after a show the live window does not show the preview: ") + livePreview);
        } else {
            if (before.PlanModuleMissing)
                findings.append(QStringLiteral("a plan entry whose translation is not installed went live: ") +
                                now.Describe());
            if (before.Page == 1 && now.Page != 0 && !m_textPreviewStepped)
                findings.append(QStringLiteral("the Text page went live at page %1 though the operator stepped to no page")
                                    .arg(now.Page + 1));
            const quint64 previewBackground =
                PictureFingerprint(form().DIBImageListMain.Item(TMainForm::miPreviewBackground).get());
            if (now.SlideBackground != previewBackground)
                findings.append(QStringLiteral("after a show the live window's background is not the preview's "
                                               "(the preview's: %1, number %2 of the slide picker)")
                                    .arg(after.SlideBackgroundFile)
                                    .arg(form().BackgroundChoices->SlidePicker->ItemIndex()));
        }
        break;
    case ckHide:
        if (now.TextShown)
            findings.append(QStringLiteral("after a hide the slide is still shown: ") + now.Describe());
        break;
    case ckStep:
        // From an entry or a book that shows nothing there is nothing to step to.
        if (before.PlanModuleMissing || before.EmptyVerseList) {
            if (!unchanged.isEmpty()) {
                findings.append(QStringLiteral("a step from a source that shows nothing changed the live window:"));
                for (const QString &line : unchanged)
                    findings.append(QStringLiteral("  ") + line);
            }
        } else if (!liveIsPreview())
            findings.append(QStringLiteral("after a page step of both the live window does not show the preview: ") +
                            livePreview);
        break;
    case ckMaybeLive:
        if (!unchanged.isEmpty() && !liveIsPreview()) {
            findings.append(QStringLiteral("the live window shows neither what it showed nor the preview: ") +
                            livePreview);
            for (const QString &line : unchanged)
                findings.append(QStringLiteral("  ") + line);
        }
        break;
    case ckBlack:
        if (bool(now.Black) == bool(was.Black))
            findings.append(QStringLiteral("the black screen did not switch (%1 before, %2 after)")
                                .arg(was.Black)
                                .arg(now.Black));
        else if (was.TextShown && now.TextShown &&
                 (now.Quote != was.Quote || now.ReferCommon != was.ReferCommon || now.Page != was.Page))
            findings.append(QStringLiteral("the black screen changed the slide under it: ") + now.Describe());
        break;
    case ckBlank:
        if (!now.TextShown || !now.Quote.isEmpty() || !now.ReferCommon.isEmpty())
            findings.append(QStringLiteral("the empty slide is not empty: ") + now.Describe());
        break;
    case ckCommon:
        if (was.TextShown && now.TextShown &&
            (now.Quote != was.Quote || now.ReferCommon != was.ReferCommon || now.Page != was.Page))
            findings.append(QStringLiteral("the common background changed the slide: ") + now.Describe());
        break;
    case ckRestart:
        if (now.TextShown)
            findings.append(QStringLiteral("after a restart the live window shows a slide nobody showed: ") +
                            now.Describe());
        break;
    }

    // An arrow shows only while a page of the shown slide lies that way.
    if (strayArrows(now) &&
        !known(QStringLiteral("empty-page-arrows"), QStringLiteral("arrows where no page lies that way")))
        findings.append(QStringLiteral("page arrows on the live window where no page lies that way: ") +
                        now.Describe());
    // A second text goes with its reference.
    if (now.TextShown && live().ParamsVariant() == 2 && !now.Quote2.isEmpty() && now.Refer2.isEmpty())
        findings.append(QStringLiteral("the live window shows a second text without its reference: ") +
                        now.Describe());

    const bool live = kind != ckStill && kind != ckRestyle && kind != ckRestart;
    if (!live) {
        // Only what goes live is recorded.
        const bool grew = after.BibleHistory > before.BibleHistory || after.TextHistory > before.TextHistory ||
                          after.PluginJournal > before.PluginJournal;
        if (grew && !(action.Kind == QLatin1String("settings") &&
                      known(QStringLiteral("settings-ok-shows-preview"), QStringLiteral("a history row"))))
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
        if (!(after.Preview == before.Preview) &&
            !known(QStringLiteral("unresolved-reference"), QStringLiteral("the preview followed it")))
            findings.append(QStringLiteral("the preview followed a reference that leads nowhere: was %1, is %2")
                                .arg(before.Preview.Describe(), after.Preview.Describe()));
        if (!form().QuickInput.FastInputUnresolved &&
            !known(QStringLiteral("unresolved-reference"), QStringLiteral("the box is not red")))
            findings.append(QStringLiteral("the reference box does not say that its text leads nowhere"));
    }

    // The damaged module's missing book shows nothing (a stored entry shows its own text).
    if (after.DamagedModule && form().QuoteSource == TMainForm::qsVerseList && !after.Preview.Quote.isEmpty()) {
        const TBook *book = RowBook(form().LBBook, form().LBBook->currentRow());
        if (book && !QFileInfo::exists(DataFolder + QStringLiteral("Modules/Damaged/") + book->PathName))
            findings.append(QStringLiteral("a book whose file is missing shows a text: ") + after.Preview.Describe());
    }

    // Whether the operator has stepped the Text page's preview since its text changed.
    if (after.Page == 1) {
        if (after.Preview.Quote != before.Preview.Quote || before.Page != 1)
            m_textPreviewStepped = false;
        else if (after.Preview.Page != before.Preview.Page &&
                 QStringList{"preview-step", "step", "arrow", "enter"}.contains(action.Kind))
            m_textPreviewStepped = true;
    }

    // The slide background each page shows is the one the operator chose.
    const bool backgroundChosen = action.Kind == QLatin1String("slide-bg") ||
                                  action.Kind == QLatin1String("slide-aspect") ||
                                  action.Kind == QLatin1String("common-to-slide") ||
                                  action.Kind == QLatin1String("template");
    if (action.Kind == QLatin1String("settings") && action.Arg(2) == QLatin1String("ok") &&
        known(QStringLiteral("picture-folder-background"), QStringLiteral("backgrounds taken anew after a settings change"))) {
        // Each page's background is taken as it is the next time it shows.
        m_chosenBackground.clear();
    }
    if (backgroundChosen || !m_chosenBackground.contains(after.Page)) {
        m_chosenBackground[after.Page] = after.PreviewBackground;
    } else if (m_chosenBackground.value(after.Page) != after.PreviewBackground) {
        findings.append(QStringLiteral("the preview's background is not the one chosen for the page (%1)")
                                .arg(after.SlideBackgroundFile));
        m_chosenBackground[after.Page] = after.PreviewBackground;
    }
}

QStringList TOperatorCheck::Perform(const TOperatorAction &action)
{
    ++m_step;
    m_notes.clear();
    m_boxAnswers.clear();
    m_fileAnswers.clear();
    TModelState before = model();
    if (action.Kind == QLatin1String("show") && action.Arg(0) == QLatin1String("dblclick") &&
        action.Arg(1) != QLatin1String("LBPlanBible")) {
        // The double click's first click makes its own list the source.
        before.PlanModuleMissing = false;
        before.EmptyVerseList = false;
    }
    if (action.Kind == QLatin1String("show") && action.Arg(1) == QLatin1String("LBPlanBible")) {
        // The double click's first click chooses the row the show takes.
        const TQuote *entry = RowQuote(form().JournalPanel->LBPlanBible, action.Arg(2).toInt());
        before.PlanModuleMissing = entry && !entry->ModuleShortName.isEmpty() &&
                                   std::none_of(form().BibleModules.begin(), form().BibleModules.end(),
                                                [entry](const TModuleItem *module) {
                                                    return module->ShortName == entry->ModuleShortName;
                                                });
    }
    const TLiveView was = m_view;
    m_missed = false;
    TCheckKind kind = perform(action);
    // A live command whose button or row lay under another window (a balloon
    // the program put up over it) did not reach the program, as it would not
    // under the operator's hand: the check is then the stricter one, that
    // nothing changed.
    if (m_missed && kind != ckRestyle && kind != ckRestart)
        kind = ckStill;
    tidyUp();
    QStringList findings;
    if (!settle())
        findings.append(QStringLiteral("the live window did not come to rest within 10 s"));
    const TLiveView now = capture();
    check(action, kind, before, was, now, findings);
    if (!findings.isEmpty())
        shoot(QStringLiteral("before"), was.Screen);
    if (!findings.isEmpty() || m_options.Shots) {
        shoot(QStringLiteral("after"), now.Screen);
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            m_options.Folder + QStringLiteral("/operator-%1-%2-desktop.png").arg(m_options.Seed).arg(m_step));
    }
    if (m_options.Verbose) {
        m_notes.append(QStringLiteral("live: ") + now.Describe());
        const TModelState state = model();
        m_notes.append(QStringLiteral("preview: %1; background %2 (picker %3, %4 last given to the live window)")
                           .arg(state.Preview.Describe())
                           .arg(state.PreviewBackground, 16, 16, QLatin1Char('0'))
                           .arg(form().BackgroundChoices->SlidePicker->ItemIndex())
                           .arg(form().BackgroundChoices->SlideBgAppliedIndex));
    }
    m_view = now;
    return findings;
}
