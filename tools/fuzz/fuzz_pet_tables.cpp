// The pet tables (pet kinds by level, hunger and familiarity remarks, the
// pet test, experience, main types, pet skills, the pet bot's commands,
// evolution, talents and fusion) are outside input: any bytes in any one
// of them must load or be refused with a line, never read or write out of
// bounds, and the look-ups after a load must stay inside their tables.
//
// Input: one control byte (which file, modulo their count), then the file.
// The other files hold a small valid set.
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "pets/PetManager.h"
#include "skills/SkillManager.h"

namespace {

// Builds one tab-separated table row of n columns. Each column starts as fill and the pairs in
// sets then overwrite single ones, so Row(3, {{1, "x"}}) gives 0, x, 0 and a newline. A key must
// be below n, because the index is not checked, and of two pairs with the same key the later one
// wins.
std::string Row(int n, std::vector<std::pair<int, std::string>> sets, const std::string& fill = "0") {
    std::vector<std::string> c(size_t(n), fill);
    for (auto& [k, v] : sets) c[size_t(k)] = v;
    std::string s;
    for (size_t i = 0; i < c.size(); ++i) s += (i ? "\t" : "") + c[i];
    return s + "\n";
}

// The order of this list is part of the input format: the control byte picks an entry by position.
// Moving or inserting an entry makes an existing input write to another file.
std::vector<std::pair<std::string, std::string>> ValidTables() {
    // The value 108 in these rows and in the skill tables below is the id of the skill record that
    // LLVMFuzzerInitialize registers, so the two must change together.
    auto attr = [](int pet, int level) {
        return Row(42, {{0, std::to_string(pet)}, {4, std::to_string(level)}, {5, "100"}, {16, "108,0"}, {28, "108"}},
                   "1");
    };
    // Hunger rows cover levels 1 to 7 and familiarity rows levels 1 to 5. CheckLoaded asks for
    // levels -1 to 8, which passes both ends of either table.
    std::string hunger, familiar;
    for (int lv = 1; lv <= 7; ++lv) hunger += "0\th\t" + std::to_string(lv) + "\t0\t0\t0\t6720;6721\t0\n";
    for (int lv = 1; lv <= 5; ++lv) familiar += "0\tf\t" + std::to_string(lv) + "\t0\t6720\t0\n";
    return {
        {"RiriData/Common1/Pet/PetAttr.KDat", attr(54, 1) + attr(54, 2) + attr(55, 1)},
        {"RiriData/Common1/Pet/PetHunger.KDat", hunger},
        {"RiriData/Common1/Pet/PetFamiliar.KDat", familiar},
        {"RiriData/Common1/Pet/PetEvoQuest.KDat", "0\tq\t1\t6720\t2\t0\t0\t0\t1\n0\tq\t2\t6721\t0\t0\t1\t1\t0\n"},
        {"RiriData/Common1/Pet/PetExp.KDat", "1\t100\t0\n2\t400\t0\n"},
        {"RiriData/Common1/Pet/PetMainType.KDat", "1\tbeasts\t54,55\n"},
        {"RiriData/Common1/Pet/PetSkill.KDat", Row(13, {{0, "108"}, {1, "108"}, {4, "1"}}, "1") + Row(13, {{0, "108"}, {4, "2"}}, "2")},
        {"RiriData/ClientSide1/PetBotAISkillCmd.KDat",
         Row(13, {{0, "1"}, {2, "108"}, {4, "1"}, {5, "30"}}, "0") + Row(13, {{0, "2"}, {2, "108"}, {4, "5"}}, "0")},
        {"RiriData/ClientSide1/PetBotAISkillCmdExt_R0.KDat", Row(13, {{0, "2"}, {2, "108"}, {4, "4"}, {5, "90"}}, "0")},
        {"RiriData/Common1/Pet/PetEvolution.KDat", Row(14, {{3, "54"}, {4, "55"}, {11, "2"}}, "1")},
        {"RiriData/Common1/Pet/PetEvolution2.KDat", Row(14, {{1, "55"}, {3, "1"}}, "1.1")},
        {"RiriData/Common1/Pet/PetTalent.KDat", "1\t5\t0\n2\t0\t8\n"},
        {"RiriData/Common1/Pet/PetFuse.KDat", Row(12, {{0, "1"}, {8, "1"}}, "0") + Row(12, {{0, "2"}, {8, "2"}}, "0")},
        {"RiriData/Common1/Pet/PetGroupTalent.KDat", "1\t1,2\ticon\t3\n"},
    };
}

const std::vector<std::pair<std::string, std::string>>& Tables() {
    // Built on the first call and kept for the whole run, so references into it stay valid and
    // positions do not move between inputs.
    static const std::vector<std::pair<std::string, std::string>> tables = ValidTables();
    return tables;
}

void WriteValid(const std::filesystem::path& root, size_t index) { FileFuzz::WriteTable(root, Tables(), index); }

// It has static storage because the function manager is given its address, and it starts zeroed,
// so just the switches set explicitly are on.
CFunctionOption s_Options{};

// Runs after a successful Init, whatever the changed file made of the tables. Many results are
// dropped on purpose: those calls only have to stay in bounds. The ids 54 and 55 are in the valid
// set, while 0 and 65535 are the ends of the 16-bit range.
void CheckLoaded() {
    CPetManager* pets = CPetManager::Instance();
    for (uint32_t id : {0u, 54u, 55u, 65535u}) {
        for (int32_t level = -1; level < 260; ++level) {
            const SPetLevelData* row = pets->GetPetInfoByPetID(uint16_t(id), level);
            // A missing row is fine, but a returned one must carry the level asked for. Level 0 is
            // the exception and is answered with level 1: asking 0 and getting 1 passes, asking 2
            // and getting 1 traps.
            if (row && int32_t(row->byLevel) != (level == 0 ? 1 : level)) __builtin_trap();
        }
        pets->GetPetInfoByPetID(uint16_t(id));
        if (pets->GetMinRankLevByPetID(uint16_t(id)) > pets->GetMaxRankLevByPetID(uint16_t(id)) &&
            pets->GetMaxRankLevByPetID(uint16_t(id)) >= 0 && pets->GetMinRankLevByPetID(uint16_t(id)) < 0)
            __builtin_trap();
        // The main type must lie in 0 to 4 even for an id that no table mentions.
        if (pets->GetPetMainType(uint16_t(id)) < 0 || pets->GetPetMainType(uint16_t(id)) > 4) __builtin_trap();
    }
    for (int32_t level = -2; level < 70; ++level) pets->GetLevMaxGetExp(level);
    for (int32_t rank = -1; rank <= 6; ++rank)
        for (int32_t level = -1; level <= 8; ++level) {
            pets->GetPetHungerData(rank, level);
            pets->GetPetFamiliarData(rank, level);
        }
    pets->GetFamiliarLev();
    for (int32_t id = -1; id < 4; ++id) {
        const SPetSkillData* skill = nullptr;
        // A result of 0 promises a record of the requested level. With another result the pointer
        // is not looked at.
        if (pets->GetPetSkill(skill, 108, id) == 0 && (!skill || skill->nLevel != id)) __builtin_trap();
        pets->GetPetBotAISkillCmdbyIndex(id);
        const SPetFuseData* fuse = nullptr;
        // The id -1 becomes 4294967295 in the cast, so the look-up also sees the largest possible
        // key.
        if (pets->GetPetFuseDataByFuseKey(uint32_t(id), fuse) == 0 && (!fuse || fuse->nFuseKey != id)) __builtin_trap();
        const SPetGroupTalentData* group = nullptr;
        // The group is used without a null test, so 0 must mean it was set. Its talents are
        // pointers, and one that could not be resolved must not be left in the list as null.
        if (pets->GetPetGroupTalentInfo(uint32_t(id), group) == 0)
            for (const SPetTalentData* talent : group->vecTalent)
                if (!talent) __builtin_trap();
    }
    // No list at all is a valid answer here; a null command inside a list is not.
    if (const auto* cmds = pets->GetPetBotAISkillCmds(108))
        for (const SPetBotAISkillCmd* cmd : *cmds)
            if (!cmd) __builtin_trap();
    for (int32_t kind : {54, 55}) {
        const SPetEvoData* evo = pets->GetPetEvoInfo(kind);
        if (evo && evo->nPetKind != kind) __builtin_trap();
        pets->GetPetEvoAttrInfo(kind, 1);
    }
    for (int32_t quest = -1; quest < 5; ++quest) pets->GetFamiliarLev(quest);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FileFuzz::PlantSeeds(*argc, *argv, FileFuzz::TableSeeds(Tables()));
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("pettables");
    // Every file has to exist before the first input, because an input replaces just one of them.
    for (size_t i = 0; i < Tables().size(); ++i) WriteValid(root, i);
    KObject::SystemStaticInit();
    KSystemConfig::Instance()->m_nRegionNo = 0;
    s_Options.m_bENABLEPETFUSE = 1;  // the fusion tables are read too
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_Options;
    auto* skill = new SSkillAttr;  // the manager owns its records
    skill->wSkillID = 108;
    skill->byLev = 1;
    // The key holds the skill id above the low four bits and the level in them: 108 * 16 + 1 =
    // 1729.
    CSkillManager::Instance()->m_mapSkill.InsertUnique((uint32_t(108) << 4) | 1, skill);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("pettables");
    // With 14 tables, a control byte of 15 selects index 1, the hunger table. An input of just the
    // control byte writes an empty file.
    const size_t index = data[0] % Tables().size();
    FileFuzz::WriteFile(root / Tables()[index].first, data + 1, size - 1);
    try {
        CPetManager::Instance()->Init();
        CheckLoaded();
    } catch (const char16_t*) {
        // A thrown text counts as a refusal, and CheckLoaded is then skipped or cut short. The
        // history is reset so that the next input starts without it. A trap is not an exception
        // and still ends the run.
        ResetExceptionHistory();
    }
    // Done after a refusal too, since Init may have stopped with some tables already filled.
    CPetManager::Instance()->Destroy();
    KObject::RoutineWork(1.0);
    // Puts the valid file back; otherwise the next input would run with two changed tables and its
    // result would depend on the one before.
    WriteValid(root, index);
    return 0;
}
