#pragma once

namespace dh {

class World;

// The reward of a watched rewarded video, from either network: with `coinsEnabled`, 1000 coins
// through the gameplay controller; otherwise one video toward the gun shown in the shop, through
// the menu (its `once` flag cleared first). A missing controller or menu pays nothing.
void payVideoReward(World& world, bool coinsEnabled);
// 1000 coins through the gameplay controller, when there is one.
void payVideoCoins();

} // namespace dh
