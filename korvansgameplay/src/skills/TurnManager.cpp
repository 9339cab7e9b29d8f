/*
 * Loads the transformation table, resolves a turn for a race and sex, and prepares mesh, animation
 * and material objects for turns of type 1. Init parses the base rows, lets extension rows rewrite
 * them in place and only then, if preloading is wanted, builds a resource for each suitable turn.
 * Model data taken from an NPC can replace what a row says, so the record after parsing is the
 * authority, not the file. Two maps keyed by turn id own the records and the resources, and
 * ClearTurns empties both.
 */
#include "skills/TurnManager.h"

#include <vector>

#include "actors/KSkeletalMeshSection.h"
#include "base/NpcModelHooks.h"
#include "core/EngineSettings.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/KWideChar.h"
#include "files/FileIO.h"
#include "skills/SkillTables.h"

REGISTER_KSINGLETON(CTurnManager);

using namespace SkillTables;

namespace {
constexpr const char16_t* kTurnPath = u"..\\RiriData\\Common1\\Turn.KDat";
constexpr const char16_t* kTurnSource = u"src\\TurnManager";

// Engine objects end through Destroy, not delete. The check spares one that has already been
// destroyed elsewhere.
void DestroyObject(KObject* object) {
    if (object && !object->IsDestroyed()) object->Destroy();
}
}  // namespace

STurnData::~STurnData() { ClearParts(); }

// The record owns its parts. They are freed both at its end and before a row is parsed into it
// again.
void STurnData::ClearParts() {
    K_GUARD_BEGIN
    for (STurnPart* part : vecPart) delete part;
    vecPart.Resize(0);
    K_GUARD_END(u"STurnData::ClearParts")
}

// Destroys the animation property and the sections, either of which may be null when object
// creation failed.
STurnResource::~STurnResource() {
    DestroyObject(pAnimProp);
    for (KSkeletalMeshSection* section : vecpSection) DestroyObject(section);
}

CTurnManager::~CTurnManager() { ClearTurns(); }

// Pointers obtained from GetTurnData or GetTurnResource must not be used after this, because the
// objects behind them are deleted.
void CTurnManager::ClearTurns() {
    K_GUARD_BEGIN
    for (auto it = m_mapTurnResource.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_mapTurnResource.Clear();
    for (auto it = m_mapTurn.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_mapTurn.Clear();
    K_GUARD_END(u"CTurnManager::ClearTurns")
}

void CTurnManager::Destroy() {
    K_GUARD_BEGIN
    ClearTurns();
    DeleteSelf();
    K_GUARD_END(u"CTurnManager::Destroy")
}

// Finds the turn, then swaps it for the one the record names for this race and sex. Race 0 with
// sex 0 is the base form and keeps the record even if its own entry is set. Returns -1 with out
// null when the turn or its named replacement is missing.
int CTurnManager::GetTurnData(uint32_t turnId, STurnData*& out, int32_t race, int32_t sex) {
    K_GUARD_BEGIN
    out = nullptr;
    STurnData** found = m_mapTurn.FindValue(turnId);
    if (!found) return -1;
    STurnData* turn = *found;
    // The replacement table has five races and two sexes; others keep the record.
    if ((race == 0 && sex == 0) || race < 0 || race >= STurnData::kRaces || sex < 0 || sex >= STurnData::kSexes ||
        turn->wRaceSexTurnID[race][sex] == 0) {
        // The range tests stand before the array access in the condition, so an odd race or sex
        // never indexes the table.
        out = turn;
        return 0;
    }
    // Only one step is followed: the replacement's own race and sex entries are not consulted.
    STurnData** replacement = m_mapTurn.FindValue(turn->wRaceSexTurnID[race][sex]);
    if (!replacement) return -1;
    out = *replacement;
    return 0;
    K_GUARD_END(u"CTurnManager::GetTurnData")
}

// Null is a normal answer: the turn may be of another type, lack a mesh or texture name, or
// preloading may be off.
STurnResource* CTurnManager::GetTurnResource(uint32_t turnId) {
    K_GUARD_BEGIN
    STurnResource** found = m_mapTurnResource.FindValue(turnId);
    return found ? *found : nullptr;
    K_GUARD_END(u"CTurnManager::GetTurnResource")
}

// Serves base and extension rows alike, so a field that a row leaves alone keeps what the record
// held before.
int CTurnManager::GetParserToken(STurnData* t, const KBasicString* cols) {
    K_GUARD_BEGIN
    t->wTurnID = uint16_t(Int(cols[0]));
    t->byTurnType = uint8_t(Int(cols[2]));
    t->wTurnKind = uint16_t(Int(cols[4]));
    t->strMeshName = cols[5];
    t->strAnimName = cols[6];
    t->strTextureName = cols[7];
    t->byCol8 = uint8_t(Int(cols[8]));
    ReadIntList(cols[9], u',', 16, t->vecParam);
    KVector<int32_t> raceSex;
    ReadIntList(cols[10], u',', 10, raceSex);
    // Eleven slots for ten values, so that a list with one entry too many is noticed instead of
    // passing as ten.
    KBasicString probe[11];
    if (KParseWideStringToToken(cols[10].c_str(), probe, u',', 11) != 10) {
        Log(LOG_ERROR, u"CTurnManager::GetParserToken() Turn[%d]'s RaceSexTurnID params number not match!\n",
            int32_t(t->wTurnID));
        K_FATAL_ASSERT(kTurnSource, 240, u"");
    }
    // The flat list runs race by race with both sexes side by side: race 3, sex 1 is entry 3 * 2 +
    // 1 = 7.
    for (int r = 0; r < STurnData::kRaces; ++r)
        for (int s = 0; s < STurnData::kSexes; ++s) t->wRaceSexTurnID[r][s] = uint16_t(raceSex[r * 2 + s]);
    // For type 3 these four columns are not read and the fields keep their values.
    if (t->byTurnType != 3) {
        t->wCol11 = uint16_t(Int(cols[11]));
        t->wCol12 = uint16_t(Int(cols[12]));
        t->wCol13 = uint16_t(Int(cols[13]));
        t->wCol14 = uint16_t(Int(cols[14]));
    }
    t->fCol15 = cols[15].ToFloat();
    {
        // Needs three numbers; with fewer the bytes stay unchanged. They go to bytes 1 to 3, and
        // byte 0 is not written here.
        KBasicString parts[3];
        if (KParseWideStringToToken(cols[16].c_str(), parts, u',', 3) >= 3)
            for (int i = 0; i < 3; ++i) t->byCol16[i + 1] = uint8_t(KWtol(parts[i].c_str()));
    }
    t->wNPCID = uint16_t(Int(cols[18]));
    // A second parse of the same record would otherwise append the NPC's parts to those already
    // there.
    t->ClearParts();
    std::vector<SNpcModelHooks::SLinkPart> links;
    SNpcModelHooks::LinkParts(t->wNPCID, links);
    for (const SNpcModelHooks::SLinkPart& source : links) {
        auto* part = new STurnPart;
        for (int i = 0; i < 3; ++i) {
            part->strName[i] = source.strName[i];
            part->fValue[i] = source.fValue[i];
        }
        t->vecPart.PushBack(part);
    }
    SNpcModelHooks::SNpcModel npc;
    // Must come after the columns are read, since the NPC's model, scale and collision values
    // replace them. If the NPC has no model the row's own values stand.
    if (t->wNPCID != 0 && t->byTurnType == 1 && SNpcModelHooks::Model(t->wNPCID, npc)) {
        t->strMeshName = npc.strMeshName;
        t->strAnimName = npc.strAnimName;
        t->strTextureName = npc.strMaterialName;
        t->fCol15 = npc.fScale;
        t->wCol11 = npc.wCollision[0];
        t->wCol12 = npc.wCollision[1];
        t->wCol13 = npc.wCollision[2];
        t->wCol14 = npc.wCollision[3];
    }
    t->bCol19 = Bool(cols[19]);
    t->bCol20 = Bool(cols[20]);
    const int32_t group = Int(cols[21]);
    // Cut to eight bits, so -1 in the file becomes 255. After the cut only 0 to 2 and 255 are
    // accepted.
    t->byItemGroup = uint8_t(group);
    if (t->byItemGroup >= 3 && t->byItemGroup <= 254) {
        Log(LOG_ERROR, u"CTurnManager::GetParserToken() wTurnID=%d, nItemGroup=%d\n", int32_t(t->wTurnID),
            int32_t(t->byItemGroup));
        K_FATAL_ASSERT(kTurnSource, 346, u"");
    }
    // Groups 0 to 2 belong with kind 15, and 255 with the other kinds. A mismatch is only logged
    // and the row is kept.
    if ((t->byItemGroup <= 2 && t->wTurnKind != 15) || (t->byItemGroup == 255 && t->wTurnKind == 15))
        Log(LOG_ERROR, u"CTurnManager::GetParserToken() wPriorityIndex, wTurnID=%d\n", int32_t(t->wTurnID));
    return 0;
    K_GUARD_END(u"CTurnManager::GetParserToken")
}

// Unlike an unopened table, which returns -1, a short row or an id out of order is treated as
// fatal.
int CTurnManager::Init() {
    K_GUARD_BEGIN
    ClearTurns();
    CU16TableReader table(kLineUnits);
    if (OpenBaseTable(table, kTurnPath) != 0) {
        if (BaseTableRegion() == 0)
            Log(LOG_ERROR, u"CTurnManager::Init() Open Turn.KDat error\n");
        else
            Log(LOG_ERROR, u"CTurnManager::Init() Open Turn.KDat  Region=%d  error\n", BaseTableRegion());
        return -1;
    }
    KBasicString cols[kTurnColumns];
    int32_t lastId = -1;
    const int rc = WorldTables::ReadLines(table, [&] {
        if (table.Split(cols, kTurnColumns) < kTurnColumns) K_FATAL_ASSERT(kTurnSource, 73, u"Fatal error!!");
        auto* turn = new STurnData;
        GetParserToken(turn, cols);
        // Copied first, because a duplicate record is deleted on the next line and the order check
        // still needs its id.
        const int32_t id = turn->wTurnID;
        if (!m_mapTurn.InsertUniqueResize(uint32_t(id), turn).inserted) delete turn;
        if (id <= lastId) {
            Log(LOG_DEBUG, u"CTurnManager::Init error wTurnID=%d\n", id);
            K_FATAL_ASSERT(kTurnSource, 92, u"Fatal error!!");
        }
        lastId = id;
        return true;
    });
    // A line longer than the buffer damages the table (logged by the reader).
    if (rc != 0) return -1;
    // Extension rows may change the type or the resource names, so they are applied before any
    // resource is built from them.
    if (LoadTurnExtendData() != 0) return -1;
    // With the engine's resource catalogue loaded nothing is prepared here.
    if (!g_bLoadDefaultResourceCatalogue && PreloadTurnResourceSwitch())
        for (auto it = m_mapTurn.Begin(); !it.IsEnd(); it.Next()) LoadTurnResource(it.Value());
    return 0;
    K_GUARD_END(u"CTurnManager::Init")
}

// Rewrites existing turns only. A file that cannot be opened means no extension and returns 0,
// while an id not in the map is fatal.
int CTurnManager::LoadTurnExtendData() {
    K_GUARD_BEGIN
    CU16TableReader table(kLineUnits);
    const KBasicString path = MakeExtensionTablePath(kTurnPath, Region());
    if (table.Open(path.c_str()) != 0) return 0;
    KBasicString cols[kTurnColumns];
    int32_t lastId = -1;
    const int rc = WorldTables::ReadLines(table, [&] {
        if (table.Split(cols, kTurnColumns) < kTurnColumns) K_FATAL_ASSERT(kTurnSource, 494, u"Fatal error!!");
        const int32_t id = Int(cols[0]);
        STurnData** found = id >= 0 ? m_mapTurn.FindValue(uint32_t(id)) : nullptr;
        if (!found) K_FATAL_ASSERT(kTurnSource, 502, u"Fatal error!!");
        if (!*found) K_FATAL_ASSERT(kTurnSource, 510, u"Fatal error!!");
        // Parsed straight into the stored record, so the map entry and pointers to the record stay
        // valid.
        GetParserToken(*found, cols);
        if (id <= lastId) {
            Log(LOG_DEBUG, u"CTurnManager::LoadTurnExtendData error wTurnID=%d\n", id);
            K_FATAL_ASSERT(kTurnSource, 523, u"Fatal error!!");
        }
        lastId = id;
        return true;
    });
    // A line longer than the buffer damages the file (logged by the reader).
    return rc;
    K_GUARD_END(u"CTurnManager::LoadTurnExtendData")
}

// Builds the resource from the names in the record. A name counts as a resource name only if it
// contains a dot.
void CTurnManager::LoadTurnResource(STurnData* turn) {
    K_GUARD_BEGIN
    if (!turn || turn->byTurnType != 1) return;
    // Turn 0 may lack an animation, and below it may lack a mesh without a log line.
    if (turn->wTurnID != 0 && turn->strAnimName.Find(u".") < 0) {
        Log(LOG_ERROR, u"The Animation resource is missing when Skel turn!!!, wTurnID = %d\n", int32_t(turn->wTurnID));
        K_FATAL_ASSERT(kTurnSource, 388, u"");
    }
    if (turn->strMeshName.Find(u".") < 0) {
        if (turn->wTurnID != 0)
            Log(LOG_ERROR, u"The Mesh resource is missing when Skel turn!!!, wTurnID = %d\n", int32_t(turn->wTurnID));
        return;
    }
    if (turn->strTextureName.Find(u".") < 0) {
        Log(LOG_ERROR, u"The texture is missing when Skel turn!!!, wTurnID = %d\n", int32_t(turn->wTurnID));
        // Returning before anything is created leaves no entry for this turn.
        return;
    }
    auto* resource = new STurnResource;
    resource->pAnimProp = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    // Creation may yield null, so the animation, the section and the material are each tested, and
    // the resource is stored with whatever was made.
    if (resource->pAnimProp) resource->pAnimProp->SetFullPkgName(turn->strAnimName);
    auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)));
    if (section) {
        section->m_strSkelMeshResname = turn->strMeshName;
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(turn->strMeshName);
        if (auto* material =
                static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)))) {
            material->SetFullPkgName(turn->strTextureName);
            section->m_vecpSectionMaterialProp.PushBack(material);
        }
        resource->vecpSection.PushBack(section);
    }
    // The map takes ownership. If the turn already has a resource, the new one is deleted and its
    // destructor releases the objects just made.
    if (!m_mapTurnResource.InsertUniqueResize(turn->wTurnID, resource).inserted) delete resource;
    K_GUARD_END(u"CTurnManager::LoadTurnResource")
}
