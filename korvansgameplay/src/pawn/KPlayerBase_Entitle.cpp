// The player's title state, boss kill counts and item-mall
// requests (the parts the character-data tables read and the title
// messages write).
#include "character/PlayerEntitleState.h"

#include "core/KException.h"
#include "character/PlayerHeadInfo.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerNamePlate.h"

namespace {

// Whether the player keeps the boss kill counts: the main player only.
bool IsDefeatTableOwner(const KPlayerBase& player) {
    return player.m_bMainPlayer != 0 || &player == KPlayerBase::s_pMainPlayer;
}

}  // namespace

// 1 when the bit is set; 0 while ENABLENEWENTITLE is off, for a file
// index outside 0 to 8 and for a flag id outside 0 to 2047.
int KPlayerBase::GetEntitleFlagByType(int32_t fileIndex, int32_t flagId) const {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::SwitchValue(FO_ENABLENEWENTITLE)) return 0;
    if (fileIndex < 0 || fileIndex > 8 || flagId < 0 || flagId > 2047) return 0;
    return (EntitleState().m_abyEntitleFlag[fileIndex][flagId / 8] >> (flagId % 8)) & 1;
    K_GUARD_END(u"KPlayerBase::GetEntitleFlagByType")
}

// Kill counts of bosses by NPC id (at most 60000 each), kept for the
// main player only: another player, or NPC id 65535, reads 0.
uint16_t KPlayerBase::GetDefeatCount(uint16_t npcId) const {
    K_GUARD_BEGIN
    if (!IsDefeatTableOwner(*this) || npcId == 65535) return 0;
    for (uint32_t entry : EntitleState().m_vecDefeatData)
        if (entry >> 16 == npcId) return uint16_t(entry & 0xFFFFu);
    return 0;
    K_GUARD_END(u"KPlayerBase::GetDefeatCount")
}

// 1 when stored; 0 (refused, nothing stored) for a player that is not
// the main player, NPC id 65535 or a count above 60000.
int KPlayerBase::S2cUpdateDefeatData(uint16_t npcId, uint16_t count) {
    K_GUARD_BEGIN
    if (!IsDefeatTableOwner(*this) || npcId == 65535 || count > 60000) return 0;
    for (uint32_t& entry : EntitleState().m_vecDefeatData)
        if (entry >> 16 == npcId) {
            entry = uint32_t(npcId) << 16 | count;
            return 1;
        }
    EntitleState().m_vecDefeatData.PushBack(uint32_t(npcId) << 16 | count);
    return 1;
    K_GUARD_END(u"KPlayerBase::S2cUpdateDefeatData")
}

// Head info: the player's head info is its name plate.
CHeadInfo* KPlayerBase::GetHeadInfo() { K_GUARD_BEGIN return GetPlayerHeadInfo(*this);  K_GUARD_END(u"KPlayerBase::GetHeadInfo") }

CPlayerHeadInfo* GetPlayerHeadInfo(KPlayerBase& player) {
    if (!player.m_pPlayerHeadInfo) player.m_pPlayerHeadInfo = new CPlayerHeadInfo(&player);
    return player.m_pPlayerHeadInfo;
}

