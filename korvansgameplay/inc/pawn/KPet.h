#pragma once
// KPet: a player's pet, an NPC-type pawn (kind code 0x11100001) spawned by
// the server (7/5) with its pet kind id (also its NPC id) and driven by a
// pet AI controller. It keeps a pet record of its own for its plate (kind,
// level, name, quality) and applies its info update (36/6) and skill use
// (42/1) with the pet-bot count-down.
#include <cstdint>
#include <memory>

#include "pawn/KNPCBase.h"
#include "skills/ConstSet.h"

struct SPetAttrInfo;
struct SSkillAttr;

class KPet : public KNPCBase {
    DECLARE_KRUNTIME_CLASS(KPet)
public:
    KPet();
    ~KPet() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint32_t GetActorKind() override { return kPetActorKind; }
    // A pet is driven by a pet AI controller; then the NPC's set-up (a
    // missing record is refused there, logged); then its own empty record
    // with its kind.
    void InitProperties() override;
    // The pet record goes, then the NPC's.
    void Destroy() override;
    // The pawn's tick unless paused.
    void Tick(double dt) override;
    // Nothing while the pet is hidden (the hide-players shortcut).
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // 36/6: speeds, head number, the state list (kept where ids match, the
    // others ended), the record's level, name (at most 16 units) and
    // quality, the plate's name and colour; action 17 sits the pet down.
    // A short message or one whose states run past its end is dropped with
    // a line, nothing applied.
    int S2CUpdateInfo(CMessageReader& message) override;
    // 42/1 as the NPC's; a phase that ends the skill starts its cool-down
    // on the pet-bot window when that window shows this pet.
    int S2CUseSkill(CMessageReader& message) override;
    // 36/4: the NPC's small updates but for the kinds a pet does not take
    // (33, the remaining time, and 36, the motion byte), which are logged
    // and refused as any unknown kind.
    int UpdatePawnInfo(CMessageReader& message) override;
    // May the pet use the skill now: 16 while casting, 6 when banned by its
    // state, 14 when a needed state is missing, else 1.
    int CheckSkill(const SSkillAttr& skill, uint8_t level);
    // The pet's level (1 without a record).
    uint8_t GetLev() const;
    // The pet's own frame hooks (its frame time): none of them does
    // anything in a pet; the pet controller's states do the following,
    // standing and alerting.
    virtual void OnUpdate(double dt) { (void)dt; }
    virtual void OnUpdateFollow(double dt) { (void)dt; }
    virtual void OnUpdateStand(double dt) { (void)dt; }
    virtual void OnUpdateAlert(double dt) { (void)dt; }

    // The plate's name colour of a quality factor (alpha in the lowest
    // byte), by the pet-rank switch.
    static uint32_t PlateNameColour(float quality, bool petRank);

    SPetAttrInfo* GetPetAttr() { return m_pPetAttr.get(); }
    // Two attribute sets of the pet's own, zeroed when it is made; none of
    // the pet's operations reads or fills them.
    SConstSet m_aConstSet[2];
    // The id of the pet's enemy, kept beside the pawn's own (its bot's
    // skills aim by it): SetEnemyPawn and SetEnemyPawnByRid write it.
    uint64_t m_qwEnemyID = 0;

private:
    std::unique_ptr<SPetAttrInfo> m_pPetAttr;
};
