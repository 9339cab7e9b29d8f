// Actor records of a level file, from the actor's name on: the first byte
// picks the class (plain actor, area trigger, timer trigger, sound actor,
// NPC patrol path), the rest is the record. Any bytes must load or be
// refused without a read past the record; what loads must be whole.
#include <cstring>
#include <memory>

#include "FileFuzzSupport.h"
#include "actors/KAudioActor.h"
#include "actors/KTriggerActor.h"
#include "files/Archive.h"
#include "world/KNPCPath.h"
#include "world/KPathNode.h"

namespace {

GameTreeWriter::Bytes ActorFuzzRecord(uint32_t targets, size_t tail) {
    GameTreeWriter::Bytes b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto str = [&](const char* s) {
        u32(uint32_t(std::strlen(s) + 1) * 2);
        for (const char* p = s; *p; ++p) b.insert(b.end(), {uint8_t(*p), 0});
        b.insert(b.end(), {0, 0});
    };
    str("Lamp");
    for (int i = 0; i < 3; ++i) u32(0x3F800000u);  // scale 1
    b.insert(b.end(), {1, 0});
    u32(targets);
    for (uint32_t i = 0; i < targets; ++i) str("Torch");
    b.insert(b.end(), 7, 1);
    u32(0x43480000u);  // view distance 200
    b.insert(b.end(), tail, 0x40);
    return b;
}

// A patrol path's record with its nodes, and one whose node count is far
// past its block.
GameTreeWriter::Bytes PathFuzzRecord(int nodes, bool hugeCount) {
    KNPCPath path;
    path.m_ActorName = u"Patrol";
    path.m_nPathID = 3;
    for (int i = 0; i < nodes; ++i) {
        auto* node = static_cast<KPathNode*>(KObject::CreateObject(KRUNTIME_CLASS(KPathNode)));
        node->m_vPathNode = KVector3{float(i), float(2 * i), 0.0f};
        path.m_vecpPathNode.PushBack(node);
    }
    GameTreeWriter::Bytes b = CKArchive::SaveToBytes([&](CKArchive* a) { path.SaveActorProperties(a); });
    for (KPathNode* node : path.m_vecpPathNode) node->Destroy();
    KObject::RoutineWork(11.0);
    if (hugeCount && b.size() >= size_t(12 * nodes + 4)) b[b.size() - size_t(12 * nodes) - 1] = 0x40;
    // From the name on: the level reads position, rotation and switch itself.
    constexpr size_t kLevelHead = 25;
    if (b.size() > kLevelHead) b.erase(b.begin(), b.begin() + kLevelHead);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    KObject::SystemStaticInit();
    FileFuzz::PlantSeeds(*argc, *argv,
                         {FileFuzz::Prefixed(0, ActorFuzzRecord(0, 0)), FileFuzz::Prefixed(0, ActorFuzzRecord(2, 0)),
                          FileFuzz::Prefixed(1, ActorFuzzRecord(1, 12)), FileFuzz::Prefixed(2, ActorFuzzRecord(0, 19)),
                          FileFuzz::Prefixed(3, ActorFuzzRecord(0, 200)), FileFuzz::Prefixed(4, PathFuzzRecord(3, false)),
                          FileFuzz::Prefixed(4, PathFuzzRecord(0, false)), FileFuzz::Prefixed(4, PathFuzzRecord(2, true))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::unique_ptr<KActor> actor;
    KNPCPath* path = nullptr;
    switch (data[0] % 5) {
    case 0: actor = std::make_unique<KActor>(); break;
    case 1: actor = std::make_unique<KAreaTriggerActor>(); break;
    case 2: actor = std::make_unique<KTimerTriggerActor>(); break;
    case 3: actor = std::make_unique<KAudioActor>(); break;
    default: {
        auto made = std::make_unique<KNPCPath>();
        path = made.get();
        actor = std::move(made);
        break;
    }
    }
    // The record as a loaded block: reads are bounded by it.
    CKArchive archive;
    archive.AttachLoadedCopy(u"FUZZ.ACTOR", data + 1, size - 1);
    const int rc = actor->LoadActorProperties(&archive);
    if (archive.m_nBlockPos > archive.m_nBlockSize) __builtin_trap();
    // A name is never empty: a record without one is refused or gives the
    // actor the name of a new actor of its class.
    if (actor->m_ActorName.Length() == 0) __builtin_trap();
    for (KTriggerActorData* d : actor->m_vecpTriggerActorData) {
        if (!d) __builtin_trap();
        if (!d->IsDestroyed()) d->Destroy();
    }
    if (path) {
        // A refused path made no node; a loaded one has one per 12 bytes read.
        if (rc != 0 && path->m_vecpPathNode.Count() != 0) __builtin_trap();
        for (KPathNode* node : path->m_vecpPathNode) {
            if (!node) __builtin_trap();
            if (!node->IsDestroyed()) node->Destroy();
        }
    }
    KObject::RoutineWork(11.0);  // frees the trigger data and the path nodes
    return 0;
}
