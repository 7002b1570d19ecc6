#include "mainwindow/install/BundledFontsUnit.h"

#include "output/AggFontEngineUnit.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

namespace {

// The decorative reference font of the settings' default style. The second
// font of the old "fonts" folder (arrow symbols) is not shipped: its glyphs
// are drawn as Unicode arrows and paths.
const TBundledFont BundledFontTable[] = {
    {QStringLiteral("corvella_lm.ttf"), QStringLiteral("Corvella"), QStringLiteral("Z003-MediumItalic.otf"),
     QStringLiteral("Z003")},
};

bool familyPresent(const QString &family)
{
    return QFontDatabase::hasFamily(family);
}

} // namespace

const TBundledFont *FindBundledFont(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    for (const TBundledFont &font : BundledFontTable)
        if (name.compare(font.fileName, Qt::CaseInsensitive) == 0)
            return &font;
    return nullptr;
}

// A file without a table entry yields its base name: "Wingdings 3.ttf" gives "Wingdings 3".
QString BundledFontFamily(const QString &fileName)
{
    const TBundledFont *font = FindBundledFont(fileName);
    return font ? font->family : QFileInfo(fileName).completeBaseName();
}

bool EnsureBundledFont(const QString &fileName, const QString &fontsFolder)
{
    const QString family = BundledFontFamily(fileName);
    if (familyPresent(family))
        return true;
    const TBundledFont *standIn = FindBundledFont(fileName);
    const bool bare = !fileName.contains(QLatin1Char('/'));
    // Folder and file name are joined as they stand, so `fontsFolder` must end with a separator.
    const QString path = bare ? fontsFolder + (standIn ? standIn->standInFile : fileName) : fileName;
    const QString loaded = standIn ? standIn->standInFamily : family;
    if (!familyPresent(loaded) && QFileInfo::exists(path)) {
        QFontDatabase::addApplicationFont(path);
        TAggFontEngine::AddFontFile(path);
    }
    // The family is looked up again after the load, so a missing or unreadable file leaves no
    // substitution pointing to an absent family.
    if (standIn && familyPresent(loaded)) {
        QFont::insertSubstitution(family, loaded);
        TAggFontEngine::AddFamilyAlias(family, loaded);
    }
    return false;
}

TStartFonts EnsureStartFonts(const QString &fontsFolder)
{
    TStartFonts fonts;
    fonts.CorvellaPresent = EnsureBundledFont(QStringLiteral("corvella_lm.ttf"), fontsFolder);
    fonts.Wingdings3Present = EnsureBundledFont(QStringLiteral("Wingdings 3.ttf"), fontsFolder);
    return fonts;
}
