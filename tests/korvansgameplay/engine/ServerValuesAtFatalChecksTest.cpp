// The server's values that would carry a handler to a fatal check further
// on, sent through the local test server to a client playing on the
// sample map with the sample layout's windows: every one stops at the
// handler's own check (with its log line where the message is refused) or
// is taken whole, no fatal error is raised and the player plays on.
//
// The rows, by the check their handler's values lead towards:
//   - the skill cell's talent and owner (the learned list's talents and the
//     player's career pick the tree; a cell is made only for a talent the
//     tree's table gives),
//   - the edit's shown entry (the guild calendar's dates and activities
//     fill the calendar page's edits),
//   - the list item's column (the revive offer's kind picks the option
//     window's buttons),
//   - the dialog's button (the poison manufacture result refreshes the
//     run button the layout gives),
//   - the board's times and the default boards (warps: their times and
//     board slots are the client's own, the target is checked first),
//   - the resource's id (the emotion symbol's id picks a motion row),
//   - the archive kind (the gender change loads the new look's meshes by
//     the client's own kinds),
//   - the particle's actor and the material's stages (an effect spawned on
//     the pawns a state names, drawn by the frames after it),
//   - the login manager's state (the battleground grab's player state goes
//     to the player's controller, which knows its states; the login
//     manager's state is never a server value),
//   - the chase camera's actor (the guild house's edit mode, begun and
//     ended by the guild's notices and ended by a warp answer, puts the
//     camera back to chasing: the actor it chases may be gone; the warp
//     within the map ends chasing the player it moved, whatever the camera
//     chased before; the direction key and the script's zoom-out put the
//     camera back to chasing only while its actor is there).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameEngineTestBase.h"
#include "TestServer.h"
#include "ValueScope.h"
#include "WorldMessages.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "crafting/CraftingMessages.h"
#include "engine/GameStates.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "items/KOrvanPoisonMakeDlg.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/WarpMessages.h"
#include "scene/KViewport.h"
#include "script/OrvansScriptCmds.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "world/KCrystal.h"

namespace {

constexpr uint64_t kFatalChecksMainId = 0x1000000000000005ull;
constexpr uint64_t kFatalChecksCrystalId = 0x6000000000000002ull;
constexpr uint64_t kFatalChecksOtherId = 0x2000000000000077ull;

std::vector<uint8_t> IdBytes(uint64_t id) {
    std::vector<uint8_t> out(8, 0);
    for (int i = 0; i < 8; ++i) out[size_t(i)] = uint8_t(id >> (8 * i));
    return out;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

template <class T>
void AppendValue(std::vector<uint8_t>& to, T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    to.insert(to.end(), bytes, bytes + sizeof(T));
}

// 38/0: the learned list, `count` talents from offset 4.
std::vector<uint8_t> LearnedList(uint8_t count, const std::vector<uint16_t>& talents) {
    std::vector<uint8_t> payload = {0, 5, count, 0};
    for (uint16_t t : talents) AppendValue(payload, t);
    return testserver::WorldMessage(38, 0, payload);
}

// 26/52: the guild calendar's date.
std::vector<uint8_t> CalendarDate(uint16_t year, uint8_t month, uint8_t day) {
    std::vector<uint8_t> payload;
    AppendValue(payload, year);
    payload.push_back(month);
    payload.push_back(day);
    return testserver::WorldMessage(26, 52, payload);
}

// 26/58: a guild activity of the calendar: its date and time, `kind`, the
// text's count of units with its terminator, the place (17 units) and the
// name (25) full, and `textUnits` units of text, none of them ending it.
std::vector<uint8_t> GuildActivity(uint16_t year, uint8_t month, uint8_t day, uint8_t kind, uint16_t length,
                                   size_t textUnits) {
    std::vector<uint8_t> payload(96, 0);
    std::memcpy(payload.data(), &year, 2);
    payload[2] = month;
    payload[3] = day;
    payload[4] = 20;
    payload[5] = 30;
    payload[6] = kind;
    std::memcpy(payload.data() + 8, &length, 2);
    for (size_t i = 0; i < 17; ++i) payload[12 + 2 * i] = 'P';
    for (size_t i = 0; i < 25; ++i) payload[46 + 2 * i] = 'N';
    for (size_t i = 0; i < textUnits; ++i) AppendValue(payload, uint16_t(u'x'));
    return testserver::WorldMessage(26, 58, payload);
}

// 34/41: the revive offer of `kind`, counting down `seconds`.
std::vector<uint8_t> ReviveOffer(uint16_t kind, float seconds) {
    SReviveOfferRecord offer;
    offer.qwObjectID = kFatalChecksMainId;
    offer.wKind = kind;
    offer.fSeconds = seconds;
    return testserver::RecordMessage(34, 41, offer);
}

// 42/12: the poison manufacture's result.
std::vector<uint8_t> PoisonResult(uint8_t result) {
    SPoisonManufactureResult answer;
    answer.qwObjectID = kFatalChecksMainId;
    answer.byResult = result;
    return testserver::RecordMessage(42, 12, answer);
}

// 34/32 and 34/33: warps of the main player.
std::vector<uint8_t> SameMapWarp(float x, float y) {
    SSameMapWarpInfo info;
    info.qwObjectID = kFatalChecksMainId;
    info.fX = x;
    info.fY = y;
    return testserver::RecordMessage(34, 32, info);
}
std::vector<uint8_t> OtherMapWarp(uint32_t mapId, float x, float y) {
    SOtherMapWarpInfo info;
    info.qwObjectID = kFatalChecksMainId;
    info.dwMapID = mapId;
    info.fX = x;
    info.fY = y;
    return testserver::RecordMessage(34, 33, info);
}

// 53/2: the emotion symbol `id` over the main player.
std::vector<uint8_t> EmotionSymbol(uint8_t id) {
    std::vector<uint8_t> payload = IdBytes(kFatalChecksMainId);
    Append(payload, {0, 0, 0, id});
    return testserver::WorldMessage(53, 2, payload);
}

// 50/19: the gender change, kind 0 (the ticket's window) or 1 (the new
// look: colour, the pawn, hair and face digits, hiding flags).
std::vector<uint8_t> GenderTicket(uint8_t backpackIndex) { return testserver::WorldMessage(50, 19, {0, backpackIndex}); }
std::vector<uint8_t> GenderLook(uint8_t kind, uint8_t hair, uint8_t face, uint8_t hidden) {
    std::vector<uint8_t> payload = {kind, 0x10, 0x20, 0x30};
    Append(payload, IdBytes(kFatalChecksMainId));
    Append(payload, {hair, face, hidden});
    return testserver::WorldMessage(50, 19, payload);
}

// 42/6: the effect of state `stateId` on the pawns of the entries (each 32
// bytes: the pawn, two damage values).
std::vector<uint8_t> SpawnEffect(uint8_t count, uint16_t stateId, const std::vector<uint64_t>& hits) {
    std::vector<uint8_t> payload = IdBytes(kFatalChecksMainId);
    payload.push_back(0);
    payload.push_back(count);
    AppendValue(payload, stateId);
    Append(payload, IdBytes(kFatalChecksMainId));
    for (uint64_t hit : hits) {
        std::vector<uint8_t> entry = IdBytes(hit);
        AppendValue(entry, int32_t(-120));
        AppendValue(entry, int32_t(0x7FFFFFFF));
        entry.resize(32, 0);
        Append(payload, entry);
    }
    return testserver::WorldMessage(42, 6, payload);
}

// 29/4: a battleground grab of kind `kind` in player state `state` on the
// crystal, by the main player.
std::vector<uint8_t> Grab(uint8_t kind, uint8_t state) {
    std::vector<uint8_t> payload = IdBytes(kFatalChecksMainId);
    Append(payload, {0, kind, state, 0});
    AppendValue(payload, uint32_t(0xFFFFFFFFu));
    Append(payload, IdBytes(kFatalChecksCrystalId));
    Append(payload, IdBytes(kFatalChecksMainId));
    return testserver::WorldMessage(29, 4, payload);
}

// 26/62: the guild's notice `code` (83 begins the house's edit mode, 84
// ends it).
std::vector<uint8_t> GuildNotice(uint8_t code) { return testserver::WorldMessage(26, 62, {code, 0, 0, 0}); }

// 7/1: another player near the main player.
std::vector<uint8_t> OtherPlayer() {
    SSPAWNOTHERPAWNINFO other;
    other.wX = 110;
    other.wY = 110;
    other.byLevel = 5;
    other.strName = u"Wanderer";
    return testserver::SpawnOtherPawn(kFatalChecksOtherId, other);
}

// 34/0: the warp answer `code` for the main player (61: the house cannot
// be furnished now).
std::vector<uint8_t> WarpAnswer(uint8_t code) {
    SWarpResultRecord answer;
    answer.qwObjectID = kFatalChecksMainId;
    answer.byCode = code;
    return testserver::RecordMessage(34, 0, answer);
}

class ServerValuesAtFatalChecksTest : public GameEngineTestBase {
protected:
    static KDialogBase* Dialog(uint16_t kind) {
        return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(kind) : nullptr;
    }

    // The player entered, with the active camera chasing him.
    struct ChaseCameraScene {
        std::unique_ptr<testserver::Server> server;
        KPlayerBase* main = nullptr;
        KMainPlayerController* controller = nullptr;
        KViewport* camera = nullptr;
        std::optional<ValueScope<KViewport*>> active;
    };
    void EnterUnderAChaseCamera(KGamePlayEngine& engine, ChaseCameraScene& scene) {
        ASSERT_NO_FATAL_FAILURE(
            EnterConnected(engine, scene.server, kFatalChecksMainId, 0, scene.main, scene.controller));
        scene.camera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
        ASSERT_NE(scene.camera, nullptr);
        scene.active.emplace(g_pActiveViewport, scene.camera);
        scene.main->CameraChasingMe();
        ASSERT_EQ(scene.camera->GetChaseActor(), scene.main);
    }
    // The camera chases the other player, whom the server then destroys.
    void ChaseAGonePawn(KGamePlayEngine& engine, ChaseCameraScene& scene) {
        ASSERT_NO_FATAL_FAILURE(Deliver(engine, *scene.server, {OtherPlayer()}));
        KActor* other = Find(engine, kFatalChecksOtherId);
        ASSERT_NE(other, nullptr) << m_Log.Dump();
        scene.camera->Chasing(other, scene.camera->m_Rot, scene.camera->m_fDist, KVector3{}, -1);
        ASSERT_NO_FATAL_FAILURE(Deliver(engine, *scene.server, {testserver::DestroyActor(kFatalChecksOtherId)}));
        for (int i = 0; i < 3; ++i) {
            Frame(engine, 50);
            KObject::RoutineWork(3600.0);
        }
        ASSERT_EQ(scene.camera->GetChaseActor(), nullptr);
    }
};

TEST_F(ServerValuesAtFatalChecksTest, EveryValueStopsAtTheHandlerAndThePlayerPlaysOn) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    KPlayerBase* main = nullptr;
    KMainPlayerController* controller = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterConnected(engine, server, kFatalChecksMainId, 0, main, controller));

    // The windows the messages refresh, shown as the player opens them.
    KDialogBase* tree = Dialog(KOrvanSkillTreeDlg::kKind);
    ASSERT_NE(tree, nullptr) << "the sample layout holds the skill tree";
    KDialogBase* poison = Dialog(KOrvanPoisonMakeDlg::kKind);
    ASSERT_NE(poison, nullptr) << "the sample layout holds the poison manufacture";
    KDialogBase* option = Dialog(KOrvanCommonOptionDlg::kKind);
    ASSERT_NE(option, nullptr) << "the sample layout holds the option window";
    // The crystal the grabs name, as a battleground map spawns one.
    auto* crystal = static_cast<KCrystal*>(KObject::CreateObject(KRUNTIME_CLASS(KCrystal)));
    ASSERT_NE(crystal, nullptr);
    crystal->m_nObjectID = int64_t(kFatalChecksCrystalId);
    crystal->m_Pos = KVector3{-130.0f, -150.0f, 0.0f};
    engine.m_pBridge->BindKActor(uint32_t(kFatalChecksCrystalId), uint32_t(kFatalChecksCrystalId >> 32), crystal);

    struct Case {
        const char* what;
        std::function<void()> before;  // may be empty
        std::vector<std::vector<uint8_t>> messages;
        const char16_t* logged;  // the handler's refusal, or null: taken
    };
    const auto show = [](KDialogBase* dialog) {
        return [dialog] {
            if (dialog->IsHidden()) dialog->ShowWindow(eShow_Show, 0);
        };
    };
    // The player in a guild, as the guild data makes him.
    const auto inGuild = [] {
        CGuildManager* guild = CGuildManager::Instance();
        if (!guild->m_pGuildInfo) guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
    };
    const Case cases[] = {
        {"learned talents no table knows, the skill tree open", show(tree),
         {LearnedList(3, {0xFFFF, 0x0000, 0x7FF3})}, nullptr},
        {"a learned list whose count runs past it", show(tree), {LearnedList(200, {0x0010})},
         u"KPlayerBase::S2CUpdateLearnSkill"},
        {"a calendar date before the calendar's first year", {}, {CalendarDate(2008, 1, 1)},
         u"S2CCalendarDate() date 2008/101 OUT OF RANGE"},
        {"a calendar date past its month", {}, {CalendarDate(2026, 2, 30)},
         u"S2CCalendarDate() date 2026/230 OUT OF RANGE"},
        {"a calendar date of month 0", {}, {CalendarDate(2026, 0, 5)}, u"S2CCalendarDate() date 2026/5 OUT OF RANGE"},
        {"a calendar date in range", {}, {CalendarDate(2026, 12, 31)}, nullptr},
        {"a guild activity whose text is longer than the record", inGuild, {GuildActivity(2026, 12, 31, 1, 600, 600)},
         u"S2CGuildActivity() text of 600 units OUT OF RANGE"},
        {"a guild activity of no kind", inGuild, {GuildActivity(2026, 12, 31, 3, 4, 4)},
         u"S2CGuildActivity() kind (=3) OUT OF RANGE"},
        {"a guild activity with every text full and unended, the page filling its edits", inGuild,
         {GuildActivity(2026, 12, 31, 1, 513, 513)}, nullptr},
        {"a revive offer of every kind bit, counting down no number", {}, {ReviveOffer(0xFFFF, kNaN)}, nullptr},
        {"a revive offer of an unknown kind, counting down for ever", {}, {ReviveOffer(0x4000, kInf)}, nullptr},
        {"the player-kill revive offer, counting down a negative time", {}, {ReviveOffer(512, -5.0f)}, nullptr},
        {"a poison run's success, the window open", show(poison), {PoisonResult(1)}, nullptr},
        {"a poison run's unknown result", show(poison), {PoisonResult(255)},
         u"KPlayerBase::S2CPoisonManufacture() result 255 unknown"},
        {"a same-map warp to no number", {}, {SameMapWarp(kNaN, 10.0f)},
         u"KPlayerBase::S2CSameMapWarp() the target is not a number: dropped"},
        {"a map change to no number", {}, {OtherMapWarp(10000, 10.0f, kInf)},
         u"KPlayerBase::S2COtherMapWarp() the target is not a number: dropped"},
        {"a map change to a map with no record", {}, {OtherMapWarp(0xFFFFFFF0u, 10.0f, 10.0f)},
         u"KPlayerBase::S2COtherMapWarp() map -16 has no record or no level: the warp is refused"},
        {"the emotion symbols of every id", {},
         {EmotionSymbol(0), EmotionSymbol(1), EmotionSymbol(7), EmotionSymbol(100), EmotionSymbol(255)}, nullptr},
        {"the gender change's ticket at a backpack index past every page", {}, {GenderTicket(250)}, nullptr},
        {"a gender change to hair and face digits no item has", {}, {GenderLook(1, 9, 9, 0xFF)},
         u"KPlayerBase::S2CSetSexTransform no "},
        {"a gender change message of an unknown kind", {}, {GenderLook(7, 0, 0, 0)}, nullptr},
        {"an effect of a state no table knows on the player and on no one", {},
         {SpawnEffect(2, 0xFFFF, {kFatalChecksMainId, 0x7000000000000077ull})}, nullptr},
        {"an effect of every low state id on the player", {},
         {SpawnEffect(1, 1, {kFatalChecksMainId}), SpawnEffect(1, 2, {kFatalChecksMainId}),
          SpawnEffect(1, 100, {kFatalChecksMainId})},
         nullptr},
        {"an effect whose entries run past it", {}, {SpawnEffect(9, 1, {kFatalChecksMainId})},
         u"KPawnBase::S2CSpawnEffect 9 entries past the"},
        {"a grab that begins in a player state no controller has", {}, {Grab(2, 255)}, u"EPLAYERSTATE = 255"},
        {"a grab of an unknown kind", {}, {Grab(9, 0)}, u"byType = 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        if (c.before) c.before();
        ASSERT_NO_FATAL_FAILURE(Deliver(engine, *server, c.messages));
        for (int i = 0; i < 5; ++i) Frame(engine, 50);
        EXPECT_EQ(m_Log.CountAtLevel(LOG_FATAL), 0u) << m_Log.Dump();
        EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
        EXPECT_EQ(KPlayerBase::s_pMainPlayer, main);
        if (c.logged) EXPECT_TRUE(m_Log.Contains(c.logged)) << m_Log.Dump();
    }
    // The offers filled the option window with their buttons and showed it.
    EXPECT_FALSE(option->IsHidden());

    engine.m_pBridge->UnBind(uint32_t(kFatalChecksCrystalId), uint32_t(kFatalChecksCrystalId >> 32));
    crystal->Destroy();
    KViewport* camera = nullptr;
    EndConnected(engine, *server, camera);
}

// The guild house's edit mode under a camera that chases the player: the
// notices begin and end it in any order, a warp answer ends it, and the
// server may destroy the pawn the camera chases while the mode is on. The
// camera comes back to chasing (its actor gone, the main player) and no
// fatal error is raised.
TEST_F(ServerValuesAtFatalChecksTest, TheGuildHousesEditModeLeavesTheChaseCameraWhateverTheOrder) {
    KGamePlayEngine engine;
    ChaseCameraScene scene;
    ASSERT_NO_FATAL_FAILURE(EnterUnderAChaseCamera(engine, scene));
    std::unique_ptr<testserver::Server>& server = scene.server;
    KPlayerBase* const main = scene.main;
    KViewport*& camera = scene.camera;
    std::optional<ValueScope<KViewport*>>& active = scene.active;
    CGuildManager* guild = CGuildManager::Instance();
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> messages;
        int32_t editing;  // the mode after them
        int32_t mode;     // the camera's
    };
    const Case cases[] = {
        {"begun and ended", {GuildNotice(83), GuildNotice(84)}, 0, 1},
        {"ended, never begun", {GuildNotice(84)}, 0, 1},
        {"begun twice, then ended", {GuildNotice(83), GuildNotice(83), GuildNotice(84)}, 0, 1},
        {"begun", {GuildNotice(83)}, 1, 4},
        {"ended by the warp answer", {WarpAnswer(61)}, 0, 1},
        {"the warp answer, never begun", {WarpAnswer(61)}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        ASSERT_NO_FATAL_FAILURE(Deliver(engine, *server, c.messages));
        for (int i = 0; i < 3; ++i) Frame(engine, 50);
        EXPECT_EQ(m_Log.CountAtLevel(LOG_FATAL), 0u) << m_Log.Dump();
        EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
        EXPECT_EQ(guild->m_bEditHome, c.editing);
        EXPECT_EQ(camera->m_nCameraMode, c.mode);
        EXPECT_EQ(camera->GetChaseActor(), main);
    }
    // The mode on, the server destroys the pawn the camera chases (the
    // main player itself it may not destroy); the mode's end finds the
    // camera's actor gone and chases the main player again, and the next
    // mode's begin and end go as usual.
    m_Log.Clear();
    ASSERT_NO_FATAL_FAILURE(Deliver(engine, *server, {GuildNotice(83)}));
    ASSERT_NO_FATAL_FAILURE(ChaseAGonePawn(engine, scene));
    ASSERT_NO_FATAL_FAILURE(Deliver(engine, *server, {GuildNotice(84), GuildNotice(83), GuildNotice(84)}));
    for (int i = 0; i < 3; ++i) Frame(engine, 50);
    EXPECT_EQ(m_Log.CountAtLevel(LOG_FATAL), 0u) << m_Log.Dump();
    EXPECT_FALSE(m_Log.Contains(u"KViewport::SetMode error!")) << m_Log.Dump();
    EXPECT_TRUE(m_Log.Contains(u"CGuildManager::OnEndEditHomeMode the camera's chased actor is gone: it chases the main "
                               u"player"))
        << m_Log.Dump();
    EXPECT_EQ(guild->m_bEditHome, 0);
    EXPECT_EQ(camera->GetChaseActor(), main);

    active.reset();
    EndConnected(engine, *server, camera);
}

// The warp within the map under a chase camera: the warp's end puts the
// camera on the player it moved, whether the camera chased the player, a
// pawn the server has destroyed meanwhile, or stood in the guild house's
// edit mode; a target off every ground leaves the player where he stands
// and the camera on him; a target that is no number is refused before the
// camera is touched. No fatal error is raised and the player plays on.
TEST_F(ServerValuesAtFatalChecksTest, TheSameMapWarpEndsChasingThePlayerWhateverTheCameraChasedBefore) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    KGamePlayEngine engine;
    ChaseCameraScene scene;
    ASSERT_NO_FATAL_FAILURE(EnterUnderAChaseCamera(engine, scene));
    std::unique_ptr<testserver::Server>& server = scene.server;
    KPlayerBase* const main = scene.main;
    KViewport*& camera = scene.camera;
    std::optional<ValueScope<KViewport*>>& active = scene.active;
    const auto chaseAGonePawn = [&] { ChaseAGonePawn(engine, scene); };
    struct Case {
        const char* what;
        std::function<void()> before;  // may be empty
        std::vector<std::vector<uint8_t>> messages;
        const char16_t* logged;  // the handler's line, or null
        float x, y;              // where the player stands after it
    };
    const Case cases[] = {
        {"a warp near by, the camera chasing the player", {}, {SameMapWarp(-140.0f, -140.0f)}, nullptr, -140.0f,
         -140.0f},
        {"a warp near by, the camera chasing a pawn the server destroyed", chaseAGonePawn,
         {SameMapWarp(-150.0f, -150.0f)}, nullptr, -150.0f, -150.0f},
        {"a warp near by in the guild house's edit mode, the mode ended meanwhile", {},
         {GuildNotice(83), SameMapWarp(-140.0f, -140.0f), GuildNotice(84)}, nullptr, -140.0f, -140.0f},
        {"a warp off every ground", {}, {SameMapWarp(3.0e38f, -3.0e38f)},
         u"KPawnBase::S2CSameMapWarp() no ground at 2147483647, -2147483648: the pawn stays", -140.0f, -140.0f},
        {"a warp to no number", {}, {SameMapWarp(kNaN, -140.0f)},
         u"KPlayerBase::S2CSameMapWarp() the target is not a number: dropped", -140.0f, -140.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) ASSERT_NO_FATAL_FAILURE(c.before());
        m_Log.Clear();
        ASSERT_NO_FATAL_FAILURE(Deliver(engine, *server, c.messages));
        for (int i = 0; i < 40 && main->PawnState().m_bWarping; ++i) Frame(engine, 50);
        for (int i = 0; i < 3; ++i) Frame(engine, 50);
        EXPECT_EQ(m_Log.CountAtLevel(LOG_FATAL), 0u) << m_Log.Dump();
        EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
        EXPECT_EQ(KPlayerBase::s_pMainPlayer, main);
        EXPECT_EQ(main->PawnState().m_bWarping, 0);
        EXPECT_NEAR(main->m_Pos.x, c.x, 0.5f);
        EXPECT_NEAR(main->m_Pos.y, c.y, 0.5f);
        EXPECT_EQ(camera->GetChaseActor(), main);
        EXPECT_EQ(camera->m_nCameraMode, 1);
        EXPECT_EQ(CGuildManager::Instance()->m_bEditHome, 0);
        if (c.logged) EXPECT_TRUE(m_Log.Contains(c.logged)) << m_Log.Dump();
    }

    active.reset();
    EndConnected(engine, *server, camera);
}

// The direction key (the camera turned back behind the player) and the
// script's zoom-out, blended or at once, end in the chase mode. Under a
// camera that chases a pawn the server has destroyed they leave the mode
// as it is, with a log line: the zoom-out puts the camera back at its saved
// eye at once, shows the pawns again and frees the input. Chasing the
// player, both put the camera back to chasing. No fatal error is raised.
TEST_F(ServerValuesAtFatalChecksTest, TheDirectionKeyAndTheZoomOutChaseAgainOnlyWhileTheChasedPawnIsThere) {
    KGamePlayEngine engine;
    ChaseCameraScene scene;
    ASSERT_NO_FATAL_FAILURE(EnterUnderAChaseCamera(engine, scene));
    KPlayerBase* const main = scene.main;
    KViewport* const camera = scene.camera;
    ValueScope<int32_t> hidden(KPawnBase::s_bHideAllPawns, 0);
    CInputManager* input = CInputManager::Instance();
    // The script's Zoom on the main player: in (0) or out (1).
    const auto zoom = [&](int32_t type, float blendSeconds) {
        auto* command = static_cast<KScriptZoom*>(KObject::CreateObject(KRUNTIME_CLASS(KScriptZoom)));
        ASSERT_NE(command, nullptr);
        command->m_nType = type;
        command->m_fBlendTime = blendSeconds;
        EXPECT_EQ(command->Run(0.0, main), eScriptRun_Next);
        command->Destroy();
    };
    enum class Act { DirectionKey, ZoomOut };
    struct Case {
        const char* what;
        bool chasedGone;   // the camera chases a pawn the server destroyed
        Act act;
        float blend;       // the zoom-out's
        const char16_t* logged;  // or null: nothing is logged
        int32_t mode;      // the camera's after it
        bool freed;        // the zoom-out ended at once: the saved eye, the input free
    };
    constexpr const char16_t* kDirectionGone =
        u"KMainPlayerController::RecoverDirection the camera's chased actor is gone: the camera stays";
    constexpr const char16_t* kZoomGone = u"KPlayerBase::OnEndZoomOut the camera's chased actor is gone: the camera stays free";
    const Case cases[] = {
        {"the direction key, chasing the player", false, Act::DirectionKey, 0.0f, nullptr, 1, false},
        {"the direction key, chasing a gone pawn", true, Act::DirectionKey, 0.0f, kDirectionGone, 1, false},
        {"a blended zoom-out, chasing the player", false, Act::ZoomOut, 0.5f, nullptr, 1, false},
        {"a blended zoom-out, chasing a gone pawn", true, Act::ZoomOut, 0.5f, kZoomGone, 0, true},
        {"a zoom-out at once, chasing the player", false, Act::ZoomOut, 0.0f, nullptr, 1, true},
        {"a zoom-out at once, chasing a gone pawn", true, Act::ZoomOut, 0.0f, kZoomGone, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->CameraChasingMe();
        if (c.chasedGone) ASSERT_NO_FATAL_FAILURE(ChaseAGonePawn(engine, scene));
        m_Log.Clear();
        KVector3 savedEye;
        if (c.act == Act::DirectionKey) {
            scene.controller->RecoverDirection();
        } else {
            savedEye = camera->m_Pos;
            ASSERT_NO_FATAL_FAILURE(zoom(0, 0.0f));
            ASSERT_EQ(camera->m_nCameraMode, 0);
            ASSERT_EQ(KPawnBase::s_bHideAllPawns, 1);
            input->LockSwitch(1);
            ASSERT_NO_FATAL_FAILURE(zoom(1, c.blend));
            EXPECT_EQ(KPawnBase::s_bHideAllPawns, 0);
            if (c.freed) {
                EXPECT_EQ(camera->m_Pos, savedEye);
                EXPECT_EQ(input->IsLock(), 0);
            }
        }
        EXPECT_EQ(m_Log.CountAtLevel(LOG_FATAL), 0u) << m_Log.Dump();
        EXPECT_FALSE(m_Log.Contains(u"KViewport::SetMode error!")) << m_Log.Dump();
        EXPECT_EQ(camera->m_nCameraMode, c.mode);
        EXPECT_EQ(camera->GetChaseActor(), c.chasedGone ? nullptr : main);
        if (c.logged)
            EXPECT_TRUE(m_Log.Contains(c.logged)) << m_Log.Dump();
        else
            EXPECT_FALSE(m_Log.Contains(u"chased actor is gone")) << m_Log.Dump();
        input->LockSwitch(0);
        for (int i = 0; i < 3; ++i) Frame(engine, 50);
        EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    }

    scene.active.reset();
    EndConnected(engine, *scene.server, scene.camera);
}

}  // namespace
