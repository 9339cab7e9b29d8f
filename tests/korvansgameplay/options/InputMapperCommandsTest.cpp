// The game's key mapper: its commands and default keys, the way keys reach
// it through the input manager, what the commands do by game state, the
// messages they send, and the saved mapping in KbSet.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "base/DebugBoundingBoxMode.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "InputTestSupport.h"
#include "RecordingInputCommandTargets.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "audio/KAudioManager.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "base/SysFunctionManager.h"
#include "input/InputManager.h"
#include "login/LoginManager.h"
#include "guild/GuildManager.h"
#include "options/InputCommandTargets.h"
#include "options/KKbSetConfig.h"
#include "options/KOrvansInputMapper.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KViewport.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "ui/KWindowManager.h"
#include "world/MapManager.h"
#include "base/StringInfoManager.h"
#include "minigames/PlayerMiniGameState.h"

namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

// The modifier bits sit above the key code in the low byte: Ctrl and Alt with 0x3D make 0x303D.
// Values can be joined with | because the bits do not overlap.
constexpr uint16_t kCtrl = 0x2000, kAlt = 0x1000, kShift = 0x4000;

// Keeps the low byte of each character, which is enough for the plain ASCII names in test
// messages. The text must end with a zero and must not be null.
std::string NarrowText(const char16_t* text) {
    std::string out;
    for (const char16_t* p = text; *p; ++p) out += char(*p);
    return out;
}

// Looks the key up in the mapper's own table and gives 0 for an unbound key, so a table of cases
// can list 0 as the expected command for a key that must be free.
uint16_t CommandOfKey(KOrvansInputMapper& mapper, uint16_t key) {
    const uint16_t* command = mapper.m_mapKeyToCmd.FindValue(key);
    return command ? *command : 0;
}

// A mapper reads saved keys from KKbSetConfig when it is constructed. Each test therefore starts
// with a fresh, empty one, and a mapper made in the test body begins with the defaults.
class InputMapperCommandsTest : public GameTestFixture {
protected:
    InputMapperCommandsTest() { Singletons().Fresh<KKbSetConfig>(); }
};

TEST_F(InputMapperCommandsTest, DefaultKeysWithAndWithoutTheChinaSwitch) {
    KOrvansInputMapper mapper;
    // Names to ids and ids to names must have the same size; if two names shared an id, the second
    // map would be smaller.
    EXPECT_EQ(int32_t(mapper.m_mapCmdName.Count()), KOrvansInputMapper::kNamedCommandCount);
    EXPECT_EQ(int32_t(mapper.m_mapCmdId.Count()), KOrvansInputMapper::kNamedCommandCount);
    EXPECT_EQ(int32_t(mapper.m_mapKeyToCmd.Count()), KOrvansInputMapper::kDefaultBindingCount);
    struct Case {
        uint16_t key;
        uint16_t command;
    };
    // Ids without a constant in these tests are written as numbers. The ids 33 and 48 do have
    // default keys although they have no name, so they count as bindings but not as named
    // commands.
    const Case plain[] = {
        {0x3B, eICmd_Function1},          {kCtrl | 0x02, eICmd_Target1},     {0x17, eICmd_ToggleInventory},
        {0x30, eICmd_ToggleMobCollect},   {kShift | 0x10, 33},               {0xD3, 48},
        {kCtrl | kAlt | 0x3D, 110},       {kCtrl | 0x0C, eICmd_VolumeDown},  {0x52, 91},
        {kShift | 0x29, eICmd_ChannelPrivate}, {kCtrl | kAlt | 0x58, 119},   {kCtrl | kAlt | 0x07, 125},
    };
    for (const Case& c : plain) EXPECT_EQ(CommandOfKey(mapper, c.key), c.command) << std::hex << c.key;
    // Two spellings exist for one key: MakeKeyText() joins with '-' as in the saved file, while
    // GetStrByCmd() joins with '+' for the player to read.
    EXPECT_EQ(mapper.MakeKeyText(kCtrl | kAlt | 0x3D), KBasicString(u"CTRL-ALT-F3"));
    EXPECT_EQ(*mapper.m_mapCmdId.FindValue(110), KBasicString(u"PETCONTROLCMD3"));
    // Checks the return value, as 0 from GetKeyByCmd() is how a command without a key is told.
    uint16_t key = 1;
    EXPECT_EQ(mapper.GetKeyByCmd(eICmd_ToggleRandomMission, key), 0);
    KBasicString shown;
    ASSERT_EQ(mapper.GetStrByCmd(110, shown), 1);
    EXPECT_EQ(shown, KBasicString(u"CTRL+ALT+F3"));

    // The switch is read when the defaults are set, so changing it after construction needs
    // ResetDefaultMapping() to take effect.
    Switches().Set(FO_ENABLECHINADEFAULTHOTKEY, 1);
    mapper.ResetDefaultMapping();
    // This set replaces the plain one and does not add to it: TOGGLE_INVENTORY moves from 0x17 to
    // 0x30, which belonged to TOGGLE_MOBCOLLECT before, and both 0x17 and Ctrl with 0x02 end up
    // free.
    const Case china[] = {{0x02, eICmd_Function1}, {0x0B, 10},  {0x3B, eICmd_Target1}, {0x3F, 38},
                          {0x30, eICmd_ToggleInventory}, {0x2F, eICmd_ToggleMobCollect}, {kCtrl | 0x02, 0},
                          {0x17, 0}};
    for (const Case& c : china) EXPECT_EQ(CommandOfKey(mapper, c.key), c.command) << std::hex << c.key;
}

// Every key name reads back as the key text of its code, alone and behind
// each modifier prefix; the key codes of a few texts and the texts of a
// few key codes.
TEST_F(InputMapperCommandsTest, KeyTextsAndKeyCodesReadBothWays) {
    KOrvansInputMapper mapper;
    int32_t keys = 0;
    for (auto it = mapper.m_mapKeyName.Begin(); !it.IsEnd(); it.Next()) {
        // The name table also holds entries of another kind than keys; they have no key code to
        // read back and are skipped.
        if (it.Value().nKind != CInputMapper::KEYKIND_KEY) continue;
        ++keys;
        // The prefixes keep the order CTRL, ALT, SHIFT in which MakeKeyText() writes them. A text
        // with another order could not come back as the same text.
        for (const char16_t* prefix : {u"", u"CTRL-", u"ALT-", u"SHIFT-", u"CTRL-ALT-", u"CTRL-ALT-SHIFT-"}) {
            KBasicString text(prefix);
            text += it.Key();
            uint16_t key = 0;
            ASSERT_TRUE(mapper.ParseKeyText(text, key)) << NarrowText(text.c_str());
            EXPECT_EQ(key & 0xFF, it.Value().nCode) << NarrowText(text.c_str());
            EXPECT_EQ(mapper.MakeKeyText(key), text) << NarrowText(text.c_str());
        }
    }
    // The count shows that the loop above really ran over the key names; an empty table would
    // otherwise pass without a single check.
    EXPECT_EQ(keys, 93);
    struct Case {
        uint16_t key;
        const char16_t* text;
    };
    // The edge cases: '-' is both separator and key name, so Ctrl with 0x0C becomes "CTRL--". A
    // code without a name becomes "NONE", and a modifier still stands before it, as in
    // "CTRL-NONE".
    const Case cases[] = {
        {kCtrl | kAlt | 0x3D, u"CTRL-ALT-F3"}, {kShift | 0x29, u"SHIFT-`"},  {kCtrl | 0x0C, u"CTRL--"},
        {0x0C, u"-"},                           {0x37, u"NUMSTA"},            {0xB5, u"NUMSLA"},
        {0, u"NONE"},                           {0x56, u"NONE"},              {kCtrl | 0x56, u"CTRL-NONE"},
    };
    for (const Case& c : cases) EXPECT_EQ(mapper.MakeKeyText(c.key), KBasicString(c.text)) << std::hex << c.key;
}

// The defaults as the saved file writes them: the command without a key
// is written "NONE"; the nameless ids 33 and 48 are not written.
TEST_F(InputMapperCommandsTest, TheDefaultsAsTheSavedFileWritesThem) {
    KOrvansInputMapper mapper;
    struct Case {
        uint16_t command;
        const char16_t* text;
    };
    const Case cases[] = {
        {eICmd_ToggleRandomMission, u"NONE"}, {eICmd_Function1, u"F1"},           {20, u"CTRL-F10"},
        {eICmd_FunctionPageUp, u"ALT-UP"},    {eICmd_ChannelPrivate, u"SHIFT-`"}, {eICmd_VolumeDown, u"CTRL--"},
        {eICmd_VolumeUp, u"CTRL-="},          {eICmd_ScreenShot, u"PRTSCR"},      {91, u"NUM0"},
        {110, u"CTRL-ALT-F3"},                {125, u"CTRL-ALT-6"},               {eICmd_MoveFurnitureAC, u","},
    };
    EXPECT_EQ(*mapper.m_mapCmdId.FindValue(91), KBasicString(u"TEAMSIGN0"));  // the range row's last name
    for (const Case& c : cases) {
        // The key starts at 0 because GetKeyByCmd() gives none for an unbound command, and
        // MakeKeyText(0) is "NONE", just what the file needs.
        uint16_t key = 0;
        mapper.GetKeyByCmd(c.command, key);
        EXPECT_EQ(mapper.MakeKeyText(key), KBasicString(c.text)) << c.command;
    }
    EXPECT_EQ(mapper.m_mapCmdId.FindValue(33), nullptr);
    EXPECT_EQ(mapper.m_mapCmdId.FindValue(48), nullptr);
    // Every name stays the same upper-cased, as the settings reader reads it.
    for (auto it = mapper.m_mapCmdName.Begin(); !it.IsEnd(); it.Next())
        for (char16_t c : it.Key().View()) {
            // These characters do not change when upper-cased. A name with any other character
            // might not be found again under its upper-cased form when the file is loaded.
            const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
            EXPECT_TRUE(kept) << NarrowText(it.Key().c_str());
        }
}

// A mapper that notes the pre-processing and processing in the window log,
// and a controller that does the same, so the order of all four shows.
class KLoggingInputMapper : public KOrvansInputMapper {
public:
    // Notes the command and then runs the real step, so that the log shows the order while the
    // behaviour stays that of the game's mapper.
    int PreProcessCommand(uint16_t command) override {
        WindowTestEvents().push_back("pre " + std::to_string(command));
        return KOrvansInputMapper::PreProcessCommand(command);
    }
    int ProcessCommand(uint16_t command) override {
        WindowTestEvents().push_back("down " + std::to_string(command));
        return KOrvansInputMapper::ProcessCommand(command);
    }
};
// Notes the key code and answers 1. As the last stop for a key, its entry in the log proves that
// neither window nor mapper used the key up.
class KLoggingInputController : public CInputTestController {
public:
    int OnKeyDown(int32_t key) override {
        WindowTestEvents().push_back("controller " + std::to_string(key));
        return 1;
    }
};

// Connects the whole key path: keyboard receiver, input manager, logging mapper, windows and
// logging controller, with the engine in the playing state. The command targets are replaced by a
// recorder, so commands leave a list of calls and do not touch the game.
class InputMapperKeysTest : public InputMapperCommandsTest {
protected:
    InputMapperKeysTest() {
        UI().Layouts({{8, 8, 16, 16, 0, 0, 0, 8, 8, 0}});
        m_pInput = CInputManager::Instance();
        m_pInput->m_pController = &m_Controller;
        m_pMapper = new KLoggingInputMapper();
        m_pInput->SetInputMapper(m_pMapper);
        m_Engine.SetCurrentState(GameState_Playing::Instance());
    }
    // The input manager holds a plain pointer to m_Controller, a member that dies with the
    // fixture, so the pointer is cleared first. In the same way the engine lets go of the playing
    // state before its instance is released.
    ~InputMapperKeysTest() override {
        m_pInput->m_pController = nullptr;
        m_pInput->SetInputMapper(nullptr);
        m_Engine.SetCurrentState(nullptr);
        GameState_Playing::ReleaseInstance();
    }
    // Processes after the press and again after the release, so both are handled as separate steps
    // and no key stays held for the next test step. The elapsed time of 0 keeps key repeat out of
    // it.
    void Press(uint8_t key) {
        m_pInput->m_KeyboardReceiver.KeyDown(key);
        m_pInput->Process(0.0);
        m_pInput->m_KeyboardReceiver.KeyUp(key);
        m_pInput->Process(0.0);
    }
    // Picks the four stations of the key path out of the shared window log and then empties the
    // whole log, including the entries it left out. Two calls in a row therefore show just what
    // happened between them.
    Calls Events() {
        Calls out;
        for (const std::string& e : WindowTestEvents())
            if (e.rfind("pre", 0) == 0 || e.rfind("down", 0) == 0 || e.rfind("controller", 0) == 0 ||
                e == "W.Key")
                out.push_back(e);
        WindowTestEvents().clear();
        return out;
    }

    KGamePlayEngine m_Engine;
    // Declared after m_Engine, so it is destroyed before it and puts the old engine pointer back
    // while m_Engine still exists.
    ValueScope<KEngine*> m_EngineScope{g_pKEngine, &m_Engine};
    KLoggingInputController m_Controller;
    CInputManager* m_pInput = nullptr;
    KLoggingInputMapper* m_pMapper = nullptr;
    RecordingInputCommandTargets m_Targets;
};

TEST_F(InputMapperKeysTest, KeysPassPreMapperFocusWindowMapperControllerAndRepeatsSkipThePreStep) {
    KTestDialog* dialog = UI().Dialog(0x0101, 0, 0, 100, 100, 2);
    KTestWindow* focus = dialog->AddChild("W", 0, 0, 50, 20);
    // With the answer 0 the focus window sees the key but does not use it, so the key travels on
    // to the mapper and the controller.
    focus->m_nAnswer = 0;
    UI().Manager()->SetFocus(focus);
    WindowTestEvents().clear();
    m_Targets.m_bPresent = false;  // no shortcut bar: FUNCTION_1 is not used up
    Press(0x3B);
    // The mapper logs the command id and the controller logs the key code: 0x3B is 59 in decimal.
    EXPECT_EQ(Events(), (Calls{"pre 1", "W.Key", "down 1", "controller 59"}));

    m_pInput->m_bKeyRepeat = 1;
    m_pInput->m_KeyboardReceiver.KeyDown(0x3B);
    m_pInput->Process(0.0);
    // Throws away the events of the first press, which do contain the pre step, so the list below
    // holds repeats alone.
    Events();
    // Five steps of 0.125 make 0.625 seconds with the key held, long enough for at least one
    // repeat. The number of repeats is left open on purpose, as only the missing pre step is
    // checked.
    for (int i = 0; i < 5; ++i) m_pInput->Process(0.125);
    const Calls repeated = Events();
    EXPECT_FALSE(repeated.empty());
    for (const std::string& e : repeated) EXPECT_NE(e.rfind("pre", 0), 0u) << e;
    m_pInput->m_KeyboardReceiver.KeyUp(0x3B);
    m_pInput->Process(0.0);
}

TEST_F(InputMapperKeysTest, KeyCaptureLeavesTheKeyToTheWindowsAndThePreStep) {
    KTestDialog* dialog = UI().Dialog(0x0101, 0, 0, 100, 100, 2);
    KTestWindow* focus = dialog->AddChild("W", 0, 0, 50, 20);
    focus->m_nAnswer = 0;
    UI().Manager()->SetFocus(focus);
    m_Targets.m_bPresent = false;
    m_pInput->SetKeyCapture(1);
    WindowTestEvents().clear();
    Press(0x3B);
    // Under capture both "down 1" and the controller entry are gone, while the pre step and the
    // window still get the key. This is what lets the hot-key dialog receive a key without its
    // command running.
    EXPECT_EQ(Events(), (Calls{"pre 1", "W.Key"}));
    m_pInput->SetKeyCapture(0);
    Press(0x3B);
    EXPECT_EQ(Events(), (Calls{"pre 1", "W.Key", "down 1", "controller 59"}));
}

TEST_F(InputMapperKeysTest, WithTheWorldMapShownOnlyItsKeyActsAndAudioWorksEverywhere) {
    KTestDialog* worldMap = UI().Dialog(1792, 0, 0, 100, 100, 2, 0, {0}, "Map");
    KTestDialog* backpack = UI().Dialog(775, 200, 0, 100, 100, 2, 1);
    ASSERT_NE(worldMap, nullptr);
    ASSERT_NE(backpack, nullptr);
    WindowTestEvents().clear();
    Press(0x17);  // TOGGLE_INVENTORY: used up, nothing opens, nothing reaches the controller
    // The mapper answers 1 for the inventory command while the map is shown, which ends the path
    // before the controller.
    EXPECT_EQ(Events(), (Calls{"pre 51", "down 51"}));
    EXPECT_TRUE(backpack->m_bHidden);

    KAudioManager* audio = KAudioManager::Instance();
    // Keeps the old value because the command flips the switch; the test then needs no knowledge
    // of the starting state.
    const int32_t music = audio->m_bMainSwitch;
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_Music), 1);  // the world-map rule uses it up
    EXPECT_NE(audio->m_bMainSwitch, music);
    // In the login state the audio commands still work.
    m_Engine.SetCurrentState(GameState_Login::Instance());
    // The answer is 0 in this state, yet the switch changes: a return value of 0 says that the key
    // was not used up, not that nothing happened.
    const int32_t sound = audio->m_abSoundSwitch[0];
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_Sound), 0);
    EXPECT_NE(audio->m_abSoundSwitch[0], sound);
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ToggleInventory), 0);
    // The engine moves back to the playing state before the login instance is released, so that it
    // never points to a released state.
    m_Engine.SetCurrentState(GameState_Playing::Instance());
    GameState_Login::ReleaseInstance();

    // TOGGLE_WORLDMAP closes the map (map type unknown: an ordinary map).
    WindowTestEvents().clear();
    // ProcessCommand() is called directly here, so the log has no "pre" entry. The map is asked to
    // close through its cancel step.
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ToggleWorldMap), 1);
    EXPECT_EQ(WindowTestEvents(), (Calls{"down 60", "Map.Cancel"}));
    // Hides the map itself, since the test dialog just notes the cancel. Without the map in front
    // the inventory command opens the backpack again.
    worldMap->ShowWindow(1, 0);
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ToggleInventory), 1);
    EXPECT_FALSE(backpack->m_bHidden);
}

TEST_F(InputMapperKeysTest, AReplyBeforeAnyWhisperReachesTheController) {
    WindowTestEvents().clear();
    // Shift goes down as a key of its own and stays held, so the next key arrives with the
    // modifier. Its events are dropped before the real check.
    m_pInput->m_KeyboardReceiver.KeyDown(0x2A);  // left shift
    m_pInput->Process(0.0);
    Events();
    Press(0x09);  // SHIFT-8: CHANNEL_PRIVATE_REPLY
    // With no one to reply to, the command runs but answers 0, so the controller gets the bare key
    // code 9, without the modifier.
    EXPECT_EQ(Events(), (Calls{"pre 41", "down 41", "controller 9"}));
    m_Targets.m_strReplyTarget = u"Bob";
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ChannelPrivateReply), 1);
    // The order is part of the check: the target is set first, then the chat type, and the input
    // line gets the focus last.
    EXPECT_EQ(m_Targets.Calls(),
              (Calls{"ChatSetWhisperTarget", "ChatSetNowChatType 80", "ChatFocusInputBar"}));
    m_Targets.Clear();
    // During a country war the team channel key is used up (1), but the chat is left as it was.
    m_Targets.m_bCountryWar = true;
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ChannelTeam), 1);
    EXPECT_TRUE(m_Targets.Calls().empty());
}

TEST_F(InputMapperKeysTest, CommandsReachTheirTargets) {
    struct Case {
        uint16_t command;
        int result;
        Calls calls;
    };
    // The expected calls show how ids become arguments: FUNCTION_1 + 2 is slot 3, counted from 1,
    // while page 1 + 5 is page 5, counted from 0. The bar number comes first, so FUNCTION2_1 + 9
    // gives "1 10". A result of 0 with a call means that the target was asked but the key still
    // goes on.
    const Case cases[] = {
        {eICmd_Function1 + 2, 1, {"ShortcutUseIcon 0 3"}},
        {eICmd_Function2_1 + 9, 1, {"ShortcutUseIcon 1 10"}},
        {eICmd_FunctionPageDown, 1, {"ShortcutTurnPage 1"}},
        {eICmd_FunctionPage1 + 5, 1, {"ShortcutGotoPage 5"}},
        {eICmd_TargetEnemy, 1, {"TargetNearPawn 1"}},
        {eICmd_TargetActionUnnamed, 1, {"TargetAction 0"}},
        {eICmd_ChannelGuild, 1, {"ChatSetNowChatType 128", "ChatFocusInputBar"}},
        {eICmd_ChannelPrivate, 1, {"ChatSetInputText", "ChatFocusInputBar"}},
        {eICmd_ClearHoverBoard, 1, {"ChatClearHoverBoardMessage"}},
        {eICmd_CameraPitchUp, 1, {"SetPressKeyBoardCamera 2 1"}},
        {91, 1, {"TeamSignRegister 9"}},
        {eICmd_MobControl1 + 8, 1, {"MobControlHotKey 8"}},
        {111, 1, {"PetBotHotKey 2 1"}},
        {119, 1, {"PetBotHotKey 4 3"}},
        {125, 1, {"PetBotHotKey 5 5"}},
        {eICmd_MoveForward, 1, {}},
        {eICmd_ToggleSelectBranchInstance, 0, {"SubBranchWarp"}},
        {eICmd_FPSMode, 0, {}},
    };
    for (const Case& c : cases) {
        // The recorder is emptied before each case, so the compared list belongs to one command.
        m_Targets.Clear();
        EXPECT_EQ(m_pMapper->ProcessCommand(c.command), c.result) << c.command;
        EXPECT_EQ(m_Targets.Calls(), c.calls) << c.command;
    }
    // Without the window or manager a command leaves the key to the
    // controller (0), except the pet-bot keys, which take it anyway.
    const Case absent[] = {
        {eICmd_ChannelGuild, 0, {"ChatSetNowChatType 128"}},
        {eICmd_ChannelPrivate, 0, {}},
        {91, 0, {"TeamSignRegister 9"}},
        {eICmd_MobControl1, 0, {"MobControlHotKey 0"}},
        {111, 1, {"PetBotHotKey 2 1"}},
        {eICmd_CameraNear, 0, {"SetPressKeyBoardCamera 0 1"}},
    };
    m_Targets.m_bPresent = false;
    for (const Case& c : absent) {
        m_Targets.Clear();
        EXPECT_EQ(m_pMapper->ProcessCommand(c.command), c.result) << c.command;
        EXPECT_EQ(m_Targets.Calls(), c.calls) << c.command;
    }
    m_Targets.m_bPresent = true;
    // Key releases: the camera stops, the direction recovers (with a main player).
    MainPlayerScope main;
    // A player with a controller of the main player's kind stands in as main player for the
    // releases, because recovering the direction needs one.
    KPlayerBase player;
    player.m_pController = new KMainPlayerController();
    KPlayerBase::s_pMainPlayer = &player;
    m_Targets.Clear();
    // A release sends the same camera number with 0 where the press sent 1. A command with nothing
    // to stop, like the help window, answers 0.
    EXPECT_EQ(m_pMapper->ProcessKeyUpCommand(eICmd_CameraYawRight), 1);
    EXPECT_EQ(m_pMapper->ProcessKeyUpCommand(eICmd_CameraRecoverDirection), 1);
    EXPECT_EQ(m_pMapper->ProcessKeyUpCommand(eICmd_ToggleHelp), 0);
    EXPECT_EQ(m_Targets.Calls(), (Calls{"SetPressKeyBoardCamera 5 0", "RecoverDirection"}));
}

// The default targets of the team keys, the furniture keys, the branch key
// and the monster-book key read the game's own managers and windows.
TEST_F(InputMapperCommandsTest, TheDefaultTargetsReadTheTeamTheGuildAndTheMonsterBook) {
    // Uses the real targets and adds the managers one at a time, so each answer is seen first
    // without its manager or player and then with it.
    KInputCommandTargets targets;
    EXPECT_EQ(targets.TeamMemberActor(0), nullptr) << "no team manager";
    EXPECT_FALSE(targets.RotateSelectFurniture(0)) << "no guild manager";
    EXPECT_FALSE(targets.SubBranchWarp()) << "no main player";
    EXPECT_FALSE(targets.MonsterBookActivated());
    // Starts at 5 so that the -1 must have been written by the call and cannot be left over.
    int32_t zone = 5, page = 5;
    targets.MonsterBookZonePage(zone, page);
    EXPECT_EQ(zone, -1) << "no book window";
    EXPECT_EQ(page, -1);
    Switches().Set(FO_MOBCOLLECTMAXZONE, 7);
    EXPECT_EQ(targets.MonsterBookMaxZone(), 7);

    KPlayerBase member;
    // The id 0x100000900 is the pair 0x900 (low half) and 0x1 (high half), under which the actor
    // is bound. Looking up the low half alone would not find it. The second id is given to the
    // team but bound to no actor.
    Bridge().BindKActor(0x900, 0x1, &member);
    CTeamManager* team = Singletons().Fresh<CTeamManager>();
    team->SetMemberIds({0x100000900ull, 0x901});
    EXPECT_EQ(targets.TeamMemberActor(0), &member) << "the 64-bit id of place 0";
    EXPECT_EQ(targets.TeamMemberActor(1), nullptr) << "a member not in view";
    EXPECT_EQ(targets.TeamMemberActor(2), nullptr) << "past the member ids";
    EXPECT_EQ(targets.TeamMemberActor(-1), nullptr);
    // The binding holds a pointer to the local member, so it is taken out once the look-ups are
    // done.
    Bridge().UnBind(0x900, 0x1);

    Singletons().Fresh<CGuildManager>();
    EXPECT_TRUE(targets.RotateSelectFurniture(1));
    // A team sign the manager refuses (no team) still takes the key.
    EXPECT_FALSE(targets.TeamSignRegister(0)) << "no team sign manager";
    Singletons().Fresh<CTeamSignManager>();
    EXPECT_TRUE(targets.TeamSignRegister(0));
    MainPlayerScope main;
    KPlayerBase player;
    KPlayerBase::s_pMainPlayer = &player;
    EXPECT_FALSE(targets.MonsterBookActivated());
    // Having a main player is not enough, as the check before this line shows; this byte of the
    // player's state decides.
    player.MiniGameState().m_byMonsterBookActive = 1;
    EXPECT_TRUE(targets.MonsterBookActivated());
    // Two steps of 0.5 on index 3 add up to 1.0 and one step down on index 0 gives -0.5. The
    // indices run from 0 to 3, so 4 is refused and changes nothing.
    EXPECT_TRUE(targets.AdjustBoundingBox(3, 0.5f));
    EXPECT_TRUE(targets.AdjustBoundingBox(3, 0.5f));
    EXPECT_TRUE(targets.AdjustBoundingBox(0, -0.5f));
    EXPECT_FALSE(targets.AdjustBoundingBox(4, 0.5f));
    EXPECT_EQ(std::vector<float>(std::begin(player.m_afDebugBoundingBox), std::end(player.m_afDebugBoundingBox)),
              (std::vector<float>{-0.5f, 0.0f, 0.0f, 1.0f}));
}

// "!SetBBPos": the camera and forward/backward keys move the main player's
// debug bounding-box values by 0.5 and are taken; left and right change none.
TEST_F(InputMapperKeysTest, TheBoundingBoxModeMovesTheMainPlayersDebugValues) {
    // The mode is a static value shared by the whole program; the scope puts the old one back when
    // the test ends.
    ValueScope<int32_t> mode(SDebugBoundingBoxMode::s_bOn, 1);
    MainPlayerScope main;
    KPlayerBase player;
    KPlayerBase::s_pMainPlayer = &player;
    // CAMERA_NEAR comes three times and CAMERA_FAR once, which leaves two steps of 0.5, the 1.0 in
    // the last value. Pitch, yaw and forward move the other three by one step each. MOVE_LEFT and
    // MOVE_RIGHT are used up as well but add nothing.
    for (uint16_t command : {eICmd_CameraNear, eICmd_CameraNear, eICmd_CameraFar, eICmd_CameraNear, eICmd_CameraPitchDown,
                             eICmd_CameraYawLeft, eICmd_MoveForward, eICmd_MoveLeft, eICmd_MoveRight})
        EXPECT_EQ(m_pMapper->ProcessCommand(command), 1) << command;
    EXPECT_EQ(std::vector<float>(std::begin(player.m_afDebugBoundingBox), std::end(player.m_afDebugBoundingBox)),
              (std::vector<float>{0.5f, 0.5f, -0.5f, 1.0f}));
    EXPECT_TRUE(m_Targets.Calls().empty()) << "the camera does not move";
}

TEST_F(InputMapperKeysTest, MessagesOfTheGuildMallAndMonsterBookCommands) {
    Sent().Clear();  // the bridge opens before the first message
    UI().Dialog(768, 0, 0, 100, 100, 3, 1);   // the mall, hidden
    UI().Dialog(2053, 0, 0, 100, 100, 3, 1);  // the monster book, hidden
    m_Targets.m_bInGuild = true;
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ToggleGuildDlg), 0);
    // Twelve bytes, with the number 111 in the first one. The command answers 0 although the
    // message goes out, so the controller also gets the key.
    const std::vector<uint8_t> guild = {111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 26, 62, guild}}));
    Sent().Clear();

    // The mall: off gives message 1253 only; on and ready opens the old mall
    // with one entry per lucky bar switched on.
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ToggleZuStore), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    // Machines 1 and 3 are switched on and 2 is not. The message therefore begins with the count 2
    // as four bytes, low byte first, followed by eight bytes for each machine, beginning with its
    // number, 1 and 3.
    Switches().Set(FO_ENABLEIBSHOP, 1);
    Switches().Set(FO_ENABLEFRUITMACHINE1, 1);
    Switches().Set(FO_ENABLEFRUITMACHINE3, 1);
    m_Targets.m_bIBShopReady = true;
    m_pMapper->ProcessCommand(eICmd_ToggleZuStore);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {3, 28, 1, {2, 0, 0, 0, 1, 0, 0, 0, 0x01, 0x03, 0x02, 0x01,
                                             3, 0, 0, 0, 0x03, 0x03, 0x02, 0x01}}}));
    Sent().Clear();
    // The first opening used the ready flag up, so the same command sends nothing until the flag
    // is set again, as is done a few steps below.
    m_pMapper->ProcessCommand(eICmd_ToggleZuStore);  // not ready: nothing
    EXPECT_TRUE(Sent().Sent().empty());
    // After this call on the mall window the command sends a different message, with the two
    // stored values in place of the list. 0x11223344 goes out with its low byte first, as 44 33 22
    // 11.
    UI().Manager()->GetDialog(768)->ShowWindow(18, 0);
    m_Targets.m_bIBShopReady = true;
    m_Targets.m_adwIBShopValues[0] = 0x11223344;
    m_Targets.m_adwIBShopValues[1] = 7;
    m_pMapper->ProcessCommand(eICmd_ToggleZuStore);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {3, 28, 3, {0x44, 0x33, 0x22, 0x11, 7, 0, 0, 0}}}));
    Sent().Clear();

    // The monster book: asked for at the remembered zone and page.
    Switches().Set(FO_ENABLEMOBCOLLECT, 1);
    Switches().Set(FO_ENABLEMCBZONERECORD, 1);
    m_Targets.m_bMonsterBookActivated = true;
    m_Targets.m_nBookZone = 4;
    m_Targets.m_nBookPage = 2;
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ToggleMobCollect), 1);
    // Two messages in this order: the first carries the zone 4 alone, the second zone 4 and page 2
    // in its first two bytes.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 33, 1, {4, 0, 0, 0}}, {3, 33, 3, {4, 2, 0, 0}}}));
}

// The map rules read the main player's own map record; only without a main
// player (or without its record) the record of "S035R000".
TEST_F(InputMapperKeysTest, TheMapRulesReadTheMainPlayersMap) {
    CMapManager* maps = Singletons().Fresh<CMapManager>();
    // Adds a map record with the given instance type and returns it, so that the test can change
    // the type later while the manager and the player keep pointing to the same record.
    auto addMap = [&](const char16_t* name, int32_t type) {
        auto* map = new SMapData;
        map->m_strMapID = name;
        map->m_strSceneName = name;
        map->m_eInstanceType = type;
        maps->m_vecMapData.PushBack(map);
        return map;
    };
    addMap(u"S035R000", 2);  // the default map: large map allowed, no mall refusal
    SMapData* here = addMap(u"S040R000", 2);
    KPlayerBase main;
    // Marks the bare player object as a living main player with a map record. The flag is set back
    // at the end of the test, before the object is destroyed.
    main.m_bDestroyed = 0;
    main.m_bMainPlayer = 1;
    main.m_pNowMapData = here;
    MainPlayerScope mainScope(&main);
    // Without the map windows the keys are not used.
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ToggleLargeMap), 0);
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ToggleWorldMap), 0);
    KDialogBase* large = UI().Dialog(1794, 0, 0, 100, 100, 3, 1);

    // The large map: special maps refuse it, but types 0 and 4 allow it with
    // ENABLEINSTANCELARGEMAP on; 7, 8 and 9 refuse it either way.
    const struct {
        int32_t type;
        int32_t instanceSwitch;
        int result;
    } largeCases[] = {{0, 0, 0}, {0, 1, 1}, {4, 0, 0}, {4, 1, 1}, {7, 0, 0}, {7, 1, 0},
                      {8, 0, 0}, {8, 1, 0}, {9, 0, 0}, {9, 1, 0}, {2, 0, 1}, {1, 1, 0}};
    for (const auto& c : largeCases) {
        here->m_eInstanceType = c.type;
        Switches().Set(FO_ENABLEINSTANCELARGEMAP, c.instanceSwitch);
        // Hides the window first, so each case starts from a closed map. A leftover open one would
        // be closed by the toggle and turn the result around.
        large->ShowWindow(1, 0);
        EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ToggleLargeMap), c.result) << c.type << " " << c.instanceSwitch;
        EXPECT_EQ(large->m_bHidden, c.result ? 0 : 1) << c.type << " " << c.instanceSwitch;
    }
    // Without a record on the main player the default map's type 2 rules.
    here->m_eInstanceType = 8;
    // The record "here" now has type 8, which refuses the large map. The answer 1 can therefore
    // come only from the default map with its type 2.
    main.m_pNowMapData = nullptr;
    large->ShowWindow(1, 0);
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_ToggleLargeMap), 1);
    main.m_pNowMapData = here;

    // The mall: 18044 and nothing else on types 1, 11 and 12; elsewhere the
    // ready mall opens.
    Switches().Set(FO_ENABLEIBSHOP, 1);
    UI().Dialog(768, 0, 0, 100, 100, 3, 1);
    for (int32_t type : {1, 11, 12, 2, 0}) {
        here->m_eInstanceType = type;
        Sent().Clear();
        // Set again in each pass, because an opening uses the flag up. A flag that is still set
        // afterwards proves that the mall was refused before the opening began.
        m_Targets.m_bIBShopReady = true;
        m_pMapper->ProcessCommand(eICmd_ToggleZuStore);
        const bool refused = type == 1 || type == 11 || type == 12;
        EXPECT_EQ(m_Targets.m_bIBShopReady, refused) << type;
        EXPECT_EQ(Sent().Sent().empty(), refused) << type;
        // Closes the mall so the next type starts with a hidden window; with an open one the
        // command takes another way, as the message test shows.
        UI().Manager()->GetDialog(768)->ShowWindow(1, 0);
    }
    main.m_bDestroyed = 1;
}

// Hiding the interface takes the effects drawn over it away with it, and
// showing it again brings them back.
TEST_F(InputMapperKeysTest, TogglingTheInterfaceHidesAndBringsBackTheEffectsOverIt) {
    KWindowManager* windows = KWindowManager::Instance();
    // The interface flag and the overlay alpha are global values, and the scopes restore them even
    // when a check fails.
    ValueScope<int32_t> enabled(windows->m_bUIEnable, 1);
    ValueScope<uint8_t> overlay(g_bySceneOverlayAlpha, 255);
    // Handled in the pre step, which comes before the focus window, so a window that uses up keys
    // cannot block it. Both calls answer 1, and the second one must bring the alpha back to 255,
    // the value it had before.
    EXPECT_EQ(m_pMapper->PreProcessCommand(eICmd_ToggleUI), 1);
    EXPECT_EQ(windows->m_bUIEnable, 0);
    EXPECT_EQ(g_bySceneOverlayAlpha, 0);
    EXPECT_EQ(m_pMapper->PreProcessCommand(eICmd_ToggleUI), 1);
    EXPECT_EQ(windows->m_bUIEnable, 1);
    EXPECT_EQ(g_bySceneOverlayAlpha, 255);
}

TEST_F(InputMapperKeysTest, HidingPlayersSetsTheSwitchAndLaterSpawnsFollowIt) {
    // The choice is a static flag and not part of one mapper, so the scope resets it for the tests
    // that follow.
    ValueScope<int32_t> hidden(KOrvansInputMapper::s_bHideOtherPlayers, 0);
    EXPECT_EQ(m_pMapper->PreProcessCommand(eICmd_Test), 0);  // switch off: nothing
    EXPECT_EQ(KOrvansInputMapper::GetHideOtherPlayers(), 0);
    Switches().Set(FO_ENABLEHIDEPLAYERBTN, 1);
    // Without the function bar (the log-in screen) the key does nothing.
    EXPECT_EQ(m_pMapper->PreProcessCommand(eICmd_Test), 0);
    EXPECT_EQ(KOrvansInputMapper::GetHideOtherPlayers(), 0);
    EXPECT_TRUE(m_Targets.Calls().empty());
    UI().Dialog(514, 0, 0, 100, 40, 2);
    // The refused and the accepted case answer the other way round from what one may expect: a
    // refusal uses the key up (1) and leaves the flag at 0, while a real change answers 0.
    m_Targets.m_bHideAllowed = false;
    EXPECT_EQ(m_pMapper->PreProcessCommand(eICmd_Test), 1);
    EXPECT_EQ(KOrvansInputMapper::GetHideOtherPlayers(), 0);
    m_Targets.m_bHideAllowed = true;
    EXPECT_EQ(m_pMapper->PreProcessCommand(eICmd_Test), 0);
    EXPECT_EQ(KOrvansInputMapper::GetHideOtherPlayers(), 1);
    EXPECT_EQ(m_Targets.Calls(), (Calls{"FunctionBarSetHidePlayerPicture NFUNCTION.FUNC16DCN"}));

    // A player spawned now comes out hidden; one already hidden is not
    // shown again by a second "hide".
    KPlayerBase other;
    // Marked as alive for the calls and as destroyed again at the end, before the object goes out
    // of scope.
    other.m_bDestroyed = 0;
    KOrvansInputMapper::ApplyHideOtherPlayers(&other);
    EXPECT_EQ(other.m_bHide, 1);
    KOrvansInputMapper::SetHideOtherPlayers(1);
    KOrvansInputMapper::ApplyHideOtherPlayers(&other);
    EXPECT_EQ(other.m_bHide, 1);
    // Changing the flag does not touch a player by itself here; ApplyHideOtherPlayers() brings the
    // player into line with it, in both directions.
    KOrvansInputMapper::SetHideOtherPlayers(0);
    KOrvansInputMapper::ApplyHideOtherPlayers(&other);
    EXPECT_EQ(other.m_bHide, 0);
    other.m_bDestroyed = 1;
}

TEST_F(InputMapperCommandsTest, TheScreenShotNameAndTheWorkingFolder) {
    Platform::SystemTime t{};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = 5;
    t.wHour = 14;
    t.wMinute = 7;
    t.wSecond = 9;
    // The year is written as years since 1900: 2026 - 1900 = 126. Month, day and time follow with
    // two digits each, 03 05 and 14 07 09, which gives "1260305_140709".
    EXPECT_EQ(KOrvansInputMapper::MakeScreenShotName(t), KBasicString(u"..\\Game\\Screenshots\\shot1260305_140709.jpg"));
    // The picture's path is relative, so it depends on the working folder. The folder must be the
    // same after the command even when saving fails.
    const fs::path before = fs::current_path();
    KOrvansInputMapper mapper;
    EXPECT_EQ(mapper.PreProcessCommand(eICmd_ScreenShot), 1);  // no renderer: "save fail."
    EXPECT_EQ(fs::current_path(), before);
}

// ---- KbSet.ini ----

class InputMapperSavedMappingTest : public InputMapperCommandsTest {
protected:
    // The folder is created and made known to the login manager before LoadKbSetFile(), so that
    // the settings know their place on disk and SaveMapping() has somewhere to write.
    InputMapperSavedMappingTest() {
        fs::create_directories(m_Tree.Game() / "Account" / "a1" / "w" / "s");
        Singletons().Fresh<CLoginManager>()->m_strCharFolder = u"..\\Game\\Account\\a1\\w\\s";
        KKbSetConfig::Instance()->LoadKbSetFile();
    }
    ScratchGameTree m_Tree{"kbsetmapping"};
};

TEST_F(InputMapperSavedMappingTest, SaveThenLoadKeepsEveryBinding) {
    KOrvansInputMapper mapper;
    // Gives a key to the one command that has none by default, with two modifiers, so the file has
    // to carry more than the defaults.
    mapper.UpdateKeyMapping(eICmd_ToggleRandomMission, kCtrl | kShift | 0x2D);
    mapper.UpdateKeyMapping(eICmd_Function1, 0x56);  // a key without a name: saved "NONE"
    mapper.CreateCmdToStrMap();
    EXPECT_EQ(mapper.SaveMapping(), 1);
    // The file gets a line for each named command and not just for the bound ones; a command
    // without a key is written as "NONE".
    EXPECT_EQ(KKbSetConfig::Instance()->GetSectionVarCount(KBasicString(u"KEYMAPPING")),
              KOrvansInputMapper::kNamedCommandCount);
    KBasicString value;
    KKbSetConfig::Instance()->GetVarValue(KBasicString(u"KEYMAPPING"), KBasicString(u"FUNCTION_1"), value);
    EXPECT_EQ(value, KBasicString(u"NONE"));

    // Reads the settings from the disk again, so the second mapper gets what was really written
    // and not the values left in memory.
    KKbSetConfig::Instance()->LoadKbSetFile();
    KOrvansInputMapper loaded;
    for (auto it = mapper.m_mapCmdId.Begin(); !it.IsEnd(); it.Next()) {
        uint16_t a = 0, b = 0;
        const int hasA = mapper.GetKeyByCmd(it.Key(), a);
        const int hasB = loaded.GetKeyByCmd(it.Key(), b);
        if (it.Key() == eICmd_Function1) {
            // "NONE" also takes away the default: FUNCTION_1 has no key after loading and does not
            // fall back to F1.
            EXPECT_EQ(hasB, 0);  // the nameless key is lost, as the file says
            continue;
        }
        EXPECT_EQ(hasA, hasB) << it.Key();
        EXPECT_EQ(a, b) << it.Key();
    }
}

TEST_F(InputMapperSavedMappingTest, TheLinesOfKeyMappingAreReadByTheDashRules) {
    struct Case {
        const char16_t* name;
        const char16_t* value;
        uint16_t command;
        int32_t expected;  // the command's key, -1 none
    };
    // The name is read without regard to case ("function_1" works), the value is not: "ctrl-f1"
    // gives no key. A value that cannot be read costs the command its default key, as does
    // "CTRL-", which has a modifier and no key. A lone "-" is the minus key.
    const Case cases[] = {
        {u"MOVE_FORWARD", u"UP", eICmd_MoveForward, 0xC8},
        {u"CHANNEL_PRIVATE", u"SHIFT-`", eICmd_ChannelPrivate, kShift | 0x29},
        {u"VOLUMN_TURNDOWN", u"CTRL--", eICmd_VolumeDown, kCtrl | 0x0C},
        {u"VOLUMN_TURNUP", u"-", eICmd_VolumeUp, 0x0C},
        {u"TOGGLE_UI", u"CTRL-", eICmd_ToggleUI, -1},
        {u"TOGGLE_HELP", u"ctrl-f1", eICmd_ToggleHelp, -1},
        {u"function_1", u"ALT-F5", eICmd_Function1, kAlt | 0x3F},
        {u"TOGGLE_SKILL", u"NONE", eICmd_ToggleSkill, -1},
        {u"NOT_A_COMMAND", u"F9", 0, -1},
        {u"PETCONTROLCMD1", u"CTRL-ALT-SHIFT-F12", 108, kCtrl | kAlt | kShift | 0x58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NarrowText(c.value));
        KKbSetConfig::Instance()->Reset();
        KBasicString section;
        // The header line sets the section, and the next line is stored under it, so both calls
        // must share the same section variable and come in this order.
        KKbSetConfig::Instance()->ParseString(section, KBasicString(u"[KEYMAPPING]"));
        KBasicString line(c.name);
        line += u"=";
        line += c.value;
        KKbSetConfig::Instance()->ParseString(section, line);
        // Made after the line was read, because the mapper takes the settings in its constructor.
        KOrvansInputMapper mapper;
        // Command 0 marks a name the mapper does not know. The line must change nothing, so the
        // number of bindings stays at the default.
        if (!c.command) {
            EXPECT_EQ(int32_t(mapper.m_mapKeyToCmd.Count()), KOrvansInputMapper::kDefaultBindingCount);
            continue;
        }
        uint16_t key = 0;
        const int has = mapper.GetKeyByCmd(c.command, key);
        if (c.expected < 0)
            EXPECT_EQ(has, 0);
        else
            EXPECT_EQ(key, uint16_t(c.expected));
    }
    // MOVE_FORWARD=UP took the arrow from CAMERA_PITCHUP and left "W" free.
    KKbSetConfig::Instance()->Reset();
    KKbSetConfig::Instance()->SetVarValue(KBasicString(u"KEYMAPPING"), KBasicString(u"MOVE_FORWARD"), KBasicString(u"UP"));
    KOrvansInputMapper mapper;
    uint16_t key = 0;
    // A key belongs to one command at a time: moving it takes it from its old owner, which gets no
    // replacement. The key given up by MOVE_FORWARD, 0x11, is bound to nothing.
    EXPECT_EQ(mapper.GetKeyByCmd(eICmd_CameraPitchUp, key), 0);
    EXPECT_EQ(mapper.m_mapKeyToCmd.FindValue(0x11), nullptr);
    // An empty section leaves the defaults.
    KKbSetConfig::Instance()->Reset();
    KKbSetConfig::Instance()->SetSectionValue(KBasicString(u"KEYMAPPING"));
    KOrvansInputMapper defaults;
    // Counts the bindings from the command's side; the first test counts the same number from the
    // key's side, so no two default keys share a command.
    EXPECT_EQ(int32_t(defaults.m_mapCmdToKey.Count()), KOrvansInputMapper::kDefaultBindingCount);
}

// In the tutorial state only the shortcut keys, the target action (on the
// tutorial player's controller) and the movement keys act; without the
// tutorial player's controller every key is used up with no effect.
TEST_F(InputMapperKeysTest, TheTutorialStateTakesOnlyShortcutsTargetActionAndMovement) {
    // The switch and the state are both needed; the end of the test turns the switch off and stays
    // in the state.
    Switches().Set(FO_ENABLETUTORIAL, 1);
    m_Engine.SetCurrentState(GameState_Tutorial::Instance());
    struct Case {
        bool controller;
        uint16_t command;
        int result;
        Calls calls;
    };
    // The two kinds of "no effect" differ in their answer. With the controller a forbidden command
    // answers 0; without it even an allowed one answers 1, so the key is used up and goes no
    // further.
    const std::vector<Case> cases = {
        {true, eICmd_Function1, 1, {"ShortcutUseIcon 0 1"}},
        {true, eICmd_Function1 + 9, 1, {"ShortcutUseIcon 0 10"}},
        {true, eICmd_TargetAction, 1, {"TargetAction 1"}},
        {true, eICmd_MoveForward, 1, {}},
        {true, eICmd_MoveRight, 1, {}},
        {true, eICmd_TargetEnemy, 0, {}},
        {true, eICmd_Function2_1, 0, {}},
        {true, eICmd_ToggleInventory, 0, {}},
        {true, eICmd_ChannelGuild, 0, {}},
        {false, eICmd_Function1, 1, {}},
        {false, eICmd_ToggleInventory, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Set for each case before Clear(), which empties the list of calls and leaves this
        // setting alone.
        m_Targets.m_bTutorialController = c.controller;
        m_Targets.Clear();
        EXPECT_EQ(m_pMapper->ProcessCommand(c.command), c.result);
        EXPECT_EQ(m_Targets.Calls(), c.calls);
    }
    // Key releases go to the tutorial player's controller, none without it.
    m_Targets.m_bTutorialController = true;
    m_Targets.Clear();
    EXPECT_EQ(m_pMapper->ProcessKeyUpCommand(eICmd_CameraYawRight), 1);
    EXPECT_EQ(m_Targets.Calls(), (Calls{"SetPressKeyBoardCamera 5 0"}));
    m_Targets.m_bTutorialController = false;
    // A release without the tutorial controller answers 0, while a press in the same situation
    // answers 1.
    EXPECT_EQ(m_pMapper->ProcessKeyUpCommand(eICmd_CameraYawRight), 0);
    // Without the switch the tutorial state takes no command at all.
    Switches().Set(FO_ENABLETUTORIAL, 0);
    m_Targets.Clear();
    EXPECT_EQ(m_pMapper->ProcessCommand(eICmd_Function1), 0);
    EXPECT_TRUE(m_Targets.Calls().empty());
    // Leaves the tutorial state before its instance is released. The fixture's destructor expects
    // the playing state and releases that one itself.
    m_Engine.SetCurrentState(GameState_Playing::Instance());
    GameState_Tutorial::ReleaseInstance();
}

}  // namespace
