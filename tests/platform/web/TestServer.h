#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace dh::test {

// A web server on the loopback interface, for tests only. It serves the texts given to serve() and
// a fixed set of hostile answers:
//   /404            not found
//   /hang           never answers (until the server stops)
//   /dribble        one byte a second, forever
//   /endless        an endless body, as fast as it goes
//   /to-file        redirects to file:///etc/passwd
//   /to-ftp         redirects to ftp://127.0.0.1/
//   /loop           redirects to itself
//   /redirect/N     N redirects, then "arrived"
//   /huge.png       a PNG header claiming 100000 x 100000 pixels
//   /picture.png    a real 8 x 4 PNG; /picture512.png a 512 x 512 one
class TestServer {
public:
    TestServer();
    ~TestServer();
    std::string url(const std::string& path) const;
    void serve(const std::string& path, std::string body, std::string type = "application/xml");
    // How many requests reached each path.
    int hits(const std::string& path) const;

    static std::string png(int width, int height);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    std::map<std::string, std::pair<std::string, std::string>> bodies_;
    std::map<std::string, int> hits_;
};

} // namespace dh::test
