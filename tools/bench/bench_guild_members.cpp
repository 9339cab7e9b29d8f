// 300 member-state updates (26/16) of a full guild while the social
// window's guild page is there: the guild manager applies each one and the
// page refills its five lines after each, against applying the same 300
// updates to the member records alone (the bounded reader and the member
// look-up). Run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "chat/KOrvanSocialDlg.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "guild/KGuildPage.h"
#include "scene/KViewport.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kMembersBenchUpdates = 300;
constexpr int32_t kMembersBenchW = 800, kMembersBenchH = 600;

struct MembersBenchWorld : BenchNullScreen {
    MembersBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        CLogManager::Instance()->SetLogLevel(LOG_OFF);
        if (!OpenScreen(u"bench_guild_members", kMembersBenchW, kMembersBenchH)) return;
        viewport.SetWindowRecord(record);
        SetActiveViewport(&viewport);
        KWindowManager* windows = KWindowManager::Instance();
        windows->Init();
        // A layout with room for group 6 (the social windows), where the
        // manager finds the social window by its kind.
        SLayoutRecord layout;
        const uint8_t groups[10] = {7, 32, 18, 52, 42, 12, 37, 17, 40, 0};
        for (int g = 0; g < 10; ++g) layout.abyGroupSize[g] = groups[g];
        windows->SetDlgSize(1, &layout);
        guild = CGuildManager::Instance();
        guild->m_bHasGuild = 1;
        guild->m_nRank = 0;
        guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        CGuildInfo& info = *guild->m_pGuildInfo;
        info.m_wMemberCount = CGuildInfo::kMaxMembers;
        for (uint16_t& right : info.m_awRankRight) right = 0x3F;
        for (int32_t i = 0; i < CGuildInfo::kMaxMembers; ++i) {
            auto m = std::make_unique<SGuildMemberInfo>();
            m->m_qwMemberId = uint64_t(0x1000 + i);
            m->m_strName = KBasicString(u"Member");
            m->m_nRank = 1 + i % 5;
            m->m_byLevel = uint8_t(1 + i % 60);
            info.m_apMembers[i] = std::move(m);
        }
        social = static_cast<KOrvanSocialDlg*>(windows->CreateKDialog(u"KOrvanSocialDlg", 0, 0, 460, 500, 2, 0, 0));
        if (!social) return;
        social->AddClientWindow(u"KGuildPage", 0, 0, 440, 410, 0, 1);
        page = social->GetGuildPage();
        if (!page) return;
        for (int32_t i = 0; i < 5; ++i) page->AddClientWindow(u"KSubGuildLine", 0, 0, 420, 54, 0, 1);
        for (const char16_t* kind : {u"KButton", u"KButton", u"KButton", u"KButton", u"KButton", u"KButton",
                                     u"KButton", u"KComboBox", u"KWindowBase", u"KWindowBase", u"KLabel", u"KLabel",
                                     u"KLabel"})
            page->AddClientWindow(kind, 0, 0, 100, 20, 0, 1);
        page->InitWindow();
        // The level of each member in turn (type 3), one update a member.
        for (int32_t i = 0; i < kMembersBenchUpdates; ++i) {
            std::vector<uint8_t> p(16, 0);
            p[1] = 3;
            p[4] = uint8_t(2 + i % 50);
            StoreLe64(p.data() + 8, uint64_t(0x1000 + i));
            updates.push_back(std::move(p));
        }
        page->UpdateMemberData();
        // The page is the one the manager refreshes: a level update of the
        // first member shows in the first line at once.
        std::vector<uint8_t> probe(16, 0);
        probe[1] = 3;
        probe[4] = 77;
        StoreLe64(probe.data() + 8, uint64_t(0x1000));
        CMessageReader reader(probe.data(), probe.size());
        ready = page->PageSize() == 5 && guild->ProcRecvGuildCommand(16, reader) == 0 &&
                page->m_vecLines[0]->m_astrText[KSubGuildLine::eLevel].View() == std::u16string_view(u"77");
    }
    ~MembersBenchWorld() {
        KWindowManager::Destroy();
        SetActiveViewport(nullptr);
        CloseScreen();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }

    KViewport viewport;
    CGuildManager* guild = nullptr;
    KOrvanSocialDlg* social = nullptr;
    KGuildPage* page = nullptr;
    std::vector<std::vector<uint8_t>> updates;
    bool ready = false;
};

MembersBenchWorld& World() {
    static MembersBenchWorld world;
    return world;
}

void Engine_MemberStates300WithPage(benchmark::State& state) {
    MembersBenchWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no null device or the guild page did not build its lines");
        return;
    }
    for (auto _ : state) {
        for (const std::vector<uint8_t>& m : world.updates) {
            CMessageReader reader(m.data(), m.size());
            benchmark::DoNotOptimize(world.guild->ProcRecvGuildCommand(16, reader));
        }
    }
    state.SetItemsProcessed(state.iterations() * kMembersBenchUpdates);
}
BENCHMARK(Engine_MemberStates300WithPage);

void Reference_ApplyMemberStates300(benchmark::State& state) {
    MembersBenchWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no null device or the guild page did not build its lines");
        return;
    }
    CGuildInfo& info = *world.guild->m_pGuildInfo;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& m : world.updates) {
            const GuildWire::SGuildPayload p{m.data(), m.size()};
            if (p.U8(1) > 7) continue;
            if (SGuildMemberInfo* member = info.FindMember(p.U64(8))) member->m_byLevel = uint8_t(p.U32(4));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMembersBenchUpdates);
}
BENCHMARK(Reference_ApplyMemberStates300);

}  // namespace

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Engine_MemberStates300WithPage", "Reference_ApplyMemberStates300", 0}});
}
