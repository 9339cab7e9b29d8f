// KPlayerBase: the pet revive offer (82/4) in the common option window and
// the answer that revives the pet chosen on the character window's pet page
// (82/0, pet command 4).
#include <cmath>

#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint8_t PrkPetMainType = 82;
constexpr uint8_t PrkPetCommandRevive = 4;
// The offer's three choice bytes sit at payload offsets 9, 10 and 11.
constexpr int32_t PrkRevivePetOfferBytes = 12;

KBasicString PrUIString(uint32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(int32_t(id), &out);
    return out;
}

}  // namespace

// The pet revive (82/0, pet command 4) of the pet chosen in the
// character window's pet page; nothing without one.
int KPlayerBase::C2SRevivePet(uint8_t kind) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return -1;
    const uint16_t page = CSysFunctionManager::IsSwitchOn(FO_ENABLEEXTNEWGAMEUI) ? KOrvanCharStateExtendDlg::kKind
                                                                                : KOrvanCharStateDlg::kKind;
    auto* character = KWindowManager::Instance()->FindDialog<KOrvanCharStateDlg>(page);
    if (!character || character->m_qwChosenPetID == 0) return -1;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, PrkPetMainType, 0);
    message.WriteU64(character->m_qwChosenPetID);
    message.WriteU8(PrkPetCommandRevive);
    message.WriteU8(kind);
    message.WriteZeros(2);
    return SendGameMessage(message, false);
    K_GUARD_END(u"KPlayerBase::C2SRevivePet")
}

// 82/4: the pet revive offer in the common option window.
int KPlayerBase::S2CSetRevivePet(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!message.Has(PrkRevivePetOfferBytes))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSetRevivePet", 4, int32_t(message.Remaining()),
                                                      PrkRevivePetOfferBytes);
    const uint8_t* bytes = message.Current();
    if (KOrvanCommonOptionDlg* window = KOrvanCommonOptionDlg::Find()) {
        window->SetOptionFunc(KOrvanCommonOptionDlg::eOption_PetRevive);
        window->ClearOptionButton();
        window->AddMainMessage(PrUIString(21142));
        if (bytes[9]) window->AddData(129, PrUIString(21138));
        if (bytes[10]) window->AddData(130, PrUIString(21139));
        if (bytes[11]) window->AddData(131, PrUIString(21140));
        window->AddData(132, PrUIString(21141));
        window->SetTimer(0.0f);
        KWindowManager::Instance()->LockDialog(KOrvanCommonOptionDlg::kKind, 0, 1, 0);
    } else {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KPlayerBase::S2CSetRevivePet() no option window\n");
    }
    // The pet-bot windows show the offer's pet again, with the window or without.
    if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(this, 42, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetRevivePet")
}
