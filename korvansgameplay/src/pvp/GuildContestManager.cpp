/*
 * Handles the guild contest messages and keeps the two tables they fill, one of guilds and one of
 * members. ProcessGuildContestCommand picks a handler by sub command; the handler reads its
 * record, then updates a table, fills and shows a window, or prints a message line. The guild
 * table is merged from message to message, while the member table is replaced as a whole. The
 * notice that opens the join window takes its rows from the member table, so the member message
 * has to arrive before it. Requests go the other way through SendRecord: the join list, and badge
 * requests made when guild records or battle sides arrive.
 */
#include "pvp/GuildContestManager.h"

#include <algorithm>

#include "activity/ActivityManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameMessage.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "base/KPlayerFace.h"
#include "PlatformClock.h"
#include "pvp/KOrvanCountdownTimeDlg.h"
#include "pvp/KOrvanGuildChampionshipDlg_Battle.h"
#include "pvp/KOrvanGuildChampionshipDlg_Elimination.h"
#include "pvp/KOrvanGuildChampionshipDlg_EighthFinals.h"
#include "pvp/KOrvanGuildChampionshipDlg_Join.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CGuildContestManager);

namespace {
constexpr int32_t kContestLogCategory = 13;
constexpr int32_t kContestShowFocused = 0x12;

template <class... A>
void ContestLog(int level, const char16_t* format, const A&... args) {
    CLogManager::Instance()->LogMessage(level, kContestLogCategory, format, args...);
}

// Does nothing while the string manager does not exist, so handlers can call it without a check of
// their own.
template <class... A>
void ContestMessage(uint32_t id, const A&... args) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id, args...);
}

// Takes a line that is already composed, where ContestMessage takes a string id and its arguments.
void SystemLine(const KBasicString& text) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

// Without a window manager the result is an empty string, and callers that use it as a format or a
// placeholder then work with empty text.
KBasicString ContestUIText(int32_t id) {
    KBasicString out;
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &out);
    return out;
}

// An activity is named by a game string: the activity table checks its
// name ids against the string table when it loads, and every other reader
// of the name takes it from there.
KBasicString ActivityName(const SActivityData& data) {
    KBasicString name;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(data.m_dwNameStringID, name);
    return name;
}

CActivityManager* Activities() { return CActivityManager::Exists() ? CActivityManager::Instance() : nullptr; }

// The definition at a place of the activity list, or null.
const SActivityData* ActivityAt(int32_t index) {
    CActivityInfo* info = nullptr;
    CActivityManager* activities = Activities();
    if (!activities || activities->GetActivityInfo(index, info) != 0 || !info) return nullptr;
    return info->m_pData;
}

// Looks up by the activity's id, not by its place in the list. A caller that holds a place goes
// through ActivityAt first and passes m_wActivityID.
const SActivityExCondition* ExConditionOf(int32_t activityID) {
    SActivityExCondition* condition = nullptr;
    CActivityManager* activities = Activities();
    if (!activities || activities->GetActivityExCon(activityID, condition) != 0) return nullptr;
    return condition;
}

// The guild's record arrived (26/11). The record object itself is made at
// every login, so its presence says nothing about the player's guild.
bool GuildInfoReceived() {
    return KPlayerFace::MainPlayer() && CGuildManager::Exists() && CGuildManager::Instance()->m_bHasGuild != 0;
}

// The caller fills the dialog first. Hiding comes before showing so that the hide cannot reach the
// window just opened.
void ShowFilled(KDialogBase* dialog, uint16_t kind) {
    KWindowManager* windows = KWindowManager::Instance();
    windows->HideAllExclusiveDialog(0);
    dialog->OnDirtyNotify();
    windows->ShowDialog(kContestShowFocused, kind, 0);
}

// Reads up to 'count' whole items; a message cut before them is logged.
template <class R>
std::vector<R> ReadWholeItems(CMessageReader& message, int32_t count, const char16_t* what) {
    std::vector<R> items;
    // Division drops a partial item at the end: with items of 20 bytes and 70 bytes left, 3 fit
    // and the last 10 bytes stay unread.
    const size_t fit = message.Remaining() / R::kBytes;
    // A negative count becomes 0 before the cast; cast directly, -1 would turn into a huge
    // unsigned number and everything that fits would be read.
    const size_t take = std::min<size_t>(size_t(std::max(count, 0)), fit);
    items.resize(take);
    for (R& item : items) item.Read(message);
    // A cut message is logged but not refused. Callers get the items that arrived, so they must go
    // by the size of the vector and not by the count in the head.
    if (take < size_t(std::max(count, 0)))
        ContestLog(LOG_ERROR, u"CGuildContestManager: %s announces %d records, %d arrived whole\n", KBasicString(what), count,
            int32_t(take));
    return items;
}
}  // namespace

// ---- the tables -------------------------------------------------------------------------

const SGuildContestGuildRecord* CGuildContest::GetContestInfoByAttendUnitUID(uint64_t guildID) {
    // The search leaves its position in m_itLastGuild, and the result points at the table's own
    // entry. Use it before a later message changes the table; null means the guild is not held.
    K_GUARD_BEGIN
    m_itLastGuild = m_mapGuild.Find(guildID);
    return m_itLastGuild.IsEnd() ? nullptr : &m_itLastGuild.Value();
    K_GUARD_END(u"CGuildContest::GetContestInfoByAttendUnitUID")
}

// Works as the guild lookup does, with m_itLastMember. The pointer must not be kept across a
// member message, which rebuilds this table.
const SGuildContestMemberRecord* CGuildContestManager::GetContestGuildMemberByUID(uint64_t memberID) {
    K_GUARD_BEGIN
    m_itLastMember = m_mapMember.Find(memberID);
    return m_itLastMember.IsEnd() ? nullptr : &m_itLastMember.Value();
    K_GUARD_END(u"CGuildContestManager::GetContestGuildMemberByUID")
}

// Hands out pointers to the table's entries, not copies, and empties the vector first. The result
// is 0 even for an empty table, so callers test the vector itself.
int CGuildContestManager::GetContestGuildMemberAll(std::vector<const SGuildContestMemberRecord*>& out) {
    K_GUARD_BEGIN
    out.clear();
    for (auto it = m_mapMember.Begin(); !it.IsEnd(); it.Next()) out.push_back(&it.Value());
    return 0;
    K_GUARD_END(u"CGuildContestManager::GetContestGuildMemberAll")
}

// The remembered positions are dropped before the tables they point into, and DeleteSelf comes
// last because no member may be touched after it.
void CGuildContestManager::Destroy() {
    K_GUARD_BEGIN
    m_itLastGuild = {};
    m_itLastMember = {};
    DestroyGuildContestInfo();
    DestroyGuildMemberInfo();
    DeleteSelf();
    K_GUARD_END(u"CGuildContestManager::Destroy")
}

// Eight or more places give mode 0, four to seven give mode 1, fewer than four give mode 2. So 8
// yields 0, 5 yields 1 and 3 yields 2.
int32_t CGuildContestManager::BracketModeOf(int32_t places) { return places >= 8 ? 0 : places < 4 ? 2 : 1; }

// The text is shown as passed in; the string id serves only to look up the centre type stored with
// that string.
void CGuildContestManager::ShowCenterText(uint32_t stringID, const KBasicString& text) {
    K_GUARD_BEGIN
    KOrvanCenterInfoDlg* centre = KOrvansWindowManager::s_pCenterInfoDlg;
    if (!centre) return;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLECOLORGAMEMESSAGE)) {
        const KBasicString* stored = nullptr;
        // Stays 0 when there is no string manager to ask, and the text is then shown with type 0.
        uint8_t type = 0, centreType = 0;
        if (CStringInfoManager::Exists())
            CStringInfoManager::Instance()->GetStringData_Info(stringID, stored, type, centreType);
        centre->ShowCenterInfo(text, int32_t(centreType));
    } else {
        centre->ShowCenterInfo(text, true);
    }
    K_GUARD_END(u"CGuildContestManager::ShowCenterText")
}

// ---- requests -----------------------------------------------------------------------------

int CGuildContestManager::C2SJoinGuildContest(uint16_t contest, const SGuildContestJoinInfo& info) {
    K_GUARD_BEGIN
    if (info.m_nCount <= 0) return -1;
    SGuildContestJoinRequest request;
    request.qwPlayerID = KPlayerFace::MainPlayer().GetObjectID();
    request.qwGuildID = info.m_qwGuildID;
    // The cap keeps the copy loop inside the request's fixed member array. Only the first
    // kMaxJoinMembers ids of a longer list are sent, and byCount tells that reduced number.
    const int32_t count = std::min(info.m_nCount, GuildContestWire::kMaxJoinMembers);
    request.byCount = uint8_t(count);
    request.wContest = contest;
    for (int32_t i = 0; i < count; ++i) request.aqwMember[i] = info.m_aqwMemberID[i];
    return SendRecord(GuildContestWire::kRouteCentre, GuildContestWire::kMainType, 0, request) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildContestManager::C2SJoinGuildContest")
}

// Asks for a guild's badge and states the version already held, or 0 when no icon is stored: an
// icon of version 3 sends 3. A result of -1 means that no request went out or that the send
// failed.
int CActivityInfo::CheckGuildIcon(uint64_t guildID) {
    K_GUARD_BEGIN
    const SGuildIcon* icon = CGuildManager::Exists() ? CGuildManager::Instance()->GetGuildIcon(guildID) : nullptr;
    // A stored icon whose version is 0 is not requested again.
    if (icon && icon->wVersion == 0) return -1;
    SGuildContestBadgeRequest request{guildID, icon ? icon->wVersion : uint16_t(0)};
    return SendRecord(GuildContestWire::kRouteGame, GuildContestWire::kBadgeMainType, GuildContestWire::kBadgeSub,
                      request) < 0
               ? -1
               : 0;
    K_GUARD_END(u"CActivityInfo::CheckGuildIcon")
}

// Skips the request when the held icon already has the given version. Otherwise the other overload
// decides, and it can still decline for a held version of 0.
int CActivityInfo::CheckGuildIcon(uint64_t guildID, uint16_t version) {
    K_GUARD_BEGIN
    const SGuildIcon* icon = CGuildManager::Exists() ? CGuildManager::Instance()->GetGuildIcon(guildID) : nullptr;
    if (icon && icon->wVersion == version) return -1;
    return CheckGuildIcon(guildID);
    K_GUARD_END(u"CActivityInfo::CheckGuildIcon")
}

// ---- messages -----------------------------------------------------------------------------

int CGuildContestManager::ProcessGuildContestCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    // Each handler reads its own records and refuses a short payload; an
    // unknown sub command is reported whatever it carries.
    switch (byCmdType) {
    case 1: return S2CGuildContestUpdateInfo(message);
    // CActivityInfo reads these records, yet they land in this manager's m_mapGuild.
    case 2: return CActivityInfo::S2CGuildContestUpdateGuildInfo(message);
    case 3: return S2CUpdateGuildMemberInfo(message);
    case 4: return S2CGuildContest(message);
    case 5: return S2CGuildContestBattleStart(message);
    case 6: return S2CGuildContestBrocastGameResult(message);
    case 7: return S2CGuildContestReadyToFight(message);
    default:
        return GameMessageReceivers::ReportUnknownSubCommand(eUnknownSub_DebugLine,
                                       u"Debug：GameClientBridge::ProcessGuildContestCommand() ERROR byCmdType=",
                                       byCmdType);
    }
    K_GUARD_END(u"CGuildContestManager::ProcessGuildContestCommand")
}

// One message serves two windows: byElimination chooses between the list and the bracket. Both are
// cleared, filled and only then shown.
int CGuildContestManager::S2CGuildContestUpdateInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    SGuildContestStandingsHead head;
    if (!ReadRecord(message, head)) return -1;
    std::vector<SGuildContestPlaceRecord> places =
        ReadWholeItems<SGuildContestPlaceRecord>(message, head.byCount, u"69/1");
    // Without windows there is nothing to show, but the message itself was well formed, so the
    // result is 0 and not -1.
    if (!KWindowManager::Exists()) return 0;
    const int32_t capacity = head.byElimination ? kListPlaces : kBracketPlaces;
    // Cuts surplus places so that neither window is handed more than it has room for; the surplus
    // is logged.
    if (int32_t(places.size()) > capacity) {
        ContestLog(LOG_ERROR, u"CGuildContestManager: 69/1 holds %d places, the window shows %d\n", int32_t(places.size()),
            capacity);
        places.resize(size_t(capacity));
    }
    if (head.byElimination) {
        KOrvanGuildChampionshipDlg_Elimination* list = KOrvanGuildChampionshipDlg_Elimination::Find();
        if (!list) return 0;
        list->m_nGuildCount = head.byCount;
        // Clearing first keeps rows of a longer earlier standing from staying below a shorter new
        // one.
        list->ClearAllJionGuildInfo();
        list->UpdateBatlleInfo(places);
        KWindowManager::Instance()->HideAllExclusiveDialog(0);
        KWindowManager::Instance()->ShowDialog(kContestShowFocused, list->GetDialogKind(), 0);
    } else {
        KOrvanGuildChampionshipDlg_EighthFinals* bracket = KOrvanGuildChampionshipDlg_EighthFinals::Find();
        if (!bracket) return 0;
        // The mode follows the announced count, not the number of places that arrived: a head of 4
        // with 3 whole records still gives mode 1.
        bracket->SetBracketMode(BracketModeOf(head.byCount));
        bracket->ClearAllJionGuildInfo();
        bracket->UpdateBatlleInfo(places);
        KWindowManager::Instance()->HideAllExclusiveDialog(0);
        KWindowManager::Instance()->ShowDialog(kContestShowFocused, bracket->GetDialogKind(), 0);
    }
    return 0;
    K_GUARD_END(u"CGuildContestManager::S2CGuildContestUpdateInfo")
}

// Guilds missing from the message keep their entries; only those named in it are overwritten or
// added.
int CActivityInfo::S2CGuildContestUpdateGuildInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    SGuildContestGuildsHead head;
    if (!ReadRecord(message, head)) return -1;
    const std::vector<SGuildContestGuildRecord> guilds =
        ReadWholeItems<SGuildContestGuildRecord>(message, head.byCount, u"69/2");
    CGuildContestManager* contest = CGuildContestManager::Instance();
    for (const SGuildContestGuildRecord& guild : guilds) {
        if (SGuildContestGuildRecord* held = contest->m_mapGuild.FindValue(guild.qwGuildID)) *held = guild;
        else contest->m_mapGuild.InsertUnique(guild.qwGuildID, guild);
        // The result is ignored on purpose of flow: -1 can simply mean that no request was needed,
        // and the next guild is handled either way.
        CheckGuildIcon(guild.qwGuildID);
    }
    return 0;
    K_GUARD_END(u"CActivityInfo::S2CGuildContestUpdateGuildInfo")
}

int CGuildContestManager::S2CUpdateGuildMemberInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    SGuildContestMembersHead head;
    if (!ReadRecord(message, head)) return -1;
    const std::vector<SGuildContestMemberRecord> members =
        ReadWholeItems<SGuildContestMemberRecord>(message, head.wCount, u"69/3");
    // The head has been read by now, so a message too short for it leaves the old table untouched.
    // The remembered position is dropped before its entry goes away.
    m_itLastMember = {};
    DestroyGuildMemberInfo();
    for (const SGuildContestMemberRecord& member : members) m_mapMember.InsertUnique(member.qwMemberID, member);
    return 0;
    K_GUARD_END(u"CGuildContestManager::S2CUpdateGuildMemberInfo")
}

int CGuildContestManager::S2CGuildContest(CMessageReader& message) {
    K_GUARD_BEGIN
    SGuildContestNotice notice;
    if (!ReadRecord(message, notice)) return -1;
    // Notice types whose whole effect is one fixed message; type 2, for instance, prints 4050. A
    // match returns before the switch below, so a type listed here would never reach a case of its
    // own there.
    static constexpr struct {
        uint8_t type;
        uint32_t message;
    } kPlain[] = {{2, 4050},  {3, 4051},  {4, 4052},  {7, 4054},  {9, 4056},  {10, 4057}, {11, 4058},
                  {12, 4059}, {13, 4060}, {14, 4061}, {15, 4062}, {18, 4068}, {19, 4069}, {20, 4073},
                  {21, 4086}, {22, 4074}, {23, 3421}};
    for (const auto& row : kPlain)
        if (row.type == notice.byType) {
            ContestMessage(row.message);
            return 0;
        }
    // A place in the activity list, not an activity id, which is why the cases below resolve it
    // through ActivityAt.
    const int32_t index = notice.wActivityIndex;
    switch (notice.byType) {
    case 5: {
        std::vector<const SGuildContestMemberRecord*> members;
        GetContestGuildMemberAll(members);
        KOrvanGuildChampionshipDlg_Join* join = KOrvanGuildChampionshipDlg_Join::Find();
        // With no members held, or no join window, the notice passes without effect and whatever
        // window is open stays.
        if (members.empty() || !join) return 0;
        join->ClearAllTmpMemberData();
        join->SetActivityID(index);
        for (const SGuildContestMemberRecord* m : members)
            join->AddOneMemberInfo(m->qwMemberID, KBasicString(m->strName.c_str()), m->byLevel, m->byCareer);
        ShowFilled(join, join->GetDialogKind());
        return 0;
    }
    case 6: {
        const SActivityData* data = ActivityAt(index);
        // Either a missing definition or a missing condition leads to the general message 4053;
        // the one that names the activity needs both.
        if (!data || !ExConditionOf(data->m_wActivityID)) {
            ContestMessage(4053);
            return 0;
        }
        if (GuildInfoReceived()) ContestMessage(4081, ActivityName(*data));
        return 0;
    }
    case 8: {
        const SActivityData* data = ActivityAt(index);
        // Unlike type 6, an unknown activity stays silent here, and only a missing condition
        // prints the general message.
        if (!data) return 0;
        const SActivityExCondition* condition = ExConditionOf(data->m_wActivityID);
        if (!condition) {
            ContestMessage(4055);
            return 0;
        }
        // The required rank is printed by name, and the name comes from the guild manager.
        // GuildInfoReceived has already made sure that manager exists.
        if (GuildInfoReceived()) {
            KBasicString rank;
            CGuildManager::Instance()->GetStrGuildRank(rank, condition->m_nGuildRank);
            ContestMessage(4078, rank);
        }
        return 0;
    }
    case 16:
        ShowCenterText(4063, ContestUIText(4063));
        return 0;
    case 17: {
        const SActivityData* data = ActivityAt(index);
        if (!data) return 0;
        // The month and day come from the local clock at arrival, not from the message. On 7 March
        // with byValue 2 the format receives 3, 7, the activity's name and 2.
        const Platform::SystemTime now = Platform::LocalTime();
        KBasicString text;
        text.sprintf(ContestUIText(4064).c_str(), int32_t(now.wMonth), int32_t(now.wDay), ActivityName(*data),
                     int32_t(notice.byValue));
        ShowCenterText(4064, text);
        return 0;
    }
    default:
        return 0;
    }
    K_GUARD_END(u"CGuildContestManager::S2CGuildContest")
}

int CGuildContestManager::S2CGuildContestBattleStart(CMessageReader& message) {
    K_GUARD_BEGIN
    SGuildContestBattleStart start;
    if (!ReadRecord(message, start)) return -1;
    // Badges are requested before the window is looked up, so they are fetched even when there is
    // no battle window to show.
    for (const SGuildContestGuildRecord& side : start.aSide) CActivityInfo::CheckGuildIcon(side.qwGuildID);
    KOrvanGuildChampionshipDlg_Battle* battle = KOrvanGuildChampionshipDlg_Battle::Find();
    if (!battle) return 0;
    // The reset has to come before the two SetGuildInfo calls, or it would wipe the sides just
    // set.
    battle->ResetWindowDefault();
    for (int32_t s = 0; s < 2; ++s) {
        const SGuildContestGuildRecord& side = start.aSide[s];
        battle->SetGuildInfo(s, KBasicString(side.strName.c_str()), side.qwGuildID, side.byValue1, side.byValue2,
                             side.byValue3);
    }
    ShowFilled(battle, battle->GetDialogKind());
    return 0;
    K_GUARD_END(u"CGuildContestManager::S2CGuildContestBattleStart")
}

// Announces a result as one text line. byKind chooses both the sentence and the way the entries
// fill its slots.
int CGuildContestManager::S2CGuildContestBrocastGameResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SGuildContestResultHead head;
    if (!ReadRecord(message, head)) return -1;
    const std::vector<SGuildContestResultEntry> entries =
        ReadWholeItems<SGuildContestResultEntry>(message, head.byCount, u"69/6");
    SActivityData* data = nullptr;
    if (!Activities() || Activities()->GetActivityDataByID(head.wActivityID, data) != 0 || !data) return 0;
    const KBasicString name = ActivityName(*data);
    KBasicString slot[4];
    // Every slot starts with the placeholder text 4067, so a place without a name still prints
    // something in the sentence.
    for (KBasicString& s : slot) s = ContestUIText(4067);
    const KBasicString before = ContestUIText(4070), after = ContestUIText(4071), between = ContestUIText(4072);
    const Platform::SystemTime now = Platform::LocalTime();
    const int32_t month = now.wMonth, day = now.wDay;
    // The names of one place, joined.
    auto group = [&](uint16_t place) {
        // Wraps each name of the place and puts the separator only between names: for A and B the
        // result is before, A, after, between, before, B, after. It is empty when nobody holds the
        // place.
        std::u16string text;
        for (const SGuildContestResultEntry& e : entries) {
            if (e.wPlace != place) continue;
            if (!text.empty()) text += between.View();
            text += before.View();
            text += e.strName;
            text += after.View();
        }
        return text;
    };
    KBasicString line;
    switch (head.byKind) {
    case 0:
        // Kind 0 goes by the order of the entries and ignores wPlace. Only the first four are
        // used, and an empty name leaves its placeholder.
        for (size_t i = 0; i < entries.size() && i < 4; ++i)
            if (!entries[i].strName.empty()) slot[i] = KBasicString(entries[i].strName.c_str());
        line.sprintf(ContestUIText(4065).c_str(), month, day, name, slot[0], slot[1], slot[2], slot[3]);
        SystemLine(line);
        break;
    case 1:
        // Kind 1 goes by wPlace, so several guilds that share a place are joined in one slot.
        // Place 1 fills slot 0, place 3 fills slot 2.
        for (uint16_t place = 1; place <= 3; ++place) {
            const std::u16string text = group(place);
            if (!text.empty()) slot[place - 1] = KBasicString(text.c_str());
        }
        line.sprintf(ContestUIText(4066).c_str(), month, day, name, slot[0], slot[1], slot[2]);
        SystemLine(line);
        break;
    case 2: {
        const std::u16string text = group(1);
        if (!text.empty()) slot[0] = KBasicString(text.c_str());
        // The first entry decides whether there is a winner to announce; without its name, message
        // 4085 is shown with the activity's name alone.
        if (!entries.empty() && !entries[0].strName.empty()) {
            line.sprintf(ContestUIText(4077).c_str(), slot[0], name);
            SystemLine(line);
        } else {
            ContestMessage(4085, name);
        }
        break;
    }
    case 3:
        ContestMessage(4082, name);
        break;
    default:
        break;
    }
    return 0;
    K_GUARD_END(u"CGuildContestManager::S2CGuildContestBrocastGameResult")
}

int CGuildContestManager::S2CGuildContestReadyToFight(CMessageReader& message) {
    K_GUARD_BEGIN
    SGuildContestReadyToFight ready;
    if (!ReadRecord(message, ready)) return -1;
    SActivityData* data = nullptr;
    // The definition is only tested here: an activity the client does not know gets no countdown.
    if (!Activities() || Activities()->GetActivityDataByID(ready.wActivityID, data) != 0 || !data) return 0;
    const SActivityExCondition* condition = ExConditionOf(ready.wActivityID);
    KOrvanCountdownTimeDlg* countdown = KOrvanCountdownTimeDlg::Find();
    if (!condition || !countdown) return 0;
    countdown->m_nTextSize = 18;
    countdown->SetMsgID(4076, ready.wActivityID);
    // Minutes become seconds, so a condition of 5 minutes starts the countdown at 300.0. It is set
    // before the window is shown.
    countdown->m_dTimeLeft = double(condition->m_nStartMinutes) * 60.0;
    countdown->m_nActivityID = ready.wActivityID;
    KWindowManager::Instance()->ShowDialog(kContestShowFocused, countdown->GetDialogKind(), 0);
    return 0;
    K_GUARD_END(u"CGuildContestManager::S2CGuildContestReadyToFight")
}

GAME_MESSAGE_HANDLER(eMainFuncType_GuildContest, CGuildContestManager, ProcessGuildContestCommand);
