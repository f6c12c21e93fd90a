// The per-user data folder, where settings, key bindings, the log, player saves and tool
// outputs are kept, and the paths of the files in it.
#pragma once

#include "framework/String.h"

// "Corvane512 Graphics\Quib's Zorp Brikzap Demo" under the user's application-data folder,
// with a trailing "\" (Windows form); made on first use. Empty when it cannot be made or the
// path is too long for the system, so that the per-user files fall back to the current folder.
String dataFolder();

// A name that may become a file name inside one folder (a player's save, a level, a package,
// a language): not empty, no path separators ("/", "\", ":"), not "." or "..", no control
// characters.
bool isPlainFileName(const String& name);

// The data folder + player name + ".savedgame"; empty when the name is not usable as a file
// name or the path would be too long.
String savedGamePath(const String& playerName);

// The data folder + "settings.dat".
String settingsFilePath();

// The data folder + "controls.dat".
String controlsFilePath();

// Before a user file the program cannot use is replaced or deleted, it is kept as
// "<path>.bad" (an older file of that name gives way) and the log says so. False, with a log
// line, when it could not be moved: the caller must then leave the file as it is.
bool setFileAside(const String& path);

// The longest path the file system takes (bytes, terminator excluded).
int maxPathLength();
