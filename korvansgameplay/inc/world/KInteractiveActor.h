#pragma once
// KInteractiveActor: a world object the server spawns (7/3) and players
// gather from: gathering points, switches, crystals (KCrystal). A plain
// actor that owns one inner visual chosen by its interactive record (visual
// kind 0 skeletal mesh, 1 static mesh, 2 particle emitter, 3 none, 4 moving
// static mesh) and at most one trigger (trigger kind 1 area, 2 timer, 3
// tutorial area). The server drives it with 39/0 (S2CGather), 36/0 and 36/3
// (S2CUpdateInfo) and 36/4 (UpdatePawnInfo). Main thread only.
#include <cstdint>

#include "actors/KActor.h"
#include "core/KVector.h"

class CMessageReader;
struct SInteractiveStateRecord;
struct SUpdatePawnInfoRecord;
class KSkeletalMeshActor;

struct SInterActiveNPCData;
struct SCHARACTERTYPE_MOTION_ATTR;
class KTriggerActor;

class KInteractiveActor : public KActor {
    DECLARE_KRUNTIME_CLASS(KInteractiveActor)
public:
    static constexpr uint32_t kInteractiveActorKind = 0x12200000u;
    // Visual kinds of the record.
    static constexpr uint8_t kVisualSkeletal = 0;
    static constexpr uint8_t kVisualStaticMesh = 1;
    static constexpr uint8_t kVisualEmitter = 2;
    static constexpr uint8_t kVisualNone = 3;
    static constexpr uint8_t kVisualMobileMesh = 4;
    // Flag word bit: the actor cannot be clicked.
    static constexpr uint16_t kFlagNotClickable = 2;

    KInteractiveActor() = default;
    ~KInteractiveActor() noexcept(false) override = default;
    void class_PropertiesSetup() override;

    uint32_t GetActorKind() override { return kInteractiveActorKind; }
    void Destroy() override;
    void Tick(double dt) override;
    // The visual by kind, then the trigger.
    void InitProperties() override;
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    int PostRender(KViewport* viewport, void* lights) override;
    void ReleaseResource() override;
    void QueryResource() override;
    int PossessResource() override;
    // 0 for visual kind 3, gather state 0 or no visual; else the visual's.
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override;

    // 36/0 and 36/3: triggers and gather state, then the default motion of
    // a skeletal visual. 0.
    virtual int S2CUpdateInfo(const SInteractiveStateRecord& state);
    // 36/4: type 10 the fight id, 15 the camp mask, from the value. 0; -1
    // for another type (logged).
    virtual int UpdatePawnInfo(const SUpdatePawnInfoRecord& info);
    // 39/0: the action (2 the motion on a skeletal visual, 3 the gather
    // state). 0.
    int S2CGather(const SInteractiveStateRecord& gather);
    // The string id of a gather result code: the first (code, string id)
    // pair of the record's list whose code matches; 0 when none does or the
    // actor has no record.
    uint32_t GetGatherResultText(uint8_t code) const;

    int CreateSkeletalMesh();
    // Visual kind 0: the inner actor takes its own copy of the template's
    // section lists (sharing the sections and their meshes, which it keeps
    // at its end), the template's animation property and default motion.
    static void CopySkeletalTemplate(KSkeletalMeshActor* skeletal, KSkeletalMeshActor* model);
    int CreateStaticMesh();
    int CreateMobileStaticMesh();
    int CreateEmitterActor();
    void SetupCollectionData();
    // The record's collision box (its four collision words) on the actor
    // given: the interactive actor itself or its skeletal body.
    void ApplyCollectionBox(KActor* actor) const;
    // Plays motion 'index' of the motion table on a skeletal visual; an
    // index the table lacks does nothing.
    void SetMotion(int32_t index);
    void SetFightID(int32_t value) {
        m_nFightID = value;
        m_bUseFightID = 1;
    }
    void SetCampMask(int32_t value) {
        m_nCampMask = value;
        m_bUseFightID = value == 0 ? 1 : 0;
    }
    bool TestRecordFlag(uint16_t mask) const;
    bool IsClickable() const { return !TestRecordFlag(kFlagNotClickable); }

    void SetInterActiveNPCData(SInterActiveNPCData* data) { m_pInterActiveNPCData = data; }
    SInterActiveNPCData* GetInterActiveNPCData() const { return m_pInterActiveNPCData; }
    uint8_t GetVisualKind() const;

    SInterActiveNPCData* m_pInterActiveNPCData = nullptr;  // the manager's
    KActor* m_pInnerActor = nullptr;                        // the visual, owned
    int32_t m_nFightID = 0;
    int32_t m_nCampMask = 0;
    int32_t m_bUseFightID = 1;
    KTriggerActor* m_pTriggerActor = nullptr;  // owned
    int32_t m_nGatherState = 1;                // 0: hit tests ignore the actor
    KVector<KTriggerActor*> m_vecTrigger;
    SCHARACTERTYPE_MOTION_ATTR* m_pMotionAttr = nullptr;

protected:
    // No height under the actor: logged, the actor stays where it stands.
    // False when there is none.
    bool CheckGround();
    void ApplyGatherState(uint8_t state);
    void CreateTrigger();
};
