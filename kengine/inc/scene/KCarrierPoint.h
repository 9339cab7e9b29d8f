#pragma once
// Carrier points: the warp points of the maps.
//
// KCarrierPointBase and its two kinds are the level actors a scene places
// (built so far: their members and class codes; their own records, effects
// and doors come with the actors that draw them). CCarrierPoint is the
// in-memory form of the shared table "..\RiriData\Common1\CarrierPointInfo.dat"
// (UTF-16LE with a byte-order mark, one point a line, 13 fields separated by
// ","), which a level holds only while it reads or writes a map.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KMath.h"
#include "core/KVector.h"

class KLevelBase;

class KCarrierPointBase : public KActor {
    DECLARE_KRUNTIME_CLASS(KCarrierPointBase)
public:
    static constexpr int kClassKind = 20;
    void class_PropertiesSetup() override;
    int GetClassKind() override { return kClassKind; }

    KBasicString m_strCarrierPointName;    // its leading decimal number is the point id
    KBasicString m_strToCarrierPointName;  // the target point's id; empty leads nowhere
    KBasicString m_strCarrierPointComment;
    KRotation m_rotToKActorRotate;         // the facing of an arriving actor
    uint8_t m_byXSize = 10;
    uint8_t m_byYSize = 10;
    uint8_t m_byFloor = 1;
    int32_t m_bShow = 1;
    int32_t m_bEnableCarrier = 1;
};

class KCarrierPoint : public KCarrierPointBase {
    DECLARE_KRUNTIME_CLASS(KCarrierPoint)
public:
    static constexpr uint32_t kActorKind = 0x12000004u;
    void class_PropertiesSetup() override;
    uint32_t GetActorKind() override { return kActorKind; }

    KBasicString m_strCarrierEffectName;  // emitter package of the point's effect
};

class KDoorCarrierPoint : public KCarrierPointBase {
    DECLARE_KRUNTIME_CLASS(KDoorCarrierPoint)
public:
    static constexpr int kClassKind = 35;
    static constexpr uint32_t kActorKind = 0x12000003u;
    void class_PropertiesSetup() override;
    int GetClassKind() override { return kClassKind; }
    uint32_t GetActorKind() override { return kActorKind; }

    KBasicString m_strCarrierMeshName{u"WARP.001"};
};

// One carrier point of the table or of a level.
struct SCarrierPointInfo {
    uint32_t m_dwMapNo = 0;         // filled by the world-data reader only
    uint32_t m_dwPointId = 0;       // decimal value of the name; the map part is id / 100
    KBasicString m_strName;
    KBasicString m_strComment;
    int32_t m_bShow = 0;
    KBasicString m_strSceneName;    // "S%3dR%3d" of the point's map
    KVector3 m_vPos;
    KBasicString m_strTargetName;
    uint32_t m_dwTargetId = 0;
    KRotation m_rotArrival;
    uint8_t m_byXSize = 0;
    uint8_t m_byYSize = 0;
    KBasicString m_strEffectName;   // upper case; "NONE" for points without an effect
    uint16_t m_wFlag = 0;           // 1 for a point the writer added
    KCarrierPointBase* m_pActor = nullptr;  // the level's copies only
};

class CCarrierPoint {
public:
    static constexpr const char16_t* kFilePath = u"..\\RiriData\\Common1\\CarrierPointInfo.dat";
    static constexpr int kFieldCount = 13;

    CCarrierPoint() = default;
    // Deletes every record of the list, then the list and the table.
    ~CCarrierPoint();
    CCarrierPoint(const CCarrierPoint&) = delete;
    CCarrierPoint& operator=(const CCarrierPoint&) = delete;

    // Fills the table from the file: -1 when it cannot be opened, else 0.
    // Lines with fewer than 13 fields are skipped with a log line; in
    // regions other than 0 to 2 points 6400 and 6401 do not exist and
    // targets 6400 and 6401 read as 6500 and 1601. A duplicate id keeps the
    // first record for lookups. With allRegions (the map writer, which
    // rewrites the file shared by every region) each line is kept as the
    // file has it, whatever the region.
    int LoadCarrierPointInfo(KLevelBase* level, bool allRegions = false);
    // Writes the table (its iteration order) with a byte-order mark: 0, or
    // -1 when the file cannot be written (the saved file is kept then).
    int SaveCarrierPointInfo(KLevelBase* level);
    // Puts a carrier point actor's data into the table, creating the record
    // (flag 1) for a new id. Names that would break the file's lines (a ","
    // or a line break) are refused with a log line.
    void SetCarrierPoint(KLevelBase* level, KCarrierPointBase* actor);
    SCarrierPointInfo* GetCarrierPointInfo(uint32_t pointId);

    // The scene name of a point id's map ("S%3dR%3d" of id / 100); empty
    // for ids whose map number has no scene name.
    static KBasicString SceneNameOfPoint(uint32_t pointId);

    // Set by LoadCarrierPointInfo: the file was read to its end (not cut
    // short by a line longer than the buffer). A table read only in part
    // must not be written back over the whole file.
    bool m_bReadToEnd = false;
    KHashMap<uint32_t, SCarrierPointInfo*> m_Table;
    KVector<SCarrierPointInfo*> m_vecRecords;  // owns the records
};
