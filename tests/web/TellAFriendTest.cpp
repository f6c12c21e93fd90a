// The tell-a-friend dialog driven through its procedure by a test responder, against a real
// HTTP server on 127.0.0.1 that serves the base-address file and records every request, with
// a recording xdg-open first on PATH for the preview.
#include "web/TellAFriend.h"

#include "framework/AppFramework.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingOpener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Response = httptest::LocalHttpServer::Response;

namespace {

// Each test scripts the dialog through callbacks on a shared responder, runs it to its end, then
// checks what was recorded. SetUp serves a valid base address and installs the recording
// callbacks; answerWith or a test's own onShown supplies the typing and clicks, and must be set
// before the run. Message boxes and final field texts pile up in the fixture and requests in the
// server, so a test that runs the dialog repeatedly clears them or counts from a starting point
// where it matters. The derived fixture wraps the end callback to keep the dialog's result as
// well.
constexpr const char* BASE_FILE = "/external/tellafriend.txt";
constexpr const char* NAME_ERROR = "Please enter a valid name.";
constexpr const char* EMAIL_ERROR = "Please enter a valid email address.";
constexpr const char* SEND_NOTE = "Your Tell A Friend message will now be delivered online.";
constexpr const char* PREVIEW_NOTE =
    "You will now be forwarded to an online webpage where you can preview the Tell A Friend message.";

struct Box {
    std::string text;
    std::string caption;
    UINT style;
};

// The buffer holds 1023 characters and a terminator, so a longer field, such as the 1505-character
// name used below, cannot come back whole. That test checks the request instead.
std::string fieldText(HWND dialog, int id) {
    char text[1024];
    platform::getDlgItemText(dialog, id, text, sizeof text);
    return text;
}

class TellAFriendTest : public ::testing::Test {
protected:
    void SetUp() override {
        serveBaseFile(server.url("/taf") + "\r\n");
        server.route("/taf", {200, "queued", false});
        responder = std::make_shared<platform::DialogResponder>();
        // Every box is answered with IDOK at once, so the dialog goes on without a player. The
        // texts are copied into strings because the pointers need not outlive the call.
        responder->onMessageBox = [this](HWND, const char* text, const char* caption, UINT style) {
            boxes.push_back({text, caption, style});
            return IDOK;
        };
        responder->onEnd = [this](HWND dialog, intptr_t) {
            // Tests index fieldsAtEnd by this order: 2 and 3 are the friend's name and email, 4 is
            // the button's caption, read through its id IDOK. Entries are appended, so a second
            // run in the same test starts at index 5 unless the vector is cleared.
            for (int id : {IDC_TAF_SENDER_NAME, IDC_TAF_SENDER_EMAIL, IDC_TAF_FRIEND_NAME,
                           IDC_TAF_FRIEND_EMAIL, IDOK}) {
                fieldsAtEnd.push_back(fieldText(dialog, id));
            }
        };
        platform::setDialogResponder(responder);
    }
    // The callbacks capture this fixture, so they are uninstalled before it is destroyed.
    void TearDown() override { platform::setDialogResponder(nullptr); }

    // Can be called again within a test to change the body or status; the base-file cases rely on
    // the latest call being the one served.
    void serveBaseFile(const std::string& body, int status = 200) {
        server.route(BASE_FILE, {status, body, false});
    }

    // Fills the friend's fields, then clicks the buttons in order.
    void answerWith(const char* friendName, const char* friendEmail, std::vector<int> clicks) {
        // The capture copies the click list but only the pointers to the two texts, so those must
        // stay alive until the run is over. Callers pass literals.
        responder->onShown = [=](HWND dialog) {
            platform::setDlgItemText(dialog, IDC_TAF_FRIEND_NAME, friendName);
            platform::setDlgItemText(dialog, IDC_TAF_FRIEND_EMAIL, friendEmail);
            // The loop does not stop when a click ends the dialog. With {IDOK, IDCANCEL} and valid
            // fields the first click closes it and the second arrives afterwards.
            for (int id : clicks) {
                platform::clickDlgItem(dialog, id);
            }
        };
    }

    // The dialog run as the players screen runs it; its result.
    intptr_t run() {
        showTellAFriendDialog(nullptr, 17, "", "");
        // Only the derived fixture's end callback writes result; in a plain TellAFriendTest this
        // stays 0.
        return result;
    }

    // The requests that reached the service (the base-address download left out).
    std::vector<std::string> serviceRequests() const {
        std::vector<std::string> found;
        for (const std::string& target : server.requests()) {
            if (target != BASE_FILE) {
                found.push_back(target);
            }
        }
        return found;
    }

    bool cacheIsEmpty() const {
        std::error_code error;
        // With an error code is_empty does not throw but returns false and sets the error, so the
        // second operand makes a directory that was never created count as empty.
        return std::filesystem::is_empty(home.path() / "cache" / "Corvane512 Graphics", error) || error;
    }

    // The order of these members matters: cacheEnv reads home's path and hostEnv reads the
    // server's host, so each source is built first and destroyed later.
    testsupport::TempDir home;
    testsupport::ScopedEnv cacheEnv{"XDG_CACHE_HOME", (home.path() / "cache").string()};
    httptest::LocalHttpServer server;
    testsupport::ScopedEnv hostEnv{"QUIB_WEB_HOST", server.host()};
    std::shared_ptr<platform::DialogResponder> responder;
    std::vector<Box> boxes;
    std::vector<std::string> fieldsAtEnd; // 1000, 1002, 1004, 1006, Send's caption
    intptr_t result = 0;
};

// The dialog's result is not handed back by showTellAFriendDialog; the responder sees it.
class TellAFriendResultTest : public TellAFriendTest {
protected:
    void SetUp() override {
        // The base SetUp creates the responder and its end callback, so it has to run before that
        // callback can be wrapped.
        TellAFriendTest::SetUp();
        // A copy is needed because the next statement overwrites onEnd; calling through the
        // responder instead would make the new callback call itself.
        auto keepFields = responder->onEnd;
        responder->onEnd = [this, keepFields](HWND dialog, intptr_t r) {
            result = r;
            keepFields(dialog, r);
        };
    }
};

TEST_F(TellAFriendResultTest, TheFriendsNameIsCheckedFirstThenTheEmail) {
    struct Case {
        const char* name;
        const char* email;
        const char* error; // null: valid, so sent
    };
    const Case cases[] = {
        {"Al", "al@example.com", NAME_ERROR},
        {"Al", "nonsense", NAME_ERROR},
        {"", "", NAME_ERROR},
        {"Ann", "a@b.c", nullptr},
        {"Ann", "a.bc@d", EMAIL_ERROR},
        {"Ann", "a@.b", EMAIL_ERROR},
        {"Ann", "a@bcd", EMAIL_ERROR},
        {"Ann", "", EMAIL_ERROR},
    };
    for (const Case& c : cases) {
        for (int button : {IDOK, IDC_TAF_PREVIEW}) {
            testsupport::RecordingOpener opener;
            boxes.clear();
            fieldsAtEnd.clear();
            // The server's log grows over the whole loop, so each round counts only what it added.
            size_t sentBefore = serviceRequests().size();
            // The trailing cancel closes a dialog that an error or a preview has left open. A
            // result of IDCANCEL therefore proves that the rejected click did not end it.
            answerWith(c.name, c.email, {button, IDCANCEL});
            run();
            std::string label =
                std::string(c.name) + " / " + c.email + (button == IDOK ? " Send" : " Preview");
            // Fatal, because boxes[0] is read below.
            ASSERT_FALSE(boxes.empty()) << label;
            if (c.error) {
                ASSERT_EQ(boxes.size(), 1u) << label;
                EXPECT_EQ(boxes[0].text, c.error) << label;
                EXPECT_EQ(boxes[0].caption, "Error") << label;
                EXPECT_EQ(boxes[0].style, MB_ICONERROR) << label;
                EXPECT_EQ(result, IDCANCEL) << label;
                EXPECT_TRUE(opener.calls().empty()) << label;
                EXPECT_EQ(fieldsAtEnd[2], c.name) << "the fields keep their text: " << label;
                EXPECT_EQ(fieldsAtEnd[3], c.email) << label;
            } else {
                EXPECT_EQ(boxes[0].caption, "Note") << label;
                EXPECT_EQ(opener.calls().size(), button == IDOK ? 0u : 1u) << label;
            }
            size_t sent = serviceRequests().size() - sentBefore;
            EXPECT_EQ(sent, c.error || button != IDOK ? 0u : 1u) << label;
        }
    }
}

TEST_F(TellAFriendResultTest, SendShowsTheNoteSendsOneRequestInOrderAndCloses) {
    // Send is clicked twice to show that a second click adds neither a note nor a request.
    answerWith("Ann Lee", "ann@example.com", {IDOK, IDOK});
    run();
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, SEND_NOTE);
    EXPECT_EQ(boxes[0].caption, "Note");
    EXPECT_EQ(boxes[0].style, MB_ICONINFORMATION);
    EXPECT_EQ(fieldsAtEnd[4], "Please wait...");
    // The full log is compared, not serviceRequests, so that the download is seen to come before
    // the send. Empty sender fields still appear as empty parameters, and even the dot is escaped,
    // as %2E.
    EXPECT_EQ(
        server.requests(),
        (std::vector<std::string>{BASE_FILE, "/taf?tellafriend=true&product=17&toname=Ann%20Lee&toemail=ann%"
                                             "40example%2Ecom&fromname=&fromemail="}))
        << "the second click came after the dialog had ended";
    // The downloaded base file must not stay behind in the cache.
    EXPECT_TRUE(cacheIsEmpty());
}

TEST_F(TellAFriendResultTest, FieldsAreTakenWholeAsWindows1252) {
    // One byte E9 must become %E9; as UTF-8 it would be %C3%A9. The 1500 letters show that a long
    // field is not cut on its way into the request.
    std::string longName = "Jos\xE9 " + std::string(1500, 'q');
    responder->onShown = [&](HWND dialog) {
        platform::setDlgItemText(dialog, IDC_TAF_SENDER_NAME, longName.c_str());
        // The plus must arrive as %2B, since a bare plus in a query is commonly read as a space.
        platform::setDlgItemText(dialog, IDC_TAF_SENDER_EMAIL, "me+x@example.org");
        platform::setDlgItemText(dialog, IDC_TAF_FRIEND_NAME, "Zo\xEB");
        platform::setDlgItemText(dialog, IDC_TAF_FRIEND_EMAIL, "zoe@example.com");
        platform::clickDlgItem(dialog, IDOK);
    };
    run();
    ASSERT_EQ(serviceRequests().size(), 1u);
    EXPECT_EQ(serviceRequests()[0],
              "/taf?tellafriend=true&product=17&toname=Zo%EB&toemail=zoe%40example%2Ecom"
              "&fromname=Jos%E9%20" +
                  std::string(1500, 'q') + "&fromemail=me%2Bx%40example%2Eorg");
}

TEST_F(TellAFriendResultTest, BaseFilesOtherThanOneHttpUrlSendNothingAndTheDialogStillCloses) {
    struct Case {
        const char* label;
        std::string body;
        int status;
        const char* sent; // the path requested, null: nothing
    };
    const std::string service = server.url("/taf");
    // The padding is worked out from the length of the service URL, so the bodies are exactly 1023
    // and 1024 bytes whatever the server's address. The limit applies before trimming: the refused
    // body holds the same URL as the accepted one, with one more space.
    const Case cases[] = {
        {"a trailing CRLF is trimmed", service + "\r\n", 200, "/taf"},
        {"a second line is ignored", service + "\nhttp://127.0.0.1:1/other\n", 200, "/taf"},
        {"spaces around it are trimmed", "  " + service + " \t\n", 200, "/taf"},
        {"1023 bytes fit", service + std::string(1023 - service.size(), ' '), 200, "/taf"},
        {"1024 bytes are refused", service + std::string(1024 - service.size(), ' '), 200, nullptr},
        {"a file: URL", "file:///etc/passwd\r\n", 200, nullptr},
        {"a script URL", "javascript:x", 200, nullptr},
        {"an empty file", "", 200, nullptr},
        {"a URL with a space", service + " x\r\n", 200, nullptr},
        {"a 404", service + "\r\n", 404, nullptr},
    };
    for (const Case& c : cases) {
        serveBaseFile(c.body, c.status);
        size_t before = serviceRequests().size();
        answerWith("Ann", "ann@example.com", {IDOK});
        run();
        // IDOK is expected even where nothing is sent: a bad base file does not keep the dialog
        // open.
        EXPECT_EQ(result, IDOK) << c.label;
        std::vector<std::string> sent = serviceRequests();
        // Drops the requests of earlier cases. At the fifth case, for example, the first four have
        // each sent one, so four are erased and none should remain.
        sent.erase(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(before));
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1u) << c.label;
            // Compares the path alone; without a question mark find gives npos and the whole
            // target is compared.
            EXPECT_EQ(sent[0].substr(0, sent[0].find('?')), c.sent) << c.label;
        } else {
            EXPECT_TRUE(sent.empty()) << c.label;
        }
        EXPECT_TRUE(cacheIsEmpty()) << c.label;
    }
}

TEST_F(TellAFriendResultTest, WithTheServerDownNothingIsSentAndTheDialogCloses) {
    // Overrides the fixture's host for this test only. The fixture's server keeps running, so its
    // empty log at the end shows that not even the base address was asked of it.
    testsupport::ScopedEnv down("QUIB_WEB_HOST", httptest::refusingHost());
    answerWith("Ann", "ann@example.com", {IDOK});
    run();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(boxes.size(), 1u) << "only the note: the failure is silent";
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TellAFriendResultTest, PreviewHandsTheShellOnlyTheUrlAndKeepsTheDialogOpen) {
    testsupport::RecordingOpener opener;
    responder->onShown = [](HWND dialog) {
        platform::setDlgItemText(dialog, IDC_TAF_SENDER_NAME, "Pat");
        platform::setDlgItemText(dialog, IDC_TAF_FRIEND_NAME, "Ann Lee");
        platform::setDlgItemText(dialog, IDC_TAF_FRIEND_EMAIL, "ann@example.com");
        platform::clickDlgItem(dialog, IDC_TAF_PREVIEW);
        // Cancelling after the preview tells the two outcomes apart: had the preview ended the
        // dialog, the result would not be IDCANCEL.
        platform::clickDlgItem(dialog, IDCANCEL);
    };
    run();
    EXPECT_EQ(result, IDCANCEL) << "still open after the preview";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, PREVIEW_NOTE);
    EXPECT_EQ(boxes[0].caption, "Note");
    EXPECT_EQ(boxes[0].style, MB_ICONINFORMATION);
    std::vector<std::vector<std::string>> calls = opener.calls();
    ASSERT_EQ(calls.size(), 1u);
    // One call with one argument: the whole URL, ampersands included, reaches the opener unsplit.
    // It differs from a sent request by the final preview=true.
    EXPECT_EQ(calls[0], (std::vector<std::string>{server.url("/taf") +
                                                  "?tellafriend=true&product=17&toname=Ann%20Lee&toemail=ann%"
                                                  "40example%2Ecom&fromname=Pat&fromemail=&preview=true"}));
    EXPECT_TRUE(serviceRequests().empty()) << "a preview sends nothing itself";
    // The caption is still Send here, whereas a real send leaves it at "Please wait...".
    EXPECT_EQ(fieldsAtEnd, (std::vector<std::string>{"Pat", "", "Ann Lee", "ann@example.com", "Send"}));
}

TEST_F(TellAFriendResultTest, PreviewThenSend) {
    testsupport::RecordingOpener opener;
    answerWith("Ann", "ann@example.com", {IDC_TAF_PREVIEW, IDOK});
    run();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(opener.calls().size(), 1u);
    EXPECT_EQ(serviceRequests().size(), 1u);
}

TEST_F(TellAFriendResultTest, EscapeAndCancelEndWithTwoAndSendNothing) {
    for (bool escape : {true, false}) {
        // The fields are valid in both rounds, so only the way of closing can be what prevents a
        // send.
        responder->onShown = [escape](HWND dialog) {
            platform::setDlgItemText(dialog, IDC_TAF_FRIEND_NAME, "Ann");
            platform::setDlgItemText(dialog, IDC_TAF_FRIEND_EMAIL, "ann@example.com");
            escape ? platform::cancelDialog(dialog) : platform::clickDlgItem(dialog, IDCANCEL);
        };
        run();
        EXPECT_EQ(result, IDCANCEL);
    }
    EXPECT_TRUE(boxes.empty());
    // The full log is empty, so opening and cancelling the dialog does not fetch the base address
    // either.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TellAFriendTest, TheCaptionIsSetAndTheSenderFieldsAreFilledOnce) {
    std::vector<std::string> seen;
    responder->onShown = [&](HWND dialog) {
        char caption[64];
        platform::getDialogCaption(dialog, caption, sizeof caption);
        seen.push_back(caption);
        seen.push_back(fieldText(dialog, IDC_TAF_SENDER_NAME));
        seen.push_back(fieldText(dialog, IDC_TAF_SENDER_EMAIL));
        platform::cancelDialog(dialog);
    };
    showTellAFriendDialog(nullptr, 17, "Pat", "pat@example.org");
    EXPECT_EQ(seen, (std::vector<std::string>{"Tell a friend", "Pat", "pat@example.org"}));
    // The sender texts are used up by the first showing, while the product number stays.
    EXPECT_EQ(tellAFriendSenderName.length, 0) << "emptied once used";
    EXPECT_EQ(tellAFriendSenderEmail.length, 0);
    EXPECT_EQ(tellAFriendProduct, 17);

    // Opened again without new texts: blank.
    seen.clear();
    // Goes straight to the dialog procedure, because showTellAFriendDialog would supply sender
    // texts again. The same onShown runs and appends to seen, which is why it was cleared.
    platform::dialogBox(tellAFriendDialogTemplate, tellAFriendDialogProc, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"Tell a friend", "", ""}));
}

TEST_F(TellAFriendTest, TheDebuggerOutputHidesNamesAndAddresses) {
    testsupport::ScopedEnv debug("QUIB_DEBUG_OUTPUT", "1");
    responder->onShown = [](HWND dialog) {
        platform::setDlgItemText(dialog, IDC_TAF_SENDER_NAME, "Pat");
        platform::setDlgItemText(dialog, IDC_TAF_SENDER_EMAIL, "pat@example.org");
        platform::setDlgItemText(dialog, IDC_TAF_FRIEND_NAME, "Ann");
        platform::setDlgItemText(dialog, IDC_TAF_FRIEND_EMAIL, "ann@example.com");
        platform::clickDlgItem(dialog, IDOK);
    };
    ::testing::internal::CaptureStderr();
    run();
    std::string output = ::testing::internal::GetCapturedStderr();
    // An exact match, so any other line on stderr fails the test. The address, the product and the
    // parameter names stay readable; just the four personal values are masked.
    EXPECT_EQ(output, "C512 TAF\n" + server.url("/taf") +
                          "?tellafriend=true&product=17&toname=***&toemail=***&fromname=***&fromemail=***\n");
    ASSERT_EQ(serviceRequests().size(), 1u);
    // The ampersand marks the end of the value, so this matches the complete name and not a mere
    // beginning of it.
    EXPECT_NE(serviceRequests()[0].find("toname=Ann&"), std::string::npos) << "the request itself is whole";
}

// An application in full screen, as the game is when the players screen opens the dialog.
class FullScreenApp : public AppFramework {
public:
    // Must be set before run is called: start calls it unconditionally, and an empty std::function
    // throws.
    std::function<void(FullScreenApp&)> startHook;
    HRESULT configure() override { return setDisplayMode(DISPLAY_FULL_SCREEN); }
    HRESULT start() override {
        startHook(*this);
        return 0;
    }
    // Asks to quit on the first frame, so run returns once start has done its work.
    int frame() override { return requestQuit(); }
};

TEST_F(TellAFriendTest, AGameInFullScreenLeavesItWhileTheDialogIsUpAndKeepsWantingIt) {
    setMessageBoxResponder([](const MessageBoxCall&) { return IDOK; });
    FullScreenApp application;
    // Each flag starts at the opposite of what is expected, so a hook that never ran fails the
    // test.
    bool fullScreenBefore = false, fullScreenDuring = true, wantedDuring = false;
    responder->onShown = [&](HWND dialog) {
        fullScreenDuring = application.isFullScreen();
        // This reads the requested mode, while isFullScreen above reads the current one; the test
        // needs the two to differ while the dialog is up.
        wantedDuring = (application.startup.displayFlags & DISPLAY_FULL_SCREEN) != 0;
        platform::cancelDialog(dialog);
    };
    application.startHook = [&](FullScreenApp& a) {
        fullScreenBefore = a.isFullScreen();
        // The application's own window is passed as owner here, where the other tests pass null.
        showTellAFriendDialog(a.window, 17, "", "");
    };
    StartupRecord record;
    record.instance = reinterpret_cast<HINSTANCE>(1);
    record.title = "Tell A Friend Test";
    record.width = 64;
    record.height = 48;
    record.bitsPerPixel = 32;
    EXPECT_EQ(application.run(record), 0);
    setMessageBoxResponder(nullptr);
    EXPECT_TRUE(fullScreenBefore);
    EXPECT_FALSE(fullScreenDuring);
    EXPECT_TRUE(wantedDuring) << "the wanted display mode stays, so the game re-enters full screen";
}

} // namespace
