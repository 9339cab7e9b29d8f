// KPlayerBase: the requests that open the item mall (28/1, 28/101) and the
// notice that a bought item came into the backpack (50/3).
#include "pawn/KPlayerBase.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "items/PlayerItemState.h"
#include "mall/IBShopManager.h"
#include "mall/KIBCartTempPage.h"
#include "mall/KOrvanIBShopDlg.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint16_t kNewMallDlg = 811, kOldMallDlg = 768;

void MallSessionString(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

}  // namespace

int KPlayerBase::C2SNewSessionGuideInfo(int32_t funcType) {
    K_GUARD_BEGIN
    ItemState().m_vecIBShopRequest.PushBack({1, funcType});
    // One builder for the mall's open request: the bar's and the key's
    // carry 0 where the guide's carries its record number + 1.
    return CIBShopManager::SendIBShopOpen(nullptr, uint8_t(funcType + 1));
    K_GUARD_END(u"KPlayerBase::C2SNewSessionGuideInfo")
}

int KPlayerBase::C2SIBShopNewSession_NewIB(int32_t funcType) {
    K_GUARD_BEGIN
    ItemState().m_vecIBShopRequest.PushBack({0, funcType});
    return CIBShopManager::SendNewIBOpen(funcType);
    K_GUARD_END(u"KPlayerBase::C2SIBShopNewSession_NewIB")
}

int KPlayerBase::S2CCartTemp(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 20)
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CCartTemp", 3, int32_t(message.Size()), 20);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    const bool newMall = CSysFunctionManager::IsSwitchOn(FO_ENABLENEWIBSHOPUI);
    if (KDialogBase* mall = windows ? windows->GetDialog(newMall ? kNewMallDlg : kOldMallDlg) : nullptr) {
        // The old mall window's bought-items page comes with the item mall.
        if (newMall) {
            if (auto* shop = dynamic_cast<KOrvanIBShopDlg_CN*>(mall)) shop->DecreaseCartTempCount();
        } else if (auto* shop = dynamic_cast<KOrvanIBShopDlg*>(mall)) {
            // 0 object id; 8 the record's index; 12 its number (0: named by
            // item id); 16 the item id.
            uint64_t objectId = 0;
            uint8_t index = 0, pad[3] = {};
            uint32_t number = 0, itemId = 0;
            message.ReadU64(objectId);
            message.ReadU8(index);
            for (uint8_t& b : pad) message.ReadU8(b);
            message.ReadU32(number);
            message.ReadU32(itemId);
            if (auto* held = dynamic_cast<KIBCartTempPage*>(shop->m_pCartTempPage)) {
                if (number)
                    held->RemoveCartTempData(index, number);
                else
                    held->RemoveCartTempDataByItemID(index, itemId);
                held->RefreshCartTempData();
                held->RefreshButtonState();
            }
            shop->DecreaseCartTempCount();
        }
    }
    MallSessionString(18007);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CCartTemp")
}
