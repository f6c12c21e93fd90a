// The program's command line as one text, shaped like the Windows call: the program path in
// quotes, then each argument after a space (arguments with spaces lose their own quotes).
#pragma once

namespace platform {

// Builds the text from main's arguments; before this is called the command line is empty.
void setCommandLine(int argc, const char* const* argv);
// Replaces the whole text (tests).
void setCommandLineText(const char* text);

} // namespace platform

// The text built by setCommandLine; never null.
const char* GetCommandLineA();
