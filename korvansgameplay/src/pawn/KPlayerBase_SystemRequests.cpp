// The main player's requests of the system menu: the logout request and
// its confirmation boxes, the key pads (the change of password's, 36/4
// kind 31, and an item's, 50/16), and the attribute points.
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBoxAnswers.h"

#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "base/GamePlaySettings.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KKeyPad.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "pawn/SystemMessages.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

namespace {
constexpr uint8_t kLogoutMainType = 3;
constexpr uint8_t kUpdateInfoMainType = 36;
constexpr uint8_t kUpdateInfoSetConst = 2;
constexpr uint32_t kLeaveRefusedText = 11010;
constexpr int32_t kMessageBoxYes = 8;
constexpr int32_t kPasswordUnits = 16;
}  // namespace

bool KPlayerBase::CheckIsLegalCommand(KPlayerBase* player, int32_t command) {
    K_GUARD_BEGIN
    return player != nullptr && player->CheckIsLegalCommand(command);
    K_GUARD_END(u"KPlayerBase::CheckIsLegalCommand")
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

void LeaveBoxAnswer(KPlayerBase* player, int32_t answer, uint16_t tag) {
    K_GUARD_BEGIN
    if (!player) return;
    switch (tag) {
    case KPlayerBase::kLeaveCodeExit:
    case KPlayerBase::kLeaveCodeServerList:
        player->m_bLeaveBoxShown = 0;
        if (answer == kMessageBoxYes) player->C2SLogoutReq(0, tag == KPlayerBase::kLeaveCodeExit ? 0 : 4);
        break;
    case KPlayerBase::kLeaveCodeForcedExit:
        player->m_bLeaveBoxShown = 0;
        if (answer == kMessageBoxYes)
            if (SGamePlaySettings* engine = GamePlaySettings()) engine->RequestShutdown();
        break;
    default: break;
    }
    K_GUARD_END(u"KPlayerBase::LeaveBoxAnswer")
}

namespace {

// The key pads: the key pad gets the number sequence of the message and
// the password input window (kind 517) opens as the lock dialog in
// password mode, the player its owner. 36/4 kind 31
// (S2CGetChangePassWordKeyPadNum): look 3, at most 16 characters, prompt
// 11055 with 1254-1256, answer to KOrvanSystemDlg::OnCallBackChangePassWord.
// 50/16 (S2CGetKeyPadNum): look 2, prompt 1241 with 1242 and 1243, answer
// to KOrvanBackpackMainDlg::OnItemKeyPadCallBack.
struct SKeyPadInput {
    void (*pfnCallback)(void* owner, const void* data, int32_t size) = nullptr;
    int32_t nAppearance = 0;
    int32_t nMaxChars = 0;  // 0 leaves the window's own
    uint32_t dwPrompt = 0;
    uint32_t adwSubPrompt[3] = {};
};
// The input window, or null (nothing opened) without it.
KOrvanPopupInputDlg* OpenKeyPadInput(KPlayerBase& player, const uint8_t* digits, const SKeyPadInput& setup) {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    KWindowManager* windows = KWindowManager::Instance();
    if (auto* pad = windows->FindDialog<KKeyPadBase>(KKeyPadBase::kKeyPadDialogKind)) pad->SetRandomNumberSequence(digits);
    auto* input = windows->FindDialog<KOrvanPopupInputDlg>(KOrvanPopupInputDlg::kKind);
    if (!input) return nullptr;
    auto text = [](uint32_t id) {
        KBasicString out;
        if (id != 0 && CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, out);
        return out;
    };
    input->m_pCallbackOwner = &player;
    input->m_pfnCallback = setup.pfnCallback;
    input->SetUIAppearantType(setup.nAppearance);
    input->SetPasswordMode(1, 1);
    input->SetDefaultString(KBasicString());
    if (setup.nMaxChars > 0) input->SetMaxChar(setup.nMaxChars, 0);
    input->SetPromptString(text(setup.dwPrompt));
    for (int32_t i = 0; i < 3; ++i)
        if (setup.adwSubPrompt[i] != 0) input->SetSubPromptString(text(setup.adwSubPrompt[i]), i);
    windows->LockDialog(KOrvanPopupInputDlg::kKind, 0, 1, 0);
    return input;
    K_GUARD_END(u"KPlayerBase::OpenKeyPadInput")
}

}  // namespace

int KPlayerBase::S2CGetChangePassWordKeyPadNum(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t digits[KKeyPadBase::kDigitKeys] = {};
    const int32_t available = int32_t(message.Remaining());
    for (uint8_t& digit : digits) message.ReadU8(digit);
    if (!message.Ok())
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CGetChangePassWordKeyPadNum", 4, available,
                                                      KKeyPadBase::kDigitKeys);
    const SKeyPadInput setup{SGamePlaySettings::s_pfnChangePassWordAnswer, 3, kPasswordUnits, 11055, {1254, 1255, 1256}};
    return OpenKeyPadInput(*this, digits, setup) ? 0 : -1;
    K_GUARD_END(u"KPlayerBase::S2CGetChangePassWordKeyPadNum")
}

int KPlayerBase::S2CGetKeyPadNum(CMessageReader& message) {
    K_GUARD_BEGIN
    SKeyPadDigitsRecord pad;
    static_assert(sizeof(pad.abyDigits) == KKeyPadBase::kDigitKeys);
    if (!pad.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CGetKeyPadNum", 16, int32_t(message.Size()),
                                                      LeastRecordBytes<SKeyPadDigitsRecord>());
    if (!m_bMainPlayer) return -1;
    const SKeyPadInput setup{&KOrvanBackpackMainDlg::OnItemKeyPadCallBack, 2, 0, 1241, {1242, 1243, 0}};
    return OpenKeyPadInput(*this, pad.abyDigits, setup) ? 0 : -1;
    K_GUARD_END(u"KPlayerBase::S2CGetKeyPadNum")
}

// The attribute points (36/4 sub-code 2, 18 bytes): the five values in
// const-index order, then the working points.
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
