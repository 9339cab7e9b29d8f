// The bridge's handlers of world objects: spawning them (main type 7, and
// the main player's own spawn before the dispatch runs), destroying them
// (8), game information and the game clock (9), information updates (36)
// and instance notices (37).
#include "bridge/GameClientBridge.h"
#include "items/ItemManager.h"

#include <cmath>
#include <cstring>

#include "actors/ActorManager.h"
#include "audio/KAudioManager.h"
#include "bridge/ObjectMessages.h"
#include "bridge/SpawnMessages.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "base/PlayerPvpHooks.h"
#include "base/PlayerTutorialHooks.h"
#include "base/SysFunctionManager.h"
#include "base/GamePlaySettings.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPet.h"
#include "pawn/PlayerPawnState.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KWeatherController.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/PlayerShortcut.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "base/StringInfoManager.h"
#include "world/KCrystal.h"
#include "pawn/KGhostManager.h"
#include "world/UpdateInfoMessages.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "ui/KWindowManager.h"
#include "PlatformClock.h"
#include "PlatformThread.h"

namespace {

constexpr int kWorldLogCategory = 13;
constexpr uint32_t kInteractiveKind = KInteractiveActor::kInteractiveActorKind;
constexpr uint32_t kCrystalKind = KCrystal::kCrystalActorKind;
// The payload sizes of the spawn kinds, the 8-byte id included. Another
// player's further data (its skill states) may be empty: the id and the
// record are all a 7/1 must hold.
constexpr int32_t kSpawnOtherPawnLeast = 8 + int32_t(SSPAWNOTHERPAWNINFO::kBytes);  // 344
// Another player's record, then its skill-state list ({u16 count, entries}).
void UpdateOtherPlayer(KPlayerBase* player, const uint8_t* raw, int32_t rawLength, int32_t created) {
    constexpr int32_t kRecord = int32_t(SSPAWNOTHERPAWNINFO::kBytes);
    const int32_t rest = rawLength > kRecord ? rawLength - kRecord : 0;
    CMessageReader record(raw, size_t(rawLength < kRecord ? rawLength : kRecord));
    CMessageReader states(rest ? raw + kRecord : nullptr, size_t(rest));
    player->UpdateOtherPlayerData(record, rest ? &states : nullptr, created);
}
constexpr int32_t kSpawnNPCBytes = 8 + int32_t(SSPAWNKNPCMONSTERINFO::kBytes);              // 40
constexpr int32_t kSpawnInteractiveBytes = 8 + int32_t(SSPAWNINTERACTIVEACTORINFO::kBytes);  // 28
constexpr int32_t kSpawnTutorialBytes = 8 + int32_t(SSPAWNTUTORIALPLAYERINFO::kBytes);      // 284
constexpr int32_t kSpawnLoginPlayerLeast = 8 + int32_t(SSPAWNLOGINPLAYERINFO::kBytes);       // 880
// The tutorial player's fixed place (world coordinates) and map.
constexpr uint32_t kTutorialMapId = 120000;
constexpr float kTutorialX = 828.0f;
constexpr float kTutorialY = 1138.0f;
// How far a newly spawned actor may drop onto its standing point, from 20
// above the collision map's height (the usual drop reaches 1000).
constexpr float kSpawnDropReach = 5000.0f;

// The spawn record's facing, in one turn (65536 units): the wire may say
// any 32-bit value, and the turning and camera arithmetic work within a turn.
KRotation YawOnly(int32_t yaw) {
    KRotation rotation;
    rotation.yaw = int32_t(uint32_t(yaw) & 0xFFFFu);
    return rotation;
}

// A wrong size ends the message, never the client: one ERROR line with the
// check that failed, nothing applied.
int DropSpawnPayload(uint8_t kind, const char16_t* check, int line) {
    GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_FatalReport, check, kind, false, 1, line);
    return 0;
}

// Hostility: a nonzero rule byte makes the value a fight id, zero a camp mask.
void ApplyHostility(KActor* actor, uint8_t rule, int32_t value) {
    if (auto* pawn = dynamic_cast<KPawnBase*>(actor)) {
        if (rule)
            pawn->SetFightID(value);
        else
            pawn->SetCampMask(value);
    } else if (auto* interactive = dynamic_cast<KInteractiveActor*>(actor)) {
        if (rule)
            interactive->SetFightID(value);
        else
            interactive->SetCampMask(value);
    }
}

void LogLoginBanner(uint64_t id, bool tutorial) {
    CLogManager* log = CLogManager::Instance();
    log->LogMessage(LOG_DEBUG, kWorldLogCategory, u"=========================================\n\n");
    if (tutorial)
        log->LogMessage(LOG_DEBUG, kWorldLogCategory, u"Login Player RID => \t%d\t <= Login Player RID(Tutorial) \n\n",
                        int32_t(uint32_t(id)), int32_t(uint32_t(id >> 32)));
    else
        log->LogMessage(LOG_DEBUG, kWorldLogCategory, u"Login Player RID => \t%d\t <= Login Player RID \n\n",
                        int32_t(uint32_t(id)), int32_t(uint32_t(id >> 32)));
    log->LogMessage(LOG_DEBUG, kWorldLogCategory, u"=========================================\n");
}

// The music of the main player's level: rule 0 starts the level's music
// program now, any other value makes it the program that plays next.
void ApplyLoginMusicRule(KPlayerBase* player, uint8_t rule) {
    KBasicString name;
    if (player->m_pLevel) name = player->m_pLevel->m_strLevelName;
    if (name.IsEmpty() && player->m_pNowMapData) name = player->m_pNowMapData->m_strSceneName;
    if (name.IsEmpty() || !KAudioManager::Exists()) return;
    KAudioManager* audio = KAudioManager::Instance();
    if (rule == 0)
        audio->PlayMusicProgram(name);
    else
        audio->m_strCurrentProgram = name;
}

// Another player spawned while the main player is in a team: a member of
// the team or of the raid is marked as a party member.
void ApplyPartyMemberFlag(KPlayerBase* player, uint64_t id) {
    if (!CTeamManager::Exists() || !CTeamManager::Instance()->IsInTeam()) return;
    const bool member = CTeamManager::Instance()->IsTeamMember(id) ||
                        (CRAIDManager::Exists() && CRAIDManager::Instance()->IsSameRAID(id));
    player->m_bPartyMember = member ? 1 : 0;
}

// Whether the game runs the tutorial now.
bool InTutorialState() {
    const SGamePlaySettings* game = GamePlaySettings();
    return game && game->CurrentGameStateKind() == SGamePlaySettings::eGameState_Tutorial;
}

// Half the size of the active level's terrain (0 without one).
void LevelHalfSize(float& halfWidth, float& halfHeight) {
    halfWidth = halfHeight = 0.0f;
    KLevel* level = g_pKEngine ? g_pKEngine->GetActiveKLevel() : nullptr;
    if (level && level->m_pTerrain) {
        halfWidth = float(level->m_pTerrain->m_nTerrainWidth / 2);
        halfHeight = float(level->m_pTerrain->m_nTerrainHeight / 2);
    }
}

// The name an actor created by a Spawn is bound under, or empty for kinds
// that are not bound by name.
KBasicString SpawnBindName(KActor* actor) {
    const uint32_t kind = actor->GetActorKind();
    if (kind == KPawnBase::kNPCActorKind || kind == KPawnBase::kPetActorKind || kind == KPawnBase::kPlayerActorKind)
        return actor->m_ActorName;
    if (kind == kInteractiveKind || kind == kCrystalKind) {
        auto* interactive = dynamic_cast<KInteractiveActor*>(actor);
        if (interactive && interactive->m_pInterActiveNPCData) return interactive->m_pInterActiveNPCData->m_strName;
    }
    return KBasicString();
}

}  // namespace

// ---- factory slots: none here -------------------------------------------------

KActor* GameClientBridge::CreateKActor(uint32_t, int32_t, const KVector3&, const KRotation&, uint8_t) {
    return nullptr;
}
KNPCBase* GameClientBridge::CreateKNPCBase(int32_t, const KVector3&, const KRotation&, uint16_t) { return nullptr; }
KPet* GameClientBridge::CreateKPet(int32_t, const KVector3&, const KRotation&, uint16_t) { return nullptr; }
KInteractiveActor* GameClientBridge::CreateKInterActiveActor(int32_t, const KVector3&, const KRotation&, uint16_t,
                                                             uint8_t) {
    return nullptr;
}

// ---- main type 7 ------------------------------------------------------------------

int GameClientBridge::HandleSpawnKActor(uint8_t kind, CMessageReader& message, KActor** out) {
    K_GUARD_BEGIN
    if (out) *out = nullptr;
    CLogManager* log = CLogManager::Instance();
    const int32_t length = int32_t(message.Size());
    const uint8_t* payload = message.Data();
    uint64_t id = 0;
    KActor* actor = nullptr;
    bool created = false;

    switch (kind) {
    case eSpawnActor_LoginPlayer: {
        // The record must be there whole before any of it is read.
        if (length < kSpawnLoginPlayerLeast)
            return DropSpawnPayload(kind, u"m_pmbRecv->length() >= sizeof(SSPAWNLOGINPLAYERINFO)!!", 0);
        SSPAWNLOGINPLAYERINFO record;
        message.ReadU64(id);
        record.Read(message);
        const uint8_t* raw = payload + 8;
        const int32_t rawLength = length - 8;
        KActor* found = FindPayloadActor(message);
        if (found) {
            KPlayerBase* player = AsPlayer(found);
            if (!player) return DropSpawnPayload(kind, u"", 803);
            SMapData* map = nullptr;
            if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(record.dwMapID, map) != 0 || !map)
                return 0;
            const float half = float(map->m_nMapSize / 2);
            const float x = record.fX - half;
            const float y = record.fY - half;
            player->PawnState().m_adwLoginSpawnValue[0] = record.adwValue[0];
            player->PawnState().m_adwLoginSpawnValue[1] = record.adwValue[1];
            if (player->m_pNowMapData == map) {
                player->SetPosition(KVector3{x, y, player->m_Pos.z});
                player->SetRotation(YawOnly(record.nYaw));
                player->FallingDown();
            } else {
                player->S2COtherMapWarp(record.dwMapID, x, y, record.nYaw, record.byWarpByte);
                player->ReSpawnEffect();
            }
            actor = player;
            break;
        }
        SPlayerPvpHooks::SetPvpSwitch((record.wFlags & 0x8000) ? 1 : 0);
        KActor* spawned = CreateKActor(record.dwMapID, 0, KVector3{record.fX, record.fY, 0.0f}, YawOnly(record.nYaw),
                                       record.byFactoryByte);
        KPlayerBase* player = AsPlayer(spawned);
        if (!player) return 0;
        LogLoginBanner(id, false);
        ApplyHostility(player, record.byHostilityRule, record.nFightValue);
        ApplyLoginMusicRule(player, record.byMusicRule);
        // The model loads again once the login record has dressed it.
        player->m_pResourceState = CSkelMeshActorStateLoseResource::Instance();
        if (player->InitMainPlayerData(raw, rawLength) != 0) return 0;
        // The shortcut bar (527) shows the links the login record brought.
        if (KWindowManager::Exists())
            if (KOrvanShortcutDlg* bar = KWindowManager::Instance()->FindDialog<KOrvanShortcutDlg>(KOrvanShortcutDlg::kKind))
                bar->RefreshShortcutPic();
        player->FallingDown(kSpawnDropReach);
        player->C2SSystemCmd(1);
        if (CMapManager::Exists()) CMapManager::Instance()->SetCurrentMapID(record.dwMapID);
        // The extension part of the worn equipment.
        CItemManager::C2SGetItemExtension(CItemManager::EIRA_Equip, 0, int32_t(uint32_t(id)), int32_t(uint32_t(id >> 32)), 0);
        // The effects of the worn equipment light again on the new pawn.
        player->ReSpawnEffect();
        player->ShowLayerCarrierPoint();
        if (CSysFunctionManager::IsSwitchOn(FO_ENABLEFOOTHOLDWAR))
            player->C2GSUpdateFootholdInfo();
        actor = player;
        created = true;
        break;
    }
    case eSpawnActor_OtherPawn: {
        if (length < kSpawnOtherPawnLeast)
            return DropSpawnPayload(kind, u"m_pmbRecv->length() >= sizeof(SSPAWNOTHERPAWNINFO)!!", 884);
        SSPAWNOTHERPAWNINFO record;
        message.ReadU64(id);
        record.Read(message);
        const uint8_t* raw = payload + 8;
        const int32_t rawLength = length - 8;
        float halfW = 0.0f, halfH = 0.0f;
        KPlayerBase* player = nullptr;
        if (KActor* found = FindPayloadActor(message)) {
            // The main player is the client's own: another player's record
            // under its id would move it to that record's place and dress it
            // as somebody else, so it is refused and the player stays.
            if (KPlayerBase* main = MainPlayer(); main && found == main) {
                log->LogMessage(LOG_WARNING, kWorldLogCategory,
                                u"GameClientBridge::HandleSpawnKActor 7/1 names the main player's own id 0x%016llX: "
                                u"refused, the player stays\n",
                                static_cast<unsigned long long>(id));
                return 0;
            }
            player = AsPlayer(found);
            if (!player) return 0;
            LevelHalfSize(halfW, halfH);
            const KVector3 target{float(record.wX) - halfW, float(record.wY) - halfH, 0.0f};
            const float dx = target.x - player->m_Pos.x;
            const float dy = target.y - player->m_Pos.y;
            KVector3 ground = target;
            if (dx * dx + dy * dy > 10000.0f && player->m_pLevel && player->m_pLevel->GetCollisionMapZValue(ground))
                player->m_pLevel->MoveKActorPos(player, ground);
            UpdateOtherPlayer(player, raw, rawLength, 0);
        } else {
            KActor* spawned = CreateKActor(65535, 1, KVector3{float(record.wX), float(record.wY), 0.0f},
                                           YawOnly(int32_t(record.byFacing) * 256), record.FactoryByte());
            player = AsPlayer(spawned);
            if (!player) {
                // Nothing may stay in the level that the registry does not know.
                if (spawned && spawned->m_pLevel) spawned->m_pLevel->DestroyKActor(spawned);
                return 0;
            }
            UpdateOtherPlayer(player, raw, rawLength, 1);
            player->FallingDown(kSpawnDropReach);
            ApplyPartyMemberFlag(player, id);
            created = true;
        }
        if (record.byPotentialLevel) {
            switch (record.byPotentialKind) {
            case 25: player->SetPotentialLev(record.byPotentialLevel, 1); break;
            case 26: player->SetEleAtkPotentialLev(record.byElement, record.byPotentialLevel); break;
            case 27: player->SetEleDefPotentialLev(record.byElement, record.byPotentialLevel); break;
            case 30: player->SetHPPotentialLev(record.byPotentialLevel, 1); break;
            case 31: player->SetMPPotentialLev(record.byPotentialLevel, 1); break;
            default: break;
            }
        }
        ApplyHostility(player, record.byHostilityRule, record.nFightValue);
        player->SetPlayerScriptState(record.byScriptState, 255);
        if (SGamePlaySettings::s_bHideOtherPlayers) player->SetHide(1);
        actor = player;
        break;
    }
    case eSpawnActor_NPCMonster:
    case eSpawnActor_Pet: {
        const bool pet = kind == eSpawnActor_Pet;
        if (length != kSpawnNPCBytes)
            return DropSpawnPayload(kind,
                                    pet ? u"m_pmbRecv->length() == sizeof(SSPAWNKPETINFO)!!"
                                        : u"m_pmbRecv->length() == sizeof(SSPAWNKNPCMONSTERINFO)!!",
                                    pet ? 1029 : 1093);
        SSPAWNKNPCMONSTERINFO record;
        message.ReadU64(id);
        record.Read(message);
        KActor* found = FindPayloadActor(message);
        KNPCBase* npc = dynamic_cast<KNPCBase*>(found);
        if (found && !npc) return 0;
        if (!npc) {
            const KVector3 position{record.fX, record.fY, 0.0f};
            npc = pet ? static_cast<KNPCBase*>(CreateKPet(kind, position, YawOnly(record.nYaw), record.wNPCID))
                      : CreateKNPCBase(kind, position, YawOnly(record.nYaw), record.wNPCID);
            if (!npc) {
                log->LogMessage(LOG_ERROR, kWorldLogCategory,
                                pet ? u"CreateKpet NPCID[%d] error!!!\n" : u"CreateKNPCBase NPCID[%d] error!!!\n",
                                int32_t(record.wNPCID));
                // Then the report of the check, as for a wrong size.
                return DropSpawnPayload(kind,
                                        pet ? u"m_pmbRecv->length() == sizeof(SSPAWNKPETINFO)!! pPetInitVar->wNPCID Error!!"
                                            : u"m_pmbRecv->length() == sizeof(SSPAWNKNPCMONSTERINFO)!! pMonsterInitVar->wNPCID Error!!",
                                        pet ? 1055 : 1119);
            }
            npc->FallingDown(kSpawnDropReach);
            if (record.byFlags & 1) npc->m_wStateFlags = 0;
            created = true;
        }
        npc->m_qwOwnerID = record.qwOwnerID;
        ApplyHostility(npc, record.byHostilityRule, record.nFightValue);
        npc->m_bFriendly = record.byState;
        if (pet && SGamePlaySettings::s_bHideOtherPlayers) npc->SetHide(1);
        actor = npc;
        break;
    }
    case eSpawnActor_InteractiveActor: {
        if (length != kSpawnInteractiveBytes)
            return DropSpawnPayload(kind, u"m_pmbRecv->length() == sizeof(SSPAWNINTERACTIVEACTORINFO)!!", 1150);
        SSPAWNINTERACTIVEACTORINFO record;
        message.ReadU64(id);
        record.Read(message);
        KActor* found = FindPayloadActor(message);
        KInteractiveActor* interactive = dynamic_cast<KInteractiveActor*>(found);
        if (found && !interactive) return 0;
        if (!interactive) {
            interactive = CreateKInterActiveActor(kind, KVector3{record.fX, record.fY, 0.0f}, YawOnly(record.nYaw),
                                                  record.wNPCID, record.byInteractiveKind);
            if (!interactive) return 0;
            interactive->FallingDown(kSpawnDropReach);
            created = true;
        }
        if (record.byUpdateRule)
            interactive->SetFightID(record.nValue);
        else
            interactive->SetCampMask(record.nValue);
        actor = interactive;
        break;
    }
    case eSpawnActor_TutorialPlayer: {
        if (!CSysFunctionManager::IsSwitchOn(FO_ENABLETUTORIAL)) return 0;
        if (length != kSpawnTutorialBytes)
            return DropSpawnPayload(kind, u"m_pmbRecv->length() == sizeof(SSPAWNTUTORIALPLAYERINFO)!!", 1239);
        SSPAWNTUTORIALPLAYERINFO record;
        message.ReadU64(id);
        record.Read(message);
        // The tutorial player is the person's pawn only in the tutorial (or
        // as the first spawn, before a main player exists): while a main
        // player plays, this spawn would load the tutorial's map in place of
        // the player's and take the player's controller, so it is refused
        // and the player plays on.
        if (MainPlayer() && !InTutorialState()) {
            log->LogMessage(LOG_WARNING, kWorldLogCategory,
                            u"GameClientBridge::HandleSpawnKActor 7/4 spawns a tutorial player 0x%016llX outside the "
                            u"tutorial: refused, the main player keeps its controller\n",
                            static_cast<unsigned long long>(id));
            return 0;
        }
        KActor* spawned = CreateKActor(kTutorialMapId, 4, KVector3{kTutorialX, kTutorialY, 0.0f},
                                       YawOnly(record.nYaw), payload[8 + 17]);
        if (spawned) {
            LogLoginBanner(id, true);
            SPlayerTutorialHooks::BuildDefaultLook(spawned, record.abyAppearance, sizeof(record.abyAppearance));
            if (KPlayerBase* tutorial = AsPlayer(spawned)) {
                ApplyLoginMusicRule(tutorial, 0);
                tutorial->m_pResourceState = CSkelMeshActorStateLoseResource::Instance();
            }
            spawned->FallingDown(kSpawnDropReach);
            actor = spawned;
            created = true;
        }
        SPlayerTutorialHooks::SetPlayerId(id);
        break;
    }
    default: return DropSpawnPayload(kind, u"Fatal error!!", 1249);
    }

    if (!actor) return 0;
    if (out) *out = actor;
    if (!created) return 1;
    // A new actor: bound under its id (the first binding of an id stays),
    // then under its name.
    if (m_KActorHashMap.Bind(id, actor) != 1) return 0;
    actor->m_nObjectID = int64_t(id);
    // A player keeps the id the requests, tips and menus name it by too.
    if (KPlayerBase* player = AsPlayer(actor)) player->m_qwObjectId = id;
    // Its mark joins the map windows once it is loaded (the map manager's tick).
    if (CMapManager::Exists()) CMapManager::Instance()->UpdateMap_AddPawn(actor);
    KBasicString name = SpawnBindName(actor);
    if (!name.IsEmpty()) {
        KActor* named = nullptr;
        if (FindKActor(name, &named) != 1) BindKActor(name, actor);
    }
    return 1;
    K_GUARD_END(u"GameClientBridge::HandleSpawnKActor")
}

int GameClientBridge::ProcessSpawnCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KActor* actor = nullptr;
    HandleSpawnKActor(byCmdType, message, &actor);
    return 0;
    K_GUARD_END(u"GameClientBridge::ProcessSpawnCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Spawn, GameClientBridge, ProcessSpawnCommand);

int GameClientBridge::ProcessSpawnKPlayer(KPlayerBase** mainPlayer) {
    K_GUARD_BEGIN
    if (mainPlayer) *mainPlayer = nullptr;
    if (!m_pConnection) return -1;
    CLogManager* log = CLogManager::Instance();
    const uint32_t start = Platform::TickCountMs();
    for (;;) {
        const int count = m_pConnection->GetRecvCount();
        if (count < 0) {
            CloseConnection();
            log->LogMessage(LOG_FATAL, kWorldLogCategory, u"recv error\n");
            return 0;
        }
        if (count == 0) {
            // Nothing yet: yield the thread instead of spinning, and give up
            // after the wait limit.
            if (Platform::TickCountMs() - start >= kSpawnWaitMs) {
                log->LogMessage(LOG_ERROR, kWorldLogCategory, u"ProcessSpawnKPlayer no Spawn within %d ms\n",
                                int32_t(kSpawnWaitMs));
                return 0;
            }
            Platform::SleepMs(1);
            continue;
        }
        const int popped = m_pConnection->PopRecv(&m_pmbRecv);
        if (popped < 0) {
            log->LogMessage(LOG_FATAL, kWorldLogCategory, u"ProcessSpawnKPlayer Recv error\n");
            ReleaseRecv();
            CloseConnection();
            return 0;
        }
        if (popped == 0 || !m_pmbRecv) continue;
        if (m_pmbRecv->length() < uint32_t(kProtoHeaderBytes)) {
            ReleaseRecv();
            continue;
        }
        SProtoHeader header{};
        CMessageReader headerReader(m_pmbRecv);
        ReadProtoHeader(headerReader, header);
        if (header.byDestServerType != eDestServerType_Client) {
            ReleaseRecv();
            log->LogMessage(LOG_FATAL, kWorldLogCategory, u"GameClientBridge::Process - 4\n");
            return 0;
        }
        const uint8_t mainType = m_MainTypeUnmap[header.yMainFuncType];
        m_pmbRecv->m_nRead += kProtoHeaderBytes;
        if (mainType != eMainFuncType_Spawn || (header.byCmdType != eSpawnActor_LoginPlayer &&
                                                header.byCmdType != eSpawnActor_TutorialPlayer)) {
            // What precedes the spawn (messages that arrived while the
            // tutorial ran, a clock sent early) has no player to act on:
            // reported and dropped, and the wait goes on for the spawn.
            log->LogMessage(LOG_WARNING, kWorldLogCategory,
                            u"ProcessSpawnKPlayer drops [%d,%d,%d,%d] before the spawn\n", int32_t(mainType),
                            int32_t(header.byCmdType), int32_t(header.byDestServerType), int32_t(header.ServerID));
            ReleaseRecv();
            continue;
        }
        CMessageReader payload(m_pmbRecv);
        KActor* actor = nullptr;
        SGameMessageDispatch dispatch{eMainFuncType_Spawn, header.byCmdType, u"GameClientBridge::ProcessSpawnKPlayer"};
        const SGameMessageDispatch* previous = EnterDispatch(&dispatch);
        int result = 0;
        try {
            result = HandleSpawnKActor(header.byCmdType, payload, &actor);
        } catch (...) {
            EnterDispatch(previous);
            ReleaseRecv();
            throw;
        }
        EnterDispatch(previous);
        // The login player's links come from the server after the spawn.
        if (KPlayerBase* spawned = AsPlayer(actor)) spawned->GetPlayerShortcut()->ClearAllShortcutData();
        if (mainPlayer) *mainPlayer = AsPlayer(actor);
        ReleaseRecv();
        return result;
    }
    K_GUARD_END(u"GameClientBridge::ProcessSpawnKPlayer")
}

int32_t GameClientBridge::DropHeldMessagesOver(int32_t cap) {
    K_GUARD_BEGIN
    if (!m_pConnection || cap < 0) return 0;
    int32_t dropped = 0;
    while (m_pConnection->GetRecvCount() > cap) {
        CMessageBlock* block = nullptr;
        if (m_pConnection->PopRecv(&block) != 1) break;
        if (block) block->Release();
        ++dropped;
    }
    if (dropped > 0)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kWorldLogCategory,
                                            u"GameClientBridge holds %d messages at most: %d oldest dropped\n", cap,
                                            dropped);
    return dropped;
    K_GUARD_END(u"GameClientBridge::DropHeldMessagesOver")
}

// ---- main type 8 ------------------------------------------------------------------

int GameClientBridge::ProcessDestroyKActorCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (byCmdType != 0) return 0;
    SObjectIdRecord gone;
    if (!ReadRecord(message, gone)) return -1;
    const uint64_t id = gone.qwObjectID;
    // The controlled mob goes first, so the main player never keeps a
    // destroyed one.
    if (KPlayerBase* main = MainPlayer())
        if (id != 0 && main->GetMobControlPawnID() == id) main->SetMobControlPawn(nullptr);
    KActor* actor = FindPayloadActor(message);
    if (!actor) return 0;
    // The main player is the client's own: a destroy order naming it would
    // leave a game with no player in it, so it is refused and the player
    // stays where it is.
    if (KPlayerBase* main = MainPlayer(); main && actor == main) {
        CLogManager::Instance()->LogMessage(
            LOG_WARNING, kWorldLogCategory,
            u"GameClientBridge::ProcessDestroyKActorCommand 8/0 names the main player's own id 0x%016llX: refused, "
            u"the player stays\n",
            static_cast<unsigned long long>(id));
        return 0;
    }
    // The registry forgets it before it goes, so no message finds a
    // destroyed actor.
    UnBind(uint32_t(id), uint32_t(id >> 32));
    KBasicString name = SpawnBindName(actor);
    if (!name.IsEmpty()) {
        KActor* named = nullptr;
        if (FindKActor(name, &named) == 1 && named == actor) UnBind(name);
    }
    if (actor->m_pLevel)
        actor->m_pLevel->DestroyKActor(actor);
    else
        actor->Destroy();
    return 0;
    K_GUARD_END(u"GameClientBridge::ProcessDestroyKActorCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_DestroyKActor, GameClientBridge, ProcessDestroyKActorCommand);

// ---- main type 9 ------------------------------------------------------------------

int GameClientBridge::ProcessGameInfoCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    switch (byCmdType) {
    case 0: {
        KActor* actor = FindPayloadActor(message);
        if (!actor) return -1;
        // Only pawns shout.
        if (auto* pawn = dynamic_cast<KPawnBase*>(actor)) return pawn->GameRoar(message);
        return -1;
    }
    case 1: {
        SGameClockRecord clock;
        if (!ReadRecord(message, clock)) return -1;
        KLevel* level = g_pKEngine ? g_pKEngine->GetActiveKLevel() : nullptr;
        if (!level || !level->m_pWeatherController) return 0;
        level->m_pWeatherController->SetGameTime(double(float(int32_t(clock.byHour) * 60 + int32_t(clock.byMinute))));
        // The ghosts' timers start from the new hour: the jump itself runs
        // no timer script.
        if (KGhostManager::Exists()) KGhostManager::Instance()->GetNowTime();
        return 0;
    }
    default: return 0;
    }
    K_GUARD_END(u"GameClientBridge::ProcessGameInfoCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_GameInfo, GameClientBridge, ProcessGameInfoCommand);

// ---- main type 36 -----------------------------------------------------------------

int GameClientBridge::ProcessUpdateInfoCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (byCmdType > 6) return 0;
    KActor* actor = FindPayloadActor(message);
    if (!actor) return -1;
    const uint32_t kind = actor->GetActorKind();
    switch (byCmdType) {
    case 0:
    case 3: {
        auto* interactive = dynamic_cast<KInteractiveActor*>(actor);
        if (!interactive) return -1;
        SInteractiveStateRecord state;
        if (!ReadRecord(message, state)) return -1;
        return interactive->S2CUpdateInfo(state);
    }
    case 1: {
        // The NPC form of the update reaches every NPC pawn, a pet too, and
        // reads the NPC's layout: a pet's own update (its virtual
        // S2CUpdateInfo) reads the pet's layout and comes as 36/6. An actor
        // that is no NPC pawn has nothing to update.
        auto* npc = dynamic_cast<KNPCBase*>(actor);
        return npc ? npc->KNPCBase::S2CUpdateInfo(message) : -1;
    }
    case 2: {
        KPlayerBase* player = AsPlayer(actor);
        return player ? player->S2CUpdateInfo(message) : -1;
    }
    case 4:
        if (kind == KPawnBase::kPlayerActorKind) {
            KPlayerBase* player = AsPlayer(actor);
            return player ? player->UpdatePawnInfo(message) : -1;
        }
        if (kind == KPawnBase::kNPCActorKind || kind == KPawnBase::kPetActorKind) {
            // The runtime class chain, not a dynamic cast: this update comes
            // for every object in sight.
            if (!actor->IsKindOf(KRUNTIME_CLASS(KNPCBase))) return -1;
            return static_cast<KNPCBase*>(actor)->UpdatePawnInfo(message);
        }
        if (kind == kInteractiveKind || kind == kCrystalKind) {
            auto* interactive = dynamic_cast<KInteractiveActor*>(actor);
            if (!interactive) return -1;
            SUpdatePawnInfoRecord info;
            if (!ReadRecord(message, info)) return -1;
            return interactive->UpdatePawnInfo(info);
        }
        return 0;
    case 5: {
        SMoveSpeedRecord speed;
        if (!ReadRecord(message, speed)) return -1;
        auto* pawn = dynamic_cast<KPawnBase*>(actor);
        if (!pawn) return -1;
        pawn->m_fMoveSpeed = speed.fMoveSpeed;
        return 0;
    }
    case 6: {
        if (kind != KPawnBase::kPetActorKind) return -1;
        auto* pet = dynamic_cast<KPet*>(actor);
        return pet ? pet->S2CUpdateInfo(message) : -1;
    }
    default: return 0;
    }
    K_GUARD_END(u"GameClientBridge::ProcessUpdateInfoCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_UpdateInfo, GameClientBridge, ProcessUpdateInfoCommand);

// ---- main type 37 -----------------------------------------------------------------

int GameClientBridge::ProcessInstanceCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    if (!player) return -1;
    switch (byCmdType) {
    case 9: return player->S2CEnableWarp(message);
    case 21: return 0;
    case 22: return player->S2CDNAInsInfo(message);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessInstanceCommand() ERROR byCmdType=",
                                       byCmdType);
    }
    K_GUARD_END(u"GameClientBridge::ProcessInstanceCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Instance, GameClientBridge, ProcessInstanceCommand);
