// The character-data tables (bounding boxes, bone names, motions, careers,
// the state permission files and player builds, item functions and the
// item-mall guide, the four deity-key tables and the nine title tables) are
// outside input: any bytes in any one of them must load or be refused with
// a line (or the fatal report the table's order errors raise), never read
// or write out of bounds, and the look-ups after a load must stay inside
// their tables.
//
// Input: one control byte (which table, modulo their count), then the file.
// The other tables hold a small valid set.
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "character/BoneNameListManager.h"
#include "character/BoundingBoxManager.h"
#include "character/CareerManager.h"
#include "character/CharacterMotionManager.h"
#include "character/EntitleManager.h"
#include "character/EntitleManager_TheBoss.h"
#include "character/ItemFunctionManager.h"
#include "character/PlayerAttrManager.h"
#include "character/PlayerEntitleState.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "deity/DeityKeyManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "pawn/KPlayerBase.h"

namespace {

using GameTreeWriter::Utf16TextFromUtf8;

// Builds a row of n tab-separated cells, all holding fill except those named in sets by zero-based
// column. CharRow(14, {{0, "1"}, {5, "9,2"}}) gives 1, four zeros, "9,2" and eight zeros. Columns
// are not checked, so each must be below n; when one is named twice, the later value wins.
std::string CharRow(int n, std::vector<std::pair<int, std::string>> sets, const std::string& fill = "0") {
    std::vector<std::string> c(size_t(n), fill);
    for (auto& [k, v] : sets) c[size_t(k)] = v;
    std::string s;
    for (size_t i = 0; i < c.size(); ++i) s += (i ? "\t" : "") + c[i];
    return s + "\n";
}

// Names a group of checks, not a table index: ten files share eState and nine share eTitle. A new
// kind needs a case in both switches below; without one in LLVMFuzzerTestOneInput, rc stays -1 and
// the look-ups are skipped.
enum ECharTable { eBox, eBone, eMotion, eCareer, eState, eAttr, eFunc, eGuide, eElf, eKey, eDes, eValue, eTitle };

// The path is relative to the scratch root, and valid is UTF-8 text that is turned into UTF-16
// when it is written or planted as a seed.
struct SCharTable {
    ECharTable kind;
    std::string path;
    std::string valid;
};

// The position in this list is what the control byte selects, so reordering it changes the meaning
// of existing inputs. There are 30 entries: four single tables, ten state files at 4 to 13, seven
// more single tables, and nine title files at 21 to 29.
std::vector<SCharTable> CharValidTables() {
    std::vector<SCharTable> t;
    t.push_back({eBox, "RiriData/Common1/BoundingBox.KDat", "1\tm\t0\t180\t60\t3\t4\n2\tf\t0\t170\t50\t5\t6\n"});
    t.push_back({eBone, "RiriData/ClientSide1/BoneNameList.KDat", "1\tr\tBip01\n2\th\tBip01 R Hand\n"});
    t.push_back({eMotion, "RiriData/ClientSide1/CharacterMotion.KDat", "0\ts\tstand\tx\t0\t0\t-\n10145\tw\tswing\tx\t1\t0\t-\n"});
    // Three linked rows: column 3 of the second and third repeats column 0 of the row before, so 4
    // refers to 2 and 2 refers to 1.
    t.push_back({eCareer, "RiriData/Common1/Career.KDat",
                 CharRow(22, {{0, "1"}, {11, "1.5"}}) + CharRow(22, {{0, "2"}, {3, "1"}}) + CharRow(22, {{0, "4"}, {3, "2"}})});
    static const char* const states[10] = {"HumanState", "GhostState",   "FightState",  "RideState",         "TurnState",
                                           "GuiseState", "DefenceState", "DragonState", "FestivalSuitState", "RideDragonState"};
    // Each state file gets one row with every cell after the first set to 1 and one with all of
    // them 0, so both values occur in every column.
    for (const char* s : states)
        t.push_back({eState, std::string("RiriData/Common1/StateEvent/") + s + ".KDat",
                     CharRow(33, {{0, "2"}}, "1") + CharRow(33, {{0, "3"}}, "0")});
    std::vector<std::pair<int, std::string>> attr{{0, "0"}, {15, "1"}, {16, "2"}};
    for (int k = 17; k < 43; ++k) attr.push_back({k, "1;1.5,2.5"});
    t.push_back({eAttr, "RiriData/ClientSide1/PlayerAttr.KDat", CharRow(43, attr)});
    t.push_back({eFunc, "RiriData/Common1/ItemFunction.KDat", "9\ta\t0,5\n71\tb\t7\n"});
    std::string guide;
    for (int i = 0; i < 36; ++i) guide += std::to_string(i) + "\tg\t1\t5,6\t7\n";
    t.push_back({eGuide, "RiriData/Common1/IBItemGuideInfo_R0.KDat", guide});
    t.push_back({eElf, "RiriData/Common1/DeityKeyElfAttr.KDat", CharRow(14, {{0, "1"}, {5, "9,2"}})});
    t.push_back({eKey, "RiriData/Common1/KeyAttr.KDat",
                 CharRow(17, {{0, "1"}, {5, "1"}, {8, "4"}}) + CharRow(17, {{0, "5"}, {5, "1"}, {8, "10"}})});
    t.push_back({eDes, "RiriData/ClientSide1/DeityKeyDes.KDat", CharRow(13, {{0, "1"}}) + CharRow(13, {{0, "5"}})});
    t.push_back({eValue, "RiriData/ClientSide1/DeityKeyValue.KDat", CharRow(35, {{0, "1"}, {4, "1.5"}}) + CharRow(35, {{0, "2"}})});
    static const char* const titles[9] = {"TheBoss", "TheBase", "TheItem", "TheExplore", "TheRank",
                                          "TheLife", "TheActivity", "TheMission", "TheMonsterBook"};
    // Runs parallel to titles: entry i goes into column 0 of file i, so TheItem gets 11. The two
    // arrays must be changed together.
    static const int typeOf[9] = {0, 3, 11, 10, 9, 6, 13, 12, 16};
    for (int i = 0; i < 9; ++i) {
        std::string rows = CharRow(45, {{0, std::to_string(typeOf[i])}, {9, "501"}, {15, "1,2,3"}, {10, "1"}});
        // Only the boss file gets rows for 1 and 2 in column 0 and a second one for 0. Their 501,
        // 7 and 3 are ids that CheckLoaded asks for later.
        if (i == 0)
            rows += CharRow(45, {{0, "0"}, {7, "1"}, {9, "501"}, {10, "10"}, {15, "1,2,3"}}) +
                    CharRow(45, {{0, "1"}, {5, "7"}, {9, "0"}, {10, "10"}, {15, "1,2,3"}}) +
                    CharRow(45, {{0, "2"}, {5, "3"}, {9, "7"}, {10, "10"}, {15, "1,2,3"}});
        t.push_back({eTitle, std::string("RiriData/Common1/Entitle/Entitle_") + titles[i] + ".KDat", rows});
    }
    return t;
}

const std::vector<SCharTable>& CharTables() {
    static const std::vector<SCharTable> tables = CharValidTables();
    return tables;
}

// Creates the parent folders first, as the state and title files lie in nested ones. The text is
// converted just as for the seeds, so a seed without its control byte equals the file on disk.
void WriteCharValid(const std::filesystem::path& root, size_t index) {
    const SCharTable& t = CharTables()[index];
    std::filesystem::create_directories((root / t.path).parent_path());
    GameTreeWriter::WriteFileBytes(root / t.path, Utf16TextFromUtf8(t.valid, true));
}

CFunctionOption s_CharOptions{};
// Not owned: it points at the static player made in LLVMFuzzerInitialize and is used without a
// null check after that.
KPlayerBase* s_pCharPlayer = nullptr;

// Called only when the kind's Init has returned 0. Most results are ignored on purpose: the calls
// are there to make a bad index show up as an invalid access, and only a record that contradicts
// its request traps explicitly.
void CheckLoaded(ECharTable kind) {
    switch (kind) {
    case eBox: case eBone: break;
    case eMotion: {
        CCharacterMotionManager* m = CCharacterMotionManager::Instance();
        // The type must stay below TypeCount() because the returned table is used without a null
        // check; the cap of 4 bounds the work to 4 * 151 * 4 = 2416 look-ups. Motion and group go
        // below zero deliberately.
        for (int32_t type = 0; type < m->TypeCount() && type < 4; ++type)
            for (int32_t motion = -1; motion < 150; ++motion)
                for (int32_t group = -1; group < 3; ++group)
                    if (SCHARACTER_MOTION* r = m->GetCharacterTypeMotion(type)->GetMotionAttr(motion, group); r && r->nMotionKey < 0)
                        __builtin_trap();
        break;
    }
    case eCareer: {
        CCareerManager* c = CCareerManager::Instance();
        KVector<SCAREERATTR*> list;
        for (uint32_t id = 0; id < 300; ++id) {
            c->GetCareerName(id);
            c->IsInheritCareer(uint16_t(id), 1);
            c->GetInheritCareerData(uint16_t(id), list);
        }
        for (int race = 0; race < 6; ++race) c->GetCareerByRace(race, list), c->GetNextCareer(race, list);
        break;
    }
    case eState: case eAttr: {
        CPlayerAttrManager* a = CPlayerAttrManager::Instance();
        SPCAttrData look;
        for (int build = -1; build < 11; ++build) a->GetSkelMeshData(build, look);
        for (int race = 0; race < 5; ++race) a->GetStrRace(race);
        for (int32_t state = -1; state < 20; ++state) {
            // Written straight into the field so that states no real transition would give, such
            // as -1 or 19, also reach the event look-up.
            s_pCharPlayer->m_nPlayerStateId = state;
            for (int event = -1; event < 32; ++event) a->GetEvent2State(s_pCharPlayer, event);
        }
        break;
    }
    case eFunc: case eGuide: {
        CItemFunctionManager* f = CItemFunctionManager::Instance();
        SITEMFUNATTR* r = nullptr;
        SIBITEMGUIDEINFO* g = nullptr;
        for (int32_t type = -1; type < 300; ++type) {
            f->GetItemIDByFunType(type);
            f->GetItemFunAttrByFunType(type, r);
            // The valid guide holds types 0 to 35, so most of the range must miss. When a row is
            // found, it has to be the one for the type asked; g is read only after a return of 0.
            if (f->GetIBItemGuideInfo(type, g) == 0 && g->wFuncType != type) __builtin_trap();
        }
        break;
    }
    case eElf: case eKey: case eDes: case eValue: {
        CDeityKeyManager* d = CDeityKeyManager::Instance();
        KBasicString out;
        const float m = 2.0f;
        const uint16_t n = 3;
        // One description can draw on all four deity-key tables, so the same sweep serves
        // whichever of them was replaced. Keys run from -1 to 259, past the 8-bit limit.
        for (int32_t key = -1; key < 260; ++key)
            for (int32_t level = 0; level < 4; ++level) d->ComposeDeityKeyDes(key, level, out, &m, &n);
        break;
    }
    case eTitle: {
        CEntitleManager* e = CEntitleManager::Instance();
        // The look-up's result is passed on unexamined, so the usability check also gets whatever
        // a missing title yields. Types run to 18, beyond 16, the highest in the valid files.
        for (int32_t type = -1; type < 19; ++type)
            for (int32_t flag = -1; flag < 4; ++flag) e->CheckEntitleUseAble(e->GetEntitleInfoByFlagID(type, flag), type);
        if (CEntitleManger_TheBoss* boss = e->GetTheBossManager()) {
            for (uint16_t id : {uint16_t(0), uint16_t(1), uint16_t(3), uint16_t(7), uint16_t(65535)})
                for (int32_t type = 0; type < 4; ++type) boss->GetEntitleSuccessNum(type, id);
            boss->GetEntitleNum();
            // Comes after the queries because it changes state; 501 and 10 are the values in
            // columns 9 and 10 of a valid boss row.
            boss->SetBossKilledNum(501, 10);
        }
        break;
    }
    }
}

// Tears down in the reverse of the table order, so the boxes go after the player attributes that
// are loaded on top of them. Exists is asked first so that a manager this process has not used is
// left alone. It runs after the catch as well, which clears a load cut short by an exception.
void DestroyCharManagers() {
    if (CEntitleManager::Exists()) CEntitleManager::Instance()->Destroy();
    if (CDeityKeyManager::Exists()) CDeityKeyManager::Instance()->Destroy();
    if (CItemFunctionManager::Exists()) CItemFunctionManager::Instance()->Destroy();
    if (CPlayerAttrManager::Exists()) CPlayerAttrManager::Instance()->Destroy();
    if (CCareerManager::Exists()) CCareerManager::Instance()->Destroy();
    if (CCharacterMotionManager::Exists()) CCharacterMotionManager::Instance()->Destroy();
    if (CBoneNameListManager::Exists()) CBoneNameListManager::Instance()->Destroy();
    if (CBoundingBoxManager::Exists()) CBoundingBoxManager::Instance()->Destroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<GameTreeWriter::Bytes> seeds;
    for (size_t i = 0; i < CharTables().size(); ++i)
        seeds.push_back(FileFuzz::Prefixed(uint8_t(i), Utf16TextFromUtf8(CharTables()[i].valid, true)));
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("chartables");
    for (size_t i = 0; i < CharTables().size(); ++i) WriteCharValid(root, i);
    KObject::SystemStaticInit();
    // Region 0 agrees with the R0 in the name of the item guide file.
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nOpenVersion = 1;
    for (int fo : {FO_ENABLEIBITEMGUIDEINFO, FO_ENABLENEWDEITYKEYTIP, FO_ENABLEENTITLE, FO_ENABLENEWENTITLE, FO_SETCAREERLEVEL})
        s_CharOptions.SetValue(fo, fo == FO_SETCAREERLEVEL ? 2 : 1);
    // 31 has the five lowest bits set, one for each of the races 0 to 4.
    s_CharOptions.SetValue(FO_RACEMASK, 31);
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_CharOptions;
    // A local static is constructed when this line is reached, after the object system is up; at
    // namespace scope it would be constructed before that. It lives until the process ends, as
    // both pointers below require.
    static KPlayerBase player;
    s_pCharPlayer = &player;
    KPlayerBase::s_pMainPlayer = &player;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("chartables");
    // With 30 tables, a control byte of 34 gives 34 % 30 = 4, the HumanState file.
    const size_t index = data[0] % CharTables().size();
    const ECharTable kind = CharTables()[index].kind;
    FileFuzz::WriteFile(root / CharTables()[index].path, data + 1, size - 1);
    try {
        int rc = -1;
        switch (kind) {
        case eBox: rc = CBoundingBoxManager::Instance()->Init(); break;
        case eBone: rc = CBoneNameListManager::Instance()->Init(); break;
        case eMotion: rc = CCharacterMotionManager::Instance()->Init(); break;
        case eCareer: rc = CCareerManager::Instance()->Init(); break;
        case eState: case eAttr:
            // The boxes have to be loaded before the player attributes. For these kinds the box
            // file on disk is the valid one, so a failure here cannot come from the input and
            // traps.
            if (CBoundingBoxManager::Instance()->Init() != 0) __builtin_trap();
            rc = CPlayerAttrManager::Instance()->Init();
            break;
        case eFunc: case eGuide: rc = CItemFunctionManager::Instance()->Init(); break;
        case eElf: case eKey: case eDes: case eValue: rc = CDeityKeyManager::Instance()->Init(); break;
        case eTitle: rc = CEntitleManager::Instance()->Init(); break;
        }
        if (rc == 0) CheckLoaded(kind);
    } catch (const char16_t*) {
        // The fatal report of a table's order error or a missing box.
        ResetExceptionHistory();
    }
    DestroyCharManagers();
    // The player outlives the run, unlike the managers' tables, so its defeat records are emptied
    // to keep one input from influencing the next.
    s_pCharPlayer->EntitleState().m_vecDefeatData.Resize(0);
    KObject::RoutineWork(1.0);
    // Must follow the load and the teardown: it overwrites the input's bytes, so that the next run
    // again differs from the valid set in one file only.
    WriteCharValid(root, index);
    return 0;
}
