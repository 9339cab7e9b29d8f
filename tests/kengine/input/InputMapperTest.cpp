// The key mapper: lookups with the modifiers held, the release rule of
// commands 59 to 62, the key texts, rebinding, the tables' order and the
// key names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "KSingletonScope.h"
#include "input/InputManager.h"
#include "input/InputMapper.h"
#include "PlatformInput.h"
#include "PlatformText.h"

namespace {

std::string InputMapperNarrow(const KBasicString& s) { return Platform::Utf16ToUtf8(std::u16string(s.View())); }

class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override { m_pInput = m_Singletons.Fresh<CInputManager>(); }
    // The mapper's log of what one call did.
    std::vector<std::string> Take() {
        std::vector<std::string> log;
        log.swap(m_Mapper.m_vecLog);
        return log;
    }
    std::string Text(int (CInputMapper::*getter)(const KBasicString&, KBasicString&), const char16_t* name,
                     int expected) {
        KBasicString text(u"stale");
        EXPECT_EQ((m_Mapper.*getter)(KBasicString(name), text), expected) << InputMapperNarrow(KBasicString(name));
        return InputMapperNarrow(text);
    }

    KSingletonScope m_Singletons;
    CInputManager* m_pInput = nullptr;
    CTestInputMapper m_Mapper;
};

using MapperLog = std::vector<std::string>;

TEST_F(InputMapperTest, PressesAndReleasesLookUpTheCombinationOfTheModifiersHeld) {
    struct Case {
        uint8_t state;  // the input manager's state byte
        int32_t key;
        MapperLog down, up;
    } const cases[] = {
        {0x00, 0x3B, {"down 1"}, {"up 1"}},
        {0x21, 0x3B, {"down 11"}, {"up 11"}},  // Ctrl+F1 is 0x203B; the left button is left out
        {0x60, 0x3B, {"down 12"}, {"up 12"}},  // Ctrl+Shift+F1
        {0x16, 0x4C, {"down 13"}, {"up 13"}},  // Alt+NUM5 with buttons held
        {0x40, 0x3B, {}, {}},                  // Shift+F1: unbound
        {0x00, 0x1C, {"down 39"}, {"up 39"}},  // Enter
        {0x00, 0x9C, {"down 39"}, {}},         // keypad Enter: Enter's command on the press only
        {0x20, 0x9C, {}, {}},                  // Ctrl+keypad Enter: nothing bound to Ctrl+Enter
        {0x00, 0x32, {"down 59"}, {"up 59"}},  // M: command 59
        {0x20, 0x32, {}, {"up 59"}},           // Ctrl held: the release still runs 59 by the bare key
        {0x50, 0x30, {}, {"up 62"}},           // Alt+Shift held over B: 62
        {0x00, 0x103B, {"down 1"}, {"up 1"}},  // only the key's low byte counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "state " << int(c.state) << " key " << c.key);
        m_pInput->m_byInputState = c.state;
        m_Mapper.m_nAnswer = 5;
        EXPECT_EQ(m_Mapper.OnKeyDown(c.key), c.down.empty() ? 0 : 5);
        EXPECT_EQ(Take(), c.down);
        // The bare-key rule answers 1 whatever the command's own answer.
        const bool bareRule = !c.up.empty() && (c.up[0] == "up 59" || c.up[0] == "up 62");
        EXPECT_EQ(m_Mapper.OnKeyUp(c.key), c.up.empty() ? 0 : (bareRule ? 1 : 5));
        EXPECT_EQ(Take(), c.up);
    }

    // A binding of keypad Enter itself is found on the release; the press
    // still runs Enter's command.
    m_pInput->m_byInputState = 0;
    m_Mapper.UpdateKeyMapping(40, 0x009C);
    m_Mapper.OnKeyUp(0x9C);
    EXPECT_EQ(Take(), (MapperLog{"up 40"}));
    m_Mapper.OnKeyDown(0x9C);
    EXPECT_EQ(Take(), (MapperLog{"down 39"}));

    // Commands 59 to 62 bound only with a modifier go the usual way; 63 has
    // no bare-key rule.
    CTestInputMapper other({{u"MAP", 60, 0x2032}, {u"NEXT", 63, 0x0031}});
    other.m_nAnswer = 0;
    m_pInput->m_byInputState = 0x20;
    EXPECT_EQ(other.OnKeyUp(0x32), 0);
    EXPECT_EQ(other.m_vecLog, (MapperLog{"up 60"}));
    EXPECT_EQ(other.OnKeyUp(0x31), 0);
    EXPECT_EQ(other.m_vecLog.size(), 1u) << "Ctrl+N is not bound";

    // The pre-processing lookup is the press's, answered by PreProcessCommand.
    m_pInput->m_byInputState = 0;
    m_Mapper.m_nAnswer = 1;
    EXPECT_EQ(m_Mapper.PreOnKeyDown(0xB7), 1);
    EXPECT_EQ(m_Mapper.PreOnKeyDown(0x9C), 1);
    EXPECT_EQ(m_Mapper.PreOnKeyDown(0x1E), 0);
    EXPECT_EQ(Take(), (MapperLog{"pre 70", "pre 39"}));
}

TEST_F(InputMapperTest, KeyTextsOfCommandsAndCommandNames) {
    struct Case {
        const char16_t* name;
        uint16_t command;
        const char* display;  // null: no display text
        int longAnswer;
        const char* longText;
        int shortAnswer;
        const char* shortText;
    } const cases[] = {
        {u"FUNCTION_1", 1, "F1", 1, "F1", 1, "F1"},
        {u"FUNCTION_2_1", 11, "CTRL+F1", 1, "CTRL-F1", 1, "C-F1"},
        {u"BOTH_MODIFIERS", 12, "CTRL+SHIFT+F1", 1, "F1", 1, "F1"},  // no prefix for two modifiers
        {u"PET_5", 13, "ALT+NUM5", 1, "ALT-NUM5", 1, "A-N5"},
        {u"CHAT_INPUT_FUCUS", 39, "ENTER", 1, "ENTER", 1, "ENT.."},
        {u"SHOT", 70, "PRTSCR", 1, "PRTSCR", 1, "PRT.."},
        {u"UNBOUND", 90, nullptr, 0, "", 0, ""},
        {u"NOT_REGISTERED", 0, nullptr, 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(InputMapperNarrow(KBasicString(c.name)));
        KBasicString display;
        EXPECT_EQ(m_Mapper.GetStrByCmd(c.command, display), c.display ? 1 : 0);
        if (c.display) {
            EXPECT_EQ(InputMapperNarrow(display), c.display);
        }
        EXPECT_EQ(Text(&CInputMapper::GetKeyStrByCmdStr, c.name, c.longAnswer), c.longText);
        EXPECT_EQ(Text(&CInputMapper::GetKeyShortStrByCmdStr, c.name, c.shortAnswer), c.shortText);
    }
    uint16_t key = 0;
    ASSERT_EQ(m_Mapper.GetKeyByCmd(11, key), 1);
    EXPECT_EQ(key, 0x203B);
    EXPECT_EQ(m_Mapper.GetKeyByCmd(90, key), 0);

    // A key without a name: the display text and the key text keep their
    // prefixes alone, and the key text answers 0.
    CTestInputMapper nameless({{u"ISO_KEY", 20, 0x2056}, {u"SHIFTED", 21, 0x4056}});
    KBasicString text;
    ASSERT_EQ(nameless.GetStrByCmd(20, text), 1);
    EXPECT_EQ(InputMapperNarrow(text), "CTRL+");
    EXPECT_EQ(nameless.GetKeyStrByCmdStr(KBasicString(u"ISO_KEY"), text), 0);
    EXPECT_EQ(InputMapperNarrow(text), "CTRL-");
    EXPECT_EQ(nameless.GetKeyShortStrByCmdStr(KBasicString(u"SHIFTED"), text), 0);
    EXPECT_EQ(InputMapperNarrow(text), "S-");

    // Long names by code: keypad Enter and codes outside the table have none.
    for (int32_t code : {0x9C, 0x00, 0x56, 256, -1, 0x103B}) {
        KBasicString name(u"kept");
        EXPECT_EQ(m_Mapper.GetStrByKey(code, name), 0) << code;
        EXPECT_EQ(InputMapperNarrow(name), "kept");
    }
}

TEST_F(InputMapperTest, RebindingLeavesTheDisplacedCommandWithoutAKey) {
    m_pInput->m_byInputState = 0;
    // Command 1 (F1) takes Ctrl+F1 from command 11.
    EXPECT_EQ(m_Mapper.UpdateKeyMapping(1, 0x203B), 1);
    uint16_t key = 0xFFFF;
    ASSERT_EQ(m_Mapper.GetKeyByCmd(1, key), 1);
    EXPECT_EQ(key, 0x203B);
    ASSERT_EQ(m_Mapper.GetKeyByCmd(11, key), 1);
    EXPECT_EQ(key, 0) << "the displaced command is left at 0";
    EXPECT_EQ(m_Mapper.m_mapKeyToCmd.FindValue(0x003B), nullptr) << "the old key of command 1 is free";
    ASSERT_NE(m_Mapper.m_mapKeyToCmd.FindValue(0x203B), nullptr);
    EXPECT_EQ(*m_Mapper.m_mapKeyToCmd.FindValue(0x203B), 1);
    m_Mapper.OnKeyDown(0x3B);
    m_pInput->m_byInputState = 0x20;
    m_Mapper.OnKeyDown(0x3B);
    EXPECT_EQ(Take(), (MapperLog{"down 1"}));

    // The display texts are the caller's to rebuild.
    KBasicString text;
    ASSERT_EQ(m_Mapper.GetStrByCmd(1, text), 1);
    EXPECT_EQ(InputMapperNarrow(text), "F1");
    m_Mapper.CreateCmdToStrMap();
    ASSERT_EQ(m_Mapper.GetStrByCmd(1, text), 1);
    EXPECT_EQ(InputMapperNarrow(text), "CTRL+F1");
    EXPECT_EQ(m_Mapper.GetStrByCmd(11, text), 0);

    // A command without a key gets one; nobody else is touched.
    EXPECT_EQ(m_Mapper.UpdateKeyMapping(90, 0x0039), 1);
    ASSERT_EQ(m_Mapper.GetKeyByCmd(90, key), 1);
    EXPECT_EQ(key, 0x0039);
    ASSERT_EQ(m_Mapper.GetKeyByCmd(39, key), 1);
    EXPECT_EQ(key, 0x001C);
}

TEST_F(InputMapperTest, TheTablesOrderDecidesWhichOfSeveralKeysACommandShows) {
    // Every table starts with 193 buckets.
    for (uint32_t buckets : {m_Mapper.m_mapKeyToCmd.GetBucketCount(), m_Mapper.m_mapCmdToKey.GetBucketCount(),
                             m_Mapper.m_mapCmdToStr.GetBucketCount(), m_Mapper.m_mapKeyName.GetBucketCount(),
                             m_Mapper.m_mapKeyText.GetBucketCount(), m_Mapper.m_mapKeyShortText.GetBucketCount(),
                             m_Mapper.m_mapCmdName.GetBucketCount(), m_Mapper.m_mapCmdId.GetBucketCount()})
        EXPECT_EQ(buckets, 193u);

    // Alt+1 (0x1002, bucket 45) comes before B (0x0030, bucket 48); in one
    // bucket the later binding comes first: PGDN (0xD1 = 16 + 193) before Q
    // (0x10).
    CTestInputMapper mapper({{u"SIT", 7, 0x0030}, {u"SIT_TOO", 7, 0x1002}, {u"RUN", 8, 0x0010}, {u"RUN_TOO", 8, 0x00D1}});
    uint16_t key = 0;
    ASSERT_EQ(mapper.GetKeyByCmd(7, key), 1);
    EXPECT_EQ(key, 0x1002);
    ASSERT_EQ(mapper.GetKeyByCmd(8, key), 1);
    EXPECT_EQ(key, 0x00D1);
    KBasicString text;
    ASSERT_EQ(mapper.GetStrByCmd(7, text), 1);
    EXPECT_EQ(InputMapperNarrow(text), "ALT+1");
    ASSERT_EQ(mapper.GetKeyStrByCmdStr(KBasicString(u"SIT"), text), 1);
    EXPECT_EQ(InputMapperNarrow(text), "ALT-1");
    ASSERT_EQ(mapper.GetStrByCmd(8, text), 1);
    EXPECT_EQ(InputMapperNarrow(text), "PGDN");
    // Both keys still run the command.
    m_pInput->m_byInputState = 0;
    mapper.OnKeyDown(0x30);
    mapper.OnKeyDown(0x10);
    EXPECT_EQ(mapper.m_vecLog, (MapperLog{"down 7", "down 8"}));
}

TEST_F(InputMapperTest, EveryNamedKeyRoundTripsFromItsScancode) {
    // USB usage (SDL scancode), long name, short name where it differs.
    struct Case {
        uint32_t usage;
        const char16_t* name;
        const char16_t* shortName;
    } const cases[] = {
        {58, u"F1", nullptr},  {59, u"F2", nullptr},  {60, u"F3", nullptr},  {61, u"F4", nullptr},
        {62, u"F5", nullptr},  {63, u"F6", nullptr},  {64, u"F7", nullptr},  {65, u"F8", nullptr},
        {66, u"F9", nullptr},  {67, u"F10", nullptr}, {68, u"F11", nullptr}, {69, u"F12", nullptr},
        {70, u"PRTSCR", u"PRT.."}, {71, u"SCROLL", u"SCR.."}, {72, u"PAUSE", u"PAU.."}, {53, u"`", nullptr},
        {30, u"1", nullptr}, {31, u"2", nullptr}, {32, u"3", nullptr}, {33, u"4", nullptr}, {34, u"5", nullptr},
        {35, u"6", nullptr}, {36, u"7", nullptr}, {37, u"8", nullptr}, {38, u"9", nullptr}, {39, u"0", nullptr},
        {45, u"-", nullptr}, {46, u"=", nullptr}, {49, u"\\", nullptr}, {42, u"BACKSPACE", u"BAC.."},
        {43, u"TAB", nullptr}, {20, u"Q", nullptr}, {26, u"W", nullptr}, {8, u"E", nullptr}, {21, u"R", nullptr},
        {23, u"T", nullptr}, {28, u"Y", nullptr}, {24, u"U", nullptr}, {12, u"I", nullptr}, {18, u"O", nullptr},
        {19, u"P", nullptr}, {47, u"[", nullptr}, {48, u"]", nullptr}, {40, u"ENTER", u"ENT.."},
        {57, u"CAPSLOCK", u"CAP.."}, {4, u"A", nullptr}, {22, u"S", nullptr}, {7, u"D", nullptr},
        {9, u"F", nullptr}, {10, u"G", nullptr}, {11, u"H", nullptr}, {13, u"J", nullptr}, {14, u"K", nullptr},
        {15, u"L", nullptr}, {51, u";", nullptr}, {52, u"'", nullptr}, {29, u"Z", nullptr}, {27, u"X", nullptr},
        {6, u"C", nullptr}, {25, u"V", nullptr}, {5, u"B", nullptr}, {17, u"N", nullptr}, {16, u"M", nullptr},
        {54, u",", nullptr}, {55, u".", nullptr}, {56, u"/", nullptr}, {44, u"SPACE", u"SPA.."},
        {73, u"INSERT", u"INS.."}, {76, u"DELETE", u"DEL.."}, {74, u"HOME", nullptr}, {77, u"END", nullptr},
        {75, u"PGUP", nullptr}, {78, u"PGDN", nullptr}, {82, u"UP", nullptr}, {81, u"DOWN", nullptr},
        {80, u"LEFT", nullptr}, {79, u"RIGHT", u"RIG.."}, {83, u"NUMLOC", u"NLO.."}, {89, u"NUM1", u"N1"},
        {90, u"NUM2", u"N2"}, {91, u"NUM3", u"N3"}, {92, u"NUM4", u"N4"}, {93, u"NUM5", u"N5"},
        {94, u"NUM6", u"N6"}, {95, u"NUM7", u"N7"}, {96, u"NUM8", u"N8"}, {97, u"NUM9", u"N9"},
        {98, u"NUM0", u"N0"}, {87, u"NUMADD", u"NAD.."}, {86, u"NUMSUB", u"NSU.."}, {85, u"NUMSTA", u"NST.."},
        {99, u"NUMPER", u"NPE.."}, {84, u"NUMSLA", u"NSL.."},
    };
    static_assert(std::size(cases) == 93);
    int abbreviated = 0;
    for (const Case& c : cases) {
        const KBasicString name(c.name);
        SCOPED_TRACE(InputMapperNarrow(name));
        const uint8_t dik = Platform::DikFromScancode(c.usage);
        ASSERT_NE(dik, 0);
        KBasicString text;
        ASSERT_EQ(m_Mapper.GetStrByKey(dik, text), 1);
        EXPECT_EQ(InputMapperNarrow(text), InputMapperNarrow(name));
        const CInputMapper::SKeyMapData* info = m_Mapper.m_mapKeyName.FindValue(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->nKind, CInputMapper::KEYKIND_KEY);
        EXPECT_EQ(info->nCode, dik);
        const KBasicString* shortName = m_Mapper.m_mapKeyShortText.FindValue(dik);
        ASSERT_NE(shortName, nullptr);
        EXPECT_EQ(InputMapperNarrow(*shortName), InputMapperNarrow(KBasicString(c.shortName ? c.shortName : c.name)));
        if (c.shortName) ++abbreviated;
    }
    EXPECT_EQ(abbreviated, 26);
    EXPECT_EQ(m_Mapper.m_mapKeyName.Count(), 96u);
    EXPECT_EQ(m_Mapper.m_mapKeyText.Count(), 93u);
    EXPECT_EQ(m_Mapper.m_mapKeyShortText.Count(), 93u);
    for (const char16_t* modifier : {u"CTRL", u"ALT", u"SHIFT"}) {
        const CInputMapper::SKeyMapData* info = m_Mapper.m_mapKeyName.FindValue(KBasicString(modifier));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->nKind, CInputMapper::KEYKIND_MODIFIER);
    }
    EXPECT_EQ(m_Mapper.m_mapKeyName.FindValue(KBasicString(u"CTRL"))->nCode, 0x20);
    EXPECT_EQ(m_Mapper.m_mapKeyName.FindValue(KBasicString(u"ALT"))->nCode, 0x10);
    EXPECT_EQ(m_Mapper.m_mapKeyName.FindValue(KBasicString(u"SHIFT"))->nCode, 0x40);
}

// A mapping's key code: a key's code itself, a modifier's bits in the high
// byte, nothing for a record of another kind.
TEST(InputMapperKeyCodeTest, AKeyMapRecordGivesItsCodeByKind) {
    struct Case {
        int32_t kind, code;
        uint16_t expected;
    } const cases[] = {
        {CInputMapper::KEYKIND_KEY, 0x1E, 0x1E},
        {CInputMapper::KEYKIND_MODIFIER, 0x20, 0x2000},
        {0, 0x1E, 0},
        {3, 0x1E, 0},
    };
    for (const Case& c : cases) {
        const CInputMapper::SKeyMapData record{c.kind, c.code};
        EXPECT_EQ(record.GetKeyCode(), c.expected) << c.kind;
    }
}

}  // namespace
