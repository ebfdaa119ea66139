/*
 * Runs an HTTP server on a thread of its own for the web client tests. The constructor registers
 * the routes, binds a free loopback port and returns once the loop is running, so url() can be
 * used straight away. Requests are counted before routing, and a path that no fixed route matches
 * is looked up among the bodies given to serve(). lock_ guards the counts and bodies, which test
 * and server threads share; stopping_ ends the slow answers so that the destructor can join.
 */
#include "platform/web/TestServer.h"

#include <chrono>
#include <httplib.h>
#include <vector>

#include "platform/render/PngEncoder.h"

namespace dh::test {

std::string TestServer::png(int width, int height) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height * 4));
    // The product wraps at 256, so byte 37 holds 259 - 256 = 3: a pattern that is the same in
    // every run.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<unsigned char>(i * 7);
    return encodePng(rgba.data(), width, height);
}

namespace {

// The 8-byte signature and an IHDR chunk for 100000 x 100000 pixels of 8-bit RGBA; no data follows.
std::string hugePngHeader() {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // The length is passed because a plain C string would end at the first zero byte. 0x0d is the
    // chunk's size, 13: two 4-byte dimensions and 5 bytes of format.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // Width, then height, each big-endian: 0x000186a0 is 100000.
    for (int i = 0; i < 2; ++i)
        s += std::string("\x00\x01\x86\xa0", 4);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    s += std::string("\0\0\0\0", 4);
    return s;
}

} // namespace

TestServer::TestServer() : server_(std::make_unique<httplib::Server>()) {
    auto& s = *server_;
    s.set_keep_alive_max_count(1);
    // Counted as each request arrives, so that a test reads the count once its client is done.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        // Released on return, before the route's handler runs, so the catch-all route can take the
        // same lock.
        std::lock_guard<std::mutex> g(lock_);
        ++hits_[req.path];
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
        while (!stopping_)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        res.status = 503;
    });
    s.Get("/dribble", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/xml", [this](std::size_t, httplib::DataSink& sink) {
            // 50 waits of 20 ms make about a second per byte, yet a stop is noticed within one
            // wait.
            for (int i = 0; i < 50 && !stopping_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return !stopping_ && sink.write("<", 1);
        });
    });
    s.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/xml", [this](std::size_t, httplib::DataSink& sink) {
            static const std::string block(64 * 1024, 'x');
            return !stopping_ && sink.write(block.data(), block.size());
        });
    });
    s.Get("/to-file",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    s.Get("/to-ftp",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/"); });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // /redirect/2 leads to /redirect/1, then to /redirect/0, which answers: two redirects.
    s.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const int n = std::stoi(req.matches[1]);
        if (n <= 0)
            res.set_content("arrived", "text/plain");
        else
            res.set_redirect("/redirect/" + std::to_string(n - 1));
    });
    s.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(hugePngHeader(), "image/png");
    });
    s.Get("/picture.png",
          [](const httplib::Request&, httplib::Response& res) { res.set_content(png(8, 4), "image/png"); });
    s.Get("/picture512.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(png(512, 512), "image/png");
    });
    // Routes are tried in the order they were registered, so this one has to stay last; a body
    // served under a fixed path such as /loop is never reached.
    s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> g(lock_);
        auto it = bodies_.find(req.path);
        if (it == bodies_.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second.first, it->second.second.c_str());
    });
    port_ = s.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the loop runs would be lost, and the join would wait for ever.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    // Set before the join: the loop's thread waits for running handlers, and /hang returns only
    // once it sees this flag.
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestServer::serve(const std::string& path, std::string body, std::string type) {
    std::lock_guard<std::mutex> g(lock_);
    bodies_[path] = {std::move(body), std::move(type)};
}

int TestServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> g(lock_);
    // A lookup with find() adds no entry for a path that was never requested; such a path counts
    // as 0.
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

} // namespace dh::test
