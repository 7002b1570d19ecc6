/*
 * Parses ini text into a list of sections holding ordered lines, answers lookups that ignore
 * letter case, and writes everything back with comments, blank lines and order kept. Load fills
 * m_sections and then builds the position indexes, which every later insertion or removal must
 * keep in step. Reads and edits call BeforeRead first, and edits end in Changed; through these two
 * hooks a subclass decides how memory and file stay together. TMemIniFile works in memory until
 * UpdateFile, while TIniFile treats memory as a cache, reloading when the file's stamp differs and
 * saving on each change.
 */
#include "platform/IniFile.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/NumberFormat.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A key, value or section name must not add lines to the file.
QString oneLine(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

} // namespace

TCustomIniFile::TCustomIniFile(const QString &fileName, qint64 maxSize) : m_fileName(fileName), m_maxSize(maxSize) {}

TCustomIniFile::~TCustomIniFile() = default;

// A missing file counts as an empty one and succeeds. After a failed read the sections are empty
// too, so only the return value and *error tell the two apart.
bool TCustomIniFile::Load(QString *error)
{
    m_sections.clear();
    m_sectionIndex.clear();
    if (!QFileInfo::exists(m_fileName))
        return true;
    QByteArray bytes;
    if (!FileUtils::readWholeFile(m_fileName, bytes, m_maxSize, error))
        return false;
    const QString text = CodePage::decodeTextFile(bytes);

    Section *current = nullptr;
    // CR LF, LF and a lone CR (as older Mac editors save) each end a line; a
    // final line end does not start another line.
    const QStringView all(text);
    // For "a", CR LF, CR LF, "b" the first pass ends at 1 and steps over both characters to 3; the
    // second finds an empty line there and moves on to 5, so the blank line is kept.
    for (qsizetype pos = 0; pos < all.size();) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != u'\r' && all[end] != u'\n')
            ++end;
        const QStringView line = all.mid(pos, end - pos);
        pos = end;
        if (pos < all.size() && all[pos] == u'\r')
            ++pos;
        if (pos < all.size() && all[pos] == u'\n' && (pos == end || all[pos - 1] == u'\r'))
            ++pos;
        const QStringView t = line.trimmed();
        if (t.startsWith(u'[') && t.contains(u']')) {
            // Up to the last ']', so that names holding ']' come back whole.
            Section s;
            s.name = t.mid(1, t.lastIndexOf(u']') - 1).trimmed().toString();
            m_sections.append(s);
            // This points into m_sections, and an append may move the elements, so it is set anew
            // straight after each append.
            current = &m_sections.last();
            continue;
        }
        // Lines above the first header go into a section without one. It is left out of the
        // section index, so no name finds it, but Serialize writes its lines back.
        if (!current) {
            Section pre;
            pre.hasHeader = false;
            m_sections.append(pre);
            current = &m_sections.last();
        }
        Line l;
        const qsizetype eq = line.indexOf(u'=');
        // Only the first '=' divides: " a = b=c" gives the key "a" and the value " b=c", its
        // blanks kept. Comments, and lines with nothing before the '=', stay raw with an empty
        // key, which is how the rest of the code tells them from key lines.
        if (!t.startsWith(u';') && eq > 0 && !line.left(eq).trimmed().isEmpty()) {
            l.key = line.left(eq).trimmed().toString();
            l.value = line.mid(eq + 1).toString();
        } else {
            l.raw = line.toString();
        }
        current->lines.append(l);
    }
    for (Section &s : m_sections)
        s.indexKeys();
    IndexSections();
    return true;
}

// Gives the lookup key of the indexes. Short sections are searched with sameName instead, so both
// must agree on which names are equal. A surrogate pair is joined before folding, because its
// halves have no case of their own.
QString TCustomIniFile::FoldedName(QStringView name)
{
    QString folded;
    folded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        folded += QStringView(QChar::fromUcs4(QChar::toCaseFolded(c)));
    }
    return folded;
}

// Sections of up to SmallSection lines get no index; an empty keyLines tells lineOf to search line
// by line.
void TCustomIniFile::Section::indexKeys()
{
    keyLines.clear();
    if (lines.size() <= SmallSection)
        return;
    // Backwards, so that the first line of a key is the one left.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (!lines[i].key.isEmpty())
            keyLines.insert(FoldedName(lines[i].key), i);
}

qsizetype TCustomIniFile::Section::lineOf(const QString &key) const
{
    if (!keyLines.isEmpty()) {
        // A filled index covers every key of the section, so a miss here is final.
        const auto found = keyLines.constFind(FoldedName(key));
        return found == keyLines.cend() ? -1 : *found;
    }
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].key.isEmpty() && sameName(lines[i].key, key))
            return i;
    return -1;
}

// Expects the line to be in place already and its key to be new to the section. The insertion that
// takes the section past SmallSection builds the whole index; later ones add a single entry.
void TCustomIniFile::Section::keyAdded(const QString &key, qsizetype at)
{
    if (!keyLines.isEmpty())
        keyLines.insert(FoldedName(key), at);
    else if (lines.size() > SmallSection)
        indexKeys();
}

// Entries are positions in m_sections, so removing a section makes them stale and calls for a full
// rebuild.
void TCustomIniFile::IndexSections()
{
    m_sectionIndex.clear();
    // Backwards, so that the first section of a name is the one left.
    for (qsizetype i = m_sections.size() - 1; i >= 0; --i)
        if (m_sections[i].hasHeader)
            m_sectionIndex.insert(FoldedName(m_sections[i].name), i);
}

// Walks the lists rather than the indexes, so repeated sections and keys that lookups never reach
// are written as well. Every line ends in CR LF, whatever the file used before.
QByteArray TCustomIniFile::Serialize() const
{
    QString text;
    for (const Section &s : m_sections) {
        if (s.hasHeader)
            text += QLatin1Char('[') + oneLine(s.name) + QLatin1String("]\r\n");
        for (const Line &l : s.lines) {
            if (l.key.isEmpty())
                text += oneLine(l.raw);
            else
                text += oneLine(l.key) + QLatin1Char('=') + oneLine(l.value);
            text += QLatin1String("\r\n");
        }
    }
    return CodePage::encodeTextFile(text);
}

void TCustomIniFile::Save()
{
    QString reason;
    const bool written =
        m_ownerOnly ? FileUtils::writeFileAtomic(m_fileName, Serialize(),
                                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner, &reason)
                    : FileUtils::writeFileAtomic(m_fileName, Serialize(), &reason);
    if (!written)
        throw EFileError(QStringLiteral("Unable to write to %1").arg(m_fileName), reason);
}

const TCustomIniFile::Section *TCustomIniFile::findSection(const QString &name) const
{
    const auto found = m_sectionIndex.constFind(FoldedName(QStringView(name).trimmed()));
    return found == m_sectionIndex.cend() ? nullptr : &m_sections[*found];
}

TCustomIniFile::Section *TCustomIniFile::findSection(const QString &name)
{
    // as_const selects the const overload; without it this function would call itself without end.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

// The result points into the section's line list and holds only until the next edit or reload.
const TCustomIniFile::Line *TCustomIniFile::findLine(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    const qsizetype at = s->lineOf(key.trimmed());
    return at < 0 ? nullptr : &s->lines[at];
}

QString TCustomIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    // Must come before the lookup: it may reload the file, which would leave a line found earlier
    // dangling.
    BeforeRead();
    const Line *l = findLine(section, key);
    // The default stands in for a missing key only; "key=" yields an empty string.
    return l ? Decoded(l->value) : def;
}

int TCustomIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    // A missing key reaches the conversion as empty text, just like a key with an empty value.
    return NumberFormat::StrToIntDef(ReadString(section, key, QString()), def);
}

bool TCustomIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TCustomIniFile::ReadFloat(const QString &section, const QString &key, double def) const
{
    return NumberFormat::StrToFloatDef(ReadString(section, key, QString()), def);
}

float TCustomIniFile::ReadSingle(const QString &section, const QString &key, float def) const
{
    return NumberFormat::StrToSingleDef(ReadString(section, key, QString()), def);
}

// Changes the first line that has the key, or adds one, creating the section if needed. The value
// is stored as given, without quoting.
void TCustomIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    BeforeRead();
    const QString k = key.trimmed();
    Section *s = findSection(section);
    if (!s) {
        // A blank line between sections, as people lay ini files out.
        if (!m_sections.isEmpty()) {
            Section &last = m_sections.last();
            if (!last.lines.isEmpty() && !last.lines.last().blank())
                last.lines.append(Line());
        }
        Section fresh;
        fresh.name = section.trimmed();
        m_sections.append(fresh);
        m_sectionIndex.insert(FoldedName(fresh.name), m_sections.size() - 1);
        // Taken only after the append, which may have moved the sections.
        s = &m_sections.last();
    }
    if (const qsizetype found = s->lineOf(k); found >= 0) {
        Line &l = s->lines[found];
        // The key takes on the caller's spelling; its folded form is the same, so the index still
        // fits.
        l.key = k;
        l.value = value;
        Changed();
        return;
    }
    // Before the blank lines that end the section, so that they keep it apart
    // from the next one.
    qsizetype at = s->lines.size();
    // With the lines "a=1", "b=2" and a blank one, at goes from 3 to 2: the new key lands after
    // "b=2" and the blank line stays last.
    while (at > 0 && s->lines[at - 1].blank())
        --at;
    Line l;
    l.key = k;
    l.value = value;
    // Only blank lines follow: no key line moves.
    s->lines.insert(at, l);
    s->keyAdded(k, at);
    Changed();
}

void TCustomIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TCustomIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TCustomIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, NumberFormat::FloatToStr(value));
}

QStringList TCustomIniFile::ReadSection(const QString &section) const
{
    BeforeRead();
    QStringList keys;
    if (const Section *s = findSection(section)) {
        for (const Line &l : s->lines) {
            if (!l.key.isEmpty())
                keys.append(l.key);
        }
    }
    return keys;
}

QStringList TCustomIniFile::ReadSections() const
{
    BeforeRead();
    QStringList names;
    names.reserve(m_sectionIndex.size());
    // A name comes with the first section that has it, as it is spelt there.
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        const Section &s = m_sections[i];
        // When a section name is repeated, the index holds the first position only, so later ones
        // fail this test and the name is listed once.
        if (s.hasHeader && m_sectionIndex.value(FoldedName(s.name), -1) == i)
            names.append(s.name);
    }
    return names;
}

QStringList TCustomIniFile::ReadSectionValues(const QString &section) const
{
    BeforeRead();
    QStringList lines;
    if (const Section *s = findSection(section)) {
        for (const Line &l : s->lines) {
            if (!l.key.isEmpty())
                lines.append(l.key + QLatin1Char('=') + Decoded(l.value));
        }
    }
    return lines;
}

bool TCustomIniFile::SectionExists(const QString &section) const
{
    BeforeRead();
    return findSection(section) != nullptr;
}

bool TCustomIniFile::ValueExists(const QString &section, const QString &key) const
{
    BeforeRead();
    return findLine(section, key) != nullptr;
}

void TCustomIniFile::DeleteKey(const QString &section, const QString &key)
{
    BeforeRead();
    Section *s = findSection(section);
    if (!s)
        return;
    const QString wanted = key.trimmed();
    // Every line with the key goes, not just the first, or a later duplicate would come to light
    // as the key's value.
    const qsizetype removed = s->lines.removeIf([&](const Line &l) { return !l.key.isEmpty() && sameName(l.key, wanted); });
    if (removed) {
        // The lines after a removed one have moved up, so the stored positions no longer hold.
        s->indexKeys();
        Changed();
    }
}

void TCustomIniFile::EraseSection(const QString &section)
{
    BeforeRead();
    const QString wanted = section.trimmed();
    // Removes all sections of that name, for the same reason as in DeleteKey. Lines above the
    // first header are spared, even for an empty name.
    const qsizetype removed = m_sections.removeIf([&](const Section &s) { return s.hasHeader && sameName(s.name, wanted); });
    if (removed) {
        IndexSections();
        Changed();
    }
}

// --- TMemIniFile ---

TMemIniFile::TMemIniFile(const QString &fileName, qint64 maxSize) : TCustomIniFile(fileName, maxSize)
{
    // The file may be written back: what a killed save of it left goes now.
    FileUtils::removeStaleTemporariesOf(fileName);
    // A failed read does not throw here: lookups then give their defaults, and the kept reason
    // makes UpdateFile refuse.
    Load(&m_loadError);
}

// Reads nothing from disk, so a later UpdateFile replaces whatever the file held.
TMemIniFile::TMemIniFile(const QString &fileName, TFresh) : TCustomIniFile(fileName, DefaultMaxSize) {}

void TMemIniFile::UpdateFile()
{
    // After a failed read memory lacks the file's contents, and saving would replace them with
    // just the entries written since.
    if (!m_loadError.isEmpty())
        throw EFileError(QStringLiteral("Unable to write to %1: the file could not be read (%2) and is left as it is")
                             .arg(FileName(), m_loadError));
    Save();
}

// Empties memory only; the file keeps its contents until UpdateFile.
void TMemIniFile::Clear()
{
    m_sections.clear();
    IndexSections();
}

// --- TIniFile ---

TIniFile::TIniFile(const QString &fileName, qint64 maxSize) : TCustomIniFile(fileName, maxSize)
{
    FileUtils::removeStaleTemporariesOf(fileName);
    reload();
}

QString TIniFile::Decoded(const QString &stored) const
{
    return DecodeValue(stored);
}

// Adds quotes only where DecodeValue would alter the text: " a " with outer blanks is quoted, "a
// b" stays plain. A value already in quotes gets a second pair, of which decoding strips just the
// outer one.
QString TIniFile::EncodeValue(const QString &value)
{
    if (DecodeValue(value) == value)
        return value;
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString TIniFile::DecodeValue(const QString &stored)
{
    QString v = stored.trimmed();
    // The size test keeps a lone quote character, which is both first and last, from being taken
    // for a pair.
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    return v;
}

// stat follows links, so the stamp describes the file a link leads to. A file replaced by renaming
// shows up through its inode even if size and time agree. A missing file gives a default Stamp.
TIniFile::Stamp TIniFile::currentStamp() const
{
    Stamp st;
    struct stat info;
    if (::stat(QFile::encodeName(FileName()).constData(), &info) == 0) {
        st.exists = true;
        st.inode = qint64(info.st_ino);
        st.size = qint64(info.st_size);
        st.mtimeNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return st;
}

void TIniFile::reload()
{
    // Stamped before reading: a change made in between leaves an outdated stamp and causes another
    // reload, whereas stamping afterwards would hide it.
    m_stamp = currentStamp();
    Load();
}

void TIniFile::BeforeRead() const
{
    // The memory copy is only a cache of the file: a file replaced or changed
    // since it was read is read again.
    if (currentStamp() != m_stamp)
        const_cast<TIniFile *>(this)->reload();
}

void TIniFile::Changed()
{
    try {
        Save();
    } catch (...) {
        // The file did not change: the next operation reads it again, so the
        // failed change is not kept in memory either.
        m_stamp = Stamp();
        // A default Stamp equals that of a missing file; the -1 sets this one apart, so the reload
        // happens even when no file exists.
        m_stamp.inode = -1;
        throw;
    }
    // Takes in the program's own save, which would otherwise look like an outside change and be
    // read back.
    m_stamp = currentStamp();
}
