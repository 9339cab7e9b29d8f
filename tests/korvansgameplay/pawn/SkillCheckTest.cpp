// The main player's skill checks per result code (edges of cost, range and
// cool-down), the message each code shows, the server's answer per result
// and the revive offer.
#include <gtest/gtest.h>

#include "guild/PlayerGuildState.h"
#include "mail/MarriageManager.h"

#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameMessageTestSupport.h"
#include "GameScopes.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WalkFixture.h"
#include "base/MapRecords.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "guild/GuildSkillManager.h"
#include "pawn/PlayerPawnState.h"
#include "skills/PlayerSkillState.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"

namespace {

// Calls the skill methods of a player pawn directly and compares their return codes, the id of the
// last message shown, the log and the lists kept on the pawn. The fixture puts a second player at
// the edge of the test skill's range, and the tests arrange either fields on the pawn and the
// skill or hand-built byte payloads for the server's messages. Much of what the checks read lives
// in singletons and on the shared main pawn, so state carries over between the cases of a table.
// The loops therefore put back what earlier cases changed before they arrange the next one.
constexpr uint64_t kCheckTargetId = 0x3000000000000009ull;
constexpr uint16_t kCheckSkillId = 420;

// The base SetUp runs first, since the target is made in the world it builds. The range edge rests
// on two numbers that must move together: the target's x of -120 against the main player's -150,
// and the skill's maximum distance of 30.
class SkillCheckTest : public WalkFixture {
protected:
    void SetUp() override {
        WalkFixture::SetUp();
        // A new manager starts each test without the skill rows of the one before, so a test that
        // needs a record has to insert it itself.
        m_pSkills = Singletons().Fresh<CSkillManager>();
        // 30 units to the right of the main player.
        m_pTarget = MakePlayer(kCheckTargetId, KVector3{-120.0f, -150.0f, 0.0f}, false);
    }
    // A skill aimed at a pawn, range 30, no costs.
    SSkillAttr& Fresh() {
        // Destroying and rebuilding the member in place returns every field to its default,
        // including those a case touched that are not set below. The address stays the same, so a
        // reference from an earlier call now sees the new values; only one fresh skill can be in
        // use at a time.
        m_Skill.~SSkillAttr();
        new (&m_Skill) SSkillAttr;
        m_Skill.wSkillID = kCheckSkillId;
        m_Skill.byLev = 1;
        m_Skill.wTargetType = 6;
        m_Skill.wMaxDistance = 30;
        // The cost amounts count only when their bit is set here. The cases use 0x01 for MP, 0x02
        // for HP, 0x20 for the fight restriction, 0x80 to waive the event state and 0x100 for
        // familiarity, so a new case has to set the bit together with the amount.
        m_Skill.wCostFlag = 0;
        m_Skill.byUseFlag = 0x01;
        // The cool-down cases start group 77 on the shortcut bar; the two numbers have to match
        // for the skill to be held back.
        m_Skill.wCoolDownID = 77;
        return m_Skill;
    }

    CSkillManager* m_pSkills = nullptr;
    KPlayerBase* m_pTarget = nullptr;
    SSkillAttr m_Skill;
};

// One case per code: the edge that passes and the one that fails.
TEST_F(SkillCheckTest, CheckSkillAnswersTheCodeOfTheFirstFailingCheck) {
    // The arrange function receives the skill, the main player and the target in that order. An
    // expected value of 1 means the skill may be used; the others are refusal codes.
    struct Case {
        const char* name;
        std::function<void(SSkillAttr&, KPlayerBase&, KPlayerBase&)> arrange;
        bool noTarget;
        int expected;
    } const cases[] = {
        {"nothing in the way", [](SSkillAttr&, KPlayerBase&, KPlayerBase&) {}, false, 1},
        {"MP equal to the cost",
         [](SSkillAttr& s, KPlayerBase& m, KPlayerBase&) { s.wCostFlag = 0x01, s.wCostMP = 50, m.m_nMP = 50; }, false, 1},
        {"MP one below the cost",
         [](SSkillAttr& s, KPlayerBase& m, KPlayerBase&) { s.wCostFlag = 0x01, s.wCostMP = 50, m.m_nMP = 49; }, false, 3},
        {"MP tested before HP",
         [](SSkillAttr& s, KPlayerBase& m, KPlayerBase&) {
             // Both costs fail here, 49 against 50 MP and 0 against 80 HP. Only the order of the
             // tests decides between code 3 and code 4, so this case pins that order.
             s.wCostFlag = 0x03, s.wCostMP = 50, s.wCostHP = 80, m.m_nMP = 49, m.m_nHP = 0;
         },
         false, 3},
        {"HP one below the cost",
         [](SSkillAttr& s, KPlayerBase& m, KPlayerBase&) { s.wCostFlag = 0x02, s.wCostHP = 80, m.m_nHP = 79; }, false, 4},
        {"target at the range", [](SSkillAttr&, KPlayerBase&, KPlayerBase&) {}, false, 1},
        {"target one unit past the range",
         [](SSkillAttr&, KPlayerBase&, KPlayerBase& t) { t.m_Pos.x += 1.0f; }, false, 7},
        {"height is ignored", [](SSkillAttr&, KPlayerBase&, KPlayerBase& t) { t.m_Pos.z += 500.0f; }, false, 1},
        {"inside the minimum distance", [](SSkillAttr& s, KPlayerBase&, KPlayerBase&) { s.wMinDistance = 31; }, false,
         8},
        {"cool-down group running",
         [](SSkillAttr&, KPlayerBase& m, KPlayerBase&) { m.GetPlayerShortcut()->SetAccelCountDown(77, 5.0f, 1); }, false, 10},
        {"cool-down ended",
         [](SSkillAttr&, KPlayerBase& m, KPlayerBase&) {
             // The group is started with 5 seconds and then advanced by 5.5, so it has run out by
             // the time the skill is checked.
             m.GetPlayerShortcut()->SetAccelCountDown(77, 5.0f, 1);
             m.GetPlayerShortcut()->UpdateCountDown(5.5);
         },
         false, 1},
        {"a skill in progress", [](SSkillAttr&, KPlayerBase& m, KPlayerBase&) { m.m_bSkillInProgress = 1; }, false, 16},
        {"banned by the ban state", [](SSkillAttr&, KPlayerBase& m, KPlayerBase&) { m.m_byBanState = 0x01; }, false, 6},
        {"the event state forbids skills",
         [](SSkillAttr&, KPlayerBase& m, KPlayerBase&) { m.m_qwForbiddenCommands = 1u << 4; }, false, 14},
        {"the event state, waived by the skill",
         [](SSkillAttr& s, KPlayerBase& m, KPlayerBase&) { m.m_qwForbiddenCommands = 1u << 4, s.wCostFlag = 0x80; },
         false, 1},
        {"a learned skill not learned", [](SSkillAttr& s, KPlayerBase&, KPlayerBase&) { s.wSkillID |= 0x800; }, false,
         5},
        {"a fight-only skill out of a fight",
         [](SSkillAttr& s, KPlayerBase&, KPlayerBase&) { s.wCostFlag = 0x20, s.byRestrictKind = 1; }, false, 14},
        {"type 0 without target, friendly flag",
         [](SSkillAttr& s, KPlayerBase&, KPlayerBase&) { s.wTargetType = 0, s.wTargetFlag = 0x01; }, true, 1},
        {"type 0 without target, no flag", [](SSkillAttr& s, KPlayerBase&, KPlayerBase&) { s.wTargetType = 0; }, true,
         2},
        {"a revive on a living player", [](SSkillAttr& s, KPlayerBase&, KPlayerBase&) { s.bySkillKind = 4; }, false, 2},
        {"hostile-only skill on a friend",
         [](SSkillAttr& s, KPlayerBase& m, KPlayerBase& t) { s.wTargetFlag = 0x04, m.SetCampMask(1), t.SetCampMask(1); },
         false, 2},
        {"hostile-only skill on an enemy",
         [](SSkillAttr& s, KPlayerBase& m, KPlayerBase& t) { s.wTargetFlag = 0x04, m.SetCampMask(1), t.SetCampMask(2); },
         false, 1},
        {"ground skill needs no target", [](SSkillAttr& s, KPlayerBase&, KPlayerBase&) { s.wTargetType = 4; }, true, 1},
        {"familiarity equal to the cost",
         [](SSkillAttr& s, KPlayerBase&, KPlayerBase&) {
             // Familiarity is kept by the marriage manager and not on the pawn, which is why these
             // cases write to the singleton and ignore both player arguments.
             s.wCostFlag = 0x100, s.wCostFamiliarity = 200;
             CMarriageManager::Instance()->m_wFamiliarity = 200;
         },
         false, 1},
        {"familiarity one below the cost",
         [](SSkillAttr& s, KPlayerBase&, KPlayerBase&) {
             s.wCostFlag = 0x100, s.wCostFamiliarity = 200;
             CMarriageManager::Instance()->m_wFamiliarity = 199;
         },
         false, 33},
        {"familiarity cost waived",
         [](SSkillAttr& s, KPlayerBase&, KPlayerBase&) {
             s.wCostFlag = 0x100, s.wCostFamiliarity = 200;
             CMarriageManager::Instance()->m_bFamiliarityCostWaived = 1;
         },
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SSkillAttr& skill = Fresh();
        // A new marriage manager drops the familiarity value and the waiver of earlier cases. A
        // waiver left at 1 would let a later cost case pass for the wrong reason.
        Singletons().Fresh<CMarriageManager>();
        // The resets have to come before arrange, which then changes only what its case is about.
        // Camp masks are not put back here, so the two hostile-only cases each set both masks
        // themselves.
        m_pMain->m_nMP = 100;
        m_pMain->m_nHP = 100;
        m_pMain->m_bSkillInProgress = 0;
        m_pMain->m_byBanState = 0;
        m_pMain->m_qwForbiddenCommands = 0;
        // Every case shares cool-down group 77. A count-down left over from the running case would
        // make the later ones answer 10.
        m_pMain->GetPlayerShortcut()->FinishAllCountDown();
        // Undoes the one-unit step in x and the 500 units of height, so the target is again
        // exactly 30 units away.
        m_pTarget->m_Pos = KVector3{-120.0f, -150.0f, 0.0f};
        c.arrange(skill, *m_pMain, *m_pTarget);
        EXPECT_EQ(m_pMain->CheckSkill(skill, c.noTarget ? nullptr : m_pTarget), c.expected);
    }
    m_pMain->GetPlayerShortcut()->FinishAllCountDown();
}

// The message of each code; server-only codes without text show nothing.
TEST_F(SkillCheckTest, EachResultCodeShowsItsMessage) {
    // The local flag matters in this table for code 16 alone, which is silent with 1 and shows
    // 1114 with 0. The restriction kind matters for code 14: kind 1 gives 1118, kind 2 gives 1117
    // and kind 0 gives 1112.
    struct Case {
        int code;
        int32_t localCheck;
        uint8_t restrictKind;
        uint32_t shown;  // 0: nothing
    } const cases[] = {
        {0, 0, 0, 1057},  {2, 0, 0, 1052},  {3, 0, 0, 1061},  {4, 0, 0, 1062},  {5, 0, 0, 1063},
        {6, 0, 0, 1064},  {7, 0, 0, 0},     {8, 0, 0, 1111},  {9, 0, 0, 0},     {10, 0, 0, 1066},
        {11, 0, 0, 0},    {12, 0, 0, 1051}, {13, 0, 0, 1071}, {14, 0, 1, 1118}, {14, 0, 2, 1117},
        {14, 0, 0, 1112}, {15, 0, 0, 1113}, {16, 1, 0, 0},    {16, 0, 0, 1114}, {17, 0, 0, 1115},
        {18, 0, 0, 1116}, {19, 0, 0, 0},    {20, 0, 0, 1050}, {21, 0, 0, 1051}, {22, 0, 0, 0},
        {24, 0, 0, 1074}, {25, 0, 0, 1073}, {26, 0, 0, 3178}, {30, 0, 0, 3182}, {31, 0, 0, 1073},
        {32, 0, 0, 3177}, {33, 0, 0, 1075},
    };
    auto* row = new SSkillAttr;
    row->wSkillID = kCheckSkillId;
    row->byLev = 1;
    // The key holds the skill id above the low four bits and the level in them: 420 * 16 + 1 =
    // 6721. A level above 15 would spill into the id.
    m_pSkills->m_mapSkill.InsertUnique((uint32_t(kCheckSkillId) << 4) | 1, row);
    for (const Case& c : cases) {
        // The map holds this same pointer, so the change reaches the record that
        // ResponseSkillError looks up by id and level without inserting it again.
        row->byRestrictKind = c.restrictKind;
        // Silent codes leave the last message as it was. Without the reset, a case that expects 0
        // would see the id of the case before it.
        m_pMain->SkillAreaState().m_dwLastSkillError = 0;
        m_pMain->ResponseSkillError(kCheckSkillId, 1, c.code, c.localCheck);
        EXPECT_EQ(m_pMain->SkillAreaState().m_dwLastSkillError, c.shown) << "code " << c.code << " local " << c.localCheck;
    }
    // Codes without a message at all are logged as errors.
    m_pMain->SkillAreaState().m_dwLastSkillError = 0;
    // These three codes are the ones left out of the table above. The log capture is made anew for
    // each, so the line logged for one code cannot satisfy the check for the next.
    for (int code : {1, 23, 34}) {
        KLogCapture log;
        m_pMain->ResponseSkillError(kCheckSkillId, 1, code, 0);
        EXPECT_TRUE(log.Contains(u"not exist!")) << code;
        EXPECT_EQ(m_pMain->SkillAreaState().m_dwLastSkillError, 0u);
    }
    // A learned skill's state refusal and a skill without a record say nothing.
    m_pMain->ResponseSkillError(kCheckSkillId | 0x800, 1, 14, 0);
    // Only level 1 was inserted, so level 9 finds no record. The record's restriction kind is 0
    // after the loop, and the same code at level 1 would show 1112; the silence comes from the
    // missing record.
    m_pMain->ResponseSkillError(kCheckSkillId, 9, 14, 0);
    EXPECT_EQ(m_pMain->SkillAreaState().m_dwLastSkillError, 0u);
}

// The server's answer: 1 plays the phase, a refusal is shown to the main
// player only.
TEST_F(SkillCheckTest, TheServersAnswerPlaysOrShowsItsResult) {
    // Builds a 36-byte answer with the player id in bytes 0 to 7, the result in byte 9 and the
    // skill id in bytes 14 and 15. Bytes not written stay 0.
    auto answer = [](uint64_t id, uint8_t result) {
        std::vector<uint8_t> m(36, 0);
        std::memcpy(m.data(), &id, 8);
        m[9] = result;
        m[10] = 0;
        m[11] = 1;
        std::memcpy(m.data() + 14, &kCheckSkillId, 2);
        return m;
    };
    // Code 10 leads to the same message, 1066, as in the direct call to ResponseSkillError. This
    // test inserts no skill record, so the message does not depend on one.
    std::vector<uint8_t> refused = answer(kMainId, 10);
    EXPECT_EQ(m_pMain->S2CUseSkill(MessageOver(refused.data(), int32_t(refused.size()))), 0);
    EXPECT_EQ(m_pMain->SkillAreaState().m_dwLastSkillError, 1066u);
    std::vector<uint8_t> stopped = answer(kMainId, 21);
    EXPECT_EQ(m_pMain->S2CUseSkill(MessageOver(stopped.data(), int32_t(stopped.size()))), 0);
    EXPECT_EQ(m_pMain->SkillAreaState().m_dwLastSkillError, 1051u);
    // Code 3 would show 1061 for the main player. On the other pawn the message stays 0, yet the
    // call still returns 0, because the answer itself was well formed.
    std::vector<uint8_t> other = answer(kCheckTargetId, 3);
    EXPECT_EQ(m_pTarget->S2CUseSkill(MessageOver(other.data(), int32_t(other.size()))), 0);
    EXPECT_EQ(m_pTarget->SkillAreaState().m_dwLastSkillError, 0u) << "another player's refusal is not shown";
    // Twelve bytes end before the skill id at byte 14, although the result in byte 9 would still
    // be readable.
    EXPECT_EQ(m_pMain->S2CUseSkill(MessageOver(refused.data(), 12)), -1) << "a short answer is dropped";
}

// A revive offer's payload: the name in UTF-16, with or without its end.
std::vector<uint8_t> ReviveOffer(const std::u16string& name, bool terminated) {
    std::vector<uint8_t> m;
    // Each UTF-16 unit is written low byte first, so 'M' becomes 4D 00. "Mira" with its end takes
    // 10 bytes, and "Odo" without one takes 6.
    for (char16_t c : name) {
        m.push_back(uint8_t(c));
        m.push_back(uint8_t(c >> 8));
    }
    if (terminated) m.insert(m.end(), {0, 0});
    return m;
}

// The revive offer: shown once while it is open; a name without its end
// is cut at the message's end.
TEST_F(SkillCheckTest, ASecondReviveOfferWhileTheFirstIsOpenIsIgnored) {
    ValueScope<int32_t> language(KSystemConfig::Instance()->m_nNowLanguage, 0);
    ScratchGameTree tree("skillcheckrevive");
    GameTextTables tables;
    // With "%s" as the whole string, the offer's text is just the name, so the checks below can
    // compare names directly.
    tables.SetStrings({{12012, "%s"}});
    // The tables must be on disk before Init, which loads them into the new string manager.
    tables.Write(tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    auto offer = ReviveOffer;
    std::vector<uint8_t> first = offer(u"Mira", true);
    EXPECT_EQ(m_pMain->S2CReviveSkillConfirm(MessageOver(first.data(), int32_t(first.size()))), 0);
    EXPECT_EQ(m_pMain->PawnState().m_strReviveOfferText, KBasicString(u"Mira"));
    EXPECT_EQ(m_pMain->PawnState().m_bReviveAsked, 1);
    std::vector<uint8_t> second = offer(u"Odo", true);
    m_pMain->S2CReviveSkillConfirm(MessageOver(second.data(), int32_t(second.size())));
    EXPECT_EQ(m_pMain->PawnState().m_strReviveOfferText, KBasicString(u"Mira"));
    // Answered: the next offer shows; its name runs to the message's end.
    m_pMain->PawnState().m_bReviveAsked = 0;
    // The answer is imitated by clearing both the asked flag and the open confirm box, since no
    // dialog is clicked in this test.
    m_pMain->m_bConfirmBoxOpen = 0;
    std::vector<uint8_t> open = offer(u"Odo", false);
    KLogCapture log;
    // One byte less than the 6 of "Odo" leaves 5: two whole characters and half of the third. The
    // half is dropped and not read past the end, hence "Od".
    m_pMain->S2CReviveSkillConfirm(MessageOver(open.data(), int32_t(open.size()) - 1));
    EXPECT_EQ(m_pMain->PawnState().m_strReviveOfferText, KBasicString(u"Od"));
    EXPECT_TRUE(log.Contains(u"name without its end"));
}

// The offer's text is string 12012 with the reviver's name; an id without
// text gives an empty offer, not the bare name.
TEST_F(SkillCheckTest, TheReviveOfferTextIsItsStringWithTheName) {
    ValueScope<int32_t> language(KSystemConfig::Instance()->m_nNowLanguage, 0);
    // The second case still writes a string table, but with id 2 only. That tests a missing id and
    // not a missing table.
    struct Case {
        const char* name;
        std::map<int32_t, std::string> strings;
        std::u16string expected;
    } const cases[] = {
        {"the string with the name", {{12012, "%s offers to revive you"}}, u"Mira offers to revive you"},
        {"no text for the id", {{2, "Done"}}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchGameTree tree("skillcheckrevivetext");
        GameTextTables tables;
        tables.SetStrings(c.strings);
        tables.Write(tree);
        // The string manager is replaced for each case; otherwise string 12012 of the first case
        // could still answer in the second.
        ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        // The first case leaves an offer open. While it counts as open the second offer would be
        // ignored, and its empty text never written.
        m_pMain->PawnState().m_bReviveAsked = 0;
        m_pMain->m_bConfirmBoxOpen = 0;
        const std::vector<uint8_t> payload = ReviveOffer(u"Mira", true);
        EXPECT_EQ(m_pMain->S2CReviveSkillConfirm(MessageOver(payload.data(), int32_t(payload.size()))), 0);
        EXPECT_EQ(std::u16string(m_pMain->PawnState().m_strReviveOfferText.View()), c.expected);
        // The offer counts as asked even when its text came out empty, so a missing string does
        // not keep the offer from opening.
        EXPECT_EQ(m_pMain->PawnState().m_bReviveAsked, 1);
    }
}

// A use asked of another player's object is refused with the fatal
// report's line (source and line), and nothing is sent.
TEST_F(SkillCheckTest, AUseAskedOfAnotherPlayerIsLoggedAsTheFatalReport) {
    KLogCapture log;
    EXPECT_EQ(m_pTarget->C2SUseSkill(kCheckSkillId, 1, -1), -1);
    EXPECT_TRUE(log.Contains(u"(src\\KPlayerBase_GamePlay_Skill:14) Fatal Error in KPlayerBase::C2SUseSkill!!"))
        << log.Dump();
}

// 42/15: the pair count is checked against the message and its fifteen
// places before anything is read.
TEST_F(SkillCheckTest, AGrowWeaponChangeReadsOnlyItsPairs) {
    // The message is 8 bytes of player id, 60 bytes of old talents, 60 bytes of new talents and
    // the count at byte 128. Sixty bytes for fifteen places make 4 bytes a place.
    std::vector<uint8_t> m(129, 0);
    const uint64_t id = kMainId;
    std::memcpy(m.data(), &id, 8);
    m[128] = 15;
    // Fifteen is the highest count accepted. All the talent ids are 0 here, so the call succeeds
    // without recording an icon change, as the last check of this test confirms.
    EXPECT_EQ(m_pMain->UpdateGWSkillShortCut(MessageOver(m.data(), int32_t(m.size()))), 0);
    m[128] = 16;
    {
        KLogCapture log;
        EXPECT_EQ(m_pMain->UpdateGWSkillShortCut(MessageOver(m.data(), int32_t(m.size()))), -1);
        EXPECT_TRUE(log.Contains(u"16 pairs (at most 15)"));
    }
    // The view is one byte shorter than the buffer, so the count at index 128 lies just outside
    // the message and the call has to refuse before reading it.
    EXPECT_EQ(m_pMain->UpdateGWSkillShortCut(MessageOver(m.data(), 128)), -1) << "no count byte";
    EXPECT_EQ(m_pMain->SkillAreaState().m_vecSkillIconChange.Count(), 0);
}

// 42/15: a grow weapon's element changed; the shortcut bar's links of each
// old element skill (at its exact level) now name the new skill and level.
TEST_F(SkillCheckTest, AGrowWeaponChangeRepointsTheShortcutLinksOfItsSkills) {
    auto* talents = Singletons().Fresh<CTalentManager>();
    auto* states = Singletons().Fresh<CStateManager>();
    constexpr uint16_t kOldSkill = 430, kNewSkill = 431;
    // Talent (kind 21) -> state (function 25) -> the element's skill pairs.
    auto element = [&](uint16_t talentId, uint16_t stateId, uint16_t skill, uint8_t level) {
        // Builds the chain the update follows: the talent names a state in wCol9, and the state's
        // parameters hold the skill id first and its level second. Swapping the two pushes would
        // make the level pass for the skill.
        auto* t = new STalentData;
        t->wTalentID = talentId;
        t->byCol8 = 21;
        t->wCol9 = stateId;
        talents->m_mapTalent.InsertUniqueResize(uint32_t(talentId), t);
        auto* state = new SStateData;
        state->wStateID = stateId;
        state->wStateFuncType = 25;
        state->vecFuncParam.PushBack(int32_t(skill));
        state->vecFuncParam.PushBack(int32_t(level));
        states->m_mapState.InsertUniqueResize(uint32_t(stateId), state);
        auto* row = new SSkillAttr;
        row->wSkillID = skill;
        row->byLev = level;
        m_pSkills->m_mapSkill.InsertUnique((uint32_t(skill) << 4) | level, row);
    };
    // The old talent leads to skill 430 at level 2 and the new one to 431 at level 3. Both id and
    // level differ, so the test sees whether each is carried over.
    element(0x0A00, 900, kOldSkill, 2);
    element(0x0A10, 901, kNewSkill, 3);
    CPlayerShortcut* bar = m_pMain->GetPlayerShortcut();
    // Bar 1, place 4 is entry 14 and bar 2, place 0 is entry 20: ten entries to a bar. The level,
    // 2, is the old element's exact level, which makes this link the one to move.
    bar->AddLinkData(1, 4, CPlayerShortcut::kTypeSkill, kOldSkill, 2);
    bar->AddLinkData(2, 0, CPlayerShortcut::kTypeSkill, kOldSkill, 1);  // another level: stays
    std::vector<uint8_t> m(129, 0);
    const uint64_t id = kMainId;
    std::memcpy(m.data(), &id, 8);
    const uint16_t oldTalent = 0x0A00, newTalent = 0x0A10;
    // The first old talent sits at byte 8 and its partner at byte 68, the start of the second
    // block. With a count of 1 only this pair is used.
    std::memcpy(m.data() + 8, &oldTalent, 2);
    std::memcpy(m.data() + 68, &newTalent, 2);
    m[128] = 1;
    bar->m_bLoadedShortcut = 1;
    // Clears what the setup may have sent, because the check below compares the whole list of sent
    // messages and not just the last one.
    Sent().Clear();
    ASSERT_EQ(m_pMain->UpdateGWSkillShortCut(MessageOver(m.data(), int32_t(m.size()))), 0);
    // The moved link is sent to the server as an add of its slot.
    std::vector<uint8_t> add(8, 0);
    // After eight zero bytes come the add flag, the link type, level 3 and entry 14. The skill id
    // follows four more zero bytes, low byte first: AF 01 is 0x01AF, or 431.
    add.insert(add.end(), {1, CPlayerShortcut::kTypeSkill, 3, 14, 0, 0, 0, 0, 0xAF, 0x01, 0, 0});
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 51, 0, add}}));
    EXPECT_EQ(bar->Entry(14).byType, CPlayerShortcut::kTypeSkill);
    EXPECT_EQ(bar->Entry(14).unID, kNewSkill);
    EXPECT_EQ(bar->Entry(14).byIndex, 3);
    EXPECT_EQ(bar->Entry(20).unID, kOldSkill);
    EXPECT_EQ(bar->Entry(20).byIndex, 1);
}

// The table form's talents: every covering talent of kind 8 shortens the
// cast time and the cool-down by a tenth of its value; the range takes the
// last one's value. Talents whose span misses the skill count nothing.
TEST_F(SkillCheckTest, TalentsShortenTheCastAndCoolDownAndTheLastOneWidensTheRange) {
    auto* talents = Singletons().Fresh<CTalentManager>();
    // Ids 16 and 32 come back in several cases, so an existing row is overwritten and only a new
    // id is inserted. The id is then added to the pawn's own list, whose order decides which
    // talent is the last one.
    auto talent = [&](uint16_t id, uint16_t first, uint16_t span, uint16_t value) {
        STalentData* t = talents->GetTalentData(id);
        if (!t) {
            t = new STalentData;
            talents->m_mapTalent.InsertUniqueResize(uint32_t(id), t);
        }
        t->wTalentID = id;
        t->byCol8 = 8;
        // The talent covers the skills from first to first + span - 1. For skill 420, a start of
        // 410 with span 11 just reaches it, while span 10 ends at 419. For this kind wCol9 is the
        // span, whereas the grow weapon test uses it as a state id.
        t->wCol10 = first;
        t->wCol9 = span;
        t->wSkillEffectValue = value;
        m_pMain->SkillAreaState().m_vecTalent.PushBack(id);
    };
    SSkillAttr& skill = Fresh();
    skill.fCastTime = 3.0f;
    skill.fCoolDown = 4.0f;
    // Values 5 and 10 take 1.5 off both times, so 3.0 becomes 1.5 and 4.0 becomes 2.5, while the
    // range is 30 + 10 = 40. The ratio applies after the reduction: (3.0 - 1.0) * 2 = 4.0. A value
    // of 50 would take off 5.0, so both times stop at 0, but the range still grows to 80.
    struct Case {
        const char* name;
        std::vector<std::vector<uint16_t>> talents;  // id, first skill, span, value
        float ratio;
        float cast, coolDown;
        uint16_t range;
    } const cases[] = {
        {"no talents", {}, 1.0f, 3.0f, 4.0f, 30},
        {"two covering talents, 5 then 10", {{16, 400, 30, 5}, {32, 420, 1, 10}}, 1.0f, 1.5f, 2.5f, 40},
        {"the later one's range: 10 then 5", {{16, 420, 1, 10}, {32, 410, 11, 5}}, 1.0f, 1.5f, 2.5f, 35},
        {"a talent past the skill", {{16, 421, 5, 10}}, 1.0f, 3.0f, 4.0f, 30},
        {"a talent ending before the skill", {{16, 410, 10, 10}}, 1.0f, 3.0f, 4.0f, 30},
        {"never below 0; the ratio after", {{16, 420, 1, 50}}, 0.5f, 0.0f, 0.0f, 80},
        {"the cast-time ratio scales only the cast", {{16, 420, 1, 10}}, 2.0f, 4.0f, 3.0f, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the pawn's list, not the talent manager. Rows of earlier cases stay in the
        // manager but no longer count, as the pawn does not list them.
        m_pMain->SkillAreaState().m_vecTalent.Resize(0);
        for (const auto& t : c.talents) talent(t[0], t[1], t[2], t[3]);
        m_pMain->m_fCastTimeRate = c.ratio;
        EXPECT_FLOAT_EQ(m_pMain->CalculateCastTime(&skill), c.cast);
        EXPECT_FLOAT_EQ(m_pMain->CalculateCoolDownTime(&skill), c.coolDown);
        EXPECT_EQ(m_pMain->CalculateSkillDistance(&skill), c.range);
    }
    m_pMain->m_fCastTimeRate = 1.0f;
    m_pMain->SkillAreaState().m_vecTalent.Resize(0);
}

// Extra skills: one entry per id and level; withdrawing removes the first.
TEST_F(SkillCheckTest, ExtraSkillsAreKeptOncePerIdAndLevel) {
    // The repeated add neither stores an entry nor refreshes the skill tree, so three calls give
    // two entries and two refreshes. The third member is 2 for level 3 and 0 for level 0, so it
    // does not drop below 0.
    m_pMain->RegisterExtraSkill(500, 3);
    m_pMain->RegisterExtraSkill(500, 3);
    m_pMain->RegisterExtraSkill(500, 0);
    ASSERT_EQ(m_pMain->SkillAreaState().m_vecExtraSkill.Count(), 2);
    EXPECT_EQ(m_pMain->SkillAreaState().m_vecExtraSkill[0], (SPlayerSkillAreaState::SExtraSkill{500, 3, 2}));
    EXPECT_EQ(m_pMain->SkillAreaState().m_vecExtraSkill[1], (SPlayerSkillAreaState::SExtraSkill{500, 0, 0}));
    EXPECT_EQ(m_pMain->SkillAreaState().m_nSkillTreeRefreshes, 2);
    m_pMain->UnregisterExtraSkill(500, 3);
    // No entry matches skill 501, so nothing is removed and nothing refreshed. The count of 3 at
    // the end comes from the withdrawal just before.
    m_pMain->UnregisterExtraSkill(501, 1);
    ASSERT_EQ(m_pMain->SkillAreaState().m_vecExtraSkill.Count(), 1);
    EXPECT_EQ(m_pMain->SkillAreaState().m_vecExtraSkill[0].nLevel, 0);
    EXPECT_EQ(m_pMain->SkillAreaState().m_nSkillTreeRefreshes, 3);
}

}  // namespace

// Guild skills, on the target type of their own (12) and in the state
// check: the rank list, the guild's and the player's own levels, and the
// skills every member has.
TEST_F(SkillCheckTest, GuildSkillsFollowTheRankAndTheLearnedLevels) {
    FeatureSwitchScope switches;
    switches.Set(FO_ENABLEGUILDSKILL, 1);
    CGuildSkillManager* rows = Singletons().Fresh<CGuildSkillManager>();
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    auto row = [](uint8_t level, uint32_t flags, int32_t kind, std::vector<int32_t> ranks) {
        SGuildSkillRow r;
        r.wSkillID = kCheckSkillId;
        r.byLevel = level;
        r.dwFlags = flags;
        r.nKind = kind;
        for (int32_t rank : ranks) r.vecRank.PushBack(rank);
        return r;
    };
    // The rows describe the skill, and the two lists hold the levels the guild and the player
    // have. Among the expected codes, 22 means the level is not held and 32 that the rank is not
    // allowed.
    struct Case {
        const char* name;
        std::vector<SGuildSkillRow> rows;
        uint32_t guildWord;
        int32_t rank;
        std::vector<SGuildSkill> guildList, ownList;
        uint8_t level;  // the level used
        int expected;
    };
    // Flags of 0 mean every member has the skill, even outside a guild. With flags of 1 the kind
    // chooses the list that is searched: 0 for the guild's, 1 for the player's own. An empty rank
    // list sets no limit, while {0, 1} shuts out rank 3 and {0, 3} admits it.
    const std::vector<Case> cases = {
        {"not a guild skill", {}, 0, 6, {}, {}, 1, 1},
        {"every member has it", {row(1, 0, 0, {})}, 0, 6, {}, {}, 1, 1},
        {"outside a guild", {row(1, 1, 0, {})}, 0, 6, {}, {}, 1, 22},
        {"the guild has it", {row(1, 1, 0, {}), row(2, 1, 0, {})}, 1, 3, {{kCheckSkillId, 2}}, {}, 2, 1},
        {"the guild's level below the one used", {row(1, 1, 0, {}), row(2, 1, 0, {})}, 1, 3, {{kCheckSkillId, 1}}, {}, 2,
         22},
        {"the guild lacks it", {row(1, 1, 0, {})}, 1, 3, {}, {}, 1, 22},
        {"a rank the row does not list", {row(1, 1, 0, {0, 1})}, 1, 3, {{kCheckSkillId, 1}}, {}, 1, 32},
        {"a rank the row lists", {row(1, 1, 0, {0, 3})}, 1, 3, {{kCheckSkillId, 1}}, {}, 1, 1},
        {"the player's own skill", {row(1, 1, 1, {})}, 1, 3, {}, {{kCheckSkillId, 1}}, 1, 1},
    };
    // The use rule reads the player's map record (a map outside the war).
    SMapData map;
    map.m_eInstanceType = 3;
    m_pMain->m_pNowMapData = &map;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows and both level lists are emptied for each case, since a row or level left behind
        // would turn a refusal into a pass.
        rows->Clear();
        for (const SGuildSkillRow& r : c.rows) rows->SetGuildSkill(r);
        guild->m_bHasGuild = c.guildWord;
        guild->m_nRank = c.rank;
        m_pMain->GuildState().m_vecGuildSkill.Resize(0);
        m_pMain->GuildState().m_vecPersonalGuildSkill.Resize(0);
        for (const auto& e : c.guildList) m_pMain->GuildState().m_vecGuildSkill.PushBack(e);
        for (const auto& e : c.ownList) m_pMain->GuildState().m_vecPersonalGuildSkill.PushBack(e);
        SSkillAttr& skill = Fresh();
        skill.wTargetType = 12;
        // Set after Fresh, which puts the level back to 1. This is the level compared with the
        // list, so a guild at level 1 fails a use at level 2.
        skill.byLev = c.level;
        // The target check is asked alone and then as part of the whole check. The fresh skill has
        // no costs, so both must give the same code, and neither needs a target pawn.
        EXPECT_EQ(m_pMain->CheckSkillTarget(skill, nullptr), c.expected) << "target type 12";
        EXPECT_EQ(m_pMain->CheckSkill(skill, nullptr), c.expected) << "the whole check";
    }
    // The map record is a local of this test, so the pawn must not keep its address once the test
    // returns.
    m_pMain->m_pNowMapData = nullptr;
}

// New levels of guild skills go to the list their row names.
TEST_F(SkillCheckTest, NewGuildSkillLevelsAreFiledByTheirRowsKind) {
    FeatureSwitchScope switches;
    switches.Set(FO_ENABLEGUILDSKILL, 1);
    CGuildSkillManager* rows = Singletons().Fresh<CGuildSkillManager>();
    // Kind 0 files into the guild's list and kind 1 into the player's own; kind 4 belongs to
    // neither. Skill 503 gets no row at all, which is a different case from a row with an unknown
    // kind.
    for (auto [id, level, kind] : {std::tuple{500, 1, 0}, std::tuple{500, 2, 0}, std::tuple{501, 1, 1},
                                   std::tuple{502, 1, 4}}) {
        SGuildSkillRow r;
        r.wSkillID = uint16_t(id);
        r.byLevel = uint8_t(level);
        r.nKind = kind;
        rows->SetGuildSkill(r);
    }
    EXPECT_EQ(m_pMain->AddAndUpdateNewGuildSkill(500, 1), 0);
    EXPECT_EQ(m_pMain->AddAndUpdateNewGuildSkill(501, 1), 0);
    EXPECT_EQ(m_pMain->AddAndUpdateNewGuildSkill(502, 1), 3) << "a kind that files nowhere";
    // A return of 0 does not prove that something was filed: a skill without a row gives 0 as
    // well, and only the kind that files nowhere gives 3. That is why the lists are checked
    // separately below.
    EXPECT_EQ(m_pMain->AddAndUpdateNewGuildSkill(503, 1), 0) << "not a guild skill";
    // Skill 500 is already listed at level 1. The entry is raised to level 2 in place, so the
    // guild's list still holds one entry.
    EXPECT_EQ(m_pMain->AddAndUpdateNewGuildSkill(500, 2), 0) << "the entry gets the new level";
    using E = SGuildSkill;
    ASSERT_EQ(m_pMain->GuildState().m_vecGuildSkill.Count(), 1);
    EXPECT_EQ(m_pMain->GuildState().m_vecGuildSkill[0], (E{500, 2}));
    ASSERT_EQ(m_pMain->GuildState().m_vecPersonalGuildSkill.Count(), 1);
    EXPECT_EQ(m_pMain->GuildState().m_vecPersonalGuildSkill[0], (E{501, 1}));
    m_pMain->DeleteGuildSkill(501);
    EXPECT_EQ(m_pMain->GuildState().m_vecPersonalGuildSkill.Count(), 0);
    // A clear takes the player's own guild skills, not the guild's.
    EXPECT_EQ(m_pMain->AddAndUpdateNewGuildSkill(501, 1), 0);
    // Skill 501 was just added again so that the clear has something to remove, while skill 500
    // has to survive in the guild's list.
    m_pMain->ClearGuildSkill();
    EXPECT_EQ(m_pMain->GuildState().m_vecPersonalGuildSkill.Count(), 0);
    EXPECT_EQ(m_pMain->GuildState().m_vecGuildSkill.Count(), 1);
    // Skill 501 still has its row and was filed a moment ago, so the switch alone explains why the
    // next call leaves the list empty.
    switches.Set(FO_ENABLEGUILDSKILL, 0);
    EXPECT_EQ(m_pMain->AddAndUpdateNewGuildSkill(501, 1), 0);
    EXPECT_EQ(m_pMain->GuildState().m_vecPersonalGuildSkill.Count(), 0) << "switched off: nothing";
}
