#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dh {

// An offscreen colour and depth target of a fixed size, for shots. With samples above zero it
// draws multisampled and resolves when read.
class GlFramebuffer {
public:
    static std::unique_ptr<GlFramebuffer> create(int width, int height, int samples, std::string* error);
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void bind();
    // The picture as RGBA rows from the top.
    std::vector<std::uint8_t> read();

private:
    GlFramebuffer() = default;
    int width_ = 0, height_ = 0;
    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
    unsigned resolveFbo_ = 0, resolveColour_ = 0;
};

} // namespace dh
