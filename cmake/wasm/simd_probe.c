/* A stand-in for the library built with SIMD on: the module check must
   refuse it (test wasm.module_check_refuses_simd). */
#include <stdint.h>

/* Keeps the parameter order of a voronoi call but computes no diagram; of the outputs, only outX1
   is written. */
int32_t voronoi(int32_t n, float x1, float x2, float y1, float y2, float minDistance,
                const float *siteX, const float *siteY, float *outX1, float *outY1,
                float *outX2, float *outY2) {
    (void)y1;
    (void)y2;
    (void)minDistance;
    (void)siteY;
    (void)outY1;
    (void)outX2;
    (void)outY2;
    /* Independent float multiply-adds, a loop that a compiler can vectorise when SIMD is on. A
       site at 3 with x1 = 2 and x2 = 1 gives 7. */
    for (int32_t i = 0; i < n; ++i) outX1[i] = siteX[i] * x1 + x2;
    return n;
}

/* The other exports, empty. */
int32_t voronoi_edges(void) { return 0; }
/* Takes no arguments, unlike the call in examples/cells.c, so it supplies the name but not the
   interface. */
int32_t voronoi_cells(void) { return 0; }
int32_t voronoi_neighbours(void) { return 0; }
int32_t voronoi_diagram_create(void) { return 0; }
/* Nothing to release, since create returns 0 without allocating. */
void voronoi_diagram_free(void) {}
int32_t voronoi_diagram_vertices(void) { return 0; }
int32_t voronoi_diagram_edges(void) { return 0; }
int32_t voronoi_diagram_cells(void) { return 0; }
int32_t voronoi_diagram_triangles(void) { return 0; }
int32_t voronoi_diagram_hull(void) { return 0; }
int32_t voronoi_diagram_find(void) { return 0; }
int32_t voronoi_diagram_centroids(void) { return 0; }
int32_t voronoi_relax(void) { return 0; }
