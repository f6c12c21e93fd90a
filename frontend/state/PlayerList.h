// The list of players and the current player's packages: finding the saved players, loading
// one (with fallbacks), creating, switching, renaming and deleting players, and moving
// through, resetting or removing the current player's level packages.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"

#include <string_view>

// Longest player name used as a file name.
constexpr int MAX_PLAYER_NAME = 16;

void scanPlayersAndPackages();
// Loads the named player (the first listed one for null or empty); falls back to the first
// listed player and then to a new one. True when a player is in place.
bool loadPlayer(const char* name);
bool createPlayer(bool saveCurrentFirst);
void selectNextPlayer();
void selectPreviousPlayer();
// False when another player has the name (ignoring case), the name cannot be a file name, or
// the file cannot be moved (the old name stays then).
bool renamePlayer(const String& newName);
void deletePlayer();
// Moves currentPackage by step (+1 or -1), wrapping.
void selectPackage(int step);
void resetPackageProgress();
void removePackageRecord();

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" of a new GUID; empty when none can be made.
String makeGuidString();
// The login name with every character but letters, digits and spaces removed, cut to 16
// characters; "Player" when nothing usable remains.
String defaultPlayerName();
// The filter defaultPlayerName applies to a login name.
String playerNameFromLogon(std::string_view logon);
// The default name, or it followed by 2, 3, ... when a listed player already has it.
String uniquePlayerName();
// Every file of the folder matching "*<ext>" (e.g. "*.savedgame"), sorted by name; the
// extension stripped from the last "." when asked.
void listFiles(const String& folder, const char* pattern, DynArray<String>& names, bool stripExtension);

// Case-insensitive (ASCII) equality: player names decide file names, and "bob" must never
// take the file of "Bob".
bool sameFileName(const String& a, const String& b);
