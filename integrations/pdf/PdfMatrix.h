#pragma once

// A PDF transformation [a b c d e f]: (x, y) maps to (x·a + y·c + e, x·b + y·d + f).
struct PdfMatrix
{
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;

    // This matrix applied first, then `next`.
    PdfMatrix operator*(const PdfMatrix &next) const
    {
        return {a * next.a + b * next.c,          a * next.b + b * next.d,
                c * next.a + d * next.c,          c * next.b + d * next.d,
                e * next.a + f * next.c + next.e, e * next.b + f * next.d + next.f};
    }
    double mapX(double x, double y) const { return x * a + y * c + e; }
    double mapY(double x, double y) const { return x * b + y * d + f; }
};
