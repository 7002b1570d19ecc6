#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/panels/BackgroundChoicesUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "mainwindow/panels/TextPageUnit.h"
#include "tests/mainwindow/harness/operator/OperatorCheck.h"

#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/lists/DIBFlowImagesUnit.h"
#include "mainwindow/panels/JournalPanelUnit.h"
#include "mainwindow/window/MainMenuUnit.h"
#include "mainwindow/panels/ModuleTabsUnit.h"
#include "tests/mainwindow/SearchPanelProbe.h"
#include "mainwindow/settings/SettingsPathsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/window/SlideCommandQueueUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "mainwindow/lists/cDIBSFlowImages.h"
#include "output/SlideConstructUnit.h"
#include "platform/ColorDialogUnit.h"
#include "platform/FileDialogUnit.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongsPlugUnit.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "translation/LocalizeTranslateUnit.h"
#include "tests/mainwindow/harness/operator/OperatorInput.h"
#include "tests/mainwindow/JournalPanelProbe.h"
#include "tests/mainwindow/BackgroundChoicesProbe.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include <poll.h>
#include <unistd.h>

namespace In = OperatorInput;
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



namespace {

// Every pixel of the background is black (no picture loaded: not black).
bool backgroundAllBlack(const TImage32 *picture)
{
    if (!picture || picture->Width() <= 1 || picture->Height() <= 1)
        return false;
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            if ((picture->Pixel(x, y) & 0x00FFFFFFu) != 0)
                return false;
    return true;
}

// The same picture file: the pickers hold full paths, the settings keep
// them in the letter case they were chosen in.
bool sameBackgroundFile(const QString &a, const QString &b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

// Whether a Bible history or plan entry can be shown: its translation
// installed, its book's file there, its place in the translation.
void journalEntryState(const TMainForm &form, const TQuote *entry, bool &moduleMissing, bool &bookMissing,
                       bool &placeMissing)
{
    moduleMissing = bookMissing = placeMissing = false;
    if (!entry || entry->ModuleShortName.isEmpty())
        return;
    const TModuleItem *module = nullptr;
    for (const TModuleItem *candidate : Inside(form).BibleModules)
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
    placeMissing = !bookMissing && StoredQuotePlaceMissing(*entry, Inside(form).BibleModules, Inside(form).ModuleIndex);
}

} // namespace

TOperatorCheck::TOperatorCheck(const Options &options)
    : m_options(options), m_random(options.Seed), m_liveRect(TOperatorScene::LiveRect)
{
    // The window system's input waits while the program runs a live command:
    // the keys and clicks given together reach it after that one, as they
    // reach it from the X server.
    In::HoldInputWhile([this] { return m_program && Inside(form()).SlideCommands && Inside(form()).SlideCommands->Running(); });
}

TOperatorCheck::~TOperatorCheck()
{
    In::HoldInputWhile({});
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
    return Inside(form()).MainPageControl->currentIndex();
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
        {"LBClass", Inside(f).LBClass},
        {"LBBook", Inside(f).LBBook},
        {"LBChapter", Inside(f).LBChapter},
        {"LBVerse", Inside(f).LBVerse},
        {"LBSearchRes", Inside(f).SearchPanel->ResultList()},
        {"LBHistoryBible", JournalPanelProbe(Inside(f).JournalPanel).LBHistoryBible()},
        {"LBPlanBible", JournalPanelProbe(Inside(f).JournalPanel).LBPlanBible()},
        {"LBHistoryText", JournalPanelProbe(Inside(f).JournalPanel).LBHistoryText()},
        {"LBPlanText", JournalPanelProbe(Inside(f).JournalPanel).LBPlanText()},
        {"LBHistoryPlug", JournalPanelProbe(Inside(f).JournalPanel).LBHistoryPlug()},
        {"LBPlanPlug", JournalPanelProbe(Inside(f).JournalPanel).LBPlanPlug()}};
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
        m_linked[page] = StylePanelProbe(Inside(form()).StylePanel).CBLinkSlides()->isChecked();
    return m_linked.value(page);
}

bool TOperatorCheck::settle()
{
    // A posted command, then the fades and animations it starts, then the
    // frames reaching the X server.
    In::Pause(40);
    const bool idle = In::WaitFor(
        [this] {
            return !In::InputQueued() && !live().FadesRunning() && !live().AnimationRunning() && !QApplication::activePopupWidget() &&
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
    state.BibleHistory = JournalPanelProbe(Inside(f).JournalPanel).LBHistoryBible()->count();
    state.TextHistory = JournalPanelProbe(Inside(f).JournalPanel).LBHistoryText()->count();
    if (TSongsPluginFrame *frame = songs()) {
        state.PluginJournal = frame->GetListCount(lkJournal);
        state.SongsEditing = frame->EditMode();
    }
    const std::shared_ptr<TImage32> previewBackground = Inside(f).DIBImageListMain.Item(TMainForm::miPreviewBackground);
    state.PreviewBackground = PictureFingerprint(previewBackground.get());
    state.PreviewBackgroundBlack = backgroundAllBlack(previewBackground.get());
    const auto readPicker = [](TDIBFlowImages &picker, int &index, QString &file, QStringList &files) {
        const std::lock_guard lock(picker.Lock());
        for (qsizetype i = 0; i < picker.Items().Count(); ++i)
            files.append(picker.Items().GetObject(i)->FileName);
        index = picker.ItemIndex();
        if (index >= files.size())
            index = -1;
        if (index >= 0)
            file = files[index];
    };
    readPicker(*Inside(f).BackgroundChoices->SlidePicker(), state.SlidePickerIndex, state.SlideBackgroundFile,
               state.SlidePickerFiles);
    readPicker(*Inside(f).BackgroundChoices->CommonPicker(), state.CommonPickerIndex, state.CommonBackgroundFile,
               state.CommonPickerFiles);
    state.SlideButtonEmpty = StylePanelProbe(Inside(f).StylePanel).PngSBSelSlideBg()->icon().isNull();
    state.CommonButtonEmpty = StylePanelProbe(Inside(f).StylePanel).PngSBSelCommonBg()->icon().isNull();
    if (CurrentPluginParams && !CurrentPluginParams->BackgrFileName.isEmpty())
        state.StoredSlideBackground = ExpandDataPath(CurrentPluginParams->BackgrFileName);
    if (Params && !Params->CommonBackgrFileName.isEmpty())
        state.StoredCommonBackground = ExpandDataPath(Params->CommonBackgrFileName);
    state.Focus = focusName();
    state.PreviewDirty = Inside(f).PreviewDirty;
    // Open on the Bible page, whether that page is seen or not: another
    // page leaves the panel as it was.
    state.ResultsShown = !SearchPanelProbe(Inside(f).SearchPanel).results()->isHidden();
    // A show is refused from a red quick input box itself (the reference
    // box, and as well the book, chapter and verse boxes: a settings OK may
    // leave the focus in one of them); once the focus left it, the preview
    // (which the box did not move) is shown.
    const QWidget *focus = f.focusWidget();
    state.Unresolved = state.Page == 0 && ((Inside(f).QuickInput.FastInputUnresolved && focus == Inside(f).EFastInput) ||
                                           (Inside(f).QuickInput.BookUnresolved && focus == Inside(f).EBookFastInput) ||
                                           (Inside(f).QuickInput.ChapterUnresolved && focus == Inside(f).EChaptFastInput) ||
                                           (Inside(f).QuickInput.VerseUnresolved && focus == Inside(f).EVersFastInput));
    // A history row is taken as a plan row is: one of a translation that is
    // not installed, or of a book without its file, says so, empties the
    // preview and is not shown.
    if (state.Page == 0 && (Inside(f).QuoteSource == TMainForm::qsPlan || Inside(f).QuoteSource == TMainForm::qsHistory)) {
        const JournalPanelProbe panel(Inside(f).JournalPanel);
        const QListWidget *entries =
            Inside(f).QuoteSource == TMainForm::qsPlan ? panel.LBPlanBible() : panel.LBHistoryBible();
        journalEntryState(f, RowQuote(entries, entries->currentRow()), state.EntryModuleMissing,
                          state.EntryBookMissing, state.EntryPlaceMissing);
    }
    const TModuleItem *module = f.CurrentModule();
    state.DamagedModule = state.Page == 0 && module && module->ShortName == TOperatorScene::BrokenModule();
    state.EmptyVerseList = state.Page == 0 && Inside(f).QuoteSource == TMainForm::qsVerseList && Inside(f).LBVerse->count() == 0;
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
    takeBackgroundChoices(model(), true, true);
    return true;
}

// ===========================================================================
// Checks

QString TOperatorCheck::lookKey() const
{
    QStringList parts;
    const QMap<QString, int> toggles = m_modeLooks.value(m_live.Mode);
    for (auto it = toggles.begin(); it != toggles.end(); ++it)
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
    const bool unshowable = before.Refused(false);
    const bool nothingToShow = before.Refused(true);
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
        expected.StepTurnsLiveSlide = before.StepTurnsLiveSlide(was);
        // With nothing live, the slide the step turns is the hidden empty one.
        if (expected.StepTurnsLiveSlide && !was.TextShown)
            expected.TurnedSlide = soBlank;
        break;
    case ckLiveStep:
        // Only a slide on the live window turns; with none the preview alone does.
        if (was.TextShown) {
            expected.Slide = soPreview;
            expected.Refusable = unshowable;
            expected.StepTurnsLiveSlide = before.StepTurnsLiveSlide(was);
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
        // The burst's model has foretold each command's refusal.
        expected = m_burstOutcome;
        break;
    case ckRun:
        // Judged by the model's slide alone.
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
    // A page step that moved nothing in the preview (before the first verse
    // of the first book, past the last of the last) while the preview held
    // nothing new only turns the live slide's own page: another slide kept
    // live as it was (the empty slide) is what the program does. With
    // nothing live, the hidden empty slide it turns comes back.
    if ((kind == ckStep || kind == ckLiveStep) && !before.PreviewDirty && before.Preview.Texts == after.Preview.Texts &&
        (was.TextShown || !before.StepTurnsLiveSlide(was)) && LiveViewDifferences(was, now).isEmpty())
        return;
    // A page step while the preview held nothing new turns the page of the
    // slide the live window holds. Where that slide is not the preview's (the
    // empty slide put live over a verse) and the preview stayed within its
    // text, the live window keeps its own slide, at its page or turned to the
    // preview's; the empty slide has but one page. Steps of a burst that may
    // have gone on to another verse and back to the preview's text each put
    // their verse live: the preview's page is then live.
    if (expected.StepTurnsLiveSlide && before.Preview.Texts.SameText(after.Preview.Texts)) {
        const qsizetype mark = findings.size();
        if (expected.TurnedSlide == soBlank) {
            TOutcome blank = expected;
            blank.Slide = soBlank;
            blank.StepTurnsLiveSlide = false;
            checkSlide(blank, kind, before, after, was, now, findings);
        } else {
            TLiveView kept = now;
            if (now.TextShown && now.Page != was.Page && now.Page == after.Preview.Texts.Page &&
                now.Page < was.Pages) {
                // Turned: the same text at the preview's page, drawn anew.
                kept.Page = was.Page;
                kept.Screen = was.Screen;
                kept.Regions = was.Regions;
                for (int i = 0; i < 2; ++i)
                    kept.ArrowsDrawn[i] = was.ArrowsDrawn[i];
            }
            list(QStringLiteral("a page step while the live window held another slide than the preview's did not "
                                "keep that slide (or turn it to the preview's page):"),
                 LiveViewDifferences(was, kept));
        }
        if (findings.size() > mark && expected.StepsMayComeBack) {
            TOutcome put = expected;
            put.StepTurnsLiveSlide = false;
            put.StepsMayComeBack = false;
            QStringList lines;
            checkSlide(put, kind, before, after, was, now, lines);
            if (lines.isEmpty()) {
                findings.resize(mark);
                return;
            }
            findings.append(QStringLiteral("nor does it show the preview's page, as steps to another verse and back "
                                           "would have left it:"));
            for (const QString &line : lines)
                findings.append(QStringLiteral("  ") + line);
        }
        return;
    }
    // A history or plan entry that cannot be shown must not be: its
    // translation is not installed, or its book's file is missing. A burst
    // has foretold which of its commands are refused; its others (the black
    // screen, a hide) are given all the same.
    if (expected.Refusable && kind != ckBurst && before.Page == 0 &&
        (before.EntryModuleMissing || before.EntryBookMissing || before.EntryPlaceMissing)) {
        list(before.EntryModuleMissing ? QStringLiteral("a history or plan entry whose translation is not installed "
                                                        "changed the live window:")
             : before.EntryBookMissing ? QStringLiteral("a history or plan entry whose book's file is missing "
                                                        "changed the live window:")
                                       : QStringLiteral("a history or plan entry whose place its translation lacks "
                                                        "changed the live window:"),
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
        // A burst that switched the black screen and left the slide as it
        // was (its shows refused, or none) is judged as the black key alone.
        const bool wasBlack = was.Black == bkFadingIn || was.Black == bkBlack;
        if (kind == ckBlack || (kind == ckBurst && expected.Black != wasBlack)) {
            // The slide under the black screen stays what it is.
            if (was.TextShown && now.TextShown &&
                (now.Quote != was.Quote || now.ReferCommon != was.ReferCommon || now.Page != was.Page))
                findings.append(QStringLiteral("the black screen changed the slide under it: ") + now.Describe());
            if (!black && was.TextShown && !now.TextShown)
                findings.append(QStringLiteral("the slide went with the black screen: ") + now.Describe());
            if (!black && expected.Black == false && (was.Black == bkFadingIn || was.Black == bkBlack)) {
                // Switched off: what the commands under it left shows.
                // A slide that comes back is judged by its picture against
                // the model's slide drawn afresh.
                if (m_shown == shownSlide && !now.TextShown)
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
        // Laid out anew (a smaller line spacing, a larger window), the text
        // may take fewer pages than the page the slide showed: it then shows
        // its last page. The same page of a text that now takes another
        // number of pages stays. Either way its arrows are the new layout's
        // (none under the black screen).
        const bool lastOfFewer = was.TextShown && now.TextShown && now.Page != was.Page && was.Page >= now.Pages &&
                                 now.Page == now.Pages - 1;
        const bool samePageRepaged =
            was.TextShown && now.TextShown && now.Page == was.Page && now.Pages != was.Pages;
        if (lastOfFewer || samePageRepaged) {
            if (lastOfFewer)
                unpictured.Page = was.Page;
            const bool arrowsOfLayout =
                now.ArrowsDrawn[0] == (now.Page > 0) && now.ArrowsDrawn[1] == (now.Page < now.Pages - 1);
            if (!black && !arrowsOfLayout)
                lines.append((lastOfFewer ? QStringLiteral("the last page of the text laid out anew (%1 of %2) shows "
                                                           "the arrows of another page: %3")
                                          : QStringLiteral("page %1 of the text laid out anew in %2 pages shows the "
                                                           "arrows of another page: %3"))
                                 .arg(now.Page + 1)
                                 .arg(now.Pages)
                                 .arg(now.Describe()));
            for (int i = 0; i < 2; ++i)
                unpictured.ArrowsDrawn[i] = was.ArrowsDrawn[i];
        }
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
                                .arg(Inside(form()).BackgroundChoices->SlidePicker()->ItemIndex()));
        if (now.Parallel != preview.Parallel)
            findings.append(QStringLiteral("the live window lays the slide out %1, the preview %2")
                                .arg(now.Parallel ? QStringLiteral("with two translations") : QStringLiteral("with one"),
                                     preview.Parallel ? QStringLiteral("with two") : QStringLiteral("with one")));
        // Its picture is judged against the model's slide drawn afresh.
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
    if (kind != ckRun)
        checkSlide(expected, kind, before, after, was, now, findings);

    // What the live window holds, seen or under the black screen.
    switch (expected.Slide) {
    case soPreview:
        // A refused show keeps the slide that was live, whatever the preview
        // now shows of the same text (a background copied to it meanwhile).
        if (expected.Refusable && LiveViewDifferences(was, now).isEmpty())
            break;
        if (now.TextShown && now.Quote == after.Preview.Texts.Quote && now.Page == after.Preview.Texts.Page) {
            m_shown = shownSlide;
        }
        break;
    case soBlank:
        if (now.TextShown && now.Quote.isEmpty()) {
            m_shown = shownBlank;
        }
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
    const bool sameSlide = (expected.Slide == soSame || expected.Slide == soRestyled) && kind != ckRun;
    if (kind == ckRun)
        m_shown = m_live.Kind == skSlide ? shownSlide : m_live.Kind == skBlank ? shownBlank : shownNone;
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
        if (!Inside(form()).QuickInput.FastInputUnresolved)
            findings.append(QStringLiteral("the reference box does not say that its text leads nowhere"));
    }

    // The damaged module's missing book shows nothing (a stored entry shows its own text).
    if (after.DamagedModule && Inside(form()).QuoteSource == TMainForm::qsVerseList && !after.Preview.Texts.Quote.isEmpty()) {
        const TBook *book = RowBook(Inside(form()).LBBook, Inside(form()).LBBook->currentRow());
        if (book && !QFileInfo::exists(DataFolder + QStringLiteral("Modules/Damaged/") + book->PathName))
            findings.append(QStringLiteral("a book whose file is missing shows a text: ") +
                            after.Preview.Texts.Describe());
    }

    checkBackgroundChoices(action, after, findings);
}

void TOperatorCheck::takeBackgroundChoices(const TModelState &state, bool slide, bool common)
{
    // What the picker names; the stored choice while it names none (the
    // first look at a page whose picture it does not offer).
    if (slide) {
        m_chosenBackground[state.Page] = state.PreviewBackground;
        m_chosenBackgroundFile[state.Page] =
            state.SlidePickerIndex >= 0 ? state.SlideBackgroundFile : state.StoredSlideBackground;
    }
    if (common)
        m_chosenCommonFile = state.CommonPickerIndex >= 0 ? state.CommonBackgroundFile : state.StoredCommonBackground;
}

void TOperatorCheck::checkBackgroundChoices(const TOperatorAction &action, const TModelState &after,
                                            QStringList &findings)
{
    // A pick that the picker then names is the operator's new choice (one
    // that names none changed nothing: the aspect of a picture not offered,
    // a template whose own picture is not offered).
    const bool slideChosen = action.Kind == QLatin1String("slide-bg") ||
                             action.Kind == QLatin1String("slide-aspect") ||
                             action.Kind == QLatin1String("common-to-slide") ||
                             action.Kind == QLatin1String("template");
    const bool commonChosen =
        action.Kind == QLatin1String("common-bg") || action.Kind == QLatin1String("slide-to-common");
    takeBackgroundChoices(after,
                          !m_chosenBackgroundFile.contains(after.Page) || (slideChosen && after.SlidePickerIndex >= 0),
                          !m_chosenCommonFile || (commonChosen && after.CommonPickerIndex >= 0));

    const auto named = [](int index, const QString &file) {
        return index < 0 ? QStringLiteral("none") : file.isEmpty() ? QStringLiteral("black") : file;
    };
    // A picker names the choice while one of its items is that picture (or
    // the black head entry for black), and none while none is; its button
    // shows no picture for none and black for the black head entry.
    const auto judgePicker = [&](const QString &what, const QString &chosen, int index, const QString &file,
                                 const QStringList &files, bool buttonEmpty) {
        bool offered = false;
        for (const QString &item : files)
            offered = offered || sameBackgroundFile(item, chosen);
        if (offered ? index < 0 || !sameBackgroundFile(file, chosen) : index >= 0)
            findings.append(QStringLiteral("the %1 picker names %2, while the chosen background %3 is %4 its "
                                           "pictures")
                                .arg(what, named(index, file), chosen.isEmpty() ? QStringLiteral("black") : chosen,
                                     offered ? QStringLiteral("among") : QStringLiteral("not among")));
        if (index < 0 && !buttonEmpty)
            findings.append(QStringLiteral("the %1 picker names none, yet its button shows a picture").arg(what));
        if (index >= 0 && file.isEmpty() && buttonEmpty)
            findings.append(QStringLiteral("the %1 picker names black, yet its button shows no picture").arg(what));
    };

    // The page's chosen background stands behind its preview, offered or
    // not: a picture folder taken from the settings, or missing at a start,
    // takes no picture away. A picture whose file is gone cannot be loaded
    // at a start: it is taken as it comes.
    const QString chosen = m_chosenBackgroundFile.value(after.Page);
    if (!chosen.isEmpty() && !QFileInfo::exists(chosen)) {
        m_chosenBackground[after.Page] = after.PreviewBackground;
    } else {
        judgePicker(QStringLiteral("slide"), chosen, after.SlidePickerIndex, after.SlideBackgroundFile,
                    after.SlidePickerFiles, after.SlideButtonEmpty);
        // Within a run the same pixels; after a start or a new output size
        // the same file, its pixels scaled anew (no picture of the scene is
        // black). Black is black at whatever size the preview takes it.
        const quint64 seen = m_chosenBackground.value(after.Page);
        if (chosen.isEmpty() ? !after.PreviewBackgroundBlack
            : seen != 0      ? seen != after.PreviewBackground
                             : after.PreviewBackgroundBlack)
            findings.append(QStringLiteral("the preview's background is not the one chosen for the page (chosen "
                                           "was %1; the slide picker names %2, and the preview shows %3)")
                                .arg(chosen.isEmpty() ? QStringLiteral("black") : chosen,
                                     named(after.SlidePickerIndex, after.SlideBackgroundFile),
                                     after.PreviewBackgroundBlack ? QStringLiteral("black")
                                                                  : QStringLiteral("another picture")));
        m_chosenBackground[after.Page] = after.PreviewBackground;
    }

    // The common picker alike, once a common picture has been chosen (its
    // picture on the live window is checked with the live window).
    if (m_chosenCommonFile && !m_chosenCommonFile->isEmpty() && QFileInfo::exists(*m_chosenCommonFile))
        judgePicker(QStringLiteral("common"), *m_chosenCommonFile, after.CommonPickerIndex,
                    after.CommonBackgroundFile, after.CommonPickerFiles, after.CommonButtonEmpty);
    else if (after.CommonPickerIndex < 0 && !after.CommonButtonEmpty)
        findings.append(QStringLiteral("the common picker names none, yet its button shows a picture"));
}

QStringList TOperatorCheck::Perform(const TOperatorAction &action)
{
    ++m_step;
    m_notes.clear();
    m_boxAnswers.clear();
    m_fileAnswers.clear();
    m_colourAnswers.clear();
    TModelState before = model();
    const bool journalRow =
        action.Arg(1) == QLatin1String("LBPlanBible") || action.Arg(1) == QLatin1String("LBHistoryBible");
    if (action.Kind == QLatin1String("show") && action.Arg(0) == QLatin1String("dblclick") && !journalRow) {
        // The double click's first click makes its own list the source.
        before.EntryModuleMissing = false;
        before.EntryBookMissing = false;
        before.EntryPlaceMissing = false;
        before.EmptyVerseList = false;
        before.Unresolved = false;
    }
    if (action.Kind == QLatin1String("show") && journalRow) {
        // The double click's first click chooses the row the show takes.
        const JournalPanelProbe panel(Inside(form()).JournalPanel);
        const QListWidget *entries =
            action.Arg(1) == QLatin1String("LBPlanBible") ? panel.LBPlanBible() : panel.LBHistoryBible();
        journalEntryState(form(), RowQuote(entries, action.Arg(2).toInt()), before.EntryModuleMissing,
                          before.EntryBookMissing, before.EntryPlaceMissing);
        // The row is the source now: an empty verse list or a refused
        // reference behind it does not stop its show.
        before.EmptyVerseList = false;
        before.Unresolved = false;
    }
    const TLiveView was = m_view;
    m_missed = false;
    m_previewBefore = previewSlide();
    m_commands.clear();
    m_commandsMissed = false;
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
    // The check's own model; the live window's picture is judged against it.
    advanceModel(action, kind, before, model());
    if (kind == ckBurst && m_missed) {
        // What a burst with a lost command leaves is not foretold.
        m_missed = false;
    } else {
        check(action, kind, before, was, now, findings);
    }
    if (kind == ckRun)
        findings += m_runFindings;
    checkPicture(now, findings);
    if (kind == ckRestart)
        findings += m_notes.filter(QStringLiteral("FINDING: "));
    if (!findings.isEmpty())
        restartModelFromLive(now);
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
                           .arg(Inside(form()).BackgroundChoices->SlidePicker()->ItemIndex())
                           .arg(BackgroundChoicesProbe(Inside(form()).BackgroundChoices).SlideBgAppliedIndex())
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
    // The common switch shows the common picture that was on; with none
    // chosen, the live window's own background, which the start took anew
    // from the page's slide background.
    const bool commonPicture = report.contains(QLatin1String("commonpicture=1"));
    std::optional<QRgb> expected = m_commonColour;
    if (!commonPicture) {
        bool read = false;
        const uint own = report.section(QLatin1String("own=#"), 1).left(6).toUInt(&read, 16);
        expected = read ? std::optional<QRgb>(qRgb(int(own >> 16) & 0xFF, int(own >> 8) & 0xFF, int(own) & 0xFF))
                        : std::nullopt;
    }
    const auto far = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) >
               40;
    };
    if (slide)
        notes.append(QStringLiteral("FINDING: after a start in a new process the live window shows a slide nobody "
                                    "showed"));
    else if (QRgb colour = 0; m_commonOn && PicturePlain(screen, &colour) && expected && far(colour, *expected))
        notes.append(commonPicture
                         ? QStringLiteral("FINDING: after a start in a new process the projector shows another common "
                                          "background than the one that was on (#%1, was #%2)")
                               .arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                               .arg(*expected & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                         : QStringLiteral("FINDING: after a start in a new process, with the common background on "
                                          "and no common picture chosen, the projector shows another background "
                                          "than the page's slide background (#%1, the page's #%2)")
                               .arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                               .arg(*expected & 0xFFFFFF, 6, 16, QLatin1Char('0')));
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
    // Under the common switch the projector shows the stored common picture;
    // where none is chosen (or its file is not there) the common layer holds
    // none, and the live window's own background shows, which a start takes
    // from the page's slide background (the preview's).
    const bool commonPicture = Params && StoredPictureFound(Params->CommonBackgrFileName);
    QRgb own = 0;
    if (const std::shared_ptr<TImage32> page = Inside(program.form).DIBImageListMain.Item(TMainForm::miPreviewBackground);
        page && page->Width() > 1 && page->Height() > 1)
        own = DominantColour(page->ToQImage());
    std::printf("slide=%d black=%d common=%d shown=%d commonpicture=%d own=#%06x: %s\nready\n", view.TextShown ? 1 : 0,
                view.Black, view.CommonShown ? 1 : 0, view.Shown ? 1 : 0, commonPicture ? 1 : 0, own & 0xFFFFFFu,
                qPrintable(view.Describe()));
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
