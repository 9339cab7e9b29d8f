#pragma once
// KSkillEmitterBase: the actor that carries a skill's effect through the
// level (a flying ball, a bolt, an unfolding effect).
//
// The least form: an actor that effect packs spawn their emitters under;
// its flight, kinds and phases come with the skill emitters.
#include "actors/KActor.h"

class KSkillEmitterBase : public KActor {
    DECLARE_KRUNTIME_CLASS(KSkillEmitterBase)
public:
    KSkillEmitterBase() = default;
    ~KSkillEmitterBase() noexcept(false) override = default;
    void class_PropertiesSetup() override;
};
