#include "scene/KSceneMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "files/EngineManagers.h"
#include "actors/KActor.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "core/EngineSettings.h"
#include "core/EngineServices.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "particles/EmitterManager.h"
#include "particles/KEmitterActor.h"
#include "particles/KProjector.h"
#include "particles/KShadowMap.h"
#include "render/KRenderInterface.h"
#include "render/ScreenFace.h"
#include "resources/KTexture.h"
#include "scene/KFrustum.h"
#include "scene/KLensFlare.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"
#include "scene/KOctree.h"
#include "scene/KShakeViewport.h"
#include "scene/KSkyBox.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"

int32_t KSceneMap::s_bTestReleaseRes = 0;

namespace {

constexpr const char16_t* kSceneMapSource = u"Src\\KSceneMap";
constexpr int kSceneMapSkeletalKind = 2;
constexpr int kSceneMapCarrierKind = 20;

// The level's light list as actors receive it.
void* SceneMapLights(KLevelBase* level) {
    return level && level->m_pLightManager ? static_cast<void*>(&level->m_pLightManager->m_vecpLight) : nullptr;
}

// Fog off, with the colour word 255: opaque black.
void SceneMapFogOff(KRenderInterface* r) {
    const KColor black = WeatherKColor(255);
    r->SetFogState(0, &black, 0.0f, 0.0f);
}

void SceneMapWeatherFog(KRenderInterface* r, KWeatherController* weather) {
    if (!weather) {
        SceneMapFogOff(r);
        return;
    }
    uint32_t colour = 0;
    weather->GetFogColor(colour);
    // A colour word of the weather: alpha, red, green, blue in memory order.
    const KColor c = WeatherKColor(colour);
    r->SetFogState(uint32_t(weather->GetFogSwitch()), &c, weather->GetFogStart(), weather->GetFogEnd());
}

// The level the walk reads its shadow map and view ranges from: the active
// one (the level being walked), else the owner.
KLevelBase* SceneMapWalkLevel(KLevelBase* owner) { return g_pActiveLevel ? g_pActiveLevel : owner; }

// Asks for the memory of what the walk reads of an actor.
void SceneMapPrefetchActor(const KActor* actor) {
    if (!actor) return;
    // The object's head and the walk's fields after it (up to the camera
    // distance) lie in its first cache line (actors start on a line).
    __builtin_prefetch(actor);
}

}  // namespace

KSceneMap::~KSceneMap() {
    for (KRenderTexture*& texture : m_apPostUITexture) {
        if (texture && !texture->IsDestroyed()) texture->Destroy();
        texture = nullptr;
    }
}

// ---- lists ---------------------------------------------------------------------------

void KSceneMap::ProcessAlphaActor(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor) return;
    for (KActor* listed : m_vecpAlphaActor)
        if (listed == actor) return;
    m_vecpAlphaActor.PushBack(nullptr);
    for (int32_t i = m_vecpAlphaActor.Count() - 1; i > 0; --i) m_vecpAlphaActor[i] = m_vecpAlphaActor[i - 1];
    m_vecpAlphaActor[0] = actor;
    K_GUARD_END(u"KSceneMap::ProcessAlphaActor")
}

void KSceneMap::ProcessSkelActor(KActor* actor) {
    K_GUARD_BEGIN
    if (!actor) return;
    m_vecpSkelActor.PushBack(nullptr);
    for (int32_t i = m_vecpSkelActor.Count() - 1; i > 0; --i) m_vecpSkelActor[i] = m_vecpSkelActor[i - 1];
    m_vecpSkelActor[0] = actor;
    K_GUARD_END(u"KSceneMap::ProcessSkelActor")
}

namespace {

// Below this many entries the merge sort is as quick as counting digits.
constexpr size_t kSceneMapRadixMinimum = 96;
constexpr int kSceneMapRadixBits = 11;
constexpr uint32_t kSceneMapRadixMask = (1u << kSceneMapRadixBits) - 1;

// A key's place among floats as an unsigned number (negative keys below
// positive ones, -0 taken as +0, which the float compare calls equal).
uint32_t SceneMapKeyRank(float key) {
    uint32_t bits = 0;
    std::memcpy(&bits, &key, sizeof bits);
    if (bits == 0x80000000u) bits = 0;
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

struct SSceneMapRadixItem {
    uint32_t m_nRank;
    uint32_t m_nIndex;
};

// The stable sort of a long list by its keys, as std::stable_sort with
// '<' (or '>' when descending) orders it: three counting passes over the
// keys' ranks, equal ranks keeping list order. False (the list untouched)
// when a key is not a number, which has no such order.
bool SceneMapRadixSort(std::vector<KSceneMap::SSortEntry>& list, bool descending) {
    const size_t n = list.size();
    thread_local std::vector<SSceneMapRadixItem> items, other;
    thread_local std::vector<KSceneMap::SSortEntry> sorted;
    items.resize(n);
    other.resize(n);
    uint32_t counts[3][kSceneMapRadixMask + 1] = {};
    for (size_t i = 0; i < n; ++i) {
        const float key = list[i].m_fKey;
        if (std::isnan(key)) return false;
        const uint32_t rank = descending ? ~SceneMapKeyRank(key) : SceneMapKeyRank(key);
        items[i] = SSceneMapRadixItem{rank, uint32_t(i)};
        ++counts[0][rank & kSceneMapRadixMask];
        ++counts[1][(rank >> kSceneMapRadixBits) & kSceneMapRadixMask];
        ++counts[2][rank >> (2 * kSceneMapRadixBits)];
    }
    for (int pass = 0; pass < 3; ++pass) {
        uint32_t* count = counts[pass];
        const int shift = pass * kSceneMapRadixBits;
        // A digit every key shares moves nothing.
        if (count[(items[0].m_nRank >> shift) & kSceneMapRadixMask] == n) continue;
        uint32_t start = 0;
        for (uint32_t d = 0; d <= kSceneMapRadixMask; ++d) {
            const uint32_t here = count[d];
            count[d] = start;
            start += here;
        }
        for (size_t i = 0; i < n; ++i) other[count[(items[i].m_nRank >> shift) & kSceneMapRadixMask]++] = items[i];
        items.swap(other);
    }
    sorted.resize(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = list[items[i].m_nIndex];
    list.swap(sorted);
    return true;
}

}  // namespace

void KSceneMap::SortNearestFirst(std::vector<SSortEntry>& list) {
    if (list.size() >= kSceneMapRadixMinimum && SceneMapRadixSort(list, false)) return;
    std::stable_sort(list.begin(), list.end(),
                     [](const SSortEntry& a, const SSortEntry& b) { return a.m_fKey < b.m_fKey; });
}

void KSceneMap::SortFarthestFirst(std::vector<SSortEntry>& list) {
    if (list.size() >= kSceneMapRadixMinimum && SceneMapRadixSort(list, true)) return;
    std::stable_sort(list.begin(), list.end(),
                     [](const SSortEntry& a, const SSortEntry& b) { return a.m_fKey > b.m_fKey; });
}

int32_t KSceneMap::ReflectionAlpha(uint32_t q, uint8_t alpha) {
    if (q >= kReflectFadeEnd) return -1;
    if (q < kReflectFadeStart) return alpha;
    const float fade = 1.0f - float(q - kReflectFadeStart) / float(kReflectFadeEnd - kReflectFadeStart);
    return int32_t(std::max(0.0f, fade) * 255.0f);
}

// ---- the walk ------------------------------------------------------------------------

namespace {

// KSceneMap::ViewBandSide, inline in the walk's loop.
__attribute__((always_inline)) inline int SceneMapViewBandSide(const KActor* actor, const KVector3& point,
                                                               int32_t view) {
    constexpr int32_t kReleaseBand = KSceneMap::kReleaseBand;
    // The root's estimate (FastSqrt) is within a few parts in 10^7 and the
    // subtraction of the radius within one part in 10^7 of the larger of
    // the two: a squared distance a part in 500 (a root a part in 1,000)
    // clear of an edge's square lands on the same side of it.
    const float squared = float(actor->ComputeDistanceSquared(point));
    const double radius = double(actor->m_fBoundingRadius);
    if (view > 0 && radius >= 0.0) {
        const double sq = double(squared);
        const double nearEdge = double(view) + radius;
        const double farEdge = nearEdge + double(kReleaseBand);
        const double nearSquare = nearEdge * nearEdge;
        const double farSquare = farEdge * farEdge;
        if (sq < nearSquare * (1.0 - 2e-3)) return -1;
        if (farEdge < 1e9) {
            if (sq > farSquare * (1.0 + 2e-3)) return 1;
            if (sq > nearSquare * (1.0 + 2e-3) && sq < farSquare * (1.0 - 2e-3)) return 0;
        }
    }
    const int32_t d = actor->ComputeDistance(point);
    if (d < view) return -1;
    return int64_t(d) >= int64_t(view) + kReleaseBand ? 1 : 0;
}

}  // namespace

int KSceneMap::ViewBandSide(const KActor* actor, const KVector3& point, int32_t view) {
    return SceneMapViewBandSide(actor, point, view);
}

// Inline in the walk's loop: it runs for every actor of the walk's cells.
__attribute__((always_inline)) inline void KSceneMap::WalkActor(KViewport* viewport, KActor* actor, int kind,
                                                                const KVector3& centre, const KVector3& eye,
                                                                const SEngineSettings* engine,
                                                                const KActor* player) {
    if (!actor || actor->IsDestroyed() || !actor->m_bSceneVisible) return;
    if (engine && engine->m_bEnvironmentObj && actor->m_bIsEnvObj) return;
    const int32_t view = actor->m_bEnableVisableDist           ? int32_t(actor->m_fVisableDist)
                         : kind == KMeshActor::kMeshClassKind ? m_nWalkMeshView
                                                              : m_nWalkActorView;
    // Written only when it changes: the walk then leaves most actors' memory
    // clean.
    if (!(actor->m_fVisableDist == float(view))) actor->m_fVisableDist = float(view);

    // Calls the actor's class leaves as KActor's own (which do nothing, or
    // always hold) are left out.
    const uint8_t noWork = actor->m_byNoResourceWork;
    bool near = false;
    // The engine's second level-mode switch is the distance loading: off in
    // the login scene and a scripted scene, where every actor walked asks for
    // its resources whatever its distance.
    if (engine && engine->m_nSceneNodeWord == 0) {
        if (!(noWork & KActor::kNoQueryWork)) actor->QueryResource();
        near = true;
    } else if (const int side = SceneMapViewBandSide(actor, centre, view); side < 0) {
        if (!(noWork & KActor::kNoQueryWork)) actor->QueryResource();
        near = true;
    } else if (side > 0) {
        if (!(noWork & KActor::kNoReleaseWork) && !actor->m_bCanbeStand && player != actor && !s_bTestReleaseRes)
            actor->ReleaseResource();
    }
    if (!near && !(noWork & KActor::kAlwaysPossessed) && !actor->PossessResource()) return;
    const KVector3& c = actor->m_vWorldCenter;
    const float radius = actor->m_fBoundingRadius;
    if (!viewport->m_Frustum.CheckSphere(c.x, c.y, c.z, radius)) return;

    if (m_nShadowType == 2 && kind == kSceneMapSkeletalKind) {
        KVector3 s = m_vShadowCentre;
        s.z = c.z;
        const int64_t half = int64_t(m_fShadowHalf);
        if (int64_t(actor->ComputeDistanceSquared(s)) < 2 * half * half)
            static_cast<KSkeletalMeshActor*>(actor)->SetNeedRenderShadow(1);
    }
    const int32_t de = actor->ComputeDistance(eye);
    actor->m_fCameraDistance = float(de) + radius;
    const float key = float(de) + 2.0f * radius + kSortKeyOffset;
    if (kind == kSceneMapCarrierKind) {
        const float ex = eye.x - centre.x, ey = eye.y - centre.y;
        const float ax = eye.x - actor->m_Pos.x, ay = eye.y - actor->m_Pos.y;
        actor->m_bBehindCamera = (ex * ex + ey * ey < ax * ax + ay * ay) ? 1 : 0;
    }
    if (engine && engine->m_bWaterEffect && kind == KMeshActor::kMeshClassKind) {
        auto* mesh = static_cast<KMeshActor*>(actor);
        if (mesh->m_pWaterProp && mesh->m_pWaterProp->m_bUseMirror) {
            m_vecpWaterActor.PushBack(actor);
            return;
        }
    }
    (actor->m_bIsPostRender ? m_vecPostRender : m_vecOpaque).push_back(SSortEntry{actor, key});
}

void KSceneMap::GenerateSceneNode(KOctree* octree, KViewport* viewport) {
    K_GUARD_BEGIN
    if (!octree || !viewport || !octree->m_bBuilt || !octree->m_pRoot) return;
    const KVector3 centre = viewport->GetVisibleCenter();
    const KVector3 eye = viewport->m_Pos;
    m_vecOpaque.clear();
    m_vecPostRender.clear();
    m_vecpWaterActor.Resize(0);

    KLevelBase* walkLevel = SceneMapWalkLevel(m_pLevel);
    const SEngineSettings* settings = EngineSettings();
    m_nShadowType = settings ? settings->m_nShadowType : 0;
    m_fShadowHalf = 0.0f;
    if (m_nShadowType == 2 && walkLevel && walkLevel->m_pShadowMap) {
        KShadowMap* shadow = walkLevel->m_pShadowMap;
        m_vShadowCentre = centre;
        if (viewport->m_nLookMode == 1) {
            shadow->SetSize(200.0f);
        } else {
            shadow->SetSize(400.0f);
            const KVector3 dir = viewport->GetDir(1);
            m_vShadowCentre.x += dir.x * 200.0f;
            m_vShadowCentre.y += dir.y * 200.0f;
            m_vShadowCentre.z += dir.z * 200.0f;
        }
        shadow->SetPosition(m_vShadowCentre);
        m_fShadowHalf = shadow->m_fSize * 0.5f;
    } else if (m_nShadowType == 2) {
        m_nShadowType = 0;  // no shadow map to place: no requests
    }

    // The cells first, then their actors in the same order: nothing an
    // actor's walk does files or moves actors, and with the cells and the
    // actors in lists the next ones can be fetched from memory while one is
    // looked at. A queued cell is read only after the cells queued before it.
    const bool steep = viewport->m_Rot.pitch <= -10000;
    // What decides which nodes the walk takes: the tree and its filing, and
    // the camera's cell test (its inputs, bit for bit). While they stay the
    // same, so do the nodes and their actors, and the lists are kept.
    SWalkKey key;
    key.m_pOctree = octree;
    key.m_pRoot = octree->m_pRoot;
    key.m_nFilingVersion = octree->m_nFilingVersion;
    key.m_bSteep = steep;
    if (!steep) {
        const CFrustum& f = viewport->m_Frustum;
        std::memcpy(key.m_afCellTest, f.m_aCentrePlane, sizeof f.m_aCentrePlane);
        key.m_afCellTest[4] = f.m_vCentre.x;
        key.m_afCellTest[5] = f.m_vCentre.y;
        key.m_afCellTest[6] = f.m_vCentre.z;
        key.m_afCellTest[7] = f.m_fRadius;
    }
    if (!m_bWalkKept || std::memcmp(&key, &m_WalkKey, sizeof key) != 0) {
        m_WalkKey = key;
        m_bWalkKept = true;
        CollectWalk(octree, viewport, steep);
    }
    // The view distances of actors without their own, the same for the
    // whole walk (the level's ranges scaled by the engine's options).
    {
        const SEngineSettings* engine = EngineSettings();
        const int32_t lo = walkLevel ? walkLevel->m_nMeshViewDistMin : 850;
        const int32_t hi = walkLevel ? walkLevel->m_nMeshViewDistMax : 1700;
        m_nWalkMeshView = int32_t(float(lo) + float(hi - lo) * (engine ? engine->m_fStaticObjVisibleRange : 1.0f));
        const int32_t alo = walkLevel ? walkLevel->m_nActorViewDistMin : 250;
        const int32_t ahi = walkLevel ? walkLevel->m_nActorViewDistMax : 400;
        m_nWalkActorView = int32_t(float(alo) + float(ahi - alo) * (engine ? engine->m_fDynObjVisibleRange : 1.0f));
    }
    // The engine's options and its main player, the same for the whole walk
    // (nothing an actor's resource calls do changes either).
    const SEngineSettings* engine = EngineSettings();
    SEngineServices* services = EngineServices();
    const KActor* player = services ? services->GetMainPlayer() : nullptr;
    const size_t count = m_vecpWalkActor.size();
    constexpr size_t kActorsAhead = 16;
    for (size_t i = 0; i < count; ++i) {
        if (i + kActorsAhead < count) SceneMapPrefetchActor(m_vecpWalkActor[i + kActorsAhead]);
        WalkActor(viewport, m_vecpWalkActor[i], m_vecWalkKind[i], centre, eye, engine, player);
    }
    SortNearestFirst(m_vecOpaque);
    SortFarthestFirst(m_vecPostRender);
    K_GUARD_END(u"KSceneMap::GenerateSceneNode")
}

void KSceneMap::CollectWalk(KOctree* octree, KViewport* viewport, bool steep) {
    m_vecpWalkQueue.clear();
    m_vecpWalkQueue.push_back(octree->m_pRoot);
    for (size_t read = 0; read < m_vecpWalkQueue.size(); ++read) {
        const KOctreeNode* node = m_vecpWalkQueue[read];
        for (int k = 0; k < 4; ++k) {
            if (!(node->m_byChildMask >> k & 1)) continue;
            KOctreeNode* child = node->m_apChild[k];
            if (!child || child->m_nCount == 0) continue;
            if (!steep && !viewport->m_Frustum.CheckCell(child->m_vCentre.x, child->m_vCentre.y, child->m_vCentre.z,
                                                         child->m_fRadius))
                continue;
            m_vecpWalkQueue.push_back(child);
            // Its populated children are tested when it is read.
            for (int j = 0; j < 4; ++j)
                if (child->m_byChildMask >> j & 1) __builtin_prefetch(child->m_apChild[j]);
            __builtin_prefetch(&child->m_vecpActor);
        }
    }
    m_vecpWalkActor.clear();
    constexpr size_t kNodesAhead = 8;
    const size_t nodes = m_vecpWalkQueue.size();
    for (size_t i = 0; i < nodes; ++i) {
        if (i + kNodesAhead < nodes) __builtin_prefetch(m_vecpWalkQueue[i + kNodesAhead]->m_vecpActor.GetData());
        for (KActor* actor : m_vecpWalkQueue[i]->m_vecpActor) m_vecpWalkActor.push_back(actor);
    }
    // An object's class kind never changes: asked once per listing.
    m_vecWalkKind.resize(m_vecpWalkActor.size());
    for (size_t i = 0; i < m_vecpWalkActor.size(); ++i)
        m_vecWalkKind[i] = m_vecpWalkActor[i] ? m_vecpWalkActor[i]->GetClassKind() : 0;
}

// ---- drawing -------------------------------------------------------------------------

void KSceneMap::RenderEmitters(KLevelBase* level, KViewport* viewport, void* lights) {
    const KVector3 g = viewport->GetVisibleCenter();
    const int64_t reach = level ? level->m_nPlayerDistSq : 160000;
    for (int32_t i = 0; i < m_vecEmitterSlots.Count(); ++i) {
        const SEmitterSlot slot = m_vecEmitterSlots[i];
        if (!slot.m_pEmitter || slot.m_bPostUI) continue;
        KEmitterActor* e = slot.m_pEmitter;
        const int64_t r = int64_t(e->m_fBoundingRadius);
        if (int64_t(e->ComputeDistanceSquared(g)) < r * r + reach) e->Render(viewport, lights, 0);
    }
}

void KSceneMap::RenderActor(KLevelBase* level, KViewport* viewport, int32_t) {
    K_GUARD_BEGIN
    if (!viewport) return;
    void* lights = SceneMapLights(level);
    KRenderInterface* r = g_KRenderInterface;
    m_vecpAlphaActor.Resize(0);
    m_vecpSkelActor.Resize(0);
    for (int32_t group = 0; group < 4; ++group)
        for (size_t i = 0; i < m_vecOpaque.size(); ++i) {
            KActor* a = m_vecOpaque[size_t(i)].m_pActor;
            if (a && a->GetRenderOrder() == group) a->Render(viewport, lights, 1);
        }
    // A copy: actors drawn now may list themselves again.
    const KVector<KActor*> alpha = m_vecpAlphaActor;
    for (int32_t group = 0; group < 4; ++group)
        for (KActor* a : alpha)
            if (a && a->GetRenderOrder() == group) a->Render(viewport, lights, 2);
    if (!m_bMirrorPass && level && level->m_pTerrain && r) {
        SceneMapFogOff(r);
        const SEngineSettings* settings = EngineSettings();
        if (settings && settings->m_nShadowType == 2 && level->m_pShadowMap)
            level->m_pShadowMap->Render(viewport, lights, 0);
        KProjector* projector = level->m_pProjector;
        if (projector && projector->m_pMaterial) {  // the projector follows the cursor while it has a material
            int32_t cursorX = 0, cursorY = 0;
            ScreenCursor(cursorX, cursorY);
            KVector3 hit;
            if (viewport->ScreenHitToWorld(nullptr, cursorX, cursorY, hit, 4)) {
                projector->SetPosition(hit);
                projector->Render(viewport, lights, 0);
            }
        }
        if (level->m_bLevelLightEnable) SceneMapWeatherFog(r, level->m_pWeatherController);
    }
    for (size_t i = 0; i < m_vecPostRender.size(); ++i)
        if (KActor* a = m_vecPostRender[i].m_pActor) a->Render(viewport, lights, 0);
    if (!m_bMirrorPass)
        for (int32_t i = 0; i < m_vecpWaterActor.Count(); ++i)
            if (KActor* a = m_vecpWaterActor[i]) a->Render(viewport, lights, 0);
    for (int64_t i = int64_t(m_vecOpaque.size()) - 1; i >= 0; --i)
        if (KActor* a = m_vecOpaque[size_t(i)].m_pActor) a->PostRender(viewport, lights);
    RenderEmitters(level, viewport, lights);
    const KVector<KActor*> deferred = m_vecpSkelActor;
    for (KActor* a : deferred)
        if (a) a->Render(viewport, lights, 2);
    K_GUARD_END(u"KSceneMap::RenderActor")
}

void KSceneMap::RenderWaterMirrorActor(KLevelBase* level, KViewport* viewport, const KVector<KActor*>& mirrorList) {
    K_GUARD_BEGIN
    if (!viewport) return;
    void* lights = SceneMapLights(level);
    for (KActor* a : mirrorList)
        if (a && !a->IsDestroyed()) a->Render(viewport, lights, 0);
    SEngineServices* services = EngineServices();
    KActor* player = services ? services->GetMainPlayer() : nullptr;
    for (int64_t i = int64_t(m_vecOpaque.size()) - 1; i >= 0; --i) {
        KActor* a = m_vecOpaque[size_t(i)].m_pActor;
        if (!a || a->GetClassKind() != kSceneMapSkeletalKind) continue;
        auto* skeletal = static_cast<KSkeletalMeshActor*>(a);
        const uint8_t alpha = a->m_byAlphaLevel;
        int32_t drawn = alpha;
        if (player) {
            const KVector3 d = player->m_Pos - a->m_Pos;
            const float q = d.x * d.x + d.y * d.y + d.z * d.z;
            drawn = ReflectionAlpha(q >= 4294967295.0f ? 0xFFFFFFFFu : uint32_t(q), alpha);
            if (drawn < 0) continue;
        }
        const uint8_t shadow = skeletal->m_bNeedRenderShadow;
        skeletal->m_bNeedRenderShadow = 0;
        a->m_byAlphaLevel = uint8_t(drawn);
        a->Render(viewport, lights, 0);
        a->m_byAlphaLevel = alpha;
        skeletal->m_bNeedRenderShadow = shadow;
    }
    RenderEmitters(level, viewport, lights);
    K_GUARD_END(u"KSceneMap::RenderWaterMirrorActor")
}

void KSceneMap::PostUILayersInUse(bool (&layers)[2]) const {
    layers[0] = layers[1] = false;
    for (int32_t i = 0; i < m_vecEmitterSlots.Count(); ++i) {
        const SEmitterSlot& slot = m_vecEmitterSlots[i];
        if (slot.m_pEmitter && slot.m_bPostUI) layers[slot.m_nLayer != 0 ? 1 : 0] = true;
    }
}

void KSceneMap::EnsurePostUITextures(int32_t width, int32_t height, const bool (&layers)[2]) {
    for (int i = 0; i < 2; ++i) {
        if (!layers[i]) continue;
        KRenderTexture*& texture = m_apPostUITexture[i];
        if (texture && (texture->IsDestroyed() || texture->m_nWidth != width || texture->m_nHeight != height)) {
            if (!texture->IsDestroyed()) texture->Destroy();
            texture = nullptr;
        }
        if (texture) continue;
        texture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
        if (!texture) continue;
        texture->Initial(width, height);
        texture->m_nBlendingType = i == 0 ? 3 : 1;
        // Cleared and drawn afresh in every frame (RenderPostUIEmitters).
        if (g_KRenderInterface) g_KRenderInterface->SetFrameScratch(texture);
    }
}

void KSceneMap::RenderPostUIEmitters(KViewport* viewport, const bool (&layers)[2]) {
    viewport->Backup(m_SavedCamera);
    viewport->SetCamera(KVector3{0.0f, 0.0f, 0.0f}, KVector3{1.0f, 0.0f, 0.0f}, KVector3{0.0f, 0.0f, 1.0f});
    KRenderInterface* r = g_KRenderInterface;
    const KColor clear(0, 0, 0, 0);
    for (int layer = 0; layer < 2; ++layer) {
        KRenderTexture* texture = m_apPostUITexture[layer];
        if (!texture || !layers[layer]) continue;
        texture->SetRenderTarget(0, 0);
        r->Clear(viewport->GetWindowRecord(), 0, 1, 1, &clear, 1.0f);
        for (int32_t i = 0; i < m_vecEmitterSlots.Count(); ++i) {
            const SEmitterSlot slot = m_vecEmitterSlots[i];
            if (!slot.m_pEmitter || !slot.m_bPostUI || (slot.m_nLayer != 0) != (layer == 1)) continue;
            slot.m_pEmitter->Render(viewport, nullptr, 0);
        }
        texture->RestoreRenderTarget(0, 0);
    }
    viewport->Recover(m_SavedCamera);
}

void KSceneMap::RenderScene(KLevelBase* level) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!level || !r) return;
    auto* viewport = dynamic_cast<KViewport*>(level->m_pViewport);
    if (!viewport) return;
    const SEngineSettings* engine = EngineSettings();
    SEngineServices* services = EngineServices();
    KWeatherController* weather = level->m_pWeatherController;
    KWindowRecord* window = viewport->GetWindowRecord();
    void* lights = SceneMapLights(level);

    if (viewport->m_pShake) viewport->m_pShake->ShakeViewport();
    r->SetTransform(3, &viewport->m_matProj);
    r->SetTransform(256, &viewport->m_matWorld);
    r->Lock(window);

    // Water reflections into the mirror textures.
    if (engine && engine->m_bWaterEffect && m_vecpWaterActor.Count() > 0) {
        m_bMirrorPass = 1;
        r->SetMirrorPass(1);
        for (int32_t i = 0; i < m_vecpWaterActor.Count(); ++i) {
            KRenderTexture* target = r->GetMirrorRT(i);
            auto* water = static_cast<KMeshActor*>(m_vecpWaterActor[i]);
            if (!target || !water || !water->m_pWaterProp) continue;
            target->SetRenderTarget(0, 0);
            const KColor black(0, 0, 0, 0);
            r->Clear(window, 0, 1, 1, &black, 1.0f);
            viewport->SetMirror(1, 0.0f);
            if (level->m_pSkyBox) level->m_pSkyBox->Render(viewport, weather, 0);
            if (level->m_bLevelLightEnable)
                SceneMapWeatherFog(r, weather);
            else
                SceneMapFogOff(r);
            KWaterPropData* data = water->m_pWaterProp;
            if (data->m_vecpMirrorActor.Count() == 0) data->DigestMirrorActorList();
            const KVector<KActor*> mirrorList = data->m_vecpMirrorActor;
            const float height = data->m_fPlaneZ;
            viewport->SetMirror(1, height);
            const float plane[4] = {0.0f, 0.0f, 1.0f, 2.0f - height};
            r->EnableClipPlane(1, plane);
            if (level->m_pTerrain) level->m_pTerrain->Render(viewport, level->m_pLightManager, 0);
            water->m_pMirrorRT = target;
            RenderWaterMirrorActor(level, viewport, mirrorList);
            target->RestoreRenderTarget(0, 0);
        }
        r->EnableClipPlane(0, nullptr);
        viewport->SetMirror(0, 0.0f);
        r->SetMirrorPass(0);
        m_bMirrorPass = 0;
    }

    const KColor grey(255, 127, 127, 127);  // 0x7F7F7F, opaque
    r->Clear(window, 0, 1, 1, &grey, 1.0f);

    if (!level->m_bLevelLightEnable) {
        SceneMapFogOff(r);
        if (level->m_pTerrain) {
            CEngineStats::SStatTimer timing(g_EngineStats.m_dTerrainRenderTime);
            const bool wire = r->IsWireFrame() != 0;
            if (wire) r->SetWireFrame(0);
            level->m_pTerrain->Render(viewport, level->m_pLightManager, 0);
            if (wire) r->SetWireFrame(1);
        }
        RenderActor(level, viewport, 0);
    } else {
        KSkyBox* sky = level->m_pSkyBox;
        const int32_t query = engine && engine->m_bOcclusion && r->IsSupport(1) ? 1 : 0;
        const bool shine = weather && weather->m_bSunShine;
        if (sky) {
            CEngineStats::SStatTimer timing(g_EngineStats.m_dSkyBoxRenderTime);
            sky->Render(viewport, weather, query);
            if (!query && shine) sky->RenderShine(viewport, 0);
        }
        SceneMapWeatherFog(r, weather);
        if (level->m_pTerrain) {
            CEngineStats::SStatTimer timing(g_EngineStats.m_dTerrainRenderTime);
            const bool specular = services && services->IsSpecularLightEnabled();
            if (specular) r->EnableSpecularLight(1);
            level->m_pTerrain->Render(viewport, level->m_pLightManager, 0);
            if (specular) r->EnableSpecularLight(0);
        }
        RenderActor(level, viewport, 0);
        if (sky) {
            if (query && shine) sky->RenderShine(viewport, 1);
            if (weather && weather->GetSkyFlare()) sky->RenderFlare(viewport, level->m_pLensFlare);
        }
    }

    // Glow.
    // The engine's glow switch: an effect chain was selected (the "SHADER"
    // option or the console's "!EFFECT").
    if ((engine && engine->m_bEffect) || r->HaveEffect()) {
        KBasicString effect;
        r->GetCurrentEffectName(effect);
        if (effect == u"Glow" && weather)
            r->SetGlowArg(weather->GetGlowBright(), weather->GetGlowBlur(), weather->GetGlowThreshold());
        CEngineStats::SStatTimer timing(g_EngineStats.m_dPostProcessRenderTime);
        r->DoPostProcess();
    }

    // Emitters over the user interface.
    const int32_t width = viewport->GetWidth(), height = viewport->GetHeight();
    CEmitterManager::Instance()->m_fPostUIDepth = float(width) / 1024.0f * 60.0f;
    // A layer is drawn only while a post-UI emitter of its own is
    // registered: a layer without one would be cleared to transparent black
    // and laid over the screen, which blends to what is there, and its
    // screen-sized texture would be made and held for nothing (the slots
    // list every registered emitter, most of them in the world).
    bool layers[2] = {false, false};
    if (width > 0 && height > 0) PostUILayersInUse(layers);
    const bool postUI = layers[0] || layers[1];
    if (postUI) {
        EnsurePostUITextures(width, height, layers);
        RenderPostUIEmitters(viewport, layers);
    }
    (void)lights;
    viewport->Render();
    if (postUI) {
        const KColor tint(g_bySceneOverlayAlpha, 255, 255, 255);
        if (m_apPostUITexture[1] && layers[1])
            r->DrawTile(static_cast<KTexture*>(m_apPostUITexture[1]), 0, 0, 0, 0, float(width), float(height), 1.0f,
                        1.0f, 0, &tint, 1, uint32_t(-1), 1);
        if (m_apPostUITexture[0] && layers[0])
            r->DrawTile(static_cast<KTexture*>(m_apPostUITexture[0]), 0, 0, 0, 0, float(width), float(height), 1.0f,
                        1.0f, 0, &tint, 0, uint32_t(-1), 1);
    }
    if (engine && services && engine->m_nDebugMode != SEngineSettings::DEBUG_NONE) services->RenderDebugInfo();
    r->UnLock();
    r->Present(window);
    K_GUARD_END(u"KSceneMap::RenderScene")
}

// The scene map keeps no per-frame state of its own; the body still carries
// its name for the exception history.
void KSceneMap::Tick(KLevelBase*, double) {
    K_GUARD_BEGIN
    K_GUARD_END(u"KSceneMap::Tick")
}

// ---- the emitter registry ------------------------------------------------------------

int KSceneMap::RegEmitterActor(KEmitterActor* emitter, int32_t postUI, int32_t setting, int32_t layer) {
    K_GUARD_BEGIN
    if (!emitter) return -1;
    const SEmitterSlot slot{emitter, postUI, setting, layer};
    int32_t index;
    if (m_wFirstFreeEmitterSlot == 0xFFFF || m_wFirstFreeEmitterSlot >= m_vecEmitterSlots.Count()) {
        // The slot index is kept in 16 bits; 0xFFFF means "none free".
        if (m_vecEmitterSlots.Count() >= 0xFFFF) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"KSceneMap: no emitter slot left\n");
            return -1;
        }
        index = m_vecEmitterSlots.Count();
        m_vecEmitterSlots.PushBack(slot);
        m_wFirstFreeEmitterSlot = 0xFFFF;
    } else {
        index = m_wFirstFreeEmitterSlot;
        m_vecEmitterSlots[index] = slot;
        m_wFirstFreeEmitterSlot = 0xFFFF;
        for (int32_t i = index + 1; i < m_vecEmitterSlots.Count(); ++i)
            if (!m_vecEmitterSlots[i].m_pEmitter) {
                m_wFirstFreeEmitterSlot = uint16_t(i);
                break;
            }
    }
    m_hashEmitterSlot.InsertUniqueResize(emitter->m_dwEmitterID, uint16_t(index));
    return 0;
    K_GUARD_END(u"KSceneMap::RegEmitterActor")
}

int KSceneMap::UnRegEmitterActor(KEmitterActor* emitter) {
    K_GUARD_BEGIN
    if (!emitter) return -1;
    uint16_t* found = m_hashEmitterSlot.FindValue(emitter->m_dwEmitterID);
    if (!found) return -1;
    const uint16_t index = *found;
    // Only RegEmitterActor fills the table: an index past the slots is a broken invariant.
    if (index >= m_vecEmitterSlots.Count()) K_FATAL_ASSERT(kSceneMapSource, 170, u"Fatal Error!");
    m_vecEmitterSlots[index].m_pEmitter = nullptr;
    m_hashEmitterSlot.Erase(emitter->m_dwEmitterID);
    emitter->m_dwEmitterID = 0;
    if (index < m_wFirstFreeEmitterSlot) m_wFirstFreeEmitterSlot = index;
    return 0;
    K_GUARD_END(u"KSceneMap::UnRegEmitterActor")
}

KEmitterActor* KSceneMap::GetEmitterActor(uint32_t id) {
    K_GUARD_BEGIN
    uint16_t* found = m_hashEmitterSlot.FindValue(id);
    if (!found) return nullptr;
    if (*found >= m_vecEmitterSlots.Count()) K_FATAL_ASSERT(kSceneMapSource, 197, u"Fatal Error!");
    return m_vecEmitterSlots[*found].m_pEmitter;
    K_GUARD_END(u"KSceneMap::GetEmitterActor")
}
