#include "ChatWorld.h"

#include <algorithm>

#include "WorldMessages.h"
#include "bridge/SpawnMessages.h"

namespace testserver {

namespace {
void PutU16(std::vector<uint8_t>& out, uint16_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutName(std::vector<uint8_t>& out, const std::u16string& name, size_t units = 17) {
    for (size_t i = 0; i < units; ++i) PutU16(out, i < name.size() && i + 1 < units ? uint16_t(name[i]) : 0);
}
// Units of a request from a byte offset up to the terminator or the end.
std::u16string UnitsAt(const std::vector<uint8_t>& bytes, size_t at, size_t most) {
    std::u16string out;
    for (size_t i = at; i + 1 < bytes.size() && out.size() < most; i += 2) {
        const char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (!c) break;
        out += c;
    }
    return out;
}
}  // namespace

std::vector<uint8_t> ChatWorld::BobSpawn() {
    SSPAWNOTHERPAWNINFO bob;
    bob.wX = uint16_t(kBobServerX);
    bob.wY = uint16_t(kBobServerY);
    bob.byLevel = 5;
    bob.strName = u"Bob";
    return SpawnOtherPawn(kBobId, bob);
}

std::vector<uint8_t> ChatWorld::BlackList() {
    std::vector<uint8_t> payload = {0, 0, 1, 0};
    PutU64(payload, kGrumbleId);
    PutName(payload, u"Grumble");
    return WorldMessage(27, 2, payload);
}

std::vector<uint8_t> ChatWorld::Line(uint8_t chatType, const std::u16string& name, const std::u16string& text,
                                     uint8_t result) {
    std::vector<uint8_t> payload = {uint8_t(text.size()), result, 0, 0};
    PutName(payload, name);
    for (char16_t c : text) PutU16(payload, c);
    PutU16(payload, 0);
    return WorldMessage(20, chatType, payload);
}

std::vector<uint8_t> ChatWorld::Bulletin(const std::u16string& sender, const std::u16string& text) {
    // The bulletin content record: n at 0, the inserted text's element at
    // 2 (255: none), the value at 4, the sender at 8, the inserted text at
    // 42, then 513 cells of 12 bytes from 348 (the character at +2, the
    // width at +4, the colour at +8); 6,504 bytes in all.
    std::vector<uint8_t> payload(6504, 0);
    payload[0] = uint8_t(text.size());
    payload[2] = 0xFF;
    payload[4] = 1;
    for (size_t i = 0; i < sender.size() && i < 16; ++i) {
        payload[8 + 2 * i] = uint8_t(sender[i]);
        payload[9 + 2 * i] = uint8_t(sender[i] >> 8);
    }
    for (size_t i = 0; i < text.size() && i < 513; ++i) {
        const size_t cell = 348 + 12 * i;
        payload[cell + 2] = uint8_t(text[i]);
        payload[cell + 3] = uint8_t(text[i] >> 8);
        payload[cell + 7] = 0x41;  // 8.0 pixels wide (f32 at +4)
        payload[cell + 8] = 0xFF;  // white
        payload[cell + 9] = 0xFF;
        payload[cell + 10] = 0xFF;
        payload[cell + 11] = 0xFF;
    }
    return WorldMessage(30, 5, payload);
}

std::vector<uint8_t> ChatWorld::BulletinEcho(const std::vector<uint8_t>& sent, const std::u16string& sender) {
    // 30/2: 5 the link position, 6 n, 12 the link text (154 units), from
    // 320 n cells of 12 bytes; the content record as in Bulletin.
    std::vector<uint8_t> payload(6504, 0);
    if (sent.size() < 320) return {};
    const size_t n = std::min<size_t>(size_t(sent[6]) | size_t(sent[7]) << 8, (sent.size() - 320) / 12);
    payload[0] = uint8_t(n);
    payload[1] = uint8_t(n >> 8);
    payload[2] = sent[5];
    payload[4] = 1;
    for (size_t i = 0; i < sender.size() && i < 16; ++i) {
        payload[8 + 2 * i] = uint8_t(sender[i]);
        payload[9 + 2 * i] = uint8_t(sender[i] >> 8);
    }
    std::copy(sent.begin() + 12, sent.begin() + 12 + 2 * 152, payload.begin() + 42);
    std::copy(sent.begin() + 320, sent.begin() + 320 + std::ptrdiff_t(12 * std::min<size_t>(n, 513)),
              payload.begin() + 348);
    return WorldMessage(30, 5, payload);
}

std::vector<uint8_t> ChatWorld::Broadcast(uint8_t kind, uint16_t textId) {
    return WorldMessage(64, 0, {kind, 0, uint8_t(textId & 0xFF), uint8_t(textId >> 8), 1, 0, 0, 0});
}

void ChatWorld::React(const Message& m, std::vector<std::vector<uint8_t>>& replies) {
    const std::vector<uint8_t>& b = m.bytes;
    // A bulletin sent (30/2) comes back to everyone, the sender too (30/5).
    if (m.mainType() == 30 && m.subCommand() == 2) {
        if (std::vector<uint8_t> echo = BulletinEcho(b, m_strSpeaker); !echo.empty()) replies.push_back(std::move(echo));
        return;
    }
    if (m.mainType() == 60) {
        // The short message: the whole 42 bytes, n checked against its field.
        if (b.size() == 42 && b[4] <= 16) m_vecShortMessages.push_back(UnitsAt(b, 8, b[4]));
        return;
    }
    if (m.mainType() == 20 && b.size() >= 6) {
        const uint8_t type = m.subCommand();
        const size_t n = b[4];
        if (type == 0x50) {
            // [8..41] the target, [42..] the text.
            const std::u16string target = UnitsAt(b, 8, 16);
            const std::u16string text = UnitsAt(b, 42, n);
            if (target == u"Bob") {
                replies.push_back(Line(0x51, u"Bob", text));
                replies.push_back(Line(0x50, u"Bob", kBobAnswer));
            } else {
                replies.push_back(Line(0x50, target, text, 1));
            }
            return;
        }
        // A say line lists its k recipients' ids before the text.
        const size_t textAt = type == 0x10 ? 8 + 8 * size_t(b[5]) : 6;
        const std::u16string text = UnitsAt(b, textAt, n);
        if (type == 0xD0) {
            replies.push_back(Line(0xD1, u"GM", text));
            return;
        }
        replies.push_back(Line(type, m_strSpeaker, text));
        if (type == 0x10 && text == u"broadcast") replies.push_back(Broadcast(kBroadcastKind, kBroadcastText));
        if (type == 0x10 && text == u"gm help") replies.push_back(Line(0xD0, u"GM", kGMHelpAnswer));
        if (type == 0x10 && !m_bBulletinSent) {
            m_bBulletinSent = true;
            replies.push_back(Bulletin(u"Bob", kBulletinText));
        }
        return;
    }
    if (m.mainType() == 27 && (m.subCommand() == 0 || m.subCommand() == 1) && b.size() >= 12) {
        const std::u16string name = UnitsAt(b, 8, 16);
        std::vector<uint8_t> payload = {0, 0, 0, 0};
        if (m.subCommand() == 0) PutU64(payload, name == u"Bob" ? kBobId : kGrumbleId + 1);
        PutName(payload, name);
        replies.push_back(WorldMessage(27, m.subCommand(), payload));
    }
}

}  // namespace testserver
