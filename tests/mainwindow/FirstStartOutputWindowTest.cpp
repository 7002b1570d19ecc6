// Where the live window goes when the settings file names no output monitor
// (the first start): on a second monitor, the last one that is not the
// primary, whole screen, so that F5 reaches the projector; with one monitor
// the custom rectangle as before. A monitor the settings name is kept.
#include "tests/mainwindow/LiveWindowFixture.h"
#include "tests/mainwindow/MainFormAccess.h"

#include <optional>

namespace {

class FirstStartOutput : public LiveStartedWindow
{
protected:
    // The program starts again on the settings file as it is, with these
    // monitors connected (the primary first).
    void startOn(const QList<QRect> &screens)
    {
        params->SaveBiblePaths();
        form.reset();
        dropLiveWindow();
        params.reset();
        connected.reset();
        connected.emplace(screens);
        params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", screens.first().size());
        Params = params.get();
        makeLiveWindow();
        startWindow();
    }
    // The settings file names the output monitor (the next start reads it).
    void storeMonitor(int monitor) { params->Ini->WriteInteger("OutScreen", "monitor", monitor); }

    // F5 as the operator presses it in the verse list, the fade run to its end.
    void pressF5()
    {
        Inside(form).LBVerse->setFocus();
        pressKey(Inside(form).LBVerse, Qt::Key_F5);
        QCoreApplication::processEvents();
        ticksUntilIdle();
    }

    std::optional<Monitors::TScopedMonitors> connected;
};

} // namespace

TEST_F(FirstStartOutput, WithoutAStoredMonitorTheSlideGoesToTheLastMonitorBesideThePrimary)
{
    const QRect primary(0, 0, 1920, 1080);
    const struct
    {
        QList<QRect> screens;
        int monitor;
        QRect live;
    } cases[] = {
        // A projector right of the operator's monitor.
        {{primary, QRect(1920, 0, 1280, 720)}, 2, QRect(1920, 0, 1280, 720)},
        // Three: the last one, wherever it lies.
        {{primary, QRect(1920, 0, 1280, 720), QRect(-1024, 0, 1024, 768)}, 3, QRect(-1024, 0, 1024, 768)},
        // One monitor: the custom rectangle at its defaults.
        {{primary}, 0, QRect(0, 0, 800, 600)},
    };
    for (const auto &c : cases) {
        startOn(c.screens);
        EXPECT_EQ(params->monitor, c.monitor) << c.screens.size();
        openPlace(0, 0, 1);
        pressF5();
        EXPECT_TRUE(live->isVisible()) << c.screens.size();
        EXPECT_EQ(live->FQuote, Inside(form).PreviewForm->FQuote) << c.screens.size();
        EXPECT_EQ(live->geometry(), c.live) << c.screens.size();
        // The preview lays the quote out for the output's size.
        EXPECT_EQ(QSize(Inside(form).PreviewForm->TargetWidth(), Inside(form).PreviewForm->TargetHeight()), c.live.size())
            << c.screens.size();
    }
}

TEST_F(FirstStartOutput, AMonitorTheSettingsNameIsKept)
{
    const QList<QRect> two = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
    // "Ручная настройка" stored: the custom rectangle, second monitor or not.
    storeMonitor(0);
    startOn(two);
    EXPECT_EQ(params->monitor, 0);
    pressF5();
    EXPECT_EQ(live->geometry(), QRect(0, 0, 800, 600));
    // The operator's own monitor stored.
    storeMonitor(1);
    startOn(two);
    EXPECT_EQ(params->monitor, 1);
    pressF5();
    EXPECT_EQ(live->geometry(), two[0]);
    // What the first start chose is not written behind the operator's back:
    // a later start without the key chooses again.
    params->Ini->DeleteKey("OutScreen", "monitor");
    startOn({two[0]});
    EXPECT_EQ(params->monitor, 0);
    startOn(two);
    EXPECT_EQ(params->monitor, 2);
}
