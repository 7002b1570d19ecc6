// The style column and the preview area without a main window: the controls
// under the names the language files address them by, the colour button and
// switch box of each style colour and switch, the popup button's pictures,
// the slide buttons' commands, the viewport popup and the docked state.
#include "mainwindow/CoolTabSet.h"
#include "mainwindow/PreviewAreaUnit.h"
#include "mainwindow/StylePanelUnit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(area.CTSSelectViewport->Tabs()->Count(), 2);
    EXPECT_EQ(area.CTSRealViewport->Tabs()->Count(), 1);
    area.CreateViewportMenu(&window);
    ASSERT_NE(area.PMSelViewport, nullptr);
    EXPECT_EQ(area.PMSelViewport->parent(), &window);
    EXPECT_EQ(area.PMSelViewport->objectName(), "PMSelViewport");
    EXPECT_EQ(area.NUnDocSlideViewport->objectName(), "NUnDocSlideViewport");
    EXPECT_EQ(area.NDocSlideViewport->objectName(), "NDocSlideViewport");
    EXPECT_EQ(area.CTSRealViewport->PopupMenu(), area.PMSelViewport);

    EXPECT_TRUE(area.SlideViewportDocked());
    area.Panel42->show();
    EXPECT_FALSE(area.SlideViewportDocked());
    area.Panel42->hide();
    EXPECT_TRUE(area.SlideViewportDocked());
}

} // namespace
