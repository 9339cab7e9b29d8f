/*
 * Draws a skeletal furniture actor and, while its head info is switched on, a percent bar with
 * text above its collision box. SetHeadInfoPercent prepares the bar's share and its text in
 * advance, and drawing only reads them. Render lets the base draw the mesh first, then projects
 * one anchor point to the screen and passes both forms of it on. The bar is laid out in screen
 * pixels, the text in world space, so both must come from the same anchor.
 */
#include "furniture/KFurnitureSkeletalMeshActor.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KColor.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"

IMPLEMENT_KRUNTIME_CLASS(KFurnitureSkeletalMeshActor, KSkeletalMeshActor, 0)

namespace {

// The bar's anchor: the top of the collision box and 3.3 more; the text
// 1.3 above the anchor.
constexpr float kHeadInfoRaise = 3.3f;
constexpr float kHeadInfoTextRaise = 1.3f;

}  // namespace

void KFurnitureSkeletalMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KFurnitureSkeletalMeshActor");
    K_GUARD_END(u"KFurnitureSkeletalMeshActor::class_PropertiesSetup")
}

void KFurnitureSkeletalMeshActor::InitProperties() {
    K_GUARD_BEGIN
    KActor::InitProperties();
    DirectQueryResource();
    ComputeCurrentWorldMatrix();
    // A repeated call frees the earlier STurnSkel before making a new one, so the actor holds one
    // at a time.
    delete m_pTurnSkel;
    m_pTurnSkel = new STurnSkel;
    K_GUARD_END(u"KFurnitureSkeletalMeshActor::InitProperties")
}

void KFurnitureSkeletalMeshActor::SetHeadInfoPercent(int32_t maximum, int32_t current) {
    K_GUARD_BEGIN
    // A maximum of 0 (or less) has no share: the bar shows 0 %.
    int32_t percent = 0;
    // A current above the maximum also ends at 0 %: 120 of 100 takes this branch and percent keeps
    // its starting 0.
    if (maximum < current || maximum <= 0) {
        m_fHeadInfoPercent = 0.0f;
    } else {
        const float hundredths = float(double(current) / double(maximum) * 100.0);
        m_fHeadInfoPercent = hundredths / 100.0f;
        // The text is the whole percent of current / maximum, reckoned in
        // integers: the single-precision share stands just below many whole
        // percents (53 / 100 is 0.52999997), so truncating share x 100 would
        // read 52% for 53 of 100.
        percent = int32_t(int64_t(current) * 100 / int64_t(maximum));
    }
    // Reached with a negative current: -5 of 100 gives -0.05 and -5, and both fall back to 0.
    if (m_fHeadInfoPercent < 0.0f || percent < 0) {
        m_fHeadInfoPercent = 0.0f;
        percent = 0;
    }
    m_strHeadInfoPercent.sprintf(u"%d%%", percent);
    K_GUARD_END(u"KFurnitureSkeletalMeshActor::SetHeadInfoPercent")
}

void KFurnitureSkeletalMeshActor::DrawHeadInfo(KViewport* viewport, float screenX, float screenY,
                                               const KVector3& anchor) const {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!r) return;
    const KColor tile{0xFF, 0xFF, 0xFF, 0x80};
    const int32_t sx = int32_t(screenX), sy = int32_t(screenY);
    r->DrawTile(KBasicString(u"GUIBASE.BASE131"), 0.0f, 0.0f, float(sx - 70), float(sy), 135.0f, 14.0f, 1.0f, 1.0f,
                0, &tile, 0, 0, 0);
    // The fill sits 6 pixels right of and 3 below the frame's corner, and passes the share where
    // the frame passes 1.0.
    r->DrawTile(KBasicString(u"GUIBASE.BASE133"), 0.0f, 0.0f, float(sx - 64), float(sy + 3), 121.0f, 6.0f,
                m_fHeadInfoPercent, 1.0f, 0, &tile, 0, 0, 0);
    const KColor white{0xFF, 0xFF, 0xFF, 0xFF};
    const KVector3 textAt{anchor.x, anchor.y, anchor.z + kHeadInfoTextRaise};
    r->Draw3DText(viewport, textAt, m_strHeadInfoPercent.c_str(), &white, 0, 1.0f, 0.0f);
    K_GUARD_END(u"KFurnitureSkeletalMeshActor::DrawHeadInfo")
}

int KFurnitureSkeletalMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    const int result = KSkeletalMeshActor::Render(viewport, lights, pass);
    if (m_bShowHeadInfo && viewport) {
        // With a center z of 10 and an extent of 2 the anchor lies at 15.3 and the text at 16.6.
        const KVector3 anchor{m_vWorldCenter.x, m_vWorldCenter.y, m_vWorldCenter.z + m_OBB.m_vExtent.z + kHeadInfoRaise};
        float screen[4] = {};
        viewport->WorldToScreen(viewport, anchor, screen);
        DrawHeadInfo(viewport, screen[0], screen[1], anchor);
    }
    return result;
    K_GUARD_END(u"KFurnitureSkeletalMeshActor::Render")
}
