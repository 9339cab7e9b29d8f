#pragma once
// The game engine's settings and requests that the game areas below the
// engine object read and make: the interface options (the interface options
// window sets them; the main player's controller and the warps read them),
// the values of the local game-master commands ("!TitleMin", "!FreeCamera",
// ...), the shared message text, and the few changes of the game state that
// a reply of the server, a script command or a window asks for.
//
// The game engine object is one SGamePlaySettings (KGamePlayEngine derives
// from it and answers the requests), so pawn, world, character, script and
// ui read and ask through this header alone, never through
// engine/KGamePlayEngine.h or engine/GameStates.h:
//
//     SGamePlaySettings* game = GamePlaySettings();
//     if (game && game->GetInterfaceOption(SGamePlaySettings::eIO_FreePvpMode)) ...
//     if (game) game->RequestShutdown();
//
// GamePlaySettings() answers the running game engine's settings, or null
// while no game engine runs: the running engine (core/EngineServices.h) seen
// as its settings, so the settings follow whichever engine a test installs,
// and this area calls nothing of the engine area above it. Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

class GameClientBridge;

class KConfigTokenBase;

struct SGamePlaySettings {
    virtual ~SGamePlaySettings() = default;

    // ---- the interface options: the slots the interface options window sets ----
    static constexpr int kInterfaceOptionCount = 20;
    enum EInterfaceOption {
        eIO_ShowMainPlayerName = 0,
        eIO_ShowNpcName = 1,
        eIO_ShowMobName = 2,
        eIO_ShowPlayerName = 3,
        eIO_ShowBubble = 4,
        eIO_ShowGuildMemberLogin = 5,
        eIO_ShowFriendLogin = 6,
        eIO_LockShortcut = 7,
        eIO_ShowTipOnCursor = 8,
        eIO_CtrlRButtonClickNpc = 9,
        eIO_AutoRemoveRide = 10,
        eIO_ChooseSceneBranch = 11,
        eIO_FreePvpMode = 12,
        eIO_NoP2PTrade = 13,
        eIO_NoTeamInvite = 14,
        eIO_NoAddFriend = 17,
    };
    int32_t GetInterfaceOption(EInterfaceOption slot) const { return m_aInterfaceOptions[slot]; }
    int32_t m_aInterfaceOptions[kInterfaceOptionCount] = {0, 1, 1, 1, 0, 1, 1, 0, 0, 0,
                                                          0, 0, 0, 0, 0, 100, 100, 0, 0, 0};

    // The engine's shared message text (the GM replies format into it).
    KBasicString m_strShareMessage;

    // ---- values of the local game-master commands ----
    int32_t m_nTitleMin = 0;         // "!TitleMin"
    int32_t m_nDamageMin = 0;        // "!DamageMin"
    int32_t m_bShowAtkRange = 0;     // "!ShowAtkRange"
    int32_t m_bShowVisibleDist = 0;  // "!ShowVisibleDist"
    int32_t m_bFreeCamera = 0;       // "!FreeCamera"

    // The switch that hides the other players and the pets
    // (KOrvansInputMapper::SetHideOtherPlayers sets it and applies it to the
    // active level; the spawns and the name plates read it).
    static inline int32_t s_bHideOtherPlayers = 0;

    // ---- requests the engine object answers ----
    // The game engine answers them all (KGamePlayEngine overrides each); the
    // face's own answers (GamePlaySettings.cpp) do nothing and answer 0 or
    // null, so the areas below call this face, never the engine area.
    // The shutdown state becomes current (the game ends).
    virtual void RequestShutdown();
    // The logout state becomes current (back to the login).
    virtual void RequestLogout();
    // The spawn state becomes current (the way out of the tutorial: the
    // main player is spawned from the server's data again).
    virtual void RequestSpawnMainPlayer();
    // A scripted scene's own level, and back from it (KGamePlayEngine's
    // GoToTempLevel and BackFromTempLevel say what they do).
    virtual int GoToTempLevel(const KBasicString& sceneName);
    virtual void BackFromTempLevel();
    // The engine's game-client bridge, or null before start-up made it.
    virtual GameClientBridge* GetGameBridge();
    // The kind of the current game state, for what acts by it below the
    // engine (the key mapper plays only in the playing state and ignores
    // key-ups at the login; the backpack's page tabs are not torn off in the
    // tutorial): the face itself answers eGameState_Other.
    enum EGameStateKind { eGameState_Other = 0, eGameState_Login, eGameState_Playing, eGameState_Tutorial };
    virtual EGameStateKind CurrentGameStateKind() const;
    // The mini-game word of the engine's mode switches: while it is set the
    // pawns are not drawn (the full-screen little games). The face itself
    // keeps nothing and answers 0.
    virtual void SetMiniGameMode(int32_t on);
    virtual int32_t GetMiniGameMode() const;
    // Whether the engine's LoadLevel of a map (its map-data switch set)
    // releases the NPC and interactive kind templates itself, once the old
    // level is gone, so that a map change need not release them before: the
    // game engine answers yes, the face itself no.
    virtual bool MapLoadReleasesNpcTemplates() const;

    // The system window's answer to the password key pad
    // (KOrvanSystemDlg::OnCallBackChangePassWord), which the player's key
    // pad reply opens: the window's source sets it when the program loads.
    static inline void (*s_pfnChangePassWordAnswer)(void* owner, const void* data, int32_t size) = nullptr;
    // The account's interface settings file ("Interface.ini", the options'
    // KInterfaceConfig) for the windows below the options that keep their
    // settings in it (the shortcut bar), and its save: null and -1 while no
    // account is loaded. The options' source sets them when the program
    // loads.
    static KConfigTokenBase* InterfaceSettings() { return s_pfnInterfaceSettings ? s_pfnInterfaceSettings() : nullptr; }
    static int32_t SaveInterfaceSettings() { return s_pfnSaveInterfaceSettings ? s_pfnSaveInterfaceSettings() : -1; }
    static inline KConfigTokenBase* (*s_pfnInterfaceSettings)() = nullptr;
    static inline int32_t (*s_pfnSaveInterfaceSettings)() = nullptr;

    // The interface options window's close-guide-tips switch
    // (KOrvanUIOptionDlg::SetCloseGuideTip on the open window, nothing
    // without one), which the guide tip's box sets: the window's source sets
    // it when the program loads.
    static inline void (*s_pfnSetCloseGuideTip)(int32_t close) = nullptr;

    // The character's settings folder (CLoginManager::m_strCharFolder of the
    // login manager, made when asked), which the account settings files read:
    // the login manager's source sets it when the program loads.
    static inline KBasicString (*s_pfnCharacterFolder)() = nullptr;
    // The login scene's mouse pause (CLoginManager::StartPause of the login
    // manager, made when asked), which the script command "PauseLoginMouse"
    // starts: the login manager's source sets it when the program loads.
    static void PauseLoginMouse(float seconds) {
        if (s_pfnPauseLoginMouse) s_pfnPauseLoginMouse(seconds);
    }
    static inline void (*s_pfnPauseLoginMouse)(float seconds) = nullptr;

    // ---- the program version ----
    // The version this client reports and expects of the game server.
    static constexpr int32_t kClientVersion = 1048;
    // The game server's program version against kClientVersion, when the
    // system configuration asks for the check ("CHECKVERSION"): 0 when it
    // is not asked for or matches; otherwise the ERROR line of text 1237
    // (the two versions), the running game engine shuts down, and -1.
    static int CheckServerProgramVersion(uint32_t serverVersion);
};

// The running game engine's settings, or null without a game engine.
SGamePlaySettings* GamePlaySettings();
