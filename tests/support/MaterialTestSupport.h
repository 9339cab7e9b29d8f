#pragma once
// Test doubles for the record-reader and material suites.
//
//     RecordTestEnvironment env;            // objects, game tree, manager with the real record readers
//     env.WriteSamplePackages();            // the sample tree's packages (PackageWriter)
//     auto* tex = env.Load<KTexture>(eResKind_Material, u"TEXTURE5000", u"CHECKER");
//
//     KResource* object = nullptr;          // one record, read as the despatch step does
//     int result = ReadRecordBlock(&CResourceManager::OpenMaterialCallBackForResourceRiri, block, &object);
//
//     TestClockScope clock;                 // GetElapsedSeconds follows clock.AdvanceMs
//     RecordingRenderInterface renderer;    // g_KRenderInterface while it lives
#include <cstdint>
#include <string>
#include <vector>

#include "GameTreeWriter.h"
#include "KRenderInterface.h"
#include "PlatformClock.h"
#include "ResourceManager.h"
#include "ResourceTestSupport.h"

class KTexture;

// A resource test environment whose manager uses the engine's own record
// readers for all seven kinds.
class RecordTestEnvironment : public ResourceTestEnvironment {
public:
    RecordTestEnvironment();

    // PackageWriter::WriteSamplePackages into the tree; fails the test when it cannot.
    void WriteSamplePackages();
    // A synchronous load through the manager (null when it fails).
    KResource* Load(uint32_t kind, const std::u16string& package, const std::u16string& object);
    template <class T>
    T* Load(uint32_t kind, const std::u16string& package, const std::u16string& object) {
        return dynamic_cast<T*>(Load(kind, package, object));
    }
};

// Runs an open callback over a block held in memory, as the despatch step
// does. Its result; the object goes to out.
int ReadRecordBlock(ResourceOpenCallBack callBack, const GameTreeWriter::Bytes& block, KResource** out,
                    const char16_t* name = u"TEST.RECORD");

// Installs a test clock for the engine's clocks and starts them afresh.
class TestClockScope {
public:
    TestClockScope();
    ~TestClockScope();
    TestClockScope(const TestClockScope&) = delete;
    TestClockScope& operator=(const TestClockScope&) = delete;

    void AdvanceMs(uint32_t ms) { m_Clock.Advance(ms); }
    Platform::TestClock& Clock() { return m_Clock; }

private:
    Platform::TestClock m_Clock;
    Platform::TestClock* m_pPrevious;
};

// A renderer that records what the resources ask of it; it is
// g_KRenderInterface while it lives.
class RecordingRenderInterface : public KRenderInterface {
public:
    struct Call {
        std::string name;
        const KTexture* texture = nullptr;
        uint32_t index = 0;
        uint32_t flag = 0;
        int32_t id = 0;
    };

    RecordingRenderInterface();
    ~RecordingRenderInterface() override;

    void SetTextureResource(KTexture* texture) override;
    void ReleaseTextureResource(KTexture* texture) override;
    int SetRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) override;
    int RestoreRenderTarget(uint32_t index, KTexture* texture, uint32_t flag) override;
    int RemoveVertexStreamBuffer(int32_t id) override;
    int RemoveIndexStreamBuffer(int32_t id) override;

    size_t Count(const std::string& name) const;

    std::vector<Call> m_vecCalls;
    int32_t m_nNextHandle = 1;  // SetTextureResource gives textures handles from here

private:
    KRenderInterface* m_pPrevious;
};
