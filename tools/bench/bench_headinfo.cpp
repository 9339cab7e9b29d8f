// A frame of head infos over pawns against bare world texts, in one run:
// 100 NPC name plates and 50 player name plates (UpdatePos, RenderTitle,
// and a speech bubble over every fifth player) against 150 plain 3-D text
// draws of the same names. Both draw through the glyph-cache font over the
// null graphics device (the sample faces, as bench_font), so the ratio is
// what the plates add around the texts they draw.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchFontTree.h"
#include "BenchRatio.h"
#include "EngineTestRenderer.h"
#include "GfxDevice.h"
#include "character/PlayerHeadInfo.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "guild/PlayerGuildState.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerNamePlate.h"
#include "render/Font.h"
#include "scene/KViewport.h"
#include "pawn/NPCHeadInfo.h"
#include "world/NPCManager.h"

namespace {

// Together these give the 150 names that the bare-text frame draws.
constexpr int32_t kBenchNPCs = 100;
constexpr int32_t kBenchPlayers = 50;

// The test renderer with the glyph-cache font behind its text calls.
class HeadInfoBenchRenderer : public EngineTestRenderer {
public:
    // Returns 0 without counting when there is no font or no text, so m_nWorldTexts holds only the
    // calls passed on to the font. A null colour becomes opaque white.
    int Draw3DText(void* camera, const KVector3& position, const char16_t* text, const KColor* color, int32_t effect,
                   float scale, float separation) override {
        if (!m_pFont || !text) return 0;
        ++m_nWorldTexts;
        return m_pFont->Draw3DText(camera, position, color ? color->ToARGB() : 0xFFFFFFFFu, KBasicString(text), effect,
                                   scale, separation);
    }
    // Screen text goes to the same font but is not counted, so the reported figure covers world
    // texts alone.
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, int32_t effect, int32_t blend,
                 int32_t size) override {
        if (!m_pFont || !text) return 0;
        return m_pFont->DrawText(float(x), float(y), color ? color->ToARGB() : 0xFFFFFFFFu, text, effect, blend, size);
    }
    // Tiles cost nothing here, which leaves the text and the plates' own work in the measurement.
    void DrawTile(const KBasicString&, float, float, float, float, float, float, float, float, int32_t, const KColor*,
                  int32_t, uint32_t, int32_t) override {}
    // A nonzero world flag scales pixels by 0.1, so a text 50 pixels wide measures 5 units. The
    // width stays 0 when the font or the text is null.
    float CalcTextWidth(const char16_t* text, int32_t size, uint32_t world) override {
        float width = 0.0f;
        if (m_pFont && text) m_pFont->CalcTextWidth(text, width, size);
        return world ? width * 0.1f : width;
    }
    // Uses the same 0.1 as the width, so that both measures of a world text agree.
    float GetFontHeight(int32_t, uint32_t world) override {
        const float h = m_pFont ? float(m_pFont->GetFontHeight()) : 0.0f;
        return world ? h * 0.1f : h;
    }
    // Without a font, out and lines keep whatever the caller put in them.
    void GetResizeTextInWidth(int32_t width, const char16_t* text, KBasicString& out, uint8_t& lines,
                              int32_t size) override {
        if (m_pFont) m_pFont->GetResizeTextInWidth(width, text, out, lines, size);
    }
    void SetTextColorOutline(const KColor*) override {}
    // Not owned: the world holds the font and clears this pointer before freeing it.
    CD3DCacheFont* m_pFont = nullptr;
    int64_t m_nWorldTexts = 0;
};

struct HeadInfoBenchWorld {
    // Returns early, with ready still false, when the face, the system or the device is not there.
    // The font tree is a member, so it is already built when this body tests it.
    HeadInfoBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        if (!tree.Face()) return;
        system = Platform::GfxSystem::Create(Platform::GfxBackend::Null);
        Platform::GfxPresentParameters pp;
        pp.BackBufferWidth = 1024;
        pp.BackBufferHeight = 768;
        if (!system || Platform::GfxFailed(system->CreateDevice(0, nullptr, 0, &pp, &device))) return;
        font = std::make_unique<CD3DCacheFont>();
        // The font needs the device first, and the renderer gets the font only once both steps are
        // done.
        font->InitDeviceObjects(device);
        font->RestoreDeviceObjects();
        renderer.m_pFont = font.get();
        KWindowRecord record;
        record.nWidth = 1024;
        record.nHeight = 768;
        viewport = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        viewport->SetWindowRecord(record);
        viewport->SetCamera(KVector3{0, -150, 60}, KVector3{0, 0, 0}, KVector3{0, 0, 1});
        SetActiveViewport(viewport);
        // Sized once before the loop because each NPC keeps a pointer to its element; a later
        // resize could move the records and leave those pointers dangling.
        npcData.resize(kBenchNPCs);
        for (int32_t i = 0; i < kBenchNPCs; ++i) {
            auto* npc = new KNPCBase;
            npc->m_bDestroyed = 0;
            npc->SetupProperties();
            npc->m_nNPCID = 0;  // the bench's NPC record
            npc->InitProperties();
            npc->m_strNickName.sprintf(u"Forest Wolf %d", i);
            npcData[size_t(i)].m_wLevel = uint16_t(10 + i % 20);
            npc->m_pNPCData = &npcData[size_t(i)];
            // A grid of ten columns, 20 units apart. The farthest place from the camera is x -100,
            // y 180, which is sqrt(100² + 330² + 60²) = 350 units away.
            npc->m_Pos = KVector3{float(i % 10) * 20.0f - 100.0f, float(i / 10) * 20.0f, 0.0f};
            const uint16_t box[4] = {200, 20, 20, 0};  // 20 units high
            npc->SetupCollectionData(box);
            npc->SetFightID(i % 2 ? 9 : 0);
            npc->SetHeadInfo(new CNPCHeadInfo(npc));
            npcs.push_back(npc);
            // Name and place are recorded here so that the bare-text frame draws the same text at
            // the same spot.
            names.push_back(npc->m_strNickName);
            places.push_back(npc->m_Pos);
        }
        for (int32_t i = 0; i < kBenchPlayers; ++i) {
            auto* player = new KPlayerBase;
            player->m_bDestroyed = 0;
            player->SetupProperties();
            player->InitProperties();
            // Pawn and controller are linked both ways before the controller's Init runs.
            auto* controller = new KPlayerController;
            controller->SetPawn(player);
            player->SetController(controller);
            controller->Init();
            player->m_strName.sprintf(u"Player%d", i);
            // Odd players get a guild name, so 25 of the 50 plates have one.
            if (i % 2) player->GuildState().m_strGuildName = u"Knights";
            // Shifted by 10 units in x and y against the NPC grid, so the players stand between
            // the NPCs.
            player->m_Pos = KVector3{float(i % 10) * 20.0f - 90.0f, 10.0f + float(i / 10) * 20.0f, 0.0f};
            const uint16_t box[4] = {200, 20, 20, 0};  // 20 units high
            player->SetupCollectionData(box);
            CPlayerHeadInfo* plate = GetPlayerHeadInfo(*player);
            // Players 0, 5, 10 and so on up to 45 get a bubble, ten in all.
            if (i % 5 == 0) plate->SetBubbleMsg(KBasicString(u"Anyone for the dungeon?"), 0, KColor{255, 255, 255, 255});
            players.push_back(player);
            names.push_back(player->m_strName);
            places.push_back(player->m_Pos);
        }
        // The first player becomes the main player, through both its own flag and the static
        // pointer that the destructor clears.
        main = players.front();
        main->m_bMainPlayer = 1;
        KPlayerBase::s_pMainPlayer = main;
        Frame(true);  // every glyph cached before timing
        Frame(false);
        ready = true;
    }
    // Must cope with a world that stopped early, hence the null tests. The static player pointer
    // is cleared before the pawns are deleted. The renderer lets go of the font, then the font,
    // the device and the system are released in that order, each before what it was built on.
    ~HeadInfoBenchWorld() {
        KPlayerBase::s_pMainPlayer = nullptr;
        for (KPawnBase* pawn : npcs) {
            pawn->Destroy();
            delete pawn;
        }
        for (KPawnBase* pawn : players) {
            pawn->Destroy();
            delete pawn;
        }
        SetActiveViewport(nullptr);
        if (viewport) viewport->Destroy();
        renderer.m_pFont = nullptr;
        font.reset();
        if (device) device->Release();
        if (system) system->Release();
        KObject::SystemStaticDestroy();
        CClassPropertiesRiri::Destroy();
    }
    // Draws one frame in either form; the constructor also calls it to warm up.
    void Frame(bool plates) {
        if (plates) {
            for (KNPCBase* npc : npcs) {
                // Without this the NPC plates could reuse their last position and the frame would
                // leave out the work of a moving view.
                npc->GetHeadInfo()->m_bDirty = 1;  // UpdatePos every frame, as a moving camera does
                npc->GetHeadInfo()->Render(viewport);
            }
            for (KPlayerBase* player : players) GetPlayerHeadInfo(*player)->Render(viewport);
        } else {
            const KColor colour{255, 255, 245, 0};
            // Walks the recorded names directly, with no pawn or plate involved.
            for (size_t i = 0; i < names.size(); ++i)
                renderer.Draw3DText(viewport, places[i], names[i].c_str(), &colour, 1, 1.0f, 150.0f);
        }
    }

    BenchFontTree tree{"bench_headinfo"};
    Platform::GfxSystem* system = nullptr;
    Platform::GfxDevice* device = nullptr;
    std::unique_ptr<CD3DCacheFont> font;
    HeadInfoBenchRenderer renderer;
    KViewport* viewport = nullptr;
    // The NPCs point into this vector, so it must not change size while they live.
    std::vector<SNPCData> npcData;
    std::vector<KNPCBase*> npcs;
    std::vector<KPlayerBase*> players;
    std::vector<KBasicString> names;
    std::vector<KVector3> places;
    KPlayerBase* main = nullptr;
    bool ready = false;
};

// Each call builds its own world before the loop, so setup and warm-up are not timed.
void BM_HeadInfoFrame(benchmark::State& state, bool plates) {
    auto world = std::make_unique<HeadInfoBenchWorld>();
    if (!world->ready) {
        state.SkipWithError("sample faces not installed or no null device");
        return;
    }
    // The warm-up frames have already raised the counter, so it restarts here.
    world->renderer.m_nWorldTexts = 0;
    for (auto _ : state) world->Frame(plates);
    // One item is one whole frame, not one plate.
    state.SetItemsProcessed(int64_t(state.iterations()));
    // The world texts a frame draws (150 in both: every plate is within 370 units).
    state.counters["texts"] = double(world->renderer.m_nWorldTexts) / double(state.iterations());
}

// The capture names become the part after the slash, and main looks the results up under those
// full names.
BENCHMARK_CAPTURE(BM_HeadInfoFrame, Plates, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HeadInfoFrame, BareTexts, false)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Compares the plate frame with the bare-text frame from the same run, with 0.3 as the figure
    // for the pair.
    return KBenchRatioMain(argc, argv, {{"BM_HeadInfoFrame/Plates", "BM_HeadInfoFrame/BareTexts", 0.3}});
}
