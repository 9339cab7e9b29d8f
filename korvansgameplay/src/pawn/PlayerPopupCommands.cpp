// Carrying out a clicked entry of the shared pop-up menu, a player's or an
// item's (base/PopupMenuHooks.h, set here when the program loads): the
// game window manager's CommonPopupMenuCallback asks through the face.
#include "bridge/GameClientBridge.h"
#include "base/NpcShopHooks.h"
#include "base/PlayerChatHooks.h"
#include "guild/PlayerGuildWindows.h"
#include "base/PlayerMailHooks.h"
#include "base/PopupMenuHooks.h"
#include "base/StateWindowHooks.h"
#include "bridge/GameMessage.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KOrvanDressUpDlg.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "pawn/KPlayerController.h"
#include "PopupMenuTarget.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

namespace {

// Turns one clicked menu entry into an action: a local window call, a manager request, a question
// box or a message. RunPopupMenuChoice is the way in, reached through the hook pointer that the
// last statement fills while the program loads. It hands item-menu choices to PopupItemCommand and
// switches on the command number for player menus. Those numbers are the ones UpdatePopupMenu
// gives its entries, so both sides must change together. Many conditions are tested again here,
// because the game state can change between opening the menu and clicking. Nothing is remembered
// between two choices.
constexpr uint16_t kPopupTargetRoleDialog = 0x11A;
constexpr uint32_t kPopupConfirmType = 24;
constexpr int32_t kPopupLegalTeamCommand = 19;
constexpr int32_t kPopupStateStall = 16;

// The message header then the 8-byte target id.
void PopupSendTargetView(uint64_t id) {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 87, 0);
    message.WriteU64(id);
    SendGameMessage(message, false);
}

// Chat-room invitation inside a room: by id (21/18) or by name (21/16).
void PopupSendChatRoomInvite(uint16_t room, uint64_t id, const KBasicString& name) {
    CMessageWriter message;
    // A non-zero id decides the form even when a name is given too; the name is then not looked
    // at.
    if (id != 0) {
        WriteProtoHeader(message, 2, 21, 18);
        message.WriteU16(room);
        message.WriteU16(0);
        message.WriteU64(id);
        SendGameMessage(message, false);
        return;
    }
    const int32_t length = name.Length();
    // A name that is too long is refused before a header is written, so nothing is sent. Cutting
    // it to fit could address a different player.
    if (length > KOrvansWindowManager::kChatRoomNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                            u"chat-room invitation refused: the name has %d units, at most %d fit\n",
                                            length, KOrvansWindowManager::kChatRoomNameUnits);
        return;
    }
    WriteProtoHeader(message, 2, 21, 16);
    message.WriteU16(room);
    message.WriteU16(0);
    // 17 units: the name, then zeros to the end (always terminated).
    for (int32_t i = 0; i <= KOrvansWindowManager::kChatRoomNameUnits; ++i)
        message.WriteU16(i < length ? uint16_t(name.c_str()[i]) : 0);
    SendGameMessage(message, false);
}

// The follow-mission notice after leaving a team or raid: 22 bytes, payload
// byte 1 = 7, every other byte 0.
void PopupSendFollowMissionNotice() {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 56, 2);
    // The payload is 1 + 1 + 16 = 18 bytes, which leaves 4 of the 22 for the header.
    message.WriteU8(0);
    message.WriteU8(7);
    message.WriteZeros(16);
    SendGameMessage(message, false);
}

// The caller picks both the class and the kind, and the two must belong together. The result may
// be null, and callers test it before use.
template <class D>
D* PopupDialog(uint16_t kind) {
    return KWindowManager::Find<D>(kind);
}

void PopupGameMessage(uint32_t id) {
    // Without a string manager the message is dropped silently, so callers need no test of their
    // own.
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

// Without a main player nothing is legal, so callers may pass an empty face. Team and raid
// invitations and leaving go through this test.
bool PopupLegal(const KPlayerFace& main) { return main && main.CheckIsLegalCommand(kPopupLegalTeamCommand); }

// A player found in the world: its actor, or null.
KPlayerFace PopupWorldPlayer(uint64_t id) {
    KActor* actor = PopupTargetInWorld(id);
    // An actor of another kind counts as not found, so callers have one test to make before asking
    // for a name.
    if (!actor || actor->GetActorKind() != KPawnBase::kPlayerActorKind) return KPlayerFace();
    return KPlayerFace::Of(actor);
}

// Team invitation (kind) by id, or by name when the id is 0.
void PopupTeamInvite(uint64_t id, const KBasicString& name, uint8_t kind) {
    if (id != 0)
        CTeamManager::Instance()->TeamInvitation(id, kind);
    else
        CTeamManager::Instance()->TeamInvitationByName(name, kind);
}

// The tests run from refusal to action: a team of kind 3 gets a message, an existing member gets a
// result notice, and what remains is invited if the command is legal at that moment.
void PopupTeamInviteOrResult(const KPlayerFace& main, uint64_t id, const KBasicString& name, uint8_t kind) {
    CTeamManager* team = CTeamManager::Instance();
    if (team->IsInTeam() && team->GetTeamKind() == 3) return PopupGameMessage(51023);
    if (team->IsTeamMember(id)) {
        // The notice needs the member's name, which is read from the actor in the world. If that
        // player is not in the world nothing is shown, and still no invitation goes out.
        if (const KPlayerFace target = PopupWorldPlayer(id)) team->TeamResult({6, target.GetName()});
        return;
    }
    if (PopupLegal(main)) PopupTeamInvite(id, name, kind);
}

// The raid counterpart of the team function above: someone already in the same raid gets result 7
// instead of an invitation. It has no test for the team kind.
void PopupRaidInviteOrResult(const KPlayerFace& main, uint64_t id, const KBasicString& name, uint8_t kind) {
    CRAIDManager* raid = CRAIDManager::Instance();
    if (raid->IsSameRAID(id)) {
        if (const KPlayerFace target = PopupWorldPlayer(id)) raid->RaidResult({7, target.GetName()});
        return;
    }
    if (!PopupLegal(main)) return;
    if (id != 0)
        raid->RaidInvitation(id, kind);
    else
        raid->RaidInvitationByName(name, kind);
}

// Trying on a backpack or storage slot's item in the dress-up window.
void PopupTryOn(CItemAreaMain* area, KDialogBase* source, int32_t slot) {
    KOrvanDressUpDlg* dressUp = PopupDialog<KOrvanDressUpDlg>(KOrvanDressUpDlg::kKind);
    if (!dressUp || !source || !area) return;
    SPLAYERITEM head;
    // An empty slot ends here, so the dress-up window keeps what it was showing.
    if (area->GetItemByIdx_ITEM(slot, head) != CItemAreaMain::kFound) return;
    dressUp->DressUp(head.GetItemID(), source, head.GetMergeID(), nullptr);
}

// The source says where the menu was opened and uses the same numbers PopupMenuItem switches on.
// It also decides which commands are accepted: a command that does not belong to the source falls
// through without effect.
void PopupItemCommand(const SPopupMenuChoice& choice, const SMenuItem& item) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const int32_t slot = item.m_nItemParam;
    // All three windows are looked up first and any of them may be null. Each branch tests the one
    // it needs, so a closed shop does not block a backpack command.
    auto* backpack = PopupDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind);
    auto* storage = PopupDialog<KOrvanStorageMainDlg>(KOrvanStorageMainDlg::kKind);
    KDialogBase* shop = SNpcShopHooks::OpenWindow();
    switch (choice.m_dwSource) {
        case 0:
        case 1:
        case 2: {
            const int32_t command = item.m_nCmdID;
            // Try-on is handled ahead of the rest because sources 0, 1 and 2 share it. After it,
            // source 2 accepts just command 8 and source 1 accepts nothing more.
            if (command == 10) {
                if (main) PopupTryOn(main.GetItemAreaMain(), backpack, slot);
                return;
            }
            if (!backpack) return;
            if (choice.m_dwSource == 2) {
                if (command == 8) backpack->OnSell2Npc4Real(slot);
                return;
            }
            if (choice.m_dwSource != 0) return;
            switch (command) {
                case 1:
                    // Commands 1 and 2 end in the same call, but 1 is refused while the main
                    // player's state id is 16, and also without a main player.
                    if (main && main.GetPlayerStateId() != kPopupStateStall) backpack->OnUsingItem4Real(slot);
                    break;
                case 2: backpack->OnUsingItem4Real(slot); break;
                case 4: backpack->OnDropItem4Real(slot); break;
                case 5: backpack->OnCutItem4Real(slot); break;
                case 6: backpack->OnCrystalize4Real(slot); break;
                case 7: backpack->OnItemKeyPadFunc4Real(slot); break;
                case 11: backpack->OnUseEmptyExpKey4Real(slot); break;
                default: break;
            }
            return;
        }
        case 3: {
            if (!shop) return;
            // The goods index is the low byte of the slot, for example 0x0103 gives 3.
            // PopupMenuItem masks the same way, so the menu and the purchase refer to the same
            // goods.
            const int32_t index = slot & 0xFF;
            if (item.m_nCmdID == 9) {
                SNpcShopHooks::BuyGoods(SNpcShopHooks::GoodsItem(index), index, 1);
            } else if (item.m_nCmdID == 10) {
                if (auto* dressUp = PopupDialog<KOrvanDressUpDlg>(KOrvanDressUpDlg::kKind))
                    dressUp->DressUp(SNpcShopHooks::GoodsItem(index), shop, 0, nullptr);
            }
            return;
        }
        case 4:
            if (item.m_nCmdID == 10) {
                if (main) PopupTryOn(main.GetStorageArea(), storage, slot);
                return;
            }
            if (!storage) return;
            if (item.m_nCmdID == 4) storage->OnDropItem4Real(slot);
            if (item.m_nCmdID == 5) storage->OnCutItem4Real(slot);
            return;
        case 5: {  // an equipment slot of the character window's role page
            // The switch decides which kind of character window is looked up; both kinds are then
            // used through KOrvanCharStateDlg.
            const uint16_t kind = CSysFunctionManager::SwitchValue(FO_ENABLEEXTNEWGAMEUI) ? KOrvanCharStateExtendDlg::kKind
                                                                              : KOrvanCharStateDlg::kKind;
            auto* character = PopupDialog<KOrvanCharStateDlg>(kind);
            KRolePage* page = character ? character->GetRolePage() : nullptr;
            if (!page) return;
            if (item.m_nCmdID == 3) {
                page->OnUsingEquip4Show(slot);
                return;
            }
            if (item.m_nCmdID != 10 || !main) return;
            // Try on what is worn: the item's own equipment position decides
            // which worn record the dress-up window gets.
            CCompItemData* worn = nullptr;
            // The clicked position is a view position and must be translated to the real slot
            // first. The lookup counts as successful when it returns 100 and also fills the
            // pointer.
            if (main.GetDollEquip(page->TransRegionView2Real(slot), worn) != 100 || !worn) return;
            const SITEMATTR* attr = nullptr;
            if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(worn->GetItemID(), attr) != 0 || !attr)
                return;
            CCompItemData* placed = nullptr;
            // Second lookup: the class of the clicked item is turned into a doll index, and the
            // item found there is the one tried on. It can be the clicked item itself or another
            // one.
            if (main.GetDollEquip(CItemManager::TransEquipClassify2Index(attr->wClassify), placed) != 100 || !placed)
                return;
            if (auto* dressUp = PopupDialog<KOrvanDressUpDlg>(KOrvanDressUpDlg::kKind))
                dressUp->DressUp(placed->GetItemID(), character, placed->GetMergeID(), nullptr);
            return;
        }
        default: return;
    }
}

void RunPopupMenuChoice(const SPopupMenuChoice& choice) {
    const SMenuItem* item = choice.m_pMenuItem;
    if (!item) return;
    // Class 0 is the player menu. The split must come before the switch, since the same numbers
    // mean other things in an item menu: 4 drops an item there and opens a question here.
    if (choice.m_nMenuClass != 0) return PopupItemCommand(choice, *item);

    // Joins the two halves that UpdatePopupMenu stored. The casts to uint32_t prevent sign
    // extension: with a high half of 5 and a low half of 0x80000001 the result is
    // 0x0000000580000001, while a sign-extended low half would overwrite the 5 with ones.
    const uint64_t id = (uint64_t(uint32_t(item->m_nParam2)) << 32) | uint32_t(item->m_nParam1);
    const KBasicString name = item->m_strName;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    CTeamManager* team = CTeamManager::Instance();
    CRAIDManager* raid = CRAIDManager::Instance();
    const int32_t command = item->m_nCmdID;
    switch (command) {
        case 1:
            if (!CSysFunctionManager::SwitchValue(FO_ENABLESHOWOTHERINFO)) break;
            if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kPopupTargetRoleDialog))
                KWindowManager::Instance()->ShowDialog(1, kPopupTargetRoleDialog, 0);
            // The request goes out whether or not the window was found above.
            PopupSendTargetView(id);
            break;
        case 2:
            SPlayerChatHooks::WhisperTo(name);
            break;
        case 3: SPlayerChatHooks::AddFriend(name); break;
        case 4: {
            // One question at a time: an engaged message box ends the command, as does an entry
            // without a name. Commands 22 and 35 make the same test for an engaged box.
            if (!main || main.IsMessageBoxEngaged() || name.Length() == 0) break;
            main.SetMessageBoxPending(1);
            // The answer needs the choice's parameter and then the id, low word first. For id
            // 0x0000000500000007 the words are the parameter, 7 and 5, 12 bytes in all. The
            // callback must read them in this order.
            const uint32_t data[3] = {uint32_t(choice.m_nParam), uint32_t(id), uint32_t(id >> 32)};
            KOrvansWindowManager::MessageBox(4512, name, nullptr, 0, kPopupConfirmType, main.Get(), &KPlayerFace::MessageDlgCallBack, 1, 1, 1, 0,
                       12, 0, data, int32_t(sizeof(data)), 0.0f, 0, 0, 0);
            break;
        }
        case 5: {
            if (!CSysFunctionManager::SwitchValue(FO_ENABLESWEETHEART)) break;
            if (!SPlayerMailHooks::HasProposeWindow()) break;
            int32_t state = 0;
            // The call also fills the state used below. A single player gets the proposal window;
            // otherwise the entry is a team invitation, possible while the main player has no
            // team.
            if (SPlayerMailHooks::IsSingle(state)) {
                SPlayerMailHooks::ShowProposeWindow(id);
            } else if (team->IsInTeam()) {
                PopupGameMessage(51023);
            } else if (PopupLegal(main)) {
                // State 2 invites with kind 4, any other state reaching this point with kind 3.
                PopupTeamInvite(id, name, state == 2 ? 4 : 3);
            }
            break;
        }
        // Commands 6 and 9 share one path and differ in the kind, 0 or 1. Commands 7 and 10 do the
        // same for the raid.
        case 6: PopupTeamInviteOrResult(main, id, name, 0); break;
        case 9: PopupTeamInviteOrResult(main, id, name, 1); break;
        case 7: PopupRaidInviteOrResult(main, id, name, 0); break;
        case 10: PopupRaidInviteOrResult(main, id, name, 1); break;
        case 8:
            if (CSysFunctionManager::SwitchValue(FO_ENABLEGUILD)) CGuildManager::Instance()->C2SAddGuildMember(name);
            break;
        case 11:
            // The main player is tested before his id is read, so the order of these conditions
            // matters. Trading with oneself is refused here.
            if (!CSysFunctionManager::SwitchValue(FO_ENABLEP2PTRADE) || id == 0 || !main || id == main.GetObjectId()) break;
            main.execC2SInvitePCTOPCTrade(id);
            break;
        case 12:
        case 13:
        case 14:
            // Commands 12 to 14 become pick-up types 0 to 2, the reverse of the 12 + c used when
            // the menu is built.
            SStateWindowHooks::ChangePickupType(uint8_t(command - 12));
            break;
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
            // Command 19 is type 4, which needs the dice switch; 15 to 18 become types 0 to 3
            // without it.
            if (command == 19 && !CSysFunctionManager::SwitchValue(FO_ENABLEDICEALLOCATE)) break;
            SStateWindowHooks::ChangeAllocateType(uint8_t(command - 15));
            break;
        case 22: {
            KDialogBase* state = SStateWindowHooks::StateWindow();
            // The state window receives the answer to this question, so without that window
            // nothing is asked.
            if (!state || !main || main.IsMessageBoxEngaged()) break;
            main.SetMessageBoxPending(1);
            KOrvansWindowManager::MessageBox(10003, nullptr, nullptr, 0, kPopupConfirmType, state, SStateWindowHooks::s_pfnTransformRaidAnswer, 1,
                       1, 1, 0, 0, 0, nullptr, 0, 0.0f, 0, 0, 0);
            break;
        }
        case 23: raid->SetTeamLeader(id, 1); break;
        case 24: raid->SetTeamLeader(id, 2); break;
        case 25: team->AssignNewLeader(id); break;
        case 26: {
            if (!PopupLegal(main)) break;
            if (raid->IsInRaid()) {
                const int32_t index = raid->QueryTeamIndexByMember(id);
                if (index < 0) break;  // not even the mission notice
                // The sign test must stay ahead of this cast, because -1 would become team index
                // 255.
                raid->LeaveRaid(id, uint8_t(index));
            } else if (team->IsInTeam()) {
                team->LeaveTeam(id);
            }
            // Depends on the mission target alone, so it is also reached when the player was in
            // neither a raid nor a team.
            if (main.GetFollowMissionTarget() != 0) PopupSendFollowMissionNotice();
            break;
        }
        case 27:
        case 28:
            // Command 27 takes the raid path in any case. Command 28 takes it for a raid leader
            // and otherwise removes the target from the team. In the raid path a target without a
            // team index is ignored.
            if (command == 27 || raid->IsRaidLeader()) {
                const int32_t index = raid->QueryTeamIndexByMember(id);
                if (index >= 0) raid->KickOutRAIDMember(id, uint8_t(index));
            } else {
                team->KickOutTeam(id);
            }
            break;
        case 29: SPlayerChatHooks::AskAddBlack(name); break;
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
            // The new group is read from the item's parameter, not worked out from the command
            // number. UpdatePopupMenu stores 0 to 4 there for commands 30 to 34.
            SPlayerChatHooks::MoveFriend(main ? main.GetObjectId() : 0, id, uint32_t(choice.m_nParam),
                                         uint32_t(item->m_nItemParam));
            break;
        case 37:
            if (main && main.GetController())
                if (auto* controller = main.GetMainController())
                    controller->StartFollow(id);
            break;
        case 38: {
            if (!CSysFunctionManager::SwitchValue(FO_ENABLECHATROOM) || !main) break;
            // A room id below 1 means the main player is in no room, so a new one is opened for
            // the target instead of sending an invitation.
            if (main.GetChatRoomId() < 1) {
                SPlayerMailHooks::OpenNewChatRoom(id, name);
                break;
            }
            // The message carries the room in 16 bits. Without this test 65537 would be cut to 1
            // and name another room.
            if (main.GetChatRoomId() > 0xFFFF) {
                CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                    u"chat-room invitation: room id %d out of range\n",
                                                    main.GetChatRoomId());
                break;
            }
            PopupSendChatRoomInvite(uint16_t(main.GetChatRoomId()), id, name);
            break;
        }
        case 39: CTeamSignManager::Instance()->LeaderRegisterTeamSign(item->m_nItemParam, id, 0); break;
        case 40: CGuildManager::Instance()->C2SGuildTerriorInvitation(name); break;
        case 41: CGuildManager::Instance()->C2SKickOutGuildTerriorInvitee(id); break;
        case 35: {  // expel a guild member, after a question
            const SGuildMemberInfo* member = SPlayerChatHooks::SocialGuildMember(id);
            if (!member || !main || main.IsMessageBoxEngaged()) break;
            // The authority is checked against the member's rank, which is why the member record
            // is needed first. The check must also precede the pending flag, or a refusal would
            // leave the flag set with no box open.
            if (!CGuildManager::Instance()->CheckAuthority(16, member->m_nRank)) break;
            main.SetMessageBoxPending(1);
            const uint32_t data[2] = {uint32_t(id), uint32_t(id >> 32)};
            KOrvansWindowManager::MessageBox(3016, name, nullptr, 0, kPopupConfirmType, main.Get(), &KPlayerFace::MessageDlgCallBack, 1, 1, 1, 0,
                       9, 0, data, int32_t(sizeof(data)), 0.0f, 0, 0, 0);
            break;
        }
        case 36: {  // the member's window, as the lock dialog
            const SGuildMemberInfo* member = SPlayerChatHooks::SocialGuildMember(id);
            if (!member) break;
            SPlayerGuildWindows::ShowMemberState(*member);
            break;
        }
        // Command 42, the last entry the player menu can hold, has no case and so simply ends
        // here.
        default: break;
    }
}

// The assignment is the purpose; the comma expression merely yields a value for the constant. It
// runs during static initialisation, and since everything here has internal linkage, this object
// file must be linked in explicitly if it ever moves into a static library.
const bool g_bPopupChoiceHooksSet = (SPopupMenuHooks::s_pfnRunChoice = &RunPopupMenuChoice, true);

}  // namespace
