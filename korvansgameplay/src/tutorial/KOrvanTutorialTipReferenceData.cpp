/*
 * Builds the tooltip text for skills and talents from the tutorial player's values. A talent tip
 * can embed a skill tip: the talent generator writes its own lines, then calls the skill generator
 * for the granted skill and again, greyed, for the next level. Both append to the same tip, so the
 * order of calls is the order of lines on screen. Missing data shortens the tip instead of
 * failing, and only some of those cases leave a debug message.
 */
#include "tutorial/KOrvanTutorialTipReferenceData.h"

#include <vector>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "pawn/KPawnBase.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "tutorial/TutorialManager.h"

namespace tutorialtips {

// The cost values are bits that can be combined: a flag of 0x05 means the skill costs both mana
// and an item.
constexpr uint16_t kCostMana = 0x01;
constexpr uint16_t kCostHitPoints = 0x02;
constexpr uint16_t kCostItem = 0x04;
// Compared with byCol8 to tell skill talents from the rest; the result decides whether the granted
// ID is looked up as a skill or as a state.
constexpr uint8_t kSkillTalent = 7;
constexpr uint32_t kLightGrey = 0xC8C8C8FF;
constexpr int32_t kRightAlign = 1;

// Any failed step gives an empty string, so a missing entry leaves a gap in the tip and callers
// can join the result without checks.
KBasicString Text(uint32_t id) {
    if (!CStringInfoManager::Exists()) return KBasicString();
    const SStringInfo* info = nullptr;
    if (CStringInfoManager::Instance()->GetStringInfo(id, info) != 0 || !info || !info->m_pstrText) return KBasicString();
    return *info->m_pstrText;
}

KBasicString Number(int64_t value) {
    KBasicString text;
    text.sprintf(u"%lld", static_cast<long long>(value));
    return text;
}

// Distances are held in tenths: 45 is printed as 4.5.
KBasicString Reach(double tenths) {
    KBasicString text;
    text.sprintf(u"%1.1f", tenths / 10.0);
    return text;
}

// Shown only while debug output is on, so normal players do not see these messages.
void DebugMessage(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace tutorialtips

KPlayerBase* KOrvanTutorialTipReferenceData::TutorialPawn() {
    K_GUARD_BEGIN
    return CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr;
    K_GUARD_END(u"KOrvanTutorialTipReferenceData::TutorialPawn")
}

// With embedded set, the name and level line is left out, since the talent tip already has its own
// heading. With grey set, the ordinary text uses the grey colour, which marks a level not yet
// gained.
void KOrvanTutorialTipReferenceData::GenerateTutorialSkillTipData(const SSkillAttr* skill, int32_t embedded,
                                                                   int32_t grey) {
    K_GUARD_BEGIN
    using namespace tutorialtips;
    InitTipArgument4Generate();
    if (!skill) return;
    const KColor base = TipColor(grey ? TipColors::kDebugGrey : TipColors::kWhite);
    const KColor red = TipColor(TipColors::kRed);
    const KColor debugGrey = TipColor(TipColors::kDebugGrey);
    if (!embedded) {
        AddNewLineTipString(skill->strName, TipColor(TipColors::kLightBlue), 0, 0);
        AddTipString(Text(1121) + u" " + Number(skill->byLev), base, 0, kRightAlign);
    }
    if (IsDebugOutputOn()) AddNewLineTipString(u"(Skill ID=" + Number(skill->wSkillID) + u")", debugGrey, 0, 0);
    const KPlayerFace pawn(TutorialPawn());
    // The rest reads the tutorial player; without one the tip says no more
    // than it knows.
    if (!pawn) return;
    SSkillAttr& record = const_cast<SSkillAttr&>(*skill);
    const uint16_t flags = skill->wCostFlag;
    // An embedded tip keeps the base colour for hit point and mana costs, whatever the player has.
    // On its own, a skill costing 50 mana turns red for a player with 30.
    auto costColour = [&](bool enough) { return embedded || enough ? base : red; };
    if (flags & kCostHitPoints)
        AddNewLineTipString(Number(skill->wCostHP) + Text(1125), costColour(pawn.GetHP() >= int32_t(skill->wCostHP)), 0,
                            0);
    if (flags & kCostMana)
        AddNewLineTipString(Number(skill->wCostMP) + Text(1126), costColour(pawn.GetMP() >= int32_t(skill->wCostMP)), 0,
                            0);
    // The cool-down text below is added to the current line, right-aligned. Without a hit point or
    // mana cost no line has been started for it, so an empty one is opened.
    if (!(flags & (kCostHitPoints | kCostMana))) AddNewLine();

    const float coolDown = pawn.AsPawn()->CalculateCoolDownTime(&record);
    KBasicString text;
    // Exactly zero selects a fixed text in place of a formatted time; the cast time below follows
    // the same pattern.
    if (coolDown == 0.0f)
        text = Text(1131);
    else
        AppendSkillTimeText(text, 1127, coolDown);
    AddTipString(text, base, 0, kRightAlign);
    const float cast = pawn.AsPawn()->CalculateCastTime(&record);
    text.Empty();
    if (cast == 0.0f)
        text = Text(1133);
    else
        AppendSkillTimeText(text, 1132, cast);
    AddNewLineTipString(text, base, 0, 0);
    // A reach of zero leaves the range out. Otherwise a minimum of 0 and a reach of 250 read as
    // 0.0 - 25.0 between the two texts.
    const uint16_t reach = pawn.AsPawn()->CalculateSkillDistance(&record);
    if (reach != 0)
        AddTipString(Text(1134) + Reach(double(skill->wMinDistance)) + u" - " + Reach(double(reach)) + Text(1139), base,
                     0, kRightAlign);

    if (flags & kCostItem) {
        const SITEMATTR* attr = nullptr;
        if (skill->nCostItemID == 0 || !CItemManager::Exists() ||
            CItemManager::Instance()->GetItemData(uint32_t(skill->nCostItemID), attr) != 0 || !attr)
            return;
        // Whether the player has the items is tested by simulating their removal: the change
        // carries a negative count, and a nonzero result counts as missing, as does having no
        // backpack.
        std::vector<SItemTransCmd> change(1);
        change[0].byPage = 0xFF;
        change[0].nIndex = -1;
        change[0].nCount = -int32_t(skill->byCostItemCount);
        change[0].sItem.SetItemID(uint32_t(skill->nCostItemID));
        CItemAreaMain* backpack = pawn.GetItemAreaMain();
        const bool missing = !backpack || backpack->SimSetAllItem_FULL(change, ESST_SIM) != 0;
        AddNewLineTipString(Text(1137) + u" " + attr->strItemName + u"(" + Number(skill->byCostItemCount) + u")",
                            embedded && missing ? red : base, 0, 0);
    }

    AddNewLineTipString(skill->strMemo, kTipWidth, 0, base, 1, 0);

    // Skills without a cool-down have no timer worth looking up.
    if (coolDown != 0.0f) {
        SAccelCountDown timer;
        if (pawn.GetPlayerShortcut()->GetCoolDownData(skill->wCoolDownID, timer) == CPlayerShortcut::kTimerFound) {
            if (timer.fElapsed == 0.0f) return;
            text.Empty();
            // Shows the time left: a length of 30 with 12 elapsed gives 18.
            AppendSkillTimeText(text, 1138, timer.fLength - timer.fElapsed);
            AddNewLineTipString(text, TipColor(kLightGrey), 0, 0);
        }
    }
    // The level sits in the low four bits with the skill ID above it, so ID 100 at level 3 gives
    // 1600 + 3 = 1603. Level and ID stay separate only for levels up to 15.
    if (IsDebugOutputOn())
        AddNewLineTipString(u"The combined with Skill Key = " + Number(int64_t(skill->byLev) | (int64_t(skill->wSkillID) << 4)),
                            kTipWidth, 0, debugGrey, 1, 0);
    K_GUARD_END(u"KOrvanTutorialTipReferenceData::GenerateTutorialSkillTipData")
}

// Writes the heading, levels and requirements, then what the talent grants now and, if showNext is
// set, what the next level brings.
void KOrvanTutorialTipReferenceData::GenerateTutorialTalentTipData(const STalentData* talent,
                                                                    const STalentTipArgument& arg, int32_t showNext) {
    K_GUARD_BEGIN
    using namespace tutorialtips;
    InitTipArgument4Generate();
    if (!talent) return;
    const KColor white = TipColor(TipColors::kWhite);
    const bool skillTalent = talent->byCol8 == kSkillTalent;
    AddNewLineTipString(talent->strName, TipColor(TipColors::kLightBlue), 0, 0);
    AddTipString(Text(skillTalent ? 1119 : 1120), TextWidth(talent->strName, 14), 0,
                 TipColor(skillTalent ? TipColors::kYellow : TipColors::kGreen), 0, 0);
    AddNewLineTipString(Text(1121) + u" " + Number(arg.byNowLev) + u" / " + Number(arg.byMaxLev), white, 0, 0);
    if (IsDebugOutputOn())
        AddNewLineTipString(u"(TalentID=" + Number(talent->wTalentID) + u")", TipColor(TipColors::kDebugGrey), 0, 0);
    // A count above 3 ends the tip before the loop, so no more than three entries of arrRequire
    // are read.
    if (arg.byRequireCount > 3) return;
    for (int32_t i = 0; i < arg.byRequireCount; ++i) {
        const STalentTipRequirement& need = arg.arrRequire[i];
        AddNewLineTipString(Text(1122) + u" " + need.strName + u" " + Text(1121) + u" " + Number(need.byLevel), 300, 0,
                            TipColor(need.bMet ? TipColors::kWhite : TipColors::kRed), 0, 0);
    }
    AddNewLineTipString(talent->strMemo, kTipWidth, 0, white, 1, 0);

    // A zero ID means the talent grants nothing to describe, and the tip goes on to the next
    // level.
    if (arg.wGiveID != 0) {
        if (!skillTalent) {
            SStateData* state = CStateManager::Exists() ? CStateManager::Instance()->GetStateData(arg.wGiveID) : nullptr;
            if (!state) {
                DebugMessage(u"Debug: GenerateTalentTipData() pStateAttr NULL");
                return;
            }
            AddNewLineTipString(KBasicString(), 300, 0, white, 0, 0);
            GenerateSkillStateTipData(state, 0, 1, 0);
        } else if (arg.byNowLev > 0) {
            SSkillAttr* skill =
                CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(arg.wGiveID, arg.byNowLev) : nullptr;
            if (!skill) {
                DebugMessage(u"Debug: GenerateTalentTipData() pSkillAttr NULL");
                // Ends the whole tip, so the next-level part is dropped too; the state branch does
                // the same.
                return;
            }
            AddNewLineTipString(KBasicString(), 300, 0, white, 0, 0);
            GenerateTutorialSkillTipData(skill, 1, 0);
        }
    }

    // At the maximum level there is no next level to preview.
    if (!showNext || arg.byNowLev >= arg.byMaxLev) return;
    AddNewLineTipString(KBasicString(), 300, 0, white, 0, 0);
    AddNewLineTipString(Text(1123), TipColor(TipColors::kAmber), 0, 0);
    AddTipString(Text(1121) + Number(arg.byNowLev + 1) + u" / " + Number(arg.byMaxLev), TipColor(kLightGrey), 0,
                 kRightAlign);
    // The next level is expected under the following talent ID: if 120 describes the current
    // level, 121 describes the one after it. The ID is widened before adding 1, so 65535 does not
    // wrap round to 0.
    const STalentData* next =
        CTalentManager::Exists() ? CTalentManager::Instance()->GetTalentData(uint32_t(talent->wTalentID) + 1) : nullptr;
    if (!next) return;
    // A next level that grants nothing shows its memo; one that grants a skill shows that skill
    // one level up, embedded and grey. Any other kind adds nothing below the heading.
    if (next->wCol11 == 0) {
        AddNewLineTipString(next->strMemo, kTipWidth, 0, TipColor(TipColors::kDebugGrey), 1, 0);
    } else if (next->byCol8 == kSkillTalent) {
        SSkillAttr* skill = CSkillManager::Exists()
                                ? CSkillManager::Instance()->GetSkillData(next->wCol11, uint8_t(arg.byNowLev + 1))
                                : nullptr;
        if (skill) GenerateTutorialSkillTipData(skill, 1, 1);
    }
    K_GUARD_END(u"KOrvanTutorialTipReferenceData::GenerateTutorialTalentTipData")
}
