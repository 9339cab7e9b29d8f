#pragma once
// KOrvanPetReviveDlg: the pet revival window (dialog kind 1041), opened by
// the NPC's pet services. It lists the player's pets in four lines, shows
// the player's gold and whether a revival is free (player and job level at
// most PETFREEREVIVELEV) or costs gold (1000 at least), and its revive
// button sends 82/0 command 4 with revive kind 3 for the chosen pet, kept
// by its pet id.
//
// The gold text is the whole signed 64-bit amount, coloured by its digits.
//
// Children by position: 0 unused, 1 cancel, 2 revive, 3 unused, 4 count
// label, 5-8 the pet lines ("ItemManufact"), 9 scroll bar, 10 and 11
// unused, 12 the information box.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KRichEditorBase;
class KScrollBarBase;
class KTextButton;
struct SPetAttrInfo;

class KOrvanPetReviveDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetReviveDlg)
public:
    static constexpr uint16_t kKind = 1041;
    static constexpr int32_t kLines = 4;
    static constexpr uint16_t kLineCommand = 6;  // "ItemManufact"
    static constexpr int32_t kReviveParam = 2101;
    static constexpr int32_t kCancelParam = 2102;
    static constexpr int64_t kPaidReviveGold = 1000;
    static constexpr int32_t kGoldRightX = 273;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    void RefreshUI();
    void UpdatePetListData();
    void UpdateRenderString();
    void UpdateAllBtnState();
    void SetTitle(const KBasicString& text) { m_strTitle = text; }
    void OnBtnRevivePet();
    void SelectPet(int32_t index);
    SPetAttrInfo* SelectedPet();
    // Whether a revival costs nothing for a player of these levels.
    static bool FreeRevive(int32_t freeLevel, int32_t level, int32_t jobLevel);
    // The gold text of an amount: every digit of the signed 64-bit value.
    static KBasicString GoldText(int64_t gold);

    KWindowBase* m_pFirstChild = nullptr;
    KButtonBase* m_pReviveBtn = nullptr;
    KButtonBase* m_pCancelBtn = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nTopIndex = 0;
    KWindowBase* m_pFourthChild = nullptr;
    KWindowBase* m_pCountLabel = nullptr;
    KTextButton* m_apLine[kLines] = {};
    KBasicString m_strTitle;
    KBasicString m_strInfo;
    KWindowBase* m_apSpare[2] = {};
    KBasicString m_strGold;
    int32_t m_nSelectedIndex = -1;
    uint64_t m_qwSelectedPetID = 0;
    KRichEditorBase* m_pInfoBox = nullptr;
};
