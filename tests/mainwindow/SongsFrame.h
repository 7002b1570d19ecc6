#pragma once
// A plug-in page for the main window's tests: it claims songbooks, records
// the modules it is asked to select and refuses one when told to. Its
// allow fields and second-tab mode are the frame's own, set by a test.
#include "mainwindow/PluginBaseUnit.h"
#include "modules/ModuleItemUnit.h"

#include <QList>
#include <QStringList>

class SongsFrame : public TPluginFrame
{
public:
    SongsFrame() { FPluginName = QStringLiteral("Songs"); }
    int GetModuleKind() override { return mkSongbook; }
    bool SelectModule(int index) override
    {
        selected.append(index);
        return index != refused;
    }
    bool SelectSecondModule(int index) override
    {
        selectedSecond.append(index);
        return index != refused;
    }
    bool ImportFromFile(const QString &path) override
    {
        imported.append(path);
        return true;
    }
    QList<int> selected;
    QList<int> selectedSecond;
    QStringList imported;
    int refused = -100;
};
