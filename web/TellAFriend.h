// Tell a friend: a modal dialog asks for a friend's name and e-mail address and, optionally,
// the player's own; Send has the maker's service mail the friend by one HTTP GET request,
// Preview opens the same request, flagged as a preview, in the web browser. The service's
// address is downloaded each time from a small file on the maker's web server. Everything runs
// on the main thread inside the dialog's loop, and network failures are silent.
#pragma once

#include "framework/String.h"
#include "platform/Dialog.h"
#include "platform/Win32Types.h"

#include <cstdint>

// Control ids of the dialog; Send is IDOK and Cancel IDCANCEL.
constexpr int IDC_TAF_SENDER_NAME = 1000;
constexpr int IDC_TAF_SENDER_EMAIL = 1002;
constexpr int IDC_TAF_FRIEND_NAME = 1004;
constexpr int IDC_TAF_FRIEND_EMAIL = 1006;
constexpr int IDC_TAF_PREVIEW = 1034;
// The texts of the dialog's group boxes and labels have no id of their own.
constexpr int IDC_TAF_STATIC = -1;

// The sender's name and e-mail to put into fields 1000 and 1002 when the dialog opens; emptied
// once used. Both start empty and are cleared at exit with the program's other statics.
extern String tellAFriendSenderName;
extern String tellAFriendSenderEmail;
// The product number sent as "product".
extern int tellAFriendProduct;

extern const platform::DialogTemplate tellAFriendDialogTemplate;

// Stores the product number and the sender's texts, then runs the dialog modally over the
// owner and returns once it has closed. A game in full screen leaves it while the dialog is
// up (its wanted display mode stays as it is).
void showTellAFriendDialog(HWND owner, int product, const char* senderName, const char* senderEmail);

// The dialog's procedure; 0 for every message. Send and Preview check the friend's name, then
// the friend's e-mail; Send ends the dialog with 1 whatever the request did, Cancel and Escape
// with 2; Preview leaves it open.
intptr_t tellAFriendDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Builds the request from the dialog's four fields and sends it, or opens it in the browser.
// Nothing happens unless the downloaded base address is an http(s) URL.
void sendTellAFriend(HWND dialog, bool preview);
