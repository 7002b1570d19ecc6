// A history or plan file ("History.ini", "PlanDef.ini", ".lplb" and the
// like): read and checked whole as the main window reads it, then every Bible,
// Text and song entry taken as the lists take them and written again. What is
// written reads back and writes the same bytes again.
#include "fuzz/FuzzSupport.h"

#include "mainwindow/JournalUnit.h"
#include "plugins/SongsJournalUnit.h"

#include <QDomElement>
#include <QXmlStreamWriter>

#include <cstdio>
#include <cstdlib>

namespace {

// The entries of a read document written into a new one: the Bible and Text
// journals as their lists take them (a repeat of the last entry and a Bible
// item that does not read left out); empty when a song entry does not read
// (the document then counts as damaged).
QByteArray rewrite(const TJournalDocument &document, bool &damaged)
{
    TJournalWriter writer;
    damaged = false;
    for (const auto &[name, journal] : document.Journals()) {
        if (name == BibleJournalName || name == TextJournalName) {
            TQuoteJournal entries(name, false);
            entries.Read(journal);
            entries.Write(writer);
            continue;
        }
        writer.BeginJournal(name);
        for (QDomElement item = journal.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::WriteFile(QStringLiteral("History.ini"), Fuzz::Bytes(data, size));
    TJournalDocument document;
    if (document.Load(path) != TJournalDocument::jdRead)
        return 0;
    bool damaged = false;
    const QByteArray first = rewrite(document, damaged);
    if (damaged)
        return 0;
    TJournalDocument again;
    if (again.Parse(first) != TJournalDocument::jdRead) {
        std::fprintf(stderr, "a written journal does not read: %s\n", qPrintable(again.Error));
        std::abort();
    }
    const QByteArray second = rewrite(again, damaged);
    if (damaged || second != first) {
        std::fprintf(stderr, "a journal changed on its way round:\n%s\n---\n%s\n", first.constData(), second.constData());
        std::abort();
    }
    return 0;
}
