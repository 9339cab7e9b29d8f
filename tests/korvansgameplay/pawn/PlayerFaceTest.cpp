// The player's reader face (base/KPlayerFace.h): each reading answers the
// member it is named after, an empty face answers nothing, the main player's
// face follows KPlayerBase::s_pMainPlayer, and the face's header stays off
// the player's and the pawn's headers, which is what it is for.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameMessageTestSupport.h"
#include "GameScopes.h"
#include "HeaderReach.h"
#include "KSingletonScope.h"
#include "TestPaths.h"
#include "activity/PlayerActivityState.h"
#include "actors/ActorManager.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/KPlayerFace.h"
#include "base/MapRecords.h"
#include "base/SysFunctionManager.h"
#include "character/PlayerAttrManager.h"
#include "character/PlayerEntitleState.h"
#include "character/PlayerHeadInfo.h"
#include "crafting/CraftingMessages.h"
#include "crafting/ItemMergeMessages.h"
#include "deity/PlayerDeityState.h"
#include "guild/GuildManager.h"
#include "guild/PlayerGuildState.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemUseMessages.h"
#include "items/PlayerItemState.h"
#include "minigames/PlayerMiniGameState.h"
#include "missions/PlayerMissionState.h"
#include "particles/KEmitterActor.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBoxAnswers.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerBattle.h"
#include "pawn/PlayerEquipState.h"
#include "pawn/PlayerJobState.h"
#include "pawn/PlayerNamePlate.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/Skill.h"
#include "pawn/UnfixDBData.h"
#include "pets/PlayerPetState.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"
#include "team/PlayerTeamState.h"
#include "team/TeamManager.h"
#include "trade/NpcTradeMessages.h"
#include "trade/PlayerTradeState.h"
#include "trade/TradeMessages.h"

namespace {

// What a request answers and the messages it sends, the bridge's record
// cleared first: a request through the face and the same request of a twin
// player give equal pairs.
template <class Call>
auto AnswerAndSent(GameBridgeScope& bridge, Call call) {
    // The record is emptied before the call, not after it, so the pair holds just what this one
    // call sent. Without this, the twin's pair would also carry the messages of the call through
    // the face, and two equal requests would compare as different.
    bridge.Sent().Clear();
    // The answer is stored as an int, so the call has to return something that converts to one.
    // Callers wrap a void request in a lambda ending in return 0, which makes both sides' results
    // equal and leaves the comparison to the messages.
    const int result = call();
    // Class template deduction gives the pair value types, not references, so the first pair keeps
    // its own messages when a second call clears the bridge's record. The two calls can therefore
    // be written inside one EXPECT_EQ.
    return std::pair(result, bridge.Sent().Sent());
}

// A player whose every reading differs from the others and from 0, and whose
// two object ids (the player's server id and the pawn's) differ too.
void FillPlayer(KPlayerBase& player, SMapData& map) {
    // This is the player's own flag, which the member reading IsMainPlayer() answers. It is
    // separate from the static main-player pointer that MainPlayerScope sets: the tests of the
    // static readings set that pointer and leave this flag alone.
    player.m_bMainPlayer = 1;
    // The two ids have readings whose names differ just in the case of the last letter,
    // GetObjectId and GetObjectID. No byte of one id equals the byte at the same place in the
    // other, so a reading wired to the wrong member fails at once.
    player.m_qwObjectId = 0x1122334455667788ull;
    player.m_nObjectID = 0x0102030405060708ll;
    player.m_strName = u"Ayla";
    player.m_strNickName = u"Ayla the Bold";
    player.SetPlayerLev(37);
    // One stored number feeds three readings. With type 7 the test expects GetCharacterType 7,
    // GetRace 3 and GetGender 1; race and gender are not stored separately here, so changing this
    // value means changing those two expectations as well.
    player.SetCharacterType(7);
    player.SetCareer(12);
    player.SetPlayerJobLev(9);
    player.m_nCampMask = 2;
    player.m_qwGuildID = 0xABCDEF01ull;
    // All three coordinates have exact binary float forms and differ from each other. The test can
    // therefore compare them with EXPECT_EQ and would notice swapped axes.
    player.m_Pos = KVector3{10.5f, -20.25f, 3.0f};
    // The player stores the address of the caller's record, so the test can compare pointers. The
    // record has to exist for as long as a reading may follow it.
    player.m_pNowMapData = &map;
    // The amount is larger than 32 bits can hold. A reading narrowed to 32 unsigned bits would
    // answer 3197704724 instead, so this value also guards the width of GetGold.
    player.m_nGold = 123456789012ll;
    player.m_nSilver = 4321;
}

TEST(PlayerFace, EachReadingAnswersTheMemberItIsNamedAfter) {
    KPlayerBase player;
    SMapData map;
    FillPlayer(player, map);
    const KPlayerFace face(&player);
    // An ASSERT is used because the readings below mean nothing if the face did not take the
    // player: the test stops here instead of reporting one failure for each reading.
    ASSERT_TRUE(face);
    EXPECT_EQ(face.Get(), &player);
    EXPECT_EQ(face.IsMainPlayer(), 1);
    EXPECT_EQ(face.GetObjectId(), 0x1122334455667788ull);
    // The member was filled from a signed literal and the reading is compared with an unsigned
    // one. The top bit is clear, so both name the same number and no sign conversion is hidden by
    // the comparison.
    EXPECT_EQ(face.GetObjectID(), 0x0102030405060708ull);
    EXPECT_EQ(std::u16string(face.GetName().View()), u"Ayla");
    EXPECT_EQ(std::u16string(face.GetNickName().View()), u"Ayla the Bold");
    EXPECT_EQ(face.GetLev(), 37);
    EXPECT_EQ(face.GetCharacterType(), 7);
    // Race and gender are derived from the character type 7 set in FillPlayer; nothing else in the
    // filled player names them.
    EXPECT_EQ(face.GetRace(), 3);
    EXPECT_EQ(face.GetGender(), 1);
    EXPECT_EQ(face.GetCareer(), 12);
    EXPECT_EQ(face.GetJobLev(), 9);
    EXPECT_EQ(face.IsDead(), 0);  // no controller, so not in the die state
    EXPECT_EQ(face.GetCampMask(), 2u);
    EXPECT_EQ(face.GetGuildID(), 0xABCDEF01ull);
    EXPECT_EQ(face.GetPos().x, 10.5f);
    EXPECT_EQ(face.GetPos().y, -20.25f);
    EXPECT_EQ(face.GetPos().z, 3.0f);
    // The addresses are compared, so the reading has to hand out the player's own map record and
    // not a copy with equal contents.
    EXPECT_EQ(face.GetNowMapData(), &map);
    EXPECT_EQ(face.GetGold(), 123456789012ll);
    EXPECT_EQ(face.GetSilver(), 4321);
    // The readings follow the player, not a copy taken when the face was made.
    player.SetPlayerLev(38);
    player.m_strName = u"Bren";
    // The player was changed after the face was made, and the face is const. A face that cached
    // values at construction would still answer 37 and Ayla here.
    EXPECT_EQ(face.GetLev(), 38);
    EXPECT_EQ(std::u16string(face.GetName().View()), u"Bren");
}

TEST(PlayerFace, AnEmptyFaceAnswersNothing) {
    // A default-constructed face holds no player. Each reading below has to answer the empty value
    // of its type without following the null pointer; several later readings differ and answer -1
    // instead, which their own tests state.
    const KPlayerFace face;
    EXPECT_FALSE(face);
    EXPECT_EQ(face.Get(), nullptr);
    EXPECT_EQ(face.IsMainPlayer(), 0);
    EXPECT_EQ(face.GetObjectId(), 0u);
    EXPECT_EQ(face.GetObjectID(), 0u);
    // The name readings give back a string object even without a player, so callers may ask it for
    // IsEmpty or View without a null test first.
    EXPECT_TRUE(face.GetName().IsEmpty());
    EXPECT_TRUE(face.GetNickName().IsEmpty());
    EXPECT_EQ(face.GetLev(), 0);
    EXPECT_EQ(face.GetCharacterType(), 0);
    EXPECT_EQ(face.GetRace(), 0);
    EXPECT_EQ(face.GetGender(), 0);
    EXPECT_EQ(face.GetCareer(), 0);
    EXPECT_EQ(face.GetJobLev(), 0);
    EXPECT_EQ(face.IsDead(), 0);
    EXPECT_EQ(face.GetCampMask(), 0u);
    EXPECT_EQ(face.GetGuildID(), 0u);
    EXPECT_EQ(face.GetPos().x, 0.0f);
    EXPECT_EQ(face.GetPos().y, 0.0f);
    EXPECT_EQ(face.GetPos().z, 0.0f);
    EXPECT_EQ(face.GetNowMapData(), nullptr);
    EXPECT_EQ(face.GetGold(), 0);
    EXPECT_EQ(face.GetSilver(), 0);
}

TEST(PlayerFace, TheMainPlayersFaceFollowsTheMainPlayer) {
    KPlayerBase first;
    KPlayerBase second;
    first.SetPlayerLev(5);
    second.SetPlayerLev(6);
    MainPlayerScope main;
    // The scope was made without a player, so there is no main player yet and the static face is
    // empty. This is the starting point that the later Set calls are measured against.
    EXPECT_FALSE(KPlayerFace::MainPlayer());
    main.Set(&first);
    // MainPlayer() is asked anew after each Set. The face it returns stands for whoever is the
    // main player at that moment, so code that keeps such a face keeps that player and does not
    // follow a later change.
    EXPECT_EQ(KPlayerFace::MainPlayer().Get(), &first);
    EXPECT_EQ(KPlayerFace::MainPlayer().GetLev(), 5);
    EXPECT_EQ(KPlayerFace::IsMainPlayer(&first), 1);
    // Neither player had its own m_bMainPlayer flag set in this test, so the static reading must
    // decide by comparing the actor with the current main player, not by the flag on the player.
    EXPECT_EQ(KPlayerFace::IsMainPlayer(&second), 0);
    main.Set(&second);
    // Two faces made in different ways compare equal when they stand for the same player. Here one
    // comes from the main-player pointer and the other straight from the address of second.
    EXPECT_EQ(KPlayerFace::MainPlayer(), KPlayerFace(&second));
    EXPECT_EQ(KPlayerFace::MainPlayer().GetLev(), 6);
    EXPECT_EQ(KPlayerFace::IsMainPlayer(&first), 0);
    EXPECT_EQ(KPlayerFace::IsMainPlayer(&second), 1);
    // A null actor is asked about twice. Here a main player exists, so a plain pointer comparison
    // would already answer 0; the harder case follows once the main player is cleared.
    EXPECT_EQ(KPlayerFace::IsMainPlayer(nullptr), 0);
    // With the main player cleared, both pointers are null. A bare comparison would find null
    // equal to null and answer 1, so the reading needs its own test for null.
    main.Set(nullptr);
    EXPECT_EQ(KPlayerFace::IsMainPlayer(nullptr), 0);  // no main player is no actor's
}

// The controller, target and game-function flag readings answer the
// player's own, and nothing for an empty face.
TEST(PlayerFace, TheControllerTargetAndFlagReadingsAnswerThePlayers) {
    KPlayerBase player;
    KPlayerBase target;
    KPlayerController other;
    // The link between pawn and controller is made in both directions by two calls. The face's
    // readings start from the player, so SetController is the one they depend on; SetPawn gives
    // the controller its side of the link.
    other.SetPawn(&player);
    player.SetController(&other);
    player.m_pTargetPawn = &target;
    player.CreateUnfixDBData();  // the flag groups
    // The flag groups have to exist before a flag is written, which is why CreateUnfixDBData comes
    // first. Group 3, flag 24 is set and its neighbour 25 is left alone for the check below.
    player.SetGameFunctionFlag(3, 24, 1);
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetPlayerController(), &other);
    // The expected pointer is cast to the base type the reading returns, so both sides of the
    // comparison have the same type.
    EXPECT_EQ(face.GetController(), static_cast<KOrvansController*>(&other));
    EXPECT_EQ(face.GetMainController(), nullptr);  // another player's controller is not the main player's
    EXPECT_EQ(face.GetTargetPawn(), static_cast<KPawnBase*>(&target));
    EXPECT_EQ(face.GetGameFunctionFlag(3, 24), player.GetGameFunctionFlag(3, 24));
    // The comparison with the player above would also hold if both answered 0. This line proves
    // the flag was really read, and the next one proves that setting flag 24 did not set flag 25.
    EXPECT_NE(face.GetGameFunctionFlag(3, 24), 0);
    EXPECT_EQ(face.GetGameFunctionFlag(3, 25), 0);
    // A main controller is also a player controller, so after the swap the same object must come
    // back from both readings. The plain controller above came back from GetPlayerController alone
    // and gave null for the main one.
    KMainPlayerController own;
    own.SetPawn(&player);
    player.SetController(&own);
    EXPECT_EQ(face.GetMainController(), &own);
    EXPECT_EQ(face.GetPlayerController(), static_cast<KPlayerController*>(&own));
    // The links are cleared for two reasons: the readings must follow to null, and the local
    // controller is destroyed before the player, because locals go in reverse order of
    // declaration. The player must not be left holding a pointer to it.
    player.SetController(nullptr);
    player.m_pTargetPawn = nullptr;
    EXPECT_EQ(face.GetController(), nullptr);
    EXPECT_EQ(face.GetTargetPawn(), nullptr);

    const KPlayerFace empty;
    EXPECT_EQ(empty.GetController(), nullptr);
    EXPECT_EQ(empty.GetPlayerController(), nullptr);
    EXPECT_EQ(empty.GetMainController(), nullptr);
    EXPECT_EQ(empty.GetTargetPawn(), nullptr);
    EXPECT_EQ(empty.GetGameFunctionFlag(3, 24), 0);
}

// The branch is the player's own; only the main player leads, and only while
// the team says it leads.
TEST(PlayerFace, TheBranchAndLeaderReadingsAnswerThePlayers) {
    KSingletonScope singletons;
    KPlayerBase player;
    KPlayerBase other;
    player.m_nBranchNumber = 3;
    MainPlayerScope main;
    main.Set(&player);
    // A fresh manager gives the team flags a known start, and the singleton scope is declared
    // first so that it outlives the pointer taken here. The leader reading takes the team's state
    // from this manager and not from the player.
    CTeamManager* team = singletons.Fresh<CTeamManager>();
    team->m_bInTeam = 1;
    team->m_bLeader = 1;
    EXPECT_EQ(KPlayerFace(&player).GetBranchNumber(), 3);
    EXPECT_EQ(KPlayerFace(&other).GetBranchNumber(), 0);
    // Two conditions have to hold together: the player is the main player and the team's leader
    // flag is set. The next line breaks the first condition and the lines after it break the
    // second, each while the other still holds.
    EXPECT_EQ(KPlayerFace(&player).CheckPlayerIsLeader(), 1);
    EXPECT_EQ(KPlayerFace(&other).CheckPlayerIsLeader(), 0);  // not the main player
    // The player remains in the team; only the leader flag falls. The answer must turn to 0, so
    // being in a team is not enough to count as its leader.
    team->m_bLeader = 0;
    EXPECT_EQ(KPlayerFace(&player).CheckPlayerIsLeader(), 0);
    const KPlayerFace empty;
    EXPECT_EQ(empty.GetBranchNumber(), 0);
    EXPECT_EQ(empty.CheckPlayerIsLeader(), 0);
}

// The deity key readings find the player's own key and compose info by id.
TEST(PlayerFace, TheDeityKeyReadingsFindThePlayersKeys) {
    KPlayerBase player;
    player.DeityState().m_vecDeityKey.PushBack(SDeityKeyData{5, 2, 0, 0, 0});
    // The first value of a key is its id and the second its level: id 34 has level 7, which the
    // reading's byKeyLev is compared with below. The two keys differ in both, so picking the wrong
    // entry would show.
    player.DeityState().m_vecDeityKey.PushBack(SDeityKeyData{34, 7, 5, 0, 0});
    SComposeKeyInfo info;
    info.dwKeyID = 5;
    // Key 34 is listed here as a part of the compose info whose id is 5. The id 5 exists both as a
    // key and as compose info, while 34 exists as a key and as a part, but not as compose info of
    // its own.
    info.vecKeys.push_back({34, nullptr});
    player.DeityState().m_vecComposeKeyInfo.push_back(info);
    const KPlayerFace face(&player);
    // The pointer is tested with ASSERT first because a following line reads byKeyLev through it;
    // an EXPECT would let the test go on and dereference null.
    ASSERT_NE(face.GetDeityKeyByID(34), nullptr);
    EXPECT_EQ(face.GetDeityKeyByID(34), player.GetDeityKeyByID(34));
    EXPECT_EQ(face.GetDeityKeyByID(34)->byKeyLev, 7);
    EXPECT_EQ(face.GetDeityKeyByID(6), nullptr);
    ASSERT_NE(face.GetComposeKeyInfoByID(5), nullptr);
    EXPECT_EQ(face.GetComposeKeyInfoByID(5), player.GetComposeKeyInfoByID(5));
    // The look-up goes by dwKeyID of the record and does not search the parts inside vecKeys. That
    // is why 34 finds nothing here although GetDeityKeyByID finds it.
    EXPECT_EQ(face.GetComposeKeyInfoByID(34), nullptr);
    const KPlayerFace empty;
    EXPECT_EQ(empty.GetDeityKeyByID(34), nullptr);
    EXPECT_EQ(empty.GetComposeKeyInfoByID(5), nullptr);
}

// The face of an actor is a player's only when the actor is one.
TEST(PlayerFace, TheFaceOfAnActorIsAPlayersOnly) {
    KPlayerBase player;
    KNPCBase npc;
    EXPECT_EQ(KPlayerFace::Of(&player).Get(), &player);
    // Of accepts an actor of either kind and gives an empty face for one that is not a player.
    // Callers can thus go on with the readings and get empty answers, without testing the actor's
    // class themselves.
    EXPECT_FALSE(KPlayerFace::Of(&npc));
    EXPECT_FALSE(KPlayerFace::Of(nullptr));
}

// The item areas, the worn items, life and mana, and the confirmation-box
// flag with its callback answer the player's own; an empty face answers
// nothing and changes nothing.
TEST(PlayerFace, TheItemAndBoxReadingsAnswerThePlayers) {
    KPlayerBase player;
    const KPlayerFace face(&player);
    CItemAreaMain* backpack = face.GetItemAreaMain();
    ASSERT_NE(backpack, nullptr);
    EXPECT_EQ(backpack, player.GetItemAreaMain());
    EXPECT_EQ(face.GetStorageArea(), player.GetStorageArea());
    // Backpack and storage are handed out as the same kind of pointer, so swapping them would
    // still compile. Requiring them to differ keeps the two readings apart.
    EXPECT_NE(face.GetStorageArea(), backpack);
    // The positions cover the first place, one inside, the last valid place, one past the end and
    // a negative one. Both the answer and the output pointer are compared, so a refused position
    // must leave the same pointer as the player's own call does.
    for (int32_t position : {0, 5, KPlayerBase::kDollPositions - 1, KPlayerBase::kDollPositions, -1}) {
        CCompItemData* fromFace = nullptr;
        CCompItemData* fromPlayer = nullptr;
        EXPECT_EQ(face.GetDollEquip(position, fromFace), player.GetDollEquip(position, fromPlayer)) << position;
        EXPECT_EQ(fromFace, fromPlayer) << position;
    }
    EXPECT_EQ(face.GetHP(), player.GetHP());
    EXPECT_EQ(face.GetMP(), player.GetMP());

    // The setters of the face are const members: they change the player the face stands for, not
    // the face. The effect is therefore looked for on the player's member first and through the
    // reading second.
    face.SetMessageBoxPending(1);
    EXPECT_EQ(player.m_bConfirmBoxOpen, 1);
    EXPECT_EQ(face.IsMessageBoxEngaged(), 1);
    // The bonus-quest question answered No: the player's callback clears the
    // flag and sends nothing.
    KPlayerFace::MessageDlgCallBack(&player, 16, 31, nullptr, 0);
    // The callback is a static function that receives the player as an argument, so the result is
    // visible on the player. The flag was 1 just before, which is what makes this 0 meaningful.
    EXPECT_EQ(player.m_bConfirmBoxOpen, 0);
    EXPECT_EQ(face.IsMessageBoxEngaged(), 0);

    const KPlayerFace empty;
    EXPECT_EQ(empty.GetItemAreaMain(), nullptr);
    EXPECT_EQ(empty.GetStorageArea(), nullptr);
    CCompItemData record;
    // The output pointer starts at a real record so that the null afterwards proves it was
    // written. GetDollEquip on an empty face answers -1 and also clears its output, unlike many
    // other readings that leave their outputs as they were.
    CCompItemData* worn = &record;
    EXPECT_EQ(empty.GetDollEquip(0, worn), -1);
    EXPECT_EQ(worn, nullptr);
    EXPECT_EQ(empty.GetHP(), 0);
    EXPECT_EQ(empty.GetMP(), 0);
    empty.SetMessageBoxPending(1);
    // The set call before this had no player to store the flag on, so reading it back must give 0.
    // Nothing may be kept inside the face itself.
    EXPECT_EQ(empty.IsMessageBoxEngaged(), 0);
    // This call has no result to compare. It is here to run the path without a player, which has
    // to return without following the null pointer.
    empty.ToggleNpcFuncView(2, 1, 1);
}

// The headers the face's header reaches through the game and engine
// libraries' include folders: none of them may be the player's or the pawn's.
TEST(PlayerFace, TheFacesHeaderReachesNeitherThePlayerNorThePawn) {
    // The folder is used in the failure text alone, where it tells which source tree was searched
    // when the header could not be read.
    const std::filesystem::path root = KorvansSourceDir();
    const std::set<std::string> seen = HeadersReachedFrom("base/KPlayerFace.h", LibraryIncludeFolders());
    // If the header were not found, the set would be empty and the three EXPECT_FALSE lines would
    // pass without having tested anything. Requiring a header that the face is known to reach
    // shows that the walk really happened.
    ASSERT_TRUE(seen.count("core/KBasicString.h")) << "the face's header was not read under " << root;
    // The walk gathers headers reached indirectly too, so adding an include to some header that
    // the face already uses can make this fail. The names are written as they stand in the include
    // lines, with their folder.
    EXPECT_FALSE(seen.count("pawn/KPlayerBase.h"));
    EXPECT_FALSE(seen.count("pawn/KPawnBase.h"));
    EXPECT_FALSE(seen.count("actors/KActor.h"));
}

// The face stands in base and its readings are answered by the pawn's table,
// which the program sets when it loads (no test sets it). Without the table
// (only while static objects are made) a reading answers as value-initialised
// and a call does nothing, whatever the player.
TEST(PlayerFace, ThePawnsTableAnswersTheFaceFromTheStart) {
    // The table must be there before the test takes it away. If it were null at this point, the
    // reading of level 12 and the put-back below would prove nothing, so the test stops.
    ASSERT_NE(KPlayerFace::s_pAnswers, nullptr);
    KPlayerBase player;
    player.m_strName = u"Aldwin";
    player.SetPlayerLev(12);
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetLev(), 12);

    // The exchange stores null and hands back the old table in one step, so the address needed for
    // putting it back cannot be lost. The pointer is static and shared by all faces, not just the
    // one in this test.
    const SPlayerFaceAnswers* answers = std::exchange(KPlayerFace::s_pAnswers, nullptr);
    // The readings without a table are kept in locals and judged after the table is back. No
    // expectation runs, and no failure text is built, while the faces are cut off.
    const uint8_t lev = face.GetLev();
    const bool nameEmpty = face.GetName().IsEmpty();
    const KVector3 pos = face.GetPos();
    // Even turning the player into its pawn goes through the table. The face's header does not
    // know the player's class, so it cannot convert the pointer by itself, and without the table
    // it answers null.
    KPawnBase* const pawn = face.AsPawn();
    const bool mainFace = static_cast<bool>(KPlayerFace::MainPlayer());
    face.SetChatRoomId(7);
    // The put-back comes before the first expectation. The pointer is static, so leaving it null
    // would make the faces in later tests of this program answer nothing.
    KPlayerFace::s_pAnswers = answers;
    EXPECT_EQ(lev, 0);
    EXPECT_TRUE(nameEmpty);
    EXPECT_EQ(pos, KVector3{});
    EXPECT_EQ(pawn, nullptr);
    EXPECT_FALSE(mainFace);
    // Room 7 was set while the table was gone. The member still holds its starting value -1, which
    // shows that the call was dropped and not stored for later.
    EXPECT_EQ(player.m_nChatRoomId, -1);
    EXPECT_EQ(face.GetName(), player.m_strName);
}

// The chat room and the waiting prizes (read by the mail, chat, activity and
// furniture areas) answer the player's members, the room is set on the
// player, and an empty face answers 0 and sets nothing.
TEST(PlayerFace, TheChatRoomAndPrizeReadingsAnswerThePlayers) {
    KPlayerBase player;
    const KPlayerFace face(&player);
    // A player who has entered no room answers -1, while an empty face answers 0, as the end of
    // this test shows. Code that asks whether there is a room has to deal with both values.
    EXPECT_EQ(face.GetChatRoomId(), -1);  // no room entered yet
    face.SetChatRoomId(42);
    EXPECT_EQ(player.m_nChatRoomId, 42);
    // The first half of the test wrote through the face and looked at the member; this half writes
    // the member and looks through the face. Together they show that both directions use the same
    // field.
    player.m_nChatRoomId = 7;
    EXPECT_EQ(face.GetChatRoomId(), 7);
    player.m_nPrizeSize = 3;
    EXPECT_EQ(face.GetPrizeSize(), 3);

    const KPlayerFace empty;
    empty.SetChatRoomId(5);
    EXPECT_EQ(empty.GetChatRoomId(), 0);
    EXPECT_EQ(empty.GetPrizeSize(), 0);
}

// The readings of the team, guild, NPC, country-war and trade windows answer
// the player's own: the command and money checks with their refusals, the
// loot decision refused by the player's state, the guild state and badge, the
// exploit rank, the bonus points and the PvP value; an
// empty face answers 0 or null, sends nothing and changes nothing.
TEST(PlayerFace, TheTeamGuildNpcAndTradeReadingsAnswerThePlayers) {
    KPlayerBase player;
    const KPlayerFace face(&player);
    // Bit n of the mask forbids command n. Bits 6 and 19 give 0x40 plus 0x80000, which is 0x80040;
    // command 20 has a clear bit and is allowed.
    player.m_qwForbiddenCommands = uint64_t(1) << 6 | uint64_t(1) << 19;
    // Commands -1 and 64 lie just outside the 64 bits of the mask, where a plain shift would be
    // undefined in C++. For them the test asks for agreement with the player's static check, whose
    // answer is turned into 1 or 0 first.
    for (int32_t command : {6, 19, 20, 0, -1, 64})
        EXPECT_EQ(face.CheckIsLegalCommand(command), KPlayerBase::CheckIsLegalCommand(&player, command) ? 1 : 0)
            << command;
    // These two fixed answers tie the loop down: without them, a face and a player that both
    // answered the same wrong value would pass.
    EXPECT_EQ(face.CheckIsLegalCommand(19), 0);
    EXPECT_EQ(face.CheckIsLegalCommand(20), 1);
    // Command 6 (the loot decision) is forbidden: both refuse it.
    EXPECT_EQ(face.C2SDecideNonPack(0, 1, 77, 2, 0), -1);
    // The refusal is -1 for a player whose command is forbidden, but 0 for an empty face further
    // down. The two answers tell a refused request from a face with nobody behind it.
    EXPECT_EQ(face.C2SDecideNonPack(0, 1, 77, 2, 0), player.C2SDecideNonPack(0, 1, 77, 2, 0));

    // Gold and silver get different amounts so that the kind argument matters. An amount of 60
    // would be covered by the gold of 100 but not by the silver of 40.
    player.m_nGold = 100;
    player.m_nSilver = 40;
    struct SGoldCase {
        int64_t amount;
        int32_t strict;
        int32_t goldType;
    };
    // The cases sit on the limits: 100 and 101 around the gold, 40 and 41 around the silver, where
    // goldType 0 means gold and 1 silver. The strict flag and a negative amount are compared with
    // whatever the player itself answers.
    for (const SGoldCase& c : {SGoldCase{100, 0, 0}, SGoldCase{101, 0, 0}, SGoldCase{60, 1, 0}, SGoldCase{40, 0, 1},
                               SGoldCase{41, 0, 1}, SGoldCase{-1, 1, 1}}) {
        // Both outputs start at -7, a value no purse here holds. If one side wrote its output and
        // the other did not, the comparison below would catch it even when the returned answers
        // agree.
        int64_t fromFace = -7;
        int64_t fromPlayer = -7;
        EXPECT_EQ(face.CheckSufficientGoldByGoldType(c.amount, &fromFace, c.strict, c.goldType),
                  player.CheckSufficientGoldByGoldType(c.amount, &fromPlayer, c.strict, c.goldType))
            << c.amount << " " << c.goldType;
        EXPECT_EQ(fromFace, fromPlayer) << c.amount << " " << c.goldType;
    }
    // The output pointer may be null when the caller wants the answer alone. Kind 1 looks at the
    // silver of 40, so 40 is enough and 41 is not, although the gold of 100 would cover both.
    EXPECT_EQ(face.CheckSufficientGoldByGoldType(40, nullptr, 0, 1), 1);
    EXPECT_EQ(face.CheckSufficientGoldByGoldType(41, nullptr, 0, 1), 0);

    // The state is handed out as a pointer to the player's own object, so a write through it, as
    // on the next line, lands on the player. The ASSERT also makes sure that this pointer is not
    // null before it is used.
    ASSERT_EQ(face.GuildState(), &player.GuildState());
    face.GuildState()->m_bInGuild = 1;
    EXPECT_EQ(player.GuildState().m_bInGuild, 1);
    SGuildIcon badge;
    player.m_pGuildIconRecord = &badge;
    EXPECT_EQ(face.GetGuildIconRecord(), &badge);
    // A record the guild manager does not hold names no texture.
    EXPECT_EQ(face.GetGuildCapeIcon(), player.GetGuildCapeIcon());
    EXPECT_EQ(face.GetGuildCapeIcon(), nullptr);
    // The badge is a local declared after the player and so is destroyed first. Clearing the
    // pointer keeps the player from holding the address of a record that is gone.
    player.m_pGuildIconRecord = nullptr;

    player.m_byExploitRank = 5;
    player.m_nBonus = 2345;
    EXPECT_EQ(face.GetExploitRank(), 5);
    EXPECT_EQ(face.GetBonus(), 2345);

    // The PvP value is the player's, held to +-10,000 as the player holds it.
    face.SetPVPInfo(-345);
    // The member is read through the player first, so the write is proven on the player's side
    // before the face's own reading is trusted to show it.
    EXPECT_EQ(player.GetPVPInfo(), -345);
    EXPECT_EQ(face.GetPVPInfo(), -345);
    // The input 12000 lies past the limit, so the stored value is 10000. Two checks follow: the
    // face agrees with the player, and the value is the limit itself and not the number passed in.
    face.SetPVPInfo(12000);
    EXPECT_EQ(face.GetPVPInfo(), player.GetPVPInfo());
    EXPECT_EQ(face.GetPVPInfo(), 10000);
    // The free function of the same name makes the plate if the player has none yet. Whichever
    // side of the comparison runs first, the second must get the plate that the first one made.
    EXPECT_EQ(face.GetPlayerHeadInfo(), GetPlayerHeadInfo(player));

    const KPlayerFace empty;
    // Command 20 was allowed for the player above, yet an empty face answers 0. Having nobody to
    // act for counts as not allowed.
    EXPECT_EQ(empty.CheckIsLegalCommand(20), 0);
    EXPECT_EQ(empty.C2SDecideNonPack(0, 1, 77, 2, 0), 0);
    // An amount of 0 is asked on purpose: any purse would cover it, so the 0 answered here comes
    // from the missing player and not from a lack of money.
    EXPECT_EQ(empty.CheckSufficientGoldByGoldType(0, nullptr, 0, 0), 0);
    EXPECT_EQ(empty.GuildState(), nullptr);
    EXPECT_EQ(empty.GetGuildCapeIcon(), nullptr);
    EXPECT_EQ(empty.GetGuildIconRecord(), nullptr);
    EXPECT_EQ(empty.GetExploitRank(), 0);
    EXPECT_EQ(empty.GetBonus(), 0);
    empty.SetPVPInfo(5);
    EXPECT_EQ(empty.GetPVPInfo(), 0);
    EXPECT_EQ(empty.GetPlayerHeadInfo(), nullptr);
}

// The missions' and the tutorial's readings answer the player's own mission
// lists and records; an empty face answers nothing and moves nothing.
TEST(PlayerFace, TheMissionReadingsAnswerThePlayers) {
    KPlayerBase player;
    const KPlayerFace face(&player);
    ASSERT_EQ(face.MissionState(), &player.MissionState());
    // Mission 77 goes into slot 2 of list 1, not into the first list, so CheckMissionID has to
    // search beyond list 0 to find it.
    player.MissionState().m_arrMissionData[1].wMissionID[2] = 77;
    // The follow state lives in a list of its own: the record says mission 91 has state 4. Mission
    // 77 is accepted but has no such record, so its follow state reads 0, and the two stores must
    // not be mixed up.
    player.MissionState().m_vecFollowMissionState.push_back(SFollowMissionState{91, 4});
    EXPECT_EQ(face.CheckMissionID(77), 1);
    EXPECT_EQ(face.CheckMissionID(78), 0);
    EXPECT_EQ(face.GetFollowMissionState(91), 4);
    EXPECT_EQ(face.GetFollowMissionState(77), 0);
    EXPECT_EQ(face.GetUnfixMissionDataExt(0), nullptr);
    // emplace_back returns a reference to the new record, whose kind is set in the same statement.
    // The same question answered null just before, so the pointer that follows comes from this
    // record.
    player.MissionState().m_vecUnfixMissionData.emplace_back().byKind = 0;
    // The reading points into the player's vector. It stays valid until the vector grows or is
    // rebuilt, so callers should use it at once and not keep it.
    EXPECT_EQ(face.GetUnfixMissionDataExt(0), &player.MissionState().m_vecUnfixMissionData[0].sExt);
    EXPECT_EQ(face.GetUnfixMissionDataExt(1), nullptr);
    EXPECT_EQ(face.GetMissionBonusInterval(), player.GetMissionBonusInterval());
    EXPECT_EQ(face.GetBonusRemunration(3, 0), player.GetBonusRemunration(3, 0));
    EXPECT_EQ(face.GetMissionBonus(250), player.GetMissionBonus(250));
    EXPECT_EQ(face.AsPawn(), static_cast<KPawnBase*>(&player));
    EXPECT_EQ(face.AsActor(), static_cast<KActor*>(&player));
    EXPECT_EQ(face.GetPlayerShortcut(), player.GetPlayerShortcut());
    // The quest's requirements are the main player's only: another player
    // answers 0 and the state stays as it was; the main player refuses
    // quest 0.
    SMissionRequireState state;
    // The 5 is a marker that a filled-in result would overwrite. It is looked at again after the
    // main player's refusal and after the empty face, so one marker covers all the calls that must
    // leave the state alone.
    state.nOverallState = 5;
    EXPECT_EQ(face.QueryMissionCompleteByQuest(0, nullptr, state), 0);
    EXPECT_EQ(state.nOverallState, 5);
    {
        // The inner block limits how long this player is the main player. The call before it needs
        // a player who is not, and gets 0; the same question inside the block gets -1.
        MainPlayerScope main(&player);
        EXPECT_EQ(KPlayerFace::MainPlayer().QueryMissionCompleteByQuest(0, nullptr, state), -1);
    }

    const KPlayerFace empty;
    EXPECT_EQ(empty.MissionState(), nullptr);
    EXPECT_EQ(empty.CheckMissionID(77), 0);
    EXPECT_EQ(empty.GetFollowMissionState(91), 0);
    EXPECT_EQ(empty.GetUnfixMissionDataExt(0), nullptr);
    EXPECT_EQ(empty.GetMissionBonusInterval(), 0);
    // An empty face answers -1, the same as a refused quest, and not the 0 that a player other
    // than the main one gives. Mission 77 is accepted by the player, which shows that the empty
    // face does not reach that player.
    EXPECT_EQ(empty.QueryMissionCompleteByQuest(77, nullptr, state), -1);
    EXPECT_EQ(state.nOverallState, 5);
    EXPECT_EQ(empty.GetBonusRemunration(3, 0), 0);
    EXPECT_EQ(empty.GetMissionBonus(250), 0u);
    EXPECT_EQ(empty.AsPawn(), nullptr);
    EXPECT_EQ(empty.AsActor(), nullptr);
    EXPECT_EQ(empty.GetPlayerShortcut(), nullptr);
    // The line starts with text so that an added or cleared line would show. The compose call on
    // an empty face must answer -1 and leave the text as it is.
    KBasicString line(u"kept");
    EXPECT_EQ(empty.ComposeMissionCompleteByQuest(line, 77, SMissionRequireEntry{}, 0, -1), -1);
    EXPECT_EQ(std::u16string(line.View()), u"kept");
    // These two calls give no result. They must return without a player to move and without a
    // controller to ask, even when the zoom is handed a real player as its target.
    empty.GotoDestination(3, 10, 20);
    empty.StartZoomOut(&player, 0.0f);
}

// The engine, options, login, bridge, ui and pawn readers: the player as its
// pawn and its actor, its chat room, its player state, its influence
// words, its effects' actor and its shortcut bar; an empty face answers
// null, no room (0), 0 and null.
TEST(PlayerFace, ThePawnReadersAnswerThePlayersPawnRoomStateInfluenceAndBar) {
    KPlayerBase player;
    player.m_nChatRoomId = 4097;
    player.m_nPlayerStateId = 12;
    // The two influence words have no byte in common, so a mix-up of the words or a reading cut
    // short would show.
    player.m_adwInfluence[0] = 0x01020304u;
    player.m_adwInfluence[1] = 0xA0B0C0D0u;
    KSkeletalMeshActor mesh;
    player.m_pSkeletalMeshActor = &mesh;
    const KPlayerFace face(&player);
    EXPECT_EQ(face.AsPawn(), static_cast<KPawnBase*>(&player));
    EXPECT_EQ(face.AsActor(), static_cast<KActor*>(&player));
    EXPECT_EQ(face.GetChatRoomId(), 4097);
    EXPECT_EQ(face.GetPlayerStateId(), 12);
    EXPECT_EQ(face.GetInfluence(0), 0x01020304u);
    EXPECT_EQ(face.GetInfluence(1), 0xA0B0C0D0u);
    // There are two words, so index 2 is the first one past the end and -1 lies before the start.
    // Both answer 0 and do not read neighbouring memory.
    EXPECT_EQ(face.GetInfluence(2), 0u);
    EXPECT_EQ(face.GetInfluence(-1), 0u);
    EXPECT_EQ(face.GetSkeletalMeshActor(), &mesh);
    // The bar must exist before the comparison, because two null pointers would also be equal and
    // would prove nothing about the reading.
    ASSERT_NE(player.GetPlayerShortcut(), nullptr);
    EXPECT_EQ(face.GetPlayerShortcut(), player.GetPlayerShortcut());

    const KPlayerFace empty;
    EXPECT_EQ(empty.AsPawn(), nullptr);
    EXPECT_EQ(empty.AsActor(), nullptr);
    // An empty face answers 0 here, while a player outside any room has -1 in this member. The
    // value 4097 read above shows that the 0 comes from the empty face.
    EXPECT_EQ(empty.GetChatRoomId(), 0);
    EXPECT_EQ(empty.GetPlayerStateId(), 0);
    EXPECT_EQ(empty.GetInfluence(0), 0u);
    EXPECT_EQ(empty.GetSkeletalMeshActor(), nullptr);
    EXPECT_EQ(empty.GetPlayerShortcut(), nullptr);
}

// The readings of the head-up bars, the character pages, the skills, the
// world and the scripts answer the player's own (its experience, item
// cool-downs, accepted missions, stall look, battleground score, bonus
// points), its skill area's and titles' states and the mall request it
// queues; an empty face answers 0 and null.
TEST(PlayerFace, TheBarSkillAndScriptReadingsAnswerThePlayers) {
    KPlayerBase player;
    player.SetPlayerExp(4100);
    player.m_nMaxExp = 5200;
    player.SetPlayerJobExp(610);
    player.JobState().m_nMaxJobExp = 720;
    // The cool-down is stored under the item id: item 812 has 2.5 seconds left. The table below
    // also asks for 813, which has no entry and must answer 0.
    player.ItemState().m_vecItemCoolDown.PushBack(SItemCoolDownEntry{812, 2.5f});
    // Two slots of list 0 are filled, with gaps before and between them. The accepted count must
    // be 2, so it has to count used slots and cannot stop at the first empty one.
    player.GetMissionData(0)->wMissionID[3] = 41;
    player.GetMissionData(0)->wMissionID[7] = 42;
    player.TeamState().m_dwBattleScore = 930;
    player.m_CharRecord.dwBonusPoint = 77;
    player.SetStallState(3);
    // Each row pairs a reading with its expected value. The lambdas capture nothing and so convert
    // to plain function pointers, and double holds the whole numbers here as well as 2.5 exactly,
    // so one table can serve readings of different types.
    struct Reading {
        const char* name;
        double (*read)(const KPlayerFace&);
        double expected;
    } const readings[] = {
        {"GetExp", [](const KPlayerFace& f) { return double(f.GetExp()); }, 4100},
        {"GetMaxExp", [](const KPlayerFace& f) { return double(f.GetMaxExp()); }, 5200},
        {"GetJobExp", [](const KPlayerFace& f) { return double(f.GetJobExp()); }, 610},
        {"GetMaxJobExp", [](const KPlayerFace& f) { return double(f.GetMaxJobExp()); }, 720},
        {"GetItemCoolDown", [](const KPlayerFace& f) { return double(f.GetItemCoolDown(812)); }, 2.5},
        {"GetItemCoolDown of another item", [](const KPlayerFace& f) { return double(f.GetItemCoolDown(813)); }, 0},
        {"GetMissionAcceptNum", [](const KPlayerFace& f) { return double(f.GetMissionAcceptNum(0)); }, 2},
        {"GetMissionAcceptNum of an empty list", [](const KPlayerFace& f) { return double(f.GetMissionAcceptNum(1)); },
         0},
        {"GetBattleScore", [](const KPlayerFace& f) { return double(f.GetBattleScore()); }, 930},
        {"GetBonusPoint", [](const KPlayerFace& f) { return double(f.GetBonusPoint()); }, 77},
        {"GetStallState", [](const KPlayerFace& f) { return double(f.GetStallState()); }, 3},
    };
    const KPlayerFace face(&player);
    const KPlayerFace empty;
    // The same row is run against the player's face and against the empty one, so a reading added
    // to the table gets both checks at once. The name is printed because the failing line alone
    // would not tell which row it was.
    for (const Reading& r : readings) {
        EXPECT_EQ(r.read(face), r.expected) << r.name;
        EXPECT_EQ(r.read(empty), 0.0) << r.name << " of an empty face";
    }
    EXPECT_EQ(face.SkillAreaState(), &player.SkillAreaState());
    EXPECT_EQ(face.EntitleState(), &player.EntitleState());
    EXPECT_EQ(empty.SkillAreaState(), nullptr);
    EXPECT_EQ(empty.EntitleState(), nullptr);

    // The count is taken before the call, so the new request is found at that index whatever the
    // queue held already.
    const int32_t queued = player.ItemState().m_vecIBShopRequest.Count();
    face.C2SIBShopNewSession_NewIB(3);
    // The ASSERT guards the next line, which reads the entry at the old count. If nothing had been
    // queued, that index would lie past the end of the list.
    ASSERT_EQ(player.ItemState().m_vecIBShopRequest.Count(), queued + 1);
    EXPECT_EQ(player.ItemState().m_vecIBShopRequest[queued].nFuncType, 3);
    EXPECT_EQ(empty.C2SIBShopNewSession_NewIB(3), 0);
}

// items: the item windows' readings answer the player's own, their calls
// send what the player's own calls send, and an empty face answers 0 or
// null, leaves the gold it is asked for as it is and sends nothing.
TEST(PlayerFace, TheItemWindowReadingsAndCallsAnswerThePlayers) {
    GameBridgeScope bridge;
    KPlayerBase player;
    KPlayerBase twin;
    // Player and twin get the same setup because a request can change its sender. Running both
    // requests on one player would make the second start from a different state than the first.
    for (KPlayerBase* each : {&player, &twin}) {
        each->ItemState().m_vecPaymentUnbind.PushBack(SPaymentUnbindData{3, 0, 77});
        each->ItemState().m_vecTimeLimitTicket.PushBack(STimeLimitTicketData{4, 0, 88});
        each->CreateUnfixDBData();  // the flag groups
        each->SetGameFunctionFlag(5, 18, 1);
        // The single bit at place 5 forbids command 5 and leaves 6 allowed, which the checks on
        // these two commands below rely on.
        each->m_qwForbiddenCommands = 1ull << 5;
        each->m_nGold = 500;
        each->m_nSilver = 70;
    }
    const KPlayerFace face(&player);
    // The pointer is tested before dwEndHour is read through it. Index 0 is the one record pushed
    // above, so index 1 is already past the end and gives null.
    ASSERT_NE(face.GetPaymentUnbindData(0), nullptr);
    EXPECT_EQ(face.GetPaymentUnbindData(0), player.GetPaymentUnbindData(0));
    EXPECT_EQ(face.GetPaymentUnbindData(0)->dwEndHour, 77u);
    EXPECT_EQ(face.GetPaymentUnbindData(1), nullptr);
    ASSERT_NE(face.GetTimeLimitTicketData(0), nullptr);
    EXPECT_EQ(face.GetTimeLimitTicketData(0), player.GetTimeLimitTicketData(0));
    EXPECT_EQ(face.GetTimeLimitTicketData(0)->dwEndMinute, 88u);
    EXPECT_EQ(face.GetTimeLimitTicketData(-1), nullptr);
    EXPECT_EQ(face.GetEquipLowerLevData(0, 0), player.GetEquipLowerLevData(0, 0));
    EXPECT_EQ(face.IsEnalbeIBBackpack(), 1);
    // The two page counts are given as fixed numbers, 1 in use and 3 disabled, so this part does
    // not rest on comparing the face with the player alone.
    EXPECT_EQ(face.GetIBBackpackPageNum(), 1);
    EXPECT_EQ(face.GetIBBackpackPageNum_Disabled(), 3);
    EXPECT_EQ(face.GetIBBackpackEmptyGridNum(), player.GetIBBackpackEmptyGridNum());
    // The line above would also pass if both sides answered 0. Requiring a count other than 0
    // shows that there was a real grid to count.
    EXPECT_NE(face.GetIBBackpackEmptyGridNum(), 0);
    EXPECT_EQ(face.GetIBBackpackEmptyItemNum_AssignItemID(7), player.GetIBBackpackEmptyItemNum_AssignItemID(7));
    EXPECT_EQ(face.CheckIsLegalCommand(5), 0);
    EXPECT_EQ(face.CheckIsLegalCommand(6), 1);
    int64_t money = 0;
    // The result arrives through the reference, and the return value says whether it was written.
    // Kind 1 gives the silver of 70 and kind 0 the gold of 500; reading silver first makes the
    // second write visible.
    EXPECT_EQ(face.GetGoldByGoldType(money, 1), 1);
    EXPECT_EQ(money, 70);
    EXPECT_EQ(face.GetGoldByGoldType(money, 0), 1);
    EXPECT_EQ(money, 500);
    // Each purse is tried at its exact amount and one above: 70 and 71 for the silver, 500 and 501
    // for the gold. The amounts also cross over, so using the wrong purse for a kind would show.
    for (int32_t goldType : {0, 1})
        for (int64_t amount : {70, 71, 500, 501})
            EXPECT_EQ(face.CheckSufficientGoldByGoldType(amount, nullptr, 0, goldType),
                      player.CheckSufficientGoldByGoldType(amount, nullptr, 0, goldType))
                << goldType << " " << amount;
    EXPECT_EQ(face.GetPawnHeight(), player.GetPawnHeight());
    face.ShowItemResponseError(18, 11, 9, 4);
    // The four arguments differ from each other, so the stored report also proves that they were
    // passed on in the right order.
    EXPECT_EQ(player.ItemState().m_LastItemResponse, (SItemResponseReport{18, 11, 9, 4}));

    // Each call through the face sends what the same call of the twin sends.
    auto sent = [&](auto call) { return AnswerAndSent(bridge, call); };
    SItemMergeRequest merge;
    // This request returns nothing, so both lambdas end with return 0 and the comparison rests on
    // the messages alone.
    EXPECT_EQ(sent([&] { face.C2SUpdateBackpackPage(1); return 0; }),
              sent([&] { twin.C2SUpdateBackpackPage(1); return 0; }));
    EXPECT_EQ(sent([&] { return face.C2SMovePackItem(7, 3, 9, 4); }),
              sent([&] { return twin.C2SMovePackItem(7, 3, 9, 4); }));
    const auto sort = sent([&] { return face.C2SSortPackItem(2); });
    EXPECT_EQ(sort, sent([&] { return twin.C2SSortPackItem(2); }));
    // Two calls that both sent nothing would also compare equal. Counting one message shows that
    // the sort request really left, on the twin as well because the pairs are equal.
    EXPECT_EQ(sort.second.size(), 1u) << "the sort request goes out";
    EXPECT_EQ(sent([&] { return face.ProcDropItem(7, 3, 1); }), sent([&] { return twin.ProcDropItem(7, 3, 1); }));
    EXPECT_EQ(sent([&] { return face.C2SItemMerge(merge); }), sent([&] { return twin.C2SItemMerge(merge); }));
    EXPECT_EQ(sent([&] { return face.C2SMoveStorageItem(7, 1, 2, 1); }),
              sent([&] { return twin.C2SMoveStorageItem(7, 1, 2, 1); }));

    const KPlayerFace empty;
    // The record is cleared once here and looked at once at the end of the test. The calls of the
    // empty face between the two must leave it empty, so a single check covers them together.
    bridge.Sent().Clear();
    EXPECT_EQ(empty.GetPaymentUnbindData(0), nullptr);
    EXPECT_EQ(empty.GetTimeLimitTicketData(0), nullptr);
    EXPECT_EQ(empty.GetEquipLowerLevData(0, 0), nullptr);
    EXPECT_EQ(empty.IsEnalbeIBBackpack(), 0);
    EXPECT_EQ(empty.GetIBBackpackPageNum(), 0);
    EXPECT_EQ(empty.GetIBBackpackPageNum_Disabled(), 0);
    EXPECT_EQ(empty.GetIBBackpackEmptyGridNum(), 0);
    EXPECT_EQ(empty.GetIBBackpackEmptyItemNum_AssignItemID(7), 0);
    EXPECT_EQ(empty.CheckIsLegalCommand(6), 0);
    // The marker 12 shows whether the reference was written. The answer 0 together with the
    // untouched 12 tells the caller that no amount was given, which is different from having 0
    // gold.
    money = 12;
    EXPECT_EQ(empty.GetGoldByGoldType(money, 0), 0);
    EXPECT_EQ(money, 12);
    EXPECT_EQ(empty.CheckSufficientGoldByGoldType(0, nullptr, 0, 0), 0);
    EXPECT_EQ(empty.GetPawnHeight(), 0.0f);
    EXPECT_EQ(empty.SpawnEffect(KBasicString(u"effect"), KVector3{}), nullptr);
    EXPECT_EQ(empty.ProcDropItem(7, 3, 1), 0);
    EXPECT_EQ(empty.C2SMovePackItem(7, 3, 9, 4), 0);
    EXPECT_EQ(empty.C2SSortPackItem(2), 0);
    EXPECT_EQ(empty.C2SItemMerge(merge), 0);
    EXPECT_EQ(empty.C2SMoveStorageItem(7, 1, 2, 1), 0);
    empty.C2SUpdateBackpackPage(1);
    empty.ShowItemResponseError(18, 11, 9, 4);
    EXPECT_TRUE(bridge.Sent().Sent().empty());
}

// The pets', the deity keys' and the mini-games' readings answer the
// player's own states and pets; a kept pet's place follows the pet when the
// list moved; an empty face answers no state, no pet, place -1 and no gold,
// and sends nothing.
TEST(PlayerFace, ThePetDeityAndMiniGameReadingsAnswerThePlayers) {
    KPlayerBase player;
    SPetAttrInfo first;
    first.qwPetID = 0x5001;
    SPetAttrInfo second;
    second.qwPetID = 0x5002;
    // The first pet has id 0x5001 at place 0 and the second 0x5002 at place 1. The checks below
    // tell place and id apart by these values.
    player.PetState().m_PetList.vecPet = {first, second};
    player.PetState().m_qwSummonPetID = 0x5002;
    player.m_nGold = 500;
    const KPlayerFace face(&player);
    EXPECT_EQ(face.PetState(), &player.PetState());
    EXPECT_EQ(face.DeityState(), &player.DeityState());
    EXPECT_EQ(face.MiniGameState(), &player.MiniGameState());
    // The look-up has two forms chosen by the type of the argument: a 32-bit number is a place in
    // the list and a 64-bit one is a pet id. The casts are needed to pick the intended form.
    EXPECT_EQ(face.GetPetAttrInfo(int32_t(1)), &player.PetState().m_PetList.vecPet[1]);
    EXPECT_EQ(face.GetPetAttrInfo(uint64_t(0x5001)), &player.PetState().m_PetList.vecPet[0]);
    // The list has two pets, so place 2 is the first one past its end and must give null.
    EXPECT_EQ(face.GetPetAttrInfo(int32_t(2)), nullptr);
    EXPECT_EQ(face.GetPetAttrIndex(0x5002), 1);
    EXPECT_EQ(face.GetPetAttrIndex(0x5003), -1);
    // The on-duty pet is found by the summoned pet id 0x5002 set above, which leads to the pet at
    // place 1.
    EXPECT_EQ(face.GetOnDutyPet(), &player.PetState().m_PetList.vecPet[1]);
    int32_t kept = 0;  // the place of 0x5002 before the list moved
    // The caller passes the place it remembered, 0, and the id it wants, 0x5002. The pet now
    // stands at place 1, so the call has to find it by id and write the new place back into kept.
    EXPECT_EQ(face.FindKeptPet(kept, 0x5002), &player.PetState().m_PetList.vecPet[1]);
    EXPECT_EQ(kept, 1);
    player.PetState().m_qwOnDutyPetActorID = 0x7002;
    // The link joins the pet id 0x5002 to the id of its actor in the world, 0x7002. Without this
    // entry an actor id could not be traced back to a pet.
    player.PetState().m_vecSummonedPet.PushBack(SPetPawnLink{0x5002, 0x7002});
    EXPECT_EQ(face.GetOnDutyPetActorID(), uint64_t(0x7002));
    // The wrapper type marks the number as an actor id, while a bare 64-bit number is taken as a
    // pet id. The trace is 0x7002, the link, pet 0x5002, and so the record at place 1; 0x7001 has
    // no link and gives null.
    EXPECT_EQ(face.GetOnDutyPetActor(KPlayerFace::SPetPawnObject{0x7002}), &player.PetState().m_PetList.vecPet[1]);
    EXPECT_EQ(face.GetOnDutyPetActor(KPlayerFace::SPetPawnObject{0x7001}), nullptr);
    EXPECT_EQ(face.GetOnDutyPetActor(uint64_t(0x5002)), player.GetOnDutyPetActor(uint64_t(0x5002)));
    EXPECT_EQ(face.GetDeityKeyElementElf(3), player.GetDeityKeyElementElf(3));
    // The amounts are zero, exactly the gold held, one more than it, and a negative one. What a
    // negative amount should answer is left to the player; the face has to agree with it.
    for (int64_t amount : {int64_t(0), int64_t(500), int64_t(501), int64_t(-1)})
        EXPECT_EQ(face.CheckSufficientGold(amount), player.CheckSufficientGold(amount)) << amount;

    const KPlayerFace empty;
    EXPECT_EQ(empty.PetState(), nullptr);
    EXPECT_EQ(empty.DeityState(), nullptr);
    EXPECT_EQ(empty.MiniGameState(), nullptr);
    EXPECT_EQ(empty.GetPetAttrInfo(int32_t(0)), nullptr);
    EXPECT_EQ(empty.GetPetAttrInfo(uint64_t(0x5001)), nullptr);
    // The answer is -1 because 0 would name the first pet of a list.
    EXPECT_EQ(empty.GetPetAttrIndex(0x5001), -1);
    int32_t none = 0;
    EXPECT_EQ(empty.FindKeptPet(none, 0x5001), nullptr);
    EXPECT_EQ(empty.GetOnDutyPet(), nullptr);
    EXPECT_EQ(empty.GetOnDutyPetActorID(), uint64_t(0));
    EXPECT_EQ(empty.GetOnDutyPetActor(uint64_t(0x5001)), nullptr);
    EXPECT_EQ(empty.GetOnDutyPetActor(KPlayerFace::SPetPawnObject{0x7002}), nullptr);
    EXPECT_EQ(empty.GetDeityKeyElementElf(3), nullptr);
    EXPECT_EQ(empty.CheckSufficientGold(0), 0);
    // The contents do not matter here. The empty face must turn the request down before it is
    // sent, and the bytes are there just to give the call a valid pointer.
    const uint8_t request[20] = {};
    EXPECT_EQ(empty.C2SPetCommand(4, 0x5001, 3), 0);
    EXPECT_EQ(empty.C2SPetStartEvolution(request), 0);
}

// The readings the mission and tutorial files read a second time answer the
// player's own: the mission lists and their look-ups, the kill counts, the
// battleground key, the money, the random groups' records, the
// battleground state, the key chips, the tutorial's gold, the preview totals
// and the doll's look; an empty face answers 0, null or -1, leaves what it is
// given as it was and sends nothing.
TEST(PlayerFace, TheMissionListMoneyAndNpcFunctionReadingsAnswerThePlayers) {
    KPlayerBase player;
    const KPlayerFace face(&player);
    // The types go one past each end, so the loop also compares what the two sides answer for a
    // list that does not exist. The next line ties type 1 to its real address, in case both were
    // wrong in the same way.
    for (int32_t type : {0, 1, 2, 3, -1}) EXPECT_EQ(face.GetMissionData(type), player.GetMissionData(type)) << type;
    EXPECT_EQ(face.GetMissionData(1), &player.MissionState().m_arrMissionData[1]);
    player.MissionState().m_arrMissionData[0].wMissionID[4] = 55;
    // The first index is the slot of the mission and the second the place of the count. For
    // mission 55 the reading has to find slot 4 first and then answer entry 2 of that slot, which
    // is 7; entry 3 was not filled and gives 0.
    player.MissionState().m_arrMissionData[0].byProgress[4][2] = 7;
    EXPECT_EQ(face.GetQuestKillCountBySlot(55, 2), 7);
    EXPECT_EQ(face.GetQuestKillCountBySlot(55, 3), 0);
    EXPECT_EQ(face.GetMissionItemCount(40001), player.GetMissionItemCount(40001));
    int32_t type = 9, slot = 9;
    // Both calls write into the same two variables, so just the returned answers are compared
    // here. The variables are set again before the empty face is asked.
    EXPECT_EQ(face.QueryTimerMissionIndex(type, slot), player.QueryTimerMissionIndex(type, slot));
    SMissionRequireState monster;
    EXPECT_EQ(face.QueryMissionCompleteByMonster(0, monster), -1);  // key 0 is refused

    int32_t bg[4] = {0, 0, 0, 0}, own[4] = {0, 0, 0, 0};
    // The key is taken apart into the array. For 312045 the first entry must be 3 and the third
    // 45, as the fixed checks below say, and the face's four entries must match the ones the
    // player writes.
    EXPECT_EQ(face.GetMissionBGData(312045, 0, 0, bg), player.GetMissionBGData(312045, 0, 0, own));
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(bg[i], own[i]) << i;
    EXPECT_EQ(bg[0], 3);
    EXPECT_EQ(bg[2], 45);

    player.m_nSilver = 900;
    // Kind 1 is the silver, the same meaning that the other money readings give to 1.
    EXPECT_EQ(face.GetMissionMoney(1), 900u);
    EXPECT_EQ(face.CheckSufficientSilver(900), 1);
    EXPECT_EQ(face.CheckSufficientSilver(901), 0);
    EXPECT_EQ(face.GetBonusCount(), player.GetBonusCount());
    EXPECT_EQ(face.GetBonusRounds(), player.GetBonusRounds());

    player.MissionState().m_arrMissionRankData[3].dwValueA = 4;
    player.MissionState().m_arrMissionRankData[3].dwValueB = 11;
    // Both outputs start at -1 so that the written values 4 and 11 stand out. The record's first
    // value goes to reports and its second to cycle; as they differ, a swap would fail.
    int32_t reports = -1, cycle = -1;
    face.GetMissionRandomRecord(3, reports, cycle);
    EXPECT_EQ(reports, 4);
    EXPECT_EQ(cycle, 11);
    EXPECT_EQ(face.CheckMissionRandomByGroup(3), player.CheckMissionRandomByGroup(3));
    EXPECT_EQ(face.CheckMissionRandomGroupByCompGroup(3), player.CheckMissionRandomGroupByCompGroup(3));

    player.TeamState().m_wBattleGroundState = 2;
    EXPECT_EQ(face.GetBattleGroundState(), 2);
    // The refusal for a player with no NPC to talk to is -1, but the empty face answers 0 to the
    // same call at the end of the test.
    EXPECT_EQ(face.SelectNpcFuncByTarget(3, 1), -1);  // no NPC menu talks to an NPC
    player.m_byKeyChip = 17;
    EXPECT_EQ(face.GetKeyChip(), 17);
    face.SetGold(250);
    // The amount was set through a const face and lands on the player. This 250 is used again
    // below to show that an empty face cannot change it.
    EXPECT_EQ(player.m_nGold, 250);

    // The face's header may not include the player's, so it carries its own copy of this number.
    // Comparing the two while compiling stops the build when one of them is changed alone.
    static_assert(KPlayerFace::kMissionListTypes == KPlayerBase::kMissionListTypes);
    for (int32_t group = 0; group < KPlayerBase::kFlagGroups; ++group)
        EXPECT_EQ(KPlayerFace::GetGameFunctionFlagBytes(group), KPlayerBase::kGameFunctionFlagBytes[group]) << group;
    // The first group past the end and group -1 both answer 0, so a caller that loops too far gets
    // no bytes to read and no access outside the table.
    EXPECT_EQ(KPlayerFace::GetGameFunctionFlagBytes(KPlayerBase::kFlagGroups), 0);
    EXPECT_EQ(KPlayerFace::GetGameFunctionFlagBytes(-1), 0);

    const KPlayerFace empty;
    EXPECT_EQ(empty.GetMissionData(0), nullptr);
    EXPECT_EQ(empty.GetQuestKillCountBySlot(55, 2), 0);
    EXPECT_EQ(empty.GetMissionItemCount(40001), 0);
    // Both outputs go back to 9 because the calls above may have written them. Without this, the
    // two checks below could fail, or pass, because of what those calls left behind.
    type = slot = 9;
    EXPECT_EQ(empty.QueryTimerMissionIndex(type, slot), -1);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(slot, 9);
    monster.nOverallState = 5;
    EXPECT_EQ(empty.QueryMissionCompleteByMonster(1001002, monster), -1);
    EXPECT_EQ(monster.nOverallState, 5);
    int32_t kept[4] = {8, 8, 8, 8};
    EXPECT_EQ(empty.GetMissionBGData(312045, 0, 0, kept), -1);
    EXPECT_EQ(kept[0], 8);
    EXPECT_EQ(empty.GetMissionMoney(1), 0u);
    EXPECT_EQ(empty.CheckSufficientSilver(0), 0);
    EXPECT_EQ(empty.GetBonusCount(), 0);
    EXPECT_EQ(empty.GetBonusRounds(), 0);
    reports = cycle = -1;
    empty.GetMissionRandomRecord(3, reports, cycle);
    EXPECT_EQ(reports, -1);
    EXPECT_EQ(cycle, -1);
    EXPECT_EQ(empty.CheckMissionRandomByGroup(3), 0);
    EXPECT_EQ(empty.CheckMissionRandomGroupByCompGroup(3), 0);
    EXPECT_EQ(empty.GetBattleGroundState(), 0);
    EXPECT_EQ(empty.SelectNpcFuncByTarget(3, 1), 0);
    EXPECT_EQ(empty.GetKeyChip(), 0);
    empty.SetGold(1);
    // The player still has the 250 set earlier through its own face. The empty face was asked to
    // set 1, and that must not reach a player whom some other face stands for.
    EXPECT_EQ(player.m_nGold, 250);

    // The tutorial's character pages: the preview totals are the player's,
    // and the look goes onto the doll only through a player's face.
    SConstPoint trial;
    trial.STR = 12;
    trial.CON = 9;
    trial.SPR = 7;
    SConstSet preview, ownPreview;
    // The outputs start at -1, so the equality below needs both sides to give the same totals, and
    // the reset further down can show that the empty face writes nothing.
    int32_t maxHp = -1, maxMp = -1, ownHp = -1, ownMp = -1;
    face.CalcPreviewConst(trial, preview, maxHp, maxMp);
    player.CalcPreviewConst(trial, ownPreview, ownHp, ownMp);
    EXPECT_EQ(maxHp, ownHp);
    EXPECT_EQ(maxMp, ownMp);
    // The single values are compared one by one as well as the totals, since two different sets
    // could add up to the same life and mana.
    for (int32_t t = 0; t < SConstSet::kWideTypes; ++t) EXPECT_EQ(preview.m_nValue[t], ownPreview.m_nValue[t]) << t;
    maxHp = maxMp = -1;
    empty.CalcPreviewConst(trial, preview, maxHp, maxMp);
    EXPECT_EQ(maxHp, -1);
    EXPECT_EQ(maxMp, -1);
    KSkeletalMeshActor doll, worn;
    // The slot is filled with an actor so that a cleared or replaced attachment would show after
    // the call through the empty face.
    doll.m_apAttachment[0] = &worn;
    empty.CopyLookInto(&doll, 0);
    EXPECT_EQ(doll.m_apAttachment[0], &worn);  // an empty face leaves the doll as it is
    // The slot is emptied by hand before the player's look is copied. The loop below therefore
    // shows that a player who wears nothing adds nothing to the doll; it does not test whether an
    // old attachment is removed.
    doll.m_apAttachment[0] = nullptr;
    face.CopyLookInto(&doll, 0);
    for (KActor* attachment : doll.m_apAttachment) EXPECT_EQ(attachment, nullptr);  // the player wears nothing
}

// The team, guild, NPC and trade areas' readings answer the player's own
// members and checks, and each request through the face sends what the same
// request of a twin sends; an empty face answers 0, null or no levels (-1
// for the target and passport checks), sends nothing and sets nothing.
TEST(PlayerFace, TheTeamGuildNpcAndTradeRequestsAnswerThePlayers) {
    GameBridgeScope bridge;
    KPlayerBase player;
    KPlayerBase twin;
    for (KPlayerBase* each : {&player, &twin}) {
        each->m_byBranchCode = 7;
        each->m_dwTargetCarrierPointID = 0x1234;
        each->m_byKeyChip = 42;
        each->m_nSilver = 70;
        each->TeamState().m_wBattleGroundState = 3;
        each->TradeState().m_byStallSize = 12;
        // The first pet has level 15 and the second level 3. They are not in rising order, so the
        // list of levels must keep the order of the pets and not sort them.
        each->PetState().m_PetList.vecPet.emplace_back().byLevel = 15;
        each->PetState().m_PetList.vecPet.emplace_back().byLevel = 3;
        // This id is the target the player already holds. Asking for the same id again below is
        // therefore the refused case, without any other actor being needed.
        each->m_qwTargetID = 0x99;
    }
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetBranchCode(), 7);
    EXPECT_EQ(face.GetTargetCarrierPointID(), 0x1234u);
    EXPECT_EQ(face.GetKeyChip(), 42);
    EXPECT_EQ(face.GetBattleGroundState(), 3);
    EXPECT_EQ(face.GetBattleGroundState(), player.GetBattleGroundState());
    EXPECT_EQ(face.GetMapType(), player.GetMapType());
    ASSERT_EQ(face.TradeState(), &player.TradeState());
    EXPECT_EQ(face.TradeState()->m_byStallSize, 12);
    const KVector<int32_t> levels = face.GetPetLevels();
    // The count is an ASSERT because the two lines after it index the list.
    ASSERT_EQ(levels.Count(), 2);
    EXPECT_EQ(levels[0], 15);
    EXPECT_EQ(levels[1], 3);
    for (int64_t amount : {int64_t(0), int64_t(70), int64_t(71), int64_t(-1)})
        EXPECT_EQ(face.CheckSufficientSilver(amount), player.CheckSufficientSilver(amount)) << amount;
    EXPECT_EQ(face.CheckSufficientSilver(71), 0);
    face.SetLastAnswerBoxCode(17);
    EXPECT_EQ(player.m_nLastAnswerBoxCode, 17);
    const KBasicString name(u"Ayla");
    EXPECT_EQ(std::u16string(KPlayerFace::BattleNameMarkup(name).View()),
              std::u16string(BattleNameMarkup(name).View()));
    EXPECT_EQ(face.GetPlayerGuildSkill(5, 1), player.GetPlayerGuildSkill(5, 1));
    // The target already held is refused, as the player refuses it.
    EXPECT_EQ(face.SetTargetPawnByRid(0x99), -1);
    // A slot past the passports is refused before anything is read.
    EXPECT_EQ(face.CheckPassportUsable(-1), player.CheckPassportUsable(-1));

    EXPECT_EQ(face.IsMissionFlagSet(2), 0);  // no per-login data yet
    EXPECT_EQ(face.IsMonsterFlagSet(3), 0);
    ASSERT_EQ(player.CreateUnfixDBData(), 0);
    // Flags are counted from 1: flag 2 is bit 1 of byte 0, which is 0x02, and flag 3 is bit 2,
    // which is 0x04. Counting from 0 would find flags 1 and 2 here instead.
    player.m_pUnfixDBData->pMissionFlag[0] = 0x02;
    player.m_pUnfixDBData->pMonsterFlag[0] = 0x04;
    // The list holds both set flags, a neighbour, and the numbers at the edges. Flag 0 lies below
    // the first one, and flag 2305 would be the first bit of byte 288, since 2304 divided by 8 is
    // 288.
    for (int32_t flag : {1, 2, 3, 0, 2305}) {
        EXPECT_EQ(face.IsMissionFlagSet(flag), player.IsMissionFlagSet(flag)) << flag;
        EXPECT_EQ(face.IsMonsterFlagSet(flag), player.IsMonsterFlagSet(flag)) << flag;
    }
    // The same two flags answered 0 before the per-login data was made. The change to 1 shows that
    // the readings use that data and can be called before it exists.
    EXPECT_EQ(face.IsMissionFlagSet(2), 1);
    EXPECT_EQ(face.IsMonsterFlagSet(3), 1);

    // Each request through the face sends what the same request of the twin sends.
    auto sent = [&](auto call) { return AnswerAndSent(bridge, call); };
    const auto lobby = sent([&] { return face.C2SLobbyLoginOut(0); });
    EXPECT_EQ(lobby, sent([&] { return twin.C2SLobbyLoginOut(0); }));
    // This expectation concerns the content of the pairs compared above. They are equal because
    // both sides send nothing, and the text says under which condition that is right.
    EXPECT_TRUE(lobby.second.empty()) << "no lobby request without the battleground window";
    EXPECT_EQ(sent([&] { return face.C2SExitBattleReq(); }), sent([&] { return twin.C2SExitBattleReq(); }));
    EXPECT_EQ(sent([&] { return face.C2SLockAndHunt(2, 7, 8); }), sent([&] { return twin.C2SLockAndHunt(2, 7, 8); }));
    EXPECT_EQ(sent([&] { return face.C2SRevive(4097); }), sent([&] { return twin.C2SRevive(4097); }));
    EXPECT_EQ(sent([&] { return face.C2SIBUseResult(17, 28); }), sent([&] { return twin.C2SIBUseResult(17, 28); }));
    const SNPCTRADEREQ trade{1, 2, 3, 4, 0x5566, 0x77};
    EXPECT_EQ(sent([&] { return face.C2SNPCTradeReq(trade); }), sent([&] { return twin.C2SNPCTradeReq(trade); }));
    // Not the main player: the warps are not asked, as the player does not ask them.
    EXPECT_EQ(sent([&] { return face.C2SBranchWarp(5, 6, 1); }), sent([&] { return twin.C2SBranchWarp(5, 6, 1); }));
    EXPECT_EQ(sent([&] { return face.C2SPassportWarp(0, 1, 3, 0); }),
              sent([&] { return twin.C2SPassportWarp(0, 1, 3, 0); }));
    EXPECT_EQ(sent([&] { return face.C2SPetInstanceWarp(2); }), sent([&] { return twin.C2SPetInstanceWarp(2); }));

    const KPlayerFace empty;
    bridge.Sent().Clear();
    EXPECT_EQ(empty.GetBranchCode(), 0);
    EXPECT_EQ(empty.GetTargetCarrierPointID(), 0u);
    EXPECT_EQ(empty.GetKeyChip(), 0);
    EXPECT_EQ(empty.GetBattleGroundState(), 0);
    EXPECT_EQ(empty.GetMapType(), 0);
    EXPECT_EQ(empty.TradeState(), nullptr);
    EXPECT_EQ(empty.GetPetLevels().Count(), 0);
    EXPECT_EQ(empty.CheckSufficientSilver(0), 0);
    empty.SetLastAnswerBoxCode(3);
    EXPECT_EQ(empty.GetPlayerGuildSkill(5, 1), 0);
    EXPECT_EQ(empty.SetTargetPawnByRid(0x99), -1);
    EXPECT_EQ(empty.CheckPassportUsable(0), -1);
    EXPECT_EQ(empty.IsMissionFlagSet(2), 0);
    EXPECT_EQ(empty.IsMonsterFlagSet(3), 0);
    // The value is passed by reference to the call that runs before an item response is shown. An
    // empty face must not write it, so the 5 has to be there afterwards.
    int32_t before = 5;
    empty.ShowItemResponseBefore(16, 0, 7, 0, 0, 1, 0, 0, 2, before, 0);
    EXPECT_EQ(before, 5);
    empty.ShowItemResponseAfter(16, 0, 7, 0, 0, 1, 0, 0, 2, before, 0);
    uint8_t payload[12] = {};
    // Each handler gets a reader of its own over the same zero bytes, so what one of them takes
    // from its reader cannot change what the other one sees.
    CMessageReader battle(payload, sizeof payload);
    EXPECT_EQ(empty.S2CBattleGroundResult(battle), 0);
    CMessageReader compose(payload, sizeof payload);
    EXPECT_EQ(empty.S2CComposeDeityKey(compose), 0);
    EXPECT_EQ(empty.C2SLobbyLoginOut(0), 0);
    EXPECT_EQ(empty.C2SExitBattleReq(), 0);
    EXPECT_EQ(empty.C2SBranchWarp(5, 6, 1), 0);
    EXPECT_EQ(empty.C2SLockAndHunt(2, 7, 8), 0);
    EXPECT_EQ(empty.SelectNpcFuncByTarget(1, 1), 0);
    EXPECT_EQ(empty.StartWarpByNpc(), 0);
    EXPECT_EQ(empty.StartWarpBySelf(1), 0);
    EXPECT_EQ(empty.C2SPassportWarp(0, 1, 3, 0), 0);
    EXPECT_EQ(empty.C2SPetInstanceWarp(2), 0);
    EXPECT_EQ(empty.C2SRevive(4097), 0);
    EXPECT_EQ(empty.C2SRevivePet(1), 0);
    EXPECT_EQ(empty.C2SIBUseResult(17, 28), 0);
    EXPECT_EQ(empty.C2SNPCTradeReq(trade), 0);
    EXPECT_TRUE(bridge.Sent().Sent().empty());
}

// The items area's second block: the item state, the storage pages and the
// account rent, the potentials, the life skills, the mall pages and the
// tips' readings answer the player's own; each request through the face
// sends what the same request of a twin sends; an empty face answers 0,
// null or -1, leaves the outputs as they are and sends nothing.
TEST(PlayerFace, TheStoragePotentialLifeSkillAndItemWorkReadingsAnswerThePlayers) {
    GameBridgeScope bridge;
    KPlayerBase player;
    KPlayerBase twin;
    for (KPlayerBase* each : {&player, &twin}) {
        each->CreateUnfixDBData();  // the flag groups
        each->SetGameFunctionFlag(4, 9, 1);
        each->SetGameFunctionFlag(5, 21, 1);
        each->ItemState().m_vecAccRentService.push_back(SRentServiceRaw{2, 0, 40});
        // The levels run from 3 to 7 and no two are equal. Any reading that took a neighbouring
        // member would answer a wrong number.
        each->m_byGeneralPotentialLev = 3;
        each->m_byHPPotentialLev = 4;
        each->m_byMPPotentialLev = 5;
        each->PawnState().m_abyElemAtkPotentialLev[2] = 6;
        each->PawnState().m_abyElemDefPotentialLev[2] = 7;
    }
    const KPlayerFace face(&player);
    EXPECT_EQ(face.ItemState(), &player.ItemState());
    // The pages start below the first and go up to 4, so pages that do not exist are compared as
    // well.
    for (int32_t page = -1; page <= 4; ++page)
        EXPECT_EQ(face.GetStoragePageState(page), player.GetStoragePageState(page)) << page;
    const SRentServiceRaw* service = nullptr;
    // The first value of the rent record, 2, is what the look-up goes by. A hit answers 0 and
    // points at the record inside the player's list.
    EXPECT_EQ(face.GetUnfixRaw_AccRentService(2, service), 0);
    EXPECT_EQ(service, &player.ItemState().m_vecAccRentService[0]);
    EXPECT_EQ(face.GetUnfixRaw_AccRentService(3, service), -1);
    // The pointer was set by the hit just before. A miss has to clear it, so a caller who ignores
    // the -1 does not go on with the previous service. An empty face behaves differently and
    // leaves the pointer alone, as shown further down.
    EXPECT_EQ(service, nullptr);
    EXPECT_EQ(face.GetGeneralPotentialLev(), 3);
    EXPECT_EQ(face.GetHPPotentialLev(), 4);
    EXPECT_EQ(face.GetMPPotentialLev(), 5);
    // The loop takes in the numbers around the valid elements as well as element 2, the one that
    // was filled. Attack and defence levels differ, so the two tables cannot be mixed up.
    for (int32_t element = 0; element <= 7; ++element) {
        EXPECT_EQ(face.GetElemAtkPotentialLev(element), player.GetElemAtkPotentialLev(element)) << element;
        EXPECT_EQ(face.GetElemDefPotentialLev(element), player.GetElemDefPotentialLev(element)) << element;
    }
    EXPECT_EQ(face.GetInvestConstPoint(), &player.GetInvestConstPoint());
    int32_t type = 0;
    EXPECT_EQ(face.GetManufactType(type), 0);
    // The output was 0 before the call, so the 9 must have been written by it. The returned 0 is
    // the sign of success, since an empty face answers -1 to the same call.
    EXPECT_EQ(type, 9);
    for (int32_t kind = -1; kind <= 5; ++kind) {
        EXPECT_EQ(face.GetLifeSkillLev(kind), player.GetLifeSkillLev(kind)) << kind;
        EXPECT_EQ(face.GetLearnedProductType(kind), player.GetLearnedProductType(kind)) << kind;
        EXPECT_EQ(face.TransProductType2LearnedIndex(kind), player.TransProductType2LearnedIndex(kind)) << kind;
        EXPECT_EQ(face.TransLearnedIndex2ProductType(kind), player.TransLearnedIndex2ProductType(kind)) << kind;
    }
    EXPECT_EQ(face.GetLifeSkillLev_Highest(), player.GetLifeSkillLev_Highest());
    EXPECT_EQ(face.GetPlayerGuildSkill(3, 0), player.GetPlayerGuildSkill(3, 0));
    EXPECT_EQ(face.GetTalentValuePlus20(), player.GetTalentValuePlus20());
    EXPECT_EQ(face.GetForgeNameData(0, 0), player.GetForgeNameData(0, 0));
    EXPECT_EQ(face.GetPackageEquipMatchCount(7), player.GetPackageEquipMatchCount(7));
    EXPECT_EQ(face.IsEnalbeBonusIBBackpack(), 1);
    EXPECT_EQ(face.IsEnalbePaymentIBBackpack(), 0);
    EXPECT_EQ(face.GetIBBackpackGridNum(), player.GetIBBackpackGridNum());
    EXPECT_NE(face.GetIBBackpackGridNum(), 0);
    EXPECT_EQ(face.GetIBBackpackUsedGridNum(), player.GetIBBackpackUsedGridNum());
    EXPECT_EQ(face.GetBackpackGridNum_NoBattleIB(), player.GetBackpackGridNum_NoBattleIB());

    auto sent = [&](auto call) { return AnswerAndSent(bridge, call); };
    SEquipIdentifyRequest identify;
    SGrowWeaponUpgradeRequest grow;
    SPaymentUnbindRequest unbind;
    SItemManufactRequest manufacture;
    SPoisonManufactureRequest poison;
    // Each request through the face gives the result and sends the messages
    // the same request of the twin does (a request works on either: both
    // are called with '.').
    const auto same = [&](const char* name, auto request) {
        // The lambda has an auto parameter, so it is compiled once for the face and once for the
        // player. The face's request runs first on the player and the twin's follows; both start
        // from the same setup, so their results and messages must match.
        const auto throughFace = sent([&] { return request(face); });
        EXPECT_EQ(throughFace, sent([&] { return request(twin); })) << name;
        // The number of messages goes back to the caller, so each use can also say how many were
        // expected. Equal pairs alone would hide a request that sends nothing on either side.
        return throughFace.second.size();
    };
    EXPECT_EQ(same("C2SIBUseResult", [](auto& p) { return p.C2SIBUseResult(20, 36); }), 1u);
    EXPECT_EQ(same("C2SSortStorageItem", [](auto& p) { return p.C2SSortStorageItem(1); }), 1u);
    // An empty storage slot: the drop is refused with the item error, the
    // same on both, and nothing goes out.
    EXPECT_EQ(same("C2SDropStorageItem", [](auto& p) { return p.C2SDropStorageItem(7, 2, 1); }), 0u);
    EXPECT_EQ(player.ItemState().m_LastItemResponse, twin.ItemState().m_LastItemResponse);
    // The reports of the two players are equal, and this line names the error that must be in
    // them. Two reports that were both still empty would pass the line above.
    EXPECT_EQ(player.ItemState().m_LastItemResponse.nCode, 11);
    // The storage window's requests on empty slots and the deposit's refusal
    // answer the same on both.
    same("C2SDepositItem", [](auto& p) { return p.C2SDepositItem(1, 1, 7, 2); });
    // The count is not used here. What matters for these calls is that both sides answer and send
    // the same, whatever that is.
    same("C2STakeItem", [](auto& p) { return p.C2STakeItem(2, 1, 7, 1); });
    same("C2SCutStorageItem", [](auto& p) { return p.C2SCutStorageItem(7, 2, 1); });
    EXPECT_EQ(player.ItemState().m_LastItemResponse, twin.ItemState().m_LastItemResponse);
    const uint8_t refused[1] = {13};
    same("S2CDepositStorage", [&](auto& p) {
        // The reader is made inside the lambda, so each side gets a new one that starts at the
        // first byte. A shared reader would give the second side what the first had left over.
        CMessageReader reader(refused, sizeof(refused));
        return p.S2CDepositStorage(reader);
    });
    EXPECT_EQ(same("C2SRepairEquip", [](auto& p) { return p.C2SRepairEquip(3, 1); }), 1u);
    EXPECT_EQ(same("C2SEquipIdentifyCommit", [&](auto& p) { return p.C2SEquipIdentifyCommit(identify); }), 1u);
    EXPECT_EQ(same("C2SGrowWeaponUpgradeCommit", [&](auto& p) { return p.C2SGrowWeaponUpgradeCommit(grow); }), 1u);
    EXPECT_EQ(same("C2SPaymentUnbindCommit", [&](auto& p) { return p.C2SPaymentUnbindCommit(unbind); }), 1u);
    EXPECT_EQ(same("C2SItemManufact", [&](auto& p) { return p.C2SItemManufact(manufacture); }), 1u);
    EXPECT_EQ(same("C2SSiegeManufact", [&](auto& p) { return p.C2SSiegeManufact(manufacture); }), 1u);
    EXPECT_EQ(same("C2SPoisonManufacture", [&](auto& p) { return p.C2SPoisonManufacture(&poison); }), 1u);

    const KPlayerFace empty;
    bridge.Sent().Clear();
    EXPECT_EQ(empty.ItemState(), nullptr);
    EXPECT_EQ(empty.GetStoragePageState(0), 0u);
    // The pointer is set to a real record first, so the check below can tell a pointer left alone
    // from one that was cleared.
    service = &player.ItemState().m_vecAccRentService[0];
    EXPECT_EQ(empty.GetUnfixRaw_AccRentService(2, service), -1);
    EXPECT_EQ(service, &player.ItemState().m_vecAccRentService[0]);
    EXPECT_EQ(empty.GetGeneralPotentialLev(), 0);
    EXPECT_EQ(empty.GetHPPotentialLev(), 0);
    EXPECT_EQ(empty.GetMPPotentialLev(), 0);
    EXPECT_EQ(empty.GetElemAtkPotentialLev(2), 0);
    EXPECT_EQ(empty.GetElemDefPotentialLev(2), 0);
    EXPECT_EQ(empty.GetInvestConstPoint(), nullptr);
    type = 12;
    EXPECT_EQ(empty.GetManufactType(type), -1);
    EXPECT_EQ(type, 12);
    EXPECT_EQ(empty.GetLifeSkillLev(0), 0);
    EXPECT_EQ(empty.GetLifeSkillLev_Highest(), 0);
    EXPECT_EQ(empty.GetLearnedProductType(0), 0);
    EXPECT_EQ(empty.TransProductType2LearnedIndex(0), 0);
    EXPECT_EQ(empty.TransLearnedIndex2ProductType(0), 0);
    EXPECT_EQ(empty.GetPlayerGuildSkill(3, 0), 0);
    EXPECT_EQ(empty.GetTalentValuePlus20(), 0);
    EXPECT_EQ(empty.GetForgeNameData(0, 0), nullptr);
    EXPECT_EQ(empty.GetPackageEquipMatchCount(7), 0);
    EXPECT_EQ(empty.IsEnalbeBonusIBBackpack(), 0);
    EXPECT_EQ(empty.IsEnalbePaymentIBBackpack(), 0);
    EXPECT_EQ(empty.GetIBBackpackGridNum(), 0);
    EXPECT_EQ(empty.GetIBBackpackUsedGridNum(), 0);
    EXPECT_EQ(empty.GetBackpackGridNum_NoBattleIB(), 0);
    EXPECT_EQ(empty.C2SIBUseResult(20, 36), 0);
    EXPECT_EQ(empty.C2SSortStorageItem(1), 0);
    EXPECT_EQ(empty.C2SDropStorageItem(7, 2, 1), 0);
    EXPECT_EQ(empty.C2SDepositItem(1, 1, 7, 2), 0);
    EXPECT_EQ(empty.C2STakeItem(2, 1, 7, 1), 0);
    EXPECT_EQ(empty.C2SCutStorageItem(7, 2, 1), 0);
    CMessageReader reader(refused, sizeof(refused));
    EXPECT_EQ(empty.S2CDepositStorage(reader), 0);
    EXPECT_EQ(empty.C2SRepairEquip(3, 1), 0);
    EXPECT_EQ(empty.C2SAlchemyCrystalize(7, 0, 1), 0);
    EXPECT_EQ(empty.C2SEquipIdentifyCommit(identify), 0);
    EXPECT_EQ(empty.C2SGrowWeaponUpgradeCommit(grow), 0);
    EXPECT_EQ(empty.C2SPaymentUnbindCommit(unbind), 0);
    EXPECT_EQ(empty.StartLifeSkillInstanceWarp(1, 7), 0);
    EXPECT_EQ(empty.C2SItemManufact(manufacture), 0);
    EXPECT_EQ(empty.C2SSiegeManufact(manufacture), 0);
    EXPECT_EQ(empty.C2SPoisonManufacture(&poison), 0);
    EXPECT_TRUE(bridge.Sent().Sent().empty());
}

// The head-up bars', character pages', skills', world's and scripts' second
// readers: each reading answers the player's own, each request sends what the
// same request of an identical player sends, the mission tips' static sends what the
// player's sends, and an empty face answers 0 (the item check -1,
// the timer false with its outputs untouched) and sends nothing.
TEST(PlayerFace, TheSecondBarSkillWorldAndScriptReadingsAnswerThePlayers) {
    GameBridgeScope bridge;
    FeatureSwitchScope switches;
    // Both features are switched on through the scope before the players act, because the title
    // flags and mission tips read and sent below belong to them.
    switches.Set(FO_ENABLENEWENTITLE, 1);
    switches.Set(FO_ENABLENEWMISSIONTIP, 1);
    KPlayerBase player;
    KPlayerBase twin;
    for (KPlayerBase* each : {&player, &twin}) {
        each->CreateUnfixDBData();  // the flag groups
        each->m_bMainPlayer = 1;    // the kill table's owner
    }
    // Flags count from 0 here: 43 is 5 times 8 plus 3, so it is bit 3 of byte 5, which is 0x08.
    // Flag 42 is bit 2 of the same byte and must read 0. The mission flags in an earlier test
    // count from 1.
    player.EntitleState().m_abyEntitleFlag[2][5] = 0x08;  // flag 43 of file 2
    player.m_bPause = 1;
    const KPlayerFace face(&player);
    const KPlayerFace empty;

    EXPECT_EQ(face.GetEntitleFlagByType(2, 43), 1);
    EXPECT_EQ(face.GetEntitleFlagByType(2, 42), 0);
    // The kill count is written through the face, then read from the player and back through the
    // face. Id 611 was not written and must stay at 0.
    EXPECT_EQ(face.S2cUpdateDefeatData(610, 7), 1);
    EXPECT_EQ(player.GetDefeatCount(610), 7);
    EXPECT_EQ(face.GetDefeatCount(610), 7);
    EXPECT_EQ(face.GetDefeatCount(611), 0);
    EXPECT_EQ(face.CheckItemUsable(812), player.CheckItemUsable(812));
    EXPECT_EQ(face.GetMultiJobCount(), player.GetMultiJobCount());
    EXPECT_EQ(face.GetMultiJobInfo(0), player.GetMultiJobInfo(0));
    EXPECT_EQ(face.JobState(), &player.JobState());
    EXPECT_EQ(face.GetLearnSkillInfo(), &player.GetLearnSkillInfo());
    for (int32_t type : {0, 1, 3}) {
        // The face works on the player and the second call on the twin, so each calculates its own
        // maximum and the results can be compared. The call has no result; its effect is seen in
        // the life-skill data.
        face.CalcLifeSkillMaxExp(type);
        twin.CalcLifeSkillMaxExp(type);
        EXPECT_EQ(face.GetLifeSkillData(type), twin.GetLifeSkillData(type)) << type;
        EXPECT_EQ(face.GetLifeSkillExp(type), player.GetLifeSkillExp(type)) << type;
    }
    const SSkillAttr skill;
    EXPECT_EQ(face.CheckSkillLimit(skill, nullptr), player.CheckSkillLimit(skill, nullptr));
    EXPECT_EQ(face.GetPause(), 1);
    EXPECT_EQ(face.IsInSafeArea(), player.IsInSafeArea());
    EXPECT_EQ(face.IsItemInStall(812), player.IsItemInStall(812));
    EXPECT_EQ(face.IsShowCarrierPoint(31), 1);  // no map manager: every point shows
    EXPECT_EQ(face.SetGameFunctionFlag(4, 9, 1), twin.SetGameFunctionFlag(4, 9, 1));
    EXPECT_EQ(player.GetGameFunctionFlag(4, 9), 1);
    float seconds = 2.0f;
    uint16_t mission = 5;
    // Both calls get the same variables, and the marks 2.0 and 5 are checked after the empty face
    // was asked as well. None of the three calls may have written them.
    EXPECT_EQ(face.QueryTimerMissionRemain(0, seconds, mission), player.QueryTimerMissionRemain(0, seconds, mission));
    EXPECT_FALSE(empty.QueryTimerMissionRemain(0, seconds, mission));
    EXPECT_EQ(seconds, 2.0f);
    EXPECT_EQ(mission, 5);

    // Each request through the face sends what the twin's own sends.
    auto sent = [&](auto call) { return AnswerAndSent(bridge, call); };
    const auto gm = sent([&] { return face.C2SGMCmd(1009, KBasicString(), 3); });
    EXPECT_EQ(gm, sent([&] { return twin.C2SGMCmd(1009, KBasicString(), 3); }));
    // The expectation before this shows that the face and the twin send the same. This one shows
    // that there was something to send.
    EXPECT_FALSE(gm.second.empty()) << "the command goes out";
    EXPECT_EQ(sent([&] { return face.C2SNewSessionGuideInfo(3); }),
              sent([&] { return twin.C2SNewSessionGuideInfo(3); }));
    EXPECT_EQ(sent([&] { return face.C2SUseSkill(21, 2, -1); }), sent([&] { return twin.C2SUseSkill(21, 2, -1); }));
    EXPECT_EQ(sent([&] { return face.C2SBattleInfoReq(); }), sent([&] { return twin.C2SBattleInfoReq(); }));
    EXPECT_EQ(sent([&] { return face.C2STeamMapNotify(10.0f, 20.0f); }),
              sent([&] { return twin.C2STeamMapNotify(10.0f, 20.0f); }));
    EXPECT_EQ(sent([&] { return face.StartLocationSubBranchWarp(); }),
              sent([&] { return twin.StartLocationSubBranchWarp(); }));
    const std::vector<uint16_t> tips{41, 42};
    // The tips are sent by a static function, so no face or player is needed. It is compared with
    // the player's own static and not with a twin.
    const auto tip = sent([&] { return KPlayerFace::C2SSetMissionTip(4, tips); });
    EXPECT_EQ(tip, sent([&] { return KPlayerBase::C2SSetMissionTip(4, tips); }));
    EXPECT_FALSE(tip.second.empty()) << "the mission tips go out";
    KVector<uint32_t> upgrade;
    upgrade.PushBack(0x00150002u);
    EXPECT_EQ(sent([&] { return face.C2SUpgradeSkill(upgrade, 4); }),
              sent([&] { return twin.C2SUpgradeSkill(upgrade, 4); }));

    // The close-up hides the pawns until the camera blends back.
    face.StartZoomIn(&player, 1, 0.0f, 0);
    // The hide flag is static and shared by all pawns. The zoom out below has to bring it back to
    // 0, or later tests in the program would run with hidden pawns.
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 1);
    face.StartZoomOut(&player, 0.0f);
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 0);
    empty.StartZoomIn(&player, 1, 0.0f, 0);
    // The flag was 0 before this call, so a zoom started by an empty face must not hide anything.
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 0);
    static_assert(KPlayerFace::kPawnClassKind == KPlayerBase::kPawnClassKind);

    bridge.Sent().Clear();
    // The answer is -1 and not 0 for this one reading, so callers that test for 0 would take an
    // empty face for a different result.
    EXPECT_EQ(empty.CheckItemUsable(812), -1);
    EXPECT_EQ(empty.GetDefeatCount(610), 0);
    EXPECT_EQ(empty.S2cUpdateDefeatData(610, 7), 0);
    EXPECT_EQ(empty.GetEntitleFlagByType(2, 43), 0);
    EXPECT_EQ(empty.GetMultiJobCount(), 0);
    EXPECT_EQ(empty.GetMultiJobInfo(0), nullptr);
    EXPECT_EQ(empty.JobState(), nullptr);
    EXPECT_EQ(empty.GetLearnSkillInfo(), nullptr);
    empty.CalcLifeSkillMaxExp(1);
    EXPECT_EQ(empty.GetLifeSkillData(1), 0u);
    EXPECT_EQ(empty.GetLifeSkillExp(1), 0u);
    EXPECT_EQ(empty.CheckSkillLimit(skill, nullptr), 0);
    EXPECT_EQ(empty.C2SUpgradeSkill(upgrade, 4), 0);
    EXPECT_EQ(empty.GetPause(), 0);
    EXPECT_EQ(empty.IsInSafeArea(), 0);
    EXPECT_FALSE(empty.IsItemInStall(812));
    EXPECT_EQ(empty.IsShowCarrierPoint(31), 0);
    EXPECT_EQ(empty.SetGameFunctionFlag(4, 9, 1), 0);
    EXPECT_EQ(empty.C2SGMCmd(1009, KBasicString(), 3), 0);
    EXPECT_EQ(empty.C2SNewSessionGuideInfo(3), 0);
    EXPECT_EQ(empty.C2SUseSkill(21, 2, -1), 0);
    EXPECT_EQ(empty.C2SBattleInfoReq(), 0);
    EXPECT_EQ(empty.C2STeamMapNotify(10.0f, 20.0f), 0);
    EXPECT_EQ(empty.StartLocationSubBranchWarp(), 0);
    EXPECT_TRUE(bridge.Sent().Sent().empty());
}

// engine, options, pawns, session tool: the game-master level, the leave box
// flag, the pawn and follow-mission bytes, the made name plate, the debug
// box, the monster book, the shield and temporary-equipment flags and the
// scene marks answer the player's own; the requests send what the player's
// own send; an empty face answers 0 and null, sets nothing and sends nothing.
TEST(PlayerFace, TheEngineOptionAndPawnReadingsAndRequestsAnswerThePlayers) {
    GameBridgeScope bridge;
    KPlayerBase player;
    KPlayerBase twin;
    player.m_nGMLevel = 3;
    player.m_bPawnFlag = 1;
    player.m_byFollowMission = 6;
    player.EquipState().m_bTempEquip = 1;
    player.MiniGameState().m_byMonsterBookActive = 1;
    KEmitterActor target;
    KEmitterActor enemy;
    // The marks are locals that the player refers to by address. They are cleared again a few
    // lines below because they are destroyed before the player, having been declared after it.
    player.m_pTargetMark = &target;
    player.m_pEnemyMark = &enemy;
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetGMLevel(), 3);
    EXPECT_EQ(face.GetPawnFlag(), 1);
    EXPECT_EQ(face.GetFollowMission(), 6);
    EXPECT_EQ(face.GetTempEquip(), 1);
    EXPECT_EQ(face.GetMonsterBookActive(), 1);
    EXPECT_EQ(face.IsAttachShield(), player.IsAttachShield());
    EXPECT_EQ(face.GetTargetMark(), &target);
    EXPECT_EQ(face.GetEnemyMark(), &enemy);
    player.m_pTargetMark = nullptr;
    player.m_pEnemyMark = nullptr;

    // The name plate is read as it is: the face makes none.
    EXPECT_EQ(face.FindPlayerHeadInfo(), nullptr);
    EXPECT_EQ(player.m_pPlayerHeadInfo, nullptr);
    CPlayerHeadInfo* plate = GetPlayerHeadInfo(player);
    EXPECT_EQ(face.FindPlayerHeadInfo(), plate);

    // The flag is moved to 1 and back to 0, so the setter has to pass on its argument and not just
    // raise the flag.
    face.SetLeaveBoxShown(1);
    EXPECT_EQ(player.m_bLeaveBoxShown, 1);
    EXPECT_EQ(face.GetLeaveBoxShown(), 1);
    face.SetLeaveBoxShown(0);
    EXPECT_EQ(player.m_bLeaveBoxShown, 0);

    EXPECT_EQ(face.AddDebugBoundingBox(3, 1.5f), 1);
    EXPECT_EQ(face.AddDebugBoundingBox(3, 1.0f), 1);
    // The sizes add up: 1.5 plus 1.0 gives 2.5, which is exact in binary, so a plain comparison
    // works. A call that replaced the value would leave 1.0.
    EXPECT_EQ(player.m_afDebugBoundingBox[3], 2.5f);
    // Index 3 was accepted above, so 4 is the first one past the end. It and -1 answer 0 and write
    // nothing.
    EXPECT_EQ(face.AddDebugBoundingBox(4, 1.0f), 0);
    EXPECT_EQ(face.AddDebugBoundingBox(-1, 1.0f), 0);
    EXPECT_EQ(player.m_afDebugBoundingBox[0], 0.0f);

    // Each request through the face sends what the same request of the twin sends.
    auto sent = [&](auto call) { return AnswerAndSent(bridge, call); };
    const KBasicString text(u"level 3");
    const auto gm = sent([&] { return face.C2SGMCmd(41, text, 1); });
    EXPECT_EQ(gm, sent([&] { return twin.C2SGMCmd(41, text, 1); }));
    EXPECT_EQ(gm.second.size(), 1u) << "the game-master command goes out";
    EXPECT_EQ(sent([&] { return face.C2SBattleInfoReq(); }), sent([&] { return twin.C2SBattleInfoReq(); }));
    EXPECT_EQ(sent([&] { return face.C2SPlayMotion(7); }), sent([&] { return twin.C2SPlayMotion(7); }));
    EXPECT_EQ(sent([&] { return face.C2SPlayMotionSymbol(8); }), sent([&] { return twin.C2SPlayMotionSymbol(8); }));
    EXPECT_EQ(sent([&] { return face.C2SLockAndHunt(1, 5, 6); }), sent([&] { return twin.C2SLockAndHunt(1, 5, 6); }));
    EXPECT_EQ(sent([&] { return face.C2SStartAtk(); }), sent([&] { return twin.C2SStartAtk(); }));
    EXPECT_EQ(sent([&] { return face.SetTargetPawn(nullptr); }), sent([&] { return twin.SetTargetPawn(nullptr); }));
    EXPECT_EQ(sent([&] { return face.execC2SInvitePCTOPCTrade(0x4455); }),
              sent([&] { return twin.execC2SInvitePCTOPCTrade(0x4455); }));
    player.MissionState().m_qwFollowMissionTarget = 0x7788;
    EXPECT_EQ(face.GetFollowMissionTarget(), uint64_t(0x7788));
    EXPECT_EQ(face.GetItemMotion(0), player.GetItemMotion(0));
    // The static check takes the player as an argument, and the skill and target are null. Player
    // and twin must come to the same answer, which also runs the path with nothing to check.
    EXPECT_EQ(KPlayerFace::CheckSkill(&player, nullptr, nullptr), KPlayerBase::CheckSkill(&twin, nullptr, nullptr));

    const KPlayerFace empty;
    bridge.Sent().Clear();
    EXPECT_EQ(empty.GetGMLevel(), 0);
    EXPECT_EQ(empty.GetPawnFlag(), 0);
    EXPECT_EQ(empty.GetFollowMission(), 0);
    EXPECT_EQ(empty.GetTempEquip(), 0);
    EXPECT_EQ(empty.GetMonsterBookActive(), 0);
    EXPECT_EQ(empty.IsAttachShield(), 0);
    EXPECT_EQ(empty.GetTargetMark(), nullptr);
    EXPECT_EQ(empty.GetEnemyMark(), nullptr);
    EXPECT_EQ(empty.FindPlayerHeadInfo(), nullptr);
    empty.SetLeaveBoxShown(1);
    EXPECT_EQ(empty.GetLeaveBoxShown(), 0);
    // Index 0 is valid for a player, so the 0 answered here is due to the missing player and not
    // to the index.
    EXPECT_EQ(empty.AddDebugBoundingBox(0, 1.0f), 0);
    EXPECT_EQ(empty.GetItemMotion(0), 0);
    // This call and the three after it have no result. They are here to show that they return when
    // there is no player, also with a null mark passed in.
    empty.UpdateShortcutUI();
    empty.IdleMotion(1);
    empty.ClearDisplayMark(nullptr);
    empty.SetDisplayMark1(nullptr);
    EXPECT_EQ(empty.C2SGMCmd(41, text, 1), 0);
    EXPECT_EQ(empty.C2SBattleInfoReq(), 0);
    EXPECT_EQ(empty.C2SPlayMotion(7), 0);
    EXPECT_EQ(empty.C2SPlayMotionSymbol(8), 0);
    EXPECT_EQ(empty.C2SLockAndHunt(1, 5, 6), 0);
    EXPECT_EQ(empty.C2SStartAtk(), 0);
    EXPECT_EQ(empty.SetTargetPawn(nullptr), 0);
    EXPECT_EQ(empty.StartLocationSubBranchWarp(), 0);
    EXPECT_EQ(empty.GetFollowMissionTarget(), uint64_t(0));
    EXPECT_EQ(empty.execC2SInvitePCTOPCTrade(0x4455), 0);
    EXPECT_TRUE(bridge.Sent().Sent().empty());
}

// The readings and calls the pet, deity, mini-game, mail, chat and activity
// windows make through the face answer the player's own members and send
// what the same call of the player sends; an empty face answers 0, null or
// false and sends nothing.
TEST(PlayerFace, ThePetDeityMailChatAndActivityWindowsReadingsAnswerThePlayers) {
    GameBridgeScope bridge;
    KPlayerBase player;
    KPlayerBase twin;
    for (KPlayerBase* each : {&player, &twin}) {
        each->m_byKeyChip = 6;
        each->m_nGMLevel = 3;
        each->m_wGuidePoints = 410;
        each->m_nJobLevel = 9;
        each->m_vecRejectGuider.push_back(KBasicString(u"Brun"));
        each->MiniGameState().m_byMonsterBookOpenZones = 2;
        each->DeityState().m_abyDNAData[0] = 5;
        each->DeityState().m_bHasExpKeySlot = true;
        each->DeityState().m_ExpKeySlot.dwInUse = 1;
        // The reference saves writing the long path on each line. The list is resized before a pet
        // is touched, so no element moves while its fields are filled.
        std::vector<SPetAttrInfo>& pets = each->PetState().m_PetList.vecPet;
        pets.resize(2);
        pets[1].oFuse = SPetFuseInfo{};
        pets[1].oFuse->byPactState = 1;
        // The second pet carries two stones, one with talent 71 and one with 72, and its pact
        // state is set to 1. The first pet gets no fuse data, so the talents below can come from
        // the second one alone.
        pets[1].oFuse->vecStone = {SPetContractStone{3, {71}}, SPetContractStone{4, {72}}};
    }
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetKeyChip(), 6);
    EXPECT_EQ(face.GetGMLevel(), 3);
    EXPECT_EQ(face.GetGuidePoints(), 410);
    EXPECT_EQ(face.GetJobLevel(), 9);
    EXPECT_EQ(face.IsRejectGuider(KBasicString(u"Brun")), 1);
    EXPECT_EQ(face.IsRejectGuider(KBasicString(u"Cade")), 0);
    for (int32_t zone : {-1, 0, 1, 2})
        EXPECT_EQ(face.IsMonsterZoneOpened(zone), player.IsMonsterZoneOpened(zone)) << zone;
    // The loop above compares the face with the player. This line names the answer for zone 1, so
    // two equal wrong answers cannot pass.
    EXPECT_EQ(face.IsMonsterZoneOpened(1), 1);
    EXPECT_EQ(face.GetDNAKeyValue(), 5);
    EXPECT_EQ(face.GetExpKeySlot(), &player.DeityState().m_ExpKeySlot);
    EXPECT_TRUE(face.HasExpKeySlot());
    // The optional is tested before it is dereferenced on the next line, since reading an empty
    // optional is undefined. The expected list joins the talents of both stones in the order of
    // the stones: 71, then 72.
    ASSERT_TRUE(face.GetActivePetSoulPactTalents().has_value());
    EXPECT_EQ(*face.GetActivePetSoulPactTalents(), (std::vector<uint32_t>{71, 72}));
    EXPECT_EQ(face.ActivityState(), &player.ActivityState());
    for (int32_t flag : {-1, 0, 3})
        EXPECT_EQ(face.GetSignFlagUnfixDataByFlagID(flag), player.GetSignFlagUnfixDataByFlagID(flag)) << flag;
    EXPECT_EQ(face.GetBackpackGridNum_NoBattleIB(), player.GetBackpackGridNum_NoBattleIB());

    // Each call through the face sends what the same call of the twin sends.
    auto sent = [&](auto call) { return AnswerAndSent(bridge, call); };
    const KBasicString name(u"Pip");
    SPCTOPCTRADESELECT offer;
    offer.qwPetID = 0x5001;
    // The empty list of cells selects the form of the game-master command that takes cells; the
    // other tests pass a string to the same name.
    KVector<SGMTextCell> cells;
    EXPECT_EQ(sent([&] { return face.C2SPetUseSkill(12, 2, 0x5001); }),
              sent([&] { return twin.C2SPetUseSkill(12, 2, 0x5001); }));
    EXPECT_EQ(sent([&] { return face.C2SPetFightType(1); }), sent([&] { return twin.C2SPetFightType(1); }));
    EXPECT_EQ(sent([&] { return face.C2SPetMoveType(2); }), sent([&] { return twin.C2SPetMoveType(2); }));
    EXPECT_EQ(sent([&] { return face.C2SMobControlAtkTarget(); }), sent([&] { return twin.C2SMobControlAtkTarget(); }));
    EXPECT_EQ(sent([&] { return face.C2SCuddlePet(); }), sent([&] { return twin.C2SCuddlePet(); }));
    EXPECT_EQ(sent([&] { return face.C2SPlayPet(); }), sent([&] { return twin.C2SPlayPet(); }));
    EXPECT_EQ(sent([&] { return face.C2SChangeInCmdPet(0x5001); }),
              sent([&] { return twin.C2SChangeInCmdPet(0x5001); }));
    EXPECT_EQ(sent([&] { return face.C2SSetPetFuseUIData(0x5001); }),
              sent([&] { return twin.C2SSetPetFuseUIData(0x5001); }));
    EXPECT_EQ(sent([&] { return face.C2SHatchPet(7, 3); }), sent([&] { return twin.C2SHatchPet(7, 3); }));
    EXPECT_EQ(sent([&] { return face.C2SChangePetName(name, 0x5001); }),
              sent([&] { return twin.C2SChangePetName(name, 0x5001); }));
    EXPECT_EQ(sent([&] { return face.C2SSetRevivePet(); }), sent([&] { return twin.C2SSetRevivePet(); }));
    EXPECT_EQ(sent([&] { return face.C2SReleasePet(0, 4); }), sent([&] { return twin.C2SReleasePet(0, 4); }));
    EXPECT_EQ(sent([&] { return face.execC2SPCTOPCTradeSelectItem(offer); }),
              sent([&] { return twin.execC2SPCTOPCTradeSelectItem(offer); }));
    EXPECT_EQ(sent([&] { return face.C2SUseDeityKey(); }), sent([&] { return twin.C2SUseDeityKey(); }));
    EXPECT_EQ(sent([&] { return face.C2SGMCmd(3, cells, 2); }), sent([&] { return twin.C2SGMCmd(3, cells, 2); }));
    EXPECT_EQ(sent([&] { return face.C2SKeepStall(0); }), sent([&] { return twin.C2SKeepStall(0); }));
    EXPECT_EQ(sent([&] { return face.StartDNAWarpByNpc(2); }), sent([&] { return twin.StartDNAWarpByNpc(2); }));
    EXPECT_EQ(sent([&] { return face.StartMarriageWarpByNpc(2); }),
              sent([&] { return twin.StartMarriageWarpByNpc(2); }));
    // Guide tips go out through a static function, so the lambda captures nothing and the
    // comparison is with the player's static of the same name.
    const auto tip = sent([] { return KPlayerFace::C2SSetGuideTip(2, 5, 1); });
    EXPECT_EQ(tip, sent([] { return KPlayerBase::C2SSetGuideTip(2, 5, 1); }));
    const uint8_t invitation[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The action is a static function that takes the face as its first argument. The free function
    // for the player takes a pointer instead, so both are called by hand and their answers turned
    // into int for the pair.
    const auto refused = sent([&] { return int(KPlayerFace::BoxCodeAction(face, 0, 61, invitation, 8)); });
    EXPECT_EQ(refused, sent([&] { return int(BoxCodeAction(&twin, 0, 61, invitation, 8)); }));
    // The first value of the pair is the function's answer. Without this line, two functions that
    // both ignored the code would agree and pass.
    EXPECT_EQ(refused.first, 1) << "61 is a code whose answer sends";

    const KPlayerFace empty;
    bridge.Sent().Clear();
    EXPECT_EQ(empty.GetKeyChip(), 0);
    EXPECT_EQ(empty.GetGMLevel(), 0);
    EXPECT_EQ(empty.GetGuidePoints(), 0);
    EXPECT_EQ(empty.GetJobLevel(), 0);
    EXPECT_EQ(empty.IsRejectGuider(KBasicString(u"Brun")), 0);
    EXPECT_EQ(empty.IsMonsterZoneOpened(0), 0);
    EXPECT_EQ(empty.GetDNAKeyValue(), 0);
    EXPECT_EQ(empty.GetExpKeySlot(), nullptr);
    EXPECT_FALSE(empty.HasExpKeySlot());
    // An empty optional means that there is no pact to speak of. It is not the same as a pact with
    // an empty list of talents.
    EXPECT_FALSE(empty.GetActivePetSoulPactTalents().has_value());
    EXPECT_EQ(empty.ActivityState(), nullptr);
    EXPECT_FALSE(empty.GetSignFlagUnfixDataByFlagID(0));
    EXPECT_EQ(empty.GetBackpackGridNum_NoBattleIB(), 0);
    EXPECT_EQ(empty.C2SPetUseSkill(12, 2, 0x5001), 0);
    EXPECT_EQ(empty.C2SPetFightType(1), 0);
    EXPECT_EQ(empty.C2SPetMoveType(2), 0);
    EXPECT_EQ(empty.C2SMobControlAtkTarget(), 0);
    EXPECT_EQ(empty.C2SCuddlePet(), 0);
    EXPECT_EQ(empty.C2SPlayPet(), 0);
    EXPECT_EQ(empty.C2SChangeInCmdPet(0x5001), 0);
    EXPECT_EQ(empty.C2SSetPetFuseUIData(0x5001), 0);
    EXPECT_EQ(empty.C2SHatchPet(7, 3), 0);
    EXPECT_EQ(empty.C2SChangePetName(name, 0x5001), 0);
    EXPECT_EQ(empty.C2SSetRevivePet(), 0);
    EXPECT_EQ(empty.C2SReleasePet(0, 4), 0);
    EXPECT_EQ(empty.execC2SPCTOPCTradeSelectItem(offer), 0);
    EXPECT_EQ(empty.C2SUseDeityKey(), 0);
    EXPECT_EQ(empty.C2SGMCmd(3, cells, 2), 0);
    EXPECT_EQ(empty.StartDNAWarpByNpc(1), 0);
    EXPECT_EQ(empty.StartMarriageWarpByNpc(1), 0);
    EXPECT_EQ(empty.C2SKeepStall(0), 0);
    EXPECT_TRUE(bridge.Sent().Sent().empty());
}

// The world's readings: the interactive actor that goes stops the gather of
// the main player's controller through them. They answer and write the
// player's controller, and nothing without one.
TEST(PlayerFace, TheWorldsGatherReadingsAnswerThePlayersController) {
    KPlayerBase player;
    KPlayerController controller;
    controller.SetPawn(&player);
    player.SetController(&controller);
    // The id needs more than 32 bits. Cut to 32, it would read 0x34567890, so the comparison also
    // covers the width of the reading.
    controller.m_qwGatherActorID = 0x1234567890ull;
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetGatherActorID(), controller.m_qwGatherActorID);
    face.SetGatherActorID(0);
    EXPECT_EQ(controller.m_qwGatherActorID, 0u);
    // A state change that is taken answers 0, and the controller then reports the new state.
    // Without a controller the same call answers -1 further down.
    EXPECT_EQ(face.SetCurrentState(14, 1, 0.0f), 0);
    EXPECT_EQ(controller.GetCurrentStateID(), 14);
    EXPECT_EQ(face.SetCurrentState(2, 1, 0.0f), 0);
    EXPECT_EQ(controller.GetCurrentStateID(), 2);
    // The controller still exists but no longer belongs to the player. Its state must stay at 2
    // through the calls below, which shows that the face goes through the player each time and
    // keeps no controller of its own.
    player.SetController(nullptr);
    EXPECT_EQ(face.GetGatherActorID(), 0u);  // no controller: nothing read, nothing written
    face.SetGatherActorID(9);
    EXPECT_EQ(face.SetCurrentState(14, 1, 0.0f), -1);
    EXPECT_EQ(controller.GetCurrentStateID(), 2);

    const KPlayerFace empty;
    EXPECT_EQ(empty.GetGatherActorID(), 0u);
    empty.SetGatherActorID(9);
    EXPECT_EQ(empty.SetCurrentState(2, 1, 0.0f), -1);
}

// The team area's readings: the state of the player's controller, and the
// main controller's held keys let go and its click on a player, answer the
// controller's own; a player without that controller and an empty face
// answer -1 or 0 and change nothing.
TEST(PlayerFace, TheTeamAreasControllerReadingsAnswerThePlayersController) {
    GameBridgeScope bridge;
    KPlayerBase player;
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetCurrentStateID(), -1);  // no controller yet
    // The face has its own constant for the attack state because its users do not see the
    // enumeration. This keeps the two numbers equal.
    EXPECT_EQ(KPlayerFace::kPlayerStateAtk, int32_t(EPS_Atk));
    KPlayerController other;
    other.SetPawn(&player);
    player.SetController(&other);
    for (int32_t state : {int32_t(EPS_Run), int32_t(EPS_Atk), int32_t(EPS_Stand), int32_t(EPS_Die)}) {
        other.m_eCurPlayerState = state;
        // The state is written straight into the member, without a state change, so just the
        // reading is tested and none of the effects of entering a state.
        EXPECT_EQ(face.GetCurrentStateID(), other.GetCurrentStateID()) << state;
    }
    // Another player's controller is no main controller: nothing is clicked.
    KPlayerBase clicked;
    clicked.m_nObjectID = 0x0A0B;
    // The controller set here is a plain one. The click belongs to the main controller, so the
    // answer is 0 even though the player has a controller.
    EXPECT_EQ(face.ClientEvent_ClickPlayer(&clicked, 0), 0);

    KMainPlayerController own;
    own.SetPawn(&player);
    player.SetController(&own);
    own.m_eCurPlayerState = EPS_Atk;
    EXPECT_EQ(face.GetCurrentStateID(), int32_t(EPS_Atk));
    // One key of each kind is marked as held. The clearing call must let go of both, the direction
    // keys and the camera keys, since they are kept in separate arrays.
    own.m_bKeyDir[1] = 1;
    own.m_bCameraKey[4] = 1;
    face.ClearPressKeyBoard();
    EXPECT_EQ(own.m_bKeyDir[1], 0);
    EXPECT_EQ(own.m_bCameraKey[4], 0);
    // The click answers and sends what the main controller's own click does.
    KPlayerBase twinPlayer;
    KMainPlayerController twin;
    twin.SetPawn(&twinPlayer);
    twinPlayer.SetController(&twin);
    // The player's controller was left in the attack state above, while the twin's is new. Both
    // are put into the standing state so that the two clicks start from the same point.
    own.m_eCurPlayerState = EPS_Stand;
    twin.m_eCurPlayerState = EPS_Stand;
    auto sent = [&](auto call) { return AnswerAndSent(bridge, call); };
    EXPECT_EQ(sent([&] { return face.ClientEvent_ClickPlayer(&clicked, 0); }),
              sent([&] { return twin.ClientEvent_ClickPlayer(&clicked, 0); }));
    own.m_eCurPlayerState = EPS_Die;  // a dead player clicks nobody
    EXPECT_EQ(face.ClientEvent_ClickPlayer(&clicked, 0), 0);
    // Both players let go of their controllers before the end of the test, because the controllers
    // were declared later and are destroyed first. The check after it also shows the state reading
    // going back to -1.
    player.SetController(nullptr);
    twinPlayer.SetController(nullptr);
    EXPECT_EQ(face.GetCurrentStateID(), -1);

    const KPlayerFace empty;
    bridge.Sent().Clear();
    EXPECT_EQ(empty.GetCurrentStateID(), -1);
    empty.ClearPressKeyBoard();
    EXPECT_EQ(empty.ClientEvent_ClickPlayer(&clicked, 0), 0);
    EXPECT_TRUE(bridge.Sent().Sent().empty());
}

// The name plate's readings (the character area's block) answer the
// player's own, and nothing for an empty face.
TEST(PlayerFace, TheNamePlateReadingsAnswerThePlayers) {
    KPlayerBase player;
    player.GuildState().m_strGuildName = KBasicString(u"Wardens");
    player.GuildState().m_nGuildLevel = 3;
    player.GuildState().m_wGuildCapeID = 14;
    player.GuildState().m_bShowSlogan = 1;
    player.TeamState().m_byArmyRank = 5;
    // This value lies far outside the 10,000 limit that the PvP reading holds to, and it must come
    // back unchanged. The record's value is a member of its own and is read without that limit.
    player.m_CharRecord.nPVPValue = -40000;
    player.TradeState().m_strStallName = KBasicString(u"Pots");
    player.TradeState().m_strStallMessage = KBasicString(u"cheap");
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetGuildName(), player.GuildState().GetGuildName());
    EXPECT_EQ(face.GetGuildName(), KBasicString(u"Wardens"));
    EXPECT_EQ(face.GetGuildLevel(), 3);
    EXPECT_EQ(face.GetGuildCapeID(), 14);
    EXPECT_EQ(face.GetShowSlogan(), 1);
    EXPECT_EQ(face.GetArmyRank(), 5);
    EXPECT_EQ(face.GetCharRecordPVPValue(), -40000);
    EXPECT_EQ(face.GetStallName(), KBasicString(u"Pots"));
    EXPECT_EQ(face.GetStallMessage(), KBasicString(u"cheap"));
    uint16_t faceBone = 7, ownBone = 7;
    // The output starts at 7 on both sides and is compared afterwards, so the answer and the
    // effect on the output must both agree, whether or not the player has a bone of that name.
    EXPECT_EQ(face.GetBoneIndexByName(KBasicString(u"Bip01 Head"), faceBone),
              player.GetBoneIndexByName(KBasicString(u"Bip01 Head"), ownBone));
    EXPECT_EQ(faceBone, ownBone);
    EXPECT_EQ(face.GetBonePosition(0), player.GetBonePosition(0));

    EXPECT_EQ(face.IsControllerInStall(), 0);  // no controller
    KPlayerController controller;
    controller.SetPawn(&player);
    player.SetController(&controller);
    controller.m_eCurPlayerState = EPS_Stall;
    EXPECT_EQ(face.IsControllerInStall(), 1);
    // Buying at a stall is a different state from running one. The reading must answer 1 for the
    // second alone, so it cannot simply ask for any stall state.
    controller.m_eCurPlayerState = EPS_StallBuy;
    EXPECT_EQ(face.IsControllerInStall(), 0);
    player.SetController(nullptr);

    const KPlayerFace empty;
    uint16_t bone = 7;
    EXPECT_TRUE(empty.GetGuildName().IsEmpty());
    EXPECT_EQ(empty.GetGuildLevel(), 0);
    EXPECT_EQ(empty.GetGuildCapeID(), 0);
    EXPECT_EQ(empty.GetShowSlogan(), 0);
    EXPECT_EQ(empty.GetArmyRank(), 0);
    EXPECT_EQ(empty.GetCharRecordPVPValue(), 0);
    EXPECT_TRUE(empty.GetStallName().IsEmpty());
    EXPECT_TRUE(empty.GetStallMessage().IsEmpty());
    EXPECT_EQ(empty.GetBoneIndexByName(KBasicString(u"Bip01 Head"), bone), 0);
    // The empty face answers 0 here, which could be taken for a valid result elsewhere. The
    // untouched 7 is what shows that no bone was written.
    EXPECT_EQ(bone, 7);
    EXPECT_EQ(empty.GetBonePosition(0), KVector3{});
    EXPECT_EQ(empty.IsControllerInStall(), 0);
}

TEST(PlayerFace, TheRolePagesCursorSkipAnswersTheMainController) {
    KPlayerBase player;
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetSkipCursorUpdate(), 0);  // no controller
    KPlayerController plain;
    plain.SetPawn(&player);
    player.SetController(&plain);
    EXPECT_EQ(face.GetSkipCursorUpdate(), 0);  // a controller that is no main controller
    KMainPlayerController own;
    own.SetPawn(&player);
    player.SetController(&own);
    own.m_bSkipCursorUpdate = 1;
    // The flag is read as 1 first and then as 0 after the change below, so the reading has to
    // follow the controller and cannot be a constant.
    EXPECT_EQ(face.GetSkipCursorUpdate(), own.m_bSkipCursorUpdate);
    own.m_bSkipCursorUpdate = 0;
    EXPECT_EQ(face.GetSkipCursorUpdate(), 0);
    player.SetController(nullptr);
    EXPECT_EQ(KPlayerFace().GetSkipCursorUpdate(), 0);
}

}  // namespace

TEST(PlayerFace, TheSkillTreeAndShortcutBarReadingsAnswerThePlayers) {
    KPlayerBase player;
    player.GetLearnSkillInfo().wValue = 14;
    // The two keys are pushed in a known order, and their count of 2 makes index 2 the first one
    // outside the list in the checks below.
    for (uint16_t key : {uint16_t(0x1013), uint16_t(0x2020)}) player.GetLearnSkillInfo().vecTalent.PushBack(key);
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetLearnSkillValue(), player.GetLearnSkillInfo().wValue);
    // The count is an ASSERT because the loop runs to the face's count while indexing the player's
    // list. If the face counted more, the loop would read past the end of that list.
    ASSERT_EQ(face.GetLearnSkillTalentCount(), player.GetLearnSkillInfo().vecTalent.Count());
    for (int32_t i = 0; i < face.GetLearnSkillTalentCount(); ++i)
        EXPECT_EQ(face.GetLearnSkillTalent(i), player.GetLearnSkillInfo().vecTalent[i]) << i;
    // An index outside the list and an empty face answer 0.
    EXPECT_EQ(face.GetLearnSkillTalent(-1), 0);
    EXPECT_EQ(face.GetLearnSkillTalent(2), 0);
    const KPlayerFace empty;
    EXPECT_EQ(empty.GetLearnSkillValue(), 0);
    EXPECT_EQ(empty.GetLearnSkillTalentCount(), 0);
    EXPECT_EQ(empty.GetLearnSkillTalent(0), 0);

    // The controller's state, -1 without a controller or player.
    EXPECT_EQ(face.GetCurrentStateID(), -1);
    KPlayerController controller;
    controller.SetPawn(&player);
    player.SetController(&controller);
    // The last state is given as a plain number, so the reading is shown to pass on the number as
    // it stands.
    for (int32_t state : {int32_t(EPS_Stall), int32_t(EPS_PreStall), 2}) {
        controller.m_eCurPlayerState = state;
        EXPECT_EQ(face.GetCurrentStateID(), controller.GetCurrentStateID()) << state;
    }
    player.SetController(nullptr);
    EXPECT_EQ(face.GetCurrentStateID(), -1);
    EXPECT_EQ(empty.GetCurrentStateID(), -1);
}

TEST(PlayerFace, TheShortcutBarsSkillChecksAndTalentAnswerThePlayers) {
    KPlayerBase player;
    KPlayerBase target;
    const KPlayerFace face(&player);
    SSkillAttr skill;
    // Three target types with and without a target make six situations, and four checks are
    // compared in each. The printed type tells which one failed; the answers themselves are left
    // to the player.
    for (uint16_t targetType : {uint16_t(0), uint16_t(1), uint16_t(3)}) {
        skill.wTargetType = targetType;
        for (KPawnBase* on : {static_cast<KPawnBase*>(nullptr), static_cast<KPawnBase*>(&target)}) {
            EXPECT_EQ(face.CheckSkillRequest(skill, on), player.CheckSkillRequest(skill, on)) << targetType;
            EXPECT_EQ(face.CheckSkillStatus(skill, on), player.CheckSkillStatus(skill, on)) << targetType;
            EXPECT_EQ(face.CheckSkillState(skill, on), player.CheckSkillState(skill, on)) << targetType;
            EXPECT_EQ(face.CheckSkillTarget(skill, on), player.CheckSkillTarget(skill, on)) << targetType;
        }
    }
    EXPECT_EQ(face.GetTalentValuePlus60(), player.GetTalentValuePlus60());
    const KPlayerFace empty;
    // A real target is passed, so the 0 answers come from the missing player and not from a
    // missing target.
    EXPECT_EQ(empty.CheckSkillRequest(skill, &target), 0);
    EXPECT_EQ(empty.CheckSkillStatus(skill, &target), 0);
    EXPECT_EQ(empty.CheckSkillState(skill, &target), 0);
    EXPECT_EQ(empty.CheckSkillTarget(skill, &target), 0);
    EXPECT_EQ(empty.GetTalentValuePlus60(), 0);
}

// The role page's readings answer the player's own members and calls (its
// transformation, mount, collision top, riding camera, load state, key
// frame, attachments, the doll's dressing, the equipment requests, the
// turn-equipment states and the attribute sets); an empty face answers 0,
// null or -1, leaves the outputs as they are (the turn state null) and sends
// nothing.
TEST(PlayerFace, TheRolePagesReadingsAnswerThePlayers) {
    GameBridgeScope bridge;
    KPlayerBase player;
    KPlayerBase twin;
    STurnData skeletal, plain;
    skeletal.byTurnType = 1;
    plain.byTurnType = 3;
    SStateData assigned;
    assigned.wStateID = 812;
    KSkeletalMeshActor cloak;
    for (KPlayerBase* each : {&player, &twin}) {
        each->m_nRideItemID = 9001;
        // The box reaches up to centre plus half height, 6 plus 14, which is 20. Divided by the
        // scale of 2 set below, the unscaled top is 10, the number the test expects.
        each->m_OBB.m_vLocalCenter.z = 6.0f;
        each->m_OBB.m_vExtent.z = 14.0f;
        each->m_vScaleSize.z = 2.0f;
        each->m_fCurKeyFrame = 12.5f;
        each->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
        each->m_apAttachment[3] = &cloak;
        each->m_pAssignTurnState = &assigned;
        each->m_BaseConst.m_nValue[0] = 120;
        // Values are kept in two arrays: the wide types from index 0, and the narrow ones in a
        // second array that starts at kFirstNarrowType. Type 61 is a narrow one, so its index is
        // 61 minus that start.
        each->m_BaseConst.m_sValue[61 - SConstSet::kFirstNarrowType] = -3;
        each->m_TotalConst.m_nValue[0] = 150;
        each->m_TotalConst.m_sValue[82 - SConstSet::kFirstNarrowType] = 45;
        // The size of the bag is set before the item is put in, since slot 4 has to lie inside it.
        // Item 300 is then worn-ready in the bag for the equipment requests further down.
        each->GetItemAreaMain()->SetMaxArea(140);
        each->GetItemAreaMain()->PutItem(4, 300, 1);
        each->CreateUnfixDBData_NonLogin();  // the doll positions
        CCompItemData blade;
        blade.SetItemID(300);
        // The blade goes on position 6 of the doll, which the take-off request below names. The
        // ASSERT makes sure that there is something to take off; the doll positions were made just
        // before.
        ASSERT_EQ(each->SetDollEquip(6, &blade, 0), 0);
    }
    const KPlayerFace face(&player);
    // The three cases are no turn, a turn of type 1 and one of type 3. The pointer stays on the
    // last one after the loop, which is what the fixed check below refers to.
    for (STurnData* turn : {static_cast<STurnData*>(nullptr), &skeletal, &plain}) {
        player.m_pNowTurnAttr = turn;
        EXPECT_EQ(face.GetNowTurnAttr(), player.m_pNowTurnAttr);
        EXPECT_EQ(face.IsTurnModel(), player.IsTurnModel());
    }
    EXPECT_EQ(face.IsTurnModel(), 0) << "a turn of type 3 shows no model";
    // The loop ends on 9001 on purpose: that is the mount the twin still has. The riding
    // comparisons that follow are made against the twin and need both players on the same mount.
    for (int32_t ride : {0, 9001}) {
        player.m_nRideItemID = ride;
        EXPECT_EQ(face.GetRideItemID(), player.m_nRideItemID);
        EXPECT_EQ(face.IsRiding(), player.IsRiding());
    }
    EXPECT_FLOAT_EQ(face.GetUnscaledCollisionTop(), player.GetUnscaledCollisionTop());
    EXPECT_FLOAT_EQ(face.GetUnscaledCollisionTop(), 10.0f);
    for (int32_t mount : {0, 6, 12}) {
        float eye[3] = {1.0f, 2.0f, 3.0f}, ownEye[3] = {1.0f, 2.0f, 3.0f};
        // The camera array is both input and output. The two arrays start with the same three
        // numbers, so they must still match afterwards, whether the call wrote them or not.
        EXPECT_EQ(face.GetRidingCameraPosData(eye, 1, mount), twin.GetRidingCameraPosData(ownEye, 1, mount)) << mount;
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(eye[i], ownEye[i]) << mount;
    }
    EXPECT_EQ(face.GetResourceState(), player.m_pResourceState);
    EXPECT_FLOAT_EQ(face.GetCurKeyFrame(), player.m_fCurKeyFrame);
    for (int32_t slot = 0; slot < KSkeletalMeshActor::kAttachSlots; ++slot)
        EXPECT_EQ(face.GetAttachment(slot), player.m_apAttachment[slot]) << slot;
    EXPECT_EQ(face.GetAttachment(-1), nullptr);
    EXPECT_EQ(face.GetAttachment(KSkeletalMeshActor::kAttachSlots), nullptr);
    // Each side dresses a doll and a mount of its own. Sharing them would let the second call
    // start from what the first one had changed.
    KSkeletalMeshActor doll, ownDoll, mount, ownMount;
    KEmitterActor* glows[KPlayerFace::kDefenseEmitters] = {};
    KEmitterActor* ownGlows[KPlayerFace::kDefenseEmitters] = {};
    EXPECT_EQ(face.DressDollFromWorn(&doll, &player, &mount, glows),
              twin.DressDollFromWorn(&ownDoll, &twin, &ownMount, ownGlows));
    EXPECT_EQ(mount.m_bHide, ownMount.m_bHide);
    EXPECT_EQ(face.GetAssignTurnState(), player.m_pAssignTurnState);
    EXPECT_EQ(face.GetPrepTurnEquipGroup(), player.EquipState().GetPrepTurnEquipGroup());
    EXPECT_EQ(face.GetNowTurnStateAttrSize(), player.GetNowTurnStateAttrSize());
    // Both pointers start at a real record so that the answer and what happens to the pointer can
    // be compared. If one side cleared its pointer and the other did not, the next check would
    // fail.
    SStateData* state = &assigned;
    SStateData* ownState = &assigned;
    EXPECT_EQ(face.GetNowTurnStateAttr(0, state), player.GetNowTurnStateAttr(0, ownState));
    EXPECT_EQ(state, ownState);
    // The types cover both arrays of the set, with 61 and 82 filled above, and numbers at and
    // beyond the edges. Both sets are asked, so a base value given for a total would show: type 0
    // is 120 in one and 150 in the other.
    for (int32_t type : {0, 5, 7, 61, 82, 92, 93, -1}) {
        EXPECT_EQ(face.GetBaseConstValue(type), player.m_BaseConst.GetValue(type)) << type;
        EXPECT_EQ(face.GetTotalConstValue(type), player.m_TotalConst.GetValue(type)) << type;
    }
    // The equipment requests send what the twin's send, and the worn items
    // stay as the twin's stay.
    auto sent = [&](auto call) { return AnswerAndSent(bridge, call); };
    EXPECT_EQ(sent([&] { return face.SetUseEquipPackage(4, KPlayerFace::kNoEquipPos); }),
              sent([&] { return twin.SetUseEquipPackage(4, KPlayerBase::kNoEquipPos); }));
    EXPECT_EQ(sent([&] { return face.SetUseEquipPackage(5, 6); }), sent([&] { return twin.SetUseEquipPackage(5, 6); }));
    const auto takeOff = sent([&] { return face.SetUnuseEquipPackage(6); });
    EXPECT_EQ(takeOff, sent([&] { return twin.SetUnuseEquipPackage(6); }));
    // Equal pairs could both be empty. One message shows that position 6 was really occupied and
    // that the request to empty it went out.
    EXPECT_EQ(takeOff.second.size(), 1u) << "the take-off request goes out";
    CCompItemData* worn = nullptr;
    CCompItemData* ownWorn = nullptr;
    EXPECT_EQ(face.GetDollEquip(6, worn), twin.GetDollEquip(6, ownWorn));

    const KPlayerFace empty;
    bridge.Sent().Clear();
    EXPECT_EQ(empty.IsTurnModel(), 0);
    EXPECT_EQ(empty.GetNowTurnAttr(), nullptr);
    EXPECT_EQ(empty.IsRiding(), 0);
    EXPECT_EQ(empty.GetRideItemID(), 0);
    EXPECT_EQ(empty.GetUnscaledCollisionTop(), 0.0f);
    float eye[3] = {1.0f, 2.0f, 3.0f};
    EXPECT_EQ(empty.GetRidingCameraPosData(eye, 1, 6), -1);
    EXPECT_EQ(eye[0], 1.0f);
    EXPECT_EQ(eye[2], 3.0f);
    EXPECT_EQ(empty.GetResourceState(), nullptr);
    EXPECT_EQ(empty.GetCurKeyFrame(), 0.0f);
    EXPECT_EQ(empty.GetAttachment(3), nullptr);
    // The flag is put back to a known value because the dressing above may have changed it. The
    // empty face must then leave it at 0.
    mount.m_bHide = 0;
    EXPECT_EQ(empty.DressDollFromWorn(&doll, nullptr, &mount, glows), 0);
    EXPECT_EQ(mount.m_bHide, 0);
    EXPECT_EQ(empty.SetUseEquipPackage(4, KPlayerFace::kNoEquipPos), -1);
    EXPECT_EQ(empty.SetUnuseEquipPackage(6), -1);
    EXPECT_EQ(empty.GetAssignTurnState(), nullptr);
    EXPECT_EQ(empty.GetPrepTurnEquipGroup(), 0);
    EXPECT_EQ(empty.GetNowTurnStateAttrSize(), 0);
    // The pointer is set to a record again so that the null afterwards is known to come from this
    // call. Here the empty face does write its output, as the comment above the test says.
    state = &assigned;
    EXPECT_EQ(empty.GetNowTurnStateAttr(0, state), -1);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(empty.GetBaseConstValue(0), 0);
    EXPECT_EQ(empty.GetTotalConstValue(82), 0);
    EXPECT_TRUE(bridge.Sent().Sent().empty());
}

TEST(PlayerFace, TheDressUpWindowsReadingsAnswerThePlayers) {
    KSingletonScope singletons;
    auto* looks = singletons.Fresh<CPlayerAttrManager>();
    SPCAttrData look;
    look.m_oBoxData = SBoundingBoxData{120, 30, 80, 5};
    look.m_aRideBox[3] = SBoundingBoxData{150, 40, 90, 7};
    look.m_aRideCamera[0] = SRideCameraPos{-40.0f, 1.0f, 12.0f};
    look.m_aRideCamera[3] = SRideCameraPos{-55.0f, 2.0f, 18.0f};
    // The look is filed under character type 2, the type the player is given just below. If the
    // two numbers differed, the player would not find this record.
    ASSERT_EQ(looks->SetSkelMeshData(2, look), 0);
    KPlayerBase player;
    player.m_byCharType = 2;
    player.m_pResourceState = CSkelMeshActorStateFadeInWork::Instance();
    player.m_fCurKeyFrame = 1.25f;
    player.m_byAlphaLevel = 90;
    const KPlayerFace face(&player);
    EXPECT_EQ(face.GetResourceState(), player.m_pResourceState);
    EXPECT_EQ(face.GetHairColor(), player.GetHairColor());
    EXPECT_FLOAT_EQ(face.GetCurKeyFrame(), player.m_fCurKeyFrame);
    EXPECT_EQ(face.GetAlphaLevel(), player.m_byAlphaLevel);
    // The state is changed to a second object and read again, so the reading must follow the
    // member and not hold on to the first answer.
    player.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    EXPECT_EQ(face.GetResourceState(), player.m_pResourceState);

    // The look record's boxes and riding camera points: on foot, on the
    // mount of index 3, and a mount index past the record's.
    struct Case {
        int32_t riding, mount;
    };
    // The cases are on foot, riding mount 3, riding a mount index past the record, and on foot
    // with a mount index given. The last one shows whether the index is looked at when the player
    // does not ride.
    for (const Case c : {Case{0, 0}, Case{1, 3}, Case{1, 13}, Case{0, 3}}) {
        // The outputs start at 7 on both sides. When a case is refused, they must end up the same
        // as the player's own, whether that means untouched or cleared.
        uint32_t viaFace[2] = {7, 7}, own[2] = {7, 7};
        EXPECT_EQ(face.GetDefaultBoundingBoxData(viaFace, c.riding, c.mount),
                  player.GetDefaultBoundingBoxData(own, c.riding, c.mount))
            << c.riding << c.mount;
        EXPECT_EQ(viaFace[0], own[0]) << c.riding << c.mount;
        EXPECT_EQ(viaFace[1], own[1]) << c.riding << c.mount;
        float eyeViaFace[3] = {7.0f, 7.0f, 7.0f}, eyeOwn[3] = {7.0f, 7.0f, 7.0f};
        EXPECT_EQ(face.GetRidingCameraPosData(eyeViaFace, c.riding, c.mount),
                  player.GetRidingCameraPosData(eyeOwn, c.riding, c.mount))
            << c.riding << c.mount;
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(eyeViaFace[i], eyeOwn[i]) << c.riding << c.mount << i;
    }
    uint32_t box[2] = {};
    ASSERT_EQ(face.GetDefaultBoundingBoxData(box, 1, 3), 0);
    // The first word packs two values of the ride box at index 3: 150 in the low 16 bits and 40 in
    // the high ones, which makes 2621590. The shift binds tighter than the or, so no brackets are
    // needed.
    EXPECT_EQ(box[0], 150u | 40u << 16);

    // An empty face answers null and 0, and -1 with the outputs untouched.
    const KPlayerFace empty;
    EXPECT_EQ(empty.GetResourceState(), nullptr);
    EXPECT_EQ(empty.GetHairColor(), nullptr);
    EXPECT_EQ(empty.GetCurKeyFrame(), 0.0f);
    EXPECT_EQ(empty.GetAlphaLevel(), 0);
    // The marker 7 is no value of the look record's expected result, so both words and the camera
    // numbers show at once if the empty face wrote into them.
    uint32_t untouched[2] = {7, 7};
    float eye[3] = {7.0f, 7.0f, 7.0f};
    EXPECT_EQ(empty.GetDefaultBoundingBoxData(untouched, 0, 0), -1);
    EXPECT_EQ(empty.GetRidingCameraPosData(eye, 1, 3), -1);
    EXPECT_EQ(untouched[0], 7u);
    EXPECT_EQ(untouched[1], 7u);
    EXPECT_EQ(eye[0], 7.0f);
    EXPECT_EQ(eye[2], 7.0f);
}
