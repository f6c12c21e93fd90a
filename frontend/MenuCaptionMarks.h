// MenuCaptionMarks: the language-string number of every option-page entry's caption, by page
// and entry, kept beside the option pages. The menu commands are chosen by it rather than by
// the caption's text, so that two captions of equal text (a language file that stops early
// gives "Todo" for every later string) never run each other's command.
#pragma once

#include "framework/DynArray.h"

#include <cstdint>

// Marks of the entries whose captions are not language strings.
inline constexpr int32_t MENU_CAPTION_NONE = -1;
inline constexpr int32_t MENU_CAPTION_LANGUAGE = -2; // the fixed-text "Language" entry
inline constexpr int32_t MENU_CAPTION_QUIT = -3;     // the main page's last entry

class MenuCaptionMarks {
public:
    MenuCaptionMarks() { marks.growBy = 16; }

    void clear() { marks.clear(); }
    // Records the mark of the entry. A mark that cannot be recorded (memory ran out) is
    // missing: its entry then runs no command, and no other entry's mark moves.
    void set(int page, int entry, int32_t mark);
    // The mark of the entry; MENU_CAPTION_NONE for an entry without one.
    int32_t mark(int page, int entry) const;

private:
    struct Mark {
        int32_t page;
        int32_t entry;
        int32_t mark;
    };
    DynArray<Mark> marks;
};
