/*
 * Checks the golden data file against the library this program is linked
 * with: the native build, or a cross build run under an emulator.
 *
 *   golden_check [--any-nan] FILE
 *
 * --any-nan lets a NaN output match any NaN: for processors other than x86,
 * whose invalid operations make a NaN of another sign than the reference's.
 */
#include <stdio.h>
#include <string.h>

#include "golden.h"

int main(int argc, char **argv) {
    int nanRule = GOLDEN_EXACT;
    if (argc == 3 && strcmp(argv[1], "--any-nan") == 0) {
        nanRule = GOLDEN_ANY_NAN;
        ++argv;
        --argc;
    }
    if (argc != 2) {
        fprintf(stderr, "usage: %s [--any-nan] FILE\n", argv[0]);
        return 2;
    }
    return golden_check_file(voronoi, argv[1], nanRule);
}
