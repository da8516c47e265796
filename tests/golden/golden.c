/*
 * Stores test cases for a Voronoi function as text and replays them, comparing the output floats
 * bit for bit. Recording runs the function into canary-filled buffers and keeps the count, two
 * hashes and, if asked, the segments, which golden_write then prints. Checking goes the other way:
 * golden_check_file reads a case, golden_run calls the function on it, compare judges the result,
 * and the case is freed before the next is read. Random cases are stored as a seed and a kind, so
 * the site generator must keep producing the same floats or the stored results no longer match.
 */
#include "golden.h"

#include <stdlib.h>
#include <string.h>

#define CANARY_BITS 0xCAFEF00Du
/* Spare floats behind the capacity of an output array, so that a short overrun lands in memory
   that compare can inspect. */
#define GUARD 8

/* The state advances by a fixed step and the result is a mix of the new state, so the starting
   value alone fixes the sequence. Unsigned 64-bit arithmetic wraps identically on every platform. */
uint64_t golden_next(uint64_t *state) {
    uint64_t z = (*state += UINT64_C(0x9E3779B97F4A7C15));
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
}

uint32_t golden_bits(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

float golden_float(uint32_t bits) {
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

/* A multiple of 1/1024 in [-1024, 1024): exact in a float, so the same on
   every platform. */
static float uniform_coordinate(uint64_t *state) {
    /* The remainder 0 gives -1048576 steps, which is -1024; the largest, 2097151, gives 1048575
       steps, which is 1024 - 1/1024. */
    const int32_t steps = (int32_t)(golden_next(state) % 2097152u) - 1048576;
    return (float)steps * 0.0009765625f;
}

/* Builds the float from one draw: bit 63 is the sign, the low 23 bits are the mantissa, and the
   biased exponent lies in 107..147. Magnitudes therefore run from 2^-20 to just below 2^21, and
   zero, subnormals, infinities and NaN cannot occur. */
static float wide_coordinate(uint64_t *state) {
    const uint64_t r = golden_next(state);
    const uint32_t sign = (uint32_t)(r >> 63) << 31;
    const uint32_t exponent = 107u + (uint32_t)((r >> 23) % 41u);
    const uint32_t mantissa = (uint32_t)r & 0x7FFFFFu;
    return golden_float(sign | exponent << 23 | mantissa);
}

static float special_value(uint64_t *state) {
    static const uint32_t specials[] = {
        0x7FC00000u, /* NaN */
        0xFFC00000u, /* negative NaN */
        0x7F800000u, /* +infinity */
        0xFF800000u, /* -infinity */
        0x00000000u, /* +0 */
        0x80000000u, /* -0 */
        0x7F7FFFFFu, /* largest float */
        0x00000001u, /* smallest subnormal */
    };
    return golden_float(specials[golden_next(state) % 8u]);
}

/* The number and order of draws are part of the data format: an added, removed or swapped draw
   changes the sites of stored random cases. x and y need room for n floats. */
void golden_make_sites(uint64_t seed, int32_t kind, int32_t n, float *x, float *y) {
    uint64_t state = seed;
    /* These five values are drawn whatever the kind, so the sites start at the same point of the
       sequence for each kind. gridSize is 2..11, hence a grid holds at most 121 distinct points
       and a larger n must repeat some. */
    const uint32_t gridSize = 2u + (uint32_t)(golden_next(&state) % 10u);
    const float sharedX = uniform_coordinate(&state);
    const float sharedY = uniform_coordinate(&state);
    const float centreX = uniform_coordinate(&state);
    const float centreY = uniform_coordinate(&state);
    for (int32_t i = 0; i < n; ++i) {
        switch (kind) {
        case GOLDEN_GRID:
            x[i] = (float)(int32_t)(golden_next(&state) % gridSize);
            y[i] = (float)(int32_t)(golden_next(&state) % gridSize);
            break;
        case GOLDEN_WIDE:
            x[i] = wide_coordinate(&state);
            y[i] = wide_coordinate(&state);
            break;
        case GOLDEN_LINES: {
            /* 0 puts the site on the shared vertical line, 1 on the shared horizontal line, and 2
               leaves both coordinates free. */
            const uint64_t choice = golden_next(&state) % 3u;
            x[i] = choice == 0 ? sharedX : uniform_coordinate(&state);
            y[i] = choice == 1 ? sharedY : uniform_coordinate(&state);
            break;
        }
        case GOLDEN_CLUSTER: {
            /* Offsets of a few units in the 2^-20 place. */
            const int32_t dx = (int32_t)(golden_next(&state) % 17u) - 8;
            const int32_t dy = (int32_t)(golden_next(&state) % 17u) - 8;
            /* The sum rounds to the float spacing at the centre, so sites may coincide. Near 600
               that spacing is 2^-14, and even the largest offset, 8 * 2^-20 = 2^-17, rounds back
               to the centre. */
            x[i] = centreX + (float)dx * 0x1p-20f;
            y[i] = centreY + (float)dy * 0x1p-20f;
            break;
        }
        case GOLDEN_SPECIAL:
            /* The first draw decides whether this coordinate is special, with odds of about 1 in
               20; a second draw supplies the value. */
            x[i] = golden_next(&state) % 20u == 0 ? special_value(&state) : uniform_coordinate(&state);
            y[i] = golden_next(&state) % 20u == 0 ? special_value(&state) : uniform_coordinate(&state);
            break;
        default:
            x[i] = uniform_coordinate(&state);
            y[i] = uniform_coordinate(&state);
            break;
        }
    }
}

/* An FNV-1a step for each byte, lowest byte first. Taking the bytes by shifts rather than from
   memory keeps the hash independent of the host's byte order. */
static void fnv_word(uint64_t *h, uint32_t word) {
    for (int b = 0; b < 4; ++b) {
        *h ^= (word >> (8 * b)) & 0xFFu;
        *h *= UINT64_C(0x100000001B3);
    }
}

/* With the sign dropped, infinity is exactly 0x7F800000 and NaNs lie above it: 0xFFC00000 becomes
   0x7FC00000 and counts as a NaN, 0xFF800000 does not. */
static int is_nan_bits(uint32_t bits) { return (bits & 0x7FFFFFFFu) > 0x7F800000u; }

/* Canonical form folds NaNs into one pattern but leaves other bits alone, so +0 and -0 still hash
   differently. */
static uint32_t hashed_bits(float value, int canonicalNan) {
    const uint32_t bits = golden_bits(value);
    return canonicalNan && is_nan_bits(bits) ? 0x7FC00000u : bits;
}

/* Words go in segment by segment, so the order of segments and of their end points matters. A
   count of 0 returns the starting constant. */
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

/* ---- reading and writing ---- */

static int next_token(FILE *in, char *tok, size_t size) {
    /* A '#' starts a comment only where a token could begin; inside a token it is an ordinary
       character. Returns 0 only when the input ends before a token. */
    for (;;) {
        int ch = fgetc(in);
        while (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') ch = fgetc(in);
        if (ch == EOF) return 0;
        if (ch == '#') {
            while (ch != '\n' && ch != EOF) ch = fgetc(in);
            continue;
        }
        size_t len = 0;
        while (ch != EOF && ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r') {
            /* An overlong token is cut to fit, but the rest is still consumed, so the next call
               starts at the following token. */
            if (len + 1 < size) tok[len++] = (char)ch;
            ch = fgetc(in);
        }
        tok[len] = '\0';
        return 1;
    }
}

static int expect_word(FILE *in, const char *word, char *err, size_t errSize) {
    char tok[80];
    if (next_token(in, tok, sizeof tok) && strcmp(tok, word) == 0) return 1;
    snprintf(err, errSize, "expected '%s'", word);
    return 0;
}

static int read_u64(FILE *in, uint64_t *value, int base) {
    char tok[80];
    char *end;
    if (!next_token(in, tok, sizeof tok)) return 0;
    *value = (uint64_t)strtoull(tok, &end, base);
    /* Rejects a token with no digits or with anything after the number, such as "12x". */
    return *end == '\0' && end != tok;
}

static int read_int(FILE *in, int32_t *value) {
    uint64_t v;
    /* The bound makes the cast to int32_t exact and keeps counts and kinds non-negative. */
    if (!read_u64(in, &v, 10) || v > 0x7FFFFFFFu) return 0;
    *value = (int32_t)v;
    return 1;
}

/* Floats are stored as hexadecimal bit patterns, for example c1200000 for -10, which avoids
   decimal rounding and preserves NaN payloads and the sign of zero. */
static int read_floats(FILE *in, float *out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint64_t bits;
        if (!read_u64(in, &bits, 16) || bits > 0xFFFFFFFFu) return 0;
        out[i] = golden_float((uint32_t)bits);
    }
    return 1;
}

/* For cases whose arrays came from malloc, as golden_read makes them. A case that borrows x and y
   from its caller must release just its segments. Clearing the pointers makes a second call
   harmless. */
void golden_free(golden_case *c) {
    free(c->x);
    free(c->y);
    free(c->segments);
    c->x = c->y = c->segments = NULL;
}

/* Replaces whatever message is in err and frees what was loaded so far, so a caller can return its
   result directly. */
static int fail(golden_case *c, char *err, size_t errSize, const char *what) {
    snprintf(err, errSize, "case '%s': %s", c->name, what);
    golden_free(c);
    return -1;
}

/* Returns 1 for a case the caller must pass to golden_free, 0 when the input ends between cases,
   and -1 with err filled, in which case nothing is left to free. */
int golden_read(FILE *in, golden_case *c, char *err, size_t errSize) {
    char tok[80];
    /* The NULL pointers let fail run at any later point. Old arrays are not freed here, so a
       reused case must be freed first. */
    memset(c, 0, sizeof *c);
    if (!next_token(in, tok, sizeof tok)) return 0;
    if (strcmp(tok, "case") != 0 || !next_token(in, c->name, sizeof c->name)) {
        snprintf(err, errSize, "expected 'case NAME', got '%s'", tok);
        return -1;
    }
    if (!expect_word(in, "box", err, errSize) || !read_floats(in, c->box, 4) ||
        !read_floats(in, &c->minDistance, 1))
        return fail(c, err, errSize, "bad box");
    if (!next_token(in, tok, sizeof tok) || !read_int(in, &c->n))
        return fail(c, err, errSize, "bad site count");
    /* The extra element keeps the size above zero when n is 0, where malloc might return NULL and
       look like a lack of memory. */
    c->x = malloc(((size_t)c->n + 1) * sizeof(float));
    c->y = malloc(((size_t)c->n + 1) * sizeof(float));
    if (c->x == NULL || c->y == NULL) return fail(c, err, errSize, "out of memory");
    if (strcmp(tok, "sites") == 0) {
        for (int32_t i = 0; i < c->n; ++i)
            if (!read_floats(in, &c->x[i], 1) || !read_floats(in, &c->y[i], 1))
                return fail(c, err, errSize, "bad site");
    } else if (strcmp(tok, "random") == 0) {
        c->isRandom = 1;
        if (!read_int(in, &c->kind) || !read_u64(in, &c->seed, 16))
            return fail(c, err, errSize, "bad random kind or seed");
        golden_make_sites(c->seed, c->kind, c->n, c->x, c->y);
    } else {
        return fail(c, err, errSize, "expected 'sites' or 'random'");
    }
    if (!expect_word(in, "expect", err, errSize) || !read_int(in, &c->count) ||
        !next_token(in, tok, sizeof tok))
        return fail(c, err, errSize, "bad expect");
    if (strcmp(tok, "segments") == 0) {
        /* A non-NULL pointer is what marks a case as having segments, so one with count 0 needs an
           allocation too. */
        c->segments = malloc(((size_t)c->count * 4 + 1) * sizeof(float));
        if (c->segments == NULL) return fail(c, err, errSize, "out of memory");
        if (!read_floats(in, c->segments, (size_t)c->count * 4))
            return fail(c, err, errSize, "bad segment");
    } else if (strcmp(tok, "hash") != 0 || !read_u64(in, &c->hash, 16) ||
               !read_u64(in, &c->canonicalHash, 16)) {
        return fail(c, err, errSize, "expected 'segments' or 'hash H C'");
    }
    if (!expect_word(in, "end", err, errSize)) return fail(c, err, errSize, "expected 'end'");
    return 1;
}

/* Must mirror golden_read token for token. The presence of segments chooses between the full list
   and the two hashes. */
void golden_write(FILE *out, const golden_case *c) {
    fprintf(out, "case %s\nbox %08x %08x %08x %08x %08x\n", c->name, golden_bits(c->box[0]),
            golden_bits(c->box[1]), golden_bits(c->box[2]), golden_bits(c->box[3]),
            golden_bits(c->minDistance));
    if (c->isRandom) {
        fprintf(out, "random %d %d %016llx\n", (int)c->n, (int)c->kind,
                (unsigned long long)c->seed);
    } else {
        fprintf(out, "sites %d\n", (int)c->n);
        for (int32_t i = 0; i < c->n; ++i)
            fprintf(out, "%08x %08x\n", golden_bits(c->x[i]), golden_bits(c->y[i]));
    }
    if (c->segments != NULL) {
        fprintf(out, "expect %d segments\n", (int)c->count);
        for (int32_t j = 0; j < c->count; ++j)
            fprintf(out, "%08x %08x %08x %08x\n", golden_bits(c->segments[4 * j]),
                    golden_bits(c->segments[4 * j + 1]), golden_bits(c->segments[4 * j + 2]),
                    golden_bits(c->segments[4 * j + 3]));
    } else {
        fprintf(out, "expect %d hash %016llx %016llx\n", (int)c->count,
                (unsigned long long)c->hash, (unsigned long long)c->canonicalHash);
    }
    fprintf(out, "end\n");
}

/* ---- running ---- */

typedef struct {
    size_t size; /* capacity plus guard */
    float *a[4]; /* x1 y1 x2 y2 */
} outputs;

/* Output floats allowed per array: 3 for two sites, 7 for three, and none below two, where the
   formula would not hold. */
static size_t capacity_for(int32_t n) { return n >= 2 ? (size_t)n * 4 - 5 : 0; }

/* Stops at the first failed allocation. The caller must have set the pointers to NULL beforehand
   and call outputs_free in either case. */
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

static int32_t call(golden_voronoi_fn fn, const golden_case *c, outputs *o) {
    return fn(c->n, c->box[0], c->box[1], c->box[2], c->box[3], c->minDistance, c->x, c->y,
              o->a[0], o->a[1], o->a[2], o->a[3]);
}

/* Fills in the results from fn's own output. c->segments must be NULL or a malloc pointer, since
   it is freed before being replaced. Returns 0 when memory runs out. */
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
            c->segments = malloc(((size_t)c->count * 4 + 1) * sizeof(float));
            ok = c->segments != NULL;
            /* Turns the four parallel arrays into x1 y1 x2 y2 per segment, the layout that
               golden_write and compare index as 4 * j + i. */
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
    /* Comes first because the count bounds the loops and hashes below; a bad one would index
       outside the arrays. */
    if (k < 0 || (size_t)k > capacity_for(c->n)) {
        snprintf(msg, msgSize, "count %d is outside 0..%u", (int)k, (unsigned)capacity_for(c->n));
        return 0;
    }
    /* Covers the unused capacity as well as the guard: with two sites and a count of 2, elements
       2..10 of each array must still hold the canary. */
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
    if (c->segments == NULL) {
        /* The exact hash is tried first, so nanOnly is set only when the NaN rule was needed to
           pass. */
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
            /* Comparing bits rather than floats tells +0 from -0 and lets identical NaNs match. */
            const uint32_t got = golden_bits(o->a[i][j]);
            const uint32_t want = golden_bits(c->segments[4 * j + i]);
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

/* Returns 1 on a match; otherwise msg holds the reason. nanOnly is meaningful only after a match,
   as it may be set before a later mismatch is found. */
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
        /* Needed after a pass and a failure alike, because the next golden_read overwrites the
           pointers. */
        golden_free(&c);
    }
    fclose(in);
    /* A format error ends the reading and counts as one failure; msg still holds the text from
       golden_read. */
    if (status < 0) {
        printf("golden: %s: %s\n", path, msg);
        ++failed;
    }
    if (nanOnlyCases > 0)
        printf("golden: %d cases differ from the reference only in the sign or payload of "
               "NaN outputs\n",
               nanOnlyCases);
    printf("golden: %d passed, %d failed\n", passed, failed);
    /* Requiring at least one pass keeps an empty file from being reported as success. */
    return failed == 0 && passed > 0 ? 0 : 1;
}
