/*
 * Lets the operator choose the fonts of the quotation and the reference and shows each choice at
 * once in a preview. The constructor fills both font boxes from one merged list and only then
 * connects the signals. Load copies the edited style into the controls with signals blocked and
 * refreshes the previews by direct calls. The handlers touch just the previews and the interval's
 * label, so the style keeps its fonts until Store reads the controls back into it.
 */
#include "mainwindow/settings/SettingsFontsUnit.h"

#include "core/ControlsUnit.h"
#include "core/ParamsUnit.h"
#include "core/QtTextsUnit.h"
#include "output/AggFontEngineUnit.h"
#include "output/DIBContainerUnit.h"
#include "output/cDIBSImage.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int LowestInterval = 70; // hundredths at position 0
// The highest position, not the number of positions: 70 + 50 hundredths make 1.20, and with
// position 0 the slider has 51 stops.
constexpr int IntervalSteps = 50;
// The least width of an open font list in pixels, applied in TFontComboBox::event; a wider box
// gets a list of its own width.
constexpr int DropDownWidth = 289;
// Character heights of the previews' text, in pixels (negative, as the
// element takes a character height).
constexpr float QuotePreviewHeight = -24;
constexpr float ReferPreviewHeight = -20;

// The caption is drawn in the very style the button switches, so bit must be a single style. The
// fixed size keeps the three buttons equal although bold and slanted letters differ in width.
QToolButton *newStyleButton(const char *name, const QString &caption, TFontStyle bit, QWidget *parent)
{
    auto *button = Named(new QToolButton(parent), name);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    QFont font = button->font();
    font.setBold(bit == fsBold);
    font.setItalic(bit == fsItalic);
    font.setUnderline(bit == fsUnderline);
    button->setFont(font);
    return button;
}

// The box with its three switches on one line.
QHBoxLayout *fontRow(TFontComboBox *box, QToolButton *bold, QToolButton *italic, QToolButton *underline)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    // Stretch 1 gives the spare width to the box; the buttons keep their fixed size.
    row->addWidget(box, 1);
    row->addSpacing(4);
    row->addWidget(bold);
    row->addWidget(italic);
    row->addWidget(underline);
    return row;
}

// Private families, which Qt marks as not meant to be shown to users, are taken out of Qt's list.
// Qt's list goes first, so its spelling wins when fontconfig names the same family in other letter
// case.
QStringList systemFamilies()
{
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families.append(family);
    return OfferedFontFamilies(families, TAggFontEngine::Families());
}

// A button set by code must not report a change, so its signals are held back while the state is
// written.
void setChecked(QToolButton *button, bool on)
{
    const QSignalBlocker block(button);
    button->setChecked(on);
}

} // namespace

// The small addend makes up for the float's error before the fraction is cut off. A stored 0.95 is
// a little less as a float and gives about 24.999999; with 0.0055 added it becomes 25.0055 and is
// cut to 25, not 24. The limits are applied before the conversion to int: 1.50 gives 80 and ends
// at 50, 0.50 gives -20 and ends at 0.
int LineIntervalPosition(float interval)
{
    const double position = std::trunc((double(interval) - 0.7) * 100 + 0.0055);
    return int(std::clamp(position, 0.0, double(IntervalSteps)));
}

double LineIntervalOfPosition(int position)
{
    // In whole hundredths, so that no position reads as the one below it.
    return (LowestInterval + position) / 100.0;
}

QString LineIntervalText(int position, QChar decimalPoint)
{
    // The number is formatted with a point, which is then exchanged for the wanted sign: position
    // 10 gives 0.8, "0.80" and, with a comma, "0,80".
    return QString::asprintf("%01.02f", LineIntervalOfPosition(position)).replace(QLatin1Char('.'), decimalPoint);
}

QStringList OfferedFontFamilies(const QStringList &qtFamilies, const QStringList &fontconfigFamilies)
{
    QStringList families;
    QSet<QString> seen;
    for (const QStringList *list : {&qtFamilies, &fontconfigFamilies})
        for (const QString &family : *list) {
            // Names are compared in folded form but kept as they came: "Arial" from the first list
            // and "ARIAL" from the second leave only "Arial". Empty names are dropped.
            const QString key = family.toCaseFolded();
            if (family.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            families.append(family);
        }
    // SelectFamily looks for the place of an added family by this same order, so the two
    // comparisons must stay alike.
    std::stable_sort(families.begin(), families.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return families;
}

// ===========================================================================
// The font box

TFontComboBox::TFontComboBox(QWidget *parent) : QFontComboBox(parent)
{
    // A QFontComboBox is editable by default; here a family can only be picked from the list.
    setEditable(false);
    // A model of its own kind: the base class refills only its own model.
    setModel(new QStandardItemModel(this));
}

// Replaces the list but keeps the selection. The name is read before clear() drops it, and
// SelectFamily adds it again if the new list lacks it. Signals are blocked, so listeners don't see
// the passing states in between.
void TFontComboBox::SetFamilies(const QStringList &families)
{
    const QSignalBlocker block(this);
    const QString family = Family();
    clear();
    addItems(families);
    if (!family.isEmpty())
        SelectFamily(family);
}

QStringList TFontComboBox::Families() const
{
    QStringList families;
    for (int i = 0; i < count(); ++i)
        families.append(itemText(i));
    return families;
}

// The search ignores letter case, so a stored "arial" selects "Arial", and Family() then returns
// the list's spelling. An empty name is not added and leaves the box without a selection.
void TFontComboBox::SelectFamily(const QString &family)
{
    int index = findText(family, Qt::MatchFixedString);
    if (index < 0 && !family.isEmpty()) {
        // In its sorted place.
        index = 0;
        // Expects a list sorted without regard to case, as OfferedFontFamilies returns it. With
        // "Arial" and "DejaVu Sans" in the list, "Calibri" goes to index 1.
        while (index < count() && itemText(index).compare(family, Qt::CaseInsensitive) < 0)
            ++index;
        insertItem(index, family);
    }
    setCurrentIndex(index);
}

void TFontComboBox::hidePopup()
{
    // Hiding the box hides its list too, also while the settings dialog is
    // being destroyed: only a list that was open closes up.
    const bool open = view()->isVisible();
    // The state of the list is read before this call, because afterwards the list is hidden in
    // either case. OnCloseUp runs last and also when the operator closes the list without
    // choosing.
    QFontComboBox::hidePopup();
    if (open && OnCloseUp)
        OnCloseUp();
}

// The event goes to the base class first, since it would otherwise overwrite the width set here. A
// box 200 pixels wide gets a list of 289, one of 350 a list of 350.
bool TFontComboBox::event(QEvent *event)
{
    const bool result = QFontComboBox::event(event);
    // The base class sizes the drop-down after the box.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        view()->window()->setFixedWidth(std::max(width(), DropDownWidth));
    return result;
}

// ===========================================================================
// The previews

TTextPreview::TTextPreview(QWidget *parent) : QWidget(parent), m_element(std::make_unique<TDIBImagesText>())
{
    // paintEvent fills the whole panel itself, so Qt needs to prepare no background.
    setAutoFillBackground(false);
    // Lives until the constructor ends and so spans all the settings below.
    const TUpdateParametersScope bracket(m_element.get());
    TAggFont &font = m_element->AggFont();
    font.SetName(QStringLiteral("Arial"));
    font.SetOutlineWidth(1);
    font.SetShadowOffset(2);
    font.SetShadowBlur(1);
    m_element->SetAlignment(taCenter);
    m_element->SetLayout(tlCenter);
    m_element->SetCenter(true);
    m_element->SetSyncDIBSizes(true);
    // Both callbacks only ask for a repaint; Qt joins several requests into one paintEvent, so a
    // run of changes to the element is cheap.
    m_element->OnInvalidate = [this] { update(); };
    m_element->OnChange = [this] { update(); };
}

// The element is destroyed after this body, when the widget is already being taken down. With the
// callbacks removed, nothing the element reports from then on can call update().
TTextPreview::~TTextPreview()
{
    m_element->OnInvalidate = nullptr;
    m_element->OnChange = nullptr;
}

void TTextPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    m_element->Paint(painter);
}

void TTextPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The element is placed in the panel's own coordinates, so it starts at 0, 0 wherever the
    // panel stands on the page.
    m_element->SetBounds(0, 0, width(), height());
}

// ===========================================================================
// The page

TSettingsFonts::TSettingsFonts(TSettingsForm &form) : TSettingsPage(form)
{
    QWidget *page = form.TSFonts;
    // Asked for once and given to both boxes.
    const QStringList families = systemFamilies();

    GBQuoteFont = Named(new QGroupBox(QStringLiteral("&Шрифт Цитаты"), page), "GBQuoteFont");
    JvFontCBQuote = Named(new TFontComboBox(GBQuoteFont), "JvFontCBQuote");
    JvgSBQuoteBold = newStyleButton("JvgSBQuoteBold", QStringLiteral("Ж"), fsBold, GBQuoteFont);
    JvgSBQuoteItalic = newStyleButton("JvgSBQuoteItalic", QStringLiteral("К"), fsItalic, GBQuoteFont);
    JvgSBQuoteUnderline = newStyleButton("JvgSBQuoteUnderline", QStringLiteral("Ч"), fsUnderline, GBQuoteFont);
    TBLineInterval = Named(new QSlider(Qt::Horizontal, GBQuoteFont), "TBLineInterval");
    TBLineInterval->setRange(0, IntervalSteps);
    TBLineInterval->setTickPosition(QSlider::NoTicks);
    LLineInterval = NewLabel("LLineInterval", QStringLiteral("&Межстрочный интервал:"), GBQuoteFont, TBLineInterval);
    STLineInterval = Named(new QLabel(GBQuoteFont), "STLineInterval");
    // Room for one digit more than a value such as "0,80" has, so the label's width does not
    // change while the slider moves.
    STLineInterval->setMinimumWidth(STLineInterval->fontMetrics().horizontalAdvance(QStringLiteral("0,000")));
    auto *interval = new QHBoxLayout;
    interval->addWidget(LLineInterval);
    interval->addStretch(1);
    interval->addWidget(STLineInterval);
    auto *quote = new QVBoxLayout(GBQuoteFont);
    quote->addLayout(fontRow(JvFontCBQuote, JvgSBQuoteBold, JvgSBQuoteItalic, JvgSBQuoteUnderline));
    quote->addLayout(interval);
    quote->addWidget(TBLineInterval);
    quote->addStretch(1);

    GBReferFont = Named(new QGroupBox(QStringLiteral("&Шрифт Ссылки"), page), "GBReferFont");
    JvFontCBRef = Named(new TFontComboBox(GBReferFont), "JvFontCBRef");
    JvgSBRefBold = newStyleButton("JvgSBRefBold", QStringLiteral("Ж"), fsBold, GBReferFont);
    JvgSBRefItalic = newStyleButton("JvgSBRefItalic", QStringLiteral("К"), fsItalic, GBReferFont);
    JvgSBRefUnderline = newStyleButton("JvgSBRefUnderline", QStringLiteral("Ч"), fsUnderline, GBReferFont);
    auto *refer = new QVBoxLayout(GBReferFont);
    refer->addLayout(fontRow(JvFontCBRef, JvgSBRefBold, JvgSBRefItalic, JvgSBRefUnderline));
    refer->addStretch(1);

    DIBITPrevQuote = Named(new TTextPreview(page), "DIBITPrevQuote");
    DIBITPrevQuote->Element().AggFont().SetHeight(QuotePreviewHeight);
    DIBITPrevRef = Named(new TTextPreview(page), "DIBITPrevRef");
    DIBITPrevRef->Element().AggFont().SetHeight(ReferPreviewHeight);

    auto *grid = new QGridLayout(page);
    grid->addWidget(GBQuoteFont, 0, 0);
    grid->addWidget(DIBITPrevQuote, 0, 1);
    grid->addWidget(GBReferFont, 1, 0);
    grid->addWidget(DIBITPrevRef, 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(0, 3);
    grid->setRowStretch(1, 2);

    // Done before the signals are connected: filling a box must not reach the preview handlers
    // while the page is still being made.
    JvFontCBQuote->SetFamilies(families);
    JvFontCBRef->SetFamilies(families);

    // clicked comes only from the operator, after Qt has flipped the button; setChecked() called
    // by code does not emit it.
    connect(JvgSBQuoteBold, &QToolButton::clicked, this, [this] { JvgSBBoldClick(JvgSBQuoteBold); });
    connect(JvgSBRefBold, &QToolButton::clicked, this, [this] { JvgSBBoldClick(JvgSBRefBold); });
    connect(JvgSBQuoteItalic, &QToolButton::clicked, this, [this] { JvgSBItalicClick(JvgSBQuoteItalic); });
    connect(JvgSBRefItalic, &QToolButton::clicked, this, [this] { JvgSBItalicClick(JvgSBRefItalic); });
    connect(JvgSBQuoteUnderline, &QToolButton::clicked, this, [this] { JvgSBUnderlineClick(JvgSBQuoteUnderline); });
    connect(JvgSBRefUnderline, &QToolButton::clicked, this, [this] { JvgSBUnderlineClick(JvgSBRefUnderline); });
    connect(TBLineInterval, &QSlider::valueChanged, this, [this] { TBLineIntervalChange(); });
    // textHighlighted follows the entry under the pointer or the arrow keys while the list is
    // open. The box keeps its selection, so only the preview changes.
    connect(JvFontCBQuote, &QComboBox::textHighlighted, this,
            [this](const QString &family) { JvFontCBQuoteDrawPreviewEvent(family); });
    connect(JvFontCBRef, &QComboBox::textHighlighted, this,
            [this](const QString &family) { JvFontCBRefDrawPreviewEvent(family); });
    // The preview shows the chosen family again when the drop-down closes
    // (or the family changes without it).
    connect(JvFontCBQuote, &QComboBox::currentTextChanged, this,
            [this](const QString &family) { setPreviewFamily(DIBITPrevQuote, family); });
    connect(JvFontCBRef, &QComboBox::currentTextChanged, this,
            [this](const QString &family) { setPreviewFamily(DIBITPrevRef, family); });
    JvFontCBQuote->OnCloseUp = [this] { setPreviewFamily(DIBITPrevQuote, JvFontCBQuote->Family()); };
    JvFontCBRef->OnCloseUp = [this] { setPreviewFamily(DIBITPrevRef, JvFontCBRef->Family()); };
}

void TSettingsFonts::SetPreviewTexts()
{
    const QString text = SettingsTextMessages.value(stPreviewText);
    // Each word becomes a line of its own; several blanks in a row make no empty lines.
    DIBITPrevQuote->Element().SetLines(text.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    DIBITPrevRef->Element().SetLines({text});
}

namespace {

// The style the page edits. Every mode has fonts of its own: a choice made
// on one page must not change the slides of another, and only the current
// style's fonts reach the settings file.
TPluginParams *editedStyle()
{
    if (CurrentPluginParams)
        return CurrentPluginParams;
    // Null as long as neither style exists. Load then leaves the controls as they are, and Store
    // writes nothing.
    return Params ? Params->FindPluginParams(BibleModeName) : nullptr;
}

} // namespace

void TSettingsFonts::Load()
{
    const TPluginParams *style = editedStyle();
    if (!style)
        return;
    const TFontParam &fp = style->SlideParams.FontParam;
    {
        // The change signal is blocked and the preview set by hand below, because Qt emits nothing
        // when the selection stays the same, while a preview may still need the name.
        const QSignalBlocker block(JvFontCBQuote);
        JvFontCBQuote->SelectFamily(fp.QuoteFontName);
    }
    setPreviewFamily(DIBITPrevQuote, JvFontCBQuote->Family());
    {
        const QSignalBlocker block(TBLineInterval);
        // An interval outside the slider's range is shown at the nearer end, and OK then stores
        // that end: 1.50 is loaded as position 50 and stored as 1.20.
        TBLineInterval->setValue(LineIntervalPosition(fp.QuoteLineInterval));
    }
    // Called directly for the case where the value does not move. A new slider stands at 0, so a
    // stored 0.70 would emit no signal and leave the label empty.
    TBLineIntervalChange();
    loadSwitches(DIBITPrevQuote,
                 {{JvgSBQuoteBold, fp.QuoteBold}, {JvgSBQuoteItalic, fp.QuoteItalic}, {JvgSBQuoteUnderline, fp.QuoteUnderline}});
    {
        const QSignalBlocker block(JvFontCBRef);
        JvFontCBRef->SelectFamily(fp.ReferFontName);
    }
    setPreviewFamily(DIBITPrevRef, JvFontCBRef->Family());
    loadSwitches(DIBITPrevRef,
                 {{JvgSBRefBold, fp.ReferBold}, {JvgSBRefItalic, fp.ReferItalic}, {JvgSBRefUnderline, fp.ReferUnderline}});
}

// The switches must come in the order bold, italic, underline and be no more than three, because a
// switch finds its style bit by its index. With bold and underline on and italic off, fsBold and
// fsUnderline are added.
void TSettingsFonts::loadSwitches(TTextPreview *preview, const QList<std::pair<QToolButton *, bool>> &switches)
{
    TAggFont &font = preview->Element().AggFont();
    const TFontStyle bits[] = {fsBold, fsItalic, fsUnderline};
    TFontStyles style = font.Style();
    for (int i = 0; i < switches.size(); ++i) {
        setChecked(switches[i].first, switches[i].second);
        if (switches[i].second)
            style |= bits[i];
    }
    font.SetStyle(style);
}

void TSettingsFonts::Store()
{
    // The interval is worked out from the slider's position, not from the label, whose decimal
    // sign depends on the interface.
    const double interval = LineIntervalOfPosition(TBLineInterval->value());
    if (TPluginParams *style = editedStyle()) {
        TFontParam &fp = style->SlideParams.FontParam;
        // A family the computer lacks was added to the box by Load, so its name comes back
        // unchanged unless the operator picks another.
        fp.QuoteFontName = JvFontCBQuote->Family();
        fp.ReferFontName = JvFontCBRef->Family();
        fp.QuoteBold = JvgSBQuoteBold->isChecked();
        fp.QuoteItalic = JvgSBQuoteItalic->isChecked();
        fp.QuoteUnderline = JvgSBQuoteUnderline->isChecked();
        fp.ReferBold = JvgSBRefBold->isChecked();
        fp.ReferItalic = JvgSBRefItalic->isChecked();
        fp.ReferUnderline = JvgSBRefUnderline->isChecked();
        fp.QuoteLineInterval = float(interval);
    }
}

// ===========================================================================
// Handlers

TTextPreview *TSettingsFonts::previewOf(const QToolButton *button) const
{
    // A button that is none of the three quotation switches counts as one of the reference, so a
    // new quotation switch must be added here.
    const bool quote = button == JvgSBQuoteBold || button == JvgSBQuoteItalic || button == JvgSBQuoteUnderline;
    return quote ? DIBITPrevQuote : DIBITPrevRef;
}

void TSettingsFonts::JvgSBBoldClick(QToolButton *sender)
{
    ToggleStyleButton(sender, fsBold);
}

void TSettingsFonts::JvgSBItalicClick(QToolButton *sender)
{
    ToggleStyleButton(sender, fsItalic);
}

void TSettingsFonts::JvgSBUnderlineClick(QToolButton *sender)
{
    ToggleStyleButton(sender, fsUnderline);
}

void TSettingsFonts::ToggleStyleButton(QToolButton *button, TFontStyle bit)
{
    TAggFont &font = previewOf(button)->Element().AggFont();
    // The button already has its new state. Just the one bit changes: bold and italic with bold
    // switched off leaves italic. The bit is made a TFontStyles first, so that the complement
    // covers the whole set.
    font.SetStyle(button->isChecked() ? font.Style() | bit : font.Style() & ~TFontStyles(bit));
    previewOf(button)->update();
}

void TSettingsFonts::TBLineIntervalChange()
{
    // The position is read from the slider and not taken from the signal, so Load can call this
    // too. Label and preview use the same position and cannot disagree.
    const int position = TBLineInterval->value();
    STLineInterval->setText(LineIntervalText(position, InterfaceDecimalPoint()));
    DIBITPrevQuote->Element().SetLineInterval(float(LineIntervalOfPosition(position)));
}

void TSettingsFonts::JvFontCBQuoteDrawPreviewEvent(const QString &family)
{
    // Only the preview takes the family; Store reads the box, so a family merely looked at is
    // never stored.
    setPreviewFamily(DIBITPrevQuote, family);
}

void TSettingsFonts::JvFontCBRefDrawPreviewEvent(const QString &family)
{
    setPreviewFamily(DIBITPrevRef, family);
}

void TSettingsFonts::setPreviewFamily(TTextPreview *preview, const QString &family)
{
    // A box without a selection gives an empty name; the preview then keeps the face it had.
    if (family.isEmpty())
        return;
    preview->Element().AggFont().SetName(family);
    preview->update();
}
