#pragma once
// The values the transport shares with the servers: the 2048-word block
// scramble table and the two triple-DES key triples (dispatch and login).
// They are settings, never constants of the program. They live in section
// "NETWORK" of the system configuration:
//
//   DISPATCHDESKEY=<48 hex digits: key 1, key 2, key 3>
//   LOGINDESKEY=<48 hex digits>
//   TRANSPORTSCRAMBLETABLE=<game path of a file of 2048 little-endian
//                           32-bit words, 8192 bytes>
//
// The engine's start-up reads them (LoadTransportSettings) before the first
// connection; the local test server reads the same values.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "NetScramble.h"

struct STransportSettings {
    std::array<uint32_t, TRANSPORT_SCRAMBLE_TABLE_SIZE> scrambleTable{};
    std::array<uint8_t, 24> dispatchKeys{};
    std::array<uint8_t, 24> loginKeys{};
};

// Looks a key of a section up; true with the value when it is present.
using TransportSettingLookup = std::function<bool(const char16_t* section, const char16_t* key, std::u16string& value)>;

// 48 hex digits (either case, surrounding blanks ignored) into 24 bytes.
bool ParseDESKeyTriple(std::u16string_view text, uint8_t* keys24);
// Reads a scramble table file (exactly 8192 bytes) through the game-path
// resolver.
bool LoadScrambleTableFile(std::u16string_view gamePath, uint32_t* words2048);

// Reads the three settings through the lookup; on success fills 'out' and
// returns 0. A missing or malformed value logs one ERROR line naming the key
// and returns -1.
int ReadTransportSettings(const TransportSettingLookup& lookup, STransportSettings* out);
// Installs table and key triples for every later connection.
void InstallTransportSettings(const STransportSettings& settings);
// ReadTransportSettings then InstallTransportSettings.
int LoadTransportSettings(const TransportSettingLookup& lookup);
