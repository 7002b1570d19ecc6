#include "core/LocalizeUnit.h"

#include "core/CoreMessagesUnit.h"
#include "core/FoldersUnit.h"
#include "core/OperatorReportUnit.h"
#include "core/ParamsUnit.h"
#include "core/QtTextsUnit.h"
#include "platform/DelimitedText.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/IniFile.h"
#include "platform/SystemErrorUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSet>

#include <algorithm>
#include <cerrno>

TLocalize *Localize = nullptr;

namespace {

const QString InfoSection = QStringLiteral("_info_");
const QString LangKey = QStringLiteral("lang");

// A language file read as the old program's profile reader saw it: values
// trimmed and one pair of enclosing quotes removed, so that files it wrote read
// as they always did and the quoting added on saving comes off again.
class TLanguageFile
{
public:
    explicit TLanguageFile(const QString &path) : m_ini(path, LanguageFileMaxSize) {}
    const QString &LoadError() const { return m_ini.LoadError(); }
    QString Read(const QString &section, const QString &key) const
    {
        return TIniFile::DecodeValue(m_ini.ReadString(section, key, QString()));
    }
    QStringList SectionNames() const { return m_ini.ReadSections(); }
    // The section's lines in file order, with their values read as above. A
    // key written twice (in any letter case) counts once, with its first
    // value, the one a lookup finds: so a save writes back what was in effect.
    void ReadLines(const QString &section, TValueList &lines) const
    {
        QSet<QString> seen;
        for (const QString &line : m_ini.ReadSectionValues(section)) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            const QString key = line.left(eq);
            if (seen.contains(key.toLower()))
                continue;
            seen.insert(key.toLower());
            lines.Add(key, TIniFile::DecodeValue(line.mid(eq + 1)));
        }
    }

private:
    TMemIniFile m_ini;
};

// Writes a whole language file at once; values are quoted where the reader
// would otherwise change them.
void writeLanguageFile(const QString &path, const QString &displayName, const TClassesStringList<TValueList> *sections)
{
    // The old file is replaced whole, so it is not read first.
    TMemIniFile ini(path, TMemIniFile::TFresh());
    ini.WriteString(InfoSection, LangKey, TIniFile::EncodeValue(displayName));
    if (sections) {
        for (qsizetype s = 0; s < sections->Count(); ++s) {
            const TValueList *lines = sections->GetObject(s);
            // A key's first line is the one in effect; a later one of the
            // same key would replace it.
            QSet<QString> written;
            for (qsizetype i = 0; lines && i < lines->Count(); ++i) {
                const QString key = lines->Name(i);
                if (key.trimmed().isEmpty() || written.contains(key.trimmed().toLower()))
                    continue;
                written.insert(key.trimmed().toLower());
                ini.WriteString(sections->Strings(s), key, TIniFile::EncodeValue(lines->ValueFromIndex(i)));
            }
        }
    }
    ini.UpdateFile();
}

} // namespace

// --- TValueList ---

QString TValueList::Name(qsizetype i) const
{
    const QString &line = Lines.at(i);
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

QString TValueList::ValueFromIndex(qsizetype i) const
{
    const QString &line = Lines.at(i);
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

qsizetype TValueList::IndexOfName(const QString &key) const
{
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const QString &line = Lines[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TValueList::Value(const QString &key) const
{
    const qsizetype i = IndexOfName(key);
    return i < 0 ? QString() : ValueFromIndex(i);
}

void TValueList::SetValue(const QString &key, const QString &value)
{
    const qsizetype i = IndexOfName(key);
    if (value.isEmpty()) {
        if (i >= 0)
            Lines.removeAt(i);
    } else if (i >= 0) {
        Lines[i] = key + QLatin1Char('=') + value;
    } else {
        Add(key, value);
    }
}

void TValueList::Add(const QString &key, const QString &value)
{
    Lines.append(key + QLatin1Char('=') + value);
}

// --- TDelimitedText ---

QStringList TDelimitedText::Split(const QString &value) const
{
    return SplitDelimitedText(value, Delimiter, QuoteChar);
}

QString TDelimitedText::Join(const QStringList &texts) const
{
    return JoinDelimitedText(texts, Delimiter, QuoteChar);
}

// --- TLocalize ---

TLocalize::TLocalize()
{
    if (DataFolder.isEmpty())
        ResolveFolders();
    ScanLanguages(FLanguages);
}

TLocalize::~TLocalize() = default;

QString TLocalize::LanguageFolderPath()
{
    // A data folder brought over from another system may spell it otherwise.
    QString folder = FileUtils::resolveCaseInsensitive(DataFolder, LanguageFolder.chopped(1));
    return folder + QLatin1Char('/');
}

QString TLocalize::LanguageFilePath(const QString &stem)
{
    // The stem comes from the settings file: one that leads out of the
    // language folder names no language.
    return FileUtils::resolveInside(LanguageFolderPath(), stem + LanguageFileExt);
}

QString TLocalize::EncodeLineBreaks(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return out;
}

QString TLocalize::DecodeLineBreaks(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return out;
}

void TLocalize::LocalizeMessages(const QObject *form, const QString &section, QStringList *table)
{
    LocalizeMessages(form ? form->objectName() : QString(), section, table);
}

void TLocalize::LocalizeMessages(const QString &formName, const QString &section, QStringList *table)
{
    if (!table)
        return;
    TMessageSectionList *registered = FindList(FMessageSections, formName, true);
    const bool known = std::any_of(registered->begin(), registered->end(), [&](const TMessageSection &m) {
        return m.Section.compare(section, Qt::CaseInsensitive) == 0;
    });
    if (!known)
        registered->append(TMessageSection{section, table});

    TValueList *originals = FindList(FOriginals, formName, true);
    const bool record = originals->Value(section + QLatin1Char('0')).isEmpty();
    applyMessages(formName, section, table, record);
}

void TLocalize::LocalizeAllMessages()
{
    for (qsizetype f = 0; f < FMessageSections.Count(); ++f) {
        const TMessageSectionList *registered = FMessageSections.GetObject(f);
        for (const TMessageSection &m : *registered)
            applyMessages(FMessageSections.Strings(f), m.Section, m.Table, false);
    }
}

void TLocalize::applyMessages(const QString &formName, const QString &section, QStringList *table, bool record)
{
    TValueList *originals = record ? FindList(FOriginals, formName, true) : nullptr;
    const TValueList *loaded = FindList(FSections, formName, false);
    for (qsizetype n = 0; n < table->size(); ++n) {
        QString &entry = (*table)[n];
        if (entry == EndOfMessages)
            break;
        const QString key = section + QString::number(n);
        if (originals)
            originals->Add(key, EncodeLineBreaks(entry));
        if (loaded) {
            const QString value = loaded->Value(key);
            if (!value.isEmpty())
                entry = DecodeLineBreaks(value);
        }
    }
}

void TLocalize::LoadLanguage(const QString &stemArg)
{
    // A copy: the caller may pass LanguageStem() itself, which is cleared here.
    const QString stem = stemArg;
    FLanguageName.clear();
    FLanguageStem.clear();
    if (stem.isEmpty())
        return;
    const QString path = LanguageFilePath(stem);
    const auto warn = [](const QString &text) {
        TellOperator(text, QStringLiteral("Warning"), MsgIcon::Warning);
    };
    if (!QFileInfo(path).isFile()) {
        warn(QStringLiteral("Language set \"%1\" not found").arg(stem));
        return;
    }
    const TLanguageFile file(path);
    if (!file.LoadError().isEmpty()) {
        warn(QStringLiteral("Language set \"%1\" cannot be read: %2").arg(stem, file.LoadError()));
        return;
    }

    FLanguageStem = stem;
    FSections.Clear();
    FLanguageName = file.Read(InfoSection, LangKey);
    for (const QString &name : file.SectionNames()) {
        // The header in any letter case, as every section is matched: kept
        // among the forms, it would be written back as a second header.
        if (name.compare(InfoSection, Qt::CaseInsensitive) == 0)
            continue;
        file.ReadLines(name, *FSections.GetObject(FSections.AddNew(name)));
    }
    LocalizeAllMessages();
}

bool TLocalize::SaveLanguage()
{
    const QString path = FLanguageStem.isEmpty() ? QString() : LanguageFilePath(FLanguageStem);
    if (path.isEmpty())
        return false;
    writeLanguageFile(path, FLanguageName, &FSections);
    return true;
}

bool TLocalize::CreateLanguage(const QString &displayName, const QString &stem, QString *error)
{
    bool written = false;
    if (error)
        error->clear();
    if (FileUtils::isSafeFileName(stem)) {
        const QString folder = LanguageFolderPath();
        if (!QFileInfo(folder).isDir())
            QDir().mkdir(folder);
        try {
            writeLanguageFile(LanguageFilePath(stem), displayName, nullptr);
            written = true;
        } catch (const EFileError &e) {
            // Reported through the result; the list is read again all the same.
            if (error)
                *error = e.details();
        }
    }
    RescanLanguages();
    return written;
}

bool TLocalize::DeleteLanguage(QString *error)
{
    if (error)
        error->clear();
    const QString path = FLanguageStem.isEmpty() ? QString() : LanguageFilePath(FLanguageStem);
    if (path.isEmpty())
        return false;
    if (!QFileInfo::exists(path))
        return true;
    QFile file(path);
    errno = 0;
    if (!file.remove()) {
        // The system's reason, told as every other reason of a file error.
        const int code = errno;
        if (error)
            *error = path + QLatin1Char('\n') + (code != 0 ? SystemErrorText(code) : file.errorString());
        return false;
    }
    RescanLanguages();
    return true;
}

void TLocalize::ScanLanguages(TClassesList<TSetItem> &list)
{
    list.Clear();
    const QString folder = LanguageFolderPath();
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString &name : names) {
        // The old file system matched "*.lng" without regard to letter case;
        // the stem is cut at ".lng" in exactly that spelling.
        if (!name.endsWith(LanguageFileExt, Qt::CaseInsensitive))
            continue;
        TSetItem *item = list.AddNew();
        item->DisplayName = TLanguageFile(folder + name).Read(InfoSection, LangKey);
        const qsizetype ext = name.indexOf(LanguageFileExt);
        item->Stem = ext < 0 ? QString() : name.left(ext);
    }
}

bool InstallBundledLanguages(const QString &programFolder, const QString &dataFolder)
{
    if (programFolder.isEmpty() || dataFolder.isEmpty())
        return false;
    const QString source = programFolder + LanguageFolder;
    const QString target = dataFolder + LanguageFolder;
    if (!QFileInfo(source).isDir() || FileUtils::sameEntry(programFolder, dataFolder))
        return false;
    const bool firstStart = !QFileInfo::exists(target);
    if (!FileUtils::makeFolderPath(target))
        return false;
    bool copied = false;
    for (const QString &name : QDir(source).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        // Later only the built-in language comes back, whatever the user
        // deleted: it is the way back to the built-in texts.
        const bool builtIn = QFileInfo(name).completeBaseName().compare(BuiltInLanguageStem, Qt::CaseInsensitive) == 0;
        if (firstStart || (builtIn && !FileUtils::existsCaseInsensitive(target, name)))
            copied |= FileUtils::copyFileAtomic(source + name, target + name);
    }
    return copied;
}

void LoadStartupLanguage()
{
    // Found as the settings store finds it, whatever the letter case of its name.
    const QString path = FileUtils::resolveCaseInsensitive(DataFolder, QLatin1String(SettingsFileName));
    const QString section = QStringLiteral("settings"), key = QStringLiteral("localize");
    QString stem;
    // The settings store has the file in memory already: it is not read twice.
    if (Params && Params->Ini && Params->Ini->FileName() == path)
        stem = TIniFile::DecodeValue(Params->Ini->ReadString(section, key, QString()));
    else
        stem = TIniFile(path, SettingsFileMaxSize).ReadString(section, key, QString());
    if (!Localize)
        return;
    Localize->LoadLanguage(stem);
    // The start-up's own texts and the reasons of file errors go with it.
    LocalizeCoreMessages();
    InstallQtTexts(QtTextsLanguage(Localize->LanguageStem(), Localize->LanguageName()));
}
