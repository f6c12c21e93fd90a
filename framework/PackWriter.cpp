// The pack writer behind the makepak tool.
#include "framework/PackWriter.h"

#include "framework/PackReader.h"
#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <unordered_map>

namespace {

// Folds only a to z and leaves every other byte as it is, so two names collide here exactly when
// they differ in nothing but ASCII case: "gui\Stub.bmp" becomes "GUI\STUB.BMP".
std::string foldUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// Shifting out the low byte first makes the file little-endian whatever the host is. The value 5
// is written as 05 00 00 00 plain and as FA FF FF FF inverted.
void putU32(std::string& out, uint32_t v, bool inverted) {
    for (int i = 0; i < 4; ++i) {
        auto b = static_cast<uint8_t>(v >> (8 * i));
        out.push_back(static_cast<char>(inverted ? uint8_t(~b) : b));
    }
}

// True when the resolved path lies inside the resolved root folder.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    // The test is purely on the text of the paths, so both must already be canonical. For root
    // /a/b and path /a/c/x the relative path is ../c/x, whose first component gives the escape
    // away; comparing a whole component keeps a file called "..x" acceptable.
    const std::filesystem::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

// Only regular files are packed. A link is followed when it leads to one inside the root;
// a link out of the root, to a folder, or to nothing, and a pipe, device or socket, are
// errors naming the path. Nothing is opened here: the kind comes from the entry itself.
bool collectUnder(const std::string& folder, const std::string& prefix, const std::filesystem::path& root,
                  std::vector<PackInput>& inputs, std::string& error) {
    // Appends to inputs and calls itself for subfolders. After a failure the list may still hold
    // the files found before it.
    std::vector<platform::FolderEntry> entries;
    if (!platform::listFolder(folder, entries)) {
        error = "cannot read folder " + folder;
        return false;
    }
    for (const auto& entry : entries) {
        std::string path = folder + "/" + entry.name;
        // The backslash joins folders in entry names, so a file called "a\b" could not be told
        // from the file b in folder a.
        if (entry.name.find('\\') != std::string::npos) {
            error = "file name holds a backslash: " + path;
            return false;
        }
        std::string name = prefix + entry.name;
        std::error_code ec;
        // Looks at the entry itself and not at what a link leads to; the following form would
        // report a link as its target and the checks below would never run. If the query fails,
        // the status matches none of the accepted kinds and ends in the last branch.
        std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
        if (std::filesystem::is_symlink(status)) {
            // Resolves the whole chain of links and fails when the final target does not exist.
            const std::filesystem::path target = std::filesystem::canonical(path, ec);
            if (ec) {
                error = "link to nothing: " + path;
                return false;
            }
            if (!isInside(target, root)) {
                error = "link leaves the folder being packed: " + path + " -> " + target.string();
                return false;
            }
            status = std::filesystem::status(target, ec);
            // Linked folders are refused, so the recursion enters real folders only and cannot
            // circle through a link.
            if (!std::filesystem::is_regular_file(status)) {
                error = "link to something other than a file: " + path;
                return false;
            }
            inputs.push_back({name, path});
        } else if (std::filesystem::is_directory(status)) {
            // The root passed down stays that of the top folder, so a link in a subfolder may lead
            // anywhere inside the whole tree.
            if (!collectUnder(path, name + "\\", root, inputs, error)) {
                return false;
            }
        } else if (std::filesystem::is_regular_file(status)) {
            inputs.push_back({name, path});
        } else {
            error = "not a regular file: " + path;
            return false;
        }
    }
    return true;
}

} // namespace

// Stops at the first problem, in input order.
std::string checkPackNames(std::span<const PackInput> inputs) {
    std::unordered_map<std::string, const PackInput*> seen;
    for (const PackInput& input : inputs) {
        if (input.name.empty()) {
            return "empty entry name for " + input.path;
        }
        if (input.name.find('\xFF') != std::string::npos) {
            return "entry name holds the byte 0xFF: " + input.name;
        }
        // The map keeps the first input under its folded name, and a second emplace does not
        // replace it, so the message can give both spellings. Exact duplicates are caught here as
        // well.
        auto [it, fresh] = seen.emplace(foldUpper(input.name), &input);
        if (!fresh) {
            return "entry names differ only in case: " + it->second->name + " and " + input.name;
        }
    }
    return {};
}

// Works in three stages: check the inputs and take their sizes, build the whole index in memory,
// then create the output and copy the data. A refused name or input therefore fails before the
// output is created.
bool writePack(std::string_view outputPath, std::span<const PackInput> inputs, std::string& error) {
    error = checkPackNames(inputs);
    if (!error.empty()) {
        return false;
    }
    // The index first, with every entry's place behind it.
    std::vector<uint32_t> sizes;
    uint64_t indexBytes = PACK_HEADER_BYTES;
    for (const PackInput& input : inputs) {
        // Checked before anything opens it: opening a pipe would wait for a writer.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(platform::toNativePath(input.path), ec)) {
            error = "not a regular file: " + input.path + " for entry " + input.name;
            return false;
        }
        int64_t size = platform::fileSize(input.path);
        if (size < 0) {
            error = "cannot read " + input.path + " for entry " + input.name;
            return false;
        }
        // An oversized file is held at the largest u32 and not cut to its low 32 bits, where 5 GiB
        // would pass as 1 GiB. Added to any offset, that size is certain to fail the 4 GiB check
        // below.
        sizes.push_back(static_cast<uint32_t>(std::min<int64_t>(size, UINT32_MAX)));
        // The terminator takes 1 byte and the two numbers 8. A single entry "gui\stub.bmp" needs
        // 12 + 1 + 8 = 21, so with the 5 header bytes its data starts at offset 26.
        indexBytes += input.name.size() + 1 + 8;
    }
    std::string index;
    putU32(index, static_cast<uint32_t>(inputs.size()), false);
    index.push_back(1); // names and numbers are stored inverted
    // Offsets count from the start of the file, so the first entry's data begins right after the
    // complete index. This is why all names had to be measured before any offset could be written.
    uint64_t offset = indexBytes;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The sum is made in 64 bits and so cannot wrap before it is compared.
        if (offset + sizes[i] > UINT32_MAX) {
            error = "pack would exceed 4 GiB at entry " + inputs[i].name;
            return false;
        }
        for (char c : inputs[i].name) {
            index.push_back(static_cast<char>(~static_cast<uint8_t>(c)));
        }
        // The terminator is not inverted; a reader must look for the 0 before turning the name's
        // bytes back.
        index.push_back(0);
        putU32(index, sizes[i], true);
        putU32(index, static_cast<uint32_t>(offset), true);
        offset += sizes[i];
    }

    std::string output(outputPath);
    // Written beside the target and moved over it only when complete, so a failed run keeps
    // the pack that was there.
    platform::ReplacementFile out;
    if (!out.create(output)) {
        error = "cannot create " + output;
        return false;
    }
    auto fail = [&](std::string message) {
        out.discard();
        error = std::move(message);
        return false;
    };
    if (!out.write(index.data(), index.size())) {
        return fail("cannot write " + output);
    }
    std::vector<char> buffer(1 << 16);
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The data must follow in the same order as the index, with exactly the recorded sizes, or
        // every later offset would be off. An empty file copies nothing but must still open.
        platform::File in = platform::File::openRead(inputs[i].path);
        if (!in.isOpen()) {
            return fail("cannot read " + inputs[i].path + " for entry " + inputs[i].name);
        }
        uint64_t left = sizes[i];
        while (left > 0) {
            size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
            size_t got = 0;
            // A short read means the file shrank after its size was taken.
            if (!in.read(buffer.data(), want, got) || got != want) {
                return fail("file changed while packing: " + inputs[i].path + " for entry " + inputs[i].name);
            }
            if (!out.write(buffer.data(), got)) {
                return fail("cannot write " + output);
            }
            left -= got;
        }
    }
    if (!out.commit()) {
        return fail("cannot write " + output);
    }
    return true;
}

bool collectPackFolder(std::string_view root, std::vector<PackInput>& inputs, std::string& error) {
    inputs.clear();
    std::string folder(root);
    // The recursion adds its own slash after the folder. One character is kept, so that "/"
    // remains the root.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    std::error_code ec;
    // Link targets are compared in canonical form, so the root must have that form too, even when
    // it was given as "." or through a link.
    const std::filesystem::path resolved = std::filesystem::canonical(folder, ec);
    if (ec) {
        error = "cannot read folder " + folder;
        return false;
    }
    if (!collectUnder(folder, "", resolved, inputs, error)) {
        return false;
    }
    // Makes the order of the pack independent of the order in which folders are listed.
    std::sort(inputs.begin(), inputs.end(),
              [](const PackInput& a, const PackInput& b) { return a.name < b.name; });
    return true;
}

bool readPackList(std::string_view listPath, std::vector<PackInput>& inputs, std::string& error) {
    inputs.clear();
    std::string path(listPath);
    platform::File file = platform::File::openRead(path);
    int64_t size = file.size();
    if (!file.isOpen() || size < 0) {
        error = "cannot read list " + path;
        return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    size_t got = 0;
    if (!file.read(text.data(), text.size(), got)) {
        error = "cannot read list " + path;
        return false;
    }
    text.resize(got);
    size_t pos = 0;
    int lineNumber = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before empty lines are skipped, so that the message gives the line's real place
        // in the list.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            error = path + ":" + std::to_string(lineNumber) + ": expected entry name, TAB, file path";
            return false;
        }
        // Only the first TAB separates; later ones belong to the path. Names are not checked here
        // but in writePack.
        inputs.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return true;
}
