// The key table's actions, its key names and the controls file's layout.
#include "frontend/state/KeyBindings.h"

#include "framework/SerialStream.h"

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

String KeyBindings::keyName(int32_t code) const {
    for (int i = 0; i < keyNameCodes.count && i < keyNames.count; ++i) {
        if (*keyNameCodes.at(i) == code)
            return *keyNames.at(i);
    }
    if (code >= 33 && code <= 126) {
        char text[2] = {static_cast<char>(code), 0};
        return String(text);
    }
    return String();
}

namespace {

// Reads a count and that many words into `out`. 1: read; 0: the count itself is missing
// (`out` untouched); -1: the count is more than the stream holds or the file may have.
int readWords(SerialStream& stream, DynArray<int32_t>& out) {
    uint32_t count = 0;
    if (stream.transferValue(count) < 0)
        return 0;
    if (count > KEY_BINDINGS_MAX_COUNT || count > stream.remaining / 4)
        return -1;
    out.count = 0;
    if (!out.setCapacity(static_cast<int>(count), false))
        return -1;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t word = 0;
        stream.transferValue(word);
        out.append(word);
    }
    return 1;
}

void writeWords(SerialStream& stream, DynArray<int32_t>& words) {
    uint32_t count = static_cast<uint32_t>(words.count);
    stream.transferValue(count);
    for (int i = 0; i < words.count; ++i)
        stream.transferValue(*words.at(i));
}

} // namespace

int KeyBindings::serialize(SerialStream& stream) {
    const uint32_t start = stream.transferred;
    uint32_t version = KEY_BINDINGS_VERSION;
    if (stream.transferValue(version) < 0)
        return -1;
    if (version != KEY_BINDINGS_VERSION)
        return 0;
    if (stream.loading) {
        // Both arrays are read whole before either is taken, so a damaged file changes nothing.
        DynArray<int32_t> keys;
        DynArray<int32_t> flags;
        const int keysRead = readWords(stream, keys);
        const int flagsRead = keysRead == 1 ? readWords(stream, flags) : 0;
        if (keysRead < 0 || flagsRead < 0)
            return -1;
        if (keysRead == 1)
            actionKeys = keys;
        if (flagsRead == 1)
            actionFlags = flags;
    } else {
        writeWords(stream, actionKeys);
        writeWords(stream, actionFlags);
    }
    while (actionKeys.count < actionNames.count && actionKeys.append(-1)) {
    }
    while (actionFlags.count < actionKeys.count && actionFlags.append(0)) {
    }
    return static_cast<int>(stream.transferred - start);
}
