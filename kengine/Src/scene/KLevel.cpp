#include "scene/KLevel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "files/EngineManagers.h"
#include "core/ClassPropertiesRiri.h"
#include "actors/KMeshActor.h"
#include "actors/KTriggerActor.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "particles/KProjector.h"
#include "particles/KShadowMap.h"
#include "render/KRenderInterface.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLensFlare.h"
#include "scene/KLight.h"
#include "scene/KSceneMap.h"
#include "scene/KSkyBox.h"
#include "scene/KViewport.h"

KLevel* g_pActiveLevel = nullptr;

IMPLEMENT_KRUNTIME_CLASS(KLevelBase, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KLevel, KLevelBase, 1)

// --- KLevelBase --------------------------------------------------------------------------

int32_t KLevelBase::s_nNextActorId = 10;
KVector3 KLevelBase::s_vLastLevelHitPoint;
int32_t g_nOcclusionStamp = 0;

namespace {
constexpr const char16_t* kLevelBaseSource = u"Src\\KLevelBase";
constexpr const char16_t* kLevelSource = u"Src\\KLevel";
constexpr float kLevelOccluderAlpha = 60.0f;
constexpr float kLevelOccluderFadeSeconds = 0.25f;

// Whether the actor is in the list. The slot it was last filed at or found
// at is tried first, and checked; only an actor off that slot (the list
// moved under it, or it was filed in another level's list since) is
// searched for, and its slot is then kept for the next time.
bool LevelListHolds(const KVector<KActor*>& list, KActor* actor) {
    if (!actor) {
        for (KActor* a : list)
            if (!a) return true;
        return false;
    }
    const int32_t slot = actor->m_nListSlot;
    if (slot >= 0 && slot < list.Count() && list[slot] == actor) return true;
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list[i] == actor) {
            actor->m_nListSlot = i;
            return true;
        }
    return false;
}

// Destroys an owned level object when it is there and alive; clears the pointer.
template <class T>
void LevelDestroyMember(T*& object) {
    if (object && !object->IsDestroyed()) object->Destroy();
    object = nullptr;
}
}  // namespace

KLevelBase::~KLevelBase() noexcept(false) {
    // An actor still filed here may be held elsewhere and outlive the level:
    // it forgets the level now and its octree node when the tree goes (an
    // actor deleted first has taken itself out of the tree already).
    for (KOctreeNode* node : m_Octree.m_vecpLevelNode)
        if (node)
            for (KActor* a : node->m_vecpActor)
                if (a && a->m_pLevel == this) a->m_pLevel = nullptr;
    delete m_pSceneMap;
    delete m_pLightManager;
}

// The property callbacks of the level's reflected members.
void UseLightCallBackFunction(KObject* object) {
    if (!object || !object->IsKindOf(KRUNTIME_CLASS(KLevelBase))) return;
    static_cast<KLevelBase*>(object)->SetLevelActorLightEnable(g_pActiveLevel ? g_pActiveLevel->m_bLevelLightEnable
                                                                              : 0);
}

void SetSpecularPowerCallBackFunction(KObject* object) {
    if (!object || !object->IsKindOf(KRUNTIME_CLASS(KLevelBase)) || !g_KRenderInterface) return;
    g_KRenderInterface->SetSpecularPower(static_cast<KLevelBase*>(object)->m_fSpecularPower);
}

void SetLightOperationCallBackFunction(KObject* object) {
    if (!object || !object->IsKindOf(KRUNTIME_CLASS(KLevelBase))) return;
    KTerrain* terrain = static_cast<KLevelBase*>(object)->m_pTerrain;
    if (!terrain) return;
    for (int32_t row = 0; row < KTerrain::kSectionsPerSide; ++row)
        for (int32_t column = 0; column < KTerrain::kSectionsPerSide; ++column)
            if (KTerrainSection* section = terrain->GetSection(column, row)) section->CombineLightMap();
}

void KLevelBase::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* registry = CClassPropertiesRiri::Instance();
    const char16_t* group = u"地表場景參數";
    K_PROPERTY_CB(KLevelBase, m_nLightStyle, u"受光方式", CLASSVAR_SELECTION, group, UseLightCallBackFunction);
    registry->AddSelEnumName(u"KLevelBase", u"m_nLightStyle", u"不受光", 0);
    registry->AddSelEnumName(u"KLevelBase", u"m_nLightStyle", u"受靜態場景光", 1);
    registry->AddSelEnumName(u"KLevelBase", u"m_nLightStyle", u"受正常光", 2);
    K_PROPERTY(KLevelBase, m_bUseSpecularLight, u"使用反射光", CLASSVAR_BYTEBOOL, group);
    K_PROPERTY_CB(KLevelBase, m_fSpecularPower, u"反射光銳利度", CLASSVAR_FLOAT, group,
                  SetSpecularPowerCallBackFunction);
    K_PROPERTY_CB(KLevelBase, m_nLightOperation, u"LightMap/VertexColor合成方式", CLASSVAR_SELECTION, group,
                  SetLightOperationCallBackFunction);
    registry->AddSelEnumName(u"KLevelBase", u"m_nLightOperation", u"MODULATE", 4);
    registry->AddSelEnumName(u"KLevelBase", u"m_nLightOperation", u"MODULATE2X", 5);
    registry->AddSelEnumName(u"KLevelBase", u"m_nLightOperation", u"ADDSIGNED", 8);
    registry->AddSelEnumName(u"KLevelBase", u"m_nLightOperation", u"ADDSIGNED2X", 9);
    K_GUARD_END(u"KLevelBase::class_PropertiesSetup")
}

void KLevelBase::Init() {
    K_GUARD_BEGIN
    if (!m_pSceneMap) m_pSceneMap = new KSceneMap();
    m_pSceneMap->m_pLevel = this;
    if (!m_pLightManager) m_pLightManager = new CLightManager();
    K_GUARD_END(u"KLevelBase::Init")
}

void KLevelBase::Destroy() {
    K_GUARD_BEGIN
    DestroyAllKActor();
    m_vecpTriggerActor.Resize(0);
    delete m_pSceneMap;
    m_pSceneMap = nullptr;
    delete m_pLightManager;
    m_pLightManager = nullptr;
    LevelDestroyMember(m_pWeatherController);
    LevelDestroyMember(m_pLensFlare);
    LevelDestroyMember(m_pSkyBox);
    LevelDestroyMember(m_pTerrain);
    LevelDestroyMember(m_pProjector);
    LevelDestroyMember(m_pShadowMap);
    DelAllCarrierPointInfo();
    KObject::Destroy();
    K_GUARD_END(u"KLevelBase::Destroy")
}

int KLevelBase::Tick(double) { return 0; }

void KLevelBase::Render() {}

int KLevelBase::AddKViewport(KViewportBase* viewport) {
    K_GUARD_BEGIN
    if (!viewport) return -1;
    m_pViewport = viewport;
    if (m_vecpViewport.Count() == 0)
        m_vecpViewport.PushBack(viewport);
    else
        m_vecpViewport[0] = viewport;
    return 0;
    K_GUARD_END(u"KLevelBase::AddKViewport")
}

KActor* KLevelBase::SpawnKActor(KRuntimeClass* actorClass, const KVector3& position, const KRotation& rotation,
                                uint8_t reg, int32_t init, uint8_t network) {
    K_GUARD_BEGIN
    if (!actorClass) return nullptr;
    KObject* object = KObject::CreateObject(actorClass);
    if (!object) return nullptr;
    if (!object->IsKindOf(KRUNTIME_CLASS(KActor))) {
        object->Destroy();  // not an actor: the sweep frees it
        return nullptr;
    }
    KActor* actor = static_cast<KActor*>(object);
    actor->SetActorName(KActor::NextDefaultName(actorClass));
    actor->SetPosition(position);
    actor->SetRotation(rotation);
    actor->SetSerialNumber(s_nNextActorId++);
    actor->SetupProperties();
    if (init) actor->InitProperties();
    actor->m_bNetworkSpawn = network;
    KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    list.PushBack(actor);
    actor->m_nListSlot = list.Count() - 1;
    ++m_nActorListVersion;
    RegKActor(actor, reg);
    return actor;
    K_GUARD_END(u"KLevelBase::SpawnKActor")
}

int KLevelBase::DestroyKActor(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor) return -1;
    actor->SetKeep(1);
    actor->Destroy();
    UnRegKActor(actor);
    return 0;
    K_GUARD_END(u"KLevelBase::DestroyKActor")
}

int KLevelBase::DestroyAllKActor() {
    K_GUARD_BEGIN
    KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list[i] && !list[i]->IsDestroyed()) DestroyKActor(list[i]);
    ReOrganizeRemainKActor();
    return 0;
    K_GUARD_END(u"KLevelBase::DestroyAllKActor")
}

int KLevelBase::DestroyAllKNetworkSpawnActor() {
    K_GUARD_BEGIN
    KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list[i] && !list[i]->IsDestroyed() && list[i]->m_bNetworkSpawn) DestroyKActor(list[i]);
    ReOrganizeRemainKActor();
    return 0;
    K_GUARD_END(u"KLevelBase::DestroyAllKNetworkSpawnActor")
}

KVector3* KLevelBase::MoveKActorPos(KActor* actor, const KVector3& position) {
    K_GUARD_BEGIN
    if (!actor) return nullptr;
    if (!actor->m_bInOctree) {
        actor->SetPosition(position);
        return &actor->m_Pos;
    }
    KOctreeNode* cell = m_Octree.QueryLocate(actor, position);
    if (cell == actor->m_pOctreeCell) {
        actor->SetPosition(position);
    } else if (m_Octree.DelKActor(actor)) {
        actor->SetPosition(position);
        m_Octree.AddKActor(actor);
    }
    return &actor->m_Pos;
    K_GUARD_END(u"KLevelBase::MoveKActorPos")
}

KVector3* KLevelBase::MoveKActorDelta(KActor* actor, const KVector3& offset) {
    K_GUARD_BEGIN
    if (!actor) return nullptr;
    return MoveKActorPos(actor, actor->m_Pos + offset);
    K_GUARD_END(u"KLevelBase::MoveKActorDelta")
}

int KLevelBase::NewTerrain(const KBasicString& name, int32_t tileSize, int32_t width, int32_t height,
                           const KBasicString& elementName) {
    K_GUARD_BEGIN
    m_nSceneKey = 0;
    for (KRuntimeClass* c = KRuntimeClass::GetFirstClass(); c; c = c->m_pNextClass) c->m_unSpawnCount = 0;
    DestroyAllKActor();
    if (m_pLightManager) m_pLightManager->Reset();
    m_vecpTriggerActor.Resize(0);
    LevelDestroyMember(m_pWeatherController);
    m_pWeatherController = static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
    if (m_pWeatherController) {
        m_pWeatherController->m_pLevel = this;
        m_pWeatherController->SetupTimeSlotDefaultProperty();  // a new map's day runs at scale 24
        m_pWeatherController->BuildWeatherBlendingTable();
        m_pWeatherController->PreWeatherEffectBlendingTable();
    }
    if (m_pTerrain && !m_pTerrain->IsDestroyed()) m_pTerrain->Destroy();
    m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
    if (!m_pTerrain) return -1;
    m_pTerrain->m_strTerrainName = name;
    if (m_Octree.CreateOctree(width, height) != 0) return -1;
    if (m_pTerrain->CreateTerrainData(this, tileSize, width, height, elementName) != 0) {
        m_pTerrain->Destroy();
        m_pTerrain = nullptr;
    }
    if (g_KRenderInterface) g_KRenderInterface->SetSpecularPower(m_fSpecularPower);
    InitLevelActor();
    return 0;
    K_GUARD_END(u"KLevelBase::NewTerrain")
}

int KLevelBase::NewTerrainFromHeightMap(const KBasicString& name, const KBasicString& bitmapPath, int32_t tileSize,
                                        float heightBase, float heightScale, const KBasicString& elementName,
                                        int32_t reuse) {
    K_GUARD_BEGIN
    if (!reuse) {
        m_nSceneKey = 0;
        DestroyAllKActor();
        if (m_pLightManager) m_pLightManager->Reset();
        m_vecpTriggerActor.Resize(0);
        LevelDestroyMember(m_pWeatherController);
        m_pWeatherController =
            static_cast<KWeatherController*>(KObject::CreateObject(KRUNTIME_CLASS(KWeatherController)));
        if (m_pWeatherController) {
            m_pWeatherController->m_pLevel = this;
            m_pWeatherController->SetupTimeSlotDefaultProperty();
            m_pWeatherController->BuildWeatherBlendingTable();
            m_pWeatherController->PreWeatherEffectBlendingTable();
        }
        if (m_pTerrain && !m_pTerrain->IsDestroyed()) m_pTerrain->Destroy();
        m_pTerrain = static_cast<KTerrain*>(KObject::CreateObject(KRUNTIME_CLASS(KTerrain)));
    }
    if (!m_pTerrain) return -1;
    m_pTerrain->m_strTerrainName = name;
    if (m_pTerrain->CreateTerrainDataFromHeightMap(this, bitmapPath, tileSize, heightBase, heightScale, elementName,
                                                   reuse) != 0) {
        m_pTerrain->Destroy();
        m_pTerrain = nullptr;
        return -1;
    }
    if (g_KRenderInterface) g_KRenderInterface->SetSpecularPower(m_fSpecularPower);
    if (!reuse) InitLevelActor();
    return 0;
    K_GUARD_END(u"KLevelBase::NewTerrainFromHeightMap")
}

int KLevelBase::InitLevelActor() {
    K_GUARD_BEGIN
    LevelDestroyMember(m_pSkyBox);
    m_pSkyBox = static_cast<KSkyBox*>(KObject::CreateObject(KRUNTIME_CLASS(KSkyBox)));
    LevelDestroyMember(m_pLensFlare);
    m_pLensFlare = static_cast<KLensFlare*>(KObject::CreateObject(KRUNTIME_CLASS(KLensFlare)));
    LevelDestroyMember(m_pProjector);
    m_pProjector = static_cast<KProjector*>(KObject::CreateObject(KRUNTIME_CLASS(KProjector)));
    LevelDestroyMember(m_pShadowMap);
    m_pShadowMap = static_cast<KShadowMap*>(KObject::CreateObject(KRUNTIME_CLASS(KShadowMap)));
    return 0;
    K_GUARD_END(u"KLevelBase::InitLevelActor")
}

void KLevelBase::RegKActor(KActor* actor, uint8_t reg) {
    K_GUARD_BEGIN
    if (!actor) return;
    if (reg) {
        m_Octree.AddKActor(actor);
        if (m_pLightManager && actor->IsKindOf(KRUNTIME_CLASS(KLight)) &&
            m_pLightManager->m_vecpLight.Count() < CLightManager::kMaxLights)
            m_pLightManager->m_vecpLight.PushBack(static_cast<KLight*>(actor));
    }
    actor->m_pLevel = this;
    K_GUARD_END(u"KLevelBase::RegKActor")
}

bool KLevelBase::ListsKActor(KActor* actor) const {
    K_GUARD_BEGIN
    return actor && LevelListHolds(m_vecpKActor[m_nActiveActorList], actor);
    K_GUARD_END(u"KLevelBase::ListsKActor")
}

int KLevelBase::UnRegKActor(KActor* actor) {
    K_GUARD_BEGIN
    if (!LevelListHolds(m_vecpKActor[m_nActiveActorList], actor)) {
        CLogManager::Instance()->LogMessage(LOG_FATAL, kLogCategory,
                                            u"KLevelBase::UnRegKActor() fail!! pActor->GetClassKind()=%d\n",
                                            actor ? actor->GetClassKind() : 0);
        K_FATAL_ASSERT(kLevelBaseSource, 865, u"Fatal error!!");
    }
    if (actor->m_bInOctree) {
        if (m_pLightManager && actor->IsKindOf(KRUNTIME_CLASS(KLight))) {
            KVector<KLight*>& lights = m_pLightManager->m_vecpLight;
            for (int32_t i = lights.Count() - 1; i >= 0; --i)
                if (lights[i] == actor) lights.EraseAt(i);
        }
        m_Octree.DelKActor(actor);
    }
    actor->m_pLevel = nullptr;
    return 0;
    K_GUARD_END(u"KLevelBase::UnRegKActor")
}

bool KLevelBase::NumberActorList() {
    if (m_bListNumbered && m_nNumberedListVersion == m_nActorListVersion) return m_bListWalkable;
    const KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    for (KActor* a : list)
        if (a) a->m_nListSlot = -1;
    bool walkable = true;
    for (int32_t i = 0; i < list.Count(); ++i) {
        KActor* a = list[i];
        if (!a) continue;
        if (a->m_nListSlot != -1) walkable = false;  // listed twice: tested twice by the list
        a->m_nListSlot = i;
        if (a->m_bInOctree) {
            // Filed in another level's tree: the walk of this one would miss it.
            const KOctreeNode* root = a->m_pOctreeCell;
            while (root && root->m_pParent) root = root->m_pParent;
            if (root != m_Octree.m_pRoot) walkable = false;
        }
    }
    m_nNumberedListVersion = m_nActorListVersion;
    m_bListNumbered = true;
    m_bListWalkable = walkable;
    return walkable;
}

int KLevelBase::CheckLevelIntersection(KActor** outActor, const KVector3& origin, const KVector3& direction,
                                       float& outDistance, KVector3& outPoint, float maxDistance, int32_t mode,
                                       KVector3& outNormal) {
    K_GUARD_BEGIN
    float best = maxDistance;
    KActor* hitActor = nullptr;
    KVector3 bestPoint, bestNormal;
    bool hit = false;
    KVector<KMeshActor*> occluders;
    const KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    auto test = [&](KActor* a) {
        if (!a || a->IsDestroyed() || !a->m_bInOctree) return;
        if (mode == 1 && !(a->m_bIntersectable && a->m_bCanbeStand)) return;
        if (mode == 3 && !(a->m_bIntersectable && a->IsIntersectable())) return;
        if (mode == 4 && !a->m_bCanbeProject) return;
        float t = 0.0f;
        KVector3 point, normal;
        if (!a->CheckIntersect(origin, direction, t, point, best, mode, normal)) return;
        if (mode == 2 && !(a->m_bCanbeStand || a->m_bCollisionWithCamera)) {
            if (t >= 0.0f && a->GetClassKind() == KMeshActor::kMeshClassKind)
                occluders.PushBack(static_cast<KMeshActor*>(a));
            return;
        }
        if (t >= 0.0f && t < best) {
            best = t;
            hitActor = a;
            bestPoint = point;
            bestNormal = normal;
            hit = true;
        }
    };
    if (mode >= 0 && mode <= 4) {
        // Only actors whose box the ray can meet can hit (every CheckIntersect
        // starts with the box test), and those are filed in the octree cells
        // along the ray's ground track. They are tested in list order, as the
        // whole list would test them: the best distance each test is given,
        // ties and the occluders all follow that order.
        std::vector<KActor*> candidates;
        std::vector<int32_t> slots;
        candidates.swap(m_vecpRayActor);
        slots.swap(m_vecnRaySlot);
        slots.clear();
        auto placed = [&] {
            slots.clear();
            for (KActor* a : candidates) {
                const int32_t slot = a ? a->m_nListSlot : -1;
                if (slot < 0 || slot >= list.Count() || list[slot] != a) return false;
                slots.push_back(slot);
            }
            return true;
        };
        bool walked = NumberActorList() && m_Octree.CollectRayActors(origin, direction, candidates);
        if (walked && !placed()) {
            // A filed actor off its slot: numbered by another level since, or
            // not listed here (which the whole list would not test). Number
            // again once; still off, this list is scanned whole until it
            // changes.
            m_bListNumbered = false;
            walked = NumberActorList() && placed();
            if (!walked) m_bListWalkable = false;
        }
        if (walked) {
            std::sort(slots.begin(), slots.end());
            for (int32_t slot : slots) test(list[slot]);
        } else {
            for (int32_t i = 0; i < list.Count(); ++i) test(list[i]);
        }
        candidates.swap(m_vecpRayActor);
        slots.swap(m_vecnRaySlot);
    }
    if (mode == 2) {
        if (++g_nOcclusionStamp < 0) g_nOcclusionStamp = 0;
        for (KMeshActor* m : occluders) {
            if (!m->m_bEnableCollisionAlpha) continue;
            m->m_bCollisionAlphaActive = 1;
            m->m_nCollisionAlphaStamp = g_nOcclusionStamp;
            m->FadeToAlpha(uint8_t(kLevelOccluderAlpha), kLevelOccluderFadeSeconds);
        }
    }
    if (m_pTerrain) {
        float t = 0.0f;
        KVector3 point, normal;
        if (m_pTerrain->CheckIntersect(origin, direction, t, point, best, normal) && t >= 0.0f && t < best) {
            best = t;
            hitActor = nullptr;
            bestPoint = point;
            bestNormal = normal;
            hit = true;
        }
    }
    if (outActor) *outActor = hitActor;
    if (!hit) return 0;
    outDistance = best;
    outPoint = bestPoint;
    outNormal = bestNormal;
    s_vLastLevelHitPoint = bestPoint;
    return 1;
    K_GUARD_END(u"KLevelBase::CheckLevelIntersection")
}

int KLevelBase::CheckLevelIntersectionHeight(const KVector3& position, float& outDistance, KVector3& outPoint,
                                             float maxDistance, KVector3& outNormal) {
    K_GUARD_BEGIN
    const KVector3 down{0.0f, 0.0f, -1.0f};
    float best = maxDistance;
    KVector3 bestPoint, bestNormal;
    bool hit = false;
    for (KOctreeNode* cell = m_Octree.LocateLeaf(KVector2{position.x, position.y}); cell && best > 0.0f;
         cell = cell->m_pParent) {
        for (int32_t i = 0; i < cell->m_vecpActor.Count(); ++i) {
            KActor* a = cell->m_vecpActor[i];
            if (!a || !a->m_bCanbeStand) continue;
            float t = 0.0f;
            KVector3 point, normal;
            if (a->CheckIntersect(position, down, t, point, best, 1, normal) && t >= 0.0f && t < best) {
                best = t;
                bestPoint = point;
                bestNormal = normal;
                hit = true;
            }
        }
    }
    if (m_pTerrain) {
        float t = 0.0f;
        KVector3 point, normal;
        if (m_pTerrain->CheckIntersectHeight(position, t, point, best, normal) && t >= 0.0f && t < best) {
            best = t;
            bestPoint = point;
            bestNormal = normal;
            hit = true;
        }
    }
    if (!hit) return 0;
    outDistance = best;
    outPoint = bestPoint;
    outNormal = bestNormal;
    return 1;
    K_GUARD_END(u"KLevelBase::CheckLevelIntersectionHeight")
}

int KLevelBase::Command(const KBasicString&) { return 0; }

void KLevelBase::BuildTriggerRelative() {
    K_GUARD_BEGIN
    const KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    const int32_t actors = list.Count(), targets = m_vecpTriggerActor.Count();
    for (int32_t i = 0; i < actors; ++i) {
        if (!list[i]) continue;
        for (KTriggerActorData* data : list[i]->m_vecpTriggerActorData) {
            if (!data || data->m_strActorName.Length() == 0) continue;
            for (int32_t j = 0; j < targets; ++j) {
                KActor* t = m_vecpTriggerActor[j];
                if (t && t->m_ActorName.View() == data->m_strActorName.View()) {
                    data->m_pTargetActor = t;
                    break;
                }
            }
        }
    }
    K_GUARD_END(u"KLevelBase::BuildTriggerRelative")
}

int KLevelBase::SaveLevelData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    archive->SaveI32(m_nLightStyle);
    archive->SaveU8(m_bUseSpecularLight);
    archive->SaveF32(m_fSpecularPower);
    archive->SaveI32(m_nLightOperation);
    return 0;
    K_GUARD_END(u"KLevelBase::SaveLevelData")
}

int KLevelBase::LoadLevelData(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    int32_t style = 0, operation = 0;
    uint8_t specular = 0;
    float power = 0.0f;
    if (!archive->LoadI32(style) || !archive->LoadU8(specular) || !archive->LoadF32(power) ||
        !archive->LoadI32(operation)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KLevelBase::LoadLevelData: a short level record\n");
        return -1;
    }
    m_nLightStyle = style;
    m_bUseSpecularLight = specular;
    m_fSpecularPower = power;
    m_nLightOperation = operation;
    return 0;
    K_GUARD_END(u"KLevelBase::LoadLevelData")
}

void KLevelBase::AddCarrierPointInfo(SCarrierPointInfo* record) {
    if (record) m_vecpCarrierPointInfo.PushBack(record);
}

int KLevelBase::DelAllCarrierPointInfo() {
    for (SCarrierPointInfo* record : m_vecpCarrierPointInfo) delete record;
    m_vecpCarrierPointInfo.Resize(0);
    return 0;
}

void KLevelBase::DigestWeatherData() {
    K_GUARD_BEGIN
    KWeatherController* w = m_pWeatherController;
    if (!w) return;
    w->m_vecpNightLightActor.Resize(0);
    for (KActor* a : m_vecpKActor[m_nActiveActorList]) {
        if (!a || a->IsDestroyed() || a->GetActorKind() != KStaticMeshActor::kStaticMeshKind) continue;
        auto* mesh = static_cast<KStaticMeshActor*>(a);
        if (mesh->m_bAcceptNightLight) w->m_vecpNightLightActor.PushBack(mesh);
    }
    w->SetGameTime(CFrameTimer::Exists() ? CFrameTimer::Instance()->m_dTotalTime : 0.0);
    const int32_t count = w->m_vcepFlowTimeSlot.Count();
    if (count == 0) return;
    const int32_t h = int32_t(w->GetTime());
    int32_t chosen = -1;
    for (int32_t j = 0; j < count; ++j) {
        const int32_t start = w->m_vcepFlowTimeSlot[j]->m_nStartHour;
        const bool lastSlot = j == count - 1;
        if (lastSlot ? (h >= start || h < w->m_vcepFlowTimeSlot[0]->m_nStartHour)
                     : (start <= h && h < w->m_vcepFlowTimeSlot[j + 1]->m_nStartHour)) {
            chosen = j;
            break;
        }
    }
    if (chosen >= 0) w->m_nCurrentTimeSlot = chosen;
    if (KWeatherTimeSlot* slot = w->m_vcepFlowTimeSlot[w->m_nCurrentTimeSlot]) w->NotifyNightLight(slot->m_bNightLight);
    K_GUARD_END(u"KLevelBase::DigestWeatherData")
}

void KLevelBase::SetLevelActorLightEnable(uint8_t enable) {
    K_GUARD_BEGIN
    const uint8_t lit = (enable && m_nLightStyle != 0) ? 1 : 0;
    if (m_pTerrain) {
        m_pTerrain->m_bySectionRenderArg0 = lit;
        if (lit) m_pTerrain->m_bySectionRenderArg1 = 1;
    }
    const KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    for (KActor* a : list) {
        if (!a) continue;
        if (a->GetClassKind() == KMeshActor::kMeshClassKind) {
            a->m_bLighting = lit;
            if (lit) a->m_bLightDirty = 1;
        } else {
            a->m_bLighting = enable;
        }
    }
    K_GUARD_END(u"KLevelBase::SetLevelActorLightEnable")
}

KActor* KLevelBase::FindKActorByName(const KBasicString& name) {
    K_GUARD_BEGIN
    const KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    for (KActor* actor : list)
        if (actor && actor->m_ActorName.View() == name.View()) return actor;
    return nullptr;
    K_GUARD_END(u"KLevelBase::FindKActorByName")
}

void KLevelBase::ReOrganizeRemainKActor() {
    K_GUARD_BEGIN
    const int32_t other = (m_nActiveActorList + 1) % kActorListCount;
    KVector<KActor*>& from = m_vecpKActor[m_nActiveActorList];
    KVector<KActor*>& to = m_vecpKActor[other];
    to.Resize(0);
    for (int32_t i = 0; i < from.Count(); ++i) {
        KActor* a = from[i];
        if (!a) continue;
        if (!a->IsDestroyed()) {
            to.PushBack(a);
            a->m_nListSlot = to.Count() - 1;
            continue;
        }
        if (a->m_bInOctree) m_Octree.DelKActor(a);
        a->m_pLevel = nullptr;
        a->SetKeep(0);
    }
    if (to.Count() != from.Count()) ++m_nActorListVersion;  // entries moved down
    from.Resize(0);
    m_nActiveActorList = other;
    K_GUARD_END(u"KLevelBase::ReOrganizeRemainKActor")
}

KVector<KActor*> KLevelBase::GetActorList() const { return m_vecpKActor[m_nActiveActorList]; }

void KLevelBase::AddKActor(KActor* actor) {
    if (!actor) return;
    KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    list.PushBack(actor);
    actor->m_nListSlot = list.Count() - 1;
    ++m_nActorListVersion;
}

int KLevelBase::RemoveKActor(KActor* actor) {
    KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (list[i] == actor) {
            list.EraseAt(i);
            ++m_nActorListVersion;
            return 0;
        }
    return -1;
}

KVector3 KLevelBase::GetMapHalfSize() const {
    K_GUARD_BEGIN
    if (!m_pTerrain) return KVector3{};
    return KVector3{float(m_pTerrain->m_nTerrainWidth) * 0.5f, float(m_pTerrain->m_nTerrainHeight) * 0.5f, 0.0f};
    K_GUARD_END(u"KLevelBase::GetMapHalfSize")
}

int KLevelBase::GetMapSize(int32_t& width, int32_t& height) const {
    K_GUARD_BEGIN
    if (!m_pTerrain) return 0;
    width = m_pTerrain->m_nTerrainWidth;
    height = m_pTerrain->m_nTerrainHeight;
    return 1;
    K_GUARD_END(u"KLevelBase::GetMapSize")
}

int KLevelBase::GetCollisionMapZValue(KVector3& position) {
    K_GUARD_BEGIN
    if (!m_pTerrain) return 0;
    const int32_t w = m_pTerrain->m_nTerrainWidth, h = m_pTerrain->m_nTerrainHeight;
    const double vx = double(w / 2) + double(position.x);
    const double vy = double(h / 2) + double(position.y);
    // Column and row are bounded each, before truncation: a point past the
    // right edge is outside, not in the next row, and one just left of the
    // map is not in its first column.
    if (!(vx >= 0.0 && vx < double(w)) || !(vy >= 0.0 && vy < double(h))) return 0;
    const double fx = std::trunc(vx), fy = std::trunc(vy);
    const int32_t columns = w >> 2;
    const int64_t index = (int64_t(fx) >> 2) + (int64_t(fy) >> 2) * int64_t(columns);
    if (index < 0 || index >= m_vecnCollisionHeight.Count()) return 0;
    position.z = float(m_vecnCollisionHeight[int32_t(index)]);
    return 1;
    K_GUARD_END(u"KLevelBase::GetCollisionMapZValue")
}

void KLevelBase::ComputeVisibleKActor(KViewportBase* viewport) {
    K_GUARD_BEGIN
    auto* camera = dynamic_cast<KViewport*>(viewport);
    if (m_pSceneMap && camera) m_pSceneMap->GenerateSceneNode(&m_Octree, camera);
    K_GUARD_END(u"KLevelBase::ComputeVisibleKActor")
}

// --- KLevel ------------------------------------------------------------------------------

void KLevel::class_PropertiesSetup() {}

int KLevel::Tick(double seconds) {
    K_GUARD_BEGIN
    if (m_vecpViewport.Count() == 0 || !m_pViewport) return 0;
    if (m_pSceneMap) m_pSceneMap->Tick(this, seconds);
    if (m_pWeatherController) m_pWeatherController->Tick(seconds);
    s_nTickedActorCount = 0;
    TickActors(seconds);
    // The overlay's "Total Actor Count": the live actors of the list ticked
    // (a destroyed one waits there for the next reorganisation).
    int32_t live = 0;
    for (const KActor* a : m_vecpKActor[m_nActiveActorList]) live += a && !a->IsDestroyed() ? 1 : 0;
    g_EngineStats.m_nTotalActorCount = live;
    m_pViewport->Tick(seconds);
    m_pViewport->ComputeFurstum();
    ComputeVisibleKActor(m_pViewport);
    return 0;
    K_GUARD_END(u"KLevel::Tick")
}

int32_t KLevel::s_nTickedActorCount = 0;

bool KLevel::TickListKept() const {
    const KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    return m_bTickListKept && m_nTickListVersion == m_nActorListVersion && m_nTickListActive == m_nActiveActorList &&
           m_nTickListCount == list.Count() && m_pTickListData == list.GetData();
}

void KLevel::TickActors(double seconds) {
    KVector<KActor*>& list = m_vecpKActor[m_nActiveActorList];
    // Every live actor is ticked in list order, those appended meanwhile
    // too. An actor whose class has no work of a frame needs no call: once
    // its first tick told so, the level keeps the slots of the others and
    // ticks only those while the list stays the same.
    auto tick = [&](KActor* a) {
        ++s_nTickedActorCount;
        a->Tick(seconds);
        if (g_pActiveLevel != this) K_FATAL_ASSERT(kLevelSource, 60, u"Fatal error!!");
        if (a->m_bNoOwnTick) --s_nTickedActorCount;
    };
    int32_t from = 0;
    if (TickListKept()) {
        constexpr size_t kTickAhead = 8;
        const size_t count = m_vecnTickSlot.size();
        size_t k = 0;
        for (; k < count; ++k) {
            if (k + kTickAhead < count) __builtin_prefetch(list[m_vecnTickSlot[k + kTickAhead]]);
            const int32_t slot = m_vecnTickSlot[k];
            KActor* a = list[slot];
            if (!a || a->IsDestroyed() || !a->m_bTickEnable) continue;
            tick(a);
            if (!TickListKept()) {
                // The list changed under the tick: on from the next entry,
                // as the whole list would go.
                from = slot + 1;
                break;
            }
        }
        if (k == count) return;
    }
    // The whole list, from an entry on, numbering the slots again when it
    // starts at the first entry.
    const bool number = from == 0;
    const uint32_t version = m_nActorListVersion;
    const int32_t active = m_nActiveActorList;
    m_bTickListKept = false;
    m_vecnTickSlot.clear();
    constexpr int32_t kTickAhead = 8;
    for (int32_t i = from; i < list.Count(); ++i) {  // the count is read again: actors spawned now are ticked too
        if (i + kTickAhead < list.Count()) __builtin_prefetch(list[i + kTickAhead]);
        KActor* a = list[i];
        if (!a || a->IsDestroyed() || a->m_bNoOwnTick) continue;
        if (!a->m_bTickEnable) {
            // Passed by, but kept among the slots: setting the flag again
            // ticks it on the next frame without a change of the list.
            m_vecnTickSlot.push_back(i);
            continue;
        }
        tick(a);
        if (!a->m_bNoOwnTick) m_vecnTickSlot.push_back(i);
    }
    if (number && version == m_nActorListVersion && active == m_nActiveActorList) {
        m_bTickListKept = true;
        m_nTickListVersion = version;
        m_nTickListActive = m_nActiveActorList;
        m_nTickListCount = list.Count();
        m_pTickListData = list.GetData();
    }
}

void KLevel::Render() {
    K_GUARD_BEGIN
    // A level without a camera of its own draws nothing; one with a camera
    // draws through the engine's current viewport.
    if (!m_pViewport || !g_KRenderInterface) return;
    KViewport* viewport = g_pActiveViewport;
    if (!viewport) return;
    m_pViewport = viewport;
    if (m_pSceneMap) m_pSceneMap->RenderScene(this);
    K_GUARD_END(u"KLevel::Render")
}
