// A history or plan file ("History.ini", "PlanDef.ini", ".lplb" and the
// like): read as a stream and checked whole as the main window reads it, as a
// history (the last entries of each journal) and as a plan (every entry, up
// to the bound), then every Bible, Text and song entry taken as the lists
// take them and written again. What is written reads back and writes the
// same bytes again.
#include "fuzz/FuzzSupport.h"

#include "mainwindow/panels/JournalUnit.h"
#include "plugins/SongsJournalUnit.h"

#include <QXmlStreamWriter>

#include <cstdio>
#include <cstdlib>

namespace {

TJournalSelection reading(bool history)
{
    TJournalSelection selection;
    selection.History = history;
    selection.PluginNames = {QStringLiteral("Songs")};
    return selection;
}

// The entries of a read document written into a new one: the Bible and Text
// journals as their lists take them; empty when a song entry does not read
// (the document then counts as damaged).
QByteArray rewrite(const TJournalDocument &document, bool &damaged)
{
    TJournalWriter writer;
    damaged = false;
    for (const TJournalDocument::TPart &part : document.Journals()) {
        if (part.Quotes) {
            part.Quotes->Write(writer);
            continue;
        }
        writer.BeginJournal(part.Name);
        for (const TJournalElement &item : part.Items) {
            QString error;
            const std::unique_ptr<TJournalSongsItem> entry = ReadSongsItem(item, error);
            if (!entry) {
                damaged = true;
                return QByteArray();
            }
            writer.Xml().writeStartElement(JournalItemName);
            WriteSongsItem(writer.Xml(), *entry);
            writer.Xml().writeEndElement();
        }
        writer.EndJournal();
    }
    return writer.Bytes();
}

// Read, written, read again and written again: the same bytes both times.
void roundTrip(const QString &path, bool history)
{
    TJournalDocument document;
    if (document.Load(path, reading(history)) != TJournalDocument::jdRead)
        return;
    for (const TJournalDocument::TPart &part : document.Journals())
        if (history && (part.Items.size() > size_t(HistoryReadItems) ||
                        (part.Quotes && part.Quotes->Count() > HistoryCapacity))) {
            std::fprintf(stderr, "a history kept more than its last %d entries\n", HistoryCapacity);
            std::abort();
        }
    bool damaged = false;
    const QByteArray first = rewrite(document, damaged);
    if (damaged)
        return;
    TJournalDocument again;
    if (again.Parse(first, reading(history)) != TJournalDocument::jdRead) {
        std::fprintf(stderr, "a written journal does not read: %s\n", qPrintable(again.Error));
        std::abort();
    }
    const QByteArray second = rewrite(again, damaged);
    if (damaged || second != first) {
        std::fprintf(stderr, "a journal changed on its way round:\n%s\n---\n%s\n", first.constData(), second.constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::WriteFile(QStringLiteral("History.ini"), Fuzz::Bytes(data, size));
    roundTrip(path, false);
    roundTrip(path, true);
    return 0;
}
