#include "MaterialTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/FrameTimer.h"
#include "PackageWriter.h"

MaterialObjectScope::~MaterialObjectScope() {
    try {
        KObject::SystemStaticDestroy();
    } catch (const char16_t*) {
        // The test that left a broken object behind has failed already.
    }
    if (CPropertyManager::Exists()) CPropertyManager::Instance()->Destroy();
}

RecordTestEnvironment::RecordTestEnvironment() {
    CResourceManager* manager = Manager();
    manager->SetOpenCallBack(eResKind_Material, &CResourceManager::OpenMaterialCallBackForResourceRiri);
    manager->SetOpenCallBack(eResKind_SkeletalMesh, &CResourceManager::OpenSkeletalCallBackForResourceRiri);
    manager->SetOpenCallBack(eResKind_SkeletalAnim, &CResourceManager::OpenAnimationCallBackForResourceRiri);
    manager->SetOpenCallBack(eResKind_StaticMesh, &CResourceManager::OpenStaticMeshCallBackForResourceRiri);
    manager->SetOpenCallBack(eResKind_AnimMesh, &CResourceManager::OpenAnimMeshCallBackForResourceRiri);
    manager->SetOpenCallBack(eResKind_Emitter, &CResourceManager::OpenEmitterCallBackForResourceRiri);
    manager->SetOpenCallBack(eResKind_Sound, &CResourceManager::OpenSoundCallBackForResourceRiri);
}

void RecordTestEnvironment::WriteSamplePackages() {
    ASSERT_TRUE(PackageWriter::WriteSamplePackages(Tree().Root()));
}

KResource* RecordTestEnvironment::Load(uint32_t kind, const std::u16string& package, const std::u16string& object) {
    uint32_t id = 0;
    KResource* resource = nullptr;
    if (Manager()->DirectGetResource(KBasicString(package), KBasicString(object), kind, id, resource) != 0)
        return nullptr;
    return resource;
}

int ReadRecordBlock(ResourceOpenCallBack callBack, const GameTreeWriter::Bytes& block, KResource** out,
                    const char16_t* name) {
    CKArchive archive;
    archive.m_nMode = CKArchive::MODE_LOAD;
    archive.m_strName = name;
    // An exact-size copy, so a read past the record is a read past the allocation.
    auto* copy = new uint8_t[block.size() + (block.empty() ? 1 : 0)];
    if (!block.empty()) std::memcpy(copy, block.data(), block.size());
    archive.m_pBlock.reset(copy);
    archive.m_nBlockSize = int32_t(block.size());
    archive.m_nPackedSize = int32_t(block.size());
    archive.m_nBlockPos = 0;
    archive.m_nBlockState = CKArchive::BLOCK_LOADED;
    return callBack(&archive, out);
}

TestClockScope::TestClockScope() {
    ResetEngineClocks();
    // The engine clock counts from its first use; start the tests one second
    // in, so a start time is never the 0 that means "stopped".
    GetElapsedSeconds();
    AdvanceMs(1000);
}

// Before the base puts the previous clock back, so nothing of this clock's
// time is left in the engine's.
TestClockScope::~TestClockScope() { ResetEngineClocks(); }
