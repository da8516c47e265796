/* The diagram as a graph: cells that share their vertices, the Delaunay
   triangles, the hull, the nearest site to a point, and Lloyd relaxation.
   Every array is sized by asking for the count first. */
#include <stdio.h>
#include <stdlib.h>

#include "voronoi_graph.h"

#define SITE_COUNT 6

static int show(const float *xs, const float *ys) {
    voronoi_diagram *d = NULL;
    if (voronoi_diagram_create(SITE_COUNT, 0.0f, 9.0f, 0.0f, 8.0f, xs, ys, &d) != 0) return 1;

    const int32_t v = voronoi_diagram_vertices(d, NULL, NULL, 0);
    const int32_t r = voronoi_diagram_cells(d, NULL, NULL, 0);
    double *vx = malloc((size_t)v * sizeof *vx), *vy = malloc((size_t)v * sizeof *vy);
    int32_t offsets[SITE_COUNT + 1];
    int32_t *ring = malloc((size_t)r * sizeof *ring);
    if (vx == NULL || vy == NULL || ring == NULL) {
        free(vx), free(vy), free(ring), voronoi_diagram_free(d);
        return 1;
    }
    voronoi_diagram_vertices(d, vx, vy, v);
    voronoi_diagram_cells(d, offsets, ring, r);
    printf("%d vertices, %d edges\n", (int)v,
           (int)voronoi_diagram_edges(d, NULL, NULL, NULL, NULL, 0));
    for (int32_t i = 0; i < SITE_COUNT; ++i) {
        printf("cell %d:", (int)i);
        for (int32_t k = offsets[i]; k < offsets[i + 1]; ++k)
            printf(" %d(%.3f, %.3f)", (int)ring[k], vx[ring[k]], vy[ring[k]]);
        printf("\n");
    }

    int32_t corners[3 * 2 * SITE_COUNT], hull[SITE_COUNT];
    const int32_t t = voronoi_diagram_triangles(d, corners, 2 * SITE_COUNT);
    for (int32_t k = 0; k < t; ++k)
        printf("triangle %d %d %d\n", (int)corners[3 * k], (int)corners[3 * k + 1],
               (int)corners[3 * k + 2]);
    const int32_t h = voronoi_diagram_hull(d, hull, SITE_COUNT);
    printf("hull:");
    for (int32_t k = 0; k < h; ++k) printf(" %d", (int)hull[k]);
    printf("\n");

    const double qx = 4.5, qy = 3.0;
    int32_t nearest;
    voronoi_diagram_find(d, 1, &qx, &qy, &nearest);
    printf("nearest to (4.5, 3): site %d\n", (int)nearest);

    free(vx), free(vy), free(ring);
    voronoi_diagram_free(d);
    return 0;
}

int main(void) {
    float xs[SITE_COUNT] = {1.0f, 4.0f, 7.5f, 2.5f, 6.0f, 5.0f};
    float ys[SITE_COUNT] = {1.0f, 2.0f, 1.5f, 5.0f, 6.5f, 4.0f};
    if (show(xs, ys) != 0) return 1;

    /* Ten Lloyd steps, in place: each site moves to its cell's centroid. */
    if (voronoi_relax(SITE_COUNT, 0.0f, 9.0f, 0.0f, 8.0f, xs, ys, 10, xs, ys) != 0) return 1;
    printf("relaxed:");
    for (int i = 0; i < SITE_COUNT; ++i) printf(" (%.3f, %.3f)", xs[i], ys[i]);
    printf("\n");
    return 0;
}
