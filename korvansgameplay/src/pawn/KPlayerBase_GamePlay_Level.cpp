// KPlayerBase: the player's level and experience (36/4 types 0, 39, 46)
// and what a level change brings with it: the effect, the points left, the
// statistics, the texts, guide tips, the deity-key consciousness refill and
// the notices of the ten-level bonuses.
#include "pawn/KPlayerBase.h"

#include "MessageReader.h"
#include "PlayerProgressText.h"
#include "PlayerSteps.h"
#include "character/ModifyManager.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "npc/EventTipManager.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"

#include "actors/KSkeletalMeshActor.h"
#include "base/CharacterPageHooks.h"
#include "base/FunctionBarHooks.h"
#include "base/GuardKeyWindowHooks.h"
#include "base/PlayerMailHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/TeamPanelHooks.h"
#include "base/TopPanelHooks.h"
#include "base/WorldTables.h"
#include "pawn/PlayerProgress.h"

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

// The notices of the ten-level bonuses (only with ENABLEGIVEBONUS_PER10LEV
// on): for each ten levels reached whose bonus is not collected yet
// (game-function flag group 5, bit 8 + i for level 10 (i + 1)), text 250
// with the level and text 200 + i; withEffect 1 on a level of ten also
// plays the bonus effect. Entering the world runs it with 0.
void KPlayerBase::SetLev_Prompt(int32_t withEffect) {
    K_GUARD_BEGIN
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
    K_GUARD_END(u"KPlayerBase::SetLev_Prompt")
}

// ---------------------------------------------------------------- experience

namespace {

struct SLevelTip {
    uint8_t level;
    uint8_t tip;
    uint16_t text;
    uint16_t kind;
};

constexpr SLevelTip kLevelTips[] = {
    {3, 11, 14195, 65010}, {3, 12, 14196, 65011}, {3, 13, 14139, 65012}, {3, 54, 14234, 65056},
    {4, 42, 14197, 65037}, {4, 43, 14198, 65038}, {4, 29, 14262, 65060}, {5, 17, 14141, 65016},
    {5, 19, 14137, 65018}, {5, 26, 14138, 65025}, {5, 53, 14233, 65057}, {6, 27, 14140, 65026},
    {6, 55, 14235, 65058}, {8, 56, 14236, 65059}, {10, 50, 14200, 65045}, {10, 51, 14222, 65047},
    {15, 22, 14202, 65021}, {15, 49, 14154, 65044}, {15, 52, 14223, 65049}, {20, 41, 14153, 65036},
    {25, 48, 14199, 65043}, {30, 58, 14266, 65070}, {31, 39, 14155, 65034},
};

KBasicString LevelEffectName(int32_t region) {
    if (region == 4) return KBasicString(u"SYSTEM.LEVELCN");
    if (region == 6) return KBasicString(u"SYSTEM.LEVELTR");
    return KBasicString(u"SYSTEM.LEVEL");
}

void RefreshLevelWindows(KPlayerBase& player) {
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(&player, 5);
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateCharStateUI(&player, 1);
}

int32_t FullConsciousness(int32_t level) {
    if (level < 1 || level > 120 || !CPlayerAttrManager::Exists()) return -1;
    return CPlayerAttrManager::Instance()->m_anGuardKeyExp[level - 1];
}

// The deity-key consciousness refill of a level change: a full reserve of
// the level before (or three of them with the new time bar) becomes the
// full reserve of the new level.
void RefillConsciousness(KPlayerBase& player) {
    const int32_t level = player.GetLev();
    int32_t mult = 1;
    const int32_t before = FullConsciousness(level - 1);
    bool full = before >= 0 && player.GetConsciousness() == before;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUARDKEYTIMEBAR) && before >= 0 &&
        int64_t(player.GetConsciousness()) == 3 * int64_t(before)) {
        mult = 3;
        full = true;
    }
    const bool keyed = player.GetSetupDeityKeyID() != 0 || player.GetGameFunctionFlag(6, 1) != 0;
    if (keyed && full) {
        const int32_t now = FullConsciousness(level);
        player.SetConsciousness(now >= 0 ? now * mult : -mult);
    } else if (CSysFunctionManager::IsSwitchOn(FO_ENABLENEWGUARDKEYTIMEBAR)) {
        // The bar shows the new level's reserve against what is kept.
        SGuardKeyWindowHooks::RefreshUI();
    }
}

// The state window's guide button and the top panel's reset button follow
// the level, last of a level change.
void RefreshLevelButtons() {
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEGUIDE)) STeamPanelHooks::RefreshGuideButton();
    STopPanelHooks::RefreshResetButton();
}

}  // namespace

void RefreshExpWindows(KPlayerBase& self) {
    SCharacterPageHooks::UpdateStatePageExp();
    SFunctionBarHooks::RefreshTexts(KOrvansWindowManager::s_pFunctionDlg);
}

void KPlayerBase::CalcMaxExp() {
    K_GUARD_BEGIN
    const int32_t level = GetLev();
    m_nMaxExp = level >= 1 && level <= 120 && CPlayerAttrManager::Exists()
                    ? CPlayerAttrManager::Instance()->m_anLevelExp[level - 1]
                    : -1;
    K_GUARD_END(u"KPlayerBase::CalcMaxExp")
}

void KPlayerBase::SetLev_GuildTip() {
    K_GUARD_BEGIN
    KOrvanGuideTipDlg* tips = KOrvansWindowManager::s_pGuideTipDlg;
    if (!tips) return;
    for (const SLevelTip& tip : kLevelTips) {
        if (tip.level != GetLev() || GetGameFunctionFlag(0, tip.tip)) continue;
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(tip.text, text);
        tips->PopTip(tip.tip, tip.kind, text, 0);
    }
    K_GUARD_END(u"KPlayerBase::SetLev_GuildTip")
}

void KPlayerBase::SetLev() {
    K_GUARD_BEGIN
    if (m_pSkeletalMeshActor)
        m_pSkeletalMeshActor->SpawnEffectAttachment(LevelEffectName(WorldTables::Region()), KBasicString(u"Bip01"),
                                                    KVector3{0.0f, 0.0f, 0.0f}, 1);
    if (!m_bMainPlayer) return;
    PlayerProgress::RecalcEquip(*this);
    SetLev_GuildTip();
    SetRemainConstPoint(uint16_t(RemainConstPointOfLevel(GetLev(), GetInvestConstPoint())));
    PlayerProgress::RecalcStats(*this);
    CalcMaxExp();
    PlayerProgress::ShowWhite(*this, 8);
    RefreshLevelWindows(*this);
    RefillConsciousness(*this);
    SetLev_Prompt(1);
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEVENTTIP) && CEventTipManager::Exists())
        CEventTipManager::Instance()->ShowEventTip(0, GetLev(), 0);
    RefreshLevelButtons();
    K_GUARD_END(u"KPlayerBase::SetLev")
}

void KPlayerBase::SetDownLev() {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return;
    PlayerProgress::RecalcEquip(*this);
    SetInvestConstPoint(SConstPoint{});
    SetRemainConstPoint(uint16_t(RemainConstPointOfLevel(GetLev(), SConstPoint{})));
    PlayerProgress::RecalcStats(*this);
    CalcMaxExp();
    RefreshLevelWindows(*this);
    RefillConsciousness(*this);
    RefreshLevelButtons();
    K_GUARD_END(u"KPlayerBase::SetDownLev")
}

// 36/4 type 0: payload 9 the level, 12 the change, 16 the experience after it.
int KPlayerBase::S2CSetExp(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t level = 0;
    int32_t change = 0;
    uint32_t exp = 0;
    if (!payload.ReadAt(9, level) || !payload.ReadAt(12, change) || !payload.ReadAt(16, exp)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CSetExp: short update (%d bytes) dropped\n",
                                            int32_t(payload.Size()));
        return -1;
    }
    const uint8_t now = GetLev();
    if (!m_bMainPlayer) {
        if (level > now) {
            SetPlayerLev(level);
            SetLev();
        }
        return 0;
    }
    if (level > now) {
        SetPlayerLev(level);
        if (change >= 0) PlayerProgress::Show(*this, 59001, change);
        SetLev();
    } else if (level == now) {
        if (change < 0) PlayerProgress::Show(*this, 59002, -int64_t(change));
        else PlayerProgress::Show(*this, 59001, change);
    } else {
        SetPlayerLev(level);
        SetDownLev();
    }
    SetPlayerExp(exp);
    RefreshExpWindows(*this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetExp")
}

// 36/4 type 39: payload 12 the amount gained.
int KPlayerBase::S2CSetGWExp(CMessageReader& payload) {
    K_GUARD_BEGIN
    int32_t amount = 0;
    if (!payload.ReadAt(12, amount)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CSetGWExp: short update dropped\n");
        return -1;
    }
    if (m_bMainPlayer && amount != 0) PlayerProgress::Show(*this, 13914, amount);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetGWExp")
}

// 36/4 type 46: payload 16 the new marriage experience.
int KPlayerBase::S2CSetMarriageExp(CMessageReader& payload) {
    K_GUARD_BEGIN
    int32_t value = 0;
    if (!payload.ReadAt(16, value)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, PlayerProgress::kLogCategory,
                                            u"KPlayerBase::S2CSetMarriageExp: short update dropped\n");
        return -1;
    }
    if (!SPlayerMailHooks::HasMarriage()) return 0;
    const int64_t change = int64_t(value) - SPlayerMailHooks::MarriageExp();
    if (change < 0) PlayerProgress::Show(*this, 59010, -change);
    else PlayerProgress::Show(*this, 59009, change);
    SPlayerMailHooks::SetMarriageExp(int64_t(value));
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetMarriageExp")
}
