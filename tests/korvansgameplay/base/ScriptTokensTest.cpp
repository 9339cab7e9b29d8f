// The token readers that the scripts and the world's ghost files share, and
// the script commands' readers answering the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/ScriptTokens.h"
#include "script/ScriptCmd.h"

namespace {

TEST(ScriptTokensTest, NumbersAndSwitchesReadAsTheLineFilesWriteThem) {
    const struct {
        const char16_t* token;
        int32_t asInt;
        float asFloat;
        int32_t asBool;
    } cases[] = {
        {u"12", 12, 12.0f, 0},
        {u"  -3", -3, -3.0f, 0},
        {u"1", 1, 1.0f, 1},
        {u"1.75", 1, 1.75f, 0},
        {u"-0.5", 0, -0.5f, 0},
        {u"7abc", 7, 7.0f, 0},
        {u"abc", 0, 0.0f, 0},
        {u"", 0, 0.0f, 0},
        {u"True", 0, 0.0f, 1},
        {u"true", 0, 0.0f, 1},
        {u"TRUE", 0, 0.0f, 1},
        {u"tRue", 0, 0.0f, 0},
        {u"False", 0, 0.0f, 0},
    };
    for (const auto& c : cases) {
        const KBasicString token(c.token);
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(ScriptTokenInt(token), c.asInt);
        EXPECT_FLOAT_EQ(ScriptTokenFloat(token), c.asFloat);
        EXPECT_EQ(ScriptTokenBool(token), c.asBool);
        EXPECT_EQ(KScriptCmd::ReadInt(token), c.asInt);
        EXPECT_FLOAT_EQ(KScriptCmd::ReadFloat(token), c.asFloat);
        EXPECT_EQ(KScriptCmd::ReadBool(token), c.asBool);
    }
}

// Plain decimals are read without the C library; every reading must be the
// very float atof gives of the narrowed text (the same bits), in the plain
// form and in the forms that go to atof.
TEST(ScriptTokensTest, FloatsAreTheCLibrarysToTheBit) {
    const char* texts[] = {
        "0", "-0", "+0", "0.1", "0.3", "-0.7", "1.", ".5", "-.25", "123456789012345", "1234567890123456",
        "0.000000000000001", "99999.99999", "3.14159265358979", "16777217", "0.1f", "1e3", "-1.5E-2", " 2.5",
        "2.5 ", "1.2.3", ".", "-", "+", "--1", "007.50", "4294967296.125", "0.30000000000000004",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::u16string wide(text, text + std::strlen(text));
        const float expected = static_cast<float>(std::atof(text));
        const float got = ScriptTokenFloat(KBasicString(wide.c_str()));
        uint32_t a = 0, b = 0;
        std::memcpy(&a, &expected, sizeof a);
        std::memcpy(&b, &got, sizeof b);
        EXPECT_EQ(a, b) << got << " against " << expected;
    }
    // A unit whose low byte is a digit reads as that digit, as the narrowing
    // copy leaves it; one whose low byte is 0 ends the text there.
    EXPECT_FLOAT_EQ(ScriptTokenFloat(KBasicString(u"1\u0132")), 12.0f);
    EXPECT_FLOAT_EQ(ScriptTokenFloat(KBasicString(u"3\u01005")), 3.0f);
}

}  // namespace
