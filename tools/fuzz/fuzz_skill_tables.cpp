// The skill tables (states, talents, skills with the skill tree,
// transformations, DNA buffs, AI commands, the guild skills and their
// effects) with their translation and
// extension files are outside input: any bytes in any one of them must load,
// be refused with a line or end in the program's fatal report, never read or
// write out of bounds, and the look-ups after a load must stay inside their
// tables.
//
// Input: one control byte (which file, modulo their count), then the file.
// The other files hold a small valid set.
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "character/BoneNameListManager.h"
#include "character/CareerManager.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildSkillManager.h"
#include "skills/AIModuleManager.h"
#include "skills/DNABuffManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "skills/TurnManager.h"

namespace {


// Makes one row of n tab-separated columns, filled with fill except where sets names a column.
// Row(3, {{2, "7"}}) gives 0, 0, 7 and a newline. Column numbers count from 0 and must stay below
// n, as nothing checks them.
std::string Row(int n, std::vector<std::pair<int, std::string>> sets, const std::string& fill = "0") {
    std::vector<std::string> c(size_t(n), fill);
    for (auto& [k, v] : sets) c[size_t(k)] = v;
    std::string s;
    for (size_t i = 0; i < c.size(); ++i) s += (i ? "\t" : "") + c[i];
    return s + "\n";
}

// The control byte selects by position in this list, so its order belongs to the input format. The
// extension files repeat keys of their main tables, such as state 2, talent 17 and skill 100 at
// level 2, so a load meets the same key twice.
std::vector<std::pair<std::string, std::string>> ValidTables() {
    auto state = [](int id) {
        return Row(115, {{0, std::to_string(id)}, {11, "1,30"}, {87, "FX.A,3"}, {88, "NONE"}, {89, "NONE"}, {90, "NONE"},
                         {91, "NONE"}, {94, "1,2"}, {99, "1,2,3"}, {100, "2,0"}});
    };
    // Column 4 takes the careers as a comma-separated list. The ids used, 1 and 2, are those
    // LLVMFuzzerInitialize creates.
    auto talent = [](int id, const char* careers) {
        return Row(77, {{0, std::to_string(id)}, {4, careers}, {13, "5"}}, "1");
    };
    auto skill = [](int id, int lev, const char* target) {
        return Row(72, {{0, std::to_string(id)}, {3, std::to_string(lev)}, {10, "1,2"}, {15, "1;2"}, {23, target},
                        {24, "3,7"}, {39, "1"}, {55, "0.1,12"}, {58, "FX.A,128"}, {59, "NONE"}, {60, "FX.B,3"},
                        {61, ""}, {64, "0,1"}, {66, "4"}});
    };
    const std::string trans = "MultiLangData_Common/R0/L0/";
    return {
        {"RiriData/Common2/State.KDat", "# s\n" + state(1) + state(2)},
        {"RiriData/Common2/" + trans + "State_R0_L0.KDat", "# s\n1\tA,b\n2\tC\n"},
        {"RiriData/Common2/StateExt_R0.KDat", state(2)},
        {"RiriData/Common1/Talent.KDat", talent(16, "1") + talent(17, "1") + talent(32, "2")},
        {"RiriData/Common2/" + trans + "Talent_R0_L0.KDat", "16\ta\tb\n17\ta\tb\n32\ta\tb\n"},
        {"RiriData/Common1/TalentExt_R0.KDat", talent(17, "1,2")},
        {"RiriData/Common2/Skill.KDat", skill(100, 1, "0") + skill(100, 2, "5") + skill(101, 1, "4")},
        {"RiriData/Common2/" + trans + "Skill_R0_L0.KDat", "100\t1\ta\tb\n100\t2\ta\tb\n101\t1\ta\tb\n"},
        {"RiriData/Common2/SkillExt_R0.KDat", skill(100, 2, "5")},
        {"RiriData/ClientSide1/SkillTree.dat", "2 0 0 1 0:1:0:16 2:2:0\n16 0:0 0:1\n"},
        {"RiriData/Common1/Turn.KDat",
         Row(22, {{0, "1"}, {2, "2"}, {10, "0,2,0,0,0,0,0,0,0,0"}, {16, "1,2,3"}, {21, "255"}}) +
             Row(22, {{0, "2"}, {2, "2"}, {4, "15"}, {10, "0,0,0,0,0,0,0,0,0,0"}, {21, "1"}})},
        {"RiriData/Common1/TurnExt_R0.KDat", Row(22, {{0, "2"}, {10, "0,0,0,0,0,0,0,0,0,0"}, {21, "255"}})},
        {"RiriData/Common1/DNABuff.KDat", "1\ta\t5\n2\tb\t6\n"},
        {"RiriData/Common1/DNAGuildBuff.KDat", "1\ta\t5\n"},
        {"RiriData/Common2/AICmd.KDat", Row(24, {{0, "1"}, {2, "3"}, {20, "5,9,6"}}) + Row(24, {{0, "2"}, {2, "82"}})},
        {"RiriData/Common2/AICmdExt_R0.KDat", Row(24, {{0, "2"}, {2, "82"}, {16, "4"}})},
        {"RiriData/Common1/GuildSkill.KDat",
         Row(16, {{0, "100"}, {1, "1"}, {4, "7"}, {8, "0,1"}, {14, "NONE"}, {15, "1"}}) +
             Row(16, {{0, "101"}, {1, "1"}, {3, "1"}, {4, "2"}, {8, "0,1,2,3,4,5"}, {14, "0,3"}, {15, "1"}})},
        {"RiriData/Common1/GuildSkillSpEff.KDat", "1\t1,2,3\t4,5\tnote\n"},
    };
}

const std::vector<std::pair<std::string, std::string>>& Tables() {
    // One copy serves the whole run, which keeps index and path in step between writing a changed
    // file and restoring it.
    static const std::vector<std::pair<std::string, std::string>> tables = ValidTables();
    return tables;
}

void WriteValid(const std::filesystem::path& root, size_t index) { FileFuzz::WriteTable(root, Tables(), index); }

// The function manager holds a pointer to this object, so it must outlive every input; it starts
// with all options at zero.
CFunctionOption s_Options{};

// Checks skill rows and the skill tree directly after a load. It is called in the same guarded
// step as Init, so it does not run when Init throws.
void CheckSkills() {
    CSkillManager* skills = CSkillManager::Instance();
    for (uint32_t id : {0u, 100u, 101u, 65535u})
        for (uint32_t lev = 0; lev < 20; ++lev) {
            SSkillAttr* s = skills->GetSkillData(uint16_t(id), uint8_t(lev));
            // A row may be absent, but one that is returned must have the level asked for, and its
            // three lists are limited to 16 entries each. Levels are tried up to 19, well past the
            // 1 and 2 of the valid set.
            if (s && (s->byLev != lev || s->vecEquipClass.Count() > 16 || s->vecHitTime.Count() > 16 ||
                      s->oSkCastEffect.Count() > 16))
                __builtin_trap();
        }
    for (SSkillTreeData* tree : skills->m_vecSkillTree)
        for (SSkillTreeNode* node : tree->vecNode) {
            // Cell numbers from the file are used as indices into the same tree's vecCell. In a
            // tree with three cells 0 to 2 are good, and -1 or 3 traps; linked cells follow the
            // same rule.
            if (node->nCellIndex < 0 || node->nCellIndex >= tree->vecCell.Count()) __builtin_trap();
            for (int32_t cell : node->vecLinkCell)
                if (cell < 0 || cell >= tree->vecCell.Count()) __builtin_trap();
        }
}

// Look-ups whose results are mostly ignored: they have to stay within their tables for arguments
// on both sides of the usual range, which is why several loops start at -1.
void CheckOthers() {
    CTalentManager* talents = CTalentManager::Instance();
    for (uint32_t id = 0; id < 70; ++id) {
        talents->GetSkillTopLevByCareer(id, 2);
        talents->GetSkillListByCareer(id);
    }
    STurnData* turn = nullptr;
    for (int race = -1; race <= 6; ++race)
        for (int sex = -1; sex <= 2; ++sex) CTurnManager::Instance()->GetTurnData(1, turn, race, sex);
    STacticAI* tactic = nullptr;
    for (int e = -1; e <= 84; ++e) CAIModuleManager::Instance()->GetAIAction(1, e, tactic);
    KBasicString* tip = nullptr;
    CStateManager::Instance()->ParseTipString(CStateManager::Instance()->GetStateData(1), tip);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FileFuzz::PlantSeeds(*argc, *argv, FileFuzz::TableSeeds(Tables()));
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("skilltables");
    // Writes the full set once, so that each input has to replace just a single file.
    for (size_t i = 0; i < Tables().size(); ++i) WriteValid(root, i);
    KObject::SystemStaticInit();
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nOpenVersion = 1;
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_Options;
    // Setting the option after handing over the pointer works because the manager refers to this
    // same object.
    s_Options.SetValue(FO_ENABLEGUILDSKILL, 1);
    CBoneNameListManager::Instance()->SetBoneName(3, KBasicString(u"Bip01"));
    CCareerManager* careers = CCareerManager::Instance();
    // Slot 0 is a null entry so that a career's position in the vector equals its id. Career 1
    // gets parent 0 and career 2 gets parent 1.
    for (int id = 0; id <= 2; ++id) {
        auto* career = id ? new SCAREERATTR : nullptr;
        if (career) {
            career->wCareerID = uint16_t(id);
            career->wParentCareerID = uint16_t(id - 1);
        }
        careers->m_vecCareer.PushBack(career);
    }
    // Has to follow the loop, because it links the careers that were pushed there.
    careers->LinkCareerTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("skilltables");
    // There are 18 tables, so a control byte of 20 selects index 2, the state extension file. With
    // no bytes after the control byte that file becomes empty.
    const size_t index = data[0] % Tables().size();
    FileFuzz::WriteFile(root / Tables()[index].first, data + 1, size - 1);
    // Each reader in start order; a malformed row of the transformation,
    // DNA and AI tables ends in the program's fatal report.
    const auto guarded = [](auto&& body) {
        try {
            body();
        } catch (const char16_t*) {
            // Clears what the report recorded, so neither the next step nor the next input
            // inherits it.
            ResetExceptionHistory();
        }
    };
    guarded([] { CStateManager::Instance()->Init(); });
    guarded([] { CTalentManager::Instance()->Init(); });
    guarded([] {
        CSkillManager::Instance()->Init();
        CheckSkills();
    });
    guarded([] { CTurnManager::Instance()->Init(); });
    guarded([] { CDNABuffManager::Instance()->Init(); });
    guarded([] { CAIModuleManager::Instance()->Init(); });
    // A separate step, so these look-ups run even when a reader before them gave up, and then meet
    // tables that are partly filled or empty.
    guarded([] { CheckOthers(); });
    // The guild skills after the skills they name.
    guarded([] {
        // The skill tables are loaded a second time without a Destroy in between, so this also
        // exercises a reload over existing data.
        CSkillManager::Instance()->Init();
        CGuildSkillManager* guild = CGuildSkillManager::Instance();
        guild->Init();
        std::vector<const SGuildSkillRow*> rows;
        // Page numbers go beyond both ends of the small valid table. The vector is reused from
        // call to call, and the rows are inspected after the page query but not after the person
        // query.
        for (int32_t list = -1; list <= 8; ++list) {
            guild->InitGuildSkillPageInfo(list, rows);
            for (const SGuildSkillRow* row : rows)
                if (!row || row->vecLearnRank.Count() > 10 || row->vecRank.Count() > 10 || row->vecNeedItem.Count() > 2)
                    __builtin_trap();
            guild->GetAllGuildSkillPerson(list, rows);
        }
        // 70000 does not fit in 16 bits; cut down, it would become 4464, so it tests an id wider
        // than the skill ids used elsewhere.
        for (uint32_t id : {0u, 100u, 101u, 65535u, 70000u}) guild->GetGuildSkillLearnMaxLev(id);
        guild->Clear();
    });
    // Tears down in the reverse of the loading order and outside the guards, so it happens whether
    // or not a step threw.
    CAIModuleManager::Instance()->Destroy();
    CDNABuffManager::Instance()->Destroy();
    CTurnManager::Instance()->Destroy();
    CSkillManager::Instance()->Destroy();
    CTalentManager::Instance()->Destroy();
    CStateManager::Instance()->Destroy();
    KObject::RoutineWork(1.0);
    // Restores the one changed file, so that the next input again differs from the valid set in a
    // single table.
    WriteValid(root, index);
    return 0;
}
