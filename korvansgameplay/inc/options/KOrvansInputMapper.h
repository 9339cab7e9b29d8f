#pragma once
// KOrvansInputMapper: the game's key mapper (key combinations to game
// commands), derived from the engine's CInputMapper, which owns the key
// tables and routes key events. The engine's input set-up and the logout
// install a new one in the input manager.
//
// - Commands: 125 ids, 123 of them named (ids 33 and 48 have no name and
//   are never saved). The names are the keys of section KEYMAPPING of the
//   account's "KbSet.ini" (options/KKbSetConfig.h).
// - ResetDefaultMapping binds the 124 default keys (ENABLECHINADEFAULTHOTKEY
//   changes four of them, read at every reset); LoadMapping applies the
//   saved lines over them; SaveMapping writes every named command.
// - PreProcessCommand, ProcessCommand, ProcessKeyUpCommand and OnRButtonUp
//   carry the commands out by game state (docs/input-mapping.md). Windows
//   are found by dialog kind; the operations of other subsystems' windows
//   and managers go through KInputCommandTargets (options/InputCommandTargets.h).
//
// Main thread only.
#include <cstdint>

#include "base/GamePlaySettings.h"
#include "core/KBasicString.h"
#include "input/InputMapper.h"
#include "PlatformClock.h"

class KActor;
struct SMapData;

// The command ids.
enum EInputCommand : uint16_t {
    eICmd_None = 0,
    eICmd_Function1 = 1,          // .. 10
    eICmd_Function2_1 = 11,       // .. 20
    eICmd_FunctionPageUp = 21,
    eICmd_FunctionPageDown = 22,
    eICmd_FunctionPage1 = 23,     // .. 28
    eICmd_TargetEnemy = 29,
    eICmd_TargetNotEnemy = 30,
    eICmd_TargetTarget = 31,
    eICmd_TargetAction = 32,
    eICmd_TargetActionUnnamed = 33,
    eICmd_Target1 = 34,           // .. 38
    eICmd_ChatInputFocus = 39,
    eICmd_ChannelPrivate = 40,
    eICmd_ChannelPrivateReply = 41,
    eICmd_ChannelRange = 42,
    eICmd_ChannelMap = 43,
    eICmd_ChannelTrade = 44,
    eICmd_ChannelGuild = 45,
    eICmd_ChannelTeam = 46,
    eICmd_ChannelRaid = 47,
    eICmd_ClearHoverBoard = 48,
    eICmd_ToggleRandomMission = 49,
    eICmd_ToggleCharacter = 50,
    eICmd_ToggleInventory = 51,
    eICmd_ToggleSkill = 52,
    eICmd_ToggleSocial = 53,
    eICmd_ToggleMission = 54,
    eICmd_ToggleEmotion = 55,
    eICmd_ToggleZuStore = 56,
    eICmd_ToggleHelp = 57,
    eICmd_ToggleSystem = 58,
    eICmd_ToggleLargeMap = 59,
    eICmd_ToggleWorldMap = 60,
    eICmd_ToggleDeityKey = 61,
    eICmd_ToggleMobCollect = 62,
    eICmd_ToggleBattleGroundInfo = 63,
    eICmd_ToggleChatRoom = 64,
    eICmd_ToggleSelectBranchInstance = 65,
    eICmd_Music = 66,
    eICmd_Sound = 67,
    eICmd_VolumeUp = 68,
    eICmd_VolumeDown = 69,
    eICmd_ScreenShot = 70,
    eICmd_ToggleUI = 71,
    eICmd_MoveForward = 72,
    eICmd_MoveBackward = 73,
    eICmd_MoveLeft = 74,
    eICmd_MoveRight = 75,
    eICmd_CameraNear = 76,
    eICmd_CameraFar = 77,
    eICmd_CameraPitchUp = 78,
    eICmd_CameraPitchDown = 79,
    eICmd_CameraYawLeft = 80,
    eICmd_CameraYawRight = 81,
    eICmd_TeamSign1 = 82,         // .. 91 (TEAMSIGN0 is 91)
    eICmd_CameraRecoverDirection = 92,
    eICmd_Test = 93,
    eICmd_FPSMode = 94,
    eICmd_MobControl1 = 95,       // .. 103
    eICmd_MoveFurnitureAC = 104,
    eICmd_MoveFurnitureC = 105,
    eICmd_TogglePetDlg = 106,
    eICmd_ToggleGuildDlg = 107,
    eICmd_PetControl1 = 108,      // .. 119
    eICmd_PetShortcut1 = 120,     // .. 125
    eICmd_Last = 125,
};

class KOrvansInputMapper : public CInputMapper {
public:
    static constexpr int32_t kNamedCommandCount = 123;
    static constexpr int32_t kDefaultBindingCount = 124;
    static constexpr const char16_t* kKeyMappingSection = u"KEYMAPPING";

    // Registers the command names, derives the id-to-name table from them,
    // then ResetDefaultMapping and LoadMapping.
    KOrvansInputMapper();
    ~KOrvansInputMapper() override;

    // Empties the key-to-command table and binds the default keys; the
    // derived tables are rebuilt by LoadMapping. 0.
    int ResetDefaultMapping() override;
    // Applies section KEYMAPPING of the key settings over the bindings and
    // rebuilds the command-to-key and command-to-text tables. 0.
    int LoadMapping() override;
    // Writes one line per named command and saves the key settings. 1.
    int SaveMapping() override;

    int ProcessCommand(uint16_t command) override;
    int ProcessKeyUpCommand(uint16_t command) override;
    int OnRButtonUp(SClientPoint* point) override;
    int PreProcessCommand(uint16_t command) override;

    // The key code of a key text ("CTRL-ALT-F3", "SHIFT-`", "CTRL--", "-");
    // false when the key name is not known (the command is then left
    // without a key).
    bool ParseKeyText(const KBasicString& text, uint16_t& key) const;
    // The key text of a key code: "CTRL-", "ALT-", "SHIFT-" in this order,
    // then the key name or "NONE" (also for key code 0).
    KBasicString MakeKeyText(uint16_t key) const;

    // "..\Game\Screenshots\shot%02d%02d%02d_%02d%02d%02d.jpg" from a local
    // time: years since 1900 (three digits from 2000 on), month 1 to 12,
    // day, hour, minute, second.
    static KBasicString MakeScreenShotName(const Platform::SystemTime& time);
    // The screenshot command: the name from the local time now, saved from
    // the active viewport (no change of working folder); the player is told
    // the name (string 1213) or "save fail.", and system sound 23 plays.
    // 1 saved, 0 not.
    static int TakeScreenShot();

    // Hiding other players: the switch, applied to every player (not the
    // main player) and pet of the active level, and to each one spawned
    // later (ApplyHideOtherPlayers). The key command, the function bar's
    // button and "!HidePlayer" all set it through here.
    static void SetHideOtherPlayers(int32_t hide);
    static int32_t GetHideOtherPlayers() { return SGamePlaySettings::s_bHideOtherPlayers; }
    // Gives a newly spawned actor the switch when it is another player or a
    // pet.
    static void ApplyHideOtherPlayers(KActor* actor);

    // The item mall's close message (28/3, route 3) with its two values.
    static int SendIBShopClose(uint32_t first, uint32_t second);

    // Process-wide state of the debug camera adjusting mode
    // ("!SetCSCameraPos") and the doll camera.
    // (The bounding-box mode of "!SetBBPos" stands below, where the state
    // window reads it too: SDebugBoundingBoxMode, base/DebugBoundingBoxMode.h.)
    static int32_t s_bCSCameraMode;
    static float s_fDollCameraPitch;
    static float s_fDollCameraYaw;
    // The hide switch itself is the game settings' (base/GamePlaySettings.h).
    static inline int32_t& s_bHideOtherPlayers = SGamePlaySettings::s_bHideOtherPlayers;

private:
    int ProcessPlayingCommand(uint16_t command);
    int ProcessTutorialCommand(uint16_t command);
    int ProcessChannelCommand(uint16_t command);
    int ProcessMapCommand(uint16_t command);
    int ToggleZuStore();
    int ToggleMobCollect();
    int ToggleChatRoom();
    int ToggleGuild();
    int TogglePetPage();
    int ToggleHidePlayers();
    // The debug adjusting modes; -1 when they do not take the command.
    int ProcessDebugAdjust(uint16_t command);
    // The first command bound to a key of the key-to-command table; 0 none.
    void UnbindCommand(uint16_t command);
    void Bind(uint16_t command, uint16_t key);
    const SMapData* CurrentMap();
};
