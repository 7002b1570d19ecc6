/*
 * Forwards the settings dialog's output, hot key and catalogue changes to the main window; the
 * live window's controller is fetched anew for each call, and an unset callback makes a call do
 * nothing.
 */
#include "mainwindow/settings/SettingsHostUnit.h"

#include "output/OutScrControlUnit.h"

void TWindowSettingsHost::SetAnimTimerFreq(int frequency)
{
    if (TOutScrControl *live = liveWindow())
        live->SetAnimTimerFreq(frequency);
}

void TWindowSettingsHost::SetOutputGeometry(int width, int height, int monitor)
{
    if (TOutScrControl *live = liveWindow())
        live->SetOutputGeometry(width, height, monitor);
}

void TWindowSettingsHost::ApplyHotKeys()
{
    if (m_parts.ApplyHotKeys)
        m_parts.ApplyHotKeys();
}

void TWindowSettingsHost::RebuildModuleCatalogue()
{
    if (m_parts.RebuildModuleCatalogue)
        m_parts.RebuildModuleCatalogue();
}
