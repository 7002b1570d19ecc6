#pragma once
// Ini files in the two behaviours the program relies on: TMemIniFile keeps the
// whole file in memory and writes it back on UpdateFile, values verbatim;
// TIniFile reads values trimmed and unquoted and writes every change through
// to the file at once.
//
// Common to both: section and key names match without regard to letter case
// (the first section or key of a name wins); the file keeps its order,
// comments and blank lines; a missing file is an empty ini. Finding a section
// or a key costs the same however many the file holds, so that listing and
// reading a file of many thousand sections costs in proportion to its size. CR LF, LF and a lone CR all end a line read; lines are written
// with CR LF. Files are read as UTF-8 (byte-order mark or valid UTF-8) or else
// cp1251, and written in cp1251 when every character fits, else as UTF-8 with
// a byte-order mark. Files are replaced atomically: a
// failed write raises EFileError("Unable to write to <file>", with the
// system's reason) and leaves the old file as it was.
//
// Numbers: see NumberFormat (decimal or "$"/"0x" hex integers; floats with ','
// and 15 significant digits). Booleans are written "1"/"0" and read as true for
// any non-zero integer. A value that is missing or does not convert gives the
// default passed in.
//
// Use on one thread at a time (the program uses them on the GUI thread).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TCustomIniFile
{
public:
    // A file larger than this is not read: it counts as unreadable.
    static constexpr qint64 DefaultMaxSize = 16 * 1024 * 1024;

    TCustomIniFile(const QString &fileName, qint64 maxSize);
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile &) = delete;
    TCustomIniFile &operator=(const TCustomIniFile &) = delete;

    const QString &FileName() const { return m_fileName; }

    // The file is written readable and writable by its owner only, whatever
    // mode it had before (for files that hold a secret).
    void SetOwnerOnly(bool ownerOnly) { m_ownerOnly = ownerOnly; }
    bool OwnerOnly() const { return m_ownerOnly; }

    // A key present with an empty value reads as "", not as the default.
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    double ReadFloat(const QString &section, const QString &key, double def) const;
    // For a field of 32 bits: a value no float holds reads as the default.
    float ReadSingle(const QString &section, const QString &key, float def) const;

    // Replaces the key's line (the key is then spelt as given here) or appends
    // one at the end of the section; a missing section is appended to the file.
    // Line breaks inside a value cannot be stored and are written as blanks.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteFloat(const QString &section, const QString &key, double value);

    // Key names of the section, in file order.
    QStringList ReadSection(const QString &section) const;
    // Section names, in file order, each once.
    QStringList ReadSections() const;
    // "key=value" lines of the section, in file order, values as ReadString gives them.
    QStringList ReadSectionValues(const QString &section) const;

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    // Removes every line of the key in the section.
    void DeleteKey(const QString &section, const QString &key);
    // Removes the section (every section of that name) with its lines; written
    // again later, it starts a new section at the end of the file.
    void EraseSection(const QString &section);

protected:
    struct Line
    {
        QString key;   // empty for comments, blank and unparsable lines
        QString value; // for key lines: the text after '=', as stored
        QString raw;   // for other lines: the line as read
        bool blank() const { return key.isEmpty() && raw.trimmed().isEmpty(); }
    };
    struct Section
    {
        QString name;
        bool hasHeader = true; // false for the lines before the first section
        QList<Line> lines;
        // In a section of more than SmallSection lines, the folded name of
        // every key line, to the first line of that key; smaller sections
        // (nearly all) are searched line by line and cost no table.
        QHash<QString, qsizetype> keyLines;
        static constexpr qsizetype SmallSection = 16;
        void indexKeys();
        // The first line of the key (trimmed), or -1.
        qsizetype lineOf(const QString &key) const;
        // A key line was inserted at `at` before blank lines only.
        void keyAdded(const QString &key, qsizetype at);
    };

    // Parses the file into memory; a missing file gives an empty ini. Returns
    // false (with *error) when the file exists but cannot be read.
    bool Load(QString *error = nullptr);
    // Writes the memory copy to the file; raises EFileError on failure.
    void Save();
    QByteArray Serialize() const;

    // How a stored value reads: verbatim, or trimmed and unquoted.
    virtual QString Decoded(const QString &stored) const = 0;
    // Called before every read, so that a file-backed ini can see changes on disk.
    virtual void BeforeRead() const {}
    // Called after every change of the memory copy.
    virtual void Changed() = 0;

    QList<Section> m_sections;

    // A name as the lookups compare it: letter case folded as
    // QString::compare(Qt::CaseInsensitive) folds it, one code point at a time.
    static QString FoldedName(QStringView name);
    // Makes the lookup of section names follow m_sections again, after
    // sections were added or removed other than through this class's writers.
    void IndexSections();

private:
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    const Line *findLine(const QString &section, const QString &key) const;

    QString m_fileName;
    qint64 m_maxSize;
    bool m_ownerOnly = false;
    // The folded name of every section with a header, to the first section of that name.
    QHash<QString, qsizetype> m_sectionIndex;
};

// The whole file in memory: read once at construction, written in full by UpdateFile.
class TMemIniFile : public TCustomIniFile
{
public:
    // Reads the file; a missing or unreadable file, or one larger than
    // maxSize, gives an empty ini (see LoadError).
    explicit TMemIniFile(const QString &fileName, qint64 maxSize = DefaultMaxSize);
    // Starts empty without reading the file: UpdateFile replaces whatever is there.
    struct TFresh
    {
    };
    TMemIniFile(const QString &fileName, TFresh);

    // Writes the memory copy to the file atomically. Raises EFileError on
    // failure; the memory copy keeps every change, so a later call can retry.
    // A file that existed but could not be read is never replaced (it would
    // lose everything in it): UpdateFile then raises EFileError as well.
    void UpdateFile();
    // Forgets every section (the file changes only at the next UpdateFile).
    void Clear();
    // Empty, or why an existing file could not be read at construction.
    const QString &LoadError() const { return m_loadError; }

protected:
    QString Decoded(const QString &stored) const override { return stored; }
    void Changed() override {}

private:
    QString m_loadError;
};

// Every change goes to the file at once; values read trimmed, with one pair of
// enclosing quotes (single or double) removed. Changes made to the file by
// anyone else are seen at the next read.
//
// Each write rewrites the whole file: to write many keys, fill a TMemIniFile
// and call UpdateFile once.
class TIniFile : public TCustomIniFile
{
public:
    // A file larger than maxSize reads as empty.
    explicit TIniFile(const QString &fileName, qint64 maxSize = DefaultMaxSize);

    // How a stored value reads here: trimmed, one pair of enclosing quotes off.
    static QString DecodeValue(const QString &stored);
    // The stored form that reads back as `value`: the value itself, or the value
    // in double quotes when reading would otherwise trim or unquote it.
    static QString EncodeValue(const QString &value);

protected:
    QString Decoded(const QString &stored) const override;
    void BeforeRead() const override;
    void Changed() override;

private:
    struct Stamp
    {
        bool exists = false;
        qint64 inode = 0, size = 0, mtimeNs = 0;
        bool operator==(const Stamp &) const = default;
    };
    Stamp currentStamp() const;
    void reload();

    Stamp m_stamp;
};
