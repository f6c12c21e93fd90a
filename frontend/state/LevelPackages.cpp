// Level packages: paths, the source a package is read from, ".package" lists and level-file
// checksums.
#include "frontend/state/LevelPackages.h"

#include "framework/Crc32.h"
#include "framework/FileSource.h"
#include "frontend/state/DataFolder.h"

#include <string_view>

namespace {

// Longest level name a list line may hold.
constexpr size_t MAX_LEVEL_NAME = 255;

// For the read of an added package's file: the data pack off and loose files on, restored
// afterwards. The built-in packages use the sources as they stand.
class PackageSourceScope {
public:
    explicit PackageSourceScope(const String& packageName) : switched(!isBuiltInPackage(packageName)) {
        if (switched) {
            oldPack = setPackSource(false);
            oldLoose = setLooseFileSource(true);
        }
    }
    ~PackageSourceScope() {
        if (switched) {
            setPackSource(oldPack);
            setLooseFileSource(oldLoose);
        }
    }
    PackageSourceScope(const PackageSourceScope&) = delete;
    PackageSourceScope& operator=(const PackageSourceScope&) = delete;

private:
    bool switched;
    bool oldPack = false;
    bool oldLoose = false;
};

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Reads a file of the package through its source into the shared read buffer; the bytes stay
// valid until the next read.
bool readThroughPackageSource(const String& packageName, const String& path, const char*& data,
                              uint32_t& size) {
    PackageSourceScope source(packageName);
    return SUCCEEDED(readResourceFile(path.cStr(), getDataPackPath().cStr(), data, size));
}

} // namespace

String packageFilePath(const String& packageName) {
    return String("levels\\") + packageName + ".package";
}

String levelFilePath(const String& packageName, const String& levelName) {
    return String("levels\\") + packageName + "\\" + levelName;
}

bool isBuiltInPackage(const String& packageName) {
    return packageName == "Main" || packageName == "Demo";
}

bool readPackageFile(const String& packageName, const String& path, String& out) {
    out.clear();
    const char* data = nullptr;
    uint32_t size = 0;
    if (!readThroughPackageSource(packageName, path, data, size)) {
        return false;
    }
    if (size == 0) {
        return true;
    }
    if (size > static_cast<uint32_t>(INT32_MAX - 1)) {
        return false;
    }
    out = String(data, static_cast<int>(size));
    return out.length == static_cast<int>(size);
}

bool readPackageLevelList(const String& packageName, DynArray<String>& names,
                          DynArray<uint32_t>* checksums) {
    // Emptied first, so that a refused list never leaves names behind.
    names.clear();
    names.growBy = 16;
    if (checksums != nullptr) {
        checksums->clear();
        checksums->growBy = 16;
    }
    if (!isPlainFileName(packageName)) {
        return false;
    }
    String file;
    if (!readPackageFile(packageName, packageFilePath(packageName), file)) {
        return false;
    }
    // The list is text: it ends at its first NUL byte.
    std::string_view text = file.view();
    text = text.substr(0, text.find('\0'));
    const size_t marker = text.find("Levels:");
    if (marker == std::string_view::npos) {
        return false;
    }
    size_t pos = marker + 7;
    while (pos < text.size() && isLineBreak(text[pos])) {
        ++pos;
    }
    String level;
    const char* data = nullptr;
    uint32_t size = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && !isLineBreak(text[end])) {
            ++end;
        }
        if (end - pos > MAX_LEVEL_NAME) {
            // An overlong line ends the list; the names before it stay.
            return true;
        }
        level = String(text.data() + pos, static_cast<int>(end - pos));
        // A name that is not a plain file name rejects the list as an unreadable level does.
        if (!isPlainFileName(level) ||
            !readThroughPackageSource(packageName, levelFilePath(packageName, level), data, size) ||
            !names.append(level) || (checksums != nullptr && !checksums->append(crc32(data, size)))) {
            names.clear();
            if (checksums != nullptr) {
                checksums->clear();
            }
            return false;
        }
        pos = end;
        while (pos < text.size() && isLineBreak(text[pos])) {
            ++pos;
        }
    }
    return true;
}

bool levelFileChecksum(const String& packageName, const String& levelName, uint32_t& crc) {
    if (!isPlainFileName(packageName) || !isPlainFileName(levelName)) {
        return false;
    }
    const char* data = nullptr;
    uint32_t size = 0;
    if (!readThroughPackageSource(packageName, levelFilePath(packageName, levelName), data, size)) {
        return false;
    }
    crc = crc32(data, size);
    return true;
}
