#pragma once
// KAIController: the controller of NPCs and monsters; KPetAIController the
// one of pets. Neither thinks for itself: they turn the server's records
// into commands and pawn states, switch between walking and fighting run
// speeds and motions (109 / 108), end the death motion and play the
// pawns' skills (docs/pawns.md).
#include <cstdint>

#include "pawn/KOrvansController.h"

class KNPCBase;
struct SSkillAttr;

class KAIController : public KOrvansController {
public:
    KPawnBase* GetPawn() override;
    void SetPawn(KPawnBase* pawn) override;
    // The shared handling, then the Idle timer from the record's idle-time
    // byte whatever that handling answered.
    int S2CSpawnMove(CMessageReader& record) override;
    // Death motion (4, 5): holds the last frame and lets the resources go;
    // idle motion (105, 106): the next idle motion.
    void MotionEnd(int32_t motion) override;
    void IntoFightState(const KVector3& point, int32_t fight) override;
    // The skill-use record (from its start): phase 0 cast, 16 release, 17
    // and 18 end. 0 applied, -1 dropped (short record, unknown skill).
    virtual int UseSkill(CMessageReader& record);

    // Offsets of the skill-use record.
    static constexpr int32_t kSkillRecordSize = 36;

protected:
    // Run after UseSkill applied a known skill's phase; nothing for NPCs.
    virtual void AfterUseSkill(const SSkillAttr* skill, uint8_t phase, uint16_t coolDownLeft) {
        (void)skill;
        (void)phase;
        (void)coolDownLeft;
    }

    KNPCBase* m_pPawn = nullptr;
};

class KPetAIController : public KAIController {
public:
    KPawnBase* GetPawn() override { return m_pPet; }
    void SetPawn(KPawnBase* pawn) override { m_pPet = pawn; }

protected:
    // The local player's pet: the on-duty record's cool-down list takes the
    // skill's group and time; for the summoned pet the pet-bot window marks
    // the skill's buttons (10 at phases 0 and 16, 1 at 17 and 18) and, at
    // the end phases, counts the record's cool-down left (tenths) down.
    void AfterUseSkill(const SSkillAttr* skill, uint8_t phase, uint16_t coolDownLeft) override;

private:
    KPawnBase* m_pPet = nullptr;
};
