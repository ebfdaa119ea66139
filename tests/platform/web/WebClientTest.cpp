#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/render/Texture.h"
#include "platform/web/Network.h"
#include "platform/web/PictureDecoder.h"
#include "platform/web/TestServer.h"
#include "platform/web/WebClient.h"

namespace dh {
namespace {

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = world.system<WebClient>();
        ASSERT_NE(client, nullptr);
        WebClient::Limits l;
        l.connectTimeoutMs = 1000;
        l.totalTimeoutMs = 1500;
        l.textBytes = 64 * 1024;
        client->setLimits(l);
    }
    // Steps until the download is done; returns the frames it took.
    int runUntilDone(const std::shared_ptr<const Download>& d, int maxFrames = 600) {
        int frames = 0;
        while (!d->done() && frames < maxFrames) {
            world.step(1.0f / 60.0f);
            ++frames;
        }
        return frames;
    }
    World world;
    WebClient* client = nullptr;
    test::TestServer server;
};

TEST_F(WebClientTest, TextArrivesOnTheFrameAfterTheRequest) {
    server.serve("/doc.xml", "<gameconfigs/>");
    auto d = client->getText(server.url("/doc.xml"));
    EXPECT_FALSE(d->done());
    EXPECT_EQ(runUntilDone(d), 1);
    ASSERT_TRUE(d->ok()) << d->error();
    EXPECT_EQ(d->text(), "<gameconfigs/>");
}

TEST_F(WebClientTest, RedirectsAreFollowedUpToFive) {
    auto five = client->getText(server.url("/redirect/5"));
    auto six = client->getText(server.url("/redirect/6"));
    runUntilDone(five);
    runUntilDone(six);
    ASSERT_TRUE(five->ok()) << five->error();
    EXPECT_EQ(five->text(), "arrived");
    EXPECT_FALSE(six->ok());
}

// Each hostile answer ends in a failure, within the time-outs and the size cap.
TEST_F(WebClientTest, HostileAnswersFail) {
    struct Case {
        const char* path;
        Download::Kind kind;
    };
    const Case cases[] = {
        {"/404", Download::Kind::Text},     {"/hang", Download::Kind::Text},
        {"/dribble", Download::Kind::Text}, {"/endless", Download::Kind::Text},
        {"/to-file", Download::Kind::Text}, {"/to-ftp", Download::Kind::Text},
        {"/loop", Download::Kind::Text},    {"/huge.png", Download::Kind::Picture},
        {"/404", Download::Kind::Picture},  {"/endless", Download::Kind::Picture},
    };
    for (const Case& c : cases) {
        auto d = c.kind == Download::Kind::Text ? client->getText(server.url(c.path))
                                                : client->getPicture(server.url(c.path));
        runUntilDone(d);
        EXPECT_TRUE(d->done()) << c.path;
        EXPECT_FALSE(d->ok()) << c.path;
        EXPECT_FALSE(d->error().empty()) << c.path;
        EXPECT_TRUE(d->text().empty()) << c.path;
        EXPECT_EQ(d->picture(), nullptr) << c.path;
    }
    EXPECT_EQ(server.hits("/etc/passwd"), 0);
}

TEST_F(WebClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "", "http://",
                            "javascript:alert(1)", "http://127.0.0.1/a b"}) {
        auto d = client->getText(url);
        EXPECT_EQ(runUntilDone(d), 1) << url;
        EXPECT_FALSE(d->ok()) << url;
    }
}

TEST_F(WebClientTest, PicturesAreDecodedInMemory) {
    auto d = client->getPicture(server.url("/picture.png"));
    runUntilDone(d);
    ASSERT_TRUE(d->ok()) << d->error();
    ASSERT_NE(d->picture(), nullptr);
    EXPECT_EQ(d->picture()->width(), 8);
    EXPECT_EQ(d->picture()->height(), 4);
    EXPECT_TRUE(d->text().empty());
}

TEST_F(WebClientTest, BackgroundModeNeverWaitsForTheNetwork) {
    client->setMode(WebClient::Mode::Background);
    auto d = client->getText(server.url("/dribble"));
    const auto started = std::chrono::steady_clock::now();
    while (!d->done() && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
        world.step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(d->done());
    EXPECT_FALSE(d->ok());
    EXPECT_GT(world.frame(), 10); // many frames ran while the server dribbled
}

// Headless, a picture is decoded while the next frame waits at its start: whatever the decoder's
// speed, each download is there on the same frame in every run, the frame after its transfer.
TEST_F(WebClientTest, PicturesArriveOnTheSameFrameInEveryRun) {
    server.serve("/doc.xml", "<gameconfigs/>");
    server.serve("/large.png", test::TestServer::png(2048, 2048), "image/png");
    const std::vector<std::string> paths = {"/picture.png", "/doc.xml", "/large.png", "/huge.png", "/picture512.png"};
    auto run = [&] {
        World w;
        WebClient* c = w.system<WebClient>();
        std::vector<std::shared_ptr<const Download>> downloads;
        for (const auto& p : paths)
            downloads.push_back(p.ends_with(".xml") ? c->getText(server.url(p)) : c->getPicture(server.url(p)));
        std::vector<long> arrived(paths.size(), 0);
        for (int frame = 1; frame <= 5; ++frame) {
            w.step(1.0f / 60.0f);
            for (std::size_t i = 0; i < paths.size(); ++i)
                if (downloads[i]->done() && !arrived[i]) arrived[i] = frame;
        }
        EXPECT_TRUE(downloads[0]->ok() && downloads[2]->ok() && downloads[4]->ok());
        EXPECT_EQ(downloads[2]->picture()->width(), 2048);
        EXPECT_FALSE(downloads[3]->ok());
        return arrived;
    };
    const std::vector<long> first = run();
    // Fetched in frame 1; the text at once, the pictures (and the refused one) at frame 2's start.
    EXPECT_EQ(first, (std::vector<long>{2, 1, 2, 2, 2}));
    EXPECT_EQ(run(), first);
}

// In a window a picture is decoded on a thread of its own: frames go on while it decodes, and it
// joins the game at the start of a frame.
TEST_F(WebClientTest, InAWindowFramesGoOnWhileAPictureDecodes) {
    client->setMode(WebClient::Mode::Background);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> decoded{false};
    std::thread::id decoderThread;
    client->setPictureDecoder([&](const std::uint8_t* data, std::size_t size, std::string* error) {
        decoderThread = std::this_thread::get_id();
        released.wait_for(std::chrono::seconds(10));
        auto picture = PictureDecoder::decode(data, size, error);
        decoded = true;
        return picture;
    });
    auto d = client->getPicture(server.url("/picture.png"));
    for (int i = 0; i < 120 && !d->done(); ++i) {
        world.step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(d->done()) << "the frames waited for the decoder";
    EXPECT_EQ(client->pending(), 1u);
    release.set_value();
    for (int i = 0; i < 5000 && !decoded; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(d->done()) << "only a frame's start hands a picture over";
    world.step(1.0f / 60.0f);
    ASSERT_TRUE(d->ok()) << d->error();
    EXPECT_EQ(d->picture()->width(), 8);
    EXPECT_NE(decoderThread, std::this_thread::get_id());
    EXPECT_EQ(client->pending(), 0u);
}

TEST(PictureDecoderTest, HeaderIsCheckedBeforeDecoding) {
    struct Case {
        std::string bytes;
        bool ok;
    };
    const std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
    const Case cases[] = {
        {test::TestServer::png(4096, 1), true},
        {test::TestServer::png(4097, 1), false},
        {test::TestServer::png(2, 2).substr(0, 30), false},
        {gif, false},
        {"<html>not a picture</html>", false},
        // A Huffman table declaring 4080 codes: the decoder has room for 256 (found by fuzz_picture).
        {std::string("\xff\xd8\xff\xc4\x00\x13\x00", 7) + std::string(16, '\xff'), false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string why;
        auto p = PictureDecoder::decode(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(),
                                        &why);
        EXPECT_EQ(p != nullptr, c.ok) << why;
        EXPECT_EQ(why.empty(), c.ok);
    }
}

// Pictures the fuzzer made that took the decoder into undefined behaviour (a read far past a
// Huffman table, a copy to a null pointer, a signed overflow), and real pictures of each JPEG
// kind the header checks must let through. Under the sanitizers a fault here fails the test.
TEST(PictureDecoderTest, CraftedPicturesAreRefusedAndRealOnesDecode) {
    struct Case {
        const char* file;
        const char* refusal; // a part of the reason; null for a picture that decodes
    };
    const Case cases[] = {
        {"jpeg-undefined-table.jpg", "does not define"},
        {"png-empty-idat.bin", "image data chunk is empty"},
        {"jpeg-dc-overflow.jpg", "broken picture"},
        {"tiny.jpg", nullptr},
        {"progressive.jpg", nullptr},
        {"restart-markers.jpg", nullptr},
        {"subsampled.jpg", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(PICTURE_SEEDS) + "/" + c.file, std::ios::binary);
        ASSERT_TRUE(in);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::string why;
        auto p = PictureDecoder::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &why);
        if (c.refusal) {
            EXPECT_EQ(p, nullptr);
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
        } else {
            ASSERT_NE(p, nullptr) << why;
        }
    }
}

TEST(NetworkTest, OverrideWinsOverTheMachine) {
    Network::setOverride(false);
    EXPECT_FALSE(Network::reachable());
    Network::setOverride(true);
    EXPECT_TRUE(Network::reachable());
    Network::setOverride(std::nullopt);
    EXPECT_EQ(Network::reachable(), Network::machineOnline());
}

} // namespace
} // namespace dh
