// Level packages: the ".package" lists that name a package's levels, the paths of package and
// level files, the source they are read from ("Main" and "Demo" from the data pack, every
// other package from loose files) and the CRC-32 of a level file.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"

#include <cstdint>

// "levels\" + package name + ".package".
String packageFilePath(const String& packageName);
// "levels\" + package name + "\" + level name (as listed, extension included).
String levelFilePath(const String& packageName, const String& levelName);

// The built-in packages, compared exactly.
bool isBuiltInPackage(const String& packageName);


// Reads the package's level names in play order into names (emptied first, growth step 16).
// False when the list cannot be read, lacks "Levels:", names a level that is not a plain file
// name, or names a level file that cannot be read. With checksums, the crc32 of each level
// file read along the way is stored there in the same order, so callers need not read again.
bool readPackageLevelList(const String& packageName, DynArray<String>& names,
                          DynArray<uint32_t>* checksums = nullptr);

// The CRC-32 of all bytes of the level file; false when it cannot be read.
bool levelFileChecksum(const String& packageName, const String& levelName, uint32_t& crc);

// Reads a file of the package through the package's source into out (whole); false when it
// cannot be read.
bool readPackageFile(const String& packageName, const String& path, String& out);
