// The style column and the preview area without a main window: the controls
// under the names the language files address them by, the colour button and
// switch box of each style colour and switch, the popup button's pictures, a
// switch set from code and the page's switches, the events the panel hands
// the window, the slide buttons' commands, the viewport popup and the docked
// state.
#include "core/ParamsUnit.h"
#include "mainwindow/CoolTabSet.h"
#include "mainwindow/PreviewAreaUnit.h"
#include "mainwindow/StylePanelUnit.h"
#include "tests/mainwindow/PreviewAreaProbe.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The active style for a test, gone at its end.
struct TActiveStyle
{
    TActiveStyle() { CurrentPluginParams = &style; }
    ~TActiveStyle() { CurrentPluginParams = nullptr; }
    TPluginParams style;
};

TEST(StylePanel, BuildsItsControlsUnderTheirNamesAsAPlainPanel)
{
    TStylePanel panel;
    EXPECT_EQ(panel.objectName(), "Panel19");
    // The language engine and the translation editor see the class name.
    EXPECT_STREQ(panel.metaObject()->className(), "QWidget");
    const struct
    {
        const char *name;
        QObject *control;
    } controls[] = {
        {"CBPageSubDiv", panel.CBPageSubDiv},
        {"CBVersSubDiv", panel.CBVersSubDiv},
        {"CBLinkSlides", panel.CBLinkSlides},
        {"CBWordWrap", panel.CBWordWrap},
        {"PColors", panel.PColors},
        {"SBTextColor", panel.SBTextColor},
        {"SBReferColor", panel.SBReferColor},
        {"SBOutLineColor", panel.SBOutLineColor},
        {"SBShadowColor", panel.SBShadowColor},
        {"CBOutLineActive", panel.CBOutLineActive},
        {"CBShadowActive", panel.CBShadowActive},
        {"PngSBOpenFontExtSett", panel.PngSBOpenFontExtSett},
        {"PngSBOpenFontSettSaveAs", panel.PngSBOpenFontSettSaveAs},
        {"CBAnimScheme", panel.CBAnimScheme},
        {"GBBackGr", panel.GBBackGr},
        {"PngSBSelSlideBg", panel.PngSBSelSlideBg},
        {"PngSBSelCommonBg", panel.PngSBSelCommonBg},
        {"PngSBShowingBackGr", panel.PngSBShowingBackGr},
        {"PSBCommonBgToSlideBg", panel.PSBCommonBgToSlideBg},
        {"PSBSlideBgToCommonBg", panel.PSBSlideBgToCommonBg},
        {"PSBSelSlideBgAspectRatio", panel.PSBSelSlideBgAspectRatio},
        {"PSBSelCommonBgAspectRatio", panel.PSBSelCommonBgAspectRatio},
        {"LBBackGrFiles", panel.LBBackGrFiles},
        {"NShowBGrImgMedium", panel.NShowBGrImgMedium},
        {"ATB_GUI_FontSize", panel.ATB_GUI_FontSize},
        {"LAnimScheme", nullptr},
        {"LBackGr", nullptr},
    };
    for (const auto &c : controls) {
        const QList<QObject *> found = panel.findChildren<QObject *>(QString::fromLatin1(c.name));
        ASSERT_EQ(found.size(), 1) << c.name;
        if (c.control) {
            EXPECT_EQ(found.first(), c.control) << c.name;
        }
    }
    // The common background's switch posts the switch command by its Tag.
    EXPECT_EQ(panel.PngSBShowingBackGr->property("Tag").toInt(), 6);
    EXPECT_TRUE(panel.LBBackGrFiles->isHidden());
}

TEST(StylePanel, EachColourAndSwitchHasItsOwnControl)
{
    TStylePanel panel;
    const struct
    {
        TStyleColor which;
        const char *button;
    } colours[] = {{scText, "SBTextColor"}, {scRefer, "SBReferColor"}, {scOutline, "SBOutLineColor"},
                   {scShadow, "SBShadowColor"}};
    for (const auto &c : colours)
        EXPECT_EQ(panel.ColorButton(c.which)->objectName(), c.button) << c.button;
    const struct
    {
        TStyleSwitch which;
        const char *box;
    } switches[] = {{ssOutline, "CBOutLineActive"},     {ssShadow, "CBShadowActive"},
                    {ssPageSubDivide, "CBPageSubDiv"}, {ssVersSubDivide, "CBVersSubDiv"},
                    {ssLinkSlides, "CBLinkSlides"},    {ssWordWrap, "CBWordWrap"}};
    for (const auto &s : switches)
        EXPECT_EQ(panel.SwitchBox(s.which)->objectName(), s.box) << s.box;
}

TEST(StylePanel, ThePopupButtonShowsWhetherThePopupIsOpen)
{
    TStylePanel panel;
    ASSERT_EQ(panel.PngILFontExtSett.size(), 2);
    const qint64 closed = panel.PngILFontExtSett.value(0).cacheKey();
    const qint64 open = panel.PngILFontExtSett.value(1).cacheKey();
    ASSERT_NE(closed, open);
    EXPECT_EQ(panel.PngSBOpenFontExtSett->icon().cacheKey(), closed);
    panel.ShowFontExtSettOpen(true);
    EXPECT_EQ(panel.PngSBOpenFontExtSett->icon().cacheKey(), open);
    panel.ShowFontExtSettOpen(false);
    EXPECT_EQ(panel.PngSBOpenFontExtSett->icon().cacheKey(), closed);
}

TEST(StylePanel, ASwitchSetFromCodeRunsItsHandlerOnlyWhenItChangesOrAForcedStateIsNotTheStyles)
{
    const struct
    {
        bool box, style, on, force, clicked;
    } cases[] = {
        {false, false, true, false, true},  // the box changes
        {true, false, false, false, true},  // off again
        {true, true, true, false, false},   // nothing changes
        {true, false, true, false, false},  // the style differs, not forced
        {true, false, true, true, true},    // forced onto the style
        {true, true, true, true, false},    // forced, the style has it
        {false, true, false, true, true},   // forced off
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << c.style << c.on << c.force);
        TActiveStyle active;
        active.style.WordWrap = c.style;
        TStylePanel panel;
        panel.CBWordWrap->setChecked(c.box);
        QList<TStyleSwitch> clicks;
        panel.OnSwitchClick = [&](TStyleSwitch which) { clicks.append(which); };
        int toggled = 0;
        QObject::connect(panel.CBWordWrap, &QCheckBox::toggled, [&] { ++toggled; });

        panel.SetSwitch(ssWordWrap, c.on, c.force);
        EXPECT_EQ(panel.CBWordWrap->isChecked(), c.on);
        EXPECT_EQ(toggled, 0) << "set quietly";
        EXPECT_EQ(clicks, c.clicked ? QList<TStyleSwitch>{ssWordWrap} : QList<TStyleSwitch>{});
    }
}

TEST(StylePanel, EachPageEnablesAndForcesTheOptionSwitchesItDecides)
{
    TPageAllowance linkOnly;
    linkOnly.PageSubDivide = linkOnly.VersSubDivide = linkOnly.WordWrap = false;
    const struct
    {
        const char *page;
        TPageSwitches switches;
        QList<bool> enabled; // page, verses, link, wrap
        QList<bool> checked;
        QList<TStyleSwitch> clicks;
    } pages[] = {
        {"Bible", PageSwitches(spBible), {true, true, true, false}, {true, true, false, true}, {ssWordWrap}},
        {"Text", PageSwitches(spText), {true, false, true, true}, {true, false, false, false}, {ssVersSubDivide}},
        {"plug-in", PageSwitches(spPlugin, linkOnly), {false, false, true, false}, {true, true, false, false}, {}},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.page);
        TActiveStyle active;
        active.style.PageSubDivide = active.style.VersSubDivide = true;
        active.style.LinkPreviewAndSlide = active.style.WordWrap = false;
        TStylePanel panel;
        for (const TStyleSwitch which : {ssPageSubDivide, ssVersSubDivide, ssLinkSlides, ssWordWrap})
            panel.SwitchBox(which)->setChecked(StyleSwitch(active.style, which));
        QList<TStyleSwitch> clicks;
        panel.OnSwitchClick = [&](TStyleSwitch which) { clicks.append(which); };

        panel.ApplyPageSwitches(p.switches);
        QList<bool> enabled, checked;
        for (const TStyleSwitch which : {ssPageSubDivide, ssVersSubDivide, ssLinkSlides, ssWordWrap}) {
            enabled.append(panel.SwitchBox(which)->isEnabled());
            checked.append(panel.SwitchBox(which)->isChecked());
        }
        EXPECT_EQ(enabled, p.enabled);
        EXPECT_EQ(checked, p.checked);
        EXPECT_EQ(clicks, p.clicks);
    }
}

TEST(StylePanel, HandsTheWindowItsHintsThePopupButtonsHoverAndTheTemplateListClosingUp)
{
    TStylePanel panel;
    QStringList seen;
    panel.OnHintMove = [&](QWidget *control, const QPoint &pos) {
        seen.append(QStringLiteral("hint %1 %2,%3").arg(control->objectName()).arg(pos.x()).arg(pos.y()));
    };
    panel.OnHintLeave = [&] { seen.append(QStringLiteral("hint gone")); };
    panel.OnFontExtButtonHover = [&](bool over) { seen.append(over ? QStringLiteral("over") : QStringLiteral("off")); };
    panel.OnTemplateCloseUp = [&] { seen.append(QStringLiteral("closed up")); };
    panel.WatchControls();
    QWidget *dropDown = panel.CBAnimScheme->view()->window();

    const auto send = [](QObject *to, QEvent &&event) { return QCoreApplication::sendEvent(to, &event); };
    const QPointF at(3, 4);
    const struct
    {
        QObject *control;
        std::function<bool(QObject *)> deliver;
        const char *seen; // empty: nothing
        bool eaten;
    } events[] = {
        {panel.SBReferColor,
         [&](QObject *to) {
             return send(to, QMouseEvent(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier));
         },
         "hint SBReferColor 3,4", false},
        {panel.CBShadowActive, [&](QObject *to) { return send(to, QEvent(QEvent::Leave)); }, "hint gone", false},
        {panel.SBTextColor,
         [&](QObject *to) { return send(to, QHelpEvent(QEvent::ToolTip, QPoint(3, 4), QPoint(3, 4))); }, "", true},
        {panel.PngSBOpenFontExtSett, [&](QObject *to) { return send(to, QEnterEvent(at, at, at)); }, "over", false},
        {panel.PngSBOpenFontExtSett, [&](QObject *to) { return send(to, QEvent(QEvent::Leave)); }, "off", false},
        {dropDown, [&](QObject *to) { return send(to, QEvent(QEvent::Hide)); }, "closed up", false},
        // Not a hint control: nothing.
        {panel.CBWordWrap,
         [&](QObject *to) {
             return send(to, QMouseEvent(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier));
         },
         "", false},
    };
    for (const auto &e : events) {
        SCOPED_TRACE(e.seen);
        seen.clear();
        const bool eaten = e.deliver(e.control);
        EXPECT_EQ(seen, *e.seen ? QStringList{QString::fromUtf8(e.seen)} : QStringList{});
        if (e.eaten) {
            EXPECT_TRUE(eaten) << "the balloon is the hint, not the tooltip";
        }
    }

    // Once the window lets go, nothing reaches it.
    panel.Unbind();
    seen.clear();
    for (const auto &e : events)
        e.deliver(e.control);
    EXPECT_TRUE(seen.isEmpty()) << seen.join(", ").toStdString();
}

TEST(PreviewArea, SlideButtonsCarryTheTagOfTheirCommand)
{
    TPreviewArea area;
    EXPECT_EQ(area.objectName(), "Panel_Preview");
    EXPECT_STREQ(area.metaObject()->className(), "QWidget");
    // The tag indexes the slide commands: show, hide, preview back and on,
    // both back and on, black screen, blank slide.
    const struct
    {
        const char *name;
        int tag;
    } buttons[] = {{"SBShowOutScr", 0}, {"SBHideOutScr", 1},   {"PSBPrewievPrev", 2}, {"PSBPrewievNext", 3},
                   {"PSBAllPrev", 4},   {"PSBAllNext", 5},     {"PSBBlackScreen", 7}, {"PSBBlankSlide", 8}};
    const QList<QToolButton *> slideButtons = area.SlideButtons();
    ASSERT_EQ(slideButtons.size(), int(std::size(buttons)));
    for (const auto &b : buttons) {
        auto *button = area.findChild<QToolButton *>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->property("Tag").toInt(), b.tag) << b.name;
        EXPECT_TRUE(slideButtons.contains(button)) << b.name;
    }
    for (const char *name : {"Panel2", "PreviewPanel", "CTSSelectViewport", "Label3D2", "Label3D21", "Label3D13",
                             "Panel42", "PreviewRealPanel", "CTSRealViewport"})
        EXPECT_EQ(area.findChildren<QWidget *>(QString::fromLatin1(name)).size(), 1) << name;
}

TEST(PreviewArea, TheViewportMenuBelongsToTheWindowAndTheDockedStateFollowsTheUndockedPanel)
{
    QWidget window;
    TPreviewArea area;
    EXPECT_EQ(PreviewAreaProbe(area).CTSSelectViewport()->Tabs()->Count(), 2);
    EXPECT_EQ(PreviewAreaProbe(area).CTSRealViewport()->Tabs()->Count(), 1);
    area.CreateViewportMenu(&window);
    ASSERT_NE(PreviewAreaProbe(area).PMSelViewport(), nullptr);
    EXPECT_EQ(PreviewAreaProbe(area).PMSelViewport()->parent(), &window);
    EXPECT_EQ(PreviewAreaProbe(area).PMSelViewport()->objectName(), "PMSelViewport");
    EXPECT_EQ(PreviewAreaProbe(area).NUnDocSlideViewport()->objectName(), "NUnDocSlideViewport");
    EXPECT_EQ(PreviewAreaProbe(area).NDocSlideViewport()->objectName(), "NDocSlideViewport");
    EXPECT_EQ(PreviewAreaProbe(area).CTSRealViewport()->PopupMenu(), PreviewAreaProbe(area).PMSelViewport());

    EXPECT_TRUE(area.SlideViewportDocked());
    PreviewAreaProbe(area).Panel42()->show();
    EXPECT_FALSE(area.SlideViewportDocked());
    PreviewAreaProbe(area).Panel42()->hide();
    EXPECT_TRUE(area.SlideViewportDocked());
}

} // namespace
