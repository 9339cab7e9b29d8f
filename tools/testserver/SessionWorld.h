#pragma once
// The game's side of the test server in a played session (the executable's
// --world-sample and --close-after): once the dispatch handshake is
// accepted it enters the main player into the sample map, and it closes the
// session from the server's side after a chosen message, for the session
// that loses its link. It is the Config::reactor of the server:
//
//     testserver::SessionWorld world(options);
//     config.reactor = [&](const testserver::Message& m, bool handshake) { return world.React(m, handshake); };
//
// Called on the server's thread only.
//
// Many clients share one world: each session plays the character its own
// handshake entered (SessionWorld::Serve wires the server's session
// reactor), so a second client's handshake never takes another's session
// over. A character's state (its backpack, storage, shop, shortcut links,
// talents and the wolf it fought) stays with the character from one of its
// sessions to the next; the world forgets the characters no session plays
// beyond the kRememberedPlayers used last. React without a session number
// acts for session 0 (a test's one session).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ActivityWorld.h"
#include "AppearanceWorld.h"
#include "CareerWorld.h"
#include "ChatWorld.h"
#include "TeamWorld.h"
#include "EquipWorld.h"
#include "GuideWorld.h"
#include "ItemWorld.h"
#include "BattleGroundWorld.h"
#include "MapWorld.h"
#include "OptionWorld.h"
#include "PassportWorld.h"
#include "StorageWorld.h"
#include "AuctionWorld.h"
#include "ShopWorld.h"
#include "MallWorld.h"
#include "ShortcutWorld.h"
#include "SkillWorld.h"
#include "RoomWorld.h"
#include "GuildSetupWorld.h"
#include "GuildCalendarWorld.h"
#include "GuildHouseWorld.h"
#include "GuildWorld.h"
#include "GuildStorageWorld.h"
#include "FurnitureWorld.h"
#include "StewardWorld.h"
#include "CastleWorld.h"
#include "GiftCodeWorld.h"
#include "QuizWorld.h"
#include "SoulPactWorld.h"
#include "JewelRoundWorld.h"
#include "SniperWorld.h"
#include "PetHatchWorld.h"
#include "JewelKingWorld.h"
#include "SocialWorld.h"
#include "SocialNetworkWorld.h"
#include "TradeWorld.h"
#include "TestServer.h"
#include "login/LoginMessages.h"

namespace testserver {

class SessionWorld {
public:
    struct Options {
        // Spawn the main player on map 0 (the sample map) at server
        // (106, 106), world (-150, -150), with the character's id of the
        // handshake (its words 2 and 3), and its running speed (36/5, 40.0);
        // the wolf beside it, which fights and dies when attacked; the
        // logout requests (3/0) answered as a server does.
        bool spawnSample = false;
        // Close after the closeAfter-th game message of this main type and
        // sub command (-1: never).
        int closeMain = -1;
        int closeSub = -1;
        int closeAfter = 1;
        // How long a logout's count-down runs before the server ends it
        // (the client's count-down box shows ten seconds).
        int logoutCountDownMs = 10000;
        // The main player's game-master level, given after the spawn when
        // above 0 (0: an ordinary player).
        int gmLevel = 0;
        // Which of the ten digit orders the first change-password key pad
        // shows (KeyPadOrder), the later ones following it.
        uint32_t keyPadFirst = 0;
        // The count of pads shown so far, shared with the login service's
        // (LoginService::Config::keyPadCount): every pad of a run, the
        // entry's and the change of password's, takes the next order.
        // Unset, each player's change-password pads count on their own.
        std::atomic<uint32_t>* keyPadCount = nullptr;
        // The entered character's record by its id (the login service's
        // LoginService::CharacterById), whose character type, face, hair and
        // hair colour the spawn carries; unset, or false for the id: the
        // spawn names no look (type 0, no face or hair).
        std::function<bool(uint64_t id, SLoginPlayerInfo& out)> character;
        // After the wolf's loot notice, a dice round for the loot that
        // nobody wins (LootDiceRound).
        bool lootDiceRound = false;
        // The storekeeper (NPC 32, the storage alone) comes with the ferry
        // guide at the end of the elder's talk, at world (-110, -180); a
        // talk with her asks to open the storage.
        bool storekeeper = false;
        // The score request (29/7) takes the player into the battleground's
        // team (MapWorld::SetBattleTeam); the lobby request (29/75) ends it.
        bool battleTeam = false;
        // The backpack's fourth page holds the hair dye
        // (AppearanceWorld::kHairDyeId) in its first slot, kLookItemSlot,
        // the pet salve (OptionWorld::kPetSalveId) in the next, a repair
        // tool (kSampleRepairToolId) in the one after and the reduction
        // scroll (kReductionScrollId) in the fourth.
        bool lookItems = false;
        // The den wolf (kDenWolfId) comes out of the keep cellars when the
        // player declines the instance's question (34/0 kind 2 on its
        // point, OptionWorld::kInstancePointId); the main
        // player's attack order on it (43/0 mode 3) is answered by the
        // player's fall (FallAnswer), and the revive request that follows
        // (34/41) by the player standing again where it fell
        // (ReviveAnswer).
        bool denWolf = false;
        // The alpha wolf (kEliteWolfId, NPC 60, whose table row marks it an
        // elite monster of new-mob type 2: the target window's wings) stands
        // beside the grey wolf from the entry on.
        bool eliteWolf = false;
        // The backpack's first page holds the turn item "Wolf Guise"
        // (kTurnItemId, class 209) in kTurnItemSlot.
        bool turnItem = false;
        // The monster book is not activated at the entry (no 33/8): the
        // state window's book button shows the book's information page.
        bool bookClosed = false;
        // A character enters the first time as after the grey wolf's
        // fight: the wolf dead, its level's points given; entered again,
        // the elder stands by the spawn point. A played session of a later
        // feature starts there.
        bool wolfFallen = false;
        // With wolfFallen: the road guide's shop is as after the fight (the
        // next walk brings the guide, the one after opens his shop:
        // ShopWorld::AfterTheFight). Without it the guide stays away, as
        // once his shop, storage and auction house are behind the player.
        bool roadGuide = false;
        // The handshake enters the offline tutorial first: its answer is
        // the tutorial player's spawn (7/4) alone, with the character's
        // look and its tutorial state 0; the client's completion report
        // (7/4) is answered by the world's spawn (7/0) and what follows it,
        // as the handshake would have been.
        bool tutorialSpawn = false;
    };
    static constexpr int kLookItemSlot = 60;
    static constexpr int kTurnItemSlot = 5;
    static constexpr uint32_t kTurnItemId = 1701;
    // With lookItems the fifth page holds the hair-style ticket
    // (AppearanceWorld::kHairStyleTicketId) in slot 89 and the Practice
    // Sword (a sword with a mesh in the sample) to try on in the fitting
    // room in slot 90.
    static constexpr int kHairStyleTicketSlot = 89;
    static constexpr int kFittingSwordSlot = 90;
    // ... and the passport (PassportWorld::kPassportId) in slot 92.
    // The say line "gender" begins a gender change for the ticket's slot
    // 99 (50/19 begin); the choice is taken and left unanswered, so the
    // player keeps its gender for the stages after it.
    static constexpr int kGenderChangeSlot = 99;
    static constexpr uint32_t kFittingSwordId = 1005;
    // The mending hammer (function 50): it mends a worn piece to its full
    // endurance; the sample sword enters at endurance 0.
    static constexpr uint32_t kSampleRepairToolId = 2601;
    // The full endurance of the sample's pieces that wear (the equipment
    // table's maximum of each is 100): a repair with a tool (49/7) mends
    // to it.
    static constexpr uint16_t kSampleMaxEndurance = 100;

    explicit SessionWorld(const Options& options);
    ~SessionWorld();

    Reaction React(const Message& m, bool handshake) { return React(0, m, handshake); }
    // The answers for one session: the handshake enters its character, the
    // later messages act for that character.
    Reaction React(uint64_t session, const Message& m, bool handshake);
    // The session has closed: its character is no longer played there.
    void SessionClosed(uint64_t session);
    // Makes this world the game of the server's sessions (Config's
    // sessionReactor and sessionClosed). The world must outlive the server.
    void Serve(Config& config);

    // Characters no session plays that are kept for their next session.
    static constexpr size_t kRememberedPlayers = 16;
    // Sessions known at once: a caller that never reports closes cannot
    // make the world grow past them (the oldest are forgotten).
    static constexpr size_t kMaxSessions = 1024;
    size_t SessionCount() const { return m_sessions.size(); }
    size_t PlayerCount() const { return m_players.size(); }

    // The spawn of the sample main player: 7/0 with the id, on map 0 at
    // server (106, 106), the entering movie marked as seen (game-function
    // flag 63 of group 0), so the world shows at once. With a character's
    // record its name (12) and look go along: character type (613), hair
    // colour (615), face (624) and hair (628).
    static std::vector<uint8_t> SampleSpawn(uint64_t id, const SLoginPlayerInfo* character = nullptr);
    // The tutorial player's spawn (7/4) of the entered character: its
    // character type (appearance byte 1), hair colour (3-5), face (12) and
    // hair (16), facing as the sample spawn.
    static std::vector<uint8_t> TutorialSpawn(uint64_t id, const SLoginPlayerInfo* character = nullptr);
    // Writes a worn item's head into a spawn message's doll (nothing for a
    // position outside 0-16 or a message too short).
    static void WearInSpawn(std::vector<uint8_t>& spawn, int position, const std::array<uint8_t, 16>& head);
    // The backpack slot of the sword the sample character wears at spawn.
    static constexpr int kSampleSwordSlot = 1;
    // The spawned player faces east (+x, toward the wolf and the wall), so
    // the camera behind it looks there.
    static constexpr int32_t kSampleSpawnYaw = 0x8000;
    // The ferry guide (NPC 21) of the record window: world (-110, -130), ahead of
    // the spawn point and left of the way to the warp point (server
    // coordinates are world ones + 256).
    static constexpr uint64_t kFerryGuideId = 0x3000000000000015ull;
    static constexpr float kFerryGuideServerX = 146.0f;
    static constexpr float kFerryGuideServerY = 126.0f;
    // The smith (NPC 42: equipment identification), called by the say line
    // "smith": world (-90, -215), right of the way ahead of the spawn
    // point, where neither the storekeeper nor the wolf stands in front of
    // him; the talk's begin also puts an unidentified armour piece (item
    // 103) into the last slot of the first backpack page.
    static constexpr uint64_t kSmithId = 0x3000000000000029ull;
    static constexpr float kSmithServerX = 166.0f;
    static constexpr float kSmithServerY = 41.0f;
    static constexpr uint32_t kSmithArmourId = 103;
    static constexpr int kSmithArmourSlot = 19;
    // The smith again as the crafter (NPC 42, whose menu also lists the
    // manufactures of NPC functions 13-19), called by the say line "crafter"
    // beside the player where the sample warp brings it (world (-200,
    // 100), server (56, 356)). The call teaches the player life skill 17
    // (product type 0) at level 1 (36/4 type 9 group 4 bit 17, 38/1, 38/2)
    // and the stall skill (38/3 type 0: the minimap's stall beacon),
    // puts two of the draught's material (item 2701) into backpack slot 18
    // and begins the crafter's talk (54/0) at once.
    static constexpr uint64_t kCrafterId = 0x300000000000002Bull;
    static constexpr uint16_t kCrafterNpcId = 42;
    static constexpr float kCrafterServerX = 62.0f;
    static constexpr float kCrafterServerY = 362.0f;
    static constexpr uint32_t kCrafterMaterialId = 2701;
    static constexpr int kCrafterMaterialSlot = 18;
    // The merger (NPC 43, the smith's model): the new item merge (function
    // 6 with its menu of merge kinds) and the equipment level lowering
    // (function 58), called by the say line "merger" beside the player
    // where the crafter stands. The call puts a sword whose level can be
    // lowered (item 1010, level 30), a ward stone (2520, class 528) and both
    // pliers (100060, 125197) onto the third backpack page (slots 40-43),
    // gives the player gold for both works and begins the talk (54/0).
    static constexpr uint64_t kMergerId = 0x3000000000000060ull;
    static constexpr uint16_t kMergerNpcId = 43;
    static constexpr float kMergerServerX = 70.0f;
    static constexpr float kMergerServerY = 356.0f;
    static constexpr uint32_t kMergerSwordId = 1010, kMergerStoneId = 2520;
    static constexpr uint32_t kMergerPliersId = 100060, kMergerOtherPliersId = 125197;
    static constexpr int kMergerFirstSlot = 40;
    static constexpr int32_t kMergerGold = 50000;
    // The answer to a level lowering (46/43) whose equipment lies where it
    // says: the lowered-level record of the item one level further (46/39,
    // 24 bytes: type 0 add or 2 update, kind 0, the slot, the levels; the
    // slot again at 14 and the item id at 20).
    static std::vector<uint8_t> LowerLevAnswer(uint64_t mainId, uint8_t type, uint8_t slot, uint8_t levels, uint32_t itemId);
    // The jeweller (NPC 44: punching sockets, mounting and taking stones
    // off), called by the say line "jeweller" beside the crafter's place.
    // The call puts a weapon with no socket yet and a limit of three
    // (item 1007, its extension sent at once), a grade-1 drill (2801) and a
    // level-1 stone (2302) into backpack slots 15-17, gives the player the
    // gold the two services cost and begins the jeweller's talk (54/0).
    static constexpr uint64_t kJewellerId = 0x3000000000000061ull;
    static constexpr uint16_t kJewellerNpcId = 44;
    static constexpr float kJewellerServerX = 54.0f;
    static constexpr float kJewellerServerY = 366.0f;
    static constexpr uint32_t kJewellerWeaponId = 1007, kJewellerToolId = 2801, kJewellerStoneId = 2302;
    static constexpr int kJewellerWeaponSlot = 15;
    static constexpr uint16_t kJewellerSocketLimit = 3;
    static constexpr int32_t kJewellerGold = 10000;
    // The repairer (NPC 45, whose one function is the repair, 12), called
    // beside the player by the say line "repairer" as the crafter is: the
    // call puts a worn mail (item 1190, endurance 40 of 100) into slot 47
    // (the third page, empty in the sample), gives 500 gold and begins the
    // talk (54/0).
    // Function 12 opens the repair window (49 result 7 with the cost of
    // repairing every worn piece); the cost of one piece (49/4, 49/5) is
    // kRepairOneCost, a repair (49/0-2) answers result 1.
    static constexpr uint64_t kRepairerId = 0x3000000000000062ull;
    static constexpr uint16_t kRepairerNpcId = 45;
    static constexpr float kRepairerServerX = 58.0f;
    static constexpr float kRepairerServerY = 368.0f;
    static constexpr uint32_t kRepairArmourId = 1190;
    static constexpr int kRepairArmourSlot = 47;
    static constexpr uint16_t kRepairArmourEndurance = 40;
    static constexpr int32_t kRepairAllCost = 0, kRepairOneCost = 120, kRepairGold = 500;
    // The grower (NPC 46: the grow-weapon window's function 55 and the
    // restore window's 56), called by the say line "grower" beside the
    // player as the crafter is. The call puts the Sapling Blade (1004, a
    // grow weapon at level 40 with enough experience, durability 50) into
    // backpack slot 50 (page 3's third row: the merger's items and the
    // repairer's mail lie before it), three growth stones (2761, list 84),
    // two restoring oils (2762, list 85), the forgetting scroll (3161, item
    // kind 71) and six iron ores (2701, the first poison's material) into
    // slots 51-54, and begins the grower's talk (54/0). A 46/45 for the
    // blade raises its level by one (an upgrade step), sends page 3's
    // extension with the new grow block and answers result 1 with the
    // blade's place; a 50/28 (forgetting a life skill) is answered result 1.
    static constexpr uint64_t kGrowerId = 0x3000000000000063ull;
    static constexpr uint16_t kGrowerNpcId = 46;
    static constexpr float kGrowerServerX = 66.0f;
    static constexpr float kGrowerServerY = 358.0f;
    static constexpr int kGrowWeaponSlot = 50;
    static constexpr uint32_t kGrowWeaponId = 1004;
    static constexpr uint8_t kGrowWeaponLevel = 40;
    // The say line "guildmaster" calls the guild master (NPC 50) beside the
    // crafter and begins his talk (54/0); his guild function (54/1
    // function 8) is answered with 26/30 (1).
    static constexpr uint64_t kGuildMasterId = 0x3000000000000064ull;
    static constexpr uint16_t kGuildMasterNpcId = 50;
    static constexpr float kGuildMasterServerX = 70.0f;
    static constexpr float kGuildMasterServerY = 368.0f;
    // His siege workshop (54/1 function 53) first gives the guild the siege
    // types' skills (GuildSetupWorld::GrantSiegeSkills) and puts the siege
    // formulas' materials into empty backpack slots 76 and 77 (four iron
    // ores 2701, four iron ingots 2702), then the function's answer opens
    // the siege manufacture window; its 48/7 is ItemWorld's.
    static constexpr uint8_t kSiegeWorkshopFunction = 53;
    static constexpr int kSiegeOreSlot = 76;
    static constexpr int kSiegeIngotSlot = 77;
    static constexpr uint32_t kSiegeOreId = 2701;
    static constexpr uint32_t kSiegeIngotId = 2702;
    static constexpr uint8_t kSiegeMaterialCount = 4;
    // The guild cape (the Wanderer's Cape, which takes the guild's badge)
    // that joining the guild puts into the backpack.
    // The chat line "mob" (said or whispered) brings a pet (NPC 54, kind 5 spawn) beside the
    // player and a hired brute (NPC 56) that the world hands over with its
    // three skills (65/2, move type 1); the bar's move and attack types
    // (65/0, 65/1) are applied (result 2), and its recall (65/5) hides the
    // bar again (65/2 action 1) and takes both away (8/0).
    static constexpr uint64_t kMobPetId = 0x3000000000000070ull;
    static constexpr uint64_t kMobId = 0x3000000000000071ull;
    static constexpr uint16_t kMobPetNpcId = 54;
    static constexpr uint16_t kMobNpcId = 56;
    static constexpr float kMobPetServerX = 140.0f;
    static constexpr float kMobPetServerY = 96.0f;
    // The player's two pets (82/3 after the spawn): the first, of pet kind
    // 54, comes out on the say line "pets" as the pawn 0x...72 beside the
    // player and goes back on the next.
    static constexpr uint64_t kOwnPetId = 0x0000000500000001ull;
    static constexpr uint64_t kOwnPetSecondId = 0x0000000500000002ull;
    static constexpr uint64_t kOwnPetPawnId = 0x3000000000000072ull;
    static constexpr uint16_t kOwnPetKind = 54;
    static constexpr uint16_t kOwnPetSecondKind = 55;
    static std::vector<uint8_t> OwnPets();
    static std::vector<std::vector<uint8_t>> OwnPetOut(uint64_t mainId, bool out);
    // The pet keeper (NPC 53, the pet services with the skill-learning
    // line), called beside the player by the say line "petkeeper": her talk
    // begins with her menu; the end of the talk (54/3) takes her away again.
    static constexpr uint64_t kPetKeeperId = 0x3000000000000088ull;
    static constexpr uint16_t kPetKeeperNpcId = 53;
    static constexpr float kPetKeeperServerX = 146.0f;
    static constexpr float kPetKeeperServerY = 90.0f;
    // The answer to the keeper's skill learning (82/10 code 4) for Ember:
    // 82/11 code 4, her learn state (kind 54, the first of its two skills
    // learned), which opens the pet skill window.
    static std::vector<uint8_t> OwnPetLearnState();
    // The road guide (NPC 20) called beside the player by the say line
    // "evolve", with its pet services' evolution line and the pet merge: the
    // world gives the gold the evolution costs and begins its talk; the
    // evolution request (82/12) is answered with 82/1 code 16, which closes
    // the pet test; the end of the talk (54/3) takes the guide away.
    static constexpr uint64_t kPetEvolverId = 0x300000000000008Bull;
    static constexpr uint16_t kPetEvolverNpcId = 20;
    static constexpr float kPetEvolverServerX = 150.0f;
    static constexpr float kPetEvolverServerY = 96.0f;
    static constexpr int32_t kPetEvolverGold = 5000;
    static constexpr float kMobServerX = 176.0f;
    static constexpr float kMobServerY = 92.0f;
    static constexpr uint32_t kGuildCapeId = 1105;
    static constexpr int kGuildCapeSlot = 18;
    // The entered player's level, and its life and mana (the state
    // window's bars): full, the most a level-1 Novice (career 1 of the
    // sample's career table: base values 10, CON factor 1.2, SPR factor 0.9)
    // has: R((1 - 2 + 10) x 85 x 1.2 x 1.2) and R((15 x 1 + 35 x 10) x 0.9).
    static constexpr uint8_t kSampleLevel = 1;
    static constexpr int32_t kSampleHP = 1102;
    static constexpr int32_t kSampleMP = 329;
    // The battle record sent at the spawn (29/72, 29/71); the character
    // has exploit rank 0 ("Conscript").
    static constexpr uint32_t kSampleBattleScore = 1250;
    static constexpr int32_t kSampleBonus = 37;
    // The character's id the dispatch login carries (words 2 and 3), or 0
    // for a message that is no whole login.
    static uint64_t LoginCharacterId(const Message& login);

    // The wolf of the sample map (NPC 10, a hostile monster) at server
    // (156, 106), world (-100, -150), spawned after the main player.
    static constexpr uint64_t kWolfId = 0x3000000000000003ull;
    static constexpr uint16_t kWolfNpcId = 10;
    static constexpr float kWolfServerX = 156.0f;
    static constexpr float kWolfServerY = 106.0f;
    static std::vector<uint8_t> SampleWolf();
    // The den wolf (NPC 10 as well) at server (105, 58), world (-151,
    // -198), south of the spawn point: seen left of the player from where
    // the ferry guide's talk leaves it, clear of the storekeeper.
    static constexpr uint64_t kDenWolfId = 0x3000000000000017ull;
    static constexpr float kDenWolfServerX = 105.0f;
    static constexpr float kDenWolfServerY = 58.0f;
    static std::vector<uint8_t> DenWolf();
    // The alpha wolf (NPC 60, an elite of new-mob type 2) at server (166,
    // 131), world (-90, -125): ahead of the spawn point, left of the grey
    // wolf and farther, so that Tab still takes the grey wolf.
    static constexpr uint64_t kEliteWolfId = 0x3000000000000044ull;
    static constexpr uint16_t kEliteWolfNpcId = 60;
    static constexpr float kEliteWolfServerX = 166.0f;
    static constexpr float kEliteWolfServerY = 131.0f;
    static std::vector<uint8_t> EliteWolf();
    // The player's fall to the den wolf: its HP 0 (36/4 type 3), its death
    // (36/4 type 14) and the revive offer of the three ordinary choices
    // (34/41, kind bits 0x7, kFallReviveSeconds).
    static constexpr float kFallReviveSeconds = 300.0f;
    static std::vector<std::vector<uint8_t>> FallAnswer(uint64_t mainId);
    // The answer to a revive request of the fallen player: its full life
    // (36/4 type 3, kSampleHP) and the standing state (36/4 type 5, state
    // word 2), where it fell, whatever the choice; the den wolf goes back
    // into the cellars (8/0), out of the later stages' way.
    static std::vector<std::vector<uint8_t>> ReviveAnswer(uint64_t mainId);
    // The ferry guide's record that leads into the common instance: its
    // warp (34/2) is answered by the instance's question (34/46:
    // OptionWorld::kInstancePointId, OptionWorld::kInstanceId); the
    // guide's other records are closed (34/0 code 0).
    static constexpr uint32_t kInstanceRecordId = 202;
    // The answer to the main player's attack order on the wolf (43/0 mode
    // 3): the hunt (43/0 mode 3, the wolf's HP 30 of 30 and its place).
    static std::vector<uint8_t> HuntAnswer(uint64_t mainId);
    // The answer to the main player's first blow at the hunted wolf, once in
    // reach (43/1 with its place in map units and the wolf's id): three
    // blows from that place (43/1), the wolf's HP after each (36/4 type 3:
    // 20, 10, 0), then its death (36/4 type 14).
    // Then the wolf's worth: level kSampleLevelAfterWolf with its experience
    // and gold (36/4 types 0 and 1, ProgressWorld::WolfReward).
    static std::vector<std::vector<uint8_t>> FightAnswer(uint64_t mainId, uint16_t x, uint16_t y);
    // The wolf's answer to the first blow, sent before the blows: its track
    // ball (skill kWolfSkillId, slot 0) on the main player through the
    // phases cast 0, launch 16, result 32 (kWolfSkillDamage HP, a skill hit)
    // and end 17 (42/1).
    static std::vector<std::vector<uint8_t>> WolfSkillAnswer(uint64_t mainId);
    static constexpr uint16_t kWolfSkillId = 108;
    // The skill the world links on the main bar's first slot: a skill on
    // the player itself (target type 2), usable at once.
    static constexpr uint16_t kBarSkillId = 103;
    static constexpr uint8_t kBarSkillLevel = 1;
    static constexpr int32_t kWolfSkillDamage = 5;
    static constexpr uint8_t kSampleLevelAfterWolf = kSampleLevel + 1;
    // The answer to a points request (36/4 sub-code 2: the five new invested
    // values from offset 6, the points left at 16): the values applied
    // (36/4 type 2) when each rose and the points they cost (a block of ten
    // costs one more a point) are what the request says it spent, else the
    // old values again. Empty for a request cut short.
    static std::vector<uint8_t> PointsAnswer(uint64_t id, const std::vector<uint8_t>& request, int16_t invested[5],
                                             uint16_t& remain);
    // The answer to a point reduction (36/4 sub-code 27, the same layout):
    // applied (36/4 type 2) when exactly one value fell by one and the
    // points left are the old ones with that point's cost back, else the
    // old values again. Empty for a request cut short.
    static std::vector<uint8_t> ReductionAnswer(uint64_t id, const std::vector<uint8_t>& request,
                                                int16_t invested[5], uint16_t& remain);
    // A service-item result (50/8, 16 bytes): the player, the result kind
    // (40 starts the point reduction, 41 ends it), its argument, the item.
    // The sample's reduction scroll (item function 71): its use starts the
    // reduction and leaves it in the backpack (the client's take-back
    // request needs it there); the applied take-back uses it up (46/11).
    static constexpr uint32_t kReductionScrollId = 3103;
    static std::vector<uint8_t> ItemUseResult(uint64_t id, uint8_t kind, uint8_t argument, uint32_t itemId);
    // The sample warp: touching carrier point kWarpPointId (34/0 mode 0)
    // is answered by the map change into map kWarpMapId at world
    // (kWarpX, kWarpY), the place of carrier point 201 (34/33).
    static constexpr uint32_t kWarpPointId = 3;
    static constexpr uint32_t kWarpMapId = 20000;
    static constexpr float kWarpX = -200.0f;
    static constexpr float kWarpY = 100.0f;
    static std::vector<uint8_t> WarpAnswer(uint64_t mainId);
    // The game clock at spawn (73/4): 2025-02-10 00:00.
    static constexpr uint32_t kSampleGameMinute = 9000000;
    static std::vector<uint8_t> GameClock(uint32_t minute);
    // The item notice of the wolf's loot (46/47, kind 0): the Traveller's Sword.
    static constexpr uint32_t kLootItemId = 1001;
    static std::vector<uint8_t> ItemNotice(uint8_t kind, int32_t count, uint32_t itemId);
    // A dice round for the loot (93/0, then 93/1): the offer of the sword
    // under key 3 for 60 seconds, then "Ann" rolls 40, "Bram" gives up,
    // nobody wins.
    static constexpr uint8_t kLootDiceKey = 3;
    static constexpr uint16_t kLootDiceSeconds = 60;
    static std::vector<std::vector<uint8_t>> LootDiceRound();
    // The wolf's pelt in the player's own loot buffer (45, kind 0, key 1),
    // and its removal once the player decided (45/0 on key 1 and the pelt):
    // empty for any other decision.
    static constexpr uint32_t kWolfLootItemId = 2002;
    static constexpr uint8_t kWolfLootKey = 1;
    static std::vector<uint8_t> WolfLootNotice();
    static std::vector<uint8_t> WolfLootDecided(const std::vector<uint8_t>& decision);
    // The answers to a logout request (3/0, the reason in byte 5): at once a
    // count-down's start (or a cancel's confirmation, or the refusal), and
    // in 'countDownEnd' the count-down's end, sent when it has run.
    static std::vector<std::vector<uint8_t>> LogoutAnswer(int32_t reason,
                                                          std::vector<std::vector<uint8_t>>* countDownEnd = nullptr);

    // The backpack (ItemWorld.h) of the character entered last: filled
    // after the spawn, and answering the backpack's requests.
    const ItemWorld& Items() const { return m_pNewest->items; }
    // Its storage (StorageWorld.h): its page states and items after the
    // spawn, and answering the storage's requests.
    const StorageWorld& Storage() const { return m_pNewest->storage; }
    // The map windows' requests and answers (MapWorld.h).
    const MapWorld& Maps() const { return m_pNewest->maps; }
    // The road guide's shop on the warp's map (ShopWorld.h).
    const ShopWorld& Shop() const { return m_pNewest->shop; }
    // The look-changing items' answers and requests (AppearanceWorld.h).
    const AppearanceWorld& Appearance() const { return m_pNewest->appearance; }
    AppearanceWorld& Appearance() { return m_pNewest->appearance; }
    // The guide and item-mall requests (GuideWorld.h).
    const GuideWorld& Guide() const { return m_pNewest->guide; }
    // The item mall's answers and its kept messages (MallWorld.h); a test
    // scripts the further answers through it.
    const MallWorld& Mall() const { return m_pNewest->mall; }
    MallWorld& Mall() { return m_pNewest->mall; }
    // The option window's offers, the NPC functions' answers and the guild
    // storage's requests (OptionWorld.h).
    const OptionWorld& Option() const { return m_pNewest->options; }
    OptionWorld& Option() { return m_pNewest->options; }
    // The titles and the career slots (CareerWorld.h).
    const CareerWorld& Careers() const { return m_pNewest->careers; }
    // The trading requests and Trader's stall (TradeWorld.h).
    const TradeWorld& Trade() const { return m_pNewest->trade; }
    // The backpack of the character entered last, for a test that puts an
    // item there before the client uses it.
    ItemWorld& Items() { return m_pNewest->items; }
    // The function bar's requests of the character entered last, whole and
    // in order: the guild window (26/62), the item mall's open and close
    // (28/1, 28/3) and the mission tips (56/22).
    const std::vector<std::vector<uint8_t>>& HudRequests() const { return m_pNewest->hudRequests; }
    // The battleground time (29/23): remaining seconds at payload offset 10,
    // total seconds at 12, after the main player's id (payload 0-7).
    static std::vector<uint8_t> BattleTime(uint64_t mainId, uint16_t total, uint16_t remaining);
    // The saved mission tips (56/22): a count (u16), then the ids (u16).
    static std::vector<uint8_t> MissionTipList(const std::vector<uint16_t>& ids);
    // What the spawn sends last: the time of a battleground that is not
    // running (0 of 0) and the saved tip list (the wolf hunt).
    static constexpr uint16_t kSavedTipMission = 105;

private:
    struct Player;
    // What the wolf's death leaves in the player's state (the fight's
    // answers and the road guide's shop aside): the hunt over, the points
    // of the level it gave and the career's level.
    static void WolfFallen(Player& p);
    // One character's state in the world.
    struct Player {
        explicit Player(uint64_t characterId) : id(characterId) {}
        // Entered at least once (the spawn options apply to the first entry).
        bool entered = false;
        Player(const Player&) = delete;
        Player& operator=(const Player&) = delete;
        uint64_t id = 0;
        ItemWorld items;
        StorageWorld storage{items};
        ShopWorld shop{items};
        // The road guide's auction house (AuctionWorld.h).
        AuctionWorld auction;
        AppearanceWorld appearance{items};
        GuideWorld guide;
        MallWorld mall;
        OptionWorld options{items};
        // The passport in slot 92 and its places (PassportWorld.h).
        PassportWorld passport{items};
        CareerWorld careers;
        MapWorld maps;
        // The battleground lobby's one team, which the player joins
        // (BattleGroundWorld.h).
        BattleGroundWorld battleGround;
        // Bob, the friend in group 0, and the mail, room and marriage
        // answers (SocialWorld.h).
        SocialWorld social;
        // The chat rooms: Bob's locked room 7 and Ann's open room 8
        // (RoomWorld.h).
        RoomWorld rooms;
        // Bob's guild, which invites the player (GuildWorld.h).
        GuildWorld guild;
        GuildSetupWorld guildSetup;
        // The guild's storage at the guild master (GuildStorageWorld.h): its
        // own 320 slots beside the backpack.
        GuildStorageWorld guildStorage{items};
        // The say lines "guildmaster" heard since he came (each after the
        // first begins his talk again).
        int guildStorageCalls = 0;
        GuildCalendarWorld guildCalendar;
        GuildHouseWorld guildHouse;
        // The guild house's furniture windows' requests and the edit mode's
        // storage list (FurnitureWorld.h).
        FurnitureWorld furniture;
        // The stalls, Trader and the trade with him, the NPC exchange and
        // the portable sale (TradeWorld.h).
        TradeWorld trade;
        // The equipment requests beside the backpack's (87/0, 46/17, 46/29
        // answered; 46/8 and 49/x kept).
        EquipWorld equip;
        // The shortcut links: sent after the backpack, and the answers to
        // the client's add, delete and swap requests.
        ShortcutWorld shortcuts{0};
        // The learned talents, which the upgrade requests raise.
        SLearnedTalents talents;
        // The invested attribute points (const order) and the points left,
        // which the points requests (36/4 sub-code 2) change.
        int16_t invested[5] = {};
        uint16_t remainPoints = 5 * kSampleLevel;
        bool wolfHunted = false;
        bool wolfDead = false;
        // The wolf's pelt waits in the player's loot buffer from the
        // wolf's death until the player takes or gives it up (45/0).
        bool wolfLootHeld = false;
        // The key pads the password changes asked for (each shows the
        // digits in another order).
        uint32_t passwordPads = 0;
        // The missions the player still holds (the wolf hunt at the start).
        bool wolfHuntHeld = true;
        // The village round the player holds (0 none).
        uint16_t roundHeld = 0;
        bool elderSpawned = false;
        // The function bar's requests as sent (26/62, 28/1, 28/3, 56/22).
        std::vector<std::vector<uint8_t>> hudRequests;
        // The ferry guide by the spawn point, once the elder's talk ended.
        bool ferryGuide = false;
        // The den wolf came; it struck the player down, and a revive
        // request stands the player up again.
        bool denWolf = false;
        bool fallen = false;
        bool denWolfGone = false;
        // The backpack slot of the reduction scroll whose use started the
        // point reduction (-1: none); the applied reduction uses it up.
        int reductionSlot = -1;
        // The smith called, and its armour piece handed over.
        bool smith = false;
        bool smithArmour = false;
        // The crafter called.
        bool crafter = false;
        // The merger called; the levels the world has lowered on the items
        // of each backpack slot.
        bool merger = false;
        std::map<int, uint8_t> lowered;
        bool jeweller = false;
        bool repairer = false;
        bool grower = false;
        // The guild master called.
        bool guildMaster = false;
        // The mob handed over (the say line "mob").
        bool mobHandedOver = false;
        bool ownPetOut = false;
        bool petKeeper = false;
        // Bob, the echoes of chat lines and the black list (ChatWorld.h).
        ChatWorld chat;
        uint64_t lastUse = 0;
        // Bob's team and the team signs (TeamWorld.h).
        TeamWorld team;
        // The castle steward and castle 0's domestic affairs and finance
        // office (StewardWorld.h).
        StewardWorld domestic;
        // The gift keeper and the gift codes (GiftCodeWorld.h).
        GiftCodeWorld giftCodes;
        // The activity board's answers (ActivityWorld.h).
        ActivityWorld activities;
        // The road guide called for the pet evolution (the say line "evolve").
        bool petEvolver = false;
        // The quick question game and the score claims (QuizWorld.h).
        QuizWorld quiz;
        // The castle warden and his castle war (CastleWorld.h).
        CastleWorld castle;
        // The pact keeper and Ember's soul-pact game (SoulPactWorld.h).
        SoulPactWorld soulPact;
        // The jewel round and its claims (JewelRoundWorld.h).
        JewelRoundWorld jewelRound;
        // The jewel sniper and its claims (SniperWorld.h).
        SniperWorld sniper;
        // The hatch keeper and the pet hatching (PetHatchWorld.h).
        PetHatchWorld petHatch;
        // The second elder of the DNA key change (DnaWorld.h).
        bool keyElderHere = false;
        // The key smith (DeityKeyWorld.h).
        bool keySmithHere = false;
        // The social-network link's stored session (SocialNetworkWorld.h).
        SocialNetworkWorld socialNetwork;
        // The jewel king and its claims (JewelKingWorld.h).
        JewelKingWorld jewelKing;
    };
    struct SessionState {
        std::shared_ptr<Player> player;
        int closeSeen = 0;
        uint64_t since = 0;  // when the world first saw it (its age)
        // With tutorialSpawn: the handshake waits here while the client
        // plays the tutorial, and enters the world on the completion report.
        std::vector<uint8_t> tutorialHandshake;
        bool inTutorial = false;
        bool tutorialDone = false;
    };

    SessionState& SessionOf(uint64_t session);
    std::shared_ptr<Player> PlayerOf(uint64_t characterId);
    void ForgetIdlePlayers();

    Options m_options;
    std::map<uint64_t, std::shared_ptr<Player>> m_players;  // by character id
    std::map<uint64_t, SessionState> m_sessions;             // by session number
    std::shared_ptr<Player> m_pNewest;  // the character entered last
    uint64_t m_nUses = 0;               // counts the world's calls (the players' and sessions' ages)
};

}  // namespace testserver
