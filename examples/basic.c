/* A few sites, their Voronoi edges clipped to a box, printed one a line. */
#include <stdio.h>

#include "voronoi.h"

#define SITE_COUNT 6

int main(void) {
    const float xs[SITE_COUNT] = {1.0f, 4.0f, 7.5f, 2.5f, 6.0f, 5.0f};
    const float ys[SITE_COUNT] = {1.0f, 2.0f, 1.5f, 5.0f, 6.5f, 4.0f};
    /* Room for the most segments that SITE_COUNT sites give. */
    float x1[VORONOI_MAX_SEGMENTS(SITE_COUNT)], y1[VORONOI_MAX_SEGMENTS(SITE_COUNT)];
    float x2[VORONOI_MAX_SEGMENTS(SITE_COUNT)], y2[VORONOI_MAX_SEGMENTS(SITE_COUNT)];

    int32_t count = voronoi(SITE_COUNT, 0.0f, 9.0f, 0.0f, 8.0f, 0.0f, xs, ys, x1, y1, x2, y2);
    printf("%d segments\n", (int)count);
    for (int32_t i = 0; i < count; ++i)
        printf("(%g, %g) - (%g, %g)\n", x1[i], y1[i], x2[i], y2[i]);
    return 0;
}
