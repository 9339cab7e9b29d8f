// KPlayerBase: the passport (docs/warps.md, "The passport"): whether an item
// may be used as one, its warp requests 34/7 and 34/10, the window's
// contents of 34/5 and the server's offer of 34/8 with its Yes/No box
// (confirmation code 45).
#include "pawn/KPlayerBase.h"

#include "bridge/GameClientBridge.h"
#include "character/ItemFunctionManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "npc/KOrvanPassportDlg.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerWarp.h"
#include "pawn/WarpMessages.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "world/MapManager.h"

namespace {

constexpr uint8_t kPassportMainType = 34;
constexpr int kPassportLogCategory = 13;
constexpr int32_t kPassportSlots = 140;
constexpr int32_t kPassportFuncList = 67;   // item-function type: the passports used by count
constexpr int32_t kPassportFuncItem = 68;   // item-function type: the passport with a cool-down
constexpr uint8_t kCodeNotUsable = 47;
constexpr uint8_t kCodeCoolingDown = 45;
constexpr uint8_t kCodeRefusedState = 49;
constexpr int32_t kPassportLegalEvent = 10;
constexpr uint32_t kPassportInfoFailedText = 8077;
constexpr uint32_t kPassportOfferText = 8074;
constexpr int32_t kPassportAnswerYes = 8;
constexpr uint32_t kPassportYesNoBox = 24;

}  // namespace

// The passport: 0 when the item
// in the backpack slot may be used as a passport, else -1 (the reason
// shown through the 34/0 texts, or nothing for a slot of 140 or more
// and without the passport's item-function record).
int KPlayerBase::CheckPassportUsable(int32_t slot) {
    K_GUARD_BEGIN
    if (slot < 0 || slot >= kPassportSlots) return -1;
    CCompItemData* item = nullptr;
    if (GetItemAreaMain()->GetItemByIdx(slot, item) != CItemAreaMain::kFound || !item) {
        AnswerWarpLocally(*this, kCodeNotUsable);
        return -1;
    }
    SITEMFUNATTR* list = nullptr;
    if (!CItemFunctionManager::Exists() ||
        CItemFunctionManager::Instance()->GetItemFunAttrByFunType(kPassportFuncList, list) != 100 || !list)
        return -1;
    const uint32_t itemId = item->GetItemID();
    for (int32_t i = 0; i < list->vecItemID.Count(); ++i) {
        if (list->vecItemID[i] != itemId) continue;
        if (GetItemAreaMain()->GetTotalPushedByItemID(itemId) != 0) return 0;
        AnswerWarpLocally(*this, kCodeNotUsable);
        return -1;
    }
    if (itemId == CItemFunctionManager::Instance()->GetItemIDByFunType(kPassportFuncItem)) {
        if (CheckItemCoolDown(itemId, 1) == 0) return 0;
        AnswerWarpLocally(*this, kCodeCoolingDown);
        return -1;
    }
    AnswerWarpLocally(*this, kCodeNotUsable);
    return -1;
    K_GUARD_END(u"KPlayerBase::CheckPassportUsable")
}

int KPlayerBase::C2SPassportWarp(uint8_t kind, uint8_t request, int32_t slot, uint8_t confirmed) {
    K_GUARD_BEGIN
    if (!m_bMainPlayer) return 0;
    if (!CheckIsLegalCommand(kPassportLegalEvent) || !m_pController || m_pController->GetCurrentStateID() != EPS_Stand) {
        AnswerWarpLocally(*this, kCodeRefusedState);
        return -1;
    }
    if (CheckPassportUsable(slot) != 0) return -1;
    // Kind 2 warps to the saved slot chosen in the passport window.
    uint8_t first = kind;
    if (kind == 2) {
        const KOrvanPassportDlg* window = KOrvanPassportDlg::Find();
        first = uint8_t(window ? window->GetSelectedSelfPosition() : 0);
    }
    LockInputForWarp(*this);
    const SPassportWarpRequestRecord record{first, confirmed, request, uint8_t(slot)};
    if (SendRecord(eDestServerType_Game, kPassportMainType, kind == 2 ? 10 : 7, record) < 0) {
        UnlockInputForWarp(*this);
        return -1;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SPassportWarp")
}

int KPlayerBase::S2CWarpPassportInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    // The head, then its count of 8-byte entries from byte 12.
    SPassportInfoRecord info;
    if (!info.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CWarpPassportInfo", 5, int32_t(message.Size()),
                                                      LeastRecordBytes<SPassportInfoRecord>());
    if (!m_bMainPlayer) return -1;
    const int32_t count = info.byCount;
    const int32_t held = int32_t(message.Remaining() / size_t(LeastRecordBytes<SPassportEntryRecord>()));
    if (count > held) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPassportLogCategory,
                                            u"KPlayerBase::S2CWarpPassportInfo() %d entries named, %d received: dropped\n",
                                            count, held);
        return -1;
    }
    KOrvanPassportDlg* window = KOrvanPassportDlg::Find();
    if (!window) return -1;
    if (info.byHasData == 0) {
        ShowPlayerText(*this, kPassportInfoFailedText);
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        SPassportEntryRecord entry;
        entry.Read(message);  // the count is checked above
        const uint32_t mapId = entry.dwMapID;
        SMapData* map = nullptr;
        if (!CMapManager::Exists() || CMapManager::Instance()->GetMapDataByIDNum(mapId, map) != 0 || !map) {
            ShowPlayerText(*this, kPassportInfoFailedText);
            continue;
        }
        switch (entry.byKind) {
        case 0: window->SetLastUsePositionText(map->m_strMapName); break;
        case 1: window->SetLastDeathPositionText(map->m_strMapName); break;
        case 2: window->SetSelfPosition(entry.byIndex, int32_t(mapId)); break;
        default: break;
        }
    }
    window->UpdateSelectSelfPositionMapNameAndButtonState();
    // The slot is kept after the exclusive windows are hidden: hiding an
    // open passport window forgets its slot.
    KWindowManager::Instance()->HideAllExclusiveDialog(0);
    KOrvanPassportDlg::s_nItemSlot = info.bySlot;
    KWindowManager::Instance()->LockDialog(KOrvanPassportDlg::kKind, 0, 1, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CWarpPassportInfo")
}

int KPlayerBase::S2CWarpPassportConfirm(CMessageReader& message) {
    K_GUARD_BEGIN
    // The whole offer goes with the Yes/No box, which answers it.
    const uint8_t* offerBytes = message.Current();
    SPassportOfferRecord offer;
    if (!offer.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CWarpPassportConfirm", 8, int32_t(message.Size()),
                                                      LeastRecordBytes<SPassportOfferRecord>());
    if (CheckPassportUsable(offer.bySlot) != 0) {
        // The offer answers this player's request: a passport that cannot be
        // used ends it, and its lock goes (the refusal texts unlock too).
        UnlockInputForWarp(*this);
        return -1;
    }
    UnLockInputDeviceForWarp();
    m_bConfirmBoxOpen = 1;
    m_nLastAnswerBoxCode = kPassportOfferBox;
    m_dwLastShownText = kPassportOfferText;
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kPassportOfferText, text);
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, kPassportYesNoBox, this, &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0,
                                               kPassportOfferBox, 1, offerBytes,
                                               LeastRecordBytes<SPassportOfferRecord>(), 0.0f, 0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CWarpPassportConfirm")
}

void PassportOfferAnswer(KPlayerBase& player, int32_t answer, const uint8_t* data, int32_t size) {
    K_GUARD_BEGIN
    CMessageReader kept(data, data && size > 0 ? size_t(size) : 0);
    SPassportOfferRecord offer;
    if (!data || !offer.Read(kept)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kPassportLogCategory,
                                            u"KPlayerBase::MessageDlgCallBack() passport offer with %d bytes\n", size);
        return;
    }
    // Any answer but Yes refuses the offer, and that is told too.
    if (answer == kPassportAnswerYes) player.C2SPassportWarp(offer.byKind, 1, offer.bySlot, 1);
    else player.C2SPassportWarp(offer.byKind, 2, offer.bySlot, 0);
    K_GUARD_END(u"PassportOfferAnswer")
}
