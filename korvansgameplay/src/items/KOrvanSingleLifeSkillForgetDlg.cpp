// The life-skill forgetting window (items/KOrvanSingleLifeSkillForgetDlg.h):
// the learned skills in their slots, one selection, the confirmation and the
// 12-byte 50/28.
#include "items/KOrvanSingleLifeSkillForgetDlg.h"

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "items/ItemOperationCycle.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSingleLifeSkillForgetDlg, KDialogBase, 0)

void KOrvanSingleLifeSkillForgetDlg::class_PropertiesSetup() {}

namespace ForgetDlg {

// Row order matters: GetLearnedLivingSkills walks the table from top to bottom, so it also decides
// which skill of a group takes the lower slot. Group 1 has three rows and group 2 has five, more
// than the two and three slots PlaceSkills gives them.
constexpr KOrvanSingleLifeSkillForgetDlg::SLifeSkillType kTypes[] = {
    {0, 1, u"LSICON.002", 14116, 14117},  {1, 1, u"LSICON.001", 14114, 14115},  {2, 1, u"LSICON.003", 14118, 14119},
    {17, 2, u"LSICON.007", 14126, 14127}, {18, 2, u"LSICON.008", 14128, 14129}, {19, 2, u"LSICON.009", 14130, 14131},
    {20, 2, u"LSICON.010", 14132, 14133}, {21, 2, u"LSICON.011", 14134, 14135}};
// kYes is compared with the low byte of the message box's answer, and kLearnedGroup is the flag
// group in which a skill's type number is the index.
constexpr int32_t kBoxYesNo = 24, kYes = 8, kLearnedGroup = 4;

}  // namespace ForgetDlg

// The tip data is created with the dialog, so QueryTipData can use it without a null test.
KOrvanSingleLifeSkillForgetDlg::KOrvanSingleLifeSkillForgetDlg() : m_pTip(std::make_unique<KOrvanTipReferenceData>()) {}
// Defined here, where KOrvanTipReferenceData is a complete type, because the unique_ptr must be
// able to delete it.
KOrvanSingleLifeSkillForgetDlg::~KOrvanSingleLifeSkillForgetDlg() noexcept = default;

// Linear search by type number. The result points into the static table, so it stays valid and
// must not be freed; a type without a row gives null, which callers have to test.
const KOrvanSingleLifeSkillForgetDlg::SLifeSkillType* KOrvanSingleLifeSkillForgetDlg::TypeRow(int32_t type) {
    K_GUARD_BEGIN
    for (const SLifeSkillType& row : ForgetDlg::kTypes)
        if (row.nType == type) return &row;
    return nullptr;
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::TypeRow")
}

// Binds the controls by child position: 1 confirms, 2 closes, and the slot icons follow from 3 on.
// A reordered layout would therefore attach the wrong controls.
void KOrvanSingleLifeSkillForgetDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t n = m_vecChild.Count();
    // A position past the last child gives null instead of reading out of range, and dynamic_cast
    // passes null through. A short layout or a child of another class thus leaves a null member,
    // which the other methods test for.
    auto child = [&](int32_t k) { return k < n ? m_vecChild[k] : nullptr; };
    m_pChild0 = child(0);
    m_pOkButton = dynamic_cast<KButtonBase*>(child(1));
    m_pCloseButton = dynamic_cast<KButtonBase*>(child(2));
    for (int32_t k = 0; k < kSlots; ++k) m_apIcon[k] = dynamic_cast<KItemPicture*>(child(3 + k));
    if (m_pOkButton) m_pOkButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnConfirm(); };
    if (m_pCloseButton) m_pCloseButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnClose(); };
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::InitWindow")
}

// The output is emptied before the player is looked up, so a missing main player gives an empty
// list rather than the previous one.
void KOrvanSingleLifeSkillForgetDlg::GetLearnedLivingSkills(KVector<int32_t>& out) {
    K_GUARD_BEGIN
    out.Resize(0);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main) return;
    for (const SLifeSkillType& row : ForgetDlg::kTypes)
        if (main.GetGameFunctionFlag(ForgetDlg::kLearnedGroup, row.nType)) out.PushBack(row.nType);
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::GetLearnedLivingSkills")
}

// Group 1 may fill slots 0 and 1, group 2 slots 2 to 4, in the order given. Learned {1, 17, 18}
// gives 1, empty, 17, 18, empty and returns 0. Learned {0, 1, 2} places 0 and 1, finds no slot for
// 2 and returns -1.
int32_t KOrvanSingleLifeSkillForgetDlg::PlaceSkills(const KVector<int32_t>& learned, int32_t (&slots)[kSlots]) {
    K_GUARD_BEGIN
    for (int32_t& slot : slots) slot = kEmptyType;
    // Indexed directly by group number; the groups are 1 and 2, so element 0 stays unused.
    int32_t counted[3] = {};
    for (int32_t k = 0; k < learned.Count(); ++k) {
        const SLifeSkillType* row = TypeRow(learned[k]);
        if (!row) continue;
        ++counted[row->nGroup];
        const int32_t first = row->nGroup == 1 ? 0 : 2, last = row->nGroup == 1 ? 1 : 4;
        for (int32_t s = first; s <= last; ++s)
            if (slots[s] == kEmptyType) {
                slots[s] = row->nType;
                break;
            }
    }
    // The counts include skills that found no free slot, which is how an overfull group is noticed
    // after the loop.
    return counted[1] > 2 || counted[2] > 3 ? -1 : 0;
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::PlaceSkills")
}

// Fills and shows the icons of occupied slots but leaves those of empty slots alone. OnShowWindow
// has to blank and hide them beforehand, or an old picture would remain.
int32_t KOrvanSingleLifeSkillForgetDlg::UpdateLifeSkillPic() {
    K_GUARD_BEGIN
    GetLearnedLivingSkills(m_vecLearned);
    const int32_t result = PlaceSkills(m_vecLearned, m_anType);
    for (int32_t k = 0; k < kSlots; ++k) {
        KItemPicture* icon = m_apIcon[k];
        if (!icon || m_anType[k] == kEmptyType) continue;
        icon->SetItemPic(GetLivingSkillIconName(m_anType[k]), 1);
        icon->SetMouseDownState(0);
        icon->ShowWindow(eShow_Show, 0);
    }
    if (result != 0) CItemOperationCycle::DebugLine(KBasicString(u"Debug：KOrvanSingleLifeSkillForgetDlg::UpdateLifeSkillPic() != KSUCCESS"));
    return result;
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::UpdateLifeSkillPic")
}

// More learned skills than slots closes the window, since one of them could not be offered for
// selection.
void KOrvanSingleLifeSkillForgetDlg::RefreshUI() {
    K_GUARD_BEGIN
    if (UpdateLifeSkillPic() == -1) ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::RefreshUI")
}

// An unknown type is reported on the debug line and gives an empty name.
KBasicString KOrvanSingleLifeSkillForgetDlg::GetLivingSkillIconName(int32_t type) {
    K_GUARD_BEGIN
    const SLifeSkillType* row = TypeRow(type);
    if (!row) {
        CItemOperationCycle::DebugLine(KBasicString(u"Debug：KOrvanSingleLifeSkillForgetDlg::GetLivingSkillIconName()"));
        return KBasicString();
    }
    return KBasicString(row->pszIcon);
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::GetLivingSkillIconName")
}

KBasicString KOrvanSingleLifeSkillForgetDlg::GetLivingSkillName(int32_t type) {
    K_GUARD_BEGIN
    KBasicString text;
    const SLifeSkillType* row = TypeRow(type);
    if (!row) {
        CItemOperationCycle::DebugLine(KBasicString(u"Debug：KOrvanSingleLifeSkillForgetDlg::GetLivingSkillName()"));
        return text;
    }
    // Without the string table the text stays empty; the caller gets no other sign of it.
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(row->unName, text);
    return text;
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::GetLivingSkillName")
}

// Each showing starts from nothing: types, pictures and the selection are cleared before RefreshUI
// reads the learned skills again. The confirm button goes back to state 0 because
// MessageDlgCallBack leaves it in state 2 after sending.
int KOrvanSingleLifeSkillForgetDlg::OnShowWindow(int32_t shown) {
    const int result = KDialogBase::OnShowWindow(shown);
    K_GUARD_BEGIN
    if (!shown) return result;
    for (int32_t k = 0; k < kSlots; ++k) {
        m_anType[k] = kEmptyType;
        if (KItemPicture* icon = m_apIcon[k]) {
            icon->SetItemPic(KBasicString(), 1);
            icon->SetMouseDownState(0);
            icon->ShowWindow(eShow_Hide, 0);
        }
    }
    RefreshUI();
    if (m_pOkButton) m_pOkButton->ForceButtonState(0);
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::OnShowWindow")
    return result;
}

// The low 16 bits of the command carry the event and param carries the control's id. A click in
// the slot range is consumed with 1 even if the slot is empty or hidden; other commands, or a
// click without a main player, go to the base class.
int KOrvanSingleLifeSkillForgetDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFFu;
    if (event == eCmd_LClick && param >= kFirstSubId && param < kFirstSubId + kSlots && KPlayerFace::MainPlayer()) {
        KItemPicture* clicked = m_apIcon[param - kFirstSubId];
        if (clicked && !clicked->IsHidden()) {
            // Releasing the other icons first makes the selection exclusive, as SelectedSlot
            // reports two selected icons as an error.
            for (KItemPicture* icon : m_apIcon)
                if (icon) icon->SetMouseDownState(0);
            clicked->SetMouseDownState(1);
            OnDirtyNotify();
        }
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::OnCommand")
}

// The selection lives in the icons themselves, not in a member of the dialog. Returns the slot, -1
// when none is selected and -2 when more than one is.
int32_t KOrvanSingleLifeSkillForgetDlg::SelectedSlot() const {
    K_GUARD_BEGIN
    int32_t found = -1;
    for (int32_t k = 0; k < kSlots; ++k) {
        if (!m_apIcon[k] || !m_apIcon[k]->m_bSelected) continue;
        if (found >= 0) return -2;
        found = k;
    }
    return found;
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::SelectedSlot")
}

// Sends nothing itself: it checks the selection, then asks with a yes/no box naming the skill.
// MessageDlgCallBack does the sending once the answer is yes.
void KOrvanSingleLifeSkillForgetDlg::OnConfirm() {
    K_GUARD_BEGIN
    const int32_t slot = SelectedSlot();
    if (slot == -1) return CItemOperationCycle::DebugLine(KBasicString(u"Debug：KOrvanSingleLifeSkillForgetDlg::OnConfirm() nSelectNum == 0"));
    if (slot < 0) return CItemOperationCycle::DebugLine(KBasicString(u"Debug：KOrvanSingleLifeSkillForgetDlg::OnConfirm() nSelectNum > 1"));
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (!main || !KWindowManager::Exists() || !CStringInfoManager::Exists()) return;
    KBasicString format, text;
    CStringInfoManager::Instance()->GetStringInfoData(kConfirmText, format);
    text.sprintf(format.c_str(), GetLivingSkillName(m_anType[slot]));
    // Set before the box opens; MessageDlgCallBack clears it again whatever the answer was.
    main.SetMessageBoxPending(1);
    KWindowManager::Instance()->MessageBox(&text, ForgetDlg::kBoxYesNo, this, &KOrvanSingleLifeSkillForgetDlg::MessageDlgCallBack,
                                           4, 4, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 0, 0);
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::OnConfirm")
}

// The pending mark is cleared before the first early return, so a refusal also releases it. The
// selection is then read again, so the skill sent is the one selected when the box is answered.
void KOrvanSingleLifeSkillForgetDlg::MessageDlgCallBack(void* owner, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    if (KPlayerFace::MainPlayer()) KPlayerFace::MainPlayer().SetMessageBoxPending(0);
    (void)owner;
    if ((answer & 0xFF) != ForgetDlg::kYes || !KWindowManager::Exists()) return;
    // The dialog is looked up by its kind instead of through the owner pointer, which would dangle
    // if the window had been destroyed while the box was open.
    auto* window = KWindowManager::Instance()->FindDialog<KOrvanSingleLifeSkillForgetDlg>(kKind);
    if (!window) return;
    const int32_t slot = window->SelectedSlot();
    if (slot == -1) return CItemOperationCycle::DebugLine(KBasicString(u"Debug：KOrvanSingleLifeSkillForgetDlg::MessageDlgCallBack() nSelectNum == 0"));
    if (slot < 0) return CItemOperationCycle::DebugLine(KBasicString(u"Debug：KOrvanSingleLifeSkillForgetDlg::MessageDlgCallBack() nSelectNum > 1"));
    KOrvanBackpackMainDlg* backpack = CItemOperationCycle::Backpack();
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    if (!backpack || !bridge) return;
    const KOrvanBackpackMainDlg::SConfirmItemInfo* use = backpack->GetUseItemInfo();
    // Bytes 1, 10 and 11 are not used by the server; they go out as zero.
    uint8_t bytes[12] = {3, 0, 50, 28};
    // The item id goes out with its lowest byte first: 0x00012345 fills bytes 4 to 7 with 45 23 01
    // 00. The slot and the skill type follow in bytes 8 and 9.
    for (int k = 0; k < 4; ++k) bytes[4 + k] = uint8_t(use->dwUseItemID >> (8 * k));
    bytes[8] = use->byUseSlot;
    bytes[9] = uint8_t(window->GetSlotSkillType(slot));
    bridge->Send(bytes, sizeof(bytes), true);
    if (window->m_pOkButton) window->m_pOkButton->ForceButtonState(2);
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::MessageDlgCallBack")
}

void KOrvanSingleLifeSkillForgetDlg::OnClose() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::OnClose") }

void KOrvanSingleLifeSkillForgetDlg::OnCancel() {
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::OnCancel")
}

// Returns 1 when there is no tip and 0 when data was handed over. The pointer given out still
// belongs to the dialog, and the next query clears its contents, so the caller must neither free
// nor keep it.
int KOrvanSingleLifeSkillForgetDlg::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                                                 int32_t* direction, int32_t index) {
    K_GUARD_BEGIN
    m_pTip->Clear();
    if (startMode) *startMode = 3;
    if (direction) *direction = 0;
    if (!hovered || index == -1) return 1;
    if (index >= kFirstSubId && index < kFirstSubId + kSlots) {
        const int32_t slot = int32_t(index - kFirstSubId);
        const SLifeSkillType* row = TypeRow(m_anType[slot]);
        // A slot whose type has no table row, such as an empty one, shows no tip.
        if (!row) return 1;
        m_pTip->AddNewLineTipString(row->unName, 290, 290, KColor{255, 150, 150, 255}, 1, 0);
        m_pTip->AddNewLineTipString(row->unMemo, 290, 290, KColor{255, 255, 255, 255}, 1, 0);
        if (IsDebugOutputOn() && m_apIcon[slot]) {
            KBasicString line;
            line.sprintf(u"(Debug)Index[%d/%d] Real=%d ItemIndex=%d", slot, kSlots, int32_t(m_apIcon[slot]->m_dwItemId),
                         m_apIcon[slot]->m_nIndex);
            m_pTip->AddNewLineTipString(line, KColor{255, 130, 130, 140}, 0, 0);
        }
    }
    if (data) *data = m_pTip.get();
    return 0;
    K_GUARD_END(u"KOrvanSingleLifeSkillForgetDlg::QueryTipData")
}
