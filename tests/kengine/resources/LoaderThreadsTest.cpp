// The loader threads, the per-frame despatch and synchronous loads. Every
// wait is on the loaders' own signals (FlushPendingLoads, WaitLoadersIdle);
// the bound only turns a hang into a failure.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/KAudio.h"
#include "files/Archive.h"
#include "KLogCapture.h"
#include "resources/KResourceProperity.h"
#include "files/KSystemConfig.h"
#include "ResourceTestSupport.h"

namespace {

using GameTreeWriter::ArchiveObject;

std::u16string Name(const char* prefix, int i) {
    std::string s = prefix + std::to_string(i);
    return std::u16string(s.begin(), s.end());
}

std::u16string Payload(int i) {
    std::u16string text;
    for (int k = 0; k < 200 + i * 7; ++k) text += char16_t(u'a' + (i * 31 + k * 7) % 26);
    return text;
}

// A package of n objects O0..On-1 whose records name the given package.
std::vector<ArchiveObject> Objects(const std::u16string& package, int n, const std::u16string& recordPackage = u"") {
    std::vector<ArchiveObject> objects;
    for (int i = 0; i < n; ++i) {
        const std::u16string name = Name("O", i);
        objects.push_back({name, ResourceTestRecord(recordPackage.empty() ? package : recordPackage, name,
                                                    uint32_t(1000 + i), Payload(i))});
    }
    return objects;
}

KTestResource* AsTest(KResource* r) { return static_cast<KTestResource*>(r); }

class LoaderThreadsTest : public ::testing::Test {
protected:
    ResourceTestEnvironment env;
    CResourceManager* mgr = env.Manager();

    KResource* Loaded(const char16_t* package, const std::u16string& object, uint32_t kind) {
        CResourceHashTable* table = mgr->GetResourceHashTable(kind);
        uint32_t id = 0;
        KResource* r = nullptr;
        KBasicString full(package);
        full += u".";
        full += object.c_str();
        if (table->QueryResourceIDBy(full, id) != RESOURCE_FOUND) return nullptr;
        return table->QueryResourceObject(id, r) == RESOURCE_FOUND ? r : nullptr;
    }
};

TEST_F(LoaderThreadsTest, LoaderThreadsAndSynchronousLoadsBuildTheSameObjects) {
    struct Case {
        uint32_t kind;
        int32_t version;
    } cases[] = {{eResKind_Material, 4999}, {eResKind_Material, 5000}, {eResKind_StaticMesh, 5000},
                 {eResKind_Sound, 4999},    {eResKind_SkeletalAnim, 5000}};
    const int n = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.version));
        // Two packages with the same records: one read by the loaders, one by
        // the caller. Catalogues are read once per run, so each case has its own.
        const std::string tag = std::to_string(c.kind) + "V" + std::to_string(c.version);
        const std::string asyncText = "A" + tag, syncText = "S" + tag;
        const std::u16string asyncName(asyncText.begin(), asyncText.end());
        const std::u16string syncName(syncText.begin(), syncText.end());
        env.WritePackage(c.kind, "A" + tag, c.version, Objects(asyncName, n, u"SAME"));
        env.WritePackage(c.kind, "S" + tag, c.version, Objects(syncName, n, u"SAME"));
        for (int i = 0; i < n; ++i) {
            uint32_t id = 0;
            ASSERT_EQ(mgr->RequestResource(asyncName.c_str(), Name("O", i).c_str(), c.kind, id), 0);
        }
        ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
        uint32_t asyncSize = mgr->GetUsedSize(c.kind);
        for (int i = 0; i < n; ++i) {
            uint32_t id = 0;
            KResource* direct = nullptr;
            ASSERT_EQ(mgr->DirectGetResource(syncName.c_str(), Name("O", i).c_str(), c.kind, id, direct), 0);
            KResource* async = Loaded(asyncName.c_str(), Name("O", i), c.kind);
            ASSERT_NE(async, nullptr);
            ASSERT_NE(direct, async);
            EXPECT_EQ(AsTest(async)->m_strPayload, AsTest(direct)->m_strPayload);
            EXPECT_EQ(AsTest(async)->m_strPayload.View(), Payload(i));
            EXPECT_EQ(async->m_strObjName, direct->m_strObjName);
            EXPECT_EQ(async->m_strPkgName, u"SAME");
            EXPECT_EQ(async->m_dwResourceSize, direct->m_dwResourceSize);
            EXPECT_EQ(async->GetResourceKind(), c.kind);
            EXPECT_TRUE(async->IsAccounted() && direct->IsAccounted());
        }
        EXPECT_EQ(mgr->GetUsedSize(c.kind), asyncSize * 2);
        env.DropAllResources();
        EXPECT_EQ(mgr->GetUsedSize(c.kind), 0u);
    }
}

TEST_F(LoaderThreadsTest, OneNameIsQueuedOnce) {
    env.WritePackage(eResKind_StaticMesh, "BOX", 5000, Objects(u"BOX", 2));
    uint32_t a = 0, b = 0;
    ASSERT_EQ(mgr->RequestResource(u"BOX", u"O0", eResKind_StaticMesh, a), 0);
    ASSERT_EQ(mgr->RequestResource(u"BOX", u"O0", eResKind_StaticMesh, b), 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(mgr->GetPendingRequestCount(), 1u);
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
    EXPECT_EQ(KTestResource::s_nBuildCount, 1);
    KResource* r = nullptr;
    EXPECT_EQ(mgr->QueryResourceObject(a, eResKind_StaticMesh, r), RESOURCE_FOUND);
    // Loaded: the same id again, nothing queued.
    ASSERT_EQ(mgr->RequestResource(u"BOX", u"O0", eResKind_StaticMesh, b), 0);
    EXPECT_EQ(b, a);
    EXPECT_EQ(mgr->GetPendingRequestCount(), 0u);
}

TEST_F(LoaderThreadsTest, OnePassHandsOneRequestToEachIdleLoader) {
    env.WritePackage(eResKind_Material, "MANY", 5000, Objects(u"MANY", 25));
    for (int i = 0; i < 25; ++i) {
        uint32_t id = 0;
        ASSERT_EQ(mgr->RequestResource(u"MANY", Name("O", i).c_str(), eResKind_Material, id), 0);
    }
    ASSERT_EQ(mgr->WaitLoadersIdle(kResourceTestWaitMs), 0);
    mgr->ResourceDespatcher();
    EXPECT_EQ(mgr->GetPendingRequestCount(), 5u);
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
    EXPECT_EQ(KTestResource::s_nBuildCount, 25);
    EXPECT_EQ(mgr->GetResourceHashTable(eResKind_Material)->GetObjectCount(), 25u);
}

// A flush shares its requests out to loaders and reads some itself (and
// again any a held-back loader claimed): every object is still built once,
// from its own record, and the next flush starts a new share.
TEST_F(LoaderThreadsTest, AFlushOfSeveralPackagesBuildsEachObjectOnce) {
    const int n = 60;
    const struct {
        const char* name;
        int32_t version;
    } packages[] = {{"FLA", 4999}, {"FLB", 5000}, {"FLC", 4999}, {"FLD", 5000}};
    for (const auto& p : packages) {
        const std::u16string name(p.name, p.name + std::strlen(p.name));
        env.WritePackage(eResKind_Material, p.name, p.version, Objects(name, n));
    }
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        KTestResource::s_nBuildCount = 0;
        for (const auto& p : packages)
            for (int i = 0; i < n; ++i) {
                const std::u16string name(p.name, p.name + std::strlen(p.name));
                uint32_t id = 0;
                ASSERT_EQ(mgr->RequestResource(name.c_str(), Name("O", i).c_str(), eResKind_Material, id), 0);
            }
        ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
        EXPECT_EQ(KTestResource::s_nBuildCount, 4 * n);
        EXPECT_EQ(mgr->GetPendingRequestCount(), 0u);
        EXPECT_EQ(mgr->GetPendingResultCount(), 0u);
        EXPECT_EQ(mgr->GetResourceHashTable(eResKind_Material)->GetObjectCount(), uint32_t(4 * n));
        for (const auto& p : packages) {
            const std::u16string name(p.name, p.name + std::strlen(p.name));
            for (int i = 0; i < n; i += 7) {
                KResource* r = Loaded(name.c_str(), Name("O", i), eResKind_Material);
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(AsTest(r)->m_strPayload.View(), Payload(i));
            }
        }
        env.DropAllResources();
    }
}

TEST_F(LoaderThreadsTest, SynchronousLoadOvertakesAQueuedOne) {
    env.WritePackage(eResKind_StaticMesh, "BOX", 5000, Objects(u"BOX", 1));
    uint32_t queued = 0, direct = 0;
    ASSERT_EQ(mgr->RequestResource(u"BOX", u"O0", eResKind_StaticMesh, queued), 0);
    KResource* object = nullptr;
    ASSERT_EQ(mgr->DirectGetResource(u"BOX", u"O0", eResKind_StaticMesh, direct, object), 0);
    EXPECT_EQ(direct, queued);
    ASSERT_NE(object, nullptr);
    // The despatch inside the synchronous load handed the queued request out;
    // its block arrives later and is dropped.
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
    EXPECT_EQ(KTestResource::s_nBuildCount, 1);
    EXPECT_EQ(Loaded(u"BOX", u"O0", eResKind_StaticMesh), object);
    EXPECT_EQ(mgr->GetUsedSize(eResKind_StaticMesh), object->m_dwResourceSize);
}

TEST_F(LoaderThreadsTest, ABlockForAnUnloadedNameIsDropped) {
    env.WritePackage(eResKind_StaticMesh, "BOX", 5000, Objects(u"BOX", 1));
    uint32_t id = 0;
    ASSERT_EQ(mgr->RequestResource(u"BOX", u"O0", eResKind_StaticMesh, id), 0);
    {
        // The despatcher hands the request out and then digests whatever has
        // arrived; holding the decompression lock keeps the loader from
        // finishing the block inside that same call.
        Platform::ScopedLock hold(mgr->GetDecompressionLock());
        mgr->ResourceDespatcher();  // handed to a loader
    }
    ASSERT_EQ(mgr->WaitLoadersIdle(kResourceTestWaitMs), 0);
    EXPECT_EQ(mgr->GetPendingResultCount(), 1u);
    // The forced unload forgets the name whose block is on the way.
    EXPECT_EQ(mgr->UnloadResource(u"BOX", u"O0", eResKind_StaticMesh, 1), 0);
    mgr->ResourceDespatcher();
    EXPECT_EQ(mgr->GetPendingResultCount(), 0u);
    EXPECT_EQ(KTestResource::s_nBuildCount, 0);
    EXPECT_EQ(Loaded(u"BOX", u"O0", eResKind_StaticMesh), nullptr);
    // The catalogue entry is real and stays: asking again loads it under a new id.
    uint32_t again = 0;
    ASSERT_EQ(mgr->RequestResource(u"BOX", u"O0", eResKind_StaticMesh, again), 0);
    EXPECT_GT(again, id);
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
    EXPECT_NE(Loaded(u"BOX", u"O0", eResKind_StaticMesh), nullptr);
}

TEST_F(LoaderThreadsTest, TwoSoundPackagesPlayOnlyInRegionTwo) {
    for (const char* package : {"MAGHIT05", "LOOPMAG05"}) {
        const std::u16string pkg(package, package + std::strlen(package));
        env.WritePackage(eResKind_Sound, package, 5000, Objects(pkg, 1));
        env.WritePackage(eResKind_Material, package, 5000, Objects(pkg, 1));
    }
    struct Case {
        int32_t region;
        int answer;
    } cases[] = {{0, -1}, {3, -1}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        KSystemConfig::Instance()->m_nRegionNo = c.region;
        for (const char16_t* package : {u"MAGHIT05", u"LOOPMAG05"}) {
            uint32_t id = 12345;
            KResource* object = reinterpret_cast<KResource*>(0x1);
            EXPECT_EQ(mgr->DirectGetResource(package, u"O0", eResKind_Sound, id, object), c.answer);
            if (c.answer != 0) {
                EXPECT_EQ(id, 12345u);  // outputs untouched
                EXPECT_EQ(object, reinterpret_cast<KResource*>(0x1));
            }
            // Other kinds of the same name load everywhere.
            EXPECT_EQ(mgr->DirectGetResource(package, u"O0", eResKind_Material, id, object), 0);
        }
        env.DropAllResources();
    }
}

TEST_F(LoaderThreadsTest, AnObjectMissingFromItsCatalogueIsNotRegistered) {
    KLogCapture log;
    env.WritePackage(eResKind_StaticMesh, "BOX", 5000, Objects(u"BOX", 1));
    uint32_t id = 0;
    EXPECT_EQ(mgr->RequestResource(u"BOX", u"NOPE", eResKind_StaticMesh, id), -1);
    EXPECT_TRUE(log.Contains(u"CANNOT FIND RESOURCE BOX.NOPE ,PLEASE UPDATE NEW RESOURCE...[3]\n"));
    EXPECT_EQ(mgr->GetResourceHashTable(eResKind_StaticMesh)->GetNameCount(), 0u);
    EXPECT_EQ(mgr->GetPendingRequestCount(), 0u);
    KResource* object = reinterpret_cast<KResource*>(0x1);
    EXPECT_EQ(mgr->DirectGetResource(u"BOX", u"NOPE", eResKind_StaticMesh, id, object), -1);
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(log.Contains(u"CANNOT FIND RESOURCE  BOX.NOPE ,PLEASE UPDATE NEW RESOURCE...[3]\n"));
    EXPECT_EQ(mgr->GetResourceHashTable(eResKind_StaticMesh)->GetNameCount(), 0u);
    EXPECT_EQ(mgr->GetLastResourceID(), 0u);
}

TEST_F(LoaderThreadsTest, AFailedLoadIsRecordedUntilASynchronousLoadOrAForcedUnload) {
    // Three ways a background load fails: the package is gone by the time a
    // loader opens it, the block does not decode, the record does not build.
    std::vector<ArchiveObject> objects = Objects(u"BAD", 2);
    objects.push_back({u"BROKEN", ResourceTestRecord(u"BAD", u"BROKEN", 1, u"x", -1)});
    env.WritePackage(eResKind_StaticMesh, "BAD", 5000, objects);
    struct Case {
        const char16_t* object;
        enum { PackageGone, Damaged, Unbuildable } how;
    } cases[] = {{u"O0", Case::PackageGone}, {u"O1", Case::Damaged}, {u"BROKEN", Case::Unbuildable}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.how));
        uint32_t id = 0;
        ASSERT_EQ(mgr->RequestResource(u"BAD", c.object, eResKind_StaticMesh, id), 0);  // catalogue read
        if (c.how == Case::PackageGone) env.RemovePackage(eResKind_StaticMesh, "BAD");
        if (c.how == Case::Damaged) {
            // Same catalogue, blocks overwritten with garbage.
            GameTreeWriter::Bytes bytes = env.Tree().Read(
                std::filesystem::relative(env.PackagePath(eResKind_StaticMesh, "BAD"), env.Tree().Root()).string());
            const size_t header = 104 + 32 * objects.size();
            for (size_t i = header; i < bytes.size(); ++i) bytes[i] = uint8_t(0xA5 ^ i);
            GameTreeWriter::WriteFileBytes(env.PackagePath(eResKind_StaticMesh, "BAD"), bytes);
        }
        ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
        EXPECT_EQ(Loaded(u"BAD", c.object, eResKind_StaticMesh), nullptr);

        // Recorded: the owner is told to stop asking.
        uint32_t again = 0;
        EXPECT_EQ(mgr->RequestResource(u"BAD", c.object, eResKind_StaticMesh, again), -1);
        auto* property =
            static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
        property->SetFullPkgName(KBasicString(u"BAD.") + c.object);
        EXPECT_EQ(property->GetResourceBase(), nullptr);
        EXPECT_TRUE(property->IsFailed());
        EXPECT_EQ(mgr->GetPendingRequestCount(), 0u);
        property->Destroy();
        env.WritePackage(eResKind_StaticMesh, "BAD", 5000, objects);  // repaired on disk
    }
    // A synchronous load still reads again, and its object clears the record.
    uint32_t id = 0;
    KResource* object = nullptr;
    ASSERT_EQ(mgr->DirectGetResource(u"BAD", u"O0", eResKind_StaticMesh, id, object), 0);
    uint32_t again = 0;
    EXPECT_EQ(mgr->RequestResource(u"BAD", u"O0", eResKind_StaticMesh, again), 0);
    EXPECT_EQ(again, id);
    // A forced unload resets a failed name; the next request queues it anew.
    EXPECT_EQ(mgr->UnloadResource(u"BAD", u"O1", eResKind_StaticMesh, 1), 0);
    ASSERT_EQ(mgr->RequestResource(u"BAD", u"O1", eResKind_StaticMesh, again), 0);
    EXPECT_GT(again, id);
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
    EXPECT_NE(Loaded(u"BAD", u"O1", eResKind_StaticMesh), nullptr);
    // A synchronous read of an unbuildable record fails and is recorded as well.
    EXPECT_EQ(mgr->DirectGetResource(u"BAD", u"BROKEN", eResKind_StaticMesh, id, object), -1);
    EXPECT_EQ(mgr->RequestResource(u"BAD", u"BROKEN", eResKind_StaticMesh, again), -1);
}

TEST_F(LoaderThreadsTest, ShutdownJoinsTheLoadersAndSynchronousLoadsStillWork) {
    env.WritePackage(eResKind_Material, "LATE", 5000, Objects(u"LATE", 3));
    EXPECT_TRUE(mgr->AreLoadersRunning());
    uint32_t id = 0;
    ASSERT_EQ(mgr->RequestResource(u"LATE", u"O0", eResKind_Material, id), 0);
    mgr->ResourceDespatcher();  // a loader may be mid-read while shutdown starts
    mgr->PreDestroy();
    EXPECT_FALSE(mgr->AreLoadersRunning());
    EXPECT_EQ(mgr->GetBusyLoaderCount(), 0);
    mgr->PreDestroy();  // twice is harmless
    ASSERT_EQ(mgr->RequestResource(u"LATE", u"O1", eResKind_Material, id), 0);
    // Nothing takes requests any more.
    EXPECT_EQ(mgr->FlushPendingLoads(1000), -1);
    EXPECT_EQ(mgr->GetPendingRequestCount(), 1u);
    KResource* object = nullptr;
    EXPECT_EQ(mgr->DirectGetResource(u"LATE", u"O2", eResKind_Material, id, object), 0);
    EXPECT_NE(object, nullptr);
}

// Stored packages are served from a mapping of the file or read: the
// objects are the same either way, and compressed ones are read as before.
TEST_F(LoaderThreadsTest, MappedAndReadStoredBlocksBuildTheSameObjects) {
    const int n = 40;
    for (bool map : {true, false}) {
        for (int32_t version : {4999, 5000}) {
            SCOPED_TRACE(std::string(map ? "mapped " : "read ") + std::to_string(version));
            const std::string text = std::string(map ? "M" : "R") + std::to_string(version);
            const std::u16string package(text.begin(), text.end());
            env.WritePackage(eResKind_Material, text, version, Objects(package, n));
            mgr->SetMapStoredPackages(map);
            EXPECT_EQ(mgr->GetMapStoredPackages(), map);
            for (int i = 0; i < n; ++i) {
                uint32_t id = 0;
                ASSERT_EQ(mgr->RequestResource(package.c_str(), Name("O", i).c_str(), eResKind_Material, id), 0);
            }
            ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
            for (int i = 0; i < n; ++i) {
                KResource* r = Loaded(package.c_str(), Name("O", i), eResKind_Material);
                ASSERT_NE(r, nullptr) << i;
                EXPECT_EQ(AsTest(r)->m_strPayload.View(), Payload(i));
            }
        }
    }
    mgr->SetMapStoredPackages(true);
}

// A prepare step that works nothing out: the record function does it all.
std::unique_ptr<KRecordPrepared> PrepareNothing(const uint8_t*, uint32_t) { return nullptr; }

// A flush wakes loaders for the blocks they have work on: compressed ones
// (the decode), stored ones read into memory and stored ones of a kind with
// a prepare step. A stored block served from a mapping of a kind without
// one is a pointer into the mapping: the main thread takes those itself and
// wakes nobody. The objects are the same in every case.
TEST_F(LoaderThreadsTest, AFlushWakesLoadersOnlyForBlocksTheyHaveWorkOn) {
    struct Case {
        const char* package;
        bool map;
        int32_t version;
        bool prepared;
        bool loadersWoken;
    } cases[] = {
        {"WMAP", true, 4999, false, false}, {"WREAD", false, 4999, false, true}, {"WPREP", true, 4999, true, true},
        {"WPACK", true, 5000, false, true}, {"WPACKR", false, 5000, false, true},
    };
    const int n = 100;
    const SRecordReader plain = mgr->GetResourceKindInfo(eResKind_Material)->m_Reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        const std::u16string package(c.package, c.package + std::strlen(c.package));
        env.WritePackage(eResKind_Material, c.package, c.version, Objects(package, n));
        mgr->SetMapStoredPackages(c.map);
        mgr->SetRecordReader(eResKind_Material,
                             c.prepared ? SRecordReader{plain.m_pfnRead, plain.m_pszName, &PrepareNothing} : plain);
        // The loaders of the case before have left its flush.
        ASSERT_EQ(mgr->WaitLoadersIdle(kResourceTestWaitMs), 0);
        for (int i = 0; i < n; ++i) {
            uint32_t id = 0;
            ASSERT_EQ(mgr->RequestResource(package.c_str(), Name("O", i).c_str(), eResKind_Material, id), 0);
        }
        ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
        if (c.loadersWoken) EXPECT_GT(mgr->GetLastFlushLoaderCount(), 0);
        else EXPECT_EQ(mgr->GetLastFlushLoaderCount(), 0);
        for (int i = 0; i < n; ++i) {
            KResource* r = Loaded(package.c_str(), Name("O", i), eResKind_Material);
            ASSERT_NE(r, nullptr) << i;
            EXPECT_EQ(AsTest(r)->m_strPayload.View(), Payload(i));
        }
    }
    mgr->SetRecordReader(eResKind_Material, plain);
    mgr->SetMapStoredPackages(true);
}

// A sound keeps the block its samples arrived in. From a stored package
// that block lies in the loader's mapping of the file, and it stays valid
// while the sound lives: after the loaders have closed their files and let
// their mappings go, and after the archive manager is gone.
TEST_F(LoaderThreadsTest, ASoundKeepsItsMappedSamplesPastTheLoadersAndTheArchiveManager) {
    mgr->SetRecordReader(eResKind_Sound, GetResourceKindDescriptor(eResKind_Sound)->m_Reader);
    std::vector<GameTreeWriter::Bytes> samples;
    for (bool map : {true, false}) {
        SCOPED_TRACE(map ? "mapped" : "read");
        const std::u16string package = map ? u"SNDMAP" : u"SNDREAD";
        std::vector<ArchiveObject> objects;
        for (int i = 0; i < 6; ++i) {
            GameTreeWriter::Bytes wave(5000 + size_t(i) * 999);
            for (size_t k = 0; k < wave.size(); ++k) wave[k] = uint8_t(k * 13 + size_t(i));
            GameTreeWriter::ArchiveBlock block;
            block.String(package).String(Name("O", i)).U32(uint32_t(wave.size()));
            block.F32(1.0f).F32(1.0f).F32(1000.0f).F32(100.0f);
            block.U16(1).U16(1).U32(22050).U32(22050).U16(1).U16(8).U16(0);
            block.Raw(wave.data(), wave.size());
            objects.push_back({Name("O", i), block.bytes()});
            if (map) samples.push_back(wave);
        }
        env.WritePackage(eResKind_Sound, std::string(package.begin(), package.end()), 4999, objects);
        mgr->SetMapStoredPackages(map);
        for (int i = 0; i < 6; ++i) {
            uint32_t id = 0;
            ASSERT_EQ(mgr->RequestResource(package.c_str(), Name("O", i).c_str(), eResKind_Sound, id), 0);
        }
        ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
        for (int i = 0; i < 6; ++i) {
            auto* audio = dynamic_cast<KAudio*>(Loaded(package.c_str(), Name("O", i), eResKind_Sound));
            ASSERT_NE(audio, nullptr) << i;
            EXPECT_EQ(IsMappedBlock(audio->m_pDataBlock), map) << i;
            ASSERT_EQ(audio->m_dwDataSize, samples[size_t(i)].size());
            EXPECT_EQ(GameTreeWriter::Bytes(audio->m_pData, audio->m_pData + audio->m_dwDataSize), samples[size_t(i)]);
        }
    }
    mgr->SetMapStoredPackages(true);
    // Held sounds stay through the release (with a warning each), the
    // loaders end, and the archive manager goes.
    std::vector<KAudio*> held;
    for (int i = 0; i < 6; ++i) {
        auto* audio = dynamic_cast<KAudio*>(Loaded(u"SNDMAP", Name("O", i), eResKind_Sound));
        ASSERT_NE(audio, nullptr);
        audio->AddRef();
        held.push_back(audio);
    }
    {
        KLogCapture log;
        mgr->ReleaseAllResources(false);
    }
    mgr->PreDestroy();
    CArchiveManager::Destroy();
    for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(i);
        KAudio* audio = held[i];
        ASSERT_EQ(Loaded(u"SNDMAP", Name("O", int(i)), eResKind_Sound), audio);
        ASSERT_TRUE(IsMappedBlock(audio->m_pDataBlock));
        EXPECT_EQ(GameTreeWriter::Bytes(audio->m_pData, audio->m_pData + audio->m_dwDataSize), samples[i]);
        audio->Release();
    }
}

// A stored package cut short after its catalogue was read: the loader's
// mapping ends before the block, which is refused as a read past the end
// would be (logged, the load recorded as failed); the blocks before the cut
// still load from the same mapping.
TEST_F(LoaderThreadsTest, AStoredBlockPastTheMappedEndFailsWithItsLogLine) {
    for (bool map : {true, false}) {
        SCOPED_TRACE(map ? "mapped" : "read");
        const std::string text = map ? "CUTM" : "CUTR";
        const std::u16string package(text.begin(), text.end());
        env.WritePackage(eResKind_Material, text, 4999, Objects(package, 3));
        mgr->SetMapStoredPackages(map);
        uint32_t id = 0;
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(mgr->RequestResource(package.c_str(), Name("O", i).c_str(), eResKind_Material, id), 0);
        const std::filesystem::path path = env.PackagePath(eResKind_Material, text);
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);  // into the last block
        KLogCapture log;
        ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
        // Once, or twice when the main thread read a request a held-back
        // loader had claimed.
        const size_t lines = log.Count(u"CKArchive::ReadBlock " + package + u".O2: block of");
        EXPECT_TRUE(lines == 1u || lines == 2u) << log.Dump();
        EXPECT_TRUE(log.Contains(u"bytes past the end of the file"));
        EXPECT_EQ(Loaded(package.c_str(), u"O2", eResKind_Material), nullptr);
        EXPECT_EQ(mgr->RequestResource(package.c_str(), u"O2", eResKind_Material, id), -1);  // recorded
        for (int i = 0; i < 2; ++i) {
            KResource* r = Loaded(package.c_str(), Name("O", i), eResKind_Material);
            ASSERT_NE(r, nullptr) << i;
            EXPECT_EQ(AsTest(r)->m_strPayload.View(), Payload(i));
        }
    }
    mgr->SetMapStoredPackages(true);
}

}  // namespace
