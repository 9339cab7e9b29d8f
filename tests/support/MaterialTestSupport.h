#pragma once
// Test doubles for the record-reader and material suites.
//
//     RecordTestEnvironment env;            // objects, game tree, manager with the real record readers
//     env.WriteSamplePackages();            // the sample tree's packages (PackageWriter)
//     auto* tex = env.Load<KTexture>(eResKind_Material, u"TEXTURE5000", u"CHECKER");
//
//     KResource* object = nullptr;          // one record, read as the despatch step does
//     int result = ReadRecordBlock(eResKind_Material, block, &object);
//
//     TestClockScope clock;                 // GetElapsedSeconds follows clock.AdvanceMs
//     RecordingRenderInterface renderer;    // RecordingRenderInterface.h
#include <cstdint>
#include <string>
#include <vector>

#include "ClockTestSupport.h"
#include "GameTreeWriter.h"
#include "KObjectSystemScope.h"
#include "RecordingRenderInterface.h"
#include "resources/ResourceManager.h"
#include "ResourceTestSupport.h"

class KTexture;

// The object system with reflected properties for one test, without a
// resource manager. At its end every object is destroyed first, then the
// property registry goes, so no reference outlives it.
class MaterialObjectScope {
public:
    MaterialObjectScope() = default;
    ~MaterialObjectScope();
    MaterialObjectScope(const MaterialObjectScope&) = delete;
    MaterialObjectScope& operator=(const MaterialObjectScope&) = delete;

private:
    KObjectSystemScope m_Objects{true};
};

// A resource test environment whose manager uses the engine's own record
// readers for every kind.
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

// Puts a copy of the block into the archive as its loaded block, as the
// despatch step does (an exact-size copy, so a read past the record is a
// read past the allocation).
void LoadRecordBlock(CKArchive& archive, const GameTreeWriter::Bytes& block, const char16_t* name = u"TEST.RECORD");

// Runs the record reader of a kind's row over a block held in memory, as the
// despatch step does. Its result; the object goes to out.
int ReadRecordBlock(uint32_t kind, const GameTreeWriter::Bytes& block, KResource** out,
                    const char16_t* name = u"TEST.RECORD");

// A file of a fuzz target's checked-in regression corpus
// (tools/fuzz/corpus/<target>/<file>); empty when it cannot be read.
GameTreeWriter::Bytes ReadFuzzCorpusFile(const std::string& target, const std::string& file);

// A platform test clock (PlatformClockScope) with the engine's clocks
// started afresh on it, one second in.
class TestClockScope : public PlatformClockScope {
public:
    TestClockScope();
    ~TestClockScope();
    // Starts the frame timer on this clock without a fixed step, with the
    // clock's time as its first frame, so the scene clock (GetSceneSeconds,
    // what timed pictures read) reads 1 s as the engine clock does. The
    // timer's fixed step is put back at the end.
    void StartFrames();
    // Moves the clock on and ends a frame there (CFrameTimer::Update): the
    // scene clock follows.
    void AdvanceFrameMs(uint32_t ms);

private:
    bool m_bFrames = false;
    uint32_t m_dwFixedStepMs = 0;
};
