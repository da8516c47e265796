/*
 * Golden cases: inputs and the exact output bits that every platform must
 * reproduce. Shared by the generator that writes the data file, the native
 * and cross-built checkers and the Windows host. Plain C, no test framework,
 * so that it builds for every target.
 *
 * File format: whitespace-separated tokens, '#' starts a comment line.
 * Every float is the 8 hex digits of its bit pattern.
 *
 *   case NAME
 *   box X1 X2 Y1 Y2 MIN           the clip arguments and minDistance
 *   sites N X Y X Y ...           explicit sites, or
 *   random N KIND SEED            sites from golden_make_sites
 *   expect K segments X1 Y1 X2 Y2 ...   every output float, or
 *   expect K hash H C             FNV-1a of every output bit pattern, and
 *                                 the same with every NaN as 7fc00000
 *   end
 */
#ifndef VORONOI_GOLDEN_H
#define VORONOI_GOLDEN_H

#include <stdint.h>
#include <stdio.h>

#include "../../common/splitmix64.h"
#include "voronoi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t(VORONOI_CALL *golden_voronoi_fn)(int32_t, float, float, float, float, float,
                                                 const float *, const float *, float *,
                                                 float *, float *, float *);

/* Kinds of generated site sets. */
enum {
    GOLDEN_UNIFORM = 0, /* multiples of 1/1024 in [-1024, 1024) */
    GOLDEN_GRID = 1,    /* small integer lattice: duplicates, collinear, cocircular */
    GOLDEN_WIDE = 2,    /* random bits over 40 binary orders of magnitude */
    GOLDEN_LINES = 3,   /* many sites share one x, many share one y */
    GOLDEN_CLUSTER = 4, /* near-coincident sites around one centre */
    GOLDEN_SPECIAL = 5, /* uniform with NaN, infinities, zeros, huge and tiny values */
    GOLDEN_KIND_COUNT = 6
};

typedef struct {
    char name[64];
    float box[4];
    float minDistance;
    int32_t n;
    float *x, *y; /* n sites, explicit or generated */
    int isRandom;
    int32_t kind;
    uint64_t seed;
    int32_t count;   /* expected number of segments */
    float *segments; /* 4 * count floats (x1 y1 x2 y2 each), or null when hashed */
    uint64_t hash;
    uint64_t canonicalHash; /* hash with every NaN made 7fc00000 */
} golden_case;

/* The sites of a random case, identical on every platform. */
void golden_make_sites(uint64_t seed, int32_t kind, int32_t n, float *x, float *y);

uint32_t golden_bits(float value);
float golden_float(uint32_t bits);

/* FNV-1a (64 bit) over the little-endian bytes of x1, y1, x2, y2 of each
   segment in turn; with canonicalNan set, every NaN counts as 7fc00000. */
uint64_t golden_hash(const float *x1, const float *y1, const float *x2, const float *y2,
                     int32_t count, int canonicalNan);

/* Reads the next case: 1 on success, 0 at the end of the file, -1 on a
   format error (described in err). The case owns its arrays until
   golden_free. */
int golden_read(FILE *in, golden_case *c, char *err, size_t errSize);
void golden_free(golden_case *c);

/* Runs fn on c and stores its results as the expected ones: every segment
   when keepSegments is set, otherwise the count and hash. 0 when out of
   memory. */
int golden_record(golden_voronoi_fn fn, golden_case *c, int keepSegments);

/* Writes c (its expected results included) in the file format. */
void golden_write(FILE *out, const golden_case *c);

/* The parts of a case up to its expectation (case, box, sites or random),
   for files that expect other results: golden_read_input returns like
   golden_read; golden_next_token reads the next token, 0 at the end. */
int golden_read_input(FILE *in, golden_case *c, char *err, size_t errSize);
void golden_write_input(FILE *out, const golden_case *c);
int golden_next_token(FILE *in, char *tok, size_t size);

/* How NaN outputs compare. x86 makes the NaN of an invalid operation
   negative (ffc00000), ARM positive (7fc00000), so only the x86 platforms
   can match the reference's NaN bits exactly. */
enum { GOLDEN_EXACT = 0, GOLDEN_ANY_NAN = 1 };

/* Calls fn on the case with guarded output arrays. Returns 1 when the count
   and every output bit match (a NaN matching any NaN under GOLDEN_ANY_NAN)
   and nothing past the result was written, setting *nanOnly when the match
   needed that; otherwise 0 with the first difference described in msg. */
int golden_run(golden_voronoi_fn fn, const golden_case *c, int nanRule, int *nanOnly,
               char *msg, size_t msgSize);

/* Runs every case of the file and prints each failure and the summary line
   "golden: N passed, M failed". Returns 0 when all passed and there was at
   least one case. */
int golden_check_file(golden_voronoi_fn fn, const char *path, int nanRule);

#ifdef __cplusplus
}
#endif

#endif
