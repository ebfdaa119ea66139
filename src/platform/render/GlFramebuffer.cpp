/*
 * Renders into an offscreen picture and reads it back as RGBA bytes, top row first. Creation sets
 * up colour and depth storage and, when multisampling, a second single-sample framebuffer. Drawing
 * goes to the first one after bind(), and read() resolves into the second before copying pixels
 * out. All methods, the destructor included, need the owning GL context to be current.
 */
#include "platform/render/GlFramebuffer.h"

#include <GLES3/gl3.h>
#include <algorithm>

namespace dh {

std::unique_ptr<GlFramebuffer> GlFramebuffer::create(int width, int height, int samples, std::string* error) {
    // Owned from the start, so every early return lets the destructor delete whatever GL objects
    // exist by then.
    std::unique_ptr<GlFramebuffer> f(new GlFramebuffer());
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        if (error) *error = "picture size must be 1 to " + std::to_string(maxSize) + " pixels a side";
        return nullptr;
    }
    // Asking for more samples than the driver offers lowers the count instead of failing; 0 means
    // no multisampling.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    f->width_ = width;
    f->height_ = height;
    glGenFramebuffers(1, &f->fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, f->fbo_);
    glGenRenderbuffers(1, &f->colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, f->colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, f->colour_);
    glGenRenderbuffers(1, &f->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, f->depth_);
    // Depth uses the same sample count as colour, because attachments with different counts make
    // the framebuffer incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, f->depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "the offscreen framebuffer is not complete";
        return nullptr;
    }
    // glReadPixels cannot read a multisampled framebuffer, so a plain colour target is needed to
    // resolve into. It has no depth, since only colour is read back.
    if (samples > 0) {
        glGenFramebuffers(1, &f->resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, f->resolveFbo_);
        glGenRenderbuffers(1, &f->resolveColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, f->resolveColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, f->resolveColour_);
    }
    // Leaves the drawing target bound, not the resolve target, so the caller can draw right away.
    glBindFramebuffer(GL_FRAMEBUFFER, f->fbo_);
    return f;
}

GlFramebuffer::~GlFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A name of zero marks an object that was not created, such as the resolve pair without
    // multisampling.
    for (unsigned* fb : {&fbo_, &resolveFbo_})
        if (*fb) glDeleteFramebuffers(1, fb);
    for (unsigned* rb : {&colour_, &depth_, &resolveColour_})
        if (*rb) glDeleteRenderbuffers(1, rb);
}

void GlFramebuffer::bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

std::vector<std::uint8_t> GlFramebuffer::read() {
    if (resolveFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // The blit averages the samples of each pixel; source and target rectangles must match for
        // a multisampled source.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    }
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height_));
    // Packs rows without padding whatever was set before. With an alignment of 8, a 3-pixel row of
    // 12 bytes would take 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads from the bottom row up; pictures go from the top.
    std::vector<std::uint8_t> flipped(pixels.size());
    // In a picture 4 rows high, output row 0 comes from GL row 3.
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    // Restores the drawing target for both reading and drawing, so rendering can go on after a
    // read.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return flipped;
}

} // namespace dh
