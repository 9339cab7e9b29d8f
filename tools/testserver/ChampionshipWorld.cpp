/*
 * Builds the guild contest messages of main type 69 and answers two say lines with sample data.
 * Each builder writes a head record and then its entries through one CMessageWriter, and
 * WorldMessage wraps the bytes under the builder's own sub-code. React keeps no state, so a say
 * line brings the same messages however often it is said.
 */
#include "ChampionshipWorld.h"

#include <algorithm>
#include <iterator>

#include "GuildWorld.h"
#include "WorldMessages.h"

namespace testserver {

namespace {
// Lets a record be written from a temporary in one line; the order of the Put calls is the order
// on the wire.
template <class R>
void Put(CMessageWriter& w, const R& record) {
    record.Write(w);
}

// Copies the bytes out, so the payload does not depend on the writer's lifetime.
std::vector<uint8_t> Bytes(const CMessageWriter& w) { return std::vector<uint8_t>(w.Data(), w.Data() + w.Length()); }

// A plain byte search for the word in UTF-16 little-endian, which spares parsing the recipients
// and the text's offset. The word may stand anywhere in the line.
bool Says(const Message& m, const char* word) {
    if (m.mainType() != 20 || m.subCommand() != 0x10) return false;
    std::vector<uint8_t> units;
    for (const char* c = word; *c; ++c) units.insert(units.end(), {uint8_t(*c), 0});
    return std::search(m.bytes.begin(), m.bytes.end(), units.begin(), units.end()) != m.bytes.end();
}
}  // namespace

// The level fills both the first and the third value; the second is 4 for every guild built here.
SGuildContestGuildRecord ChampionshipWorld::Guild(const std::u16string& name, uint64_t id, uint8_t level) {
    SGuildContestGuildRecord g;
    g.strName = name;
    g.qwGuildID = id;
    g.byValue1 = level;
    g.byValue2 = 4;
    g.byValue3 = level;
    return g;
}

SGuildContestPlaceRecord ChampionshipWorld::Place(uint8_t state, uint64_t a, uint64_t b, uint64_t holder) {
    SGuildContestPlaceRecord p;
    p.byState = state;
    p.qwContenderA = a;
    p.qwContenderB = b;
    p.qwHolder = holder;
    return p;
}

// The count travels in one byte, so a list must stay at 255 places or fewer to agree with the
// records that follow. Guilds and Result have the same limit.
std::vector<uint8_t> ChampionshipWorld::Standings(uint8_t elimination, const std::vector<SGuildContestPlaceRecord>& places) {
    CMessageWriter w;
    Put(w, SGuildContestStandingsHead{uint8_t(places.size()), elimination});
    for (const auto& p : places) Put(w, p);
    return WorldMessage(GuildContestWire::kMainType, 1, Bytes(w));
}

std::vector<uint8_t> ChampionshipWorld::Guilds(const std::vector<SGuildContestGuildRecord>& guilds) {
    CMessageWriter w;
    Put(w, SGuildContestGuildsHead{uint8_t(guilds.size())});
    for (const auto& g : guilds) Put(w, g);
    return WorldMessage(GuildContestWire::kMainType, 2, Bytes(w));
}

// The count here has two bytes, unlike those of the guilds and the places.
std::vector<uint8_t> ChampionshipWorld::Members(const std::vector<SGuildContestMemberRecord>& members) {
    CMessageWriter w;
    Put(w, SGuildContestMembersHead{uint16_t(members.size())});
    for (const auto& m : members) Put(w, m);
    return WorldMessage(GuildContestWire::kMainType, 3, Bytes(w));
}

// The record takes the value first and the type second, the reverse of this method's parameters,
// so keep the order when changing either.
std::vector<uint8_t> ChampionshipWorld::Notice(uint8_t type, uint16_t activityIndex, uint8_t value) {
    CMessageWriter w;
    Put(w, SGuildContestNotice{value, type, activityIndex});
    return WorldMessage(GuildContestWire::kMainType, 4, Bytes(w));
}

// The left guild is side 0 and the right one side 1.
std::vector<uint8_t> ChampionshipWorld::BattleStart(const SGuildContestGuildRecord& left,
                                                    const SGuildContestGuildRecord& right) {
    CMessageWriter w;
    SGuildContestBattleStart start;
    start.aSide[0] = left;
    start.aSide[1] = right;
    Put(w, start);
    return WorldMessage(GuildContestWire::kMainType, 5, Bytes(w));
}

std::vector<uint8_t> ChampionshipWorld::Result(uint8_t kind, uint16_t activityID,
                                               const std::vector<SGuildContestResultEntry>& entries) {
    CMessageWriter w;
    Put(w, SGuildContestResultHead{kind, uint8_t(entries.size()), activityID});
    for (const auto& e : entries) Put(w, e);
    return WorldMessage(GuildContestWire::kMainType, 6, Bytes(w));
}

std::vector<uint8_t> ChampionshipWorld::ReadyToFight(uint16_t activityID) {
    CMessageWriter w;
    Put(w, SGuildContestReadyToFight{activityID});
    return WorldMessage(GuildContestWire::kMainType, 7, Bytes(w));
}

// SampleBracket refers to these guilds by id, so an id changed here must be changed there too.
std::vector<SGuildContestGuildRecord> ChampionshipWorld::SampleGuilds() {
    // The bracket breaks a name of five characters or more after half its
    // length: each name has its gap there, so its two lines are its words.
    return {Guild(u"Sample Guild", GuildWorld::kGuildUid, 3), Guild(u"Dock Ward", 0x71, 2),
            Guild(u"Grey Wolf", 0x72, 1),    Guild(u"Ferry Folk", 0x73, 2),
            Guild(u"Smith Hall", 0x74, 2),   Guild(u"Elder Tree", 0x75, 1),
            Guild(u"River Guard", 0x76, 2)};
}

// Place i is fed by places 2i+1 and 2i+2, whose holders are its contenders A and B. Place 2, for
// example, has 0x73 from place 5 and 0x74 from place 6. A changed holder must therefore be carried
// up to the place above. In places 0 to 4 state 5 goes with A as the holder and state 6 with B.
std::vector<SGuildContestPlaceRecord> ChampionshipWorld::SampleBracket() {
    const uint64_t own = GuildWorld::kGuildUid;
    // Place 0 the champion (won from place 1, contender A), 1 and 2 the
    // finalists, 3-6 the first round.
    return {Place(5, own, 0x74, own),  Place(5, own, 0x72, own),   Place(6, 0x73, 0x74, 0x74),
            Place(5, own, 0x71, own),  Place(6, 0x71, 0x72, 0x72), Place(2, 0x73, 0x75, 0x73),
            Place(4, 0x74, 0x76, 0x74)};
}

// The word "championship" is tested first, so a line with both words brings only the bracket.
bool ChampionshipWorld::React(const Message& m, uint64_t mainId, std::vector<std::vector<uint8_t>>& replies) {
    if (Says(m, "championship")) {
        // The guilds go ahead of the bracket because a place carries only guild ids, and the names
        // are in this message.
        replies.push_back(Guilds(SampleGuilds()));
        replies.push_back(Standings(0, SampleBracket()));
        return true;
    }
    if (Says(m, "signup")) {
        std::vector<SGuildContestMemberRecord> members = {{u"Newbie", 1, 1, mainId}};
        const char16_t* names[] = {u"Bob", u"Ayla", u"Cara", u"Dino", u"Edda", u"Finn"};
        // The third field runs from 10 to 15 and the ids count up from kFirstMemberId, so no two
        // of these entries share an id.
        for (int i = 0; i < 6; ++i)
            members.push_back({names[i], 1, uint8_t(10 + i), GuildWorld::kFirstMemberId + uint64_t(i)});
        replies.push_back(Members(members));
        replies.push_back(Notice(5, 0));
        return true;
    }
    return false;
}

}  // namespace testserver
