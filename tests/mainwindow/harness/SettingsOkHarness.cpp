// The live window on a real display (run it under xvfb-run) while the
// operator confirms the settings dialog: OK with nothing changed leaves the
// live picture exactly as it was, also after the template was picked again,
// after a style switch of the panel (which waits for the next show) and
// after a second translation was chosen beside a slide shown alone; a real
// change of a setting the slide uses restyles it, in the layout, template
// and style it was shown with. Screenshots go into the folder given.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" settings_ok_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/settings/SettingsFontsUnit.h"
#include "mainwindow/settings/SettingsUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/StylePanelProbe.h"
#include "output/OutScreenUnit.h"
#include "output/SlideFormUnit.h"
#include "output/SlideObjectsUnit.h"
#include "tests/TestSupport.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/mainwindow/harness/WindowInput.h"
#include "tests/modules/BibleQtSamples.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

using BibleQtSamples::bookLines;
using BibleQtSamples::textBytes;
using BibleQtSamples::writeBytes;

const QRect LiveRect(960, 600, 640, 360);

const QString Genesis130 = QStringLiteral(
    "30 And to every beast of the earth, and to every fowl of the air, and to every thing that creepeth upon the "
    "earth, wherein there is life, I have given every green herb for meat: and it was so.");

// Genesis 1 in English (verse 30 as long as it is) and in Spanish, the
// sample template, the live window on its rectangle.
bool writeScene()
{
    const auto write = [](const QString &folder, const QString &name, const QString &shortName,
                          const QString &book, const QString &abbreviations, const QString &prefix) {
        QStringList ini = {"BibleName = " + name, "BibleShortName = " + shortName, "ChapterSign = <h4>",
                           "VerseSign = <p>", "Bible = Y", "OldTestament = Y", "BookQty = 1"};
        ini += bookLines("gen.htm", book, abbreviations, 1);
        QStringList lines = {"<h4>1"};
        for (int v = 1; v <= 31; ++v)
            lines.append(v == 30 && prefix.isEmpty() ? "<p>" + Genesis130
                                                     : QStringLiteral("<p>%1 %2verse %1 of the first chapter").arg(v).arg(prefix));
        const QString path = DataFolder + QStringLiteral("Modules/") + folder + QLatin1Char('/');
        return writeBytes(path + QStringLiteral("bibleqt.ini"), textBytes(ini)) &&
               writeBytes(path + QStringLiteral("gen.htm"), textBytes(lines));
    };
    const QStringList settings = SmallWindowSettings(LiveRect, {"1=\"Modules/RV/\"|1"});
    return InstallSampleTemplate() && write("KJV", "King James", "KJV", "Genesis", "Gen Ge", QString()) &&
           write("RV", "Reina Valera", "RV", "Genesis", "Gen Gn", QStringLiteral("el ")) &&
           writeBytes(DataFolder + QStringLiteral("Lumiscript.ini"), textBytes(settings));
}

QImage liveShot(const QString &folder, const QString &name)
{
    return DesktopPart(folder, QStringLiteral("settings-ok-") + name, LiveRect);
}

// Bright pixels in the right half of the live picture.
int rightInk(const QImage &picture)
{
    int ink = 0;
    for (int y = 0; y < picture.height() * 3 / 4; ++y)
        for (int x = picture.width() * 3 / 5; x < picture.width(); ++x)
            ink += qGray(picture.pixel(x, y)) > 160;
    return ink;
}

struct Scene : TLiveScene
{
    // A reference typed into the quick-input box and F5.
    void showTyped(const QString &reference)
    {
        focusMain();
        WindowInput::key(Qt::Key_F4);
        WindowInput::pause(50);
        WindowInput::type(reference);
        WindowInput::key(Qt::Key_Tab);
        WindowInput::pause(100);
        WindowInput::key(Qt::Key_F5);
        settle();
    }
    // The settings dialog opened from its menu, `change` made in it, OK clicked.
    void confirmSettings(const std::function<void(TSettingsForm *)> &change = {})
    {
        focusMain();
        const bool clicked = OpenSettingsFromMenu(form, [&](TSettingsForm *dialog) {
            if (change)
                change(dialog);
            WindowInput::click(dialog->BBOk);
        });
        if (clicked)
            settle();
    }
    // Template `index` picked in the style panel's box.
    void pickTemplate(int index)
    {
        QComboBox *box = StylePanelProbe(Inside(form).StylePanel).CBAnimScheme();
        WindowInput::click(box);
        QAbstractItemView *view = box->view();
        ProcessMessagesUntil([view] { return view->isVisible(); }, 2000);
        WindowInput::click(view->viewport(), view->visualRect(view->model()->index(index, 0)).center());
        settle();
    }
};

int run(THarnessProgram &program, const QString &folder)
{
    Scene s{{folder, program.form.get(), program.live.get()}};
    TMainForm &form = *s.form;
    TSlideForm &live = *s.live;

    // The template picked again, Genesis 1:30 typed and shown, then OK.
    s.pickTemplate(0);
    s.showTyped(QStringLiteral("Gen 1 30"));
    check(live.FQuote.startsWith(QStringLiteral("30")), "Genesis 1:30 is live");
    QImage before = liveShot(folder, QStringLiteral("shown"));
    s.confirmSettings();
    QImage after = liveShot(folder, QStringLiteral("ok"));
    std::printf("      %d pixel(s) differ\n", DifferingPixels(before, after));
    check(after == before, "OK with nothing changed leaves the live picture as it was");

    // The panel's outline switch waits for the next show; OK does not show it.
    QCheckBox *outline = StylePanelProbe(Inside(form).StylePanel).CBOutLineActive();
    WindowInput::click(outline);
    s.settle();
    check(liveShot(folder, QStringLiteral("outline-switched")) == before, "the outline switch leaves the live slide");
    s.confirmSettings();
    after = liveShot(folder, QStringLiteral("outline-ok"));
    std::printf("      %d pixel(s) differ\n", DifferingPixels(before, after));
    check(after == before, "nor does OK push it onto the live slide");

    // A second translation chosen beside the slide shown alone: OK keeps
    // the slide across the whole width.
    TCoolTabSet *tabs = Inside(form).CTSBooks;
    WindowInput::click(tabs, QPoint(tabs->TabSpan(1).Left + 4, 10), Qt::ControlModifier);
    s.settle();
    check(tabs->TabIndexSecond() == 1, "Ctrl and a click choose the second translation");
    check(liveShot(folder, QStringLiteral("second-chosen")) == before, "the live slide stays as it was shown");
    s.confirmSettings();
    after = liveShot(folder, QStringLiteral("second-ok"));
    std::printf("      %d pixel(s) differ\n", DifferingPixels(before, after));
    check(after == before, "OK leaves it alone, not moved into a column");

    // A real change (the quotation's bold switch on the fonts page): the
    // slide is restyled, still across the whole width, in the style it was
    // shown with (the outline still on).
    const bool bold = Params->FindPluginParams(QStringLiteral("Bible"))->SlideParams.FontParam.QuoteBold;
    s.confirmSettings([](TSettingsForm *dialog) {
        QTabBar *bar = dialog->PCSettings->tabBar();
        WindowInput::click(bar, bar->tabRect(dialog->PCSettings->indexOf(dialog->TSFonts)).center());
        ProcessMessagesUntil([dialog] { return dialog->PCSettings->currentWidget() == dialog->TSFonts; }, 2000);
        WindowInput::click(dialog->Fonts->JvgSBQuoteBold);
        WindowInput::pause(50);
    });
    after = liveShot(folder, QStringLiteral("bold-ok"));
    std::printf("      %d pixel(s) differ; %d bright in the right part\n", DifferingPixels(before, after),
                rightInk(after));
    check(Params->FindPluginParams(QStringLiteral("Bible"))->SlideParams.FontParam.QuoteBold != bold,
          "the bold switch was stored");
    check(DifferingPixels(before, after) > 500 && rightInk(after) > 500 && live.Style.outlineenable &&
              live.Style.FontParam.QuoteBold != bold && live.FQuote.startsWith(QStringLiteral("30")),
          "a real change restyles the slide in the layout and style it was shown with");

    // The next show takes the layout and the style of now: two columns, no outline.
    s.focusMain();
    WindowInput::key(Qt::Key_F5);
    s.settle();
    after = liveShot(folder, QStringLiteral("shown-again"));
    check(!live.Style.outlineenable && live.FQuote2.contains(QStringLiteral("el verse")),
          "the next show takes the window's layout and style");

    // Both translations live with a page arrow, OK: nothing moves.
    s.showTyped(QStringLiteral("Gen 1 30"));
    before = liveShot(folder, QStringLiteral("parallel"));
    s.confirmSettings();
    after = liveShot(folder, QStringLiteral("parallel-ok"));
    std::printf("      %d pixel(s) differ\n", DifferingPixels(before, after));
    check(after == before, "OK leaves a slide of two translations as it was");
    WindowInput::click(outline);
    s.settle();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, writeScene, run);
}
