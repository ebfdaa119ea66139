#pragma once
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/Math.h"
#include "platform/render/Gui.h"

typedef struct _TTF_Font TTF_Font;

namespace dh {

class Texture;

// Text to pictures through SDL2_ttf with the DejaVu font: white glyphs on a clear ground, tinted
// when drawn. Keeps recent results, so a label that stays the same is rasterised once.
class TextRaster {
public:
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // False (with one log line at start) when no font could be opened; text is then not drawn.
    bool ready() const { return !fontPath_.empty(); }
    const std::string& fontPath() const { return fontPath_; }

    // The text at `pixels` height, wrapped to `wrapWidth` pixels when above zero, each line aligned
    // by `align` within that width; null for empty text or no font.
    std::shared_ptr<const Texture> render(const std::string& text, int pixels, int wrapWidth = 0,
                                          GuiAlign align = GuiAlign::Left);
    // Width and height the text takes on one line.
    Vec2 measure(const std::string& text, int pixels);

    // Where the font is looked for: $DINOHUNT_FONT, assets/fonts/, then the system's DejaVu.
    static std::string findFont();

private:
    TTF_Font* font(int pixels);
    std::string fontPath_;
    std::map<int, TTF_Font*> fonts_;
    using Key = std::tuple<std::string, int, int, GuiAlign>;
    std::list<std::pair<Key, std::shared_ptr<const Texture>>> recent_; // most recent first
    std::map<Key, decltype(recent_)::iterator> index_;
    bool ttfStarted_ = false;
};

} // namespace dh
