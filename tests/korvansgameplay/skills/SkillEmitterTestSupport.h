#pragma once
// Test doubles for skill emitters:
//
//     SkillEmitterWorld world;                       // object system, singletons
//     KPawnBase* caster = world.Pawn(0x10, {0, 0, 0});
//     KPawnBase* target = world.Pawn(0x20, {100, 0, 0});  // found by its id
//     SSkillAttr& skill = world.Skill({0, 100, 1, 0, 0}, u"FX.BALL,128;FX.BALL,128");
//
// Effect packages spawn as bare emitter actors filed with the emitter
// manager (so that handles resolve), at the asked position and with the
// asked owner. A name containing "BEAM" gets a beam procedure, one
// containing "GUSH<n>" a procedure whose definition starts at speed n;
// "FX.MISSING" spawns nothing. Pawns are found by id through the emitter's
// lookup, and everything is put back when the world ends.
//
//     SkillEmitterWorld world(SkillEmitterWorld::kPackageSpawns);
//
// leaves the spawns to the emitter manager instead, which plays the
// packages of the resource tree the test has written.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "actors/KMeshActor.h"
#include "core/KObject.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "particles/KEmitterBase.h"
#include "particles/KParticle.h"
#include "pawn/KPawnBase.h"
#include "skills/KSkillEmitterBase.h"
#include "skills/SkillManager.h"

class SkillEmitterWorld {
public:
    struct Spawned {
        std::u16string name;
        KVector3 position;
        KActor* owner = nullptr;
        KEmitterActor* emitter = nullptr;
    };

    enum ESpawns { kBareSpawns, kPackageSpawns };
    explicit SkillEmitterWorld(ESpawns spawns = kBareSpawns)
        : m_pPreviousSpawn(KMeshActor::s_pfnSpawnEmitter), m_pPreviousFind(KSkillEmitterBase::s_pfnFindActor) {
        s_pWorld = this;
        KMeshActor::s_pfnSpawnEmitter = spawns == kBareSpawns ? &SpawnHook : &KMeshActor::SpawnEmitterThroughManager;
        KSkillEmitterBase::s_pfnFindActor = &FindHook;
        CEmitterManager::Instance();
    }
    ~SkillEmitterWorld() {
        KMeshActor::s_pfnSpawnEmitter = m_pPreviousSpawn;
        KSkillEmitterBase::s_pfnFindActor = m_pPreviousFind;
        for (KEmitter* definition : m_vecDefinitions)
            if (!definition->IsDestroyed()) definition->Destroy();
        s_pWorld = nullptr;
    }
    SkillEmitterWorld(const SkillEmitterWorld&) = delete;
    SkillEmitterWorld& operator=(const SkillEmitterWorld&) = delete;

    KPawnBase* Pawn(uint64_t id, const KVector3& position) {
        auto* pawn = static_cast<KPawnBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPawnBase)));
        pawn->InitProperties();
        pawn->m_Pos = position;
        pawn->m_OBB.m_vWorldCenter = position;
        pawn->m_nObjectID = int64_t(id);
        if (id != 0) m_mapActors[id] = pawn;
        return pawn;
    }
    void Forget(uint64_t id) { m_mapActors.erase(id); }

    SSkillAttr& Skill(std::initializer_list<int32_t> params, const char16_t* launchPack = u"",
                      const char16_t* castPack = u"") {
        m_vecSkills.push_back(std::make_unique<SSkillAttr>());
        SSkillAttr& skill = *m_vecSkills.back();
        skill.wSkillID = uint16_t(700 + m_vecSkills.size());
        for (int32_t p : params) skill.vecParam.PushBack(p);
        skill.oSkLaunchEffect.ParseColumn(KBasicString(launchPack));
        skill.oSkCastEffect.ParseColumn(KBasicString(castPack));
        return skill;
    }

    // A use of the caster's slot with results pending (and a target, so
    // that a transfer share counts).
    static SSkillSlot& Use(KPawnBase* caster, int32_t slot, SSkillAttr& skill, KSkillEmitterBase* emitter) {
        SSkillSlot& use = *caster->GetSkillEffect(slot);
        use.bActive = 1;
        use.bProcessDone = 1;
        use.bResultPending = 1;
        use.pSkill = &skill;
        use.pEmitter = emitter;
        if (use.vecTarget.Num() == 0) use.vecTarget.PushBackEmpty();
        return use;
    }

    static SSkillEmitterSpawn SpawnRecord(KPawnBase* caster, uint64_t target, const KVector3& at, SSkillAttr& skill,
                                          uint8_t slot = 0) {
        SSkillEmitterSpawn spawn;
        spawn.bySlot = slot;
        spawn.pCaster = caster;
        spawn.qwTargetID = target;
        spawn.vTargetPos = at;
        spawn.pSkillData = &skill;
        return spawn;
    }

    const std::vector<Spawned>& Spawns() const { return m_vecSpawns; }

private:
    static KEmitterActor* SpawnHook(const KVector3& position, const KBasicString& name, KActor* owner, bool) {
        SkillEmitterWorld* world = s_pWorld;
        const std::u16string text(name.View());
        if (!world || text == u"FX.MISSING") return nullptr;
        auto* emitter = static_cast<KEmitterActor*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterActor)));
        emitter->m_Pos = position;
        CEmitterManager* manager = CEmitterManager::Instance();
        emitter->m_dwEmitterID = manager->m_dwNextEmitterID++;
        manager->m_hashEmitterActors.InsertUniqueResize(emitter->m_dwEmitterID, emitter);
        emitter->SetOwnerActor(owner);
        if (text.find(u"BEAM") != std::u16string::npos) {
            auto* beam = static_cast<KEmitterBase*>(KObject::CreateObject(KRUNTIME_CLASS(KBeamEmitterProc)));
            emitter->m_vecpEmitterProcs.PushBack(beam);
        }
        const size_t gush = text.find(u"GUSH");
        if (gush != std::u16string::npos) {
            auto* proc = static_cast<KEmitterBase*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitterBase)));
            auto* definition = static_cast<KEmitter*>(KObject::CreateObject(KRUNTIME_CLASS(KEmitter)));
            const float speed = float(std::stoi(std::string(text.begin() + long(gush) + 4, text.end())));
            definition->m_StartVelocityRange = KRangeVector{{0.0f, 0.0f}, {speed / 2.0f, speed}, {0.0f, 0.0f}};
            proc->m_pEmitter = definition;
            world->m_vecDefinitions.push_back(definition);
            emitter->m_vecpEmitterProcs.PushBack(proc);
        }
        world->m_vecSpawns.push_back(Spawned{text, position, owner, emitter});
        return emitter;
    }
    static KActor* FindHook(uint64_t id) {
        if (!s_pWorld) return nullptr;
        auto it = s_pWorld->m_mapActors.find(id);
        return it == s_pWorld->m_mapActors.end() ? nullptr : it->second;
    }

    inline static SkillEmitterWorld* s_pWorld = nullptr;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    KMeshActor::SpawnEmitterFn m_pPreviousSpawn;
    KSkillEmitterBase::FindActorFn m_pPreviousFind;
    std::map<uint64_t, KActor*> m_mapActors;
    std::vector<std::unique_ptr<SSkillAttr>> m_vecSkills;
    std::vector<Spawned> m_vecSpawns;
    std::vector<KEmitter*> m_vecDefinitions;
};
