#pragma once
// Small helpers shared by the test programs.
#include <QDir>
#include <QString>
#include <QTemporaryDir>

// Folder of the checked-in fixtures of the running test program.
inline QString testData(const QString &name = QString())
{
#ifdef LUMI_TEST_DATA
    const QString dir = QStringLiteral(LUMI_TEST_DATA);
#else
    const QString dir;
#endif
    return name.isEmpty() ? dir : dir + QLatin1Char('/') + name;
}
