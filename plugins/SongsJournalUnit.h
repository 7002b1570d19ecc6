#pragma once
// The songs page's journal and plan entry: a place in a songbook (songbook,
// group row, song number, part row) with the texts that were shown there, so
// that the entry can be drawn and shown again when the songbook has changed;
// the rules by which entries join the two lists, and their form in history
// and plan files.
#include "modules/JournalListUnit.h"

#include <QString>

#include <memory>

class QXmlStreamWriter;

class TJournalSongsItem : public TJournalItem
{
public:
    // The songbook's ShortName.
    QString TextModuleName;
    // The song's title.
    QString SongName;
    // The part's name and its text (CR LF lines).
    QString SongChunkName;
    QString SongChunkText;

    // The same place: songbook, group, song and part; texts, fonts and head
    // widths do not count.
    friend bool operator==(const TJournalSongsItem &a, const TJournalSongsItem &b)
    {
        return a.Module() == b.Module() && a.Group() == b.Group() && a.Song() == b.Song() && a.Chunk() == b.Chunk();
    }
};

// The journal or the plan of the songs page: an entry repeats one of the same place.
class TSongsJournal : public TJournalList<TJournalSongsItem>
{
public:
    TSongsJournal();
};

// The entry appended to a list. A journal (history) takes no repeat of its
// last entry (false, the entry dropped) and keeps the last HistoryCapacity
// entries; a plan takes every entry.
bool AddSongsEntry(TSongsJournal &list, std::unique_ptr<TJournalSongsItem> entry, bool journal);

// The entry's attributes on an "Item" element, in their stored order.
void WriteSongsItem(QXmlStreamWriter &xml, const TJournalSongsItem &entry);
// The entry of an "Item" element; a missing attribute gives "" or 0. Null,
// with error set, when a number is not decimal or does not fit its word.
std::unique_ptr<TJournalSongsItem> ReadSongsItem(const TJournalElement &item, QString &error);
