// StagePath: where a generator writes a pack entry in the stage folder the pack is made from.
#pragma once

#include <string>

namespace toolgen {

// The entry's file under root (the entry "gui\border.jpg" becomes root/gui/border.jpg), its
// folders made.
std::string stagePathOf(const std::string& root, const std::string& entry);

} // namespace toolgen
