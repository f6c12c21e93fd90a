// The common open and save file dialogs over FLTK's Fl_Native_File_Chooser, or the test
// responder.
#include "platform/FileDialog.h"

#include "platform/FileSystem.h"
#include "platform/FltkOptions.h"
#include "platform/TextCodePage.h"
#include "platform/Window.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

namespace {
std::mutex responderLock;
FileDialogResponder installedResponder;

FileDialogResponder currentResponder() {
    std::lock_guard<std::mutex> hold(responderLock);
    return installedResponder;
}

FileDialogCall describe(const OPENFILENAMEA& request, bool save) {
    FileDialogCall call;
    call.owner = request.hwndOwner;
    call.save = save;
    call.title = request.lpstrTitle != nullptr ? request.lpstrTitle : "";
    call.initialFolder = request.lpstrInitialDir != nullptr ? request.lpstrInitialDir : "";
    if (request.lpstrFile != nullptr && request.nMaxFile > 0)
        call.initialFile.assign(request.lpstrFile, strnlen(request.lpstrFile, request.nMaxFile));
    // The list ends at the first empty display text (or a pair cut short).
    for (const char* p = request.lpstrFilter; p != nullptr && *p != '\0';) {
        const char* pattern = p + std::strlen(p) + 1;
        if (*pattern == '\0')
            break;
        call.filters.emplace_back(p, pattern);
        p = pattern + std::strlen(pattern) + 1;
    }
    call.filterIndex = request.nFilterIndex > 0 ? static_cast<int>(request.nFilterIndex) - 1 : 0;
    call.flags = request.Flags;
    return call;
}

// FLTK's filter text: "text\tpattern" lines; its chooser offers every file itself.
std::string fltkFilter(const FileDialogCall& call) {
    std::string filter;
    for (const auto& [text, pattern] : call.filters) {
        if (pattern == "*.*")
            continue;
        if (!filter.empty())
            filter += '\n';
        filter += cp1252ToUtf8(text) + '\t' + pattern;
    }
    return filter;
}

std::optional<std::string> runChooser(const FileDialogCall& call) {
    // Without an X display FLTK cannot open a window (and would end the program trying).
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return std::nullopt;
    OwnedModalScope owned;
    platform::readFltkOptionsOutsideHome();
    Fl_Native_File_Chooser chooser;
    chooser.type(call.save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE : Fl_Native_File_Chooser::BROWSE_FILE);
    const std::string title = cp1252ToUtf8(call.title);
    chooser.title(title.c_str());
    const std::string filter = fltkFilter(call);
    if (!filter.empty()) {
        chooser.filter(filter.c_str());
        chooser.filter_value(call.filterIndex);
    }
    chooser.directory(call.initialFolder.empty() ? "." : call.initialFolder.c_str());
    if (!call.initialFile.empty())
        chooser.preset_file(call.initialFile.c_str());
    // No overwrite question here: the callers ask their own.
    chooser.options(Fl_Native_File_Chooser::NO_OPTIONS);
    const int shown = chooser.show();
    // FLTK's own chooser (used where GTK's is not there) hides its window on FLTK's display
    // connection, which nothing else flushes: without this it stays over the game window.
    Fl::flush();
    if (shown != 0 || chooser.filename() == nullptr || *chooser.filename() == '\0')
        return std::nullopt;
    return std::string(chooser.filename());
}

// ".lvl" of "*.lvl", for a file name without any extension.
void appendDefaultExtension(std::string& path, const char* defaultExtension) {
    if (defaultExtension == nullptr)
        return;
    std::string_view ext(defaultExtension);
    if (ext.starts_with("*."))
        ext.remove_prefix(2);
    else if (ext.starts_with("."))
        ext.remove_prefix(1);
    if (ext.empty() || ext.find_first_of("*?") != std::string_view::npos)
        return;
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.find('.', nameStart) != std::string::npos)
        return;
    path += '.';
    path += ext;
}

BOOL runFileDialog(OPENFILENAMEA* request, bool save) {
    if (request == nullptr || request->lpstrFile == nullptr || request->nMaxFile == 0)
        return FALSE;
    const FileDialogCall call = describe(*request, save);
    const FileDialogResponder responder = currentResponder();
    std::optional<std::string> chosen = responder ? responder(call) : runChooser(call);
    if (!chosen || chosen->empty())
        return FALSE;
    std::string path = std::move(*chosen);
    if (save)
        appendDefaultExtension(path, request->lpstrDefExt);
    else if ((request->Flags & OFN_FILEMUSTEXIST) != 0 && !platform::fileExists(path))
        return FALSE;
    // A path that does not fit is refused rather than cut: a cut path names another file.
    if (path.size() + 1 > request->nMaxFile)
        return FALSE;
    std::memcpy(request->lpstrFile, path.c_str(), path.size() + 1);
    if (request->lpstrFileTitle != nullptr && request->nMaxFileTitle > 0) {
        const size_t slash = path.find_last_of('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const size_t n = std::min<size_t>(name.size(), request->nMaxFileTitle - 1);
        std::memcpy(request->lpstrFileTitle, name.data(), n);
        request->lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}
} // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* request) {
    return runFileDialog(request, false);
}

BOOL GetSaveFileNameA(OPENFILENAMEA* request) {
    return runFileDialog(request, true);
}

void setFileDialogResponder(FileDialogResponder responder) {
    std::lock_guard<std::mutex> hold(responderLock);
    installedResponder = std::move(responder);
}

bool fileDialogReleasePending() {
    return false;
}
