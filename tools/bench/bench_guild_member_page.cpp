// The guild setup window's member page refilled from a member-list page
// (26/51) of 15 members: the guild manager applies the page, and the page's
// 15 lines take their records and measure their nine columns (the glyph-
// cache font over the null graphics device, as bench_font), against the
// guild manager applying the same page alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchFontTree.h"
#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "GfxDevice.h"
#include "MessageReader.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "guild/GuildManager.h"
#include "guild/KGuildMemberPage.h"
#include "render/Font.h"

namespace {

constexpr int32_t kBenchMembers = 15;

// The test renderer with the glyph-cache font behind its width calls.
class MemberPageBenchRenderer : public EngineTestRenderer {
public:
    float CalcTextWidth(const char16_t* text, int32_t size, uint32_t) override {
        float width = 0.0f;
        if (m_pFont && text) m_pFont->CalcTextWidth(text, width, size);
        ++m_nMeasured;
        return width;
    }
    // Not owned; the world clears it before it frees the font.
    CD3DCacheFont* m_pFont = nullptr;
    int64_t m_nMeasured = 0;
};

// Writes the low n bytes of v, lowest first, into space the caller has already sized: 0x7000 over
// 8 bytes becomes 00 70 and six zeros. n may be at most 8, or the shift would exceed the width of
// v.
void PutLe(std::vector<uint8_t>& b, size_t at, uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

struct MemberPageBenchWorld {
    MemberPageBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        // An early return here or after the device leaves ready false, and the destructor tests
        // each pointer because it also runs on a half-built world.
        if (!tree.Face()) return;
        system = Platform::GfxSystem::Create(Platform::GfxBackend::Null);
        Platform::GfxPresentParameters pp;
        pp.BackBufferWidth = 1024;
        pp.BackBufferHeight = 768;
        if (!system || Platform::GfxFailed(system->CreateDevice(0, nullptr, 0, &pp, &device))) return;
        font = std::make_unique<CD3DCacheFont>();
        font->InitDeviceObjects(device);
        font->RestoreDeviceObjects();
        renderer.m_pFont = font.get();
        guild = CGuildManager::Instance();
        guild->m_bHasGuild = 1;
        // The guild manager is a singleton that outlives this world, so the destructor takes this
        // record away again.
        guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        guild->m_pGuildInfo->m_wMemberCount = kBenchMembers;
        // Six names cover the ranks the records use, k % 6.
        for (int32_t r = 0; r < 6; ++r) guild->m_astrRankName[r].sprintf(u"Rank %d", r);
        page = static_cast<KGuildMemberPage*>(KObject::CreateObject(u"KGuildMemberPage"));
        page->m_nWidth = 980;
        page->m_nHeight = 530;
        for (int32_t i = 0; i < kBenchMembers; ++i) page->AddClientWindow(u"KSubGuildMemberLine", 0, 28 * i, 980, 28, 0, 1);
        page->InitWindow();
        // One page of 15 offline members with names of 8 to 16 characters.
        message.assign(4, 0);
        message[1] = 1;
        message[2] = kBenchMembers;
        for (int32_t k = 0; k < kBenchMembers; ++k) {
            std::u16string name = u"Member of the guild";
            // The source text has 19 characters and the longest cut is 16, so resize only shortens
            // and never pads with zeros. k = 0 gives 8 characters, k = 8 gives 16 and k = 9 starts
            // again at 8.
            name.resize(size_t(8 + k % 9));
            const size_t at = message.size();
            // A record is 19 fixed bytes, the name at two bytes a character, then 25 more bytes:
            // 60 bytes for 8 characters, 76 for 16. Its start is taken before the buffer grows.
            message.resize(at + 19 + 2 * name.size() + 25, 0);
            PutLe(message, at, uint64_t(0x7000 + k), 8);
            message[at + 15] = uint8_t(10 + k);
            message[at + 16] = uint8_t(k % 6);
            // Must match the characters written next, since the position of everything after the
            // name depends on it.
            message[at + 18] = uint8_t(name.size());
            for (size_t c = 0; c < name.size(); ++c) PutLe(message, at + 19 + 2 * c, name[c], 2);
            // This field lies 4 bytes past the end of the name, so its offset moves with the
            // name's length. The values run from 0 to 14000.
            PutLe(message, at + 19 + 2 * name.size() + 4, uint64_t(1000 * k), 4);
        }
        Apply(true);  // every glyph cached and every line's pictures made before timing
        ready = true;
    }
    // Teardown runs from user to used: the page first, then the font, then the device it was set
    // up on, then the system that created the device.
    ~MemberPageBenchWorld() {
        if (page) {
            page->Destroy();
            delete page;
        }
        if (guild) guild->m_pGuildInfo.reset();
        renderer.m_pFont = nullptr;
        font.reset();
        if (device) device->Release();
        if (system) system->Release();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    // Both benchmarks run the same message through the guild manager; refill false stops there, so
    // the difference between the two is the page's own work.
    void Apply(bool refill) {
        CMessageReader reader(message.data(), message.size());
        guild->S2CGuildMemberListResp(reader);
        if (!refill) return;
        page->SetNowPage(0, 1);
        page->UpdateMemberData();
    }

    BenchFontTree tree{"bench_guild_member_page"};
    Platform::GfxSystem* system = nullptr;
    Platform::GfxDevice* device = nullptr;
    std::unique_ptr<CD3DCacheFont> font;
    MemberPageBenchRenderer renderer;
    CGuildManager* guild = nullptr;
    KGuildMemberPage* page = nullptr;
    std::vector<uint8_t> message;
    bool ready = false;
};

void BM_GuildMemberPage(benchmark::State& state, bool refill) {
    // Each call builds its own world and destroys it on return, all outside the timed loop.
    auto world = std::make_unique<MemberPageBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("sample faces not installed or no null device");
        return;
    }
    // The constructor's warm-up refill has already measured texts; without this reset they would
    // be added to the average below.
    world->renderer.m_nMeasured = 0;
    for (auto _ : state) world->Apply(refill);
    state.SetItemsProcessed(int64_t(state.iterations()));
    // The texts measured a page (15 lines of nine columns and their halves).
    state.counters["measured"] = double(world->renderer.m_nMeasured) / double(state.iterations());
}

BENCHMARK_CAPTURE(BM_GuildMemberPage, AppliedAndRefilled, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GuildMemberPage, AppliedAlone, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The names must be spelled as BENCHMARK_CAPTURE registers them, function name, slash, case
    // name.
    return KBenchRatioMain(argc, argv, {{"BM_GuildMemberPage/AppliedAndRefilled", "BM_GuildMemberPage/AppliedAlone", 0}});
}
