// Provisional: the triangles only, until the graph builder lands.
#include "planar_graph.h"

#include <algorithm>

#include "orientation.h"

namespace vor {

bool buildPlanarGraph(const SweptTopology &t, const CellBox &, bool, GraphMemory &memory,
                      PlanarGraph &graph, bool &tooLarge) {
    tooLarge = false;
    graph.siteCount = t.siteCount;
    if (!graph.cellOffsets.allocate(memory, std::size_t(t.siteCount) + 1) ||
        !graph.triangles.allocate(memory, 3 * std::size_t(t.triangleCount)))
        return false;
    std::fill(graph.cellOffsets.data, graph.cellOffsets.data + t.siteCount + 1, 0);
    int32_t k = 0;
    for (int32_t i = 0; i < t.triangleCount; ++i) {
        int32_t a = t.triangleSites[3 * i], b = t.triangleSites[3 * i + 1],
                c = t.triangleSites[3 * i + 2];
        if (a < 0 || b < 0 || c < 0 || a == b || b == c || a == c) continue;
        const int turn = orientation(t.x[a], t.y[a], t.x[b], t.y[b], t.x[c], t.y[c]);
        if (turn == 0) continue;
        if (turn < 0) std::swap(b, c);
        graph.triangles.data[3 * k] = a;
        graph.triangles.data[3 * k + 1] = b;
        graph.triangles.data[3 * k + 2] = c;
        ++k;
    }
    graph.triangleCount = k;
    return true;
}

}  // namespace vor
