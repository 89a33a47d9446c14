// The texts the web back end trades with the page: the game's Latin-1 goes out as UTF-8,
// and what the player types comes back in Latin-1, with '?' for what Latin-1 cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/json_text.h"

namespace {

using platform::web::Latin1FromUtf8;
using platform::web::Utf8FromLatin1;

struct TextCase {
    const char* name;
    std::string utf8;
    std::string latin1;
};

class TypedText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TypedText, ComesBackInLatin1) { EXPECT_EQ(Latin1FromUtf8(GetParam().utf8), GetParam().latin1); }

INSTANTIATE_TEST_SUITE_P(
    Page, TypedText,
    ::testing::Values(TextCase{"Digits", "12", "12"}, TextCase{"Empty", "", ""},
                      TextCase{"AccentedLetter", "caf\xC3\xA9", "caf\xE9"},
                      TextCase{"BeyondLatin1", "\xE2\x82\xAC" "5", "?5"},       // the euro sign
                      TextCase{"FourBytes", "\xF0\x9F\x98\x80!", "?!"},         // an emoji
                      TextCase{"CutShort", "7\xC3", "7?"}, TextCase{"StrayContinuation", "\x80" "1", "?1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TypedText, EveryLatin1TextComesBackAsItWent) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += char(c);
    EXPECT_EQ(Latin1FromUtf8(Utf8FromLatin1(all)), all);
}

}  // namespace
