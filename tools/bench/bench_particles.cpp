// Particle figures: updates of a 1000-particle emitter with every key scale,
// the fades, revolution and landing on, against the same emitter with all of
// them off; and particle packages of the sample tree parsed per second,
// against copying their bytes; sprite quads filled per second for 1000
// spinning particles showing sub-images, against plain quads; and projector
// renders over the sample map's terrain with a valid triangle cache, against front
// mode 1, which gathers the triangles again at every render.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "LevelWriter.h"
#include "core/ClassPropertiesRiri.h"
#include "engine/KEngine.h"
#include "core/KObject.h"
#include "PackageWriter.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "resources/KResourceKind.h"
#include "resources/ResourceManager.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/KLevel.h"
#include "particles/KProjector.h"
#include "resources/KTexture.h"
#include "RecordingRenderInterface.h"
#include "scene/TerrainMaterialRiri.h"

namespace {

// Set-up shared by the whole file: the engine, a grass terrain for particles to land on, and the
// raw blocks of the sample emitter packages. The sprite and projector benchmarks call for it too,
// to have the classes initialised.
struct ParticleBenchWorld {
    KTerrain* terrain = nullptr;
    std::vector<GameTreeWriter::Bytes> packages;

    ParticleBenchWorld() {
        KObject::SystemStaticInit();
        CClassPropertiesRiri::Instance()->Init();
        g_pKEngine = new KEngine();
        // The code book entry has to be registered before InitSections, which asks for the ground
        // by the element name "Grass".
        KMatCodeBook* book = new KMatCodeBook;
        book->m_ResName.SetResName(KBasicString(u"TERRAIN.GRASS"));
        book->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
        book->A.Element = u"Grass";
        CTerrainMaterialRiri::Instance()->AddTexture(book);
        terrain = static_cast<KTerrain*>(KObject::CreateObject(u"KTerrain"));
        terrain->SetTerrainSize(4096, 4096, 16);
        terrain->InitSections(KBasicString(u"Grass"));
        // Of the sample packages, those of the emitter kind are kept, one block per object. The
        // parser and the copy benchmark go through this same list.
        for (const PackageWriter::SamplePackage& package : PackageWriter::SamplePackages())
            if (package.kind == eResKind_Emitter)
                for (const GameTreeWriter::ArchiveObject& object : package.objects) packages.push_back(object.block);
    }
};

ParticleBenchWorld& ParticleWorld() {
    static ParticleBenchWorld world;
    return world;
}

// A base procedure that lands on the benchmark's terrain.
class ParticleBenchProc : public KEmitterBase {
public:
    // Hands the emitter a terrain directly, so landing works without a level or an active map.
    KTerrain* GetLandingTerrain() override { return ParticleWorld().terrain; }
};

// The definition points at the key arrays, the procedure at the definition and the owner's list at
// the procedure, all by address into this one object. It must therefore not be copied or moved
// once built.
struct ParticleBenchEmitter {
    KSpriteEmitter def;
    KTimeScale sizeKeys[2], vectorKeys[2];
    KParticleVelocityScale velocityKeys[2];
    KParticleRevolutionScale revolutionKeys[2];
    KParticleRotationScale rotationKeys[2];
    KParticleColorScale colourKeys[2];
    KEmitterActor owner;
    ParticleBenchProc proc;

    // Both variants share the particle count, lifetimes, speeds and gravity. The flag adds the key
    // scales, fades, revolution and landing, so the difference between the two figures is the cost
    // of those features.
    explicit ParticleBenchEmitter(bool everything) {
        def.m_nNumParticles = 1000;
        def.m_LifetimeRange = {2.0f, 4.0f};
        def.m_bRespawnDeadParticles = 1;
        // Speeds and gravity are chosen so that particles come down again: one that starts at
        // height 5 with an upward speed of 10 is back at height 0 after about 2.5 s, within the
        // lifetimes of 2 to 4 s. The velocity scale and losses change this in the full variant.
        def.m_StartVelocityRange = {{-5, 5}, {-5, 5}, {10, 20}};
        def.m_vAcceleration = {0, 0, -9.8f};
        def.m_StartLocationRange = {{-50, 50}, {-50, 50}, {5, 10}};
        if (everything) {
            for (int i = 0; i < 2; ++i) {
                // The two keys lie at relative times 0.5 and 1.0, the middle and the end of a
                // particle's life.
                const float t = 0.5f + 0.5f * float(i);
                sizeKeys[i].m_fRelativeTime = vectorKeys[i].m_fRelativeTime = t;
                velocityKeys[i].m_fRelativeTime = revolutionKeys[i].m_fRelativeTime = t;
                rotationKeys[i].m_fRelativeTime = colourKeys[i].m_fRelativeTime = t;
                sizeKeys[i].m_vRelativeSize = vectorKeys[i].m_vRelativeSize = {1.5f, 1.5f, 1.5f};
                velocityKeys[i].m_vRelativeVelocity = {0.9f, 0.9f, 0.9f};
                revolutionKeys[i].m_vRelativeRevolution = {1.0f, 2.0f, 0.5f};
                rotationKeys[i].m_vRelativeSpins = {{0, 1}, {0, 1}, {0, 1}};
                colourKeys[i].m_Color = KColor(255, 200, 100, 50);
                // The lists receive addresses of members, not heap objects, which is why the
                // destructor has to empty them.
                def.m_vecpSizeScale.PushBack(&sizeKeys[i]);
                def.m_vecpVectorScale.PushBack(&vectorKeys[i]);
                def.m_vecpVelocityScale.PushBack(&velocityKeys[i]);
                def.m_vecpRevolutionScale.PushBack(&revolutionKeys[i]);
                def.m_vecpRotationScale.PushBack(&rotationKeys[i]);
                def.m_vecpColorScale.PushBack(&colourKeys[i]);
            }
            def.m_bUseSizeScale = 1;
            def.m_bUseRegularSizeScale = 0;
            def.m_bUseVectorScale = def.m_bUseVelocityScale = def.m_bUseRevolutionScale = 1;
            def.m_bUseRotationScale = def.m_bUseColorScale = 1;
            def.m_bFadeIn = def.m_bFadeOut = 1;
            // Both fade times lie below the shortest lifetime of 2.0, so even the briefest
            // particle passes through the fade in and reaches the fade out.
            def.m_fFadeInEndTime = 0.5f;
            def.m_fFadeOutStartTime = 1.5f;
            def.m_bUseRevolution = 1;
            def.m_RevolutionsPerSecondRange = {{0, 0.2f}, {0, 0.2f}, {0, 1}};
            def.m_bEnableCollision = 1;
            def.m_VelocityLossRange = {{0.1f, 0.2f}, {0.1f, 0.2f}, {0, 0.1f}};
        }
        // The order counts: the definition is complete before the procedure refers to it, and the
        // procedure is in the owner's list before ResetEmitter prepares it for updates.
        proc.SetResourceRef(&def);
        owner.m_vecpEmitterProcs.PushBack(&proc);
        proc.ResetEmitter(&owner);
        // 200 steps of 1/30 s are about 6.7 s, longer than the longest lifetime of 4 s. Timing
        // therefore starts with particles of mixed ages that are dying and being replaced, not
        // with a fresh emitter.
        for (int i = 0; i < 200; ++i) proc.UpdateParticles(1.0f / 30.0f);  // a full ring
    }
    // Members are destroyed in reverse order, so the key arrays are gone before the definition.
    // Emptying the lists here leaves it no pointers to them. The first two lists share an element
    // type and can go through one loop; the others differ.
    ~ParticleBenchEmitter() {
        for (auto* list : {&def.m_vecpSizeScale, &def.m_vecpVectorScale}) list->Resize(0);
        def.m_vecpVelocityScale.Resize(0);
        def.m_vecpRevolutionScale.Resize(0);
        def.m_vecpRotationScale.Resize(0);
        def.m_vecpColorScale.Resize(0);
    }
};

// Items are the live particles that the updates report, not 1,000 per pass, so the rate stays per
// particle when some are dead.
void ParticleUpdates(benchmark::State& state, bool everything) {
    ParticleWorld();
    ParticleBenchEmitter emitter(everything);
    int64_t particles = 0;
    for (auto _ : state) {
        const int32_t live = emitter.proc.UpdateParticles(1.0f / 60.0f);
        benchmark::DoNotOptimize(live);
        particles += live;
    }
    state.SetItemsProcessed(particles);
}

void Engine_ParticleUpdateAllOn(benchmark::State& state) { ParticleUpdates(state, true); }
BENCHMARK(Engine_ParticleUpdateAllOn);

void Engine_ParticleUpdateAllOff(benchmark::State& state) { ParticleUpdates(state, false); }
BENCHMARK(Engine_ParticleUpdateAllOff);

void Engine_ParsePackage(benchmark::State& state) {
    ParticleBenchWorld& world = ParticleWorld();
    // With no packages the loop must not run, since the index below is taken modulo the list's
    // size. SkipWithError sees to that.
    if (world.packages.empty()) state.SkipWithError("no particle packages in the sample tree");
    size_t i = 0;
    for (auto _ : state) {
        // Goes round the blocks in turn, so the figure is an average over the sample packages and
        // not that of one.
        const GameTreeWriter::Bytes& block = world.packages[i++ % world.packages.size()];
        CKArchive archive;
        archive.AttachLoadedCopy(u"BENCH.PACKAGE", block.data(), block.size());
        KResource* out = nullptr;
        // A parse counts as failed on a non-zero result or on a missing resource. The break is
        // needed because the code after it uses the resource.
        if (ReadResourceRecord(eResKind_Emitter, &archive, &out) != 0 || !out) {
            state.SkipWithError("a sample package did not parse");
            break;
        }
        out->Destroy();
        // Routine work runs after every 64th parse and inside the timed loop, so its cost is
        // spread over the parses. The call after the loop covers the up to 63 parses since the
        // last one.
        if (i % 64 == 0) KObject::RoutineWork(11.0);
    }
    KObject::RoutineWork(11.0);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Engine_ParsePackage);

void Copy_PackageBlock(benchmark::State& state) {
    ParticleBenchWorld& world = ParticleWorld();
    size_t i = 0;
    for (auto _ : state) {
        const GameTreeWriter::Bytes& block = world.packages[i++ % world.packages.size()];
        // The buffer is allocated anew in each pass and left uninitialised, so the reference is
        // one allocation and one copy of the block.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[block.size()]);
        std::memcpy(copy.get(), block.data(), block.size());
        benchmark::DoNotOptimize(copy.get());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(Copy_PackageBlock);

// 1000 live sprite particles in front of a camera; spinning with a 4 x 4
// sheet, or plain camera-facing quads.
struct SpriteBenchEmitter {
    KSpriteEmitter def;
    KEmitterActor owner;
    KSpriteEmitterProc proc;
    KViewport* camera = nullptr;
    // Stands in for a mapped vertex buffer: the fill writes into this memory and nothing is sent
    // to a renderer.
    std::vector<uint8_t> vertices;

    explicit SpriteBenchEmitter(bool fancy) {
        // The engine and the class properties are needed before the viewport can be created by
        // name.
        ParticleWorld();
        camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        camera->SetCamera(KVector3{-100.0f, 0.0f, 20.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        def.m_nNumParticles = 1000;
        if (fancy) {
            // The flag turns on spinning and a sheet of 4 by 4, or 16 sub-images. Everything set
            // after this is the same for both variants.
            def.m_bSpinParticles = 1;
            def.m_nTextureUSubdivisions = def.m_nTextureVSubdivisions = 4;
        }
        proc.SetResourceRef(&def);
        proc.ResetEmitter(&owner);
        // The particles are placed by hand and no update runs, so all passes fill from identical
        // data. They form a grid of 10 by 10 by 10: particle 257 stands at (7, 5, 2).
        for (int32_t i = 0; i < proc.m_vecParticles.Count(); ++i) {
            SParticle& p = proc.m_vecParticles[i];
            p.m_nFlags = PF_ALIVE;
            p.m_vPos = KVector3{float(i % 10), float(i / 10 % 10), float(i / 100)};
            p.m_vSize = KVector3{1.0f, 1.0f, 1.0f};
            p.m_fLifetime = 2.0f;
            // Ages run from 0 to 1.998, just below the lifetime of 2.0, so the particles differ in
            // age and none has expired.
            p.m_fTime = float(i) * 0.002f;
            p.m_vSpinRate.x = 3000.0f;
            p.m_nSubdivision = -1;
        }
        // The used count and the stream range from 0 to that count cover the whole ring, so a fill
        // handles all the particles and the item count below is right.
        proc.m_nUsedParticles = proc.m_vecParticles.Count();
        proc.m_nStreamFirst = 0;
        proc.m_nStreamLimit = proc.m_nUsedParticles;
        // Four vertices of 24 bytes per particle make 96,000 bytes for 1,000 particles. The fill
        // is given a bare pointer without a size, so the buffer has to be this large beforehand.
        vertices.resize(size_t(proc.m_nUsedParticles) * 4 * 24);
    }
};

void SpriteFills(benchmark::State& state, bool fancy) {
    SpriteBenchEmitter emitter(fancy);
    for (auto _ : state) {
        emitter.proc.FillVertexBuffer(emitter.vertices.data(), emitter.camera);
        benchmark::DoNotOptimize(emitter.vertices.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * emitter.proc.m_nUsedParticles);
}

void Engine_SpriteFillSpinSheet(benchmark::State& state) { SpriteFills(state, true); }
BENCHMARK(Engine_SpriteFillSpinSheet);

void Engine_SpriteFillPlain(benchmark::State& state) { SpriteFills(state, false); }
BENCHMARK(Engine_SpriteFillPlain);

// The sample map's level (LevelWriter::FillSampleLevel: its 512 x 512 flat
// terrain and actors), a camera and a projector of a 200-unit footprint;
// renders go to the recording renderer. Paint 0 marks holes, which
// projectors skip: the code book lists a hole first, so that the sample's
// "Grass" is ground.
struct ProjectorBenchWorld {
    RecordingRenderInterface renderer;
    KLevel* level = nullptr;
    KViewport* camera = nullptr;
    KProjector* projector = nullptr;

    ProjectorBenchWorld() {
        // ParticleWorld registers "Grass" as its own first entry, so it has to run before the code
        // book is dropped and rebuilt. Run later, it would add to the new list.
        ParticleWorld();
        CTerrainMaterialRiri::DestroyInstance();
        // The order of the names sets the paint numbers: "Hole" becomes 0 and "Grass" becomes 1.
        for (const char16_t* element : {u"Hole", u"Grass"}) {
            KMatCodeBook* entry = new KMatCodeBook;
            KBasicString name(u"TERRAIN.");
            name += element;
            entry->m_ResName.SetResName(name);
            entry->m_nElementType = KMatCodeBook::ELEMENT_SINGLE;
            entry->A.Element = element;
            entry->A.Group = u"Ground";
            CTerrainMaterialRiri::Instance()->AddTexture(entry);
        }
        level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        // The level is made the active one before it is filled, so code that looks for the active
        // level while the actors are added finds this one.
        g_pActiveLevel = level;
        LevelWriter::FillSampleLevel(level);
        camera = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        camera->SetCamera(KVector3{-100.0f, 0.0f, 100.0f}, KVector3{0.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
        g_pActiveViewport = camera;
        projector = static_cast<KProjector*>(KObject::CreateObject(KRUNTIME_CLASS(KProjector)));
        // A newly created texture is enough as material, since the renders are recorded and no
        // picture is produced.
        projector->SetMaterial(static_cast<KMaterial*>(KObject::CreateObject(KRUNTIME_CLASS(KTexture))));
        projector->SetSize(200.0f);
    }
};

ProjectorBenchWorld& ProjectorWorld() {
    static ProjectorBenchWorld world;
    return world;
}

// The projector is shared and front mode 1 is not switched off again, so the cached benchmark has
// to run before the other. The order of registration below gives that.
void ProjectorRenders(benchmark::State& state, bool followCamera) {
    ProjectorBenchWorld& world = ProjectorWorld();
    KVector3 front{0.0f, 1.0f, 0.0f};
    world.projector->SetFront(front);
    if (followCamera) world.projector->SetFrontMode(1);
    // One render ahead of the timing gathers the triangles. The cached variant then finds a valid
    // cache from its first timed pass, and the count can be tested.
    world.projector->Render(world.camera, nullptr, 0);
    // Without triangles the loop would time renders that draw nothing, so the run is marked as an
    // error instead.
    if (world.projector->m_nTriangleCount == 0) state.SkipWithError("the projector gathered no triangles");
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.projector->Render(world.camera, nullptr, 0));
        // The recorded calls are dropped in each pass so that the log does not grow with the
        // number of iterations. Both variants pay for it.
        world.renderer.ClearCalls();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void Engine_ProjectorRenderCached(benchmark::State& state) { ProjectorRenders(state, false); }
BENCHMARK(Engine_ProjectorRenderCached);

void Engine_ProjectorRenderFrontMode1(benchmark::State& state) { ProjectorRenders(state, true); }
BENCHMARK(Engine_ProjectorRenderFrontMode1);

}  // namespace

int main(int argc, char** argv) {
    // The first three pairs are reported without a limit. The last has a target of 1.0: rendering
    // from a valid cache must be at least as fast as gathering the triangles each time.
    return KBenchRatioMain(argc, argv,
                           {
                               {"Engine_ParticleUpdateAllOn", "Engine_ParticleUpdateAllOff", 0.0},
                               {"Engine_ParsePackage", "Copy_PackageBlock", 0.0},
                               {"Engine_SpriteFillSpinSheet", "Engine_SpriteFillPlain", 0.0},
                               {"Engine_ProjectorRenderCached", "Engine_ProjectorRenderFrontMode1", 1.0},
                           });
}
