#pragma once
// KStateBase: one skill state (a buff or debuff) active on one pawn, as the
// client shows it. The server decides that the pawn has it and for how long
// (42/4, 42/5, the NPC information 36/1); the pawn creates one object per
// active state (Setup, then the amounts, then InitState), ticks it and ends
// it (EndState) when the state goes. The object does the local side:
//
//   - the chat lines that the state was gained, acts and ended, told to its
//     audience (the main player has it, cast it on a hostile pawn, or a team
//     member has it);
//   - the effect packs: start, lasting (kept while it lasts), end, periodic;
//   - periodic actions every interval after the first-action delay (damage
//     and heal numbers, the state window's portrait flash);
//   - a transformation, a pulsing body colour, a pull toward a point;
//   - for the main player: extra skills, a freeze, an event state, a motion
//     attribute (docs/skill-states.md).
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

#include "core/KMath.h"
#include "core/KObject.h"
#include "core/KVector.h"
#include "particles/KEmitterActor.h"

class KPawnBase;
struct SStateData;
struct SCHARACTERTYPE_MOTION_ATTR;

class KStateBase : public KObject {
    DECLARE_KRUNTIME_CLASS(KStateBase)
public:
    static constexpr float kDefaultEffectScale = 0.6f;
    // Special kinds the object acts on.
    static constexpr uint16_t kKindHeal = 1;
    static constexpr uint16_t kKindPull = 6;
    static constexpr uint16_t kKindAbsorb = 12;
    static constexpr uint16_t kKindDrain = 13;
    static constexpr uint16_t kKindExtraSkill = 25;
    static constexpr uint16_t kKindExtraSkill2 = 29;
    static constexpr uint16_t kKindHitBlock = 31;
    static constexpr uint16_t kKindPlayerFields = 33;
    static constexpr uint16_t kKindPlayerEntry = 38;
    // Audiences.
    enum : uint8_t { eAudienceNone = 0, eAudienceSelf = 1, eAudienceCast = 2, eAudienceTeam = 3 };
    // Chat message ids: base by audience, plus the event, plus 200 harmful.
    enum : uint32_t { eMsgGained = 1, eMsgFirstAmount = 2, eMsgEnded = 3, eMsgSecondAmount = 4 };
    static uint32_t MessageId(uint8_t audience, uint32_t event, bool harmful);

    KStateBase() = default;
    ~KStateBase() noexcept(false) override = default;
    void class_PropertiesSetup() override;
    // Removes the effects named by the start and lasting packs from the
    // owner and the kept lasting effects, then KObject::Destroy.
    void Destroy() override;

    // Owner, record and caster; the periodic accumulator starts at the
    // record's interval minus its first-action delay, so the first action
    // comes after the delay.
    void Setup(KPawnBase* owner, SStateData* record, uint32_t casterLow, uint32_t casterHigh);
    // Starts the local effects; silent (a state only listed again) shows no
    // gained line and no start pack.
    virtual void InitState(int32_t silent);
    // Periodic actions, the pull, the count-down (dt seconds).
    virtual void Tick(double dt);
    // One periodic action.
    virtual void Effect();
    // Ends the local effects; expired: the state ran out (an interval-65535
    // state then acts once).
    virtual void EndState(int32_t silent, int32_t expired);

    // States 25600-25712 (monster turns): the monster book's turn and call
    // buttons are refreshed once the transformation is given back.
    void TurnReturnUpdateProcess();

    uint16_t GetStateID() const;
    uint16_t GetSpecialKind() const;
    // Harmful by the record's flags (bit value 2).
    bool IsHarmful() const;
    // The owner may take periodic actions now: no state of the owner blocks
    // them (a record whose periodic-actions-allowed value is 0), and, for a
    // pawn other than the main player, its second state flag is clear.
    bool OwnerMayAct() const;
    // The second state flag: bit value 2 of the owner's state flag word
    // (KPawnBase::m_wStateFlags, the OR of its states' flag words).
    static constexpr uint16_t kSecondStateFlag = 0x0002;
    // A started kind-12 state of the owner absorbs harmful amounts.
    bool OwnerAbsorbs() const;
    // The owner's damage flags from its started states: m_bDamageShield
    // while a kind-12 state holds (skill damage shows no number),
    // m_bDamageImmune while a kind-31 state blocks hits (losses read 0).
    // Run when a state starts or ends, so the flags follow the last one.
    void UpdateOwnerDamageFlags() const;
    // The state's name in messages: its tip text up to the first comma.
    KBasicString StateName() const;
    // The chat line of an event for the audience (nothing for audience 0).
    void ShowMessage(uint32_t event, bool harmful, int32_t amount);
    // The order of a line's arguments: S the state's name, O the owner's
    // name, A the amount (regions 3 and 7 turn some of them).
    static const char16_t* MessageOrder(uint8_t audience, uint32_t event, bool harmful, int32_t region);
    // Where lines go instead of the chat (tests): the id and its arguments
    // in order, the amount as decimal text.
    using MessageSink = void (*)(uint32_t id, const std::vector<KBasicString>& args);
    static MessageSink s_pfnMessageSink;

    KPawnBase* m_pOwner = nullptr;
    uint8_t m_byPileCount = 0;  // 0 counts as 1
    SStateData* m_pStateData = nullptr;
    uint32_t m_nRemainSec = 0;
    float m_fSecondAcc = 0.0f;
    KVector<SEmitterInfo> m_vecEffect;  // the lasting pack's effects
    float m_fEffectAcc = 0.0f;
    uint32_t m_CasterUid[2] = {0, 0};
    uint8_t m_byAudience = eAudienceNone;
    int32_t m_nValue1 = 0;  // amounts of a periodic action; negative harms
    int32_t m_nValue2 = 0;
    KVector3 m_vPullPos;
    int32_t m_bNoMessage = 0;
    float m_fEffectScale = kDefaultEffectScale;  // the periodic pack's area scale
    int32_t m_nClearedWords[2] = {0, 0};
    SCHARACTERTYPE_MOTION_ATTR* m_pSavedMotionAttr = nullptr;
    int32_t m_bGrantedSkills = 0;
    // The value pairs the server keeps for the state (42/4).
    uint16_t m_wValuePair[2][2] = {{0, 0}, {0, 0}};
    int32_t m_bStarted = 0;        // between InitState and EndState
    int32_t m_nPeriodicCount = 0;  // periodic actions taken
    int32_t m_bRaisedSkill = 0;    // another state raised a skill by this one

protected:
    void GrantExtraSkills();
    void TakeBackExtraSkills();
    void RaiseCompanionSkills(bool raise);
    void RestoreMotionAttr();
    void Pull(double dt);
};
