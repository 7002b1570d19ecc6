/*
 * Shows each kind of song part with its colour and alternative names, and changes the page's
 * legend at once, without a working copy. A legend entry is a string list: item 0 is the colour as
 * a decimal number, the items after it are the names. Picking a kind in either list ends in
 * LVChunksChange, which sets FEntry and FColor for the button handlers. Name changes go on to
 * altNamesChanged, which renews the index and the views. FFrame has to be there at the first show,
 * because FormShow fills the lists just once. Closing runs through done, where FOk decides whether
 * the legend is reloaded.
 */
#include "plugins/SongColorSetUnit.h"

#include "core/ControlsUnit.h"
#include "core/InputQueryUnit.h"
#include "core/ListBoxUnit.h"
#include "core/LocalizeUnit.h"
#include "platform/ColorDialogUnit.h"
#include "platform/MessageBoxUnit.h"
#include "plugins/SongsPlugUnit.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

// The strings are read by the indexes of TSongColorsetMessage, so their order has to follow that
// enum, and a new text belongs before the end mark.
QStringList SongColorsetTextMessages = {
    QStringLiteral("Добавление альт. названия"),
    QStringLiteral("Введите альтернативное название"),
    QStringLiteral("Изменение альт. названия"),
    QStringLiteral("Ошибка в альтернативном названии"),
    QStringLiteral("ENDOFMESSAGES"),
};

TSongColorsetForm *SongColorsetForm = nullptr;

namespace {

constexpr int ColorSetWidth = 512;
constexpr int ColorSetHeight = 305;
constexpr int ExampleRowHeight = 18;
// The width of the part column at the least.
constexpr int ChunkColumnWidth = 80;
// Where the colour box stands at the least, and its distance from its caption.
constexpr int ColourBoxLeft = 304;
constexpr int LabelGap = 4;
// The darker end of an example row's gradient.
constexpr float ExampleDarkening = 1.3f;

// The geometry is in dialog pixels because the form has a fixed size and no layout. The parent
// owns the button and deletes it.
QToolButton *flatButton(QWidget *parent, const char *name, const QString &glyph, const QString &hint,
                        const QRect &geometry)
{
    auto *button = Named(new QToolButton(parent), name);
    button->setText(glyph);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setGeometry(geometry);
    return button;
}

QPushButton *colorSetButton(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                          QStyle::StandardPixmap icon, const QRect &geometry)
{
    auto *button = Named(new QPushButton(caption, parent), name);
    button->setToolTip(hint);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setGeometry(geometry);
    return button;
}

} // namespace

// Builds, wires and translates the widgets but shows no legend data: FFrame is still null here, so
// the lists wait for FormShow.
TSongColorsetForm::TSongColorsetForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SongColorsetForm"));
    setWindowTitle(QStringLiteral("Цветовая легенда частей песен"));
    setFixedSize(ColorSetWidth, ColorSetHeight);

    LVChunks = Named(new QTreeWidget(this), "LVChunks");
    LVChunks->setGeometry(8, 24, 248, 233);
    LVChunks->setColumnCount(2);
    LVChunks->setHeaderLabels({QStringLiteral("Часть"), QStringLiteral("Альтернатива")});
    LVChunks->setColumnWidth(0, ChunkColumnWidth);
    LVChunks->header()->setStretchLastSection(true);
    LVChunks->setRootIsDecorated(false);
    LVChunks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVChunks->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVChunks->setSelectionMode(QAbstractItemView::SingleSelection);
    LVChunks->setItemDelegate(new TGridLineDelegate(LVChunks, true));
    Label1 = NewLabel("Label1", QStringLiteral("&Название:"), this, LVChunks);
    Label1->move(8, 8);

    LBExamples = Named(new TNavListBox(this), "LBExamples");
    LBExamples->setGeometry(264, 24, 240, 118);
    LBExamples->setUniformItemSizes(true);
    LBExamples->Delegate()->MeasureItem = [](int) { return ExampleRowHeight; };
    LBExamples->Delegate()->DrawItem = [this](QPainter &painter, const QStyleOptionViewItem &option, int row) {
        LBExamplesDrawItem(painter, option, row);
    };
    Label2 = NewLabel("Label2", QStringLiteral("&Пример:"), this, LBExamples);
    Label2->move(264, 8);

    LBAlt = Named(new TNavListBox(this), "LBAlt");
    LBAlt->setGeometry(264, 166, 208, 64);
    Label3 = NewLabel("Label3", QStringLiteral("&Альтернативы названий:"), this, LBAlt);
    Label3->move(264, 150);
    PngSBAdd = flatButton(this, "PngSBAdd", QStringLiteral("+"), QStringLiteral("Добавить альтернативное название"),
                          QRect(478, 166, 26, 20));
    PngSBRem = flatButton(this, "PngSBRem", QStringLiteral("−"), QStringLiteral("Удалить альтернативное название"),
                          QRect(478, 188, 26, 20));
    PngSBEdit = flatButton(this, "PngSBEdit", QStringLiteral("✎"),
                           QStringLiteral("Редактировать альтернативное название"), QRect(478, 210, 26, 20));
    // No name is selected yet; later LBAltClick keeps both buttons in step with the selection.
    PngSBRem->setEnabled(false);
    PngSBEdit->setEnabled(false);

    SBChunkColor = flatButton(this, "SBChunkColor", QString(), QStringLiteral("Цвет шрифта Стиха"),
                              QRect(ColourBoxLeft, 236, 64, 22));
    Label4 = NewLabel("Label4", QStringLiteral("&Цвет:"), this, SBChunkColor);
    Label4->move(264, 240);

    BBOk = colorSetButton(this, "BBOk", QStringLiteral("&Ок"), QStringLiteral("Сохранить"), QStyle::SP_DialogOkButton,
                        QRect(320, 268, 89, 27));
    BBOk->setDefault(true);
    BBCancel = colorSetButton(this, "BBCancel", QStringLiteral("&Отменить"), QStringLiteral("Не сохранять"),
                            QStyle::SP_DialogCancelButton, QRect(415, 268, 89, 27));

    // With no current row the item is null and the index -1, which LVChunksChange treats like a
    // kind without an entry.
    connect(LVChunks, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { LVChunksChange(LVChunks->indexOfTopLevelItem(item)); });
    LBExamples->OnClick = [this] { LBExamplesClick(); };
    LBExamples->OnDblClick = [this] { LBExamplesDblClick(); };
    LBAlt->OnClick = [this] { LBAltClick(); };
    LBAlt->OnDblClick = [this] { LBAltDblClick(); };
    connect(PngSBAdd, &QToolButton::clicked, this, [this] { PngSBAddClick(); });
    connect(PngSBRem, &QToolButton::clicked, this, [this] { PngSBRemClick(); });
    connect(PngSBEdit, &QToolButton::clicked, this, [this] { PngSBEditClick(); });
    connect(SBChunkColor, &QToolButton::clicked, this, [this] { SBChunkColorClick(); });
    connect(BBOk, &QPushButton::clicked, this, [this] { BBOkClick(); });
    // Goes to done rather than to BBCancelClick, since done gets there through FormClose; calling
    // both would reload the legend twice.
    connect(BBCancel, &QPushButton::clicked, this, [this] { done(2); });

    FormCreate();
    // Runs last, when the child widgets and their object names exist.
    if (Localize)
        Localize->LocalizeForm(this);
}

void TSongColorsetForm::FormCreate()
{
    // Leaves a pixel free on each side of the colour: the 64 x 22 button gets a 62 x 20 icon.
    SBChunkColor->setIconSize(SBChunkColor->size() - QSize(2, 2));
}

void TSongColorsetForm::showEvent(QShowEvent *event)
{
    // The colour box stands behind its caption, however long the language
    // makes that.
    Label4->adjustSize();
    // right() is the last pixel inside the label, hence the + 1. A caption 50 wide from x 264 ends
    // at 313 and puts the box at 318; one 30 wide would give 298, so the box stays at 304.
    SBChunkColor->move(qMax(ColourBoxLeft, Label4->geometry().right() + 1 + LabelGap), SBChunkColor->y());
    // Only the first show centres and fills the dialog; showing it again keeps the rows and the
    // selection.
    if (!m_shown) {
        m_shown = true;
        CentreOnScreen(this);
        FormShow();
    }
    QDialog::showEvent(event);
}

void TSongColorsetForm::FormShow()
{
    // The table is registered only now: the translation editor lists its
    // pages once the dialog has been shown.
    if (Localize)
        Localize->LocalizeMessages(this, QStringLiteral("TextMessages"), &SongColorsetTextMessages);
    {
        // Clearing and filling can move the current row, and LVChunksChange must not run on a
        // half-filled tree.
        const QSignalBlocker block(LVChunks);
        LVChunks->clear();
        LBExamples->clear();
        // The kinds by the names the part editor offers, in the language
        // loaded; each row keeps the name its entry is stored under.
        const QStringList labels = FFrame ? FFrame->CurrentPartLabels() : SongPartLabels;
        // Kind n becomes tree row n and example rows 2n and 2n + 1, which LBExamplesClick relies
        // on. The legend is looked up by the stored key and not by the shown name, so translated
        // names do no harm. The blank example row gets no key.
        for (const TChunkKind &kind : ChunkKinds()) {
            const QString name = ChunkKindName(kind, labels);
            auto *row = new QTreeWidgetItem(LVChunks, {name, QString()});
            row->setData(0, Qt::UserRole, kind.Key);
            LBExamples->addItem(name);
            LBExamples->item(LBExamples->count() - 1)->setData(Qt::UserRole, kind.Key);
            LBExamples->addItem(QString());
        }
        // A kind's name is read whole ("Вступление"), however long the
        // language makes it.
        LVChunks->resizeColumnToContents(0);
        LVChunks->setColumnWidth(0, std::max(LVChunks->columnWidth(0), ChunkColumnWidth));
    }
    fillAltColumn();
    if (LVChunks->topLevelItemCount() > 0) {
        {
            // Blocked so that the first row is handled exactly once, by the direct LVChunksChange
            // call below.
            const QSignalBlocker block(LVChunks);
            LVChunks->setCurrentItem(LVChunks->topLevelItem(0));
        }
        LVChunks->setFocus();
        LVChunksChange(0);
    }
}

QString TSongColorsetForm::selectedKind() const
{
    const QTreeWidgetItem *item = LVChunks->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void TSongColorsetForm::fillAltColumn()
{
    for (int row = 0; row < LVChunks->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = LVChunks->topLevelItem(row);
        int color = 0;
        const int entry = FFrame ? FFrame->FindChunkColor(item->data(0, Qt::UserRole).toString(), color) : -1;
        // mid(1) skips the colour: an entry {"255", "Intro", "Start"} shows as "Intro, Start".
        item->setText(1, entry >= 0 ? FFrame->FLegend.GetObject(entry)->mid(1).join(QStringLiteral(", ")) : QString());
    }
}

// The wanted row is clamped to the names there are: after the last of three names is removed, row
// 2 becomes row 1. An entry without names leaves the list empty and unselected.
void TSongColorsetForm::fillAltNames(int selectRow)
{
    LBAlt->clear();
    if (FFrame && FEntry >= 0 && FEntry < FFrame->FLegend.Count())
        LBAlt->addItems(FFrame->FLegend.GetObject(FEntry)->mid(1));
    if (LBAlt->count() > 0)
        SelectRowSilently(LBAlt, qBound(0, selectRow, LBAlt->count() - 1));
}

// Makes the row's kind the one being edited. A kind without an entry gets FEntry -1 and white;
// merely looking at it creates nothing in the legend. The closing LBAltClick is needed even for an
// empty list, to switch the name buttons off.
void TSongColorsetForm::LVChunksChange(int row)
{
    LBAlt->clear();
    const QTreeWidgetItem *item = LVChunks->topLevelItem(row);
    int color = 0;
    FEntry = FFrame && item ? FFrame->FindChunkColor(item->data(0, Qt::UserRole).toString(), color) : -1;
    FColor = FEntry >= 0 ? TColor(color) : clWhite;
    PaintColorGlyph(SBChunkColor, FColor);
    if (FEntry >= 0)
        fillAltNames(0);
    LBAltClick();
}

void TSongColorsetForm::LBExamplesDrawItem(QPainter &painter, const QStyleOptionViewItem &option, int row)
{
    const QRect rect = option.rect;
    const QListWidgetItem *example = LBExamples->item(row);
    const QString text = example ? example->text() : QString();
    const QString kind = example ? example->data(Qt::UserRole).toString() : QString();
    int color = 0;
    // The blank row under each name has no key, so it is painted plain white, like a kind without
    // an entry.
    const int entry = FFrame && !kind.isEmpty() ? FFrame->FindChunkColor(kind, color) : -1;
    QFont font = painter.font();
    if (entry < 0) {
        painter.fillRect(rect, Qt::white);
        painter.setPen(option.palette.color(QPalette::Text));
    } else {
        GradientFillRect(painter, TColor(color), DarkenColor(TColor(color), ExampleDarkening), rect, true);
        font.setBold(true);
        painter.setPen(Qt::white);
    }
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void TSongColorsetForm::LBExamplesClick()
{
    // Two example rows make one kind: rows 4 and 5 both give 2, so a click on the blank row picks
    // the kind above it.
    const int row = LBExamples->currentRow() / 2;
    if (row < 0 || row >= LVChunks->topLevelItemCount())
        return;
    {
        const QSignalBlocker block(LVChunks);
        LVChunks->setCurrentItem(LVChunks->topLevelItem(row));
    }
    LVChunks->setFocus();
    LVChunksChange(row);
}

void TSongColorsetForm::LBExamplesDblClick()
{
    SBChunkColorClick();
}

void TSongColorsetForm::LBAltClick()
{
    const bool selected = LBAlt->currentRow() >= 0;
    PngSBRem->setEnabled(selected);
    PngSBEdit->setEnabled(selected);
}

void TSongColorsetForm::LBAltDblClick()
{
    // The button is enabled only while a name is selected, so a double click without a selection
    // does nothing.
    if (PngSBEdit->isEnabled())
        PngSBEditClick();
}

// Keeps the index of a new entry in FEntry, so later calls find the same one. The entry starts
// with FColor, which is white unless SBChunkColorClick has just set the chosen colour. FFrame is
// used unchecked: callers test it first.
QStringList &TSongColorsetForm::selectedEntry()
{
    if (FEntry < 0) {
        FEntry = int(FFrame->FLegend.AddNew(selectedKind()));
        *FFrame->FLegend.GetObject(FEntry) = {QString::number(FColor)};
    }
    return *FFrame->FLegend.GetObject(FEntry);
}

bool TSongColorsetForm::askAltName(const QString &caption, QString &value)
{
    for (;;) {
        if (!InputQuery(caption, SongColorsetTextMessages.value(cmAltPrompt), value))
            return false;
        // Only the space character is refused: "Verse2" passes, "Verse 2" brings the warning and
        // the question again.
        if (!value.isEmpty() && !value.contains(QLatin1Char(' ')))
            return true;
        ShowMessageBox(SongColorsetTextMessages.value(cmAltNameError), caption, MsgIcon::Warning, MsgButtons::OK,
                       this);
    }
}

void TSongColorsetForm::PngSBAddClick()
{
    QString name;
    if (!FFrame || !askAltName(SongColorsetTextMessages.value(cmAddCaption), name))
        return;
    // Fetched only after a valid name was given, so a cancelled question adds no entry to the
    // legend.
    QStringList &entry = selectedEntry();
    qsizetype held = -1;
    // Starts at 1 to pass over the colour. A name already there in any letter case is selected,
    // not added again: with {"255", "Intro"} and the input "intro", held is 1 and list row 0 is
    // selected.
    for (qsizetype i = 1; i < entry.size() && held < 0; ++i)
        if (entry.at(i).compare(name, Qt::CaseInsensitive) == 0)
            held = i;
    if (held < 0) {
        entry.append(name);
        held = entry.size() - 1;
    }
    altNamesChanged(int(held) - 1);
}

void TSongColorsetForm::PngSBEditClick()
{
    const int row = LBAlt->currentRow();
    if (!FFrame || FEntry < 0 || row < 0)
        return;
    QStringList &entry = *FFrame->FLegend.GetObject(FEntry);
    // List row r is item r + 1 of the entry, as item 0 is the colour.
    if (row + 1 >= entry.size())
        return;
    // The question works on a copy, so cancelling leaves the entry as it was.
    QString name = entry.at(row + 1);
    if (!askAltName(SongColorsetTextMessages.value(cmEditCaption), name))
        return;
    entry[row + 1] = name;
    altNamesChanged(row);
}

void TSongColorsetForm::PngSBRemClick()
{
    const int row = LBAlt->currentRow();
    if (!FFrame || FEntry < 0 || row < 0)
        return;
    QStringList &entry = *FFrame->FLegend.GetObject(FEntry);
    // Searching from 1 keeps the colour from being removed, even if a name consists of the same
    // digits.
    const qsizetype at = entry.indexOf(LBAlt->item(row)->text(), 1);
    if (at >= 1)
        entry.removeAt(at);
    altNamesChanged(row);
}

// Needs FFrame set, which the callers check. The rows are refilled before LBAltClick, because the
// buttons depend on the new selection.
void TSongColorsetForm::altNamesChanged(int selectRow)
{
    FFrame->BuildChunkNameIndex();
    fillAltNames(selectRow);
    LBAltClick();
    fillAltColumn();
    LBExamples->viewport()->update();
}

void TSongColorsetForm::SBChunkColorClick()
{
    if (!FFrame || selectedKind().isEmpty())
        return;
    const std::optional<QColor> chosen = ChooseColor({TColorToQColor(FColor), this});
    if (!chosen)
        return;
    FColor = QColorToTColor(*chosen);
    PaintColorGlyph(SBChunkColor, FColor);
    // Taken before selectedEntry, which changes FEntry when it makes an entry. Only a new entry
    // calls for a new name index; a changed colour leaves the names alone.
    const bool made = FEntry < 0;
    QStringList &entry = selectedEntry();
    if (made)
        FFrame->BuildChunkNameIndex();
    // Without any item there is no item 0 to assign the colour to.
    if (entry.isEmpty())
        entry.append(QString());
    entry[0] = QString::number(FColor);
    LBExamples->viewport()->update();
}

void TSongColorsetForm::BBOkClick()
{
    // Has to be set before done, which would otherwise reload the legend over the edits.
    FOk = true;
    if (FFrame)
        FFrame->SaveChunkColors();
    done(1);
}

void TSongColorsetForm::BBCancelClick()
{
    // The edits were made in the page's legend itself.
    if (FFrame)
        FFrame->LoadChunkColors();
}

void TSongColorsetForm::FormClose()
{
    if (!FOk)
        BBCancelClick();
}

// Esc and the close button arrive here through QDialog::reject, so FormClose settles the legend on
// each of these ways out. A result of 1 counts only together with FOk.
void TSongColorsetForm::done(int result)
{
    FormClose();
    QDialog::done(result == 1 && FOk ? 1 : 2);
}
