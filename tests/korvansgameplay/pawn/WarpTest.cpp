// Warps of the main player on the walking tests' level: the warp within the
// map and its boards on the injected clock, the refused warp into a map that
// does not exist, the requests and their exact bytes, the result texts,
// carrier-point layers and touches, revival, the chase camera, the logout
// answers with their count-down boxes and the server-close count-down.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "MaterialTestSupport.h"
#include "WalkFixture.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KTriggerActor.h"
#include "deity/PlayerDeityState.h"
#include "pawn/PlayerPawnState.h"
#include "world/KInteractiveActor.h"
#include "input/InputManager.h"
#include "pawn/PlayerWarp.h"
#include "pawn/SystemMessages.h"
#include "pawn/WarpMessages.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "scene/KCarrierPoint.h"
#include "scene/KViewport.h"
#include "world/MapManager.h"
#include "maps/KOrvanMapDlg.h"
#include "maps/MapMarkIcons.h"
#include "npc/KOrvanCommonOptionDlg.h"
#include "WindowTestSupport.h"
#include "GameTextTablesTestSupport.h"
#include "ValueScope.h"
#include "base/PlayerChatHooks.h"
#include "base/StringInfoManager.h"
#include "../npc/NpcWindowsTestSupport.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "ui/KTimeBar.h"

namespace {

// Stands for a second player beside the main one, so a test can show that an order naming someone
// else leaves the main player's input, bridge and message queue alone.
constexpr uint64_t kOtherPlayerId = 0x2000000000000002ull;

// Fixture for the warp tests: the main player stands on map 10000 with a fresh map manager and
// transition manager and with input unlocked. Tests feed server messages in through Warp() or
// Dispatch(), or call the pawn directly. They then read the sent bytes, the input lock, the
// restricted mode and m_dwLastShownText.
class WarpTest : public WalkFixture {
protected:
    // The base SetUp has to run first, because m_pLevel and m_pMain are used right after it. The
    // map record must exist before the pawn is pointed at it.
    void SetUp() override {
        WalkFixture::SetUp();
        m_pLevel->BuildCollisionHeightMap();
        m_pMaps = Singletons().Fresh<CMapManager>();
        // This map takes index 0 of m_vecMapData, so the first map a test adds is index 1; the
        // closed-map check of the touch test relies on that. Tests also change the map's type
        // through m_pHere, and the pawn sees it because m_pNowMapData points at the same record.
        m_pHere = AddMap(10000, u"S001R000", 2);
        m_pMain->m_pNowMapData = m_pHere;
        Singletons().Fresh<CTransitionManager>();
        CInputManager::Instance()->LockSwitch(0);
    }
    // Undoes what a test may have left in shared objects: the input lock sits in a singleton and
    // would otherwise block input for the next test. The base TearDown comes last, as the bridge
    // is still used here.
    void TearDown() override {
        CInputManager::Instance()->LockSwitch(0);
        Bridge().SetRestrictedMode(false);
        for (KObject* point : m_vecPoints) {
            // The list holds viewports as well as carrier points, hence the checked cast. An actor
            // loses its level pointer before Destroy, so its destruction has no level to reach
            // into.
            if (auto* actor = dynamic_cast<KActor*>(point)) actor->m_pLevel = nullptr;
            point->Destroy();
        }
        m_vecPoints.clear();
        // The boards go with the manager of this test.
        CTransitionManager* transitions = CTransitionManager::Instance();
        // The boards are copied out and the manager's lists emptied before the first Destroy.
        // Destroying while walking the lists would risk changing them under the loop, and would
        // leave them pointing at dead boards.
        std::vector<KTransition*> boards;
        for (KTransition* t : transitions->m_vecNormal) boards.push_back(t);
        for (KTransition* t : transitions->m_vecTopLevel) boards.push_back(t);
        transitions->m_vecNormal.Resize(0);
        transitions->m_vecTopLevel.Resize(0);
        transitions->m_vecDefaultBoard.Resize(0);
        for (KTransition* t : boards) {
            t->Destroy();
        }
        WalkFixture::TearDown();
    }
    // Adds a map record that is on the shelf, meaning open for warps, and uses one name for both
    // the map id text and the scene name. The returned pointer is the record in the manager's
    // list, so later edits by a test take effect there.
    SMapData* AddMap(uint32_t id, const char16_t* name, int32_t type) {
        auto* map = new SMapData;
        map->m_dwMapID = id;
        map->m_strMapID = name;
        map->m_strSceneName = name;
        map->m_eInstanceType = type;
        map->m_bOnShelf = 1;
        m_pMaps->m_vecMapData.PushBack(map);
        return map;
    }
    // Adds a carrier-point record under its id, in the record list as well as in the lookup table,
    // so that a search by either route finds the same object.
    SCarrierPointInfo* AddPoint(uint32_t id, uint32_t target, float x, float y) {
        auto* point = new SCarrierPointInfo;
        point->m_dwPointId = id;
        // The map number comes from the point id by integer division: 101 / 100 = 1 gives map
        // 10000, and 201 / 100 = 2 gives map 20000. Ids in the tests must keep this pattern to
        // land on the right map.
        point->m_dwMapNo = id / 100 * 10000;
        point->m_dwTargetId = target;
        point->m_vPos = KVector3{x, y, 0.0f};
        m_pMaps->m_CarrierPoint.m_vecRecords.PushBack(point);
        m_pMaps->m_CarrierPoint.m_Table.InsertUniqueResize(id, point);
        return point;
    }
    // Makes a point actor whose name and target are carrier-point ids written as decimal text; an
    // empty target means it leads nowhere. The actor is noted in m_vecPoints, so TearDown destroys
    // it and a test must not.
    KCarrierPoint* PointActor(const char16_t* name, const char16_t* target) {
        auto* actor = static_cast<KCarrierPoint*>(KObject::CreateObject(KRUNTIME_CLASS(KCarrierPoint)));
        actor->m_strCarrierPointName = name;
        actor->m_strToCarrierPointName = target;
        m_vecPoints.push_back(actor);
        return actor;
    }
    // Delivers a server message of main type 34 with the given sub type and hands back the
    // handler's result: 0 for an accepted message, -1 for one that was refused or too short.
    template <class R>
    int Warp(uint8_t sub, const R& record) {
        return Dispatch(34, sub, record);
    }
    bool Locked() { return CInputManager::Instance()->IsLock() != 0; }

    CMapManager* m_pMaps = nullptr;
    SMapData* m_pHere = nullptr;
    // Objects that TearDown destroys. Besides the carrier points, the camera tests put their
    // viewports here.
    std::vector<KObject*> m_vecPoints;
    // Puts the test clock in place for the life of the fixture, so timing in a test comes from the
    // steps it passes to Tick and not from real time.
    TestClockScope m_Clock;
};

// Follows one warp through its fade. The order locks and restricts at once, but the move, the
// reply and the unlock wait until the board has come in.
TEST_F(WarpTest, AWarpWithinTheMapFadesGroundsThePawnAndSaysItIsThere) {
    SSameMapWarpInfo order{kMainId, 100.0f, 50.0f, 0x4000, 0};
    ASSERT_EQ(Warp(32, order), 0);
    // Locked, restricted, the fade board coming in; nothing sent yet.
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(Bridge().IsRestrictedMode());
    KBoardTransition* board = CTransitionManager::Instance()->GetDefaultBoardTransition(0, 0);
    ASSERT_NE(board, nullptr);
    EXPECT_FLOAT_EQ(board->m_fInTime, 0.3f);
    // The reply tells the server that the player has arrived, so it must not go out while the pawn
    // still stands at the old place.
    EXPECT_TRUE(Sent().Sent().empty());
    CTransitionManager::Instance()->Tick(0.2, 0);
    EXPECT_TRUE(Locked());
    // The sum is now 0.31 s, past the fade time of 0.3 s, yet the lock still holds. The arrival is
    // handled on the following tick, which is why a third small step is needed.
    CTransitionManager::Instance()->Tick(0.11, 0);
    EXPECT_TRUE(Locked());
    CTransitionManager::Instance()->Tick(0.02, 0);
    // Faded in: the pawn stands at the target, 34/43 [5] = 0, all unlocked.
    EXPECT_NEAR(m_pMain->m_Pos.x, 100.0f, 0.01f);
    EXPECT_NEAR(m_pMain->m_Pos.y, 50.0f, 0.01f);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(Bridge().IsRestrictedMode());
    // The payload begins at byte 4 of the message, so byte [5] is the second value here. The pair
    // 0x10, 0x27 is 0x2710 = 10000 in little-endian order, the id of the map the player is on.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 34, 43, {0, 0, 0, 0, 0x10, 0x27, 0, 0}}}));
    // Arrival also tells the manager to let the default board go out again; without that the
    // screen would stay covered after the warp.
    EXPECT_EQ(CTransitionManager::Instance()->m_bFadeOutDefaultBoards, 1);
}

// An order for a player who is not the main one takes the short way: the position changes within
// the dispatch itself, with no tick of the transition manager.
TEST_F(WarpTest, AnotherPlayersWarpMovesItAtOnceWithoutBoardLockOrMessage) {
    KPlayerBase* other = MakePlayer(kOtherPlayerId, KVector3{-100.0f, -100.0f, 0.0f}, false);
    ASSERT_EQ(Warp(32, SSameMapWarpInfo{kOtherPlayerId, 60.0f, -20.0f, 0, 0}), 0);
    EXPECT_NEAR(other->m_Pos.x, 60.0f, 0.01f);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(Bridge().IsRestrictedMode());
    EXPECT_TRUE(Sent().Sent().empty());
    // Two states count as "no board" here: an empty list, and a first slot holding null. The count
    // is tested first, so the slot is not read when the list is empty.
    EXPECT_EQ(CTransitionManager::Instance()->m_vecDefaultBoard.Count() > 0 &&
                  CTransitionManager::Instance()->m_vecDefaultBoard[0] != nullptr,
              false);
}

// Three kinds of bad order: a NaN coordinate, an infinite one and a message cut short. They have
// to be refused before anything is locked, since a refused warp has no arrival that would unlock
// again.
TEST_F(WarpTest, BadWarpOrdersChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const KVector3 before = m_pMain->m_Pos;
    KLogCapture log;
    EXPECT_EQ(Warp(32, SSameMapWarpInfo{kMainId, nan, 0.0f, 0, 0}), -1);
    SOtherMapWarpInfo other;
    other.qwObjectID = kMainId;
    other.dwMapID = 20000;
    other.fY = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Warp(33, other), -1);
    // Holds the player id and four more bytes, which is less than the 34/33 record needs, so
    // reading it fails before the order is acted on.
    CMessageWriter cut;
    cut.WriteU64(kMainId);
    cut.WriteZeros(4);
    EXPECT_EQ(Dispatch(34, 33, cut), -1);
    // Compared exactly, not with a tolerance: the position must be untouched. A NaN that slipped
    // through would fail here as well, because NaN equals nothing.
    EXPECT_EQ(m_pMain->m_Pos.x, before.x);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(Bridge().IsRestrictedMode());
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_TRUE(log.Contains(u"not a number"));
}

TEST_F(WarpTest, AWarpIntoAMapWithoutRecordOrLevelIsRefusedUnlocked) {
    AddMap(20000, u"S002R000", 4);  // a record, but no level file in this tree
    // Map 20000 fails because its level is absent, map 990000 because it has no record. Both must
    // end alike, with text 8000 and the player still on the old map.
    for (uint32_t map : {20000u, 990000u}) {
        SOtherMapWarpInfo order;
        order.qwObjectID = kMainId;
        order.dwMapID = map;
        EXPECT_EQ(Warp(33, order), -1) << map;
        EXPECT_EQ(m_pMain->m_dwLastShownText, 8000u);
        EXPECT_FALSE(Locked());
        EXPECT_FALSE(Bridge().IsRestrictedMode());
        // The current map record may change only once the new map is really there. If the refusal
        // came after the switch, later checks by map type would work on a map the player is not
        // in.
        EXPECT_EQ(m_pMain->m_pNowMapData, m_pHere);
    }
    EXPECT_TRUE(Sent().Sent().empty());
}

// Walks a table of result codes of 34/0. A text of 0 means the code is silent, as with 17 and 32,
// while 7, 10 and 99 share the general text 8000. Whatever the text, the answer ends the wait and
// so releases the lock.
TEST_F(WarpTest, TheResultCodesShowTheirTextsAndReleaseTheLock) {
    const struct {
        uint8_t code;
        uint32_t text;
    } cases[] = {{0, 8012},  {7, 8000},   {10, 8000},   {99, 8000}, {17, 0},    {32, 0},     {9, 8008},
                 {36, 8062}, {37, 8008},  {61, 8099},   {114, 8525}, {144, 13415}, {58, 11202}, {4, 8002}};
    for (const auto& c : cases) {
        CInputManager::Instance()->LockSwitch(1);
        // A value that no case expects. For the silent codes the check then proves that the
        // handler really set the text to 0 and did not just leave an old 0 standing.
        m_pMain->m_dwLastShownText = 12345;
        ASSERT_EQ(Warp(0, SWarpResultRecord{kMainId, c.code, 0, 0}), 0);
        EXPECT_EQ(m_pMain->m_dwLastShownText, c.text) << int(c.code);
        EXPECT_FALSE(Locked()) << int(c.code);
    }
    EXPECT_EQ(SetupPassportText(0), 8073u);
    EXPECT_EQ(SetupPassportText(11), 11221u);
    // Code 12 has no text, and the function answers 0 for it instead of running on from 11221.
    EXPECT_EQ(SetupPassportText(12), 0u);
}

// Touching a usable point sends 34/0 and locks input until the server answers. The second half
// removes one condition at a time, and each time neither a message nor a lock may follow.
TEST_F(WarpTest, TouchingACarrierPointAsksForItsWarpExactly) {
    // The target map needs a record that is on the shelf, or the touch would ask nothing. Point
    // 201 belongs to map 20000 by its id.
    AddMap(20000, u"S002R000", 4);
    AddPoint(101, 201, 200.0f, -100.0f);
    KCarrierPoint* point = PointActor(u"101", u"201");
    m_pMain->OnTouch(point);
    EXPECT_TRUE(Locked());
    // The fourth payload byte is 1 and the point id 101 follows in four little-endian bytes, at
    // bytes 8 to 11 of the message.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 34, 0, {0, 0, 0, 1, 101, 0, 0, 0}}}));
    Sent().Clear();
    // No server answers in this test, so the lock of the first touch is taken off by hand.
    // Otherwise the last check could not tell an old lock from a new one.
    CInputManager::Instance()->LockSwitch(0);
    // No target, hidden, or a closed target map: nothing is asked.
    m_pMain->OnTouch(PointActor(u"102", u""));
    // Has the same name and target as the point that worked, so being hidden is the one thing that
    // can stop it.
    KCarrierPoint* hidden = PointActor(u"101", u"201");
    hidden->SetHide(1);
    m_pMain->OnTouch(hidden);
    // Index 1 is map 20000, since SetUp put the player's own map at 0. Taking it off the shelf
    // closes the same point that was accepted a few lines above.
    m_pMaps->m_vecMapData[1]->m_bOnShelf = 0;
    m_pMain->OnTouch(point);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_FALSE(Locked());
}

// A trigger the main player touches asks to gather each interactive actor
// it names (39/0); its other targets and another player's touch ask nothing.
TEST_F(WarpTest, TouchingATriggerGathersItsInteractiveActors) {
    auto* trigger = static_cast<KTriggerActor*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActor)));
    auto* herb = static_cast<KInteractiveActor*>(KObject::CreateObject(KRUNTIME_CLASS(KInteractiveActor)));
    // A plain actor that is not interactive. It is linked to the trigger just like the herb, and
    // the single message expected below shows that it was passed over.
    auto* rock = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KActor)));
    ASSERT_TRUE(trigger && herb && rock);
    herb->m_nObjectID = 0x7302;
    for (KActor* target : {static_cast<KActor*>(herb), rock}) {
        auto* link = static_cast<KTriggerActorData*>(KObject::CreateObject(KRUNTIME_CLASS(KTriggerActorData)));
        link->m_pTargetActor = target;
        trigger->m_vecpTriggerActorData.PushBack(link);
    }
    Sent().Clear();
    // The same pawn is first treated as another player's, so the two touches differ in this flag
    // alone.
    m_pMain->m_bMainPlayer = 0;
    m_pMain->OnTouch(trigger);
    EXPECT_TRUE(Sent().Sent().empty());
    m_pMain->m_bMainPlayer = 1;
    m_pMain->OnTouch(trigger);
    // The object id 0x7302 fills the last eight bytes in little-endian order, which puts 0x02
    // first and 0x73 after it.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 39, 0, {1, 0, 0, 0, 2, 0x73, 0, 0, 0, 0, 0, 0}}}));
    // The links let go of their targets before the trigger is destroyed, so nothing in its
    // destruction can reach the herb or the rock, which are destroyed on their own afterwards.
    for (KTriggerActorData* link : trigger->m_vecpTriggerActorData) link->m_pTargetActor = nullptr;
    trigger->Destroy();
    herb->Destroy();
    rock->Destroy();
}

// With the bridge in restricted mode both requests come back negative. They must not leave input
// locked, because a request that was not sent gets no answer that could release it.
TEST_F(WarpTest, ARequestThatIsHeldBackLeavesNothingLocked) {
    AddPoint(101, 201, 200.0f, -100.0f);
    AddMap(20000, u"S002R000", 4);
    Bridge().SetRestrictedMode(true);  // a warp runs: only 1/41 goes out
    m_pMain->m_dwTargetCarrierPointID = 101;
    EXPECT_LT(m_pMain->StartWarpBySelf(0), 0);
    EXPECT_FALSE(Locked());
    EXPECT_LT(m_pMain->StartLocationSubBranchWarp(), 0);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(Sent().Sent().empty());
}

// Checks the order of the refusals as well as the refusals. Map type 15 stops the branch request,
// type 2 lets it through; the pet request looks at the talking state before it looks at the level.
TEST_F(WarpTest, BranchAndPetRequestsAreRefusedByMapTypeStateAndLevel) {
    m_pHere->m_eInstanceType = 15;
    EXPECT_EQ(m_pMain->StartLocationSubBranchWarp(), -1);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8065u);  // code 39
    m_pHere->m_eInstanceType = 2;
    EXPECT_EQ(m_pMain->StartLocationSubBranchWarp(), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 34, 4, {0, 0, 0, 0, 0, 0, 0, 0}}}));
    Sent().Clear();
    CInputManager::Instance()->LockSwitch(0);
    // The pet instance: only while talking, and from tier x 10 - 10.
    EXPECT_EQ(m_pMain->C2SPetInstanceWarp(3), -1);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8084u);  // code 49
    ASSERT_EQ(Main()->SetCurrentState(EPS_Talk, 1, 0.0f), 0);
    // For tier 3 the bound is 3 x 10 - 10 = 20. Level 19 is refused and level 20 passes, so the
    // bound itself is allowed.
    m_pMain->SetPlayerLev(19);
    EXPECT_EQ(m_pMain->C2SPetInstanceWarp(3), -1);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8062u);  // code 36 without an instance
    m_pMain->SetPlayerLev(20);
    EXPECT_EQ(m_pMain->C2SPetInstanceWarp(3), 0);
    // The tier stands in the four bytes after the first eight of the payload, which is at byte 12
    // of the message.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 34, 13, {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}}}));
}

// The point's layer value is 0x0203. Player layers 0x0201 and 0x0202 share its high byte and see
// the point, 0x0204 shares the high byte but does not see it, and 0x0301 has another high byte and
// is refused in spite of its low byte of 1.
TEST_F(WarpTest, CarrierPointsFollowThePlayersLayer) {
    auto* attr = new SWarpAttrData;
    attr->m_dwWarpID = 4203;
    attr->m_wLayer = 0x0203;
    m_pMaps->m_vecWarpAttr.PushBack(attr);
    KCarrierPoint* actor = PointActor(u"4203", u"4204");
    auto* record = new SCarrierPointInfo;
    record->m_dwPointId = 4203;
    // The level's record leads to the actor, and through that pointer ShowLayerCarrierPoint hides
    // or shows it.
    record->m_pActor = actor;
    m_pLevel->m_vecpCarrierPointInfo.PushBack(record);
    const struct {
        uint16_t layer;
        int32_t hidden;
    } cases[] = {{0x0201, 0}, {0x0204, 1}, {0x0301, 1}, {0x0202, 0}};
    for (const auto& c : cases) {
        m_pMain->PawnState().m_wMapLayer = c.layer;
        m_pMain->ShowLayerCarrierPoint();
        EXPECT_EQ(actor->m_bHide, c.hidden) << std::hex << c.layer;
    }
    // TearDown destroys the actor while the record stays in the level's list, so the link is cut
    // first.
    record->m_pActor = nullptr;
}

// A point of every layer (attribute 0 or 1) where a world-map path starts is
// marked while ENABLEMISSIONAUTOFINDPATH is on; a hidden attribute hides it.
TEST_F(WarpTest, PointsOfEveryLayerAreMarkedWhereAWorldMapPathStarts) {
    auto* path = new SWorldMapPathData;
    path->m_dwWarpIDA = 4301;
    path->m_dwWarpIDB = 4401;
    m_pMaps->m_vecWorldMapPath.PushBack(path);
    const struct {
        uint32_t point;
        int32_t attrHidden;
        int32_t autoPath;
        int32_t marked;
        int32_t hidden;
    } cases[] = {{4301, 0, 1, 1, 0}, {4301, 0, 0, 0, 0}, {4302, 0, 1, 0, 0}, {4301, 1, 1, 1, 1}};
    for (const auto& c : cases) {
        auto* attr = new SWarpAttrData;
        attr->m_dwWarpID = c.point;
        attr->m_wLayer = 1;
        attr->m_bHidden = c.attrHidden;
        // Leaves exactly one attribute for this round. An entry from an earlier round for the same
        // point 4301 could otherwise be found first and decide the result.
        m_pMaps->m_vecWarpAttr.Resize(0);
        m_pMaps->m_vecWarpAttr.PushBack(attr);
        Switches().Set(FO_ENABLEMISSIONAUTOFINDPATH, c.autoPath);
        KBasicString name;
        name.sprintf(u"%d", int32_t(c.point));
        KCarrierPoint* actor = PointActor(name.c_str(), u"4401");
        auto* record = new SCarrierPointInfo;
        record->m_dwPointId = c.point;
        record->m_pActor = actor;
        m_pLevel->m_vecpCarrierPointInfo.PushBack(record);
        m_pMain->ShowLayerCarrierPoint();
        EXPECT_EQ(actor->m_bPathMark, c.marked) << c.point << " " << c.autoPath;
        EXPECT_EQ(actor->m_bHide, c.hidden) << c.point << " " << c.attrHidden;
        // Each round takes its record out of the level again and frees it, so the next call looks
        // at one new point. The actor itself stays in m_vecPoints until TearDown.
        record->m_pActor = nullptr;
        m_pLevel->m_vecpCarrierPointInfo.Resize(m_pLevel->m_vecpCarrierPointInfo.Count() - 1);
        delete record;
        delete attr;
        m_pMaps->m_vecWarpAttr.Resize(0);
    }
}

// The deity-key aura's record goes with the player's resources, and the end
// of a warp puts the set-up key's aura back from the key list.
TEST_F(WarpTest, TheEndOfAWarpPutsTheSetUpDeityKeysAuraBack) {
    // The key list holds key 3 with the value 42. Only the id is stored as the set-up key, so the
    // aura has to be looked up in this list when the warp ends.
    m_pMain->DeityState().m_vecDeityKey.PushBack(SDeityKeyData{3, 42, 0, 0, 0});
    m_pMain->DeityState().m_bySetupDeityKeyID = 3;
    m_pMain->OnWarpEnd();
    ASSERT_TRUE(m_pMain->DeityState().m_bHasDeityKeyEffect);
    // The record has 42 at index 0 and the key id 3 at index 2.
    EXPECT_EQ(std::vector<uint8_t>(std::begin(m_pMain->DeityState().m_abyDeityKeyEffect), std::end(m_pMain->DeityState().m_abyDeityKeyEffect)),
              (std::vector<uint8_t>{42, 0, 3, 0}));
    // Releasing the resources clears both the flag and the bytes, yet leaves the key list and the
    // set-up id alone; that is what lets the next OnWarpEnd rebuild the aura.
    m_pMain->OnUpdateReleaseResource(0.0);
    EXPECT_FALSE(m_pMain->DeityState().m_bHasDeityKeyEffect);
    EXPECT_EQ(m_pMain->DeityState().m_abyDeityKeyEffect[2], 0);
    m_pMain->OnWarpEnd();
    EXPECT_TRUE(m_pMain->DeityState().m_bHasDeityKeyEffect);
    EXPECT_EQ(m_pMain->DeityState().m_abyDeityKeyEffect[0], 42);
    // Without a set-up key nothing is put back.
    m_pMain->OnUpdateReleaseResource(0.0);
    m_pMain->DeityState().m_bySetupDeityKeyID = 0;
    m_pMain->OnWarpEnd();
    EXPECT_FALSE(m_pMain->DeityState().m_bHasDeityKeyEffect);
}

// A player who rides has its mount's mesh effects made again at the warp's
// end (the old ones are let go first), a player on foot leaves the mount be.
TEST_F(WarpTest, TheEndOfAWarpRefreshesTheMountsMeshEffects) {
    auto* mount = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    ASSERT_NE(mount, nullptr);
    m_pMain->m_pMountActor = mount;
    // Both rounds have a mount actor, so the ride item id alone decides: with 0 the old entry
    // survives, with 7 it is let go.
    for (int32_t ride : {0, 7}) {
        SCOPED_TRACE(ride);
        m_pMain->m_nRideItemID = ride;
        mount->m_vecSectionEffectBone.Resize(0);
        // One entry put in by hand. The bare test mesh brings no effects of its own to make again,
        // so after a refresh the count drops to 0.
        mount->m_vecSectionEffectBone.PushBack(3);  // an effect of the old place
        m_pMain->OnWarpEnd();
        EXPECT_EQ(mount->m_vecSectionEffectBone.Count(), ride ? 0 : 1);
    }
    m_pMain->m_nRideItemID = 0;
    // The pawn must not keep a pointer to the mount once it is destroyed, as the pawn itself lives
    // on until the fixture is torn down.
    m_pMain->m_pMountActor = nullptr;
    mount->Destroy();
}

// A branch choice needs the branch window: without it nothing is asked and
// nothing stays locked.
TEST_F(WarpTest, ABranchRequestWithoutTheBranchWindowAsksNothing) {
    m_pMain->m_byBranchCode = 45;
    KLogCapture log;
    EXPECT_EQ(m_pMain->C2SBranchWarp(1, 2, 1), -1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(log.Contains(u"KPlayerBase::C2SBranchWarp() no branch window"));
}

// No record is added for either point, so the answer has to come from the actor and the current
// map: 101 belongs to map 10000, where the player is, and 201 to map 20000.
TEST_F(WarpTest, PointsOfOtherMapsAreHiddenAfterAMapChange) {
    KCarrierPoint* here = PointActor(u"101", u"201");
    KCarrierPoint* there = PointActor(u"201", u"101");
    EXPECT_EQ(m_pMain->IsOtherMapCarrierPoint(here), 0);
    EXPECT_EQ(m_pMain->IsOtherMapCarrierPoint(there), 1);
}

// Covers the whole revive exchange: the offer of 34/41 and its buttons, the answers of 34/40 and
// 34/42, the box for another player's revive skill and the choice sent back.
TEST_F(WarpTest, TheReviveOffersAndAnswers) {
    const struct {
        uint16_t kind;
        int32_t content;
        std::vector<uint16_t> buttons;
        std::vector<uint32_t> texts;
    } cases[] = {{6, 0, {2, 3}, {12005, 12006}},
                 {8, 0, {}, {}},
                 {7, 0, {1, 2, 3}, {12004, 12005, 12006}},
                 {64, 32, {}, {}},
                 {512, 80, {81, 82}, {12016, 12017}},
                 {1024, 96, {97}, {12019}},
                 {2048, 112, {113}, {12017}}};
    for (const auto& c : cases) {
        // The offer of 34/41 is built before the option window is asked.
        ASSERT_EQ(Warp(41, SReviveOfferRecord{kMainId, 0, c.kind, 0.0f}), 0) << c.kind;
        const KPlayerBase::SReviveOffer& offer = m_pMain->m_ReviveOffer;
        EXPECT_EQ(offer.nContent, c.content) << c.kind;
        EXPECT_EQ(std::vector<uint16_t>(offer.vecButton.begin(), offer.vecButton.end()), c.buttons) << c.kind;
        EXPECT_EQ(std::vector<uint32_t>(offer.vecButtonText.begin(), offer.vecButtonText.end()), c.texts) << c.kind;
    }
    // A refused revive skill (3) is answered only without a pending offer:
    // while the server's revive offer waits, nothing is sent; once the
    // player answered it (its own 42/9), the refusal goes out.
    const uint8_t reviver[] = {'M', 0, 0, 0};
    Sent().Clear();
    // Starts the pending offer that the next refusal runs into. The message is only the reviver's
    // name, padded with zeros.
    ASSERT_EQ(m_pMain->S2CReviveSkillConfirm(MessageOver(reviver, int64_t(sizeof reviver))), 0);
    EXPECT_EQ(Warp(40, SWarpResultRecord{kMainId, 0, 3, 0}), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    // Answering the box sends 42/9 itself and ends the pending state. The queue is cleared
    // afterwards, because the refusal below sends the very same bytes and would otherwise be
    // hidden by these.
    KPlayerBase::MessageDlgCallBack(m_pMain, 0, KPlayerBase::kReviveOfferBox, nullptr, 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 42, 9, {0, 0, 0, 0}}}));
    Sent().Clear();
    EXPECT_EQ(Warp(40, SWarpResultRecord{kMainId, 0, 3, 0}), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 42, 9, {0, 0, 0, 0}}}));
    EXPECT_EQ(Warp(40, SWarpResultRecord{kMainId, 0, 1, 0}), 0);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 12007u);
    EXPECT_EQ(Warp(42, SWarpResultRecord{kMainId, 0, 2, 0}), 0);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8052u);
    EXPECT_EQ(Warp(42, SWarpResultRecord{kMainId, 0, 3, 0}), 0);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 1206u);
    // The choice: 34/41 with [13] 1 and the choice at 14.
    Sent().Clear();
    EXPECT_GE(m_pMain->C2SRevive(0x0102), 0);
    // Payload index 9 is byte 13 of the message. The choice 0x0102 follows in little-endian order,
    // so 2 comes before 1.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {3, 34, 41, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 0, 0, 0, 0}}}));
}

// Takes one option window through its uses: an offer that cannot be shown, an instance offer, the
// server's refusal, the same offer again and at last a revive offer in its place.
TEST_F(WarpTest, ACommonInstanceOfferFillsTheOptionWindowAndReleasesTheLock) {
    // Builds 34/46 by hand: the player id, the carrier point in four bytes and the instance in
    // two.
    auto send = [this](uint32_t carrier, uint16_t instance) {
        CMessageWriter w;
        w.WriteU64(kMainId);
        w.WriteU32(carrier);
        w.WriteU16(instance);
        return Warp(46, w);
    };
    // Without the instance or the window: no offer, but never locked for ever.
    CInputManager::Instance()->LockSwitch(1);
    EXPECT_EQ(send(301, 7), -1);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(m_pMain->m_dwTargetCarrierPointID, 0u);
    // Short: dropped, nothing changes.
    CMessageWriter cut;
    // Ends before the two bytes of the instance id.
    cut.WriteU64(kMainId);
    cut.WriteU32(301);
    EXPECT_EQ(Warp(46, cut), -1);

    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), OptionWindowLayout());
    ASSERT_EQ(made.size(), 1u);
    auto* window = dynamic_cast<KOrvanCommonOptionDlg*>(made[0]);
    ASSERT_NE(window, nullptr);
    // Starts hidden, so that being visible later is the doing of an offer and not of loading the
    // layout.
    window->ShowWindow(eShow_Hide, 0);
    auto* instance = new SMapInstanceInfo;
    instance->m_nInstanceID = 7;
    instance->m_strName = u"Deep Cave";
    instance->m_wFirstTextID = 501;
    instance->m_wSecondTextID = 502;
    instance->m_wDescTextID = 503;
    m_pMaps->m_vecInstance.PushBack(instance);
    CInputManager::Instance()->LockSwitch(1);
    EXPECT_EQ(send(301, 7), 0);
    EXPECT_FALSE(Locked());
    // The accepted offer remembers its carrier point, which the failed one above did not; a later
    // request to warp has to name it.
    EXPECT_EQ(m_pMain->m_dwTargetCarrierPointID, 301u);
    EXPECT_EQ(window->GetCurrentOptionKind(), 16u);
    std::vector<std::u16string> lines;
    for (const auto* text : window->m_pMainMessage->m_vecTexts) lines.emplace_back(text->View());
    // The game texts are not loaded here: the lines' shape (the 8056 line
    // ends with the instance's name, the fourth is the blank line).
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(lines[0].ends_with(u"Deep Cave"));
    EXPECT_EQ(lines[3], u" ");
    ASSERT_NE(UI().Manager()->GetCurrentLayout(), nullptr);
    // The window is the layout's lock dialog: the player has to deal with it before the rest of
    // the interface. This is separate from the input lock, which is already off.
    EXPECT_EQ(UI().Manager()->GetCurrentLayout()->GetLockDialog(), window);
    EXPECT_TRUE(Sent().Sent().empty());
    // The server's code 9 (the instance cannot be entered now): text 8008,
    // and the choice in front of the player goes with its lock.
    EXPECT_EQ(Warp(0, SWarpResultRecord{kMainId, 9, 0, 0}), 0);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 8008u);
    EXPECT_EQ(window->IsVisible(), 0);
    EXPECT_NE(UI().Manager()->GetCurrentLayout()->GetLockDialog(), window);
    // The refusal must not have used the window up: the same offer opens it a second time.
    EXPECT_EQ(send(301, 7), 0);  // offered again
    EXPECT_NE(window->IsVisible(), 0);
    // A revive offer (kind 6) takes the same window: content, buttons 2 and
    // 3, and its time bar; the instance lines go.
    EXPECT_EQ(Warp(41, SReviveOfferRecord{kMainId, 0, 6, 12.5f}), 0);
    EXPECT_EQ(window->GetCurrentOptionKind(), 0u);
    std::vector<uint32_t> options;
    for (const auto& option : window->GetCurrentContent()->m_vecOption) options.push_back(option->dwOptionID);
    EXPECT_EQ(options, (std::vector<uint32_t>{2, 3}));
    // The 12.5 in the offer becomes the full length of the time bar.
    EXPECT_FLOAT_EQ(window->m_pTimeBar->GetTimeMax(), 12.5f);
    EXPECT_EQ(window->m_pMainMessage->m_vecTexts.Count(), 0);
}

// Rendering into the test renderer records the draw calls with their arguments. The pawn is
// hidden, so the circles cannot depend on its mesh being drawn.
TEST_F(WarpTest, TheGameMastersSphereIsThreeCirclesOfTheRadiusAroundThePlayer) {
    EngineTestRenderer renderer;
    m_pMain->m_Pos = KVector3{100.0f, 200.0f, 5.0f};
    m_pMain->m_bSceneVisible = 1;
    m_pMain->m_bHide = 1;  // the sphere is drawn before the pawn (which is not drawn here)
    m_pMain->Render(nullptr, nullptr, 0);
    EXPECT_EQ(renderer.Count("Draw3DCircle"), 0u);  // switch off
    m_pMain->m_bShowCircle = 1;
    m_pMain->m_fCircleRadius = 30.0f;
    m_pMain->Render(nullptr, nullptr, 0);
    const auto circles = renderer.Calls("Draw3DCircle");
    ASSERT_EQ(circles.size(), 3u);
    // colour, centre, radius, segments, then the two axes of the plane.
    const std::vector<std::vector<double>> planes{{1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}};
    for (size_t k = 0; k < 3; ++k) {
        const auto& a = circles[k].args;
        // Twelve values: one colour, three for the centre, the radius, the segment count and two
        // axes of three each. The count is asserted first because the ranges below index into the
        // list.
        ASSERT_EQ(a.size(), 12u);
        EXPECT_EQ(a[0], double(0x0000FFFFu));
        EXPECT_EQ(std::vector<double>(a.begin() + 1, a.begin() + 4), (std::vector<double>{100, 200, 5}));
        EXPECT_EQ(a[4], 30.0);
        EXPECT_EQ(a[5], 32.0);
        EXPECT_EQ(std::vector<double>(a.begin() + 6, a.end()), planes[k]) << k;
    }
}

TEST_F(WarpTest, TheChaseCameraLooksFromBehind) {
    auto* view = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
    ASSERT_NE(view, nullptr);
    // The global goes back to its old value when the test body ends. TearDown destroys the
    // viewport after that, so the global does not point at a dead object.
    ValueScope<KViewport*> active(g_pActiveViewport, view);
    m_vecPoints.push_back(view);
    KRotation facing;
    facing.yaw = 0x1234;
    m_pMain->m_Rot = facing;
    m_pMain->CameraChasingMe();
    EXPECT_EQ(view->m_pChaseActor, m_pMain);
    // The view's yaw is the pawn's plus 0x8000, half of the 0x10000 range: 0x1234 becomes 0x9234.
    // The other half turn is what sets the view apart from the pawn's own facing.
    EXPECT_EQ(view->m_Rot.yaw, 0x1234 + 0x8000);
    EXPECT_EQ(view->m_Rot.pitch, -3900);
    EXPECT_FLOAT_EQ(view->m_fDist, 90.0f);
    EXPECT_EQ(view->m_nCameraMode, 1);
}

TEST_F(WarpTest, ZoomOnANonPawnChangesNothingAndZoomOutStillRestores) {
    auto* view = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
    ASSERT_NE(view, nullptr);
    ValueScope<KViewport*> active(g_pActiveViewport, view);
    m_vecPoints.push_back(view);
    view->SetMode(1);
    KLogCapture log;
    KCarrierPoint* notPawn = PointActor(u"1", u"2");
    // Both a null target and an actor that is not a pawn are turned away before the camera mode
    // changes or the pawns are hidden.
    m_pMain->StartZoomIn(nullptr, 0, 0.0f, 1);
    m_pMain->StartZoomIn(notPawn, 0, 0.0f, 1);
    EXPECT_EQ(view->m_nCameraMode, 1);
    // This flag is static and would hide the pawns beyond this test, so a zoom that does not start
    // must not set it.
    EXPECT_EQ(KPawnBase::s_bHideAllPawns, 0);
    CInputManager::Instance()->LockSwitch(1);
    // The way out may not depend on the target: even with one that is not a pawn the lock is
    // released, so a zoom that went wrong cannot leave the player stuck.
    m_pMain->StartZoomOut(notPawn, 0.5f);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(view->m_nCameraMode, 1);
    EXPECT_TRUE(log.Contains(u"the target is not a pawn"));
}

// The second value of the answer tells accepted from refused, the third is the kind. Kind 1 opens
// box 19 and kind 5 opens box 22; kind 7 opens none and clears the open flag.
TEST_F(WarpTest, LogoutAnswersOpenOneCountDownBoxAndCancelSendsItsKind) {
    CMessageWriter accepted;
    ASSERT_EQ(Dispatch(3, 0, SLogoutAnswerRecord{0, 1, 1}), 0);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1);
    EXPECT_EQ(m_pMain->m_nLastAnswerBoxCode, 19);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 11011u);
    // A second start while the box is open opens none.
    m_pMain->m_dwLastShownText = 0;
    ASSERT_EQ(Dispatch(3, 0, SLogoutAnswerRecord{0, 1, 1}), 0);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 0u);
    // Its button answers Cancel (32): kind 3; the returning box kind 7.
    KPlayerBase::MessageDlgCallBack(m_pMain, 32, 19, nullptr, 0);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    ASSERT_EQ(Dispatch(3, 0, SLogoutAnswerRecord{0, 1, 5}), 0);
    EXPECT_EQ(m_pMain->m_nLastAnswerBoxCode, 22);
    KPlayerBase::MessageDlgCallBack(m_pMain, 32, 22, nullptr, 0);
    // Two messages in total, one for each Cancel. Opening the boxes, and the ignored second start,
    // sent nothing.
    ASSERT_EQ(Sent().Sent().size(), 2u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 3);
    EXPECT_EQ(Sent().Sent()[0].payload, (std::vector<uint8_t>{0, 3, 0, 0}));  // the kind in byte 5
    EXPECT_EQ(Sent().Sent()[1].payload, (std::vector<uint8_t>{0, 7, 0, 0}));
    // The cancelled answers clear the flag; a refused one shows 11010.
    m_pMain->m_bConfirmBoxOpen = 1;
    ASSERT_EQ(Dispatch(3, 0, SLogoutAnswerRecord{0, 1, 7}), 0);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
    ASSERT_EQ(Dispatch(3, 0, SLogoutAnswerRecord{0, 0, 1}), 0);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 11010u);
}

TEST_F(WarpTest, TheServerCloseCountsDownOncePerSecondAndStops) {
    m_pMain->StartServerCloseTime();
    std::vector<int32_t> shown;
    // 130 steps of half a second are 65 seconds, five more than the count-down lasts, so a count
    // that failed to stop would show up as extra entries.
    for (int i = 0; i < 130; ++i) {
        // The marker is reset before each tick, so a value of 0 or more afterwards means that this
        // very tick showed a number. Half-second steps thus yield one entry per second.
        m_pMain->PawnState().m_nLastServerCloseSeconds = -1;
        m_pMain->TickServerCloseTime(0.5);
        if (m_pMain->PawnState().m_nLastServerCloseSeconds >= 0) shown.push_back(m_pMain->PawnState().m_nLastServerCloseSeconds);
    }
    // 59 entries from 59 down to 1: the full 60 is not shown at the start, nor is 0 at the end,
    // where the count-down switches itself off.
    ASSERT_EQ(shown.size(), 59u);
    EXPECT_EQ(shown.front(), 59);
    EXPECT_EQ(shown.back(), 1);
    EXPECT_EQ(m_pMain->PawnState().m_bServerCloseCountDown, 0);
}

TEST_F(WarpTest, ASecondServerCloseNoticeStartsTheMinuteAgain) {
    m_pMain->StartServerCloseTime();
    // Twenty half-second steps are ten seconds, so the first count-down stands at 50.
    for (int i = 0; i < 20; ++i) m_pMain->TickServerCloseTime(0.5);
    ASSERT_EQ(m_pMain->PawnState().m_nLastServerCloseSeconds, 50);
    // The server names the close again ten seconds in: the count-down
    // shows a full minute from this notice, not what was left of the first.
    ASSERT_EQ(Dispatch(eMainFuncType_System, 5, SServerCloseRecord{0, 1}), 0);
    m_pMain->TickServerCloseTime(0.5);
    m_pMain->TickServerCloseTime(0.5);
    // One second after the new notice the count is 59. Had the second notice been ignored, it
    // would be 49.
    EXPECT_EQ(m_pMain->PawnState().m_nLastServerCloseSeconds, 59);
}

TEST_F(WarpTest, PlayTimeNoticesAndPositionCorrections) {
    // The texts do not rise with the kinds: 2 shows 4004, 3 shows 4003 and 4 shows 4008. Kind 8
    // has no text.
    const std::pair<uint8_t, uint32_t> notices[] = {{1, 4002}, {2, 4004}, {3, 4003}, {4, 4008},
                                                    {5, 4005}, {6, 4006}, {7, 4007}, {8, 0}};
    for (const auto& [kind, text] : notices) {
        m_pMain->m_dwLastShownText = 0;
        CMessageWriter notice;
        notice.WriteU64(kMainId);
        notice.WriteU8(kind);
        ASSERT_EQ(Dispatch(68, 0, notice), 0);
        EXPECT_EQ(m_pMain->m_dwLastShownText, text) << int(kind);
    }
    ASSERT_EQ(Warp(44, SSetPosRecord{kMainId, 0, -60.0f, 30.0f}), 0);
    EXPECT_NEAR(m_pMain->m_Pos.x, -60.0f, 0.01f);
    EXPECT_NEAR(m_pMain->m_Pos.y, 30.0f, 0.01f);
    KLogCapture log;
    // An x of 9000 lies outside the level. The correction is refused with a log line, and the last
    // check shows that the position accepted before is kept.
    EXPECT_EQ(Warp(44, SSetPosRecord{kMainId, 0, 9000.0f, 30.0f}), -1);
    EXPECT_TRUE(log.Contains(u"Error!! FallingDown out of range"));
    EXPECT_EQ(Warp(44, SSetPosRecord{kMainId, 0, std::numeric_limits<float>::quiet_NaN(), 0.0f}), -1);
    EXPECT_NEAR(m_pMain->m_Pos.x, -60.0f, 0.01f);
}

// The message names how many entries follow, and that number must be held against the bytes that
// really came before an entry is applied.
TEST_F(WarpTest, TheShownWarpPointsAreBoundedByWhatArrived) {
    KCarrierPoint* actor = PointActor(u"4203", u"4204");
    auto* record = new SCarrierPointInfo;
    record->m_dwPointId = 4203;
    record->m_pActor = actor;
    m_pLevel->m_vecpCarrierPointInfo.PushBack(record);
    // Layout: player id, count, three filler bytes, then four bytes for an entry, namely a show
    // flag, a filler byte and the point id. The flag is 0 here, so the point gets hidden.
    CMessageWriter enable;
    enable.WriteU64(kMainId);
    enable.WriteU8(1);
    enable.WriteZeros(3);
    enable.WriteU8(0);
    enable.WriteU8(0);
    enable.WriteU16(4203);
    // Without the minimap the message changes nothing.
    EXPECT_EQ(Dispatch(37, 9, enable), -1);
    EXPECT_EQ(actor->m_bHide, 0);
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* minimap = dynamic_cast<KOrvanMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanMapDlg", 0, 0, 181, 199, 2, 0, 1));
    ASSERT_NE(minimap, nullptr);
    // The icon carries the same id as the point, 4203, and that is how the message finds it.
    minimap->AddPawnIcon(4203, 0, 0.0f, 0.0f, KBasicString(u"4203"), 512);
    ASSERT_EQ(minimap->GetPawnIcons().size(), 1u);
    SPAWNICON2* warpIcon = minimap->GetPawnIcons()[0].get();
    ASSERT_EQ(warpIcon->eIconType, 512);
    EXPECT_EQ(Dispatch(37, 9, enable), 0);
    EXPECT_EQ(actor->m_bHide, 1);
    EXPECT_EQ(warpIcon->eIconType, 0);  // the minimap's warp icon follows
    CMessageWriter past;
    past.WriteU64(kMainId);
    past.WriteU8(3);  // three named, one sent
    past.WriteZeros(3);
    // The flag is 1 this time. That the point stays hidden below proves that the one entry present
    // was not applied before the count was found wrong.
    past.WriteU8(1);
    past.WriteU8(0);
    past.WriteU16(4203);
    KLogCapture log;
    EXPECT_EQ(Dispatch(37, 9, past), -1);
    EXPECT_EQ(actor->m_bHide, 1);
    EXPECT_TRUE(log.Contains(u"3 entries named, 1 received"));
    // The actor goes in TearDown while the record stays with the level, so the pointer is cleared.
    record->m_pActor = nullptr;
}

// The same call has three outcomes: a run to the goal on this map, a run to the door towards
// another map, or the warp request when the player already stands on that door.
TEST_F(WarpTest, TravelWalksToTheFirstCarrierPointOrWarpsWhereItStands) {
    // Map 1 (here) -> point 101 -> map 2.
    SMapData* there = AddMap(20000, u"S002R000", 4);
    SCarrierPointInfo* door = AddPoint(101, 201, 200.0f, -100.0f);
    SCarrierPointInfo* arrival = AddPoint(201, 101, -200.0f, 100.0f);
    // The route is searched in each map's own list of points, so the records have to be entered
    // here besides the manager's list and table.
    m_pHere->m_vecCarrierPoint.PushBack(door);
    there->m_vecCarrierPoint.PushBack(arrival);
    // On the same map: straight to the point.
    EXPECT_EQ(m_pMain->GotoDestination(KBasicString(u"S001R000"), KVector3{-100.0f, -150.0f, 0.0f}), 1);
    EXPECT_EQ(Main()->GetCurrentStateID(), EPS_Run);
    EXPECT_NEAR(Main()->m_vMoveGoal.x, -100.0f, 0.01f);
    // Another map: to the first carrier point.
    EXPECT_EQ(m_pMain->GotoDestination(KBasicString(u"S002R000"), KVector3{10.0f, 10.0f, 0.0f}), 1);
    // The goal is the door at (200, -100) and not the (10, 10) that was asked for, as those
    // coordinates belong to the other map.
    EXPECT_NEAR(Main()->m_vMoveGoal.x, 200.0f, 0.01f);
    EXPECT_NEAR(Main()->m_vMoveGoal.y, -100.0f, 0.01f);
    // Standing on it: the warp at once.
    Sent().Clear();
    m_pMain->m_Pos = KVector3{200.0f, -100.0f, 0.0f};
    EXPECT_EQ(m_pMain->GotoDestination(KBasicString(u"S002R000"), KVector3{10.0f, 10.0f, 0.0f}), 1);
    // Just the last message is examined, so the check holds even if other messages went out before
    // the warp request.
    ASSERT_FALSE(Sent().Sent().empty());
    EXPECT_EQ(Sent().Sent().back().mainType, 34);
    EXPECT_EQ(Sent().Sent().back().byCmdType, 0);
    EXPECT_EQ(Sent().Sent().back().payload[4], 101);
    // An unknown map: no travel.
    EXPECT_EQ(m_pMain->GotoDestination(KBasicString(u"S077R000"), KVector3{}), 0);
    EXPECT_EQ(m_pMain->m_bAutoTravel, 0);
}

// Map types 11 and 0 refuse travel by themselves. The rows with type 4 differ from one another
// only in the player's state, so there the state has to be the reason.
TEST_F(WarpTest, MissionTravelIsRefusedByMapTypeAndState) {
    AddMap(20000, u"S002R000", 4);
    const struct {
        int32_t type;
        int32_t state;
        uint32_t text;
    } cases[] = {{11, 2, 7099}, {0, 2, 7099}, {4, EPS_Trade, 7099}, {4, EPS_Cast, 7099}, {4, EPS_Talk, 7099}};
    for (const auto& c : cases) {
        m_pHere->m_eInstanceType = c.type;
        // Written directly, without SetCurrentState, so no rule about changing states can get in
        // the way of the case.
        Main()->m_eCurPlayerState = c.state;
        m_pMain->m_dwLastShownText = 0;
        m_pMain->GotoDestination(20000, 5, 5);
        EXPECT_EQ(m_pMain->m_dwLastShownText, c.text) << c.type << " " << c.state;
        EXPECT_EQ(m_pMain->m_bAutoTravel, 0);
    }
}

TEST_F(WarpTest, SmallPlayerMessagesAndTheLegalityTexts) {
    // A facing of 0x12345 sends byte 0x23; 78/1 is a zero byte.
    m_pMain->m_Rot.yaw = 0x12345;
    // The byte sent is the yaw without its low eight bits, cut to one byte: 0x12345 loses 0x45 and
    // becomes 0x123, of which 0x23 is left.
    EXPECT_GE(m_pMain->C2SSetPlayerYaw(), 0);
    EXPECT_GE(m_pMain->C2GSUpdateFootholdInfo(), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 36, 4, {17, 0x23, 0, 0}}, {3, 78, 1, {0, 0, 0, 0}}}));
    // 39/0: the result texts; result 1 with value 10 gathers (and only once).
    const std::pair<uint8_t, uint32_t> gathers[] = {{5, 1701}, {6, 1702}, {8, 1715}, {9, 1747}};
    for (const auto& [result, text] : gathers) {
        m_pMain->m_dwLastShownText = 0;
        CMessageWriter g;
        g.WriteU64(kMainId);
        g.WriteU8(0);
        g.WriteU8(result);
        g.WriteU8(0);
        // Nine zero bytes: the one after the value and the eight of the actor id, the same layout
        // gatherFrom writes out below.
        g.WriteZeros(9);
        ASSERT_EQ(Dispatch(39, 0, g), 0);
        EXPECT_EQ(m_pMain->m_dwLastShownText, text) << int(result);
    }
    // Result 1 with value 10: the main player gathers from the actor the
    // message names, keeps its id in the controller and turns to it; a
    // second one does not enter the state again.
    auto* herb = static_cast<KInteractiveActor*>(KObject::CreateObject(KRUNTIME_CLASS(KInteractiveActor)));
    ASSERT_NE(herb, nullptr);
    // Placed to the side along y, so a pawn at yaw 0 has to turn to face it, which the yaw check
    // below depends on.
    herb->m_Pos = m_pMain->m_Pos + KVector3{0.0f, 50.0f, 0.0f};
    // The message carries only an id. The actor has to be bound in the bridge under 0x7301 before
    // the handler can find it.
    Bridge().BindKActor(0x7301, 0, herb);
    auto gatherFrom = [&](uint8_t value) {
        CMessageWriter g;
        g.WriteU64(kMainId);
        g.WriteU8(0);
        g.WriteU8(1);
        g.WriteU8(value);
        g.WriteU8(0);
        g.WriteU64(0x7301);
        return Dispatch(39, 0, g);
    };
    m_pMain->m_Rot.yaw = 0;
    ASSERT_EQ(gatherFrom(10), 0);
    EXPECT_EQ(Main()->GetCurrentStateID(), EPS_Gather);
    EXPECT_EQ(Main()->m_qwGatherActorID, 0x7301u);
    EXPECT_NE(m_pMain->m_Rot.yaw, 0) << "turned toward the actor";
    // Wiped so that the second message has to write the id again: even when the state is not
    // entered anew, the target is renewed.
    Main()->m_qwGatherActorID = 0;
    ASSERT_EQ(gatherFrom(10), 0);
    EXPECT_EQ(Main()->m_qwGatherActorID, 0x7301u);
    // Unbound before it is destroyed, so that the bridge does not hand out a dead actor for this
    // id.
    Bridge().UnBind(0x7301, 0);
    herb->Destroy();
    // The reason a command is refused: casting shows 1112 alone; gathering 1263.
    Main()->m_eCurPlayerState = EPS_Cast;
    m_pMain->ShowCommonLegalCommandMsg(5000);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 1112u);
    Main()->m_eCurPlayerState = EPS_Gather;
    m_pMain->ShowCommonLegalCommandMsg(5000);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 1263u);
    Main()->m_eCurPlayerState = EPS_Stand;
    m_pMain->ShowCommonLegalCommandMsg(5000);
    EXPECT_EQ(m_pMain->m_dwLastShownText, 1112u);
    // The password check's answers (36/4 kind 32).
    const std::pair<uint8_t, uint32_t> verify[] = {{0, 1258}, {1, 1259}, {3, 1257}, {2, 18945}};
    for (const auto& [result, text] : verify) {
        // One byte is a whole message for this handler. Note that the texts do not follow the
        // order of the results: 3 gives 1257, below those of 0 and 1.
        std::vector<uint8_t> bytes{result};
        CMessageReader reader(bytes.data(), bytes.size());
        EXPECT_EQ(m_pMain->S2CVerifyChangePassWord(reader), 0);
        EXPECT_EQ(m_pMain->m_dwLastShownText, text) << int(result);
    }
}

// Feeds the two password handlers too few bytes. They must answer -1, show no text and log a line
// with their own name, by which a dropped message can be traced.
TEST_F(WarpTest, ShortPasswordMessagesAreDroppedWithALineNamingTheirHandler) {
    struct SCase {
        const char16_t* handler;
        size_t bytes;
    };
    for (const SCase& c : {SCase{u"KPlayerBase::S2CVerifyChangePassWord", 0},
                           SCase{u"KPlayerBase::S2CGetChangePassWordKeyPadNum", 0},
                           SCase{u"KPlayerBase::S2CGetChangePassWordKeyPadNum", 9}}) {
        SCOPED_TRACE(c.bytes);
        const std::vector<uint8_t> bytes(c.bytes, 1);
        CMessageReader reader(bytes.data(), bytes.size());
        KLogCapture log;
        m_pMain->m_dwLastShownText = 0;
        const bool verify = std::u16string_view(c.handler) == u"KPlayerBase::S2CVerifyChangePassWord";
        const int result =
            verify ? m_pMain->S2CVerifyChangePassWord(reader) : m_pMain->S2CGetChangePassWordKeyPadNum(reader);
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(log.Contains(c.handler));
        EXPECT_EQ(m_pMain->m_dwLastShownText, 0u) << "nothing shown";
    }
}

// The centre window's lines of the server-close count-down and of a refused
// command, over a string table whose reason texts carry message types.
struct SCentreLine {
    std::u16string text;
    int32_t value = 0;  // the message type, or the colour of a coloured line
    bool coloured = false;
    bool operator==(const SCentreLine&) const = default;
};
// File-wide because the hooks are plain function pointers: a lambda that captures cannot be turned
// into one, so the recorders need a place they can reach without a capture. The fixture empties it
// before and after each test.
std::vector<SCentreLine> g_vecCentreLines;

class PlayerCentreLinesTest : public WarpTest {
protected:
    // Swaps the two centre-line hooks for recorders and loads a small string table. gtest
    // constructs the fixture before it calls SetUp, so the table is in place by the time the level
    // and the pawn are made.
    PlayerCentreLinesTest()
        : m_Tree("playercentrelines"),
          m_Plain(SPlayerChatHooks::s_pfnShowCenterInfo,
                  [](const KBasicString& text, int32_t type) {
                      g_vecCentreLines.push_back({std::u16string(text.View()), type, false});
                  }),
          m_Coloured(SPlayerChatHooks::s_pfnShowColorCenterInfo, [](const KBasicString& text, int32_t color) {
              g_vecCentreLines.push_back({std::u16string(text.View()), color, true});
          }) {
        g_vecCentreLines.clear();
        UI();  // the window manager the lines need
        // id, message type, centre-message type, text; ids rising as the
        // table wants them. The refusal reasons' two types differ, so a centre
        // line shows which one it took.
        const std::tuple<int, int, int, const char*> rows[] = {
            {1, 0, 0, "one"},           {1112, 1, 0, "[busy]"},         {1258, 0, 0, "changed: 100%% done"},
            {1261, 2, 5, "[riding]"},
            {1262, 3, 6, "[stall]"},    {1263, 4, 7, "[gather]"},       {1264, 1, 0, "[turned]"},
            {1269, 0, 0, "closing in %d"}, {5000, 0, 0, " trade"}};
        std::string base, home;
        for (const auto& [id, type, centre, text] : rows) {
            // The base table takes the id, a filler column and the two types; the home table takes
            // the id and the text. Both must hold the same ids, which building them in one loop
            // guarantees.
            base += std::to_string(id) + "\tx\t" + std::to_string(type) + "\t" + std::to_string(centre) + "\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        // The files have to be written before Init, which reads them.
        m_Tables.Write(m_Tree);
        // An EXPECT and not an ASSERT, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    }
    ~PlayerCentreLinesTest() override { g_vecCentreLines.clear(); }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    // The old hooks come back when the fixture is destroyed, which is after TearDown, so lines
    // shown during TearDown still reach the recorders.
    ValueScope<void (*)(const KBasicString&, int32_t)> m_Plain;
    ValueScope<void (*)(const KBasicString&, int32_t)> m_Coloured;
};

TEST_F(PlayerCentreLinesTest, TheServerCloseCountDownIsWhite) {
    m_pMain->StartServerCloseTime();
    // Six half-second steps are three seconds and give three lines. The number is filled into the
    // text of string 1269, "closing in %d".
    for (int i = 0; i < 6; ++i) m_pMain->TickServerCloseTime(0.5);
    EXPECT_EQ(g_vecCentreLines, (std::vector<SCentreLine>{
                                    {u"closing in 59", 0xFFFFFF, true},
                                    {u"closing in 58", 0xFFFFFF, true},
                                    {u"closing in 57", 0xFFFFFF, true},
                                }));
}

// The password check's answer (36/4 kind 32) is a box of its string id: the
// table's text goes through the game's formatter as every such box's does.
TEST_F(PlayerCentreLinesTest, ThePasswordAnswerBoxShowsItsTableTextFormatted) {
    // Creates the message box beforehand; the handler has no other way to show its answer in a
    // window.
    UI().Manager()->InitMessageBox(WindowTestLayouts());
    // Result 0 leads to string 1258, the row with the doubled percent sign.
    std::vector<uint8_t> bytes{0};
    CMessageReader reader(bytes.data(), bytes.size());
    ASSERT_EQ(m_pMain->S2CVerifyChangePassWord(reader), 0);
    KMessageBox* box = UI().Manager()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->m_bHidden);
    EXPECT_EQ(box->m_wMsgType, 2);
    KBasicString text;
    ASSERT_NE(box->m_pEditor, nullptr);
    box->m_pEditor->GetTextContent(text);
    // The editor ends its content with a line break.
    EXPECT_EQ(std::u16string(text.View()), u"changed: 100% done\r\n");
}

// A line is the reason's text followed by the command's, so string 1263 and string 5000 make
// "[gather] trade". The number with it is the reason's centre-message type: 7 for gathering, not
// the message type 4 that stands beside it in the table.
TEST_F(PlayerCentreLinesTest, ARefusedCommandTakesTheMessageTypeOfItsReason) {
    struct SCase {
        int32_t state;
        std::vector<SCentreLine> lines;
    };
    const SCase cases[] = {
        {EPS_Gather, {{u"[gather] trade", 7, false}}},
        {EPS_Stall, {{u"[stall] trade", 6, false}}},
        // Casting, launching and a plain state show 1112 alone (the game
        // message path, not this line).
        {EPS_Cast, {}},
        {EPS_Launch, {}},
        {EPS_Stand, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.state);
        // Emptied for every state, so an empty expectation really means that this state put out no
        // line.
        g_vecCentreLines.clear();
        Main()->m_eCurPlayerState = c.state;
        m_pMain->ShowCommonLegalCommandMsg(5000);
        EXPECT_EQ(g_vecCentreLines, c.lines);
    }
    Main()->m_eCurPlayerState = EPS_Stand;
    // Riding: a ride item alone is not enough, the mount must be there.
    auto* mount = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    ASSERT_NE(mount, nullptr);
    // The ride item is set first without a mount actor. The line appears only after m_pMountActor
    // is set, with nothing else changed in between.
    m_pMain->m_nRideItemID = 7001;
    g_vecCentreLines.clear();
    m_pMain->ShowCommonLegalCommandMsg(5000);
    EXPECT_TRUE(g_vecCentreLines.empty()) << "no mount: 1112 alone";
    m_pMain->m_pMountActor = mount;
    m_pMain->ShowCommonLegalCommandMsg(5000);
    EXPECT_EQ(g_vecCentreLines, (std::vector<SCentreLine>{{u"[riding] trade", 5, false}}));
    // The pawn forgets the mount before it is destroyed, and the ride id goes back to 0 so that
    // TearDown meets a player on foot.
    m_pMain->m_pMountActor = nullptr;
    m_pMain->m_nRideItemID = 0;
    mount->Destroy();
}

}  // namespace
