// FLTK reads its option settings once, from a preferences file under the home folder, and
// writes that file back when it was not there. The programs keep nothing of their own there,
// so the one read is made against a temporary folder.
#pragma once

namespace platform {

// Makes FLTK's one read of its options now, with HOME pointing at a temporary folder that is
// removed afterwards (FLTK 1.3 has no other place for the file); FLTK's defaults apply. Later
// calls do nothing. Call it before the first FLTK widget is made.
void readFltkOptionsOutsideHome();

} // namespace platform
