// The tab strip widget: its seven pictures drawn by code, the arrows, and the
// painting and input of the strip (its rules are in CoolTabModel.cpp).
#include "mainwindow/lists/CoolTabSet.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

// Red goes into the lowest byte: rgb(0xE0, 0xDF, 0xE3) is 0xE3DFE0, the reverse of the order in a
// QRgb.
constexpr TColor rgb(int r, int g, int b)
{
    return TColor(r) | TColor(g) << 8 | TColor(b) << 16;
}

// The colours of the pictures and of the strip's background.
constexpr TColor OutlineColor = 10591645; // RGB 9D9DA1
constexpr TColor LightColor = rgb(0xE0, 0xDF, 0xE3);
constexpr TColor PaleColor = rgb(0xF6, 0xF5, 0xF7);
constexpr TColor InactiveTopColor = rgb(0xE1, 0xE0, 0xE4);
constexpr TColor BaseLineColor = 10329505;
constexpr TColor GradientTopColor = 16184823;
constexpr TColor GradientBottomColor = 14737379;

// Indexed by TCoolTabPicture, so the order here must follow that enum; a name out of place would
// fetch another picture.
const char *const ResourceNames[ctpCount] = {
    "COOLTABSET_ABODY", "COOLTABSET_ALEFT",  "COOLTABSET_ARIGHT",   "COOLTABSET_UBODY",
    "COOLTABSET_ULEFT", "COOLTABSET_URIGHT", "COOLTABSET_URIGHT_E",
};

QColor qcolor(TColor color)
{
    return TColorToQColor(color);
}

// A body column: the selected tab's two light rows, a gradient to the pale
// colour, a white row and the outline; the other tabs' gradient from a
// slightly darker top, a light row and the outline.
QImage bodyPicture(bool active)
{
    const int height = active ? TCoolTabModel::ActiveHeight : TCoolTabModel::InactiveHeight;
    // One pixel wide is enough, because drawTab stretches the column to the width of the caption.
    QImage image(1, height, QImage::Format_RGB32);
    QPainter painter(&image);
    if (active) {
        painter.fillRect(QRect(0, 0, 1, 2), qcolor(LightColor));
        // With a height of 20 the gradient fills rows 2 to 17, between the two light rows and the
        // white row 18 and outline row 19.
        GradientFillRect(painter, LightColor, PaleColor, QRect(0, 2, 1, height - 4), true);
        painter.fillRect(QRect(0, height - 2, 1, 1), qcolor(clWhite));
    } else {
        GradientFillRect(painter, InactiveTopColor, PaleColor, QRect(0, 0, 1, height - 2), true);
        painter.fillRect(QRect(0, height - 2, 1, 1), qcolor(LightColor));
    }
    painter.fillRect(QRect(0, height - 1, 1, 1), qcolor(OutlineColor));
    return image;
}

// A sloped right edge `width` wide: the body of each row up to a 45-degree
// edge of a white and an outline pixel, transparent (red) below it.
QImage slopePicture(const QImage &body, int width)
{
    const int height = body.height();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The edge moves one pixel left with each row. With a width of 10, row 3 has its outline
        // at x = 6, white at 5, body at 0 to 4 and red from 7 on; from row 10 down the whole row
        // is red.
        const int edge = width - 1 - y;
        for (int x = 0; x < width; ++x) {
            TColor color = clRed;
            if (x == edge || (x < edge && y == height - 1))
                color = OutlineColor;
            else if (x == edge - 1)
                color = clWhite;
            else if (x < edge)
                color = QColorToTColor(body.pixelColor(0, y));
            // The pictures are in RGB32, without transparency, so the key colour has to stand for
            // it until withTransparentKey runs.
            image.setPixelColor(x, y, qcolor(color));
        }
    }
    return image;
}

// Draws each picture as it looks with the strip at the top; ReLoadImages turns it over for the
// bottom. A value that is no picture gives a null image.
QImage drawResource(TCoolTabPicture picture)
{
    switch (picture) {
    case ctpActiveBody:
        return bodyPicture(true);
    case ctpInactiveBody:
        return bodyPicture(false);
    case ctpActiveLeft: {
        // An outline and a white column; the bottom corner cut off.
        const int height = TCoolTabModel::ActiveHeight;
        QImage image(TCoolTabModel::ActiveLeftWidth, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            const bool bottom = y == height - 1;
            image.setPixelColor(0, y, qcolor(bottom ? clRed : OutlineColor));
            image.setPixelColor(1, y, qcolor(bottom ? OutlineColor : clWhite));
        }
        return image;
    }
    case ctpInactiveLeft: {
        // A parting line, outline beside white, that keeps clear of the top.
        const QImage body = bodyPicture(false);
        const int height = body.height();
        QImage image(TCoolTabModel::InactiveLeftWidth, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            // The first three rows keep the colours of the body, so the line starts at row 3; the
            // bottom row is outline in both columns.
            const bool line = y >= 3 || y == height - 1;
            image.setPixelColor(0, y, line ? qcolor(OutlineColor) : body.pixelColor(0, y));
            image.setPixelColor(1, y,
                                y == height - 1 ? qcolor(OutlineColor) : line ? qcolor(clWhite) : body.pixelColor(0, y));
        }
        return image;
    }
    case ctpInactiveRight: {
        const QImage body = bodyPicture(false);
        // No edge of its own: the body column is repeated over the full width, and the parting
        // line comes from the left picture of the next tab.
        QImage image(TCoolTabModel::InactiveRightWidth, body.height(), QImage::Format_RGB32);
        for (int y = 0; y < body.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, body.pixelColor(0, y));
        return image;
    }
    case ctpActiveRight:
        return slopePicture(bodyPicture(true), TCoolTabModel::ActiveRightWidth);
    case ctpLastRight:
        return slopePicture(bodyPicture(false), TCoolTabModel::LastRightWidth);
    case ctpCount:
        break;
    }
    return QImage();
}

// The red key colour made transparent.
QImage withTransparentKey(const QImage &picture)
{
    // A format with an alpha channel is needed before pixels can be cleared. The comparison leaves
    // alpha out, since converted pixels are opaque, and matches pure red exactly, so any other
    // shade stays.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(255, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
    }
    return image;
}

} // namespace

QString CoolTabSetResourceName(TCoolTabPicture picture)
{
    // A value outside the enum gives a null string instead of reading past the table.
    return picture >= 0 && picture < ctpCount ? QString::fromLatin1(ResourceNames[picture]) : QString();
}

// Finds a picture by its exact name, case included; an unknown name gives a null image. The result
// has no alpha channel, so transparent places are still red here.
QImage CoolTabSetResource(const QString &name)
{
    for (int i = 0; i < ctpCount; ++i)
        if (name == QLatin1String(ResourceNames[i]))
            return drawResource(TCoolTabPicture(i)).convertToFormat(QImage::Format_RGB888);
    return QImage();
}

// ===========================================================================
// TCoolTabSetScroll

TCoolTabSetScroll::TCoolTabSetScroll(QWidget *parent) : QWidget(parent)
{
    // Moves must arrive with no button held, or the arrow would not light up under the pointer.
    setMouseTracking(true);
}

void TCoolTabSetScroll::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Picture);
}

void TCoolTabSetScroll::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        OnMouseMove();
    // Accepted here so that the move does not go on to the strip below and count as hovering over
    // a tab.
    event->accept();
}

void TCoolTabSetScroll::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown)
        OnMouseDown();
    // Likewise kept from the strip, where the press would select the tab under the arrow.
    event->accept();
}

void TCoolTabSetScroll::leaveEvent(QEvent *)
{
    if (OnMouseLive)
        OnMouseLive();
}

// ===========================================================================
// TCoolTabSet

TCoolTabSet::TCoolTabSet(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    QFont active = font();
    active.setBold(true);
    m_fonts[ctfActive] = {active, clBlue};
    m_fonts[ctfActiveSecond] = {font(), clBlue};
    m_fonts[ctfUnActive] = {font(), clMaroon};
    // Fills the tab pictures, which the arrows do not need; so it can run before they exist.
    ReLoadImages();

    m_scrollLeft = new TCoolTabSetScroll(this);
    // The tag tells the two arrows apart in the handlers below: 1 is the left one.
    m_scrollLeft->Tag = 1;
    m_scrollRight = new TCoolTabSetScroll(this);
    for (TCoolTabSetScroll *scroll : {m_scrollLeft, m_scrollRight}) {
        scroll->setObjectName(scroll->Tag == 1 ? QStringLiteral("ScrollLeft") : QStringLiteral("ScrollRight"));
        scroll->hide();
        scroll->OnMouseMove = [this, scroll] { ScrollMouseMove(scroll); };
        scroll->OnMouseLive = [this, scroll] { ScrollMouseLive(scroll); };
        scroll->OnMouseDown = [this, scroll] {
            if (scroll->Tag == 1)
                ScrollLeftMouseDown();
            else
                ScrollRightMouseDown();
        };
    }
    resize(100, ActiveHeight);
    // Called directly because a hidden widget gets its resize event only when it is shown. It also
    // gives the arrows their size, which DrawScroll needs for their pictures.
    WMSize(width(), height());
    DrawScroll(m_scrollLeft, false, true);
    DrawScroll(m_scrollRight, false, false);
}

TCoolTabSet::~TCoolTabSet()
{
    // The arrows go while the strip they report to still stands.
    delete m_scrollLeft;
    delete m_scrollRight;
}

void TCoolTabSet::SetFont(TCoolTabFontRole role, const TCoolTabFont &font)
{
    m_fonts[role] = font;
    // Another font changes the caption widths, so the tabs are measured again as well as painted.
    Repaint();
}

void TCoolTabSet::SetActiveFont(const TCoolTabFont &font)
{
    SetFont(ctfActive, font);
}

void TCoolTabSet::SetActiveSecondFont(const TCoolTabFont &font)
{
    SetFont(ctfActiveSecond, font);
}

void TCoolTabSet::SetUnActiveFont(const TCoolTabFont &font)
{
    SetFont(ctfUnActive, font);
}

void TCoolTabSet::SetBackGradient(bool value)
{
    m_backGradient = value;
    Invalidate();
}

void TCoolTabSet::SetShowHint(bool value)
{
    m_showHint = value;
}

void TCoolTabSet::SetTopLine(int value)
{
    TCoolTabModel::SetTopLine(value);
    DrawScroll(m_scrollLeft, false, true);
    DrawScroll(m_scrollRight, false, false);
}

void TCoolTabSet::SetPosition(TCoolTabSetPosition value)
{
    // The position has to be set first, since ReLoadImages asks for it to decide on mirroring.
    TCoolTabModel::SetPosition(value);
    ReLoadImages();
}

void TCoolTabSet::Repaint()
{
    DrawScroll(m_scrollLeft, false, true);
    DrawScroll(m_scrollRight, false, false);
    // Changed measures the tabs and schedules a paint; the call after it paints at once.
    Changed();
    repaint();
}

void TCoolTabSet::ReLoadImages()
{
    for (int i = 0; i < ctpCount; ++i) {
        const QImage picture = withTransparentKey(CoolTabSetResource(CoolTabSetResourceName(TCoolTabPicture(i))));
        // The pictures hang from a line at the top, so a strip at the bottom takes them upside
        // down.
        m_pictures[i] = Position() == ctspBottom ? MirrorImage(picture) : picture;
    }
    update();
}

QImage TCoolTabSet::MirrorImage(const QImage &image)
{
    return image.mirrored(false, true);
}

void TCoolTabSet::DrawGradient(QPainter &painter, const QRect &rect, TColor start, TColor end, bool vertical)
{
    GradientFillRect(painter, start, end, rect, vertical);
}

// Makes a new picture in the arrow's present size, so it has to run after each change of that
// size. `hovered` affects the frame's colour alone, and `left` gives the direction of the
// triangle.
void TCoolTabSet::DrawScroll(TCoolTabSetScroll *scroll, bool hovered, bool left)
{
    if (!scroll)
        return;
    const QSize size = scroll->size();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qcolor(clBtnFace));
    QPainter painter(&picture);
    painter.setPen(qcolor(hovered ? clNavy : OutlineColor));
    // A one-pixel pen draws a rectangle one pixel larger than its size, hence the subtraction.
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    // A small triangle pointing the way the tabs move.
    const qreal cx = size.width() / 2.0, cy = size.height() / 2.0 + (left ? 0.5 : 0.0);
    // The tip lies 2.5 pixels to one side of the centre and the base 2 to the other: in an arrow
    // 12 wide the left triangle runs from 3.5 to 8.
    const qreal tip = left ? cx - 2.5 : cx + 2.5, base = left ? cx + 2.0 : cx - 2.0;
    QPainterPath arrow;
    arrow.moveTo(tip, cy);
    arrow.lineTo(base, cy - 4.5);
    arrow.lineTo(base, cy + 4.5);
    arrow.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, palette().color(QPalette::ButtonText));
    // The painter must let go of the image before the arrow takes it over.
    painter.end();
    scroll->Picture = picture;
    scroll->update();
}

void TCoolTabSet::ScrollMouseMove(TCoolTabSetScroll *scroll)
{
    DrawScroll(scroll, true, scroll->Tag == 1);
}

void TCoolTabSet::ScrollMouseLive(TCoolTabSetScroll *scroll)
{
    DrawScroll(scroll, false, scroll->Tag == 1);
}

QSize TCoolTabSet::sizeHint() const
{
    return QSize(100, ActiveHeight);
}

QSize TCoolTabSet::minimumSizeHint() const
{
    return QSize(2 * ScrollWidth, ActiveHeight);
}

int TCoolTabSet::TextWidth(const QString &caption, TCoolTabFontRole role) const
{
    // The widget is passed so that the metrics suit its resolution; Paint measures in the same
    // way, and the two have to agree for captions to sit in their tabs.
    return QFontMetrics(m_fonts[role].Font, this).horizontalAdvance(caption);
}

void TCoolTabSet::Invalidate()
{
    update();
}

void TCoolTabSet::UpdateStarted()
{
    // Holds back painting for the whole update; the model goes on measuring meanwhile.
    setUpdatesEnabled(false);
}

void TCoolTabSet::UpdateEnded()
{
    // Has to come before the repaint, which does nothing while updates are disabled.
    setUpdatesEnabled(true);
    repaint();
}

void TCoolTabSet::ScrollStateChanged()
{
    // The hook can be called before the constructor has made the arrows.
    if (!m_scrollLeft)
        return;
    // Compared before the geometry is set, as afterwards the sizes would agree. An arrow that
    // merely moves keeps its picture.
    const bool resized = m_scrollLeft->size() != ScrollRect(true).size();
    m_scrollLeft->setGeometry(ScrollRect(true));
    m_scrollRight->setGeometry(ScrollRect(false));
    if (resized) {
        DrawScroll(m_scrollLeft, false, true);
        DrawScroll(m_scrollRight, false, false);
    }
    m_scrollLeft->setVisible(ScrollVisible(true));
    m_scrollRight->setVisible(ScrollVisible(false));
}

bool TCoolTabSet::EventsHeld() const
{
    // Blocking the widget's signals thus holds back OnChange and OnChangeSecond too, although they
    // are plain callbacks that Qt does not block.
    return signalsBlocked();
}

bool TCoolTabSet::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QString hint;
        QRect rect;
        if (m_showHint && CMHintShow(help->pos(), hint, rect)) {
            // The rectangle makes Qt take the tip away once the pointer leaves this tab.
            QToolTip::showText(help->globalPos(), hint, this, rect);
        } else {
            QToolTip::hideText();
            // Left unaccepted, the request can pass on to the parent widget.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void TCoolTabSet::mousePressEvent(QMouseEvent *event)
{
    MouseDown(event->button(), event->modifiers(), event->position().toPoint());
    event->accept();
}

void TCoolTabSet::mouseMoveEvent(QMouseEvent *event)
{
    WMMouseMove(event->modifiers(), event->position().toPoint());
}

void TCoolTabSet::leaveEvent(QEvent *)
{
    CMMouseLive();
}

void TCoolTabSet::resizeEvent(QResizeEvent *)
{
    WMSize(width(), height());
}

void TCoolTabSet::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_popupMenu)
        m_popupMenu->popup(event->globalPos());
    // Accepted even with no menu set, so the parent does not get the request.
    event->accept();
}

void TCoolTabSet::paintEvent(QPaintEvent *)
{
    // Inside an update the list and the selection may not match yet.
    if (UpdateDepth() > 0)
        return;
    QPainter painter(this);
    Paint(painter);
}

// Puts the three pictures side by side. `bodyWidth` is the width of the caption, so the tab fills
// its span: left edge, caption, right edge.
void TCoolTabSet::drawTab(QPainter &painter, int x, int y, TCoolTabPicture left, TCoolTabPicture body,
                          int bodyWidth, TCoolTabPicture right) const
{
    const QImage &leftPicture = m_pictures[left];
    const QImage &bodyPicture = m_pictures[body];
    painter.drawImage(QPoint(x, y), leftPicture);
    x += leftPicture.width();
    // With an empty caption the right edge follows the left one directly.
    if (bodyWidth > 0)
        painter.drawImage(QRect(x, y, bodyWidth, bodyPicture.height()), bodyPicture);
    painter.drawImage(QPoint(x + bodyWidth, y), m_pictures[right]);
}

// Paints from back to front: background, base line, the other tabs, the second selected tab and
// then the selected one, so that the later ones cover their neighbours where they overlap.
void TCoolTabSet::Paint(QPainter &painter)
{
    // The spans are rebuilt first, as everything below takes its places from them.
    CalcTabsWidth();
    const int w = width(), h = height();
    const bool top = Position() == ctspTop;

    painter.fillRect(rect(), qcolor(m_backGradient ? GradientBottomColor : clBtnFace));
    // The row that the tabs hang from, or stand on when the strip is at the bottom.
    const int baseLine = top ? TopLine() : h - TopLine() - 1;
    painter.fillRect(QRect(0, baseLine, w, 1), qcolor(BaseLineColor));
    if (m_backGradient) {
        // Leaves out the base line and the outermost row opposite it. With a height of 24 and a
        // top line of 2 it covers rows 3 to 22 at the top, or rows 1 to 20 at the bottom, where
        // the line is row 21.
        const QRect band = top ? QRect(0, TopLine() + 1, w, h - 1 - (TopLine() + 1))
                               : QRect(0, 1, w, h - TopLine() - 1 - 1);
        DrawGradient(painter, band, GradientTopColor, GradientBottomColor, true);
    }

    const int count = Tabs()->Count();
    // Half of both edges together: a caption moved by this much is centred on the whole tab, edges
    // included, and not on the body alone.
    const int half = (m_pictures[ctpInactiveLeft].width() + m_pictures[ctpInactiveRight].width()) / 2;
    // A caption's cell has its top at y.
    const auto drawCaption = [&](int x, int y, const QString &caption, TCoolTabFontRole role) {
        const TCoolTabFont &font = m_fonts[role];
        painter.setFont(font.Font);
        painter.setPen(qcolor(font.Color));
        painter.drawText(x, y + QFontMetrics(font.Font, this).ascent(), caption);
    };

    // The other tabs, in order.
    const int inactiveHeight = m_pictures[ctpInactiveBody].height();
    // `d` turns the small vertical offsets round for the bottom. With h = 30, a top line of 2 and
    // a tab 18 high, y0 is 10 and the tab takes rows 9 to 26, ending just above the base line at
    // 27.
    int y0 = top ? TopLine() : h - inactiveHeight - TopLine();
    int d = top ? 1 : -1;
    for (int i = 0; i < count; ++i) {
        if (i == TabIndex() || i == TabIndexSecond())
            continue;
        const int x = TabSpan(i).Left, width = CaptionWidth(i);
        drawTab(painter, x, y0 + d, ctpInactiveLeft, ctpInactiveBody, width,
                i == count - 1 ? ctpLastRight : ctpInactiveRight);
        const QString caption = Caption(Tabs()->Strings(i));
        // The cell was measured in the selected tab's font, so this caption can be narrower or
        // wider than it; half the difference centres it. In a cell of 60 a caption of 50 moves 5
        // to the right.
        const int textWidth = TextWidth(caption, ctfUnActive);
        const int textHeight = QFontMetrics(m_fonts[ctfUnActive].Font, this).height();
        drawCaption(x + 1 + half + (width - textWidth) / 2, (inactiveHeight - textHeight) / 2 + y0 - d, caption,
                    ctfUnActive);
    }

    // The second selected tab, then the selected one on top of everything.
    const int activeHeight = m_pictures[ctpActiveBody].height();
    // Worked out again from the height of the selected tab. Drawn at y0 - d it covers the base
    // line: with h = 30, a top line of 2 and a height of 20 it takes rows 9 to 28, over the line
    // at 27.
    y0 = top ? TopLine() : h - activeHeight - TopLine();
    const auto drawSelected = [&](int index, int width, TCoolTabFontRole role, int marks) {
        const int x = TabSpan(index).Left;
        drawTab(painter, x, y0 - d, ctpActiveLeft, ctpActiveBody, width, ctpActiveRight);
        const int textHeight = QFontMetrics(m_fonts[role].Font, this).height();
        const int textTop = (activeHeight - textHeight) / 2 + y0;
        // No centring here, because `width` was measured in the same font as the caption is drawn
        // in.
        drawCaption(x + 1 + half, textTop - 2 * d, Caption(Tabs()->Strings(index)), role);
        if (!TwoSelTab())
            return;
        // The marks under the caption: one for the selected tab, two for the second.
        const int markY = textTop + textHeight - 2 * d;
        // One mark is 4 wide, and two with their gap are 4 + 2 + 4 = 10. Under a caption 50 wide a
        // single mark starts 23 in, and a pair starts at 20 and 26.
        const int markX = x + 1 + half + (width - (marks == 1 ? 4 : 10)) / 2;
        for (int m = 0; m < marks; ++m)
            painter.fillRect(QRect(markX + 6 * m, markY, 4, 3), qcolor(m_fonts[role].Color));
    };
    // The indexes are tested against the count since either may be -1, and one tab is not drawn in
    // both roles.
    if (TabIndexSecond() >= 0 && TabIndexSecond() < count && TabIndexSecond() != TabIndex())
        drawSelected(TabIndexSecond(), SecondCaptionWidth(), ctfActiveSecond, 2);
    if (TabIndex() >= 0 && TabIndex() < count)
        drawSelected(TabIndex(), CaptionWidth(TabIndex()), ctfActive, 1);

    // The spans were measured afresh above, so the arrows are brought into line with them here.
    CheckScrollActivity();
}
