/*
 * voronoi_graph: the Voronoi diagram with its topology. Next to the plain
 * segments of voronoi(), it names the two sites of every segment, gives each
 * site's cell as a convex polygon clipped to the box, and each site's
 * neighbours, from the same sweep as libvoronoi; and the diagram as a
 * planar graph with shared vertices, its Delaunay triangles, hull,
 * nearest-site lookup and Lloyd relaxation, decided exactly
 * (voronoi_diagram_*). In its own library (libvoronoi_graph,
 * voronoi_graph.dll); voronoi.h's one function is not part of it.
 *
 * No function keeps state between calls beyond the diagram handle that the
 * caller holds; every function may be called from many threads at once (a
 * handle may be read by many, and freed by one after them), and writes
 * nothing when it fails.
 */
#ifndef VORONOI_GRAPH_H
#define VORONOI_GRAPH_H

#include <stdint.h>

/* The conventions of voronoi.h, which this header does not include: the
   graph library does not export voronoi(). Either header may come first. */
#ifndef VORONOI_CALL
#if defined(_WIN32) && !defined(_WIN64)
#define VORONOI_CALL __stdcall
#else
#define VORONOI_CALL
#endif
#endif

#ifndef VORONOI_EXPORT
#if defined(_WIN32)
#if defined(VORONOI_BUILDING_LIBRARY)
#define VORONOI_EXPORT __declspec(dllexport)
#else
#define VORONOI_EXPORT
#endif
#elif defined(__GNUC__)
#define VORONOI_EXPORT __attribute__((visibility("default")))
#else
#define VORONOI_EXPORT
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Negative results. */
#define VORONOI_GRAPH_ERROR_OUT_OF_MEMORY (-1)
#define VORONOI_GRAPH_ERROR_INVALID_ARGUMENT (-2)
/* The result would not fit the 32-bit count (billions of vertices). */
#define VORONOI_GRAPH_ERROR_TOO_LARGE (-3)

/* Capacities that always suffice for n sites. The sweep makes at most
   3n - 3 bisectors, so the sites have 6n - 6 neighbours between them, and
   a cell has at most 4 + (its neighbour count) vertices. The segments are
   voronoi()'s: VORONOI_MAX_SEGMENTS is voronoi.h's text, repeated so that
   this header stands alone; a compiler diagnoses the two if they differ. */
#define VORONOI_MAX_SEGMENTS(n) ((n) >= 2 ? 4 * (int64_t)(n) - 5 : (int64_t)0)
#define VORONOI_GRAPH_MAX_SEGMENTS(n) VORONOI_MAX_SEGMENTS(n)
#define VORONOI_GRAPH_MAX_NEIGHBOURS(n) ((n) >= 2 ? 6 * (int64_t)(n) - 6 : (int64_t)0)
#define VORONOI_GRAPH_MAX_CELL_VERTICES(n) ((n) >= 1 ? 10 * (int64_t)(n) - 6 : (int64_t)0)

/*
 * voronoi() with the sites of each segment: the same arguments, the same
 * count, order and bits of the segments, the same capacity rule (each output
 * array has room for max(0, 4 * numSites - 5) entries). Segment j lies on
 * the bisector of sites outSite1[j] and outSite2[j] (indices into siteX and
 * siteY). outSite1[j] is the site with the smaller y (of two with equal y,
 * the smaller x): the order of positions, not of indices, so outSite1[j]
 * is the larger index about as often as the smaller; a pair with a NaN
 * coordinate, which has no such order, keeps the sweep's. A repeated site
 * is named by its first copy in the input. An index is -1 only where the
 * sweep's arithmetic on NaN input leaves a segment without an input site.
 *
 * Returns the number of segments k >= 0. Fewer than two sites return 0 and
 * write nothing; then the output arrays may be null. Negative results, with
 * nothing written: VORONOI_GRAPH_ERROR_INVALID_ARGUMENT for a negative
 * numSites, null site arrays with numSites > 0, or a null output array with
 * numSites >= 2, as for voronoi_cells and voronoi_neighbours (voronoi()
 * itself returns 0 for a negative count); VORONOI_GRAPH_ERROR_OUT_OF_MEMORY.
 */
VORONOI_EXPORT int32_t VORONOI_CALL voronoi_edges(int32_t numSites,
                                                  float borderX1, float borderX2,
                                                  float borderY1, float borderY2,
                                                  float minDistance,
                                                  const float *siteX, const float *siteY,
                                                  float *outX1, float *outY1,
                                                  float *outX2, float *outY2,
                                                  int32_t *outSite1, int32_t *outSite2);

/*
 * The cell of every site, clipped to the box, as a convex polygon: cell i is
 * the vertices (vertexX[v], vertexY[v]) for v from cellOffsets[i] to
 * cellOffsets[i + 1] - 1, counter-clockwise, the first vertex not repeated
 * at the end. cellOffsets has numSites + 1 entries, cellOffsets[0] = 0.
 *
 * Each cell is the box intersected with the half-planes of the site's
 * neighbours that the sweep found (see voronoi_neighbours), computed in
 * double precision from the input floats (not from the float ends of the
 * segments), at any size of the box against the sites' spacing: the line
 * of each edge comes from its two sites alone, so the two cells beside it
 * share it to the bit and cross the box at the same point, and their common
 * vertices agree up to rounding; the cells tile the box. Rounding is
 * relative to the distances from the box's centre: in a box smaller than
 * about 2^-50 of the sites' distance from it the edges' positions are that
 * rounding, though the cells still tile the box.
 *
 * Empty cells (no vertices): later copies of a repeated site (the first copy
 * has the cell); sites with a NaN or infinite coordinate, which are left out
 * of this function's sweep, so that they do not disturb the cells of the
 * others; sites whose cell misses the box or only touches it; every cell
 * when the box is not finite or has no area. A site outside the box may
 * still have a cell: the part of it inside the box.
 *
 * Sites closer together than minDistance lose their common edge, as in
 * voronoi(): neither cell is cut by the other's half-plane. Each of the two
 * then contains the cell it has without the filter and reaches across
 * their common edge into the other's, so the two overlap there instead of
 * tiling the box; every other cell is unchanged.
 *
 * Returns V, the total number of vertices, when V <= vertexCapacity, with
 * every array written. When V > vertexCapacity the vertex arrays are left
 * untouched, cellOffsets is still written (so the caller learns every
 * cell's size) and V is returned: call again with a capacity of at least V.
 * A capacity of at least VORONOI_GRAPH_MAX_CELL_VERTICES(numSites) always
 * suffices and saves the function a second pass over the cells. After the
 * sweep a cell of d neighbours costs O(d log d). cellOffsets may be null
 * (then it is not written), and the vertex arrays may be null when
 * vertexCapacity is 0, e.g. to ask for V alone.
 *
 * Negative results, with nothing written: VORONOI_GRAPH_ERROR_INVALID_ARGUMENT
 * for a negative numSites or vertexCapacity, null site arrays with
 * numSites > 0 or null vertex arrays with vertexCapacity > 0;
 * VORONOI_GRAPH_ERROR_OUT_OF_MEMORY; VORONOI_GRAPH_ERROR_TOO_LARGE.
 */
VORONOI_EXPORT int32_t VORONOI_CALL voronoi_cells(int32_t numSites,
                                                  float borderX1, float borderX2,
                                                  float borderY1, float borderY2,
                                                  float minDistance,
                                                  const float *siteX, const float *siteY,
                                                  int32_t *cellOffsets,
                                                  double *vertexX, double *vertexY,
                                                  int32_t vertexCapacity);

/*
 * The neighbours of every site whose half-planes make its cell: the pairs
 * the sweep made a bisector for (the Delaunay neighbours), whether or not
 * their edge crosses a box (none is taken), without pairs closer than
 * minDistance, without sites that have a NaN or infinite coordinate (left
 * out of the sweep, as in voronoi_cells), and with repeated sites merged
 * into their first copy (later copies have no neighbours). Site i's
 * neighbours are neighbours[neighbourOffsets[i] .. neighbourOffsets[i+1]-1],
 * in increasing order, each once; j is a neighbour of i exactly when i is
 * one of j. neighbourOffsets has numSites + 1 entries.
 *
 * Where four or more sites lie on one circle (as in a grid), the sweep
 * pairs some of them across the circle although their common edge has zero
 * length: such pairs are neighbours here, with a zero-length segment in
 * voronoi_edges. To keep only pairs with an edge of non-zero length, take
 * the site pairs of voronoi_edges' segments whose ends differ, with a box
 * that holds the diagram's vertices.
 *
 * The sweep runs in float arithmetic, like voronoi(), on the finite sites
 * multiplied by a power of two (exact) when their largest |coordinate| is
 * above 2^61 or below 2^-32, which would overflow or underflow it; so the
 * neighbours do not depend on the sites' scale, from subnormal coordinates
 * to FLT_MAX. Its float arithmetic limits what it sees of sites much
 * closer to each other than to their other neighbours: the vertex of two
 * nearly parallel bisectors is found only to float rounding, and where
 * that puts it on the wrong side the pair is not found. Measured with
 * three sites, two of them a fraction r of their distance from the third
 * apart: no miss at r = 3e-3, 0.15 % at 1e-3, about 12 % from 1e-4 down.
 * Such a pair then misses each other as neighbours, and their two cells
 * overlap. On large inputs the same rounding can send the sweep wrong over
 * a band of the plane: 2e6 uniform float sites in the unit square gave
 * 19160 sites (about 1 %) whose neighbour count differs from the exact
 * Delaunay triangulation's (another such set, 675). The diagram handle
 * below decides exactly: its triangles give the exact neighbours.
 *
 * Returns N, the total number of entries, under the same capacity rule as
 * voronoi_cells: neighbours is written only when N <= capacity,
 * neighbourOffsets whenever the result is not negative (it may be null);
 * VORONOI_GRAPH_MAX_NEIGHBOURS(numSites) always suffices. The same negative
 * results as voronoi_cells.
 */
VORONOI_EXPORT int32_t VORONOI_CALL voronoi_neighbours(int32_t numSites, float minDistance,
                                                       const float *siteX, const float *siteY,
                                                       int32_t *neighbourOffsets,
                                                       int32_t *neighbours, int32_t capacity);

/*
 * The diagram as a planar graph, with its Delaunay triangles and convex hull,
 * kept in an opaque handle that the functions below read.
 *
 * voronoi_diagram_create triangulates the sites once and builds everything;
 * the getters copy parts out. A handle never changes after it is made, so
 * any number of threads may read one handle at once; it is freed once, by
 * voronoi_diagram_free, after its last reader. Sites with a NaN or infinite
 * coordinate are left out (no cell, no triangle, never found); a repeated
 * site is represented by its first copy in the input (later copies have an
 * empty cell and appear in no triangle and no hull). Unlike voronoi() and
 * voronoi_cells there is no minimum distance: every pair of distinct sites
 * keeps its edge, so the cells tile the box.
 *
 * Exact: every decision (which side of a line a site lies, whether it lies
 * inside a circle through three others) is taken exactly on the input
 * floats, so the triangles are a Delaunay triangulation of the sites
 * themselves at every scale and for every arrangement (grids, circles,
 * sites an ulp apart), and the graph is its dual. This is not the sweep of
 * voronoi(), whose float arithmetic decides such cases by rounding (see
 * voronoi_neighbours); where that sweep is wrong, the two disagree.
 *
 * The graph, clipped to the box:
 *  - vertices: each Voronoi vertex where edges inside the box meet, once,
 *    at the centre of the circle through its sites, computed in double
 *    precision from the input floats (from the triangle's two shorter
 *    sides); then the points where edges leave the box; then the box's
 *    corners. Where four or more sites lie on one circle (exactly, in the
 *    input floats), their cells meet at one vertex; neighbouring vertices
 *    whose centres round to the same point are one vertex too, so no edge
 *    has length zero (distinct vertices far apart in the graph may still
 *    round to one point where the sites span many orders of magnitude).
 *  - edges: pairs of vertex indices with the two sites whose cells they
 *    separate (site1 < site2; site1's cell lies to the left of the way
 *    from vertex1 to vertex2), then the pieces of the box's sides, which
 *    have site2 = -1 (site1 is the cell they bound). Every edge has two
 *    different vertices.
 *  - cells: each site's cell as a counter-clockwise ring of vertex indices,
 *    the first not repeated at the end. Two cells that share an edge share
 *    its two vertex indices, so the graph is planar: V - E + F = 1, with F
 *    the non-empty cells.
 * Triangles: the Delaunay triangles, counter-clockwise triples of site
 * indices (first copies). Where four or more sites lie on one circle, any
 * of their triangulations is Delaunay; the one given depends only on the
 * input, the same on every platform.
 * Hull: the convex hull of the distinct finite sites, counter-clockwise,
 * starting at the lowest site (smallest y, then smallest x), without sites
 * on its edges between two corners. One distinct site gives a hull of one;
 * sites all on one line give its two ends and no triangles.
 *
 * Cost: O(n log n) time (sorting; every other step is linear in practice);
 * the handle keeps about 145 bytes per site, and creating it peaks at about
 * 320 bytes per site beyond the inputs.
 * Returns 0 with *diagram set, or a negative result with *diagram = NULL:
 * VORONOI_GRAPH_ERROR_INVALID_ARGUMENT (a negative numSites, null site
 * arrays with numSites > 0, a null diagram), OUT_OF_MEMORY, TOO_LARGE.
 * A box that is not finite or has no area gives no vertices, edges or cells
 * (the triangles and the hull do not depend on the box).
 */
typedef struct voronoi_diagram voronoi_diagram;

VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_create(int32_t numSites,
                                                           float borderX1, float borderX2,
                                                           float borderY1, float borderY2,
                                                           const float *siteX,
                                                           const float *siteY,
                                                           voronoi_diagram **diagram);

/* Frees the handle; a null handle is ignored. */
VORONOI_EXPORT void VORONOI_CALL voronoi_diagram_free(voronoi_diagram *diagram);

/*
 * The getters follow one rule: each returns the number of items it has
 * (vertices, edges, ring entries, triangles or hull sites) and writes them
 * only when that number is at most capacity (so capacity 0 with null arrays
 * asks for the number). A null diagram, a negative capacity, or null arrays
 * with a positive capacity return VORONOI_GRAPH_ERROR_INVALID_ARGUMENT.
 */
VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_vertices(const voronoi_diagram *diagram,
                                                             double *x, double *y,
                                                             int32_t capacity);

VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_edges(const voronoi_diagram *diagram,
                                                          int32_t *vertex1, int32_t *vertex2,
                                                          int32_t *site1, int32_t *site2,
                                                          int32_t capacity);

/* Site i's ring is vertices[offsets[i] .. offsets[i + 1] - 1]; offsets has
   numSites + 1 entries and is written whenever the result is not negative
   (it may be null). */
VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_cells(const voronoi_diagram *diagram,
                                                          int32_t *offsets, int32_t *vertices,
                                                          int32_t capacity);

/* Triangle t is corners[3t], corners[3t + 1], corners[3t + 2]; capacity
   counts triangles. */
VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_triangles(const voronoi_diagram *diagram,
                                                              int32_t *corners,
                                                              int32_t capacity);

VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_hull(const voronoi_diagram *diagram,
                                                         int32_t *sites, int32_t capacity);

/*
 * The nearest site to each query point (x[q], y[q]): its index (a first
 * copy) in nearest[q], or -1 for a query with a NaN coordinate or when the
 * diagram has no finite site. Distances are compared exactly, so the answer
 * is a nearest site of the input floats; of sites at exactly the same
 * distance, the one of smallest index, on every platform and whatever the
 * other queries of the call. The queries search a k-d tree over the
 * findable sites: O(log n) each among or near the sites, tens of
 * microseconds for one 1e30 away. A query with an infinite coordinate finds
 * the limit of the nearest site as it goes to infinity along its line (for
 * x = +inf and finite y, a site of largest x, of those the nearest in y;
 * likewise -inf, and y; both infinite: a site farthest along the diagonal
 * (sign x, sign y), of those the nearest the origin). Queries in order
 * along a path cost less: each search starts from the answer before it.
 * Returns numQueries, or INVALID_ARGUMENT (a null diagram, a negative
 * numQueries, null arrays with numQueries > 0).
 */
VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_find(const voronoi_diagram *diagram,
                                                         int32_t numQueries,
                                                         const double *x, const double *y,
                                                         int32_t *nearest);

/*
 * Each cell's area and centroid (numSites entries each; any array may be
 * null): area 0 and a NaN centroid for an empty cell. Returns numSites, or
 * INVALID_ARGUMENT for a null diagram.
 */
VORONOI_EXPORT int32_t VORONOI_CALL voronoi_diagram_centroids(const voronoi_diagram *diagram,
                                                              double *centroidX,
                                                              double *centroidY,
                                                              double *area);

/*
 * Lloyd relaxation: iterations times, every site with a non-empty cell
 * moves to its cell's centroid (rounded to float); the others stay.
 * outX/outY receive the sites (numSites each) and may be siteX/siteY
 * themselves. Returns 0, or the negative results of voronoi_diagram_create
 * (also for a negative iterations count or null output arrays), with the
 * output arrays then unchanged.
 */
VORONOI_EXPORT int32_t VORONOI_CALL voronoi_relax(int32_t numSites, float borderX1,
                                                  float borderX2, float borderY1,
                                                  float borderY2, const float *siteX,
                                                  const float *siteY, int32_t iterations,
                                                  float *outX, float *outY);

#ifdef __cplusplus
}
#endif

#endif /* VORONOI_GRAPH_H */
