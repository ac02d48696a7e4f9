#include "platform/core/LazyLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include <zlib.h>

namespace {

struct ZlibApi {
    TLazyLibrary lib;
    PICTAVO_LAZY_FUNCTION(lib, version, zlibVersion);
    PICTAVO_LAZY_FUNCTION(lib, crc32, crc32);
    explicit ZlibApi(std::initializer_list<const char*> sonames) : lib("zlib", sonames) {}
};

TEST(LazyLibrary, TheFunctionsOfTheFirstNameThatLoadsAreTheLibrarysOwn) {
    for (const auto& sonames : {std::initializer_list<const char*>{"libz.so.1"},
                                std::initializer_list<const char*>{"libpictavo-absent.so.9", "libz.so.1"}}) {
        const ZlibApi api(sonames);
        EXPECT_STREQ(api.version(), zlibVersion());
        const Bytef text[] = "123456789";
        EXPECT_EQ(api.crc32(0, text, 9), 0xCBF43926u);
    }
}

TEST(LazyLibrary, AMissingLibraryOrFunctionIsAnErrorThatNamesIt) {
    struct Case {
        const char* soname;
        const char* symbol;
        const char* named;  // what the message must name
    };
    for (const Case& c : {Case{"libpictavo-absent.so.9", "zlibVersion", "libpictavo-absent.so.9"},
                          Case{"libz.so.1", "pictavo_absent_function", "pictavo_absent_function"}}) {
        TLazyLibrary lib("the absent thing", {c.soname});
        try {
            lib.Symbol(c.symbol);
            ADD_FAILURE() << c.soname << " " << c.symbol << " was found";
        } catch (const ELibraryMissing& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("the absent thing"), std::string::npos) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        }
    }
}

}  // namespace
