#pragma once
// KCloakMeshActor: the cloak a skeletal actor wears in its equipment slot 3
// (and the cloak of the character windows' preview models).
//
// It is an animated mesh actor whose mesh and material properties name the
// cloak's resources, but it draws nothing of its own: SetupProperties builds
// an inner KSkeletalMeshActor with one section, DirectQueryResource copies
// the cloak's names into it (the animation, when none is set, is the mesh's
// package with object "A01"), and Render draws the inner actor's sections
// at the cloak's own world matrix with the cloak's alpha and tint. The inner
// actor lives in no level: the cloak ticks, moves, turns, draws and
// destroys it.
//
// Cloak animations named "ACIB01.A01" (or that name with the first letter
// B to J) do not run their own clock: the wearer's equipment pass copies its
// key frame and motion state into the inner actor every frame, so the cloak
// follows the wearer's motion. Any other cloak animation plays its own
// default motion "W0ID01".
//
// The second material can be replaced (a guild's emblem): while the switch
// is on, a replacement that is alive and loaded is used, else the common
// guild emblem sheet "NSOCIAL.SOC050".
//
// Main thread only.
#include <cstdint>

#include "actors/KMeshActor.h"
#include "core/KBasicString.h"

class KMaterial;
class KSkeletalMeshActor;
class KViewport;

class KCloakMeshActor : public KAnimMeshActor {
    DECLARE_KRUNTIME_CLASS(KCloakMeshActor)
public:
    // The animations that follow the wearer: this name and the same name with
    // its first letter advanced by 1 to 9 (A to J).
    static constexpr const char16_t* kFollowAnimation = u"ACIB01.A01";
    static constexpr int32_t kFollowAnimationCount = 10;
    // The default motion of a cloak that runs its own clock.
    static constexpr const char16_t* kOwnMotion = u"W0ID01";

    KCloakMeshActor() = default;
    ~KCloakMeshActor() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Destroys the inner actor (unless already destroyed), then KAnimMeshActor's.
    void Destroy() override;
    // KAnimMeshActor's tick, then the inner actor's attached emitters and the
    // inner actor, all with the same time.
    void Tick(double dt) override;
    void InitProperties() override;
    // KAnimMeshActor's set-up, then (once) the inner actor with one section
    // and two material slots.
    void SetupProperties() override;
    // Draws the inner actor's sections at the cloak (see docs/actors.md). 0
    // when hidden or without an inner actor, 0 after a depth pass, else -1.
    int Render(KViewport* viewport, void* lights, int32_t pass) override;
    void SetPosition(const KVector3& position) override;
    void SetRotation(const KRotation& rotation) override;
    // Names the inner actor's resources after the cloak's and loads them. 0.
    int DirectQueryResource() override;

    // Runs DirectQueryResource (the argument is not used).
    void EnablePhysics(int32_t unused);
    // The material put in place of the second one while m_bReplaceMaterial
    // is set (not owned).
    void SetReplaceMaterial(KMaterial* material) { m_pReplaceMaterial = material; }
    // 1 when name is one of the animations that follow the wearer.
    static int IsFollowAnimation(const KBasicString& name);
    // The material of batch 1 while the replacement is on: the replacement
    // when alive and loaded, else "NSOCIAL.SOC050" resolved at once (null
    // when the common resources have none).
    KMaterial* GetReplaceMaterial();

    KSkeletalMeshActor* m_pSkelMeshActor = nullptr;  // owned; the inner actor
    int32_t m_bReplaceMaterial = 0;
    KMaterial* m_pReplaceMaterial = nullptr;          // not owned
};
