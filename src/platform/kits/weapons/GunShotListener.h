#pragma once

namespace dh {

// The game's shot component on a gun object implements this: the kit gun calls it exactly once
// per real shot (the game casts its rays there).
class GunShotListener {
public:
    virtual ~GunShotListener() = default;
    virtual void onGunShot() = 0;
};

} // namespace dh
