// A codec whose library cannot be loaded fails as a damaged file does: with the codecs' own
// exception, which the loaders and savers turn into their error text, naming the library.
#include "platform/imaging/codecs/Codec.h"

#include <gtest/gtest.h>

#include <string>

#include <zlib.h>

namespace {

struct AbsentApi {
    TLazyLibrary lib{"libpictavo-absent", {"libpictavo-absent.so.9"}};
    PICTAVO_LAZY_FUNCTION(lib, version, zlibVersion);
};

TEST(CodecLibrary, AMissingLibraryIsACodecFailureThatNamesIt) {
    // The second use tries to load it again and fails the same way.
    for (int use = 0; use < 2; ++use) {
        try {
            IELibrary<AbsentApi>();
            ADD_FAILURE() << "the absent library was found";
        } catch (const EIEException& e) {
            EXPECT_NE(std::string(e.what()).find("libpictavo-absent"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
