/*
 * Keeps the game managers' start and per-login order as data and turns one table row at a time
 * into a registration or a log line. A row holds a class name, functions that reach its singleton,
 * its tick settings, up to two feature switches and an optional failure text. Callers walk a table
 * from front to back: the logout goes through the destroy table first and the register table after
 * it, and both steps ask the same gate. RegisterManagerRow settles the tick settings and hands the
 * singleton to CManagerManagerer, which does the adding and the Init. The tables are constant, so
 * the switches are asked anew on each call.
 */
#include "engine/GameManagerStartOrder.h"

#include <string>

#include "core/LogManager.h"
#include "core/ManagerManagerer.h"
#include "engine/KEngine.h"
#include "base/SysFunctionManager.h"
#include "activity/ActivityManager.h"
#include "activity/CheckPassTimeManager.h"
#include "activity/EveryDayActivityManager.h"
#include "activity/RankManager.h"
#include "activity/SignManager.h"
#include "audio/SystemSoundManager.h"
#include "character/BoneNameListManager.h"
#include "character/BoundingBoxManager.h"
#include "character/CareerManager.h"
#include "character/CharacterMotionManager.h"
#include "character/EntitleManager.h"
#include "character/ItemFunctionManager.h"
#include "character/ModifyManager.h"
#include "character/PlayerAttrManager.h"
#include "chat/BlacksManager.h"
#include "chat/ChatManager.h"
#include "chat/ChatRoomManager.h"
#include "chat/FriendsManager.h"
#include "chat/IgnoreWordManager.h"
#include "core/KProperties.h"
#include "items/GrowWeaponManager.h"
#include "items/ItemManufactureManager.h"
#include "items/ItemMergeManager.h"
#include "items/ItemMountManager.h"
#include "deity/DeityKeyManager.h"
#include "base/SysFunctionManager.h"
#include "furniture/FurnitureManufactureManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildSkillManager.h"
#include "items/BlueBoxManager.h"
#include "items/DefenseManager.h"
#include "items/ItemManager.h"
#include "items/PoisonManufactureManager.h"
#include "items/RentManager.h"
#include "items/SiegeManufactureManager.h"
#include "items/WeaponManager.h"
#include "mail/BulletinManager.h"
#include "mail/MailManager.h"
#include "mail/MarriageManager.h"
#include "mall/IBLuckyBarManager.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/FindDifferentManager.h"
#include "minigames/JewelKingManager.h"
#include "minigames/JewelRoundManager.h"
#include "minigames/JewelSniperManager.h"
#include "minigames/QuickQAManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/QuestMsgManager.h"
#include "options/KGraphicManager.h"
#include "pawn/MotionManager.h"
#include "pawn/PawnDataChangeManager.h"
#include "pets/PetManager.h"
#include "pvp/CountryWarManager.h"
#include "pvp/DomesticAffairsManager.h"
#include "pvp/FootholdWarManager.h"
#include "pvp/GuildContestManager.h"
#include "pvp/PVPManager.h"
#include "render/TransitionManager.h"
#include "skills/AIModuleManager.h"
#include "skills/DNABuffManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "skills/TurnManager.h"
#include "team/BattleGroundManager.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"
#include "trade/AuctionHouseManager.h"
#include "trade/NpcTradeManager.h"
#include "ui/AdvManager.h"
#include "ui/EffectUIManager.h"
#include "npc/EventTipManager.h"
#include "ui/HelpInfoManager.h"
#include "base/StringInfoManager.h"
#include "pawn/KGhostManager.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "world/PreLoadNPCManager.h"
#include "world/WarpRecordManager.h"

namespace {

// The arguments are positional, so they must keep the order of SManagerStartRow's fields. The
// class name is turned into a UTF-16 literal exactly as it is spelled in the row, and the log
// texts and DestroyLineHasSpace work on that spelling. The two lambdas run only when they are
// called, so building a table creates no manager. The cast to CManagerBase needs the full class
// definition, which is why a new row also needs its manager's header above. A gate of -1 means no
// switch, and a null failure text selects the standard one.
#define MANAGER_ROW(Class, flag, tick, interval, gate, tickGate, failure)                                    \
    SManagerStartRow {                                                                                      \
        u## #Class, [] { return static_cast<CManagerBase*>(Class::Instance()); }, [] { return Class::Exists(); }, \
            flag, tick, interval, gate, tickGate, failure                                                     \
    }

// Program start: after the engine layer's own managers, in this order.
const SManagerStartRow kStartOrder[] = {
    MANAGER_ROW(KGraphicManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"KGraphicManager::Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CPawnDataChangeManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CPawnDataChangeManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CSysFunctionManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CBoundingBoxManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CBoundingBoxManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CStringInfoManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CStringInfoManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n Please check RiriData\\StringInfo.dat\n"),
    MANAGER_ROW(CHelpInfoManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CHelpInfoManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CMailManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CCareerManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CCareerManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CBoneNameListManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CBoneNameListManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CStateManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CTalentManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CSkillManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CItemManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CItemFunctionManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CItemFunctionManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CBattleGroundManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CItemMergeManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CItemManufactureManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CSiegeManufactureManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CItemMountManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CRentManager, 1, MANAGER_TICK_1S, 1, -1, -1, nullptr),
    MANAGER_ROW(CBlueBoxManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CActivityLittleGameManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CJewelRoundManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CJewelKingManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CFindDifferentManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CQuickQAManager, 0, MANAGER_TICK_NONE, 0, FO_ENABLELGQUESTION, -1, nullptr),
    MANAGER_ROW(CIBLuckyBarManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CNPCManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CEntitleManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CAdvManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CDeityKeyManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CKeyManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CNpcTradeManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CSystemSoundManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CSystemSoundManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n Please check RiriData\\SystemSound.dat\n"),
    MANAGER_ROW(CCharacterMotionManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CCharacterMotionManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CPlayerAttrManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CPlayerAttrManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CTurnManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CAIModuleManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CQuestMsgManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CMissionManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CMissionManager::Instance()->Init() error!!!\n"),
    MANAGER_ROW(CMissionMsgManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CMissionMsgManager::Instance()->Init() error!!!\n"),
    MANAGER_ROW(CNPCClientQuestManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CWeaponManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CWeaponManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!! \n"),
    MANAGER_ROW(CDefenseManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CDefenseManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!! \n"),
    MANAGER_ROW(CChatManager, 1, MANAGER_TICK_10MS, 1, -1, -1, u"CChatManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!! \n"),
    MANAGER_ROW(CIgnoreWordManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"IgnoreWordManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!! \n"),
    MANAGER_ROW(CTeamManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CTeamManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!! \n"),
    MANAGER_ROW(CTeamSignManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CTeamSignManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!! \n"),
    MANAGER_ROW(CRAIDManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CGuildManager, 1, MANAGER_TICK_1S, 1, -1, -1, nullptr),
    MANAGER_ROW(CFurnitureManufactureManager, 0, MANAGER_TICK_NONE, 0, -1, -1,
                u"CFurnitureManufactureManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CBlacksManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CFriendsManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CMotionManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CTransitionManager, 0, MANAGER_TICK_10MS, 1, -1, -1, nullptr),
    MANAGER_ROW(CPropertyManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CModifyManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(PreLoadNPCManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    // The ghost manager ticks on the script manager's wheel and interval, so
    // that timer scripts fire (docs/ghost-npcs.md).
    MANAGER_ROW(KGhostManager, 0, MANAGER_TICK_100MS, 5, -1, -1, nullptr),
    MANAGER_ROW(CMapManager, 1, MANAGER_TICK_1S, 4, -1, -1, nullptr),
    MANAGER_ROW(CWarpRecordManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CBulletinManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CDNABuffManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CChatRoomManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CAuctionHouseManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CActivityManager, 1, MANAGER_TICK_1S, 4, -1, FO_ENABLESHRINKACTIVITYBTN, nullptr),
    MANAGER_ROW(CGuildContestManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CPoisonManufactureManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CRankManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CPetManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CCountryWarManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CGrowWeaponManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CDomesticAffairsManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CGuildSkillManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CEventTipManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CCheckPassTimeManager, 1, MANAGER_TICK_1S, 1, -1, -1, nullptr),
    MANAGER_ROW(CEffectUIManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CFootholdWarManager, 0, MANAGER_TICK_NONE, 0, FO_ENABLEFOOTHOLDWAR, -1, nullptr),
    MANAGER_ROW(CSignManager, 1, MANAGER_TICK_1S, 30, FO_ENABLESIGN, -1, nullptr),
    MANAGER_ROW(CJewelSniperManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CEveryDayActivityManager, 0, MANAGER_TICK_NONE, 0, FO_ENABLEGAMEACTIVESYSTEM, -1, nullptr),
    MANAGER_ROW(CMarriageManager, 1, MANAGER_TICK_1S, 1, FO_ENABLESWEETHEART, -1, nullptr),
    MANAGER_ROW(CPVPManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
};

// The logout first destroys these, in this order...
const SManagerStartRow kPerLoginDestroy[] = {
    MANAGER_ROW(CMapManager, 1, MANAGER_TICK_1S, 4, -1, -1, nullptr),
    MANAGER_ROW(CBlacksManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CFriendsManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CGuildManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CRAIDManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CTeamManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CTeamSignManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CBulletinManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(KGraphicManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CMailManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CActivityManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CGuildContestManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CMarriageManager, 0, MANAGER_TICK_NONE, 0, FO_ENABLESWEETHEART, -1, nullptr),
};

// ...then registers these, in this order, with these tick settings (after a
// logout the guild and the activities are no longer ticked).
const SManagerStartRow kPerLoginRegister[] = {
    MANAGER_ROW(KGraphicManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"KGraphicManager::Init() ERROR!!!ERROR!!!ERROR!!!\n"),
    MANAGER_ROW(CTeamManager, 0, MANAGER_TICK_NONE, 0, -1, -1, u"CTeamManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!! \n"),
    MANAGER_ROW(CTeamSignManager, 0, MANAGER_TICK_NONE, 0, -1, -1,
                u"CTeamSignManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!! \n"),
    MANAGER_ROW(CRAIDManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CGuildManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CBlacksManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CFriendsManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CMapManager, 1, MANAGER_TICK_1S, 4, -1, -1, nullptr),
    MANAGER_ROW(CBulletinManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CMailManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CActivityManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CGuildContestManager, 0, MANAGER_TICK_NONE, 0, -1, -1, nullptr),
    MANAGER_ROW(CMarriageManager, 1, MANAGER_TICK_1S, 1, FO_ENABLESWEETHEART, -1, nullptr),
};

#undef MANAGER_ROW

// The destruction lines that end in a space before the line end.
bool DestroyLineHasSpace(const std::u16string& name) {
    // The comparison is on the whole name, case included: CTeamManager and CTeamSignManager each
    // need their own entry, and CGuildContestManager is not caught by CGuildManager. The seven
    // names are spelled as in their kPerLoginDestroy rows, so a class renamed there has to be
    // renamed here too, or its line silently loses the space.
    for (const char16_t* spaced : {u"CBlacksManager", u"CFriendsManager", u"CGuildManager", u"CRAIDManager",
                                    u"CTeamManager", u"CTeamSignManager", u"CMarriageManager"})
        if (name == spaced) return true;
    // The other rows of the destroy table, such as CMapManager and CMailManager, end here and get
    // a plain line end.
    return false;
}

// Both callers rule out negative numbers first, so -1 never reaches the switch lookup.
// CSysFunctionManager's own row is third in kStartOrder, ahead of the first row with a gate
// (CQuickQAManager); a walk in table order has therefore handled it before any switch is asked.
// Keep it ahead of the gated rows when reordering.
bool FeatureSwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

}  // namespace

// The span points at the static table and copies nothing, so it stays valid while the program
// runs, and its length follows the array when rows are added or removed.
std::span<const SManagerStartRow> GameManagerStartOrder() { return kStartOrder; }
// GameState_Logout::BeginState reads only the gate, the instance and the class name of these rows,
// so their tick settings have no effect there. It stops at the first manager that fails to be
// destroyed and changes to the shutdown state, leaving the rows after it untouched.
std::span<const SManagerStartRow> PerLoginDestroyOrder() { return kPerLoginDestroy; }
// Holds the same thirteen classes as the destroy table, in another order. Change the two together:
// a class only in the destroy table would stay unregistered after a logout, and one only here
// would be added again without having been removed.
std::span<const SManagerStartRow> PerLoginRegisterOrder() { return kPerLoginRegister; }

// The caller gets a string of its own, with the line end already in it, so it can be logged
// through a bare "%s".
std::u16string ManagerStartFailureText(const SManagerStartRow& row) {
    // A row's own text is used word for word. CStringInfoManager's, for instance, carries a second
    // line that names the data file to check.
    if (row.pszFailure) return row.pszFailure;
    // For CMapManager this gives "CMapManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!" and a
    // line end. The name is wrapped in a string first because two character pointers cannot be
    // joined with +.
    return std::u16string(row.pszClass) + u"::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n";
}

// pszFailure is not looked at here, since that text speaks of a failed Init. The line is always
// built from the class name.
std::u16string ManagerDestroyFailureText(const SManagerStartRow& row) {
    const std::u16string name(row.pszClass);
    // The parentheses around the choice are needed because + binds tighter than ?:. CTeamManager's
    // line ends in " \n", CMapManager's in "\n".
    return name + u"::Instance()->Destroy() ERROR!!!ERROR!!!ERROR!!!" + (DestroyLineHasSpace(name) ? u" \n" : u"\n");
}

// Any negative number means the row has no gate and is always open; 0 already counts as a switch
// number. The logout asks this before destroying and RegisterManagerRow before adding, so with
// FO_ENABLESWEETHEART off CMarriageManager is skipped on both sides and its absence is not
// reported as a failure.
bool ManagerRowGateOpen(const SManagerStartRow& row) { return row.nGate < 0 || FeatureSwitchOn(row.nGate); }

// Returns 0 when the manager was added and also when its gate is closed, so a caller cannot tell
// the two apart from the result. Only -1 is a failure, which the logout answers by changing to the
// shutdown state.
int RegisterManagerRow(const SManagerStartRow& row) {
    // This comes before row.instance() is called, so a manager whose feature is off is not even
    // asked for its singleton here.
    if (!ManagerRowGateOpen(row)) return 0;
    // Working copies, because the row is constant and shared: an override below lasts for this
    // call only, and a later registration starts from the table's values again.
    int32_t flag = row.nFlag, tickType = row.nTickType;
    uint32_t interval = row.dwInterval;
    // Unlike the gate, a closed tick gate still lets the manager be added and initialised; it only
    // goes without its tick. With FO_ENABLESHRINKACTIVITYBTN off, CActivityManager's start row
    // changes from 1, MANAGER_TICK_1S, 4 to 0, MANAGER_TICK_NONE, 0.
    if (row.nTickGate >= 0 && !FeatureSwitchOn(row.nTickGate)) {
        // All three values are reset together, so the manager is added with the same settings as a
        // row that never asked for a tick.
        flag = 0;
        tickType = MANAGER_TICK_NONE;
        interval = 0;
    }
    // Zero means success and any other result counts as failure. Nothing is undone here after a
    // failure, and rows registered earlier stay as they are.
    if (CManagerManagerer::Instance()->AddAndInitManager(row.instance(), flag, tickType, interval) == 0) return 0;
    // The text goes in as an argument and not as the format, so a percent sign in it would do no
    // harm. The temporary string lives until the call returns, which keeps its c_str() valid for
    // the logger.
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s", ManagerStartFailureText(row).c_str());
    return -1;
}
