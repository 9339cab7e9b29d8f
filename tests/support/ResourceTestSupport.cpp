/*
 * Writes small resource packages into a game tree and has the resource manager load them through
 * test readers. ResourceTestRecord and the readers are two halves of one record format, so a
 * change to the field order must be made in both. The environment starts the manager and installs
 * the readers, a test then writes packages, and loading one ends in a reader that builds the
 * object. A shared counter tells how many records ReadTestRecord completed, and the destructor
 * shuts the managers down again.
 */
#include "ResourceTestSupport.h"

#include <utility>

#include "actors/KMesh.h"
#include "files/Archive.h"
#include "core/ClassPropertiesRiri.h"
#include "resources/KResourceProperity.h"
#include "files/KSystemConfig.h"
#include "resources/KTexture.h"
#include "PackageWriter.h"
#include "RendererTestSupport.h"
#include "resources/KRecordReader.h"

IMPLEMENT_KRUNTIME_CLASS(KTestResource, KResource, 0)

int KTestResource::s_nBuildCount = 0;

void KTestResource::class_PropertiesSetup() {}

// The size is just a stored number and need not match the payload: the LID record below declares
// 64 with a payload of three letters.
GameTreeWriter::Bytes ResourceTestRecord(const std::u16string& package, const std::u16string& object, uint32_t size,
                                         const std::u16string& payload, int32_t classKind, uint32_t flags,
                                         const std::vector<STestEmitterRecord>& emitters) {
    GameTreeWriter::ArchiveBlock block;
    block.String(package).String(object).U32(size).String(payload).I32(classKind).U32(flags);
    block.U32(uint32_t(emitters.size()));
    // The mesh name is written for each emitter type, so that the reader can expect the same three
    // fields every time.
    for (const STestEmitterRecord& e : emitters) block.U32(e.type).String(e.material).String(e.mesh);
    return block.bytes();
}

namespace {

// The head every test record starts with: package, object, size, one more
// text ('textWhat' names it in the reader's message: the payload, or the
// emitter of an emitter mesh), class kind, flags and the emitter count.
struct TestRecordHead {
    KBasicString package, object, text;
    uint32_t size = 0, flags = 0, emitterCount = 0;
    int32_t classKind = 0;
};

// The reads run in the order ResourceTestRecord writes, and && stops at the first failure. On
// false, later fields still hold their defaults, so the head must not be used.
bool ReadTestRecordHead(KRecordReader& r, TestRecordHead& head, const char16_t* textWhat) {
    return r.String(head.package, u"the package") && r.String(head.object, u"the object") && r.U32(head.size) &&
           r.String(head.text, textWhat) && r.I32(head.classKind) && r.U32(head.flags) && r.U32(head.emitterCount);
}

// The kind is a template argument because the reader gets no kind at run time. Each kind thus has
// a function of its own, and if constexpr picks the object to build.
template <uint32_t Kind>
KResource* ReadTestRecord(KRecordReader& r, KObject*& created) {
    TestRecordHead head;
    if (!ReadTestRecordHead(r, head, u"the payload")) return nullptr;
    const KBasicString &package = head.package, &object = head.object, &payload = head.text;
    const uint32_t size = head.size, flags = head.flags, emitterCount = head.emitterCount;
    const int32_t classKind = head.classKind;
    // A record with a negative class kind is refused before an object is created, which gives
    // tests a simple way to make a load fail.
    if (classKind < 0) return nullptr;
    KResource* resource = nullptr;
    if constexpr (Kind == eResKind_Emitter) {
        auto* particle = CreateRecordObject<KParticle>(created);
        for (uint32_t i = 0; i < emitterCount; ++i) {
            uint32_t type = 0;
            KBasicString material, mesh;
            if (!r.U32(type) || !r.String(material, u"an emitter's material") || !r.String(mesh, u"an emitter's mesh"))
                return nullptr;
            // An unknown type is no error: it yields a plain KEmitter.
            KRuntimeClass* cls = KRUNTIME_CLASS(KEmitter);
            switch (type) {
                case eEmitterType_Sprite: cls = KRUNTIME_CLASS(KSpriteEmitter); break;
                case eEmitterType_Mesh: cls = KRUNTIME_CLASS(KMeshEmitter); break;
                case eEmitterType_Spark: cls = KRUNTIME_CLASS(KSparkEmitter); break;
                case eEmitterType_Beam: cls = KRUNTIME_CLASS(KBeamEmitter); break;
                case eEmitterType_Track: cls = KRUNTIME_CLASS(KTrackEmitter); break;
                default: break;
            }
            auto* emitter = static_cast<KEmitter*>(KObject::CreateObject(cls));
            emitter->m_strMaterialRes = material;
            // The name was read for all types to keep the reader's position right, but only mesh
            // emitters store it.
            if (emitter->IsKindOf(KRUNTIME_CLASS(KMeshEmitter)))
                static_cast<KMeshEmitter*>(emitter)->m_strStaticMeshResName = mesh;
            // Linked both ways: the emitter points to its particle and the particle lists the
            // emitter.
            emitter->m_pOwnerParticle = particle;
            particle->m_vecpParticleEmitters.PushBack(emitter);
        }
        particle->m_strFullName = package;
        particle->m_strFullName += u".";
        particle->m_strFullName += object;
        resource = particle;
    } else {
        auto* test = CreateRecordObject<KTestResource>(created);
        test->m_nKind = Kind;
        test->m_nClassKind = classKind;
        test->m_strPayload = payload;
        // Only the lowest bit counts: flags 3 give 1, flags 2 give 0.
        test->m_bStale = int32_t(flags & 1);
        resource = test;
    }
    resource->m_strPkgName = package;
    resource->m_strObjName = object;
    resource->m_dwResourceSize = size;
    // Reached only when the whole record was read, so failed reads do not count.
    // ReadEmitterMeshRecord does not add to it either.
    ++KTestResource::s_nBuildCount;
    return resource;
}

template <uint32_t... Kinds>
void InstallTestReaders(CResourceManager* manager, std::integer_sequence<uint32_t, Kinds...>) {
    (manager->SetRecordReader(Kinds, KRECORD_READER(ReadTestRecord<Kinds>)), ...);
}

// Builds a real KStaticMesh and takes the head's text as the name of its emitter. Class kind,
// flags and emitter count are read but not used.
KResource* ReadEmitterMeshRecord(KRecordReader& r, KObject*& created) {
    TestRecordHead head;
    if (!ReadTestRecordHead(r, head, u"the emitter")) return nullptr;
    auto* mesh = CreateRecordObject<KStaticMesh>(created);
    mesh->m_strEmitterPkgName = head.text;
    mesh->m_strPkgName = head.package;
    mesh->m_strObjName = head.object;
    mesh->m_dwResourceSize = head.size;
    return mesh;
}

}  // namespace

void InstallResourceTestReaders(CResourceManager* manager) {
    InstallTestReaders(manager, std::make_integer_sequence<uint32_t, kResourceKindCount>());
}

// Call it after the environment is constructed, because the constructor sets a reader for every
// kind, static meshes included.
void InstallEmitterMeshReader(CResourceManager* manager) {
    manager->SetRecordReader(eResKind_StaticMesh, KRECORD_READER(ReadEmitterMeshRecord));
}

// The class is checked before the cast; null or an object of another class counts as not stale.
bool ResourceTestIsStale(KResource* mesh) {
    return mesh && mesh->IsKindOf(KRUNTIME_CLASS(KTestResource)) && static_cast<KTestResource*>(mesh)->m_bStale;
}

ResourceTestEnvironment::ResourceTestEnvironment(bool ownObjects) {
    if (ownObjects) m_Objects.emplace(true);
    KTestResource::s_nBuildCount = 0;
    // Saved before the test body can change the hooks, and put back by the destructor so that the
    // next test starts with the same ones.
    m_SavedMeshHooks = GetMeshResourceHooks();
    CResourceManager* manager = CResourceManager::Instance();
    manager->Init();
    InstallResourceTestReaders(manager);
}

ResourceTestEnvironment::~ResourceTestEnvironment() {
    // An exception leaving a destructor would end the program. A text error from the manager is
    // therefore reported as a test failure, and the clean-up after the block still runs.
    try {
        DropAllResources();
        if (CResourceManager::Exists()) {
            CResourceManager::Instance()->PreDestroy();
            CResourceManager::Instance()->Destroy();
        }
    } catch (const char16_t*) {
        ADD_FAILURE() << "the resource manager did not shut down: " << Platform::Utf16ToUtf8(GetExceptionHistory());
    }
    if (CPropertyManager::Exists()) CPropertyManager::Instance()->Destroy();
    GetMeshResourceHooks() = m_SavedMeshHooks;
    CArchiveManager::Destroy();
    KSystemConfig::Instance()->Reset();
}

std::filesystem::path ResourceTestEnvironment::PackagePath(uint32_t kind, const std::string& package) const {
    // Widens each char by itself, so package names should be plain ASCII.
    return PackageWriter::PackagePath(m_Tree.Root(), kind, std::u16string(package.begin(), package.end()));
}

void ResourceTestEnvironment::WritePackage(uint32_t kind, const std::string& package, int32_t version,
                                           const std::vector<GameTreeWriter::ArchiveObject>& objects) {
    GameTreeWriter::WriteFileBytes(PackagePath(kind, package), GameTreeWriter::BuildArchivePackage(version, objects));
    // A package written while the manager runs may have been asked for before.
    if (CResourceManager* manager = Manager()) manager->ForgetUnavailablePackages();
}

void ResourceTestEnvironment::RemovePackage(uint32_t kind, const std::string& package) {
    std::error_code ec;
    // The error code overload does not throw, so removing a package that was never written is
    // harmless.
    std::filesystem::remove(PackagePath(kind, package), ec);
}

void ResourceTestEnvironment::WriteBoxMeshPackage() {
    // Gives tests two objects with known sizes, 64 and 32, so loading both adds up to 96.
    WritePackage(eResKind_StaticMesh, "BOX", 5000,
                 {{u"LID", ResourceTestRecord(u"BOX", u"LID", 64, u"lid")},
                  {u"BASE", ResourceTestRecord(u"BOX", u"BASE", 32, u"base")}});
}

void ResourceTestEnvironment::DropAllResources() {
    // The destructor may come here after a test has already destroyed the manager, hence the
    // Exists check.
    if (CResourceManager::Exists()) CResourceManager::Instance()->ReleaseAllResources(true, kResourceTestWaitMs);
}

KTexture* ResourceTestEnvironment::AddTexture(const char16_t* package, const char16_t* object) {
    // A 2 x 2 texture of opaque white, 16 bytes of texels.
    KTexture* texture = MakeTestTexture(2, 255, 255, 255, 255);
    if (!texture) return nullptr;
    KBasicString p(package), o(object);
    uint32_t id = 0;
    if (Manager()->AddResourceObject(p, o, eResKind_Material, texture, id) != 0) {
        // A refused texture has no other holder, so it is destroyed here and the caller gets null.
        texture->Destroy();
        return nullptr;
    }
    return texture;
}
