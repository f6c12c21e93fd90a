// The dialog layer driven through a test responder, without a display: the order in which
// messages reach the procedure, the controls' state, timers, posts from other threads and
// message boxes.
#include "platform/Dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Apart from the unit conversion test, each test runs dialogBox on one shared template and plays
// the user from callbacks. The test first sets reaction, which is what the procedure does on a
// message, and the responder's hooks; dialogBox then runs until endDialog and returns the value
// given there. recordingProc is a plain function without captures, so it shares the file-wide
// events and reaction with the tests, and SetUp resets both. Most checks on message order read
// events after dialogBox has returned.
constexpr int ID_EDIT = 200;
constexpr int ID_CHECK = 201;
constexpr int ID_TEXT = 202;
constexpr int ID_BAR = 203;
constexpr int ID_GROUP = 204;

// The count of 6 must follow the list: a larger number would add zeroed controls, a smaller one
// would not compile. The byte E9 lies outside ASCII, so the text tests notice if a character
// changes its length on the way.
constexpr std::array<DialogControl, 6> controls{{
    {ID_EDIT, DialogControlKind::Edit, "start", 10, 10, 100, 12},
    {ID_CHECK, DialogControlKind::CheckBox, "Box", 10, 30, 100, 12},
    {IDOK, DialogControlKind::DefaultButton, "OK", 10, 50, 50, 14},
    {ID_TEXT, DialogControlKind::Static, "Caf\xE9", 10, 70, 100, 10},
    {ID_BAR, DialogControlKind::ProgressBar, "", 10, 90, 100, 10},
    {ID_GROUP, DialogControlKind::GroupBox, "Group", 5, 5, 150, 100},
}};
const DialogTemplate testTemplate{"Test", 200, 120, controls};

struct Event {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The procedure under test records what it gets and does what the test asks at WM_INITDIALOG.
std::vector<Event> events;
std::function<void(HWND, UINT, WPARAM)> reaction;

// The message is stored before reaction runs, so messages sent from inside a reaction come later
// in events. The result is 0 for every message; a dialog ends through endDialog, not through this
// return value.
intptr_t recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    events.push_back({message, wParam, lParam});
    // Calling an empty std::function throws, and several tests set no reaction.
    if (reaction) {
        reaction(dialog, message, wParam);
    }
    return 0;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        // The previous test's lambda may hold references to locals that no longer exist, so it
        // must not survive into this test.
        reaction = nullptr;
        responder = std::make_shared<DialogResponder>();
        setDialogResponder(responder);
    }
    // The hooks also capture test locals by reference, so the layer has to let go of the responder
    // before the next test.
    void TearDown() override { setDialogResponder(nullptr); }

    std::shared_ptr<DialogResponder> responder;
};

TEST(DialogUnitsTest, TheEightPointFontBaseGivesTheUsualPixels) {
    // Horizontal units scale by 6/4 and vertical ones by 13/8, rounded to the nearest pixel: 218 *
    // 6 / 4 is 327, and 134 * 13 / 8 is 217.75, which gives 218.
    EXPECT_EQ(dialogUnitsToPixelsX(218), 327);
    EXPECT_EQ(dialogUnitsToPixelsY(134), 218);
    EXPECT_EQ(dialogUnitsToPixelsX(4), 6);
    EXPECT_EQ(dialogUnitsToPixelsY(8), 13);
}

TEST_F(DialogTest, InitComesFirstThenTheUserActsAndTheProcedureEndsIt) {
    reaction = [](HWND dialog, UINT message, WPARAM wParam) {
        // The low word of wParam is the control's id and the high word the notification code, so
        // the id has to be taken out before the comparison.
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            endDialog(dialog, 42);
        }
    };
    std::string typed;
    bool shownAtStart = false;
    responder->onShown = [&](HWND dialog) {
        shownAtStart = isDialogShown(dialog);
        char text[64];
        // The returned length leaves out the terminator.
        EXPECT_EQ(getDlgItemText(dialog, ID_EDIT, text, sizeof text), 5u);
        EXPECT_STREQ(text, "start");
        setDlgItemText(dialog, ID_EDIT, "typed");
        // The click itself checks the box; the procedure does nothing for it, yet onEnd finds it
        // checked.
        clickDlgItem(dialog, ID_CHECK);
        clickDlgItem(dialog, IDOK);
    };
    // The controls can still be read when onEnd runs, which is the last chance to fetch what the
    // user entered.
    responder->onEnd = [&](HWND dialog, intptr_t result) {
        char text[64];
        getDlgItemText(dialog, ID_EDIT, text, sizeof text);
        typed = text;
        EXPECT_EQ(result, 42);
        EXPECT_EQ(isDlgButtonChecked(dialog, ID_CHECK), BST_CHECKED);
    };
    EXPECT_EQ(dialogBox(testTemplate, recordingProc, 1234), 42);
    EXPECT_TRUE(shownAtStart);
    EXPECT_EQ(typed, "typed");
    // Initialisation and the two clicks make three events; setting the edit text adds none.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].message, WM_INITDIALOG);
    EXPECT_EQ(events[0].lParam, 1234);
    EXPECT_EQ(events[1].message, WM_COMMAND);
    EXPECT_EQ(events[1].wParam, MAKEWPARAM(ID_CHECK, BN_CLICKED));
    EXPECT_EQ(events[2].wParam, MAKEWPARAM(IDOK, BN_CLICKED));
}

TEST_F(DialogTest, HiddenOrDisabledControlsTakeNoClicksAndCancelIsIdCancel) {
    reaction = [](HWND dialog, UINT message, WPARAM wParam) {
        if (message == WM_INITDIALOG) {
            showDlgItem(dialog, IDOK, SW_HIDE);
            enableDlgItem(dialog, ID_CHECK, false);
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            EXPECT_FALSE(isDlgItemVisible(dialog, IDOK));
            EXPECT_FALSE(isDlgItemEnabled(dialog, ID_CHECK));
            EXPECT_EQ(isDlgButtonChecked(dialog, ID_CHECK), BST_UNCHECKED);
            endDialog(dialog, 7);
        }
    };
    responder->onShown = [](HWND dialog) {
        // A hidden button, a disabled check box and a static text are clicked in turn, and none of
        // them may reach the procedure.
        clickDlgItem(dialog, IDOK);
        clickDlgItem(dialog, ID_CHECK);
        clickDlgItem(dialog, ID_TEXT);
        // Cancelling only sends the IDCANCEL command. The dialog closes because the reaction
        // answers it with endDialog, which is where the 7 comes from.
        cancelDialog(dialog);
    };
    EXPECT_EQ(dialogBox(testTemplate, recordingProc, 0), 7);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].wParam, MAKEWPARAM(IDCANCEL, 0));
}

TEST_F(DialogTest, TimersRepeatUntilKilledAndPostedMessagesComeFirst) {
    responder->timeScale = 0.01; // 1000 ms timers fire every 10 ms
    int ticks = 0;
    reaction = [&](HWND dialog, UINT message, WPARAM wParam) {
        if (message == WM_INITDIALOG) {
            setDialogTimer(dialog, 5, 1000);
            // Posted after the timer is set, but expected as events[1], ahead of the first tick.
            postDialogMessage(dialog, WM_APP + 3, 9, 0);
        } else if (message == WM_TIMER && wParam == 5 && ++ticks == 3) {
            // Timer 5 has to stop here: further ticks before timer 6 fires would raise the event
            // count above six.
            killDialogTimer(dialog, 5);
            setDialogTimer(dialog, 6, 1000);
        } else if (message == WM_TIMER && wParam == 6) {
            endDialog(dialog, 1);
        }
    };
    EXPECT_EQ(dialogBox(testTemplate, recordingProc, 0), 1);
    // WM_INITDIALOG, the posted message, three ticks of timer 5 and one of timer 6.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[1].message, WM_APP + 3);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(events[i].message, WM_TIMER);
        EXPECT_EQ(events[i].wParam, 5u);
    }
    EXPECT_EQ(events[5].wParam, 6u);
}

TEST_F(DialogTest, AnotherThreadCanPostAndAnEndedDialogDropsPosts) {
    HWND seen = nullptr;
    std::thread poster;
    reaction = [&](HWND dialog, UINT message, WPARAM) {
        if (message == WM_INITDIALOG) {
            seen = dialog;
            // The handle is captured by value, since the reaction's parameters are gone by the
            // time the thread wakes. The sleep gives dialogBox time to get past initialisation and
            // wait for messages.
            poster = std::thread([dialog] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                EXPECT_TRUE(postDialogMessage(dialog, WM_APP + 1, 0, 0));
            });
        } else if (message == WM_APP + 1) {
            endDialog(dialog, 3);
        }
    };
    EXPECT_EQ(dialogBox(testTemplate, recordingProc, 0), 3);
    // A std::thread destroyed while still joinable ends the program.
    poster.join();
    // The handle now names an ended dialog, and both a post and a click must report false.
    EXPECT_FALSE(postDialogMessage(seen, WM_APP + 1, 0, 0));
    EXPECT_FALSE(clickDlgItem(seen, IDOK));
}

TEST_F(DialogTest, ControlsKeepTextChecksAndProgressWithinRange) {
    responder->onShown = [](HWND dialog) {
        char small[4];
        // Four bytes hold three characters and the terminator, so "start" is cut to "sta" and the
        // length returned is that of the copy, not of the full text.
        EXPECT_EQ(getDlgItemText(dialog, ID_EDIT, small, sizeof small), 3u);
        EXPECT_STREQ(small, "sta");
        char text[16];
        getDlgItemText(dialog, ID_TEXT, text, sizeof text);
        EXPECT_STREQ(text, "Caf\xE9");
        // An unknown id also empties the buffer, so the text of the earlier call does not linger
        // in it.
        EXPECT_EQ(getDlgItemText(dialog, 999, text, sizeof text), 0u);
        EXPECT_STREQ(text, "");
        // Progress is held between 0 and 100: 250 becomes 100 and -3 becomes 0.
        setDlgItemProgress(dialog, ID_BAR, 250);
        EXPECT_EQ(getDlgItemProgress(dialog, ID_BAR), 100);
        setDlgItemProgress(dialog, ID_BAR, -3);
        EXPECT_EQ(getDlgItemProgress(dialog, ID_BAR), 0);
        checkDlgButton(dialog, ID_CHECK, BST_CHECKED);
        EXPECT_EQ(isDlgButtonChecked(dialog, ID_CHECK), BST_CHECKED);
        endDialog(dialog, 0);
    };
    EXPECT_EQ(dialogBox(testTemplate, recordingProc, 0), 0);
}

TEST_F(DialogTest, TextLengthsTheCaptionAndGroupBoxesThatTakeNoClicks) {
    std::string caption;
    responder->onShown = [&](HWND dialog) {
        EXPECT_EQ(getDlgItemTextLength(dialog, ID_EDIT), 5);
        std::string longText(3000, 'x');
        setDlgItemText(dialog, ID_EDIT, longText.c_str());
        EXPECT_EQ(getDlgItemTextLength(dialog, ID_EDIT), 3000);
        EXPECT_EQ(getDlgItemTextLength(dialog, 999), 0);
        char text[16];
        EXPECT_EQ(getDialogCaption(dialog, text, sizeof text), 4u);
        EXPECT_STREQ(text, "Test");
        setDialogCaption(dialog, "Caf\xE9 time");
        // The limit of 5 leaves room for four characters, so the cut falls just behind the byte
        // E9, which counts as one character.
        EXPECT_EQ(getDialogCaption(dialog, text, 5), 4u);
        EXPECT_STREQ(text, "Caf\xE9");
        getDialogCaption(dialog, text, sizeof text);
        caption = text;
        clickDlgItem(dialog, ID_GROUP);
        cancelDialog(dialog);
    };
    reaction = [](HWND dialog, UINT message, WPARAM) {
        // Any command ends the dialog, so a command from the group box would take the place of
        // IDCANCEL in events[1].
        if (message == WM_COMMAND) {
            endDialog(dialog, 0);
        }
    };
    dialogBox(testTemplate, recordingProc, 0);
    EXPECT_EQ(caption, "Caf\xE9 time");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].wParam, MAKEWPARAM(IDCANCEL, 0)) << "the group box gave no command";
}

TEST_F(DialogTest, MessageBoxesGoToTheResponderOrTheDefaultButton) {
    std::string asked;
    responder->onShown = [&](HWND dialog) {
        // Without an onMessageBox hook the default button is the answer; MB_DEFBUTTON2 makes that
        // the second of Yes and No.
        EXPECT_EQ(dialogMessageBox(dialog, "Sure?", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO);
        EXPECT_EQ(dialogMessageBox(dialog, "Note", "N", MB_OK), IDOK);
        // The hook is installed while the dialog runs and takes effect from the next message box
        // on.
        responder->onMessageBox = [&](HWND, const char* text, const char* caption, UINT style) {
            asked = std::string(text) + "|" + caption + "|" + std::to_string(style);
            return IDCANCEL;
        };
        // MB_ICONERROR is 16, the number at the end of asked. The hook's answer is passed on as it
        // is, though a box of this style has just an OK button.
        EXPECT_EQ(dialogMessageBox(dialog, "Bad", "Error", MB_ICONERROR), IDCANCEL);
        endDialog(dialog, 0);
    };
    dialogBox(testTemplate, recordingProc, 0);
    EXPECT_EQ(asked, "Bad|Error|16");
}

TEST_F(DialogTest, AnEndDuringInitShowsNothing) {
    bool shown = false;
    reaction = [](HWND dialog, UINT message, WPARAM) {
        if (message == WM_INITDIALOG) {
            endDialog(dialog, 5);
        }
    };
    // The hook must not run when the dialog has ended during WM_INITDIALOG, yet dialogBox still
    // returns the result 5.
    responder->onShown = [&](HWND) { shown = true; };
    EXPECT_EQ(dialogBox(testTemplate, recordingProc, 0), 5);
    EXPECT_FALSE(shown);
}

} // namespace
