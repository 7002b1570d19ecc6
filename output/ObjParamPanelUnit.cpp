/*
 * Builds the scrolling panel that edits the selected object's name, place, colours, shadow, text
 * and pictures, and carries the values both ways. ShowObject loads the controls from the object's
 * active TSpriteParam and the canvas style, and the handlers set up in Connect write changes back
 * and have the canvas redrawn. Outline settings are held in the canvas style, which the texts
 * share, while a free text and a picture have a shadow of their own; ownShadow decides which place
 * a shadow value belongs to. The panel also filters its children's wheel and focus events, so that
 * the wheel scrolls the panel unless a combo box or track bar has the focus.
 */
#include "output/ObjParamPanelUnit.h"

#include "core/ColorUnit.h"
#include "core/ControlClassesUnit.h"
#include "output/DesignerControlsUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideConstructUnit.h"
#include "platform/NumberFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Pixels the panel scrolls by per turn of the wheel.
constexpr int WheelStep = 5;

// Refills a box and keeps the selected index, with signals blocked so that the refill is not taken
// for a choice by the user. A box that was empty has index -1 and is left with no selection.
void fillBox(QComboBox *box, const QStringList &table)
{
    const QSignalBlocker quiet(box);
    const int index = box->currentIndex();
    box->clear();
    // The table is cut at its end marker. If the marker is absent, indexOf gives -1 and mid then
    // takes the whole list.
    box->addItems(table.mid(0, table.indexOf(QStringLiteral("ENDOFMESSAGES"))));
    box->setCurrentIndex(index);
}

// The name in the box, item 0 ("Нет") when empty; added when the box lacks it.
void selectName(QComboBox *box, const QString &name)
{
    const QSignalBlocker quiet(box);
    if (name.isEmpty()) {
        box->setCurrentIndex(0);
        return;
    }
    // MatchFixedString ignores case, so a name that differs from an item only in case selects that
    // item and does not add a second one.
    int index = box->findText(name, Qt::MatchFixedString);
    if (index < 0) {
        box->addItem(name);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// True for the kinds whose shadow is stored in their own TSpriteParam; the others take it from the
// canvas style. Reading, writing and colouring a shadow all ask this function, so a new kind with
// its own shadow has to be added here.
bool ownShadow(int type)
{
    return type == sotText || type == sotImage;
}

} // namespace

// The result is used as a page index of NBObjParam, so the opp values and the order in which
// CreateControls adds the pages must agree.
int ObjParamPageOf(int type)
{
    if (SlideObjIsQuote(type) || SlideObjIsRefer(type))
        return oppQuoteRef;
    switch (type) {
    case sotText: return oppLabel;
    case sotImage: return oppImage;
    default: return oppNone;
    }
}

int UpDownPosition(float value)
{
    // Negative places round the same way as positive ones.
    const double tenths = double(value) * 10;
    // A fraction of about 0.445 or more rounds up: 12.34 gives 123.4 + 0.55555 and so 123, while
    // 12.35 gives 124. Truncation goes towards zero, so without the separate branch -12.35 would
    // become -122 and not -124.
    return tenths < 0 ? -NumberFormat::TruncToInt(-tenths + 0.55555) : NumberFormat::TruncToInt(tenths + 0.55555);
}

int TrackBarPosition(float value, float scale)
{
    // The small addition makes up for floats that lie just under a whole position. Position 7
    // stored as 7 / 10 is slightly less than 0.7, and times 10 it would be cut to 6 without it.
    return NumberFormat::TruncToInt(double(value) * scale + 1e-3);
}

// The steps depend on each other. The controls must exist before the align boxes are filled and
// the handlers connected, and the boxes need their items before the minimum width is measured. The
// event filter goes in last and reaches only the children that exist by then.
TObjParamPanel::TObjParamPanel(TSlideConstructorForm &designer, QWidget *parent)
    : QScrollArea(parent), m_designer(designer)
{
    setObjectName(QStringLiteral("PObjParam"));
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("PObjParamContent"));
    Column = new QVBoxLayout(content);
    Title = new QLabel(QStringLiteral("&Параметры"), content);
    Title->setObjectName(QStringLiteral("LObjParam"));
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    Title->setBuddy(this);
    Column->addWidget(Title);
    CreateControls(content);
    Column->addStretch(1);
    setWidget(content);
    FillAlignBoxes();
    // Only the height scrolls: the panel is as wide as its controls.
    setMinimumWidth(content->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    Connect();

    // The wheel and the focus of every control pass through the panel.
    for (QWidget *child : content->findChildren<QWidget *>())
        child->installEventFilter(this);
}

// Creates the controls, lays them out and ties each number box to its up-down or track bar with a
// TNumberLink. A buddy has to be created before its label, and both controls of a pair before
// their link.
void TObjParamPanel::CreateControls(QWidget *content)
{
    const auto label = [content](const char *name, const QString &caption, QWidget *buddy) {
        return NewLabel(name, caption, content, buddy);
    };
    const auto number = [content](const char *name) { return NewNumberEdit(content, name); };
    const auto upDown = [content](const char *name, int min, int max) { return NewUpDown(content, name, min, max); };
    const auto track = [content](const char *name, int max) { return NewTrackBar(content, name, max); };
    const auto colorButton = [content](const char *name, const QString &hint) {
        auto *b = Named(new QToolButton(content), name);
        b->setToolTip(hint);
        b->setFixedSize(28, 22);
        // The swatch two pixels smaller than the button.
        b->setIconSize(QSize(26, 20));
        return b;
    };
    // A row of the grid: a label, a number box and its up-down (at its own
    // size) or track bar.
    const auto row = [](QGridLayout *grid, QLabel *l, QWidget *edit, QWidget *control) {
        // rowCount is the first row after those in use, so each call appends below the last. It is
        // read once, because the first addWidget already raises it.
        const int r = grid->rowCount();
        grid->addWidget(l, r, 0);
        grid->addWidget(edit, r, 1);
        // The cast gives null for a track bar, which then fills the stretching third column.
        grid->addWidget(control, r, 2, qobject_cast<TUpDown *>(control) ? Qt::AlignLeft : Qt::Alignment());
    };

    EObjName = Named(new QLineEdit(content), "EObjName");
    auto *name = new QHBoxLayout;
    name->addWidget(label("LObjName", QStringLiteral("&Имя:"), EObjName));
    name->addWidget(EObjName, 1);
    Column->addLayout(name);
    CBEnableVariant = Named(new QCheckBox(QStringLiteral("&Разрешить сцену 2"), content), "CBEnableVariant");
    Column->addWidget(CBEnableVariant);

    // One grid, so that the boxes line up: a label, a number box and its
    // up-down or track bar in each row.
    auto *grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    EObjWidth = number("EObjWidth");
    // Positions of the size and indent controls count tenths of a percent: widths run from 0.1 to
    // 100.0, heights from 0.1 to 99.9 and indents from -100.0 to 200.0. The lower limit of 1 keeps
    // a size from becoming zero.
    UDObjWidth = upDown("UDObjWidth", 1, 1000);
    EObjHeight = number("EObjHeight");
    UDObjHeight = upDown("UDObjHeight", 1, 999);
    EObjIndentX = number("EObjIndentX");
    UDObjIndentX = upDown("UDObjIndentX", -1000, 2000);
    EObjIndentY = number("EObjIndentY");
    UDObjIndentY = upDown("UDObjIndentY", -1000, 2000);
    row(grid, label("LObjWidth", QStringLiteral("&Ширина, %:"), EObjWidth), EObjWidth, UDObjWidth);
    row(grid, label("LObjHeight", QStringLiteral("&Высота, %:"), EObjHeight), EObjHeight, UDObjHeight);
    row(grid, label("LObjIndentX", QStringLiteral("Отступ по &X, %:"), EObjIndentX), EObjIndentX, UDObjIndentX);
    row(grid, label("LObjIndentY", QStringLiteral("Отступ по &Y, %:"), EObjIndentY), EObjIndentY, UDObjIndentY);

    CBObjAlignX = Named(new QComboBox(content), "CBObjAlignX");
    CBObjAlignY = Named(new QComboBox(content), "CBObjAlignY");
    auto *align = new QHBoxLayout;
    align->addWidget(CBObjAlignX, 1);
    align->addWidget(CBObjAlignY, 1);
    const int alignRow = grid->rowCount();
    grid->addWidget(label("LObjAlign", QStringLiteral("При&вязка:"), CBObjAlignX), alignRow, 0);
    grid->addLayout(align, alignRow, 1, 1, 2);

    EObjOpacity = number("EObjOpacity");
    TBObjOpacity = track("TBObjOpacity", 255);
    row(grid, label("LObjOpacity", QStringLiteral("&Непрозрачность:"), TBObjOpacity), EObjOpacity, TBObjOpacity);
    CBObjShadowActive = Named(new QCheckBox(QStringLiteral("&Тень"), content), "CBObjShadowActive");
    SBObjShadowColor = colorButton("SBObjShadowColor", QStringLiteral("Цвет тени"));
    const int shadowRow = grid->rowCount();
    grid->addWidget(CBObjShadowActive, shadowRow, 0);
    grid->addWidget(SBObjShadowColor, shadowRow, 1, Qt::AlignLeft);
    EObjShadowOffset = number("EObjShadowOffset");
    // The shadow positions are scaled when stored: 0 to 100 means an offset of 0 to 10.0 (divided
    // by 10) and a blur of 0 to 20.0 (divided by 5). The opacity, 0 to 255, is stored as it is.
    TBObjShadowOffset = track("TBObjShadowOffset", 100);
    EObjShadowBlur = number("EObjShadowBlur");
    TBObjShadowBlur = track("TBObjShadowBlur", 100);
    EObjShadowOpacity = number("EObjShadowOpacity");
    TBObjShadowOpacity = track("TBObjShadowOpacity", 255);
    // These labels are kept as members because EnableShadowControls greys them with their fields.
    LObjShadowOffset = label("LObjShadowOffset", QStringLiteral("Смещение:"), TBObjShadowOffset);
    LObjShadowBlur = label("LObjShadowBlur", QStringLiteral("Размытие:"), TBObjShadowBlur);
    LObjShadowOpacity = label("LObjShadowOpacity", QStringLiteral("Плотность:"), TBObjShadowOpacity);
    row(grid, LObjShadowOffset, EObjShadowOffset, TBObjShadowOffset);
    row(grid, LObjShadowBlur, EObjShadowBlur, TBObjShadowBlur);
    row(grid, LObjShadowOpacity, EObjShadowOpacity, TBObjShadowOpacity);
    SBObjTextColor = colorButton("SBObjTextColor", QStringLiteral("Цвет текста"));
    LObjTextColor = label("LObjTextColor", QStringLiteral("Цвет текста:"), SBObjTextColor);
    const int textRow = grid->rowCount();
    grid->addWidget(LObjTextColor, textRow, 0);
    grid->addWidget(SBObjTextColor, textRow, 1, Qt::AlignLeft);
    Column->addLayout(grid);

    // The notebook: one page per kind of object.
    NBObjParam = Named(new QStackedWidget(content), "NBObjParam");
    // The pages are made without a parent and become the stack's when added. Their order gives the
    // indices used below and by ObjParamPageOf; the first two pages stay empty.
    for (const char *page : {"None", "Label", "Image", "QuoteRef"})
        NBObjParam->addWidget(Named(new QWidget, page));

    QWidget *image = NBObjParam->widget(oppImage);
    CBImageFile = Named(new TPictureBox(image), "CBImageFile");
    CBImageMaskFile = Named(new TPictureBox(image), "CBImageMaskFile");
    SBImportImageFile = Named(new QToolButton(image), "SBImportImageFile");
    SBImportImageFile->setToolTip(QStringLiteral("Импортировать файл изображения"));
    SBImportMaskFile = Named(new QToolButton(image), "SBImportMaskFile");
    SBImportMaskFile->setToolTip(QStringLiteral("Импортировать файл маски прозрачности"));
    auto *pictures = new QGridLayout(image);
    pictures->setContentsMargins(0, 0, 0, 0);
    pictures->setColumnStretch(1, 1);
    const auto pictureRow = [&](const char *name, const QString &caption, QComboBox *box, QToolButton *import) {
        import->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        import->setAutoRaise(true);
        const int r = pictures->rowCount();
        pictures->addWidget(NewLabel(name, caption, image, box), r, 0);
        pictures->addWidget(box, r, 1);
        pictures->addWidget(import, r, 2);
    };
    pictureRow("LImageFile", QStringLiteral("&Изображение:"), CBImageFile, SBImportImageFile);
    pictureRow("LImageMaskFile", QStringLiteral("&Маска:"), CBImageMaskFile, SBImportMaskFile);
    // The stretch goes to the empty row after the last one and so pushes the picture rows to the
    // top of the page.
    pictures->setRowStretch(pictures->rowCount(), 1);

    QWidget *text = NBObjParam->widget(oppQuoteRef);
    CBTextAlignX = Named(new QComboBox(text), "CBTextAlignX");
    CBTextAlignY = Named(new QComboBox(text), "CBTextAlignY");
    CBObjOutLineActive = Named(new QCheckBox(QStringLiteral("&Контур"), text), "CBObjOutLineActive");
    SBObjOutLineColor = colorButton("SBObjOutLineColor", QStringLiteral("Цвет контура"));
    // The helper creates its buttons in the content widget; this one has to belong to the text
    // page to be shown and hidden with it.
    SBObjOutLineColor->setParent(text);
    EObjOutlineWidth = NewNumberEdit(text, "EObjOutlineWidth");
    // The position counts twentieths, so the width runs from 0 to 5.0.
    TBObjOutlineWidth = NewTrackBar(text, "TBObjOutlineWidth", 100);
    auto *texts = new QGridLayout(text);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setColumnStretch(2, 1);
    const auto textLabel = [text](const char *name, const QString &caption, QWidget *buddy) {
        return NewLabel(name, caption, text, buddy);
    };
    texts->addWidget(textLabel("LTextAlignX", QStringLiteral("Выр&авнивание:"), CBTextAlignX), 0, 0);
    texts->addWidget(CBTextAlignX, 0, 1, 1, 2);
    texts->addWidget(textLabel("LTextAlignY", QStringLiteral("Располо&жение:"), CBTextAlignY), 1, 0);
    texts->addWidget(CBTextAlignY, 1, 1, 1, 2);
    texts->addWidget(CBObjOutLineActive, 2, 0);
    texts->addWidget(SBObjOutLineColor, 2, 1, Qt::AlignLeft);
    texts->addWidget(textLabel("LObjOutlineWidth", QStringLiteral("Толщина:"), TBObjOutlineWidth), 3, 0);
    texts->addWidget(EObjOutlineWidth, 3, 1);
    texts->addWidget(TBObjOutlineWidth, 3, 2);
    texts->setRowStretch(4, 1);
    Column->addWidget(NBObjParam);
    // The text page's boxes line up with those above it.
    int labels = 0;
    // Finds the widest item in the first column of both grids, check boxes included, and gives
    // both columns that minimum width. Cells without a widget are skipped.
    for (QGridLayout *g : {grid, texts})
        for (int r = 0; r < g->rowCount(); ++r)
            if (QLayoutItem *item = g->itemAtPosition(r, 0); item && item->widget())
                labels = std::max(labels, item->widget()->sizeHint().width());
    grid->setColumnMinimumWidth(0, labels);
    texts->setColumnMinimumWidth(0, labels);

    WidthLink = new TNumberLink(m_designer, UDObjWidth, EObjWidth, 10, -1, nullptr);
    HeightLink = new TNumberLink(m_designer, UDObjHeight, EObjHeight, 10, -1, nullptr);
    IndentXLink = new TNumberLink(m_designer, UDObjIndentX, EObjIndentX, 10, -1, nullptr);
    IndentYLink = new TNumberLink(m_designer, UDObjIndentY, EObjIndentY, 10, -1, nullptr);
    OpacityLink = new TNumberLink(m_designer, TBObjOpacity, EObjOpacity, 1, 255, this);
    OutlineLink = new TNumberLink(m_designer, TBObjOutlineWidth, EObjOutlineWidth, 1, 255, this);
    // The index is the tag that ShadowTrackChange switches on: 0 offset, 1 blur, 2 opacity.
    // ShowObject fills the links by the same numbers.
    ShadowLinks[0] = new TNumberLink(m_designer, TBObjShadowOffset, EObjShadowOffset, 1, -1, this);
    ShadowLinks[1] = new TNumberLink(m_designer, TBObjShadowBlur, EObjShadowBlur, 1, -1, this);
    ShadowLinks[2] = new TNumberLink(m_designer, TBObjShadowOpacity, EObjShadowOpacity, 1, 255, this);
}

// The object's vertical alignment has a table of its own, while the horizontal one is shared with
// the text. Choices already made survive another call, since fillBox restores the index.
void TObjParamPanel::FillAlignBoxes()
{
    fillBox(CBObjAlignX, AlignXText);
    fillBox(CBObjAlignY, AlignYObjText);
    fillBox(CBTextAlignX, AlignXText);
    fillBox(CBTextAlignY, AlignYText);
}

void TObjParamPanel::Connect()
{
    // The shown parameter set of the selected object, while the user edits.
    const auto edited = [this]() -> TSpriteParam * {
        // Null while the designer fills the controls or when nothing is selected; the handlers
        // that use it then write nothing.
        return m_designer.UserEdit && m_designer.SelectedObject ? &m_designer.SelectedObject->Active() : nullptr;
    };
    const auto update = [this] { m_designer.Canvas->UpdateObject(m_designer.SelectedObject); };

    // textEdited comes only from typing, so the setText in ShowObject does not lead back here.
    connect(EObjName, &QLineEdit::textEdited, this, [this, edited](const QString &name) {
        if (TSpriteParam *p = edited()) {
            p->Name = name;
            m_designer.UpdateObjectRow(m_designer.SelectedObject);
            m_designer.MarkModified();
        }
    });
    connect(CBEnableVariant, &QCheckBox::toggled, this, [this, edited](bool on) {
        if (!edited())
            return;
        // The flag is set first because the steps after it depend on it. The panel is reloaded at
        // the end, since the object's active set may now be another one with other values.
        m_designer.SelectedObject->EnableParamsVariant = on;
        m_designer.UpdateObjectRow(m_designer.SelectedObject);
        // The object takes the scene the canvas shows.
        m_designer.Canvas->SetParamsVariant(m_designer.Canvas->ParamsVariant());
        m_designer.MarkModified();
        m_designer.RefreshCanvas();
        m_designer.ShowObjectParams();
    });

    // Makes the handler for a field kept in tenths; the member pointer says which one. Position
    // 505 stores 50.5.
    const auto tenths = [edited, update](float TSpriteParam::*field) {
        return [edited, update, field](int position) {
            if (TSpriteParam *p = edited()) {
                p->*field = float(position) / 10;
                update();
            }
        };
    };
    WidthLink->OnChange = tenths(&TSpriteParam::Width);
    HeightLink->OnChange = tenths(&TSpriteParam::Height);
    IndentXLink->OnChange = tenths(&TSpriteParam::IndentionX);
    IndentYLink->OnChange = tenths(&TSpriteParam::IndentionY);

    for (QComboBox *box : {CBObjAlignX, CBObjAlignY})
        connect(box, &QComboBox::currentIndexChanged, this, [this, edited, update] {
            if (TSpriteParam *p = edited()) {
                // Both choices are packed into one number, the horizontal one in bits 0 and 1 and
                // the vertical one from bit 2. Indices 2 and 1 give 6, which ShowObject takes
                // apart as 6 & 3 = 2 and 6 >> 2 = 1. A box without a selection counts as 0.
                p->Align = std::max(0, CBObjAlignX->currentIndex()) + 4 * std::max(0, CBObjAlignY->currentIndex());
                update();
            }
        });
    OpacityLink->OnChange = [this, edited](int position) {
        if (TSpriteParam *p = edited()) {
            p->Opacity = position;
            // The opacity is given straight to the object's control when it has one, with no
            // update of the object through the canvas.
            if (TSlideControl *front = m_designer.SelectedObject->Front())
                front->SetOpacity(position);
        }
    };
    connect(CBTextAlignX, &QComboBox::currentIndexChanged, this, [edited, update](int index) {
        if (TSpriteParam *p = edited()) {
            // Without the lower bound an index of -1 would turn into 255 in the unsigned byte.
            p->Alignment = quint8(std::max(0, index));
            update();
        }
    });
    connect(CBTextAlignY, &QComboBox::currentIndexChanged, this, [edited, update](int index) {
        if (TSpriteParam *p = edited()) {
            p->Layout = quint8(std::max(0, index));
            update();
        }
    });

    connect(CBObjOutLineActive, &QCheckBox::toggled, this, [this, edited](bool on) {
        // The link follows the box for any toggle, while the style below changes only for a user's
        // edit.
        OutlineLink->SetEnabled(on);
        if (!edited())
            return;
        m_designer.Canvas->Style.outlineenable = on;
        m_designer.ShowSampleTexts(0);
        m_designer.MarkModified();
    });
    OutlineLink->OnChange = [this](int position) {
        // The width belongs to the shared style and not to the object, so the sample texts are
        // shown anew. Position 30 gives 1.5.
        m_designer.Canvas->Style.FontParam.QuoteOutLineWidth = float(position) / 20;
        m_designer.ShowSampleTexts(0);
    };
    connect(CBObjShadowActive, &QCheckBox::toggled, this, [this, edited](bool on) {
        EnableShadowControls(on);
        if (!edited())
            return;
        m_designer.Canvas->Style.shadowenable = on;
        m_designer.ShowSampleTexts(0);
        m_designer.MarkModified();
    });
    // The tag is captured by value, because the loop variable no longer exists when the handler
    // runs.
    for (int tag = 0; tag < 3; ++tag)
        ShadowLinks[tag]->OnChange = [this, tag](int position) { ShadowTrackChange(tag, position); };

    for (QToolButton *button : {SBObjTextColor, SBObjOutLineColor, SBObjShadowColor})
        connect(button, &QToolButton::clicked, this, [this, button] { ChooseColor(button); });

    // selectName blocks the boxes' signals, so showing an object does not set off these two
    // handlers.
    connect(CBImageFile, &QComboBox::currentIndexChanged, this, [this] { m_designer.CBImageFileChange(); });
    connect(CBImageMaskFile, &QComboBox::currentIndexChanged, this, [this] { m_designer.CBImageMaskFileChange(); });
    for (TPictureBox *box : {CBImageFile, CBImageMaskFile})
        box->OnDropDown = [this] { m_designer.RefillPictureBoxes(); };
    connect(SBImportImageFile, &QToolButton::clicked, this, [this] { m_designer.SBImportImageFileClick(); });
    connect(SBImportMaskFile, &QToolButton::clicked, this, [this] { m_designer.SBImportMaskFileClick(); });
}

// The check box and the colour button are left alone: ShowObject decides separately whether the
// box can be used.
void TObjParamPanel::EnableShadowControls(bool on)
{
    for (TNumberLink *link : ShadowLinks)
        link->SetEnabled(on);
    for (QLabel *l : {LObjShadowOffset, LObjShadowBlur, LObjShadowOpacity})
        l->setEnabled(on);
}

// Stores one shadow value from its track bar. The object's own copy is written in each case; for a
// kind without its own shadow the value also goes to the canvas style. Position 25 means an offset
// of 2.5 or a blur of 5.0.
void TObjParamPanel::ShadowTrackChange(int tag, int position)
{
    TOutScrObjCoord *obj = m_designer.SelectedObject;
    if (!obj)
        return;
    TSpriteParam &p = obj->Active();
    TFontParam &style = m_designer.Canvas->Style.FontParam;
    const bool own = ownShadow(p.Type);
    switch (tag) {
    case 0:
        p.ShadowOffsetPerc = float(position) / 10;
        if (!own)
            style.ShadowOffset = p.ShadowOffsetPerc;
        break;
    case 1:
        p.ShadowBlurPerc = float(position) / 5;
        if (!own)
            style.ShadowBlur = p.ShadowBlurPerc;
        break;
    default:
        p.ShadowOpacity = position;
        if (!own)
            style.ShadowOpacity = float(position);
        break;
    }
    // An own shadow concerns this object alone, while a change of the style can show in the other
    // texts as well.
    if (own)
        m_designer.Canvas->UpdateObject(obj);
    else
        m_designer.ShowSampleTexts(0);
}

// Finds the colour that the button stands for, asks for a new one and redraws what uses it. The
// colour is in the style or in the object, depending on the button and the kind of object, and
// ShowColors has to pick the same place.
void TObjParamPanel::ChooseColor(QToolButton *button)
{
    TOutScrObjCoord *obj = m_designer.SelectedObject;
    if (!obj || !m_designer.UserEdit)
        return;
    TSpriteParam &p = obj->Active();
    TOutScreenForm &canvas = *m_designer.Canvas;
    TSlideParams &style = canvas.Style;
    const int type = p.Type;

    // The value the button edits.
    TColor *value = nullptr;
    if (button == SBObjTextColor) {
        if (type == sotQuote1 || type == sotQuote2)
            value = &style.textcolor;
        else if (SlideObjIsRefer(type))
            value = &style.refercolor;
        else if (type == sotText)
            value = &p.TextColor;
    } else if (button == SBObjOutLineColor) {
        value = &style.outlinecolor;
    } else {
        value = ownShadow(type) ? &p.ShadowColor : &style.shadowcolor;
    }
    // There is nothing to edit, for example, when the text colour is asked for on a picture.
    if (!value)
        return;
    // The dialog works on a copy, so cancelling it leaves the stored colour as it was.
    TColor color = *value;
    if (!m_designer.AskColor(color))
        return;
    *value = color;
    m_designer.MarkModified();
    // The buttons are painted from the stored values, so the new colour must have been written
    // before this call.
    ShowColors(obj);

    if (button == SBObjShadowColor && ownShadow(type)) {
        canvas.UpdateObject(obj);
        return;
    }
    if (type == sotText)
        return; // a free text has no control to colour
    // A text colour belongs either to the quotes or to the references, so only that kind is
    // recoloured. The outline colour and the style's shadow colour serve both, and then both calls
    // run.
    if (button != SBObjTextColor || SlideObjIsQuote(type))
        canvas.ApplyQuoteColors(&style);
    if (button != SBObjTextColor || SlideObjIsRefer(type))
        canvas.ApplyReferColors(&style);
}

// Reads the colours from where ChooseColor stores them and paints them on the buttons. A picture
// has no text colour, so its button keeps the last one, and ShowObject disables it.
void TObjParamPanel::ShowColors(const TOutScrObjCoord *obj)
{
    const TSpriteParam &p = obj->Active();
    const TSlideParams &style = m_designer.Canvas->Style;
    if (SlideObjIsRefer(p.Type))
        m_textColor = style.refercolor;
    else if (p.Type == sotText)
        m_textColor = p.TextColor;
    else if (p.Type != sotImage)
        m_textColor = style.textcolor;
    m_outlineColor = style.outlinecolor;
    m_shadowColor = ownShadow(p.Type) ? p.ShadowColor : style.shadowcolor;
    PaintColorGlyph(SBObjTextColor, m_textColor);
    PaintColorGlyph(SBObjOutLineColor, m_outlineColor);
    PaintColorGlyph(SBObjShadowColor, m_shadowColor);
}

// Loads the panel from the object and the canvas style; null leaves it as it was. The object is
// not only read: its shadow values are overwritten with those the track bars show, so the shadow
// links have to be filled before that step.
void TObjParamPanel::ShowObject(TOutScrObjCoord *obj)
{
    if (!obj)
        return;
    TSpriteParam &p = obj->Active();
    const TSlideParams &style = m_designer.Canvas->Style;
    const int type = p.Type;
    NBObjParam->setCurrentIndex(ObjParamPageOf(type));

    // Colours, outline and shadow: a text's are the style's, a free text's
    // and a picture's shadow their own.
    SetCheckedQuietly(CBObjOutLineActive, style.outlineenable);
    OutlineLink->Show(TrackBarPosition(style.FontParam.QuoteOutLineWidth, 20));
    OutlineLink->SetEnabled(style.outlineenable);
    if (ownShadow(type)) {
        // An own shadow does not depend on the style's switch, so the box is shown ticked and
        // locked.
        SetCheckedQuietly(CBObjShadowActive, true);
        CBObjShadowActive->setEnabled(false);
        ShadowLinks[0]->Show(TrackBarPosition(p.ShadowOffsetPerc, 10));
        ShadowLinks[1]->Show(TrackBarPosition(p.ShadowBlurPerc, 5));
        ShadowLinks[2]->Show(p.ShadowOpacity);
        EnableShadowControls(true);
    } else {
        SetCheckedQuietly(CBObjShadowActive, style.shadowenable);
        // The box may still be locked from a free text or picture shown before.
        CBObjShadowActive->setEnabled(true);
        ShadowLinks[0]->Show(TrackBarPosition(style.FontParam.ShadowOffset, 10));
        ShadowLinks[1]->Show(TrackBarPosition(style.FontParam.ShadowBlur, 5));
        ShadowLinks[2]->Show(NumberFormat::TruncToInt(style.FontParam.ShadowOpacity));
        EnableShadowControls(style.shadowenable);
    }
    ShowColors(obj);
    const bool textColor = SlideObjIsQuote(type) || SlideObjIsRefer(type) || type == sotText;
    SBObjTextColor->setEnabled(textColor);
    LObjTextColor->setEnabled(textColor);
    if (type == sotImage) {
        selectName(CBImageFile, p.Image);
        selectName(CBImageMaskFile, p.ImageMask);
    }
    // The object keeps what the shadow track bars show (a text the style's).
    p.ShadowOffsetPerc = float(ShadowLinks[0]->Position()) / 10;
    // The stored value becomes one that the track bar can show: a blur of 1.23 is shown as
    // position 6 and comes back as 1.2.
    p.ShadowBlurPerc = float(ShadowLinks[1]->Position()) / 5;
    p.ShadowOpacity = ShadowLinks[2]->Position();

    // Setting the text would move the cursor to the end and drop the selection, so an equal name
    // is left alone.
    if (EObjName->text() != p.Name)
        EObjName->setText(p.Name);
    SetCheckedQuietly(CBEnableVariant, obj->EnableParamsVariant);
    WidthLink->Show(UpDownPosition(p.Width));
    HeightLink->Show(UpDownPosition(p.Height));
    IndentXLink->Show(UpDownPosition(p.IndentionX));
    IndentYLink->Show(UpDownPosition(p.IndentionY));
    SetIndexQuietly(CBObjAlignX, p.Align & 3);
    SetIndexQuietly(CBObjAlignY, (p.Align >> 2) & 1);
    OpacityLink->Show(p.Opacity);
    SetIndexQuietly(CBTextAlignX, p.Alignment);
    SetIndexQuietly(CBTextAlignY, p.Layout);
}

bool TObjParamPanel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // A true result keeps the event from the child, so a box under the mouse does not change its
    // value while the panel scrolls.
    case QEvent::Wheel: return Wheel(static_cast<QWheelEvent *>(event), watched);
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The lock is on while a combo box or track bar has the focus. The event itself is passed
        // on, because the control still needs it.
        if (qobject_cast<QComboBox *>(watched) || qobject_cast<TAdvTrackBar *>(watched))
            m_designer.WheelLock = event->type() == QEvent::FocusIn;
        return false;
    default: return false;
    }
}

// Handles wheel events that reach the panel itself and not one of the filtered children; what
// Wheel declines gets the scroll area's usual treatment.
void TObjParamPanel::wheelEvent(QWheelEvent *event)
{
    if (!Wheel(event, viewport()))
        QScrollArea::wheelEvent(event);
}

// Gives the wheel to the focused control or scrolls the panel, and returns true when the event
// needs no further handling.
bool TObjParamPanel::Wheel(QWheelEvent *event, QObject *target)
{
    if (m_designer.WheelLock) {
        // The control with the focus takes the wheel wherever the mouse is.
        QWidget *focus = QApplication::focusWidget();
        // When the focused control is the target, it handles the event itself. This also ends the
        // recursion: the event sent below passes through eventFilter again, now with that control
        // as the target. A focus outside the panel is left alone.
        if (!focus || focus == target || !isAncestorOf(focus))
            return false;
        QCoreApplication::sendEvent(focus, event);
        return true;
    }
    const int delta = event->angleDelta().y();
    // Only the direction counts, not the size of the turn: a delta of 120 lowers the value by 5,
    // which scrolls up. The scroll bar keeps the value within its range.
    if (delta != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + (delta > 0 ? -WheelStep : WheelStep));
    // The event is accepted even when the panel cannot scroll further, so that it does not pass to
    // the parent.
    event->accept();
    return true;
}
