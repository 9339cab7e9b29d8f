#include "furniture/KFurnitureStaticMeshActor.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "scene/KLight.h"

IMPLEMENT_KRUNTIME_CLASS(KFurnitureStaticMeshActor, KStaticMeshActor, 0)

namespace {

// The frame's lights while a furniture mesh draws with them; kept between
// frames so that its storage is reused (main thread only).
KVector<KLight*>& FrameLightScratch() {
    static KVector<KLight*> scratch;
    return scratch;
}

// Puts the actor's own light list back when the draw ends, thrown or not.
class SwappedLights {
public:
    SwappedLights(KVector<KLight*>& own, KVector<KLight*>& frame) : m_Own(own), m_Frame(frame) { m_Own.Swap(m_Frame); }
    ~SwappedLights() { m_Own.Swap(m_Frame); }
    SwappedLights(const SwappedLights&) = delete;
    SwappedLights& operator=(const SwappedLights&) = delete;

private:
    KVector<KLight*>& m_Own;
    KVector<KLight*>& m_Frame;
};

}  // namespace

void KFurnitureStaticMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KFurnitureStaticMeshActor");
    K_GUARD_END(u"KFurnitureStaticMeshActor::class_PropertiesSetup")
}

int KFurnitureStaticMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    const auto* frame = static_cast<const KVector<KLight*>*>(lights);
    // Refreshed on every frame, moved or not (this also clears the flag the
    // base refreshes by).
    static const KVector<KLight*> kNoLights;
    UpdateLight(frame ? *frame : kNoLights);
    if (!m_bLighting || !frame) return KStaticMeshActor::Render(viewport, lights, pass);
    // The section draws hand the actor's list to the renderer: for the draw
    // it holds the whole frame list.
    KVector<KLight*>& scratch = FrameLightScratch();
    scratch = *frame;
    SwappedLights swapped(m_vecpLight, scratch);
    return KStaticMeshActor::Render(viewport, lights, pass);
    K_GUARD_END(u"KFurnitureStaticMeshActor::Render")
}

int KFurnitureStaticMeshActor::PostRender(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    const int result = KMeshActor::PostRender(viewport, lights);
    if (PossessResource()) DrawShine(viewport, lights, false);
    return result;
    K_GUARD_END(u"KFurnitureStaticMeshActor::PostRender")
}
