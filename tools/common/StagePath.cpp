// StagePath: entry names to stage files.
#include "tools/common/StagePath.h"

#include <filesystem>

namespace toolgen {

std::string stagePathOf(const std::string& root, const std::string& entry) {
    std::string relative = entry;
    // Entry names may use backslashes, which only Windows takes as separators; as forward slashes
    // they give real folders on other systems too.
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    const std::filesystem::path path = std::filesystem::path(root) / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return path.string();
}

} // namespace toolgen
