/*
 * Settles the turn of three points and the incircle test in stages, each reached only when the one
 * before could not decide. A rounded determinant is first held against an error bound. The
 * incircle test then retries in plain doubles while watching for rounding, and what is left is
 * computed as an expansion, whose last term carries the sign. The exact stages rest on the
 * coordinates being float values held in doubles, since that is what makes a product of two of
 * them exact.
 */
#include "exact_predicates.h"

#include <cmath>

#include "expansion.h"
#include "orientation.h"

namespace vor {

namespace {

constexpr double EPSILON = 0x1p-53;  // half an ulp of 1
// Relative error of the rounded incircle determinant; it is scaled by the permanent, the same sum
// taken over absolute values.
constexpr double INCIRCLE_ERROR = (10.0 + 96.0 * EPSILON) * EPSILON;

// (b - a) x (c - a) of float-valued points as an expansion of its six
// products, each exact in double. Returns the size (at most 6).
int orientExpansion(double ax, double ay, double bx, double by, double cx, double cy,
                    double *e) {
    int size = 0;
    // Multiplied out, the cross product holds ax * ay twice with opposite signs, so six products
    // remain. No coordinate difference is formed, as that could round. For a = (1, 1), b = (3, 1),
    // c = (1, 4) the terms are 12 - 3 - 4 - 1 + 1 + 1 = 6.
    size = growExpansion(e, size, bx * cy);
    size = growExpansion(e, size, -(bx * ay));
    size = growExpansion(e, size, -(ax * cy));
    size = growExpansion(e, size, -(by * cx));
    size = growExpansion(e, size, ax * by);
    size = growExpansion(e, size, ay * cx);
    return size;
}

// Flipping the signs keeps magnitudes and order, so e stays a valid expansion of the same size.
int negated(double *e, int size) {
    for (int i = 0; i < size; ++i) e[i] = -e[i];
    return size;
}

// lift(p) * orient, lift = px^2 + py^2 (two doubles exactly), into h (room
// for 24). p float-valued.
int liftedTerm(double px, double py, const double *orient, int orientSize, double *h) {
    const ExactParts lift = twoSum(px * px, py * py);
    // At most 6 orient terms times one double give at most 12 each, hence 24 in h.
    double low[12], high[12];
    const int lowSize = scaleExpansion(orient, orientSize, lift.error, low);
    const int highSize = scaleExpansion(orient, orientSize, lift.value, high);
    return sumExpansions(low, lowSize, high, highSize, h);
}

// The incircle determinant with every operation checked for rounding: its
// sign when none rounded (small integers, grids), else 2 for unknown.
int incircleWithoutRounding(double ax, double ay, double bx, double by, double cx, double cy,
                            double dx, double dy) {
    // Once cleared, the flag stays cleared, and the value computed meanwhile is dropped at the
    // end. A NaN error clears it too.
    bool exact = true;
    auto diff = [&exact](double u, double v) {
        const ExactParts p = twoDiff(u, v);
        exact = exact && p.error == 0;
        return p.value;
    };
    auto product = [&exact](double u, double v) {
        const ExactParts p = twoProduct(u, v);
        exact = exact && p.error == 0;
        return p.value;
    };
    auto sum = [&exact](double u, double v) {
        const ExactParts p = twoSum(u, v);
        exact = exact && p.error == 0;
        return p.value;
    };
    const double adx = diff(ax, dx), ady = diff(ay, dy);
    const double bdx = diff(bx, dx), bdy = diff(by, dy);
    const double cdx = diff(cx, dx), cdy = diff(cy, dy);
    const double bc = diff(product(bdx, cdy), product(cdx, bdy));
    const double ca = diff(product(cdx, ady), product(adx, cdy));
    const double ab = diff(product(adx, bdy), product(bdx, ady));
    const double alift = sum(product(adx, adx), product(ady, ady));
    const double blift = sum(product(bdx, bdx), product(bdy, bdy));
    const double clift = sum(product(cdx, cdx), product(cdy, cdy));
    const double det = sum(sum(product(alift, bc), product(blift, ca)), product(clift, ab));
    if (!exact) return 2;
    return det > 0 ? 1 : (det < 0 ? -1 : 0);
}

}  // namespace

int orientFloats(double ax, double ay, double bx, double by, double cx, double cy) {
    const double value = orientFloatsValue(ax, ay, bx, by, cx, cy);
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

double orientFloatsValue(double ax, double ay, double bx, double by, double cx, double cy) {
    const double left = (bx - ax) * (cy - ay);
    const double right = (by - ay) * (cx - ax);
    const double det = left - right;
    const double bound = ROUNDED_TURN_ERROR * (std::fabs(left) + std::fabs(right));
    // Strict comparisons send a zero determinant with a zero bound on to the expansion.
    if (det > bound || -det > bound) return det;
    double e[6];
    const int size = orientExpansion(ax, ay, bx, by, cx, cy, e);
    return expansionEstimate(e, size);
}

int incircleFloats(double ax, double ay, double bx, double by, double cx, double cy,
                   double dx, double dy) {
    // Rounded, about d.
    const double adx = ax - dx, ady = ay - dy, bdx = bx - dx, bdy = by - dy;
    const double cdx = cx - dx, cdy = cy - dy;
    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;
    const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) +
                       clift * (adxbdy - bdxady);
    const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                             (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                             (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
    const double bound = INCIRCLE_ERROR * permanent;
    if (det > bound) return 1;
    if (-det > bound) return -1;

    // Cocircular grid points end here. For the unit square (0, 0), (1, 0), (1, 1), (0, 1) the
    // determinant is 1 - 2 + 1 = 0, which never exceeds the bound, yet no step rounds, so 0 is a
    // proven tie.
    const int unrounded = incircleWithoutRounding(ax, ay, bx, by, cx, cy, dx, dy);
    if (unrounded != 2) return unrounded;

    // Exactly, on the coordinates themselves: the 4 x 4 determinant of rows
    // (x, y, x^2 + y^2, 1) expanded along the lift column.
    // Sizes: a lifted term has at most 24 components, so the running sums
    // have at most 48, 72 and 96.
    double orient[6], term[24], other[48], partial[72], total[96];
    int size = orientExpansion(bx, by, cx, cy, dx, dy, orient);
    int termSize = liftedTerm(ax, ay, orient, size, term);
    int partialSize = termSize;
    // Copied because term is overwritten by the next lifted term.
    for (int i = 0; i < termSize; ++i) partial[i] = term[i];

    // Signs alternate down the lift column, so the terms of b and d are negated.
    size = negated(orient, orientExpansion(ax, ay, cx, cy, dx, dy, orient));
    termSize = liftedTerm(bx, by, orient, size, term);
    const int otherSize = sumExpansions(partial, partialSize, term, termSize, other);

    size = orientExpansion(ax, ay, bx, by, dx, dy, orient);
    termSize = liftedTerm(cx, cy, orient, size, term);
    // The running sum moves between partial and other because sumExpansions must not write over
    // its inputs.
    partialSize = sumExpansions(other, otherSize, term, termSize, partial);

    size = negated(orient, orientExpansion(ax, ay, bx, by, cx, cy, orient));
    termSize = liftedTerm(dx, dy, orient, size, term);
    const int totalSize = sumExpansions(partial, partialSize, term, termSize, total);
    return expansionSign(total, totalSize);
}

}  // namespace vor
