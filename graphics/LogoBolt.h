// The bolts that crawl over a logo: each runs across the opaque part of a mask image between
// two points that drift along the mask's edges.
#pragma once

#include "framework/Vec2.h"
#include "graphics/LightningBolt.h"

class LogoBoltSet;

class LogoBolt {
public:
    // The default parameters and a straight tree of depth 5.
    LogoBolt();

    // Points on two edges of the mask, in mask pixels, and their drifts in pixels per second.
    Vec2 start;
    Vec2 end;
    Vec2 startDrift;
    Vec2 endDrift;
    // Where the line from start to end first meets the logo and, after that, first leaves it;
    // both (0, 0) when it does not cross the logo.
    IntVec2 firstOpaque;
    IntVec2 nextClear;
    LightningBolt bolt;
};

// Places the bolt anew: ends on two different random edges of the set's mask drifting at a
// random speed of the set's range (ends on opposite edges drift the same way), its span over
// the logo, and the set's stamp, position, depth and spacing for its lightning.
void placeLogoBolt(const LogoBoltSet& set, LogoBolt& bolt);

// Finds firstOpaque and nextClear along the line from start to end (truncated to pixels, the
// end pixel not visited), looking only at pixels strictly inside the mask.
void scanOpaqueSpan(const LogoBoltSet& set, LogoBolt& bolt);
