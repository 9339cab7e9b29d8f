/*
 * Implements an NPC pawn that serves mainly as an editor object: it keeps two lists of KNPCInfo
 * entries, gives itself and those entries local ids, and switches range displays. Control arrives
 * mostly through the properties registered in class_PropertiesSetup, whose static callbacks are
 * handed the object and then read the stored flag or list from it. The two display callbacks reach
 * past their own object to the masters of the active level, through a shared helper. Outside the
 * editor Tick does nothing, while setup, rendering and destruction still build on KNPCBase.
 */
#include "pawn/KMonsterMaster.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "engine/KEngine.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "pawn/KNPCSpawnInfo.h"
#include "world/NPCManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMonsterMaster, KNPCBase, 0)

int32_t KMonsterMaster::s_nMasterLocalIDCounter = 0;

namespace {

constexpr const char16_t* kMasterGroup = u"怪物統治者";
constexpr uint32_t kMasterWorldTransform = 256;  // the renderer's world transform

}  // namespace

KMonsterMaster::~KMonsterMaster() noexcept(false) = default;

void KMonsterMaster::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri* props = CClassPropertiesRiri::Instance();
    K_PROPERTY_CB(KMonsterMaster, m_bShowAllActiveSector, u"Show All Activity Sectors", CLASSVAR_BYTEBOOL,
                  kMasterGroup, &KMonsterMaster::ShowAllActiveSectorCallbackFunc);
    K_PROPERTY_CB(KMonsterMaster, m_bShowAllSpawnSector, u"Show All Spawn Sectors", CLASSVAR_BYTEBOOL, kMasterGroup,
                  &KMonsterMaster::ShowAllSpawnSectoCallbackFunc);
    K_PROPERTY(KMonsterMaster, m_unMonsterMasterLocalID, u"MonsterMasterLocalID", CLASSVAR_UINT, kMasterGroup);
    K_PROPERTY(KMonsterMaster, m_bSearchInvader, u"Search Invaders", CLASSVAR_BYTEBOOL, kMasterGroup);
    // A list callback receives only the object, not which list changed. Each list therefore has
    // its own callback, which supplies the matching list and list kind to MasterTakeEntry.
    props->AddVectorVar(u"KMonsterMaster", u"m_vecpCommonNPCInfo", u"KNPCInfo", u"一般類 NPC", u"NPC種類",
                        KCLASS_VAR_OFFSET(m_vecpCommonNPCInfo), 0, &KMonsterMaster::CommonNPCCallbackFunc);
    props->AddVectorVar(u"KMonsterMaster", u"m_vecpInterActiveNPCInfo", u"KNPCInfo", u"互動類 NPC", u"NPC種類",
                        KCLASS_VAR_OFFSET(m_vecpInterActiveNPCInfo), 0, &KMonsterMaster::InterActiveNPCCallbackFunc);
    K_GUARD_END(u"KMonsterMaster::class_PropertiesSetup")
}

// Children and entries go before the base pawn is destroyed. Null or already destroyed elements
// are skipped, and each list is emptied afterwards, so a second call finds nothing left to
// destroy.
void KMonsterMaster::Destroy() {
    K_GUARD_BEGIN
    for (KObject* element : m_vecpObjectList1)
        if (element && !element->IsDestroyed()) element->Destroy();
    m_vecpObjectList1.Resize(0);
    // The NPC entries live as long as their master.
    for (KVector<KNPCInfo*>* list : {&m_vecpCommonNPCInfo, &m_vecpInterActiveNPCInfo}) {
        for (KNPCInfo* info : *list)
            if (info && !info->IsDestroyed()) info->Destroy();
        list->Resize(0);
    }
    KNPCBase::Destroy();
    K_GUARD_END(u"KMonsterMaster::Destroy")
}

void KMonsterMaster::Tick(double dt) {
    K_GUARD_BEGIN
    if (!g_bEditorMode) return;
    KNPCBase::Tick(dt);
    K_GUARD_END(u"KMonsterMaster::Tick")
}

// In the editor the resource for the id is requested before the base setup, because SetNPCBody,
// called from there, takes a template body only if the record has one by then. The world matrix is
// computed last, even when the base setup returned early for want of a record.
void KMonsterMaster::InitProperties() {
    K_GUARD_BEGIN
    if (g_bEditorMode) CNPCManager::Instance()->InitNpcResource(m_nNPCID);
    KNPCBase::InitProperties();
    if (g_bEditorMode) ComputeCurrentWorldMatrix();
    K_GUARD_END(u"KMonsterMaster::InitProperties")
}

void KMonsterMaster::SetupProperties() {
    K_GUARD_BEGIN
    KNPCBase::SetupProperties();
    // Set after the base call, so a default motion chosen there cannot replace it.
    m_strDefaultMotion = u"W0ID01";
    K_GUARD_END(u"KMonsterMaster::SetupProperties")
}

int KMonsterMaster::Render(KViewport* viewport, void* lights, int32_t pass) {
    K_GUARD_BEGIN
    const int result = KNPCBase::Render(viewport, lights, pass);
    // The device's world transform goes through the view's current world
    // matrix, which is put back afterwards.
    if (KRenderInterface* r = g_KRenderInterface) {
        if (viewport) {
            // The transform call is given the address of the view's matrix, so the master's matrix
            // is written into it for the call. The saved copy keeps later drawing in this view on
            // its former matrix.
            const KMatrix kept = viewport->m_matWorld;
            viewport->m_matWorld = m_matWorld;
            r->SetTransform(kMasterWorldTransform, &viewport->m_matWorld);
            viewport->m_matWorld = kept;
        } else {
            r->SetTransform(kMasterWorldTransform, &m_matWorld);
        }
    }
    return result;
    K_GUARD_END(u"KMonsterMaster::Render")
}

void KMonsterMaster::SetSerialNumber(int32_t serialNumber) {
    K_GUARD_BEGIN
    KNPCBase::SetSerialNumber(serialNumber);
    // Ids start at 1, and the counter is shared by all masters and not lowered here when one goes
    // away. Each call takes a new id, so setting the serial number twice on one master uses up
    // two.
    m_unMonsterMasterLocalID = uint32_t(s_nMasterLocalIDCounter + 1);
    ++s_nMasterLocalIDCounter;
    K_GUARD_END(u"KMonsterMaster::SetSerialNumber")
}

// ---- change hooks --------------------------------------------------------------------------------

namespace {

// The grid display of every master of the current level: the first entry of
// each master's common list shows its first range.
template <class Show>
void MasterShowAll(uint8_t value, Show show) {
    KLevel* level = g_pActiveLevel;
    if (!level) return;
    if (level->m_pTerrain) level->m_pTerrain->m_bShowSelectGrid = value;
    // The loop runs over a local copy of the list, so a display callback that adds or removes
    // actors does not disturb the iteration.
    const KVector<KActor*> actors = level->GetActorList();
    for (KActor* actor : actors) {
        // The kind test must come before the static_cast, which performs no check of its own.
        if (!actor || actor->IsDestroyed() || actor->GetActorKind() != KMonsterMaster::kMonsterMasterKind) continue;
        auto* master = static_cast<KMonsterMaster*>(actor);
        if (master->m_vecpCommonNPCInfo.Count() == 0 || !master->m_vecpCommonNPCInfo[0]) continue;
        show(master->m_vecpCommonNPCInfo[0]);
    }
}

// The appended entry takes the master, the list kind and the next local id.
void MasterTakeEntry(KMonsterMaster* master, KVector<KNPCInfo*>& list, int32_t kind) {
    if (list.Count() == 0) return;
    KNPCInfo* info = list[list.Count() - 1];
    if (!info) return;
    info->m_pMonsterMaster = master;
    info->m_nNPCListKind = kind;
    // Both lists of a master draw on the same last id, so a common and an interactive entry do not
    // share a number until the 16-bit value wraps. With a last id of 4, an appended common entry
    // gets 5 and the next interactive one 6; after 65535 comes 0. An empty list or a null last
    // entry uses up no id.
    info->m_wMonsterLocalID = uint16_t(master->m_wLastNPCLocalID + 1);
    master->m_wLastNPCLocalID = info->m_wMonsterLocalID;
}

}  // namespace

void KMonsterMaster::ShowAllActiveSectorCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* self = static_cast<KMonsterMaster*>(object);
    if (!self) return;
    const uint8_t value = self->m_bShowAllActiveSector;
    MasterShowAll(value, [value](KNPCInfo* info) {
        if (info->m_vecpRangeActiveInfo.Count() == 0 || !info->m_vecpRangeActiveInfo[0]) return;
        KRangeActiveInfo* first = info->m_vecpRangeActiveInfo[0];
        // The range callback receives only the entry, so the flag has to be stored in it before
        // the call. The flags of the other masters themselves are left as they were.
        first->m_bShowAllActiveSector = value;
        KRangeActiveInfo::ShowAllActiveSectorCallbackFunc(first);
    });
    if (value == 1) self->m_nCurrentNPCInfoIndex = 0;
    K_GUARD_END(u"KMonsterMaster::ShowAllActiveSectorCallbackFunc")
}

void KMonsterMaster::ShowAllSpawnSectoCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    auto* self = static_cast<KMonsterMaster*>(object);
    if (!self) return;
    const uint8_t value = self->m_bShowAllSpawnSector;
    MasterShowAll(value, [value](KNPCInfo* info) {
        if (info->m_vecpRangeSpawnInfo.Count() == 0 || !info->m_vecpRangeSpawnInfo[0]) return;
        KRangeSpawnInfo* first = info->m_vecpRangeSpawnInfo[0];
        first->m_bShowAllSpawnSector = value;
        KRangeSpawnInfo::ShowAllSpawnSectoCallbackFunc(first);
    });
    if (value == 0) self->m_nCurrentNPCInfoIndex = 0;
    K_GUARD_END(u"KMonsterMaster::ShowAllSpawnSectoCallbackFunc")
}

void KMonsterMaster::CommonNPCCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* self = static_cast<KMonsterMaster*>(object))
        MasterTakeEntry(self, self->m_vecpCommonNPCInfo, KNPCInfo::kCommonList);
    K_GUARD_END(u"KMonsterMaster::CommonNPCCallbackFunc")
}

void KMonsterMaster::InterActiveNPCCallbackFunc(KObject* object) {
    K_GUARD_BEGIN
    if (auto* self = static_cast<KMonsterMaster*>(object))
        MasterTakeEntry(self, self->m_vecpInterActiveNPCInfo, KNPCInfo::kInterActiveList);
    K_GUARD_END(u"KMonsterMaster::InterActiveNPCCallbackFunc")
}
