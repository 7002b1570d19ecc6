#pragma once
// A portable program and data folder in a temporary directory for one test,
// with the program's folder globals put back afterwards.
#include "core/FoldersUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
