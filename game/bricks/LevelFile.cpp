// Loading levels into the world and the editor, saving the editor's map, and the level file
// dialogs.
#include "game/bricks/LevelFile.h"
#include "game/ball/Steering.h"

#include "framework/FileSource.h"
#include "framework/MessageBoxStyles.h"
#include "framework/String.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "frontend/state/LevelPackages.h"
#include "frontend/state/PackageRecord.h"
#include "frontend/state/PlayerProfile.h"
#include "game/bricks/LevelContainer.h"
#include "game/editor/LevelEditor.h"
#include "game/world/WorldList.h"
#include "platform/FileDialog.h"
#include "platform/FileSystem.h"
#include "platform/Lock.h"
#include "platform/MessageBox.h"
#include "platform/ReplacementFile.h"
#include "platform/Window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Moves levels between files, levelContainer and the world. Loading reads the bytes and has
// parseLevelData fill levelContainer. For play the container is only a stop on the way:
// buildLevelBricks turns its placements into bricks and it is then emptied, while the editor's
// load keeps it filled as the map being edited. Saving runs the other way, from the container
// through buildLevelFileImage to a temporary file that replaces the target. Both editor dialogs go
// through showFileDialog and must be followed by noteFileDialogClosed.
constexpr const char* LEVEL_PATTERN = "*.lvl";
// The session's levelFileName holds at most this many characters.
constexpr int LEVEL_NAME_BUFFER = 32;
constexpr size_t FILE_TITLE_BUFFER = 256;

const char* text(int number) {
    return languageTable.text(number).cStr();
}

// Reads a whole file through the resource sources with loose files switched on for the read,
// copied out of the shared read buffer (which the next image load reuses).
bool readLevelBytes(const char* name, std::vector<uint8_t>& bytes) {
    if (name == nullptr)
        return false;
    // The former setting is kept and put back after success and failure alike, so loose files stay
    // on only for this one read.
    const bool previous = setLooseFileSource(true);
    bool ok = false;
    {
        // The lock must last until assign has copied the bytes, because data points into the
        // shared buffer that another read may overwrite.
        platform::ScopedLock hold(readLock);
        const char* data = nullptr;
        uint32_t size = 0;
        if (SUCCEEDED(readResourceFile(name, getDataPackPath().cStr(), data, size))) {
            bytes.assign(reinterpret_cast<const uint8_t*>(data),
                         reinterpret_cast<const uint8_t*>(data) + size);
            ok = true;
        }
    }
    setLooseFileSource(previous);
    return ok;
}

// Writes the whole image under a temporary name beside the target and moves it over the
// target only when all of it was written, so that a failed save never damages the old file.
bool writeFileReplacing(const std::string& path, const std::vector<uint8_t>& image) {
    platform::ReplacementFile file;
    if (!file.create(path))
        return false;
    if (!file.write(image.data(), image.size())) {
        file.discard();
        return false;
    }
    return file.commit();
}
// The release of the click that closed a file dialog is swallowed once, by the mouse handler,
// only when it is still on its way to the game window.
void noteFileDialogClosed() {
    if (fileDialogReleasePending())
        fileDialogShown = 1;
}

} // namespace

bool loadLevelFile(const char* name) {
    if (levelContainer == nullptr)
        return false;
    std::vector<uint8_t> bytes;
    if (!readLevelBytes(name, bytes))
        return false;
    // Reading and parsing both come before the old bricks are deleted, so a file that fails either
    // step costs the world nothing.
    if (!parseLevelData(*levelContainer, bytes.data(), static_cast<uint32_t>(bytes.size())))
        return false;
    char baseName[LEVEL_NAME_BUFFER] = {};
    // "packs/one/level07.lvl" gives "level07". A name without a dot leaves baseName as it was, all
    // zeros, so the session then gets an empty name.
    levelBaseName(name, baseName, LEVEL_NAME_BUFFER);
    gameSession.levelFileName = baseName;
    deleteObjectsOfKind(OBJ_BRICK, false);
    buildLevelBricks();
    // The container draws every placement it holds, so leaving it filled would paint the map over
    // the bricks just built.
    levelContainer->clear();
    return true;
}

// A null data pointer selects the package route, where size is ignored. With data, name is ignored
// and the session's levelFileName stays as it was, since only loadLevelFile sets it.
int loadLevel(const char* name, const uint8_t* data, uint32_t size) {
    if (data == nullptr) {
        const PackageRecord* package = currentPackageRecord();
        if (package == nullptr || name == nullptr)
            return 0;
        const String path = levelFilePath(package->name, String(name));
        return loadLevelFile(path.cStr()) ? 1 : 0;
    }
    if (levelContainer == nullptr)
        return 0;
    deleteObjectsOfKind(OBJ_BRICK, false);
    levelContainer->clear();
    if (!parseLevelData(*levelContainer, data, size))
        return 0;
    buildLevelBricks();
    levelContainer->clear();
    return 1;
}

bool loadLevelForEditor(const char* path) {
    if (levelContainer == nullptr)
        return false;
    std::vector<uint8_t> bytes;
    if (!readLevelBytes(path, bytes))
        return false;
    // A failed read has returned by now with the old map intact. Clearing marks the map modified,
    // so the caller has to reset that flag after a successful load.
    levelContainer->clear();
    return parseLevelData(*levelContainer, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool saveLevelFile() {
    const HWND owner = GetActiveWindow();
    const char* chosen = showFileDialog(owner, text(369), false, text(370), LEVEL_PATTERN, "", "");
    // Noted before the test for null, because a click on Cancel leaves a button release behind
    // just as a click on Save does.
    noteFileDialogClosed();
    if (chosen == nullptr || levelContainer == nullptr)
        return false;
    // Copied because chosen points into showFileDialog's static buffer, which the next save dialog
    // overwrites.
    const std::string path(chosen);
    // The dialog is not given OFN_OVERWRITEPROMPT, so the question is asked here. No is the
    // default button, so a stray Enter keeps the old file.
    if (platform::fileExists(path) &&
        MessageBoxA(owner, text(486), text(487), MB_STYLE_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    const LevelContainer& map = *levelContainer;
    std::vector<uint8_t> image;
    if (!buildLevelFileImage(
            map.headerBlock, map.itemCounts,
            std::span<const BrickPlacement>(map.placements.items, static_cast<size_t>(map.placements.count)),
            image))
        return false;
    if (!writeFileReplacing(path, image))
        return false;
    // Each failure above returns with modified untouched, so the editor's exit and load buttons
    // still ask about the unsaved map.
    levelContainer->modified = 0;
    return true;
}

// The returned pointer holds its path until the next call with the same value of open, which
// zeroes that buffer first. Callers that need it longer must copy it.
const char* showFileDialog(HWND owner, const char* title, bool open, const char* description,
                           const char* pattern, const char* initialFolder, const char* initialFile) {
    static char openPath[MAX_PATH];
    static char savePath[MAX_PATH];
    char* path = open ? openPath : savePath;
    char fileTitle[FILE_TITLE_BUFFER] = {};

    // "<description> (<pattern>)", pattern, "All Files (*.*)", "*.*", then the empty end.
    char filter[512];
    std::memset(filter, 0, sizeof filter);
    // The null separators are passed as %c arguments because a null inside the format string would
    // end it. The limit of 510 leaves the last two zeroed bytes alone, so even a filter cut short
    // ends in the double null that the dialog needs.
    std::snprintf(filter, sizeof filter - 2, "%s (%s)%c%s%cAll Files (*.*)%c*.*%c%c",
                  description ? description : "", pattern ? pattern : "", 0, pattern ? pattern : "", 0, 0, 0,
                  0);

    std::memset(path, 0, MAX_PATH);
    // Copying at most MAX_PATH - 1 characters into the zeroed buffer keeps a terminator after a
    // name of any length.
    if (initialFile != nullptr)
        std::strncpy(path, initialFile, MAX_PATH - 1);

    OPENFILENAMEA request{};
    request.hwndOwner = owner;
    request.hInstance = nullptr;
    request.lpstrFilter = filter;
    // Filter indexes count from 1, so this selects the caller's pattern rather than "All Files".
    request.nFilterIndex = 1;
    request.lpstrFile = path;
    request.nMaxFile = MAX_PATH;
    request.lpstrFileTitle = fileTitle;
    request.nMaxFileTitle = FILE_TITLE_BUFFER;
    request.lpstrInitialDir = initialFolder;
    request.lpstrTitle = title;
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    request.lpstrDefExt = pattern;
    const BOOL chosen = open ? GetOpenFileNameA(&request) : GetSaveFileNameA(&request);
    return chosen ? path : nullptr;
}

const char* chooseLevelFile(HWND owner, bool save) {
    // save is passed on inverted because showFileDialog asks whether to open. It also picks the
    // title, 369 to save and 371 to open.
    const char* path = showFileDialog(owner, text(save ? 369 : 371), !save, text(370), LEVEL_PATTERN, "", "");
    noteFileDialogClosed();
    return path;
}

void levelBaseName(const char* path, char* buffer, int size) {
    if (path == nullptr || buffer == nullptr || size <= 0)
        return;
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    // The search starts at the name, not the path, so the dot in "v1.2/level" does not count as an
    // extension. In "a.b.lvl" the last dot wins and the result is "a.b".
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr)
        return;
    std::memset(buffer, 0, static_cast<size_t>(size));
    size_t n = static_cast<size_t>(dot - name);
    // With a size of 32 at most 31 characters are copied, and the zeroed last byte remains as the
    // terminator.
    if (n > static_cast<size_t>(size - 1))
        n = static_cast<size_t>(size - 1);
    std::memcpy(buffer, name, n);
}
