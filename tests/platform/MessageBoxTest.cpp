// Message boxes: the mapping of Win32 styles to SDL's box, the answers, and the test responder.
#include "platform/MessageBox.h"

#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct LayoutCase {
    UINT style;
    std::vector<int> ids;
    int returnDefault; // id of the Return-key button
    int escapeDefault; // id of the Escape-key button, 0 for none
    uint32_t icon;
};

TEST(MessageBox, StyleMapping) {
    const LayoutCase cases[] = {
        {MB_OK, {IDOK}, IDOK, IDOK, 0},
        {MB_OK | MB_ICONHAND, {IDOK}, IDOK, IDOK, SDL_MESSAGEBOX_ERROR},
        {MB_SETFOREGROUND | MB_ICONERROR, {IDOK}, IDOK, IDOK, SDL_MESSAGEBOX_ERROR},
        {MB_OKCANCEL | MB_ICONINFORMATION, {IDOK, IDCANCEL}, IDOK, IDCANCEL, SDL_MESSAGEBOX_INFORMATION},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES, 0, 0},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, 0, 0},
        {MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2 | MB_TOPMOST,
         {IDYES, IDNO},
         IDNO,
         0,
         SDL_MESSAGEBOX_WARNING},
    };
    for (const LayoutCase& c : cases) {
        MessageBoxLayout layout = messageBoxLayout("t", "c", c.style);
        std::vector<int> ids;
        int returnDefault = 0;
        int escapeDefault = 0;
        for (const MessageBoxButton& b : layout.buttons) {
            ids.push_back(b.id);
            if (b.returnKeyDefault) {
                EXPECT_EQ(returnDefault, 0) << "one Return default, style " << c.style;
                returnDefault = b.id;
            }
            if (b.escapeKeyDefault) {
                escapeDefault = b.id;
            }
        }
        EXPECT_EQ(ids, c.ids) << c.style;
        EXPECT_EQ(returnDefault, c.returnDefault) << c.style;
        EXPECT_EQ(escapeDefault, c.escapeDefault) << c.style;
        uint32_t iconBits = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_INFORMATION;
        EXPECT_EQ(layout.sdlFlags & iconBits, c.icon) << c.style;
        EXPECT_TRUE(layout.sdlFlags & SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT);
    }
}

TEST(MessageBox, TextBecomesUtf8WithoutCarriageReturns) {
    MessageBoxLayout layout = messageBoxLayout("Caf\xE9 v2.1\r\nLine two", "Erreur \x80", MB_OK);
    EXPECT_EQ(layout.text, "Caf\xC3\xA9 v2.1\nLine two");
    EXPECT_EQ(layout.caption, "Erreur \xE2\x82\xAC");
}

TEST(MessageBox, AnswersIncludingAClosedBox) {
    struct Case {
        UINT style;
        int sdlButton;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK, IDOK},         {MB_OK, -1, IDOK},
        {MB_OKCANCEL, IDOK, IDOK},   {MB_OKCANCEL, IDCANCEL, IDCANCEL},
        {MB_OKCANCEL, -1, IDCANCEL}, {MB_YESNO, IDYES, IDYES},
        {MB_YESNO, IDNO, IDNO},      {MB_YESNO, -1, IDNO},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messageBoxAnswer(c.style, c.sdlButton), c.answer) << c.style << " " << c.sdlButton;
    }
}

TEST(MessageBox, ResponderAnswersAndRecordsWhileCountedAsOwned) {
    std::vector<MessageBoxCall> calls;
    HWND ownerSeen = reinterpret_cast<HWND>(1);
    setMessageBoxResponder([&](const MessageBoxCall& call) {
        calls.push_back(call);
        ownerSeen = GetWindow(ownedModalWindow(), GW_OWNER);
        return IDNO;
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Delete?\r\n", "Question", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDNO);
    setMessageBoxResponder(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].owner, nullptr);
    EXPECT_EQ(calls[0].text, "Delete?\r\n");
    EXPECT_EQ(calls[0].caption, "Question");
    EXPECT_EQ(calls[0].style, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(ownerSeen, nullptr); // no main window in this test
}

} // namespace
