#pragma once
// KNPCBase: the NPC and monster pawn, moved by its KAIController.
//
// The least form the pawn core needs: the class and its kind, the NPC
// record values the controller and the pawn states read (kind byte, idle
// action, walking and fighting speeds), InitProperties creating the
// controller, and the motion-end notice handed to it. The NPC's table
// loading, body, head info and server handlers come with the NPC pawn.
#include <cstdint>

#include "pawn/KPawnBase.h"

struct SNPCData;
class KAIController;

class KNPCBase : public KPawnBase {
    DECLARE_KRUNTIME_CLASS(KNPCBase)
public:
    KNPCBase();
    ~KNPCBase() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint32_t GetActorKind() override { return kNPCActorKind; }
    // The pawn's, then start values (HP 100, maximum 1, MP 100, maximum 1)
    // and a KAIController bound to the NPC, in the Idle state.
    void InitProperties() override;
    void Destroy() override;
    KOrvansController* GetController() override;
    // A script's move order goes to the controller's move handler.
    int S2CSpawnMove(const uint8_t* record, int32_t size) override;
    // The base behaviour, then the controller's MotionEnd with the number.
    void PlayMotionEndingFun(int32_t event, const KBasicString& motion) override;
    void SetHP(int32_t hp) override { m_nHP = hp; }
    int32_t GetHP() override { return m_nHP; }

    // Takes the record's kind byte and speeds (the record stays the table's).
    void SetNPCData(SNPCData* data);
    // NPC kind byte 22 to 51: an NPC with functions.
    bool IsFunctionNPC() const { return m_byNPCKind >= 22 && m_byNPCKind <= 51; }
    // The NPC says a line of its sequence (comes with the NPC talk).
    void PlayScriptByNpcSequence(const KBasicString& group, const KBasicString& key) {
        (void)group;
        (void)key;
    }

    int32_t m_nNPCID = 0;  // reflected
    SNPCData* m_pNPCData = nullptr;
    uint8_t m_byNPCKind = 13;
    int32_t m_bIdleAction = 1;  // non-zero: the Idle state picks random idle motions
    uint16_t m_wWalkSpeed = 40;
    uint16_t m_wFightSpeed = 40;
    KAIController* m_pAIController = nullptr;  // owned
    // From the spawn record (7/2, 7/5): the owner (a pet's master, a
    // monster's summoner) and the state byte the server keeps for it.
    uint64_t m_qwOwnerID = 0;
    uint8_t m_bySpawnState = 0;
};
