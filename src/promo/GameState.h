#pragma once

namespace dh {

// The screen a promo popup is asked for; the config document lists screens by these numbers.
enum class GameState {
    MENU = 1,
    GAME_PLAY = 2,
    LEVEL_COMPLETE = 3,
    LEVEL_FAIL = 4,
    SETTINGS = 5,
    STORE_PAGE = 6,
    LEVEL_SELECTION = 7,
    OTHERS = 8,
};

} // namespace dh
