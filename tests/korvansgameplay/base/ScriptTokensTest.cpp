// The token readers that the scripts and the world's ghost files share, and
// the script commands' readers answering the same.
#include <gtest/gtest.h>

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

}  // namespace
