/*
 * Reads SoftProjector songbook files into a TModuleItem and copies songs between songbooks.
 * SpsGeneration tells the file's format; for the text format SpsLines decodes and splits the
 * bytes, ReadSpsHeader takes the first three lines and ReadSpsSongs the rest, one song per line.
 * Texts longer than a stream string may be are dropped on the way and reported through the
 * optional leftOut list. CopySongs works on songbooks already loaded and asks its caller what to
 * do about equal titles.
 */
#include "plugins/SongImportUnit.h"

#include "core/StreamUnit.h"
#include "core/TextUnit.h"
#include "modules/ModuleItemUnit.h"
#include "modules/ModuleTextUnit.h"
#include "platform/CodePage.h"

#include <QFileInfo>

namespace {

// The separators nest: fields hold parts, and parts hold lines. A lyrics field
// "Verse@%a@%b@$Chorus@%c" gives the part Verse with lines a and b, then the part Chorus with line
// c.
const QString FieldSeparator = QStringLiteral("#$#");
const QString PartSeparator = QStringLiteral("@$");
const QString LineSeparator = QStringLiteral("@%");
const QString HeaderMark = QStringLiteral("##");

// Song line fields.
enum : int { sfNumber = 0, sfTitle = 1, sfKey = 3, sfWords = 4, sfMusic = 5, sfLyrics = 6, sfCount = 7 };

// Whether a songbook's string can hold the text.
bool fits(const QString &text)
{
    return text.size() <= MaxStreamStringLength;
}

// What the import names a left-out song or part by: its beginning.
QString shortened(const QString &text)
{
    constexpr qsizetype shown = 60;
    return text.size() <= shown ? text : text.left(shown) + QChar(0x2026);
}

// Leaves out of the song just read what its songbook could not store: the
// whole song (true) for a title, key or author too long, else each part whose
// name or text is.
bool leaveOutTooLong(TSongName &song, int line, QList<TSpsLeftOut> *leftOut)
{
    // Part 0 stands for the whole song. A title that is itself too long is reported as empty.
    const auto note = [&](int part, const QString &partName) {
        if (leftOut)
            leftOut->append({line, song.Number, fits(song.Title) ? shortened(song.Title) : QString(), part,
                             shortened(partName)});
    };
    if (!fits(song.Title) || !fits(song.Tune) || !fits(song.Poet) || !fits(song.Composer)) {
        note(0, QString());
        return true;
    }
    // number counts the parts as they stood in the file, while p is the index in the shrinking
    // list. If the second of three parts is dropped, it is reported as 2, p stays at 1 and the
    // third part is checked next as number 3.
    int number = 0;
    for (qsizetype p = 0; p < song.Parts.Count(); ++number) {
        const TSongChunk *part = song.Parts.Get(p);
        if (fits(part->Name) && fits(part->Text)) {
            ++p;
            continue;
        }
        // The note comes before Delete because it still reads the part's name.
        note(number + 1, part->Name);
        song.Parts.Delete(p);
    }
    return false;
}

} // namespace

// Looks only at the first bytes. Anything unrecognised, even empty data, counts as Text, and it is
// SpsText that refuses bytes which are no text.
TSpsGeneration SpsGeneration(const QByteArray &data)
{
    // The length is given because the header's 16 bytes include the closing zero, which a plain C
    // string would lose.
    static const QByteArray sqliteHeader("SQLite format 3\0", 16);
    if (data.startsWith(sqliteHeader))
        return TSpsGeneration::Sqlite;
    QByteArrayView head(data);
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    if (head.startsWith("<?xml") || head.startsWith("<spSongBook"))
        return TSpsGeneration::Xml;
    return TSpsGeneration::Text;
}

bool SpsText(const QByteArray &data, QString &text)
{
    text.clear();
    QByteArrayView bytes(data);
    // Zero bytes are accepted only as padding at the end: "abc\0\0" reads as "abc", but any other
    // byte after the first zero refuses the data.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        for (qsizetype i = nul; i < bytes.size(); ++i)
            if (bytes[i] != '\0')
                return false;
        bytes = bytes.first(nul);
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return false;
    // The mark promises UTF-8, so invalid bytes after it refuse the data instead of falling
    // through to the code page.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
        if (!CodePage::isValidUtf8(bytes))
            return false;
        text = QString::fromUtf8(bytes);
        return true;
    }
    // Plain ASCII reads the same either way.
    if (CodePage::isValidUtf8(bytes)) {
        text = QString::fromUtf8(bytes);
        return true;
    }
    // Bytes that are not valid UTF-8 are taken as the program's code page, unless a control
    // character other than tab, CR or LF, or the byte 0x98, shows up.
    for (const char c : bytes) {
        const uchar u = uchar(c);
        if ((u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0x98)
            return false;
    }
    text = CodePage::decode(bytes.toByteArray(), CodePage::Program);
    return true;
}

QStringList SpsLines(const QByteArray &data)
{
    QString text;
    if (!SpsText(data, text))
        return {};
    return ModuleText::SplitLines(text);
}

void ReadSpsHeader(const QStringList &lines, const QString &fileName, TModuleItem &songbook,
                   QList<TSpsLeftOut> *leftOut)
{
    songbook.ShortName = QFileInfo(fileName).completeBaseName();
    if (lines.size() <= 3)
        return;
    const auto leaveOut = [&](int line) {
        if (leftOut)
            leftOut->append({line, -1, QString(), 0, QString()});
    };
    if (lines.at(1).startsWith(HeaderMark)) {
        songbook.Name = lines.at(1).mid(HeaderMark.size());
        if (!fits(songbook.Name)) {
            songbook.Name.clear();
            leaveOut(2);
        }
    }
    if (lines.at(2).startsWith(HeaderMark)) {
        QStringList note = SplitByString(lines.at(2).mid(HeaderMark.size()), LineSeparator);
        note.append(QStringLiteral("# Imported from SoftProjector Module #"));
        songbook.Note = ModuleText::JoinLinesCrLf(note);
        // The length is checked after joining, so the added import line and the line ends count
        // too.
        if (!fits(songbook.Note)) {
            songbook.Note.clear();
            leaveOut(3);
        }
    }
}

// Fields are stored as they are found, so a false result leaves the song with those before the
// missing one. A number that does not parse or overflows becomes -1. Field 2 is skipped, and
// within each lyrics piece the first line is the part's name.
bool ReadSpsSong(const QString &line, TSongName &song)
{
    const QStringList fields = SplitByString(line, FieldSeparator);
    const auto has = [&](int field) { return field < fields.size(); };
    if (!has(sfNumber))
        return false;
    bool isNumber = false;
    const int number = fields.at(sfNumber).trimmed().toInt(&isNumber, 10);
    song.Number = isNumber ? number : -1;
    const std::pair<int, QString TSongName::*> texts[] = {
        {sfTitle, &TSongName::Title}, {sfKey, &TSongName::Tune}, {sfWords, &TSongName::Poet},
        {sfMusic, &TSongName::Composer}};
    for (const auto &[field, text] : texts) {
        if (!has(field))
            return false;
        song.*text = fields.at(field);
    }
    if (!has(sfLyrics))
        return false;
    for (const QString &piece : SplitByString(fields.at(sfLyrics), PartSeparator)) {
        QStringList partLines = SplitByString(piece, LineSeparator);
        TSongChunk *part = song.Parts.AddNew();
        if (!partLines.isEmpty())
            part->Name = partLines.takeFirst();
        part->Text = ModuleText::JoinLinesCrLf(partLines);
    }
    return true;
}

bool ReadSpsSongs(const QStringList &lines, TModuleItem &songbook, int &damagedLine, QList<TSpsLeftOut> *leftOut)
{
    static_assert(sfCount == SpsSongFields);
    bool complete = true;
    damagedLine = 0;
    for (qsizetype i = 3; i < lines.size(); ++i) {
        TSongName &song = *songbook.Songs->AddNew();
        const bool read = ReadSpsSong(lines.at(i), song);
        // Must run before the damage check, so that a song cut short also keeps only what can be
        // stored. Unless it is dropped here, the damaged song stays in the songbook as the last
        // one read.
        if (leaveOutTooLong(song, int(i + 1), leftOut))
            songbook.Songs->Delete(songbook.Songs->Count() - 1);
        if (!read) {
            damagedLine = int(i + 1);
            complete = false;
            break;
        }
    }
    SortSongsByNumber(songbook);
    return complete;
}

int CompareSongNumbers(const TSongName *a, const TSongName *b)
{
    return a->Number < b->Number ? -1 : (a->Number > b->Number ? 1 : 0);
}

// Sorts a separate list of the pointers and then writes them back slot by slot. Songs without a
// usable number carry -1 and so come before those numbered from 0.
void SortSongsByNumber(TModuleItem &songbook)
{
    TClassesList<TSongName> &songs = *songbook.Songs;
    QList<TSongName *> order;
    order.reserve(songs.Count());
    for (TSongName *song : songs)
        order.append(song);
    QuickSortWholeList(order, CompareSongNumbers);
    for (qsizetype i = 0; i < order.size(); ++i)
        songs.Put(i, order.at(i));
}

// Indexes out of range are skipped. Titles are compared without regard to case, and since earlier
// copies are already in dest, two chosen songs with one title also lead to a question. Stop ends
// the loop but keeps what was copied; the return value counts new and overwritten songs.
int CopySongs(const TModuleItem &source, const QList<int> &songs, TModuleItem &dest,
              const std::function<TSongOverwrite(const QString &title)> &ask)
{
    int copied = 0;
    for (int index : songs) {
        if (index < 0 || index >= source.Songs->Count())
            continue;
        const TSongName *song = source.Songs->Get(index);
        const QString title = song->Title.toLower();
        TSongName *target = nullptr;
        // Searches from the end, so among several songs with this title the last one is the one
        // offered for overwriting.
        for (qsizetype i = dest.Songs->Count() - 1; i >= 0 && !target; --i)
            if (dest.Songs->Get(i)->Title.toLower() == title)
                target = dest.Songs->Get(i);
        if (target) {
            const TSongOverwrite answer = ask(song->Title);
            if (answer == TSongOverwrite::Stop)
                break;
            if (answer == TSongOverwrite::Overwrite) {
                // The overwritten song leaves its old groups first; the loop below then gives it
                // the groups of the source song, without listing it twice.
                for (TSongGroup *group : *dest.Groups)
                    group->SongList.removeAll(target);
            } else {
                target = nullptr;
            }
        }
        if (!target)
            target = dest.Songs->AddNew();
        target->Assign(*song);
        for (const TSongGroup *group : *source.Groups) {
            if (!group->SongList.contains(song))
                continue;
            // Groups are matched by exact name, and only the first match takes the song. A group
            // that dest does not have is not created.
            for (TSongGroup *destGroup : *dest.Groups) {
                if (destGroup->Name == group->Name) {
                    destGroup->SongList.append(target);
                    break;
                }
            }
        }
        ++copied;
    }
    return copied;
}
