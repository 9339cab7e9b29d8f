// A frame (tick of 1/60 s and draw) of the two shown pet-bot windows with
// three pets out, six flagged shortcuts each (the automatic check every half
// second queues their skills), against the same frame with the windows
// hidden, without a render device (the windows' own work).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "pawn/KPet.h"
#include "pawn/KPlayerBase.h"
#include "pets/KOrvanPetBotDlg.h"
#include "pets/PetManager.h"
#include "base/PetAttrInfo.h"
#include "pets/PlayerPetState.h"
#include "skills/SkillManager.h"
#include "ui/KWindowManager.h"

namespace {

// The pawn lookup hook below is a lambda without captures, so it cannot reach the world's own pawn
// member; the constructor puts that member's address here for it.
KPet* s_pBenchPawn = nullptr;

// Sets up the process-wide managers and hooks in its constructor and takes them down in its
// destructor, so only one may exist at a time.
struct PetBotBenchWorld {
    PetBotBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        player.m_bDestroyed = 0;
        player.m_bMainPlayer = 1;
        KPlayerBase::s_pMainPlayer = &player;
        CSkillManager* skills = CSkillManager::Instance();
        CPetManager* pets = CPetManager::Instance();
        // Eighteen skills, 500 to 517, are exactly what three pets with six shortcuts each need.
        for (uint16_t id = 500; id < 518; ++id) {
            auto* skill = new SSkillAttr;
            skill->wSkillID = id;
            skill->byLev = 1;
            // Each skill gets a cool-down id of its own, 1400 to 1417, so that none shares
            // another's.
            skill->wCoolDownID = uint16_t(900 + id);
            // The key packs the id above four bits of level: skill 500 at level 1 is 500 * 16 + 1
            // = 8001.
            skills->m_mapSkill.InsertUnique((uint32_t(id) << 4) | 1, skill);
            auto row = std::make_unique<SPetSkillData>();
            row->wSkillID = id;
            row->nLevel = 1;
            // This key is decimal, 500001 for skill 500. The map only borrows the row, so its
            // pointer is taken before the move below hands ownership to the vector.
            pets->m_mapPetSkill[int64_t(id) * 1000 + 1] = row.get();
            pets->m_vecPetSkill.push_back(std::move(row));
            auto cmd = std::make_unique<SPetBotAISkillCmd>();
            cmd->wSkillID = id;
            cmd->nCondition = 5;
            pets->m_mapAICmdBySkill[id].push_back(cmd.get());
            pets->m_vecAICmd.push_back(std::move(cmd));
        }
        pawn.m_bDestroyed = 0;
        s_pBenchPawn = &pawn;
        previousFind = CPetManager::s_pfnFindPetPawn;
        // Every pet id finds the same pawn, so all three pets count as out.
        CPetManager::s_pfnFindPetPawn = [](uint64_t) { return s_pBenchPawn; };
        for (uint64_t p = 0; p < 3; ++p) {
            SPetAttrInfo pet;
            pet.qwPetID = 0x700 + p;
            pet.nState = 0;
            pet.nCurHP = pet.nCurMP = 100;
            // No skill is shared between pets: pet 0 takes 500 to 505, and the last shortcut of
            // pet 2 is 500 + 12 + 5 = 517.
            for (int32_t s = 0; s < 6; ++s) pet.aShortcut[s] = {uint32_t(500 + 6 * p + s), 1, 1};
            player.PetState().m_PetList.vecPet.push_back(pet);
        }
        list.player = &player;
        previousList = SPetAttrLists::s_pCurrent;
        SPetAttrLists::s_pCurrent = &list;
        player.PetState().m_qwSummonPetID = 0x700;
        bot = static_cast<KOrvanPetBotDlg*>(windows->CreateKDialog(u"KOrvanPetBotDlg", 0, 0, 272, 70, 2, 1, 1));
        bot2 = static_cast<KOrvanPetBotDlg2*>(windows->CreateKDialog(u"KOrvanPetBotDlg2", 0, 80, 200, 60, 2, 1, 1));
        // The early return leaves failure set, which stops the caller before Show or Frame could
        // use a null window.
        if (!bot || !bot2) {
            failure = "no window";
            return;
        }
        bot->AddClientWindow(u"KButton", 244, 40, 24, 24, 0, 1);
        for (int32_t i = 0; i < 10; ++i) bot->AddClientWindow(u"KItemPicture", 6 + 26 * i, 6, 24, 24, 0, 1);
        for (int32_t i = 0; i < 6; ++i) bot->AddClientWindow(u"KAcceleratePicture", 6 + 36 * i, 34, 32, 32, 0, 1);
        for (int32_t i = 0; i < 6; ++i) bot->AddClientWindow(u"KSimplePicture", 6 + 36 * i, 34, 32, 32, 0, 1);
        bot->InitWindow();
        for (const char16_t* kind : {u"KButton", u"KButton", u"KButton", u"KButton", u"KOrvanPetBotExLattice",
                                     u"KSimplePicture", u"KSimplePicture", u"KSimplePicture", u"KButton",
                                     u"KWindowBase", u"KWindowBase", u"KWindowBase", u"KWindowBase"})
            bot2->AddClientWindow(kind, 4, 4, 20, 20, 0, 1);
        bot2->InitWindow();
        failure = nullptr;
    }
    // The body runs before the members are destroyed, so the hooks are restored and the windows
    // destroyed while player, pawn and list still exist.
    ~PetBotBenchWorld() {
        CPetManager::s_pfnFindPetPawn = previousFind;
        SPetAttrLists::s_pCurrent = previousList;
        KPlayerBase::s_pMainPlayer = nullptr;
        KWindowManager::Destroy();
        player.m_bDestroyed = 1;
        pawn.m_bDestroyed = 1;
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    void Show(bool shown) {
        bot->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
        bot2->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
    }
    // The step is fixed whatever the real frame time, so the half-second check comes due about
    // every 30 calls. Hidden windows get the same four calls.
    void Frame() {
        bot->TickWindow(nullptr, 1.0 / 60.0);
        bot2->TickWindow(nullptr, 1.0 / 60.0);
        bot->RenderWindow(KPoint{0, 0}, 0);
        bot2->RenderWindow(KPoint{0, 0}, 0);
    }

    // The pet manager's rules read the player's records through this.
    struct PlayerPets : IPetAttrList {
        KPlayerBase* player = nullptr;
        const SPetAttrInfo* FindPet(uint64_t id) const override { return player->GetPetAttrInfo(id); }
    };
    // As members, these are constructed before the constructor body calls SystemStaticInit and
    // destroyed after the destructor body calls SystemStaticDestroy.
    KPlayerBase player;
    KPet pawn;
    PlayerPets list;
    const IPetAttrList* previousList = nullptr;
    CPetManager::FindPetPawn previousFind = nullptr;
    KOrvanPetBotDlg* bot = nullptr;
    KOrvanPetBotDlg2* bot2 = nullptr;
    // Null means ready. It starts non-null and is cleared as the constructor's last step.
    const char* failure = "not set up";
};

// Each call builds a fresh world outside the timed loop, so no queued skill or cool-down carries
// over from one side of the pair to the other.
void PetBotFrames(benchmark::State& state, bool shown) {
    auto world = std::make_unique<PetBotBenchWorld>();
    if (world->failure) {
        state.SkipWithError(world->failure);
        return;
    }
    world->Show(shown);
    for (auto _ : state) world->Frame();
    state.SetItemsProcessed(state.iterations());
}

void BM_PetBotShownFrame(benchmark::State& state) { PetBotFrames(state, true); }
BENCHMARK(BM_PetBotShownFrame)->Unit(benchmark::kMicrosecond);

void BM_PetBotHiddenFrame(benchmark::State& state) { PetBotFrames(state, false); }
BENCHMARK(BM_PetBotHiddenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the registered benchmarks. A least ratio of 0.0 is met by any result,
    // so the pair is there for its figures.
    return KBenchRatioMain(argc, argv, {{"BM_PetBotShownFrame", "BM_PetBotHiddenFrame", 0.0}});
}
