/*
 * Plays a small chat-room service out of fixed data and one piece of state, the room the player
 * sits in. Requests are told apart by sub command, and their payloads are read and written at
 * fixed byte offsets with little-endian numbers and 16-bit text. Entering or creating a room sets
 * the state, leaving clears it, and typed lines and leaving are answered only while it is set. A
 * request that is too short is still taken, but gets no reply.
 */
#include "RoomWorld.h"

#include "WorldMessages.h"

namespace testserver {

namespace {

constexpr uint8_t kRoomType = 21;

void RoomPut16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    // Grows the buffer when the value would end past it and fills the gap with zeros, so an offset
    // beyond the end is valid here.
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void RoomPut64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    if (b.size() < at + 8) b.resize(at + 8, 0);
    for (int i = 0; i < 8; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void RoomPutText(std::vector<uint8_t>& b, size_t at, const std::u16string& text) {
    // No terminator is written: a text ends at the zeros already in the buffer, so callers pass
    // zero-filled ones.
    for (size_t i = 0; i < text.size(); ++i) RoomPut16(b, at + 2 * i, uint16_t(text[i]));
}
std::u16string GetText(const std::vector<uint8_t>& b, size_t at, size_t units) {
    std::u16string text;
    // Stops at the field's width, at the end of the buffer or at the first zero unit, whichever
    // comes first, so a cut-off payload gives a shorter text.
    for (size_t i = 0; i < units && at + 2 * i + 1 < b.size(); ++i) {
        const char16_t c = char16_t(b[at + 2 * i] | (b[at + 2 * i + 1] << 8));
        if (!c) break;
        text.push_back(c);
    }
    return text;
}

struct SMember {
    uint64_t id;
    std::u16string name;
};

// 21/10: members from 12 (44 bytes each, nine at most), the room name at
// 408 and the keeper's name at 442.
std::vector<uint8_t> Entered(uint16_t room, const SMember& keeper, const std::vector<SMember>& members,
                             const std::u16string& roomName) {
    // The last field, the keeper's name, takes 34 bytes (17 units) from 442, which makes 476 in
    // all.
    std::vector<uint8_t> p(442 + 34, 0);
    p[0] = uint8_t(members.size());
    p[1] = 0;
    RoomPut16(p, 2, room);
    RoomPut64(p, 4, keeper.id);
    // Nine rows fill 12 + 44 * 9 = 408 bytes, ending just where the room name starts; a tenth
    // would run into it.
    for (size_t i = 0; i < members.size() && i < 9; ++i) {
        RoomPut64(p, 12 + 44 * i, members[i].id);
        RoomPutText(p, 12 + 44 * i + 8, members[i].name);
    }
    RoomPutText(p, 408, roomName);
    RoomPutText(p, 442, keeper.name);
    return WorldMessage(kRoomType, 10, p);
}

}  // namespace

std::vector<uint8_t> RoomWorld::LobbyPage() {
    std::vector<uint8_t> p(4 + 2 * 76, 0);
    p[0] = 0;  // page
    p[1] = 1;  // pages
    p[2] = 2;  // rooms
    auto room = [&p](size_t i, uint16_t number, uint8_t locked, uint8_t members, const std::u16string& title,
                     const std::u16string& owner) {
        // Rows of 76 bytes follow the 4-byte head, so room 0 starts at 4 and room 1 at 80.
        const size_t at = 4 + 76 * i;
        RoomPut16(p, at, number);
        p[at + 2] = locked;
        p[at + 3] = members;
        p[at + 4] = 0;  // the room's own title
        RoomPutText(p, at + 8, title);
        RoomPutText(p, at + 42, owner);
    };
    room(0, kLockedRoom, 1, 1, u"Bob's den", u"Bob");
    room(1, kOpenRoom, 0, 1, u"Tea house", u"Ann");
    return p;
}

bool RoomWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    const std::u16string& name = m_strName;
    if (m.mainType() != kRoomType) return false;
    const std::vector<uint8_t> payload = m.payload();
    const uint8_t sub = m.subCommand();
    const SMember self{mainId, name};
    switch (sub) {
    case 0:
        replies.push_back(WorldMessage(kRoomType, 1, LobbyPage()));
        return true;
    case 2:
        replies.push_back(WorldMessage(kRoomType, 3, LobbyPage()));
        return true;
    case 9: {
        // The password field starts at 4 and holds 17 units, 34 bytes, hence the 38.
        if (payload.size() < 38) return true;
        const uint16_t room = uint16_t(payload[0] | payload[1] << 8);
        const std::u16string password = GetText(payload, 4, 17);
        if (room == kLockedRoom && password != u"1234") {
            replies.push_back(WorldMessage(kRoomType, 21, {1, 0, 0, 0}));
            return true;
        }
        // Code 2 refuses any other number, room 9 included: a created room is reached only through
        // its creation.
        if (room != kLockedRoom && room != kOpenRoom) {
            replies.push_back(WorldMessage(kRoomType, 21, {2, 0, 0, 0}));
            return true;
        }
        // Set only after both refusals, so a failed entry leaves the player in the room held
        // before.
        m_wRoom = room;
        if (room == kLockedRoom) {
            const SMember bob{kBobId, u"Bob"};
            replies.push_back(Entered(room, bob, {bob, self}, u"Bob's den"));
            return true;
        }
        const SMember ann{kAnnId, u"Ann"};
        replies.push_back(Entered(room, ann, {ann, self}, u"Tea house"));
        // The same 44-byte row as in the entered message: id at 0, name at 8.
        std::vector<uint8_t> bob(44, 0);
        RoomPut64(bob, 0, kBobId);
        RoomPutText(bob, 8, u"Bob");
        replies.push_back(WorldMessage(kRoomType, 11, bob));
        return true;
    }
    case 4: {
        // The new room's name is the 17 units from 50, which end at 84.
        if (payload.size() < 84) return true;
        m_wRoom = kNewRoom;
        std::vector<uint8_t> opened(4, 0);
        RoomPut16(opened, 0, kNewRoom);
        replies.push_back(WorldMessage(kRoomType, 5, opened));
        replies.push_back(Entered(kNewRoom, self, {self}, GetText(payload, 50, 17)));
        return true;
    }
    case 14: {
        if (payload.size() < 4 || m_wRoom == 0) return true;
        const size_t units = payload[1];
        // Two bytes per unit and a closing zero unit follow the 38-byte head: a line of 5 units
        // gives 38 + 12 = 50 bytes.
        std::vector<uint8_t> p(38 + 2 * (units + 1), 0);
        p[0] = payload[0];
        RoomPut16(p, 2, m_wRoom);
        RoomPutText(p, 4, name);
        RoomPutText(p, 38, GetText(payload, 4, units));
        replies.push_back(WorldMessage(kRoomType, 15, p));
        return true;
    }
    case 6: {
        if (payload.size() < 2 || m_wRoom == 0) return true;
        std::vector<uint8_t> p(12, 0);
        RoomPut16(p, 0, m_wRoom);
        RoomPut64(p, 4, mainId);
        // Cleared only after the room number has gone into the answer; a second leave then gets no
        // reply.
        m_wRoom = 0;
        replies.push_back(WorldMessage(kRoomType, 7, p));
        return true;
    }
    default: return false;
    }
}

}  // namespace testserver
