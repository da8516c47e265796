/*
 * Adds and scales expansions by carrying a rounded running value q upwards and storing each
 * nonzero rounding error below it, so h comes out in increasing magnitude and an empty result
 * means zero.
 */
#include "expansion.h"

namespace vor {

namespace {

// Whether |a| < |b| (for the merge by magnitude; ties go to b).
bool smallerMagnitude(double a, double b) { return (b > a) == (b > -a); }

// a + b for |a| >= |b|.
ExactParts fastTwoSum(double a, double b) {
    // Recovers the error with one subtraction fewer than twoSum, which is valid only under this
    // ordering.
    const double x = a + b;
    const double bVirtual = x - a;
    return {x, b - bVirtual};
}

}  // namespace

int sumExpansions(const double *e, int eSize, const double *f, int fSize, double *h) {
    int i = 0, j = 0;
    auto takeSmaller = [&]() {
        if (j >= fSize || (i < eSize && smallerMagnitude(e[i], f[j]))) return e[i++];
        return f[j++];
    };
    // takeSmaller needs at least one term left, or it would read past f.
    if (eSize + fSize == 0) return 0;
    double q = takeSmaller();
    int size = 0;
    while (i < eSize || j < fSize) {
        const ExactParts s = twoSum(q, takeSmaller());
        q = s.value;
        if (s.error != 0) h[size++] = s.error;
    }
    // Full cancellation, as in {1} + {-1}, leaves q at 0 and returns size 0.
    if (q != 0) h[size++] = q;
    return size;
}

int scaleExpansion(const double *e, int eSize, double b, double *h) {
    if (eSize == 0) return 0;
    int size = 0;
    ExactParts first = twoProduct(e[0], b);
    if (first.error != 0) h[size++] = first.error;
    double q = first.value;
    for (int i = 1; i < eSize; ++i) {
        const ExactParts product = twoProduct(e[i], b);
        const ExactParts sum = twoSum(q, product.error);
        if (sum.error != 0) h[size++] = sum.error;
        const ExactParts carried = fastTwoSum(product.value, sum.value);
        if (carried.error != 0) h[size++] = carried.error;
        q = carried.value;
    }
    // At most 1 + 2 * (eSize - 1) + 1 = 2 * eSize terms in all.
    if (q != 0) h[size++] = q;
    return size;
}

}  // namespace vor
