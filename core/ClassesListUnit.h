#pragma once
// Owning containers for the program's own records: a list owns the objects it
// holds and frees them when it is cleared, when an entry is deleted through the
// owning operation and when the list itself is destroyed. Operations that take
// an element out without freeing it (Put, Remove, Extract, the string lists'
// Delete) hand ownership back to the caller.
#include "platform/Exceptions.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>

template <class T>
class TClassesList
{
public:
    TClassesList() = default;
    TClassesList(const TClassesList &) = delete;
    TClassesList &operator=(const TClassesList &) = delete;
    virtual ~TClassesList() { Clear(); }

    qsizetype Count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }

    T *Get(qsizetype index) const
    {
        check(index);
        return m_items[index];
    }
    T *operator[](qsizetype index) const { return Get(index); }

    // Replaces a slot; the element that was there is NOT freed and belongs to the caller again.
    void Put(qsizetype index, T *item)
    {
        check(index);
        m_items[index] = item;
    }

    // A default-constructed element, appended and owned by the list.
    T *AddNew()
    {
        auto item = std::make_unique<T>();
        m_items.append(item.get());
        return item.release();
    }

    // Appends an element the caller made; the list owns it from now on.
    qsizetype Add(T *item)
    {
        m_items.append(item);
        return m_items.size() - 1;
    }

    void Insert(qsizetype index, T *item)
    {
        if (index < 0 || index > m_items.size())
            throw EListError::outOfBounds(index);
        m_items.insert(index, item);
    }

    // Frees the element (a null slot is skipped) and removes the slot. A bad
    // index raises the list error before anything is freed.
    virtual void Delete(qsizetype index)
    {
        check(index);
        delete m_items[index];
        m_items.removeAt(index);
    }

    // Frees every non-null element, then empties the list.
    virtual void Clear()
    {
        const qsizetype n = m_items.size();
        for (qsizetype i = 0; i < n; ++i) {
            T *item = m_items[i];
            m_items[i] = nullptr;
            delete item;
        }
        m_items.clear();
        m_items.squeeze();
    }

    qsizetype IndexOf(const T *item) const { return m_items.indexOf(const_cast<T *>(item)); }

    // Removes the first occurrence without freeing it; returns its former index or -1.
    qsizetype Remove(const T *item)
    {
        const qsizetype i = IndexOf(item);
        if (i >= 0)
            m_items.removeAt(i);
        return i;
    }

    // Takes the element out without freeing it; null when it is not held.
    T *Extract(const T *item) { return Remove(item) >= 0 ? const_cast<T *>(item) : nullptr; }

    void Exchange(qsizetype a, qsizetype b)
    {
        check(a);
        check(b);
        std::swap(m_items[a], m_items[b]);
    }

    void Move(qsizetype from, qsizetype to)
    {
        check(from);
        check(to);
        m_items.move(from, to);
    }

    // Stable sort with a "less than" predicate.
    template <class Less>
    void Sort(Less less)
    {
        std::stable_sort(m_items.begin(), m_items.end(), less);
    }

    typename QList<T *>::const_iterator begin() const { return m_items.cbegin(); }
    typename QList<T *>::const_iterator end() const { return m_items.cend(); }

private:
    void check(qsizetype index) const
    {
        if (index < 0 || index >= m_items.size())
            throw EListError::outOfBounds(index);
    }

    QList<T *> m_items;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Text keys with an owned object each (an entry may have none). With Sorted set
// the keys stay ordered by the list's comparison (case-insensitive unless
// CaseSensitive is set, or the owner's own comparison).
template <class T>
class TObjectStringList
{
public:
    using Compare = std::function<int(const QString &, const QString &)>;

    TObjectStringList() = default;
    TObjectStringList(const TObjectStringList &) = delete;
    TObjectStringList &operator=(const TObjectStringList &) = delete;
    virtual ~TObjectStringList() { Clear(); }

    bool Sorted = false;
    TDuplicates Duplicates = dupIgnore;

    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value)
    {
        m_caseSensitive = value;
        resort();
    }
    // Replaces the key order (negative, zero, positive like QString::compare).
    void SetCompare(Compare compare)
    {
        m_compare = std::move(compare);
        resort();
    }
    void SetSorted(bool value)
    {
        Sorted = value;
        resort();
    }
    // Orders the entries once by the list's comparison (stable) without making
    // the list a sorted one: later additions are appended as before.
    void Sort()
    {
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [this](const Entry &a, const Entry &b) { return compare(a.key, b.key) < 0; });
    }

    qsizetype Count() const { return m_entries.size(); }
    const QString &Strings(qsizetype index) const
    {
        check(index);
        return m_entries[index].key;
    }

    T *GetObject(qsizetype index) const
    {
        check(index);
        return m_entries[index].object;
    }

    // Sets the entry's object; the old one is not freed.
    void PutObject(qsizetype index, T *object)
    {
        check(index);
        m_entries[index].object = object;
    }

    // Adds the key with its object (owned from now on); in a sorted list the
    // index is the sorted position. When a sorted list refuses a duplicate key
    // (dupIgnore returns the existing entry, dupError raises), the object is
    // not taken and stays the caller's.
    qsizetype AddObject(const QString &key, T *object)
    {
        qsizetype index = m_entries.size();
        if (Sorted) {
            qsizetype found = 0;
            if (Find(key, found)) {
                if (Duplicates == dupIgnore)
                    return found;
                if (Duplicates == dupError)
                    throw EListError(QStringLiteral("String list does not allow duplicates"));
            }
            index = found;
        }
        m_entries.insert(index, Entry{key, object});
        return index;
    }

    qsizetype Add(const QString &key) { return AddObject(key, nullptr); }

    // Removes the entry WITHOUT freeing its object; owners free it first.
    void Delete(qsizetype index)
    {
        check(index);
        m_entries.removeAt(index);
    }

    // Moves an entry with its object to another place (unsorted lists).
    void Move(qsizetype from, qsizetype to)
    {
        check(from);
        check(to);
        m_entries.move(from, to);
    }

    // Gives the entry another key; its object stays (unsorted lists).
    void SetString(qsizetype index, const QString &key)
    {
        check(index);
        m_entries[index].key = key;
    }

    // Frees every object, then empties the list.
    virtual void Clear()
    {
        for (Entry &e : m_entries) {
            T *object = e.object;
            e.object = nullptr;
            delete object;
        }
        m_entries.clear();
    }

    qsizetype IndexOf(const QString &key) const
    {
        if (Sorted) {
            qsizetype index = 0;
            return Find(key, index) ? index : -1;
        }
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (compare(m_entries[i].key, key) == 0)
                return i;
        return -1;
    }

    // Binary search of a sorted list: true when found; index is the match or
    // the insert position. With duplicates the first match is given.
    bool Find(const QString &key, qsizetype &index) const
    {
        qsizetype lo = 0, hi = m_entries.size() - 1;
        bool found = false;
        while (lo <= hi) {
            const qsizetype mid = (lo + hi) / 2;
            const int c = compare(m_entries[mid].key, key);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0) {
                    found = true;
                    if (Duplicates != dupAccept)
                        lo = mid;
                }
            }
        }
        index = lo;
        return found;
    }

    int compare(const QString &a, const QString &b) const
    {
        if (m_compare)
            return m_compare(a, b);
        return QString::compare(a, b, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }

protected:
    void check(qsizetype index) const
    {
        if (index < 0 || index >= m_entries.size())
            throw EListError::outOfBounds(index);
    }

private:
    struct Entry
    {
        QString key;
        T *object = nullptr;
    };

    void resort()
    {
        if (Sorted)
            Sort();
    }

    QList<Entry> m_entries;
    bool m_caseSensitive = false;
    Compare m_compare;
};

template <class T>
class TClassesStringList : public TObjectStringList<T>
{
public:
    // A default-constructed object added under the key; returns its index.
    qsizetype AddNew(const QString &key)
    {
        auto object = std::make_unique<T>();
        const qsizetype index = this->AddObject(key, object.get());
        if (this->GetObject(index) == object.get())
            object.release();
        return index;
    }
};

// The same with UTF-16 keys in the old program; here both key kinds are QString.
template <class T>
class TClassesWideStringList : public TObjectStringList<T>
{
};
