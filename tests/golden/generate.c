/*
 * Writes the golden data file from the library it is linked with (the
 * native build): the hand-made cases with every output float, the random
 * cases with their count and hash.
 *
 *   golden_generate OUTPUT
 *
 * Before it writes anything it checks the worked examples whose answers are
 * known, so that a broken library cannot become the reference.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "golden.h"

#define MAX_SITES 4096
#define RANDOM_CASES 300

typedef struct {
    FILE *out;
    int failed;
} writer;

static float nan_bits(uint32_t bits) { return golden_float(bits); }

static void emit(writer *w, const char *name, float x1, float x2, float y1, float y2, float minD,
                 int32_t n, const float *x, const float *y) {
    golden_case c;
    memset(&c, 0, sizeof c);
    snprintf(c.name, sizeof c.name, "%s", name);
    c.box[0] = x1;
    c.box[1] = x2;
    c.box[2] = y1;
    c.box[3] = y2;
    c.minDistance = minD;
    c.n = n;
    c.x = (float *)x;
    c.y = (float *)y;
    if (!golden_record(voronoi, &c, 1)) {
        fprintf(stderr, "%s: out of memory\n", name);
        w->failed = 1;
        return;
    }
    golden_write(w->out, &c);
    free(c.segments);
}

/* Sites given as x, y pairs. */
static void emit_pairs(writer *w, const char *name, float x1, float x2, float y1, float y2,
                       float minD, int32_t n, const float *xy) {
    float x[64], y[64];
    for (int32_t i = 0; i < n; ++i) {
        x[i] = xy[2 * i];
        y[i] = xy[2 * i + 1];
    }
    emit(w, name, x1, x2, y1, y2, minD, n, x, y);
}

static int expect_segments(const char *name, int32_t n, const float *xy, int32_t want,
                           const float *firstSegment) {
    float x[8], y[8], o[4][8];
    for (int32_t i = 0; i < n; ++i) {
        x[i] = xy[2 * i];
        y[i] = xy[2 * i + 1];
    }
    const int32_t k = voronoi(n, -10, 10, -10, 10, 0, x, y, o[0], o[1], o[2], o[3]);
    int ok = k == want;
    for (int32_t j = 0; ok && firstSegment != NULL && j < k; ++j)
        ok = o[0][j] == firstSegment[0] && o[1][j] == firstSegment[1] &&
             o[2][j] == firstSegment[2] && o[3][j] == firstSegment[3];
    if (!ok) fprintf(stderr, "worked example %s: got %d segments, expected %d\n", name, k, want);
    return ok;
}

static int worked_examples_hold(void) {
    const float two[] = {0, 0, 2, 0};
    const float vertical[] = {1, -10, 1, 10};
    const float three[] = {0, 0, 4, 0, 2, 3};
    return expect_segments("two sites", 2, two, 2, vertical) &&
           expect_segments("three sites", 3, three, 3, NULL);
}

static void worked_examples(writer *w) {
    const float two[] = {0, 0, 2, 0};
    emit_pairs(w, "two_sites", -10, 10, -10, 10, 0, 2, two);
    emit_pairs(w, "two_sites_x_range_reversed", 10, -10, -10, 10, 0, 2, two);
    emit_pairs(w, "two_sites_y_range_reversed", -10, 10, 10, -10, 0, 2, two);
    emit_pairs(w, "two_sites_closer_than_min_distance", -10, 10, -10, 10, 3, 2, two);
    emit_pairs(w, "two_sites_at_min_distance", -10, 10, -10, 10, 2, 2, two);
    const float three[] = {0, 0, 4, 0, 2, 3};
    emit_pairs(w, "three_sites", -10, 10, -10, 10, 0, 3, three);
    const float square[] = {0, 0, 1, 0, 0, 1, 1, 1};
    emit_pairs(w, "unit_square", -10, 10, -10, 10, 0, 4, square);
    emit_pairs(w, "unit_square_tight_box", 0, 1, 0, 1, 0, 4, square);
    const float one[] = {3, 4};
    emit_pairs(w, "no_site", -10, 10, -10, 10, 0, 0, one);
    emit_pairs(w, "one_site", -10, 10, -10, 10, 0, 1, one);
}

static void collinear(writer *w) {
    float x[40], y[40];
    for (int32_t i = 0; i < 12; ++i) {
        x[i] = (float)(i * 3 - 11);
        y[i] = 2;
    }
    emit(w, "collinear_horizontal_12", -50, 50, -50, 50, 0, 12, x, y);
    emit(w, "collinear_vertical_12", -50, 50, -50, 50, 0, 12, y, x);
    for (int32_t i = 0; i < 9; ++i) x[i] = y[i] = (float)(i - 4) * 1.5f;
    emit(w, "collinear_diagonal_9", -20, 20, -20, 20, 0, 9, x, y);
    for (int32_t i = 0; i < 9; ++i) y[i] = -x[i] * 0.5f;
    emit(w, "collinear_slope_minus_half_9", -20, 20, -20, 20, 0, 9, x, y);
    /* Input order reversed: the sort must give the same diagram. */
    for (int32_t i = 0; i < 12; ++i) {
        x[i] = (float)(22 - i * 3);
        y[i] = 2;
    }
    emit(w, "collinear_horizontal_12_reversed", -50, 50, -50, 50, 0, 12, x, y);
}

static void duplicates(writer *w) {
    const float pair[] = {1, 1, 1, 1};
    emit_pairs(w, "duplicate_pair", -10, 10, -10, 10, 0, 2, pair);
    const float four[] = {2, 3, 2, 3, 2, 3, 2, 3};
    emit_pairs(w, "four_equal_sites", -10, 10, -10, 10, 0, 4, four);
    const float mixed[] = {0, 0, 4, 0, 0, 0, 2, 3, 4, 0, 2, 3, 1, 1};
    emit_pairs(w, "duplicates_among_others", -10, 10, -10, 10, 0, 7, mixed);
    const float zeros[] = {0, 0, golden_float(0x80000000u), golden_float(0x80000000u), 1, 0};
    emit_pairs(w, "plus_and_minus_zero", -10, 10, -10, 10, 0, 3, zeros);
    const float shared_x[] = {0, -3, 0, 0, 0, 2, 0, 7, 3, 1, -2, 4};
    emit_pairs(w, "shared_x", -10, 10, -10, 10, 0, 6, shared_x);
    const float shared_y[] = {-3, 0, 0, 0, 2, 0, 7, 0, 1, 3, 4, -2};
    emit_pairs(w, "shared_y", -10, 10, -10, 10, 0, 6, shared_y);
    const float all_x[] = {5, 0, 5, 1, 5, 2, 5, 4, 5, 8};
    emit_pairs(w, "all_share_x", -10, 10, -10, 10, 0, 5, all_x);
}

static void cocircular(writer *w) {
    float x[64], y[64];
    for (int32_t size = 3; size <= 7; size += 2) {
        int32_t n = 0;
        for (int32_t i = 0; i < size; ++i)
            for (int32_t j = 0; j < size; ++j) {
                x[n] = (float)i;
                y[n] = (float)j;
                ++n;
            }
        char name[32];
        snprintf(name, sizeof name, "grid_%dx%d", (int)size, (int)size);
        emit(w, name, -2, 9, -2, 9, 0, n, x, y);
    }
    /* The twelve lattice points on the circle of radius 5. */
    const float circle[] = {5, 0, 4, 3, 3, 4, 0, 5, -3, 4, -4, 3,
                            -5, 0, -4, -3, -3, -4, 0, -5, 3, -4, 4, -3};
    emit_pairs(w, "circle_radius_5", -10, 10, -10, 10, 0, 12, circle);
    float with_centre[26];
    memcpy(with_centre, circle, sizeof circle);
    with_centre[24] = 0;
    with_centre[25] = 0;
    emit_pairs(w, "circle_radius_5_and_centre", -10, 10, -10, 10, 0, 13, with_centre);
    const float diamond[] = {0, -1, 1, 0, -1, 0, 0, 1};
    emit_pairs(w, "diamond", -10, 10, -10, 10, 0, 4, diamond);
}

static void special_values(writer *w) {
    const float nan = nan_bits(0x7FC00000u), neg_nan = nan_bits(0xFFC00000u);
    const float payload_nan = nan_bits(0x7FC12345u), signalling_nan = nan_bits(0x7FA00000u);
    const float inf = golden_float(0x7F800000u), max = golden_float(0x7F7FFFFFu);
    const float base[] = {0, 0, 4, 0, 2, 3, 6, 5};
    float xy[8];
    const float values[] = {nan, neg_nan, payload_nan, signalling_nan, inf, -inf};
    const char *names[] = {"nan", "negative_nan", "payload_nan", "signalling_nan", "inf",
                           "minus_inf"};
    for (int v = 0; v < 6; ++v)
        for (int coordinate = 0; coordinate < 2; ++coordinate)
            for (int site = 0; site < 4; site += 3) {
                char name[64];
                memcpy(xy, base, sizeof xy);
                xy[2 * site + coordinate] = values[v];
                snprintf(name, sizeof name, "%s_%s_of_site_%d", names[v], coordinate ? "y" : "x",
                         site);
                emit_pairs(w, name, -10, 10, -10, 10, 0, 4, xy);
            }
    const float all_nan[] = {nan, nan, nan, nan, nan, nan};
    emit_pairs(w, "all_nan", -10, 10, -10, 10, 0, 3, all_nan);
    const float mixed_nans[] = {nan, 1, neg_nan, 2, 3, payload_nan, 0, 0, 5, 5};
    emit_pairs(w, "mixed_nans", -10, 10, -10, 10, 0, 5, mixed_nans);
    const float infinities[] = {inf, inf, -inf, -inf, inf, -inf, 0, 0, 1, 2};
    emit_pairs(w, "infinities", -10, 10, -10, 10, 0, 5, infinities);
    const float huge[] = {max, 0, -max, 0, 0, max, 0, -max, 1, 1};
    emit_pairs(w, "largest_floats", -max, max, -max, max, 0, 5, huge);
    const float tiny[] = {0, 0, golden_float(1), 0, 0, golden_float(1), golden_float(3),
                          golden_float(2)};
    emit_pairs(w, "subnormal_sites", -1, 1, -1, 1, 0, 4, tiny);

    emit_pairs(w, "nan_border_x", nan, 10, -10, 10, 0, 4, base);
    emit_pairs(w, "nan_border_y", -10, 10, -10, nan, 0, 4, base);
    emit_pairs(w, "infinite_box", -inf, inf, -inf, inf, 0, 4, base);
    emit_pairs(w, "nan_min_distance", -10, 10, -10, 10, nan, 4, base);
    emit_pairs(w, "infinite_min_distance", -10, 10, -10, 10, inf, 4, base);
    emit_pairs(w, "negative_min_distance", -10, 10, -10, 10, -1, 4, base);
}

static void boxes(writer *w) {
    float x[100], y[100];
    uint64_t state = 0xB0C5u;
    for (int32_t i = 0; i < 100; ++i) {
        x[i] = (float)(int32_t)(splitmix64_next(&state) % 2001u) * 0.005f - 5.0f;
        y[i] = (float)(int32_t)(splitmix64_next(&state) % 2001u) * 0.005f - 5.0f;
    }
    emit(w, "box_encloses_all", -10, 10, -10, 10, 0, 100, x, y);
    emit(w, "box_inside_the_sites", -1, 1, -1, 1, 0, 100, x, y);
    emit(w, "box_cuts_one_corner", 2, 20, 2, 20, 0, 100, x, y);
    emit(w, "box_thin_vertical_strip", 0.25f, 0.5f, -10, 10, 0, 100, x, y);
    emit(w, "box_zero_width", 0.5f, 0.5f, -10, 10, 0, 100, x, y);
    emit(w, "box_single_point", 0.5f, 0.5f, 0.5f, 0.5f, 0, 100, x, y);
    emit(w, "box_far_away", 100, 200, 100, 200, 0, 100, x, y);
    emit(w, "box_reversed_both", 1, -1, 3, -2, 0, 100, x, y);
    emit(w, "min_distance_half", -10, 10, -10, 10, 0.5f, 100, x, y);
    const float three[] = {0, 0, 4, 0, 2, 3};
    emit_pairs(w, "three_sites_box_through_vertex", 0, 2, 0, 0.8333333f, 0, 3, three);
}

/* Sites, box and minimum distance drawn from infinities, NaNs, extremes and
   small integers: the inputs whose arithmetic makes NaN and infinite end
   points. Kept are the first cases that output a NaN, and the first that
   output an infinity. */
static float extreme_value(uint64_t *state) {
    static const uint32_t values[] = {0x7FC00000u, 0xFFC00000u, 0x7F800000u, 0xFF800000u,
                                      0x00000000u, 0x80000000u, 0x7F7FFFFFu, 0x00000001u,
                                      0x7F000000u, 0xFF000000u};
    const uint64_t r = splitmix64_next(state) % 20u;
    if (r < 10) return golden_float(values[r]);
    return (float)(int32_t)(splitmix64_next(state) % 11u) - 5.0f;
}

static int has_value(const float *a, int32_t count, int wantNan) {
    for (int32_t j = 0; j < count; ++j)
        if (wantNan ? isnan(a[j]) : isinf(a[j])) return 1;
    return 0;
}

static void extreme_cases(writer *w) {
    uint64_t state = 0xE87BE4Eu;
    int kept[2] = {0, 0};
    const int wanted = 20;
    for (int trial = 0; trial < 1000000 && (kept[0] < wanted || kept[1] < wanted); ++trial) {
        float x[8], y[8], box[4], o[4][27];
        const int32_t n = 2 + (int32_t)(splitmix64_next(&state) % 7u);
        for (int32_t i = 0; i < n; ++i) {
            x[i] = extreme_value(&state);
            y[i] = extreme_value(&state);
        }
        for (int i = 0; i < 4; ++i) box[i] = extreme_value(&state);
        const float minD = splitmix64_next(&state) % 4u == 0 ? extreme_value(&state) : 0;
        const int32_t k = voronoi(n, box[0], box[1], box[2], box[3], minD, x, y, o[0], o[1],
                                  o[2], o[3]);
        int nan = 0, inf = 0;
        for (int i = 0; i < 4; ++i) {
            nan |= has_value(o[i], k, 1);
            inf |= has_value(o[i], k, 0);
        }
        const int group = nan ? 0 : inf ? 1 : -1;
        if (group < 0 || kept[group] >= wanted) continue;
        char name[32];
        snprintf(name, sizeof name, "extreme_%s_%02d", group == 0 ? "nan" : "inf", kept[group]++);
        emit(w, name, box[0], box[1], box[2], box[3], minD, n, x, y);
    }
}

static void random_cases(writer *w) {
    static float x[MAX_SITES], y[MAX_SITES];
    uint64_t state = UINT64_C(0x0123456789ABCDEF);
    for (int i = 0; i < RANDOM_CASES; ++i) {
        golden_case c;
        memset(&c, 0, sizeof c);
        const uint64_t r = splitmix64_next(&state);
        c.n = i < 180   ? 2 + (int32_t)(r % 40u)
              : i < 270 ? 40 + (int32_t)(r % 460u)
                        : 500 + (int32_t)(r % 3500u);
        c.kind = i % GOLDEN_KIND_COUNT;
        c.seed = splitmix64_next(&state);
        c.isRandom = 1;
        snprintf(c.name, sizeof c.name, "random_%03d", i);
        const float spread = c.kind == GOLDEN_WIDE ? 2.0e6f : c.kind == GOLDEN_GRID ? 12 : 1100;
        switch (splitmix64_next(&state) % 4u) {
        case 0: /* encloses every site */
            c.box[0] = -spread; c.box[1] = spread; c.box[2] = -spread; c.box[3] = spread;
            break;
        case 1: /* cuts through the sites */
            c.box[0] = -spread / 4; c.box[1] = spread / 2; c.box[2] = -spread / 8; c.box[3] = spread / 3;
            break;
        case 2: /* reversed ends */
            c.box[0] = spread; c.box[1] = -spread / 2; c.box[2] = spread / 2; c.box[3] = -spread;
            break;
        default: /* a narrow band */
            c.box[0] = -spread; c.box[1] = spread; c.box[2] = -spread / 64; c.box[3] = spread / 64;
            break;
        }
        c.minDistance = splitmix64_next(&state) % 5u == 0 ? spread / 512 : 0;
        golden_make_sites(c.seed, c.kind, c.n, x, y);
        c.x = x;
        c.y = y;
        if (!golden_record(voronoi, &c, 0)) {
            fprintf(stderr, "%s: out of memory\n", c.name);
            w->failed = 1;
            return;
        }
        golden_write(w->out, &c);
    }
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    if (!worked_examples_hold()) return 1;
    writer w = {fopen(argv[1], "w"), 0};
    if (w.out == NULL) {
        fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    fprintf(w.out,
            "# Golden cases of voronoi: the same bits on every platform.\n"
            "# Written by tests/golden/generate.c from the native build; do not edit.\n"
            "# Format: see tests/golden/golden.h.\n");
    worked_examples(&w);
    collinear(&w);
    duplicates(&w);
    cocircular(&w);
    special_values(&w);
    boxes(&w);
    extreme_cases(&w);
    random_cases(&w);
    if (fclose(w.out) != 0) w.failed = 1;
    return w.failed;
}
