#pragma once
// The histories and plans every page keeps, as the main window's journals
// and the plug-in pages' own share them: the list of entries with the rules
// by which they join it (no repeat of the last entry, at most
// HistoryCapacity in a history; moving, deleting and emptying), a plug-in's
// entry, and an entry's attributes in the journal files (texts
// double-encoded, numbers in decimal). Free of any window: the list boxes
// that show the lists follow them.
#include "core/ClassesListUnit.h"
#include "modules/ReferenceUnit.h"

#include <QString>
#include <QXmlStreamAttributes>

#include <functional>
#include <memory>
#include <vector>

class QXmlStreamWriter;

// A history keeps this many entries; the oldest goes first.
inline constexpr int HistoryCapacity = 30;

// What shows a journal list: told of each change as it happens. A list
// tells nothing while it is destroyed.
class TJournalView
{
public:
    virtual ~TJournalView() = default;
    virtual void JournalAppended(int row) = 0;
    virtual void JournalRemoved(int row) = 0;
    virtual void JournalExchanged(int row1, int row2) = 0;
    virtual void JournalCleared() = 0;
};

// A history or plan: the entries it owns, in their order (a history's
// oldest first), and the rules by which they join it.
template <class T>
class TJournalList
{
public:
    // Whether `entry` repeats `last`, the list's last entry; without a rule
    // nothing repeats.
    using TRepeats = std::function<bool(const T &last, const T &entry)>;

    explicit TJournalList(TRepeats repeats = {}) : m_repeats(std::move(repeats)) {}
    TJournalList(const TJournalList &) = delete;
    TJournalList &operator=(const TJournalList &) = delete;
    virtual ~TJournalList() = default;

    int Count() const { return int(m_entries.Count()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The entry of a row; null outside the list.
    T *Get(int row) const { return row >= 0 && row < Count() ? m_entries.Get(row) : nullptr; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    bool RepeatsLast(const T &entry) const
    {
        return m_repeats && !isEmpty() && m_repeats(*m_entries.Get(Count() - 1), entry);
    }
    // The add rule: the entry is appended unless it repeats the last one (it
    // is freed then); with a capacity the first entry goes when the list
    // then holds more. True when appended.
    bool Add(std::unique_ptr<T> entry, int capacity = 0)
    {
        const bool added = entry && !RepeatsLast(*entry);
        if (added)
            Append(std::move(entry));
        Trim(capacity);
        return added;
    }
    // Appended whatever the last entry is.
    void Append(std::unique_ptr<T> entry)
    {
        if (!entry)
            return;
        m_entries.Add(entry.release());
        if (m_view)
            m_view->JournalAppended(Count() - 1);
    }
    // One entry over the capacity (0: none) drops the first. A list read
    // whole from a file may hold more; it then keeps its length as entries
    // come, as the lists always have.
    void Trim(int capacity)
    {
        if (capacity > 0 && Count() > capacity)
            Delete(0);
    }
    // False, changing nothing, for a row outside the list.
    bool Delete(int row)
    {
        if (!Get(row))
            return false;
        m_entries.Delete(row);
        if (m_view)
            m_view->JournalRemoved(row);
        return true;
    }
    bool Exchange(int row1, int row2)
    {
        if (!Get(row1) || !Get(row2))
            return false;
        m_entries.Exchange(row1, row2);
        if (m_view)
            m_view->JournalExchanged(row1, row2);
        return true;
    }
    void Clear()
    {
        m_entries.Clear();
        if (m_view)
            m_view->JournalCleared();
    }
    // Every entry of `from` added by the add rule, in order, with the
    // capacity; `from` is left empty.
    void TakeAll(TJournalList &from, int capacity = 0)
    {
        for (qsizetype i = 0; i < from.m_entries.Count(); ++i) {
            std::unique_ptr<T> entry(from.m_entries.Get(i));
            from.m_entries.Put(i, nullptr);
            Add(std::move(entry), capacity);
        }
        from.Clear();
    }
    // What shows the list from now on (null: nothing).
    void SetView(TJournalView *view) { m_view = view; }

private:
    TClassesList<T> m_entries;
    TRepeats m_repeats;
    TJournalView *m_view = nullptr;
};

// A plug-in's journal or plan entry: a position in one of its modules and the
// font it was shown with. The reference words are the part (verse word), the
// group row (book word) and the module (class word); the spare word is the row
// head's drawn width. The song (counted from 1) is a whole number of its own:
// a songbook may hold more songs than a 16-bit word counts.
class TJournalItem : public TReferenceEx
{
public:
    TJournalItem() = default;
    virtual ~TJournalItem() = default;
    TJournalItem(const TJournalItem &) = delete;
    TJournalItem &operator=(const TJournalItem &) = delete;

    // Position, head width, font and charset.
    void Assign(const TJournalItem &src);

    qint16 &Chunk() { return Verse; }
    qint16 Chunk() const { return Verse; }
    int &Song() { return m_song; }
    int Song() const { return m_song; }
    qint16 &Group() { return Book; }
    qint16 Group() const { return Book; }
    qint16 &Module() { return Class; }
    qint16 Module() const { return Class; }
    qint16 &HeadWidth() { return Extra; }
    qint16 HeadWidth() const { return Extra; }

    QString QuoteFont;
    int QuoteCharSet = 0;

private:
    int m_song = 0;
};

// One element of a journal file as the reader met it: its local name, its
// attributes and the line it starts on; a Bible item also with the child
// elements its verse runs are read from (their own children are not kept).
class TJournalElement
{
public:
    QString Name;
    QXmlStreamAttributes Attributes;
    qint64 Line = 0;
    std::vector<TJournalElement> Children;

    bool hasAttribute(const QString &name) const { return Attributes.hasAttribute(name); }
    QString attribute(const QString &name) const { return Attributes.value(name).toString(); }
    qint64 lineNumber() const { return Line; }
};

// Attributes of an "Item" element: texts double-encoded as the journal files
// hold them, numbers in decimal. The main window and the plug-ins write and
// read their entries with these.
void WriteJournalText(QXmlStreamWriter &xml, const char *name, const QString &value);
void WriteJournalNumber(QXmlStreamWriter &xml, const char *name, int value);
QString ReadJournalText(const TJournalElement &element, const char *name);
// A decimal attribute within [low, high]; a missing one is 0. False, with
// *error saying which attribute of which line, when it is anything else.
bool ReadJournalNumber(const TJournalElement &element, const char *name, int low, int high, int &value,
                       QString *error);
