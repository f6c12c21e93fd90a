// Weapons and shots: the bat's zapper, gluon gun, laser and cannon and their shots.
#include "game/ball/Bat.h"

// Will fire the active weapon's shot and spend its ammunition; until the weapons exist
// nothing is fired.
bool Bat::fireWeapon() {
    return false;
}
