// The guild house's frame over the null graphics device: 100 furniture
// pieces (the sample table, "FURNMESH.TABLE", spawned by the guild manager,
// 30 of them lamps with their light) each taking the lights in its reach
// and drawn, against the same meshes as 100 plain static mesh actors at the
// same places under the same 30 lights.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchLevel.h"
#include "BenchNullScreen.h"
#include "BenchRatio.h"
#include "PackageWriter.h"
#include "PlatformPath.h"
#include "actors/KMeshActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "furniture/KFurnitureActor.h"
#include "base/FurnitureData.h"
#include "guild/GuildManager.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KViewport.h"

namespace {

// Times two ways of drawing the same lit hall in one shared world. The constructor spawns each
// furniture piece and puts a plain twin where the piece's mesh ended up; the lamps' lights go into
// a single list that both sides use. Frame runs the same steps for either set, lighting a mesh and
// then drawing it, so what differs is the furniture actor's own Render. The world is built on the
// first call of FurnitureBench(), and the meshes' resources are loaded there, before any frame is
// timed.
constexpr int kFurnitureBenchPieces = 100;
constexpr int kFurnitureBenchLights = 30;

struct FurnitureBenchWorld : BenchNullScreen {
    FurnitureBenchWorld() {
        // The last argument, 0, keeps a driver already chosen in the environment. SDL reads the
        // variable when its video starts, so this comes before OpenScreen.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        root = std::filesystem::temp_directory_path() / ("korvans_bench_furniture_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        if (!PackageWriter::WriteSamplePackages(root)) return;
        Platform::SetGameFolder(root / "Game");
        CResourceManager::Instance()->Init();
        if (!OpenScreen(u"bench_furniture", 640, 480)) return;
        level = BenchGrassLevel(u"HOUSE", 1024, 1024);
        g_pActiveLevel = level;
        guild = CGuildManager::Instance();
        table.nKind = eFurnitureRes_StaticMesh;
        table.m_vecpModelName1 = {KBasicString(u"FURNMESH.TABLE")};
        // Copied once the model is set, so lamp differs from table only in the light added below.
        lamp = table;
        SFurnitureLightRec light;
        light.vOffset = KVector3{0.0f, 0.0f, 30.0f};
        for (int c = 0; c < 3; ++c) light.abyDiffuse[c] = 255;
        // With pieces 40 units apart and the light raised by 30, a piece two places along the row
        // is about 85 units away and within range, while one three places along is about 124 away
        // and outside it, measured between origins.
        light.fRange = 120.0f;
        light.fAttenuation0 = 1.0f;
        lamp.m_vecpLightAttr = {light};
        // Sized once, up front: SpawnPieceAt is handed references into this vector, and growing it
        // later could move the records.
        records.resize(kFurnitureBenchPieces);
        // A 10 x 10 hall, 40 units apart; every third-or-so piece a lamp.
        for (int i = 0; i < kFurnitureBenchPieces; ++i) {
            SFurnitureInfo& r = records[size_t(i)];
            r.wFurnitureID = uint16_t(300 + i);
            r.byCategory = eFurnitureCategory_Floor;
            // Piece 37, for example, lands at x = 7 * 40 - 200 = 80 and y = 3 * 40 - 200 = -80.
            const KVector3 at{float(i % 10) * 40.0f - 200.0f, float(i / 10) * 40.0f - 200.0f, 0.0f};
            // The scaled index i * 30 / 100 rises by one exactly 30 times over the 100 pieces, and
            // a piece is a lamp where it rises. Piece 3 goes from 90 / 100 = 0 to 120 / 100 = 1,
            // and pieces 6, 9 and 13 follow, so the lamps are spread through the hall rather than
            // bunched at one end.
            const bool lit = i * kFurnitureBenchLights / kFurnitureBenchPieces !=
                             (i + 1) * kFurnitureBenchLights / kFurnitureBenchPieces;
            KFurnitureActor* piece = guild->SpawnPieceAt(r, lit ? lamp : table, at, 0, true);
            if (!piece || !piece->m_pVisionActor) return;
            auto* mesh = static_cast<KMeshActor*>(piece->m_pVisionActor);
            if (mesh->DirectQueryResource() != 0 || mesh->PossessResource() != 1) return;
            pieces.push_back(piece);
            if (piece->m_pDLightActor) lights.PushBack(piece->m_pDLightActor);
            auto* plainMesh = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
            plainMesh->SetupProperties();
            plainMesh->m_Pos = piece->m_pVisionActor->m_Pos;
            plainMesh->SetMeshName(KBasicString(u"FURNMESH.TABLE"));
            // Listed before the check, so the destructor destroys it even when its resources fail
            // to load.
            plain.push_back(plainMesh);
            if (plainMesh->DirectQueryResource() != 0 || plainMesh->PossessResource() != 1) return;
        }
        viewport.m_Pos = KVector3{0.0f, -400.0f, 300.0f};
        // A lamp without a light actor adds nothing to the list, so the count shows whether all 30
        // got theirs.
        ready = lights.Count() == kFurnitureBenchLights;
    }
    ~FurnitureBenchWorld() {
        for (KStaticMeshActor* mesh : plain) mesh->Destroy();
        if (guild) guild->ClearAllFurnitureInfo();
        // The clearing above may already have removed pieces, so IsObjectFiled looks the pointer
        // up before IsDestroyed reads the object; the order of the two tests matters.
        for (KFurnitureActor* piece : pieces)
            if (KObject::IsObjectFiled(piece) && !piece->IsDestroyed()) level->DestroyKActor(piece);
        if (level) level->Destroy();
        g_pActiveLevel = nullptr;
        KObject::RoutineWork(11.0);
        CloseScreen();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Frame(bool furniture) {
        BeginFrame(KColor(255, 20, 20, 30));
        if (furniture) {
            for (KFurnitureActor* piece : pieces) {
                piece->m_pVisionActor->UpdateLight(lights);
                piece->Render(&viewport, nullptr, kRenderModeAll);
            }
        } else {
            for (KStaticMeshActor* mesh : plain) {
                mesh->UpdateLight(lights);
                mesh->Render(&viewport, nullptr, kRenderModeAll);
            }
        }
        EndFrame();
    }

    std::filesystem::path root;
    bool ready = false;
    KLevel* level = nullptr;
    CGuildManager* guild = nullptr;
    SFurnitureRes table, lamp;
    std::vector<SFurnitureInfo> records;
    std::vector<KFurnitureActor*> pieces;
    std::vector<KStaticMeshActor*> plain;
    KVector<KLight*> lights;
    KViewport viewport;
};

FurnitureBenchWorld& FurnitureBench() {
    static FurnitureBenchWorld world;
    return world;
}

void FurnitureBenchFrames(benchmark::State& state, bool furniture) {
    FurnitureBenchWorld& world = FurnitureBench();
    if (!world.ready) {
        state.SkipWithError("the furniture world could not be built (sample packages, screen or pieces)");
        return;
    }
    for (auto _ : state) world.Frame(furniture);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFurnitureBenchPieces);
}

void Furniture_LitFrame(benchmark::State& state) { FurnitureBenchFrames(state, true); }
BENCHMARK(Furniture_LitFrame);
void StaticMesh_LitFrame(benchmark::State& state) { FurnitureBenchFrames(state, false); }
BENCHMARK(StaticMesh_LitFrame);

}  // namespace

// Seven interleaved repetitions: the two frames do the same work (their
// fastest repetitions lie within 2 % of each other), while on the loaded
// machine one repetition of either swings by up to four fifths, so the
// median of three fell below the target by chance.
constexpr int kLitFrameRepetitions = 7;

int main(int argc, char** argv) {
    return KBenchRatioMain(argc, argv, {{"Furniture_LitFrame", "StaticMesh_LitFrame", 0.9}}, kLitFrameRepetitions);
}
