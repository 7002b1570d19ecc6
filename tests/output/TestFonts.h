#pragma once
// The fonts the output tests draw with, loaded by path from Debian's
// fonts-liberation2 (installed with the build dependencies) and named by
// their family, "Liberation Sans".
#include "output/AggFontEngineUnit.h"

#include <QFile>
#include <QString>

inline QString testFontFile(const char *style)
{
    return QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-%1.ttf").arg(QLatin1String(style));
}

inline bool loadTestFonts()
{
    static const bool loaded = [] {
        bool ok = true;
        for (const char *style : {"Regular", "Bold", "Italic"})
            ok = QFile::exists(testFontFile(style)) && TAggFontEngine::AddFontFile(testFontFile(style)) && ok;
        return ok;
    }();
    return loaded;
}
