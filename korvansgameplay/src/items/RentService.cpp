// The rented services' lists and the reader of their update messages,
// shared by the character's, the account's and the guild's lists.
#include "items/RentService.h"

#include "KByteOrder.h"
#include "base/StringInfoManager.h"
#include "core/LogManager.h"
#include "items/RentManager.h"
#include "MessageReader.h"

namespace {

constexpr int kRentLogCategory = 13;
// Offsets in the payload of the update messages.
constexpr size_t kKindAt = 10;
// The same byte as kKindAt: a single update carries its kind there, a full list its number of
// records.
constexpr size_t kCountAt = 10;
constexpr size_t kRecordAt = 12;

void RentDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// A dropped message: a WARNING line in the log and, with debug output on,
// the same line in the chat window. -1.
template <class... A>
int RentDropped(const char16_t* format, const A&... args) {
    KBasicString line;
    line.sprintf(format, args...);
    CLogManager::Instance()->LogMessage(LOG_WARNING, kRentLogCategory, u"%s\n", line.c_str());
    RentDebug(line.c_str());
    return -1;
}

// The same for a debug text that names no value: the chat window shows the
// text alone; the log line adds the value that was refused.
int RentDroppedWith(const KBasicString& text, const char16_t* what, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_WARNING, kRentLogCategory, u"%s (%s %d)\n", text.c_str(), what, value);
    RentDebug(text.c_str());
    return -1;
}

KBasicString RentDebugText(const char16_t* format, const char16_t* name) {
    KBasicString text;
    text.sprintf(format, name);
    return text;
}

// Empty when the string manager is not there; the dated and named lines use it for both the name
// and the format.
KBasicString RentText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text, 0);
    return text;
}

void RentLine(const KBasicString& text) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

// Reads 8 bytes, low byte first, field by field. Callers check and step by
// sizeof(SRentServiceRaw), so a change to the structure's size must be matched here and in the
// message.
SRentServiceRaw ReadRecord(const uint8_t* at) {
    SRentServiceRaw r;
    r.wServiceType = LoadLe<uint16_t>(at);
    r.wReserved = LoadLe<uint16_t>(at + 2);
    r.dwEndHour = LoadLe<uint32_t>(at + 4);
    return r;
}

// The Starting and Continue line: the text formatted with the service's
// name and the expiry's year, month, day and hour.
int ShowDatedLine(const SRentServiceForm& form, uint32_t textId, const SRentServiceRaw& record, const char16_t* step) {
    SGameTm tm;
    if (CRentManager::TransHoursTotm(record.dwEndHour, tm) != 0) {
        KBasicString line;
        line.sprintf(u"Debug：%s(%s) TransHoursTotm ERROR", form.pszSingle, step);
        RentDebug(line.c_str());
        return -1;
    }
    // Name texts lie in a row from the form's base, one per service type: with base 18715, type 3
    // is text 18718.
    const KBasicString name = RentText(form.dwNameBase + record.wServiceType);
    const KBasicString format = RentText(textId);
    KBasicString line;
    // The text behind textId has to take one string and then four integers in this order. The
    // month goes from 0-11 to 1-12.
    line.sprintf(format.c_str(), name.c_str(), tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour);
    RentLine(line);
    return 0;
}

// Takes the name from dwNoticeNameBase, not from dwNameBase as the dated line does, and its format
// takes that name alone.
void ShowNamedLine(const SRentServiceForm& form, uint32_t textId, const SRentServiceRaw& record) {
    const KBasicString name = RentText(form.dwNoticeNameBase + record.wServiceType);
    const KBasicString format = RentText(textId);
    KBasicString line;
    line.sprintf(format.c_str(), name.c_str());
    RentLine(line);
}

}  // namespace

namespace RentServices {

// Finds the first record of the type. A freed record keeps its type and is found too, so a caller
// that wants a running rent must also look at dwEndHour, as StateOf does.
int Get(const CRentServiceList& list, int32_t serviceType, const SRentServiceRaw*& out) {
    out = nullptr;
    for (const SRentServiceRaw& r : list)
        if (int32_t(r.wServiceType) == serviceType) {
            out = &r;
            return 0;
        }
    return -1;
}

// Reuses the search above; the const_cast is allowed because the list itself came in as non-const.
int Get(CRentServiceList& list, int32_t serviceType, SRentServiceRaw*& out) {
    const SRentServiceRaw* found = nullptr;
    const int result = Get(static_cast<const CRentServiceList&>(list), serviceType, found);
    out = const_cast<SRentServiceRaw*>(found);
    return result;
}

// Finds the first freed record, which is one with expiry 0. The pointer leads into the list and
// holds only until the list grows or is cleared.
int GetMark(CRentServiceList& list, int32_t& index, SRentServiceRaw*& out) {
    out = nullptr;
    index = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].dwEndHour == 0) {
            index = int32_t(i);
            out = &list[i];
            return 0;
        }
    return -1;
}

// Fills the first freed slot before it appends, and fails with index -1 once kMaxRecords slots are
// all in use. It does not look for a record of the same type: avoiding duplicates is up to the
// caller.
int Set(CRentServiceList& list, const SRentServiceRaw& record, int32_t& index) {
    SRentServiceRaw* free = nullptr;
    if (GetMark(list, index, free) == 0) {
        *free = record;
        return 0;
    }
    if (int32_t(list.size()) >= kMaxRecords) {
        index = -1;
        return -1;
    }
    list.push_back(record);
    index = int32_t(list.size()) - 1;
    return 0;
}

// Frees a record by zeroing its expiry and leaves it in place, so the indices of the others don't
// move and Set can use the slot again.
int Mark(CRentServiceList& list, int32_t serviceType) {
    SRentServiceRaw* found = nullptr;
    if (Get(list, serviceType, found) != 0) return -1;
    found->dwEndHour = 0;
    return 0;
}

// Applies one record by the message's kind. The length is checked before any byte is read; the
// result is -1 when the update is refused or its dated line can't be made, otherwise 0.
int ApplyUpdate(CRentServiceList& list, const SRentServiceForm& form, CMessageReader& message) {
    if (!message.Has(kRecordAt + sizeof(SRentServiceRaw)))
        return RentDropped(u"%s: %d bytes, the record needs %d", form.pszSingle, int32_t(message.Size()),
                           int32_t(kRecordAt + sizeof(SRentServiceRaw)));
    const uint8_t* p = message.Current();
    const uint8_t kind = p[kKindAt];
    const SRentServiceRaw record = ReadRecord(p + kRecordAt);
    // Consumed before the type and kind are checked, so a refused record is also passed over. The
    // record is already a local copy at this point.
    message.Skip(kRecordAt + sizeof(SRentServiceRaw));
    if (record.wServiceType >= kServiceTypes)
        return RentDroppedWith(RentDebugText(u"Debug：%s() Undefine eServiceType", form.pszSingle), u"type",
                               int32_t(record.wServiceType));
    int32_t index = -1;
    switch (kind) {
        case EURT_Starting:
            if (form.bFreeBeforeStarting) {
                // Frees the old record of this type so that it doesn't stay live beside the new
                // one. Set then takes the first free slot, the old one or an earlier one, so Get
                // meets the new record first: with {2:100, 3:0, 5:200}, starting 5:900 gives
                // {2:100, 5:900, 5:0}.
                const SRentServiceRaw* old = nullptr;
                if (Get(static_cast<const CRentServiceList&>(list), record.wServiceType, old) == 0 &&
                    Mark(list, record.wServiceType) != 0)
                    return -1;
            }
            if (Set(list, record, index) != 0)
                return RentDropped(u"Debug：%s(EURT_Starting) %s ERROR", form.pszSingle, form.pszItemName);
            return ShowDatedLine(form, form.dwStarting, record, u"EURT_Starting");
        case EURT_Continue: {
            SRentServiceRaw* found = nullptr;
            // A continuation needs a record of its type and adds none. A freed one will do, and
            // the new expiry brings it back to life.
            if (Get(list, record.wServiceType, found) != 0)
                return RentDropped(u"Debug：%s(EURT_Continue) %s ERROR", form.pszSingle, form.pszGetName);
            // The message carries the new end, not an extension: the old value is replaced.
            found->dwEndHour = record.dwEndHour;
            return ShowDatedLine(form, form.dwContinue, record, u"EURT_Continue");
        }
        // Only shows the notice. The record stays as it is, since StateOf works out expiry from
        // the clock.
        case EURT_Overdue: ShowNamedLine(form, form.dwOverdue, record); return 0;
        // Shows no line, and a type that is not in the list is no failure: Mark's result is not
        // used.
        case EURT_Remove: Mark(list, record.wServiceType); return 0;
        case EURT_Error_OverMax: ShowNamedLine(form, form.dwOverMax, record); return 0;
        default:
            return RentDroppedWith(RentDebugText(u"Debug：%s() EUPDATERENTTYPE ERROR", form.pszSingle), u"kind",
                                   int32_t(kind));
    }
}

// Replaces the whole list with the message's records. Every check stands before the clear, so a
// refused message leaves the old list as it was.
int ApplyAll(CRentServiceList& list, const SRentServiceForm& form, CMessageReader& message) {
    if (!message.Has(kRecordAt))
        return RentDropped(u"%s: %d bytes, the count needs %d", form.pszAll, int32_t(message.Size()),
                           int32_t(kRecordAt));
    const uint8_t* p = message.Current();
    const int32_t count = p[kCountAt];
    // An empty list is refused, not taken as "no rents": the old records stay.
    if (count == 0) return RentDropped(u"Debug：%s() byCount 0", form.pszAll);
    // At most 30 records, and only those the message holds: a longer count
    // is a broken message and changes nothing.
    if (count > kMaxRecords)
        return RentDropped(u"%s: %d records, a list holds %d", form.pszAll, count, kMaxRecords);
    // With records of 8 bytes, 3 of them need 12 + 3 * 8 = 36 bytes.
    const size_t need = kRecordAt + size_t(count) * sizeof(SRentServiceRaw);
    if (!message.Has(need))
        return RentDropped(u"%s: %d records need %d bytes, %d received", form.pszAll, count, int32_t(need),
                           int32_t(message.Size()));
    list.clear();
    for (int32_t i = 0; i < count; ++i) {
        int32_t index = -1;
        // A record that arrives with expiry 0 counts as a free slot for the next Set: A with 0
        // followed by B with 500 leaves only B.
        if (Set(list, ReadRecord(p + kRecordAt + size_t(i) * sizeof(SRentServiceRaw)), index) != 0) {
            RentDropped(u"Debug：%s() %s ERROR", form.pszAll, form.pszSetName);
            break;
        }
    }
    // Passes over all the records, also when the loop stopped early, so a later read starts behind
    // them.
    message.Skip(need);
    return 0;
}

// The end hour itself still belongs to the rent: end 100 gives 1 at hour 100 and 2 at hour 101.
int32_t StateOf(const CRentServiceList& list, int32_t serviceType, uint32_t nowHours) {
    const SRentServiceRaw* found = nullptr;
    // A freed record (expiry 0) is no rent.
    if (Get(list, serviceType, found) != 0 || !found || found->dwEndHour == 0) return 0;
    return found->dwEndHour < nowHours ? 2 : 1;
}

}  // namespace RentServices

// The form holds all that differs between the three lists: names for the debug lines, the
// free-before-start switch and the text ids. It is built on the first call and lives until the
// program ends, so the reference may be kept.
const SRentServiceForm& SRentServiceForm::Character() {
    static const SRentServiceForm form{u"S2CUpdateRentService",
                                       u"S2CUpdateAllRentService",
                                       u"SetUnfixRaw_RentService",
                                       u"GetUnfixRaw_RentService",
                                       u"SetUnfixRaw_RentItem",
                                       true,
                                       18715,
                                       18715,
                                       18986,
                                       18987,
                                       18988,
                                       18996};
    return form;
}

// Uses the same service name texts as the character's form, but notice texts of its own.
const SRentServiceForm& SRentServiceForm::Account() {
    static const SRentServiceForm form{u"S2CUpdateAccRentService",
                                       u"S2CUpdateAllAccRentService",
                                       u"SetUnfixRaw_AccRentService",
                                       u"GetUnfixRaw_AccRentService",
                                       u"SetUnfixRaw_AccRentItem",
                                       true,
                                       18715,
                                       18715,
                                       18989,
                                       18990,
                                       18991,
                                       18997};
    return form;
}

// The two name bases differ here, so the dated and the named lines draw on separate rows of names.
// The last two text ids are shared with the account's form.
const SRentServiceForm& SRentServiceForm::Guild() {
    static const SRentServiceForm form{u"S2CUpdateGuildRentService",
                                       u"S2CUpdateAllGuildRentService",
                                       u"SetUnfixRaw_GuildRentService",
                                       u"GetUnfixRaw_GuildRentService",
                                       u"SetUnfixRaw_GuildRentItem",
                                       true,
                                       18600,
                                       18715,
                                       18982,
                                       18983,
                                       18991,
                                       18997};
    return form;
}
