#pragma once
// A temporary folder that is the program's data folder for one test; the
// data folder the program had is put back afterwards.
#include "core/FoldersUnit.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TempDataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_savedDataFolder = DataFolder;
        DataFolder = dir.path() + '/';
    }
    void TearDown() override { DataFolder = m_savedDataFolder; }

    QTemporaryDir dir;

private:
    QString m_savedDataFolder;
};
