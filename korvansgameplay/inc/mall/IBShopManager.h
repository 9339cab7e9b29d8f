#pragma once
// The manager of the item mall. So far only its handlers of server messages
// exist; the messages themselves are applied once the feature is built.
// Main type 28 reaches one of the two, as the switch ENABLENEWIBSHOPUI
// picks (the routing table).
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageReader.h"

class CIBShopManager : public KSingleton<CIBShopManager> {
    friend class KSingleton<CIBShopManager>;

public:
    // Applies an item-mall message of the old mall (main type 28): 0 when
    // applied, -1 when dropped.
    int ProcRecvIBCommand(uint8_t byCmdType, CMessageReader& message);
    // The same for the new mall (main type 28 while ENABLENEWIBSHOPUI is on).
    int ProcRecvNewIBCommand(uint8_t byCmdType, CMessageReader& message);
    // The two values the new mall's session request (28/101) carries back:
    // the first from the last shelf-item message, the second from another
    // mall message (0 until they came).
    uint64_t m_qwShelfValue = 0;
    uint64_t m_qwSessionValue = 0;

    // The two 32-bit values of the current mall visit that the close
    // request sends, in this order.
    uint32_t m_adwSessionValue[2] = {};

    // The open request of the old mall (28/1, route 3): one 8-byte entry
    // per lucky bar whose switch ENABLEFRUITMACHINE1..3 is on, in the order
    // 1, 2, 3, each with its check value (checkSum null: the lucky bar
    // manager's); byte 5 is the guide record number + 1 for a guide's open
    // (KPlayerBase::C2SNewSessionGuideInfo), 0 for the bar and the key.
    // SendGameMessage's result.
    static int SendIBShopOpen(uint32_t (*checkSum)(int32_t bar), uint8_t guideRecord = 0);
    // The close request (28/3, route 3) with the two session values.
    static int SendIBShopClose(uint32_t first, uint32_t second);
    // The same with the manager's own values.
    static int SendIBShopClose();
    // True unless the mall window (0x300) is there and shown: invitations
    // that would need a box are refused while the player shops.
    static bool IsHideIBShopDlg();

private:
    CIBShopManager() = default;
};
