// Running a content generator and reading back its stage.
#include "GeneratorRun.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <sys/wait.h>

namespace contenttest {

namespace fs = std::filesystem;

// Runs a generator through the shell with both paths quoted, giving its exit status or -1 if it
// did not exit normally, and collects the files below a folder into a map from relative path to
// bytes.
int runGenerator(const std::string& tool, const fs::path& stage) {
    const std::string command = std::string("'") + QUIB_BIN_DIR + "/" + tool + "' '" + stage.string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> readTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (!item.is_regular_file())
            continue;
        std::string entry = fs::relative(item.path(), root).generic_string();
        // generic_string separates folders with forward slashes, while entry names use
        // backslashes.
        for (char& c : entry)
            if (c == '/')
                c = '\\';
        files[entry] = testsupport::readFileBytes(item.path());
    }
    return files;
}

} // namespace contenttest
