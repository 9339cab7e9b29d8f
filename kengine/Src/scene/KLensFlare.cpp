/*
 * Draws a lens flare as a set of textured spots whose strength fades as the light leaves the
 * screen. Init fills a fixed array with default spots and lists the same pointers in m_vecpSpots;
 * the array owns them, while the list is what Render draws from. Render projects the light, lets
 * ComputeStrength set the brightness, and passes the flare to the render interface to fill the
 * vertex stream before drawing.
 */
#include "scene/KLensFlare.h"

#include <algorithm>
#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KTexture.h"
#include "scene/KViewport.h"

IMPLEMENT_KRUNTIME_CLASS(KLensFlareSpot, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KLensFlare, KObject, 0)

namespace {

struct SLensFlareDefault {
    int32_t index;
    float size, linePos;
    KColor color;  // alpha, red, green, blue
};

const SLensFlareDefault kLensFlareDefaults[KLensFlare::kDefaultSpotCount] = {
    {0, 0.03f, 0.56f, KColor(160, 255, 255, 180)}, {0, 0.05f, 0.46f, KColor(100, 255, 160, 160)},
    {0, 0.04f, 0.30f, KColor(80, 255, 255, 80)},   {3, 0.032f, 0.22f, KColor(160, 255, 255, 120)},
    {3, 0.05f, -0.06f, KColor(200, 255, 255, 120)}, {1, 0.12f, -0.24f, KColor(90, 255, 40, 40)},
    {0, 0.07f, -0.28f, KColor(100, 255, 255, 80)}, {3, 0.10f, -0.50f, KColor(200, 255, 255, 180)},
    {1, 0.28f, -0.70f, KColor(70, 255, 180, 80)},  {2, 0.56f, -1.20f, KColor(66, 255, 255, 255)},
};

}  // namespace

void KLensFlareSpot::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KLensFlareSpot, m_nIndex, u"Texture cell", CLASSVAR_INT, u"Spot");
    K_PROPERTY(KLensFlareSpot, m_fSize, u"Size", CLASSVAR_FLOAT, u"Spot");
    K_PROPERTY(KLensFlareSpot, m_fLinePos, u"Line position", CLASSVAR_FLOAT, u"Spot");
    K_PROPERTY(KLensFlareSpot, m_oFlareColor, u"Colour", CLASSVAR_COLOR, u"Spot");
    K_GUARD_END(u"KLensFlareSpot::class_PropertiesSetup")
}

// Destroy nulls the slots it deletes, so running after it this loop deletes nothing twice.
KLensFlare::~KLensFlare() noexcept(false) {
    for (KLensFlareSpot*& spot : m_apDefaultSpot) {
        delete spot;
        spot = nullptr;
    }
}

void KLensFlare::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_VECTOR(KLensFlare, m_vecpSpots, u"KLensFlareSpot", u"Spots", u"Flare");
    K_GUARD_END(u"KLensFlare::class_PropertiesSetup")
}

void KLensFlare::Init() {
    K_GUARD_BEGIN
    KObject::Init();
    if (!m_pLensMaterialProp) {
        m_pLensMaterialProp = CreateMaterialProperity();
        if (m_pLensMaterialProp) m_pLensMaterialProp->SetFullPkgName(u"SKY.LENS");
    }
    for (int i = 0; i < kDefaultSpotCount; ++i) {
        // A filled slot is skipped, so a second Init neither leaks a spot nor lists it twice.
        if (m_apDefaultSpot[i]) continue;
        auto* spot = new KLensFlareSpot();
        spot->m_nIndex = kLensFlareDefaults[i].index;
        spot->m_fSize = kLensFlareDefaults[i].size;
        spot->m_fLinePos = kLensFlareDefaults[i].linePos;
        spot->m_oFlareColor = kLensFlareDefaults[i].color;
        m_apDefaultSpot[i] = spot;
        m_vecpSpots.PushBack(spot);
    }
    K_GUARD_END(u"KLensFlare::Init")
}

// The list is emptied before the spots are deleted, so it is not left holding dangling pointers.
void KLensFlare::Destroy() {
    K_GUARD_BEGIN
    m_vecpSpots.Resize(0);
    DestroyMaterialProperity(m_pLensMaterialProp);
    for (KLensFlareSpot*& spot : m_apDefaultSpot) {
        delete spot;
        spot = nullptr;
    }
    KObject::Destroy();
    K_GUARD_END(u"KLensFlare::Destroy")
}

// Gives full intensity on screen and falls linearly to zero at the fade distance. With width 800,
// x = 850 and a fade of 200, the overshoot is 50 and the result is 0.75 of m_fIntensity.
float KLensFlare::ComputeStrength(int32_t x, int32_t y, int32_t width, int32_t height) const {
    // Widening first keeps the negation and the subtraction from overflowing for extreme
    // coordinates.
    const int64_t dx = x < 0 ? -int64_t(x) : (x > width ? int64_t(x) - width : 0);
    const int64_t dy = y < 0 ? -int64_t(y) : (y > height ? int64_t(y) - height : 0);
    // A fade distance of zero or less becomes 1, which avoids dividing by zero.
    const float fade = m_fFadeDistance > 0.0f ? m_fFadeDistance : 1.0f;
    const float d = std::min(float(std::max(dx, dy)), fade);
    return m_fIntensity * (1.0f - d / fade);
}

int KLensFlare::Render(KViewport* viewport) {
    K_GUARD_BEGIN
    KRenderInterface* r = g_KRenderInterface;
    if (!viewport || !r || m_vecpSpots.Count() == 0) return 0;  // an empty list draws nothing
    float screen[4] = {0, 0, 0, 0};
    viewport->WorldToScreen(viewport, m_vLightPos, screen);
    const float wx = std::trunc(screen[3]);
    // The negated test also rejects NaN, which a plain wx < 0 would let through.
    if (!(wx >= 0.0f)) return 0;  // behind the camera (or no projection)
    // Converting a float outside the int32_t range is undefined, so large values are clamped to a
    // billion either way first.
    const auto clampInt = [](float f) { return int32_t(std::clamp(std::trunc(f), -1e9f, 1e9f)); };
    const int32_t x = clampInt(screen[0]), y = clampInt(screen[1]);
    const int32_t width = viewport->GetWidth(), height = viewport->GetHeight();
    const float k = ComputeStrength(x, y, width, height);
    if (r->SetLensFlareStreamBuffer(float(x), float(y), float(width), float(height), k, this) != 0) return 0;
    // Depth testing is switched off only after the last early return, so every path that disables
    // it also restores it.
    r->SetZEnable(0);
    KMaterial* material = m_pLensMaterialProp ? m_pLensMaterialProp->GetResource() : nullptr;
    // The cast gives null both for a missing material and for one that is not a texture.
    KTexture* texture = dynamic_cast<KTexture*>(material);
    r->SetLensFlareState(&texture, 0);
    r->DrawPrimitiveVB(4, 0, 2);
    // The first spot uses vertices 0 to 5 and state 0; the rest start at vertex 6 with state 1.
    // Ten spots make 18 triangles in the second draw.
    if (m_vecpSpots.Count() > 1) {
        r->SetLensFlareState(&texture, 1);
        r->DrawPrimitiveVB(4, 6, uint32_t(2 * (m_vecpSpots.Count() - 1)));
    }
    r->SetZEnable(1);
    return 0;
    K_GUARD_END(u"KLensFlare::Render")
}
