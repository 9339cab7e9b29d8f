#include "GuideWorld.h"

#include "ItemWireSupport.h"

namespace testserver {

namespace {

constexpr uint8_t kGuideMain = 75;
constexpr uint8_t kGuidePointsType = 35;

}  // namespace

std::vector<uint8_t> GuideWorld::GuideResult(uint64_t id, uint8_t code) {
    return RecordMessage(kGuideMain, 0, SGuideResultRecord{id, code});
}

std::vector<uint8_t> GuideWorld::GuideNotice(uint64_t otherId, uint8_t kind, const std::u16string& name) {
    return RecordMessage(kGuideMain, 1, SGuideNoticeRecord{otherId, kind, name});
}

std::vector<uint8_t> GuideWorld::GuideList(uint8_t header0, uint8_t header1, const std::vector<SGuideListEntry>& entries) {
    return RecordMessage(kGuideMain, 2, SGuideListRecord{header0, header1, entries});
}

std::vector<uint8_t> GuideWorld::GuidePoints(uint64_t id, bool show, int32_t change, uint16_t points) {
    CMessageWriter w;
    SUpdatePawnInfoRecord{id, kGuidePointsType, uint8_t(show ? 1 : 0), 0, change}.Write(w);
    w.WriteU16(points);
    w.WriteZeros(2);
    return WorldMessage(36, 4, WrittenBytes(w));
}

std::vector<uint8_t> GuideWorld::CartTemp(uint64_t id, uint8_t position, uint32_t serial, uint32_t itemId) {
    return RecordMessage(50, 3, SCartTempRecord{id, position, serial, itemId});
}

std::vector<uint8_t> GuideWorld::LowerLevUpdate(uint64_t id, uint8_t type, uint8_t kind, uint16_t where,
                                                uint8_t levels) {
    return RecordMessage(46, 39, SLowerLevUpdateRecord{id, type, kind, where, levels});
}

std::vector<uint8_t> GuideWorld::LowerLevList(uint8_t sub, uint64_t id, const std::vector<SLowerLevEntry>& entries) {
    return RecordMessage(46, sub, SLowerLevListRecord{id, entries});
}

namespace {

uint64_t IdAt(const std::vector<uint8_t>& bytes, size_t offset) {
    uint64_t id = 0;
    for (size_t i = 0; i < 8 && offset + i < bytes.size(); ++i) id |= uint64_t(bytes[offset + i]) << (8 * i);
    return id;
}

}  // namespace

bool GuideWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const uint8_t main = m.mainType(), sub = m.subCommand();
    if (main == 28 && (sub == 1 || sub == 101)) {
        m_requests.Note(m.bytes);
        return true;
    }
    if (main != kGuideMain) return false;
    // The guide windows' requests go to the centre server, which tells the
    // other player; this world keeps them and answers as the centre would
    // for this player: the candidate page (75/2: two guides on one page),
    // the invitation sent (75/1 kind 48), withdrawn (75/0 code 43), guiding
    // started or stopped (75/0 codes 22 and 31), an invitation refused or
    // accepted (75/0 code 43, which closes the box). The busy answer
    // (75/11) is only kept.
    m_requests.Note(m.bytes);
    if (m.bytes.size() < 12) return true;
    const uint64_t id = IdAt(m.bytes, 4);
    switch (sub) {
    case 2: {
        const uint8_t page = m.bytes.size() >= 16 ? m.bytes[12] : 0;
        replies.push_back(GuideList(page, 1, {{kFirstGuideId, 72, u"Orin", 3}, {kFirstGuideId + 1, 65, u"Tessa", 1}}));
        break;
    }
    case 3:
        replies.push_back(GuideNotice(id, 48, id == kFirstGuideId ? u"Orin" : u"Tessa"));
        break;
    case 4: replies.push_back(GuideResult(id, 43)); break;
    case 5:
        if (m.bytes.size() >= 13) replies.push_back(GuideResult(id, m.bytes[12] ? 22 : 31));
        break;
    case 6:
    case 7: replies.push_back(GuideResult(id, 43)); break;
    default: break;
    }
    return true;
}

}  // namespace testserver
