/*
 * A 32-bit Windows host of the graph DLL, written as a host without our
 * headers' help would: load it at run time, look up the plain names, call
 * through __stdcall pointers. Runs the graph golden cases and checks that
 * many calls in a row leave the stack as they found it.
 *
 *   voronoi_graph_host GRAPH_GOLDEN_FILE [DLL]
 */
#include <stdint.h>
#include <stdio.h>
#include <windows.h>

#include "golden_graph.h"

/* Under __stdcall the callee pops its own arguments, so these parameter lists must match the DLL's
   exactly. Here 14 arguments of 4 bytes make 56. */
typedef int32_t(__stdcall *EdgesFn)(int32_t numSites, float borderX1, float borderX2,
                                    float borderY1, float borderY2, float minDistance,
                                    const float *siteX, const float *siteY, float *outX1,
                                    float *outY1, float *outX2, float *outY2, int32_t *outSite1,
                                    int32_t *outSite2);
typedef int32_t(__stdcall *CellsFn)(int32_t numSites, float borderX1, float borderX2,
                                    float borderY1, float borderY2, float minDistance,
                                    const float *siteX, const float *siteY, int32_t *cellOffsets,
                                    double *vertexX, double *vertexY, int32_t vertexCapacity);
typedef int32_t(__stdcall *NeighboursFn)(int32_t numSites, float minDistance, const float *siteX,
                                         const float *siteY, int32_t *neighbourOffsets,
                                         int32_t *neighbours, int32_t capacity);

/* Left incomplete: the host only passes the pointer along and never looks inside. */
typedef struct voronoi_diagram Diagram;
typedef int32_t(__stdcall *CreateFn)(int32_t numSites, float borderX1, float borderX2,
                                     float borderY1, float borderY2, const float *siteX,
                                     const float *siteY, Diagram **diagram);
typedef void(__stdcall *FreeFn)(Diagram *diagram);
typedef int32_t(__stdcall *VerticesFn)(const Diagram *diagram, double *x, double *y,
                                       int32_t capacity);
typedef int32_t(__stdcall *DiagramEdgesFn)(const Diagram *diagram, int32_t *vertex1,
                                           int32_t *vertex2, int32_t *site1, int32_t *site2,
                                           int32_t capacity);
typedef int32_t(__stdcall *DiagramCellsFn)(const Diagram *diagram, int32_t *offsets,
                                           int32_t *vertices, int32_t capacity);
/* Shared by the triangle and hull getters, which take the same arguments. */
typedef int32_t(__stdcall *SitesFn)(const Diagram *diagram, int32_t *sites, int32_t capacity);
typedef int32_t(__stdcall *FindFn)(const Diagram *diagram, int32_t numQueries, const double *x,
                                   const double *y, int32_t *nearest);
typedef int32_t(__stdcall *CentroidsFn)(const Diagram *diagram, double *centroidX,
                                        double *centroidY, double *area);
typedef int32_t(__stdcall *RelaxFn)(int32_t numSites, float borderX1, float borderX2,
                                    float borderY1, float borderY2, const float *siteX,
                                    const float *siteY, int32_t iterations, float *outX,
                                    float *outY);

/* The looked-up entry points, filled once by main and then used for both the balance run and the
   golden cases. */
typedef struct {
    EdgesFn edges;
    CellsFn cells;
    NeighboursFn neighbours;
    CreateFn create;
    FreeFn free;
    VerticesFn vertices;
    DiagramEdgesFn diagramEdges;
    DiagramCellsFn diagramCells;
    SitesFn triangles;
    SitesFn hull;
    FindFn find;
    CentroidsFn centroids;
    RelaxFn relax;
} Exports;

/* Each round makes thirteen calls, 65,000 in all. One export that pops 4 bytes too few would move
   ESP by 20,000 bytes over the run. */
#define BALANCE_CALLS 5000

/* Reads ESP directly, so this builds only for 32-bit x86 with a compiler that takes GNU-style
   assembly. */
static uintptr_t stack_pointer(void) {
    uintptr_t sp;
    __asm__ volatile("movl %%esp, %0" : "=r"(sp));
    return sp;
}

/* A convention mismatch moves ESP by the argument bytes on every call. */
static __attribute__((noinline)) int stack_stays_balanced(const Exports *f) {
    static const float xs[] = {0, 4, 2, 7, 1}, ys[] = {0, 0, 3, 5, 6};
    static const double qx[] = {0.5, 6}, qy[] = {0.5, 6};
    /* Buffers are reused from call to call, and each holds the largest capacity passed with it:
       list is offered as 24, 15, 64, 21 and 5 entries in turn. */
    float x1[15], y1[15], x2[15], y2[15], rx[5], ry[5];
    int32_t s1[15], s2[15], offsets[6], list[64], list2[64], nearest[2];
    double vx[44], vy[44], area[5];
    /* volatile forces a real read after the loop, where the compiler could otherwise assume the
       constant. */
    volatile uint32_t canary = 0x5AFEC0DEu;
    int32_t mismatches = 0;
    const uintptr_t before = stack_pointer();
    for (int i = 0; i < BALANCE_CALLS; ++i) {
        /* Each comparison adds 1 for a failed call. What counts as success differs: a positive
           count for most getters, 0 for create and relax, the number of queries (2) for find and
           of sites (5) for centroids. */
        mismatches += f->edges(5, -10, 10, -10, 10, 0, xs, ys, x1, y1, x2, y2, s1, s2) <= 0;
        mismatches += f->cells(5, -10, 10, -10, 10, 0, xs, ys, offsets, vx, vy, 44) <= 0;
        mismatches += f->neighbours(5, 0, xs, ys, offsets, list, 24) <= 0;
        /* Reset in each round, so that a failed create cannot leave the handle freed in the round
           before. */
        Diagram *d = NULL;
        mismatches += f->create(5, -10, 10, -10, 10, xs, ys, &d) != 0;
        mismatches += f->vertices(d, vx, vy, 44) <= 0;
        mismatches += f->diagramEdges(d, s1, s2, list, list2, 15) <= 0;
        mismatches += f->diagramCells(d, offsets, list, 64) <= 0;
        mismatches += f->triangles(d, list, 21) <= 0;
        mismatches += f->hull(d, list, 5) <= 0;
        mismatches += f->find(d, 2, qx, qy, nearest) != 2;
        mismatches += f->centroids(d, vx, vy, area) != 5;
        /* Freed inside the loop, or 5000 diagrams would pile up. */
        f->free(d);
        mismatches += f->relax(5, -10, 10, -10, 10, xs, ys, 1, rx, ry) != 0;
    }
    const uintptr_t after = stack_pointer();
    if (after != before || canary != 0x5AFEC0DEu || mismatches != 0) {
        /* The difference is unsigned; the cast to long shows a downward move as a negative number. */
        printf("FAILED stack balance: ESP moved by %ld bytes over %d rounds, canary %08lx, "
               "%ld failed calls\n",
               (long)(after - before), BALANCE_CALLS, (unsigned long)canary, (long)mismatches);
        return 0;
    }
    printf("stack balanced over %d rounds of every export\n", BALANCE_CALLS);
    return 1;
}

/* Sets *failed but never clears it, so main can look up every name and report all the missing ones
   in one run. */
static FARPROC lookup(HMODULE dll, const char *name, int *failed) {
    FARPROC f = GetProcAddress(dll, name);
    if (f == NULL) {
        printf("FAILED: GetProcAddress(\"%s\"): error %lu\n", name, (unsigned long)GetLastError());
        *failed = 1;
    }
    return f;
}

int main(int argc, char **argv) {
    /* Wrong usage exits with 2, a failed check with 1. */
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s GRAPH_GOLDEN_FILE [DLL]\n", argv[0]);
        return 2;
    }
    /* Without a path, Windows finds the DLL by its usual search order. */
    HMODULE dll = LoadLibraryA(argc == 3 ? argv[2] : "voronoi_graph.dll");
    if (dll == NULL) {
        printf("FAILED: LoadLibrary: error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    int failed = 0;
    Exports f;
/* The detour through void (*)(void) keeps GCC from warning about a cast between unlike function
   types. */
#define LOOKUP(field, type, name) f.field = (type)(void (*)(void))lookup(dll, name, &failed)
    LOOKUP(edges, EdgesFn, "voronoi_edges");
    LOOKUP(cells, CellsFn, "voronoi_cells");
    LOOKUP(neighbours, NeighboursFn, "voronoi_neighbours");
    LOOKUP(create, CreateFn, "voronoi_diagram_create");
    LOOKUP(free, FreeFn, "voronoi_diagram_free");
    LOOKUP(vertices, VerticesFn, "voronoi_diagram_vertices");
    LOOKUP(diagramEdges, DiagramEdgesFn, "voronoi_diagram_edges");
    LOOKUP(diagramCells, DiagramCellsFn, "voronoi_diagram_cells");
    LOOKUP(triangles, SitesFn, "voronoi_diagram_triangles");
    LOOKUP(hull, SitesFn, "voronoi_diagram_hull");
    LOOKUP(find, FindFn, "voronoi_diagram_find");
    LOOKUP(centroids, CentroidsFn, "voronoi_diagram_centroids");
    LOOKUP(relax, RelaxFn, "voronoi_relax");
#undef LOOKUP
    /* Must come before the first call, as a missing export is a null pointer in f. */
    if (failed) return 1;
    /* The number after @ is the size of the arguments: 14 * 4 = 56 for the edges, 12 * 4 = 48 for
       the cells. Toolchains differ on the leading underscore, so one name of each form is tried. */
    if (GetProcAddress(dll, "_voronoi_edges@56") != NULL ||
        GetProcAddress(dll, "voronoi_cells@48") != NULL || GetProcAddress(dll, "voronoi") != NULL) {
        printf("FAILED: a decorated name or voronoi itself is exported as well\n");
        failed = 1;
    }
    /* From here a failure is only noted, so the golden cases run even after a stack fault. */
    if (!stack_stays_balanced(&f)) failed = 1;
    /* Filled by position, so the order must follow the struct's declaration. The neighbours export
       is not passed on; in this host only the balance run calls it. */
    const golden_graph_fns fns = {f.edges,     f.cells,        f.create,       f.free,
                                  f.vertices,  f.diagramEdges, f.diagramCells, f.triangles,
                                  f.hull,      f.find,         f.centroids,    f.relax};
    if (golden_graph_check_file(&fns, argv[1], GOLDEN_EXACT) != 0) failed = 1;
    /* Comes last, because the pointers in f and fns are invalid once the DLL is unloaded. */
    if (!FreeLibrary(dll)) failed = 1;
    return failed;
}
