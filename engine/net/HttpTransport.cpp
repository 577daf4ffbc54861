/*
 * Finds the transport library on first use and asks its exported function for each new transport.
 * The function pointer or the reason for failure is kept for the whole process, so a failed load
 * is not tried again.
 */
#include "engine/net/HttpTransport.h"

#include <SDL.h>
#include <dlfcn.h>

#include <mutex>
#include <vector>

namespace engine {

namespace {

// Opens the library once; later calls return what the first found.
MakeHttpTransportFn Load(std::string& error) {
    static std::once_flag once;
    static MakeHttpTransportFn make = nullptr;
    static std::string failure;
    // Concurrent first callers wait here until make and failure are settled; after that both are
    // only read.
    std::call_once(once, [] {
        std::vector<std::string> places;
        if (char* base = SDL_GetBasePath()) {
            places.push_back(std::string(base) + kHttpTransportLibrary);
            SDL_free(base);
        }
#ifdef NERIVO_HTTP_LIBRARY
        places.emplace_back(NERIVO_HTTP_LIBRARY);  // the build tree's
#endif
        for (const std::string& path : places) {
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* why = dlerror();
                // Keeps the first load error, so a later place that also fails to load does not
                // hide it.
                if (failure.empty()) failure = why ? why : path + ": cannot be loaded";
                continue;
            }
            make = reinterpret_cast<MakeHttpTransportFn>(dlsym(handle, kMakeHttpTransportSymbol));
            if (make) return;
            // The file loaded but lacks the symbol, which replaces any earlier load error.
            failure = path + " does not make HTTP transports";
        }
        if (places.empty()) failure = std::string(kHttpTransportLibrary) + " not found";
    });
    if (!make) error = "no network: " + failure;
    return make;
}

}  // namespace

std::unique_ptr<HttpTransport> HttpTransport::Make(const std::string& baseUrl,
                                                   const HttpTimeouts& timeouts,
                                                   std::string& error) {
    MakeHttpTransportFn make = Load(error);
    if (!make) return nullptr;
    // The library returns a raw pointer, owned from here on; the virtual destructor lets it be
    // deleted through the base class.
    return std::unique_ptr<HttpTransport>(make(baseUrl, timeouts));
}

}  // namespace engine
