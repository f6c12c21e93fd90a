// KeyBindings: the game's table of configurable keys, one virtual-key code per action, read by
// action index by the menus and the play screen.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"

#include <cstdint>

// Action indices the play code reads.
enum KeyAction : int {
    ACTION_CONFIRM = 0,
    ACTION_LEFT = 1,
    ACTION_UP = 2, // held in play: faster play
    ACTION_RIGHT = 3,
    ACTION_FAST = 7, // held in play: faster play
};

class KeyBindings {
public:
    // Appends to the three parallel action arrays; false when memory runs out.
    bool addAction(const String& name, int32_t key, int32_t flags);
    // The three action counts become 0; their storage stays.
    void clearActions();
    // The key of the action, -1 (no key) when the index has no action.
    int32_t actionKey(int action) const;
    // Appends a name for the key code to the key-name table (nothing when memory runs out).
    void addKeyName(int32_t code, const String& name);
    // Frees both key-name arrays.
    void clearKeyNames();

    DynArray<String> actionNames;
    // Virtual-key codes, -1 = no key.
    DynArray<int32_t> actionKeys;
    // Bit 0: skipped by re-mapping and not shown on the key-map page.
    DynArray<int32_t> actionFlags;
    DynArray<int32_t> keyNameCodes;
    DynArray<String> keyNames;
};

extern KeyBindings keyBindings;
