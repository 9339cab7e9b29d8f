/*
 * Acts out a visit to the guild house, from the travel request to the use of furniture. React
 * works in stages: the travel request sets m_bTravelAsked and orders the map change, and the next
 * 34/43 message then sets m_bInTerritory and delivers the furniture list and the keeper. Seat
 * requests and the say line that leaves the edit mode are answered only after that. The furniture
 * is a fixed table, so nothing the client sends alters it.
 */
#include "GuildHouseWorld.h"

#include <algorithm>

#include "WorldMessages.h"
#include "pawn/WarpMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kGuildMain = 26;
constexpr int32_t kGridColumns = 2048 / 4;
constexpr int32_t kHalfMap = 1024;

// The three writers store the low byte first and check no bounds; callers size the payload
// beforehand.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void Put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace

// Turns a map position with its origin in the middle into a cell number, in cells of 4 units and
// rows of 512. For (-440, -470) the column is 584 / 4 = 146 and the row 554 / 4 = 138, giving 138
// * 512 + 146 = 70802. Positions off the map are clamped to the edge cells.
uint32_t GuildHouseWorld::GridAt(float x, float y) {
    const int32_t column = std::clamp(int32_t(x + float(kHalfMap)) / 4, 0, kGridColumns - 1);
    const int32_t row = std::clamp(int32_t(y + float(kHalfMap)) / 4, 0, kGridColumns - 1);
    return uint32_t(row * kGridColumns + column);
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. The vase (401) stands on the table (301) by having the same cell, 72323; move both
// together.
const std::vector<GuildHouseWorld::SPiece>& GuildHouseWorld::Pieces() {
    // Room 1 (x -600..-240, y -600..-240), the player arriving at its
    // middle facing west (-x): the bench ahead of the player, the table
    // with the vase on it and the lit standing lamp beside it, the carpet,
    // the painting on the west wall; the oak panelling up and the stone
    // walls in the storage.
    static const std::vector<SPiece> pieces = {
        {101, 100, 1, 0, 0, 0},
        {102, 100, 1, 1, 1, 0},
        {201, 100, 1, 0, 0, GridAt(-440.0f, -470.0f)},
        {301, 200, 1, 0, 0, GridAt(-500.0f, -460.0f)},
        {302, 300, 1, 0, 1, GridAt(-470.0f, -390.0f)},
        {303, 100, 1, 0, 2, GridAt(-500.0f, -485.0f)},
        {401, 100, 1, 0, 0, GridAt(-500.0f, -460.0f)},
        {501, 100, 2, 0, 0, GridAt(-596.0f, -430.0f)},
    };
    return pieces;
}

std::vector<uint8_t> GuildHouseWorld::FurnitureList(uint8_t mode, const std::vector<SPiece>& pieces) {
    // A 16-byte head and 12 bytes a piece: the eight house pieces make 112 bytes. The count below
    // is a single byte, so a list must stay under 256 pieces.
    std::vector<uint8_t> p(16 + 12 * pieces.size(), 0);
    p[0] = mode;
    p[2] = uint8_t(pieces.size());
    p[3] = 10;               // storage capacity
    p[4] = kTerritoryLevel;
    Put32(p, 8, 1);          // storage serial
    Put32(p, 12, 500);       // furniture value total
    size_t at = 16;
    for (const SPiece& piece : pieces) {
        Put16(p, at, piece.id);
        Put16(p, at + 2, piece.condition);
        p[at + 4] = piece.facing;
        p[at + 5] = piece.stored;
        p[at + 6] = piece.slot;
        Put32(p, at + 8, piece.grid);
        at += 12;
    }
    return WorldMessage(kGuildMain, 72, p);
}

std::vector<uint8_t> GuildHouseWorld::FurnitureNotice(uint8_t code) {
    std::vector<uint8_t> p(12, 0);
    p[0] = code;
    return WorldMessage(kGuildMain, 62, p);
}

bool GuildHouseWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    if (m.mainType() == kGuildMain && m.subCommand() == 62 && b.size() == 16 && b[4] == kTravelExt) {
        m_Requests.push_back(b);
        // Lets the 34/43 branch tell this journey from a 34/43 that came without a travel request.
        m_bTravelAsked = true;
        SOtherMapWarpInfo order;
        order.qwObjectID = mainId;
        order.dwMapID = kTerritoryMapId;
        order.fX = kArrivalX;
        order.fY = kArrivalY;
        replies.push_back(RecordMessage(34, 33, order));
        return true;
    }
    // The second flag makes this run once: a later 34/43 is not handled and does not send the list
    // or the keeper again.
    if (m.mainType() == 34 && m.subCommand() == 43 && m_bTravelAsked && !m_bInTerritory) {
        m_bInTerritory = true;
        replies.push_back(FurnitureList(0, Pieces()));
        SSPAWNKNPCMONSTERINFO keeper;
        // The keeper's place is held in map coordinates around the middle, while the spawn record
        // takes server coordinates, hence the shift on both axes.
        keeper.fX = kKeeperX + kServerShift;
        keeper.fY = kKeeperY + kServerShift;
        keeper.wNPCID = kKeeperNpcId;
        replies.push_back(SpawnNPC(kKeeperId, keeper));
        return true;
    }
    // Everything below needs the player to have arrived; before that, these requests are neither
    // kept nor answered.
    if (!m_bInTerritory) return false;
    if (m.mainType() == kGuildMain && m.subCommand() == 83 && b.size() == 20) {
        m_Requests.push_back(b);
        std::vector<uint8_t> p(10, 0);
        // The request's contents are not looked at: every seat request of the right size is
        // allowed and given the same point.
        p[8] = 1;  // allowed
        p[9] = 0;  // seat point 0
        replies.push_back(WorldMessage(kGuildMain, 84, p));
        return true;
    }
    if (m.mainType() == kGuildMain && m.subCommand() == 85 && b.size() == 20) {
        m_Requests.push_back(b);
        std::vector<uint8_t> p(14, 0);
        Put64(p, 0, mainId);
        p[8] = 1;          // using
        // These fields are echoed from the request, whose first four bytes are the header; the
        // size check of 20 covers each index used. The furniture id is copied byte by byte and so
        // keeps its byte order.
        p[9] = b[5];       // seat point
        p[10] = b[6];      // yaw
        p[11] = b[4];      // slot
        p[12] = b[10];     // furniture id
        p[13] = b[11];
        replies.push_back(WorldMessage(kGuildMain, 86, p));
        replies.push_back(FurnitureNotice(83));
        return true;
    }
    if (m.mainType() == 20 && m.subCommand() == 0x10) {
        static const uint8_t kWord[] = {'l', 0, 'e', 0, 'a', 0, 'v', 0, 'e', 0, ' ', 0, 'e', 0, 'd', 0, 'i', 0, 't', 0};
        // Searches for the UTF-16 little-endian bytes of "leave edit" anywhere in the message,
        // case and space included; another say line returns false with no reply.
        if (std::search(b.begin(), b.end(), std::begin(kWord), std::end(kWord)) == b.end()) return false;
        replies.push_back(FurnitureNotice(84));
        return true;
    }
    return false;
}

}  // namespace testserver
