/*
 * Turns a window's controls, menus and file dialogs, or a message table, into editor rows. The
 * walker's callbacks look at the live control only to decide whether a text deserves a row and
 * under which key. The row's texts are then looked up by that key in the recorded originals and
 * the edited language. Object rows pile up in one list shared by the walkers and are sorted once
 * at the end, while message rows keep the table's order.
 */
#include "translation/TranslateRowsUnit.h"

#include "translation/TranslateEditUnit.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>

#include <algorithm>

QString ObjectTypeName(const QObject *object)
{
    return object ? QString::fromLatin1(object->metaObject()->className()).mid(1) : QString();
}

TObjectRows WindowObjectRows(const TDelimitedText &parser, const TValueList *originals,
                             const TValueList *translations, QWidget *form)
{
    TObjectRows rows;
    // Both walkers append to the same list, the window's own row first; the stable sort keeps it
    // ahead of any row whose key differs only in letter case.
    TObjectRowsWalker(parser, originals, translations, nullptr, rows).AddFormRow(form);
    TObjectRowsWalker(parser, originals, translations, nullptr, rows).AddControlRows(form, QString());
    std::stable_sort(rows.begin(), rows.end(), [](const TObjectRow &a, const TObjectRow &b) {
        return QString::compare(a.Key, b.Key, Qt::CaseInsensitive) < 0;
    });
    return rows;
}

QList<TMessageRow> MessageRows(const TValueList *originals, const TValueList &translations,
                               const QString &section, const QStringList &table)
{
    QList<TMessageRow> rows;
    // Keys count from 0 but the numbers shown from 1: with section "TextMessages", the first entry
    // is row "1" under key "TextMessages0". The end mark itself gets no row.
    for (int n = 0; n < table.size() && table.at(n) != EndOfMessages; ++n) {
        const QString key = MessageKey(section, n);
        rows.append({QString::number(n + 1), originals ? originals->Value(key) : QString(), translations.Value(key)});
    }
    return rows;
}

// Nothing is copied or owned here: the parser, both lists, the skip list and the row list must
// outlive the walker.
TObjectRowsWalker::TObjectRowsWalker(const TDelimitedText &parser, const TValueList *originals,
                                     const TValueList *translations, const QStringList *skip, TObjectRows &rows)
    : m_parser(parser), m_originals(originals), m_translations(translations), m_skip(skip), m_rows(rows)
{
}

void TObjectRowsWalker::AddFormRow(QWidget *form)
{
    if (form && !form->windowTitle().isEmpty())
        addRow(form->objectName(), ObjectTypeName(form), CaptionColumns);
}

void TObjectRowsWalker::AddControlRows(QWidget *container, const QString &prefix)
{
    Walk(container, prefix);
}

void TObjectRowsWalker::AddMenuRows(QAction *item, const QString &prefix)
{
    if (!item || item->isSeparator())
        return;
    // Menu hints are recorded and applied like any other, so they are shown
    // and kept when the row is written back.
    if (!item->objectName().isEmpty())
        addRow(prefix + item->objectName(), QStringLiteral("MenuItem"), AllColumns);
    // Sub-items get the same prefix as their parent, so a key doesn't show how deep an item hangs.
    // This also runs for an unnamed item, whose named sub-items still need rows.
    if (QMenu *menu = item->menu())
        for (QAction *sub : menu->actions())
            AddMenuRows(sub, prefix);
}

bool TObjectRowsWalker::Skip(const QString &key)
{
    return TLocalize::IsExcludedName(key, m_skip);
}

void TObjectRowsWalker::Text(const TTextKey &key, QWidget *)
{
    // The kind of text decides both whether a row is made and which columns it fills. Radio items
    // and list columns get theirs without a look at the text, while the other kinds that have
    // rows, marked panels apart, must first pass a test.
    switch (key.Kind) {
    case TTextKind::Caption:
        addIfTranslatable(key.Key, key.Type, key.Name, TextKeyCaption(key), TextKeyHint(key));
        break;
    case TTextKind::MarkedPanel:
        // Listed although the engine leaves it alone: its marker counts as
        // its hint.
        addRow(key.Key, key.Type, AllColumns);
        break;
    case TTextKind::Hint:
        // The row shows the hint columns only; its caption columns stay empty even if the stored
        // value has a caption.
        if (!TextKeyHint(key).isEmpty())
            addRow(key.Key, key.Type, HintColumns);
        break;
    case TTextKind::Field: {
        const QString text = TextKeyCaption(key);
        // Either a text that differs from the control's name or a hint that the control shows is
        // enough for a row.
        if ((!key.Name.isEmpty() && !text.isEmpty() && text != key.Name) ||
            (!TextKeyHint(key).isEmpty() && ShowsHint(key.Control)))
            addRow(key.Key, key.Type, AllColumns);
        break;
    }
    case TTextKind::ItemList:
        // The cast relies on this kind being reported for combo boxes alone. One without items has
        // nothing to translate and gets no row.
        if (static_cast<const QComboBox *>(key.Control)->count() > 0)
            addRow(key.Key, key.Type, ItemListColumns);
        break;
    case TTextKind::Item:
        addRow(key.Key, key.Type, AllColumns);
        break;
    case TTextKind::Column:
        addRow(key.Key, key.Type, CaptionColumns);
        break;
    case TTextKind::PageCaption: // notebook pages have no rows; their controls do
    case TTextKind::None:
        break;
    }
}

void TObjectRowsWalker::Component(TComponentClass cls, QObject *component, const QString &prefix, QWidget *)
{
    if (cls == TComponentClass::OpenDialog) {
        const auto *dialog = static_cast<QFileDialog *>(component);
        const QString name = dialog->objectName();
        const QString title = dialog->windowTitle();
        // The title plays the caption's part, so one that is empty or just repeats the dialog's
        // name gives no row.
        if (!name.isEmpty() && !title.isEmpty() && title != name)
            addRow(prefix + name,
                   dialog->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("SaveDialog")
                                                                   : QStringLiteral("OpenDialog"),
                   AllColumns);
        return;
    }
    for (QAction *item : MenuItems(component))
        AddMenuRows(item, prefix);
}

void TObjectRowsWalker::addIfTranslatable(const QString &key, const QString &type, const QString &name,
                                          const QString &caption, const QString &hint)
{
    // A control "Button1" captioned "Button1" gets no row unless it has a hint; captioned "OK" it
    // does.
    if ((!name.isEmpty() && !caption.isEmpty() && caption != name) || !hint.isEmpty())
        addRow(key, type, AllColumns);
}

void TObjectRowsWalker::addRow(const QString &key, const QString &type, TColumns columns)
{
    TObjectRow row{key, type, {}, {}, {}, {}};
    const QString original = m_originals ? m_originals->Value(key) : QString();
    const QString translation = m_translations ? m_translations->Value(key) : QString();
    // An item list is shown as stored. Splitting it would take the list's own separators for the
    // border between caption and hint.
    if (columns == ItemListColumns) {
        row.Caption = original;
        row.NewCaption = translation;
    } else {
        const QStringList originalTexts = m_parser.Split(original);
        const QStringList translatedTexts = m_parser.Split(translation);
        if (columns != HintColumns) {
            // value() gives an empty string past the end of the list, so a stored text without a
            // hint, or no stored text at all, just leaves the column empty.
            row.Caption = originalTexts.value(0);
            row.NewCaption = translatedTexts.value(0);
        }
        if (columns != CaptionColumns) {
            row.Hint = originalTexts.value(1);
            row.NewHint = translatedTexts.value(1);
        }
    }
    m_rows.append(row);
}
