// The bat's pool weapons as the rest of the game sees them: the ammunition a shot costs.
#pragma once

// The three ammunition pools of the session, in this order.
enum WeaponPool : int {
    POOL_ZAPPER = 0,
    POOL_GLUON = 1,
    POOL_LASER = 2,
};
inline constexpr int WEAPON_POOL_COUNT = 3;

// Ammunition of a pool one shot takes.
inline constexpr int WEAPON_SHOT_COST[WEAPON_POOL_COUNT] = {2, 5, 20};
