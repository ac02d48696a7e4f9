#pragma once
// A shared library that only some commands need, loaded when one of them first runs rather
// than at start-up, so that the program does not pay for loading and relocating it (and what
// it pulls in) on every start.
//
// A wrapper file keeps a table of the functions it calls, each typed from the library's own
// declaration:
//   struct CurlApi {
//       TLazyLibrary lib{"libcurl", {"libcurl.so.4"}};
//       PICTAVO_LAZY_FUNCTION(lib, easy_init, curl_easy_init);
//   };
// and reaches it through LazyTable<CurlApi>(); the table's constructor throws ELibraryMissing,
// naming the library and the reason, when the library or one of the functions is not there.

#include "platform/core/Exceptions.h"

#include <initializer_list>
#include <string>
#include <vector>

PICTAVO_EXCEPTION(ELibraryMissing, Exception);

class TLazyLibrary {
public:
    // Whether the library leaves memory with this object. Most stay: the program may still hold
    // their objects and callbacks.
    enum TLifetime { KeptLoaded, UnloadedWithObject };

    // what names the library in messages; the names are tried in order.
    TLazyLibrary(const char* what, std::initializer_list<const char*> sonames, TLifetime lifetime = KeptLoaded);
    TLazyLibrary(const char* what, std::vector<std::string> sonames, TLifetime lifetime = KeptLoaded);
    ~TLazyLibrary();
    TLazyLibrary(const TLazyLibrary&) = delete;
    TLazyLibrary& operator=(const TLazyLibrary&) = delete;

    // The address of a function of the library, loading it first; throws ELibraryMissing.
    void* Symbol(const char* name);

    template <class F>
    F Function(const char* name) {
        return reinterpret_cast<F>(Symbol(name));
    }

    // A module of the program: the file in the running executable's folder (where the
    // program's own modules are installed), then the bare name, found through the run path.
    static std::vector<std::string> ProgramModule(const char* file);
    // The running executable's folder with its trailing slash; empty when it cannot be read.
    static std::string ExecutableFolder();

private:
    std::string what_;
    std::vector<std::string> sonames_;
    TLifetime lifetime_;
    void* handle_ = nullptr;
};

// The one table of its kind, built (and its library loaded) by the first call; after an
// ELibraryMissing the next call tries again.
template <class Api>
const Api& LazyTable() {
    static const Api api;
    return api;
}

// A member of a wrapper's function table: member points at the library's function symbol.
#define PICTAVO_LAZY_FUNCTION(lib, member, symbol) \
    decltype(&::symbol) member = lib.Function<decltype(&::symbol)>(#symbol)
