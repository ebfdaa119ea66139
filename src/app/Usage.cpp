/*
 * Holds the help texts as plain constant strings: one for play, one for the headless run and one
 * for the single picture. Nothing here parses an option, so the wording has to be kept in step by
 * hand with the code that does. Including the header matters: a const pointer at namespace scope
 * is local to its file unless an extern declaration comes first, and without that the linker would
 * find none of the three.
 */
#include "app/Usage.h"

namespace dh {

// The compiler joins the adjacent literals into one string, so each line carries its own newline.
// By the rule given here, --fps 30 draws pictures 1/30 s apart, each spanning two world steps of
// 1/60 s.
const char* const kPlayUsage =
    "usage: dinohunt [--level N] [--gun K] [--scene NAME] [--prefs FILE] [--size WxH] [--fps N] [--frames N]\n"
    "                [--record FILE] [--offline | --online] [--config-url URL [--config-url BACKUP]]\n"
    "                [--adfill SPEC] [--analytics-status N] [--analytics-url URL]\n"
    "       dinohunt --replay FILE [--fps N] [--frames N]\n"
    "       dinohunt save export|import FILE [--prefs STORE]\n"
    "       dinohunt sim --help | dinohunt shot --help\n"
    "Opens the window and plays, on the player's store unless --prefs names another file.\n"
    "The world steps in fixed frames of 1/60 s whatever the display does. --fps N draws N frames\n"
    "a second on a display clock of exactly 1/N s a frame (0: the real clock, uncapped); --frames N\n"
    "closes the window after N drawn frames (0: when closed). --record FILE writes a replay of\n"
    "the session when the window closes (SAVE REPLAY on the win and loss screens writes one into\n"
    "the replays folder beside the store at any time); --replay FILE shows one (Space pauses, 1,\n"
    "2 and 4 set the speed) on a store in memory. The network is the machine's own unless\n"
    "--online or --offline; --config-url fetches the config document from another address.\n";

// main prints this with fputs, so a percent sign would need no doubling, and the last newline must
// be in the text because fputs adds none.
const char* const kSimUsage =
    "usage: dinohunt sim [--scene NAME] [--prefs FILE] [--set KEY=INT]... [--setf KEY=FLOAT]...\n"
    "                    [--sets KEY=TEXT]... [--seed N] [--dt SECONDS] [--frames N | --seconds S]\n"
    "                    [--until-scene NAME] [--script FILE] [--bot] [--offline | --online] [--log]\n"
    "                    [--dump FILE|-] [--size WxH] [--levels all|N|A-B [--seeds N]\n"
    "                    [--loadout free|all] [--report FILE.html]] [--record FILE]\n"
    "                    [--config-url URL [--config-url BACKUP]] [--adfill SPEC]\n"
    "                    [--analytics-status N] [--analytics-url URL]\n"
    "       dinohunt sim --replay FILE [--dump FILE|-] [--log] [--until-scene NAME]\n"
    "Runs a scene headless at a fixed step. The store is a fresh one in memory unless --prefs FILE\n"
    "names a store file; the player's own save is never touched. The --set presets and what the run\n"
    "writes stay in the store only when the run exits 0: a failed run leaves its keys as they were.\n"
    "Offline unless --online; downloads finish in game time, on the frame after their request. UI\n"
    "rectangles in the dump and touch steps are in pixels of a WxH screen (1280x720 unless --size\n"
    "says otherwise).\n";

// Leans on the sim text for the shared options. --frames, --size and --out stand outside the
// brackets because a shot needs them, whereas sim lists the first two as optional.
const char* const kShotUsage =
    "usage: dinohunt shot --scene NAME [the sim options] --frames N --size WxH --out FILE.png\n"
    "Runs the scene headless like sim, then renders its last frame to a PNG. The store is a fresh\n"
    "one in memory unless --prefs FILE names a store file; as with sim, a failed shot leaves the\n"
    "store's keys as they were.\n";

} // namespace dh
