// The team signs' cost on a crowded frame: 500 pawns moved (SetPosition,
// which lets a signed pawn's sign follow it on the maps) and their head
// infos' sign checks (CheckRegisteredTeamSign, as CHeadInfo::RenderTeamSign
// asks), with 10 signs on 10 of them, against the same frame with
// ENABLETEAMSIGN off (no sign registered, the position hook returns at
// once), measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "character/HeadInfo.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "pawn/KPlayerBase.h"
#include "team/TeamSignManager.h"

namespace {

constexpr int32_t kBenchPawns = 500;
constexpr int32_t kBenchSigns = 10;

struct SignBenchWorld {
    explicit SignBenchWorld(bool signs) {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        manager = CTeamSignManager::Instance();
        manager->m_bEnabled = signs ? 1 : 0;
        for (int32_t i = 0; i < kBenchPawns; ++i) {
            auto* p = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
            p->m_nObjectID = int64_t(0x7000 + i);
            p->GetHeadInfo();
            pawns.push_back(p);
        }
        for (int32_t s = 0; s < CTeamSignManager::kTeamSignCount; ++s)
            CTeamSignManager::s_aTeamSignSlots[s].m_qwActorId = CTeamSignManager::kEmptyActorId;
        if (!signs) return;
        for (int32_t s = 0; s < kBenchSigns; ++s) {
            KPlayerBase* p = pawns[size_t(s * (kBenchPawns / kBenchSigns))];
            CTeamSignManager::s_aTeamSignSlots[s].m_qwActorId = uint64_t(p->m_nObjectID);
            if (CHeadInfo* head = p->GetHeadInfo()) head->m_nTeamSign = s;
        }
    }
    // The pawns go with the world: each repetition's world then takes the
    // memory the one before freed, so the two figures' repetitions walk
    // pawns laid out alike instead of ever new ones.
    ~SignBenchWorld() {
        for (KPlayerBase* p : pawns) {
            p->Destroy();
            delete p;
        }
        for (int32_t s = 0; s < CTeamSignManager::kTeamSignCount; ++s)
            CTeamSignManager::s_aTeamSignSlots[s].m_qwActorId = CTeamSignManager::kEmptyActorId;
    }
    // One frame: every pawn moves a step and its head info asks for its sign.
    int32_t Frame(float step) {
        int32_t shown = 0;
        for (size_t i = 0; i < pawns.size(); ++i) {
            KPlayerBase* p = pawns[i];
            p->SetPosition(KVector3{float(i) + step, step, 0.0f});
            shown += manager->CheckRegisteredTeamSign(p);
        }
        return shown;
    }
    CTeamSignManager* manager = nullptr;
    std::vector<KPlayerBase*> pawns;
};

void BM_TeamSignFrame(benchmark::State& state, bool signs) {
    auto world = std::make_unique<SignBenchWorld>(signs);
    float step = 0.0f;
    int64_t shown = 0;
    for (auto _ : state) {
        shown += world->Frame(step);
        step += 0.5f;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    // The signs found a frame (10 with the feature on, 0 off).
    state.counters["signs"] = double(shown) / double(state.iterations());
}

BENCHMARK_CAPTURE(BM_TeamSignFrame, Signs, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TeamSignFrame, SwitchedOff, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_TeamSignFrame/Signs", "BM_TeamSignFrame/SwitchedOff", 0.7}});
}
