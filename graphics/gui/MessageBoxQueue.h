// MessageBoxQueue: questions, notices and tooltips drawn as boxes into the back buffer, shown
// one at a time in the order they were added. Answers are not returned by a call: a click on
// YES or NO puts (id, answer) into a results queue that the asking code polls with its id.
#pragma once

#include "framework/DynArray.h"
#include "framework/String.h"
#include "framework/Vec2.h"
#include "graphics/TextStyle.h"

#include <cstdint>

class Bitmap;
class BitmapFont;

// Box flags.
inline constexpr int MB_NOTE = 1;
inline constexpr int MB_BUTTON_OK = 2;
inline constexpr int MB_BUTTONS_YESNO = 4;
// Answers.
inline constexpr int MB_RESULT_YES = 1;
inline constexpr int MB_RESULT_NO = 2;

struct MessageBox {
    Bitmap* target = nullptr; // not owned; its size decides centring and clamping
    String text;              // paragraphs separated by "\r\n"
    // (-1, -1): a centred box.
    int32_t anchorX = -1;
    int32_t anchorY = -1;
    // The box rectangle, right and bottom exclusive, and its size.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t flags = 0;
    // Seconds since the box became first.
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

    // Stores the font, the skins and the sizes; the corner sizes are a third of the frame
    // skin's. False, and nothing stored, for a null font. Until it has succeeded nothing is
    // queued.
    bool init(BitmapFont* textFont, Bitmap* frame, Bitmap* button, Bitmap* up, Bitmap* down, int buttonPixels,
              int widest, int edgeMargin);
    void setButtonLabels(const char* yes, const char* no, const char* ok);
    // The style the font takes while a box's text and labels are drawn.
    void setTextStyle(const TextStyle& style) { textStyle = style; }

    // Queues a box with a copy of the text, laid out on the target; nothing is queued when
    // memory runs out or before init. The text is shown as it is (never a format).
    void add(Bitmap* target, const char* text, int anchorX, int anchorY, int flags, intptr_t id);
    // add with YES and NO buttons.
    void ask(Bitmap* target, const char* text, intptr_t id, int anchorX, int anchorY);
    // Advances the first box's opening by dt seconds; true on exactly the call that opens it.
    bool update(float dt);
    // Draws the first box, if any, with the alpha (0..255).
    void draw(Bitmap* target, int alpha);
    // The first box when the point lies in it, all four edges included; null otherwise.
    MessageBox* hitTest(IntVec2 point);
    // A click: true when the first box took it. A question answers on its buttons; a box
    // closes on a click inside it (right and bottom edges excluded).
    bool click(IntVec2 point);
    // Removes the oldest answer with that id and returns it; 0 when there is none.
    int takeResult(intptr_t id);
    // The number of queued boxes.
    int count() const { return boxes.count; }
    // Deletes every queued box; the answers stay.
    void clear();
    // Deletes every box with that id (each gap filled by the last box); returns how many.
    int removeById(intptr_t id);
    // Takes the first box out of the queue without deleting it and hands it to the caller;
    // null when the queue is empty.
    MessageBox* dropFirst();

    DynArray<MessageResult> results;
    DynArray<MessageBox*> boxes;
    // Not owned.
    BitmapFont* font = nullptr;
    Bitmap* frameSkin = nullptr;
    Bitmap* buttonSkin = nullptr;
    Bitmap* tabUp = nullptr;
    Bitmap* tabDown = nullptr;
    int32_t cornerWidth = 0;
    int32_t cornerHeight = 0;
    int32_t buttonWidth = 0;
    int32_t maxWidth = 0;
    // Least distance of an anchored box from the target's edges.
    int32_t margin = 0;
    float openDuration = 0.3f;
    String yesLabel;
    String noLabel;
    String okLabel;
    TextStyle textStyle{0, 0, 0, 0, 0, 0, nullptr};

private:
    void layout(MessageBox& box) const;
    void drawMessage(Bitmap& target, const MessageBox& box, int alpha);
    void drawButton(Bitmap& target, int left, int right, int top, int bottom, const String& label, int alpha);
    // The gap between and beside the two buttons of a question.
    int buttonGap(const MessageBox& box) const { return (box.right - box.left - 2 * buttonWidth) / 3; }
    void removeAt(int index);
};

// The boxes of the menus and the play screen, and those of the level editor.
extern MessageBoxQueue messageBoxQueue;
extern MessageBoxQueue editorMessageBoxQueue;
