// Editing on the template designer's canvas: an object is picked by its
// control, framed with eight size handles and a centre handle, and resized or
// moved by dragging them. Sizes and places stay in percent of the surface, so
// a drag turns cursor pixels into percent with the scale taken when the
// canvas was shown.
#include "output/OutScreenSurfaceUnit.h"

#include "platform/ThreadUnit.h"

namespace {

// One handle drag step at a time for the whole program: the pending events a
// step lets through may bring further moves, which must not start a step
// inside it.
bool handleDragStepping = false;

} // namespace

// ===========================================================================
// Selection

bool TOutScreenSurface::SelectObjectAt(TSlideControl *control)
{
    if (!FEditorMode)
        return false;
    HideSelectionFrame();
    TOutScrObjCoord *previous = m_selected;
    m_selected = nullptr;
    if (control) {
        for (int i = 0; i < m_objects.Count(); ++i) {
            TOutScrObjCoord *obj = m_objects.Items(i);
            if (obj->Front() != control)
                continue;
            m_selected = obj;
            if (obj != previous && OnSelect)
                OnSelect(i);
            // The frame shows only over an object the shown parameter set has.
            const bool enabled = obj->EnableParamsVariant && m_paramsVariant != 1 ? obj->Params2().Enabled
                                                                                   : obj->Params1().Enabled;
            if (enabled && m_selected == obj)
                ShowSelectionFrame(control);
            return true;
        }
    }
    if (OnDeselect)
        OnDeselect();
    return false;
}

void TOutScreenSurface::ShowSelectionFrame(TSlideControl *control)
{
    if (!control)
        return;
    const int L = control->Left(), T = control->Top(), W = control->Width(), H = control->Height();
    m_frame.Frame = QRect(L, T, W, H);
    auto &at = m_frame.Handles;
    at[fhTopLeft] = QPoint(L - 2, T - 2);
    at[fhTop] = QPoint(L + W / 2 - 3, T - 2);
    at[fhTopRight] = QPoint(L + W - 4, T - 2);
    at[fhRight] = QPoint(L + W - 4, T + H / 2 - 3);
    at[fhBottomRight] = QPoint(L + W - 4, T + H - 4);
    at[fhBottom] = QPoint(L + W / 2 - 3, T + H - 4);
    at[fhBottomLeft] = QPoint(L - 2, T + H - 4);
    at[fhLeft] = QPoint(L - 2, T + H / 2 - 3);
    at[fhCentre] = QPoint(L + W / 2 - 5, T + H / 2 - 5);
    m_frame.Visible = true;
    SelectionFrameChanged();
}

void TOutScreenSurface::HideSelectionFrame()
{
    if (!m_frame.Visible)
        return;
    m_frame.Visible = false;
    SelectionFrameChanged();
}

void TOutScreenSurface::ForgetSelection()
{
    m_selected = nullptr;
    m_draggedHandle = -1;
    HideSelectionFrame();
}

QRegion TOutScreenSurface::FrameRegion(int width, int height)
{
    // Each strip leaves out the frame's right and bottom edge.
    QRegion region(0, 0, width - 1, 1);
    region += QRegion(0, 0, 1, height - 1);
    region += QRegion(width - 2, 0, 1, height - 1);
    region += QRegion(0, height - 2, width - 1, 1);
    return region;
}

TSlideControl *TOutScreenSurface::ControlAt(const QPoint &point) const
{
    const QList<TSlideControl *> &controls = m_container.Controls();
    for (qsizetype i = controls.size() - 1; i >= 0; --i) {
        TSlideControl *c = controls[i];
        if (!c->Visible() || !QRect(c->Left(), c->Top(), c->Width(), c->Height()).contains(point))
            continue;
        // The surface's own pictures belong to the background.
        if (c == m_snapShot.get() || c == m_commonBackGr.get() || c == m_commonBackGrTwin.get() ||
            c == m_blackScreen.get())
            return nullptr;
        return c;
    }
    return nullptr;
}

// ===========================================================================
// Handle drags

void TOutScreenSurface::PrepareEditing()
{
    m_percentPerPixelX = 100.0f / float(Width());
    m_percentPerPixelY = 100.0f / float(Height());
}

void TOutScreenSurface::BeginHandleDrag(int handle, const QPoint &cursor)
{
    m_draggedHandle = handle;
    m_lastCursor = cursor;
}

void TOutScreenSurface::EndHandleDrag()
{
    m_draggedHandle = -1;
}

void TOutScreenSurface::DragHandle(const QPoint &at)
{
    const TReentryGuard guard(handleDragStepping);
    if (!guard)
        return;
    QPoint p = at;
    if (m_draggedHandle >= 0 && m_selected) {
        bool changed = false;
        // A corner takes both steps, the horizontal one first.
        switch (m_draggedHandle) {
        case fhTopLeft:
            changed = ResizeObjectX(p, 1);
            changed = ResizeObjectY(p, 1) || changed;
            break;
        case fhTop: changed = ResizeObjectY(p, 1); break;
        case fhTopRight:
            changed = ResizeObjectX(p, -1);
            changed = ResizeObjectY(p, 1) || changed;
            break;
        case fhRight: changed = ResizeObjectX(p, -1); break;
        case fhBottomRight:
            changed = ResizeObjectX(p, -1);
            changed = ResizeObjectY(p, -1) || changed;
            break;
        case fhBottom: changed = ResizeObjectY(p, -1); break;
        case fhBottomLeft:
            changed = ResizeObjectX(p, 1);
            changed = ResizeObjectY(p, -1) || changed;
            break;
        case fhLeft: changed = ResizeObjectX(p, 1); break;
        case fhCentre:
            MoveObjectX(p);
            MoveObjectY(p);
            changed = true;
            break;
        default: break;
        }
        if (changed && m_selected)
            UpdateObject(m_selected);
    }
    ProcessPendingMessages();
}

bool TOutScreenSurface::ResizeObjectX(QPoint &cursor, float sign)
{
    return m_selected && ResizeAxis(cursor, cursor.rx(), m_lastCursor.rx(), m_selected->Active().Width,
                                    m_selected->Active().IndentionX, sign * m_percentPerPixelX);
}

bool TOutScreenSurface::ResizeObjectY(QPoint &cursor, float sign)
{
    return m_selected && ResizeAxis(cursor, cursor.ry(), m_lastCursor.ry(), m_selected->Active().Height,
                                    m_selected->Active().IndentionY, sign * m_percentPerPixelY);
}

bool TOutScreenSurface::ResizeAxis(QPoint &cursor, int &at, int &last, float &size, float indention, float step)
{
    if (at == last)
        return false;
    const float wanted = size + float(last - at) * step;
    size = wanted < 0.1f ? 0.1f : indention + wanted > 100 ? 100 - indention : wanted;
    if (size != wanted) {
        at = last;
        MoveCursorTo(cursor);
    }
    last = at;
    return true;
}

void TOutScreenSurface::MoveObjectX(QPoint &cursor)
{
    if (!m_selected || cursor.x() == m_lastCursor.x())
        return;
    TSpriteParam &p = m_selected->Active();
    const float d = float(m_lastCursor.x() - cursor.x()) * m_percentPerPixelX;
    switch (p.Align & 3) {
    case 0: p.IndentionX -= d; break;
    case 1: p.IndentionX += d; break;
    default: break; // centred: the place follows the width alone
    }
    m_lastCursor.setX(cursor.x());
}

void TOutScreenSurface::MoveObjectY(QPoint &cursor)
{
    if (!m_selected || cursor.y() == m_lastCursor.y())
        return;
    TSpriteParam &p = m_selected->Active();
    const float d = float(m_lastCursor.y() - cursor.y()) * m_percentPerPixelY;
    if (p.Align & 4)
        p.IndentionY += d;
    else
        p.IndentionY -= d;
    m_lastCursor.setY(cursor.y());
}

// ===========================================================================
// One object after a change

void TOutScreenSurface::UpdateObject(TOutScrObjCoord *obj)
{
    if (!obj)
        return;
    PrepareObject(obj);
    LayoutObject(obj);
    RedrawObjectText(obj->Active().Type);
    PlaceObjectsAtRest();
    ShowSelectionFrame(obj->Front());
    if (OnChanged)
        OnChanged(obj);
}
