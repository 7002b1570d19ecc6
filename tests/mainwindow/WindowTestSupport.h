#pragma once
// What the main window's tests share: the sample slide template in the data
// folder, which every display style lays its text out with.
#include "core/FoldersUnit.h"

#include <QDir>
#include <QFile>

inline bool InstallSampleTemplate()
{
    return QDir().mkpath(DataFolder + QStringLiteral("Templates")) &&
           QFile::copy(QStringLiteral(LUMI_SOURCE_DIR "/sample/Templates/Default.sch"),
                       DataFolder + QStringLiteral("Templates/Default.sch"));
}
