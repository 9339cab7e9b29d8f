#pragma once
// Test doubles for the resource manager's suites.
//
//     ResourceTestEnvironment env;               // objects, game tree, manager with loaders
//     env.WritePackage(eResKind_StaticMesh, "BOX", 5000,
//                      {{u"LID", ResourceTestRecord(u"BOX", u"LID", 64, u"payload")}});
//     uint32_t id;
//     env.Manager()->RequestResource(u"BOX", u"LID", eResKind_StaticMesh, id);
//     env.Manager()->FlushPendingLoads(kResourceTestWaitMs);
//
// KTestResource is a resource of any kind; the test record readers, which
// the environment installs for every kind, build it from a test record
// (kind 5 builds a KParticle with emitter definitions instead). The
// environment drops every reference and unloads every resource before it
// destroys the manager, so a test may end with resources still loaded.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileTestTree.h"
#include "GameTreeWriter.h"
#include "KObjectSystemScope.h"
#include "particles/KParticle.h"
#include "resources/KResourceProperity.h"
#include "resources/KResource.h"
#include "resources/ResourceManager.h"

// Upper bound for the waits on loader threads: a hang fails, it never paces a test.
constexpr int64_t kResourceTestWaitMs = 20000;

class KTestResource : public KResource {
    DECLARE_KRUNTIME_CLASS(KTestResource)
public:
    void class_PropertiesSetup() override;
    uint32_t GetResourceKind() override { return m_nKind; }
    int GetClassKind() override { return m_nClassKind; }

    uint32_t m_nKind = eResKind_StaticMesh;
    int32_t m_nClassKind = 24;
    KBasicString m_strPayload;
    int32_t m_bStale = 0;  // read by the test stale-mesh hook

    // Objects the test readers built since the last reset (main thread).
    static int s_nBuildCount;
};

// One emitter definition of a test particle record.
struct STestEmitterRecord {
    uint32_t type = eEmitterType_Sprite;
    std::u16string material;
    std::u16string mesh;
};

// A test record: package and object name (archive strings), size, payload
// (string), class kind (a negative one makes the reader refuse it), flags
// (bit 0: stale), then the emitter definitions (kind 5 only).
GameTreeWriter::Bytes ResourceTestRecord(const std::u16string& package, const std::u16string& object, uint32_t size,
                                         const std::u16string& payload, int32_t classKind = 24, uint32_t flags = 0,
                                         const std::vector<STestEmitterRecord>& emitters = {});

// Installs the test record readers for every kind.
void InstallResourceTestReaders(CResourceManager* manager);

// Installs, for static meshes, a reader that makes an empty KStaticMesh of
// a test record, its payload being the mesh's emitter name ("NONE.NONE"
// for none): a mesh that an attachment can be made of and that names the
// emitter it carries.
void InstallEmitterMeshReader(CResourceManager* manager);

// Stale test for KTestResource (m_bStale) as the mesh hook.
bool ResourceTestIsStale(KResource* mesh);

class KTexture;

class ResourceTestEnvironment {
public:
    // ownObjects: bring the object system up and down too. A fixture whose
    // objects another scope holds (the window manager's, WindowTestScope)
    // passes false and ends the windows that hold resources before this
    // environment ends.
    explicit ResourceTestEnvironment(bool ownObjects = true);
    ~ResourceTestEnvironment();
    ResourceTestEnvironment(const ResourceTestEnvironment&) = delete;
    ResourceTestEnvironment& operator=(const ResourceTestEnvironment&) = delete;

    CResourceManager* Manager() const { return CResourceManager::Instance(); }
    FileTestTree& Tree() { return m_Tree; }

    // The package file of a kind below the tree's root ("Archives/Mesh/BOX.kwsm").
    std::filesystem::path PackagePath(uint32_t kind, const std::string& package) const;
    void WritePackage(uint32_t kind, const std::string& package, int32_t version,
                      const std::vector<GameTreeWriter::ArchiveObject>& objects);
    void RemovePackage(uint32_t kind, const std::string& package);
    // The static mesh package "BOX" (version 5000) that several suites load:
    // "LID" (64 bytes, "lid") and "BASE" (32 bytes, "base").
    void WriteBoxMeshPackage();

    // The manager's ReleaseAllResources with every count dropped, so that
    // counts a test took by hand go too.
    void DropAllResources();

    // A stand-in picture: a white 2 x 2 texture (MakeTestTexture) registered
    // with the manager as "PACKAGE.OBJECT", as the program registers the
    // materials it makes itself; a reference of that name finds it loaded.
    // Null when the manager refuses the name (already registered). The
    // manager ends it with the rest (UnloadResource ends it earlier).
    KTexture* AddTexture(const char16_t* package, const char16_t* object);

private:
    std::optional<KObjectSystemScope> m_Objects;
    FileTestTree m_Tree;
    SMeshResourceHooks m_SavedMeshHooks;
};
