// The engine's process-wide state that every test gets back at its end
// (TestIsolation.h): the active level, viewport and interfaces, the engine's
// switches, the common resource's materials, the actor id counter, every
// object a test left filed and every singleton a test made.
#include "TestIsolation.h"

#include <gtest/gtest.h>

#include "actors/KMeshActor.h"
#include "render/KD3DInterface.h"
#include "particles/KEmitterActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "audio/KSoundInterface.h"
#include "core/EngineFeatureSwitches.h"
#include "core/EngineSettings.h"
#include "PlatformText.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/KSingleton.h"
#include "engine/KEngine.h"
#include "particles/EmitterManager.h"
#include "render/Font.h"
#include "render/KD3DEffect.h"
#include "render/KD3DInterface_SwapChain.h"
#include "render/KD3DSprite.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"
#include "resources/CommonResource.h"

namespace {

uint64_t g_qwSingletonMark = 0;
SEngineFeatureSwitches g_SavedSwitches;
int32_t g_nObjectsAtStart = 0;

// Objects a test left filed in the registry (a fixture without an object
// system scope, a level it destroyed but never swept) would otherwise be
// destroyed and deleted by the next test's object system scope, long after
// what they point to went. When the test began with none, they go at its
// end as at the end of a scope, while the test's singletons still stand; a
// shutdown that fails fails the test that left the broken object.
void TakeDownLeftObjects() {
    if (g_nObjectsAtStart != 0 || KObject::GetObjectCount() == 0) return;
    try {
        KObject::SystemStaticDestroy();
    } catch (const char16_t*) {
        ADD_FAILURE() << "the objects the test left did not go: " << Platform::Utf16ToUtf8(GetExceptionHistory());
    }
    KObject::SetSystemUp(false);
    KObject::SetEngineRoutineWork(nullptr);
    ResetExceptionHistory();
}

// A singleton made during a test (the tip manager, the window manager, a
// record manager) goes with it: a later test that needs one makes its own,
// and none keeps pointers to the windows or objects of a finished test.
void MarkSingletons() {
    g_qwSingletonMark = KSingletonRegistry::NextMark();
    g_SavedSwitches = EngineFeatureSwitches();
    g_nObjectsAtStart = KObject::GetObjectCount();
}
void DropSingletons() {
    TakeDownLeftObjects();
    try {
        KSingletonRegistry::DestroySince(g_qwSingletonMark);
    } catch (const char16_t*) {
        ADD_FAILURE() << "a singleton left by the test failed to go";
    }
    SetEngineFeatureSwitches(g_SavedSwitches);
    // A test that began with objects filed (a broken shutdown before it)
    // must not leave more live ones.
    if (g_nObjectsAtStart != 0 && KObject::GetObjectCount() > g_nObjectsAtStart)
        ADD_FAILURE() << "the test left " << (KObject::GetObjectCount() - g_nObjectsAtStart)
                      << " objects filed after a broken shutdown";
}

const bool kHooked = TestIsolation::AddHooks("engine singletons", MarkSingletons, DropSingletons);
const bool kKept[] = {
    TestIsolation::Keep("g_pActiveLevel", g_pActiveLevel),
    TestIsolation::Keep("g_pActiveViewport", g_pActiveViewport),
    TestIsolation::Keep("g_pActiveWindowRecord", g_pActiveWindowRecord),
    TestIsolation::Keep("g_pKEngine", g_pKEngine),
    TestIsolation::Keep("g_pKInputInterface", g_pKInputInterface),
    TestIsolation::Keep("g_KRenderInterface", g_KRenderInterface),
    TestIsolation::Keep("g_pKSoundInterface", g_pKSoundInterface),
    TestIsolation::Keep("g_pEngineFont", g_pEngineFont),
    TestIsolation::Keep("g_pKD3DEffect", g_pKD3DEffect),
    TestIsolation::Keep("g_pKD3DSprite", g_pKD3DSprite),
    TestIsolation::Keep("g_bConnectToServer", g_bConnectToServer),
    TestIsolation::Keep("g_bEditorMode", g_bEditorMode),
    TestIsolation::Keep("g_bShowHiddenMaterial", g_bShowHiddenMaterial),
    TestIsolation::Keep("g_bTestSpawnEmitter", g_bTestSpawnEmitter),
    TestIsolation::Keep("g_bTransitionSettled", g_bTransitionSettled),
    TestIsolation::Keep("g_bMultiWindowMode", g_bMultiWindowMode),
    TestIsolation::Keep("g_bySceneOverlayAlpha", g_bySceneOverlayAlpha),
    TestIsolation::Keep("KLevelBase::s_pLoadingLevel", KLevelBase::s_pLoadingLevel),
    TestIsolation::Keep("KSceneMap::s_bTestReleaseRes", KSceneMap::s_bTestReleaseRes),
    TestIsolation::Keep("KMeshActor::s_pfnSpawnEmitter", KMeshActor::s_pfnSpawnEmitter),
    TestIsolation::Keep("KWeatherEffect::s_pfnSpawnEmitter", KWeatherEffect::s_pfnSpawnEmitter),
    TestIsolation::Keep("KWeatherEffect::s_pfnRemoveEmitter", KWeatherEffect::s_pfnRemoveEmitter),
    TestIsolation::Keep("CCommonResource::s_pLoadingBackgroundMaterial", CCommonResource::s_pLoadingBackgroundMaterial),
    TestIsolation::Keep("CCommonResource::s_pNameBoard", CCommonResource::s_pNameBoard),
    TestIsolation::Keep("CCommonResource::s_pLineMaterial", CCommonResource::s_pLineMaterial),
    TestIsolation::Keep("CCommonResource::s_pTerrainOverlayMaterial", CCommonResource::s_pTerrainOverlayMaterial),
    TestIsolation::Keep("CCommonResource::s_pEditorMarkerMaterial", CCommonResource::s_pEditorMarkerMaterial),
    TestIsolation::Keep("CCommonResource::s_pSpriteMaterial", CCommonResource::s_pSpriteMaterial),
    TestIsolation::Keep("CCommonResource::s_pEditorMarkerMaterial2", CCommonResource::s_pEditorMarkerMaterial2),
    TestIsolation::Keep("CCommonResource::s_pEmitterIconMaterial", CCommonResource::s_pEmitterIconMaterial),
    TestIsolation::Keep("CCommonResource::s_pLightIconMaterial", CCommonResource::s_pLightIconMaterial),
    TestIsolation::Keep("CCommonResource::s_pTriggerIconMaterial", CCommonResource::s_pTriggerIconMaterial),
    TestIsolation::Keep("CCommonResource::s_pTransitionMaterial", CCommonResource::s_pTransitionMaterial),
    TestIsolation::Keep("CCommonResource::s_pWalkableMaterial", CCommonResource::s_pWalkableMaterial),
    TestIsolation::Keep("CCommonResource::s_pSafeGridMaterial", CCommonResource::s_pSafeGridMaterial),
    TestIsolation::Keep("CCommonResource::s_pAudioIconMaterial", CCommonResource::s_pAudioIconMaterial),
    TestIsolation::Keep("CCommonResource::s_pMobileMeshMaterial", CCommonResource::s_pMobileMeshMaterial),
    TestIsolation::Keep("CCommonResource::s_pPathMaterial", CCommonResource::s_pPathMaterial),
    TestIsolation::Keep("CCommonResource::s_apReservedMaterial", CCommonResource::s_apReservedMaterial),
    TestIsolation::Keep("CCommonResource::s_pGuildEmblemMaterial", CCommonResource::s_pGuildEmblemMaterial),
    TestIsolation::Keep("KSkeletalMeshActor::s_pfnPlay3DSound", KSkeletalMeshActor::s_pfnPlay3DSound),
    TestIsolation::Keep("KEmitterActor::s_pfnStop3DSound", KEmitterActor::s_pfnStop3DSound),
    TestIsolation::Keep("KLevelBase::s_nNextActorId", KLevelBase::s_nNextActorId),
    TestIsolation::Keep("KD3DInterface::s_bKeepData", KD3DInterface::s_bKeepData),
};

}  // namespace
