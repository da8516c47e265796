/* Running a case through a voronoi function pointer and comparing its
   outputs, bit for bit, with the expected ones. */
#include "golden.h"

#include <stdlib.h>

/* Two entry points share one path: outputs_init allocates four output arrays filled with a canary
   pattern, call hands them to the function under test, and outputs_free releases them.
   golden_record stores the resulting count and hashes in the case, while golden_run passes them to
   compare, which judges them against the stored ones. golden_check_file repeats golden_run for
   each case that golden_read delivers and turns the tally into an exit status. */
#define CANARY_BITS 0xCAFEF00Du
#define GUARD 8

/* Takes the bytes by shifting rather than from memory, so the hash does not depend on the
   machine's byte order: the word 1 feeds in 01 00 00 00. */
static void fnv_word(uint64_t *h, uint32_t word) {
    for (int b = 0; b < 4; ++b) {
        *h ^= (word >> (8 * b)) & 0xFFu;
        *h *= UINT64_C(0x100000001B3);
    }
}

/* With the sign masked off, anything above infinity's pattern is a NaN: FFC00000 becomes 7FC00000
   and counts, while FF800000 becomes 7F800000 and does not. */
static int is_nan_bits(uint32_t bits) { return (bits & 0x7FFFFFFFu) > 0x7F800000u; }

static uint32_t hashed_bits(float value, int canonicalNan) {
    const uint32_t bits = golden_bits(value);
    return canonicalNan && is_nan_bits(bits) ? 0x7FC00000u : bits;
}

/* Mixes x1, y1, x2, y2 segment by segment; another order would invalidate the stored hashes. A
   count of 0 yields the starting value unchanged. */
uint64_t golden_hash(const float *x1, const float *y1, const float *x2, const float *y2,
                     int32_t count, int canonicalNan) {
    uint64_t h = UINT64_C(0xCBF29CE484222325);
    for (int32_t j = 0; j < count; ++j) {
        fnv_word(&h, hashed_bits(x1[j], canonicalNan));
        fnv_word(&h, hashed_bits(y1[j], canonicalNan));
        fnv_word(&h, hashed_bits(x2[j], canonicalNan));
        fnv_word(&h, hashed_bits(y2[j], canonicalNan));
    }
    return h;
}


typedef struct {
    size_t size; /* capacity plus guard */
    float *a[4]; /* x1 y1 x2 y2 */
} outputs;

/* n = 3 gives 7 segments. Below 2 the subtraction would wrap around in size_t, hence the explicit
   0. */
static size_t capacity_for(int32_t n) { return n >= 2 ? (size_t)n * 4 - 5 : 0; }

/* After a failure the later pointers are left as they were, so the caller must set all four to
   NULL beforehand and call outputs_free in either case. */
static int outputs_init(outputs *o, int32_t n) {
    o->size = capacity_for(n) + GUARD;
    for (int i = 0; i < 4; ++i) {
        o->a[i] = malloc(o->size * sizeof(float));
        if (o->a[i] == NULL) return 0;
        for (size_t j = 0; j < o->size; ++j) o->a[i][j] = golden_float(CANARY_BITS);
    }
    return 1;
}

static void outputs_free(outputs *o) {
    for (int i = 0; i < 4; ++i) free(o->a[i]);
}

/* The function is told no capacity, so an overrun can only be noticed afterwards, by the canaries
   in the guard elements. */
static int32_t call(golden_voronoi_fn fn, const golden_case *c, outputs *o) {
    return fn(c->n, c->box[0], c->box[1], c->box[2], c->box[3], c->minDistance, c->x, c->y,
              o->a[0], o->a[1], o->a[2], o->a[3]);
}

/* Replaces the case's earlier results. The old segments are freed, so c->segments must be NULL or
   come from malloc. Returns 0 when memory runs out. */
int golden_record(golden_voronoi_fn fn, golden_case *c, int keepSegments) {
    outputs o = {0, {NULL, NULL, NULL, NULL}};
    int ok = outputs_init(&o, c->n);
    if (ok) {
        c->count = call(fn, c, &o);
        c->hash = golden_hash(o.a[0], o.a[1], o.a[2], o.a[3], c->count, 0);
        c->canonicalHash = golden_hash(o.a[0], o.a[1], o.a[2], o.a[3], c->count, 1);
        free(c->segments);
        c->segments = NULL;
        if (keepSegments) {
            /* The extra float keeps the request above zero bytes when count is 0; malloc(0) may
               return NULL, which would look like a failure. */
            c->segments = malloc(((size_t)c->count * 4 + 1) * sizeof(float));
            ok = c->segments != NULL;
            for (int32_t j = 0; ok && j < c->count; ++j)
                for (int i = 0; i < 4; ++i) c->segments[4 * j + i] = o.a[i][j];
        }
    }
    outputs_free(&o);
    return ok;
}

static const char *const FIELD[4] = {"x1", "y1", "x2", "y2"};

static int compare(const golden_case *c, int32_t k, const outputs *o, int nanRule, int *nanOnly,
                   char *msg, size_t msgSize) {
    *nanOnly = 0;
    /* Must come first, since k is used as an index below. */
    if (k < 0 || (size_t)k > capacity_for(c->n)) {
        snprintf(msg, msgSize, "count %d is outside 0..%u", (int)k, (unsigned)capacity_for(c->n));
        return 0;
    }
    /* Everything from k on must still hold the canary, unused capacity as well as guard: for n = 3
       and k = 5 that is elements 5 to 14. */
    for (size_t j = (size_t)k; j < o->size; ++j)
        for (int i = 0; i < 4; ++i)
            if (golden_bits(o->a[i][j]) != CANARY_BITS) {
                snprintf(msg, msgSize, "%s[%u] written past the count %d", FIELD[i], (unsigned)j,
                         (int)k);
                return 0;
            }
    if (k != c->count) {
        snprintf(msg, msgSize, "count %d, expected %d", (int)k, (int)c->count);
        return 0;
    }
    /* Without stored segments only the hashes can be compared, so a mismatch cannot be traced to a
       coordinate. */
    if (c->segments == NULL) {
        const uint64_t h = golden_hash(o->a[0], o->a[1], o->a[2], o->a[3], k, 0);
        if (h == c->hash) return 1;
        if (nanRule == GOLDEN_ANY_NAN &&
            golden_hash(o->a[0], o->a[1], o->a[2], o->a[3], k, 1) == c->canonicalHash) {
            *nanOnly = 1;
            return 1;
        }
        snprintf(msg, msgSize, "hash %016llx, expected %016llx", (unsigned long long)h,
                 (unsigned long long)c->hash);
        return 0;
    }
    for (int32_t j = 0; j < k; ++j)
        for (int i = 0; i < 4; ++i) {
            const uint32_t got = golden_bits(o->a[i][j]);
            const uint32_t want = golden_bits(c->segments[4 * j + i]);
            /* Two NaNs with different bits are only noted, and the loop goes on, because a later
               coordinate may still differ for real. */
            if (got != want && nanRule == GOLDEN_ANY_NAN && is_nan_bits(got) &&
                is_nan_bits(want)) {
                *nanOnly = 1;
            } else if (got != want) {
                snprintf(msg, msgSize, "%s[%d] = %08x (%.9g), expected %08x (%.9g)", FIELD[i],
                         (int)j, got, (double)o->a[i][j], want,
                         (double)c->segments[4 * j + i]);
                return 0;
            }
        }
    return 1;
}

/* Sets *nanOnly only once compare runs; when memory runs out it keeps the caller's value. */
int golden_run(golden_voronoi_fn fn, const golden_case *c, int nanRule, int *nanOnly,
               char *msg, size_t msgSize) {
    outputs o = {0, {NULL, NULL, NULL, NULL}};
    int ok = outputs_init(&o, c->n);
    if (!ok)
        snprintf(msg, msgSize, "out of memory");
    else
        ok = compare(c, call(fn, c, &o), &o, nanRule, nanOnly, msg, msgSize);
    outputs_free(&o);
    return ok;
}

int golden_check_file(golden_voronoi_fn fn, const char *path, int nanRule) {
    FILE *in = fopen(path, "rb");
    if (in == NULL) {
        printf("golden: cannot open %s\n", path);
        return 1;
    }
    int passed = 0, failed = 0, nanOnlyCases = 0, status;
    golden_case c;
    char msg[256];
    while ((status = golden_read(in, &c, msg, sizeof msg)) == 1) {
        int nanOnly = 0;
        if (golden_run(fn, &c, nanRule, &nanOnly, msg, sizeof msg)) {
            ++passed;
            nanOnlyCases += nanOnly;
        } else {
            ++failed;
            if (c.isRandom)
                printf("FAILED %s (n %d, kind %d, seed %016llx): %s\n", c.name, (int)c.n,
                       (int)c.kind, (unsigned long long)c.seed, msg);
            else
                printf("FAILED %s (n %d): %s\n", c.name, (int)c.n, msg);
        }
        golden_free(&c);
    }
    fclose(in);
    /* A read error ends the loop and counts as one failure, even if every case before it passed. */
    if (status < 0) {
        printf("golden: %s: %s\n", path, msg);
        ++failed;
    }
    if (nanOnlyCases > 0)
        printf("golden: %d cases differ from the reference only in the sign or payload of "
               "NaN outputs\n",
               nanOnlyCases);
    printf("golden: %d passed, %d failed\n", passed, failed);
    /* A file without any case fails too, so an empty file cannot pass as success. */
    return failed == 0 && passed > 0 ? 0 : 1;
}
