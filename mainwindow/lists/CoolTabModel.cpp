// The rules of the tab strip: the caption list and the model, without painting.
#include "mainwindow/lists/CoolTabSet.h"

#include "platform/Exceptions.h"

// ===========================================================================
// TCoolTabList

QString TCoolTabList::Strings(int index) const
{
    check(index);
    return m_items[index];
}

// Guards access to an existing item; an empty list refuses every index.
void TCoolTabList::check(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError::outOfBounds(index);
}

int TCoolTabList::Add(const QString &text)
{
    m_items.append(text);
    m_owner->Changed();
    return Count() - 1;
}

void TCoolTabList::Put(int index, const QString &text)
{
    check(index);
    m_items[index] = text;
    m_owner->Changed();
}

void TCoolTabList::Insert(int index, const QString &text)
{
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > Count())
        throw EListError::outOfBounds(index);
    m_items.insert(index, text);
    // Keeps the same tab selected: with tab 2 selected, an insertion at 1 makes it tab 3. OnChange
    // is not called.
    if (m_owner->m_tabIndex >= index)
        ++m_owner->m_tabIndex;
    m_owner->Changed();
}

void TCoolTabList::Delete(int index)
{
    check(index);
    m_items.removeAt(index);
    // Keeps the index inside the shortened list: with the last of three tabs selected it becomes
    // 1, and after the only tab has gone it is -1.
    if (m_owner->m_tabIndex >= Count())
        m_owner->m_tabIndex = Count() - 1;
    m_owner->Changed();
}

void TCoolTabList::Clear()
{
    m_items.clear();
    m_owner->m_tabIndex = -1;
    m_owner->Changed();
}

void TCoolTabList::AddStrings(const QStringList &texts)
{
    m_owner->BeginUpdate();
    m_items.append(texts);
    m_owner->EndUpdate();
    // In a nested update EndUpdate merely lowers the depth, so the new tabs are measured here.
    m_owner->Changed();
}

// ===========================================================================
// TCoolTabModel

TCoolTabModel::TCoolTabModel() : m_tabs(std::make_unique<TCoolTabList>(this)) {}

TCoolTabModel::~TCoolTabModel() = default;

void TCoolTabModel::SetTabs(const QStringList &tabs)
{
    m_tabs->m_items = tabs;
    // Without this, SetTabIndex(0) would take a strip already on tab 0 as unchanged and return
    // without calling OnChange or scrolling.
    m_tabIndex = -1;
    if (m_tabs->Count() > 0)
        SetTabIndex(0);
    else
        Changed();
}

// Common to both selections; `field` is the index to be set. The event runs before the change, so
// its handler still sees the old selection and can refuse by clearing `allow`. While events are
// held the change goes through unasked.
bool TCoolTabModel::selectTab(int &field, int index, const TChangeEvent &event)
{
    bool allow = true;
    if (event && !EventsHeld())
        event(index, allow);
    if (!allow)
        return false;
    field = index;
    // CalcOffset does nothing without this mark. It brings the tab of m_tabIndex into view, also
    // when it was the second selection that changed.
    m_offsetMarked = true;
    CalcTabsWidth();
    CalcOffset();
    return true;
}

void TCoolTabModel::SetTabIndex(int index)
{
    const int count = m_tabs->Count();
    // The same index is still handled when it lies past the end, so that it can be corrected.
    if (index == m_tabIndex && index < count)
        return;
    // Too large an index selects the last tab without asking OnChange; in an empty strip that
    // gives -1.
    if (index >= count) {
        m_tabIndex = count - 1;
        // One tab is never selected twice.
        if (m_tabIndexSecond == m_tabIndex)
            m_tabIndexSecond = -1;
    } else if (selectTab(m_tabIndex, index, OnChange) && index == m_tabIndexSecond) {
        // The new selected tab was the second one until now, so the second selection is dropped,
        // and OnChangeSecond is told -1.
        SetTabIndexSecond(-1);
    }
    Changed();
}

void TCoolTabModel::SetTabIndexSecond(int index)
{
    // The selected tab cannot be the second as well; asking for it clears the second selection, as
    // does any index while two selections are off.
    if (index == m_tabIndex || !m_twoSelTab)
        index = -1;
    const int count = m_tabs->Count();
    if (index == m_tabIndexSecond && index < count)
        return;
    // With four tabs, index 9 gives tab 3, or -1 when tab 3 is the selected one.
    if (index >= count)
        m_tabIndexSecond = count - 1 == m_tabIndex ? -1 : count - 1;
    else
        selectTab(m_tabIndexSecond, index, OnChangeSecond);
    Changed();
}

void TCoolTabModel::SetTopLine(int value)
{
    m_topLine = value;
    CalcScrolPos();
    Changed();
}

void TCoolTabModel::SetPosition(TCoolTabSetPosition value)
{
    m_position = value;
    CalcScrolPos();
    Changed();
}

void TCoolTabModel::SetTwoSelTab(bool value)
{
    // Goes through the setter so that OnChangeSecond hears of a second selection being dropped.
    if (!value)
        SetTabIndexSecond(-1);
    m_twoSelTab = value;
    Changed();
}

void TCoolTabModel::Clear()
{
    BeginUpdate();
    m_tabs->Clear();
    // Set before the update ends, because the outermost EndUpdate measures the tabs from this
    // offset.
    m_offset = FirstOffset;
    EndUpdate();
}

void TCoolTabModel::BeginUpdate()
{
    // Calls may nest; the hooks run for the outermost pair only.
    if (++m_updateDepth == 1)
        UpdateStarted();
}

void TCoolTabModel::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored, so the depth cannot become negative.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0) {
        // The widths come first, since CheckScrollActivity reads the spans they produce.
        CalcTabsWidth();
        CheckScrollActivity();
        UpdateEnded();
    }
}

void TCoolTabModel::Changed()
{
    CalcTabsWidth();
    CheckScrollActivity();
    Invalidate();
}

int TCoolTabModel::ItemAtPos(const QPoint &pos, bool ignoreVertical) const
{
    if (!ignoreVertical &&
        (m_position == ctspTop ? pos.y() > ActiveHeight : pos.y() < m_height - ActiveHeight))
        return -1;
    int found = -1;
    // The search runs on after a hit, so where two spans overlap the later tab is found.
    for (int i = 0; i < m_spans.size(); ++i)
        if (m_spans[i].Left <= pos.x() && pos.x() < m_spans[i].Left + m_spans[i].Width)
            found = i;
    return found;
}

QRect TCoolTabModel::ItemRect(int index) const
{
    if (index < 0 || index >= m_spans.size())
        return QRect();
    return QRect(m_spans[index].Left, 0, m_spans[index].Width, ActiveHeight);
}

int TCoolTabModel::CaptionWidth(int index) const
{
    return index >= 0 && index < m_widths.size() ? m_widths[index] : 0;
}

TCoolTabModel::TTabSpan TCoolTabModel::TabSpan(int index) const
{
    return index >= 0 && index < m_spans.size() ? m_spans[index] : TTabSpan();
}

// Rebuilds all the spans from the offset, so they are strip coordinates with the scrolling already
// in them. Whatever changes the offset, a caption, a font or a selection must run this before the
// spans are read again.
void TCoolTabModel::CalcTabsWidth()
{
    const int count = m_tabs->Count();
    m_widths.resize(count);
    m_spans.resize(count);
    m_secondWidth = 0;
    int x = m_offset;
    for (int i = 0; i < count; ++i) {
        const QString caption = Caption(m_tabs->m_items[i]);
        // Each caption is measured in the selected tab's font, whether selected or not, so
        // selecting a tab leaves this width as it is.
        m_widths[i] = TextWidth(caption, ctfActive);
        int width, reserved;
        if (i == m_tabIndex) {
            width = ActiveLeftWidth + m_widths[i] + ActiveRightWidth;
            // The next tab starts after an ordinary right edge, although the selected tab is drawn
            // with its own; the difference between the two edges is where the tabs overlap.
            reserved = ActiveLeftWidth + m_widths[i] + InactiveRightWidth;
        } else if (i == m_tabIndexSecond) {
            m_secondWidth = TextWidth(caption, ctfActiveSecond);
            width = ActiveLeftWidth + m_secondWidth + ActiveRightWidth;
            reserved = ActiveLeftWidth + m_secondWidth + InactiveRightWidth;
        } else {
            width = reserved = InactiveLeftWidth + m_widths[i] + (i == count - 1 ? LastRightWidth : InactiveRightWidth);
        }
        m_spans[i] = {x, width};
        x += reserved;
    }
}

// Limits a move to the left so that the tab's own start stays in view. With ScrollWidth taken as
// 12, a tab at 40 and a shift of 35 would end at 5; the shift is cut to 25 and the tab lands at
// 15. The result can be zero or negative.
int TCoolTabModel::cappedShift(int index, int shift) const
{
    const int left = m_spans[index].Left;
    const bool first = index == 0;
    if (left - shift < (first ? FirstOffset : ScrollWidth))
        return first ? left - FirstOffset : left - ScrollWidth - 3;
    return shift;
}

// Moves the selected tab into view, once for each mark. With nothing selected it returns early and
// the mark stays for a later call.
void TCoolTabModel::CalcOffset()
{
    if (!m_offsetMarked || m_tabIndex < 0 || m_tabIndex >= m_spans.size())
        return;
    m_offsetMarked = false;
    const int left = m_spans[m_tabIndex].Left;
    const int right = left + m_spans[m_tabIndex].Width;
    const bool first = m_tabIndex == 0;
    const bool last = m_tabIndex == m_spans.size() - 1;
    if (left <= FirstOffset - 1) {
        m_offset += first ? FirstOffset - left : ScrollWidth + 3 - left;
    } else if (right > m_width) {
        // Room for the arrow is left unless the tab is the last. With a width of 200 and
        // ScrollWidth taken as 12, a tab from 150 to 230 moves by 30 + 15 = 45 and ends at 185.
        m_offset -= cappedShift(m_tabIndex, right - m_width + (last ? 0 : ScrollWidth + 3));
    }
    CalcTabsWidth();
}

void TCoolTabModel::CheckScrollActivity()
{
    bool left = false, right = false;
    if (!m_spans.isEmpty()) {
        left = m_offset < FirstOffset;
        right = m_spans.back().Left + m_spans.back().Width - 1 > m_width;
    }
    // Reports changes only, which lets Paint call this each time without moving the arrows again.
    if (left == m_leftScroll && right == m_rightScroll)
        return;
    m_leftScroll = left;
    m_rightScroll = right;
    ScrollStateChanged();
}

void TCoolTabModel::ScrollPrev()
{
    if (m_leftScroll)
        ScrollLeftMouseDown();
}

void TCoolTabModel::ScrollNext()
{
    if (m_rightScroll)
        ScrollRightMouseDown();
}

int TCoolTabModel::FindLeftInvisibleTab() const
{
    // Searching from the right finds the cut-off tab nearest to the visible ones, so one press
    // uncovers one tab.
    for (int i = int(m_spans.size()) - 1; i >= 0; --i)
        if (m_spans[i].Left < FirstOffset)
            return i;
    return -1;
}

int TCoolTabModel::FindRightInvisibleTab(int from) const
{
    for (int i = qMax(from, 0); i < m_spans.size(); ++i)
        if (m_spans[i].Left + m_spans[i].Width - 1 > m_width - ScrollWidth)
            return i;
    return -1;
}

void TCoolTabModel::ScrollLeftMouseDown()
{
    const int tab = FindLeftInvisibleTab();
    if (tab < 0)
        return;
    // The first tab lands on FirstOffset; another lands ScrollWidth - 3 further right, beside the
    // arrow.
    m_offset += FirstOffset - m_spans[tab].Left + (tab == 0 ? 0 : ScrollWidth - 3);
    Changed();
}

void TCoolTabModel::ScrollRightMouseDown()
{
    const int last = int(m_spans.size()) - 1;
    // Each round starts behind the tab just tried, so the search ends even when no tab can move.
    for (int tab = FindRightInvisibleTab(); tab >= 0; tab = FindRightInvisibleTab(tab + 1)) {
        const int right = m_spans[tab].Left + m_spans[tab].Width;
        // A tab the cap leaves where it is (or would move back) gives way to
        // the next one.
        const int shift = cappedShift(tab, right - m_width + (tab == last ? 0 : ScrollWidth + 3));
        if (shift > 0) {
            m_offset -= shift;
            Changed();
            return;
        }
    }
}

QRect TCoolTabModel::ScrollRect(bool left) const
{
    const int height = ActiveHeight + m_topLine - 3;
    const int top = m_position == ctspTop ? 1 : m_height - height - 1;
    return QRect(left ? 0 : m_width - ScrollWidth, top, ScrollWidth, height);
}

// The place of the arrows is not stored: the hook is called, and its receiver asks ScrollRect.
void TCoolTabModel::CalcScrolPos()
{
    ScrollStateChanged();
}

void TCoolTabModel::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos)
{
    if (button != Qt::LeftButton)
        return;
    const int tab = ItemAtPos(pos);
    if (tab < 0)
        return;
    // A plain click selects. With Ctrl the click toggles the second selection, and does nothing on
    // the selected tab or while two selections are off.
    if (!(shift & Qt::ControlModifier)) {
        SetTabIndex(tab);
    } else if (m_twoSelTab) {
        if (tab == m_tabIndexSecond)
            SetTabIndexSecond(-1);
        else if (tab != m_tabIndex)
            SetTabIndexSecond(tab);
    }
}

void TCoolTabModel::WMMouseMove(Qt::KeyboardModifiers shift, const QPoint &pos)
{
    if (OnMouseMove)
        OnMouseMove(shift, pos.x(), pos.y());
    const int tab = ItemAtPos(pos);
    if (tab == m_hoveredTab)
        return;
    // The old tab is reported as left before the new one is reported as entered; moves within one
    // tab have returned above.
    if (m_hoveredTab >= 0 && OnMouseTabLive)
        OnMouseTabLive(m_hoveredTab);
    m_hoveredTab = tab;
    if (tab >= 0 && OnMouseOnTab) {
        int x = m_spans[tab].Left + m_spans[tab].Width / 2;
        // The middle of a partly scrolled tab can lie outside the strip: at -60 with a width of 80
        // it is -20, and the pointer's x is used instead.
        if (x < 0 || x > m_width)
            x = pos.x();
        OnMouseOnTab(tab, x, ActiveHeight);
    }
}

void TCoolTabModel::CMMouseLive()
{
    if (OnMouseLeave)
        OnMouseLeave();
    if (m_hoveredTab >= 0 && OnMouseTabLive)
        OnMouseTabLive(m_hoveredTab);
    // Coming back to the same tab then counts as entering it again.
    m_hoveredTab = -1;
}

bool TCoolTabModel::CMHintShow(const QPoint &pos, QString &hint, QRect &cursorRect) const
{
    const int tab = ItemAtPos(pos);
    if (tab < 0 || tab >= m_tabs->Count())
        return false;
    cursorRect = ItemRect(tab);
    hint = m_tabs->m_items[tab];
    return true;
}

void TCoolTabModel::WMSize(int width, int height)
{
    const bool widthChanged = width != m_width;
    m_width = width;
    m_height = height;
    if (widthChanged) {
        // A new width starts from the unscrolled strip and then brings the selected tab into view;
        // a change of height alone keeps the scrolling.
        m_offset = FirstOffset;
        m_offsetMarked = true;
        CalcTabsWidth();
        CalcOffset();
    }
    CalcScrolPos();
    Changed();
}
