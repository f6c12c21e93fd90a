// Temporary folders and environment overrides for the test suites.
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testsupport {

// Creates a uniquely named folder under the system's temporary directory, gives tests files inside
// it, and deletes the whole tree when the object goes out of scope. mkdtemp fills in the six X's
// of pattern in place, so root takes the finished name; a failed creation ends the run. Removal
// puts its error in ec, which is left unread. The environment override pairs its constructor and
// destructor in the same way.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quibtest-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    root = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

std::filesystem::path TempDir::write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::path full = root / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string TempDir::read(const std::string& relative) const { return readFileBytes(root / relative); }

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> temporariesBeside(const std::filesystem::path& target) {
    std::vector<std::string> names;
    // The added dot keeps target's own name out of the result.
    const std::string prefix = target.filename().string() + ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

ScopedEnv::ScopedEnv(const char* n, const std::string& value) : name(n) {
    const char* old = std::getenv(n);
    // A variable set to an empty string still counts as set, so it is restored as empty, not
    // unset.
    hadValue = old != nullptr;
    if (hadValue) {
        oldValue = old;
    }
    setenv(n, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (hadValue) {
        setenv(name.c_str(), oldValue.c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

} // namespace testsupport
