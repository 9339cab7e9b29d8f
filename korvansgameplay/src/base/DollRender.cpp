/*
 * Draws a skeletal actor and an optional mount into a render texture, lit by a list of lights the
 * caller keeps. AddDollSunLight fills that list before drawing, both Render calls read it, and
 * DestroyDollLights empties it. RenderDollToTexture binds the target, clears it, sets the
 * transforms, draws the mount and then the doll between two optional callbacks, and finally
 * restores the target.
 */
#include "base/DollRender.h"

#include "actors/KSkeletalMeshActor.h"
#include "core/KColor.h"
#include "core/KMath.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "scene/KLight.h"
#include "scene/KViewport.h"

void DestroyDollLights(KVector<KLight*>& lights) {
    for (int32_t i = lights.Count() - 1; i >= 0; --i)
        if (KLight* light = lights[i]; light && !light->IsDestroyed()) light->Destroy();
    lights.Resize(0);
}

void AddDollSunLight(KVector<KLight*>& lights) {
    // A list that already holds a light is left alone, so repeated calls do not add a second sun.
    if (!lights.IsEmpty()) return;
    if (auto* sun = static_cast<KLight*>(KObject::CreateObject(KRUNTIME_CLASS(KSunLight)))) {
        sun->SetupProperties();
        sun->InitProperties();
        lights.PushBack(sun);
    }
}

// The mount takes the doll's position and rotation here, so the doll must be placed first.
void RenderDollMount(KSkeletalMeshActor* mount, const KSkeletalMeshActor& doll, KVector<KLight*>& lights) {
    if (!mount || mount->m_bHide) return;
    mount->m_Pos = doll.m_Pos;
    mount->m_Rot = doll.m_Rot;
    mount->Render(nullptr, &lights, 0);
    // Outside every level nothing else moves the mount's section effects:
    // they go onto their bones once it is drawn.
    mount->AttachMeshSectionEffects();
}

bool RenderDollToTexture(KRenderInterface* renderer, KRenderTexture* target, KSkeletalMeshActor* doll,
                         const KMatrix& view, const KMatrix& projection, KVector<KLight*>& lights,
                         KSkeletalMeshActor* mount, const KColor* clearColour, void (*beforeDoll)(void* context),
                         void* context, void (*afterDoll)(void* context), uint32_t targetFlag) {
    // The target is bound last in this test, so null arguments return with nothing to restore.
    if (!renderer || !target || !doll || target->SetRenderTarget(targetFlag, 0) != 0) return false;
    const KColor clear = clearColour ? *clearColour : KColor{0, 0, 0, 0};
    KViewport* viewport = g_pActiveViewport;
    renderer->Clear(viewport ? viewport->GetWindowRecord() : nullptr, 0, 1, 1, &clear, 1.0f);
    renderer->SetTransform(2, &view);
    renderer->SetTransform(3, &projection);
    if (beforeDoll) beforeDoll(context);
    RenderDollMount(mount, *doll, lights);
    doll->Render(nullptr, &lights, 0);
    if (afterDoll) afterDoll(context);
    target->RestoreRenderTarget(targetFlag, 0);
    // The active viewport's own view and projection go back for whatever is drawn next.
    if (viewport) {
        renderer->SetTransform(2, &viewport->m_matView);
        renderer->SetTransform(3, &viewport->m_matProj);
    }
    return true;
}
