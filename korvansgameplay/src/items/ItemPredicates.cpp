// The item predicates: whether an item may be dropped, traded, sold, stored
// or mailed in its bind, lock, rent and ticket state, and the other item
// questions the windows ask before they send a request. Each reads the item
// tables, the item record and the player and answers at once.
#include <cmath>

#include "base/CoolDownData.h"
#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "items/RentManager.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"

// Rows: item states; columns: action types 0-10.
const uint8_t CItemManager::s_arrbyDynamicFunction[kDynamicFunctionRows][kDynamicFunctionTypes] = {
    {1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0},  //  0 bound by equipping, to this player
    {0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0},  //  1 bound by equipping, to another player
    {1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0},  //  2 bound by assignment, to this player
    {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},  //  3 bound by assignment, to another player
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  //  4 locked by the lock item
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},  //  5 rent item, not rented yet
    {1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0},  //  6 rent running, this player rents it
    {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},  //  7 rent running, another renter
    {0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0},  //  8 rent overdue
    {1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0},  //  9 bound when taken, to this player
    {0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0},  // 10 bound when taken, to another player
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 11 in the payment-unbind list
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0},  // 12 ticket without a ticket entry
    {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0},  // 13 ticket not ended
    {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 14 ticket ended
    {1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0},  // 15 bound by the special rule, to this player
    {0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0},  // 16 bound by the special rule, to another player
};

// Indexed by equipment rank. CalcEquipIdentifyPayGold multiplies it by the item's minimum level,
// so ranks 0 and 5 cost nothing.
const int64_t CItemManager::s_arrn64IdentifyUnitPrice[8] = {0, 10, 50, 100, 200, 0, 200, 300};

namespace {

// For a bound item this bit selects rows 15 and 16 of the table instead of 0 and 1, and it rules
// out payment unbinding.
constexpr uint32_t kSysBindSpecial = 0x200000u;
constexpr uint32_t kSysRentItem = 0x80u;
constexpr uint32_t kUseLevelRequirement = 0x08u;
constexpr uint32_t kSysGrowWeapon = 0x2000000u;

// Items of these two classes go through the ticket rows 12 to 14 after their flags have been
// checked.
bool IsTicketClass(int32_t itemClass) { return itemClass == 519 || itemClass == 524; }

const SITEMATTR* PredicateItem(const CItemManager* items, uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || items->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

// The hands' classes: an empty hand counts as 606; false when the doll or a
// held item cannot be read.
bool HandClasses(const CItemManager* items, KPlayerBase* player, int32_t& main, int32_t& second) {
    // 606 lies outside the weapon classes 0 to 15, so IsPlayerAttachMainWeapon counts an empty
    // hand as unarmed without a special case.
    int32_t classes[2] = {606, 606};
    const int32_t positions[2] = {6, 8};
    for (int i = 0; i < 2; ++i) {
        CCompItemData* record = nullptr;
        const int answer = KPlayerFace(player).GetDollEquip(positions[i], record);
        if (answer == -1) return false;
        // Three outcomes: -1 fails the whole call, 100 with a usable record sets the class, and
        // anything else leaves the hand at 606.
        if (answer != 100 || !record || record->GetItemID() == 0) continue;
        const SITEMATTR* attr = PredicateItem(items, record->GetItemID());
        if (!attr) return false;
        classes[i] = attr->wClassify;
    }
    main = classes[0];
    second = classes[1];
    return true;
}

}  // namespace

// Returns 1 when the action is allowed. Each state the item is in has a veto, so all matching rows
// must hold a 1 in the column of the action. An item bound when taken by this player (row 9) and
// also locked (row 4) passes type 0, where both hold 1, but fails type 1, where row 4 holds 0.
int32_t CItemManager::CheckItemDynamicFunction(int32_t type, const CCompItemData* item,
                                               const KPlayerBase* player) const {
    K_GUARD_BEGIN
    if (type < 0 || type > 10 || !item || !player) {
        ItemDebugLine(u"ERROR: CRentManager::CheckItemDynamicFunction eFuncFlag or NULL");
        return 0;
    }
    // Column 9 is 0 in every row, yet an item with no state would match no row and pass, so this
    // type is refused up front.
    if (type == 9) {
        ItemDebugLine(u"ERROR: CRentManager::CheckItemDynamicFunction eFuncFlag eSourceOwner");
        return 0;
    }
    // For these three types the dynamic flags alone decide; the payment-unbind list and the ticket
    // state are not consulted.
    const bool flagsOnly = type >= 6 && type <= 8;
    const SITEMATTR* attr = PredicateItem(this, item->GetItemID());
    if (!attr) {
        ItemDebugLine(u"ERROR: CRentManager::CheckItemDynamicFunction GetItemData Notfound");
        return 0;
    }
    const KPlayerFace face(const_cast<KPlayerBase*>(player));
    const uint64_t me = face.GetObjectID();
    const auto allowed = [type](int32_t row) { return s_arrbyDynamicFunction[row][type] != 0; };
    for (int32_t flag = 3; flag <= 7; ++flag) {
        if (!item->Head().GetDynamicFlag(flag)) continue;
        int32_t row = -1;
        switch (flag) {
            case 3:
                // A bind flag without an owner id is a broken record. It is refused here, since
                // the comparison below would otherwise take it for another player's item.
                if (item->IsUIDEmpty()) {
                    ItemDebugLine(u"ERROR: CRentManager::CheckItemDynamicFunction CheckTimeLimitTicketState "
                                  u"IsBindData_Empty");
                    return 0;
                }
                row = item->GetUID() == me ? 9 : 10;
                break;
            case 4:
                // Flag 4 covers two kinds of binding, told apart by the item table and not by the
                // record.
                if (attr->dwSystemFunctionFlag & kSysBindSpecial) {
                    if (item->IsUIDEmpty()) {
                        ItemDebugLine(u"ERROR: CRentManager::CheckItemDynamicFunction CheckTimeLimitTicketState "
                                      u"eIDF_Bind4Assign IsBindData_Empty");
                        return 0;
                    }
                    row = item->GetUID() == me ? 15 : 16;
                } else {
                    if (item->IsUIDEmpty()) {
                        ItemDebugLine(u"ERROR: CRentManager::CheckItemDynamicFunction CheckTimeLimitTicketState "
                                      u"eIDF_Bind4UseEquip IsBindData_Empty");
                        return 0;
                    }
                    row = item->GetUID() == me ? 0 : 1;
                }
                break;
            case 5:
                if (item->IsUIDEmpty()) {
                    ItemDebugLine(u"ERROR: CRentManager::CheckItemDynamicFunction CheckTimeLimitTicketState "
                                  u"eIDF_Bind4Assign IsBindData_Empty");
                    return 0;
                }
                row = item->GetUID() == me ? 2 : 3;
                break;
            case 6:
                row = 4;
                break;
            case 7: {
                // Without a rent manager the state becomes 4, which matches none of the branches
                // and ends in the refusal below.
                const int32_t state =
                    CRentManager::Exists() ? CRentManager::Instance()->CheckRentState_PITEM(player, item) : 4;
                if (state == 0) {
                    row = 5;
                } else if (state == 1) {
                    if (item->IsRentDataEmpty()) {
                        ItemDebugLine(u"ERROR: CRentManager::CheckItemDynamicFunction CheckTimeLimitTicketState "
                                      u"eIDF_Lock4RentItem IsRentData_Empty");
                        return 0;
                    }
                    // Compares the renter's id, not the bind owner's id used for flags 3 to 5.
                    row = item->GetRentUID() == me ? 6 : 7;
                } else if (state == 2) {
                    row = 8;
                } else {
                    ItemDebugLine(u"ERROR: CRentManager::CheckItemDynamicFunction CheckTimeLimitTicketState "
                                  u"eIDF_Lock4RentItem ERENTSTATE");
                    return 0;
                }
                break;
            }
        }
        // row is set by now: the five cases cover flags 3 to 7, and each one sets it or returns.
        if (!allowed(row)) return 0;
    }
    if (flagsOnly) return 1;
    // Row 11 holds only zeros, so a listed item is refused for each type that gets this far.
    if (face.GetPaymentUnbindData(item->nPaymentUnbindIdx) && !allowed(11)) return 0;
    if (IsTicketClass(attr->wClassify)) {
        // A negative index means the item has no ticket entry, which row 12 judges. An index whose
        // entry cannot be found is refused instead.
        if (item->nTimeLimitTicketIdx < 0) return allowed(12) ? 1 : 0;
        const STimeLimitTicketData* ticket = face.GetTimeLimitTicketData(item->nTimeLimitTicketIdx);
        if (!ticket) return 0;
        const uint32_t now = CRentManager::Exists() ? CRentManager::Instance()->GetNowPassedMinute() : 0;
        // The end minute itself still counts as not ended: with an end at 500, minute 500 uses row
        // 13 and minute 501 row 14. Without a rent manager now is 0, so the ticket counts as not
        // ended.
        return allowed(ticket->dwEndMinute < now ? 14 : 13) ? 1 : 0;
    }
    return 1;
    K_GUARD_END(u"CItemManager::CheckItemDynamicFunction")
}

// Follows the item to its skill and the skill to its cool-down timer on the main player. 1 means a
// timer was found; 0 covers both "ready" and every case that is not a summon item.
int32_t CItemManager::CheckSummonItemIsCoolDown(uint32_t itemId) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = PredicateItem(this, itemId);
    // Arguments 0 and 1 are read as the skill's number and level, which holds only for items whose
    // function is 1.
    if (!attr || attr->byFunction != 1 || !CSkillManager::Exists()) return 0;
    const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(uint16_t(attr->GetArgument(0)),
                                                                    uint8_t(attr->GetArgument(1)));
    if (!skill || skill->bySkillKind != 25) return 0;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return 0;
    SAccelCountDown timer;
    return main.GetPlayerShortcut()->GetCoolDownData(skill->wCoolDownID, timer) == CPlayerShortcut::kTimerFound
               ? 1
               : 0;
    K_GUARD_END(u"CItemManager::CheckSummonItemIsCoolDown")
}

// Picks the hand for a weapon that may go in either one, for career 4 only. kNoEquipPosition means
// no choice was made here and the caller has to decide.
int32_t CItemManager::AutoAssignDockDollPos(KPlayerBase* player, uint32_t itemId, int32_t position) const {
    K_GUARD_BEGIN
    if (!player || KPlayerFace(player).GetCareer() != 4) return kNoEquipPosition;
    const SITEMATTR* attr = PredicateItem(this, itemId);
    if (!attr) return kNoEquipPosition;
    // A position the caller already chose is kept, even when a weapon is worn there.
    if (position != kNoEquipPosition) return position;
    if (!IsEitherHandWeaponClass(attr->wClassify)) return kNoEquipPosition;
    CCompItemData* mainHand = nullptr;
    CCompItemData* secondHand = nullptr;
    if (KPlayerFace(player).GetDollEquip(6, mainHand) != 100) return 6;
    // With both hands full the new weapon replaces the one in the main hand.
    if (KPlayerFace(player).GetDollEquip(8, secondHand) == 100) return 6;
    const SITEMATTR* held = mainHand ? PredicateItem(this, mainHand->GetItemID()) : nullptr;
    if (!held) return kNoEquipPosition;
    // Only the second hand is free here. A held weapon of a main-hand class is replaced at 6;
    // otherwise the new weapon joins it at 8.
    return IsMainHandWeaponClass(held->wClassify) ? 6 : 8;
    K_GUARD_END(u"CItemManager::AutoAssignDockDollPos")
}

// Tells how the weapon at a position counts: 0 for the leading one, 1 for the second of two, 2 for
// no weapon at that position and 3 when the hands cannot be read. A lone weapon at 8 gives 0, but
// with another at 6 it gives 1.
int32_t CItemManager::IsPlayerAttachMainWeapon(KPlayerBase* player, int32_t position) const {
    K_GUARD_BEGIN
    int32_t mainClass = 0, secondClass = 0;
    if (!player || !HandClasses(this, player, mainClass, secondClass)) return 3;
    const bool m = mainClass <= 15;
    const bool s = secondClass <= 15;
    if (m && s) return position == 6 ? 0 : position == 8 ? 1 : 2;
    if (m) return position == 6 ? 0 : 2;
    if (s) return position == 8 ? 0 : 2;
    return 2;
    K_GUARD_END(u"CItemManager::IsPlayerAttachMainWeapon")
}

int32_t CItemManager::IsPaymentUnbindableItem(int32_t itemClass, const CCompItemData* scroll) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = scroll ? PredicateItem(this, scroll->GetItemID()) : nullptr;
    if (!attr) return 0;
    // A scroll with a second argument other than 0 works on class 501 alone. All other scrolls
    // work on weapons and on the armour classes below, which leave out 106, 114 and 115.
    if (attr->GetArgument(1) != 0) return itemClass == 501 ? 1 : 0;
    const bool weapon = itemClass >= 0 && itemClass <= 15;
    const bool armour = (itemClass >= 100 && itemClass <= 105) || (itemClass >= 107 && itemClass <= 113) ||
                        itemClass == 116;
    return weapon || armour ? 1 : 0;
    K_GUARD_END(u"CItemManager::IsPaymentUnbindableItem")
}

// Both ends of each range are included: 80350 is excluded from unbinding, 80351 is not.
int32_t CItemManager::IsPaymentUnbindExcludedID(uint32_t itemId) {
    K_GUARD_BEGIN
    static constexpr uint32_t kRanges[][2] = {{80303, 80350},   {80357, 80380},   {80601, 80605},
                                              {100001, 125032}, {125065, 125135}, {125144, 126000}};
    for (const auto& range : kRanges)
        if (itemId >= range[0] && itemId <= range[1]) return 1;
    return 0;
    K_GUARD_END(u"CItemManager::IsPaymentUnbindExcludedID")
}

// Decides whether the scroll fits this item now; the level limit is checked separately in
// IsCanUsePaymentUnbind4ScrollLev. A null scroll gives 0 through IsPaymentUnbindableItem.
int32_t CItemManager::IsCanUsePaymentUnbind(const KPlayerBase* player, const CCompItemData* item,
                                            const CCompItemData* scroll) const {
    K_GUARD_BEGIN
    if (!player || !item) return 0;
    const SITEMATTR* attr = PredicateItem(this, item->GetItemID());
    if (!attr) return 0;
    if (!IsPaymentUnbindableItem(attr->wClassify, scroll)) return 0;
    const SPLAYERITEM& head = item->Head();
    if (head.GetDynamicFlag(6)) return 0;
    if (attr->dwSystemFunctionFlag & kSysBindSpecial) return 0;
    // There must be something to undo: the item has to be bound by flag 3 or 4. Binding by
    // assignment, flag 5, is turned down further on even if one of these is set too.
    if (!head.GetDynamicFlag(3) && !head.GetDynamicFlag(4)) return 0;
    if (attr->dwSystemFunctionFlag & kSysRentItem) return 0;
    if (head.GetDynamicFlag(5)) return 0;
    // Class 501 skips the excluded ids; they apply to weapons and armour only.
    if (attr->wClassify != 501 && IsPaymentUnbindExcludedID(item->GetItemID())) return 0;
    if (KPlayerFace(const_cast<KPlayerBase*>(player)).GetPaymentUnbindData(item->nPaymentUnbindIdx)) return 0;
    return 1;
    K_GUARD_END(u"CItemManager::IsCanUsePaymentUnbind")
}

int32_t CItemManager::IsCanUsePaymentUnbind4ScrollLev(const KPlayerBase* player, const CCompItemData* item,
                                                      const CCompItemData* scroll) const {
    K_GUARD_BEGIN
    if (!player || !item || !scroll) return 0;
    const SITEMATTR* attr = PredicateItem(this, item->GetItemID());
    const SITEMATTR* scrollAttr = PredicateItem(this, scroll->GetItemID());
    if (!attr || !scrollAttr) return 0;
    // The scroll's first argument counts in steps of ten levels. Argument 6 gives a cap of 60, so
    // an item of level 60 passes and one of 61 does not. Widening to 64 bits first keeps the
    // product from overflowing.
    const int64_t cap = int64_t(scrollAttr->GetArgument(0)) * 10;
    if ((attr->dwItemUseFlag & kUseLevelRequirement) && attr->byMinLev > cap) return 0;
    // A growing weapon is also measured by the level it has reached, which can be above the
    // minimum level in its table row.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEGROWWEAPON) && item->pGrowWeapon && item->pGrowWeapon->byLev > cap)
        return 0;
    return 1;
    K_GUARD_END(u"CItemManager::IsCanUsePaymentUnbind4ScrollLev")
}

int32_t CItemManager::IsInstancePaymentUnbind(const SITEMATTR* scroll) {
    K_GUARD_BEGIN
    return scroll && scroll->GetArgument(2) == -1 ? 1 : 0;
    K_GUARD_END(u"CItemManager::IsInstancePaymentUnbind")
}

// True for equipment of the listed classes that is not identified yet; an identified item is
// turned down.
int32_t CItemManager::IsCanUseEquipIdentify(const CCompItemData* item) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = item ? PredicateItem(this, item->GetItemID()) : nullptr;
    if (!attr) return 0;
    if (!attr->IsEquipClass109To113() && !attr->IsWeaponClass()) return 0;
    return item->GetSPlayerItemIdentifyFlag() ? 0 : 1;
    K_GUARD_END(u"CItemManager::IsCanUseEquipIdentify")
}

int32_t CItemManager::IsEquipEverIdentify(const CCompItemData* item) {
    K_GUARD_BEGIN
    if (!item || item->IsEquipInfoEmpty() || !item->GetSPlayerItemIdentifyFlag()) return 0;
    // The line is for diagnosis only and does not change the answer.
    if (IsDebugOutputOn() && item->IsItemEverIdentified() == 0) ItemDebugLine(u"(DEBUG)IsEquipEverIdentify() SameValue");
    return 1;
    K_GUARD_END(u"CItemManager::IsEquipEverIdentify")
}

// Price is minimum level times the unit price of the rank times a configured constant. Level 60 at
// rank 3 gives 60 * 100 = 6000, and a constant of 0.5 makes it 3000. 0 also stands for an item
// that is unknown or not equipment.
int64_t CItemManager::CalcEquipIdentifyPayGold(uint32_t itemId) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = PredicateItem(this, itemId);
    const SEQUIPMENTATTR* equipment = nullptr;
    if (!attr || GetEquipmentData(itemId, equipment) != 0 || !equipment) return 0;
    const uint8_t rank = equipment->byEquipRank;
    // Keeps the rank inside the eight entries of the price table.
    if (rank >= 8) {
        ItemDebugLine(u"(DEBUG)CalcEquipIdentifyPayGold() EEQUIPMENTRANK");
        return 0;
    }
    const int64_t base = int64_t(attr->byMinLev) * s_arrn64IdentifyUnitPrice[rank];
    // Stays 0 when the function options are not loaded, which makes the price 0 as well.
    float constant = 0.0f;
    if (CSysFunctionManager::Exists() && CSysFunctionManager::Instance()->m_pFunctionOption)
        constant = CSysFunctionManager::Instance()->m_pFunctionOption->m_fIDENTIFYPAYGOLDCONSTANT;
    // The product is taken in single precision (the constant's type), then
    // truncated; a value beyond the 64-bit range (a bad constant) gives 0.
    const double price = double(float(base) * constant);
    // The limits lie just under 2^63, about 9.22e18. Converting a value beyond the range of
    // int64_t is undefined in C++, so the test has to come before the cast.
    if (!std::isfinite(price) || price >= 9.2e18 || price <= -9.2e18) return 0;
    return int64_t(price);
    K_GUARD_END(u"CItemManager::CalcEquipIdentifyPayGold")
}

// Follows item, skill, first given state and transformation record. The answer is 1 or 0, but -1
// for an unknown item, so callers should compare with 1 and not test for non-zero.
int32_t CItemManager::IsTurnEquipItem(uint32_t itemId) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = PredicateItem(this, itemId);
    if (!attr) return -1;
    if ((attr->wClassify != 209 && attr->wClassify != 210) || attr->byFunction != 1) return 0;
    if (!CSkillManager::Exists()) return 0;
    const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(uint16_t(attr->GetArgument(0)),
                                                                    uint8_t(attr->GetArgument(1)));
    if (!skill || skill->vecGiveState.IsEmpty()) return 0;
    // A first state without a record has no transformation to look up: 0.
    const SStateData* state =
        CStateManager::Exists() ? CStateManager::Instance()->GetStateData(skill->vecGiveState[0]) : nullptr;
    if (!state || !CTurnManager::Exists()) return 0;
    STurnData* turn = nullptr;
    if (CTurnManager::Instance()->GetTurnData(state->wTurnID, turn, 0, 0) != 0 || !turn) return 0;
    // 255 marks a transformation without an item group.
    return turn->byItemGroup != 255 ? 1 : 0;
    K_GUARD_END(u"CItemManager::IsTurnEquipItem")
}

// The stone's third argument names what it fits: 2 for class 109, 1 for weapons of classes 0 to 15
// except class 1. No other equipment takes a stone.
int32_t CItemManager::CanAttachKernalStone(uint32_t equipmentId, uint32_t stoneId) const {
    K_GUARD_BEGIN
    const SITEMATTR* equipment = PredicateItem(this, equipmentId);
    const SITEMATTR* stone = PredicateItem(this, stoneId);
    if (!equipment || !stone) return 0;
    if (equipment->wClassify == 109) return stone->GetArgument(2) == 2 ? 1 : 0;
    if (equipment->wClassify <= 15 && equipment->wClassify != 1) return stone->GetArgument(2) == 1 ? 1 : 0;
    return 0;
    K_GUARD_END(u"CItemManager::CanAttachKernalStone")
}
