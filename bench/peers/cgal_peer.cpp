// CGAL: Delaunay_triangulation_2 with the exact-predicates, inexact-
// constructions kernel, then its dual edges clipped to the box.
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <vector>

#include "peers.h"

namespace peers {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;

// Each face keeps its circumcentre, computed once.
using FaceBase = CGAL::Triangulation_face_base_with_info_2<Point, Kernel>;
using VertexBase = CGAL::Triangulation_vertex_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;

using PlainDelaunay = CGAL::Delaunay_triangulation_2<Kernel>;

// Works for both triangulation types. Inserting the whole range at once lets CGAL order the points
// spatially, which keeps point location short. A repeated site adds no second vertex.
template <typename Triangulation>
void triangulate(Triangulation &dt, const bench::SiteSet &s) {
    std::vector<Point> points;
    points.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) points.emplace_back(s.x[i], s.y[i]);
    dt.insert(points.begin(), points.end());
}

// Edges of a triangulation of dimension below 2 through dual(); no faces.
template <typename Triangulation>
void clipDuals(const Triangulation &dt, SegmentSink &sink) {
    for (auto e = dt.finite_edges_begin(); e != dt.finite_edges_end(); ++e) {
        // The dual is a segment between two finite faces, a ray on the hull, and a line when all
        // sites are collinear, hence the three assign attempts.
        CGAL::Object o = dt.dual(*e);
        Kernel::Segment_2 seg;
        Kernel::Ray_2 ray;
        Kernel::Line_2 line;
        if (CGAL::assign(seg, o)) {
            sink.segment(seg.source().x(), seg.source().y(), seg.target().x(),
                         seg.target().y());
        } else if (CGAL::assign(ray, o)) {
            // The vector's length is irrelevant because the sink lets t run to infinity.
            const auto d = ray.to_vector();
            sink.ray(ray.source().x(), ray.source().y(), d.x(), d.y());
        } else if (CGAL::assign(line, o)) {
            const Point p = line.point();
            const auto d = line.to_vector();
            sink.line(p.x(), p.y(), d.x(), d.y());
        }
    }
}

}  // namespace

int32_t runCgal(const bench::SiteSet &s, Outputs &out) {
    Delaunay dt;
    triangulate(dt, s);
    SegmentSink sink(out, s.box);
    // Fewer than three sites, or collinear ones, give no finite face and so no circumcentre to
    // store. A single site has no edge either and returns 0.
    if (dt.dimension() < 2) {
        clipDuals(dt, sink);
        return sink.written();
    }
    // This pass must finish before the edge loop, which reads info() from the faces on both sides
    // of an edge.
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f)
        f->info() = CGAL::circumcenter(f->vertex(0)->point(), f->vertex(1)->point(),
                                       f->vertex(2)->point());
    // An edge is a face and an index i, meaning the side opposite vertex i; g is the face across
    // it.
    for (auto e = dt.finite_edges_begin(); e != dt.finite_edges_end(); ++e) {
        auto f = e->first;
        int i = e->second;
        auto g = f->neighbor(i);
        // A hull edge may be listed from its infinite side, whose info() was never filled. Swap to
        // the finite face and take the index of the same edge there.
        if (dt.is_infinite(f)) {
            const int j = g->index(f);
            f = g;
            i = j;
        } else if (!dt.is_infinite(g)) {
            const Point &a = f->info();
            const Point &b = g->info();
            sink.segment(a.x(), a.y(), b.x(), b.y());
            continue;
        }
        // A hull edge: the ray leaves f's circumcentre to the right of the
        // edge ccw(i) -> cw(i), away from f's interior.
        const Point &p = f->vertex(Delaunay::ccw(i))->point();
        const Point &q = f->vertex(Delaunay::cw(i))->point();
        const Point &c = f->info();
        // Faces are counter-clockwise, so the interior lies left of p -> q. With p = (0, 0) and q
        // = (2, 0) the direction is (0, -2), pointing down and out.
        sink.ray(c.x(), c.y(), q.y() - p.y(), p.x() - q.x());
    }
    return sink.written();
}

// No circumcentres are stored here: dual() recomputes them for each edge, so a face shared by
// several edges is solved repeatedly. The one path covers every dimension.
int32_t runCgalDual(const bench::SiteSet &s, Outputs &out) {
    PlainDelaunay dt;
    triangulate(dt, s);
    SegmentSink sink(out, s.box);
    clipDuals(dt, sink);
    return sink.written();
}

}  // namespace peers
