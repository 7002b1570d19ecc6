#pragma once
// The localisation engine: language files of the data folder's "language"
// folder, the built-in (Russian) texts of every window and message table it has
// seen, and the message tables it rewrites in place when a language is loaded.
//
// A message table is a unit's QStringList of texts whose last entry is
// "ENDOFMESSAGES"; the unit keeps it for the whole run and reads it by index.
// LocalizeMessages registers it for a window (by the window's name) under a
// section name such as "TextMessages"; in a language file its texts are the
// keys section + N (N from 0, decimal) of the window's section.
//
// Look-ups of window names, section names and keys ignore letter case, and the
// first match wins. Used on the GUI thread only.
#include "core/ClassesListUnit.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QObject;
class QWidget;

// The file name parts of language files: DataFolder + LanguageFolder + stem + LanguageFileExt.
inline const QString LanguageFolder = QStringLiteral("language/");
inline const QString LanguageFileExt = QStringLiteral(".lng");
// A whole translation is a few hundred kilobytes: a larger file is not read.
inline constexpr qint64 LanguageFileMaxSize = 8 * 1024 * 1024;
// The endings of language keys of radio items ("Group->Item2") and list
// columns ("List->Column0"), followed by the number.
inline const QString ItemKeySuffix = QStringLiteral("->Item");
inline const QString ColumnKeySuffix = QStringLiteral("->Column");
// The entry that ends every message table and every list of names to skip.
inline const QString EndOfMessages = QStringLiteral("ENDOFMESSAGES");

// Lines "key=value" in order, as a language file section holds them.
class TValueList
{
public:
    QStringList Lines;

    qsizetype Count() const { return Lines.size(); }
    // Index of the first line whose key matches, or -1.
    qsizetype IndexOfName(const QString &key) const;
    // The key and value of line i (a line without '=' has an empty key).
    QString Name(qsizetype i) const;
    QString ValueFromIndex(qsizetype i) const;
    // The value of the first line of the key; "" when there is none.
    QString Value(const QString &key) const;
    // Replaces the value of the key's first line or appends a line; an empty
    // value removes that line.
    void SetValue(const QString &key, const QString &value);
    // Appends a line, whatever lines the key already has.
    void Add(const QString &key, const QString &value);
};

// Splits and joins lists of texts kept in one value, by the rules of
// SplitDelimitedText and JoinDelimitedText: captions with their hints (',' and
// '~') and the item lists of combo boxes (',' and '"'). An unquoted text ends
// at a blank, so "a b" reads as two texts.
class TDelimitedText
{
public:
    explicit TDelimitedText(QChar delimiter = QLatin1Char(','), QChar quoteChar = QLatin1Char('"'))
        : Delimiter(delimiter), QuoteChar(quoteChar)
    {
    }

    QStringList Split(const QString &value) const;
    QString Join(const QStringList &texts) const;

    QChar Delimiter;
    QChar QuoteChar;
};

// The item lists of item-list combo boxes: ',' between items, '"' around
// them; a language file holds such a box's whole list as one value.
const TDelimitedText &ItemListParser();

// One language file of the language folder.
struct TSetItem
{
    QString DisplayName; // "lang" of section "_info_", "" when absent
    QString Stem;        // the file name without ".lng"
};

// A message table registered for a window: the section it is read from and the
// table itself (not owned).
struct TMessageSection
{
    QString Section;
    QStringList *Table = nullptr;
};
using TMessageSectionList = QList<TMessageSection>;

class TLocalize
{
public:
    // Resolves the program's folders when that has not happened yet and lists
    // the language files.
    TLocalize();
    ~TLocalize();
    TLocalize(const TLocalize &) = delete;
    TLocalize &operator=(const TLocalize &) = delete;

    // Registers the table for the window once under the section (a second
    // registration of the same section keeps the first table), records its
    // built-in texts the first time, and overwrites each entry for which the
    // loaded language has a non-empty text (line breaks restored from "\n").
    // A table without "ENDOFMESSAGES" is handled up to its end.
    void LocalizeMessages(const QObject *form, const QString &section, QStringList *table);
    void LocalizeMessages(const QString &formName, const QString &section, QStringList *table);
    // Applies the loaded language to every registered table (the same rule:
    // entries the language lacks keep what they show). LoadLanguage calls it
    // after loading a file.
    void LocalizeAllMessages();

    // Loads language folder + stem + ".lng". An empty stem only clears the
    // name and stem, keeping the texts loaded before; a missing or unreadable
    // file is told to the operator (OperatorReportUnit) and keeps them too.
    void LoadLanguage(const QString &stem);
    // Writes the loaded texts to the file of the current stem, replacing it
    // atomically: a failed write raises EFileError("Unable to write to <file>",
    // with the system's reason) and leaves the old file as it was. False,
    // writing nothing, without a stem.
    bool SaveLanguage();
    // Creates (or replaces) the file of the stem holding only the display name,
    // creating the language folder when needed, then rescans the language list;
    // the loaded language does not change. False when the stem cannot be a file
    // name or the file could not be written (the list is rescanned anyway);
    // *error then says why: the file and the system's reason, or nothing for
    // a refused stem.
    bool CreateLanguage(const QString &displayName, const QString &stem, QString *error = nullptr);
    // Deletes the file of the current stem when it exists and rescans the list.
    // False without a stem or when the file exists but cannot be deleted; in
    // the latter case `error` receives the file and the system's reason, on a
    // line each, and the list is left as it was. The stem and the loaded texts
    // stay.
    bool DeleteLanguage(QString *error = nullptr);

    // Refills the list with the language files of the language folder, in the
    // order the folder lists them.
    static void ScanLanguages(TClassesList<TSetItem> &list);
    void RescanLanguages() { ScanLanguages(FLanguages); }

    // A line feed becomes the two characters '\' 'n' and back; every other
    // character stays. A '\' followed by anything but 'n' stays.
    static QString EncodeLineBreaks(const QString &text);
    static QString DecodeLineBreaks(const QString &text);

    // --- windows ---
    //
    // A window's texts are kept under its name (objectName): the first time a
    // name is met its built-in texts are recorded in Originals(); then the
    // loaded language's section of that name is applied to the window's
    // caption, its controls, its menus and its file dialogs. Controls are
    // found by name and handled by their class (ControlClassesUnit.h): keys
    // are the control's name, inside a frame "Frame->Control", radio items
    // "Group->Item<k>", list columns "List->Column<k>". Texts the language
    // lacks stay as they are, and so does a caption stored empty (a hint
    // translated alone); with ReportUntranslated on the texts it lacks are
    // listed in the report window.
    //
    // `skip`, when given, lists keys (prefix + name, exact, up to
    // "ENDOFMESSAGES") of controls left alone with everything inside them.
    void LocalizeForm(QWidget *form, const QStringList *skip = nullptr);
    // The two walkers: record the controls of a container into `target`, or
    // apply `section` to them. A form or frame's menus and file dialogs follow
    // its controls.
    void CaptureControls(QWidget *container, TValueList &target, const QStringList *skip, const QString &prefix);
    void ApplyToControls(QWidget *container, const TValueList &section, const QStringList *skip,
                         const QString &prefix);
    // The menu walkers for one item and its sub-items; separators are skipped
    // with whatever hangs below them. `parentName` names the item's parent
    // item in reports ("" at the top).
    void CaptureMenuItem(QAction *item, TValueList &target, const QString &prefix);
    void ApplyToMenuItem(QAction *item, const TValueList &section, const QString &prefix,
                         const QString &parentName = QString());
    // Whether the key is among the names (up to "ENDOFMESSAGES"); false without names.
    static bool IsExcludedName(const QString &key, const QStringList *names);
    // Lists one untranslated text in the report window TransNotFoundForm
    // (created hidden when it does not exist) while ReportUntranslated is on.
    void ReportUntranslated(const QString &formName, const QString &ownerName, const QString &controlName);

    // The folder of the language files (inside DataFolder) and a language's
    // file; empty for a stem that leads out of the folder.
    static QString LanguageFolderPath();
    static QString LanguageFilePath(const QString &stem);

    const QString &LanguageName() const { return FLanguageName; }
    const QString &LanguageStem() const { return FLanguageStem; }
    const TClassesList<TSetItem> &Languages() const { return FLanguages; }

    // The engine's lists, for the window walkers and the translation editor.
    // Built-in texts per window name: the window's own entry, its controls and
    // its message tables (section + N = text with "\n" for line breaks).
    TClassesStringList<TValueList> &Originals() { return FOriginals; }
    // The loaded language: one list per section of the file ("_info_" excluded).
    TClassesStringList<TValueList> &Sections() { return FSections; }
    // Registered message tables per window name, in registration order.
    TClassesStringList<TMessageSectionList> &MessageSections() { return FMessageSections; }
    // Splits and joins caption values (',' and '~').
    const TDelimitedText &Parser() const { return FParser; }

    // The window whose texts are being applied (not owned), for reports.
    QObject *CurrentForm() const { return FCurrentForm; }
    void SetCurrentForm(QObject *form) { FCurrentForm = form; }
    // Whether untranslated texts are listed for the user; off at construction.
    bool ReportUntranslated() const { return FReportUntranslated; }
    void SetReportUntranslated(bool value) { FReportUntranslated = value; }

    // The list of a name in one of the engine's lists; null, or created when asked.
    template <class T>
    static T *FindList(TClassesStringList<T> &lists, const QString &name, bool create);

private:
    void applyMessages(const QString &formName, const QString &section, QStringList *table, bool record);

    TDelimitedText FParser{QLatin1Char(','), QLatin1Char('~')};
    QObject *FCurrentForm = nullptr;
    TClassesStringList<TValueList> FOriginals;
    TClassesStringList<TValueList> FSections;
    TClassesList<TSetItem> FLanguages;
    TClassesStringList<TMessageSectionList> FMessageSections;
    QString FLanguageName;
    QString FLanguageStem;
    bool FReportUntranslated = false;
    // Reports made while the report window is being built (it localises itself).
    QList<QStringList> m_pendingReports;
    bool m_creatingReport = false;
};

template <class T>
T *TLocalize::FindList(TClassesStringList<T> &lists, const QString &name, bool create)
{
    qsizetype i = lists.IndexOf(name);
    if (i < 0) {
        if (!create)
            return nullptr;
        i = lists.AddNew(name);
    }
    return lists.GetObject(i);
}

// The program's engine: built first among the shared objects at start-up and
// living for the whole run; null before that (code running without the
// program's start-up, such as tests, builds one and sets it).
extern TLocalize *Localize;

// The stem of the language file the program brings with its built-in
// (Russian) texts, which the language menu offers as the way back to them.
inline const QString BuiltInLanguageStem = QStringLiteral("ru");

// The start-up step that gives the data folder the language files (with
// their flag pictures) the program brings in the "language" folder beside
// itself: all of them when the data folder has no language folder yet (the
// first start), so that a language the user deleted later stays deleted;
// afterwards only the built-in language's file and flag, when the folder
// lacks them. Nothing in portable mode, where both are one folder. False
// when nothing was copied; a file that cannot be copied is left out.
bool InstallBundledLanguages(const QString &programFolder, const QString &dataFolder);

// The start-up step that loads the language named by key "localize" of section
// "settings" of the settings file (DataFolder + "Lumiscript.ini"), read with a
// plain ini reader; an empty or missing value keeps the built-in texts. The
// core's own texts (LocalizeCoreMessages) and Qt's follow the language that
// is then in use.
void LoadStartupLanguage();
