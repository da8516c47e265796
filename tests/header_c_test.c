/* Compiled as C: the header must declare voronoi in plain C. */
#include "voronoi.h"

int main(void) {
    int32_t (VORONOI_CALL *entry)(int32_t, float, float, float, float, float, const float *,
                                  const float *, float *, float *, float *, float *) = voronoi;
    return entry(0, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0, 0, 0, 0) == 0 ? 0 : 1;
}
