// FAITHFUL: the rounding rule of the rotation. Fractions near one half are decided by their
// hundredths, odd down and even away from zero; this rule fixes the exact shapes the
// turned pieces take, so it must not be replaced by ordinary rounding.
#include <cmath>

#include "pieces/transforms.h"

namespace {

const double kLowLimit = 0.46;
const double kHighLimit = 0.6;
const float kHundred = 100.0f;

int AwayFromZero(int n, float fsign) {
    if (n < 0) return n - 1;
    if (n > 0) return n + 1;
    return fsign < 0.0f ? -1 : 1;
}

}  // namespace

int RoundFloat(int ninput, float finput, char operation) {
    double p;
    if (operation == '*') {
        p = (double)ninput * (double)finput;  // exact: 16 by 24 bits
    } else if (operation == '/') {
        if (finput == 0.0f) return 0;  // no caller divides by zero
        p = (double)ninput / (double)finput;
    } else {
        return ninput;  // no caller passes another operation
    }
    if (!std::isfinite(p)) return 0;
    if (p > 32767.0) p = 32767.0;
    if (p < -32768.0) p = -32768.0;

    float fdummy = (float)p;
    int ndummy = (int)std::trunc(p);
    double f = std::fabs((double)fdummy - (double)ndummy);

    if (f < kLowLimit) return ndummy;
    if (f >= kHighLimit) return AwayFromZero(ndummy, fdummy);

    // f x 100 formed exactly (long double holds the 60 bits) and rounded once to single.
    float g = (float)((long double)f * (long double)kHundred);
    int ndum2 = RoundFloat(1, g, '*');
    if (ndum2 % 2 != 0) return ndummy;
    return AwayFromZero(ndummy, fdummy);
}
