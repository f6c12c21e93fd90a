// Conversions between RGB and hue-saturation-lightness (and -value), used to tint images:
// the bat when it grows or shrinks, ball trails, the space-gas clouds.
#pragma once

#include <cstdint>

// Integer HLS arithmetic on a 0-255 scale: hue in degrees (0 .. 358.6), saturation and
// lightness in 0..1. A grey gives hue 240 and saturation 0.
void rgbToHsl(int red, int green, int blue, float& hue, float& saturation, float& lightness);
// Hue in degrees, saturation and lightness 0..1; each channel is trunc(value x 255) & 0xFF.
void hslToRgb(float hue, float saturation, float lightness, uint8_t& red, uint8_t& green, uint8_t& blue);
// One channel of the HSL conversion for a hue folded once into 0..360.
float hueToChannel(float p, float q, float hue);

// The colour (0x00RRGGBB) with its lightness kept and the given hue and saturation; 0 stays 0.
uint32_t withHueSaturation(uint32_t colour, float hue, float saturation);
// The same, in place.
void applyHueSaturation(uint32_t* pixel, float hue, float saturation);

// Hue-saturation-value: hue in degrees 0..360, saturation and value 0..1.
void rgbToHsv(int red, int green, int blue, float& hue, float& saturation, float& value);
void hsvToRgb(float hue, float saturation, float value, uint8_t& red, uint8_t& green, uint8_t& blue);
