// The shortcut set's state refresh of all sixty links (RefreshShortcutStateAll
// with mask 0) over six pages of skill links, each run through the main
// player's five skill checks, against writing a fixed state to the sixty
// slots through a call of the same shape.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchRatio.h"
#include "pawn/KPlayerBase.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"

namespace {

// `previous` is filled by its member initializer, before the constructor body points s_pMainPlayer
// at `player`, so it holds the earlier main player for the destructor to put back.
struct ShortcutBenchWorld {
    KPlayerBase player;
    KPlayerBase* previous = KPlayerBase::s_pMainPlayer;

    ShortcutBenchWorld() {
        CSkillManager* skills = CSkillManager::Instance();
        for (uint16_t i = 0; i < 60; ++i) {
            auto* skill = new SSkillAttr;
            skill->wSkillID = uint16_t(500 + i);
            skill->byLev = 1;
            skill->wTargetType = 6;
            skill->wMaxDistance = 30;
            // Every fourth skill, 15 of the 60, carries cost flag 0x10, so the links don't all
            // present the same data to the checks.
            skill->wCostFlag = uint16_t(i % 4 == 0 ? 0x10 : 0);
            skill->wCoolDownID = uint16_t(900 + i);
            // The map key is the skill ID shifted left by four with the level in the low bits:
            // skill 500 at level 1 is filed under 8001.
            skills->m_mapSkill.InsertUnique((uint32_t(skill->wSkillID) << 4) | 1, skill);
        }
        player.m_bMainPlayer = 1;
        player.m_nHP = player.m_nMP = 100;
        KPlayerBase::s_pMainPlayer = &player;
        CPlayerShortcut& set = *player.GetPlayerShortcut();
        // Slot 37 becomes page 3, position 7, and links skill 537. The IDs must stay within the
        // 500 to 559 registered above.
        for (int32_t slot = 0; slot < CPlayerShortcut::kSlotCount; ++slot)
            set.AddLinkData(slot / 10, slot % 10, CPlayerShortcut::kTypeSkill, uint32_t(500 + slot), 1);
        // A third of the groups cooling down.
        for (int32_t i = 0; i < 10; ++i) set.SetAccelCountDown(900 + i * 3, 30.0f, 1);
    }
    ~ShortcutBenchWorld() { KPlayerBase::s_pMainPlayer = previous; }
};

void BM_RefreshShortcutStateAll(benchmark::State& state) {
    ShortcutBenchWorld world;
    CPlayerShortcut& set = *world.player.GetPlayerShortcut();
    for (auto _ : state) {
        set.RefreshShortcutStateAll(0);
        benchmark::DoNotOptimize(set.SlotState(59));
    }
    state.SetItemsProcessed(state.iterations() * CPlayerShortcut::kSlotCount);
}
BENCHMARK(BM_RefreshShortcutStateAll)->Unit(benchmark::kMicrosecond);

struct ShortcutBenchSlot {
    int32_t nUsable = 0, nKind = 0, nCount = 0;
};
// noinline keeps a real call for each slot. Inlined, the loop could shrink to a few bulk stores
// and no longer resemble a refresh made slot by slot.
__attribute__((noinline)) void ShortcutBenchWrite(ShortcutBenchSlot& slot, int32_t usable) {
    slot.nUsable = usable;
    slot.nKind = 0;
    slot.nCount = -1;
}

void BM_FixedStateToSixtySlots(benchmark::State& state) {
    ShortcutBenchSlot slots[60];
    for (auto _ : state) {
        for (int32_t i = 0; i < 60; ++i) ShortcutBenchWrite(slots[i], 1);
        benchmark::DoNotOptimize(slots);
        // Together with DoNotOptimize on the array, this makes the compiler carry out the writes
        // in each iteration, though nothing reads them.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_FixedStateToSixtySlots)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_RefreshShortcutStateAll", "BM_FixedStateToSixtySlots", 0.0}});
}
