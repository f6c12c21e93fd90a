// The dialog layer: one loop delivers posted messages, user actions and timers to the
// dialog procedure, in the order Win32 would (posted messages first, timers when nothing is
// queued). Drawing and user input are FLTK's; with a test responder the same loop runs
// over controls kept in memory only.
#include "platform/Dialog.h"

#include "platform/FltkOptions.h"
#include "platform/TextCodePage.h"
#include "platform/Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// 8-point dialog font: 6 x 13 pixel base units; a dialog unit is a quarter of the width and
// an eighth of the height.
constexpr int BASE_UNIT_X = 6;
constexpr int BASE_UNIT_Y = 13;
// The size given to every widget's label and to the typed text of edit fields.
constexpr int FONT_PIXELS = 11;

// The state of one control. These fields are what the getters read, with or without a window;
// updateWidget copies them to the widget. FLTK callbacks hold pointers to Control objects, so they
// must keep their addresses once buildWindow has run.
struct Control {
    // dialogBox fills a Control by position with layout and text, so these two stay first.
    DialogControl layout;
    std::string text; // Windows-1252
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    int progress = 0;
    // Belongs to the window, which deletes it with its other children; null when a responder runs
    // the dialog.
    Fl_Widget* widget = nullptr;
};

// A repeating timer. The interval is already scaled by the responder's timeScale, and due is the
// earliest moment at which runOnce may fire it.
struct Timer {
    UINT_PTR id;
    Clock::duration interval;
    Clock::time_point due;
};

// A queued message, or a user action (a click) to run on the dialog thread.
struct Queued {
    // The four fields are initialised by position in enqueue's callers, so their order matters.
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    int clickId = 0; // non-zero: a click on that control
};

// The dialog's window. It can keep the keyboard itself instead of handing it to its first
// control, as a dialog whose procedure focuses the dialog does; Tab then moves on.
class DialogWindow : public Fl_Double_Window {
public:
    DialogWindow(int width, int height) : Fl_Double_Window(width, height) {}
    // Set by setDialogFocus, cleared as soon as a control gets the keyboard or Tab is pressed.
    bool keepsFocus = false;

    // Events reach the normal window handling unless the window is holding the keyboard; then
    // focus and Tab are answered here.
    int handle(int event) override {
        // contains() is also true for the window itself, so the window having the focus has to be
        // ruled out first.
        if (keepsFocus && Fl::focus() != this && contains(Fl::focus())) {
            keepsFocus = false; // a control took it (a click)
        }
        if (keepsFocus) {
            // Accepting the focus here stops the group code from passing it on to a child.
            if (event == FL_FOCUS) {
                return 1;
            }
            if (event == FL_KEYBOARD && Fl::focus() == this && Fl::event_key() == FL_Tab) {
                keepsFocus = false;
                bool backwards = Fl::event_state(FL_SHIFT) != 0;
                // Tries the children in tab order, or from the last one back with Shift: with 3
                // children the indexes are 0, 1, 2 or 2, 1, 0. Texts, frames and hidden or
                // disabled controls refuse the focus, so the search goes on past them.
                for (int i = 0; i < children(); ++i) {
                    if (child(backwards ? children() - 1 - i : i)->take_focus()) {
                        break;
                    }
                }
                return 1;
            }
        }
        return Fl_Double_Window::handle(event);
    }
};

// A group box: an engraved frame whose text breaks its top line.
class GroupFrame : public Fl_Box {
public:
    GroupFrame(int x, int y, int width, int height) : Fl_Box(FL_NO_BOX, x, y, width, height, nullptr) {}

    void draw() override {
        fl_font(labelfont(), labelsize());
        int textHeight = fl_height();
        // The frame starts half a text line down, so that its top edge runs through the middle of
        // the text. With a text height of 14 it begins at y + 7 and is 7 pixels shorter than the
        // widget.
        int top = y() + textHeight / 2;
        fl_draw_box(FL_ENGRAVED_FRAME, x(), top, w(), h() - (top - y()), color());
        if (label() && *label()) {
            int textWidth = 0;
            int unused = 0;
            fl_measure(label(), textWidth, unused, 0);
            int left = x() + 6;
            fl_color(color());
            // Blanks the frame line behind the text, with 2 pixels to spare on either side. This
            // must come after the frame and before the text.
            fl_rectf(left - 2, y(), textWidth + 4, textHeight);
            // active_r() also counts disabled parents, so the text greys with them.
            fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
            fl_draw(label(), left, y() + textHeight - fl_descent());
        }
    }
};

struct Dialog;

// Live dialogs by handle number; numbers are never reused, so a late post to an ended
// dialog finds nothing instead of a newer dialog.
std::mutex registryMutex;
// One signal for all dialogs that run without a window; each waiter checks its own queue after
// waking.
std::condition_variable queueSignal;
// Points at Dialog objects on the stack of running dialogBox calls. Each entry has to be erased
// before its call returns. Guarded by registryMutex, as is nextHandle.
std::map<uintptr_t, Dialog*> liveDialogs;
// Starts at 1 so that a null handle matches no dialog.
uintptr_t nextHandle = 1;

// Guards installedResponder only. Each dialog takes its own shared copy at the start, so replacing
// the responder does not affect one that is running.
std::mutex responderMutex;
std::shared_ptr<DialogResponder> installedResponder;

// One running dialog, living on the stack of dialogBox. Its fields belong to the thread that runs
// it; other threads reach it through enqueue alone, which touches queue, ended and responder under
// registryMutex.
struct Dialog {
    HWND handle = nullptr;
    DLGPROC procedure = nullptr;
    std::shared_ptr<DialogResponder> responder; // null: FLTK
    std::string caption;                        // Windows-1252
    // Filled completely before buildWindow hands out pointers to the elements; growing it later
    // would leave the FLTK callbacks with dangling pointers.
    std::vector<Control> controls;
    std::vector<Timer> timers;
    std::deque<Queued> queue; // guarded by registryMutex
    // Written under registryMutex because enqueue reads it from other threads.
    bool ended = false;
    bool shown = false;
    intptr_t result = 0;
    std::unique_ptr<DialogWindow> window;
    // Fl_RGB_Image refers to these bytes without copying them, so they have to stay as long as
    // iconImage is in use.
    std::vector<unsigned char> iconBytes;
    std::unique_ptr<Fl_RGB_Image> iconImage;

    Control* find(int id) {
        for (Control& control : controls) {
            if (control.layout.id == id) {
                return &control;
            }
        }
        return nullptr;
    }
    // Applies the responder's timeScale: 500 ms at 0.1 becomes 50 ms. A negative scale counts as
    // 0, which makes a timer due at once; without a responder the time is unchanged.
    Clock::duration scaled(UINT milliseconds) const {
        double scale = responder ? std::max(responder->timeScale, 0.0) : 1.0;
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double, std::milli>(milliseconds * scale));
    }
};

// The dialog of a handle; only the dialog's own thread uses the result.
Dialog* dialogOf(HWND handle) {
    // The lock covers the lookup only. It is released on return, so callers may lock registryMutex
    // again afterwards.
    std::lock_guard<std::mutex> guard(registryMutex);
    auto it = liveDialogs.find(reinterpret_cast<uintptr_t>(handle));
    return it == liveDialogs.end() ? nullptr : it->second;
}

// Null for an unknown handle as well as an unknown id, which lets the setters do nothing and the
// getters return a default.
Control* controlOf(HWND handle, int id) {
    Dialog* dialog = dialogOf(handle);
    return dialog ? dialog->find(id) : nullptr;
}

// Lookup, ended check and push happen under one lock. dialogBox removes its entry under the same
// lock, so the Dialog cannot go away in between.
bool enqueue(HWND handle, const Queued& item) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto it = liveDialogs.find(reinterpret_cast<uintptr_t>(handle));
    if (it == liveDialogs.end() || it->second->ended) {
        return false;
    }
    it->second->queue.push_back(item);
    queueSignal.notify_all();
    // A dialog with a window sleeps in Fl::wait, which the condition variable cannot interrupt.
    if (!it->second->responder) {
        Fl::awake();
    }
    return true;
}

// Copies the whole state of a control to its widget, and does nothing when there is none. Code
// that changes a Control from the program's side calls this afterwards.
void updateWidget(Control& control) {
    Fl_Widget* widget = control.widget;
    if (!widget) {
        return;
    }
    switch (control.layout.kind) {
    case DialogControlKind::Edit:
        // Setting the value from code does not run the field's callback, so inputChanged is not
        // triggered by it.
        static_cast<Fl_Input*>(widget)->value(cp1252ToUtf8(control.text).c_str());
        break;
    case DialogControlKind::CheckBox:
        static_cast<Fl_Check_Button*>(widget)->value(control.checked ? 1 : 0);
        // copy_label makes FLTK keep its own copy; the converted string is gone at the end of the
        // statement.
        widget->copy_label(cp1252ToUtf8(control.text).c_str());
        break;
    case DialogControlKind::ProgressBar:
        static_cast<Fl_Progress*>(widget)->value(static_cast<float>(control.progress));
        break;
    default:
        widget->copy_label(cp1252ToUtf8(control.text).c_str());
        break;
    }
    if (control.enabled) {
        widget->activate();
    } else {
        widget->deactivate();
    }
    if (control.visible) {
        widget->show();
    } else {
        widget->hide();
    }
    widget->redraw();
}

// Runs on every edit and stores the typed text in the Control, so getDlgItemText never has to ask
// the widget.
void inputChanged(Fl_Widget* widget, void* data) {
    static_cast<Control*>(data)->text = utf8ToCp1252(static_cast<Fl_Input*>(widget)->value());
}

// FLTK's callback for a real click. It only queues the command, so the procedure runs from the
// dialog loop and not inside FLTK's event handling.
void controlClicked(Fl_Widget* widget, void* data) {
    auto* control = static_cast<Control*>(data);
    auto* dialog = static_cast<Dialog*>(widget->window()->user_data());
    if (control->layout.kind == DialogControlKind::CheckBox) {
        // FLTK has toggled the box already.
        control->checked = static_cast<Fl_Check_Button*>(widget)->value() != 0;
    }
    // Queued as a plain message with clickId 0: deliver would toggle a check box a second time if
    // it were sent as a click.
    enqueue(dialog->handle, Queued{WM_COMMAND, MAKEWPARAM(control->layout.id, BN_CLICKED), 0, 0});
}

// Takes the place of FLTK's default, which hides the window. The window stays open until the
// procedure answers IDCANCEL by calling endDialog.
void windowClosed(Fl_Widget*, void* data) {
    cancelDialog(static_cast<Dialog*>(data)->handle);
}

// Creates the window and one widget per control, without showing anything. It runs before
// WM_INITDIALOG, so that what the procedure sets there reaches the widgets.
void buildWindow(Dialog& dialog, const DialogTemplate& dialogTemplate) {
    int width = dialogUnitsToPixelsX(dialogTemplate.width);
    int height = dialogUnitsToPixelsY(dialogTemplate.height);
    // Constructing the window also makes it FLTK's current group: widgets created from here until
    // end() become its children.
    dialog.window = std::make_unique<DialogWindow>(width, height);
    DialogWindow* window = dialog.window.get();
    window->copy_label(cp1252ToUtf8(dialog.caption).c_str());
    // controlClicked finds the dialog again through this pointer.
    window->user_data(&dialog);
    window->callback(windowClosed, &dialog);
    window->set_modal();
    // Created in template order, which is FLTK's tab order too.
    for (Control& control : dialog.controls) {
        const DialogControl& layout = control.layout;
        int x = dialogUnitsToPixelsX(layout.x);
        int y = dialogUnitsToPixelsY(layout.y);
        int w = dialogUnitsToPixelsX(layout.width);
        int h = dialogUnitsToPixelsY(layout.height);
        Fl_Widget* widget = nullptr;
        switch (layout.kind) {
        case DialogControlKind::Static:
            widget = new Fl_Box(FL_NO_BOX, x, y, w, h, nullptr);
            widget->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
            break;
        case DialogControlKind::Edit: {
            auto* input = new Fl_Input(x, y, w, h);
            input->textsize(FONT_PIXELS);
            // Reports each change at once; the stored text would otherwise lag behind what is on
            // screen.
            input->when(FL_WHEN_CHANGED);
            input->callback(inputChanged, &control);
            widget = input;
            break;
        }
        case DialogControlKind::CheckBox:
            widget = new Fl_Check_Button(x, y, w, h);
            widget->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
            widget->callback(controlClicked, &control);
            break;
        case DialogControlKind::ProgressBar: {
            auto* progress = new Fl_Progress(x, y, w, h);
            progress->minimum(0);
            progress->maximum(100);
            progress->box(FL_DOWN_BOX);
            progress->selection_color(fl_rgb_color(0, 120, 215));
            widget = progress;
            break;
        }
        case DialogControlKind::DefaultButton:
            widget = new Fl_Return_Button(x, y, w, h);
            widget->callback(controlClicked, &control);
            break;
        case DialogControlKind::Button:
            widget = new Fl_Button(x, y, w, h);
            widget->callback(controlClicked, &control);
            break;
        case DialogControlKind::GroupBox:
            widget = new GroupFrame(x, y, w, h);
            break;
        }
        widget->labelsize(FONT_PIXELS);
        control.widget = widget;
        // Gives the new widget its initial text and state from the Control.
        updateWidget(control);
    }
    window->end();
    int screenX, screenY, screenW, screenH;
    Fl::screen_work_area(screenX, screenY, screenW, screenH);
    // Centres in the work area, which leaves out desktop panels. A 300-pixel-wide dialog in an
    // area 1920 wide starting at 0 is placed at (1920 - 300) / 2 = 810.
    window->position(screenX + (screenW - width) / 2, screenY + (screenH - height) / 2);
}

// Hands a posted message to the procedure unchanged, or carries out a simulated click as a user's
// click would go.
void deliver(Dialog& dialog, const Queued& item) {
    if (item.clickId == 0) {
        dialog.procedure(dialog.handle, item.message, item.wParam, item.lParam);
        return;
    }
    Control* control = dialog.find(item.clickId);
    // Checked at delivery and not when the click was queued, since a message handled in between
    // may have hidden or disabled the control.
    if (!control || !control->visible || !control->enabled) {
        return;
    }
    if (control->layout.kind == DialogControlKind::Static ||
        control->layout.kind == DialogControlKind::Edit ||
        control->layout.kind == DialogControlKind::ProgressBar ||
        control->layout.kind == DialogControlKind::GroupBox) {
        return;
    }
    // Toggled before the procedure is called, so that isDlgButtonChecked already gives the new
    // state during WM_COMMAND.
    if (control->layout.kind == DialogControlKind::CheckBox) {
        control->checked = !control->checked;
        updateWidget(*control);
    }
    dialog.procedure(dialog.handle, WM_COMMAND, MAKEWPARAM(control->layout.id, BN_CLICKED), 0);
}

// Shows the dialog once. The procedure may have called showDialog during WM_INITDIALOG, in which
// case the later call from dialogBox does nothing. The flag is set without a window too, for
// isDialogShown.
void show(Dialog& dialog) {
    if (dialog.shown) {
        return;
    }
    dialog.shown = true;
    if (dialog.window) {
        dialog.window->show();
    }
}

// One pass of the loop: the queue first, then at most the timers that are due. Returns
// false when there was nothing to do.
bool runOnce(Dialog& dialog) {
    Queued item;
    bool haveItem = false;
    {
        // The item is taken out and the lock released before delivery. The procedure may post
        // messages or call functions that lock registryMutex, which would deadlock if it were
        // still held.
        std::lock_guard<std::mutex> guard(registryMutex);
        if (!dialog.queue.empty()) {
            item = dialog.queue.front();
            dialog.queue.pop_front();
            haveItem = true;
        }
    }
    if (haveItem) {
        deliver(dialog, item);
        return true;
    }
    Clock::time_point now = Clock::now();
    for (size_t i = 0; i < dialog.timers.size() && !dialog.ended; ++i) {
        if (dialog.timers[i].due <= now) {
            UINT_PTR id = dialog.timers[i].id;
            // Rescheduled before the call, so that a kill or restart made by the procedure has the
            // last word. Counting from now drops missed ticks: a 100 ms timer that is 250 ms late
            // fires once and is next due 100 ms from now.
            dialog.timers[i].due = now + dialog.timers[i].interval;
            dialog.procedure(dialog.handle, WM_TIMER, id, 0);
            // Leaves the scan at once, because the procedure may have added or removed timers.
            // This also lets newly posted messages go ahead of the next timer.
            return true;
        }
    }
    return false;
}

// Sleeps until the earliest timer is due, at most 250 ms, or until something arrives. With timers
// due in 40 and 900 ms it waits 40 ms; with none, 250 ms.
void waitForWork(Dialog& dialog) {
    Clock::time_point until = Clock::now() + std::chrono::milliseconds(250);
    for (const Timer& timer : dialog.timers) {
        until = std::min(until, timer.due);
    }
    if (dialog.window) {
        double seconds = std::chrono::duration<double>(until - Clock::now()).count();
        // FLTK handles input and drawing in here, and its callbacks fill the queue. A timer may
        // have come due since the calculation, so a negative time is raised to 0, which only
        // polls.
        Fl::wait(std::max(seconds, 0.0));
        return;
    }
    std::unique_lock<std::mutex> lock(registryMutex);
    // The queue is checked under the lock before sleeping, so a message posted just after runOnce
    // looked is not missed.
    queueSignal.wait_until(lock, until, [&] { return !dialog.queue.empty(); });
}

// The button that Enter would press, used when a responder has no onMessageBox. MB_YESNO with
// MB_DEFBUTTON2 gives IDNO, and without it IDYES.
int defaultAnswer(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return (style & MB_DEFMASK) == MB_DEFBUTTON2 ? IDCANCEL : IDOK;
    case MB_YESNO:
        return (style & MB_DEFMASK) == MB_DEFBUTTON2 ? IDNO : IDYES;
    default:
        return IDOK;
    }
}

// Copies at most capacity - 1 characters of the text (none when it is null) and a NUL.
UINT copyText(const std::string* text, char* buffer, int capacity) {
    // With no room even for the NUL, the buffer is left alone.
    if (!buffer || capacity <= 0) {
        return 0;
    }
    // "Hello" with a capacity of 4 is cut to "Hel" and the result is 3.
    size_t count = text ? std::min(text->size(), static_cast<size_t>(capacity - 1)) : 0;
    if (count > 0) {
        std::memcpy(buffer, text->data(), count);
    }
    buffer[count] = '\0';
    return static_cast<UINT>(count);
}

// Converts a message box text for FLTK, with null as an empty text. Carriage returns are dropped
// so that the line feed alone makes the line break.
std::string boxText(const char* text) {
    std::string utf8 = cp1252ToUtf8(text ? text : "");
    utf8.erase(std::remove(utf8.begin(), utf8.end(), '\r'), utf8.end());
    return utf8;
}

} // namespace

int dialogUnitsToPixelsX(int units) {
    // Adding half the divisor rounds to the nearest pixel: 7 units give (42 + 2) / 4 = 11 for an
    // exact 10.5.
    return (units * BASE_UNIT_X + 2) / 4;
}
int dialogUnitsToPixelsY(int units) {
    // Rounded the same way: 14 units give (182 + 4) / 8 = 23 for an exact 22.75.
    return (units * BASE_UNIT_Y + 4) / 8;
}

// A null pointer uninstalls the responder; dialogs opened afterwards then use FLTK.
void setDialogResponder(std::shared_ptr<DialogResponder> responder) {
    std::lock_guard<std::mutex> guard(responderMutex);
    installedResponder = std::move(responder);
}

// Sets up the Dialog, registers it, builds the window if there is no responder, runs the
// procedure's WM_INITDIALOG and then loops until endDialog. The order matters: the handle must
// resolve and the widgets must exist before the procedure is first called.
intptr_t dialogBox(const DialogTemplate& dialogTemplate, DLGPROC procedure, LPARAM param) {
    if (!procedure) {
        return -1;
    }
    Dialog dialog;
    {
        std::lock_guard<std::mutex> guard(responderMutex);
        dialog.responder = installedResponder;
    }
    if (!dialog.responder) {
        // Tested before any window is made, because FLTK ends the program when it cannot open the
        // display.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            return -1;
        }
        static std::once_flag threads;
        // Lets other threads wake the loop (Fl::awake).
        std::call_once(threads, [] { Fl::lock(); });
        readFltkOptionsOutsideHome();
    }
    OwnedModalScope owned;
    dialog.procedure = procedure;
    dialog.caption = dialogTemplate.caption ? dialogTemplate.caption : "";
    for (const DialogControl& layout : dialogTemplate.controls) {
        // The texts are copied, so the running dialog does not depend on the template's strings; a
        // null text becomes empty.
        dialog.controls.push_back(Control{layout, layout.text ? layout.text : ""});
    }
    {
        std::lock_guard<std::mutex> guard(registryMutex);
        dialog.handle = reinterpret_cast<HWND>(nextHandle++);
        liveDialogs[reinterpret_cast<uintptr_t>(dialog.handle)] = &dialog;
    }
    if (!dialog.responder) {
        buildWindow(dialog, dialogTemplate);
    }
    // Called directly and not queued, so it comes before any message posted to the new handle.
    procedure(dialog.handle, WM_INITDIALOG, 0, param);
    // The procedure may already have ended the dialog. It is then not shown here and onShown is
    // skipped, but onEnd below still runs.
    if (!dialog.ended) {
        show(dialog);
        if (dialog.responder && dialog.responder->onShown) {
            dialog.responder->onShown(dialog.handle);
        }
    }
    while (!dialog.ended) {
        if (!runOnce(dialog) && !dialog.ended) {
            waitForWork(dialog);
        }
    }
    // Still registered at this point, so the responder can read the controls through the handle.
    if (dialog.responder && dialog.responder->onEnd) {
        dialog.responder->onEnd(dialog.handle, dialog.result);
    }
    {
        // From here on, posts to this handle return false. This has to happen before the local
        // Dialog is destroyed.
        std::lock_guard<std::mutex> guard(registryMutex);
        liveDialogs.erase(reinterpret_cast<uintptr_t>(dialog.handle));
    }
    if (dialog.window) {
        dialog.window->hide();
        dialog.window.reset();
        // Brings the screen up to date now, as the caller may not return to an FLTK loop soon.
        Fl::flush();
    }
    return dialog.result;
}

void setDlgItemText(HWND handle, int id, const char* text) {
    Dialog* dialog = dialogOf(handle);
    Control* control = dialog ? dialog->find(id) : nullptr;
    if (!control) {
        return;
    }
    control->text = text ? text : "";
    updateWidget(*control);
    // Before the dialog is shown there is nothing to draw; the text then appears with the window.
    if (dialog->window && dialog->shown) {
        Fl::flush();
    }
}

UINT getDlgItemText(HWND dialog, int id, char* buffer, int capacity) {
    Control* control = controlOf(dialog, id);
    return copyText(control ? &control->text : nullptr, buffer, capacity);
}

int getDlgItemTextLength(HWND dialog, int id) {
    Control* control = controlOf(dialog, id);
    // Windows-1252 uses one byte per character, so the size is the character count.
    return control ? static_cast<int>(control->text.size()) : 0;
}

void setDialogCaption(HWND handle, const char* text) {
    Dialog* dialog = dialogOf(handle);
    if (!dialog) {
        return;
    }
    dialog->caption = text ? text : "";
    if (dialog->window) {
        dialog->window->copy_label(cp1252ToUtf8(dialog->caption).c_str());
    }
}

UINT getDialogCaption(HWND handle, char* buffer, int capacity) {
    Dialog* dialog = dialogOf(handle);
    return copyText(dialog ? &dialog->caption : nullptr, buffer, capacity);
}

// Before the window is shown only the flag is set, and the window then keeps the focus when it
// receives it. Without a window this has no effect.
void setDialogFocus(HWND handle) {
    Dialog* dialog = dialogOf(handle);
    if (!dialog || !dialog->window) {
        return;
    }
    dialog->window->keepsFocus = true;
    if (dialog->window->shown()) {
        Fl::focus(dialog->window.get());
    }
}

void checkDlgButton(HWND dialog, int id, UINT state) {
    if (Control* control = controlOf(dialog, id)) {
        // Any state other than BST_CHECKED clears the box. The procedure gets no WM_COMMAND for a
        // change made here.
        control->checked = state == BST_CHECKED;
        updateWidget(*control);
    }
}

UINT isDlgButtonChecked(HWND dialog, int id) {
    Control* control = controlOf(dialog, id);
    return control && control->checked ? BST_CHECKED : BST_UNCHECKED;
}

void enableDlgItem(HWND dialog, int id, bool enable) {
    if (Control* control = controlOf(dialog, id)) {
        control->enabled = enable;
        updateWidget(*control);
    }
}

void showDlgItem(HWND dialog, int id, int showCommand) {
    if (Control* control = controlOf(dialog, id)) {
        // Every command except SW_HIDE makes the control visible.
        control->visible = showCommand != SW_HIDE;
        updateWidget(*control);
    }
}

void setDlgItemProgress(HWND dialog, int id, int position) {
    if (Control* control = controlOf(dialog, id)) {
        control->progress = std::clamp(position, 0, 100);
        updateWidget(*control);
    }
}

void showDialog(HWND handle) {
    if (Dialog* dialog = dialogOf(handle)) {
        show(*dialog);
    }
}

void setDialogIcon(HWND handle, const DialogIcon& icon) {
    Dialog* dialog = dialogOf(handle);
    if (!dialog || !icon.pixels || icon.width <= 0 || icon.height <= 0) {
        return;
    }
    dialog->iconBytes.clear();
    for (int i = 0; i < icon.width * icon.height; ++i) {
        uint32_t pixel = icon.pixels[i];
        // Reorders 0xAARRGGBB into the bytes red, green, blue, alpha that a 4-channel FLTK image
        // expects: 0x80FF4020 becomes FF, 40, 20, 80.
        dialog->iconBytes.push_back(static_cast<unsigned char>(pixel >> 16));
        dialog->iconBytes.push_back(static_cast<unsigned char>(pixel >> 8));
        dialog->iconBytes.push_back(static_cast<unsigned char>(pixel));
        dialog->iconBytes.push_back(static_cast<unsigned char>(pixel >> 24));
    }
    dialog->iconImage = std::make_unique<Fl_RGB_Image>(dialog->iconBytes.data(), icon.width, icon.height, 4);
    if (dialog->window) {
        dialog->window->icon(dialog->iconImage.get());
    }
}

void setDialogTimer(HWND handle, UINT_PTR timerId, UINT milliseconds) {
    Dialog* dialog = dialogOf(handle);
    if (!dialog) {
        return;
    }
    Clock::duration interval = dialog->scaled(milliseconds);
    // An id already in use is updated in place, so there is one timer per id and its countdown
    // starts again from now.
    for (Timer& timer : dialog->timers) {
        if (timer.id == timerId) {
            timer.interval = interval;
            timer.due = Clock::now() + interval;
            return;
        }
    }
    dialog->timers.push_back(Timer{timerId, interval, Clock::now() + interval});
}

// Ticks are not put in the queue, so no WM_TIMER for this id can follow once it is removed. An
// unknown id is ignored.
void killDialogTimer(HWND handle, UINT_PTR timerId) {
    if (Dialog* dialog = dialogOf(handle)) {
        std::erase_if(dialog->timers, [&](const Timer& timer) { return timer.id == timerId; });
    }
}

// Only marks the dialog; the loop in dialogBox stops when the procedure returns. The first call
// decides the result and later ones are ignored.
void endDialog(HWND handle, intptr_t result) {
    if (Dialog* dialog = dialogOf(handle)) {
        std::lock_guard<std::mutex> guard(registryMutex);
        if (!dialog->ended) {
            dialog->ended = true;
            dialog->result = result;
        }
    }
}

// Asks the responder if there is one, otherwise shows an FLTK box and waits for the answer. A
// handle without a live dialog falls back to the installed responder. The result is 0 when there
// is no display to show it on.
int dialogMessageBox(HWND handle, const char* text, const char* caption, UINT style) {
    Dialog* dialog = dialogOf(handle);
    std::shared_ptr<DialogResponder> responder;
    if (dialog) {
        responder = dialog->responder;
    } else {
        std::lock_guard<std::mutex> guard(responderMutex);
        responder = installedResponder;
    }
    if (responder) {
        return responder->onMessageBox ? responder->onMessageBox(handle, text, caption, style)
                                       : defaultAnswer(style);
    }
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
        return 0;
    }
    std::string message = boxText(text);
    std::string title = boxText(caption);
    fl_message_title(title.c_str());
    UINT icon = style & MB_ICONMASK;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        // fl_choice: b0 answers Escape, b1 is the Return default.
        return fl_choice("%s", "Cancel", "OK", nullptr, message.c_str()) == 1 ? IDOK : IDCANCEL;
    case MB_YESNO:
        // The "%s" format keeps percent signs in the message literal. Escape picks the first
        // button, so it answers IDNO.
        return fl_choice("%s", "No", "Yes", nullptr, message.c_str()) == 1 ? IDYES : IDNO;
    default:
        if (icon == MB_ICONHAND || icon == MB_ICONEXCLAMATION) {
            fl_alert("%s", message.c_str());
        } else {
            fl_message("%s", message.c_str());
        }
        return IDOK;
    }
}

bool postDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return enqueue(dialog, Queued{message, wParam, lParam, 0});
}

bool clickDlgItem(HWND dialog, int id) {
    // Id 0 is refused because a clickId of 0 marks a plain message. True means only that the click
    // was queued; deliver may still drop it.
    return id != 0 && enqueue(dialog, Queued{0, 0, 0, id});
}

// Asks the procedure to cancel and ends nothing itself, so a procedure that ignores IDCANCEL keeps
// the dialog open.
bool cancelDialog(HWND dialog) {
    return postDialogMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
}

bool isDlgItemVisible(HWND dialog, int id) {
    Control* control = controlOf(dialog, id);
    // Reads the control's own stored flag, so the answer does not depend on whether the dialog
    // itself has been shown.
    return control && control->visible;
}

bool isDlgItemEnabled(HWND dialog, int id) {
    Control* control = controlOf(dialog, id);
    return control && control->enabled;
}

int getDlgItemProgress(HWND dialog, int id) {
    Control* control = controlOf(dialog, id);
    return control ? control->progress : 0;
}

bool isDialogShown(HWND handle) {
    Dialog* dialog = dialogOf(handle);
    return dialog && dialog->shown;
}

} // namespace platform
