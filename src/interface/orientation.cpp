// Error-free transformations (a sum or product as the rounded result plus
// its exact error, without fused multiply-add) and the growth of a
// floating-point expansion, after Dekker and Shewchuk: the cross product
// becomes 16 exact products of the coordinates' parts, whose exact sum has
// the sign of its largest component.
#include "orientation.h"

#include <cmath>

namespace vor {

namespace {

struct Parts {
    double value;
    double error;
};

Parts twoSum(double a, double b) {
    const double x = a + b;
    const double bVirtual = x - a;
    const double aVirtual = x - bVirtual;
    return {x, (a - aVirtual) + (b - bVirtual)};
}

Parts twoDiff(double a, double b) {
    const double x = a - b;
    const double bVirtual = a - x;
    const double aVirtual = x + bVirtual;
    return {x, (a - aVirtual) + (bVirtual - b)};
}

// Veltkamp's split into two halves of 26 bits each.
Parts split(double a) {
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double high = c - (c - a);
    return {high, a - high};
}

Parts twoProduct(double a, double b) {
    const double x = a * b;
    const Parts as = split(a), bs = split(b);
    const double error1 = x - as.value * bs.value;
    const double error2 = error1 - as.error * bs.value;
    const double error3 = error2 - as.value * bs.error;
    return {x, as.error * bs.error - error3};
}

// Adds b to the expansion e (size terms, increasing magnitude, without
// zeros) in place; returns the new size, at most size + 1.
int grow(double *e, int size, double b) {
    double q = b;
    int kept = 0;
    for (int i = 0; i < size; ++i) {
        const Parts s = twoSum(q, e[i]);
        q = s.value;
        if (s.error != 0) e[kept++] = s.error;
    }
    if (q != 0) e[kept++] = q;
    return kept;
}

}  // namespace

int orientation(double ox, double oy, double ax, double ay, double bx, double by) {
    const double left = (ax - ox) * (by - oy);
    const double right = (ay - oy) * (bx - ox);
    const double det = left - right;
    const double bound = ROUNDED_TURN_ERROR * (std::fabs(left) + std::fabs(right));
    if (det > bound) return 1;
    if (-det > bound) return -1;

    const Parts dax = twoDiff(ax, ox), day = twoDiff(ay, oy);
    const Parts dbx = twoDiff(bx, ox), dby = twoDiff(by, oy);
    const double aX[2] = {dax.value, dax.error}, aY[2] = {day.value, day.error};
    const double bX[2] = {dbx.value, dbx.error}, bY[2] = {dby.value, dby.error};
    double e[17];
    int size = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const Parts plus = twoProduct(aX[i], bY[j]);
            const Parts minus = twoProduct(aY[i], bX[j]);
            size = grow(e, size, plus.error);
            size = grow(e, size, plus.value);
            size = grow(e, size, -minus.error);
            size = grow(e, size, -minus.value);
        }
    if (size == 0) return 0;
    return e[size - 1] > 0 ? 1 : -1;
}

}  // namespace vor
