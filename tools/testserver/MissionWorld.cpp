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

std::vector<uint8_t> MissionWorld::GiveUpAnswer(const std::vector<uint8_t>& request, bool& held) {
    // Header (4), unset byte, action, two unset bytes, slot, mission, progress.
    constexpr size_t kRequestBytes = 22;
    if (request.size() < kRequestBytes || request[5] != eMISSION_GiveUp) return {};
    const uint16_t missionId = uint16_t(request[10] | (request[11] << 8));
    if (missionId != kWolfHuntId || !held) return {};
    held = false;
    return Change(eMISSION_GiveUp, 0, missionId, {});
}

std::vector<uint8_t> MissionWorld::RandomList(const std::vector<uint16_t>& ids) {
    CMessageWriter w;
    w.WriteU16(uint16_t(ids.size()));
    w.WriteU16(0);
    for (uint16_t id : ids) w.WriteU16(id);
    return MissionPayload(34, w);
}

}  // namespace testserver
