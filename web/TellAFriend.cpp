// The tell-a-friend dialog, its procedure and its request.
#include "web/TellAFriend.h"

#include "framework/AppFramework.h"
#include "platform/Net.h"
#include "platform/Shell.h"
#include "platform/Window.h"
#include "web/UrlQuery.h"
#include "web/WebService.h"

#include <array>
#include <string>
#include <vector>

String tellAFriendSenderName;
String tellAFriendSenderEmail;
int tellAFriendProduct = 0;

namespace {

using platform::DialogControlKind;

// In template order, which is the tab order: the four fields, Send, Cancel, the texts and
// frames (no tab stops), Preview.
constexpr std::array<platform::DialogControl, 14> tellAFriendControls{{
    {IDC_TAF_SENDER_NAME, DialogControlKind::Edit, "", 50, 65, 100, 12},
    {IDC_TAF_SENDER_EMAIL, DialogControlKind::Edit, "", 50, 85, 100, 12},
    {IDC_TAF_FRIEND_NAME, DialogControlKind::Edit, "", 215, 65, 100, 12},
    {IDC_TAF_FRIEND_EMAIL, DialogControlKind::Edit, "", 215, 85, 100, 12},
    {IDOK, DialogControlKind::Button, "Send", 160, 115, 50, 14},
    // Cancel, not Send, is the default button: Enter cancels.
    {IDCANCEL, DialogControlKind::DefaultButton, "Cancel", 280, 115, 50, 14},
    {IDC_TAF_STATIC, DialogControlKind::Static,
     "Let your friends and family know about this game.  Enter their name and email address and we'll send "
     "them a message telling them to check it out and include a special offer!  Emails will not be added to "
     "any list and will only be used in this one message.",
     10, 8, 320, 25},
    {IDC_TAF_STATIC, DialogControlKind::Static, "Name:", 20, 65, 25, 10},
    {IDC_TAF_STATIC, DialogControlKind::Static, "Email:", 20, 85, 20, 8},
    {IDC_TAF_STATIC, DialogControlKind::GroupBox, "Your information", 10, 45, 155, 60},
    {IDC_TAF_STATIC, DialogControlKind::Static, "Name:", 185, 65, 25, 10},
    {IDC_TAF_STATIC, DialogControlKind::Static, "Email:", 185, 85, 20, 8},
    {IDC_TAF_STATIC, DialogControlKind::GroupBox, "Your friend's information (required)", 175, 45, 155, 60},
    {IDC_TAF_PREVIEW, DialogControlKind::Button, "Preview", 220, 115, 50, 14},
}};

// The fields' texts are read into buffers of this size for the checks.
constexpr int CHECK_BUFFER_SIZE = 1024;

// The friend's name, then the friend's e-mail; false, after an error box, at the first that
// fails. The sender's own fields are not checked.
bool checkFriendFields(HWND dialog) {
    char text[CHECK_BUFFER_SIZE];
    if (platform::getDlgItemText(dialog, IDC_TAF_FRIEND_NAME, text, sizeof text) < 3) {
        platform::dialogMessageBox(dialog, "Please enter a valid name.", "Error", MB_ICONERROR);
        return false;
    }
    platform::getDlgItemText(dialog, IDC_TAF_FRIEND_EMAIL, text, sizeof text);
    if (!isValidEmail(text)) {
        platform::dialogMessageBox(dialog, "Please enter a valid email address.", "Error", MB_ICONERROR);
        return false;
    }
    return true;
}

// The whole current text of a field, however long.
std::string fieldText(HWND dialog, int id) {
    std::vector<char> text(static_cast<size_t>(platform::getDlgItemTextLength(dialog, id)) + 1);
    platform::getDlgItemText(dialog, id, text.data(), static_cast<int>(text.size()));
    return std::string(text.data());
}

void initDialog(HWND dialog) {
    platform::setDialogCaption(dialog, "Tell a friend");
    platform::setDialogFocus(dialog);
    if (tellAFriendSenderName.length > 0) {
        platform::setDlgItemText(dialog, IDC_TAF_SENDER_NAME, tellAFriendSenderName.cStr());
    }
    if (tellAFriendSenderEmail.length > 0) {
        platform::setDlgItemText(dialog, IDC_TAF_SENDER_EMAIL, tellAFriendSenderEmail.cStr());
    }
    // A later opening starts blank unless it is given new texts.
    tellAFriendSenderName.clear();
    tellAFriendSenderEmail.clear();
    // The dialog layer shows and raises the window once this returns.
}

} // namespace

const platform::DialogTemplate tellAFriendDialogTemplate{"", 342, 135, tellAFriendControls};

void showTellAFriendDialog(HWND owner, int product, const char* senderName, const char* senderEmail) {
    tellAFriendProduct = product;
    tellAFriendSenderName = String(senderName ? senderName : "");
    tellAFriendSenderEmail = String(senderEmail ? senderEmail : "");
    // The dialog is another toolkit's window, which cannot show over a game in full screen.
    SendMessageA(owner, MSG_LEAVE_FULL_SCREEN, 0, 0);
    platform::dialogBox(tellAFriendDialogTemplate, tellAFriendDialogProc, 0);
}

intptr_t tellAFriendDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        initDialog(dialog);
        break;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (!checkFriendFields(dialog)) {
                break;
            }
            platform::dialogMessageBox(dialog, "Your Tell A Friend message will now be delivered online.",
                                       "Note", MB_ICONINFORMATION);
            platform::setDlgItemText(dialog, IDOK, "Please wait...");
            sendTellAFriend(dialog, false);
            platform::endDialog(dialog, IDOK);
            break;
        case IDC_TAF_PREVIEW:
            if (!checkFriendFields(dialog)) {
                break;
            }
            platform::dialogMessageBox(dialog,
                                       "You will now be forwarded to an online webpage where you can preview "
                                       "the Tell A Friend message.",
                                       "Note", MB_ICONINFORMATION);
            sendTellAFriend(dialog, true);
            break;
        case IDCANCEL:
            platform::endDialog(dialog, IDCANCEL);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return 0;
}

void sendTellAFriend(HWND dialog, bool preview) {
    std::string baseAddress;
    if (!downloadBaseAddress(webServerFileUrl("/external/tellafriend.txt").c_str(), baseAddress)) {
        return;
    }
    String url(baseAddress.c_str());
    url.append("?tellafriend=true");
    appendQueryParam(url, "product", String(static_cast<int32_t>(tellAFriendProduct)).cStr());
    // The debugger output shows the address without the names and e-mail addresses.
    String logged = url;
    const struct {
        const char* name;
        int id;
    } fields[] = {
        {"toname", IDC_TAF_FRIEND_NAME},
        {"toemail", IDC_TAF_FRIEND_EMAIL},
        {"fromname", IDC_TAF_SENDER_NAME},
        {"fromemail", IDC_TAF_SENDER_EMAIL},
    };
    for (const auto& field : fields) {
        appendQueryParam(url, field.name, fieldText(dialog, field.id).c_str());
        logged.append("&");
        logged.append(field.name);
        logged.append("=***");
    }
    // Two texts; on a stream each is a line of its own.
    platform::OutputDebugStringA("C512 TAF\n");
    logged.append("\n");
    platform::OutputDebugStringA(logged.cStr());
    if (preview) {
        appendQueryParam(url, "preview", "true");
        // The whole address, whatever its length, as the handler's one argument.
        shellExecuteOpen(dialog, url.cStr(), SW_SHOWNORMAL, true);
        return;
    }
    requestUrl(url.cStr());
}
