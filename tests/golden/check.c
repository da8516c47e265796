/*
 * Checks the golden data file against the library this program is linked
 * with: the native build, or a cross build run under an emulator.
 *
 *   golden_check FILE
 */
#include <stdio.h>

#include "golden.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    return golden_check_file(voronoi, argv[1]);
}
