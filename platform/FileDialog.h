// GetOpenFileNameA and GetSaveFileNameA over FLTK's native file chooser: the filter list,
// title, initial folder and file, default extension and flags of OPENFILENAMEA, with the
// chosen path copied into the caller's buffer. While the chooser is up it counts as a window
// owned by the main window. Tests install a responder instead, so no chooser ever waits for a
// person.
#pragma once

#include "platform/Win32Types.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The fields of the Win32 record that mean something here.
struct OPENFILENAMEA {
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of NUL-terminated strings (display text, pattern), ended by an empty string.
    const char* lpstrFilter;
    DWORD nFilterIndex; // 1-based; 0 takes the first
    // In: the initial file name; out: the chosen path. nMaxFile counts the terminator.
    char* lpstrFile;
    DWORD nMaxFile;
    // Out (when given): the chosen file's name without its folder.
    char* lpstrFileTitle;
    DWORD nMaxFileTitle;
    const char* lpstrInitialDir; // null or empty: the current folder
    const char* lpstrTitle;      // Windows-1252
    // OFN_FILEMUSTEXIST is honoured by the open dialog only: a save dialog must allow new
    // names. OFN_PATHMUSTEXIST and OFN_NOCHANGEDIR need nothing here.
    DWORD Flags;
    // Appended (its "*." left off) to a saved name that has no extension.
    const char* lpstrDefExt;
};

// TRUE with the path in lpstrFile; FALSE when cancelled, when no chooser can be shown, when
// the open dialog's file does not exist, or when the path does not fit in nMaxFile (the
// buffer is then left as it was).
BOOL GetOpenFileNameA(OPENFILENAMEA* request);
BOOL GetSaveFileNameA(OPENFILENAMEA* request);

// A request as the responder sees it.
struct FileDialogCall {
    HWND owner;
    bool save;
    std::string title;         // Windows-1252, as passed
    std::string initialFolder; // as passed
    std::string initialFile;
    // (display text, pattern) pairs in order.
    std::vector<std::pair<std::string, std::string>> filters;
    int filterIndex; // 0-based
    DWORD flags;
};
// The path chosen (a native path), or nothing for a cancelled chooser.
using FileDialogResponder = std::function<std::optional<std::string>(const FileDialogCall&)>;
// With a responder installed no chooser is shown and its answer is used; empty removes it.
void setFileDialogResponder(FileDialogResponder responder);

// Whether the click that closed the last chooser still has its button release on the way to
// the game window. The chooser is its own window and keeps its clicks, and the events the game
// window gets while it is up are dropped when it closes, so this is always false here; callers
// that would swallow such a release ask first rather than eat the player's next real click.
bool fileDialogReleasePending();
