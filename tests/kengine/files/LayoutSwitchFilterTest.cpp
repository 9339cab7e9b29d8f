// The tree builder keeps a layout element marked with a Switch attribute
// only when the feature switch it names is as asked (on, or off with "!"),
// and drops the attribute from what it keeps; comments stay text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ConfigTreeWriter.h"

using namespace GameTreeWriter;

namespace {

TEST(LayoutSwitchFilter, ElementsFollowTheirSwitches) {
    const ConfigFile on = ConfigFile::FromUtf8("[OPTION]\nA=1\nB=0\n");
    const struct {
        const char* name;
        std::string text;
        const ConfigFile* switches;
        std::optional<std::string> filtered;
    } cases[] = {
        {"kept when on", "<W>\n  <C Switch=\"A\" X=\"1\"/>\n</W>\n", &on, "<W>\n  <C X=\"1\"/>\n</W>\n"},
        {"dropped when off", "<W>\n  <C Switch=\"B\" X=\"1\"/>\n  <D/>\n</W>\n", &on, "<W>\n  <D/>\n</W>\n"},
        {"negated", "<W>\n  <C Switch=\"!A\"/>\n  <C Switch=\"!B\"/>\n</W>\n", &on, "<W>\n  <C/>\n</W>\n"},
        {"no switches file: every switch off", "<W>\n  <C Switch=\"A\"/>\n  <C Switch=\"!A\"/>\n</W>\n", nullptr,
         "<W>\n  <C/>\n</W>\n"},
        {"a dropped element takes its children, nested ones of its name too",
         "<W>\n  <C Switch=\"B\">\n    <C>\n      <C/>\n    </C>\n    <E/>\n  </C>\n  <D/>\n</W>\n", &on,
         "<W>\n  <D/>\n</W>\n"},
        {"an attribute on a later line of the tag",
         "<W>\n  <C X=\"1\"\n     Switch=\"B\"/>\n  <D/>\n</W>\n", &on, "<W>\n  <D/>\n</W>\n"},
        {"comments are text", "<!-- Switch=\"B\" here -->\n<W/>\n", &on, "<!-- Switch=\"B\" here -->\n<W/>\n"},
        {"an element without its end", "<W>\n  <C Switch=\"B\">\n", &on, std::nullopt},
        {"a name that is no switch is off", "<C Switch=\"NONE\"/>\n<D/>\n", &on, "<D/>\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(FilterLayoutSwitches(c.text, c.switches), c.filtered) << c.name;
}

}  // namespace
