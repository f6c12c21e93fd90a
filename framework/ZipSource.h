// The zip-archive source of the file layer: entries of a zip archive at the pack path, read
// over minizip's unzip functions. Built and tested, though the game never switches it on.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>

// The size protocol of the file sources (see FileSource.h). The entry is looked up ignoring
// case, first as named, then with every backslash turned into a slash. The archive is opened
// and closed for every query and every read.
HRESULT readFromZip(const char* name, const char* packPath, void* buffer, uint32_t* size);
