/*
 * Groups triangles with a union-find forest in two passes over the Delaunay edges. The first joins
 * neighbours whose four sites pass the exact in-circle test; each resulting root then gets its
 * circumcentre, which the second pass compares to join groups that rounding put on one point. A
 * last loop flattens the forest, so a single lookup gives a triangle's group.
 */
#include "vertex_groups.h"

#include <cmath>

#include "circumcentre.h"
#include "exact_predicates.h"

namespace vor {

namespace {

// Union-find whose roots are each set's smallest member.
int32_t findRoot(int32_t *parent, int32_t t) {
    while (parent[t] != t) {
        // Halves the path while climbing: in 5 -> 3 -> 1 -> 0, 5 is relinked to 1 and the climb
        // resumes there.
        parent[t] = parent[parent[t]];
        t = parent[t];
    }
    return t;
}

void join(int32_t *parent, int32_t a, int32_t b) {
    a = findRoot(parent, a);
    b = findRoot(parent, b);
    // Linking the larger root under the smaller keeps the root the smallest member; equal roots
    // are already one set.
    if (a < b)
        parent[b] = a;
    else if (b < a)
        parent[a] = b;
}

int32_t thirdSite(const int32_t *triangle, int32_t p, int32_t q) {
    for (int k = 0; k < 3; ++k)
        if (triangle[k] != p && triangle[k] != q) return triangle[k];
    return triangle[0];  // not reached for a triangle of the edge
}

}  // namespace

bool groupVertices(const RankedSites &sites, const int32_t *triangles,
                   int32_t triangleCount, const DelaunayEdges &edges, Allocator &memory,
                   VertexGroups &groups) {
    const size_t count = size_t(triangleCount);
    if (!groups.root.allocate(memory, count) || !groups.x.allocate(memory, count) ||
        !groups.y.allocate(memory, count))
        return false;
    int32_t *parent = groups.root.data;
    for (int32_t t = 0; t < triangleCount; ++t) parent[t] = t;
    const float *x = sites.x.data, *y = sites.y.data;
    for (int32_t k = 0; k < edges.count; ++k) {
        const DelaunayEdge &e = edges.edges.data[k];
        if (e.left < 0 || e.right < 0) continue;
        // Widened before use as an offset, since 3 * t passes INT32_MAX from t = 715827883.
        const int32_t *a = triangles + 3 * int64_t(e.left);
        const int32_t d = thirdSite(triangles + 3 * int64_t(e.right), e.p, e.q);
        if (incircleFloats(x[a[0]], y[a[0]], x[a[1]], y[a[1]], x[a[2]], y[a[2]], x[d], y[d]) == 0)
            join(parent, e.left, e.right);
    }
    double *px = groups.x.data, *py = groups.y.data;
    for (int32_t t = 0; t < triangleCount; ++t) {
        // Only roots get a position, so x and y must be read through root.
        if (findRoot(parent, t) != t) continue;
        const int32_t *s = triangles + 3 * int64_t(t);
        const PlanePoint c = circumcentre(x[s[0]], y[s[0]], x[s[1]], y[s[1]], x[s[2]], y[s[2]]);
        px[t] = c.x;
        py[t] = c.y;
    }
    // Joining keeps each root's position: both sides share it.
    for (int32_t k = 0; k < edges.count; ++k) {
        const DelaunayEdge &e = edges.edges.data[k];
        if (e.left < 0 || e.right < 0) continue;
        const int32_t a = findRoot(parent, e.left), b = findRoot(parent, e.right);
        // Two infinite centres would compare equal, hence the finite checks.
        if (a != b && px[a] == px[b] && py[a] == py[b] && std::isfinite(px[a]) &&
            std::isfinite(py[a]))
            join(parent, a, b);
    }
    for (int32_t t = 0; t < triangleCount; ++t) parent[t] = findRoot(parent, t);
    return true;
}

}  // namespace vor
