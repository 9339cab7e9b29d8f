// KPlayerBase: the warp sequences (docs/warps.md). A warp within the map
// (34/32) fades board (0, 0) in, moves the pawn and fades out; a warp into
// another map (34/33) shows the loading board, replaces the level keeping
// the game clock, places the player and shows the map's title board. Both
// tell the server with 34/43 and end in OnWarpEnd once the boards fade out.
// While a warp runs the bridge sends only 1/41 and the input is locked.
#include "PlayerSteps.h"
#include "guild/PlayerGuildState.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerWarp.h"
#include "team/KOrvanDiceAllocateDlg.h"
#include "ui/KWindowManager.h"

#include <cmath>

#include "PlatformPath.h"
#include "audio/KAudioManager.h"
#include "bridge/GameClientBridge.h"
#include "character/ModifyManager.h"
#include "guild/GuildManager.h"
#include "maps/KOrvanWorldMapDlg.h"
#include "resources/ResourceManager.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/GamePlaySettings.h"
#include "base/PlayerChatHooks.h"
#include "base/PlayerPvpHooks.h"
#include "base/ScriptHooks.h"
#include "engine/KEngine.h"
#include "base/SysFunctionManager.h"
#include "files/Archive.h"
#include "files/KSystemConfig.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "input/InputManager.h"
#include "pawn/KPlayerController.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "actors/KMeshActor.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "ui/KOrvansWindowManager.h"
#include "scene/KWeatherController.h"
#include "resources/CommonResource.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "pawn/KGhostManager.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "world/PreLoadNPCManager.h"
#include "actors/ResourceHold.h"
#include "base/FunctionBarHooks.h"
#include "base/EquipWindowHooks.h"

namespace {

constexpr uint8_t kWarpMainType = 34;
constexpr uint8_t kWarpArrivalSub = 43;
constexpr uint8_t kSloganMainType = 60;
constexpr uint8_t kPetMainType = 82;
constexpr uint32_t kWarpFailText = 8000;
constexpr int kWarpLogCategory = 13;
constexpr uint16_t kRaidMapDialog = 1795;
constexpr uint16_t kBattleGroundScoreDialog = 1547;
constexpr uint16_t kQuestLogDialog = 1030;
constexpr const char16_t* kSameMapBoard = u"SYS.007";
constexpr const char16_t* kLoadingIcon = u"BGM00.BGM00";
constexpr uint32_t kTitleTextColor = 0xA0F2F3FFu;
constexpr int32_t kFootholdLineWidth = 700;
constexpr uint32_t kTitleOutlineColor = 0x8C4D1CFFu;
constexpr int32_t kSloganMaxUnits = 255;

// The board callbacks name the player by its address; they act only while
// it is still the main player (a player gone meanwhile is never touched).
KPlayerBase* WarpCallbackPlayer(uintptr_t value) {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    return main && reinterpret_cast<uintptr_t>(main) == value ? main : nullptr;
}

// A colour word 0xRRGGBBAA as the board's colour.
KColor WarpTextColor(uint32_t rgba) {
    return KColor(uint8_t(rgba & 0xFF), uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8));
}

void WarpDebugText(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

bool IsBlockMapType(int32_t type) { return type == 1 || type == 12; }

// Whether the level of a map record can be loaded: its scene file exists.
bool WarpLevelFileExists(const SMapData& map) {
    if (map.m_strSceneName.IsEmpty()) return false;
    const KBasicString path = CArchiveManager::Instance()->GetArchivePath(ARCHIVE_SCENE, map.m_strSceneName.c_str());
    return !path.IsEmpty() && Platform::GameFileExists(path.View());
}

// Whether the player, no warp running, stands in the order's map at its
// place (within a world unit): the map change the order asks for is done.
bool IsRepeatedOtherMapWarp(const KPlayerBase& player, const SOtherMapWarpInfo& info) {
    constexpr float kSamePlace = 1.0f;
    return !player.PawnState().m_bWarping && player.m_pLevel && player.m_pNowMapData &&
           player.m_pNowMapData->m_dwMapID == info.dwMapID && std::fabs(player.m_Pos.x - info.fX) <= kSamePlace &&
           std::fabs(player.m_Pos.y - info.fY) <= kSamePlace;
}

}  // namespace

// ---- shared steps -------------------------------------------------------------------

namespace {

// The bridge's restricted flag (only 1/41 is sent while it is set).
void SetWarpRestricted(bool on) {
    if (GameClientBridge* bridge = GameClientBridge::OpenBridge()) bridge->SetRestrictedMode(on);
}

// 34/43 after a warp: byte 5 = otherMap, the current map id.
int SendWarpArrival(KPlayerBase& player, uint8_t otherMap) {
    SWarpArrivalRecord arrival;
    arrival.byOtherMap = otherMap;
    arrival.dwMapID = player.m_pNowMapData ? player.m_pNowMapData->m_dwMapID : 0;
    return SendRecord(eDestServerType_Game, kWarpMainType, kWarpArrivalSub, arrival);
}

// The slogan again after a warp (main type 60, sub 0).
int SendSloganAgain(KPlayerBase& player) {
    // [4] the number of units n, [5..7] unset, the n units and a zero unit:
    // 10 + 2n bytes, or 8 without text. The text is held to 255 units, the
    // most the count byte can say.
    const KBasicString& slogan = player.GuildState().m_strSloganText;
    const int32_t units = slogan.Length() > kSloganMaxUnits ? kSloganMaxUnits : slogan.Length();
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kSloganMainType, 0);
    message.WriteU8(uint8_t(units));
    message.WriteZeros(3);
    if (units > 0) {
        for (int32_t i = 0; i < units; ++i) message.WriteU16(uint16_t(slogan.c_str()[i]));
        message.WriteU16(0);
    }
    return SendGameMessage(message, false);
}

// The fade board's finish callback set to OnWarpEnd with its fade-out
// asked (false when there is no fade board: the caller ends the warp
// itself).
bool ArmWarpEndBoard(KPlayerBase& player) {
    CTransitionManager* transitions = CTransitionManager::Instance();
    KBoardTransition* board = transitions->GetDefaultBoardTransition(0, 0);
    if (!board) return false;
    board->m_pEndCallBackData = reinterpret_cast<uintptr_t>(&player);
    board->m_pfnEndCallBack = &KPlayerBase::OnWarpEndCallBack;
    transitions->m_bFadeOutDefaultBoards = 1;
    return true;
}

}  // namespace

void LockInputForWarp(KPlayerBase& player) {
    CInputManager* input = CInputManager::Instance();
    if (!input->IsLock()) input->LockSwitch(1);
    if (KMainPlayerController* controller = MainControllerOf(player)) controller->ClearPressKeyBoard();
}

void UnlockInputForWarp(KPlayerBase& player) {
    CInputManager* input = CInputManager::Instance();
    if (input->IsLock()) input->LockSwitch(0);
    if (KMainPlayerController* controller = MainControllerOf(player)) controller->m_bClickBlocked = 0;
}

void ShowPlayerText(KPlayerBase& player, uint32_t stringId) {
    player.m_dwLastShownText = stringId;
    if (stringId != 0 && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(stringId);
}

// ---- a warp within the map (34/32) ---------------------------------------------------------

int KPlayerBase::S2CSameMapWarp(CMessageReader& message) {
    K_GUARD_BEGIN
    SSameMapWarpInfo info;
    if (!info.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSameMapWarp", 32, int32_t(message.Size()),
                                                      LeastRecordBytes<SSameMapWarpInfo>());
    if (!IsFiniteWarpPoint(info.fX, info.fY)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kWarpLogCategory,
                                            u"KPlayerBase::S2CSameMapWarp() the target is not a number: dropped\n");
        return -1;
    }
    if (!m_bMainPlayer) {
        // Another player moves at once: no board, lock or arrival message.
        const int result = KPawnBase::S2CSameMapWarp(info);
        if (m_pController) m_pController->StopWarpThePawn();
        return result;
    }
    ShowLayerCarrierPoint();
    LockInputForWarp(*this);
    if (KAudioManager::Exists()) {
        KAudioManager* audio = KAudioManager::Instance();
        audio->IntoWarp();
        if (m_pLevel) audio->PlayMusicProgram(m_pLevel->GetLevelName());
    }
    SetWarpRestricted(true);
    PawnState().m_bWarping = 1;
    if (m_pController) m_pController->StartWarpThePawn();
    PawnState().m_SameMapWarpInfo = info;
    if (KWindowManager::Exists()) {
        KWindowManager::Instance()->NotifyGameUIEvent(2);
        KWindowManager::Instance()->NotifyGameUIEvent(0);
    }
    KBoardTransition* board = CTransitionManager::Instance()->GetDefaultBoardTransition(0, 0);
    if (board) {
        board->m_pEndCallBackData = reinterpret_cast<uintptr_t>(this);
        board->m_pfnEndCallBack = &KPlayerBase::OnSameMapWarpCallBack;
        board->SetMaterial(0, 0, KBasicString(kSameMapBoard));
        board->ShowIn(0.3f, 2, 0);
    } else {
        // No fade board: the move runs at once, so the warp never hangs.
        OnSameMapWarp();
    }
    ShowGameInfoByWarpEvent(info.byWarpEvent);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSameMapWarp")
}

int KPlayerBase::OnSameMapWarpCallBack(uintptr_t player) {
    K_GUARD_BEGIN
    if (KPlayerBase* p = WarpCallbackPlayer(player)) p->OnSameMapWarp();
    return 0;
    K_GUARD_END(u"KPlayerBase::OnSameMapWarpCallBack")
}

void KPlayerBase::OnSameMapWarp() {
    K_GUARD_BEGIN
    KPawnBase::S2CSameMapWarp(PawnState().m_SameMapWarpInfo);
    if (m_pController) m_pController->StopWarpThePawn();
    SetBlendColorInTime(0xFFFFFFFFu, 0.08f, 0);
    const bool endBoard = ArmWarpEndBoard(*this);
    SetWarpRestricted(false);
    PawnState().m_bWarping = 0;
    SendWarpArrival(*this, 0);
    if (KAudioManager::Exists()) KAudioManager::Instance()->IntoNewScene();
    UnlockInputForWarp(*this);
    CameraChasingMe();
    if (!endBoard) OnWarpEnd();
    K_GUARD_END(u"KPlayerBase::OnSameMapWarp")
}

// ---- a warp into another map (34/33) -------------------------------------------------------

int KPlayerBase::S2COtherMapWarp(CMessageReader& message) {
    K_GUARD_BEGIN
    SOtherMapWarpInfo info;
    if (!info.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2COtherMapWarp", 33, int32_t(message.Size()),
                                                      LeastRecordBytes<SOtherMapWarpInfo>());
    return StartOtherMapWarp(*this, info);
    K_GUARD_END(u"KPlayerBase::S2COtherMapWarp")
}

int KPlayerBase::S2COtherMapWarp(uint32_t mapId, float x, float y, int32_t yaw, uint8_t warpByte) {
    K_GUARD_BEGIN
    // The spawn gives the map, the place, the facing and the branch; the
    // path keys and the other bytes are 0.
    SOtherMapWarpInfo info;
    info.qwObjectID = uint64_t(m_nObjectID);
    info.dwMapID = mapId;
    info.fX = x;
    info.fY = y;
    info.nYaw = yaw;
    info.byBranch = warpByte;
    return StartOtherMapWarp(*this, info);
    K_GUARD_END(u"KPlayerBase::S2COtherMapWarp")
}

namespace {

// The loading board and its icon (or the map change at once without a
// loading picture or board).
int ShowLoadingBoards(KPlayerBase& player) {
    K_GUARD_BEGIN
    CTransitionManager* transitions = CTransitionManager::Instance();
    transitions->m_dLoadingStartTime = GetElapsedSeconds();
    KBasicString picture;
    if (CCommonResource::Exists()) CCommonResource::Instance()->GetLoadingBackGroundPic(picture);
    KBoardTransition* loading = picture.IsEmpty() ? nullptr : transitions->GetDefaultBoardTransition(1, 0);
    if (!loading) {
        // Without a loading picture, or without the loading board, the map
        // changes at once: the warp never waits for a board that is not there.
        if (picture.IsEmpty()) WarpDebugText(u"Debug: KPlayerBase::S2COtherMapWarp()no data in BackGroundPic");
        else WarpDebugText(u"Debug: KPlayerBase::S2COtherMapWarp()GetDefaultBoardTransition NULL");
        return player.OnOtherMapWarp();
    }
    transitions->PreTransition();
    loading->m_pEndCallBackData = reinterpret_cast<uintptr_t>(&player);
    loading->m_pfnEndCallBack = &KPlayerBase::OnOtherMapWarpCallBack;
    loading->SetMaterial(0, 0, picture);
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->AddLoadingTipToBoard(loading);
    loading->ShowIn(1.0f, 2, 0);
    if (KBoardTransition* icon = transitions->GetDefaultBoardTransition(1, 1)) {
        transitions->PreTransition();
        icon->SetMaterial(0, 0, KBasicString(kLoadingIcon));
        int32_t width = 0, height = 0;
        KWindowBase::GetScreenSize(width, height);
        icon->SetRect(width - 80, height - 80, 60, 60);
        icon->ShowIn(1.0f, 2, 0);
    }
    return 0;
    K_GUARD_END(u"ShowLoadingBoards")
}

// The marks and emitters the player spawned into its level go with that
// level: destroyed and forgotten before it is deleted (the activity mark
// comes back in the new level from the script state, the equipment
// emitters at the warp's end).
void ReleaseLevelEmitters(KPlayerBase& player) {
    for (KEmitterActor** emitter : {&player.m_pTargetMark, &player.m_pEnemyMark, &player.PawnState().m_pActivityEmitter}) {
        if (*emitter && !(*emitter)->m_bDestroyed) (*emitter)->Destroy();
        *emitter = nullptr;
    }
    player.PawnState().m_bActivityMarkShown = 0;
    player.ClearDefenseItemEmitter();
}

}  // namespace

int StartOtherMapWarp(KPlayerBase& player, const SOtherMapWarpInfo& info) {
    K_GUARD_BEGIN
    if (!player.m_bMainPlayer) {
        WarpDebugText(u"Debug: KPlayerBase::S2COtherMapWarp()Not MainPlayer but got S2CSameServerOtherMapWarp "
                      u"protocol! please check");
        return -1;
    }
    CLogManager* log = CLogManager::Instance();
    if (!IsFiniteWarpPoint(info.fX, info.fY)) {
        log->LogMessage(LOG_ERROR, kWarpLogCategory, u"KPlayerBase::S2COtherMapWarp() the target is not a number: dropped\n");
        return -1;
    }
    // The map change cannot fail half-way for want of its map: the record
    // and the level file are checked before anything is locked or torn down.
    SMapData* target = nullptr;
    if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(info.dwMapID, target) != 0 || !target ||
        !WarpLevelFileExists(*target)) {
        log->LogMessage(LOG_ERROR, kWarpLogCategory,
                        u"KPlayerBase::S2COtherMapWarp() map %d has no record or no level: the warp is refused\n",
                        int32_t(info.dwMapID));
        ShowPlayerText(player, kWarpFailText);
        UnlockInputForWarp(player);
        return -1;
    }
    if (IsRepeatedOtherMapWarp(player, info)) {
        // The player stands where the order puts it, the map change done: a
        // repeated order (a server that sent it again, many in one block)
        // is answered at once. Each repeat would otherwise reload the map
        // behind a loading board and hold the input the while.
        log->LogMessage(LOG_NOTICE, kWarpLogCategory,
                        u"KPlayerBase::S2COtherMapWarp() the player stands in map %d at the place already: answered\n",
                        int32_t(info.dwMapID));
        KRotation facing;
        facing.yaw = int32_t(uint32_t(info.nYaw) & 0xFFFFu);
        player.SetRotation(facing);
        SendWarpArrival(player, 1);
        return 0;
    }
    LockInputForWarp(player);
    if (KMainPlayerController* controller = MainControllerOf(player)) controller->ClearTempCmd();
    if (KAudioManager::Exists()) KAudioManager::Instance()->StopAllSoundMusic();
    SetWarpRestricted(true);
    player.PawnState().m_bWarping = 1;
    if (player.m_pController) player.m_pController->StartWarpThePawn();
    player.PawnState().m_OtherMapWarpInfo = info;
    if (KWindowManager::Exists()) KWindowManager::Instance()->NotifyGameUIEvent(2);
    player.ShowGameInfoByWarpEvent(info.byWarpEvent);
    player.m_nBranchNumber = info.byBranch;

    // Path travel on the world map: only when the path starts in this map's group.
    player.PawnState().m_bWarpPathRunning = 0;
    const uint32_t nowMap = player.m_pNowMapData ? player.m_pNowMapData->m_dwMapID : 0;
    if (nowMap / 10000 == uint32_t(info.wPathFrom / 100)) {
        int32_t reverse = 0;
        SWorldMapPathData* path = CMapManager::Instance()->GetWorldMapPathDataByID(info.wPathFrom, info.wPathTo, reverse);
        if (path) {
            // The world map window travels the path and calls
            // OnWarpPathCallBack at its arrival; without the window the
            // loading boards follow at once. A travel still running (only a
            // warp starts one) gives way to this one, so its arrival ends
            // this warp once.
            KOrvanWorldMapDlg* world =
                KWindowManager::Find<KOrvanWorldMapDlg>(KOrvanWorldMapDlg::kKind);
            if (world) {
                player.PawnState().m_bWarpPathRunning = 1;
                world->SetPathRunEndCallBack(&player, [](void* owner) {
                    KPlayerBase::OnWarpPathCallBack(static_cast<KPlayerBase*>(owner));
                });
                world->StartPathRun(path, reverse);
            }
        } else {
            WarpDebugText(u"Debug: KPlayerBase::S2COtherMapWarp()no data in WorldMapPath");
        }
    }
    if (target->m_eInstanceType == 12 && CSysFunctionManager::IsSwitchOn(FO_ENABLEPRELOADEMITTER))
        CResourceManager::Instance()->PreLoadEmitter();
    if (player.m_pNowMapData && player.m_pNowMapData->m_eInstanceType == 12 && target->m_eInstanceType != 12) {
        // Leaving a battleground: its windows go (the raid map, the score).
        if (KWindowManager::Exists()) {
            KWindowManager* windows = KWindowManager::Instance();
            for (uint16_t kind : {kRaidMapDialog, kBattleGroundScoreDialog})
                if (KDialogBase* dialog = windows->GetDialog(kind)) dialog->ShowWindow(eShow_Hide, 0);
        }
        SFunctionBarHooks::SetBattleTime(0, 0);
        SFunctionBarHooks::ShowBattleGroundStatus(0);
    }
    int result = 0;
    if (!player.PawnState().m_bWarpPathRunning) result = ShowLoadingBoards(player);
    // A turn group in use is chosen again once the new map stands (the
    // assignment timer of the turn equipment, TickAssignTurnEquip).
    if (SEquipWindowHooks::TurnBarExists()) {
        const int32_t group = SEquipWindowHooks::TurnBarDetectGroup();
        if (group >= -1 && group <= 2) player.StartAssignTurnTimer();
    }
    if (KWindowManager::Exists()) {
        KWindowManager* windows = KWindowManager::Instance();
        if (info.byClearDice && CSysFunctionManager::IsSwitchOn(FO_ENABLEDICEALLOCATE))
            if (auto* dice = windows->FindDialog<KOrvanDiceAllocateDlg>(KOrvanDiceAllocateDlg::kKind)) dice->ClearData();
        if (KDialogBase* questLog = windows->GetDialog(kQuestLogDialog); questLog && !questLog->IsHidden())
            questLog->ShowWindow(eShow_Hide, 0);
    }
    return result;
    K_GUARD_END(u"StartOtherMapWarp")
}

void KPlayerBase::OnWarpPathCallBack(KPlayerBase* player) {
    K_GUARD_BEGIN
    if (player && player == s_pMainPlayer) player->OnWarpPath();
    K_GUARD_END(u"KPlayerBase::OnWarpPathCallBack")
}

void KPlayerBase::OnWarpPath() {
    K_GUARD_BEGIN
    PawnState().m_bWarpPathRunning = 0;
    ShowLoadingBoards(*this);
    K_GUARD_END(u"KPlayerBase::OnWarpPath")
}

int KPlayerBase::OnOtherMapWarpCallBack(uintptr_t player) {
    K_GUARD_BEGIN
    if (KPlayerBase* p = WarpCallbackPlayer(player)) p->OnOtherMapWarp();
    return 0;
    K_GUARD_END(u"KPlayerBase::OnOtherMapWarpCallBack")
}

int KPlayerBase::OnOtherMapWarp() {
    K_GUARD_BEGIN
    CLogManager* log = CLogManager::Instance();
    // The warp loads its level through the running game engine (KEngine's
    // level calls); without a game engine it ends as a missing map does.
    KEngine* engine = GamePlaySettings() ? g_pKEngine : nullptr;
    SMapData* target = nullptr;
    const SOtherMapWarpInfo& info = PawnState().m_OtherMapWarpInfo;
    // The start checked the record and the level file; a map table or
    // level folder that changed since then still ends the warp cleanly.
    if (!engine || !CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(info.dwMapID, target) != 0 ||
        !target || !WarpLevelFileExists(*target)) {
        log->LogMessage(LOG_ERROR, kWarpLogCategory, u"KPlayerBase::OnOtherMapWarp() map %d is gone: the warp ends\n",
                        int32_t(info.dwMapID));
        SetWarpRestricted(false);
        PawnState().m_bWarping = 0;
        if (m_pController) m_pController->StopWarpThePawn();
        ShowPlayerText(*this, kWarpFailText);
        UnlockInputForWarp(*this);
        return -1;
    }
    if (KAudioManager::Exists()) KAudioManager::Instance()->IntoWarp();
    // The NPC kind templates of the old map go. The game engine's level
    // load below releases them itself once the old level is deleted (those
    // the old level's actors still wore as well), so a second walk of the
    // old level's actors here would change nothing.
    if (CNPCManager::Exists() && !GamePlaySettings()->MapLoadReleasesNpcTemplates()) {
        CNPCManager::Instance()->ReleaseAllNpcResource();
        CNPCManager::Instance()->ReleaseAllInterActiveNPCResource();
    }
    if (g_KRenderInterface) g_KRenderInterface->ReleaseAllSkelBufferResource();
    // The player lives through the map change: its meshes and materials are
    // held until it has queried them again below, so that the new map's
    // load does not unload them only for the query to read them back.
    CResourceHold playerResources;
    playerResources.HoldActorResources(this);
    KLevel* oldLevel = dynamic_cast<KLevel*>(m_pLevel);
    SMapData* oldMap = m_pNowMapData;
    bool block = oldMap && IsBlockMapType(oldMap->m_eInstanceType);
    double gameTime = 0.0;
    bool keepTime = false;
    if (oldLevel) {
        oldLevel->DelAllCarrierPointInfo();
        if (oldLevel->m_pWeatherController) {
            gameTime = oldLevel->m_pWeatherController->GetGameTime();
            keepTime = true;
        }
        oldLevel->UnRegKActor(this);
        K_FATAL_CHECK(oldLevel->RemoveKActor(this) == 0, u"src\\KPlayerBase_GamePlay_Warp", __LINE__, u"Fatal error!!");
        // The camera belongs to the scene, not to the level that goes.
        if (oldLevel->m_pViewport == g_pActiveViewport) oldLevel->m_pViewport = nullptr;
        oldLevel->m_vecpViewport.Resize(0);
        ReleaseLevelEmitters(*this);
        engine->DelKLevel(oldLevel);
    }
    m_pLevel = nullptr;
    // The new level with its map data and its music program.
    KBasicString scene = target->m_strSceneName;
    K_FATAL_CHECK(engine->LoadLevel(scene, nullptr, 1, 1) == 0, u"src\\KPlayerBase_GamePlay_Warp", __LINE__,
                  u"Fatal error!!");
    KLevel* level = engine->GetActiveKLevel();
    K_FATAL_CHECK(level != nullptr, u"src\\KPlayerBase_GamePlay_Warp", __LINE__, u"Fatal error!!");
    m_pLevel = level;
    m_pNowMapData = target;
    if (CMapManager::Exists()) CMapManager::Instance()->SetCurrentMapID(target->m_dwMapID);
    ShowLayerCarrierPoint();
    if (keepTime && level->m_pWeatherController) level->m_pWeatherController->SetGameTime(gameTime);
    KGhostManager::Instance()->GetNowTime();
    if (PreLoadNPCManager::Instance()->LoadNPC(target->m_strSceneName, 0) != 0)
        log->LogMessage(LOG_ERROR, kWarpLogCategory, u"ERROR!!! %s的PreLoadNPC file occur error\n",
                        target->m_strMapID.c_str());
    CModifyManager::Instance()->RecvAllUpdateMessage(this, 23, 0);
    if (GameClientBridge* bridge = GameClientBridge::OpenBridge()) {
        bridge->UnBindAllKActor();
        const uint64_t id = uint64_t(m_nObjectID);
        bridge->BindKActor(uint32_t(id), uint32_t(id >> 32), this);
        if (!m_strName.IsEmpty()) bridge->BindKActor(m_strName, this);
    }
    // The order's facing in one turn (65536 units): the wire may say any
    // 32-bit value, and the turning and camera arithmetic work within a turn.
    KRotation facing;
    facing.yaw = int32_t(uint32_t(info.nYaw) & 0xFFFFu);
    SetRotation(facing);
    if (g_pActiveViewport) level->AddKViewport(g_pActiveViewport);
    SetPosition(KVector3{info.fX, info.fY, 0.0f});
    level->RegKActor(this, 1);
    K_FATAL_CHECK(engine->SetActiveKLevel(level) == 0, u"src\\KPlayerBase_GamePlay_Warp", __LINE__, u"Fatal error!!");
    level->AddKActor(this);
    OnChangeLevel();
    if (m_byScriptState == 1 || m_byScriptState == 2) SetPlayerScriptState(m_byScriptState, 1);
    level->MoveKActorPos(this, m_Pos);
    // A new map may put its ground far below its collision-map height.
    FallingDown(5000.0f);
    CInputManager::Instance()->ResetReceiver();
    if (oldMap && oldMap->m_nShaderType != -1 && g_KRenderInterface)
        g_KRenderInterface->RemoveEffect(SScriptHooks::ShaderNameByType(oldMap->m_nShaderType));
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEHIDEPLAYERBTN))
        SFunctionBarHooks::UpdateHidePlayerForMap(target);
    level->m_nPlayerDistSq = target->m_nViewDistance * target->m_nViewDistance;
    if (CMapManager::Exists()) {
        CMapManager* maps = CMapManager::Instance();
        maps->UpdateMap_Reload();
        if (g_bConnectToServer) {
            maps->UpdateMap_AddPawn(this);
            maps->SetVisited(target->m_dwMapID);
            maps->UpdateVisited(target->m_dwMapID);
        }
    }
    if (IsBlockMapType(target->m_eInstanceType)) block = true;
    Hide3DSceneOtherMapCarrierPoint();
    if (block) OnWarpUICallBack();
    DirectQueryResource();
    playerResources.Release();
    KGhostManager::Instance()->LoadGhost(target->m_strMapID);
    if (PossessResource()) {
        // The pose of the new place at once: the first frame in the new
        // map draws the player standing, not its last pose of the old one.
        GetCurrentKeyFrame(0);
        GetCurrentBonesCoords(0);
    }
    if (m_pController) {
        m_pController->StopWarpThePawn();
        m_pController->ChangeDest(m_Pos, 0.0f);
    }
    SetBlendColorInTime(0xFFFFFFFFu, 0.08f, 0);
    const bool endBoard = ArmWarpEndBoard(*this);
    if (target->m_nShaderType != -1 && g_KRenderInterface)
        g_KRenderInterface->AppendEffect(SScriptHooks::ShaderNameByType(target->m_nShaderType));
    ShowMapTitleBoard(*target);
    SetWarpRestricted(false);
    PawnState().m_bWarping = 0;
    SendWarpArrival(*this, 1);
    if (block) {
        SetShowSlogan(0);
    } else if (GuildState().m_bShowSlogan) {
        SendSloganAgain(*this);
    }
    if (KAudioManager::Exists()) KAudioManager::Instance()->IntoNewScene();
    UnlockInputForWarp(*this);
    CameraChasingMe();
    SPlayerChatHooks::SwitchCountryWarMode(target->m_eInstanceType == 12 ? 1 : 0);
    if (m_nGMLevel != 0 && target->m_eInstanceType == 12) C2SGMCmd(1010, KBasicString(u"1"), 3);
    const int32_t type = target->m_eInstanceType;
    const uint64_t summonPetId = GetSummonPetID();
    if ((type == 1 || type == 7 || type == 8 || type == 12) && summonPetId != 0) {
        CMessageWriter pet;
        WriteProtoHeader(pet, eDestServerType_Game, kPetMainType, 0);
        pet.WriteU64(summonPetId);
        pet.WriteU8(2);
        pet.WriteZeros(3);
        SendGameMessage(pet, false);
    }
    if (!endBoard) OnWarpEnd();
    return 0;
    K_GUARD_END(u"KPlayerBase::OnOtherMapWarp")
}

void ShowMapTitleBoard(const SMapData& map) {
    K_GUARD_BEGIN
    auto* board = static_cast<KBoardTransition*>(CTransitionManager::Instance()->SpawnTransition(TRANSITION_BOARD, 0, 1));
    if (!board) return;
    int32_t width = 0, height = 0;
    KWindowBase::GetScreenSize(width, height);
    const KColor text = WarpTextColor(kTitleTextColor);
    const KColor outline = WarpTextColor(kTitleOutlineColor);
    // The name is centred on the screen as measured in its font (a name
    // wider than its line starts where the line starts).
    auto centredX = [&](int32_t fontSize, int32_t lineWidth) {
        const float measured =
            g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(map.m_strMapName.c_str(), fontSize, 0) : 0.0f;
        const int32_t textWidth = measured > 0.0f && measured < float(lineWidth) ? int32_t(measured) : lineWidth;
        return (width - textWidth) / 2;
    };
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    if (region == 6 || region == 7) {
        board->AddTxt(map.m_strMapName, centredX(42, width), height / 5, width, 42, text, 2, outline);
    } else {
        board->SetMaterial(0, 0, map.m_strTitlePic);
        // A texture gives the board its size; any other picture a board of size 0.
        int32_t pictureWidth = 0, pictureHeight = 0;
        if (board->m_pMaterialProp)
            if (auto* texture = dynamic_cast<KTexture*>(board->m_pMaterialProp->GetResource())) {
                pictureWidth = texture->m_nWidth;
                pictureHeight = texture->m_nHeight;
            }
        board->SetRect((width - pictureWidth) / 2, height / 5, pictureWidth, pictureHeight);
        board->AddTxt(map.m_strMapName, centredX(26, 330), height / 5 + 83, 330, 26, text, 2, outline);
    }
    // A foothold map names its holder (string 84705, one string argument,
    // through the checked formatter) or says it is free (84704).
    bool owned = false;
    KBasicString owner;
    uint64_t ownerGuild = 0;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEFOOTHOLDWAR))
        if (SPlayerPvpHooks::FootholdOfMap(map.m_dwMapID, owned, owner, ownerGuild)) {
            KBasicString line;
            if (CStringInfoManager::Exists()) {
                KBasicString format;
                if (owned) {
                    if (CStringInfoManager::Instance()->GetStringInfoData(84705, format) == 0)
                        line.sprintf(format.c_str(), owner);
                } else {
                    CStringInfoManager::Instance()->GetStringInfoData(84704, line);
                }
            }
            board->AddTxt(line, (width - kFootholdLineWidth) / 2, height / 5 + 115, kFootholdLineWidth, 30, text, 2,
                          outline);
        }
    board->ShowInOut(1.5f, 3.0f, 1.5f, 2, 2, 1);
    K_GUARD_END(u"ShowMapTitleBoard")
}

int KPlayerBase::OnWarpEndCallBack(uintptr_t player) {
    K_GUARD_BEGIN
    if (KPlayerBase* p = WarpCallbackPlayer(player)) p->OnWarpEnd();
    return 0;
    K_GUARD_END(u"KPlayerBase::OnWarpEndCallBack")
}

void KPlayerBase::OnWarpEnd() {
    K_GUARD_BEGIN
    ReSpawnEffect();
    if (KSkeletalMeshActor* mount = GetMount()) mount->RefreshMeshSectionEffectAttachment();
    if (m_bMainPlayer) {
        // The set-up deity key's aura again, in full: its emitters went with
        // the old place.
        ResetSetupDeityKeyEffect(true);
        if (m_pNowMapData && m_pNowMapData->m_eInstanceType != 9 && CGuildManager::Exists()) {
            // The territory host of the last invitation is left behind.
            CGuildManager::Instance()->m_dwHostIdLow = 0;
            CGuildManager::Instance()->m_dwHostIdHigh = 0;
        }
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->NotifyGameUIEvent(3);
    // The backpack is asked for again a little after the warp.
    StartReloadBackpack();
    if (!m_bMainPlayer || !m_bAutoTravel) return;
    KVector3 goal = PawnState().m_vTravelDest;
    if (PawnState().m_vecTravelRoute.Count() > 0) {
        const uint32_t id = PawnState().m_vecTravelRoute[0];
        PawnState().m_vecTravelRoute.EraseAt(0);
        goal = m_Pos;
        SCarrierPointInfo* point = nullptr;
        if (CMapManager::Exists() && CMapManager::Instance()->GetCarrierPointInfoByID(id, point) == 100 && point)
            goal = point->m_vPos;
    }
    WalkToMoveGoal(*this, goal);
    K_GUARD_END(u"KPlayerBase::OnWarpEnd")
}

void KPlayerBase::OnWarpUICallBack() {
    K_GUARD_BEGIN
    const int32_t block = m_pNowMapData && IsBlockMapType(m_pNowMapData->m_eInstanceType) ? 1 : 0;
    SPlayerChatHooks::SetChatBlock(block);
    K_GUARD_END(u"KPlayerBase::OnWarpUICallBack")
}

void KPlayerBase::Hide3DSceneOtherMapCarrierPoint() {
    K_GUARD_BEGIN
    if (!m_pLevel) return;
    for (KActor* actor : m_pLevel->GetActorList()) {
        if (!actor) continue;
        const int kind = actor->GetClassKind();
        if (kind != KCarrierPointBase::kClassKind && kind != KDoorCarrierPoint::kClassKind) continue;
        auto* point = dynamic_cast<KCarrierPointBase*>(actor);
        if (!point || !IsOtherMapCarrierPoint(point)) continue;
        if (auto* door = dynamic_cast<KDoorCarrierPoint*>(point))
            if (door->m_pCarrierMesh) door->m_pCarrierMesh->SetHide(1);
        if (auto* effect = dynamic_cast<KCarrierPoint*>(point))
            if (effect->m_pCarrierEffect) effect->m_pCarrierEffect->SetHide(1);
        point->SetHide(1);
    }
    K_GUARD_END(u"KPlayerBase::Hide3DSceneOtherMapCarrierPoint")
}

int KPlayerBase::IsOtherMapCarrierPoint(KCarrierPointBase* actor) {
    K_GUARD_BEGIN
    if (!actor || !m_pNowMapData) return 0;
    const uint32_t id = KCarrierPointBase::PointIdOf(actor->m_strCarrierPointName);
    const KBasicString scene = CMapManager::TransMapIDToSceneName(id / 100 * 10000);
    return scene == m_pNowMapData->m_strMapID ? 0 : 1;
    K_GUARD_END(u"KPlayerBase::IsOtherMapCarrierPoint")
}
