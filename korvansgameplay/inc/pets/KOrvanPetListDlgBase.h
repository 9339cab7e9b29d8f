#pragma once
// KOrvanPetListDlgBase: the ground of the NPC pet-service windows that list
// the player's pets in four lines and act on the chosen one with one button
// (the pet choice window KOrvanChosPetDlg, the revival window
// KOrvanPetReviveDlg).
//
// Children by position, the same in both: 0 unused, 1 cancel, 2 the action
// button, 3 unused, 4 the count label, 5-8 the pet lines (command word
// "ItemManufact"), 9 the scroll bar; a window reads its own children after
// these. The chosen pet is kept by its list place and its pet id
// (pet_list). A line's click chooses its pet and refreshes the window, the
// action button runs OnListAction, cancel OnCancel; the wheel and the
// scroll bar move the lines.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KScrollBarBase;
class KTextButton;
struct SPetAttrInfo;

class KOrvanPetListDlgBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPetListDlgBase)
public:
    static constexpr int32_t kLines = 4;
    static constexpr uint16_t kLineCommand = 6;  // "ItemManufact"

    void class_PropertiesSetup() override;
    int OnMouseWheel(int32_t delta) override;
    void OnScrollBarNotify(int32_t position) override;

    // The lines, the texts and the buttons written again.
    virtual void RefreshUI();
    virtual void UpdatePetListData() {}
    virtual void UpdateRenderString() {}
    virtual void UpdateAllBtnState() {}
    // The selection: the pet at a list index (kept by its id).
    void SelectPet(int32_t index);
    // The chosen pet: the kept id resolved in the player's list; null when
    // none is chosen or it went.
    SPetAttrInfo* SelectedPet();

    KWindowBase* m_pFirstChild = nullptr;
    KButtonBase* m_pCancelBtn = nullptr;
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nTopIndex = 0;
    KWindowBase* m_pFourthChild = nullptr;
    KWindowBase* m_pCountLabel = nullptr;
    KTextButton* m_apLine[kLines] = {};
    KBasicString m_strTitle;
    int32_t m_nSelectedIndex = -1;
    uint64_t m_qwSelectedPetID = 0;

protected:
    // What the action button does.
    virtual void OnListAction() {}
    // Children 0-9 read (the action button is answered), the buttons given
    // their command values, the lines their command word and the scroll bar
    // its range.
    KButtonBase* BindListChildren(int32_t actionParam, int32_t cancelParam);
    // The commands the windows share: 1 taken, 0 while hidden, -1 another
    // command.
    int OnListCommand(uint32_t command, intptr_t param, int32_t actionParam, int32_t cancelParam);
    // The lines written from the top index (the chosen one drawn pressed
    // when `markChosen`).
    void FillLines(bool markChosen);
    // Cancel: nothing while the cancel button is disabled; else the window
    // hides and a player talking to an NPC gets the NPC's pet services back.
    void CloseToPetServices();
};
