#include "ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextRaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

namespace dh::test {

namespace {

struct Word {
    std::string name;
    UiRect rect;
};

bool overlaps(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const UiRect& r, Vec2 screen) {
    constexpr float slack = 1;
    return r.x >= -slack && r.y >= -slack && r.x + r.width <= screen.x + slack && r.y + r.height <= screen.y + slack;
}

// Where a label's text lands in its rectangle: one line at its measured width, or the whole
// rectangle for text that wraps.
UiRect drawn(const UiSystem::Element& e, TextRaster& font) {
    const TextLabel& l = *e.label;
    const Vec2 line = font.measure(l.text, static_cast<int>(std::lround(l.fontSize * e.scale)));
    if (l.text.find('\n') != std::string::npos || line.x > e.rect.width) return e.rect;
    float x = e.rect.x, y = e.rect.y + (e.rect.height - line.y) * 0.5f;
    if (l.horizontal() == TextLabel::Align::Centre) x += (e.rect.width - line.x) * 0.5f;
    if (l.horizontal() == TextLabel::Align::End) x += e.rect.width - line.x;
    if (l.vertical() == TextLabel::Align::Start) y = e.rect.y;
    if (l.vertical() == TextLabel::Align::End) y = e.rect.y + e.rect.height - line.y;
    // The glyphs, not the line's gaps above and below them.
    return {x, y + line.y * 0.15f, line.x, line.y * 0.7f};
}

bool contains(const UiRect& outer, const UiRect& r) {
    return r.x >= outer.x && r.y >= outer.y && r.x + r.width <= outer.x + outer.width &&
           r.y + r.height <= outer.y + outer.height;
}

} // namespace

std::vector<std::string> screenFaults(World& world, bool* skipped) {
    std::vector<std::string> faults;
    TextRaster font;
    if (skipped) *skipped = !font.ready();
    UiSystem& ui = *world.system<UiSystem>();
    const Vec2 screen = ui.screenSize();
    std::vector<Word> words;
    for (const UiSystem::Element& e : ui.layout(world)) {
        if (e.worldSpace || e.clip) continue;
        if (e.button && !inside(e.rect, screen)) faults.push_back(e.object->path() + " lies off the screen");
        // A picture drawn later hides the words it covers whole (an unlocked level's face); one that
        // covers a part of a word cuts it.
        if (e.image && e.image->colour.a >= 0.5f) {
            for (const Word& w : words)
                if (overlaps(e.rect, w.rect) && !contains(e.rect, w.rect))
                    faults.push_back(w.name + " runs under " + e.object->path());
            std::erase_if(words, [&](const Word& w) { return overlaps(e.rect, w.rect); });
        }
        if (e.label && !e.label->text.empty() && font.ready()) {
            const Word w{e.object->path(), drawn(e, font)};
            // Room to spare on a line, as the renderer keeps when it grows text: a word that fills
            // its box to the edges touches the ends of its pill or button.
            if (w.rect.width > e.rect.width * 0.94f && w.rect.width < e.rect.width)
                faults.push_back(w.name + " fills its box to the edges");
            words.push_back(w);
        }
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!inside(words[i].rect, screen)) faults.push_back(words[i].name + " runs off the screen");
        for (std::size_t j = i + 1; j < words.size(); ++j)
            if (overlaps(words[i].rect, words[j].rect))
                faults.push_back(words[i].name + " runs into " + words[j].name);
    }
    return faults;
}

} // namespace dh::test
