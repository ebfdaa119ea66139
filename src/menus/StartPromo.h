#pragma once

namespace dh {

class World;

// Whether the start scene's config loader has the menu promo ad up.
bool menuAdShowing(const World& world);

} // namespace dh
