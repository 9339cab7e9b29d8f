#pragma once
// KCrystal: the capturable crystal of the battlegrounds, an interactive
// actor whose look tells which side holds it or is taking it: a tint of its
// visual, the effect package of the side and, on a moving-mesh crystal, the
// colour and pulse of the lights linked to the mesh. Only visual kinds 0
// (skeletal) and 4 (moving mesh) make a working crystal; other kinds keep
// the interactive actor's behaviour. Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "world/KInteractiveActor.h"

class KMobileStaticMesh;
class CInteractiveHeadInfo;

class KCrystal : public KInteractiveActor {
    DECLARE_KRUNTIME_CLASS(KCrystal)
public:
    static constexpr uint32_t kCrystalActorKind = 0x12200001u;
    // Blend colours (m_BlendColor layout).
    static constexpr uint32_t kSideOtherColor = 0xFF7F00FFu;
    static constexpr uint32_t kSideZeroColor = 0x0000F0FFu;
    static constexpr uint32_t kNeutralColor = 0xFFFFFFFFu;
    // The effect packages, by use.
    enum EEffect : int32_t { eNeutral = 0, eOwnedSide0, eOwnedOther, eTakingSide0, eTakingOther, eEffectCount };
    // State of the remembered pair.
    static constexpr uint8_t kStateOwned = 0;
    static constexpr uint8_t kStateTaking = 1;
    static constexpr uint8_t kNoState = 255;

    KCrystal() = default;
    ~KCrystal() noexcept(false) override;
    void class_PropertiesSetup() override;

    uint32_t GetActorKind() override { return kCrystalActorKind; }
    void Destroy() override;
    void InitProperties() override;
    int PostRender(KViewport* viewport, void* lights) override;
    // The interactive actor's update, then the transition the owner state
    // and the side ask for, unless it is the remembered pair.
    int S2CUpdateInfo(const SInteractiveStateRecord& state) override;

    // A side starts taking the crystal.
    void SetCrystalTrans(uint8_t side);
    // A side holds the crystal: after a rescue (1 s blend) or a finished
    // capture (3 s blend).
    void SetCrystalTransRescue(uint8_t side);
    void SetCrystalTransFinish(uint8_t side);
    void SetCrystalColor(uint8_t side, float seconds);
    void SetIndifferentColor();

    static uint32_t SideColor(uint8_t side) { return side != 0 ? kSideOtherColor : kSideZeroColor; }
    // The visual the crystal tints: the skeletal or the moving mesh, or null.
    KActor* CrystalVisual() const;
    bool IsWorkingCrystal() const;

    KMobileStaticMesh* m_pMobileMesh = nullptr;  // the inner visual of a kind-4 crystal
    uint8_t m_abyStatePair[2] = {kNoState, kNoState};  // state, side
    KBasicString m_strEffect[eEffectCount];
    KBasicString m_strShownEffect;  // the package attached last
    CInteractiveHeadInfo* m_pHeadInfo = nullptr;  // the name plate, owned; created by InitProperties

private:
    // Adds the package of a use to the visual (the skeletal one's at bone
    // "Link Fx"); ShowEffect first removes the effects it carries.
    void AttachEffect(EEffect effect, int32_t attachRotation);
    void ShowEffect(EEffect effect);
    void SetOwned(uint8_t side, float seconds);
};
