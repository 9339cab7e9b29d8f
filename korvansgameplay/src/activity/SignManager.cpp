/*
 * Loads the sign-in prize table, sends the player's sign-in requests and applies the server's
 * answers to the main player's record and the sign-in windows. Table rows sit in a fixed array
 * indexed by flag id, and the same ids number the bits of the player's flag map. Requests leave
 * through one shared sender. Result codes come back as messages on screen, while records are
 * checked first, then stored in the player's activity state and then shown. Init must run before
 * rows can be looked up, and record updates need a main player.
 */
#include "activity/SignManager.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "activity/KOrvanSignDlg.h"
#include "activity/PlayerActivityState.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/CharacterTables.h"
#include "character/EntitleManager.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CSignManager);

namespace {

constexpr const char16_t* kReceiver = u"GameClientBridge::ProcessSignCommand";

// A table number as the wide-text conversion reads it, held wide so that the
// range checks see the written value and not its narrowed form.
int64_t ReadWide(const KBasicString& text) {
    // Reading stops at the first character that is not a digit, so "12a" gives 12 and an empty
    // text 0. The cap at INT32_MAX + 1 applies at each digit, which keeps long numbers from
    // overflowing yet still out of range for the checks.
    const char16_t* p = text.c_str();
    while (*p == u' ' || *p == u'\t') ++p;
    const bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+') ++p;
    int64_t value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) value = std::min<int64_t>(value * 10 + (*p - u'0'), int64_t(INT32_MAX) + 1);
    return negative ? -value : value;
}

// The entries of a list column: empty for an empty column or one whose first
// entry is "NONE"; at most ten entries, further ones ignored.
int SplitList(const KBasicString& column, KBasicString* parts) {
    // The caller's array needs kMaxListParts slots and is reused between columns, so only the
    // entries below the returned count may be read.
    if (column.Length() == 0) return 0;
    const int count = KParseWideStringToToken(column.c_str(), parts, u';', CSignManager::kMaxListParts);
    if (count <= 0 || WorldTables::IsNone(parts[0])) return 0;
    return count;
}

bool TitleExists(int32_t type, int32_t flagId) {
    // Without a title manager (tools that load only this table) every title
    // counts as known, as item ids do without the item tables.
    if (!CEntitleManager::Exists()) return true;
    return CEntitleManager::Instance()->GetEntitleInfoByFlagID(type, flagId) != nullptr;
}

}  // namespace

// The array shrinks to no slots at all, so every look-up by flag id gives null until Init sizes it
// again.
void CSignManager::Clear() {
    K_GUARD_BEGIN
    m_vecSignData.clear();
    m_wDailyValue = 0;
    m_nDailyValue2 = 0;
    K_GUARD_END(u"CSignManager::Clear")
}

void CSignManager::Destroy() {
    K_GUARD_BEGIN
    Clear();
    // The rows go with the object: a later Instance makes a new, empty one.
    DeleteSelf();
    K_GUARD_END(u"CSignManager::Destroy")
}

// Makes one empty slot for each possible flag id, then loads. Rows accepted before a bad line stay
// in their slots, so the caller must go by the return value and not by RowCount.
int CSignManager::Init() {
    K_GUARD_BEGIN
    Clear();
    m_vecSignData.resize(SIGNDATAMAXSIZE);
    return LoadSignData() == 0 ? 0 : -1;
    K_GUARD_END(u"CSignManager::Init")
}

// Counts the filled slots; the array's own size is the fixed number of ids.
size_t CSignManager::RowCount() const {
    K_GUARD_BEGIN
    size_t n = 0;
    for (const auto& row : m_vecSignData) n += row ? 1 : 0;
    return n;
    K_GUARD_END(u"CSignManager::RowCount")
}

int CSignManager::LoadSignData() {
    K_GUARD_BEGIN
    if (m_vecSignData.size() != size_t(SIGNDATAMAXSIZE)) m_vecSignData.resize(SIGNDATAMAXSIZE);
    const int32_t region = WorldTables::Region(), language = WorldTables::Language();
    KBasicString path;
    path.sprintf(kSignPathFormat, region, language, region, language);
    CU16TableReader table(1024);
    if (table.Open(path.c_str()) != 0) return -1;
    // Starts below 0 so that a first row with id 0 passes the ascending test.
    int64_t last = -1;
    int32_t dailyRows = 0;
    const int rc = WorldTables::ReadLines(table, [&] {
        // One slot more than the right count lets a line with an extra column be told apart and
        // refused.
        KBasicString cols[kColumns + 1];
        const int count = table.Split(cols, kColumns + 1);
        if (count != kColumns) {
            WorldTables::Log(LOG_ERROR, u"CSignManager::LoadSignData() Column=%d, Correct Column=%d\n", count, kColumns);
            return false;
        }
        auto row = std::make_unique<SSignData>();
        const int64_t flagId = ReadWide(cols[0]);
        row->nTitleStringID = cols[1].ToInt();
        row->nDescStringID = cols[2].ToInt();
        row->nType = cols[3].ToInt();
        // Type 0 is the daily row, whose column 4 holds two numbers. "5;100" puts 5 in the row and
        // in m_wDailyValue, and 100 in m_nDailyValue2. Other types hold a single number there.
        if (row->nType == 0) {
            KBasicString parts[kMaxListParts];
            const int n = KParseWideStringToToken(cols[4].c_str(), parts, u';', kMaxListParts);
            if (n != 2) {
                WorldTables::Log(LOG_ERROR,
                                 u"CSignManager::LoadSignData() 每日簽到的wSPValue填法錯誤 nTokenCount size != 2\n");
                return false;
            }
            row->wSPValue = uint16_t(parts[0].ToInt());
            m_wDailyValue = row->wSPValue;
            m_nDailyValue2 = parts[1].ToInt();
            ++dailyRows;
        } else {
            row->wSPValue = uint16_t(cols[4].ToInt());
        }
        // The id is checked as written: 66560 must not pass as 0.
        if (flagId < 0 || flagId >= SIGNDATAMAXSIZE) {
            WorldTables::Log(LOG_ERROR, u"CSignGSManager::LoadSignData() wFlagID 不能>=%d\n", SIGNDATAMAXSIZE);
            return false;
        }
        row->wFlagID = uint16_t(flagId);
        // Shared by the three prize columns below, each of which overwrites what the one before
        // left.
        KBasicString entries[kMaxListParts];
        const int items = SplitList(cols[5], entries);
        for (int i = 0; i < items; ++i) {
            // An item column such as "101,5;102,1" splits into two entries, each an id and a
            // count. The pair array has room for more than two parts, so "101,5,1" is counted as 3
            // and refused.
            KBasicString pair[kMaxListParts];
            if (KParseWideStringToToken(entries[i].c_str(), pair, u',', kMaxListParts) != 2) {
                WorldTables::Log(LOG_ERROR, u"CSignManager::LoadSignData() 簽到兌換獎勵道具 nTokenCount2 size != 2\n");
                return false;
            }
            const int32_t itemId = pair[0].ToInt();
            // The count is checked before it is narrowed: 355 must not pass as 99.
            const int64_t itemCount = ReadWide(pair[1]);
            if (!CharacterTables::ItemExists(itemId) || itemCount < 0 || itemCount > kMaxCount) {
                // The clamp brings the wide count into the range that %d can print: a capped
                // 2147483648 is logged as 2147483647.
                WorldTables::Log(LOG_ERROR,
                                 u"CSignManager::LoadSignData() 簽到兌換獎勵道具 No pItemAttr, ID = %d || Size > 99, "
                                 u"Size = %d\n",
                                 itemId, int32_t(std::clamp<int64_t>(itemCount, INT32_MIN, INT32_MAX)));
                return false;
            }
            row->vecItemPrize.push_back({itemId, uint8_t(itemCount)});
        }
        const int states = SplitList(cols[6], entries);
        for (int i = 0; i < states; ++i) row->vecStatePrize.push_back(uint16_t(entries[i].ToInt()));
        const int titles = SplitList(cols[7], entries);
        for (int i = 0; i < titles; ++i) {
            KBasicString pair[kMaxListParts];
            if (KParseWideStringToToken(entries[i].c_str(), pair, u',', kMaxListParts) != 2) {
                WorldTables::Log(LOG_ERROR, u"CSignManager::LoadSignData() 簽到兌換獎勵稱號 nTokenCount2 size != 2\n");
                return false;
            }
            const int32_t type = pair[0].ToInt(), titleFlag = pair[1].ToInt();
            if (!TitleExists(type, titleFlag)) {
                WorldTables::Log(LOG_ERROR, u"CSignManager::LoadSignData() 簽到兌換獎勵稱號 無此稱號, wFlagID = %d\n",
                                 int32_t(row->wFlagID));
                return false;
            }
            row->vecEntitlePrize.push_back({uint16_t(type), uint16_t(titleFlag)});
        }
        // The limit covers items, states and titles together, so three lists that are each short
        // enough can still be refused as a whole.
        const size_t prizes = row->vecItemPrize.size() + row->vecStatePrize.size() + row->vecEntitlePrize.size();
        if (prizes > size_t(kMaxPrizes)) {
            WorldTables::Log(LOG_DEBUG, u"CSignManager::LoadSignData() 兌換獎勵總數不能大於%d wFlagID=%d\n", kMaxPrizes,
                             int32_t(row->wFlagID));
            return false;
        }
        // Ids must rise strictly, which also refuses duplicates: a second 7 after 7 fails here.
        // Within one load no row can therefore replace another in its slot.
        if (flagId <= last) {
            WorldTables::Log(LOG_DEBUG, u"CSignManager::LoadSignData() 資料請按照FlagID順序排放 wFlagID=%d\n",
                             int32_t(flagId));
            return false;
        }
        last = flagId;
        m_vecSignData[size_t(flagId)] = std::move(row);
        return true;
    });
    if (rc != 0) return -1;
    // The daily values are single members, so a second daily row would have overwritten the first
    // one's. A table without a daily row is accepted.
    if (dailyRows > 1) {
        WorldTables::Log(LOG_ERROR, u"CSignManager::LoadSignData() 每日簽到領獎只能且唯一1個\n");
        return -1;
    }
    return 0;
    K_GUARD_END(u"CSignManager::LoadSignData")
}

// Null both for an id beyond the array and for a slot without a row. The row belongs to the
// manager and must not be kept across Clear, Init or Destroy.
const SSignData* CSignManager::GetSignDataDataByFlagID(uint16_t flagId) const {
    K_GUARD_BEGIN
    return flagId < m_vecSignData.size() ? m_vecSignData[flagId].get() : nullptr;
    K_GUARD_END(u"CSignManager::GetSignDataDataByFlagID")
}

// The code is an index into the list, which is not in number order: code 8 gives 40013 and code 9
// gives 40009. Codes from 13 on give 0, meaning no message.
int32_t CSignManager::ResultMessage(uint8_t code) {
    K_GUARD_BEGIN
    static constexpr int32_t kMessages[] = {40001, 40002, 40003, 40004, 40005, 40006, 40007,
                                            40008, 40013, 40009, 40010, 40011, 40012};
    return code < std::size(kMessages) ? kMessages[code] : 0;
    K_GUARD_END(u"CSignManager::ResultMessage")
}

// The window's wait ends before the code is looked up, so even an unknown code, which returns -1,
// does not leave it waiting.
int CSignManager::ProcCommonResult(uint8_t code) {
    K_GUARD_BEGIN
    if (KOrvanSignDlg* window = KOrvanSignDlg::Find()) window->m_bWaiting = 0;
    const int32_t message = ResultMessage(code);
    if (message == 0) return -1;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(message);
    return 0;
    K_GUARD_END(u"CSignManager::ProcCommonResult")
}

// Unlike the prize and sign answers below, this passes on the -1 of an unknown code.
int CSignManager::GS2CCommonResult(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t code = 0;
    if (!payload.ReadU8(code)) return GameMessageReceivers::DropShortPayload(kReceiver, 0, int32_t(payload.Size()), 1);
    return ProcCommonResult(code);
    K_GUARD_END(u"CSignManager::GS2CCommonResult")
}

// Returns 0 once the code byte was read, even if no message belongs to it; only a short payload
// gives another result.
int CSignManager::GS2CGetSignPrizeRes(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t code = 0;
    if (!payload.ReadU8(code)) return GameMessageReceivers::DropShortPayload(kReceiver, 3, int32_t(payload.Size()), 1);
    ProcCommonResult(code);
    return 0;
    K_GUARD_END(u"CSignManager::GS2CGetSignPrizeRes")
}

// Handled like the prize answer, but a short payload is reported under number 4.
int CSignManager::GS2CProcSignRes(CMessageReader& payload) {
    K_GUARD_BEGIN
    uint8_t code = 0;
    if (!payload.ReadU8(code)) return GameMessageReceivers::DropShortPayload(kReceiver, 4, int32_t(payload.Size()), 1);
    ProcCommonResult(code);
    return 0;
    K_GUARD_END(u"CSignManager::GS2CProcSignRes")
}

namespace {

// The head both record messages start with: 4 date bytes, a 4-byte number, four 2-byte counts, two
// single bytes and 2 skipped ones, 20 bytes in all. It is read field by field, so the struct's own
// layout does not matter.
struct SSignHead {
    uint8_t abyDate[4] = {};
    uint32_t dwExtra = 0;
    uint16_t wCountA = 0, wCountB = 0, wCountC = 0, wEntries = 0;
    uint8_t bySignedToday = 0, byNoticeOnly = 0;
};

// The order of the reads is the order in the message. Single reads are not checked, because Ok at
// the end tells whether one of them failed.
bool ReadHead(CMessageReader& payload, SSignHead& head) {
    for (uint8_t& b : head.abyDate) payload.ReadU8(b);
    payload.ReadU32(head.dwExtra);
    payload.ReadU16(head.wCountA);
    payload.ReadU16(head.wCountB);
    payload.ReadU16(head.wCountC);
    payload.ReadU16(head.wEntries);
    payload.ReadU8(head.bySignedToday);
    payload.ReadU8(head.byNoticeOnly);
    payload.Skip(2);
    return payload.Ok();
}

// Keeps the date, the extra number and the three counts. The entry count and the two single bytes
// only steer the handling of the current message and are not stored.
void StoreRecord(KPlayerBase& player, const SSignHead& head) {
    std::memcpy(player.ActivityState().m_abyLastSignDate, head.abyDate, sizeof head.abyDate);
    player.ActivityState().m_dwSignExtra = head.dwExtra;
    player.ActivityState().m_wSignCountA = head.wCountA;
    player.ActivityState().m_wSignCountB = head.wCountB;
    player.ActivityState().m_wSignCountC = head.wCountC;
}

// The record arrived: the window shows it; the answer to the button's
// request opens it when hidden and ends the button's wait. A record the
// player did not ask for (the one a login brings) is kept without opening
// the window.
void RefreshWindows(uint8_t signedToday) {
    KOrvanSignDlg* window = KOrvanSignDlg::Find();
    KOrvanSignButtonDlg* button = KOrvanSignButtonDlg::Find();
    // Must be taken before the flag is cleared at the end, or the window would never open for an
    // answer the player asked for. Without a button nothing counts as asked.
    const bool asked = button && button->m_bWaiting;
    if (window) {
        window->m_bSignedToday = signedToday != 0 ? 1 : 0;
        window->UpdateUI();
        if (asked && window->IsHidden() && KWindowManager::Exists())
            KWindowManager::Instance()->ShowDialog(eShow_Show, KOrvanSignDlg::kKind, 0);
    }
    if (button) button->m_bWaiting = 0;
}

}  // namespace

// Applies a partial update: the head plus a list of single flags, leaving the other flags as they
// are. All checks come before the first write, so a refused message changes nothing on the player.
int CSignManager::GS2CUpdateSignDataRes(CMessageReader& payload) {
    K_GUARD_BEGIN
    const int32_t length = int32_t(payload.Remaining());
    SSignHead head;
    if (length < kRecordHead || !ReadHead(payload, head))
        return GameMessageReceivers::DropShortPayload(kReceiver, 1, length, kRecordHead);
    if (head.byNoticeOnly != 0) {
        // Only draws the player's eye to the button; nothing is stored.
        if (head.bySignedToday == 0)
            if (KOrvanSignButtonDlg* button = KOrvanSignButtonDlg::Find()) button->SetBlink(1);
        return 0;
    }
    // Every entry must lie within the message and name a flag before
    // anything is applied.
    const int32_t needed = kRecordHead + 4 * int32_t(head.wEntries);
    if (length < needed) {
        WorldTables::Log(LOG_ERROR, u"CSignManager::GS2CUpdateSignDataRes() %d entries, the payload holds %d\n",
                         int32_t(head.wEntries), (length - kRecordHead) / 4);
        return -1;
    }
    struct SEntry {
        uint16_t wFlagID;
        uint8_t byValue;
    };
    std::vector<SEntry> entries(head.wEntries);
    // An entry takes 4 bytes: the id, its value and one skipped byte. The length test above
    // guarantees that these reads stay inside the payload.
    for (SEntry& e : entries) {
        payload.ReadU16(e.wFlagID);
        payload.ReadU8(e.byValue);
        payload.Skip(1);
        if (e.wFlagID >= SIGNDATAMAXSIZE) {
            WorldTables::Log(LOG_ERROR, u"CSignManager::GS2CUpdateSignDataRes() flag id %d outside 0-%d\n",
                             int32_t(e.wFlagID), SIGNDATAMAXSIZE - 1);
            return -1;
        }
    }
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) {
        WorldTables::Log(LOG_ERROR, u"CSignManager::GS2CUpdateSignDataRes() no main player\n");
        return -1;
    }
    StoreRecord(*player, head);
    // Any value other than 0 sets the flag, and 0 clears it.
    for (const SEntry& e : entries) player->SetSignFlagUnfixDataByFlagID(e.wFlagID, e.byValue != 0);
    RefreshWindows(head.bySignedToday);
    return 0;
    K_GUARD_END(u"CSignManager::GS2CUpdateSignDataRes")
}

// Applies a full update: the head is followed by the whole flag map, which replaces the player's
// map, so flags absent from it end up cleared. The head's entry count and notice byte play no part
// here.
int CSignManager::GS2CUpdateAllSignDataRes(CMessageReader& payload) {
    K_GUARD_BEGIN
    const int32_t length = int32_t(payload.Remaining());
    SSignHead head;
    if (length < kRecordHead + kFlagBytes || !ReadHead(payload, head))
        return GameMessageReceivers::DropShortPayload(kReceiver, 2, length, kRecordHead + kFlagBytes);
    KPlayerBase* player = KPlayerBase::s_pMainPlayer;
    if (!player) {
        WorldTables::Log(LOG_ERROR, u"CSignManager::GS2CUpdateAllSignDataRes() no main player\n");
        return -1;
    }
    uint8_t flags[kFlagBytes] = {};
    for (uint8_t& b : flags) payload.ReadU8(b);
    StoreRecord(*player, head);
    // Copied as it came, so the message must number its bits as the single-flag functions below
    // do, lowest bit first within each byte.
    std::memcpy(player->ActivityState().m_abySignFlag, flags, sizeof flags);
    RefreshWindows(head.bySignedToday);
    return 0;
    K_GUARD_END(u"CSignManager::GS2CUpdateAllSignDataRes")
}

namespace {

// The requests differ only in their sub number and flag id. The body is 4 bytes, the id and two
// zeros.
int SendSignRequest(uint8_t sub, uint16_t flagId) {
    CMessageWriter m;
    WriteProtoHeader(m, CSignManager::kRoute, CSignManager::kMainType, sub);
    m.WriteU16(flagId);
    m.WriteZeros(2);
    return SendGameMessage(m, false);
}

}  // namespace

// Asks for the whole record, so the id is sent as 0 and names no flag.
int CSignManager::C2GSUpdateAllSignData() { K_GUARD_BEGIN return SendSignRequest(eSign_Command_UpdateAllSignData, 0);  K_GUARD_END(u"CSignManager::C2GSUpdateAllSignData") }
int CSignManager::C2GSGetSignPrize(uint16_t flagId) { K_GUARD_BEGIN return SendSignRequest(eSign_Command_GetSignPrize, flagId);  K_GUARD_END(u"CSignManager::C2GSGetSignPrize") }
int CSignManager::C2GSProcSign(uint16_t flagId) { K_GUARD_BEGIN return SendSignRequest(eSign_Command_ProcSign, flagId);  K_GUARD_END(u"CSignManager::C2GSProcSign") }

// ---------------------------------------------------------------- the main player's sign-in flags (KPlayerBase)

namespace {
constexpr int32_t kSignFlagCount = SPlayerActivityState::kSignFlagCount;
}  // namespace

// Works on the main player whichever object it is called on. With the sign-in switch off, or
// without a main player, it does nothing; an id out of range changes nothing either and is shown
// only when debug output is on.
void KPlayerBase::SetSignFlagUnfixDataByFlagID(int32_t flagId, bool on) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLESIGN) || !s_pMainPlayer) return;
    if (flagId < 0 || flagId >= kSignFlagCount) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(
                u"Debug: SetSignFlagUnfixDataByFlagID wFlagID(%d) >= SIGNDATAMAXSIZE(%d)", flagId, kSignFlagCount);
        return;
    }
    // Eight flags share a byte: flag 10 is in byte 10 >> 3 = 1 at bit 10 & 7 = 2, so the mask is
    // 4. The other seven flags of that byte are kept.
    uint8_t& byte = s_pMainPlayer->ActivityState().m_abySignFlag[flagId >> 3];
    const uint8_t bit = uint8_t(1u << (flagId & 7));
    byte = on ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
    K_GUARD_END(u"KPlayerBase::SetSignFlagUnfixDataByFlagID")
}

// False can mean a clear flag, but also a switched-off feature, no main player or an id out of
// range; callers cannot tell these apart.
bool KPlayerBase::GetSignFlagUnfixDataByFlagID(int32_t flagId) const {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLESIGN) || !s_pMainPlayer) return false;
    if (flagId < 0 || flagId >= kSignFlagCount) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(
                u"Debug: GetSignFlagUnfixDataByFlagID wFlagID(%d) >= SIGNDATAMAXSIZE(%d)", flagId, kSignFlagCount);
        return false;
    }
    // Mirrors the setter: for flag 10 byte 1 is shifted right by 2, and the lowest bit is the
    // answer.
    return (s_pMainPlayer->ActivityState().m_abySignFlag[flagId >> 3] >> (flagId & 7)) & 1;
    K_GUARD_END(u"KPlayerBase::GetSignFlagUnfixDataByFlagID")
}
