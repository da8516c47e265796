/*
 * Writes the graph golden file from the graph library it is linked with
 * (the native build), for the inputs of the plain golden file.
 *
 *   golden_graph_generate CASES_FILE OUTPUT
 */
#include <stdio.h>

#include "golden_graph.h"

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s CASES_FILE OUTPUT\n", argv[0]);
        return 2;
    }
    FILE *in = fopen(argv[1], "rb");
    FILE *out = in != NULL ? fopen(argv[2], "w") : NULL;
    if (out == NULL) {
        fprintf(stderr, "cannot read %s or write %s\n", argv[1], argv[2]);
        if (in != NULL) fclose(in);
        return 1;
    }
    fprintf(out,
            "# Golden cases of voronoi_graph: the inputs of cases.txt, the same bits on\n"
            "# every platform. Written by tests/golden/graph_generate.c from the native\n"
            "# build; do not edit. Format: see tests/golden/golden_graph.h.\n");
    const golden_graph_fns fns = GOLDEN_GRAPH_LINKED_FNS;
    golden_case c;
    golden_graph_result r;
    char msg[256];
    int status, failed = 0;
    while ((status = golden_read(in, &c, msg, sizeof msg)) == 1) {
        if (golden_graph_compute(&fns, &c, &r, msg, sizeof msg)) {
            golden_graph_write(out, &c, &r);
        } else {
            fprintf(stderr, "%s: %s\n", c.name, msg);
            failed = 1;
        }
        golden_free(&c);
    }
    if (status < 0) {
        fprintf(stderr, "%s: %s\n", argv[1], msg);
        failed = 1;
    }
    fclose(in);
    if (fclose(out) != 0) failed = 1;
    return failed;
}
