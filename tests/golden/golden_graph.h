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
 *   diagram V E R T H GH CH CC RH RC FH
 *                        the diagram handle of the case's sites and box:
 *                        V vertices, E edges, R ring entries, T triangles,
 *                        H hull sites; FNV-1a GH of, in turn, each vertex's
 *                        x and y, each edge's vertex1 vertex2 site1 site2,
 *                        the n + 1 ring offsets, the ring entries, the
 *                        triangles' corners and the hull; CH of each site's
 *                        centroid x, y and area; RH of each site's x and y
 *                        after GOLDEN_RELAX_STEPS steps of voronoi_relax;
 *                        CC and RC: CH and RH with every NaN canonical
 *                        (7ff8000000000000, 7fc00000); FH of the nearest
 *                        site of each golden_diagram_queries point
 *   end
 *
 * Every hash is over 32-bit words, low byte first; a double is its low word
 * then its high word.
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

typedef int32_t(VORONOI_CALL *golden_diagram_create_fn)(int32_t, float, float, float, float,
                                                        const float *, const float *,
                                                        voronoi_diagram **);
typedef void(VORONOI_CALL *golden_diagram_free_fn)(voronoi_diagram *);
typedef int32_t(VORONOI_CALL *golden_diagram_vertices_fn)(const voronoi_diagram *, double *,
                                                          double *, int32_t);
typedef int32_t(VORONOI_CALL *golden_diagram_edges_fn)(const voronoi_diagram *, int32_t *,
                                                       int32_t *, int32_t *, int32_t *, int32_t);
typedef int32_t(VORONOI_CALL *golden_diagram_cells_fn)(const voronoi_diagram *, int32_t *,
                                                       int32_t *, int32_t);
typedef int32_t(VORONOI_CALL *golden_diagram_sites_fn)(const voronoi_diagram *, int32_t *,
                                                       int32_t);
typedef int32_t(VORONOI_CALL *golden_diagram_find_fn)(const voronoi_diagram *, int32_t,
                                                      const double *, const double *,
                                                      int32_t *);
typedef int32_t(VORONOI_CALL *golden_diagram_centroids_fn)(const voronoi_diagram *, double *,
                                                           double *, double *);
typedef int32_t(VORONOI_CALL *golden_relax_fn)(int32_t, float, float, float, float,
                                               const float *, const float *, int32_t, float *,
                                               float *);

typedef struct {
    golden_edges_fn edges;
    golden_cells_fn cells;
    golden_diagram_create_fn diagramCreate;
    golden_diagram_free_fn diagramFree;
    golden_diagram_vertices_fn diagramVertices;
    golden_diagram_edges_fn diagramEdges;
    golden_diagram_cells_fn diagramCells;
    golden_diagram_sites_fn diagramTriangles;
    golden_diagram_sites_fn diagramHull;
    golden_diagram_find_fn diagramFind;
    golden_diagram_centroids_fn diagramCentroids;
    golden_relax_fn relax;
} golden_graph_fns;

/* The functions of the graph library this program is linked with. */
#define GOLDEN_GRAPH_LINKED_FNS                                                        \
    {voronoi_edges,         voronoi_cells,         voronoi_diagram_create,            \
     voronoi_diagram_free,  voronoi_diagram_vertices, voronoi_diagram_edges,          \
     voronoi_diagram_cells, voronoi_diagram_triangles, voronoi_diagram_hull,          \
     voronoi_diagram_find,  voronoi_diagram_centroids, voronoi_relax}

#define GOLDEN_RELAX_STEPS 2

typedef struct {
    int32_t vertexCount;
    int32_t edgeCount;
    int32_t ringCount;
    int32_t triangleCount;
    int32_t hullCount;
    uint64_t graphHash;
    uint64_t centroidHash;
    uint64_t centroidCanonicalHash;
    uint64_t relaxHash;
    uint64_t relaxCanonicalHash;
    uint64_t findHash;
} golden_diagram_result;

typedef struct {
    int32_t edgeCount;
    uint64_t edgeHash;
    uint64_t edgeCanonicalHash;
    int32_t vertexCount;
    uint64_t cellHash;
    golden_diagram_result diagram;
} golden_graph_result;

/* The query points of a case for voronoi_diagram_find, in double: with t in
   GOLDEN_QUERY_STEPS, the points (X1 + tx (X2 - X1), Y1 + ty (Y2 - Y1)) of
   the box, ty outer, then the first GOLDEN_QUERY_SITES sites themselves.
   Writes at most GOLDEN_QUERY_MAX points and returns their number. */
#define GOLDEN_QUERY_STEPS {-0.5, 0, 0.25, 0.5, 0.75, 1, 1.5}
#define GOLDEN_QUERY_STEP_COUNT 7
#define GOLDEN_QUERY_SITES 8
#define GOLDEN_QUERY_MAX (GOLDEN_QUERY_STEP_COUNT * GOLDEN_QUERY_STEP_COUNT + GOLDEN_QUERY_SITES)
int32_t golden_diagram_queries(const golden_case *c, double *x, double *y);

/* Makes the case's diagram handle and reads every getter (first asking for
   each count with capacity 0, then offering one item too few, then exactly
   enough), the centroids, the relaxation and the nearest sites, with guarded
   arrays. 1 on success; 0 with msg set when a call failed, disagreed with
   itself or wrote where it may not. */
int golden_diagram_compute(const golden_graph_fns *fns, const golden_case *c,
                           golden_diagram_result *r, char *msg, size_t msgSize);

/* Runs both functions and the diagram on the case with guarded arrays. 1 on success; 0 with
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
