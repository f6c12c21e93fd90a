// Dialog 101 and its procedure, the report worker and the program's entry.
#include "installer/ContactDialog.h"

#include "COMMON/RegistryHelper.h"
#include "installer/ContactIcon.h"
#include "installer/InstallReport.h"
#include "platform/Net.h"
#include "platform/Registry.h"
#include "web/WebService.h"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>

namespace installer {

// Runs a small dialog that collects name, e-mail and consent, then starts a detached worker that
// sends the report while a progress bar fills. OK, Cancel and a recent registry stamp all lead to
// the same start routine, which copies the fields into these globals before the worker exists, so
// the worker reads them without a lock. The dialog ends on the worker's message or on the
// ten-second timer, whichever comes first, and the entry routine then raises the abort flag for a
// request still running. The count of running workers has its own mutex, for callers that wait for
// them.
char contactName[256];
char contactEmail[256];
bool contactOptIn = false;
bool reportStarted = false;
HWND dialogWindow = nullptr;
int progressTicks = 0;
const char* extraQuery = nullptr;
std::atomic<bool> reportAbort{false};

namespace {

HINSTANCE programInstance = nullptr;

using platform::DialogControlKind;

// In template order, which is the tab order: 1000, 1001, 1002, OK, then the texts.
constexpr std::array<platform::DialogControl, 9> contactControls{{
    {IDC_NAME, DialogControlKind::Edit, "", 40, 30, 150, 12},
    {IDC_EMAIL, DialogControlKind::Edit, "", 40, 46, 150, 12},
    {IDC_OPT_IN, DialogControlKind::CheckBox, "Send updates and special offers about future releases.", 10,
     65, 185, 12},
    {IDOK, DialogControlKind::DefaultButton, "OK", 161, 115, 50, 14},
    {IDC_PROMPT, DialogControlKind::Static, "Enter your name and email address to continue the installation.",
     11, 10, 200, 10},
    {IDC_NAME_LABEL, DialogControlKind::Static, "Name:", 10, 33, 30, 10},
    {IDC_EMAIL_LABEL, DialogControlKind::Static, "Email:", 10, 49, 30, 8},
    {IDC_NOTE, DialogControlKind::Static,
     "Information entered is used anonymously, you will not be contacted unless you check the box above.", 11,
     89, 200, 18},
    {IDC_PROGRESS, DialogControlKind::ProgressBar, "", 10, 80, 195, 15},
}};

constexpr const char* SETTINGS_KEY = "Software\\Corvane512 Graphics";
constexpr const char* STAMP_VALUE = "ci asked";

std::mutex workerMutex;
std::condition_variable workerFinished;
int workersRunning = 0;

void runWorker() {
    // Below normal, as the report is background work; a failure leaves the priority as it is.
    errno = 0;
    // -1 is also a valid nice value, so errno, cleared above, tells a failure apart. The thread id
    // limits the change to this thread; a nice value of 0 becomes 2.
    int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    if (errno == 0) {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice + 2);
    }
    installReportThread();
    // Counted down after the report call has returned, so a waiter that sees 0 knows the worker no
    // longer uses the shared texts.
    std::lock_guard<std::mutex> guard(workerMutex);
    --workersRunning;
    workerFinished.notify_all();
}

// Starts the worker detached: the program may end while it is still in its request.
void startWorker() {
    {
        // Counted before the thread exists: a wait that begins right after the start cannot find 0
        // while the worker is still coming up.
        std::lock_guard<std::mutex> guard(workerMutex);
        ++workersRunning;
    }
    try {
        std::thread(runWorker).detach();
    } catch (const std::system_error&) {
        // No thread was made, so the count is taken back. No done message will come then, and the
        // ten-second timer ends the dialog.
        std::lock_guard<std::mutex> guard(workerMutex);
        --workersRunning;
    }
}

// Prepares one of two paths: ask the user, or, with a stamp less than 30 days old, go straight to
// the report. When the registry key cannot be opened it asks and leaves no stamp.
void initDialog(HWND dialog) {
    dialogWindow = dialog;
    platform::showDlgItem(dialog, IDC_PROGRESS, SW_HIDE);
    platform::checkDlgButton(dialog, IDC_OPT_IN, BST_CHECKED);
    platform::DialogIcon icon = loadContactIcon();
    if (icon.pixels) {
        platform::setDialogIcon(dialog, icon);
    }
    RegistryHelper settings;
    if (settings.create(platform::HKEY_CURRENT_USER, SETTINGS_KEY, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, nullptr) != static_cast<LSTATUS>(ERROR_SUCCESS)) {
        return;
    }
    // Seconds since 1970. With a stamp of 1,000,000 the question comes back from 3,592,000 on, as
    // the difference must be below 2,592,000 to skip it.
    auto now = static_cast<DWORD>(std::time(nullptr));
    DWORD stamp = 0;
    // A stamp in the future counts as recent.
    if (settings.readDword(&stamp, STAMP_VALUE) == static_cast<LSTATUS>(ERROR_SUCCESS) &&
        static_cast<int64_t>(now) - static_cast<int64_t>(stamp) < ASK_AGAIN_SECONDS) {
        // Without consent the posted OK passes the address check with empty fields, and name and
        // e-mail stay out of the report. Posting it instead of calling startReport lets this
        // handler return first.
        platform::checkDlgButton(dialog, IDC_OPT_IN, BST_UNCHECKED);
        platform::showDialog(dialog);
        platform::setDlgItemText(dialog, IDC_PROMPT, "Checking for later version.");
        platform::postDialogMessage(dialog, WM_COMMAND, IDOK, 0);
        settings.close();
        return;
    }
    // Written only when the user is asked, so runs that skip the question do not extend the 30
    // days.
    settings.writeDword(now, STAMP_VALUE);
    settings.close();
}

void startReport(HWND dialog) {
    bool optIn = platform::isDlgButtonChecked(dialog, IDC_OPT_IN) == BST_CHECKED;
    // reportStarted is tested first, so a repeated OK brings up no error box. A refused address
    // leaves everything as it was, and the user can correct it and press OK again.
    if (reportStarted || (optIn && !checkEmailField(dialog, IDC_EMAIL))) {
        return;
    }
    platform::getDlgItemText(dialog, IDC_NAME, contactName, 255);
    platform::getDlgItemText(dialog, IDC_EMAIL, contactEmail, 255);
    contactOptIn = optIn;
    for (int id : {IDC_NOTE, IDC_NAME_LABEL, IDC_EMAIL_LABEL, IDC_OPT_IN, IDC_NAME, IDC_EMAIL, IDOK}) {
        platform::showDlgItem(dialog, id, SW_HIDE);
    }
    platform::showDlgItem(dialog, IDC_PROGRESS, SW_SHOW);
    // Set here, before the worker exists, so a second OK (posted or typed) cannot start another.
    reportStarted = true;
    startWorker();
    // Timer 1 moves the bar every 100 ms and timer 0 ends the dialog after 10 s: 10000 / 100 gives
    // about 100 ticks, so the tick count serves directly as the percentage.
    platform::setDialogTimer(dialog, 1, 100);
    platform::setDialogTimer(dialog, 0, 10000);
}

} // namespace

const platform::DialogTemplate contactDialogTemplate{"Corvane512 Graphics", 218, 134, contactControls};

bool checkEmailField(HWND dialog, int control) {
    char text[1024];
    UINT length = platform::getDlgItemText(dialog, control, text, sizeof text);
    if (length > 2 && isValidEmail(text)) {
        return true;
    }
    platform::dialogMessageBox(dialog, "Please enter a valid email address.", "Error", MB_ICONERROR);
    return false;
}

intptr_t contactDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        initDialog(dialog);
        break;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            startReport(dialog);
            break;
        case IDCANCEL:
            // Cancelling still sends the report, without name and e-mail.
            platform::checkDlgButton(dialog, IDC_OPT_IN, BST_UNCHECKED);
            // Once the report has started there is nothing to post; the dialog stays until the
            // worker's message or timer 0 ends it.
            if (!reportStarted) {
                platform::postDialogMessage(dialog, WM_COMMAND, IDOK, 0);
            }
            break;
        case IDC_OPT_IN: {
            bool checked = platform::isDlgButtonChecked(dialog, IDC_OPT_IN) == BST_CHECKED;
            platform::enableDlgItem(dialog, IDC_NAME, checked);
            platform::enableDlgItem(dialog, IDC_EMAIL, checked);
            break;
        }
        default:
            break;
        }
        break;
    case WM_TIMER:
        if (wParam == 1) {
            platform::setDlgItemProgress(dialog, IDC_PROGRESS, progressTicks);
            ++progressTicks;
            platform::setDialogTimer(dialog, 1, 100);
        } else if (wParam == 0) {
            platform::setDlgItemProgress(dialog, IDC_PROGRESS, 100);
            platform::endDialog(dialog, 0);
        }
        break;
    case WM_REPORT_DONE:
        platform::endDialog(dialog, 0);
        break;
    default:
        break;
    }
    return 0;
}

void installReportThread() {
    sendInstallReport(contactName, contactEmail, contactOptIn);
}

int WinMain(HINSTANCE instance, HINSTANCE, const char* commandLine, int) {
    programInstance = instance;
    // The globals outlive a call: without this reset a later call in the same process would find
    // reportStarted set and ignore OK.
    contactName[0] = '\0';
    contactEmail[0] = '\0';
    contactOptIn = false;
    reportStarted = false;
    progressTicks = 0;
    dialogWindow = nullptr;
    reportAbort = false;
    DWORD flags = 0;
    if (!platform::InternetGetConnectedState(&flags, 0)) {
        return 0;
    }
    platform::netInit();
    // Only the pointer is kept and the worker reads the text later, so the caller's string must
    // live until the worker has ended.
    extraQuery = commandLine;
    platform::dialogBox(contactDialogTemplate, contactDialogProc, 0);
    reportAbort = true;
    return 0;
}

bool waitForReportWorker(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(workerMutex);
    // The count is tested before any waiting, so without a worker the result is true at once; on
    // time-out it is the outcome of a last test.
    return workerFinished.wait_for(lock, timeout, [] { return workersRunning == 0; });
}

} // namespace installer
