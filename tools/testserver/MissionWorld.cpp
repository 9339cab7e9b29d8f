#include "MissionWorld.h"

#include "WorldMessages.h"

namespace testserver {

namespace {

std::vector<uint8_t> MissionPayload(uint8_t sub, const CMessageWriter& w) {
    return WorldMessage(56, sub, std::vector<uint8_t>(w.Data(), w.Data() + w.Length()));
}

}  // namespace

std::vector<uint8_t> MissionWorld::FixInit(const std::vector<SMissionProgressEntry>& list0,
                                           const std::vector<SMissionProgressEntry>& list1) {
    CMessageWriter w;
    SMissionFixInitHead{eMISSION_LoginInit, uint8_t(list0.size()), uint8_t(list1.size())}.Write(w);
    for (const SMissionProgressEntry& e : list0) e.Write(w);
    for (const SMissionProgressEntry& e : list1) e.Write(w);
    return MissionPayload(3, w);
}

std::vector<uint8_t> MissionWorld::UnfixInit(const std::vector<SMissionProgressEntry>& entries) {
    CMessageWriter w;
    SMissionUnfixInitHead{uint8_t(entries.size())}.Write(w);
    for (const SMissionProgressEntry& e : entries) e.Write(w);
    return MissionPayload(4, w);
}

std::vector<uint8_t> MissionWorld::Change(uint8_t act, uint16_t slot, uint16_t missionId,
                                          const std::array<uint8_t, 10>& progress) {
    return RecordMessage(56, 2, SMissionChangeRecord{act, slot, missionId, progress});
}

std::vector<std::vector<uint8_t>> MissionWorld::AfterSpawn() {
    return {FixInit({SMissionProgressEntry{0, kWolfHuntId, {}}}, {}), UnfixInit({})};
}

std::vector<uint8_t> MissionWorld::WolfKilled() {
    return Change(eMISSION_Update, 0, kWolfHuntId, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}

}  // namespace testserver
