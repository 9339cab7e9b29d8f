// CItemMergeManager (items/ItemMergeManager.h): the rules the merge
// windows ask before a request goes out: the next merge level, protective
// stones, payment and the detail texts, and the attribute a set gives. They
// read the item records, the backpack, the player and the attribute sets,
// so they are defined with the item area.
#include "base/StringInfoManager.h"

#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "render/KRenderInterface.h"
#include "skills/ConstSet.h"
#include "ui/KLayoutReader.h"
#include "ui/KWindowManager.h"

namespace {

// Answers what the merge windows need before a request: the next level, whether a stone or payment
// suffices, and the texts that describe the result. The level queries first find the equipment in
// the backpack or among worn items, then decode its merge id. The detail functions fill one
// SDetailParts through DetailHead and DetailAttribute, then build a title and a value range from
// it. Lookups go through small helpers that turn a missing manager or record into null or empty
// text. The level and payment queries return 0 on success and a reason code otherwise, whereas the
// stone checks return 1 for acceptable.
void RuleDebug(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}
void RuleDebug(const char16_t* text, int32_t value) {
    KBasicString line;
    line.sprintf(u"%s%d", text, value);
    RuleDebug(line);
}

// Folds id 0, an absent item manager and a failed lookup into one null result, so callers need a
// single test.
const SITEMATTR* MergeRuleItem(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}

// Without a string manager the result is an empty text, so a label can be blank without the
// calling function failing.
KBasicString MergeRuleText(int32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), out);
    return out;
}

KBasicString MergeRuleUIText(int32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &out);
    return out;
}

// The merge id of the equipment or of its extended slot; false when the slot
// has no record.
bool SlotMergeId(const CCompItemData& equip, int32_t slot, uint16_t& id, uint16_t& value) {
    // Slot 0 or below means the item's own merge, which is stored on the item itself and not in
    // the extended list.
    if (slot <= 0) {
        id = equip.GetMergeID();
        value = equip.GetMergeValue();
        return true;
    }
    // The list may be absent, shorter than the slot number or hold a null entry. All three are
    // tested, in this order, before the entry is read; id and value stay unchanged on false.
    if (!equip.pvecpExtMergeInfo || slot >= equip.pvecpExtMergeInfo->Count() || !(*equip.pvecpExtMergeInfo)[slot])
        return false;
    id = (*equip.pvecpExtMergeInfo)[slot]->wMergeID;
    value = (*equip.pvecpExtMergeInfo)[slot]->wMergeValue;
    return true;
}

// Merging the same type again raises the level by one, and a different type starts over at 1. For
// 13407, new type 13 gives 8 and new type 12 gives 1. Id 0 decodes to type 26 and level 0, so an
// unmerged item also gets 1. Returns 16 for an undecodable id and 5 at the level cap; outLev is
// written only when the result is 0.
int32_t MergeRuleNextLevel(int32_t& outLev, uint16_t mergeId, int32_t newMergeType) {
    int32_t type = 26, level = 0;
    if (CItemMergeManager::GetMargeTypeByMergeID(mergeId, type) != 0) {
        RuleDebug(u"Debug：GenerateNewMergeLev() MergeID, wMergeID=", mergeId);
        return 16;
    }
    if (CItemMergeManager::GetMargeLevByMergeID(mergeId, level) != 0) {
        RuleDebug(u"Debug：GenerateNewMergeLev() Lev, wMergeID=", mergeId);
        return 16;
    }
    if (type == newMergeType) {
        // 12 is the highest level a merge id can carry, so 13412 with type 13 stops here. A
        // different type is still accepted on a level 12 item, since it takes the other branch.
        if (level >= 12) return 5;
        outLev = level + 1;
    } else {
        outLev = 1;
    }
    return 0;
}

// The equipment the merge windows name: the n-th backpack slot holding the
// item id (source 1), or the worn slot (source 2, with the switch on).
CCompItemData* MergeRuleEquipment(KPlayerBase* player, uint32_t itemId, int32_t index, int32_t source) {
    if (!player) return nullptr;
    // With the switch off the caller's source is ignored and the backpack is searched, even if
    // source is 2.
    int32_t where = CSysFunctionManager::SwitchValue(FO_ENABLEMERGEIDENTIFYFROMEQUIPED) ? source : 1;
    if (where == 2) {
        CCompItemData* worn = nullptr;
        // GetDollEquip reports success as 100, not 0. The item id is compared as well, because
        // index names a worn position and the item there may no longer be the one the window was
        // opened with.
        if (KPlayerFace(player).GetDollEquip(index, worn) != 100 || !worn || worn->GetItemID() != itemId) {
            KBasicString line;
            line.sprintf(u"Debug：GenerateNewMergeLev() Equiped unOriginEquipID=%d, nOriginEquipIdx=%d", int32_t(itemId),
                         index);
            RuleDebug(line);
            return nullptr;
        }
        return worn;
    }
    // With the switch on, a source other than 1 or 2 finds nothing, and no debug line is written.
    if (where != 1) return nullptr;
    CItemAreaMain* area = KPlayerFace(player).GetItemAreaMain();
    CCompItemData* found = nullptr;
    // A failed search resets the pointer, so anything the call may have left in it is not used.
    if (area && area->GetItemByIDIndex(itemId, index, found) != 0) found = nullptr;
    if (!found) {
        KBasicString line;
        line.sprintf(u"Debug：GenerateNewMergeLev() unOriginEquipID=%d, nOriginEquipIdx=%d", int32_t(itemId), index);
        RuleDebug(line);
    }
    return found;
}

}  // namespace

// Walks the token table in order and copies the first row whose attribute is nonzero in the set.
// If a set has several such attributes, the table order decides and the rest are ignored. On -1,
// out is unchanged.
int32_t CItemMergeManager::GetAddiTokenDataByCapInfo(const SConstSet& set, SAdditiveToken& out) const {
    K_GUARD_BEGIN
    const SAdditiveToken* rows = AdditiveTokens();
    for (int32_t k = 0; k < kAdditiveTokenCount; ++k)
        if (set.GetValue(rows[k].nType) != 0) {
            out = rows[k];
            return 0;
        }
    RuleDebug(KBasicString(u"Debug:CItemMergeManager::GetAddiTokenDataByCapInfo() FindAttr"));
    return -1;
    K_GUARD_END(u"CItemMergeManager::GetAddiTokenDataByCapInfo")
}

// Works on the item's own merge id. Result 1 means the equipment was not found, which covers a
// null player; the other codes come from MergeRuleNextLevel.
int32_t CItemMergeManager::GenerateNewMergeLev(int32_t& outLev, KPlayerBase* player, uint32_t equipItemId,
                                               int32_t equipIndex, int32_t newMergeType, int32_t source) {
    K_GUARD_BEGIN
    CCompItemData* equip = MergeRuleEquipment(player, equipItemId, equipIndex, source);
    if (!equip) return 1;
    return MergeRuleNextLevel(outLev, equip->GetMergeID(), newMergeType);
    K_GUARD_END(u"CItemMergeManager::GenerateNewMergeLev")
}

int32_t CItemMergeManager::GenerateNewMergeLev(int32_t& outLev, KPlayerBase* player, uint32_t equipItemId,
                                               int32_t equipIndex, int32_t newMergeType, int32_t source,
                                               int32_t extSlot) {
    K_GUARD_BEGIN
    CCompItemData* equip = MergeRuleEquipment(player, equipItemId, equipIndex, source);
    if (!equip) return 1;
    // The slot's record as the item keeps it: an item that carries no
    // extended merges yet has empty records for every kind the game has (an
    // unmerged slot, level 1 next); a slot past those kinds has none.
    SEXTMERGEINFO* record = nullptr;
    // A missing record gives 16, the same code as an undecodable id, while an empty record counts
    // as unmerged and continues to level 1.
    if (equip->GetExtMergeInfo(extSlot, &record) != 0 || !record) return 16;
    return MergeRuleNextLevel(outLev, record->wMergeID, newMergeType);
    K_GUARD_END(u"CItemMergeManager::GenerateNewMergeLev")
}

// Takes the level being merged to, not the current one. The stone's argument 2 is the highest
// level it covers, so a stone with 8 passes for level 8 and below. A stone id of 0 has no record
// and gives 0, unlike in the equipment overload.
int32_t CItemMergeManager::CheckAntiDestroyStoneLev(int32_t mergeLev, uint32_t stoneItemId) {
    K_GUARD_BEGIN
    const SITEMATTR* stone = MergeRuleItem(stoneItemId);
    return stone && stone->GetArgument(2) >= mergeLev ? 1 : 0;
    K_GUARD_END(u"CItemMergeManager::CheckAntiDestroyStoneLev")
}

int32_t CItemMergeManager::CheckAntiDestroyStoneLev(const CCompItemData* equip, uint32_t stoneItemId) {
    K_GUARD_BEGIN
    if (!equip || stoneItemId == 0) return 1;
    int32_t level = 0;
    if (GetMargeLevByMergeID(equip->GetMergeID(), level) != 0) return 0;
    const SITEMATTR* stone = MergeRuleItem(stoneItemId);
    if (!stone) return 0;
    // The stone must cover the level after the current one: equipment at 13407 is level 7 and
    // needs an argument of at least 8. An unmerged item has level 0 and needs 1.
    return stone->GetArgument(2) >= level + 1 ? 1 : 0;
    K_GUARD_END(u"CItemMergeManager::CheckAntiDestroyStoneLev")
}

// Here the stone's argument 0 must equal the target level exactly. A stone for level 8 is refused
// at level 7 as well as at 9, unlike the anti-destroy check, which accepts anything up to its
// limit.
int32_t CItemMergeManager::CheckAssureValueStoneLev(int32_t mergeLev, uint32_t stoneItemId) {
    K_GUARD_BEGIN
    const SITEMATTR* stone = MergeRuleItem(stoneItemId);
    return stone && stone->GetArgument(0) == mergeLev ? 1 : 0;
    K_GUARD_END(u"CItemMergeManager::CheckAssureValueStoneLev")
}

int32_t CItemMergeManager::CheckAssureValueStoneLev(const CCompItemData* equip, uint32_t stoneItemId) {
    // As in the anti-destroy overload, an empty choice passes, while the overload taking a level
    // answers 0 for stone id 0.
    K_GUARD_BEGIN
    if (!equip || stoneItemId == 0) return 1;
    int32_t level = 0;
    if (GetMargeLevByMergeID(equip->GetMergeID(), level) != 0) return 0;
    const SITEMATTR* stone = MergeRuleItem(stoneItemId);
    if (!stone) return 0;
    // Equality with the next level: an item at level 7 takes a stone whose argument 0 is 8 and no
    // other.
    return stone->GetArgument(0) == level + 1 ? 1 : 0;
    K_GUARD_END(u"CItemMergeManager::CheckAssureValueStoneLev")
}

// Validates its input first (16), then materials (7), then gold (9), so a player short of both is
// told about materials. The scroll type and equipment are checked for validity but do not affect
// the cost, which comes wholly from the merge row of mergeId. It reads the backpack and gold
// without taking anything.
int32_t CItemMergeManager::CheckMergePay_Material(KPlayerBase* player, int32_t scrollType, uint32_t equipItemId,
                                                  uint16_t mergeId) const {
    K_GUARD_BEGIN
    if (!player) {
        RuleDebug(KBasicString(u"DEBUG:CheckMergePay_Material, Player=Null"));
        return 16;
    }
    if (scrollType < 0 || scrollType > 12) {
        RuleDebug(u"Debug：CheckMergePay_Material() eMergeScrollType=", scrollType);
        return 16;
    }
    if (!MergeRuleItem(equipItemId)) {
        RuleDebug(u"Debug：CheckMergePay_Material() unOriginEquipID=", int32_t(equipItemId));
        return 16;
    }
    const SItemMergeData* row = nullptr;
    if (GetMergeData(mergeId, row) != 0 || !row) {
        RuleDebug(u"Debug：CheckMergePay_Material() wMergeID=", mergeId);
        return 16;
    }
    const CItemAreaMain* area = KPlayerFace(player).GetItemAreaMain();
    // The limit of 5 caps the index even if the row's nOptionCount is larger. With a count of 0 no
    // material is asked for, and gold alone decides.
    for (int32_t i = 0; i < row->nOptionCount && i < 5; ++i) {
        const uint32_t id = row->unzMaterialItemID[i];
        if (!MergeRuleItem(id)) {
            KBasicString line;
            line.sprintf(u"Debug：CheckMergePay_Material() Index%d, unzMaterialItemID%d", i, int32_t(id));
            RuleDebug(line);
            return 16;
        }
        // A player without an item area counts as lacking the material, so this gives 7 and not
        // 16.
        if (!area || area->GetTotalPushedByItemID(id) < int32_t(row->zwMaterialCount[i])) return 7;
    }
    // The switch's value is passed on as the gold type itself, not used as a yes or no.
    const int32_t goldType = CSysFunctionManager::SwitchValue(FO_SETMERGENPCGOLDTYPE);
    return KPlayerFace(player).CheckSufficientGoldByGoldType(int64_t(row->nPayGold), nullptr, 0, goldType) ? 0 : 9;
    K_GUARD_END(u"CItemMergeManager::CheckMergePay_Material")
}

// Formats a lower and an upper value according to the attribute kind. Kind 2 stores tenths of a
// percent: 15 and 30 with connector "~" give "1.5% ~ 3.0%". Kind 1 stores whole percents: 5 and 10
// give "5% ~ 10%". Another kind, or a failed kind lookup, returns -1.
int32_t CItemMergeManager::ComposeRangeText(int32_t mergeType, int32_t lower, int32_t upper,
                                            const KBasicString& connector, KBasicString& out) {
    K_GUARD_BEGIN
    int32_t kind = 0;
    if (GetMergeAttrKind(uint32_t(mergeType), kind) != 0) return -1;
    KBasicString text;
    if (kind == 2) {
        text.sprintf(u"%1.1f%%", double(lower) / 10.0);
        KBasicString high;
        high.sprintf(u"%1.1f%%", double(upper) / 10.0);
        text += u" ";
        text += connector;
        text += u" ";
        text += high;
    } else if (kind == 1) {
        text.sprintf(u"%d%% ", lower);
        text += connector;
        KBasicString high;
        high.sprintf(u" %d%%", upper);
        text += high;
    } else {
        return -1;
    }
    // The text is built in a local and assigned last, so a failure leaves the caller's text as it
    // was.
    out = text;
    return 0;
    K_GUARD_END(u"CItemMergeManager::ComposeRangeText")
}

namespace {

// What the text forms share: the item, row, scroll name, level, merge type
// and the attribute label. false (with its debug line) at the first miss.
struct SDetailParts {
    // This pointer and row start null and are set by DetailHead; the title functions read item
    // without a test, so they must run after DetailHead has returned true.
    const SITEMATTR* item = nullptr;
    const SItemMergeData* row = nullptr;
    KBasicString scroll;
    int32_t level = 0;
    // 26 is the no-merge type and holds until DetailAttribute decodes the id; the range text needs
    // the decoded value.
    int32_t mergeType = 26;
    KBasicString attribute;
};

// Fills the item, row, scroll name and level, stopping at the first miss, so parts may be half
// filled on false. The english flag selects the second set of scroll names.
bool DetailHead(const CItemMergeManager& merges, int32_t scrollType, uint16_t mergeId, uint32_t itemId, bool english,
                SDetailParts& parts) {
    parts.item = MergeRuleItem(itemId);
    if (!parts.item) {
        RuleDebug(u"Debug：ComposeItemMergeDetail() unOriginEquipID=", int32_t(itemId));
        return false;
    }
    if (merges.GetMergeData(mergeId, parts.row) != 0 || !parts.row) {
        RuleDebug(u"Debug：ComposeItemMergeDetail() wMergeID=", mergeId);
        return false;
    }
    const int32_t rc = english ? CItemMergeManager::GetMergeScrollName2(scrollType, parts.scroll)
                               : CItemMergeManager::GetMergeScrollName(scrollType, parts.scroll);
    if (rc != 0) {
        RuleDebug(u"Debug：ComposeItemMergeDetail() eMergeScrollType=", scrollType);
        return false;
    }
    // No debug line is added here because GetMargeLevByMergeID writes its own when the level part
    // is bad.
    return CItemMergeManager::GetMargeLevByMergeID(mergeId, parts.level) == 0;
}

// Reaches the label in steps: merge id to merge type, type to additive attribute, attribute to
// token, token to string id. For 13407 that is type 13, then attribute 36, whose token names the
// text.
bool DetailAttribute(const CItemMergeManager& merges, uint16_t mergeId, SDetailParts& parts) {
    if (CItemMergeManager::GetMargeTypeByMergeID(mergeId, parts.mergeType) != 0) return false;
    SAdditiveToken token;
    if (merges.GetAddiTokenDataByType(CItemMergeManager::TransMergeType2Additive(parts.mergeType), token) != 0) {
        RuleDebug(KBasicString(u"DEBUG: CItemMergeManager::ComposeItemMergeDetail() GetAddiTokenDataByType"));
        return false;
    }
    parts.attribute = MergeRuleText(token.nStringID);
    return true;
}

// Title form A: the scroll name's first two characters, the item name, " ",
// UI text 6561, " ", the level.
KBasicString TitleA(const SDetailParts& parts) {
    KBasicString title(parts.scroll.View().substr(0, 2));
    title += parts.item->strItemName;
    KBasicString tail;
    tail.sprintf(u" %s %d", MergeRuleUIText(6561).c_str(), parts.level);
    title += tail;
    return title;
}

// Title form B: UI text 6561, " ", the level, " ", the scroll name, " ", the
// item name cut so that the whole title fits 345 pixels at size 14.
KBasicString TitleB(const SDetailParts& parts) {
    KBasicString head;
    head.sprintf(u"%s %d %s ", MergeRuleUIText(6561).c_str(), parts.level, parts.scroll.c_str());
    KBasicString name = parts.item->strItemName;
    // Without a renderer nothing can be measured, so the item name stays whole.
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const int32_t headWidth = int32_t(renderer->CalcTextWidth(head.c_str(), 14, 0));
        // The head is never cut; the item name gets what is left. A head 200 pixels wide leaves
        // 145, and a longer name is shortened with "..." to fit that room.
        const int32_t room = CItemMergeManager::kEnglishTitleWidth - headWidth;
        if (int32_t(renderer->CalcTextWidth(name.c_str(), 14, 0)) > room) {
            int32_t shortened = 0;
            KBasicString cut;
            StringTooLongProcess1(cut, room, 14, shortened, KBasicString(u"..."), name);
            name = cut;
        }
    }
    head += name;
    return head;
}

// The lower value of forms C-E.
int32_t CurrentLower(const SItemMergeData& row, const CCompItemData& equip, uint16_t mergeId, int32_t slot) {
    // With the switch off, the lower value is the fixed minimum of the merge row and the item's
    // present value plays no part.
    if (!CSysFunctionManager::SwitchValue(FO_ENABLENEWMERGESYSTEM)) return row.wMinValue;
    if (slot <= 0) {
        int32_t level = 0;
        CItemMergeManager::GetMargeLevByMergeID(mergeId, level);
        // mergeId is the merge being described, so level 1 means a first merge of that type, and
        // its range starts at 0. For 13008 the range starts at the value the item already has.
        return level == 1 ? 0 : equip.GetMergeValue();
    }
    uint16_t id = 0, value = 0;
    // An extended slot supplies its own stored value, and a slot without a record supplies 0.
    return SlotMergeId(equip, slot, id, value) ? value : 0;
}

// An equipment's detail with its current lower value: form B's title in
// English, else form A's, and the attribute with its range.
int32_t EquipDetail(const CItemMergeManager& merges, int32_t scrollType, uint16_t mergeId, const CCompItemData* equip,
                    bool english, KBasicString& title, KBasicString& value, int32_t extSlot) {
    SDetailParts parts;
    if (!equip || !DetailHead(merges, scrollType, mergeId, equip->GetItemID(), english, parts)) return -1;
    if (!DetailAttribute(merges, mergeId, parts)) return -1;
    title = english ? TitleB(parts) : TitleA(parts);
    KBasicString range;
    // The upper end comes from the row's maximum and the lower end from the item, joined by text
    // 15925 in place of the 14251 used by the overloads taking an item id.
    if (CItemMergeManager::ComposeRangeText(parts.mergeType, CurrentLower(*parts.row, *equip, mergeId, extSlot),
                                            parts.row->wMaxValue, MergeRuleText(15925), range) != 0)
        return -1;
    // Title is already set if the range fails, but value is not, so callers should use the two
    // texts only when the result is 0.
    value = parts.attribute;
    value += range;
    return 0;
}

}  // namespace

// Describes a merge from the item id alone, with no particular item at hand, so both ends of the
// range come from the merge row.
int32_t CItemMergeManager::ComposeItemMergeDetail(int32_t scrollType, uint16_t mergeId, uint32_t equipItemId,
                                                  KBasicString& title, KBasicString& value) const {
    K_GUARD_BEGIN
    SDetailParts parts;
    if (!DetailHead(*this, scrollType, mergeId, equipItemId, false, parts)) return -1;
    if (!DetailAttribute(*this, mergeId, parts)) return -1;
    title = TitleA(parts);
    KBasicString range;
    if (ComposeRangeText(parts.mergeType, parts.row->wMinValue, parts.row->wMaxValue, MergeRuleText(14251), range) != 0) return -1;
    value = parts.attribute;
    // The switch affects only the spacing around the plus sign: "+" when on, " + " when off. The
    // overloads taking an item put no plus sign between label and range.
    value += CSysFunctionManager::SwitchValue(FO_ENABLEITEMMERGESHOWCLIENTPROB) ? u"+" : u" + ";
    value += range;
    return 0;
    K_GUARD_END(u"CItemMergeManager::ComposeItemMergeDetail")
}

// Differs from the form above in two points: DetailHead picks the second scroll name, and TitleB
// builds a title cut to the pixel width.
int32_t CItemMergeManager::ComposeItemMergeDetailEnglish(int32_t scrollType, uint16_t mergeId, uint32_t equipItemId,
                                                         KBasicString& title, KBasicString& value) const {
    K_GUARD_BEGIN
    SDetailParts parts;
    if (!DetailHead(*this, scrollType, mergeId, equipItemId, true, parts)) return -1;
    if (!DetailAttribute(*this, mergeId, parts)) return -1;
    title = TitleB(parts);
    KBasicString range;
    if (ComposeRangeText(parts.mergeType, parts.row->wMinValue, parts.row->wMaxValue, MergeRuleText(14251), range) != 0) return -1;
    value = parts.attribute;
    value += CSysFunctionManager::SwitchValue(FO_ENABLEITEMMERGESHOWCLIENTPROB) ? u"+" : u" + ";
    value += range;
    return 0;
    K_GUARD_END(u"CItemMergeManager::ComposeItemMergeDetailEnglish")
}

// Takes a real item, so its present value can open the range; extSlot of 0 or below means the
// item's own merge, higher numbers an extended one.
int32_t CItemMergeManager::ComposeItemMergeDetail(int32_t scrollType, uint16_t mergeId, const CCompItemData* equip,
                                                  KBasicString& title, KBasicString& value, int32_t extSlot) const {
    K_GUARD_BEGIN
    return EquipDetail(*this, scrollType, mergeId, equip, false, title, value, extSlot);
    K_GUARD_END(u"CItemMergeManager::ComposeItemMergeDetail")
}

int32_t CItemMergeManager::ComposeItemMergeDetailEnglish(int32_t scrollType, uint16_t mergeId,
                                                         const CCompItemData* equip, KBasicString& title,
                                                         KBasicString& value, int32_t extSlot) const {
    K_GUARD_BEGIN
    return EquipDetail(*this, scrollType, mergeId, equip, true, title, value, extSlot);
    K_GUARD_END(u"CItemMergeManager::ComposeItemMergeDetailEnglish")
}

// Gives the range alone, without title or attribute label, using the same bounds as the forms that
// take an item.
int32_t CItemMergeManager::ComposeItemMergeDetailOnlyValue(int32_t scrollType, uint16_t mergeId,
                                                           const CCompItemData* equip, KBasicString& value,
                                                           int32_t extSlot) const {
    K_GUARD_BEGIN
    SDetailParts parts;
    if (!equip || !DetailHead(*this, scrollType, mergeId, equip->GetItemID(), false, parts)) return -1;
    // The label goes unused here, but this call also decodes parts.mergeType, which
    // ComposeRangeText needs to choose the number format. Without it the type would still be 26.
    if (!DetailAttribute(*this, mergeId, parts)) return -1;
    return ComposeRangeText(parts.mergeType, CurrentLower(*parts.row, *equip, mergeId, extSlot), parts.row->wMaxValue,
                            MergeRuleText(15925), value);
    K_GUARD_END(u"CItemMergeManager::ComposeItemMergeDetailOnlyValue")
}
