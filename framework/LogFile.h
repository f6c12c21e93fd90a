// LogFile: the game's append-only plain-text log. Every entry opens the file, appends and
// closes it again, so nothing is lost when the program dies.
#pragma once

#include <cstdarg>
#include <cstdint>

class LogFile {
public:
    // Copies the path (null changes nothing). An empty path turns logging off, and so does a
    // path of 260 characters or more: a cut path would name some other file.
    void setPath(const char* newPath);
    // Appends the text unchanged; nothing when the path is empty or the text null.
    void write(const char* text);
    // Appends the formatted text (at most 2047 characters).
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void vprintf(const char* format, va_list args);

    char path[260] = {};
    // 1: every entry starts with a time stamp. The game never turns it on.
    uint8_t timestamps = 0;
};

// The game's log; off until the start-up gives it the path of "log.txt".
extern LogFile mainLog;

// printf-style entry on mainLog, formatted within 2048 bytes including the terminator.
void writeLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends text to the file at path (Windows form) without time stamp; nothing when it cannot
// be opened.
void appendToFile(const char* path, const char* text);

// The time stamp of an entry: "hh:mm:ss:mmm MM.DD.YYYY  " of the local time (26 characters).
void formatLogTimestamp(char (&buffer)[64]);
