// The tip of a talent that gives a skill, with the skill's embedded tip and
// the next level's preview, against adding the talent's name line alone, in
// one run: what the whole talent tip costs over its first run. The main
// player has no talents, so its cool-down, cast time and range are the
// records' own; the string table is empty, so every id run is looked up and
// left out.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "ui/KOrvanTipReferenceData.h"
#include "pawn/KPlayerBase.h"
#include "skills/SkillManager.h"
#include "skills/TalentManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint16_t kBenchSkill = 300;
constexpr uint16_t kBenchTalent = 0x1230;

struct TalentTipWorld {
    TalentTipWorld() {
        renderer.m_fCharWidth = 7.0f;
        for (uint8_t level = 1; level <= 2; ++level) {
            auto* skill = new SSkillAttr;
            skill->wSkillID = kBenchSkill;
            skill->byLev = level;
            skill->strName = u"Fire Bolt";
            skill->strMemo = u"Hurls a bolt of fire that burns the foe for a while.";
            skill->wCostFlag = 0x01 | 0x02;
            skill->wCostMP = 30;
            skill->wCostHP = 10;
            skill->fCoolDown = 90.5f;
            skill->fCastTime = 1.5f;
            skill->wMinDistance = 15;
            skill->wMaxDistance = 120;
            CSkillManager::Instance()->m_mapSkill.InsertUniqueResize(skill->GetKey(), skill);
        }
        for (uint16_t id : {kBenchTalent, uint16_t(kBenchTalent + 1)}) {
            auto* talent = new STalentData;
            talent->wTalentID = id;
            talent->strName = u"Fire";
            talent->strMemo = u"Learn to hurl fire at your foes.";
            talent->byCol8 = 7;
            talent->wCol11 = kBenchSkill;
            CTalentManager::Instance()->m_mapTalent.InsertUniqueResize(id, talent);
        }
        arg.byNowLev = 1;
        arg.byMaxLev = 3;
        arg.byRequireCount = 2;
        arg.arrRequire[0] = {u"Spark", 2, 1};
        arg.arrRequire[1] = {u"Flame", 3, 0};
        arg.bGiveSkill = 1;
        arg.wGiveID = kBenchSkill;
        player.CreateUnfixDBData_NonLogin();
        KPlayerBase::s_pMainPlayer = &player;
        CTipManager::Instance();
    }
    EngineTestRenderer renderer;
    KPlayerBase player;
    STalentTipArgument arg;
};

TalentTipWorld& World() {
    static TalentTipWorld world;
    return world;
}

void BM_TalentTipWithSkillAndPreview(benchmark::State& state) {
    TalentTipWorld& world = World();
    const STalentData* talent = CTalentManager::Instance()->GetTalentData(kBenchTalent);
    KOrvanTipReferenceData tip;
    for (auto _ : state) {
        tip.ClearTipData();
        tip.GenerateTalentTipData(talent, world.arg, 1);
        benchmark::DoNotOptimize(tip.m_vecItems.Count());
    }
    state.SetLabel("talent tip with embedded skill tip and next level");
}
BENCHMARK(BM_TalentTipWithSkillAndPreview)->Unit(benchmark::kMicrosecond);

void BM_TalentTipNameLine(benchmark::State& state) {
    World();
    const STalentData* talent = CTalentManager::Instance()->GetTalentData(kBenchTalent);
    KOrvanTipReferenceData tip;
    for (auto _ : state) {
        tip.ClearTipData();
        tip.AddNewLineTipString(talent->strName, TipColor(TipColors::kLightBlue), 0, 0);
        benchmark::DoNotOptimize(tip.m_vecItems.Count());
    }
    state.SetLabel("its name line alone");
}
BENCHMARK(BM_TalentTipNameLine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"BM_TalentTipWithSkillAndPreview", "BM_TalentTipNameLine", 0.0}});
}
