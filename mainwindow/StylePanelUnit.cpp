/*
 * Builds the style column from top to bottom in the constructor: option switches, colour row,
 * template list, background group and font size bar. The controls get no values from a style and
 * no handlers here, so they stay inert until others bind and fill them. The small methods below
 * the constructor translate a colour or switch number into its control, which lets callers treat
 * the controls as a table. The two pictures of the open button are made once and swapped later by
 * index.
 */
#include "mainwindow/StylePanelUnit.h"

#include "core/ControlClassesUnit.h"
#include "mainwindow/FormControlsUnit.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

// The pictures of the popup's open button: a chevron pointing up while the
// popup is closed (item 0), down while it is open (item 1).
QIcon fontExtSettIcon(bool open)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath chevron;
    // The y axis points down, so closed (11, 6, 11) puts the middle point on top and open (5, 10,
    // 5) puts it at the bottom.
    chevron.moveTo(3, open ? 5 : 11);
    chevron.lineTo(8, open ? 10 : 6);
    chevron.lineTo(13, open ? 5 : 11);
    painter.setPen(QPen(QColor(40, 40, 40), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevron);
    return QIcon(pixmap);
}

} // namespace

TStylePanel::TStylePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel19"));
    setFixedWidth(210);
    // Whatever is added to this column appears in the order of the calls, so moving a block of
    // this constructor moves it on screen.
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
    // The row's controls are created as children of the panel; adding them to this layout makes
    // PColors their parent, so hiding or moving PColors takes them along.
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
        // A 20 pixel icon in a 26 pixel button leaves three pixels on each side.
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(26, 26);
    }
    PngSBOpenFontExtSett = NewButton("PngSBOpenFontExtSett", QString(), QStringLiteral("Больше настроек..."), this);
    PngSBOpenFontExtSett->setCheckable(true);
    // The order is fixed: ShowFontExtSettOpen takes item 0 for closed and item 1 for open. The
    // button starts with item 0.
    PngILFontExtSett = {fontExtSettIcon(false), fontExtSettIcon(true)};
    PngSBOpenFontExtSett->setIcon(PngILFontExtSett.value(0));
    PngSBOpenFontSettSaveAs = NewButton("PngSBOpenFontSettSaveAs", QString(),
                                        QStringLiteral("Сохранить текущие настройки\nв новый шаблон слайда"), this);
    PngSBOpenFontSettSaveAs->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The list type is spelled out because buttons and check boxes have different pointer types
    // and no common one would be deduced. The order puts each switch right after the colour it
    // turns on, which differs from the order in ColorButton and SwitchBox.
    for (QWidget *w : std::initializer_list<QWidget *>{SBTextColor, SBReferColor, SBOutLineColor, CBOutLineActive,
                                                       SBShadowColor, CBShadowActive})
        colours->addWidget(w);
    // The stretch takes the spare width, keeping the colours at the left and the two settings
    // buttons at the right edge.
    colours->addStretch(1);
    colours->addWidget(PngSBOpenFontExtSett);
    colours->addWidget(PngSBOpenFontSettSaveAs);
    layout->addWidget(PColors);

    // The combo box is made before its label because the label is given a pointer to it; the label
    // is still added to the column first and so stands above.
    CBAnimScheme = Named(new QComboBox(this), "CBAnimScheme");
    CBAnimScheme->setToolTip(QStringLiteral("Шаблон слайда"));
    layout->addWidget(NewLabel("LAnimScheme", QStringLiteral("&Шаблон слайда:"), this, CBAnimScheme));
    layout->addWidget(CBAnimScheme);

    // Backgrounds: the slide and the common background as pictures that open
    // their pickers, the common background's switch and the small buttons.
    GBBackGr = Named(new QGroupBox(this), "GBBackGr");
    auto *backgrounds = new QGridLayout(GBBackGr);
    backgrounds->setContentsMargins(4, 4, 4, 4);
    backgrounds->setSpacing(2);
    PngSBSelSlideBg = NewButton("PngSBSelSlideBg", QString(), QStringLiteral("Фон Слайда"), GBBackGr);
    PngSBSelCommonBg = NewButton("PngSBSelCommonBg", QString(), QStringLiteral("Общий фон"), GBBackGr);
    for (QToolButton *button : {PngSBSelSlideBg, PngSBSelCommonBg}) {
        button->setFixedSize(64, 48);
        button->setIconSize(QSize(58, 42));
        // With auto-raise off the frame is drawn all the time, not just under the mouse.
        button->setAutoRaise(false);
    }
    PSBSelSlideBgAspectRatio = NewButton("PSBSelSlideBgAspectRatio", QString(),
                                         QStringLiteral("Зафиксировать пропорции\nФона Слайда"), GBBackGr);
    PSBSelCommonBgAspectRatio = NewButton("PSBSelCommonBgAspectRatio", QString(),
                                          QStringLiteral("Зафиксировать пропорции\nОбщего Фона"), GBBackGr);
    PSBSlideBgToCommonBg = NewButton("PSBSlideBgToCommonBg", QString(),
                                     QStringLiteral("Скопировать Фон слайда\nв Общий фон"), GBBackGr);
    PSBCommonBgToSlideBg = NewButton("PSBCommonBgToSlideBg", QString(),
                                     QStringLiteral("Скопировать Общий фон\nв Фон слайда"), GBBackGr);
    for (QToolButton *button :
         {PSBSelSlideBgAspectRatio, PSBSelCommonBgAspectRatio, PSBSlideBgToCommonBg, PSBCommonBgToSlideBg})
        button->setFixedSize(16, 19);
    PngSBShowingBackGr = NewButton("PngSBShowingBackGr", QString(), QStringLiteral("Отображение общего фона"),
                                   GBBackGr);
    PngSBShowingBackGr->setFixedSize(26, 48);
    PngSBShowingBackGr->setIconSize(QSize(22, 40));
    PngSBShowingBackGr->setProperty("Tag", 6);
    // This layout has no parent until it is added to the grid below, which then owns it; its
    // buttons are already children of the group.
    auto *smallButtons = new QVBoxLayout;
    smallButtons->setSpacing(1);
    // From top to bottom: the slide's lock, the two copy buttons, the common background's lock.
    // Four buttons of 19 with three gaps of 1 make 79 pixels, so this stack and not the 48 pixel
    // pictures sets the height of the grid row.
    for (QToolButton *button :
         {PSBSelSlideBgAspectRatio, PSBSlideBgToCommonBg, PSBCommonBgToSlideBg, PSBSelCommonBgAspectRatio})
        smallButtons->addWidget(button);
    // The list is put into no layout and hidden at once, so it takes no room in the group; as a
    // child of the group it is deleted with it.
    LBBackGrFiles = NewList("LBBackGrFiles", GBBackGr);
    LBBackGrFiles->hide();
    NShowBGrImgMedium = new QAction(QStringLiteral("Средний размер миниатюр"), LBBackGrFiles);
    NShowBGrImgMedium->setObjectName(QStringLiteral("NShowBGrImgMedium"));
    NShowBGrImgMedium->setCheckable(true);
    LBBackGrFiles->addAction(NShowBGrImgMedium);
    // This policy makes the list's popup from the actions added to it, so the item needs no menu
    // of its own.
    LBBackGrFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The label spans all four columns of row 0; row 1 holds the slide picture, the small buttons,
    // the common picture and the switch in columns 0 to 3.
    backgrounds->addWidget(NewLabel("LBackGr", QStringLiteral("&Фон:"), GBBackGr, PngSBSelSlideBg), 0, 0, 1, 4);
    backgrounds->addWidget(PngSBSelSlideBg, 1, 0);
    backgrounds->addLayout(smallButtons, 1, 1);
    backgrounds->addWidget(PngSBSelCommonBg, 1, 2);
    backgrounds->addWidget(PngSBShowingBackGr, 1, 3);
    layout->addWidget(GBBackGr);
    // The stretch takes the spare height and pushes the track bar to the bottom of the column.
    layout->addStretch(1);

    // A track bar of the kind the language files translate the hint of.
    ATB_GUI_FontSize = Named(new TAdvTrackBar(Qt::Horizontal, this), "ATB_GUI_FontSize");
    ATB_GUI_FontSize->setRange(0, 10);
    // A slider's default page step is 10, which would jump across the whole range of 0 to 10; with
    // 1 a click beside the handle moves it one size.
    ATB_GUI_FontSize->setPageStep(1);
    ATB_GUI_FontSize->setToolTip(QStringLiteral("Размер шрифта списков"));
    layout->addWidget(ATB_GUI_FontSize);
}

QList<QWidget *> TStylePanel::HintControls() const
{
    return {SBTextColor, SBReferColor, SBOutLineColor, SBShadowColor, CBOutLineActive, CBShadowActive};
}

QToolButton *TStylePanel::ColorButton(TStyleColor which) const
{
    // The entries must stand in the order of TStyleColor, since the value is used directly as the
    // index. A reordered enum would still compile but return the wrong button, and the value must
    // be below StyleColorCount.
    QToolButton *const buttons[StyleColorCount] = {SBTextColor, SBReferColor, SBOutLineColor, SBShadowColor};
    return buttons[which];
}

QCheckBox *TStylePanel::SwitchBox(TStyleSwitch which) const
{
    // The order is that of TStyleSwitch, with the outline and shadow switches before the four
    // options. The index is not checked, so a new switch needs its box here at the matching place.
    QCheckBox *const boxes[] = {CBOutLineActive, CBShadowActive, CBPageSubDiv, CBVersSubDiv, CBLinkSlides, CBWordWrap};
    return boxes[which];
}

void TStylePanel::ShowFontExtSettOpen(bool open)
{
    // Only the picture changes here; the button's checked state and the popup itself stay as they
    // are.
    PngSBOpenFontExtSett->setIcon(PngILFontExtSett.value(open ? 1 : 0));
    PngSBOpenFontExtSett->update();
}
