#pragma once
// KPawnBase: the base of every living actor of the world (players, NPCs,
// monsters, pets, ghost NPCs), a skeletal mesh actor that a controller
// moves. It adds what they all share: hostility masks, the controller hook,
// motions played by number through the character motion table, the
// attached script, the mount, the transformation mesh, the transparency
// fade of stealth states, and the order in which all of this is ticked and
// drawn (docs/pawns.md).
#include <cstdint>
#include <memory>

#include "actors/KSkeletalMeshActor.h"
#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KOrvanTipReferenceData.h"
#include "skills/ConstSet.h"

struct SEffectPackEntry;
struct SCHARACTERTYPE_MOTION_ATTR;
struct SCHARACTER_MOTION;
class KOrvansController;
class KControllerBase;
class CMessageReader;
struct SSameMapWarpInfo;
class KScriptController;
class CHeadInfo;
struct KColor;
class KStateBase;
struct SStateData;
struct STurnData;
struct SSkillAttr;

class KSkillEmitterBase;

// One result of a skill use for one hit pawn, as the server sends it (the
// 28-byte target record of 42/1: the last 11 bytes are carried, not read).
struct SSkillTarget {
    static constexpr int32_t kWireBytes = 28;
    uint64_t qwTargetID = 0;
    int32_t nHPChange = 0;   // negative: damage, positive: heal
    int32_t nMPChange = 0;
    uint8_t byHitKind = 0;   // the damage-number kind
};

// One of the pawn's five skill slots: one use of a skill, from its start
// (active) until its effect and process phases have both ended and its
// results were shown (KPawnBase_Skill.cpp, docs/skill-play.md).
struct SSkillSlot {
    uint8_t bActive = 0;              // the slot holds a skill use
    uint8_t bEffectDone = 0;          // the emitter's effect phase has ended
    uint8_t bProcessDone = 0;         // the process phase has ended
    int32_t bResultApplied = 0;
    int32_t bResultPending = 0;       // results are stored and not shown yet
    SSkillAttr* pSkill = nullptr;     // the table's record the slot performs
    uint64_t nTargetID = 0;           // the skill's target (the full 64-bit object id)
    float fTargetX = 0.0f;
    float fTargetY = 0.0f;
    KSkillEmitterBase* pEmitter = nullptr;  // destroyed when the slot is cleared
    KVector<SSkillTarget> vecTarget;
};

// One record of the pawn's damage list (read by the player's damage
// calculation): who hit, and how much.
struct SPawnDamage {
    uint64_t qwAttackerID = 0;
    int32_t nDamage = 0;
};

class alignas(64) KPawnBase : public KSkeletalMeshActor {
    DECLARE_KRUNTIME_CLASS(KPawnBase)
public:
    static constexpr uint32_t kPawnActorKind = 0x11000000u;
    static constexpr uint32_t kNPCActorKind = 0x11100000u;
    static constexpr uint32_t kPetActorKind = 0x11100001u;
    static constexpr uint32_t kPlayerActorKind = 0x11200000u;
    static constexpr float kShadowDepthBias = -0.0005f;
    // The effect link that spawns a free effect at the pawn's feet.
    static constexpr uint8_t kFreeEffectLink = 0x82;

    // Fade phases of the transparency (stealth) states.
    static constexpr int32_t kFadeSteady = 0;
    static constexpr int32_t kFadeIn = 1;
    static constexpr int32_t kFadeOut = 2;
    static constexpr int32_t kFadeInDone = 4;

    KPawnBase();
    ~KPawnBase() noexcept(false) override;
    void class_PropertiesSetup() override;

    // An actor is a pawn when its kind code has all bits of 0x11000000, an
    // NPC-type pawn (NPC, pet, monster master, tutorial NPC) with 0x11100000.
    static bool IsPawnKind(uint32_t kind) { return (kind & kPawnActorKind) == kPawnActorKind; }
    // A cloak (equipment part 3) is drawn by its inner actor: this gives
    // that actor the alpha level. Anything but a live cloak is left alone.
    static void SetCloakAlpha(KActor* cloak, uint8_t alpha);
    static bool IsNPCKind(uint32_t kind) { return (kind & kNPCActorKind) == kNPCActorKind; }
    // The actor as a pawn, or null: the runtime class chain's answer, which
    // the message handlers ask for every message (cheaper than a dynamic
    // cast across the class tree).
    static KPawnBase* FromActor(KActor* actor);

    // ---- the actor's slots ----
    uint32_t GetActorKind() override { return kPawnActorKind; }
    // Controller, skill tick, script around the animation step, head info,
    // transformation mesh or own animation, the mount in lock-step, then the
    // transparency fade.
    void Tick(double dt) override;
    // The skeletal actor's, then motion record 0 of the character motion
    // table and the five cleared skill-effect slots.
    void InitProperties() override;
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    int PostRender(KViewport* viewport, void* lights) override;
    void SetPosition(const KVector3& position) override;
    void SetRotation(const KRotation& rotation) override;
    void OnUpdateBuildInfo(double dt) override;
    // The eleven steps that end a pawn: scripts, map marks, skill states and
    // effects, mount and transformation mesh, then the skeletal actor's.
    void Destroy() override;
    // Actor event: wakes a running script that waits for an event.
    void OnEvent(int32_t event) override;
    // Shows weapons and cloak hidden by the play motion, then raises event 1.
    void PlayMotionEndingFun(int32_t event, const KBasicString& motion) override;
    // The pawn's tip for the tip manager: m_TipData rebuilt for the actor
    // (player, NPC, pet or ghost lines by its kind); start mode 1 and
    // direction 7, or 0 and 0 with the interface option SHOWTIPONCURSOR.
    int QueryTipData(KActor* actor, KFormattedTextData** data, int32_t* startMode, int32_t* direction) override;
    KOrvanTipReferenceData m_TipData;

    // ---- the pawn's own operations ----
    virtual KOrvansController* GetController() { return nullptr; }
    // A pawn keeps no controller given to it (the player stores its own).
    virtual void SetController(KControllerBase* controller) { (void)controller; }
    // The update message 36/4 of the pawn (a reader over the payload, from
    // the object id): 0. Pawns without updates of their own ignore it.
    virtual int UpdatePawnInfo(CMessageReader& payload) {
        (void)payload;
        return 0;
    }
    // The skill movements (charge, jump, pull, knock-back), the slots' emitters, then the skill states.
    virtual void SkillTick(double dt);
    // The struck pawn's reaction to a hit (32: hurt): nothing here; NPCs
    // and players bend and flash.
    virtual void Event_PlayMotion(int32_t motion) { (void)motion; }
    // A behaviour line of the NPC describe table ("BEHAVIOR": "HELLO",
    // "GOODBYE", "COMPLAIN", "SOLILOQUIZE") played as the pawn's script:
    // with cycle the key gets the counter all NPCs share (1..6, 0, ...),
    // with play the line runs. Only an NPC has the table (KNPCBase); any
    // other pawn plays nothing.
    virtual void PlayScriptByNpcSequence(const KBasicString& section, const KBasicString& key, int32_t cycle = 1,
                                         int32_t play = 1) {
        (void)section, (void)key, (void)cycle, (void)play;
    }
    virtual void SetHP(int32_t hp) { m_nHP = hp; }
    virtual int32_t GetHP() { return m_nHP; }
    virtual void SetMP(int32_t mp) { m_nMP = mp; }
    virtual int32_t GetMP() { return m_nMP; }
    // 0: a plain pawn never dies (the NPC answers its dead flag, the player
    // its dead state).
    virtual int IsDead() { return 0; }
    virtual int32_t GetMaxHP() { return m_nMaxHP > 0 ? m_nMaxHP : 1; }
    virtual float GetAtkInterval() { return m_fAtkInterval; }
    virtual uint16_t GetAtkRange() { return m_wAtkRange; }
    // The x half-extent of the collision box (scaled): the controller's
    // commands and the click events measure reach and gaps with it.
    virtual float GetCollisionRadius() { return m_OBB.m_vExtent.x; }
    // The cast reach of a skill: its record's range (players add their bonuses).
    virtual uint16_t CalculateSkillDistance(const SSkillAttr* skill);
    // Non-zero when the safe grid of the level's terrain marks the pawn's cell.
    int IsInSafeArea() const;
    // The current movement speed while the pawn may move, else 0.
    virtual float GetRunRate() { return CanMove() ? m_fMoveSpeed : 0.0f; }
    // Walk-grid values of the pawn (non-player pawns: 1 and 16).
    virtual uint8_t GetWalkableLevel() { return 1; }
    virtual uint32_t GetWalkableMask() { return 16; }
    // The object id the server knows the pawn by.
    uint64_t GetObjectID() const { return static_cast<uint64_t>(m_nObjectID); }
    // 0 while a skill state bans moving (bit 0x10 of the state flags).
    // 0 while a skill state bans moving (ban bit 0x10) or attacking (0x08).
    int CanMove() const { return (m_byBanState & 0x10) ? 0 : 1; }
    int CanAttack() const { return (m_byBanState & 0x08) ? 0 : 1; }

    // ---- motions by number (KPawnBase_Motion.cpp) ----
    // 0..99 the basic list, 100..139 the weapon set's first list, 140 and
    // up its second list. Plays the entry's play motion once and makes its
    // default motion the loop; weapons and cloak hidden as the entry says.
    void SetMotion(int32_t motion, double playTime, int32_t blending, float blendTime);
    void SetSkillMotion(int32_t motion, double playTime, int32_t blending, float blendTime) {
        SetMotion(motion + 100, playTime, blending, blendTime);
    }
    // The table entry of a motion number, or null.
    SCHARACTER_MOTION* FindMotionEntry(int32_t motion);
    int GetMotionName(int32_t motion, KBasicString& name);
    // The preview dolls' form: below 100 the pawn's own entry; 100..139
    // entry motion - 100 of the weapon set the main player's item motion
    // gives for the item (15: the item has none) in motion record
    // recordIndex; 1 with the name, else 0 with the name unchanged.
    int GetMotionName(KBasicString& name, uint32_t itemId, int32_t motion, int32_t recordIndex);
    // The motion's own length (1), or 0 when the pawn has no such motion.
    virtual int GetMotionDefaultTrackTime(int32_t motion, double& seconds);
    // The motion's frame count (1), or 0 when the pawn has no such motion;
    // the form by animation name stays the skeletal actor's.
    using KSkeletalMeshActor::GetMotionDefaultFrameNum;
    int GetMotionDefaultFrameNum(int32_t motion, uint16_t& frames);
    // 0 when the entry names an animation the skeleton lacks; else 1.
    virtual int CheckMotionExistence(int32_t motion);
    void TransferMotionSector();
    void SetCharacterMotionAttr(SCHARACTERTYPE_MOTION_ATTR* attr);
    void SetCharacterMotionAttr(int32_t characterType);
    void HideWeapon(int32_t hide);
    void HideCloak(int32_t hide);
    // One part's hiding by a motion entry (KPawnBase_Motion.cpp): true when
    // the part was hidden now.
    bool ApplyMotionHide(bool hide, uint8_t& hiddenByMotion, void (KPawnBase::*setHidden)(int32_t));
    void SetWeaponMotionType(int32_t type) { m_nWeaponMotionType = type; }
    void SetGatherMotionType(int32_t on);
    // 1 while a play motion runs (the skeletal actor's motion state).
    int IsPlayMotionRunning() const { return m_nMotionState != 0 ? 1 : 0; }

    // ---- the pawn's script (KPawnBase_Script.cpp, docs/scripts.md) ----
    // The property callbacks: the reflected name and switch applied.
    void EnableScript();
    void SetScript();
    static void EnableScriptCallBack(KObject* object);
    static void SetScriptCallBack(KObject* object);
    // Takes the name, ends the current controller and, for a non-empty
    // name, makes one of the loaded script (none for an unknown name).
    void SetScript(const KBasicString& name);
    // The switch (off without a controller); on: the controller re-armed
    // and moved to the start index, so the script runs from there.
    void EnableScript(int32_t on, int32_t startIndex);
    // The jump target a JumpToScript asks for; started when the
    // controller's tick answers 1.
    void SetJumpScript(const KBasicString& name, int32_t startIndex, int32_t runByManager);
    // How many jumped scripts the next return leaves (low byte).
    void SetReturnTimes(int32_t count) { m_byScriptReturnLevel = static_cast<uint8_t>(count); }
    // Ticks the controller with the pawn as owner and carries out its
    // jump (1) and return (2); a finished script is ended and switched off.
    void ScriptTick(double dt);
    // 1 while the attached script is enabled and running.
    int IsScriptRunning() const;
    KScriptController* GetScriptController() const { return m_pScriptController; }
    // Ends the running and suspended scripts (Destroy's first step).
    void EndScripts();

    // ---- turning and moving by script ----
    // Turns the pawn's front (the figure's -x, as TurnPawn) toward the
    // point: time 0 at once, else by dt / time of the angle still to turn,
    // the short way round. 201 while turning, else 0.
    virtual int TurnPawn1(const KVector3& point, float time, double dt);
    // The same toward a yaw.
    int TurnPawnSimple(int32_t yaw, float time, double dt);
    // The move order of a script (the 12-byte move record: start x, y and
    // target x, y as map values at bytes 4 to 11). Pawns and players ignore
    // it; NPCs and ghosts walk. 0.
    virtual int S2CSpawnMove(CMessageReader& message) {
        (void)message;
        return 0;
    }
    // The facing yaw the pawn had when initialised (NPCs and pets record it).
    int32_t GetInitialYaw() const { return m_nOrgYaw; }

    // ---- walking helpers shared by pawns and ghost NPCs (KPawnBase_Walk.cpp) ----
    // A direction (x, y) of length 1 in place: (0, 0) stays; an axis
    // direction becomes +-1 by its sign; else divided by its length.
    static void Normalize2D(float& x, float& y);
    // x and y to half units, truncated toward zero; z stays.
    static KVector3 SnapToHalfUnits(const KVector3& point);
    // Two 16-bit map values as a point (x / 8, y / 8, 0), corner origin.
    static KVector3 MapValuesToPoint(uint16_t x, uint16_t y);

    // ---- non-virtual operations ----
    // The two hostility rules: a fight id, or a camp mask (0 falls back to
    // the fight id).
    void SetFightID(int32_t id) {
        m_nFightID = id;
        m_nFightMask = uint32_t(id);
        m_bFightMode = 1;
    }
    void SetCampMask(int32_t mask) {
        m_nCampMask = uint32_t(mask);
        m_bFightMode = mask == 0 ? 1 : 0;
    }
    KPawnBase* GetMotionFocusPawn();
    // Sets the pawn the current motion's hits land on (0) or clears it
    // (-1): null, or a function NPC that no follow mission leads, clears it.
    virtual int SetMotionFocusPawn(KPawnBase* pawn);
    // Sets (0) or clears (-1) the enemy. A new enemy other than the pawn
    // itself and the pawn observe each other's death (both registered in
    // CPawnDataChangeManager); the same enemy again changes nothing (0).
    virtual int SetEnemyPawn(KPawnBase* pawn);
    // Another pawn this one observes has died (or is going): the two stop
    // observing each other, the controller drops the commands aimed at it,
    // the enemy link to it goes, and when it was the motion focus its
    // position and name are kept (m_vDeadFocusPos, m_strDeadFocusName: the
    // hit events still place their effects there) and the focus is cleared.
    virtual void RelevantNotify_Death(KPawnBase* dead);
    KPawnBase* GetEnemyPawn() const { return m_pEnemyPawn; }
    // Drops every pointer this pawn keeps to a pawn that is being destroyed
    // (enemy, motion focus; a player's target too), so that nothing reads
    // it after it is gone.
    virtual void ForgetPawn(KPawnBase* gone);
    // Stores the point only inside the scene map (bounds included).
    void SetDestPosition(const KVector3& position);
    void TickPawnTransparent(double dt);
    // Starts or ends the transparency state (phases 2 and 1).
    void SetTransparent(int32_t on, int32_t alpha, float fadeInSeconds, float fadeOutSeconds);

    // Spawns the entry's emitter at the link bone (bit 0x80 of the link
    // index: above the head, at the pawn's height plus twice its head
    // offset) and keeps it with the pawn; the emitter, or null when none
    // could be made.
    virtual KEmitterActor* SpawnEffectByLinkIndex(uint8_t linkIndex, const SEffectPackEntry& entry,
                                                  const KBasicString& boneName);

    // The pawn's height: the full height of its collision box, scaled
    // (the size record's height x 10 of its look or NPC row, times its z
    // scale). The name plate, the hit numbers and the head-top effects sit
    // on it.
    float GetPawnHeight() const { return 2.0f * m_OBB.m_vExtent.z; }
    // The top of the collision box over the foot point, unscaled: the
    // height the character window's doll is framed by. 0 for a pawn
    // without a box or with a zero z scale.
    float GetUnscaledCollisionTop() const;
    float GetHeadOffset() const { return m_fHeadOffset; }

    // The map's half width and height (integer halves) of the pawn's level;
    // false without a level or terrain.
    bool GetMapHalfSize(int32_t& halfWidth, int32_t& halfHeight) const;

    // ---- the server's messages (the bridge's handlers call these) ----
    // Each takes the whole payload, the object id first.
    int GameRoar(CMessageReader& message);
    // A warp within the map (34/32), read by the player's handler: turned,
    // then set down on the ground at the point.
    int S2CSameMapWarp(const SSameMapWarpInfo& info);
    // The information update (36/1, 36/2, 36/6), a skill use (42/1) and a
    // social motion (53/1) of a pawn: only NPCs, pets and players have them
    // (they override these); any other pawn takes the message and answers 0.
    virtual int S2CUpdateInfo(CMessageReader& message) {
        (void)message;
        return 0;
    }
    virtual int S2CUseSkill(CMessageReader& message) {
        (void)message;
        return 0;
    }
    virtual int S2CPlayMotion(CMessageReader& message) {
        (void)message;
        return 0;
    }
    // Only players show emotion symbols: nothing for other pawns.
    virtual int S2CPlayEmotionSymbol(CMessageReader& message) { return 0; }
    int S2CShareDamage(CMessageReader& message);
    int S2CState(CMessageReader& message);
    int S2CUpdateSkillState(CMessageReader& message);
    int S2CSpawnEffect(CMessageReader& message);
    int S2CSnockBack(CMessageReader& message);
    int S2CFightState(CMessageReader& message);
    int SetSkillCoolDown(CMessageReader& message);
    // The enemy by object id: 0 when it is the enemy already, else
    // SetEnemyPawn's answer for the actor found (or none: -1). A pet first
    // takes the id into its own copy.
    virtual int SetEnemyPawnByRid(uint64_t id);
    // 42/3: the pull toward a point of the current skill (its pull speed).
    int S2CSkillPull(CMessageReader& message);
    // 42/10: the run-speed bonus of the run states.
    int S2CSetSkillRunSpeed(CMessageReader& message);

    // 42/13: the state counter (active flag, value, start value): a value
    // while the counter runs becomes its value, anything else clears all
    // three.
    int S2CUpdateStateCounter(CMessageReader& message);
    int32_t m_bPendingSkillValue = 0;
    int32_t m_nPendingSkillValue = 0;
    int32_t m_nPendingSkillCompanion = 0;

    // ---- members (defaults of the constructor) ----
    // The pawn's resource state flags: kResourceAnimationInit (2) while the
    // animation resource is to be set up again when it is (re)initialised
    // (a player sets it in InitProperties; OnInitAnimation reads it).
    static constexpr uint32_t kResourceAnimationInit = 2;
    uint32_t m_dwResourceStateFlags = 0;
    KPawnBase* m_pEnemyPawn = nullptr;
    uint64_t m_qwEnemyID = 0;
    KVector3 m_vDeadFocusPos;
    KBasicString m_strDeadFocusName;
    int32_t m_nHitCount = 0;
    uint8_t m_byBanState = 0;
    uint16_t m_wStateFlags = 0;
    float m_fSizeRate = 1.0f;
    int32_t m_nHP = 0;
    // Current MP (an NPC starts at 100; the main player keeps both in its
    // per-login data).
    int32_t m_nMP = 0;
    int32_t m_nMaxHP = 0;
    int32_t m_nMaxMP = 0;
    // Attribute sets: the base set (without equipment, states and talents)
    // and the total set in effect; the player's statistics fill them.
    SConstSet m_BaseConst;
    SConstSet m_TotalConst;
    // Attribute-scaled attack bonuses that active states bring, in order:
    // kind 1-5 names STR, CON, AGI, INT, SPR of the total set; target 1 the
    // physical, 2 the magic attack value; the bonus is factor x attribute / 100.
    // No state names an entry yet, so nothing fills it (docs/pawns.md).
    struct SAttrScale {
        int32_t nKind = 0;
        int32_t nTarget = 0;
        int32_t nFactor = 0;
    };
    KVector<SAttrScale> m_vecAttrScale;
    uint32_t m_dwCloakColor = 0x000000FF;
    float m_fCastTimeRate = 1.0f;
    uint8_t m_byCurSkillEffect = 255;
    // The five skill-effect slots, made by InitProperties.
    static constexpr int32_t kSkillEffectSlots = 5;
    std::unique_ptr<SSkillSlot> m_pSkillEffect[kSkillEffectSlots];
    // The slot of an index (null outside 0..4 or before InitProperties).
    SSkillSlot* GetSkillEffect(int32_t slot) const {
        return slot >= 0 && slot < kSkillEffectSlots ? m_pSkillEffect[slot].get() : nullptr;
    }
    // Slot completion (KPawnBase_Skill.cpp). ClearSkillInfo destroys the
    // slot's emitter and empties the slot; when it is the current slot,
    // the current index goes back to 255. SkillDirectFinish ends an active
    // slot at once (an inactive one is left alone); SkillProcessFinish and
    // SkillEffectFinish mark their phase and clear the slot once both
    // phases ended and the results were shown.
    void ClearSkillInfo(int32_t slot);
    void SkillDirectFinish(int32_t slot);
    void SkillProcessFinish(int32_t slot);
    void SkillEffectFinish(int32_t slot);
    // A use the server stopped (42/1 results other than 1): a slot whose
    // emitter's main phase runs, of a kind other than 5 (kind 1 only with
    // main-phase time left), ends with its process phase unless the result
    // is 19; any other ends at once. The skill-movement words are cleared.
    // 1 when the slot ended with its process phase, else 0.
    int FinishStoppedSkill(int32_t slot, uint8_t result);
    // The slot's results as a finished effect shows them (a transfer
    // skill's share for the caster too), leaving none pending.
    void ShowSkillResults(int32_t slot);
    // Stores the current slot index when the stored one is 0..4 or 255.
    void SetCurSkillSlot(int32_t slot);
    // Flies a track ball of the skill from this pawn to the target's top in
    // slot 0 (an active slot is finished first), one result of the hit kind
    // pending until the ball arrives. False when no ball could be made (the
    // ball logged why) or there is no slot 0.
    bool LaunchTrackBallInSlot0(SSkillAttr* skill, KPawnBase* target, uint8_t hitKind);

    // ---- skill play (KPawnBase_Skill.cpp, docs/skill-play.md) ----
    // One phase of a skill use (the controllers call it once per phase):
    // the 42/1 payload from the object id on. 0, or -1 (logged) for a
    // payload too short for its phase or its target records.
    int SetSkillData(SSkillAttr* skill, const uint8_t* message, size_t length);
    // Process start of a charge or jump (kinds 3, 10, 26): true when a
    // charge runs (its emitter gets the time on arrival).
    bool StartSkillMovement(const SSkillAttr& skill, const uint8_t* message);
    // Skill movements placed through the octree (off: the collision map's
    // heights averaged).
    static int32_t s_bSkillCollisionPlacement;
    // Makes the slot's emitter by the skill's launch kind: the slot index,
    // or -1 (logged) for an unknown kind or an emitter that refuses.
    virtual int SetSkillEffect(SSkillAttr* skill, const uint8_t* message, size_t length);
    // Shows the slot's stored results: hit effects, shake, numbers and the
    // combat lines; nothing while none are pending. Type 2 and 8 are final
    // applications, 16 shows the first found record's numbers only.
    virtual void ApplySkillResult(int32_t slot, int32_t applied, int32_t pending, float ratio, uint8_t type);
    // A transfer skill's share for the caster (the first record, negated).
    virtual void ApplySkillResultTransfer(int32_t slot, int32_t applied, int32_t pending, float ratio, uint8_t type);
    // The numbers of one record on the hit pawn: the result of the last
    // SpawnDamageEffect, 0 when none ran.
    int SpawnSkillDamageEffect(const SSkillTarget& record, KPawnBase* hit, int32_t nonFinal, uint8_t type, float ratio);
    // The pawn's own cast time, cool-down and range of a skill (players
    // add their talents and learned skills).
    virtual float CalculateCastTime(const SSkillAttr* skill);
    virtual float CalculateCoolDownTime(const SSkillAttr* skill);
    // Starts a knock-back toward the point (nominal distance and time).
    void KnockBack(float targetX, float targetY, float distance, float time);
    // Moves the pawn to a point of a skill movement (collision placement
    // or the collision map's height), the main player's camera follows.
    void PlaceSkillPosition(const KVector3& position);
    // The stop distance of a charge: the attack range (15.9 for a player
    // holding a main-hand item of class 10).
    virtual float GetChargeStopDistance() { return float(GetAtkRange()); }
    // Set by the skill states that absorb damage: numbers of skill damage
    // are not shown while it holds.
    virtual int HoldsDamageShield() { return m_bDamageShield; }
    // The transformation states by equipment (turn kind 15).
    KVector<SStateData*>& FilterTurnEquipState(KVector<SStateData*>& out);
    int FindNowTurnStateAttrByItemGroup(uint8_t group, SStateData*& out);
    int GetNowTurnStateAttr(int32_t index, SStateData*& out);
    int32_t GetNowTurnStateAttrSize();

    // How often results were shown (tests read these), and the last combat
    // line shown by this pawn's results (0: none yet).
    int32_t m_nSkillResultsApplied = 0;
    int32_t m_nSkillResultsTransferred = 0;
    uint32_t m_dwLastSkillLine = 0;
    // Set at cast start and process start; cleared at the end, at an
    // interruption and with the current slot.
    int32_t m_bSkillInProgress = 0;
    float m_fCastTime = 0.0f;      // seconds of the current cast
    float m_fProcessTime = 0.0f;   // seconds of the current process phase
    // Ticked with the skill tick when present (not owned).
    KActor* m_pSkillExtraEffect = nullptr;
    // Charge and jump.
    int32_t m_bCharging = 0;
    KPawnBase* m_pChargeTarget = nullptr;
    KVector3 m_vChargeTarget;
    float m_fChargeSpeed = 0.0f;
    float m_fChargeProcessTime = 0.0f;
    int32_t m_bJump = 0;
    float m_fJumpWait = 0.0f;
    float m_fJumpTime = 0.0f;
    // Pull toward a point (42/3).
    int32_t m_bPulled = 0;
    KVector3 m_vPullTarget;
    float m_fPullSpeed = 0.0f;
    // Knock-back (42/8); m_bKnockBack below.
    KVector3 m_vKnockStart;
    KVector3 m_vKnockTarget;
    float m_fKnockTotal = 0.0f;
    float m_fKnockLeft = 0.0f;
    // Guarding skills (kinds 5, 14) with a shield or temporary equipment.
    int32_t m_bSkillGuard = 0;
    // 42/10: added to the base run speed by the run states.
    float m_fRunSpeedBonus = 0.0f;
    // The run states and the keyboard walk multiply the running speed by it.
    float m_fRunFactor = 1.0f;
    // Damage immunity (negative skill changes shown as 0) and the damage
    // shield, both set from the pawn's states.
    int32_t m_bDamageImmune = 0;
    int32_t m_bDamageShield = 0;
    // The damage list: owned records, freed by Destroy.
    KOwnedPtrVector<SPawnDamage> m_vecpDamage;
    // The two skill-movement words of the moving skill kinds (3, 10, 26).
    int32_t m_anSkillMoveWord[2] = {};
    int32_t m_bDisarm = 0;
    float m_fRangeBonus = 0.0f;
    int32_t m_nWeaponClass = -1;
    int32_t m_bTransparent = 0;
    float m_fFadeInTime = 0.0f;   // seconds
    float m_fFadeOutTime = 0.0f;  // seconds
    float m_fTransparentParam = 0.0f;
    int32_t m_byTransparentAlpha = 0;
    int32_t m_nFadePhase = kFadeSteady;
    // Beside the fade phase: a frame's tick reads both (the camp flag of
    // the head info), so they share a cache line.
    uint32_t m_nCampMask = 0;
    double m_dFadeInElapsed = 0.0;
    double m_dFadeOutElapsed = 0.0;
    int32_t m_bHitBlock = 0;
    int32_t m_bStealth = 0;
    // A stealthed pawn's detection value (the radius the main player sees it
    // within grows with it) and the alpha it is drawn with when seen.
    float m_fStealthDetect = 0.0f;
    int32_t m_nStealthAlpha = 255;
    int32_t m_bIdleWait = 1;
    uint8_t m_bMainPlayer = 0;
    uint8_t m_byHitResult = 18;
    uint8_t m_byHitByte = 48;
    int32_t m_nHitValue = 0;
    int32_t m_bKnockBack = 0;
    int32_t m_nOrgYaw = 0;
    uint16_t m_wHeadBone = 0;
    uint16_t m_wFootBone = 0;
    uint16_t m_wFxBone = 0;
    uint8_t m_byMountLink = 255;
    int32_t m_bPause = 0;
    float m_fMoveSpeed = 40.0f;
    float m_fBaseSpeed = 40.0f;
    uint16_t m_wAtkRange = 0;
    KBasicString m_strNickName{u"Stranger A"};
    int32_t m_bEnableScript = 0;           // reflected
    KBasicString m_strScriptName;          // reflected
    KBasicString m_strJumpScriptName;
    int32_t m_nJumpScriptLine = 0;
    int32_t m_bJumpScriptByManager = 0;
    uint8_t m_byScriptReturnLevel = 0;
    KScriptController* m_pScriptController = nullptr;          // owned
    KVector<KScriptController*> m_vecScriptStack;    // owned; the top is the last
    int32_t m_nWeaponMotionType = 0;
    int32_t m_nSavedWeaponMotionType = 0;
    int32_t m_bGathering = 0;
    KSkeletalMeshActor* m_pMountActor = nullptr;  // owned (runtime-class object)
    int32_t m_nRideItemID = 0;
    int32_t m_nRideRestriction = 0;
    float m_fRideSpeed = 0.0f;
    int32_t m_bMeshTransformed = 0;
    KActor* m_pTransformMeshActor = nullptr;  // owned (runtime-class object)
    void* m_pMapData = nullptr;

    // Set while the pawn's motion may not change (the player's tick ends early).
    int32_t m_bMotionLock = 0;

    float m_fHeadOffset = 0.0f;  // above the height, where head-top effects sit

    // The rotation and scale the world matrix and actor frame were last
    // built with (SetPosition's translation-only path).
    int32_t m_bFrameCacheValid = 0;
    KRotation m_CachedRot;
    KVector3 m_vCachedScale;

    // The engine-wide switches the pawn reads (the shadow type is the
    // engine settings' m_nShadowType: 1 draws the blob shadows).
    static int32_t s_bHideAllPawns;

    // The mount (while riding) or transformation actor that follows the pawn.
    KSkeletalMeshActor* GetMount() const { return m_nRideItemID ? m_pMountActor : nullptr; }

    // Head info: what floats over the pawn (the pawn's Tick and PostRender drive it; docs/head-info.md).
    // Players answer their name plate; other pawns the head info they were given (owned, deleted by Destroy).
    virtual CHeadInfo* GetHeadInfo() { return m_pHeadInfo; }
    void SetHeadInfo(CHeadInfo* headInfo);
    // Starts a bubble over the pawn (0 speech, 1 loudspeaker); -1 without head info or for another kind.
    int SetBubbleMsg(const KBasicString& text, int32_t kind, const KColor& colour);
    CHeadInfo* m_pHeadInfo = nullptr;
    // The name and the name colour of a pet's plate (pets with a head info
    // only; other pawns ignore both). The colour is a 32-bit colour with
    // alpha in its lowest byte, then red, green, blue; the plate keeps its
    // red, green and blue.
    void UpdateNPCName(const KBasicString& name);
    void UpdateNPCName(uint32_t colour);

    // NPC bodies: the NPC manager's template of a kind lends its animation
    // and mesh sections (shared, never destroyed by this pawn).
    void TakeTemplateBody(KSkeletalMeshActor* bodyTemplate);

    // Spawning: set on another player's pawn that is in the main player's team or raid.
    int32_t m_bPartyMember = 0;

    // Destruction and stealth (KPawnBase.cpp).
    // The hook Destroy runs after the motion focus is cleared; empty here.
    virtual void OnDestroyHook() {}
    // Forgets the registry's name and id bindings that lead to this pawn.
    void UnbindFromRegistry();
    // A stealthed pawn is given up as the main player's target and enemy.
    void DropStealthedPawn();

    // ---- skill states, transformations, fight (npc59: KPawnBase_SkillState.cpp,
    // KPawnBase_Turn.cpp, KPawnBase_Fight.cpp; docs/pawns.md) ----
    // The state list: owned, in order of arrival.
    KVector<KStateBase*> m_vecpSkillState;
    int32_t m_bMaterialOverride = 0;
    // Creates, starts and appends one state; null (logged) for an id the
    // state table lacks.
    virtual KStateBase* SetSkillState(uint16_t stateId, int16_t hp, int16_t mp, uint32_t casterLow,
                                      uint32_t casterHigh, int32_t start);
    virtual void CalcAttr_StateChange();
    void Tick_SkillState(double dt);
    KStateBase* GetSkillState(uint16_t stateId);
    KStateBase* GetSkillStateCountDown(uint16_t stateId, uint8_t index);
    // The states a skill needs (rule 0: any of its first list, 1: all of
    // it, 2: all of it and one of the second): 1 when the pawn carries them
    // or the first list is empty, 0 when not, -1 for another rule.
    int NeededSkillStatesMet(const SSkillAttr& skill);
    int CheckSkillStatePileResult(uint16_t stateId);
    int CheckSkillStateExculsiveResult(uint16_t stateId);
    void S2CSetBanState(uint8_t ban);
    virtual void OnBanAtk() {}
    virtual void OnBanMove() {}
    // Ends, destroys and removes every state (from the last).
    void ClearSkillStates();
    void ReSpawnEffect() override;
    // NPCs and pets: the NPC record's base size (1 for other pawns).
    virtual float GetNPCBaseScale();
    // Players change their cast times and weapons; other pawns nothing.
    virtual void AdjustCastTimeRatio(float ratio) { (void)ratio; }
    // Players only: the weapons of doll slots 6 and 8 come off while they
    // cannot be used (disarmed) and go back on when they can.
    void ReattachWeapons();
    // The transformation requests: state records, the shown one last.
    KVector<SStateData*> m_vecTurnModel;
    STurnData* m_pNowTurnAttr = nullptr;
    SStateData* m_pAssignTurnState = nullptr;
    int32_t m_bAssignTurnChanged = 0;
    int TurnRequest(SStateData* state, int32_t end);
    int TurnProcess(SStateData* state, int32_t end);
    void AssignTurnModel(SStateData* state);
    // A transformation index of a server record: 0 takes the assigned one
    // off, 1-3 assign the pawn's state of item group 0-2 (when it has one);
    // above 3 nothing changes and the answer is false.
    bool AssignTurnModelByIndex(uint8_t index);
    void ResetTurnProcess();
    virtual void SetNowTurnAttr(SStateData* state);
    int32_t GetTurnEquipGroupByState(SStateData* state);
    int IsTurnModel() const;
    // Players: the armour's glow goes while a model is shown and comes back
    // with the pawn's own figure; other pawns nothing.
    void PlayerDefenseEmitterProcess();
    // Transformed into a model whose turn record's head mode is
    // STurnData::kNoHeadAnchor: marks over the head take the box's top.
    int IsTurnWithoutHeadAnchor() const;
    // The model switches (KPlayerBase has its own forms): 0.
    virtual int TurnSkelModel();
    virtual int TurnRestoreSkelModel();
    virtual int TurnMeshModel();
    virtual int TurnRestoreMeshModel();
    virtual int TurnEquipment() { return 0; }
    virtual int TurnRestoreEquipment(int32_t index) {
        (void)index;
        return 0;
    }
    virtual void GetDefaultBoundingBoxData(uint16_t out[4], int32_t riding, int32_t boxKind);
    // The collision box of a size record (height x 10, width, depth, raise);
    // the actor's forms by sizes stay callable beside it.
    using KActor::SetupCollectionData;
    void SetupCollectionData(const uint16_t box[4]);
    // Turning toward a point within 0.1 s: 201 while turning, else 0.
    int TurnPawn(const KVector3& point, double dt);
    KVector3 m_vLastTurnTarget{-1.0e30f, -1.0e30f, -1.0e30f};
    KVector3 m_vLastTurnOrigin{-1.0e30f, -1.0e30f, -1.0e30f};
    int32_t m_nTurnStartYaw = 0;
    int32_t m_nTurnTargetYaw = 0;
    double m_dTurnElapsed = 0.0;
    // Riding (KPawnBase_Fight.cpp).
    int Riding(const KBasicString& anim, const KBasicString& mesh, const KBasicString& material, int32_t boxKind);
    void Dismount();
    // The box of mounting or dismounting, filed anew in the level's octree;
    // the main player's camera then looks at three tenths of its height.
    void SetRideCollision(const uint16_t box[4]);
    // The mount goes with its rider into the rider's new level.
    void OnChangeLevel() override {
        if (m_pMountActor) m_pMountActor->m_pLevel = m_pLevel;
    }
    int IsRiding() const { return m_nRideItemID != 0 ? 1 : 0; }
    // The restriction locks weapon and cloak visibility: set, the weapons
    // hide; cleared, they show again unless the pawn rides mount item 5121
    // with its weapons hidden.
    void SetRideRestriction(int32_t restriction);
    int32_t GetRideRestriction() const { return m_nRideRestriction; }
    // The hidden flag of equipment part 7, else of part 6, else 1.
    int IsWeaponHidden() const;
    void SetNickName(const KBasicString& name) { m_strNickName = name; }
    float GetRideSpeed() const { return m_fRideSpeed; }
    // The mount's speed: its item's speed plus the server's bonus.
    void SetRideSpeed(float speed) { m_fRideSpeed = speed; }
    int GetHorseColor(uint32_t& colour) const;
    void SetHorseColor(uint32_t colour);
    int S2CUpdateRidingInfo(CMessageReader& message);
    int SetSpeedInfo(CMessageReader& message);
    virtual int IsPeaceful() { return 1; }
    virtual uint64_t GetOwnerID() const { return 0; }
    int IsHostile(KPawnBase* other);
    // The motion focus by object id: 0 set, -1 cleared (id 0, no actor, or
    // an actor that is not a pawn, the last logged).
    virtual int SetMotionFocusPawnByRid(uint64_t id);
    // 1 and the guild id when the pawn belongs to a guild (players fill it).
    virtual int GetGuildID(uint64_t& id) {
        (void)id;
        return 0;
    }
    // The instance type of the pawn's map record, -1 without one.
    int32_t GetMapType();
    // Nonzero while the pawn is hidden from view. The engine's hide-all
    // switch hides the players only (KPlayerBase::IsReallyHide): an NPC or
    // a movie actor a script shows while the players are hidden stays a
    // shown pawn.
    int IsReallyHide() override { return m_bHide ? 1 : 0; }
    // NPC kinds turn only when their record allows it.
    virtual int CanTurnByRecord() { return 1; }
    // The damage emitter of a kind (0-8) by region and hostility; null above 8.
    static const char16_t* DamageEmitterName(int32_t kind, int32_t region, int32_t hostile);
    KEmitterActor* SpawnDamageEffect(const KVector3& position, int32_t kind, int32_t amount, int32_t hostile);
    int SpawnDamageEffect(int32_t kind, int32_t amount);
    // MP changes show as the HP numbers do, in both forms.
    int SpawnDamageEffect_MP(int32_t kind, int32_t amount) { return SpawnDamageEffect(kind, amount); }
    KEmitterActor* SpawnDamageEffect_MP(const KVector3& position, int32_t kind, int32_t amount, int32_t hostile) {
        return SpawnDamageEffect(position, kind, amount, hostile);
    }
    // The shown size of a server's change: its absolute value, the most
    // negative 32-bit value held to the largest (no overflow).
    static int32_t DamageAmount(int32_t value) { return value < 0 ? (value == INT32_MIN ? INT32_MAX : -value) : value; }
    void SetHitResultBlock() { m_byHitResult = 5; }
    virtual void SetMaxHP(int32_t value) { m_nMaxHP = value; }
    virtual void SetMaxMP(int32_t value) { m_nMaxMP = value; }
    virtual int32_t GetMaxMP() { return m_nMaxMP > 0 ? m_nMaxMP : 1; }
    // The amount shown by the last damage number (tests and the bench read it).
    int32_t m_nLastDamageShown = 0;
    KBasicString m_strLastDamageEmitter;

    // What a server move, information update and attack read and write of
    // the pawn, in one 64-byte block at the end, where a derived pawn's
    // first members (an NPC's controller pointer) follow it: with hundreds
    // of pawns in the world a message then costs two of the pawn's cache
    // lines here instead of one for each of these members. With the class
    // aligned to the cache line (and KActor's level and place beside the
    // class header) a message to a pawn reads three of its lines.
    KPawnBase* m_pMotionFocusPawn = nullptr;
    uint64_t m_qwMotionFocusID = 0;
    SCHARACTERTYPE_MOTION_ATTR* m_pMotionAttr = nullptr;
    KVector3 m_vDestPos;
    uint32_t m_nFightMask = 0;
    int32_t m_bFightMode = 1;
    int32_t m_nFightID = 0;  // the fight id last set (SetFightID)
    uint32_t m_dwPendingAtkValue = 0;
    float m_fAtkInterval = 0.0f;
    int32_t m_bIdleMotion = 0;
    uint8_t m_byPendingAtkKind = 0;        // the attack a MotionCmd plays, read by the hit events
    uint8_t m_byWeaponHiddenByMotion = 0;  // 0 shown, 1 by the play motion, 2 by the default motion
    uint8_t m_byCloakHiddenByMotion = 0;
};
