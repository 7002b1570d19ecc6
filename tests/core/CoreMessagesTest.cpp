// The start-up's texts and the reasons of file errors follow the language
// chosen: a data folder that takes no file is told wholly in the language
// stored, and every reason of a failed file operation is in the interface's
// language, whichever error the system gave.
#include "core/CoreMessagesUnit.h"
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/QtTextsUnit.h"
#include "platform/FileUtils.h"
#include "tests/core/OperatorReportsSupport.h"
#include "platform/SystemErrorUnit.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include <sys/stat.h>

namespace {

const QString BundleLanguages = QStringLiteral(LUMI_SOURCE_DIR "/bundle/language/");

bool hasScript(const QString &text, QChar::Script script)
{
    for (const QChar c : text)
        if (c.isLetter() && c.script() == script)
            return true;
    return false;
}

// Wholly in the one language: letters of its script and none of the other's.
bool wholly(const QString &text, bool russian)
{
    const bool cyrillic = hasScript(text, QChar::Script_Cyrillic), latin = hasScript(text, QChar::Script_Latin);
    return russian ? cyrillic && !latin : latin && !cyrillic;
}

// A portable program folder (its settings file marks the mode, and names the
// language stored) holding the languages the program brings; the language
// engine of the run and the core's tables registered with it, as the start-up
// has them before the settings are read.
class CoreMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_savedStartup = StartupMessages;
        m_savedReasons = FileErrorMessages;
    }
    void TearDown() override
    {
        StartupMessages = m_savedStartup;
        FileErrorMessages = m_savedReasons;
        PublishFileErrorTexts();
        InstallQtTexts(QLocale::C);
        Localize = nullptr;
        m_engine.reset();
    }

    void startOn(const QString &stem)
    {
        const QString folder = m_root.filePath(stem.isEmpty() ? QStringLiteral("builtin") : stem);
        ASSERT_TRUE(QDir().mkpath(folder + "/language"));
        QFile settings(folder + "/Lumiscript.ini");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[settings]\r\nlocalize=" + stem.toUtf8() + "\r\n");
        settings.close();
        for (const char *name : {"en.lng", "ru.lng"})
            ASSERT_TRUE(QFile::copy(BundleLanguages + name, folder + "/language/" + name)) << name;
        m_environment.executablePath = folder + "/Lumiscript";
        ResolveFolders(m_environment);
        ASSERT_TRUE(DataFolderError().isEmpty());
        StartupMessages = m_savedStartup;
        FileErrorMessages = m_savedReasons;
        Localize = nullptr;
        m_engine = std::make_unique<TLocalize>();
        Localize = m_engine.get();
        LocalizeCoreMessages();
    }

    FolderEnvironment m_environment;

private:
    QTemporaryDir m_root;
    std::unique_ptr<TLocalize> m_engine;
    QStringList m_savedStartup, m_savedReasons;
};

} // namespace

// The data folder that takes no file is told after the language stored is
// loaded: in English when English is stored, the system's reason too, and in
// Russian otherwise.
TEST_F(CoreMessages, ADataFolderThatTakesNoFileIsToldInTheLanguageStored)
{
    for (const QString &stem : {QString(), QStringLiteral("en")}) {
        SCOPED_TRACE(stem.isEmpty() ? "the built-in language" : "English");
        startOn(stem);
        const QString data = DataFolder;
        ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0555), 0);
        const auto writable = qScopeGuard([&] { ::chmod(QFile::encodeName(data).constData(), 0755); });
        const ScopedPermissionChecks permissions;
        if (!permissions.active())
            GTEST_SKIP() << permissions.why();
        // As the entry point resolves the folders again.
        ResolveFolders(m_environment);
        ASSERT_FALSE(DataFolderError().isEmpty());

        ScopedOperatorReports reports;
        RunStartupSteps();
        ASSERT_EQ(reports.shown.size(), 1);
        QString text = reports.shown[0].Text;
        // The folder's name is the folder's, in whatever letters.
        text.remove(QDir::toNativeSeparators(data));
        text.remove(QDir::cleanPath(data));
        EXPECT_TRUE(wholly(text, stem.isEmpty())) << reports.shown[0].Text.toStdString();
        EXPECT_EQ(Localize->LanguageStem(), stem);
    }
}

// The reasons the system gives, whether the disk is full, the file system
// read-only, the file too large or missing, all read in the language of the
// interface; so do those of real saves that fail.
TEST_F(CoreMessages, EveryReasonOfAFileErrorIsInTheInterfacesLanguage)
{
    const int codes[] = {EROFS, ENOSPC, EDQUOT, EACCES, EPERM, ENOENT, EFBIG, EISDIR, ENOTDIR, ELOOP, EXDEV, EIO};
    for (const QString &stem : {QString(), QStringLiteral("en")}) {
        SCOPED_TRACE(stem.isEmpty() ? "the built-in language" : "English");
        startOn(stem);
        // As the start-up loads the language, Qt's own texts with it.
        LoadStartupLanguage();
        const bool russian = stem.isEmpty();
        for (const int code : codes)
            EXPECT_TRUE(wholly(SystemErrorText(code), russian)) << code << ": " << SystemErrorText(code).toStdString();

        QString missing, tooLarge;
        EXPECT_FALSE(FileUtils::writeFileAtomic(DataFolder + "gone/History.ini", "x", &missing));
        {
            const ScopedFileSizeLimit limit(16);
            ASSERT_TRUE(limit.active());
            EXPECT_FALSE(FileUtils::writeFileAtomic(DataFolder + "History.ini", QByteArray(4096, 'x'), &tooLarge));
        }
        for (const QString &reason : {missing, tooLarge})
            EXPECT_TRUE(wholly(reason, russian)) << reason.toStdString();
    }
}
