/* Running the graph library's golden cases and reading and writing their
   file. */
#include "golden_graph.h"

#include <stdlib.h>
#include <string.h>

#define GUARD 8
#define CANARY_SITE (-0x5EED)
#define CANARY_BITS 0xCAFEF00Du

static void fnv_bytes(uint64_t *h, const void *data, size_t size) {
    const unsigned char *p = (const unsigned char *)data;
    /* Little-endian on every tested platform; the value, not the memory, is
       hashed, byte by byte from the lowest. */
    for (size_t i = 0; i < size; ++i) {
        *h ^= p[i];
        *h *= UINT64_C(0x100000001B3);
    }
}

static void fnv_u32(uint64_t *h, uint32_t v) {
    unsigned char b[4];
    for (int i = 0; i < 4; ++i) b[i] = (unsigned char)(v >> (8 * i));
    fnv_bytes(h, b, 4);
}

static void fnv_double(uint64_t *h, double v) {
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    fnv_u32(h, (uint32_t)bits);
    fnv_u32(h, (uint32_t)(bits >> 32));
}

static uint32_t float_bits(float v, int canonicalNan) {
    const uint32_t bits = golden_bits(v);
    return canonicalNan && (bits & 0x7FFFFFFFu) > 0x7F800000u ? 0x7FC00000u : bits;
}

static int run_edges(const golden_graph_fns *fns, const golden_case *c, golden_graph_result *r,
                     char *msg, size_t msgSize) {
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
        if (k < 0 || (size_t)k > room - GUARD) {
            snprintf(msg, msgSize, "voronoi_edges returned %d", (int)k);
            ok = 0;
        }
        for (size_t j = ok ? (size_t)k : room; j < room; ++j)
            for (int a = 0; a < 4; ++a)
                if (golden_bits(f[a * room + j]) != CANARY_BITS || (a < 2 && s[a * room + j] != CANARY_SITE)) {
                    snprintf(msg, msgSize, "voronoi_edges wrote past its count %d", (int)k);
                    ok = 0;
                }
        if (ok) {
            uint64_t h = UINT64_C(0xCBF29CE484222325), hc = h;
            for (int32_t j = 0; j < k; ++j) {
                for (int a = 0; a < 4; ++a) {
                    fnv_u32(&h, float_bits(f[a * room + (size_t)j], 0));
                    fnv_u32(&hc, float_bits(f[a * room + (size_t)j], 1));
                }
                for (int a = 0; a < 2; ++a) {
                    fnv_u32(&h, (uint32_t)s[a * room + (size_t)j]);
                    fnv_u32(&hc, (uint32_t)s[a * room + (size_t)j]);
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
    const size_t capacity = (size_t)VORONOI_GRAPH_MAX_CELL_VERTICES(c->n);
    const size_t room = capacity + GUARD;
    int32_t *offsets = malloc(((size_t)c->n + 1) * sizeof(int32_t));
    double *v = malloc(2 * room * sizeof(double));
    int ok = offsets != NULL && v != NULL;
    if (!ok) snprintf(msg, msgSize, "out of memory");
    for (size_t j = 0; ok && j < 2 * room; ++j) v[j] = -0.125;
    if (ok) {
        const int32_t total = fns->cells(c->n, c->box[0], c->box[1], c->box[2], c->box[3],
                                         c->minDistance, c->x, c->y, offsets, v, v + room,
                                         (int32_t)capacity);
        if (total < 0 || (size_t)total > capacity || offsets[0] != 0 || offsets[c->n] != total) {
            snprintf(msg, msgSize, "voronoi_cells returned %d", (int)total);
            ok = 0;
        }
        for (size_t j = ok ? (size_t)total : room; j < room; ++j)
            if (v[j] != -0.125 || v[room + j] != -0.125) {
                snprintf(msg, msgSize, "voronoi_cells wrote past its count %d", (int)total);
                ok = 0;
            }
        if (ok) {
            uint64_t h = UINT64_C(0xCBF29CE484222325);
            for (int32_t i = 0; i <= c->n; ++i) fnv_u32(&h, (uint32_t)offsets[i]);
            for (int32_t j = 0; j < total; ++j) {
                fnv_double(&h, v[j]);
                fnv_double(&h, v[room + (size_t)j]);
            }
            r->vertexCount = total;
            r->cellHash = h;
        }
    }
    free(offsets);
    free(v);
    return ok;
}

int golden_graph_compute(const golden_graph_fns *fns, const golden_case *c,
                         golden_graph_result *r, char *msg, size_t msgSize) {
    memset(r, 0, sizeof *r);
    return run_edges(fns, c, r, msg, msgSize) && run_cells(fns, c, r, msg, msgSize);
}

static int read_hex(FILE *in, uint64_t *value, int base) {
    char tok[80], *end;
    if (!golden_next_token(in, tok, sizeof tok)) return 0;
    *value = (uint64_t)strtoull(tok, &end, base);
    return end != tok && *end == '\0';
}

int golden_graph_read(FILE *in, golden_case *c, golden_graph_result *r, char *err,
                      size_t errSize) {
    const int status = golden_read_input(in, c, err, errSize);
    if (status != 1) return status;
    char tok[80];
    uint64_t k = 0, v = 0;
    const int ok = golden_next_token(in, tok, sizeof tok) && strcmp(tok, "graph") == 0 &&
                   read_hex(in, &k, 10) && read_hex(in, &r->edgeHash, 16) &&
                   read_hex(in, &r->edgeCanonicalHash, 16) && read_hex(in, &v, 10) &&
                   read_hex(in, &r->cellHash, 16) && golden_next_token(in, tok, sizeof tok) &&
                   strcmp(tok, "end") == 0 && k <= 0x7FFFFFFFu && v <= 0x7FFFFFFFu;
    if (!ok) {
        snprintf(err, errSize, "case '%s': expected 'graph K EH EC V CH end'", c->name);
        golden_free(c);
        return -1;
    }
    r->edgeCount = (int32_t)k;
    r->vertexCount = (int32_t)v;
    return 1;
}

void golden_graph_write(FILE *out, const golden_case *c, const golden_graph_result *r) {
    golden_write_input(out, c);
    fprintf(out, "graph %d %016llx %016llx %d %016llx\nend\n", (int)r->edgeCount,
            (unsigned long long)r->edgeHash, (unsigned long long)r->edgeCanonicalHash,
            (int)r->vertexCount, (unsigned long long)r->cellHash);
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
    while ((status = golden_graph_read(in, &c, &want, msg, sizeof msg)) == 1) {
        int ok = golden_graph_compute(fns, &c, &got, msg, sizeof msg);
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
        if (ok && got.edgeHash != want.edgeHash) {
            if (nanRule == GOLDEN_ANY_NAN && got.edgeCanonicalHash == want.edgeCanonicalHash) {
                ++nanOnly;
            } else {
                snprintf(msg, sizeof msg, "edge hash %016llx, expected %016llx",
                         (unsigned long long)got.edgeHash, (unsigned long long)want.edgeHash);
                ok = 0;
            }
        }
        if (ok) {
            ++passed;
        } else {
            ++failed;
            printf("FAILED %s (n %d): %s\n", c.name, (int)c.n, msg);
        }
        golden_free(&c);
    }
    fclose(in);
    if (status < 0) {
        printf("golden graph: %s: %s\n", path, msg);
        ++failed;
    }
    if (nanOnly > 0)
        printf("golden graph: %d cases differ from the reference only in NaN outputs\n", nanOnly);
    printf("golden graph: %d passed, %d failed\n", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}
