// The two sets of lightning bolts that crawl over the halves of the title logo, how the title
// screen fills a set with its images and parameters, and how each title frame moves and draws
// the bolts.
#pragma once

#include "framework/Vec2.h"
#include "graphics/LogoBoltSet.h"

#include <cstdint>

class Bitmap;

// Empties the set, then takes the mask and stamp images from the image cache and the
// parameters; the bolts are placed by the title screen's first frame. The mask stays null
// (the set idle) when it cannot be loaded.
void setupLogoBoltSet(LogoBoltSet& set, const char* maskName, const char* stampName, int32_t count,
                      int32_t speedMin, int32_t speedMax, int32_t treeDepth, float stampSpacing, int32_t atX,
                      int32_t atY);

// One title frame of a set: fills it up to boltCount (every bolt placed anew), lets the ends
// drift for dt seconds, places a bolt anew whose line no longer crosses the logo, pulls a
// drawn bolt's end that lies closer than radius pixels to the pointer onto it, and moves the
// lightning. The number of ends pulled; 0 for an idle set, and for a set whose bolts cannot
// be allocated (it is tried again the next frame).
int updateLogoBoltSet(LogoBoltSet& set, Vec2 pointer, int radius, float dt);

// Draws each bolt of the set whose line crosses the logo.
void drawLogoBoltSet(const LogoBoltSet& set, Bitmap& target);

// Their bolts are freed when the program ends.
extern LogoBoltSet titleBoltsGreen;
extern LogoBoltSet titleBoltsCyan;

// Set while the bolts' hum plays: from the first title frame that pulls an end to the first
// one that pulls none.
extern uint8_t humPlaying;
