// Any bytes to an item tip: a record in the server's form (with its head)
// describes one of a few known items, or any id, and the tip builder gives
// a tip (0) or -1, never reading outside a record or a table.
//
// Input: one byte of switches (bit 0 debug output, bit 1 item-info mode,
// bit 2 the shop and backpack flags, bit 3 no argument, bit 4 the id-only
// form, bits 5-7 which known item the record is forced to), then the
// record's bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/StringInfoManager.h"
#include "core/EngineSettings.h"
#include "items/ItemMergeManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "ui/KOrvanTipReferenceData.h"
#include "items/WeaponManager.h"
#include "ui/KWindowManager.h"

namespace {

SITEMATTR& FuzzItem(CItemManager* items, uint32_t id, uint16_t itemClass) {
    auto& table = items->m_arrpItemAttr;
    if (table.size() <= id) table.resize(id + 1);
    table[id] = std::make_unique<SITEMATTR>();
    table[id]->unItemID = id;
    table[id]->wClassify = itemClass;
    table[id]->strItemName = u"Item";
    table[id]->byFunction = itemClass == 200 ? 25 : 8;
    return *table[id];
}

SEQUIPMENTATTR& FuzzEquip(CItemManager* items, uint32_t id) {
    auto& table = items->m_arrpEquipmentAttr;
    if (table.size() <= id) table.resize(id + 1);
    table[id] = std::make_unique<SEQUIPMENTATTR>();
    table[id]->unItemID = id;
    table[id]->byEquipRank = uint8_t(id % 9);  // ranks 0 and 8 have no colour
    table[id]->nMaxDamage = int32_t(id % 3) * 50;
    table[id]->nAttack1 = 200;
    table[id]->nMaxHole = 6;
    table[id]->vecAddOn = {{47, 100}, {16, -25}, {44, 3}, {92, 1}, {2, 7}};
    table[id]->arrnSetIDByRace = {1, 1, 0, 1, 2};
    return *table[id];
}

constexpr uint32_t kKnown[8] = {1001, 1002, 1101, 1111, 2101, 2201, 2301, 1003};

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    CItemManager* items = CItemManager::Instance();
    for (auto& name : items->m_arrstrItemClassName) name = u"Class";
    const uint16_t classes[8] = {0, 13, 100, 111, 200, 201, 509, 5};
    for (int i = 0; i < 8; ++i) {
        SITEMATTR& attr = FuzzItem(items, kKnown[i], classes[i]);
        attr.dwSystemFunctionFlag = i == 7 ? 0x2000000u : (i == 5 ? 0x1000080u : 0x640009u);
        attr.dwItemUseFlag = 0x42C;
        attr.dwUserFunctionFlag = 0x3F;
        attr.byRareLevel = uint8_t(i);
        if (classes[i] <= 116) FuzzEquip(items, kKnown[i]);
    }
    auto& stones = items->m_arrpMountStoneData;
    stones.resize(2302);
    stones[2301] = std::make_unique<SMOUNTSTONEDATA>();
    stones[2301]->vecAddOn = {{16, 20}, {200, 1}};
    auto& sets = items->m_arrpEquipmentSetAttr;
    sets.resize(3);
    sets[1] = std::make_unique<SEQUIPMENTSETATTR>();
    sets[1]->arrnItemID = {1001, 1101, 1111, 0, 77, 1};
    sets[1]->arrvecStageAddOn[0] = {{11, 3}, {47, 2}};
    sets[1]->wTalentID1 = 9;
    auto& weapons = CWeaponManager::Instance()->m_arrpWeaponAttr;
    weapons.resize(1004);
    weapons[1001] = std::make_unique<SWEAPONATTR>();
    CItemMergeManager::Instance()->AddMergeData({.wMergeID = 3005});
    CItemMergeManager::Instance()->AddMergeData({.wMergeID = 65535});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    SetUp();
    const uint8_t mode = data[0];
    DebugMessageLevel = (mode & 1) ? kDebugMessageLevelOn : kDebugMessageLevelOff;
    CTipManager* tips = CTipManager::Instance();
    tips->m_bNpcShopOpen = tips->m_bBackpackItem = (mode & 4) ? 1 : 0;
    if (SEngineSettings* settings = EngineSettings()) settings->m_nDebugMode = (mode & 2) ? 7 : 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    KOrvanTipReferenceData tip;
    int32_t result = 0;
    if (mode & 16) {
        uint32_t id = 0;
        if (!bytes.empty()) std::memcpy(&id, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
        result = tip.GenerateItemTipData((mode & 0x80) ? kKnown[(mode >> 5) & 3] : id);
    } else {
        CCompItemData record;
        if (record.Unpack_New3(1, bytes.data(), int32_t(bytes.size())) < 0) return 0;
        if (mode & 0xE0) record.SetItemID(kKnown[(mode >> 5) & 7]);
        const CCompItemData before(record);
        SItemTipArgument arg;
        arg.pItem = &record;
        arg.nAreaType = mode & 1 ? 0 : 6;
        arg.unTargetItemID = record.GetItemID();
        result = tip.GenerateItemTipData(record.Head(), (mode & 8) ? nullptr : &arg, nullptr);
        // A tip never changes the record it describes.
        if (before.pvecpExtMergeInfo == nullptr && record.pvecpExtMergeInfo != nullptr) __builtin_trap();
        if (std::memcmp(&record.Head(), &before.Head(), sizeof(SPLAYERITEM)) != 0) __builtin_trap();
    }
    if (result != 0 && result != -1) __builtin_trap();
    DebugMessageLevel = kDebugMessageLevelOff;
    return 0;
}
