/* Running the diagram handle on a golden case: every getter under its
   capacity rule, the centroids, the relaxation and nearest-site queries,
   each hashed. */
#include <stdlib.h>
#include <string.h>

#include "golden_fnv.h"
#include "golden_graph.h"

/* Runs one golden case through the diagram functions and reduces what they return to counts and
   FNV hashes. golden_diagram_compute creates the handle, passes it to the getter, centroid and
   nearest-site stages in turn, frees it, and then relaxes the case's own sites without a handle.
   Each stage fills its output arrays with canaries, makes its calls, checks the returned count and
   the canaries, and only then hashes into the shared result. The first stage that fails describes
   the problem in msg and ends the run, so the result is complete only when 1 is returned. */
#define GUARD 8
#define CANARY_INDEX (-0x5EED)
/* Exactly representable in binary, so an untouched entry compares equal without any tolerance. */
#define CANARY_DOUBLE (-0.125)
/* The bit pattern of an ordinary finite number, not a NaN, so passing it through a float register
   on its way into the array keeps its bits. */
#define CANARY_FLOAT_BITS 0xCAFEF00Du

/* Fills x and y with a square grid of points, row by row, followed by the first sites of the case,
   and returns how many were written. The order matters, because the answers are hashed in query
   order. */
int32_t golden_diagram_queries(const golden_case *c, double *x, double *y) {
    static const double steps[GOLDEN_QUERY_STEP_COUNT] = GOLDEN_QUERY_STEPS;
    const double x1 = c->box[0], x2 = c->box[1], y1 = c->box[2], y2 = c->box[3];
    int32_t q = 0;
    for (int j = 0; j < GOLDEN_QUERY_STEP_COUNT; ++j)
        for (int i = 0; i < GOLDEN_QUERY_STEP_COUNT; ++i, ++q) {
            /* The box is stored as X1 X2 Y1 Y2 and is widened to double first. A step of 0.25 over
               a box from 0 to 8 gives 2. */
            x[q] = x1 + steps[i] * (x2 - x1);
            y[q] = y1 + steps[j] * (y2 - y1);
        }
    /* Stops at whichever is smaller, n or GOLDEN_QUERY_SITES, so a case with no sites still gets
       the grid queries. */
    for (int32_t s = 0; s < c->n && s < GOLDEN_QUERY_SITES; ++s, ++q) {
        x[q] = c->x[s];
        y[q] = c->y[s];
    }
    return q;
}

static uint64_t canonical_double_bits(double v, int canonicalNan) {
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    /* Only a NaN differs from itself, so infinities and both zeros keep their own bits even in the
       canonical form. */
    return canonicalNan && v != v ? UINT64_C(0x7FF8000000000000) : bits;
}

static void hash_double(uint64_t *h, double v, int canonicalNan) {
    const uint64_t bits = canonical_double_bits(v, canonicalNan);
    golden_fnv_u32(h, (uint32_t)bits);
    golden_fnv_u32(h, (uint32_t)(bits >> 32));
}

/* From memory, not as a float value, which may pass through an x87
   register (quieting a signalling NaN) on 32-bit x86. */
static uint32_t bits_at(const float *v) {
    uint32_t bits;
    memcpy(&bits, v, sizeof bits);
    return bits;
}

static void hash_float(uint64_t *h, const float *v, int canonicalNan) {
    const uint32_t bits = bits_at(v);
    /* Dropping the sign bit lets one comparison find NaNs of either sign: ffc00000 becomes
       7fc00000, above 7f800000, while the infinity ff800000 becomes exactly 7f800000 and is kept. */
    golden_fnv_u32(h, canonicalNan && (bits & 0x7FFFFFFFu) > 0x7F800000u ? 0x7FC00000u : bits);
}

/* Arrays of `count` items with GUARD canaries after them. */
static int32_t *index_array(size_t count) {
    /* The guard also keeps the size above zero when count is 0, so a null result means that memory
       ran out. The fill loop tests the pointer first and is skipped in that case. */
    int32_t *a = malloc((count + GUARD) * sizeof *a);
    for (size_t j = 0; a != NULL && j < count + GUARD; ++j) a[j] = CANARY_INDEX;
    return a;
}

static double *double_array(size_t count) {
    double *a = malloc((count + GUARD) * sizeof *a);
    for (size_t j = 0; a != NULL && j < count + GUARD; ++j) a[j] = CANARY_DOUBLE;
    return a;
}

static float *float_array(size_t count) {
    float *a = malloc((count + GUARD) * sizeof *a);
    for (size_t j = 0; a != NULL && j < count + GUARD; ++j) a[j] = golden_float(CANARY_FLOAT_BITS);
    return a;
}

/* Whether a[from .. to - 1] still holds the canary. */
static int indices_untouched(const int32_t *a, size_t from, size_t to) {
    for (size_t j = from; j < to; ++j)
        if (a[j] != CANARY_INDEX) return 0;
    return 1;
}

static int doubles_untouched(const double *a, size_t from, size_t to) {
    for (size_t j = from; j < to; ++j)
        if (a[j] != CANARY_DOUBLE) return 0;
    return 1;
}

/* Compares bit patterns read from memory, so the check doesn't depend on floating-point
   comparison. */
static int floats_untouched(const float *a, size_t from, size_t to) {
    for (size_t j = from; j < to; ++j)
        if (bits_at(&a[j]) != CANARY_FLOAT_BITS) return 0;
    return 1;
}

/* The five getters through one door: part, then up to four index columns or
   two double columns (each `width` entries per item) and, for the cells,
   the offsets. */
enum { VERTICES, EDGES, CELLS, TRIANGLES, HULL, PART_COUNT };

/* Indexed by the enum above, so the rows must stay in its order. width is the number of array
   entries per counted item: 5 triangles take 15 entries in their single column. */
static const struct {
    const char *name;
    int columns;
    int width;
    int isDouble;
} PARTS[PART_COUNT] = {
    {"voronoi_diagram_vertices", 2, 1, 1}, {"voronoi_diagram_edges", 4, 1, 0},
    {"voronoi_diagram_cells", 1, 1, 0},    {"voronoi_diagram_triangles", 1, 3, 0},
    {"voronoi_diagram_hull", 1, 1, 0},
};

/* Only the columns that a part uses are allocated, and the rest stay null, which free accepts. */
typedef struct {
    int32_t *index[4];
    double *real[2];
} columns;

/* offsets is passed on for the cells only, and the default branch serves the hull. capacity counts
   items, not array entries. */
static int32_t call_part(const golden_graph_fns *fns, const voronoi_diagram *d, int part,
                         const columns *a, int32_t *offsets, int32_t capacity) {
    switch (part) {
    case VERTICES: return fns->diagramVertices(d, a->real[0], a->real[1], capacity);
    case EDGES:
        return fns->diagramEdges(d, a->index[0], a->index[1], a->index[2], a->index[3], capacity);
    case CELLS: return fns->diagramCells(d, offsets, a->index[0], capacity);
    case TRIANGLES: return fns->diagramTriangles(d, a->index[0], capacity);
    default: return fns->diagramHull(d, a->index[0], capacity);
    }
}

/* from and to are in array entries, so callers must already have multiplied item counts by the
   part's width. */
static int columns_untouched(int part, const columns *a, size_t from, size_t to) {
    for (int k = 0; k < PARTS[part].columns; ++k)
        if (PARTS[part].isDouble ? !doubles_untouched(a->real[k], from, to)
                                 : !indices_untouched(a->index[k], from, to))
            return 0;
    return 1;
}

static void free_columns(columns *a) {
    for (int k = 0; k < 4; ++k) free(a->index[k]);
    for (int k = 0; k < 2; ++k) free(a->real[k]);
    /* Clearing the pointers makes a second call on the same columns harmless. */
    memset(a, 0, sizeof *a);
}

/* Reads one part into a (allocated here) and returns its count, or -1 with
   msg set. offsets (n + 1 entries and a guard) is written by the cells. */
static int32_t read_part(const golden_graph_fns *fns, const voronoi_diagram *d, int part,
                         int32_t n, columns *a, int32_t *offsets, char *msg, size_t msgSize) {
    const char *name = PARTS[part].name;
    const columns none = {{NULL, NULL, NULL, NULL}, {NULL, NULL}};
    /* Capacity 0 with null arrays asks only for the count, which then sizes the real arrays. */
    const int32_t count = call_part(fns, d, part, &none, NULL, 0);
    if (count < 0) {
        snprintf(msg, msgSize, "%s with capacity 0 returned %d", name, (int)count);
        return -1;
    }
    const size_t entries = (size_t)count * (size_t)PARTS[part].width;
    /* Cleared before allocating, so that after a partial failure every pointer is either null or
       owned. The arrays aren't freed here on an error: run_getters does that for all parts. */
    memset(a, 0, sizeof *a);
    int ok = 1;
    for (int k = 0; k < PARTS[part].columns; ++k) {
        if (PARTS[part].isDouble) ok = ok && (a->real[k] = double_array(entries)) != NULL;
        else ok = ok && (a->index[k] = index_array(entries)) != NULL;
    }
    if (!ok) {
        snprintf(msg, msgSize, "out of memory");
        return -1;
    }
    /* A capacity one too small must still return the full count and leave the columns alone: with
       5 items, capacity 4 has to return 5 and write none. An empty part is skipped, as its
       capacity would be -1. */
    if (count > 0) {
        const int32_t again = call_part(fns, d, part, a, offsets, count - 1);
        if (again != count || !columns_untouched(part, a, 0, entries + GUARD)) {
            snprintf(msg, msgSize, "%s with capacity %d returned %d or wrote items, expected %d",
                     name, (int)(count - 1), (int)again, (int)count);
            return -1;
        }
    }
    /* With exactly enough room, the same count must come back and the guard after the last entry
       must be intact. */
    const int32_t got = call_part(fns, d, part, a, offsets, count);
    if (got != count || !columns_untouched(part, a, entries, entries + GUARD)) {
        snprintf(msg, msgSize, "%s with capacity %d returned %d or wrote past it", name,
                 (int)count, (int)got);
        return -1;
    }
    /* The offsets must begin at 0 and close with the total entry count at index n. Those between
       are not compared here but do go into the graph hash. */
    if (part == CELLS && (offsets[0] != 0 || offsets[n] != count ||
                          !indices_untouched(offsets, (size_t)n + 1, (size_t)n + 1 + GUARD))) {
        snprintf(msg, msgSize, "%s: offsets from %d to %d for %d entries, or written past", name,
                 (int)offsets[0], (int)offsets[n], (int)count);
        return -1;
    }
    return count;
}

/* The graph, the triangles and the hull, into r's counts and graphHash. */
static int run_getters(const golden_graph_fns *fns, const voronoi_diagram *d, int32_t n,
                       golden_diagram_result *r, char *msg, size_t msgSize) {
    columns parts[PART_COUNT];
    int32_t counts[PART_COUNT];
    /* Must come before anything can fail, since the cleanup below frees every part, including
       those that were never read. */
    memset(parts, 0, sizeof parts);
    int32_t *offsets = index_array((size_t)n + 1);
    int ok = offsets != NULL;
    if (!ok) snprintf(msg, msgSize, "out of memory");
    /* Stops at the first failing part. The counts are used only when all parts have succeeded, so
       none is read unset. */
    for (int p = 0; ok && p < PART_COUNT; ++p)
        ok = (counts[p] = read_part(fns, d, p, n, &parts[p], offsets, msg, msgSize)) >= 0;
    if (ok) {
        /* The stored hash depends on this exact sequence: vertices, edges, offsets, ring entries,
           triangles, hull. Reordering it would invalidate the data file. */
        uint64_t h = GOLDEN_FNV_START;
        for (int32_t j = 0; j < counts[VERTICES]; ++j) {
            hash_double(&h, parts[VERTICES].real[0][j], 0);
            hash_double(&h, parts[VERTICES].real[1][j], 0);
        }
        for (int32_t j = 0; j < counts[EDGES]; ++j)
            for (int k = 0; k < 4; ++k) golden_fnv_u32(&h, (uint32_t)parts[EDGES].index[k][j]);
        for (int32_t i = 0; i <= n; ++i) golden_fnv_u32(&h, (uint32_t)offsets[i]);
        for (int32_t j = 0; j < counts[CELLS]; ++j)
            golden_fnv_u32(&h, (uint32_t)parts[CELLS].index[0][j]);
        for (int32_t j = 0; j < 3 * counts[TRIANGLES]; ++j)
            golden_fnv_u32(&h, (uint32_t)parts[TRIANGLES].index[0][j]);
        for (int32_t j = 0; j < counts[HULL]; ++j)
            golden_fnv_u32(&h, (uint32_t)parts[HULL].index[0][j]);
        r->vertexCount = counts[VERTICES];
        r->edgeCount = counts[EDGES];
        r->ringCount = counts[CELLS];
        r->triangleCount = counts[TRIANGLES];
        r->hullCount = counts[HULL];
        r->graphHash = h;
    }
    for (int p = 0; p < PART_COUNT; ++p) free_columns(&parts[p]);
    free(offsets);
    return ok;
}

static int run_centroids(const golden_graph_fns *fns, const voronoi_diagram *d, int32_t n,
                         golden_diagram_result *r, char *msg, size_t msgSize) {
    double *cx = double_array((size_t)n), *cy = double_array((size_t)n);
    double *area = double_array((size_t)n);
    int ok = cx != NULL && cy != NULL && area != NULL;
    if (!ok) snprintf(msg, msgSize, "out of memory");
    if (ok) {
        const int32_t got = fns->diagramCentroids(d, cx, cy, area);
        const size_t end = (size_t)n + GUARD;
        ok = got == n && doubles_untouched(cx, (size_t)n, end) &&
             doubles_untouched(cy, (size_t)n, end) && doubles_untouched(area, (size_t)n, end);
        if (!ok)
            snprintf(msg, msgSize, "voronoi_diagram_centroids returned %d or wrote past %d",
                     (int)got, (int)n);
    }
    if (ok) {
        /* Both hashes take the same values in the same order and differ only in how a NaN is
           counted, so without NaNs they are equal. */
        uint64_t h = GOLDEN_FNV_START, hc = h;
        for (int32_t i = 0; i < n; ++i) {
            const double v[3] = {cx[i], cy[i], area[i]};
            for (int k = 0; k < 3; ++k) {
                hash_double(&h, v[k], 0);
                hash_double(&hc, v[k], 1);
            }
        }
        r->centroidHash = h;
        r->centroidCanonicalHash = hc;
    }
    free(cx);
    free(cy);
    free(area);
    return ok;
}

static int run_find(const golden_graph_fns *fns, const voronoi_diagram *d, const golden_case *c,
                    golden_diagram_result *r, char *msg, size_t msgSize) {
    /* Fixed arrays, so GOLDEN_QUERY_MAX has to cover the whole grid plus GOLDEN_QUERY_SITES. */
    double qx[GOLDEN_QUERY_MAX], qy[GOLDEN_QUERY_MAX];
    const int32_t queries = golden_diagram_queries(c, qx, qy);
    int32_t *nearest = index_array((size_t)queries);
    if (nearest == NULL) {
        snprintf(msg, msgSize, "out of memory");
        return 0;
    }
    const int32_t got = fns->diagramFind(d, queries, qx, qy, nearest);
    int ok = got == queries &&
             indices_untouched(nearest, (size_t)queries, (size_t)queries + GUARD);
    /* -1 is accepted as an answer besides the site indices 0 to n - 1. For a case without sites it
       is the only one accepted. */
    for (int32_t q = 0; ok && q < queries; ++q) ok = nearest[q] >= -1 && nearest[q] < c->n;
    if (!ok) {
        snprintf(msg, msgSize, "voronoi_diagram_find returned %d for %d queries, a site out of "
                 "range or wrote past them", (int)got, (int)queries);
    } else {
        uint64_t h = GOLDEN_FNV_START;
        for (int32_t q = 0; q < queries; ++q) golden_fnv_u32(&h, (uint32_t)nearest[q]);
        r->findHash = h;
    }
    free(nearest);
    return ok;
}

static int run_relax(const golden_graph_fns *fns, const golden_case *c, golden_diagram_result *r,
                     char *msg, size_t msgSize) {
    const size_t n = (size_t)c->n;
    float *x = float_array(n), *y = float_array(n);
    int ok = x != NULL && y != NULL;
    if (!ok) snprintf(msg, msgSize, "out of memory");
    if (ok) {
        const int32_t status = fns->relax(c->n, c->box[0], c->box[1], c->box[2], c->box[3], c->x,
                                          c->y, GOLDEN_RELAX_STEPS, x, y);
        /* Success is status 0 here, not a count as with the centroids. */
        ok = status == 0 && floats_untouched(x, n, n + GUARD) && floats_untouched(y, n, n + GUARD);
        if (!ok) snprintf(msg, msgSize, "voronoi_relax returned %d or wrote past %d", (int)status,
                          (int)c->n);
    }
    if (ok) {
        uint64_t h = GOLDEN_FNV_START, hc = h;
        for (size_t i = 0; i < n; ++i) {
            hash_float(&h, &x[i], 0);
            hash_float(&h, &y[i], 0);
            hash_float(&hc, &x[i], 1);
            hash_float(&hc, &y[i], 1);
        }
        r->relaxHash = h;
        r->relaxCanonicalHash = hc;
    }
    free(x);
    free(y);
    return ok;
}

int golden_diagram_compute(const golden_graph_fns *fns, const golden_case *c,
                           golden_diagram_result *r, char *msg, size_t msgSize) {
    memset(r, 0, sizeof *r);
    voronoi_diagram *d = NULL;
    const int32_t status = fns->diagramCreate(c->n, c->box[0], c->box[1], c->box[2], c->box[3],
                                              c->x, c->y, &d);
    /* A zero status without a handle is also a failure, as the stages below need one. */
    if (status != 0 || d == NULL) {
        snprintf(msg, msgSize, "voronoi_diagram_create returned %d", (int)status);
        return 0;
    }
    const int ok = run_getters(fns, d, c->n, r, msg, msgSize) &&
                   run_centroids(fns, d, c->n, r, msg, msgSize) &&
                   run_find(fns, d, c, r, msg, msgSize);
    /* Reached whether or not the stages succeeded, so the handle is released on both paths. */
    fns->diagramFree(d);
    return ok && run_relax(fns, c, r, msg, msgSize);
}
