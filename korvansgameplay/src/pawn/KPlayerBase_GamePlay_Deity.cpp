// The player's part of the deity keys: the consciousness and the experience
// key slot (32/12, 32/13), and the guard-key panel they keep in step.
#include "base/StringInfoManager.h"
#include "bridge/GameMessage.h"
#include "deity/DNAMessages.h"
#include "deity/KOrvanGuardKeyDlg.h"
#include "pawn/KPlayerBase.h"

namespace {

void ShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

}  // namespace

void KPlayerBase::SetConsciousness(int32_t value) {
    // The value is stored before the panel is refreshed, so a redraw can't show the old one.
    // Without an open panel the stored value is all that changes.
    m_nConsciousness = value;
    if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find()) panel->RefreshUI();
}

int KPlayerBase::S2CSetupExpKeySlot(CMessageReader& message) {
    SExpKeySlotSetupRecord slot;
    if (!ReadRecord(message, slot)) return -1;
    KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find();
    switch (slot.byResult) {
    case 1:
    case 5: {
        m_bHasExpKeySlot = true;
        // Result 1 marks the slot in use outright. Result 5 derives it from dwValue: 0 gives 0,
        // and any other value gives 1.
        m_ExpKeySlot.dwInUse = slot.byResult == 1 ? 1 : (slot.dwValue != 0 ? 1 : 0);
        m_ExpKeySlot.byLevel = slot.byLevel;
        // Both results start the slot at zero experience. Progress arrives separately through
        // S2CSetKeySlotExp.
        m_ExpKeySlot.nExp = 0;
        m_ExpKeySlot.nMaxExp = int32_t(slot.dwMaxExp);
        m_ExpKeySlot.dwValue = slot.dwValue;
        if (panel) {
            panel->SetExpKeySlotExp(0, int32_t(slot.dwMaxExp));
            panel->ShowElfAndGuardKeyBodyPic(1);
        }
        // Result 5 fills the slot the same way but without a message.
        if (slot.byResult == 1) ShowMessage(18888);
        return 0;
    }
    case 2: ShowMessage(18887); return 0;
    case 3:
        if (m_bHasExpKeySlot) m_ExpKeySlot = SExpKeySlotData{};
        if (panel) {
            panel->SetExpKeySlotExp(0, 0);
            panel->ShowElfAndGuardKeyBodyPic(0);
        }
        ShowMessage(18889);
        return 0;
    case 4: ShowMessage(18891); return 0;
    default: ShowMessage(18886); return 0;
    }
}

int KPlayerBase::S2CSetKeySlotExp(CMessageReader& message) {
    SExpKeySlotExpRecord progress;
    if (!ReadRecord(message, progress)) return -1;
    // The data is stored before the panel is looked up, so progress is kept while the panel is
    // closed.
    m_bHasExpKeySlot = true;
    m_ExpKeySlot.nExp = int32_t(progress.dwExp);
    m_ExpKeySlot.nMaxExp = int32_t(progress.dwMaxExp);
    m_ExpKeySlot.byLevel = progress.byLevel;
    KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find();
    if (!panel) return 0;
    panel->SetExpKeySlotExp(m_ExpKeySlot.nExp, m_ExpKeySlot.nMaxExp);
    // If the key body is already showing, a refresh is enough; otherwise the picture is switched
    // on first.
    if (panel->m_bKeyBody) panel->RefreshUI();
    else panel->ShowElfAndGuardKeyBodyPic(1);
    // The button is enabled on exact equality: 500 of 500 enables it, 499 of 500 disables it.
    if (m_ExpKeySlot.nExp == m_ExpKeySlot.nMaxExp) panel->EnableKeyButton();
    else panel->DisableKeyButton();
    return 0;
}
