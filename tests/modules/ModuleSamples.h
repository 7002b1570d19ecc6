/*
 * Builds module records in memory and checks that they survive being stored and read back. A test
 * fills a fresh module, turns it into bytes with bodyBytes, loads those into a second module with
 * readBody and hands both to expectSameModule. The samples mix filled and empty fields on purpose,
 * so a field that is dropped, shifted or swapped on the way shows up as a difference. PrintTo sits
 * outside the namespace because GoogleTest finds it by argument-dependent lookup on QString, a
 * global type.
 */
#pragma once
// Sample modules for the module tests: a small Bible-text module and a small
// songbook that use every field of the records, a field-by-field comparison,
// and stand-in JPEG streams (well-formed marker structure, no real picture).
#include "modules/ModuleItemUnit.h"

#include <QBuffer>
#include <QByteArray>
#include <gtest/gtest.h>

#include <ostream>

// Readable failure output for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ModuleSamples {

// Appends a book to the branch and returns it. The outer list of chapters holds one verse list per
// chapter and also sets ChapterQty, the labels and Chapters, so their counts agree. The branch
// must already have its GroupKind, because the book copies it into Group.
inline TBook *addBook(TBranch *branch, const QString &path, const QString &name, const QStringList &shortNames,
                      const QList<QStringList> &chapters)
{
    auto *book = new TBook;
    book->PathName = path;
    book->FullName = name;
    book->ShortNames = shortNames;
    book->Group = branch->GroupKind;
    book->ChapterQty = qint32(chapters.size());
    for (qsizetype c = 0; c < chapters.size(); ++c) {
        // Labels count from 1 and carry made-up positions: chapter 1 gets 100, chapter 3 would get
        // 300. The second chapter gets NotFound instead, so any book with two chapters also
        // carries that special value through a round trip.
        book->ChapterLabels.append({QString::number(c + 1), c == 1 ? TChapterLabel::NotFound : qint32(100 * (c + 1))});
        book->Chapters.AddNew()->Verses = chapters[c];
    }
    // The name is used twice, as FullName and as the string the book is listed under;
    // expectSameModule checks both.
    branch->Books.AddObject(name, book);
    return book;
}

// Appends a branch whose name follows from its kind through BranchGroupName. Create the branch
// here before passing it to addBook, which reads GroupKind.
inline TBranch *addBranch(TModuleItem &module, qint32 kind)
{
    TBranch *branch = module.Branches->AddNew();
    branch->GroupKind = kind;
    branch->Name = BranchGroupName(kind);
    return branch;
}

// Two branches, three books, Cyrillic text with " | " line marks.
inline void fillBible(TModuleItem &m)
{
    m.Kind = mkBibleText;
    m.Name = QStringLiteral("Синодальный перевод");
    m.ShortName = QStringLiteral("RST");
    m.StrongNumbers = true;
    m.Bible = true;
    m.Greek = true;
    m.FontName = QStringLiteral("Liberation Serif");
    m.Charset = 204;
    TBranch *ot = addBranch(m, 1);
    addBook(ot, QStringLiteral("01_gen.htm"), QStringLiteral("Бытие"), {QStringLiteral("Быт"), QStringLiteral("Gen")},
            {{QStringLiteral("1 В начале сотворил Бог небо и землю."), QStringLiteral("2 Земля же была безвидна и пуста.")},
             {QStringLiteral("1 Так совершены небо и земля | и всё воинство их.")}});
    addBook(ot, QStringLiteral("02_exo.htm"), QStringLiteral("Исход"), {QStringLiteral("Исх")},
            {{QStringLiteral("1 Вот имена сынов Израилевых.")}});
    TBranch *nt = addBranch(m, 2);
    // The empty cases are gathered in this book: no short names, an empty verse after a filled
    // one, and a second chapter with no verses. Each must come back as empty, not vanish, or the
    // counts and lists compared later differ.
    addBook(nt, QStringLiteral("40_mat.htm"), QStringLiteral("От Матфея"), {},
            {{QStringLiteral("1 Родословие Иисуса Христа, Сына Давидова."), QString()}, {}});
}

// A stand-in JPEG: SOI, an APP1 segment holding a thumbnail with its own
// end-of-image marker, a start of scan whose data holds stuffed and restart
// markers, EOI. `seed` varies the scan data.
inline QByteArray fakeJpeg(char seed)
{
    QByteArray j;
    j += QByteArray::fromHex("FFD8");
    const QByteArray thumb = QByteArray::fromHex("FFD8FFDA0002AB00FFD9");
    j += QByteArray::fromHex("FFE1");
    // A segment length counts its own two bytes but not the marker: 2 + 4 for "Exif" + 10 for the
    // thumbnail = 16, written high byte first as 00 10. If the thumbnail changes, the length
    // follows.
    const int appLength = 2 + 4 + thumb.size();
    j += char(appLength >> 8);
    j += char(appLength & 0xFF);
    j += "Exif";
    // The thumbnail ends in FFD9, so a reader that looks for the first end marker instead of
    // skipping the segment by its length would cut the picture after 20 of its 43 bytes.
    j += thumb;
    j += QByteArray::fromHex("FFDB0004ABCD");
    j += QByteArray::fromHex("FFDA0004ABCD");
    j += seed;
    // FF00 is a stuffed data byte and FFD0 a restart marker; neither ends the scan, so a reader
    // has to go on to the FFD9 that follows.
    j += QByteArray::fromHex("12FF0034FFD05678");
    j += QByteArray::fromHex("FFD9");
    return j;
}

// Three songs, two groups (the first song listed in both, the last in none),
// three pictures.
inline void fillSongbook(TModuleItem &m)
{
    m.Kind = mkSongbook;
    m.Name = QStringLiteral("Песни хвалы");
    m.ShortName = QStringLiteral("ПХ");
    m.Author = QStringLiteral("Община");
    m.Date = QStringLiteral("01.02.2003");
    m.Note = QStringLiteral("Сборник\r\nвторая строка");
    m.Charset = 204;
    const char *titles[] = {"Слава", "Аллилуйя", "Hosanna"};
    for (int s = 0; s < 3; ++s) {
        // Groups below pick songs by index, so the module must start without songs for Get(0) and
        // Get(1) to be the ones made here.
        TSongName *song = m.Songs->AddNew();
        song->Title = QString::fromUtf8(titles[s]);
        // Most optional texts are set for a single song and empty for the others, so a value that
        // slips to a neighbouring song or field is noticed.
        song->AltTitle = s == 0 ? QStringLiteral("Glory") : QString();
        song->Poet = QStringLiteral("Поэт %1").arg(s);
        song->Composer = s == 1 ? QStringLiteral("Композитор") : QString();
        song->Date = s == 2 ? QStringLiteral("1999") : QString();
        song->Note = s == 0 ? QStringLiteral("Примечание\r\n") : QString();
        song->Tune = s == 1 ? QStringLiteral("Am = ля минор") : QString();
        // Song s gets s + 1 parts, giving 1, 2 and 3. The part at index 1 is the chorus and names
        // the background "b-key", one of the pictures added below; Align takes 0, 1 and 2.
        for (int p = 0; p <= s; ++p) {
            TSongChunk *part = song->Parts.AddNew();
            part->Name = p == 1 ? QStringLiteral("Припев") : QStringLiteral("Куплет %1").arg(p + 1);
            part->Text = QStringLiteral("Строка %1 песни %2\r\nвторая строка\r\n").arg(p).arg(s);
            part->Align = p;
            part->Background = p == 1 ? QStringLiteral("b-key") : QString();
        }
    }
    TSongGroup *all = m.Groups->AddNew();
    all->Name = QStringLiteral("Все");
    // Groups refer to the song objects themselves, so the songs have to exist first.
    all->SongList = {m.Songs->Get(0), m.Songs->Get(1)};
    TSongGroup *first = m.Groups->AddNew();
    first->Name = QStringLiteral("Первая");
    first->SongList = {m.Songs->Get(0)};
    for (const char *key : {"a-key", "b-key", "c-key"}) {
        TBackImageItem *item = m.BackImages->GetObject(m.BackImages->AddNew(QString::fromLatin1(key)));
        item->Key = QString::fromLatin1(key);
        item->Name = QStringLiteral("Фон %1.jpg").arg(QString::fromLatin1(key));
        // The key's first letter seeds the scan data, so the three pictures differ by one byte and
        // a mix-up between keys is caught.
        item->Picture = fakeJpeg(key[0]);
    }
}

inline QByteArray bodyBytes(const TModuleItem &m)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    m.SaveToStream(buf);
    return buf.data();
}

// The data is set before opening because QBuffer ignores setData while it is open.
inline void readBody(TModuleItem &m, const QByteArray &bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    m.LoadFromStream(buf);
}

// Every stored field; background pictures by key, since reading sorts them.
inline void expectSameModule(const TModuleItem &a, const TModuleItem &b)
{
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.ShortName, b.ShortName);
    EXPECT_EQ(a.Author, b.Author);
    EXPECT_EQ(a.Date, b.Date);
    EXPECT_EQ(a.Note, b.Note);
    EXPECT_EQ(a.StrongNumbers, b.StrongNumbers);
    EXPECT_EQ(a.Bible, b.Bible);
    EXPECT_EQ(a.Greek, b.Greek);
    EXPECT_EQ(a.FontName, b.FontName);
    EXPECT_EQ(a.Charset, b.Charset);
    // Counts are asserted, not just expected, since the loops index both sides. A failed ASSERT
    // leaves only this function; the calling test goes on unless it checks for a fatal failure.
    ASSERT_EQ(a.Branches->Count(), b.Branches->Count());
    for (qsizetype i = 0; i < a.Branches->Count(); ++i) {
        const TBranch *x = a.Branches->Get(i), *y = b.Branches->Get(i);
        EXPECT_EQ(x->GroupKind, y->GroupKind);
        EXPECT_EQ(x->Name, y->Name);
        ASSERT_EQ(x->Books.Count(), y->Books.Count());
        for (qsizetype k = 0; k < x->Books.Count(); ++k) {
            const TBook *p = x->Books.GetObject(k), *q = y->Books.GetObject(k);
            EXPECT_EQ(x->Books.Strings(k), y->Books.Strings(k));
            EXPECT_EQ(p->PathName, q->PathName);
            EXPECT_EQ(p->FullName, q->FullName);
            EXPECT_EQ(p->ShortNames, q->ShortNames);
            EXPECT_EQ(p->ChapterQty, q->ChapterQty);
            EXPECT_EQ(p->ChapterLabels, q->ChapterLabels);
            EXPECT_EQ(p->Group, q->Group);
            ASSERT_EQ(p->Chapters.Count(), q->Chapters.Count());
            for (qsizetype c = 0; c < p->Chapters.Count(); ++c)
                EXPECT_EQ(p->Chapters.Get(c)->Verses, q->Chapters.Get(c)->Verses);
        }
    }
    ASSERT_EQ(a.Songs->Count(), b.Songs->Count());
    for (qsizetype s = 0; s < a.Songs->Count(); ++s) {
        const TSongName *x = a.Songs->Get(s), *y = b.Songs->Get(s);
        EXPECT_EQ(x->Title, y->Title);
        EXPECT_EQ(x->AltTitle, y->AltTitle);
        EXPECT_EQ(x->Poet, y->Poet);
        EXPECT_EQ(x->Composer, y->Composer);
        EXPECT_EQ(x->Date, y->Date);
        EXPECT_EQ(x->Note, y->Note);
        EXPECT_EQ(x->Tune, y->Tune);
        ASSERT_EQ(x->Parts.Count(), y->Parts.Count());
        for (qsizetype p = 0; p < x->Parts.Count(); ++p) {
            const TSongChunk *c = x->Parts.Get(p), *d = y->Parts.Get(p);
            EXPECT_EQ(c->Name, d->Name);
            EXPECT_EQ(c->Text, d->Text);
            EXPECT_EQ(c->Align, d->Align);
            EXPECT_EQ(c->Background, d->Background);
        }
    }
    ASSERT_EQ(a.Groups->Count(), b.Groups->Count());
    for (qsizetype g = 0; g < a.Groups->Count(); ++g) {
        const TSongGroup *x = a.Groups->Get(g), *y = b.Groups->Get(g);
        EXPECT_EQ(x->Name, y->Name);
        // The two modules hold different song objects, so group members are compared by their
        // position in each module's own song list.
        ASSERT_EQ(x->SongList.size(), y->SongList.size());
        for (qsizetype i = 0; i < x->SongList.size(); ++i)
            EXPECT_EQ(a.Songs->IndexOf(x->SongList[i]), b.Songs->IndexOf(y->SongList[i]));
    }
    ASSERT_EQ(a.BackImages->Count(), b.BackImages->Count());
    for (qsizetype i = 0; i < a.BackImages->Count(); ++i) {
        const QString key = a.BackImages->Strings(i);
        const qsizetype j = b.BackImages->IndexOf(key);
        // Stops before a key absent from the second module is used as an index.
        ASSERT_GE(j, 0) << key.toStdString();
        const TBackImageItem *x = a.BackImages->GetObject(i), *y = b.BackImages->GetObject(j);
        EXPECT_EQ(x->Key, y->Key);
        EXPECT_EQ(x->Name, y->Name);
        EXPECT_EQ(x->Picture, y->Picture);
    }
}

} // namespace ModuleSamples
