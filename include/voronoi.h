/*
 * voronoi: the Voronoi diagram of a set of points in the plane, computed
 * with Fortune's sweep and returned as line segments clipped to a box.
 *
 * The library's whole interface is the one function below, the bound on
 * its output and the version of this header.
 */
#ifndef VORONOI_H
#define VORONOI_H

#include <stdint.h>

/* The release: the build, the packages and the Python binding take their
   version from these three lines. */
#define VORONOI_VERSION_MAJOR 1
#define VORONOI_VERSION_MINOR 0
#define VORONOI_VERSION_PATCH 0

#define VORONOI_VERSION_TEXT_(n) #n
#define VORONOI_VERSION_TEXT(n) VORONOI_VERSION_TEXT_(n)
/* "MAJOR.MINOR.PATCH", e.g. "1.0.0". */
#define VORONOI_VERSION_STRING                                             \
    VORONOI_VERSION_TEXT(VORONOI_VERSION_MAJOR) "."                        \
    VORONOI_VERSION_TEXT(VORONOI_VERSION_MINOR) "."                        \
    VORONOI_VERSION_TEXT(VORONOI_VERSION_PATCH)

/* 32-bit Windows hosts call through the Windows API convention: the callee
   pops its 48 bytes of arguments. Everywhere else the platform default. */
#if defined(_WIN32) && !defined(_WIN64)
#define VORONOI_CALL __stdcall
#else
#define VORONOI_CALL
#endif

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

/* The most segments that n sites give: the room each of voronoi()'s four
   output arrays needs. */
#define VORONOI_MAX_SEGMENTS(n) ((n) >= 2 ? 4 * (int64_t)(n) - 5 : (int64_t)0)

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Computes the Voronoi edges of the numSites sites (siteX[i], siteY[i]),
 * clipped to the box spanned by borderX1..borderX2 and borderY1..borderY2
 * (either order). The edge of two sites closer together than minDistance is
 * left out. Segment j runs from (outX1[j], outY1[j]) to (outX2[j], outY2[j]);
 * the most recently found segment first.
 *
 * Input: any float values. The sweep computes in float, for sites whose
 * largest |coordinate| lies between about 2^-32 and 2^61; beyond, its
 * arithmetic overflows or underflows and the edges are what the rounding
 * gives (voronoi_graph.h's cells and neighbours scale such sites first).
 * A count of 0 or below reads neither site array (they may be null).
 *
 * Output: returns the number of segments written. Each output array needs
 * room for VORONOI_MAX_SEGMENTS(numSites) = max(0, 4 * numSites - 5)
 * values; nothing past the returned count is written. Fewer than two sites
 * (or a negative count) return 0 and write nothing.
 *
 * Duplicates: a site repeated at the same coordinates enters once and adds
 * nothing. Segments can repeat: an edge that neither sweep event ends, such
 * as the one edge of two lone sites, comes out once for each of its sides;
 * and zero-length segments come out like any other. Distinct sites on one
 * horizontal or vertical line give the bisectors of neighbours on it, each
 * twice, where they cross the box.
 *
 * NaN and infinite coordinates (of sites or box) never crash the call or
 * take it past its bound; the edges near them are what the arithmetic
 * gives, the same bits on every call.
 *
 * Cost: O(n log n) time for scattered sites; inputs whose searches cross
 * long runs of crowded near-vertical bisectors in no proven order (sites on
 * a circle, a parabola or a slanted line, thin strips, sites spread over
 * many orders of magnitude) cost up to O(n^2). Memory: beyond the caller's
 * arrays, about 73 bytes per site at the peak for scattered sites, all
 * released before the call returns.
 *
 * Failure: a call that runs out of memory returns 0 and writes nothing,
 * which cannot be told from a diagram without segments.
 *
 * Threads: a call keeps no state and starts no threads; any number of calls
 * may run at once on different threads.
 */
VORONOI_EXPORT int32_t VORONOI_CALL voronoi(int32_t numSites,
                                            float borderX1, float borderX2,
                                            float borderY1, float borderY2,
                                            float minDistance,
                                            const float *siteX,
                                            const float *siteY,
                                            float *outX1, float *outY1,
                                            float *outX2, float *outY2);

#ifdef __cplusplus
}
#endif

#endif /* VORONOI_H */
