// makepak: writes the data pack from a folder of files or from a list of (entry name, file)
// pairs.
//   makepak OUTPUT.pak ROOT_DIR      every file under ROOT_DIR, named by its relative path
//                                    with backslashes between folders, in sorted order
//   makepak OUTPUT.pak --list FILE   one entry a line: "entry name<TAB>file path"
#include "framework/PackWriter.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<PackInput> inputs;
    std::string error;
    bool collected = false;
    if (argc == 3) {
        collected = collectPackFolder(argv[2], inputs, error);
    } else if (argc == 4 && std::strcmp(argv[2], "--list") == 0) {
        collected = readPackList(argv[3], inputs, error);
    } else {
        std::fprintf(stderr, "usage: %s OUTPUT.pak ROOT_DIR\n       %s OUTPUT.pak --list FILE\n", argv[0],
                     argv[0]);
        return 2;
    }
    if (!collected || !writePack(argv[1], inputs, error)) {
        std::fprintf(stderr, "makepak: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
