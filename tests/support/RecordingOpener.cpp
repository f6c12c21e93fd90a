// The recording xdg-open: a small shell script that writes one line per argument, framed so
// that spaces and empty arguments show (arguments hold no line breaks).
#include "support/RecordingOpener.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace testsupport {

namespace fs = std::filesystem;

// The pause comes before the record is written, so a delayed call shows in calls() only once the
// pause is over.
RecordingOpener::RecordingOpener(int exitStatus, double delaySeconds) {
    const fs::path record = folder.path() / "calls.txt";
    std::ostringstream script;
    script << "#!/bin/sh\n";
    if (delaySeconds > 0) {
        script << "sleep " << delaySeconds << "\n";
    }
    // Quoting "$@" keeps each argument whole: the arguments "a b" and "" give the lines CALL,
    // ARG[a b] and ARG[].
    script << "{ echo CALL; for a in \"$@\"; do printf 'ARG[%s]\\n' \"$a\"; done; } >> '" << record.string()
           << "'\nexit " << exitStatus << "\n";
    const fs::path program = folder.write("bin/xdg-open", script.str());
    fs::permissions(program, fs::perms::owner_all);
    const char* old = std::getenv("PATH");
    // The old folders stay behind the new one, because the script itself needs programs such as
    // sleep.
    path = std::make_unique<ScopedEnv>("PATH", (folder.path() / "bin").string() + ":" +
                                                   (old ? old : "/usr/bin:/bin"));
}

std::vector<std::vector<std::string>> RecordingOpener::calls() const {
    std::vector<std::vector<std::string>> result;
    std::istringstream lines(readFileBytes(folder.path() / "calls.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "CALL") {
            result.emplace_back();
        } else if (!result.empty() && line.rfind("ARG[", 0) == 0 && line.back() == ']') {
            // The 5 characters dropped are "ARG[" and "]": from the 8 of "ARG[a b]" the 3 of "a b"
            // remain.
            result.back().push_back(line.substr(4, line.size() - 5));
        }
    }
    return result;
}

} // namespace testsupport
