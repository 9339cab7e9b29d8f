// The player's statistics: the equipment sums and the derived statistics of
// a player wearing seventeen items (info and extension records, merges,
// stones, a set) under twenty states, against the derived statistics alone
// (reported, no target), and the state page's preview per second. Each
// figure counts the heap allocations of one iteration ("allocs").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "character/CareerManager.h"
#include "core/KMemory.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "pawn/KPlayerBase.h"
#include "skills/StateManager.h"
#include "pawn/KStateBase.h"

namespace {

// The engine's pool numbers its blocks one by one on each thread: the serial
// of a probe block taken before and after a loop tells how many blocks the
// loop took in between.
int64_t AllocationSerial() {
    // Calling the operator as a function, not through a new expression, keeps the compiler from
    // leaving the allocation out. The serial is read while the block is still held. Both probes of
    // a pair must be taken on the same thread, since each thread numbers its own blocks.
    void* probe = ::operator new(16);
    const int64_t serial = KMemoryPool::GetBlockSerial(probe);
    ::operator delete(probe);
    return serial;
}
// Takes the serial from before the loop and probes again for the one after it. Without any
// iteration the result is 0 and not a division by zero.
double AllocationsPerIteration(int64_t before, const benchmark::State& state) {
    // The closing probe takes a serial itself, hence the 1. If the first probe was block 100 and
    // the loop took 101 to 103, the closing probe is 104, and 104 - 100 - 1 = 3.
    const int64_t taken = AllocationSerial() - before - 1;
    return state.iterations() ? double(taken) / double(state.iterations()) : 0.0;
}

}  // namespace

namespace {

// Fills the career, item and merge managers first, then dresses the player from them, then adds
// the states. The player's state list holds plain pointers, while the states vector owns the
// objects, so the two must live together.
struct StatsWorld {
    KPlayerBase player;
    std::vector<std::unique_ptr<KStateBase>> states;

    StatsWorld() {
        CCareerManager* careers = CCareerManager::Instance();
        // The career table is indexed by career id, so three empty slots are needed before slot 2
        // can be filled.
        for (int id = 0; id <= 2; ++id) careers->m_vecCareer.PushBack(nullptr);
        auto* career = new SCAREERATTR;
        career->wCareerID = 2;
        career->bFromTable = 1;
        career->fStrFactor = 1.1f;
        career->fConFactor = 0.9f;
        career->fAgiFactor = 1.25f;
        career->fIntFactor = 0.85f;
        career->fSprFactor = 1.3f;
        careers->m_vecCareer[2] = career;
        careers->LinkCareerTree();

        CItemManager* items = CItemManager::Instance();
        // These tables are indexed directly by id and must be large enough before a record is
        // stored. The highest item id used here is the stone's, 2301.
        items->m_arrpItemAttr.resize(3000);
        items->m_arrpEquipmentAttr.resize(3000);
        items->m_arrpEquipmentSetAttr.resize(CItemManager::kEquipmentSetSlots);
        items->m_arrpMountStoneData.resize(3000);
        auto set = std::make_unique<SEQUIPMENTSETATTR>();
        set->nEquipmentSetID = 1101;
        set->arrnItemID = {2000, 2001, 2002, 2003, 2004, 0};  // positions 0-4 wear the set
        for (auto& list : set->arrvecTotalAddOn) list = {{11, 5}, {12, 5}, {0, 100}};
        items->m_arrpEquipmentSetAttr[1101] = std::move(set);
        auto stone = std::make_unique<SMOUNTSTONEDATA>();
        stone->unItemID = 2301;
        stone->vecAddOn = {{13, 4}, {61, 2}};
        items->m_arrpMountStoneData[2301] = std::move(stone);
        CItemMergeManager* merges = CItemMergeManager::Instance();
        SItemMergeData row;
        // This id is what SetMergeID(10) on each worn item refers to.
        row.wMergeID = 10;
        row.eMergeType = 4;
        row.wValueKind = 0;
        merges->AddMergeData(row);

        player.CreateUnfixDBData_NonLogin();
        player.SetCharacterType(0);
        player.SetCareer(2);
        player.SetPlayerLev(60);
        player.m_BaseAttr = SConstPoint{120, 80, 140, 95, 70};
        // Each position gets its own item, 2000 + p, with an item record, an equipment record and
        // a worn record that all carry the same id.
        for (int p = 0; p < KPlayerBase::kDollPositions; ++p) {
            const uint32_t id = uint32_t(2000 + p);
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->pbCareer[0] = 1;  // usable by every career
            // Position 6 gets class 0 and position 8 class 3; the others get 100 + p % 8, so
            // position 7 has 107 and position 9 has 101.
            attr->wClassify = uint16_t(p == 6 ? 0 : p == 8 ? 3 : 100 + (p % 8));
            items->m_arrpItemAttr[id] = std::move(attr);
            auto equip = std::make_unique<SEQUIPMENTATTR>();
            equip->unItemID = id;
            // Must agree with the item list of the set: items 2000 to 2004 name set 1101, the rest
            // name none.
            equip->arrnSetIDByRace[0] = p < 5 ? 1101 : 0;
            items->m_arrpEquipmentAttr[id] = std::move(equip);
            CCompItemData* record = nullptr;
            // The worn record comes back through the reference and is written to at once, so the
            // player must already hold one for every position.
            player.GetDollEquip(p, record);
            record->SetItemID(id);
            record->pEquipInfo = new SEQUIPINFODATA;
            record->pEquipInfo->arrwBaseValue[0] = uint16_t(50 + p);
            record->pEquipInfo->arrwBaseValue[2] = uint16_t(30 + p);
            // The additive ids cycle through 11 to 15; position 7, for example, gets 11 + 7 % 5 =
            // 13.
            record->pEquipInfo->vecAdditive.PushBack(SEQUIPADDITIVE{uint32_t(11 + p % 5), 3});
            SGROWWEAPONDATA* grow = record->EnsureGrowWeapon();
            grow->wPhyAtk1 = 10;
            grow->vecoGrowPair1.PushBack(SGROWPAIR{18, 6});
            record->SetMergeID(10);
            record->wMergeValue = 120;
            record->AddMountStone_StoneID(2301);
        }
        CStateManager* stateTable = CStateManager::Instance();
        for (int i = 0; i < 20; ++i) {
            auto* data = new SStateData;
            data->wStateID = uint16_t(500 + i);
            // Every third state, starting with the first, is of kind 2: seven of the twenty,
            // against thirteen of kind 1.
            data->wStateKind = uint16_t(i % 3 == 0 ? 2 : 1);
            // As i stays below 20, each state changes a different attribute here, 11 to 30. The
            // next line adds one that all twenty share, so both separate and repeated ids are
            // summed.
            data->vecAttr.PushBack(SAttrChange{11 + i % 20, 4});
            data->vecAttr.PushBack(SAttrChange{45, 5});
            stateTable->m_mapState.InsertUniqueResize(uint32_t(data->wStateID), data);
            states.push_back(std::make_unique<KStateBase>());
            states.back()->m_pStateData = data;
            states.back()->m_byPileCount = uint8_t(i % 4);
            states.back()->m_wValuePair[0][0] = 44;
            states.back()->m_wValuePair[0][1] = 3;
            // The plain pointer stays valid when the vector grows, because only the unique_ptr
            // moves and not the state it owns.
            player.m_vecpSkillState.PushBack(states.back().get());
        }
        // Called once, after the last state is added. The timed loops do not call it, so the cost
        // of summing up the states through this call is in none of the figures.
        player.CalcStateConst();
    }
};

StatsWorld& World() {
    static StatsWorld* world = new StatsWorld;  // lives to the end of the program
    return *world;
}

// The equipment sums are renewed before the derived statistics in each iteration, so the loop
// covers the whole path after a change of equipment.
void Const_EquipAndPlayer(benchmark::State& state) {
    StatsWorld& w = World();
    // Taken after World(), so that the blocks allocated while building the world on first use are
    // not counted.
    const int64_t before = AllocationSerial();
    for (auto _ : state) {
        w.player.CalcEquipConst();
        w.player.CalcPlayerConst();
        benchmark::DoNotOptimize(w.player.m_nMaxHP);
    }
    state.counters["allocs"] = AllocationsPerIteration(before, state);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Const_EquipAndPlayer);

void Const_PlayerOnly(benchmark::State& state) {
    StatsWorld& w = World();
    // Done once outside the loop: the derived statistics work on up-to-date equipment sums, but
    // their cost is left out.
    w.player.CalcEquipConst();
    const int64_t before = AllocationSerial();
    for (auto _ : state) {
        w.player.CalcPlayerConst();
        benchmark::DoNotOptimize(w.player.m_nMaxHP);
    }
    state.counters["allocs"] = AllocationsPerIteration(before, state);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Const_PlayerOnly);

void Const_Preview(benchmark::State& state) {
    StatsWorld& w = World();
    w.player.CalcEquipConst();
    // The outputs are declared before the probe, so constructing them does not enter the
    // allocation count.
    SConstSet total;
    int32_t hp = 0, mp = 0;
    const int64_t before = AllocationSerial();
    for (auto _ : state) {
        // Against the base points 120, 80, 140, 95, 70 set in the world, this previews ten more in
        // the first and in the third.
        w.player.CalcPreviewConst(SConstPoint{130, 80, 150, 95, 70}, total, hp, mp);
        benchmark::DoNotOptimize(hp);
    }
    state.counters["allocs"] = AllocationsPerIteration(before, state);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Const_Preview);

}  // namespace

int main(int argc, char** argv) {
    // The count must see three blocks taken between two probes.
    const int64_t before = AllocationSerial();
    int* blocks[3] = {new int(1), new int(2), new int(3)};
    // The same sum as in AllocationsPerIteration. Another result than 3 is only printed; the
    // benchmarks still run, but their "allocs" figures should then not be relied on.
    const int64_t seen = AllocationSerial() - before - 1;
    for (int* b : blocks) delete b;
    std::printf("allocation count check: %s (%lld of 3 blocks seen)\n", seen == 3 ? "ok" : "unreliable",
                static_cast<long long>(seen));
    return KBenchRatioMain(argc, argv,
                           {
                               {"Const_EquipAndPlayer", "Const_PlayerOnly", 0.0},
                           });
}
