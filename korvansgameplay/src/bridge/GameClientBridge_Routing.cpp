// The receivers of the server's messages by main type (1 to 96).
//
// Each row names the receiver of its main type, how it is called and the
// feature switch that gates it. A row whose receiver belongs to a feature
// not built yet names it and drops the message with a log line; the
// connection stays. Main types without a row close the connection: the
// stream is no longer trusted.
#include <array>

#include "activity/ActivityManager.h"
#include "chat/BlacksManager.h"
#include "chat/ChatManager.h"
#include "chat/ChatRoomManager.h"
#include "activity/EveryDayActivityManager.h"
#include "chat/FriendsManager.h"
#include "bridge/GameClientBridge.h"
#include "pvp/GuildContestManager.h"
#include "guild/GuildManager.h"
#include "core/KException.h"
#include "mail/MailManager.h"
#include "mail/MarriageManager.h"
#include "core/SysFunctionManager.h"

namespace {

// All receivers are called as (bridge, sub command, message block, payload
// length); the row's function turns that into the receiver's own form.
using Receiver = int (*)(GameClientBridge& bridge, uint8_t sub, CMessageBlock* block, int32_t length);

struct SMainTypeRoute {
    const char16_t* receiver = nullptr;  // null: no receiver; the connection closes
    Receiver call = nullptr;             // null: not built yet; dropped with a log line
    int32_t gate = -1;                   // number of the feature switch, or -1
};

constexpr int kLastRoutedMainType = 96;
using RouteTable = std::array<SMainTypeRoute, kLastRoutedMainType + 1>;

// A feature switch; off while the switches are not loaded.
bool SwitchOn(int32_t number) {
    const CFunctionOption* options = CSysFunctionManager::Instance()->m_pFunctionOption;
    return options && options->GetValue(number) != 0;
}

RouteTable BuildRoutes() {
    RouteTable t{};
    auto pending = [&t](int mainType, const char16_t* receiver, int32_t gate = -1) { t[size_t(mainType)] = {receiver, nullptr, gate}; };
    auto built = [&t](int mainType, const char16_t* receiver, Receiver call, int32_t gate = -1) {
        t[size_t(mainType)] = {receiver, call, gate};
    };

    // The connection's own messages after the handshake: nothing to do.
    built(1, u"GameClientBridge::Connection", [](GameClientBridge&, uint8_t, CMessageBlock*, int32_t) { return 0; });
    pending(3, u"GameClientBridge::ProcessLogoutCommand");
    pending(7, u"GameClientBridge::ProcessSpawnCommand");
    pending(8, u"GameClientBridge::ProcessDestroyKActorCommand");
    pending(9, u"GameClientBridge::ProcessGameInfoCommand");
    built(20, u"CChatManager::CS2CProcRecvChatCommand", [](GameClientBridge&, uint8_t sub, CMessageBlock* b, int32_t n) {
        return CChatManager::Instance()->CS2CProcRecvChatCommand(sub, b->rd_ptr(), n);
    });
    built(21, u"CChatRoomManager::ProcRecvChatRoomCommand", [](GameClientBridge&, uint8_t sub, CMessageBlock* b, int32_t n) {
        return CChatRoomManager::Instance()->ProcRecvChatRoomCommand(sub, b, n);
    });
    pending(22, u"CTeamManager::ProcRecvTeamCommand");
    pending(23, u"CRAIDManager::ProcRecvRaidCommand");
    built(24, u"CMailManager::ProcessMailCommand", [](GameClientBridge&, uint8_t sub, CMessageBlock* b, int32_t n) {
        return CMailManager::Instance()->ProcessMailCommand(sub, b->rd_ptr(), n);
    });
    built(25, u"CFriendsManager::ProcRecvFriendCommand", [](GameClientBridge&, uint8_t sub, CMessageBlock* b, int32_t n) {
        return CFriendsManager::Instance()->ProcRecvFriendCommand(sub, b->rd_ptr(), n);
    });
    built(26, u"CGuildManager::ProcRecvGuildCommand", [](GameClientBridge&, uint8_t sub, CMessageBlock* b, int32_t n) {
        return CGuildManager::Instance()->ProcRecvGuildCommand(sub, b, n);
    });
    built(27, u"CBlacksManager::ProcRecvBlackCommand", [](GameClientBridge&, uint8_t sub, CMessageBlock* b, int32_t n) {
        return CBlacksManager::Instance()->ProcRecvBlackCommand(sub, b->rd_ptr(), n);
    });
    // Not gated: the switch picks one of the two item-mall receivers.
    built(28, u"CIBShopManager", [](GameClientBridge&, uint8_t sub, CMessageBlock*, int32_t n) {
        if (SwitchOn(FO_ENABLENEWIBSHOPUI))
            return GameClientBridge::DropUnbuiltReceiver(u"CIBShopManager::ProcRecvNewIBCommand", 28, sub, n);
        return GameClientBridge::DropUnbuiltReceiver(u"CIBShopManager::ProcRecvIBCommand", 28, sub, n);
    });
    pending(29, u"GameClientBridge::ProcessBattleGroundCommand");
    pending(30, u"GameClientBridge::ProcessBulletinCommand");
    pending(31, u"GameClientBridge::ProcessDNACommand");
    pending(32, u"GameClientBridge::ProcessDeityKeyCommand");
    pending(33, u"GameClientBridge::ProcessMonsterCollectCommand");
    pending(34, u"GameClientBridge::ProcessWarpCommand");
    pending(35, u"GameClientBridge::ProcessMoveCommand");
    pending(36, u"GameClientBridge::ProcessUpdateInfoCommand");
    pending(37, u"GameClientBridge::ProcessInstanceCommand");
    pending(38, u"GameClientBridge::ProcessLifeSkillCommand");
    pending(39, u"GameClientBridge::ProcessGatherCommand");
    pending(41, u"GameClientBridge::ProcessP2PTradeCommand");
    pending(42, u"GameClientBridge::ProcessSkillCommand");
    pending(43, u"GameClientBridge::ProcessSkill2Command");
    pending(44, u"GameClientBridge::ProcessStorageCommand");
    pending(45, u"GameClientBridge::ProcessNonPackCommand");
    pending(46, u"GameClientBridge::ProcessBackpackCommand");
    pending(47, u"GameClientBridge::ProcessStallItemCommand");
    pending(48, u"GameClientBridge::ProcessLifeSkillItemCommand");
    pending(49, u"GameClientBridge::ProcessRepairEquipCommand");
    pending(50, u"GameClientBridge::ProcessItemFunctionCommand");
    pending(51, u"GameClientBridge::ProcessUICommand");
    pending(52, u"GameClientBridge::ProcessRentServiceCommand");
    pending(53, u"GameClientBridge::ProcessSocialMotionCommand");
    pending(54, u"GameClientBridge::ProcessNPCTalkCommand");
    pending(55, u"GameClientBridge::ProcessNPCTradeCommand");
    pending(56, u"GameClientBridge::ProcessMissionCommand");
    pending(58, u"CAuctionHouseManager::ProcRecvAHCommand");
    pending(59, u"GameClientBridge::ProcessSerialItemCommand");
    pending(60, u"GameClientBridge::ProcessShowSloganCommand");
    pending(61, u"GameClientBridge::ProcessPVPCommand");
    pending(62, u"CTeamSignManager::ProcRecvTeamSignCommand");
    pending(63, u"GameClientBridge::ProcessEntitleCommand");
    pending(64, u"GameClientBridge::ProcessBroadcastCommand");
    pending(65, u"GameClientBridge::ProcessMobControlCommand");
    pending(66, u"GameClientBridge::ProcessSearchTeamCommand");
    built(67, u"CActivityManager::ProcessActivityCommand", [](GameClientBridge&, uint8_t sub, CMessageBlock* b, int32_t n) {
        return CActivityManager::Instance()->ProcessActivityCommand(sub, b, n);
    });
    pending(68, u"GameClientBridge::ProcessGameTimeLimitCommand");
    built(69, u"CGuildContestManager::ProcessGuildContestCommand", [](GameClientBridge&, uint8_t sub, CMessageBlock* b, int32_t n) {
        return CGuildContestManager::Instance()->ProcessGuildContestCommand(sub, b, n);
    });
    pending(70, u"KPlayerBase::S2CGMCmd");
    pending(73, u"GameClientBridge::ProcessSystemCommand");
    pending(74, u"GameClientBridge::ProcessRankGameCommand");
    pending(75, u"GameClientBridge::ProcessGuideCommand");
    pending(76, u"GameClientBridge::ProcessCountryWarCommand", FO_ENABLECOUNTRYWAR);
    pending(77, u"GameClientBridge::ProcessDomesticAffairsCommand", FO_ENABLEDOMESTICAFFAIRS);
    pending(78, u"GameClientBridge::ProcessFootholdWarCommand", FO_ENABLEFOOTHOLDWAR);
    pending(79, u"GameClientBridge::ProcessSignCommand", FO_ENABLESIGN);
    pending(81, u"GameClientBridge::ProcessSocialNetworkCommand", FO_ENABLEFACEBOOKCONNECT);
    pending(82, u"GameClientBridge::ProcessPetCommand");
    pending(83, u"GameClientBridge::ProcessGuildSkillCommand");
    built(
        85, u"CEveryDayActivityManager::ProcessEveryDayActivityCommand",
        [](GameClientBridge&, uint8_t sub, CMessageBlock* b, int32_t n) {
            return CEveryDayActivityManager::Instance()->ProcessEveryDayActivityCommand(sub, b, n);
        },
        FO_ENABLEGAMEACTIVESYSTEM);
    built(86, u"CMarriageManager::ProcessMarriageCommand", [](GameClientBridge&, uint8_t sub, CMessageBlock* b, int32_t n) {
        return CMarriageManager::Instance()->ProcessMarriageCommand(sub, b->rd_ptr(), n);
    });
    pending(87, u"KPlayerBase::S2CProcessRoleOfObservationCmd", FO_ENABLESHOWOTHERINFO);
    for (int littleGame : {90, 92, 94, 95, 96}) pending(littleGame, u"GameClientBridge::ProcessActivityLittleGameCommand");
    pending(93, u"GameClientBridge::ProcessDicePickItemCommand");
    return t;
}

const RouteTable& Routes() {
    static const RouteTable table = BuildRoutes();
    return table;
}

}  // namespace

int GameClientBridge::DispatchMessage(uint8_t mainType, uint8_t byCmdType, CMessageBlock* block) {
    if (mainType > kLastRoutedMainType) return kNoReceiver;
    const SMainTypeRoute& route = Routes()[mainType];
    if (!route.receiver) return kNoReceiver;
    // A gated feature that is switched off: released without a call.
    if (route.gate >= 0 && !SwitchOn(route.gate)) return 0;
    const int32_t length = int32_t(block->length());
    if (!route.call) {
        DropUnbuiltReceiver(route.receiver, mainType, byCmdType, length);
        return -1;
    }
    K_GUARD_BEGIN
    return route.call(*this, byCmdType, block, length);
    K_GUARD_END(route.receiver)
}
