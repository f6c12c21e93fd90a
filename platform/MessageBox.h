// MessageBoxA over SDL's message box: the Win32 button sets, icons, default button and
// answers, the text turned from Windows-1252 to UTF-8 and "\r\n" to "\n". While a box is up
// it counts as a window owned by the main window. Tests install a responder instead, so no
// box ever waits for a person.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// IDOK, IDCANCEL, IDYES or IDNO; 0 when no box could be shown. A SIGTERM or SIGINT while the
// box is up answers it as Escape or the close box would (Cancel, No, or the only button), and
// the signal is then handled as it would have been without the box.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT style);

// What a box shows, worked out from the call alone.
struct MessageBoxButton {
    int id; // the answer, IDOK ... IDNO
    const char* label;
    bool returnKeyDefault;
    bool escapeKeyDefault;
};
struct MessageBoxLayout {
    std::string text;                      // UTF-8, "\r\n" as "\n"
    std::string caption;                   // UTF-8
    std::vector<MessageBoxButton> buttons; // left to right
    uint32_t sdlFlags;                     // SDL's icon flag (none for the question icon) and button order
};
MessageBoxLayout messageBoxLayout(const char* text, const char* caption, UINT style);
// The answer for SDL's button id; -1 (closed without a button) is what Escape would give,
// and No for a Yes/No box.
int messageBoxAnswer(UINT style, int sdlButtonId);

// A call as the responder sees it: text and caption as passed (Windows-1252).
struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};
using MessageBoxResponder = std::function<int(const MessageBoxCall&)>;
// With a responder installed no box is shown and its answer is returned; empty removes it.
void setMessageBoxResponder(MessageBoxResponder responder);
