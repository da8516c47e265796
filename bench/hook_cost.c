/*
 * One process, one library: times voronoi on n uniform sites (the median of
 * REPS calls) and reports the peak memory that one call adds. Linked
 * against libvoronoi.so.1 and run with LD_LIBRARY_PATH pointing at the
 * build to measure, so that the same program times two builds.
 *
 *   hook_cost N REPS   ->   "median_s peak_added_kib segments"
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

#include "voronoi.h"

static uint64_t next(uint64_t *state) {
    uint64_t z = (*state += UINT64_C(0x9E3779B97F4A7C15));
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

static long peak_kib(void) {
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

static int compare(const void *a, const void *b) {
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s N REPS\n", argv[0]);
        return 2;
    }
    const int32_t n = (int32_t)atol(argv[1]);
    const int reps = atoi(argv[2]);
    if (n < 2 || reps < 1 || reps > 100) return 2;
    const size_t room = 4 * (size_t)n;
    float *xs = malloc((size_t)n * sizeof *xs), *ys = malloc((size_t)n * sizeof *ys);
    float *out = malloc(4 * room * sizeof *out);
    double times[100];
    if (xs == NULL || ys == NULL || out == NULL) return 1;
    uint64_t state = 12345;
    for (int32_t i = 0; i < n; ++i) {
        xs[i] = (float)((double)(next(&state) >> 11) * (1000.0 / 9007199254740992.0));
        ys[i] = (float)((double)(next(&state) >> 11) * (1000.0 / 9007199254740992.0));
    }
    memset(out, 0, 4 * room * sizeof *out);
    const long before = peak_kib();
    int32_t k = 0;
    for (int r = 0; r < reps; ++r) {
        const double t0 = now();
        k = voronoi(n, 0, 1000, 0, 1000, 0, xs, ys, out, out + room, out + 2 * room,
                    out + 3 * room);
        times[r] = now() - t0;
    }
    const long after = peak_kib();
    qsort(times, (size_t)reps, sizeof times[0], compare);
    printf("%.6f %ld %d\n", times[reps / 2], after - before, (int)k);
    free(xs);
    free(ys);
    free(out);
    return 0;
}
