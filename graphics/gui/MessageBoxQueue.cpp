// The message-box queue. Laying boxes out, drawing them and taking clicks come with the GUI
// frames; until then boxes are only queued (so no answer is ever given).
#include "graphics/gui/MessageBoxQueue.h"

#include <new>

MessageBoxQueue messageBoxQueue;
MessageBoxQueue editorMessageBoxQueue;

MessageBoxQueue::MessageBoxQueue() {
    results.growBy = 1;
    boxes.growBy = 1;
}

MessageBoxQueue::~MessageBoxQueue() {
    clear();
}

void MessageBoxQueue::add(Bitmap* target, const char* text, int anchorX, int anchorY, int flags,
                          intptr_t id) {
    auto* box = new (std::nothrow) MessageBox;
    if (box == nullptr) {
        return;
    }
    box->target = target;
    box->text = String(text);
    box->anchorX = anchorX;
    box->anchorY = anchorY;
    box->flags = flags;
    box->id = id;
    if (!boxes.append(box)) {
        delete box;
    }
}

void MessageBoxQueue::ask(Bitmap* target, const char* text, intptr_t id, int anchorX, int anchorY) {
    add(target, text, anchorX, anchorY, MB_BUTTONS_YESNO, id);
}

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

void MessageBoxQueue::clear() {
    for (int i = 0; i < boxes.count; ++i) {
        delete *boxes.at(i);
    }
    boxes.clear();
}

// Drawing comes with the GUI frames; until then a queued box is not drawn.
void MessageBoxQueue::draw(int) {}

// Opening is animated with the GUI frames; until then no box ever finishes opening.
bool MessageBoxQueue::update(float) {
    return false;
}

// Hit-testing comes with the GUI frames; until then no click hits a box.
bool MessageBoxQueue::click(int, int) {
    return false;
}
