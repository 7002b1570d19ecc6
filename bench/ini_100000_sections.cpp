// Ini files of 100,000 sections, as a hostile or damaged file may bring them
// under their size bounds: a key set file of 100,000 sets (about 0.9 MB) listed
// as the settings dialog lists its sets, and a language file of 100,000
// sections (about 1.4 MB) loaded as at start-up. Each must stay under 100 ms:
// listing and finding sections costs in proportion to the file, not to the
// square of its sections.
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "platform/FileUtils.h"
#include "platform/IniFile.h"

#include "bench/BenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int Sections = 100'000;

// "[12345]" lines, each set once, the way a generated or merged file lists them.
QByteArray keySetFile()
{
    QByteArray file;
    for (int i = 0; i < Sections; ++i)
        file += "[" + QByteArray::number(i) + "]\r\n";
    return file;
}

// One form per section with one key: "[F12345]" and "T=v".
QByteArray languageFile()
{
    QByteArray file = "[_info_]\r\nlang=Many\r\n";
    for (int i = 0; i < Sections; ++i)
        file += "[F" + QByteArray::number(i) + "]\r\nT=v\r\n";
    return file;
}

void BM_KeySetFileOf100000SetsListed(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hotkeys.ini"));
    const QByteArray bytes = keySetFile();
    if (!FileUtils::writeFileAtomic(path, bytes))
        state.SkipWithError("the file could not be written");
    for (auto _ : state) {
        const TMemIniFile sets(path, 1024 * 1024);
        const QStringList names = sets.ReadSections();
        if (names.size() != Sections)
            state.SkipWithError("the sets did not list");
        benchmark::DoNotOptimize(names.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_KeySetFileOf100000SetsListed)->Unit(benchmark::kMillisecond);

void BM_LanguageFileOf100000SectionsLoaded(benchmark::State &state)
{
    QTemporaryDir dir;
    DataFolder = dir.path() + QLatin1Char('/');
    QDir().mkpath(DataFolder + QStringLiteral("language"));
    const QByteArray bytes = languageFile();
    if (!FileUtils::writeFileAtomic(DataFolder + QStringLiteral("language/many.lng"), bytes))
        state.SkipWithError("the file could not be written");
    TLocalize engine;
    for (auto _ : state) {
        engine.LoadLanguage(QStringLiteral("many"));
        if (engine.LanguageName() != QLatin1String("Many"))
            state.SkipWithError("the language did not load");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_LanguageFileOf100000SectionsLoaded)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks<QCoreApplication>(argc, argv);
}
