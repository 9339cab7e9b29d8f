#include "trade/AuctionHouseManager.h"

#include "bridge/GameMessage.h"
#include "trade/KOrvanAuctionBBCallDlg.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CAuctionHouseManager);

int CAuctionHouseManager::ProcRecvAHCommand(uint8_t byCmdType, CMessageReader& message) {
    // 36: a page of the notice board, which is shown with it.
    if (byCmdType == 36) {
        if (!KWindowManager::Exists()) return 0;
        KWindowManager* windows = KWindowManager::Instance();
        auto* board = dynamic_cast<KOrvanAuctionBBCallDlg*>(windows->GetDialog(KOrvanAuctionBBCallDlg::kKind));
        if (!board) return 0;
        if (board->SetPageData(message.Current(), int32_t(message.Remaining())) != 0) return -1;
        windows->ShowDialog(0x12, KOrvanAuctionBBCallDlg::kKind, 0);
        return 0;
    }
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_AuctionHouse, CAuctionHouseManager, ProcRecvAHCommand);
