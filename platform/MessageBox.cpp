// Message boxes over SDL_ShowMessageBox. SDL's X11 box runs in a process it forks and waits
// for; a stop signal (SIGTERM, SIGINT) that arrives meanwhile ends that process, which answers
// the box as its cancel (or only) button, and then goes where it would have gone without the
// box. The box's process also dies with the game.
#include "platform/MessageBox.h"

#include "platform/TextCodePage.h"
#include "platform/Window.h"
#include "platform/WindowRecord.h"

#include <SDL.h>

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <utility>

namespace {

MessageBoxResponder responder;

// Seen by the game and by the box's process alike (a shared page survives the fork).
struct BoxProcessState {
    std::atomic<pid_t> child;  // the box's process once it runs, else 0
    std::atomic<int> answered; // a stop signal came while the box was up
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

BoxProcessState* boxState = nullptr;
// Set while a box is shown: the process and the thread whose fork makes the box's process.
std::atomic<pid_t> boxOwner{0};
pthread_t boxThread;
// What SIGTERM and SIGINT did before the box; a signal is passed on to it.
constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT};
struct sigaction previousActions[2];
volatile sig_atomic_t stopPending = 0;

// In the box's process, right after the fork: die with the game, and not start at all when the
// game is already gone or the box already answered.
void inForkedChild() {
    const pid_t owner = boxOwner.load();
    if (owner == 0 || !pthread_equal(pthread_self(), boxThread)) {
        return;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int sig : STOP_SIGNALS) {
        ::signal(sig, SIG_DFL);
    }
    boxState->child.store(::getpid());
    if (::getppid() != owner || boxState->answered.load() != 0) {
        ::_exit(1);
    }
}

void onStopSignal(int sig, siginfo_t* info, void* context) {
    boxState->answered.store(1);
    if (const pid_t child = boxState->child.load(); child > 0) {
        ::kill(child, SIGKILL);
    }
    const struct sigaction& before = previousActions[sig == SIGTERM ? 0 : 1];
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(sig, info, context);
    } else if (before.sa_handler == SIG_DFL) {
        // Raised again once the box is gone, so the program ends as the signal would end it.
        stopPending = sig;
    } else if (before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
    }
}

// Watches the stop signals for the time one box is up; on leaving, the old handlers are back
// and a stop signal whose handling was the default one is raised again.
class BoxProcessGuard {
public:
    BoxProcessGuard() {
        static std::once_flag once;
        std::call_once(once, [] {
            void* page = ::mmap(nullptr, sizeof(BoxProcessState), PROT_READ | PROT_WRITE,
                                MAP_SHARED | MAP_ANONYMOUS, -1, 0);
            if (page != MAP_FAILED) {
                boxState = new (page) BoxProcessState{};
                ::pthread_atfork(nullptr, nullptr, inForkedChild);
            }
        });
        pid_t none = 0;
        if (boxState == nullptr || !boxOwner.compare_exchange_strong(none, ::getpid())) {
            return; // no shared page, or a box already watched (on another thread)
        }
        active = true;
        boxThread = ::pthread_self();
        boxState->child.store(0);
        boxState->answered.store(0);
        stopPending = 0;
        struct sigaction action {};
        action.sa_sigaction = onStopSignal;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 2; ++i) {
            ::sigaction(STOP_SIGNALS[i], &action, &previousActions[i]);
        }
    }
    ~BoxProcessGuard() {
        if (!active) {
            return;
        }
        for (int i = 0; i < 2; ++i) {
            ::sigaction(STOP_SIGNALS[i], &previousActions[i], nullptr);
        }
        boxOwner.store(0);
        boxState->child.store(0);
        if (stopPending != 0) {
            ::raise(stopPending);
        }
    }
    BoxProcessGuard(const BoxProcessGuard&) = delete;
    BoxProcessGuard& operator=(const BoxProcessGuard&) = delete;

    // A stop signal answered the box.
    bool stopped() const { return active && boxState->answered.load() != 0; }

private:
    bool active = false;
};

std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

} // namespace

MessageBoxLayout messageBoxLayout(const char* text, const char* caption, UINT style) {
    MessageBoxLayout layout;
    layout.text = withoutCarriageReturns(cp1252ToUtf8(text ? text : ""));
    layout.caption = withoutCarriageReturns(cp1252ToUtf8(caption ? caption : ""));
    bool secondIsDefault = (style & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        layout.buttons = {{IDOK, "OK", !secondIsDefault, false}, {IDCANCEL, "Cancel", secondIsDefault, true}};
        break;
    case MB_YESNO:
        // Escape does nothing in a Yes/No box on Windows.
        layout.buttons = {{IDYES, "Yes", !secondIsDefault, false}, {IDNO, "No", secondIsDefault, false}};
        break;
    default:
        layout.buttons = {{IDOK, "OK", true, true}};
        break;
    }
    layout.sdlFlags = SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        layout.sdlFlags |= SDL_MESSAGEBOX_ERROR;
        break;
    case MB_ICONEXCLAMATION:
        layout.sdlFlags |= SDL_MESSAGEBOX_WARNING;
        break;
    case MB_ICONINFORMATION:
        layout.sdlFlags |= SDL_MESSAGEBOX_INFORMATION;
        break;
    default:
        break; // SDL has no question icon
    }
    return layout;
}

int messageBoxAnswer(UINT style, int sdlButtonId) {
    if (sdlButtonId == IDOK || sdlButtonId == IDCANCEL || sdlButtonId == IDYES || sdlButtonId == IDNO) {
        return sdlButtonId;
    }
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

void setMessageBoxResponder(MessageBoxResponder r) {
    responder = std::move(r);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT style) {
    OwnedModalScope owned;
    if (responder) {
        return responder(MessageBoxCall{owner, text ? text : "", caption ? caption : "", style});
    }
    MessageBoxLayout layout = messageBoxLayout(text, caption, style);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const MessageBoxButton& b : layout.buttons) {
        Uint32 flags = (b.returnKeyDefault ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0) |
                       (b.escapeKeyDefault ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0);
        buttons.push_back(SDL_MessageBoxButtonData{flags, b.id, b.label});
    }
    HWND__* parent = liveWindow(owner);
    SDL_MessageBoxData data{layout.sdlFlags,
                            parent ? parent->sdl.get() : nullptr,
                            layout.caption.c_str(),
                            layout.text.c_str(),
                            static_cast<int>(buttons.size()),
                            buttons.data(),
                            nullptr};
    int pressed = -1;
    BoxProcessGuard guard;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // A box whose process a stop signal ended was shown, and is answered as closed.
        return guard.stopped() ? messageBoxAnswer(style, -1) : 0;
    }
    return messageBoxAnswer(style, pressed);
}
