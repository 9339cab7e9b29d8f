// The item tip of an identified, merged, socketed set weapon worn by the
// main player, against the id-only tip of the same item, in one run: how
// much the record's sections (own values, merges, sockets, the set) cost
// over the table-only tip. Widths come from the fixed-advance test
// renderer; the string table is empty, so every id run is looked up and
// left out (the look-up is the cost, not the text).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "items/ItemMergeManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "ui/KOrvanTipReferenceData.h"
#include "items/WeaponManager.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

namespace {

// Both ids are used directly as indexes into the managers' tables, so a table is resized to the
// highest id it holds plus one: 2302 item slots for the stone, 1002 equipment and weapon slots for
// the sword.
constexpr uint32_t kSword = 1001;
constexpr uint32_t kStone = 2301;

// The constructor fills the shared managers first, then the item that refers to those records by
// id, then the player who wears it. The argument keeps the address of the item member, so a
// TipWorld must stay where it was built.
struct TipWorld {
    TipWorld() {
        renderer.m_fCharWidth = 7.0f;
        CItemManager* items = CItemManager::Instance();
        for (auto& name : items->m_arrstrItemClassName) name = u"Sword";
        items->m_arrpItemAttr.resize(kStone + 1);
        for (uint32_t id : {kSword, kStone}) {
            items->m_arrpItemAttr[id] = std::make_unique<SITEMATTR>();
            SITEMATTR& attr = *items->m_arrpItemAttr[id];
            attr.unItemID = id;
            attr.wClassify = id == kSword ? 0 : 509;
            attr.strItemName = u"Sword of the Northern Watch";
            attr.strItemHelp = u"A blade forged for the watch on the northern wall.";
            attr.dwItemUseFlag = 0x08;
            attr.byMinLev = 30;
            attr.byRareLevel = 4;
            attr.pbCareer[0] = 1;
        }
        items->m_arrpEquipmentAttr.resize(kSword + 1);
        items->m_arrpEquipmentAttr[kSword] = std::make_unique<SEQUIPMENTATTR>();
        SEQUIPMENTATTR& equip = *items->m_arrpEquipmentAttr[kSword];
        equip.unItemID = kSword;
        equip.byEquipRank = 4;
        equip.nMaxDamage = 200;
        equip.nAttack1 = 220;
        equip.nAttack2 = 90;
        equip.nMaxHole = 3;
        // Ids 11 and 16 come back in the set stages, the stone and the item's own additive data,
        // so the full tip meets the same attributes from four sources: id 16 has 25 here, 10 per
        // set stage, 20 from the stone and 30 on the item.
        equip.vecAddOn = {{47, 100}, {11, 5}, {16, 25}, {44, 3}, {13, 4}};
        // Each of the five entries names set 1, which is the slot filled in the set table below;
        // slot 0 stays empty.
        equip.arrnSetIDByRace = {1, 1, 1, 1, 1};
        items->m_arrpEquipmentSetAttr.resize(2);
        items->m_arrpEquipmentSetAttr[1] = std::make_unique<SEQUIPMENTSETATTR>();
        SEQUIPMENTSETATTR& set = *items->m_arrpEquipmentSetAttr[1];
        set.strSetName = u"Northern Watch";
        // The sword is the set's only piece, and the other five places hold 0.
        set.arrnItemID = {int32_t(kSword), 0, 0, 0, 0, 0};
        for (auto& stage : set.arrvecStageAddOn) stage = {{11, 3}, {16, 10}};
        items->m_arrpMountStoneData.resize(kStone + 1);
        items->m_arrpMountStoneData[kStone] = std::make_unique<SMOUNTSTONEDATA>();
        items->m_arrpMountStoneData[kStone]->vecAddOn = {{16, 20}, {11, 2}};
        CWeaponManager::Instance()->m_arrpWeaponAttr.resize(kSword + 1);
        CWeaponManager::Instance()->m_arrpWeaponAttr[kSword] = std::make_unique<SWEAPONATTR>();
        SItemMergeData merge;
        // This id must equal the one given to SetMergeID below, as it is what ties the item to
        // this merge record.
        merge.wMergeID = 3005;
        CItemMergeManager::Instance()->AddMergeData(merge);

        item.SetItemID(kSword);
        item.SetEndurance(150);
        item.SetSPlayerItemIdentifyFlag(1);
        item.SetMergeID(3005);
        item.wMergeValue = 15;
        // The four values are 100, 101, 102 and 103.
        for (int32_t k = 0; k < 4; ++k) item.SetEquipInfo_AdditiveValue(k, uint16_t(100 + k));
        item.AddEquipInfo_AdditiveData({16, 30});
        item.AddEquipInfo_AdditiveData({11, 6});
        // One socket holds the stone and the next is added as an empty hole, so two of the three
        // holes the equipment record allows are listed.
        item.AddMountStone_StoneID(uint16_t(kStone));
        item.AddMountStone_StoneID(CCompItemData::kEmptyHole);
        arg.nAreaType = 0;
        arg.unTargetItemID = kSword;
        arg.pItem = &item;
        player.CreateUnfixDBData_NonLogin();
        player.SetDollEquip(6, &item, 0);
    }
    // Members are destroyed in reverse order, so the player goes before the item it was given, and
    // the renderer outlives them all.
    EngineTestRenderer renderer;
    CCompItemData item;
    SItemTipArgument arg;
    KPlayerBase player;
};

// Built on the first call and shared by both benchmarks, which call it before their loops so that
// the set-up stays out of the timing.
TipWorld& World() {
    static TipWorld world;
    return world;
}

void BM_ItemTipFullRecord(benchmark::State& state) {
    TipWorld& world = World();
    KOrvanTipReferenceData tip;
    for (auto _ : state) {
        // One tip object serves all iterations, so it is emptied before each build; both
        // benchmarks pay for this inside the timing.
        tip.ClearTipData();
        benchmark::DoNotOptimize(tip.GenerateItemTipData(world.item.Head(), &world.arg, &world.player));
    }
    state.SetLabel("identified, merged, socketed set weapon");
}
BENCHMARK(BM_ItemTipFullRecord)->Unit(benchmark::kMicrosecond);

void BM_ItemTipIdOnly(benchmark::State& state) {
    // Called only for its side effect: the id look-up needs the filled tables even when this
    // benchmark is run alone.
    World();
    KOrvanTipReferenceData tip;
    for (auto _ : state) {
        tip.ClearTipData();
        benchmark::DoNotOptimize(tip.GenerateItemTipData(kSword));
    }
    state.SetLabel("the same item by id");
}
BENCHMARK(BM_ItemTipIdOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The full record is measured over the id-only tip, so a ratio of 3 would mean that the
    // record's sections cost two further table-only tips.
    return KBenchRatioMain(argc, argv, {{"BM_ItemTipFullRecord", "BM_ItemTipIdOnly", 0.0}});
}
