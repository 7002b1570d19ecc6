#pragma once
// The rows of the translation editor's objects page: every translatable text
// of a window (its caption, the captions and hints of its controls, radio
// items, list columns, menu items and file dialog titles), one row each, with
// the key under which the language engine records and applies it. The walk
// is the engine's own (TControlWalker), so the keys are the engine's; the
// texts shown come from the recorded originals and the edited language, never
// from the controls, which may show a translation already.
#include "core/ControlClassesUnit.h"
#include "core/LocalizeUnit.h"

#include <QList>
#include <QString>

class QAction;
class QWidget;

// One row: key, type and the four text columns.
struct TObjectRow
{
    QString Key;        // "Объект": prefix + name, with "->Item<k>" or "->Column<k>"
    QString Type;       // "Тип": the class name without its first letter
    QString Caption;    // "Заголовок": original caption
    QString Hint;       // "Хинт": original hint
    QString NewCaption; // "Нов.Заголовок": translated caption
    QString NewHint;    // "Нов.Хинт": translated hint

    bool operator==(const TObjectRow &) const = default;
};
using TObjectRows = QList<TObjectRow>;

// Makes the rows of a window's controls, menus and file dialogs. A stored
// value is split by `parser` (caption, then hint); an item-list combo box
// shows its whole stored item list (the engine's ',' and '"' form) in the
// caption columns. Either list may be null: its columns stay empty.
class TObjectRowsWalker : public TControlWalker
{
public:
    TObjectRowsWalker(const TDelimitedText &parser, const TValueList *originals, const TValueList *translations,
                      const QStringList *skip, TObjectRows &rows);

    // The window's own row, when its caption is not empty.
    void AddFormRow(QWidget *form);
    // The rows of the container and of everything in it (Walk).
    void AddControlRows(QWidget *container, const QString &prefix);
    // The rows of a menu item and its sub-items; a separator hides what
    // hangs below it, an unnamed item only itself.
    void AddMenuRows(QAction *item, const QString &prefix);

protected:
    bool Skip(const QString &key) override;
    void Text(const TTextKey &key, QWidget *owner) override;
    void Component(TComponentClass cls, QObject *component, const QString &prefix, QWidget *owner) override;

private:
    // Which of the stored texts a row shows.
    enum TColumns { AllColumns, CaptionColumns, HintColumns, ItemListColumns };
    void addRow(const QString &key, const QString &type, TColumns columns);
    // The usual rule: the caption says something other than the name, or
    // there is a hint.
    void addIfTranslatable(const QString &key, const QString &type, const QString &name, const QString &caption,
                           const QString &hint);

    const TDelimitedText &m_parser;
    const TValueList *m_originals;
    const TValueList *m_translations;
    const QStringList *m_skip;
    TObjectRows &m_rows;
};

// The type column of a widget's class: "TMainForm" → "MainForm".
QString ObjectTypeName(const QObject *object);

// The objects page's rows of a window in the edited language: the window's
// own row and the rows of its controls, sorted by key without regard to
// letter case (rows of equal keys in walk order). `parser` splits the stored
// values; either list may be null.
TObjectRows WindowObjectRows(const TDelimitedText &parser, const TValueList *originals,
                             const TValueList *translations, QWidget *form);

// One row of a message table's page: the entry's number from 1, its recorded
// original and its translation in the edited language.
struct TMessageRow
{
    QString Number;
    QString Original;
    QString Translation;

    bool operator==(const TMessageRow &) const = default;
};

// The rows of a message table up to its end mark; `originals` (null: none)
// holds what the program recorded for the window, `translations` the edited
// language's section of it.
QList<TMessageRow> MessageRows(const TValueList *originals, const TValueList &translations,
                               const QString &section, const QStringList &table);
