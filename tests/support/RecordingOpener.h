// A recording stand-in for the desktop's xdg-open, first on PATH for the lifetime of the
// object: each call appends its arguments to a record and ends with a chosen exit status,
// optionally after a pause.
#pragma once

#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class RecordingOpener {
public:
    explicit RecordingOpener(int exitStatus = 0, double delaySeconds = 0);

    // The arguments of every call so far, in order.
    std::vector<std::vector<std::string>> calls() const;

private:
    TempDir folder;
    std::unique_ptr<ScopedEnv> path;
};

} // namespace testsupport
