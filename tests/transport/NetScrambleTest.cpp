/*
 * Checks the transport's word scrambler, the triple-DES block functions and the reader of the
 * transport settings. The scrambler tests install the test settings first and compare whole blocks
 * and counters after a round trip. The DES tests compare with known answers given as hex text. The
 * settings test writes table files into a scratch game folder and answers the reader's lookups
 * from a map that it spoils one value at a time.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "KByteOrder.h"
#include "GameFolderTestSupport.h"
#include "KLogCapture.h"
#include "NetScramble.h"
#include "NetTestSupport.h"
#include "PlatformPath.h"
#include "TransportSettings.h"
#include "TripleDES.h"

namespace {

// Takes two digits at a time, so an odd last digit is dropped: "0A1" gives the one byte 0x0A. A
// pair with no hex digit to read makes std::stoul throw.
std::vector<uint8_t> Hex(const char* text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; text[i] && text[i + 1]; i += 2) out.push_back(uint8_t(std::stoul(std::string(text + i, 2), nullptr, 16)));
    return out;
}

class NetScrambleTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTransportSettings(nettest::MakeTestSettings()); }
};

TEST_F(NetScrambleTest, WordStepsFollowTheCounterAndWrap) {
    // Three words from counter 2046 use entries 2046, 2047 and 0 and leave
    // the counter at 1.
    const uint32_t words[3] = {0x11223344u, 0xA5A5A5A5u, 0x00000001u};
    uint8_t bytes[12];
    KByteWriter w(bytes, sizeof(bytes));
    for (uint32_t word : words) w.WriteU32(word);
    uint16_t counter = 2046;
    TransportScrambleWords(bytes, 3, &counter);
    EXPECT_EQ(counter, 1);
    const uint32_t indices[3] = {2046, 2047, 0};
    // Rebuilds each word with the single-word steps: rotate first, then XOR, both with the same
    // table index. The other order would give different bits.
    for (int i = 0; i < 3; ++i) {
        uint32_t expected = words[i];
        ScrambleRotateLeftWord(&expected, indices[i]);
        ScrambleXorTransportWord(&expected, indices[i]);
        uint32_t got = 0;
        // Joins the bytes lowest first whatever the host's byte order: 44 33 22 11 reads as
        // 0x11223344.
        for (int b = 0; b < 4; ++b) got |= uint32_t(bytes[4 * i + b]) << (8 * b);
        EXPECT_EQ(got, expected) << "word " << i;
    }
    // Descrambling needs its own counter, set to the value the scrambler started from, not the one
    // it ended on.
    uint16_t back = 2046;
    TransportDescrambleWords(bytes, 3, &back);
    EXPECT_EQ(back, 1);
    for (int i = 0; i < 3; ++i) {
        uint32_t got = 0;
        for (int b = 0; b < 4; ++b) got |= uint32_t(bytes[4 * i + b]) << (8 * b);
        EXPECT_EQ(got, words[i]);
    }
}

TEST_F(NetScrambleTest, ScrambleThenDescrambleRestoresAnyBlockFromAnyCounter) {
    // 8200 bytes are 2050 words, two more than the counter's 2048 values, so each run wraps and
    // uses two indices twice. From 1000 the counter ends at 3050 & 2047 = 1002.
    std::vector<uint8_t> block(8200);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 131 + 7);
    for (uint16_t start : {uint16_t(0), uint16_t(31), uint16_t(1000), uint16_t(2047)}) {
        std::vector<uint8_t> work = block;
        uint16_t send = start, recv = start;
        TransportScrambleWords(work.data(), work.size() / 4, &send);
        // Without this, a scrambler that changed nothing would pass the round trip.
        EXPECT_NE(work, block);
        TransportDescrambleWords(work.data(), work.size() / 4, &recv);
        EXPECT_EQ(work, block);
        EXPECT_EQ(send, recv);
        EXPECT_EQ(send, uint16_t((start + 2050) & 2047));
    }
}

TEST(TripleDESTest, MatchesThePublishedVectors) {
    // The triple-DES example of the standard (three independent keys, ECB).
    const auto k = Hex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
    TripleDESContext ctx;
    ASSERT_TRUE(TripleDESSetKey3(&ctx, k.data(), k.data() + 8, k.data() + 16));
    // The adjacent literals join into 48 digits: 24 bytes, or three blocks that are each encrypted
    // on their own.
    const auto plain = Hex("5468652071756663" "6B2062726F776E20" "666F78206A756D70");  // "The qufck brown fox jump"
    const auto cipher = Hex("A826FD8CE53B855F" "CCE21C8112256FE6" "68D5C05DD9B6B900");
    for (size_t i = 0; i < 3; ++i) {
        uint8_t out[8];
        ASSERT_EQ(TripleDESEncryptBlock(&ctx, plain.data() + 8 * i, out), 1);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(cipher.begin() + 8 * i, cipher.begin() + 8 * i + 8));
        // Input and output are the same buffer here, so the function must not overwrite input it
        // has still to read.
        ASSERT_EQ(TripleDESDecryptBlock(&ctx, out, out), 1);  // in place
        EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(plain.begin() + 8 * i, plain.begin() + 8 * i + 8));
    }
}

TEST(TripleDESTest, EqualFirstKeysReduceToSingleDESWithTheThirdKey) {
    // Single-DES vectors: "Now is t" under 0123456789ABCDEF, and the classic
    // 133457799BBCDFF1 example.
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    };
    for (const auto& c : cases) {
        const auto k3 = Hex(c.key);
        const auto k12 = Hex("FEDCBA9876543210");
        TripleDESContext ctx;
        // Triple DES encrypts with the first key, decrypts with the second and encrypts with the
        // third. With the first two equal, those steps cancel, whatever k12 holds, and single DES
        // under k3 remains.
        ASSERT_TRUE(TripleDESSetKey3(&ctx, k12.data(), k12.data(), k3.data()));
        uint8_t out[8];
        ASSERT_EQ(TripleDESEncryptBlock(&ctx, Hex(c.plain).data(), out), 1);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 8), Hex(c.cipher)) << c.key;
    }
}

TEST(TripleDESTest, ContextsExistOnlyWithKeysAndKeepTheirAddressWhenRekeyed) {
    // Null drops any keys an earlier test left, so the check does not depend on test order.
    SetLoginDESKeys(nullptr);
    EXPECT_EQ(GetLoginDESContext(), nullptr);
    uint8_t out[8];
    EXPECT_EQ(TripleDESEncryptBlock(nullptr, out, out), 0);

    const auto keysA = Hex("0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123");
    SetLoginDESKeys(keysA.data());
    TripleDESContext* first = GetLoginDESContext();
    ASSERT_NE(first, nullptr);
    const auto plain = Hex("5468652071756663");
    ASSERT_EQ(TripleDESEncryptBlock(first, plain.data(), out), 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), Hex("A826FD8CE53B855F"));

    const auto keysB = nettest::MakeTestSettings().loginKeys;
    SetLoginDESKeys(keysB.data());
    // Rekeying happens in place: the old pointer must also encrypt with the new keys, which the
    // last comparison shows by a changed result.
    EXPECT_EQ(GetLoginDESContext(), first);  // a kept pointer stays valid
    ASSERT_EQ(TripleDESEncryptBlock(first, plain.data(), out), 1);
    EXPECT_NE(std::vector<uint8_t>(out, out + 8), Hex("A826FD8CE53B855F"));
}

class TransportSettingsTest : public ::testing::Test {
protected:
    void WriteTable(const char* name, size_t bytes) {
        // Binary mode keeps the size exact: the pattern contains 0x0A, which text mode on Windows
        // would write as two bytes.
        std::ofstream f(m_tree.Game() / name, std::ios::binary);
        for (size_t i = 0; i < bytes; ++i) f.put(char(i * 7));
    }
    ScratchGameTree m_tree{"netsettings"};
};

TEST_F(TransportSettingsTest, ReadsKeysAndTableAndRefusesBadValues) {
    // A table is 2048 words of four bytes, 8192 in all; the second file is one byte short of that.
    WriteTable("NetTable.dat", 8192);
    WriteTable("Short.dat", 8191);
    const std::u16string key = u"0123456789abcdef23456789ABCDEF01456789ABCDEF0123";
    std::map<std::u16string, std::u16string> values = {
        {u"DISPATCHDESKEY", key}, {u"LOGINDESKEY", u" " + key + u" "}, {u"TRANSPORTSCRAMBLETABLE", u"..\\Game\\NETTABLE.DAT"}};
    // Holds the map by reference, so later changes to values reach the reader without a new
    // lookup.
    auto lookup = [&values](const char16_t* section, const char16_t* k, std::u16string& v) {
        if (std::u16string(section) != u"NETWORK") return false;
        auto it = values.find(k);
        if (it == values.end()) return false;
        v = it->second;
        return true;
    };
    STransportSettings s;
    ASSERT_EQ(ReadTransportSettings(lookup, &s), 0);
    EXPECT_EQ(s.dispatchKeys[0], 0x01);
    EXPECT_EQ(s.dispatchKeys[23], 0x23);
    EXPECT_EQ(s.loginKeys, s.dispatchKeys);
    // Entry 1 is file bytes 4 to 7, lowest first: 28, 35, 42 and 49 make 0x312A231C.
    EXPECT_EQ(s.scrambleTable[1], uint32_t(7 * 4) | uint32_t(7 * 5) << 8 | uint32_t(7 * 6) << 16 | uint32_t(7 * 7) << 24);

    struct Bad {
        const char16_t* key;
        std::u16string value;
    } bad[] = {
        {u"DISPATCHDESKEY", key.substr(2)},              // too short
        {u"LOGINDESKEY", key.substr(0, 47) + u"G"},     // not hexadecimal
        {u"TRANSPORTSCRAMBLETABLE", u"Short.dat"},      // wrong size
        {u"TRANSPORTSCRAMBLETABLE", u"Missing.dat"},
        {u"TRANSPORTSCRAMBLETABLE", u"..\\..\\..\\etc\\passwd"},  // leaves the tree
    };
    for (const auto& b : bad) {
        // Only one value is bad in each round; the copy puts the good one back, so the single
        // error line belongs to that value.
        auto saved = values;
        values[b.key] = b.value;
        KLogCapture log;
        EXPECT_EQ(ReadTransportSettings(lookup, &s), -1);
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << log.Dump();
        values = saved;
    }
    values.erase(u"LOGINDESKEY");
    // An absent key must fail as a bad one does, and the log must name it.
    KLogCapture log;
    EXPECT_EQ(LoadTransportSettings(lookup), -1);
    EXPECT_TRUE(log.Contains(u"LOGINDESKEY"));
}

}  // namespace
