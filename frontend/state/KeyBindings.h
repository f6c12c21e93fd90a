// KeyBindings: the game's table of configurable keys, one virtual-key code per action, read by
// action index by the menus and the play screen; its keys and flag words are the controls file.
#pragma once

#include "framework/DynArray.h"
#include "framework/Serializable.h"
#include "framework/String.h"

#include <cstdint>

// Action indices the play code reads.
enum KeyAction : int {
    ACTION_CONFIRM = 0,
    ACTION_LEFT = 1,
    ACTION_UP = 2, // held in play: faster play
    ACTION_RIGHT = 3,
    ACTION_LAUNCH = 4,     // the second launch key
    ACTION_JUMP_LEFT = 5,  // the bat jumps to the left wall
    ACTION_JUMP_RIGHT = 6, // the bat jumps to the right wall
    ACTION_FAST = 7,       // held in play: faster play
    ACTION_RETRY = 9,      // after a lost level: play it again
};

// The controls file's version and the most keys or flag words a file may hold.
constexpr uint32_t KEY_BINDINGS_VERSION = 1;
constexpr uint32_t KEY_BINDINGS_MAX_COUNT = 256;

class KeyBindings : public Serializable {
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
    // The name of the first key-name entry with the code; else the character itself for codes
    // 33 to 126; else an empty String.
    String keyName(int32_t code) const;
    // u32 version 1, u32 key count, the keys, u32 flag count, the flag words. A count the
    // stream cannot hold fails a load and changes nothing; another version reads nothing (0).
    // After either direction, missing keys become -1 and missing flag words 0. Bytes moved.
    int serialize(SerialStream& stream) override;

    DynArray<String> actionNames;
    // Virtual-key codes, -1 = no key.
    DynArray<int32_t> actionKeys;
    // Bit 0: skipped by re-mapping and not shown on the key-map page.
    DynArray<int32_t> actionFlags;
    DynArray<int32_t> keyNameCodes;
    DynArray<String> keyNames;
};

extern KeyBindings keyBindings;
