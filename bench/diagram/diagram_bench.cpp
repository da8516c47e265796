// The diagram handle against CGAL, on seeded uniform sites (tests/support/inputs.h),
// with the peers alternating round by round in one process so that the
// machine's drift hits both alike. Prints one tab-separated row per timed
// call:
//   utc part n method round seconds items
// Parts and methods:
//   graph   diagram_read: voronoi_diagram_create, then every getter
//           (vertices, edges, cells, triangles, hull) into arrays sized
//           beforehand, then voronoi_diagram_free.
//           cgal_dual: CGAL Delaunay_triangulation_2 (exact predicates,
//           inexact constructions) from the same points with their indices,
//           then its dual walked into arrays of the same kind: every finite
//           face's circumcentre (a Voronoi vertex), every finite edge's dual
//           (two face indices, or one and the ray's direction) with its two
//           sites, the finite faces' corners and the hull's sites. Not
//           clipped and no cell rings: CGAL gives neither.
//   find    diagram_find: voronoi_diagram_find of the queries on a handle
//           made beforehand; diagram_create: the handle alone, for scale.
//   relax   voronoi_relax: the given number of Lloyd steps.
// voronoi_cells' time against CGAL is bench/cells' (cells_bench); its
// memory figure is here.
//
//   diagram_bench [--sizes 100000,1000000] [--find-sizes 1000000]
//                 [--relax-size 100000] [--relax-steps 10] [--rounds R]
//                 [--dump DIR]  (DIR/uniform-N.f32: n x then n y, float32;
//                                DIR/queries-N.f64: n x then n y, float64)
//   diagram_bench --memory METHOD N [RELAX_STEPS]   (one figure, see memory_probe.h)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "../comma_list.h"
#include "../../tests/support/inputs.h"
#include "memory_probe.h"
#include "voronoi_graph.h"

#ifdef DIAGRAM_HAVE_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#endif

namespace {

constexpr uint64_t SITE_SEED = 20261224;
constexpr uint64_t QUERY_SEED = 777;

bench::SiteSet sitesFor(size_t n) { return bench::makeSites(bench::Distribution::Uniform, n, SITE_SEED + n); }

// Uniform queries over the sites' square, in double.
void queriesFor(size_t n, std::vector<double> &x, std::vector<double> &y) {
    bench::Random rng(QUERY_SEED + n);
    x.resize(n);
    y.resize(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = rng.uniform(0, bench::SIDE);
        y[i] = rng.uniform(0, bench::SIDE);
    }
}

// The output arrays of both graph methods, sized once and touched before
// any timing or memory figure.
struct GraphOutputs {
    std::vector<double> vx, vy;
    std::vector<int32_t> e1, e2, s1, s2;
    std::vector<double> rayX, rayY;  // CGAL's rays; ours has none
    std::vector<int32_t> cellOffsets, cellVertices;
    std::vector<int32_t> triangles, hull;
};

struct Counts {
    int32_t vertices = 0, edges = 0, ring = 0, triangles = 0, hull = 0;
};

int32_t check(int32_t result, const char *what) {
    if (result < 0) {
        std::fprintf(stderr, "%s failed: %d\n", what, result);
        std::exit(1);
    }
    return result;
}

voronoi_diagram *create(const bench::SiteSet &s) {
    voronoi_diagram *d = nullptr;
    check(voronoi_diagram_create(int32_t(s.size()), s.box.x1, s.box.x2, s.box.y1, s.box.y2, s.x.data(),
                                 s.y.data(), &d),
          "voronoi_diagram_create");
    return d;
}

Counts countsOf(const bench::SiteSet &s) {
    voronoi_diagram *d = create(s);
    Counts c;
    c.vertices = check(voronoi_diagram_vertices(d, nullptr, nullptr, 0), "vertices");
    c.edges = check(voronoi_diagram_edges(d, nullptr, nullptr, nullptr, nullptr, 0), "edges");
    c.ring = check(voronoi_diagram_cells(d, nullptr, nullptr, 0), "cells");
    c.triangles = check(voronoi_diagram_triangles(d, nullptr, 0), "triangles");
    c.hull = check(voronoi_diagram_hull(d, nullptr, 0), "hull");
    voronoi_diagram_free(d);
    return c;
}

// Room for both methods: ours counted, CGAL's bounded by Euler (at most
// 2n faces and 3n edges).
GraphOutputs outputsFor(size_t n, const Counts &c) {
    GraphOutputs o;
    const size_t vertices = std::max(size_t(c.vertices), 2 * n);
    const size_t edges = std::max(size_t(c.edges), 3 * n);
    o.vx.assign(vertices, 0);
    o.vy.assign(vertices, 0);
    for (auto *v : {&o.e1, &o.e2, &o.s1, &o.s2}) v->assign(edges, 0);
    o.rayX.assign(edges, 0);
    o.rayY.assign(edges, 0);
    o.cellOffsets.assign(n + 1, 0);
    o.cellVertices.assign(size_t(c.ring), 0);
    o.triangles.assign(3 * std::max(size_t(c.triangles), 2 * n), 0);
    o.hull.assign(n, 0);
    return o;
}

int64_t runDiagramRead(const bench::SiteSet &s, GraphOutputs &o) {
    voronoi_diagram *d = create(s);
    int64_t items =
        check(voronoi_diagram_vertices(d, o.vx.data(), o.vy.data(), int32_t(o.vx.size())), "vertices");
    items += check(voronoi_diagram_edges(d, o.e1.data(), o.e2.data(), o.s1.data(), o.s2.data(),
                                         int32_t(o.e1.size())),
                   "edges");
    items += check(voronoi_diagram_cells(d, o.cellOffsets.data(), o.cellVertices.data(),
                                         int32_t(o.cellVertices.size())),
                   "cells");
    items += check(voronoi_diagram_triangles(d, o.triangles.data(), int32_t(o.triangles.size() / 3)),
                   "triangles");
    items += check(voronoi_diagram_hull(d, o.hull.data(), int32_t(o.hull.size())), "hull");
    voronoi_diagram_free(d);
    return items;
}

#ifdef DIAGRAM_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int32_t, Kernel>;
using FaceBase = CGAL::Triangulation_face_base_with_info_2<int32_t, Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;

int64_t runCgalDual(const bench::SiteSet &s, GraphOutputs &o) {
    std::vector<std::pair<Point, int32_t>> points;
    points.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) points.emplace_back(Point(s.x[i], s.y[i]), int32_t(i));
    Delaunay dt(points.begin(), points.end());
    int32_t faces = 0, triangleCorners = 0;
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) {
        const Point c =
            CGAL::circumcenter(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point());
        o.vx[size_t(faces)] = c.x();
        o.vy[size_t(faces)] = c.y();
        f->info() = faces++;
        for (int k = 0; k < 3; ++k) o.triangles[size_t(triangleCorners++)] = f->vertex(k)->info();
    }
    int32_t edges = 0;
    for (auto e = dt.finite_edges_begin(); e != dt.finite_edges_end(); ++e) {
        const Delaunay::Face_handle f = e->first, g = f->neighbor(e->second);
        const Delaunay::Vertex_handle a = f->vertex(Delaunay::cw(e->second));
        const Delaunay::Vertex_handle b = f->vertex(Delaunay::ccw(e->second));
        const auto j = size_t(edges++);
        o.s1[j] = a->info();
        o.s2[j] = b->info();
        const bool fFinite = !dt.is_infinite(f), gFinite = !dt.is_infinite(g);
        o.e1[j] = fFinite ? f->info() : g->info();
        o.e2[j] = fFinite && gFinite ? g->info() : -1;
        if (!(fFinite && gFinite)) {
            // A hull edge: its bisector leaves the finite face outwards.
            const double dx = b->point().x() - a->point().x(), dy = b->point().y() - a->point().y();
            o.rayX[j] = fFinite ? dy : -dy;
            o.rayY[j] = fFinite ? -dx : dx;
        }
    }
    int32_t hull = 0;
    auto v = dt.incident_vertices(dt.infinite_vertex()), done = v;
    if (v != nullptr) {
        do {
            o.hull[size_t(hull++)] = v->info();
        } while (++v != done);
    }
    return int64_t(faces) + edges + triangleCorners / 3 + hull;
}
#endif

int64_t runFind(const voronoi_diagram *d, const std::vector<double> &qx, const std::vector<double> &qy,
                std::vector<int32_t> &nearest) {
    return check(voronoi_diagram_find(d, int32_t(qx.size()), qx.data(), qy.data(), nearest.data()), "find");
}

std::string utcNow() {
    const std::time_t t = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M:%S", std::gmtime(&t));
    return text;
}

void row(const char *part, size_t n, const char *method, int round, double seconds, int64_t items) {
    std::printf("%s\t%s\t%zu\t%s\t%d\t%.6f\t%lld\n", utcNow().c_str(), part, n, method, round, seconds,
                static_cast<long long>(items));
    std::fflush(stdout);
}

template <class F>
double timed(F &&f, int64_t &items) {
    const auto t0 = std::chrono::steady_clock::now();
    items = f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void dumpInputs(const std::string &dir, size_t n, bool queries) {
    const bench::SiteSet s = sitesFor(n);
    const std::string path = dir + "/uniform-" + std::to_string(n) + ".f32";
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(s.x.data(), sizeof(float), n, f);
        std::fwrite(s.y.data(), sizeof(float), n, f);
        std::fclose(f);
    }
    if (!queries) return;
    std::vector<double> qx, qy;
    queriesFor(n, qx, qy);
    const std::string qpath = dir + "/queries-" + std::to_string(n) + ".f64";
    if (FILE *f = std::fopen(qpath.c_str(), "wb")) {
        std::fwrite(qx.data(), sizeof(double), n, f);
        std::fwrite(qy.data(), sizeof(double), n, f);
        std::fclose(f);
    }
}

// Child side of a memory figure: inputs and outputs made and touched first.
int measureMemory(const std::string &method, size_t n, int relaxSteps) {
    const bench::SiteSet s = sitesFor(n);
    if (method == "diagram_create" || method == "diagram_read") {
        const Counts c = countsOf(s);
        GraphOutputs o = outputsFor(n, c);
        const bench::MemoryMark mark;
        if (method == "diagram_create") {
            voronoi_diagram *d = create(s);
            mark.print(n);
            voronoi_diagram_free(d);
        } else {
            runDiagramRead(s, o);
            mark.print(n);
        }
        return 0;
    }
#ifdef DIAGRAM_HAVE_CGAL
    if (method == "cgal_dual") {
        GraphOutputs o = outputsFor(n, Counts{});
        const bench::MemoryMark mark;
        runCgalDual(s, o);
        mark.print(n);
        return 0;
    }
#endif
    if (method == "voronoi_cells") {
        std::vector<int32_t> offsets(n + 1, 0);
        std::vector<double> x(size_t(VORONOI_GRAPH_MAX_CELL_VERTICES(int64_t(n))), 0.0), y(x.size(), 0.0);
        const bench::MemoryMark mark;
        check(voronoi_cells(int32_t(n), s.box.x1, s.box.x2, s.box.y1, s.box.y2, 0, s.x.data(), s.y.data(),
                            offsets.data(), x.data(), y.data(), int32_t(x.size())),
              "voronoi_cells");
        mark.print(n);
        return 0;
    }
    if (method == "diagram_find") {
        std::vector<double> qx, qy;
        queriesFor(n, qx, qy);
        std::vector<int32_t> nearest(n, 0);
        voronoi_diagram *d = create(s);
        const bench::MemoryMark mark;
        runFind(d, qx, qy, nearest);
        mark.print(n);
        voronoi_diagram_free(d);
        return 0;
    }
    if (method == "voronoi_relax") {
        std::vector<float> ox(n, 0), oy(n, 0);
        const bench::MemoryMark mark;
        check(voronoi_relax(int32_t(n), s.box.x1, s.box.x2, s.box.y1, s.box.y2, s.x.data(), s.y.data(),
                            relaxSteps, ox.data(), oy.data()),
              "voronoi_relax");
        mark.print(n);
        return 0;
    }
    std::fprintf(stderr, "unknown method %s\n", method.c_str());
    return 2;
}

std::vector<size_t> sizesOf(const char *text) {
    std::vector<size_t> sizes;
    for (const auto &p : bench::splitCommas(text)) sizes.push_back(std::strtoull(p.c_str(), nullptr, 10));
    return sizes;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--memory") == 0)
        return measureMemory(argv[2], std::strtoull(argv[3], nullptr, 10),
                             argc >= 5 ? std::atoi(argv[4]) : 10);
    std::vector<size_t> sizes = {100000, 1000000}, findSizes = {1000000};
    size_t relaxSize = 100000;
    int relaxSteps = 10, rounds = 0;
    std::string dumpDir;
    for (int a = 1; a + 1 < argc; a += 2) {
        const std::string opt = argv[a];
        if (opt == "--sizes") sizes = sizesOf(argv[a + 1]);
        else if (opt == "--find-sizes") findSizes = sizesOf(argv[a + 1]);
        else if (opt == "--relax-size") relaxSize = std::strtoull(argv[a + 1], nullptr, 10);
        else if (opt == "--relax-steps") relaxSteps = std::atoi(argv[a + 1]);
        else if (opt == "--rounds") rounds = std::atoi(argv[a + 1]);
        else if (opt == "--dump") dumpDir = argv[a + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    const auto roundsFor = [&](size_t n) { return rounds > 0 ? rounds : n >= 1000000 ? 5 : 9; };
    if (!dumpDir.empty()) {
        for (size_t n : sizes) dumpInputs(dumpDir, n, false);
        for (size_t n : findSizes) dumpInputs(dumpDir, n, true);
    }
    std::printf("utc\tpart\tn\tmethod\tround\tseconds\titems\n");
    for (size_t n : sizes) {
        const bench::SiteSet s = sitesFor(n);
        GraphOutputs o = outputsFor(n, countsOf(s));
        int64_t items = 0;
        for (int r = 0; r < roundsFor(n); ++r) {
            // Alternate which peer goes first, so neither always runs warm.
            for (int k = 0; k < 2; ++k) {
                const bool ours = (k == 0) == (r % 2 == 0);
#ifndef DIAGRAM_HAVE_CGAL
                if (!ours) continue;
#endif
                if (ours) {
                    const double t = timed([&] { return runDiagramRead(s, o); }, items);
                    row("graph", n, "diagram_read", r, t, items);
                }
#ifdef DIAGRAM_HAVE_CGAL
                else {
                    const double t = timed([&] { return runCgalDual(s, o); }, items);
                    row("graph", n, "cgal_dual", r, t, items);
                }
#endif
            }
        }
    }
    for (size_t n : findSizes) {
        const bench::SiteSet s = sitesFor(n);
        std::vector<double> qx, qy;
        queriesFor(n, qx, qy);
        std::vector<int32_t> nearest(n, 0);
        int64_t items = 0;
        for (int r = 0; r < roundsFor(n); ++r) {
            voronoi_diagram *d = nullptr;
            const double tc = timed([&] { d = create(s); return int64_t(n); }, items);
            row("find", n, "diagram_create", r, tc, items);
            const double tf = timed([&] { return runFind(d, qx, qy, nearest); }, items);
            row("find", n, "diagram_find", r, tf, items);
            voronoi_diagram_free(d);
        }
    }
    if (relaxSize > 0) {
        const bench::SiteSet s = sitesFor(relaxSize);
        std::vector<float> ox(relaxSize, 0), oy(relaxSize, 0);
        int64_t items = 0;
        for (int r = 0; r < 5; ++r) {
            const double t = timed(
                [&] {
                    check(voronoi_relax(int32_t(relaxSize), s.box.x1, s.box.x2, s.box.y1, s.box.y2,
                                        s.x.data(), s.y.data(), relaxSteps, ox.data(), oy.data()),
                          "voronoi_relax");
                    return int64_t(relaxSteps);  // the row's items: the steps
                },
                items);
            row("relax", relaxSize, "voronoi_relax", r, t, items);
        }
    }
    return 0;
}
