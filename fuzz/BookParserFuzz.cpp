// A book file of a module folder, read whole from memory and on demand
// through the file reader. The first two lines of the input are the chapter
// and verse signs, the third holds flags (U: UTF-8, S: Strong numbers, Z: a
// chapter zero, a digit picks the code page), the rest is the book.
#include "fuzz/FuzzSupport.h"

#include "modules/BookParserUnit.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace {

QByteArray takeLine(QByteArray &input)
{
    const qsizetype end = input.indexOf('\n');
    const QByteArray line = end < 0 ? input : input.left(end);
    input = end < 0 ? QByteArray() : input.mid(end + 1);
    return line.left(64);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray input = Fuzz::Bytes(data, size);
    TBookReadState state;
    state.ChapterSign = takeLine(input);
    state.VerseSign = takeLine(input).toUpper();
    const QByteArray flags = takeLine(input);
    if (state.ChapterSign.isEmpty() || state.VerseSign.isEmpty())
        return 0;
    state.ModuleIsUtf8 = flags.contains('U');
    state.StrongNumbers = flags.contains('S');
    const int skip = flags.contains('Z') ? 1 : 0;
    const int pages[] = {1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874, 1250};
    for (char c : flags)
        if (c >= '0' && c <= '9')
            state.CodePage = pages[c - '0'];
    const QByteArray &book = input;

    // As many chapters as the book has signs, and one more.
    const int chapters = int(std::min<qsizetype>(book.count(state.ChapterSign) + 1, 200));
    QList<TChapterLabel> labels;
    for (int c = 1; c <= chapters; ++c)
        labels.append({QString::number(c), 0});
    const QByteArrayView text = BookText(book);
    FindChapterOffsets(text, state.ChapterSign, labels, skip);
    QStringList verses;
    for (int c = 0; c < chapters; ++c)
        ReadChapterFromBuffer(state, text, c % 2 == 0, verses, c, labels);

    BookFileReader reader;
    if (!reader.Open(Fuzz::WriteFile(QStringLiteral("book.htm"), book)))
        return 0;
    FindChapterOffsets(reader, state.ChapterSign, labels, skip);
    for (int c = 0; c < chapters; ++c) {
        QStringList onDemand;
        ReadChapterFromFile(state, reader, labels, true, onDemand, c);
    }

    const QString decoded = state.DecodeText(text.first(std::min<qsizetype>(text.size(), 4096)));
    DecodeEntities(decoded, state.HtmlEntityList);
    StripStrongNumbers(decoded);
    qsizetype used = 0;
    ParseVerseNumber(decoded, used);
    return 0;
}
