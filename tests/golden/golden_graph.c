/* Running the graph library's golden cases and reading and writing their
   file. */
#include "golden_graph.h"
#include "golden_fnv.h"

#include <stdlib.h>
#include <string.h>

/* Computes, stores and compares the expected results of the graph library's cases.
   golden_graph_compute runs the edge, cell and diagram stages on one case and gathers their counts
   and hashes in a single result. golden_graph_read and golden_graph_write carry that result
   through the data file and must agree on the order of its fields. golden_graph_check_file ties
   these together: it reads a case with its expected result, computes the result again, compares
   the two and frees the case before reading the next. */
#define GUARD 8
#define CANARY_SITE (-0x5EED)
#define CANARY_BITS 0xCAFEF00Du

/* With canonicalNan set, a NaN of either sign or any payload becomes 7fc00000; other values,
   infinities included, keep their bits. */
static uint32_t float_bits(float v, int canonicalNan) {
    const uint32_t bits = golden_bits(v);
    return canonicalNan && (bits & 0x7FFFFFFFu) > 0x7F800000u ? 0x7FC00000u : bits;
}

static int run_edges(const golden_graph_fns *fns, const golden_case *c, golden_graph_result *r,
                     char *msg, size_t msgSize) {
    /* Each column gets the largest possible count plus its own guard, and the columns lie end to
       end in one block. With a maximum of 30, room is 38, so column a starts at 38 * a and an
       overrun of one column meets its guard before the next column's data. */
    const size_t room = (size_t)VORONOI_GRAPH_MAX_SEGMENTS(c->n) + GUARD;
    float *f = malloc(4 * room * sizeof(float));
    int32_t *s = malloc(2 * room * sizeof(int32_t));
    int ok = f != NULL && s != NULL;
    if (!ok) snprintf(msg, msgSize, "out of memory");
    for (size_t j = 0; ok && j < 4 * room; ++j) f[j] = golden_float(CANARY_BITS);
    for (size_t j = 0; ok && j < 2 * room; ++j) s[j] = CANARY_SITE;
    if (ok) {
        const int32_t k = fns->edges(c->n, c->box[0], c->box[1], c->box[2], c->box[3],
                                     c->minDistance, c->x, c->y, f, f + room, f + 2 * room,
                                     f + 3 * room, s, s + room);
        /* The sign is tested before the cast, which would turn a negative count into a huge one.
           room - GUARD is the documented maximum without the guard. */
        if (k < 0 || (size_t)k > room - GUARD) {
            snprintf(msg, msgSize, "voronoi_edges returned %d", (int)k);
            ok = 0;
        }
        /* Everything from the returned count on must be untouched, not just the guard: with k = 5
           and room 38, rows 5 to 37 are checked. After a bad count the loop starts at room and so
           does nothing, which keeps the earlier message. There are four float columns but only two
           of sites, so a < 2 must be tested before s is indexed. */
        for (size_t j = ok ? (size_t)k : room; j < room; ++j)
            for (int a = 0; a < 4; ++a)
                if (golden_bits(f[a * room + j]) != CANARY_BITS || (a < 2 && s[a * room + j] != CANARY_SITE)) {
                    snprintf(msg, msgSize, "voronoi_edges wrote past its count %d", (int)k);
                    ok = 0;
                }
        if (ok) {
            /* Site indices enter both hashes unchanged. Only the coordinates can make the two
               differ. */
            uint64_t h = GOLDEN_FNV_START, hc = h;
            for (int32_t j = 0; j < k; ++j) {
                for (int a = 0; a < 4; ++a) {
                    golden_fnv_u32(&h, float_bits(f[a * room + (size_t)j], 0));
                    golden_fnv_u32(&hc, float_bits(f[a * room + (size_t)j], 1));
                }
                for (int a = 0; a < 2; ++a) {
                    golden_fnv_u32(&h, (uint32_t)s[a * room + (size_t)j]);
                    golden_fnv_u32(&hc, (uint32_t)s[a * room + (size_t)j]);
                }
            }
            r->edgeCount = k;
            r->edgeHash = h;
            r->edgeCanonicalHash = hc;
        }
    }
    free(f);
    free(s);
    return ok;
}

static int run_cells(const golden_graph_fns *fns, const golden_case *c, golden_graph_result *r,
                     char *msg, size_t msgSize) {
    /* The cells get the largest possible capacity in a single call, so a total above it counts as
       a failure here rather than as a request for more room. */
    const size_t capacity = (size_t)VORONOI_GRAPH_MAX_CELL_VERTICES(c->n);
    const size_t room = capacity + GUARD;
    int32_t *offsets = malloc(((size_t)c->n + 1) * sizeof(int32_t));
    double *v = malloc(2 * room * sizeof(double));
    int ok = offsets != NULL && v != NULL;
    if (!ok) snprintf(msg, msgSize, "out of memory");
    /* Set in both coordinate columns, and exact in binary, so the check below can compare with
       plain inequality. */
    for (size_t j = 0; ok && j < 2 * room; ++j) v[j] = -0.125;
    if (ok) {
        const int32_t total = fns->cells(c->n, c->box[0], c->box[1], c->box[2], c->box[3],
                                         c->minDistance, c->x, c->y, offsets, v, v + room,
                                         (int32_t)capacity);
        /* The total is checked before the offsets are, and the last offset must equal it, so that
           the cells together cover exactly the vertices returned. */
        if (total < 0 || (size_t)total > capacity || offsets[0] != 0 || offsets[c->n] != total) {
            snprintf(msg, msgSize, "voronoi_cells returned %d", (int)total);
            ok = 0;
        }
        /* As for the edges, a failed call skips this scan, and a good one has every unused entry
           of both columns checked. */
        for (size_t j = ok ? (size_t)total : room; j < room; ++j)
            if (v[j] != -0.125 || v[room + j] != -0.125) {
                snprintf(msg, msgSize, "voronoi_cells wrote past its count %d", (int)total);
                ok = 0;
            }
        if (ok) {
            uint64_t h = GOLDEN_FNV_START;
            /* Includes the closing offset at index n, so even a case without sites hashes one
               value. */
            for (int32_t i = 0; i <= c->n; ++i) golden_fnv_u32(&h, (uint32_t)offsets[i]);
            for (int32_t j = 0; j < total; ++j) {
                golden_fnv_double(&h, v[j]);
                golden_fnv_double(&h, v[room + (size_t)j]);
            }
            r->vertexCount = total;
            r->cellHash = h;
        }
    }
    free(offsets);
    free(v);
    return ok;
}

/* Stages run in this order until one fails. The result is cleared first, so fields of stages that
   were not reached are zero. */
int golden_graph_compute(const golden_graph_fns *fns, const golden_case *c,
                         golden_graph_result *r, char *msg, size_t msgSize) {
    memset(r, 0, sizeof *r);
    return run_edges(fns, c, r, msg, msgSize) && run_cells(fns, c, r, msg, msgSize) &&
           golden_diagram_compute(fns, c, &r->diagram, msg, msgSize);
}

/* Despite its name it reads in the given base: 10 for the counts, 16 for the hashes. The whole
   token must be digits of that base. */
static int read_hex(FILE *in, uint64_t *value, int base) {
    char tok[80], *end;
    if (!golden_next_token(in, tok, sizeof tok)) return 0;
    *value = (uint64_t)strtoull(tok, &end, base);
    return end != tok && *end == '\0';
}

/* The bound keeps the conversion to int32_t from changing the value, and also refuses a token such
   as -1, which strtoull wraps to a huge number. */
static int read_count(FILE *in, int32_t *count) {
    uint64_t v = 0;
    if (!read_hex(in, &v, 10) || v > 0x7FFFFFFFu) return 0;
    *count = (int32_t)v;
    return 1;
}

/* The chain reads the fields strictly in the order golden_graph_write prints them, so a field
   added to one must be added at the same place in the other. It stops at the first bad token,
   leaving the later fields unset. */
static int read_diagram(FILE *in, golden_diagram_result *d) {
    char tok[80];
    return golden_next_token(in, tok, sizeof tok) && strcmp(tok, "diagram") == 0 &&
           read_count(in, &d->vertexCount) && read_count(in, &d->edgeCount) &&
           read_count(in, &d->ringCount) && read_count(in, &d->triangleCount) &&
           read_count(in, &d->hullCount) && read_hex(in, &d->graphHash, 16) &&
           read_hex(in, &d->centroidHash, 16) && read_hex(in, &d->centroidCanonicalHash, 16) &&
           read_hex(in, &d->relaxHash, 16) && read_hex(in, &d->relaxCanonicalHash, 16) &&
           read_hex(in, &d->findHash, 16);
}

int golden_graph_read(FILE *in, golden_case *c, golden_graph_result *r, char *err,
                      size_t errSize) {
    const int status = golden_read_input(in, c, err, errSize);
    /* Passes on both the end of the file and an input error. In neither case are there arrays left
       to free. */
    if (status != 1) return status;
    char tok[80];
    uint64_t k = 0, v = 0;
    /* The two counts are read as 64-bit values and bounded at the end of the chain, before they
       are narrowed below. */
    const int ok = golden_next_token(in, tok, sizeof tok) && strcmp(tok, "graph") == 0 &&
                   read_hex(in, &k, 10) && read_hex(in, &r->edgeHash, 16) &&
                   read_hex(in, &r->edgeCanonicalHash, 16) && read_hex(in, &v, 10) &&
                   read_hex(in, &r->cellHash, 16) && read_diagram(in, &r->diagram) &&
                   golden_next_token(in, tok, sizeof tok) && strcmp(tok, "end") == 0 &&
                   k <= 0x7FFFFFFFu && v <= 0x7FFFFFFFu;
    if (!ok) {
        snprintf(err, errSize,
                 "case '%s': expected 'graph K EH EC V CH', "
                 "'diagram V E R T H GH CH CC RH RC FH', 'end'",
                 c->name);
        /* The case belongs to the caller only after a return of 1, so it is released here. */
        golden_free(c);
        return -1;
    }
    r->edgeCount = (int32_t)k;
    r->vertexCount = (int32_t)v;
    return 1;
}

void golden_graph_write(FILE *out, const golden_case *c, const golden_graph_result *r) {
    golden_write_input(out, c);
    fprintf(out, "graph %d %016llx %016llx %d %016llx\n", (int)r->edgeCount,
            (unsigned long long)r->edgeHash, (unsigned long long)r->edgeCanonicalHash,
            (int)r->vertexCount, (unsigned long long)r->cellHash);
    const golden_diagram_result *d = &r->diagram;
    fprintf(out, "diagram %d %d %d %d %d %016llx %016llx %016llx %016llx %016llx %016llx\nend\n",
            (int)d->vertexCount, (int)d->edgeCount, (int)d->ringCount, (int)d->triangleCount,
            (int)d->hullCount, (unsigned long long)d->graphHash,
            (unsigned long long)d->centroidHash, (unsigned long long)d->centroidCanonicalHash,
            (unsigned long long)d->relaxHash, (unsigned long long)d->relaxCanonicalHash,
            (unsigned long long)d->findHash);
}

/* The first difference of the diagram's results, into msg: 0 when there is
   none; NaN-only differences of the centroids and the relaxation count as
   none under GOLDEN_ANY_NAN, setting *nanOnly. */
static int diagram_differs(const golden_diagram_result *got, const golden_diagram_result *want,
                           int nanRule, int *nanOnly, char *msg, size_t msgSize) {
    /* Counts are compared before hashes, because a different count would normally change the hash
       as well and says more about what went wrong. */
    if (got->vertexCount != want->vertexCount || got->edgeCount != want->edgeCount ||
        got->ringCount != want->ringCount || got->triangleCount != want->triangleCount ||
        got->hullCount != want->hullCount) {
        snprintf(msg, msgSize,
                 "diagram of %d vertices, %d edges, %d ring entries, %d triangles, %d hull "
                 "sites, expected %d, %d, %d, %d, %d",
                 (int)got->vertexCount, (int)got->edgeCount, (int)got->ringCount,
                 (int)got->triangleCount, (int)got->hullCount, (int)want->vertexCount,
                 (int)want->edgeCount, (int)want->ringCount, (int)want->triangleCount,
                 (int)want->hullCount);
        return 1;
    }
    /* The graph and find rows have no canonical hash. Their zeros are never compared, since
       nanMayDiffer is 0 for them. */
    const struct {
        const char *what;
        uint64_t got, want, gotCanonical, wantCanonical;
        int nanMayDiffer;
    } hashes[] = {
        {"diagram graph", got->graphHash, want->graphHash, 0, 0, 0},
        {"diagram find", got->findHash, want->findHash, 0, 0, 0},
        {"diagram centroid", got->centroidHash, want->centroidHash, got->centroidCanonicalHash,
         want->centroidCanonicalHash, 1},
        {"relax", got->relaxHash, want->relaxHash, got->relaxCanonicalHash,
         want->relaxCanonicalHash, 1},
    };
    for (size_t k = 0; k < sizeof hashes / sizeof hashes[0]; ++k) {
        /* Equal raw hashes settle the row under either rule, without setting *nanOnly. */
        if (hashes[k].got == hashes[k].want) continue;
        /* A mismatch is forgiven only when the row allows it, the caller asked for GOLDEN_ANY_NAN
           and the canonical hashes agree. The loop then goes on, as a later row may still differ
           for real. */
        if (hashes[k].nanMayDiffer && nanRule == GOLDEN_ANY_NAN &&
            hashes[k].gotCanonical == hashes[k].wantCanonical) {
            *nanOnly = 1;
            continue;
        }
        snprintf(msg, msgSize, "%s hash %016llx, expected %016llx", hashes[k].what,
                 (unsigned long long)hashes[k].got, (unsigned long long)hashes[k].want);
        return 1;
    }
    return 0;
}

int golden_graph_check_file(const golden_graph_fns *fns, const char *path, int nanRule) {
    FILE *in = fopen(path, "rb");
    if (in == NULL) {
        printf("golden graph: cannot open %s\n", path);
        return 1;
    }
    int passed = 0, failed = 0, nanOnly = 0, status;
    golden_case c;
    golden_graph_result want, got;
    char msg[256];
    /* msg serves both the reader and the comparisons. When reading fails the loop ends at once, so
       the reader's text is still there to print after it. */
    while ((status = golden_graph_read(in, &c, &want, msg, sizeof msg)) == 1) {
        int ok = golden_graph_compute(fns, &c, &got, msg, sizeof msg);
        /* Each check runs only while ok holds, so msg keeps the first difference found in the
           case. */
        if (ok && (got.edgeCount != want.edgeCount || got.vertexCount != want.vertexCount)) {
            snprintf(msg, sizeof msg, "%d segments and %d vertices, expected %d and %d",
                     (int)got.edgeCount, (int)got.vertexCount, (int)want.edgeCount,
                     (int)want.vertexCount);
            ok = 0;
        }
        if (ok && got.cellHash != want.cellHash) {
            snprintf(msg, sizeof msg, "cell hash %016llx, expected %016llx",
                     (unsigned long long)got.cellHash, (unsigned long long)want.cellHash);
            ok = 0;
        }
        /* Kept per case and added to the total only if the case passes, since a NaN-only
           difference may be followed by a real one. It is 0 or 1, so a case with several such
           differences still counts once. */
        int caseNanOnly = 0;
        if (ok && got.edgeHash != want.edgeHash) {
            if (nanRule == GOLDEN_ANY_NAN && got.edgeCanonicalHash == want.edgeCanonicalHash) {
                caseNanOnly = 1;
            } else {
                snprintf(msg, sizeof msg, "edge hash %016llx, expected %016llx",
                         (unsigned long long)got.edgeHash, (unsigned long long)want.edgeHash);
                ok = 0;
            }
        }
        if (ok && diagram_differs(&got.diagram, &want.diagram, nanRule, &caseNanOnly, msg,
                                  sizeof msg))
            ok = 0;
        if (ok) {
            nanOnly += caseNanOnly;
            ++passed;
        } else {
            ++failed;
            printf("FAILED %s (n %d): %s\n", c.name, (int)c.n, msg);
        }
        /* Comes after the failure is printed and runs for passed and failed cases alike. A case
           that could not be read was already freed by golden_graph_read. */
        golden_free(&c);
    }
    fclose(in);
    /* A format error ends the run, because parsing doesn't look for the start of the next case. It
       adds one failure, so the cases that passed before it can't make the file succeed. */
    if (status < 0) {
        printf("golden graph: %s: %s\n", path, msg);
        ++failed;
    }
    if (nanOnly > 0)
        printf("golden graph: %d cases differ from the reference only in NaN outputs\n", nanOnly);
    printf("golden graph: %d passed, %d failed\n", passed, failed);
    /* A file with no cases also returns 1, so an empty data file can't pass for a successful
       check. */
    return failed == 0 && passed > 0 ? 0 : 1;
}
