// Running a content generator of the build into a folder, and reading back what it wrote.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace contenttest {

// Runs the generator QUIB_BIN_DIR/tool with the stage folder; its exit status.
int runGenerator(const std::string& tool, const std::filesystem::path& stage);

// Every file under root by its entry name ("gui\border.jpg") with its bytes.
std::map<std::string, std::string> readTree(const std::filesystem::path& root);

} // namespace contenttest
