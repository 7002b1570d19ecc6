// The check's own model of what the live window shows, and the judgement of
// the live window's picture against that slide drawn afresh. Every command
// the operator gives moves the model as the operator means it: a show puts
// the preview live as it was at that moment, a step the next page of the
// live slide or, past its last, the next verse (part, page) the preview steps
// to, a hide nothing, the empty slide its background, and the black screen
// covers it all until it is switched off. Commands given together or at
// random moments are taken one by one, each from the state the ones before
// it left.
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/harness/operator/OperatorCheck.h"

#include "core/ParamsUnit.h"
#include "mainwindow/window/Main.h"
#include "mainwindow/window/MainMenuUnit.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "tests/mainwindow/PreviewAreaProbe.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "tests/mainwindow/harness/operator/OperatorInput.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QListWidget>
#include <QSet>

namespace In = OperatorInput;

TExpectedSlide TOperatorCheck::previewSlide() const
{
    TMainForm &f = form();
    if (!Inside(f).PreviewForm)
        return {};
    return TExpectedSlide::OfPreview(*Inside(f).PreviewForm, Inside(f).DIBImageListMain.Item(TMainForm::miPreviewBackground).get(),
                                     CurrentPluginParams);
}

TExpectedSlide TOperatorCheck::previewEmptySlide() const
{
    TMainForm &f = form();
    if (!Inside(f).PreviewForm)
        return {};
    return TExpectedSlide::EmptyOf(*Inside(f).PreviewForm, Inside(f).DIBImageListMain.Item(TMainForm::miPreviewBackground).get(),
                                   CurrentPluginParams);
}

TOperatorCheck::TCommandState TOperatorCheck::beginCommands(const TModelState &before,
                                                            const TExpectedSlide &preview) const
{
    TCommandState state;
    state.Live = m_live;
    state.Source = before;
    state.Dirty = before.PreviewDirty;
    state.Unresolved = before.Unresolved;
    state.PreviewPage = preview.Page;
    state.PreviewPages = preview.Pages;
    state.HiddenBlank = m_live.Kind == skNone && m_live.Slide.Blank;
    state.LivePage = m_live.Slide.Page;
    state.LivePages = m_live.Slide.Pages;
    // The live slide is the preview's verse when it holds the same text.
    if (m_live.Kind == skSlide && !m_live.Slide.Blank && m_live.Slide.SameText(preview))
        state.LiveToken = 0;
    return state;
}

void TOperatorCheck::applyCommand(TCommandState &state, TCheckKind command, const QString &word) const
{
    TModelState source = state.Source;
    source.Unresolved = state.Unresolved;
    TLiveModel &live = state.Live;
    // Every show and step hands the live window the style of the page in front.
    const auto putPreviewLive = [&] {
        state.LiveTouched = true;
        live.Mode = source.Page;
        live.Known = true;
        live.Kind = skSlide;
        live.Slide.Blank = false;
        state.LiveToken = state.PreviewToken;
        state.LivePage = state.PreviewPage;
        state.LivePages = state.PreviewPages;
        state.HiddenBlank = false;
        state.Dirty = false;
        state.Unresolved = false;
    };
    switch (command) {
    case ckShow:
        if (!source.Refused(true))
            putPreviewLive();
        break;
    case ckStep:
    case ckLiveStep: {
        if (source.Refused(false))
            break;
        const bool next = word != QLatin1String("prev");
        const bool bible = source.Page == 0;
        // The preview steps first: a page of its text, or past its last
        // (before its first) the next (previous) verse or part, at its first
        // (last) page. The Text page never leaves its text.
        bool stays = false;
        if (state.PreviewStill)
            stays = true;
        else if (state.PreviewPage >= 0 && state.PreviewPages > 0)
            stays = next ? state.PreviewPage + 1 < state.PreviewPages : state.PreviewPage > 0;
        else if (state.PreviewPage < 0 && next)
            stays = false;
        else {
            live.Known = false;
            live.Unknown = QStringLiteral("a step back within a verse whose pages the check does not know");
            break;
        }
        if (state.PreviewStill) {
        } else if (stays) {
            state.PreviewPage += next ? 1 : -1;
        } else if (source.Page != 1) {
            state.PreviewToken = ++state.Tokens;
            state.PreviewPage = next ? 0 : -1;
            state.PreviewPages = 0;
            state.Dirty = true;
        }
        if (!bible)
            state.Dirty = true;
        state.Unresolved = false;
        // A step of the preview alone where no slide is shown.
        if (command == ckLiveStep && live.Kind == skNone)
            break;
        if (state.Dirty) {
            putPreviewLive();
            break;
        }
        // Nothing new in the preview: the live window turns its own slide to
        // the preview's page (the empty slide has but one).
        state.LiveTouched = true;
        if (live.Kind == skBlank || (live.Kind == skNone && state.HiddenBlank)) {
            live.Kind = skBlank;
            break;
        }
        live.Kind = skSlide;
        if (state.LiveToken == state.PreviewToken) {
            state.LivePage = state.PreviewPage;
        } else if (state.PreviewPage >= 0 && state.LivePages > 0) {
            if (state.PreviewPage < state.LivePages)
                state.LivePage = state.PreviewPage;
        } else {
            live.Known = false;
            live.Unknown = QStringLiteral("a page turned on a slide whose pages the check does not know");
        }
        break;
    }
    case ckStill:
        if (word == QLatin1String("choose")) {
            // The show's own click chose another row: the preview holds
            // it (whether it can be shown the state before said).
            state.PreviewToken = ++state.Tokens;
            state.PreviewPage = 0;
            state.PreviewPages = 0;
            state.Dirty = true;
        }
        break;
    case ckHide:
        state.HiddenBlank = live.Kind == skBlank || (live.Kind == skNone && state.HiddenBlank);
        live.Kind = skNone;
        live.Known = true;
        break;
    case ckBlank:
        live.Known = true;
        live.Kind = skBlank;
        live.Mode = source.Page;
        live.Slide = previewEmptySlide();
        state.LiveToken = -2;
        break;
    case ckBlack:
        live.Black = !live.Black;
        break;
    default:
        break;
    }
}

void TOperatorCheck::finishCommands(TCommandState &state, const TExpectedSlide &previewBefore,
                                    const TExpectedSlide &previewAfter)
{
    TLiveModel live = state.Live;
    if (!state.LiveTouched) {
        // Nothing reached the live slide: it stays as it was (hidden,
        // covered, or shown).
        m_live = live;
        return;
    }
    if (state.LiveToken < 0 && live.Known) {
        // Its own slide turned: the live window takes the preview's
        // background with the step.
        live.Slide.Background = previewAfter.Background;
    }
    if (live.Known && (live.Kind == skSlide || (live.Kind == skNone && !state.HiddenBlank)) && state.LiveToken != -2) {
        if (state.LiveToken == 0) {
            live.Slide = previewBefore;
        } else if (state.LiveToken > 0 && state.LiveToken == state.PreviewToken) {
            live.Slide = previewAfter;
            if (state.LivePage != state.PreviewPage && state.LivePage >= 0 && state.LivePage < live.Slide.Pages)
                live.Slide.Page = state.LivePage;
            state.LivePage = live.Slide.Page;
        } else if (state.LiveToken > 0) {
            if (live.Kind == skSlide) {
                live.Known = false;
                live.Unknown = QStringLiteral("a verse the preview passed through, which the check did not see");
            }
        }
        if (live.Known && state.LivePage >= 0)
            live.Slide.Page = state.LivePage;
        else if (live.Known && live.Kind == skSlide) {
            live.Known = false;
            live.Unknown = QStringLiteral("the last page of a verse whose pages the check does not know");
        }
    }
    m_live = live;
}

void TOperatorCheck::advanceOne(TCheckKind kind, const QString &word, bool chose, const TModelState &before,
                                const TExpectedSlide &previewBefore, const TExpectedSlide &previewAfter)
{
    TCommandState state = beginCommands(before, previewBefore);
    if (chose)
        applyCommand(state, ckStill, QStringLiteral("choose"));
    // A step that left the preview as it was went nowhere.
    state.PreviewStill = (kind == ckStep || kind == ckLiveStep) && before.Page == 0 &&
                         previewAfter.SameText(previewBefore) && previewAfter.Page == previewBefore.Page;
    applyCommand(state, kind, word);
    finishCommands(state, previewBefore, previewAfter);
}

void TOperatorCheck::takeRunCommands(const TExpectedSlide &last)
{
    for (qsizetype i = m_runTaken; i < m_runCommands.size(); ++i) {
        const TRunCommand &command = m_runCommands[i];
        const TExpectedSlide &next = i + 1 < m_runCommands.size() ? m_runCommands[i + 1].Preview : last;
        advanceOne(command.Kind, command.Word, false, command.Before, command.Preview, next);
    }
    m_runTaken = m_runCommands.size();
}

void TOperatorCheck::advanceModel(const TOperatorAction &action, TCheckKind kind, const TModelState &before,
                                  const TModelState &after)
{
    switch (kind) {
    case ckRestart:
        m_live = TLiveModel();
        return;
    case ckRestyle:
        // The settings the slide was shown with, as the operator confirmed
        // them: the slide laid out anew in them, at the window's size.
        if (m_live.Slide.Look && Params && Params->PluginParamsList.IndexOf(m_live.Slide.Look) >= 0)
            m_live.Slide.Style = WithFontsPageOf(m_live.Slide.Style, m_live.Slide.Look->SlideParams);
        m_live.Slide.Repaginate = true;
        return;
    case ckStill:
    case ckCommon:
        return;
    case ckBurst: {
        if (m_commandsMissed) {
            // A command that did not reach the program: what the others left
            // is not foretold.
            m_live.Known = false;
            m_live.Unknown = QStringLiteral("a command of the burst did not reach the program");
            return;
        }
        // Given together, none seen apart: the preview's verses are followed
        // by the pages they take.
        const TExpectedSlide last = previewSlide();
        TCommandState state = beginCommands(before, m_previewBefore);
        // Steps all one way that left the preview as it was found nothing
        // to go on to.
        QSet<QString> ways;
        for (const auto &[command, word] : m_commands)
            if (command == ckStep || command == ckLiveStep)
                ways.insert(word);
        state.PreviewStill = ways.size() == 1 && before.Page == 0 && last.SameText(m_previewBefore) &&
                             last.Page == m_previewBefore.Page;
        for (const auto &[command, word] : m_commands)
            applyCommand(state, command, word);
        finishCommands(state, m_previewBefore, last);
        return;
    }
    case ckRun: {
        // Each command met the state and the preview the ones before it left,
        // and left the preview the next one met.
        takeRunCommands(previewSlide());
        return;
    }
    default:
        break;
    }
    // A show from a double click, Enter or a history row shows what the
    // preview holds after it chose its row; the key and the button show the
    // preview as the operator saw it.
    const bool asSeen = (action.Kind == QLatin1String("show") &&
                         (action.Arg(0) == QLatin1String("f5") || action.Arg(0) == QLatin1String("button"))) ||
                        (action.Kind == QLatin1String("menu") && action.Arg(1) == QLatin1String("N24"));
    const bool chose = kind == ckShow && !asSeen && !(after.Preview.Texts == before.Preview.Texts);
    QString word;
    if (kind == ckStep || kind == ckLiveStep) {
        if (action.Kind == QLatin1String("step"))
            word = action.Arg(0);
        else if (action.Kind == QLatin1String("arrow"))
            word = action.Arg(0) == QLatin1String("up") || action.Arg(0) == QLatin1String("left") ? QStringLiteral("prev")
                                                                                                 : QStringLiteral("next");
        else
            word = QStringLiteral("next");
    }
    advanceOne(kind, word, chose, before, m_previewBefore, previewSlide());
}

void TOperatorCheck::checkPicture(const TLiveView &now, QStringList &findings)
{
    if (!m_live.Known) {
        m_notes.append(QStringLiteral("the live window's slide is not foretold: ") + m_live.Unknown);
        return;
    }
    const auto shootExpected = [this](const QImage &expected, const QImage &marks) {
        shoot(QStringLiteral("expected"), expected);
        if (!marks.isNull())
            shoot(QStringLiteral("differing"), marks);
    };
    if (m_live.Black) {
        if (!PictureBlack(now.Screen))
            findings.append(QStringLiteral("the operator switched the black screen on, but the projector is not "
                                           "black (it would show %1)")
                                .arg(m_live.Kind == skNone ? QStringLiteral("nothing") : m_live.Slide.Describe()));
        return;
    }
    switch (m_live.Kind) {
    case skNone:
        if (m_commonOn ? !PicturePlain(now.Screen) : !PictureBlack(now.Screen))
            findings.append(m_commonOn ? QStringLiteral("no slide is to be shown and the common background is on, "
                                                        "but the projector shows more than a picture")
                                       : QStringLiteral("no slide is to be shown and the common background is off, "
                                                        "but the projector is not dark"));
        break;
    case skSlide:
    case skBlank: {
        QList<QRect> arrows;
        QImage bare;
        const QImage expected = m_live.Slide.Render(now.Screen.size(), &arrows, &bare);
        QImage marks;
        const QString mismatch = PictureMismatch(expected, now.Screen, arrows, bare, &marks);
        if (!mismatch.isEmpty()) {
            findings.append(QStringLiteral("the projector does not show %1, drawn afresh at its size: %2")
                                .arg(m_live.Kind == skBlank ? QStringLiteral("the empty slide") : m_live.Slide.Describe(),
                                     mismatch));
            shootExpected(expected, marks);
        }
        break;
    }
    }
}

void TOperatorCheck::restartModelFromLive(const TLiveView &now)
{
    TSlideForm &window = live();
    m_live = TLiveModel();
    m_live.Black = now.Black == bkFadingIn || now.Black == bkBlack;
    m_live.Slide = TExpectedSlide::OfPreview(window, Inside(form()).DIBImageListMain.Item(TMainForm::miLiveBackground).get(),
                                             Inside(form()).LiveSlideStyle ? Inside(form()).LiveSlideStyle : CurrentPluginParams);
    const bool empty = window.FQuote.isEmpty() && window.FReferCommon.isEmpty() && window.FRefer1.isEmpty();
    m_live.Slide.Blank = empty;
    m_live.Kind = !now.TextShown ? skNone : empty ? skBlank : skSlide;
    m_live.Mode = model().Page;
}

// ===========================================================================
// Runs: the operator's hands at random moments

namespace {

// A pause in a run this long (ms) outlasts the scene's fades (150 ms) with
// room to spare: the projector is judged at its end.
constexpr int RunLookGap = 400;

} // namespace

TOperatorCheck::TCheckKind TOperatorCheck::performRun(const TOperatorAction &action, const TModelState &before)
{
    TMainForm &f = form();
    Q_UNUSED(before);
    m_runCommands.clear();
    m_runTaken = 0;
    m_runFindings.clear();
    for (const QString &word : action.Args) {
        bool number = false;
        const int gap = word.toInt(&number);
        if (number) {
            // The moment of the next one: the program takes what came so far.
            In::Pause(gap);
            // A pause longer than any fade is a moment the congregation sees
            // what the commands so far left: the projector is judged then
            // too, not only at the run's end, where a later command may put
            // right what an earlier one got wrong (a lost step is made good
            // by the next one).
            if (gap >= RunLookGap && m_runFindings.isEmpty() && m_runTaken < m_runCommands.size()) {
                settle();
                const TLiveView now = capture();
                takeRunCommands(previewSlide());
                QStringList seen;
                checkPicture(now, seen);
                for (const QString &finding : seen)
                    m_runFindings.append(QStringLiteral("after the run's command %1 (%2), once all had settled: %3")
                                             .arg(m_runTaken)
                                             .arg(m_runCommands.last().Word, finding));
            }
            continue;
        }
        m_missed = false;
        // What this command meets: the state and the preview as the
        // operator sees them at this moment.
        TRunCommand command;
        command.Word = word;
        command.Before = model();
        command.Preview = previewSlide();
        if (word.startsWith(QLatin1String("click:"))) {
            const int row = word.mid(6).toInt();
            if (row >= Inside(f).LBVerse->count() || !Inside(f).LBVerse->isVisible()) {
                m_notes.append(QStringLiteral("no verse row %1 to click").arg(row));
                continue;
            }
            clickListRow(QStringLiteral("LBVerse"), row, QString(), Qt::NoModifier);
        } else if (word.startsWith(QLatin1String("right")) || word.startsWith(QLatin1String("left"))) {
            if (command.Before.Focus != QLatin1String("LBVerse")) {
                m_notes.append(QStringLiteral("the verse list does not have the keyboard: %1 not given").arg(word));
                continue;
            }
            const bool ctrl = word.endsWith(QLatin1String("+ctrl"));
            key(word.startsWith(QLatin1String("right")) ? Qt::Key_Right : Qt::Key_Left,
                ctrl ? Qt::ControlModifier : Qt::NoModifier);
            // The page's "Связать" box says whether the live window turns too.
            command.Kind = ctrl == linked(0) ? ckLiveStep : ckStill;
            command.Word = word.startsWith(QLatin1String("right")) ? QStringLiteral("next") : QStringLiteral("prev");
        } else {
            const QHash<QString, int> keys = {{"f5", Qt::Key_F5}, {"esc", Qt::Key_Escape}, {"black", Qt::Key_F12}};
            if (keys.contains(word)) {
                key(keys.value(word));
                command.Kind = word == QLatin1String("f5") ? ckShow : word == QLatin1String("esc") ? ckHide : ckBlack;
            } else if (word == QLatin1String("blank")) {
                key(Qt::Key_F5, Qt::ControlModifier);
                command.Kind = ckBlank;
            } else if (word == QLatin1String("next") || word == QLatin1String("prev")) {
                clickCentre(word == QLatin1String("prev") ? PreviewAreaProbe(Inside(f).PreviewArea).PSBAllPrev()
                                                          : PreviewAreaProbe(Inside(f).PreviewArea).PSBAllNext());
                command.Kind = ckStep;
            } else if (word == QLatin1String("show-button") || word == QLatin1String("hide-button")) {
                clickCentre(word == QLatin1String("show-button") ? PreviewAreaProbe(Inside(f).PreviewArea).SBShowOutScr()
                                                                 : PreviewAreaProbe(Inside(f).PreviewArea).SBHideOutScr());
                command.Kind = word == QLatin1String("show-button") ? ckShow : ckHide;
            }
        }
        // A button under another window gave nothing.
        if (m_missed)
            command.Kind = ckStill;
        m_runCommands.append(command);
    }
    m_missed = false;
    return ckRun;
}

TOperatorAction TOperatorCheck::generateRun()
{
    TMainForm &f = form();
    if (page() != 0 || !Inside(f).LBVerse->isVisible() || Inside(f).LBVerse->count() == 0)
        return {};
    static const QStringList commands = {"f5", "f5", "next", "next", "prev", "esc", "black", "blank",
                                         "show-button", "hide-button", "key", "key", "key", "click"};
    QStringList words;
    words.append(QStringLiteral("click:%1").arg(m_random.Below(Inside(f).LBVerse->count())));
    const int count = 2 + m_random.Below(5);
    for (int i = 0; i < count; ++i) {
        // Anywhere from at once to well after the fades (which take 150 ms
        // in the scene), often within one.
        words.append(QString::number(m_random.Chance(40) ? m_random.Below(150) : m_random.Below(1501)));
        QString word = m_random.Pick(commands);
        // A show is often followed at once by a key in the list, while it
        // still fades in.
        const QString &previous = words[words.size() - 2];
        if ((previous == QLatin1String("f5") || previous == QLatin1String("show-button")) && m_random.Chance(50)) {
            words.last() = QString::number(m_random.Below(150));
            word = QStringLiteral("key");
        }
        if (word == QLatin1String("key")) {
            // Right or Left in the verse list, with Ctrl where the page's
            // "Связать" box needs it for the live window to turn too.
            word = m_random.Chance(70) ? QStringLiteral("right") : QStringLiteral("left");
            if (linked(0))
                word += QStringLiteral("+ctrl");
        } else if (word == QLatin1String("click")) {
            word = QStringLiteral("click:%1").arg(m_random.Below(Inside(f).LBVerse->count()));
        }
        words.append(word);
    }
    return {QStringLiteral("run"), words};
}
