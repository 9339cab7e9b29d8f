#pragma once
// Rented services: what the server lets a character, an account or a guild
// use until an hour of the game clock (an extra storage page, a guild
// storage floor). Each owner keeps a list of at most 30 raw records; a record
// is released by clearing its expiry and the next insertion reuses it, so
// the list never shrinks except by a replace-all message.
//
// The three owners' messages (52/0-3 for the character and the account,
// 44/23-24 for the guild) share one reader here; each owner names its list,
// its texts and its debug lines through SRentServiceForm.
//
// Main thread only.
#include <cstdint>
#include <vector>

class CMessageReader;

// One rent record, as it is on the wire and in the lists (8 bytes).
struct SRentServiceRaw {
    uint16_t wServiceType = 0;  // 0 to 9 (a guild's: the storage floor 0 to 3)
    uint16_t wReserved = 0;     // kept as received
    uint32_t dwEndHour = 0;     // the game clock's passed hours; 0 = a free record
    bool operator==(const SRentServiceRaw&) const = default;
};
static_assert(sizeof(SRentServiceRaw) == 8, "the rent record is 8 bytes on the wire");

using CRentServiceList = std::vector<SRentServiceRaw>;

// The kinds of a single update (byte 10 of 52/0, 52/2, 44/23).
enum EUPDATERENTTYPE : uint8_t {
    EURT_Starting = 0,
    EURT_Continue = 1,
    EURT_Overdue = 2,
    EURT_Remove = 3,
    EURT_Error_OverMax = 4,
};

namespace RentServices {

constexpr int32_t kMaxRecords = 30;
constexpr uint16_t kServiceTypes = 10;

// The four list operations the three owners share; each returns 0 or -1.
// The first record of the type, free records included.
int Get(const CRentServiceList& list, int32_t serviceType, const SRentServiceRaw*& out);
int Get(CRentServiceList& list, int32_t serviceType, SRentServiceRaw*& out);
// The first free record (expiry 0).
int GetMark(CRentServiceList& list, int32_t& index, SRentServiceRaw*& out);
// Into the first free record, else appended; -1 when 30 are held and none is free.
int Set(CRentServiceList& list, const SRentServiceRaw& record, int32_t& index);
// Frees the first record of the type.
int Mark(CRentServiceList& list, int32_t serviceType);

}  // namespace RentServices

// What differs between the three owners of a list.
struct SRentServiceForm {
    const char16_t* pszSingle;   // the single update's name in its lines ("S2CUpdateRentService")
    const char16_t* pszAll;      // the replace-all's name ("S2CUpdateAllRentService")
    const char16_t* pszSetName;  // the set operation's name in the lines ("SetUnfixRaw_RentService")
    const char16_t* pszGetName;  // the lookup's name ("GetUnfixRaw_RentService")
    const char16_t* pszItemName; // the Starting line's insertion name ("SetUnfixRaw_RentItem")
    bool bFreeBeforeStarting;    // a Starting frees the record of its type first
    uint32_t dwNameBase;         // service name = base + type, Starting and Continue
    uint32_t dwNoticeNameBase;   // the same for Overdue and over-maximum
    uint32_t dwStarting, dwContinue, dwOverdue, dwOverMax;

    static const SRentServiceForm& Character();
    static const SRentServiceForm& Account();
    static const SRentServiceForm& Guild();
};

namespace RentServices {

// A single update read from its payload (the record at 12, the kind at 10):
// 0 when applied, -1 when dropped with its line (a short payload, a type of
// 10 or more, a list operation that failed, an unknown kind).
int ApplyUpdate(CRentServiceList& list, const SRentServiceForm& form, CMessageReader& message);
// A replace-all (the count at 10, the records from 12): a count of 0, a
// count past the payload or above 30 is dropped and leaves the list as it
// was; otherwise the list is rebuilt from the records.
int ApplyAll(CRentServiceList& list, const SRentServiceForm& form, CMessageReader& message);
// The state the storage windows show: 0 not rented, 1 rented, 2 overdue.
int32_t StateOf(const CRentServiceList& list, int32_t serviceType, uint32_t nowHours);

}  // namespace RentServices
