#pragma once
// The host the settings dialog reaches the main window through, made of the
// parts of the window it uses: its module reader, the controller of the live
// window and the window's commands that bind the hot keys and rebuild the
// module catalogue.
#include "mainwindow/settings/SettingsUnit.h"

#include <functional>

class TOutScrControl;

struct TSettingsHostParts
{
    TWindowModuleReader *ModuleReader = nullptr;
    // The live window's controller; null while the window has none.
    std::function<TOutScrControl *()> LiveWindow;

    // The window's commands.
    std::function<void()> ApplyHotKeys;
    std::function<void()> RebuildModuleCatalogue;
};

class TWindowSettingsHost : public TSettingsHost
{
public:
    explicit TWindowSettingsHost(TSettingsHostParts parts) : m_parts(std::move(parts)) {}

    TWindowModuleReader *ModuleReader() override { return m_parts.ModuleReader; }
    // Nothing while the window has no live window controller.
    void SetAnimTimerFreq(int frequency) override;
    void SetOutputGeometry(int width, int height, int monitor) override;
    void ApplyHotKeys() override;
    void RebuildModuleCatalogue() override;

private:
    TOutScrControl *liveWindow() const { return m_parts.LiveWindow ? m_parts.LiveWindow() : nullptr; }

    TSettingsHostParts m_parts;
};
