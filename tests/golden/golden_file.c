/* The golden data file: reading and writing cases in its token format. */
#include "golden.h"

#include <stdlib.h>
#include <string.h>

/* Turns the data file into cases and back again, one whitespace-separated token at a time. The
   readers for words, integers and floats all pull from this tokenizer, which skips comments and
   cuts a token too long for its buffer while still consuming the rest of it. golden_read_input
   parses a case up to its sites, and golden_read continues from there with the expectation. Both
   writers emit the same order of tokens, with floats as bit patterns so that values survive the
   round trip. A case that fails to parse has its arrays freed before -1 is returned. */
int golden_next_token(FILE *in, char *tok, size_t size) {
    for (;;) {
        int ch = fgetc(in);
        while (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') ch = fgetc(in);
        if (ch == EOF) return 0;
        if (ch == '#') {
            while (ch != '\n' && ch != EOF) ch = fgetc(in);
            continue;
        }
        size_t len = 0;
        while (ch != EOF && ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r') {
            if (len + 1 < size) tok[len++] = (char)ch;
            ch = fgetc(in);
        }
        tok[len] = '\0';
        return 1;
    }
}

/* Consumes the token even when it doesn't match, so a caller can't try another word in its place. */
static int expect_word(FILE *in, const char *word, char *err, size_t errSize) {
    char tok[80];
    if (golden_next_token(in, tok, sizeof tok) && strcmp(tok, word) == 0) return 1;
    snprintf(err, errSize, "expected '%s'", word);
    return 0;
}

static int read_u64(FILE *in, uint64_t *value, int base) {
    char tok[80];
    char *end;
    if (!golden_next_token(in, tok, sizeof tok)) return 0;
    *value = (uint64_t)strtoull(tok, &end, base);
    /* The whole token must be a number: '12x' stops at the x and is refused. */
    return *end == '\0' && end != tok;
}

static int read_int(FILE *in, int32_t *value) {
    uint64_t v;
    /* A token of -1 wraps to the largest 64-bit value in strtoull, so this upper bound refuses it
       too. */
    if (!read_u64(in, &v, 10) || v > 0x7FFFFFFFu) return 0;
    *value = (int32_t)v;
    return 1;
}

static int read_floats(FILE *in, float *out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint64_t bits;
        if (!read_u64(in, &bits, 16) || bits > 0xFFFFFFFFu) return 0;
        /* Stored, not returned as a float: the 32-bit x86 ABI returns floats
           in an x87 register, whose loads quiet a signalling NaN. */
        const uint32_t word = (uint32_t)bits;
        memcpy(&out[i], &word, sizeof word);
    }
    return 1;
}

/* Frees the arrays but not the struct, which belongs to the caller. The pointers are nulled, so
   freeing again does nothing. */
void golden_free(golden_case *c) {
    free(c->x);
    free(c->y);
    free(c->segments);
    c->x = c->y = c->segments = NULL;
}

/* Returns -1 so that a parser can clean up and leave in one statement. Its message replaces any
   that expect_word has just written. */
static int fail(golden_case *c, char *err, size_t errSize, const char *what) {
    snprintf(err, errSize, "case '%s': %s", c->name, what);
    golden_free(c);
    return -1;
}

int golden_read_input(FILE *in, golden_case *c, char *err, size_t errSize) {
    char tok[80];
    /* Has to come first: fail frees all three arrays at whatever point parsing stops, so they must
       start as null. */
    memset(c, 0, sizeof *c);
    /* The file may end only here, between cases. Running out of tokens later is a format error. */
    if (!golden_next_token(in, tok, sizeof tok)) return 0;
    if (strcmp(tok, "case") != 0 || !golden_next_token(in, c->name, sizeof c->name)) {
        snprintf(err, errSize, "expected 'case NAME', got '%s'", tok);
        return -1;
    }
    if (!expect_word(in, "box", err, errSize) || !read_floats(in, c->box, 4) ||
        !read_floats(in, &c->minDistance, 1))
        return fail(c, err, errSize, "bad box");
    /* Both forms have the site count right after their keyword, so it is read before the keyword
       is examined. */
    if (!golden_next_token(in, tok, sizeof tok) || !read_int(in, &c->n))
        return fail(c, err, errSize, "bad site count");
    /* The extra element keeps the size above zero for n = 0, where malloc might otherwise return
       null and look like a lack of memory. */
    c->x = malloc(((size_t)c->n + 1) * sizeof(float));
    c->y = malloc(((size_t)c->n + 1) * sizeof(float));
    if (c->x == NULL || c->y == NULL) return fail(c, err, errSize, "out of memory");
    if (strcmp(tok, "sites") == 0) {
        for (int32_t i = 0; i < c->n; ++i)
            if (!read_floats(in, &c->x[i], 1) || !read_floats(in, &c->y[i], 1))
                return fail(c, err, errSize, "bad site");
    } else if (strcmp(tok, "random") == 0) {
        /* Remembered so that golden_write_input can write the count, kind and seed again instead
           of every site. */
        c->isRandom = 1;
        if (!read_int(in, &c->kind) || !read_u64(in, &c->seed, 16))
            return fail(c, err, errSize, "bad random kind or seed");
        golden_make_sites(c->seed, c->kind, c->n, c->x, c->y);
    } else {
        return fail(c, err, errSize, "expected 'sites' or 'random'");
    }
    return 1;
}

int golden_read(FILE *in, golden_case *c, char *err, size_t errSize) {
    char tok[80];
    const int status = golden_read_input(in, c, err, errSize);
    if (status != 1) return status;
    if (!expect_word(in, "expect", err, errSize) || !read_int(in, &c->count) ||
        !golden_next_token(in, tok, sizeof tok))
        return fail(c, err, errSize, "bad expect");
    if (strcmp(tok, "segments") == 0) {
        /* The extra float gives even an expectation of 0 segments a non-null array, which
           golden_write needs to tell this form from the hashed one. */
        c->segments = malloc(((size_t)c->count * 4 + 1) * sizeof(float));
        if (c->segments == NULL) return fail(c, err, errSize, "out of memory");
        if (!read_floats(in, c->segments, (size_t)c->count * 4))
            return fail(c, err, errSize, "bad segment");
    } else if (strcmp(tok, "hash") != 0 || !read_u64(in, &c->hash, 16) ||
               !read_u64(in, &c->canonicalHash, 16)) {
        return fail(c, err, errSize, "expected 'segments' or 'hash H C'");
    }
    if (!expect_word(in, "end", err, errSize)) return fail(c, err, errSize, "expected 'end'");
    return 1;
}

void golden_write_input(FILE *out, const golden_case *c) {
    fprintf(out, "case %s\nbox %08x %08x %08x %08x %08x\n", c->name, golden_bits(c->box[0]),
            golden_bits(c->box[1]), golden_bits(c->box[2]), golden_bits(c->box[3]),
            golden_bits(c->minDistance));
    if (c->isRandom) {
        fprintf(out, "random %d %d %016llx\n", (int)c->n, (int)c->kind,
                (unsigned long long)c->seed);
    } else {
        fprintf(out, "sites %d\n", (int)c->n);
        for (int32_t i = 0; i < c->n; ++i)
            fprintf(out, "%08x %08x\n", golden_bits(c->x[i]), golden_bits(c->y[i]));
    }
}

void golden_write(FILE *out, const golden_case *c) {
    golden_write_input(out, c);
    /* A null array marks a hashed expectation. With count 0 and a non-null array, the segments
       header is written with no rows after it. */
    if (c->segments != NULL) {
        fprintf(out, "expect %d segments\n", (int)c->count);
        for (int32_t j = 0; j < c->count; ++j)
            fprintf(out, "%08x %08x %08x %08x\n", golden_bits(c->segments[4 * j]),
                    golden_bits(c->segments[4 * j + 1]), golden_bits(c->segments[4 * j + 2]),
                    golden_bits(c->segments[4 * j + 3]));
    } else {
        fprintf(out, "expect %d hash %016llx %016llx\n", (int)c->count,
                (unsigned long long)c->hash, (unsigned long long)c->canonicalHash);
    }
    fprintf(out, "end\n");
}
