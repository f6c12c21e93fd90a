// FLTK's one read of its options, made with HOME set aside.
#include "platform/FltkOptions.h"

#include <FL/Fl.H>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace platform {

void readFltkOptionsOutsideHome() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/fltk-options-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            return; // FLTK then reads (and may write) the home folder's file as it would anyway
        }
        const char* home = std::getenv("HOME");
        const std::optional<std::string> saved =
            home != nullptr ? std::optional<std::string>(home) : std::nullopt;
        ::setenv("HOME", pattern.c_str(), 1);
        Fl::option(Fl::OPTION_VISIBLE_FOCUS);
        if (saved) {
            ::setenv("HOME", saved->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
    });
}

} // namespace platform
