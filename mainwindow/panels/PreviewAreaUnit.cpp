/*
 * Builds the preview column and the hidden panel beside it, then moves the slide viewport between
 * the two. Construction runs in a fixed order: controls, host, menu, bindings. Afterwards strip,
 * menu and button events come in through the bound handlers, change the area's own widgets and
 * report to the host. Whether the viewport is docked is not stored apart: it is read from Panel42
 * being hidden, so that panel has to change before anything is placed. Resizes of the two dark
 * panels arrive through the event filter and lead to FitPreviewRect, which works out the geometry.
 * Without a host these steps skip the parts that need one.
 */
#include "mainwindow/panels/PreviewAreaUnit.h"

#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/window/FormControlsUnit.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QToolButton>

#include <cmath>

// Builds the controls alone and binds no strip or button handlers. The resize filters are already
// in place when it ends, while m_host is still null, so the fitting steps have to cope with a
// missing host.
TPreviewArea::TPreviewArea()
{
    setObjectName(QStringLiteral("Panel_Preview"));
    auto *areaLayout = RowLayout(this, 0, 4);

    Panel2 = NewPanel("Panel2", this);
    Panel2->setFixedWidth(380);
    auto *layout = ColumnLayout(Panel2, 0, 2);
    Label3D2 = Named(new QLabel(QStringLiteral("Предварительный просмотр"), Panel2), "Label3D2");
    Label3D21 = Named(new QLabel(QStringLiteral("Окно Слайда"), Panel2), "Label3D21");
    Label3D2->hide();
    Label3D21->hide();
    // The captions come from the two labels (the window's LocalizeMainTexts).
    CTSSelectViewport = Named(new TCoolTabSet(Panel2), "CTSSelectViewport");
    CTSSelectViewport->SetPosition(ctspBottom);
    CTSSelectViewport->Tabs()->AddStrings({QString(), QString()});
    // No OnChange handler is bound yet, so this first choice does not reach ShowViewportTab or the
    // host.
    CTSSelectViewport->SetTabIndex(0);

    // The preview (and the docked slide viewport) lie on a dark panel that
    // frames them.
    PreviewPanel = NewPanel("PreviewPanel", Panel2);
    // A child widget does not paint its palette's Window colour by itself; without this the dark
    // colour set below would not show.
    PreviewPanel->setAutoFillBackground(true);
    QPalette dark = PreviewPanel->palette();
    dark.setColor(QPalette::Window, QColor(64, 64, 64));
    PreviewPanel->setPalette(dark);
    layout->addWidget(PreviewPanel, 1);
    auto *tabs = new QHBoxLayout;
    tabs->addWidget(CTSSelectViewport, 1);
    Label3D13 = Named(new QLabel(Panel2), "Label3D13");
    Label3D13->hide();
    tabs->addWidget(Label3D13);
    layout->addLayout(tabs);

    // The slide buttons; their Tag picks the command they post.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    // Each row holds the address of a member pointer, which the loop below fills in. The order of
    // the rows is the order of the buttons from the start of the layout; the tag is independent of
    // it.
    const struct
    {
        QToolButton **button;
        const char *name;
        const char *text;
        const char *hint;
        int tag;
    } slideButtons[] = {
        {&PSBPrewievPrev, "PSBPrewievPrev", "◀", "Предыдущая страница предпросмотра", 2},
        {&PSBPrewievNext, "PSBPrewievNext", "▶", "Следующая страница предпросмотра", 3},
        {&SBShowOutScr, "SBShowOutScr", "Показать", "Показать слайд", 0},
        {&SBHideOutScr, "SBHideOutScr", "Скрыть", "Скрыть слайд", 1},
        {&PSBAllPrev, "PSBAllPrev", "◀◀", "Предыдущая страница предпросмотра и слайда", 4},
        {&PSBAllNext, "PSBAllNext", "▶▶", "Следующая страница предпросмотра и слайда", 5},
        {&PSBBlankSlide, "PSBBlankSlide", "□", "Показать пустой слайд", 8},
        {&PSBBlackScreen, "PSBBlackScreen", "■", "Затемнение экрана", 7},
    };
    for (const auto &b : slideButtons) {
        *b.button = NewButton(b.name, QString::fromUtf8(b.text), QString::fromUtf8(b.hint), Panel2);
        (*b.button)->setAutoRaise(false);
        (*b.button)->setProperty("Tag", b.tag);
        (*b.button)->setMinimumHeight(28);
        // Tags 0 and 1, the show and hide buttons, get stretch 2 and the other six get 1, so each
        // of the two has 2 of 10 shares of the width.
        buttons->addWidget(*b.button, b.tag <= 1 ? 2 : 1);
    }
    for (QToolButton *button : {SBShowOutScr, SBHideOutScr}) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    layout->addLayout(buttons);
    areaLayout->addWidget(Panel2);

    // The slide viewport's own panel beside the preview, while it is undocked.
    Panel42 = NewPanel("Panel42", this);
    Panel42->setFixedWidth(328);
    auto *real = ColumnLayout(Panel42, 0, 2);
    PreviewRealPanel = NewPanel("PreviewRealPanel", Panel42);
    PreviewRealPanel->setAutoFillBackground(true);
    PreviewRealPanel->setPalette(dark);
    CTSRealViewport = Named(new TCoolTabSet(Panel42), "CTSRealViewport");
    CTSRealViewport->SetPosition(ctspBottom);
    CTSRealViewport->Tabs()->Add(QString());
    CTSRealViewport->SetTabIndex(0);
    real->addWidget(PreviewRealPanel, 1);
    real->addWidget(CTSRealViewport);
    // Level with the preview: the space of the slide buttons under the strip.
    real->addSpacing(buttons->sizeHint().height() + layout->spacing());
    // An explicit hide keeps the panel hidden when the window is shown later, and so makes docked
    // the starting state.
    Panel42->hide();
    areaLayout->addWidget(Panel42);

    // The preview and the slide viewport follow their panels' sizes.
    PreviewPanel->installEventFilter(this);
    PreviewRealPanel->installEventFilter(this);
}

// The delegated constructor has made the controls before this body runs. The menu must come before
// bindControls, which connects its actions only if the menu exists.
TPreviewArea::TPreviewArea(std::unique_ptr<TPreviewHost> host, QWidget *menuOwner) : TPreviewArea()
{
    m_host = std::move(host);
    createViewportMenu(menuOwner);
    bindControls();
}

TPreviewArea::~TPreviewArea() = default;

void TPreviewArea::createViewportMenu(QWidget *owner)
{
    // Over tab 1 and on the undocked strip: undock, dock. The menu's two
    // items that were never shown have no counterpart.
    PMSelViewport = Named(new QMenu(owner), "PMSelViewport");
    NUnDocSlideViewport = Named(PMSelViewport->addAction(QStringLiteral("&Отсоединить окно слайда")),
                                "NUnDocSlideViewport");
    NDocSlideViewport = Named(PMSelViewport->addAction(QStringLiteral("&Совместить окно слайда с предпросмотром")),
                              "NDocSlideViewport");
    // This strip keeps the menu for good, while CTSSelectViewport is given it only as the mouse
    // moves over its slide tab.
    CTSRealViewport->SetPopupMenu(PMSelViewport);
}

void TPreviewArea::bindControls()
{
    // Both strips share the handlers. The undocked strip has the single tab 0, which counts as
    // vtPreview here: choosing it brings the preview up, and hovering over it clears the popup of
    // CTSSelectViewport, not its own.
    for (TCoolTabSet *strip : {CTSSelectViewport, CTSRealViewport}) {
        strip->OnChange = [this](int newTab, bool &) { ShowViewportTab(newTab); };
        strip->OnMouseOnTab = [this](int tab, int, int) { OfferViewportMenu(tab); };
        strip->OnMouseTabLive = [this](int) { WithdrawViewportMenu(); };
    }
    if (PMSelViewport) {
        connect(PMSelViewport, &QMenu::aboutToShow, this, [this] { PrepareViewportMenu(); });
        connect(NUnDocSlideViewport, &QAction::triggered, this, [this] { UndockSlideViewport(); });
        connect(NDocSlideViewport, &QAction::triggered, this, [this] { DockSlideViewport(); });
    }
    // A press of any mouse button reaches the host through the filter.
    for (QToolButton *button : SlideButtons()) {
        // A left click reaches the host twice, first as a press through the event filter and then
        // as this click; the host decides which of them acts.
        connect(button, &QToolButton::clicked, this, [this, button] {
            if (m_host)
                m_host->SlideButtonClicked(button);
        });
        button->installEventFilter(this);
    }
}

QList<QToolButton *> TPreviewArea::SlideButtons() const
{
    return {SBShowOutScr, SBHideOutScr, PSBPrewievPrev, PSBPrewievNext,
            PSBAllPrev,   PSBAllNext,   PSBBlackScreen, PSBBlankSlide};
}

QWidget *TPreviewArea::ViewHolder() const
{
    return PreviewPanel;
}

QWidget *TPreviewArea::DialogAnchor() const
{
    return Panel2;
}

// The counts are tested because the strip has no slide tab while the viewport is undocked;
// DockSlideViewport then takes the caption from the same label. The leading space is put there
// too, so the two places must stay alike.
void TPreviewArea::LocalizeTabCaptions()
{
    TCoolTabList *viewportTabs = CTSSelectViewport->Tabs();
    if (viewportTabs->Count() > vtPreview)
        viewportTabs->Put(vtPreview, Label3D2->text());
    if (viewportTabs->Count() > vtSlide)
        viewportTabs->Put(vtSlide, QLatin1Char(' ') + Label3D21->text());
    if (CTSRealViewport->Tabs()->Count() > 0)
        CTSRealViewport->Tabs()->Put(0, Label3D21->text());
}

void TPreviewArea::ShowFrameRate(bool shown)
{
    Label3D13->setVisible(shown);
}

// isVisible() also needs the parents to be shown, so a hidden window reads as no frame rate shown
// even when the label itself is switched on.
bool TPreviewArea::FrameRateShown() const
{
    return Label3D13->isVisible();
}

void TPreviewArea::SetFrameRateText(const QString &text)
{
    Label3D13->setText(text);
}

// isHidden() looks at the panel's own state. With isVisible() a hidden window would make an
// undocked viewport pass for a docked one.
bool TPreviewArea::SlideViewportDocked() const
{
    return Panel42->isHidden();
}

// ===========================================================================
// The tabs

void TPreviewArea::ShowViewportTab(int tab)
{
    if (!m_host)
        return;
    m_host->ViewportTabChosen(tab);
    QWidget *preview = m_host->Preview();
    QWidget *viewport = m_host->SlideViewport();
    if (tab == vtPreview) {
        if (preview)
            preview->show();
        // An undocked viewport has its own panel and stays on view beside the preview.
        if (viewport && SlideViewportDocked())
            viewport->hide();
    } else if (tab == vtSlide) {
        if (viewport) {
            // Picture and place are brought up to date before the viewport is shown, so it does
            // not appear with old ones.
            m_host->RefreshSlideViewport();
            PlaceSlideViewport();
            viewport->show();
        }
        if (preview)
            preview->hide();
    }
}

// A tab the strip does not have is ignored, such as a stored 1 while only the preview's tab is
// left.
void TPreviewArea::SelectViewportTab(int tab)
{
    if (tab >= 0 && tab < CTSSelectViewport->Tabs()->Count())
        CTSSelectViewport->SetTabIndex(tab);
}

void TPreviewArea::OfferViewportMenu(int tab)
{
    CTSSelectViewport->SetPopupMenu(tab == vtSlide ? PMSelViewport : nullptr);
}

void TPreviewArea::WithdrawViewportMenu()
{
    CTSSelectViewport->SetPopupMenu(nullptr);
}

void TPreviewArea::PrepareViewportMenu()
{
    // Both strips use this one menu, so the docked state decides which of the two items it offers,
    // and exactly one is visible.
    NUnDocSlideViewport->setVisible(Panel42->isHidden());
    NDocSlideViewport->setVisible(!Panel42->isHidden());
}

// ===========================================================================
// Undocking and docking

namespace {

// Lays a panel out now and then its parent, which gives the panel its new
// size, so that the widths read next are the new ones.
void layOutPreviewArea(QWidget *area)
{
    // activate() lays out at once. Left to itself, Qt would do it on a later event, and
    // PlaceSlideViewport would fit the viewport to the old sizes.
    if (area->layout())
        area->layout()->activate();
    if (QWidget *parent = area->parentWidget(); parent && parent->layout())
        parent->layout()->activate();
}

} // namespace

// Panel42 shown or hidden beside the preview: it takes its room from the
// panel beside the area or gives it back (the plan keeping its share there).
void TPreviewArea::showViewportPanel(bool shown)
{
    // The host receives the change as a function, so it can act both before and after the widths
    // move. It has to run it before returning, because docking and undocking go on to place the
    // viewport by the panel's new state.
    const auto change = [this, shown] {
        Panel42->setVisible(shown);
        layOutPreviewArea(this);
    };
    if (m_host)
        m_host->ChangeRoomBeside(change);
    else
        change();
}

void TPreviewArea::UndockSlideViewport()
{
    // The strip leaves the slide tab before that tab is deleted, so its current tab is one that
    // remains. The count test lets a second undock pass without deleting anything.
    CTSSelectViewport->SetTabIndex(vtPreview);
    if (CTSSelectViewport->Tabs()->Count() > vtSlide)
        CTSSelectViewport->Tabs()->Delete(vtSlide);

    // The panel is shown first: PlaceSlideViewport reads the docked state from it and would
    // otherwise lay the viewport over the preview's bounds.
    showViewportPanel(true);
    if (QWidget *viewport = m_host ? m_host->SlideViewport() : nullptr) {
        // setParent() hides a widget in Qt, hence the show() once it has its place.
        viewport->setParent(PreviewRealPanel);
        PlaceSlideViewport();
        viewport->show();
    }
    if (m_host)
        m_host->SlideViewportUndocked(true);
}

void TPreviewArea::DockSlideViewport()
{
    // Hiding the panel first makes PlaceSlideViewport below take the docked branch and copy the
    // preview's bounds.
    showViewportPanel(false);
    QWidget *viewport = m_host ? m_host->SlideViewport() : nullptr;
    if (viewport) {
        viewport->hide();
        // The viewport gives up its own aspect before it is placed over the preview, whose bounds
        // it then has to fill.
        m_host->ReleaseSlideViewportAspect();
        viewport->setParent(PreviewPanel);
        PlaceSlideViewport();
    }
    // The slide tab is added only when the preview's tab stands alone, so docking twice does not
    // make a second one.
    if (CTSSelectViewport->Tabs()->Count() == 1)
        CTSSelectViewport->Tabs()->Add(QLatin1Char(' ') + Label3D21->text());
    // With the preview's tab current the viewport stays hidden behind it until ShowViewportTab
    // brings it up.
    if (viewport && CTSSelectViewport->TabIndex() == vtSlide)
        viewport->show();
    if (m_host)
        m_host->SlideViewportUndocked(false);
}

// ===========================================================================
// Fitting

void TPreviewArea::FitPreview()
{
    QWidget *preview = m_host ? m_host->Preview() : nullptr;
    if (!preview)
        return;
    const QSize target = m_host->PreviewTarget();
    const QRect bounds = FitPreviewRect(PreviewPanel->width(), PreviewPanel->height(), target.width(), target.height());
    // With no usable size yet the preview keeps its present geometry; a later resize of the panel
    // fits it again.
    if (bounds.isNull())
        return;
    // The frame takes 6 pixels from each side, so a panel 4 wide would give -2; the size is held
    // at 1 or more.
    preview->setGeometry(bounds.x(), bounds.y(), qMax(bounds.width(), 1), qMax(bounds.height(), 1));
    // This comes after the preview's new geometry, which the docked viewport copies.
    if (SlideViewportDocked())
        PlaceSlideViewport();
}

void TPreviewArea::PlaceSlideViewport()
{
    QWidget *viewport = m_host ? m_host->SlideViewport() : nullptr;
    QWidget *preview = m_host ? m_host->Preview() : nullptr;
    if (!viewport || !preview)
        return;
    // The bounds are copied even while the preview is hidden, as a hidden widget keeps its
    // geometry.
    if (SlideViewportDocked()) {
        viewport->setGeometry(preview->geometry());
        return;
    }
    // Panel42 is narrower than the preview's panel: the viewport is fitted
    // to the output inside its own panel as the preview is inside its one.
    const QSize target = m_host->PreviewTarget();
    const QRect bounds =
        FitPreviewRect(PreviewRealPanel->width(), PreviewRealPanel->height(), target.width(), target.height());
    if (!bounds.isNull())
        viewport->setGeometry(bounds.x(), bounds.y(), qMax(bounds.width(), 1), qMax(bounds.height(), 1));
}

bool TPreviewArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // The slide buttons are the area's only tool buttons it watches.
        if (auto *button = qobject_cast<QToolButton *>(watched); button && m_host)
            m_host->SlideButtonPressed(button);
    } else if (event->type() == QEvent::Resize) {
        // A resize of PreviewRealPanel matters only while the viewport lies in it; docked, the
        // viewport follows the preview through FitPreview.
        if (watched == PreviewPanel)
            FitPreview();
        else if (watched == PreviewRealPanel && !SlideViewportDocked())
            PlaceSlideViewport();
    }
    // The event is watched and not consumed, so buttons and panels still handle it themselves.
    return QWidget::eventFilter(watched, event);
}

// pw and ph are the panel's sides, ow and oh the output's. The larger of the ratios ow/pw and
// oh/ph names the side that fills the panel; the other is shortened to keep the output's aspect
// and centred. Fractions are cut off, so the aspect is kept to within a few pixels.
QRect FitPreviewRect(int pw, int ph, int ow, int oh)
{
    // The ratios would be infinite or negative (a panel not laid out yet, an
    // output of -1 x -1).
    if (pw <= 0 || ph <= 0 || ow <= 0 || oh <= 0)
        return QRect();
    const float rw = float(ow) / float(pw);
    const float rh = float(oh) / float(ph);
    const float panelRatio = float(pw) / float(ph);
    // Equal ratios mean equal aspects, and only the frame is taken off: an 800 x 600 output in a
    // 400 x 300 panel gives (3, 3, 394, 294).
    if (rw == rh)
        return QRect(3, 3, pw - 6, ph - 6);
    // The output is wider than the panel, so the height shrinks. For 1920 x 1080 in 380 x 300,
    // 1920 / 1.267 is cut to 1515, 1515 / 1080 is about 1.403, and 300 / 1.403 is cut to 213. The
    // result is (3, 46, 374, 207).
    if (rw > rh) {
        const int h = int(std::trunc(float(ph) / (float(int(std::trunc(float(ow) / panelRatio))) / float(oh))));
        return QRect(3, (ph - h) / 2 + 3, pw - 6, h - 6);
    }
    // The output is taller in proportion, so the width shrinks. For 1024 x 768 in 380 x 250, 768 *
    // 1.52 is cut to 1167, 1167 / 1024 is about 1.14, and 380 divided by that is cut to 333. The
    // result is (26, 3, 327, 244).
    const int w = int(std::trunc(float(pw) / (float(int(std::trunc(float(oh) * panelRatio))) / float(ow))));
    return QRect((pw - w) / 2 + 3, 3, w - 6, ph - 6);
}
