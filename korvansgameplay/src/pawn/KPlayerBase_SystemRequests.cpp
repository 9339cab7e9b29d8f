// The main player's requests of the system menu: the logout request and
// its confirmation boxes, the change of password's key pad, and the
// attribute points.
#include "pawn/KPlayerBase.h"

#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "engine/KOrvanSystemDlg.h"
#include "ui/KKeyPad.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KWindowManager.h"
#include "ui/StringInfoManager.h"

namespace {
constexpr uint8_t kLogoutMainType = 3;
constexpr uint8_t kUpdateInfoMainType = 36;
constexpr uint8_t kUpdateInfoSetConst = 2;
constexpr uint32_t kLeaveRefusedText = 11010;
constexpr int32_t kMessageBoxYes = 8;
constexpr int32_t kPasswordUnits = 16;
}  // namespace

bool KPlayerBase::CheckIsLegalCommand(KPlayerBase* player, int32_t command) {
    return player != nullptr && player->CheckIsLegalCommand(command);
}

int KPlayerBase::C2SLogoutReq(int32_t skipTest, int32_t reason) {
    K_GUARD_BEGIN
    if (!skipTest && !CheckIsLegalCommand(this, kLegalCommandLeave)) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kLeaveRefusedText);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kLogoutMainType, 0);
    // [4] unset, [5] the logout kind, [6..7] unset.
    message.WriteU8(0);
    message.WriteU8(uint8_t(reason));
    message.WriteZeros(2);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"KPlayerBase::C2SLogoutReq")
}

void KPlayerBase::LeaveBoxAnswer(KPlayerBase* player, int32_t answer, uint16_t tag) {
    K_GUARD_BEGIN
    if (!player) return;
    switch (tag) {
    case kLeaveCodeExit:
    case kLeaveCodeServerList:
        player->m_bLeaveBoxShown = 0;
        if (answer == kMessageBoxYes) player->C2SLogoutReq(0, tag == kLeaveCodeExit ? 0 : 4);
        break;
    case kLeaveCodeForcedExit:
        player->m_bLeaveBoxShown = 0;
        if (answer == kMessageBoxYes)
            if (KGamePlayEngine* engine = GetGamePlayEngine()) engine->ChangeState(GameState_Shutdown::Instance());
        break;
    default: break;
    }
    K_GUARD_END(u"KPlayerBase::LeaveBoxAnswer")
}

int KPlayerBase::S2CGetChangePassWordKeyPadNum(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t digits[KKeyPadBase::kDigitKeys] = {};
    for (uint8_t& digit : digits) message.ReadU8(digit);
    if (!message.Ok()) return -1;
    if (!KWindowManager::Exists()) return -1;
    KWindowManager* windows = KWindowManager::Instance();
    if (KDialogBase* pad = windows->GetDialog(KKeyPadBase::kKeyPadDialogKind))
        if (pad->IsKindOf(KRUNTIME_CLASS(KKeyPadBase))) static_cast<KKeyPadBase*>(pad)->SetRandomNumberSequence(digits);
    KDialogBase* dialog = windows->GetDialog(KOrvanPopupInputDlg::kKind);
    if (!dialog || !dialog->IsKindOf(KRUNTIME_CLASS(KOrvanPopupInputDlg))) return -1;
    auto* input = static_cast<KOrvanPopupInputDlg*>(dialog);
    input->m_pCallbackOwner = this;
    input->m_pfnCallback = &KOrvanSystemDlg::OnCallBackChangePassWord;
    input->SetUIAppearantType(3);
    input->SetPasswordMode(1, 1);
    input->SetDefaultString(KBasicString());
    input->SetMaxChar(kPasswordUnits, 0);
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CGetChangePassWordKeyPadNum")
}

int KPlayerBase::C2SSetConst(const uint16_t values[5], int32_t workingPoints) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kUpdateInfoMainType, 4);
    message.WriteU8(kUpdateInfoSetConst);
    message.WriteU8(0);
    for (int i = 0; i < 5; ++i) message.WriteU16(values[i]);
    message.WriteU16(uint16_t(workingPoints));
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"KPlayerBase::C2SSetConst")
}
