#pragma once

namespace dh {

// `dinohunt [--level N] [--gun K] [--scene NAME] [--prefs FILE] [--size WxH] [--fps N] [--frames N]`: opens
// the window and plays. With --level or --gun (or while there is no main menu yet) it writes "Lev" = N - 1
// and "SelGun" = K to the store and opens "GamePlay"; otherwise the start scene. Takes main's arguments. Exit
// status 0 after the window closes, 2 for a bad argument, 1 with no display.
int runPlay(int argc, char** argv);

} // namespace dh
