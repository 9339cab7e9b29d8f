// The test server's siege workshop: the guild master's function 53 gives a
// guild member the siege types' guild skills (83/5, read at the offsets the
// client reads) and the formulas' materials before the function's answer,
// and a siege manufacture (48/7) is answered with the product of the sample
// siege table's formula.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "SessionWorldEntry.h"
#include "ItemWorld.h"
#include "SessionWorld.h"
#include "bridge/GameMessage.h"
#include "crafting/CraftingMessages.h"
#include "items/ItemHead.h"
#include "items/ItemMessages.h"

namespace siege_workshop_world_test {

using Bytes = std::vector<uint8_t>;
using testserver::SessionWorld;

// Takes the whole message, header included: the main type sits at byte 2 and the sub command at
// byte 3, where Is looks for them.
testserver::Message Msg(Bytes bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    return m;
}

testserver::Message Say(const std::u16string& text) {
    // Four header bytes and four zeros put the text at byte 8, as UTF-16 units with the low byte
    // first: 'g' goes out as 0x67, 0.
    Bytes b = {3, 0, 20, 0x10, 0, 0, 0, 0};
    for (char16_t c : text) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
    }
    // The text ends in a 16-bit zero, hence two bytes.
    b.push_back(0);
    b.push_back(0);
    return Msg(b);
}

// 54/1: the function begun at the guild master.
testserver::Message Begin(uint8_t function) {
    // The function is byte 4, where the test also looks for it in the answer; the 64-bit id
    // follows from byte 8, low byte first.
    Bytes b = {3, 0, 54, 1, function, 0, 0, 0};
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(SessionWorld::kGuildMasterId >> (8 * i)));
    return Msg(b);
}

// 83/0: a guild skill learned.
testserver::Message Learn(uint32_t skill, uint8_t level) {
    // Only the low 16 bits of the skill are written: 900 is 0x0384 and goes out as 0x84, 0x03, 0,
    // 0. The level follows at byte 8.
    return Msg({2, 0, 83, 0, uint8_t(skill), uint8_t(skill >> 8), 0, 0, level, 1, 0, 0});
}

// The size is tested first, so a message without a full header is no match and is not read past
// its end.
bool Is(const Bytes& m, uint8_t main, uint8_t sub) { return m.size() >= 4 && m[2] == main && m[3] == sub; }

// The guild's skills of an 83/5 as the client reads them: the count at 16,
// the levels from 20, the ids from 40.
std::map<uint32_t, int> SkillsOf(const Bytes& m) {
    std::map<uint32_t, int> out;
    // The offsets count from behind the four header bytes. Callers check the message with Is
    // first, which guarantees those four bytes exist.
    const Bytes payload(m.begin() + 4, m.end());
    // 120 is 40 + 4 * 20, the end of the twentieth id. A shorter payload yields skill 0 at level
    // -1, which no case expects, so the comparison fails instead of reading out of bounds.
    if (payload.size() < 120) return {{0, -1}};
    for (size_t k = 0; k < payload[16] && k < 20; ++k) {
        const size_t at = 40 + 4 * k;
        const uint32_t id = uint32_t(payload[at]) | uint32_t(payload[at + 1]) << 8 | uint32_t(payload[at + 2]) << 16 |
                            uint32_t(payload[at + 3]) << 24;
        out[id] = payload[20 + k];
    }
    return out;
}

// The slots, items and counts a 46/12 puts into the backpack.
struct SPut {
    int slot;
    uint32_t item;
    int count;
    // Lets EXPECT_EQ compare whole vectors of puts, so their order counts as well as their
    // contents.
    friend bool operator==(const SPut&, const SPut&) = default;
};
std::vector<SPut> PutsOf(const Bytes& m) {
    CMessageReader reader(m.data() + 4, m.size() - 4);
    SBackpackSlotTransaction t;
    // Slot -1 stands for a transaction that could not be read; it equals no expected put.
    if (!t.Read(reader)) return {{-1, 0, 0}};
    std::vector<SPut> out;
    for (const SItemSlotCommand& c : t.vecCommand)
        out.push_back({int(c.wSlot), SPLAYERITEM::ReadItemID(c.abyHead), int(c.nCount)});
    return out;
}

struct SWorkshopCase {
    const char* name;
    bool joined;
    std::vector<std::pair<uint32_t, uint8_t>> learnedBefore;
    std::map<uint32_t, int> skills;  // empty: no 83/5
};

TEST(SiegeWorkshopWorld, TheWorkshopGivesAGuildMemberTheSiegeSkillsAndMaterialsBeforeItsAnswer) {
    // Siege skills are raised to at least 900 at level 3 and 901 at level 1: 901 learned at 0
    // comes back as 1, 900 learned at 5 stays 5, and the unrelated 600 is listed unchanged.
    const SWorkshopCase cases[] = {
        {"outside a guild", false, {}, {}},
        {"a fresh guild", true, {}, {{900, 3}, {901, 1}}},
        {"the banner kept", true, {{600, 1}}, {{600, 1}, {900, 3}, {901, 1}}},
        {"a higher ram level kept", true, {{900, 5}}, {{900, 5}, {901, 1}}},
        {"a lower ballista level raised", true, {{901, 0}}, {{900, 3}, {901, 1}}},
    };
    for (const SWorkshopCase& c : cases) {
        SCOPED_TRACE(c.name);
        SessionWorld::Options options;
        options.spawnSample = true;
        // A new world for each case, so neither skills nor backpack contents carry over to the
        // next.
        SessionWorld world(options);
        world.React(SessionWorldEntryMessage(), true);
        if (c.joined) world.React(Msg({2, 0, 26, 3, 0, 0, 0, 0, 0x77, 0x07, 0, 0, 1, 0, 0, 0}), false);
        for (const auto& [skill, level] : c.learnedBefore) world.React(Learn(skill, level), false);
        world.React(Say(u"guildmaster"), false);
        const testserver::Reaction first = world.React(Begin(SessionWorld::kSiegeWorkshopFunction), false);
        // Positions in the reply list, -1 while not seen; comparing them gives the order of
        // sending.
        int skillsAt = -1, answerAt = -1;
        std::vector<SPut> puts;
        for (size_t i = 0; i < first.replies.size(); ++i) {
            const Bytes& m = first.replies[i];
            if (Is(m, 83, 5)) {
                EXPECT_EQ(skillsAt, -1) << "one 83/5";
                skillsAt = int(i);
                EXPECT_EQ(SkillsOf(m), c.skills);
            }
            if (Is(m, 46, 12))
                for (const SPut& put : PutsOf(m)) puts.push_back(put);
            // Is vouches for four bytes only, so the size is tested again before byte 4 is read.
            if (Is(m, 54, 1) && m.size() > 4 && m[4] == SessionWorld::kSiegeWorkshopFunction) answerAt = int(i);
        }
        ASSERT_GE(answerAt, 0) << "the function's answer";
        EXPECT_EQ(skillsAt >= 0, !c.skills.empty());
        // Outside a guild skillsAt is still -1, which is below any answer's position, so this
        // holds there too.
        EXPECT_LT(skillsAt, answerAt) << "the skills come before the window opens";
        // The same for every case: the materials come even to a player outside a guild.
        EXPECT_EQ(puts, (std::vector<SPut>{{SessionWorld::kSiegeOreSlot, SessionWorld::kSiegeOreId, 4},
                                           {SessionWorld::kSiegeIngotSlot, SessionWorld::kSiegeIngotId, 4}}));
        // Begun again, the slots are full: no second stack comes.
        const testserver::Reaction again = world.React(Begin(SessionWorld::kSiegeWorkshopFunction), false);
        for (const Bytes& m : again.replies) EXPECT_FALSE(Is(m, 46, 12));
    }
}

TEST(SiegeWorkshopWorld, ASiegeManufactureIsAnsweredWithItsFormulasProduct) {
    // Product 0 marks a pair without a formula: index 2 of kind 1, index 1 of kind 2, and kinds 0
    // and 3 altogether.
    const struct {
        uint8_t kind, index;
        uint32_t product;
    } cases[] = {{1, 0, 2705}, {1, 1, 2706}, {2, 0, 2707}, {1, 2, 0}, {2, 1, 0}, {3, 0, 0}, {0, 0, 0}};
    SessionWorld::Options options;
    options.spawnSample = true;
    SessionWorld world(options);
    world.React(SessionWorldEntryMessage(), true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " index " << int(c.index));
        SItemManufactRequest request;
        // The kind travels in the field named byFormulaLevel.
        request.byFormulaLevel = c.kind;
        request.byFormulaIndex = c.index;
        CMessageWriter w;
        request.Write(w);
        Bytes b = {3, 0, 48, 7};
        b.insert(b.end(), w.Data(), w.Data() + w.Length());
        const testserver::Reaction answer = world.React(Msg(b), false);
        // Points into answer.replies, so it is valid only while answer lives, within this round of
        // the loop.
        const Bytes* result = nullptr;
        for (const Bytes& m : answer.replies)
            if (Is(m, 48, 7)) result = &m;
        ASSERT_NE(result, nullptr);
        CMessageReader reader(result->data() + 4, result->size() - 4);
        SItemManufactResult read;
        ASSERT_TRUE(read.Read(reader));
        // The outcome is 2 even where no formula exists; only the product id, 0 or not, tells the
        // two apart.
        EXPECT_EQ(read.byOutcome, 2);
        EXPECT_EQ(read.byManufactType, 0);
        EXPECT_EQ(read.unProductID, c.product);
    }
}

}  // namespace siege_workshop_world_test
