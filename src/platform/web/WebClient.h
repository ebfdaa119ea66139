#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/web/PictureWorker.h"

namespace dh {

class CurlLibrary;
class Texture;

// One download of a text or a picture. Its result is filled in on the main thread, in the web
// client's step; until then done() is false.
class Download {
public:
    enum class Kind { Text, Picture };
    Download(Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}

    Kind kind() const { return kind_; }
    const std::string& url() const { return url_; }
    bool done() const { return done_; }
    bool ok() const { return done_ && error_.empty(); }
    // Why it failed; empty while running and on success.
    const std::string& error() const { return error_; }
    const std::string& text() const { return text_; }
    const std::shared_ptr<const Texture>& picture() const { return picture_; }

private:
    friend class WebClient;
    Kind kind_;
    std::string url_;
    bool done_ = false;
    std::string error_;
    std::string text_;
    std::shared_ptr<const Texture> picture_;
};

// What a routine awaits: co_await DownloadWait{client.getText(url)}.
struct DownloadWait {
    std::shared_ptr<const Download> download;
    bool ready() const { return !download || download->done(); }
};

// The engine's web client: libcurl's multi interface, polled once per frame on the main thread.
// http and https only, also after redirects (at most 5); TLS peers verified; a connect and a total
// time-out; a size cap enforced while receiving. Pictures are PNG or JPEG, decoded in memory on a
// worker thread and handed over at the start of a frame.
//
// Two ways to run. In the background (the window) each step only moves transfers on and a frame
// takes only the pictures already decoded, so a frame never waits for the network or a decoder.
// Deterministic (the default: sim, tests) each step finishes every transfer asked for so far
// (within the time-outs) and the next frame's start waits for the pictures among them, so a result
// arrives on the frame after its request, whatever the machine's speed.
class WebClient : public WorldSystem {
public:
    struct Limits {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 15000;
        std::size_t textBytes = 1u << 20;    // a document
        std::size_t pictureBytes = 8u << 20; // a picture
        long maxRedirects = 5;
    };
    enum class Mode { Background, Deterministic };

    WebClient();
    ~WebClient() override;

    std::shared_ptr<const Download> getText(const std::string& url);
    std::shared_ptr<const Download> getPicture(const std::string& url);

    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }
    void setLimits(const Limits& limits) { limits_ = limits; }
    const Limits& limits() const { return limits_; }
    // Downloads not finished yet (transfers, and pictures being decoded).
    std::size_t pending() const { return transfers_.size() + decoding_.size(); }
    // What turns a picture's bytes into a texture on the worker (tests stand in their own, before
    // asking for any picture).
    void setPictureDecoder(PictureWorker::Decode decode);

    void frameStart(World& world) override;
    void step(World& world) override;
    // Early in the systems phase, so that a download's result is ready before anything reads it.
    int order() const override { return -50; }

private:
    struct Transfer;
    std::shared_ptr<const Download> start(Download::Kind kind, const std::string& url);
    void finish(Transfer& t, int curlCode);
    void collect();
    static void fail(Download& d, std::string why);
    static void report(const Download& d);
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* user);

    const CurlLibrary* curl_ = nullptr; // loaded with the first download
    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    PictureWorker::Decode decode_;
    std::unique_ptr<PictureWorker> worker_; // made with the first picture
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Download>>> decoding_; // in the order handed in
    Mode mode_ = Mode::Deterministic;
    Limits limits_;
};

} // namespace dh
