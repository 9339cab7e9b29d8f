// Skill states: who is told (audience), which line and arguments (harm,
// region), the periodic actions and count-down on an injected clock, the
// absorption of harmful amounts, the pull and the motion attribute of
// overlapping states.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "MeshActorTestSupport.h"
#include "ValueScope.h"
#include "files/KSystemConfig.h"
#include "actors/ActorManager.h"
#include "character/CharacterMotionManager.h"
#include "core/KObject.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"
#include "skills/PlayerSkillState.h"
#include "skills/StateManager.h"
#include "team/TeamManager.h"
#include "pawn/KStateBase.h"
#include "base/MiniGameHooks.h"

namespace {

// One message as the sink received it. The arguments are copied into std::u16string, so they can
// be compared with plain u"" literals after the call that showed the line has returned.
struct SShownLine {
    uint32_t id;
    std::vector<std::u16string> args;
};
// A file-level list because the sink is a plain function pointer and cannot carry a fixture with
// it. Lines stay in the order they were shown, so index 0 is the oldest since the last clear.
std::vector<SShownLine> g_vecStateLines;

void RecordStateLine(uint32_t id, const std::vector<KBasicString>& args) {
    SShownLine line{id, {}};
    for (const KBasicString& a : args) line.args.emplace_back(a.View());
    g_vecStateLines.push_back(line);
}

// Runs real states on two pawns: the main player (id 0x100, "Hero") and another pawn (id 0x200,
// "Wolf"). The tests reuse these ids as caster and team member ids and the names as expected
// message arguments, so a change here changes the tables below.
class StateBaseTest : public ::testing::Test {
protected:
    StateBaseTest() {
        g_vecStateLines.clear();
        // Static, so it applies to every state of the process. It is set before a test can start a
        // state, and the destructor takes it back so that no later test writes into this list.
        KStateBase::s_pfnMessageSink = &RecordStateLine;
        m_Singletons.Fresh<CStateManager>();
        m_pMain = static_cast<KPlayerBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPlayerBase)));
        m_pMain->m_nObjectID = 0x100;
        m_pMain->m_strNickName = KBasicString(u"Hero");
        m_pMain->m_bFightMode = 0;  // hostility by camp
        m_pMain->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
        // Makes this pawn the main player for the code under test. The other pawn is deliberately
        // never set, which is what separates the "on main" cases from the rest.
        m_Main.Set(m_pMain);
        m_pOther = static_cast<KPawnBase*>(KObject::CreateObject(KRUNTIME_CLASS(KPawnBase)));
        m_pOther->m_nObjectID = 0x200;
        m_pOther->m_strNickName = KBasicString(u"Wolf");
        m_pOther->m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    }
    ~StateBaseTest() noexcept override {
        KStateBase::s_pfnMessageSink = nullptr;
        g_vecStateLines.clear();
    }

    // Adds a state record with only the fields the tests need; each test fills in the others
    // before it calls Start. The same id may be used again, since every call makes a new record.
    SStateData& Record(uint16_t id, uint16_t kind = 0) {
        m_vecRecords.push_back(std::make_unique<SStateData>());
        SStateData& r = *m_vecRecords.back();
        r.wStateID = id;
        r.wStateFuncType = kind;
        // The expected lines name the state just "Stun": the part before the comma is its name,
        // the rest is description.
        r.strSkillMemo = KBasicString(u"Stun,cannot move");
        return r;
    }
    // A state on the owner, listed and started as the pawn does it.
    KStateBase* Start(KPawnBase* owner, SStateData& record, uint32_t caster = 0, int32_t v1 = 0, int32_t v2 = 0,
                      int32_t silent = 0) {
        // Follows a fixed order: Setup ties the state to its owner and record, the two values are
        // filled in, InitState runs, and only then does the state join the owner's list. InitState
        // therefore sees the values already set but does not find its own state in the list. A
        // negative value is harm, a positive one a heal; a non-zero silent suppresses the start
        // line.
        auto* state = static_cast<KStateBase*>(KObject::CreateObject(KRUNTIME_CLASS(KStateBase)));
        state->Setup(owner, &record, caster, 0);
        state->m_nValue1 = v1;
        state->m_nValue2 = v2;
        state->InitState(silent);
        owner->m_vecpSkillState.PushBack(state);
        return state;
    }
    // The reverse of Start: EndState runs while the state is still listed, then it is unlisted and
    // destroyed. The pointer is dead afterwards, so a caller that keeps it must not end it again.
    void End(KPawnBase* owner, KStateBase* state, int32_t silent = 0, int32_t expired = 0) {
        state->EndState(silent, expired);
        // A state is listed once, so the element that slides into the erased slot needs no second
        // look.
        for (int32_t i = 0; i < owner->m_vecpSkillState.Count(); ++i)
            if (owner->m_vecpSkillState[i] == state) owner->m_vecpSkillState.EraseAt(i);
        state->Destroy();
    }

    // Members go in reverse order: the records first, this object system last. States hold raw
    // pointers to their records, so a test ends its states before it returns.
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    MainPlayerScope m_Main;
    KPlayerBase* m_pMain = nullptr;
    KPawnBase* m_pOther = nullptr;
    // Held by unique_ptr so that the references Record hands out stay valid when the vector grows;
    // several tests keep one record while they add the next.
    std::vector<std::unique_ptr<SStateData>> m_vecRecords;
};

// Each case starts and ends one state and compares both lines. The end line's id is the gained id
// plus 2 (56801 and 56803), and on another pawn the end line names the state before the pawn, the
// reverse of the gained line. An id of 0 means that no line may appear.
TEST_F(StateBaseTest, GainedAndEndedLinesGoToTheAudience) {
    const struct {
        const char* name;
        bool onMain, castByMain, friendly, team, harmful;
        uint32_t gained, ended;
        std::vector<std::u16string> gainedArgs, endedArgs;
    } cases[] = {
        {"the main player has it", true, false, false, false, false, 56801, 56803, {u"Stun"}, {u"Stun"}},
        {"harmful, on the main player", true, false, false, false, true, 57001, 57003, {u"Stun"}, {u"Stun"}},
        {"cast by the main player on a foe", false, true, false, false, false, 57601, 57603, {u"Wolf", u"Stun"},
         {u"Stun", u"Wolf"}},
        {"harmful, on a foe", false, true, false, false, true, 57801, 57803, {u"Wolf", u"Stun"}, {u"Stun", u"Wolf"}},
        {"a team member has it", false, false, true, true, false, 58601, 58603, {u"Wolf", u"Stun"}, {u"Stun", u"Wolf"}},
        {"cast on a friend outside the team: nobody", false, true, true, false, false, 0, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_vecStateLines.clear();
        SStateData& r = Record(10);
        r.byBuffSign = c.harmful ? 2 : 0;
        // With fight mode 0, equal camp masks (1 and 1) make the two pawns friends and different
        // ones (1 and 2) make them foes.
        m_pMain->m_nCampMask = 1;
        m_pOther->m_nCampMask = c.friendly ? 1 : 2;
        // The team manager is shared by all cases, so the members of the case before are dropped
        // first. 0x200 is the other pawn's id.
        CTeamManager::Instance()->SetMemberIds({});
        CTeamManager::Instance()->m_bInTeam = c.team ? 1 : 0;
        if (c.team) CTeamManager::Instance()->SetMemberIds({0x200});
        KPawnBase* owner = c.onMain ? static_cast<KPawnBase*>(m_pMain) : m_pOther;
        // 0x999 belongs to neither pawn, so the state counts as cast by a stranger.
        KStateBase* s = Start(owner, r, c.castByMain ? 0x100 : 0x999);
        End(owner, s);
        if (c.gained == 0) {
            EXPECT_TRUE(g_vecStateLines.empty());
            continue;
        }
        ASSERT_EQ(g_vecStateLines.size(), 2u);
        EXPECT_EQ(g_vecStateLines[0].id, c.gained);
        EXPECT_EQ(g_vecStateLines[0].args, c.gainedArgs);
        EXPECT_EQ(g_vecStateLines[1].id, c.ended);
        EXPECT_EQ(g_vecStateLines[1].args, c.endedArgs);
    }
}

// A full list (42/5) ends the states it replaces as any ending state ends:
// the audience is told; the states it lists start silently.
TEST_F(StateBaseTest, AFullListEndsTheStatesItReplacesAloud) {
    Start(m_pMain, Record(10));
    // Drops the start line, so that the single line expected below can only come from the ending.
    g_vecStateLines.clear();
    // Read little-endian, the first eight bytes give 0x100, the main player's id; the four zero
    // bytes after them are the record count. An empty list thus ends everything the pawn has.
    const std::vector<uint8_t> payload{0x00, 0x01, 0, 0, 0, 0, 0, 0, /* no records */ 0, 0, 0, 0};
    CMessageReader reader(payload.data(), payload.size());
    ASSERT_EQ(m_pMain->S2CUpdateSkillState(reader), 0);
    EXPECT_TRUE(m_pMain->m_vecpSkillState.IsEmpty());
    ASSERT_EQ(g_vecStateLines.size(), 1u);
    EXPECT_EQ(g_vecStateLines[0].id, 56803u) << "the state's end line";
}

// Covers two separate ways to stay quiet: three state ids that show no line although they start,
// act and end aloud, and an ordinary id that is started and ended with the silent flag.
TEST_F(StateBaseTest, SilentAndMessageFreeStatesSayNothing) {
    for (uint16_t id : {uint16_t(29076), uint16_t(29077), uint16_t(29079)}) {
        g_vecStateLines.clear();
        SStateData& r = Record(id, KStateBase::kKindHeal);
        r.wCol101 = 1;
        r.wTickPeriod = 1;
        KStateBase* s = Start(m_pMain, r, 0, -10);
        s->Tick(1.0);
        End(m_pMain, s);
        EXPECT_TRUE(g_vecStateLines.empty()) << id;
        // Only the text is suppressed: the action of value -10 still runs and leaves 10 as the
        // pawn's last damage number.
        EXPECT_EQ(m_pMain->m_nLastDamageShown, 10) << "the number still shows";
    }
    g_vecStateLines.clear();
    KStateBase* quiet = Start(m_pMain, Record(11), 0, 0, 0, 1);
    End(m_pMain, quiet, 1);
    EXPECT_TRUE(g_vecStateLines.empty()) << "silent start and end";
}

// Amount lines: the amount is |value| x pile count; regions 3 and 7 turn
// the arguments for some audiences.
TEST_F(StateBaseTest, AmountLinesCarryTheAmountInTheRegionsOrder) {
    // The sign of the value picks heal or harm, since the record itself is not marked harmful: on
    // the main player 12 gives 56802 and -30 gives 57002. The second value uses the id 2 higher
    // (57002 becomes 57004). The amount is multiplied by the pile, so -30 with pile 3 shows 90,
    // while pile 0 counts as one and 12 stays 12.
    const struct {
        const char* name;
        bool onMain;
        int32_t region, v1, v2;
        uint8_t pile;
        uint32_t id;
        std::vector<std::u16string> args;
        int32_t number;
    } cases[] = {
        {"harm on the main player", true, 0, -30, 0, 3, 57002, {u"Stun", u"90"}, 90},
        {"heal on the main player", true, 0, 12, 0, 0, 56802, {u"Stun", u"12"}, 12},
        {"second amount", true, 0, 0, -5, 1, 57004, {u"Stun", u"5"}, 5},
        {"harm on a foe", false, 0, -8, 0, 1, 57802, {u"Stun", u"Wolf", u"8"}, 8},
        {"harm on a foe, region 3", false, 3, -8, 0, 1, 57802, {u"8", u"Wolf", u"Stun"}, 8},
        {"heal on a foe, region 7", false, 7, 8, 0, 1, 57602, {u"Stun", u"Wolf", u"8"}, 8},
        {"second harm on a foe, region 7", false, 7, 0, -8, 1, 57804, {u"Stun", u"8", u"Wolf"}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The region is global configuration, so it is set for each case and put back to 0 after
        // the loop; otherwise later tests would get their arguments in another order.
        KSystemConfig::Instance()->m_nRegionNo = c.region;
        SStateData& r = Record(12, KStateBase::kKindHeal);
        // Both amounts are switched on in every case, yet one line is expected: an amount of 0
        // shows nothing.
        r.wCol101 = r.wCol102 = 1;
        r.wTickPeriod = 2;
        KPawnBase* owner = c.onMain ? static_cast<KPawnBase*>(m_pMain) : m_pOther;
        KStateBase* s = Start(owner, r, 0x100, c.v1, c.v2);
        // The pile is read when the action happens, so it can be set after the start.
        s->m_byPileCount = c.pile;
        // Removes the start line, which leaves only what the action shows.
        g_vecStateLines.clear();
        s->Tick(2.0);
        ASSERT_EQ(g_vecStateLines.size(), 1u);
        EXPECT_EQ(g_vecStateLines[0].id, c.id);
        EXPECT_EQ(g_vecStateLines[0].args, c.args);
        EXPECT_EQ(owner->m_nLastDamageShown, c.number);
        End(owner, s, 1);
    }
    KSystemConfig::Instance()->m_nRegionNo = 0;
}

TEST_F(StateBaseTest, AnAbsorbingStateSwallowsHarmfulAmounts) {
    KStateBase* shield = Start(m_pMain, Record(30, KStateBase::kKindAbsorb));
    SStateData& poison = Record(31, KStateBase::kKindHeal);
    poison.wCol101 = 1;
    poison.wTickPeriod = 1;
    KStateBase* s = Start(m_pMain, poison, 0, -30);
    // Zeroed so that an unchanged value shows that the absorbed action wrote no number.
    m_pMain->m_nLastDamageShown = 0;
    g_vecStateLines.clear();
    s->Tick(1.0);
    EXPECT_TRUE(g_vecStateLines.empty());
    EXPECT_EQ(m_pMain->m_nLastDamageShown, 0);
    End(m_pMain, shield, 1);
    s->Tick(1.0);
    ASSERT_EQ(g_vecStateLines.size(), 1u);
    EXPECT_EQ(g_vecStateLines[0].id, 57002u);
    EXPECT_EQ(m_pMain->m_nLastDamageShown, 30);
    End(m_pMain, s, 1);
}

// A shield (kind 12) and a hit block (kind 31) set the owner's damage
// flags while any of them holds; other kinds leave them alone.
TEST_F(StateBaseTest, ShieldAndHitBlockStatesHoldTheOwnersDamageFlags) {
    struct Case {
        const char* name;
        std::vector<uint16_t> kinds;  // started in order
        std::vector<size_t> ended;    // indexes ended in order
        int32_t shield, immune;
    };
    // The cases with two shields matter most: if an ending shield simply cleared the flag, "one of
    // two shields ended" would give 0 instead of 1. Each end has to look at the states that
    // remain.
    const std::vector<Case> cases = {
        {"a shield", {KStateBase::kKindAbsorb}, {}, 1, 0},
        {"a hit block", {KStateBase::kKindHitBlock}, {}, 0, 1},
        {"a heal sets nothing", {KStateBase::kKindHeal}, {}, 0, 0},
        {"both", {KStateBase::kKindAbsorb, KStateBase::kKindHitBlock}, {}, 1, 1},
        {"the shield ended", {KStateBase::kKindAbsorb}, {0}, 0, 0},
        {"one of two shields ended", {KStateBase::kKindAbsorb, KStateBase::kKindAbsorb}, {0}, 1, 0},
        {"both shields ended", {KStateBase::kKindAbsorb, KStateBase::kKindAbsorb}, {1, 0}, 0, 0},
        {"the block ended, the shield holds", {KStateBase::kKindAbsorb, KStateBase::kKindHitBlock}, {1}, 1, 0},
        {"a heal ended beside a block", {KStateBase::kKindHitBlock, KStateBase::kKindHeal}, {1}, 0, 1},
    };
    for (const Case& c : cases) {
        m_pOther->m_bDamageShield = 0;
        m_pOther->m_bDamageImmune = 0;
        std::vector<KStateBase*> states;
        for (size_t i = 0; i < c.kinds.size(); ++i)
            states.push_back(Start(m_pOther, Record(uint16_t(80 + i), c.kinds[i]), 0, 0, 0, 1));
        for (size_t i : c.ended) {
            End(m_pOther, states[i], 1);
            // End has destroyed this state; the null keeps the clean-up loop below from ending it
            // twice.
            states[i] = nullptr;
        }
        EXPECT_EQ(m_pOther->m_bDamageShield, c.shield) << c.name;
        EXPECT_EQ(m_pOther->m_bDamageImmune, c.immune) << c.name;
        for (KStateBase* state : states)
            if (state) End(m_pOther, state, 1);
        EXPECT_EQ(m_pOther->m_bDamageShield, 0) << c.name << ": all ended";
        EXPECT_EQ(m_pOther->m_bDamageImmune, 0) << c.name << ": all ended";
    }
}

// A skill-granting state (kind 25) gives the main player its skill at the
// skill's own level, or at the companion state's level while that state
// holds, whichever comes first; each end gives back what was granted.
TEST_F(StateBaseTest, GrantingStatesRegisterTheirSkillsAtTheCompanionsLevel) {
    using E = SPlayerSkillAreaState::SExtraSkill;
    // Both parameter lists hold pairs: skill 500 at level 1, and companion state 61 with level 3.
    // The pairs match by position, so state 61 raises skill 500.
    SStateData& grant = Record(60, KStateBase::kKindExtraSkill);
    grant.vecFuncParam.PushBack(500);
    grant.vecFuncParam.PushBack(1);
    grant.vecFuncParam2.PushBack(61);  // the companion state and its level
    grant.vecFuncParam2.PushBack(3);
    SStateData& companion = Record(61);
    // Copies the main player's granted skills in list order, so the comparisons check the order as
    // well as the content.
    auto extras = [&] {
        std::vector<E> out;
        for (const E& e : m_pMain->SkillAreaState().m_vecExtraSkill) out.push_back(e);
        return out;
    };
    // Alone: the own level, given back at the end.
    KStateBase* g = Start(m_pMain, grant, 0, 0, 0, 1);
    EXPECT_EQ(extras(), (std::vector<E>{{500, 1, 0}}));
    End(m_pMain, g, 1);
    EXPECT_TRUE(extras().empty());
    // The companion first: the raised level, given back whole.
    KStateBase* c = Start(m_pMain, companion, 0, 0, 0, 1);
    g = Start(m_pMain, grant, 0, 0, 0, 1);
    // The third number is how far the companion raised the skill: 3 - 1 = 2. It is 0 when the
    // skill stands at its own level.
    EXPECT_EQ(extras(), (std::vector<E>{{500, 3, 2}}));
    End(m_pMain, g, 1);
    EXPECT_TRUE(extras().empty());
    End(m_pMain, c, 1);
    EXPECT_TRUE(extras().empty());
    // The companion later: the skill is raised, and lowered again when the
    // companion ends.
    g = Start(m_pMain, grant, 0, 0, 0, 1);
    c = Start(m_pMain, companion, 0, 0, 0, 1);
    EXPECT_EQ(extras(), (std::vector<E>{{500, 3, 2}}));
    End(m_pMain, c, 1);
    EXPECT_EQ(extras(), (std::vector<E>{{500, 1, 0}}));
    End(m_pMain, g, 1);
    EXPECT_TRUE(extras().empty());
}

// The first action comes after the first-action delay, then every
// interval; an interval of 65535 acts once, at an expiry.
TEST_F(StateBaseTest, PeriodicActionsFollowIntervalAndDelay) {
    // Actions fall due at delay + n x interval, counted from the start. For 5/2 that is 2, 7 and
    // 12 s, which are ticks 4, 14 and 24. For 2/0 the first is due at 0 s and comes with tick 1,
    // but the next are still at 2 and 4 s (ticks 4 and 8), not 2 s after tick 1. Interval 0 never
    // acts.
    const struct {
        uint16_t interval, delay;
        std::vector<int32_t> actionTicks;  // 0.5 s ticks, from 1
        int32_t atExpiry, atSilentEnd;
    } cases[] = {
        {5, 2, {4, 14, 24}, 0, 0},
        {2, 0, {1, 4, 8, 12, 16, 20, 24}, 0, 0},
        {65535, 0, {}, 1, 0},
        {0, 0, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << "/" << c.delay);
        for (int32_t silentEnd = 0; silentEnd < 2; ++silentEnd) {
            SStateData& r = Record(40);
            r.wTickPeriod = c.interval;
            r.wTickDelay = c.delay;
            KStateBase* s = Start(m_pOther, r);
            std::vector<int32_t> ticks;
            for (int32_t t = 1; t <= 24; ++t) {
                const int32_t before = s->m_nPeriodicCount;
                // Half seconds add up exactly in binary, so an action due at a whole second falls
                // on the expected tick and not on the one after.
                s->Tick(0.5);
                if (s->m_nPeriodicCount > before) ticks.push_back(t);
            }
            EXPECT_EQ(ticks, c.actionTicks);
            const int32_t before = s->m_nPeriodicCount;
            // Ends the state directly instead of through End, because the count must be read
            // before the state is destroyed. The second argument marks an expiry; only a loud
            // expiry brings the one action of interval 65535.
            s->EndState(silentEnd, 1);
            EXPECT_EQ(s->m_nPeriodicCount - before, silentEnd ? c.atSilentEnd : c.atExpiry);
            m_pOther->m_vecpSkillState.Resize(0);
            s->Destroy();
        }
    }
}

TEST_F(StateBaseTest, AStateThatBlocksPeriodicActionsHoldsTheOthers) {
    SStateData& blocker = Record(50);
    // Cleared, this column stops the periodic actions of the owner's other states, even of one
    // that started earlier.
    blocker.bCol113 = false;
    SStateData& ticking = Record(51);
    ticking.wTickPeriod = 1;
    KStateBase* s = Start(m_pOther, ticking);
    KStateBase* b = Start(m_pOther, blocker);
    s->Tick(1.0);
    EXPECT_EQ(s->m_nPeriodicCount, 0);
    End(m_pOther, b, 1);
    s->Tick(1.0);
    // The count is 1, not 2: the action held back during the block is not made up for later.
    EXPECT_EQ(s->m_nPeriodicCount, 1);
    End(m_pOther, s, 1);
}

TEST_F(StateBaseTest, TheSecondStateFlagHoldsPeriodicActionsOfOtherPawnsOnly) {
    SStateData& ticking = Record(52);
    ticking.wTickPeriod = 1;
    const struct {
        const char* what;
        bool main;
        uint16_t flags;
        int32_t actions;
    } cases[] = {
        {"another pawn, flag clear", false, 0x0001, 1},
        {"another pawn, second flag set", false, 0x0002, 0},
        {"another pawn, every flag set", false, 0xFFFF, 0},
        {"the main player, second flag set", true, 0x0002, 1},
    };
    // The scope restores the pawn's flags after each case. The main player acts even with bit
    // 0x0002 set, while on another pawn that bit stops the action whatever the other bits are.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KPawnBase* owner = c.main ? static_cast<KPawnBase*>(m_pMain) : m_pOther;
        ValueScope<uint16_t> flags(owner->m_wStateFlags, c.flags);
        KStateBase* s = Start(owner, ticking, 0, 0, 0, 1);
        s->Tick(1.0);
        EXPECT_EQ(s->m_nPeriodicCount, c.actions);
        End(owner, s, 1);
    }
}

TEST_F(StateBaseTest, TheCountDownTakesWholeSecondsAndStopsAtZero) {
    SStateData& r = Record(60);
    r.nContinueTime = 10;
    KStateBase* s = Start(m_pOther, r);
    // Set after the start, so the test counts from a known value whatever the start put there.
    s->m_nRemainSec = 10;
    std::vector<uint32_t> seen;
    for (int32_t t = 1; t <= 4; ++t) {
        s->Tick(0.6);
        seen.push_back(s->m_nRemainSec);
    }
    // Fractions are carried over: after 0.6, 1.2, 1.8 and 2.4 s the whole seconds passed are 0, 1,
    // 1 and 2, which leaves 10, 9, 9 and 8. Dropping the fraction at each tick would leave the
    // count at 10.
    EXPECT_EQ(seen, (std::vector<uint32_t>{10, 9, 9, 8}));
    s->m_nRemainSec = 1;
    // Five seconds are taken from a remaining one. The count is compared as unsigned, so without
    // the stop at zero it would show as a huge number.
    s->Tick(5.0);
    EXPECT_EQ(s->m_nRemainSec, 0u);
    s->Tick(5.0);
    EXPECT_EQ(s->m_nRemainSec, 0u);
    End(m_pOther, s, 1);
}

// The pull draws the pawn toward its point every tick; at the point (or
// without a speed) it stays, and without map heights it keeps its height.
TEST_F(StateBaseTest, APullMovesTowardItsPointAndKeepsTheHeight) {
    // The speed is a distance per tick, not per second: one tick of 0.1 s moves the pawn the full
    // 5 units. A step longer than the way left is cut, so speed 50 over 20 units ends at 20. When
    // the pawn is already at the point there is no direction to move in, and it must stay put.
    const struct {
        const char* name;
        std::vector<int32_t> speed;
        KVector3 from, to, after;
    } cases[] = {
        {"a step toward the point", {5}, {0, 0, 7}, {20, 0, 7}, {5, 0, 7}},
        {"the last step lands on it", {50}, {0, 0, 7}, {20, 0, 7}, {20, 0, 7}},
        {"already there", {5}, {3, 4, 7}, {3, 4, 7}, {3, 4, 7}},
        {"no speed in the record", {}, {0, 0, 7}, {20, 0, 7}, {0, 0, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SStateData& r = Record(70, KStateBase::kKindPull);
        r.wTickPeriod = 1;
        for (int32_t v : c.speed) r.vecFuncParam.PushBack(v);
        m_pOther->m_Pos = c.from;
        KStateBase* s = Start(m_pOther, r);
        s->m_vPullPos = c.to;
        s->Tick(0.1);
        EXPECT_FLOAT_EQ(m_pOther->m_Pos.x, c.after.x);
        EXPECT_FLOAT_EQ(m_pOther->m_Pos.y, c.after.y);
        EXPECT_FLOAT_EQ(m_pOther->m_Pos.z, c.after.z);
        End(m_pOther, s, 1);
    }
}

// Overlapping states that change the motion attribute: whichever ends
// first, the one still running keeps its attribute, and the pawn's own comes
// back when the last one ends.
TEST_F(StateBaseTest, OverlappingMotionAttributesRestoreThePawnsOwnLast) {
    // An empty motion table: every state's attribute reads as none, so the
    // pawn's own record is the only one that can come back.
    m_Singletons.Fresh<CCharacterMotionManager>();
    SCHARACTERTYPE_MOTION_ATTR own;
    SStateData& first = Record(90);
    // A non-zero value here makes the state change the motion attribute. Both 3 and 5 find nothing
    // in the empty table, so the pawn's attribute becomes null while either state runs.
    first.nCol108 = 3;
    SStateData& second = Record(91);
    second.nCol108 = 5;
    // Both orders are needed. If each state put back what it found at its start, ending the first
    // one first would bring the pawn's own record back too early, and the second would then leave
    // null for good.
    for (bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst);
        m_pOther->m_pMotionAttr = &own;
        KStateBase* a = Start(m_pOther, first);
        KStateBase* b = Start(m_pOther, second);
        EXPECT_EQ(m_pOther->m_pMotionAttr, nullptr);
        End(m_pOther, firstEndsFirst ? a : b, 1);
        EXPECT_EQ(m_pOther->m_pMotionAttr, nullptr) << "the remaining state's";
        End(m_pOther, firstEndsFirst ? b : a, 1);
        EXPECT_EQ(m_pOther->m_pMotionAttr, &own) << "the pawn's own";
    }
    // The pawn outlives this test's local record, so the pointer is cleared before the record
    // goes.
    m_pOther->m_pMotionAttr = nullptr;
}

// The packs: start (not for a silent start), lasting (kept while the state
// lasts), periodic on each action, end (not for a silent end).
TEST_F(StateBaseTest, PacksPlayAtStartOnEachActionAndAtTheEnd) {
    const struct {
        int32_t silentStart, silentEnd;
        std::vector<std::u16string> spawned;
    } cases[] = {
        {0, 0, {u"FX.START", u"FX.LAST", u"FX.TICK", u"FX.END"}},
        {1, 1, {u"FX.LAST", u"FX.TICK"}},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the recorded spawns belong to that case alone.
        RecordingEmitterSpawn spawns;
        SStateData& r = Record(95);
        r.wTickPeriod = 1;
        // The slots are 0 for the start, 1 for lasting, 2 for the end and 3 for each action, so
        // the slot order is not the playing order: the tick pack in slot 3 plays before the end
        // pack in slot 2.
        r.oEffect[0].ParseColumn(KBasicString(u"FX.START,128"));
        r.oEffect[1].ParseColumn(KBasicString(u"FX.LAST,128"));
        r.oEffect[2].ParseColumn(KBasicString(u"FX.END,128"));
        r.oEffect[3].ParseColumn(KBasicString(u"FX.TICK,128"));
        KStateBase* s = Start(m_pOther, r, 0, 0, 0, c.silentStart);
        // Only the lasting effect is held by the state, even after a loud start; the start pack is
        // played and not kept.
        EXPECT_EQ(s->m_vecEffect.Count(), 1) << "the lasting effect is kept";
        s->Tick(1.0);
        // Called directly so that the effect list can still be read: the end has to release the
        // lasting effect before the state is destroyed.
        s->EndState(c.silentEnd, 0);
        EXPECT_EQ(s->m_vecEffect.Count(), 0);
        m_pOther->m_vecpSkillState.Resize(0);
        s->Destroy();
        std::vector<std::u16string> names;
        for (const auto& spawn : spawns.Spawns()) names.push_back(spawn.name);
        EXPECT_EQ(names, c.spawned) << c.silentStart;
    }
}

TEST_F(StateBaseTest, ATransformationCategoryStateRefreshesTheBookPanelForItsId) {
    // Static because the hook is a plain function pointer and its lambda cannot capture a local.
    // It is cleared before use, since it keeps its content between runs of the test.
    static std::vector<uint16_t> refreshed;
    refreshed.clear();
    ValueScope<void (*)(uint16_t)> hook(SMiniGameHooks::s_pfnRefreshMonsterTurnButtons,
                                        [](uint16_t key) { refreshed.push_back(key); });
    const struct {
        uint16_t category;
        std::vector<uint16_t> expected;
    } cases[] = {{25, {4711}}, {24, {}}};
    for (const auto& c : cases) {
        refreshed.clear();
        SStateData& r = Record(4711);
        // This is wStateKind, not the wStateFuncType that Record takes as its kind: 25 here has
        // nothing to do with the skill-granting kind 25. Start and silent end together must
        // refresh the panel exactly once.
        r.wStateKind = c.category;
        End(m_pMain, Start(m_pMain, r), 1);
        EXPECT_EQ(refreshed, c.expected) << c.category;
    }
}

TEST_F(StateBaseTest, TooFewRhythmColourParametersAreLogged) {
    // Opened before the start, because starting the state is what logs the error. The state still
    // starts and can be ended as usual.
    KLogCapture log;
    SStateData& r = Record(80);
    r.byParamType = 1;
    r.vecParamFloat.PushBack(1.0f);
    KStateBase* s = Start(m_pOther, r);
    EXPECT_TRUE(log.Contains(u"state[80] EffectSPType RhythmColor params num < 4! state.dat error!")) << log.Dump();
    End(m_pOther, s, 1);
}

}  // namespace

TEST_F(StateBaseTest, ExtraSkillStatesGrantAndCompanionStatesRaiseTheirLevel) {
    auto skills = [&] {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const SPlayerSkillAreaState::SExtraSkill& e : m_pMain->SkillAreaState().m_vecExtraSkill)
            out.emplace_back(e.nSkillID, e.nLevel);
        return out;
    };
    using Skills = std::vector<std::pair<int32_t, int32_t>>;
    // Two skills with two companions, matched by position: 500 (level 2) goes to level 5 with
    // state 20, and 501 (level 1) would go to level 4 with state 21. State 21 never starts, so 501
    // keeps level 1 throughout.
    SStateData& granting = Record(30, 25);
    for (int32_t v : {500, 2, 501, 1}) granting.vecFuncParam.PushBack(v);
    for (int32_t v : {20, 5, 21, 4}) granting.vecFuncParam2.PushBack(v);
    SStateData& companion = Record(20);

    KStateBase* s = Start(m_pMain, granting);
    EXPECT_EQ(skills(), (Skills{{500, 2}, {501, 1}})) << "no companion: each skill at its own level";
    KStateBase* c = Start(m_pMain, companion);
    // The changed skill moves to the end of the list, hence 501 before 500. When the companion is
    // there first, as further down, the skills keep the record's order.
    EXPECT_EQ(skills(), (Skills{{501, 1}, {500, 5}})) << "the companion raises its pair";
    End(m_pMain, c);
    EXPECT_EQ(skills(), (Skills{{501, 1}, {500, 2}})) << "its end lowers it again";
    End(m_pMain, s);
    EXPECT_TRUE(skills().empty());

    // A companion already there when the state starts: granted raised at once
    // and both levels taken back at its end.
    c = Start(m_pMain, companion);
    s = Start(m_pMain, granting);
    EXPECT_EQ(skills(), (Skills{{500, 5}, {501, 1}}));
    End(m_pMain, s);
    EXPECT_TRUE(skills().empty());
    End(m_pMain, c);

    // Lists of different lengths: every skill at its own level; other pawns get none.
    SStateData& uneven = Record(31, 29);
    for (int32_t v : {600, 3}) uneven.vecFuncParam.PushBack(v);
    for (int32_t v : {20, 5, 21, 4}) uneven.vecFuncParam2.PushBack(v);
    c = Start(m_pMain, companion);
    s = Start(m_pMain, uneven);
    EXPECT_EQ(skills(), (Skills{{600, 3}}));
    End(m_pMain, s);
    End(m_pMain, c);
    KStateBase* onOther = Start(m_pOther, uneven);
    // The helper reads the main player's list, which must not receive a skill granted to another
    // pawn.
    EXPECT_TRUE(skills().empty());
    End(m_pOther, onOther);
}

namespace {

// Kind 33 sets the main player's three fields while it lasts; kind 38 keeps
// one entry per state (only with exactly three parameters whose second is 1
// or 2), and each ending takes away its own. Other pawns keep nothing.
TEST_F(StateBaseTest, PlayerFieldAndEntryStatesLastAsLongAsTheState) {
    SStateData& fields = Record(90, KStateBase::kKindPlayerFields);
    fields.vecFuncParam.PushBack(7);
    KStateBase* held = Start(m_pMain, fields, 0, 0, 0, 1);
    // Points into the player's own array, so the check after the end reads the current values
    // without fetching it again.
    const int32_t* playerFields = m_pMain->SkillAreaState().m_anStateSkillField;
    // The first field is 1 while the state holds; the single parameter 7 fills both of the others.
    EXPECT_EQ(std::vector<int32_t>(playerFields, playerFields + 3), (std::vector<int32_t>{1, 7, 7}));
    End(m_pMain, held, 1);
    EXPECT_EQ(std::vector<int32_t>(playerFields, playerFields + 3), (std::vector<int32_t>{0, 0, 0}));

    struct Case {
        uint16_t id;
        std::vector<int32_t> params;
        // States 93, 94 and 95 each break one condition: a second parameter of 3, only two
        // parameters, and four parameters.
        bool kept;
    } const cases[] = {
        {91, {5, 1, 9}, true},  {92, {6, 2, 8}, true},   {93, {6, 3, 8}, false},
        {94, {6, 1}, false},    {95, {6, 1, 8, 4}, false},
    };
    std::vector<KStateBase*> states;
    for (const Case& c : cases) {
        SStateData& r = Record(c.id, KStateBase::kKindPlayerEntry);
        for (int32_t v : c.params) r.vecFuncParam.PushBack(v);
        states.push_back(Start(m_pMain, r, 0, 0, 0, 1));
    }
    using Entry = SPlayerSkillAreaState::SStateSkillEntry;
    // An entry carries the id of its state (91, 92) beside the parameters, which lets an ending
    // state remove its own entry and leave the other.
    EXPECT_EQ(m_pMain->SkillAreaState().m_vecStateSkillEntry, (std::vector<Entry>{{1, 91, {5, 1, 9}}, {1, 92, {6, 2, 8}}}));
    End(m_pMain, states[0], 1);
    EXPECT_EQ(m_pMain->SkillAreaState().m_vecStateSkillEntry, (std::vector<Entry>{{1, 92, {6, 2, 8}}}));
    // Starts at 1 because state 0 is already destroyed. The states that never got an entry are
    // ended too, and must do so without trouble.
    for (size_t i = 1; i < states.size(); ++i) End(m_pMain, states[i], 1);
    EXPECT_TRUE(m_pMain->SkillAreaState().m_vecStateSkillEntry.empty());

    // Another pawn's states leave the main player alone.
    SStateData& other = Record(96, KStateBase::kKindPlayerFields);
    other.vecFuncParam.PushBack(3);
    End(m_pOther, Start(m_pOther, other, 0, 0, 0, 1), 1);
    EXPECT_EQ(m_pMain->SkillAreaState().m_anStateSkillField[1], 0);
}

}  // namespace
