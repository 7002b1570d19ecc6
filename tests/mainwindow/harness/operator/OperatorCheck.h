#pragma once
// The randomized operator check: the started program driven on a real
// display through a long sequence of the operator's actions, each one drawn
// from a seeded generator out of what the window offers at that moment
// (clicks in the lists of every page, references and searches typed, page
// and translation tabs, the settings dialog, backgrounds and templates, the
// designer, plans, songs, the Text page, a restart) and interleaved with the
// live commands (show, hide, page and verse steps, black screen, empty
// slide, common background). After every action the live window, its fades
// settled, is compared with what it showed before: an action that is not a
// live command leaves it as it was (a settings change may draw it anew,
// nothing more), a show puts the preview on it, a page step turns both.
//
// An action is one line of text ("click LBVerse 4", "type-reference "Jn 3:16"
// valid tab"), so that a run is replayed from its seed or from the lines it
// wrote, exactly.
#include "tests/mainwindow/harness/operator/LiveWindowView.h"
#include "tests/mainwindow/harness/operator/OperatorScene.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemView;
class QWidget;
class THarnessProgram;
class TMainForm;
class TSlideForm;
class TSongsPluginFrame;
struct MessageBoxRequest;
struct FileDialogRequest;
struct FileDialogAnswer;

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

// Faults known to be mended elsewhere, by name: their symptom is told and
// tolerated instead of failing the run, everything else is still checked.
QStringList KnownFindingNames();

class TOperatorCheck
{
public:
    struct Options
    {
        quint64 Seed = 1;
        TOperatorScene Scene;
        // Screenshots of a finding and the action file go here.
        QString Folder;
        QSet<QString> Known;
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
    // found another window over its target, a known fault seen).
    const QStringList &Notes() const { return m_notes; }

private:
    enum TCheckKind {
        ckStill,      // not a live command: the live window shows what it showed
        ckRestyle,    // the same, but it may be drawn anew
        ckShow,       // the preview goes live (or a refused show leaves it)
        ckHide,       // the slide goes
        ckStep,       // the live window turns with the preview
        ckMaybeLive,  // it stays, or it takes the preview
        ckBlack,      // the black screen on or off over the same slide
        ckBlank,      // an empty slide
        ckCommon,     // the common background switched or changed
        ckRestart,    // the program ended and started again
    };
    struct TModelState;

    // --- the program -------------------------------------------------------------
    TMainForm &form() const;
    TSlideForm &live() const;
    TSongsPluginFrame *songs() const;
    int page() const;
    // The lists the operator sees on the current page, by name.
    QStringList visibleLists() const;
    QAbstractItemView *list(const QString &name) const;
    bool settle();
    TLiveView capture();
    TModelState model() const;

    // --- actions --------------------------------------------------------------------
    // Performs it; the kind of check its effect asks for.
    TCheckKind perform(const TOperatorAction &action);
    bool click(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool clickCentre(QWidget *widget);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The first menu's item of the main menu bar, chosen with the mouse.
    bool chooseMenu(const QString &menu, const QString &item);
    bool clickListRow(const QString &name, int row, const QString &where, Qt::KeyboardModifiers modifiers);
    bool typeReference(const QString &text, const QString &after);
    bool search(const QString &words);
    bool settings(int pageIndex, const QString &change, bool ok);
    void changeSetting(QWidget *dialog, const QString &change);
    bool pickPicture(bool common, int cell);
    bool pickTemplate(int index);
    bool designer();
    bool planAdd();
    bool planMove(bool up);
    bool planFile(bool load, const QString &file, bool emptyFirst);
    bool typeText(const QString &field, const QString &text);
    // Popups, dialogs and pickers left open are closed.
    void tidyUp();
    // The dialog or popup that opens during `open` is handed to `handle`.
    bool withModal(const std::function<void()> &open, const std::function<void(QWidget *)> &handle);

    // --- generation -------------------------------------------------------------------
    TOperatorAction generateStill();
    TOperatorAction generateLive();
    QString generateReference(bool valid);

    // --- checks -----------------------------------------------------------------------
    void check(const TOperatorAction &action, TCheckKind kind, const TModelState &before, const TLiveView &was,
               const TLiveView &now, QStringList &findings);
    // A page arrow shows where no page of a shown slide lies.
    static bool strayArrows(const TLiveView &view);
    // A known fault's symptom: noted, true; an unknown one: false.
    bool known(const QString &name, const QString &symptom);
    int answerBox(const MessageBoxRequest &request);
    std::optional<FileDialogAnswer> answerFileDialog(const FileDialogRequest &request);
    void shoot(const QString &name, const QImage &picture);

    Options m_options;
    TOperatorRandom m_random;
    std::unique_ptr<THarnessProgram> m_program;
    TLiveView m_view;
    QStringList m_notes;
    int m_step = 0;
    // A click of the action found another window over its target.
    bool m_missed = false;
    // What the action answers boxes and file dialogs with (then the
    // careful answers: No, Cancel, nothing chosen).
    QList<int> m_boxAnswers;
    QList<std::optional<QString>> m_fileAnswers;
    // The slide background each page showed in its preview when the
    // operator last chose it (a pick, a template), by page.
    QHash<int, quint64> m_chosenBackground;
    // The Text page's preview was stepped since its text last changed.
    bool m_textPreviewStepped = false;
};
