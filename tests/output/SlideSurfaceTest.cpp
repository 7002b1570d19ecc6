/*
 * Builds slides on a TOutScreenSurface and checks the pixels, colours and visibility that come
 * out. A typical test fills the style, adds objects measured in percent, lays them out for a pixel
 * size and then reads their front and back controls, because the pixel values come from the
 * layout. Showing a quotation, turning a page or switching the parameter set afterwards works on
 * those same controls. Some tests put a local object behind the global CurrentPluginParams and set
 * the old pointer back at the end.
 */
#include "core/ParamsUnit.h"
#include "output/OutScreenSurfaceUnit.h"
#include "output/OutScreenUnit.h"
#include "tests/output/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

class SlideSurface : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp makes Google Test skip the test body, so nothing is measured
    // without the test fonts.
    void SetUp() override { ASSERT_TRUE(loadTestFonts()); }
};

// The alignment code has two parts: the low two bits pick the horizontal rule (0 left, 1 right, 2
// centred, 3 keep), and adding 4 hangs the object from the bottom edge. On 1000 x 500 an object of
// 20 x 10 percent is 200 x 50 pixels, so code 6 gives (1000 - 200) / 2 = 400 across and 425 down.
// Centring ignores the horizontal indent.
TEST_F(SlideSurface, ObjectsArePlacedByAlignmentAndAnchor)
{
    struct Case
    {
        int align;
        int left, top;
    } cases[] = {
        {0, 50, 25},   // 5 % from the left, 5 % from the top (+ 0.5, truncated)
        {1, 750, 25},  // 5 % from the right: 1000 - 50 + 0.5 - 200
        {2, 400, 25},  // centred
        {4, 50, 425},  // anchored to the bottom: 500 - 25 + 0.5 - 50
        {6, 400, 425}, // centred at the bottom
    };
    for (const Case &c : cases) {
        TOutScreenSurface s;
        setUpStyle(s);
        TOutScrObjCoord *obj = addObject(s, {sotQuote1, 5, 5, 20, 10, c.align});
        layOut(s, 1000, 500);
        EXPECT_EQ(obj->Front()->Width(), 200);
        EXPECT_EQ(obj->Front()->Height(), 50);
        EXPECT_EQ(obj->Front()->Left(), c.left) << c.align;
        EXPECT_EQ(obj->Front()->Top(), c.top) << c.align;
        EXPECT_TRUE(obj->Front()->Visible());
        EXPECT_FALSE(obj->Back()->Visible());
    }
    // Horizontal code 3 keeps the place the object had.
    TOutScreenSurface s;
    TOutScrObjCoord *obj = addObject(s, {sotQuote1, 5, 5, 20, 10, 3});
    // The fraction has to survive in TargetX; the control's position is what gets truncated, from
    // 123.7 to 123.
    obj->TargetX = 123.7f;
    layOut(s, 1000, 500);
    EXPECT_EQ(obj->TargetX, 123.7f);
    EXPECT_EQ(obj->Front()->Left(), 123);
}

TEST_F(SlideSurface, FreeTextHasNoControlAndIsNeverFound)
{
    TOutScreenSurface s;
    setUpStyle(s);
    TOutScrObjCoord *text = addObject(s, {sotText, 0, 0, 50, 50});
    TOutScrObjCoord *quote = addObject(s, {sotQuote1, 0, 0, 100, 100});
    layOut(s, 800, 600);
    EXPECT_EQ(text->Front(), nullptr);
    EXPECT_EQ(text->Back(), nullptr);
    // A failed search has to overwrite both outputs: the 7 becomes -1 and the object pointer null.
    // A successful one reports the object's index, here 1 because the free text takes index 0, and
    // the flag true selects the back control.
    int pos = 7;
    TOutScrObjCoord *found = nullptr;
    EXPECT_EQ(s.FindObject(sotText, pos, false, &found), nullptr);
    EXPECT_EQ(pos, -1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(s.FindObject(sotQuote1, pos, true, &found), quote->Back());
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(found, quote);
    EXPECT_EQ(s.FindNextObject(sotQuote1, pos, true), nullptr);
    // These calls run over an object whose controls are null and must cope with that. The
    // container then holds two controls more than the surface's own, the quotation's front and
    // back.
    s.ApplyQuoteColors(&s.Style);
    s.ShowQuote(QStringLiteral("Слово"), 0);
    s.PlaceObjectsAtRest();
    s.HideObjects();
    EXPECT_EQ(s.Container().Controls().size(), SurfaceOwnControls + 2);
}

// Two arrows of the same kind are added because the colours must not stop at the first one found.
// Arrows take the quotation's text, outline and shadow colours; the reference takes refercolor
// through ApplyReferColors.
TEST_F(SlideSurface, ColoursReachEveryArrowInBothBuffers)
{
    TOutScreenSurface s;
    setUpStyle(s);
    addObject(s, {sotQuote1, 0, 0, 100, 80});
    TOutScrObjCoord *prev1 = addObject(s, {sotPrevPage, 0, 90, 5, 5});
    TOutScrObjCoord *prev2 = addObject(s, {sotPrevPage, 50, 90, 5, 5});
    TOutScrObjCoord *refer = addObject(s, {sotRefer1, 0, 90, 40, 5});
    layOut(s, 800, 600);
    TSlideParams colours = s.Style;
    colours.textcolor = 0x112233;
    colours.outlinecolor = 0x445566;
    colours.shadowcolor = 0x778899;
    colours.refercolor = 0xAABBCC;
    s.ApplyQuoteColors(&colours);
    s.ApplyReferColors(&colours);
    for (TOutScrObjCoord *arrow : {prev1, prev2}) {
        for (bool back : {false, true}) {
            const TAggFont &font = arrow->Control(back)->AggText()->AggFont();
            EXPECT_EQ(font.Color(), 0x112233u);
            EXPECT_EQ(font.OutlineColor(), 0x445566u);
            EXPECT_EQ(font.ShadowColor(), 0x778899u);
        }
    }
    EXPECT_EQ(refer->Back()->AggText()->AggFont().Color(), 0xAABBCCu);

    // While a change enters the back buffer, the pages' arrows are set there.
    s.FPhase = 2;
    s.FPageSubDivide = true;
    s.ShowQuote(QStringLiteral("слово | ").repeated(40), 0);
    // ShowPage(1) needs a second page, so the test stops here if the text did not split. Page 1
    // has a page before it and both arrows appear; page 0 has none and both go.
    ASSERT_GE(s.QuotePages().Count, 2);
    EXPECT_TRUE(s.ShowPage(1));
    EXPECT_TRUE(prev1->Back()->Visible());
    EXPECT_TRUE(prev2->Back()->Visible());
    EXPECT_TRUE(s.ShowPage(0));
    EXPECT_FALSE(prev1->Back()->Visible());
    EXPECT_FALSE(prev2->Back()->Visible());
    EXPECT_TRUE(prev1->Front()->Visible()); // the shown buffer stays as it was
}

TEST_F(SlideSurface, ParameterSetsFollowTheVariantOnlyWhereEnabled)
{
    TOutScreenSurface s;
    TOutScrObjCoord *single = addObject(s, {sotQuote1, 0, 0, 50, 50});
    TOutScrObjCoord *twoSets = addObject(s, {sotRefer1, 0, 0, 50, 50});
    twoSets->EnableParamsVariant = true;
    s.FQuote2 = QStringLiteral("the second text");
    s.SetParamsVariant(2);
    EXPECT_EQ(s.ParamsVariant(), 2);
    EXPECT_EQ(single->ActiveSet(), 1);
    EXPECT_EQ(twoSets->ActiveSet(), 2);
    s.SetParamsVariant(3); // not a set: nothing changes
    EXPECT_EQ(s.ParamsVariant(), 2);
    EXPECT_EQ(twoSets->ActiveSet(), 2);
    s.SetParamsVariant(1);
    EXPECT_EQ(twoSets->ActiveSet(), 1);
}

// The parallel set holds only while a second text stands beside the first:
// a slide whose second text is empty is laid out as one of a single text,
// the first text at its full width and nothing of the second's column or
// reference line shown. The designer's canvas shows the set it edits.
TEST_F(SlideSurface, ASlideWithoutASecondTextIsLaidOutForOneText)
{
    // Each row gives the requested set, the second text, the designer flag and the set that must
    // really be used. The row of blanks and a line break shows that white space counts as empty.
    const struct
    {
        int variant;
        const char *second;
        bool editor;
        int layout;
    } cases[] = {
        {2, "Porque de tal manera amo Dios al mundo", false, 2},
        {2, "", false, 1},
        {2, " \r\n ", false, 1},
        {1, "Porque de tal manera amo Dios al mundo", false, 1},
        {2, "", true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.variant << " \"" << c.second << "\" " << c.editor);
        TOutScreenSurface s;
        setUpStyle(s);
        s.FEditorMode = c.editor;
        TOutScrObjCoord *quote = addObject(s, {sotQuote1, 0, 0, 90, 60});
        // Set 1 gives the quotation 90 percent of 1000 pixels and set 2 gives it 45, so a width of
        // 900 or 450 tells which set was laid out.
        quote->Params2().Width = 45;
        TOutScrObjCoord *second = addObject(s, {sotQuote2, 0, 0, 45, 60, 1, false});
        second->Params2().Enabled = true;
        TOutScrObjCoord *refer2 = addObject(s, {sotRefer2, 0, 80, 45, 8, 1, false});
        refer2->Params2().Enabled = true;
        for (TOutScrObjCoord *obj : {quote, second, refer2})
            obj->EnableParamsVariant = true;
        layOut(s, 1000, 500);
        // The set is chosen and laid out while FQuote2 is still empty, so outside the designer's
        // mode the layout starts from one text. ShowQuote then has to notice a second text and lay
        // the objects out again by itself.
        s.SetParamsVariant(c.variant);
        s.LayoutObjects();
        s.PlaceObjectsAtRest();

        // The second text comes, as the preview takes it, with the first.
        s.FQuote2 = QString::fromUtf8(c.second);
        s.FRefer2 = c.layout == 2 ? QStringLiteral("Juan 3:16") : QString();
        s.ShowQuote(QStringLiteral("For God so loved the world"), 0);
        s.SetRefer2Text(s.FRefer2);
        // ParamsVariant keeps what was asked for, LayoutVariant what is in use; in the second row
        // they are 2 and 1. Keeping the request lets a later slide with a second text return to
        // set 2 without asking again.
        EXPECT_EQ(s.ParamsVariant(), c.variant);
        EXPECT_EQ(s.LayoutVariant(), c.layout);
        EXPECT_TRUE(s.LayoutFitsTexts());
        EXPECT_EQ(quote->Front()->Width(), c.layout == 2 ? 450 : 900);
        EXPECT_TRUE(quote->Front()->Visible());
        EXPECT_EQ(second->Front()->Visible(), c.layout == 2);
        EXPECT_EQ(refer2->Front()->Visible(), c.layout == 2);
        EXPECT_EQ(s.SecondPages().Count > 0, c.layout == 2);
    }
}

// The live window takes the texts of a slide before its change begins: it
// lays its objects out for them on its own request, and copied objects take
// the set its texts ask for.
TEST_F(SlideSurface, TheLayoutFollowsTheSecondTextWhenAsked)
{
    TOutScreenSurface s;
    setUpStyle(s);
    TOutScrObjCoord *quote = addObject(s, {sotQuote1, 0, 0, 90, 60});
    quote->Params2().Width = 45;
    quote->EnableParamsVariant = true;
    layOut(s, 1000, 500);
    s.SetParamsVariant(2);
    EXPECT_EQ(s.LayoutVariant(), 1);
    EXPECT_FALSE(s.FitLayoutToTexts());

    // Assigning the text alone moves nothing: LayoutFitsTexts turns false and the objects keep
    // their places until FitLayoutToTexts is called. That call returns true when it changed the
    // layout, and the width drops from 900 to 450.
    s.FQuote2 = QStringLiteral("Porque de tal manera");
    EXPECT_FALSE(s.LayoutFitsTexts());
    EXPECT_TRUE(s.FitLayoutToTexts());
    EXPECT_EQ(s.LayoutVariant(), 2);
    EXPECT_EQ(quote->Front()->Width(), 450);

    TOutScreenSurface copy;
    setUpStyle(copy);
    layOut(copy, 1000, 500);
    // The copy takes over the requested set 2 but judges by its own texts. Its FQuote2 was not
    // filled, so its quotation is 900 pixels wide although the source stands at 450.
    s.CopyObjectsTo(&copy, nullptr, nullptr);
    EXPECT_EQ(copy.ParamsVariant(), 2);
    EXPECT_EQ(copy.LayoutVariant(), 1);
    EXPECT_EQ(copy.Objects().Items(0)->Front()->Width(), 900);

    s.FQuote2.clear();
    EXPECT_TRUE(s.FitLayoutToTexts());
    EXPECT_EQ(quote->Front()->Width(), 900);
}

TEST_F(SlideSurface, StyleTurnsPercentsIntoPixels)
{
    TOutScreenSurface s;
    setUpStyle(s);
    s.Style.FontParam.ShadowOffset = 5;
    s.Style.FontParam.ShadowBlur = 2;
    s.Style.FontParam.ShadowOpacity = 100.7f;
    s.Style.FontParam.AlignOverride = 3;
    TOutScrObjCoord *quote = addObject(s, {sotQuote1, 0, 0, 100, 50});
    TOutScrObjCoord *second = addObject(s, {sotQuote2, 0, 50, 100, 40});
    TOutScrObjCoord *refer = addObject(s, {sotReferCommon, 0, 90, 100, 5});
    TOutScrObjCoord *arrow = addObject(s, {sotNextPage, 90, 90, 5, 5});
    TOutScrObjCoord *picture = addObject(s, {sotImage, 0, 0, 10, 10});
    for (TOutScrObjCoord *o : {quote, second})
        o->Params1().Alignment = 0; // left in the template
    picture->Params1().ShadowOffsetPerc = 10;
    picture->Params1().ShadowOpacity = 300;
    picture->Params1().ShadowColor = 0x123456;
    layOut(s, 1000, 1000);

    // The last argument is a font height in pixels, given as a negative number, and the style's
    // percentages are taken of its absolute value. For 50 pixels a shadow offset of 5 percent is
    // 2.5, rounded to 3 by adding 0.5 and truncating, and a blur of 2 percent is 1. The opacity
    // 100.7 loses its fraction.
    s.ApplyObjectStyle(quote, quote->Front(), nullptr, -50);
    const TDIBImagesText *q = quote->Front()->AggText();
    EXPECT_FLOAT_EQ(q->AggFont().OutlineWidth(), 0.5f);
    EXPECT_EQ(q->AggFont().ShadowOffset(), 3); // trunc(0.5 + 2.5)
    EXPECT_EQ(q->AggFont().ShadowBlur(), 1);
    EXPECT_EQ(q->AggFont().ShadowOpacity(), 100u);
    EXPECT_EQ(q->AggFont().Style(), TFontStyles(fsBold));
    EXPECT_EQ(q->Alignment(), taCenter); // the override
    s.ApplyObjectStyle(second, second->Front(), nullptr, -50);
    EXPECT_EQ(second->Front()->AggText()->Alignment(), taLeftJustify);

    s.ApplyObjectStyle(refer, refer->Front(), nullptr, -20);
    EXPECT_EQ(refer->Front()->AggText()->AggFont().Style(), TFontStyles(fsUnderline));
    EXPECT_FLOAT_EQ(refer->Front()->AggText()->AggFont().OutlineWidth(), 0.2f);

    // Arrows: their own height from the object, outline from the quotation's.
    s.ApplyObjectStyle(arrow, arrow->Front(), nullptr, -80);
    EXPECT_EQ(arrow->Front()->AggText()->AggFont().Height(), -49.5f);
    EXPECT_FLOAT_EQ(arrow->Front()->AggText()->AggFont().OutlineWidth(), 0.8f);

    // Pictures: shadow in percent of the control's height.
    const TAggFont &pf = picture->Front()->AggText()->AggFont();
    EXPECT_EQ(pf.ShadowOffset(), 10);
    EXPECT_EQ(pf.ShadowOpacity(), 255u);
    EXPECT_EQ(pf.ShadowColor(), 0x123456u);

    // Font switches restyle the first quotation at its own height.
    TFontParam fp = s.Style.FontParam;
    fp.QuoteBold = false;
    fp.QuoteItalic = true;
    fp.QuoteOutLineWidth = 4;
    s.ApplyFontParam(&fp);
    EXPECT_EQ(q->AggFont().Style(), TFontStyles(fsItalic));
    EXPECT_FLOAT_EQ(q->AggFont().OutlineWidth(), float(std::abs(int(q->AggFont().Height())) * 0.04));
}

TEST_F(SlideSurface, PageArrowsKeepTheShownPagesStyleWhateverRestylesThem)
{
    // The arrows' outline and shadow follow the quotation's height as the
    // page has it, fractions and all, whether the page's show styled them,
    // a font switch or the window's layout.
    TOutScreenSurface s;
    setUpStyle(s);
    s.Style.FontParam.QuoteOutLineWidth = 7;
    s.Style.FontParam.ShadowOffset = 15;
    s.Style.FontParam.ShadowBlur = 25;
    s.FPageSubDivide = true;
    addObject(s, {sotQuote1, 0, 0, 100, 80});
    TOutScrObjCoord *arrow = addObject(s, {sotNextPage, 90, 90, 5, 5});
    layOut(s, 800, 600, 1024, 768); // a smaller copy of the output, as the preview
    s.ShowQuote(QStringLiteral("слово | ").repeated(40), 0);
    ASSERT_GE(s.QuotePages().Count, 2);
    ASSERT_TRUE(s.ShowPage(0));
    const bool back = arrow->Back()->Visible();
    const float quoteHeight = s.QuotePages().DisplayHeight[0];
    // Without a fraction in the page's height the test would prove nothing, since a restyle that
    // truncated it would reach the same outline.
    ASSERT_NE(quoteHeight, std::trunc(quoteHeight)); // a fraction to lose
    // The font is held by reference and shows the state after each restyle, while outline, offset
    // and blur are copies taken before. The comparisons in the loop are exact, so a restyle must
    // arrive at the very same float.
    const TAggFont &font = arrow->Control(back)->AggText()->AggFont();
    const float outline = font.OutlineWidth();
    const int offset = font.ShadowOffset(), blur = font.ShadowBlur();
    EXPECT_FLOAT_EQ(outline, s.Style.OutlineWidth(quoteHeight));

    struct Restyle
    {
        const char *name;
        void (*apply)(TOutScreenSurface &);
    } restyles[] = {
        {"font switch", [](TOutScreenSurface &t) { t.ApplyFontParam(&t.Style.FontParam); }},
        {"layout", [](TOutScreenSurface &t) { t.LayoutObjects(); }},
    };
    for (const Restyle &r : restyles) {
        r.apply(s);
        EXPECT_EQ(font.OutlineWidth(), outline) << r.name;
        EXPECT_EQ(font.ShadowOffset(), offset) << r.name;
        EXPECT_EQ(font.ShadowBlur(), blur) << r.name;
    }
}

TEST_F(SlideSurface, VerseNumbersLeaveWhereTheSettingsSaySo)
{
    ScopedParams params;
    ScopedHost scoped;
    TPluginParams style;
    TPluginParams *savedCurrent = CurrentPluginParams;
    // The surface reads the display style through this global pointer. The style lives on the
    // stack, so the old pointer must be back before the test ends.
    CurrentPluginParams = &style;

    TOutScreenSurface s;
    setUpStyle(s);
    TOutScrObjCoord *quote = addObject(s, {sotQuote1, 0, 0, 100, 100});
    layOut(s, 1000, 1000);
    struct Case
    {
        // The number goes when ShowVersNum is off and, besides, either VersSubDivide is on or the
        // ranges are empty. In the last row neither holds, so "12." stays although the setting is
        // off.
        bool showNumbers, subDivide, rangesEmpty;
        QString first;
    } cases[] = {
        {true, true, true, QStringLiteral("12.")},
        {false, true, false, QStringLiteral("Слово")},
        {false, false, true, QStringLiteral("Слово")},
        {false, false, false, QStringLiteral("12.")}, // a selection of verses keeps them
    };
    for (const Case &c : cases) {
        params->ShowVersNum = c.showNumbers;
        style.VersSubDivide = c.subDivide;
        scoped.host.rangesEmpty = c.rangesEmpty;
        s.ShowQuote(QStringLiteral("12. Слово"), 0);
        EXPECT_TRUE(quote->Front()->AggText()->Caption().startsWith(c.first)) << c.showNumbers << c.subDivide;
    }
    CurrentPluginParams = savedCurrent;
}

// The frame: the background stretched over the surface, then the objects
// from the first up, each with its opacity and scale.
TEST_F(SlideSurface, FrameComposesBackgroundAndObjects)
{
    TDIBImageList pictures;
    pictures.Add(solid(2, 2, 0xFFFF0000)); // red
    pictures.Add(solid(2, 2, 0xFF00FF00)); // green
    TDIBImageList backgrounds;
    backgrounds.Add(solid(4, 4, 0xFF0000FF)); // blue

    TOutScreenSurface s;
    s.Container().SetBackground(&backgrounds, 0);
    TOutScrObjCoord *red = s.Objects().Add();
    TOutScrObjCoord *green = s.Objects().Add();
    // BuildObjectControls advances index with each picture object, so sharing one variable gives
    // red picture 0 and green picture 1; restarting it would make both red.
    int index = 0;
    for (TOutScrObjCoord *o : {red, green}) {
        TSpriteParam &p = o->Params1();
        p.Type = sotImage;
        p.Enabled = true;
        p.Opacity = 255;
        p.Width = 20;
        p.Height = 20;
        s.BuildObjectControls(o, &pictures, false, index, QString());
    }
    red->Params1().IndentionX = 10;
    red->Params1().IndentionY = 10;
    green->Params1().IndentionX = 20; // overlaps the red one from (40, 20) to (60, 30)
    green->Params1().IndentionY = 20;
    green->Params1().Opacity = 128;
    // On 200 x 100 both boxes are 40 x 20: red covers (20, 10) to (60, 30), green (40, 20) to (80,
    // 40). Green comes later in the list and lies on top; at 128 of 255 it leaves 127 of the red
    // and adds 128 of its own.
    layOut(s, 200, 100);

    QImage frame = s.ComposeFrame();
    ASSERT_EQ(frame.size(), QSize(200, 100));
    EXPECT_TRUE(near(frame.pixel(5, 5), 0, 0, 255));      // background
    EXPECT_TRUE(near(frame.pixel(25, 15), 255, 0, 0));    // red only
    EXPECT_TRUE(near(frame.pixel(55, 35), 0, 128, 127));  // half green over blue
    EXPECT_TRUE(near(frame.pixel(45, 25), 127, 128, 0));  // half green over red

    // Scale shrinks about the box's centre; a hidden object is not drawn.
    red->Front()->SetScale(50);
    green->Front()->SetVisible(false);
    frame = s.ComposeFrame();
    EXPECT_TRUE(near(frame.pixel(21, 11), 0, 0, 255));
    EXPECT_TRUE(near(frame.pixel(40, 20), 255, 0, 0));
    EXPECT_TRUE(near(frame.pixel(55, 35), 0, 0, 255));
}

TEST_F(SlideSurface, ObjectsCopiedFromATemplateHolder)
{
    // The holder is declared before the surfaces and so destroyed after them. That order matters,
    // because the copied picture object points at the image in the holder's list.
    TAnimScheme holder;
    holder.ImageList.Add(solid(3, 3, 0xFFFFFFFF));
    TOutScrObjCoord *quote = holder.Objects.Add();
    quote->Params1().Name = QStringLiteral("Цитата");
    quote->Params1().Crossfade = true; // what the copy's controls give it
    quote->Params1().Type = sotQuote1;
    quote->Params1().Width = 90;
    quote->Params1().Height = 50;
    quote->Params1().Enabled = true;
    quote->Params2() = quote->Params1();
    quote->Params2().Width = 45;
    quote->EnableParamsVariant = true;
    TOutScrObjCoord *picture = holder.Objects.Add();
    picture->Params1().Type = sotImage;
    picture->Params1().Enabled = true;
    picture->Params1().Width = 10;
    picture->Params1().Height = 10;

    TOutScreenSurface preview, live;
    setUpStyle(preview);
    setUpStyle(live);
    layOut(live, 1000, 500);
    addObject(live, {sotRefer2, 0, 0, 10, 10}); // replaced by the copy
    // Set 2 needs two things here: the request, which comes from the preview, and a second text,
    // which is the live surface's own. The quotation is then 45 percent of 1000 wide.
    live.FQuote2 = QStringLiteral("the second text");
    preview.SetParamsVariant(2);
    preview.CopyObjectsTo(&live, nullptr, &holder);

    ASSERT_EQ(live.Objects().Count(), 2);
    const TOutScrObjCoord *q = live.Objects().Items(0);
    EXPECT_EQ(q->Params1(), quote->Params1());
    EXPECT_EQ(q->Params2().Width, 45.0f);
    EXPECT_EQ(live.ParamsVariant(), 2);
    EXPECT_EQ(q->ActiveSet(), 2);
    EXPECT_EQ(q->Front()->Width(), 450); // laid out with set 2
    EXPECT_GT(live.FontSizeMax(), 0);
    const TOutScrObjCoord *p = live.Objects().Items(1);
    EXPECT_EQ(p->Front()->AggText()->Picture(), holder.ImageList.Item(0));
    EXPECT_EQ(p->Back()->AggText()->Picture(), holder.ImageList.Item(0));
    // Two objects with two buffers each make four controls. The reference added before the copy
    // must have taken its own controls away with it.
    EXPECT_EQ(live.Container().Controls().size(), SurfaceOwnControls + 4);

    // Without a holder the surface's own objects are copied.
    TOutScreenSurface third;
    layOut(third, 100, 100);
    live.CopyObjectsTo(&third, nullptr, nullptr);
    ASSERT_EQ(third.Objects().Count(), 2);
    EXPECT_EQ(third.Objects().Items(0)->Params2(), q->Params2());
}

TEST_F(SlideSurface, LiveSurfaceFollowsThePreviewsTemplateWhenMarked)
{
    ScopedHost scoped;
    TPluginParams style;
    style.Scheme = std::make_shared<TAnimScheme>();
    TOutScrObjCoord *obj = style.Scheme->Objects.Add();
    obj->Params1().Type = sotReferCommon;
    obj->Params1().Enabled = true;
    TPluginParams *savedCurrent = CurrentPluginParams;
    CurrentPluginParams = &style;

    TOutScreenSurface preview, live;
    scoped.host.preview = &preview;
    layOut(live, 400, 300);
    live.SyncTemplateFromPreview(false, true);
    EXPECT_EQ(live.Objects().Count(), 0); // nothing waits

    // The host's pending flag is the request: a sync without it copies nothing, and a sync that
    // copied clears it. The preview has no objects, so the one that arrives comes from the style's
    // Scheme.
    scoped.host.pending = true;
    live.SyncTemplateFromPreview(false, true);
    EXPECT_FALSE(scoped.host.pending);
    ASSERT_EQ(live.Objects().Count(), 1);
    EXPECT_EQ(live.Objects().Items(0)->Params1().Type, int(sotReferCommon));
    EXPECT_TRUE(live.Objects().Items(0)->Front()->Visible());
    CurrentPluginParams = savedCurrent;
}

TEST_F(SlideSurface, TheMainWindowsPreviewBackgroundIsShown)
{
    ScopedHost scoped;
    scoped.host.images.Add(solid(1, 1, 0xFF00FF00));
    TOutScreenSurface s;
    layOut(s, 10, 10);
    EXPECT_EQ(s.Container().BackgroundImage(), scoped.host.images.Item(0));
    EXPECT_TRUE(near(s.ComposeFrame().pixel(5, 5), 0, 255, 0));
}

TEST_F(SlideSurface, OlderRendererUsesLabelsAndPlainPictures)
{
    ScopedParams params;
    // With this switch texts and arrows have a Label and no AggText, and pictures have neither, so
    // code that serves both renderers must check the pointers first.
    params->OldStyleRender = true;
    InstallFadeLabelControls();
    TDIBImageList pictures;
    pictures.Add(solid(2, 2, 0xFFFF0000));

    TOutScreenSurface s;
    setUpStyle(s);
    TOutScrObjCoord *quote = addObject(s, {sotQuote1, 0, 0, 100, 50});
    TOutScrObjCoord *arrow = addObject(s, {sotNextPage, 90, 90, 5, 5});
    TOutScrObjCoord *picture = addObject(s, {sotImage, 0, 60, 10, 10}, &pictures);
    layOut(s, 400, 300);

    ASSERT_NE(quote->Front()->Label(), nullptr);
    EXPECT_EQ(quote->Front()->AggText(), nullptr);
    EXPECT_EQ(quote->Front()->Width(), 400);
    EXPECT_TRUE(arrow->Front()->Label()->AutoSize());
    EXPECT_EQ(arrow->Front()->Label()->FontHeight(), -15); // 5 % of 300 px
    EXPECT_EQ(picture->Front()->AggText(), nullptr);
    EXPECT_EQ(picture->Front()->Label(), nullptr);
    EXPECT_EQ(picture->Front()->Width(), 40);

    s.ApplyQuoteColors(&s.Style);
    EXPECT_EQ(quote->Front()->Label()->FontColor(), 0xFFFFFFu);
    // The pages are the text element's: the labels have none.
    s.ShowQuote(QStringLiteral("Слово"), 0);
    EXPECT_EQ(s.QuotePages().Count, 0);
    const QImage frame = s.ComposeFrame();
    EXPECT_TRUE(near(frame.pixel(20, 200), 255, 0, 0));
}

// The window shows what its surface composes; embedded it keeps the size
// its parent gives it, on its own it takes the output's size.
TEST_F(SlideSurface, FormShowsTheComposedFrame)
{
    QWidget parent;
    parent.resize(300, 200);
    // A parent makes the form embedded. SetOutputSize then changes TargetWidth and leaves the
    // widget's 160 pixels alone; without a parent the same call resizes the window.
    TOutScreenForm embedded(&parent);
    EXPECT_TRUE(embedded.Embedded);
    parent.show();
    embedded.resize(160, 90);
    embedded.SetOutputSize(1920, 1080);
    EXPECT_EQ(embedded.Width(), 160);
    EXPECT_EQ(embedded.TargetWidth(), 1920);

    TOutScreenForm live;
    EXPECT_FALSE(live.Embedded);
    TDIBImageList backgrounds;
    backgrounds.Add(solid(1, 1, 0xFFFF8000));
    live.Container().SetBackground(&backgrounds, 0);
    live.SetOutputSize(64, 48);
    EXPECT_EQ(live.size(), QSize(64, 48));
    EXPECT_EQ(live.Width(), 64);
    const QImage shown = live.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(64, 48));
    EXPECT_TRUE(near(shown.pixel(10, 10), 255, 128, 0));
}
