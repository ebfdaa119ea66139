/*
 * Checks a web address, records it and, when launching is on, starts the desktop opener for it.
 * Child process ids are kept until the step finds them finished, so opening does not wait for the
 * browser.
 */
#include "platform/services/UrlOpener.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/Log.h"

extern char** environ;

namespace dh {

bool UrlOpener::acceptable(const std::string& url) {
    // Schemes are case-insensitive: "HTTPS://" is the same address.
    std::string head = url.substr(0, 8);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool scheme = head.starts_with("https://") || head.starts_with("http://");
    if (!scheme || url.size() > 2048) return false;
    const std::size_t hostStart = url.find("//") + 2;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool UrlOpener::open(const std::string& url) {
    if (!acceptable(url)) {
        Log::line("open url: refused '" + url.substr(0, 200) + "': only http and https addresses open");
        return false;
    }
    world().recordEvent("url", {{"url", url}});
    // With launching off, recording the event counts as success.
    if (!launch_) return true;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::line("open url: no desktop opener (xdg-open) to show " + url);
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlOpener::step(World&) {
    // waitpid gives 0 while the child still runs; its id or an error both mean there is nothing
    // left to wait for.
    std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

static const bool registered = World::registerSystem(typeid(UrlOpener), [] { return std::make_unique<UrlOpener>(); });

} // namespace dh
