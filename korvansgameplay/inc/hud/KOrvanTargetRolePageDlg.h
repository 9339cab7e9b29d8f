#pragma once
// KOrvanTargetRolePageDlg (282): another player's equipment and attribute
// values, filled from one answer (87/1, checked by the player's handler:
// 4200 bytes, item lengths at most 232) and shown read-only. The doll is a
// player record of its own, never put into a level. The window exists only
// while ENABLESHOWOTHERINFO is on. Children as the role page's
// (character/KRolePage.h). Escape hides it; hiding clears the doll.
//
// The doll drawn in the window is a model copy of the observed player's
// look (KPlayerBase::CopyDollLook: parts kept while alike, the hair's
// colour) standing in that player's idle (KPlayerBase::DollIdleMotion, the
// answer's records choosing the weapon set), dressed from the answer's worn records
// (KPlayerBase::DressDollFromWorn: cloak emblem, weapon effects, armour
// glow, mount) and riding the observed player's ride item,
// drawn into its own 1024 x 768 texture whose region (369, 276, 293 x 262)
// stands at (72, 112); the held turn buttons turn it 1024 units a tick. A
// slot's second tip is the main player's own piece at that position; an
// empty slot's tip, opened by the window as the cursor comes over it, names
// its position.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Hud_Equip.h"
#include "character/KRolePage.h"
#include "core/KMath.h"
#include "core/KVector.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KEmitterActor;
class KItemPicture;
class KLight;
class KPlayerBase;
class KRenderTexture;
class KSkeletalMeshActor;

class KOrvanTargetRolePageDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTargetRolePageDlg)
public:
    static constexpr uint16_t kKind = eDialog_TargetRolePageDlg;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void Destroy() override;
    int OnShowWindow(int32_t shown) override;
    void OnCancel() override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Into the cached picture: the two header lines centred at x 208, the
    // first at y 73, and the eleven stat rows at their tip ranges.
    void RenderCachedContent() override;
    // Each frame over the cached picture: the doll, then the two turn
    // buttons are marked to draw live over it in the children's pass.
    void RenderOverCache(const KPoint& abs, int32_t mode) override;
    static constexpr int32_t kHeaderCentreX = 208;
    static constexpr int32_t kHeaderFirstY = 73;
    // The doll camera from the observed player (standing or riding, as the
    // role page's), then OnDirtyNotify; the argument is not used.
    void UpdatePlayerDoll(int32_t unused);
    // A slot (0-16; 13 only with the debug output on) with a piece worn by
    // the observed player: its tooltip; while the second tip is asked, the
    // main player's own piece at that position (none: no tip). An empty
    // slot: the position's name (no second tip). 1: no tip.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // Docks the observed turn-equipment bar (284) while it is shown,
    // refreshes the turn-equipment button's picture and opens the tip of an
    // empty slot under the cursor (KRolePage::ShowTipInRange).
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    // The model copy of the observed player's look (the blend switch of
    // parts 8 and 9 as that player's), its idle, set up at that player's key
    // frame, dressed from the worn records; nothing before the observed
    // player's model is loaded.
    void LoadingPlayerDoll(KPlayerBase* observed);
    // While the observed player rides a ride item with its riding skill:
    // the doll rides it (its id, its argument 0 as the speed, the weapon
    // restriction from argument 5) and keeps the player's horse colour.
    void LoadDollRide(const KPlayerBase* observed);
    // Before each doll draw: attachments 6 and 7 hidden exactly while the
    // doll rides (shown on ride item 5121); while riding, the mount tinted
    // with the kept horse colour and scaled as the doll.
    void ApplyDollRideLook();
    static constexpr int32_t kWeaponsShownRideItem = 5121;
    void RenderPlayerDoll(const KPoint& at);
    // After the doll's draw, into its texture: its effects as the role
    // page draws its doll's (riding and turned are the observed player's).
    void DrawDollEffects();

    // Fills the doll from the answer's payload and shows the window: 0, or
    // -1 when ignored (no doll, the main player's own id, no such player).
    int UpdateDataFromServer(const uint8_t* payload, int32_t size);
    // UpdateActiveEquipment, UpdateTurnEquipBarBtn, UpdatePlayerDoll,
    // UpdateRenderString.
    void UpdataData();
    // The observed player's bars beside their buttons: 284, and 283 only
    // while ENABLENEWRINGUI is on (docked as the role page docks its own,
    // from this window's place).
    void OnBtnShowTurnEquipBar();
    void OnBtnRingBar();
    void RefreshTurnEquipBarPos();
    // With a doll: all four states of the turn-equipment button show the
    // observed bar's GetSelectButtonIcon.
    void UpdateTurnEquipBarBtn();
    void UpdateActiveEquipment();
    void UpdateRenderString();
    void ClearAllData();

    KPlayerBase* GetDoll() const { return m_pDoll; }
    uint64_t GetObservedID() const { return m_qwObservedID; }
    const SRoleStatText& GetStatText(int32_t record) const { return m_aStat[size_t(record)]; }
    const KBasicString& GetHeader(int32_t line) const { return m_astrHeader[size_t(line & 1)]; }

    std::array<KItemPicture*, KRolePage::kSlots> m_apSlot{};
    KWindowBase* m_apTurnButton[2] = {};
    std::array<KWindowBase*, KRolePage::kStatRanges> m_apStatRange{};
    KWindowBase* m_pTurnBarButton = nullptr;
    KWindowBase* m_pRingBarButton = nullptr;
    std::array<KWindowBase*, KRolePage::kOwnTips> m_apOwnTip{};
    KBasicString m_astrHeader[2];
    KBasicString m_strTurnBarPicture;  // the turn-equipment button's picture last set
    std::array<SRoleStatText, KRolePage::kStatRecords> m_aStat{};
    KPlayerBase* m_pDoll = nullptr;
    uint64_t m_qwObservedID = 0;
    uint8_t m_byTurning = 0;
    uint8_t m_byTipSlot = KRolePage::kNoPosition;
    int32_t m_nDollYaw = 0;
    KOrvanTipReferenceData m_TipData;
    KSkeletalMeshActor* m_pDollModel = nullptr;
    KSkeletalMeshActor* m_pMountDoll = nullptr;
    KRenderTexture* m_pRenderTexture = nullptr;
    KVector<KLight*> m_vecpDollLight;
    KMatrix m_matProjection;     // built at the first doll draw
    int32_t m_bProjectionBuilt = 0;
    int32_t m_bDollLoaded = 0;
    int32_t m_nDollRenders = 0;
    int32_t m_nDollWeaponEffects = 0;
    KEmitterActor* m_apDollGlow[5] = {};  // the armour glows made on the doll model (gloves, armour, boots)
    int32_t m_bDollHorseColour = 0;
    uint32_t m_dwDollHorseColour = 0;
    float m_fCameraX = -80.0f;
    float m_fCameraZ = 12.0f;
};
