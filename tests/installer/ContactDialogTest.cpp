// The installation reporter run in-process: its dialog driven through the procedure by a
// test responder, the 30-day stamp in a real registry file, and the report arriving at a
// real HTTP server on 127.0.0.1.
#include "installer/ContactDialog.h"

#include "COMMON/RegistryHelper.h"
#include "support/LocalHttpServer.h"
#include "platform/Dialog.h"
#include "platform/Net.h"
#include "platform/Registry.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

using namespace installer;

namespace {

// Runs the installer's WinMain in this process, with a responder standing in for the user, and
// then compares the requests a local server received, the registry stamp and the dialog's last
// state with what each case expects. The fixture points the home, config and cache folders and the
// web host at its own temporary folder and server. Tests set the responder's callbacks and the
// stamp first, then call run(), which also waits for the report worker, so the request list is
// complete when it is read.
constexpr const char* KEY = "Software\\Corvane512 Graphics";

// The responder and the online override are global to the platform layer, so they are set before
// each test and cleared after it.
class ContactDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program first downloads this file and takes the report address from it, here the
        // same server's /report; the line end is part of the body, as in a text file.
        server.route("/external/install.txt", {200, server.url("/report") + "\r\n", false});
        server.route("/report", {200, "thanks", false});
        platform::setOnlineOverride(true);
        responder = std::make_shared<platform::DialogResponder>();
        // Shortens the dialog's timers to a twentieth, so the 10-second limit passes in about half
        // a second.
        responder->timeScale = 0.05;
        platform::setDialogResponder(responder);
    }
    void TearDown() override {
        platform::setDialogResponder(nullptr);
        platform::setOnlineOverride(std::nullopt);
    }

    // Returns WinMain's exit code. The worker can outlive the dialog, so the wait keeps a late
    // request from being missed or from reaching into the next loop pass.
    int run(const char* commandLine = "") {
        int code = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
        EXPECT_TRUE(waitForReportWorker(std::chrono::seconds(10)));
        return code;
    }

    // Stores now plus the offset in seconds, negative for the past. The ASSERT macros leave only
    // this helper on failure, so the calling test carries on.
    void writeStamp(int64_t offsetFromNow) {
        RegistryHelper settings;
        ASSERT_EQ(
            settings.create(platform::HKEY_CURRENT_USER, KEY, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
            0);
        ASSERT_EQ(settings.writeDword(static_cast<DWORD>(std::time(nullptr) + offsetFromNow), "ci asked"), 0);
    }
    // Gives nullopt when the key or the value can't be read. Opening goes through create, which
    // makes a missing key, so a test that expects an untouched registry must not call this.
    std::optional<DWORD> readStamp() {
        RegistryHelper settings;
        DWORD value = 0;
        if (settings.create(platform::HKEY_CURRENT_USER, KEY, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr) !=
                0 ||
            settings.readDword(&value, "ci asked") != 0) {
            return std::nullopt;
        }
        return value;
    }
    // The requests that reached the report address (the base-address download left out).
    std::vector<std::string> reports() const {
        std::vector<std::string> found;
        for (const std::string& target : server.requests()) {
            // True only when the target starts with /report: rfind with position 0 looks nowhere
            // else.
            if (target.rfind("/report", 0) == 0) {
                found.push_back(target);
            }
        }
        return found;
    }
    // Types the texts, sets the box as asked and presses OK.
    void answerWith(const char* name, const char* email, bool keepChecked = true) {
        responder->onShown = [=](HWND dialog) {
            platform::setDlgItemText(dialog, IDC_NAME, name);
            platform::setDlgItemText(dialog, IDC_EMAIL, email);
            if (!keepChecked) {
                // A click toggles the box, which starts checked when the dialog asks, so one click
                // clears it.
                platform::clickDlgItem(dialog, IDC_OPT_IN);
            }
            platform::clickDlgItem(dialog, IDOK);
        };
    }

    // The order of these members matters: the variables below are built from home and server,
    // which must exist first and are destroyed last.
    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv{"HOME", home.path().string()};
    testsupport::ScopedEnv configEnv{"XDG_CONFIG_HOME", (home.path() / "config").string()};
    testsupport::ScopedEnv cacheEnv{"XDG_CACHE_HOME", (home.path() / "cache").string()};
    httptest::LocalHttpServer server;
    testsupport::ScopedEnv hostEnv{"QUIB_WEB_HOST", server.host()};
    std::shared_ptr<platform::DialogResponder> responder;
};

TEST_F(ContactDialogTest, TheFirstRunAsksSendsNameAndEmailAndWritesTheStamp) {
    std::string prompt;
    bool checkedAtStart = false, barHiddenAtStart = false, barShownAtEnd = false, fieldsHiddenAtEnd = false;
    answerWith("Jane Doe", "jane@example.com");
    // Keeps the callback made by answerWith, so the new one can look at the untouched dialog
    // before it types and presses OK.
    auto typeAndPress = responder->onShown;
    responder->onShown = [&](HWND dialog) {
        char text[128];
        platform::getDlgItemText(dialog, IDC_PROMPT, text, sizeof text);
        prompt = text;
        checkedAtStart = platform::isDlgButtonChecked(dialog, IDC_OPT_IN) == BST_CHECKED;
        barHiddenAtStart = !platform::isDlgItemVisible(dialog, IDC_PROGRESS);
        typeAndPress(dialog);
    };
    // Visibility has to be read while the dialog still exists, and this callback is the last
    // moment for that.
    responder->onEnd = [&](HWND dialog, intptr_t) {
        barShownAtEnd = platform::isDlgItemVisible(dialog, IDC_PROGRESS);
        fieldsHiddenAtEnd =
            !platform::isDlgItemVisible(dialog, IDC_NAME) && !platform::isDlgItemVisible(dialog, IDC_EMAIL) &&
            !platform::isDlgItemVisible(dialog, IDOK) && !platform::isDlgItemVisible(dialog, IDC_NOTE);
    };
    // Times taken on both sides of the run bracket the stamp, so the check needs no tolerance for
    // a slow run.
    auto before = static_cast<DWORD>(std::time(nullptr));
    EXPECT_EQ(run(), 0);
    auto after = static_cast<DWORD>(std::time(nullptr));

    EXPECT_EQ(prompt, "Enter your name and email address to continue the installation.");
    EXPECT_TRUE(checkedAtStart); // kept as it is: the box starts checked
    EXPECT_TRUE(barHiddenAtStart);
    EXPECT_TRUE(barShownAtEnd);
    EXPECT_TRUE(fieldsHiddenAtEnd);
    EXPECT_EQ(reports(), std::vector<std::string>{
                             "/report?install=true&a=s&name=Jane%20Doe&email=jane%40example%2Ecom"});
    std::optional<DWORD> stamp = readStamp();
    ASSERT_TRUE(stamp);
    EXPECT_GE(*stamp, before);
    EXPECT_LE(*stamp, after);
}

TEST_F(ContactDialogTest, TheStampDecidesWhetherTheDialogAsks) {
    struct Case {
        int64_t stampOffset;
        bool asks;
    };
    // 2592000 is 30 days in seconds (30 * 86400). The cases lie 60 seconds to either side of that
    // limit, so the time a run takes can't move one across it.
    const Case cases[] = {
        {-100, false},
        {-(2592000 - 60), false},
        {+100000, false}, // a stamp in the future counts as recent
        {-(2592000 + 60), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stampOffset);
        writeStamp(c.stampOffset);
        DWORD written = *readStamp();
        std::string prompt;
        bool checked = true;
        bool barShown = false;
        responder->onShown = [&](HWND dialog) {
            char text[128];
            platform::getDlgItemText(dialog, IDC_PROMPT, text, sizeof text);
            prompt = text;
            checked = platform::isDlgButtonChecked(dialog, IDC_OPT_IN) == BST_CHECKED;
            platform::setDlgItemText(dialog, IDC_NAME, "Jane");
            platform::setDlgItemText(dialog, IDC_EMAIL, "jane@example.com");
            // With a recent stamp the dialog presses OK by itself; a click here would hide it if
            // that stopped working.
            if (c.asks) {
                platform::clickDlgItem(dialog, IDOK);
            }
        };
        responder->onEnd = [&](HWND dialog, intptr_t) {
            barShown = platform::isDlgItemVisible(dialog, IDC_PROGRESS);
        };
        // The server keeps its requests over all passes, so each pass checks that exactly one was
        // added.
        size_t reportsBefore = reports().size();
        EXPECT_EQ(run(), 0);
        ASSERT_EQ(reports().size(), reportsBefore + 1);
        EXPECT_TRUE(barShown);
        if (c.asks) {
            EXPECT_EQ(prompt, "Enter your name and email address to continue the installation.");
            EXPECT_TRUE(checked);
            EXPECT_EQ(reports().back(), "/report?install=true&a=s&name=Jane&email=jane%40example%2Ecom");
            // The old stamp lies more than 30 days back, so a renewed one is greater even though
            // the clock counts whole seconds.
            EXPECT_GT(*readStamp(), written); // renewed
        } else {
            EXPECT_EQ(prompt, "Checking for later version.");
            EXPECT_FALSE(checked);
            EXPECT_EQ(reports().back(), "/report?install=true");
            EXPECT_EQ(*readStamp(), written); // left as it was
        }
    }
}

TEST_F(ContactDialogTest, OkWithTheBoxUncheckedSendsNeitherNameNorEmail) {
    bool fieldsEnabled = true;
    answerWith("Jane Doe", "jane@example.com", false);
    auto act = responder->onShown;
    responder->onShown = [&](HWND dialog) { act(dialog); };
    responder->onEnd = [&](HWND dialog, intptr_t) {
        // Joined with "or", so the expected false means that both fields are disabled.
        fieldsEnabled =
            platform::isDlgItemEnabled(dialog, IDC_NAME) || platform::isDlgItemEnabled(dialog, IDC_EMAIL);
    };
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(fieldsEnabled);
    EXPECT_EQ(reports(), std::vector<std::string>{"/report?install=true"});
}

// The address lacks a dot after the at sign. The single recorded box shows that the corrected
// address passed, and the single report that the refused OK sent nothing.
TEST_F(ContactDialogTest, AnInvalidEmailWithTheBoxCheckedShowsTheErrorAndTheDialogStays) {
    std::vector<std::string> boxes;
    answerWith("Jane", "jane.doe@example");
    // The style is recorded as a number: 16 is MB_ICONERROR with the plain OK button.
    responder->onMessageBox = [&](HWND dialog, const char* text, const char* caption, UINT style) {
        boxes.push_back(std::string(text) + "|" + caption + "|" + std::to_string(style));
        EXPECT_TRUE(platform::isDlgItemVisible(dialog, IDC_NAME));
        // The user corrects the address and presses OK again.
        platform::setDlgItemText(dialog, IDC_EMAIL, "jane@example.org");
        // Pressed while the message box call has not yet returned, so the procedure must cope with
        // an OK that arrives inside the handling of the first.
        platform::clickDlgItem(dialog, IDOK);
        return IDOK;
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Please enter a valid email address.|Error|16"});
    EXPECT_EQ(reports(),
              std::vector<std::string>{"/report?install=true&a=s&name=Jane&email=jane%40example%2Eorg"});
}

// Cancelling withholds the typed name and email although the box is still checked, but the bare
// report goes out all the same.
TEST_F(ContactDialogTest, CancelSendsTheReportWithoutNameAndEmail) {
    responder->onShown = [](HWND dialog) {
        platform::setDlgItemText(dialog, IDC_NAME, "Jane");
        platform::setDlgItemText(dialog, IDC_EMAIL, "jane@example.com");
        platform::cancelDialog(dialog);
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(reports(), std::vector<std::string>{"/report?install=true"});
}

TEST_F(ContactDialogTest, ASecondOkQueuedBeforeTheWorkerRunsSendsOneReport) {
    // Within 30 days the dialog posts its own OK; Escape and another OK follow at once.
    writeStamp(-100);
    responder->onShown = [](HWND dialog) {
        platform::cancelDialog(dialog);
        platform::postDialogMessage(dialog, WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(ContactDialogTest, TheCommandLineIsAppendedOnlyWhenLongerThanOneCharacter) {
    struct Case {
        const char* commandLine;
        const char* report;
    };
    // One character is dropped. Longer text keeps its ampersand, equals sign and colon, while the
    // backslash becomes %5C and the space %20.
    const Case cases[] = {
        {"x", "/report?install=true"},
        {"&src=cd", "/report?install=true&src=cd"},
        {"&dir=C:\\Quib Files", "/report?install=true&dir=C:%5CQuib%20Files"},
    };
    for (const Case& c : cases) {
        writeStamp(-100);
        // No answer is needed: the recent stamp makes the dialog go on by itself.
        responder->onShown = nullptr;
        EXPECT_EQ(run(c.commandLine), 0);
        ASSERT_FALSE(reports().empty());
        EXPECT_EQ(reports().back(), c.report);
    }
}

TEST_F(ContactDialogTest, BadBaseFilesSendNothingAndTheTimerEndsTheDialog) {
    struct Case {
        int status;
        std::string body;
    };
    // In turn: a failed status with a usable body, two schemes other than http, an empty file, a
    // blank first line before a good address, and a space inside the address. The blank line shows
    // that later lines are not searched.
    const Case cases[] = {
        {404, "http://127.0.0.1:1/report"},    {200, "ftp://127.0.0.1/report"},
        {200, "file:///etc/passwd"},           {200, ""},
        {200, "\r\n" + server.url("/report")}, {200, server.url("/re port")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.route("/external/install.txt", {c.status, c.body, false});
        writeStamp(-100);
        // Starts at a value the bar can't end on, so a callback that never ran fails the check
        // below.
        int finalPosition = -1;
        responder->onShown = nullptr;
        responder->onEnd = [&](HWND dialog, intptr_t) {
            finalPosition = platform::getDlgItemProgress(dialog, IDC_PROGRESS);
        };
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run(), 0);
        // Ended by timer 0 (10 s at the responder's time scale), which sets the bar to 100.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
        EXPECT_EQ(finalPosition, 100);
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(ContactDialogTest, ABaseAddressWithWhiteSpaceAroundIsTrimmed) {
    // Blanks and a tab around the first line are removed, and the second address is ignored.
    server.route("/external/install.txt",
                 {200, " \t" + server.url("/report") + " \r\nhttp://other/\r\n", false});
    writeStamp(-100);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(reports(), std::vector<std::string>{"/report?install=true"});
}

TEST_F(ContactDialogTest, TheDebugOutputHidesNameAndEmail) {
    testsupport::ScopedEnv debug("QUIB_DEBUG_OUTPUT", "1");
    answerWith("Jane Doe", "jane@example.com");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run("&k=v"), 0);
    std::string output = ::testing::internal::GetCapturedStderr();
    // Only the logged text is masked; the request checked below carries the real values. The
    // command line appears in both. Comparing the whole output also catches any extra line that
    // would reveal them.
    EXPECT_EQ(output, "C512 ContactInfo URL: " + server.url("/report") +
                          "?install=true&a=s&name=***&email=***&k=v\nDONE\n");
    EXPECT_EQ(reports(), std::vector<std::string>{
                             "/report?install=true&a=s&name=Jane%20Doe&email=jane%40example%2Ecom&k=v"});
}

TEST_F(ContactDialogTest, NothingIsLeftInTheCacheFolder) {
    writeStamp(-100);
    EXPECT_EQ(run(), 0);
    // Proves that downloads took place, without which an empty folder would mean little.
    ASSERT_EQ(reports().size(), 1u);
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_empty(home.path() / "cache" / "Corvane512 Graphics", error));
    // is_empty reports an error for a missing folder, so this also demands that the folder was
    // created.
    EXPECT_FALSE(error);
}

// The registry file itself is looked for, since reading the stamp would create the key. The
// request list is checked whole, so even the base-address download must not happen.
TEST_F(ContactDialogTest, OffLineShowsNoWindowTouchesNoRegistryAndReturnsZero) {
    platform::setOnlineOverride(false);
    bool shown = false;
    responder->onShown = [&](HWND) { shown = true; };
    EXPECT_EQ(run("&k=v"), 0);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(std::filesystem::exists(platform::registryFilePath()));
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
