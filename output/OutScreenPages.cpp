// The slide surface's texts: quotations cut into pages at the largest font
// that fits their object, pages shown with their arrows, reference lines
// fitted on one line.
#include "output/OutScreenSurfaceUnit.h"

#include "core/ParamsUnit.h"
#include "core/TextUnit.h"
#include "modules/ModuleTextUnit.h"
#include "output/OutScreenSettings.h"
#include "output/cDIBSImage.h"
#include "platform/NumberFormat.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

const QString LineBreakWord = QStringLiteral("|");

int charactersOn(const QStringList &lines)
{
    int n = 0;
    for (const QString &line : lines)
        if (line != LineBreakWord)
            n += int(line.size());
    return n;
}

} // namespace

// The words of one fit and what a trial height measured of them.
struct TOutScreenSurface::Fit
{
    const QStringList *tokens = nullptr;
    // Pages: the element is styled per trial at the target's scale and its
    // surplus comes off the object's size there; lines use a fixed area and
    // no line spacing.
    bool page = true;
    bool wordWrap = true;
    TOutScrObjCoord *obj = nullptr;
    TSlideControl *control = nullptr;
    double sx = 1, sy = 1;
    int objectWidth = 0, objectHeight = 0;
    float lineInterval = 1;

    // One trial height.
    QList<int> widths;
    int space = 0;
    int lineHeight = 0;
    int W = 0, H = 0;
};

// Sets the second quotation's face in place of the quotation's while it lives.
class TOutScreenSurface::SecondFontScope
{
public:
    explicit SecondFontScope(TOutScreenSurface &surface)
        : m_surface(surface), m_font(surface.m_quoteFontName), m_charset(surface.m_quoteCharset)
    {
        surface.m_quoteFontName = surface.m_secondFontName;
        surface.m_quoteCharset = surface.m_secondCharset;
    }
    ~SecondFontScope()
    {
        m_surface.m_quoteFontName = m_font;
        m_surface.m_quoteCharset = m_charset;
    }

private:
    TOutScreenSurface &m_surface;
    QString m_font;
    int m_charset;
};

// ===========================================================================
// Texts

void TOutScreenSurface::ShowQuote(const QString &text, int page)
{
    SetObjectText(text, page, sotQuote1);
}

void TOutScreenSurface::SetObjectText(const QString &text, int page, int type)
{
    if (type == sotQuote1) {
        FQuote = text;
        m_currentPage = page;
    } else {
        FQuote2 = text;
    }
    // Laid out for one text or two as the second text asks. The live window
    // was laid out so before its change began (by the output controller),
    // so that only the preview and surfaces of their own lay out here.
    if (FitLayoutToTexts()) {
        PlaceObjectsAtRest();
        // The reference objects of the set now shown take the lines the
        // surface holds (those of the other set were fitted before).
        SetReferText(FReferCommon);
        SetRefer1Text(FRefer1);
        SetRefer2Text(FRefer2);
    }
    int pos;
    TSlideControl *c = FindObject(type, pos, WorkingBack());
    {
        const TUpdateParametersScope bracket(c ? c->AggText() : nullptr);
        PaginateQuote();
        ShowPage(page);
    }
    m_container.Invalidate();
}

int TOutScreenSurface::PaginateQuote()
{
    int count = PaginateText(sotQuote1);
    if (m_layoutVariant == 2)
        count = std::max(count, PaginateSecond());
    else
        m_secondPagesCurrent = false;
    return count;
}

int TOutScreenSurface::PaginateSecond()
{
    m_secondPagesCurrent = true;
    return PaginateText(sotQuote2);
}

int TOutScreenSurface::PaginateText(int type)
{
    QString text = type == sotQuote1 ? FQuote : FQuote2;
    const bool keepNumber =
        type == sotQuote1 ? OutScreenSettings::ShowVersNum() : OutScreenSettings::ShowExtraQuoteVersNum();
    if (!keepNumber) {
        const bool subDivide = CurrentPluginParams && CurrentPluginParams->VersSubDivide;
        const bool noRanges = !OutScreenHost || OutScreenHost->SelectedVerseRangesEmpty();
        if (subDivide || noRanges)
            text = StripVerseNumber(text);
    }
    text = TrimBlanks(text);

    int pos;
    TOutScrObjCoord *obj = nullptr;
    TSlideControl *c = FindObject(type, pos, WorkingBack(), &obj);
    if (!c || !c->AggText())
        return 0;
    TQuotePages &pages = *m_pages[type == sotQuote1 ? 0 : 1];
    if (type != sotQuote2)
        return PaginateInto(text, pages, obj, c);
    // The second quotation is measured in its own face.
    const SecondFontScope second(*this);
    return PaginateInto(text, pages, obj, c);
}

void TOutScreenSurface::Tokenize(const QString &text, QStringList &tokens)
{
    tokens.clear();
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (TrimBlanks(t).isEmpty())
        return;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= t.size(); ++i) {
        const bool separator = i == t.size() || t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t') ||
                               t[i] == QLatin1Char('\r');
        if (separator) {
            if (start >= 0)
                tokens.append(t.mid(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    if (t.endsWith(QLatin1Char(' ')))
        tokens.append(QStringLiteral(" "));
}

// ===========================================================================
// Pages

int TOutScreenSurface::PaginateInto(const QString &text, TQuotePages &pages, TOutScrObjCoord *obj,
                                    TSlideControl *control)
{
    TDIBImagesText *e = control->AggText();
    TAggFont &font = e->AggFont();
    if (!m_quoteFontName.isEmpty() && font.Name() != m_quoteFontName)
        font.SetName(m_quoteFontName);
    font.SetCharset(m_quoteCharset);
    m_currentPage = 0;

    Fit fit;
    fit.tokens = &m_quoteTokens;
    fit.page = true;
    fit.wordWrap = FWordWrap;
    fit.obj = obj;
    fit.control = control;
    fit.sx = double(TargetWidth()) / Width();
    fit.sy = double(TargetHeight()) / Height();
    // The object's size at the target, taken from its place as the target
    // lays it out: scaling this surface's rounded size (and with it the
    // outline's surplus, which is already at the target's scale) would
    // break lines where the target does not.
    fit.objectWidth = control->Width();
    fit.objectHeight = control->Height();
    if (obj && (TargetWidth() != Width() || TargetHeight() != Height())) {
        const TSpriteParam &p = obj->Active();
        fit.objectWidth = p.WidthOn(TargetWidth());
        fit.objectHeight = p.HeightOn(TargetHeight());
    }

    const TUpdateParametersScope bracket(e);
    {
        e->SetCaption(QString());
        m_canvas->AggFont().Assign(font);
        Tokenize(text, m_quoteTokens);
        pages.Count = 0;
        m_nextToken = 0;
        const int hi = PointsToPixels(m_fontSizeMax);
        const int lo = FPageSubDivide ? PointsToPixels(m_fontSizeMin) : 0;

        // Lines are broken at the target's width: a surface of another shape
        // than its output (the designer's canvas) shows them at the font
        // scaled down by the larger ratio, so that they fit the object both ways.
        const double displayScale = std::max(fit.sx, fit.sy);
        const auto storeHeights = [&](int i) {
            const float h = m_canvas->AggFont().Height();
            pages.MeasureHeight[i] = h;
            pages.DisplayHeight[i] = float(h / displayScale);
        };

        // A page that places nothing (which a text taller than the object
        // at the smallest size cannot make, since every page takes at least
        // its first line) ends the loop rather than filling the store.
        do {
            const int i = pages.Count;
            const int first = m_nextToken;
            FitPage(fit, pages.Lines[i], lo, hi);
            storeHeights(i);
            pages.FirstToken[i] = first;
            pages.TokenCount[i] = m_nextToken - first;
            ++pages.Count;
            if (m_nextToken == first)
                break;
        } while (m_quoteTokens.size() > m_nextToken && pages.Count < TQuotePages::Capacity);

        // A nearly empty last page joins the one before, at whatever size fits.
        if (pages.Count >= 2) {
            const int k = pages.Count - 2;
            const int a = charactersOn(pages.Lines[k]);
            const int b = charactersOn(pages.Lines[k + 1]);
            const double ratio = a + b == 0 ? 100.0 : b * 100.0 / (a + b);
            if (ratio < percentfillingpage) {
                m_nextToken = pages.FirstToken[k];
                FitPage(fit, pages.Lines[k], 0, hi);
                storeHeights(k);
                pages.TokenCount[k] += pages.TokenCount[k + 1];
                pages.Lines[k + 1].clear();
                --pages.Count;
            }
        }

        if (FPreviewMode && !OutScreenSettings::OldStyleRender())
            FitLongestLine(obj, control, pages);
    }
    return pages.Count;
}

// The largest whole pixel height from lo to hi at which the words from the
// next token on fit (or, when none does, as many as fit at lo), found by
// halving the range; the lines of the page at that height; the canvas left
// at that height.
void TOutScreenSurface::FitPage(Fit &fit, QStringList &lines, int lo, int hi)
{
    lines.clear();
    const QStringList &tokens = *fit.tokens;
    const int first = m_nextToken;
    const int n = int(tokens.size());
    if (first >= n)
        return;

    TAggFont &canvasFont = m_canvas->AggFont();
    const auto measure = [&](int cur) {
        if (fit.page) {
            TDIBImagesText *e = fit.control->AggText();
            ApplyObjectStyle(fit.obj, fit.control, nullptr, float(cur));
            canvasFont.SetStyle(e->AggFont().Style());
            fit.lineInterval = e->LineInterval();
            const int s = e->GetSurPlusSize();
            fit.W = fit.objectWidth - s;
            fit.H = fit.objectHeight - s;
        }
        canvasFont.SetHeight(float(-cur));
        // Words are measured when the fit reaches them: a trial that
        // overflows early leaves the rest of a long text unmeasured.
        fit.widths.fill(-1, n - first);
        fit.space = m_canvas->TextWidth(QStringLiteral(" "));
        // A word's height is the cell height plus the internal leading.
        fit.lineHeight = int(m_canvas->TextHeight1()) + canvasFont.TextMetric.tmInternalLeading;
    };

    const auto widthOf = [&](int i) {
        int &w = fit.widths[i - first];
        if (w < 0)
            w = m_canvas->TextWidth(tokens[i]);
        return w;
    };

    // Whether every word fits; with word wrap off a line that needs a break
    // does not, and then the font may shrink down to one pixel.
    const auto fits = [&](int &lowest) {
        const double step = double(fit.lineHeight) * fit.lineInterval;
        if (fit.lineHeight > fit.H)
            return false;
        double total = step;
        if (total > fit.H)
            return false;
        qint64 lineWidth = -1; // -1: the line holds no word yet
        for (int i = first; i < n; ++i) {
            if (tokens[i] == LineBreakWord) {
                total += step;
                if (total > fit.H)
                    return false;
                lineWidth = -1;
                continue;
            }
            const int w = widthOf(i);
            if (w > fit.W)
                return false;
            if (lineWidth < 0) {
                lineWidth = w;
            } else if (lineWidth + fit.space + w <= fit.W) {
                lineWidth += fit.space + w;
            } else {
                if (!fit.wordWrap) {
                    lowest = 1;
                    return false;
                }
                total += step;
                if (total > fit.H)
                    return false;
                lineWidth = w;
            }
        }
        return true;
    };

    hi = std::max(hi, 1);
    lo = std::clamp(lo, 0, hi);
    int cur = hi;
    for (;;) {
        measure(cur);
        if (fits(lo)) {
            if (cur + 1 < hi) {
                lo = cur;
                cur = cur + (hi - cur) / 2;
                continue;
            }
            break;
        }
        if (lo < cur - 1) {
            hi = cur;
            cur = cur - (cur - lo) / 2;
            continue;
        }
        cur = std::max(lo, 1);
        measure(cur);
        break;
    }

    // The page at the final height. A line that would go past the bottom
    // closes the page, except the page's first line: a page always takes
    // something, so that a text can never stall on one too-tall line.
    const double step = double(fit.lineHeight) * fit.lineInterval;
    double total = 0;
    bool open = true;
    int placedEnd = first;
    QString line;
    qint64 lineWidth = -1;
    const auto finishLine = [&](int endToken) {
        total += step;
        if (total > fit.H && !lines.isEmpty()) {
            open = false;
            return;
        }
        lines.append(line);
        placedEnd = endToken;
    };
    int i = first;
    while (i < n && open) {
        const QString &word = tokens[i];
        if (word == LineBreakWord) {
            finishLine(i + 1);
            line.clear();
            lineWidth = -1;
            ++i;
            continue;
        }
        const int w = widthOf(i);
        if (lineWidth < 0) {
            line = word;
            lineWidth = w;
            ++i;
        } else if (lineWidth + fit.space + w <= fit.W) {
            line += QLatin1Char(' ') + word;
            lineWidth += fit.space + w;
            ++i;
        } else {
            finishLine(i);
            line.clear();
            lineWidth = -1;
        }
    }
    if (open && lineWidth >= 0)
        finishLine(i);
    m_nextToken = placedEnd;
    if (m_nextToken < n && tokens[m_nextToken] == LineBreakWord)
        ++m_nextToken;
}

void TOutScreenSurface::FitLongestLine(TOutScrObjCoord *obj, TSlideControl *control, TQuotePages &pages)
{
    TDIBImagesText *e = control->AggText();
    TAggFont &font = e->AggFont();
    TAggFont &canvasFont = m_canvas->AggFont();
    for (int p = 0; p < pages.Count; ++p) {
        float h = pages.DisplayHeight[p];
        const auto styleFor = [&](float height) {
            font.SetHeight(height);
            ApplyObjectStyle(obj, control, nullptr, height);
            canvasFont.Assign(font);
            canvasFont.SetHeight(height);
        };
        styleFor(h);
        const QStringList &lines = pages.Lines[p];
        int widest = -1, widestWidth = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const int w = m_canvas->TextWidth(lines[i]);
            if (w > widestWidth) {
                widest = i;
                widestWidth = w;
            }
        }
        if (widest < 0)
            continue;
        while (m_canvas->TextWidth(lines[widest]) > control->Width() - e->GetSurPlusSize() && h < -1) {
            h += 1;
            styleFor(h);
        }
        pages.DisplayHeight[p] = h;
    }
}

// ===========================================================================
// Showing pages

bool TOutScreenSurface::ShowPage(int n)
{
    if (FTextPending) {
        FPendingPage = n;
        return false;
    }
    TQuotePages &quote = *m_pages[0];
    const bool shown = ShowPageOf(n, sotQuote1, quote);
    ApplyArrowStyle();
    const bool secondShown = m_layoutVariant == 2 && ShowSecondPage(n);
    ShowSlidePageArrows(n);
    m_container.Invalidate();
    return shown || secondShown;
}

void TOutScreenSurface::RepaginateShown()
{
    const int page = m_currentPage;
    int pos;
    TSlideControl *c = FindObject(sotQuote1, pos, WorkingBack());
    {
        const TUpdateParametersScope bracket(c ? c->AggText() : nullptr);
        const int count = PaginateQuote();
        ShowPage(std::clamp(page, 0, std::max(count - 1, 0)));
    }
    m_container.Invalidate();
}

void TOutScreenSurface::ShowSecondQuote(int n)
{
    int pos;
    TSlideControl *c = FindObject(sotQuote2, pos, WorkingBack());
    {
        const TUpdateParametersScope bracket(c ? c->AggText() : nullptr);
        PaginateSecond();
        ShowSecondPage(n);
    }
    m_container.Invalidate();
}

void TOutScreenSurface::RedrawObjectText(int type)
{
    switch (type) {
    case sotQuote1: ShowQuote(FQuote, 0); break;
    case sotReferCommon: SetReferText(FReferCommon); break;
    case sotQuote2: ShowSecondQuote(0); break;
    case sotRefer2: SetRefer2Text(FRefer2); break;
    case sotRefer1: SetRefer1Text(FRefer1); break;
    default: break;
    }
}

bool TOutScreenSurface::ShowSecondPage(int n)
{
    const SecondFontScope second(*this);
    return ShowPageOf(n, sotQuote2, *m_pages[1]);
}

bool TOutScreenSurface::ShowPageOf(int n, int type, TQuotePages &pages)
{
    int pos;
    TOutScrObjCoord *obj = nullptr;
    TSlideControl *c = FindObject(type, pos, WorkingBack(), &obj);
    if (!c)
        return false;
    TDIBImagesText *e = c->AggText();
    TSlideLabelControl *label = c->Label();
    if (e) {
        if (!m_quoteFontName.isEmpty() && e->AggFont().Name() != m_quoteFontName)
            e->AggFont().SetName(m_quoteFontName);
        e->AggFont().SetCharset(m_quoteCharset);
    } else if (label) {
        if (!m_quoteFontName.isEmpty())
            label->SetFontName(m_quoteFontName);
        label->SetCharset(m_quoteCharset);
    }

    int page;
    if (n >= 0 && n < pages.Count) {
        m_currentPage = n;
        page = n;
    } else if (n >= pages.Count && pages.Count > 0) {
        page = pages.Count - 1;
    } else {
        return false;
    }
    const QString text = StripTrailingLineBreak(ModuleText::JoinLinesCrLf(pages.Lines[page]));
    const float height = pages.DisplayHeight[page];
    if (e) {
        QElapsedTimer timer;
        timer.start();
        {
            const TUpdateParametersScope bracket(e);
            e->AggFont().SetHeight(height);
            ApplyObjectStyle(obj, c, nullptr, height);
            e->SetCaption(text);
        }
        m_renderTimeText = QString::asprintf("%8.2f", double(timer.nsecsElapsed()) / 1e6);
    } else if (label) {
        label->SetFontHeight(NumberFormat::TruncToInt(height));
        ApplyObjectStyle(obj, c, nullptr, height);
        label->SetCaption(text);
    }
    return true;
}

void TOutScreenSurface::ApplyArrowStyle()
{
    const bool back = WorkingBack();
    const float h = QuoteFontHeight(back);
    int pos;
    TOutScrObjCoord *obj = nullptr;
    for (int type : {int(sotPrevPage), int(sotNextPage)})
        for (TSlideControl *c = FindObject(type, pos, back, &obj); c; c = FindNextObject(type, pos, back, &obj))
            ApplyObjectStyle(obj, c, nullptr, h);
}

void TOutScreenSurface::ShowSlidePageArrows(int n)
{
    // Beside a second text the arrows follow the longer of the two.
    const TQuotePages &quote = *m_pages[0];
    const TQuotePages &second = *m_pages[1];
    const bool parallel = m_layoutVariant == 2 && m_secondPagesCurrent;
    ShowPageArrows(n, parallel && second.Count > quote.Count ? second : quote);
}

void TOutScreenSurface::ShowPageArrows(int n, const TQuotePages &pages)
{
    bool prev = false, next = false;
    if (n >= 0 && n < pages.Count) {
        if (FEditorMode) {
            prev = next = true;
        } else if (pages.Count >= 2) {
            prev = n > 0;
            next = n < pages.Count - 1;
        }
    }
    const bool back = WorkingBack();
    int pos;
    TOutScrObjCoord *obj = nullptr;
    for (int type : {int(sotPrevPage), int(sotNextPage)}) {
        const bool visible = type == sotPrevPage ? prev : next;
        for (TSlideControl *c = FindObject(type, pos, back, &obj); c; c = FindNextObject(type, pos, back, &obj)) {
            const bool on = obj->Active().Enabled && visible;
            c->SetVisible(on);
            obj->Active().Shown = on;
        }
    }
}

// ===========================================================================
// References

int TOutScreenSurface::SetReferText(const QString &text)
{
    return FitReferText(text, sotReferCommon);
}

int TOutScreenSurface::SetRefer1Text(const QString &text)
{
    return FitReferText(text, sotRefer1);
}

int TOutScreenSurface::SetRefer2Text(const QString &text)
{
    return FitReferText(text, sotRefer2);
}

int TOutScreenSurface::FitReferText(const QString &text, int type)
{
    const bool back = WorkingBack();
    int pos;
    TOutScrObjCoord *obj = nullptr;
    TSlideControl *c = FindObject(type, pos, back, &obj);
    if (!c || !c->AggText() || !obj->Active().Enabled)
        return 0;
    int fitted = 0;
    for (; c; c = FindNextObject(type, pos, back, &obj)) {
        TDIBImagesText *e = c->AggText();
        if (!e)
            continue;
        TAggFont &font = e->AggFont();
        const TUpdateParametersScope bracket(e);
        if (!m_referFontName.isEmpty() && font.Name() != m_referFontName)
            font.SetName(m_referFontName);
        font.SetCharset(m_quoteCharset);
        if (TrimBlanks(text).isEmpty()) {
            e->SetCaption(QString());
            continue;
        }
        // One line in the object's width, a little room kept above and below
        // it, at no scale and without styling per trial.
        Fit fit;
        fit.tokens = &m_referTokens;
        fit.page = false;
        fit.wordWrap = false;
        fit.W = c->Width();
        fit.H = c->Height() - (c->Height() * 5 / 100) / 2;
        fit.lineInterval = 1;
        m_canvas->AggFont().Assign(font);
        Tokenize(text, m_referTokens);
        m_nextToken = 0;
        FitPage(fit, m_referLines, 0, PointsToPixels(m_fontSizeMax));
        const float fontHeight = m_canvas->AggFont().Height();
        font.SetHeight(fontHeight);
        ApplyObjectStyle(obj, c, nullptr, fontHeight);
        e->SetCaption(text);
        fitted = int(-fontHeight);
    }
    m_container.Invalidate();
    return fitted;
}

// ===========================================================================
// Copying

void TOutScreenSurface::CopyPagesTo(TOutScreenSurface *dest) const
{
    if (!dest || dest == this)
        return;
    dest->FWordWrap = FWordWrap;
    // The second text's pages come with the slide: the arrows follow them
    // there as here.
    dest->m_secondPagesCurrent = m_secondPagesCurrent;
    const bool oldStyle = OutScreenSettings::OldStyleRender();
    for (int k = 0; k < 2; ++k) {
        const TQuotePages &from = *m_pages[k];
        TQuotePages &to = *dest->m_pages[k];
        to.Count = from.Count;
        if (oldStyle)
            continue;
        for (int i = 0; i < from.Count; ++i) {
            to.FirstToken[i] = from.FirstToken[i];
            to.TokenCount[i] = from.TokenCount[i];
            to.Lines[i] = from.Lines[i];
            // The preview measured at the live window's size.
            to.DisplayHeight[i] = from.MeasureHeight[i];
            to.MeasureHeight[i] = from.MeasureHeight[i];
        }
    }
}
