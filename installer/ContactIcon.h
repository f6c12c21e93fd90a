// Icon 102 of the installation reporter, drawn in code: a letter on a blue tile.
#pragma once

#include "platform/Dialog.h"

namespace installer {

// The icon's pixels live as long as the program.
platform::DialogIcon loadContactIcon();

} // namespace installer
