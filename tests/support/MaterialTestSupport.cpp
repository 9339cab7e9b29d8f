#include "MaterialTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/FrameTimer.h"
#include "PackageWriter.h"
#include "TestPaths.h"

MaterialObjectScope::~MaterialObjectScope() {
    try {
        KObject::SystemStaticDestroy();
    } catch (const char16_t*) {
        ADD_FAILURE() << "the object system did not shut down: " << Platform::Utf16ToUtf8(GetExceptionHistory());
    }
    if (CPropertyManager::Exists()) CPropertyManager::Instance()->Destroy();
}

RecordTestEnvironment::RecordTestEnvironment() {
    for (const SResourceKindDescriptor& row : g_aResourceKinds) Manager()->SetRecordReader(row.m_nKind, row.m_Reader);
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

void LoadRecordBlock(CKArchive& archive, const GameTreeWriter::Bytes& block, const char16_t* name) {
    archive.AttachLoadedCopy(name, block.data(), block.size());
}

int ReadRecordBlock(uint32_t kind, const GameTreeWriter::Bytes& block, KResource** out, const char16_t* name) {
    CKArchive archive;
    LoadRecordBlock(archive, block, name);
    return ReadResourceRecord(kind, &archive, out);
}

GameTreeWriter::Bytes ReadFuzzCorpusFile(const std::string& target, const std::string& file) {
    std::ifstream in(KorvansSourceDir() / "tools/fuzz/corpus" / target / file, std::ios::binary);
    return GameTreeWriter::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
TestClockScope::~TestClockScope() {
    ResetEngineClocks();
    if (m_bFrames && CFrameTimer::Exists()) {
        CFrameTimer::Instance()->SetFixedStep(m_dwFixedStepMs);
        CFrameTimer::Instance()->Init();
    }
}

void TestClockScope::StartFrames() {
    CFrameTimer* timer = CFrameTimer::Instance();
    if (!m_bFrames) m_dwFixedStepMs = timer->m_dwFixedStepMs;
    m_bFrames = true;
    timer->SetFixedStep(0);
    timer->Init();
    // The first frame steps the second the clock already stands at.
    timer->m_dwPrevTick -= 1000;
    timer->Update();
}

void TestClockScope::AdvanceFrameMs(uint32_t ms) {
    AdvanceMs(ms);
    CFrameTimer::Instance()->Update();
}
