#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace dh {

class Texture;

// A rectangle on the screen in pixels, origin top left, y down.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

enum class GuiAlign { Left, Centre, Right };
enum class GuiVAlign { Top, Middle, Bottom };
// How much of a picture shows: all of it, a share from the left, a share from the bottom, or a
// share swept clockwise from the top (a radial meter).
enum class GuiFill { Whole, Horizontal, Vertical, Radial };

// One thing to draw in the 2D pass, in the order recorded.
struct GuiCommand {
    enum class Kind { Box, Text, Picture };
    Kind kind = Kind::Box;
    GuiRect rect;
    Colour colour;
    float radius = 0; // rounded corners; half the smaller side makes a circle or a pill
    float border = 0; // above zero: only an outline this thick
    std::string text;
    float size = 20; // text height in pixels
    GuiAlign align = GuiAlign::Left;
    GuiVAlign valign = GuiVAlign::Middle;
    std::shared_ptr<const Texture> picture;
    GuiFill fill = GuiFill::Whole;
    float amount = 1;
    std::optional<GuiRect> clip; // draws only inside this rectangle (a scrolling list)
};

// The immediate-mode GUI: onDrawGui hooks call these each frame; the renderer draws what was
// recorded over the 3D picture and the UI canvases. Headless runs record and drop it.
class Gui {
public:
    static void label(GuiRect rect, const std::string& text, float size = 20, Colour colour = {},
                      GuiAlign align = GuiAlign::Left, GuiVAlign valign = GuiVAlign::Middle);
    static void box(GuiRect rect, Colour colour, float radius = 0, float border = 0);
    static void circle(Vec2 centre, float radius, Colour colour, float border = 0);
    static void picture(GuiRect rect, std::shared_ptr<const Texture> picture, Colour tint = {},
                        GuiFill fill = GuiFill::Whole, float amount = 1);

    // Size of the screen being drawn: the window's, or the shot's; 1280 x 720 headless.
    static Vec2 screenSize();
    static void setScreenSize(Vec2 size);

    // What this frame recorded. The world clears it at each step, before the GUI pass.
    static const std::vector<GuiCommand>& commands();
    // What this frame recorded to lie beneath the UI canvases (a scope's mask): drawn over the world
    // and under every widget and every other command.
    static const std::vector<GuiCommand>& beneathUi();
    // While one is alive, what is recorded goes beneath the UI canvases.
    struct BeneathUi {
        BeneathUi();
        ~BeneathUi();
        BeneathUi(const BeneathUi&) = delete;
        BeneathUi& operator=(const BeneathUi&) = delete;
    };
    static void add(GuiCommand command);
    static void clear();
    // Drops what was recorded after the first `count` commands: an overlay drawn over one picture
    // only, while the world's own commands stay for the next picture.
    static void truncate(std::size_t count);
};

} // namespace dh
