#pragma once
// The deity-key state window: the deity-key page and the DNA board page,
// two tabs that switch between them and a close button. Two forms that
// behave the same: KOrvanDeityKeyStateDlg (263) and, in English-language
// regions, KOrvanDeityKeyStateExtendDlg (287). Every caller finds the
// window through Find(), which picks the region's id; nothing addresses
// the forms in another way.
//
// Children, by position: 0 the deity-key page, 1 the DNA board page, 2 the
// close button, 3 the key tab, 4 the DNA tab; a shorter layout leaves the
// rest unbound (fewer than four: no page is registered). The window opens
// on the deity-key page; the DNA tab is disabled without ENABLEDNAKEY.
// Sends nothing itself: the pages do.
//
// Main thread only.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "deity/KDeityKeyDNAViewPage.h"
#include "deity/KDeityKeySubLine.h"
#include "particles/KEmitterActor.h"
#include "ui/KDialogBase.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KItemPicture;
class KLabel;
class KOrvanTipReferenceData;
class KRichEditorBase;
class KScrollBarBase;

// The deity-key page: the main player's element keys as set-up lines, the
// chosen element key in the centre with the ten function keys on places
// around it, the description of one key and the chip count. The page sets
// up one key (32/5) and opens the feed (266), compose (264) and help
// windows; it draws beams from the chosen key to the keys composed into it
// and a lasting effect on the set-up key's line. Details in
// src/deity/KDeityKeyPage.cpp and docs/game-windows.md.
// The base of the state window's key pages: a property page that the state
// window's layout names by class.
class KDeityKeyVirClass : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KDeityKeyVirClass)
public:
    void class_PropertiesSetup() override {}
};

class KDeityKeyPage : public KDeityKeyVirClass {
    DECLARE_KRUNTIME_CLASS(KDeityKeyPage)
public:
    static constexpr int32_t kPlaces = 10;
    static constexpr int32_t kElementKeys = 8;
    static constexpr int32_t kFirstFunctionKey = 32;
    static constexpr int32_t kBarWidth = 197;
    static constexpr int32_t kStaminaBarWidth = 60;
    static constexpr int32_t kTipWidth = 290;
    static constexpr int32_t kHelpTopic = 11001;
    static constexpr uint16_t kFeedDlgKind = 266;
    static constexpr uint16_t kComposeDlgKind = 264;
    static constexpr int32_t kRevealedHeight = 473;
    // OnCommand parameters of a left click.
    static constexpr int32_t kFeedButtonParam = 102;
    static constexpr int32_t kMainKeyParam = 108;
    // OnUpdate bits.
    enum EUpdate : int32_t { eUpdate_Element = 1, eUpdate_Function = 2, eUpdate_Level = 4, eUpdate_Main = 8 };

    // One function-key place (index = key id - 32): the marker's point, the
    // point a beam aims at, the point it starts from; its two effects and
    // whether its key is usable.
    struct SPlace {
        KPoint first, second, third;
        SEmitterInfo spare;
        SEmitterInfo beam;
        int32_t bUsable = 1;
    };

    ~KDeityKeyPage() noexcept(false) override;
    void class_PropertiesSetup() override;
    void Destroy() override;
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnMoved(int32_t x, int32_t y) override;
    void OnGameUIEvent(int32_t event) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // The page takes the key focus when shown: its keys are the window's.
    int OnKey(uint8_t key) override { return m_pParent ? m_pParent->OnKey(key) : 0; }

    virtual void OnUpdate(int32_t mask);
    virtual void RevealPage();
    virtual void SpawnKeyActionEffect(int32_t kind, int32_t keyId);
    virtual KBasicString GetElementMarkPicName(int32_t elementKeyId);
    virtual int32_t GetSelectedKeyID() const { return m_nDescribedKey; }
    virtual void CleanSetupKeyEffect();
    virtual void OnOpenHelpDlg();

    void CleanSelectElementDeityKey();
    void CleanSelectFunctionDeityKey();
    void OnSelectElementDeityKey(int32_t keyId);
    void OnSelectFunctionDeityKey(int32_t keyId);
    void OnSelectMainDeityKey();
    void OnSetupDeityKey(int32_t keyId);
    void OnFeedExpKey();
    void OnComposeDeityKey();
    void OnDiscomposeDeityKey();
    void UpdateMainDeityKeyInfo(int32_t keyId);
    void UpdateElementDeityKeyInfo();
    void UpdateFunctionDeityKeyInfo();
    void UpdateKeyChipInfo();
    void UpdateDeityKeyLev();
    void UpdateDeityKeyDescribeUI(int32_t keyId);
    void UpdateDeityKeyComposeKeyInfo(int32_t keyId);
    void UpdateButtonState();
    int GemDeityKeyTipData(int32_t keyId);
    void SpawnComposeKeyEffect();
    void CleanComposeKeyEffect();
    void SpawnSetupKeyEffect(int32_t keyId, int32_t flag);
    void GetElementKeyEffectPos(int32_t keyId, KPoint& out);

    // The width the experience bar takes for an experience and a need: 0
    // for a need of 0 or less (a level outside the table), at most full.
    static int32_t ExperienceBarWidth(uint32_t experience, int32_t need);
    // The need of a level (1-100), -1 outside.
    static int32_t LevelNeed(int32_t level);
    // The texts the page draws itself (key names and levels), in order.
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    KDeityKeySetupLine* GetKeyLine(int32_t i) const {
        return i >= 0 && i < kElementKeys ? m_apKeyLine[size_t(i)] : nullptr;
    }
    const SPlace& GetPlace(int32_t i) const { return m_aPlace[size_t(std::clamp(i, 0, kPlaces - 1))]; }

    // Controls bound from the layout (positions in brackets).
    KButtonBase* m_pFeedButton = nullptr;         // 0
    KScrollBarBase* m_pScrollBar = nullptr;       // 1
    KItemPicture* m_pDescribedPicture = nullptr;  // 2
    KItemPicture* m_pMainKeyPicture = nullptr;    // 3
    std::array<KItemPicture*, kPlaces> m_apFunctionPicture{};  // 4-13
    KRichEditorBase* m_pDescription = nullptr;    // 14
    std::array<KDeityKeySetupLine*, kElementKeys> m_apKeyLine{};  // 15-22
    KWindowBase* m_pShown23 = nullptr;            // 23
    KLabel* m_pNotice = nullptr;                  // 24
    KLabel* m_pChipLabel = nullptr;               // 25
    KLabel* m_pLevelLabel = nullptr;              // 26
    KWindowBase* m_pNameControl = nullptr;        // 27
    KWindowBase* m_pHidden28 = nullptr;           // 28
    KWindowBase* m_pUnused29 = nullptr;           // 29
    KWindowBase* m_pExpBar = nullptr;             // 30
    KWindowBase* m_pFunctionCover = nullptr;      // 31
    KWindowBase* m_pMainCover = nullptr;          // 32
    std::array<KWindowBase*, kElementKeys> m_apMarker{};  // 33-40
    KWindowBase* m_pMainMark = nullptr;           // 41
    KButtonBase* m_pHelpButton = nullptr;         // 42
    std::array<KWindowBase*, kElementKeys> m_apKeySlot{};      // 43-50
    std::array<KWindowBase*, kElementKeys> m_apGreyKeySlot{};  // 51-58
    std::array<KWindowBase*, kElementKeys> m_apElfSlot{};      // 59-66
    std::array<KWindowBase*, kElementKeys> m_apGreyElfSlot{};  // 67-74
    KWindowBase* m_pStaminaBar = nullptr;         // 75
    KButtonBase* m_pComposeButton = nullptr;      // 76
    KButtonBase* m_pDiscomposeButton = nullptr;   // 77

    int32_t m_nDescribedKey = -1;
    int32_t m_nSelectedElementKey = -1;
    std::array<SPlace, kPlaces> m_aPlace{};
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    SEmitterInfo m_ActionEffect;
    SEmitterInfo m_SetupEffect;
    KPoint m_MainKeyPoint{393, 154};
    int32_t m_nScrollPos = 0;
    KBasicString m_strLevelCaption;
    int32_t m_bRevealed = 0;

private:
    void DrawStaticLayer(const KPoint& abs);
    void DrawDynamicLayer(const KPoint& abs);
    void DrawCovers(const KPoint& abs);
    KVector3 WorldAt(int32_t x, int32_t y) const;
    static void AimBeam(KEmitterActor* effect, const KVector3& target);
};


class KOrvanDeityKeyStateVirClass : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyStateVirClass)
public:
    static constexpr uint32_t kTitleString = 18807;

    void class_PropertiesSetup() override;
    // The region's form: 287 in English-language regions, else 263.
    static uint16_t RegionKind();
    static KOrvanDeityKeyStateVirClass* Find();

    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void OnMoved(int32_t dx, int32_t dy) override;
    void OnGameUIEvent(int32_t event) override;
    void OnCancel() override;

    KDeityKeyPage* GetDeityKeyPage() const { return m_pDeityKeyPage; }
    KDeityKeyDNAViewPage* GetDNAViewPage() const { return m_pDNAViewPage; }
    void SetShowDNAPage(int32_t show) { m_bShowDNAPage = show; }
    int32_t GetShowDNAPage() const { return m_bShowDNAPage; }
    // The show sound becomes "MSYS.005".
    void SetPageShowSound();
    // The current page's tab pressed, the other normal (the DNA tab disabled
    // without ENABLEDNAKEY). No current page is a layout fault: a log line.
    void RefreshSwitchBtnState();
    void OnSwitchPage1();
    void OnSwitchPage2();
    // The key page opens a window (compose 264, repair 265, feed 266) in
    // this window's place: this window hides and remembers that window.
    void HideFor(uint16_t kind);
    // The window `kind` hides: this window shows again (flags 18) only when
    // the page hid it for that window, never for a window an NPC opened.
    // Any other showing of this window forgets the mark.
    void ReturnFrom(uint16_t kind);
    uint16_t GetHiddenFor() const { return m_wHiddenFor; }

    KButtonBase* m_pCloseBtn = nullptr;
    KButtonBase* m_pKeyTabBtn = nullptr;
    KButtonBase* m_pDNATabBtn = nullptr;
    KPropertyPageManager m_PageManager;
    KDeityKeyPage* m_pDeityKeyPage = nullptr;
    KDeityKeyDNAViewPage* m_pDNAViewPage = nullptr;
    int32_t m_bShowDNAPage = 0;
    // The window the page hid this one for (0: none).
    uint16_t m_wHiddenFor = 0;
};

class KOrvanDeityKeyStateDlg : public KOrvanDeityKeyStateVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyStateDlg)
public:
    static const uint16_t kKind;  // eDialog_DeityKeyStateDlg, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};

class KOrvanDeityKeyStateExtendDlg : public KOrvanDeityKeyStateVirClass {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyStateExtendDlg)
public:
    static const uint16_t kKind;  // eDialog_DeityKeyStateExtendDlg, defined in its source
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
};
