// The 26 power item types in the one order the falling items, the level files, the result
// records, the statistics and the console's item words share: never reorder them.
#pragma once

enum PowerItemType : int {
    ITEM_BAT_FASTER = 0,
    ITEM_BAT_SLOWER = 1,
    ITEM_BALL_FASTER = 2,
    ITEM_BALL_SLOWER = 3,
    ITEM_RED_ENERGY = 4,
    ITEM_BLUE_ENERGY = 5,
    ITEM_PAD_LARGE = 6,
    ITEM_PAD_SMALL = 7,
    ITEM_MULTIBALL = 8,
    ITEM_MAD_BALL = 9,
    ITEM_ELECTRIC_BALL = 10,
    ITEM_FLOOR_SHIELD = 11,
    ITEM_POINTS_100 = 12,
    ITEM_POINTS_200 = 13,
    ITEM_POINTS_500 = 14,
    ITEM_ZAPPER = 15,
    ITEM_GLUON = 16,
    ITEM_LASER = 17,
    ITEM_ZAPPER_GEM = 18,
    ITEM_GLUON_GEM = 19,
    ITEM_LASER_GEM = 20,
    ITEM_TNT = 21,
    ITEM_PREDICTION = 22,
    ITEM_RANDOM_POINTS = 23,
    ITEM_CANNON = 24,
    ITEM_TRACTOR = 25,
};

inline constexpr int POWER_ITEM_TYPE_COUNT = 26;

// False for the items that hurt the player (they get the bad-item glow when falling).
constexpr bool isGoodItem(int type) {
    return type != ITEM_BAT_SLOWER && type != ITEM_BALL_FASTER && type != ITEM_PAD_SMALL &&
           type != ITEM_MAD_BALL;
}
