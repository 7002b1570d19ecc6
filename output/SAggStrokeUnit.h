#pragma once
// A stroke generator for AGG pipelines that can share the stroke width
// unevenly between the two sides of a path. Glyph outlines are stroked with the
// whole width on the outer side, so the outline never eats into the letter.
//
// It behaves like agg::vcgen_stroke, except that
// - width() is the FULL width w, and split() is the share s (0..1) of it that
//   lies on the second side of the path: the first side (emitted going
//   forward, the right-hand side of travel with y up) is offset by (1 - s) * w,
//   the second side (emitted going back, the left-hand side) by s * w;
// - the miter limit is measured against the full width, the caps of open paths
//   reach w to each side, and round joins and caps have radius w.
// With s = 0.5 a closed path gets the same stroke as the library's stroke of
// the same width.
#include <agg_basics.h>
#include <agg_conv_adaptor_vcgen.h>
#include <agg_math_stroke.h>
#include <agg_vertex_sequence.h>

namespace sagg {

class svcgen_stroke
{
public:
    typedef agg::vertex_sequence<agg::vertex_dist, 6> vertex_storage;
    typedef agg::pod_bvector<agg::point_d, 6> coord_storage;

    svcgen_stroke() = default;
    svcgen_stroke(const svcgen_stroke &) = delete;
    svcgen_stroke &operator=(const svcgen_stroke &) = delete;

    void line_cap(agg::line_cap_e lc) { m_line_cap = lc; }
    void line_join(agg::line_join_e lj) { m_line_join = lj; }
    void inner_join(agg::inner_join_e ij) { m_inner_join = ij; }
    agg::line_cap_e line_cap() const { return m_line_cap; }
    agg::line_join_e line_join() const { return m_line_join; }
    agg::inner_join_e inner_join() const { return m_inner_join; }

    void width(double w);
    double width() const { return m_width; }
    // Values outside 0..1 are clamped.
    void split(double s);
    double split() const { return m_split; }

    void miter_limit(double ml) { m_miter_limit = ml; }
    void miter_limit_theta(double t);
    void inner_miter_limit(double ml) { m_inner_miter_limit = ml; }
    void approximation_scale(double as) { m_approx_scale = as; }
    double miter_limit() const { return m_miter_limit; }
    double inner_miter_limit() const { return m_inner_miter_limit; }
    double approximation_scale() const { return m_approx_scale; }

    void shorten(double s) { m_shorten = s; }
    double shorten() const { return m_shorten; }

    // Vertex generator interface
    void remove_all();
    void add_vertex(double x, double y, unsigned cmd);

    // Vertex source interface
    void rewind(unsigned path_id);
    unsigned vertex(double *x, double *y);

private:
    enum status_e { initial, ready, cap1, cap2, outline1, close_first, outline2, out_vertices, end_poly1, end_poly2, stop };

    void add_out(double x, double y) { m_out_vertices.add(agg::point_d(x, y)); }
    void calc_cap(const agg::vertex_dist &v0, const agg::vertex_dist &v1, double len);
    void calc_join(const agg::vertex_dist &v0, const agg::vertex_dist &v1, const agg::vertex_dist &v2, double len1,
                   double len2, double side);
    void calc_miter(const agg::vertex_dist &v0, const agg::vertex_dist &v1, const agg::vertex_dist &v2, double dx1,
                    double dy1, double dx2, double dy2, agg::line_join_e lj, double mlimit, double dbevel);
    void calc_arc(double x, double y, double dx1, double dy1, double dx2, double dy2);

    double m_width = 0.5;
    double m_width_abs = 0.5;
    double m_width_eps = 0.5 / 1024.0;
    int m_width_sign = 1;
    double m_split = 0.5;
    double m_miter_limit = 4.0;
    double m_inner_miter_limit = 1.01;
    double m_approx_scale = 1.0;
    agg::line_cap_e m_line_cap = agg::butt_cap;
    agg::line_join_e m_line_join = agg::miter_join;
    agg::inner_join_e m_inner_join = agg::inner_miter;

    vertex_storage m_src_vertices;
    coord_storage m_out_vertices;
    double m_shorten = 0.0;
    unsigned m_closed = 0;
    status_e m_status = initial;
    status_e m_prev_status = initial;
    unsigned m_src_vertex = 0;
    unsigned m_out_vertex = 0;
};

// The converter over any vertex source, as agg::conv_stroke over the library's generator.
template <class VertexSource>
struct sconv_stroke : public agg::conv_adaptor_vcgen<VertexSource, svcgen_stroke>
{
    typedef agg::conv_adaptor_vcgen<VertexSource, svcgen_stroke> base_type;

    explicit sconv_stroke(VertexSource &vs) : base_type(vs) {}
    sconv_stroke(const sconv_stroke &) = delete;
    sconv_stroke &operator=(const sconv_stroke &) = delete;

    void line_cap(agg::line_cap_e lc) { base_type::generator().line_cap(lc); }
    void line_join(agg::line_join_e lj) { base_type::generator().line_join(lj); }
    void inner_join(agg::inner_join_e ij) { base_type::generator().inner_join(ij); }
    void width(double w) { base_type::generator().width(w); }
    void split(double s) { base_type::generator().split(s); }
    void miter_limit(double ml) { base_type::generator().miter_limit(ml); }
    void miter_limit_theta(double t) { base_type::generator().miter_limit_theta(t); }
    void inner_miter_limit(double ml) { base_type::generator().inner_miter_limit(ml); }
    void approximation_scale(double as) { base_type::generator().approximation_scale(as); }
    void shorten(double s) { base_type::generator().shorten(s); }
    double width() const { return base_type::generator().width(); }
    double split() const { return base_type::generator().split(); }
    double miter_limit() const { return base_type::generator().miter_limit(); }
};

} // namespace sagg
