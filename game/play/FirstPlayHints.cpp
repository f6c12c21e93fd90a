// First-play explanations.
#include "game/play/FirstPlayHints.h"

#include "framework/Vec2.h"
#include "framework/VirtualResolution.h"
#include "frontend/state/FirstTimeHints.h"
#include "frontend/state/GameSession.h"
#include "frontend/state/LanguageTable.h"
#include "game/ball/Bat.h"
#include "game/bricks/Brick.h"
#include "game/play/LevelEnd.h"
#include "game/play/ObjectHints.h"
#include "game/world/GameObject.h"
#include "game/world/WorldList.h"
#include "graphics/ScreenBitmaps.h"
#include "graphics/gui/MessageBoxQueue.h"

namespace {

// Turns the answers waiting in messageBoxQueue into queued notes and saved profile flags.
// showFirstPlayHints takes each answer: YES to the tour runs runTour, while the other accepted
// answers set flags and save the player. Both the tour and an answered brick question end up in
// offerBrickHints, which walks the world list, so the level's objects must already be there.
const IntVec2 CENTRED(-1, -1);

void queueNote(const String& text, IntVec2 at) {
    messageBoxQueue.add(&screenBitmap, text.cStr(), at.x, at.y, MB_NOTE, 0);
}

void queueNote(int textNumber, IntVec2 at) {
    queueNote(languageTable.text(textNumber), at);
}

// The last brick in the world list that must be destroyed and carries an item (or none);
// centred when there is no such brick.
IntVec2 lastNeededBrick(bool carryingItem) {
    // Each match overwrites the one before, so the walk must run to the end of the list.
    IntVec2 at = CENTRED;
    for (const GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind != OBJ_BRICK || !mustBeDestroyed(o->subtype))
            continue;
        // A carriedItem of -1 means no item: it matches when carryingItem is false, and other
        // values match when it is true.
        if ((static_cast<const Brick*>(o)->carriedItem != -1) == carryingItem)
            at = hintAnchor(*o);
    }
    return at;
}

void runTour() {
    queueNote(403, CENTRED);
    queueNote(controlsHintText(), worldBat != nullptr ? hintAnchor(*worldBat) : CENTRED);
    queueNote(404, lastNeededBrick(false));
    queueNote(405, lastNeededBrick(true));
    queueNote(406, IntVec2(scaleX(322), scaleY(29)));
    queueNote(407, IntVec2(scaleX(540), scaleY(29)));
    queueNote(408, IntVec2(scaleX(180), scaleY(360)));
    queueNote(409, IntVec2(scaleX(23), scaleY(150)));
    offerBrickHints();
    queueNote(languageTable.text(410) + languageTable.text(412) + languageTable.text(413), CENTRED);
}

void setHintFlag(int flag) {
    // Changes the profile in memory only; the caller saves afterwards.
    gameSession.profile.hintsSeen[flag] = 1;
}

} // namespace

void showFirstPlayHints() {
    // The tour is not remembered when taken: the question comes again at the next level.
    switch (messageBoxQueue.takeResult(TOUR_QUESTION_ID)) {
    case MB_RESULT_YES:
        runTour();
        break;
    case MB_RESULT_NO:
        setHintFlag(TOUR_DECLINED_FLAG);
        savePlayerLogged();
        break;
    }
    const int bricks = messageBoxQueue.takeResult(BRICK_QUESTION_ID);
    // Any other result means there is no answer to act on, and nothing is written.
    if (bricks == MB_RESULT_YES || bricks == MB_RESULT_NO) {
        // The flags are set before offerBrickHints runs, which happens after NO as well as YES.
        setHintFlag(BRICK_QUESTION_ANSWERED_FLAG);
        if (bricks == MB_RESULT_NO)
            setHintFlag(HINTS_DECLINED_FLAG);
        savePlayerLogged();
        offerBrickHints();
    }
}

void offerBrickHints() {
    for (GameObject* o = worldHead; o != nullptr; o = o->next) {
        if (o->kind == OBJ_BRICK)
            showHintAtObject(HINT_BRICK, o->subtype, *o, true);
    }
}
