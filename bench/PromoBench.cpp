/*
 * Measures what the promo documents and pictures cost, first on their own (parsing, decoding),
 * then as seen by a window that keeps stepping while downloads run. The window benchmarks are
 * built only with DINOHUNT_TEST_SERVER. They share a pattern: serve content locally, put the web
 * client in background mode before requesting, step the world in a loop and keep the longest step.
 * Their sleeps count towards the time the benchmark reports, so the counters carry the result.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <pugixml.hpp>
#include <string>
#include <thread>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/PngEncoder.h"
#include "platform/render/Texture.h"
#include "platform/web/Network.h"
#include "platform/web/PictureDecoder.h"
#include "platform/web/WebClient.h"
#include "promo/AdIDs.h"

#ifdef DINOHUNT_TEST_SERVER
#include "platform/web/TestServer.h"
#endif

namespace dh {
namespace {

// The packaged copy of the config document, parsed as a download is.
void BM_ParsePackagedConfig(benchmark::State& state) {
    const auto text = readTextResource("GameConfigs");
    if (!text) {
        state.SkipWithError("no packaged config copy");
        return;
    }
    for (auto _ : state) {
        // A new document each pass puts building and freeing the tree on the clock. The load works
        // on its own copy, so the text stays intact for the next pass.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text->data(), text->size()));
        benchmark::DoNotOptimize(doc.select_node("gameconfigs/menupopup").node());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_ParsePackagedConfig)->Unit(benchmark::kMicrosecond);

// A 512 x 512 promo picture (PNG of noise-like pixels) decoded in memory.
void BM_DecodePromoPicture512(benchmark::State& state) {
    std::vector<unsigned char> rgba(512 * 512 * 4);
    // Spreads the index over the bits and keeps eight of them, which gives the same
    // hard-to-compress bytes on every run: index 0 gives 0, index 1 gives 187, index 2 gives 119.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    const std::string png = encodePng(rgba.data(), 512, 512);
    for (auto _ : state) {
        std::string why;
        auto t = PictureDecoder::decode(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), &why);
        benchmark::DoNotOptimize(t);
    }
    state.counters["png_kb"] = static_cast<double>(png.size()) / 1024.0;
}
BENCHMARK(BM_DecodePromoPicture512)->Unit(benchmark::kMillisecond);

#ifdef DINOHUNT_TEST_SERVER
// A window's frames while a server dribbles one byte a second: each frame only moves the transfer
// on. Reports the longest world step seen over two seconds of frames.
void BM_LongestFrameDuringDribble(benchmark::State& state) {
    test::TestServer server;
    for (auto _ : state) {
        World world;
        auto* web = world.system<WebClient>();
        web->setMode(WebClient::Mode::Background);
        auto d = web->getText(server.url("/dribble"));
        double longest = 0;
        // With the 16 ms sleeps, 120 frames last at least 1.92 seconds.
        for (int frame = 0; frame < 120; ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            world.step(1.0f / 60.0f);
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            // Sleeps after the step has been measured, so the pause never enters the longest
            // frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        state.counters["longest_frame_ms"] = longest;
        state.counters["done"] = d->done() ? 1 : 0;
    }
}
BENCHMARK(BM_LongestFrameDuringDribble)->Iterations(1)->Unit(benchmark::kMillisecond);

// A window fetching a 4096x4096 picture (the largest accepted): the longest frame while it
// downloads and decodes, against the time the decode itself takes on its worker.
void BM_LongestFrameWhileALargePictureDecodes(benchmark::State& state) {
    test::TestServer server;
    server.serve("/large.png", test::TestServer::png(4096, 4096), "image/png");
    for (auto _ : state) {
        World world;
        auto* web = world.system<WebClient>();
        web->setMode(WebClient::Mode::Background);
        const auto started = std::chrono::steady_clock::now();
        auto d = web->getPicture(server.url("/large.png"));
        double longest = 0;
        int frames = 0;
        // The cap ends the loop if the download never finishes, after at least 4 seconds of
        // sleeps; the ok counter then tells a failed run from a fast one.
        while (!d->done() && frames < 2000) {
            const auto t0 = std::chrono::steady_clock::now();
            world.step(1.0f / 60.0f);
            longest = std::max(
                longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Counters are assigned, not summed, so after three iterations they hold the figures of
        // the last one.
        state.counters["longest_frame_ms"] = longest;
        state.counters["until_shown_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        state.counters["frames"] = frames;
        state.counters["ok"] = d->ok() ? 1 : 0;
    }
}
BENCHMARK(BM_LongestFrameWhileALargePictureDecodes)->Iterations(3)->Unit(benchmark::kMillisecond);

// The start scene in a window's way (background downloads) against a local server holding both
// documents: frames until the loader has read the game's document, and the longest of them.
void BM_StartUpWithLocalServer(benchmark::State& state) {
    test::TestServer server;
    // The first document only links to the second, so reaching the game's document takes two
    // downloads, one after the other.
    const std::string all =
        "<gameconfigs><stonevale linkto=\"" + server.url("/game.xml") + "\"/></gameconfigs>";
    server.serve("/all.xml", all);
    server.serve("/game.xml", *readTextResource("GameConfigs"));
    Network::setOverride(true);
    AdIDs::RunXmlUrls = std::make_pair(server.url("/all.xml"), server.url("/all.xml"));
    Log::setEcho(false);
    for (auto _ : state) {
        // A line left from the previous iteration would satisfy the check below at once and report
        // zero frames.
        Log::clear();
        World world;
        // Set before the scene loads, so that requests made from its start already run in the
        // background.
        world.system<WebClient>()->setMode(WebClient::Mode::Background);
        std::string error;
        if (!world.loadSceneNow("Start", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double longest = 0;
        int frames = 0;
        // The log is the only signal used for completion: a recent line must begin with this text,
        // since searching backwards from position 0 matches nowhere else.
        auto read = [] {
            for (const auto& l : Log::recent())
                if (l.rfind("current id info : ", 0) == 0) return true;
            return false;
        };
        // A count of 600 can mean that the line never appeared, as the loop gives up there without
        // reporting an error.
        while (!read() && frames < 600) {
            const auto t0 = std::chrono::steady_clock::now();
            world.step(1.0f / 60.0f);
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        state.counters["frames_to_read"] = frames;
        state.counters["longest_frame_ms"] = longest;
    }
    // Both overrides are static and would outlast this benchmark, so they are cleared for those
    // that run after it in the same process.
    Network::setOverride(std::nullopt);
    AdIDs::RunXmlUrls.reset();
}
BENCHMARK(BM_StartUpWithLocalServer)->Iterations(3)->Unit(benchmark::kMillisecond);
#endif

} // namespace
} // namespace dh
