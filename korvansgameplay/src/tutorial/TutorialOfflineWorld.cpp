// The tutorial's offline world: the player and the seven NPCs the client
// makes for itself (guide, quest NPC, shop NPC, four practice monsters),
// their places, hiding by sinking, and the player-event hooks the lessons
// still need (shortcut slots and trigger areas).
#include <array>

#include "actors/KTriggerActor.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "engine/KGamePlayEngine.h"
#include "items/ItemAreaMain.h"
#include "maps/KOrvanMapDlg.h"
#include "particles/KEmitterActor.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "scene/KLevel.h"
#include "tutorial/KTutorialNPC.h"
#include "tutorial/TutorialManager.h"
#include "ui/KWindowManager.h"
#include "world/KInteractiveActor.h"
#include "world/NPCManager.h"

namespace {

constexpr int32_t kOfflineWorldLogCategory = 13;
constexpr int32_t kGuideMinimapIconKind = 16;
constexpr int32_t kPlayerStandMotion = 105;
const char16_t* const kPracticeIdleMotion = u"W0ID01";

// A "DEBUG:" line of the offline world: logged, and shown as a system line
// while debug texts are on.
void OfflineWorldDebug(const char16_t* text) {
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kOfflineWorldLogCategory, u"%s\n", text);
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// The fixed place of one offline NPC, in the order InitAllActor makes them.
struct SOfflinePlace {
    int32_t nSlot;  // GetOfflineActor index
    int32_t nNpcId;
    KVector3 vPos;
    KRotation rRot;
    bool bPractice;  // a practice monster: idle motion W0ID01
};

const std::array<SOfflinePlace, CTutorialManager::kOfflineActorCount>& OfflinePlaces() {
    static const std::array<SOfflinePlace, CTutorialManager::kOfflineActorCount> places = {{
        {CTutorialManager::eOffline_Guide, CTutorialManager::kOfflineGuideNpc, {-219.0f, 98.0f, 0.0f}, {0, 0, 40000}, false},
        {CTutorialManager::eOffline_Quest, CTutorialManager::kOfflineQuestNpc, {-189.0f, 145.0f, 0.0f}, {0, 0, 15000}, false},
        {3, CTutorialManager::kPracticeMonsterNpc[0], {92.0f, -128.0f, 0.0f}, {0, 0, -10000}, true},
        {4, CTutorialManager::kPracticeMonsterNpc[1], {128.0f, -128.0f, 0.0f}, {0, 0, -9000}, true},
        {5, CTutorialManager::kPracticeMonsterNpc[2], {156.0f, -101.0f, 0.0f}, {0, 0, -8000}, true},
        {6, CTutorialManager::kPracticeMonsterNpc[3], {162.0f, -61.0f, 0.0f}, {0, 0, -7000}, true},
        {CTutorialManager::eOffline_Shop, CTutorialManager::kOfflineShopNpc, {-140.0f, -130.0f, 0.0f}, {0, 0, -25496}, false},
    }};
    return places;
}

// Puts an offline actor back on its place, standing on the level's ground
// there: the places name no height (z 0), and a figure left at z 0 stands
// inside or under the terrain wherever the ground is higher, and is never
// seen. The ground a pawn stands on here is also what the first
// UpdateAllActorHidden records and sinks hidden pawns from.
void PlaceActor(KActor* actor, const KVector3& position, const KRotation& rotation) {
    if (actor->m_pLevel) {
        actor->m_pLevel->MoveKActorPos(actor, position);
        // A pawn made off the level's area (the tutorial player's spawn
        // place lies outside the tutorial map) was never filed in the
        // level's tree, which is what the scene draws from: file it at its
        // place now.
        if (!actor->m_bInOctree) actor->m_pLevel->m_Octree.AddKActor(actor);
        KVector3 ground = position;
        if (actor->m_pLevel->GetCollisionMapZValue(ground)) actor->FallingDown();
    } else {
        actor->SetPosition(position);
    }
    actor->SetRotation(rotation);
    actor->SetHide(1);
}

}  // namespace

int CTutorialManager::InitAllActor() {
    K_GUARD_BEGIN
    if (!m_pPlayer) {
        OfflineWorldDebug(u"DEBUG: InitAllActor Player NULL");
        return -1;
    }
    PlaceActor(m_pPlayer, KVector3{-196.0f, 114.0f, 0.0f}, KRotation{0, 80, 0});
    if (CItemAreaMain* backpack = m_pPlayer->GetItemAreaMain()) backpack->SetOwner(0, m_pPlayer);
    m_pPlayer->SetMotion(kPlayerStandMotion, 0.0, 0, 0.1f);
    // The tutorial player is nobody's main player until a lesson makes it
    // one (the movement and combat lessons).
    m_pPlayer->m_bMainPlayer = 0;
    if (KPlayerBase::s_pMainPlayer == m_pPlayer) KPlayerBase::s_pMainPlayer = nullptr;

    for (const SOfflinePlace& place : OfflinePlaces()) {
        if (place.nSlot == eOffline_Shop) {
            // The practice monsters are placed: the player's marks go and
            // nothing stays targeted.
            for (KEmitterActor* mark : {m_pPlayer->m_pTargetMark, m_pPlayer->m_pEnemyMark})
                if (mark) mark->SetEmitterVisible(false);
            m_pPlayer->SetTargetPawn(nullptr);
        }
        KNPCBase* npc = GetOfflineActor(place.nSlot);
        if (!npc) {
            npc = BornOfflineNPC(place.nNpcId, place.vPos.x, place.vPos.y, place.vPos.z, place.rRot.roll,
                                 place.rRot.pitch, place.rRot.yaw);
            if (!npc) return -1;
            SetOfflineActor(place.nSlot, npc);
            if (place.nSlot == eOffline_Guide) {
                auto* minimap = KWindowManager::Exists()
                                    ? KWindowManager::Instance()->FindDialog<KOrvanMapDlg>(KOrvanMapDlg::kKind)
                                    : nullptr;
                if (!minimap) {
                    CLogManager::Instance()->LogMessage(LOG_ERROR, kOfflineWorldLogCategory,
                                                        u"CTutorialManager::InitAllActor without the minimap window\n");
                    return -1;
                }
                const uint64_t id = npc->GetObjectID();
                minimap->AddPawnIcon(uint32_t(id), uint32_t(id >> 32), place.vPos.x, place.vPos.y, npc->m_strNickName,
                                     kGuideMinimapIconKind);
            }
        }
        PlaceActor(npc, place.vPos, place.rRot);
        if (place.bPractice) npc->SetDefaultMotion(KBasicString(kPracticeIdleMotion), 0.0);
    }
    return 0;
    K_GUARD_END(u"CTutorialManager::InitAllActor")
}

KNPCBase* CTutorialManager::BornOfflineNPC(int32_t npcId, float x, float y, float z, int32_t roll, int32_t pitch,
                                           int32_t yaw) {
    K_GUARD_BEGIN
    if (npcId < 1 || npcId > 65534) {
        OfflineWorldDebug(u"DEBUG: BornOfflineNPC ID Error");
        return nullptr;
    }
    // The ground must be known at the place: a pawn without it would stand
    // at an arbitrary height and its hiding would sink it from there.
    KLevel* level = g_pKEngine ? g_pKEngine->GetActiveKLevel() : g_pActiveLevel;
    KVector3 ground{x, y, z};
    if (!level || !level->GetCollisionMapZValue(ground)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kOfflineWorldLogCategory,
                                            u"CTutorialManager::BornOfflineNPC NPCID[%d] has no ground at (%d, %d)\n",
                                            npcId, int32_t(x), int32_t(y));
        return nullptr;
    }
    KNPCBase* npc = CNPCManager::Instance()->SpawnTutorialNPC(KRUNTIME_CLASS(KTutorialNPC), uint16_t(npcId),
                                                               KVector3{x, y, z}, KRotation{roll, pitch, yaw}, 0);
    if (!npc) {
        OfflineWorldDebug(u"DEBUG: BornOfflineNPC NULL");
        return nullptr;
    }
    npc->FallingDown();
    const uint32_t idLow = g_dwOfflineNPCID++;
    npc->m_nObjectID = int64_t(idLow);
    if (GameClientBridge* bridge = GameClientBridge::OpenBridge()) {
        bridge->BindKActor(idLow, 0, npc);
        bridge->BindKActor(npc->m_ActorName, npc);
    }
    return npc;
    K_GUARD_END(u"CTutorialManager::BornOfflineNPC")
}

void CTutorialManager::UpdateAllActorHidden() {
    K_GUARD_BEGIN
    std::vector<KNPCBase*> pawns;
    for (int32_t i = 0; i < kOfflineActorCount; ++i)
        if (KNPCBase* npc = GetOfflineActor(i)) pawns.push_back(npc);
    if (m_vecGroundHeights.empty())
        for (KNPCBase* npc : pawns)
            m_vecGroundHeights.push_back(SGroundHeight{uint32_t(uint64_t(npc->m_nObjectID)), npc->m_Pos.z});
    for (KNPCBase* npc : pawns) {
        const uint64_t id = uint64_t(npc->m_nObjectID);
        float height = 0.0f;
        if ((id >> 32) != 0 || !GetGroundHeight(uint32_t(id), height)) {
            OfflineWorldDebug(u"DEBUG: UpdateAllActorHidden NotFound");
            return;
        }
        const KVector3 at{npc->m_Pos.x, npc->m_Pos.y, npc->m_bHide ? height - kHiddenSink : height};
        if (npc->m_pLevel)
            npc->m_pLevel->MoveKActorPos(npc, at);
        else
            npc->SetPosition(at);
    }
    K_GUARD_END(u"CTutorialManager::UpdateAllActorHidden")
}

void CTutorialManager::ShowLessonSelectActors() {
    K_GUARD_BEGIN
    if (m_pPlayer) m_pPlayer->SetHide(0);
    if (KNPCBase* guide = GetOfflineActor(eOffline_Guide)) guide->SetHide(0);
    K_GUARD_END(u"CTutorialManager::ShowLessonSelectActors")
}

bool CTutorialManager::GetGroundHeight(uint32_t objectIdLow, float& height) const {
    K_GUARD_BEGIN
    for (const SGroundHeight& record : m_vecGroundHeights)
        if (record.dwObjectIdLow == objectIdLow) {
            height = record.fHeight;
            return true;
        }
    return false;
    K_GUARD_END(u"CTutorialManager::GetGroundHeight")
}

void CTutorialManager::OnPlayerSetShortcut(int32_t slot) {
    K_GUARD_BEGIN
    m_nLastSetShortcutIcon = slot;
    if (GetNowLessonID() != kLessonIndex6) {
        OfflineWorldDebug(u"DEBUG: OnPlayerSetShortcut Unknown Lesson");
        return;
    }
    if (IsAt(kLessonIndex6, 10, 1)) ClearTutorialEffectByIndex(slot + 2);
    K_GUARD_END(u"CTutorialManager::OnPlayerSetShortcut")
}

void CTutorialManager::OnPlayerTouchTrigger(KActor* trigger) {
    K_GUARD_BEGIN
    if (GetNowLessonID() != kLessonIndex2) {
        OfflineWorldDebug(u"DEBUG: OnPlayerTouchTrigger Unknown Lesson");
        return;
    }
    if (!IsAt(kLessonIndex2, 3, 2)) return;
    auto* area = dynamic_cast<KTriggerActor*>(trigger);
    if (!area || area->GetTriggerType() != KTriggerActor::eTutorialAreaTrigger) return;
    for (KTriggerActorData* link : area->m_vecpTriggerActorData) {
        KActor* target = link ? link->m_pTargetActor : nullptr;
        if (target && target->GetActorKind() == KInteractiveActor::kInteractiveActorKind)
            Advance();
        else
            OfflineWorldDebug(u"DEBUG: OnPlayerTouchTrigger NotFund");
    }
    K_GUARD_END(u"CTutorialManager::OnPlayerTouchTrigger")
}
