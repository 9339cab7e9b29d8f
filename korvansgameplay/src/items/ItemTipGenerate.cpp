// KOrvanTipReferenceData: the item tip entry, its branches and the general
// item sections (name line of other items, help, bind, lock, forbidden
// actions, requirements, rare level, item information, rent, pet colour,
// tickets, mount stones, sell price and the debug tail).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/GuildItemHooks.h"
#include "base/StringInfoManager.h"
#include "base/NpcShopHooks.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "items/ItemMergeManager.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "ui/KOrvanTipReferenceData.h"
#include "items/RentManager.h"
#include "base/KPlayerFace.h"
#include "skills/ConstSet.h"
#include "skills/SkillManager.h"
#include "team/BattleGroundManager.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

namespace {

// Whole hours as minutes for the remaining-time lines: the hours come from
// the server, and their minutes worked out in 32 bits would wrap a period
// far off into a short one; held at the largest count a line shows.
uint32_t HoursAsMinutes(uint32_t hours) {
    // Multiplying in 64 bits keeps the true product for the comparison. For 71582789 hours it is
    // 4294967340, which is held at 4294967295; in 32 bits it would have become 44 minutes.
    return uint32_t(std::min<uint64_t>(uint64_t(hours) * 60u, UINT32_MAX));
}

// Masks for dwSystemFunctionFlag of the item row. They describe the kind of item, whereas
// GenDynamicFlag reads the state of the single item from its head.
constexpr uint32_t kTipSysBindByEquip = 0x01;
constexpr uint32_t kTipSysPushable = 0x08;
constexpr uint32_t kTipSysRentItem = 0x80;
constexpr uint32_t kTipSysUsingLockItem = 0x400;
constexpr uint32_t kTipSysBindByTake = 0x40000;
constexpr uint32_t kTipSysBindBySpecial = 0x200000;
constexpr uint32_t kTipSysGrowWeapon = 0x2000000;

constexpr KColor GenC(uint32_t word) { return TipColor(word); }

// The look-up's return code is not used; attr starts as null and callers test the pointer. A null
// answer therefore covers both a missing manager and an id without a row.
const SITEMATTR* GenItemAttr(uint32_t itemId) {
    if (!CItemManager::Exists()) return nullptr;
    const SITEMATTR* attr = nullptr;
    CItemManager::Instance()->GetItemData(itemId, attr);
    return attr;
}

const SEQUIPMENTATTR* GenEquipAttr(uint32_t itemId) {
    if (!CItemManager::Exists()) return nullptr;
    const SEQUIPMENTATTR* attr = nullptr;
    CItemManager::Instance()->GetEquipmentData(itemId, attr);
    return attr;
}

// The class name without the fatal path: classes come from the table.
KBasicString GenClassName(int32_t itemClass) {
    const auto& names = CItemManager::Instance()->m_arrstrItemClassName;
    if (itemClass < 0 || size_t(itemClass) >= names.size()) return KBasicString();
    return names[size_t(itemClass)];
}

// The text of a string id as the string table answers it, in a text of its
// own: an id without text gives the edition's error text, or nothing in an
// edition without one (never the text of an id looked up before).
KBasicString GenText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

KPlayerFace GenMainPlayer() { return KPlayerFace::MainPlayer(); }

int32_t GenDynamicFlag(const SPLAYERITEM& head, int32_t flag) { return head.GetDynamicFlag(flag); }

const CCompItemData* GenArgItem(const SItemTipArgument* arg) { return arg ? arg->pItem : nullptr; }

// Accepts null and then answers 0, so a result of 1 also tells the caller that the item pointer
// can be used.
int32_t GenHasEquipInfo(const CCompItemData* item) { return item && !item->IsEquipInfoEmpty() ? 1 : 0; }

}  // namespace

// ---- entry ---------------------------------------------------------------------------------------------------------

int32_t KOrvanTipReferenceData::GenerateItemTipData(uint32_t itemId) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    SPLAYERITEM head{};
    head.m_abyHead[3] = 0x01;  // the first word 0x01000000
    head.SetItemID(itemId);
    // An equipment that wears (200) has its item and equipment rows, which
    // is all the maximum durability's look-up asks for.
    if (CItemManager::Exists() && CItemManager::Instance()->IsNoConsumeEquip(itemId) == 200) {
        const int32_t maximum = CItemManager::Instance()->GetMaxDamage(itemId);
        // The maximum is held between 0 and 1023 before the cast to 16 bits. A look-up answer of
        // -1 becomes 0 instead of 65535, and 1500 becomes 1023.
        head.SetEndurance(uint16_t(maximum < 0 ? 0 : (maximum > 1023 ? 1023 : maximum)));
    }
    return GenerateItemTipData(head, nullptr, nullptr);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateItemTipData")
}

// Picks one of three section lists: ordinary equipment, grow weapons, and other items. Each
// section appends to the same tip, so the order of the calls is the order on screen. Returns -1
// without an item row, for a class outside the handled ranges, or when a section reports a
// failure.
int32_t KOrvanTipReferenceData::GenerateItemTipData(const SPLAYERITEM& head, const SItemTipArgument* arg,
                                                    const void* setArg) {
    K_GUARD_BEGIN
    InitTipArgument4Generate();
    const SITEMATTR* attr = GenItemAttr(head.GetItemID());
    if (!attr) return -1;
    const int32_t itemClass = attr->wClassify;
    // Classes 0 to 15 and 100 to 116 are equipment, 200 to 528 are other items. A class such as 50
    // or 150 falls in neither range and gets no tip.
    const bool equipment = itemClass <= 15 || (itemClass >= 100 && itemClass <= 116);
    const bool other = itemClass >= 200 && itemClass <= 528;
    if (!equipment && !other) return -1;
    const CCompItemData* item = GenArgItem(arg);
    const bool debug = IsDebugOutputOn();
    const KBasicString noEquipInfo(u"(DEBUG)*******NO EQUIPINFO*******");

    // Grow weapons are also in the equipment classes, so the system flag has to separate them
    // here; otherwise they would be shown with the ordinary attack, defence and add-on sections.
    if (equipment && !(attr->dwSystemFunctionFlag & kTipSysGrowWeapon)) {
        if (item)
            Tip_AddEquipNameLine(attr, item);
        else
            Tip_AddEquipNameLine(attr, head);
        Tip_AddItemHelpText(attr);
        if (Tip_AddItemBind(head, arg) != 0) return -1;
        Tip_AddItemLock(head);
        Tip_AddItemForbid(attr);
        Tip_AddItemRequirement(attr, arg);
        // An item can be present without its equipment details. The name line and the durability
        // then still use the item, while attack, defence and add-ons fall back to what the record
        // alone can tell.
        const bool full = GenHasEquipInfo(item);
        if (!full && debug) AddDebugLine(noEquipInfo);
        if (attr->IsWeaponClass()) {
            if (full)
                Tip_AddWeaponAttack(attr, item);
            else
                Tip_AddWeaponAttack(attr);
        } else {
            if (full)
                Tip_AddEquipDefence(attr, item);
            else
                Tip_AddEquipDefence(attr);
        }
        Tip_AddItemRareLevel(attr);
        Tip_AddItemInfoText(attr);
        if (full) {
            Tip_AddEquipAddon4FullData(attr, item);
        } else {
            if (debug) AddDebugLine(noEquipInfo);
            Tip_AddEquipAddon4OnlyID(attr);
        }
        if (item)
            Tip_AddEquipDamage(item);
        else
            Tip_AddEquipDamage(head);
        if (Tip_AddEquipMerge(head, arg) != 0) return -1;
        if (Tip_AddItemMountStone(head, arg) != 0) return -1;
        Tip_AddEquipPackage(attr, setArg);
        // Dynamic flag 7 selects the overload that shows this item's own deadline; without it the
        // overload with the record's rental period is used. Both add nothing unless the record
        // carries the rent flag.
        if (GenDynamicFlag(head, 7))
            Tip_AddItemRent(head, attr, arg);
        else
            Tip_AddItemRent(attr);
        Tip_AddItemPetColor(head, attr, arg);
        Tip_AddItemPaymentUnbind(arg);
        Tip_AddItemTimeLimitTicket(arg);
        if (item)
            Tip_AddEquipInfo(item);
        else
            Tip_AddEquipInfo(attr);
    } else if (equipment) {
        if (item)
            Tip_AddEquipNameLine(attr, item);
        else
            Tip_AddEquipNameLine(attr, head);
        if (item) Tip_AddGrowWeapon_Stage(item);
        Tip_AddItemHelpText(attr);
        if (Tip_AddItemBind(head, arg) != 0) return -1;
        Tip_AddItemLock(head);
        Tip_AddItemForbid(attr);
        Tip_AddItemRequirement_GW(attr, arg);
        // Grow data is kept apart from the item pointer, because an item can arrive without it.
        // The attack and defence sections below require it, and the name, stage, attribute and
        // talent sections require just the item.
        const bool grow = item && !item->IsGrowWeaponEmpty();
        const KBasicString noGrowInfo(u"(DEBUG)*******NO GROWINFO*******");
        if (attr->IsWeaponClass()) {
            if (grow)
                Tip_AddWeaponAttack_Grow(attr, item);
            else if (debug)
                AddDebugLine(noGrowInfo);
        }
        // Stands outside the weapon test, so a grow weapon gets the defence section after its
        // attack section. In the ordinary branch an equipment gets one or the other.
        if (grow)
            Tip_AddEquipDefence_Grow(attr, item);
        else if (debug)
            AddDebugLine(noGrowInfo);
        if (item) {
            Tip_AddGrowWeapon_Attr(item);
            Tip_AddGrowWeapon_Talent(item);
        }
        if (Tip_AddEquipMerge(head, arg) != 0) return -1;
        Tip_AddItemPaymentUnbind(arg);
        if (item) {
            Tip_AddGrowWeaponInfo(item);
            Tip_AddEquipDamage_Grow(item);
        }
        if (Tip_AddItemMountStone(head, arg) != 0) return -1;
    } else {
        Tip_AddItemNameLine(attr);
        Tip_AddItemHelpText(attr);
        if (Tip_AddItemBind(head, arg) != 0) return -1;
        Tip_AddItemLock(head);
        Tip_AddItemForbid(attr);
        // Null is passed for the argument, so the maker's name and the lowered level, which belong
        // to ranked equipment, are not considered for these classes.
        Tip_AddItemRequirement(attr, nullptr);
        Tip_AddItemRareLevel(attr);
        Tip_AddItemInfoText(attr);
        if (item)
            Tip_AddOtherDurability(item);
        else
            Tip_AddOtherDurability_SPLAYERITEM(head);
        if (GenDynamicFlag(head, 7))
            Tip_AddItemRent(head, attr, arg);
        else
            Tip_AddItemRent(attr);
        Tip_AddItemPetColor(head, attr, arg);
        Tip_AddItemPaymentUnbind(arg);
        Tip_AddItemTimeLimitTicket(arg);
        Tip_AddItemTimeLimitBattleTicket(arg);
    }
    // Price and debug tail close the tip for all three branches. The tail's result becomes the
    // result of the whole tip, so it has to stay the last call.
    Tip_AddItemSellPrice(attr, head);
    return Tip_AddDebugTail(head, attr, arg);
    K_GUARD_END(u"KOrvanTipReferenceData::GenerateItemTipData")
}

// Adds nothing and returns 0 when debug output is off. Otherwise it returns -1 if the head names a
// merge id that the merge table does not hold, and the caller passes that on as the tip's result.
int32_t KOrvanTipReferenceData::Tip_AddDebugTail(const SPLAYERITEM& head, const SITEMATTR* attr,
                                                 const SItemTipArgument* arg) {
    K_GUARD_BEGIN
    if (!IsDebugOutputOn()) return 0;
    AddDebugLine(KBasicString(u"(DEBUG)ItemID = ") + TipNumber(head.GetItemID()));
    AddDebugLine(KBasicString(u"(DEBUG)llUID = [Unknown]"));
    if (head.GetMergeID() != 0) {
        const SItemMergeData* merge = nullptr;
        if (CItemMergeManager::Instance()->GetMergeData(head.GetMergeID(), merge) != 0 || !merge) return -1;
        AddDebugLine(KBasicString(u"(DEBUG)MergeID = ") + TipNumber(merge->wMergeID));
    }
    AddDebugLine(KBasicString(u"(DEBUG)Texture=[") + attr->strIconName + KBasicString(u"]"));
    const CCompItemData* item = GenArgItem(arg);
    // " Name=" and the skill's name when the skill table holds that skill
    // at that level; nothing otherwise.
    auto skillName = [](int32_t skillId, int32_t level) {
        KBasicString text;
        // The ranges are checked before the values are narrowed to 16 and 8 bits. Without that,
        // skill 65537 would be looked up as skill 1 and the tail would show the wrong name.
        if (!CSkillManager::Exists() || skillId < 0 || skillId > 0xFFFF || level < 0 || level > 0xFF) return text;
        if (const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(uint16_t(skillId), uint8_t(level)))
            text = KBasicString(u" Name=") + skill->strName;
        return text;
    };
    // The meaning of the arguments depends on byFunction. For 1, arguments 0 and 1 are a skill and
    // its level. For 25, argument 0 is a career, 1 and 2 are the skill and level for that career,
    // and 3 and 4 those for other careers.
    if (attr->byFunction == 1) {
        AddDebugLine(KBasicString(u"(DEBUG)SkillID=") + TipNumber(attr->GetArgument(0)) + KBasicString(u" Lev=") +
                     TipNumber(attr->GetArgument(1)) + skillName(attr->GetArgument(0), attr->GetArgument(1)));
    } else if (attr->byFunction == 25) {
        AddDebugLine(KBasicString(u"(DEBUG)CareerID=") + TipNumber(attr->GetArgument(0)));
        AddDebugLine(KBasicString(u"(DEBUG)SameCareer SkillID=") + TipNumber(attr->GetArgument(1)) +
                     KBasicString(u" Lev=") + TipNumber(attr->GetArgument(2)) +
                     skillName(attr->GetArgument(1), attr->GetArgument(2)));
        AddDebugLine(KBasicString(u"(DEBUG)OtherCareer SkillID=") + TipNumber(attr->GetArgument(3)) +
                     KBasicString(u" Lev=") + TipNumber(attr->GetArgument(4)) +
                     skillName(attr->GetArgument(3), attr->GetArgument(4)));
    }
    if ((attr->byFunction == 1 || attr->byFunction == 25) && item)
        AddDebugLine(KBasicString(u"(DEBUG)ItemStateUID=") + TipNumber(item->GetItemStateUID()));
    return 0;
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddDebugTail")
}

// ---- general sections ----------------------------------------------------------------------------------------------

void KOrvanTipReferenceData::Tip_AddItemNameLine(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    const KColor white = GenC(TipColors::kWhite);
    AddTipString(attr->strItemName, white, 0, 0);
    AddTipString(KBasicString(u" "), white, 0, 0);
    AddTipString(GenClassName(attr->wClassify), white, 0, 1);
    if (IsDebugOutputOn())
        AddNewLineTipString(KBasicString(u"(DEBUG)ClassifyID=") + TipNumber(attr->wClassify), kTipWidth, kTipWidth,
                            GenC(TipColors::kDebugGrey), 1, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemNameLine")
}

void KOrvanTipReferenceData::Tip_AddItemHelpText(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    AddNewLineTipString(attr->strItemHelp, kTipWidth, kTipWidth, GenC(TipColors::kWhite), 1, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemHelpText")
}

// Works in three steps: decide whether the item is bound or would be bound when taken, add the
// matching texts, then name the binder if one of those texts calls for it. Returns 1 when the item
// has no row, which ends the whole tip, and 0 otherwise.
int32_t KOrvanTipReferenceData::Tip_AddItemBind(const SPLAYERITEM& head, const SItemTipArgument* arg) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = GenItemAttr(head.GetItemID());
    if (!attr) return 1;
    const int32_t w = CharWidth();
    const uint32_t sys = attr->dwSystemFunctionFlag;
    const CCompItemData* item = GenArgItem(arg);
    const CTipManager* tips = CTipManager::Instance();
    if (IsItemInfoMode()) {
        if (attr->bBind4TakeNpc || attr->bBind4TakeMission || attr->bBind4TakeMob) {
            AddDebugLine(KBasicString(u"(Debug)Itemset Bind4Take Npc=") + TipNumber(attr->bBind4TakeNpc) +
                         KBasicString(u" Mission=") + TipNumber(attr->bBind4TakeMission) + KBasicString(u" Mob=") +
                         TipNumber(attr->bBind4TakeMob));
            AddDebugLine(KBasicString(u"(Debug)MobDrop Bind4Take Prob=") +
                         TipNumber(tips ? tips->m_nMobDropBindProb : 0));
        }
        if (sys & kTipSysBindByTake) AddDebugLine(KBasicString(u"(Debug)Itemset SysFlag BindByTake"));
        if (sys & kTipSysBindByEquip) AddDebugLine(KBasicString(u"(Debug)Itemset SysFlag BindByEquip"));
        if (sys & kTipSysBindBySpecial) AddDebugLine(KBasicString(u"(Debug)Itemset SysFlag BindBySpecial"));
        if (!(sys & 0x200)) AddDebugLine(KBasicString(u"(Debug)Itemset SysFlag Not BindableItem"));
        if (GenDynamicFlag(head, 3)) AddDebugLine(KBasicString(u"(Debug)Item Dynamic Bind4Take"));
        if (GenDynamicFlag(head, 4)) AddDebugLine(KBasicString(u"(Debug)Item Dynamic Bind4UseEquip"));
        if (GenDynamicFlag(head, 1)) AddDebugLine(KBasicString(u"(Debug)Item Dynamic EverUnbind"));
        if (item && !item->IsUIDEmpty())
            AddDebugLine(KBasicString(u"(Debug)BinderUID=") + TipNumber(int64_t(item->GetUID())));
    }
    // Counted after the debug lines, so that separator can tell whether this section has added a
    // text of its own. The first text then opens a new line and a later one follows a comma on the
    // same line.
    const size_t start = size_t(m_vecItems.Count());
    auto separator = [&]() {
        if (size_t(m_vecItems.Count()) == start)
            AddNewLine();
        else
            AddTipString(KBasicString(u" ,"), w, 0, GenC(TipColors::kWhite), 0, 0);
    };
    const bool takenBound = GenDynamicFlag(head, 3) != 0;
    bool contextBound = false;
    if (!takenBound) {
        // The item is not bound yet, so the kind of window showing the tip decides which field of
        // the record tells whether taking it there would bind it. Mob drops also need a bind
        // probability other than 0. Other windows go by the system flag alone.
        switch (tips->m_nTipDialogKind) {
        case 0x400:
        case 0x406: contextBound = attr->bBind4TakeMission != 0; break;
        case 0x303:
        case 0x304: contextBound = attr->bBind4TakeMob != 0 && tips->m_nMobDropBindProb != 0; break;
        case 0x503: contextBound = attr->bBind4TakeNpc != 0; break;
        default: contextBound = (sys & kTipSysBindByTake) != 0; break;
        }
    }
    // Unbound once and no unbind period running any more: the bind is back.
    const KPlayerFace main = GenMainPlayer();
    // True for an item that carries the once-unbound flag but for which no unbind record is found,
    // also when there is no main player to ask. It removes the taken-bound texts further down and
    // lets the bind-on-equip texts appear instead.
    const bool reverted = (takenBound || contextBound) && GenDynamicFlag(head, 1) && item &&
                          !(main && main.GetPaymentUnbindData(item->nPaymentUnbindIdx));
    bool binder = false;
    const bool useBound = GenDynamicFlag(head, 4) != 0;
    // Items with the special bind flag are left to the next block. The two blocks exclude each
    // other, so a tip shows at most one text about binding by use or equip.
    if ((!(takenBound || contextBound) || reverted) && !(sys & kTipSysBindBySpecial)) {
        const bool low = attr->wClassify <= 116;
        if (useBound) {
            // The binder is named only if this text was really added. When the string table has no
            // text for the id, no line appears for a name to follow.
            if (AddNewLineTipString(low ? 18971u : 19050u, 6 * w, 0, GenC(TipColors::kLightBlue), 1, 0)) binder = true;
        } else if (sys & kTipSysBindByEquip) {
            AddNewLineTipString(low ? 18972u : 19049u, 6 * w, 0, GenC(TipColors::kLightBlue), 1, 0);
        }
    }
    if (sys & kTipSysBindBySpecial) {
        // The text is added whether or not the item has been used, 19050 after use and 19049
        // before. A binder exists only after use, hence the second condition.
        if (AddNewLineTipString(useBound ? 19050u : 19049u, 6 * w, 0, GenC(TipColors::kLightBlue), 1, 0) && useBound)
            binder = true;
    }
    if (GenDynamicFlag(head, 5)) {
        separator();
        if (AddTipString(18973u, 7 * w, 0, GenC(TipColors::kPink), 1, 0)) binder = true;
    }
    if (!reverted) {
        if (takenBound) {
            // For pushable items the bind is reported to the debug chat alone, and no separator is
            // called, so no stray line break or comma is left in the tip.
            if (sys & kTipSysPushable) {
                DebugChat(u"DEBUG:KOrvanTipReferenceData::Tip_AddItemBind() 1 TakeBind ESFF_Pushable");
            } else {
                separator();
                if (AddTipString(19054u, 7 * w, 0, GenC(TipColors::kAmber), 1, 0)) binder = true;
            }
        } else if (contextBound) {
            if (sys & kTipSysPushable) {
                DebugChat(u"DEBUG:KOrvanTipReferenceData::Tip_AddItemBind() 2 TakeBind ESFF_Pushable");
            } else {
                separator();
                AddTipString(19055u, 7 * w, 0, GenC(TipColors::kLightBlue), 1, 0);
                binder = true;
            }
        }
    }
    // Without one of the texts that refer to a binder there is nobody to name, and the section
    // ends here. An item without a stored UID ends it a few lines below for the same reason.
    if (!binder) return 0;
    if (!item) {
        DebugChat(u"DEBUG:KOrvanTipReferenceData::Tip_AddItemBind()has no item");
        return 0;
    }
    if (item->IsUIDEmpty()) return 0;
    const bool mine = main && item->GetUID() == main.GetObjectId();
    KBasicString name;
    if (mine) {
        name = main.GetName();
    } else {
        // The account's character names arrive with their own message; until
        // the binder's has come, the tip names nobody.
        const uint64_t uid = item->GetUID();
        const CItemManager::SACCOUNTPLAYERNAME* entry = nullptr;
        // The look-up takes the 64-bit UID as two 32-bit halves, the low one first. Swapping them
        // would ask for a different character.
        if (CItemManager::Instance()->GetAccountPlayerNameByUID(int32_t(uint32_t(uid & 0xFFFFFFFFu)),
                                                                int32_t(uint32_t(uid >> 32)), entry) == 0 &&
            entry) {
            // The scan stops at the size of the field as well as at a zero, since a name that
            // fills the field has no terminator.
            int32_t length = 0;
            while (length < CItemManager::SACCOUNTPLAYERNAME::kNameUnits && entry->szName[length] != 0) ++length;
            name.Assign(entry->szName, length);
        } else if (IsItemInfoMode()) {
            AddDebugLine(KBasicString(u"(Debug)LoadingName"));
        }
    }
    // The name stays empty when the look-up found nothing. The red line after this block does not
    // depend on it and appears whenever the binder is not the main player.
    if (!name.IsEmpty()) {
        const bool english = KSystemConfig::IsEnglishRegionLoaded();
        // The corner brackets set the name off from the bind text in front of it; they are left
        // out when the English region is loaded.
        KBasicString shown = english ? name : KBasicString(u"「") + name + KBasicString(u"」");
        AddTipString(shown, GenC(TipColors::kYellow), 0, 0);
    }
    if (!mine) AddNewLineTipString(18974u, kTipWidth, kTipWidth, GenC(TipColors::kRed), 1, 0);
    return 0;
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemBind")
}

// The lock on the single item, dynamic flag 6, comes first and hides the record's hint. Without
// it, an item whose record has the using-lock flag shows that use will lock it, with a separate
// text for classes 519 and 524.
void KOrvanTipReferenceData::Tip_AddItemLock(const SPLAYERITEM& head) {
    K_GUARD_BEGIN
    const int32_t w = CharWidth();
    // Each lock text is a run of one string id on a line of its own: left
    // out, with its line break, when the table has no text for it.
    if (GenDynamicFlag(head, 6)) {
        AddNewLineTipString(19051u, 4 * w, 0, GenC(TipColors::kGreen), 1, 0);
        return;
    }
    const SITEMATTR* attr = GenItemAttr(head.GetItemID());
    if (!attr || !(attr->dwSystemFunctionFlag & kTipSysUsingLockItem)) return;
    if (IsItemInfoMode()) AddDebugLine(KBasicString(u"(Debug)Itemset SysFlag UsingLock"));
    const bool ticket = attr->wClassify == 519 || attr->wClassify == 524;
    AddNewLineTipString(ticket ? 19053u : 19052u, 6 * w, 0, GenC(TipColors::kLightBlue), 1, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemLock")
}

// Each forbidden action takes one line, made of the common text 14095 and the text for that
// action. An item without such flags adds nothing.
void KOrvanTipReferenceData::Tip_AddItemForbid(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    std::vector<int32_t> ids;
    CItemManager::GetUserFunctionFlagStringID(attr->dwUserFunctionFlag, ids);
    const KColor red = GenC(TipColors::kRed);
    for (int32_t id : ids) {
        AddNewLineTipString(14095u, red, 0, 0);
        AddTipString(uint32_t(id), red, 0, 1);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemForbid")
}

// Adds the lines in a fixed order: race, maker, level, maximum level, exploit rank, guild rank and
// career. A requirement the main player does not meet is red. Without a main player the race and
// level lines are still shown, in white.
void KOrvanTipReferenceData::Tip_AddItemRequirement(const SITEMATTR* attr, const SItemTipArgument* arg) {
    K_GUARD_BEGIN
    const KPlayerFace main = GenMainPlayer();
    const KColor white = GenC(TipColors::kWhite);
    const KColor red = GenC(TipColors::kRed);
    // A reference to a shared text that Tip_AddItemRent also uses, not a text of its own. It keeps
    // its earlier content, so each use has to assign or empty it before appending.
    KBasicString& text = Scratch();
    if (attr->dwItemUseFlag & 0x20) {
        text = CPlayerAttrManager::Instance()->GetStrRace(attr->byRace);
        text += u" ";
        text += GenText(14248);
        AddNewLineTipString(text, main && main.GetRace() != attr->byRace ? red : white, 0, 0);
    }
    const CCompItemData* item = GenArgItem(arg);
    // The maker and lowered-level records apply to ranked equipment only,
    // looked up in the list the argument names (none outside 0-2).
    const SEQUIPMENTATTR* ranked = nullptr;
    // Ranked means class 116 or below, an item at hand and byEquipRank of at least 2. The pointer
    // stays null otherwise and so switches off both the maker's name and the lowered level.
    if (attr->wClassify <= 116 && item)
        if (const SEQUIPMENTATTR* equip = GenEquipAttr(attr->unItemID); equip && equip->byEquipRank >= 2)
            ranked = equip;
    // Holds the conditions for asking the player's lists: an argument, a source from 0 to 2 and a
    // main player. The two look-ups below read arg->nDataSource relying on it.
    const bool listed = arg && arg->nDataSource >= 0 && arg->nDataSource <= 2 && main;
    if (ranked && CSysFunctionManager::IsSwitchOn(FO_ENABLEFORGENAME)) {
        // The player's own record is preferred. If it has none, the name carried in the argument
        // is used, provided nForgeNameFlag is above 0; this serves items that are not in one of
        // the player's lists.
        const SForgeNameData* forge = listed && item->nForgeNameIdx >= 0
                                          ? main.GetForgeNameData(arg->nDataSource, uint32_t(item->nForgeNameIdx))
                                          : nullptr;
        text.Empty();
        if (forge) {
            // The stored name holds at most 16 units and may fill them without a terminator, so
            // the scan is bounded by that size.
            int32_t length = 0;
            while (length < 16 && forge->m_szName[length] != 0) ++length;
            text.Assign(forge->m_szName, length);
        } else if (arg && arg->nForgeNameFlag > 0) {
            text = arg->strForgeName;
        }
        if (forge || (arg && arg->nForgeNameFlag > 0)) {
            text += u" ";
            text += GenText(2397);
            AddNewLineTipString(text, GenC(TipColors::kYellow), 0, 0);
        }
    }
    const SEquipLowerLevData* lowered = nullptr;
    if (ranked && CSysFunctionManager::IsSwitchOn(FO_ENABLEEQUIPLOWERLEV) && listed && item->nLowerLevIdx >= 0)
        lowered = main.GetEquipLowerLevData(arg->nDataSource, uint32_t(item->nLowerLevIdx));
    if (attr->dwItemUseFlag & 0x08) {
        int32_t value = attr->byMinLev;
        if (ranked && CSysFunctionManager::IsSwitchOn(FO_ENABLEEQUIPLOWERLEV)) {
            const int32_t levels = lowered ? lowered->m_byLowerLevel : (arg ? arg->nLowerLev : 0);
            // The level is lowered but never below 1: 60 lowered by 5 shows 55, and 3 lowered by 5
            // shows 1. The record's figure is used when there is one, otherwise the argument's,
            // where 0 changes nothing.
            if (lowered || levels > 0) value = attr->byMinLev > levels ? attr->byMinLev - levels : 1;
        }
        if (arg && item && (attr->dwSystemFunctionFlag & kTipSysGrowWeapon) && !item->IsGrowWeaponEmpty())
            value = item->pGrowWeapon->byLev;
        text.Empty();
        text += GenText(14249);
        text += u" ";
        text += TipNumber(value);
        AddNewLineTipString(text, main && value > main.GetLev() ? red : white, 0, 0);
    }
    if (lowered && IsDebugOutputOn())
        AddNewLineTipString(KBasicString(u"(DEBUG)LowerLev=") + TipNumber(lowered->m_byLowerLevel),
                            GenC(TipColors::kDebugGrey), 0, 0);
    Tip_AddItemMaxLevelRequirement(attr);
    // A return of 0 means the required exploit rank has no record. The guild rank and career lines
    // are then left out as well.
    if (!Tip_AddItemExploitRankRequirement(attr)) return;
    Tip_AddItemGuildRankRequirement(attr);
    Tip_AddItemCareerRequirement(attr);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemRequirement")
}

// The grow weapon's version of the requirements. It takes the level from the item's grow data and
// shows no level line without it. Maker, lowered level and guild rank do not appear here; the
// experience line follows the level.
void KOrvanTipReferenceData::Tip_AddItemRequirement_GW(const SITEMATTR* attr, const SItemTipArgument* arg) {
    K_GUARD_BEGIN
    const KPlayerFace main = GenMainPlayer();
    const KColor white = GenC(TipColors::kWhite);
    const KColor red = GenC(TipColors::kRed);
    KBasicString text;
    if (attr->dwItemUseFlag & 0x20) {
        text = CPlayerAttrManager::Instance()->GetStrRace(attr->byRace);
        text += u" ";
        text += GenText(14248);
        AddNewLineTipString(text, main && main.GetRace() != attr->byRace ? red : white, 0, 0);
    }
    const CCompItemData* item = GenArgItem(arg);
    if ((attr->dwItemUseFlag & 0x08) && item && (attr->dwSystemFunctionFlag & kTipSysGrowWeapon) &&
        !item->IsGrowWeaponEmpty()) {
        const int32_t value = item->pGrowWeapon->byLev;
        text.Empty();
        text += GenText(13909);
        text += u" ";
        text += TipNumber(value);
        const KColor colour =
            value > 100 ? GenC(TipColors::kGreen) : (main && value > main.GetLev() ? red : white);
        AddNewLineTipString(text, colour, 0, 0);
    }
    if (item) Tip_AddGrowWeapon_ExpLine(item);
    Tip_AddItemMaxLevelRequirement(attr);
    if (!Tip_AddItemExploitRankRequirement(attr)) return;
    Tip_AddItemCareerRequirement(attr);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemRequirement_GW")
}

// Reads byRequirement as the highest level that may use the equipment, with 0 for no limit. A
// limit of 30 is white at level 30 and red at 31. Unlike the other requirement lines, this one is
// left out when there is no main player.
void KOrvanTipReferenceData::Tip_AddItemMaxLevelRequirement(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    const KPlayerFace main = GenMainPlayer();
    const int32_t c = attr->wClassify;
    // Equipment classes 106 and 115 are left out, so they never show a maximum level. The
    // equipment look-up is not even made for them.
    const bool maxClass = c <= 15 || (c >= 100 && c <= 105) || (c >= 107 && c <= 114) || c == 116;
    const SEQUIPMENTATTR* equip = maxClass ? GenEquipAttr(attr->unItemID) : nullptr;
    if (!equip || equip->byRequirement == 0 || !main) return;
    KBasicString text;
    text += GenText(14281);
    text += u" ";
    text += TipNumber(equip->byRequirement);
    AddNewLineTipString(text, GenC(equip->byRequirement < main.GetLev() ? TipColors::kRed : TipColors::kWhite), 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemMaxLevelRequirement")
}

// Returns 1 when the caller may go on, also when the item asks for no rank, and 0 when the rank's
// record is missing. The line is red when the item's rank number is above the player's.
int32_t KOrvanTipReferenceData::Tip_AddItemExploitRankRequirement(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    if (!(attr->dwItemUseFlag & 0x04)) return 1;
    SExploitRankData* rank = nullptr;
    if (CBattleGroundManager::Exists()) CBattleGroundManager::Instance()->GetExploitRank(attr->byMinRank, rank);
    if (!rank) {
        DebugChat(u"Debug: Tip_AddItemRequirement GetExploitRank()");
        return 0;
    }
    const KPlayerFace main = GenMainPlayer();
    KBasicString text;
    text += GenText(14250);
    text += u" ";
    text += rank->strName;
    const bool short_ = main && attr->byMinRank > main.GetExploitRank();
    AddNewLineTipString(text, GenC(short_ ? TipColors::kRed : TipColors::kWhite), 0, 0);
    return 1;
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemExploitRankRequirement")
}

void KOrvanTipReferenceData::Tip_AddItemGuildRankRequirement(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    if (!(attr->dwItemUseFlag & 0x400)) return;
    // Without a guild manager the player holds no rank (6).
    int32_t rank = 6;
    SGuildItemHooks::MainPlayerRank(rank);
    // The list names the permitted ranks one by one; it is no threshold. A player whose rank lies
    // between two listed ones is refused, and an empty list refuses everybody.
    bool allowed = false;
    for (uint8_t value : attr->vecbyValueList1)
        if (int32_t(value) == rank) allowed = true;
    if (allowed)
        AddNewLineTipString(3183u, GenC(TipColors::kWhite), 0, 0);
    else
        AddNewLineTipString(3184u, GenC(TipColors::kRed), 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemGuildRankRequirement")
}

void KOrvanTipReferenceData::Tip_AddItemCareerRequirement(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    if (attr->pbCareer[0]) return;
    KBasicString text = GenText(14270);
    // Bounded by career 33 and by the size of the list, so a shorter list is not read past its
    // end. The names of the permitted careers are joined into one line.
    for (uint32_t career = 1; career <= 33 && career < attr->pbCareer.size(); ++career) {
        if (!attr->pbCareer[career]) continue;
        text += u" ";
        if (CCareerManager::Exists())
            text += CCareerManager::Instance()->GetCareerName(career);
        else
            text += u"No Such Career";
    }
    const KPlayerFace main = GenMainPlayer();
    const uint32_t own = main ? main.GetCareer() : 0u;
    // The player's career is checked against the list's size before it is used as an index; one
    // beyond the end counts as not permitted. Without a main player the line stays white.
    const bool fits = !main || (own < attr->pbCareer.size() && attr->pbCareer[own]);
    AddNewLineTipString(text, GenC(fits ? TipColors::kWhite : TipColors::kRed), 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemCareerRequirement")
}

void KOrvanTipReferenceData::Tip_AddItemRareLevel(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    AddNewLine();
    // Levels 0 to 6 have the texts 18500 to 18506, so level 3 shows 18503. Higher levels would run
    // into unrelated string ids and are stopped here. The line break above has been added by then
    // in either case.
    if (attr->byRareLevel >= 7) {
        if (IsDebugOutputOn())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: Tip_AddItemRareLevel() byRareLevel=%d",
                                                            int32_t(attr->byRareLevel));
        return;
    }
    const uint32_t id = 18500u + attr->byRareLevel;
    if (!AddTipString(id, 8 * CharWidth(), 0, GenC(TipColors::kWhite), 1, 0) && IsDebugOutputOn())
        CStringInfoManager::Instance()->ShowGameMessage(u"Debug: Tip_AddItemRareLevel() nStringID=%d", int32_t(id));
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemRareLevel")
}

// Shows where an item comes from and what it is for, when the switch is on and the item has an
// information record. The record supplies the counts, and GenItemInfo builds the two texts.
void KOrvanTipReferenceData::Tip_AddItemInfoText(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEITEMINFO)) return;
    const SITEMINFO* info = nullptr;
    if (CItemManager::Instance()->GetItemInfoData(attr->unItemID, info) != 0 || !info) return;
    KBasicString source;
    KBasicString purpose;
    CItemManager::Instance()->GenItemInfo(attr->unItemID, source, purpose);
    const KColor yellow = GenC(TipColors::kYellow);
    const KColor white = GenC(TipColors::kWhite);
    // A heading with the number of entries (set flags plus text ids), then
    // the entries' text; nothing for a list without entries.
    auto block = [&](uint32_t heading, size_t count, const KBasicString& text) {
        if (count == 0) return;
        AddNewLineTipString(heading, kTipWidth, kTipWidth, yellow, 1, 0);
        AddTipString(TipNumber(int64_t(count)), kTipWidth, kTipWidth, white, 1, 0);
        AddNewLineTipString(text, kTipWidth, kTipWidth, white, 1, 0);
    };
    // The count adds the number of set flags to the number of text ids: 2 flags and 3 ids show 5
    // next to the heading. With a count of 0 the whole block, heading included, is left out.
    block(11500, size_t(info->bySourceCount) + info->vecnSourceStringID.size(), source);
    block(11509, size_t(info->byPurposeCount) + info->vecnPurposeStringID.size(), purpose);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemInfoText")
}

// For a rentable item without a running rent: shows the period from the record. 50 hours appear as
// 2 days and 2 hours, and a part that is 0 is dropped, so 48 hours show just the 2 days.
void KOrvanTipReferenceData::Tip_AddItemRent(const SITEMATTR* attr) {
    K_GUARD_BEGIN
    if (!(attr->dwSystemFunctionFlag & kTipSysRentItem)) return;
    const KColor white = GenC(TipColors::kWhite);
    AddBlankLine();
    const CTipManager* tips = CTipManager::Instance();
    // The text 18975 is left out for goods looked at in an open NPC shop. For a backpack item it
    // is shown even while the shop is open.
    if (!(tips->m_bNpcShopOpen && !tips->m_bBackpackItem)) AddNewLineTipString(18975u, white, 0, 0);
    KBasicString& text = Scratch();
    text.Empty();
    text += GenText(18976);
    text += u" ";
    if (attr->wRentHours / 24) {
        text += TipNumber(attr->wRentHours / 24);
        text += GenText(18965);
    }
    if (attr->wRentHours % 24) {
        text += TipNumber(attr->wRentHours % 24);
        text += GenText(18966);
    }
    AddNewLineTipString(text, white, 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemRent")
}

// Shows the running rent of one item: who rented it, the end date and the time left, or that it
// has expired. It returns 0 on each path, also without an item or rent data, so a missing rent
// does not end the tip.
int32_t KOrvanTipReferenceData::Tip_AddItemRent(const SPLAYERITEM& head, const SITEMATTR* attr,
                                                const SItemTipArgument* arg) {
    K_GUARD_BEGIN
    (void)head;
    if (!(attr->dwSystemFunctionFlag & kTipSysRentItem)) return 0;
    AddBlankLine();
    const CCompItemData* item = GenArgItem(arg);
    if (!item) {
        DebugChat(u"DEBUG:KOrvanTipReferenceData::Tip_AddItemRent()has no item");
        return 0;
    }
    if (item->IsRentDataEmpty()) return 0;
    const uint32_t deadline = item->GetRentEnd();
    if (IsDebugOutputOn()) AddDebugLine(KBasicString(u"(Debug)Totle hours before the deadline=") + TipNumber(deadline));
    // Deadlines are kept in hours for some items and in minutes for others. The current time is
    // taken in the same unit, since the comparisons and differences below mix the two values
    // directly.
    const bool byHours = CRentManager::IsRentItem4Hours(attr->unItemID) != 0;
    const CRentManager* rent = CRentManager::Instance();
    const uint32_t now = byHours ? rent->GetNowPassedHours() : rent->GetNowPassedMinute();
    uint32_t remaining = 0;
    if (byHours) {
        // The hours left are turned into minutes so that both kinds use AppendDuration. A deadline
        // of 105 at hour 100 gives 300 minutes. The comparison in front keeps the unsigned
        // difference from wrapping.
        remaining = deadline >= now ? HoursAsMinutes(deadline - now) : 0u;
    } else {
        // Calculated in signed 64 bits so that a deadline in the past gives a negative number, not
        // a huge one. One minute is taken off: a deadline of 110 at minute 100 leaves 9.
        const int64_t left = int64_t(deadline) - int64_t(now) - 1;
        if (left < 0) DebugChat(u"DEBUG:KOrvanTipReferenceData::Tip_AddItemRent()nTotalMinute < 0");
        remaining = left < 0 ? 0u : uint32_t(left);
    }
    // A deadline equal to the current time has not expired. It goes on with 0 minutes remaining
    // and ends with the text for the last hour or minute.
    if (deadline < now) {
        AddNewLineTipString(18985u, GenC(TipColors::kRed), 0, 0);
        return 0;
    }
    const KColor blue = GenC(TipColors::kLightBlue);
    const KPlayerFace main = GenMainPlayer();
    if (IsDebugOutputOn())
        AddDebugLine(KBasicString(u"(Debug)Hirer =") + TipNumber(uint32_t(item->GetRentUID() & 0xFFFFFFFFu)));
    if (main && item->GetRentUID() == main.GetObjectId())
        AddNewLineTipString(18979u, blue, 0, 0);
    else
        AddNewLineTipString(18978u, kTipWidth, kTipWidth, GenC(TipColors::kRed), 1, 0);
    // A date that does not convert ends the section (every u32 converts).
    KBasicString date;
    if (AppendDate(date, deadline, byHours ? 1 : 0) != 0) return 0;
    AddNewLineTipString(date, blue, 0, 0);
    // AppendDuration writes nothing for 0 minutes, so that case needs a text of its own; otherwise
    // the heading would stand without a time.
    if (remaining != 0) {
        KBasicString text;
        text += GenText(18981);
        text += u" ";
        AppendDuration(text, remaining);
        AddNewLineTipString(text, blue, 0, 0);
    } else {
        AddNewLineTipString(byHours ? 18984u : 19000u, blue, 0, 0);
    }
    return 0;
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemRent")
}

// Appends a date made of numbers with unit texts between them, and returns -1 with out unchanged
// when the value does not convert. byHours says whether value counts hours or minutes, and must
// match the way the deadline was stored.
int32_t KOrvanTipReferenceData::AppendDate(KBasicString& out, uint32_t value, int32_t byHours) {
    K_GUARD_BEGIN
    SGameTm tm;
    if (byHours) {
        if (CRentManager::TransHoursTotm(value, tm) != 0) return -1;
        // An hour count carries no minutes, and the hour it names still belongs to the period, so
        // the time is shown as its last minute, for example 14:59.
        tm.tm_min = 59;
    } else if (CRentManager::TransMinuteTotm(value, tm) != 0) {
        return -1;
    }
    CStringInfoManager* strings = CStringInfoManager::Instance();
    auto add = [&](uint32_t n) {
        const SStringInfo* info = nullptr;
        // A text that is missing from the table is skipped and the numbers around it are still
        // written.
        if (strings->GetStringInfo(n, info) == 0 && info && info->m_pstrText) out += *info->m_pstrText;
    };
    add(18980);
    out += u" ";
    // The fields follow the C tm convention, years since 1900 and months from 0, so 124 and 0 are
    // shown as 2024 and 1.
    out += TipNumber(tm.tm_year + 1900);
    add(18959);
    out += TipNumber(tm.tm_mon + 1);
    add(18960);
    out += TipNumber(tm.tm_mday);
    add(18961);
    out += TipNumber(tm.tm_hour);
    add(18962);
    out += TipNumber(tm.tm_min);
    add(18963);
    out += u" ";
    add(18964);
    return 0;
    K_GUARD_END(u"KOrvanTipReferenceData::AppendDate")
}

// Splits minutes into days, hours and minutes and drops the parts that are 0. 1500 gives 1 day and
// 1 hour, and 1440 just 1 day. For 0 nothing is appended, so callers handle that case before they
// get here.
void KOrvanTipReferenceData::AppendDuration(KBasicString& out, uint32_t minutes) {
    K_GUARD_BEGIN
    CStringInfoManager* strings = CStringInfoManager::Instance();
    auto add = [&](uint32_t n) {
        const SStringInfo* info = nullptr;
        if (strings->GetStringInfo(n, info) == 0 && info && info->m_pstrText) out += *info->m_pstrText;
    };
    if (minutes / 1440u) {
        out += TipNumber(minutes / 1440u);
        add(18965);
    }
    if ((minutes / 60u) % 24u) {
        out += TipNumber((minutes / 60u) % 24u);
        add(18966);
    }
    if (minutes % 60u) {
        out += TipNumber(minutes % 60u);
        add(18963);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::AppendDuration")
}

// Concerns items with byFunction 2 and shows their dye colour in debug output only. It returns 0
// on each path, and the caller does not use the result.
int32_t KOrvanTipReferenceData::Tip_AddItemPetColor(const SPLAYERITEM& head, const SITEMATTR* attr,
                                                    const SItemTipArgument* arg) {
    K_GUARD_BEGIN
    (void)head;
    if (attr->byFunction != 2 || !arg) return 0;
    const CCompItemData* item = arg->pItem;
    if (!item) {
        DebugChat(u"Debug: KOrvanTipReferenceData::Tip_AddItemPetColor()has no item");
        return 0;
    }
    if (item->IsDyeColorEmpty() || !IsDebugOutputOn()) return 0;
    KBasicString text(u"(Debug)To dye riding Pet Color R");
    text += TipNumber(item->GetDyeColor1());
    text += u" G";
    text += TipNumber(item->GetDyeColor2());
    text += u" B";
    text += TipNumber(item->GetDyeColor3());
    // The line is drawn in the very colour it describes, so the three numbers can be compared with
    // how they look.
    AddNewLineTipString(text, KColor(255, item->GetDyeColor1(), item->GetDyeColor2(), item->GetDyeColor3()), 0, 0);
    return 0;
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemPetColor")
}

// Shows the running unbind period of the item. The item carries just an index; the record lies
// with the main player, and without it the section adds nothing. Tip_AddItemBind asks for the same
// record to decide whether an earlier unbind still holds.
void KOrvanTipReferenceData::Tip_AddItemPaymentUnbind(const SItemTipArgument* arg) {
    K_GUARD_BEGIN
    const CCompItemData* item = GenArgItem(arg);
    const KPlayerFace main = GenMainPlayer();
    if (!item || !main) return;
    const int32_t index = item->nPaymentUnbindIdx;
    const SPaymentUnbindData* unbind = main.GetPaymentUnbindData(index);
    if (!unbind) return;
    if (IsItemInfoMode())
        AddDebugLine(KBasicString(u"(Debug)PaymentUnbind PaymentUnbindDataIndex=") + TipNumber(index));
    AddBlankLine();
    if (IsItemInfoMode())
        AddDebugLine(KBasicString(u"(Debug)PaymentUnbind EHour=") + TipNumber(int64_t(unbind->dwEndHour)));
    const KColor blue = GenC(TipColors::kLightBlue);
    AddNewLineTipString(19066u, blue, 0, 0);
    const uint32_t now = CRentManager::Instance()->GetNowPassedHours();
    // The comparison keeps the unsigned subtraction from wrapping. An end at hour 500 seen at hour
    // 498 gives 120 minutes, shown as 2 hours; seen at hour 500 it gives 0 and the text for the
    // last hour.
    if (unbind->dwEndHour >= now) {
        // Whole hours left, shown in minutes; the last hour has its own text.
        const uint32_t minutes = HoursAsMinutes(unbind->dwEndHour - now);
        if (minutes == 0) {
            AddNewLineTipString(18984u, blue, 0, 0);
        } else {
            KBasicString text;
            text += GenText(19067);
            text += u" ";
            AppendDuration(text, minutes);
            AddNewLineTipString(text, blue, 0, 0);
        }
    } else {
        AddNewLineTipString(18985u, GenC(TipColors::kRed), 0, 0);
    }
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemPaymentUnbind")
}

// Goes by the item named in the argument's unTargetItemID, not by the head. It adds lines if that
// item is of class 519; the battle ticket version below looks for class 524.
void KOrvanTipReferenceData::Tip_AddItemTimeLimitTicket(const SItemTipArgument* arg) {
    K_GUARD_BEGIN
    if (!arg || !arg->pItem) return;
    const SITEMATTR* target = GenItemAttr(arg->unTargetItemID);
    if (!target || target->wClassify != 519) return;
    Tip_AddTicketLines(arg, target);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemTimeLimitTicket")
}

void KOrvanTipReferenceData::Tip_AddItemTimeLimitBattleTicket(const SItemTipArgument* arg) {
    K_GUARD_BEGIN
    if (!arg || !arg->pItem) return;
    const SITEMATTR* target = GenItemAttr(arg->unTargetItemID);
    // Battle tickets need argument 2 of their record to be 0 as well; with another value they get
    // no time lines.
    if (!target || target->wClassify != 524 || target->GetArgument(2) != 0) return;
    Tip_AddTicketLines(arg, target);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemTimeLimitBattleTicket")
}

// Shared by both kinds of ticket. Without a ticket record it shows the period the ticket would
// give, from the target item's record. With one it shows the end date and the time left, or that
// the ticket has expired.
void KOrvanTipReferenceData::Tip_AddTicketLines(const SItemTipArgument* arg, const SITEMATTR* target) {
    K_GUARD_BEGIN
    const KColor white = GenC(TipColors::kWhite);
    const KColor blue = GenC(TipColors::kLightBlue);
    const KPlayerFace main = GenMainPlayer();
    const int32_t index = arg->pItem->nTimeLimitTicketIdx;
    // The player's record is asked for when nAreaType is 0 and there is a main player. A ticket
    // found therefore also proves that main is valid for the calls to main.Get() below.
    const STimeLimitTicketData* ticket =
        arg->nAreaType == 0 && main ? main.GetTimeLimitTicketData(index) : nullptr;
    if (IsItemInfoMode())
        AddDebugLine(KBasicString(u"(Debug)TimeLimitTicket TimeLimitTicketDataIndex=") + TipNumber(index));
    AddBlankLine();
    if (IsDebugOutputOn())
        AddDebugLine(KBasicString(u"(Debug)TimeLimitTicket InsID=") + TipNumber(target->GetArgument(0)));
    CStringInfoManager* strings = CStringInfoManager::Instance();
    KBasicString text;
    auto add = [&](uint32_t n) {
        const SStringInfo* found = nullptr;
        if (strings->GetStringInfo(n, found) == 0 && found && found->m_pstrText) text += *found->m_pstrText;
    };
    if (!ticket) {
        AddNewLineTipString(18975u, white, 0, 0);
        add(19003);
        text += u" ";
        // Argument 1 is the period in hours, split as in the rent section: 30 gives 1 day and 6
        // hours.
        const int32_t hours = target->GetArgument(1);
        if (hours / 24) {
            text += TipNumber(hours / 24);
            add(18965);
        }
        if (hours % 24) {
            text += TipNumber(hours % 24);
            add(18966);
        }
        AddNewLineTipString(text, white, 0, 0);
        return;
    }
    const CRentManager* rent = CRentManager::Instance();
    const int32_t state = rent->CheckTimeLimitTicketState(main.Get(), arg->unTargetItemID, arg->byAreaIndex);
    int32_t left = rent->GetRemainMinute_TimeLimitTicket(main.Get(), index);
    // An answer of -1 is treated as no time left. Above 1, a minute is taken off, as the rent
    // section does, so 61 becomes 60; a single minute is kept and still shown as 1.
    if (left == -1) left = 0;
    if (left > 1) left -= 1;
    // The state, not the minutes left, decides whether the ticket still runs. For any state but 1
    // the expired text is the last line, and neither date nor time left follows.
    if (state != 1) {
        AddNewLineTipString(18985u, GenC(TipColors::kRed), 0, 0);
        return;
    }
    AddNewLineTipString(8157u, blue, 0, 0);
    KBasicString date;
    if (AppendDate(date, ticket->dwEndMinute, 0) != 0) return;
    AddNewLineTipString(date, blue, 0, 0);
    // With more than a day left the odd minutes are dropped: 1505 shows as 1 day and 1 hour. This
    // is why the parts are written here and not by AppendDuration, which would add the 5 minutes.
    if (left > 1440) {
        add(8158);
        text += u" ";
        if (left / 1440) {
            text += TipNumber(left / 1440);
            add(18965);
        }
        if ((left / 60) % 24) {
            text += TipNumber((left / 60) % 24);
            add(18966);
        }
    } else if (left >= 1) {
        add(8158);
        text += u" ";
        if ((left / 60) % 24) {
            text += TipNumber((left / 60) % 24);
            add(18966);
        }
        if (left % 60) {
            text += TipNumber(left % 60);
            add(18963);
        }
    } else {
        // The text for the last minute is a run of one string id: left out,
        // with its line break, when the table has no text for it.
        AddNewLineTipString(19000u, blue, 0, 0);
        return;
    }
    AddNewLineTipString(text, blue, 0, 0);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddTicketLines")
}

// Adds a picture and text for each listed socket, then the stone's add-ons. Returns 0 also when
// there is no argument or item. It returns 1 when a record is missing, and both equipment branches
// then give up the tip with -1.
int32_t KOrvanTipReferenceData::Tip_AddItemMountStone(const SPLAYERITEM& head, const SItemTipArgument* arg) {
    K_GUARD_BEGIN
    if (!arg) return 0;
    const CCompItemData* item = arg->pItem;
    if (!item) {
        DebugChat(u"DEBUG:KOrvanTipReferenceData::Tip_AddItemMountStone()has no item");
        return 0;
    }
    const int32_t count = item->GetMountStoneCount();
    if (count != 0) AddNewLine();
    const bool debug = IsDebugOutputOn();
    const KColor white = GenC(TipColors::kWhite);
    for (int32_t k = 0; k < count; ++k) {
        const uint16_t stone = item->GetMountStone_StoneID(k);
        // The marker for a socket that has been punched but holds no stone. It must be caught
        // before the look-up, where a missing record would end the tip.
        if (stone == 0xFFFE) {
            AddNewLineImage(KBasicString(u"INLAY.INLAY005"), 24, 24, 0, 15, 15);
            AddTipString(19311u, white, 0, 0);
            if (debug)
                AddDebugLine(KBasicString(u"(Debug)[") + TipNumber(k) + KBasicString(u"]MountID=") + TipNumber(65534) +
                             KBasicString(u" HadPunch"));
            continue;
        }
        const SMOUNTSTONEDATA* data = nullptr;
        if (CItemManager::Instance()->GetMountStoneData(stone, data) != 0 || !data) {
            DebugChat(u"Debug:KOrvanTipReferenceData::Tip_AddItemMountStone() GetMountStoneData");
            return 1;
        }
        // A mount stone's id is also an item id, so the icon and the name come from its item row
        // while the add-ons come from the stone row.
        const SITEMATTR* stoneAttr = GenItemAttr(stone);
        if (!stoneAttr) return 1;
        AddNewLineImage(stoneAttr->strIconName, 32, 32, 0, 15, 15);
        AddTipString(19306u, white, 0, 0);
        // A new set for each stone, so its lines list that stone's add-ons and not a running total
        // over the sockets.
        SConstSet addOns;
        for (const SADDONDATA& entry : data->vecAddOn) {
            const std::pair<int32_t, int32_t> pair{int32_t(entry.unType), entry.nValue};
            SConstSet::AddAdditiveList(addOns, &pair, 1);
        }
        Tip_AddEquipAddonAll4OnlyID(addOns, GenC(TipColors::kMagenta), 0);
        if (debug)
            AddDebugLine(KBasicString(u"(Debug)[") + TipNumber(k) + KBasicString(u"]MountID=") + TipNumber(stone) +
                         KBasicString(u" ") + stoneAttr->strItemName);
    }
    if (debug) {
        const SEQUIPMENTATTR* equip = GenEquipAttr(head.GetItemID());
        if (!equip) return 1;
        // The same choice as in KOrvanItemSocketDlgBase::SocketLimit: the item's own value when
        // the switch is on, otherwise the record's. The two should be changed together, or the
        // debug lines and the socket windows will disagree.
        const int32_t maximum = CSysFunctionManager::IsSwitchOn(FO_EQUIPIDENTIFYNPC)
                                    ? int32_t(item->GetEquipInfo_AdditiveValue(4))
                                    : equip->nMaxHole;
        // Lists the sockets not yet punched, starting after the ones the item has. The fixed bound
        // of 64 keeps an odd maximum from filling the tip with lines.
        for (int32_t i = count; i < maximum && i < 64; ++i)
            AddDebugLine(KBasicString(u"(Debug)[") + TipNumber(i) + KBasicString(u"]Mount NoPunch"));
    }
    return 0;
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemMountStone")
}

// The price is of use while selling, so it needs both an open NPC shop and an item from the
// backpack. The amount itself comes through the shop's hook and is not worked out here.
void KOrvanTipReferenceData::Tip_AddItemSellPrice(const SITEMATTR* attr, const SPLAYERITEM& head) {
    K_GUARD_BEGIN
    const CTipManager* tips = CTipManager::Instance();
    if (!tips->m_bNpcShopOpen || !tips->m_bBackpackItem) return;
    // Bit 0x10 also produces the forbidden-action text 14100 in Tip_AddItemForbid, so such an item
    // has that line in place of a price.
    if (attr->dwUserFunctionFlag & 0x10) return;
    const KColor gold = GenC(TipColors::kGold);
    AddBlankLine();
    AddNewLineTipString(18933u, gold, 0, 0);
    int64_t price = 0;
    if (SNpcShopHooks::SellPrice(head, price) != 0) return;
    const KBasicString text = TipNumber(price);
    // The run's width is measured from the number's own text, and its colour depends on the size
    // of the amount.
    AddTipString(text, TextWidth(text, 14), 0, GetMoneyAmountDifferColor(text), 0, 1);
    KBasicString unit(u"(");
    const SStringInfo* info = nullptr;
    if (CStringInfoManager::Instance()->GetStringInfo(6600, info) == 0 && info) unit += *info->m_pstrText;
    unit += u")";
    AddTipString(unit, gold, 0, 1);
    K_GUARD_END(u"KOrvanTipReferenceData::Tip_AddItemSellPrice")
}

// ---- CItemManager --------------------------------------------------------------------------------------------------

void CItemManager::GetUserFunctionFlagStringID(uint32_t flags, std::vector<int32_t>& out) {
    K_GUARD_BEGIN
    for (int32_t bit = 0; bit < 6; ++bit)
        if (flags & (1u << bit)) out.push_back(14096 + bit);
    K_GUARD_END(u"CItemManager::GetUserFunctionFlagStringID")
}
