// The reward view's choice: a click on a choice picture chooses its item (on
// either picture of a key pair, that pair), the talk window sets the
// highlight and asks whether the chosen item's bonus condition holds; and
// the random mission's next-round bonus.
#include "missions/KMissionReward.h"

#include <algorithm>
#include <iterator>

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "deity/DeityKeyManager.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "missions/MissionManager.h"
#include "base/KPlayerFace.h"
#include "ui/KDialogBase.h"
#include "ui/KItemPicture.h"
#include "ui/KWindowManager.h"
#include "MissionViewText.h"
#include "missions/PlayerMissionState.h"

namespace {

// A reward picture's left click: event 1, sub-command 7, its item index.
constexpr uint32_t kRewardPictureClick = (7u << 16) | 1u;
// Shown by IsRightSelectedItemIDBonus when the mission's bonus count differs from the one the
// chosen item asks for.
constexpr uint32_t kWrongBonusCountText = 7052;
// Shown when the player's bonus interval is shorter than the chosen item asks for.
constexpr uint32_t kWrongBonusIntervalText = 7053;
// The debug line of an item tip: item id, position, list length.
constexpr uint32_t kRewardTipDebugString = 7034;

// Reports a bad index on screen while debug output is on. Without the string manager the report is
// dropped, so callers need no check of their own.
void ChoiceDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// The position of an index within a picture kind's range, or -1.
int32_t InRange(int32_t index, int32_t base, int32_t count) {
    // The index less its base is the list position: base + 2 gives 2 in a list of three, but -1 in
    // a list of two. The cap kIndexRange keeps a list longer than its index block from claiming
    // indices beyond that block.
    const int32_t j = index - base;
    return j >= 0 && j < count && j < KMissionReward::kIndexRange ? j : -1;
}

}  // namespace

// Records the choice in m_nSelectItem or m_nSelectKey and does no more: the highlight flag is left
// to SetSelectedItemIndex. The result is 0 whether or not the click matched anything.
int KMissionReward::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if (command != kRewardPictureClick) return 0;
    const int32_t index = int32_t(param);
    if (const int32_t j = InRange(index, kChoiceIndexBase, m_vecSelectItem.Count()); j >= 0) {
        m_nSelectItem = j;
        return 0;
    }
    // Either picture of a pair chooses the pair.
    for (int32_t base : {kKey1IndexBase, kKey2IndexBase})
        if (const int32_t j = InRange(index, base, m_vecKeyPair.Count()); j >= 0) {
            m_nSelectKey = j;
            return 0;
        }
    // Clicks on other pictures, such as the items that are given anyway, arrive here with the
    // earlier choice unchanged.
    return 0;
    K_GUARD_END(u"KMissionReward::OnCommand")
}

// Unlike a click, this also switches the highlight. An index outside the choice list changes
// neither the choice nor the highlight and is only reported in debug mode.
void KMissionReward::SetSelectedItemIndex(int32_t index) {
    K_GUARD_BEGIN
    if (index == -1) {
        // The value -1 takes away the highlight alone. m_nSelectItem keeps its item, so
        // IsRightSelectedItemIDBonus still tests that item afterwards.
        m_bHighlight = 0;
        return;
    }
    if (index >= 0 && index < m_vecSelectItem.Count()) {
        m_nSelectItem = index;
        m_bHighlight = 1;
        return;
    }
    ChoiceDebug(u"Debug：KMissionReward::SetSelectedItemIndex()");
    K_GUARD_END(u"KMissionReward::SetSelectedItemIndex")
}

// Returns 1 to let the choice pass and 0 to refuse it. A 0 comes only from a condition that was
// evaluated and failed, and a message then tells the player why. No choice, a bad index, a missing
// player or missing mission data all count as passed.
int32_t KMissionReward::IsRightSelectedItemIDBonus() {
    K_GUARD_BEGIN
    if (m_nSelectItem == -1) return 1;
    if (m_nSelectItem < 0 || m_nSelectItem >= m_vecSelectItem.Count()) {
        ChoiceDebug(u"Debug：KMissionReward::GetSelectedItemID()");
        return 1;
    }
    // The range test above must come first, because m_nSelectItem is used directly as the list
    // position here.
    const SRewardItem* item = m_vecSelectItem[m_nSelectItem];
    if (!item || !item->bHasCondition) return 1;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return 1;
    switch (item->nConditionKind) {
    case 0: {
        // The record's contents are not used: the lookup only establishes that the player's
        // current mission is known. That mission is the one KMissionTypePage stores in
        // m_wCurrentQuestID when its detail is shown.
        const SMISSIONATTR* attr = nullptr;
        if (CMissionManager::GetMissionAttrByID(player.MissionState()->m_wCurrentQuestID, attr) != 0 || !attr) return 1;
        // The accept type decides where the mission's progress is kept. Types below 2 share the
        // fixed record, and higher ones have their own slot at type - 2, so type 3 reads slot 1.
        // Without a mission manager the type counts as 0 and the fixed record is read.
        const int32_t type =
            CMissionManager::Exists()
                ? CMissionManager::Instance()->GetMissionAccepType(player.MissionState()->m_wCurrentQuestID)
                : 0;
        const SMissionDataExt* ext =
            type < 2 ? &player.MissionState()->m_FixMissionDataExt : player.GetUnfixMissionDataExt(type - 2);
        // The count must match exactly: with a condition value of 3, both 2 and 4 are refused.
        // Progress data that can't be found passes.
        if (!ext || int32_t(ext->byBonusCount) == item->nConditionValue) return 1;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kWrongBonusCountText);
        return 0;
    }
    case 2:
        // This condition is a minimum, unlike the exact match of kind 0: with a value of 5, an
        // interval of 5 or 9 passes and 4 is refused.
        if (player.GetMissionBonusInterval() >= item->nConditionValue) return 1;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kWrongBonusIntervalText);
        return 0;
    // Condition kinds with no test here do not hold the player back.
    default: return 1;
    }
    K_GUARD_END(u"KMissionReward::IsRightSelectedItemIDBonus")
}

void KMissionReward::SetRandomMissionExBonus(int32_t group, uint32_t talkValue) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRANDOMMISSION)) return;
    SetRandomMissionExBonusByMission(group, talkValue / 10);
    K_GUARD_END(u"KMissionReward::SetRandomMissionExBonus")
}

// Finds the round the player would do next in the group and replaces the random bonus with that
// round's reward. Every lookup that can end the method comes before the first member is written,
// so an early return leaves the previous bonus whole instead of half replaced.
void KMissionReward::SetRandomMissionExBonusByMission(int32_t group, uint32_t unused) {
    K_GUARD_BEGIN
    (void)unused;
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLENEWRANDOMMISSION) || !CMissionManager::Exists()) return;
    CMissionManager* missions = CMissionManager::Instance();
    // Only the first pick is used, and only for its cycle number, which is compared with the cycle
    // of the player's progress.
    std::vector<const CMissionManager::SRandomMissionPick*> picks;
    if (missions->GetRandomMissionForGroup(group, picks) != 0 || picks.empty() || !picks.front()) return;
    // The round: one past the completed rounds of the same cycle, else 1.
    int32_t round = 1;
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The group indexes the player's rank array, so it must be tested against both ends. A group
    // outside the array still continues, with round 1.
    if (player && group >= 0 && group < SPlayerMissionState::kMissionRankGroups) {
        // With dwValueA at 3 and dwValueB equal to the pick's cycle, the round is 4. If dwValueB
        // names another cycle, the old progress does not count and the round is 1.
        const SMissionRankData& progress = player.MissionState()->m_arrMissionRankData[size_t(group)];
        if (progress.dwValueA > 0 && int32_t(progress.dwValueB) == picks.front()->nCycle)
            round = int32_t(progress.dwValueA) + 1;
    }
    const CMissionManager::SRandomMissionInfo* info = nullptr;
    if (missions->GetRandomMissionInfo(int64_t(group) * CMissionManager::kRandomRewardKeyBase + round, info) != 0 ||
        !info)
        return;
    // The reward array has a fixed order: money, experience, job experience, then the two further
    // values.
    m_nRandomMoney = info->arrReward[0];
    m_nRandomExp = info->arrReward[1];
    m_nRandomJobExp = info->arrReward[2];
    m_nRandomValueA = info->arrReward[3];
    m_nRandomValueB = info->arrReward[4];
    m_nRandomMoneyKind = 0;
    // The items of the round shown before are released here, ahead of the loop that appends the
    // new ones.
    FreeItems(m_vecRandomItem);
    m_nRandomRoundLimit = missions->GetRandomGroupMaxReport(group);
    m_nRandomRound = round;
    for (const auto& [itemId, count] : info->vecRewardItem) {
        const SITEMATTR* attr = nullptr;
        // An item without a record is skipped. The picture index below comes from the list's
        // length and not from the loop, so a skipped item leaves no gap in the indices.
        if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) continue;
        auto* item = new SRewardItem;
        item->dwItemID = itemId;
        item->strName = attr->strItemName;
        // The list length is read before the item is pushed, so it equals the item's own position.
        // QueryTipData relies on this when it subtracts kRandomIndexBase to get back to the item.
        item->pPicture = MakePicture(attr->strIconName, uint16_t(count), kRandomIndexBase + m_vecRandomItem.Count(),
                                     itemId);
        // The round's items show their count whenever it is not 0, a single
        // item included.
        if (item->pPicture) item->pPicture->SetCountStyle(1);
        m_vecRandomItem.PushBack(item);
    }
    // The height is worked out last, when the amounts and the item list are both complete.
    CalcHeight();
    K_GUARD_END(u"KMissionReward::SetRandomMissionExBonusByMission")
}

// ---- tips ----

int KMissionReward::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                 int32_t* direction, int32_t index) {
    // Returns 0 when a tip is ready, with its data handed out through the pointer if the caller
    // gave one, and 1 when there is nothing to show. The index picks the list by its range, so the
    // picture indices assigned at creation must agree with the bases tested here.
    K_GUARD_BEGIN
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    // The text builders below append lines, so what the last tip left must go first.
    m_TipData.ClearTipData();
    if (hovered && CTipManager::Exists()) {
        KWindowBase* root = hovered->GetRootParentDialog();
        if (root && root->IsKindOf(KRUNTIME_CLASS(KDialogBase)))
            CTipManager::Instance()->m_nTipDialogKind = static_cast<KDialogBase*>(root)->GetDialogKind();
    }
    if (index == -1) return 1;
    // The item of the index: its list, its position there and the list's
    // length (the debug line's numbers).
    const SRewardItem* item = nullptr;
    int32_t position = 0, listLength = 0;
    // The range is half open and has the same cap as the click handler's InRange, so a picture
    // that can be clicked is also found here.
    auto inRange = [index](int32_t base, int32_t count) { return index >= base && index < base + std::min(count, kIndexRange); };
    if (inRange(kAlwaysIndexBase, m_vecAlwaysItem.Count())) {
        position = index - kAlwaysIndexBase;
        item = m_vecAlwaysItem[position];
        listLength = m_vecAlwaysItem.Count();
    } else if (inRange(kChoiceIndexBase, m_vecSelectItem.Count())) {
        position = index - kChoiceIndexBase;
        item = m_vecSelectItem[position];
        listLength = m_vecSelectItem.Count();
    } else if (inRange(kRandomIndexBase, m_vecRandomItem.Count())) {
        // A round's item is counted on from the choices: its position is
        // the choice count plus its place among the round's items.
        item = m_vecRandomItem[index - kRandomIndexBase];
        // With three choices, the second item of the round has position 4, while the length
        // reported stays 3.
        position = m_vecSelectItem.Count() + (index - kRandomIndexBase);
        listLength = m_vecSelectItem.Count();
    }
    // While the tip manager asks for the second tip, the answer is the piece the player wears in
    // the slot the hovered item would take. It is built in its own buffer, so the first tip's data
    // is not overwritten by the comparison.
    if (CTipManager::Exists() && CTipManager::Instance()->IsQueryingTip2()) {
        m_CompareTipData.ClearTipData();
        const KPlayerFace player = KPlayerFace::MainPlayer();
        const SITEMATTR* attr = nullptr;
        if (!item || !player || !CItemManager::Exists() ||
            CItemManager::Instance()->GetItemData(item->dwItemID, attr) != 0 || !attr)
            return 1;
        // There is a comparison only for classes up to 116 and for items of the player's own race.
        // The slot is derived from the class, so this test has to come before the conversion.
        if (attr->wClassify > 116 || attr->byRace != player.GetRace()) return 1;
        const uint8_t slot = CItemManager::TransEquipClassify2Index(attr->wClassify);
        CCompItemData* worn = nullptr;
        // This lookup reports success with 100, not with 0 as the item and key lookups do.
        if (player.GetDollEquip(slot, worn) != 100 || !worn) return 1;
        SItemTipArgument arg;
        arg.nOwnerType = 1;
        arg.nAreaType = 1;
        arg.byAreaIndex = slot;
        arg.unTargetItemID = worn->GetItemID();
        arg.unOwnerID = uint32_t(player.GetObjectID());
        arg.pItem = worn;
        arg.nDataSource = 0;
        if (m_CompareTipData.GenerateItemTipData(worn->Head(), &arg, nullptr) != 0) return 1;
        if (data) *data = &m_CompareTipData;
        return 0;
    }
    if (item) {
        if (m_TipData.GenerateItemTipData(item->dwItemID) != 0) return 1;
        // In debug mode the tip ends with the item id, its position and the list length. The
        // fallback format keeps the line readable when the string table has no entry.
        if (IsDebugOutputOn()) {
            KBasicString line;
            KBasicString format = MissionViews::Text(kRewardTipDebugString);
            if (format.IsEmpty()) format = u"%d %d %d";
            line.sprintf(format.c_str(), int32_t(item->dwItemID), position, listLength);
            m_TipData.AddNewLineTipString(line, 290, 290, KColor{255, 130, 130, 140}, 1, 0);
        }
        if (data) *data = &m_TipData;
        return 0;
    }
    // A key picture: pair i's first picture tips key 1, its second key 2.
    int32_t keyId = 0;
    // The pair's position is the index less the base of the half that was hovered, so both
    // pictures of pair 2 lead to the same pair and differ only in which key id they take.
    if (inRange(kKey1IndexBase, m_vecKeyPair.Count())) keyId = m_vecKeyPair[index - kKey1IndexBase]->nKeyID1;
    else if (inRange(kKey2IndexBase, m_vecKeyPair.Count())) keyId = m_vecKeyPair[index - kKey2IndexBase]->nKeyID2;
    else return 1;
    // Key tips are given only where the configured region number is above 2. Without a loaded
    // configuration there is none.
    if (!KSystemConfig::Exists() || KSystemConfig::Instance()->m_nRegionNo <= 2) return 1;
    SDeityKeyAttr* key = nullptr;
    if (!CDeityKeyManager::Exists() || CDeityKeyManager::Instance()->GetKeyAttr(keyId, key) != 0 || !key) return 1;
    m_TipData.AddNewLineTipString(key->strName, 290, 290, KColor{255, 150, 150, 255}, 1, 0);
    static constexpr uint32_t kKind0Texts[] = {13241};
    static constexpr uint32_t kKind1Texts[] = {13244, 13275, 13276, 13277, 13278};
    auto lines = [&](const uint32_t* ids, size_t n) {
        for (size_t i = 0; i < n; ++i)
            m_TipData.AddNewLineTipString(MissionViews::Text(ids[i]), 290, 290, KColor{255, 255, 255, 255}, 1, 0);
    };
    // A function flag of 0 adds one line of text and a flag of 1 adds five. With another flag the
    // tip holds just the key's name.
    if (key->nFuncFlag == 0) lines(kKind0Texts, std::size(kKind0Texts));
    else if (key->nFuncFlag == 1) lines(kKind1Texts, std::size(kKind1Texts));
    if (data) *data = &m_TipData;
    return 0;
    K_GUARD_END(u"KMissionReward::QueryTipData")
}
