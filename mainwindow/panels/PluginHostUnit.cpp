/*
 * Works out how a plug-in page appears in the window and answers the calls a plug-in frame makes
 * on that window. The free functions hold no state: they turn page flags into bars, build and
 * count plan filter entries, and paint one list row through its frame. The host object passes
 * calls on to the widgets, state pointers and bound functions in m_parts. Its preview calls ask
 * preview() for the surface anew, since there may be none yet. A widget, state pointer or command
 * that is not set makes a call do nothing or return an empty value.
 */
#include "mainwindow/panels/PluginHostUnit.h"

#include "core/ColorUnit.h"
#include "core/LocalizeUnit.h"
#include "mainwindow/lists/CoolTabSet.h"
#include "mainwindow/panels/PluginBaseUnit.h"
#include "mainwindow/panels/SearchPanelUnit.h"
#include "mainwindow/lists/VerseListUnit.h"
#include "output/OutScreenSurfaceUnit.h"

#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <utility>

TPageBars PluginPageBars(int pageFlags)
{
    TPageBars bars;
    // Each masked flag narrows to bool, so a nonzero result counts as true whichever bit the flag
    // uses.
    bars.Bar = pageFlags & ppModuleBar;
    bars.Tabs = pageFlags & ppModuleTabs;
    bars.Search = pageFlags & ppSearch;
    bars.Splitter = bars.Tabs && bars.Search;
    bars.FastInput = pageFlags & ppFastInput;
    return bars;
}

// The entry follows a leading bar, so the filter passed in must already hold one, as
// PlanDialogBaseFilter does. Name and mask must hold no bar themselves, or PlanFilterEntryCount
// would no longer match the entries.
QString AppendPlanFilter(const QString &filter, const QString &pluginName, const QString &mask)
{
    return filter + QStringLiteral("|Lumiscript Plan File - ") + pluginName + QStringLiteral(" (") + mask +
           QStringLiteral(")|") + mask;
}

int PlanFilterEntryCount(const QString &filter)
{
    // n entries hold 2n - 1 bars, so adding one and halving gives n: the base filter's 3 bars make
    // 2 entries, and one AppendPlanFilter brings the bars to 5, which makes 3.
    return filter.isEmpty() ? 0 : int(filter.count(QLatin1Char('|')) + 1) / 2;
}

int FocusSourceListKind(int focusSource)
{
    switch (focusSource) {
    case pfsJournal:
        return lkJournal;
    case pfsPlan:
        return lkPlan;
    default:
        return -1;
    }
}

void DrawPluginListRow(QPainter &painter, const QRect &row, TPluginFrame &frame, int list, int index, bool selected,
                       bool listFocused, const QPalette &palette, const QString &fontName)
{
    painter.save();
    const QPen pen = painter.pen();
    // The list's own font, the base of the row's font and the source of the underline setting the
    // tail gets back.
    const QFont kept = painter.font();
    QColor background = palette.color(QPalette::Base);
    QColor text = palette.color(QPalette::Text);
    if (selected && listFocused) {
        background = palette.color(QPalette::Highlight);
        text = palette.color(QPalette::HighlightedText);
    } else if (selected) {
        background = TColorToQColor(LightenColor(QColorToTColor(palette.color(QPalette::Highlight)), 0.8f));
    }
    painter.fillRect(row, background);
    painter.setPen(text);
    QFont font = kept;
    font.setFamily(fontName);
    font.setUnderline(true);
    painter.setFont(font);
    QRect rect = row.adjusted(2, 0, 0, 0);
    frame.DrawItemHead(painter, rect, list, index, !(selected && listFocused));

    // The rectangle is built from the row again, so the head's inset does not add up: after a head
    // 40 wide the tail starts 42 pixels in, clear of 40, the last x that OverItemHead accepts.
    rect = row.adjusted(frame.GetItemHeadWidth(list, index) + 2, 0, 0, 0);
    // Only the underline goes back; the tail keeps the family of fontName. Font and pen are set
    // again because the frame had the painter during DrawItemHead and may have changed them.
    font.setUnderline(kept.underline());
    painter.setFont(font);
    painter.setPen(text);
    frame.DrawItemTail(painter, rect, list, index);
    painter.setPen(pen);
    painter.setFont(kept);
    painter.restore();
}

// ===========================================================================
// The host object

namespace {

// A command the window bound, run when it is there.
template <typename F, typename... Args>
auto callBound(const F &function, Args &&...args)
{
    using R = decltype(function(std::forward<Args>(args)...));
    // An empty std::function would throw when called. R() stands in for its result: null for a
    // pointer, false for bool, nothing for void.
    if (!function)
        return R();
    return function(std::forward<Args>(args)...);
}

} // namespace

const TPluginFrame *TWindowPluginHost::ShownFrame() const
{
    return callBound(m_parts.ShownFrame);
}

// Reads the window's flag through the pointer at the moment of the call, so the answer follows the
// window; without a flag it is false.
bool TWindowPluginHost::IsPageSwitching() const
{
    return m_parts.PageSwitching && *m_parts.PageSwitching;
}

void TWindowPluginHost::ShowFramePage(TPluginFrame *frame)
{
    callBound(m_parts.ShowFramePage, frame);
}

bool TWindowPluginHost::HasPreview() const
{
    return preview() != nullptr;
}

QStringList TWindowPluginHost::PreviewPageLines(int page) const
{
    const TOutScreenSurface *surface = preview();
    if (!surface)
        return {};
    const TQuotePages &pages = surface->QuotePages();
    // The range is tested before the cast below, since a page of -1 would turn into a huge index
    // as size_t.
    if (page < 0 || page >= pages.Count)
        return {};
    return pages.Lines[size_t(page)];
}

// The wrap choice lasts for this one ShowQuote. With FWordWrap true and wordWrap false, the quote
// is shown with false and true is put back afterwards; with no value given, the surface's own
// setting applies.
void TWindowPluginHost::SetPreviewQuote(const QString &text, std::optional<bool> wordWrap)
{
    TOutScreenSurface *surface = preview();
    if (!surface)
        return;
    const bool kept = surface->FWordWrap;
    surface->FWordWrap = wordWrap.value_or(kept);
    surface->ShowQuote(text, 0);
    surface->FWordWrap = kept;
}

void TWindowPluginHost::ShowPreviewPage(int page)
{
    if (TOutScreenSurface *surface = preview())
        surface->ShowPage(page);
}

void TWindowPluginHost::SetPreviewCaption(const QString &caption)
{
    TOutScreenSurface *surface = preview();
    if (!surface)
        return;
    surface->FReferCommon = caption;
    surface->SetReferText(caption);
}

void TWindowPluginHost::SetPreviewQuoteFont(const QString &fontName)
{
    if (TOutScreenSurface *surface = preview())
        surface->SetQuoteFontName(fontName);
}

void TWindowPluginHost::SetPreviewCharset(int charset)
{
    if (TOutScreenSurface *surface = preview())
        surface->SetQuoteCharset(charset);
}

void TWindowPluginHost::SetPreviewAlign(int align)
{
    if (TOutScreenSurface *surface = preview())
        surface->Style.FontParam.AlignOverride = align;
}

void TWindowPluginHost::MarkPreviewDirty(bool dirty)
{
    if (m_parts.PreviewDirty)
        *m_parts.PreviewDirty = dirty;
}

void TWindowPluginHost::ShowPreviewSlide()
{
    callBound(m_parts.ShowSlide);
}

void TWindowPluginHost::StepSlidePage(int direction, int target)
{
    callBound(m_parts.StepPage, direction, target);
}

// The key goes on by reference, so the window's handler can change it for the caller; with no
// handler it stays as it was.
void TWindowPluginHost::FrameNavigationKey(int &key, Qt::KeyboardModifiers shift, TPluginFrame *frame)
{
    if (m_parts.NavigationKey)
        m_parts.NavigationKey(key, shift, frame);
}

// WheelControl is the address of the window's own pointer, so null comes back both when that
// address is not set and when the window has no target at present.
QObject *TWindowPluginHost::WheelTarget() const
{
    return m_parts.WheelControl ? *m_parts.WheelControl : nullptr;
}

void TWindowPluginHost::SetWheelTarget(QObject *control)
{
    if (m_parts.WheelControl)
        *m_parts.WheelControl = control;
}

void TWindowPluginHost::SetWheelLines(int lines)
{
    if (m_parts.WheelStep)
        *m_parts.WheelStep = lines;
}

// Null also comes back for a known kind whose list was not supplied, so the list calls below need
// to test just this one result.
TVirtualListBox *TWindowPluginHost::PlugList(int list) const
{
    return list == lkPlan ? m_parts.Plan : list == lkJournal ? m_parts.Journal : nullptr;
}

void TWindowPluginHost::FocusPlugList(int list)
{
    if (TVirtualListBox *box = PlugList(list))
        box->setFocus();
}

int TWindowPluginHost::PlugListCount(int list) const
{
    const TVirtualListBox *box = PlugList(list);
    return box ? box->Count() : 0;
}

void TWindowPluginHost::SelectPlugListRow(int list, int row)
{
    if (TVirtualListBox *box = PlugList(list))
        box->SelectRow(row);
}

void TWindowPluginHost::SetPlugListRows(int list, int count, int row)
{
    TVirtualListBox *box = PlugList(list);
    if (!box)
        return;
    // The count goes first, so that the row is chosen among the new rows. The update repaints the
    // list even when count and row are as before and only the rows' content has changed.
    box->SetCount(count);
    box->SelectRow(row);
    box->viewport()->update();
}

int TWindowPluginHost::ModuleTabCount() const
{
    return m_parts.ModuleTabs ? m_parts.ModuleTabs->Tabs()->Count() : 0;
}

void TWindowPluginHost::SelectModuleTab(int index)
{
    if (m_parts.ModuleTabs)
        m_parts.ModuleTabs->SetTabIndex(index);
}

void TWindowPluginHost::FillFrameModuleTabs(const TClassesList<TModuleItem> &modules, int index, int secondIndex)
{
    callBound(m_parts.FillModuleTabs, modules, index, secondIndex);
}

QString TWindowPluginHost::SearchBoxText() const
{
    return m_parts.Search ? m_parts.Search->BoxText() : QString();
}

void TWindowPluginHost::ShowFrameSearchResults()
{
    callBound(m_parts.ShowSearchResults);
}

void TWindowPluginHost::HideFrameSearchResults()
{
    callBound(m_parts.HideSearchResults);
}

void TWindowPluginHost::StartSearchOf(TModuleItem *module)
{
    callBound(m_parts.StartModuleSearch, module);
}

// False also when no command is bound, so a caller cannot tell that case from a read that returned
// false.
bool TWindowPluginHost::ReadModuleFolder(TModuleItem *module)
{
    return callBound(m_parts.ReadModuleFolder, module);
}

void TWindowPluginHost::StopIndexBuilder()
{
    callBound(m_parts.StopIndexBuilder);
}

void TWindowPluginHost::WakeIndexBuilder()
{
    callBound(m_parts.WakeIndexBuilder);
}

// The point is in screen coordinates, and (0, 0) when there is no anchor.
QPoint TWindowPluginHost::DialogOrigin() const
{
    return m_parts.DialogAnchor ? m_parts.DialogAnchor->mapToGlobal(QPoint(0, 0)) : QPoint();
}

// Without the global localizer the table keeps the texts it came with.
void TWindowPluginHost::LocalizeFrameMessages(const QString &section, QStringList *table)
{
    if (::Localize)
        ::Localize->LocalizeMessages(m_parts.MessageOwner, section, table);
}

void TWindowPluginHost::SetFrameListFontSize(QAbstractItemView *list, int step)
{
    callBound(m_parts.SetListFontSize, list, step);
}
