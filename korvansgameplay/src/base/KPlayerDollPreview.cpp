/*
 * Keeps a turning player model that is drawn off-screen and then copied into a window. Create
 * builds the render texture, a sun light and the doll; RenderDoll draws them into the texture, and
 * DrawTexture puts the result on screen. TickTurn changes the yaw that the next RenderDoll
 * applies, and TickEffects advances the emitters that drawing later shows. Background, effects and
 * mount are drawn by callbacks that run while the texture is still bound. Destroy ends the
 * texture, doll and lights but leaves the glow array alone.
 */
#include "base/KPlayerDollPreview.h"

#include "core/KException.h"

#include <cmath>

#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/DollRender.h"
#include "core/KColor.h"
#include "particles/KEmitterActor.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "resources/ResourceManager.h"
#include "scene/KLight.h"

// A held button only selects the state; the yaw starts moving on the following call and keeps
// moving while the state stays set, since nothing here clears it. Forward wins when both are held.
void KPlayerDollPreview::TickTurn(bool forwardHeld, bool backwardHeld) {
    if (m_nTurnState == eTurn_Forward) {
        m_nYaw += kTurnStep;
        // One subtraction is enough while the step is no larger than the range: from kYawRange - 1
        // the yaw becomes kTurnStep - 1.
        if (m_nYaw > kYawRange - 1) m_nYaw -= kYawRange;
    } else if (m_nTurnState == eTurn_Backward) {
        m_nYaw -= kTurnStep;
        // Going back from 0 gives kYawRange - kTurnStep, so the yaw stays non-negative.
        if (m_nYaw < 0) m_nYaw += kYawRange;
    } else if (forwardHeld) {
        m_nTurnState = eTurn_Forward;
    } else if (backwardHeld) {
        m_nTurnState = eTurn_Backward;
    }
}

// The matrix is built on the first call and kept; later calls return it whatever size they pass.
const KMatrix& KPlayerDollPreview::Projection(float textureWidth, float textureHeight) {
    K_GUARD_BEGIN
    if (!m_bProjection) {
        // Built here: KPerspectiveFovLHMatrix takes a horizontal angle, the
        // doll's is vertical (y scale = 1 / tan(fov / 2), x scale = y / aspect).
        const float aspect = textureHeight > 0.0f ? textureWidth / textureHeight : 1.0f;
        const float yScale = 1.0f / std::tan(kFieldOfView / 2.0f);
        for (auto& row : m_Projection.m)
            for (float& v : row) v = 0.0f;
        // A 300 by 400 texture has an aspect of 0.75, so x is scaled 1.33 times as much as y and
        // the doll keeps its proportions.
        m_Projection.m[0][0] = yScale / aspect;
        m_Projection.m[1][1] = yScale;
        // With the term in m[3][2] and w equal to view z, this maps the near plane to depth 0 and
        // the far plane to depth 1.
        m_Projection.m[2][2] = kFarPlane / (kFarPlane - kNearPlane);
        m_Projection.m[2][3] = 1.0f;
        m_Projection.m[3][2] = -kNearPlane * kFarPlane / (kFarPlane - kNearPlane);
        m_bProjection = 1;
    }
    return m_Projection;
    K_GUARD_END(u"KPlayerDollPreview::Projection")
}

// Each part is built only if it is missing, so the call can be repeated: a retry fills in what
// failed before, and existing parts keep their size and placement.
bool KPlayerDollPreview::Create(int32_t width, int32_t height, int32_t dollYaw, const char16_t* package,
                                const char16_t* object) {
    K_GUARD_BEGIN
    if (!m_pTexture) {
        m_pTexture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
        if (m_pTexture) {
            m_pTexture->Initial(width, height);
            // This is the window's own reference, which Destroy gives back.
            m_pTexture->AddRef();
            m_nTextureWidth = width;
            m_nTextureHeight = height;
            if (package && object && CResourceManager::Exists()) {
                KBasicString pkg(package), obj(object);
                uint32_t id = 0;
                // The names are stored only when registration succeeds, because Destroy reads a
                // non-empty package name as the sign that the resource manager must unload the
                // texture. Without registration the texture is still usable.
                if (CResourceManager::Instance()->AddResourceObject(pkg, obj, eResKind_Material, m_pTexture, id) == 0) {
                    m_strPackage = pkg;
                    m_strObject = obj;
                }
            }
        }
    }
    AddDollSunLight(m_vecpLight);
    if (!m_pDoll) {
        m_pDoll = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
        if (m_pDoll) {
            m_pDoll->SetPosition(KVector3{0.0f, 0.0f, 0.0f});
            // This yaw lasts until the first RenderDoll, which replaces the rotation with m_nYaw.
            m_pDoll->SetRotation(KRotation{0, 0, dollYaw});
            m_pDoll->SetupProperties();
            m_pDoll->InitProperties();
            // The player's attachment bones: head gear, cape, feet, hands,
            // face, hair and the mount's root.
            static const char16_t* const kBones[KSkeletalMeshActor::kAttachSlots] = {
                u"Link Head", u"Link Head", u"Link Head", u"Link Back", u"Link L Foot", u"Link R Foot",
                u"Link L Hand", u"Link R Hand", u"Link Head", u"Link Head", u"Bip01"};
            // The index is the attachment slot, so the table's order matters: slot 3 is Link Back,
            // the cape that TickEffects ticks by that number.
            for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot)
                m_pDoll->m_astrAttachBoneName[slot] = kBones[slot];
        }
    }
    return m_pTexture && m_pDoll;
    K_GUARD_END(u"KPlayerDollPreview::Create")
}

void KPlayerDollPreview::Destroy() {
    K_GUARD_BEGIN
    if (m_pDoll && !m_pDoll->IsDestroyed()) {
        // The loop variable is a reference to the pointer, so setting it to null clears the doll's
        // slot itself before the doll is destroyed.
        for (KActor*& attachment : m_pDoll->m_apAttachment) {
            if (attachment && !attachment->IsDestroyed()) attachment->Destroy();
            attachment = nullptr;
        }
        m_pDoll->Destroy();
    }
    m_pDoll = nullptr;
    DestroyDollLights(m_vecpLight);
    // The window's reference goes first; a registered texture is then ended
    // by the resource manager's forced unload, an unregistered one here.
    if (m_pTexture && !m_pTexture->IsDestroyed()) {
        if (m_pTexture->m_nRefCount > 0) m_pTexture->Release();
        // A count still above zero means someone else holds the texture, so it is left to them and
        // only our pointer is dropped.
        if (m_pTexture->m_nRefCount == 0) {
            if (!m_strPackage.IsEmpty() && CResourceManager::Exists())
                CResourceManager::Instance()->UnloadResource(m_strPackage, m_strObject, eResKind_Material, 1);
            // The unload may already have destroyed the texture, hence the second test.
            if (!m_pTexture->IsDestroyed()) m_pTexture->Destroy();
        }
    }
    m_strPackage = KBasicString();
    m_strObject = KBasicString();
    m_pTexture = nullptr;
    K_GUARD_END(u"KPlayerDollPreview::Destroy")
}

// The highest byte is alpha: 0x80FF4020 gives alpha 128 and colour bytes 255, 64 and 32.
KColor KPlayerDollPreview::ClearColour(uint32_t word) {
    K_GUARD_BEGIN
    return KColor{uint8_t(word >> 24), uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)};
    K_GUARD_END(u"KPlayerDollPreview::ClearColour")
}

// The target shares the eye's y and z, so the view is level and runs along the x axis: an eye at
// (200, 10, 50) looks at (0, 10, 50). The eye's x must not be 0, or eye and target coincide and
// there is no direction.
KMatrix KPlayerDollPreview::DollView(const KVector3& eye) {
    K_GUARD_BEGIN
    return KLookAtLHMatrix(eye, KVector3{0.0f, eye.y, eye.z}, KVector3{0.0f, 0.0f, 1.0f});
    K_GUARD_END(u"KPlayerDollPreview::DollView")
}

namespace {

// Serves as the context of both callbacks. It lives on RenderDoll's stack and holds plain
// pointers, so it must not be kept after the draw.
struct SBackground {
    KRenderInterface* renderer;
    const KBasicString* picture;
    uint8_t alpha;
    KPlayerDollPreview* preview;
    KSkeletalMeshActor* mount;
};

void DrawDollBackground(void* context) {
    const auto* b = static_cast<const SBackground*>(context);
    if (b->picture) KPlayerDollPreview::DrawBackground(b->renderer, *b->picture, b->alpha);
}

void DrawDollEffects(void* context) {
    auto* c = static_cast<SBackground*>(context);
    c->preview->DrawEffects();
    // The mount comes after the doll and the doll's effects, with its own
    // effects after it.
    if (!c->mount || c->mount->m_bHide || !c->preview->m_pDoll) return;
    RenderDollMount(c->mount, *c->preview->m_pDoll, c->preview->m_vecpLight);
    c->preview->DrawMountEffects(*c->mount);
}

bool LiveEmitter(const KEmitterActor* emitter) { return emitter && !emitter->IsDestroyed(); }

// Each emitter of an equipment attachment (a mesh actor's attached emitters).
template <class F>
void ForEachAttachmentEmitter(KSkeletalMeshActor& doll, F&& f) {
    for (KActor* attachment : doll.m_apAttachment) {
        // The cast also turns an empty slot into null, so one test covers empty slots and
        // attachments of other classes.
        auto* mesh = dynamic_cast<KMeshActor*>(attachment);
        if (!mesh || mesh->IsDestroyed()) continue;
        for (int32_t i = 0; i < mesh->m_vecpAttachEmitter.Count(); ++i)
            if (SAttachEmitterData* record = mesh->m_vecpAttachEmitter[i]; record && LiveEmitter(record->m_pEmitter))
                f(*record->m_pEmitter);
    }
}

// Each emitter of the doll's own attached-emitter list.
template <class F>
void ForEachDollEmitter(KSkeletalMeshActor& doll, F&& f) {
    for (int32_t i = 0; i < doll.m_vecpAttachEmitter.Count(); ++i)
        if (KEffectAttachment* record = doll.m_vecpAttachEmitter[i];
            record && !record->IsDestroyed() && LiveEmitter(record->m_pEmitter))
            f(*record->m_pEmitter);
}

}  // namespace

void KPlayerDollPreview::DrawBackground(KRenderInterface* renderer, const KBasicString& picture, uint8_t alpha) {
    K_GUARD_BEGIN
    if (!renderer || picture.IsEmpty()) return;
    const KColor white{alpha, 255, 255, 255};
    // Alpha written and the picture's own alpha states (a reference above
    // 255): the texture then holds the background's alpha, so the copy into
    // the window shows it rather than the window behind.
    renderer->DrawTile(picture, 0.0f, 0.0f, 423.0f, 298.0f, 185.0f, 226.0f, 1.25f, 1.5f, 0, &white, 1, uint32_t(-1),
                       1);
    K_GUARD_END(u"KPlayerDollPreview::DrawBackground")
}

// Returns false, without counting a render, when a part is missing or the target cannot be bound.
bool KPlayerDollPreview::RenderDoll(KRenderInterface* renderer, const KVector3& eye, const KVector3& placement,
                                    uint32_t clearWord, KSkeletalMeshActor* mount, const KBasicString* background,
                                    uint8_t alpha) {
    K_GUARD_BEGIN
    if (!renderer || !m_pTexture || !m_pDoll) return false;
    // The doll turns about the vertical by the window's yaw at the window's
    // placement: its world matrix and its frame are both built from that.
    m_pDoll->m_Pos = placement;
    m_pDoll->m_Rot = KRotation{0, 0, m_nYaw};
    m_pDoll->ComputeCurrentWorldMatrix();
    m_pDoll->RebuildActorCoords();
    m_pDoll->GetCurrentKeyFrame(0);
    const KColor clear = ClearColour(clearWord);
    const KMatrix& projection = Projection(float(m_nTextureWidth), float(m_nTextureHeight));
    SBackground context{renderer, background, alpha, this, mount};
    // The mount argument is null on purpose: the mount travels in the context instead, and
    // DrawDollEffects draws it after the doll. Passing it here too would draw it twice.
    if (!RenderDollToTexture(renderer, m_pTexture, m_pDoll, DollView(eye), projection, m_vecpLight, nullptr, &clear,
                             background ? DrawDollBackground : nullptr, &context, DrawDollEffects,
                             kRenderTargetFlag))
        return false;
    ++m_nRenders;
    return true;
    K_GUARD_END(u"KPlayerDollPreview::RenderDoll")
}

// The requested key frame is set after the frame and bones are fetched, so it is not evaluated
// here; RenderDoll fetches the key frame again before it draws.
void KPlayerDollPreview::RestartAnimation(float keyFrame) {
    K_GUARD_BEGIN
    if (!m_pDoll) return;
    m_pDoll->RestoreAnimation();
    m_pDoll->GetCurrentKeyFrame(0);
    m_pDoll->GetCurrentBonesCoords(0);
    m_pDoll->SetKeyFrame(keyFrame);
    m_pDoll->SetPossessResource(1);
    K_GUARD_END(u"KPlayerDollPreview::RestartAnimation")
}

// The size comes before the destination here but after it in DrawTile. Both scales are 1, so the
// copy is not stretched.
void KPlayerDollPreview::DrawTexture(KRenderInterface* renderer, float srcX, float srcY, float width, float height,
                                     float dstX, float dstY, uint8_t alpha) {
    K_GUARD_BEGIN
    if (!renderer || !m_pTexture) return;
    const KColor white{alpha, 255, 255, 255};
    // Alpha written, and an alpha reference above 255: alpha test, reference
    // and blending come from the render texture itself (a plain opaque copy
    // with its defaults).
    renderer->DrawTile(static_cast<KTexture*>(m_pTexture), srcX, srcY, dstX, dstY, width, height, 1.0f, 1.0f, 0, &white,
                       1, uint32_t(-1), 1);
    K_GUARD_END(u"KPlayerDollPreview::DrawTexture")
}

void KPlayerDollPreview::DrawEffects() {
    K_GUARD_BEGIN
    if (!m_pDoll) return;
    ForEachAttachmentEmitter(*m_pDoll, [this](KEmitterActor& emitter) {
        // A hidden emitter is shown just for this draw and hidden again.
        const int32_t hidden = emitter.m_bHide;
        if (hidden) emitter.SetHide(0);
        emitter.Render(nullptr, &m_vecpLight, 0);
        if (hidden) emitter.SetHide(1);
    });
    // Without a glow array the doll's own emitters are skipped as well, not only the glows.
    if (!m_ppGlow) return;
    // Unlike the attachments' emitters, these stay shown afterwards.
    auto showAndDraw = [this](KEmitterActor& emitter) {
        emitter.SetHide(0);
        emitter.Render(nullptr, &m_vecpLight, 0);
    };
    for (int32_t i = 0; i < kGlows; ++i)
        if (LiveEmitter(m_ppGlow[i])) showAndDraw(*m_ppGlow[i]);
    ForEachDollEmitter(*m_pDoll, showAndDraw);
    K_GUARD_END(u"KPlayerDollPreview::DrawEffects")
}

void KPlayerDollPreview::DrawMountEffects(KSkeletalMeshActor& mount) {
    K_GUARD_BEGIN
    ForEachDollEmitter(mount, [this](KEmitterActor& emitter) {
        emitter.SetHide(0);
        emitter.Render(nullptr, &m_vecpLight, 0);
    });
    K_GUARD_END(u"KPlayerDollPreview::DrawMountEffects")
}

void KPlayerDollPreview::TickEffects(double elapsed) {
    K_GUARD_BEGIN
    if (!m_pDoll) return;
    // The same condition as in DrawEffects, except that here it also holds back the attachments'
    // emitters. The doll's TickEmitter and the cape below run either way.
    if (m_ppGlow) {
        auto tick = [elapsed](KEmitterActor& emitter) { emitter.Tick(elapsed); };
        for (int32_t i = 0; i < kGlows; ++i)
            if (LiveEmitter(m_ppGlow[i])) tick(*m_ppGlow[i]);
        TickAttachedEmitters(*m_pDoll, elapsed);
        ForEachAttachmentEmitter(*m_pDoll, tick);
    }
    m_pDoll->TickEmitter(elapsed);
    if (KActor* cape = m_pDoll->m_apAttachment[3]; cape && !cape->IsDestroyed()) cape->Tick(elapsed);
    K_GUARD_END(u"KPlayerDollPreview::TickEffects")
}

// Takes the actor as a parameter, so it can serve a mount too, whose emitters TickEffects does not
// advance.
void KPlayerDollPreview::TickAttachedEmitters(KSkeletalMeshActor& actor, double elapsed) {
    K_GUARD_BEGIN
    ForEachDollEmitter(actor, [elapsed](KEmitterActor& emitter) { emitter.Tick(elapsed); });
    K_GUARD_END(u"KPlayerDollPreview::TickAttachedEmitters")
}
