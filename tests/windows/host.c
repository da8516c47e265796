/*
 * A 32-bit Windows host, as a real one uses the DLL: load it at run time,
 * look up the plain name, call through a __stdcall function pointer. Runs
 * the golden cases through that pointer and checks that many calls in a row
 * leave the stack as they found it.
 *
 *   voronoi_host GOLDEN_FILE [DLL]
 */
#include <stdint.h>
#include <stdio.h>
#include <windows.h>

#include "golden.h"

/* What a host that has no header of ours writes. */
typedef int32_t(__stdcall *VoronoiFn)(int32_t numSites, float borderX1, float borderX2,
                                      float borderY1, float borderY2, float minDistance,
                                      const float *siteX, const float *siteY, float *outX1,
                                      float *outY1, float *outX2, float *outY2);

#define BALANCE_CALLS 20000

static uintptr_t stack_pointer(void) {
    uintptr_t sp;
    __asm__ volatile("movl %%esp, %0" : "=r"(sp));
    return sp;
}

/* The callee must pop exactly its 48 bytes: read ESP around a long run of
   calls (a convention mismatch moves it 48 bytes per call) and keep a
   canary in this frame that a misplaced stack would clobber. */
static __attribute__((noinline)) int stack_stays_balanced(VoronoiFn fn) {
    static const float xs[] = {0, 4, 2, 7, 1}, ys[] = {0, 0, 3, 5, 6};
    float x1[15], y1[15], x2[15], y2[15];
    volatile uint32_t canary = 0x5AFEC0DEu;
    int32_t first = -1, mismatches = 0;
    const uintptr_t before = stack_pointer();
    for (int i = 0; i < BALANCE_CALLS; ++i) {
        const int32_t k = fn(5, -10, 10, -10, 10, 0, xs, ys, x1, y1, x2, y2);
        if (first < 0) first = k;
        if (k != first) ++mismatches;
    }
    const uintptr_t after = stack_pointer();
    if (after != before || canary != 0x5AFEC0DEu || mismatches != 0 || first <= 0) {
        printf("FAILED stack balance: ESP moved by %ld bytes over %d calls, canary %08lx, "
               "%ld differing results\n",
               (long)(after - before), BALANCE_CALLS, (unsigned long)canary, (long)mismatches);
        return 0;
    }
    printf("stack balanced over %d calls\n", BALANCE_CALLS);
    return 1;
}

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s GOLDEN_FILE [DLL]\n", argv[0]);
        return 2;
    }
    HMODULE dll = LoadLibraryA(argc == 3 ? argv[2] : "voronoi.dll");
    if (dll == NULL) {
        printf("FAILED: LoadLibrary: error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    VoronoiFn fn = (VoronoiFn)(void (*)(void))GetProcAddress(dll, "voronoi");
    if (fn == NULL) {
        printf("FAILED: GetProcAddress(\"voronoi\"): error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    int failed = 0;
    if (GetProcAddress(dll, "_voronoi@48") != NULL || GetProcAddress(dll, "voronoi@48") != NULL) {
        printf("FAILED: a decorated name is exported as well\n");
        failed = 1;
    }
    if (!stack_stays_balanced(fn)) failed = 1;
    if (golden_check_file(fn, argv[1], GOLDEN_EXACT) != 0) failed = 1;
    if (!FreeLibrary(dll)) failed = 1;
    return failed;
}
