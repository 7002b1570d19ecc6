#pragma once
// A portable program and data folder in a temporary directory for one test,
// with the program's folder globals put back afterwards; and the same with a
// language engine of the test's own as the program's engine.
#include "core/FoldersUnit.h"
#include "core/LocalizeUnit.h"
#include "core/TextNotFoundUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class DataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedProgram = ProgramFolder;
        m_savedData = DataFolder;
        FolderEnvironment env;
        env.executablePath = dir.filePath("Lumiscript");
        writeFile("Lumiscript.ini", QByteArray());
        ResolveFolders(env);
        ASSERT_EQ(DataFolder, dir.path() + "/");
    }
    void TearDown() override
    {
        ProgramFolder = m_savedProgram;
        DataFolder = m_savedData;
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;

private:
    QString m_savedProgram, m_savedData;
};

// The report window (which localises itself) reaches the test's engine; it is
// freed with the test.
class LocalizeEngineTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_savedEngine = Localize;
        engine = std::make_unique<TLocalize>();
        Localize = engine.get();
    }
    void TearDown() override
    {
        FreeTextNotFoundForms();
        Localize = m_savedEngine;
        engine.reset();
        DataFolderTest::TearDown();
    }

    std::unique_ptr<TLocalize> engine;

private:
    TLocalize *m_savedEngine = nullptr;
};
