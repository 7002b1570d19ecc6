#pragma once
// The rules behind the translation editor's rows, free of any window: which
// translation edits can be used, which rows and edits are marked as missing or
// left over, the value a row's translations are stored as, and the search
// that finds rows by the words typed into a search edit.
#include "core/ColorUnit.h"
#include "core/LocalizeUnit.h"
#include "translation/TranslateRowsUnit.h"

#include <QString>
#include <QStringList>

// A row whose translations are in order is drawn in this green; a row with a
// translation missing or left over in red.
inline constexpr TColor clTranslationInOrder = 5808728; // red 88, green 162, blue 88
inline constexpr TColor clTranslationMarked = clRed;

// The key without the "->" at its very start ("->->A->B" gives "A->B").
QString StripLeadingArrows(const QString &key);
// The text after the key's first "->", or the whole key without one.
QString KeyNamePart(const QString &key);

// Whether exactly one of the two texts is empty.
bool ExactlyOneEmpty(const QString &a, const QString &b);

// The caption translation can be typed unless the original caption is empty
// or merely the control's name (the key without leading arrows).
bool CaptionTranslatable(const QString &caption, const QString &key);
// The mark of the caption edit: a translation missing or left over, unless
// the original caption is the control's name.
bool CaptionMarked(const QString &caption, const QString &newCaption, const QString &key);
// The mark of the hint edit: a translation missing or left over.
bool HintMarked(const QString &hint, const QString &newHint);
// A row is marked when its caption or its hint is. The row compares the
// original caption with the key's name part where the edit uses the key
// without leading arrows, so a control in a frame captioned with its own name
// has a row in order but a marked caption edit while it is untranslated.
bool ObjectRowMarked(const TObjectRow &row);
// A message row is in order when both texts are empty or neither is.
bool MessageRowMarked(const QString &original, const QString &translation);

// Rows of item-list combo boxes carry the whole item list in their caption.
bool IsItemListRow(const QString &type);
// The stored value of a row's two translations: "" when both are empty (the
// key goes), else the caption and, when there is one, the hint, joined by the
// caption parser. An item-list row stores its edited list as it stands: it
// is already the engine's item-list value.
QString ObjectTranslationValue(const TDelimitedText &parser, const QString &type, const QString &caption,
                               const QString &hint);

// The key of message n of a section: the section followed by n ("TextMessages4").
QString MessageKey(const QString &section, int n);

// --- search ---

// The terms of a search text: its lines, lower-cased by Unicode rules; none
// for an empty text.
QStringList SearchTerms(const QString &text);
// Whether the cell, lower-cased the same way, contains every term.
bool MatchesTerms(const QString &cell, const QStringList &terms);
// The first of the cells from `from` on, stepping by `step` (1 down, -1 up),
// that matches the terms; -1 when none does.
int FindMatchingCell(const QStringList &cells, const QStringList &terms, int from, int step);
