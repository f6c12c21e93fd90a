// A temporary folder for one test, removed with everything in it at the end, and a
// scoped environment variable; the per-user folders are redirected into such a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return root; }
    // Writes a file under the folder (parents created) and returns its full path.
    std::filesystem::path write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;

private:
    std::filesystem::path root;
};

// Sets an environment variable for the lifetime of the object, then restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::string oldValue;
    bool hadValue;
};

// Reads a whole file into a string; empty when it cannot be read.
std::string readFileBytes(const std::filesystem::path& path);

// The names of the files beside target whose names begin with target's name and a dot
// ("keep.dat.Ab3x9Q" for "keep.dat"): the temporary files a replacement write left behind.
std::vector<std::string> temporariesBeside(const std::filesystem::path& target);

} // namespace testsupport
