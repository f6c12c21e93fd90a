// The developer console's command line: the word being typed while the console is open, and
// the words it knows (items dropped, saucer and brick tests, level skips, debug switches).
#pragma once

// Zero-terminated, at most 63 characters.
extern char consoleLine[64];

// A released key typed into the line: A..Z and 0..9 add their character in lower case (not
// beyond 63), Backspace removes the last one, Enter runs the line and empties it.
void typeConsoleKey(int virtualKey);
// Runs a console line: a word equal to the whole line, and "goto" with a level number
// anywhere in it. An unknown line does nothing.
void runConsoleLine(const char* line);
