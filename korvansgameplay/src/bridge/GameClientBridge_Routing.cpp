// The handlers of the server's messages by main type (1 to 96), as data.
//
// Each row names the handler of its main type and the feature switch that
// gates it; main type 28 names a second handler that its switch picks. The
// handlers attach themselves under these names from the files of the
// subsystems they serve (GAME_MESSAGE_HANDLER, bridge/GameMessage.h); this
// file knows none of them. Every row has its handler (CheckRoutes, run when
// a bridge opens); a row whose handler is detached (only tests detach one)
// drops the message with a NOTICE line and the connection stays. A main type without a
// row closes the connection: the stream is no longer trusted.
#include <array>
#include <string_view>

#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "GameMessageDispatchState.h"

namespace {

constexpr SMainTypeRoute kRoutes[] = {
    {1, u"GameClientBridge::ProcessConnectionCommand"},
    {3, u"GameClientBridge::ProcessLogoutCommand"},
    {7, u"GameClientBridge::ProcessSpawnCommand"},
    {8, u"GameClientBridge::ProcessDestroyKActorCommand"},
    {9, u"GameClientBridge::ProcessGameInfoCommand"},
    {20, u"CChatManager::CS2CProcRecvChatCommand"},
    {21, u"CChatRoomManager::ProcRecvChatRoomCommand"},
    {22, u"CTeamManager::ProcRecvTeamCommand"},
    {23, u"CRAIDManager::ProcRecvRaidCommand"},
    {24, u"CMailManager::ProcessMailCommand"},
    {25, u"CFriendsManager::ProcRecvFriendCommand"},
    {26, u"CGuildManager::ProcRecvGuildCommand"},
    {27, u"CBlacksManager::ProcRecvBlackCommand"},
    // Not gated: the switch picks one of the two item-mall receivers.
    {28, u"CIBShopManager::ProcRecvIBCommand", -1, FO_ENABLENEWIBSHOPUI, u"CIBShopManager::ProcRecvNewIBCommand"},
    {29, u"GameClientBridge::ProcessBattleGroundCommand"},
    {30, u"GameClientBridge::ProcessBulletinCommand"},
    {31, u"GameClientBridge::ProcessDNACommand"},
    {32, u"GameClientBridge::ProcessDeityKeyCommand"},
    {33, u"GameClientBridge::ProcessMonsterCollectCommand"},
    {34, u"GameClientBridge::ProcessWarpCommand"},
    {35, u"GameClientBridge::ProcessMoveCommand"},
    {36, u"GameClientBridge::ProcessUpdateInfoCommand"},
    {37, u"GameClientBridge::ProcessInstanceCommand"},
    {38, u"GameClientBridge::ProcessLifeSkillCommand"},
    {39, u"GameClientBridge::ProcessGatherCommand"},
    {41, u"GameClientBridge::ProcessP2PTradeCommand"},
    {42, u"GameClientBridge::ProcessSkillCommand"},
    {43, u"GameClientBridge::ProcessSkill2Command"},
    {44, u"GameClientBridge::ProcessStorageCommand"},
    {45, u"GameClientBridge::ProcessNonPackCommand"},
    {46, u"GameClientBridge::ProcessBackpackCommand"},
    {47, u"GameClientBridge::ProcessStallItemCommand"},
    {48, u"GameClientBridge::ProcessLifeSkillItemCommand"},
    {49, u"GameClientBridge::ProcessRepairEquipCommand"},
    {50, u"GameClientBridge::ProcessItemFunctionCommand"},
    {51, u"GameClientBridge::ProcessUICommand"},
    {52, u"GameClientBridge::ProcessRentServiceCommand"},
    {53, u"GameClientBridge::ProcessSocialMotionCommand"},
    {54, u"GameClientBridge::ProcessNPCTalkCommand"},
    {55, u"GameClientBridge::ProcessNPCTradeCommand"},
    {56, u"GameClientBridge::ProcessMissionCommand"},
    {58, u"CAuctionHouseManager::ProcRecvAHCommand"},
    {59, u"GameClientBridge::ProcessSerialItemCommand"},
    {60, u"GameClientBridge::ProcessShowSloganCommand"},
    {61, u"GameClientBridge::ProcessPVPCommand"},
    {62, u"CTeamSignManager::ProcRecvTeamSignCommand"},
    {63, u"GameClientBridge::ProcessEntitleCommand"},
    {64, u"GameClientBridge::ProcessBroadcastCommand"},
    {65, u"GameClientBridge::ProcessMobControlCommand"},
    {66, u"GameClientBridge::ProcessSearchTeamCommand"},
    {67, u"CActivityManager::ProcessActivityCommand"},
    {68, u"GameClientBridge::ProcessGameTimeLimitCommand"},
    {69, u"CGuildContestManager::ProcessGuildContestCommand"},
    {70, u"KPlayerBase::S2CGMCmd"},
    {73, u"GameClientBridge::ProcessSystemCommand"},
    {74, u"GameClientBridge::ProcessRankGameCommand"},
    {75, u"GameClientBridge::ProcessGuideCommand"},
    {76, u"GameClientBridge::ProcessCountryWarCommand", FO_ENABLECOUNTRYWAR},
    {77, u"GameClientBridge::ProcessDomesticAffairsCommand", FO_ENABLEDOMESTICAFFAIRS},
    {78, u"GameClientBridge::ProcessFootholdWarCommand", FO_ENABLEFOOTHOLDWAR},
    {79, u"GameClientBridge::ProcessSignCommand", FO_ENABLESIGN},
    {81, u"GameClientBridge::ProcessSocialNetworkCommand", FO_ENABLEFACEBOOKCONNECT},
    {82, u"GameClientBridge::ProcessPetCommand"},
    {83, u"GameClientBridge::ProcessGuildSkillCommand"},
    {85, u"CEveryDayActivityManager::ProcessEveryDayActivityCommand", FO_ENABLEGAMEACTIVESYSTEM},
    {86, u"CMarriageManager::ProcessMarriageCommand"},
    {87, u"KPlayerBase::S2CProcessRoleOfObservationCmd", FO_ENABLESHOWOTHERINFO},
    {90, u"GameClientBridge::ProcessActivityLittleGameCommand"},
    {92, u"GameClientBridge::ProcessActivityLittleGameCommand"},
    {93, u"GameClientBridge::ProcessDicePickItemCommand"},
    {94, u"GameClientBridge::ProcessActivityLittleGameCommand"},
    {95, u"GameClientBridge::ProcessActivityLittleGameCommand"},
    {96, u"GameClientBridge::ProcessActivityLittleGameCommand"},
};

constexpr int kLastRoutedMainType = 96;

// What the dispatcher reads of a main type, one entry each, dense: its row,
// and the handler Find answered for the name asked for last, kept while the
// attached handlers stay the same. Find compares names as text, once per
// attached handler, and the dispatcher asks for the same few names message
// after message; the names are the table's own (static texts), so the one
// that was asked for is known by its address. A row with neither gate nor
// picking switch always asks for its receiver, and is not read at all.
struct SRouted {
    const SMainTypeRoute* route = nullptr;  // null: no receiver (the connection closes)
    bool switched = false;                  // the row has a gate or a picking switch
    uint64_t generation = 0;                // of the handler kept; 0: none kept
    const char16_t* asked = nullptr;        // the name asked for last
    GameMessageReceiverFn call = nullptr;   // what Find answered for it
};

constexpr std::array<SRouted, kLastRoutedMainType + 1> RoutedIndex() {
    std::array<SRouted, kLastRoutedMainType + 1> index{};
    for (const SMainTypeRoute& row : kRoutes)
        index[row.mainType] = SRouted{&row, row.gate >= 0 || row.pickSwitch >= 0, 0, row.receiver, nullptr};
    return index;
}

constinit std::array<SRouted, kLastRoutedMainType + 1> s_routed = RoutedIndex();

// The row of a main type, or null (no receiver: the connection closes).
const SMainTypeRoute* FindRoute(uint8_t mainType) {
    return mainType <= kLastRoutedMainType ? s_routed[mainType].route : nullptr;
}

GameClientBridge* s_pDispatching = nullptr;

}  // namespace

// Marks the bridge that dispatches, and the message, for the length of one
// handler's call (handlers may dispatch again; the previous ones come back
// after).
class GameClientBridge::CDispatchingScope {
public:
    CDispatchingScope(GameClientBridge* bridge, const SGameMessageDispatch* dispatch)
        : m_pPrevious(s_pDispatching), m_pPreviousDispatch(game_message_dispatch::g_pCurrent) {
        s_pDispatching = bridge;
        game_message_dispatch::g_pCurrent = dispatch;
    }
    ~CDispatchingScope() {
        s_pDispatching = m_pPrevious;
        game_message_dispatch::g_pCurrent = m_pPreviousDispatch;
    }
    CDispatchingScope(const CDispatchingScope&) = delete;
    CDispatchingScope& operator=(const CDispatchingScope&) = delete;

private:
    GameClientBridge* m_pPrevious;
    const SGameMessageDispatch* m_pPreviousDispatch;
};

namespace {

// A feature switch; off while the switches are not loaded.
}  // namespace

GameClientBridge* GameClientBridge::Dispatching() { return s_pDispatching; }

std::span<const SMainTypeRoute> GameClientBridge::Routes() { return kRoutes; }

namespace {

bool RouteNames(const SMainTypeRoute& route, std::u16string_view name) {
    return name == route.receiver || (route.picked && name == route.picked);
}

void LogRouteFault(const char16_t* format, int32_t mainType, const char16_t* receiver) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, format, receiver ? receiver : u"", mainType);
}

}  // namespace

int GameClientBridge::CheckRoutes(const std::vector<SAttached>& registered) {
    K_GUARD_BEGIN
    int faults = 0;
    for (size_t i = 0; i < registered.size(); ++i) {
        const SAttached& r = registered[i];
        const std::u16string_view name(r.receiver ? r.receiver : u"");
        bool twice = false;
        for (size_t j = 0; j < i && !twice; ++j)
            twice = registered[j].mainType == r.mainType && name == (registered[j].receiver ? registered[j].receiver : u"");
        if (twice) {
            LogRouteFault(u"GameClientBridge::CheckRoutes %s registered twice for yMainFuncType[%d]\n", r.mainType, r.receiver);
            ++faults;
        }
        const SMainTypeRoute* route = FindRoute(r.mainType);
        if (!route || !RouteNames(*route, name)) {
            LogRouteFault(u"GameClientBridge::CheckRoutes %s has no row for yMainFuncType[%d]\n", r.mainType, r.receiver);
            ++faults;
        }
    }
    for (const SMainTypeRoute& route : kRoutes) {
        for (const char16_t* name : {route.receiver, route.picked}) {
            if (!name) continue;
            bool found = false;
            for (const SAttached& r : registered)
                found = found || (r.mainType == route.mainType && r.receiver && name == std::u16string_view(r.receiver));
            if (!found) {
                LogRouteFault(u"GameClientBridge::CheckRoutes %s of yMainFuncType[%d] has no handler\n", route.mainType, name);
                ++faults;
            }
        }
    }
    return faults;
    K_GUARD_END(u"GameClientBridge::CheckRoutes")
}

bool GameClientBridge::RoutesTo(uint8_t mainType, const char16_t* receiver) {
    K_GUARD_BEGIN
    const SMainTypeRoute* route = FindRoute(mainType);
    return route && receiver && RouteNames(*route, receiver);
    K_GUARD_END(u"GameClientBridge::RoutesTo")
}

int GameClientBridge::DispatchMessage(uint8_t mainType, uint8_t byCmdType, CMessageReader& message) {
    if (mainType > kLastRoutedMainType) return kNoReceiver;
    SRouted& routed = s_routed[mainType];
    if (!routed.route) return kNoReceiver;
    const char16_t* receiver = routed.asked;
    if (routed.switched) {
        const SMainTypeRoute& route = *routed.route;
        // A gated feature that is switched off: released without a call.
        if (route.gate >= 0 && !CSysFunctionManager::IsSwitchOn(route.gate)) return 0;
        receiver = route.pickSwitch >= 0 && CSysFunctionManager::IsSwitchOn(route.pickSwitch) ? route.picked : route.receiver;
    }
    const uint64_t generation = game_message_dispatch::g_uAttachedGeneration;
    if (routed.generation != generation || routed.asked != receiver) {
        routed.generation = generation;
        routed.asked = receiver;
        routed.call = Find(mainType, receiver);
    }
    const GameMessageReceiverFn call = routed.call;
    if (!call) {
        DropUnbuiltReceiver(receiver, mainType, byCmdType, int32_t(message.Remaining()));
        return -1;
    }
    K_GUARD_BEGIN
    const SGameMessageDispatch dispatch{mainType, byCmdType, receiver};
    CDispatchingScope dispatching(this, &dispatch);
    return call(byCmdType, message);
    K_GUARD_END(receiver)
}
