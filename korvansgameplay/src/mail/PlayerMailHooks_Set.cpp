// The mail area's answers to the player's area (base/PlayerMailHooks.h),
// set when the program loads.
#include "base/PlayerMailHooks.h"
#include "mail/KOrvanAddNewChatRoomDlg.h"
#include "mail/KOrvanNPCDNADlg.h"
#include "mail/KOrvanProposDlg.h"
#include "mail/MailManager.h"
#include "mail/MarriageManager.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "ui/KWindowManager.h"

namespace {

// Gives null while there is no marriage manager, so the answers below test one pointer and fall
// back to 0 or false.
CMarriageManager* PlayerMailMarriage() { return CMarriageManager::Exists() ? CMarriageManager::Instance() : nullptr; }

template <class D>
D* PlayerMailDialog(uint16_t kind) {
    return KWindowManager::Find<D>(kind);
}

// With no propose dialog registered the call does nothing. The target id is written before
// ShowDialog, so it is already in place when the window comes up.
void PlayerMailShowProposeWindow(uint64_t targetId) {
    KOrvanProposDlg* propose = PlayerMailDialog<KOrvanProposDlg>(KOrvanProposDlg::kKind);
    if (!propose) return;
    propose->m_qwTargetId = targetId;
    KWindowManager::Instance()->ShowDialog(0x12, KOrvanProposDlg::kKind, 0);
}

// A nonzero id wins over the name. Id 7 with a name stores 7 and an empty name; id 0 stores the
// name as given.
void PlayerMailOpenNewChatRoom(uint64_t targetId, const KBasicString& name) {
    auto* room = PlayerMailDialog<KOrvanAddNewChatRoomDlg>(KOrvanAddNewChatRoomDlg::kKind);
    if (!room) return;
    room->m_qwTargetId = targetId;
    room->SetTargetName(targetId != 0 ? KBasicString() : name);
    // A room window that is already up just takes the new target and is not locked again.
    if (room->IsHidden()) KWindowManager::Instance()->LockDialog(KOrvanAddNewChatRoomDlg::kKind, 0, 1, 0);
}

// Returns false when there is no DNA window. The description comes from the NPC of the open menu;
// without that menu the window keeps the description it had.
bool PlayerMailShowNpcDna(int32_t mode) {
    KOrvanNPCDNADlg* dna = KOrvanNPCDNADlg::Find();
    if (!dna) return false;
    if (KOrvanNpcMenuDlg* menu = KOrvanNpcMenuDlg::Find()) dna->SetNPCDescription(menu->GetTalkNpcPawn());
    dna->UpdateNPCDNAShowUI(mode);
    dna->ShowWindow(eShow_Show, 0);
    return true;
}

// Kinds 1 and 2 have separate readers. Another kind, or a missing window, leaves the payload
// unread without an error.
void PlayerMailAddDnaInstanceInfo(int32_t kind, const CMessageReader& payload) {
    KOrvanNPCDNADlg* dna = KOrvanNPCDNADlg::Find();
    if (dna && kind == 1) dna->AddDNAInstanceInfo(payload);
    if (dna && kind == 2) dna->AddDNAInstanceInfo2(payload);
}

// The comma expression runs the assignments during static initialisation. The bool's value carries
// nothing; it exists to have an initialiser.
const bool g_bPlayerMailHooksSet =
    (SPlayerMailHooks::s_pfnHasMarriage = [] { return CMarriageManager::Exists(); },
     SPlayerMailHooks::s_pfnMarriageState =
         []() -> int32_t { return PlayerMailMarriage() ? PlayerMailMarriage()->m_nMarriageState : 0; },
     SPlayerMailHooks::s_pfnMarriageRequestId =
         []() -> uint64_t { return PlayerMailMarriage() ? PlayerMailMarriage()->m_qwMarriageRequestID : 0; },
     SPlayerMailHooks::s_pfnPartnerId =
         []() -> uint64_t { return PlayerMailMarriage() ? PlayerMailMarriage()->m_qwPartnerId : 0; },
     SPlayerMailHooks::s_pfnFamiliarityCostWaived =
         [] { return PlayerMailMarriage() && PlayerMailMarriage()->m_bFamiliarityCostWaived; },
     SPlayerMailHooks::s_pfnFamiliarity =
         []() -> uint16_t { return PlayerMailMarriage() ? PlayerMailMarriage()->m_wFamiliarity : 0; },
     SPlayerMailHooks::s_pfnMarriageExp =
         []() -> int64_t { return PlayerMailMarriage() ? PlayerMailMarriage()->m_nMarriageExp : 0; },
     SPlayerMailHooks::s_pfnSetMarriageExp =
         [](int64_t value) {
             // Without a manager the new value is dropped silently.
             if (CMarriageManager* marriage = PlayerMailMarriage()) marriage->m_nMarriageExp = value;
         },
     SPlayerMailHooks::s_pfnIsSingle =
         [](int32_t& state) {
             // One call gives two results: the raw state through the reference, and whether that
             // counts as single as the return value.
             const CMarriageManager* marriage = CMarriageManager::Instance();
             state = marriage->m_nMarriageState;
             return marriage->IsSingle();
         },
     SPlayerMailHooks::s_pfnHasProposeWindow =
         [] { return PlayerMailDialog<KOrvanProposDlg>(KOrvanProposDlg::kKind) != nullptr; },
     SPlayerMailHooks::s_pfnShowProposeWindow = &PlayerMailShowProposeWindow,
     SPlayerMailHooks::s_pfnOpenNewChatRoom = &PlayerMailOpenNewChatRoom,
     SPlayerMailHooks::s_pfnDeleteMailYes =
         [](bool received, uint64_t uid) {
             // The flag picks the mail list the uid is looked up in. If the mail manager has gone
             // by the time the player confirms, nothing is deleted.
             if (CMailManager::Exists())
                 CMailManager::Instance()->DeleteConfirmed(received ? EMLT_Receive : EMLT_SendAndBack, uid);
         },
     SPlayerMailHooks::s_pfnShowNpcDna = &PlayerMailShowNpcDna,
     SPlayerMailHooks::s_pfnAddDnaInstanceInfo = &PlayerMailAddDnaInstanceInfo, true);

}  // namespace
