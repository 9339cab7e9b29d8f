#pragma once
// The test server's guide messages (main type 75), the guide points
// (36/4 type 35), the item mall's bought-item notice (50/3) and the
// lowered-level records of equipment (46/39-46/42), and what the client
// sends of them:
//
//   75/x (the busy answer 75/11 to an invitation, the inviter's id at 4,
//        and the guide windows' requests)
//                         -> kept; 75/2 to 75/7 answered as the centre
//                            server answers this player (GuideWorld::React)
//   28/1, 28/101 (the item mall's opening requests)
//                         -> kept as they came
// Offsets in the records' comments count from the message's start.
#include <cstdint>
#include <string>
#include <vector>

#include "RequestLog.h"
#include "TestServer.h"
#include "WorldMessages.h"

namespace testserver {

// 75/0: 12 the result code (4-11 the player).
struct SGuideResultRecord {
    uint64_t qwObjectID = 0;
    uint8_t byCode = 0;
    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byCode, KPad{3});
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// 75/1: 4 the other player's id; 12 kind (48-55); 14 the other player's
// name, zero-terminated.
struct SGuideNoticeRecord {
    uint64_t qwOtherID = 0;
    uint8_t byKind = 0;
    std::u16string strName;
    template <class F>
    void Fields(F& f) {
        f(qwOtherID, byKind, KPad{1}, KZeroEndedText{strName});
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// One 48-byte entry of 75/2: +0 id; +8 value A; +10 the 34-byte name field
// (17 units); +44 value B.
struct SGuideListEntry {
    static constexpr size_t kNameUnits = 17;
    uint64_t qwPlayerID = 0;
    uint8_t byValueA = 0;
    std::u16string strName;
    uint8_t byValueB = 0;
    template <class F>
    void Fields(F& f) {
        f(qwPlayerID, byValueA, KPad{1}, KWideField{kNameUnits, strName}, byValueB, KPad{3});
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// 75/2: 4 the entry count; 5 and 6 the two header values; from 8 the entries.
struct SGuideListRecord {
    uint8_t byHeader0 = 0;
    uint8_t byHeader1 = 0;
    std::vector<SGuideListEntry> vecEntry;
    template <class F>
    void Fields(F& f) {
        uint8_t count = uint8_t(vecEntry.size());
        f(count, byHeader0, byHeader1, KPad{1}, KCountedBy(count, vecEntry));
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// 50/3: 12 the entry's place in the bought-items list; 16 its serial (0:
// named by item id); 20 the item id.
struct SCartTempRecord {
    uint64_t qwObjectID = 0;
    uint8_t byPosition = 0;
    uint32_t dwSerial = 0;
    uint32_t dwItemID = 0;
    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byPosition, KPad{3}, dwSerial, dwItemID);
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// 46/39: 12 update type (0 add, 1 delete, 2 change); 13 record kind (0
// backpack, 1 storage, 2 guild storage); 14 the slot (add) or the list
// position (delete, change); 16 the lowered levels.
struct SLowerLevUpdateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byType = 0;
    uint8_t byKind = 0;
    uint16_t wWhere = 0;
    uint8_t byLevels = 0;
    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byType, byKind, wWhere, byLevels, KPad{3});
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// One 4-byte entry of 46/40-46/42: entry type (46/40: 0 backpack, 3-18 a
// worn position), lowered levels, slot.
struct SLowerLevEntry {
    uint8_t byType = 0;
    uint8_t byLevels = 0;
    uint16_t wSlot = 0;
    template <class F>
    void Fields(F& f) {
        f(byType, byLevels, wSlot);
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

// 46/40-46/42: 12 the entry count; from 16 the entries.
struct SLowerLevListRecord {
    uint64_t qwObjectID = 0;
    std::vector<SLowerLevEntry> vecEntry;
    template <class F>
    void Fields(F& f) {
        uint8_t count = uint8_t(vecEntry.size());
        f(qwObjectID, count, KPad{3}, KCountedBy(count, vecEntry));
    }
    bool Read(CMessageReader& m) { return ReadFields(m, *this); }
    void Write(CMessageWriter& m) const { WriteFields(m, *this); }
};

class GuideWorld {
public:
    // The lowered-level lists: 46/40 the player's (backpack and worn), 46/41
    // the storage's, 46/42 the guild storage's.
    static constexpr uint8_t kPlayerListSub = 40;
    static constexpr uint8_t kStorageListSub = 41;
    static constexpr uint8_t kGuildStorageListSub = 42;
    // The two guides of the candidate page (75/2).
    static constexpr uint64_t kFirstGuideId = 0x0000000000000F01ull;

    void SetMainId(uint64_t id) { m_qwMainId = id; }
    // Keeps and answers the requests above; false for any other message.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    const RequestLog& Requests() const { return m_requests; }

    static std::vector<uint8_t> GuideResult(uint64_t id, uint8_t code);
    static std::vector<uint8_t> GuideNotice(uint64_t otherId, uint8_t kind, const std::u16string& name);
    // 75/2 with the entries given (a list longer than the client's record
    // of 12 is sent as it is: the client keeps 12).
    static std::vector<uint8_t> GuideList(uint8_t header0, uint8_t header1, const std::vector<SGuideListEntry>& entries);
    // 36/4 type 35: 13 show the change; 16 the change; 20 the new points.
    static std::vector<uint8_t> GuidePoints(uint64_t id, bool show, int32_t change, uint16_t points);
    static std::vector<uint8_t> CartTemp(uint64_t id, uint8_t position, uint32_t serial, uint32_t itemId);
    static std::vector<uint8_t> LowerLevUpdate(uint64_t id, uint8_t type, uint8_t kind, uint16_t where, uint8_t levels);
    static std::vector<uint8_t> LowerLevList(uint8_t sub, uint64_t id, const std::vector<SLowerLevEntry>& entries);

private:
    uint64_t m_qwMainId = 0;
    RequestLog m_requests;
};

}  // namespace testserver
