// A player whose effect attachments (the equipment glows among them) are
// recorded as "name@bone" and answered with plain emitters it owns, so a
// test sees which glows a step spawns without an effect file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/KBasicString.h"
#include "core/KMath.h"
#include "particles/KEmitterActor.h"
#include "pawn/KPlayerBase.h"

template <class Base>
class TGlowRecordingPlayer : public Base {
public:
    KEmitterActor* SpawnEffectAttachment(const KBasicString& name, const KBasicString& bone, const KVector3&,
                                         int32_t) override {
        m_vecSpawned.push_back(std::u16string(name.View()) + u"@" + std::u16string(bone.View()));
        m_vecEmitters.push_back(std::make_unique<KEmitterActor>());
        return m_vecEmitters.back().get();
    }
    std::vector<std::u16string> m_vecSpawned;
    std::vector<std::unique_ptr<KEmitterActor>> m_vecEmitters;
};

using GlowRecordingPlayer = TGlowRecordingPlayer<KPlayerBase>;
