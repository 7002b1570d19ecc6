// The tab strip: its rules without painting (selection with the events in
// their order, the caption list keeping the selection, layout, scrolling with
// the arrows, hit testing and hover), and the widget: its pictures, a strip
// rendered to a picture, and the operator's clicks.
#include "mainwindow/lists/CoolTabSet.h"

#include "platform/Exceptions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A strip whose captions are 6 pixels a character in the selected tab's font
// and 5 in the others, with every event recorded.
class Strip : public TCoolTabModel
{
public:
    explicit Strip(int width = 300, int height = 21, int tabs = 4)
    {
        OnChange = [this](int tab, bool &allow) {
            events.append(QStringLiteral("OnChange %1").arg(tab));
            allow = allowChange;
        };
        OnChangeSecond = [this](int tab, bool &allow) {
            events.append(QStringLiteral("OnChangeSecond %1").arg(tab));
            allow = allowChange;
        };
        OnMouseOnTab = [this](int tab, int x, int y) {
            events.append(QStringLiteral("OnMouseOnTab %1 %2 %3").arg(tab).arg(x).arg(y));
        };
        OnMouseTabLive = [this](int tab) { events.append(QStringLiteral("OnMouseTabLive %1").arg(tab)); };
        OnMouseLeave = [this] { events.append(QStringLiteral("OnMouseLeave")); };
        WMSize(width, height);
        SetTwoSelTab(true);
        QStringList captions;
        for (int i = 0; i < tabs; ++i)
            captions.append(QStringLiteral("Tab%1").arg(i));
        SetTabs(captions);
        events.clear();
    }
    // TabIndex and TabIndexSecond set with the events held.
    void select(int first, int second)
    {
        const bool allow = allowChange;
        allowChange = true;
        SetTabIndex(first);
        SetTabIndexSecond(second);
        allowChange = allow;
        events.clear();
    }
    int right(int tab) const { return TabSpan(tab).Left + TabSpan(tab).Width; }

    QStringList events;
    bool allowChange = true;
    int updatesStarted = 0, updatesEnded = 0;

protected:
    int TextWidth(const QString &caption, TCoolTabFontRole role) const override
    {
        return int(caption.size()) * (role == ctfActive ? 6 : 5);
    }
    void UpdateStarted() override { ++updatesStarted; }
    void UpdateEnded() override { ++updatesEnded; }
};

// A point on tab `tab` clear of the tabs that overlap it.
QPoint on(const Strip &strip, int tab)
{
    return QPoint(strip.TabSpan(tab).Left + 4, 10);
}

} // namespace

TEST(CoolTabModel, SelectionRaisesItsEventsBeforeTheChange)
{
    struct Case
    {
        const char *what;
        int first, second;
        bool refuse;
        std::function<void(Strip &)> act;
        int expectFirst, expectSecond;
        QStringList events;
    } cases[] = {
        {"Count selects the last tab quietly", 1, -1, false, [](Strip &s) { s.SetTabIndex(4); }, 3, -1, {}},
        {"past Count too", 1, -1, false, [](Strip &s) { s.SetTabIndex(40); }, 3, -1, {}},
        {"quietly onto the second tab clears it", 1, 3, false, [](Strip &s) { s.SetTabIndex(4); }, 3, -1, {}},
        {"the same tab again", 1, 2, false, [](Strip &s) { s.SetTabIndex(1); }, 1, 2, {}},
        {"another tab", 1, 2, false, [](Strip &s) { s.SetTabIndex(0); }, 0, 2, {"OnChange 0"}},
        {"refused", 1, 2, true, [](Strip &s) { s.SetTabIndex(0); }, 1, 2, {"OnChange 0"}},
        {"none", 1, 2, false, [](Strip &s) { s.SetTabIndex(-1); }, -1, 2, {"OnChange -1"}},
        {"the second tab as first", 0, 2, false, [](Strip &s) { s.SetTabIndex(2); }, 2, -1,
         {"OnChange 2", "OnChangeSecond -1"}},
        {"a second tab", 1, -1, false, [](Strip &s) { s.SetTabIndexSecond(3); }, 1, 3, {"OnChangeSecond 3"}},
        {"a refused second tab", 1, -1, true, [](Strip &s) { s.SetTabIndexSecond(3); }, 1, -1,
         {"OnChangeSecond 3"}},
        {"the first tab as second clears it", 1, 3, false, [](Strip &s) { s.SetTabIndexSecond(1); }, 1, -1,
         {"OnChangeSecond -1"}},
        {"a second tab past Count", 1, -1, false, [](Strip &s) { s.SetTabIndexSecond(7); }, 1, 3, {}},
        {"the second selection switched off", 1, 3, false, [](Strip &s) { s.SetTwoSelTab(false); }, 1, -1,
         {"OnChangeSecond -1"}},
        {"no second tab without TwoSelTab", 1, -1, false,
         [](Strip &s) {
             s.SetTwoSelTab(false);
             s.SetTabIndexSecond(3);
         },
         1, -1, {}},
        {"a click", 1, 2, false, [](Strip &s) { s.MouseDown(Qt::LeftButton, {}, on(s, 3)); }, 3, 2, {"OnChange 3"}},
        {"a right click", 1, 2, false, [](Strip &s) { s.MouseDown(Qt::RightButton, {}, on(s, 3)); }, 1, 2, {}},
        {"a click below the tabs", 1, 2, false,
         [](Strip &s) { s.MouseDown(Qt::LeftButton, {}, QPoint(s.TabSpan(3).Left + 4, 22)); }, 1, 2, {}},
        {"Ctrl+click on the selected tab", 1, 2, false,
         [](Strip &s) { s.MouseDown(Qt::LeftButton, Qt::ControlModifier, on(s, 1)); }, 1, 2, {}},
        {"Ctrl+click on the second tab", 1, 2, false,
         [](Strip &s) { s.MouseDown(Qt::LeftButton, Qt::ControlModifier, on(s, 2)); }, 1, -1,
         {"OnChangeSecond -1"}},
        {"Ctrl+click on another tab", 1, 2, false,
         [](Strip &s) { s.MouseDown(Qt::LeftButton, Qt::ControlModifier, on(s, 0)); }, 1, 0, {"OnChangeSecond 0"}},
        {"Ctrl+click without TwoSelTab", 1, -1, false,
         [](Strip &s) {
             s.SetTwoSelTab(false);
             s.MouseDown(Qt::LeftButton, Qt::ControlModifier, on(s, 0));
         },
         1, -1, {}},
    };
    for (const Case &c : cases) {
        Strip strip;
        strip.select(c.first, c.second);
        strip.allowChange = !c.refuse;
        c.act(strip);
        EXPECT_EQ(strip.TabIndex(), c.expectFirst) << c.what;
        EXPECT_EQ(strip.TabIndexSecond(), c.expectSecond) << c.what;
        EXPECT_EQ(strip.events, c.events) << c.what;
    }
}

TEST(CoolTabModel, TheCaptionListKeepsTheSelection)
{
    struct Case
    {
        const char *what;
        int first;
        std::function<void(TCoolTabList &)> act;
        int expectFirst;
        QString selectedText;
    } cases[] = {
        {"insert before the selected tab", 2, [](TCoolTabList &t) { t.Insert(1, "X"); }, 3, "Tab2"},
        {"insert at the selected tab", 2, [](TCoolTabList &t) { t.Insert(2, "X"); }, 3, "Tab2"},
        {"insert after it", 2, [](TCoolTabList &t) { t.Insert(3, "X"); }, 2, "Tab2"},
        {"delete before it: the following tab", 2, [](TCoolTabList &t) { t.Delete(0); }, 2, "Tab3"},
        {"delete the selected last tab", 3, [](TCoolTabList &t) { t.Delete(3); }, 2, "Tab2"},
        {"delete after it", 1, [](TCoolTabList &t) { t.Delete(3); }, 1, "Tab1"},
        {"add", 1, [](TCoolTabList &t) { t.Add("X"); }, 1, "Tab1"},
        {"add several", 1, [](TCoolTabList &t) { t.AddStrings({"X", "Y"}); }, 1, "Tab1"},
        {"put", 1, [](TCoolTabList &t) { t.Put(1, "X"); }, 1, "X"},
        {"clear", 1, [](TCoolTabList &t) { t.Clear(); }, -1, ""},
    };
    for (const Case &c : cases) {
        Strip strip;
        strip.select(c.first, -1);
        c.act(*strip.Tabs());
        EXPECT_EQ(strip.TabIndex(), c.expectFirst) << c.what;
        EXPECT_EQ(c.expectFirst < 0 ? QString() : strip.Tabs()->Strings(c.expectFirst), c.selectedText) << c.what;
        EXPECT_TRUE(strip.events.isEmpty()) << c.what;
    }

    Strip strip;
    strip.select(1, 2);
    EXPECT_THROW(strip.Tabs()->Delete(4), EListError);
    EXPECT_THROW(strip.Tabs()->Insert(5, "X"), EListError);
    EXPECT_THROW(strip.Tabs()->Put(-1, "X"), EListError);
    EXPECT_EQ(strip.Tabs()->Count(), 4);
    // Clearing the strip leaves the second index as it was.
    strip.Clear();
    EXPECT_EQ(strip.TabIndex(), -1);
    EXPECT_EQ(strip.TabIndexSecond(), 2);
    EXPECT_EQ(strip.Tabs()->Count(), 0);
    // New captions select the first tab through OnChange.
    strip.SetTabs({"A", "B"});
    EXPECT_EQ(strip.TabIndex(), 0);
    EXPECT_EQ(strip.events, QStringList{"OnChange 0"});
}

TEST(CoolTabModel, TabsAreLaidOutInTheSelectedFontAndSelectedTabsOverlapTheNext)
{
    Strip strip;
    strip.select(1, 2);
    // " Tab0" is 30 pixels in the selected font, 25 in the second's.
    const QList<std::pair<int, int>> spans = {{6, 37}, {43, 53}, {80, 48}, {112, 53}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(strip.TabSpan(i).Left, spans[i].first) << i;
        EXPECT_EQ(strip.TabSpan(i).Width, spans[i].second) << i;
    }
    EXPECT_EQ(strip.ItemRect(1), QRect(43, 0, 53, 21));
    EXPECT_EQ(strip.ItemRect(4), QRect());
    // Where the selected tab's slope lies over the next tab, the next one is hit.
    EXPECT_EQ(strip.ItemAtPos(QPoint(85, 5)), 2);
    EXPECT_EQ(strip.ItemAtPos(QPoint(79, 5)), 1);
    EXPECT_EQ(strip.ItemAtPos(QPoint(5, 5)), -1);
    EXPECT_EQ(strip.ItemAtPos(QPoint(170, 5)), -1);
    QString hint;
    QRect rect;
    ASSERT_TRUE(strip.CMHintShow(QPoint(50, 5), hint, rect));
    EXPECT_EQ(hint, "Tab1");
    EXPECT_EQ(rect, QRect(43, 0, 53, 21));
    EXPECT_FALSE(strip.CMHintShow(QPoint(50, 30), hint, rect));

    // The band: below it for the top position, above it for the bottom one.
    EXPECT_EQ(strip.ItemAtPos(QPoint(50, 21)), 1);
    EXPECT_EQ(strip.ItemAtPos(QPoint(50, 22)), -1);
    EXPECT_EQ(strip.ItemAtPos(QPoint(50, 22), true), 1);
    Strip bottom(300, 30);
    bottom.SetPosition(ctspBottom);
    bottom.select(1, -1);
    EXPECT_EQ(bottom.ItemAtPos(QPoint(50, 8)), -1);
    EXPECT_EQ(bottom.ItemAtPos(QPoint(50, 8), true), 1);
    EXPECT_EQ(bottom.ItemAtPos(QPoint(50, 9)), 1);
    EXPECT_EQ(bottom.ScrollRect(true), QRect(0, 10, 10, 19));
    EXPECT_EQ(bottom.ScrollRect(false), QRect(290, 10, 10, 19));
    EXPECT_EQ(strip.ScrollRect(false), QRect(290, 1, 10, 19));
}

TEST(CoolTabModel, TheSelectedTabIsScrolledIntoView)
{
    // Ten tabs of 37 pixels (the last and the selected 53) in 200.
    Strip strip(200, 21, 10);
    EXPECT_EQ(strip.TabIndex(), 0);
    EXPECT_EQ(strip.Offset(), 6);
    EXPECT_FALSE(strip.ScrollVisible(true));
    EXPECT_TRUE(strip.ScrollVisible(false));

    strip.SetTabIndex(5);
    EXPECT_EQ(strip.right(5), 200 - 13);
    EXPECT_EQ(strip.Offset(), -51);
    EXPECT_TRUE(strip.ScrollVisible(true));
    EXPECT_TRUE(strip.ScrollVisible(false));

    // A tab hidden on the left comes out 13 pixels clear of the edge.
    strip.SetTabIndex(1);
    EXPECT_EQ(strip.TabSpan(1).Left, 13);

    // The last tab ends at the edge; the right arrow goes.
    strip.SetTabIndex(9);
    EXPECT_EQ(strip.right(9), 200);
    EXPECT_FALSE(strip.ScrollVisible(false));

    strip.SetTabIndex(0);
    EXPECT_EQ(strip.Offset(), 6);
    EXPECT_FALSE(strip.ScrollVisible(true));
    EXPECT_TRUE(strip.ScrollVisible(false));
    EXPECT_EQ(strip.events, (QStringList{"OnChange 5", "OnChange 1", "OnChange 9", "OnChange 0"}));
}

TEST(CoolTabModel, TheArrowsScrollTabByTab)
{
    Strip strip(200, 21, 10);
    // The left arrow is hidden: nothing.
    strip.ScrollPrev();
    EXPECT_EQ(strip.Offset(), 6);
    // The first tab under the right arrow ends 13 pixels before the edge.
    EXPECT_EQ(strip.FindRightInvisibleTab(), 5);
    strip.ScrollNext();
    EXPECT_EQ(strip.right(5), 187);
    EXPECT_TRUE(strip.ScrollVisible(true));
    // Back: the last tab left of the first tab's place moves out to 13, the
    // first to 6.
    EXPECT_EQ(strip.FindLeftInvisibleTab(), 1);
    strip.ScrollPrev();
    EXPECT_EQ(strip.TabSpan(1).Left, 13);
    strip.ScrollPrev();
    EXPECT_EQ(strip.Offset(), 6);
    EXPECT_FALSE(strip.ScrollVisible(true));

    // To the end: the last tab ends at the edge and the right arrow goes.
    for (int i = 0; i < 20 && strip.ScrollVisible(false); ++i)
        strip.ScrollNext();
    EXPECT_FALSE(strip.ScrollVisible(false));
    EXPECT_EQ(strip.right(9), 200);
    EXPECT_EQ(strip.TabIndex(), 0);
    EXPECT_TRUE(strip.events.isEmpty());

    // A new width lays the tabs out from the start with the selected tab in view.
    strip.SetTabIndex(5);
    strip.WMSize(400, 21);
    EXPECT_EQ(strip.Offset(), 6);
    EXPECT_FALSE(strip.ScrollVisible(true));
    EXPECT_FALSE(strip.ScrollVisible(false));
    // Without tabs no arrow.
    strip.Clear();
    EXPECT_FALSE(strip.ScrollVisible(true));
    EXPECT_FALSE(strip.ScrollVisible(false));
}

TEST(CoolTabModel, HoverReportsTheTabUnderTheMouse)
{
    Strip strip(200, 21, 10);
    int moves = 0;
    strip.OnMouseMove = [&](Qt::KeyboardModifiers, int, int) { ++moves; };
    struct Step
    {
        QPoint pos;
        QStringList events;
    } steps[] = {
        // Over the first tab's slope: the second tab, at its centre.
        {{50, 10}, {"OnMouseOnTab 1 61 21"}},
        {{52, 3}, {}},
        {{100, 10}, {"OnMouseTabLive 1", "OnMouseOnTab 2 98 21"}},
        {{100, 25}, {"OnMouseTabLive 2"}},
        // A tab whose centre lies past the edge: the mouse's x.
        {{195, 5}, {"OnMouseOnTab 5 195 21"}},
    };
    for (const Step &step : steps) {
        strip.events.clear();
        strip.WMMouseMove({}, step.pos);
        EXPECT_EQ(strip.events, step.events) << step.pos.x();
    }
    EXPECT_EQ(moves, 5);
    EXPECT_EQ(strip.HoveredTab(), 5);
    strip.events.clear();
    strip.CMMouseLive();
    EXPECT_EQ(strip.events, (QStringList{"OnMouseLeave", "OnMouseTabLive 5"}));
    EXPECT_EQ(strip.HoveredTab(), -1);

    // Without a handler for leaving a tab, coming onto one is still told.
    strip.OnMouseTabLive = nullptr;
    strip.events.clear();
    strip.WMMouseMove({}, {50, 10});
    strip.WMMouseMove({}, {100, 10});
    EXPECT_EQ(strip.events, (QStringList{"OnMouseOnTab 1 61 21", "OnMouseOnTab 2 98 21"}));
}

TEST(CoolTabModel, UpdatesNestAndClearingStartsFromTheLeft)
{
    Strip strip(200, 21, 10);
    strip.SetTabIndex(7);
    ASSERT_LT(strip.Offset(), 6);
    strip.BeginUpdate();
    strip.BeginUpdate();
    strip.Clear();
    EXPECT_EQ(strip.UpdateDepth(), 2);
    EXPECT_EQ(strip.Offset(), 6);
    strip.EndUpdate();
    EXPECT_EQ(strip.updatesEnded, 0);
    strip.EndUpdate();
    strip.EndUpdate();
    EXPECT_EQ(strip.UpdateDepth(), 0);
    EXPECT_EQ(strip.updatesStarted, 1);
    EXPECT_EQ(strip.updatesEnded, 1);
}

// ===========================================================================
// The widget

namespace {

QColor colour(TColor color)
{
    return TColorToQColor(color);
}

// A shown strip of four tabs with the second selected.
struct Widget
{
    explicit Widget(TCoolTabSetPosition position, bool gradient, int height = 30)
    {
        strip.SetPosition(position);
        strip.SetBackGradient(gradient);
        strip.SetTwoSelTab(true);
        strip.resize(400, height);
        strip.SetTabs({"Alpha", "Beta", "Gamma", "Delta"});
        strip.SetTabIndex(1);
        strip.show();
        QApplication::processEvents();
    }
    QImage picture() { return strip.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void press(int tab, Qt::KeyboardModifiers shift = Qt::NoModifier)
    {
        const QPoint pos(strip.TabSpan(tab).Left + 4, strip.Position() == ctspTop ? 10 : strip.height() - 10);
        QMouseEvent event(QEvent::MouseButtonPress, pos, strip.mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                          shift);
        QApplication::sendEvent(&strip, &event);
    }
    TCoolTabSet strip;
};

} // namespace

TEST(CoolTabSet, ThePicturesHaveTheirSizesColoursAndTransparentKey)
{
    struct Case
    {
        TCoolTabPicture picture;
        const char *name;
        QSize size;
    } cases[] = {
        {ctpActiveBody, "COOLTABSET_ABODY", {1, 21}},    {ctpActiveLeft, "COOLTABSET_ALEFT", {2, 21}},
        {ctpActiveRight, "COOLTABSET_ARIGHT", {21, 21}}, {ctpInactiveBody, "COOLTABSET_UBODY", {1, 19}},
        {ctpInactiveLeft, "COOLTABSET_ULEFT", {2, 19}},  {ctpInactiveRight, "COOLTABSET_URIGHT", {5, 19}},
        {ctpLastRight, "COOLTABSET_URIGHT_E", {21, 19}},
    };
    TCoolTabSet top;
    TCoolTabSet bottom;
    bottom.SetPosition(ctspBottom);
    const QColor outline = colour(10591645);
    for (const Case &c : cases) {
        EXPECT_EQ(CoolTabSetResourceName(c.picture), c.name);
        const QImage resource = CoolTabSetResource(c.name);
        EXPECT_EQ(resource.size(), c.size) << c.name;
        EXPECT_EQ(resource.depth(), 24) << c.name;
        const QImage &loaded = top.Picture(c.picture);
        EXPECT_EQ(loaded.size(), c.size) << c.name;
        // The outline along the bottom (the left edge's corner is cut), at the
        // top once flipped.
        EXPECT_EQ(loaded.pixelColor(c.picture == ctpActiveLeft ? 1 : 0, c.size.height() - 1), outline) << c.name;
        EXPECT_EQ(bottom.Picture(c.picture), loaded.mirrored(false, true)) << c.name;
        for (int y = 0; y < resource.height(); ++y)
            for (int x = 0; x < resource.width(); ++x)
                EXPECT_EQ(resource.pixelColor(x, y) == Qt::red, qAlpha(loaded.pixel(x, y)) == 0) << c.name;
    }
    EXPECT_TRUE(CoolTabSetResource("COOLTABSET_NONE").isNull());

    // The bodies' rows: light rows, a gradient to the pale colour, white or light, the outline.
    const QImage active = CoolTabSetResource("COOLTABSET_ABODY");
    const QList<QRgb> activeRows = {0xE0DFE3, 0xE0DFE3, 0xE0DFE3, 0xF6F5F7, 0xFFFFFF, 0x9D9DA1};
    const QList<int> activeAt = {0, 1, 2, 18, 19, 20};
    for (int i = 0; i < activeAt.size(); ++i)
        EXPECT_EQ(active.pixel(0, activeAt[i]) & 0xFFFFFF, activeRows[i]) << activeAt[i];
    const QImage inactive = CoolTabSetResource("COOLTABSET_UBODY");
    const QList<QRgb> inactiveRows = {0xE1E0E4, 0xF6F5F7, 0xE0DFE3, 0x9D9DA1};
    const QList<int> inactiveAt = {0, 16, 17, 18};
    for (int i = 0; i < inactiveAt.size(); ++i)
        EXPECT_EQ(inactive.pixel(0, inactiveAt[i]) & 0xFFFFFF, inactiveRows[i]) << inactiveAt[i];
    // The slope: 45 degrees, transparent below it.
    const QImage slope = top.Picture(ctpActiveRight);
    EXPECT_EQ(slope.pixelColor(20, 0), outline);
    EXPECT_EQ(slope.pixelColor(10, 10), outline);
    EXPECT_EQ(qAlpha(slope.pixel(11, 10)), 0);
    EXPECT_EQ(slope.pixelColor(9, 10), Qt::white);
}

TEST(CoolTabSet, TheBaseLineAndTheSelectedTabOnTop)
{
    struct Case
    {
        TCoolTabSetPosition position;
        bool gradient;
        int baseLine;
    } cases[] = {{ctspTop, true, 1}, {ctspTop, false, 1}, {ctspBottom, true, 28}, {ctspBottom, false, 28}};
    for (const Case &c : cases) {
        Widget widget(c.position, c.gradient);
        const QImage picture = widget.picture();
        // Right of the tabs the strip shows its base line and background.
        EXPECT_EQ(picture.pixelColor(390, c.baseLine), colour(10329505)) << c.baseLine;
        EXPECT_NE(picture.pixelColor(390, c.baseLine + (c.position == ctspTop ? 1 : -1)), colour(10329505));
        if (c.gradient) {
            EXPECT_EQ(picture.pixelColor(390, c.position == ctspTop ? 2 : 1), colour(16184823)) << c.baseLine;
        }

        // The selected tab's slope lies over the next tab: 3 pixels into the
        // next tab's span, a row inside the slope shows the selected tab's body.
        const TCoolTabSet &strip = widget.strip;
        const int x = strip.TabSpan(2).Left + 3;
        const int tabTop = c.position == ctspTop ? 0 : strip.height() - TCoolTabModel::ActiveHeight;
        const int row = c.position == ctspTop ? 4 : TCoolTabModel::ActiveHeight - 1 - 4;
        EXPECT_EQ(picture.pixelColor(x, tabTop + row), strip.Picture(ctpActiveBody).pixelColor(0, row)) << c.baseLine;
    }
}

TEST(CoolTabSet, AClickThatIsRefusedChangesNeitherTheIndexNorThePicture)
{
    Widget widget(ctspTop, true);
    TCoolTabSet &strip = widget.strip;
    QStringList events;
    strip.OnChange = [&](int tab, bool &allow) {
        events.append(QStringLiteral("OnChange %1").arg(tab));
        allow = false;
    };
    strip.OnChangeSecond = [&](int tab, bool &) { events.append(QStringLiteral("OnChangeSecond %1").arg(tab)); };
    const QImage before = widget.picture();
    widget.press(3);
    QApplication::processEvents();
    EXPECT_EQ(strip.TabIndex(), 1);
    EXPECT_EQ(widget.picture(), before);

    // Ctrl+click: the second tab; a change made by code with the signals
    // blocked asks nobody.
    widget.press(3, Qt::ControlModifier);
    EXPECT_EQ(strip.TabIndexSecond(), 3);
    {
        const QSignalBlocker quiet(&strip);
        strip.SetTabIndex(0);
        strip.SetTabIndexSecond(2);
    }
    EXPECT_EQ(strip.TabIndex(), 0);
    EXPECT_EQ(strip.TabIndexSecond(), 2);
    EXPECT_EQ(events, (QStringList{"OnChange 3", "OnChangeSecond 3"}));
}

TEST(CoolTabSet, TheArrowsShowWhenTheTabsDoNotFit)
{
    TCoolTabSet strip;
    strip.resize(200, 21);
    QStringList captions;
    for (int i = 0; i < 12; ++i)
        captions.append(QStringLiteral("Перевод %1").arg(i));
    strip.SetTabs(captions);
    strip.show();
    QApplication::processEvents();
    EXPECT_TRUE(strip.LeftScroll()->isHidden());
    ASSERT_FALSE(strip.RightScroll()->isHidden());
    EXPECT_EQ(strip.RightScroll()->geometry(), QRect(190, 1, 10, 19));
    EXPECT_EQ(strip.RightScroll()->Picture.size(), QSize(10, 19));

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), strip.RightScroll()->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip.RightScroll(), &press);
    EXPECT_LT(strip.Offset(), 6);
    EXPECT_FALSE(strip.LeftScroll()->isHidden());
    EXPECT_EQ(strip.TabIndex(), 0);
    strip.ScrollPrev();
    EXPECT_EQ(strip.Offset(), 6);
    EXPECT_TRUE(strip.LeftScroll()->isHidden());
}
