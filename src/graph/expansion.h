// Error-free transformations of double arithmetic (the rounded result and
// its exact error, without fused multiply-add) and floating-point
// expansions built from them, after Dekker and Shewchuk. An expansion is
// an array of non-overlapping doubles in increasing magnitude, without
// zeros, whose exact sum is the value; its sign is that of its last term.
#pragma once

namespace vor {

struct ExactParts {
    double value;
    double error;
};

inline ExactParts twoSum(double a, double b) {
    const double x = a + b;
    const double bVirtual = x - a;
    const double aVirtual = x - bVirtual;
    return {x, (a - aVirtual) + (b - bVirtual)};
}

inline ExactParts twoDiff(double a, double b) {
    const double x = a - b;
    const double bVirtual = a - x;
    const double aVirtual = x + bVirtual;
    return {x, (a - aVirtual) + (bVirtual - b)};
}

// Veltkamp's split into two halves of 26 bits each.
inline ExactParts splitHalves(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double high = c - (c - a);
    return {high, a - high};
}

inline ExactParts twoProduct(double a, double b) {
    const double x = a * b;
    const ExactParts as = splitHalves(a), bs = splitHalves(b);
    const double error1 = x - as.value * bs.value;
    const double error2 = error1 - as.error * bs.value;
    const double error3 = error2 - as.value * bs.error;
    return {x, as.error * bs.error - error3};
}

// Adds b to the expansion e of size terms in place; returns the new size,
// at most size + 1.
inline int growExpansion(double *e, int size, double b) {
    double q = b;
    int kept = 0;
    for (int i = 0; i < size; ++i) {
        const ExactParts s = twoSum(q, e[i]);
        q = s.value;
        if (s.error != 0) e[kept++] = s.error;
    }
    if (q != 0) e[kept++] = q;
    return kept;
}

// h = e + f (h has room for eSize + fSize terms, distinct from e and f).
int sumExpansions(const double *e, int eSize, const double *f, int fSize, double *h);

// h = e * b (h has room for 2 * eSize terms, distinct from e).
int scaleExpansion(const double *e, int eSize, double b, double *h);

inline int expansionSign(const double *e, int size) {
    return size == 0 ? 0 : (e[size - 1] > 0 ? 1 : -1);
}

// The value rounded: the terms summed from the smallest.
inline double expansionEstimate(const double *e, int size) {
    double sum = 0;
    for (int i = 0; i < size; ++i) sum += e[i];
    return sum;
}

}  // namespace vor
