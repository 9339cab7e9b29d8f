#pragma once
// The NPC spawn and activity records of a monster master (KMonsterMaster):
// each KNPCInfo of its two NPC lists says under which condition, where
// (inside a range or as a group around a base point), on which days and
// hours an NPC spawns, how it respawns, moves and searches, and which AI
// event rules each monster uses (KAIAttrSet).
//
// The records are edited through the reflected-property registry: an editing
// tool changes members or appends vector elements there, then calls the
// member's post-change hook with the record. The hooks link the records to
// their owners and keep the editing aids in the current level up to date
// (terrain grid highlights for ranges, marker meshes for groups). Nothing in
// the client sets these members or saves them; a connected client's level
// loader removes the masters that hold them.
//
// Main thread only.
#include <cstdint>

#include "core/KMath.h"
#include "core/KObject.h"
#include "core/KVector.h"
#include "particles/KParticle.h"

class KActor;
class KAIAttrSet;
class KMonsterMaster;
class KNPCInfo;
class KGroupSpawnInfo;

// Editing aids shared by the records and the monster master.
namespace NPCSpawnEdit {
// The name every group marker carries.
constexpr const char16_t* kMarkerName = u"MonsterMasterTemp";
// Reads the terrain's grid selection of the current level into the ranges:
// 1 (ranges set) when the terrain reports a selection, else 0 (unchanged).
int ReadSelectedRange(KRange& rangeX, KRange& rangeY);
// Highlights (show set) or clears the range as terrain selection record
// `index` of the current level; nothing without a terrain.
void ShowRange(const KRange& rangeX, const KRange& rangeY, uint8_t show, int32_t index);
// A marker mesh "H006.<object>" spawned in the current level, named
// kMarkerName; null without a level.
KActor* CreateMarker(const KVector3& position, const KRotation& rotation, const char16_t* object);
}  // namespace NPCSpawnEdit

// One kind of NPC of a range spawn.
class KAreaMonster : public KObject {
    DECLARE_KRUNTIME_CLASS(KAreaMonster)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;
    // Every AI set takes the new NPC id.
    static void MOBIDCallbackFunc(KObject* object);
    // The appended AI set takes the NPC id.
    static void SetAIAttrSet(KObject* object);

    class KRangeSpawnInfo* m_pRangeSpawnInfo = nullptr;  // owner
    int32_t m_nNPCID = 59999;
    int32_t m_nNumber = 1;
    KVector<KAIAttrSet*> m_vecpAIAttrSet;
};

// Spawns anywhere inside a rectangle.
class KRangeSpawnInfo : public KObject {
    DECLARE_KRUNTIME_CLASS(KRangeSpawnInfo)
public:
    void class_PropertiesSetup() override;
    // The range from the terrain's grid selection: non-zero when taken.
    int GetSpawnRange();
    // Highlights or clears the range by m_bShowSectorForSpawn as the owning
    // master's current entry; nothing without an owning entry and master.
    void ShowSpawnRange();
    static void SpawnNPCCallbackFunc(KObject* object);
    static void GetSpawnRangeCallbackFunc(KObject* object);
    static void ShowSpawnRangeCallbackFunc(KObject* object);
    // Shows (or clears) the first spawn range of every entry of the owning
    // master; the master, or null without one.
    static KMonsterMaster* ShowAllSpawnSectoCallbackFunc(KObject* object);

    uint8_t m_bGetLockSectorForSpawn = 0;
    uint8_t m_bShowSectorForSpawn = 0;
    uint8_t m_bShowAllSpawnSector = 0;
    KNPCInfo* m_pNPCInfo = nullptr;  // owner
    int32_t m_bEnableSpwan = 1;
    KVector<KAreaMonster*> m_vecpNPC;
    KRange m_SpawnRangeX{-8888.0f, 8888.0f};
    KRange m_SpawnRangeY{-8888.0f, 8888.0f};
    int32_t m_nNumMonster = 1;
};

// One member of a group spawn.
class KSingleMonster : public KObject {
    DECLARE_KRUNTIME_CLASS(KSingleMonster)
public:
    void class_PropertiesSetup() override;
    void Destroy() override;
    // Shows (1) or hides (any other value) the member's marker.
    void ShowMonster(int32_t show);
    // Re-places the marker from the group; nothing without group or marker.
    void SetPos(KGroupSpawnInfo* group);
    // The member's pose in the group: rotation sums reduced to 16 bits and
    // the offsets turned by the group's rotation from its base point.
    void ComputePose(const KGroupSpawnInfo& group, KVector3& position, KRotation& rotation) const;
    static void UpdateMonster(KObject* object);
    static void MOBIDCallbackFunc(KObject* object);
    static void SetAIAttrSet(KObject* object);

    int32_t m_nNPCID = 59999;
    KRotation m_Rotator;
    int32_t m_nXOffset = 0;
    int32_t m_nYOffset = 0;
    KGroupSpawnInfo* m_pGroupSpawnInfo = nullptr;  // owner
    KActor* m_pMarker = nullptr;                   // owned by the level
    KVector<KAIAttrSet*> m_vecpAIAttrSet;
};

// A fixed group placed around a base point.
class KGroupSpawnInfo : public KObject {
    DECLARE_KRUNTIME_CLASS(KGroupSpawnInfo)
public:
    void class_PropertiesSetup() override;
    static void ShowMonsterCallbackFunc(KObject* object);
    static void AddMonsterCallbackFunc(KObject* object);
    static void ChangePosCallbackFunc(KObject* object);
    static void ChangeRotCallbackFunc(KObject* object);

    KActor* m_pBaseMarker = nullptr;  // owned by the level
    int32_t m_bShowMonsters = 0;
    KNPCInfo* m_pNPCInfo = nullptr;   // owner
    int32_t m_nNumMonster = 1;
    int32_t m_nPath = -1;
    int32_t m_bEnableSpwan = 1;
    KVector3 m_Pos;
    KRotation m_Rota;
    KVector<KSingleMonster*> m_vecpMonster;
};

// One open period of a spawn day (the hour and minute ranges of the
// captions are not enforced).
class KReleaseTimeInfo : public KObject {
    DECLARE_KRUNTIME_CLASS(KReleaseTimeInfo)
public:
    void class_PropertiesSetup() override;
    uint32_t m_unHour_Open = 0;
    uint32_t m_unHour_Close = 1;
    uint32_t m_unMinute_Open = 0;
    uint32_t m_unMinute_Close = 0;
};

// One spawn day.
class KSpawnTimeInfo : public KObject {
    DECLARE_KRUNTIME_CLASS(KSpawnTimeInfo)
public:
    void class_PropertiesSetup() override;
    uint32_t m_unDay = 0;  // 0 Sunday to 6
    KVector<KReleaseTimeInfo*> m_vecpReleaseTimeInfo;
};

// The NPC moves inside a rectangle.
class KRangeActiveInfo : public KObject {
    DECLARE_KRUNTIME_CLASS(KRangeActiveInfo)
public:
    void class_PropertiesSetup() override;
    int GetActiveRange();
    void ShowActiveRange();
    static void GetActiveRangeCallbackFunc(KObject* object);
    static void ShowActiveRangeCallbackFunc(KObject* object);
    static KMonsterMaster* ShowAllActiveSectorCallbackFunc(KObject* object);

    uint8_t m_bGetLockSectorForActive = 0;
    uint8_t m_bShowSectorForActive = 0;
    uint8_t m_bShowAllActiveSector = 0;
    KNPCInfo* m_pNPCInfo = nullptr;  // owner
    KRange m_ActiveRangeX{-8888.0f, 8888.0f};
    KRange m_ActiveRangeY{-8888.0f, 8888.0f};
};

// The NPC patrols a path (m_nPath names a KNPCPath's m_nPathID).
class KPathActiveInfo : public KObject {
    DECLARE_KRUNTIME_CLASS(KPathActiveInfo)
public:
    void class_PropertiesSetup() override;
    KNPCInfo* m_pNPCInfo = nullptr;  // owner
    int32_t m_nPath = -1;
    int32_t m_nPathAction = 0;  // 0 loop, 2 back and forth
    int32_t m_nPathDelayTime = 1;
};

// The NPC stays at its spawn point.
class KPinPointInfo : public KObject {
    DECLARE_KRUNTIME_CLASS(KPinPointInfo)
public:
    void class_PropertiesSetup() override;
    KNPCInfo* m_pNPCInfo = nullptr;  // owner
    int32_t bPinPoint = 1;
};

// One NPC entry of a monster master.
class KNPCInfo : public KObject {
    DECLARE_KRUNTIME_CLASS(KNPCInfo)
public:
    static constexpr int32_t kCommonList = 7;
    static constexpr int32_t kInterActiveList = 8;

    void class_PropertiesSetup() override;
    static void RangeSpawnInfoCallbackFunc(KObject* object);
    static void GroupSpawnInfoCallbackFunc(KObject* object);
    static void RangeActiveCallbackFunc(KObject* object);
    static void PathActiveCallbackFunc(KObject* object);
    static void PinPointInfoCallbackFunc(KObject* object);

    KMonsterMaster* m_pMonsterMaster = nullptr;  // owner, set by its append hooks
    int32_t m_nNPCListKind = kCommonList;
    uint16_t m_wMonsterLocalID = 0;
    int32_t m_eFunctionOptionSpawnType = 0;
    int32_t m_nRespawnType = 2;
    int32_t m_nReSpawnTime = 90;
    int32_t m_nReSpawnTimeBoundary = 45;
    int32_t m_nStrategicAI = 1;
    int32_t m_nChaseRadius = 50;
    int32_t m_nReSpawnDelayScanTime = 3;
    KVector<KRangeSpawnInfo*> m_vecpRangeSpawnInfo;
    KVector<KGroupSpawnInfo*> m_vecpGroupSpawnInfo;
    KVector<KSpawnTimeInfo*> m_vecpSpawnTimeInfo;
    KVector<KRangeActiveInfo*> m_vecpRangeActiveInfo;
    KVector<KPathActiveInfo*> m_vecpPathActiveInfo;
    KVector<KPinPointInfo*> m_vecpPinPointInfo;
};
