// The ghost NPC: defaults and mark bits, the script state machine, the
// approach check, clicks, timer scripts and its life with the manager.
#include <gtest/gtest.h>

#include <cstdint>

#include "GhostTestSupport.h"
#include "KLogCapture.h"
#include "ParticleTestSupport.h"
#include "TestPlayer.h"
#include "base/KPlayerFace.h"
#include "script/ScriptController.h"
#include "pawn/NPCHeadInfo.h"

namespace {

// Tests a ghost NPC from creation to destruction by setting its public fields directly, driving it
// with Tick, AITick, CheckDangerPosition, OnPlayerClick or CheckAndRunTimerScript, and reading the
// fields back. The fixture supplies the level, the NPC table and the ghost manager they share.
// MakeGhost spawns, names, initialises and registers a ghost, so table records must be edited
// before it is called, and script names are set after it. A Start state loads its script on the
// next tick and moves on to the running state: a main script that ends goes back to its Start
// state, while a finished click script returns to the running main script.
class GhostNPCTest : public GhostTestFixture {
protected:
    // Loads a script file of the given text into the script table.
    void Scripts(const std::u16string& text) { ASSERT_EQ(Load("G.Scp", text), 0); }
};

// What each tick of a walking ghost reads of it, of its name plate and of
// its script controller lies in one cache line of each.
TEST_F(GhostNPCTest, WhatATickReadsLiesInOneCacheLineOfEachObject) {
    auto* ghost = static_cast<KGhostNPC*>(KObject::CreateObject(KRUNTIME_CLASS(KGhostNPC)));
    // Addresses become integers because remainder and division by 64 are not defined on pointers.
    auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    EXPECT_EQ(at(ghost) % 64, 0u);
    EXPECT_EQ(at(&ghost->m_vecPathNode) % 64, 0u);
    // The address just past the last field minus that of the first is the number of bytes spanned.
    // With the first field on a 64-byte boundary, a span of exactly 64 still fits in one line, so
    // the bound includes 64.
    EXPECT_LE(at(&ghost->m_fCheckDangerRange + 1) - at(&ghost->m_vecPathNode), 64u);
    // Dividing an address by 64 numbers its cache line: 128 to 191 all give 2. A field moved out
    // of the block during a reorder of the class changes its number and fails here.
    for (const void* field : {static_cast<const void*>(&ghost->m_vFaceDir), static_cast<const void*>(&ghost->m_fTurnCosine),
                              static_cast<const void*>(&ghost->m_eScriptState), static_cast<const void*>(&ghost->m_bGravity),
                              static_cast<const void*>(&ghost->m_bApproached),
                              static_cast<const void*>(&ghost->m_fCheckDangerElapsed)})
        EXPECT_EQ(at(field) / 64, at(&ghost->m_vecPathNode) / 64);
    auto* plate = new CNPCHeadInfo(ghost);
    EXPECT_EQ(at(plate) % 64, 0u);
    EXPECT_LT(at(&plate->m_byBubbleAlpha + 1) - at(plate), 64u);
    EXPECT_LT(at(&plate->m_bCampFlag + 1) - at(plate), 64u);
    EXPECT_LT(at(&plate->m_fBubbleTime + 1) - at(plate), 64u);
    delete plate;
    auto* controller = static_cast<KScriptController*>(KObject::CreateObject(KRUNTIME_CLASS(KScriptController)));
    EXPECT_EQ(at(controller) % 64, 0u);
    // An aligned start and a size of at most 64 bytes put the whole controller in one line, so its
    // fields need no separate checks.
    EXPECT_LE(sizeof(KScriptController), 64u);
    controller->Destroy();
    ghost->Destroy();
}

TEST_F(GhostNPCTest, AFreshGhostAndItsMarkBits) {
    auto* ghost = static_cast<KGhostNPC*>(KObject::CreateObject(KRUNTIME_CLASS(KGhostNPC)));
    EXPECT_EQ(ghost->GetActorKind(), 0x11400000u);
    EXPECT_EQ(ghost->m_nNPCID, 59999);
    EXPECT_EQ(ghost->m_bGravity, 1);
    EXPECT_EQ(ghost->m_fCheckDangerCircleTime, 1.0f);
    EXPECT_EQ(ghost->m_fCheckDangerRange, 0.0f);
    EXPECT_EQ(ghost->m_fMoveSpeed, 0.0f);
    // A fresh ghost has its mark bits clear, and a clear bit answers 1, the reverse of what the
    // name suggests. 62 is the highest valid id.
    for (int32_t type = 0; type <= 62; ++type) EXPECT_EQ(ghost->IsMarkBit(type), 1) << type;
    // Zero flips, non-zero sets; 1 answers a clear bit.
    ghost->SetMarkBit(5, 0);
    // The flip set bit 5, so the answer drops to 0; the next flip clears it and brings back 1.
    EXPECT_EQ(ghost->IsMarkBit(5), 0);
    ghost->SetMarkBit(5, 0);
    EXPECT_EQ(ghost->IsMarkBit(5), 1);
    ghost->SetMarkBit(5, 1);
    ghost->SetMarkBit(5, 1);
    // Setting twice leaves the bit set, where two flips would have cancelled out.
    EXPECT_EQ(ghost->IsMarkBit(5), 0);
    ghost->SetMarkBit(31, 1);
    ghost->SetMarkBit(62, 1);
    // Ids are spread over two 32-bit words: 31 is the top bit of the first, and 62 lands in the
    // second at 62 - 32 = 30.
    EXPECT_EQ(ghost->m_dwMarkBits[0], (1u << 5) | (1u << 31));
    EXPECT_EQ(ghost->m_dwMarkBits[1], 1u << 30);
    // Ids outside 0..62: one line each, nothing changes, nothing is fatal.
    KLogCapture log;
    // 63 would still fit the second word as bit 31, yet it is refused, as is a negative id. For
    // both, IsMarkBit gives the same 1 as for a clear bit, so callers cannot tell the two apart by
    // the answer.
    for (int32_t type : {63, -1}) {
        ghost->SetMarkBit(type, 1);
        EXPECT_EQ(ghost->IsMarkBit(type), 1);
    }
    EXPECT_EQ(log.Count(u"SetMarkBit() ERROR, eType = 63\n"), 1u) << log.Dump();
    EXPECT_EQ(log.Count(u"IsMarkBit() ERROR, eType = -1\n"), 1u) << log.Dump();
    EXPECT_EQ(ghost->m_dwMarkBits[1], 1u << 30);
}

TEST_F(GhostNPCTest, TheMainScriptRunsRewindsAndRunsAgain) {
    // Without a second number the command flips its bit, which lets the test tell one run from
    // two: bits 1, 2 and 3 give 2 + 4 + 8 = 0xE after the first run and 0 after the second.
    Scripts(u"BEGIN_SCRIPT M\nG_SetMarkBit 1\nG_SetMarkBit 2\nG_SetMarkBit 3\nEND_SCRIPT\n");
    KGhostNPC* ghost = MakeGhost(u"G");
    ghost->m_strScriptName_A = u"M";
    auto marks = [&] { return ghost->m_dwMarkBits[0]; };
    ghost->Tick(0.1);  // 1: loaded and enabled
    EXPECT_EQ(ghost->m_eScriptState, eGhostScript_Main);
    EXPECT_EQ(marks(), 0u);
    ghost->Tick(0.1);  // 2: the three commands
    EXPECT_EQ(marks(), 0xEu);
    ghost->Tick(0.1);  // 3: ended
    // The end of the script takes a tick of its own, and so does the rewind after it, so the
    // commands run again two ticks later and not at once.
    EXPECT_EQ(ghost->m_eScriptState, eGhostScript_StartMain);
    ghost->Tick(0.1);  // 4: rewound
    EXPECT_EQ(ghost->m_eScriptState, eGhostScript_Main);
    EXPECT_EQ(marks(), 0xEu);
    ghost->Tick(0.1);  // 5: again (each flips back)
    EXPECT_EQ(marks(), 0u);
    // No such script: the state stays 0.
    ghost->m_strScriptName_A = u"Missing";
    // The start state is set by hand so that this tick tries to load the missing name. Staying
    // there means that a ghost with a wrong script name does not enter the running state.
    ghost->m_eScriptState = eGhostScript_StartMain;
    ghost->AITick(0.1);
    EXPECT_EQ(ghost->m_eScriptState, eGhostScript_StartMain);
}

TEST_F(GhostNPCTest, TheApproachCheck) {
    Scripts(u"BEGIN_SCRIPT Near\nG_WaitEvent 5 1\nEND_SCRIPT\n");
    TestPlayer mainPlayer;
    // The approach check measures to the main player, so one has to be set before it is called.
    m_Main.Set(mainPlayer.Get());
    KPawnBase* player = mainPlayer.Face().AsPawn();
    KGhostNPC* ghost = MakeGhost(u"G");
    ghost->m_strScriptName_B = u"Near";
    ghost->m_fCheckDangerRange = 300.0f;
    struct Case {
        float distance;
        int32_t hidden;
        int32_t approached;
        float range;
        bool starts;
    };
    // The first two rows pin the comparison as strict: 299.9 is inside a range of 300, 300.0 is
    // not. The others stand well inside at 10 and are held back by one thing each: a range of 0, a
    // hidden ghost, and a ghost already approached.
    const Case cases[] = {{299.9f, 0, 0, 300.0f, true},  {300.0f, 0, 0, 300.0f, false}, {10.0f, 0, 0, 0.0f, false},
                          {10.0f, 1, 0, 300.0f, false}, {10.0f, 0, 1, 300.0f, false}};
    for (const Case& c : cases) {
        // The position is written straight to the field because SetPosition on a player runs the
        // approach checks itself, which would use up the elapsed time before the call under test.
        player->m_Pos = KVector3{c.distance, 0.0f, 0.0f};
        ghost->m_bHide = c.hidden;
        ghost->m_bApproached = c.approached;
        ghost->m_fCheckDangerRange = c.range;
        ghost->m_eScriptState = eGhostScript_Main;
        ghost->m_fCheckDangerElapsed = 1.5f;
        ghost->CheckDangerPosition(KVector3{});
        EXPECT_EQ(ghost->m_eScriptState == eGhostScript_StartApproach, c.starts) << c.distance << " " << c.range;
        // The time is used up whether or not the script starts: 1.5 less the interval of 1 leaves
        // 0.5 even for a hidden ghost or a range of 0.
        EXPECT_FLOAT_EQ(ghost->m_fCheckDangerElapsed, 0.5f);
    }
    // One check however long: 3.5 s of interval 1 leave 0.5.
    ghost->m_fCheckDangerElapsed = 3.5f;
    ghost->CheckDangerPosition(KVector3{});
    // Whole intervals are dropped and the fraction kept, so a long frame does not leave a backlog
    // of checks for later frames.
    EXPECT_FLOAT_EQ(ghost->m_fCheckDangerElapsed, 0.5f);
    // Not yet due, or negative.
    ghost->m_fCheckDangerElapsed = -2.0f;
    ghost->CheckDangerPosition(KVector3{});
    // Negative time is reset to 0 and not carried, so the ghost does not have to make up the 2
    // seconds first.
    EXPECT_EQ(ghost->m_fCheckDangerElapsed, 0.0f);
    // An interval of 0 or less: one check, nothing carried.
    for (float interval : {0.0f, -1.0f}) {
        // With such an interval there is no remainder to take, so the elapsed 7 becomes 0.
        ghost->m_fCheckDangerCircleTime = interval;
        ghost->m_fCheckDangerElapsed = 7.0f;
        ghost->CheckDangerPosition(KVector3{});
        EXPECT_EQ(ghost->m_fCheckDangerElapsed, 0.0f);
    }
    // A moving player checks every ghost through the manager.
    ghost->m_fCheckDangerCircleTime = 1.0f;
    ghost->m_fCheckDangerElapsed = 2.0f;
    // The last row of the table left this flag at 1, which would block the approach. The range of
    // 300 and the visible state also come from that row and are what this step needs.
    ghost->m_bApproached = 0;
    ghost->m_eScriptState = eGhostScript_Main;
    player->m_bMainPlayer = 0;
    player->SetPosition(KVector3{5.0f, 0.0f, 0.0f});
    EXPECT_EQ(ghost->m_eScriptState, eGhostScript_StartApproach);
    // The approach script runs once and hands back to the main script.
    ghost->AITick(0.0);
    // One tick loads the script and leaves the start state, even with a frame time of 0.
    EXPECT_EQ(ghost->m_eScriptState, eGhostScript_Approach);
    EXPECT_EQ(ghost->m_strScriptName, u"Near");
    // The player is local to this test and is destroyed before the fixture, so the fixture must
    // let go of it here.
    m_Main.Set(nullptr);
}

TEST_F(GhostNPCTest, ClicksAreIgnoredDuringApproachAndClick) {
    Scripts(u"BEGIN_SCRIPT Main\nG_WaitEvent 100 1\nEND_SCRIPT\nBEGIN_SCRIPT Click\nG_SetMarkBit 9 1\nG_WaitEvent 1 "
            u"1\nEND_SCRIPT\n");
    KGhostNPC* ghost = MakeGhost(u"G");
    ghost->m_strScriptName_A = u"Main";
    ghost->m_strScriptName_C = u"Click";
    // The first tick loads the main script and the second runs it up to its wait, so the click
    // interrupts a script that is partly done.
    ghost->Tick(0.1);
    ghost->Tick(0.1);
    ASSERT_EQ(ghost->m_eScriptState, eGhostScript_Main);
    // While approached: ignored.
    ghost->m_bApproached = 1;
    ghost->OnPlayerClick();
    // An ignored click is dropped, not stored: the flag stays 0, so nothing starts later when the
    // approach is over.
    EXPECT_EQ(ghost->m_bClicked, 0);
    ghost->m_bApproached = 0;
    ghost->OnPlayerClick();
    EXPECT_EQ(ghost->m_eScriptState, eGhostScript_StartClick);
    ghost->AITick(0.1);
    EXPECT_EQ(ghost->m_eScriptState, eGhostScript_Click);
    // Taken while the click script is active, this is still the main script's controller. The
    // click script runs apart from it, which is why the index saved here can be compared after the
    // click.
    KScriptController* main = ghost->GetScriptController();
    const int32_t mainIndex = main->m_nCurIndex;
    ghost->AITick(0.1);
    EXPECT_EQ(ghost->IsMarkBit(9), 0);
    // A second click while the click script runs: ignored.
    ghost->OnPlayerClick();
    EXPECT_EQ(ghost->m_eScriptState, eGhostScript_Click);
    // The count limits the wait to 20 ticks, so a click script that does not end fails the next
    // check and does not hang the test.
    for (int i = 0; i < 20 && ghost->m_eScriptState == eGhostScript_Click; ++i) ghost->AITick(0.1);
    // The state returns to Main and not to StartMain: together with the unchanged index this shows
    // that the main script resumes where it stopped and is not rewound.
    EXPECT_EQ(ghost->m_eScriptState, eGhostScript_Main);
    EXPECT_EQ(ghost->m_bClicked, 0);
    EXPECT_EQ(ghost->GetScriptController(), main);
    EXPECT_EQ(main->m_nCurIndex, mainIndex);
    // No click script: nothing.
    ghost->m_strScriptName_C.Empty();
    ghost->OnPlayerClick();
    EXPECT_EQ(ghost->m_bClicked, 0);
}

TEST_F(GhostNPCTest, TimerScriptsInTheirWindow) {
    KGhostNPC* ghost = MakeGhost(u"G");
    // A timer's time is its hour plus its minute / 60, so 23:59 is about 23.983.
    auto timer = [&](int32_t hour, int32_t minute, const char16_t* name) {
        auto* t = static_cast<KTimerScriptData*>(KObject::CreateObject(KRUNTIME_CLASS(KTimerScriptData)));
        t->m_fTimerHour = hour;
        t->m_fTimerMinute = minute;
        t->m_strScriptName_D = name;
        ghost->m_vecTimerScript.PushBack(t);
    };
    timer(23, 59, u"Late");
    ghost->m_strScriptName_A = u"Main";
    // A window whose end is below its start crosses midnight, and its start is moved back a day:
    // 23.98 - 24 = -0.02.
    ghost->CheckAndRunTimerScript(23.98f, 0.01f);
    EXPECT_EQ(ghost->m_strScriptName_A, u"Main");  // 23.983 lies outside [-0.02, 0.01]
    timer(0, 0, u"Midnight");
    ghost->CheckAndRunTimerScript(23.98f, 0.01f);
    // A timer that fires puts its own script name in place of the main script's. Midnight is 0.0
    // and lies between -0.02 and 0.01; the earlier entry in the list does not and is passed over.
    EXPECT_EQ(ghost->m_strScriptName_A, u"Midnight");
    ghost->CheckAndRunTimerScript(23.9f, 23.99f);
    // This window does not cross midnight, so 23.983 lies between 23.9 and 23.99 and the midnight
    // timer stays out.
    EXPECT_EQ(ghost->m_strScriptName_A, u"Late");
}

// Hours and minutes are whatever 32-bit numbers the ghost file holds: a
// timer far outside the day is summed without overflow and never fires; one
// whose minutes carry it into the day (hour 0, minute 90) does.
TEST_F(GhostNPCTest, TimerNumbersAtTheEndsOf32BitsNeverFire) {
    KGhostNPC* ghost = MakeGhost(u"G");
    auto timer = [&](int32_t hour, int32_t minute, const char16_t* name) {
        auto* t = static_cast<KTimerScriptData*>(KObject::CreateObject(KRUNTIME_CLASS(KTimerScriptData)));
        t->m_fTimerHour = hour;
        t->m_fTimerMinute = minute;
        t->m_strScriptName_D = name;
        ghost->m_vecTimerScript.PushBack(t);
    };
    // 2147483647 minutes are about 35.8 million hours, far past the day. The next entry would
    // overflow if hours and minutes were added as 32-bit integers, and a wrapped sum could fall
    // inside a window.
    timer(6, INT32_MAX, u"FarMinute");
    timer(INT32_MAX, INT32_MAX, u"FarBoth");
    timer(INT32_MIN, INT32_MIN, u"FarBelow");
    timer(INT32_MIN, -1, u"Below");
    ghost->m_strScriptName_A = u"Main";
    // Forty-eight half-hour windows cover the whole day. 0.5 is exact in binary, so the steps do
    // not drift; the call after the loop adds the window that crosses midnight.
    for (float from = 0.0f; from < 24.0f; from += 0.5f) ghost->CheckAndRunTimerScript(from, from + 0.5f);
    ghost->CheckAndRunTimerScript(23.5f, 0.5f);
    EXPECT_EQ(ghost->m_strScriptName_A, u"Main");
    timer(0, 90, u"HalfPastOne");
    // 0 + 90 / 60 = 1.5 lies in the window. The far timers are still in the list, so they do not
    // keep a valid one from firing.
    ghost->CheckAndRunTimerScript(1.4f, 1.6f);
    EXPECT_EQ(ghost->m_strScriptName_A, u"HalfPastOne");
}

TEST_F(GhostNPCTest, InitRegistersAndDestroyUnregisters) {
    // 59999 is the id a fresh ghost carries, so this is the record that the ghosts below read
    // during InitProperties.
    m_pNPCs->m_vecNPCData[59999]->m_wJ = 250;
    m_pNPCs->m_vecNPCData[59999]->m_wSpeed1 = 7;
    KGhostNPC* first = MakeGhost(u"A");
    KGhostNPC* second = MakeGhost(u"A");
    KGhostNPC* empty = MakeGhost(u"");
    // The walking speed is separate from the record's speed of 7, which goes to m_fBaseSpeed.
    EXPECT_EQ(first->m_fMoveSpeed, 35.0f);
    EXPECT_EQ(first->m_nHP, 100);
    EXPECT_FLOAT_EQ(first->GetAtkInterval(), 2.5f);  // the record's rate 250, in hundredths
    EXPECT_FLOAT_EQ(first->m_fBaseSpeed, 7.0f);      // the record's first speed
    // Ids are handed out in sequence from a static counter that the fixture resets, so they do not
    // depend on which tests ran before.
    EXPECT_EQ(first->m_nObjectID, int64_t(0xFD000000u));
    EXPECT_EQ(second->m_nObjectID, int64_t(0xFD000001u));
    EXPECT_EQ(m_pGhosts->m_vecGhost.Count(), 3);
    // Names need not be unique: the ghost registered first is found, and an empty name can be
    // looked up like any other.
    EXPECT_EQ(m_pGhosts->FindKActorByName(KBasicString(u"A")), first);
    EXPECT_EQ(m_pGhosts->FindKActorByName(KBasicString(u"")), empty);
    EXPECT_EQ(m_pGhosts->FindKActorByName(KBasicString(u"B")), nullptr);
    EXPECT_EQ(m_pGhosts->FindKActorByUid(0xFD000000u, 0), first);
    // The second ghost has this id, so it is the second argument of 1 that makes the lookup fail.
    EXPECT_EQ(m_pGhosts->FindKActorByUid(0xFD000001u, 1), nullptr);
    // Each carries an NPC name plate with its name; a script's words show
    // in its bubble.
    auto* plate = dynamic_cast<CNPCHeadInfo*>(first->GetHeadInfo());
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->m_strName.View(), first->m_strNickName.View());
    EXPECT_EQ(plate->m_nQuestNpcIndex, 0);
    EXPECT_EQ(first->SetBubbleMsg(KBasicString(u"Welcome"), 0, KColor{255, 255, 255, 255}), 0);
    // An NPC id the table lacks: inert, not registered.
    auto* inert = static_cast<KGhostNPC*>(m_pLevel->SpawnKActor(KRUNTIME_CLASS(KGhostNPC), KVector3{}, KRotation{}, 0, 0, 0));
    // The id must be set before InitProperties, which looks up the record, so MakeGhost cannot be
    // used here. 12345 is inside the table's 60000 slots, but its slot is null.
    inert->SetNPCID(12345);
    inert->InitProperties();
    EXPECT_EQ(inert->m_pNPCData, nullptr);
    EXPECT_EQ(inert->m_fMoveSpeed, 0.0f);
    EXPECT_EQ(m_pGhosts->m_vecGhost.Count(), 3);
    // Destroy leaves the registry.
    m_pLevel->DestroyKActor(first);
    // With the first ghost gone, the name now leads to the next one that carries it.
    EXPECT_EQ(m_pGhosts->FindKActorByName(KBasicString(u"A")), second);
    EXPECT_EQ(m_pGhosts->FindKActorByUid(0xFD000000u, 0), nullptr);
    m_pGhosts->RemoveAllGhost();
    EXPECT_TRUE(m_pGhosts->m_vecGhost.IsEmpty());
    // Emptying the registry also destroys the ghosts in it.
    EXPECT_TRUE(second->IsDestroyed());
    m_pGhosts->RemoveAllGhost();  // empty: nothing
}

// A ghost reads its NPC record's size record as every NPC does (height, y
// and x in twentieths of a unit, the lift in tenths): the box of a figure
// 22 units tall and 42 long, not one of 220 by 420 units (which no octree
// node holds, so the ghost would never be drawn or loaded).
TEST_F(GhostNPCTest, TheCollisionBoxComesFromTheRecordsSizeRecord) {
    // The first row traced: x 420 / 20 gives the radius 21, y 80 / 20 gives 4, and height 220 / 20
    // gives 11. These are half sizes, hence twentieths for a record in tenths. The centre is the
    // lift plus half the height, as in the last row: 30 / 10 + 1 = 4. In the second row y exceeds
    // x, yet the radius still follows x.
    struct Case {
        uint16_t size[4];  // height, y, x, lift
        float radius, halfY, halfHeight, centreZ;
    } const cases[] = {
        {{220, 80, 420, 0}, 21.0f, 4.0f, 11.0f, 11.0f},
        {{450, 180, 110, 0}, 5.5f, 9.0f, 22.5f, 22.5f},
        {{20, 20, 20, 30}, 1.0f, 1.0f, 1.0f, 4.0f},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i) m_pNPCs->m_vecNPCData[50001]->m_wCollision[i] = c.size[i];
        auto* ghost = static_cast<KGhostNPC*>(m_pLevel->SpawnKActor(KRUNTIME_CLASS(KGhostNPC), KVector3{}, KRotation{}, 0, 0, 0));
        ghost->SetNPCID(50001);
        ghost->InitProperties();
        EXPECT_FLOAT_EQ(ghost->GetCollisionRadius(), c.radius) << c.size[0];
        EXPECT_FLOAT_EQ(ghost->m_OBB.m_vExtent.y, c.halfY) << c.size[0];
        EXPECT_FLOAT_EQ(ghost->m_OBB.m_vExtent.z, c.halfHeight) << c.size[0];
        EXPECT_FLOAT_EQ(ghost->m_OBB.m_vLocalCenter.z, c.centreZ) << c.size[0];
        m_pLevel->DestroyKActor(ghost);
    }
    for (int i = 0; i < 4; ++i) m_pNPCs->m_vecNPCData[50001]->m_wCollision[i] = 0;
}

TEST_F(GhostNPCTest, AGroupPlacesItsMembers) {
    ScopedRandomTables random(0.0f);
    // Set before the group is spawned, so that the chosen number is still the first one drawn.
    random.SetNumber(0, 0.00002f);  // the first draw: 2 -> 10 + 2 % 4 = 12
    auto* group = static_cast<KGroupGhostNPC*>(
        m_pLevel->SpawnKActor(KRUNTIME_CLASS(KGroupGhostNPC), KVector3{100.0f, 0.0f, 0.0f}, KRotation{}, 0, 0, 0));
    group->SetNPCID(50002);
    group->m_strScriptName_A = u"BandMain";
    group->m_fCheckDangerRange = 120.0f;
    for (float x : {10.0f, -10.0f}) {
        auto* member = static_cast<KGhostMemberData*>(KObject::CreateObject(KRUNTIME_CLASS(KGhostMemberData)));
        // A member's position is an offset from its group: 100 + 10 puts the first at x = 110, the
        // second at 90.
        member->m_Pos = KVector3{x, 5.0f, 0.0f};
        member->m_nNPCID = 50003;
        group->m_vecKMembers.PushBack(member);
    }
    group->InitProperties();
    ASSERT_EQ(group->m_vecMemberActor.Count(), 2);
    KGhostNPC* member = group->m_vecMemberActor[0];
    EXPECT_EQ(member->m_Pos, (KVector3{110.0f, 5.0f, 0.0f}));
    EXPECT_EQ(member->m_nNPCID, 50003);
    EXPECT_EQ(member->m_strScriptName_A, u"BandMain");
    // Unlike the script name, the range is not handed down unchanged: the group's 120 becomes 100.
    EXPECT_FLOAT_EQ(member->m_fCheckDangerRange, 100.0f);
    // The leader and its two members. InitProperties alone registers them with the manager, as
    // nothing here calls RegKActor.
    EXPECT_EQ(m_pGhosts->m_vecGhost.Count(), 3);
    // The group drops its member records, but the actors made from them live on, so a pointer to
    // one stays usable after the group has gone.
    group->Destroy();
    EXPECT_TRUE(group->m_vecKMembers.IsEmpty());
    EXPECT_FALSE(member->IsDestroyed());  // the level keeps the members
}

TEST_F(GhostNPCTest, TheBlockWritesAndReadsBack) {
    auto* group = static_cast<KGroupGhostNPC*>(KObject::CreateObject(KRUNTIME_CLASS(KGroupGhostNPC)));
    group->m_nNPCID = 50002;
    group->m_strScriptName_A = u"A";
    group->m_strScriptName_C = u"C";
    group->m_fCheckDangerRange = 12.5f;
    auto* t = static_cast<KTimerScriptData*>(KObject::CreateObject(KRUNTIME_CLASS(KTimerScriptData)));
    t->m_fTimerHour = 6;
    t->m_fTimerMinute = 30;
    t->m_strScriptName_D = u"Dawn";
    group->m_vecTimerScript.PushBack(t);
    auto* m = static_cast<KGhostMemberData*>(KObject::CreateObject(KRUNTIME_CLASS(KGhostMemberData)));
    m->m_Pos = KVector3{1.5f, -2.0f, 0.0f};
    // Three different numbers make a swapped axis visible: the pitch is the second value here but
    // is written first, so 3, 4, 5 come out as 4 3 5.
    m->m_Rot = KRotation{3, 4, 5};
    m->m_nNPCID = 50003;
    group->m_vecKMembers.PushBack(m);
    KBasicString text;
    group->SaveActorProperties2(text);
    // The unset second script name leaves two spaces in a row. The reader must keep that empty
    // field, or C would move into its place. The timers and the members each follow a line with
    // their count.
    EXPECT_EQ(text, u"50002 A  C 12.500000 1.000000 1\n1\n6 30 Dawn\n1\n1.500000 -2.000000 0.000000 4 3 5 50003\n");

    WriteScript("RiriData/B.txt", std::u16string(text.View()));
    CGhostFileReader reader;
    ASSERT_EQ(reader.Open(KBasicString(u"..\\RiriData\\B.txt")), 0);
    auto* back = static_cast<KGroupGhostNPC*>(KObject::CreateObject(KRUNTIME_CLASS(KGroupGhostNPC)));
    EXPECT_EQ(back->LoadActorProperties2(reader), 0);
    KBasicString again;
    back->SaveActorProperties2(again);
    // Comparing the second text with the first covers all the written fields at once, including
    // the empty name and both lists.
    EXPECT_EQ(again, text);
    EXPECT_EQ(back->m_vecKMembers[0]->m_Rot.pitch, 4);
}

}  // namespace
