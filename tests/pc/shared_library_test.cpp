// Back-end libraries loaded when first used: a library or a function that is missing leaves
// nothing bound, so that the back end stands aside.
#include "pc/shared_library.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

#define TEXT_FUNCTIONS(F) F(strlen) F(strspn)

struct Text {
    TEXT_FUNCTIONS(CDARCHIV_FUNCTION_POINTER)
};

TEST(SharedLibrary, BindsAllFunctionsOrNone) {
    const auto c = pc::bindLibrary<Text>("libc.so.6", [](const pc::SharedLibrary& library, Text& functions) {
        return true TEXT_FUNCTIONS(CDARCHIV_BIND_FUNCTION);
    });
    ASSERT_TRUE(c);
    EXPECT_EQ(c->strlen("PEGASUS"), 7u);

    const auto missingLibrary = pc::bindLibrary<Text>("libcdarchiv-nowhere.so.1", [](const pc::SharedLibrary& library, Text& functions) {
        return true TEXT_FUNCTIONS(CDARCHIV_BIND_FUNCTION);
    });
    EXPECT_FALSE(missingLibrary);

    const auto missingFunction = pc::bindLibrary<Text>("libc.so.6", [](const pc::SharedLibrary& library, Text& functions) {
        return library.bind(functions.strlen, "strlen") && library.bind(functions.strspn, "cdarchiv_nowhere");
    });
    EXPECT_FALSE(missingFunction);
}

}  // namespace
