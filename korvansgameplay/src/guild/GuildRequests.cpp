// CGuildManager: the guild requests (main type 26, route 2): 0 when sent,
// -1 when refused before anything was sent. Bytes a request does not set
// are zero.
#include "bridge/GameClientBridge.h"

#include "core/KException.h"
#include "bridge/GameMessage.h"
#include "base/MainPlayerHooks.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"
#include "base/StringInfoManager.h"
#include "base/GuildPlayerHooks.h"
#include "guild/GuildMessages.h"
#include "guild/KOrvanGuildSetupDlg.h"

namespace {

constexpr uint8_t kGuildRoute = 2, kGuildMainType = 26;
// Longest name, in 16-bit units, that GuildWriteNamed accepts. Its loop writes one unit more than
// this, so the field on the wire is 17 units.
constexpr int32_t kGuildNameUnits = 16;

// Asked by the two requests that invite someone by name, C2SAddGuildMember and
// C2SGuildTerriorInvitation. The other requests are sent whatever the switch says.
bool GuildSwitchOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEGUILD); }

// The length byte, a spare byte, then 17 units of name (zero-filled).
// A player's name is refused when it is on the black list; a guild's name
// (playerName false) is not a player's.
bool GuildWriteNamed(CMessageWriter& message, uint8_t sub, const KBasicString& name, const char16_t* what,
                     bool playerName = true) {
    const int32_t length = name.Length();
    // A name that is empty or too long is refused, not cut. Both refusals come before the header
    // is written, so a false return leaves the message untouched and the caller must not send it.
    if (length < 1 || length > kGuildNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"%s (=%d) OUT OF RANGE\n", what, length);
        return false;
    }
    if (playerName && SMainPlayerHooks::IsBlackListedName(name)) {
        // The notice depends on the string manager being there; the refusal does not.
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(3039, name);
        return false;
    }
    WriteProtoHeader(message, kGuildRoute, kGuildMainType, sub);
    message.WriteU8(uint8_t(length));
    message.WriteU8(0);
    // The bound is inclusive, so 17 units go out and the last is zero even for a 16-unit name. A
    // name of 3 gives 3 units of text and 14 zeros, and the test on i keeps c_str() from being
    // read past the length. With the two bytes above, the part after the header is 36 bytes
    // whatever the name.
    for (int32_t i = 0; i <= kGuildNameUnits; ++i) message.WriteU16(i < length ? uint16_t(name.c_str()[i]) : 0);
    return true;
}

}  // namespace

int CGuildManager::C2SCreateNewGuild(const KBasicString& name) {
    K_GUARD_BEGIN
    // Only the invitation asks the guild switch: the server asks for a new
    // guild's name (notice 65) and the name goes back whatever the switch.
    CMessageWriter message;
    if (!GuildWriteNamed(message, 0, name, u"C2SCreateNewGuild() rstrGuildName.strlen", false)) return -1;
    // A negative send result also becomes -1, so a caller cannot tell a failed send from a name
    // refused above.
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SCreateNewGuild")
}

int CGuildManager::C2SAddGuildMember(const KBasicString& name) {
    K_GUARD_BEGIN
    if (!GuildSwitchOn()) return -1;
    CMessageWriter message;
    if (!GuildWriteNamed(message, 2, name, u"C2SAddGuildMember() rStrInviteeName.strlen")) return -1;
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SAddGuildMember")
}

namespace {

// Folds the send result into the 0 or -1 that the requests return.
int SendGuild(const CMessageWriter& m) { return SendGameMessage(m, false) < 0 ? -1 : 0; }

void GuildHeader(CMessageWriter& m, uint8_t sub) { WriteProtoHeader(m, kGuildRoute, kGuildMainType, sub); }

// count units of text, then zeros up to 'units'.
void WriteGuildUnits(CMessageWriter& m, const KBasicString& text, int32_t count, int32_t units) {
    // The number of units written depends on 'units' alone, so a short text cannot shift the
    // fields behind it. Callers pass 'units' at least one above 'count', which is what guarantees
    // the closing zero.
    for (int32_t i = 0; i < units; ++i) m.WriteU16(i < count && i < text.Length() ? uint16_t(text.c_str()[i]) : 0);
}

}  // namespace

int CGuildManager::C2SJoinGuild(uint64_t guildUID, uint8_t answer) {
    K_GUARD_BEGIN
    CMessageWriter m;
    GuildHeader(m, 3);
    m.WriteU8(0);
    m.WriteU8(answer);
    m.WriteZeros(2);
    // The four bytes before it (zero, answer, two zeros) put the guild id at offset 4 after the
    // header. C2SAssignRank uses the same layout with the rank in place of the answer.
    m.WriteU64(guildUID);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SJoinGuild")
}

int CGuildManager::C2SDismissGuild() {
    K_GUARD_BEGIN
    CMessageWriter m;
    GuildHeader(m, 4);
    m.WriteZeros(4);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SDismissGuild")
}

int CGuildManager::C2SLeaveGuild() {
    K_GUARD_BEGIN
    CMessageWriter m;
    GuildHeader(m, 6);
    m.WriteZeros(4);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SLeaveGuild")
}

int CGuildManager::C2SAssignNewLeader(const KBasicString& name) {
    K_GUARD_BEGIN
    // 16 characters at most and always a terminator.
    CMessageWriter m;
    GuildHeader(m, 9);
    // Unlike GuildWriteNamed, this sends no length byte and refuses nothing: a name of 20 units is
    // cut to 16, and an empty one goes out as 17 zeros.
    WriteGuildUnits(m, name, 16, 17);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SAssignNewLeader")
}

namespace {

// Sends the values of the ranks whose changed flag is set, packed to the front. With flags
// 0,1,0,0,1,0 the count is 2, the rank table is 1,4,0,0,0,0, and values[1] and values[4] follow.
// With no flag set the message still goes out, with count 0 and no values.
template <class T>
int GuildRankValues(uint8_t sub, const T values[6], const int32_t changed[6]) {
    uint8_t ranks[6] = {};
    T picked[6] = {};
    uint8_t n = 0;
    for (uint8_t r = 0; r < 6; ++r)
        if (changed[r]) {
            ranks[n] = r;
            // n moves on here, after both writes, so ranks[i] and picked[i] keep describing the
            // same rank.
            picked[n++] = values[r];
        }
    CMessageWriter m;
    GuildHeader(m, sub);
    m.WriteU8(n);
    m.WriteU8(0);
    for (uint8_t i = 0; i < 6; ++i) m.WriteU8(i < n ? ranks[i] : 0);
    // The rank table above has six bytes whatever the count, but just n values follow it. Two
    // changed ranks make 12 bytes after the header for 16-bit rights and 16 bytes for 32-bit
    // limits.
    for (uint8_t i = 0; i < n; ++i) {
        if constexpr (sizeof(T) == 2) m.WriteU16(picked[i]);
        else m.WriteU32(picked[i]);
    }
    return SendGuild(m);
}

}  // namespace

int CGuildManager::C2SModifyAuthority(const uint16_t rights[6], const int32_t changed[6]) {
    return GuildRankValues<uint16_t>(17, rights, changed);
}
int CGuildManager::C2SModifyAuthorityMoney(const uint32_t limits[6], const int32_t changed[6]) {
    return GuildRankValues<uint32_t>(18, limits, changed);
}
int CGuildManager::C2SModifyAuthorityItem(const uint32_t limits[6], const int32_t changed[6]) {
    return GuildRankValues<uint32_t>(19, limits, changed);
}

int CGuildManager::C2SAssignRank(uint64_t memberUID, uint8_t rank) {
    K_GUARD_BEGIN
    CMessageWriter m;
    GuildHeader(m, 20);
    m.WriteU8(0);
    m.WriteU8(rank);
    m.WriteZeros(2);
    m.WriteU64(memberUID);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SAssignRank")
}

int CGuildManager::C2SModifyMemberMsg(int32_t eMsgType, uint64_t memberUID, const KBasicString& text) {
    K_GUARD_BEGIN
    if (eMsgType != 0 && eMsgType != 1) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"C2SModifyMemberMsg() eMsgType (=%d) OUT OF RANGE\n",
                                            eMsgType);
        return -1;
    }
    // Longer text is cut to 32 units and sent, and the length byte holds the cut length.
    const int32_t length = text.Length() > 32 ? 32 : text.Length();
    CMessageWriter m;
    GuildHeader(m, 21);
    m.WriteU8(uint8_t(eMsgType));
    m.WriteU8(uint8_t(length));
    m.WriteZeros(2);
    m.WriteU64(memberUID);
    // Five units of text go out as six with the closing zero. Empty text adds nothing, not even a
    // terminator, and the message ends after the member id.
    if (length > 0) WriteGuildUnits(m, text, length, length + 1);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SModifyMemberMsg")
}

int CGuildManager::C2SSetGuildBulletinBoardMsg(const KBasicString& text) {
    K_GUARD_BEGIN
    const int32_t length = text.Length();
    // The board text is refused whole when too long, while the writer's name below is cut to 16.
    // Since 512 does not fit a byte, the text length is written as 16 bits.
    if (length > 512) return -1;
    const KBasicString writer = SGuildPlayerHooks::MainPlayerName();
    const int32_t writerLength = writer.Length() > 16 ? 16 : writer.Length();
    CMessageWriter m;
    GuildHeader(m, 22);
    m.WriteU8(uint8_t(writerLength));
    m.WriteU8(0);
    m.WriteU16(uint16_t(length));
    m.WriteZeros(2);
    // The writer's field has a fixed 17 units, so the board text starts at the same offset for any
    // name.
    WriteGuildUnits(m, writer, writerLength, 17);
    if (length > 0) WriteGuildUnits(m, text, length, length + 1);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SSetGuildBulletinBoardMsg")
}

int CGuildManager::C2SModifyGuildRankName(const KBasicString names[6], const int32_t changed[6]) {
    K_GUARD_BEGIN
    uint8_t ranks[6] = {};
    uint8_t n = 0;
    for (uint8_t r = 0; r < 6; ++r)
        if (changed[r]) ranks[n++] = r;
    CMessageWriter m;
    GuildHeader(m, 24);
    m.WriteU8(n);
    m.WriteZeros(3);
    for (uint8_t i = 0; i < 6; ++i) m.WriteU8(i < n ? ranks[i] : 0);
    // Each record is 22 bytes: the length, three zeros and nine units of name. Ranks 0 and 3
    // changed give 10 bytes of count and table plus 44 of records. The names array is indexed by
    // rank, not by position in the message.
    for (uint8_t i = 0; i < n; ++i) {
        const KBasicString& name = names[ranks[i]];
        const int32_t length = name.Length() > 8 ? 8 : name.Length();
        m.WriteU8(uint8_t(length));
        m.WriteZeros(3);
        WriteGuildUnits(m, name, length, 9);
    }
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SModifyGuildRankName")
}

int CGuildManager::C2SSetGuildStatement() {
    K_GUARD_BEGIN
    const int32_t length = m_strEditStatement.Length();
    // The record's field holds 256 characters and a terminator; a longer
    // statement is refused rather than cut.
    if (length > 255) return -1;
    CMessageWriter m;
    GuildHeader(m, 26);
    // The check above keeps this cast exact; a length of 256 would wrap to 0.
    m.WriteU8(uint8_t(length));
    m.WriteZeros(3);
    if (length > 0) WriteGuildUnits(m, m_strEditStatement, length, length + 1);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SSetGuildStatement")
}

int CGuildManager::C2SVerifyCandidate(int32_t accept, uint8_t value) {
    K_GUARD_BEGIN
    // The selection is the setup window's applicant list's: without that
    // window there is none to answer for.
    if (!KOrvanGuildSetupDlg::FindInUse()) return -1;
    if (m_nSelectedCandidate < 0 || m_qwSelectedCandidateUID == 0) return -1;
    CMessageWriter m;
    GuildHeader(m, 49);
    m.WriteU64(m_qwSelectedCandidateUID);
    // Any nonzero accept is sent as 1.
    m.WriteU8(accept ? 1 : 0);
    m.WriteU8(value);
    m.WriteZeros(2);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SVerifyCandidate")
}

int CGuildManager::C2SCalendarInfoReq(uint16_t year, uint8_t month) {
    K_GUARD_BEGIN
    CMessageWriter m;
    GuildHeader(m, 53);
    m.WriteU16(year);
    m.WriteU8(month);
    m.WriteZeros(5);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SCalendarInfoReq")
}

int CGuildManager::C2SMemoListReq(uint16_t year, uint8_t month, uint8_t day, uint8_t kind) {
    K_GUARD_BEGIN
    CMessageWriter m;
    GuildHeader(m, 55);
    m.WriteU16(year);
    m.WriteU8(month);
    m.WriteU8(day);
    m.WriteU8(kind);
    m.WriteZeros(3);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SMemoListReq")
}

int CGuildManager::C2SMemoDataReq(uint16_t year, uint8_t month, uint8_t day, uint8_t kind, int32_t memoIndex) {
    K_GUARD_BEGIN
    const int32_t id = GetCalendarEntryField(memoIndex);
    if (!m_pGuildInfo || id < 0) return -1;
    CMessageWriter m;
    GuildHeader(m, 57);
    m.WriteU16(year);
    m.WriteU8(month);
    m.WriteU8(day);
    m.WriteU8(kind);
    m.WriteU8(uint8_t(id));
    m.WriteZeros(2);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SMemoDataReq")
}

int CGuildManager::C2CSAddMemoByManager(const KBasicString& text, const KBasicString& name, const KBasicString& place,
                                        uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute,
                                        uint8_t kind) {
    K_GUARD_BEGIN
    const int32_t units = text.Length() + 1;
    const int32_t nameLength = name.Length() > 16 ? 16 : name.Length();
    const int32_t placeLength = place.Length() > 24 ? 24 : place.Length();
    if (units > 0xFFFF) return -1;
    CMessageWriter m;
    GuildHeader(m, 59);
    m.WriteU16(year);
    m.WriteU8(month);
    m.WriteU8(day);
    m.WriteU8(hour);
    m.WriteU8(minute);
    m.WriteU8(kind);
    m.WriteU8(uint8_t(nameLength));
    m.WriteU16(uint16_t(units - 1));
    m.WriteU8(uint8_t(placeLength));
    m.WriteU8(1);
    WriteGuildUnits(m, name, nameLength, 17);
    WriteGuildUnits(m, place, placeLength, 25);
    // Written even for empty text, which then goes out as a single zero unit, unlike the other
    // text requests here.
    WriteGuildUnits(m, text, units - 1, units);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2CSAddMemoByManager")
}

int CGuildManager::C2SNotify62(uint8_t command, uint8_t first, uint8_t second) {
    K_GUARD_BEGIN
    CMessageWriter m;
    GuildHeader(m, 62);
    m.WriteU8(command);
    m.WriteU8(0);
    m.WriteU8(first);
    m.WriteU8(second);
    m.WriteZeros(8);
    return SendGuild(m);
    K_GUARD_END(u"CGuildManager::C2SNotify62")
}

// Command 46 of C2SNotify62. Any nonzero flag becomes 1, and just the low byte of value is sent.
int CGuildManager::C2SSetNotifyState(int32_t flag, int32_t value) { K_GUARD_BEGIN return C2SNotify62(46, flag ? 1 : 0, uint8_t(value));  K_GUARD_END(u"CGuildManager::C2SSetNotifyState") }

int CGuildManager::C2SDelGuildMember(uint64_t memberId) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kGuildRoute, kGuildMainType, 8);
    message.WriteU64(memberId);
    message.WriteZeros(8);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SDelGuildMember")
}

// Returns 1 when the text was taken as a command and 0 otherwise. An invitation counts as taken
// even when the request itself was refused, because its result is not looked at.
int CGuildManager::ProcessChannelCmd(const KBasicString& text) {
    K_GUARD_BEGIN
    const std::u16string_view view = text.View();
    // The command is the text before the first space; a text without one is
    // all command and has an empty argument ("/gdinvite" alone is taken and
    // its empty name refused by the request).
    const size_t space = view.find(u' ');
    const std::u16string_view command = view.substr(0, space);
    // The npos test is needed because npos + 1 wraps to 0 and would hand the whole text back as
    // the argument. The split is at the first space, so "/gdinvite Bob Lee" gives the argument
    // "Bob Lee".
    const std::u16string_view rest = space == std::u16string_view::npos ? std::u16string_view() : view.substr(space + 1);
    KBasicString argument;
    argument.Assign(rest.data(), int32_t(rest.size()));
    if (command == u"/gdinvite") {
        C2SAddGuildMember(argument);
        return 1;
    }
    if (command == u"/gdfire") {
        GameClientBridge* bridge = GameClientBridge::OpenBridge();
        uint64_t id = 0;
        // The dismissal needs an id, not a name. Without a bridge or a match nothing is sent, and
        // the 0 returned looks the same as for an unknown command.
        if (!bridge || bridge->FindObjectIdByName(argument, &id) != 1) return 0;
        C2SDelGuildMember(id);
        return 1;
    }
    return 0;
    K_GUARD_END(u"CGuildManager::ProcessChannelCmd")
}

int CGuildManager::C2SGuildTerriorInvitation(const KBasicString& name) {
    K_GUARD_BEGIN
    if (!GuildSwitchOn()) return -1;
    CMessageWriter message;
    // Same layout and name checks as C2SAddGuildMember, black list included, under sub type 96.
    if (!GuildWriteNamed(message, 96, name, u"C2SGuildTerriorInvitation() name length")) return -1;
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SGuildTerriorInvitation")
}

int CGuildManager::C2SKickOutGuildTerriorInvitee(uint64_t visitorId) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kGuildRoute, kGuildMainType, 98);
    message.WriteU64(visitorId);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CGuildManager::C2SKickOutGuildTerriorInvitee")
}
