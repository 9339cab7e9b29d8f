#pragma once
// KNPCBase: the pawn of every non-player character and monster, moved by
// its KAIController. One NPC id selects a row of the NPC table: body (the
// kind's template), name, weapon effect, speeds, scale, transparency and
// collision size come from it; HP and MP are percentages. The NPC's
// server messages (36/1, 36/4, 42/1, 53/1, 29/4, 29/73) and the hit frames
// of its attacks are handled here (KNPCBase_GamePlay.cpp, docs/pawns.md).
#include <cstdint>
#include <vector>

#include "pawn/KPawnBase.h"

struct SNPCData;
struct SNPCStateEntry;
struct SWEAPONATTR;
class KAIController;
class KNPCDescribe;
class CNPCHeadInfo;

class KNPCBase : public KPawnBase {
    DECLARE_KRUNTIME_CLASS(KNPCBase)
public:
    KNPCBase();
    ~KNPCBase() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint32_t GetActorKind() override { return kNPCActorKind; }
    // Builds the pawn from m_nNPCID: record, weapon effect (63000 when the
    // record names none), describe of function NPCs, body, name, collision,
    // scale, speeds, HP/MP 100 of maximum 1, friendly flag, the controller
    // in Idle, the name plate and the target facing. An id without record
    // (or negative) or a missing weapon effect refuses the pawn: logged,
    // nothing built, IsInitialised() false.
    void InitProperties() override;
    bool IsInitialised() const { return m_bInitialised != 0; }
    // The controller (commands cleared, ended and deleted), then the pawn's
    // (which ends the name plate).
    void Destroy() override;
    // The NPC's name plate: the pawn's head info (KPawnBase::SetHeadInfo),
    // null before InitProperties.
    CNPCHeadInfo* GetNPCHeadInfo();
    // An emitter the NPC lets go of (its own end, or a stop): a mission mark
    // among them is forgotten by the name plate first, so the plate never
    // keeps a removed emitter; then the pawn's list lets it go.
    void EraseEmitter(KActor* emitter) override;
    // A dead NPC asks for no resources again: the scene's walk asks every
    // near actor each frame, and the body the death motion let fade out
    // would come back standing until the server spawns the NPC anew.
    void QueryResource() override;
    // Mouse rays meet the NPC's box only while its resources are ready, it
    // is not dead and its record lets it be picked: a click through a dead
    // or unpickable NPC reaches what lies behind it.
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override;
    // Nothing while paused; the pawn's tick, the remaining time, mission
    // marks every 2 s (function NPCs) and the owned NPC's visibility.
    void Tick(double dt) override;
    // Drawn only for the main player's side unless the record's
    // always-visible flag is set.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The side test of Render: a side number (the fight id, set last) of 0
    // is the master's team, any other must be the main player's; a camp
    // (set last) must be the main player's camp. True without a main player.
    bool IsOnMainPlayersSide();
    // The level record: the pawn's, then m_nNPCID (4 bytes).
    int LoadActorProperties(CKArchive* archive) override;
    int SaveActorProperties(CKArchive* archive) override;
    // Static meshes of the NPC's link row in group 0 (once).
    void OnUpdateBuildInfo(double dt) override;
    KOrvansController* GetController() override;
    // A script's move order goes to the controller's move handler.
    int S2CSpawnMove(CMessageReader& message) override;
    // The base behaviour, then the controller's MotionEnd with the number.
    void PlayMotionEndingFun(int32_t event, const KBasicString& motion) override;
    void DHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) override;
    void PHitEventFun(const KBasicString& motion, uint8_t type, int32_t index) override;
    // Injure recoil and hit flash; the motion is not used.
    void Event_PlayMotion(int32_t motion) override {
        (void)motion;
        StartInjureRecoil();
        StartHitFlash();
    }
    // HP and MP are stored, then the target window is told when this NPC is
    // the main player's target (its bars are drawn into its cached picture).
    void SetHP(int32_t hp) override;
    int32_t GetHP() override { return m_nHP; }
    void SetMP(int32_t mp) override;
    void UpdateTargetBloodUI();
    int32_t GetMP() override { return m_nMP; }
    int IsDead() override { return m_bDead; }
    // The friendly flag: the record's, then the spawn record's and the info
    // updates' (36/1 type 23). Friendly pawns are never hostile to each other.
    int IsFriendly() const { return m_bFriendly; }
    int IsPeaceful() override { return m_bFriendly; }
    uint64_t GetOwnerID() const override { return m_qwOwnerID; }
    float GetNPCBaseScale() override;
    int CanTurnByRecord() override;
    void GetDefaultBoundingBoxData(uint16_t out[4], int32_t riding, int32_t boxKind) override;
    // The pawn's restore, then the link meshes again in group 1.
    int TurnRestoreSkelModel() override;

    // Takes the record's kind byte and speeds (the record stays the table's).
    void SetNPCData(SNPCData* data);
    // Copies the body of the kind's template: skeleton and sections shared.
    void SetNPCBody();
    // Body, name, collision and scale again after m_nNPCID changed.
    void ReSetNPCID();
    static void ReSetNPCIDCallBackFun(KObject* object);

    // The level of the NPC's record; 0 without a record.
    int32_t RecordLevel() const;

    // Kind tests of the record's kind byte.
    bool IsNPCKind2To9() const { return m_byNPCKind >= 2 && m_byNPCKind <= 9; }
    bool IsMonster() const { return (m_byNPCKind >= 12 && m_byNPCKind <= 19) || (m_byNPCKind >= 72 && m_byNPCKind <= 74); }
    bool IsFunctionNPC() const { return m_byNPCKind >= 22 && m_byNPCKind <= 51; }
    bool IsOwnedNPC() const { return m_byNPCKind >= 62 && m_byNPCKind <= 64; }
    // The escort NPC now following the main player: the player the
    // follow-target update (36/4 type 26) gave it is the main player, and
    // his follow flag (type 25) is 0. Never in the tutorial.
    bool IsFollowMissionNPC() const;
    // The pawn's tip (KPawnBase::QueryTipData); in the quest debug display
    // mode (SMissionHooks::kQuestMatchDebugMode) it ends with the
    // quest-match lines of this NPC's id, each on a line of its own (cut
    // width 900 for a full line of 100 characters, 800 for the rest).
    int QueryTipData(KActor* actor, KFormattedTextData** data, int32_t* startMode, int32_t* direction) override;

    // ---- server messages (KNPCBase_GamePlay.cpp) ----
    int S2CUpdateInfo(CMessageReader& message) override;
    // The server's state list against the pawn's: each entry in order takes
    // the first unmatched state of its id (kept, its time and values
    // updated), unmatched states end, entries that matched nothing start.
    void MergeStateEntries(const std::vector<SNPCStateEntry>& entries);
    int UpdatePawnInfo(CMessageReader& message) override;
    int S2CUseSkill(CMessageReader& message) override;
    // Whether the last 42/1 ended its skill with the process phase (not at
    // once): the pet bot counts down only after such an end.
    int32_t m_bSkillProcessFinished = 0;
    int S2CPlayMotion(CMessageReader& message) override;
    int S2CSetMotion(CMessageReader& message);
    // The update's head number (36/1, a pet's 36/6): the head info's number
    // (the key count beside the key mark); 255 takes the mark away, any other
    // value becomes the number's text and leaves the mark as it is.
    void ApplyHeadNumber(uint8_t number);
    int S2CBattleGrabResource(CMessageReader& message);
    int S2CSpawnBGEffect(CMessageReader& message);
    // The effect package of a battleground NPC id ("" for others).
    static const char16_t* BGEffectName(int32_t npcId);
    // A hit frame (kind 0 or 1) of the NPC's motion on its motion focus:
    // the current skill slot's hit step, or the weapon's hit effect, the
    // target's reaction and shake, the number and chat line (not for kind
    // 1), then the NPC's on-hit skill at the target.
    void NPCHitEvent(uint8_t kind);
    void ShowHitDamage(KPawnBase* focus, const KVector3& point);
    // A track ball of the record's on-hit skill from slot 0 at the focus.
    void LaunchOnHitSkill(KPawnBase* focus);
    // The message id shown to the main player for a hit result, 0 for none.
    static uint32_t HitMessageId(uint8_t hitResult);
    // A line of the describe table's section: with cycle the key gets the
    // shared counter (1..6, 0, ...); with play it runs as the pawn's script.
    void PlayScriptByNpcSequence(const KBasicString& section, const KBasicString& key, int32_t cycle = 1,
                                 int32_t play = 1) override;
    static int32_t s_nNpcSequenceCounter;

    // First, beside the pawn's block of message fields (KPawnBase): every
    // server message to an NPC goes through its controller.
    KAIController* m_pAIController = nullptr;  // owned
    int32_t m_nNPCID = 59999;  // reflected; set by the spawner or the level record
    SNPCData* m_pNPCData = nullptr;
    const SWEAPONATTR* m_pWeaponEffect = nullptr;
    uint8_t m_byNPCKind = 13;
    int32_t m_bIdleAction = 1;  // non-zero: the Idle state picks random idle motions
    uint16_t m_wWalkSpeed = 40;
    uint16_t m_wFightSpeed = 40;
    // From the spawn record (7/2, 7/5): the owner (a pet's master, a
    // monster's summoner); its byte 16 is the friendly flag (m_bFriendly).
    uint64_t m_qwOwnerID = 0;
    double m_duQuestMarkTime = 1.0;
    uint64_t m_nFollowPlayerID = 0;
    int32_t m_bDead = 0;
    KNPCDescribe* m_pNPCDescribe = nullptr;
    int32_t m_bFriendly = 0;
    float m_fRemainTime = 0.0f;
    int32_t m_bInitialised = 0;
    int32_t m_nTargetYaw = 0;
    int32_t m_nQuestMarkRefreshes = 0;
    // 42/1 ends of a skill effect slot (the skills fill the slot work).
    int32_t m_nSkillEndSlot = -1;
    int32_t m_nSkillEnds = 0;
    uint32_t m_nLastHitMessage = 0;
    KBasicString m_strLastSequenceKey;
};
