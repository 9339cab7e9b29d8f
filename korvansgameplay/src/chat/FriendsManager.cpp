// CFriendsManager: the friends messages of the centre server (main type 25),
// the list it keeps, and the paging of its two views.
#include "chat/FriendsManager.h"

#include "core/KException.h"

#include <algorithm>
#include <cstring>

#include "base/GamePlaySettings.h"
#include "bridge/GameMessage.h"
#include "ui/SocialWindowSupport.h"
#include "mall/IBShopManager.h"
#include "base/KPlayerFace.h"
#include "ui/KOrvansWindowManager.h"
#include "audio/SystemSoundManager.h"

// Keeps the friend list, the group counts and the online count, and pages two views over them: the
// friend page and a picker whose members end in _SMS. A paging call moves the view's own group and
// page first and then asks the server for that page. The answer brings only uids and is taken only
// if the view still stands on that group and page. The records behind the uids come in messages of
// their own and are matched by uid in m_vecFriends, which both views share.
REGISTER_KSINGLETON(CFriendsManager);

using namespace social_wire;

// Names and messages are held in fixed arrays inside the record. These four accessors pass the
// array size in units, so a change to a size constant reaches both reading and writing.
KBasicString SFriendData::Name() const { K_GUARD_BEGIN return FieldText(name, kNameUnits);  K_GUARD_END(u"SFriendData::Name") }
KBasicString SFriendData::PersonMsg() const { K_GUARD_BEGIN return FieldText(personMsg, kMessageUnits);  K_GUARD_END(u"SFriendData::PersonMsg") }
void SFriendData::SetName(const KBasicString& text) { K_GUARD_BEGIN CopyText(text, name, kNameUnits);  K_GUARD_END(u"SFriendData::SetName") }
void SFriendData::SetPersonMsg(const KBasicString& text) { K_GUARD_BEGIN CopyText(text, personMsg, kMessageUnits);  K_GUARD_END(u"SFriendData::SetPersonMsg") }

// Clears the group counts only; the friend list and the group and page of both views are left as
// they are.
int CFriendsManager::Init() {
    K_GUARD_BEGIN
    std::fill(std::begin(m_anGroupCount), std::end(m_anGroupCount), 0);
    return 0;
    K_GUARD_END(u"CFriendsManager::Init")
}

// Group names have consecutive text ids, so group 2 reads kGroupNameBase + 2. A group out of range
// gives an empty string.
KBasicString CFriendsManager::GetGroupName(int32_t group) const {
    K_GUARD_BEGIN
    if (group < 0 || group >= kGroupCount) return KBasicString();
    return StringText(kGroupNameBase + uint32_t(group));
    K_GUARD_END(u"CFriendsManager::GetGroupName")
}

// Uid 0 is treated as no friend. The search runs from the back, so of two records with one uid the
// later one is found. The pointer goes into m_vecFriends and must not be kept across an append or
// erase.
SFriendData* CFriendsManager::GetFriendDataByUID(uint64_t uid) {
    K_GUARD_BEGIN
    if (uid == 0) return nullptr;
    for (size_t i = m_vecFriends.size(); i-- > 0;)
        if (m_vecFriends[i].uid == uid) return &m_vecFriends[i];
    return nullptr;
    K_GUARD_END(u"CFriendsManager::GetFriendDataByUID")
}

// A new record has only its uid set here; appended tells the caller that the rest is still to be
// filled in. The reference is good until the list next grows or shrinks, so callers use it before
// asking for another.
SFriendData& CFriendsManager::FindOrAppend(uint64_t uid, bool& appended) {
    K_GUARD_BEGIN
    appended = false;
    if (SFriendData* known = GetFriendDataByUID(uid)) return *known;
    appended = true;
    m_vecFriends.emplace_back();
    m_vecFriends.back().uid = uid;
    return m_vecFriends.back();
    K_GUARD_END(u"CFriendsManager::FindOrAppend")
}

// ---- paging ------------------------------------------------------------------------

namespace {

// A group out of range leaves both outputs untouched, while an empty group sets both to 0.
void PageInfo(const int32_t* counts, int32_t group, int32_t page, int32_t rows, int32_t& pages, int32_t& out) {
    if (group < 0 || group >= CFriendsManager::kGroupCount) return;
    if (counts[group] == 0) {
        pages = 0;
        out = 0;
        return;
    }
    // Rounds up to whole pages: with 10 rows, 20 friends give 19 / 10 + 1 = 2 pages and 21 give 3.
    pages = (counts[group] - 1) / rows + 1;
    out = page;
}

// The paging operations' report: an empty group counts one page here.
void Report(const int32_t* counts, int32_t group, int32_t page, int32_t rows, int32_t& pages, int32_t& out) {
    const int32_t count = group >= 0 && group < CFriendsManager::kGroupCount ? counts[group] : 0;
    // For a count of 0, -1 / rows truncates to 0 when rows is above 1, and adding 1 gives the
    // single page. PageInfo reports 0 pages for the same group.
    pages = (count - 1) / rows + 1;
    out = page;
}

}  // namespace

// The caller should set both values beforehand, since they are not written when the current group
// is out of range.
void CFriendsManager::GetPageInfo(int32_t& pages, int32_t& page) const {
    K_GUARD_BEGIN
    PageInfo(m_anGroupCount, m_nGroup, m_nPage, kPageRows, pages, page);
    K_GUARD_END(u"CFriendsManager::GetPageInfo")
}
void CFriendsManager::GetPageInfo_SMS(int32_t& pages, int32_t& page) const {
    K_GUARD_BEGIN
    PageInfo(m_anGroupCount, m_nGroup_SMS, m_nPage_SMS, kPageRows_SMS, pages, page);
    K_GUARD_END(u"CFriendsManager::GetPageInfo_SMS")
}

// Moves on only if a friend exists past the current page: with 10 rows, page 0 and 10 friends, 10
// < 10 fails and the page stays. The outputs are filled in either way.
int CFriendsManager::NextPage(int32_t& pages, int32_t& page) {
    K_GUARD_BEGIN
    if ((m_nPage + 1) * kPageRows < GetGroupCount(m_nGroup)) {
        // The page changes before the request goes out, because S2CSetFriendPageInfo compares the
        // answer with m_nPage and drops one that differs.
        ++m_nPage;
        C2SSetShowGroupPage(uint8_t(m_nGroup), uint8_t(m_nPage));
    }
    Report(m_anGroupCount, m_nGroup, m_nPage, kPageRows, pages, page);
    return 0;
    K_GUARD_END(u"CFriendsManager::NextPage")
}

// On page 0 nothing is sent, and the caller just gets the current numbers back.
int CFriendsManager::PrevPage(int32_t& pages, int32_t& page) {
    K_GUARD_BEGIN
    if (m_nPage > 0) {
        --m_nPage;
        C2SSetShowGroupPage(uint8_t(m_nGroup), uint8_t(m_nPage));
    }
    Report(m_anGroupCount, m_nGroup, m_nPage, kPageRows, pages, page);
    return 0;
    K_GUARD_END(u"CFriendsManager::PrevPage")
}

int CFriendsManager::ChangeGroup(int32_t group, int32_t& pages, int32_t& page) {
    K_GUARD_BEGIN
    m_nGroup = group;
    // Starts at the first page, since the old page number may lie past the end of the new group.
    m_nPage = 0;
    C2SSetShowGroupPage(uint8_t(m_nGroup), 0);
    Report(m_anGroupCount, m_nGroup, m_nPage, kPageRows, pages, page);
    return 0;
    K_GUARD_END(u"CFriendsManager::ChangeGroup")
}

// The sort type is only sent to the server and not kept here. The group stays, but the page
// returns to 0 because the order of the friends changes.
int CFriendsManager::ChangeSortType(int32_t sortType, int32_t& pages, int32_t& page) {
    K_GUARD_BEGIN
    m_nPage = 0;
    C2SSetShowSortType(uint8_t(sortType), 0);
    Report(m_anGroupCount, m_nGroup, m_nPage, kPageRows, pages, page);
    return 0;
    K_GUARD_END(u"CFriendsManager::ChangeSortType")
}

// Works as NextPage does, with the picker's own group, page and row count. The group counts are
// common to both views.
int CFriendsManager::NextPage_SMS(int32_t& pages, int32_t& page) {
    K_GUARD_BEGIN
    if ((m_nPage_SMS + 1) * kPageRows_SMS < GetGroupCount(m_nGroup_SMS)) {
        ++m_nPage_SMS;
        C2SSetShowGroupPage_SMS(uint8_t(m_nGroup_SMS), uint8_t(m_nPage_SMS));
    }
    Report(m_anGroupCount, m_nGroup_SMS, m_nPage_SMS, kPageRows_SMS, pages, page);
    return 0;
    K_GUARD_END(u"CFriendsManager::NextPage_SMS")
}

// Stops at page 0 without a request, and leaves the friend page's position alone.
int CFriendsManager::PrevPage_SMS(int32_t& pages, int32_t& page) {
    K_GUARD_BEGIN
    if (m_nPage_SMS > 0) {
        --m_nPage_SMS;
        C2SSetShowGroupPage_SMS(uint8_t(m_nGroup_SMS), uint8_t(m_nPage_SMS));
    }
    Report(m_anGroupCount, m_nGroup_SMS, m_nPage_SMS, kPageRows_SMS, pages, page);
    return 0;
    K_GUARD_END(u"CFriendsManager::PrevPage_SMS")
}

// Switches only the picker, so the two views can stand on different groups.
int CFriendsManager::ChangeGroup_SMS(int32_t group, int32_t& pages, int32_t& page) {
    K_GUARD_BEGIN
    m_nGroup_SMS = group;
    m_nPage_SMS = 0;
    C2SSetShowGroupPage_SMS(uint8_t(m_nGroup_SMS), 0);
    Report(m_anGroupCount, m_nGroup_SMS, m_nPage_SMS, kPageRows_SMS, pages, page);
    return 0;
    K_GUARD_END(u"CFriendsManager::ChangeGroup_SMS")
}

// ---- receiving ---------------------------------------------------------------------

int CFriendsManager::ProcRecvFriendCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 1) return -1;
    // Types 4 and 27 share one handler, and so do 23 and 24; the flag selects the view, or login
    // against logout.
    switch (byCmdType) {
    case 0: return S2CAddFriendResult(message);
    case 1: return S2CDelFriendResult(message);
    case 3: return S2CFriendStru(message);
    case 4: return S2CSetFriendPageInfo(message, false);
    case 5: return S2CPersonMsg(message);
    case 23: return S2CFriendLogin(message, true);
    case 24: return S2CFriendLogin(message, false);
    case 25: return S2CUpdateFriendState(message);
    case 26: return S2CFriendData(message);
    case 27: return S2CSetFriendPageInfo(message, true);
    case 30: return S2CFriendInvitation(message);
    default:
        Debug(u"Debug: CFriendsManager::ProcRecvFriendCommand() EFRIENDSCMD");
        return -1;
    }
    K_GUARD_END(u"CFriendsManager::ProcRecvFriendCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Friends, CFriendsManager, ProcRecvFriendCommand);

// Only result 0 changes any data; the other results just show a text. No record is added to the
// list here, because S2CFriendData brings those.
int CFriendsManager::S2CAddFriendResult(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 3)
        return GameMessageReceivers::DropShortPayload(u"CFriendsManager::ProcRecvFriendCommand", 0,
                                                      int32_t(message.Size()), 3);
    const uint8_t group = U8(message, 1), result = U8(message, 2), count = U8(message, 3);
    const KBasicString name = Text(message, 4, SFriendData::kNameUnits - 1);
    switch (result) {
    case 0:
        // The group byte indexes m_anGroupCount below, so it is checked before anything is shown
        // or stored.
        if (group >= kGroupCount) {
            Log(LOG_ERROR, u"CFriendsManager::S2CAddFriend() group (=%d) OUT OF RANGE\n", int32_t(group));
            return -1;
        }
        Show(50401, name);
        // The server sends the new total and not a step, so a repeated message leaves the same
        // count.
        m_anGroupCount[group] = count;
        // The all-friends count is the sum of the groups before it: counts of 3, 0 and 2 make 5.
        // When the message is for kAllGroup itself, the count is kept as sent.
        if (group != kAllGroup) {
            int32_t sum = 0;
            for (int32_t g = 0; g < kAllGroup; ++g) sum += m_anGroupCount[g];
            m_anGroupCount[kAllGroup] = sum;
        }
        RefreshFriendPage();
        break;
    case 1: Show(4504); break;
    case 4: Show(50402, name); break;
    case 6: Show(50403); break;
    case 7: Show(50415); break;
    default: Show(50404, name); break;
    }
    return 0;
    K_GUARD_END(u"CFriendsManager::S2CAddFriendResult")
}

int CFriendsManager::S2CDelFriendResult(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t result = U8(message, 2);
    switch (result) {
    case 2: Show(50413); break;
    case 3: Show(50405); break;
    case 5: {
        const uint64_t uid = U64(message, 4);
        if (uid == 0) break;
        const SFriendData* known = GetFriendDataByUID(uid);
        // The name is read before the erase below, after which known no longer points to this
        // friend.
        Show(50406, known ? known->Name() : KBasicString());
        // Removes every record with this uid, not just the one the lookup found.
        m_vecFriends.erase(std::remove_if(m_vecFriends.begin(), m_vecFriends.end(),
                                          [uid](const SFriendData& f) { return f.uid == uid; }),
                           m_vecFriends.end());
        // The page is told last, when the list no longer holds the friend.
        FriendPageDeleted(uid);
        break;
    }
    default: break;
    }
    return 0;
    K_GUARD_END(u"CFriendsManager::S2CDelFriendResult")
}

int CFriendsManager::S2CFriendStru(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 8)
        return GameMessageReceivers::DropShortPayload(u"CFriendsManager::ProcRecvFriendCommand", 3,
                                                      int32_t(message.Size()), 8);
    // One byte for each group from offset 2 replaces all the counts. This is done before the two
    // views are told, so they find the new numbers.
    for (int32_t g = 0; g < kGroupCount; ++g) m_anGroupCount[g] = U8(message, size_t(2 + g));
    const KBasicString own = Text(message, 8, SFriendData::kMessageUnits - 1);
    FriendPageTakesStructure(own);
    PickerTakesStructure();
    return 0;
    K_GUARD_END(u"CFriendsManager::S2CFriendStru")
}

// Serves both views: picker selects the row count, the group and page to compare with, and the
// receiver of the uids. The head holds group, page, number of uids, group count and online count
// at offsets 1 to 5, and the uids start at 8.
int CFriendsManager::S2CSetFriendPageInfo(CMessageReader& message, bool picker) {
    K_GUARD_BEGIN
    const uint8_t sub = picker ? 27 : 4;
    if (message.Size() < 6)
        return GameMessageReceivers::DropShortPayload(u"CFriendsManager::ProcRecvFriendCommand", sub,
                                                      int32_t(message.Size()), 6);
    const uint8_t group = U8(message, 1), page = U8(message, 2), n = U8(message, 3);
    const uint8_t groupCount = U8(message, 4), online = U8(message, 5);
    const int32_t rows = picker ? kPageRows_SMS : kPageRows;
    // Rounds the page limit up: if a group held at most 50 friends at 8 rows, (50 + 7) / 8 gives 7
    // pages, so 0 to 6 would pass.
    if (!picker && page >= (kMaxGroupFriends + kPageRows - 1) / kPageRows) {
        Log(LOG_ERROR, u"CFriendsManager::S2CSetFriendPageInfo() byPage (=%d) OUT OF RANGE\n", int32_t(page));
        return -1;
    }
    // The picker is checked by its last row instead: at 10 rows, page 2 with 5 uids reaches 25,
    // which must not exceed kMaxGroupFriends.
    if (picker && int32_t(page) * kPageRows_SMS + n > kMaxGroupFriends) {
        Debug(u"Debug: CFriendsManager::S2CSetFriendPageInfo_SMS() byPage 2");
        return -1;
    }
    // The size test keeps the unsigned subtraction from wrapping. A payload of 30 bytes has room
    // for (30 - 8) / 8 = 2 uids.
    const size_t room = message.Size() > 8 ? (message.Size() - 8) / 8 : 0;
    if (n > rows || n > room) {
        Log(LOG_ERROR, u"CFriendsManager::S2CSetFriendPageInfo() count (=%d) past the page or the payload\n",
            int32_t(n));
        return -1;
    }
    if (group >= kGroupCount) return -1;
    const int32_t curGroup = picker ? m_nGroup_SMS : m_nGroup, curPage = picker ? m_nPage_SMS : m_nPage;
    // An answer for a page the player has already left is ignored without an error, and its counts
    // are not taken either.
    if (group != curGroup || page != curPage) return 0;
    m_anGroupCount[group] = groupCount;
    m_nOnlineCount = online;
    std::vector<uint64_t> ids;
    for (uint8_t i = 0; i < n; ++i) ids.push_back(U64(message, 8 + 8 * size_t(i)));
    if (picker)
        PickerTakesIds(ids);
    else
        FriendPageTakesIds(ids);
    return 0;
    K_GUARD_END(u"CFriendsManager::S2CSetFriendPageInfo")
}

int CFriendsManager::S2CPersonMsg(CMessageReader& message) {
    K_GUARD_BEGIN
    if (message.Size() < 8)
        return GameMessageReceivers::DropShortPayload(u"CFriendsManager::ProcRecvFriendCommand", 5,
                                                      int32_t(message.Size()), 8);
    SFriendData* known = GetFriendDataByUID(U64(message, 0));
    // A message for a uid not in the list is ignored and still counts as handled.
    if (!known) return 0;
    known->SetPersonMsg(Text(message, 8, SFriendData::kMessageUnits - 1));
    RefreshFriendPage();
    return 0;
    K_GUARD_END(u"CFriendsManager::S2CPersonMsg")
}

// Shows the notice and updates the online count. The friend's own online flag is not touched here;
// S2CUpdateFriendState and S2CFriendData set it.
int CFriendsManager::S2CFriendLogin(CMessageReader& message, bool login) {
    K_GUARD_BEGIN
    const KBasicString name = Text(message, 6, SFriendData::kNameUnits - 1);
    const SGamePlaySettings* settings = GamePlaySettings();
    // The option silences only the text and the sound; the count and the page are updated
    // regardless. Without settings there is no notice.
    if (settings && settings->GetInterfaceOption(SGamePlaySettings::eIO_ShowFriendLogin)) {
        Show(login ? 50409 : 50410, name);
        if (login) PlaySound(43);
    }
    m_nOnlineCount = U8(message, 2);
    RefreshFriendPage();
    return 0;
    K_GUARD_END(u"CFriendsManager::S2CFriendLogin")
}

int CFriendsManager::S2CUpdateFriendState(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t n = U8(message, 0);
    // Stored before the checks, so the online count is kept even when the rest of the message is
    // refused.
    m_nOnlineCount = U8(message, 1);
    const size_t room = message.Size() > 12 ? (message.Size() - 12) / 8 : 0;
    if (n > room) {
        Log(LOG_ERROR, u"CFriendsManager::S2CUpdateFriendState() count (=%d) past the payload\n", int32_t(n));
        return -1;
    }
    SFriendData* known = GetFriendDataByUID(U64(message, 4));
    if (!known) return -1;
    // Entries of 8 bytes, with the type at 0 and the value at 4, are applied from last to first.
    // If two entries touch the same field, the earlier one in the payload wins: type 4 followed by
    // type 3 ends offline.
    for (int32_t i = int32_t(n) - 1; i >= 0; --i) {
        const size_t at = 12 + 8 * size_t(i);
        const uint8_t type = U8(message, at);
        const uint32_t value = U32(message, at + 4);
        switch (type) {
        case 0: known->mapId = value; break;
        case 1: known->level = uint8_t(value); break;
        case 2: known->career = uint8_t(value); break;
        case 3:
            // Coming online also brings the line; type 4 clears only the flag and leaves the last
            // line in place.
            known->online = 1;
            known->line = uint16_t(value);
            break;
        case 4: known->online = 0; break;
        case 7: known->jobLev = uint8_t(value); break;
        default:
            // An unknown type is logged and skipped, and the remaining entries are still applied.
            Log(LOG_ERROR, u"CFriendsManager::S2CUpdateFriendState() No such type, byStateType=%d \n", int32_t(type));
            break;
        }
    }
    RefreshFriendPage();
    RefreshPicker();
    return 0;
    K_GUARD_END(u"CFriendsManager::S2CUpdateFriendState")
}

// Takes three kinds of record. Full replaces or adds a whole record, Basic adds or updates the
// name and online flag, and Detail fills in friends already in the list.
int CFriendsManager::S2CFriendData(CMessageReader& message) {
    K_GUARD_BEGIN
    const uint8_t type = U8(message, 0), n = U8(message, 1);
    // An unknown type also falls to 68 here, but the next test returns before the size is used.
    const size_t entryBytes = type == eFriendData_Full ? 104 : type == eFriendData_Basic ? 44 : 68;
    if (type > eFriendData_Detail) {
        if (IsDebugOutputOn())
            Log(LOG_ERROR, u"CFriendsManager EFRIENDDATATYPE ERROR (eSetFriendDataType=%d)\n", int32_t(type));
        return -1;
    }
    // The entries follow a 4-byte head: 100 bytes of Basic data hold (100 - 4) / 44 = 2 entries.
    const size_t room = message.Size() > 4 ? (message.Size() - 4) / entryBytes : 0;
    if (n > room) {
        Log(LOG_ERROR, u"CFriendsManager::S2CSetFriendData() count (=%d) past the payload\n", int32_t(n));
        return -1;
    }
    const uint8_t mask = U8(message, 2);
    for (uint8_t i = 0; i < n; ++i) {
        const size_t at = 4 + entryBytes * i;
        const uint64_t uid = U64(message, at);
        if (type == eFriendData_Full) {
            SFriendData record;
            // A reader over this entry alone, so the fields are read from its start and its size
            // is that of one entry.
            CMessageReader entry(message.Data() + at, entryBytes);
            ReadFields(entry, record);
            // The record was filled straight from the payload, so it is terminated before it
            // enters the list.
            record.Terminate();
            bool appended = false;
            SFriendData& target = FindOrAppend(uid, appended);
            target = record;
            // The assignment above overwrote the flag with the rest of the record, so it has to be
            // cleared afterwards.
            target.detailsMissing = 0;
        } else if (type == eFriendData_Basic) {
            bool appended = false;
            SFriendData& target = FindOrAppend(uid, appended);
            // Only a new record is marked; a friend already known keeps its details and its flag.
            if (appended) target.detailsMissing = 1;
            target.SetName(Text(message, at + 8, SFriendData::kNameUnits - 1));
            // The mask has one bit for each of the first eight entries: 0x05 marks entries 0 and 2
            // as online. Entries from index 8 on have no bit and are set offline.
            target.online = i < 8 ? uint8_t((mask >> i) & 1u) : 0;
        } else {
            SFriendData* known = GetFriendDataByUID(uid);
            // Details never create a record; an unknown uid is passed over and the next entry is
            // read.
            if (!known) continue;
            known->mapId = U32(message, at + 8);
            known->online = U8(message, at + 12);
            known->level = U8(message, at + 13);
            known->career = U8(message, at + 14);
            known->jobLev = U8(message, at + 15);
            known->line = U16(message, at + 16);
            known->SetPersonMsg(Text(message, at + 18, SFriendData::kMessageUnits - 1));
            known->detailsMissing = 0;
        }
    }
    if (type == eFriendData_Basic) RefreshPicker();
    RefreshFriendPage();
    return 0;
    K_GUARD_END(u"CFriendsManager::S2CFriendData")
}

int CFriendsManager::S2CFriendInvitation(CMessageReader& message) {
    K_GUARD_BEGIN
    std::memset(m_abyInvitation, 0, sizeof(m_abyInvitation));
    // Copies no more than the buffer holds; anything longer is cut off.
    const size_t kept = std::min<size_t>(message.Size(), kInvitationBytes);
    std::memcpy(m_abyInvitation, message.Data(), kept);
    // The name field ends within the box data whatever the server sent.
    m_abyInvitation[kInvitationBytes - 2] = 0;
    m_abyInvitation[kInvitationBytes - 1] = 0;
    // Byte 2 is capped at one unit less than the name field, leaving room for the closing zero.
    if (m_abyInvitation[2] > SFriendData::kNameUnits - 1) m_abyInvitation[2] = SFriendData::kNameUnits - 1;
    const KBasicString name = Text(message, 4, SFriendData::kNameUnits - 1);
    const KPlayerFace main = KPlayerFace::MainPlayer();
    const SGamePlaySettings* settings = GamePlaySettings();
    const bool noAdd = settings && settings->GetInterfaceOption(SGamePlaySettings::eIO_NoAddFriend);
    // Asks nothing if a box is already engaged, the option turns friend requests off, the shop
    // dialog is open or there is no main player.
    if ((main && main.IsMessageBoxEngaged()) || noAdd || !CIBShopManager::IsHideIBShopDlg() || !main) {
        // Refused at once: the same answer a No in the box sends.
        KPlayerFace::BoxCodeAction(main, 0, 61, m_abyInvitation, kInvitationBytes);
        return 0;
    }
    main.SetMessageBoxPending(1);
    // Box code 61 and the stored bytes are the same ones the refusal above passes on, so both ways
    // work on the same invitation data.
    KOrvansWindowManager::MessageBox(50414, name, nullptr, 0, 24, main.Get(), &KPlayerFace::MessageDlgCallBack, 4, 4, 1,
                                     0, 61, 0, m_abyInvitation, kInvitationBytes, 0.0f, 0, 0, 0);
    return 0;
    K_GUARD_END(u"CFriendsManager::S2CFriendInvitation")
}
