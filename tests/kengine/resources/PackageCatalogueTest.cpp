// Package catalogues read on demand, whole emitter packages and preloading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/KException.h"
#include "KLogCapture.h"
#include "resources/KResourceProperity.h"
#include "files/KSystemConfig.h"
#include "ResourceTestSupport.h"

namespace {

using GameTreeWriter::ArchiveObject;
using GameTreeWriter::Bytes;

// Overwrites four bytes that are already there, lowest byte first, so the buffer must reach at
// least to at + 4; the index is not checked. For example 1000000, which is 0x000F4240, is stored
// as 40 42 0F 00.
void PutLe32(Bytes& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// gtest builds a fresh fixture for every test, so each one starts with its own environment and its
// own copy of the manager pointer.
class PackageCatalogueTest : public ::testing::Test {
protected:
    ResourceTestEnvironment env;
    // Members are initialised in the order they are declared, and this one calls into env, so env
    // has to stay above it.
    CResourceManager* mgr = env.Manager();

    // A failed call and a package without names both give an empty vector. A test that must tell
    // the two apart calls GetObjNameListByPkgName itself.
    std::vector<std::u16string> Names(const char16_t* package, uint32_t kind) {
        KVector<KBasicString> list;
        std::vector<std::u16string> out;
        if (mgr->GetObjNameListByPkgName(package, kind, list) != 0) return out;
        for (int32_t i = 0; i < list.Count(); ++i) out.emplace_back(list[i].View());
        return out;
    }
    // Asks only whether the name has an ID in the kind's table. That is already true for a
    // resource that is queued and has no object yet.
    bool Registered(const char16_t* fullName, uint32_t kind) {
        uint32_t id = 0;
        return mgr->GetResourceHashTable(kind)->QueryResourceIDBy(fullName, id) == RESOURCE_FOUND;
    }
    // Goes from name to ID and from ID to object, and gives null when either step finds nothing.
    // The lookup leaves the reference count alone, which lets tests expect a count of 0 on what it
    // returns.
    KResource* Loaded(const char16_t* fullName, uint32_t kind) {
        uint32_t id = 0;
        KResource* r = nullptr;
        CResourceHashTable* table = mgr->GetResourceHashTable(kind);
        if (table->QueryResourceIDBy(fullName, id) != RESOURCE_FOUND) return nullptr;
        return table->QueryResourceObject(id, r) == RESOURCE_FOUND ? r : nullptr;
    }
};

TEST_F(PackageCatalogueTest, ACatalogueIsReadOnceAndKeptForTheRun) {
    env.WritePackage(eResKind_Material, "SYS", 5000,
                     {{u"001", ResourceTestRecord(u"SYS", u"001", 1, u"a")},
                      {u"002", ResourceTestRecord(u"SYS", u"002", 1, u"b")}});
    // The entry put in beforehand shows that a failing call leaves the caller's list as it was.
    // The -1 also shows that listing names does not read a catalogue by itself; the
    // CheckResourceExisted call below is what brings it in.
    KVector<KBasicString> untouched;
    untouched.PushBack(KBasicString(u"KEPT"));
    EXPECT_EQ(mgr->GetObjNameListByPkgName(u"SYS", eResKind_Material, untouched), -1);
    EXPECT_EQ(untouched.Count(), 1);
    EXPECT_EQ(mgr->CheckResourceExisted(u"SYS", u"001", eResKind_Material), RESOURCE_FOUND);
    env.RemovePackage(eResKind_Material, "SYS");  // not opened again
    // 002 was not asked for while the file existed, so finding it now means the first lookup took
    // in the whole catalogue and not just the entry for 001.
    EXPECT_EQ(mgr->CheckResourceExisted(u"SYS", u"002", eResKind_Material), RESOURCE_FOUND);
    EXPECT_EQ(mgr->CheckResourceExisted(u"SYS", u"003", eResKind_Material), RESOURCE_NOT_FOUND);
    // Kinds keep separate catalogues, and nothing was loaded.
    EXPECT_EQ(mgr->CheckResourceExisted(u"SYS", u"001", eResKind_StaticMesh), RESOURCE_NOT_FOUND);
    // Checking for existence must not give a name an ID, or names that are merely looked up would
    // fill the resource table.
    EXPECT_EQ(mgr->GetResourceHashTable(eResKind_Material)->GetNameCount(), 0u);
    std::vector<std::u16string> names = Names(u"SYS", eResKind_Material);
    ASSERT_EQ(names.size(), 2u);
    // Either order is accepted here; the exact listing order is the subject of the object table
    // test below.
    EXPECT_TRUE((names[0] == u"001" && names[1] == u"002") || (names[0] == u"002" && names[1] == u"001"));
    // Package names are compared exactly.
    EXPECT_EQ(mgr->CheckResourceExisted(u"sys", u"001", eResKind_Material), RESOURCE_NOT_FOUND);
}

TEST_F(PackageCatalogueTest, LookupsLogWhatIsMissing) {
    KLogCapture log;
    env.WritePackage(eResKind_Sound, "SND", 4999, {{u"HIT", ResourceTestRecord(u"SND", u"HIT", 1, u"h")}});
    SResourceObjectInfo info;
    uint32_t version = 0;
    // The first miss on a name is logged as an error. The second miss on the same name writes a
    // different line that is not at error level, so the log is cleared in between to keep the two
    // counts apart.
    EXPECT_EQ(mgr->GetObjectInfo(u"SND", u"MISS", eResKind_Sound, info, version), -1);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u);
    EXPECT_TRUE(log.Contains(u"Resource[SND.MISS] not found, please patch new Resource...\n"));
    log.Clear();
    EXPECT_EQ(mgr->GetObjectInfo(u"SND", u"MISS", eResKind_Sound, info, version), -1);
    EXPECT_TRUE(log.Contains(u"CANNOT FIND RESOURCE SND.MISS ,PLEASE UPDATE NEW RESOURCE...[6]\n"));
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u);
    EXPECT_EQ(mgr->GetObjectInfo(u"SND", u"HIT", eResKind_Sound, info, version), 0);
    EXPECT_EQ(version, 4999u);
    EXPECT_EQ(info.m_strObjName, u"HIT");
    // The catalogue's records start at byte 104 and this package has a single record of 32 bytes,
    // so its first block begins at 136.
    EXPECT_EQ(info.m_dwBlockOffset, 104u + 32u);
    log.Clear();
    // When the package itself is missing the line names the file and not the object, unlike the
    // two misses above.
    EXPECT_EQ(mgr->GetObjectInfo(u"NOPKG", u"X", eResKind_Sound, info, version), -1);
    EXPECT_TRUE(log.Contains(u"File can't open: file[NOPKG] not found, please patch new Resource...\n"));
    // A name that would leave the archive folder opens nothing.
    EXPECT_EQ(mgr->CheckResourceExisted(u"..\\..\\SND", u"HIT", eResKind_Sound), RESOURCE_NOT_FOUND);
    EXPECT_EQ(mgr->AddNewCatalogInfo(u"NOPKG", eResKind_Sound), -1);
}

TEST_F(PackageCatalogueTest, RepeatedNamesKeepTheFirstEntry) {
    // The two records differ only in their payload, which is how the test can tell which of them
    // the catalogue kept.
    env.WritePackage(eResKind_StaticMesh, "DUP", 5000,
                     {{u"SAME", ResourceTestRecord(u"DUP", u"SAME", 1, u"first")},
                      {u"SAME", ResourceTestRecord(u"DUP", u"SAME", 1, u"second")}});
    uint32_t id = 0;
    KResource* object = nullptr;
    ASSERT_EQ(mgr->DirectGetResource(u"DUP", u"SAME", eResKind_StaticMesh, id, object), 0);
    EXPECT_EQ(static_cast<KTestResource*>(object)->m_strPayload, u"first");
    // The second record is not merely hidden behind the first: it does not show up in the list of
    // names either.
    EXPECT_EQ(Names(u"DUP", eResKind_StaticMesh).size(), 1u);
}

// A package's object table keeps its 193 buckets however many objects it
// lists, so its names come out bucket by bucket (the unit sum of the name
// modulo 193), each chain from the entry read last; the table of packages
// grows as it fills.
TEST_F(PackageCatalogueTest, AnObjectTableKeepsItsBucketsAndListsItsNamesChainByChain) {
    std::vector<ArchiveObject> objects;
    // Keeps the names in the order of the file's records. The expected list further down is worked
    // out from that order, so both vectors must be filled together.
    std::vector<std::u16string> written;
    for (int i = 0; i < 300; ++i) {
        std::u16string name = u"O";
        // Three digits for each number, so 207 becomes O207 and all the names are distinct and
        // equally long.
        for (int d : {i / 100, (i / 10) % 10, i % 10}) name += char16_t(u'0' + d);
        written.push_back(name);
        objects.push_back({name, ResourceTestRecord(u"BIG", name, 1, u"x")});
    }
    env.WritePackage(eResKind_Emitter, "BIG", 5000, objects);
    ASSERT_EQ(mgr->AddNewCatalogInfo(u"BIG", eResKind_Emitter), 0);
    CObjectCatalog* catalog = mgr->GetPackageCatalog(eResKind_Emitter)->FindObjectCatalog(u"BIG");
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->GetObjectCount(), 300u);
    EXPECT_EQ(catalog->m_Entries.GetBucketCount(), 193u);
    // With 300 names in 193 buckets many must share one, so this also checks that names deep in a
    // chain can still be found.
    for (const std::u16string& name : written) EXPECT_NE(catalog->FindResourceObjectInfo(name.c_str()), nullptr);

    std::vector<std::u16string> expected;
    // Rebuilds the listing order by hand. O000 sums to 79 + 3 x 48 = 223, which is bucket 30.
    // O001, O010 and O100 all sum to 224 and share bucket 31, where they come out as O100, O010,
    // O001 because the last one read heads the chain. The sums run from 223 to 243, so all 300
    // names sit in buckets 30 to 50.
    for (uint32_t bucket = 0; bucket < 193; ++bucket) {
        // Walking the written names backwards within a bucket gives the chain order, from the
        // entry read last to the one read first.
        for (auto it = written.rbegin(); it != written.rend(); ++it) {
            uint32_t sum = 0;
            for (char16_t c : *it) sum += c;
            if (sum % 193 == bucket) expected.push_back(*it);
        }
    }
    EXPECT_EQ(Names(u"BIG", eResKind_Emitter), expected);

    CPackageCatalog packages;
    // One package more than the table has buckets at the start. Adding P0 to P192 leaves it at 193
    // buckets, and P193, the 194th package, takes it to 389.
    for (int i = 0; i < 194; ++i) {
        KBasicString name;
        name.sprintf(u"P%d", i);
        ASSERT_TRUE(packages.AddNewObjectCatalog(name, new CObjectCatalog(5000)));
        EXPECT_EQ(packages.m_Packages.GetBucketCount(), i < 193 ? 193u : 389u) << i;
    }
    // The rejected catalogue carries version 1, so the 5000 read back on the next line proves that
    // the first P7 is still the one in the table.
    EXPECT_FALSE(packages.AddNewObjectCatalog(KBasicString(u"P7"), new CObjectCatalog(1)));
    EXPECT_EQ(packages.FindObjectCatalog(KBasicString(u"P7"))->m_dwArchiveVersion, 5000u);
}

TEST_F(PackageCatalogueTest, DamagedCataloguesAreRefusedAndNamesEndInsideTheirField) {
    // Full 24-byte name field without a terminator: cut to 11 units.
    Bytes bytes = GameTreeWriter::BuildArchivePackage(4999, {{u"X", ResourceTestRecord(u"LONG", u"X", 1, u"x")}});
    const char16_t* twelve = u"ABCDEFGHIJKL";
    // Writes each letter as two bytes, low byte first. Twelve letters fill bytes 104 to 127
    // completely, which leaves no zero unit inside the field.
    for (int u = 0; u < 12; ++u) {
        bytes[104 + size_t(u) * 2] = uint8_t(twelve[u]);
        bytes[105 + size_t(u) * 2] = 0;
    }
    GameTreeWriter::WriteFileBytes(env.PackagePath(eResKind_Emitter, "LONG"), bytes);
    ASSERT_EQ(mgr->AddNewCatalogInfo(u"LONG", eResKind_Emitter), 0);
    std::vector<std::u16string> names = Names(u"LONG", eResKind_Emitter);
    ASSERT_EQ(names.size(), 1u);
    // The last of the 12 units is given up for the terminator, so the L is lost and the object is
    // known by its first 11 letters.
    EXPECT_EQ(names[0], u"ABCDEFGHIJK");

    // SHORT stops at 60 bytes, before the record count at offset 100. COUNT is a proper package
    // with one object whose count is raised to a million. HUGE is 104 bytes with no records behind
    // them and the largest count 32 bits can hold.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"SHORT", Bytes(60, 0)},
        {"COUNT", [] {
             Bytes b = GameTreeWriter::BuildArchivePackage(5000, {{u"A", Bytes(8, 1)}});
             PutLe32(b, 100, 1000000);  // more records than the file holds
             return b;
         }()},
        {"HUGE", [] {
             Bytes b(104, 0);
             // Read as a signed number this count would be -1, so a check that only looks for too
             // large a signed value would let it through.
             PutLe32(b, 100, 0xFFFFFFFFu);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTreeWriter::WriteFileBytes(env.PackagePath(eResKind_Emitter, c.name), c.bytes);
        // Widens the name one char at a time, which is right only because the case names are plain
        // ASCII.
        const std::u16string package(c.name, c.name + std::strlen(c.name));
        {
            // The refusal names the archive file, so the damaged one can be found.
            KLogCapture log;
            // The capture lives only inside this block, so the counts of 1 below belong to one
            // package and do not add up over the cases.
            EXPECT_EQ(mgr->AddNewCatalogInfo(package.c_str(), eResKind_Emitter), -1);
            EXPECT_EQ(log.Count(u"CResourceManager: the catalogue of ..\\Archives\\"), 1u) << log.Dump();
            // The refusal is checked in two pieces, the start and the end of the path, which
            // leaves the folder between them open.
            EXPECT_EQ(log.Count(u"\\" + package + u".kwea cannot be read, its objects are missing\n"), 1u) << log.Dump();
        }
        // After the refusal the package behaves like one without objects: lookups find nothing,
        // and a request fails at once and is not queued.
        EXPECT_EQ(mgr->CheckResourceExisted(package.c_str(), u"A", eResKind_Emitter), RESOURCE_NOT_FOUND);
        uint32_t id = 0;
        EXPECT_EQ(mgr->RequestResource(package.c_str(), u"A", eResKind_Emitter, id), -1);
    }
    // A block that claims to lie past the end of its file is not read.
    Bytes past = GameTreeWriter::BuildArchivePackage(4999, {{u"A", ResourceTestRecord(u"PAST", u"A", 1, u"a")}});
    // The four bytes after the 24-byte name field hold the block's offset. The value lies just
    // under the signed 32-bit limit: adding 16 to it already reaches 0x80000000, so a sum of
    // offset and size can turn negative.
    PutLe32(past, 104 + 24, 0x7FFFFFF0u);
    GameTreeWriter::WriteFileBytes(env.PackagePath(eResKind_Emitter, "PAST"), past);
    uint32_t id = 0;
    KResource* object = nullptr;
    EXPECT_EQ(mgr->DirectGetResource(u"PAST", u"A", eResKind_Emitter, id, object), -1);
}

TEST_F(PackageCatalogueTest, OpeningAPackageOfNoKindIsFatal) {
    // kResourceKindCount is the first number past the last kind. The fault is thrown as a const
    // char16_t*, and EXPECT_THROW fails for a thrown value of another type.
    EXPECT_THROW(mgr->OpenArchiveFile(u"SYS", kResourceKindCount, 0), const char16_t*);
    EXPECT_NE(GetExceptionHistory().find(u"Fatal error!!"), std::u16string::npos);
}

TEST_F(PackageCatalogueTest, WholeEmitterPackagesLoadAndSkipABrokenObject) {
    KLogCapture log;
    // In listing order BAD comes first: its units sum to 199, bucket 6, against bucket 33 for ONE
    // and 57 for TWO. Both good objects must load all the same.
    env.WritePackage(eResKind_Emitter, "FX", 5000,
                     {{u"ONE", ResourceTestRecord(u"FX", u"ONE", 0, u"1")},
                      {u"BAD", ResourceTestRecord(u"FX", u"BAD", 0, u"2", -1)},
                      {u"TWO", ResourceTestRecord(u"FX", u"TWO", 0, u"3")}});
    env.WritePackage(eResKind_Emitter, "MOB", 5000, {{u"ONE", ResourceTestRecord(u"MOB", u"ONE", 0, u"1")}});
    // MOB is catalogued first so that the -1 cannot come from a missing catalogue. FX gets 0 from
    // the same call with and without its catalogue.
    ASSERT_EQ(mgr->AddNewCatalogInfo(u"MOB", eResKind_Emitter), 0);
    EXPECT_EQ(mgr->DirectLoadResourceByPackageName(u"MOB"), -1);
    EXPECT_EQ(mgr->DirectLoadResourceByPackageName_Emitter(u"MOB"), -1);
    EXPECT_EQ(Loaded(u"MOB.ONE", eResKind_Emitter), nullptr);
    // Not catalogued: nothing is loaded, and that is no error.
    EXPECT_EQ(mgr->DirectLoadResourceByPackageName(u"FX"), 0);
    EXPECT_EQ(mgr->GetResourceHashTable(eResKind_Emitter)->GetObjectCount(), 0u);

    ASSERT_EQ(mgr->AddNewCatalogInfo(u"FX", eResKind_Emitter), 0);
    // The result is still 0 although one object failed, so the log line checked below is where a
    // caller can learn about FX.BAD.
    EXPECT_EQ(mgr->DirectLoadResourceByPackageName(u"FX"), 0);
    EXPECT_NE(Loaded(u"FX.ONE", eResKind_Emitter), nullptr);
    EXPECT_NE(Loaded(u"FX.TWO", eResKind_Emitter), nullptr);
    EXPECT_EQ(Loaded(u"FX.BAD", eResKind_Emitter), nullptr);
    EXPECT_TRUE(log.Contains(u"DirectLoadResourceByPackageName. FX.BAD skipped"));
    EXPECT_TRUE(Loaded(u"FX.ONE", eResKind_Emitter)->IsKindOf(KRUNTIME_CLASS(KParticle)));
    // Emitters are not size accounted, so the used size stays 0 with two of them loaded.
    EXPECT_EQ(mgr->GetUsedSize(eResKind_Emitter), 0u);
}

// Gives the same answer for whatever mesh it is asked about: TEX.D, which no emitter below names,
// and an empty name, so that warming also meets a blank entry.
void TestMeshMaterials(KResource*, KVector<KBasicString>& out) {
    out.PushBack(KBasicString(u"TEX.D"));
    out.PushBack(KBasicString(u""));
}

TEST_F(PackageCatalogueTest, EmitterPackagesWarmTheMeshesAndMaterialsTheyName) {
    // The hooks come back by reference, so these writes change the table the mesh code reads. They
    // must be in place before the package loads, since that is when the mesh's materials are asked
    // for.
    SMeshResourceHooks& hooks = GetMeshResourceHooks();
    hooks.pfnIsStale = nullptr;
    hooks.pfnGetMaterialNames = &TestMeshMaterials;
    std::vector<ArchiveObject> textures;
    for (const char16_t* t : {u"A", u"B", u"C", u"D"}) textures.push_back({t, ResourceTestRecord(u"TEX", t, 4, t)});
    env.WritePackage(eResKind_Material, "TEX", 5000, textures);
    env.WritePackage(eResKind_StaticMesh, "MESH", 5000, {{u"M", ResourceTestRecord(u"MESH", u"M", 4, u"m")}});
    // One emitter with four definitions. The sprite leads to TEX.A, the mesh to TEX.B and MESH.M,
    // and MESH.M leads on to TEX.D through the hook. The spark names nothing, and TEX.C hangs on
    // the definition without a type.
    env.WritePackage(eResKind_Emitter, "FX", 5000,
                     {{u"P1", ResourceTestRecord(u"FX", u"P1", 0, u"p", 24, 0,
                                                 {{eEmitterType_Sprite, u"TEX.A", u""},
                                                  {eEmitterType_Mesh, u"TEX.B", u"MESH.M"},
                                                  {eEmitterType_Spark, u"", u""},
                                                  {eEmitterType_None, u"TEX.C", u""}})}});
    ASSERT_EQ(mgr->AddNewCatalogInfo(u"FX", eResKind_Emitter), 0);
    // Taken after the catalogue is read and before the load, so the comparison below covers just
    // what the load creates and must release.
    const uint32_t before = CPropertyManager::Instance()->GetPropertyCount();
    ASSERT_EQ(mgr->DirectLoadResourceByPackageName_Emitter(u"FX"), 0);
    KResource* mesh = Loaded(u"MESH.M", eResKind_StaticMesh);
    ASSERT_NE(mesh, nullptr);
    // Warming loads the mesh at once but takes no reference on it.
    EXPECT_EQ(mesh->GetRefCount(), 0);
    // Materials are queued, not loaded at once; the definition of no known
    // type is skipped.
    EXPECT_TRUE(Registered(u"TEX.A", eResKind_Material));
    EXPECT_TRUE(Registered(u"TEX.B", eResKind_Material));
    EXPECT_TRUE(Registered(u"TEX.D", eResKind_Material));
    EXPECT_FALSE(Registered(u"TEX.C", eResKind_Material));
    EXPECT_EQ(Loaded(u"TEX.B", eResKind_Material), nullptr);
    EXPECT_EQ(CPropertyManager::Instance()->GetPropertyCount(), before);  // temporaries gone
    // The queued materials get their objects only through this wait; until then they are
    // registered names and Loaded gives null for them.
    ASSERT_EQ(mgr->FlushPendingLoads(kResourceTestWaitMs), 0);
    KResource* a = Loaded(u"TEX.A", eResKind_Material);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(Loaded(u"TEX.B", eResKind_Material), nullptr);
    EXPECT_NE(Loaded(u"TEX.D", eResKind_Material), nullptr);
    EXPECT_EQ(a->GetRefCount(), 0);
    // Warmed but never referenced: digestion keeps it.
    mgr->DigestResource(eResKind_Material);
    EXPECT_FALSE(a->IsDestroyed());
}

// Adds helpers for the preload list. The tests of the base fixture do not run again for this
// class, since gtest ties each test to the fixture named in its TEST_F.
class EmitterPreloadTest : public PackageCatalogueTest {
protected:
    // Fills the list in the configuration held in memory. Keys are numbered from 0 in the order
    // given, so FX1 and FX2 end up under the keys ending in 0000 and 0001.
    void List(std::vector<const char16_t*> packages) {
        KSystemConfig* config = KSystemConfig::Instance();
        const KBasicString section(u"EMITTERLOADPACKAGELIST");
        config->SetSectionValue(section);
        int n = 0;
        for (const char16_t* p : packages) {
            KBasicString key;
            key.sprintf(u"LOADEMITTERLOADPACKAGELIST%04d", n++);
            config->SetVarValue(section, key, KBasicString(p));
        }
    }
    // Writes a package with one emitter, E, whose sprite names no material and no mesh, so loading
    // it draws in no other package.
    void WriteFx(const char* name) {
        const std::u16string package(name, name + std::strlen(name));
        env.WritePackage(eResKind_Emitter, name, 5000,
                         {{u"E", ResourceTestRecord(package, u"E", 0, u"e", 24, 0, {{eEmitterType_Sprite, u"", u""}})}});
    }
};

TEST_F(EmitterPreloadTest, ListedPackagesLoadOnceARun) {
    WriteFx("FX1");
    WriteFx("FX2");
    List({u"FX1", u"FX2"});
    EXPECT_FALSE(mgr->IsEmitterPreloaded());
    mgr->PreLoadEmitter();
    EXPECT_TRUE(mgr->IsEmitterPreloaded());
    EXPECT_NE(Loaded(u"FX1.E", eResKind_Emitter), nullptr);
    EXPECT_NE(Loaded(u"FX2.E", eResKind_Emitter), nullptr);
    // Empties the tables so that a second preload would show: had it loaded anything, the object
    // count below would not be 0.
    env.DropAllResources();
    mgr->PreLoadEmitter();  // the second call does nothing
    EXPECT_EQ(mgr->GetResourceHashTable(eResKind_Emitter)->GetObjectCount(), 0u);
}

TEST_F(EmitterPreloadTest, AMissingPackageStopsThePreloadForTheRun) {
    KLogCapture log;
    WriteFx("FX1");
    // The missing package stands first. FX1 exists and would load if the preload merely skipped
    // what it cannot find.
    List({u"GONE", u"FX1"});
    mgr->PreLoadEmitter();
    EXPECT_TRUE(log.Contains(u"Can't find [GONE] emitter package file!!!\n"));
    EXPECT_EQ(mgr->GetResourceHashTable(eResKind_Emitter)->GetObjectCount(), 0u);
    // The failed attempt counts as the run's one preload. The second call loads nothing and does
    // not repeat the message.
    mgr->PreLoadEmitter();
    EXPECT_EQ(mgr->GetResourceHashTable(eResKind_Emitter)->GetObjectCount(), 0u);
    EXPECT_EQ(log.Count(u"Can't find"), 1u);
}

TEST_F(EmitterPreloadTest, WithoutTheListNothingIsPreloaded) {
    KLogCapture log;
    // List is not called in this test, so the section is absent, which is a different case from a
    // list that names a missing package.
    mgr->PreLoadEmitter();
    EXPECT_TRUE(log.Contains(u"Read default emitter catalog error!!! \n"));
    // The file the list should have been in is named before it.
    EXPECT_TRUE(log.Contains(u"CResourceManager::PreLoadEmitter " + std::u16string(KSystemConfig::Instance()->m_strSystemFile.View()) +
                             u" has no [EMITTERLOADPACKAGELIST] section"))
        << log.Dump();
    // Preloading is marked as done even when there was no list to read.
    EXPECT_TRUE(mgr->IsEmitterPreloaded());
}

}  // namespace
