/* The three-site example through a library added as a subdirectory. */
#include <stdio.h>

#include "voronoi.h"

int main(void) {
    const float xs[] = {0, 4, 2}, ys[] = {0, 0, 3};
    float x1[7], y1[7], x2[7], y2[7];
    const int32_t k = voronoi(3, -10, 10, -10, 10, 0, xs, ys, x1, y1, x2, y2);
    printf("%d segments, version %s\n", (int)k, VORONOI_VERSION_STRING);
    return k == 3 ? 0 : 1;
}
