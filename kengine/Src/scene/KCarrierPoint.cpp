/*
 * Places carrier points in a scene, the spots that send an actor on to another named point, and
 * keeps the text table that describes them. A point's fields come from the map archive; once they
 * are read, the point adds a record of itself to the active level. The table, held by
 * CCarrierPoint, is keyed by the number at the start of a point's name, and a point started in a
 * level looks its row up there. In the other direction SetCarrierPoint copies an actor into the
 * table, and SaveCarrierPointInfo writes the table out. One kind of point shows an emitter and the
 * other a mesh; each owns that helper actor and destroys it with itself.
 */
#include "scene/KCarrierPoint.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/KMissingNames.h"
#include "PlatformPath.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "core/LogManager.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "actors/ActorManager.h"
#include "actors/KMesh.h"
#include "actors/KMeshActor.h"
#include "resources/KResourceProperity.h"
#include "files/Archive.h"
#include "particles/KEmitterActor.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KSceneMap.h"

IMPLEMENT_KRUNTIME_CLASS(KCarrierPointBase, KActor, 1)
IMPLEMENT_KRUNTIME_CLASS(KCarrierPoint, KCarrierPointBase, 1)
IMPLEMENT_KRUNTIME_CLASS(KDoorCarrierPoint, KCarrierPointBase, 1)

// ---- the carrier point actors --------------------------------------------------------------

namespace {

// In this pass the two visible kinds of point only hand themselves to the scene map's
// ProcessAlphaActor. Their own drawing is done when Render is called with another pass value.
constexpr int32_t kCarrierPassMain = 1;

// Spawns an effect of the point through the mesh actors' emitter spawn (the
// emitter manager; tests record it).
KEmitterActor* CarrierSpawnEffect(const KVector3& position, const KBasicString& name, KActor* owner) {
    // An empty name and the literal NONE both mean no effect, so callers must take a null result
    // as normal. The comparison is with upper-case NONE, which is one reason names are upper-cased
    // on load.
    if (name.Length() == 0 || name == KBasicString(u"NONE")) return nullptr;
    KMeshActor::SpawnEmitterFn spawn = KMeshActor::s_pfnSpawnEmitter ? KMeshActor::s_pfnSpawnEmitter
                                                                      : &KMeshActor::SpawnEmitterThroughManager;
    // Must be a named local: it then lives until the return and spans the spawn call below. An
    // unnamed temporary would be gone before the spawn began.
    KMissingNameAsker naming(u"KCarrierPoint");
    return spawn(position, name, owner, false);
}

}  // namespace

void KCarrierPointBase::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KCarrierPointBase, m_strCarrierPointName, u"傳送點名稱", CLASSVAR_STRING, u"傳送點資訊");
    K_PROPERTY(KCarrierPointBase, m_strToCarrierPointName, u"至傳送點名稱", CLASSVAR_STRING, u"傳送點資訊");
    K_PROPERTY(KCarrierPointBase, m_strCarrierPointComment, u"傳送點註解", CLASSVAR_STRING, u"傳送點資訊");
    K_PROPERTY(KCarrierPointBase, m_bShow, u"是否有外顯", CLASSVAR_BOOL, u"傳送點資訊");
    // The rotation for the actor that has been carried, not for the point itself. SetCarrierPoint
    // copies it into the table record as m_rotArrival.
    K_PROPERTY(KCarrierPointBase, m_rotToKActorRotate, u"傳送後KActor的角度", CLASSVAR_ROTATOR, u"傳送點資訊");
    // Both sizes go into the collision box, so a change of either one runs SetBounding. The plain
    // properties above are only stored.
    K_PROPERTY_CB(KCarrierPointBase, m_byXSize, u"X Size", CLASSVAR_BYTE, u"傳送點資訊",
                  &KCarrierPointBase::SetBoundingBoxCallBackFunction);
    K_PROPERTY_CB(KCarrierPointBase, m_byYSize, u"Y Size", CLASSVAR_BYTE, u"傳送點資訊",
                  &KCarrierPointBase::SetBoundingBoxCallBackFunction);
    K_PROPERTY(KCarrierPointBase, m_byFloor, u"樓層(1 or 2)", CLASSVAR_BYTE, u"傳送點資訊");
    K_GUARD_END(u"KCarrierPointBase::class_PropertiesSetup")
}

// A new effect name needs a new emitter and goes to SetCarrierEffect. A new offset or rotation
// only moves the emitter already there, through SetEffectInfo.
void KCarrierPoint::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KCarrierPoint, m_strCarrierEffectName, u"CarrierEffectName", CLASSVAR_STRING, u"CarrierEffectName",
                  &KCarrierPoint::SetCarrierEffectCallBackFunction);
    K_PROPERTY_CB(KCarrierPoint, m_vOffsetPos, u"EffectPos", CLASSVAR_VECTOR3, u"Actor", &KCarrierPoint::CallBackFunction);
    K_PROPERTY_CB(KCarrierPoint, m_oOffsetRot, u"EffectRot", CLASSVAR_ROTATOR, u"Actor", &KCarrierPoint::CallBackFunction);
    K_GUARD_END(u"KCarrierPoint::class_PropertiesSetup")
}

void KDoorCarrierPoint::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KDoorCarrierPoint, m_strCarrierMeshName, u"StaticMesh", CLASSVAR_STRING, u"StaticMesh",
                  &KDoorCarrierPoint::SetCarrierCallBackFunction);
    K_GUARD_END(u"KDoorCarrierPoint::class_PropertiesSetup")
}

// Reads the number at the start of a name and ignores what follows it: " 1601ab" gives 1601.
// Blanks and tabs may come first, then one minus sign. A name without leading digits gives 0, the
// same answer as a number too large, so 0 can't be told from "no id" by the result alone.
uint32_t KCarrierPointBase::PointIdOf(const KBasicString& name) {
    const std::u16string_view text = name.View();
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && text[i] == u'-') {
        negative = true;
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Tested after each digit, so value never passes ten times the 32-bit limit and the 64-bit
        // sum can't overflow, however long the digits run. 4294967295 is still accepted,
        // 4294967296 gives 0.
        if (value > int64_t(UINT32_MAX)) return 0;  // beyond 32 bits
    }
    if (negative) {
        // A negative number must fit a signed 32-bit integer and is then wrapped to unsigned: "-5"
        // becomes 4294967291, while "-2147483649" gives 0.
        if (value > int64_t(INT32_MAX) + 1) return 0;
        return uint32_t(-value);
    }
    return uint32_t(value);
}

// The property system hands over a plain KObject, and the cast isn't checked at run time. This
// function may therefore be registered only for properties of KCarrierPointBase and classes
// derived from it.
void KCarrierPointBase::SetBoundingBoxCallBackFunction(KObject* object) {
    K_GUARD_BEGIN
    if (auto* point = static_cast<KCarrierPointBase*>(object)) point->SetBounding();
    K_GUARD_END(u"KCarrierPointBase::SetBoundingBoxCallBackFunction")
}

void KCarrierPointBase::SetupProperties() {
    K_GUARD_BEGIN
    KActor::SetupProperties();
    // Set after the base call, so that a default given there can't replace it.
    m_bCollision = 1;
    K_GUARD_END(u"KCarrierPointBase::SetupProperties")
}

void KCarrierPointBase::InitProperties() {
    K_GUARD_BEGIN
    KActor::InitProperties();
    // The box is built from the byte sizes, with kHeightBase added to Y Size, so a Y Size of 0
    // still leaves that base height. SetBounding must use the same formula, or a point would
    // change its box on the first edit.
    SetupCollectionData(float(m_byXSize), float(m_byYSize) + kHeightBase);
    K_GUARD_END(u"KCarrierPointBase::InitProperties")
}

void KCarrierPointBase::SetBounding() {
    K_GUARD_BEGIN
    KLevelBase* level = m_pLevel;
    if (!level) return;
    // The order matters: the point leaves the level, gets its new box, and is registered again.
    // The level thus never holds it registered while the box changes. Without a level nothing is
    // done here; InitProperties builds the box from the stored sizes.
    level->UnRegKActor(this);
    SetupCollectionData(float(m_byXSize), float(m_byYSize) + kHeightBase);
    level->RegKActor(this, 1);
    K_GUARD_END(u"KCarrierPointBase::SetBounding")
}

// A point can be hit only while it is enabled and names a target. One with an empty target name
// serves as a place of arrival alone.
int KCarrierPointBase::IsIntersectable() {
    K_GUARD_BEGIN
    return (m_strToCarrierPointName.Length() > 0 && m_bEnableCarrier) ? 1 : 0;
    K_GUARD_END(u"KCarrierPointBase::IsIntersectable")
}

int KCarrierPointBase::Render(KViewport* viewport, void*, int32_t) {
    K_GUARD_BEGIN
    if (m_bDrawBoundingBox || m_bDisplayMark) DrawBoundingBox(viewport);
    return 0;
    K_GUARD_END(u"KCarrierPointBase::Render")
}

int KCarrierPointBase::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance,
                                      KVector3& outPoint, float maxDistance, int32_t mode, KVector3& outNormal) {
    K_GUARD_BEGIN
    const int hit = KActor::CheckIntersect(origin, direction, outDistance, outPoint, maxDistance, mode, outNormal);
    if (!hit) return 0;
    // Wherever the ray meets the box, the point reported is the middle of the box in x and y at
    // the actor's own height. Distance and normal stay those of the real hit, so outPoint need not
    // lie on the ray.
    outPoint = KVector3{m_vWorldCenter.x, m_vWorldCenter.y, m_Pos.z};
    return hit;
    K_GUARD_END(u"KCarrierPointBase::CheckIntersect")
}

void KCarrierPointBase::Destroy() {
    K_GUARD_BEGIN
    // The level keeps the records after the point is gone: none may point at it.
    for (KLevelBase* level : {static_cast<KLevelBase*>(g_pActiveLevel), m_pLevel}) {
        if (!level) continue;
        for (SCarrierPointInfo* record : level->m_vecpCarrierPointInfo)
            if (record && record->m_pActor == this) record->m_pActor = nullptr;
    }
    KActor::Destroy();
    K_GUARD_END(u"KCarrierPointBase::Destroy")
}

int KCarrierPointBase::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    KActor::SaveActorProperties(archive);
    archive->KWStringSave(m_strCarrierPointName);
    // The loader reads this word between the two names, so it has to be written even though its
    // value isn't used. Dropping it would shift every later field.
    archive->SaveU32(0);  // reserved
    archive->KWStringSave(m_strToCarrierPointName);
    archive->KWStringSave(m_strCarrierPointComment);
    archive->SaveU32(uint32_t(m_bShow));
    archive->SaveI32(m_rotToKActorRotate.roll);
    archive->SaveI32(m_rotToKActorRotate.pitch);
    archive->SaveI32(m_rotToKActorRotate.yaw);
    archive->SaveU8(m_byXSize);
    archive->SaveU8(m_byYSize);
    archive->SaveU8(m_byFloor);
    return 0;
    K_GUARD_END(u"KCarrierPointBase::SaveActorProperties")
}

int KCarrierPointBase::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    if (!archive) return -1;
    if (KActor::LoadActorProperties(archive) != 0) return -1;
    // Everything is read into locals first and copied to the members only when the whole run
    // succeeded. A record cut short leaves this class's fields as they were and registers nothing.
    // The order must mirror SaveActorProperties field by field.
    KBasicString name, target, comment;
    uint32_t reserved = 0, show = 0;
    KRotation facing;
    uint8_t x = 0, y = 0, floor = 0;
    const bool ok = archive->KWStringLoadChecked(name) == 0 && archive->LoadU32(reserved) &&
                    archive->KWStringLoadChecked(target) == 0 && archive->KWStringLoadChecked(comment) == 0 &&
                    archive->LoadU32(show) && archive->LoadI32(facing.roll) && archive->LoadI32(facing.pitch) &&
                    archive->LoadI32(facing.yaw) && archive->LoadU8(x) && archive->LoadU8(y) && archive->LoadU8(floor);
    if (!ok) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KCarrierPointBase::LoadActorProperties %s: the record is cut short\n",
                                            m_ActorName);
        return -1;
    }
    m_strCarrierPointName = name;
    m_strToCarrierPointName = target;
    m_strCarrierPointComment = comment;
    m_bShow = int32_t(show);
    m_rotToKActorRotate = facing;
    m_byXSize = x;
    m_byYSize = y;
    m_byFloor = floor;
    // Has to follow the assignments above, since the record for the level is filled from the
    // members.
    RegisterCarrierPoint();
    return 0;
    K_GUARD_END(u"KCarrierPointBase::LoadActorProperties")
}

// Builds a new record from the current fields and gives it to the active level. It doesn't look
// for an earlier record of this actor, so each call adds another one. An unreadable name is logged
// but still registered, with id 0.
void KCarrierPointBase::RegisterCarrierPoint() {
    const uint32_t id = PointIdOf(m_strCarrierPointName);
    if (id == 0 && m_strCarrierPointName.Length() > 0)
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory, u"carrier point \"%s\" has no point id\n",
                                            m_strCarrierPointName);
    KLevel* level = g_pActiveLevel;
    if (!level) return;
    auto* record = new SCarrierPointInfo;
    record->m_dwPointId = id;
    record->m_strName = m_strCarrierPointName;
    record->m_strTargetName = m_strToCarrierPointName;
    record->m_strComment = m_strCarrierPointComment;
    record->m_bShow = m_bShow;
    record->m_vPos = m_Pos;
    record->m_pActor = this;
    // The flag isn't part of the actor's archive; it comes from the table row with the same id, if
    // there is one. Only the low 16 bits are taken: 0x10001 gives 1.
    if (level->m_pCarrierPoint)
        if (const SCarrierPointInfo* row = level->m_pCarrierPoint->GetCarrierPointInfo(id))
            record->m_nFlag = row->m_nFlag & 0xFFFF;
    level->AddCarrierPointInfo(record);
}

// ---- KCarrierPoint ----

void KCarrierPoint::UpperCaseLatin(KBasicString& text) {
    std::u16string upper(text.View());
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    text = KBasicString(std::u16string_view(upper));
}

void KCarrierPoint::SetCarrierEffectCallBackFunction(KObject* object) {
    K_GUARD_BEGIN
    if (auto* point = static_cast<KCarrierPoint*>(object)) point->SetCarrierEffect();
    K_GUARD_END(u"KCarrierPoint::SetCarrierEffectCallBackFunction")
}

void KCarrierPoint::CallBackFunction(KObject* object) {
    K_GUARD_BEGIN
    if (auto* point = static_cast<KCarrierPoint*>(object)) point->SetEffectInfo();
    K_GUARD_END(u"KCarrierPoint::CallBackFunction")
}

void KCarrierPoint::SetupProperties() {
    K_GUARD_BEGIN
    m_strCarrierEffectName = u"";
    K_GUARD_END(u"KCarrierPoint::SetupProperties")
}

// The effect shown at start is the one named in the level's table row for this point, not
// m_strCarrierEffectName. The point's name and the level's table must therefore be in place before
// this runs. Without a level, a table or a row the point simply has no emitter, which the other
// methods allow for.
void KCarrierPoint::InitProperties() {
    K_GUARD_BEGIN
    KCarrierPointBase::InitProperties();
    KLevel* level = g_pActiveLevel;
    const SCarrierPointInfo* row = level && level->m_pCarrierPoint
                                       ? level->m_pCarrierPoint->GetCarrierPointInfo(PointIdOf(m_strCarrierPointName))
                                       : nullptr;
    if (!row) return;
    m_pCarrierEffect = CarrierSpawnEffect(m_Pos + m_vOffsetPos, row->m_strEffectName, this);
    if (!m_pCarrierEffect) return;
    // The emitter is made anew by the point itself, so it is kept out of the saved map. Otherwise
    // a loaded map would hold a second one beside it.
    m_pCarrierEffect->m_bEnableToSaveInMap = 0;
    m_pCarrierEffect->SetRotation(m_oOffsetRot);
    m_pCarrierEffect->UpdatepCollectionData();
    m_pCarrierEffect->m_bFreeResource = 0;
    K_GUARD_END(u"KCarrierPoint::InitProperties")
}

// Replaces the emitter after the effect name was changed. An empty name or NONE returns before the
// present emitter is touched. If the spawn fails, the pointer is left null, not pointing at the
// destroyed emitter.
void KCarrierPoint::SetCarrierEffect() {
    K_GUARD_BEGIN
    if (m_strCarrierEffectName.Length() == 0 || m_strCarrierEffectName == KBasicString(u"NONE")) return;
    if (m_pCarrierEffect && !m_pCarrierEffect->IsDestroyed()) m_pCarrierEffect->Destroy();
    m_pCarrierEffect = CarrierSpawnEffect(m_Pos, m_strCarrierEffectName, this);
    if (!m_pCarrierEffect) return;
    m_pCarrierEffect->m_bEnableToSaveInMap = 0;
    // The emitter was spawned at the point's bare position; the offset is added here, and then its
    // collision data is brought up to date with the new place.
    m_pCarrierEffect->SetPosition(m_Pos + m_vOffsetPos);
    m_pCarrierEffect->SetRotation(m_oOffsetRot);
    m_pCarrierEffect->UpdatepCollectionData();
    K_GUARD_END(u"KCarrierPoint::SetCarrierEffect")
}

void KCarrierPoint::SetEffectInfo() {
    K_GUARD_BEGIN
    if (!m_pCarrierEffect) return;
    m_pCarrierEffect->SetPosition(m_Pos + m_vOffsetPos);
    m_pCarrierEffect->SetRotation(m_oOffsetRot);
    m_pCarrierEffect->UpdatepCollectionData();
    K_GUARD_END(u"KCarrierPoint::SetEffectInfo")
}

// Lets go of the emitter when it is removed from elsewhere, so that Render and Destroy don't use a
// dead pointer. Another actor's emitter is ignored.
void KCarrierPoint::EraseEmitter(KActor* emitter) {
    K_GUARD_BEGIN
    if (emitter && emitter == m_pCarrierEffect) m_pCarrierEffect = nullptr;
    K_GUARD_END(u"KCarrierPoint::EraseEmitter")
}

int KCarrierPoint::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (!m_bEnableCarrier) {
        // The emitter is an actor of its own, so leaving this method early wouldn't stop it from
        // showing; it has to be hidden. The call with 0 below brings it back once the point is
        // enabled again.
        if (m_pCarrierEffect) m_pCarrierEffect->SetHide(1);
        return 0;
    }
    if (m_pCarrierEffect) m_pCarrierEffect->SetHide(0);
    if (pass == kCarrierPassMain) {
        if (m_pLevel && m_pLevel->m_pSceneMap) m_pLevel->m_pSceneMap->ProcessAlphaActor(this);
        return 0;
    }
    KCarrierPointBase::Render(viewport, lights, pass);
    return 0;
    K_GUARD_END(u"KCarrierPoint::Render")
}

void KCarrierPoint::Destroy() {
    K_GUARD_BEGIN
    if (m_pCarrierEffect && !m_pCarrierEffect->IsDestroyed()) m_pCarrierEffect->Destroy();
    m_pCarrierEffect = nullptr;
    KCarrierPointBase::Destroy();
    K_GUARD_END(u"KCarrierPoint::Destroy")
}

int KCarrierPoint::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    const int result = KCarrierPointBase::SaveActorProperties(archive);
    // The base has already returned -1 for a null archive, and that result is passed on.
    if (!archive) return result;
    // Changes the actor's own name too, not just the text written. After a save the property holds
    // the upper-case form.
    UpperCaseLatin(m_strCarrierEffectName);
    archive->KWStringSave(m_strCarrierEffectName);
    archive->SaveF32(m_vOffsetPos.x);
    archive->SaveF32(m_vOffsetPos.y);
    archive->SaveF32(m_vOffsetPos.z);
    archive->SaveI32(m_oOffsetRot.roll);
    archive->SaveI32(m_oOffsetRot.pitch);
    archive->SaveI32(m_oOffsetRot.yaw);
    return result;
    K_GUARD_END(u"KCarrierPoint::SaveActorProperties")
}

int KCarrierPoint::LoadActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    const int result = KCarrierPointBase::LoadActorProperties(archive);
    // When the base fails, the archive's position can't be relied on, so nothing more is read.
    if (result != 0) return result;
    // Locals again: if this part is cut short the effect fields keep their old values. The base
    // fields have been taken over by then, and the point is registered.
    KBasicString effect;
    KVector3 offset;
    KRotation turn;
    if (!(archive->KWStringLoadChecked(effect) == 0 && archive->LoadF32(offset.x) && archive->LoadF32(offset.y) &&
          archive->LoadF32(offset.z) && archive->LoadI32(turn.roll) && archive->LoadI32(turn.pitch) &&
          archive->LoadI32(turn.yaw))) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KCarrierPoint::LoadActorProperties %s: the record is cut short\n",
                                            m_ActorName);
        return -1;
    }
    // Brings names stored in lower case to one form; "none" becomes NONE and is then recognised as
    // no effect.
    UpperCaseLatin(effect);
    m_strCarrierEffectName = effect;
    m_vOffsetPos = offset;
    m_oOffsetRot = turn;
    return result;
    K_GUARD_END(u"KCarrierPoint::LoadActorProperties")
}

// ---- KDoorCarrierPoint ----

void KDoorCarrierPoint::SetCarrierCallBackFunction(KObject* object) {
    K_GUARD_BEGIN
    if (auto* point = static_cast<KDoorCarrierPoint*>(object)) point->CreateMesh();
    K_GUARD_END(u"KDoorCarrierPoint::SetCarrierCallBackFunction")
}

void KDoorCarrierPoint::InitProperties() {
    K_GUARD_BEGIN
    KCarrierPointBase::InitProperties();
    // Comes after the base call on purpose. The base sets a box from the X and Y sizes, and
    // CreateMesh replaces it with the mesh's own; the other way round the mesh's box would be
    // lost.
    CreateMesh();
    K_GUARD_END(u"KDoorCarrierPoint::InitProperties")
}

// Throws away the old mesh actor and builds a new one from m_strCarrierMeshName, at start and
// after each change of that property. The mesh actor isn't registered with the level here, so the
// door ticks, draws and destroys it itself.
void KDoorCarrierPoint::CreateMesh() {
    K_GUARD_BEGIN
    if (m_pCarrierMesh && !m_pCarrierMesh->IsDestroyed()) m_pCarrierMesh->Destroy();
    m_pCarrierMesh = static_cast<KStaticMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
    if (!m_pCarrierMesh) return;
    // Defaults come first, so that they can't overwrite the position, rotation and mesh name set
    // below.
    m_pCarrierMesh->SetupProperties();
    m_pCarrierMesh->SetPosition(m_Pos);
    m_pCarrierMesh->SetRotation(m_Rot);
    m_pCarrierMesh->m_strMeshResProp = m_strCarrierMeshName;
    m_pCarrierMesh->SetMeshData(m_strCarrierMeshName, 0);
    m_pCarrierMesh->BuildMaterialData();
    m_pCarrierMesh->SetResourceState(CMeshActorStateRoutineWork::Instance());
    KMesh* mesh = m_pCarrierMesh->m_pMeshProp ? dynamic_cast<KMesh*>(m_pCarrierMesh->m_pMeshProp->DirectGetResource())
                                              : nullptr;
    // Without a loaded mesh the door keeps the box it had, at start the one from the X and Y
    // sizes. The mesh actor stays in place.
    if (!mesh) return;
    KLevelBase* level = m_pLevel;
    // The box may only change while the door is out of the level, as in SetBounding. Here the
    // level may be null, and the box is then still set.
    if (level) level->UnRegKActor(this);
    SetBoundingBox(mesh->m_Box);
    if (level) level->RegKActor(this, 1);
    K_GUARD_END(u"KDoorCarrierPoint::CreateMesh")
}

void KDoorCarrierPoint::SetPosition(const KVector3& position) {
    K_GUARD_BEGIN
    KActor::SetPosition(position);
    // The mesh actor has its own position and would stay behind if only the door moved.
    if (m_pCarrierMesh) m_pCarrierMesh->SetPosition(position);
    K_GUARD_END(u"KDoorCarrierPoint::SetPosition")
}

void KDoorCarrierPoint::SetRotation(const KRotation& rotation) {
    K_GUARD_BEGIN
    KActor::SetRotation(rotation);
    K_GUARD_END(u"KDoorCarrierPoint::SetRotation")
}

void KDoorCarrierPoint::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_pCarrierMesh) m_pCarrierMesh->Tick(dt);
    K_GUARD_END(u"KDoorCarrierPoint::Tick")
}

int KDoorCarrierPoint::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    if (!m_bEnableCarrier) {
        if (m_pCarrierMesh) m_pCarrierMesh->SetHide(1);
        return 0;
    }
    if (m_pCarrierMesh) m_pCarrierMesh->SetHide(0);
    if (pass == kCarrierPassMain) {
        if (m_pLevel && m_pLevel->m_pSceneMap) m_pLevel->m_pSceneMap->ProcessAlphaActor(this);
        return 0;
    }
    KCarrierPointBase::Render(viewport, lights, pass);
    if (m_pCarrierMesh) {
        m_pCarrierMesh->Render(viewport, lights, pass);
        // The door's mark is passed on to the mesh after it was drawn, so a change made now is
        // seen by the mesh at its next drawing.
        if (m_bDisplayMark)
            m_pCarrierMesh->m_bDisplayMark = 1;
        else
            m_pCarrierMesh->ClearDisplayMark();
    }
    return 0;
    K_GUARD_END(u"KDoorCarrierPoint::Render")
}

void KDoorCarrierPoint::Destroy() {
    K_GUARD_BEGIN
    if (m_pCarrierMesh && !m_pCarrierMesh->IsDestroyed()) m_pCarrierMesh->Destroy();
    m_pCarrierMesh = nullptr;
    KCarrierPointBase::Destroy();
    K_GUARD_END(u"KDoorCarrierPoint::Destroy")
}

int KDoorCarrierPoint::SaveActorProperties(CKArchive* archive) {
    K_GUARD_BEGIN
    const int result = KCarrierPointBase::SaveActorProperties(archive);
    if (!archive) return result;
    archive->KWStringSave(m_strCarrierMeshName);
    return result;
    K_GUARD_END(u"KDoorCarrierPoint::SaveActorProperties")
}

int KDoorCarrierPoint::LoadActorProperties(CKArchive* archive) {
    // The base part comes first in the archive, as it was saved; the mesh name follows it. The
    // mesh itself is made later, in InitProperties, from the name stored here.
    K_GUARD_BEGIN
    const int result = KCarrierPointBase::LoadActorProperties(archive);
    if (result != 0) return result;
    KBasicString mesh;
    if (archive->KWStringLoadChecked(mesh) != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"KDoorCarrierPoint::LoadActorProperties %s: the record is cut short\n",
                                            m_ActorName);
        return -1;
    }
    m_strCarrierMeshName = mesh;
    return result;
    K_GUARD_END(u"KDoorCarrierPoint::LoadActorProperties")
}

namespace {
// Regions 0 to 2 know the points 6400 and 6401.
bool CarrierRegionHasSpecialPoints() {
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    return region >= 0 && region <= 2;
}

// One record from the 13 fields of a line; in regions without the points
// 6400 and 6401 their targets lead elsewhere. The world's reading (world)
// takes no height, no roll or pitch and no effect text: those stay as a
// new record has them.
SCarrierPointInfo* MakeCarrierRecord(const std::u16string* fields, bool special, bool world) {
    const uint32_t id = KCarrierPointBase::PointIdOf(KBasicString(std::u16string_view(fields[0])));
    auto* record = new SCarrierPointInfo;
    record->m_dwPointId = id;
    record->m_strName = KBasicString(std::u16string_view(fields[0]));
    record->m_strSceneName = KBasicString(std::u16string_view(fields[1]));
    record->m_vPos = KVector3(float(KWtof(fields[2].c_str())), float(KWtof(fields[3].c_str())),
                              world ? 0.0f : float(KWtof(fields[4].c_str())));
    record->m_byXSize = uint8_t(KWtol(fields[5].c_str()));
    record->m_byYSize = uint8_t(KWtol(fields[6].c_str()));
    if (!world) {
        record->m_rotArrival.roll = KWtol(fields[7].c_str());
        record->m_rotArrival.pitch = KWtol(fields[8].c_str());
    }
    record->m_rotArrival.yaw = KWtol(fields[9].c_str());
    record->m_strTargetName = KBasicString(std::u16string_view(fields[10]));
    record->m_dwTargetId = KCarrierPointBase::PointIdOf(record->m_strTargetName);
    if (!world) record->m_strEffectName = KBasicString(std::u16string_view(fields[11]));
    record->m_nFlag = int32_t(KWtol(fields[12].c_str()));
    // The rows 6400 and 6401 are left out in these regions, so a target naming them would lead
    // nowhere. 6400 becomes 6500 and 6401 becomes 1601. The name is rewritten with the id, because
    // a saved table holds only the name and the id is worked out from it again.
    if (!special && (record->m_dwTargetId == 6400 || record->m_dwTargetId == 6401)) {
        record->m_dwTargetId = record->m_dwTargetId == 6400 ? 6500 : 1601;
        record->m_strTargetName.sprintf(u"%d", int32_t(record->m_dwTargetId));
    }
    return record;
}

// The table has no quoting, so a comma or line break inside a text would move the columns. A name
// like "12,5" would make a line of 14 fields, which LoadCarrierPointInfo throws away.
bool CarrierTextFitsALine(const KBasicString& text) {
    for (char16_t c : text.View())
        if (c == u',' || c == u'\n' || c == u'\r') return false;
    return true;
}
}  // namespace

CCarrierPoint::~CCarrierPoint() {
    // m_vecRecords owns the records and m_Table only points at them, so they are freed from here
    // alone. The records that points add to the level are separate objects.
    for (SCarrierPointInfo* record : m_vecRecords) delete record;
    m_vecRecords.Resize(0);
}

KBasicString CCarrierPoint::SceneNameOfPoint(uint32_t pointId) {
    // The last two digits number the point within its scene: 6401 gives scene 64 and so map
    // 640000. From point 100000 on the scene would need four digits, and the name stays empty.
    const uint32_t scene = pointId / 100;
    if (scene >= 1000) return KBasicString();  // three digits only
    return TransMapNoByMapID(int32_t(scene * 10000));
}

// Tolerant reading for a level: a line with the wrong number of fields is logged and skipped, and
// the rest is still used. With allRegions the points 6400 and 6401 and the targets naming them are
// kept as written, whatever the region. The result is -1 only if the file can't be opened.
int CCarrierPoint::LoadCarrierPointInfo(KLevelBase*, bool allRegions) {
    K_GUARD_BEGIN
    m_bReadToEnd = false;
    CU16TableReader table;
    if (table.Open(kFilePath) != 0) return -1;
    const bool special = allRegions || CarrierRegionHasSpecialPoints();
    CLogManager* log = CLogManager::Instance();
    int32_t lineNo = 0;
    for (;;) {
        const int got = table.ReadLine(false);
        if (got != 0) {  // the end, or a line longer than the buffer ends the reading
            // A 1 from ReadLine means the true end. After another nonzero result the rows read so
            // far stay and the method still returns 0, so m_bReadToEnd is what tells a caller that
            // the table is complete.
            m_bReadToEnd = got == 1;
            break;
        }
        ++lineNo;
        CTransitionManager::PresentLoadingFrame();  // the loading board goes on while the table is read
        const std::u16string_view line(table.Line());
        if (line.empty()) continue;
        // Split on every comma: a line must hold exactly the 13 fields.
        std::vector<std::u16string> fields;
        size_t from = 0;
        for (;;) {
            const size_t comma = line.find(u',', from);
            fields.emplace_back(line.substr(from, comma == std::u16string_view::npos ? std::u16string_view::npos
                                                                                    : comma - from));
            // Stops once there is one field too many, which is enough to know that the line is
            // wrong. An empty last field still counts, since a piece is added after each comma.
            if (comma == std::u16string_view::npos || fields.size() > size_t(kFieldCount)) break;
            from = comma + 1;
        }
        if (fields.size() != size_t(kFieldCount)) {
            if (fields.size() > size_t(kFieldCount))
                log->LogMessage(LOG_ERROR, kLogCategory,
                                u"CCarrierPoint::LoadCarrierPointInfo line %d has more than 13 fields\n", lineNo);
            else
                log->LogMessage(LOG_ERROR, kLogCategory, u"CCarrierPoint::LoadCarrierPointInfo line %d has %d of 13 fields\n",
                                lineNo, int32_t(fields.size()));
            continue;
        }
        const uint32_t id = KCarrierPointBase::PointIdOf(KBasicString(std::u16string_view(fields[0])));
        if (!special && (id == 6400 || id == 6401)) continue;
        SCarrierPointInfo* record = MakeCarrierRecord(fields.data(), special, false);
        m_Table.InsertUnique(id, record);
        // Each record goes into the owning list, whatever the table does with an id that occurs
        // twice, so the destructor frees it.
        m_vecRecords.PushBack(record);
    }
    return 0;
    K_GUARD_END(u"CCarrierPoint::LoadCarrierPointInfo")
}

// Strict reading for the world: the first short or overlong line ends it with -1, and a file that
// can't be opened gives -2. Records taken before the failure stay in the table, so the caller must
// go by the result or by m_bReadToEnd, which is set only after the true end.
int CCarrierPoint::LoadWorldCarrierPointInfo() {
    K_GUARD_BEGIN
    m_bReadToEnd = false;
    CU16TableReader table;
    if (table.Open(kFilePath) != 0) return -2;
    const bool special = CarrierRegionHasSpecialPoints();
    KBasicString parts[kFieldCount];
    for (;;) {
        const int got = table.ReadLine(true);
        if (got == 1) break;
        if (got != 0) return -1;  // a line longer than the buffer: the table is damaged
        const int count = table.Split(parts, kFieldCount, u',');
        if (count < kFieldCount) {
            CLogManager::Instance()->LogMessage(
                LOG_ERROR, kLogCategory,
                u"CServerMapManager::ProduceCarrierPointData KParseWideStringToToken error! [%d] != CARRIERPOINTCOLSIZE[%d]\n",
                count, kFieldCount);
            return -1;
        }
        std::u16string fields[kFieldCount];
        for (int i = 0; i < kFieldCount; ++i) fields[i] = std::u16string(parts[i].View());
        const uint32_t id = KCarrierPointBase::PointIdOf(parts[0]);
        if (!special && (id == 6400 || id == 6401)) continue;
        SCarrierPointInfo* record = MakeCarrierRecord(fields, special, true);
        m_Table.InsertUniqueResize(id, record);  // grown for each point: short chains for the route search
        m_vecRecords.PushBack(record);
    }
    m_bReadToEnd = true;
    return 0;
    K_GUARD_END(u"CCarrierPoint::LoadWorldCarrierPointInfo")
}

int CCarrierPoint::SaveCarrierPointInfo(KLevelBase*) {
    K_GUARD_BEGIN
    std::u16string text;
    // The byte order mark comes first; written low byte first below, it becomes FF FE, the mark of
    // little-endian UTF-16.
    text.push_back(char16_t(0xFEFF));
    for (auto it = m_Table.Begin(); !it.IsEnd(); it.Next()) {
        const SCarrierPointInfo* r = it.Value();
        if (!r) continue;
        KBasicString line;
        // The columns must keep the order in which MakeCarrierRecord reads them. The comment and
        // m_bShow have no column, so they don't survive a save and reload of the table. The target
        // id has none either and is derived from the target's name.
        line.sprintf(u"%s,%s,%f,%f,%f,%d,%d,%d,%d,%d,%s,%s,%d\n", r->m_strName.c_str(), r->m_strSceneName.c_str(),
                     double(r->m_vPos.x), double(r->m_vPos.y), double(r->m_vPos.z), int32_t(r->m_byXSize),
                     int32_t(r->m_byYSize), r->m_rotArrival.roll, r->m_rotArrival.pitch, r->m_rotArrival.yaw,
                     r->m_strTargetName.c_str(), r->m_strEffectName.c_str(), r->m_nFlag);
        text += line.View();
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c));
        bytes.push_back(uint8_t(c >> 8));
    }
    Platform::CreateGameDirectory(u"..\\RiriData");
    Platform::CreateGameDirectory(u"..\\RiriData\\Common1");
    // The whole text is put together first and written in one step, so no half-built table is
    // handed to the disk.
    if (!Platform::WriteFileAtomically(Platform::ResolveGamePath(kFilePath), bytes.data(), bytes.size())) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CCarrierPoint::SaveCarrierPointInfo cannot write %s\n",
                                            kFilePath);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CCarrierPoint::SaveCarrierPointInfo")
}

// Copies an actor's present state into the table in memory; the file changes only with
// SaveCarrierPointInfo. All texts that will become columns are checked before anything is altered,
// so a refused point leaves its old record whole. The comment isn't checked, as it isn't written
// to the file.
void CCarrierPoint::SetCarrierPoint(KLevelBase*, KCarrierPointBase* actor) {
    K_GUARD_BEGIN
    if (!actor) return;
    if (!CarrierTextFitsALine(actor->m_strCarrierPointName) || !CarrierTextFitsALine(actor->m_strToCarrierPointName)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CCarrierPoint::SetCarrierPoint refuses the point \"%s\" to \"%s\"\n",
                                            actor->m_strCarrierPointName.c_str(),
                                            actor->m_strToCarrierPointName.c_str());
        return;
    }
    // Only this kind of point has an effect name. For a door the pointer stays null, and the
    // record gets NONE below.
    KCarrierPoint* effectPoint = actor->GetActorKind() == KCarrierPoint::kActorKind ? static_cast<KCarrierPoint*>(actor)
                                                                                     : nullptr;
    if (effectPoint && !CarrierTextFitsALine(effectPoint->m_strCarrierEffectName)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CCarrierPoint::SetCarrierPoint refuses the effect \"%s\"\n",
                                            effectPoint->m_strCarrierEffectName.c_str());
        return;
    }
    const uint32_t id = KCarrierPointBase::PointIdOf(actor->m_strCarrierPointName);
    SCarrierPointInfo* record = GetCarrierPointInfo(id);
    if (!record) {
        record = new SCarrierPointInfo;
        // Only a new record starts with flag 1. A record already in the table keeps its flag, as
        // the actor has no value for it, and is updated in place so that pointers to it stay good.
        record->m_nFlag = 1;
        m_Table.InsertUnique(id, record);
        m_vecRecords.PushBack(record);
    }
    record->m_dwPointId = id;
    record->m_strName = actor->m_strCarrierPointName;
    record->m_strSceneName = SceneNameOfPoint(id);
    record->m_vPos = actor->m_Pos;
    record->m_byXSize = actor->m_byXSize;
    record->m_byYSize = actor->m_byYSize;
    record->m_rotArrival = actor->m_rotToKActorRotate;
    record->m_strTargetName = actor->m_strToCarrierPointName;
    record->m_dwTargetId = KCarrierPointBase::PointIdOf(actor->m_strToCarrierPointName);
    record->m_strComment = actor->m_strCarrierPointComment;
    record->m_bShow = actor->m_bShow;
    if (effectPoint) {
        KCarrierPoint::UpperCaseLatin(effectPoint->m_strCarrierEffectName);
        record->m_strEffectName = effectPoint->m_strCarrierEffectName;
    } else {
        record->m_strEffectName = u"NONE";
    }
    K_GUARD_END(u"CCarrierPoint::SetCarrierPoint")
}

// Gives null for an unknown id. The record still belongs to this object, so the caller must not
// delete it or use it after the table is gone.
SCarrierPointInfo* CCarrierPoint::GetCarrierPointInfo(uint32_t pointId) {
    SCarrierPointInfo** found = m_Table.FindValue(pointId);
    return found ? *found : nullptr;
}
