/*
 * Checks the graph golden file against the graph library this program is
 * linked with: the native build, or a cross build run under an emulator.
 *
 *   golden_graph_check [--any-nan] FILE
 */
#include <stdio.h>
#include <string.h>

#include "golden_graph.h"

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
    const golden_graph_fns fns = GOLDEN_GRAPH_LINKED_FNS;
    return golden_graph_check_file(&fns, argv[1], nanRule);
}
