// The part edits of SongbookEditUnit.h.
#include "plugins/SongbookEditUnit.h"

#include "modules/ModuleItemUnit.h"

namespace {

// Also refuses a row whose record is null, so callers can use the record without a check of their
// own.
bool isPartRow(const TSongName &song, int row)
{
    return row >= 0 && row < song.Parts.Count() && song.Parts.Get(row);
}

} // namespace

TSongChunk *AddSongPart(TSongName &song, const QString &name, const QString &text, int align)
{
    TSongChunk *part = song.Parts.AddNew();
    part->Name = name;
    part->Text = text;
    part->Align = align;
    return part;
}

bool DeleteSongPart(TSongName &song, int row)
{
    if (row < 0 || row >= song.Parts.Count())
        return false;
    song.Parts.Delete(row);
    return true;
}

// The count is the one after the delete: removing row 4 of five parts leaves 4, and min(4, 3)
// selects row 3.
int PartRowAfterDelete(int row, int count)
{
    return count <= 0 ? -1 : qMin(row, count - 1);
}

TSongChunk *DuplicateSongPart(TSongName &song, int row)
{
    if (!isPartRow(song, row))
        return nullptr;
    const TSongChunk &source = *song.Parts.Get(row);
    return AddSongPart(song, source.Name, source.Text, source.Align);
}

bool MoveSongPart(TSongName &song, int row, int step)
{
    // Both rows are checked before the exchange: the first part moved up gives -1 and is refused.
    const int other = row + step;
    if (row < 0 || row >= song.Parts.Count() || other < 0 || other >= song.Parts.Count())
        return false;
    song.Parts.Exchange(row, other);
    return true;
}

bool SetSongPartAlign(TSongName &song, int row, int align)
{
    if (!isPartRow(song, row))
        return false;
    song.Parts.Get(row)->Align = align;
    return true;
}

QString PartTextForEditor(const QString &stored)
{
    QString text = stored;
    // Pairs go first; otherwise the CR of each CR LF would turn into a line break of its own and
    // double the lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString PartTextFromEditor(const QString &edited)
{
    // Reducing every break to LF first keeps a CR LF already in the text from becoming CR CR LF.
    return PartTextForEditor(edited).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
