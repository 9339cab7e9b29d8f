// The game clock, its calendar and the rent and ticket states.
#include "items/RentManager.h"

#include "core/KException.h"

#include <algorithm>
#include <cstdint>

#include "base/GuildItemHooks.h"
#include "base/StringInfoManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "items/RentService.h"
#include "items/KOrvanStorageMainDlg.h"
#include "base/KPlayerFace.h"
#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(CRentManager);

namespace {

void RentDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Service types run 0-9 (a negative one is out of range too); an other
// type gives the check's debug line.
bool ServiceTypeOutOfRange(const char16_t* check, int32_t serviceType) {
    if (uint32_t(serviceType) <= 9) return false;
    if (IsDebugOutputOn()) {
        KBasicString line;
        line.sprintf(u"Debug\uFF1ACRentManager::%s() RANGE, neServiceType=%d", check, serviceType);
        RentDebugLine(line.c_str());
    }
    return true;
}

// Works on the offset because 1900 is itself divisible by 4: 108 stands for 2008 and 108 % 4 is 0,
// a leap year.
bool IsLeapYear(int yearsSince1900) { return yearsSince1900 % 4 == 0; }

// From this count on, CheckTimeLimitTicketState answers 4 before it looks at the item's own
// ticket.
constexpr int32_t kMaxTicketRecords = 119;

}  // namespace

void CRentManager::Destroy() {
    K_GUARD_BEGIN
    DeleteSelf();
    K_GUARD_END(u"CRentManager::Destroy")
}

// Feeds two separate sums from the same elapsed time: a timer that refreshes an open storage
// window about once a minute, and the seconds that carry the game clock on from its last set
// minute.
void CRentManager::Tick(double elapsedSeconds, int32_t) {
    K_GUARD_BEGIN
    m_fMinuteTimer += float(elapsedSeconds);
    if (m_fMinuteTimer >= 60.0f) {
        if (KWindowManager::Exists())
            if (auto* storage = KWindowManager::Instance()->FindDialog<KOrvanStorageMainDlg>(kStorageDialogKind))
                if (!storage->IsHidden()) storage->UpdateStorage();
        // Subtracting instead of zeroing keeps the rest: 60.4 leaves 0.4 for the next minute. One
        // tick refreshes at most once, so a tick of 130 seconds leaves at least 70 and the next
        // tick refreshes again.
        m_fMinuteTimer -= 60.0f;
    }
    m_dPassedSeconds += elapsedSeconds;
    K_GUARD_END(u"CRentManager::Tick")
}

// Answers 4 for a null player or a bad type, otherwise what RentServices::StateOf finds: 0 no
// rent, 1 running, 2 expired. Account services are measured in hours, not minutes.
int32_t CRentManager::CheckAccRentState(const KPlayerBase* player, int32_t serviceType) const {
    K_GUARD_BEGIN
    if (!player) {
        RentDebugLine(u"Debug\uFF1ACRentManager::CheckAccRentState() pPlayer NULL");
        return 4;
    }
    if (ServiceTypeOutOfRange(u"CheckAccRentState", serviceType)) return 4;
    const SPlayerItemState* items = KPlayerFace(const_cast<KPlayerBase*>(player)).ItemState();
    return RentServices::StateOf(items->m_vecAccRentService, serviceType, GetNowPassedHours());
    K_GUARD_END(u"CRentManager::CheckAccRentState")
}

// Sets a new base for the clock. A 0 is refused and leaves the old base and its seconds running.
void CRentManager::SetNowPassedMinute(uint32_t minute) {
    K_GUARD_BEGIN
    if (minute == 0) {
        RentDebugLine(u"Debug: CRentManager::SetNowPassedMinute() unPassedMinute=0 refused");
        return;
    }
    m_unPassedMinute = minute;
    // The seconds count from the base just set; keeping the old ones would add time the new minute
    // already includes.
    m_dPassedSeconds = 0.0;
    K_GUARD_END(u"CRentManager::SetNowPassedMinute")
}

// Base minute plus the seconds since, cut down to whole minutes: base 1000 and 150 seconds give
// 1002.5, so 1002.
uint32_t CRentManager::GetNowPassedMinute() const {
    K_GUARD_BEGIN
    const double now = m_dPassedSeconds / 60.0 + double(m_unPassedMinute);
    return uint32_t(int64_t(now));
    K_GUARD_END(u"CRentManager::GetNowPassedMinute")
}

// Turns hours since 1 January 2008, 00:00 into a calendar date. As in the C library's tm, years
// count from 1900 and months from 0, while days of the month start at 1. The result is 0 for any
// input.
int CRentManager::TransHoursTotm(uint32_t hours, SGameTm& out) {
    K_GUARD_BEGIN
    out = SGameTm{};
    out.tm_hour = int(hours % 24u);
    uint32_t d = hours / 24u;
    // Day 0 was a Tuesday (2, with Sunday as 0); day 5 gives (5 + 2) % 7 = 0, a Sunday.
    out.tm_wday = int((d % 7u + 2u) % 7u);
    int y = 108;
    // Takes off whole years until the rest fits in one: day 366 uses up the leap year 2008 and
    // becomes day 0 of 2009.
    while (d >= uint32_t(IsLeapYear(y) ? 366 : 365)) {
        d -= uint32_t(IsLeapYear(y) ? 366 : 365);
        ++y;
    }
    out.tm_year = y;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int m = 0;
    // Does the same with months. Day 59 of 2008 loses January's 31 and leaves 28, less than
    // February's 29, so the date is 29 February. Stopping at 11 leaves the rest to December.
    while (m < 11) {
        const uint32_t length = uint32_t(m == 1 && IsLeapYear(y) ? 29 : kDays[m]);
        if (d < length) break;
        d -= length;
        ++m;
    }
    out.tm_mon = m;
    out.tm_mday = int(d) + 1;
    return 0;
    K_GUARD_END(u"CRentManager::TransHoursTotm")
}

int CRentManager::TransMinuteTotm(uint32_t minutes, SGameTm& out) {
    K_GUARD_BEGIN
    TransHoursTotm(minutes / 60u, out);
    // Must follow TransHoursTotm, which resets the whole structure first.
    out.tm_min = int(minutes % 60u);
    return 0;
    K_GUARD_END(u"CRentManager::TransMinuteTotm")
}

// Tells the unit of an item's rent end: hours when the rent is longer than 48 hours, minutes for
// 48 or less. An item that can't be looked up gives 0, which reads as minutes.
int32_t CRentManager::IsRentItem4Hours(uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) return 0;
    return attr->wRentHours > 48 ? 1 : 0;
    K_GUARD_END(u"CRentManager::IsRentItem4Hours")
}

// Answers 0 for a rentable item not yet started, 1 running, 2 expired, 3 not a rent item and 4 for
// an error. Dynamic flag 7, the lock, and the rent data must be present together or absent
// together; one without the other is an error.
int32_t CRentManager::CheckRentState_PITEM(const KPlayerBase* player, const CCompItemData* item) const {
    K_GUARD_BEGIN
    if (!player || !item || item->GetItemID() == 0) return 4;
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(item->GetItemID(), attr) != 0 || !attr) {
        RentDebugLine(u"Debug: CRentManager::CheckRentState_PITEM() GetItemData");
        return 4;
    }
    if (!(attr->dwSystemFunctionFlag & 0x80u)) return 3;
    if (CItemManager::GetPlayerItem_DynamicFlag(item, 7)) {
        if (item->IsRentDataEmpty()) {
            RentDebugLine(u"Debug: CRentManager::CheckRentState_PITEM() locked without rent data");
            return 4;
        }
        // The clock has to be read in the same unit as the stored end. The rent still runs while
        // the two are equal.
        const uint32_t now = IsRentItem4Hours(item->GetItemID()) ? GetNowPassedHours() : GetNowPassedMinute();
        return item->GetRentEnd() < now ? 2 : 1;
    }
    if (item->IsRentDataEmpty()) return 0;
    RentDebugLine(u"Debug: CRentManager::CheckRentState_PITEM() rent data without the lock");
    return 4;
    K_GUARD_END(u"CRentManager::CheckRentState_PITEM")
}

// Answers 0 when the item has no ticket (negative index), 1 valid, 2 expired, and 4 when the
// player, backpack, item or ticket record can't be found.
int32_t CRentManager::CheckTimeLimitTicketState(const KPlayerBase* player, uint32_t itemId, int32_t backpackIndex) const {
    K_GUARD_BEGIN
    if (!player) return 4;
    const KPlayerFace face(const_cast<KPlayerBase*>(player));
    CItemAreaMain* backpack = face.GetItemAreaMain();
    CCompItemData* item = nullptr;
    if (!backpack || backpack->GetItemByIDIndex(itemId, backpackIndex, item) != 0 || !item) return 4;
    if (face.ItemState()->m_vecTimeLimitTicket.Count() >= kMaxTicketRecords) return 4;
    if (item->nTimeLimitTicketIdx < 0) return 0;
    const STimeLimitTicketData* ticket = face.GetTimeLimitTicketData(item->nTimeLimitTicketIdx);
    if (!ticket) return 4;
    // Valid through its end minute, the last minute of the clock's range too
    // (end + 1 would wrap to 0 there).
    return GetNowPassedMinute() <= ticket->dwEndMinute ? 1 : 2;
    K_GUARD_END(u"CRentManager::CheckTimeLimitTicketState")
}

// Gives -1 both for a missing ticket and for an overdue one. In the end minute itself the result
// is 0, which CheckTimeLimitTicketState still counts as valid: end 500 gives 0 at minute 500 and
// -1 at 501.
int32_t CRentManager::GetRemainMinute_TimeLimitTicket(const KPlayerBase* player, int32_t ticketIndex) const {
    K_GUARD_BEGIN
    const STimeLimitTicketData* ticket =
        player ? KPlayerFace(const_cast<KPlayerBase*>(player)).GetTimeLimitTicketData(ticketIndex) : nullptr;
    if (!ticket) return -1;
    // Compared unsigned: a ticket more than 2^31 minutes overdue is overdue,
    // and one with more minutes left than an int holds has the most it holds.
    const uint32_t now = GetNowPassedMinute();
    if (ticket->dwEndMinute < now) return -1;
    return int32_t(std::min<uint32_t>(ticket->dwEndMinute - now, uint32_t(INT32_MAX)));
    K_GUARD_END(u"CRentManager::GetRemainMinute_TimeLimitTicket")
}

// Writes each number followed by its unit text, ids 18959-18963 for year to minute. The offsets of
// the calendar are undone here: year 108 and month 0 print as 2008 and 1.
void CRentManager::TransStartRentString(const SGameTm& tm, KBasicString& out) {
    K_GUARD_BEGIN
    KBasicString unit[5];
    if (CStringInfoManager::Exists())
        for (int i = 0; i < 5; ++i) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(18959 + i), unit[i]);
    KBasicString text;
    text.sprintf(u"%d%s%d%s%d%s%d%s%d%s", tm.tm_year + 1900, unit[0].c_str(), tm.tm_mon + 1, unit[1].c_str(), tm.tm_mday,
                 unit[2].c_str(), tm.tm_hour, unit[3].c_str(), tm.tm_min, unit[4].c_str());
    out = text;
    K_GUARD_END(u"CRentManager::TransStartRentString")
}

void CRentManager::ShowGameTime() const {
    K_GUARD_BEGIN
    if (!CStringInfoManager::Exists()) return;
    SGameTm tm;
    TransMinuteTotm(GetNowPassedMinute(), tm);
    KBasicString label, tail, date;
    CStringInfoManager::Instance()->GetStringInfoData(18980, label);
    CStringInfoManager::Instance()->GetStringInfoData(18964, tail);
    TransStartRentString(tm, date);
    KBasicString line = label;
    line += u" ";
    line += date;
    line += u" ";
    line += tail;
    CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
    K_GUARD_END(u"CRentManager::ShowGameTime")
}

// Having no guild list counts as no rent (0), not as an error (4); only a bad type gives 4.
int32_t CRentManager::CheckGuildRentState(int32_t floor) const {
    K_GUARD_BEGIN
    if (ServiceTypeOutOfRange(u"CheckGuildRentState", floor)) return 4;
    const CRentServiceList* services = SGuildItemHooks::GuildRentServices();
    if (!services) return 0;
    return RentServices::StateOf(*services, floor, GetNowPassedHours());
    K_GUARD_END(u"CRentManager::CheckGuildRentState")
}
