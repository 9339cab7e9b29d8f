// Replies of the login server are outside input: every reply reader of the
// login client must answer any bytes with a result, never read past them,
// and hand out only records it accepts (names ended, character types up to
// 9, a world list text inside its limit).
//
// Input: one control byte (which reader, modulo their count), then the
// reply message (header first).
#include <cstdint>
#include <vector>

#include "login/LoginClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static LoginClient* client = new LoginClient();
    const uint8_t which = data[0] % 7;
    CMessageReader reply(data + 1, size - 1);
    switch (which) {
    case 0: {
        std::vector<uint8_t> text(5120, 0xEE);
        SLoginWorldStateList states;
        SLoginAccountInfo account;
        client->ReadLoginReply(reply, nullptr, text.data(), 2560, &states, &account);
        for (size_t i = 2560; i < text.size(); ++i)
            if (text[i] != 0xEE) __builtin_trap();
        if (account.wAccountLength > 12 || account.szAccount[12] != 0) __builtin_trap();
        break;
    }
    case 1: {
        KVector<SLoginPlayerInfo> players;
        LoginClient::ReadPlayerListReply(reply, nullptr, &players);
        for (int32_t i = 0; i < players.Count(); ++i)
            if (players[i].szName[16] != 0 || players[i].byCharType > 9) __builtin_trap();
        break;
    }
    case 2: {
        SLoginPlayerInfo player;
        if (LoginClient::ReadCreateReply(reply, nullptr, &player) == 1 && (player.szName[16] != 0 || player.byCharType > 9))
            __builtin_trap();
        break;
    }
    case 3: {
        uint32_t values[6];
        LoginClient::ReadSelectPlayerReply(reply, nullptr, values);
        break;
    }
    case 4:
        client->ReadSelectWorldReply(reply, nullptr);
        break;
    case 5:
        LoginClient::ReadPlainReply(reply, nullptr);
        break;
    default: {
        uint8_t keyPad[12];
        LoginClient::ReadKeyPadReply(reply, keyPad);
        break;
    }
    }
    return 0;
}
