/*
 * Opens libcurl at run time and fills a table with its functions. The first get runs load and
 * keeps the result, null included, so a failure is not tried again. load leaves its reason in a
 * shared string, which why returns, so why has something to tell only after get has given null.
 */
#include "platform/web/CurlLibrary.h"

#include <dlfcn.h>
#include <type_traits>

namespace dh {

namespace {

// libcurl's ABI has kept this name since 2006.
constexpr const char* kSoname = "libcurl.so.4";

// Built on first use, so it is ready even when get is called during static initialisation.
std::string& failure() {
    static std::string why;
    return why;
}

const CurlLibrary* load() {
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and the result kept; it may
        // be null.
        const char* e = dlerror();
        failure() = std::string("cannot load ") + kSoname + (e ? std::string(": ") + e : std::string());
        return nullptr;
    }
    static CurlLibrary lib;
    bool complete = true;
    auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        if (!fn) {
            // Binding carries on after a miss, so with several names missing the last one is
            // reported.
            failure() = std::string(kSoname) + " has no " + name;
            complete = false;
        }
    };
    bind(lib.global_init, "curl_global_init");
    bind(lib.easy_init, "curl_easy_init");
    bind(lib.easy_setopt, "curl_easy_setopt");
    bind(lib.easy_perform, "curl_easy_perform");
    bind(lib.easy_getinfo, "curl_easy_getinfo");
    bind(lib.easy_cleanup, "curl_easy_cleanup");
    bind(lib.easy_strerror, "curl_easy_strerror");
    bind(lib.multi_init, "curl_multi_init");
    bind(lib.multi_add_handle, "curl_multi_add_handle");
    bind(lib.multi_remove_handle, "curl_multi_remove_handle");
    bind(lib.multi_perform, "curl_multi_perform");
    bind(lib.multi_poll, "curl_multi_poll");
    bind(lib.multi_info_read, "curl_multi_info_read");
    bind(lib.multi_cleanup, "curl_multi_cleanup");
    bind(lib.slist_append, "curl_slist_append");
    bind(lib.slist_free_all, "curl_slist_free_all");
    if (!complete) return nullptr;
    // Has to come before other libcurl calls, and runs only when every pointer is bound.
    if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        failure() = "curl_global_init failed";
        return nullptr;
    }
    // The library stays loaded for the rest of the run: its handles may live until exit.
    return &lib;
}

} // namespace

const CurlLibrary* CurlLibrary::get() {
    // C++ makes concurrent first callers wait for this one initialisation, so load runs once.
    static const CurlLibrary* const lib = load();
    return lib;
}

const std::string& CurlLibrary::why() {
    return failure();
}

} // namespace dh
