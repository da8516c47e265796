// Cells per site: voronoi_cells against CGAL's faces, on the repeatable inputs
// of tests/support/inputs.h. Prints one tab-separated row per (distribution, n,
// method):
//   dist n method reps median_s ns_per_site vertices
// Methods: voronoi (the plain segments, for scale), voronoi_cells (capacity
// at the documented bound: one pass), cgal_faces (Delaunay_triangulation_2,
// each finite vertex's incident faces circulated for their circumcentres,
// clipped to the box like ours; a hull site's two rays enter as points far
// out on them). Time: the median of repeated runs on the same input, into
// preallocated arrays.
//
//   cells_bench [--sizes 10000,100000,1000000] [--dists uniform,clusters]
//               [--dump DIR]   (also writes each input as DIR/DIST-N.f32:
//                               n x, then n y, float32, for the scipy run)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../comma_list.h"
#include "../../tests/support/inputs.h"
#include "voronoi.h"
#include "voronoi_graph.h"

#ifdef CELLS_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#endif

namespace {

// Buffers shared by all methods for one input and overwritten by each run. In what runCgalFaces
// writes, cell i owns the vertices from offsets[i] up to, but not including, offsets[i + 1], so
// offsets needs one entry more than there are cells.
struct CellOutputs {
    std::vector<int32_t> offsets;
    std::vector<double> x, y;
};

using Runner = int64_t (*)(const bench::SiteSet &, CellOutputs &);

int64_t runVoronoi(const bench::SiteSet &s, CellOutputs &o) {
    const auto n = int32_t(s.size());
    // The vertex arrays are big enough to lend four float arrays of 4n.
    auto *f = reinterpret_cast<float *>(o.x.data());
    // Four blocks of 4n floats take the space of 8n doubles, so 1000 sites need at least 8000
    // entries in o.x.
    const size_t room = 4 * s.size();
    return voronoi(n, s.box.x1, s.box.x2, s.box.y1, s.box.y2, 0, s.x.data(), s.y.data(), f,
                   f + room, f + 2 * room, f + 3 * room);
}

int64_t runCells(const bench::SiteSet &s, CellOutputs &o) {
    const auto n = int32_t(s.size());
    return voronoi_cells(n, s.box.x1, s.box.x2, s.box.y1, s.box.y2, 0, s.x.data(), s.y.data(),
                         o.offsets.data(), o.x.data(), o.y.data(), int32_t(o.x.size()));
}

#ifdef CELLS_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using FaceBase = CGAL::Triangulation_face_base_with_info_2<Point, Kernel>;
using VertexBase = CGAL::Triangulation_vertex_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;

// Keeps the part of the polygon (px, py) where the coordinate is on the
// kept side of bound; the same clip as the library's.
void clipSide(std::vector<double> &px, std::vector<double> &py, bool onX, double bound,
              bool keepAbove, std::vector<double> &qx, std::vector<double> &qy) {
    // One step of Sutherland-Hodgman clipping, against a single side of the box. qx and qy are
    // scratch: emptied here and swapped with the polygon at the end, so their storage is reused
    // from call to call. An empty polygon stays empty.
    qx.clear();
    qy.clear();
    const size_t m = px.size();
    for (size_t k = 0; k < m; ++k) {
        // The first vertex is preceded by the last, so the edge that closes the ring is clipped
        // too.
        const size_t p = k == 0 ? m - 1 : k - 1;
        const double cp = onX ? px[p] : py[p], ck = onX ? px[k] : py[k];
        const bool inP = keepAbove ? cp >= bound : cp <= bound;
        const bool inK = keepAbove ? ck >= bound : ck <= bound;
        // When the ends lie on different sides, cp and ck differ, so the division is never by
        // zero. With bound 10, cp 4 and ck 16, t is 0.5. The clipped coordinate is set to bound
        // itself instead of being interpolated, so rounding cannot move it off the side.
        if (inP != inK) {
            const double t = (bound - cp) / (ck - cp);
            qx.push_back(onX ? bound : px[p] + t * (px[k] - px[p]));
            qy.push_back(onX ? py[p] + t * (py[k] - py[p]) : bound);
        }
        // The crossing goes in before the vertex to keep the ring's order: an edge coming in adds
        // both, one going out adds the crossing alone.
        if (inK) {
            qx.push_back(px[k]);
            qy.push_back(py[k]);
        }
    }
    px.swap(qx);
    py.swap(qy);
}

// Turns the faces around each Delaunay vertex into a ring of points, clips it and appends it to
// the output. Sites go in without their indices, so cells follow the triangulation's vertex order,
// not the input's. Coinciding sites share one vertex and so yield one cell.
int64_t runCgalFaces(const bench::SiteSet &s, CellOutputs &o) {
    std::vector<std::pair<Point, int32_t>> points;
    points.reserve(s.size());
    Delaunay dt;
    std::vector<Point> pts;
    pts.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) pts.emplace_back(s.x[i], s.y[i]);
    dt.insert(pts.begin(), pts.end());
    // A finite face is a corner of three cells, so its circumcentre is computed once and kept in
    // info(). Infinite faces get none, which is why the walk below tests is_infinite before
    // reading it.
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f)
        f->info() = CGAL::circumcenter(f->vertex(0)->point(), f->vertex(1)->point(),
                                       f->vertex(2)->point());
    // The box may be given reversed, while the clips need the lower and upper bounds in order.
    const double minX = std::min(s.box.x1, s.box.x2), maxX = std::max(s.box.x1, s.box.x2);
    const double minY = std::min(s.box.y1, s.box.y2), maxY = std::max(s.box.y1, s.box.y2);
    // Distance from the middle of a hull edge to the point that represents its ray: 4000 for a box
    // of 1000 by 800.
    const double far = 4 * std::max(maxX - minX, maxY - minY);
    std::vector<double> px, py, qx, qy;
    int64_t total = 0;
    size_t cell = 0;
    for (auto v = dt.finite_vertices_begin(); v != dt.finite_vertices_end(); ++v, ++cell) {
        px.clear();
        py.clear();
        auto f = dt.incident_faces(v), done = f;
        do {
            if (!dt.is_infinite(f)) {
                px.push_back(f->info().x());
                py.push_back(f->info().y());
            } else {
                // The hull edge of this face: its bisector leaves to infinity.
                const int iv = f->index(v);
                // The corners of an infinite face at v are v, the infinite vertex and one more
                // site; this picks that site's index.
                const int iw = dt.is_infinite(f->vertex(Delaunay::ccw(iv))) ? Delaunay::cw(iv)
                                                                             : Delaunay::ccw(iv);
                const Point &a = v->point(), &b = f->vertex(iw)->point();
                double nx = b.y() - a.y(), ny = a.x() - b.x();
                const double len = std::sqrt(nx * nx + ny * ny);
                if (iw == Delaunay::cw(iv)) {
                    nx = -nx;
                    ny = -ny;
                }
                px.push_back(0.5 * (a.x() + b.x()) + far * nx / len);
                py.push_back(0.5 * (a.y() + b.y()) + far * ny / len);
            }
        } while (++f != done);
        // Each call clips what the one before left in px and py. A cell with nothing inside the
        // box ends up empty, and its two offsets are then equal.
        clipSide(px, py, true, minX, true, qx, qy);
        clipSide(px, py, true, maxX, false, qx, qy);
        clipSide(px, py, false, minY, true, qx, qy);
        clipSide(px, py, false, maxY, false, qx, qy);
        o.offsets[cell] = int32_t(total);
        // The second test stops the copy at the capacity, so total cannot pass o.x.size().
        for (size_t k = 0; k < px.size() && size_t(total) < o.x.size(); ++k, ++total) {
            o.x[size_t(total)] = px[k];
            o.y[size_t(total)] = py[k];
        }
    }
    // Here cell equals the number of vertices, at most n, so the closing entry fits in the n + 1
    // offsets.
    o.offsets[cell] = int32_t(total);
    return total;
}
#endif

struct Method {
    const char *name;
    Runner run;
};

}  // namespace

int main(int argc, char **argv) {
    std::vector<size_t> sizes = {10000, 100000, 1000000};
    std::vector<std::string> dists = {"uniform", "clusters"};
    std::string dumpDir;
    for (int a = 1; a + 1 < argc; a += 2) {
        const std::string opt = argv[a];
        if (opt == "--sizes") {
            sizes.clear();
            for (const auto &p : bench::splitCommas(argv[a + 1])) sizes.push_back(std::strtoull(p.c_str(), nullptr, 10));
        } else if (opt == "--dists") {
            dists = bench::splitCommas(argv[a + 1]);
        } else if (opt == "--dump") {
            dumpDir = argv[a + 1];
        } else {
            std::fprintf(stderr, "unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    const std::vector<Method> methods = {
        {"voronoi", runVoronoi},
        {"voronoi_cells", runCells},
#ifdef CELLS_HAVE_CGAL
        {"cgal_faces", runCgalFaces},
#endif
    };
    std::printf("dist\tn\tmethod\treps\tmedian_s\tns_per_site\tvertices\n");
    for (const std::string &name : dists) {
        bench::Distribution d = bench::Distribution::Uniform;
        bool known = false;
        for (bench::Distribution c : bench::ALL_DISTRIBUTIONS)
            if (name == bench::distributionName(c)) {
                d = c;
                known = true;
            }
        if (!known) {
            std::fprintf(stderr, "unknown distribution %s\n", name.c_str());
            return 2;
        }
        for (size_t n : sizes) {
            // The seed depends on n alone, so a given size has the same seed in each run: 10000
            // gives 1000 + 230 = 1230.
            const bench::SiteSet s = bench::makeSites(d, n, 1000 + n % 977);
            if (!dumpDir.empty()) {
                const std::string path = dumpDir + "/" + name + "-" + std::to_string(n) + ".f32";
                if (FILE *f = std::fopen(path.c_str(), "wb")) {
                    std::fwrite(s.x.data(), sizeof(float), n, f);
                    std::fwrite(s.y.data(), sizeof(float), n, f);
                    std::fclose(f);
                }
            }
            CellOutputs out;
            // Allocated and filled before the clock starts, so that no method is charged for the
            // first use of this memory.
            out.offsets.assign(n + 1, 0);
            out.x.assign(size_t(VORONOI_GRAPH_MAX_CELL_VERTICES(int32_t(n))), 0.0);
            out.y.assign(out.x.size(), 0.0);
            // The counts are odd, so the entry at size / 2 is the true median: index 10 of 21, 4
            // of 9 or 2 of 5.
            const int reps = n >= 1000000 ? 5 : n >= 100000 ? 9 : 21;
            for (const Method &m : methods) {
                std::vector<double> times;
                int64_t result = 0;
                for (int r = 0; r < reps; ++r) {
                    const auto t0 = std::chrono::steady_clock::now();
                    result = m.run(s, out);
                    const auto t1 = std::chrono::steady_clock::now();
                    times.push_back(std::chrono::duration<double>(t1 - t0).count());
                }
                std::sort(times.begin(), times.end());
                const double median = times[times.size() / 2];
                // The last column is what the final repeat returned. A median of 0.05 s for 100000
                // sites prints as 500.0 ns per site.
                std::printf("%s\t%zu\t%s\t%d\t%.6f\t%.1f\t%lld\n", name.c_str(), n, m.name, reps,
                            median, median * 1e9 / double(n), static_cast<long long>(result));
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
