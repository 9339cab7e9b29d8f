// Game-message handlers in the form every handler takes: a record written
// with the writer, handed to the bridge's dispatcher as the bounded reader
// over its payload, and what the handler sends back taken from a recording
// sender. No connection is needed: the recording sender stands in for it.
// The routing table and the handlers' registrations are checked against each
// other here, walking both registries.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestPlayer.h"
#include "bridge/GameClientBridge.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "PlatformText.h"

// A record as a feature writes one: an object id and a count.
struct SReceiverTestMoveRecord {
    // Goes out low byte first: the tests below expect 0x1122334455667788 as the bytes 88, 77, 66
    // and so on down to 11.
    uint64_t qwObjectId = 0;
    uint8_t byCount = 0;

    // One list of members serves reading and writing, so the two cannot disagree on the layout.
    // Its order is the order on the wire: eight bytes of id, then one of count, nine in all. A
    // member added here changes the sizes the tests below count on.
    template <class F>
    void Fields(F& f) {
        f(qwObjectId, byCount);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SReceiverTestMoveRecord&) const = default;
};
GAME_MESSAGE_RECORD(SReceiverTestMoveRecord);

namespace {

using Bytes = std::vector<uint8_t>;

// Adds nothing to its base and exists to give the tests their suite name. The bridge under test,
// the recording sender and the dispatch helper come from GameTestFixture.
class GameMessageTest : public GameTestFixture {};

// A handler as a feature writes one: it reads its record, drops a payload
// too short for it, and answers with sub command 2 carrying the id and the
// count plus one.
int AnswerMove(uint8_t, CMessageReader& message) {
    SReceiverTestMoveRecord move;
    // The failed read ends the handler before anything is sent, so a cut payload cannot produce an
    // answer built from default values.
    if (!ReadRecord(message, move)) return -1;
    // The count is a uint8_t and wraps: 41 becomes 42, but 255 would go out as 0.
    ++move.byCount;
    // Folds the send's result into the handler's own 0 or -1. An answer held back in restricted
    // mode counts as a failure here too, which the fourth case of the next test relies on.
    return SendRecord(eDestServerType_Game, eMainFuncType_Move, 2, move) == 0 ? 0 : -1;
}

TEST_F(GameMessageTest, AHandlerReadsItsRecordAndItsAnswerGoesOutThroughTheSender) {
    // Puts AnswerMove on the row of main type 35 until the end of the test. The name has to be the
    // one the routing table holds for that row, since a handler is looked up by main type and name
    // together.
    ScopedGameMessageReceiver attached(eMainFuncType_Move, u"GameClientBridge::ProcessMoveCommand", &AnswerMove);
    struct Case {
        const char* name;
        // Nine is the exact size of the record. Twelve leaves three bytes unread, which is
        // allowed, and eight cuts off the count, which is not.
        size_t payloadBytes;  // of id 0x1122334455667788 and count 41
        bool restricted;
        int result;
        // Listed as route, main type, sub command and payload: {3, 35, 2, ...} is the answer's sub
        // command 2, not the 1 that was dispatched, and its last byte is 41 + 1.
        std::vector<SSentGameMessage> sent;
        const char16_t* log;
    } cases[] = {
        {"answered", 9, false, 0, {{3, 35, 2, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 42}}}, nullptr},
        {"longer payload", 12, false, 0, {{3, 35, 2, {0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 42}}}, nullptr},
        {"short payload", 8, false, -1, {},
         u"GameClientBridge::ProcessMoveCommand byCmdType=1 payload of 8 bytes, 9 needed, message dropped"},
        {"restricted mode holds the answer", 9, true, -1, {}, u"GameClientBridge::Send 35/2 held back in restricted mode"},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        // Set anew for each case because the bridge keeps the mode from one case to the next.
        Bridge().SetRestrictedMode(c.restricted);
        CMessageWriter full;
        SReceiverTestMoveRecord{0x1122334455667788ull, 41}.Write(full);
        // Three spare zeros bring the source to twelve bytes, so that the longest case has that
        // many to copy. The shorter cases take a prefix of the same bytes.
        full.WriteZeros(3);
        CMessageWriter payload;
        payload.WriteBytes(full.Data(), c.payloadBytes);
        KLogCapture log;
        EXPECT_EQ(Dispatch(eMainFuncType_Move, 1, payload), c.result) << c.name;
        EXPECT_EQ(Sent().Sent(), c.sent) << c.name;
        EXPECT_EQ(Sent().Flushes(), 0) << c.name;  // answers wait for the frame's flush
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << c.name << "\n" << log.Dump();
        }
    }
}

// The least form of a handler whose feature is not built yet, put on a row
// by the tests below so that they hold whichever features are built.
int LeastFormStandIn(uint8_t byCmdType, CMessageReader& message) {
    // The expected notices name the receiver and the main type although neither is passed here, so
    // this has to run inside a dispatch, where both are known.
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}

TEST_F(GameMessageTest, HandlersNotBuiltYetDropTheirMessagesWithANoticeAndSendNothing) {
    TestPlayer player;
    MainPlayerScope mainPlayer;
    Switches().Set(FO_ENABLESHOWOTHERINFO, 1);
    struct Case {
        const char* name;
        uint8_t mainType;
        bool detached;         // the row's handler taken away for the case (else a least form put there)
        // Null means that the case runs without a main player.
        KPlayerBase* main;     // the main player
        const char16_t* line;  // null: dropped without a word
    } cases[] = {
        {"the bridge's handler in its least form", eMainFuncType_SearchTeam, false, nullptr,
         u"GameClientBridge::ProcessSearchTeamCommand not built yet: yMainFuncType[66] byCmdType[1] 9 bytes dropped"},
        {"a manager's handler", eMainFuncType_Team, false, nullptr,
         u"CTeamManager::ProcRecvTeamCommand not built yet: yMainFuncType[22] byCmdType[1] 9 bytes dropped"},
        {"a handler of a list, by its main type", 94, false, nullptr,
         u"GameClientBridge::ProcessActivityLittleGameCommand not built yet: yMainFuncType[94] byCmdType[1] 9 bytes dropped"},
        {"the main player's handler", eMainFuncType_RoleOfObservation, false, player.Get(),
         u"KPlayerBase::S2CProcessRoleOfObservationCmd() 9 bytes, short of 4200: dropped"},
        {"no main player", eMainFuncType_GMCmd, false, nullptr, nullptr},
        {"a row whose handler is not attached", eMainFuncType_Move, true, nullptr,
         u"GameClientBridge::ProcessMoveCommand not built yet: yMainFuncType[35] byCmdType[1] 9 bytes dropped"},
    };
    CMessageWriter payload;
    // The nine bytes show up in the expected lines, as "9 bytes dropped" and "9 bytes, short of
    // 4200", so the size and those texts change together.
    payload.WriteZeros(9);
    for (const Case& c : cases) {
        // An optional lets the scope begin on a condition and still end with the iteration, when
        // the row gets its former handler back. The null function is what detaches the handler.
        std::optional<ScopedGameMessageReceiver> detached;
        if (c.detached) detached.emplace(c.mainType, u"GameClientBridge::ProcessMoveCommand", nullptr);
        // Team search is the handler recipe's example: its least form is a
        // stand-in here, so that following the recipe breaks nothing.
        // The team manager's handler is built: a least form stands in on
        // its row the same way.
        std::optional<ScopedGameMessageReceiver> leastForm;
        if (c.mainType == eMainFuncType_SearchTeam)
            leastForm.emplace(c.mainType, u"GameClientBridge::ProcessSearchTeamCommand", &LeastFormStandIn);
        if (c.mainType == eMainFuncType_Team)
            leastForm.emplace(c.mainType, u"CTeamManager::ProcRecvTeamCommand", &LeastFormStandIn);
        if (c.mainType == 94)
            leastForm.emplace(c.mainType, u"GameClientBridge::ProcessActivityLittleGameCommand", &LeastFormStandIn);
        // Setting null matters as much as setting the player: the observation case leaves a main
        // player behind, and the GM case after it needs there to be none.
        mainPlayer.Set(c.main);
        KLogCapture log;
        EXPECT_EQ(Dispatch(c.mainType, 1, payload), -1) << c.name;
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1u) << c.name << "\n" << log.Dump();
            // The line above finds the expected text once. This one counts all notices, so a
            // second notice with another text fails the case as well.
            EXPECT_EQ(log.CountAtLevel(LOG_NOTICE), 1u) << c.name;
        } else {
            // A message for a missing main player still gives -1, but leaves no line of any level
            // in the log.
            EXPECT_EQ(log.Size(), 0u) << c.name << "\n" << log.Dump();
        }
        EXPECT_TRUE(Sent().Sent().empty()) << c.name;
    }
}

// Calls of the counting handlers below, by name.
std::vector<std::string> g_calls;
// The counting handlers read nothing and return 0. What tells them apart is the name they append
// to g_calls, and the order of the names is the order of the calls.
int CountCountryWar(uint8_t, CMessageReader&) {
    g_calls.push_back("country war");
    return 0;
}
int CountOldMall(uint8_t, CMessageReader&) {
    g_calls.push_back("old mall");
    return 0;
}
int CountNewMall(uint8_t, CMessageReader&) {
    g_calls.push_back("new mall");
    return 0;
}

// The dispatcher keeps the handler it found for a main type; attaching
// another under the name, or detaching it, is seen by the next message.
TEST_F(GameMessageTest, EveryMessageReachesTheHandlerAttachedAtItsTime) {
    // The list is a global shared with the next test, so each starts by emptying it.
    g_calls.clear();
    CMessageWriter payload;
    {
        ScopedGameMessageReceiver first(eMainFuncType_CountryWar, u"GameClientBridge::ProcessCountryWarCommand",
                                        &CountCountryWar);
        // The row has a gate. With the switch at 0 the dispatch would still return 0 but call no
        // handler, and the list checked at the end would come out short.
        Switches().Set(FO_ENABLECOUNTRYWAR, 1);
        EXPECT_EQ(Dispatch(eMainFuncType_CountryWar, 1, payload), 0);
        {
            // The same row and name with another function. It hides the first handler until the
            // inner block closes, and the dispatch after the block must find the first one again.
            ScopedGameMessageReceiver second(eMainFuncType_CountryWar, u"GameClientBridge::ProcessCountryWarCommand",
                                             &CountOldMall);
            EXPECT_EQ(Dispatch(eMainFuncType_CountryWar, 1, payload), 0);
        }
        EXPECT_EQ(Dispatch(eMainFuncType_CountryWar, 1, payload), 0);
        // Detaches the handler while the first scope is still open. Scopes on one row nest, so
        // this one ends before the scope it covers.
        ScopedGameMessageReceiver detached(eMainFuncType_CountryWar, u"GameClientBridge::ProcessCountryWarCommand",
                                           nullptr);
        KLogCapture log;
        EXPECT_EQ(Dispatch(eMainFuncType_CountryWar, 1, payload), -1);
        EXPECT_EQ(log.Count(u"GameClientBridge::ProcessCountryWarCommand not built yet"), 1u);
    }
    // Four messages were sent but three calls are listed: the one sent while the handler was
    // detached was dropped with a notice and added nothing.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"country war", "old mall", "country war"}));
}

TEST_F(GameMessageTest, GatesAndTheItemMallSwitchDecideWhichAttachedHandlerIsCalled) {
    ScopedGameMessageReceiver countryWar(eMainFuncType_CountryWar, u"GameClientBridge::ProcessCountryWarCommand", &CountCountryWar);
    // Both malls sit on main type 28 under two names, one being the row's receiver and the other
    // its picked handler. With both attached, a wrong choice shows up as the wrong name in g_calls
    // and not as a missing handler.
    ScopedGameMessageReceiver oldMall(eMainFuncType_IBShop, u"CIBShopManager::ProcRecvIBCommand", &CountOldMall);
    ScopedGameMessageReceiver newMall(eMainFuncType_IBShop, u"CIBShopManager::ProcRecvNewIBCommand", &CountNewMall);
    struct Case {
        uint8_t mainType;
        int32_t countryWar, newIBShop;
        std::vector<std::string> calls;
    } cases[] = {
        {eMainFuncType_CountryWar, 0, 0, {}},
        {eMainFuncType_CountryWar, 1, 0, {"country war"}},
        {eMainFuncType_IBShop, 0, 0, {"old mall"}},
        {eMainFuncType_IBShop, 0, 1, {"new mall"}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        Switches().Set(FO_ENABLECOUNTRYWAR, c.countryWar);
        Switches().Set(FO_ENABLENEWIBSHOPUI, c.newIBShop);
        CMessageWriter payload;
        payload.WriteU8(1);
        // The result is 0 for a message stopped at the gate as well as for a handled one, so it
        // cannot show whether a handler ran. The comparison of g_calls below does that.
        EXPECT_EQ(Dispatch(c.mainType, 1, payload), 0) << int(c.mainType);
        EXPECT_EQ(g_calls, c.calls) << int(c.mainType) << " " << c.countryWar << c.newIBShop;
    }
    CMessageWriter payload;
    EXPECT_EQ(Dispatch(40, 1, payload), kNoReceiver);  // no row: Process closes the connection
    EXPECT_EQ(Dispatch(97, 1, payload), kNoReceiver);
}

GameClientBridge* g_seenBridge = nullptr;
// Held as a copy, because the current dispatch is gone by the time the test looks at it.
SGameMessageDispatch g_seenDispatch;
int SeeBridge(uint8_t, CMessageReader&) {
    g_seenBridge = SGameMessageTarget<GameClientBridge>::Get();
    // Dereferenced without a check, which holds while a message is being dispatched. Outside of
    // that CurrentDispatch returns null, as the test below confirms.
    g_seenDispatch = *GameMessageReceivers::CurrentDispatch();
    return 0;
}

TEST_F(GameMessageTest, TheBridgesOwnHandlersAreCalledOnTheBridgeThatDispatches) {
    ScopedGameMessageReceiver attached(eMainFuncType_Warp, u"GameClientBridge::ProcessWarpCommand", &SeeBridge);
    // Checked before and after the message: the dispatching bridge is set for the length of the
    // call and cleared again afterwards.
    EXPECT_EQ(GameClientBridge::Dispatching(), nullptr);
    CMessageWriter payload;
    EXPECT_EQ(Dispatch(eMainFuncType_Warp, 7, payload), 0);
    EXPECT_EQ(g_seenBridge, &Bridge());
    EXPECT_EQ(g_seenDispatch.mainType, eMainFuncType_Warp);
    EXPECT_EQ(g_seenDispatch.byCmdType, 7);
    // Made into a string so that the text is compared and not the two pointers.
    EXPECT_EQ(std::u16string(g_seenDispatch.receiver), u"GameClientBridge::ProcessWarpCommand");
    EXPECT_EQ(GameClientBridge::Dispatching(), nullptr);
    EXPECT_EQ(GameMessageReceivers::CurrentDispatch(), nullptr);
}

TEST_F(GameMessageTest, OneHandlerServesEveryMainTypeOfItsList) {
    const char16_t* name = u"GameClientBridge::ProcessActivityLittleGameCommand";
    // The function found for 90 is the yardstick. The other main types of the list must give the
    // very same pointer.
    const GameMessageReceiverFn shared = GameMessageReceivers::Find(90, name);
    ASSERT_NE(shared, nullptr);
    std::vector<int> registered;
    for (const GameMessageReceivers::SAttached& r : GameMessageReceivers::Registered())
        if (std::u16string_view(r.receiver) == name) registered.push_back(r.mainType);
    // Compares whole vectors, so a missing, extra or repeated main type fails, and so does a
    // change in the order of registration. The list has gaps: 91 and 93 are not part of it.
    EXPECT_EQ(registered, (std::vector<int>{90, 92, 94, 95, 96}));
    for (int mainType : {90, 92, 94, 95, 96})
        EXPECT_EQ(GameMessageReceivers::Find(uint8_t(mainType), name), shared) << mainType;
}

TEST_F(GameMessageTest, TheActivityHandlerShowsItsDebugLineAndAnswersNothing) {
    CMessageWriter payload;
    payload.WriteU64(77);
    for (bool shown : {false, true}) {
        DebugLevel().Show(shown);
        KLogCapture log;
        EXPECT_EQ(Dispatch(eMainFuncType_Activity, 7, payload), -1);
        // Covers both directions: the line must be missing while the debug level is hidden and
        // present while it is shown. The result of -1 is the same either way.
        EXPECT_EQ(log.Contains(u"ShowGameMessage Debug：GameClientBridge::ProcessActivityCommand() ERROR byCmdType=7"), shown)
            << log.Dump();
    }
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(GameMessageTest, EveryHandlerHasItsRowOnceAndEveryRowItsHandler) {
    KLogCapture log;
    // The check returns the number of mismatches it found. With the real registrations that is 0,
    // and nothing may be logged.
    EXPECT_EQ(GameClientBridge::CheckRoutes(GameMessageReceivers::Registered()), 0);
    EXPECT_EQ(log.Size(), 0u) << log.Dump();

    // Keyed by main type and name together, since neither is unique alone: the little game
    // handler's name occurs under five main types, and main type 28 has two names.
    std::set<std::pair<int, std::u16string>> seen;
    for (const GameMessageReceivers::SAttached& r : GameMessageReceivers::Registered()) {
        const std::string name = Platform::Utf16ToUtf8(r.receiver);
        EXPECT_TRUE(GameClientBridge::RoutesTo(r.mainType, r.receiver)) << int(r.mainType) << " " << name;
        // The insertion reports false for a pair already present, which is how a double
        // registration is caught. The filled set then serves the walk over the rows below.
        EXPECT_TRUE(seen.insert({r.mainType, r.receiver}).second) << int(r.mainType) << " " << name;
        EXPECT_EQ(GameMessageReceivers::Find(r.mainType, r.receiver), r.call) << int(r.mainType) << " " << name;
    }
    for (const SMainTypeRoute& row : GameClientBridge::Routes()) {
        // The reverse direction, from rows to handlers. A row may name a second handler that a
        // switch picks, and a null name is passed over.
        for (const char16_t* name : {row.receiver, row.picked}) {
            if (!name) continue;
            EXPECT_EQ(seen.count({row.mainType, name}), 1u) << int(row.mainType) << " " << Platform::Utf16ToUtf8(name);
        }
    }
    // A main type that has a row must still refuse a name belonging to another row. The next line
    // asks with a main type that has no row at all.
    EXPECT_FALSE(GameClientBridge::RoutesTo(eMainFuncType_Chat, u"CMailManager::ProcessMailCommand"));
    EXPECT_FALSE(GameClientBridge::RoutesTo(40, u"GameClientBridge::ProcessConnectionCommand"));
}

TEST_F(GameMessageTest, TheStartUpCheckRefusesEachMismatchOfHandlersAndRowsAndTheBridgeThenDoesNotOpen) {
    using Registrations = std::vector<GameMessageReceivers::SAttached>;
    // The cases are built from a copy of the registrations, so the registry itself stays untouched
    // until the stray registration further down.
    const Registrations real = GameMessageReceivers::Registered();
    // Drops every registration under the name. The cases use names that stand on a single row, so
    // exactly one mismatch results, while a shared name would give several.
    auto without = [&](const char16_t* name) {
        Registrations r;
        for (const auto& a : real)
            if (std::u16string_view(a.receiver) != name) r.push_back(a);
        return r;
    };
    // Appends one registration to the real ones. Its function does not matter, as the check
    // compares main types and names.
    auto with = [&](uint8_t mainType, const char16_t* name) {
        Registrations r = real;
        r.push_back({mainType, name, &CountOldMall});
        return r;
    };
    struct Case {
        const char* name;
        Registrations registered;
        const char16_t* line;
    } cases[] = {
        {"registered twice", with(eMainFuncType_Move, u"GameClientBridge::ProcessMoveCommand"),
         u"GameClientBridge::CheckRoutes GameClientBridge::ProcessMoveCommand registered twice for yMainFuncType[35]"},
        {"a main type without a row", with(40, u"CFooManager::ProcRecvFooCommand"),
         u"GameClientBridge::CheckRoutes CFooManager::ProcRecvFooCommand has no row for yMainFuncType[40]"},
        {"a name that is not its row's", with(eMainFuncType_Move, u"CMoveManager::ProcRecvMoveCommand"),
         u"GameClientBridge::CheckRoutes CMoveManager::ProcRecvMoveCommand has no row for yMainFuncType[35]"},
        {"a row without its handler", without(u"GameClientBridge::ProcessMoveCommand"),
         u"GameClientBridge::CheckRoutes GameClientBridge::ProcessMoveCommand of yMainFuncType[35] has no handler"},
        {"the picked handler missing", without(u"CIBShopManager::ProcRecvNewIBCommand"),
         u"GameClientBridge::CheckRoutes CIBShopManager::ProcRecvNewIBCommand of yMainFuncType[28] has no handler"},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        EXPECT_EQ(GameClientBridge::CheckRoutes(c.registered), 1) << c.name;
        EXPECT_EQ(log.Count(c.line), 1u) << c.name << "\n" << log.Dump();
        // One error in all: a single mismatch must not set off a second complaint, for instance a
        // duplicate that is also reported as having no row.
        EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 1u) << c.name << "\n" << log.Dump();
    }

    KLogCapture log;
    {
        // Goes into the real registry, because Open looks there and takes no list. The inner block
        // bounds it: once it is gone, the second bridge must open.
        ScopedGameMessageRegistration stray(40, u"CFooManager::ProcRecvFooCommand", &CountOldMall);
        GameClientBridge refused;
        EXPECT_EQ(refused.Open(), 0);
        EXPECT_TRUE(log.Contains(u"CFooManager::ProcRecvFooCommand has no row for yMainFuncType[40]")) << log.Dump();
        EXPECT_TRUE(log.Contains(u"GameClientBridge::Open the message handlers do not match the routing table")) << log.Dump();
    }
    GameClientBridge opened;
    EXPECT_EQ(opened.Open(), 1);
}

TEST_F(GameMessageTest, SendKeepsItsRulesInFrontOfAnySender) {
    RecordingGameMessageSender& sent = Sent();
    struct Case {
        const char* name;
        Bytes message;
        // In the order of the values: whether the sender is open, whether the bridge is in
        // restricted mode, and whether the caller asks for a flush.
        bool open, restricted, flush;
        // What the recording sender is told to answer when a message is put to it; -1 plays a
        // refusal.
        int putResult;
        int result;
        // How many messages reach the sender. A refused message leaves no record, just like one
        // stopped before the sender.
        size_t recorded;
    } cases[] = {
        {"sent", {3, 0, 35, 1, 9}, true, false, false, 0, 0, 1},
        {"sent and flushed", {3, 0, 35, 1, 9}, true, false, true, 0, 0, 1},
        {"header only", {3, 0, 35, 1}, true, false, false, 0, 0, 1},
        {"no connection", {3, 0, 35, 1, 9}, false, false, false, 0, -1, 0},
        {"shorter than the header", {3, 0, 35}, true, false, false, 0, -1, 0},
        {"refused by the sender", {3, 0, 35, 1, 9}, true, false, false, -1, -1, 0},
        {"held in restricted mode", {3, 0, 1, 40, 9}, true, true, true, 0, kSendHeldBack, 0},
        {"1/41 in restricted mode", {3, 0, 1, 41, 9}, true, true, true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        sent.Clear();
        sent.SetOpen(c.open);
        sent.SetPutResult(c.putResult);
        Bridge().SetRestrictedMode(c.restricted);
        EXPECT_EQ(Bridge().Send(c.message.data(), int32_t(c.message.size()), c.flush), c.result) << c.name;
        // An assertion and not an expectation, because the first element is read next and would
        // not exist after a mismatch.
        ASSERT_EQ(sent.Sent().size(), c.recorded) << c.name;
        if (c.recorded) {
            const SSentGameMessage& s = sent.Sent()[0];
            EXPECT_EQ(s.route, c.message[0]) << c.name;
            // Byte 1 of the header is skipped here, as the record has no field for it. Bytes 0, 2
            // and 3 are the route, main type and sub command, and the payload begins at 4, so the
            // four-byte message gives an empty one.
            EXPECT_EQ(s.mainType, c.message[2]) << c.name;
            EXPECT_EQ(s.byCmdType, c.message[3]) << c.name;
            EXPECT_EQ(s.payload, Bytes(c.message.begin() + 4, c.message.end())) << c.name;
        }
        // A flush happens if it was asked for and the message went out. The held 1/40 asks for one
        // and gets none, while 1/41 passes in restricted mode and is flushed.
        EXPECT_EQ(sent.Flushes(), c.flush && c.recorded ? 1 : 0) << c.name;
    }
    sent.SetOpen(true);
    sent.SetPutResult(0);
    // The last case leaves restricted mode on, which would hold back the messages sent further
    // down.
    Bridge().SetRestrictedMode(false);
    sent.Clear();
    EXPECT_EQ(Bridge().FlushMessage(), 1);
    EXPECT_EQ(sent.Flushes(), 1);

    // A message that outgrew its writer is not sent.
    CMessageWriter tooLong;
    WriteProtoHeader(tooLong, eDestServerType_Game, eMainFuncType_Move, 1);
    // The four header bytes are already in, so filling up with the full maximum takes the message
    // past the limit by exactly those four.
    tooLong.WriteZeros(kNetMaxMessageBytes);
    {
        KLogCapture log;
        EXPECT_EQ(Bridge().Send(tooLong, false), -1);
        EXPECT_TRUE(log.Contains(u"GameClientBridge::Send message past 8192 bytes not sent")) << log.Dump();
    }
    EXPECT_TRUE(sent.Sent().empty());

    // The bridge's own sender needs the game connection.
    Bridge().SetSender(nullptr);
    const Bytes m = {3, 0, 35, 1, 9};
    // Taking the recording sender away does not leave the bridge with a null sender: it falls back
    // to its own, which is not open here.
    EXPECT_FALSE(Bridge().GetSender()->IsOpen());
    EXPECT_EQ(Bridge().Send(m.data(), int32_t(m.size()), true), -1);
    // The recording sender goes back in before SendGameMessage is tried, as the message has to end
    // up where the test can read it.
    Bridge().SetSender(&sent);
    sent.Clear();

    // SendGameMessage goes through the open bridge, and nowhere once it closed.
    CMessageWriter built;
    WriteProtoHeader(built, eDestServerType_Game, eMainFuncType_Move, 3);
    built.WriteU16(0xBEEF);
    EXPECT_EQ(SendGameMessage(built, true), 0);
    ASSERT_EQ(sent.Sent().size(), 1u);
    // 0xBEEF is written low byte first, hence EF before BE.
    EXPECT_EQ(sent.Sent()[0], (SSentGameMessage{3, 35, 3, {0xEF, 0xBE}}));
    EXPECT_EQ(sent.Flushes(), 1);
    Bridge().Close();
    EXPECT_EQ(SendGameMessage(built, true), -1);
    // Still the one message from before the close. The sender itself was left open, so it is the
    // closed bridge that stops the second.
    EXPECT_EQ(sent.Sent().size(), 1u);
}

}  // namespace
