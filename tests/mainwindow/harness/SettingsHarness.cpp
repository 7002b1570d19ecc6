// The settings dialog on a real display (run it under xvfb-run): a screenshot
// of each page and of the bottom panel while modules load, with checks that
// each page's controls are shown whole, inside their page, without covering
// each other, and that their texts fit.
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" settings_harness <folder>
//
// Exit code 0 when every check holds, 1 when one fails, 2 when the scene
// could not be set up.
#include "core/FoldersUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/Main.h"
#include "mainwindow/SettingsUnit.h"
#include "platform/ThreadUnit.h"
#include "tests/mainwindow/harness/HarnessProgram.h"
#include "tests/modules/BibleQtSamples.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

void check(bool ok, const QString &what)
{
    ::check(ok, qPrintable(what));
}

void shoot(const QWidget &dialog, const QString &folder, const QString &name)
{
    ProcessMessagesUntil([] { return false; }, 200);
    const QRect frame = dialog.frameGeometry();
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                            .toImage();
    shot.save(folder + QStringLiteral("/settings-") + name + QStringLiteral(".png"));
}

// A label's text fits its width (a wrapping label: its height).
bool textFits(const QLabel *label)
{
    if (label->wordWrap())
        return label->heightForWidth(label->width()) <= label->height();
    return label->sizeHint().width() <= label->width();
}

// The named controls of a page: shown, inside the page, clear of each other,
// their texts whole.
void checkPage(QWidget *page, const QStringList &names)
{
    const QString pageName = page->objectName();
    QList<QWidget *> controls;
    for (const QString &name : names) {
        QWidget *control = page->findChild<QWidget *>(name);
        if (!control) {
            check(false, pageName + QStringLiteral(": ") + name + QStringLiteral(" exists"));
            continue;
        }
        controls.append(control);
        const QRect inPage(control->mapTo(page, QPoint(0, 0)), control->size());
        check(control->isVisible() && page->rect().contains(inPage) && !inPage.isEmpty(),
              pageName + QStringLiteral(": ") + name + QStringLiteral(" is shown inside its page"));
        if (const auto *label = qobject_cast<const QLabel *>(control))
            check(textFits(label), pageName + QStringLiteral(": the text of ") + name + QStringLiteral(" fits"));
    }
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            const QRect a(controls[i]->mapTo(page, QPoint(0, 0)), controls[i]->size());
            const QRect b(controls[j]->mapTo(page, QPoint(0, 0)), controls[j]->size());
            if (a.intersects(b))
                check(false, pageName + QStringLiteral(": ") + controls[i]->objectName() +
                                 QStringLiteral(" and ") + controls[j]->objectName() +
                                 QStringLiteral(" lie apart"));
        }
}

int run(const QString &folder)
{
    QDir().mkpath(folder);
    QTemporaryDir dir;
    FolderEnvironment env;
    env.executablePath = dir.filePath(QStringLiteral("Lumiscript"));
    if (!BibleQtSamples::writeBytes(dir.filePath(QStringLiteral("Lumiscript.ini")), QByteArray()))
        return 2;
    ResolveFolders(env);
    auto params = std::make_unique<TParams>(DataFolder + QStringLiteral("Lumiscript.ini"), QSize(1600, 1000));
    Params = params.get();
    CurrentPluginParams = params->AddPluginParams(BibleModeName);

    TSettingsForm dialog;
    dialog.show();
    dialog.activateWindow();
    if (!ProcessMessagesUntil([&] { return dialog.isActiveWindow(); }, 5000)) {
        std::printf("the dialog did not come up\n");
        return 2;
    }
    check(dialog.size() == QSize(548, 361), "the dialog has 548 x 361 client pixels");

    const QList<QStringList> pages = {
        {"RGButAction", "LForeground", "RGForeground", "LPercFill", "EPercFill", "LPercFillUnit", "LAnimFreq",
         "EAnimFreq", "LAnimFreqUnit", "GBSlideMonitor"},
        {"LCrossfadeTime", "ECrossfadeTime", "LCrossfadeTimeUnit", "LHideSlideTime", "EHideSlideTime",
         "LHideSlideTimeUnit", "GBVersNum", "CBSeparatorTenVerses", "RGThumbsMode", "LActiveFieldColor",
         "SBActiveFieldColor", "LSongsEndChunkPostText", "ESongsEndChunkPostText", "GBDoubleSlide"},
        {},
        {},
        {},
    };
    for (int i = 0; i < dialog.PCSettings->count(); ++i) {
        dialog.PCSettings->setCurrentIndex(i);
        QWidget *page = dialog.PCSettings->widget(i);
        shoot(dialog, folder, page->objectName());
        checkPage(page, pages.value(i));
    }
    checkPage(dialog.NotebookDefault, {"FLLoad", "BBOk", "BBCancel"});

    // While OK rebuilds the catalogue the bottom panel shows the loading.
    dialog.PCSettings->setCurrentIndex(0);
    dialog.BBOk->hide();
    dialog.BBCancel->hide();
    dialog.SetLoadingText(QStringLiteral("Загрузка: Синодальный перевод"));
    dialog.StartSubProgress(10);
    for (int step = 0; step < 4; ++step)
        dialog.StepSubProgress();
    shoot(dialog, folder, QStringLiteral("loading"));
    checkPage(dialog.NotebookDefault, {"FLLoad", "PBSubTitle"});

    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return HarnessMain(argc, argv, run);
}
