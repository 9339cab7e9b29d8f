// A line longer than its reader's buffer damages a skill table: Init fails
// with the file and line named, never loading the rows before it as the
// whole table.
#include <gtest/gtest.h>

#include <functional>

#include "SkillTableFixture.h"
#include "skills/AIModuleManager.h"
#include "skills/DNABuffManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "skills/TurnManager.h"

namespace {

class DamagedSkillTablesTest : public SkillTableTest {};

TEST_F(DamagedSkillTablesTest, LinesLongerThanTheBufferFailInit) {
    // 9002 characters stand before the newline, so the test holds only while every reader's buffer
    // is shorter than that.
    const std::string longLine = "1\t" + std::string(9000, 'x') + "\n";
    const struct {
        const char* name;
        const char* table;
        const char* trans;  // the translation (also damaged in a second round), or null
        std::function<int()> init;
    } cases[] = {
        {"states", "RiriData/Common2/State.KDat", "State", [] { return CStateManager::Instance()->Init(); }},
        {"talents", "RiriData/Common1/Talent.KDat", "Talent", [] { return CTalentManager::Instance()->Init(); }},
        {"skills", "RiriData/Common2/Skill.KDat", "Skill", [] { return CSkillManager::Instance()->Init(); }},
        {"turns", "RiriData/Common1/Turn.KDat", nullptr, [] { return CTurnManager::Instance()->Init(); }},
        {"turn extension", "RiriData/Common1/TurnExt_R0.KDat", nullptr, [] { return CTurnManager::Instance()->Init(); }},
        {"DNA buffs", "RiriData/Common1/DNABuff.KDat", nullptr, [] { return CDNABuffManager::Instance()->Init(); }},
        {"AI commands", "RiriData/Common2/AICmd.KDat", nullptr, [] { return CAIModuleManager::Instance()->Init(); }},
        {"AI extension", "RiriData/Common2/AICmdExt_R0.KDat", nullptr, [] { return CAIModuleManager::Instance()->Init(); }},
    };
    Write("RiriData/Common1/Turn.KDat", "# none\n");
    Write("RiriData/Common2/AICmd.KDat", "# none\n");
    for (const auto& c : cases) {
        for (int round = 0; round < (c.trans ? 2 : 1); ++round) {
            // One file of a pair is overlong at a time: round 0 has the short translation, round 1
            // the short table.
            Write(c.table, "# table\n" + (round == 0 ? longLine : std::string("1\n")));
            if (c.trans) WriteTrans(c.trans, "# names\n" + (round == 1 ? longLine : std::string("1\n")));
            KLogCapture log;
            EXPECT_EQ(c.init(), -1) << c.name << " round " << round;
            EXPECT_TRUE(log.Contains(u"line 2 is longer than")) << c.name << log.Dump();
        }
        if (std::string(c.name).find("extension") != std::string::npos) Write(c.table, "# none\n");
    }
}

}  // namespace
