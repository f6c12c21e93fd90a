// Compiling the level sources of the built-in packages and staging their lists and level files.
#include "tools/levelc/LevelPackageBuild.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

namespace levelc {

namespace {

namespace fs = std::filesystem;

// Both characters count as breaks, so a CRLF file leaves no '\r' at the end of a name.
bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// Binary mode keeps the bytes as they are, which matters because a package list is later staged
// from this same text. Reaching the end of the file is normal here; only bad() counts as a read
// failure.
bool readText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A failed open leaves the stream in a failed state, so write does nothing and the single check at
// the end reports that case too.
bool writeBytes(const fs::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// Names that differ only in case would resolve to the same file where names are looked up
// without regard to case.
std::string foldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

struct CompiledLevel {
    LevelSource level;
    std::string file;   // the source, for messages
    std::string folder; // the package folder it was found in
};

} // namespace

bool packageListNames(std::string_view text, std::vector<std::string>& names, std::vector<int>* lines) {
    names.clear();
    if (lines)
        lines->clear();
    // Anything from the first NUL on is ignored, as if the text were a C string.
    text = text.substr(0, text.find('\0'));
    const size_t marker = text.find("Levels:");
    if (marker == std::string_view::npos)
        return false;
    size_t pos = marker + 7;
    while (pos < text.size()) {
        while (pos < text.size() && isLineBreak(text[pos]))
            ++pos;
        size_t end = pos;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        // After the breaks are skipped, an empty span can only mean the end of the text.
        if (end > pos) {
            // The name is not trimmed, so a stray space becomes part of it and the later
            // comparison with the compiled names fails.
            names.emplace_back(text.substr(pos, end - pos));
            if (lines)
                lines->push_back(1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n')));
        }
        pos = end;
    }
    return true;
}

// Works in three passes: compile all folders into one pool, check each list against that pool,
// then write. The first two passes collect faults and carry on, so one run reports as many as
// possible; the writing pass stops at its first failure.
bool buildLevelPackages(const fs::path& sourceRoot, const fs::path& stageRoot,
                        const std::vector<std::string>& packages, std::vector<SourceError>& errors) {
    errors.clear();
    // Every source of every package folder, by the folded file name it compiles to.
    std::map<std::string, CompiledLevel> pool;
    std::map<std::string, std::vector<std::string>> folderSources; // package -> folded names
    for (const std::string& package : packages) {
        const fs::path folder = sourceRoot / package;
        std::error_code ec;
        std::vector<fs::path> sources;
        // If the folder cannot be opened, the iterator equals the end iterator, the loop body
        // never runs and ec is examined below.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                sources.push_back(entry.path());
        }
        if (ec) {
            errors.push_back({folder.string(), 0, "cannot read the package's source folder"});
            continue;
        }
        // Directory order is unspecified. Sorting makes the order of messages repeatable, and also
        // which of two sources with the same name is the one refused.
        std::sort(sources.begin(), sources.end());
        for (const fs::path& path : sources) {
            std::string text;
            if (!readText(path, text)) {
                errors.push_back({path.string(), 0, "cannot be read"});
                continue;
            }
            CompiledLevel compiled;
            compiled.file = path.string();
            compiled.folder = package;
            SourceError error;
            if (!parseLevelSource(text, compiled.file, compiled.level, error)) {
                // A source that fails here never enters the pool, so a list that names its level
                // gets a second message about an unknown name.
                errors.push_back(error);
                continue;
            }
            const std::string key = foldedName(compiled.level.fileName());
            // The pool spans all packages, so a clash is found across folders too. The source met
            // first keeps the name.
            if (auto found = pool.find(key); found != pool.end()) {
                errors.push_back({compiled.file, 0,
                                  "the level name \"" + compiled.level.name + "\" is also the name of " +
                                      found->second.file});
                continue;
            }
            // Only sources that reached the pool are recorded, which is why pool.at(key) cannot
            // throw when the lists are checked.
            folderSources[package].push_back(key);
            pool.emplace(key, std::move(compiled));
        }
    }

    // Each list: only compiled levels, each once, and every source of its own folder.
    std::map<std::string, std::pair<std::string, std::vector<std::string>>> lists; // text, names
    for (const std::string& package : packages) {
        const fs::path listPath = sourceRoot / (package + ".package");
        const std::string listFile = listPath.string();
        std::string text;
        std::vector<std::string> names;
        std::vector<int> lines;
        if (!readText(listPath, text)) {
            errors.push_back({listFile, 0, "cannot be read"});
            continue;
        }
        if (!packageListNames(text, names, &lines)) {
            errors.push_back({listFile, 0, "has no \"Levels:\" line"});
            continue;
        }
        std::set<std::string> listed;
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            // The lookup uses the folded name, but the spelling must match exactly as well:
            // "cave.lvl" finds the entry of "Cave.lvl" and is still refused.
            const std::string key = foldedName(name);
            const int line = lines[i];
            if (name.size() > 255)
                errors.push_back({listFile, line, "a level name longer than 255 characters ends the list"});
            else if (!listed.insert(key).second)
                errors.push_back({listFile, line, "\"" + name + "\" is listed twice"});
            else if (auto found = pool.find(key);
                     found == pool.end() || found->second.level.fileName() != name)
                errors.push_back(
                    {listFile, line, "\"" + name + "\" is no level source's name (with \".lvl\")"});
        }
        // This looks only at the package's own folder. A list may also name levels from other
        // packages' folders, and those packages are not obliged to be listed here.
        for (const std::string& key : folderSources[package]) {
            if (!listed.count(key))
                errors.push_back(
                    {pool.at(key).file, 0,
                     "the level \"" + pool.at(key).level.fileName() + "\" is not listed in " + listFile});
        }
        if (names.empty())
            errors.push_back({listFile, 0, "lists no level"});
        // Moves text and names away, so it has to stay the last use of both.
        lists[package] = {std::move(text), std::move(names)};
    }
    // Past this point each package has an entry in lists and each listed name is in the pool, so
    // the at() calls below find their keys.
    if (!errors.empty())
        return false;

    for (const std::string& package : packages) {
        const fs::path levels = stageRoot / "levels";
        const fs::path folder = levels / package;
        std::error_code ec;
        fs::create_directories(folder, ec);
        // Levels renamed or dropped since the last build must not stay in the pack.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
            // Subfolders are left alone. The list file lies one level up, beside the folder, and
            // is not touched by this loop.
            if (entry.is_regular_file())
                fs::remove(entry.path(), ec);
        }
        const auto& [text, names] = lists.at(package);
        // The list is staged byte for byte, including whatever stands before "Levels:".
        if (!writeBytes(levels / (package + ".package"), text.data(), text.size())) {
            errors.push_back({(levels / (package + ".package")).string(), 0, "cannot be written"});
            return false;
        }
        for (const std::string& name : names) {
            const std::vector<uint8_t> image = pool.at(foldedName(name)).level.fileImage();
            // An empty image counts as a failure to build the level and is reported with the same
            // message as a failed write.
            if (image.empty() || !writeBytes(folder / name, image.data(), image.size())) {
                errors.push_back({(folder / name).string(), 0, "cannot be written"});
                return false;
            }
        }
    }
    return true;
}

} // namespace levelc
