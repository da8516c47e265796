/* Compiled as C: the header must declare voronoi in plain C, and its version
   string must spell out its version numbers. */
#include <stdio.h>
#include <string.h>

#include "voronoi.h"

int main(void) {
    int32_t (VORONOI_CALL *entry)(int32_t, float, float, float, float, float, const float *,
                                  const float *, float *, float *, float *, float *) = voronoi;
    char expected[64];
    snprintf(expected, sizeof expected, "%d.%d.%d", VORONOI_VERSION_MAJOR, VORONOI_VERSION_MINOR,
             VORONOI_VERSION_PATCH);
    if (strcmp(expected, VORONOI_VERSION_STRING) != 0) {
        fprintf(stderr, "VORONOI_VERSION_STRING is %s, expected %s\n", VORONOI_VERSION_STRING,
                expected);
        return 1;
    }
    return entry(0, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0, 0, 0, 0) == 0 ? 0 : 1;
}
