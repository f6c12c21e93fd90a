// Screenshots into the data folder, named by the first free number.
#pragma once

#include "framework/String.h"

// The first name made of folder, name, a number of exactly `digits` digits (leading zeros)
// and extension under which no file exists yet, into out; false when every number is taken
// (or digits is outside 1..9).
bool nextFreeFileName(const char* folder, const char* name, const char* extension, int digits, String& out);
