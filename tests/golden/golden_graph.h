/*
 * Golden cases of the graph library: the inputs of cases.txt, each with the
 * count and hash of voronoi_edges' output and of voronoi_cells' output.
 * Plain C, shared by the native and cross-built checkers, the generator and
 * the Windows host.
 *
 * File format (graph_cases.txt), as golden.h's up to the expectation:
 *
 *   case NAME / box ... / sites ... or random ...
 *   graph K EH EC V CH   K segments, FNV-1a EH of their bits and site
 *                        indices (EC: the same with every NaN as 7fc00000),
 *                        V cell vertices, FNV-1a CH of the offsets and the
 *                        bits of every vertex
 *   end
 */
#ifndef VORONOI_GOLDEN_GRAPH_H
#define VORONOI_GOLDEN_GRAPH_H

#include "golden.h"
#include "voronoi_graph.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t(VORONOI_CALL *golden_edges_fn)(int32_t, float, float, float, float, float,
                                               const float *, const float *, float *, float *,
                                               float *, float *, int32_t *, int32_t *);
typedef int32_t(VORONOI_CALL *golden_cells_fn)(int32_t, float, float, float, float, float,
                                               const float *, const float *, int32_t *,
                                               double *, double *, int32_t);

typedef struct {
    golden_edges_fn edges;
    golden_cells_fn cells;
} golden_graph_fns;

typedef struct {
    int32_t edgeCount;
    uint64_t edgeHash;
    uint64_t edgeCanonicalHash;
    int32_t vertexCount;
    uint64_t cellHash;
} golden_graph_result;

/* Runs both functions on the case with guarded arrays. 1 on success; 0 with
   msg set when a call wrote past its result, returned an error or ran out
   of memory. */
int golden_graph_compute(const golden_graph_fns *fns, const golden_case *c,
                         golden_graph_result *r, char *msg, size_t msgSize);

/* Reads the next case of a graph file: 1, 0 at the end, -1 on an error. */
int golden_graph_read(FILE *in, golden_case *c, golden_graph_result *r, char *err,
                      size_t errSize);
void golden_graph_write(FILE *out, const golden_case *c, const golden_graph_result *r);

/* Checks every case of the file and prints each failure and the summary
   "golden graph: N passed, M failed". 0 when all passed and there was one. */
int golden_graph_check_file(const golden_graph_fns *fns, const char *path, int nanRule);

#ifdef __cplusplus
}
#endif

#endif
