/*
 * Registers the NPC spawn records with the editing tool's property system and reacts to edits made
 * there. The setup methods bind fields to labels and groups, and some fields to static callbacks
 * that receive the edited object as a plain KObject. When a list with such a callback grows, the
 * owner looks up the last element and gives it a back pointer or a creature ID; the display
 * callbacks later climb those pointers from range to entry to master. Range edits go through the
 * grid selection of the active level's terrain, group edits through marker actors in that level.
 * The master's current entry index is shared state: it is the selection index under which ranges
 * are shown.
 */
#include "pawn/KNPCSpawnInfo.h"

#include <cmath>

#include "actors/KMeshActor.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "engine/KEngine.h"
#include "resources/ResourceManager.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "world/KAIAttrSet.h"
#include "pawn/KMonsterMaster.h"

IMPLEMENT_KRUNTIME_CLASS(KAreaMonster, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KRangeSpawnInfo, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSingleMonster, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KGroupSpawnInfo, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KReleaseTimeInfo, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSpawnTimeInfo, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KRangeActiveInfo, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KPathActiveInfo, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KPinPointInfo, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KNPCInfo, KObject, 0)

namespace {

// Several classes register under the same titles, so changing one text here changes it for all of
// them.
constexpr const char16_t* kSpawnGroupSpawn = u"Spawn Settings";
constexpr const char16_t* kSpawnGroupBasic = u"Basic Data";
constexpr const char16_t* kSpawnGroupFunction = u"Function Settings";
constexpr const char16_t* kSpawnGroupRespawn = u"Respawn Settings";
constexpr const char16_t* kSpawnGroupBehaviour = u"Behaviour Settings";
constexpr const char16_t* kSpawnGroupActivity = u"Activity Settings";
constexpr const char16_t* kSpawnGroupMonster = u"Monster Data";
constexpr const char16_t* kSpawnGroupAI = u"AI Data";
constexpr const char16_t* kSpawnGroupOpen = u"Open Time";
constexpr const char16_t* kSpawnGroupClose = u"Close Time";

// Class and member are passed as plain text, so the compiler does not notice when a field is
// renamed; the strings have to be kept in step with the registered member by hand.
void SpawnInfoChoice(const char16_t* className, const char16_t* member, const char16_t* label, int32_t value) {
    CClassPropertiesRiri::Instance()->AddSelEnumName(className, member, label, value);
}

// The last element of a vector the editing tool has just appended to.
template <class T>
T* SpawnInfoLast(KVector<T*>& list) {
    // An empty list and a null last element both give null, so callers need a single test for the
    // two cases.
    return list.Count() > 0 ? list[list.Count() - 1] : nullptr;
}

// The master owning an entry (null when the entry or its master is unset).
KMonsterMaster* SpawnInfoMaster(KNPCInfo* info) { return info ? info->m_pMonsterMaster : nullptr; }


// Looked up afresh on each use rather than cached, so the result follows the active level. Null
// means either no level or a level without a terrain.
KTerrain* SpawnInfoTerrain() { return g_pActiveLevel ? g_pActiveLevel->m_pTerrain : nullptr; }

void SpawnInfoSetNPCID(KVector<KAIAttrSet*>& sets, int32_t npcId) {
    for (KAIAttrSet* set : sets)
        if (set) set->SetNPCID(npcId);
}

// Walks both lists of the master, entry by entry, with the master's current
// entry index set to the entry's place in its list.
template <class Visit>
void SpawnInfoWalkMaster(KMonsterMaster* master, Visit visit) {
    // The common list is walked first, then the interactive one, and the index starts again at 0
    // for the second list.
    for (KVector<KNPCInfo*>* list : {&master->m_vecpCommonNPCInfo, &master->m_vecpInterActiveNPCInfo}) {
        for (int32_t i = 0; i < list->Count(); ++i) {
            // Set before the visit because ShowSpawnRange and ShowActiveRange read it as their
            // selection index. The old value is not restored: with lists of 3 and 2 entries the
            // walk leaves the index at 1.
            master->m_nCurrentNPCInfoIndex = i;
            if (KNPCInfo* entry = (*list)[i]) visit(entry);
        }
    }
}

}  // namespace

// ---- editing aids ------------------------------------------------------------------------------

int NPCSpawnEdit::ReadSelectedRange(KRange& rangeX, KRange& rangeY) {
    K_GUARD_BEGIN
    KTerrain* terrain = SpawnInfoTerrain();
    if (!terrain) return 0;
    // The bounds start inverted, min at +1e8 and max at -1e8, so that in a min/max search any
    // coordinate between those limits replaces them.
    float minX = 1.0e8f, minY = 1.0e8f, maxX = -1.0e8f, maxY = -1.0e8f;
    // The caller's ranges are written only past this point; a return of 0 leaves them as they
    // were.
    if (!terrain->GetSelectGridRange(minX, minY, maxX, maxY)) return 0;
    // The selection comes as two corners, while the records keep one range per axis: corners (100,
    // 200) and (300, 500) become X 100..300 and Y 200..500.
    rangeX = KRange{minX, maxX};
    rangeY = KRange{minY, maxY};
    return 1;
    K_GUARD_END(u"NPCSpawnEdit::ReadSelectedRange")
}

// Shows or clears the rectangle spanned by the two ranges, using index to tell the terrain which
// selection is meant. The show flag belongs to the terrain as a whole and not to one index, so
// each call also decides the flag for selections shown earlier.
void NPCSpawnEdit::ShowRange(const KRange& rangeX, const KRange& rangeY, uint8_t show, int32_t index) {
    K_GUARD_BEGIN
    KTerrain* terrain = SpawnInfoTerrain();
    if (!terrain) return;
    terrain->m_bShowSelectGrid = show;
    if (!show) {
        // Hiding needs only the index; the ranges are not looked at, so they may have been edited
        // since they were shown.
        terrain->ClearSelectInfo(index);
        return;
    }
    KTerrain::SEditorBox box;
    // The ranges carry no height, so z is taken from the X width: X 100..300 puts 200 into vMin
    // and 0 into vMax. The absolute value keeps it from going negative when the ends of the range
    // were entered the wrong way round.
    box.vMin = KVector3{rangeX.m_fMin, rangeY.m_fMin, std::fabs(rangeX.m_fMax - rangeX.m_fMin)};
    box.vMax = KVector3{rangeX.m_fMax, rangeY.m_fMax, 0.0f};
    // Takes the finished box, so both corners have to be filled in before this call, and the call
    // has to come before the query that uses the box.
    KTerrain::SetBoxExtent(box);
    KVector<SOverlayVertex> faces;  // the caller's list, freed here
    terrain->GetTriangleListByIntersectBoundingBox_WorldVer(box, KRotation{}, faces);
    // This call and the next receive neither the box nor the faces, so they can only work from
    // state the terrain itself holds. Keep them after the query and in this order.
    terrain->GetSelectGridForSelectGrid(index);
    terrain->ClearSelectGrid(1);
    K_GUARD_END(u"NPCSpawnEdit::ShowRange")
}

// Places a static mesh actor in the active level; object is the mesh resource name. Null comes
// back when there is no level or the spawn fails, so callers test the result before using it and
// can try again at a later edit.
KActor* NPCSpawnEdit::CreateMarker(const KVector3& position, const KRotation& rotation, const char16_t* object) {
    K_GUARD_BEGIN
    KLevel* level = g_pActiveLevel;
    if (!level) return nullptr;
    KActor* marker = level->SpawnKActor(KRUNTIME_CLASS(KStaticMeshActor), position, rotation, 0, 0, 0);
    if (!marker) return nullptr;
    // The default stays set afterwards.
    if (CResourceManager::Exists())
        CResourceManager::Instance()->SetDefaultResName(KBasicString(u"H006"), KBasicString(object),
                                                        eResKind_StaticMesh);
    // Runs after the default resource name has been set, because the call itself is given no mesh
    // name. Naming and registration follow, so the level receives a marker that is already
    // initialised.
    marker->InitProperties();
    // Group bases and single monsters share this one name, so a marker can't be told apart by
    // name; the records keep the pointer instead.
    marker->SetActorName(KBasicString(kMarkerName));
    level->RegKActor(marker, 1);
    return marker;
    K_GUARD_END(u"NPCSpawnEdit::CreateMarker")
}

// ---- KAreaMonster ------------------------------------------------------------------------------

void KAreaMonster::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KAreaMonster, m_nNPCID, u"Creature ID", CLASSVAR_INT, kSpawnGroupMonster,
                  &KAreaMonster::MOBIDCallbackFunc);
    K_PROPERTY(KAreaMonster, m_nNumber, u"Number", CLASSVAR_INT, kSpawnGroupMonster);
    // The callback is handed the monster that owns the list, not the new AI set, which is why
    // SetAIAttrSet has to look up the last element itself.
    CClassPropertiesRiri::Instance()->AddVectorVar(u"KAreaMonster", u"m_vecpAIAttrSet", u"KAIAttrSet",
                                                   u"Add AI Event", kSpawnGroupAI, KCLASS_VAR_OFFSET(m_vecpAIAttrSet),
                                                   0, &KAreaMonster::SetAIAttrSet);
    K_GUARD_END(u"KAreaMonster::class_PropertiesSetup")
}

// Only forwards to the base class; neither the list of AI sets nor the pointer to the spawn range
// is touched here.
void KAreaMonster::Destroy() {
    K_GUARD_BEGIN
    KObject::Destroy();
    K_GUARD_END(u"KAreaMonster::Destroy")
}

// Passes an edited creature ID on to all AI sets of the monster. The static_cast checks nothing at
// run time: it is valid because the callback is registered for KAreaMonster, and the same holds
// for the other callbacks below.
void KAreaMonster::MOBIDCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* monster = static_cast<KAreaMonster*>(object)) SpawnInfoSetNPCID(monster->m_vecpAIAttrSet, monster->m_nNPCID);
    K_GUARD_END(u"KAreaMonster::MOBIDCallbackFunc")
}

// Covers the opposite order to MOBIDCallbackFunc: when the ID was entered first and the AI set
// added afterwards, the new set gets the ID here. Sets added earlier need no update, since the ID
// has not changed.
void KAreaMonster::SetAIAttrSet(KObject* object) {
    K_GUARD_BEGIN
    auto* monster = static_cast<KAreaMonster*>(object);
    if (!monster) return;
    if (KAIAttrSet* set = SpawnInfoLast(monster->m_vecpAIAttrSet)) set->SetNPCID(monster->m_nNPCID);
    K_GUARD_END(u"KAreaMonster::SetAIAttrSet")
}

// ---- KRangeSpawnInfo ---------------------------------------------------------------------------

void KRangeSpawnInfo::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KRangeSpawnInfo, m_bEnableSpwan, u"Enable Spawn", CLASSVAR_BOOL, kSpawnGroupFunction);
    CClassPropertiesRiri::Instance()->AddVectorVar(u"KRangeSpawnInfo", u"m_vecpNPC", u"KAreaMonster",
                                                   u"怪物ID/NPCID", kSpawnGroupBasic, KCLASS_VAR_OFFSET(m_vecpNPC), 0,
                                                   &KRangeSpawnInfo::SpawnNPCCallbackFunc);
    K_PROPERTY(KRangeSpawnInfo, m_nNumMonster, u"Number", CLASSVAR_INT, kSpawnGroupBasic);
    K_PROPERTY(KRangeSpawnInfo, m_SpawnRangeX, u"Spawn Range X", CLASSVAR_RANGE, kSpawnGroupSpawn);
    K_PROPERTY(KRangeSpawnInfo, m_SpawnRangeY, u"Spawn Range Y", CLASSVAR_RANGE, kSpawnGroupSpawn);
    // Works like a button: the callback never looks at the flag's value, so a change in either
    // direction reads the terrain selection.
    K_PROPERTY_CB(KRangeSpawnInfo, m_bGetLockSectorForSpawn, u"Read The Terrain Grid As Spawn Range",
                  CLASSVAR_BYTEBOOL, kSpawnGroupSpawn, &KRangeSpawnInfo::GetSpawnRangeCallbackFunc);
    K_PROPERTY_CB(KRangeSpawnInfo, m_bShowSectorForSpawn, u"Show The Spawn Range Grid", CLASSVAR_BYTEBOOL,
                  kSpawnGroupSpawn, &KRangeSpawnInfo::ShowSpawnRangeCallbackFunc);
    // The lambda drops the returned master, so that a function with a result can serve where the
    // other callbacks return nothing.
    K_PROPERTY_CB(KRangeSpawnInfo, m_bShowAllSpawnSector, u"Show All Spawn Range Grids Of This Kind",
                  CLASSVAR_BYTEBOOL, kSpawnGroupSpawn,
                  [](KObject* o) { KRangeSpawnInfo::ShowAllSpawnSectoCallbackFunc(o); });
    K_GUARD_END(u"KRangeSpawnInfo::class_PropertiesSetup")
}

// Gives 1 when both ranges were overwritten from the selection, and 0 when there was no terrain or
// no selection and they kept their values. The callback below ignores the result.
int KRangeSpawnInfo::GetSpawnRange() {
    K_GUARD_BEGIN
    return NPCSpawnEdit::ReadSelectedRange(m_SpawnRangeX, m_SpawnRangeY);
    K_GUARD_END(u"KRangeSpawnInfo::GetSpawnRange")
}

// Whether the range is drawn or cleared depends on m_bShowSectorForSpawn, so a caller has to set
// that flag first, as ShowAllSpawnSectoCallbackFunc does.
void KRangeSpawnInfo::ShowSpawnRange() {
    K_GUARD_BEGIN
    // The selection index is the owning master's current entry; without an
    // owning entry and master there is nothing to show.
    KMonsterMaster* master = SpawnInfoMaster(m_pNPCInfo);
    if (!master) return;
    NPCSpawnEdit::ShowRange(m_SpawnRangeX, m_SpawnRangeY, m_bShowSectorForSpawn, master->m_nCurrentNPCInfoIndex);
    K_GUARD_END(u"KRangeSpawnInfo::ShowSpawnRange")
}

void KRangeSpawnInfo::SpawnNPCCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* range = static_cast<KRangeSpawnInfo*>(object);
    if (!range) return;
    if (KAreaMonster* monster = SpawnInfoLast(range->m_vecpNPC)) {
        // Init comes before the link, so the back pointer is written to a monster that is already
        // initialised and can't be reset by that call.
        monster->Init();
        monster->m_pRangeSpawnInfo = range;
    }
    K_GUARD_END(u"KRangeSpawnInfo::SpawnNPCCallbackFunc")
}

void KRangeSpawnInfo::GetSpawnRangeCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* range = static_cast<KRangeSpawnInfo*>(object)) range->GetSpawnRange();
    K_GUARD_END(u"KRangeSpawnInfo::GetSpawnRangeCallbackFunc")
}

void KRangeSpawnInfo::ShowSpawnRangeCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* range = static_cast<KRangeSpawnInfo*>(object)) range->ShowSpawnRange();
    K_GUARD_END(u"KRangeSpawnInfo::ShowSpawnRangeCallbackFunc")
}

// Applies one show flag to all entries of the master, reached through the range's owning entry.
// Returns that master, or null when the range has no entry or the entry has no master; in that
// case nothing is changed.
KMonsterMaster* KRangeSpawnInfo::ShowAllSpawnSectoCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* range = static_cast<KRangeSpawnInfo*>(object);
    if (!range) return nullptr;
    const uint8_t show = range->m_bShowAllSpawnSector;
    KMonsterMaster* master = SpawnInfoMaster(range->m_pNPCInfo);
    if (!master) return nullptr;
    // Set here as well as in ShowRange, so the terrain's flag follows the edit even when no entry
    // has a range to show.
    if (KTerrain* terrain = SpawnInfoTerrain()) terrain->m_bShowSelectGrid = show;
    SpawnInfoWalkMaster(master, [show](KNPCInfo* entry) {
        // Only the first range of an entry takes part, which matches the one selection index per
        // entry. Its own show flag is overwritten, so an earlier individual choice is lost.
        if (entry->m_vecpRangeSpawnInfo.Count() == 0) return;
        if (KRangeSpawnInfo* first = entry->m_vecpRangeSpawnInfo[0]) {
            first->m_bShowSectorForSpawn = show;
            first->ShowSpawnRange();
        }
    });
    // Hiding puts the index back to 0; after showing, it stays at the place visited last.
    if (!show) master->m_nCurrentNPCInfoIndex = 0;
    return master;
    K_GUARD_END(u"KRangeSpawnInfo::ShowAllSpawnSectoCallbackFunc")
}

// ---- KSingleMonster ----------------------------------------------------------------------------

void KSingleMonster::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KSingleMonster, m_nNPCID, u"Creature ID", CLASSVAR_INT, kSpawnGroupMonster,
                  &KSingleMonster::MOBIDCallbackFunc);
    // Rotation and both offsets share one callback because all three are inputs of ComputePose.
    K_PROPERTY_CB(KSingleMonster, m_Rotator, u"Rot", CLASSVAR_ROTATOR, kSpawnGroupMonster,
                  &KSingleMonster::UpdateMonster);
    K_PROPERTY_CB(KSingleMonster, m_nXOffset, u"X Axis Offset", CLASSVAR_INT, kSpawnGroupMonster,
                  &KSingleMonster::UpdateMonster);
    K_PROPERTY_CB(KSingleMonster, m_nYOffset, u"Y Axis Offset", CLASSVAR_INT, kSpawnGroupMonster,
                  &KSingleMonster::UpdateMonster);
    CClassPropertiesRiri::Instance()->AddVectorVar(u"KSingleMonster", u"m_vecpAIAttrSet", u"KAIAttrSet",
                                                   u"AI Settings", kSpawnGroupMonster,
                                                   KCLASS_VAR_OFFSET(m_vecpAIAttrSet), 0, &KSingleMonster::SetAIAttrSet);
    K_GUARD_END(u"KSingleMonster::class_PropertiesSetup")
}

void KSingleMonster::Destroy() {
    K_GUARD_BEGIN
    KObject::Destroy();
    K_GUARD_END(u"KSingleMonster::Destroy")
}

// Derives the world pose from the group's base and this monster's own offset and rotation, without
// changing either record. The angles are summed and cut to 16 bits, so they stay within 0..65535:
// 60000 + 10000 gives 4464, and a sum of -100 gives 65436. The cast to unsigned makes the mask
// well defined for negative sums.
void KSingleMonster::ComputePose(const KGroupSpawnInfo& group, KVector3& position, KRotation& rotation) const {
    K_GUARD_BEGIN
    rotation.roll = int32_t(uint32_t(m_Rotator.roll + group.m_Rota.roll) & 0xFFFFu);
    rotation.pitch = int32_t(uint32_t(m_Rotator.pitch + group.m_Rota.pitch) & 0xFFFFu);
    rotation.yaw = int32_t(uint32_t(m_Rotator.yaw + group.m_Rota.yaw) & 0xFFFFu);
    // Starts from unit axes and turns them by the group's rotation only; the monster's own
    // rotation affects where it faces, not where it stands.
    KCoords identity;
    identity.xAxis = KVector3{1.0f, 0.0f, 0.0f};
    identity.yAxis = KVector3{0.0f, 1.0f, 0.0f};
    identity.zAxis = KVector3{0.0f, 0.0f, 1.0f};
    const KCoords frame = identity.RotatedByReverse(group.m_Rota);
    // Offsets lie in the group's own plane, with no height of their own. A tilted group can still
    // raise or lower a monster, through the z axis product below.
    const KVector3 o{float(m_nXOffset), float(m_nYOffset), 0.0f};
    auto dot = [&o](const KVector3& axis) { return o.x * axis.x + o.y * axis.y + o.z * axis.z; };
    // Each world component is the base plus the offset projected on one turned axis. With axes
    // left unturned, base (100, 200, 50) and offset (10, 10) give (110, 210, 50).
    position = KVector3{group.m_Pos.x + dot(frame.xAxis), group.m_Pos.y + dot(frame.yAxis),
                        group.m_Pos.z + dot(frame.zAxis)};
    K_GUARD_END(u"KSingleMonster::ComputePose")
}

// Moves a marker that already exists and never creates one. Without a marker the edit stays in the
// data, and ShowMonster picks it up later. Visibility is left alone, so a hidden marker is kept up
// to date too.
void KSingleMonster::SetPos(KGroupSpawnInfo* group) {
    K_GUARD_BEGIN
    if (!group || !m_pMarker) return;
    KVector3 position;
    KRotation rotation;
    ComputePose(*group, position, rotation);
    // Markers are registered with the level, so the move goes through it when one is active;
    // setting the position directly is the fallback without a level.
    if (g_pActiveLevel)
        g_pActiveLevel->MoveKActorPos(m_pMarker, position);
    else
        m_pMarker->SetPosition(position);
    m_pMarker->SetRotation(rotation);
    K_GUARD_END(u"KSingleMonster::SetPos")
}

// Exactly 1 shows the monster and any other value hides it. Hiding keeps the marker for reuse, and
// one that was never shown has none to hide.
void KSingleMonster::ShowMonster(int32_t show) {
    K_GUARD_BEGIN
    if (show != 1) {
        if (m_pMarker) m_pMarker->SetHide(1);
        return;
    }
    // The pose depends on the group, so a monster that AddMonsterCallbackFunc has not linked yet
    // can't be shown.
    if (!m_pGroupSpawnInfo) return;
    KVector3 position;
    KRotation rotation;
    ComputePose(*m_pGroupSpawnInfo, position, rotation);
    if (!m_pMarker) {
        // The first show creates the marker directly in the right pose, so the move below is
        // skipped. If creation fails the pointer stays null and the next show tries again.
        m_pMarker = NPCSpawnEdit::CreateMarker(position, rotation, u"003");
        return;
    }
    if (g_pActiveLevel)
        g_pActiveLevel->MoveKActorPos(m_pMarker, position);
    else
        m_pMarker->SetPosition(position);
    m_pMarker->SetRotation(rotation);
    // Unhidden last, after position and rotation are refreshed, so the marker does not reappear in
    // an outdated pose.
    m_pMarker->SetHide(0);
    K_GUARD_END(u"KSingleMonster::ShowMonster")
}

// Has no effect on the level until the monster has been shown once, because SetPos returns when
// there is no marker.
void KSingleMonster::UpdateMonster(KObject* object) {
    K_GUARD_BEGIN
    if (auto* monster = static_cast<KSingleMonster*>(object)) monster->SetPos(monster->m_pGroupSpawnInfo);
    K_GUARD_END(u"KSingleMonster::UpdateMonster")
}

void KSingleMonster::MOBIDCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* monster = static_cast<KSingleMonster*>(object))
        SpawnInfoSetNPCID(monster->m_vecpAIAttrSet, monster->m_nNPCID);
    K_GUARD_END(u"KSingleMonster::MOBIDCallbackFunc")
}

// Gives the newly added AI set the ID as it stands now; later changes reach it through
// MOBIDCallbackFunc.
void KSingleMonster::SetAIAttrSet(KObject* object) {
    K_GUARD_BEGIN
    auto* monster = static_cast<KSingleMonster*>(object);
    if (!monster) return;
    if (KAIAttrSet* set = SpawnInfoLast(monster->m_vecpAIAttrSet)) set->SetNPCID(monster->m_nNPCID);
    K_GUARD_END(u"KSingleMonster::SetAIAttrSet")
}

// ---- KGroupSpawnInfo ---------------------------------------------------------------------------

void KGroupSpawnInfo::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_CB(KGroupSpawnInfo, m_Pos, u"Base Position", CLASSVAR_VECTOR3, kSpawnGroupBasic,
                  &KGroupSpawnInfo::ChangePosCallbackFunc);
    // The label means "reference": this rotation turns the whole formation, not just the base
    // marker.
    K_PROPERTY_CB(KGroupSpawnInfo, m_Rota, u"基準", CLASSVAR_ROTATOR, kSpawnGroupBasic,
                  &KGroupSpawnInfo::ChangeRotCallbackFunc);
    K_PROPERTY(KGroupSpawnInfo, m_bEnableSpwan, u"Enable Spawn", CLASSVAR_BOOL, kSpawnGroupFunction);
    K_PROPERTY(KGroupSpawnInfo, m_nPath, u"Path ID", CLASSVAR_INT, kSpawnGroupSpawn);
    K_PROPERTY(KGroupSpawnInfo, m_nNumMonster, u"Number", CLASSVAR_INT, kSpawnGroupBasic);
    CClassPropertiesRiri::Instance()->AddVectorVar(u"KGroupSpawnInfo", u"m_vecpMonster", u"KSingleMonster",
                                                   u"Monster Data", kSpawnGroupBasic, KCLASS_VAR_OFFSET(m_vecpMonster),
                                                   0, &KGroupSpawnInfo::AddMonsterCallbackFunc);
    K_PROPERTY_CB(KGroupSpawnInfo, m_bShowMonsters, u"Show The Spawn Setting Data", CLASSVAR_BOOL, kSpawnGroupBasic,
                  &KGroupSpawnInfo::ShowMonsterCallbackFunc);
    K_GUARD_END(u"KGroupSpawnInfo::class_PropertiesSetup")
}

void KGroupSpawnInfo::ShowMonsterCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* group = static_cast<KGroupSpawnInfo*>(object);
    if (!group) return;
    // The base marker is created at the first toggle in either direction and then shown or hidden,
    // whereas the monsters get theirs only when first shown.
    if (!group->m_pBaseMarker) group->m_pBaseMarker = NPCSpawnEdit::CreateMarker(group->m_Pos, group->m_Rota, u"002");
    if (group->m_pBaseMarker) group->m_pBaseMarker->SetHide(group->m_bShowMonsters ? 0 : 1);
    // The flag is passed on unchanged and ShowMonster accepts only 1 as "show", so it has to hold
    // 0 or 1 for base and monsters to agree.
    for (KSingleMonster* monster : group->m_vecpMonster)
        if (monster) monster->ShowMonster(group->m_bShowMonsters);
    K_GUARD_END(u"KGroupSpawnInfo::ShowMonsterCallbackFunc")
}

void KGroupSpawnInfo::AddMonsterCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* group = static_cast<KGroupSpawnInfo*>(object);
    if (!group) return;
    KSingleMonster* monster = SpawnInfoLast(group->m_vecpMonster);
    if (!monster) return;
    // Starts the monster away from the base point, so its marker does not coincide with the base
    // marker. Two monsters added in a row get the same place until one of them is edited.
    monster->m_nXOffset = 10;
    monster->m_nYOffset = 10;
    // The link must be set before ShowMonster, which returns without creating a marker when it is
    // null.
    monster->m_pGroupSpawnInfo = group;
    if (group->m_bShowMonsters) monster->ShowMonster(1);
    K_GUARD_END(u"KGroupSpawnInfo::AddMonsterCallbackFunc")
}

// Moves the base marker if there is one, then lets each monster work out its pose from the new
// base. The monsters' stored offsets stay as they are.
void KGroupSpawnInfo::ChangePosCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* group = static_cast<KGroupSpawnInfo*>(object);
    if (!group) return;
    if (group->m_pBaseMarker) {
        if (g_pActiveLevel)
            g_pActiveLevel->MoveKActorPos(group->m_pBaseMarker, group->m_Pos);
        else
            group->m_pBaseMarker->SetPosition(group->m_Pos);
    }
    for (KSingleMonster* monster : group->m_vecpMonster)
        if (monster) monster->SetPos(group);
    K_GUARD_END(u"KGroupSpawnInfo::ChangePosCallbackFunc")
}

// The base marker only turns on the spot, but the monsters also change place, because their
// offsets turn with the group. That is why they go through SetPos and not through a plain
// rotation.
void KGroupSpawnInfo::ChangeRotCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* group = static_cast<KGroupSpawnInfo*>(object);
    if (!group) return;
    if (group->m_pBaseMarker) group->m_pBaseMarker->SetRotation(group->m_Rota);
    for (KSingleMonster* monster : group->m_vecpMonster)
        if (monster) monster->SetPos(group);
    K_GUARD_END(u"KGroupSpawnInfo::ChangeRotCallbackFunc")
}

// ---- spawn days --------------------------------------------------------------------------------

void KReleaseTimeInfo::class_PropertiesSetup() {
    // The limits appear only in the label texts; no bounds are passed with the registration, so
    // code reading these fields can't take 0..23 and 0..59 for granted.
    K_GUARD_BEGIN
    K_PROPERTY(KReleaseTimeInfo, m_unHour_Open, u"Open Time (Hour 0 ~ 23)", CLASSVAR_UINT, kSpawnGroupOpen);
    K_PROPERTY(KReleaseTimeInfo, m_unMinute_Open, u"Open Time (Minute 0 ~ 59)", CLASSVAR_UINT, kSpawnGroupOpen);
    K_PROPERTY(KReleaseTimeInfo, m_unHour_Close, u"Close Time (Hour 0 ~ 23)", CLASSVAR_UINT, kSpawnGroupClose);
    K_PROPERTY(KReleaseTimeInfo, m_unMinute_Close, u"Close Time (Minute 0 ~ 59)", CLASSVAR_UINT, kSpawnGroupClose);
    K_GUARD_END(u"KReleaseTimeInfo::class_PropertiesSetup")
}

void KSpawnTimeInfo::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KSpawnTimeInfo, m_unDay, u"開放日(0 ~ 6, 0->Sunday)", CLASSVAR_UINT, kSpawnGroupOpen);
    // One day can hold several open periods. The list is registered without a callback, so new
    // periods get no link back to their day.
    K_PROPERTY_VECTOR(KSpawnTimeInfo, m_vecpReleaseTimeInfo, u"KReleaseTimeInfo", u"Open Periods", kSpawnGroupOpen);
    K_GUARD_END(u"KSpawnTimeInfo::class_PropertiesSetup")
}

// ---- KRangeActiveInfo --------------------------------------------------------------------------

void KRangeActiveInfo::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KRangeActiveInfo, m_ActiveRangeX, u"Activity Range X", CLASSVAR_RANGE, kSpawnGroupActivity);
    K_PROPERTY(KRangeActiveInfo, m_ActiveRangeY, u"Activity Range Y", CLASSVAR_RANGE, kSpawnGroupActivity);
    // As with the spawn range, the flag only triggers the reading; its value is not examined.
    K_PROPERTY_CB(KRangeActiveInfo, m_bGetLockSectorForActive, u"Read The Terrain Grid As Activity Range",
                  CLASSVAR_BYTEBOOL, kSpawnGroupActivity, &KRangeActiveInfo::GetActiveRangeCallbackFunc);
    K_PROPERTY_CB(KRangeActiveInfo, m_bShowSectorForActive, u"Show The Activity Range Grid", CLASSVAR_BYTEBOOL,
                  kSpawnGroupActivity, &KRangeActiveInfo::ShowActiveRangeCallbackFunc);
    K_PROPERTY_CB(KRangeActiveInfo, m_bShowAllActiveSector, u"Show All Activity Range Grids Of This Kind",
                  CLASSVAR_BYTEBOOL, kSpawnGroupActivity,
                  [](KObject* o) { KRangeActiveInfo::ShowAllActiveSectorCallbackFunc(o); });
    K_GUARD_END(u"KRangeActiveInfo::class_PropertiesSetup")
}

int KRangeActiveInfo::GetActiveRange() {
    K_GUARD_BEGIN
    return NPCSpawnEdit::ReadSelectedRange(m_ActiveRangeX, m_ActiveRangeY);
    K_GUARD_END(u"KRangeActiveInfo::GetActiveRange")
}

// Uses the same master index as the spawn range of an entry, so both kinds of range address the
// same selection on the terrain.
void KRangeActiveInfo::ShowActiveRange() {
    K_GUARD_BEGIN
    KMonsterMaster* master = SpawnInfoMaster(m_pNPCInfo);
    if (!master) return;
    NPCSpawnEdit::ShowRange(m_ActiveRangeX, m_ActiveRangeY, m_bShowSectorForActive, master->m_nCurrentNPCInfoIndex);
    K_GUARD_END(u"KRangeActiveInfo::ShowActiveRange")
}

void KRangeActiveInfo::GetActiveRangeCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* range = static_cast<KRangeActiveInfo*>(object)) range->GetActiveRange();
    K_GUARD_END(u"KRangeActiveInfo::GetActiveRangeCallbackFunc")
}

void KRangeActiveInfo::ShowActiveRangeCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* range = static_cast<KRangeActiveInfo*>(object)) range->ShowActiveRange();
    K_GUARD_END(u"KRangeActiveInfo::ShowActiveRangeCallbackFunc")
}

// Counterpart of the spawn range version for activity ranges, with the same rules: null and no
// change without a master, and the first range of each entry only.
KMonsterMaster* KRangeActiveInfo::ShowAllActiveSectorCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* range = static_cast<KRangeActiveInfo*>(object);
    if (!range) return nullptr;
    const uint8_t show = range->m_bShowAllActiveSector;
    KMonsterMaster* master = SpawnInfoMaster(range->m_pNPCInfo);
    if (!master) return nullptr;
    if (KTerrain* terrain = SpawnInfoTerrain()) terrain->m_bShowSelectGrid = show;
    SpawnInfoWalkMaster(master, [show](KNPCInfo* entry) {
        if (entry->m_vecpRangeActiveInfo.Count() == 0) return;
        if (KRangeActiveInfo* first = entry->m_vecpRangeActiveInfo[0]) {
            // The flag has to be written before the call, since ShowActiveRange decides from it
            // whether to draw or clear.
            first->m_bShowSectorForActive = show;
            first->ShowActiveRange();
        }
    });
    if (!show) master->m_nCurrentNPCInfoIndex = 0;
    return master;
    K_GUARD_END(u"KRangeActiveInfo::ShowAllActiveSectorCallbackFunc")
}

// ---- KPathActiveInfo, KPinPointInfo ------------------------------------------------------------

void KPathActiveInfo::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KPathActiveInfo, m_nPath, u"Path ID", CLASSVAR_INT, kSpawnGroupBehaviour);
    K_PROPERTY(KPathActiveInfo, m_nPathAction, u"Patrol Style On The Path", CLASSVAR_SELECTION, kSpawnGroupBehaviour);
    // The labels mean patrolling in a loop (0) and patrolling back and forth (2). The values are
    // explicit and not consecutive: 1 has no label.
    SpawnInfoChoice(u"KPathActiveInfo", u"m_nPathAction", u"繞圈巡邏", 0);
    SpawnInfoChoice(u"KPathActiveInfo", u"m_nPathAction", u"來回巡邏", 2);
    K_PROPERTY(KPathActiveInfo, m_nPathDelayTime, u"Time To Stay While Patrolling The Path", CLASSVAR_INT,
               kSpawnGroupBehaviour);
    K_GUARD_END(u"KPathActiveInfo::class_PropertiesSetup")
}

// The label means "stay fixed in place".
void KPinPointInfo::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY(KPinPointInfo, bPinPoint, u"固定不動", CLASSVAR_BOOL, kSpawnGroupFunction);
    K_GUARD_END(u"KPinPointInfo::class_PropertiesSetup")
}

// ---- KNPCInfo ----------------------------------------------------------------------------------

void KNPCInfo::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY(KNPCInfo, m_eFunctionOptionSpawnType, u"Spawn Condition Mode", CLASSVAR_SELECTION, kSpawnGroupSpawn);
    // The labels mean normal mode, which currently always spawns (0), and PVP mode, which spawns
    // only while PVP is on (1).
    SpawnInfoChoice(u"KNPCInfo", u"m_eFunctionOptionSpawnType", u"一般模式(目前都會出生)", 0);
    SpawnInfoChoice(u"KNPCInfo", u"m_eFunctionOptionSpawnType", u"PVP模式(PVP開啟才出生)", 1);
    // The callback is what links a new range to this entry; without it the range could not find
    // its master and would never be shown.
    props->AddVectorVar(u"KNPCInfo", u"m_vecpRangeSpawnInfo", u"KRangeSpawnInfo", u"Range Spawn", kSpawnGroupSpawn,
                        KCLASS_VAR_OFFSET(m_vecpRangeSpawnInfo), 0, &KNPCInfo::RangeSpawnInfoCallbackFunc);
    props->AddVectorVar(u"KNPCInfo", u"m_vecpGroupSpawnInfo", u"KGroupSpawnInfo", u"Group Spawn", kSpawnGroupSpawn,
                        KCLASS_VAR_OFFSET(m_vecpGroupSpawnInfo), 0, &KNPCInfo::GroupSpawnInfoCallbackFunc);
    K_PROPERTY_VECTOR(KNPCInfo, m_vecpSpawnTimeInfo, u"KSpawnTimeInfo", u"Timed Spawn Settings", kSpawnGroupSpawn);
    K_PROPERTY(KNPCInfo, m_nRespawnType, u"Respawn Mode", CLASSVAR_SELECTION, kSpawnGroupRespawn);
    // The labels mean respawn once all are dead (0), timed respawn (1), random respawn (2) and no
    // respawn (3).
    SpawnInfoChoice(u"KNPCInfo", u"m_nRespawnType", u"全滅重生", 0);
    SpawnInfoChoice(u"KNPCInfo", u"m_nRespawnType", u"定時重生", 1);
    SpawnInfoChoice(u"KNPCInfo", u"m_nRespawnType", u"隨機重生", 2);
    SpawnInfoChoice(u"KNPCInfo", u"m_nRespawnType", u"永不重生", 3);
    // The field is registered as a plain int, and the limits stand only in the label.
    K_PROPERTY(KNPCInfo, m_nReSpawnTime, u"Creature Respawn Time (0 ~ 65535)", CLASSVAR_INT, kSpawnGroupRespawn);
    K_PROPERTY(KNPCInfo, m_nReSpawnTimeBoundary, u"Respawn Time Bound (Upper And Lower Limit)", CLASSVAR_INT,
               kSpawnGroupRespawn);
    props->AddVectorVar(u"KNPCInfo", u"m_vecpRangeActiveInfo", u"KRangeActiveInfo", u"Range Activity",
                        kSpawnGroupActivity, KCLASS_VAR_OFFSET(m_vecpRangeActiveInfo), 0,
                        &KNPCInfo::RangeActiveCallbackFunc);
    props->AddVectorVar(u"KNPCInfo", u"m_vecpPathActiveInfo", u"KPathActiveInfo", u"Path Activity",
                        kSpawnGroupActivity, KCLASS_VAR_OFFSET(m_vecpPathActiveInfo), 0,
                        &KNPCInfo::PathActiveCallbackFunc);
    props->AddVectorVar(u"KNPCInfo", u"m_vecpPinPointInfo", u"KPinPointInfo", u"Fixed-Point Activity",
                        kSpawnGroupActivity, KCLASS_VAR_OFFSET(m_vecpPinPointInfo), 0,
                        &KNPCInfo::PinPointInfoCallbackFunc);
    K_PROPERTY(KNPCInfo, m_nChaseRadius, u"Chase Radius", CLASSVAR_INT, kSpawnGroupBehaviour);
    K_PROPERTY(KNPCInfo, m_nReSpawnDelayScanTime, u"Search Delay After Respawn", CLASSVAR_INT, kSpawnGroupBehaviour);
    K_PROPERTY(KNPCInfo, m_nStrategicAI, u"Search Mode", CLASSVAR_SELECTION, kSpawnGroupBehaviour);
    // The labels mean passive search (0) and active search (1).
    SpawnInfoChoice(u"KNPCInfo", u"m_nStrategicAI", u"被動搜尋", 0);
    SpawnInfoChoice(u"KNPCInfo", u"m_nStrategicAI", u"主動搜尋", 1);
    // The label warns that the system uses this ID for identification and that it should not be
    // changed, although it is listed among the other properties.
    K_PROPERTY(KNPCInfo, m_wMonsterLocalID, u"MonsterLocalID(系統辨識用勿動)", CLASSVAR_WORD, kSpawnGroupBasic);
    K_GUARD_END(u"KNPCInfo::class_PropertiesSetup")
}

// Links only the last range, the one just added; earlier ones were linked when they were added.
// ShowSpawnRange returns at once while this pointer is null.
void KNPCInfo::RangeSpawnInfoCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* info = static_cast<KNPCInfo*>(object);
    if (!info) return;
    if (KRangeSpawnInfo* range = SpawnInfoLast(info->m_vecpRangeSpawnInfo)) range->m_pNPCInfo = info;
    K_GUARD_END(u"KNPCInfo::RangeSpawnInfoCallbackFunc")
}

void KNPCInfo::GroupSpawnInfoCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* info = static_cast<KNPCInfo*>(object);
    if (!info) return;
    KGroupSpawnInfo* group = SpawnInfoLast(info->m_vecpGroupSpawnInfo);
    if (!group) return;
    group->m_pNPCInfo = info;
    // A new group starts at the master's position and can be moved from there. Without a master it
    // keeps the position it was created with.
    if (info->m_pMonsterMaster) group->m_Pos = info->m_pMonsterMaster->m_Pos;
    K_GUARD_END(u"KNPCInfo::GroupSpawnInfoCallbackFunc")
}

// Gives the new activity range the entry through which ShowActiveRange finds the master and its
// index.
void KNPCInfo::RangeActiveCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* info = static_cast<KNPCInfo*>(object);
    if (!info) return;
    if (KRangeActiveInfo* range = SpawnInfoLast(info->m_vecpRangeActiveInfo)) range->m_pNPCInfo = info;
    K_GUARD_END(u"KNPCInfo::RangeActiveCallbackFunc")
}

// Sets the same back pointer for a new path record; a null last element is skipped.
void KNPCInfo::PathActiveCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* info = static_cast<KNPCInfo*>(object);
    if (!info) return;
    if (KPathActiveInfo* path = SpawnInfoLast(info->m_vecpPathActiveInfo)) path->m_pNPCInfo = info;
    K_GUARD_END(u"KNPCInfo::PathActiveCallbackFunc")
}

// Sets the back pointer of a new fixed-point record, again for the last element only.
void KNPCInfo::PinPointInfoCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* info = static_cast<KNPCInfo*>(object);
    if (!info) return;
    if (KPinPointInfo* pin = SpawnInfoLast(info->m_vecpPinPointInfo)) pin->m_pNPCInfo = info;
    K_GUARD_END(u"KNPCInfo::PinPointInfoCallbackFunc")
}
