/*
 * Records 2D draw commands into one of two process-wide lists that are read back in recording
 * order. The drawing helpers fill a GuiCommand, limit its numbers and hand it to add, which picks
 * the list by whether a BeneathUi scope is open at that moment. A world system empties both lists
 * at each step, so whatever should stay on screen has to be recorded again after it.
 */
#include "platform/render/Gui.h"

#include <algorithm>

#include "platform/World.h"

namespace dh {

namespace {

struct GuiState {
    std::vector<GuiCommand> commands;
    std::vector<GuiCommand> beneathUi;
    // A count and not a flag, so closing an inner scope leaves the outer one in force.
    int beneathDepth = 0; // BeneathUi scopes open
    Vec2 screen{1280.0f, 720.0f};
};

GuiState& state() {
    static GuiState s;
    return s;
}

// Drops last frame's commands at each world step; the GUI pass comes after the systems.
class GuiFrame : public WorldSystem {
public:
    void step(World&) override { Gui::clear(); }
};

const bool registered = World::registerSystem(typeid(GuiFrame), [] { return std::make_unique<GuiFrame>(); });

} // namespace

void Gui::label(GuiRect rect, const std::string& text, float size, Colour colour, GuiAlign align,
                GuiVAlign valign) {
    if (text.empty()) return;
    GuiCommand c;
    c.kind = GuiCommand::Kind::Text;
    c.rect = rect;
    c.text = text;
    c.size = std::clamp(size, 4.0f, 400.0f);
    c.colour = colour;
    c.align = align;
    c.valign = valign;
    add(std::move(c));
}

void Gui::box(GuiRect rect, Colour colour, float radius, float border) {
    GuiCommand c;
    c.rect = rect;
    c.colour = colour;
    c.radius = std::max(radius, 0.0f);
    c.border = std::max(border, 0.0f);
    add(std::move(c));
}

void Gui::circle(Vec2 centre, float radius, Colour colour, float border) {
    // A square whose corner radius is half its side: centre (100, 50) with radius 10 gives a box
    // at (90, 40), 20 by 20.
    box({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, colour, radius, border);
}

void Gui::picture(GuiRect rect, std::shared_ptr<const Texture> picture, Colour tint, GuiFill fill,
                  float amount) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Picture;
    c.rect = rect;
    c.picture = std::move(picture);
    c.colour = tint;
    c.fill = fill;
    c.amount = std::clamp(amount, 0.0f, 1.0f);
    add(std::move(c));
}

Vec2 Gui::screenSize() {
    return state().screen;
}

void Gui::setScreenSize(Vec2 size) {
    state().screen = glm::max(size, Vec2(1.0f));
}

const std::vector<GuiCommand>& Gui::commands() {
    return state().commands;
}

const std::vector<GuiCommand>& Gui::beneathUi() {
    return state().beneathUi;
}

Gui::BeneathUi::BeneathUi() {
    ++state().beneathDepth;
}

Gui::BeneathUi::~BeneathUi() {
    --state().beneathDepth;
}

void Gui::add(GuiCommand command) {
    auto& list = state().beneathDepth > 0 ? state().beneathUi : state().commands;
    // A runaway hook cannot grow the list without bound.
    if (list.size() < 20000) list.push_back(std::move(command));
}

void Gui::truncate(std::size_t count) {
    auto& commands = state().commands;
    // The test matters: resize with a larger count would append default boxes. The list beneath
    // the UI is left alone.
    if (count < commands.size()) commands.resize(count);
}

void Gui::clear() {
    state().commands.clear();
    state().beneathUi.clear();
}

} // namespace dh
