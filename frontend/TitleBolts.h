// The two sets of lightning bolts that crawl over the halves of the title logo, and how the
// title screen fills a set with its images and parameters.
#pragma once

#include "graphics/LogoBoltSet.h"

#include <cstdint>

// Empties the set, then takes the mask and stamp images from the image cache and the
// parameters; the bolts are placed by the title screen's first frame. The mask stays null
// (the set idle) when it cannot be loaded.
void setupLogoBoltSet(LogoBoltSet& set, const char* maskName, const char* stampName, int32_t count,
                      int32_t speedMin, int32_t speedMax, int32_t treeDepth, float stampSpacing, int32_t atX,
                      int32_t atY);

// Their bolts are freed when the program ends.
extern LogoBoltSet titleBoltsGreen;
extern LogoBoltSet titleBoltsCyan;
