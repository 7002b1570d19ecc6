// The style column and the preview area without a main window: the controls
// under the names the language files address them by, the colour button and
// switch box of each style colour and switch, the popup button's pictures, a
// switch set from code and the page's switches, the events the panel hands
// the window, the slide buttons' commands, the viewport popup and the docked
// state.
#include "core/ParamsUnit.h"
#include "platform/IniFile.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/PreviewAreaUnit.h"
#include "mainwindow/panels/StylePanelUnit.h"
#include "tests/mainwindow/PreviewAreaProbe.h"
#include "tests/mainwindow/StylePanelProbe.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QImage>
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
    // The global points into this object, so it must stay where it was created. Clearing the
    // pointer in the destructor keeps a later test from reading a style that is gone.
    TActiveStyle() { CurrentPluginParams = &style; }
    ~TActiveStyle() { CurrentPluginParams = nullptr; }
    TPluginParams style;
};

// The active style kept in a settings file in memory, which its writes go to.
struct TWrittenStyle
{
    TWrittenStyle()
    {
        // The style keeps the address of the file. ini is declared before style, so it is built
        // first and destroyed last, and the address stays good for the style's whole life.
        style.Ini = &ini;
        style.Section = QStringLiteral("Bible");
        CurrentPluginParams = &style;
    }
    ~TWrittenStyle() { CurrentPluginParams = nullptr; }
    bool written(const char *key) const { return ini.ValueExists(QStringLiteral("Bible"), QLatin1String(key)); }
    TMemIniFile ini{QString(), TMemIniFile::TFresh{}};
    TPluginParams style;
};

// A window that writes down what the panel asks of it; the window's click
// handler of a switch is recorded by the switch, the rest by name.
class TRecordingStyleHost : public TStyleHost
{
public:
    // The panel takes ownership of the host, so records kept in the host would be out of the
    // test's reach. The lists belong to the test and the host writes to them through references.
    TRecordingStyleHost(QStringList &seen, QList<TStyleSwitch> &clicks) : m_seen(seen), m_clicks(clicks) {}

    TOutScreenForm *Preview() const override { return nullptr; }
    void RefitReferences() override { m_seen.append(QStringLiteral("refit")); }
    void UpdateLiveFontSizeLimits() override { m_seen.append(QStringLiteral("live limits")); }
    void ShowSelectionAgain() override { m_seen.append(QStringLiteral("verses action")); }
    void ForgetPreviewedVerse() override { m_seen.append(QStringLiteral("forget verse")); }
    void RepaintVerseList() override { m_seen.append(QStringLiteral("repaint verses")); }
    // Answers as the Bible page whatever the test does, which is why following the style ends with
    // word wrap forced on.
    TPageSwitches ShownPageSwitches() const override { return PageSwitches(spBible); }
    void AllowSecondTranslation(bool allowed) override
    {
        m_seen.append(QStringLiteral("second %1").arg(allowed));
    }
    void ShowTemplateBackgrounds(const QString &scheme) override
    {
        m_seen.append(QStringLiteral("backgrounds of %1").arg(scheme));
    }
    void ShowSlideBackgroundAspect() override { m_seen.append(QStringLiteral("aspect")); }
    void SwitchTemplate(const QString &name) override { m_seen.append(QStringLiteral("switch to %1").arg(name)); }
    void ColorClicked(TStyleColor which) override { m_seen.append(QStringLiteral("colour %1").arg(int(which))); }
    void SwitchClicked(TStyleSwitch which) override
    {
        m_clicks.append(which);
        // Left empty, the click is only recorded, since calling an empty std::function would
        // throw. When set, it runs after the record is made, so the clicks stay in the order they
        // came even if the handler causes further ones.
        if (OnSwitch)
            OnSwitch(which);
    }
    void HintMoved(QWidget *control, const QPoint &pos) override
    {
        m_seen.append(QStringLiteral("hint %1 %2,%3").arg(control->objectName()).arg(pos.x()).arg(pos.y()));
    }
    void HintLeft() override { m_seen.append(QStringLiteral("hint gone")); }
    void FontExtButtonClicked() override { m_seen.append(QStringLiteral("popup button")); }
    void FontExtButtonHovered(bool over) override
    {
        m_seen.append(over ? QStringLiteral("over") : QStringLiteral("off"));
    }
    void TemplateActivated() override { m_seen.append(QStringLiteral("template chosen")); }
    void TemplateListClosed() override { m_seen.append(QStringLiteral("closed up")); }
    void SaveTemplateClicked() override { m_seen.append(QStringLiteral("save template")); }
    void ListFontStepChanged() override { m_seen.append(QStringLiteral("font step")); }

    // The window's click handler of a switch, which hands it to the panel.
    std::function<void(TStyleSwitch)> OnSwitch;

private:
    QStringList &m_seen;
    QList<TStyleSwitch> &m_clicks;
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
        {"CBPageSubDiv", StylePanelProbe(&panel).CBPageSubDiv()},
        {"CBVersSubDiv", StylePanelProbe(&panel).CBVersSubDiv()},
        {"CBLinkSlides", StylePanelProbe(&panel).CBLinkSlides()},
        {"CBWordWrap", StylePanelProbe(&panel).CBWordWrap()},
        {"PColors", StylePanelProbe(&panel).PColors()},
        {"SBTextColor", StylePanelProbe(&panel).SBTextColor()},
        {"SBReferColor", StylePanelProbe(&panel).SBReferColor()},
        {"SBOutLineColor", StylePanelProbe(&panel).SBOutLineColor()},
        {"SBShadowColor", StylePanelProbe(&panel).SBShadowColor()},
        {"CBOutLineActive", StylePanelProbe(&panel).CBOutLineActive()},
        {"CBShadowActive", StylePanelProbe(&panel).CBShadowActive()},
        {"PngSBOpenFontExtSett", StylePanelProbe(&panel).PngSBOpenFontExtSett()},
        {"PngSBOpenFontSettSaveAs", StylePanelProbe(&panel).PngSBOpenFontSettSaveAs()},
        {"CBAnimScheme", StylePanelProbe(&panel).CBAnimScheme()},
        {"GBBackGr", StylePanelProbe(&panel).GBBackGr()},
        {"PngSBSelSlideBg", StylePanelProbe(&panel).PngSBSelSlideBg()},
        {"PngSBSelCommonBg", StylePanelProbe(&panel).PngSBSelCommonBg()},
        {"PngSBShowingBackGr", StylePanelProbe(&panel).PngSBShowingBackGr()},
        {"PSBCommonBgToSlideBg", StylePanelProbe(&panel).PSBCommonBgToSlideBg()},
        {"PSBSlideBgToCommonBg", StylePanelProbe(&panel).PSBSlideBgToCommonBg()},
        {"PSBSelSlideBgAspectRatio", StylePanelProbe(&panel).PSBSelSlideBgAspectRatio()},
        {"PSBSelCommonBgAspectRatio", StylePanelProbe(&panel).PSBSelCommonBgAspectRatio()},
        {"LBBackGrFiles", StylePanelProbe(&panel).LBBackGrFiles()},
        {"NShowBGrImgMedium", StylePanelProbe(&panel).NShowBGrImgMedium()},
        {"ATB_GUI_FontSize", StylePanelProbe(&panel).ATB_GUI_FontSize()},
        {"LAnimScheme", nullptr},
        {"LBackGr", nullptr},
    };
    // Searches the panel's whole tree by name, so a single hit proves two things: the name exists,
    // and no second object shares it. With a duplicate, a lookup by name could land on the wrong
    // one.
    for (const auto &c : controls) {
        const QList<QObject *> found = panel.findChildren<QObject *>(QString::fromLatin1(c.name));
        ASSERT_EQ(found.size(), 1) << c.name;
        // The two labels have no accessor and carry null in the table, so for them the name alone
        // is checked.
        if (c.control) {
            EXPECT_EQ(found.first(), c.control) << c.name;
        }
    }
    // The common background's switch posts the switch command by its Tag.
    EXPECT_EQ(StylePanelProbe(&panel).PngSBShowingBackGr()->property("Tag").toInt(), 6);
    // isHidden reads the list's own flag. isVisible would prove nothing here, as the panel is
    // never shown and its child controls are not visible either way.
    EXPECT_TRUE(StylePanelProbe(&panel).LBBackGrFiles()->isHidden());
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
        EXPECT_EQ(StylePanelProbe(&panel).ColorButton(c.which)->objectName(), c.button) << c.button;
    const struct
    {
        TStyleSwitch which;
        const char *box;
    } switches[] = {{ssOutline, "CBOutLineActive"},     {ssShadow, "CBShadowActive"},
                    {ssPageSubDivide, "CBPageSubDiv"}, {ssVersSubDivide, "CBVersSubDiv"},
                    {ssLinkSlides, "CBLinkSlides"},    {ssWordWrap, "CBWordWrap"}};
    for (const auto &s : switches)
        EXPECT_EQ(StylePanelProbe(&panel).SwitchBox(s.which)->objectName(), s.box) << s.box;
}

TEST(StylePanel, ThePopupButtonShowsWhetherThePopupIsOpen)
{
    TStylePanel panel;
    // The size is asserted before the entries are read, because QList::value returns a
    // default-made icon for an index out of range instead of failing.
    ASSERT_EQ(StylePanelProbe(&panel).PngILFontExtSett().size(), 2);
    // Copies of an icon share its cache key, so equal keys mean that the button shows that very
    // picture from the list: entry 0 for closed, entry 1 for open. The two keys must differ, or
    // the checks below could not tell the states apart.
    const qint64 closed = StylePanelProbe(&panel).PngILFontExtSett().value(0).cacheKey();
    const qint64 open = StylePanelProbe(&panel).PngILFontExtSett().value(1).cacheKey();
    ASSERT_NE(closed, open);
    EXPECT_EQ(StylePanelProbe(&panel).PngSBOpenFontExtSett()->icon().cacheKey(), closed);
    panel.ShowFontExtSettOpen(true);
    EXPECT_EQ(StylePanelProbe(&panel).PngSBOpenFontExtSett()->icon().cacheKey(), open);
    panel.ShowFontExtSettOpen(false);
    EXPECT_EQ(StylePanelProbe(&panel).PngSBOpenFontExtSett()->icon().cacheKey(), closed);
}

TEST(StylePanel, ASwitchSetFromCodeRunsItsHandlerOnlyWhenItChangesOrAForcedStateIsNotTheStyles)
{
    const struct
    {
        // box and style are the states before the call and may disagree; on and force are the
        // arguments. The handler is expected when box differs from on, or when force is set and
        // style differs from on. In the fifth row box and on are both true, so the box stays as it
        // is, but the style is false and force is set, so the handler runs.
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
        // Done before the host is set and before toggled is counted, so neither record contains
        // the preparation.
        StylePanelProbe(&panel).CBWordWrap()->setChecked(c.box);
        QStringList seen;
        QList<TStyleSwitch> clicks;
        panel.SetHost(std::make_unique<TRecordingStyleHost>(seen, clicks));
        int toggled = 0;
        QObject::connect(StylePanelProbe(&panel).CBWordWrap(), &QCheckBox::toggled, [&] { ++toggled; });

        panel.SetSwitch(ssWordWrap, c.on, c.force);
        EXPECT_EQ(StylePanelProbe(&panel).CBWordWrap()->isChecked(), c.on);
        // Zero even in the rows where the box changes: the signal is held back and the handler is
        // reached through the host instead, so one change cannot be handled twice.
        EXPECT_EQ(toggled, 0) << "set quietly";
        EXPECT_EQ(clicks, c.clicked ? QList<TStyleSwitch>{ssWordWrap} : QList<TStyleSwitch>{});
    }
}

TEST(StylePanel, EachPageEnablesAndForcesTheOptionSwitchesItDecides)
{
    // Stands for a plug-in that leaves only linked slides to the user. A switch it does not allow
    // is disabled but keeps its value, hence no clicks are expected in its row.
    TPageAllowance linkOnly;
    linkOnly.PageSubDivide = linkOnly.VersSubDivide = linkOnly.WordWrap = false;
    const struct
    {
        const char *page;
        TPageSwitches switches;
        // The four entries follow the order of the switch lists in the loops below; reordering one
        // means reordering the other.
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
        // Page and verse subdivision start on, link and word wrap off, so each forcing page has
        // something to change: Bible turns word wrap on, Text turns verse subdivision off, and
        // each gives exactly one click.
        active.style.PageSubDivide = active.style.VersSubDivide = true;
        active.style.LinkPreviewAndSlide = active.style.WordWrap = false;
        TStylePanel panel;
        for (const TStyleSwitch which : {ssPageSubDivide, ssVersSubDivide, ssLinkSlides, ssWordWrap})
            StylePanelProbe(&panel).SwitchBox(which)->setChecked(StyleSwitch(active.style, which));
        QStringList seen;
        QList<TStyleSwitch> clicks;
        panel.SetHost(std::make_unique<TRecordingStyleHost>(seen, clicks));

        panel.ApplyPageSwitches(p.switches);
        QList<bool> enabled, checked;
        for (const TStyleSwitch which : {ssPageSubDivide, ssVersSubDivide, ssLinkSlides, ssWordWrap}) {
            enabled.append(StylePanelProbe(&panel).SwitchBox(which)->isEnabled());
            checked.append(StylePanelProbe(&panel).SwitchBox(which)->isChecked());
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
    QList<TStyleSwitch> clicks;
    panel.SetHost(std::make_unique<TRecordingStyleHost>(seen, clicks));
    // The combo box shows its list in a separate top-level window, reached here through the view.
    // The Hide event of that window is what tells the panel that the list has closed, whether or
    // not an entry was chosen.
    QWidget *dropDown = StylePanelProbe(&panel).CBAnimScheme()->view()->window();

    // sendEvent delivers at once and returns the receiver's answer, so the event may be a
    // temporary that dies at the end of the call. A posted event would have to live on the heap.
    const auto send = [](QObject *to, QEvent &&event) { return QCoreApplication::sendEvent(to, &event); };
    const QPointF at(3, 4);
    const struct
    {
        QObject *control;
        std::function<bool(QObject *)> deliver;
        const char *seen; // empty: nothing
        bool eaten;
    } events[] = {
        {StylePanelProbe(&panel).SBReferColor(),
         [&](QObject *to) {
             return send(to, QMouseEvent(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier));
         },
         "hint SBReferColor 3,4", false},
        {StylePanelProbe(&panel).CBShadowActive(), [&](QObject *to) { return send(to, QEvent(QEvent::Leave)); }, "hint gone", false},
        {StylePanelProbe(&panel).SBTextColor(),
         [&](QObject *to) { return send(to, QHelpEvent(QEvent::ToolTip, QPoint(3, 4), QPoint(3, 4))); }, "", true},
        {StylePanelProbe(&panel).PngSBOpenFontExtSett(), [&](QObject *to) { return send(to, QEnterEvent(at, at, at)); }, "over", false},
        {StylePanelProbe(&panel).PngSBOpenFontExtSett(), [&](QObject *to) { return send(to, QEvent(QEvent::Leave)); }, "off", false},
        {dropDown, [&](QObject *to) { return send(to, QEvent(QEvent::Hide)); }, "closed up", false},
        // Not a hint control: nothing.
        {StylePanelProbe(&panel).CBWordWrap(),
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
        // Compared only where the panel has to swallow the event. In the other rows the return
        // value also depends on the widget itself, so it says nothing about the panel.
        if (e.eaten) {
            EXPECT_TRUE(eaten) << "the balloon is the hint, not the tooltip";
        }
    }

    // Once the window lets go, nothing reaches it.
    panel.Unbind();
    seen.clear();
    // The events that were reported above are sent once more, so an empty record is the work of
    // Unbind and not of events that have no effect.
    for (const auto &e : events)
        e.deliver(e.control);
    EXPECT_TRUE(seen.isEmpty()) << seen.join(", ").toStdString();
}

TEST(StylePanel, AnOptionSwitchTakesTheBoxIntoTheStyleAndHasTheWindowShowTheSelectionAgain)
{
    // Without a preview page subdivision has nothing to follow.
    const struct
    {
        TStyleSwitch which;
        const char *key; // written at once; null: with the next written change
        QStringList seen;
    } cases[] = {
        {ssPageSubDivide, nullptr, {}},
        {ssVersSubDivide, "VersSubDivide", {"forget verse", "repaint verses", "verses action"}},
        {ssLinkSlides, nullptr, {"verses action"}},
        {ssWordWrap, nullptr, {"verses action"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.which));
        TWrittenStyle active;
        SetStyleSwitch(active.style, c.which, false);
        TStylePanel panel;
        QStringList seen;
        QList<TStyleSwitch> clicks;
        panel.SetHost(std::make_unique<TRecordingStyleHost>(seen, clicks));
        // setChecked emits toggled but not clicked, so preparing the box runs no window handler;
        // the last check, that clicks is empty, confirms it. OptionSwitchClicked is then called by
        // hand, as the window's handler would do.
        StylePanelProbe(&panel).SwitchBox(c.which)->setChecked(true);

        panel.OptionSwitchClicked(c.which);
        EXPECT_EQ(seen, c.seen);
        // The checked box is taken into the style for the other three switches. Page subdivision
        // stays false without a preview, although its box is checked.
        EXPECT_EQ(StyleSwitch(active.style, c.which), c.which != ssPageSubDivide);
        // A null key skips the check; it does not assert that nothing was written.
        if (c.key) {
            EXPECT_TRUE(active.written(c.key));
        }
        EXPECT_TRUE(clicks.isEmpty());
    }
}

TEST(StylePanel, FollowingTheStyleRunsTheSwitchesEffectsWithoutTheVersesActionInTheWindowsOrder)
{
    TWrittenStyle active;
    // The colour is stored with red in the low byte, so 0x0000FF is red and the swatch below has
    // to come out as QColor(255, 0, 0), not blue.
    active.style.SlideParams.textcolor = 0x0000FF;
    active.style.VersSubDivide = true;
    active.style.WordWrap = false;
    // Differs in case from the list entry Evening: the box still selects that entry, while the
    // window is asked for the backgrounds under the style's own spelling.
    active.style.DefaultScheme = QStringLiteral("evening");
    TStylePanel panel;
    StylePanelProbe(&panel).CBAnimScheme()->addItems({QStringLiteral("Default"), QStringLiteral("Evening")});
    QStringList seen;
    QList<TStyleSwitch> clicks;
    auto host = std::make_unique<TRecordingStyleHost>(seen, clicks);
    // Has to be set before the host is moved into the panel, after which the local pointer is
    // empty. It leads each click back to OptionSwitchClicked, so the switches' effects run here
    // and are not merely recorded.
    host->OnSwitch = [&](TStyleSwitch which) { panel.OptionSwitchClicked(which); };
    panel.SetHost(std::move(host));

    panel.SyncWithStyle();
    // Verse subdivision changed; the Bible page forces word wrap on.
    EXPECT_EQ(clicks, (QList<TStyleSwitch>{ssVersSubDivide, ssWordWrap}));
    // The first two entries come from verse subdivision, whose verses action is missing. Word wrap
    // leaves no entry at all, because that action is the one thing it asks of the window. Second
    // translation, backgrounds and aspect follow after the switches.
    EXPECT_EQ(seen, (QStringList{"forget verse", "repaint verses", "second 1", "backgrounds of evening", "aspect"}));
    EXPECT_TRUE(active.style.WordWrap);
    // If the flag stayed set, later clicks would go on losing their verses action, which the click
    // further down tests.
    EXPECT_FALSE(StylePanelProbe(&panel).SynchronizingStyle());
    EXPECT_EQ(StylePanelProbe(&panel).CBAnimScheme()->currentText(), "Evening");
    const QImage swatch = StylePanelProbe(&panel).SBTextColor()->icon().pixmap(20, 20).toImage();
    EXPECT_EQ(swatch.pixelColor(10, 10), QColor(255, 0, 0));

    // Once synchronised a click has its verses action again.
    seen.clear();
    // Unlike setChecked, click() also emits clicked, so this goes the whole way through the host
    // and OnSwitch back into the panel.
    StylePanelProbe(&panel).CBLinkSlides()->click();
    EXPECT_EQ(seen, QStringList{"verses action"});

    // Without an active style nothing follows.
    CurrentPluginParams = nullptr;
    seen.clear();
    panel.SyncWithStyle();
    EXPECT_TRUE(seen.isEmpty());
}

// The verses action runs in all three stages. Switching and remembering the index need both a
// selected entry and an active style, and the first and last stage each take one of these away.
TEST(StylePanel, AChosenTemplateRunsTheVersesActionThenTheWindowSwitchesToItAndItIsRemembered)
{
    TWrittenStyle active;
    TStylePanel panel;
    QComboBox *list = StylePanelProbe(&panel).CBAnimScheme();
    QStringList seen;
    QList<TStyleSwitch> clicks;
    panel.SetHost(std::make_unique<TRecordingStyleHost>(seen, clicks));

    // An empty list: nothing to switch to.
    panel.TemplateChosen();
    EXPECT_EQ(seen, QStringList{"verses action"});
    EXPECT_EQ(StylePanelProbe(&panel).LastTemplateIndex(), -1);

    list->addItems({QStringLiteral("Default"), QStringLiteral("Evening")});
    // The spelling asked for only finds the entry. What the window is told to switch to is the
    // entry's own text, Evening.
    panel.SelectTemplate(QStringLiteral("EVENING"));
    EXPECT_EQ(list->currentIndex(), 1) << "letter case ignored";
    seen.clear();
    panel.TemplateChosen();
    EXPECT_EQ(seen, (QStringList{"verses action", "switch to Evening"}));
    EXPECT_EQ(StylePanelProbe(&panel).LastTemplateIndex(), 1);

    // Without an active style the list only runs the verses action.
    CurrentPluginParams = nullptr;
    // Moves the selection away from the remembered entry, so the index 1 expected below can be
    // told from the current one.
    list->setCurrentIndex(0);
    seen.clear();
    panel.TemplateChosen();
    EXPECT_EQ(seen, QStringList{"verses action"});
    EXPECT_EQ(StylePanelProbe(&panel).LastTemplateIndex(), 1);
}

TEST(StylePanel, ThePopupLosingTheFocusLetsTheButtonUpUnlessTheMouseIsOverIt)
{
    TStylePanel panel;
    QStringList seen;
    QList<TStyleSwitch> clicks;
    panel.SetHost(std::make_unique<TRecordingStyleHost>(seen, clicks));
    QToolButton *button = StylePanelProbe(&panel).PngSBOpenFontExtSett();
    button->setChecked(true);
    panel.FontExtSettToggled();
    EXPECT_EQ(button->icon().cacheKey(), StylePanelProbe(&panel).PngILFontExtSett().value(1).cacheKey());

    // Over the button its own click closes the popup.
    panel.HoverFontExtButton(true);
    panel.FontExtSettDeactivated();
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(seen.isEmpty());

    panel.HoverFontExtButton(false);
    int toggled = 0;
    // Connected after the button was pressed down, so the count covers only the letting up. The
    // signal is held back there and the window is told once, through the host.
    QObject::connect(button, &QToolButton::toggled, [&] { ++toggled; });
    panel.FontExtSettDeactivated();
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(toggled, 0) << "let up quietly";
    EXPECT_EQ(seen, QStringList{"popup button"});
}

TEST(StylePanel, TheListFontSliderSetFromTheSettingsRunsNoHandler)
{
    TStylePanel panel;
    QStringList seen;
    QList<TStyleSwitch> clicks;
    panel.SetHost(std::make_unique<TRecordingStyleHost>(seen, clicks));
    panel.ShowListFontStep(5);
    EXPECT_EQ(panel.ListFontStep(), 5);
    EXPECT_TRUE(seen.isEmpty());
    // Set directly, the slider reports its change, which shows that the silence above comes from
    // ShowListFontStep and not from a missing connection.
    StylePanelProbe(&panel).ATB_GUI_FontSize()->setValue(6);
    EXPECT_EQ(seen, QStringList{"font step"});
    EXPECT_EQ(panel.ListFontStep(), 6);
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
    // Together with the contains check in the loop this pins the list down: eight different
    // buttons found in a list of eight leave no room for another. Tag 6 is absent here because the
    // style panel's PngSBShowingBackGr carries it.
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
    // The area itself has no parent, while the window is passed separately as the menu's owner, so
    // the menu is freed with the window and not with the area. Declared after the window, the area
    // is destroyed first.
    TPreviewArea area(nullptr, &window);
    EXPECT_EQ(PreviewAreaProbe(area).CTSSelectViewport()->Tabs()->Count(), 2);
    EXPECT_EQ(PreviewAreaProbe(area).CTSRealViewport()->Tabs()->Count(), 1);
    ASSERT_NE(PreviewAreaProbe(area).PMSelViewport(), nullptr);
    EXPECT_EQ(PreviewAreaProbe(area).PMSelViewport()->parent(), &window);
    EXPECT_EQ(PreviewAreaProbe(area).PMSelViewport()->objectName(), "PMSelViewport");
    EXPECT_EQ(PreviewAreaProbe(area).NUnDocSlideViewport()->objectName(), "NUnDocSlideViewport");
    EXPECT_EQ(PreviewAreaProbe(area).NDocSlideViewport()->objectName(), "NDocSlideViewport");
    EXPECT_EQ(PreviewAreaProbe(area).CTSRealViewport()->PopupMenu(), PreviewAreaProbe(area).PMSelViewport());

    EXPECT_TRUE(area.SlideViewportDocked());
    // No other widget is shown or hidden between the checks, so the docked state is seen to follow
    // this panel alone: shown means undocked, and hiding it is enough to count as docked again.
    PreviewAreaProbe(area).Panel42()->show();
    EXPECT_FALSE(area.SlideViewportDocked());
    PreviewAreaProbe(area).Panel42()->hide();
    EXPECT_TRUE(area.SlideViewportDocked());
}

} // namespace
