// The second sample level, "T001": mesh actors and lights, written through
// the engine's own map saver like "S000R000" (LevelWriter.cpp).
#include <filesystem>

#include "LevelWriter.h"
#include "actors/KMeshActor.h"
#include "actors/KMobileStaticMesh.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "scene/KCarrierPoint.h"
#include "scene/KLevel.h"
#include "scene/KLight.h"

namespace LevelWriter {

namespace {

constexpr int32_t kT001Size = 256;
constexpr int32_t kT001Tile = 16;

#define T001Spawn(Class, level, name, x, y, z) \
    static_cast<Class*>(T001SpawnActor(level, KRUNTIME_CLASS(Class), name, x, y, z))

KActor* T001SpawnActor(KLevelBase* level, KRuntimeClass* actorClass, const char16_t* name, float x, float y, float z) {
    KActor* actor = level->SpawnKActor(actorClass, KVector3{x, y, z}, KRotation{}, 1, 1, 0);
    if (actor) actor->SetActorName(KBasicString(name));
    return actor;
}

// A static mesh actor showing the mesh with the mesh's own materials.
KStaticMeshActor* T001Mesh(KLevelBase* level, const char16_t* name, const char16_t* mesh, float x, float y, float z) {
    auto* actor = T001Spawn(KStaticMeshActor, level, name, x, y, z);
    if (!actor) return nullptr;
    actor->m_strMeshResProp = KBasicString(mesh);
    actor->SetMeshData(KBasicString(mesh), 0);
    return actor;
}

KLightEffector* T001Effector(KLight* light, int32_t type) {
    auto* e = static_cast<KLightEffector*>(KObject::CreateObject(KRUNTIME_CLASS(KLightEffector)));
    if (!e) return nullptr;
    e->m_nType = type;
    light->m_vecpEffectors.PushBack(e);
    return e;
}

}  // namespace

int FillT001Level(KLevelBase* level) {
    if (!level) return -1;
    if (level->NewTerrain(KBasicString(kT001LevelName), kT001Tile, kT001Size, kT001Size, KBasicString(u"Grass")) != 0 ||
        !level->m_pTerrain)
        return -1;

    // The two-material cube: checker on top and two sides, translucent glass
    // on the others.
    T001Mesh(level, u"T001Cube", u"STATICMESH5000.BOX", 0.0f, 0.0f, 10.0f);

    // No mesh named: the level draws the placeholder in its place.
    T001Spawn(KStaticMeshActor, level, u"T001Placeholder", -40.0f, 0.0f, 10.0f);

    // The lamp lights its night material and shows its shine after dark.
    if (KStaticMeshActor* lamp = T001Mesh(level, u"T001Lamp", u"STATICMESH5000.BOX", 40.0f, 0.0f, 10.0f)) {
        lamp->m_bAcceptNightLight = 1;
        lamp->m_bAcceptRandomLight = 0;
        lamp->m_bShowShine = 1;
        lamp->m_vShineOffset = KVector3{0.0f, 0.0f, 15.0f};
        lamp->BuildShineActor();
    }

    // A water surface before the cube and the lamp, mirroring both.
    if (KStaticMeshActor* water = T001Mesh(level, u"T001Water", u"STATICMESH5000.SHINE", 0.0f, -40.0f, 1.0f)) {
        water->m_bUseWaterEffect = 1;
        KMeshActor::UseWaterCallBack(water);
        if (KWaterPropData* w = water->m_pWaterProp) {
            w->m_oBaseColor = KColor(255, 20, 60, 90);
            w->m_fPlaneZ = 1.0f;
            w->m_strMirrorActorNameList = u"T001Cube,T001Lamp";
        }
    }

    // A placed light that pulses, flickers and runs through two colours.
    if (auto* dynamic = T001Spawn(KDynamicLight, level, u"T001Dynamic", 20.0f, 20.0f, 30.0f)) {
        dynamic->m_oDiffuse.SetColor(1.0f, 0.8f, 0.6f, 1.0f);
        dynamic->m_fRangePty = 128.0f;
        dynamic->SetRange();
        if (KLightEffector* rhythm = T001Effector(dynamic, KLightEffector::EFFECTOR_RHYTHM)) {
            rhythm->m_fCycleTime = 1.0f;
            rhythm->m_RhythmRange = SFloatRange{0.5f, 1.0f};
        }
        if (KLightEffector* onOff = T001Effector(dynamic, KLightEffector::EFFECTOR_ONOFF)) {
            onOff->m_OnRange = SFloatRange{1.0f, 5.0f};
            onOff->m_BlinkRange = SFloatRange{0.25f, 0.5f};
        }
        if (KLightEffector* colour = T001Effector(dynamic, KLightEffector::EFFECTOR_COLOR)) {
            colour->m_fBlendRange = 0.25f;
            const KColor keys[2] = {KColor(255, 255, 64, 32), KColor(255, 32, 64, 255)};
            for (const KColor& c : keys) {
                auto* key = static_cast<KColorScale*>(KObject::CreateObject(KRUNTIME_CLASS(KColorScale)));
                if (!key) continue;
                key->m_fTime = 1.0f;
                key->m_Color = c;
                colour->m_vecpColors.PushBack(key);
            }
        }
    }

    // A static light over the placeholder.
    if (auto* fixed = T001Spawn(KStaticLight, level, u"T001Static", -40.0f, 20.0f, 30.0f)) {
        fixed->m_oDiffuse.SetColor(0.4f, 0.6f, 1.0f, 1.0f);
        fixed->m_oAmbient.SetColor(0.1f, 0.1f, 0.2f, 1.0f);
        fixed->m_fRange = 150.0f;
        fixed->m_fAttenuation1 = 0.05f;
    }

    // A group of five waving quads on the animated mesh, scattered in a disc
    // and standing on the ground; neither scaled nor turned.
    if (auto* grass = T001Spawn(KAnimMeshActor, level, u"T001Grass", -40.0f, 40.0f, 0.0f)) {
        grass->m_strMeshResProp = KBasicString(u"ANIMMESH5000.FLAG");
        grass->SetMeshData(grass->m_strMeshResProp, 0);
        grass->m_wElementNum = 5;
        grass->m_fRadius = 25.0f;
        grass->m_bUseScale = 0;
        grass->m_bUseRotate = 0;
        grass->SetElementNum();
    }

    // A box that turns about z and runs a three-node path back and forth.
    if (auto* mobile = T001Spawn(KMobileStaticMesh, level, u"T001Mobile", 40.0f, 40.0f, 10.0f)) {
        mobile->m_strMeshResProp = KBasicString(u"STATICMESH5000.BOX");
        mobile->SetMeshData(mobile->m_strMeshResProp, 0);
        CMobile& m = mobile->m_oMobile;
        m.m_bRotationEnabled = 1;
        m.m_fRotatedStartAngle = 1.0f;
        m.m_fRotatedEndAngle = 360.0f;
        m.m_fRotateSpeed = 4.0f;
        m.m_bMoveEnabled = 1;
        m.m_eMoveKind = CMobile::MOVE_PATH;
        m.m_fMoveSpeed = 1.0f;
        m.m_cNumOfPathNode = 3;
        m.m_v3dPathNode[1] = KVector3{0.0f, 20.0f, 0.0f};
        m.m_v3dPathNode[2] = KVector3{20.0f, 20.0f, 0.0f};
    }

    // A warp point with the table's effect and the door it leads to.
    if (auto* carrier = T001Spawn(KCarrierPoint, level, u"T001Carrier", -40.0f, -80.0f, 0.0f)) {
        carrier->m_strCarrierPointName = u"4203";
        carrier->m_strToCarrierPointName = u"4204";
        carrier->m_strCarrierEffectName = u"WARP.EFFECT";
    }
    if (auto* door = T001Spawn(KDoorCarrierPoint, level, u"T001Door", 40.0f, -80.0f, 0.0f)) {
        door->m_strCarrierPointName = u"4204";
        door->m_strToCarrierPointName = u"4203";
        door->m_strCarrierMeshName = u"WARP.001";
        door->CreateMesh();
    }
    return 0;
}

bool WriteT001Level(const std::filesystem::path& treeRoot, std::string* error) {
    return WriteLevel(treeRoot, kT001LevelName, &FillT001Level, true, error);
}

#undef T001Spawn

}  // namespace LevelWriter
