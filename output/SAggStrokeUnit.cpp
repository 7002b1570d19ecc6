/*
 * Turns a polyline fed through add_vertex into the outline of its stroke, handed out command by
 * command from vertex(). The first rewind after feeding closes and shortens the source; a state
 * machine then walks it forward for the first side and backward for the second. An open path gives
 * one contour with a cap at each end, a closed path two contours. For each cap or corner, calc_cap
 * or calc_join refills m_out_vertices, with calc_miter and calc_arc as helpers, and the machine
 * drains that buffer before moving on. Widths and join settings are read at each corner, so set
 * them before reading starts.
 */
#include "output/SAggStrokeUnit.h"

#include <agg_math.h>
#include <agg_shorten_path.h>

#include <algorithm>
#include <cmath>

namespace sagg {

using agg::vertex_dist;

// Offsets use the signed width, so a negative value swaps the two sides; distance limits and arc
// steps need the magnitude, and the arcs also need the sign to choose their direction.
void svcgen_stroke::width(double w)
{
    m_width = w;
    m_width_abs = std::fabs(w);
    m_width_sign = w < 0 ? -1 : 1;
    m_width_eps = w / 1024.0;
}

void svcgen_stroke::split(double s)
{
    m_split = std::clamp(s, 0.0, 1.0);
}

// Converts an angle between segments into a miter ratio: t = pi/3 gives 1 / sin(pi/6) = 2, so a
// tip may lie up to two widths from the corner.
void svcgen_stroke::miter_limit_theta(double t)
{
    m_miter_limit = 1.0 / std::sin(t * 0.5);
}

void svcgen_stroke::remove_all()
{
    m_src_vertices.remove_all();
    m_closed = 0;
    m_status = initial;
}

// A move_to replaces the last stored vertex instead of starting a second path, so remove_all must
// come between paths. A command that is no vertex only sets or clears the closed flag. Each call
// returns the status to initial, which makes the next rewind prepare the source again.
void svcgen_stroke::add_vertex(double x, double y, unsigned cmd)
{
    m_status = initial;
    if (agg::is_move_to(cmd))
        m_src_vertices.modify_last(vertex_dist(x, y));
    else if (agg::is_vertex(cmd))
        m_src_vertices.add(vertex_dist(x, y));
    else
        m_closed = agg::get_close_flag(cmd);
}

void svcgen_stroke::rewind(unsigned)
{
    // Preparation runs once per fed path: shortening alters the stored vertices, so a repeated
    // rewind must not do it again. With fewer than three vertices left, a closed path is stroked
    // as an open one.
    if (m_status == initial) {
        m_src_vertices.close(m_closed != 0);
        agg::shorten_path(m_src_vertices, m_shorten, m_closed);
        if (m_src_vertices.size() < 3)
            m_closed = 0;
    }
    m_status = ready;
    m_src_vertex = 0;
    m_out_vertex = 0;
}

unsigned svcgen_stroke::vertex(double *x, double *y)
{
    // cmd outlives the passes of this loop: a state that sets move_to leaves it for the first
    // point drained in out_vertices, and later calls start with line_to again.
    unsigned cmd = agg::path_cmd_line_to;
    while (!agg::is_stop(cmd)) {
        switch (m_status) {
        case initial:
            rewind(0);
            [[fallthrough]];
        case ready:
            if (m_src_vertices.size() < 2 + unsigned(m_closed != 0)) {
                cmd = agg::path_cmd_stop;
                break;
            }
            m_status = m_closed ? outline1 : cap1;
            cmd = agg::path_cmd_move_to;
            m_src_vertex = 0;
            m_out_vertex = 0;
            break;

        // The cap at the start covers vertex 0, so the forward walk begins with the join at vertex
        // 1.
        case cap1:
            calc_cap(m_src_vertices[0], m_src_vertices[1], m_src_vertices[0].dist);
            m_src_vertex = 1;
            m_prev_status = outline1;
            m_status = out_vertices;
            m_out_vertex = 0;
            break;

        case cap2:
            calc_cap(m_src_vertices[m_src_vertices.size() - 1], m_src_vertices[m_src_vertices.size() - 2],
                     m_src_vertices[m_src_vertices.size() - 2].dist);
            m_prev_status = outline2;
            m_status = out_vertices;
            m_out_vertex = 0;
            break;

        // An open path has joins only at its inner vertices and then goes to the end cap; a closed
        // one has a join at every vertex and then ends its first contour.
        case outline1:
            if (m_closed) {
                if (m_src_vertex >= m_src_vertices.size()) {
                    m_prev_status = close_first;
                    m_status = end_poly1;
                    break;
                }
            } else if (m_src_vertex >= m_src_vertices.size() - 1) {
                m_status = cap2;
                break;
            }
            calc_join(m_src_vertices.prev(m_src_vertex), m_src_vertices.curr(m_src_vertex),
                      m_src_vertices.next(m_src_vertex), m_src_vertices.prev(m_src_vertex).dist,
                      m_src_vertices.curr(m_src_vertex).dist, 1.0 - m_split);
            ++m_src_vertex;
            m_prev_status = m_status;
            m_status = out_vertices;
            m_out_vertex = 0;
            break;

        case close_first:
            m_status = outline2;
            cmd = agg::path_cmd_move_to;
            [[fallthrough]];
        case outline2:
            // m_src_vertex is lowered before use, so it stops at 1 for an open path and at 0 for a
            // closed one. Four open points give joins 1, 2 going forward and 2, 1 coming back;
            // three closed points give 0, 1, 2 and then 2, 1, 0.
            if (m_src_vertex <= unsigned(m_closed == 0)) {
                m_status = end_poly2;
                m_prev_status = stop;
                break;
            }
            --m_src_vertex;
            // Neighbours and lengths are swapped against outline1, so the same offset formula now
            // yields the other side of the path.
            calc_join(m_src_vertices.next(m_src_vertex), m_src_vertices.curr(m_src_vertex),
                      m_src_vertices.prev(m_src_vertex), m_src_vertices.curr(m_src_vertex).dist,
                      m_src_vertices.prev(m_src_vertex).dist, m_split);
            m_prev_status = m_status;
            m_status = out_vertices;
            m_out_vertex = 0;
            break;

        // Once the buffer is empty, control returns to the state saved in m_prev_status; whoever
        // fills the buffer must set that first.
        case out_vertices:
            if (m_out_vertex >= m_out_vertices.size()) {
                m_status = m_prev_status;
            } else {
                const agg::point_d &c = m_out_vertices[m_out_vertex++];
                *x = c.x;
                *y = c.y;
                return cmd;
            }
            break;

        case end_poly1:
            m_status = m_prev_status;
            return unsigned(agg::path_cmd_end_poly) | agg::path_flags_close | agg::path_flags_ccw;

        case end_poly2:
            m_status = m_prev_status;
            return unsigned(agg::path_cmd_end_poly) | agg::path_flags_close | agg::path_flags_cw;

        case stop:
            cmd = agg::path_cmd_stop;
            break;
        }
    }
    return cmd;
}

// Caps of open paths: the full width to each side.
void svcgen_stroke::calc_cap(const vertex_dist &v0, const vertex_dist &v1, double len)
{
    m_out_vertices.remove_all();
    // The segment's direction turned by a right angle and scaled to the width. From (0,0) towards
    // (10,0) with width 2 this gives dx1 = 0, dy1 = 2, so a butt cap runs from (0,2) to (0,-2),
    // and a square cap moves both points back to x = -2.
    double dx1 = (v1.y - v0.y) / len * m_width;
    double dy1 = (v1.x - v0.x) / len * m_width;
    double dx2 = 0;
    double dy2 = 0;
    if (m_line_cap != agg::round_cap) {
        if (m_line_cap == agg::square_cap) {
            dx2 = dy1 * m_width_sign;
            dy2 = dx1 * m_width_sign;
        }
        add_out(v0.x - dx1 - dx2, v0.y + dy1 - dy2);
        add_out(v0.x + dx1 - dx2, v0.y - dy1 - dy2);
        return;
    }
    // The step keeps each chord within 0.125 / m_approx_scale of the true arc. Width 2 at scale 1
    // gives about 0.69 radians, so n = 4; dividing pi by n + 1 then makes five equal steps that
    // meet the end point exactly.
    double da = std::acos(m_width_abs / (m_width_abs + 0.125 / m_approx_scale)) * 2;
    const int n = int(agg::pi / da);
    da = agg::pi / (n + 1);
    add_out(v0.x - dx1, v0.y + dy1);
    double a1;
    if (m_width_sign > 0) {
        a1 = std::atan2(dy1, -dx1) + da;
        for (int i = 0; i < n; ++i, a1 += da)
            add_out(v0.x + std::cos(a1) * m_width, v0.y + std::sin(a1) * m_width);
    } else {
        // The points are computed with the negative width, which turns each by half a circle, so
        // the starting angle comes from the negated offset and the sweep runs the other way.
        a1 = std::atan2(-dy1, dx1) - da;
        for (int i = 0; i < n; ++i, a1 -= da)
            add_out(v0.x + std::cos(a1) * m_width, v0.y + std::sin(a1) * m_width);
    }
    add_out(v0.x + dx1, v0.y - dy1);
}

// A join at v1. The perpendicular offsets come from the full width and are
// scaled by `side`, the share of the width on the side being emitted.
void svcgen_stroke::calc_join(const vertex_dist &v0, const vertex_dist &v1, const vertex_dist &v2, double len1,
                              double len2, double side)
{
    const double w = m_width * side;
    double dx1 = w * (v1.y - v0.y) / len1;
    double dy1 = w * (v1.x - v0.x) / len1;
    double dx2 = w * (v2.y - v1.y) / len2;
    double dy2 = w * (v2.x - v1.x) / len2;

    m_out_vertices.remove_all();

    double cp = agg::cross_product(v0.x, v0.y, v1.x, v1.y, v2.x, v2.y);
    // With a positive width the emitted side lies to the right of travel, and cp is positive for a
    // right turn, so equal signs mean the inside of the corner. Collinear points have cp = 0 and
    // go on as an outer join.
    if (cp != 0 && (cp > 0) == (m_width > 0)) {
        // Inner join
        double limit = std::min(len1, len2) / m_width_abs;
        // Lets the inner tip reach as far as the shorter segment is long: lengths 30 and 12 with
        // width 4 give limit 3, a reach of 12. The lower bound applies when a segment is short
        // against the width.
        if (limit < m_inner_miter_limit)
            limit = m_inner_miter_limit;

        switch (m_inner_join) {
        default: // inner_bevel
            add_out(v1.x + dx1, v1.y - dy1);
            add_out(v1.x + dx2, v1.y - dy2);
            break;
        case agg::inner_miter:
            calc_miter(v0, v1, v2, dx1, dy1, dx2, dy2, agg::miter_join_revert, limit, 0);
            break;
        case agg::inner_jag:
        case agg::inner_round:
            // cp is reused for the squared gap between the two offset points. If the gap is
            // shorter than both segments a miter fits; otherwise the outline is led through v1
            // itself.
            cp = (dx1 - dx2) * (dx1 - dx2) + (dy1 - dy2) * (dy1 - dy2);
            if (cp < len1 * len1 && cp < len2 * len2) {
                calc_miter(v0, v1, v2, dx1, dy1, dx2, dy2, agg::miter_join_revert, limit, 0);
            } else if (m_inner_join == agg::inner_jag) {
                add_out(v1.x + dx1, v1.y - dy1);
                add_out(v1.x, v1.y);
                add_out(v1.x + dx2, v1.y - dy2);
            } else {
                add_out(v1.x + dx1, v1.y - dy1);
                add_out(v1.x, v1.y);
                calc_arc(v1.x, v1.y, dx2, -dy2, dx1, -dy1);
                add_out(v1.x, v1.y);
                add_out(v1.x + dx2, v1.y - dy2);
            }
            break;
        }
        return;
    }

    // Outer join: the distance from v1 to the middle of the bevel line.
    double dx = (dx1 + dx2) / 2;
    double dy = (dy1 + dy2) / 2;
    const double dbevel = std::sqrt(dx * dx + dy * dy);

    if (m_line_join == agg::round_join || m_line_join == agg::bevel_join) {
        // Nearly collinear segments: one miter point looks the same as a bevel
        // or an arc and costs less.
        if (m_approx_scale * (std::fabs(w) - dbevel) < m_width_eps) {
            // If the path runs straight on, the offset lines are parallel and have no
            // intersection, so the offset point at v1 is used. A path that turns back has dbevel =
            // 0 and does not get here with a positive share of a positive width.
            if (agg::calc_intersection(v0.x + dx1, v0.y - dy1, v1.x + dx1, v1.y - dy1, v1.x + dx2, v1.y - dy2,
                                       v2.x + dx2, v2.y - dy2, &dx, &dy))
                add_out(dx, dy);
            else
                add_out(v1.x + dx1, v1.y - dy1);
            return;
        }
    }

    switch (m_line_join) {
    case agg::miter_join:
    case agg::miter_join_revert:
    case agg::miter_join_round:
        calc_miter(v0, v1, v2, dx1, dy1, dx2, dy2, m_line_join, m_miter_limit, dbevel);
        break;
    case agg::round_join:
        calc_arc(v1.x, v1.y, dx1, -dy1, dx2, -dy2);
        break;
    default: // bevel_join
        add_out(v1.x + dx1, v1.y - dy1);
        add_out(v1.x + dx2, v1.y - dy2);
        break;
    }
}

void svcgen_stroke::calc_miter(const vertex_dist &v0, const vertex_dist &v1, const vertex_dist &v2, double dx1,
                               double dy1, double dx2, double dy2, agg::line_join_e lj, double mlimit, double dbevel)
{
    double xi = v1.x;
    double yi = v1.y;
    double di = 1;
    // Measured with the full width, not the share for this side: width 2 and limit 4 allow a tip
    // up to 8 from v1.
    const double lim = m_width_abs * mlimit;
    bool miter_limit_exceeded = true;
    bool intersection_failed = true;

    if (agg::calc_intersection(v0.x + dx1, v0.y - dy1, v1.x + dx1, v1.y - dy1, v1.x + dx2, v1.y - dy2, v2.x + dx2,
                               v2.y - dy2, &xi, &yi)) {
        di = agg::calc_distance(v1.x, v1.y, xi, yi);
        if (di <= lim) {
            add_out(xi, yi);
            miter_limit_exceeded = false;
        }
        intersection_failed = false;
    } else {
        // The three points lie on one line: either the path goes straight on
        // (one point suffices) or it turns back.
        const double x2 = v1.x + dx1;
        const double y2 = v1.y - dy1;
        // The offset point lies on the same side of both segments when the path goes on, and on
        // opposite sides when it turns back; the latter is left to the switch below.
        if ((agg::cross_product(v0.x, v0.y, v1.x, v1.y, x2, y2) < 0.0) ==
            (agg::cross_product(v1.x, v1.y, v2.x, v2.y, x2, y2) < 0.0)) {
            add_out(v1.x + dx1, v1.y - dy1);
            miter_limit_exceeded = false;
        }
    }

    if (!miter_limit_exceeded)
        return;

    switch (lj) {
    case agg::miter_join_revert:
        add_out(v1.x + dx1, v1.y - dy1);
        add_out(v1.x + dx2, v1.y - dy2);
        break;
    case agg::miter_join_round:
        calc_arc(v1.x, v1.y, dx1, -dy1, dx2, -dy2);
        break;
    default:
        if (intersection_failed) {
            // A path that turns back has no tip, so both offset points are pushed on past v1 along
            // the incoming direction. Going to (10,0) from the origin and back, with split 0,
            // width 2 and limit 4, the first side ends in (18,-2) and (18,2). The sign keeps the
            // push forward for negative widths.
            mlimit *= m_width_sign;
            add_out(v1.x + dx1 + dy1 * mlimit, v1.y - dy1 + dx1 * mlimit);
            add_out(v1.x + dx2 - dy2 * mlimit, v1.y - dy2 - dx2 * mlimit);
        } else {
            const double x1 = v1.x + dx1;
            const double y1 = v1.y - dy1;
            const double x2 = v1.x + dx2;
            const double y2 = v1.y - dy2;
            // Cuts the tip off at distance lim, as a fraction of the way from the bevel line to
            // the tip. With lim = 8, a tip at 16 and dbevel = 0.25 the fraction is 7.75 / 15.75,
            // about 0.49. Inner joins pass 0 for dbevel, which is harmless as their revert mode
            // never reaches this.
            di = (lim - dbevel) / (di - dbevel);
            add_out(x1 + (xi - x1) * di, y1 + (yi - y1) * di);
            add_out(x2 + (xi - x2) * di, y2 + (yi - y2) * di);
        }
        break;
    }
}

// An arc of radius w around (x, y) from offset (dx1, dy1) to (dx2, dy2).
void svcgen_stroke::calc_arc(double x, double y, double dx1, double dy1, double dx2, double dy2)
{
    double a1 = std::atan2(dy1 * m_width_sign, dx1 * m_width_sign);
    double a2 = std::atan2(dy2 * m_width_sign, dx2 * m_width_sign);
    double da = std::acos(m_width_abs / (m_width_abs + 0.125 / m_approx_scale)) * 2;

    add_out(x + dx1, y + dy1);
    if (m_width_sign > 0) {
        // Keeps the sweep rising across the jump of atan2 at pi: from 3 to -3 radians, a2 becomes
        // about 3.28 and the arc spans 0.28, not almost a full turn. The branch for negative
        // widths mirrors this.
        if (a1 > a2)
            a2 += 2 * agg::pi;
        const int n = int((a2 - a1) / da);
        da = (a2 - a1) / (n + 1);
        a1 += da;
        for (int i = 0; i < n; ++i, a1 += da)
            add_out(x + std::cos(a1) * m_width, y + std::sin(a1) * m_width);
    } else {
        if (a1 < a2)
            a2 -= 2 * agg::pi;
        const int n = int((a1 - a2) / da);
        da = (a1 - a2) / (n + 1);
        a1 -= da;
        for (int i = 0; i < n; ++i, a1 -= da)
            add_out(x + std::cos(a1) * m_width, y + std::sin(a1) * m_width);
    }
    add_out(x + dx2, y + dy2);
}

} // namespace sagg
