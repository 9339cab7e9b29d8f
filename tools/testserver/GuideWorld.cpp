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

bool GuideWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    (void)replies;  // nothing of these comes back to this player
    const uint8_t main = m.mainType(), sub = m.subCommand();
    if (main == 28 && (sub == 1 || sub == 101)) {
        m_requests.Note(m.bytes);
        return true;
    }
    if (main != kGuideMain) return false;
    // The busy answer (75/11) and the guide windows' requests go to the
    // centre server, which tells the other player: this world only keeps them.
    m_requests.Note(m.bytes);
    return true;
}

}  // namespace testserver
