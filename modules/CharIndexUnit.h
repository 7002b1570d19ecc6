#pragma once
// The word index of a module: every word of the module's text with the sorted
// list of places where it occurs. A query word matches every indexed word that
// begins with it; a query of several words yields the places that hold a match
// of each. This base holds the query logic, the sorted-list operations and the
// text normalisation; the file and its dictionary are TCharIndexV21's.
#include "modules/EngineErrorUnit.h"
#include "modules/ReferenceUnit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <atomic>
#include <functional>

// References sorted by TReference::Compare, no two equal. Results are values,
// so a consumer may keep them after the index is unloaded or searched again.
using TReferenceList = QList<TReference>;

// Texts of the error reported when an index file cannot be read or written.
// The main window puts those of the loaded language here. GUI thread only: a
// worker's report is composed on the GUI thread.
QString &IndexOpenFailedText();
QString &IndexErrorCaption();

// Splits a normalised text into words: every character up to U+0020
// separates, runs of them count as one, no piece is empty.
QList<QStringView> SplitIndexWords(QStringView text);

// The separators of indexed and searched text besides blanks and control
// characters: the ASCII signs (` ~ ! @ # $ % ^ & * ( ) - _ = + [ ] { } ; : " '
// \ | / ? . , < >), every punctuation character («, », —, …, ¿, ’, ...) and
// every space (the no-break space too).
bool IsIndexSeparator(QChar c);
// Characters that are no part of a word as indexed and searched: combining
// marks (a stress mark over a vowel), so that a word is found by its letters.
bool IsIndexIgnored(QChar c);

// The words a query searches for, as TCharIndex::Search takes them from the
// typed phrase: separators become blanks (with unicodeSeparators false only
// those of the older splitting), ignored characters go, lower case; a
// one-letter word counts only alone; no repeats. The search box highlights
// the results by them too.
QStringList IndexQueryWords(const QString &phrase, bool unicodeSeparators = true);

// Compares pattern and text the way the quick input of book names matches
// them: a U+0001 in the pattern stands for any one character (and sets
// *wildcardUsed); with allowPrefix a U+0002 in the pattern or the text where
// the walk stops is a match (and sets *prefixMatched). Otherwise 0 for equal,
// -1 when the text's character orders after the pattern's, 1 when before,
// in the order of signed cp1251 bytes (letters from 0x80 up before ASCII;
// characters cp1251 lacks after all of them). The end of either counts as 0.
int WildcardCompare(QStringView pattern, QStringView text, bool *wildcardUsed, bool allowPrefix,
                    bool *prefixMatched);

// The order of the dictionary in index files: characters compare by their
// cp1251 byte, characters cp1251 lacks after all of those, by code point; a
// word that begins another orders first. The UTF-16 form of the dictionary
// compares plain code units instead.
namespace CharIndexOrder {

// The rank of every UTF-16 unit in that order.
const quint32 *Ranks();

inline int Compare(QStringView a, QStringView b, bool wide)
{
    const quint32 *ranks = wide ? nullptr : Ranks();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x != y) {
            const quint32 rx = ranks ? ranks[x] : x, ry = ranks ? ranks[y] : y;
            return rx < ry ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// 0 when word begins with prefix; else the order of word against prefix.
inline int ComparePrefix(QStringView word, QStringView prefix, bool wide)
{
    return Compare(word.left(prefix.size()), prefix, wide);
}

} // namespace CharIndexOrder

class TCharIndex
{
public:
    // A name without an extension gets ".idx".
    explicit TCharIndex(const QString &fileName);
    virtual ~TCharIndex();
    TCharIndex(const TCharIndex &) = delete;
    TCharIndex &operator=(const TCharIndex &) = delete;

    // Reads the dictionary from the file (true) or releases it (false).
    virtual void SetLoaded(bool loaded) = 0;
    // Starts a new, empty index to be filled with AddWord and written by Close.
    virtual bool CreateIndex() = 0;
    // Writes an index being built, then releases everything; false when the
    // write failed (the user has been told, the old file is kept).
    virtual bool Close() = 0;
    // Checks the file's header; true for a valid index of this version.
    virtual bool Open() = 0;
    virtual int AddWord(const QString &word, int cls, int verse, int chapter, int book) = 0;
    // Merges the references of every dictionary word that begins with word into out.
    virtual bool FindWord(const QString &word, TReferenceList &out) = 0;

    // Sorted-list primitives. Inserts ref into list[low..high] where the order
    // puts it; false when an equal reference is there already. An empty list,
    // or a query being aborted, takes it at the end.
    virtual bool InsertReference(const TReference &ref, TReferenceList &list, qsizetype high, qsizetype low);
    // Appends ref to out when list[low..high] holds it.
    virtual bool FindReferenceMove(const TReference &ref, const TReferenceList &list, qsizetype high, qsizetype low,
                                   TReferenceList &out);
    // The references of b that a holds too, in b's order, appended to out.
    virtual TReferenceList &IntersectMove(TReferenceList &out, const TReferenceList &a, bool clearOut,
                                          const TReferenceList &b);

    // Runs a query; its result is Results(). False when nothing was found,
    // when the query was aborted, and when it had the same words as the
    // previous one (whose result then stays). A damaged file raises
    // EFormatError and leaves the index closed.
    virtual bool Search(const QString &phrase);
    virtual void ClearList(TReferenceList &list);
    // The next Search is computed even when its words are the previous ones.
    // Only between queries (it touches what a running query rewrites).
    virtual void ForgetLastQuery();
    // Each separator becomes a blank; ignored characters go. For an index of
    // the older splitting, only its separators become blanks.
    virtual void StripPunctuation(QString &text) const;
    // Each separator becomes a blank, ignored characters go, Ё and ё become Е
    // and е, and a blank is appended.
    virtual void NormalizeText(const QString &text, QString &out) const;

    // Adds every word of a module text at ref: the text is normalised and
    // split, and one-letter words are left out. Stops early when stop()
    // turns true. Returns the number of words added.
    int AddText(const QString &text, const TReference &ref, const std::function<bool()> &stop = {});

protected:
    // The case the dictionary keeps words in, applied to a whole text at once
    // (AddText); the text itself by default.
    virtual QString FoldCase(const QString &text) const { return text; }
    // Adds one word of a text already in the dictionary's case; AddWord by default.
    virtual int AddFoldedWord(QStringView word, const TReference &ref)
    {
        return AddWord(word.toString(), ref.Class, ref.Verse, ref.Chapter, ref.Book);
    }

public:

    const QString &FileName() const { return m_fileName; }
    quint16 Version() const { return m_version; }
    bool IsOpen() const { return m_open.load(); }
    bool IsLoaded() const { return m_loaded.load(); }
    bool IsModified() const { return m_modified; }
    // The words were split at every punctuation character and space
    // (IsIndexSeparator). Known once the index is loaded: an index written
    // before they were holds a word with a character that now separates or is
    // dropped (one without such a word reads the same either way). Such an
    // index is to be made again; until then its queries are split as its
    // words were. True while not loaded.
    bool UnicodeSeparators() const { return m_unicodeSeparators; }

    // Where "cannot open the index file" goes, with the reason, whichever
    // thread meets it; set before the file is first used. Without a host the
    // failure is only seen in the results (a tool, a test).
    TEngineErrorHost *ErrorHost = nullptr;

    // Set from another thread to stop a running query at its next step.
    void SetAbort(bool abort) { m_abort.store(abort); }
    bool Aborted() const { return m_abort.load(); }

    // The result of the last query.
    const TReferenceList &Results() const { return m_results; }
    // The words the last query searched for (after dropping one-letter and repeated words).
    const QStringList &QueryWords() const { return m_words; }

protected:
    // Tells ErrorHost that the file cannot be read or written, and why.
    void ReportFileError(const QString &reason) const;

    QString m_fileName;
    quint16 m_version = 0;
    bool m_modified = false;
    bool m_unicodeSeparators = true;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_loaded{false};
    QStringList m_words;
    QStringList m_lastWords;
    TReferenceList m_listA, m_listB, m_listC;
    TReferenceList m_results;
    std::atomic<bool> m_abort{false};
};
