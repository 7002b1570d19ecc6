#pragma once
// Journal files as the program writes them, holding one "Songs" journal.
#include <QByteArray>
#include <QString>
#include <QStringList>

// A history or plan file whose songs journal has one "Item" element per text
// of attributes.
inline QByteArray SongsJournalFile(const QStringList &items)
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LumiscriptJournal>\r\n"
                       "  <Journal Name=\"Songs\">\r\n";
    for (const QString &item : items)
        bytes += "    <Item " + item.toUtf8() + "/>\r\n";
    return bytes + "  </Journal>\r\n</LumiscriptJournal>\r\n";
}
