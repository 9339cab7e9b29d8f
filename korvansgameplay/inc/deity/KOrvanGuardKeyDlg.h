#pragma once
// KOrvanGuardKeyDlg: the guard-key panel of the main screen (dialog kind
// 0x010B). It shows the player's consciousness as energy bars (one bar in
// the old form, three with ENABLENEWGUARDKEYTIMEBAR), the experience slot of
// a deity key, the stamina pips of the set-up key's elf and three key
// buttons: the DNA key (sub id 0, sends 31/21), the deity key (sub id 1,
// the player's use request) and the experience slot (sub id 3, 32/11 after
// a confirmation while the slot is not full). The panel lets the mouse
// through everywhere but over its visible key buttons.
//
// Children by layout position (old form / new form):
//   0 plain body, 1 key body, 2-6 elf pictures, 7 experience bar (152
//   wide), 8-12 stamina pips, 13 plain frame;
//   old: 14 partial bar (138 wide), 15 full bar, 16-18 key buttons, 19
//   energy tip zone, 20 key-body tip zone, 21 elf tip zone;
//   new: 14-16 partial bars, 17-19 key buttons, 20-22 the tip zones as
//   above, 23 slot-item tip zone, 24 slot-item picture, 25-27 full bars,
//   28 empty bar.
// A shorter layout leaves the rest unbound. Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Deity.h"
#include "core/KBasicString.h"
#include "particles/KEmitterActor.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KPlayerFace;

class KOrvanGuardKeyDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuardKeyDlg)
public:
    static constexpr uint16_t kKind = eDialog_GuardKeyDlg;
    static constexpr int32_t kKeyButtons = 3;
    static constexpr int32_t kElfPictures = 5;
    static constexpr int32_t kPips = 5;
    static constexpr int32_t kBars = 3;
    static constexpr int32_t kBarWidth = 138;
    static constexpr int32_t kExpBarWidth = 152;
    // The button sub ids OnCommand accepts.
    static constexpr int32_t kDNAKeySub = 0;
    static constexpr int32_t kDeityKeySub = 1;
    static constexpr int32_t kExpSlotSub = 3;
    // The confirmation box of the experience slot and its texts.
    static constexpr uint16_t kExpSlotBoxCode = 56;
    static constexpr uint32_t kExpSlotAskText = 18890;
    static constexpr uint32_t kExpSlotBusyMessage = 18893;

    ~KOrvanGuardKeyDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnShowWindow(int32_t shown) override;
    void OnGameUIEvent(int32_t event) override;
    int MouseCursorInWindow(int32_t px, int32_t py) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnMoved(int32_t x, int32_t y) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void Destroy() override;

    void RefreshUI();
    void RefreshDNAKeyBtn();
    void EnableKeyButton();
    void DisableKeyButton();
    void ShowElfAndGuardKeyBodyPic(int32_t shown);
    void ShowElfSkillBodyPic(int32_t shown);
    void ManualAdjustLayout();
    // Shows the panel again (after a large window closed or the player
    // revived) unless the player is dead or has neither guard-key flag.
    void UpdateGuardKeyUI();
    // The experience slot's values, stored by the player's slot handlers.
    void SetExpKeySlotExp(int32_t experience, int32_t maximum) {
        m_nExp = experience;
        m_nMaxExp = maximum;
    }

    // The panel of the current layout, or null.
    static KOrvanGuardKeyDlg* Find();
    // The position OnAdjustLayout moves the window to from (x, y) laid out
    // with the shift (sx, sy), for the screen size (w, h).
    static KPoint AdjustedPosition(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h);
    // The five pip cover values for a stamina of 'stamina' out of 'maximum'
    // (255 covers a pip fully, 0 leaves it bare).
    static std::array<uint8_t, kPips> PipCovers(int32_t stamina, int32_t maximum);
    // The width of the partial bar for energy 'remainder' of one bar of
    // 'barSize' (0 for a bar size of 0 or less); the experience bar's width
    // likewise, with the full width given.
    static int32_t BarWidth(int32_t remainder, int32_t barSize, int32_t fullWidth);
    // Whether the three-bar form is used (ENABLENEWGUARDKEYTIMEBAR).
    static bool IsNewForm();

    // Layout shift (screen size minus 1024 x 768) at the last layout.
    int32_t m_nShiftX = 0;
    int32_t m_nShiftY = 0;
    KPoint m_ptPress{};
    int32_t m_nEnergy = -1;
    int32_t m_nBarSize = -1;
    int32_t m_nExp = 0;
    int32_t m_nMaxExp = 0;
    KWindowBase* m_pPlainBody = nullptr;
    KWindowBase* m_pKeyBody = nullptr;
    KWindowBase* m_apElf[kElfPictures] = {};
    KWindowBase* m_pExpBar = nullptr;
    KWindowBase* m_apPip[kPips] = {};
    KWindowBase* m_pPlainFrame = nullptr;
    KWindowBase* m_apPartialBar[kBars] = {};  // old form: [0] only
    KWindowBase* m_pFullBar = nullptr;        // old form
    KButtonBase* m_apKeyButton[kKeyButtons] = {};
    KWindowBase* m_pEnergyTip = nullptr;
    KWindowBase* m_pKeyBodyTip = nullptr;
    KWindowBase* m_pElfTip = nullptr;
    KWindowBase* m_pSlotItemTip = nullptr;
    KWindowBase* m_pSlotItem = nullptr;
    KWindowBase* m_apFullBars[kBars] = {};  // new form
    KWindowBase* m_pEmptyBar = nullptr;     // new form
    int32_t m_bKeyBody = 0;
    int32_t m_bElf = 0;
    std::array<uint8_t, kPips> m_abyPipCover{};
    KPoint m_ptBase{};
    uint8_t m_byEnergyCount = 0;
    // The widths the last drawing gave the partial bar and the experience
    // bar (-1: not drawn).
    int32_t m_nDrawnBarWidth = -1;
    int32_t m_nDrawnExpWidth = -1;

    // The tip indexes of the zones (the zones are plain pictures of the
    // layout: their role gives the index); -1 is a key button.
    static constexpr int32_t kEnergyTip = 2;
    static constexpr int32_t kKeyBodyTip = 4;
    static constexpr int32_t kElfTip = 5;
    static constexpr int32_t kSlotItemTip = 6;
    // The effects over the panel: the guard key's while a key can be used,
    // and one per key button that can be pressed.
    static constexpr const char16_t* kGuardKeyEffect = u"UIEM02.B007";
    static constexpr const char16_t* kDNAKeyEffect = u"UIEM03.028";
    static constexpr const char16_t* kDeityKeyEffect = u"UIEM03.027";
    // Spawns a post-UI effect centred on the screen point (x, y); null when
    // it cannot. Tests put a recording spawner in its place.
    using EffectSpawner = KEmitterActor* (*)(const KBasicString& package, int32_t x, int32_t y);
    static EffectSpawner s_pfnSpawnEffect;
    static KEmitterActor* SpawnPostUIEffect(const KBasicString& package, int32_t x, int32_t y);
    // Destroys the guard-key effect and the three key-button effects.
    void DestroyEffects();
    // The tip zone under the mouse (null: none), its tip index.
    KWindowBase* GetHoveredZone() const { return m_pHoveredZone; }

    SEmitterInfo m_GuardKeyEffect;
    KBasicString m_astrKeyEffectName[kKeyButtons];
    SEmitterInfo m_aKeyEffect[kKeyButtons];
    KOrvanTipReferenceData m_TipData;

private:
    // The centre of a key button in screen coordinates.
    static KPoint ButtonCentre(const KWindowBase* button);
    // Gives the effect of key button i its hide state: hidden with its
    // button, the experience slot's also while the slot is not full.
    void HideKeyEffectWithButton(int32_t i);
    // Slot-item picture of the new form from the player's experience slot;
    // false when the slot's item is unknown.
    bool RefreshSlotItem(KPlayerFace player);
    // Serves the tip zones for a point inside the panel (outside: -1, -1).
    void ServeTipZones(int32_t px, int32_t py);
    bool IsOverKeyButton(int32_t px, int32_t py) const;
    // Steps 1-3 of RefreshUI: energy, bar size and full bars.
    void ComputeEnergy(KPlayerFace player);
    bool HasEnoughEnergy() const { return m_nBarSize > 0 && m_nEnergy >= m_nBarSize; }
    bool IsExpSlotFull() const { return m_nMaxExp != 0 && m_nExp >= m_nMaxExp; }
    KWindowBase* m_pHoveredZone = nullptr;
};
