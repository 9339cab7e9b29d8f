// KOrvanPetReviveDlg: the pet revival window.
#include "pets/KOrvanPetReviveDlg.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/PetAttrInfo.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "pawn/KPlayerController.h"
#include "pets/PetList.h"
#include "pets/PetManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KTextButton.h"
#include "ui/KWindowManager.h"

// Lists the player's pets and asks for a dead one to be revived, either free for low levels or for
// gold. Showing the window clears the choice and refreshes it; the update methods then fill the
// lines, the texts and the button state from the player and the chosen pet. The button sends the
// request and stays off until a later update allows it again. Drawing only uses the strings that
// UpdateRenderString prepared, so that method has to run before a redraw can show new values.
IMPLEMENT_KRUNTIME_CLASS(KOrvanPetReviveDlg, KOrvanPetListDlgBase, 0)

void KOrvanPetReviveDlg::class_PropertiesSetup() {}

namespace {

constexpr KColor kReviveTextColour{255, 213, 190, 179};

KBasicString ReviveString(uint32_t id) {
    KBasicString out;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
    return out;
}

int32_t ReviveFreeLevel() { return CSysFunctionManager::SwitchValue(FO_PETFREEREVIVELEV); }

}  // namespace

// Both levels must be within the limit, and a limit of 0 or less turns free revival off. With a
// limit of 30, levels 30 and 12 qualify; 31 and 12 do not.
bool KOrvanPetReviveDlg::FreeRevive(int32_t freeLevel, int32_t level, int32_t jobLevel) {
    return freeLevel > 0 && level <= freeLevel && jobLevel <= freeLevel;
}

KBasicString KOrvanPetReviveDlg::GoldText(int64_t gold) {
    K_GUARD_BEGIN
    KBasicString out;
    out.sprintf(u"%lld", static_cast<long long>(gold));
    return out;
    K_GUARD_END(u"KOrvanPetReviveDlg::GoldText")
}

void KOrvanPetReviveDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The list children are bound with the two command values that OnCommand later passes to
    // OnListCommand, so both places must use the same pair.
    m_pReviveBtn = BindListChildren(kReviveParam, kCancelParam);
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_apSpare[0] = child(10);
    m_apSpare[1] = child(11);
    m_pInfoBox = dynamic_cast<KRichEditorBase*>(child(12));
    // A short layout is only logged; the missing children stay null and are tested where they are
    // used.
    if (count < 13)
        CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                            u"KOrvanPetReviveDlg::InitWindow() the layout gives %d of 13 children\n",
                                            count);
    K_GUARD_END(u"KOrvanPetReviveDlg::InitWindow")
}

void KOrvanPetReviveDlg::UpdatePetListData() { K_GUARD_BEGIN FillLines(false);  K_GUARD_END(u"KOrvanPetReviveDlg::UpdatePetListData") }

void KOrvanPetReviveDlg::UpdateRenderString() {
    K_GUARD_BEGIN
    SetTitle(ReviveString(21015));
    const KPlayerFace player = KPlayerFace::MainPlayer();
    m_strGold = GoldText(player ? player.GetGold() : 0);
    const int32_t free = ReviveFreeLevel();
    const int32_t level = player ? player.GetLev() : 0;
    const int32_t job = player ? player.GetJobLev() : 0;
    // The order of the tests picks the text: free revival switched off comes first, then no pet
    // chosen, then a level over the limit. With a limit of 30 and a level of 35, a chosen pet
    // gives 21016; at level 30 it gives 21018.
    if (free <= 0)
        m_strInfo = ReviveString(21016);
    else if (m_nSelectedIndex < 0)
        m_strInfo = ReviveString(21006);
    else if (free < level || free < job)
        m_strInfo = ReviveString(21016);
    else
        m_strInfo = ReviveString(21018);
    K_GUARD_END(u"KOrvanPetReviveDlg::UpdateRenderString")
}

// Starts from disabled and enables at the very end, so an early return leaves the button off.
void KOrvanPetReviveDlg::UpdateAllBtnState() {
    K_GUARD_BEGIN
    if (m_pReviveBtn) m_pReviveBtn->SetButtonDefaultState(eButtonState_Disabled);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player) return;
    // Passes when revival is free or the gold reaches kPaidReviveGold; exactly that amount is
    // enough.
    if (!FreeRevive(ReviveFreeLevel(), player.GetLev(), player.GetJobLev()) && player.GetGold() < kPaidReviveGold)
        return;
    const SPetAttrInfo* pet = SelectedPet();
    // Only a pet in state 2 may be revived; any other choice keeps the button off.
    if (pet && pet->nState == 2 && m_pReviveBtn) m_pReviveBtn->SetButtonDefaultState(eButtonState_Normal);
    K_GUARD_END(u"KOrvanPetReviveDlg::UpdateAllBtnState")
}

void KOrvanPetReviveDlg::OnBtnRevivePet() {
    K_GUARD_BEGIN
    if (!m_pReviveBtn || m_pReviveBtn->m_nButtonState == eButtonState_Disabled) return;
    m_pReviveBtn->OnLeaveWindow();
    // Disabled before the request goes out, so a second click stops at the test above until
    // UpdateAllBtnState enables the button again.
    m_pReviveBtn->SetButtonDefaultState(eButtonState_Disabled);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SPetAttrInfo* pet = SelectedPet();
    if (!player || !pet) {
        // A remembered id without a pet means the chosen pet has vanished, which is logged; with
        // no choice at all the method returns silently.
        if (m_qwSelectedPetID != 0)
            CLogManager::Instance()->LogMessage(LOG_WARNING, 13,
                                                u"KOrvanPetReviveDlg::OnBtnRevivePet() the chosen pet is gone\n");
        return;
    }
    player.C2SPetCommand(4, pet->qwPetID, 3);
    K_GUARD_END(u"KOrvanPetReviveDlg::OnBtnRevivePet")
}

int KOrvanPetReviveDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // Each showing begins with no pet chosen, and the refresh must follow so that the texts
        // and the button reflect this.
        SelectPet(-1);
        RefreshUI();
    }
    return result;
    K_GUARD_END(u"KOrvanPetReviveDlg::OnShowWindow")
}

int KOrvanPetReviveDlg::OnCommand(uint32_t command, intptr_t param) {
    // Negative results of the list handler are turned into 0; others pass through unchanged.
    K_GUARD_BEGIN
    return std::max(0, OnListCommand(command, param, kReviveParam, kCancelParam));
    K_GUARD_END(u"KOrvanPetReviveDlg::OnCommand")
}

void KOrvanPetReviveDlg::OnCancel() { K_GUARD_BEGIN CloseToPetServices();  K_GUARD_END(u"KOrvanPetReviveDlg::OnCancel") }

void KOrvanPetReviveDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    // Into the cache, in the window's own coordinates, over the back picture:
    // the title, the gold (ending at x = 273) and the information text, which
    // the box then draws with the children.
    if (KRenderInterface* renderer = g_KRenderInterface) {
        const uint8_t alpha = GetAlphaLevel(0);
        KColor title = kReviveTextColour;
        // The colours are copied and take the window's alpha, so the drawn text fades together
        // with the window.
        title.a = alpha;
        renderer->DrawText(65, 23, m_strTitle.c_str(), &title, 0, 1, 14);
        KColor gold = GetMoneyAmountDifferColor(m_strGold);
        gold.a = alpha;
        const int32_t width = int32_t(renderer->CalcTextWidth(m_strGold.c_str(), 14, 0));
        // Right-aligned by subtracting the measured width: a number 40 wide starts at 233.
        renderer->DrawText(kGoldRightX - width, 246, m_strGold.c_str(), &gold, 0, 1, 14);
    }
    if (m_pInfoBox) {
        // Emptied first, otherwise each redraw would add the same paragraph once more.
        m_pInfoBox->ClearData(1);
        m_pInfoBox->AddParagraph(m_strInfo, kReviveTextColour, 0, 0);
    }
    K_GUARD_END(u"KOrvanPetReviveDlg::RenderCachedContent")
}
