// KPlayerBase: what the player's level brings with it, beyond the stored
// level: the notices of the ten-level bonuses.
#include "pawn/KPlayerBase.h"

#include "actors/KSkeletalMeshActor.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "world/WorldTables.h"

namespace {

constexpr uint32_t kBonusLevelText = 250;      // "%d": the level of the bonus
constexpr uint32_t kFirstBonusText = 200;      // 200 + i: the bonus of level 10 (i + 1)
constexpr int32_t kBonusFlagGroup = 5;
constexpr int32_t kFirstBonusFlagBit = 8;      // bit 8 + i: the bonus of level 10 (i + 1) collected
// The flag group holds 32 bits: bonuses up to level 240 have a bit.
constexpr int32_t kBonusFlagBits = 32 - kFirstBonusFlagBit;

KBasicString BonusEffectName(int32_t region) {
    if (region == 6) return KBasicString(u"SYSTEM02.CJOB01TR");
    return KBasicString(u"SYSTEM02.CJOB01");
}

}  // namespace

void KPlayerBase::SetLev_Prompt(int32_t withEffect) {
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEGIVEBONUS_PER10LEV)) {
        if (strings && IsDebugOutputOn()) strings->ShowGameMessage(u"Debug：KPlayerBase::SetLev_Prompt() DISABLE");
        return;
    }
    const int32_t level = GetLev();
    if (level > 0 && level % 10 == 0 && withEffect == 1) {
        const int32_t region = WorldTables::Region();
        // Region 4 plays no bonus effect.
        if (region != 4 && m_pSkeletalMeshActor)
            m_pSkeletalMeshActor->SpawnEffectAttachment(BonusEffectName(region), KBasicString(u"Bip01"),
                                                        KVector3{0.0f, 0.0f, 0.0f}, 1);
    }
    if (!strings) return;
    const int32_t tens = level / 10 < kBonusFlagBits ? level / 10 : kBonusFlagBits;
    for (int32_t i = 0; i < tens; ++i) {
        if (GetGameFunctionFlag(kBonusFlagGroup, kFirstBonusFlagBit + i)) continue;
        strings->ShowGameMessage(kBonusLevelText, 10 * (i + 1));
        strings->ShowGameMessage(kFirstBonusText + uint32_t(i));
    }
}
