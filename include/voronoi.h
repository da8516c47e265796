/*
 * voronoi: the Voronoi diagram of a set of points in the plane, computed
 * with Fortune's sweep and returned as line segments clipped to a box.
 *
 * The library's whole interface is the one function below, and the version
 * of this header.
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
 * the most recently found segment comes first.
 *
 * Returns the number of segments written. Each output array needs room for
 * VORONOI_MAX_SEGMENTS(numSites) = max(0, 4 * numSites - 5) values; nothing
 * past the returned count is written. Fewer than two sites return 0 and write nothing; a count of 0
 * or below reads neither site array.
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
