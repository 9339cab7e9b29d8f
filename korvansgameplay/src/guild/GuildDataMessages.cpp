// CGuildManager: the member and guild data of the server's messages: the
// guild record, the member records and pages, member states, texts, rank
// names, candidates, the guild list, level up and offerings, the calendar,
// the battle history and the guild skill list.
//
// Texts go into fields of 17, 33, 257, 258 or 513 units: a longer text is
// cut to the field and terminated. A member record whose slot is at or past
// min(member count, 300) drops the whole message.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/ActivityTableHooks.h"
#include "base/GuildPlayerHooks.h"
#include "base/StringInfoManager.h"
#include "base/WorldTables.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "base/KPlayerFace.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "guild/GuildManager.h"
#include "guild/GuildMessages.h"
#include "guild/KCalendar.h"
#include "guild/KGuildCalendarPage.h"
#include "guild/KGuildPage.h"
#include "guild/KOrvanGuildListDlg.h"
#include "items/ItemManager.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

#include "GuildSetupRefresh.h"
#include "GuildSupport.h"

using GuildWire::SGuildPayload;
using namespace GuildSupport;

namespace {

// These cap the guild's totals in UpdateDonateData. The money cap also serves the third kind of
// offering, and kOfferItemCap holds for one item's count, not for the sum of the three.
constexpr uint32_t kOfferMoneyCap = 2140000000u, kOfferBonusCap = 999999999u, kOfferItemCap = 99999999u;
// The caps of the main player's own totals are apart from the guild's and mostly lower: an own
// bonus stops at 1000000 while the guild's goes on to 999999999.
constexpr uint32_t kOwnMoneyCap = 2140000000u, kOwnBonusCap = 1000000u, kOwnItemCap = 100000u,
                   kOwnThirdCap = 100000000u;

// Adds in 64 bits, so a 32-bit total cannot wrap before it is compared. With a cap of 99999999,
// 99999990 + 20 gives 99999999 and not 100000010. A value already above the cap comes back lowered
// to it.
template <class T>
T AddCapped(T value, uint64_t amount, uint64_t cap) {
    // Widening before the plus is what matters: a 32-bit sum could wrap to a small number and pass
    // the cap test.
    const uint64_t sum = uint64_t(value) + amount;
    return T(sum > cap ? cap : sum);
}

// The slot limit of a member record: the member count, at most 300.
int32_t MemberSlotLimit(const CGuildInfo& info) { return std::min<int32_t>(info.m_wMemberCount, CGuildInfo::kMaxMembers); }

// Gives the record of a slot and makes it on first use, so page handlers can fill slots in
// whatever order the pages arrive. The slot is not checked here: callers must have held it below
// the member count and 300. The reference is good until the slot is reset.
SGuildMemberInfo& MemberSlot(CGuildInfo& info, int32_t slot) {
    if (!info.m_apMembers[slot]) info.m_apMembers[slot] = std::make_unique<SGuildMemberInfo>();
    return *info.m_apMembers[slot];
}

// The guild page's caption, leader and level from the record.
void GuildPageHeader(const CGuildInfo& g) {
    // Without a page there is nothing to draw. The record itself is already stored by the caller,
    // so no data is lost.
    KGuildPage* page = GuildPage();
    if (!page) return;
    page->UpdateGuildName(g.m_strGuildName);
    page->UpdateGuildLeaderName(g.m_strLeaderName);
    page->UpdateGuildLev(g.m_byLevel);
}

// The text of a string-table format filled with the arguments (empty
// without the table).
template <class... A>
KBasicString FormattedText(uint32_t id, const A&... args) {
    // A lookup that fails for this id also gives the empty text, so callers can append the result
    // without a test. The arguments go straight to sprintf and must match the table's format in
    // type and order, which is why callers cast numbers to int32_t.
    KBasicString format, text;
    if (!CStringInfoManager::Exists() || CStringInfoManager::Instance()->GetStringInfoData(id, format) != 0) return text;
    text.sprintf(format.c_str(), args...);
    return text;
}

// The item's name from the item table, or false when the table lacks it.
bool GuildItemName(uint32_t itemId, KBasicString& name) {
    const SITEMATTR* attr = nullptr;
    // Item 0 stands for no item and is refused before the lookup. On false the name is left as it
    // was, so a caller must test the result before using it.
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr)
        return false;
    name = attr->strItemName;
    return true;
}

// The windows and quest marks that follow the main player's guild data
// (the refresh dispatcher's update types: 31 rank and membership, 32 money
// and offerings, 36 and 37 the guild requirements of quests, 10 missions).
void RefreshGuildViews(std::initializer_list<int32_t> updateTypes) {
    // The types are passed on in the order given. Callers must have stored rank, money and
    // offerings first, since the views are told only what kind of data changed, not the new
    // values.
    if (!CModifyManager::Exists()) return;
    KPawnBase* main = KPlayerFace::MainPlayer().AsPawn();
    if (!main) return;
    for (int32_t type : updateTypes) CModifyManager::Instance()->RecvAllUpdateMessage(main, type, 0);
}

// A message of the member picker's that cannot be taken: its line is logged
// and, while debug lines are on, shown in the chat too; -1.
int DebugDrop(const char16_t* line) {
    // The line goes in as an argument of "%s" and not as the format, so a percent sign in it is
    // printed as it stands.
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s\n", KBasicString(line));
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(line);
    return -1;
}

// The picker's name page (26/29) tells its refusals in the chat only at
// debug level 1, not at every level that shows debug lines.
constexpr int32_t kNamePageDebugLevel = 1;

// Works as DebugDrop does but for the test before the chat line, which asks for one exact level.
// At any other level the refusal is in the log alone.
int NamePageDrop(const char16_t* line) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s\n", KBasicString(line));
    if (DebugMessageLevel == kNamePageDebugLevel && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(line);
    return -1;
}

}  // namespace

// Replaces the guild record field by field from offsets in GuildWire, then redraws what depends on
// it. Member records inside the new count are kept; they come through the page messages. The
// stores must stay ahead of the refresh calls at the end, which read the record.
int CGuildManager::S2CUpdateGuildInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo) return Drop(u"S2CUpdateGuildInfo() ERROR m_pGuildInfo is null\n");
    using namespace GuildWire;
    const SGuildPayload p{message.Current(), message.Remaining()};
    CGuildInfo& g = *m_pGuildInfo;
    m_bHasGuild = 1;
    // The first guild record teaches where the guild lives, once.
    if (const KPlayerFace main = KPlayerFace::MainPlayer(); main && !main.GetGameFunctionFlag(0, 14))
        if (KOrvanGuideTipDlg* tips = KOrvansWindowManager::s_pGuideTipDlg)
            tips->PopTip(14, 65013, FormattedText(14143), 0);
    const uint16_t count = p.U16(kInfoMemberCount);
    // Frees the records past the new count while g.m_wMemberCount still holds the old one: going
    // from 120 members to 100 resets slots 100 to 119. Storing the count first would leave them
    // behind. Both bounds stop at 300, the size of the slot array, and a grown count frees
    // nothing.
    for (int32_t slot = std::min<int32_t>(count, CGuildInfo::kMaxMembers);
         slot < std::min<int32_t>(g.m_wMemberCount, CGuildInfo::kMaxMembers); ++slot)
        g.m_apMembers[slot].reset();
    g.m_byLevel = p.U8(kInfoLevel);
    g.m_byRecruitType = p.U8(kInfoRecruit);
    // The byte is kept in the record as sent, but m_nRank takes it only up to 6. With a higher
    // value the main player keeps the rank he had.
    g.m_byMainRank = p.U8(kInfoMainRank);
    // The record names the main player's rank: his rights follow it.
    if (g.m_byMainRank <= 6) m_nRank = g.m_byMainRank;
    g.m_byStatus = p.U8(kInfoStatus);
    g.m_byTerritoryLevel = p.U8(kInfoTerritory);
    g.m_wMemberCount = count;
    g.m_wOnlineCount = p.U16(kInfoOnline);
    // Six ranks, held as three arrays one after another: rights are 2 bytes apart, both limits 4
    // bytes apart. Rank 3 has its rights at kInfoRights + 6 and its money limit at
    // kInfoMoneyLimits + 12.
    for (int32_t r = 0; r < 6; ++r) {
        g.m_awRankRight[r] = p.U16(kInfoRights + 2 * size_t(r));
        g.m_adwRankMoney[r] = p.U32(kInfoMoneyLimits + 4 * size_t(r));
        g.m_adwRankItem[r] = p.U32(kInfoItemLimits + 4 * size_t(r));
    }
    g.m_strGuildName = p.Text(kInfoName, kNameUnits);
    g.m_strBulletin = p.Text(kInfoBulletin, kBulletinUnits);
    // Zeroed first, as the copy below moves at most 8 units and writes no terminator. The ninth
    // unit of a row stays 0 and ends the name.
    char16_t names[6][9] = {};
    for (int32_t r = 0; r < 6; ++r) {
        const KBasicString name = p.Text(kInfoRankNames + size_t(r) * 18, kRankNameUnits);
        // The length is in units and memcpy wants bytes, hence the 2. A name of 3 units copies 6
        // bytes.
        std::memcpy(names[r], name.c_str(), size_t(std::min(name.Length(), 8)) * 2);
    }
    InitGuildRankName(names);
    g.m_strStatement = p.Text(kInfoStatement, kStatementUnits);
    g.m_dwKeptValue = p.U32(kInfoKept);
    g.m_qwThirdKindAmount = p.U64(kInfoThirdKind);
    g.m_qwGuildMoney = p.U64(kInfoMoney);
    g.m_qwBonus = p.U64(kInfoBonus);
    // A pair is 8 bytes, the item id and then its count, so the third begins 16 bytes after
    // kInfoDonate.
    for (size_t i = 0; i < 3; ++i) g.m_aDonate[i] = {p.U32(kInfoDonate + 8 * i), p.U32(kInfoDonate + 8 * i + 4)};
    g.m_strLeaderName = p.Text(kInfoLeader, kNameUnits);
    // The guild's money is held twice, here as a signed copy. UpdateGuildLev and UpdateDonateData
    // keep both in step too; a new place that changes m_qwGuildMoney must do the same.
    m_i64GuildMoney = int64_t(g.m_qwGuildMoney);
    GuildPageHeader(g);
    RefreshGuildPage();
    guild_setup_refresh::HideMemberState();
    guild_setup_refresh::GuildData();
    // TakeShowBulletin stands first, so it is called even when the bulletin is empty. Swapping the
    // two tests would skip that call.
    if (SGuildPlayerHooks::TakeShowBulletin() && !g.m_strBulletin.IsEmpty()) Show(50821, g.m_strBulletin);
    // Rank, money and offerings have all been stored by now, so the views and quest marks read the
    // new values.
    RefreshGuildViews({31, 32, 36, 37, 10});
    // A guild member holds a list for the guild's missions.
    KPlayerFace::MainPlayer().AddUnfixMissionData(0);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CUpdateGuildInfo")
}

// Fills the main player's own record, which is held apart from the member slots. Other handlers
// reach it through GetGuildInfoSubRecord and compare its member id to learn whether a message is
// about him. The layout is fixed, so the offsets follow from the field sizes.
int CGuildManager::S2CUpdateMemberInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo) return Drop(u"S2CUpdateMemberInfo() ERROR m_pGuildInfo is null\n");
    const SGuildPayload p{message.Current(), message.Remaining()};
    // Made on the first message and then reused, so a pointer to the own record stays good over
    // later updates.
    if (!m_pGuildInfo->m_pOwnMember) m_pGuildInfo->m_pOwnMember = std::make_unique<SGuildMemberInfo>();
    SGuildMemberInfo& m = *m_pGuildInfo->m_pOwnMember;
    m.m_byOpen = p.U8(0);
    // Texts are two bytes a unit: the name's 17 units run from 4 to 38, the advice's 33 from 38 to
    // 104 and the comment's 33 from 104 to 170, where the line number starts.
    m.m_strName = p.Text(4, 17);
    m.m_strAdvice = p.Text(38, 33);
    m.m_strComment = p.Text(104, 33);
    // Two bytes here, while the page messages send the line number as one byte.
    m.m_wLineNumber = p.U16(170);
    m.m_qwMemberId = p.U64(172);
    m.m_dwMapID = p.U32(180);
    m.m_byCareer = p.U8(184);
    m.m_byLevel = p.U8(185);
    m.m_byOnline = p.U8(186);
    m.m_nRank = p.U8(187);
    m.m_byValue3030 = p.U8(188);
    m.m_byInitOne = p.U8(189);
    m.m_dwThirdKindTotal = p.U32(192);
    m.m_dwMoneyDonated = p.U32(196);
    m.m_dwBonusDonated = p.U32(200);
    // The id is at 208 + 8i and the count 4 bytes after it, so the third pair is read at 224 and
    // 228.
    for (size_t i = 0; i < 3; ++i) m.m_aDonate[i] = {p.U32(208 + 8 * i), p.U32(212 + 8 * i)};
    // The guild page is redrawn when the first byte is 1. The call below gets that byte whatever
    // it is.
    if (m.m_byOpen == 1) RefreshGuildPage();
    guild_setup_refresh::OwnMember(m.m_byOpen);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CUpdateMemberInfo")
}

// Takes one page of five members. Records are parsed into a local list and moved to their slots
// after the last one has passed, so a bad message leaves the counts and the members as they were.
int CGuildManager::S2CSetMemberListPageIndex(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo) return Drop(u"S2CSetMemberListPageIndex()ERROR, m_pGuildInfo is null\n");
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t page = p.U8(0), n = p.U8(1);
    // A sixth record would land in the first slot of the next page.
    if (n > 5) return Drop(u"S2CSetMemberListPageIndex() byMemberListCount (=%d) OUT OF RANGE\n", n);
    // Read every record first: a record past the message or a slot past the
    // count drops the whole message.
    const int32_t limit = std::min<int32_t>(p.U16(2), CGuildInfo::kMaxMembers);
    // The limit above comes from the count in this very message, not the stored one, so a page
    // that arrives with a grown count can fill the new slots.
    std::vector<std::pair<int32_t, SGuildMemberInfo>> records;
    // The records start after an 8-byte head: page, record count, and three 16-bit values for
    // members, members online and the member limit.
    size_t at = 8;
    for (int32_t k = 0; k < n; ++k) {
        SGuildMemberInfo m;
        // A text is a length byte and then two bytes a unit. The offset moves by the length sent,
        // not by the units kept: a name sent with 20 units is cut to 16, but the next field is
        // still 41 bytes on.
        const uint8_t a = p.U8(at);
        m.m_strName = p.Counted(at + 1, a, 16);
        at += 1 + 2 * size_t(a);
        const uint8_t b = p.U8(at);
        m.m_strAdvice = p.Counted(at + 1, b, 32);
        at += 1 + 2 * size_t(b);
        const uint8_t c = p.U8(at);
        m.m_strComment = p.Counted(at + 1, c, 32);
        at += 1 + 2 * size_t(c);
        // Can be tested only after the three texts, whose lengths decide where the fixed part
        // begins. The number of pairs is at its end, so what follows is tested separately further
        // down.
        if (!p.Has(at, 35)) return Drop(u"S2CSetMemberListPageIndex() record %d past the message (%d bytes)\n", k, int32_t(p.size));
        m.m_wLineNumber = p.U8(at);
        m.m_qwMemberId = p.U64(at + 1);
        m.m_dwMapID = p.U32(at + 9);
        m.m_byCareer = p.U8(at + 13);
        m.m_byLevel = p.U8(at + 14);
        m.m_byOnline = p.U8(at + 15);
        m.m_nRank = p.U8(at + 16);
        m.m_byValue3030 = p.U8(at + 17);
        m.m_dwThirdKindTotal = p.U32(at + 18);
        m.m_dwMoneyDonated = p.U32(at + 22);
        m.m_dwBonusDonated = p.U32(at + 26);
        const uint32_t d = p.U32(at + 30);
        at += 34;
        // The record has room for three pairs, so this must come before the loop that fills them.
        // It also keeps the size worked out in the next test small.
        if (d > 3) return Drop(u"S2CSetMemberListPageIndex() donation count (=%d) OUT OF RANGE\n", int32_t(d));
        if (!p.Has(at, 8 * size_t(d) + 4)) return Drop(u"S2CSetMemberListPageIndex() record %d past the message\n", k);
        // Fewer than three pairs may come. The rest stay as a new SGuildMemberInfo has them, and
        // the old record's pairs are not carried over.
        for (uint32_t i = 0; i < d; ++i) m.m_aDonate[i] = {p.U32(at + 8 * i), p.U32(at + 8 * i + 4)};
        at += 8 * size_t(d);
        m.m_dwLastValue = p.U32(at);
        at += 4;
        // Pages count from 0: page 3, record 2 is slot 17. It needs a member count of at least 18,
        // otherwise the message is dropped.
        const int32_t slot = int32_t(page) * 5 + k;
        if (slot >= limit) return Drop(u"S2CSetMemberListPageIndex() nReal (=%d) OUT OF RANGE(MAX=%d)\n", slot, limit);
        records.emplace_back(slot, std::move(m));
    }
    // From here on nothing can refuse the message, so the stored state may change.
    m_pGuildInfo->m_wMemberCount = p.U16(2);
    m_pGuildInfo->m_wOnlineCount = p.U16(4);
    m_pGuildInfo->m_wMemberLimit = p.U16(6);
    for (auto& [slot, record] : records) {
        SGuildMemberInfo& m = MemberSlot(*m_pGuildInfo, slot);
        // The page carries no byte whose first value is 1: a slot keeps its
        // own (a new one starts at 1).
        record.m_byInitOne = m.m_byInitOne;
        // Replaces the whole record but for the byte saved above. A field added to
        // SGuildMemberInfo that this page does not send must be carried over in the same way, or
        // it is reset here.
        m = std::move(record);
    }
    RefreshGuildPage();
    guild_setup_refresh::HideMemberState();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CSetMemberListPageIndex")
}

// Takes one page of 15 names for the member picker. The names have a fixed size, so the message
// can be checked in full before the first slot is touched, with no local list.
int CGuildManager::S2CSetMemberListPageIndex_SMS(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    if (!m_pGuildInfo) return NamePageDrop(u"Debug: CGuildManager::S2CSetMemberListPageIndex_SMS m_pGuildInfo");
    const uint8_t page = p.U8(0), n = p.U8(1);
    const uint16_t count = p.U16(2);
    if (n > 15) return NamePageDrop(u"Debug: CGuildManager::S2CSetMemberListPageIndex_SMS SOCIALMEMBERSELECT_PAGE_MEMBERLISTNUMBER");
    if (count > 300) return NamePageDrop(u"Debug: CGuildManager::S2CSetMemberListPageIndex_SMS GUILDMEMBER_MAX");
    // A name is 17 units, 34 bytes, after a head of 8, so a full page needs 8 + 510 = 518 bytes.
    if (!p.Has(8, 34 * size_t(n))) return Drop(u"S2CSetMemberListPageIndex_SMS() %d names past the message\n", n);
    for (int32_t k = 0; k < n; ++k)
        if (page * 15 + k >= count) return NamePageDrop(u"Debug: CGuildManager::S2CSetMemberListPageIndex_SMS wTotalMemberCount");
    // The loop above has held the slots against this count and the count against 300, which is
    // what MemberSlot needs. Page 2 with 10 names and a count of 38 is refused as a whole, since
    // its ninth name would be slot 38.
    m_pGuildInfo->m_wMemberCount = count;
    m_pGuildInfo->m_wOnlineCount = p.U16(6);
    // One bit for each name on the page, the lowest for the first: 5 marks names 0 and 2 as
    // online. Fifteen names fit in the 16 bits.
    const uint16_t online = p.U16(4);
    for (int32_t k = 0; k < n; ++k) {
        // Name and online state are written into the existing record. Its other fields stay, so
        // the picker does not wipe what the guild page has loaded.
        SGuildMemberInfo& m = MemberSlot(*m_pGuildInfo, page * 15 + k);
        m.m_strName = p.Text(8 + 34 * size_t(k), 17);
        m.m_byOnline = (online >> k) & 1;
    }
    GuildSupport::RefreshGuildSelectPage();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CSetMemberListPageIndex_SMS")
}

// Takes one page of 15 members in a packed form. As with the five-member page, nothing is stored
// until the last record has passed.
int CGuildManager::S2CGuildMemberListResp(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    if (!m_pGuildInfo) return -1;
    const uint8_t page = p.U8(0), n = p.U8(2);
    if (n > 15) return Drop(u"S2CGuildMemberListResp() count (=%d) OUT OF RANGE\n", n);
    // The limit is the count already stored, since this handler takes none from the message. A
    // page that runs past it is dropped until another message has raised the count.
    const int32_t limit = MemberSlotLimit(*m_pGuildInfo);
    std::vector<std::pair<int32_t, SGuildMemberInfo>> records;
    size_t at = 4;
    for (int32_t k = 0; k < n; ++k) {
        // Covers the 18 fixed bytes, the name's length byte and one more. The name itself and what
        // follows are tested once the length is known.
        if (!p.Has(at, 20)) return Drop(u"S2CGuildMemberListResp() record %d past the message\n", k);
        SGuildMemberInfo m;
        m.m_qwMemberId = p.U64(at);
        m.m_dwMapID = p.U32(at + 8);
        m.m_wLineNumber = p.U8(at + 12);
        m.m_byOnline = p.U8(at + 13);
        m.m_byCareer = p.U8(at + 14);
        m.m_byLevel = p.U8(at + 15);
        m.m_nRank = p.U8(at + 16);
        m.m_byValue3030 = p.U8(at + 17);
        const uint8_t a = p.U8(at + 18);
        m.m_strName = p.Counted(at + 19, a, 16);
        at += 19 + 2 * size_t(a);
        // The sum is the tail of a record: two 32-bit totals, a 24-bit one, three 24-bit item
        // counts, a byte and a 32-bit value, 25 bytes in all.
        if (!p.Has(at, 8 + 3 + 9 + 1 + 4)) return Drop(u"S2CGuildMemberListResp() record %d past the message\n", k);
        m.m_dwThirdKindTotal = p.U32(at);
        m.m_dwMoneyDonated = p.U32(at + 4);
        // A 24-bit number is read as 32 bits and the top byte, which belongs to the next field, is
        // masked off: 0x05000102 gives 0x000102. The read of the last item count touches byte 20,
        // still inside the 25 tested above.
        m.m_dwBonusDonated = p.U32(at + 8) & 0xFFFFFF;
        // The message sends counts without item ids. The ids come from the guild's own three
        // pairs, so the counts follow that order and the guild record must have been stored
        // before.
        for (size_t i = 0; i < 3; ++i)
            m.m_aDonate[i] = {m_pGuildInfo->m_aDonate[i].dwItemID, p.U32(at + 11 + 3 * i) & 0xFFFFFF};
        m.m_byInitOne = p.U8(at + 20);
        m.m_dwLastValue = p.U32(at + 21);
        at += 25;
        // The page size is 15 here: page 2, record 4 is slot 34.
        const int32_t slot = int32_t(page) * 15 + k;
        if (slot >= limit) return Drop(u"S2CGuildMemberListResp() nReal (=%d) OUT OF RANGE(MAX=%d)\n", slot, limit);
        records.emplace_back(slot, std::move(m));
    }
    for (auto& [slot, record] : records) {
        SGuildMemberInfo& m = MemberSlot(*m_pGuildInfo, slot);
        // Advice and comment are not in this message. They are copied from the slot before the
        // move overwrites it, else a list refresh would empty them.
        record.m_strAdvice = m.m_strAdvice;
        record.m_strComment = m.m_strComment;
        m = std::move(record);
    }
    guild_setup_refresh::MemberListPage(page, p.U8(1));
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGuildMemberListResp")
}

// Code 48 is the list of five a page, asked for again through C2SSetMemberListPageIndex.
int CGuildManager::S2CLostMemberListIndex(const uint8_t* bytes, size_t size) {
    K_GUARD_BEGIN
    return LostMemberList(48, bytes, size);
    K_GUARD_END(u"CGuildManager::S2CLostMemberListIndex")
}

// Code 49 is the list of 15 a page whose answer S2CGuildMemberListResp reads.
int CGuildManager::S2CLostMemberListIndex2(const uint8_t* bytes, size_t size) {
    K_GUARD_BEGIN
    return LostMemberList(49, bytes, size);
    K_GUARD_END(u"CGuildManager::S2CLostMemberListIndex2")
}

// Code 50 is the picker's list, also 15 a page, filled by S2CSetMemberListPageIndex_SMS.
int CGuildManager::S2CLostMemberListIndex_SMS(const uint8_t* bytes, size_t size) {
    K_GUARD_BEGIN
    return LostMemberList(50, bytes, size);
    K_GUARD_END(u"CGuildManager::S2CLostMemberListIndex_SMS")
}

// Forgets the cached members from the given page to the end, takes the new counts and asks the
// server for that page again. The code picks the page size, the request and the window to refresh.
// Pages after it stay empty until they are asked for in turn.
int CGuildManager::LostMemberList(uint8_t code, const uint8_t* bytes, size_t size) {
    K_GUARD_BEGIN
    const SGuildPayload p{bytes, size};
    // The picker's code has its own answer to a missing guild record: a chat line while debug
    // output is on, and no log entry.
    if (!m_pGuildInfo && code == 50) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: S2CLostMemberListIndex_SMS() m_pGuildInfo");
        return -1;
    }
    if (!m_pGuildInfo) return Drop(u"S2CLostMemberListIndex()ERROR, m_pGuildInfo is null\n");
    const uint8_t page = p.U8(1);
    // The first slot of the page: page 4 starts at slot 20 for code 48 and at slot 60 for the
    // other two.
    const int32_t from = page * (code == 48 ? 5 : 15);
    // Runs up to the old member count, so it must come before the new one is stored. After a drop
    // from 100 to 99, the new count would leave slot 99 filled.
    for (int32_t slot = std::max(from, 0); slot < MemberSlotLimit(*m_pGuildInfo); ++slot) m_pGuildInfo->m_apMembers[slot].reset();
    m_pGuildInfo->m_wMemberCount = p.U8(2);
    m_pGuildInfo->m_wOnlineCount = p.U8(3);
    if (code == 48) {
        C2SSetMemberListPageIndex(page);
        RefreshGuildPage();
        guild_setup_refresh::HideMemberState();
    } else if (code == 49) {
        C2SGuildMemberListReq(1, page);
        guild_setup_refresh::MembersLost();
    } else {
        C2SSetMemberListPageIndex_SMS(page);
        GuildSupport::RefreshGuildSelectPage();
    }
    return 0;
    K_GUARD_END(u"CGuildManager::LostMemberList")
}

// Changes one field of one member, chosen by the type byte, with the new value in a 32-bit field
// whatever its real width. A member that is not loaded is no error: nothing is stored, the pages
// are redrawn and 0 is returned.
int CGuildManager::S2CGetGuildMemberState(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo) return Drop(u"S2CGetGuildMemberState() ERROR m_pGuildInfo is null\n");
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t type = p.U8(1);
    const uint16_t shortValue = p.U16(2);
    const uint32_t value = p.U32(4);
    const uint64_t uid = p.U64(8);
    if (type > 7)
        return Drop(u"S2CGetGuildMemberState() byInfoType (=%d) OUT OF RANGE, UID=%d\n", type, int32_t(uid));
    SGuildMemberInfo* m = m_pGuildInfo->FindMember(uid);
    if (m) {
        switch (type) {
        case 0: {
            // Ranks 0 to 5 have a name. The value indexes m_astrRankName below, so 6 must not get
            // through here, although S2CUpdateGuildState takes it as the main player's rank.
            if (value > 5) return Drop(u"S2CGetGuildMemberState() rank (=%d) OUT OF RANGE\n", int32_t(value));
            const int32_t old = m->m_nRank;
            m->m_nRank = int32_t(value);
            // A lower number shows text 50818 and a higher one 50819: a change from 4 to 2 shows
            // the first. The same rank sent again shows nothing.
            if (int32_t(value) != old) Show(int32_t(value) < old ? 50818 : 50819, m->m_strName, m_astrRankName[value]);
            // When the change is about the main player, m_nRank must follow along with the slot,
            // and the views that hang on his rank are refreshed.
            SGuildMemberInfo* own = GetGuildInfoSubRecord();
            if (own && own->m_qwMemberId == uid) {
                m_nRank = int32_t(value);
                RefreshGuildViews({31});
            }
            break;
        }
        case 1: m->m_dwMapID = value; break;
        case 2: m->m_byCareer = uint8_t(value); break;
        case 3: m->m_byLevel = uint8_t(value); break;
        // The one type that uses the 16-bit field: it brings the new number online together with
        // the member's state, so the count need not be worked out here.
        case 4:
            m_pGuildInfo->m_wOnlineCount = shortValue;
            m->m_byOnline = uint8_t(value);
            break;
        case 5: m->m_wLineNumber = uint16_t(value); break;
        case 6: m->m_byValue3030 = uint8_t(value); break;
        case 7: m->m_byInitOne = uint8_t(value); break;
        }
    }
    RefreshGuildPage();
    guild_setup_refresh::ShownMemberPage();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGetGuildMemberState")
}

// The picker's form of the state message takes type 4, the online state, and refuses the others
// before anything is stored.
int CGuildManager::S2CGetGuildMemberState_SMS(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    if (p.U8(1) != 4 || !m_pGuildInfo)
        return DebugDrop(u"Debug: CGuildManager::S2CGetGuildMemberState_SMS() GUILD_UPDATEMEMBERINFOTYPE");
    // Stored before the member is looked up, so the number online is right even when his page has
    // not been loaded.
    m_pGuildInfo->m_wOnlineCount = p.U16(2);
    if (SGuildMemberInfo* m = m_pGuildInfo->FindMember(p.U64(8))) m->m_byOnline = uint8_t(p.U32(4));
    GuildSupport::RefreshGuildSelectPage();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGetGuildMemberState_SMS")
}

// Sets the main player's rank directly, without a member record, and so works before the guild
// record has arrived.
int CGuildManager::S2CUpdateGuildState(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    if (p.U8(1) != 51) return Drop(u"S2CUpdateGuildState() byInfoType (=%d) OUT OF RANGE\n", p.U8(1));
    const uint32_t rank = p.U32(4);
    // Rank 6 is allowed here, one past the six named ranks, as it is in S2CUpdateGuildInfo. Code
    // that uses m_nRank as an index into the rank arrays has to allow for it.
    if (rank > 6) return Drop(u"S2CUpdateGuildState() rank (=%d) OUT OF RANGE\n", int32_t(rank));
    m_nRank = int32_t(rank);
    RefreshGuildViews({31});
    guild_setup_refresh::MainRank(m_nRank);
    guild_setup_refresh::HideMemberState();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CUpdateGuildState")
}

// Stores a changed text of one member: type 1 is the advice, type 0 the comment. Both are cut to
// 32 units.
int CGuildManager::S2CModifyMemberMsg(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t type = p.U8(0), length = p.U8(1);
    const uint64_t uid = p.U64(4);
    if (type > 1) return Drop(u"S2CModifyMemberMsg() byMsgType (=%d) OUT OF RANGE, UID=%d\n", type, int32_t(uid));
    // Asks for no more than the units that will be kept: a length of 40 needs 64 bytes after the
    // head, not 80.
    if (!p.Has(12, 2 * size_t(std::min<int>(length, 32)))) return Drop(u"S2CModifyMemberMsg() text past the message\n");
    const KBasicString text = p.Counted(12, length, 32);
    // A null member is skipped, so the result of FindMember can be passed in untested.
    auto apply = [&](SGuildMemberInfo* m) {
        if (m) (type == 1 ? m->m_strAdvice : m->m_strComment) = text;
    };
    if (m_pGuildInfo) {
        apply(m_pGuildInfo->FindMember(uid));
        // The main player has a record of his own beside his slot, so the text is written to both
        // or the two would differ.
        SGuildMemberInfo* own = GetGuildInfoSubRecord();
        if (own && own->m_qwMemberId == uid) apply(own);
    }
    RefreshGuildPage();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CModifyMemberMsg")
}

// Renames up to six ranks. The rank numbers stand together from byte 4 and the names follow from
// byte 14 in the same order, 22 bytes apart: the second name is at 36.
int CGuildManager::S2CModifyRankName(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t n = p.U8(0);
    if (n > 6) return Drop(u"S2CModifyRankName() count (=%d) OUT OF RANGE\n", n);
    // The ranks are tested in a loop of their own below, so one bad rank refuses the message
    // before a name has changed.
    if (!p.Has(14, 22 * size_t(n))) return Drop(u"S2CModifyRankName() %d names past the message\n", n);
    for (uint8_t k = 0; k < n; ++k)
        if (p.U8(4 + k) > 5) return Drop(u"S2CModifyRankName() rank (=%d) OUT OF RANGE\n", p.U8(4 + k));
    // Every rank the message names gets its button renamed, also when the
    // stored name stays: the button follows the server's word on that rank
    // whatever it showed before.
    std::vector<int32_t> named;
    // A rank listed twice ends with the later name. Of the 22 bytes for a name, 18 are read, 9
    // units with the terminator.
    for (uint8_t k = 0; k < n; ++k) {
        const uint8_t rank = p.U8(4 + k);
        m_astrRankName[rank] = p.Text(14 + 22 * size_t(k), 9);
        named.push_back(rank);
    }
    RefreshGuildPage();
    guild_setup_refresh::RankNames(named, m_astrRankName);
    guild_setup_refresh::ShownMemberPage();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CModifyRankName")
}

// Stores a new bulletin and shows it in the chat with the name sent beside it. The name's 17 units
// at byte 4 end at 38, where the text begins.
int CGuildManager::S2CBulletinBoard(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint16_t length = p.U16(0);
    const KBasicString text = p.Counted(38, length, 512);
    // An empty bulletin is not announced, but it still goes on to the setter and clears the stored
    // one.
    if (!text.IsEmpty()) {
        Show(50821, text);
        Show(50824, p.Text(4, 17));
    }
    const int result = SetGuildBulletinBoardMsg(text.c_str(), length);
    guild_setup_refresh::InfoPageData();
    return result;
    K_GUARD_END(u"CGuildManager::S2CBulletinBoard")
}

// The length is one byte, so it cannot reach the setter's limit of 256. A length of 0 clears the
// statement.
int CGuildManager::S2CStatement(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t length = p.U8(0);
    const KBasicString text = p.Counted(4, length, 256);
    const int result = SetGuildStatement(text.c_str(), length);
    guild_setup_refresh::Statement();
    return result;
    K_GUARD_END(u"CGuildManager::S2CStatement")
}

// The length only decides what happens: over 512 the call does nothing, 0 or less empties the
// bulletin, and otherwise the text is taken up to its terminator. It does not cut the text, so the
// caller must pass a terminated one. It returns 0 in all these cases.
int CGuildManager::SetGuildBulletinBoardMsg(const char16_t* text, int32_t length) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo || length > 512) return 0;
    if (length <= 0) m_pGuildInfo->m_strBulletin.Empty();
    else m_pGuildInfo->m_strBulletin = KBasicString(text);
    return 0;
    K_GUARD_END(u"CGuildManager::SetGuildBulletinBoardMsg")
}

// Follows the same rules as the bulletin's setter with a limit of 256. The text is not read when
// the length is 0 or less.
int CGuildManager::SetGuildStatement(const char16_t* text, int32_t length) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo || length > 256) return 0;
    if (length <= 0) m_pGuildInfo->m_strStatement.Empty();
    else m_pGuildInfo->m_strStatement = KBasicString(text);
    return 0;
    K_GUARD_END(u"CGuildManager::SetGuildStatement")
}

// Replaces the candidate list with the page sent; pages are not gathered up. The size is tested
// before the old list is cleared, so a short message leaves it standing.
int CGuildManager::S2CSetCandidatePageIndex(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t n = p.U8(2);
    if (!p.Has(4, 48 * size_t(n))) return Drop(u"S2CSetCandidatePageIndex() %d entries past the message\n", n);
    m_vecCandidates.clear();
    for (size_t k = 0; k < n; ++k) {
        const size_t at = 4 + 48 * k;
        // Entries are 48 bytes: three single bytes, a gap of one, the 64-bit id at 4 and the name
        // from 12 to 46. The last two bytes are not read.
        m_vecCandidates.push_back({p.U8(at), p.U8(at + 1), p.U8(at + 2), p.U64(at + 4), p.Text(at + 12, 17)});
    }
    guild_setup_refresh::CandidatePage(p.U8(0), p.U8(1), m_vecCandidates);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CSetCandidatePageIndex")
}

int CGuildManager::S2CClearCandidatePage() {
    K_GUARD_BEGIN
    m_vecCandidates.clear();
    guild_setup_refresh::CandidatesCleared();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CClearCandidatePage")
}

// Reads guild entries of varying length into a local list, keeps it, and opens the list window if
// there is one. An entry that runs past the message leaves the former list and the window alone.
int CGuildManager::S2CGuildListResp(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t n = p.U8(2);
    std::vector<SGuildListEntry> list;
    size_t at = 4;
    for (size_t k = 0; k < n; ++k) {
        // The fixed part of an entry: a value byte, three text lengths, a 16-bit value and the
        // 64-bit guild id, 1 + 3 + 2 + 8 bytes.
        if (!p.Has(at, 14)) return Drop(u"S2CGuildListResp() entry %d past the message\n", int32_t(k));
        SGuildListEntry e;
        e.byValueA = p.U8(at);
        const uint8_t a = p.U8(at + 1), b = p.U8(at + 2), c = p.U8(at + 3);
        e.wValueB = p.U16(at + 4);
        e.qwGuildUID = p.U64(at + 6);
        at += 14;
        // The three texts follow with nothing between them. With lengths 5, 4 and 10 they take 38
        // bytes, the second beginning 10 bytes in and the third 18.
        if (!p.Has(at, 2 * (size_t(a) + b + c))) return Drop(u"S2CGuildListResp() entry %d past the message\n", int32_t(k));
        e.strName = p.Counted(at, a, 16);
        e.strSecond = p.Counted(at + 2 * size_t(a), b, 16);
        e.strThird = p.Counted(at + 2 * (size_t(a) + b), c, 257);
        // Moves on by the lengths sent, even where a text was cut to 16 units, so the next entry
        // is read from its true start.
        at += 2 * (size_t(a) + b + c);
        list.push_back(std::move(e));
    }
    // Kept before the window is looked for, so the list is there even when no window exists.
    m_vecGuildList = std::move(list);
    KOrvanGuildListDlg* window = KOrvanGuildListDlg::Find();
    if (!window) return 0;
    window->SetNowPage(p.U8(0), p.U8(1));
    // The rows are appended one by one below, so the old page has to go first or both would show.
    window->ClearPageData();
    for (const SGuildListEntry& e : m_vecGuildList)
        window->SetPageData(e.strName, e.strSecond, e.strThird, e.byValueA, e.wValueB);
    KWindowManager* windows = KWindowManager::Instance();
    // Hiding comes before showing; the other way round, the call could close the list just opened.
    windows->HideAllExclusiveDialog(0);
    windows->ShowDialog(eShow_Show, KOrvanGuildListDlg::kKind, 0);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGuildListResp")
}

// Takes the values after a level up as they stand, with nothing subtracted here, then announces
// the new level and, if the flag byte is 0, the needs of the next one.
int CGuildManager::UpdateGuildLev(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo) return -1;
    const SGuildPayload p{message.Current(), message.Remaining()};
    CGuildInfo& g = *m_pGuildInfo;
    g.m_byLevel = p.U8(0);
    g.m_qwGuildMoney = p.U64(4);
    g.m_qwBonus = p.U64(12);
    for (size_t i = 0; i < 3; ++i) g.m_aDonate[i] = {p.U32(20 + 8 * i), p.U32(24 + 8 * i)};
    m_i64GuildMoney = int64_t(g.m_qwGuildMoney);
    if (KGuildPage* page = GuildPage()) page->UpdateGuildLev(g.m_byLevel);
    guild_setup_refresh::GuildData();
    Show(50827, FormattedText(3099, int32_t(g.m_byLevel), g.m_strGuildName));
    // Without the flag: what the next level asks, when its row and all
    // three of its items are known.
    const SGuildLevData* row = p.U8(1) == 0 ? GetGuildLevData(int32_t(g.m_byLevel) - 1) : nullptr;
    // The row above is asked for with the level less one: at level 4 it is row 3. Without a row
    // this stays unused and the second notice is left out.
    KBasicString items[3];
    // The tests run left to right: the row, then its size, then the names. So vecItems is not
    // indexed before it is known to hold three, and one unknown item drops the whole notice.
    if (row && row->vecItems.size() >= 3 && GuildItemName(row->vecItems[0].dwItemID, items[0]) &&
        GuildItemName(row->vecItems[1].dwItemID, items[1]) && GuildItemName(row->vecItems[2].dwItemID, items[2]))
        Show(50827, FormattedText(3100, int32_t(row->anValue[0]), int32_t(row->anValue[1] / 10000),
                                  int32_t(row->anValue[2]), items[0], int32_t(row->vecItems[0].dwCount), items[1],
                                  int32_t(row->vecItems[1].dwCount), items[2], int32_t(row->vecItems[2].dwCount)));
    return 0;
    K_GUARD_END(u"CGuildManager::UpdateGuildLev")
}

// Adds an offering to the guild's totals and, if the main player made it, to his own. Kind 2 is
// items, 0 money, 1 bonus, and other kinds go to the third amount. The message holds what was
// added, not the new total, so handling it twice would count it twice.
int CGuildManager::UpdateDonateData(int32_t kind, CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo) return 0;
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint64_t donor = p.U64(0);
    const KBasicString name = p.Text(10, 17);
    CGuildInfo& g = *m_pGuildInfo;
    SGuildMemberInfo* own = GetGuildInfoSubRecord();
    // From here on a non-null own means that the main player is the donor. For someone else's
    // offering only the guild's totals change.
    if (own && own->m_qwMemberId != donor) own = nullptr;
    if (kind == 2) {
        const uint8_t items = p.U8(8);
        if (items < 1 || items > 3) return Drop(u"UpdateDonateData() item count (=%d) OUT OF RANGE\n", items);
        // The items follow from byte 48, 8 bytes apart, so three of them need 72 bytes.
        if (!p.Has(48, 8 * size_t(items))) return Drop(u"UpdateDonateData() %d items past the message\n", items);
        for (size_t i = 0; i < items; ++i) {
            const uint32_t id = p.U32(48 + 8 * i), count = p.U32(52 + 8 * i);
            // Counts go to the pair with the same item id. An id that is not among the guild's
            // three changes no total. Item 0 is skipped, or it would match an unused pair.
            for (SGuildDonatePair& pair : g.m_aDonate)
                if (pair.dwItemID == id && id != 0) pair.dwCount = AddCapped(pair.dwCount, count, kOfferItemCap);
            // His own pairs are matched by id as well, not by place, so their order may differ
            // from the guild's.
            if (own)
                for (SGuildDonatePair& pair : own->m_aDonate)
                    if (pair.dwItemID == id && id != 0) pair.dwCount = AddCapped(pair.dwCount, count, kOwnItemCap);
        }
        // "<donor> offered <item> x n，<item> x n，... to the guild": each
        // item the table knows, in the message's order.
        KBasicString text = FormattedText(3058, name);
        for (size_t i = 0; i < items; ++i) {
            KBasicString itemName;
            // An item without a name is left out of the notice, though its count has been added
            // above.
            if (!GuildItemName(p.U32(48 + 8 * i), itemName)) continue;
            text += FormattedText(3059, itemName, int32_t(p.U32(52 + 8 * i)));
            text += u"\xFF0C";
        }
        // The comma also follows the last item, so this closing text comes right after one.
        text += FormattedText(3060);
        Show(50827, text);
        guild_setup_refresh::GuildData();
        return 0;
    }
    // The other kinds carry one amount, placed just after the name, whose 17 units from byte 10
    // end at 44.
    if (!p.Has(44, 4)) return Drop(u"UpdateDonateData() kind %d: %d bytes\n", kind, int32_t(p.size));
    const uint32_t amount = p.U32(44);
    switch (kind) {
    case 0:
        // The total stops at the cap: 2139999000 plus 5000 becomes 2140000000. The notice below
        // still names the full 5000.
        g.m_qwGuildMoney = AddCapped(g.m_qwGuildMoney, amount, kOfferMoneyCap);
        m_i64GuildMoney = int64_t(g.m_qwGuildMoney);
        if (own) {
            // His own total is raised before the views are refreshed. They are told of type 32
            // only when the money is his.
            own->m_dwMoneyDonated = AddCapped(own->m_dwMoneyDonated, amount, kOwnMoneyCap);
            RefreshGuildViews({32});
        }
        Show(50825, name, int32_t(amount));
        break;
    case 1:
        g.m_qwBonus = AddCapped(g.m_qwBonus, amount, kOfferBonusCap);
        if (own) own->m_dwBonusDonated = AddCapped(own->m_dwBonusDonated, amount, kOwnBonusCap);
        Show(50826, name, int32_t(amount));
        break;
    default:
        // Takes each kind other than 0, 1 and 2. The guild's amount shares the money cap, the
        // player's has its own.
        g.m_qwThirdKindAmount = AddCapped(g.m_qwThirdKindAmount, amount, kOfferMoneyCap);
        if (own) own->m_dwThirdKindTotal = AddCapped(own->m_dwThirdKindTotal, amount, kOwnThirdCap);
        // Regions 3 and 7 word this notice amount first.
        if (const int32_t region = WorldTables::Region(); region == 3 || region == 7) Show(50828, int32_t(amount), name);
        else Show(50828, name, int32_t(amount));
        break;
    }
    guild_setup_refresh::GuildData();
    return 0;
    K_GUARD_END(u"CGuildManager::UpdateDonateData")
}

// Stores the server's date for the calendar. The day is tested against the length of its month: 29
// February passes only in a leap year.
int CGuildManager::S2CCalendarDate(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint16_t year = p.U16(0);
    const uint8_t month = p.U8(2), day = p.U8(3);
    // The year list runs from 2009 to the year + 20, its entries are kept
    // to four digits.
    if (year < 2009 || year > 9979 || month < 1 || month > 12 || day < 1 ||
        day > guild_calendar::MonthLength(year, month))
        return Drop(u"S2CCalendarDate() date %d/%d OUT OF RANGE\n", int32_t(year), int32_t(month) * 100 + day);
    m_wCalendarYear = year;
    m_byCalendarMonth = month;
    m_byCalendarDay = day;
    // The date is stored with or without a window. The page takes day, month and year, the reverse
    // of the message's order.
    if (KGuildCalendarPage* page = guild_setup_refresh::Calendar(false)) page->SetCalendatDate(day, month, year);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CCalendarDate")
}

// Takes one month's day marks, one byte a day with the first day at index 0.
int CGuildManager::S2CCalendarMonth(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo) return 0;
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t days = p.U8(4);
    if (days > 31) return Drop(u"S2CCalendarMonth() day count (=%d) OUT OF RANGE\n", days);
    if (!p.Has(5, days)) return Drop(u"S2CCalendarMonth() %d marks past the message\n", days);
    m_oCalendar.dwMonthKey = p.U32(0);
    m_oCalendar.byDayCount = days;
    // The marks are cleared in full before the copy: after a month of 31 days, one of 28 would
    // otherwise keep the last three.
    std::memset(m_oCalendar.abyMarks, 0, sizeof(m_oCalendar.abyMarks));
    for (size_t i = 0; i < days; ++i) m_oCalendar.abyMarks[i] = p.U8(5 + i);
    if (KGuildCalendarPage* page = guild_setup_refresh::Calendar(false)) page->UpdateCalendarGuildActivity();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CCalendarMonth")
}

// Takes the list of a day's memos, at most six of 88 bytes each. All the tests come before the
// first store, so a refused message leaves the old list whole.
int CGuildManager::S2CMemoList(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo) return 0;
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t count = p.U8(1);
    if (count > 6) return Drop(u"S2CMemoList() memo count (=%d) OUT OF RANGE\n", count);
    if (p.U8(2) > 12) return Drop(u"S2CMemoList() day total (=%d) OUT OF RANGE\n", p.U8(2));
    if (!p.Has(4, 88 * size_t(count))) return Drop(u"S2CMemoList() %d memos past the message\n", count);
    m_oCalendar.abyMemoHead[0] = p.U8(0);
    m_oCalendar.abyMemoHead[1] = p.U8(1);
    m_oCalendar.abyMemoHead[2] = p.U8(2);
    m_oCalendar.byMemoCount = count;
    std::memset(m_oCalendar.aabyMemo, 0, sizeof(m_oCalendar.aabyMemo));
    // Memos are kept as raw bytes and not split into fields here. The source offset and the copy
    // both rest on 88, which the size test above uses too.
    for (size_t k = 0; k < count; ++k) std::memcpy(m_oCalendar.aabyMemo[k], p.data + 4 + 88 * k, 88);
    if (KGuildCalendarPage* page = guild_setup_refresh::Calendar(false)) page->UpdateGuildActivitiesData();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CMemoList")
}

// Takes the details of one calendar activity and makes it the current one. The former one is put
// aside for RestoreGuildActivity.
int CGuildManager::S2CGuildActivity(CMessageReader& message) {
    K_GUARD_BEGIN
    if (!m_pGuildInfo) return 0;
    const SGuildPayload p{message.Current(), message.Remaining()};
    // Comment length in units with its terminator, at most the record's 513.
    const uint16_t length = p.U16(8);
    if (length > 513) return Drop(u"S2CGuildActivity() text of %d units OUT OF RANGE\n", length);
    if (!p.Has(96, 2 * size_t(length))) return Drop(u"S2CGuildActivity() text of %d units past the message\n", length);
    const uint8_t kind = p.U8(6);
    if (guild_calendar::KindIndex(kind) < 0) return Drop(u"S2CGuildActivity() kind (=%d) OUT OF RANGE\n", kind);
    const uint16_t year = p.U16(0);
    const uint8_t month = p.U8(2), day = p.U8(3);
    if (year < 2009 || month < 1 || month > 12 || day < 1 || day > guild_calendar::MonthLength(year, month))
        return Drop(u"S2CGuildActivity() date %d/%d OUT OF RANGE\n", int32_t(year), int32_t(month) * 100 + day);
    // Must come after the tests and before the first store: earlier, a refused message would
    // replace the backup; later, the backup would already hold parts of the new activity.
    m_oActivityBackup = m_oActivity;
    m_oActivity.wYear = year;
    m_oActivity.byMonth = month;
    m_oActivity.byDay = day;
    m_oActivity.byHour = p.U8(4);
    m_oActivity.byMinute = p.U8(5);
    m_oActivity.byKind = kind;
    // Place first (17 units), then the name (25), as in the day list.
    m_oActivity.strPlace = p.Text(12, 17);
    // The place's 17 units from 12 end at 46 and the name's 25 from 46 end at 96, where the text
    // begins.
    m_oActivity.strName = p.Text(46, 25);
    // The length counts the terminator, so the largest one, 513, leaves 512 units of text.
    m_oActivity.strText = p.Counted(96, length, 512);
    if (KGuildCalendarPage* page = guild_setup_refresh::Calendar(false)) page->UpdateGuildActivityData();
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGuildActivity")
}

// Turns the calendar's short notices into calls on its page. The codes differ in which page they
// need: some act on a page that is merely there, others only on one that is shown.
int CGuildManager::S2CCalendarNotice(uint8_t code, uint8_t month, uint8_t day, uint8_t kinds) {
    K_GUARD_BEGIN
    KGuildCalendarPage* page = guild_setup_refresh::Calendar(false);
    KGuildCalendarPage* shown = guild_setup_refresh::Calendar(true);
    switch (code) {
    case 54:
    case 58:
        if (shown) shown->UpdateMemoChanged(month, day);
        return 0;
    case 56:
        // The detail is cleared as notice 57 clears it, shown or not; the
        // day list is asked again only while the window is shown.
        if (page) page->GuildActivityDataClear();
        if (shown) shown->UpdateMemoChanged(month, day);
        return 0;
    case 57:
        if (page) page->GuildActivityDataClear();
        return 0;
    case 55:
    case 59:
        if (!m_pGuildInfo) return 0;
        // The pending activity becomes the current one, with or without a page to redraw. The
        // backup is not touched, so RestoreGuildActivity still gives the one from before the last
        // S2CGuildActivity.
        m_oActivity = m_oPendingActivity;
        if (page) page->UpdateGuildActivityData();
        return 0;
    case 60:
        if (page) page->ClearGuildActivitiesData();
        return 0;
    case 61:
        if (page) page->UpdateCalendarGuildActivityPic(month, day, kinds);
        return 0;
    default: return Drop(u"S2CCalendarNotice() code (=%d) OUT OF RANGE\n", code);
    }
    K_GUARD_END(u"CGuildManager::S2CCalendarNotice")
}

// Puts back the activity that S2CGuildActivity replaced. It goes one step deep: after A, B and C
// have come in turn it gives B, and a second call gives B again.
void CGuildManager::RestoreGuildActivity() {
    if (m_pGuildInfo) m_oActivity = m_oActivityBackup;
}

// Replaces the battle history with the entries whose activity the table knows, sorted by activity
// id. The size is tested before the old history is cleared.
int CGuildManager::S2CGetBattleHistoryInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    const uint8_t n = p.U8(0);
    if (!p.Has(4, 12 * size_t(n))) return Drop(u"S2CGetBattleHistoryInfo() %d entries past the message\n", n);
    m_vecBattleHistory.clear();
    for (size_t k = 0; k < n; ++k) {
        const size_t at = 4 + 12 * k;
        SBattleHistory e;
        // Entries are 12 bytes: the id at 0 and four 16-bit values at 4, 6, 8 and 10. Bytes 2 and
        // 3 are not read.
        e.wActivityID = p.U16(at);
        for (size_t i = 0; i < 4; ++i) e.awValue[i] = p.U16(at + 4 + 2 * i);
        // The hook wants places for type and name, but here only its answer counts: an activity it
        // does not know is left out.
        int32_t type = 0;
        uint32_t name = 0;
        if (SActivityTableHooks::Activity(e.wActivityID, type, name)) m_vecBattleHistory.push_back(e);
    }
    // The sort is stable, so entries with the same id keep the order in which the server sent
    // them.
    std::stable_sort(m_vecBattleHistory.begin(), m_vecBattleHistory.end(),
                     [](const SBattleHistory& a, const SBattleHistory& b) { return a.wActivityID < b.wActivityID; });
    guild_setup_refresh::BattleHistory(m_vecBattleHistory);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CGetBattleHistoryInfo")
}

// Replaces the guild's skill list. Unlike the other lists here, a count too high or a message too
// short does not refuse it: what fits is taken and the rest is logged.
int CGuildManager::S2CUpdateGuildSkillInfo(CMessageReader& message) {
    K_GUARD_BEGIN
    const SGuildPayload p{message.Current(), message.Remaining()};
    if (!p.Has(16, 1)) return Drop(u"S2CUpdateGuildSkillInfo() a message of %d bytes\n", int32_t(p.size));
    const uint8_t count = p.U8(16);
    // No return here, the line is only logged. The bytes from 20 leave room for 20 entries before
    // the 32-bit values start at 40, so a 21st would read into them.
    if (count > 20) Drop(u"S2CUpdateGuildSkillInfo() %d skills listed, 20 taken\n", count);
    const size_t n = std::min<size_t>(count, 20);
    // The pairs the message holds are taken; the rest is logged.
    size_t fits = 0;
    while (fits < n && p.Has(40 + 4 * fits, 4) && p.Has(20 + fits, 1)) ++fits;
    // With a count of 8 and a message of 60 bytes, the values from 40 on hold 5 entries, so 5 are
    // taken and 3 are logged as missing.
    if (fits < n) Drop(u"S2CUpdateGuildSkillInfo() %d of %d skills past the message\n", int32_t(n - fits), int32_t(n));
    m_vecGuildSkill.clear();
    // The two halves of a pair come from separate arrays with the same index: pair 2 takes its
    // value at 48 and its byte at 22.
    for (size_t k = 0; k < fits; ++k) m_vecGuildSkill.push_back({p.U32(40 + 4 * k), p.U8(20 + k)});
    guild_setup_refresh::GuildSkills(m_vecGuildSkill);
    return 0;
    K_GUARD_END(u"CGuildManager::S2CUpdateGuildSkillInfo")
}
