#pragma once
// KTutorialManagerController: the tutorial player's controller, the input
// manager's controller while the tutorial runs.
//
// The controller hands every input event on to the tutorial manager, and
// plays the fights of the combat lesson without a server: a melee attack
// (the first click on a monster selects it, the second attacks) and a
// skill use whose cast, hit, launch and finish phases it times itself and
// feeds to the pawn as skill-use records. While a simulated use or its
// approach runs, or the controller chases, it refuses keys, clicks and
// target actions (a debug line each). Main thread only.
//
// It names the player only by pointer, so a window that drives it (the
// tutorial's skill tree) stays off the player's header.
#include <cstdint>
#include <vector>

#include "pawn/KPlayerController.h"

class KPawnBase;
class KPlayerBase;
struct SSkillAttr;

class KTutorialManagerController : public KMainPlayerController {
public:
    // Phase codes of the skill-use records, in the order they are played.
    static constexpr uint8_t kPhaseCast = 0, kPhaseHit = 32, kPhaseLaunch = 16, kPhaseFinish = 17;
    // The bytes of one skill-use record: the head and 198 target entries.
    static constexpr size_t kTargetEntries = 198, kTargetEntryBytes = 28, kUseRecordBytes = 36 + 198 * 28;
    // How long an accepted use keeps further uses out when it never ends.
    static constexpr double kUseLockSeconds = 3.0;
    // The lesson index of the combat lesson, the only one whose phases run.
    static constexpr int32_t kCombatLessonIndex = 7;

    void Tick(double dt) override;
    void UpdateCursorState(SClientPoint* point) override;
    // The tutorial's hint cursor (15) on or off; while on, the hover
    // cursor is left alone.
    void UpdateCursorState(int32_t on);
    int OnKeyUp(int32_t key) override;
    int OnKeyDown(int32_t key) override;
    int OnLButtonDown(SClientPoint* point) override;
    int OnRButtonDown(SClientPoint* point) override;
    int OnLButtonUp(SClientPoint* point) override;
    int OnRButtonUp(SClientPoint* point) override;
    int OnMouseMove(SClientPoint* point, int32_t dx, int32_t dy) override;
    int OnMouseWheel(SClientPoint* point, int32_t delta) override;
    int ClientEvent_ClickNPC(KPawnBase* pawn) override;
    int TargetAction() override;
    int ProcessNpcFunc(uint64_t id) override;
    int OnSelectDownEvent(const KVector3& point) override;
    // The tutorial is played offline: walk legs and the like stay here.
    bool SendsToServer() const override { return false; }

    // The skill tree's use of a skill: 0 refused (a use is pending, or
    // outside the combat lesson, where no phase could ever run; nothing is
    // set then), 1 accepted.
    int UseSkill(uint16_t skillId, uint8_t level);
    // 201 when the point is farther than range from the tutorial player
    // (horizontally), else 200.
    int32_t CheckDistance(const KVector3& point, uint16_t range);
    // A click on a monster: the first selects it, one on the selected
    // monster attacks it.
    void ClickMob(KPawnBase* pawn);
    void HuntMob();
    void HuntMobByUsingSkill();
    // True while keys, clicks and target actions are refused.
    bool IsLocked() const;
    // A target action during the walk up to the hunted monster (its chase,
    // no skill use): it asks for one more blow after the one the walk ends
    // in, while the practice still needs it. False for any other lock.
    bool QueueBlowDuringHunt();
    // The phase times of a character type (race = type / 2), in phase order
    // (cast, hit, launch, finish); all 0 for races without a table row.
    static void PhaseTimes(uint8_t characterType, double out[4]);
    // The skill-use record of a phase: caster, skill, target and the first
    // target entry; the rest zero.
    static std::vector<uint8_t> BuildUseRecord(uint64_t casterId, uint64_t enemyId, const KVector3& enemyPos,
                                               uint16_t skillId, uint8_t phase, uint8_t characterType);

    SSkillAttr* m_pUseSkillData = nullptr;
    int32_t m_bCastPhase = 0;
    int32_t m_bLaunchPhase = 0;
    int32_t m_bFinishPhase = 0;
    int32_t m_bHitPhase = 0;
    double m_dPhaseTime = 0.0;
    double m_dUseLockTime = 0.0;
    KPawnBase* m_pHuntMob = nullptr;
    int32_t m_bHuntMob = 0;
    // Attacks on the hunted monster asked for while a blow ran or the
    // player walked up to it (a target action or a click on it): each
    // strikes once the blow before it is over, while the combat practice
    // still waits for that many hits.
    int32_t m_nPendingBlows = 0;
    int32_t m_bHuntBySkill = 0;
    int32_t m_bUseSkillPending = 0;
    int32_t m_bHintCursor = 0;

private:
    // The tutorial manager's player (the pawn whose target and enemy the
    // fights use), null without one.
    KPlayerBase* TutorialPlayer() const;
    // Runs the phase that is due; false when its record was refused.
    void RunPhases(double dt);
    bool FeedPhase(uint8_t phase);
};
