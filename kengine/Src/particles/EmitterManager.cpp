/*
 * Spawns particle emitters from a package name, finds them by ID and removes them again. Emitters
 * registered with a level's scene map are looked up there; the others sit in m_hashEmitterActors,
 * and m_bInScene on the emitter tells which place applies. Post-UI effects use the same spawn
 * after CalculatePostUIWorldPos has turned window offsets into a world point. Weather effects
 * arrive through function hooks, which InstallWeatherHooks has to set first.
 */
#include "particles/EmitterManager.h"

#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "particles/KEmitterActor.h"
#include "particles/KParticle.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"

// Nonzero makes SpawnEmitterActorbyPackageName return null before it creates anything.
int32_t g_bTestSpawnEmitter = 0;

void CEmitterManager::Destroy() {
    K_GUARD_BEGIN
    m_hashEmitterActors.RemoveAll();
    DeleteSelf();
    K_GUARD_END(u"CEmitterManager::Destroy")
}

// Returns null if the name is empty or NONE, if the actor cannot be made or registered, or if the
// package is not found; in the last case the new emitter is removed again.
KEmitterActor* CEmitterManager::SpawnEmitterActorbyPackageName(const KVector3& pos, const KBasicString& packageName,
                                                               KActor* owner, bool useCurrentLevel,
                                                               bool noSceneRegistration, uint8_t postUI, uint32_t tag,
                                                               uint8_t secondLayer) {
    K_GUARD_BEGIN
    if (g_bTestSpawnEmitter) return nullptr;
    if (packageName.IsEmpty() || packageName == u"NONE") return nullptr;

    KLevelBase* level = owner ? owner->m_pLevel : nullptr;
    // With no level from the owner and neither flag set, level stays null and the emitter is
    // created below as a free-standing object.
    if (!level && (useCurrentLevel || noSceneRegistration)) level = g_pActiveLevel;

    KEmitterActor* emitter = nullptr;
    if (level) {
        KActor* actor = level->SpawnKActor(&KEmitterActor::classKEmitterActor, pos, KRotation{},
                                           noSceneRegistration ? 1 : 0, 1, 0);
        emitter = actor && actor->IsKindOf(&KEmitterActor::classKEmitterActor) ? static_cast<KEmitterActor*>(actor)
                                                                               : nullptr;
        if (!emitter) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                u"CEmitterManager: the level could not spawn an emitter actor\n");
            return nullptr;
        }
        // Emitters in the scene and in the table draw from one counter, so their IDs do not
        // overlap short of a wrap-around.
        emitter->m_dwEmitterID = m_dwNextEmitterID++;
        if (!noSceneRegistration) {
            KSceneMap* scene = level->m_pSceneMap;
            if (!scene || scene->RegEmitterActor(emitter, postUI, int32_t(tag), secondLayer ? 1 : 0) == -1) {
                // The effect is dropped, not the game.
                level->DestroyKActor(emitter);
                CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                                    u"scene manager registering emitter actor failed\n");
                return nullptr;
            }
            // Set only after registration has succeeded, because UnRegEmitterActor and
            // SEmitterInfo go by this flag to pick the scene map or the table.
            emitter->m_bInScene = 1;
        }
    } else {
        KObject* object = KObject::CreateObject(&KEmitterActor::classKEmitterActor);
        emitter = static_cast<KEmitterActor*>(object);
        if (!emitter) return nullptr;
        emitter->SetupProperties();
        emitter->SetPosition(pos);
        emitter->m_dwEmitterID = m_dwNextEmitterID++;
    }
    if (!emitter->m_bInScene) m_hashEmitterActors.InsertUniqueResize(emitter->m_dwEmitterID, emitter);

    // The package is loaded last, so a failure has to undo the steps above. For an emitter without
    // a level, Destroy calls back into UnRegEmitterActor, which erases its table entry.
    if (ReferenceParticleByName(packageName, emitter)) {
        emitter->SetOwnerActor(owner);
        return emitter;
    }
    if (emitter->m_pLevel)
        emitter->m_pLevel->DestroyKActor(emitter);
    else if (!emitter->IsDestroyed())
        emitter->Destroy();
    CLogManager::Instance()->LogMessage(
        LOG_DEBUG, kLogCategory, u"CEmitterManager::ReferenceParticleByName()...FAILED!!!CANNOT Find %s Emitter File\n",
        packageName);
    return nullptr;
    K_GUARD_END(u"CEmitterManager::SpawnEmitterActorbyPackageName")
}

// The build has to come before the reset, as ResetEmitter walks the elements and reads the delay
// range that BuildEmitter sets up. When the package is missing, BuildEmitter returns early and the
// result is false.
bool CEmitterManager::ReferenceParticleByName(const KBasicString& packageName, KEmitterActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return false;
    if (!emitter->m_pParticleProperity) emitter->SetupProperties();
    KParticle* package = nullptr;
    if (emitter->m_pParticleProperity) {
        emitter->m_pParticleProperity->SetFullPkgName(packageName);
        package = emitter->m_pParticleProperity->DirectGetResource();
    }
    emitter->BuildEmitter();
    emitter->ResetEmitter();
    return package != nullptr;
    K_GUARD_END(u"CEmitterManager::ReferenceParticleByName")
}

KEmitterActor* CEmitterManager::SpawnPostUIEmitterActor(const KBasicString& packageName, int32_t hAlign,
                                                        int32_t vAlign, float left, float right, float top,
                                                        float bottom, bool relative, bool secondLayer) {
    K_GUARD_BEGIN
    SPostUIPlacement placement;
    placement.m_nHAlign = hAlign;
    placement.m_nVAlign = vAlign;
    placement.m_fLeft = left;
    placement.m_fRight = right;
    placement.m_fTop = top;
    placement.m_fBottom = bottom;
    placement.m_bRelative = relative ? 1 : 0;
    KVector3 pos;
    CalculatePostUIWorldPos(placement, pos);
    // The tag word is not read back by anyone; post-UI spawns leave it 0.
    return SpawnEmitterActorbyPackageName(pos, packageName, nullptr, true, false, 1, 0, secondLayer ? 1 : 0);
    K_GUARD_END(u"CEmitterManager::SpawnPostUIEmitterActor")
}

// Alignments 0 and 2 measure x from the left edge and y from the top, in pixels.
KEmitterActor* CEmitterManager::SpawnPostUIEmitterAt(const KBasicString& packageName, float x, float y) {
    return SpawnPostUIEmitterActor(packageName, 0, 2, x, 0.0f, y, 0.0f, false, false);
}

void CEmitterManager::MovePostUIEmitterTo(KEmitterActor* emitter, float x, float y) {
    K_GUARD_BEGIN
    if (!emitter || emitter->IsDestroyed()) return;
    SPostUIPlacement placement;
    placement.m_fLeft = x;
    placement.m_fTop = y;
    // Starts from the current position, because without an active viewport the calculation writes
    // nothing and the emitter then stays where it is.
    KVector3 position = emitter->m_Pos;
    CalculatePostUIWorldPos(placement, position);
    emitter->SetPosition(position);
    K_GUARD_END(u"CEmitterManager::MovePostUIEmitterTo")
}

// Relative offsets are fractions of the viewport. At 1920 by 1080 a relative left of 0.25 becomes
// 480 pixels; alignment 0 gives x = 480, while alignment 4 with right 0 gives 960 - 0 + 480 =
// 1440. A bottom of 100 pixels with vertical alignment 3 gives y = 1080 - 100 = 980.
void CEmitterManager::CalculatePostUIWorldPos(const SPostUIPlacement& placement, KVector3& out) {
    K_GUARD_BEGIN
    KViewport* viewport = g_pActiveViewport;
    if (!viewport) return;
    const int32_t w = viewport->GetWidth();
    const int32_t h = viewport->GetHeight();
    float left = placement.m_fLeft, right = placement.m_fRight, top = placement.m_fTop, bottom = placement.m_fBottom;
    if (placement.m_bRelative) {
        left *= float(w);
        right *= float(w);
        top *= float(h);
        bottom *= float(h);
    }
    // Offsets are kept in 16 bits, as the window layout keeps them.
    const int32_t l = uint16_t(int32_t(left)), r = uint16_t(int32_t(right));
    const int32_t t = uint16_t(int32_t(top)), b = uint16_t(int32_t(bottom));
    int32_t x = 0, y = 0;
    switch (placement.m_nHAlign) {
        case 0: x = l; break;
        case 1: x = w - r; break;
        case 4: x = w / 2 - r + l; break;
        default: x = 0; break;
    }
    switch (placement.m_nVAlign) {
        case 2: y = t; break;
        case 3: y = h - b; break;
        case 4: y = h / 2 - b + t; break;
        default: y = 0; break;
    }
    SViewportState saved;
    // The point is worked out with a fixed camera at the origin, facing +x with z up, so it does
    // not depend on the game camera. Recover has to follow, or the fixed camera would stay in the
    // viewport.
    viewport->Backup(saved);
    viewport->SetCamera(KVector3{0.0f, 0.0f, 0.0f}, KVector3{1.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
    KVector3 origin, direction;
    viewport->ScreenToWorld(x, y, int32_t(m_fPostUIDepth), origin, direction);
    viewport->Recover(saved);
    out = origin;
    K_GUARD_END(u"CEmitterManager::CalculatePostUIWorldPos")
}

// The scene lookup covers the active level alone, so an emitter registered with another level is
// not found there.
KEmitterActor* CEmitterManager::GetEmitterActor(uint32_t emitterID, bool inScene) {
    K_GUARD_BEGIN
    if (inScene) {
        KLevelBase* level = g_pActiveLevel;
        if (!level || !level->m_pSceneMap) return nullptr;
        return level->m_pSceneMap->GetEmitterActor(emitterID);
    }
    KEmitterActor** found = m_hashEmitterActors.FindValue(emitterID);
    return found ? *found : nullptr;
    K_GUARD_END(u"CEmitterManager::GetEmitterActor")
}

void CEmitterManager::UnRegEmitterActor(KEmitterActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return;
    if (emitter->m_bInScene) {
        // The emitter's own level comes first, since it need not be the active one.
        KLevelBase* level = emitter->m_pLevel ? emitter->m_pLevel : g_pActiveLevel;
        if (level && level->m_pSceneMap) level->m_pSceneMap->UnRegEmitterActor(emitter);
        return;
    }
    m_hashEmitterActors.Erase(emitter->m_dwEmitterID);
    K_GUARD_END(u"CEmitterManager::UnRegEmitterActor")
}

// Places the effect at the viewport's position at spawn time; nothing here makes it follow later.
// Without an active level or its viewport, the default vector is used.
KActor* CEmitterManager::SpawnWeatherEmitter(const KBasicString& packageName) {
    K_GUARD_BEGIN
    KVector3 at;
    if (g_pActiveLevel && g_pActiveLevel->m_pViewport) at = g_pActiveLevel->m_pViewport->m_Pos;
    return Instance()->SpawnEmitterActorbyPackageName(at, packageName, nullptr, true, false, 0, 0, 0);
    K_GUARD_END(u"CEmitterManager::SpawnWeatherEmitter")
}

void CEmitterManager::RemoveWeatherEmitter(KActor* emitter) {
    K_GUARD_BEGIN
    // The stage keeps a plain pointer; an effect that already ended (and may
    // have been swept) is left alone.
    if (!emitter || !KObject::IsObjectFiled(emitter) || emitter->IsDestroyed()) return;
    // The hook passes a plain KActor, so its kind is tested before the cast.
    if (!emitter->IsKindOf(&KEmitterActor::classKEmitterActor)) return;
    // Has no effect on an emitter whose GetKeep is nonzero.
    static_cast<KEmitterActor*>(emitter)->DestroyEmitter(true);
    K_GUARD_END(u"CEmitterManager::RemoveWeatherEmitter")
}

void CEmitterManager::InstallWeatherHooks() {
    KWeatherEffect::s_pfnSpawnEmitter = &CEmitterManager::SpawnWeatherEmitter;
    KWeatherEffect::s_pfnRemoveEmitter = &CEmitterManager::RemoveWeatherEmitter;
}
