// BrickCodeTable: what each of the 80 brick codes a level file can place looks like, how many
// hits it takes and which BrickType it behaves as.
#pragma once

inline constexpr int BRICK_CODE_COUNT = 80;

struct BrickCodeRow {
    // A single image, or the first frame of a numbered animation ("00"/"0000" take the frame
    // number).
    const char* image;
    int type; // BrickType
    int hits;
    int frames; // 0: a single image
    int fps;
    bool runsByTime; // the animation plays by time; otherwise hits and timers change its frame
    bool keyed;      // drawn with the image's pixel (0, 0) colour as transparent key
};

extern const BrickCodeRow brickCodeTable[BRICK_CODE_COUNT];

// The row of a code; codes outside 1..79 take the row of code 0.
const BrickCodeRow& brickCodeRow(int code);
