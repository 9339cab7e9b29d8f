#pragma once
// KOrvanNPCDNADlg (dialog 1027): the window an NPC opens for its DNA
// functions (22), its DNA instance (28), its bingo (47) and its marriage
// instance (79). It shows the NPC's description, buttons that open the DNA
// view window (1028) and the DNA key change window (1029), sends the
// one-byte requests 31/28, 37/22 and 86/6, lists up to two entry buttons
// (key change choices, instance entries) and writes an instance's
// information text.
//
// Show modes: 0 DNA main menu, 1 key change choice, 10 DNA instance menu,
// 11 instance entry list, 12 instance information, 20 bingo menu, 21
// marriage instance. OnCancel ends function 22 in modes 0 to 12, 47 in mode
// 20 and 79 in mode 21.
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/OrvansDialogKinds_Mail.h"
#include "particles/KEmitterActor.h"
#include "core/KBasicString.h"
#include "npc/KOrvanNPCDNAViewDataDlg.h"  // the view its buttons open (1028)
#include "ui/KDialogBase.h"

class CMessageReader;
class KButtonBase;
class KLabel;
class KOrvanTipReferenceData;
class KTextureAnim;
class KTimeBar;
class KPawnBase;
class KRichEditorBase;
class KTextButton;

class KOrvanNPCDNADlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCDNADlg)
public:
    static constexpr uint16_t kKind = eDialog_NPCDNADlg;
    static constexpr int32_t kChildren = 17;  // 0 to 16; the two entries follow
    // The entries' event codes.
    static constexpr uint16_t kEventChangeKey = 34;
    static constexpr uint16_t kEventDNAInstance = 45;
    static constexpr uint16_t kEventMarriageInstance = 59;

    ~KOrvanNPCDNADlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Into the cache, over the back picture and under the children: the
    // fixed caption (string 17035) at (30, 160).
    void RenderCachedContent() override;

    static KOrvanNPCDNADlg* Find();

    void SetNPCDescription(KPawnBase* npc);
    // The NPC's "DESCRIBETEXTID" text as the box's one paragraph (this
    // window and the view): false, the box left, without the key, a number
    // in it or a box.
    static bool FillDescription(KRichEditorBase* box, KPawnBase* npc);
    void UpdateNPCDNAShowUI(int32_t mode);
    void ClearMessage();
    void AddMessage(const KBasicString& text, const KColor& color);
    // 37/22 answers (payload offsets: the message's less its 4-byte header).
    void AddDNAInstanceInfo(const CMessageReader& payload);
    void AddDNAInstanceInfo2(const CMessageReader& payload);
    // 86/6 with result 0.
    void AddDNAInstanceInfo3(const CMessageReader& payload);

    void OnBtnGoBack() { UpdateNPCDNAShowUI(0); }
    void OnButtonChangeDNAKey();
    void OnButtonViewDNAData() { OpenView(0); }
    void OnButtonObtainDNAGuildBuff() { SendReward(1); }
    void OnButtonViewGuildDNAData() { OpenView(1); }
    void OnButtonCollectBingoReward() { SendReward(8); }
    void OnButtonCollectTeamBingoReward() { SendReward(9); }
    void OnButtonViewBingoData() { OpenView(2); }
    void OnButtonViewTeamBingoData() { OpenView(3); }
    void OnButtonViewBingoCount() { OpenView(4); }
    void OnButtonViewTeamBingoCount() { OpenView(5); }
    void OnButtonCreateDNAInstanceInfo() { SendInstanceRequest(1); }
    void OnButtonCreateDNAInstanceMainMenu() { SendInstanceRequest(0); }

    int32_t GetShowMode() const { return m_nShowMode; }
    // The NPC function OnCancel ends in the current mode, 0 for none.
    int32_t EndedFunction() const;

    KWindowBase* m_pChild[kChildren] = {};
    KTextButton* m_pEntry[2] = {};
    KRichEditorBase* m_pDescription = nullptr;
    KRichEditorBase* m_pInformation = nullptr;
    KBasicString m_strCaption;
    int32_t m_nShowMode = 0;

private:
    // The entry lists of the three kinds; 'format' makes the caption of
    // the text an entry's key names.
    struct SEntryList;
    void FillEntries(const SEntryList& list, const CMessageReader* payload);
    void OpenView(int32_t view);
    void SendReward(uint8_t code);
    void SendInstanceRequest(uint8_t code);
    void ShowChild(int32_t index, bool shown);
    void ShowEntries(bool shown);
};

// KOrvanNPCDNAChangeKeyDlg (dialog 1029): the DNA key change window of the
// DNA window's key change entries. So far its least form: which of the two
// key changes it offers (SetChangeKeyType 0 or 1); Escape hides it.
class KOrvanNPCDNAChangeKeyDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanNPCDNAChangeKeyDlg)
public:
    static constexpr uint16_t kKind = 1029;

    ~KOrvanNPCDNAChangeKeyDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void OnCancel() override;

    static KOrvanNPCDNAChangeKeyDlg* Find();
    // 0 or 1; another value is logged and leaves the type. Child 14 moves
    // to x 141 (group form) or 113 (plain form).
    void SetChangeKeyType(int32_t type);
    int32_t GetChangeKeyType() const { return m_nChangeKeyType; }

    // ---- the change itself ----
    // Plain change: the server picks the key, 100 gold; group change: the
    // player picks one of up to seven groups the NPC offers, 700 gold.
    static constexpr int32_t kGroups = 7;
    static constexpr int32_t kPlainPrice = 100;
    static constexpr int32_t kGroupPrice = 700;
    static constexpr uint32_t kGroupChoiceEvent = 34;
    static constexpr int32_t kKeyTip = 6;
    static constexpr uint32_t kNewKeyMessage = 17021;

    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Into the cache, over the back picture and under the children: the
    // headline, the price and the player's gold.
    void RenderCachedContent() override;
    // The back picture goes into the cache in opaque white, like the
    // headline over it; only the turning key follows the window's alpha.
    uint8_t CacheBackPicAlpha() override { return 255; }
    void Destroy() override;

    void RefreshShowUI(int32_t form);
    void RefreshMoney();
    void RefreshDNAKeyPic();
    void RefreshButtonState();
    void OnButtonChangeDNAKey();
    void ChangeDNAKey();
    // 31/11: the new key is in the record; it shows when the bar runs out.
    void CountDown(int32_t seconds);
    void PlayAnimation();
    void StopAnimation();
    void PlayKeyEffect();
    // The tens and units pictures' cut offsets of a key: (k / 10) x 31 - 3
    // and (k mod 10) x 31 - 6, each at least 0; false (offsets untouched)
    // for a key whose tens digit is above 4.
    static bool KeyDigitOffsets(int32_t key, float& tens, float& units);
    int32_t Price() const { return m_nPrice; }

    KBasicString m_strHeadline;
    KBasicString m_strFirstCaption;
    KBasicString m_strSecondCaption;
    KBasicString m_strPrice;
    KBasicString m_strGold;
    int32_t m_nPrice = kPlainPrice;
    KButtonBase* m_pLockButton = nullptr;   // child 0
    KButtonBase* m_pCloseButton = nullptr;  // child 2
    KButtonBase* m_pChangeButton = nullptr;  // child 3
    KTextButton* m_apGroup[kGroups] = {};    // children 4-10
    KTimeBar* m_pTimeBar = nullptr;          // child 11
    KWindowBase* m_pTensPic = nullptr;       // child 12
    KWindowBase* m_pUnitsPic = nullptr;      // child 13
    KWindowBase* m_pShifted = nullptr;       // child 14
    KLabel* m_pFirstLabel = nullptr;         // child 15
    KLabel* m_pSecondLabel = nullptr;        // child 16
    int32_t m_bChoiceMade = 0;
    int32_t m_nChosenGroup = 0;
    int32_t m_bAnimating = 0;
    int32_t m_bRequestPending = 0;
    int32_t m_bHasKey = 0;
    float m_fTensOffset = 0.0f;
    float m_fUnitsOffset = 0.0f;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
    SEmitterInfo m_CountDownEffect;
    std::vector<SEmitterInfo> m_vecKeyEffects;

    int32_t m_nChangeKeyType = 0;

    // ---- the key animation ----
    // The material whose frames the key animation plays while the new key
    // is counted down.
    static constexpr const char16_t* kKeyAnimation = u"NDNA.05074";
    // A looping copy of the source animation's frames (none: an animation
    // without frames, which draws nothing); an earlier one is destroyed.
    void BuildKeyAnimation(KTextureAnim* source);
    void DestroyKeyAnimation();
    // The frame the key animation shows now into name: false when there is
    // none (not animating, no animation or no frames).
    bool GetKeyAnimationFrame(KBasicString& name);
    KTextureAnim* m_pKeyAnimation = nullptr;  // owned
};
