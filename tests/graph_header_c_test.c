/* Compiled as C: the graph header declares its functions in plain C, and
   goes with voronoi.h in either order. */
#include "voronoi_graph.h"
#include "voronoi.h"

int main(void) {
    int32_t (VORONOI_CALL *cells)(int32_t, float, float, float, float, float, const float *,
                                  const float *, int32_t *, double *, double *, int32_t) =
        voronoi_cells;
    int32_t offsets[1] = {-1};
    const int32_t v = cells(0, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, offsets, 0, 0, 0);
    return v == 0 && offsets[0] == 0 && VORONOI_GRAPH_MAX_CELL_VERTICES(1) == 4 ? 0 : 1;
}
