// The shared pop-up menu's entries (base/PopupMenuHooks.h, set here when
// the program loads): which entries a player menu or an item menu shows,
// from the game window manager's tables (hidden 0, usable 1, greyed 2; -1
// untouched = usable) and the main player's team, raid, guild, black list,
// marriage and items, and the menu data filled with them.
#include "base/NpcShopHooks.h"
#include "base/PlayerChatHooks.h"
#include "base/PlayerMailHooks.h"
#include "base/PopupMenuHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "base/MapRecords.h"
#include "guild/GuildManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/ItemAreaMain.h"
#include "pawn/KPawnBase.h"
#include "base/KPlayerFace.h"
#include "PopupMenuTarget.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KPopupMenu.h"
#include "ui/KWindowManager.h"

namespace {

// The instance type of the main player's current map (none without one).
int32_t PopupMapInstanceType(const KPlayerFace& main) {
    // The player is tested first because the map record is reached through him.
    return main && main.GetNowMapData() ? main.GetNowMapData()->m_eInstanceType : eMapInstanceType_None;
}

// Works in numbered steps: the first seven merge a table row picked by the situation, the later
// ones set single entries directly. The array belongs to the caller, who fills it with -1
// beforehand. New rows belong before step 8, so that the single settings still come last.
void CheckPlayerPopMenuShow(KOrvansWindowManager& windows, const SPopupMenuData& request, int32_t* states) {
    auto merge = [&windows, states](uint32_t table, int32_t id) {
        KOrvansWindowManager::MergePopMenuRow(states, windows.GetPlayerPopMenuShow(table, id),
                                              KOrvansWindowManager::kPlayerPopMenuSize);
    };
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const uint64_t target = request.TargetId();
    // Without a main player this is false, so the target is treated as somebody else.
    const bool self = main && main.GetObjectId() == target;
    const CTeamManager* team = CTeamManager::Instance();
    const CRAIDManager* raid = CRAIDManager::Instance();

    // 1. Team and raid situation.
    if (raid->IsRaidLeader()) {
        // For a raid leader the first match wins: himself 21, someone who can be invited 25,
        // another team's leader 22, then 23 for his own team and 24 for the rest. The leader flag
        // comes from the raid entry, so a request without one skips row 22.
        if (self)
            merge(0, 21);
        else if (raid->CanInvitation(target, request.m_strTargetName))
            merge(0, 25);
        else if (request.m_pRaidEntry && request.m_pRaidEntry->m_bTeamLeader)
            merge(0, 22);
        else
            merge(0, team->IsTeamMember(target) ? 23 : 24);
    } else if (!raid->IsInRaid()) {
        // Outside a raid, rows 0 to 6 are used: 0 or 1 without a team, 2 or 3 for a plain member,
        // and for a team leader 4 for himself, 6 for someone who can be invited and 5 for others.
        if (!team->IsInTeam())
            merge(0, self ? 0 : 1);
        else if (!team->IsLeader())
            merge(0, self ? 2 : 3);
        else if (self)
            merge(0, 4);
        else
            merge(0, team->CanInvitation(target, request.m_strTargetName) ? 6 : 5);
    } else if (!team->IsLeader()) {
        merge(0, self ? 7 : 8);
    } else {
        // The person is an offset added to the base row: 0 self, 1 own team, 2 others. A member of
        // the own team, with the invite authority but without the second one, gives rows 12 + 1 =
        // 13 and 15 + 1 = 16.
        const int32_t who = self ? 0 : (team->IsTeamMember(target) ? 1 : 2);
        merge(0, (raid->GetInviteAuthority() ? 12 : 9) + who);
        merge(0, (raid->GetAuthority2() ? 18 : 15) + who);
    }

    // 2-4. Guild: authority, then row 2 in every case (row 3 stays unpicked),
    // same guild, team kind.
    const CGuildManager* guild = CGuildManager::Instance();
    merge(1, guild->CheckAuthority(8) ? 1 : 0);
    merge(1, 2);
    // A guild mate: the guild member list, or a player of the world with
    // the main player's guild UID.
    KActor* inWorld = PopupTargetInWorld(request.TargetId());
    const KPlayerFace worldPlayer = inWorld && inWorld->GetActorKind() == KPawnBase::kPlayerActorKind
                                        ? KPlayerFace::Of(inWorld)
                                        : KPlayerFace();
    // The guild flag is required first, since two players without a guild could otherwise match by
    // equal guild ids. Kind 4 needs no actor, so a guild mate who is not in the world is
    // recognised too.
    const bool guildMate = guild->m_bHasGuild != 0 &&
                           (request.m_nUIKind == 4 || (worldPlayer && main && worldPlayer.GetGuildID() == main.GetGuildID()));
    merge(1, guildMate ? 4 : 5);
    // Without a team no row is merged here, not even the one for other team kinds.
    if (team->IsInTeam()) merge(1, team->GetTeamKind() == 1 ? 6 : 7);

    // 5. Black list.
    merge(2, SPlayerChatHooks::IsBlackListed(target) ? 1 : 0);
    // 6. Influence: a player of the world, while the main player's second
    // influence word is 0.
    const KPlayerFace influenced = KPlayerFace::Of(inWorld);
    if (main && influenced && main.GetInfluence(1) == 0)
        merge(3, influenced.GetInfluence(0) != main.GetInfluence(0) ? 1 : 0);
    // 7. Place of opening.
    merge(4, request.m_nUIKind);

    // 8. Chat-room invitation.
    if (self) KOrvansWindowManager::SetPopMenuState(states, 27, 0);
    const int32_t instanceType = PopupMapInstanceType(main);
    if (main) {
        const int32_t state = main.GetPlayerStateId();
        if (state == 5 || state == 7 || state == 9 || state == 12 || state == 17) KOrvansWindowManager::SetPopMenuState(states, 27, 2);
        if (instanceType == 1 || instanceType == 12) KOrvansWindowManager::SetPopMenuState(states, 27, 2);
        uint64_t admin = 0;
        // Without a room the entry is set usable. Inside one, it is usable for the room's admin
        // and greyed for others; when the admin cannot be determined, this step leaves the entry
        // alone.
        if (main.GetChatRoomId() < 1)
            KOrvansWindowManager::SetPopMenuState(states, 27, 1);
        else if (SPlayerChatHooks::ChatRoomAdmin(admin))
            KOrvansWindowManager::SetPopMenuState(states, 27, admin == main.GetObjectId() ? 1 : 2);
    } else {
        KOrvansWindowManager::SetPopMenuState(states, 27, 1);
    }

    // 9. Guild territory.
    if (guild->GetGuildLevel() < 3) {
        KOrvansWindowManager::SetPopMenuState(states, 29, 0);
        KOrvansWindowManager::SetPopMenuState(states, 30, 0);
    } else {
        KOrvansWindowManager::SetPopMenuState(states, 30, instanceType == 9 ? 1 : 2);
    }
    // 10. The proposal entry: a target of the world, while proposals are on.
    if (!main || !inWorld || !CSysFunctionManager::SwitchValue(FO_ENABLESWEETHEART)) return;
    int32_t marriage = 0;
    if (SPlayerMailHooks::IsSingle(marriage)) {
        // The low bit of the character type is the gender. Types 2 and 4 both have it clear, so
        // the proposal is greyed; for 2 and 5 the entry stays as the tables left it.
        if (influenced && (influenced.GetCharacterType() & 1) == (main.GetCharacterType() & 1))
            KOrvansWindowManager::SetPopMenuState(states, 4, 2);
        return;
    }
    // States other than 2 and 3 hide the entry, which agrees with UpdatePopupMenu having no
    // caption for them.
    if (marriage != 2 && marriage != 3) {
        KOrvansWindowManager::SetPopMenuState(states, 4, 0);
        return;
    }
    if (!team->IsInTeam()) {
        // Without a team the entry stays available for the partner and is greyed for anyone else.
        if (SPlayerMailHooks::PartnerId() != target) KOrvansWindowManager::SetPopMenuState(states, 4, 2);
        return;
    }
    KOrvansWindowManager::SetPopMenuState(states, 4, 2);
    // A team of kind 3 also greys entries 5 and 8, which become commands 6 and 9. These are the
    // two invitations PopupTeamInviteOrResult refuses for that kind.
    if (team->GetTeamKind() == 3) {
        KOrvansWindowManager::SetPopMenuState(states, 5, 2);
        KOrvansWindowManager::SetPopMenuState(states, 8, 2);
    }
}


// The item of an item-menu request: its id, stack count and dynamic flag 5;
// false when its slot is empty (the menu then merges nothing).
bool PopupMenuItem(const SPopupMenuData& request, uint32_t& itemId, int32_t& count, bool& flag5) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    // The results get defaults before any return, so they are defined even when the function
    // fails.
    itemId = 0;
    count = 1;
    flag5 = false;
    switch (request.m_dwItemMenuType) {
        case 0:
        case 1:
        case 2:
        case 4: {
            if (!main) return false;
            // Type 4 reads the storage; 0, 1 and 2 read the carried items.
            CItemAreaMain* area = request.m_dwItemMenuType == 4 ? main.GetStorageArea() : main.GetItemAreaMain();
            SPLAYERITEM head;
            if (area->GetItemByIdx_ITEM(request.m_nItemSlot, head) != CItemAreaMain::kFound) return false;
            itemId = head.GetItemID();
            count = head.GetCount();
            // Bit 5 of the third head byte: 0x20 gives true, 0xDF gives false.
            flag5 = (head.m_abyHead[2] >> 5) & 1;
            return true;
        }
        case 3: {
            // Shop goods are known by item id alone, so the count stays 1 and the flag stays
            // false. An id of 0 is still reported as success; the caller tests it.
            itemId = SNpcShopHooks::GoodsItem(request.m_nItemSlot & 0xFF);
            return true;
        }
        case 5: {
            // The equipment slot: the doll's lookup must find an item.
            CCompItemData* worn = nullptr;
            if (!main || main.GetDollEquip(request.m_nItemSlot, worn) != 100 || !worn) return false;
            itemId = worn->GetItemID();
            flag5 = (worn->Head().m_abyHead[2] >> 5) & 1;
            return true;
        }
        default:
            // An unknown type succeeds with id 0. The caller then skips the rows chosen by item
            // data and merges just the row of the menu type.
            return true;
    }
}


// Two sources are combined: rows of table 0 picked from the item's data and one row of table 1
// picked by the menu type. For an empty slot the states keep their initial -1, which
// UpdatePopupMenu shows as usable.
void CheckItemPopMenuShow(KOrvansWindowManager& windows, const SPopupMenuData& request, int32_t* states) {
    uint32_t itemId = 0;
    int32_t count = 1;
    bool flag5 = false;
    if (!PopupMenuItem(request, itemId, count, flag5)) return;
    const SITEMATTR* attr = nullptr;
    if (itemId && CItemManager::Exists() && CItemManager::Instance()->GetItemData(itemId, attr) == 0 && attr) {
        const KPlayerFace main = KPlayerFace::MainPlayer();
        // The type packs the gender in bit 0 and the race in the bits above: 5 is race 2 with
        // gender 1. Without a main player 0 is used.
        const uint8_t type = main ? main.GetCharacterType() : 0;
        // Each flag bit switches on one requirement: 0x20 race, 0x10 gender, 8 minimum level. With
        // flags 0x28, race 2 and level 30, a character of type 4 or 5 qualifies at level 30 but
        // not at 29. A clear bit means that requirement is not looked at.
        const bool usable = !((attr->dwItemUseFlag & 0x20) && attr->byRace != (type >> 1)) &&
                            !((attr->dwItemUseFlag & 0x10) && attr->byGender != (type & 1)) &&
                            !((attr->dwItemUseFlag & 8) && main && main.GetLev() < attr->byMinLev);
        const KPlayerFace player = KPlayerFace::MainPlayer();
        // Tells whether at least one item of an id is carried; without a player the answer is no.
        // It is used below for items 100009 and 100010.
        const auto holds = [player](uint32_t id) {
            return player && player.GetItemAreaMain()->GetTotalPushedByItemID(id) > 0;
        };
        const auto merge = [&windows, states](int32_t row) {
            KOrvansWindowManager::MergePopMenuRow(states, windows.GetItemPopMenuShow(0, row),
                                                  KOrvansWindowManager::kItemPopMenuSize);
        };
        const bool bindable = (attr->dwSystemFunctionFlag & 0x200) != 0;
        // Classes above 116 choose among rows 0 to 11, all others among rows 12 to 21. Rows 16 to
        // 21 play the same part as 6 to 11.
        if (attr->wClassify > 116) {
            merge(attr->byFunction >= 1 && attr->byFunction <= 89 && usable ? 0 : 1);
            merge((attr->dwUserFunctionFlag & 4) ? 3 : 2);
            // Needs both the item's flag and a stack of two or more, so a single piece gets row 5
            // whatever its flags say.
            merge((attr->dwSystemFunctionFlag & 8) && count >= 2 ? 4 : 5);
            // The dynamic flag decides which helper item is looked for: 100009 while it is clear,
            // 100010 once it is set. An item without the system flag gets row 7 without any
            // search.
            if (!bindable) merge(7);
            else if (!flag5) merge(holds(100009) ? 6 : 7);
            else merge(holds(100010) ? 8 : 9);
            merge((attr->dwUserFunctionFlag & 0x10) ? 11 : 10);
        } else {
            merge(usable ? 12 : 13);
            merge((attr->dwUserFunctionFlag & 4) ? 15 : 14);
            if (!bindable) merge(17);
            else if (!flag5) merge(holds(100009) ? 16 : 17);
            else merge(holds(100010) ? 18 : 19);
            merge((attr->dwUserFunctionFlag & 0x10) ? 21 : 20);
        }
    }
    // The menu type is itself the row number. This merge also happens for items whose data was not
    // found.
    KOrvansWindowManager::MergePopMenuRow(states, windows.GetItemPopMenuShow(1, int32_t(request.m_dwItemMenuType)),
                                          KOrvansWindowManager::kItemPopMenuSize);
}

// ---- building and showing ----


constexpr KColor kPopupUsableColor{0xFF, 0xFF, 0xFF, 0xFF};
constexpr KColor kPopupGreyColor{0x54, 0xC8, 0xC8, 0xC8};

// The class (wClassify) of the main player's backpack item at a slot, or -1.
int32_t PopupBackpackItemClass(int32_t slot) {
    const KPlayerFace main = KPlayerFace::MainPlayer();
    SPLAYERITEM head;
    // Each failure on the way gives -1, which cannot match the class the caller compares with.
    if (!main || main.GetItemAreaMain()->GetItemByIdx_ITEM(slot, head) != CItemAreaMain::kFound) return -1;
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(head.GetItemID(), attr) != 0 || !attr) return -1;
    return attr->wClassify;
}

// Without a string manager the result is an empty string, so a menu can still be built, with blank
// captions.
KBasicString PopupCaption(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The caption of a pick-up (0-2) or distribution (0-4) type; 0 for none.
uint32_t PopupPickupString(int32_t type) {
    static const uint32_t ids[3] = {10129, 10130, 10131};
    return type >= 0 && type < 3 ? ids[type] : 0;
}

// Type 3 has its own caption in a raid, and type 4 exists while the dice switch is on. A result of
// 0 tells the caller to leave the entry out.
uint32_t PopupDistributeString(int32_t type, bool raid) {
    switch (type) {
        case 0: return 10129;
        case 1: return 10130;
        case 2: return 10132;
        case 3: return raid ? 10135 : 10133;
        case 4: return CSysFunctionManager::SwitchValue(FO_ENABLEDICEALLOCATE) ? 10136 : 0;
        default: return 0;
    }
}


// Rebuilds the menu in a fixed order: work out the states, clear the old entries, add the new
// ones, then refresh the window. Without menu data or the game window manager it returns before
// clearing, so the old content remains.
void UpdatePopupMenu(SPopupMenuData& request) {
    KMenuItemData* menu = request.m_pMenuData;
    if (!menu || !KOrvansWindowManager::Exists()) return;
    KOrvansWindowManager& windows = *KOrvansWindowManager::Instance();
    constexpr int32_t kItemPopMenuSize = KOrvansWindowManager::kItemPopMenuSize;
    constexpr int32_t kPlayerPopMenuSize = KOrvansWindowManager::kPlayerPopMenuSize;
    // State number and colour are both derived from the one grey flag, so an entry cannot be drawn
    // grey while counting as usable.
    const auto add = [menu](int32_t cmd, const KBasicString& caption, int32_t p1, intptr_t p2, int32_t type,
                            int32_t check, bool grey) {
        return menu->AddMenuItem(cmd, caption, p1, p2, type, check, grey ? 2 : 1,
                                 grey ? kPopupGreyColor : kPopupUsableColor);
    };
    if (request.m_nMenuClass != 0) {
        int32_t states[kItemPopMenuSize];
        for (int32_t& s : states) s = -1;
        CheckItemPopMenuShow(windows, request, states);
        menu->Clear();
        // The position in this table is also the position in the state array, and the command is
        // that position plus 1. Position 3, for instance, becomes command 4, which
        // PopupItemCommand turns into a drop, so these rows must not be reordered.
        static const uint32_t captions[kItemPopMenuSize] = {19207, 19205, 16212, 19208, 19209, 19212,
                                                             19213, 19204, 19214, 19215, 19155, 19211};
        for (int32_t i = 0; i < kItemPopMenuSize; ++i) {
            if (states[i] == 0) continue;
            uint32_t caption = captions[i];
            bool grey = states[i] == 2;
            // Trade mode 2 changes the wording of entry 8; its command stays 9.
            if (i == 8 && SNpcShopHooks::TradeMode() == 2) caption = 19216;
            if (i == 10) {
                // This entry needs the feature switch and a backpack item of class 511. When both
                // hold, it is shown usable even if the tables greyed it; a hidden state has
                // already been skipped above.
                if (!CSysFunctionManager::SwitchValue(FO_ENABLEDEITYKEYELF) || PopupBackpackItemClass(request.m_nItemSlot) != 511)
                    continue;
                grey = false;
            }
            if (i == 11) grey = false;
            add(i + 1, PopupCaption(caption), 0, 0, 0, 0, grey);
        }
        if (KWindowManager::Exists()) KWindowManager::Instance()->RefreshPopupMenu();
        return;
    }

    int32_t states[kPlayerPopMenuSize];
    for (int32_t& s : states) s = -1;
    CheckPlayerPopMenuShow(windows, request, states);
    menu->Clear();
    int32_t hidden = 0;
    // Counts the entries the tables hide; entry 31 uses the count to see whether anything else is
    // left.
    for (int32_t s : states) hidden += s == 0;
    // The id travels in two parameters, low half first. RunPopupMenuChoice casts both back to
    // unsigned before joining them, so a negative value here does no harm.
    const int32_t idLow = int32_t(request.m_dwTargetIdLow);
    const intptr_t idHigh = intptr_t(request.m_dwTargetIdHigh);
    const CTeamManager* team = CTeamManager::Instance();
    const CRAIDManager* raid = CRAIDManager::Instance();
    const bool inRaid = raid->IsInRaid();
    // Loot rules are shown to anyone outside a raid, but inside one to its leader alone.
    const bool raidRule = !inRaid || raid->IsRaidLeader();
    const bool online = request.m_byTargetOnline != 0;
    const bool teamFull = team->IsTeamFull() != 0;
    const KBasicString& name = request.m_strTargetName;
    // A usable command: the target's ids and name.
    const auto command = [&](int32_t cmd, const KBasicString& caption, bool grey) {
        if (grey) {
            add(cmd, caption, idLow, idHigh, 0, 0, true);
        } else {
            add(cmd, caption, idLow, idHigh, 0, 0, false);
            menu->SetName(cmd, name);
        }
    };
    // The index is the entry's place in the state tables, not its command. Up to entry 10 the
    // command is the index plus 1; entries 11 and 12 then take up commands 12 to 19 for their
    // children, so entry 15 is command 22.
    for (int32_t i = 0; i < kPlayerPopMenuSize; ++i) {
        const int32_t state = states[i];
        if (state == 0) continue;
        const bool grey = state == 2;
        switch (i) {
            case 0:
                if (!CSysFunctionManager::SwitchValue(FO_ENABLESHOWOTHERINFO)) break;
                if (grey)
                    add(1, PopupCaption(16254), idLow, idHigh, 1, 0, true);
                else
                    command(1, PopupCaption(16254), false);
                break;
            // An offline target greys this entry, whereas entries 7 and 8 are dropped when they
            // would be usable but the target is offline.
            case 1: command(2, PopupCaption(16051), grey || !online); break;
            case 2: command(3, PopupCaption(16049), grey); break;
            case 3: command(4, PopupCaption(16075), grey); break;
            case 4: {
                if (!CSysFunctionManager::SwitchValue(FO_ENABLESWEETHEART)) break;
                // This inner state is the marriage state and hides the entry's own state; grey was
                // computed before it, so it still reflects the tables.
                int32_t state = 0;
                const bool single = SPlayerMailHooks::IsSingle(state);
                uint32_t caption = 0;
                if (single) caption = 13992;
                else if (state == 2) caption = 13417;
                else if (state == 3) caption = 13993;
                // Any other marriage state has no caption: the entry is left out.
                if (caption) command(5, PopupCaption(caption), grey);
                break;
            }
            case 5: command(6, PopupCaption(16047), grey || teamFull); break;
            case 6: command(7, PopupCaption(16046), grey); break;
            case 7:
                // A greyed entry stays visible for an offline target, since this test applies to
                // usable ones.
                if (!grey && !online) break;
                command(8, PopupCaption(16048), grey);
                break;
            case 8:
                if (!grey && !online) break;
                command(9, PopupCaption(16252), grey || teamFull);
                break;
            case 9: {
                // The caption is put together from two strings, the second being the one entry 6
                // uses.
                KBasicString caption = PopupCaption(5023);
                caption += PopupCaption(16046);
                command(10, caption, grey);
                break;
            }
            case 10: command(11, PopupCaption(16045), grey); break;
            case 11:
            case 12: {
                if (!raidRule) break;
                // The header has command 0 and exists to hold its children. They need it as a
                // parent, so without it none are added.
                SMenuItem* header = add(0, PopupCaption(i == 11 ? 10125 : 10126), 0, 0, 2, 0, false);
                if (!header) break;
                // The loot rules are the team's: the children carry no ids.
                if (i == 11) {
                    static const uint32_t children[3] = {10129, 10130, 10131};
                    for (int32_t c = 0; c < 3; ++c) {
                        // The current rule is marked with 2 and the others with 1. With pick-up
                        // type 1, commands 12, 13 and 14 get 1, 2 and 1.
                        menu->AddMenuItem(12 + c, header, PopupCaption(children[c]), 0, 0, 0,
                                          team->m_byPickupType == c ? 2 : 1, 1, kPopupUsableColor);
                        menu->SetName(12 + c, name);
                    }
                } else {
                    // The number of children follows the same switch as PopupDistributeString, so
                    // type 4 is not added when it has no caption.
                    const int32_t count = CSysFunctionManager::SwitchValue(FO_ENABLEDICEALLOCATE) ? 5 : 4;
                    for (int32_t c = 0; c < count; ++c) {
                        menu->AddMenuItem(15 + c, header, PopupCaption(PopupDistributeString(c, inRaid)), 0, 0, 0,
                                          team->m_byDistributeType == c ? 2 : 1, 1, kPopupUsableColor);
                        menu->SetName(15 + c, name);
                    }
                }
                break;
            }
            case 13:
            case 14: {
                if (!raidRule) break;
                // These two entries display the rule in force as plain text with command 0, joined
                // as the heading, a space and the current value. A type without a caption leaves
                // the entry out.
                const uint32_t current = i == 13 ? PopupPickupString(team->m_byPickupType)
                                                 : PopupDistributeString(team->m_byDistributeType, inRaid);
                if (!current) break;
                KBasicString caption = PopupCaption(i == 13 ? 10125 : 10126);
                caption += u" ";
                caption += PopupCaption(current);
                add(0, caption, 0, 0, 0, 0, false);
                break;
            }
            case 15:
                // No ids are stored, because command 22 asks its question without using the
                // target.
                add(22, PopupCaption(10007), 0, 0, 0, 0, grey);
                if (!grey) menu->SetName(22, name);
                break;
            case 16: command(23, PopupCaption(16263), grey); break;
            case 17: command(24, PopupCaption(16264), grey); break;
            case 18: command(25, PopupCaption(16265), grey); break;
            case 19:
                // The usable form carries the ids, since command 26 passes the id on when leaving;
                // the greyed form has zeros.
                if (grey)
                    add(26, PopupCaption(10127), 0, 0, 0, 0, true);
                else
                    command(26, PopupCaption(10127), false);
                break;
            case 20: command(27, PopupCaption(16266), grey); break;
            case 21: command(28, PopupCaption(16267), grey); break;
            case 22: command(29, PopupCaption(16050), grey); break;
            case 23: {
                // The five friend groups hang under one header and, unlike the loot rules, carry
                // the target's ids. The target's present group is marked with 2 and the others
                // with 0.
                SMenuItem* header = add(0, PopupCaption(16077), 0, 0, 2, 0, false);
                if (!header) break;
                static const uint32_t groups[5] = {16246, 16247, 16248, 16249, 16250};
                for (int32_t g = 0; g < 5; ++g) {
                    menu->AddMenuItem(30 + g, header, PopupCaption(groups[g]), idLow, idHigh, 0,
                                      request.m_dwFriendGroup == uint32_t(g) ? 2 : 0, 1, kPopupUsableColor);
                    menu->SetName(30 + g, name);
                    // Required for the move: the group number is read back from this parameter
                    // when commands 30 to 34 are carried out.
                    menu->SetItemParam(30 + g, g);
                }
                break;
            }
            case 24: command(35, PopupCaption(16087), grey); break;
            case 25: command(36, PopupCaption(16082), grey); break;
            case 26:
                // Following needs the target's actor in the world at this moment. Otherwise the
                // entry is left out, and a grey state from the tables has no effect here.
                if (PopupTargetInWorld(request.TargetId())) command(37, PopupCaption(16228), false);
                break;
            case 27: command(38, PopupCaption(16717), grey); break;
            case 28: CTeamSignManager::Instance()->UpdatePopupMenu(request); break;
            case 29: command(40, PopupCaption(18426), grey); break;
            case 30: command(41, PopupCaption(18427), grey); break;
            case 31:
                // Since entry 31 itself is not hidden at this point, a count of size - 1 means all
                // the others are, and a menu holding this entry alone is not wanted. Entries
                // dropped by switches or the online test are not in the count.
                if (hidden >= kPlayerPopMenuSize - 1) break;
                command(42, PopupCaption(16053), false);
                break;
            default: break;
        }
    }
    if (KWindowManager::Exists()) KWindowManager::Instance()->RefreshPopupMenu();
}

// Sets three hooks in one initialiser while the program loads. The hook signatures have no window
// manager, so the two lambdas fetch it at call time. They must stay without captures, or they
// would no longer convert to plain function pointers.
const bool g_bPopupMenuHooksSet =
    (SPopupMenuHooks::s_pfnCheckPlayerMenu =
         [](const SPopupMenuData& request, int32_t* states) {
             CheckPlayerPopMenuShow(*KOrvansWindowManager::Instance(), request, states);
         },
     SPopupMenuHooks::s_pfnCheckItemMenu =
         [](const SPopupMenuData& request, int32_t* states) {
             CheckItemPopMenuShow(*KOrvansWindowManager::Instance(), request, states);
         },
     SPopupMenuHooks::s_pfnUpdateMenu = &UpdatePopupMenu, true);

}  // namespace
