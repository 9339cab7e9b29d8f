#pragma once
// The test server's chat: the player Bob standing near the spawn point, and
// what chat lines, the black list and bulletins get as answers.
//
//   handshake          -> Bob's spawn (7/1, world (-200, -60): within 150
//                         units of the spawn point, off the session's clicks)
//                         and the black list (27/2: "Grumble")
//   20/x (a chat line) -> its echo to the speaker (the same chat type, the
//                         speaker's name); the first say line also brings
//                         Bob's bulletin (30/5)
//   20/0x50 to Bob     -> the echo (0x51, addressee Bob), then Bob's answer
//                         (0x50 from Bob); to another name: result 1
//                         (the addressee is offline)
//   20/0xD0            -> its echo 0xD1 (addressee "GM")
//   the say line "gm help"
//                      -> after its echo, a game master's line (20/0xD0
//                         from "GM": kGMHelpAnswer), which opens the GM
//                         help window
//   27/0, 27/1         -> the result 0 with the name (Bob's id for Bob)
//   60/0 (42 bytes)    -> no answer; the short message's text is kept (n
//                         units at offset 8, at most 16), ShortMessages()
//   the say line "broadcast"
//                      -> after its echo, a server broadcast (64/0: kind
//                         33, text kBroadcastText, widths by character)
//
// Written from the protocol (main type 20: n, result, two flags, 17 units of
// name, the text; 27/x; 30/5 as the bulletin content record).
#include <cstdint>
#include <string>
#include <vector>

#include "TestServer.h"

namespace testserver {

class ChatWorld {
public:
    static constexpr uint64_t kBobId = 0x2000000000000B0Bull;
    static constexpr float kBobServerX = 56.0f;
    static constexpr float kBobServerY = 196.0f;
    static constexpr uint64_t kGrumbleId = 0x2000000000000C0Cull;
    static constexpr const char16_t* kBobAnswer = u"Hi! Bob here.";
    static constexpr const char16_t* kGMHelpAnswer = u"A game master here. How can I help?";
    static constexpr const char16_t* kBulletinText = u"Welcome to the harbour!";
    // The game text of the say line "broadcast"'s broadcast.
    static constexpr uint16_t kBroadcastText = 9300;
    static constexpr uint8_t kBroadcastKind = 33;

    // The speaker's name in the echoes (the entered character's).
    void SetSpeaker(const std::u16string& name) { m_strSpeaker = name.empty() ? u"Hero" : name; }
    static std::vector<uint8_t> BobSpawn();
    static std::vector<uint8_t> BlackList();
    // A received chat line (20/type).
    static std::vector<uint8_t> Line(uint8_t chatType, const std::u16string& name, const std::u16string& text,
                                     uint8_t result = 0);
    // A bulletin (30/5) from a sender with a text.
    static std::vector<uint8_t> Bulletin(const std::u16string& sender, const std::u16string& text);
    // A server broadcast of a game text (64/0): [0] the kind, [2..3] the
    // text id, [4..7] the width rule (1: by character).
    static std::vector<uint8_t> Broadcast(uint8_t kind, uint16_t textId);
    // 30/5 from a sent bulletin (30/2): its cells and link under the sender.
    static std::vector<uint8_t> BulletinEcho(const std::vector<uint8_t>& sent, const std::u16string& sender);
    // The answers to one message of the client (nothing for others).
    void React(const Message& m, std::vector<std::vector<uint8_t>>& replies);
    // The short messages the player left, oldest first.
    const std::vector<std::u16string>& ShortMessages() const { return m_vecShortMessages; }

private:
    std::u16string m_strSpeaker = u"Hero";
    bool m_bBulletinSent = false;
    std::vector<std::u16string> m_vecShortMessages;
};

}  // namespace testserver
