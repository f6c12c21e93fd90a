// The menu tree's hook into the option pages: every change of an entry reaches the game
// application through this callback.
#pragma once

#include "framework/String.h"

class OptionsMenu;
struct OptionsEntry;

// The option pages' change callback; userData is the game application.
void onMenuCommand(OptionsMenu* menu, void* userData, int key, int category, const String& categoryTitle,
                   OptionsEntry* entry);
