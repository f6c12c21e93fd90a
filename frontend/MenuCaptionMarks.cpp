// The caption marks of the option pages: a short list searched by page and entry.
#include "frontend/MenuCaptionMarks.h"

void MenuCaptionMarks::set(int page, int entry, int32_t mark) {
    for (int i = 0; i < marks.count; ++i) {
        Mark& m = *marks.at(i);
        if (m.page == page && m.entry == entry) {
            m.mark = mark;
            return;
        }
    }
    marks.append(Mark{page, entry, mark});
}

int32_t MenuCaptionMarks::mark(int page, int entry) const {
    for (int i = 0; i < marks.count; ++i) {
        const Mark& m = *marks.at(i);
        if (m.page == page && m.entry == entry) {
            return m.mark;
        }
    }
    return MENU_CAPTION_NONE;
}
