// The message-box queue: layout, the opening animation, drawing the first box, clicks and
// the results queue.
#include "graphics/gui/MessageBoxQueue.h"

#include "graphics/Bitmap.h"
#include "graphics/BitmapFont.h"
#include "graphics/gui/NineSliceFrame.h"

#include <algorithm>
#include <new>

// Queues message boxes and shows them one at a time, the oldest first. Before anything can be
// queued, init must supply a font; add then copies the text, works out the rectangle once through
// layout and appends the box. update and draw touch the first box alone: it opens over
// openDuration, then appears with its text and buttons. click tests that same box, stores a
// question's answer in results under the asker's id and deletes the box, which brings the next one
// forward. The asker later collects the answer with takeResult, so an answer outlives its box.
MessageBoxQueue messageBoxQueue;
// Each queue holds its own font, skins, boxes and answers, so each needs its own init, and an
// answer must be polled from the queue that was asked.
MessageBoxQueue editorMessageBoxQueue;

namespace {

// Black is transparent in every skin and tab.
constexpr uint32_t SKIN_KEY = 0;

} // namespace

MessageBoxQueue::MessageBoxQueue() : yesLabel("YES"), noLabel("NO"), okLabel("OK") {
    results.growBy = 1;
    boxes.growBy = 1;
}

MessageBoxQueue::~MessageBoxQueue() {
    clear();
}

bool MessageBoxQueue::init(BitmapFont* textFont, Bitmap* frame, Bitmap* button, Bitmap* up, Bitmap* down,
                           int buttonPixels, int widest, int edgeMargin) {
    if (textFont == nullptr) {
        return false;
    }
    font = textFont;
    frameSkin = frame;
    buttonSkin = button;
    tabUp = up;
    tabDown = down;
    buttonWidth = buttonPixels;
    maxWidth = widest;
    margin = edgeMargin;
    // Integer thirds: a 48 pixel wide skin gives 16 pixel corners, the same as drawNineSliceFrame
    // works out for itself when its middle size is 0. Without a frame skin the corners are 0 and
    // the text starts right at the box's edge.
    cornerWidth = frame != nullptr ? frame->width / 3 : 0;
    cornerHeight = frame != nullptr ? frame->height / 3 : 0;
    return true;
}

// Boxes already queued need no new layout, because their width depends on buttonWidth and not on
// the length of a label. They show the new labels at the next draw.
void MessageBoxQueue::setButtonLabels(const char* yes, const char* no, const char* ok) {
    yesLabel = String(yes);
    noLabel = String(no);
    okLabel = String(ok);
}

// Measures the wrapped text without drawing it, shrinks the box to the widest line and then places
// it on its target. With maxWidth 400, corners of 16 and a margin of 8 the text wraps at 400 - 2 *
// 24 = 352 pixels.
void MessageBoxQueue::layout(MessageBox& box) const {
    const int lh = font->lineHeight();
    int widest = 0;
    const int lines = font->drawWrapped(box.target, 0, 0, maxWidth - 2 * (cornerWidth + margin), -1,
                                        TEXT_MEASURE, box.text.cStr(), nullptr, &widest);
    box.width = widest + 2 * cornerWidth;
    box.height = lines * lh + 2 * cornerHeight;
    if ((box.flags & (MB_BUTTON_OK | MB_BUTTONS_YESNO)) != 0) {
        // The button row adds a gap of one corner above the buttons, the buttons themselves (a
        // line plus a corner high) and nothing below but the frame's own corner. Three lines of 20
        // with corners of 10 make 80, and 120 with buttons: text from 10 to 70, buttons from 80 to
        // 110. drawMessage and click count back from the bottom with the same sizes, so change
        // them together.
        box.height += lh + 2 * cornerHeight;
        // Room for two buttons and three gaps of at least one corner, so buttonGap cannot come out
        // smaller than cornerWidth.
        box.width = std::max(box.width, 3 * cornerWidth + 2 * buttonWidth);
    }
    // A null target counts as 0 x 0, which centres the box on the origin.
    const int targetWidth = box.target != nullptr ? box.target->width : 0;
    const int targetHeight = box.target != nullptr ? box.target->height : 0;
    if (box.anchorX == -1 && box.anchorY == -1) {
        box.left = (targetWidth - box.width) / 2;
        box.top = (targetHeight - box.height) / 2;
        box.right = box.left + box.width;
        box.bottom = box.top + box.height;
        return;
    }
    // A tooltip: above its point when it fits there, else below it. The vertical distances
    // are measured in corner widths too.
    box.left = std::max(box.anchorX - cornerWidth, margin);
    box.right = box.left + box.width;
    // The right margin is applied after the left one and wins: a box too wide for both sticks out
    // on the left.
    if (box.right > targetWidth - margin) {
        box.right = targetWidth - margin;
        box.left = box.right - box.width;
    }
    box.top = std::max(box.anchorY - cornerWidth - box.height, margin);
    box.bottom = box.top + box.height;
    if (box.bottom > targetHeight - margin) {
        box.bottom = targetHeight - margin;
        box.top = box.bottom - box.height;
    }
    // With corners of 16 and a height of 100, an anchor at y 300 gives 184 to 284 and stays above.
    // An anchor at y 50 is first held at the margin, say 8 to 108, which would cover the point, so
    // the box moves to 66 to 166. This step runs last, so keeping clear of the point takes
    // precedence over the bottom margin.
    if (box.anchorY < box.bottom + cornerWidth) {
        box.top = box.anchorY + cornerWidth;
        box.bottom = box.top + box.height;
    }
}

void MessageBoxQueue::add(Bitmap* target, const char* text, int anchorX, int anchorY, int flags,
                          intptr_t id) {
    // The layout measures with the font: without a successful init there is nothing to
    // measure with.
    if (font == nullptr) {
        return;
    }
    auto* box = new (std::nothrow) MessageBox;
    if (box == nullptr) {
        return;
    }
    box->target = target;
    box->text = String(text);
    if (text != nullptr && *text != '\0' && box->text.length == 0) {
        delete box; // the copy of the text could not be had
        return;
    }
    box->anchorX = anchorX;
    box->anchorY = anchorY;
    box->flags = flags;
    box->id = id;
    // The rectangle is fixed here and not worked out again when drawing, so a later change of the
    // target's size does not move a queued box.
    layout(*box);
    if (!boxes.append(box)) {
        delete box;
    }
}

void MessageBoxQueue::ask(Bitmap* target, const char* text, intptr_t id, int anchorX, int anchorY) {
    add(target, text, anchorX, anchorY, MB_BUTTONS_YESNO, id);
}

// Boxes further back keep an openTime of 0, so each plays its own opening once it is first. With a
// duration of 0.3 and steps of 0.2 the calls return false, true (0.4 reached), then false.
bool MessageBoxQueue::update(float dt) {
    if (boxes.count == 0) {
        return false;
    }
    MessageBox& box = **boxes.at(0);
    if (box.openTime >= openDuration) {
        return false;
    }
    box.openTime += dt;
    return box.openTime >= openDuration;
}

void MessageBoxQueue::draw(Bitmap* target, int alpha) {
    if (boxes.count == 0 || target == nullptr) {
        return;
    }
    drawMessage(*target, **boxes.at(0), alpha);
}

// Expects drawMessage to have set the text style already. A null button skin draws no frame, but
// the label still appears.
void MessageBoxQueue::drawButton(Bitmap& target, int left, int right, int top, int bottom,
                                 const String& label, int alpha) {
    drawNineSliceFrame(target, buttonSkin, nullptr, nullptr, left, top, right, bottom, -1, -1,
                       static_cast<uint32_t>(alpha), SKIN_KEY, true, 0, 0);
    font->drawTextTo(&target, (left + right) / 2, top + font->lineGap() / 2 + cornerHeight / 2, TEXT_CENTRE,
                     label.cStr());
}

void MessageBoxQueue::drawMessage(Bitmap& target, const MessageBox& box, int alpha) {
    if (box.openTime < openDuration) {
        // Opening: the bare frame grows from the box's centre and fades in.
        const float u = box.openTime / openDuration;
        const float cx = (box.left + box.right) * 0.5f;
        const float cy = (box.top + box.bottom) * 0.5f;
        drawNineSliceFrame(target, frameSkin, tabUp, tabDown, static_cast<int>(cx + (box.left - cx) * u),
                           static_cast<int>(cy + (box.top - cy) * u),
                           static_cast<int>(cx + (box.right - cx) * u),
                           static_cast<int>(cy + (box.bottom - cy) * u), -1, -1,
                           static_cast<uint32_t>(alpha * u), SKIN_KEY, true, 0, 0);
        return;
    }
    drawNineSliceFrame(target, frameSkin, tabUp, tabDown, box.left, box.top, box.right, box.bottom,
                       box.anchorX, box.anchorY, static_cast<uint32_t>(alpha), SKIN_KEY, true, 0, 0);

    // The font object belongs to someone else, so its style is put back at the end. The line
    // height is read after the switch because it has to match the style being drawn.
    const TextStyle saved = font->style;
    font->style = textStyle;
    const int lh = font->lineHeight();
    const int buttonTop = box.bottom - 2 * cornerHeight - lh;
    const int buttonBottom = box.bottom - cornerHeight;
    // YES and NO take precedence when both button flags are set. A box 300 wide with buttons of 90
    // has gaps of 40: YES covers 40 to 130 and NO 170 to 260 from its left edge.
    if ((box.flags & MB_BUTTONS_YESNO) != 0) {
        const int gap = buttonGap(box);
        const int yes = box.left + gap;
        const int no = box.left + 2 * gap + buttonWidth;
        drawButton(target, yes, yes + buttonWidth, buttonTop, buttonBottom, yesLabel, alpha);
        drawButton(target, no, no + buttonWidth, buttonTop, buttonBottom, noLabel, alpha);
    } else if ((box.flags & MB_BUTTON_OK) != 0) {
        const int ok = box.left + (box.right - box.left - buttonWidth) / 2;
        drawButton(target, ok, ok + buttonWidth, buttonTop, buttonBottom, okLabel, alpha);
    }
    font->drawWrapped(&target, box.left + cornerWidth, box.top + cornerHeight, box.width - 2 * cornerWidth,
                      -1, 0, box.text.cStr());
    font->style = saved;
}

// The full rectangle counts even while the box is still opening. The queue keeps ownership of the
// returned box, so the pointer is good only until that box is removed.
MessageBox* MessageBoxQueue::hitTest(IntVec2 point) {
    if (boxes.count == 0) {
        return nullptr;
    }
    MessageBox* box = *boxes.at(0);
    const bool inside =
        box->left <= point.x && point.x <= box->right && box->top <= point.y && point.y <= box->bottom;
    return inside ? box : nullptr;
}

bool MessageBoxQueue::click(IntVec2 point) {
    MessageBox* box = hitTest(point);
    if (box == nullptr) {
        return false;
    }
    if ((box->flags & MB_BUTTONS_YESNO) != 0) {
        // The buttons answer a little above their drawn tops as well.
        const int lh = font->lineHeight();
        const int gap = buttonGap(*box);
        const int yes = box->left + gap;
        const int no = box->left + 2 * gap + buttonWidth;
        const bool row =
            box->bottom - 3 * cornerHeight - lh <= point.y && point.y < box->bottom - cornerHeight;
        int answer = 0;
        if (row && yes <= point.x && point.x < yes + buttonWidth) {
            answer = MB_RESULT_YES;
        } else if (row && no <= point.x && point.x < no + buttonWidth) {
            answer = MB_RESULT_NO;
        } else {
            // A question stays open until one of its buttons is hit; a click elsewhere inside it
            // is reported as not taken.
            return false;
        }
        // An answer that cannot be stored is lost; the box closes all the same.
        results.append(MessageResult{box->id, answer});
    }
    if (box->left <= point.x && point.x < box->right && box->top <= point.y && point.y < box->bottom) {
        // Deletes the box, so the pointer from hitTest must not be used beyond this point.
        removeAt(0);
    }
    return true;
}

// Answers are appended, so scanning from the front finds the oldest. 0 can stand for none because
// the stored answers are 1 and 2.
int MessageBoxQueue::takeResult(intptr_t id) {
    for (int i = 0; i < results.count; ++i) {
        if (results.at(i)->id == id) {
            const int answer = results.at(i)->result;
            results.removeAt(i, 1);
            return answer;
        }
    }
    return 0;
}

// The array holds bare pointers, so the box has to be deleted before its slot goes.
void MessageBoxQueue::removeAt(int index) {
    delete *boxes.at(index);
    boxes.removeAt(index, 1);
}

void MessageBoxQueue::clear() {
    for (int i = 0; i < boxes.count; ++i) {
        delete *boxes.at(i);
    }
    boxes.clear();
}

int MessageBoxQueue::removeById(intptr_t id) {
    int removed = 0;
    for (int i = 0; i < boxes.count; ++i) {
        if ((*boxes.at(i))->id == id) {
            delete *boxes.at(i);
            boxes.removeSwap(i);
            ++removed;
        }
    }
    return removed;
}

// Ownership passes to the caller, who has to delete the box.
MessageBox* MessageBoxQueue::dropFirst() {
    if (boxes.count == 0) {
        return nullptr;
    }
    MessageBox* first = *boxes.at(0);
    boxes.removeAt(0, 1);
    return first;
}
