#include "mall/IBShopManager.h"

#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "mall/IBLuckyBarManager.h"
#include "base/OrvansDialogKinds_Mall.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CIBShopManager);

int CIBShopManager::ProcRecvIBCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_IBShop, CIBShopManager, ProcRecvIBCommand);

int CIBShopManager::ProcRecvNewIBCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_IBShop, CIBShopManager, ProcRecvNewIBCommand);

int CIBShopManager::SendIBShopOpen(uint32_t (*checkSum)(int32_t bar), uint8_t guideRecord) {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 28, 1);
    const int32_t switches[3] = {FO_ENABLEFRUITMACHINE1, FO_ENABLEFRUITMACHINE2, FO_ENABLEFRUITMACHINE3};
    uint8_t count = 0;
    for (int32_t s : switches)
        if (CSysFunctionManager::IsSwitchOn(s)) ++count;
    message.WriteU8(count);
    message.WriteU8(guideRecord);
    message.WriteU16(0);
    for (int32_t bar = 1; bar <= 3; ++bar) {
        if (!CSysFunctionManager::IsSwitchOn(switches[bar - 1])) continue;
        message.WriteU8(uint8_t(bar));
        message.WriteU8(0);
        message.WriteU16(0);
        uint32_t value = 0;
        if (checkSum)
            value = checkSum(bar);
        else if (CIBLuckyBarManager::Exists())
            value = CIBLuckyBarManager::Instance()->GetLuckyBarCheckSum(bar);
        message.WriteU32(value);
    }
    return SendGameMessage(message, false);
}

int CIBShopManager::SendIBShopClose(uint32_t first, uint32_t second) {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 28, 3);
    message.WriteU32(first);
    message.WriteU32(second);
    return SendGameMessage(message, false);
}

int CIBShopManager::SendIBShopClose() {
    CIBShopManager* mall = Instance();
    return SendIBShopClose(mall->m_adwSessionValue[0], mall->m_adwSessionValue[1]);
}

bool CIBShopManager::IsHideIBShopDlg() {
    if (!KWindowManager::Exists()) return true;
    KDialogBase* mall = KWindowManager::Instance()->GetDialog(uint16_t(eDialog_IBShopDlg));
    return !mall || mall->IsHidden();
}
