// CItemManager: the checks of every item, equipment and set row, and of the
// whole item table once every table is loaded. Each failure logs one line
// whose error number the data designers look up.
#include <algorithm>

#include "core/KException.h"
#include <string>

#include "character/CareerManager.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"

namespace {

// Game-function flag sizes in bytes, by main flag 0-10.
constexpr int32_t kGameFunctionFlagSizes[11] = {8, 32, 32, 32, 3, 3, 4, 32, 8, 2, 8};

// The accepted class numbers form bands with gaps between them: 16-99, 117-199 and 227-299 fail,
// for example. Other checks in this file use 116 as the upper edge of the classes that need an
// equipment row, so a new band below 117 falls under those rules too.
bool IsValidItemClass(int32_t c) {
    return (c >= 0 && c <= 15) || (c >= 100 && c <= 116) || (c >= 200 && c <= 226) || c == 300 || c == 400 ||
           c == 401 || (c >= 500 && c <= 528) || (c >= 600 && c <= 605);
}

// Logs one check line at ERROR (or the given level) and answers -1.
template <class... A>
int32_t CheckFail(const char16_t* format, const A&... args) {
    // The level is fixed at LOG_ERROR, so the one check that reports at LOG_NOTICE calls the log
    // manager itself. The constant -1 lets a caller log and leave in one return statement.
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, format, args...);
    return -1;
}

// Skill numbers are 16 bits and levels 8: an argument beyond them names no
// skill, rather than the one its cut bits happen to name.
const SSkillAttr* FindSkill(int32_t skill, int32_t level) {
    // The range test has to come before the casts below: uint16_t(65537) is 1 and uint8_t(256) is
    // 0, so without it such a row would be matched with skill 1 or level 0. A negative argument
    // ends here as well, with a null result.
    if (skill < 0 || skill > 0xFFFF || level < 0 || level > 0xFF) return nullptr;
    return CSkillManager::Instance()->GetSkillData(uint16_t(skill), uint8_t(level));
}

bool SkillExists(int32_t skill, int32_t level) { return FindSkill(skill, level) != nullptr; }

// Zero is a multiple of 20, so it is the low bound that keeps it out. With low 1 and high 140 the
// accepted values are 20, 40 and so on up to 140.
bool IsMultipleOf20In(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high && value % 20 == 0; }

}  // namespace

// Tests one row mostly against itself: numbers, flags and the arguments of certain classes, with
// the state manager as the one outside lookup. The first failure ends the checks with -1, so a row
// with two mistakes reports only the earlier one. The row is not const because a long name is cut
// in place. The checks that need other items or tables are in CheckItemData_Argument and
// CheckAllData.
int32_t CItemManager::CheckItemData(SITEMATTR* attr) {
    K_GUARD_BEGIN
    if (!attr) return CheckFail(u"CItemManager::CheckItemData() pItemAttr=NULL)\n");
    // The signed copy serves the %d of the log lines. The range test below reads the unsigned
    // field, so a huge ID counts as too large and not as negative.
    const int32_t id = int32_t(attr->unItemID);
    if (attr->unItemID >= kItemIdSlots) return CheckFail(u"ItemSet.dat (Err.1) ItemID is out-of-range, unItemID=%d\n", id);
    // A long name does not fail the row: it is cut to its first 50 characters, logged, and the
    // remaining checks go on.
    if (attr->strItemName.Length() >= 50) {
        attr->strItemName = attr->strItemName.Mid(0, 50);
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"ItemSet.dat strItemName Len out-of-range, unItemID=%d\n", id);
    }
    // Held as a signed int for the band tests; from here on c decides which of the class rules
    // below apply.
    const int32_t c = attr->wClassify;
    if (!IsValidItemClass(c))
        return CheckFail(u"ItemSet.dat (Err.100) wClassify is out-of-range, ItemID=%d, wClassify=%d)\n", id, c);
    // Class 500 reads three arguments: the first must be 0-1000, the second 0-3 and the third
    // 0-999, all ends included.
    if (c == 500) {
        const int32_t prob = attr->GetArgument(0), type = attr->GetArgument(1), lev = attr->GetArgument(2);
        if (prob < 0 || prob > 1000)
            return CheckFail(u"ItemSet.dat (Err.540) EIC_LuckyStone Prob OutOfRange. ItemID=%d, nRaiseProb=%d)\n", id,
                             prob);
        if (type < 0 || type > 3)
            return CheckFail(u"ItemSet.dat (Err.542) EIC_LuckyStone FuncType OutOfRange. ItemID=%d, nType=%d)\n", id,
                             type);
        if (lev < 0 || lev > 999)
            return CheckFail(u"ItemSet.dat (Err.543) EIC_LuckyStone Lev OutOfRange. ItemID=%d, nLev=%d)\n", id, lev);
    }
    // Class 506 has the same three limits as class 500 and adds a fourth argument that works as a
    // switch, so only 0 and 1 pass.
    if (c == 506) {
        const int32_t prob = attr->GetArgument(0), type = attr->GetArgument(1), lev = attr->GetArgument(2),
                      punish = attr->GetArgument(3);
        if (prob < 0 || prob > 1000)
            return CheckFail(u"ItemSet.dat (Err.541) EIC_AntiDestroyStone Prob OutOfRange. ItemID=%d, nRaiseProb=%d)\n",
                             id, prob);
        if (type < 0 || type > 3)
            return CheckFail(u"ItemSet.dat (Err.542) EIC_AntiDestroyStone FuncType OutOfRange. ItemID=%d, nType=%d)\n",
                             id, type);
        if (lev < 0 || lev > 999)
            return CheckFail(u"ItemSet.dat (Err.544) EIC_AntiDestroyStone Lev OutOfRange. ItemID=%d, nLev=%d)\n", id,
                             lev);
        if (punish != 0 && punish != 1)
            return CheckFail(u"ItemSet.dat (Err.545) EIC_AntiDestroyStone Punish Error. ItemID=%d, nEnable1=%d)\n", id,
                             punish);
    }
    // The first argument must name a state that CStateManager can return at this moment, so the
    // state data has to be loaded before items of class 211 are checked.
    if (c == 211) {
        const int32_t state = attr->GetArgument(0);
        if (!CStateManager::Instance()->GetStateData(uint32_t(state)))
            return CheckFail(u"ItemSet.dat (Err.560) EIC_ReviverStone StateNotFound. ItemID=%d, nSkillStateID=%d)\n", id,
                             state);
    }
    // A row may have one of the two prices or neither; it fails only when both are non-zero.
    if (attr->nPrice != 0 && attr->nSilverPrice != 0)
        return CheckFail(u"ItemSet.dat (Err.150) TWO Price. unItemID=%d error!\n", id);
    // After this test the function number is below kItemFunctionCount, and the rules below compare
    // it with fixed function numbers.
    const int32_t function = attr->byFunction;
    if (function >= kItemFunctionCount)
        return CheckFail(u"ItemSet.dat (Err.200) ItemFunc OutOfRange. ItemID=%d, byFunction=%d)\n", id, function);
    const uint32_t sys = attr->dwSystemFunctionFlag;
    if (function == 2) {
        if (!(sys & ESFF_UsingLockItem))
            return CheckFail(u"ItemSet.dat (Err.201) EIF_ExchangePet Must ESFF_UsingLockItem. ItemID=%d\n", id);
        // The seventh argument is the pet type, and 13 or more is refused. A new type needs this
        // limit raised together with the code that handles it.
        const int32_t petType = attr->GetArgument(6);
        if (petType >= 13)
            return CheckFail(u"ItemSet.dat 寵物種類不在定義範圍內,程式需新增新坐騎 ItemID=%d PetType=%d\n", id, petType);
    }
    // Functions 41 and 49 are accepted only with ESFF_Instant set. Their grid arguments are
    // checked later, in CheckItemData_Argument.
    if ((function == 41 || function == 49) && !(sys & ESFF_Instant))
        return CheckFail(u"ItemSet.dat (Err.202) Can't be NonInstant Item, ItemID=%d\n", id);
    // The clamp below keeps the conversion inside int32_t, because converting a float that does
    // not fit is undefined in C++. A cool-down of 1e20 is logged as 2000000000, and one that is
    // not a number as 0.
    const float coolDown = attr->fCoolDownTime;
    // Whole seconds for the lines; a cool-down that is not a number is out of range too.
    const int32_t coolDownSeconds = coolDown == coolDown ? int32_t(std::clamp(coolDown, -2.0e9f, 2.0e9f)) : 0;
    // The test is written as a negated range on purpose: a comparison with NaN is false, so NaN
    // fails here, while "coolDown < 0 || coolDown > 32400" would let it through. The upper limit
    // of 32400 seconds is nine hours.
    if (!(coolDown >= 0.0f && coolDown <= 32400.0f))
        return CheckFail(u"ItemSet.dat (Err.203) CoolDownTime OutOfRange. ItemID=%d, CoolDownTime=%d\n", id,
                         coolDownSeconds);
    // Function 1 rows must have a cool-down of exactly 0; rows of other functions may use the
    // whole range above.
    if (coolDown != 0.0f && function == 1)
        return CheckFail(u"ItemSet.dat (Err.204) CoolDownTime, But Not SkillItem. ItemID=%d, CoolDownTime=%d\n", id,
                         coolDownSeconds);
    // The flag switches the level condition on, so a minimum of 0 beside it contradicts itself.
    // The rank test below follows the same pattern.
    if ((attr->dwItemUseFlag & EIUF_MinLev) && attr->byMinLev == 0)
        return CheckFail(u"ItemSet.dat (Err.300) MinLev=0. ItemID=%d\n", id);
    if ((attr->dwItemUseFlag & EIUF_ExploitRank) && attr->byMinRank == 0)
        return CheckFail(u"ItemSet.dat (Err.301) MinRank=0. ItemID=%d\n", id);
    // ESFF_Pushable is what makes an item stackable; the result is used by the stack, rent, bind
    // and class rules below.
    const bool stackable = (sys & ESFF_Pushable) != 0;
    // Locking on use and stacking exclude each other. Together with the next two tests this means
    // an item with ESFF_UsingLockItem has a stack size of exactly 1.
    if ((sys & ESFF_UsingLockItem) && stackable)
        return CheckFail(u"ItemSet.dat (Err.400) UsingLock Must Pushable. ItemID=%d\n", id);
    // The flag and the stack size must agree: 2 or more with ESFF_Pushable, exactly 1 without it.
    // A size of 0 fails in both cases.
    if (stackable && attr->byMaxStack < 2) return CheckFail(u"ItemSet.dat (Err.401) Pushable Must Stack>1. ItemID=%d\n", id);
    if (!stackable && attr->byMaxStack != 1) {
        // Logged at the lower NOTICE level, yet the row is refused like any other.
        CLogManager::Instance()->LogMessage(
            LOG_NOTICE, kLogCategory,
            u"ItemSet.dat (Err.401.B) ItemID=%d, Nonstack item has MaxStack that not equal to 1\n", id);
        return -1;
    }
    // Either flag is enough. The rent rule and the bind-on-equip rule below both ask for it.
    const bool lockOrFixed = (sys & (ESFF_UsingLockItem | ESFF_CountFixed)) != 0;
    if (sys & ESFF_RentItem) {
        // Classes up to 116 skip these two tests. A rented item of class 200, for example, fails
        // with ESFF_Pushable set, and also fails when it has neither ESFF_UsingLockItem nor
        // ESFF_CountFixed.
        if (c > 116) {
            if (stackable)
                return CheckFail(
                    u"ItemSet.dat (Err.402) RentItem is equip or (NonPashable and (UsingLock or ConntFixed)). "
                    u"ItemID=%d\n",
                    id);
            if (!lockOrFixed)
                return CheckFail(
                    u"ItemSet.dat (Err.403) RentItem is equip or (NonPashable and (UsingLock or ConntFixed)). "
                    u"ItemID=%d\n",
                    id);
        }
        // These two tests hold for rented items of every class. With the else branch they keep
        // three things in step: a rented row has ESFF_RentBegin4Use and non-zero hours, and any
        // other row has neither.
        if (!(sys & ESFF_RentBegin4Use))
            return CheckFail(u"ItemSet.dat (Err.404) RentItem Must RentBegin4Use. ItemID=%d\n", id);
        if (attr->wRentHours == 0) return CheckFail(u"ItemSet.dat (Err.405) RentItem Must RentHours. ItemID=%d\n", id);
    } else {
        if (sys & ESFF_RentBegin4Use)
            return CheckFail(u"ItemSet.dat (Err.409) NonRentItem Must No RentBegin4Use. ItemID=%d\n", id);
        if (attr->wRentHours != 0)
            return CheckFail(u"ItemSet.dat (Err.410) NonRentItem Must No RentHours. ItemID=%d\n", id);
    }
    // The same demand as for rented items above class 116, but tested on its own, since an item
    // may bind on equipping without being rented.
    if ((sys & ESFF_BindByEquip) && c > 116) {
        if (stackable) return CheckFail(u"ItemSet.dat (Err.406) BindByEquip Must NonPushable. ItemID=%d\n", id);
        if (!lockOrFixed)
            return CheckFail(u"ItemSet.dat (Err.407) BindByEquip Must UsingLock or CountFixed. ItemID=%d\n", id);
    }
    // Above class 116, only function 2 items may carry ESFF_Bindable.
    if ((sys & ESFF_Bindable) && c > 116 && function != 2) return CheckFail(u"ItemSet.dat (Err.408) ItemID=%d\n", id);
    // The flag needs a cool-down above zero. As function 1 rows are held to 0 above, such a row
    // can never carry ESFF_CoolDown.
    if ((sys & ESFF_CoolDown) && !(coolDown > 0.0f))
        return CheckFail(u"ItemSet.dat (Err.411) ItemID=%d, CoolDownTime=%d\n", id, coolDownSeconds);
    // Class 519 needs all three at once: not stackable, locked on use, and function 8.
    if (c == 519 && (stackable || !(sys & ESFF_UsingLockItem) || function != 8))
        return CheckFail(u"ItemSet.dat (Err.413) ItemID=%d\n", id);
    // The third argument of class 524 picks one of two forms. Both must be unstackable and of
    // function 8; the form with a zero argument must also have ESFF_UsingLockItem.
    if (c == 524) {
        if (attr->GetArgument(2) != 0) {
            if (stackable || function != 8)
                return CheckFail(u"ItemSet.dat EIC_BattleTicket OneTimeTicket is Pushable and Common item. ItemID=%d\n",
                                 id);
        } else if (stackable || function != 8 || !(sys & ESFF_UsingLockItem)) {
            return CheckFail(
                u"ItemSet.dat EIC_BattleTicket TImeTicket is Pushable and UsingLockItem and Common item. ItemID=%d\n",
                id);
        }
    }
    if (c == 525) {
        const int32_t minLev = attr->GetArgument(0);
        if (minLev < 0 || minLev > 999)
            return CheckFail(u"ItemSet.dat EIC_GrowEquipUpgradeMaterial MinEquipLev OutOfRange. ItemID=%d)\n", id);
    }
    // Reaching this point means the row agrees with itself. Most arguments have not been looked at
    // yet.
    return 0;
    K_GUARD_END(u"CItemManager::CheckItemData")
}

// Checks a row's arguments in two steps: first their number, then their values by function number.
// Values that name skills, states, talents or careers are looked up in their managers, so those
// tables must be loaded first. Nothing in the row is changed.
int32_t CItemManager::CheckItemData_Argument(SITEMATTR* attr) {
    K_GUARD_BEGIN
    if (!attr) return CheckFail(u"CItemManager::CheckItemData() pItemAttr=NULL)\n");
    const int32_t id = int32_t(attr->unItemID);
    const int32_t function = attr->byFunction;
    // Function 8 is shared by many classes, so for it the expected number of arguments comes from
    // the class; for the others it comes from the function. The class count is compared only for
    // class numbers below kItemClassCount.
    if (function != 8) {
        const int32_t must = GetFunctionArgumentCount(function);
        if (attr->nArgumentCount != must)
            return CheckFail(
                u"ItemSet.dat (Err.501) Functional Item's argument count is wrong, ItemID=%d, Now=%d, Must=%d\n", id,
                attr->nArgumentCount, must);
    } else if (attr->wClassify < kItemClassCount) {
        const int32_t must = GetClassArgumentCount(attr->wClassify);
        if (attr->nArgumentCount != must)
            return CheckFail(
                u"ItemSet.dat (Err.501) Non-Functional Item's argument count is wrong, ItemID=%d, Now=%d, Must=%d\n", id,
                attr->nArgumentCount, must);
    }
    auto arg = [attr](int32_t n) { return attr->GetArgument(n); };
    switch (function) {
        case 1: {
            // The first two arguments are skill number and level. FindSkill answers null for
            // values outside their ranges, so negative arguments need no test of their own.
            const SSkillAttr* skill = FindSkill(arg(0), arg(1));
            if (!skill) return CheckFail(u"ItemSet.dat (Err.510) EIF_UseSkill SkillNotFound. ItemID=%d\n", id);
            // For effect types 4 and 8 only the first state in the list is looked up. An empty
            // list passes, and the IsEmpty test must stay ahead of the [0] access.
            if ((skill->wEffectType == 4 || skill->wEffectType == 8) && !skill->vecGiveState.IsEmpty() &&
                !CStateManager::Instance()->GetStateData(skill->vecGiveState[0]))
                return CheckFail(u"ItemSet.dat (Err.510a) EIF_UseSkill StateNotFound. ItemID=%d\n", id);
            break;
        }
        case 2:
            if (attr->wClassify != 501)
                return CheckFail(u"ItemSet.dat (Err.511) ExchangePet Item Classfiy NotMatch, ItemID=%d\n", id);
            // A rented item is exempt. One that is not rented and binds when taken must also bind
            // when equipped.
            if (!(attr->dwSystemFunctionFlag & ESFF_RentItem) && (attr->dwSystemFunctionFlag & ESFF_BindByTake) &&
                !(attr->dwSystemFunctionFlag & ESFF_BindByEquip))
                return CheckFail(
                    u"ItemSet.dat (Err.512) ExchangePet Item, who is Non-Rent and BindbyTake, MUST Setting BindbyEquip "
                    u"too, ItemID=%d\n",
                    id);
            break;
        case 7: {
            // The first argument picks a flag block and the second a bit in it. The main test must
            // come first because main is then used as an index. Block 4 has 3 bytes, so its bits
            // run 0-23; block 9 has 2 bytes and allows 0-15.
            const int32_t main = arg(0), sub = arg(1);
            if (main < 0 || main > 10)
                return CheckFail(
                    u"ItemSet.dat (Err.600) value is out-of-range for GameFunctionFlag-MainFlag's Min/Max, ItemID=%d\n",
                    id);
            if (sub < 0 || sub >= 8 * kGameFunctionFlagSizes[main])
                return CheckFail(
                    u"ItemSet.dat (Err.601) value is out-of-range for GameFunctionFlag-SubFlag's Min/Max, ItemID=%d\n",
                    id);
            break;
        }
        case 8:
            // Within function 8, only class 507 has its argument values checked here: a known
            // talent, then a value of 0-1000. Classes such as 500 and 506 have theirs checked in
            // CheckItemData.
            if (attr->wClassify == 507) {
                if (!CTalentManager::Instance()->GetTalentData(uint32_t(arg(0))))
                    return CheckFail(u"ItemSet.dat (Err.540) EIC_SkillStone TalentNotFound. ItemID=%d\n", id);
                if (arg(1) < 0 || arg(1) > 1000)
                    return CheckFail(u"ItemSet.dat (Err.541) EIC_SkillStone MinusPercent OutOfRange. ItemID=%d\n", id);
            }
            break;
        case 12:
        case 69: {
            // Rows with functions 12 and 69 are always refused. The line is built by stream
            // because the number of arguments varies; arguments 3 and 5 end it with "Argu=[3,
            // 5])".
            KStringStream line;
            line << u"ItemSet.dat (Err.500) ItemID=" << id << u", byFunction=" << function << u", Argu=[";
            for (int32_t i = 0; i < attr->nArgumentCount; ++i) {
                if (i) line << u", ";
                line << attr->pnArgument[size_t(i)];
            }
            line << u"])\n";
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, line);
            return -1;
        }
        case 25:
            // The range test protects the 16-bit casts: 65537 would otherwise be asked about as
            // career 1. The remaining arguments are two pairs of skill and level, and both pairs
            // must exist.
            if (arg(0) < 0 || arg(0) > 0xFFFF ||
                !CCareerManager::Instance()->IsInheritCareer(uint16_t(arg(0)), uint16_t(arg(0))))
                return CheckFail(u"ItemSet.dat (Err.520) ItemID=%d\n", id);
            if (!SkillExists(arg(1), arg(2))) return CheckFail(u"ItemSet.dat (Err.521) ItemID=%d\n", id);
            if (!SkillExists(arg(3), arg(4))) return CheckFail(u"ItemSet.dat (Err.522) ItemID=%d\n", id);
            break;
        case 41:
        case 49:
            // All three values must be multiples of 20: the first from 20 to 140, the other two
            // from 20 to 240.
            if (!IsMultipleOf20In(arg(0), 1, 140))
                return CheckFail(u"ItemSet.dat (Err.571) Grid(plus) out of range, ItemID=%d\n", id);
            if (!IsMultipleOf20In(arg(1), 1, 240))
                return CheckFail(u"ItemSet.dat (Err.572) Grid(min) out of range, ItemID=%d\n", id);
            if (!IsMultipleOf20In(arg(2), 1, 240))
                return CheckFail(u"ItemSet.dat (Err.572) Grid(max) out of range, ItemID=%d\n", id);
            break;
        case 42:
            if (arg(0) < 0 || arg(0) > 999)
                return CheckFail(u"ItemSet.dat (Err.573) EIF_PaymentUnbind Lev outofrange, ItemID=%d\n", id);
            if (arg(1) != 0 && arg(1) != 1)
                return CheckFail(u"ItemSet.dat (Err.574) EIF_PaymentUnbind IsOnlyRideItem outofrange, ItemID=%d\n", id);
            // Unlike the first argument, this one also accepts -1.
            if (arg(2) < -1 || arg(2) > 999)
                return CheckFail(u"ItemSet.dat (Err.575) EIF_PaymentUnbind Hours outofrange, ItemID=%d\n", id);
            break;
        case 44:
            if (arg(0) < 0 || arg(0) > 5)
                return CheckFail(u"ItemSet.dat EIF_ModifyPlayerValue Argu1 Type out-of-range, ItemID=%d\n", id);
            // The third argument is limited, to 1-99, only when the first one is 2.
            if (arg(0) == 2 && (arg(2) < 1 || arg(2) > 99))
                return CheckFail(u"ItemSet.dat EIF_ModifyPlayerValue Argu2 Level out-of-range, ItemID=%d\n", id);
            break;
        case 54:
            if (arg(0) < 1 || arg(0) > 100) return CheckFail(u"ItemSet.dat (Err.520) ItemID=%d\n", id);
            break;
        case 60:
            // Functions 60, 61 and 82 each carry one pair of skill number and level that must
            // exist; they differ only in the text they log.
            if (!SkillExists(arg(0), arg(1))) return CheckFail(u"ItemSet.dat EIF_PetHpPotion ERROR ItemID=%d\n", id);
            break;
        case 61:
            if (!SkillExists(arg(0), arg(1))) return CheckFail(u"ItemSet.dat EIF_PetMpPotion ERROR ItemID=%d\n", id);
            break;
        case 82:
            if (!SkillExists(arg(0), arg(1))) return CheckFail(u"ItemSet.dat EIF_PetBuffPotion ERROR ItemID=%d\n", id);
            break;
        case 70:
            // The first argument is the lower end of a range and the second the upper. Equal ends
            // pass, so 5/5 is a range of one value.
            if (arg(1) < arg(0))
                return CheckFail(u"EIF_PetHatchTool Range ERROR Min/Max[%d/%d], ItemID=%d\n", arg(0), arg(1), id);
            break;
        case 73:
            if (arg(1) > 100)
                return CheckFail(u"寵物成長果實 Range ERROR MaxLev[%d] ArgumentLev[%d], ItemID=%d\n", 100, arg(1), id);
            break;
        case 79:
            if (arg(0) < 0 || arg(1) < 0)
                return CheckFail(u"ERROR ITEMID[%d] EIF_IBClearRandomMission[%d] 參數錯誤(< 0)\n", id, 79);
            break;
        case 81:
            // Both values must be positive and the second exactly one above the first, such as 3
            // and 4. The sum is done in 64 bits because adding 1 to INT32_MAX would overflow an
            // int32_t.
            if (arg(0) <= 0 || arg(1) <= 0 || int64_t(arg(1)) != int64_t(arg(0)) + 1) return -1;
            break;
        case 83:
            if (arg(0) < 1 || arg(0) > 1000)
                return CheckFail(u"ItemSet.dat EIF_PetFuseLuckyStone 寵物融合幸運石機率設定錯誤(1~ 1000)\n");
            break;
        // For a function not listed above, a matching number of arguments is all that this method
        // asks.
        default: break;
    }
    return 0;
    K_GUARD_END(u"CItemManager::CheckItemData_Argument")
}

// Run by LoadEquipmentData on each parsed row before it is stored. It needs the item table, since
// a row must belong to a known item, and its ID test is what allows the loader to use the ID as an
// index.
int32_t CItemManager::CheckEquipmentData(const SEQUIPMENTATTR* attr) {
    K_GUARD_BEGIN
    if (!attr) return CheckFail(u"CItemManager::CheckEquipmentData() Equipment.dat pEquipmentAttr=NULL\n");
    const int32_t id = int32_t(attr->unItemID);
    if (attr->unItemID >= kItemIdSlots)
        return CheckFail(u"CItemManager::CheckEquipmentData() Equipment.dat pEquipmentAttr->unItemID=%d\n", id);
    // A row with ID 0 passes here, before the item lookup and the remaining tests.
    if (id == 0) return 0;
    const SITEMATTR* item = nullptr;
    if (GetItemData(attr->unItemID, item) != 0)
        return CheckFail(u"CItemManager::CheckEquipmentData() Equipment.dat ItemID NotFound, ItemID=%d\n", id);
    // An item that does wear, with bNoConsume1 at 0, needs a maximum durability to wear down from.
    if (attr->bNoConsume1 == 0 && attr->nMaxDamage == 0)
        return CheckFail(
            u"CItemManager::CheckEquipmentData() Equipment.dat Decreasing Durability Item, MAXIMUM DRUABILITY=0, "
            u"ItemID=%d\n",
            id);
    if (attr->byEquipRank < 1 || attr->byEquipRank > 7)
        return CheckFail(u"CItemManager::CheckEquipmentData() Equipment.dat ID=%d, byEquipRank=%d\n", id,
                         int32_t(attr->byEquipRank));
    return 0;
    K_GUARD_END(u"CItemManager::CheckEquipmentData")
}

// Run by LoadEquipmentSetData after the row is parsed. The ID range also guards the loader, which
// uses the ID as an index right afterwards.
int32_t CItemManager::CheckEquipmentSetData(const SEQUIPMENTSETATTR* attr) {
    K_GUARD_BEGIN
    if (!attr) return CheckFail(u"CItemManager::CheckEquipmentSetData() pEquipmentSetAttr=NULL)\n");
    if (attr->nEquipmentSetID <= 0 || attr->nEquipmentSetID >= kEquipmentSetSlots)
        return CheckFail(u"CItemManager::CheckEquipmentSetData() pEquipmentSetAttr->nEquipmentSetID=%d\n",
                         attr->nEquipmentSetID);
    // A 0 is an empty place in the set and is skipped; any other number must be a known item.
    for (const int32_t itemId : attr->arrnItemID) {
        const SITEMATTR* item = nullptr;
        if (itemId != 0 && GetItemData(uint32_t(itemId), item) != 0)
            return CheckFail(
                u"CItemManager::CheckEquipmentSetData() Project setting Error!! ItemID NotFound, SetID=%d, ItemID=%d)\n",
                attr->nEquipmentSetID, itemId);
    }
    return 0;
    K_GUARD_END(u"CItemManager::CheckEquipmentSetData")
}

// Checks links between rows, which cannot be tested while the tables are still being read, because
// a row may name an item that comes later. Call it once the item and equipment tables are
// complete. It stops at the first broken link.
int32_t CItemManager::CheckAllData() {
    K_GUARD_BEGIN
    const SITEMATTR* other = nullptr;
    // The walk goes from filled slot to filled slot, starting at 1. The record is used below
    // without a null test, so this relies on NextId stopping only at slots that hold an item.
    for (size_t next = m_arrpItemAttr.NextId(1); next < m_arrpItemAttr.size(); next = m_arrpItemAttr.NextId(next + 1)) {
        const uint32_t id = uint32_t(next);
        const SITEMATTR* attr = m_arrpItemAttr.Get(id);
        const SEQUIPMENTATTR* equipment = nullptr;
        // Each item of class 0-116 must have an equipment row. CheckEquipmentData tests the
        // opposite direction, from equipment row to item.
        if (attr->wClassify <= 116 && GetEquipmentData(id, equipment) != 0)
            return CheckFail(u"ItemSet.dat (Err.2) ItemID=%d\n", int32_t(id));
        if (attr->byFunction == 32) {
            // The second argument of function 32 may name another item; 0 means that none is
            // named.
            const int32_t named = attr->GetArgument(1);
            if (named != 0 && GetItemData(uint32_t(named), other) != 0)
                return CheckFail(u"ItemSet.dat (Err.532) ItemID=%d\n", int32_t(id));
        }
        if (attr->byFunction == 43) {
            // Function 43 holds ten pairs of item and count in arguments 0-19: pair 0 is in 0 and
            // 1, pair 3 in 6 and 7. A filled pair needs a known item and a count of 1-99, and an
            // empty pair must have 0 in both places.
            for (int32_t i = 0; i < 10; ++i) {
                const int32_t itemId = attr->GetArgument(2 * i), count = attr->GetArgument(2 * i + 1);
                if (itemId != 0) {
                    if (GetItemData(uint32_t(itemId), other) != 0)
                        return CheckFail(u"ItemSet.dat (Err.590) ItemID=%d\n", itemId);
                    if (count < 1 || count > 99) return CheckFail(u"ItemSet.dat (Err.591) ItemID=%d\n", itemId);
                } else if (count != 0) {
                    return CheckFail(u"ItemSet.dat (Err.592) ItemID=%d\n", 0);
                }
            }
        }
    }
    return 0;
    K_GUARD_END(u"CItemManager::CheckAllData")
}
