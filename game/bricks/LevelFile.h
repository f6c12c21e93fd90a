// Level files on disk and in memory: loading a level into the world's bricks, loading and
// saving the editor's map, the level file dialogs, and a level's base name.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>

// Reads the named file (loose files allowed for the read) into levelContainer, stores its base
// name as the session's levelFileName, replaces the world's bricks by the level's and empties
// the container. False when the read or the parse fails; the world's bricks then stay.
bool loadLevelFile(const char* name);
// With data (a level file image of size bytes): replaces the world's bricks by the level's;
// 0 after the error box for a bad image (the old bricks are gone by then). Without data: the
// level of that name in the current package, by loadLevelFile. 1 on success.
int loadLevel(const char* name, const uint8_t* data, uint32_t size);
// Reads the file at path (loose files allowed) into levelContainer without building bricks.
// False on a failed read, or after its error box for a bad file.
bool loadLevelForEditor(const char* path);
// The editor's save: asks for a file (and, when it exists, whether to replace it), then writes
// levelContainer's map as a version-3 file through a temporary file renamed over the target.
// modified is cleared only when the whole file is written. True when saved.
bool saveLevelFile();

// A common open or save file dialog for files of the pattern. The chosen path in a static
// buffer (one for open, one for save), or null when cancelled or when it does not fit.
const char* showFileDialog(HWND owner, const char* title, bool open, const char* description,
                           const char* pattern, const char* initialFolder, const char* initialFile);
// The level file dialog of the editor, to open or to save. fileDialogShown is set only when
// the dialog's closing release is still on its way to the game window.
const char* chooseLevelFile(HWND owner, bool save);

// Copies the file name of path (after the last "\" or "/", up to its last ".") into buffer,
// zero-filled, cut to size - 1 characters; the buffer is left untouched when the name has no
// extension or path is null.
void levelBaseName(const char* path, char* buffer, int size);
