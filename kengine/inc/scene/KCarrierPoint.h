#pragma once
// Carrier points: the warp points of the maps.
//
// KCarrierPointBase is the level actor that marks one end of a warp link
// (its name's leading number is the point id); KCarrierPoint shows an
// emitter effect named by the carrier-point table, KDoorCarrierPoint a door
// mesh it owns. Reading a point's record registers a record of it with the
// current level. CCarrierPoint is the in-memory form of the shared table
// "..\RiriData\Common1\CarrierPointInfo.dat" (UTF-16LE with a byte-order
// mark, one point a line, 13 fields separated by ","), which a level holds
// only while it reads or writes a map.
//
// Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KMath.h"
#include "core/KVector.h"

class CKArchive;
class KEmitterActor;
class KLevelBase;
class KStaticMeshActor;

class KCarrierPointBase : public KActor {
    DECLARE_KRUNTIME_CLASS(KCarrierPointBase)
public:
    static constexpr int kClassKind = 20;
    // The trigger box's half height is m_byYSize plus this.
    static constexpr float kHeightBase = 200.0f;

    ~KCarrierPointBase() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    int GetClassKind() override { return kClassKind; }
    // KActor::Destroy; the record the point registered forgets it.
    void Destroy() override;
    // 1 exactly when the point leads somewhere and is enabled.
    int IsIntersectable() override;
    // KActor's, then the trigger box (radius m_byXSize, half height m_byYSize + 200).
    void InitProperties() override;
    // KActor's, then m_bCollision.
    void SetupProperties() override;
    // The box when boxes are drawn. 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // KActor's box test; a hit reports the box centre at the point's height.
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override;
    // The record part, then the registration with the current level. 0, or
    // -1 (logged) on a short record.
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;

    // Re-files the point in its level with the box of the current sizes; a
    // point outside a level is left unchanged.
    void SetBounding();
    static void SetBoundingBoxCallBackFunction(KObject* object);

    // The decimal number at the start of a name: blanks skipped, one minus
    // sign, digits up to the first other character; 0 without digits and
    // for a number that does not fit 32 bits.
    static uint32_t PointIdOf(const KBasicString& name);

    KBasicString m_strCarrierPointName;    // its leading decimal number is the point id
    KBasicString m_strToCarrierPointName;  // the target point's id; empty leads nowhere
    KBasicString m_strCarrierPointComment;
    KRotation m_rotToKActorRotate;         // the facing of an arriving actor
    uint8_t m_byXSize = 10;
    uint8_t m_byYSize = 10;
    uint8_t m_byFloor = 1;
    int32_t m_bShow = 1;
    int32_t m_bEnableCarrier = 1;
    // Set by the game when a world-map path starts at the point (the world
    // map travels it, a touch asks for no warp); not saved with the level.
    int32_t m_bPathMark = 0;

private:
    void RegisterCarrierPoint();
};

class KCarrierPoint : public KCarrierPointBase {
    DECLARE_KRUNTIME_CLASS(KCarrierPoint)
public:
    static constexpr uint32_t kActorKind = 0x12000004u;

    ~KCarrierPoint() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // The effect (when not yet destroyed), then the base's.
    void Destroy() override;
    uint32_t GetActorKind() override { return kActorKind; }
    // The base's, then the effect the carrier-point table names for the id.
    void InitProperties() override;
    // Empties the effect name only.
    void SetupProperties() override;
    // Hides or shows the effect by m_bEnableCarrier; pass 1 goes to the
    // scene map's alpha list, other passes draw the base. 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    // Forgets the effect when it is the given emitter.
    void EraseEmitter(KActor* emitter) override;

    // Replaces the effect by the one m_strCarrierEffectName names.
    void SetCarrierEffect();
    // Places the effect at the offset and rotation.
    void SetEffectInfo();
    static void SetCarrierEffectCallBackFunction(KObject* object);
    static void CallBackFunction(KObject* object);
    // The letters a-z of the text in upper case; other characters unchanged.
    static void UpperCaseLatin(KBasicString& text);

    KBasicString m_strCarrierEffectName;  // emitter package of the point's effect
    KEmitterActor* m_pCarrierEffect = nullptr;  // owned
    KVector3 m_vOffsetPos;
    KRotation m_oOffsetRot;
};

class KDoorCarrierPoint : public KCarrierPointBase {
    DECLARE_KRUNTIME_CLASS(KDoorCarrierPoint)
public:
    static constexpr int kClassKind = 35;
    static constexpr uint32_t kActorKind = 0x12000003u;

    ~KDoorCarrierPoint() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    int GetClassKind() override { return kClassKind; }
    // The door mesh (when not yet destroyed), then the base's.
    void Destroy() override;
    uint32_t GetActorKind() override { return kActorKind; }
    void Tick(double dt) override;
    // The base's, then CreateMesh.
    void InitProperties() override;
    void SetupProperties() override {}
    // As KCarrierPoint's, with the door mesh in place of the effect; other
    // passes draw the base and the door. 0.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // Moves the door with the point.
    void SetPosition(const KVector3& position) override;
    // Turns the point only: the door keeps the rotation it was made with.
    void SetRotation(const KRotation& rotation) override;
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;

    // Makes the door mesh actor anew and takes its mesh's box.
    void CreateMesh();
    static void SetCarrierCallBackFunction(KObject* object);

    KBasicString m_strCarrierMeshName{u"WARP.001"};
    KStaticMeshActor* m_pCarrierMesh = nullptr;  // owned; in no level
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
    // The line's last integer, kept as read (written back with "%d"); 1 for
    // a point the writer added. A level record takes its low 16 bits.
    int32_t m_nFlag = 0;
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
    // Lines that do not split into exactly 13 fields are skipped with a log
    // line; in
    // regions other than 0 to 2 points 6400 and 6401 do not exist and
    // targets 6400 and 6401 read as 6500 and 1601. A duplicate id keeps the
    // first record for lookups. With allRegions (the map writer, which
    // rewrites the file shared by every region) each line is kept as the
    // file has it, whatever the region.
    int LoadCarrierPointInfo(KLevelBase* level, bool allRegions = false);
    // The world data's reading of the same file (the map manager's table):
    // "#" lines are comments, a line is split at "," into at most 13 fields
    // (further ones are ignored) and one with fewer fields fails the load
    // with the line "CServerMapManager::ProduceCarrierPointData
    // KParseWideStringToToken error! [%d] != CARRIERPOINTCOLSIZE[%d]"; a line
    // longer than the buffer fails it too. The region rules and the
    // first-id-wins table are the level's. The height, the roll and pitch
    // and the effect text are not taken (they stay 0 and empty). 0, -1 for a damaged table, or -2
    // when the file does not open (the caller names it).
    int LoadWorldCarrierPointInfo();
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
