#pragma once
// KMonsterMaster: a spawn master placed in a level, shown as an NPC pawn: a
// local id and two lists of NPC spawn descriptions (KNPCInfo), common and
// interactive NPCs, whose entries share one local-id counter.
//
// Its level record is the NPC pawn's alone; the lists live only in an
// editing tool. A client connected to a server drops it right after reading
// it; offline it stays and does nothing while the editor switch is off.
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"
#include "pawn/KNPCBase.h"

class KNPCInfo;

class KMonsterMaster : public KNPCBase {
    DECLARE_KRUNTIME_CLASS(KMonsterMaster)
public:
    static constexpr uint32_t kMonsterMasterKind = 0x12100000u;

    KMonsterMaster() = default;
    // Frees the NPC entries it owns and the three object lists' storage.
    ~KMonsterMaster() noexcept(false) override;

    void class_PropertiesSetup() override;
    uint32_t GetActorKind() override { return kMonsterMasterKind; }
    // Frees the elements of the first unlisted object list, then the NPC pawn's.
    void Destroy() override;
    // Editor switch on: the NPC pawn's tick. Off: nothing at all.
    void Tick(double dt) override;
    // Editor switch on: the NPC's resources first and the world matrix after.
    void InitProperties() override;
    // The NPC pawn's, then the first resource name back to "W0ID01".
    void SetupProperties() override;
    // The NPC pawn's draw; the device's world transform is then the master's.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The actor's serial number, then the next local id.
    void SetSerialNumber(int32_t serialNumber) override;

    static void ShowAllActiveSectorCallbackFunc(KObject* object);
    static void ShowAllSpawnSectoCallbackFunc(KObject* object);
    static void CommonNPCCallbackFunc(KObject* object);
    static void InterActiveNPCCallbackFunc(KObject* object);

    // The process-wide local id counter.
    static int32_t s_nMasterLocalIDCounter;

    uint8_t m_bShowAllActiveSector = 0;
    uint8_t m_bShowAllSpawnSector = 0;
    KVector<KObject*> m_vecpObjectList1;  // nothing fills it; Destroy frees its elements
    KVector<KObject*> m_vecpObjectList2;  // nothing fills it
    uint32_t m_unMonsterMasterLocalID = 0;
    KVector<KObject*> m_vecpObjectList3;  // nothing fills it
    int32_t m_nCurrentNPCInfoIndex = 0;   // terrain selection index of the range highlights
    uint8_t m_bSearchInvader = 0;
    uint16_t m_wLastNPCLocalID = 0;       // shared by both lists
    KVector<KNPCInfo*> m_vecpCommonNPCInfo;      // owned
    KVector<KNPCInfo*> m_vecpInterActiveNPCInfo; // owned
};
