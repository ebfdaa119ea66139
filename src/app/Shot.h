#pragma once

namespace dh {

// `dinohunt shot --scene NAME [store presets, a script or --bot as in sim] --frames N --size WxH
// --out FILE.png`: runs the scene headless like sim, then renders its last frame offscreen with the
// GLES renderer and writes it as a PNG. Takes main's arguments (the program, "shot", then options).
// Exit status 0 when written, 2 for a bad argument, scene or script, 1 with no display or GLES.
int runShot(int argc, char** argv);

} // namespace dh
