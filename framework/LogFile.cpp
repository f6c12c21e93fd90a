// LogFile: the append-only log and the writeLog entry on the game's log.
#include "framework/LogFile.h"

#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

#include <cstdio>
#include <cstring>

// Appends text to files, opening and closing the file for each entry. The formatted entry points
// build their text in a fixed stack buffer and hand it to the plain write, which adds the optional
// time stamp; no line break is added, so callers supply their own.
LogFile mainLog;

namespace {

// Opens, appends and closes; a file that cannot be opened drops the entry (logging never
// reports failure).
void appendEntry(const char* path, const char* stamp, const char* text) {
    std::FILE* file = std::fopen(platform::toNativePath(path).c_str(), "a");
    if (file == nullptr) {
        return;
    }
    if (stamp != nullptr) {
        std::fputs(stamp, file);
    }
    std::fputs(text, file);
    std::fclose(file);
}

} // namespace

void formatLogTimestamp(char (&buffer)[64]) {
    SYSTEMTIME now{};
    platform::GetLocalTime(&now);
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d:%03d %02d.%02d.%02d  ", now.wHour, now.wMinute,
                  now.wSecond, now.wMilliseconds, now.wMonth, now.wDay, now.wYear);
}

void LogFile::setPath(const char* newPath) {
    if (newPath == nullptr) {
        return;
    }
    const size_t length = std::strlen(newPath);
    // The longest path kept has 259 characters, leaving one byte for the terminator; a longer one
    // also discards the path set before.
    if (length >= sizeof path) {
        path[0] = '\0';
        return;
    }
    std::memcpy(path, newPath, length + 1);
}

void LogFile::write(const char* text) {
    if (path[0] == '\0' || text == nullptr) {
        return;
    }
    char stamp[64];
    // The stamp is filled under the same test that passes it on below, so the uninitialised buffer
    // is never written out.
    if (timestamps == 1) {
        formatLogTimestamp(stamp);
    }
    appendEntry(path, timestamps == 1 ? stamp : nullptr, text);
}

void LogFile::vprintf(const char* format, va_list args) {
    if (path[0] == '\0' || format == nullptr) {
        return;
    }
    char text[2048];
    // A negative result is a formatting error and drops the entry; text that is too long returns
    // its full length and is written cut.
    if (std::vsnprintf(text, sizeof text, format, args) >= 0) {
        write(text);
    }
}

void LogFile::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}

void writeLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    mainLog.vprintf(format, args);
    va_end(args);
}

void appendToFile(const char* path, const char* text) {
    if (path == nullptr || path[0] == '\0' || text == nullptr) {
        return;
    }
    appendEntry(path, nullptr, text);
}
