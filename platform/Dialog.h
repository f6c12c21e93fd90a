// Modal dialog boxes in the shape of Win32 dialogs: a template of controls placed in dialog
// units, a dialog procedure that receives WM_INITDIALOG, WM_COMMAND and WM_TIMER, and the
// calls a procedure makes on its controls. The program's own procedure holds the logic; this
// layer only draws (FLTK 1.3) and delivers the messages. With a test responder installed the
// dialog runs without a display: the controls live in memory and the responder acts as the user.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace platform {

enum class DialogControlKind {
    Static,        // a text, wrapped to its rectangle
    Edit,          // a one-line field with a border, scrolling horizontally
    CheckBox,      // an automatic check box (a click toggles it), text wrapped and aligned to the top
    ProgressBar,   // smooth, bordered, range 0 to 100
    DefaultButton, // the push button that Enter presses
    Button,
    GroupBox, // a frame whose text stands in its top line; takes no focus and no clicks
};

struct DialogControl {
    int id;
    DialogControlKind kind;
    const char* text;        // Windows-1252
    int x, y, width, height; // dialog units
};

// Controls are given in tab order (the order of the template).
struct DialogTemplate {
    const char* caption; // Windows-1252
    int width, height;   // dialog units
    std::span<const DialogControl> controls;
};

// An icon image: width x height pixels 0xAARRGGBB, rows top to bottom.
struct DialogIcon {
    int width;
    int height;
    const uint32_t* pixels;
};

using DLGPROC = intptr_t (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog units of the 8-point dialog font (base units 6 x 13 pixels) in pixels.
int dialogUnitsToPixelsX(int units);
int dialogUnitsToPixelsY(int units);

// Runs the dialog modally on the calling thread: WM_INITDIALOG (lParam = param), then the
// window is shown, centred on the screen and raised, and messages are delivered until
// endDialog. While it runs it counts as a window owned by the main window. Returns the
// endDialog result, or -1 when no dialog can be shown (no display).
intptr_t dialogBox(const DialogTemplate& dialogTemplate, DLGPROC procedure, LPARAM param);

// Calls for the procedure, on the dialog's thread. Texts are Windows-1252 (typed text comes
// back converted).
// A changed text is drawn at once, so that it shows while the procedure blocks afterwards.
void setDlgItemText(HWND dialog, int id, const char* text);
// Copies at most capacity - 1 characters and a NUL; returns the number copied.
UINT getDlgItemText(HWND dialog, int id, char* buffer, int capacity);
// The length of the control's text (GetWindowTextLength); 0 for an unknown control.
int getDlgItemTextLength(HWND dialog, int id);
// The dialog window's caption (SetWindowText and GetWindowText of the dialog); the reader
// copies at most capacity - 1 characters and a NUL and returns the number copied.
void setDialogCaption(HWND dialog, const char* text);
UINT getDialogCaption(HWND dialog, char* buffer, int capacity);
// Gives the keyboard to the dialog window itself: no control has it until Tab (or a click)
// moves it to one.
void setDialogFocus(HWND dialog);
void checkDlgButton(HWND dialog, int id, UINT state);
UINT isDlgButtonChecked(HWND dialog, int id);
void enableDlgItem(HWND dialog, int id, bool enable);
void showDlgItem(HWND dialog, int id, int showCommand);     // SW_HIDE or SW_SHOW
void setDlgItemProgress(HWND dialog, int id, int position); // kept within 0..100
void showDialog(HWND dialog);
void setDialogIcon(HWND dialog, const DialogIcon& icon); // big and small icon alike
// Timers repeat every interval until killed; setting an existing id restarts it.
void setDialogTimer(HWND dialog, UINT_PTR timerId, UINT milliseconds);
void killDialogTimer(HWND dialog, UINT_PTR timerId);
// Ends the dialog loop with the result once the current message has been handled.
void endDialog(HWND dialog, intptr_t result);
// A message box owned by the dialog (MB_ flags in, IDOK/IDCANCEL/IDYES/IDNO out).
int dialogMessageBox(HWND dialog, const char* text, const char* caption, UINT style);

// May be called from any thread: queues a message for the dialog's procedure. False when the
// dialog has ended (the message is dropped).
bool postDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What a user does, queued like a posted message (any thread): a click on a control (a check
// box toggles first; hidden or disabled controls take no clicks), and Escape or the close box
// (WM_COMMAND with IDCANCEL).
bool clickDlgItem(HWND dialog, int id);
bool cancelDialog(HWND dialog);

// What a user would see (tests read these on the dialog's thread).
bool isDlgItemVisible(HWND dialog, int id);
bool isDlgItemEnabled(HWND dialog, int id);
int getDlgItemProgress(HWND dialog, int id);
bool isDialogShown(HWND dialog);

// The test responder: while one is installed, dialogs run without a display. onShown runs
// once the dialog is shown after WM_INITDIALOG; onEnd just before it goes (the controls can
// still be read); onMessageBox answers the dialog's message boxes (without it, the default
// button answers). timeScale shortens the timers (0.01: a 10-second timer fires after 100 ms).
struct DialogResponder {
    std::function<void(HWND dialog)> onShown;
    std::function<void(HWND dialog, intptr_t result)> onEnd;
    std::function<int(HWND dialog, const char* text, const char* caption, UINT style)> onMessageBox;
    double timeScale = 1.0;
};
void setDialogResponder(std::shared_ptr<DialogResponder> responder);

} // namespace platform
