#pragma once
// Whole-file loading, the line and key readers of module description files
// ("bibleqt.ini"), recognition of UTF-8 text, the charset code pages of module
// texts, and deletion of folder trees.
//
// The readers work on the file's bytes: keys are ASCII and a value is handed
// back undecoded, so that the caller decodes it once with the module's own
// encoding (TModuleEncoding).
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

// Byte size of the last file read by LoadFileToBuffer on this thread; 0 after a failed read.
extern thread_local qint64 LastLoadedFileSize;

// The largest book file of a module folder that is read: a whole Bible with
// notes in one file takes a few tens of MB at most; anything larger is not a
// book file, however its name reads.
constexpr qint64 BookFileMaxSize = qint64(64) * 1024 * 1024;

// The whole file, or a null array when it does not exist, cannot be read or
// holds more than maxSize bytes (an empty file gives an empty, non-null
// array). The bytes are followed by a 0 byte, as QByteArray always is, so the
// buffer can be scanned up to that 0.
QByteArray LoadFileToBuffer(const QString &fileName, qint64 maxSize = BookFileMaxSize);

// Whether the file starts with the UTF-8 byte-order mark. The file is rewound.
bool FileHasUtf8Bom(QIODevice &file);

// True when the text starts with the UTF-8 byte-order mark or declares
// charset=UTF-8 (letter case ignored) at its first "charset".
bool IsUtf8Text(QByteArrayView text);

// Finds the first occurrence of `name` (letter case counts). When "=" follows
// it directly, `value` becomes the run after "=" up to the first 0, TAB, LF,
// CR, blank, '"' or ';' and the position after that run is returned. Otherwise
// -1, and `value` keeps what it held.
qsizetype FindNamedValue(QByteArrayView name, QByteArray &value, QByteArrayView text);

// Longest line ReadTextLine hands back.
constexpr qsizetype MaxTextLineLength = 65535;

// The next line without its line end: CR, LF or CR LF, as files written on
// any system end their lines. A longer line is cut after MaxTextLineLength
// bytes, the byte that follows is dropped (unless it ends the line) and the
// next read goes on behind it. A UTF-8 byte-order mark at the start of the
// file is not part of the first line.
QByteArray ReadTextLine(QIODevice &file);

// Longest value ReadNextKeyValue hands back.
constexpr qsizetype MaxKeyValueLength = 255;

// The value of the next line, from the current position on, that assigns
// `key`: the line, trimmed, is neither empty nor a "//" comment, and the first
// occurrence of the key in it (letter case counts) is followed by "=", blanks
// allowed around it. Only the 256 bytes after the key are looked at, so a
// value holds at most MaxKeyValueLength bytes; "" when no line up to the end
// of the file assigns the key. The file stays behind the matching line, so that repeated calls read a
// repeated key in file order.
QByteArray ReadNextKeyValue(QByteArrayView key, QIODevice &file);
// The same from the start of the file.
QByteArray ReadKeyValue(QByteArrayView key, QIODevice &file);

// An integer value of a file: optional leading blanks and sign, then decimal
// digits or hexadecimal ones after "$" or "0x"; anything else, or a number
// beyond 32 bits, gives `def`.
int StrToIntDef(QByteArrayView text, int def);

// The code page of a font charset, or 0 for the program code page (charset 1,
// "default", and charsets we have no code page for).
int CharsetToCodePage(int charset);

// Decodes UTF-8 text of a module whose font charset is `charset`. Text is held
// in Unicode, so the charset no longer limits which characters survive; it
// only chooses the font the text is shown with.
QString Utf8ToAnsiCharset(const QByteArray &utf8, int charset);

// How the texts of a module folder are decoded: UTF-8 when its "bibleqt.ini"
// starts with a byte-order mark, says "DefaultEncoding = utf-8" or is UTF-8
// text without saying so (CodePage::looksLikeUtf8), otherwise the code page of
// its font charset ("DesiredFontCharset"), which for UTF-8 only picks the font.
struct TModuleEncoding
{
    bool Utf8 = false;
    int Charset = 1;

    QString Decode(const QByteArray &bytes) const;
};

// Reads the encoding of an open "bibleqt.ini" ("DesiredFontCharset" that is
// missing or not a number gives 1). The file is rewound.
TModuleEncoding ReadModuleEncoding(QIODevice &file);

// Deletes the entries of a folder, and with `removeFolder` the folder itself.
// `clearAttributes` makes read-only entries removable first; `stopOnFailure`
// ends at the first entry that cannot be deleted, leaving the rest. Without it
// every entry is tried and any failure makes the result false. Links are
// removed, never followed. False when the folder does not exist.
bool DeleteDirectoryTree(const QString &folder, bool clearAttributes, bool stopOnFailure, bool removeFolder);
