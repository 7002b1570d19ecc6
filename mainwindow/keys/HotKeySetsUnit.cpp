/*
 * Maps each position of a key list to a setting name through HotKeyParams, so that callers deal in
 * rows and the ini file in names.
 */
#include "mainwindow/keys/HotKeySetsUnit.h"

#include "mainwindow/keys/HotKeysUnit.h"
#include "platform/IniFile.h"

THotKeySets::THotKeySets(const QString &fileName)
    : m_file(std::make_unique<TMemIniFile>(fileName, HotKeySetsFileMaxSize))
{
}

// Defined here because the unique_ptr needs the complete TMemIniFile, which the header only
// declares.
THotKeySets::~THotKeySets() = default;

QStringList THotKeySets::Names() const
{
    return m_file->ReadSections();
}

QStringList THotKeySets::Keys(const QString &set) const
{
    QStringList keys;
    for (const THotKeyParam &row : HotKeyParams) {
        if (row.KeyName == HotKeyTableEnd)
            break;
        keys.append(KeySetText(*m_file, set, row));
    }
    return keys;
}

void THotKeySets::Save(const QString &set, const QStringList &keys)
{
    // A list shorter than the table leaves the stored keys of the remaining rows as they were.
    for (qsizetype row = 0; row < keys.size() && row < HotKeyParams.size(); ++row) {
        if (HotKeyParams[row].KeyName == HotKeyTableEnd)
            break;
        m_file->WriteString(set, HotKeyParams[row].KeyName, keys[row]);
    }
}

void THotKeySets::Delete(const QString &set)
{
    m_file->EraseSection(set);
}

void THotKeySets::Write()
{
    m_file->UpdateFile();
}
