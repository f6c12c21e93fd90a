// The installation reporter's dialog 101: it asks once for name and e-mail (again after 30
// days), keeps its stamp "ci asked" in the registry, and starts the report worker.
#pragma once

#include "platform/Dialog.h"
#include "platform/Win32Types.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace installer {

// Control ids of dialog 101.
constexpr int IDC_NAME = 1000;
constexpr int IDC_EMAIL = 1001;
constexpr int IDC_OPT_IN = 1002;
constexpr int IDC_PROMPT = 1003;
constexpr int IDC_NAME_LABEL = 1004;
constexpr int IDC_EMAIL_LABEL = 1005;
constexpr int IDC_NOTE = 1006;
constexpr int IDC_PROGRESS = 1007;

// The worker's request to end the dialog once the report is sent.
constexpr UINT WM_REPORT_DONE = WM_APP + 1;

// Seconds since the last question within which the dialog does not ask again (30 days).
constexpr uint32_t ASK_AGAIN_SECONDS = 2592000;

// Shared by the dialog thread and the worker. The dialog thread writes the texts, the flag
// and the handle before it starts the worker and does not change them afterwards.
extern char contactName[256];
extern char contactEmail[256];
extern bool contactOptIn;
// Set on the dialog thread when the report starts; OK and Cancel do nothing more after it.
extern bool reportStarted;
extern HWND dialogWindow;
extern int progressTicks;
extern const char* extraQuery;
// Set once the dialog has ended: a request still in flight gives up.
extern std::atomic<bool> reportAbort;

extern const platform::DialogTemplate contactDialogTemplate;

intptr_t contactDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void installReportThread();
// Reads the e-mail field; false, after an error box, unless it holds a valid address.
bool checkEmailField(HWND dialog, int control);

// The program: no window when off line; otherwise the dialog, with the command line kept
// for the report. Always 0.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showCommand);

// Waits until no report worker runs any more (for callers that stay in the process after
// WinMain, such as tests); false on time-out.
bool waitForReportWorker(std::chrono::milliseconds timeout);

} // namespace installer
