// MessageBoxQueue: questions, notices and tooltips drawn as boxes into the back buffer, shown
// one at a time in the order they were added. Answers are not returned by a call: a click on
// YES or NO puts (id, answer) into a results queue that the asking code polls with its id.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"

#include <cstdint>

class Bitmap;

// Box flags.
inline constexpr int MB_NOTE = 1;
inline constexpr int MB_BUTTON_OK = 2;
inline constexpr int MB_BUTTONS_YESNO = 4;
// Answers.
inline constexpr int MB_RESULT_YES = 1;
inline constexpr int MB_RESULT_NO = 2;

struct MessageBox {
    Bitmap* target = nullptr; // not owned
    String text;
    // (-1, -1): a centred box.
    int32_t anchorX = -1;
    int32_t anchorY = -1;
    int32_t flags = 0;
    float openTime = 0;
    // The asker's identifier, returned with the answer.
    intptr_t id = 0;
};

struct MessageResult {
    intptr_t id = 0;
    int32_t result = 0;
};

class MessageBoxQueue {
public:
    MessageBoxQueue();
    ~MessageBoxQueue();
    MessageBoxQueue(const MessageBoxQueue&) = delete;
    MessageBoxQueue& operator=(const MessageBoxQueue&) = delete;

    // Queues a box with a copy of the text; nothing is queued when memory runs out.
    void add(Bitmap* target, const char* text, int anchorX, int anchorY, int flags, intptr_t id);
    // add with YES and NO buttons.
    void ask(Bitmap* target, const char* text, intptr_t id, int anchorX, int anchorY);
    // Removes the oldest answer with that id and returns it; 0 when there is none.
    int takeResult(intptr_t id);
    // The number of queued boxes.
    int count() const { return boxes.count; }
    // Deletes every queued box; the answers stay.
    void clear();
    // Draws the first box with the alpha (0..255) into its target.
    void draw(int alpha);
    // Advances the first box's opening by dt seconds; true on the frame it finished opening.
    bool update(float dt);
    // A click at (x, y): true when it hit the first box (which may answer and close it).
    bool click(int x, int y);

    DynArray<MessageResult> results;
    DynArray<MessageBox*> boxes;
};

// The boxes of the menus and the play screen, and those of the level editor.
extern MessageBoxQueue messageBoxQueue;
extern MessageBoxQueue editorMessageBoxQueue;
