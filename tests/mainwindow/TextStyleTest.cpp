// The rules of a mode's text style without a window: its colours and switches
// by name, and what each kind of page allows of the option switches.
#include "core/ParamsUnit.h"
#include "mainwindow/panels/TextStyleUnit.h"

#include <gtest/gtest.h>

// Checks the style rules on plain values, with no window. The first test writes colours and
// switches through their enumerations and reads them back both from the fields and through the
// getters. The second asks, for each kind of page, which option switches are enabled, which are
// forced to a state and whether there is a second tab.
TEST(TextStyle, ColoursAndSwitchesByName)
{
    TSlideParams style;
    // No two colours share a byte, so a value stored in the wrong field cannot pass unnoticed.
    const TColor colours[StyleColorCount] = {0x010203, 0x040506, 0x070809, 0x0A0B0C};
    for (int i = 0; i < StyleColorCount; ++i)
        SetStyleColor(style, TStyleColor(i), colours[i]);
    EXPECT_EQ(style.textcolor, colours[0]);
    EXPECT_EQ(style.refercolor, colours[1]);
    EXPECT_EQ(style.outlinecolor, colours[2]);
    EXPECT_EQ(style.shadowcolor, colours[3]);
    for (int i = 0; i < StyleColorCount; ++i)
        EXPECT_EQ(StyleColor(style, TStyleColor(i)), colours[i]);

    // Each switch reaches its own field and no other.
    TPluginParams params;
    // The order has to match the enumeration, because the loops use a switch's number as the
    // index: entry i is the field that switch i must reach.
    bool *const fields[] = {&params.SlideParams.outlineenable, &params.SlideParams.shadowenable, &params.PageSubDivide,
                            &params.VersSubDivide,            &params.LinkPreviewAndSlide,       &params.WordWrap};
    // In a fresh TPluginParams the six fields are off, and each round turns on one and off again.
    // In round 2 only PageSubDivide may be true.
    for (int i = 0; i <= ssWordWrap; ++i) {
        SetStyleSwitch(params, TStyleSwitch(i), true);
        for (int j = 0; j <= ssWordWrap; ++j)
            EXPECT_EQ(*fields[j], j == i) << i << " " << j;
        EXPECT_TRUE(StyleSwitch(params, TStyleSwitch(i)));
        SetStyleSwitch(params, TStyleSwitch(i), false);
    }
}

TEST(TextStyle, WhatEachPageAllowsOfTheOptionSwitches)
{
    using F = TPageSwitches;
    // The indices also give the column order of the table below: pages, verses, links, word wrap.
    const int page = OptionSwitchIndex(ssPageSubDivide), verse = OptionSwitchIndex(ssVersSubDivide),
              link = OptionSwitchIndex(ssLinkSlides), wrap = OptionSwitchIndex(ssWordWrap);
    // A fresh allowance permits all four options, so a case only names what it takes away or adds.
    TPageAllowance onlyLinks;
    onlyLinks.PageSubDivide = onlyLinks.VersSubDivide = onlyLinks.WordWrap = false;
    TPageAllowance secondTab;
    secondTab.SecondTabMode = 1;
    // Enabled and forced are separate answers. On the Bible page word wrap is disabled and held
    // on, while a plug-in that allows only links has the other three disabled but not forced, so
    // their values are left alone.
    const struct
    {
        const char *what;
        TStylePage page;
        TPageAllowance allowance;
        bool enabled[OptionSwitchCount];
        F::TForced forced[OptionSwitchCount];
        bool secondTab;
    } cases[] = {
        {"Bible: word wrap forced on", spBible, {}, {true, true, true, false}, {F::fsFree, F::fsFree, F::fsFree, F::fsOn}, true},
        {"Text: verses forced off", spText, {}, {true, false, true, true}, {F::fsFree, F::fsOff, F::fsFree, F::fsFree}, false},
        {"plug-in allowing all", spPlugin, {}, {true, true, true, true}, {F::fsFree, F::fsFree, F::fsFree, F::fsFree}, false},
        {"plug-in allowing links only", spPlugin, onlyLinks, {false, false, true, false},
         {F::fsFree, F::fsFree, F::fsFree, F::fsFree}, false},
        {"plug-in with a second tab", spPlugin, secondTab, {true, true, true, true},
         {F::fsFree, F::fsFree, F::fsFree, F::fsFree}, true},
        // The allowance counts on plug-in pages only.
        {"Bible ignores an allowance", spBible, onlyLinks, {true, true, true, false},
         {F::fsFree, F::fsFree, F::fsFree, F::fsOn}, true},
    };
    for (const auto &c : cases) {
        // Puts the case's description into any failure message, since the checks below print only
        // the index.
        SCOPED_TRACE(c.what);
        const TPageSwitches s = PageSwitches(c.page, c.allowance);
        for (int i : {page, verse, link, wrap}) {
            EXPECT_EQ(s.Enabled[i], c.enabled[i]) << i;
            EXPECT_EQ(s.Forced[i], c.forced[i]) << i;
        }
        EXPECT_EQ(s.SecondTab, c.secondTab);
    }
}
