/* The cells of a few sites, clipped to a box, and the sites of each edge.
   The cell arrays are sized by a first call that asks only for the count. */
#include <stdio.h>
#include <stdlib.h>

#include "voronoi_graph.h"

#define SITE_COUNT 6

int main(void) {
    const float xs[SITE_COUNT] = {1.0f, 4.0f, 7.5f, 2.5f, 6.0f, 5.0f};
    const float ys[SITE_COUNT] = {1.0f, 2.0f, 1.5f, 5.0f, 6.5f, 4.0f};

    /* Edges with the two sites whose bisector each one lies on. */
    float x1[4 * SITE_COUNT], y1[4 * SITE_COUNT], x2[4 * SITE_COUNT], y2[4 * SITE_COUNT];
    int32_t site1[4 * SITE_COUNT], site2[4 * SITE_COUNT];
    const int32_t k = voronoi_edges(SITE_COUNT, 0.0f, 9.0f, 0.0f, 8.0f, 0.0f, xs, ys, x1, y1, x2,
                                    y2, site1, site2);
    if (k < 0) return 1;
    printf("%d edges\n", (int)k);
    for (int32_t j = 0; j < k; ++j)
        printf("sites %d|%d: (%g, %g) - (%g, %g)\n", (int)site1[j], (int)site2[j], x1[j], y1[j],
               x2[j], y2[j]);

    /* Cells: ask for the vertex count, then fetch. */
    int32_t offsets[SITE_COUNT + 1];
    const int32_t total = voronoi_cells(SITE_COUNT, 0.0f, 9.0f, 0.0f, 8.0f, 0.0f, xs, ys, NULL,
                                        NULL, NULL, 0);
    if (total < 0) return 1;
    double *vx = malloc(((size_t)total + 1) * sizeof *vx);
    double *vy = malloc(((size_t)total + 1) * sizeof *vy);
    if (vx == NULL || vy == NULL ||
        voronoi_cells(SITE_COUNT, 0.0f, 9.0f, 0.0f, 8.0f, 0.0f, xs, ys, offsets, vx, vy, total) !=
            total) {
        free(vx);
        free(vy);
        return 1;
    }
    for (int32_t i = 0; i < SITE_COUNT; ++i) {
        printf("cell %d:", (int)i);
        for (int32_t v = offsets[i]; v < offsets[i + 1]; ++v) printf(" (%.4f, %.4f)", vx[v], vy[v]);
        printf("\n");
    }
    free(vx);
    free(vy);
    return 0;
}
