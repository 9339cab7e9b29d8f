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
// Children by position: those of KOrvanPetListDlgBase, child 2 the revive
// button; then 10 and 11 unused, 12 the information box.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "pets/KOrvanPetListDlgBase.h"

class KRichEditorBase;

class KOrvanPetReviveDlg : public KOrvanPetListDlgBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetReviveDlg)
public:
    static constexpr uint16_t kKind = 1041;
    static constexpr int32_t kReviveParam = 2101;
    static constexpr int32_t kCancelParam = 2102;
    static constexpr int64_t kPaidReviveGold = 1000;
    static constexpr int32_t kGoldRightX = 273;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    // The cache: back picture, title, gold and the information text (the
    // box filled anew), then the children.
    void RenderCachedContent() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    void UpdatePetListData() override;
    void UpdateRenderString() override;
    void UpdateAllBtnState() override;
    void SetTitle(const KBasicString& text) { m_strTitle = text; }
    void OnBtnRevivePet();
    // Whether a revival costs nothing for a player of these levels.
    static bool FreeRevive(int32_t freeLevel, int32_t level, int32_t jobLevel);
    // The gold text of an amount: every digit of the signed 64-bit value.
    static KBasicString GoldText(int64_t gold);

    KButtonBase* m_pReviveBtn = nullptr;
    KBasicString m_strInfo;
    KWindowBase* m_apSpare[2] = {};
    KBasicString m_strGold;
    KRichEditorBase* m_pInfoBox = nullptr;

protected:
    void OnListAction() override { OnBtnRevivePet(); }
};
