// The bridge's handlers of items: storage (44), items outside the pack
// (45), the backpack (46), life-skill items (48), item functions (50),
// rented services (52), serial items (59) and dice loot (93).
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include "bridge/ObjectMessages.h"
#include "core/LogManager.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanBuyRightNowConfirmDlg.h"
#include "items/ItemManager.h"
#include "items/ItemMessages.h"
#include "npc/KOrvanSerialNumberDlgs.h"
#include "pawn/KPlayerBase.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"
#include "guild/GuildManager.h"

namespace {

// Sends item messages on to the method that reads them, on a player, the guild manager, the item
// manager or the mount manager. Each handler first settles who is addressed, the main player or
// the one named in the payload, and then switches on the sub command. Where a payload byte picks
// the method, it is read through a copy of the reader, so the method still gets the message from
// its start. Serial item answers also open and close dialogs through the helpers at the top. A
// missing player or manager generally gives -1.
constexpr int kItemHandlerLogCategory = 13;
// Dialog kinds the serial-item answers touch.
constexpr uint16_t kGiftPackDlg = 1291;
constexpr uint16_t kSerialNumberInputDlg = 2056;
constexpr uint16_t kSerialNumberHistoryDlg = 2057;
constexpr uint16_t kSingleLifeSkillForgetDlg = 276;

// Null when there is no window manager as well as when there is no such dialog, so one test of the
// result covers both.
KDialogBase* Dialog(uint16_t kind) { return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr; }

void HideDialog(uint16_t kind) {
    // A dialog that was found proves that the window manager exists, so Instance() needs no test
    // of its own.
    if (Dialog(kind)) KWindowManager::Instance()->ShowDialog(1, kind, 0);
}

// The answer box of the serial items: the player must answer it.
void OpenAnswerBox(KPlayerBase* player, uint32_t stringId, uint32_t callbackCode) {
    KBasicString text;
    CStringInfoManager::Instance()->GetStringInfoData(stringId, text);
    // The flag and the code are stored before the box opens, so they are in place whenever its
    // callback runs. The same code is also passed to the box, and the two must agree.
    player->m_bConfirmBoxOpen = 1;
    player->m_nLastAnswerBoxCode = int32_t(callbackCode);
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, 2, player, &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0,
                                               callbackCode, 0, nullptr, 0, 0.0f, 0, 0, 0);
}

// Byte 9 of a redemption result: 31 the input dialog's box, 32 the history's.
void AnswerBoxByByte(KPlayerBase* player, uint8_t which, uint32_t stringId) {
    // Any other value opens nothing, and the player then sees only the game message that the
    // caller shows.
    if (which == 31) {
        // The dialog goes away before its answer box opens. Code 43 marks a box raised for the
        // input dialog and 44 one raised for the history.
        KOrvanSerialNumberInputDlg::Hide();
        OpenAnswerBox(player, stringId, 43);
    } else if (which == 32) {
        HideDialog(kSerialNumberHistoryDlg);
        OpenAnswerBox(player, stringId, 44);
    }
}

void DebugLine(const char16_t* text, int32_t value) {
    // These lines are only for debug output. Without it the callers still accept the message, and
    // the player sees nothing.
    if (!IsDebugOutputOn()) return;
    KBasicString line;
    line.sprintf(u"%s%d", text, value);
    CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
}

}  // namespace

int GameClientBridge::ProcessStorageCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    auto undefined = [&] {
        // One report shared by the switches below, so that an unknown sub command is treated alike
        // wherever it is found.
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessStorageCommand() Undefine Type", byCmdType,
                                       false);
    };
    // These sub commands need the main player. The test is wider than the case list: 2 passes it
    // and then ends as undefined.
    if (byCmdType <= 11 || byCmdType == 34 || byCmdType == 29) {
        KPlayerBase* player = MainPlayer();
        if (!player) return -1;
    switch (byCmdType) {
        case 0: return player->S2CCheckStorageRent(message);
        case 1: return player->S2CQueryOpenStorage(message);
        case 3: return player->S2COpenStorage(message);
        case 4: return player->S2CDepositStorage(message);
        case 5: return player->S2CTakeStorage(message);
        case 6: return player->S2CMoveStorageItem(message);
        case 7: return player->S2CSortStorageItem(message);
        case 8: return player->S2CDropStorageItem(message);
        case 9: return player->S2CCutStorageItem(message);
        case 10: return player->S2CBuyStorageRent(message);
        case 11: return player->S2CRecvItemCmd_Storage(message);
        // Answered by the guild manager, yet placed in the player's group, so it also gives -1
        // when there is no main player.
        case 29: return CGuildManager::Exists() ? CGuildManager::Instance()->S2CUpdateStorageQuota(message) : -1;
        case 34: {
            SByteRecord count;
            if (!ReadRecord(message, count)) return -1;
            // The count is bounded by what was received: a page state a byte.
            for (int32_t i = 0; i < count.byValue && message.Has(1); ++i) {
                SByteRecord state;
                state.Read(message);
                // States beyond kStoragePages are still read but not stored. The loop also stops
                // when the bytes run out: a count of 5 with 3 bytes left sets pages 0 to 2 and
                // still returns 0.
                if (i < KPlayerBase::kStoragePages) player->SetStoragePageState(i, state.byValue);
            }
            return 0;
        }
        default: return undefined();
        }
    }
    // What is left is 12 to 28, 30 to 33 and everything above 34. Of these 20, 21, 27, 28, 30, 31
    // and those from 35 up end as undefined.
    switch (byCmdType) {
    case 12: return CGuildManager::Exists() ? CGuildManager::Instance()->S2COpenStorage(message) : -1;
    case 25: return CGuildManager::Exists() ? CGuildManager::Instance()->S2CGetStroageRentState(message) : -1;
    case 26: return CGuildManager::Exists() ? CGuildManager::Instance()->S2CRentStorage(message) : -1;
    // The guild storage's rows; any other sub command is reported whether a
    // guild manager is there or not.
    case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 22: case 23: case 24: case 32: case 33: break;
    default: return undefined();
    }
    CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
    // One test covers the twelve guild rows below, which can then use the pointer freely.
    if (!guild) return -1;
    // A new guild row must be added both to the case list above and to this switch. Present in
    // only one of them, it ends as undefined.
    switch (byCmdType) {
    case 13: return guild->S2CDepositStorage(message);
    case 14: return guild->S2CTakeStorage(message);
    case 15: return guild->S2CMoveStorageItem(message);
    case 16: return guild->S2CSortStorageItem(message);
    case 17: return guild->S2CDropStorageItem(message);
    case 18: return guild->S2CCutStorageItem(message);
    case 19: return guild->S2CRecvItemCmd_Storage(message);
    case 22: return guild->S2CUpdateGold(message);
    case 23: return guild->S2CUpdateGuildRentService(message);
    case 24: return guild->S2CUpdateAllGuildRentService(message);
    case 32: return guild->S2CGetStroageAccessRecordPage(message);
    case 33: return guild->S2CGetCheckoutPlayerName(message);
    default: return undefined();
    }
    K_GUARD_END(u"GameClientBridge::ProcessStorageCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Storage, GameClientBridge, ProcessStorageCommand);

int GameClientBridge::ProcessNonPackCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    (void)byCmdType;
    // The sub command is ignored in this handler: the first payload byte alone decides.
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    // The first byte picks the record; the operations read it whole.
    SByteRecord kind;
    CMessageReader head(message);
    if (!ReadRecord(head, kind)) return -1;
    // Bit 0x20 is tested first and wins over the low four bits: 0x22 goes to S2CNonPackMessage,
    // while 0x02 goes to S2CNotifyNonPackAll.
    if (kind.byValue & 0x20) return player->S2CNonPackMessage(message);
    // Bits 0x10, 0x40 and 0x80 are masked off, so 0x12 is handled like 0x02.
    switch (kind.byValue & 0x0F) {
    case 0: return player->S2CNotifyNonPack(message);
    case 2: return player->S2CNotifyNonPackAll(message);
    default: return -1;
    }
    K_GUARD_END(u"GameClientBridge::ProcessNonPackCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_NonPack, GameClientBridge, ProcessNonPackCommand);

int GameClientBridge::ProcessBackpackCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    // The rows that act on the player the payload names (player family).
    if (byCmdType == 9 || byCmdType == 10 || byCmdType == 46 || byCmdType == 48) {
        KActor* actor = FindPayloadActor(message);
        // Every bit of the player kind must be set, not just one of them, so an actor that shares
        // only part of the mask is refused.
        if (!actor || (actor->GetActorKind() & KPlayerBase::kPlayerActorKind) != KPlayerBase::kPlayerActorKind) return -1;
        auto* player = dynamic_cast<KPlayerBase*>(actor);
        if (!player) return -1;
    switch (byCmdType) {
        case 9: return player->S2CUseEquip(message);
        case 10: return player->S2CUnuseEquip(message);
        case 46: return player->S2CDeleteEquip(message);
        // Only 48 can arrive here, because the test above lets in just these four. A fifth row
        // added there needs its own case, or it would be handled as 48.
        default: return player->S2CUnuseEquip_Pure_ForPVP(message);
        }
    }
    // From here on the receiver is the main player, and no actor is looked up from the payload.
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    switch (byCmdType) {
    case 1: return player->S2CSortPackItem(message);
    case 3: return player->S2CDropItem(message);
    case 5: return player->S2CSetPackSize(message);
    case 6: return player->S2CModifyAllItem(message);
    case 7: return player->S2CModifyAllEquip(message);
    case 11: return player->S2CUseItem(message);
    case 12: return player->S2CRecvItemCmd_Backpack(message);
    case 13: return player->S2CUpdateBckpackItemCount(message);
    // Goes to the item manager, but only after the main player has been found, so both must exist.
    case 16: return CItemManager::Exists() ? CItemManager::Instance()->S2CForbidPack(message) : -1;
    case 18: return player->S2CEquipDisabledRes(message);
    case 19:
    case 20: {
        SItemCoolDownRecord coolDown;
        // Both rows carry the same record. One that cannot be read returns -1 before any cool down
        // is touched: 19 starts one and 20 removes it.
        if (!ReadRecord(message, coolDown)) return -1;
        if (byCmdType == 19)
            player->StartItemCoolDown(coolDown.dwItemID);
        else
            player->DelItemCoolDown(coolDown.dwItemID);
        return 0;
    }
    case 21: return player->S2CUpdatePaymentUnbind(message);
    case 22: return player->S2CUpdateAllPaymentUnbind(message);
    case 23: return player->S2CPaymentUnbindResult(message);
    case 25: return player->S2CUpdateTimeLimitTicket(message);
    case 26: return player->S2CUpdateAllTimeLimitTicket(message);
    case 27: return player->S2CUpdateGuildCapeData(message);
    case 28: return player->S2CUpdateAllGuildCapeData(message);
    case 31: return player->S2CUpdateAssignTurnModelRes(message);
    case 33: return player->S2CEquipIdentifyResult(message);
    case 35: return player->S2CUpdateForgeNameData(message);
    case 36: return player->S2CUpdateAllForgeNameData(message);
    case 37: return player->S2CUpdateAllStorageForgeNameData(message);
    case 38: return player->S2CUpdateAllGuildStorageForgeNameData(message);
    case 39: return player->S2CUpdateEquipLowerLevData(message);
    case 40: return player->S2CUpdateAllEquipLowerLevData(message);
    case 41: return player->S2CUpdateAllStorageEquipLowerLevData(message);
    case 42: return player->S2CUpdateAllGuildStorageEquipLowerLevData(message);
    case 44: return player->S2CGrowWeaponUpgradeResult(message);
    case 47: return player->S2CItemMessageRes(message);
    case 49: return player->S2CPVPDropItemRes(message);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessBackpackCommand() Undefine Type", byCmdType,
                                       false);
    }
    K_GUARD_END(u"GameClientBridge::ProcessBackpackCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Backpack, GameClientBridge, ProcessBackpackCommand);

int GameClientBridge::ProcessLifeSkillItemCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsPlayer(FindPayloadActor(message));
    if (!player) return -1;
    switch (byCmdType) {
    case 0: return player->S2CItemMerge(message);
    case 1: return player->S2CItemManufact(message);
    case 2: return player->S2CAlchemyCrystalize(message);
    // The item manager answers this row, but the player lookup above still has to succeed first.
    case 3: return CItemManager::Exists() ? CItemManager::Instance()->S2CBlockNonStateItem(message) : -1;
    case 4:
    case 5:
    case 6: {
        // The socket results concern the main player's own windows: another
        // player's result is dropped.
        if (player != MainPlayer()) {
            CLogManager::Instance()->LogMessage(LOG_NOTICE, 13,
                                                u"GameClientBridge::ProcessLifeSkillItemCommand() 48/%d for another player dropped\n",
                                                int32_t(byCmdType));
            return -1;
        }
        // Tested after the player check, so a result for another player is logged and dropped
        // whether the mount manager exists or not.
        if (!CItemMountManager::Exists()) return -1;
        CItemMountManager* mount = CItemMountManager::Instance();
        if (byCmdType == 4) return mount->S2CItemPunchHole(message);
        if (byCmdType == 5) return mount->S2CItemMountStone(message);
        return mount->S2CItemDismountStone(message);
    }
    case 7: return player->S2CSiegeManufact(message);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"DEBUG:ProcessLifeSkillItemCommand() byCmdType", byCmdType,
                                       false);
    }
    K_GUARD_END(u"GameClientBridge::ProcessLifeSkillItemCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_LifeSkillItem, GameClientBridge, ProcessLifeSkillItemCommand);

int GameClientBridge::ProcessItemFunctionCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    switch (byCmdType) {
    // The handler works in three switches. This one takes rows that need no player or find theirs
    // in another way, the second turns away unknown rows, and the third serves those that act on
    // the player named in the payload.
    case 14: return CItemManager::Exists() ? CItemManager::Instance()->S2CGetItemExtension(message) : -1;
    case 18: return CItemManager::Exists() ? CItemManager::Instance()->S2CUpdateAccountPlayerName(message) : -1;
    case 19: {
        // The first byte picks the record; the operations read it whole.
        SByteRecord kind;
        CMessageReader head(message);
        if (!ReadRecord(head, kind)) return -1;
        // Kind 0 is for the main player only, so no actor is looked up.
        if (kind.byValue == 0)
            return MainPlayer() ? MainPlayer()->S2CBeginSexTransform(message) : -1;
        // An unknown kind counts as handled: it gives 0 and at most a debug line, not the -1 of an
        // unreadable record.
        if (kind.byValue != 1) {
            DebugLine(u"Debug：bySubType=", kind.byValue);
            return 0;
        }
        // Kind 1 can concern any player found from the payload. The lookup passes 4 as its second
        // argument, where the other rows leave it at the default.
        KPlayerBase* player = AsPlayer(FindPayloadActor(message, 4));
        return player ? player->S2CSetSexTransform(message) : -1;
    }
    case 28: {
        SByteRecord forgot;
        if (!ReadRecord(message, forgot)) return -1;
        // Other values show no message, but the dialog is hidden all the same and the row still
        // returns 0.
        if (forgot.byValue == 1) CStringInfoManager::Instance()->ShowGameMessage(18895);
        else if (forgot.byValue == 0) CStringInfoManager::Instance()->ShowGameMessage(18894);
        HideDialog(kSingleLifeSkillForgetDlg);
        // Called on the normal path too. Its result is dropped, so the row counts as handled.
        ReportUnknownSubCommand(eUnknownSub_DebugLine, u"DEBUG:EIBT_SingleLifeSkillForget", byCmdType, false);
        return 0;
    }
    // This row and the next two read nothing from the payload: they report the sub command and
    // return 0.
    case 29: ReportUnknownSubCommand(eUnknownSub_DebugLine, u"DEBUG:EIBT_PetPotential", byCmdType, false); return 0;
    case 30: ReportUnknownSubCommand(eUnknownSub_DebugLine, u"DEBUG:EIBT_HpPotential", byCmdType, false); return 0;
    case 31: ReportUnknownSubCommand(eUnknownSub_DebugLine, u"DEBUG:EIBT_MpPotential", byCmdType, false); return 0;
    default: break;
    }
    // Unknown rows are sorted out before the player lookup. The other way round, one without a
    // valid player would give -1 and never be reported.
    switch (byCmdType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
    case 9:
    case 13:
    case 16:
    case 24: break;
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"DEBUG:ProcessItemFunctionCommand() byCmdType", byCmdType,
                                       false);
    }
    KPlayerBase* player = AsPlayer(FindPayloadActor(message));
    if (!player) return -1;
    // Rows 0, 1, 2 and 24 carry a colour kind, and only they use colorType below.
    const bool colour = byCmdType <= 2 || byCmdType == 24;
    // A dye's colour kind picks the record; the operations read it whole.
    SObjectByteRecord dye;
    CMessageReader head(message);
    // The record is read only for colour rows, so a payload too short for it does not turn away
    // the others, such as 4 or 8.
    if (colour && !ReadRecord(head, dye)) return -1;
    const uint8_t colorType = colour ? dye.byValue : 0;
    switch (byCmdType) {
    case 0:
        // The colour rows share one pattern: kind 0 starts the choice, 2 applies the result, and
        // anything else, such as 1, gives a debug line and 0.
        if (colorType == 0) return player->S2CSelectHorseColor(message);
        if (colorType == 2) return player->S2CSetHorseColor(message);
        DebugLine(u"Debug：EIBT_PetColorDye byColorType=", colorType);
        return 0;
    case 1:
        if (colorType == 0) return player->S2CSelectHairColor(message);
        if (colorType == 2) return player->S2CSetHairColor(message);
        DebugLine(u"Debug：EIBT_PetColorDye byColorType=", colorType);
        return 0;
    case 2:
        if (colorType == 0) return player->S2CCutCoiffure(message);
        if (colorType == 2) return player->S2CSetCoiffure(message);
        DebugLine(u"Debug：bySubType=", colorType);
        return 0;
    case 3: return player->S2CCartTemp(message);
    case 4: return player->S2CWarpToActor(message);
    case 8: return player->S2CIBUseResult(message);
    case 9: return player->S2CSetMotionRes(message);
    case 13: return player->S2CUpdateRentItem(message);
    case 16: return player->S2CGetKeyPadNum(message);
    // A row let through by the list above but given no case here would land in this branch and be
    // handled as a cloak dye.
    default:  // 24
        if (colorType == 0) return player->S2CSelectGuildCloakColor(message);
        if (colorType == 2) return player->S2CSetGuildCloakColor(message);
        DebugLine(u"Debug：EIBT_GuildCloakColorDye byColorType=", colorType);
        return 0;
    }
    K_GUARD_END(u"GameClientBridge::ProcessItemFunctionCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_ItemFunction, GameClientBridge, ProcessItemFunctionCommand);

int GameClientBridge::ProcessRentServiceCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    // The player must be found through AsMainPlayer, where other handlers accept the result of
    // AsPlayer.
    if (!player) return -1;
    switch (byCmdType) {
    case 0: return player->S2CUpdateRentService(message);
    case 1: return player->S2CUpdateAllRentService(message);
    case 2: return player->S2CUpdateAccRentService(message);
    case 3: return player->S2CUpdateAllAccRentService(message);
    // Unknown sub commands give -1 without a report here, unlike those of the storage and backpack
    // handlers.
    default: return -1;
    }
    K_GUARD_END(u"GameClientBridge::ProcessRentServiceCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_RentService, GameClientBridge, ProcessRentServiceCommand);

int GameClientBridge::ProcessSerialItemCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    if (!player) return -1;
    const int32_t n = int32_t(message.Size());
    CStringInfoManager* strings = CStringInfoManager::Instance();
    switch (byCmdType) {
    case 12: {
        SSerialNumberHistoryPage page;
        const char16_t* why = u"";
        // The page is parsed as a whole before any dialog is touched, so a bad one leaves the
        // shown history as it was. The parser's reason goes to the log.
        if (!page.Parse(message.Data(), message.Size(), &why)) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kItemHandlerLogCategory,
                                                u"GameClientBridge::ProcessSerialItemCommand() history page of %d bytes "
                                                u"dropped: %s\n",
                                                n, why);
            return -1;
        }
        KOrvanSerialNumberHistoryDlg* history = KOrvanSerialNumberHistoryDlg::Find();
        // With no history dialog the page is dropped, and this counts as handled, not as an error.
        if (!history) return 0;
        // Only a hidden dialog is brought up. A visible one just gets the new page, so turning
        // pages does not close other windows.
        if (history->IsHidden()) {
            KWindowManager::Instance()->HideAllExclusiveDialog(0);
            KWindowManager::Instance()->ShowDialog(eShow_Show, kSerialNumberHistoryDlg, 0);
        }
        history->UpdatePageData(page);
        return 0;
    }
    case 27: {
        SGiftPackRecord pack;
        if (!ReadRecord(message, pack)) return -1;
        // A non-zero byKept ends here: the message is accepted, and the dialog is neither filled
        // nor opened.
        if (pack.byKept != 0) return 0;
        // Null when the dialog is missing and also when it is of another class, and both cases
        // return 0.
        auto* gift = dynamic_cast<KOrvanGiftPackDlg*>(Dialog(kGiftPackDlg));
        if (!gift) return 0;
        // The contents are set before the dialog is shown, so it never appears with the previous
        // pack.
        gift->UpdateData(pack);
        if (gift->IsHidden()) {
            // Another exclusive window would refuse it: those go first.
            KWindowManager::Instance()->HideAllExclusiveDialog(0);
            KWindowManager::Instance()->ShowDialog(eShow_Show, kGiftPackDlg, 0);
        }
        return 0;
    }
    case 22: {
        SObjectByteRecord done;
        if (!ReadRecord(message, done)) return -1;
        // Only 1 is acted on. Other values return 0, with the input dialog left open and no
        // message shown.
        if (done.byValue != 1) return 0;
        strings->ShowGameMessage(19451);
        // The same steps that AnswerBoxByByte takes for 31: hide the input dialog, then open a box
        // with code 43.
        KOrvanSerialNumberInputDlg::Hide();
        OpenAnswerBox(player, 19451, 43);
        return 0;
    }
    case 16: {
        SSerialNumberResultRecord answer;
        if (!ReadRecord(message, answer)) return -1;
        const uint8_t result = answer.byResult;
        const uint8_t which = answer.byAnswerBox;
        // Stays 0 when no branch below knows the result, which is how the unknown ones are told
        // apart.
        uint32_t id = 0;
        int32_t box = 0;  // 0 by byte 9, 1 none, 2 code 69, 3 the gift pack's step
        if (result == 0 || (result >= 17 && result <= 31)) id = 19450;
        else if (result == 1) id = 19452;
        else if (result >= 9 && result <= 16) {
            static constexpr uint32_t kIds[] = {19457, 19453, 19454, 19455, 19458, 19459, 19456, 19460};
            // The table holds eight ids for the results 9 to 16, so the index runs from 0 to 7:
            // result 10 reads entry 1, which is 19453. Its order is not ascending, so it cannot be
            // replaced by a sum as for 32 to 34, where 33 gives 19907.
            id = kIds[result - 9];
        } else if (result >= 32 && result <= 34) id = 19906 + (result - 32);
        else if (result == 35) { id = 19384; box = 1; }
        else if (result == 36) { id = 19383; box = 3; }
        else if (result == 37) { id = 19381; box = 1; }
        else if (result == 38) { id = 19454; box = 2; }
        // Results 2 to 8 and those above 38 come here. They are logged and refused before any
        // message or box is shown.
        if (id == 0) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, kItemHandlerLogCategory,
                                                u"GameClientBridge::ProcessSerialItemCommand()  byResult=%d\n",
                                                int32_t(result));
            return -1;
        }
        // Only result 36 comes here. A visible gift pack dialog is hidden, a hidden one makes the
        // player toggle the NPC view instead, and without the dialog neither happens. The message
        // below is shown in all three cases.
        if (box == 3) {
            if (KDialogBase* gift = Dialog(kGiftPackDlg)) {
                if (!gift->IsHidden())
                    KWindowManager::Instance()->ShowDialog(1, kGiftPackDlg, 0);
                else
                    player->ToggleNpcFuncView(2, 73, 0);
            }
        }
        strings->ShowGameMessage(id);
        if (result >= 17 && result <= 31 && IsDebugOutputOn()) {
            uint32_t second = 0;
            // Results 17 to 31 share one public message, and this second one tells them apart in
            // debug output. The ids run in two blocks: 20 to 25 give 19464 to 19469, and 26 to 31
            // give 19900 to 19905.
            if (result == 17) second = 19463;
            else if (result == 18) second = 19461;
            else if (result == 19) second = 19462;
            else if (result <= 25) second = 19464 + (result - 20);
            else second = 19900 + (result - 26);
            strings->ShowGameMessage(second);
        }
        // Only boxes 0 and 2 open an answer box here. Result 38 uses code 69 whatever byAnswerBox
        // holds, while 35, 36 and 37 show their message alone.
        if (box == 0) AnswerBoxByByte(player, which, id);
        else if (box == 2) OpenAnswerBox(player, id, 69);
        return 0;
    }
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessSerialItemCommand() ERROR byCmdType=",
                                       byCmdType);
    }
    K_GUARD_END(u"GameClientBridge::ProcessSerialItemCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_SerialItem, GameClientBridge, ProcessSerialItemCommand);

int GameClientBridge::ProcessDicePickItemCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    switch (byCmdType) {
    case 0: return player->DicePickItem(message);
    case 1: return player->S2CDicePickItemRes(message);
    // An unknown sub command is ignored with 0 and no report, so only a missing main player gives
    // -1 in this handler itself.
    default: return 0;
    }
    K_GUARD_END(u"GameClientBridge::ProcessDicePickItemCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_DicePickItem, GameClientBridge, ProcessDicePickItemCommand);
