#pragma once
// A started main window with a live output window whose animation ticks the
// test steps (each standing for 33 ms), on two translations: Alpha
// (Russian book names) and Beta (English names, the same abbreviations).
#include "mainwindow/panels/PluginBaseUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/MonitorsUnit.h"

#include "tests/mainwindow/MainFormAccess.h"
#include "tests/mainwindow/NavigationFixture.h"
#include "tests/output/LiveTestSupport.h"

#include <QToolButton>

#include <functional>

class LiveStartedWindow : public StartedWindow
{
protected:
    static constexpr int Alpha = 0, Beta = 1;

    LiveStartedWindow() : monitors({QRect(0, 0, 1920, 1080)}) {}

    void SetUp() override
    {
        StartedWindow::SetUp();
        params->monitor = 0;
        params->CustomWidth = 640;
        params->CustomHeight = 360;
        params->HideSlideTime = 1000;
        params->ShowCommonBackGr = false;
        writeModule("Alpha", "Альфа", "АЛ", {{"Бытие", "Быт"}, {"Исход", "Исх"}});
        writeModule("Beta", "Бета", "БТ", {{"Genesis", "Быт"}, {"Exodus", "Исх"}});
        makeLiveWindow();
    }

    void TearDown() override
    {
        form.reset();
        dropLiveWindow();
        StartedWindow::TearDown();
    }

    void makeLiveWindow()
    {
        live = std::make_unique<TSlideForm>();
        SlideForm = live.get();
        live->DIBTimerAnimation1().SetEnabled(false);
        live->SetAnimationTimer(&clock);
    }

    void dropLiveWindow()
    {
        live.reset();
        SlideForm = nullptr;
    }

    // The window ends and starts again on the settings it stored. A test
    // whose program has plug-in pages gives `start`, which registers them
    // again and starts the window; the ended run's pages are let go of first.
    void restartWindow(const std::function<void()> &start = {})
    {
        params->SaveBiblePaths();
        form.reset();
        dropLiveWindow();
        if (start)
            ReleasePluginFrameList();
        params.reset();
        params = std::make_unique<TParams>(DataFolder + "Lumiscript.ini", QSize(1600, 1000));
        Params = params.get();
        makeLiveWindow();
        if (start)
            start();
        else
            startWindow();
    }

    TCoolTabSet *moduleTabs() const { return Inside(form).CTSBooks; }
    // Book, chapter and verse rows of the Old Testament as the operator clicks them.
    void openPlace(int book, int chapter, int verse)
    {
        clickRow(Inside(form).LBClass, Inside(form).LBClass->count() - 1);
        clickRow(Inside(form).LBBook, book);
        clickRow(Inside(form).LBChapter, chapter);
        clickRow(Inside(form).LBVerse, verse);
    }
    // The live window shows the preview, its fade just begun.
    void showSlide()
    {
        form->ShowSlide();
        ASSERT_NE(live->FPhase, 0);
    }
    int ticksUntilIdle() { return ::ticksUntilIdle(*live); }

    Monitors::TScopedMonitors monitors;
    TFakeAnimationTimer clock;
    std::unique_ptr<TSlideForm> live;
};
