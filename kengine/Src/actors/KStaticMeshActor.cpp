/*
 * Implements the static mesh actor: it draws a mesh section by section and adds a night light and
 * a camera-facing shine. A night light request is stored first and takes effect in a later tick,
 * possibly after a random delay; it then changes the material of the first section and enables or
 * disables the trigger targets. The shine is a second actor of the same class, owned by this one,
 * rebuilt when its names change and drawn after the actor itself. Rendering runs once per pass and
 * shares the viewport's world matrix and the render interface's light state, so both are put back
 * before it returns. The save and load methods must keep the same field order.
 */
#include "actors/KMeshActor.h"

#include "files/EngineManagers.h"

#include <algorithm>

#include "PlatformClock.h"
#include "actors/ActorManager.h"
#include "actors/KTriggerActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "resources/KResourceProperity.h"
#include "core/LogManager.h"
#include "files/Archive.h"
#include "render/KRenderInterface.h"
#include "resources/KMaterial.h"
#include "resources/KResource.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"
#include "scene/KViewport.h"
#include "scene/KWeatherController.h"

IMPLEMENT_KRUNTIME_CLASS(KStaticMeshActor, KMeshActor, 0)

namespace {

// The two values equal D3DTS_WORLD and D3DPT_TRIANGLELIST of Direct3D 9.
constexpr uint32_t kStaticMeshWorldTransform = 256;
constexpr uint32_t kStaticMeshTriangleList = 4;

// Both names must match, by default package TERRAIN and object 000. A null property counts as no
// placeholder, so callers test for null themselves.
bool StaticMeshIsPlaceholder(KMaterialProperity* property) {
    if (!property) return false;
    const KBasicString terrain = EngineSettings() ? EngineSettings()->m_strTerrainPackage : KBasicString(u"TERRAIN");
    const KBasicString zero = EngineSettings() ? EngineSettings()->m_strThreeDigit : KBasicString(u"000");
    return property->GetPkgName() == terrain && property->GetObjName() == zero;
}

KVector3 StaticMeshTurn(const KVector3& v, const KRotation& rot) {
    const KRotationMatrix m(rot);
    return KVector3{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                    v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                    v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

}  // namespace

void KStaticMeshActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KStaticMeshActor, m_bShowTip, u"提示開關", CLASSVAR_BYTEBOOL, u"提示功能");
    K_PROPERTY(KStaticMeshActor, m_strTipText, u"提示訊息", CLASSVAR_STRING, u"提示功能");
    K_PROPERTY(KStaticMeshActor, m_bAcceptNightLight, u"場編用 使用夜晚開燈", CLASSVAR_BYTEBOOL, u"日夜功能");
    K_PROPERTY(KStaticMeshActor, m_bAcceptRandomLight, u"場編用 使用接受隨機點燈", CLASSVAR_BYTEBOOL, u"日夜功能");
    K_PROPERTY_CB(KStaticMeshActor, m_strNightMaterialName, u"開燈後的貼圖", CLASSVAR_STRING, u"日夜功能",
                  &KStaticMeshActor::CallBackFunctionNightMaterial);
    K_PROPERTY_CB(KStaticMeshActor, m_bShowShine, u"場編用 使用光暈", CLASSVAR_BYTEBOOL, u"日夜功能",
                  &KStaticMeshActor::CallBackFunctionShine);
    K_PROPERTY_CB(KStaticMeshActor, m_strShineMeshName, u"場編用 光暈模型名稱", CLASSVAR_STRING, u"日夜功能",
                  &KStaticMeshActor::CallBackFunctionShine);
    K_PROPERTY_CB(KStaticMeshActor, m_strShineMaterialName, u"場編用 光暈材質名稱", CLASSVAR_STRING, u"日夜功能",
                  &KStaticMeshActor::CallBackFunctionShine);
    // Needs no callback, unlike the shine's switch and names: DrawShine reads the offset anew on
    // each draw, while the others require the shine actor to be rebuilt.
    K_PROPERTY(KStaticMeshActor, m_vShineOffset, u"場編用 光暈偏移值", CLASSVAR_VECTOR3, u"日夜功能");
    K_PROPERTY(KStaticMeshActor, m_bActiveNightLight, u"夜晚開燈的開關", CLASSVAR_BYTEBOOL, u"測試功能");
    K_PROPERTY(KStaticMeshActor, m_bAcceptSpecularLight, u"是否受反射光影響", CLASSVAR_BYTEBOOL, u"場景");
    K_GUARD_END(u"KStaticMeshActor::class_PropertiesSetup")
}

// The cast checks nothing at run time, so this callback may only be registered for this class;
// null passes through and is ignored.
void KStaticMeshActor::CallBackFunctionNightMaterial(KObject* object) {
    if (auto* actor = static_cast<KStaticMeshActor*>(object)) actor->SetNightMaterial();
}

void KStaticMeshActor::CallBackFunctionShine(KObject* object) {
    if (auto* actor = static_cast<KStaticMeshActor*>(object)) actor->BuildShineActor();
}

void KStaticMeshActor::Destroy() {
    K_GUARD_BEGIN
    if (m_pNightMaterialProp && !m_pNightMaterialProp->IsDestroyed()) m_pNightMaterialProp->Destroy();
    m_pNightMaterialProp = nullptr;
    if (m_pShineActor && !m_pShineActor->IsDestroyed()) m_pShineActor->Destroy();
    m_pShineActor = nullptr;
    KMeshActor::Destroy();
    K_GUARD_END(u"KStaticMeshActor::Destroy")
}

// The mesh property is created only when there is none yet, and before the base class sets up its
// part. The night material name is a default that loading, cloning or editing may replace later.
void KStaticMeshActor::SetupProperties() {
    K_GUARD_BEGIN
    if (!m_pMeshProp)
        m_pMeshProp = static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
    m_strNightMaterialName = u"SYS.008";
    KMeshActor::SetupProperties();
    K_GUARD_END(u"KStaticMeshActor::SetupProperties")
}

// Runs once the properties have their values, since the mesh, the night material and the shine are
// all built from names. The world matrix is computed only when the mesh could be set up.
void KStaticMeshActor::InitProperties() {
    K_GUARD_BEGIN
    KMeshActor::InitProperties();
    if (InitMeshByName(eResKind_StaticMesh)) ComputeCurrentWorldMatrix();
    BuildMaterialData();
    BuildShineActor();
    K_GUARD_END(u"KStaticMeshActor::InitProperties")
}

// Null when there is no mesh or when it is of another kind.
KStaticMesh* KStaticMeshActor::GetStaticMesh() { return dynamic_cast<KStaticMesh*>(GetMesh()); }

void KStaticMeshActor::Tick(double dt) {
    K_GUARD_BEGIN
    KMeshActor::Tick(dt);
    TickNightLight(dt);
    // The shine is ticked by its owner, and only while it is switched on.
    if (m_bShowShine && m_pShineActor && !m_pShineActor->IsDestroyed()) m_pShineActor->Tick(dt);
    K_GUARD_END(u"KStaticMeshActor::Tick")
}

// ---- night light and shine -----------------------------------------------------------------

void KStaticMeshActor::BuildMaterialData() {
    K_GUARD_BEGIN
    if (m_pNightMaterialProp && !m_pNightMaterialProp->IsDestroyed()) m_pNightMaterialProp->Destroy();
    // The previous property has been destroyed above, so a repeated call does not leave one
    // behind.
    m_pNightMaterialProp = CreateMaterialProperity();
    if (m_pNightMaterialProp) m_pNightMaterialProp->SetFullPkgName(m_strNightMaterialName);
    K_GUARD_END(u"KStaticMeshActor::BuildMaterialData")
}

// Only renames an existing property. Before BuildMaterialData has run there is nothing to do, as
// that method takes the name itself.
void KStaticMeshActor::SetNightMaterial() {
    if (m_pNightMaterialProp) m_pNightMaterialProp->SetFullPkgName(m_strNightMaterialName);
}

// Only records the wish; TickNightLight carries it out. Repeating the current request returns at
// once and so does not restart a running delay, while a changed request replaces both the wish and
// the delay.
void KStaticMeshActor::RequestNightLight(uint8_t on) {
    K_GUARD_BEGIN
    if (on == m_bNightLightRequest) return;
    float delay = 0.0f;
    // A whole number below 6, in the unit of Tick's dt, so that neighbouring actors need not
    // switch together.
    if (m_bAcceptRandomLight) delay = float(Platform::Rand() % 6);
    m_bNightLightRequest = on;
    m_fNightLightDelay = delay;
    K_GUARD_END(u"KStaticMeshActor::RequestNightLight")
}

void KStaticMeshActor::TickNightLight(double dt) {
    K_GUARD_BEGIN
    if (!m_bAcceptNightLight) return;
    // With a delay of 2 and ticks of 0.5, the fourth tick brings it to 0 and the switch happens in
    // that same tick.
    if (m_fNightLightDelay > 0.0f) {
        m_fNightLightDelay -= float(dt);
        if (m_fNightLightDelay > 0.0f) return;
    }
    // Targets are told only when the state changes, not on every tick.
    if (m_bNightLightRequest == m_bActiveNightLight) return;
    m_bActiveNightLight = m_bNightLightRequest;
    for (KTriggerActorData* data : m_vecpTriggerActorData)
        if (data && data->m_pTargetActor && !data->m_pTargetActor->IsDestroyed())
            data->m_pTargetActor->SetEnable(m_bActiveNightLight);
    K_GUARD_END(u"KStaticMeshActor::TickNightLight")
}

// With the shine switched off, an existing shine actor is left alone; Tick and DrawShine test the
// switch and pass over it.
void KStaticMeshActor::BuildShineActor() {
    K_GUARD_BEGIN
    if (!m_bShowShine) return;
    if (m_pShineActor && !m_pShineActor->IsDestroyed()) m_pShineActor->Destroy();
    m_pShineActor = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    KStaticMeshActor* shine = m_pShineActor;
    if (!shine) return;
    // Must come before SetMeshData, because it creates the mesh property of the new actor.
    shine->SetupProperties();
    shine->m_strMeshResProp = m_strShineMeshName;
    KMesh* mesh = shine->SetMeshData(m_strShineMeshName, 0);
    shine->BuildMaterialData();
    shine->m_pResourceState = CMeshActorStateRoutineWork::Instance();
    // The brightness comes from the blend colour that DrawShine computes, so lighting is off and
    // blending on.
    shine->m_bLighting = 0;
    shine->m_bEnableBlendColor = 1;
    shine->m_eOrientationMode = ORI_CAMERA;
    // Without a first material slot there is nothing to assign, but the shine actor is kept.
    if (shine->m_vecpMeshMaterialProp.Count() == 0 || !shine->m_vecpMeshMaterialProp[0]) return;
    // The name NONE selects the shine mesh's own first material; any other name is used as it is.
    if (m_strShineMaterialName != u"NONE")
        shine->m_vecpMeshMaterialProp[0]->SetFullPkgName(m_strShineMaterialName);
    else if (mesh && mesh->m_vecpMaterial.Count() > 0 && mesh->m_vecpMaterial[0])
        shine->m_vecpMeshMaterialProp[0]->SetFullPkgName(mesh->m_vecpMaterial[0]->GetFullName());
    K_GUARD_END(u"KStaticMeshActor::BuildShineActor")
}

// The shine is built last, since it reads the switch and names just copied. The result is 0 even
// for a null target.
int KStaticMeshActor::CloneProperties(KStaticMeshActor* target) {
    K_GUARD_BEGIN
    if (!target) return 0;
    target->m_bAcceptNightLight = m_bAcceptNightLight;
    target->m_bAcceptRandomLight = m_bAcceptRandomLight;
    target->m_strNightMaterialName = m_strNightMaterialName;
    target->m_bShowShine = m_bShowShine;
    target->m_strShineMeshName = m_strShineMeshName;
    target->m_strShineMaterialName = m_strShineMaterialName;
    target->m_vShineOffset = m_vShineOffset;
    target->BuildShineActor();
    return 0;
    K_GUARD_END(u"KStaticMeshActor::CloneProperties")
}

int KStaticMeshActor::PostRender(KViewport* viewport, void* lights) {
    K_GUARD_BEGIN
    const int result = KMeshActor::PostRender(viewport, lights);
    // The shine comes after the base class's work and does not affect the returned result.
    if (PossessResource()) DrawShine(viewport, lights);
    return result;
    K_GUARD_END(u"KStaticMeshActor::PostRender")
}

void KStaticMeshActor::DrawShine(KViewport* viewport, void* lights, bool onlyAtNight) {
    if (!m_bShowShine || !m_pShineActor || m_pShineActor->IsDestroyed() || (onlyAtNight && !m_bActiveNightLight) ||
        !viewport)
        return;
    // The offset is given in the actor's own axes, so it is turned with the actor before the
    // position is added.
    const KVector3 position = StaticMeshTurn(m_vShineOffset, m_Rot) + m_Pos;
    m_pShineActor->SetPosition(position);
    KVector3 d = position - viewport->m_Pos;
    const float distance = d.Length();
    d.Normalize();
    const KVector3 v = viewport->GetDir(0);
    if (distance > kShineFarDistance) return;
    float fade = 1.0f, bias = -0.004f;
    // Full strength up to the near distance, then a linear loss over 1000 units: 250 units beyond
    // it, fade is 0.75. Far shines also get a weaker depth bias.
    if (distance > kShineNearDistance) {
        fade = 1.0f - (distance - kShineNearDistance) / 1000.0f;
        bias = -0.0002f;
    }
    if (g_KRenderInterface) g_KRenderInterface->SetDepthBias(bias);
    // The shine shows only when the camera looks almost straight at it. For a unit view direction,
    // a dot product of 0.8 or less gives 0, 0.9 gives 0.5 and 1.0 gives 1.
    const float g = std::max(0.0f, (v.Dot(d) - 0.8f) * 5.0f);
    // With g at 0.5 and fade at 0.75, 95.6 is cut to 95, or 0x5F, and the blend colour becomes
    // 0x5F5F5FFF: grey in the three upper bytes and a fixed 0xFF in the lowest.
    const uint32_t grey = uint32_t(int32_t(g * 255.0f * fade)) & 0xFFu;
    m_pShineActor->m_BlendColor = 0xFFu | (grey << 8) | (grey << 16) | (grey << 24);
    if (g_KRenderInterface) g_KRenderInterface->ApplyParticleState(1);
    m_pShineActor->Render(viewport, lights, kRenderModeAll);
    // Particle state and depth bias belong to the shared render interface, so they are reset or
    // later draws would inherit them.
    if (g_KRenderInterface) {
        g_KRenderInterface->ApplyParticleState(0);
        g_KRenderInterface->SetDepthBias(0.0f);
    }
}

// ---- resources -----------------------------------------------------------------------------

void KStaticMeshActor::OnUpdateBuildInfo(double dt) {
    K_GUARD_BEGIN
    KMesh* mesh = GetMesh();
    if (mesh) {
        FillMissingMaterialSlots(mesh);
        // One section with a loaded material that is no placeholder keeps the actor visible. A
        // mesh with no sections is hidden as well, because the loop never clears the flag.
        bool hide = true;
        for (const SMeshSection& section : mesh->m_vecSection) {
            const int32_t index = int32_t(section.m_dwMaterialIndex);
            if (index < 0 || index >= m_vecpMeshMaterialProp.Count()) continue;
            KMaterialProperity* p = m_vecpMeshMaterialProp[index];
            if (!p || !p->DirectGetResource() || StaticMeshIsPlaceholder(p)) continue;
            hide = false;
            break;
        }
        if (hide) SetHide(1);
        RefileWithMesh(mesh);
        if (g_KRenderInterface) g_KRenderInterface->SetStaticStreamBuffer(&mesh->m_StreamBuffer);
    }
    m_byAlphaLevel = 0;
    KMeshActor::OnUpdateBuildInfo(dt);
    K_GUARD_END(u"KStaticMeshActor::OnUpdateBuildInfo")
}

// ---- drawing -------------------------------------------------------------------------------

int KStaticMeshActor::Render(KViewport* viewport, void* lights, int32_t pass) {
    // Draws the sections that belong to the given pass. The main pass leaves alpha sections to the
    // alpha pass, the depth passes go to RenderDepth, and drawing everything at once applies
    // neither alpha filter.
    K_GUARD_BEGIN
    if (!BeginSectionRender(pass)) return 0;
    KSceneMap* scene = m_pLevel ? m_pLevel->m_pSceneMap : nullptr;
    KMeshActor::Render(viewport, lights, pass);
    KStaticMesh* mesh = GetStaticMesh();
    KRenderInterface* r = g_KRenderInterface;
    if (!mesh || !r) return 0;

    // Stands in for the viewport's matrix when there is no viewport, so the code below can write
    // through the reference either way.
    KMatrix ownKept;
    KMatrix& viewMatrix = viewport ? viewport->m_matWorld : ownKept;
    // Taken before the viewport's matrix is overwritten with the actor's own; every way out from
    // here on has to write it back.
    const KMatrix kept = viewMatrix;
    viewMatrix = m_matWorld;
    r->SetTransform(kStaticMeshWorldTransform, &m_matWorld);
    auto restore = [&]() {
        viewMatrix = kept;
        if (m_bDepthOnly) r->SetTransform(kStaticMeshWorldTransform, &kept);
    };
    // Leaves before any light is switched on, so only the matrix has to be restored.
    if (pass == kRenderModeDepth || pass == kRenderModeDepthAlpha) {
        r->RenderDepth(mesh, &m_vecpMeshMaterialProp);
        restore();
        return 0;
    }
    // An actor drawn in the main pass (or all at once) counts once for the
    // debug overlay; its alpha pass is the same actor again.
    if (pass != kRenderModeAlpha) ++g_EngineStats.m_nStaticMeshActorCount;
    KLevelBase* level = m_pLevel;
    // The engine setting, the active level and the actor must all allow it. Once enabled, it is
    // switched off again on both ways out below.
    const bool specular = EngineSettings() && EngineSettings()->m_bSpecularLight && g_pActiveLevel &&
                          g_pActiveLevel->m_bUseSpecularLight && m_bAcceptSpecularLight;
    if (specular) r->EnableSpecularLight(1);
    PrepareSectionLights(viewport, lights);
    KWeatherController* weather = level ? level->m_pWeatherController : nullptr;
    const bool staticSun = m_bLighting && level && level->m_nLightStyle == 1 && weather;
    // Called with no elapsed time and a 1; the matching call with 0 must follow before the method
    // returns.
    if (staticSun) weather->TickSunLight(0.0, 1);
    r->SetStaticStreamBuffer(&mesh->m_StreamBuffer);
    FillMissingMaterialSlots(mesh);

    int result = 0;
    // Position in the optional materials, moved on only when an entry matches a section. The
    // entries must therefore follow section order: for materials 0, 2, 5 the list 2, 5 matches
    // twice, but 5, 2 would match only 5.
    int32_t cursor = 0;
    bool queued = false;
    const int32_t sections = mesh->m_vecSection.Count();
    for (int32_t i = 0; i < sections; ++i) {
        const SMeshSection& section = mesh->m_vecSection[i];
        const bool last = i == sections - 1;
        const int32_t index = int32_t(section.m_dwMaterialIndex);
        if (index < 0 || index >= m_vecpMeshMaterialProp.Count()) continue;
        KMaterialProperity* property = m_vecpMeshMaterialProp[index];
        KMaterial* material = property ? property->GetResource() : nullptr;
        if (!material || StaticMeshIsPlaceholder(property)) continue;
        // The actor is handed to the scene once, however many alpha sections it has; the sections
        // themselves are skipped here.
        if (pass == kRenderModeMain && material->IsAlphaTexture()) {
            if (scene && !queued) scene->ProcessAlphaActor(this);
            queued = true;
            continue;
        }
        if (pass == kRenderModeAlpha && !material->IsAlphaTexture()) continue;
        // Every section that gets this far counts for the debug overlay,
        // drawn or not.
        g_EngineStats.m_nStaticMeshTriangleCount += int32_t(section.m_dwPrimitiveCount);
        if (cursor < m_vecpOptionMaterialData.Count()) {
            KOptionalMaterialData* option = m_vecpOptionMaterialData[cursor];
            if (option && option->m_nMaterialIndex == index) {
                ++cursor;
                const bool water = m_bUseWaterEffect && EngineSettings() && EngineSettings()->m_bWaterEffect;
                const bool bump = EngineSettings() && EngineSettings()->m_bBump;
                // An effect draws the section itself, so the plain draw below is skipped.
                if (water || bump) {
                    if (m_bUseWaterEffect)
                        r->WaterProcess(0, this, mesh, i, option->m_pMaterialProp, 0);
                    else
                        r->BumpProcess(0, mesh, i, property, option->m_pMaterialProp, 0);
                    continue;
                }
                // Such a section is meant to appear only with its effect, and none ran.
                if (option->m_eShowType == KOptionalMaterialData::SHOW_WITH_EFFECT) continue;
            }
        }
        SetSectionLighting(r);
        bool skyBlend = false;
        uint8_t keptEnable = m_bEnableBlendColor;
        uint32_t keptBlend = m_BlendColor;
        // While the mark or the hit flash is shown, the current blend colour stays and the sky
        // colour is not mixed in.
        if (!m_bDisplayMark && !m_bHitFlash) {
            CalculateBlendColorInTime();
            KWeatherController* sky = g_pActiveLevel ? g_pActiveLevel->m_pWeatherController : nullptr;
            if (material->m_bAcceptSkyColorBlend && sky) {
                // Saved again because CalculateBlendColorInTime may just have changed them;
                // restoring the earlier values would undo that step.
                keptEnable = m_bEnableBlendColor;
                keptBlend = m_BlendColor;
                uint32_t color = 0;
                sky->GetSkyColor(color);
                SetBlendColor(1, color, sky->GetSkyColorAlpha());
                skyBlend = true;
            }
        }
        // Has to follow the sky blend, whose colour it passes on. The section colour applies to
        // the last section only.
        SetSectionTextureFactor(r, m_bUseSectionColor && last, m_BlendColor);
        // The night material replaces that of section 0 alone. Until it is available that section
        // is not drawn, and the loop goes on with the next.
        if (m_bActiveNightLight && i == 0) {
            KMaterial* night = m_pNightMaterialProp ? m_pNightMaterialProp->GetResource() : nullptr;
            if (!night) {
                if (skyBlend) {
                    m_bEnableBlendColor = keptEnable;
                    m_BlendColor = keptBlend;
                }
                continue;
            }
            r->SetCurrentState(viewport, night, nullptr);
        } else if (r->SetCurrentState(viewport, material, nullptr) == -1) {
            if (skyBlend) {
                m_bEnableBlendColor = keptEnable;
                m_BlendColor = keptBlend;
            }
            if (staticSun) weather->TickSunLight(0.0, 0);
            if (specular) r->EnableSpecularLight(0);
            viewMatrix = kept;
            return -1;
        }
        // Colour writes are off for this draw alone, which leaves only its depth.
        if (m_bDepthOnly) r->ColorWriteEnable(0);
        result = r->DrawPrimitiveIB(kStaticMeshTriangleList, 0, 0, section.m_dwVertexCount, section.m_dwStartIndex,
                                    section.m_dwPrimitiveCount, 1);
        if (m_bDepthOnly) r->ColorWriteEnable(1);
        if (skyBlend) {
            m_bEnableBlendColor = keptEnable;
            m_BlendColor = keptBlend;
        }
    }
    if (staticSun) weather->TickSunLight(0.0, 0);
    if (specular) r->EnableSpecularLight(0);
    restore();
    // The result of the last section drawn here, or 0 if none was.
    return result;
    K_GUARD_END(u"KStaticMeshActor::Render")
}

// ---- the level actor record --------------------------------------------------------------

int KStaticMeshActor::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    // The base class's part comes first, then these fields in exactly the order in which
    // LoadActorProperties reads them. A field added here must be added there at the same place.
    KMeshActor::SaveActorProperties(archive);
    archive->SaveU8(m_bAcceptNightLight);
    archive->SaveU8(m_bAcceptRandomLight);
    archive->SaveU8(m_bActiveNightLight);
    archive->KWStringSave(m_strNightMaterialName);
    archive->SaveU8(m_bAcceptSpecularLight);
    archive->SaveU8(m_bShowTip);
    archive->KWStringSave(m_strTipText);
    archive->SaveU8(m_bShowShine);
    archive->SaveF32(m_vShineOffset.x);
    archive->SaveF32(m_vShineOffset.y);
    archive->SaveF32(m_vShineOffset.z);
    archive->KWStringSave(m_strShineMeshName);
    archive->KWStringSave(m_strShineMaterialName);
    return 0;
    K_GUARD_END(u"KStaticMeshActor::SaveActorProperties")
}

int KStaticMeshActor::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    if (KMeshActor::LoadActorProperties(archive) != 0) return -1;
    // Everything is read into locals first, so a record that ends early leaves this class's fields
    // as they were; the base class's part has already been loaded by then.
    uint8_t night = 0, random = 0, active = 0, specular = 0, tip = 0, shine = 0;
    KBasicString nightMaterial, tipText, shineMesh, shineMaterial;
    float offset[3] = {};
    const bool ok = archive->LoadU8(night) && archive->LoadU8(random) && archive->LoadU8(active) &&
                    archive->KWStringLoadChecked(nightMaterial) == 0 && archive->LoadU8(specular) &&
                    archive->LoadU8(tip) && archive->KWStringLoadChecked(tipText) == 0 && archive->LoadU8(shine) &&
                    archive->LoadF32(offset[0]) && archive->LoadF32(offset[1]) && archive->LoadF32(offset[2]) &&
                    archive->KWStringLoadChecked(shineMesh) == 0 && archive->KWStringLoadChecked(shineMaterial) == 0;
    if (!ok) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KStaticMeshActor::LoadActorProperties %s: the record is cut short\n",
                                            m_ActorName);
        return -1;
    }
    // Only values are stored here. The night material and the shine are built from them in
    // InitProperties.
    m_bAcceptNightLight = night;
    m_bAcceptRandomLight = random;
    m_bActiveNightLight = active;
    m_strNightMaterialName = nightMaterial;
    m_bAcceptSpecularLight = specular;
    m_bShowTip = tip;
    m_strTipText = tipText;
    m_bShowShine = shine;
    m_vShineOffset = KVector3{offset[0], offset[1], offset[2]};
    m_strShineMeshName = shineMesh;
    m_strShineMaterialName = shineMaterial;
    return 0;
    K_GUARD_END(u"KStaticMeshActor::LoadActorProperties")
}
