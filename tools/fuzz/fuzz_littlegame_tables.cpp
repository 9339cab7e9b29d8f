// The little games' tables are outside input: the find-the-difference
// stages and questions, the quick question score, translation and question
// tables and the jewel sniper rows must load or be refused with a line,
// never read or write out of bounds; after a load, every stage, question
// draw and score look-up stays inside its tables.
//
// Input: one control byte (which table, modulo their count; its high bit
// draws with rand() numbers, else every draw takes 0), then the file. The
// other tables hold a small valid set.
#include <cstdlib>
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "base/SysFunctionManager.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "minigames/FindDifferentManager.h"
#include "minigames/JewelSniperManager.h"
#include "minigames/LittleGameTables.h"
#include "minigames/QuickQAManager.h"

namespace {

// Each column brings its own leading tab, so the result is appended straight after a field. A
// question row is then 2 + 27 + 1 = 30 columns.
std::string Flags() {
    std::string flags;
    for (int i = 0; i < 27; ++i) flags += "\t1";
    return flags;
}

const FileFuzz::TextTables& FuzzTables() {
    // The order is a contract: 0 and 1 belong to the find-the-difference manager, 2 to 4 to the
    // quiz, 5 to the sniper. CheckLoaded and the fuzz entry both branch on these positions, so a
    // table inserted in the middle needs both changed.
    static const FileFuzz::TextTables tables = {
        {"RiriData/Common1/LittleGame/FindDifferentStage.KDat",
         "1\t90\t-\t30\t50\t15\t5\t100\t50\t10\n5\t75\t-\t25\t30\t15\t6\t120\t60\t12\n"},
        {"RiriData/Common1/LittleGame/FindDifferentQuestions.KDat",
         "100\t-\tA.1\t1\tB.1\t1,2\t3,4\n101\t-\tA.1\t1\tB.1\t1,2\t3,4\n102\t-\tA.1\t9\tB.1\t1,2\t3,4\n"
         "103\t-\tA.1\t1\tB.1\t1,2\t3,4\n104\t-\tA.1\t1\tB.1\t1,2\t3,4\n105\t-\tA.1\t1\tB.1\t1,2\t3,4\n"
         "106\t-\tA.1\t1\tB.1\t1,2\t3,4\n"},
        {"RiriData/Common1/LittleGame/QuickQA_Score.KDat",
         "10\t10\t10\t10\t10\t10\t10\t10\t10\n5\t5\t5\t5\t5\t5\t5\t5\t5\n9\t9\t9\t9\t9\t9\t9\t9\t9\n"},
        {"RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/QuickQA_Trans_R0.KDat",
         "11\tq\n12\tr\n13\ta\n14\tb\n15\tc\n21\tq\n22\tr\n23\ta\n24\tb\n25\tc\n26\td\n"},
        {"RiriData/ClientSide1/LittleGame/QuickQA_Question.KDat", "1\t0" + Flags() + "\t-\n2\t4" + Flags() + "\t-\n"},
        {"RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/SniperConfigData_R0_L0.KDat",
         "0\t999\t40\t60\t900\t0,1,2,11,12\t10,10,0,0,0\t0,1,8,11,12\t5,5,5,0,0\n"},
    };
    return tables;
}

// Static because the function manager is handed its address and keeps that pointer across inputs.
CFunctionOption s_Options{};

// Call it only after the Init of the manager that owns this table returned 0. Look-ups may refuse
// a value; only a broken result traps.
void CheckLoaded(size_t index) {
    if (index < 2) {
        CFindDifferentManager* differences = CFindDifferentManager::Instance();
        // The valid set has stages 1 and 5; the others probe gaps and the 16-bit limit.
        for (uint16_t stage : {0, 1, 2, 5, 9, 250, 65535}) {
            if (differences->GenerateStage(stage) != 0) continue;
            const SFindDifferentStageData data = differences->GetStageData();
            if (!data.pStage || !data.pQuestion || data.vecSpot.size() > 10 || data.vecDecoy.size() > 3) __builtin_trap();
            // A spot's id carries its question in front of the last two digits: 10203 / 100 = 102,
            // so a spot of another question traps.
            for (const auto& pick : data.vecSpot)
                if (!pick->pSpot || pick->pSpot->wSpotID / 100 != data.pQuestion->wQuestionID) __builtin_trap();
        }
        differences->SetDebugQuestionID(1);
        differences->SetDebugQuestionID(70000);
        return;
    }
    if (index < 5) {
        CQuickQAManager* quiz = CQuickQAManager::Instance();
        for (int i = 0; i < 8; ++i) {
            const SQuickQACurrent* current = quiz->GenerateQuestion();
            // No question is an accepted answer, as a damaged table may leave nothing to draw.
            if (!current) continue;
            for (const KBasicString* answer : current->apAnswer)
                if (!answer) __builtin_trap();
            for (uint8_t entry : current->abyOrder)
                if (entry > 3) __builtin_trap();
        }
        for (uint16_t seconds : {0, 1, 100, 65535}) quiz->GetScorebyRemainSeconds(seconds);
        // 100000 does not fit in 16 bits, so a narrowed id would show here.
        for (uint32_t id : {0u, 1u, 65534u, 65535u, 100000u}) quiz->GetQuestionByID(id);
        return;
    }
    CJewelSniperManager* sniper = CJewelSniperManager::Instance();
    // Kinds and probabilities are parallel lists, so their lengths must agree; the limit of 20 is
    // checked for outlets only.
    for (const auto& row : sniper->Rows())
        if (row->vecOutletKind.size() != row->vecOutletProbability.size() || row->vecOutletKind.size() > 20 ||
            row->vecCannonKind.size() != row->vecCannonProbability.size())
            __builtin_trap();
    for (int32_t score : {-1, 0, 500, 999999}) sniper->RowOfScore(score);
}

// Runs after every load, refused or not, so the next input starts without this one's tables.
void DestroyAll() {
    if (CFindDifferentManager::Exists()) CFindDifferentManager::Instance()->Destroy();
    if (CQuickQAManager::Exists()) CQuickQAManager::Instance()->Destroy();
    if (CJewelSniperManager::Exists()) CJewelSniperManager::Instance()->Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FileFuzz::PlantSeeds(*argc, *argv, FileFuzz::TableSeeds(FuzzTables()));
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("littlegametables");
    for (size_t i = 0; i < FuzzTables().size(); ++i) FileFuzz::WriteTable(root, FuzzTables(), i);
    KObject::SystemStaticInit();
    // Region 0 and language 0 match the R0 and L0 in the table paths above.
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nNowLanguage = 0;
    KSystemConfig::Instance()->m_nOpenVersion = 3;
    s_Options.SetValue(FO_ENABLELGFINDDIFFERENT, 1);
    s_Options.SetValue(FO_ENABLELGQUESTION, 1);
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_Options;
    // Accepts every pair, so made-up names such as A.1 are not refused by this check.
    LittleGameTables::SetMaterialCheck([](const KBasicString&, const KBasicString&) { return true; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("littlegametables");
    // With six tables, 0x85 gives 5 % 6 = 5 and rand() draws, while 0x07 gives 7 % 6 = 1 and zero
    // draws.
    const size_t index = (data[0] & 0x7F) % FuzzTables().size();
    LittleGameTables::SetRandom(data[0] & 0x80 ? LittleGameTables::FRandom() : LittleGameTables::FRandom([] { return 0; }));
    // A fixed seed makes the same input repeat the same draws.
    std::srand(1);
    FileFuzz::WriteFile(root / FuzzTables()[index].first, data + 1, size - 1);
    try {
        int rc = 0;
        if (index < 2) rc = CFindDifferentManager::Instance()->Init();
        else if (index < 5) rc = CQuickQAManager::Instance()->Init();
        else rc = CJewelSniperManager::Instance()->Init();
        if (rc == 0) CheckLoaded(index);
    } catch (const char16_t*) {
        // A thrown text counts as a refusal; the history is cleared so it does not carry into the
        // next input.
        ResetExceptionHistory();
    }
    DestroyAll();
    // Puts the valid table back, so the next input damages one table only.
    FileFuzz::WriteTable(root, FuzzTables(), index);
    return 0;
}
