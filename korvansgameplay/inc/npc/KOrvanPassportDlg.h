#pragma once
// KOrvanPassportDlg: the passport window (dialog kind 0x010E). A passport
// warps the player to where a passport was last used, to the last death,
// or to one of five saved maps; only the server opens the window (34/5,
// KPlayerBase::S2CWarpPassportInfo fills and shows it).
//
// The layout lists eleven children, taken by position: 0-2 title labels
// (kept, never changed), 3 the last-use button, 4 its map label, 5 the
// last-death button, 6 its map label, 7 the saved-position button, 8 the
// saved-slot combo box (sub-command 1, entries "<button caption>1" to
// "...5"), 9 the set button, 10 the saved slot's map label. The window also
// keeps the three map names and button states (0 enabled, 2 disabled) as
// members, so it works with a shorter layout too.
//
// Each button asks first with a Yes/No box (the main player's confirmation
// flag, m_bConfirmBoxOpen, is 1 while it is open, and all four buttons
// wait for it): Yes on a warp question reads the item slot, hides
// the box and the window, then warps (34/7 or 34/10); Yes on the set
// question sends 34/6 (SPassportSetPositionRecord) and leaves the window
// open. A set answer given after the window closed (slot none) sends
// nothing.
//
// The passport item's backpack slot is one value for all passport code
// (s_nItemSlot, kNoSlot = none at start): 34/5 sets it, hiding the window
// puts it back to none.
#include <cstdint>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Npc_Passport.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KComboBox;
class KLabel;

class KOrvanPassportDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPassportDlg)
public:
    static constexpr uint16_t kKind = eDialog_PassportDlg;
    static constexpr int32_t kSavedPositions = 5;
    static constexpr int32_t kNoSlot = 0xFF;
    static constexpr int32_t kButtonEnabled = 0;
    static constexpr int32_t kButtonDisabled = 2;
    static constexpr int32_t kChildren = 11;
    static constexpr uint32_t kWarpQuestionText = 8071;  // "%s": the place's map name
    static constexpr uint32_t kSetQuestionText = 8070;   // "%s" the current map, "%d" the slot number
    static constexpr int32_t kAnswerYes = 8;

    ~KOrvanPassportDlg() noexcept(false) override;
    void InitWindow() override;
    // The combo box's selection change (sub-command 1, event 5) updates the
    // chosen slot; every command then goes to the base handling.
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Hiding forgets the passport item's slot.
    int OnShowWindow(int32_t shown) override;
    // The back picture goes into the cache at full opacity.
    uint8_t CacheBackPicAlpha() override { return 255; }

    // The last-use and last-death map names; each enables its button.
    void SetLastUsePositionText(const KBasicString& text);
    void SetLastDeathPositionText(const KBasicString& text);
    void SetPositionText(const KBasicString& text);
    // Saved slot index (0-4) to a map id; an index of 5 or more changes
    // nothing. The chosen slot's name and button follow.
    void SetSelfPosition(uint32_t index, int32_t mapId);
    // The chosen saved slot's map name and button: a known map enables the
    // button and shows its name, an empty slot or an unknown map disables
    // it and shows nothing.
    void UpdateSelectSelfPositionMapNameAndButtonState();
    // The saved slot the player chose (the window's combo box), 0-4.
    void SelectSelfPosition(int32_t index);
    int32_t GetSelectedSelfPosition() const { return m_nSelected; }

    // The button handlers (the buttons' click callbacks).
    void OnLastUseButton();
    void OnLastDeathButton();
    void OnSelfSetButton();
    void OnSetButton();
    // The answer callbacks of the confirmation boxes (owner: the window).
    static void OnConfirmLastUsePosTransport(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OnConfirmLastDeathPosTransport(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OnConfirmSelfPosTransport(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OnConfirmSetPosition(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);

    // The passport window of the current layout, or null.
    static KOrvanPassportDlg* Find();

    static int32_t s_nItemSlot;

    KBasicString m_strLastUseText;
    KBasicString m_strLastDeathText;
    KBasicString m_strSelfPositionText;
    int32_t m_anSelfPosition[kSavedPositions] = {};
    int32_t m_nLastUseButtonState = kButtonDisabled;
    int32_t m_nLastDeathButtonState = kButtonDisabled;
    int32_t m_nSelfPositionButtonState = kButtonDisabled;

    KWindowBase* m_pTitle[3] = {};
    KButtonBase* m_pLastUseButton = nullptr;
    KLabel* m_pLastUseLabel = nullptr;
    KButtonBase* m_pLastDeathButton = nullptr;
    KLabel* m_pLastDeathLabel = nullptr;
    KButtonBase* m_pSelfPositionButton = nullptr;
    KComboBox* m_pSelfPositionCombo = nullptr;
    KButtonBase* m_pSetButton = nullptr;
    KLabel* m_pSelfPositionLabel = nullptr;

private:
    // Opens the Yes/No box with the text and answer callback, the
    // confirmation flag set.
    void AskConfirmation(const KBasicString& text,
                         void (*answer)(void*, int32_t, uint16_t, void*, int32_t));
    // A warp question for one of the three warp buttons.
    void AskWarp(const KBasicString& place, void (*answer)(void*, int32_t, uint16_t, void*, int32_t));
    // Yes on a warp question: slot read, box and window hidden, then the warp.
    void ConfirmedWarp(uint8_t kind);
    void SetButtonState(KButtonBase* button, int32_t& state, int32_t value);
    static void SetLabel(KLabel* label, const KBasicString& text);

    int32_t m_nSelected = 0;
};
