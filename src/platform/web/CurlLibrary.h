#pragma once
#include <curl/curl.h>
#include <string>

namespace dh {

// libcurl, loaded when the network is first needed rather than with the program: it brings some
// forty libraries of its own (TLS, Kerberos, LDAP, ...), whose loading would otherwise hold up
// every start, also the ones that never go online. The functions used here, by their curl names
// without the "curl_" prefix.
class CurlLibrary {
public:
    // The loaded library, initialised once, for any thread; null when it cannot be loaded
    // (`why()` says why).
    static const CurlLibrary* get();
    static const std::string& why();

    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int* running);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int timeoutMs, int* ready);
    CURLMsg* (*multi_info_read)(CURLM*, int* left);
    CURLMcode (*multi_cleanup)(CURLM*);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

} // namespace dh
