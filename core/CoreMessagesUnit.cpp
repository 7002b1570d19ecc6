/*
 * Keeps two tables of user texts, one for the start-up and one with reasons for failed file
 * operations, and passes the reasons on for use wherever a file error is told. The reasons start
 * from a fixed array that pairs each errno value with a text; the texts and the codes are both
 * drawn from it in the same order, so one index fits both lists. After the language engine has
 * rewritten the tables, the reasons are published again as a map from number to text, since the
 * earlier map holds the old texts.
 */
#include "core/CoreMessagesUnit.h"

#include "core/LocalizeUnit.h"
#include "platform/SystemErrorUnit.h"

#include <QHash>

#include <cerrno>

// The position is the meaning: TStartupMessage indexes this list, so a new text goes before the
// end marker and gets an enum value of the same number.
QStringList StartupMessages = {
    QStringLiteral("Не удалось создать папку данных программы:\n%1\n\n%2\n\n"
                   "Настройки, языки, шаблоны и установленные модули не будут сохранены."),
    QStringLiteral("В папку данных программы нельзя записать:\n%1\n\n%2\n\n"
                   "Настройки, история и план не будут сохранены при выходе из программы, как и языки, шаблоны и "
                   "установленные модули."),
    QStringLiteral("Программа уже запущена.\nЕё окно выведено на передний план."),
    QStringLiteral("ENDOFMESSAGES"),
};

namespace {

// The error numbers a file operation of the program meets, with their
// built-in reasons, in the order of the table.
struct TFileErrorText
{
    int code;
    const char *text;
};

const TFileErrorText BuiltInFileErrors[] = {
    {EPERM, "Операция не позволена"},
    {ENOENT, "Нет такого файла или папки"},
    {EIO, "Ошибка ввода-вывода"},
    {ENXIO, "Нет такого устройства или адреса"},
    {ENOMEM, "Недостаточно памяти"},
    {EACCES, "Доступ запрещён"},
    {EBUSY, "Устройство или ресурс занято"},
    {EEXIST, "Файл уже существует"},
    {EXDEV, "Недопустимая ссылка между устройствами"},
    {ENODEV, "Нет такого устройства"},
    {ENOTDIR, "Это не папка"},
    {EISDIR, "Это папка"},
    {EINVAL, "Недопустимый аргумент"},
    {ENFILE, "Слишком много открытых файлов в системе"},
    {EMFILE, "Слишком много открытых файлов"},
    {ETXTBSY, "Текстовый файл занят"},
    {EFBIG, "Файл слишком велик"},
    {ENOSPC, "На устройстве не осталось свободного места"},
    {EROFS, "Файловая система доступна только для чтения"},
    {EMLINK, "Слишком много ссылок"},
    {ENAMETOOLONG, "Слишком длинное имя файла"},
    {ENOTEMPTY, "Папка не пуста"},
    {ELOOP, "Слишком много уровней символьных ссылок"},
    {EOVERFLOW, "Значение слишком велико для типа данных"},
    {ESTALE, "Устаревший дескриптор файла"},
    {EDQUOT, "Превышена дисковая квота"},
    {EAGAIN, "Ресурс временно недоступен"},
    {EINTR, "Прерван системный вызов"},
    {EOPNOTSUPP, "Операция не поддерживается"},
    {ETIMEDOUT, "Истекло время ожидания соединения"},
};

QStringList builtInFileErrorMessages()
{
    QStringList texts;
    for (const TFileErrorText &entry : BuiltInFileErrors)
        texts.append(QString::fromUtf8(entry.text));
    texts.append(QStringLiteral("ENDOFMESSAGES"));
    return texts;
}

// The section the tables are kept under in a language file: the main
// window's, whose translation they are edited with.
const QString OwnerName = QStringLiteral("MainForm");

} // namespace

// Filled during static initialisation; the array it reads holds only constants, so it is ready by
// then.
QStringList FileErrorMessages = builtInFileErrorMessages();

const QList<int> &FileErrorCodes()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const QList<int> codes = [] {
        QList<int> list;
        for (const TFileErrorText &entry : BuiltInFileErrors)
            list.append(entry.code);
        return list;
    }();
    return codes;
}

void LocalizeCoreMessages()
{
    if (Localize) {
        Localize->LocalizeMessages(OwnerName, QStringLiteral("StartupMessages"), &StartupMessages);
        Localize->LocalizeMessages(OwnerName, QStringLiteral("FileErrorMessages"), &FileErrorMessages);
    }
    // Has to follow the engine's pass, or the map would keep the texts of the former language.
    PublishFileErrorTexts();
}

void PublishFileErrorTexts()
{
    // Worker threads tell reasons too: they read a copy, never the table the
    // language engine rewrites.
    QHash<int, QString> reasons;
    const QList<int> &codes = FileErrorCodes();
    // The texts have one entry more than the codes, the end marker: with 30 codes, i stops at 29
    // and the marker is left out. The second bound covers a table that has become shorter.
    for (qsizetype i = 0; i < codes.size() && i < FileErrorMessages.size(); ++i)
        reasons.insert(codes[i], FileErrorMessages[i]);
    SetSystemErrorTexts(reasons);
}
