#pragma once
// The randomized operator check: the started program driven on a real
// display through a long sequence of the operator's actions, each one drawn
// from a seeded generator out of what the window offers at that moment
// (clicks, double clicks, the wheel and the paging keys in the lists of every
// page, references typed in every quick input, searches, page and translation
// tabs, every menu with the language menu, every page of the settings
// dialog, backgrounds, templates, the style panel's switches and colours, the
// designer, plans and histories, songs, the Text page, restarts of the
// program in its own process and in a new one) and interleaved with the live
// commands, one at a time, in bursts of two or three given within 50 ms, or
// in runs of clicks and keys in the verse list among them at random moments
// 0 to 1,500 ms apart (within a fade or after it).
//
// What the live window is to show comes from the check's own model of the
// operator's commands, never from the live window (OperatorModel.cpp): the
// preview as it was when the show was given, the next page or verse after a
// step, nothing after a hide, black from the black key until it is pressed
// again, then what it covered. That slide is drawn afresh off screen through
// the slide surface at the live window's size and compared with the live
// window's picture on the screen pixel by pixel (ExpectedSlide.h), after
// every action once all has settled: under the black screen, after a
// settings change and across the live slide's pages as well.
//
// After every action the live window, its fades settled, is also checked by
// its state:
// - an action that is not a live command leaves it as it was, the picture
//   too (the page arrows' places exactly); a settings change the slide uses
//   may draw it anew, but the slide drawn back under the settings it had
//   looks as it did then;
// - a show puts the preview on it, as the operator saw it when giving the
//   command: texts, both reference lines, page, page arrows and background;
// - a hide leaves no slide (only the common background when it is on);
// - the black screen, once on, stays black until it is switched off;
// - the arrow keys and Enter do what the focused control and the page's own
//   "Связать" box say;
// - a start shows no slide and no background the operator did not choose.
//
// An action is one line of text ("click LBVerse 4", "type-reference "Jn 3:16"
// valid tab"), so that a run is replayed from its seed or from the lines it
// wrote, exactly.
#include "tests/mainwindow/harness/operator/ExpectedSlide.h"
#include "tests/mainwindow/harness/operator/LiveWindowView.h"
#include "tests/mainwindow/harness/operator/OperatorScene.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QMenu;
class QTimer;
class QWidget;
class THarnessProgram;
class TLocalize;
class TMainForm;
class TSlideForm;
class TSongsPluginFrame;
struct MessageBoxRequest;
struct FileDialogRequest;
struct FileDialogAnswer;
struct ColorDialogRequest;

struct TOperatorAction
{
    QString Kind;
    QStringList Args;

    QString Arg(int i) const { return Args.value(i); }
    // "kind arg arg", an argument with blanks or quotes in quotes.
    QString Text() const;
    // The action of a line written by Text; nothing for an empty line or a comment.
    static std::optional<TOperatorAction> Parse(const QString &line);
};

// A small generator of its own, so that a seed gives the same sequence
// wherever the check runs.
class TOperatorRandom
{
public:
    explicit TOperatorRandom(quint64 seed) : m_state(seed) {}
    quint64 Next();
    // 0 .. n-1 (0 for n <= 0).
    int Below(int n);
    bool Chance(int percent) { return Below(100) < percent; }
    template <class T> const T &Pick(const QList<T> &list) { return list[Below(int(list.size()))]; }

private:
    quint64 m_state;
};

class TOperatorCheck
{
public:
    struct Options
    {
        quint64 Seed = 1;
        TOperatorScene Scene;
        // Screenshots of a finding and the action file go here.
        QString Folder;
        // Print every action and what the live window shows after it.
        bool Verbose = false;
        // Keep the screen after every action, not only at a finding.
        bool Shots = false;
    };

    explicit TOperatorCheck(const Options &options);
    ~TOperatorCheck();
    TOperatorCheck(const TOperatorCheck &) = delete;
    TOperatorCheck &operator=(const TOperatorCheck &) = delete;

    // The program started on a new scene, the word indexes built and the
    // live window's first view taken; false when it did not come up.
    bool Start();
    // The next action, drawn from what the window offers now.
    TOperatorAction Generate();
    // Performs the action and checks the live window: what went wrong, one
    // line each (empty: nothing). The view after it becomes the one the next
    // action is compared with.
    QStringList Perform(const TOperatorAction &action);
    // What the last Perform noted on the way (boxes answered, a click that
    // found another window over its target).
    const QStringList &Notes() const { return m_notes; }

    // The program started in this process on the data folder another check
    // left (the `--first-look` run of the harness): it prints what the live
    // window shows once the start has settled, waits for a line on its
    // input and closes as the operator closes it. The exit code.
    static int FirstLook(const QString &programFolder, const QString &shotFolder);

private:
    enum TCheckKind {
        ckStill,     // not a live command: the live window shows what it showed
        ckRestyle,   // a settings change the slide uses: the same slide, maybe drawn anew
        ckShow,      // the preview goes live (or a refused show leaves it)
        ckHide,      // the slide goes
        ckStep,      // a page step of both: the live window turns with the preview
        ckLiveStep,  // a page step of both while a slide is shown, of the preview alone else
        ckBlack,     // the black screen switched
        ckBlank,     // an empty slide
        ckCommon,    // the common background switched or changed
        ckRestart,   // the program ended and started again
        ckBurst,     // live commands given one right after the other
        ckRun,       // keys, clicks and live commands at random moments
    };
    // What the live window is to show after an action.
    enum TSlideOutcome { soSame, soRestyled, soPreview, soNone, soBlank, soRestart };
    struct TOutcome
    {
        TSlideOutcome Slide = soSame;
        bool Black = false;
        // The preview the show is to put live is the one the operator saw
        // when giving it, not only the one after it.
        bool AsSeen = false;
        // Nothing may change where the source shows nothing.
        bool Refusable = false;
        // A page step given while the preview held nothing new and the live
        // window held another slide than the preview's (the empty slide put
        // live over a verse): it turns the page of the live window's own
        // slide, which keeps its text, unless the step went on to another verse.
        bool StepTurnsLiveSlide = false;
        // The slide that step turns: the one live before the action (soSame),
        // or the empty slide a burst put live before it (soBlank).
        int TurnedSlide = 0;
        // A step of a burst that turned that slide followed one, turning a
        // slide or putting the preview live, that found the preview at its
        // text's first page (a previous page) or last (a next one): that one
        // may have gone on to another verse and this one come back, each
        // putting its verse live.
        bool StepsMayComeBack = false;
    };
    // What the checks compare besides the live window.
    struct TModelState
    {
        TPreviewView Preview;
        int Page = 0;
        int BibleHistory = 0, TextHistory = 0, PluginJournal = 0;
        quint64 PreviewBackground = 0;
        // Nothing but black behind the preview.
        bool PreviewBackgroundBlack = false;
        // The item each picker names (-1: none) with its file (empty for the
        // black head entry), the files of all its items, and whether its
        // button shows no picture at all.
        int SlidePickerIndex = -1;
        QString SlideBackgroundFile;
        QStringList SlidePickerFiles;
        bool SlideButtonEmpty = false;
        int CommonPickerIndex = -1;
        QString CommonBackgroundFile;
        QStringList CommonPickerFiles;
        bool CommonButtonEmpty = false;
        // The slide background the page in front keeps stored, and the
        // common background of the settings (full paths; empty for none).
        QString StoredSlideBackground;
        QString StoredCommonBackground;
        // The control with the keyboard focus.
        QString Focus;
        // The search results are open under the verse list (on the Bible
        // page, seen there or not).
        bool ResultsShown = false;
        // The reference box is red on the Bible page.
        bool Unresolved = false;
        // A show now would take a history or plan entry whose translation is
        // not installed.
        bool EntryModuleMissing = false;
        // The first translation is the module whose book file is missing.
        bool DamagedModule = false;
        // The verse list is the source and holds no verse (a book whose file is missing).
        bool EmptyVerseList = false;
        // A show now would take a history or plan entry whose book's file is missing.
        bool EntryBookMissing = false;
        // A show now would take a history or plan entry whose place its
        // translation does not hold.
        bool EntryPlaceMissing = false;
        // The songs page edits its songbook.
        bool SongsEditing = false;
        // The preview holds content the live window has not taken (a page
        // step puts it live whole rather than turning the live slide's page).
        bool PreviewDirty = false;

        // A show (`show`) or a page step given now leaves the live window:
        // there is nothing to show (a history or plan entry whose translation, book's
        // file or place is missing, a verse list holding no verse), or, for a show
        // alone, it comes from the red reference box.
        // A page step given now turns the page of the slide the live window
        // holds rather than putting the preview live: on the Bible page, while
        // the preview holds nothing new and the live window another slide
        // (a step that goes on to another verse puts that verse live all the
        // same; the other pages put every step of the preview live). An empty
        // slide a hide took away is still the live window's: it comes back.
        bool StepTurnsLiveSlide(const TLiveView &live) const
        {
            return Page == 0 && !PreviewDirty &&
                   (live.TextShown ? !LiveHoldsText(live, Preview.Texts) : LiveHoldsEmptySlide(live));
        }
        bool Refused(bool show) const
        {
            return Page == 0 && (EntryModuleMissing || EntryBookMissing || EntryPlaceMissing || EmptyVerseList || (show && Unresolved));
        }
    };

    // --- the program -------------------------------------------------------------
    TMainForm &form() const;
    TSlideForm &live() const;
    TSongsPluginFrame *songs() const;
    int page() const;
    // The lists the operator sees on the current page, by name.
    QStringList visibleLists() const;
    QAbstractItemView *list(const QString &name) const;
    // The control with the keyboard focus, by the names of `list` (or its own).
    QString focusName() const;
    bool settle();
    TLiveView capture();
    TModelState model() const;
    // The "Связать" box of the page as the operator last saw or set it.
    bool linked(int page);

    // --- actions --------------------------------------------------------------------
    // Performs it; the kind of check its effect asks for.
    TCheckKind perform(const TOperatorAction &action, const TModelState &before);
    TCheckKind performLive(const QString &command);
    bool click(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool clickCentre(QWidget *widget);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A window has the keyboard (the main window takes it when none has).
    void ensureKeyboard();
    // An item of the main menu bar, chosen with the mouse.
    bool chooseMenu(const QString &menu, const QString &item);
    // An item of a list's context menu, chosen with the mouse.
    bool contextMenu(QAbstractItemView *view, int row, QMenu *menu, const QString &item);
    bool clickListRow(const QString &name, int row, const QString &where, Qt::KeyboardModifiers modifiers);
    bool wheel(const QString &name, int notches);
    bool typeReference(const QString &text, const QString &after);
    bool quickInput(const QString &which, const QString &text);
    bool search(const QString &words);
    bool settings(const QList<QPair<int, QString>> &changes, bool ok);
    void changeSetting(QWidget *dialog, const QString &change);
    bool pickPicture(bool common, int cell);
    bool pickTemplate(int index);
    bool designer();
    bool planAdd();
    bool planMove(bool up);
    bool planFile(bool load, const QString &file, bool emptyFirst);
    bool typeText(const QString &field, const QString &text);
    bool restart(const QString &how);
    // The program as a new process on the same data folder, looked at
    // after its start; what it showed that nobody chose.
    QStringList startElsewhere();
    // Popups, dialogs and pickers left open are closed.
    void tidyUp();
    // The dialog or popup that opens during `open` is handed to `handle`.
    bool withModal(const std::function<void()> &open, const std::function<void(QWidget *)> &handle);

    // --- generation -------------------------------------------------------------------
    TOperatorAction generateStill();
    TOperatorAction generateLive();
    TOperatorAction generateSettings();
    QString generateReference(bool valid);

    // --- checks -----------------------------------------------------------------------
    TOutcome outcome(TCheckKind kind, const TModelState &before, const TLiveView &was);
    void check(const TOperatorAction &action, TCheckKind kind, const TModelState &before, const TLiveView &was,
               const TLiveView &now, QStringList &findings);
    void checkSlide(const TOutcome &expected, TCheckKind kind, const TModelState &before, const TModelState &after,
                    const TLiveView &was, const TLiveView &now, QStringList &findings);
    // The settings the live slide takes its look from, as one key.
    QString lookKey() const;
    int answerBox(const MessageBoxRequest &request);
    std::optional<FileDialogAnswer> answerFileDialog(const FileDialogRequest &request);
    std::optional<QColor> answerColour(const ColorDialogRequest &request);
    void shoot(const QString &name, const QImage &picture);

    Options m_options;
    TOperatorRandom m_random;
    std::unique_ptr<TLocalize> m_localize;
    std::unique_ptr<THarnessProgram> m_program;
    TLiveView m_view;
    // Where the live window lies on the screen.
    QRect m_liveRect;
    QStringList m_notes;
    int m_step = 0;
    // A click of the action found another window over its target.
    bool m_missed = false;
    // What the action answers boxes, file and colour dialogs with (then the
    // careful answers: No, Cancel, nothing chosen).
    QList<int> m_boxAnswers;
    QList<std::optional<QString>> m_fileAnswers;
    QList<QColor> m_colourAnswers;
    // Closes a dialog an action opened without meaning to.
    std::unique_ptr<QTimer> m_modalGuard;
    bool m_modalExpected = false;
    // The slide background each page showed in its preview when the
    // operator last chose it (a pick, a template), by page (0: its pixels
    // not known, after a start or a new output size), with its file (empty
    // for black). The choice stays while its picture's folder is away.
    QHash<int, quint64> m_chosenBackground;
    QHash<int, QString> m_chosenBackgroundFile;
    // The common background the operator last chose (empty: none).
    std::optional<QString> m_chosenCommonFile;
    // Each picker names the operator's choice while it offers it and none
    // while it does not, and its button agrees: no picture for none, black
    // for the black head entry.
    void checkBackgroundChoices(const TOperatorAction &action, const TModelState &after, QStringList &findings);
    void takeBackgroundChoices(const TModelState &state, bool slide, bool common);
    // The "Связать" box of each page as the operator saw it first and set it since.
    QHash<int, bool> m_linked;
    // The common background is on (the operator's switch), and its colour on
    // the projector when it was last seen there alone (with no common
    // picture chosen, that of the live window's own background under the
    // empty common layer: the background of the slide last shown, or the
    // page's taken at the start).
    bool m_commonOn = false;
    std::optional<QRgb> m_commonColour;
    // The fonts the slides' look follows, per page (each page's mode has
    // fonts of its own, which the settings' fonts page shows and sets while
    // that page is in front), as the dialog showed them, and the live
    // window's size. The live slide looks as the fonts of the page it was
    // shown from say.
    QHash<int, QMap<QString, int>> m_modeLooks;
    QSize m_outputSize;
    // The last settings action changed one of them.
    bool m_lookChanged = false;
    // The pictures the live slide showed under each look since it was shown.
    QHash<QString, QImage> m_looks;
    // The module folders the settings took away, by their folder names.
    QStringList m_away;
    // What the live window holds (seen or under the black screen): a slide
    // shown from the preview as it was then, an empty slide, or none.
    enum { shownNone, shownSlide, shownBlank } m_shown = shownNone;
    // A burst's outcome as its commands, in order, make it.
    TOutcome m_burstOutcome;

    // --- the check's own model of the live window --------------------------------------
    // What the operator's commands have put on the live window, never read
    // from the live window: the slide of the last show or step (kept while
    // hidden: a step may bring an empty one back), whether it is shown or
    // was taken away, and the black screen over it.
    enum TShownKind { skNone, skSlide, skBlank };
    struct TLiveModel
    {
        TShownKind Kind = skNone;
        TExpectedSlide Slide;
        bool Black = false;
        // The page in front when the slide (or the empty one) was put live:
        // the fonts of that page's mode give its look.
        int Mode = 0;
        // The commands left more than one slide possible (a step across
        // verses whose pages the check cannot know): the next show, hide or
        // empty slide makes it known again.
        bool Known = true;
        QString Unknown;
    };
    TLiveModel m_live;
    // The preview as the operator saw it when the action began.
    TExpectedSlide m_previewBefore;
    TExpectedSlide previewSlide() const;
    TExpectedSlide previewEmptySlide() const;
    // One command of a burst or of a run, or a single live command: what it
    // makes of the model. The preview is followed the same way: the verse
    // it holds (0: the one the action began with; a new number for each
    // other one) and its page.
    struct TCommandState
    {
        TLiveModel Live;
        // The preview's verse the live slide is (-1: the one the model held).
        int LiveToken = -1;
        // Pages: -1 the last one of a count not known; counts: 0 not known.
        int LivePage = 0, LivePages = 1;
        int PreviewToken = 0, Tokens = 0;
        int PreviewPage = 0, PreviewPages = 1;
        // The preview holds what the live window has not taken.
        bool Dirty = false;
        bool HiddenBlank = false;
        bool Unresolved = false;
        // The step found nothing to go on to (the first verse of the first
        // book, the last of the last): the preview stays as it was.
        bool PreviewStill = false;
        // A show or step reached the live window (which then takes the
        // preview's background and fonts as well).
        bool LiveTouched = false;
        TModelState Source;
    };
    TCommandState beginCommands(const TModelState &before, const TExpectedSlide &preview) const;
    void applyCommand(TCommandState &state, TCheckKind command, const QString &word) const;
    void finishCommands(TCommandState &state, const TExpectedSlide &previewBefore, const TExpectedSlide &previewAfter);
    // One command met with that state and preview, and the preview it left.
    void advanceOne(TCheckKind kind, const QString &word, bool chose, const TModelState &before,
                    const TExpectedSlide &previewBefore, const TExpectedSlide &previewAfter);
    // The model after an action of that kind; what the live window shows
    // judged against it, by its picture.
    void advanceModel(const TOperatorAction &action, TCheckKind kind, const TModelState &before,
                      const TModelState &after);
    void checkPicture(const TLiveView &now, QStringList &findings);
    // After a finding the run goes on (--keep-going) from what the live
    // window then shows: the model takes it as its new start.
    void restartModelFromLive(const TLiveView &now);
    // The pending commands of a burst, to be applied with the preview after it.
    QList<QPair<TCheckKind, QString>> m_commands;
    bool m_commandsMissed = false;
    // The commands of a run, each with the state and the preview it met.
    struct TRunCommand
    {
        TCheckKind Kind = ckStill;
        QString Word;
        TModelState Before;
        TExpectedSlide Preview;
    };
    QList<TRunCommand> m_runCommands;
    // A run: keys and clicks at random moments, the state judged at its end.
    TCheckKind performRun(const TOperatorAction &action, const TModelState &before);
    TOperatorAction generateRun();
};
