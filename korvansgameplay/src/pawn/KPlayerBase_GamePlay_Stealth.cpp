// KPlayerBase: the stealth visibility rule of the main player (stealthed
// players are seen only within a radius that the detection value and the
// level difference set) and the notice of an item lost by a PVP death
// (46/49).
#include <algorithm>
#include <string>

#include "KRecordFields.h"
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/PlayerRules.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"

namespace {

constexpr int32_t kStealthLogCategory = 13;
constexpr int32_t kCloakAttachment = 3;

// 46/49: the pawn addressed, the player who lost the item, the item, then a
// player's name: UTF-16 up to a zero unit or the message's end, whichever
// comes first.
struct SPVPDropItemRecord {
    uint64_t qwObjectID = 0;
    uint64_t qwLoserID = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SPVPDropItemRecord, qwObjectID, qwLoserID, dwItemID)
};

// The units left in the message up to a zero unit (an odd last byte is
// dropped).
KBasicString ReadBoundedName(CMessageReader& message) {
    std::u16string text;
    uint16_t unit = 0;
    while (message.Remaining() >= 2 && message.ReadU16(unit) && unit != 0) text.push_back(char16_t(unit));
    KBasicString out;
    out.Assign(text.data(), int32_t(text.size()));
    return out;
}

}  // namespace

PlayerRules::SStealthRange PlayerRules::StealthRange(float detection, int32_t levelDiff, bool player) {
    K_GUARD_BEGIN
    const int32_t diff = std::clamp(levelDiff, -50, 50);
    float k = (detection - 20.0f) / 50.0f;
    if (k < 0.0f) k = 0.0f;
    SStealthRange out;
    out.nRadius = std::max(20, int32_t(detection + 20.0f - float(diff) * k));
    if (player) {
        const int32_t tenth = out.nRadius / 10;
        out.nRange = tenth * tenth;
    } else {
        out.nRange = 1;
    }
    return out;
    K_GUARD_END(u"PlayerRules::StealthRange")
}

namespace {

// The visibility step of one stealthed pawn (the rule's body).
void ApplyStealthVisibility(KPlayerBase& self, KPawnBase* pawn) {
    K_GUARD_BEGIN
    const bool player = pawn->GetActorKind() == KPlayerBase::kPlayerActorKind;
    const float dx = pawn->m_Pos.x - self.m_Pos.x, dy = pawn->m_Pos.y - self.m_Pos.y;
    const float d2 = player ? dx * dx + dy * dy : 0.0f;
    // Only a player's range depends on the levels (any other pawn is seen).
    auto* other = player ? static_cast<KPlayerBase*>(pawn) : nullptr;
    const int32_t otherLevel = other ? int32_t(other->GetLev()) : int32_t(self.GetLev());
    const PlayerRules::SStealthRange range =
        PlayerRules::StealthRange(pawn->m_fStealthDetect, otherLevel - int32_t(self.GetLev()), player);
    const float t = float(range.nRange);
    if (d2 - t <= 1.0f) {
        const float seen = 1.0f - d2 / t;
        const uint8_t alpha = uint8_t(std::clamp(int32_t(seen * float(pawn->m_nStealthAlpha)), 0, 255));
        pawn->m_byAlphaLevel = alpha;
        if (KActor* cloak = pawn->m_apAttachment[kCloakAttachment]) cloak->m_byAlphaLevel = alpha;
        if (pawn->m_bHide) pawn->SetHide(0);
        return;
    }
    pawn->m_byAlphaLevel = 0;
    if (pawn->m_bHide) return;
    pawn->SetHide(1);
    if (pawn == self.m_pEnemyPawn) {
        if (!self.m_pTargetPawn || self.m_pTargetPawn == self.m_pEnemyPawn) {
            self.SetEnemyPawn(nullptr);
            self.C2SLockAndHunt(1, 0, 0);
        } else {
            self.SetTargetPawn(nullptr);
            self.C2SLockAndHunt(0, 0, 0);
        }
    }
    if (pawn == self.m_pTargetPawn) {
        self.SetTargetPawn(nullptr);
        self.C2SLockAndHunt(0, 0, 0);
    }
    K_GUARD_END(u"ApplyStealthVisibility")
}

}  // namespace

// The main player sees stealthed pawns only within their detection
// range (KPlayerBase_GamePlay_Target.cpp).
void KPlayerBase::SetAroundPlayerTransparent() {
    K_GUARD_BEGIN
    if (!m_bMainPlayer || !m_pLevel) return;
    const float r = float(m_pLevel->m_nActorViewDistMin) + 50.0f;
    KVector3 centre = m_Pos;
    if (const KTerrain* terrain = m_pLevel->m_pTerrain) {
        // The box stays 5 units inside the terrain on each side.
        const float halfW = float(terrain->m_nTerrainWidth / 2), halfH = float(terrain->m_nTerrainHeight / 2);
        centre.x = std::clamp(centre.x, -halfW + r + 5.0f, std::max(-halfW + r + 5.0f, halfW - r - 5.0f));
        centre.y = std::clamp(centre.y, -halfH + r + 5.0f, std::max(-halfH + r + 5.0f, halfH - r - 5.0f));
    }
    KOBB box;
    box.m_vBoxCenter = box.m_vLocalCenter = box.m_vWorldCenter = centre;
    box.m_vExtent = KVector3{r, r, r};
    m_pLevel->m_Octree.GetActorByRegion(box, kPawnClassKind, 1, PawnState().m_vecpStealthScratch);
    for (int32_t i = 0; i < PawnState().m_vecpStealthScratch.Count(); ++i) {
        KActor* actor = PawnState().m_vecpStealthScratch[i];
        if (actor == this) continue;
        KPawnBase* pawn = KPawnBase::FromActor(actor);
        if (!pawn || !pawn->m_bStealth) continue;
        ApplyStealthVisibility(*this, pawn);
    }
    K_GUARD_END(u"KPlayerBase::SetAroundPlayerTransparent")
}

int KPlayerBase::S2CPVPDropItemRes(CMessageReader& message) {
    K_GUARD_BEGIN
    SPVPDropItemRecord record;
    if (!record.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CPVPDropItemRes", 49, int32_t(message.Size()),
                                                      20);
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(record.dwItemID, attr) != 0 || !attr) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kStealthLogCategory,
                                            u"KPlayerBase::S2CPVPDropItemRes item %d not in the item table\n",
                                            int32_t(record.dwItemID));
        return -1;
    }
    const KBasicString name = ReadBoundedName(message);
    if (!CStringInfoManager::Exists()) return 0;
    const KPlayerBase* main = s_pMainPlayer;
    if (main && record.qwLoserID == uint64_t(main->m_nObjectID))
        CStringInfoManager::Instance()->ShowGameMessage(18897, name, attr->strItemName);
    else
        CStringInfoManager::Instance()->ShowGameMessage(18896, attr->strItemName, name);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CPVPDropItemRes")
}
