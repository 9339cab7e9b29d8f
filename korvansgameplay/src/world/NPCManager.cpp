/*
 * Loads the NPC attribute, interactive actor and attachment tables, plus the function limits when
 * their switch is on, and answers lookups by id. Init runs the loaders in order and stops at the
 * first one that fails. NPC rows and attachments sit in vectors indexed by NPC id, while
 * descriptions and interactive actors sit in maps; the manager owns them and hands out plain
 * pointers. Skeletal templates are built on request from the names in a row and kept on that row.
 * Live actors can borrow parts of a template, so a release first collects the borrowed parts and
 * skips the templates they belong to.
 */
#include "world/NPCManager.h"

#include <string_view>

#include "actors/KMobileStaticMesh.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/KException.h"
#include "engine/KEngine.h"
#include "files/FileIO.h"
#include "files/KSystemConfig.h"
#include "scene/KLevel.h"
#include "world/KInteractiveActor.h"
#include "world/KNPCDescribe.h"
#include "base/WorldTables.h"

#include <unordered_set>

REGISTER_KSINGLETON(CNPCManager);

namespace {

// KBasicString::ToInt of a part: the digits stop at the delimiter after it
// (or the cell's end) as they would in a string of their own.
int32_t NPCPartInt(std::u16string_view part) { return KWtol(part.data()); }

template <class... A>
void NPCLog(int level, const char16_t* format, const A&... args) {
    WorldTables::Log(level, format, args...);
}

constexpr const char16_t* kNPCSource = u"src\\NPCManager";

// Availability of a row for the configured region and open version:
// versions 1 and 2 give 1, 3-6 read one of the region's three columns,
// any other version leaves the value as it is.
void ReadAvailability(const KBasicString* cols, int firstColumn, int32_t& value) {
    const int32_t version = WorldTables::OpenVersion();
    const int32_t region = WorldTables::Region();
    if (version == 1 || version == 2) {
        value = 1;
        return;
    }
    int slot = -1;
    if (version == 3) slot = 0;
    else if (version == 4) slot = 1;
    else if (version == 5 || version == 6) slot = 2;
    // With a region outside 0 to 8 the value also stays as it was, so the index below never passes
    // firstColumn + 26.
    if (slot < 0 || region < 0 || region > 8) return;
    // Each region has three columns side by side. With firstColumn 41, region 2 and version 4
    // (slot 1) this reads column 41 + 6 + 1 = 48.
    value = cols[firstColumn + 3 * region + slot].ToInt();
}

uint32_t ScaledPool(const KBasicString& column, float rate) {
    const uint32_t base = uint32_t(KWtol(column.c_str()));
    const double scaled = double(base) * double(rate);
    // Written as a negated test so that NaN, which fails every comparison, ends up as 0 together
    // with zero and negative products.
    if (!(scaled > 0.0)) return 0;
    // Clamped before the cast, because converting a double that does not fit into uint32_t is
    // undefined.
    return scaled >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(scaled);
}

}  // namespace

// The row owns the CMobile that GetInterActiveParserToken creates for motion kind 1.
SInterActiveNPCData::~SInterActiveNPCData() { delete m_pMobile; }
// A link owns its parts. InitNPCLink relies on this when it drops a link after some parts were
// already added.
SNPCLinkData::~SNPCLinkData() { WorldTables::DeleteAll(m_vecPart); }

CNPCManager::~CNPCManager() { ClearAll(); }

// Reached from both Destroy and the destructor, so every step has to cope with a store that is
// already empty.
void CNPCManager::ClearAll() {
    K_GUARD_BEGIN
    ClearNPCData();
    ClearDescribeData();
    ClearInterActiveNPCData();
    ClearNPCLinkData();
    ClearLimitNPCFunctionData();
    K_GUARD_END(u"CNPCManager::ClearAll")
}

void CNPCManager::Destroy() {
    K_GUARD_BEGIN
    ClearAll();
    // Has to come last: no member may be touched once the object has deleted itself.
    DeleteSelf();
    K_GUARD_END(u"CNPCManager::Destroy")
}

// Returns 0 when everything is loaded and -1 at the first failure. What the earlier loaders stored
// stays in place until a clear.
int CNPCManager::Init() {
    K_GUARD_BEGIN
    InitNpcFuncString();
    if (InitNPC() != 0) {
        NPCLog(LOG_ERROR, u"CNPCManager::Instance() InitNPC() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    if (InitInterActiveNPC() != 0) {
        NPCLog(LOG_ERROR, u"CNPCManager::Instance() InitInterActiveNPC() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    if (InitNPCLink() != 0) {
        NPCLog(LOG_ERROR, u"CNPCManager::Instance() InitNPCLink() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    // With the switch off the limit table is not loaded at all, and Init still succeeds.
    if (WorldTables::LimitNPCFunctionSwitch() && InitLimitNPCFunction() != 0) {
        NPCLog(LOG_ERROR, u"CNPCManager::Instance() InitLimitNPCFunction() ERROR!!!ERROR!!!ERROR!!!\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CNPCManager::Init")
}

// --- the NPC attribute table -------------------------------------------------------------

int CNPCManager::InitNPC() {
    K_GUARD_BEGIN
    ClearNPCData();
    // Rows are stored by id without a range test, so kIdSlots has to cover every id a 16-bit
    // wNpcID can hold. A null slot means there is no NPC with that id.
    m_vecNPCData.Resize(kIdSlots);
    for (SNPCData*& slot : m_vecNPCData) slot = nullptr;
    m_nNPCCount = 0;

    CU16TableReader table(2048);
    const int32_t base = WorldTables::BaseTableRegion();
    const int32_t region = WorldTables::Region();
    if (base == 0) {
        if (table.Open(kNPCAttrPath) != 0) {
            NPCLog(LOG_ERROR, u"CNPCManager::Init() Error!! NPCAttr.KDat\n");
            return -1;
        }
    } else {
        // Region 6 looks for a file of its own; other regions use the one of their base region.
        // The plain table is the fallback when the regional one is missing.
        const KBasicString regional = MakeRegionTablePath(kNPCAttrPath, region == 6 ? region : base);
        if (table.OpenFirst({regional.c_str(), kNPCAttrPath}) < 0) {
            NPCLog(LOG_ERROR, u"CNPCManager::Init() Open NPCAttr.KDat Region=%d error\n", base);
            return -1;
        }
    }
    CU16TableReader trans(2048);
    // A negative region loads the table without translations, and the name and text fields are
    // then not filled from it.
    const bool useTrans = region >= 0;
    if (useTrans) {
        const KBasicString name = MakeLanguageTablePath(u"..\\RiriData\\Common2\\MultiLangData_Common\\", u"NPCAttr",
                                                        u".tran", region, WorldTables::Language());
        if (trans.Open(name.c_str()) != 0) {
            NPCLog(LOG_ERROR, u"CNPCManager::Init() Open OpenResultName=%s error\n", name);
            return -1;
        }
    }
    KBasicString cols[kNPCAttrColumns];
    KBasicString transCols[kNPCAttrTransColumns];
    int32_t lastId = 0;
    for (;;) {
        // A result of 1 is the normal end of the table; any other value except 0 is a read error
        // and fails the load.
        const int rc = table.ReadLine(false);
        if (rc == 1) break;
        if (rc != 0) return -1;
        if (useTrans) {
            // One translation line for every line of the table, comments too.
            const int trc = trans.ReadLine(false);
            // The translation file may be longer than the table but not shorter: surplus lines are
            // never read, while running out here fails the load.
            if (trc == 1) {
                NPCLog(LOG_ERROR, u"CNPCManager::Init() Open error - 1\n");
                return -1;
            }
            if (trc != 0) return -1;
        }
        // Comments are skipped only after the translation line was read too, otherwise the two
        // files would drift apart by one line per comment.
        if (table.IsComment()) continue;
        const int count = table.Split(cols, kNPCAttrColumns);
        if (count != kNPCAttrColumns) {
            NPCLog(LOG_ERROR, u"CNPCManager::Init() Error!! NPCAttrFileName[%s] nTokenCount=%d, MAX=%d, ID=%d\n",
                   table.GetPath(), count, kNPCAttrColumns, count > 0 ? cols[0].ToInt() : 0);
            return -1;
        }
        if (useTrans) {
            const int transCount = trans.Split(transCols, kNPCAttrTransColumns);
            if (transCount != kNPCAttrTransColumns) {
                NPCLog(LOG_ERROR, u"CNPCManager::Init() Error!! nTokenCount_Trans=%d, NPCATTRCOLSIZE_TRANS=%d\n",
                       transCount, kNPCAttrTransColumns);
                return -1;
            }
        }
        auto* npc = new SNPCData;
        // The row is not in the vector yet, so a failed parse has to free it here.
        if (GetParserToken(npc, cols, useTrans ? transCols : nullptr, false) != 0) {
            delete npc;
            NPCLog(LOG_ERROR, u"CNPCManager::Init() Open - 2\n");
            return -1;
        }
        SNPCData*& slot = m_vecNPCData[npc->wNpcID];
        if (slot) {
            // Taken back because the count is raised again below; m_nNPCCount stays equal to the
            // number of filled slots.
            --m_nNPCCount;
            delete slot;  // only reached with a falling id, which fails below
        }
        // Stored before the order of ids is checked, so on the failure below the vector already
        // owns the row and ClearNPCData can free it.
        slot = npc;
        ++m_nNPCCount;
        // Ids must rise strictly and start above 0: the ids 5, 9, 9 fail at the second 9, and an
        // id of 0 fails in the first row.
        if (int32_t(npc->wNpcID) <= lastId) {
            NPCLog(LOG_DEBUG, u"CNPCManager::Init() error wNpcID=%d\n", int32_t(npc->wNpcID));
            return -1;
        }
        lastId = npc->wNpcID;
    }
    // Runs after the base rows because it edits existing ones, and before the descriptions because
    // it can change m_byKind, which decides who gets one.
    if (LoadNPCAttrExtendData() != 0) {
        NPCLog(LOG_DEBUG, u"CNPCManager::Init() LoadNPCAttrExtendData error...\n");
        return -1;
    }
    // Kinds 22 to 51, both included, get a description; GetNPCPawnIconType counts on that for kind
    // 51. InitNPCDescribe asserts on an id that already has one, and ClearNPCData does not empty
    // the describe map, so ClearDescribeData has to run before a second load.
    for (SNPCData* npc : m_vecNPCData)
        if (npc && npc->m_byKind >= 22 && npc->m_byKind <= 51) InitNPCDescribe(npc->wNpcID);
    return 0;
    K_GUARD_END(u"CNPCManager::InitNPC")
}

// Applies the region's extension table on top of the loaded rows. An extension row has the full
// column count and overwrites nearly every parsed field, so it must carry complete values and not
// just the changed ones.
int CNPCManager::LoadNPCAttrExtendData() {
    K_GUARD_BEGIN
    CU16TableReader table(2048);
    const KBasicString path = MakeExtensionTablePath(kNPCAttrPath, WorldTables::Region());
    // The extension is optional: a table that does not open counts as success.
    if (table.Open(path.c_str()) != 0) return 0;
    KBasicString cols[kNPCAttrColumns];
    int32_t lastId = 0;
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kNPCAttrColumns);
        if (count != kNPCAttrColumns) {
            NPCLog(LOG_ERROR,
                   u"CNPCManager::LoadNPCAttrExtendData() Error!! NPCAttrFileName[%s] nTokenCount=%d, MAX=%d, ID=%d\n",
                   path, count, kNPCAttrColumns, count > 0 ? cols[0].ToInt() : 0);
            return false;
        }
        const int32_t id = cols[0].ToInt();
        SNPCData* npc = nullptr;
        // An extension row can only change an NPC that the base table defined; an unknown id fails
        // the load.
        if (GetNPCData(id, npc) != 0) {
            NPCLog(LOG_ERROR, u"CNPCManager::LoadNPCAttrExtendData() NpcID[%d] - error1\n", id);
            return false;
        }
        // Works on the stored row in place and passes no translation, so the name and texts from
        // the base load are kept. A row that fails halfway keeps the fields already written, and
        // the load as a whole then fails.
        if (GetParserToken(npc, cols, nullptr, true) != 0) {
            NPCLog(LOG_ERROR, u"CNPCManager::LoadNPCAttrExtendData() NpcID[%d] - error2\n", id);
            return false;
        }
        if (id <= lastId) {
            NPCLog(LOG_DEBUG, u"CNPCManager::LoadNPCAttrExtendData() error wNpcID=%d\n", id);
            return false;
        }
        lastId = id;
        return true;
    });
    K_GUARD_END(u"CNPCManager::LoadNPCAttrExtendData")
}

// Fills one NPC from a split row. For a base row it sets the id and, when trans is given, the name
// and the texts. For an extension row npc is already filled, its id must match the row, and the
// id, name and texts stay as they are.
int CNPCManager::GetParserToken(SNPCData* npc, const KBasicString* cols, const KBasicString* trans, bool extension) {
    K_GUARD_BEGIN
    const uint16_t id = uint16_t(cols[0].ToInt());
    if (extension) {
        if (id != npc->wNpcID) {
            NPCLog(LOG_ERROR, u"CNPCManager::GetParserToken() NPCAttrExt wNpcID=%d\n", int32_t(npc->wNpcID));
            return -1;
        }
    } else {
        npc->wNpcID = id;
        if (trans) {
            const int32_t transId = trans[0].ToInt();
            if (transId != int32_t(id)) {
                NPCLog(LOG_ERROR, u"CNPCManager::GetParserToken() wNpcID=%d, Trans=%d\n", int32_t(id), transId);
                // A translation line with another id fails the load unless the configuration
                // tolerates it. If it does, the name and texts of that mismatched line are still
                // used.
                const bool tolerate = KSystemConfig::Exists() && KSystemConfig::Instance()->m_bTolerateLangMismatch;
                if (!tolerate) return -1;
            }
            npc->m_strName = trans[1];
        }
    }
    // Keeps the low 16 bits of the number, so a cell of 65537 would come out as 1.
    auto u16 = [cols](int c) { return uint16_t(cols[c].ToInt()); };
    npc->m_byGrade = uint8_t(cols[4].ToInt());
    npc->m_wLevel = u16(5);
    npc->m_nA1 = cols[6].ToInt();
    npc->m_nA2 = cols[7].ToInt();
    npc->m_wB = u16(8);
    npc->m_wC = u16(11);
    npc->m_wD = u16(9);
    npc->m_wE = u16(10);
    npc->m_wF = u16(12);
    for (int k = 0; k < 5; ++k) npc->m_fG[k] = cols[13 + k].ToFloat();
    npc->m_nMonsterKind = cols[20].ToInt();
    npc->m_dwWeaponEffectID = u16(21);
    npc->m_wJ = u16(22);
    // Whole number division: a cell of 155 is stored as 15. The two speeds further down are cut
    // the same way.
    npc->m_wK = uint16_t(cols[23].ToInt() / 10);
    npc->m_wL = u16(24);
    // Read ahead of its place in the row, because both pools below are scaled with it.
    npc->m_fHPMPRate = cols[39].ToFloat();
    npc->m_dwHP = ScaledPool(cols[18], npc->m_fHPMPRate);
    npc->m_dwMP = ScaledPool(cols[19], npc->m_fHPMPRate);
    const int32_t region = WorldTables::Region();
    if (region > 8) {
        // More regions than the table has columns for: the row cannot end at 114.
        NPCLog(LOG_ERROR, u"CNPCManager::GetParserToken() Error!! nIndex=%d, NPCATTRCOLSIZE=%d\n",
               kNPCAttrColumns + 3 * (region - 8), kNPCAttrColumns);
        return -1;
    }
    // The block of nine regions takes columns 41 to 67, since 41 + 3 * 8 + 2 = 67, and ends right
    // before the name in column 68.
    ReadAvailability(cols, 41, npc->m_nAvailability);
    npc->m_strName68 = cols[68];
    npc->m_strName69 = cols[69];
    npc->m_strMeshName = cols[70];
    npc->m_strAnimName = cols[71];
    npc->m_strMaterialName = cols[72];
    npc->m_strMaterialName2 = cols[73];
    npc->m_byM = uint8_t(cols[74].ToInt());
    for (int k = 0; k < 4; ++k) npc->m_wCollision[k] = u16(75 + k);
    npc->m_fScale = cols[79].ToFloat();
    npc->m_byKind = uint8_t(cols[81].ToInt());
    npc->m_wSpeed1 = uint16_t(cols[82].ToInt() / 10);
    npc->m_wSpeed2 = uint16_t(cols[83].ToInt() / 10);
    npc->m_strName87 = cols[87];
    npc->m_bN = ParseBoolString(cols[95]) ? 1 : 0;
    npc->m_bO = ParseBoolString(cols[96]) ? 1 : 0;
    npc->m_byP = uint8_t(cols[97].ToInt());
    // A NONE cell leaves m_vecID alone, so an extension row with NONE keeps the list of the base
    // row.
    if (!WorldTables::IsNone(cols[98])) {
        std::u16string_view parts[33];
        // Room for one part more than the limit of 32, so a list that is too long shows up as 33
        // and is rejected instead of being cut silently.
        const int n = KSplitWideStringView(cols[98].View(), parts, u',', 33);
        if (n > 32) {
            NPCLog(LOG_ERROR, u"CNPCManager::GetParserToken() id list of more than 32, NpcID=%d\n", int32_t(id));
            return -1;
        }
        // An extension row adds to the list instead of replacing it: base "3,5" and extension "7"
        // give 3, 5, 7. Repeated ids are not filtered out.
        if (!extension) npc->m_vecID.Resize(0);
        for (int i = 0; i < n; ++i) {
            const uint16_t value = uint16_t(NPCPartInt(parts[i]));
            // Zero is not stored. The value is cut to 16 bits first, so 65536 is dropped as well.
            if (value != 0) npc->m_vecID.PushBack(value);
        }
    }
    npc->m_fDoll1 = cols[103].ToFloat();
    npc->m_fDoll2 = cols[104].ToFloat();
    npc->m_bQ = ParseBoolString(cols[105]) ? 1 : 0;
    npc->m_bR = ParseBoolString(cols[106]) ? 1 : 0;
    npc->m_bS = ParseBoolString(cols[108]) ? 1 : 0;
    // The translation row holds the id in column 0, the name in 1 and these three texts in 2 to 4.
    if (!extension && trans) {
        npc->m_strText2 = trans[2];
        npc->m_strText3 = trans[3];
        npc->m_strText4 = trans[4];
    }
    // Unlike the id list, NONE is written here as zeros, so an extension row with NONE wipes the
    // position of the base row.
    if (WorldTables::IsNone(cols[110])) {
        npc->m_nSceneID = npc->m_nX = npc->m_nY = 0;
    } else {
        std::u16string_view parts[4];
        // The fourth slot is there to notice a surplus value. "1001,250,300" gives scene 1001 with
        // m_nX 250 and m_nY 300; two or four values fail the row.
        const int n = KSplitWideStringView(cols[110].View(), parts, u',', 4);
        if (n != 3) {
            NPCLog(LOG_ERROR, u"CNPCManager::GetParserToken() SceneID,X,Y TokenCount=%d, Correct=3, NpcID=%d\n", n,
                   int32_t(id));
            return -1;
        }
        npc->m_nSceneID = NPCPartInt(parts[0]);
        npc->m_nX = NPCPartInt(parts[1]);
        npc->m_nY = NPCPartInt(parts[2]);
        if (npc->m_nSceneID == 1200000) {
            NPCLog(LOG_ERROR, u"CNPCManager::GetParserToken() SceneID=%d, NpcID=%d\n", npc->m_nSceneID, int32_t(id));
            return -1;
        }
    }
    npc->m_byNewMobType = uint8_t(cols[113].ToInt());
    return 0;
    K_GUARD_END(u"CNPCManager::GetParserToken")
}

// Returns -1 with out set to null both for an id out of range and for an empty slot. The row stays
// owned by the manager, so the pointer must not be used after ClearNPCData.
int CNPCManager::GetNPCData(int32_t npcId, SNPCData*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    if (npcId < 0 || npcId >= m_vecNPCData.Count()) return -1;
    out = m_vecNPCData[npcId];
    return out ? 0 : -1;
    K_GUARD_END(u"CNPCManager::GetNPCData")
}

namespace {
// Builds an actor that serves as a template: one animation property and one mesh section with its
// materials. Returns null only if the actor itself cannot be created; if another part cannot be
// created, the template comes back without it.
KSkeletalMeshActor* BuildTemplate(const KBasicString& anim, const KBasicString& mesh, const KBasicString& material,
                                  const KBasicString& material2) {
    auto* t = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    if (!t) return nullptr;
    t->SetupProperties();
    // Created only if SetupProperties has not left one in place.
    if (!t->m_pAnimResName)
        t->m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    if (t->m_pAnimResName) t->m_pAnimResName->SetFullPkgName(anim);
    auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)));
    if (section) {
        section->m_strSkelMeshResname = mesh;
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(mesh);
        for (const KBasicString* name : {&material, &material2}) {
            // Comparing addresses tells which of the two names this is. Only the second material
            // is optional; the first is added whatever its name says.
            if (name == &material2 && *name == KBasicString(u"NONE")) continue;
            auto* m = static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)));
            if (!m) continue;
            m->SetFullPkgName(*name);
            section->m_vecpSectionMaterialProp.PushBack(m);
        }
        t->m_vecpMeshSection.PushBack(section);
    }
    return t;
}
// The animation properties and mesh sections that live actors on the
// engine's levels borrow from templates (KPawnBase::TakeTemplateBody,
// KInteractiveActor::CopySkeletalTemplate): NPCs, pets, ghosts and the
// bodies of interactive actors.
using NpcBorrowedParts = std::unordered_set<const KObject*>;

// Adds what one actor borrows. Null is accepted, since dynamic_cast then yields null, and so is an
// actor that is not a skeletal mesh. Bodies without m_bKeepResource are not counted as borrowers.
void AddNpcBorrowedParts(KActor* actor, NpcBorrowedParts& parts) {
    auto* body = dynamic_cast<KSkeletalMeshActor*>(actor);
    if (!body || body->IsDestroyed() || !body->m_bKeepResource) return;
    if (body->m_pAnimResName) parts.insert(body->m_pAnimResName);
    for (KSkeletalMeshSection* section : body->m_vecpMeshSection)
        if (section) parts.insert(section);
}

NpcBorrowedParts CollectNpcBorrowedParts() {
    NpcBorrowedParts parts;
    KEngine* engine = g_pKEngine;
    // Without an engine there are no levels to search, so the set stays empty and every template
    // counts as free.
    if (!engine) return parts;
    for (int32_t i = 0; i < engine->GetKLevelCount(); ++i) {
        KLevel* level = engine->GetKLevelByNo(i);
        if (!level || level->IsDestroyed()) continue;
        for (KActor* actor : level->GetActorList()) {
            if (!actor || actor->IsDestroyed()) continue;
            AddNpcBorrowedParts(actor, parts);
            // The body of an interactive actor hangs on its owner, so it is looked up there too.
            // If the level lists it as well, the set simply ignores the second insert.
            if (auto* interactive = dynamic_cast<KInteractiveActor*>(actor))
                AddNpcBorrowedParts(interactive->m_pInnerActor, parts);
        }
    }
    return parts;
}

// One shared part is enough to hold back the whole template, because the animation property and
// the sections would go with it.
bool NpcTemplateBorrowed(const KSkeletalMeshActor* t, const NpcBorrowedParts& parts) {
    if (parts.empty()) return false;
    if (t->m_pAnimResName && parts.count(t->m_pAnimResName)) return true;
    for (KSkeletalMeshSection* section : t->m_vecpMeshSection)
        if (section && parts.count(section)) return true;
    return false;
}

// A template that a live actor still wears stays: destroying it would take
// the actor's body with it (the actor ticks and draws with it). It goes at
// a later release, once no actor wears it.
void ReleaseTemplate(KSkeletalMeshActor*& t, const NpcBorrowedParts& borrowed) {
    if (!t) return;
    if (NpcTemplateBorrowed(t, borrowed)) return;
    if (!t->IsDestroyed()) {
        t->Destroy();
        // t refers to the pointer in the row, so clearing it lets the next resource request build
        // a new template.
        t = nullptr;
    }
}
}  // namespace

// Builds the template on first use; later calls return at once. The result is 0 even when
// BuildTemplate gave null, so callers have to check m_pResourceTemplate itself.
int CNPCManager::InitNpcResource(int32_t npcId) {
    K_GUARD_BEGIN
    SNPCData* npc = nullptr;
    if (GetNPCData(npcId, npc) != 0 || !npc) return -1;
    if (npc->m_pResourceTemplate) return 0;
    npc->m_pResourceTemplate =
        BuildTemplate(npc->m_strAnimName, npc->m_strMeshName, npc->m_strMaterialName, npc->m_strMaterialName2);
    return 0;
    K_GUARD_END(u"CNPCManager::InitNpcResource")
}

int CNPCManager::InitInterActiveNPCResource(int32_t interactiveId) {
    K_GUARD_BEGIN
    SInterActiveNPCData* data = nullptr;
    if (GetInterActiveNPC(interactiveId, data) != 0 || !data) return -1;
    // Rows with a resource kind other than 0 get no skeletal template. This still counts as
    // success, with m_pResourceTemplate left as it is.
    if (data->m_pResourceTemplate || data->m_byResourceKind != 0) return 0;
    data->m_pResourceTemplate =
        BuildTemplate(data->m_strAnimName, data->m_strMeshName, data->m_strMaterialName, data->m_strMaterialName2);
    return 0;
    K_GUARD_END(u"CNPCManager::InitInterActiveNPCResource")
}

void CNPCManager::ReleaseAllNpcResource() {
    K_GUARD_BEGIN
    const NpcBorrowedParts borrowed = CollectNpcBorrowedParts();
    // The borrowed parts were collected once, before the first template is destroyed, and serve
    // for the whole pass. No actor may start to borrow in between.
    for (SNPCData* npc : m_vecNPCData)
        if (npc) ReleaseTemplate(npc->m_pResourceTemplate, borrowed);
    K_GUARD_END(u"CNPCManager::ReleaseAllNpcResource")
}

void CNPCManager::ReleaseAllInterActiveNPCResource() {
    K_GUARD_BEGIN
    const NpcBorrowedParts borrowed = CollectNpcBorrowedParts();
    // The rows stay in the map; only their templates go, and a template that is still borrowed
    // keeps its pointer.
    for (auto it = m_InterActiveMap.Begin(); !it.IsEnd(); it.Next())
        if (SInterActiveNPCData* data = it.Value()) ReleaseTemplate(data->m_pResourceTemplate, borrowed);
    K_GUARD_END(u"CNPCManager::ReleaseAllInterActiveNPCResource")
}

void CNPCManager::ClearNPCData() {
    K_GUARD_BEGIN
    WorldTables::DeleteAll(m_vecNPCData);
    m_nNPCCount = 0;
    K_GUARD_END(u"CNPCManager::ClearNPCData")
}

// Kinds 12 to 19 and 72 to 74 give 1, and all others except 51 give 16. Kind 51 depends on its
// menu: 16 if a mission entry is the only one on the first level, otherwise 2048. A mission entry
// next to a second one therefore gives 2048.
int32_t CNPCManager::GetNPCPawnIconType(const SNPCData& npc) {
    K_GUARD_BEGIN
    const int32_t kind = npc.m_byKind;
    if ((kind >= 12 && kind <= 19) || (kind >= 72 && kind <= 74)) return 1;
    if (kind != 51) return 16;
    KNPCDescribe* describe = nullptr;
    // InitNPC loads a description for every NPC of kind 51, so a missing one is a broken state.
    // The assert must not return, since describe is null here and is used right after it.
    if (GetNPCDescribe(npc.wNpcID, describe) != 0) K_FATAL_ASSERT(kNPCSource, 1657, u"ERROR");
    if (describe->CheckNpcMenuItemExist(ENPCFUNC_MISSION, -1) && describe->QueryNpcMenuCount_L1() == 1) return 16;
    return 2048;
    K_GUARD_END(u"CNPCManager::GetNPCPawnIconType")
}

// --- describes ---------------------------------------------------------------------------

int CNPCManager::InitNPCDescribe(int32_t npcId) {
    K_GUARD_BEGIN
    auto* describe = new KNPCDescribe;
    // Kept for the two tests below: any result other than 0 leads to the reset and to the default
    // description.
    const int own = describe->Init(npcId);
    // An NPC without its own description takes the default one: said, so a
    // missing file is found by its name. A file that stopped at a damaged
    // line leaves its first sections behind: the default is read alone, not
    // mixed into them.
    if (own != 0) {
        NPCLog(LOG_DEBUG, u"CNPCManager::InitNPCDescribe NpcID=%d: %s cannot be read; DefaultNPC.Des is used\n", npcId,
               describe->m_strFilePath);
        describe->Reset();
    }
    // The default is read only when the NPC's own file failed. If it cannot be read either, the
    // load ends in the fatal assert.
    if (own != 0 && describe->LoadNPCDescribe(KBasicString(u"DefaultNPC")) != 0) {
        delete describe;
        NPCLog(LOG_ERROR, u"[CNPCManager::InitNPCDescribe] DefaultNPC NotFound. NpcID=%d\n", npcId);
        K_FATAL_ASSERT(kNPCSource, 926, u"");
    }
    // A description that opens but holds no section at all (emptied, or cut
    // before its first one) gives an NPC without a menu: said, so the
    // damaged file is found by its name.
    if (describe->GetSectionCount() == 0)
        NPCLog(LOG_WARNING, u"CNPCManager::InitNPCDescribe NpcID=%d: %s holds no sections; the NPC has no menu\n",
               npcId, describe->m_strFilePath);
    // An id may be registered once. The new description is freed and the first one stays in the
    // map.
    if (m_DescribeMap.Contains(uint32_t(npcId))) {
        delete describe;
        K_FATAL_ASSERT(kNPCSource, 935, u"");
    }
    // From here on the map owns the description, and ClearDescribeData frees it.
    m_DescribeMap.InsertUniqueResize(uint32_t(npcId), describe);
    return 0;
    K_GUARD_END(u"CNPCManager::InitNPCDescribe")
}

// Returns -1 and a null out for an NPC without a description, which is normal for kinds outside 22
// to 51.
int CNPCManager::GetNPCDescribe(int32_t npcId, KNPCDescribe*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    KNPCDescribe** found = m_DescribeMap.FindValue(uint32_t(npcId));
    if (!found || !*found) return -1;
    out = *found;
    return 0;
    K_GUARD_END(u"CNPCManager::GetNPCDescribe")
}

void CNPCManager::ClearDescribeData() {
    K_GUARD_BEGIN
    for (auto it = m_DescribeMap.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    // Emptied right after the deletes, so no lookup can find a freed description and a second
    // clear has nothing to do.
    m_DescribeMap.Clear();
    K_GUARD_END(u"CNPCManager::ClearDescribeData")
}

// --- interactive actors ------------------------------------------------------------------

int CNPCManager::InitInterActiveNPC() {
    K_GUARD_BEGIN
    ClearInterActiveNPCData();
    CU16TableReader table(1024);
    if (table.Open(kInteractivePath) != 0) {
        NPCLog(LOG_DEBUG, u"CNPCManager::InitInterActiveNPC error...\n");
        return -1;
    }
    KBasicString cols[kInteractiveColumns];
    // Starts at -1, so an interactive id of 0 is valid here, unlike in the NPC tables, where the
    // count starts at 0.
    int32_t lastId = -1;
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kInteractiveColumns);
        if (count != kInteractiveColumns) {
            NPCLog(LOG_ERROR, u"CNPCManager::Init() Error!! nTokenCount=%d, NPCATTRCOLSIZE=%d\n", count,
                   kInteractiveColumns);
            return false;
        }
        auto* actor = new SInterActiveNPCData;
        if (GetInterActiveParserToken(actor, cols) != 0) {
            delete actor;
            NPCLog(LOG_ERROR, u"CNPCManager::InitInterActiveNPC error\n");
            return false;
        }
        // Ids rise strictly, so an id is never inserted twice.
        if (int32_t(actor->wInteractiveID) <= lastId) {
            NPCLog(LOG_DEBUG, u"CNPCManager::Init() error wInteractiveID=%d\n", int32_t(actor->wInteractiveID));
            delete actor;
            return false;
        }
        lastId = actor->wInteractiveID;
        // The map owns the row only if the insert took place; otherwise it has to be freed here.
        if (!m_InterActiveMap.InsertUniqueResize(actor->wInteractiveID, actor).inserted) {
            NPCLog(LOG_ERROR, u"CNPCManager::Init() InsertInterActiveNPC error wInteractiveID=%d\n",
                   int32_t(actor->wInteractiveID));
            delete actor;
            return false;
        }
        return true;
    });
    K_GUARD_END(u"CNPCManager::InitInterActiveNPC")
}

// Turns a list of bit numbers into a mask: "0,3" gives 1 + 8 = 9. NONE gives 0. The result is 0 in
// every case, so callers learn nothing about bad input from it.
int CNPCManager::ParseStringData_BitField(const KBasicString& text, uint16_t& flags) {
    K_GUARD_BEGIN
    flags = 0;
    if (WorldTables::IsNone(text)) return 0;
    KBasicString parts[16];
    const int n = KParseWideStringToToken(text.c_str(), parts, u',', 16);
    for (int i = 0; i < n; ++i) {
        const int32_t bit = parts[i].ToInt();
        if (bit < 0 || bit > 15) {
            NPCLog(LOG_DEBUG, u"CNPCManager::ParseStringData_BitField() byFlagID=%d >= MAX=%d\n", bit, 16);
            // Stops reading but keeps the bits set so far: "1,20,2" gives 2, because the last
            // number is never reached.
            break;
        }
        flags = uint16_t(flags | (1u << bit));
    }
    return 0;
    K_GUARD_END(u"CNPCManager::ParseStringData_BitField")
}

int CNPCManager::GetInterActiveParserToken(SInterActiveNPCData* actor, const KBasicString* cols) {
    K_GUARD_BEGIN
    actor->wInteractiveID = uint16_t(cols[0].ToInt());
    const int32_t nameId = cols[2].ToInt();
    // Column 2 holds the id of a text, not the name itself. An id without a text rejects the row.
    if (WorldTables::GetStringText(nameId, actor->m_strName) != 0) {
        NPCLog(LOG_ERROR, u"CNPCManager::GetParserToken Interactor A1 ID=%d)\n", int32_t(actor->wInteractiveID));
        return -1;
    }
    actor->m_byResourceKind = uint8_t(cols[3].ToInt());
    actor->m_byMotionKind = uint8_t(cols[4].ToInt());
    actor->m_byKind = uint8_t(cols[5].ToInt());
    actor->m_byV = uint8_t(cols[6].ToInt());
    // Valid motion kinds are 0 and 1, valid kinds 0 to 6. Both were cut to 8 bits before, so a
    // cell of -1 arrives as 255 and is rejected too.
    if (actor->m_byMotionKind >= 2 || actor->m_byKind >= 7) return -1;
    ParseStringData_BitField(cols[7], actor->m_wFunctionFlag);
    // The pairs in column 8 are read only if column 7 names at least one flag; with NONE there
    // they are ignored.
    if (!WorldTables::IsNone(cols[7]) && !WorldTables::IsNone(cols[8])) {
        KBasicString parts[200];
        const int n = KParseWideStringToToken(cols[8].c_str(), parts, u',', 200);
        // The cell is a flat list of pairs, so the count has to be even: "1,500,2,600" becomes (1,
        // 500) and (2, 600), while three values reject the row.
        if (n <= 0 || n % 2 != 0) {
            NPCLog(LOG_ERROR, u"CNPCManager::GetParserToken() InteractiveNPC[%d] vecUserFuncFlagInfo error\n",
                   int32_t(actor->wInteractiveID));
            return -1;
        }
        for (int i = 0; i + 1 < n; i += 2)
            actor->vecUserFuncFlagInfo.PushBack(
                SUserFuncFlagInfo{uint8_t(parts[i].ToInt()), uint16_t(parts[i + 1].ToInt())});
    }
    // Takes up columns 9 to 35, since 9 + 3 * 8 + 2 = 35, right before the mesh name in 36.
    ReadAvailability(cols, 9, actor->m_nAvailability);
    actor->m_strMeshName = cols[36];
    actor->m_strAnimName = cols[37];
    actor->m_strMaterialName = cols[38];
    actor->m_strMaterialName2 = cols[39];
    for (int k = 0; k < 4; ++k) actor->m_wW[k] = uint16_t(cols[40 + k].ToInt());
    actor->m_fX1 = cols[44].ToFloat();
    actor->m_byX2 = uint8_t(cols[45].ToInt());
    actor->m_wX3 = uint16_t(cols[46].ToInt());
    if (actor->m_byMotionKind == 1) {
        KBasicString parts[200];
        const int n = KParseWideStringToToken(cols[48].c_str(), parts, u',', 200);
        // With fewer than two values no CMobile is created, and the row is still accepted.
        if (n >= 2) {
            auto* mobile = new CMobile;
            // Both helpers give 0 for a value past the end of the list, so a shorter cell is
            // allowed: with six values m_fScaleRate and the fields after it become 0.
            auto flag = [&](int i) { return uint8_t(i < n && ParseBoolString(parts[i]) ? 1 : 0); };
            auto number = [&](int i) { return i < n ? parts[i].ToFloat() : 0.0f; };
            // flag, flag, number, flag, flag, number, number, number, number, number
            mobile->m_bScaleEnabled = flag(0);
            mobile->m_bRotationEnabled = flag(1);
            mobile->m_fRotateSpeed = number(2);
            mobile->m_bClockwise = flag(3);
            mobile->m_bMoveEnabled = flag(4);
            mobile->m_fMoveSpeed = number(5);
            mobile->m_fScaleRate = number(6);
            mobile->m_fScaleTime = number(7);
            mobile->m_fRotatedStartAngle = number(8);
            mobile->m_fRotatedEndAngle = number(9);
            actor->m_pMobile = mobile;
        }
    }
    actor->m_strText49 = cols[49];
    return 0;
    K_GUARD_END(u"CNPCManager::GetInterActiveParserToken")
}

// Returns -1 and a null out for an unknown id. The row still belongs to the map and is gone after
// ClearInterActiveNPCData.
int CNPCManager::GetInterActiveNPC(int32_t interactiveId, SInterActiveNPCData*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    SInterActiveNPCData** found = m_InterActiveMap.FindValue(uint32_t(interactiveId));
    if (!found || !*found) return -1;
    out = *found;
    return 0;
    K_GUARD_END(u"CNPCManager::GetInterActiveNPC")
}

void CNPCManager::ClearInterActiveNPCData() {
    K_GUARD_BEGIN
    for (auto it = m_InterActiveMap.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    // The map must not keep the freed pointers, since InitInterActiveNPC fills the same map again.
    m_InterActiveMap.Clear();
    K_GUARD_END(u"CNPCManager::ClearInterActiveNPCData")
}

// --- attachments -------------------------------------------------------------------------

int CNPCManager::InitNPCLink() {
    K_GUARD_BEGIN
    ClearNPCLinkData();
    m_vecNPCLink.Resize(kIdSlots);
    // Null marks an NPC without attachments, which GetNPCLinkData reports as -1.
    for (SNPCLinkData*& slot : m_vecNPCLink) slot = nullptr;
    CU16TableReader table(1024);
    if (table.Open(kNPCLinkPath) != 0) {
        NPCLog(LOG_ERROR, u"CNPCManager::InitNPCLink() ERROR!!!ERROR!!!ERROR!!! - 0\n");
        return -1;
    }
    KBasicString cols[kNPCLinkColumns];
    // As ids must exceed the last one, an id of 0 in the first row already fails the load.
    int32_t lastId = 0;
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kNPCLinkColumns);
        if (count != kNPCLinkColumns) {
            NPCLog(LOG_ERROR, u"CNPCManager::InitNPCLink() Error!! nTokenCount=%d, NPCLINKCOLSIZE=%d\n", count,
                   kNPCLinkColumns);
            return false;
        }
        auto* link = new SNPCLinkData;
        link->wNpcID = uint16_t(cols[0].ToInt());
        // Each further column describes one part. Reading ends at the first NONE, so columns after
        // a gap are ignored.
        for (int c = 1; c < kNPCLinkColumns && !WorldTables::IsNone(cols[c]); ++c) {
            KBasicString parts[10];
            // The array has ten places so that a tenth value is noticed and the row fails instead
            // of losing it.
            const int n = KParseWideStringToToken(cols[c].c_str(), parts, u',', 10);
            if (n != 9) {
                // A damaged row fails the load (no fatal report for data).
                NPCLog(LOG_ERROR, u"CNPCManager::GetParserToken() nTokenCount[%d] != MAX(%d), NpcID=%d\n", n, 9,
                       int32_t(link->wNpcID));
                delete link;
                return false;
            }
            auto* part = new SNPCLinkPart;
            // The nine values come in three groups: three names, three decimals, three whole
            // numbers. For k = 1 the parts 1, 4 and 7 are taken.
            for (int k = 0; k < 3; ++k) {
                part->m_strName[k] = parts[k];
                part->m_fValue[k] = parts[3 + k].ToFloat();
                part->m_nValue[k] = parts[6 + k].ToInt();
            }
            link->m_vecPart.PushBack(part);
        }
        // Checked before the link is stored, so a repeated id cannot overwrite a filled slot.
        // Deleting the link also frees the parts read above.
        if (int32_t(link->wNpcID) <= lastId) {
            NPCLog(LOG_DEBUG, u"CNPCManager::InitNPCLink() error wNpcID=%d\n", int32_t(link->wNpcID));
            delete link;
            return false;
        }
        lastId = link->wNpcID;
        // The vector takes over the link here. wNpcID is used as the index without a range test,
        // so the vector has to span all 16-bit ids.
        m_vecNPCLink[link->wNpcID] = link;
        return true;
    });
    K_GUARD_END(u"CNPCManager::InitNPCLink")
}

// A result of -1 covers both an id out of range and an NPC without a link row, so callers cannot
// tell them apart.
int CNPCManager::GetNPCLinkData(int32_t npcId, SNPCLinkData*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    if (npcId < 0 || npcId >= m_vecNPCLink.Count()) return -1;
    out = m_vecNPCLink[npcId];
    return out ? 0 : -1;
    K_GUARD_END(u"CNPCManager::GetNPCLinkData")
}

// Frees the links together with their parts; pointers handed out by GetNPCLinkData are invalid
// afterwards.
void CNPCManager::ClearNPCLinkData() { K_GUARD_BEGIN WorldTables::DeleteAll(m_vecNPCLink);  K_GUARD_END(u"CNPCManager::ClearNPCLinkData") }
