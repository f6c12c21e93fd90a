// The Vec2 operations that take a square root.
#include "framework/Vec2.h"

#include <cmath>

// Rescales vectors and measures distances through the square root of summed squares.
float Vec2::normalize() {
    float length = std::sqrt(x * x + y * y);
    if (length > 0) {
        float inverse = 1.0f / length;
        x *= inverse;
        y *= inverse;
    }
    return length;
}

void Vec2::setLength(float l) {
    float length = std::sqrt(x * x + y * y);
    // Guards the division below. Setting (3, 4) to length 10 gives factor 2 and (6, 8).
    if (length > 0) {
        float factor = l / length;
        x *= factor;
        y *= factor;
    }
}

float Vec2::distance(const Vec2& o) const {
    return std::sqrt(distanceSquared(o));
}
