#pragma once
// The tutorial's players: KTutorialPlayer is the pawn the tutorial spawns
// (player kind 4, only while the feature switch ENABLETUTORIAL is on) and
// KTutorialManagerController its controller, the input manager's controller
// while the tutorial runs (tutorial/KTutorialManagerController.h).
#include <cstdint>

#include "pawn/KPlayerBase.h"
#include "tutorial/KTutorialManagerController.h"

class KTutorialPlayer : public KPlayerBase {
    DECLARE_KRUNTIME_CLASS(KTutorialPlayer)
public:
    // Its walk reports the triggers it touches (the walking lesson's area
    // trigger ends the practice), as the main player's does.
    KTutorialPlayer() { m_bActorFlag = 1; }
    void class_PropertiesSetup() override {}
    // Never hit by picking: clicks reach what lies behind the player.
    int CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                       float maxDistance, int32_t mode, KVector3& outNormal) override;
    // Trigger actors are reported to the tutorial manager; others only
    // give a debug line.
    void OnTouch(KActor* other) override;
    // An NPC click goes to the tutorial manager, not to a server.
    int NpcFuncForClickEvent(KPawnBase* npc) override;
    // The cool-down of the skill's group on the player's own timers;
    // nothing is sent.
    void StartCoolDown(uint16_t skillId, uint8_t level, float seconds);
    // The idle motion of the tutorial: the peace idle (105), and the fight
    // idle (107) throughout the combat lesson, whatever the fight state.
    void IdleMotion(uint8_t play) override;
    // The player, then its controller's click marker while it shows, also
    // when the tutorial player is not the main player (the main player's
    // drawing shows it then).
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    // The look and the least game data from the spawn record's appearance
    // part (character type at byte 1, colour at bytes 3-5, face and hair
    // at 12 and 16): name, run rate, career, levels 10, mesh, backpack and
    // weapon value. 0, or -1 when the character type has no mesh data.
    int BuildDefaultSkelMesh_Tutorial(const uint8_t* record, size_t length);

    // The career of each race's first lesson character, races 0 to 4; a
    // race beyond keeps the career it has.
    static constexpr uint16_t kCareerByRace[5] = {1, 8, 21, 14, 27};
    static constexpr uint32_t kDefaultWeaponByRace[5] = {40001, 42001, 45001, 41001, 51001};
    static constexpr uint32_t kNameText = 17801;
    static constexpr int32_t kIdleMotion = 105, kCombatIdleMotion = 107;
};
