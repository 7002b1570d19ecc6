/*
 * Keeps the journal entries of the songs page and carries them to and from XML. New entries go
 * through AddSongsEntry, which separates the capped journal from other lists. WriteSongsItem and
 * ReadSongsItem are a pair: they must agree on the element names and number ranges. Reading yields
 * either a complete entry or null with the error left to the caller.
 */
#include "plugins/SongsJournalUnit.h"

#include <QXmlStreamWriter>

#include <limits>

// Gives the base list its test of a new entry against the last one, which compares whole entries.
TSongsJournal::TSongsJournal()
    : TJournalList([](const TJournalSongsItem &last, const TJournalSongsItem &entry) { return last == entry; })
{
}

bool AddSongsEntry(TSongsJournal &list, std::unique_ptr<TJournalSongsItem> entry, bool journal)
{
    // The journal goes through Add with its capacity and takes over Add's answer; other lists are
    // appended to without a limit.
    if (journal)
        return list.Add(std::move(entry), HistoryCapacity);
    // Whether there is an entry has to be read before the move, which leaves the pointer null.
    const bool added = entry != nullptr;
    list.Append(std::move(entry));
    return added;
}

void WriteSongsItem(QXmlStreamWriter &xml, const TJournalSongsItem &entry)
{
    WriteJournalText(xml, "TextModuleName", entry.TextModuleName);
    WriteJournalText(xml, "SongName", entry.SongName);
    WriteJournalText(xml, "SongChunkName", entry.SongChunkName);
    WriteJournalText(xml, "SongChunkText", entry.SongChunkText);
    WriteJournalNumber(xml, "Module", entry.Module());
    WriteJournalNumber(xml, "Group", entry.Group());
    WriteJournalNumber(xml, "Song", entry.Song());
    WriteJournalNumber(xml, "Chunk", entry.Chunk());
    WriteJournalText(xml, "QuoteFont", entry.QuoteFont);
    WriteJournalNumber(xml, "QuoteCharSet", entry.QuoteCharSet);
}

std::unique_ptr<TJournalSongsItem> ReadSongsItem(const TJournalElement &item, QString &error)
{
    // Module, group and chunk are held to 16 bits, so the qint16 casts below lose nothing. The
    // song may go up to the int limit, with its lower end left at -32768 for the wrapped numbers
    // handled further down.
    constexpr int low = std::numeric_limits<qint16>::min(), high = std::numeric_limits<qint16>::max();
    constexpr int lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    int module = 0, group = 0, song = 0, chunk = 0, charset = 0;
    // Every number is checked before anything is taken, so a bad one leaves
    // no entry half read. The song is a whole number.
    if (!ReadJournalNumber(item, "Module", low, high, module, &error) ||
        !ReadJournalNumber(item, "Group", low, high, group, &error) ||
        !ReadJournalNumber(item, "Song", low, highest, song, &error) ||
        !ReadJournalNumber(item, "Chunk", low, high, chunk, &error) ||
        !ReadJournalNumber(item, "QuoteCharSet", lowest, highest, charset, &error))
        return nullptr;
    auto entry = std::make_unique<TJournalSongsItem>();
    entry->Module() = qint16(module);
    entry->Group() = qint16(group);
    // Songs past 32,767 were once written as a 16-bit word (song 49,999 as
    // -15537); no song is numbered below -1 ("none"), so those come back.
    if (song < -1)
        song += 65536;
    // After that step the song is -1 or more: a stored -32768 has become 32768 and -2 has become
    // 65534, while -1 is kept.
    entry->Song() = song;
    entry->Chunk() = qint16(chunk);
    // The texts come after the number checks and have no way to reject the entry.
    entry->TextModuleName = ReadJournalText(item, "TextModuleName");
    entry->SongName = ReadJournalText(item, "SongName");
    entry->SongChunkName = ReadJournalText(item, "SongChunkName");
    entry->SongChunkText = ReadJournalText(item, "SongChunkText");
    entry->QuoteFont = ReadJournalText(item, "QuoteFont");
    entry->QuoteCharSet = charset;
    return entry;
}
