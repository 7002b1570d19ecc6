/*
 * Builds the side panel for slide style settings and applies changes of that style to the current
 * plugin parameters, the live slide and the preview. User actions leave the panel through the host
 * object, while the methods here read the controls and write the results. CurrentPluginParams
 * holds the style, and the surfaces keep their own copies, so a change has to reach both. SetHost
 * must run before the controls have any effect, and Unbind cuts that link again. SyncWithStyle
 * reloads the whole panel from the style, with SynchronizingStyle holding back redraws meanwhile.
 */
#include "mainwindow/panels/StylePanelUnit.h"

#include "core/ColorUnit.h"
#include "core/ControlClassesUnit.h"
#include "core/InputQueryComboUnit.h"
#include "core/ParamsUnit.h"
#include "mainwindow/panels/FontExtSettUnit.h"
#include "mainwindow/window/FormControlsUnit.h"
#include "mainwindow/window/MainMessagesUnit.h"
#include "output/OutScreenUnit.h"
#include "output/SlideConstructUnit.h"
#include "output/SlideFormUnit.h"
#include "platform/ColorDialogUnit.h"
#include "platform/Exceptions.h"
#include "platform/MessageBoxUnit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QFileInfo>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace {

// The pictures of the popup's open button: a chevron pointing up while the
// popup is closed (item 0), down while it is open (item 1).
QIcon fontExtSettIcon(bool open)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it is cleared before the line is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath chevron;
    // Pixmap y grows downwards. Closed, the line runs (3,11), (8,6), (13,11) and its tip is at the
    // top; open, it runs (3,5), (8,10), (13,5) and the tip is at the bottom.
    chevron.moveTo(3, open ? 5 : 11);
    chevron.lineTo(8, open ? 10 : 6);
    chevron.lineTo(13, open ? 5 : 11);
    painter.setPen(QPen(QColor(40, 40, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);
    return QIcon(pixmap);
}

} // namespace

// Creates the rows from top to bottom: options, colours, template list, backgrounds, a stretch and
// the list font slider. No signal is connected here; that waits for SetHost, so values set during
// construction reach no handler.
TStylePanel::TStylePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel19"));
    setFixedWidth(210);
    auto *layout = ColumnLayout(this, 0, 4);

    auto *options = new QGridLayout;
    options->setSpacing(2);
    CBPageSubDiv = NewCheck("CBPageSubDiv", QStringLiteral("&Страницы"), QStringLiteral("Разбивать на страницы"), this);
    CBVersSubDiv = NewCheck("CBVersSubDiv", QStringLiteral("&Стихи"), QStringLiteral("Разбивать на стихи"), this);
    CBLinkSlides = NewCheck("CBLinkSlides", QStringLiteral("&Связать"),
                            QStringLiteral("Связать навигацию предпросмотра\nи слайда"), this);
    CBWordWrap = NewCheck("CBWordWrap", QStringLiteral("&Перенос"), QStringLiteral("Автоперенос слов"), this);
    options->addWidget(CBPageSubDiv, 0, 0);
    options->addWidget(CBVersSubDiv, 0, 1);
    options->addWidget(CBLinkSlides, 1, 0);
    options->addWidget(CBWordWrap, 1, 1);
    layout->addLayout(options);

    // Colours with the outline and shadow switches, and the font buttons; the
    // extended font settings open above this row.
    PColors = NewPanel("PColors", this);
    auto *colours = new QHBoxLayout(PColors);
    colours->setContentsMargins(0, 0, 0, 0);
    colours->setSpacing(1);
    SBTextColor = NewButton("SBTextColor", QString(), QStringLiteral("Цвет шрифта Стиха"), this);
    SBReferColor = NewButton("SBReferColor", QString(), QStringLiteral("Цвет шрифта Ссылки"), this);
    SBOutLineColor = NewButton("SBOutLineColor", QString(), QStringLiteral("Цвет Контура текста"), this);
    CBOutLineActive = NewCheck("CBOutLineActive", QString(), QStringLiteral("Контур Вкл./Выкл."), this);
    SBShadowColor = NewButton("SBShadowColor", QString(), QStringLiteral("Цвет Тени"), this);
    CBShadowActive = NewCheck("CBShadowActive", QString(), QStringLiteral("Тень Вкл./Выкл."), this);
    for (QToolButton *button : {SBTextColor, SBReferColor, SBOutLineColor, SBShadowColor}) {
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(26, 26);
    }
    PngSBOpenFontExtSett = NewButton("PngSBOpenFontExtSett", QString(), QStringLiteral("Больше настроек..."), this);
    PngSBOpenFontExtSett->setCheckable(true);
    // The order counts: ShowFontExtSettOpen takes item 0 for closed and item 1 for open.
    PngILFontExtSett = {fontExtSettIcon(false), fontExtSettIcon(true)};
    PngSBOpenFontExtSett->setIcon(PngILFontExtSett.value(0));
    PngSBOpenFontSettSaveAs = NewButton("PngSBOpenFontSettSaveAs", QString(),
                                        QStringLiteral("Сохранить текущие настройки\nв новый шаблон слайда"), this);
    PngSBOpenFontSettSaveAs->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The list type is spelled out because buttons and check boxes have different pointer types,
    // from which none could be deduced. Adding the widgets to this layout also makes them children
    // of PColors.
    for (QWidget *w : std::initializer_list<QWidget *>{SBTextColor, SBReferColor, SBOutLineColor, CBOutLineActive,
                                                       SBShadowColor, CBShadowActive})
        colours->addWidget(w);
    colours->addStretch(1);
    colours->addWidget(PngSBOpenFontExtSett);
    colours->addWidget(PngSBOpenFontSettSaveAs);
    layout->addWidget(PColors);

    // Created before its label, which takes it as the control that the label's mnemonic leads to.
    CBAnimScheme = Named(new QComboBox(this), "CBAnimScheme");
    CBAnimScheme->setToolTip(QStringLiteral("Шаблон слайда"));
    layout->addWidget(NewLabel("LAnimScheme", QStringLiteral("&Шаблон слайда:"), this, CBAnimScheme));
    layout->addWidget(CBAnimScheme);

    // Backgrounds: the slide and the common background as pictures that open
    // their pickers, the common background's switch and the small buttons.
    TBackgroundControls &b = m_backgrounds;
    GBBackGr = Named(new QGroupBox(this), "GBBackGr");
    auto *backgrounds = new QGridLayout(GBBackGr);
    backgrounds->setContentsMargins(4, 4, 4, 4);
    backgrounds->setSpacing(2);
    b.PngSBSelSlideBg = NewButton("PngSBSelSlideBg", QString(), QStringLiteral("Фон Слайда"), GBBackGr);
    b.PngSBSelCommonBg = NewButton("PngSBSelCommonBg", QString(), QStringLiteral("Общий фон"), GBBackGr);
    for (QToolButton *button : {b.PngSBSelSlideBg, b.PngSBSelCommonBg}) {
        // The widths of the picture row have to fit the panel's fixed 210: 64 + 16 + 64 + 26 for
        // the four columns, 6 for three gaps of 2 and 8 for the margins make 184, before the group
        // box's own frame.
        button->setFixedSize(64, 48);
        button->setIconSize(QSize(58, 42));
        button->setAutoRaise(false);
    }
    b.PSBSelSlideBgAspectRatio = NewButton("PSBSelSlideBgAspectRatio", QString(),
                                           QStringLiteral("Зафиксировать пропорции\nФона Слайда"), GBBackGr);
    b.PSBSelCommonBgAspectRatio = NewButton("PSBSelCommonBgAspectRatio", QString(),
                                            QStringLiteral("Зафиксировать пропорции\nОбщего Фона"), GBBackGr);
    b.PSBSlideBgToCommonBg = NewButton("PSBSlideBgToCommonBg", QString(),
                                       QStringLiteral("Скопировать Фон слайда\nв Общий фон"), GBBackGr);
    b.PSBCommonBgToSlideBg = NewButton("PSBCommonBgToSlideBg", QString(),
                                       QStringLiteral("Скопировать Общий фон\nв Фон слайда"), GBBackGr);
    // Four buttons of height 19 with three gaps of 1 make a column 79 high, so this column and not
    // the 48 high pictures sets the height of the row.
    for (QToolButton *button :
         {b.PSBSelSlideBgAspectRatio, b.PSBSelCommonBgAspectRatio, b.PSBSlideBgToCommonBg, b.PSBCommonBgToSlideBg})
        button->setFixedSize(16, 19);
    b.PngSBShowingBackGr = NewButton("PngSBShowingBackGr", QString(), QStringLiteral("Отображение общего фона"),
                                     GBBackGr);
    b.PngSBShowingBackGr->setFixedSize(26, 48);
    b.PngSBShowingBackGr->setIconSize(QSize(22, 40));
    b.PngSBShowingBackGr->setProperty("Tag", 6);
    auto *smallButtons = new QVBoxLayout;
    smallButtons->setSpacing(1);
    for (QToolButton *button :
         {b.PSBSelSlideBgAspectRatio, b.PSBSlideBgToCommonBg, b.PSBCommonBgToSlideBg, b.PSBSelCommonBgAspectRatio})
        smallButtons->addWidget(button);
    // The list is a child of the group box but is put in no layout and starts hidden, so it takes
    // no room in the grid.
    b.LBBackGrFiles = NewList("LBBackGrFiles", GBBackGr);
    b.LBBackGrFiles->hide();
    b.NShowBGrImgMedium = new QAction(QStringLiteral("Средний размер миниатюр"), b.LBBackGrFiles);
    b.NShowBGrImgMedium->setObjectName(QStringLiteral("NShowBGrImgMedium"));
    b.NShowBGrImgMedium->setCheckable(true);
    // With the ActionsContextMenu policy the list's context menu is made of the actions added to
    // it, so adding the action is what puts it in the menu.
    b.LBBackGrFiles->addAction(b.NShowBGrImgMedium);
    b.LBBackGrFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    backgrounds->addWidget(NewLabel("LBackGr", QStringLiteral("&Фон:"), GBBackGr, b.PngSBSelSlideBg), 0, 0, 1, 4);
    backgrounds->addWidget(b.PngSBSelSlideBg, 1, 0);
    backgrounds->addLayout(smallButtons, 1, 1);
    backgrounds->addWidget(b.PngSBSelCommonBg, 1, 2);
    backgrounds->addWidget(b.PngSBShowingBackGr, 1, 3);
    layout->addWidget(GBBackGr);
    layout->addStretch(1);

    // A track bar of the kind the language files translate the hint of.
    ATB_GUI_FontSize = Named(new TAdvTrackBar(Qt::Horizontal, this), "ATB_GUI_FontSize");
    ATB_GUI_FontSize->setRange(0, 10);
    // A Qt slider's default page step is 10, which would cross the whole range of 0 to 10 in one
    // go.
    ATB_GUI_FontSize->setPageStep(1);
    ATB_GUI_FontSize->setToolTip(QStringLiteral("Размер шрифта списков"));
    layout->addWidget(ATB_GUI_FontSize);

    // Kept in a replaceable member, so the question can be answered without a dialog. The name
    // goes in as the suggestion and comes back as the answer; a false result makes SaveTemplateAs
    // stop. An empty member also stops it.
    AskTemplateName = [](const QString &caption, const QString &prompt, QString &name, const QStringList &names) {
        return InputQueryCombo(caption, prompt, name, &names);
    };
}

TStylePanel::~TStylePanel() = default;

QList<QWidget *> TStylePanel::HintControls() const
{
    // SetHost installs the event filter on these controls and eventFilter recognises them by this
    // same list, so a control added here gets both.
    return {SBTextColor, SBReferColor, SBOutLineColor, SBShadowColor, CBOutLineActive, CBShadowActive};
}

QToolButton *TStylePanel::ColorButton(TStyleColor which) const
{
    // Indexed directly by the enumerator, so the order must follow TStyleColor. There is no range
    // check: the value has to be below StyleColorCount.
    QToolButton *const buttons[StyleColorCount] = {SBTextColor, SBReferColor, SBOutLineColor, SBShadowColor};
    return buttons[which];
}

QCheckBox *TStylePanel::SwitchBox(TStyleSwitch which) const
{
    // Indexed by the enumerator, so the order must follow TStyleSwitch. ApplyPageSwitches also
    // relies on the option switches following one another from ssPageSubDivide on.
    QCheckBox *const boxes[] = {CBOutLineActive, CBShadowActive, CBPageSubDiv, CBVersSubDiv, CBLinkSlides, CBWordWrap};
    return boxes[which];
}

void TStylePanel::ShowFontExtSettOpen(bool open)
{
    // Changes the picture alone; the button's checked state is left to the caller.
    PngSBOpenFontExtSett->setIcon(PngILFontExtSett.value(open ? 1 : 0));
    PngSBOpenFontExtSett->update();
}

void TStylePanel::BlankBackgroundCaption()
{
    // A single space is not an empty title, so the group box still keeps room for a title line.
    GBBackGr->setTitle(QStringLiteral(" "));
}

// ===========================================================================
// The host

void TStylePanel::SetHost(std::unique_ptr<TStyleHost> host)
{
    // The panel owns the host from here on. The handlers below capture the panel and look at
    // m_host when they run, so after Unbind they do nothing. Call this once per panel, as each
    // call adds another set of connections.
    m_host = std::move(host);
    // The operator's clicks only: a box set from code runs no handler.
    for (int which = 0; which < StyleColorCount; ++which)
        connect(ColorButton(TStyleColor(which)), &QToolButton::clicked, this, [this, which] {
            if (m_host)
                m_host->ColorClicked(TStyleColor(which));
        });
    for (const TStyleSwitch which : {ssOutline, ssShadow, ssPageSubDivide, ssVersSubDivide, ssLinkSlides, ssWordWrap})
        connect(SwitchBox(which), &QCheckBox::clicked, this, [this, which] {
            if (m_host)
                m_host->SwitchClicked(which);
        });
    connect(PngSBOpenFontExtSett, &QToolButton::clicked, this, [this] {
        if (m_host)
            m_host->FontExtButtonClicked();
    });
    // The activated signal comes from a choice by the user, even of the item already shown, and
    // not from setCurrentIndex. Code that selects a template must therefore call TemplateChosen
    // itself, as SaveTemplateAs does.
    connect(CBAnimScheme, &QComboBox::activated, this, [this] {
        if (m_host)
            m_host->TemplateActivated();
    });
    connect(PngSBOpenFontSettSaveAs, &QToolButton::clicked, this, [this] {
        if (m_host)
            m_host->SaveTemplateClicked();
    });
    // Unlike clicked and activated, valueChanged is also sent when code moves the slider, which is
    // why ShowListFontStep blocks the signals.
    connect(ATB_GUI_FontSize, &QSlider::valueChanged, this, [this] {
        if (m_host)
            m_host->ListFontStepChanged();
    });

    // The hints of these controls come as balloons at the mouse, not as tooltips.
    for (QWidget *control : HintControls()) {
        // Without tracking, mouse moves arrive only while a button is held down, and the balloon
        // could not follow the pointer.
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
    PngSBOpenFontExtSett->installEventFilter(this);
    // The drop-down list's window hides when the list closes up.
    CBAnimScheme->view()->window()->installEventFilter(this);
}

void TStylePanel::Unbind()
{
    // The host goes first, so that nothing triggered below can reach it. The popup's callbacks are
    // cleared before it is hidden, because hiding a window can deactivate it and would otherwise
    // call back into the panel.
    m_host.reset();
    if (!FontExtSettForm)
        return;
    FontExtSettForm->OnStyleChanged = nullptr;
    FontExtSettForm->OnDeactivate = nullptr;
    FontExtSettForm->hide();
}

TOutScreenForm *TStylePanel::preview() const
{
    // Null before SetHost, after Unbind and while the host has no preview. A non-null result
    // therefore proves that m_host is set, and callers that have tested it use m_host without a
    // further test.
    return m_host ? m_host->Preview() : nullptr;
}

// Watches three kinds of object: the popup's button for hovering, the template list's window for
// closing, and the hint controls for the balloon. A false result lets the event go on to its
// widget, so apart from tool tips nothing is swallowed.
bool TStylePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PngSBOpenFontExtSett) {
        if (m_host && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
            m_host->FontExtButtonHovered(event->type() == QEvent::Enter);
        return false;
    }
    if (watched == CBAnimScheme->view()->window()) {
        if (event->type() == QEvent::Hide && m_host)
            m_host->TemplateListClosed();
        return false;
    }
    if (!HintControls().contains(qobject_cast<QWidget *>(watched)))
        return false;
    // What gets here is one of the hint controls. The position passed on is relative to that
    // control, not to the panel or the screen.
    switch (event->type()) {
    case QEvent::MouseMove:
        if (m_host)
            m_host->HintMoved(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event)->position().toPoint());
        return false;
    case QEvent::Leave:
        if (m_host)
            m_host->HintLeft();
        return false;
    // The controls still carry tool tip texts; taking the event here keeps Qt from showing them
    // beside the balloon.
    case QEvent::ToolTip:
        // The balloon is the hint.
        return true;
    default:
        return false;
    }
}

// ===========================================================================
// Colours and switches

QList<TOutScreenSurface *> TStylePanel::Surfaces() const
{
    // Holds the live slide, then the preview, leaving out whichever does not exist, so the list
    // may be empty. It is built anew for each call because both can come and go.
    QList<TOutScreenSurface *> surfaces;
    if (SlideForm)
        surfaces.append(SlideForm);
    if (TOutScreenForm *form = preview())
        surfaces.append(form);
    return surfaces;
}

void TStylePanel::SetColor(TStyleColor which, TColor color)
{
    if (!CurrentPluginParams)
        return;
    // Writes the style, the button's swatch and the surfaces' copies, but neither saves nor
    // redraws. PickColor adds those steps for a user's choice, while SyncWithStyle calls this for
    // every colour without them.
    SetStyleColor(CurrentPluginParams->SlideParams, which, color);
    PaintColorGlyph(ColorButton(which), color);
    for (TOutScreenSurface *surface : Surfaces())
        SetStyleColor(surface->Style, which, color);
}

void TStylePanel::PickColor(TStyleColor which)
{
    if (!CurrentPluginParams)
        return;
    const std::optional<QColor> chosen =
        ChooseColor({TColorToQColor(StyleColor(CurrentPluginParams->SlideParams, which)), window()});
    // No value means that the dialog ended without a choice, and nothing is changed.
    if (!chosen)
        return;
    // Must come before the preview is handled, since ApplyQuoteColors below is given the preview's
    // own style, which this call has just updated.
    SetColor(which, QColorToTColor(*chosen));
    if (TOutScreenForm *preview = this->preview()) {
        // The quotation and the page arrows take the text colour, the
        // references the reference colour; outline and shadow go to both.
        const TSlideParams &style = CurrentPluginParams->SlideParams;
        // The two tests let the outline and the shadow through both calls: scText runs only the
        // first, scRefer only the second, and a shadow colour runs both.
        if (which != scRefer)
            preview->ApplyQuoteColors(&preview->Style);
        if (which != scText)
            preview->SetReferColors(style.refercolor, style.outlinecolor, style.shadowcolor);
    }
    CurrentPluginParams->SaveStyle();
}

void TStylePanel::ShowColorsAndSwitches(const TSlideParams &style)
{
    for (int which = 0; which < StyleColorCount; ++which)
        PaintColorGlyph(ColorButton(TStyleColor(which)), StyleColor(style, TStyleColor(which)));
    for (QCheckBox *box : {CBOutLineActive, CBShadowActive}) {
        // Only displays the given style. The blocked signals keep the ticks from being taken for a
        // change.
        const QSignalBlocker quiet(box);
        box->setChecked(box == CBOutLineActive ? style.outlineenable : style.shadowenable);
    }
}

void TStylePanel::TextEffectClicked(TStyleSwitch which)
{
    // Handles the two switches that share one course, outline and shadow. A state the style
    // already has causes no write and no redraw, so a repeated call costs little; the popup is
    // still brought into line at the end.
    const bool outline = which == ssOutline;
    const bool on = SwitchBox(which)->isChecked();
    if (CurrentPluginParams && StyleSwitch(*CurrentPluginParams, which) != on) {
        // Written with the next written change of the style, or at exit.
        SetStyleSwitch(*CurrentPluginParams, which, on);
        // The conditional yields the field itself, not its value, so the assignment writes to
        // whichever of the two was picked.
        for (TOutScreenSurface *surface : Surfaces())
            (outline ? surface->Style.outlineenable : surface->Style.shadowenable) = on;
        TOutScreenForm *preview = this->preview();
        // During SyncWithStyle several switches may change in a row, so the redraw is left out
        // here.
        if (!SynchronizingStyle && preview) {
            preview->ShowPage(preview->CurrentPage());
            m_host->RefitReferences();
        }
    }
    if (FontExtSettForm)
        outline ? FontExtSettForm->SetOutlineEnabled(on) : FontExtSettForm->SetShadowEnabled(on);
}

void TStylePanel::SetSwitch(TStyleSwitch which, bool on, bool force)
{
    QCheckBox *box = SwitchBox(which);
    // Compared before the box is set, because afterwards the old state is gone.
    const bool changed = box->isChecked() != on;
    {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    // A forced state reaches the style even when the box showed it already.
    const bool styleDiffers = force && CurrentPluginParams && StyleSwitch(*CurrentPluginParams, which) != on;
    // Setting a box from code sends no clicked signal, so the host is told directly. For example,
    // with the box ticked but the style's switch off, a request for on is passed on if forced and
    // ignored if not.
    if ((changed || styleDiffers) && m_host)
        m_host->SwitchClicked(which);
}

void TStylePanel::OptionSwitchClicked(TStyleSwitch which)
{
    // The box already shows the new state, and this method carries it to the style and the
    // surfaces. Cases that end in break go on to show the selection again; those that return skip
    // that step.
    const bool on = SwitchBox(which)->isChecked();
    TPluginParams *style = CurrentPluginParams;
    switch (which) {
    case ssPageSubDivide: {
        TOutScreenForm *preview = this->preview();
        // The preview's own flag decides whether there is anything to do. Past this test a preview
        // exists, so m_host does too and is used below without a test.
        if (!preview || preview->FPageSubDivide == on)
            return;
        for (TOutScreenSurface *surface : Surfaces())
            surface->FPageSubDivide = on;
        m_host->ForgetPreviewedVerse();
        if (style && style->PageSubDivide != on) {
            style->PageSubDivide = on;
            style->SaveStyle();
        }
        break;
    }
    case ssVersSubDivide:
        // The remembered verse is dropped before the selection is shown again below, so that it
        // does not count as already previewed.
        if (m_host)
            m_host->ForgetPreviewedVerse();
        if (style && style->VersSubDivide != on) {
            style->VersSubDivide = on;
            style->SaveStyle();
        }
        // The caret row of a selection is drawn by this switch.
        if (m_host)
            m_host->RepaintVerseList();
        break;
    case ssLinkSlides:
        // Written with the next written change of the style, or at exit.
        if (style)
            style->LinkPreviewAndSlide = on;
        break;
    case ssWordWrap:
        if (style)
            style->WordWrap = on;
        for (TOutScreenSurface *surface : Surfaces())
            surface->FWordWrap = on;
        break;
    case ssOutline:
    case ssShadow:
        // Returns afterwards because TextEffectClicked does its own redraw of the current page.
        TextEffectClicked(which);
        return;
    }
    if (!SynchronizingStyle && m_host)
        m_host->ShowSelectionAgain();
}

void TStylePanel::ApplyPageSwitches(const TPageSwitches &switches)
{
    // Index i stands for the i-th switch after ssPageSubDivide in both arrays. A free switch keeps
    // its state and only gets its enabled flag; a forced one is set with force, so the style
    // follows even if the box already showed that state.
    for (int i = 0; i < OptionSwitchCount; ++i) {
        const TStyleSwitch which = TStyleSwitch(ssPageSubDivide + i);
        SwitchBox(which)->setEnabled(switches.Enabled[i]);
        if (switches.Forced[i] != TPageSwitches::fsFree)
            SetSwitch(which, switches.Forced[i] == TPageSwitches::fsOn, true);
    }
}

void TStylePanel::SyncWithStyle()
{
    if (!CurrentPluginParams || !m_host)
        return;
    // The flag gets its former value back on every way out, an exception included, so a nested
    // call does not end the outer synchronisation early.
    const QScopedValueRollback<bool> synchronizing(SynchronizingStyle, true);
    TPluginParams &style = *CurrentPluginParams;
    // 1. The colours, with their swatches and both surfaces' copies.
    const TSlideParams colours = style.SlideParams;
    for (int which = 0; which < StyleColorCount; ++which)
        SetColor(TStyleColor(which), StyleColor(colours, TStyleColor(which)));
    // 2. The switches; a box that changes has its effects, short of the verses action.
    for (const TStyleSwitch which : {ssOutline, ssShadow, ssPageSubDivide, ssVersSubDivide, ssLinkSlides, ssWordWrap})
        SetSwitch(which, StyleSwitch(style, which), false);
    // 3. The popup's size limits.
    if (FontExtSettForm)
        FontExtSettForm->ShowSizeLimits(style.SlideParams.fontminsize, style.SlideParams.fontmaxsize);
    // 4. What the page allows.
    const TPageSwitches switches = m_host->ShownPageSwitches();
    // Comes after the style's own switches, so that what the page forces has the last word.
    ApplyPageSwitches(switches);
    m_host->AllowSecondTranslation(switches.SecondTab);
    // 5. The mode's template in the list, its background at the head of the
    // background choices.
    SelectModeTemplate();
    m_host->ShowTemplateBackgrounds(style.DefaultScheme);
    // 6. The popup's sliders.
    if (FontExtSettForm)
        FontExtSettForm->ShowSliders(style.SlideParams);
    // 7. The slide background's aspect-lock button.
    m_host->ShowSlideBackgroundAspect();
}

void TStylePanel::ApplyStyleToSurfaces()
{
    // Hands the whole style to both surfaces. For the preview the order matters: the size limits
    // are worked out from the new style, then the quotation is divided into pages, then the
    // current page is drawn.
    if (!CurrentPluginParams)
        return;
    const TSlideParams &style = CurrentPluginParams->SlideParams;
    if (TOutScreenForm *preview = this->preview()) {
        preview->Style = style;
        preview->CalcFontSizeLimits();
        // While synchronising, the preview gets the style and its limits but is not paginated or
        // redrawn.
        if (!SynchronizingStyle) {
            preview->PaginateQuote();
            preview->ShowPage(preview->CurrentPage());
            m_host->RefitReferences();
        }
    }
    if (SlideForm) {
        SlideForm->Style = style;
        if (m_host)
            m_host->UpdateLiveFontSizeLimits();
    }
}

void TStylePanel::ApplyFontParamToSurfaces()
{
    if (!CurrentPluginParams)
        return;
    // The narrower counterpart of ApplyStyleToSurfaces: only the font parameters are passed on,
    // and nothing is paginated from here.
    for (TOutScreenSurface *surface : Surfaces())
        surface->ApplyFontParam(&CurrentPluginParams->SlideParams.FontParam);
}

// ===========================================================================
// The extended font settings popup

void TStylePanel::FontExtSettToggled()
{
    // The button's checked state is the single source for both the picture and the popup, so it
    // must be final before this runs.
    const bool open = PngSBOpenFontExtSett->isChecked();
    ShowFontExtSettOpen(open);
    // QWidget::close returns a bool; the cast gives both arms of the conditional the type void.
    if (FontExtSettForm)
        open ? FontExtSettForm->OpenAbove(PColors) : void(FontExtSettForm->close());
}

void TStylePanel::HoverFontExtButton(bool over)
{
    // Remembers where the mouse is for FontExtSettDeactivated, which has no event of its own to
    // tell it.
    MouseOverFontExtButton = over;
}

// Runs when the popup loses the focus. A press on the button takes the focus away too; unchecking
// the button then would let the following click check it again and reopen the popup.
void TStylePanel::FontExtSettDeactivated()
{
    // Over the button its own click follows and closes the popup.
    if (MouseOverFontExtButton)
        return;
    // The button is unchecked before the host is told, since FontExtSettToggled reads that state.
    // The host is called directly because setChecked sends no clicked signal.
    const QSignalBlocker quiet(PngSBOpenFontExtSett);
    PngSBOpenFontExtSett->setChecked(false);
    if (m_host)
        m_host->FontExtButtonClicked();
}

// ===========================================================================
// The template list

void TStylePanel::FillTemplates()
{
    QStringList schemes;
    TOutScreenSurface::ListSchemes(schemes);
    // Clearing and refilling move the current index. The inner blocker in SelectTemplate restores
    // the blocked state it found, so this one stays in force to the end.
    const QSignalBlocker block(CBAnimScheme);
    CBAnimScheme->clear();
    CBAnimScheme->addItems(schemes);
    SelectModeTemplate();
}

void TStylePanel::SelectTemplate(const QString &name)
{
    // Template names are file names, found whatever their letter case.
    const QSignalBlocker block(CBAnimScheme);
    // A name that is not in the list gives index -1, which leaves the list without a selection;
    // TemplateChosen then switches nothing.
    CBAnimScheme->setCurrentIndex(CBAnimScheme->findText(name, Qt::MatchFixedString));
}

void TStylePanel::SelectModeTemplate()
{
    if (CurrentPluginParams)
        SelectTemplate(CurrentPluginParams->DefaultScheme);
}

void TStylePanel::TemplateChosen()
{
    // Runs before the index is checked, so the selection is shown again even if no template is
    // selected.
    if (m_host)
        m_host->ShowSelectionAgain();
    const int index = CBAnimScheme->currentIndex();
    if (index < 0 || !CurrentPluginParams || !m_host)
        return;
    m_host->SwitchTemplate(CBAnimScheme->itemText(index));
    // Recorded only after the switch, so until then it still holds the earlier choice.
    LastTemplateIndex = index;
}

void TStylePanel::SaveTemplateAs()
{
    // Saves the preview's present look as a template. Each step before the save can end the method
    // without touching the template's file.
    TOutScreenForm *preview = this->preview();
    if (!preview || !CurrentPluginParams || !AskTemplateName)
        return;
    const QString caption = MainTextMessages.value(tmSaveTemplateCaption);
    const QString oldName = CBAnimScheme->currentText();
    // Starts as the current name, so accepting the suggestion unchanged means saving over that
    // template, after the question below if its file exists.
    QString name = oldName;
    QStringList names;
    TOutScreenSurface::ListSchemes(names);
    if (!AskTemplateName(caption, MainTextMessages.value(tmSaveTemplatePrompt), name, names))
        return;
    // A name that cannot be a file name has no file to ask about; the save
    // refuses it below. An existing template is not deleted first: the save
    // replaces it whole or keeps it.
    if (QFileInfo::exists(TOutScreenSurface::GetSchemeFile(name)) &&
        ShowMessageBox(MainTextMessages.value(tmTemplateExists), caption, MsgIcon::Question, MsgButtons::YesNo,
                       window()) != mrYes)
        return;
    // SaveScheme is called on the preview, so the preview first gets the background picture of the
    // current scheme, or an empty name if there is no scheme.
    preview->FBackImg = CurrentPluginParams->Scheme ? CurrentPluginParams->Scheme->BackImg : QString();
    try {
        preview->SaveScheme(name);
    } catch (const EFileError &error) {
        ShowMessageBox(error.message(), caption, MsgIcon::Warning, MsgButtons::OK, window());
        // Leaves before the pictures are copied and the list is refilled, so the list and the
        // selected template stay as they were.
        return;
    }
    ReportTemplateCopyFailures(CopyTemplatePictures(oldName, name), window());
    // Refilling selects the mode's template, so the new name has to be selected after it. That
    // selection is silent, hence the explicit TemplateChosen, which makes the saved template the
    // one in use.
    FillTemplates();
    SelectTemplate(name);
    TemplateChosen();
}

// ===========================================================================
// The list font size

int TStylePanel::ListFontStep() const
{
    return ATB_GUI_FontSize->value();
}

void TStylePanel::ShowListFontStep(int step)
{
    const QSignalBlocker block(ATB_GUI_FontSize);
    // The slider limits the value to its range: a step of 12 is shown as 10, and ListFontStep then
    // returns 10. With the signals blocked the host hears nothing of it.
    ATB_GUI_FontSize->setValue(step);
}
