// The pet group-talent list of the tip builder: what the pact in force of
// the main player's first pet adds, for the tip of a kind-41 state.
#include <array>

#include "core/KException.h"
#include <vector>

#include "base/StringInfoManager.h"
#include "items/ItemMergeManager.h"
#include "ui/KOrvanTipReferenceData.h"
#include "base/KPlayerFace.h"
#include "pets/PetManager.h"

namespace {

// Sizes both sum arrays, so the type ids they can hold are 0 to 92.
constexpr int32_t kPtAdditiveTypes = 93;
constexpr uint32_t kPtPurple = 0xC000C0FF;

}  // namespace

// Sums the talents by type first and writes the lines afterwards, so several talents of one type
// share a line. It answers -1, with no line added, when there is no main player, no pet manager or
// no pact in force.
int32_t KOrvanTipReferenceData::Tip_AddPetGroupTalentList(const KColor& base) {
    K_GUARD_BEGIN
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !CPetManager::Exists()) return -1;
    const std::optional<std::vector<uint32_t>> talents = main.GetActivePetSoulPactTalents();
    if (!talents) return -1;
    std::array<int64_t, kPtAdditiveTypes> first{}, second{};
    bool secondInUse = false;
    // A list's value is the second field of its first element.
    auto listValue = [](const std::vector<std::pair<int32_t, int32_t>>& list) {
        return list.empty() ? int64_t(0) : int64_t(list.front().second);
    };
    for (uint32_t id : *talents) {
        const SPetGroupTalentData* group = nullptr;
        // A talent id without a group record is passed over and the rest still count.
        if (CPetManager::Instance()->GetPetGroupTalentInfo(id, group) != 0 || !group) continue;
        for (const SPetTalentData* effect : group->vecTalent) {
            if (!effect) continue;
            const int32_t type = effect->byTalentID;
            // The type is used as an array index below, so one past the end must be dropped here.
            if (type >= kPtAdditiveTypes) continue;
            // Kind 3 counts in both sums, each time from its own bonus list. Kind 1 goes to the
            // first alone and kind 2 to the second alone.
            if (group->nGroupKind == 1 || group->nGroupKind == 3) first[size_t(type)] += listValue(effect->vecBonus1);
            if (group->nGroupKind == 2 || group->nGroupKind == 3) {
                second[size_t(type)] += listValue(effect->vecBonus2);
                // Set even when the value added is 0, so the heading of the second list can appear
                // with no lines under it.
                secondInUse = true;
            }
        }
    }
    auto addList = [&](const std::array<int64_t, kPtAdditiveTypes>& sums, const KColor& colour) {
        for (int32_t type = 0; type < kPtAdditiveTypes; ++type) {
            if (sums[size_t(type)] == 0) continue;
            SAdditiveToken token;
            if (!CItemMergeManager::Exists() || CItemMergeManager::Instance()->GetAddiTokenDataByType(type, token) != 0)
                continue;
            const KBasicString label = TipText(uint32_t(token.nStringID));
            if (label.IsEmpty()) continue;
            KBasicString line;
            // Types 0 and 1 print the sum as it is, and so does 44. The others are held in tenths:
            // a sum of 125 prints as 12.5.
            if (type == 0 || type == 1)
                line.sprintf(u"%s: + %d", label.c_str(), int32_t(sums[size_t(type)]));
            else if (type == 44)
                line.sprintf(u"%s: + %d%", label.c_str(), int32_t(sums[size_t(type)]));
            else
                line.sprintf(u"%s: + %2.1f%", label.c_str(), double(sums[size_t(type)]) / 10.0);
            AddNewLineTipString(line, kTipWidth, 0, colour, 1, 0);
        }
    };
    // Lines are appended in call order, so the first list, the heading and the second list must
    // stay in this sequence.
    addList(first, base);
    if (secondInUse) {
        AddNewLineTipString(22001u, kTipWidth, 0, TipColor(kPtPurple), 1, 0);
        addList(second, TipColor(TipColors::kPink));
    }
    return 0;
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddPetGroupTalentList")
}
