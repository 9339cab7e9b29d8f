// Actor records of a level file, from the actor's name on: the first byte
// picks the class (plain actor, area trigger, timer trigger, sound actor),
// the rest is the record. Any bytes must load or be refused without a read
// past the record; what loads must be whole.
#include <cstring>
#include <memory>

#include "FileFuzzSupport.h"
#include "actors/KTriggerActor.h"
#include "audio/KAudioActor.h"
#include "files/Archive.h"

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    KObject::SystemStaticInit();
    FileFuzz::PlantSeeds(*argc, *argv,
                         {FileFuzz::Prefixed(0, ActorFuzzRecord(0, 0)), FileFuzz::Prefixed(0, ActorFuzzRecord(2, 0)),
                          FileFuzz::Prefixed(1, ActorFuzzRecord(1, 12)), FileFuzz::Prefixed(2, ActorFuzzRecord(0, 19)),
                          FileFuzz::Prefixed(3, ActorFuzzRecord(0, 200))});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::unique_ptr<KActor> actor;
    switch (data[0] % 4) {
    case 0: actor = std::make_unique<KActor>(); break;
    case 1: actor = std::make_unique<KAreaTriggerActor>(); break;
    case 2: actor = std::make_unique<KTimerTriggerActor>(); break;
    default: actor = std::make_unique<KAudioActor>(); break;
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
    KObject::RoutineWork(11.0);  // frees the trigger data
    return 0;
}
