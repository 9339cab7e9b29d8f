// CPlayerAttrManager::GetEvent2State: whether a player's state allows an
// event. It reads the player's state id, fight flag and counted states on
// every event of every pawn each frame, so it stands beside the pawns and
// reads them directly (the rest of the manager is character/PlayerAttrManager.cpp).
#include "character/PlayerAttrManager.h"

#include <bit>
#include <cstring>

#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "pawn/KPlayerBase.h"
#include "skills/PlayerSkillState.h"

int CPlayerAttrManager::WalkEvent2State(KPlayerBase* player, int32_t event) {
    K_GUARD_BEGIN
    const int32_t state = player->m_nPlayerStateId;
    for (int32_t c = 0; c < kStateCategories; ++c) {
        bool applies;
        switch (c) {
        case eState_Human: applies = state != 3; break;
        case eState_Ghost: applies = state == 3; break;
        case eState_Fight: applies = player->m_bFightState != 0; break;
        default: applies = player->SkillAreaState().m_anStateCategoryCount[c] > 0; break;
        }
        if (!applies) continue;
        const KVector<SStateRow>& rows = UsesPlainRide(c) ? m_vecPlainRideRows : m_vecStateRows[c];
        const int32_t pos = GetStateDataPos(c, state);
        if (pos < 0 || pos >= rows.Count()) return 0;
        if (rows[pos][size_t(event)] == 0) {
            if (c == eState_FestivalSuit && CStringInfoManager::Exists())
                CStringInfoManager::Instance()->ShowGameMessage(18932);
            return 0;
        }
    }
    return 1;
    K_GUARD_END(u"CPlayerAttrManager::WalkEvent2State")
}

int CPlayerAttrManager::GetEvent2State(KPlayerBase* player, int32_t event) {
    K_GUARD_BEGIN
    // Asked for every event of every pawn each frame: the common answer is
    // two masks of a row, read here without a call; a player with counted
    // states and a state past the table go to the calls below.
    if (!player || player->m_nPlayerStateId < 0) return 0;
    if (event < 0 || event >= kEvents) return 0;  // no column answers it
    const int32_t state = player->m_nPlayerStateId;
    if (state >= kStateIndexLimit || m_vecMaskTable.empty()) return SlowEvent2State(player, event, 0, nullptr);
    // One mask per applicable category, all ANDed: human or ghost, fight,
    // and the counted ones. Bit 31 of a mask says the state has a row.
    const uint32_t* table = m_vecMaskTable.data() + size_t(state) * kMaskRow;
    uint32_t allowed = table[state != 3 ? eState_Human : eState_Ghost];
    if (player->m_bFightState) allowed &= table[eState_Fight];
    // The counted categories (3 to 9) are read as counts 2 to 9 in four
    // aligned 8-byte words, count 2 (the fight's, which its flag stands for)
    // masked out: four loads where there were seven, on a call whose cost
    // is its loads.
    const int32_t* counts = player->SkillAreaState().m_anStateCategoryCount;
    uint64_t c23, c45, c67, c89;
    std::memcpy(&c23, counts + 2, sizeof c23);
    std::memcpy(&c45, counts + 4, sizeof c45);
    std::memcpy(&c67, counts + 6, sizeof c67);
    std::memcpy(&c89, counts + 8, sizeof c89);
    constexpr uint64_t kSecondCount =
        std::endian::native == std::endian::little ? 0xFFFFFFFF00000000ull : 0x00000000FFFFFFFFull;
    if (((c23 & kSecondCount) | c45 | c67 | c89) != 0) return SlowEvent2State(player, event, allowed, table);
    return int(allowed >> event & 1);
    K_GUARD_END(u"CPlayerAttrManager::GetEvent2State")
}

int CPlayerAttrManager::SlowEvent2State(KPlayerBase* player, int32_t event, uint32_t allowed,
                                        const uint32_t* table) {
    K_GUARD_BEGIN
    if (!table) return WalkEvent2State(player, event);
    const int32_t* counts = player->SkillAreaState().m_anStateCategoryCount;
    for (int32_t c = eState_Ride; c < kStateCategories; ++c) {
        if (counts[c] <= 0) continue;
        const int32_t slot = c == eState_Ride && UsesPlainRide(c) ? kStateCategories : c;
        allowed &= table[slot];
    }
    // The festival suit says so when it is the category that refuses: the
    // ordered walk decides.
    if (counts[eState_FestivalSuit] > 0 && (allowed >> event & 1) == 0) return WalkEvent2State(player, event);
    return int(allowed >> event & 1);
    K_GUARD_END(u"CPlayerAttrManager::GetEvent2State")
}

int32_t KPlayerBase::CheckIsLegalCommand(int32_t command) const {
    K_GUARD_BEGIN
    if (command >= 0 && command <= 63 && ((m_qwForbiddenCommands >> command) & 1u)) return 0;
    // Before the permission table is loaded (a tool or a test without the
    // data managers' start) there is no row to refuse by.
    if (!CPlayerAttrManager::Exists()) return 1;
    CPlayerAttrManager* attr = CPlayerAttrManager::Instance();
    if (!attr->HasPermissionTable()) return 1;
    return attr->GetEvent2State(const_cast<KPlayerBase*>(this), command);
    K_GUARD_END(u"KPlayerBase::CheckIsLegalCommand")
}
