// Small numeric services of the drawing and game code: the quarter-wave sine table with the
// degree helpers, float square roots and lengths, and the table of circle row half-widths.
#pragma once

#include "framework/DynArray.h"
#include "framework/Vec2.h"

#include <cstdint>

// The circle span table holds the radii 0 .. CIRCLE_SPAN_RADII - 1.
inline constexpr int CIRCLE_SPAN_RADII = 64;

// Fills the sine table and the circle span table the first time; later calls do nothing,
// unless the previous one ran out of memory. The sine helpers read the table and must not be
// used before it.
void initMathTables();

// Sine and cosine of whole degrees (any int, INT_MIN included) and of fractional degrees
// (any float; NaN and infinities count as 0 degrees), read from the table without
// interpolation.
float sinDeg(int degrees);
float cosDeg(int degrees);
float sinDegF(float degrees);
float cosDegF(float degrees);
// sinDeg / cosDeg plus a uniform random term in [-0.01, +0.01] (one draw of crtRand).
float sinDegJitter(int degrees);
float cosDegJitter(int degrees);

float sqrtFloat(float value);
float vectorLength(float x, float y);
// Direction of (x, y) in degrees: 90 or 270 for a vertical vector, else from atan.
float angleOfVector(float x, float y);
// Rotates the vector in place by the truncated whole degrees.
void rotateVectorDeg(Vec2& v, float degrees);

// One record of the circle span table: for the rows -r .. r - 1 of a disc of radius r about
// its centre, the first (left, <= 0) and last (right, >= 0) column offsets.
struct CircleSpans {
    DynArray<int8_t> left;
    DynArray<int8_t> right;
};

// The table, empty until initMathTables fills it.
extern DynArray<CircleSpans> circleSpanTable;
void initCircleSpans();
// Empties the table; a later initMathTables fills it again.
void destroyCircleSpans();

// The spans of a disc: the cached arrays for a radius below CIRCLE_SPAN_RADII (after
// initMathTables), else two new arrays computed by the same rule (false when they cannot be
// allocated). Values above 127 (radii above 127) do not fit the bytes; nothing draws such
// discs.
bool getCircleSpans(int radius, const DynArray<int8_t>*& left, const DynArray<int8_t>*& right);
// Frees arrays getCircleSpans made for a large radius; nothing for cached ones.
void releaseCircleSpans(int radius, const DynArray<int8_t>* left, const DynArray<int8_t>* right);
// Fills the caller's arrays (2r entries each) by the span rule; false when they cannot grow.
bool computeCircleSpans(int radius, DynArray<int8_t>& left, DynArray<int8_t>& right);
