// The sine table, the degree helpers and the circle span table.
#include "graphics/MathTables.h"

#include "framework/CrtRandom.h"

#include <cmath>
#include <new>

DynArray<CircleSpans> circleSpanTable;

namespace {

constexpr int SINE_ENTRIES = 360; // 0 .. 89.75 degrees in quarter-degree steps
float sineTable[SINE_ENTRIES];
bool tablesReady = false;

// The table holds a quarter wave; an index from a folded angle never passes its last entry.
float tableAt(int index) {
    if (index < 0)
        index = 0;
    if (index >= SINE_ENTRIES)
        index = SINE_ENTRIES - 1;
    return sineTable[index];
}

// The whole part of 4 x a folded angle; the angle is in (0, 90) so the result fits.
int quarterIndex(float foldedDegrees) {
    return static_cast<int>(std::floor(foldedDegrees * 4.0f));
}

int spanValue(int radius, int row) {
    // Rows k >= 0 mirror the row -1 - k, so the disc is symmetric about the line between
    // rows -1 and 0.
    int k = row < 0 ? row : -1 - row;
    return static_cast<int>(std::sqrt(static_cast<double>(radius * radius - k * k)));
}

} // namespace

void initMathTables() {
    if (tablesReady)
        return;
    const float radiansPerDegree = 0.017453292f;
    for (int k = 0; k < SINE_ENTRIES; ++k) {
        long double angle = static_cast<long double>(static_cast<float>(k) * 0.25f) * radiansPerDegree;
        sineTable[k] = static_cast<float>(std::sin(angle));
    }
    initCircleSpans();
    // Marked done only once everything is filled, so that a failed allocation is tried again
    // by the next call.
    if (circleSpanTable.count < CIRCLE_SPAN_RADII && !circleSpanTable.setSize(CIRCLE_SPAN_RADII, false))
        return;
    for (int r = 0; r < CIRCLE_SPAN_RADII; ++r) {
        CircleSpans& record = *circleSpanTable.at(r);
        if (!computeCircleSpans(r, record.left, record.right))
            return;
    }
    tablesReady = true;
}

float sinDeg(int degrees) {
    // A remainder first, so that no step can overflow near INT_MIN; the results equal those
    // of folding by whole turns.
    int a = degrees % 360;
    if (a < 0)
        a += 360;
    if (a == 0 || a == 180)
        return 0.0f;
    if (a == 90)
        return 1.0f;
    if (a == 270)
        return -1.0f;
    if (a < 90)
        return tableAt(4 * a);
    if (a < 180)
        return tableAt(4 * (180 - a));
    if (a < 270)
        return -tableAt(4 * (a - 180));
    return -tableAt(4 * (360 - a));
}

float cosDeg(int degrees) {
    // Adding 90 must not overflow either: fold first.
    return sinDeg(degrees % 360 + 90);
}

float sinDegF(float degrees) {
    // fmod reduces any finite angle at once (for angles within one turn of the range it
    // gives exactly what adding or subtracting 360 gives); NaN and infinities count as 0.
    float x = std::isfinite(degrees) ? std::fmod(degrees, 360.0f) : 0.0f;
    if (x < 0.0f)
        x += 360.0f;
    if (x >= 360.0f)
        x = 0.0f;
    if (x == 0.0f || x == 180.0f)
        return 0.0f;
    if (x == 90.0f)
        return 1.0f;
    if (x == 270.0f)
        return -1.0f;
    if (x < 90.0f)
        return tableAt(quarterIndex(x));
    if (x < 180.0f)
        return tableAt(quarterIndex(180.0f - x));
    if (x < 270.0f)
        return -tableAt(quarterIndex(x - 180.0f));
    return -tableAt(quarterIndex(360.0f - x));
}

float cosDegF(float degrees) {
    if (!std::isfinite(degrees))
        degrees = 0.0f;
    return sinDegF(degrees + 90.0f);
}

float sinDegJitter(int degrees) {
    return sinDeg(degrees) + static_cast<float>(crtRand()) * (1.0f / 32767.0f) * 0.02f - 0.01f;
}

float cosDegJitter(int degrees) {
    return cosDeg(degrees) + static_cast<float>(crtRand()) * (1.0f / 32767.0f) * 0.02f - 0.01f;
}

float sqrtFloat(float value) {
    return std::sqrt(value);
}

float vectorLength(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float angleOfVector(float x, float y) {
    if (std::fabs(x) < 0.00001f)
        return y >= 0.0f ? 90.0f : 270.0f;
    float a = std::atan(y / x) * 57.29578f;
    return x > 0.0f ? a : 180.0f + a;
}

void rotateVectorDeg(Vec2& v, float degrees) {
    int a = std::isfinite(degrees) && std::fabs(degrees) < 2147483520.0f ? static_cast<int>(degrees) : 0;
    float c = cosDeg(a);
    float s = sinDeg(a);
    Vec2 old = v;
    v.x = c * old.x - s * old.y;
    v.y = c * old.y + s * old.x;
}

void initCircleSpans() {
    // The table is a global DynArray: it exists, empty, from static initialisation on.
    circleSpanTable.growBy = 1;
}

void destroyCircleSpans() {
    circleSpanTable.clear();
    // The span table is gone: the next initMathTables fills it again.
    tablesReady = false;
}

bool computeCircleSpans(int radius, DynArray<int8_t>& left, DynArray<int8_t>& right) {
    if (radius < 0)
        radius = 0;
    int n = 2 * radius;
    if (!left.setSize(n, false) || !right.setSize(n, false))
        return false;
    for (int i = 0; i < n; ++i) {
        int v = spanValue(radius, i - radius);
        *right.at(i) = static_cast<int8_t>(v);
        *left.at(i) = static_cast<int8_t>(-v);
    }
    return true;
}

bool getCircleSpans(int radius, const DynArray<int8_t>*& left, const DynArray<int8_t>*& right) {
    if (radius >= 0 && radius < circleSpanTable.count) {
        left = &circleSpanTable.at(radius)->left;
        right = &circleSpanTable.at(radius)->right;
        return true;
    }
    auto* newLeft = new (std::nothrow) DynArray<int8_t>();
    auto* newRight = new (std::nothrow) DynArray<int8_t>();
    if (newLeft == nullptr || newRight == nullptr || !computeCircleSpans(radius, *newLeft, *newRight)) {
        delete newLeft;
        delete newRight;
        left = nullptr;
        right = nullptr;
        return false;
    }
    left = newLeft;
    right = newRight;
    return true;
}

void releaseCircleSpans(int radius, const DynArray<int8_t>* left, const DynArray<int8_t>* right) {
    if (radius >= 0 && radius < circleSpanTable.count)
        return;
    delete left;
    delete right;
}
