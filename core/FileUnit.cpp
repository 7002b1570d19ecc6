/*
 * Reads module files as raw bytes, works out how they are encoded and decodes texts accordingly.
 * ReadModuleEncoding asks ReadKeyValue for its keys; that search takes its lines from
 * ReadTextLine, and StrToIntDef turns the charset found into a number. The resulting
 * TModuleEncoding then decodes the bytes its caller passes in. The readers share the position of
 * the device they are given, so the order of calls matters: ReadKeyValue rewinds first, while
 * ReadNextKeyValue goes on from where the last read stopped.
 */
#include "core/FileUnit.h"

#include "platform/CodePage.h"
#include "platform/FileUtils.h"

#include <QFileInfo>

#include <limits>

thread_local qint64 LastLoadedFileSize = 0;

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// Blanks and control characters, as the description files are trimmed.
bool isBlankByte(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and trimming
    // would eat non-ASCII letters.
    return uchar(c) <= ' ';
}

QByteArrayView trimLeft(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlankByte(text[i]))
        ++i;
    return text.sliced(i);
}

QByteArrayView trim(QByteArrayView text)
{
    text = trimLeft(text);
    qsizetype n = text.size();
    while (n > 0 && isBlankByte(text[n - 1]))
        --n;
    return text.first(n);
}

} // namespace

QByteArray LoadFileToBuffer(const QString &fileName, qint64 maxSize)
{
    LastLoadedFileSize = 0;
    if (!QFileInfo(fileName).isFile())
        return QByteArray();
    QByteArray data;
    if (!FileUtils::readWholeFile(fileName, data, maxSize))
        return QByteArray();
    // A null array means failure to the caller, so an empty file must be given a non-null one.
    if (data.isNull())
        data = QByteArray("", 0);
    LastLoadedFileSize = data.size();
    return data;
}

bool FileHasUtf8Bom(QIODevice &file)
{
    if (!file.seek(0))
        return false;
    // Peeking leaves the position at 0, so the next read still meets the mark; a file shorter than
    // three bytes compares unequal.
    return file.peek(3) == QByteArrayView(kUtf8Bom);
}

qsizetype FindNamedValue(QByteArrayView name, QByteArray &value, QByteArrayView text)
{
    if (name.isEmpty())
        return -1;
    const qsizetype at = text.indexOf(name);
    if (at < 0)
        return -1;
    qsizetype pos = at + name.size();
    if (pos >= text.size() || text[pos] != '=')
        return -1;
    const qsizetype start = ++pos;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '"' || c == ';')
            break;
        ++pos;
    }
    // With the name "charset" and the text "charset=UTF-8;", start is 8, the scan stops at 13, the
    // value is "UTF-8" and 13 is returned. An empty run still counts as found.
    value = text.sliced(start, pos - start).toByteArray();
    return pos;
}

bool IsUtf8Text(QByteArrayView text)
{
    if (text.startsWith(kUtf8Bom))
        return true;
    QByteArray charset;
    return FindNamedValue("charset", charset, text) >= 0 && charset.compare("UTF-8", Qt::CaseInsensitive) == 0;
}

QByteArray ReadTextLine(QIODevice &file)
{
    if (file.pos() == 0 && file.peek(3) == QByteArrayView(kUtf8Bom))
        file.skip(3);
    // A CR ends the line; an LF right after it belongs to the same line end.
    auto endAfterCarriageReturn = [&file] {
        char c;
        // The byte read ahead is put back unless it is an LF: after CR "A", the next line begins
        // with "A".
        if (file.getChar(&c) && c != '\n')
            file.ungetChar(c);
    };
    QByteArray line;
    char c;
    // The length is tested before the read, so a full line leaves its next byte unread for the
    // step below the loop.
    while (line.size() < MaxTextLineLength && file.getChar(&c)) {
        if (c == '\n')
            return line;
        if (c == '\r') {
            endAfterCarriageReturn();
            return line;
        }
        line.append(c);
    }
    // Cut: the byte after the longest line goes with it, or ends the line.
    if (line.size() >= MaxTextLineLength && file.getChar(&c) && c == '\r')
        endAfterCarriageReturn();
    // At the end of the file this is an empty array, just as for a blank line; callers tell the
    // two apart with atEnd.
    return line;
}

QByteArray ReadNextKeyValue(QByteArrayView key, QIODevice &file)
{
    // An empty key would be found at position 0 of every line.
    if (key.isEmpty())
        return QByteArray();
    while (!file.atEnd()) {
        const QByteArray raw = ReadTextLine(file);
        // This is a view into raw, so the value has to be copied before the loop turn ends.
        const QByteArrayView line = trim(raw);
        if (line.isEmpty() || line.startsWith("//"))
            continue;
        const qsizetype at = line.indexOf(key);
        if (at < 0)
            continue;
        QByteArrayView rest = line.sliced(at + key.size());
        // The extra byte is for "=". Blanks around it use up the same 256 bytes: " = " leaves room
        // for 253 bytes of value.
        rest = trimLeft(rest.first(qMin(rest.size(), MaxKeyValueLength + 1)));
        if (rest.isEmpty() || rest[0] != '=')
            continue;
        return trimLeft(rest.sliced(1)).toByteArray();
    }
    return QByteArray();
}

QByteArray ReadKeyValue(QByteArrayView key, QIODevice &file)
{
    if (!file.seek(0))
        return QByteArray();
    return ReadNextKeyValue(key, file);
}

int StrToIntDef(QByteArrayView text, int def)
{
    QByteArrayView t = trimLeft(text);
    bool negative = false;
    if (!t.isEmpty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t = t.sliced(1);
    }
    int base = 10;
    if (t.startsWith('$')) {
        base = 16;
        t = t.sliced(1);
    } else if (t.startsWith("0x") || t.startsWith("0X")) {
        base = 16;
        t = t.sliced(2);
    }
    // A lone sign or prefix, such as "-" or "$", has no digits and must not pass as 0.
    if (t.isEmpty())
        return def;
    qint64 n = 0;
    for (const char c : t) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return def;
        n = n * base + digit;
        // Checking after each digit keeps n within 32 bits before the next multiplication, so the
        // 64-bit sum cannot overflow however long the text is.
        if (n > qint64(std::numeric_limits<quint32>::max()))
            return def;
    }
    // The sign comes before the range check, so "-2147483648" is accepted while "2147483648" gives
    // def.
    if (negative)
        n = -n;
    // Hexadecimal numbers may fill all 32 bits ("$FFFFFFFF" is -1); decimal ones
    // must fit a signed integer.
    if (base == 10 && (n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min()))
        return def;
    // Going through quint32 wraps modulo 2^32, so "-$FFFFFFFF" gives 1.
    return int(qint32(quint32(n)));
}

int CharsetToCodePage(int charset)
{
    const int codePage = CodePage::fromCharset(charset);
    // The map gives the program code page for "default" and for charsets it
    // does not know; only the Cyrillic charset names it.
    if (codePage == CodePage::Program && charset != 204)
        return 0;
    return codePage;
}

QString Utf8ToAnsiCharset(const QByteArray &utf8, int charset)
{
    return QString::fromUtf8(utf8);
}

QString TModuleEncoding::Decode(const QByteArray &bytes) const
{
    if (Utf8)
        return Utf8ToAnsiCharset(bytes, Charset);
    const int codePage = CharsetToCodePage(Charset);
    return CodePage::decode(bytes, codePage == 0 ? CodePage::Program : codePage);
}

TModuleEncoding ReadModuleEncoding(QIODevice &file)
{
    TModuleEncoding encoding;
    // The key is searched for only when there is no mark, and the whole content is checked only
    // when neither test answers.
    encoding.Utf8 = FileHasUtf8Bom(file)
                    || ReadKeyValue("DefaultEncoding", file).compare("utf-8", Qt::CaseInsensitive) == 0;
    // The key search has moved the position, so the check has to start again from 0.
    if (!encoding.Utf8 && file.seek(0)) {
        // Read in pieces: a description of any size costs no more memory than its longest line.
        CodePage::Utf8Check check;
        for (QByteArray piece; !(piece = file.read(64 * 1024)).isEmpty() && check.feed(piece);)
            ;
        encoding.Utf8 = check.isUtf8Text();
    }
    encoding.Charset = StrToIntDef(ReadKeyValue("DesiredFontCharset", file), 1);
    file.seek(0);
    return encoding;
}

bool DeleteDirectoryTree(const QString &folder, bool clearAttributes, bool stopOnFailure, bool removeFolder)
{
    // A link to a folder is removed as a link (or left alone), never walked.
    const QFileInfo info(folder);
    // isDir follows links, so a link whose target is gone passes only through the first test; a
    // plain file or a missing path ends here.
    if (!info.isSymLink() && !info.isDir())
        return false;
    FileUtils::TreeRemoval how;
    how.makeWritable = clearAttributes;
    how.stopOnFailure = stopOnFailure;
    how.removeRoot = removeFolder;
    return FileUtils::removeTree(folder, how);
}
