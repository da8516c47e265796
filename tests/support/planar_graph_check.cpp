/*
 * Verifies a planar subdivision of a box into site cells and returns the first violated rule as
 * text, or an empty string when none is found. Array lengths and index ranges are tested early,
 * because the later steps index with those values. The edges then go into a map keyed by vertex
 * pair, each cell ring is walked against that map, and the passes counted per edge show whether
 * the rings fit together. Total area, the Euler count and the triangles' orientation come last.
 */
#include "support/planar_graph_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "exact_predicates.h"

namespace vor_test {

namespace {

// The number is the index of whatever the message names: a vertex, an edge, a site or a triangle.
std::string fault(const std::string &what, int64_t where) {
    std::ostringstream s;
    s << what << " (at " << where << ")";
    return s.str();
}

}  // namespace

// Shoelace sum, positive for a counter-clockwise ring and 0 for an empty one. Coordinates are
// taken from the box centre, which leaves the area unchanged but keeps the products small when the
// box lies far from the origin. For the box [0, 2] x [0, 2] as its own ring, each of the four
// steps adds 2, so the result is 8 / 2 = 4. The ring's vertex indices must already be valid.
double ringArea(const PlanarGraphData &g, int32_t site) {
    const int32_t begin = g.cellOffsets[size_t(site)], end = g.cellOffsets[size_t(site) + 1];
    const double cx = 0.5 * (g.minX + g.maxX), cy = 0.5 * (g.minY + g.maxY);
    double sum = 0;
    for (int32_t k = begin; k < end; ++k) {
        const int32_t u = g.cellVertices[size_t(k)];
        const int32_t v = g.cellVertices[size_t(k + 1 == end ? begin : k + 1)];
        sum += (g.vertexX[size_t(u)] - cx) * (g.vertexY[size_t(v)] - cy) -
               (g.vertexX[size_t(v)] - cx) * (g.vertexY[size_t(u)] - cy);
    }
    return sum / 2;
}

std::string checkPlanarGraph(const PlanarGraphData &g, const std::vector<float> &siteX,
                             const std::vector<float> &siteY, double areaTolerance) {
    const int64_t n = g.siteCount;
    const int64_t vertexCount = int64_t(g.vertexX.size());
    if (g.vertexY.size() != g.vertexX.size()) return "vertex arrays differ in length";
    if (g.edgeVertices.size() != g.edgeSites.size() || g.edgeVertices.size() % 2 != 0)
        return "edge arrays differ in length";
    if (int64_t(g.cellOffsets.size()) != n + 1) return "cell offsets not siteCount + 1";
    if (g.cellOffsets[0] != 0 || g.cellOffsets.back() != int64_t(g.cellVertices.size()))
        return "cell offsets do not span the ring entries";

    std::set<std::pair<double, double>> places;
    for (int64_t v = 0; v < vertexCount; ++v) {
        const double x = g.vertexX[size_t(v)], y = g.vertexY[size_t(v)];
        // Written as a negated conjunction so that a NaN coordinate fails too; the ordered set
        // below could not handle NaN.
        if (!(x >= g.minX && x <= g.maxX && y >= g.minY && y <= g.maxY))
            return fault("vertex outside the box", v);
        if (!places.insert({x, y}).second) return fault("two vertices at one point", v);
    }

    const int64_t edgeCount = int64_t(g.edgeVertices.size() / 2);
    std::vector<bool> vertexUsed(size_t(vertexCount), false);
    // Directed step (u, v) -> the edges on it, for the rings' lookups.
    std::map<std::pair<int32_t, int32_t>, int64_t> edgeOf;
    for (int64_t e = 0; e < edgeCount; ++e) {
        const int32_t a = g.edgeVertices[size_t(2 * e)], b = g.edgeVertices[size_t(2 * e + 1)];
        const int32_t s = g.edgeSites[size_t(2 * e)], t = g.edgeSites[size_t(2 * e + 1)];
        if (a < 0 || b < 0 || a >= vertexCount || b >= vertexCount)
            return fault("edge vertex out of range", e);
        if (a == b) return fault("edge with one vertex twice", e);
        if (s < 0 || s >= n || t < -1 || t >= n) return fault("edge site out of range", e);
        // A second site of -1 marks an edge on the box, which has a cell on one side only.
        if (t != -1 && !(s < t)) return fault("edge sites not site1 < site2", e);
        vertexUsed[size_t(a)] = vertexUsed[size_t(b)] = true;
        // The smaller vertex comes first in the key, so edges (3, 7) and (7, 3) collide here and a
        // ring finds its edge from either direction.
        if (!edgeOf.insert({{std::min(a, b), std::max(a, b)}, e}).second)
            return fault("two edges between the same vertices", e);
    }
    for (int64_t v = 0; v < vertexCount; ++v)
        if (!vertexUsed[size_t(v)]) return fault("vertex on no edge", v);

    // Per edge: the directions in which rings passed it, by the ring's site.
    std::vector<int> forwardUses(size_t(edgeCount), 0), backwardUses(size_t(edgeCount), 0);
    // -2 can equal neither a site nor the -1 of a box edge.
    std::vector<int32_t> forwardSite(size_t(edgeCount), -2), backwardSite(size_t(edgeCount), -2);
    int64_t faces = 0;
    double areaSum = 0;
    for (int64_t s = 0; s < n; ++s) {
        const int32_t begin = g.cellOffsets[size_t(s)], end = g.cellOffsets[size_t(s) + 1];
        if (end < begin) return fault("cell offsets decrease", s);
        // A site may have no cell; it then counts as no face.
        if (end == begin) continue;
        if (end - begin < 3) return fault("ring of fewer than three vertices", s);
        ++faces;
        std::set<int32_t> seen;
        for (int32_t k = begin; k < end; ++k) {
            const int32_t u = g.cellVertices[size_t(k)];
            const int32_t v = g.cellVertices[size_t(k + 1 == end ? begin : k + 1)];
            // Testing u alone is enough: an out-of-range v matches no edge in the lookup below.
            if (u < 0 || u >= vertexCount) return fault("ring vertex out of range", s);
            if (!seen.insert(u).second) return fault("ring not simple", s);
            const auto found = edgeOf.find({std::min(u, v), std::max(u, v)});
            if (found == edgeOf.end()) return fault("ring step that is no edge", s);
            const int64_t e = found->second;
            const int32_t s1 = g.edgeSites[size_t(2 * e)], s2 = g.edgeSites[size_t(2 * e + 1)];
            if (s1 != s && s2 != s) return fault("ring step on an edge of other sites", s);
            const bool forward = g.edgeVertices[size_t(2 * e)] == u;
            (forward ? forwardUses : backwardUses)[size_t(e)]++;
            (forward ? forwardSite : backwardSite)[size_t(e)] = int32_t(s);
        }
        const double area = ringArea(g, int32_t(s));
        if (!(area > 0)) return fault("ring not counter-clockwise", s);
        areaSum += area;
    }
    for (int64_t e = 0; e < edgeCount; ++e) {
        const int32_t s1 = g.edgeSites[size_t(2 * e)], s2 = g.edgeSites[size_t(2 * e + 1)];
        const int uses = forwardUses[size_t(e)] + backwardUses[size_t(e)];
        if (s2 == -1) {
            if (uses != 1) return fault("box edge not in exactly one ring", e);
        } else {
            // Neighbouring counter-clockwise rings run along their shared edge in opposite
            // directions.
            if (forwardUses[size_t(e)] != 1 || backwardUses[size_t(e)] != 1)
                return fault("Voronoi edge not in two rings, once each way", e);
            const bool sites = (forwardSite[size_t(e)] == s1 && backwardSite[size_t(e)] == s2) ||
                               (forwardSite[size_t(e)] == s2 && backwardSite[size_t(e)] == s1);
            if (!sites) return fault("Voronoi edge in the rings of other sites", e);
        }
    }
    const double boxArea = (g.maxX - g.minX) * (g.maxY - g.minY);
    // The tolerance is relative: 1e-6 on a 10 x 10 box allows a difference of 1e-4.
    if (faces > 0 && !(std::fabs(areaSum - boxArea) <= areaTolerance * boxArea)) {
        std::ostringstream s;
        s << "ring areas add up to " << areaSum << ", the box has " << boxArea;
        return s.str();
    }
    // Euler's formula gives 1 instead of 2 because the outside face is not counted. A box cut in
    // two by one edge between opposite sides has V 6, E 7, F 2.
    if (faces > 0 && vertexCount - edgeCount + faces != 1) {
        std::ostringstream s;
        s << "V - E + F = " << vertexCount - edgeCount + faces << " (V " << vertexCount << ", E "
          << edgeCount << ", F " << faces << ")";
        return s.str();
    }

    // Adding to t avoids size() - 2, which would wrap around for an empty list.
    for (size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
        const int32_t a = g.triangles[t], b = g.triangles[t + 1], c = g.triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
            return fault("triangle site out of range", int64_t(t / 3));
        if (a == b || b == c || a == c) return fault("triangle repeats a site", int64_t(t / 3));
        // Empty site coordinates skip this test; collinear corners give 0 and are refused.
        if (!siteX.empty() &&
            vor::orientFloats(siteX[size_t(a)], siteY[size_t(a)], siteX[size_t(b)],
                              siteY[size_t(b)], siteX[size_t(c)], siteY[size_t(c)]) <= 0)
            return fault("triangle not counter-clockwise", int64_t(t / 3));
    }
    return "";
}

}  // namespace vor_test
