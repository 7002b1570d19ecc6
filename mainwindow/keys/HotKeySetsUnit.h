#pragma once
// The named key sets of "hotkeys.ini" as the settings dialog's key page
// offers them: the sets the file holds, the key each command of the key
// table has in a set, a set saved under a name or deleted, and the file
// written again. Free of widgets: the page only shows what this gives.
#include <QString>
#include <QStringList>

#include <memory>

class TMemIniFile;

class THotKeySets
{
public:
    // Reads the file; one that is missing, larger than HotKeySetsFileMaxSize
    // or unreadable holds no set (and one that exists is then never written).
    explicit THotKeySets(const QString &fileName);
    ~THotKeySets();
    THotKeySets(const THotKeySets &) = delete;
    THotKeySets &operator=(const THotKeySets &) = delete;

    // The sets, in file order.
    QStringList Names() const;
    // The key text of each row of the key table (HotKeyParams, up to its end
    // mark) in the set: the set's value, or the row's built-in key when the
    // set or the row's key is missing. Set names are matched without regard
    // to letter case.
    QStringList Keys(const QString &set) const;
    // The key texts, row by row, stored under the set, which is made when
    // it is missing (in memory until Write).
    void Save(const QString &set, const QStringList &keys);
    void Delete(const QString &set);
    // Writes the file atomically. EFileError when it cannot be written (the
    // old file stays) or could not be read at first.
    void Write();

private:
    std::unique_ptr<TMemIniFile> m_file;
};
