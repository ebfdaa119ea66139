#pragma once
#include "platform/window/OnScreenControls.h"

namespace dh {

class PrefsStore;

// The on-screen controls' layout as the store keeps it (see keys::TouchSize): read for the
// gameplay HUD, written by the settings screen's editor.
namespace touchlayout {

// Sizes held to what the editor offers; a centre outside the screen counts as not moved.
OnScreenControls::Placement read(const PrefsStore& store);
void write(PrefsStore& store, const OnScreenControls::Placement& placement);
// Every control back to its own place and size.
void reset(PrefsStore& store);

} // namespace touchlayout
} // namespace dh
