// RGB, HSL and HSV conversions.
#include "graphics/ColourConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// trunc(value x 255) AND 0xFF, defined for every float (NaN gives 0, huge values saturate
// before the mask).
uint8_t channelByte(float value) {
    double scaled = static_cast<double>(value) * 255.0;
    // NaN is the one value unequal to itself; it leaves here because clamp would pass it on to an
    // integer cast that is undefined for it.
    if (!(scaled == scaled))
        return 0;
    scaled = std::clamp(scaled, -2147483648.0, 2147483647.0);
    // The mask wraps instead of saturating: 1.01 scales to 257.55, is cut to 257 and comes out as
    // 1.
    return static_cast<uint8_t>(static_cast<int64_t>(scaled) & 0xFF);
}

// Distance of a channel below max, scaled to 0..42 (about a sixth of the hue circle) and rounded
// by the d / 2 term. The caller must rule out d == 0.
int hueDelta(int max, int channel, int d) {
    return (d / 2 + (max - channel) * 42) / d;
}

} // namespace

void rgbToHsl(int red, int green, int blue, float& hue, float& saturation, float& lightness) {
    int max = std::max({red, green, blue});
    int min = std::min({red, green, blue});
    // Half of max + min, rounded up: 255 and 0 give 128, two 255s give 255.
    int l = ((max + min + 1) * 255) / 510;
    int h = 170;
    int s = 0;
    if (max != min) {
        int d = max - min;
        int sum = max + min;
        // Neither divisor can be 0 for channels in 0..255: max and min differ, so their sum lies
        // strictly between 0 and 510.
        if (l <= 127)
            s = (d * 255 + sum / 2) / sum;
        else
            s = (d * 255 + (510 - sum) / 2) / (510 - sum);
        int rd = hueDelta(max, red, d);
        int gd = hueDelta(max, green, d);
        int bd = hueDelta(max, blue, d);
        // Red, green and blue maxima centre on 0, 85 and 170; on a tie the earlier test wins.
        // Magenta (255, 0, 255) takes the red branch and gives 0 - 42 = -42, which the wrap below
        // turns into 214.
        if (red == max)
            h = bd - gd;
        else if (green == max)
            h = rd - bd + 85;
        else
            h = gd - rd + 170;
        h = ((h % 256) + 256) % 256;
    }
    // The factor is 360 / 255, so 85 becomes 120 degrees.
    hue = static_cast<float>(h) * 1.4117647f;
    saturation = static_cast<float>(s) * 0.003921569f;
    lightness = static_cast<float>(l) * 0.003921569f;
}

float hueToChannel(float p, float q, float hue) {
    if (hue > 360.0f)
        hue -= 360.0f;
    else if (hue < 0.0f)
        hue += 360.0f;
    // Rises from p to q over 60 degrees, holds q up to 180, falls back to p by 240 and stays
    // there.
    if (hue < 60.0f)
        return p + (q - p) * hue * 0.016666668f;
    if (hue < 180.0f)
        return q;
    if (hue < 240.0f)
        return p + (q - p) * (240.0f - hue) * 0.016666668f;
    return p;
}

void hslToRgb(float hue, float saturation, float lightness, uint8_t& red, uint8_t& green, uint8_t& blue) {
    if (saturation == 0.0f) {
        red = green = blue = channelByte(lightness);
        return;
    }
    float q =
        lightness <= 0.5f ? lightness * (1.0f + saturation) : lightness + saturation - lightness * saturation;
    // p and q lie equally far from the lightness. Hue 0, saturation 1, lightness 0.5 give q = 1
    // and p = 0; red is then sampled at 120 degrees (q), green at 0 and blue at 240 (both p).
    float p = 2.0f * lightness - q;
    red = channelByte(hueToChannel(p, q, hue + 120.0f));
    green = channelByte(hueToChannel(p, q, hue));
    blue = channelByte(hueToChannel(p, q, hue - 120.0f));
}

uint32_t withHueSaturation(uint32_t colour, float hue, float saturation) {
    if (colour == 0)
        return 0;
    float h = 0;
    float s = 0;
    float l = 0;
    rgbToHsl(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
             static_cast<int>(colour & 0xFF), h, s, l);
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    // Only l is used from the conversion above; the colour's own h and s are dropped, as are its
    // top eight bits.
    hslToRgb(hue, saturation, l, r, g, b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

void applyHueSaturation(uint32_t* pixel, float hue, float saturation) {
    if (pixel != nullptr)
        *pixel = withHueSaturation(*pixel, hue, saturation);
}

void rgbToHsv(int red, int green, int blue, float& hue, float& saturation, float& value) {
    float r = static_cast<float>(red) / 255.0f;
    float g = static_cast<float>(green) / 255.0f;
    float b = static_cast<float>(blue) / 255.0f;
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    float d = max - min;
    value = max;
    saturation = max > 0.0f ? d / max : 0.0f;
    // Greys leave before the divisions by d.
    if (d <= 0.0f) {
        hue = 0.0f;
        return;
    }
    float h;
    if (max == r)
        h = (g - b) / d;
    else if (max == g)
        h = 2.0f + (b - r) / d;
    else
        h = 4.0f + (r - g) / d;
    h *= 60.0f;
    // Only the red branch can go negative, when blue exceeds green.
    if (h < 0.0f)
        h += 360.0f;
    hue = h;
}

void hsvToRgb(float hue, float saturation, float value, uint8_t& red, uint8_t& green, uint8_t& blue) {
    // Rounds and saturates, unlike channelByte, which truncates and wraps.
    auto toByte = [](float v) { return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); };
    float h = std::isfinite(hue) ? std::fmod(hue, 360.0f) : 0.0f;
    if (h < 0.0f)
        h += 360.0f;
    h /= 60.0f;
    // A tiny negative hue can round up to exactly 360, making h 6; the cap keeps sector 5 with f =
    // 1, which gives the same colour as hue 0.
    int sector = std::min(static_cast<int>(h), 5);
    float f = h - static_cast<float>(sector);
    // p is the lowest channel, q falls and t rises across a sector. Hue 90 at full saturation and
    // value is sector 1 with f = 0.5, giving (128, 255, 0).
    float p = value * (1.0f - saturation);
    float q = value * (1.0f - saturation * f);
    float t = value * (1.0f - saturation * (1.0f - f));
    float r = value, g = t, b = p;
    switch (sector) {
    case 1:
        r = q, g = value, b = p;
        break;
    case 2:
        r = p, g = value, b = t;
        break;
    case 3:
        r = p, g = q, b = value;
        break;
    case 4:
        r = t, g = p, b = value;
        break;
    case 5:
        r = value, g = p, b = q;
        break;
    default:
        break;
    }
    red = toByte(r);
    green = toByte(g);
    blue = toByte(b);
}
