/*
 * Plays the guild house's furniture: it holds a list of pieces, sends it on request and changes it
 * as pieces are stored, placed or removed. The constructor fills the list from GuildHouseWorld and
 * React works on that copy, so later lists show earlier changes. Most requests are recorded before
 * they are checked, which lets Count report even those that got no answer. React returns true for
 * a message it has taken, whether or not it queued a reply.
 */
#include "FurnitureWorld.h"

#include <algorithm>

#include "GuildHouseWorld.h"
#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kGuildType = 26;

// Reads past the end give 0 instead of failing; the two writers below have no such check and need
// a buffer already sized.
uint16_t FurnRead16(const std::vector<uint8_t>& b, size_t at) {
    return at + 1 < b.size() ? uint16_t(b[at] | (b[at + 1] << 8)) : 0;
}

void FurnPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void FurnPut32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> PieceAnswer(uint16_t id, uint8_t slot, size_t size) {
    std::vector<uint8_t> p(size, 0);
    FurnPut16(p, 0, id);
    p[2] = slot;
    return p;
}

}  // namespace

FurnitureWorld::FurnitureWorld() {
    for (const GuildHouseWorld::SPiece& piece : GuildHouseWorld::Pieces())
        m_vecPieces.push_back({piece.id, piece.condition, piece.facing, piece.stored, piece.slot, piece.grid});
    // One more piece, with its stored flag at 1, the state that request 74 demands.
    m_vecPieces.push_back({401, 100, 1, 1, 1, 0});
}

// Id and slot together name a piece, and the first match wins. The pointer leads into m_vecPieces
// and is invalid once a piece is added or erased.
FurnitureWorld::SPiece* FurnitureWorld::Find(uint16_t id, uint8_t slot) {
    for (SPiece& piece : m_vecPieces)
        if (piece.id == id && piece.slot == slot) return &piece;
    return nullptr;
}

// Counts what React recorded. List requests (80) and the say line are not recorded, so they don't
// show up here.
size_t FurnitureWorld::Count(uint8_t sub) const {
    return size_t(std::count_if(m_vecRequests.begin(), m_vecRequests.end(),
                                [sub](const SRequest& r) { return r.sub == sub; }));
}

std::vector<uint8_t> FurnitureWorld::List(uint8_t window) const {
    std::vector<uint8_t> p(16, 0);
    p[0] = 2;
    p[1] = window;
    p[2] = uint8_t(m_vecPieces.size());
    p[3] = kCapacity;
    p[4] = 1;
    FurnPut32(p, 8, m_dwSerial);
    FurnPut32(p, 12, 1200);
    for (const SPiece& piece : m_vecPieces) {
        // The offset is taken before the resize, so each record starts at the old end: the third
        // piece lies at 16 + 2 * 12 = 40. Bytes not written stay zero.
        const size_t at = p.size();
        p.resize(at + 12, 0);
        FurnPut16(p, at, piece.id);
        FurnPut16(p, at + 2, piece.condition);
        p[at + 4] = piece.facing;
        p[at + 5] = piece.stored;
        p[at + 6] = piece.slot;
        FurnPut32(p, at + 8, piece.grid);
    }
    return WorldMessage(kGuildType, 72, p);
}

bool FurnitureWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    if (m.mainType() == 20 && m.subCommand() == 0x10) {
        static const uint8_t kWord[] = {'e', 0, 'd', 0, 'i', 0, 't', 0, ' ', 0, 'h', 0, 'o', 0, 'm', 0, 'e', 0};
        if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) == m.bytes.end())
            return false;
        std::vector<uint8_t> notice(12, 0);
        notice[0] = 83;
        replies.push_back(WorldMessage(kGuildType, 62, notice));
        replies.push_back(EditList());
        return true;
    }
    if (m.mainType() != kGuildType) return false;
    const uint8_t sub = m.subCommand();
    const std::vector<uint8_t> p = m.payload();
    switch (sub) {
    case 80:
        // Windows other than 0 and 1 are left unclaimed.
        if (p.empty() || p[0] > 1) return false;
        replies.push_back(List(p[0] == 0 ? 0 : 1));
        return true;
    case 62:
        if (p.empty() || p[0] != 109) return false;
        m_vecRequests.push_back({sub, p});
        return true;
    case 71:
        m_vecRequests.push_back({sub, p});
        return true;
    case 0x51: {
        m_vecRequests.push_back({sub, p});
        if (p.size() < 16) return true;
        replies.push_back(WorldMessage(kGuildType, 82, {1}));
        return true;
    }
    case 99: {
        m_vecRequests.push_back({sub, p});
        if (p.size() < 4) return true;
        const uint16_t id = FurnRead16(p, 2);
        // Here the slot comes first, at 0, and the id at 2; the requests below have the id at 8.
        // An unknown piece gets no reply.
        if (const SPiece* piece = Find(id, p[0])) {
            std::vector<uint8_t> answer(8, 0);
            answer[0] = piece->slot;
            FurnPut16(answer, 4, piece->id);
            FurnPut16(answer, 6, piece->condition);
            replies.push_back(WorldMessage(kGuildType, 100, answer));
        }
        return true;
    }
    case 74:
    case 76:
    case 78: {
        m_vecRequests.push_back({sub, p});
        if (p.size() < 13) return true;
        const uint16_t id = FurnRead16(p, 8);
        const uint8_t slot = p[12];
        SPiece* piece = Find(id, slot);
        if (!piece) return true;
        if (sub == 74) {
            // A piece that is not stored stays in the list, and the request goes unanswered.
            if (piece->stored != 1) return true;
            std::vector<uint8_t> answer = PieceAnswer(id, slot, 8);
            FurnPut32(answer, 4, 100);
            // The index comes from the pointer's distance to the vector's start. After the erase
            // `piece` must not be used, so the answer is built from id and slot beforehand. A
            // repeated 74 finds the piece gone unless another has the same id and slot.
            m_vecPieces.erase(m_vecPieces.begin() + (piece - m_vecPieces.data()));
            replies.push_back(WorldMessage(kGuildType, 75, answer));
        } else {
            piece->stored = sub == 76 ? 1 : 0;
            // The grid is read only when all four bytes came; a shorter 78 still places the piece
            // on its old grid. Bytes 10 02 00 00 (hex) give 0x210 = 528. The cast on the top byte
            // keeps its shift out of the sign bit of int.
            if (sub == 78 && p.size() >= 20) piece->grid = uint32_t(p[16] | p[17] << 8 | p[18] << 16 | uint32_t(p[19]) << 24);
            replies.push_back(WorldMessage(kGuildType, sub == 76 ? 77 : 79, PieceAnswer(id, slot, 4)));
        }
        return true;
    }
    case 93: {
        m_vecRequests.push_back({sub, p});
        if (p.size() < 11) return true;
        const uint16_t id = FurnRead16(p, 8);
        // The slot sits at 10 here, not at 12. The piece only has to exist; its record stays as it
        // was.
        if (!Find(id, p[10])) return true;
        replies.push_back(WorldMessage(kGuildType, 94, PieceAnswer(id, p[10], 4)));
        return true;
    }
    default: return false;
    }
}

}  // namespace testserver
