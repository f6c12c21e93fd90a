// Small value types for positions and velocities: Vec2 (floats, world positions and
// velocities), IntVec2 (ints, screen points and rectangle corners) and FixedVec2 (fixed
// point, particle positions and velocities).
#pragma once

#include "framework/Fixed.h"

struct Vec2 {
    float x = 0;
    float y = 0;

    Vec2() = default;
    Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
    Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }

    // Makes the vector unit length and returns its former length; the zero vector stays as
    // it is (length 0).
    float normalize();
    // Scales the vector to length l; the zero vector stays as it is.
    void setLength(float l);
    float distance(const Vec2& o) const;
    float distanceSquared(const Vec2& o) const {
        float dx = x - o.x;
        float dy = y - o.y;
        return dx * dx + dy * dy;
    }
    // this = a + (b - a) * t, componentwise.
    void lerp(const Vec2& a, const Vec2& b, float t) {
        x = a.x + (b.x - a.x) * t;
        y = a.y + (b.y - a.y) * t;
    }
};

struct IntVec2 {
    int x = 0;
    int y = 0;

    IntVec2() = default;
    IntVec2(int xValue, int yValue) : x(xValue), y(yValue) {}

    IntVec2 operator+(const IntVec2& o) const { return IntVec2(x + o.x, y + o.y); }
    bool operator==(const IntVec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const IntVec2& o) const { return !(*this == o); }
    // Both components must be less (or not greater): a partial order, not a sort order.
    bool operator<(const IntVec2& o) const { return x < o.x && y < o.y; }
    bool operator<=(const IntVec2& o) const { return x <= o.x && y <= o.y; }
    int distanceSquared(const IntVec2& o) const {
        int dx = x - o.x;
        int dy = y - o.y;
        return dx * dx + dy * dy;
    }
};

struct FixedVec2 {
    Fixed x;
    Fixed y;

    FixedVec2() = default;
    FixedVec2(Fixed xValue, Fixed yValue) : x(xValue), y(yValue) {}

    void set(Fixed xValue, Fixed yValue) {
        x = xValue;
        y = yValue;
    }
    FixedVec2& operator+=(const FixedVec2& o) {
        x.add(o.x);
        y.add(o.y);
        return *this;
    }
    // Each component times s by the fixed-point product.
    FixedVec2 operator*(Fixed s) const { return FixedVec2(fixedMul(x, s), fixedMul(y, s)); }
};
