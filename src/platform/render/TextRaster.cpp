/*
 * Turns strings into alpha-only textures and keeps the latest results. The constructor settles on
 * one font file, font() opens it once for each pixel size, and render() looks in its cache before
 * it rasterises. The cache is a list in order of use plus a map from key to list position, and the
 * two must change together. An empty font path is the shared sign that text is off.
 */
#include "platform/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/render/Texture.h"

namespace dh {

namespace {
constexpr std::size_t kKeep = 256; // rasterised texts kept
}

TextRaster::TextRaster() {
    // SDL_ttf may already be running; ttfStarted_ then stays false and the destructor leaves the
    // library up.
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            Log::line(std::string("text: SDL_ttf did not start: ") + TTF_GetError() +
                      "; labels are not drawn");
            return;
        }
        ttfStarted_ = true;
    }
    fontPath_ = findFont();
    if (fontPath_.empty())
        Log::line(
            "text: no font found (set DINOHUNT_FONT, or install fonts-dejavu-core); labels are not drawn");
}

TextRaster::~TextRaster() {
    // Fonts must be closed while the library is still running, so this comes before TTF_Quit.
    for (auto& [size, f] : fonts_)
        TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

std::string TextRaster::findFont() {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    // Candidates are tried in order and the first regular file wins, so the environment variable
    // overrides the rest; set but empty, it is ignored.
    if (const char* env = std::getenv("DINOHUNT_FONT"); env && *env) candidates.emplace_back(env);
    candidates.push_back(assetDir() / "fonts" / "DejaVuSans.ttf");
    candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    candidates.emplace_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
    candidates.emplace_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
    candidates.emplace_back("/system/fonts/DroidSans.ttf");
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    for (const auto& p : candidates)
        if (fs::is_regular_file(p, ec)) return p.string();
    return {};
}

TTF_Font* TextRaster::font(int pixels) {
    if (!ready()) return nullptr;
    // Sizes outside 4 to 400 share the font at the nearest bound: 2 and 4 both open at 4.
    pixels = std::clamp(pixels, 4, 400);
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixels);
    if (!f) {
        Log::line("text: cannot open font " + fontPath_ + ": " + TTF_GetError());
        // Clearing the path makes ready() false, so later calls return early and the failure is
        // logged once.
        fontPath_.clear();
        return nullptr;
    }
    fonts_.emplace(pixels, f);
    return f;
}

std::shared_ptr<const Texture> TextRaster::render(const std::string& text, int pixels, int wrapWidth,
                                                  GuiAlign align) {
    if (text.empty()) return nullptr;
    // A single line takes its place from the caller; only wrapped lines are aligned here.
    if (wrapWidth <= 0) align = GuiAlign::Left;
    // Every wrap width of zero or less becomes 0, so all one-line requests for a text and size
    // share an entry.
    const Key key{text, pixels, std::max(wrapWidth, 0), align};
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node to the front without invalidating iterators, so the index needs
        // no update.
        recent_.splice(recent_.begin(), recent_, it->second);
        return it->second->second;
    }
    TTF_Font* f = font(pixels);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // Alignment is state on the font, which other texts of this size share, so it is set before
    // each rasterisation.
    TTF_SetFontWrappedAlign(f, align == GuiAlign::Centre  ? TTF_WRAPPED_ALIGN_CENTER
                               : align == GuiAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s =
        wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                      : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!s) return nullptr;
    // RGBA32 means the bytes R, G, B, A in memory on any byte order, which puts alpha at offset 3
    // of each pixel below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    // The glyphs are white: only their coverage is kept.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond four bytes a pixel.
        const std::uint8_t* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) + static_cast<std::size_t>(x)] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(rgba);
    auto texture = Texture::whiteWithAlpha(rgba->w, rgba->h, std::move(alpha));
    SDL_FreeSurface(rgba);
    recent_.emplace_front(key, texture);
    index_[key] = recent_.begin();
    if (recent_.size() > kKeep) {
        // The 257th entry pushes out the least recently used. The index goes first, as its key is
        // read from the node being removed; callers that hold the texture keep it alive.
        index_.erase(recent_.back().first);
        recent_.pop_back();
    }
    return texture;
}

Vec2 TextRaster::measure(const std::string& text, int pixels) {
    TTF_Font* f = font(pixels);
    if (!f || text.empty()) return Vec2(0.0f);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

} // namespace dh
