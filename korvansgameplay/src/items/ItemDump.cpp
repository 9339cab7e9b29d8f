/*
 * Builds a plain-text report of what the loaded tables hold for one item ID. Small helpers turn
 * numbers, lists and UTF-16 names into UTF-8 text, and DumpItemRecords appends one bracketed
 * section after another to a single string. The item's own record is required: without it the
 * report is a one-line message. The equipment, set, mount stone, information, exchange and effect
 * sections appear just when their lookup finds something.
 */
#include "items/ItemDump.h"

#include <cstdio>

#include "PlatformText.h"
#include "core/KBasicString.h"
#include "items/DefenseManager.h"
#include "items/ItemManager.h"
#include "items/WeaponManager.h"

namespace {

std::string Text(const KBasicString& text) { return Platform::Utf16ToUtf8(text.View()); }

// Pads to eight digits, so 26 gives 0x0000001A: ten characters and a terminator, which fit the
// 16-byte buffer.
std::string Hex(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

// %g keeps six significant digits and drops trailing zeros, so 0.1f prints as 0.1 and 2.0f as 2.
std::string Float(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", double(value));
    return buffer;
}

// Byte lists print as numbers too, since std::to_string promotes a byte to int: {3, 7} gives 3,7.
// An empty container gives NONE, the word the item table itself uses for an empty cell.
template <class T>
std::string List(const T& values) {
    std::string out;
    for (const auto& v : values) {
        if (!out.empty()) out += ',';
        out += std::to_string(v);
    }
    return out.empty() ? "NONE" : out;
}

// Unlike List, an empty vector gives an empty string here, not NONE. The comma depends on text
// already being in out, so an empty first name leaves no comma behind it.
std::string Names(const std::vector<KBasicString>& names) {
    std::string out;
    for (const KBasicString& n : names) {
        if (!out.empty()) out += ',';
        out += Text(n);
    }
    return out;
}

// Each pair prints as type=value: types 5 and 6 with values 10 and -2 give 5=10,6=-2.
std::string AddOns(const AddOnList& list) {
    std::string out;
    for (const SADDONDATA& a : list) {
        if (!out.empty()) out += ',';
        out += std::to_string(a.unType);
        out += '=';
        out += std::to_string(a.nValue);
    }
    return out.empty() ? "NONE" : out;
}

// Entries print as item ID, x and count, parted by semicolons: two of item 100 and one of item 205
// give 100x2;205x1.
std::string Exchange(const std::vector<SEXCHANGEITEM>& list) {
    std::string out;
    for (const SEXCHANGEITEM& e : list) {
        if (!out.empty()) out += ';';
        out += std::to_string(e.nItemID);
        out += 'x';
        out += std::to_string(e.byCount);
    }
    return out.empty() ? "NONE" : out;
}

// Shared by the weapon and the defence section, whose managers both hand out SWEAPONATTR records;
// name becomes the heading.
void Effect(std::string& out, const char* name, const SWEAPONATTR& w) {
    // The std::string starts the chain because two char pointers cannot be added.
    out += std::string("[") + name + "]\n";
    out += "after-image: " + Float(w.fRemainImage1) + "," + Float(w.fRemainImage2) + "," + Float(w.fRemainImage3) +
           "," + Float(w.fRemainImage4) + " " + std::to_string(w.byRemainImage) + " " + Float(w.fRemainImage5) +
           " colour " + Hex(w.GetRemainColor()) + " material " + Text(w.strRemainMaterial) + "\n";
    out += "hit effects: " + Text(w.strHitEmitter1) + "," + Text(w.strHitEmitter2) + "\n";
    out += "bone: " + std::to_string(w.byBoneID) + " " + Text(w.strBoneName) + "\n";
    out += "attack range: " + std::to_string(w.wAtkRange) + " speed: " + std::to_string(w.byAtkSpeed) + "\n";
    out += "enchant size: " + Float(w.vEnchantSize.x) + "," + Float(w.vEnchantSize.y) + "," + Float(w.vEnchantSize.z) +
           " position: " + Float(w.vEnchantPos.x) + "," + Float(w.vEnchantPos.y) + "," + Float(w.vEnchantPos.z) + "\n";
}

}  // namespace

std::string DumpItemRecords(uint32_t itemId) {
    if (!CItemManager::Exists()) return "no item tables loaded\n";
    const CItemManager* items = CItemManager::Instance();
    const SITEMATTR* a = nullptr;
    // The record pointer is filled by this lookup, so the return for a failed one must stay ahead
    // of the first use of a.
    if (items->GetItemData(itemId, a) != 0) return "item " + std::to_string(itemId) + ": no such item\n";
    std::string out = "[item " + std::to_string(itemId) + "]\n";
    out += "name: " + Text(a->strItemName) + "\n";
    out += "help: " + Text(a->strItemHelp) + "\n";
    out += "class: " + std::to_string(a->wClassify) + " function: " + std::to_string(a->byFunction) +
           " arguments: " + List(a->pnArgument) + "\n";
    out += "flags: use " + Hex(a->dwItemUseFlag) + " user " + Hex(a->dwUserFunctionFlag) + " system " +
           Hex(a->dwSystemFunctionFlag) + "\n";
    out += "values: " + List(a->vecbyValueList1) + " " + List(a->vecbyValueList2) + " " + List(a->vecbyValueList3) + "\n";
    // Turns the flag array back into career numbers: flags set at 0 and 2 print as 0,2, and no
    // flag at all prints as NONE.
    std::vector<int> careers;
    for (int c = 0; c < kItemCareerCount; ++c)
        if (a->pbCareer[size_t(c)]) careers.push_back(c);
    out += "limits: race " + std::to_string(a->byRace) + " gender " + std::to_string(a->byGender) + " level " +
           std::to_string(a->byMinLev) + " rank " + std::to_string(a->byMinRank) + " stack " +
           std::to_string(a->byMaxStack) + " careers " + List(careers) + "\n";
    out += "prices: " + std::to_string(a->nPrice) + " silver " + std::to_string(a->nSilverPrice) + " extra " +
           std::to_string(a->nExtraPrice) + "\n";
    out += "rare: " + std::to_string(a->byRareLevel) + " rent hours: " + std::to_string(a->wRentHours) +
           " bind npc/mission/mob: " + std::to_string(a->bBind4TakeNpc) + "/" + std::to_string(a->bBind4TakeMission) +
           "/" + std::to_string(a->bBind4TakeMob) + "\n";
    out += "cool-down: " + Float(a->fCoolDownTime) + " durability: " + std::to_string(a->wMaxOtherDurability) +
           " confirm string: " + std::to_string(a->nUseConfirmStringID) + "\n";
    out += "scene: " + std::to_string(a->nSceneID) + " (" + std::to_string(a->nSceneX) + ", " +
           std::to_string(a->nSceneY) + ")\n";
    out += "icon: " + Text(a->strIconName) + " resources: " + Text(a->strResourceName1) + "," +
           Text(a->strResourceName2) + "," + Text(a->strResourceName3) + "\n";
    out += "meshes: " + Names(a->vecstrStatMesh1PkName) + " / " + Names(a->strStatMeshMaterial1PkName) + " / " +
           Names(a->vecstrStatMesh2PkName) + " / " + Names(a->vecstrStatMeshMaterial2PkName) + "\n";
    out += "open: " + std::to_string(a->bOpenInVersion) + " gain notice: " + std::to_string(a->bGainNotice) + "\n";

    const SEQUIPMENTATTR* e = nullptr;
    // From here on a failed lookup just leaves its section out and the dump goes on.
    if (items->GetEquipmentData(itemId, e) == 0) {
        out += "[equipment]\n";
        out += "requirement: " + std::to_string(e->byRequirement) + " rank: " + std::to_string(e->byEquipRank) +
               " lowering key: " + std::to_string(e->byLowerLevKey) + "\n";
        out += "no consume: " + std::to_string(e->bNoConsume1) + "," + std::to_string(e->bNoConsume2) + "," +
               std::to_string(e->bNoConsume3) + " max durability: " + std::to_string(e->nMaxDamage) + "\n";
        out += "defence: " + std::to_string(e->nDefence1) + "," + std::to_string(e->nDefence2) +
               " attack: " + std::to_string(e->nAttack1) + "," + std::to_string(e->nAttack2) + "\n";
        out += "add-ons: " + AddOns(e->vecAddOn) + " holes: " + std::to_string(e->nMaxHole) + "\n";
        out += "sets by race: " + List(e->arrnSetIDByRace) + " set: " + std::to_string(e->nSetID) + "\n";
        // Walks the set IDs race by race, so a set that stands under several races is printed once
        // for each of them.
        for (const int32_t setId : e->arrnSetIDByRace) {
            const SEQUIPMENTSETATTR* s = nullptr;
            // Zero means no set for that race. Both tests must pass before s is read, since the
            // lookup is what fills it.
            if (setId == 0 || items->GetEquipmentSetData(uint16_t(setId), s) != 0) continue;
            out += "[set " + std::to_string(setId) + "]\n";
            out += "name: " + Text(s->strSetName) + "\n";
            out += "pieces: " + List(s->arrnItemID) + "\n";
            // The array index is offset by 3 in the text: index 0 prints as stage 3 and index 3 as
            // stage 6.
            for (int stage = 0; stage < 4; ++stage)
                out += "stage " + std::to_string(stage + 3) + ": " + AddOns(s->arrvecStageAddOn[size_t(stage)]) +
                       " total: " + AddOns(s->arrvecTotalAddOn[size_t(stage)]) + "\n";
            out += "talents: " + std::to_string(s->wTalentID1) + "," + std::to_string(s->wTalentID2) + "," +
                   std::to_string(s->wTalentID3) + "\n";
        }
    }
    const SMOUNTSTONEDATA* m = nullptr;
    if (items->GetMountStoneData(itemId, m) == 0)
        out += "[mount stone]\nequipment kind: " + std::to_string(m->nEquipKind) + " add-ons: " + AddOns(m->vecAddOn) + "\n";
    const SITEMINFO* info = nullptr;
    // This lookup serves as the test for a record; the two texts printed come from GenItemInfo,
    // not from info.
    if (items->GetItemInfoData(itemId, info) == 0) {
        KBasicString source, purpose;
        items->GenItemInfo(itemId, source, purpose);
        out += "[information]\nsource: " + Text(source) + "\npurpose: " + Text(purpose) + "\n";
    }
    // Exchange records are keyed by serial, not by item, so the slots from 1 up are searched for
    // those that mention the item. Empty slots give null and are passed over.
    for (uint32_t serial = 1; serial < uint32_t(CItemManager::kExchangeSlots); ++serial) {
        const SEXCHANGEITEMATTR* x = items->GetExchangeItemData(serial);
        if (!x) continue;
        // Once an entry of one of the three lists matches, named stays true, so a record that
        // mentions the item several times is still printed once.
        bool named = false;
        for (const auto* list : {&x->vecoExchangeItem, &x->vecoNeedItem, &x->vecoMustHaveItem})
            for (const SEXCHANGEITEM& entry : *list) named = named || entry.nItemID == int32_t(itemId);
        if (!named) continue;
        out += "[exchange " + std::to_string(serial) + "]\nnpcs: " + List(x->vecwNPCID) + " gives: " +
               Exchange(x->vecoExchangeItem) + " needs " + std::to_string(x->unCompleteSize) + " of: " +
               Exchange(x->vecoNeedItem) + " must have: " + Exchange(x->vecoMustHaveItem) + "\n";
    }
    // Both lookups below write to w, and each Effect call depends on its own lookup returning 0,
    // so the first record cannot show up under the second heading.
    const SWEAPONATTR* w = nullptr;
    if (CWeaponManager::Exists() && CWeaponManager::Instance()->GetWeaponEffectData(itemId, w) == 0)
        Effect(out, "weapon effect", *w);
    if (CDefenseManager::Exists() && CDefenseManager::Instance()->GetWeaponEffectData(itemId, w) == 0)
        Effect(out, "defence effect", *w);
    return out;
}
