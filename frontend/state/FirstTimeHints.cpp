// First-time hints.
#include "frontend/state/FirstTimeHints.h"

// Will queue the hint's message box and mark it seen in the player's profile; until the
// hint texts and profiles exist no hint is shown.
bool showHint(int, int, int, int, bool) {
    return false;
}
