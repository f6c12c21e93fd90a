// The registry store: a text file in the style of a registry export, one "[HKEY_CURRENT_USER\..."
// section per key and one "name"=dword:xxxxxxxx (or "name"=hex(type):bytes) line per value.
// Every call reads the file afresh, so two programs see each other's writes; every change
// rewrites it through a temporary file and a rename, under a lock file.
#include "platform/Registry.h"
#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

// Implements registry handles and calls on a text store that is parsed whole, changed in memory
// and written back whole. A handle carries just a key path, so a call first turns its handle into
// a path with keyPathOf and then looks that path up in the parsed Store. Readers hold storeMutex
// alone; RegCreateKeyExA and RegSetValueExA hold a StoreLock from load to save, so that two
// writers cannot overwrite each other's changes. handleMutex guards the set of live handles and is
// not held during file work. A handle that was handed out stays usable until RegCloseKey frees it.
struct HKEY__ {
    // Components joined by '\', as first spelled; empty for the root.
    std::string path;
};

namespace platform {

namespace {

constexpr const char* ROOT_NAME = "HKEY_CURRENT_USER";

// The root is known by its address: keyPathOf and RegCloseKey compare against it, and it never
// enters liveHandles.
HKEY__ currentUserRoot;

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    // Raw data as the caller gave it; a REG_DWORD is held here in the machine's own byte order.
    std::string bytes;
};

// The store is a flat list: the tree exists only in the paths, so a parent is a separate entry of
// its own.
struct Key {
    std::string path;
    std::vector<Value> values;
};

using Store = std::vector<Key>;

// Handles handed out and not yet closed, so that a stale handle is refused, not followed.
std::mutex handleMutex;
std::set<const HKEY__*> liveHandles;
// Serialises the read-modify-write of this process; the lock file does it between processes.
std::mutex storeMutex;

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string storeFolder() {
    const std::string base = userFolder("XDG_CONFIG_HOME", "/.config");
    return (base.empty() ? std::string("/tmp/.config") : base) + "/Corvane512 Graphics";
}

// Joins a parent path and a sub-key, dropping empty components ("a\\b\" is "a\b").
std::string joinPath(const std::string& parent, const char* subKey) {
    // A null or empty sub-key gives the parent path back unchanged, which is how a caller gets a
    // second handle to the same key.
    std::string result = parent;
    std::string_view rest = subKey ? subKey : "";
    while (!rest.empty()) {
        size_t cut = rest.find('\\');
        std::string_view part = rest.substr(0, cut);
        if (!part.empty()) {
            if (!result.empty()) {
                result += '\\';
            }
            result.append(part);
        }
        if (cut == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(cut + 1);
    }
    return result;
}

// Compares the whole path without regard to ASCII case. The pointer leads into the vector, so it
// must not be used after a push_back on the store.
Key* findKey(Store& store, std::string_view path) {
    for (Key& key : store) {
        if (equalIgnoringAsciiCase(key.path, path)) {
            return &key;
        }
    }
    return nullptr;
}

Value* findValue(Key& key, std::string_view name) {
    for (Value& value : key.values) {
        if (equalIgnoringAsciiCase(value.name, name)) {
            return &value;
        }
    }
    return nullptr;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Puts a backslash before each quote and backslash, the two characters parseQuoted treats
// specially: a"b becomes "a\"b".
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Reads a quoted name at the start of the line; returns the length taken, 0 when malformed.
size_t parseQuoted(std::string_view line, std::string& out) {
    if (line.empty() || line[0] != '"') {
        return 0;
    }
    out.clear();
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            out += line[++i];
        } else if (line[i] == '"') {
            // The length counts both quotes: for "Ab"=dword:... it is 4, the index of the equals
            // sign that parseStore checks next.
            return i + 1;
        } else {
            out += line[i];
        }
    }
    return 0;
}

// Reads what follows the equals sign. The value's type and bytes are set only once the whole text
// has proved well formed.
bool parseValueData(std::string_view text, Value& value) {
    if (text.substr(0, 6) == "dword:") {
        text.remove_prefix(6);
        // Exactly eight digits are required, so the shifts below fill the 32 bits without
        // overflowing.
        if (text.size() != 8) {
            return false;
        }
        uint32_t number = 0;
        for (char c : text) {
            int digit = hexDigit(c);
            if (digit < 0) {
                return false;
            }
            number = number << 4 | static_cast<uint32_t>(digit);
        }
        value.type = REG_DWORD;
        value.bytes.assign(reinterpret_cast<const char*>(&number), 4);
        return true;
    }
    if (text.substr(0, 4) != "hex(") {
        return false;
    }
    size_t close = text.find("):");
    // Refuses an empty type such as "hex():", where close is 4. For "hex(7):" close is 5 and the
    // type is the single digit between.
    if (close == std::string_view::npos || close <= 4) {
        return false;
    }
    uint32_t type = 0;
    for (char c : text.substr(4, close - 4)) {
        int digit = hexDigit(c);
        // The limit is tested before the shift, since a larger number would lose its top digit.
        // Eight digits pass; a ninth is refused when the first was not 0.
        if (digit < 0 || type > 0x0FFFFFFF) {
            return false;
        }
        type = type << 4 | static_cast<uint32_t>(digit);
    }
    text.remove_prefix(close + 2);
    std::string bytes;
    // Each round takes two digits and then a comma if text is left: "0a,ff" gives two bytes. No
    // digits at all is a valid empty value, and a trailing comma is accepted.
    while (!text.empty()) {
        if (text.size() < 2 || hexDigit(text[0]) < 0 || hexDigit(text[1]) < 0) {
            return false;
        }
        bytes += static_cast<char>(hexDigit(text[0]) << 4 | hexDigit(text[1]));
        text.remove_prefix(2);
        if (!text.empty()) {
            if (text[0] != ',') {
                return false;
            }
            text.remove_prefix(1);
        }
    }
    value.type = type;
    value.bytes = std::move(bytes);
    return true;
}

// Lines that cannot be read are skipped: a damaged file loses those values, never the rest.
Store parseStore(std::string_view text) {
    Store store;
    Key* current = nullptr;
    const std::string rootPrefix = std::string(ROOT_NAME);
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its newline; the rest of the text is then consumed, which ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line[0] == '[' && line.back() == ']') {
            std::string_view path = line.substr(1, line.size() - 2);
            // Forgetting the previous key first makes the values of a section outside this root
            // get skipped instead of landing in the key above it.
            current = nullptr;
            // The root name must end the path or be followed by a backslash, so a longer name such
            // as HKEY_CURRENT_USERS does not match.
            if (path.size() >= rootPrefix.size() &&
                equalIgnoringAsciiCase(path.substr(0, rootPrefix.size()), rootPrefix) &&
                (path.size() == rootPrefix.size() || path[rootPrefix.size()] == '\\')) {
                std::string keyPath = joinPath("", std::string(path.substr(rootPrefix.size())).c_str());
                // A section that appears twice is merged into one key. The push_back below may
                // move the keys, so current is taken again from the vector.
                current = findKey(store, keyPath);
                if (!current) {
                    store.push_back(Key{keyPath, {}});
                    current = &store.back();
                }
            }
            continue;
        }
        if (!current) {
            continue;
        }
        Value value;
        size_t taken = parseQuoted(line, value.name);
        // The length is tested before line[taken] is read, because a line may end right after the
        // closing quote.
        if (taken == 0 || taken >= line.size() || line[taken] != '=' ||
            !parseValueData(line.substr(taken + 1), value)) {
            continue;
        }
        // When a name is repeated within a key, the last line wins, its spelling included.
        if (Value* existing = findValue(*current, value.name)) {
            *existing = std::move(value);
        } else {
            current->values.push_back(std::move(value));
        }
    }
    return store;
}

// Writes out just what parseStore keeps, so comments and unreadable lines added by hand are gone
// after the next change.
std::string formatStore(const Store& store) {
    std::string out = "; Per-user settings of the Corvane512 Graphics programs.\n";
    // The longest pieces, "dword:" with eight digits and "hex(" with eight digits and "):", take
    // 14 characters and the NUL, so 16 bytes are enough.
    char digits[16];
    for (const Key& key : store) {
        out += "\n[";
        out += ROOT_NAME;
        if (!key.path.empty()) {
            out += '\\';
            out += key.path;
        }
        out += "]\n";
        for (const Value& value : key.values) {
            out += quoted(value.name);
            out += '=';
            // A REG_DWORD whose data is not four bytes long goes through the hex form instead,
            // which keeps its type and its exact bytes.
            if (value.type == REG_DWORD && value.bytes.size() == 4) {
                uint32_t number;
                std::memcpy(&number, value.bytes.data(), 4);
                std::snprintf(digits, sizeof digits, "dword:%08x", number);
                out += digits;
            } else {
                std::snprintf(digits, sizeof digits, "hex(%x):", value.type);
                out += digits;
                for (size_t i = 0; i < value.bytes.size(); ++i) {
                    // The cast keeps a byte of 0x80 or above from being sign-extended, so 0xff
                    // prints as "ff" and not as "ffffffff".
                    std::snprintf(digits, sizeof digits, i ? ",%02x" : "%02x",
                                  static_cast<unsigned char>(value.bytes[i]));
                    out += digits;
                }
            }
            out += '\n';
        }
    }
    return out;
}

// Callers hold storeMutex, directly or through a StoreLock.
Store loadStore() {
    std::string text;
    readFileBytes(registryFilePath().c_str(), text); // a missing store is an empty one
    return parseStore(text);
}

bool makeFolders(const std::string& folder) {
    // Creates each folder from the top down: "/home/u/.config" is tried as "/home", "/home/u" and
    // then whole, when find returns npos and the loop ends.
    for (size_t slash = 1; slash != std::string::npos;) {
        slash = folder.find('/', slash + 1);
        std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat info;
    // EEXIST is also reported for a plain file of that name, so the result is confirmed to be a
    // folder.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Holds this process's lock and the lock file for a read-modify-write of the store.
class StoreLock {
public:
    // The mutex is taken before the lock file and released after it, as the guard member is
    // destroyed once the destructor body has run. It is not recursive: code holding a StoreLock
    // must not lock storeMutex again.
    StoreLock() : guard(storeMutex) {
        std::string folder = storeFolder();
        if (makeFolders(folder)) {
            fd = ::open((folder + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::flock(fd, LOCK_EX);
            }
        }
    }
    ~StoreLock() {
        if (fd >= 0) {
            ::flock(fd, LOCK_UN);
            ::close(fd);
        }
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    // False when the folder or the lock file could not be made or opened; a writer must check this
    // before it saves.
    bool held() const { return fd >= 0; }

private:
    std::lock_guard<std::mutex> guard;
    int fd = -1;
};

// Call with a StoreLock held since the load. Any failure to create, write or rename is reported as
// ERROR_ACCESS_DENIED.
LSTATUS saveStore(const Store& store) {
    // Written beside the store and renamed over it only when complete.
    ReplacementFile file;
    const std::string text = formatStore(store);
    if (!file.create(registryFilePath()) || !file.write(text.data(), text.size()) || !file.commit()) {
        file.discard();
        return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
    }
    return static_cast<LSTATUS>(ERROR_SUCCESS);
}

// The path a handle stands for; false for a handle that is neither the root nor open.
bool keyPathOf(HKEY key, std::string& path) {
    if (key == &currentUserRoot) {
        path.clear();
        return true;
    }
    std::lock_guard<std::mutex> guard(handleMutex);
    if (!key || !liveHandles.count(key)) {
        return false;
    }
    // The path is copied under the mutex, so a RegCloseKey on another thread cannot free the
    // handle during the copy.
    path = key->path;
    return true;
}

HKEY newHandle(std::string path) {
    // Each call makes a separate object, even for a key that is already open, and each needs its
    // own RegCloseKey.
    HKEY key = new HKEY__{std::move(path)};
    std::lock_guard<std::mutex> guard(handleMutex);
    liveHandles.insert(key);
    return key;
}

} // namespace

const HKEY HKEY_CURRENT_USER = &currentUserRoot;

std::string registryFilePath() {
    return storeFolder() + "/registry.txt";
}

LSTATUS RegOpenKeyExA(HKEY parent, const char* subKey, DWORD, REGSAM, HKEY* result) {
    std::string parentPath;
    if (!result || !keyPathOf(parent, parentPath)) {
        return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    }
    std::string path = joinPath(parentPath, subKey);
    // An empty path is the root, which exists even without a store file, so no lookup is needed.
    if (!path.empty()) {
        // The lock file is not needed for reading: writers rename a complete file into place, so a
        // reader gets either the old store or the new one.
        std::lock_guard<std::mutex> guard(storeMutex);
        Store store = loadStore();
        Key* key = findKey(store, path);
        if (!key) {
            return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
        }
        // The handle takes the spelling in the store, not the caller's.
        path = key->path;
    }
    *result = newHandle(std::move(path));
    return static_cast<LSTATUS>(ERROR_SUCCESS);
}

LSTATUS RegCreateKeyExA(HKEY parent, const char* subKey, DWORD, char*, DWORD, REGSAM, SECURITY_ATTRIBUTES*,
                        HKEY* result, DWORD* disposition) {
    std::string parentPath;
    if (!result || !keyPathOf(parent, parentPath)) {
        return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    }
    std::string path = joinPath(parentPath, subKey);
    DWORD how = REG_OPENED_EXISTING_KEY;
    if (!path.empty()) {
        // Taken before the load, so that looking for the key and adding it are one step for other
        // writers.
        StoreLock lock;
        Store store = loadStore();
        if (Key* key = findKey(store, path)) {
            path = key->path;
        } else {
            // Only creation needs the lock file; an existing key is opened even where the store
            // cannot be written.
            if (!lock.held()) {
                return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
            }
            // Parents come into being with the key, as in the registry.
            for (size_t cut = path.find('\\'); cut != std::string::npos; cut = path.find('\\', cut + 1)) {
                // For "Software\A\B" the cuts are at 8 and 10, which adds "Software" and
                // "Software\A" where they are missing; the full path follows after the loop.
                if (!findKey(store, std::string_view(path).substr(0, cut))) {
                    store.push_back(Key{path.substr(0, cut), {}});
                }
            }
            store.push_back(Key{path, {}});
            // On a failed save the caller gets no handle, and the disposition is left untouched.
            if (LSTATUS status = saveStore(store); status != static_cast<LSTATUS>(ERROR_SUCCESS)) {
                return status;
            }
            how = REG_CREATED_NEW_KEY;
        }
    }
    if (disposition) {
        *disposition = how;
    }
    *result = newHandle(std::move(path));
    return static_cast<LSTATUS>(ERROR_SUCCESS);
}

LSTATUS RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    std::string path;
    if (!keyPathOf(key, path)) {
        return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    }
    if (data && !size) {
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    }
    std::lock_guard<std::mutex> guard(storeMutex);
    Store store = loadStore();
    Key* found = findKey(store, path);
    // A null name means the value with the empty name.
    Value* value = found ? findValue(*found, name ? name : "") : nullptr;
    if (!value) {
        return static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND);
    }
    DWORD needed = static_cast<DWORD>(value->bytes.size());
    if (type) {
        *type = value->type;
    }
    // The type has already been given at this point, so ERROR_MORE_DATA comes with both type and
    // needed size, while the buffer stays unwritten.
    if (data && *size < needed) {
        *size = needed;
        return static_cast<LSTATUS>(ERROR_MORE_DATA);
    }
    if (data) {
        std::memcpy(data, value->bytes.data(), needed);
    }
    if (size) {
        *size = needed;
    }
    return static_cast<LSTATUS>(ERROR_SUCCESS);
}

LSTATUS RegSetValueExA(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    std::string path;
    if (!keyPathOf(key, path)) {
        return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
    }
    if (!data && size != 0) {
        return static_cast<LSTATUS>(ERROR_INVALID_PARAMETER);
    }
    StoreLock lock;
    if (!lock.held()) {
        return static_cast<LSTATUS>(ERROR_ACCESS_DENIED);
    }
    Store store = loadStore();
    Key* target = findKey(store, path);
    if (!target) {
        // The key vanished from the file since it was opened (edited by hand): bring it back.
        store.push_back(Key{path, {}});
        // Taken after the push_back, which may have moved the keys.
        target = &store.back();
    }
    Value value{name ? name : "", type,
                data ? std::string(reinterpret_cast<const char*>(data), size) : std::string()};
    if (Value* existing = findValue(*target, value.name)) {
        // Only type and data are replaced, so the name keeps the spelling it was first stored
        // with.
        existing->type = value.type;
        existing->bytes = std::move(value.bytes);
    } else {
        target->values.push_back(std::move(value));
    }
    return saveStore(store);
}

LSTATUS RegCloseKey(HKEY key) {
    if (key == &currentUserRoot) {
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    }
    {
        std::lock_guard<std::mutex> guard(handleMutex);
        // The erase decides who frees the handle: if two threads close it at once, one finds it in
        // the set and the other gets ERROR_INVALID_HANDLE.
        if (!key || liveHandles.erase(key) == 0) {
            return static_cast<LSTATUS>(ERROR_INVALID_HANDLE);
        }
    }
    delete key;
    return static_cast<LSTATUS>(ERROR_SUCCESS);
}

} // namespace platform
