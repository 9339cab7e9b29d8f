#pragma once
// The records of the Spawn messages (main type 7). The sub command is the
// kind of object (ESPAWNACTORTYPE); the payload is the object's 64-bit id
// followed by the kind's record:
//
//     7/0  login player      id, SSPAWNLOGINPLAYERINFO (872), the main player's further data
//     7/1  other player      id, SSPAWNOTHERPAWNINFO (336), the player's further data
//     7/2  NPC or monster    id, SSPAWNKNPCMONSTERINFO (32), nothing more
//     7/3  interactive actor id, SSPAWNINTERACTIVEACTORINFO (20), nothing more
//     7/4  tutorial player   id, SSPAWNTUTORIALPLAYERINFO (276), nothing more
//     7/5  pet               id, SSPAWNKPETINFO (32), nothing more
//
// Each record keeps the fields the spawn reads, at their offsets; the other
// bytes of a fixed-size record belong to the object's own set-up and are
// written as zeros here (the server's bytes reach the object unchanged,
// GameClientBridge::HandleSpawnKActor hands it the payload). Header-only:
// the local test server writes these records too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "bridge/GameMessage.h"

enum ESPAWNACTORTYPE : uint8_t {
    eSpawnActor_LoginPlayer = 0,
    eSpawnActor_OtherPawn = 1,
    eSpawnActor_NPCMonster = 2,
    eSpawnActor_InteractiveActor = 3,
    eSpawnActor_TutorialPlayer = 4,
    eSpawnActor_Pet = 5,
};

namespace spawn_record_detail {
// A fixed-size record read whole, then its fields taken at their offsets.
template <size_t N>
struct SRaw {
    uint8_t b[N] = {};
    template <class T>
    T Get(size_t offset) const {
        if constexpr (std::is_same_v<T, float>) {
            const uint32_t bits = LoadLe<uint32_t>(b + offset);
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        } else {
            return LoadLe<T>(b + offset);
        }
    }
    template <class T>
    void Put(size_t offset, T value) {
        if constexpr (std::is_same_v<T, float>) {
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            StoreLe<uint32_t>(b + offset, bits);
        } else {
            StoreLe<T>(b + offset, value);
        }
    }
};
}  // namespace spawn_record_detail

// 7/0: the login player's record (872 bytes); the fields the spawn reads.
struct SSPAWNLOGINPLAYERINFO {
    static constexpr size_t kBytes = 872;
    uint8_t byHostilityRule = 0;  // 5: nonzero, the value at 8 is a fight id; zero, a camp mask
    uint8_t byMusicRule = 0;      // 6: zero plays the level's music now
    int32_t nFightValue = 0;      // 8
    uint8_t byWarpByte = 0;       // 46: handed to the warp of an existing main player
    uint32_t dwMapID = 0;         // 48
    float fX = 0.0f;              // 228, server map coordinates
    float fY = 0.0f;              // 232
    int32_t nYaw = 0;             // 236, 65536 per turn
    uint32_t adwValue[2] = {};    // 240, 244: copied into an existing main player
    uint16_t wFlags = 0;          // 294: bit 15 the PvP flag
    uint8_t byFactoryByte = 0;    // 613

    bool Read(CMessageReader& message) {
        spawn_record_detail::SRaw<kBytes> raw;
        if (!message.ReadBytes(raw.b, kBytes)) return false;
        byHostilityRule = raw.b[5];
        byMusicRule = raw.b[6];
        nFightValue = raw.Get<int32_t>(8);
        byWarpByte = raw.b[46];
        dwMapID = raw.Get<uint32_t>(48);
        fX = raw.Get<float>(228);
        fY = raw.Get<float>(232);
        nYaw = raw.Get<int32_t>(236);
        adwValue[0] = raw.Get<uint32_t>(240);
        adwValue[1] = raw.Get<uint32_t>(244);
        wFlags = raw.Get<uint16_t>(294);
        byFactoryByte = raw.b[613];
        return message.Ok();
    }
    void Write(CMessageWriter& message) const {
        spawn_record_detail::SRaw<kBytes> raw;
        raw.b[5] = byHostilityRule;
        raw.b[6] = byMusicRule;
        raw.Put<int32_t>(8, nFightValue);
        raw.b[46] = byWarpByte;
        raw.Put<uint32_t>(48, dwMapID);
        raw.Put<float>(228, fX);
        raw.Put<float>(232, fY);
        raw.Put<int32_t>(236, nYaw);
        raw.Put<uint32_t>(240, adwValue[0]);
        raw.Put<uint32_t>(244, adwValue[1]);
        raw.Put<uint16_t>(294, wFlags);
        raw.b[613] = byFactoryByte;
        message.WriteBytes(raw.b, kBytes);
    }
    bool operator==(const SSPAWNLOGINPLAYERINFO&) const = default;
};
GAME_MESSAGE_RECORD(SSPAWNLOGINPLAYERINFO);

// 7/1: another player's record (336 bytes); the payload holds at least 344
// bytes with the id.
struct SSPAWNOTHERPAWNINFO {
    static constexpr size_t kBytes = 336;
    uint8_t byScriptState = 0;     // 0
    uint8_t byHostilityRule = 0;   // 1
    uint8_t byFacing = 0;          // 2: yaw = byte x 256
    uint8_t byPotentialLevel = 0;  // 5: zero, no potential change
    uint8_t byPotentialKind = 0;   // 10: 25 general, 26 element attack, 27 element defence, 30 HP, 31 MP
    uint8_t byElement = 0;         // 11
    int32_t nFightValue = 0;       // 12
    uint16_t wX = 0;               // 24, server map coordinates
    uint16_t wY = 0;               // 26
    uint8_t byFactoryByte = 0;     // 77

    bool Read(CMessageReader& message) {
        spawn_record_detail::SRaw<kBytes> raw;
        if (!message.ReadBytes(raw.b, kBytes)) return false;
        byScriptState = raw.b[0];
        byHostilityRule = raw.b[1];
        byFacing = raw.b[2];
        byPotentialLevel = raw.b[5];
        byPotentialKind = raw.b[10];
        byElement = raw.b[11];
        nFightValue = raw.Get<int32_t>(12);
        wX = raw.Get<uint16_t>(24);
        wY = raw.Get<uint16_t>(26);
        byFactoryByte = raw.b[77];
        return message.Ok();
    }
    void Write(CMessageWriter& message) const {
        spawn_record_detail::SRaw<kBytes> raw;
        raw.b[0] = byScriptState;
        raw.b[1] = byHostilityRule;
        raw.b[2] = byFacing;
        raw.b[5] = byPotentialLevel;
        raw.b[10] = byPotentialKind;
        raw.b[11] = byElement;
        raw.Put<int32_t>(12, nFightValue);
        raw.Put<uint16_t>(24, wX);
        raw.Put<uint16_t>(26, wY);
        raw.b[77] = byFactoryByte;
        message.WriteBytes(raw.b, kBytes);
    }
    bool operator==(const SSPAWNOTHERPAWNINFO&) const = default;
};
GAME_MESSAGE_RECORD(SSPAWNOTHERPAWNINFO);

// 7/2 and 7/5: an NPC, monster or pet (32 bytes); the payload is exactly 40
// bytes with the id.
struct SSPAWNKNPCMONSTERINFO {
    static constexpr size_t kBytes = 32;
    float fX = 0.0f;              // 0
    float fY = 0.0f;              // 4
    int32_t nYaw = 0;             // 8
    uint8_t byHostilityRule = 0;  // 12
    uint8_t byFlags = 0;          // 13: bit 0 clears the new actor's state word
    uint16_t wNPCID = 0;          // 14
    uint8_t byState = 0;          // 16
    int32_t nFightValue = 0;      // 20
    uint64_t qwOwnerID = 0;       // 24: the pet's master, a monster's summoner

    bool Read(CMessageReader& message) {
        spawn_record_detail::SRaw<kBytes> raw;
        if (!message.ReadBytes(raw.b, kBytes)) return false;
        fX = raw.Get<float>(0);
        fY = raw.Get<float>(4);
        nYaw = raw.Get<int32_t>(8);
        byHostilityRule = raw.b[12];
        byFlags = raw.b[13];
        wNPCID = raw.Get<uint16_t>(14);
        byState = raw.b[16];
        nFightValue = raw.Get<int32_t>(20);
        qwOwnerID = raw.Get<uint64_t>(24);
        return message.Ok();
    }
    void Write(CMessageWriter& message) const {
        spawn_record_detail::SRaw<kBytes> raw;
        raw.Put<float>(0, fX);
        raw.Put<float>(4, fY);
        raw.Put<int32_t>(8, nYaw);
        raw.b[12] = byHostilityRule;
        raw.b[13] = byFlags;
        raw.Put<uint16_t>(14, wNPCID);
        raw.b[16] = byState;
        raw.Put<int32_t>(20, nFightValue);
        raw.Put<uint64_t>(24, qwOwnerID);
        message.WriteBytes(raw.b, kBytes);
    }
    bool operator==(const SSPAWNKNPCMONSTERINFO&) const = default;
};
GAME_MESSAGE_RECORD(SSPAWNKNPCMONSTERINFO);
// A pet's record has the NPC's layout.
using SSPAWNKPETINFO = SSPAWNKNPCMONSTERINFO;

// 7/3: an interactive actor (20 bytes); the payload is exactly 28 bytes.
struct SSPAWNINTERACTIVEACTORINFO {
    static constexpr size_t kBytes = 20;
    float fX = 0.0f;                // 0
    float fY = 0.0f;                // 4
    int32_t nYaw = 0;               // 8
    uint8_t byInteractiveKind = 0;  // 12: 0 interactive NPC, 1 crystal
    uint8_t byUpdateRule = 0;       // 13: nonzero SetFightID, zero SetCampMask
    uint16_t wNPCID = 0;            // 14: the interactive id
    int32_t nValue = 0;             // 16

    bool Read(CMessageReader& message) {
        message.ReadF32(fX);
        message.ReadF32(fY);
        message.ReadI32(nYaw);
        message.ReadU8(byInteractiveKind);
        message.ReadU8(byUpdateRule);
        message.ReadU16(wNPCID);
        message.ReadI32(nValue);
        return message.Ok();
    }
    void Write(CMessageWriter& message) const {
        message.WriteF32(fX);
        message.WriteF32(fY);
        message.WriteI32(nYaw);
        message.WriteU8(byInteractiveKind);
        message.WriteU8(byUpdateRule);
        message.WriteU16(wNPCID);
        message.WriteI32(nValue);
    }
    bool operator==(const SSPAWNINTERACTIVEACTORINFO&) const = default;
};
GAME_MESSAGE_RECORD(SSPAWNINTERACTIVEACTORINFO);

// 7/4: the tutorial player (276 bytes); the payload is exactly 284 bytes.
// Bytes 16 on are the appearance record of the tutorial player's model.
struct SSPAWNTUTORIALPLAYERINFO {
    static constexpr size_t kBytes = 276;
    static constexpr size_t kAppearanceOffset = 16;
    int32_t nYaw = 0;  // 12
    uint8_t abyAppearance[kBytes - kAppearanceOffset] = {};

    bool Read(CMessageReader& message) {
        spawn_record_detail::SRaw<kBytes> raw;
        if (!message.ReadBytes(raw.b, kBytes)) return false;
        nYaw = raw.Get<int32_t>(12);
        std::memcpy(abyAppearance, raw.b + kAppearanceOffset, sizeof(abyAppearance));
        return message.Ok();
    }
    void Write(CMessageWriter& message) const {
        spawn_record_detail::SRaw<kBytes> raw;
        raw.Put<int32_t>(12, nYaw);
        std::memcpy(raw.b + kAppearanceOffset, abyAppearance, sizeof(abyAppearance));
        message.WriteBytes(raw.b, kBytes);
    }
    bool operator==(const SSPAWNTUTORIALPLAYERINFO&) const = default;
};
GAME_MESSAGE_RECORD(SSPAWNTUTORIALPLAYERINFO);
