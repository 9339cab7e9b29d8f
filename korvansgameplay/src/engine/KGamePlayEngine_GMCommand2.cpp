// The local game-master and test commands: the last table of
// KGamePlayEngine::ProcessCommand. They act inside the client (debugging
// displays, test tools, switches other subsystems read, shortcuts into game
// windows) or send a few messages of other main types themselves.
//
// A command whose subsystem does not exist is still consumed and says so
// in one DEBUG log line, so that a typed line never reaches the console
// under another meaning.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "PlatformPath.h"
#include "base/DebugBoundingBoxMode.h"
#include "actors/KSkeletalMeshActor.h"
#include "audio/KAudioManager.h"
#include "base/NpcMenuHooks.h"
#include "base/SysFunctionManager.h"
#include "chat/KOrvanSocialDlg.h"
#include "deity/PlayerDeityState.h"
#include "guild/KGuildPage.h"
#include "hud/KOrvanTargetBloodDlg.h"
#include "MessageReader.h"
#include "render/Font.h"
#include "team/PlayerTeamState.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "pawn/KNPCBase.h"
#include "base/MissionHooks.h"
#include "bridge/GameMessage.h"
#include "character/KOrvanCharStateDlg.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "deity/DNAMessages.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "engine/KOrvanSystemDlg.h"
#include "files/Archive.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "items/RentManager.h"
#include "mail/KOrvanBulletinDlg.h"
#include "minigames/FindDifferentManager.h"
#include "options/KGraphicManager.h"
#include "options/KOrvanUIOptionDlg.h"
#include "options/KOrvansInputMapper.h"
#include "particles/EmitterManager.h"
#include "pawn/SystemMessages.h"
#include "pawn/KPlayerBase.h"
#include "pets/KPetInfoPage.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"
#include "script/ScriptManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "pawn/KGhostManager.h"

// The offline NPC ids: locally spawned NPCs count up from here.
uint32_t g_dwOfflineNPCID = 0xF0000000u;

namespace {

constexpr uint32_t kActorNotFoundText = 14181;
constexpr uint32_t kActorFoundText = 14182;
constexpr uint32_t kLogoutUsageText = 14186;
constexpr uint32_t kGammaRangeText = 14187;
constexpr uint32_t kUIDNotFoundText = 14185;
constexpr uint32_t kTargetInfoOnText = 14183;
constexpr uint32_t kTargetInfoOffText = 14184;
constexpr int32_t kFindActorRepeats = 5;
constexpr int32_t kFeedDNAOrbCount = 49;
constexpr uint8_t kDNAMainType = 31;
constexpr uint8_t kMonsterBookMainType = 33;
constexpr uint8_t kGuildMainType = 26;
// How far below its spawn point an offline NPC looks for ground.
constexpr float kOfflineNPCFallRange = 5000.0f;

using GMLocalHandler = int (*)(KGamePlayEngine& engine, const KBasicString& args);

// One typed name, with its leading exclamation mark, and its handler. A handler returns 1 when the
// line is consumed and 0 to let ProcessCommand hand it on to the engine's console.
struct SGMLocalCommand {
    const char16_t* name;
    GMLocalHandler handler;
};

CLogManager* Log() { return CLogManager::Instance(); }

// A command whose test data the game tree does not hold: consumed, one
// DEBUG line.
int CommandWithoutData(const char16_t* name, const char16_t* what) {
    Log()->LogMessage(LOG_DEBUG, kLogCategory, u"%s: %s has no data in this game tree\n", name, what);
    return 1;
}

// Without the string manager the message is dropped silently, so handlers may call this at any
// time without a test of their own.
void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

void ShowText(const KBasicString& text) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

// The first word and the rest (split at the first space).
void SplitFirst(const KBasicString& text, KBasicString& first, KBasicString& rest) {
    // The text is copied before the outputs are written, so a caller may pass the same string as
    // input and as output.
    KBasicString copy = text;
    SplitStringAtToken(first, rest, copy, u" ");
}

// The text split into n words by repeating the first-space split on the
// rest; the last word keeps whatever remains.
void SplitWords(const KBasicString& text, KBasicString* words, int32_t n) {
    // The array needs room for n words, and n must be at least 1. "1 2 3 4" with n = 3 gives "1",
    // "2" and "3 4".
    KBasicString rest = text;
    for (int32_t i = 0; i < n - 1; ++i) {
        KBasicString tail;
        SplitFirst(rest, words[i], tail);
        rest = tail;
    }
    words[n - 1] = rest;
}

float Fraction(const KBasicString& text) { return float(KWtof(text.c_str())); }
int32_t Integer(const KBasicString& text) { return KWtol(text.c_str()); }

// A map name typed by the player or given on the command line becomes part
// of a data path: one plain name of a scene that exists.
bool IsExistingSceneName(const KBasicString& name, const char16_t* command) {
    // The archive path is built only for a name that passed the component test, so a name that
    // fails it never becomes part of a path. The file test then runs only on a non-empty path.
    bool ok = !name.IsEmpty() && Platform::IsSafePathComponent(name.View());
    if (ok) {
        const KBasicString path = CArchiveManager::Instance()->GetArchivePath(ARCHIVE_SCENE, name.c_str());
        ok = !path.IsEmpty() && Platform::GameFileExists(path.View());
    }
    if (!ok)
        Log()->LogMessage(LOG_WARNING, kLogCategory, u"%s refused the map name \"%s\": no such scene\n", command,
                          name.c_str());
    return ok;
}

// The bridge that keeps the world's actors: the engine's, else the open one.
GameClientBridge* WorldBridge(KGamePlayEngine& engine) {
    // The result can be null when the engine has no bridge of its own, so callers test it before
    // they look up or bind actors.
    return engine.m_pBridge ? engine.m_pBridge : GameClientBridge::OpenBridge();
}

// Null without a window manager, which is why Logout and Exit test the result before they use it.
KOrvanSystemDlg* SystemMenu() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanSystemDlg>(KOrvanSystemDlg::kKind);
}

// Remembered between calls of GammaTest so that one overlay is reused. The board belongs to the
// transition manager's list and may be gone by the next call, so the pointer must be checked with
// IsTransitionExist before use.
KBoardTransition* g_pGammaTestBoard = nullptr;

// ---- the commands ----

int LoadMap(KGamePlayEngine& engine, const KBasicString& args) {
    // Works only offline and with a level already active, because that level is handed to
    // LoadLevel below. Otherwise the command is consumed without effect.
    if (!engine.GetActiveKLevel() || g_bConnectToServer) return 1;
    if (!IsExistingSceneName(args, u"!LoadMap")) return 1;
    // Cleared before LoadLevel, so that the input manager holds no controller while the level is
    // being replaced.
    if (CInputManager::Exists()) CInputManager::Instance()->m_pController = nullptr;
    KBasicString map = args;
    // Zero means success here. Everything below, from the ghosts to the new player, relies on the
    // loaded level, so a failure has to return at this point.
    if (engine.LoadLevel(map, engine.GetActiveKLevel(), 1, 1) != 0) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"!LoadMap could not load %s\n", args.c_str());
        return 1;
    }
    KGhostManager::Instance()->LoadGhost(map);
    if (CMapManager::Exists()) CMapManager::Instance()->UpdateMap_Reload();
    // The active level is asked for again after the load instead of being kept from before it.
    if (KLevel* level = engine.GetActiveKLevel()) level->DigestWeatherData();
    KBasicString type;
    // Stays 0 when the configuration has no MAINPLAYER entry under SYSTEMOPTION.
    int32_t characterType = 0;
    if (KSystemConfig::Instance()->GetVarValue(KBasicString(u"SYSTEMOPTION"), KBasicString(u"MAINPLAYER"), type) ==
        KCONFIG_FOUND)
        characterType = type.ToInt();
    KPlayerBase* pawn = engine.SpawnKPlayer(KRUNTIME_CLASS(KPlayerBase), KVector3{0.0f, 0.0f, 2000.0f}, KBasicString(),
                                            KGamePlayEngine::kPlayerKindMain, KRotation{});
    // The lines below use the pawn without a test, so a failed spawn has to end here.
    if (!pawn) K_FATAL_ASSERT(u"KGamePlayEngine_GMCommand2", 37, u"Fatal Error!!");
    // The character type is set before the mesh data is initialised, and the camera and the game
    // state follow only once the pawn is set up. Keep this order.
    pawn->SetCharacterType(characterType);
    pawn->InitMeshData();
    pawn->CameraChasingMe();
    engine.ChangeState(GameState_Playing::Instance());
    return 1;
}

int DumpInfo(KGamePlayEngine&, const KBasicString&) {
    CSystemInfo().DumpSystemInfo();
    KObject::DumpObjectClassInfo();
    return 1;
}

int ShowCircle(KGamePlayEngine&, const KBasicString& args) {
    // Only switches the circle on: a second call changes the radius, and this command has no way
    // to switch it off.
    if (KPlayerBase* player = KPlayerBase::s_pMainPlayer) {
        player->m_bShowCircle = 1;
        player->m_fCircleRadius = Fraction(args);
    }
    return 1;
}

// The kinds whose bounding box "!ShowBounding" shows: interactive actors,
// NPCs, pets, player pawns and 0x12400000.
bool ShowsBounding(uint32_t kind) {
    return kind == 0x12200000u || kind == 0x11100000u || kind == 0x11100001u || kind == 0x11200000u ||
           kind == 0x12400000u;
}

int ShowBounding(KGamePlayEngine& engine, const KBasicString&) {
    KLevel* level = engine.GetActiveKLevel();
    if (!level) return 1;
    // Marks the actors that are in the level's list at this moment. One that is added later is not
    // marked until the command runs again, and the command never clears the flag.
    for (KActor* actor : level->GetActorList())
        if (actor && ShowsBounding(actor->GetActorKind())) actor->m_bDrawBoundingBox = 1;
    return 1;
}

int GameInfo(KGamePlayEngine& engine, const KBasicString&) {
    // The three information commands share the one field m_nDebugMode, so switching one display on
    // replaces another. "!GameInfo" followed by "!ItemInfo" leaves the item display on, and a
    // second "!ItemInfo" sets DEBUG_NONE.
    engine.m_nDebugMode = engine.m_nDebugMode == KGamePlayEngine::kDebugGamePlay ? KEngine::DEBUG_NONE
                                                                                 : KGamePlayEngine::kDebugGamePlay;
    return 1;
}

int ItemInfo(KGamePlayEngine& engine, const KBasicString&) {
    engine.m_nDebugMode =
        engine.m_nDebugMode == KGamePlayEngine::kDebugItem ? KEngine::DEBUG_NONE : KGamePlayEngine::kDebugItem;
    return 1;
}

// The quest debug display: NPC tips end with the unmet conditions of the
// NPC's missions.
int QuestInfo(KGamePlayEngine& engine, const KBasicString&) {
    // The engine and the mission hooks each define this number for themselves. If only one of them
    // changed, "!QuestInfo" would set a mode the hooks do not recognise, so the build stops
    // instead.
    static_assert(KGamePlayEngine::kDebugQuest == SMissionHooks::kQuestMatchDebugMode, "one quest debug mode");
    engine.m_nDebugMode =
        engine.m_nDebugMode == KGamePlayEngine::kDebugQuest ? KEngine::DEBUG_NONE : KGamePlayEngine::kDebugQuest;
    return 1;
}

int FindActor(KGamePlayEngine& engine, const KBasicString& args) {
    // The bridge takes the id as two 32-bit halves. A typed 5 becomes low 5 and high 0, while -1
    // becomes 0xFFFFFFFF in both halves.
    const int64_t id = int64_t(Integer(args));  // sign-extended to 64 bits
    KActor* actor = nullptr;
    if (GameClientBridge* bridge = WorldBridge(engine))
        bridge->FindKActor(uint32_t(uint64_t(id)), uint32_t(uint64_t(id) >> 32), &actor);
    for (int32_t i = 0; i < kFindActorRepeats; ++i) ShowMessage(actor ? kActorFoundText : kActorNotFoundText);
    // An actor that was found also becomes the main player's target, so commands that work on the
    // target, such as "!UID" without arguments, can follow directly.
    if (actor && KPlayerBase::s_pMainPlayer) KPlayerBase::s_pMainPlayer->SetTargetPawn(actor);
    return 1;
}

int MsgTest(KGamePlayEngine& engine, const KBasicString& args) {
    if (engine.CountGMWords(args, 3) < 3) return 1;
    return CommandWithoutData(u"!MsgTest", u"the chat manager's message test");
}

int WarpTest(KGamePlayEngine&, const KBasicString&) { return CommandWithoutData(u"!WarpTest", u"the map manager's scene test"); }

// The target panel's information switch: while on, a click on the panel asks
// the server for the target's details (GM command 1009).
int TargetInfo(KGamePlayEngine&, const KBasicString&) {
    if (!KWindowManager::Exists()) return 1;
    auto* panel = KWindowManager::Instance()->FindDialog<KOrvanTargetBloodDlg>(KOrvanTargetBloodDlg::kKind);
    if (!panel) return 1;
    // Flipped before the message is chosen, so the text shown tells the new state. Without the
    // panel nothing changes and no message appears.
    panel->m_bGMInfoMode = panel->m_bGMInfoMode ? 0 : 1;
    ShowMessage(panel->m_bGMInfoMode ? kTargetInfoOnText : kTargetInfoOffText);
    return 1;
}

int SetPos(KGamePlayEngine& engine, const KBasicString& args) {
    // Moves the player in the local level only, without telling a server, so it has no effect
    // while connected.
    if (g_bConnectToServer) return 1;
    KBasicString words[3];
    SplitWords(args, words, 3);
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    KLevel* level = engine.GetActiveKLevel();
    if (player && level) level->MoveKActorPos(player, KVector3{Fraction(words[0]), Fraction(words[1]), Fraction(words[2])});
    return 1;
}

int UID(KGamePlayEngine& engine, const KBasicString& args) {
    KActor* actor = nullptr;
    // Without arguments the id of the main player's target is shown, and no target ends the
    // command silently. With arguments the whole text is looked up as an actor's name, and a
    // failed search shows a message.
    if (args.IsEmpty()) {
        if (KPlayerBase::s_pMainPlayer) actor = KPlayerBase::s_pMainPlayer->GetTargetPawn();
        if (!actor) return 1;
    } else {
        if (GameClientBridge* bridge = WorldBridge(engine)) bridge->FindKActor(args, &actor);
        if (!actor) {
            ShowMessage(kUIDNotFoundText);
            return 1;
        }
    }
    KBasicString line;
    // Shows the low 32 bits of the object id as a signed number: the first offline NPC, with id
    // 0xF0000000, reads "UID -268435456".
    line.sprintf(u"UID %d", int32_t(uint32_t(uint64_t(actor->m_nObjectID))));
    ShowText(line);
    return 1;
}

int Logout(KGamePlayEngine&, const KBasicString& args) {
    KOrvanSystemDlg* menu = SystemMenu();
    // The argument must be exactly "0" to exit the game or "1" for the server menu. Anything else,
    // an empty argument included, shows the usage text.
    if (args == u"0") {
        if (menu) menu->OnExitGame();
    } else if (args == u"1") {
        if (menu) menu->OnMenuServer();
    } else {
        ShowMessage(kLogoutUsageText);
    }
    return 1;
}

int Exit(KGamePlayEngine&, const KBasicString&) {
    if (KOrvanSystemDlg* menu = SystemMenu()) menu->OnExitGame();
    return 1;
}

int GammaTest(KGamePlayEngine&, const KBasicString& args) {
    const int32_t n = Integer(args);
    // The range is checked before the value is narrowed to 8 bits for the overlay below, where 256
    // would otherwise wrap to 0.
    if (n < 0 || n > 255) {
        ShowMessage(kGammaRangeText);
        return 1;
    }
    // In a window the brightness is changed by a black board drawn over the picture, otherwise
    // through the display's gamma ramp. Without a graphic manager the code takes the ramp path.
    const bool windowed = KGraphicManager::Exists() && KGraphicManager::Instance()->m_bWindowed;
    if (!windowed) {
        if (g_KRenderInterface) {
            g_KRenderInterface->BuildGammaRamp(n);
            g_KRenderInterface->SetKGammaRamp();
        }
        return 1;
    }
    CTransitionManager* transitions = CTransitionManager::Instance();
    // An existing board is used again, and only a newly spawned one gets its material. This keeps
    // repeated commands from stacking one dark layer on another.
    if (!g_pGammaTestBoard || !transitions->IsTransitionExist(g_pGammaTestBoard)) {
        g_pGammaTestBoard = static_cast<KBoardTransition*>(transitions->SpawnTransition(TRANSITION_BOARD, 1, 1));
        if (!g_pGammaTestBoard) return 1;
        g_pGammaTestBoard->SetMaterial(0, 0, KBasicString(u"SYS.BLK"));
    }
    // Above 100 the darkening would be negative: the settings' clamp gives
    // no overlay instead of a wrapped alpha.
    g_pGammaTestBoard->SetFixedAlpha(KGraphicManager::OverlayAlpha(uint8_t(n)));
    return 1;
}

// An NPC of the id beside the main player (100 along x, 10 up), dropped to
// the ground, with the next offline id, bound by id and by name.
int BornOfflineNPC(KGamePlayEngine& engine, const KBasicString& args) {
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const int32_t npcId = Integer(args);
    // The upper bound matters because SpawnNPC gets the id as 16 bits: 65537 would arrive as 1 and
    // spawn a different NPC.
    if (!player || !CNPCManager::Exists() || npcId < 1 || npcId > 0xFFFF) {
        Log()->LogMessage(LOG_WARNING, kLogCategory, u"!BornOfflineNPC %s: no main player or no NPC id 1..65535\n",
                          args.c_str());
        return 1;
    }
    const KVector3 at{player->m_Pos.x + 100.0f, player->m_Pos.y, player->m_Pos.z + 10.0f};
    // An offline NPC of this client, not the server's: spawn value 0.
    KNPCBase* npc = CNPCManager::Instance()->SpawnNPC(KRUNTIME_CLASS(KNPCBase), uint16_t(npcId), at, KRotation{}, 0);
    if (!npc) return 1;
    npc->FallingDown(kOfflineNPCFallRange);
    // Taken only after the spawn has succeeded, so a failed attempt uses up no id. The first NPC
    // gets 0xF0000000, which is the id "!TestOfflineNPC" looks for.
    const uint32_t idLow = g_dwOfflineNPCID++;
    // The conversion from an unsigned value leaves the upper half 0, which matches the high half
    // given to BindKActor below. The id on the NPC and the id in the bridge must stay equal.
    npc->m_nObjectID = int64_t(idLow);
    if (GameClientBridge* bridge = WorldBridge(engine)) {
        bridge->BindKActor(idLow, 0, npc);
        bridge->BindKActor(npc->m_ActorName, npc);
    }
    return 1;
}

// The first offline NPC runs the named script from its start.
int TestOfflineNPC(KGamePlayEngine& engine, const KBasicString& args) {
    KActor* actor = nullptr;
    if (GameClientBridge* bridge = WorldBridge(engine)) bridge->FindKActor(0xF0000000u, 0u, &actor);
    // The cast of a null pointer is null again, so the one test below covers both an NPC that was
    // never spawned and an actor that is no pawn.
    auto* pawn = dynamic_cast<KPawnBase*>(actor);
    if (!pawn) return 1;
    // The script is set before it is enabled. The whole argument text is its name, spaces
    // included.
    pawn->SetScript(args);
    pawn->EnableScript(1, 0);
    return 1;
}

// "!ForbidPack <page> <flag>": the forbid request of the backpack's pages.
int ForbidPack(KGamePlayEngine&, const KBasicString& args) {
    KBasicString words[2];
    SplitWords(args, words, 2);
    // The page is cut to its low 8 bits, so 257 would name page 1; the flag is passed in full
    // width.
    if (CItemManager::Exists())
        CItemManager::Instance()->C2SForbidPack(KPlayerBase::s_pMainPlayer, uint8_t(Integer(words[0])),
                                                Integer(words[1]));
    return 1;
}
// The worn weapon (slot 6) takes the merge id and shows its enhancement;
// a paired weapon (kind 9) on both hands. Local only: nothing is sent.
int Enchant(KGamePlayEngine&, const KBasicString& args) {
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    const int32_t mergeId = Integer(args);
    const SItemMergeData* row = nullptr;
    // The order of the tests counts: GetMergeData is called only when the manager exists and the
    // id fits 16 bits. It reports success with 0, and the row is tested as well.
    if (!player || !CItemMergeManager::Exists() || mergeId < 1 || mergeId > 0xFFFF ||
        CItemMergeManager::Instance()->GetMergeData(uint16_t(mergeId), row) != 0 || !row)
        return 1;
    CCompItemData* worn = nullptr;
    // This call reports success with 100, unlike the merge lookup above, which uses 0.
    if (player->GetDollEquip(6, worn) != 100 || !worn) return 1;
    // The change is made on a copy and then put back through SetDollEquip, so the worn item is not
    // altered behind the doll's back.
    CCompItemData item = *worn;
    item.SetMergeID(uint16_t(mergeId));
    player->SetDollEquip(6, &item, 0);
    const SITEMATTR* attr = nullptr;
    // The weapon's kind comes from the item table. If the item is not there, the merge id stays on
    // the weapon but no effect is created.
    if (!KPlayerBase::LookupItem(item.GetItemID(), attr)) return 1;
    // The second argument is 7 for each weapon; only kind 9 gets a second effect with 6.
    player->CreateEquipEnchant(6, 7, attr);
    if (attr->wClassify == 9) player->CreateEquipEnchant(6, 6, attr);
    return 1;
}

int Const(KGamePlayEngine&, const KBasicString& args) {
    KBasicString words[6];
    // "10 20 30 40 50 6" gives the values 10, 40, 20, 30, 50 and passes 6 as the separate last
    // argument. Each of the five values is cut to 16 bits.
    SplitWords(args, words, 6);
    // The values record in the order a, d, b, c, e.
    const uint16_t values[5] = {uint16_t(Integer(words[0])), uint16_t(Integer(words[3])), uint16_t(Integer(words[1])),
                                uint16_t(Integer(words[2])), uint16_t(Integer(words[4]))};
    if (KPlayerBase* player = KPlayerBase::s_pMainPlayer) player->C2SSetConst(values, Integer(words[5]));
    return 1;
}

int FreeCamera(KGamePlayEngine& engine, const KBasicString&) {
    // The flag flips first and is set back below when there is no actor to chase. Without a
    // viewport only the flag changes.
    engine.m_bFreeCamera = engine.m_bFreeCamera ? 0 : 1;
    if (!g_pActiveViewport) return 1;
    // Back to the chase mode only while the actor the camera chases is there:
    // with it gone the camera stays free.
    if (!engine.m_bFreeCamera && !g_pActiveViewport->HasChaseTarget()) {
        engine.m_bFreeCamera = 1;
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"!FreeCamera: the camera's chased actor is gone: the camera stays free\n");
        return 1;
    }
    // Mode 0 is the free camera and mode 1 the chasing one, the reverse of the flag's own values.
    g_pActiveViewport->SetMode(engine.m_bFreeCamera ? 0 : 1);
    return 1;
}

// Ends an NPC talk by hand: the function view 3/112, the exclusive windows
// of layout 0 and the two mail windows of the mail form in use.
int NpcEndMain(KGamePlayEngine&, const KBasicString&) {
    // The view belongs to the NPC menu's talk: without the menu there is
    // none to close (and the toggle would be a fatal error).
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    // The window steps below do not depend on this one: they also run when there is no player or
    // no NPC menu.
    if (player && SNpcMenuHooks::HasNpcMenu()) player->ToggleNpcFuncView(3, 112, 0);
    if (!KWindowManager::Exists()) return 1;
    KWindowManager* windows = KWindowManager::Instance();
    windows->HideAllExclusiveDialog(0);
    // The switch selects which pair of mail windows is hidden: 1805 and 1806 when it is on, 1797
    // and 1798 when it is off.
    const bool newMail = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWMAILUI);
    windows->ShowDialog(eShow_Hide, newMail ? 1805 : 1797, 0);
    windows->ShowDialog(eShow_Hide, newMail ? 1806 : 1798, 0);
    return 1;
}

int ReloadScript(KGamePlayEngine& engine, const KBasicString&) {
    // The scene name comes from the engine's command line and not from the typed arguments. It is
    // checked before the list is cleared, so a refused name leaves the loaded scripts as they are.
    if (!IsExistingSceneName(engine.m_strCommandLine, u"!ReloadScript")) return 1;
    CScriptManager* scripts = CScriptManager::Instance();
    // The list is emptied first, then the general script list is loaded and the scene's script
    // last. For the command line "abc" the last file is abc.Scp in the SceneScript folder.
    scripts->ClearScriptList(1);
    scripts->LoadScript(KBasicString(u"..\\RiriData\\ClientSide1\\ScriptList.sav"));
    KBasicString scene(u"..\\RiriData\\ClientSide1\\SceneScript\\");
    scene += engine.m_strCommandLine;
    scene += u".Scp";
    scripts->LoadScript(scene);
    return 1;
}

// The bulletin writing window in GM mode: its text goes out as GM command 3.
int Broadcast(KGamePlayEngine&, const KBasicString&) {
    KOrvanBulletinDlg* window = KOrvanBulletinDlg::Find();
    if (!window) return 1;
    KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanBulletinDlg::kKind, 0);
    window->SetGMMode(1);
    return 1;
}

int TestSpawnEmitter(KGamePlayEngine&, const KBasicString& args) {
    // Set from the typed word and not toggled, so repeating the same command changes nothing.
    g_bTestSpawnEmitter = ParseBoolString(args) ? 1 : 0;
    return 1;
}

int TestReleaseRes(KGamePlayEngine&, const KBasicString& args) {
    KSceneMap::s_bTestReleaseRes = ParseBoolString(args) ? 1 : 0;
    return 1;
}

// The only handler without a return statement, so the fatal assertion must not come back to it.
int JJ911(KGamePlayEngine&, const KBasicString&) { K_FATAL_ASSERT(u"KGamePlayEngine_GMCommand2", 456, u""); }

int ShowGameTime(KGamePlayEngine&, const KBasicString&) {
    CRentManager::Instance()->ShowGameTime();
    return 1;
}

int Debug(KGamePlayEngine&, const KBasicString&) {
    // Any level other than off goes to off, not just the on level, so the first call may silence
    // messages and the second bring them back at the on level.
    DebugMessageLevel = DebugMessageLevel == kDebugMessageLevelOff ? kDebugMessageLevelOn : kDebugMessageLevelOff;
    return 1;
}

int SetMyColor(KGamePlayEngine& engine, const KBasicString& args) {
    // Fewer than five words return 0, so the line goes on to the engine's console instead of being
    // consumed.
    if (engine.CountGMWords(args, 5) < 5) return 0;
    const KBasicString* w = engine.m_aGMTokens;
    // The second to fourth words fill bytes 1 to 3 and the fifth fills byte 0: "0 1 2 3 4" gives
    // index 0 and colour 0x03020104. Each part is cut to 8 bits.
    const uint32_t colour = uint32_t(uint8_t(Integer(w[4]))) | uint32_t(uint8_t(Integer(w[1]))) << 8 |
                            uint32_t(uint8_t(Integer(w[2]))) << 16 | uint32_t(uint8_t(Integer(w[3]))) << 24;
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (player && player->m_pSkeletalMeshActor) player->m_pSkeletalMeshActor->SetPVPColor(Integer(w[0]), colour);
    return 1;
}

int SetFontInfo(KGamePlayEngine& engine, const KBasicString& args) {
    // The limit of 10 lies above the six words wanted, so that a seventh word is counted and
    // refused instead of being overlooked.
    if (engine.CountGMWords(args, 10) != 6) return 0;
    // Scale, pixel size, baseline and vertical offsets, advance factor; the
    // fifth word is not used.
    const KBasicString* w = engine.m_aGMTokens;
    if (g_pEngineFont)
        g_pEngineFont->Init(KSystemConfig::Instance()->m_nRegionNo, Fraction(w[0]), Integer(w[1]), Integer(w[2]),
                            Integer(w[3]), Fraction(w[5]));
    // The renderer is refreshed after the font has its new values; in the reverse order it would
    // still work from the old ones.
    if (g_KRenderInterface) g_KRenderInterface->RefreshFontInfo();
    return 1;
}

int SetCSCameraPos(KGamePlayEngine&, const KBasicString&) {
    KOrvansInputMapper::s_bCSCameraMode = KOrvansInputMapper::s_bCSCameraMode ? 0 : 1;
    return 1;
}

int SetBBPos(KGamePlayEngine&, const KBasicString&) {
    SDebugBoundingBoxMode::s_bOn = SDebugBoundingBoxMode::s_bOn ? 0 : 1;
    return 1;
}

// Index 1: mark kinds 0 and 1; 2 to 6: that kind; others nothing.
int SetMapShow(KGamePlayEngine&, const KBasicString& args) {
    KBasicString words[2];
    SplitWords(args, words, 2);
    const int32_t index = Integer(words[0]);
    const int32_t on = ParseBoolString(words[1]) ? 1 : 0;
    KOrvanUIOptionDlg* options = KOrvanUIOptionDlg::Find();
    // Index 0 is refused, so kind 0 cannot be switched alone but only together with kind 1 through
    // index 1. The range check also bounds what reaches SetMapShow in the dialog.
    if (!options || index < 1 || index > 6) return 1;
    if (index == 1) {
        options->SetMapShow(0, on);
        options->SetMapShow(1, on);
    } else {
        options->SetMapShow(index, on);
    }
    return 1;
}

int ActivateDNAOrb(KGamePlayEngine&, const KBasicString&) {
    SendRecord(eDestServerType_Game, kDNAMainType, 18, SDNAOrbIndexRequestRecord{});
    return 1;
}

int FeedDNAOrb(KGamePlayEngine&, const KBasicString&) {
    // Sends one request for each index from 1 to 49 in a single pass, without waiting for an
    // answer between them.
    for (int32_t n = 1; n <= kFeedDNAOrbCount; ++n) {
        SendRecord(eDestServerType_Game, kDNAMainType, 19, SDNAOrbIndexRequestRecord{uint8_t(n)});
    }
    return 1;
}

int ChangeDNAOrb(KGamePlayEngine&, const KBasicString& args) {
    KBasicString a, b;
    SplitFirst(args, a, b);
    const int32_t first = Integer(a);
    const int32_t second = Integer(b);
    // Byte 0 of the player's DNA data goes along in both forms of the request, or 0 when there is
    // no main player.
    const uint8_t orb = KPlayerBase::s_pMainPlayer ? KPlayerBase::s_pMainPlayer->DeityState().m_abyDNAData[0] : 0;
    // "0" sends 0, 0 and the orb byte. Any other first number sends 1, so "1 3" and "2 3" produce
    // the same record, and a second number outside 1 to 7 sends nothing.
    if (first == 0) {
        SendRecord(eDestServerType_Game, kDNAMainType, 10, SDNAOrbChangeRequestRecord{0, 0, orb});
    } else if (second >= 1 && second <= 7) {
        SendRecord(eDestServerType_Game, kDNAMainType, 10, SDNAOrbChangeRequestRecord{1, uint8_t(second), orb});
    }
    return 1;
}

int ActivateMobCollection(KGamePlayEngine&, const KBasicString&) {
    SendRecord(eDestServerType_Game, kMonsterBookMainType, 8, SBlankRequestRecord{});
    return 1;
}

int OpenZone(KGamePlayEngine&, const KBasicString&) {
    SendRecord(eDestServerType_Game, kMonsterBookMainType, 10, SBlankRequestRecord{});
    return 1;
}

int ApplyGuild(KGamePlayEngine&, const KBasicString& args) {
    // This request goes to the center server, while the DNA and monster book requests above go to
    // the game server.
    SendRecord(eDestServerType_Center, kGuildMainType, 46, SGuildApplyRecord{Integer(args)});
    return 1;
}

int BattleInfo(KGamePlayEngine&, const KBasicString&) {
    if (KPlayerBase* player = KPlayerBase::s_pMainPlayer) {
        KBasicString line;
        line.sprintf(u"BattleInfo=%d", player->TeamState().m_nBattleInfo);
        ShowText(line);
    }
    return 1;
}

int TitleMin(KGamePlayEngine& engine, const KBasicString& args) {
    engine.m_nTitleMin = Integer(args);
    return 1;
}

int DamageMin(KGamePlayEngine& engine, const KBasicString& args) {
    engine.m_nDamageMin = Integer(args);
    return 1;
}

int ShowAtkRange(KGamePlayEngine& engine, const KBasicString&) {
    engine.m_bShowAtkRange = engine.m_bShowAtkRange ? 0 : 1;
    return 1;
}

int ShowVisibleDist(KGamePlayEngine& engine, const KBasicString&) {
    engine.m_bShowVisibleDist = engine.m_bShowVisibleDist ? 0 : 1;
    return 1;
}

int ChasingDist(KGamePlayEngine&, const KBasicString& args) {
    KBasicString a, b;
    SplitFirst(args, a, b);
    // "100 300" is accepted, while "300 300" and "300 100" are refused with a warning. Infinite
    // values and values that are not numbers fail as well, so the camera keeps its old range.
    const float nearest = Fraction(a), farthest = Fraction(b);
    // The camera takes a range whose far end lies beyond its near end only.
    if (!std::isfinite(nearest) || !std::isfinite(farthest) || !(farthest > nearest)) {
        Log()->LogMessage(LOG_WARNING, kLogCategory, u"!ChasingDist %s: the far distance must lie beyond the near one\n",
                          args.c_str());
        return 1;
    }
    if (g_pActiveViewport) g_pActiveViewport->SetChasingDistMinMax(nearest, farthest);
    return 1;
}

int ShowWindowString(KGamePlayEngine&, const KBasicString&) {
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->DebugShowTargetWindowString();
    return 1;
}

int ShowGuideTip(KGamePlayEngine&, const KBasicString& args) {
    KBasicString words[2];
    SplitWords(args, words, 2);
    KOrvanGuideTipDlg* tips = KOrvansWindowManager::s_pGuideTipDlg;
    // The window manager's pointer is tried first, and the search among the dialogs is made only
    // when it is null.
    if (!tips && KWindowManager::Exists()) tips = KWindowManager::Instance()->FindDialog<KOrvanGuideTipDlg>(KOrvanGuideTipDlg::kKind);
    // The first word is passed as the tip's text argument and the second as its number, read as a
    // fraction and then cut to a whole one: "3.7" counts as 3.
    if (tips) tips->PopTip(0, int32_t(Fraction(words[1])), words[0], 0);
    return 1;
}

int GotoHelpTag(KGamePlayEngine&, const KBasicString& args) {
    KOrvanHelpVirClass::OpenRegionHelpTag(args);
    return 1;
}

int ShowCache(KGamePlayEngine&, const KBasicString& args) {
    // The colour's bytes in memory order; the words set bytes 1, 2, 3, then 0.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&KDialogBase::s_CacheClearColor);
    KBasicString word, rest;
    SplitFirst(args, word, rest);
    // Writes straight into the shared colour, one byte per word. "10 20 30 40" puts 10, 20 and 30
    // into bytes 1 to 3 and 40 into byte 0.
    if (!word.IsEmpty()) bytes[1] = uint8_t(Integer(word));
    // The command ends at the first missing word, and the bytes not reached keep their former
    // values. "10" alone changes byte 1 only.
    if (rest.IsEmpty()) return 1;
    KBasicString text = rest;
    SplitFirst(text, word, rest);
    bytes[2] = uint8_t(Integer(word));
    if (rest.IsEmpty()) return 1;
    text = rest;
    SplitFirst(text, word, rest);
    bytes[3] = uint8_t(Integer(word));
    if (rest.IsEmpty()) return 1;
    bytes[0] = uint8_t(Integer(rest));
    return 1;
}

int PlaySound(KGamePlayEngine&, const KBasicString& args) {
    KBasicString first, resource, package, object;
    // The sound's name starts at the second word and is split at the dot: "x Pack.Obj" plays
    // object "Obj" of package "Pack".
    SplitFirst(args, first, resource);
    KBasicString name = resource;
    SplitStringAtToken(package, object, name, u".");
    if (KAudioManager::Exists())
        KAudioManager::Instance()->Play2DSound(nullptr, package, object, 0, nullptr, nullptr, 0.0, 0);
    return 1;
}

int SpawnFu(KGamePlayEngine&, const KBasicString&) { return 1; }
int ChangeGuildName(KGamePlayEngine&, const KBasicString&) {
    if (KOrvanSocialDlg* social = KOrvanSocialDlg::Find())
        if (KGuildPage* page = social->GetGuildPage()) page->ChangeGuildName();
    return 1;
}

int HideMainPlayer(KGamePlayEngine&, const KBasicString&) {
    if (KPlayerBase* player = KPlayerBase::s_pMainPlayer) player->SetHide(player->m_bHide ? 0 : 1);
    return 1;
}

int PetBotCamAdj(KGamePlayEngine&, const KBasicString& args) {
    if (args.IsEmpty()) {
        ShowText(KBasicString(u"!PetBotCamAdj At_Z Eye_X"));
        return 1;
    }
    // Height, then distance: the pet page's doll takes them for every later
    // load (the pet-bot window has no doll of its own yet).
    KBasicString words[2];
    SplitWords(args, words, 2);
    // A missing window or a page of another type leaves the camera values unchanged, since the
    // cast gives null for both a null and a foreign page.
    if (KOrvanCharStateDlg* holder = KOrvanCharStateDlg::Find())
        if (auto* page = dynamic_cast<KPetInfoPage*>(holder->GetPage(KOrvanCharStateDlg::ePage_Pet)))
            page->SetDollCamera(Fraction(words[0]), Fraction(words[1]));
    return 1;
}

int AStarTest(KGamePlayEngine&, const KBasicString& args) {
    if (args.IsEmpty()) {
        ShowText(KBasicString(u"!AStarTest FromMap ToMap"));
        return 1;
    }
    KBasicString words[3];
    // The first word is the map to go to and the next two are x and y; the third coordinate is
    // passed as 0.
    SplitWords(args, words, 3);
    if (KPlayerBase* player = KPlayerBase::s_pMainPlayer)
        player->GotoDestination(words[0], KVector3{Fraction(words[1]), Fraction(words[2]), 0.0f});
    return 0;
}

// The equipment removal of the server's message, fed by hand: object id 0,
// the slot in byte 8.
int DeleteEquip(KGamePlayEngine&, const KBasicString& args) {
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) return 1;
    // Nine bytes, all zero at first, which leaves the object id at 0. The slot goes into the last
    // byte and is cut to 8 bits, so 3 stays 3 and 260 becomes 4.
    uint8_t message[9] = {};
    message[8] = uint8_t(Integer(args));
    CMessageReader reader(message, sizeof(message));
    // Runs the same method that handles the server's message, so the removal takes that path
    // without anything being sent.
    player->S2CDeleteEquip(reader);
    return 1;
}

int TutorialFinish(KGamePlayEngine&, const KBasicString&) {
    if (CTutorialManager::Exists()) CTutorialManager::Instance()->DebugLessonFinished();
    return 0;
}

// "!LGFDShowAll N": every stage of the find-the-difference game shows
// question N with all its spots; without a number (or with an unknown one)
// the stages draw their questions again.
int LGFDShowAll(KGamePlayEngine&, const KBasicString& args) {
    if (CFindDifferentManager::Exists())
        CFindDifferentManager::Instance()->SetDebugQuestionID(args.IsEmpty() ? -1 : WideStringToInt(args.c_str()));
    return 1;
}

// A row here is all a new command needs. It also makes IsLocalGMCommand true for the name, which
// puts the command behind the extra check that ProcessCommand makes before running local commands.
constexpr SGMLocalCommand kGMLocalCommands[] = {
    {u"!LoadMap", LoadMap},
    {u"!DumpInfo", DumpInfo},
    {u"!ShowCircle", ShowCircle},
    {u"!ShowBounding", ShowBounding},
    {u"!GameInfo", GameInfo},
    {u"!ItemInfo", ItemInfo},
    {u"!QuestInfo", QuestInfo},
    {u"!FindActor", FindActor},
    {u"!MsgTest", MsgTest},
    {u"!WarpTest", WarpTest},
    {u"!TargetInfo", TargetInfo},
    {u"!SetPos", SetPos},
    {u"!UID", UID},
    {u"!Logout", Logout},
    {u"!Exit", Exit},
    {u"!GammaTest", GammaTest},
    {u"!BornOfflineNPC", BornOfflineNPC},
    {u"!TestOfflineNPC", TestOfflineNPC},
    {u"!ForbidPack", ForbidPack},
    {u"!Enchant", Enchant},
    {u"!Const", Const},
    {u"!FreeCamera", FreeCamera},
    {u"!NpcEndMain", NpcEndMain},
    {u"!ReloadScript", ReloadScript},
    {u"!Broadcast", Broadcast},
    {u"!TestSpawnEmitter", TestSpawnEmitter},
    {u"!TestReleaseRes", TestReleaseRes},
    {u"!JJ911", JJ911},
    {u"!ShowGameTime", ShowGameTime},
    {u"!Debug", Debug},
    {u"!SetMyColor", SetMyColor},
    {u"!SetFontInfo", SetFontInfo},
    {u"!SetCSCameraPos", SetCSCameraPos},
    {u"!SetBBPos", SetBBPos},
    {u"!SetMapShow", SetMapShow},
    {u"!ActivateDNAOrb", ActivateDNAOrb},
    {u"!FeedDNAOrb", FeedDNAOrb},
    {u"!ChangeDNAOrb", ChangeDNAOrb},
    {u"!ActivateMobCollection", ActivateMobCollection},
    {u"!OpenZone", OpenZone},
    {u"!ApplyGuild", ApplyGuild},
    {u"!BattleInfo", BattleInfo},
    {u"!TitleMin", TitleMin},
    {u"!DamageMin", DamageMin},
    {u"!ShowAtkRange", ShowAtkRange},
    {u"!ShowVisibleDist", ShowVisibleDist},
    {u"!ChasingDist", ChasingDist},
    {u"!ShowWindowString", ShowWindowString},
    {u"!ShowGuideTip", ShowGuideTip},
    {u"!GotoHelpTag", GotoHelpTag},
    {u"!ShowCache", ShowCache},
    {u"!PLAYSOUND", PlaySound},
    {u"!spawnfu", SpawnFu},
    {u"!ChangeGuildName", ChangeGuildName},
    {u"!HideMainPlayer", HideMainPlayer},
    {u"!PetBotCamAdj", PetBotCamAdj},
    {u"!AStarTest", AStarTest},
    {u"!DeleteEquip", DeleteEquip},
    {u"!TutorialFinish", TutorialFinish},
    {u"!LGFDShowAll", LGFDShowAll},
};

// Searches from the top and returns the first match, so a second row with the same name would
// never run. Null means that the name is no local command.
const SGMLocalCommand* FindLocalCommand(const KBasicString& name) {
    for (const SGMLocalCommand& row : kGMLocalCommands)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace

// Uses the same search as ProcessGMCommand_Other, so a name that can be run there is also one that
// ProcessCommand checks first.
bool KGamePlayEngine::IsLocalGMCommand(const KBasicString& name) { K_GUARD_BEGIN return FindLocalCommand(name) != nullptr;  K_GUARD_END(u"KGamePlayEngine::IsLocalGMCommand") }

int KGamePlayEngine::ProcessGMCommand_Other(const KBasicString& name, const KBasicString& args) {
    K_GUARD_BEGIN
    const SGMLocalCommand* row = FindLocalCommand(name);
    // Passes the handler's own result on. An unknown name gives 0, and ProcessCommand then offers
    // the whole line to the engine's console.
    return row ? row->handler(*this, args) : 0;
    K_GUARD_END(u"KGamePlayEngine::ProcessGMCommand_Other")
}
