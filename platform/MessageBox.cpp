// Message boxes over SDL_ShowMessageBox.
#include "platform/MessageBox.h"

#include "platform/TextCodePage.h"
#include "platform/Window.h"
#include "platform/WindowRecord.h"

#include <SDL.h>

#include <utility>

namespace {

MessageBoxResponder responder;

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
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        return 0;
    }
    return messageBoxAnswer(style, pressed);
}
