// The package tools.
#include "frontend/PackageTools.h"

// Will draw the package's levels into one sheet; until the level drawing for the sheet
// exists, no sheet is written.
void makePackageShots(const char*, int, int, int, int) {}

// Will measure and re-sequence the package's levels; until the level measuring exists, no
// table and no sequenced package are written.
void sequencePackage(const char*) {}
