// The key table's actions. The defaults, the key names and the controls file come with the
// key-map page.
#include "frontend/state/KeyBindings.h"

KeyBindings keyBindings;

bool KeyBindings::addAction(const String& name, int32_t key, int32_t flags) {
    // Room in all three first, so that a failure cannot leave them of unequal length.
    auto room = [](auto& table) {
        return table.count < table.capacity || table.setCapacity(table.count + table.growBy, true);
    };
    if (!room(actionNames) || !room(actionKeys) || !room(actionFlags))
        return false;
    return actionNames.append(name) && actionKeys.append(key) && actionFlags.append(flags);
}

void KeyBindings::clearActions() {
    actionNames.count = 0;
    actionKeys.count = 0;
    actionFlags.count = 0;
}

int32_t KeyBindings::actionKey(int action) const {
    if (action < 0 || action >= actionKeys.count)
        return -1;
    return *actionKeys.at(action);
}

void KeyBindings::addKeyName(int32_t code, const String& name) {
    // The two arrays stay parallel: a name that cannot be kept takes its code back out.
    if (keyNameCodes.append(code) && !keyNames.append(name)) {
        keyNameCodes.count -= 1;
    }
}

void KeyBindings::clearKeyNames() {
    keyNameCodes.clear();
    keyNames.clear();
}
