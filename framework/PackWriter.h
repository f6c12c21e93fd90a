// Writing the data pack (build time only): the entry names are checked, the inverted index is
// written, then every entry's bytes, in the layout PackReader reads.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One entry to pack: its name in the pack ("gui\stub.bmp") and the file that holds its bytes.
struct PackInput {
    std::string name;
    std::string path;
};

// Empty when the names can be packed; otherwise a message naming the entry: an empty name, a
// name holding the byte 0xFF (stored inverted it would end the name), or two names equal but
// for ASCII case (lookups ignore case, so only the first could be found).
std::string checkPackNames(std::span<const PackInput> inputs);

// Writes the pack with the entries in the given order. False with a message when a name is
// refused, an input is not a regular file or cannot be read, or the output cannot be written
// (no partial pack is left).
bool writePack(std::string_view outputPath, std::span<const PackInput> inputs, std::string& error);

// Every file under root, named by its path relative to root with folders joined by
// backslashes, sorted by that name (byte order). Regular files only: a link is packed as the
// file it leads to inside root; a link leaving root, to a folder or to nothing, and any pipe,
// device or socket, fail with a message naming it.
bool collectPackFolder(std::string_view root, std::vector<PackInput>& inputs, std::string& error);

// A list of entries, one a line: the entry name, a TAB, the file's path. Empty lines are
// skipped; CR before LF is ignored.
bool readPackList(std::string_view listPath, std::vector<PackInput>& inputs, std::string& error);
