// The player's rented services: the character's and the account's lists
// (items/RentService.h) with their updates (52/0-3), and the rent time of
// a rented item (50/13).
#include "MessageReader.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/PlayerItemState.h"
#include "items/RentManager.h"
#include "items/RentService.h"
#include "pawn/KPlayerBase.h"

namespace {

constexpr int kRentItemLogCategory = 13;
// The furthest field is the time, four bytes at 20, so a message must hold 24 bytes; the drop
// message in S2CUpdateRentItem names the same number.
constexpr size_t kRentItemKindAt = 10;
constexpr size_t kRentItemIdAt = 16;
constexpr size_t kRentItemTimeAt = 20;

// Shows the text only while debug output is on and the string table exists. Otherwise nothing
// appears, and the caller's -1 is the remaining sign of the error.
void RentItemDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace

// The account and character accessors run the same RentServices functions; the list handed in is
// what tells them apart. A record set through one family is therefore not found through the other.
int KPlayerBase::GetUnfixRaw_AccRentServiceMark(int32_t& index, SRentServiceRaw*& out) {
    K_GUARD_BEGIN
    return RentServices::GetMark(ItemState().m_vecAccRentService, index, out);
    K_GUARD_END(u"KPlayerBase::GetUnfixRaw_AccRentServiceMark")
}

int KPlayerBase::SetUnfixRaw_AccRentService(const SRentServiceRaw& record, int32_t& index) {
    K_GUARD_BEGIN
    return RentServices::Set(ItemState().m_vecAccRentService, record, index);
    K_GUARD_END(u"KPlayerBase::SetUnfixRaw_AccRentService")
}

int KPlayerBase::MarkUnfixRaw_AccRentService(int32_t serviceType) {
    K_GUARD_BEGIN
    return RentServices::Mark(ItemState().m_vecAccRentService, serviceType);
    K_GUARD_END(u"KPlayerBase::MarkUnfixRaw_AccRentService")
}

// Reads the character's list through a const record, so a caller can look at a service without
// being able to change it.
int KPlayerBase::GetUnfixRaw_RentService(int32_t serviceType, const SRentServiceRaw*& out) const {
    K_GUARD_BEGIN
    return RentServices::Get(ItemState().m_vecRentService, serviceType, out);
    K_GUARD_END(u"KPlayerBase::GetUnfixRaw_RentService")
}

int KPlayerBase::GetUnfixRaw_RentServiceMark(int32_t& index, SRentServiceRaw*& out) {
    K_GUARD_BEGIN
    return RentServices::GetMark(ItemState().m_vecRentService, index, out);
    K_GUARD_END(u"KPlayerBase::GetUnfixRaw_RentServiceMark")
}

int KPlayerBase::SetUnfixRaw_RentService(const SRentServiceRaw& record, int32_t& index) {
    K_GUARD_BEGIN
    return RentServices::Set(ItemState().m_vecRentService, record, index);
    K_GUARD_END(u"KPlayerBase::SetUnfixRaw_RentService")
}

int KPlayerBase::MarkUnfixRaw_RentService(int32_t serviceType) {
    K_GUARD_BEGIN
    return RentServices::Mark(ItemState().m_vecRentService, serviceType);
    K_GUARD_END(u"KPlayerBase::MarkUnfixRaw_RentService")
}

// The list and the form must be changed together: the form tells the shared code which kind of
// message it is applying, and the character form goes with m_vecRentService.
int KPlayerBase::S2CUpdateRentService(CMessageReader& message) {
    K_GUARD_BEGIN
    return RentServices::ApplyUpdate(ItemState().m_vecRentService, SRentServiceForm::Character(), message);
    K_GUARD_END(u"KPlayerBase::S2CUpdateRentService")
}

int KPlayerBase::S2CUpdateAllRentService(CMessageReader& message) {
    K_GUARD_BEGIN
    return RentServices::ApplyAll(ItemState().m_vecRentService, SRentServiceForm::Character(), message);
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllRentService")
}

// The account counterpart pairs the account form with m_vecAccRentService; the handling itself is
// shared with the character's update.
int KPlayerBase::S2CUpdateAccRentService(CMessageReader& message) {
    K_GUARD_BEGIN
    return RentServices::ApplyUpdate(ItemState().m_vecAccRentService, SRentServiceForm::Account(), message);
    K_GUARD_END(u"KPlayerBase::S2CUpdateAccRentService")
}

int KPlayerBase::S2CUpdateAllAccRentService(CMessageReader& message) {
    K_GUARD_BEGIN
    return RentServices::ApplyAll(ItemState().m_vecAccRentService, SRentServiceForm::Account(), message);
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllAccRentService")
}

// Turns a rent notice into a line of text. It stores nothing on the player or the item, so the
// result is just the message shown and the return code.
int KPlayerBase::S2CUpdateRentItem(CMessageReader& message) {
    K_GUARD_BEGIN
    uint8_t kind = 0;
    uint32_t itemId = 0, time = 0;
    // All three fields are read before any is used, so a short message is dropped whole with -1
    // instead of being shown with zeros in it.
    if (!message.ReadAt(kRentItemKindAt, kind) || !message.ReadAt(kRentItemIdAt, itemId) ||
        !message.ReadAt(kRentItemTimeAt, time)) {
        CLogManager::Instance()->LogMessage(LOG_WARNING, kRentItemLogCategory,
                                            u"KPlayerBase::S2CUpdateRentItem: %d bytes, 24 needed\n",
                                            int32_t(message.Size()));
        return -1;
    }
    // Without the string table there is nothing to show, so the notice counts as handled whatever
    // its kind, even an unknown one.
    if (!CStringInfoManager::Exists()) return 0;
    switch (kind) {
        case EURT_Starting: {
            SGameTm tm;
            // The item decides the unit of the time field: hours for the items IsRentItem4Hours
            // names, minutes for the rest. Using the wrong conversion would give a wildly wrong
            // date.
            if (CRentManager::IsRentItem4Hours(itemId)) {
                if (CRentManager::TransHoursTotm(time, tm) != 0) {
                    RentItemDebug(u"Debug：S2CUpdateRentItem() TransHoursTotm 1 ERROR");
                    return -1;
                }
                // An hour count carries no minutes, so the line names the last minute of the hour:
                // a converted hour of 15 is shown as 15:59.
                tm.tm_min = 59;
            } else if (CRentManager::TransMinuteTotm(time, tm) != 0) {
                RentItemDebug(u"Debug：S2CUpdateRentItem() TransHoursTotm 2 ERROR");
                return -1;
            }
            // Always a system line, whatever message type the text's entry
            // carries: the format is taken and filled here, then shown as is.
            KBasicString format, line;
            CStringInfoManager::Instance()->GetStringInfoData(18992, format, 0);
            // The fields follow the standard tm convention, years from 1900 and months from 0, so
            // 124 and 0 print as 2024 and 1. The argument order must match the placeholders of
            // string 18992.
            line.sprintf(format.c_str(), int32_t(itemId), tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                         tm.tm_min);
            CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
            return 0;
        }
        // The overdue notice uses the item id alone; the time field is read but plays no part
        // here.
        case EURT_Overdue: CStringInfoManager::Instance()->ShowGameMessage(18993, int32_t(itemId)); return 0;
        default: RentItemDebug(u"Debug：S2CUpdateRentItem() EUPDATERENTTYPE ERROR"); return -1;
    }
    K_GUARD_END(u"KPlayerBase::S2CUpdateRentItem")
}
