#include "SessionWorld.h"

#include "ChampionshipWorld.h"
#include "DeityKeyWorld.h"
#include "MonsterBookWorld.h"
#include "DnaWorld.h"
#include "ProgressWorld.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "ItemNoticeWorld.h"
#include "MissionWorld.h"
#include "PvpWorld.h"
#include "WarWorld.h"
#include "SkillWorld.h"
#include "WorldMessages.h"
#include "pawn/SystemMessages.h"
#include "bridge/ConnectionMessages.h"
#include "pets/PetMessages.h"
#include "team/LootMessages.h"

namespace testserver {

namespace {
// Where the spawn record's game-function flags of group 0 start, and the
// byte and bit of flag 63 (the entering movie was seen).
constexpr size_t kFlagGroup0 = 52;
constexpr size_t kRecordStart = 4 + 8;  // header, id
}  // namespace

uint64_t SessionWorld::LoginCharacterId(const Message& login) {
    if (login.bytes.size() < 4 + 24) return 0;
    CMessageReader reader(login.bytes.data() + 4, login.bytes.size() - 4);
    SDispatchLoginRecord record;
    if (!record.Read(reader)) return 0;
    return uint64_t(uint32_t(record.anValue[2])) | (uint64_t(uint32_t(record.anValue[3])) << 32);
}

std::vector<uint8_t> SessionWorld::SampleSpawn(uint64_t id, const SLoginPlayerInfo* character) {
    SSPAWNLOGINPLAYERINFO record;
    record.dwMapID = 0;
    record.fX = 106.0f;
    record.fY = 106.0f;
    record.nYaw = kSampleSpawnYaw;
    // A level-1 character in its first career slot (slot 0, learned-skill
    // value 1): the client takes its career's base values and factors for
    // its statistics, kSampleHP and kSampleMP at the most.
    record.byLevel = kSampleLevel;
    record.byCareerSlot = 0;
    record.wCareerSlotValue = 1;
    // PvP is on in this world (flag bit 15), at prestige 0.
    record.wFlags = 0x8000;
    // The tutorial is behind this character (record byte 211): the
    // session's player enters the world, not the offline tutorial.
    record.byTutorialState = 1;
    // The whole backpack is open: a pack size of 140 slots (player block
    // bytes 4-5).
    record.abyPlayerBlockHead[4] = 140;
    record.abyPlayerBlockHead[5] = 0;
    if (character) {
        for (size_t i = 0; i + 1 < SSPAWNLOGINPLAYERINFO::kNameUnits && character->szName[i]; ++i)
            record.awName[i] = uint16_t(character->szName[i]);
        record.byFactoryByte = character->byCharType;
        std::copy(std::begin(character->abyHairColor), std::end(character->abyHairColor), record.abyHairColor);
        record.dwFaceID = character->dwFaceID;
        record.dwHairID = character->dwHairID;
    }
    std::vector<uint8_t> message = SpawnLoginPlayer(id, record);
    message[kRecordStart + kFlagGroup0 + 63 / 8] |= uint8_t(1u << (63 % 8));
    return message;
}

std::vector<uint8_t> SessionWorld::TutorialSpawn(uint64_t id, const SLoginPlayerInfo* character) {
    SSPAWNTUTORIALPLAYERINFO record;
    record.nYaw = kSampleSpawnYaw;
    if (character) {
        record.abyAppearance[1] = character->byCharType;
        for (size_t i = 0; i < 3; ++i) record.abyAppearance[3 + i] = character->abyHairColor[i];
        for (size_t i = 0; i < 4; ++i) {
            record.abyAppearance[12 + i] = uint8_t(character->dwFaceID >> (8 * i));
            record.abyAppearance[16 + i] = uint8_t(character->dwHairID >> (8 * i));
        }
    }
    return SpawnTutorialPlayer(id, record);
}

void SessionWorld::WearInSpawn(std::vector<uint8_t>& spawn, int position, const std::array<uint8_t, 16>& head) {
    // The worn items stand at record offset 340, 16 bytes a position.
    constexpr size_t kDollEquipOffset = 340;
    const size_t at = kRecordStart + kDollEquipOffset + SSPAWNLOGINPLAYERINFO::kDollItemBytes * size_t(position);
    if (position < 0 || position >= int(SSPAWNLOGINPLAYERINFO::kDollPositions) || at + head.size() > spawn.size()) return;
    std::copy(head.begin(), head.end(), spawn.begin() + std::ptrdiff_t(at));
}

std::vector<uint8_t> SessionWorld::PointsAnswer(uint64_t id, const std::vector<uint8_t>& request, int16_t invested[5],
                                               uint16_t& remain) {
    if (request.size() < 18) return {};
    auto u16 = [&](size_t at) { return uint16_t(request[at] | (request[at + 1] << 8)); };
    int16_t wanted[5] = {};
    int32_t cost = 0;
    bool valid = true;
    for (int k = 0; k < 5; ++k) {
        wanted[k] = int16_t(u16(size_t(6 + 2 * k)));
        if (wanted[k] < invested[k]) valid = false;
        for (int32_t n = invested[k]; n < wanted[k]; ++n) cost += n / 10 + 1;
    }
    const uint16_t left = u16(16);
    if (valid && cost <= remain && remain - cost == left) {
        std::copy(std::begin(wanted), std::end(wanted), invested);
        remain = left;
    }
    return ProgressWorld::Points(id, invested, remain);
}

std::vector<uint8_t> SessionWorld::ReductionAnswer(uint64_t id, const std::vector<uint8_t>& request,
                                                  int16_t invested[5], uint16_t& remain) {
    if (request.size() < 18) return {};
    auto u16 = [&](size_t at) { return uint16_t(request[at] | (request[at + 1] << 8)); };
    int lowered = -1, changes = 0;
    bool valid = true;
    for (int k = 0; k < 5; ++k) {
        const int16_t wanted = int16_t(u16(size_t(6 + 2 * k)));
        if (wanted == invested[k]) continue;
        ++changes;
        if (wanted == invested[k] - 1 && invested[k] > 0) lowered = k;
        else valid = false;
    }
    const uint16_t left = u16(16);
    if (valid && changes == 1 && lowered >= 0) {
        const int32_t refund = (invested[lowered] - 1) / 10 + 1;
        if (int32_t(left) == int32_t(remain) + refund) {
            --invested[lowered];
            remain = left;
        }
    }
    return ProgressWorld::Points(id, invested, remain);
}

namespace {
constexpr uint16_t kBulletinTimeCommand = 3043;

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) |
           (uint32_t(bytes[at + 3]) << 24);
}
// A repair answer (49/sub, sub 0-7): the result byte, three zeros, the
// amount.
std::vector<uint8_t> RepairAnswer(uint8_t sub, uint8_t result, int32_t amount) {
    const uint32_t a = uint32_t(amount);
    return WorldMessage(49, sub, {result, 0, 0, 0, uint8_t(a), uint8_t(a >> 8), uint8_t(a >> 16), uint8_t(a >> 24)});
}
}  // namespace

std::vector<uint8_t> SessionWorld::ItemUseResult(uint64_t id, uint8_t kind, uint8_t argument, uint32_t itemId) {
    std::vector<uint8_t> payload = IdPayload(id);
    payload.insert(payload.end(), {kind, argument, 0, 0, uint8_t(itemId), uint8_t(itemId >> 8), uint8_t(itemId >> 16),
                                   uint8_t(itemId >> 24)});
    return WorldMessage(50, 8, payload);
}

std::vector<uint8_t> SessionWorld::SampleWolf() { return SpawnNPC(kWolfId, kWolfNpcId, kWolfServerX, kWolfServerY); }

std::vector<uint8_t> SessionWorld::LowerLevAnswer(uint64_t mainId, uint8_t type, uint8_t slot, uint8_t levels,
                                                 uint32_t itemId) {
    std::vector<uint8_t> payload = IdPayload(mainId);
    payload.resize(24, 0);
    payload[8] = type;
    payload[9] = 0;
    payload[10] = slot;
    payload[12] = levels;
    payload[14] = slot;
    for (int k = 0; k < 4; ++k) payload[size_t(20 + k)] = uint8_t(itemId >> (8 * k));
    return WorldMessage(46, 39, payload);
}

std::vector<uint8_t> SessionWorld::DenWolf() { return SpawnNPC(kDenWolfId, kWolfNpcId, kDenWolfServerX, kDenWolfServerY); }

std::vector<uint8_t> SessionWorld::EliteWolf() { return SpawnNPC(kEliteWolfId, kEliteWolfNpcId, kEliteWolfServerX, kEliteWolfServerY); }

std::vector<std::vector<uint8_t>> SessionWorld::FallAnswer(uint64_t mainId) {
    constexpr uint16_t kOrdinaryChoices = OptionWorld::kReviveHere | OptionWorld::kReviveTown | OptionWorld::kReviveStone;
    return {UpdatePawnInfo(mainId, 3, 0), UpdatePawnInfo(mainId, 14, 0),
            OptionWorld::ReviveOffer(mainId, kOrdinaryChoices, kFallReviveSeconds)};
}

std::vector<std::vector<uint8_t>> SessionWorld::ReviveAnswer(uint64_t mainId) {
    constexpr uint32_t kStandState = 2;
    return {UpdatePawnInfo(mainId, 3, kSampleHP), RecordMessage(36, 4, SChangeStateRecord{mainId, 5, 0, 0, kStandState}),
            DestroyActor(kDenWolfId)};
}

std::vector<uint8_t> SessionWorld::HuntAnswer(uint64_t mainId) {
    return LockAndHunt(mainId, 3, kWolfId, mainId, 30, 30, kWolfServerX, kWolfServerY);
}

std::vector<std::vector<uint8_t>> SessionWorld::FightAnswer(uint64_t mainId, uint16_t x, uint16_t y) {
    std::vector<std::vector<uint8_t>> out;
    // Three blows of one order from where the player stands, 10 damage each
    // and the wolf's HP falling with each, then its death (36/4 type 14).
    for (int blow = 0; blow < 3; ++blow) {
        out.push_back(StartAttack(mainId, 0, x, y, kWolfId, 10));
        out.push_back(UpdatePawnInfo(kWolfId, 3, 20 - 10 * blow));
    }
    out.push_back(UpdatePawnInfo(kWolfId, 14, 0));
    // The wolf's loot: a notice of the gained item with its link (46/47).
    out.push_back(ItemNotice(0, 1, kLootItemId));
    // What the wolf was worth: the experience of a level (the sample player
    // enters at level kSampleLevel) and its gold.
    for (auto& reward : ProgressWorld::WolfReward(mainId, kSampleLevelAfterWolf)) out.push_back(std::move(reward));
    return out;
}

std::vector<std::vector<uint8_t>> SessionWorld::WolfSkillAnswer(uint64_t mainId) {
    SSkillUse use;
    use.qwCasterID = kWolfId;
    use.wSkillID = kWolfSkillId;
    use.byLevel = 1;
    use.wCastTenths = 5;
    use.wProcessTenths = 5;
    use.qwTargetID = mainId;
    use.hits.push_back(SSkillHit{mainId, -kWolfSkillDamage, 0, 2});
    std::vector<std::vector<uint8_t>> out;
    for (uint8_t phase : {uint8_t(0), uint8_t(16), uint8_t(32), uint8_t(17)}) out.push_back(SkillUsePhase(use, phase));
    return out;
}

std::vector<uint8_t> SessionWorld::GameClock(uint32_t minute) { return testserver::GameClock(minute); }

std::vector<uint8_t> SessionWorld::OwnPets() {
    std::vector<uint8_t> payload(12, 0);
    payload[8] = 2;  // two pets, no extra slots
    const struct {
        uint64_t id;
        uint16_t kind;
        std::u16string name;
    } pets[] = {{kOwnPetId, kOwnPetKind, u"Ember"}, {kOwnPetSecondId, kOwnPetSecondKind, u"Blaze"}};
    for (const auto& pet : pets) {
        SPetBlock b;
        b.qwPetID = pet.id;
        b.wKindID = pet.kind;
        b.byLevel = 3;
        b.byState = 1;
        b.wHunger = 5000;
        b.wFamiliar = 7500;
        b.dwExp = 900;  // level 3 filled: the evolution's experience check passes
        b.nCurHP = 120;
        b.nCurMP = 60;
        b.fQuality = 1.05f;
        b.byNameLen = uint8_t(pet.name.size());
        std::copy(pet.name.begin(), pet.name.end(), b.szName);
        for (float& f : b.afAttr) f = 1.0f;
        const std::vector<uint8_t> bytes = b.Bytes();
        payload.insert(payload.end(), bytes.begin(), bytes.end());
    }
    return WorldMessage(82, 3, payload);
}

std::vector<uint8_t> SessionWorld::OwnPetLearnState() {
    // The record from the pet id on: pet id, function code 4, one entry,
    // kind at 16, the name (17 units) at 18, the entries from 52.
    std::vector<uint8_t> learn(132, 0);
    for (int i = 0; i < 8; ++i) learn[size_t(i)] = uint8_t(kOwnPetId >> (8 * i));
    learn[8] = 4;
    learn[9] = 1;
    learn[16] = uint8_t(kOwnPetKind);
    learn[17] = uint8_t(kOwnPetKind >> 8);
    const char16_t name[] = u"Ember";
    for (size_t i = 0; name[i]; ++i) learn[18 + 2 * i] = uint8_t(name[i]);
    learn[52] = 108;  // Frost howl, level 1
    learn[56] = 1;
    return WorldMessage(82, 11, learn);
}

std::vector<std::vector<uint8_t>> SessionWorld::OwnPetOut(uint64_t mainId, bool out) {
    // 82/0 command 0, attribute kind 2: the pet's state (0 out, 1 resting).
    std::vector<uint8_t> state(28, 0);
    for (int i = 0; i < 8; ++i) {
        state[size_t(i)] = uint8_t(mainId >> (8 * i));
        state[size_t(8 + i)] = uint8_t(kOwnPetId >> (8 * i));
    }
    state[17] = 2;
    state[18] = out ? 0 : 1;
    std::vector<std::vector<uint8_t>> replies{WorldMessage(82, 0, state)};
    if (!out) {
        replies.push_back(DestroyActor(kOwnPetPawnId));
        return replies;
    }
    SSPAWNKPETINFO pet;
    pet.fX = kMobPetServerX;
    pet.fY = kMobPetServerY;
    pet.wNPCID = kOwnPetKind;
    pet.qwOwnerID = mainId;
    replies.push_back(SpawnPet(kOwnPetPawnId, pet));
    // 82/36: the commanded pet, the one entry of the summoned-pet map.
    std::vector<uint8_t> command(20, 0);
    command[1] = 1;
    for (int i = 0; i < 8; ++i) {
        command[size_t(4 + i)] = uint8_t(kOwnPetId >> (8 * i));
        command[size_t(12 + i)] = uint8_t(kOwnPetPawnId >> (8 * i));
    }
    replies.push_back(WorldMessage(82, 36, command));
    // 82/11: the pet's learned skills (code 6, Frost howl at level 1) and
    // its six pet-bot shortcuts (code 9: Frost howl in the first, no
    // automatic use; move mode 0, fight mode 0).
    for (uint8_t code : {uint8_t(6), uint8_t(9)}) {
        std::vector<uint8_t> skills(132, 0);
        for (int i = 0; i < 8; ++i) skills[size_t(i)] = uint8_t(kOwnPetId >> (8 * i));
        skills[8] = code;
        skills[9] = 1;
        skills[52] = 108;
        skills[56] = 1;
        replies.push_back(WorldMessage(82, 11, skills));
    }
    return replies;
}

std::vector<uint8_t> SessionWorld::ItemNotice(uint8_t kind, int32_t count, uint32_t itemId) {
    return testserver::ItemNotice(kind, count, itemId);
}

std::vector<std::vector<uint8_t>> SessionWorld::LootDiceRound() {
    SDiceRound round;
    // The offer: the sword under key 3, a minute to decide.
    round.offer.wValue4 = kLootDiceSeconds;
    round.offer.byValue10 = kLootDiceKey;
    round.offer.dwValue12 = kLootItemId;
    round.itemId = kLootItemId;
    round.roller = u"Ann";
    round.value = 40;
    return NobodyWinsDiceRound(round);
}

std::vector<uint8_t> SessionWorld::WolfLootNotice() {
    SItemBufferNotify notice;
    notice.byChange = SItemBufferNotify::kAdded;
    notice.byPicture = 1;
    notice.byKeyNew = kWolfLootKey;
    notice.dwItemID = kWolfLootItemId;
    return RecordMessage(45, 0, notice);
}

std::vector<uint8_t> SessionWorld::WolfLootDecided(const std::vector<uint8_t>& decision) {
    // The message bytes: the 4-byte head, then the decision record.
    if (decision.size() < 20 || decision[2] != 45 || decision[3] != 0) return {};
    CMessageReader reader(decision.data() + 4, decision.size() - 4);
    SDecideNonPackRecord record;
    if (!record.Read(reader) || (record.byFlags & 0x1F) != SDecideNonPackRecord::kDecisionKind ||
        record.byKey != kWolfLootKey || record.dwItemID != kWolfLootItemId)
        return {};
    SItemBufferNotify removal;
    removal.byChange = SItemBufferNotify::kRemoved;
    removal.byKeyDel = kWolfLootKey;
    return RecordMessage(45, 0, removal);
}

std::vector<uint8_t> SessionWorld::WarpAnswer(uint64_t mainId) {
    SOtherMapWarpInfo order;
    order.qwObjectID = mainId;
    order.dwMapID = kWarpMapId;
    order.fX = kWarpX;
    order.fY = kWarpY;
    return RecordMessage(34, 33, order);
}

std::vector<std::vector<uint8_t>> SessionWorld::LogoutAnswer(int32_t reason,
                                                            std::vector<std::vector<uint8_t>>* countDownEnd) {
    // Leaving (0) and the server list (4) start their count-down (kinds 1
    // and 5); its end (2 shuts the game down, 6 goes back to the login
    // screen) comes when it has run. The count-downs' cancels (3, 7) are
    // answered as cancelled (3, 7). Any other reason is refused.
    auto answer = [](uint8_t kind) { return RecordMessage(3, 0, SLogoutAnswerRecord{0, 1, kind}); };
    auto end = [&](uint8_t kind) {
        if (countDownEnd) countDownEnd->push_back(answer(kind));
    };
    switch (reason) {
        case 0: end(2); return {answer(1)};
        case 4: end(6); return {answer(5)};
        case 3: return {answer(3)};
        case 7: return {answer(7)};
        default: return {RecordMessage(3, 0, SLogoutAnswerRecord{})};
    }
}

SessionWorld::SessionWorld(const Options& options) : m_options(options), m_pNewest(std::make_shared<Player>(0)) {}

SessionWorld::~SessionWorld() = default;

void SessionWorld::Serve(Config& config) {
    config.reactor = nullptr;
    config.sessionReactor = [this](uint64_t session, const Message& m, bool handshake) {
        return React(session, m, handshake);
    };
    config.sessionClosed = [this](uint64_t session) { SessionClosed(session); };
}

SessionWorld::SessionState& SessionWorld::SessionOf(uint64_t session) {
    auto found = m_sessions.find(session);
    if (found != m_sessions.end()) return found->second;
    if (m_sessions.size() >= kMaxSessions) {
        auto oldest = m_sessions.begin();
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it)
            if (it->second.since < oldest->second.since) oldest = it;
        m_sessions.erase(oldest);
    }
    SessionState& state = m_sessions[session];
    state.since = m_nUses;
    return state;
}

void SessionWorld::WolfFallen(Player& p) {
    p.wolfHunted = true;
    p.wolfDead = true;
    // The level the wolf gives brings five points more.
    p.remainPoints = uint16_t(p.remainPoints + 5 * (kSampleLevelAfterWolf - kSampleLevel));
    p.careers.levelAfterChoice = kSampleLevelAfterWolf;
}

std::shared_ptr<SessionWorld::Player> SessionWorld::PlayerOf(uint64_t characterId) {
    std::shared_ptr<Player>& player = m_players[characterId];
    if (!player) player = std::make_shared<Player>(characterId);
    player->lastUse = m_nUses;
    return player;
}

void SessionWorld::ForgetIdlePlayers() {
    // A player no session plays is held by the map alone (and by m_pNewest
    // when it was entered last).
    auto idle = [this](const std::shared_ptr<Player>& p) { return p.use_count() == (p == m_pNewest ? 2 : 1); };
    for (;;) {
        size_t count = 0;
        auto oldest = m_players.end();
        for (auto it = m_players.begin(); it != m_players.end(); ++it) {
            if (!idle(it->second)) continue;
            ++count;
            if (oldest == m_players.end() || it->second->lastUse < oldest->second->lastUse) oldest = it;
        }
        if (count <= kRememberedPlayers) return;
        m_players.erase(oldest);
    }
}

void SessionWorld::SessionClosed(uint64_t session) {
    m_sessions.erase(session);
    ForgetIdlePlayers();
}

Reaction SessionWorld::React(uint64_t session, const Message& m, bool handshake) {
    ++m_nUses;
    SessionState& state = SessionOf(session);
    Reaction reaction;
    if (handshake && m_options.tutorialSpawn && !state.tutorialDone) {
        // The tutorial comes first; the world waits for its end.
        const uint64_t id = LoginCharacterId(m);
        SLoginPlayerInfo character;
        const bool known = m_options.character && m_options.character(id, character);
        state.tutorialHandshake = m.bytes;
        state.inTutorial = true;
        reaction.replies.push_back(TutorialSpawn(id, known ? &character : nullptr));
        return reaction;
    }
    if (!handshake && state.inTutorial) {
        // Only the completion report ends the tutorial; the client sends
        // nothing else while it runs.
        if (m.mainType() != 7 || m.subCommand() != 4) return reaction;
        Message entered;
        entered.bytes = state.tutorialHandshake;
        state.inTutorial = false;
        state.tutorialDone = true;
        return React(session, entered, true);
    }
    if (handshake) {
        if (m_options.spawnSample) {
            const uint64_t id = LoginCharacterId(m);
            state.player = PlayerOf(id);
            m_pNewest = state.player;
            ForgetIdlePlayers();
            Player& p = *state.player;
            const bool enteredBefore = p.entered;
            if (!p.entered) {
                p.entered = true;
                if (m_options.wolfFallen) WolfFallen(p);
                if (m_options.wolfFallen && m_options.roadGuide) {
                    p.shop.AfterTheFight();
                    // The house's first take-back is refused (result 9), the
                    // second gives the item back (notify 25).
                    p.auction.ScriptResult(9);
                    p.auction.ScriptNotify(eAuctionNotify_ItemTaken);
                }
            }
            SLoginPlayerInfo character;
            const bool known = m_options.character && m_options.character(id, character);
            // The character enters wearing the Traveller's Sword (backpack
            // slot 1 at first), which its spawn record carries.
            p.items.WearFromSlot(kSampleSwordSlot);
            std::vector<uint8_t> spawn = SampleSpawn(id, known ? &character : nullptr);
            WearInSpawn(spawn, 6, p.items.WornHead(6));
            reaction.replies.push_back(std::move(spawn));
            // Its running speed (36/5: 40.0 units a second): the spawn record
            // carries none, and a player without one cannot walk.
            reaction.replies.push_back(MoveSpeed(id, 40.0f));
            // Its life and mana (36/4 types 3 and 4), which the state
            // window's bars show: the spawn record carries neither.
            reaction.replies.push_back(UpdatePawnInfo(id, 3, kSampleHP));
            reaction.replies.push_back(UpdatePawnInfo(id, 4, kSampleMP));
            // A game master's level (36/4 type 22) when asked for: the
            // game-master commands of the chat line ("!GameInfo") act.
            if (m_options.gmLevel > 0) reaction.replies.push_back(GMLevel(id, uint8_t(m_options.gmLevel)));
            reaction.replies.push_back(SampleWolf());
            if (m_options.eliteWolf) reaction.replies.push_back(EliteWolf());
            // The game clock (73/4: the passed minute at payload offset 4).
            reaction.replies.push_back(GameClock(kSampleGameMinute));
            // The backpack: its size and its stacks (46/5, 46/13); the pages'
            // items and their extension follow when the client asks.
            p.items.SetMainId(id);
            p.shop.SetMainId(id);
            if (m_options.lookItems && p.items.At(kLookItemSlot).empty())
                p.items.Put(kLookItemSlot, AppearanceWorld::kHairDyeId, 1);
            if (m_options.lookItems && p.items.At(kLookItemSlot + 1).empty())
                p.items.Put(kLookItemSlot + 1, OptionWorld::kPetSalveId, 1);
            if (m_options.lookItems && p.items.At(kLookItemSlot + 2).empty())
                p.items.Put(kLookItemSlot + 2, kSampleRepairToolId, 1);
            if (m_options.lookItems && p.items.At(kLookItemSlot + 3).empty())
                p.items.Put(kLookItemSlot + 3, kReductionScrollId, 1);
            if (m_options.lookItems && p.items.At(kHairStyleTicketSlot).empty())
                p.items.Put(kHairStyleTicketSlot, AppearanceWorld::kHairStyleTicketId, 1);
            if (m_options.lookItems && p.items.At(kFittingSwordSlot).empty())
                p.items.Put(kFittingSwordSlot, kFittingSwordId, 1);
            if (m_options.turnItem && p.items.At(kTurnItemSlot).empty()) p.items.Put(kTurnItemSlot, kTurnItemId, 1);
            if (m_options.lookItems && p.items.At(PassportWorld::kPassportSlot).empty())
                p.items.Put(PassportWorld::kPassportSlot, PassportWorld::kPassportId, 1);
            p.passport.SetMainId(id);
            p.maps.SetMainId(id);
            p.maps.SetBattleTeam(m_options.battleTeam);
            p.equip.SetMainId(id);
            for (auto& message : p.items.AfterSpawn()) reaction.replies.push_back(std::move(message));
            // The storage: its page states and its whole content (44/34,
            // 44/11 kind 64).
            p.storage.SetMainId(id);
            for (auto& message : p.storage.AfterSpawn()) reaction.replies.push_back(std::move(message));
            // The shortcut links (51/0 update), after which the client's
            // link requests are sent and answered.
            p.shortcuts = ShortcutWorld(id);
            // The player's own skill on the main bar's first slot (F1).
            p.shortcuts.Links()[0] = SShortcutData{3, kBarSkillLevel, {}, kBarSkillId};
            reaction.replies.push_back(p.shortcuts.Update());
            // The mission lists (56/3, 56/4): the wolf hunt in slot 0.
            for (auto& message : MissionWorld::AfterSpawn()) reaction.replies.push_back(std::move(message));
            // The career slots (36/4 type 44), the first one current with the
            // character's points, before the points themselves.
            p.appearance.SetMainId(id);
            p.guide.SetMainId(id);
            p.options.SetMainId(id);
            p.careers.SetMainId(id);
            p.careers.levelAfterChoice = kSampleLevel;
            p.trade.SetMainId(id);
            reaction.replies.push_back(p.careers.AfterSpawn(p.invested, p.remainPoints));
            // The attribute points (36/4 type 2): what the character invested
            // and the points it has left.
            reaction.replies.push_back(ProgressWorld::Points(id, p.invested, p.remainPoints));
            // The battleground clock (29/23, none running) and the saved
            // mission tips (56/22).
            reaction.replies.push_back(BattleTime(id, 0, 0));
            reaction.replies.push_back(MissionTipList({kSavedTipMission}));
            // Bob beside the spawn point and the black list (7/1, 27/2).
            std::u16string name;
            for (size_t i = 0; known && i < 16 && character.szName[i]; ++i) name += char16_t(character.szName[i]);
            p.chat.SetSpeaker(name);
            p.team.SetPlayerName(name);
            p.rooms.SetPlayerName(name);
            reaction.replies.push_back(ChatWorld::BobSpawn());
            reaction.replies.push_back(ChatWorld::BlackList());
            // The emotion symbol 24 unlocked (36/4 type 9, group 3 bit 24).
            reaction.replies.push_back(RecordMessage(36, 4, SUpdatePawnInfoRecord{id, 9, 3, int16_t(24 | 1 << 8), 0}));
            // The stall function unlocked (group 5 bit 0): the map window's
            // stall button prepares a stall (TradeWorld.h).
            reaction.replies.push_back(RecordMessage(36, 4, SUpdatePawnInfoRecord{id, 9, 5, int16_t(0 | 1 << 8), 0}));
            // The monster book activated with three zones open (33/8).
            if (!m_options.bookClosed) reaction.replies.push_back(MonsterBookWorld::Activate(id));
            // The battle record (29/72 score, 29/71 bonus): the character
            // window shows them beside the rank name (stage battlefield).
            reaction.replies.push_back(ProgressWorld::BattleScore(id, kSampleBattleScore));
            reaction.replies.push_back(ProgressWorld::Bonus(id, kSampleBonus));
            // The player's two pets (82/3), both resting.
            reaction.replies.push_back(OwnPets());
            // The sign-in record (79/2), which the client keeps on the player.
            reaction.replies.push_back(ActivityWorld::SignRecord());
            // Back after the wolf's fight: the elder (NPC 30) stands beside
            // the spawn point.
            if (p.wolfDead && enteredBefore) {
                p.elderSpawned = true;
                reaction.later.push_back(MissionWorld::ElderSpawn());
                reaction.laterMs = 1000;
            }
        }
        return reaction;
    }
    if (m_options.spawnSample) {
        // A session that sent nothing before (a test's own) plays
        // character 0.
        if (!state.player) state.player = PlayerOf(0);
        Player& p = *state.player;
        p.lastUse = m_nUses;
        const uint64_t mainId = p.id;
        // 43/0 mode 3 on the wolf (the main player orders the attack): the
        // hunt. 43/1 on the hunted wolf (the player's first blow, once in
        // reach, from its place in map units): the blows from there and the
        // wolf's death, once, after the wolf's own track ball on the player.
        auto wolfAt8 = [&] {
            uint64_t target = 0;
            for (int i = 0; i < 8; ++i) target |= uint64_t(m.bytes[size_t(8 + i)]) << (8 * i);
            return target == kWolfId;
        };
        // The map windows' messages: the minimap's buttons, the team map
        // sign, the route warp (MapWorld.h).
        p.maps.React(m, reaction.replies);
        // The battleground lobby's list, join and leave (BattleGroundWorld.h).
        p.battleGround.React(m, mainId, reaction.replies);
        // Chat lines (20/x) and the black list's requests (27/0, 27/1).
        p.chat.React(m, reaction.replies);
        // Bob's team (22/0, 22/10) and the team-sign state (62/2).
        p.team.React(m, mainId, reaction.replies);
        if (m.mainType() == 43 && m.subCommand() == 0 && m.bytes.size() >= 16 && m.bytes[4] == 3 && !p.wolfDead &&
            wolfAt8()) {
            p.wolfHunted = true;
            reaction.replies.push_back(HuntAnswer(mainId));
        }
        // 43/0 mode 3 on the den wolf: it strikes the player down first.
        auto denWolfAt8 = [&] {
            uint64_t target = 0;
            for (int i = 0; i < 8; ++i) target |= uint64_t(m.bytes[size_t(8 + i)]) << (8 * i);
            return target == kDenWolfId;
        };
        if (m_options.denWolf && m.mainType() == 43 && m.subCommand() == 0 && m.bytes.size() >= 16 &&
            m.bytes[4] == 3 && p.denWolf && !p.denWolfGone && !p.fallen && denWolfAt8()) {
            p.fallen = true;
            for (auto& reply : FallAnswer(mainId)) reaction.replies.push_back(std::move(reply));
        }
        // 34/41 from the fallen player: any choice stands it up where it fell.
        if (m.mainType() == 34 && m.subCommand() == 41 && m.bytes.size() >= 16 && p.fallen) {
            p.fallen = false;
            p.denWolfGone = true;
            for (auto& reply : ReviveAnswer(mainId)) reaction.replies.push_back(std::move(reply));
        }
        if (m.mainType() == 43 && m.subCommand() == 1 && m.bytes.size() >= 16 && p.wolfHunted && !p.wolfDead &&
            wolfAt8()) {
            WolfFallen(p);
            p.shop.AfterTheFight();
            const uint16_t x = uint16_t(m.bytes[4] | (m.bytes[5] << 8));
            const uint16_t y = uint16_t(m.bytes[6] | (m.bytes[7] << 8));
            for (auto& reply : WolfSkillAnswer(mainId)) reaction.replies.push_back(std::move(reply));
            for (auto& reply : FightAnswer(mainId, x, y)) reaction.replies.push_back(std::move(reply));
            // The wolf hunt's kill counter (56/2 progress).
            reaction.replies.push_back(MissionWorld::WolfKilled());
            // The wolf's pelt waits in the player's loot buffer.
            p.wolfLootHeld = true;
            reaction.replies.push_back(WolfLootNotice());
            if (m_options.lootDiceRound)
                for (auto& reply : LootDiceRound()) reaction.replies.push_back(std::move(reply));
        }
        // 45/0 on the wolf's pelt: taken or given up, it leaves the buffer.
        if (m.mainType() == 45 && m.subCommand() == 0 && p.wolfLootHeld)
            if (std::vector<uint8_t> removal = WolfLootDecided(m.bytes); !removal.empty()) {
                p.wolfLootHeld = false;
                reaction.replies.push_back(std::move(removal));
            }
        // 56/2 action 2: the give-up of the wolf hunt, answered by the same
        // change; 56/32-56/34: the village rounds of the quest log's fourth
        // page.
        if (m.mainType() == 56 && m.subCommand() == 2)
            if (std::vector<uint8_t> answer = MissionWorld::GiveUpAnswer(m.bytes, p.wolfHuntHeld); !answer.empty())
                reaction.replies.push_back(std::move(answer));
        if (m.mainType() == 56 && m.subCommand() >= 32 && m.subCommand() <= 34)
            MissionWorld::ReactRounds(m.bytes, p.roundHeld, reaction.replies);
        // The function bar's requests are kept as they came.
        if ((m.mainType() == 26 && m.subCommand() == 62) || (m.mainType() == 28 && m.subCommand() == 1) ||
            (m.mainType() == 28 && m.subCommand() == 3) || (m.mainType() == 56 && m.subCommand() == 22))
            p.hudRequests.push_back(m.bytes);
        // 42/7: the skill upgrade request, answered by the learned-talent
        // update (38/0).
        if (m.mainType() == 42 && m.subCommand() == 7)
            if (std::vector<uint8_t> answer = SkillUpgradeAnswer(m.bytes, p.talents); !answer.empty())
                reaction.replies.push_back(std::move(answer));
        // 36/4 sub-code 2: the attribute points, answered by 36/4 type 2.
        if (m.mainType() == 36 && m.subCommand() == 4 && m.bytes.size() >= 5 && m.bytes[4] == 2)
            if (std::vector<uint8_t> answer = PointsAnswer(mainId, m.bytes, p.invested, p.remainPoints);
                !answer.empty())
                reaction.replies.push_back(std::move(answer));
        // 36/4 sub-code 27: a point taken back in the point reduction.
        if (m.mainType() == 36 && m.subCommand() == 4 && m.bytes.size() >= 5 && m.bytes[4] == 27) {
            const uint16_t before = p.remainPoints;
            if (std::vector<uint8_t> answer = ReductionAnswer(mainId, m.bytes, p.invested, p.remainPoints);
                !answer.empty())
                reaction.replies.push_back(std::move(answer));
            // Applied: the scroll that granted it is used up.
            if (p.remainPoints != before && p.reductionSlot >= 0 && p.items.Holds(p.reductionSlot, kReductionScrollId))
                reaction.replies.push_back(p.items.UseOne(p.reductionSlot, kReductionScrollId));
            if (p.remainPoints != before) p.reductionSlot = -1;
        }
        // 36/4 sub-code 31: the system menu's change of password asks for
        // the key pad, answered by its digits (36/4 kind 31), turned seven
        // places on for every pad so that no two pads in a row look alike;
        // sub-code 32: the old and the new password (17 bytes each), answered
        // by the result (36/4 kind 32): 0 changed, 1 when either is empty.
        if (m.mainType() == 36 && m.subCommand() == 4 && m.bytes.size() >= 5 && m.bytes[4] == 31) {
            const uint32_t shown = m_options.keyPadCount ? m_options.keyPadCount->fetch_add(1) : p.passwordPads++;
            reaction.replies.push_back(ChangePassWordKeyPad(mainId, KeyPadOrder(m_options.keyPadFirst + shown)));
        }
        if (m.mainType() == 36 && m.subCommand() == 4 && m.bytes.size() >= 5 && m.bytes[4] == 32) {
            const bool both = m.bytes.size() >= 5 + 2 * kPasswordFieldBytes + 1 && m.bytes[5] != 0 &&
                              m.bytes[5 + kPasswordFieldBytes] != 0;
            reaction.replies.push_back(ChangePassWordResult(mainId, both ? 0 : 1));
        }
        // 50/8 (22, 41): the client left the point reduction; its end (50/8
        // result 41) answers it.
        if (m.mainType() == 50 && m.subCommand() == 8 && m.bytes.size() >= 8 && m.bytes[6] == 22 && m.bytes[7] == 41)
            reaction.replies.push_back(ItemUseResult(mainId, 41, 0, 0));
        // 51/0: the shortcut link requests, answered (applied).
        if (m.mainType() == 51 && m.subCommand() == 0)
            if (std::vector<uint8_t> answer = p.shortcuts.Answer(m.bytes); !answer.empty())
                reaction.replies.push_back(std::move(answer));
        // 34/0 mode 0 on the sample warp point: the map change.
        if (m.mainType() == 34 && m.subCommand() == 0 && m.bytes.size() >= 12 && m.bytes[4] == 0) {
            const uint32_t point = uint32_t(m.bytes[8]) | (uint32_t(m.bytes[9]) << 8) |
                                   (uint32_t(m.bytes[10]) << 16) | (uint32_t(m.bytes[11]) << 24);
            if (point == kWarpPointId) reaction.replies.push_back(WarpAnswer(mainId));
        }
        // The end of the elder's talk (54/3) brings the ferry guide (NPC 21,
        // the warp records) ahead of the spawn point.
        if (m.mainType() == 54 && m.subCommand() == 3 && m.bytes.size() >= 16 && !p.ferryGuide) {
            uint64_t npc = 0;
            for (int i = 0; i < 8; ++i) npc |= uint64_t(m.bytes[size_t(8 + i)]) << (8 * i);
            if (npc == MissionWorld::kElderId) {
                p.ferryGuide = true;
                SSPAWNKNPCMONSTERINFO guide;
                guide.fX = kFerryGuideServerX;
                guide.fY = kFerryGuideServerY;
                guide.wNPCID = 21;
                reaction.replies.push_back(SpawnNPC(kFerryGuideId, guide));
                if (m_options.storekeeper) reaction.replies.push_back(MissionWorld::StorekeeperSpawn());
            }
        }
        // The instance declined (34/0 kind 2 on its point): the den wolf
        // comes out of the keep cellars, once.
        if (m_options.denWolf && !p.denWolf && m.mainType() == 34 && m.subCommand() == 0 && m.bytes.size() >= 12 &&
            m.bytes[4] == 0 && m.bytes[6] == 2 && ReadU32(m.bytes, 8) == OptionWorld::kInstancePointId) {
            p.denWolf = true;
            reaction.replies.push_back(DenWolf());
        }
        // 34/2, a warp record of an NPC: the instance's record asks its
        // question (34/46), which releases the request's lock; the other
        // destinations are closed in this world (34/0 code 0), which
        // releases it too.
        if (m.mainType() == 34 && m.subCommand() == 2 && m.bytes.size() >= 20) {
            if (ReadU32(m.bytes, 8) == kInstanceRecordId)
                reaction.replies.push_back(
                    OptionWorld::InstanceOffer(mainId, OptionWorld::kInstancePointId, OptionWorld::kInstanceId));
            else
                reaction.replies.push_back(RecordMessage(34, 0, SWarpResultRecord{mainId, 0, 0, 0}));
        }
        // The say line "smith" calls the smith (NPC 42) ahead of the spawn
        // point; its talk's begin (54/0) hands over an unidentified armour
        // piece once, for the identify window.
        if (m.mainType() == 20 && m.subCommand() == 0x10 && !p.smith) {
            static const uint8_t kWord[] = {'s', 0, 'm', 0, 'i', 0, 't', 0, 'h', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end()) {
                p.smith = true;
                SSPAWNKNPCMONSTERINFO smith;
                smith.fX = kSmithServerX;
                smith.fY = kSmithServerY;
                smith.wNPCID = 42;
                reaction.replies.push_back(SpawnNPC(kSmithId, smith));
            }
        }
        if (m.mainType() == 20 && m.subCommand() == 0x10 && !p.crafter) {
            static const uint8_t kWord[] = {'c', 0, 'r', 0, 'a', 0, 'f', 0, 't', 0, 'e', 0, 'r', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end()) {
                p.crafter = true;
                SSPAWNKNPCMONSTERINFO crafter;
                crafter.fX = kCrafterServerX;
                crafter.fY = kCrafterServerY;
                crafter.wNPCID = kCrafterNpcId;
                reaction.replies.push_back(SpawnNPC(kCrafterId, crafter));
                reaction.replies.push_back(RecordMessage(36, 4, SUpdatePawnInfoRecord{mainId, 9, 4, int16_t(17 | 1 << 8), 0}));
                // The producing functions opened (flag 16): the character
                // window's life-skill page lists the skill it teaches.
                reaction.replies.push_back(RecordMessage(36, 4, SUpdatePawnInfoRecord{mainId, 9, 4, int16_t(16 | 1 << 8), 0}));
                reaction.replies.push_back(ProgressWorld::LearnLifeSkill(17, 1));
                reaction.replies.push_back(ProgressWorld::LifeSkillExp(0, 1, 0, 0));
                // The stall skill learned (38/3 type 0): the minimap's stall
                // beacon, disabled since the layout's build, comes on.
                reaction.replies.push_back(ProgressWorld::LearnMiscSkill(0, 1));
                if (p.items.At(kCrafterMaterialSlot).empty()) {
                    p.items.Put(kCrafterMaterialSlot, kCrafterMaterialId, 2);
                    reaction.replies.push_back(ItemWorld::Transaction(
                        ShopWorld::kBuyKind, {{kCrafterMaterialSlot, 2, p.items.At(kCrafterMaterialSlot).head}},
                        p.items.CheckSums()));
                }
                reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kCrafterId));
            }
        }
        if (m.mainType() == 20 && m.subCommand() == 0x10) {
            static const uint8_t kWord[] = {'m', 0, 'e', 0, 'r', 0, 'g', 0, 'e', 0, 'r', 0};
            const bool said = std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end();
            // Called again, the merger only begins his talk anew.
            if (said && p.merger) reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kMergerId));
            if (said && !p.merger) {
                p.merger = true;
                SSPAWNKNPCMONSTERINFO merger;
                merger.fX = kMergerServerX;
                merger.fY = kMergerServerY;
                merger.wNPCID = kMergerNpcId;
                reaction.replies.push_back(SpawnNPC(kMergerId, merger));
                std::vector<ItemWorld::SCommand> put;
                const uint32_t items[] = {kMergerSwordId, kMergerStoneId, kMergerPliersId, kMergerOtherPliersId};
                for (int k = 0; k < 4; ++k) {
                    const int slot = kMergerFirstSlot + k;
                    if (!p.items.At(slot).empty()) continue;
                    p.items.Put(slot, items[k], 1);
                    put.push_back({slot, p.items.At(slot).Count(), p.items.At(slot).head});
                }
                if (!put.empty()) reaction.replies.push_back(ItemWorld::Transaction(ShopWorld::kBuyKind, put, p.items.CheckSums()));
                reaction.replies.push_back(ProgressWorld::Gold(mainId, 0, kMergerGold));
                reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kMergerId));
            }
        }
        // "!SetBulletinTime a b" (70/0 command 3043, its text "b"): the
        // answer carries b as its second value, the bulletin's show time.
        if (m.mainType() == 70 && m.subCommand() == 0 && m.bytes.size() >= 16 &&
            (m.bytes[8] | m.bytes[9] << 8) == kBulletinTimeCommand) {
            std::string text;
            for (size_t i = 16; i + 1 < m.bytes.size() && m.bytes[i] != 0 && text.size() < 16; i += 2)
                text += char(m.bytes[i]);
            SGMReplyRecord reply;
            reply.wCommandID = kBulletinTimeCommand;
            reply.fSecond = std::strtof(text.c_str(), nullptr);
            reaction.replies.push_back(RecordMessage(70, 0, reply));
        }
        // A level lowering (46/43) of an equipment where the request says
        // lowers it by one (at most 10): its record is added, then updated.
        if (m.mainType() == 46 && m.subCommand() == 43 && m.bytes.size() >= 16 && p.merger) {
            const uint8_t slot = m.bytes[4];
            const uint32_t itemId = ReadU32(m.bytes, 8);
            if (p.items.Holds(slot, itemId)) {
                auto found = p.lowered.find(slot);
                const bool fresh = found == p.lowered.end();
                uint8_t& levels = p.lowered[slot];
                if (levels < 10) ++levels;
                reaction.replies.push_back(LowerLevAnswer(mainId, fresh ? 0 : 2, slot, levels, itemId));
            }
        }
        if (m.mainType() == 20 && m.subCommand() == 0x10 && !p.jeweller) {
            static const uint8_t kWord[] = {'j', 0, 'e', 0, 'w', 0, 'e', 0, 'l', 0, 'l', 0, 'e', 0, 'r', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end()) {
                p.jeweller = true;
                SSPAWNKNPCMONSTERINFO jeweller;
                jeweller.fX = kJewellerServerX;
                jeweller.fY = kJewellerServerY;
                jeweller.wNPCID = kJewellerNpcId;
                reaction.replies.push_back(SpawnNPC(kJewellerId, jeweller));
                reaction.replies.push_back(ProgressWorld::Gold(mainId, 0, kJewellerGold));
                std::vector<ItemWorld::SCommand> commands;
                const std::pair<int, uint32_t> items[] = {{kJewellerWeaponSlot, kJewellerWeaponId},
                                                          {kJewellerWeaponSlot + 1, kJewellerToolId},
                                                          {kJewellerWeaponSlot + 2, kJewellerStoneId}};
                for (const auto& [slot, id] : items) {
                    if (!p.items.At(slot).empty()) continue;
                    p.items.Put(slot, id, 1);
                    commands.push_back({slot, 1, p.items.At(slot).head});
                }
                if (!commands.empty())
                    reaction.replies.push_back(ItemWorld::Transaction(ShopWorld::kBuyKind, commands, p.items.CheckSums()));
                if (p.items.Holds(kJewellerWeaponSlot, kJewellerWeaponId)) {
                    p.items.SetSockets(kJewellerWeaponSlot, {}, kJewellerSocketLimit);
                    reaction.replies.push_back(p.items.SlotExtension(kJewellerWeaponSlot));
                }
                reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kJewellerId));
            }
        }
        if (m.mainType() == 20 && m.subCommand() == 0x10 && !p.repairer) {
            static const uint8_t kWord[] = {'r', 0, 'e', 0, 'p', 0, 'a', 0, 'i', 0, 'r', 0, 'e', 0, 'r', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end()) {
                p.repairer = true;
                SSPAWNKNPCMONSTERINFO repairer;
                repairer.fX = kRepairerServerX;
                repairer.fY = kRepairerServerY;
                repairer.wNPCID = kRepairerNpcId;
                reaction.replies.push_back(SpawnNPC(kRepairerId, repairer));
                if (p.items.At(kRepairArmourSlot).empty()) {
                    p.items.Put(kRepairArmourSlot, kRepairArmourId, 1);
                    p.items.SetEndurance(kRepairArmourSlot, kRepairArmourEndurance);
                    reaction.replies.push_back(ItemWorld::Transaction(
                        ShopWorld::kBuyKind, {{kRepairArmourSlot, 1, p.items.At(kRepairArmourSlot).head}},
                        p.items.CheckSums()));
                }
                // Gold for the repair (the cost of one piece, 120).
                reaction.replies.push_back(ProgressWorld::Gold(mainId, 0, kRepairGold));
                reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kRepairerId));
            }
        }
        // The repairer's function 12 opens the repair window; the repair
        // requests (49/0-5) are answered with their costs and results.
        if (m.mainType() == 54 && m.subCommand() == 1 && m.bytes.size() >= 16 && m.bytes[4] == 12 &&
            ReadU32(m.bytes, 8) == uint32_t(kRepairerId) && ReadU32(m.bytes, 12) == uint32_t(kRepairerId >> 32))
            reaction.replies.push_back(RepairAnswer(2, 7, kRepairAllCost));
        // A repair with a tool (49/7: the source, 0 a backpack slot or 1 a
        // worn position, then the tool's slot and id) mends the piece to
        // its full endurance: 49/7 result 1 and the piece's new endurance
        // (46/6 or 46/7 type 0). A place that holds nothing is answered
        // result 0 (not repaired).
        if (m.mainType() == 49 && m.subCommand() == 7 && m.bytes.size() >= 16) {
            const uint8_t source = m.bytes[4], place = m.bytes[5];
            bool repaired = false;
            ItemWorld::SSlot worn;
            if (place < EquipWorld::kPositions) worn.head = p.items.WornHead(place);
            if (source == 1 && !worn.empty()) {
                p.items.SetWornEndurance(place, kSampleMaxEndurance);
                reaction.replies.push_back(RepairAnswer(7, 1, 0));
                reaction.replies.push_back(EquipWorld::ModifyWorn(0, {{place, kSampleMaxEndurance, worn.ItemId()}}));
                repaired = true;
            } else if (source == 0 && place < ItemWorld::kSlots && !p.items.At(place).empty()) {
                p.items.SetEndurance(place, kSampleMaxEndurance);
                reaction.replies.push_back(RepairAnswer(7, 1, 0));
                reaction.replies.push_back(ItemWorld::Modify(0, 0, {{place, kSampleMaxEndurance}}));
                repaired = true;
            }
            if (!repaired) reaction.replies.push_back(RepairAnswer(7, 0, 0));
        }
        if (m.mainType() == 49 && m.bytes.size() >= 8 && m.subCommand() <= 5) {
            const uint8_t sub = m.subCommand();
            if (sub == 4 || sub == 5)
                reaction.replies.push_back(RepairAnswer(sub, 5, kRepairOneCost));
            else if (sub <= 2)
                reaction.replies.push_back(RepairAnswer(sub, 1, kRepairAllCost));
        }
        // The unbind request (46/24) is done at once (46/23 result 0); the
        // block of its kind (48/3 kind 2) that follows is the item world's.
        if (m.mainType() == 46 && m.subCommand() == 24 && m.bytes.size() >= 20) {
            std::vector<uint8_t> payload(16, 0);
            for (int k = 0; k < 8; ++k) payload[size_t(k)] = uint8_t(mainId >> (8 * k));
            reaction.replies.push_back(WorldMessage(46, 23, payload));
        }
        if (m.mainType() == 20 && m.subCommand() == 0x10 && !p.grower) {
            static const uint8_t kWord[] = {'g', 0, 'r', 0, 'o', 0, 'w', 0, 'e', 0, 'r', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end()) {
                p.grower = true;
                SSPAWNKNPCMONSTERINFO grower;
                grower.fX = kGrowerServerX;
                grower.fY = kGrowerServerY;
                grower.wNPCID = kGrowerNpcId;
                reaction.replies.push_back(SpawnNPC(kGrowerId, grower));
                std::vector<ItemWorld::SCommand> added;
                const struct {
                    int slot;
                    uint32_t id;
                    uint8_t count;
                } kGrowerItems[] = {{kGrowWeaponSlot, kGrowWeaponId, 1}, {kGrowWeaponSlot + 1, 2761, 3},
                                    {kGrowWeaponSlot + 2, 2762, 2},      {kGrowWeaponSlot + 3, 3161, 1},
                                    {kGrowWeaponSlot + 4, 2701, 6}};
                for (const auto& item : kGrowerItems) {
                    if (!p.items.At(item.slot).empty()) continue;
                    p.items.Put(item.slot, item.id, item.count);
                    if (item.slot == kGrowWeaponSlot) p.items.SetEndurance(item.slot, 50);
                    added.push_back({item.slot, item.count, p.items.At(item.slot).head});
                }
                ItemWorld::SGrowWeapon blade;
                blade.slot = kGrowWeaponSlot;
                blade.level = kGrowWeaponLevel;
                blade.stars = 2;
                blade.exp = 60000000;  // well past the experience table's level 40
                blade.phyAtk = 200;
                blade.magAtk = 80;
                blade.talentValues = {3, 4};
                p.items.KeepGrowWeapon(blade);
                p.items.m_byGrowResult = 1;
                if (!added.empty())
                    reaction.replies.push_back(ItemWorld::Transaction(ShopWorld::kBuyKind, added, p.items.CheckSums()));
                reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kGrowerId));
            }
        }
        if (m.mainType() == 50 && m.subCommand() == 28 && m.bytes.size() >= 12) {
            // Forgetting a life skill: result 1 (18895, forgotten) closes
            // the window.
            reaction.replies.push_back(WorldMessage(50, 28, {1}));
        }
        if (m.mainType() == 20 && m.subCommand() == 0x10 && !p.guildMaster) {
            static const uint8_t kWord[] = {'g', 0, 'u', 0, 'i', 0, 'l', 0, 'd', 0, 'm', 0, 'a', 0, 's', 0, 't', 0, 'e', 0, 'r', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end()) {
                p.guildMaster = true;
                SSPAWNKNPCMONSTERINFO master;
                master.fX = kGuildMasterServerX;
                master.fY = kGuildMasterServerY;
                master.wNPCID = kGuildMasterNpcId;
                reaction.replies.push_back(SpawnNPC(kGuildMasterId, master));
                reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kGuildMasterId));
            }
        }
        // The castle steward's say line, page and finance answers (StewardWorld.h).
        p.domestic.React(m, reaction.replies);
        // The guild championship's say lines (ChampionshipWorld.h).
        if (m.mainType() == 20 && m.subCommand() == 0x10) ChampionshipWorld::React(m, p.id, reaction.replies);
        // The billboard keeper, the billboard's pages and the branch offer
        // (PvpWorld.h).
        PvpWorld::React(m, mainId, reaction.replies);
        // The castle warden's say line and castle notice (CastleWorld.h).
        p.castle.React(m, reaction.replies);
        // The country war's answers and the footholds (WarWorld.h).
        WarWorld::React(m, reaction.replies);
        // The monster book's page and monster requests (MonsterBookWorld.h).
        if (m.mainType() == 33) MonsterBookWorld::React(m, p.id, reaction.replies);
        // The deity keys' say line and the key use (DeityKeyWorld.h).
        DeityKeyWorld::React(m, p.id, reaction.replies);
        // The gift keeper's say line and the gift-code requests (GiftCodeWorld.h).
        if (m.mainType() == 20 || m.mainType() == 59) p.giftCodes.React(m, p.id, reaction.replies);
        // The say line "gender" begins a gender change (AppearanceWorld.h).
        if (m.mainType() == 20 && m.subCommand() == 0x10) {
            static const uint8_t kGender[] = {'g', 0, 'e', 0, 'n', 0, 'd', 0, 'e', 0, 'r', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kGender), std::end(kGender)) != m.bytes.end()) {
                p.appearance.answerGender = false;
                reaction.replies.push_back(AppearanceWorld::GenderOpen(uint8_t(kGenderChangeSlot)));
            }
        }
        // The activity board's list, join and prize answers (ActivityWorld.h).
        p.activities.React(m, reaction.replies);
        // The quick question game's join and its reports (QuizWorld.h).
        if (m.mainType() == 67 || m.mainType() == 96) p.quiz.React(m, reaction.replies);
        // The pact keeper's say line and the soul-pact game (SoulPactWorld.h).
        if (m.mainType() == 20 || m.mainType() == 54 || m.mainType() == 82)
            p.soulPact.React(m, kOwnPetId, p.items, reaction.replies);
        // The jewel round's join, board, count-down and end (JewelRoundWorld.h).
        if (m.mainType() == 67 || m.mainType() == 90) p.jewelRound.React(m, reaction.replies);
        // The jewel sniper's join, items, reports and end (SniperWorld.h).
        if (m.mainType() == 67 || m.mainType() == 95) p.sniper.React(m, reaction.replies);
        // The survival ticket's say line (ActivityWorld.h).
        if (m.mainType() == 20) ActivityWorld::ReactTicket(m, p.id, p.items, reaction.replies);
        // The hatch keeper's say line and the pet hatching (PetHatchWorld.h).
        if (m.mainType() == 20 || m.mainType() == 54 || m.mainType() == 82)
            p.petHatch.React(m, p.id, p.items, reaction.replies);
        // The text-and-image notice's say line (MissionWorld.h).
        if (m.mainType() == 20) MissionWorld::ReactTipWord(m, reaction.replies);
        // The second elder's say line and leave (DnaWorld.h).
        if (m.mainType() == 20 || m.mainType() == 54) DnaWorld::ReactKeyElder(m, p.keyElderHere, reaction.replies);
        // The key smith's say line and leave (DeityKeyWorld.h).
        if (m.mainType() == 20 || m.mainType() == 54)
            DeityKeyWorld::ReactKeySmith(m, mainId, p.keySmithHere, reaction.replies);
        // The key essence the smith's call gives and its feeding (DeityKeyWorld.h).
        if (m.mainType() == 20 || m.mainType() == 32) DeityKeyWorld::ReactKeyEssence(m, p.items, reaction.replies);
        // The publishing window's stored session and results (SocialNetworkWorld.h).
        if (m.mainType() == SocialNetworkWorld::kMainType) p.socialNetwork.React(m, reaction.replies);
        if (m.mainType() == 20) p.socialNetwork.ReactSay(m, reaction.replies);
        // The jewel king's say line, rank lists and end (JewelKingWorld.h).
        if (m.mainType() == 20 || m.mainType() == 92) p.jewelKing.React(m, reaction.replies);
        // Said again once he stands there, the guild master's talk begins
        // again with his menu.
        if (m.mainType() == 20 && m.subCommand() == 0x10 && p.guildMaster) {
            static const uint8_t kAgain[] = {'g', 0, 'u', 0, 'i', 0, 'l', 0, 'd', 0, 'm', 0, 'a', 0, 's', 0, 't', 0, 'e', 0, 'r', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kAgain), std::end(kAgain)) != m.bytes.end() &&
                ++p.guildStorageCalls >= 2)
                reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kGuildMasterId));
        }
        if (m.mainType() == 20 && (m.subCommand() == 0x10 || m.subCommand() == 0x50) && !p.mobHandedOver &&
            m.bytes.size() >= 8) {
            // The chat line is exactly "mob", said or whispered: [4] its
            // length; a say line's text follows its recipients' ids ([5] of
            // them) at 8, a whisper's its target's name at 42.
            static const uint8_t kWord[] = {'m', 0, 'o', 0, 'b', 0};
            const size_t at = m.subCommand() == 0x50 ? 42 : 8 + 8 * size_t(m.bytes[5]);
            if (m.bytes[4] == 3 && m.bytes.size() >= at + sizeof(kWord) &&
                std::equal(std::begin(kWord), std::end(kWord), m.bytes.begin() + std::ptrdiff_t(at))) {
                p.mobHandedOver = true;
                SSPAWNKPETINFO pet;
                pet.fX = kMobPetServerX;
                pet.fY = kMobPetServerY;
                pet.wNPCID = kMobPetNpcId;
                pet.qwOwnerID = mainId;
                reaction.replies.push_back(SpawnPet(kMobPetId, pet));
                SPetUpdateInfoRecord info;
                info.qwObjectID = kMobPetId;
                info.byHeadNumber = 255;
                info.byKeepHead = 1;
                info.fAtkInterval = 1.5f;
                info.fMoveSpeed = 50.0f;
                info.fQuality = 1.05f;
                info.strName = u"Rusty";
                info.byNameLen = uint8_t(info.strName.size());
                info.byLevel = 2;
                reaction.replies.push_back(RecordMessage(36, 6, info));
                SSPAWNKNPCMONSTERINFO brute;
                brute.fX = kMobServerX;
                brute.fY = kMobServerY;
                brute.wNPCID = kMobNpcId;
                reaction.replies.push_back(SpawnNPC(kMobId, brute));
                SMobControlUIInfo bar;
                bar.qwPlayerID = mainId;
                bar.qwMobID = kMobId;
                bar.byMoveType = 1;
                bar.vecSkillID = {108, 109, 110};
                bar.byCount = uint8_t(bar.vecSkillID.size());
                reaction.replies.push_back(RecordMessage(65, 2, bar));
            }
        }
        if (m.mainType() == 20 && (m.subCommand() == 0x10 || m.subCommand() == 0x50) && m.bytes.size() >= 8) {
            // The chat line "pets" summons the first pet, said again it
            // puts it away: the answers of 82/0 commands 1 and 2.
            static const uint8_t kPets[] = {'p', 0, 'e', 0, 't', 0, 's', 0};
            const size_t at = m.subCommand() == 0x50 ? 42 : 8 + 8 * size_t(m.bytes[5]);
            if (m.bytes[4] == 4 && m.bytes.size() >= at + sizeof(kPets) &&
                std::equal(std::begin(kPets), std::end(kPets), m.bytes.begin() + std::ptrdiff_t(at))) {
                p.ownPetOut = !p.ownPetOut;
                for (std::vector<uint8_t>& reply : OwnPetOut(mainId, p.ownPetOut))
                    reaction.replies.push_back(std::move(reply));
            }
        }
        if (m.mainType() == 20 && (m.subCommand() == 0x10 || m.subCommand() == 0x50)) {
            // The chat line "petinfo" describes a pet that is not the
            // player's (82/2, reason 7): Scout, one skill in three slots. The
            // first description opens the pet information window, the next
            // closes it.
            static const uint8_t kWord[] = {'p', 0, 'e', 0, 't', 0, 'i', 0, 'n', 0, 'f', 0, 'o', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end()) {
                SPetBlock b;
                b.byOperation = 1;
                b.byReason = 7;
                b.qwPetID = 0x0000000900000001ull;
                b.wKindID = kOwnPetKind;
                b.byLevel = 3;
                b.byState = 1;
                b.wHunger = 4000;
                b.wFamiliar = 6000;
                b.dwExp = 300;
                b.nCurHP = 80;
                b.nCurMP = 40;
                b.fQuality = 1.12f;
                b.bySkillSlot = 3;
                b.bySkillCount = 1;
                b.adwSkillID[0] = 108;  // Frost howl
                b.abySkillLev[0] = 1;
                const std::u16string name = u"Scout";
                b.byNameLen = uint8_t(name.size());
                std::copy(name.begin(), name.end(), b.szName);
                for (float& f : b.afAttr) f = 1.0f;
                reaction.replies.push_back(WorldMessage(82, 2, b.Bytes()));
            }
        }
        if (m.mainType() == 82 && m.subCommand() == 0 && m.bytes.size() >= 16 && ReadU32(m.bytes, 4) == uint32_t(kOwnPetId)) {
            // The summon (command 1) and the put-away (command 2) of the pet.
            const uint8_t command = m.bytes[12];
            if ((command == 1 && !p.ownPetOut) || (command == 2 && p.ownPetOut)) {
                p.ownPetOut = command == 1;
                for (std::vector<uint8_t>& reply : OwnPetOut(mainId, p.ownPetOut))
                    reaction.replies.push_back(std::move(reply));
            }
        }
        // The pet-bot window's sit (82/0 command 10 with the pet's pawn):
        // the pet sits down or stands up (82/20).
        if (m.mainType() == 82 && m.subCommand() == 0 && m.bytes.size() >= 16 && p.ownPetOut && m.bytes[12] == 10 &&
            ReadU32(m.bytes, 4) == uint32_t(kOwnPetPawnId) && ReadU32(m.bytes, 8) == uint32_t(kOwnPetPawnId >> 32))
            reaction.replies.push_back(WorldMessage(82, 20, IdPayload(kOwnPetPawnId)));
        // The pet's move and fight modes (65/9, 65/10) are taken (result 2).
        if (m.mainType() == 65 && (m.subCommand() == 9 || m.subCommand() == 10) && p.ownPetOut && m.bytes.size() >= 8)
            reaction.replies.push_back(
                RecordMessage(65, m.subCommand(), SMobControlTypeResult{mainId, m.bytes[4], 2}));
        // The keeper's skill learning for Ember (82/10 code 4) opens the skill window.
        if (m.mainType() == 82 && m.subCommand() == 10 && p.petKeeper && m.bytes.size() >= 16 &&
            ReadU32(m.bytes, 4) == uint32_t(kOwnPetId) && ReadU32(m.bytes, 8) == uint32_t(kOwnPetId >> 32) &&
            ReadU32(m.bytes, 12) == 4)
            reaction.replies.push_back(OwnPetLearnState());
        if (m.mainType() == 20 && (m.subCommand() == 0x10 || m.subCommand() == 0x50) && !p.petKeeper) {
            static const uint8_t kWord[] = {'p', 0, 'e', 0, 't', 0, 'k', 0, 'e', 0, 'e', 0, 'p', 0, 'e', 0, 'r', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end()) {
                p.petKeeper = true;
                SSPAWNKNPCMONSTERINFO keeper;
                keeper.fX = kPetKeeperServerX;
                keeper.fY = kPetKeeperServerY;
                keeper.wNPCID = kPetKeeperNpcId;
                reaction.replies.push_back(SpawnNPC(kPetKeeperId, keeper));
                reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kPetKeeperId));
            }
        }
        if (m.mainType() == 65 && p.mobHandedOver && m.bytes.size() >= 8) {
            const uint8_t sub = m.subCommand();
            if (sub == 0 || sub == 1)
                reaction.replies.push_back(RecordMessage(65, sub, SMobControlTypeResult{mainId, m.bytes[4], 2}));
            if (sub == 5) {
                p.mobHandedOver = false;
                SMobControlUIInfo hide;
                hide.qwPlayerID = mainId;
                hide.byAction = 1;
                reaction.replies.push_back(RecordMessage(65, 2, hide));
                reaction.replies.push_back(DestroyActor(kMobPetId));
                reaction.replies.push_back(DestroyActor(kMobId));
            }
        }
        const bool guildMasterTalk = m.mainType() == 54 && m.bytes.size() >= 16 && p.guildMaster &&
                                     ReadU32(m.bytes, 8) == uint32_t(kGuildMasterId) &&
                                     ReadU32(m.bytes, 12) == uint32_t(kGuildMasterId >> 32);
        if (guildMasterTalk && m.subCommand() == 1 && m.bytes[4] == 8)
            reaction.replies.push_back(GuildWorld::GuildFunctionAnswer());
        if (guildMasterTalk && m.subCommand() == 1 && m.bytes[4] == kSiegeWorkshopFunction) {
            // Before the function's answer (MissionWorld::ReactTalk below),
            // so the window opens on the guild's siege types.
            p.guildSetup.GrantSiegeSkills(p.guild.Joined(), reaction.replies);
            const std::pair<int, uint32_t> materials[] = {{kSiegeOreSlot, kSiegeOreId}, {kSiegeIngotSlot, kSiegeIngotId}};
            for (const auto& [slot, id] : materials) {
                if (!p.items.At(slot).empty()) continue;
                p.items.Put(slot, id, kSiegeMaterialCount);
                reaction.replies.push_back(ItemWorld::Transaction(
                    ShopWorld::kBuyKind, {{slot, kSiegeMaterialCount, p.items.At(slot).head}}, p.items.CheckSums()));
            }
        }
        if (m.mainType() == 54 && m.subCommand() == 0 && m.bytes.size() >= 16 && p.smith && !p.smithArmour &&
            ReadU32(m.bytes, 8) == uint32_t(kSmithId) && ReadU32(m.bytes, 12) == uint32_t(kSmithId >> 32)) {
            p.smithArmour = true;
            // Into the last slot of the first page, so the session finds it.
            if (p.items.At(kSmithArmourSlot).empty()) {
                p.items.Put(kSmithArmourSlot, kSmithArmourId, 1);
                reaction.replies.push_back(ItemWorld::Transaction(
                    ShopWorld::kBuyKind, {{kSmithArmourSlot, 1, p.items.At(kSmithArmourSlot).head}}, p.items.CheckSums()));
            }
        }
        // The end of the smith's talk (54/3): he goes again (8/0), so he
        // stands in no later view.
        if (m.mainType() == 54 && m.subCommand() == 3 && m.bytes.size() >= 16 && p.smith &&
            ReadU32(m.bytes, 8) == uint32_t(kSmithId) && ReadU32(m.bytes, 12) == uint32_t(kSmithId >> 32))
            reaction.replies.push_back(WorldMessage(8, 0, IdPayload(kSmithId)));
        // The look-changing items (46/8 of a dye or ticket, 50/0-2, 50/19,
        // 50/24), the option window's and NPC functions' answers (34/41, the
        // instance's 34/0, 82/0, 54/1, 44/25-27, the warp item's 46/8 and
        // 50/8), the guide's and mall's requests (75/x, 28/1, 28/101), the
        // titles and careers (63/4, 63/6, 36/4 sub-code 43).
        // The storekeeper's one function, the storage (54/1 function 5),
        // asks to open the storage (44/0, 44/1) as at the road guide's.
        const bool storekeeperTalk = m.mainType() == 54 && m.subCommand() == 1 && m.bytes.size() >= 16 &&
                                     m.bytes[4] == 5 &&
                                     ReadU32(m.bytes, 8) == uint32_t(MissionWorld::kStorekeeperId) &&
                                     ReadU32(m.bytes, 12) == uint32_t(MissionWorld::kStorekeeperId >> 32);
        const bool appearance = p.appearance.React(m, reaction.replies);
        const bool option = !appearance && !storekeeperTalk && p.options.React(m, reaction.replies);
        p.guide.React(m, reaction.replies);
        p.mall.React(m, reaction.replies);
        DnaWorld::React(m, mainId, reaction.replies);
        p.careers.React(m, reaction.replies);
        // The passport is not used up: its use opens the passport window.
        const bool passport = p.passport.React(m, reaction.replies);
        if (storekeeperTalk) {
            // The storage mission's flag again (36/4 type 9, group 5 bit 4):
            // a character entered anew holds no flags, and without it the
            // storage's first page stays shut.
            reaction.replies.push_back(RecordMessage(36, 4, SUpdatePawnInfoRecord{mainId, 9, 5, int16_t(4 | 1 << 8), 0}));
            for (auto& message : StorageWorld::OpenQuery()) reaction.replies.push_back(std::move(message));
        } else if (m.mainType() == 54 && m.subCommand() == 0 && m.bytes.size() >= 16 && p.ferryGuide &&
                   ReadU32(m.bytes, 8) == uint32_t(MissionWorld::kElderId) &&
                   ReadU32(m.bytes, 12) == uint32_t(MissionWorld::kElderId >> 32)) {
            // Once its first talk is over, the elder's talk begins with its
            // menu (the begin answer): the mail box and its other functions.
            reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, m.bytes[4], MissionWorld::kElderId));
        } else if (!(option && m.mainType() == 54)) {
            // The elder's talk (54/x, 56/1); other 54/1 are answered above.
            MissionWorld::ReactTalk(m.bytes, reaction.replies);
        }
        // The road guide for the pet evolution: called by "evolve", answers
        // the evolution request, leaves once its talk has ended.
        if (m.mainType() == 20 && (m.subCommand() == 0x10 || m.subCommand() == 0x50) && !p.petEvolver) {
            static const uint8_t kWord[] = {'e', 0, 'v', 0, 'o', 0, 'l', 0, 'v', 0, 'e', 0};
            if (std::search(m.bytes.begin(), m.bytes.end(), std::begin(kWord), std::end(kWord)) != m.bytes.end()) {
                p.petEvolver = true;
                SSPAWNKNPCMONSTERINFO guide;
                guide.fX = kPetEvolverServerX;
                guide.fY = kPetEvolverServerY;
                guide.wNPCID = kPetEvolverNpcId;
                reaction.replies.push_back(SpawnNPC(kPetEvolverId, guide));
                reaction.replies.push_back(ProgressWorld::Gold(mainId, 0, kPetEvolverGold));
                reaction.replies.push_back(MissionWorld::NpcFuncAnswer(0, 112, kPetEvolverId));
            }
        }
        if (m.mainType() == 82 && m.subCommand() == 12 && p.petEvolver && m.bytes.size() >= 12) {
            std::vector<uint8_t> result(9, 0);
            std::copy(m.bytes.begin() + 4, m.bytes.begin() + 12, result.begin());
            result[8] = 16;
            reaction.replies.push_back(WorldMessage(82, 1, result));
        }
        if (m.mainType() == 54 && m.subCommand() == 3 && p.petEvolver && m.bytes.size() >= 16 &&
            ReadU32(m.bytes, 8) == uint32_t(kPetEvolverId) && ReadU32(m.bytes, 12) == uint32_t(kPetEvolverId >> 32)) {
            p.petEvolver = false;
            reaction.replies.push_back(DestroyActor(kPetEvolverId));
        }
        // The pet keeper leaves once her talk has ended.
        if (m.mainType() == 54 && m.subCommand() == 3 && p.petKeeper && m.bytes.size() >= 16 &&
            ReadU32(m.bytes, 8) == uint32_t(kPetKeeperId) && ReadU32(m.bytes, 12) == uint32_t(kPetKeeperId >> 32)) {
            p.petKeeper = false;
            reaction.replies.push_back(DestroyActor(kPetKeeperId));
        }
        // The storage's requests (44/x), the backpack's (46/x) and the item
        // extension (50/14) of either.
        // A held reduction scroll (item function 71) used (46/8) also starts
        // the point reduction (50/8 result 40).
        const bool reductionScroll = m.mainType() == 46 && m.subCommand() == 8 && m.bytes.size() >= 12 &&
                                     ReadU32(m.bytes, 8) == kReductionScrollId && p.items.Holds(m.bytes[5], kReductionScrollId);
        const bool equipAnswered = p.equip.React(m, reaction.replies);
        if (!appearance && !option && !passport && !equipAnswered && !reductionScroll && !p.storage.React(m, reaction.replies))
            p.items.React(m, reaction.replies);
        if (reductionScroll) {
            p.reductionSlot = m.bytes[5];
            reaction.replies.push_back(ItemUseResult(mainId, 40, 0, kReductionScrollId));
        }
        // The road guide and its shop (34/43, 35/1, 55/0, 55/3).
        p.shop.React(m, reaction.replies);
        // Its auction house (54/1 function 33, 58/x); once the storage was
        // asked, a walk away and back to the guide brings its menu.
        if (p.shop.StorageAsked()) p.auction.ReactWalkToGuide(m, reaction.replies);
        p.auction.React(m, reaction.replies);
        // The friends, mail, chat-room and marriage requests (25, 24, 21, 86).
        p.social.React(m, reaction.replies);
        p.rooms.React(m, mainId, reaction.replies);
        const bool wasInGuild = p.guild.Joined();
        p.guild.React(m, mainId, reaction.replies);
        p.guildSetup.React(m, p.guild.Joined(), mainId, reaction.replies);
        p.guildStorage.React(m, reaction.replies);
        p.guildSetup.ReactSkill(m, p.guild.Joined(), reaction.replies);
        p.guildCalendar.React(m, p.guild.Joined(), reaction.replies);
        // The guild house: the travel into the territory, its furniture, the
        // bench's use and the edit mode's notices (GuildHouseWorld.h).
        if (p.guild.Joined()) p.guildHouse.React(m, mainId, reaction.replies);
        if (p.guild.Joined()) p.furniture.React(m, reaction.replies);
        // The guild gives the new member its cape, into the first page's
        // slot 18, where the session finds it.
        if (!wasInGuild && p.guild.Joined() && p.items.At(kGuildCapeSlot).empty()) {
            p.items.Put(kGuildCapeSlot, kGuildCapeId, 1);
            reaction.replies.push_back(ItemWorld::Transaction(
                ShopWorld::kBuyKind, {{kGuildCapeSlot, 1, p.items.At(kGuildCapeSlot).head}}, p.items.CheckSums()));
            // 46/27: the cape's record (add, backpack, its slot, the guild),
            // without which a guild cape cannot be worn.
            std::vector<uint8_t> record(20, 0);
            for (size_t i = 0; i < 8; ++i) record[i] = uint8_t(mainId >> (8 * i));
            record[10] = uint8_t(kGuildCapeSlot);
            for (size_t i = 0; i < 8; ++i) record[12 + i] = uint8_t(GuildWorld::kGuildUid >> (8 * i));
            reaction.replies.push_back(WorldMessage(46, 27, record));
        }
        p.trade.React(m, reaction.replies);
        // 3/0: the logout request with its reason.
        if (m.mainType() == 3 && m.subCommand() == 0 && m.bytes.size() >= 8) {
            for (auto& reply : LogoutAnswer(m.bytes[5], &reaction.later)) reaction.replies.push_back(std::move(reply));
            reaction.laterMs = m_options.logoutCountDownMs;
        }
    }
    if (m_options.closeMain >= 0 && m.mainType() == m_options.closeMain && m.subCommand() == m_options.closeSub &&
        ++state.closeSeen == m_options.closeAfter)
        reaction.close = true;
    return reaction;
}

std::vector<uint8_t> SessionWorld::BattleTime(uint64_t mainId, uint16_t total, uint16_t remaining) {
    std::vector<uint8_t> m = {9, 0, 29, 23};
    for (int i = 0; i < 8; ++i) m.push_back(uint8_t(mainId >> (8 * i)));
    m.push_back(0);
    m.push_back(0);
    m.push_back(uint8_t(remaining));
    m.push_back(uint8_t(remaining >> 8));
    m.push_back(uint8_t(total));
    m.push_back(uint8_t(total >> 8));
    return m;
}

std::vector<uint8_t> SessionWorld::MissionTipList(const std::vector<uint16_t>& ids) {
    std::vector<uint8_t> m = {9, 0, 56, 22, uint8_t(ids.size()), uint8_t(ids.size() >> 8)};
    for (uint16_t id : ids) {
        m.push_back(uint8_t(id));
        m.push_back(uint8_t(id >> 8));
    }
    return m;
}

}  // namespace testserver
