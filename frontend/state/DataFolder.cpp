// The per-user data folder and the paths of the files kept in it.
#include "frontend/state/DataFolder.h"

#include "framework/LogFile.h"
#include "platform/FileSystem.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Builds the paths of the per-user files on top of dataFolder, which creates the missing
// directories on the way. Failure is reported as an empty String. An empty folder does not stop
// perUserPath: the result is then the bare file name, relative to the current folder.
const char* const DATA_SUBFOLDER = "Corvane512 Graphics\\Quib's Zorp Brikzap Demo";

// A per-user file path, or empty when it would not fit the system's path limit.
String perUserPath(const String& fileName) {
    const String folder = dataFolder();
    const String path = folder + fileName;
    // The second test catches a joined string that came out shorter than its parts and would name
    // a different file.
    if (path.length > maxPathLength() || path.length < folder.length + fileName.length) {
        return String();
    }
    return path;
}

} // namespace

int maxPathLength() {
    // PATH_MAX counts the terminating null, which callers comparing String lengths do not.
    return PATH_MAX - 1;
}

String dataFolder() {
    const std::string appData = platform::appDataFolder();
    if (appData.empty()) {
        return String();
    }
    String path = String(appData.c_str()) + "\\" + DATA_SUBFOLDER;
    // Room for the trailing "\" and a file name is checked by the callers that add one.
    if (path.length + 1 > maxPathLength() ||
        path.length != static_cast<int>(appData.size()) + 1 + static_cast<int>(std::strlen(DATA_SUBFOLDER))) {
        return String();
    }
    if (!platform::directoryExists(path.cStr())) {
        // One level at a time below the application-data folder; empty components are skipped.
        String made(appData.c_str());
        const std::string_view relative(DATA_SUBFOLDER);
        size_t pos = 0;
        while (pos < relative.size()) {
            // For the subfolder above, the first pass finds the separator at 19 and continues at
            // 20; the second finds none, takes the rest, and leaves pos beyond the end, which
            // stops the loop.
            size_t next = relative.find('\\', pos);
            if (next == std::string_view::npos) {
                next = relative.size();
            }
            if (next > pos) {
                made = made + "\\" + String(relative.data() + pos, static_cast<int>(next - pos));
                const DWORD result = platform::createDirectory(made.cStr());
                // An existing level is no failure: the first one may be there without the second,
                // or another process may have just made it.
                if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS) {
                    return String();
                }
            }
            pos = next + 1;
        }
    }
    return path + "\\";
}

bool isPlainFileName(const String& name) {
    const std::string_view text = name.view();
    if (text.empty() || text == "." || text == "..") {
        return false;
    }
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; the conversion lets non-ASCII names pass.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7F) {
            return false;
        }
    }
    return true;
}

String savedGamePath(const String& playerName) {
    // Checked before joining, so that a player name holding a separator cannot lead out of the
    // data folder.
    if (!isPlainFileName(playerName)) {
        return String();
    }
    return perUserPath(playerName + ".savedgame");
}

String settingsFilePath() {
    return perUserPath(String("settings.dat"));
}

String controlsFilePath() {
    return perUserPath(String("controls.dat"));
}

bool setFileAside(const String& path) {
    const String aside = path + ".bad";
    // The move does not replace an existing file, so an older ".bad" has to go first. The result
    // is ignored because there is often none to delete.
    platform::deleteFile(aside.view());
    // The 4 is the length of ".bad"; the move is tried only when the joined name is complete.
    if (aside.length != path.length + 4 || !platform::moveFileNoReplace(path.view(), aside.view())) {
        writeLog("Could not set the unusable file %s aside; it is left as it is.\n", path.cStr());
        return false;
    }
    writeLog("The unusable file %s was set aside as %s.\n", path.cStr(), aside.cStr());
    return true;
}
