// The playfield rectangle of the 640 x 480 back buffer, in screen pixels from the top-left,
// right and bottom exclusive: where the bricks, the background layers and the particles live.
#pragma once

namespace playfield {
inline constexpr int LEFT = 63;
inline constexpr int TOP = 82;
inline constexpr int RIGHT = 577;
inline constexpr int BOTTOM = 448;
} // namespace playfield
