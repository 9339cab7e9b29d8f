// CPetManager's tables: PetAttr, PetHunger, PetFamiliar, PetEvoQuest,
// PetExp and PetMainType, their look-ups and the level of a hunger or
// familiarity value. Spawning a pet, which needs the pawns and the running
// level, is PetManager_Spawn.cpp's.
//
// Every value is outside input: a wrong column count, a value out of its
// range, an unknown skill or state, a duplicate question and an over-long
// line each log their line and fail Init (no table loads as a shorter one).
#include "pets/PetManager.h"

#include <algorithm>
#include <cstdlib>

#include "base/WorldTables.h"
#include "character/CharacterTables.h"
#include "core/KException.h"
#include "core/KMath.h"
#include "files/EngineManagers.h"
#include "files/FileIO.h"
#include "skills/SkillManager.h"

REGISTER_KSINGLETON(CPetManager);

namespace {

// The column counts are exact: a row with fewer or more columns ends its load with an error.
constexpr int32_t kPetAttrColumns = 42;
constexpr int32_t kHungerColumns = 8;
constexpr int32_t kFamiliarColumns = 6;
constexpr int32_t kEvoQuestColumns = 9;
constexpr int32_t kExpColumns = 3;
constexpr int32_t kMainTypeColumns = 3;
constexpr int32_t kMaxMainType = 5;
// The two part limits cut a list column without an error: ListOf stops reading there and ignores
// what follows.
constexpr int32_t kMaxListParts = 100;
constexpr int32_t kMaxSpeechParts = 20;

using CharacterTables::Log;

// The game's pre-drawn numbers choose the start question; before they exist
// the first one is taken.
int32_t DefaultRandomIndex(int32_t count) {
    // The upper bound handed on is count - 1, the last valid index. An empty list also gives 0, so
    // the caller must rule that case out before it indexes.
    if (count <= 0 || !CProbabilityManager::Exists()) return 0;
    return CProbabilityManager::Instance()->GetRandomNumber(0, count - 1);
}

// The integers of a list column split at the delimiter (at most maxParts).
std::vector<int32_t> ListOf(const KBasicString& column, char16_t delimiter, int32_t maxParts, int32_t& parts) {
    parts = 0;
    std::vector<int32_t> values;
    std::u16string_view text = column.View();
    size_t start = 0;
    while (parts < maxParts) {
        const size_t end = text.find(delimiter, start);
        const std::u16string_view part = text.substr(start, end == std::u16string_view::npos ? text.size() - start : end - start);
        // An empty part counts only when a delimiter follows it. "4,5," gives two parts, because
        // nothing stands after the last comma, while "4,,5" gives three. An empty column gives no
        // parts, which the speech columns treat as an error.
        if (!part.empty() || end != std::u16string_view::npos) {
            values.push_back(KBasicString(part).ToInt());
            ++parts;
        }
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    return values;
}

bool StateKnown(int32_t stateId) {
    // Only the low 16 bits decide whether a state is named at all. When they are zero the value
    // means "no state" and passes without a look-up.
    if ((stateId & 0xFFFF) == 0) return true;
    return CharacterTables::StateExists(stateId);
}

bool SkillKnown(uint32_t skillId) {
    // Without a skill manager each skill counts as unknown, so CSkillManager has to exist before
    // Init reads a pet row that lists a skill.
    return CSkillManager::Exists() && CSkillManager::Instance()->GetSkillData(uint16_t(skillId), 1) != nullptr;
}

}  // namespace

// A replaceable source for the start question's index. GetFamiliarLev() copes with a null pointer
// and with an index out of range, so a replacement cannot make it read past the list.
CPetManager::RandomIndex CPetManager::s_pfnRandomIndex = &DefaultRandomIndex;

// Loads the tables one after another and stops at the first that fails. Tables read up to then
// keep their rows, and so does the failing one up to its bad row; nothing is rolled back here.
// Destroy, or the next run of the same loader, clears them.
int CPetManager::Init() {
    K_GUARD_BEGIN
    if (LoadPetData() != 0) return -1;
    if (LoadPetSkill() != 0) return -1;
    if (LoadPetHunger() != 0) return -1;
    if (LoadPetFamiliar() != 0) return -1;
    if (LoadPetBotAISkillCmd() != 0) return -1;
    if (LoadPetEvoQuest() != 0) return -1;
    if (LoadPetEvoData() != 0) return -1;
    if (LoadPetExpData() != 0) return -1;
    if (LoadPetMainTypeData() != 0) return -1;
    if (LoadPetEvoAttrData() != 0) return -1;
    // The talent and fuse tables are read only with pet fusing switched on. Destroy asks the same
    // question before it clears them, so a table added to this block needs its clear call in the
    // block there.
    if (PetFuseOn()) {
        if (LoadPetTalentData() != 0) return -1;
        if (LoadPetFuseData() != 0) return -1;
        if (LoadPetGroupTalentData() != 0) return -1;
    }
    return 0;
    K_GUARD_END(u"CPetManager::Init")
}

// Clears each table and then gives up the singleton. DeleteSelf stays last because the clear calls
// still work on this object's members.
void CPetManager::Destroy() {
    K_GUARD_BEGIN
    ClearPetData();
    ClearPetSkill();
    ClearPetHunger();
    ClearPetFamiliar();
    ClearPetBotAISkillCmd();
    ClearPetEvoQuest();
    ClearPetEvo();
    ClearPetExpInfo();
    ClearPetEvoAttr();
    if (PetFuseOn()) {
        ClearPetTalentInfo();
        ClearPetFuseInfo();
        ClearPetGroupTalentInfo();
    }
    DeleteSelf();
    K_GUARD_END(u"CPetManager::Destroy")
}

// The kinds own their level rows, so this ends the life of each SPetLevelData pointer that
// GetPetInfoByPetID has handed out. Such a pointer must not be kept across a reload.
void CPetManager::ClearPetData() { K_GUARD_BEGIN m_vecPetKind.clear();  K_GUARD_END(u"CPetManager::ClearPetData") }
// This drops the ranks as well as their records. GetPetHungerData tests the rank against the
// vector's size, so it returns null until the next load; familiarity works the same way.
void CPetManager::ClearPetHunger() { K_GUARD_BEGIN m_vecHunger.clear();  K_GUARD_END(u"CPetManager::ClearPetHunger") }
void CPetManager::ClearPetFamiliar() { K_GUARD_BEGIN m_vecFamiliar.clear();  K_GUARD_END(u"CPetManager::ClearPetFamiliar") }
// m_mapEvoQuest holds plain pointers to records that m_vecEvoQuest owns. The map goes first, so it
// never points at freed records, and the three containers must be cleared together.
void CPetManager::ClearPetEvoQuest() {
    K_GUARD_BEGIN
    m_mapEvoQuest.clear();
    m_vecStartQuest.clear();
    m_vecEvoQuest.clear();
    K_GUARD_END(u"CPetManager::ClearPetEvoQuest")
}
// With no rows left, GetLevMaxGetExp answers 0 for each level.
void CPetManager::ClearPetExpInfo() { K_GUARD_BEGIN m_vecExp.clear();  K_GUARD_END(u"CPetManager::ClearPetExpInfo") }

// ---- PetAttr --------------------------------------------------------------------------

int CPetManager::LoadPetData() {
    // Each row describes one level of one pet. The first row of a pet ID creates its SPetKindData,
    // and later rows with that ID add their level to it. ReadRows calls the lambda for the rows,
    // and a false from it marks the row as bad.
    K_GUARD_BEGIN
    ClearPetData();
    const int32_t region = WorldTables::BaseTableRegion();
    CU16TableReader table(kLineUnits);
    if (CharacterTables::OpenRegionOrPlain(table, kPetAttrRegion, kPetAttrPath, region) != 0) {
        if (region != 0)
            Log(LOG_ERROR, u"CPetManager::LoadPetData() Error!! Open File Error FileName[%s] Region=%d\n", kPetAttrPath,
                region);
        else
            Log(LOG_ERROR, u"CPetManager::LoadPetData() Error!! Open File Error FileName[%s]\n", kPetAttrPath);
        return -1;
    }
    const int32_t regionNo = WorldTables::Region();
    // First column of the block of twelve that this region uses. For regions 1 and 2, HP is column
    // 17, MP 18, the egg item 19, the eight attributes 20 to 27 and the skill list 28. Elsewhere
    // the same fields are columns 5 to 16. The display values start at column 29 for both.
    const int32_t c = regionNo == 1 || regionNo == 2 ? 17 : 5;
    int32_t lastPetId = -1;
    const int rc = CharacterTables::ReadRows(table, [&] {
        if (table.Line()[0] == u'0') return true;  // a "0" line is a comment here
        // The spare string gives Split room for a 43rd column, so a row that is too wide fails the
        // count test below instead of passing as 42.
        KBasicString cols[kPetAttrColumns + 1];
        const int32_t n = table.Split(cols, kPetAttrColumns + 1);
        if (n != kPetAttrColumns) {
            Log(LOG_ERROR, u"CPetManager::LoadPetData() Error!! Column = %d, Correct Column = %d (line %d)\n", n,
                kPetAttrColumns, table.LineNumber());
            return false;
        }
        const int32_t rawId = cols[0].ToInt();
        // Tested before the cast to 16 bits, which would otherwise turn a negative or too large ID
        // into that of another pet.
        if (rawId < 0 || rawId >= kPetIds) {
            Log(LOG_ERROR, u"CPetManager::LoadPetData() Error!! PetID(%d) out of range (line %d)\n", rawId,
                table.LineNumber());
            return false;
        }
        const uint16_t petId = uint16_t(rawId);
        SPetKindData* kind = nullptr;
        for (const std::unique_ptr<SPetKindData>& k : m_vecPetKind)
            if (k->wPetID == petId) {
                kind = k.get();
                break;
            }
        // The kind value and the skill list come from the pet's first row only; differing values
        // in its later rows are not read.
        if (!kind) {
            m_vecPetKind.push_back(std::make_unique<SPetKindData>());
            kind = m_vecPetKind.back().get();
            kind->wPetID = petId;
            kind->nKindValue = cols[3].ToInt();
            int32_t parts = 0;
            for (int32_t skill : ListOf(cols[c + 11], u',', kMaxListParts, parts)) {
                // A 0 ends the list: "12,0,15" keeps only skill 12, and 15 is not even checked.
                if (skill == 0) break;
                if (!SkillKnown(uint32_t(skill))) {
                    Log(LOG_FATAL, u"CPetManager::GetPetDataParserToken Error!! unKnowSkill PetID(%d), SkillID(%d)\n",
                        int32_t(petId), skill);
                    return false;
                }
                kind->vecSkillID.push_back(uint32_t(skill));
            }
        }
        SPetLevelData level;
        const int32_t levelValue = cols[4].ToInt();
        // The level is stored in one byte, so 300 would become 44 without this test.
        if (levelValue < 0 || levelValue > 255) {
            Log(LOG_ERROR, u"CPetManager::LoadPetData() Error!! Level(%d) out of range (line %d)\n", levelValue,
                table.LineNumber());
            return false;
        }
        level.byLevel = uint8_t(levelValue);
        level.fHP = cols[c].ToFloat();
        level.fMP = cols[c + 1].ToFloat();
        level.nEggItemID = TruncToInt32(cols[c + 2].ToFloat());
        for (int32_t k = 0; k < 8; ++k) level.afAttr[k] = cols[c + 3 + k].ToFloat();
        for (int32_t k = 0; k < 4; ++k) level.afDisplay[k] = cols[29 + k].ToFloat();
        kind->vecLevel.push_back(level);
        // The maximum is taken over all rows of the pet, in whatever order they come.
        kind->nMaxLevel = std::max(kind->nMaxLevel, int32_t(level.byLevel));
        // Set from the first row of each run of rows with the same pet ID, not by comparison. Rows
        // for levels 1, 2 and 3 in a row give 1. The table therefore has to keep a pet's rows
        // together, lowest level first: a second run further down would replace the minimum with
        // its own first level.
        if (int32_t(petId) != lastPetId) kind->nMinLevel = level.byLevel;
        lastPetId = petId;
        return true;
    });
    return rc;
    K_GUARD_END(u"CPetManager::LoadPetData")
}

// ---- hunger and familiarity -----------------------------------------------------------

int CPetManager::LoadPetHunger() {
    // Builds the full grid of ranks and levels first and then fills it from the file. A rank and
    // level without a row keep a default record, so look-ups inside the grid still get a pointer.
    K_GUARD_BEGIN
    ClearPetHunger();
    m_vecHunger.resize(kRanks);
    for (auto& rank : m_vecHunger)
        for (int32_t k = 0; k < kHungerLevels; ++k) rank.push_back(std::make_unique<SPetHungerData>());
    CU16TableReader table(kLineUnits);
    if (table.Open(kPetHungerPath) != 0) {
        Log(LOG_ERROR, u"CPetManager::LoadPetHunger() Error!! Can`t Find File[%s]\n", kPetHungerPath);
        return -1;
    }
    return CharacterTables::ReadRows(table, [&] {
        KBasicString cols[kHungerColumns + 1];
        const int32_t n = table.Split(cols, kHungerColumns + 1);
        if (n != kHungerColumns) {
            Log(LOG_ERROR, u"CPetManager::LoadPetHunger() Error!! nTokenCount(%d), PETHUNGERCOLSIZE(%d) (line %d)\n", n,
                kHungerColumns, table.LineNumber());
            return false;
        }
        const int32_t rank = cols[0].ToInt();
        if (rank < 0 || rank >= kRanks) {
            Log(LOG_ERROR, u"CPetManager::GetPetHungerParserToken() nPetRank=%d OUT OF RANGE\n", rank);
            return false;
        }
        const int32_t level = cols[2].ToInt();
        // The file counts hunger levels from 1, the grid from 0. Level 3 of the file is stored at
        // index 2, which is also the level to pass to GetPetHungerData.
        if (level < 1 || level > kHungerLevels) {
            Log(LOG_ERROR, u"CPetManager::GetPetHungerParserToken() nHungerLev=%d OUT OF RANGE\n", level);
            return false;
        }
        SPetHungerData& record = *m_vecHunger[size_t(rank)][size_t(level - 1)];
        record.nValueA = cols[3].ToInt();
        record.nValueB = cols[4].ToInt();
        record.nStateID = cols[5].ToInt();
        if (!StateKnown(record.nStateID)) {
            Log(LOG_ERROR, u"CPetManager::GetPetHungerParserToken() nHungerLev=%d UnKnow StateID[%d]\n", level,
                record.nStateID);
            return false;
        }
        int32_t parts = 0;
        const std::vector<int32_t> speech = ListOf(cols[6], u';', kMaxSpeechParts, parts);
        // Counts the parts, not the usable IDs. A column holding just "0" passes and leaves the
        // record without speech, since only IDs above 0 are kept; an empty column is an error.
        if (parts < 1) {
            Log(LOG_ERROR, u"CPetManager::GetPetHungerParserToken() error Column=%d, Correct Column=%d\n", parts,
                kMaxSpeechParts);
            return false;
        }
        // A second row for the same rank and level overwrites the first, and without this clear
        // its speech IDs would be added to the earlier ones.
        record.vecSpeech.clear();
        for (int32_t id : speech)
            if (id > 0) record.vecSpeech.push_back(id);
        record.nValueC = cols[7].ToInt();
        return true;
    });
    K_GUARD_END(u"CPetManager::LoadPetHunger")
}

int CPetManager::LoadPetFamiliar() {
    // Works like LoadPetHunger: a grid of default records, levels from 1 in the file and from 0 in
    // memory, and a later row replacing an earlier one. Unlike there, the file is opened by
    // region.
    K_GUARD_BEGIN
    ClearPetFamiliar();
    m_vecFamiliar.resize(kRanks);
    for (auto& rank : m_vecFamiliar)
        for (int32_t k = 0; k < kFamiliarLevels; ++k) rank.push_back(std::make_unique<SPetFamiliarData>());
    const int32_t region = WorldTables::BaseTableRegion();
    CU16TableReader table(kLineUnits);
    if (CharacterTables::OpenRegionOrPlain(table, kPetFamiliarRegion, kPetFamiliarPath, region) != 0) {
        if (region != 0)
            Log(LOG_ERROR, u"CPetManager::LoadPetFamaliar() Open %s error  Region=%d\n", kPetFamiliarPath, region);
        else
            Log(LOG_ERROR, u"CPetManager::LoadPetFamaliar() PetFamiliarFileName\n");
        return -1;
    }
    return CharacterTables::ReadRows(table, [&] {
        KBasicString cols[kFamiliarColumns + 1];
        const int32_t n = table.Split(cols, kFamiliarColumns + 1);
        if (n != kFamiliarColumns) {
            Log(LOG_ERROR, u"CPetManager::LoadPetFamaliar() Error!! nTokenCount(%d), PETFAMILIARCOLSIZE(%d) (line %d)\n",
                n, kFamiliarColumns, table.LineNumber());
            return false;
        }
        const int32_t rank = cols[0].ToInt();
        if (rank < 0 || rank >= kRanks) {
            Log(LOG_ERROR, u"CPetManager::GetPetFamaliarParserToken() nPetRank=%d OUT OF RANGE\n", rank);
            return false;
        }
        const int32_t level = cols[2].ToInt();
        // Also keeps the index level - 1 below inside the grid, which has exactly kFamiliarLevels
        // records per rank.
        if (level < 1 || level > kFamiliarLevels) {
            Log(LOG_ERROR, u"CPetManager::GetPetFamaliarParserToken() nFamiliarLev=%d OUT OF RANGE\n", level);
            return false;
        }
        SPetFamiliarData& record = *m_vecFamiliar[size_t(rank)][size_t(level - 1)];
        record.nStateID = cols[3].ToInt();
        if (!StateKnown(record.nStateID)) {
            Log(LOG_ERROR, u"CPetManager::GetPetFamaliarParserToken() nFamiliarLev[%d] UnKnuow StateID[%d]\n", level,
                record.nStateID);
            return false;
        }
        int32_t parts = 0;
        const std::vector<int32_t> speech = ListOf(cols[4], u';', kMaxSpeechParts, parts);
        if (parts < 1) {
            Log(LOG_ERROR, u"CPetManager::GetPetFamaliarParserToken() error Column=%d, Correct Column=%d\n", parts,
                kMaxSpeechParts);
            return false;
        }
        record.vecSpeech.clear();
        for (int32_t id : speech)
            if (id > 0) record.vecSpeech.push_back(id);
        record.nValue = cols[5].ToInt();
        return true;
    });
    K_GUARD_END(u"CPetManager::LoadPetFamiliar")
}

// ---- the pet test ---------------------------------------------------------------------

int CPetManager::LoadPetEvoQuest() {
    // Reads the questions of the pet test. Each row becomes one record, found by question ID
    // through the map; the first two columns are not read.
    K_GUARD_BEGIN
    ClearPetEvoQuest();
    CU16TableReader table(kLineUnits);
    if (table.Open(kPetEvoQuestPath) != 0) {
        Log(LOG_ERROR, u"CPetManager::LoadPetEvoQuest() Error!! Can`t Find File[%s]\n", kPetEvoQuestPath);
        return -1;
    }
    return CharacterTables::ReadRows(table, [&] {
        KBasicString cols[kEvoQuestColumns + 1];
        const int32_t n = table.Split(cols, kEvoQuestColumns + 1);
        if (n != kEvoQuestColumns) {
            Log(LOG_ERROR, u"CPetManager::LoadPetEvoQuest() Error!! nTokenCount(%d), PETFAMILIARCOLSIZE(%d) (line %d)\n",
                n, kEvoQuestColumns, table.LineNumber());
            return false;
        }
        auto quest = std::make_unique<SPetEvoQuestData>();
        quest->nQuestID = cols[2].ToInt();
        quest->nTextID = cols[3].ToInt();
        quest->nYesNext = cols[4].ToInt();
        quest->nNoNext = cols[5].ToInt();
        quest->nYesEnd = cols[6].ToInt();
        quest->nEnd = cols[7].ToInt();
        quest->nStartFlag = cols[8].ToInt();
        const int32_t id = quest->nQuestID;
        // A second row with the same ID would redirect the map to another question, so it fails
        // the load.
        if (m_mapEvoQuest.count(id)) {
            Log(LOG_ERROR, u"CPetManager::LoadPetEvoQuest() Error!! QuestID(%d) twice (line %d)\n", id,
                table.LineNumber());
            return false;
        }
        if (quest->nStartFlag == 1) {
            if (std::find(m_vecStartQuest.begin(), m_vecStartQuest.end(), id) != m_vecStartQuest.end()) return false;
            // The ID enters the start list in the same pass that puts its record into the map, so
            // a start question picked by GetFamiliarLev() can be found there.
            m_vecStartQuest.push_back(id);
        }
        // The pointer is taken before the move. Moving the unique_ptr changes the owner and not
        // the record's address, and growth of the vector does not move the records either, so the
        // map entry stays valid.
        m_mapEvoQuest[id] = quest.get();
        m_vecEvoQuest.push_back(std::move(quest));
        return true;
    });
    K_GUARD_END(u"CPetManager::LoadPetEvoQuest")
}

// ---- experience and main types --------------------------------------------------------

int CPetManager::LoadPetExpData() {
    // Keeps the rows in file order. GetLevMaxGetExp finds a level by its row position and does not
    // compare a level column, so the file needs one row per level from 1 upwards, without gaps.
    K_GUARD_BEGIN
    ClearPetExpInfo();
    const int32_t region = WorldTables::BaseTableRegion();
    CU16TableReader table(kLineUnits);
    if (CharacterTables::OpenRegionOrPlain(table, kPetExpRegion, kPetExpPath, region) != 0) {
        if (region != 0)
            Log(LOG_FATAL, u"CPetManager::LoadPetExpData() Error!! %s Region=%d\n", kPetExpPath, region);
        else
            Log(LOG_FATAL, u"CPetManager::LoadPetExpData() Error!! PetExpFileName\n");
        return -1;
    }
    return CharacterTables::ReadRows(table, [&] {
        KBasicString cols[kExpColumns + 1];
        const int32_t n = table.Split(cols, kExpColumns + 1);
        if (n != kExpColumns) {
            Log(LOG_FATAL, u"CPetManager::LoadPetExpData() Error!! nTokenCount(%d), PETEXPSIZE(%d) (line %d)\n", n,
                kExpColumns, table.LineNumber());
            return false;
        }
        auto row = std::make_unique<SPetExpData>();
        for (int32_t k = 0; k < kExpColumns; ++k) row->anValue[k] = cols[k].ToInt();
        m_vecExp.push_back(std::move(row));
        return true;
    });
    K_GUARD_END(u"CPetManager::LoadPetExpData")
}

int CPetManager::LoadPetMainTypeData() {
    // Turns rows of "type, pet list" round into one type per pet ID. A pet that no row lists keeps
    // 0, the same value as one listed under type 1. A pet listed twice gets the type of the later
    // row.
    K_GUARD_BEGIN
    std::fill(m_anMainType.begin(), m_anMainType.end(), 0);
    CU16TableReader table(kLineUnits);
    if (table.Open(kPetMainTypePath) != 0) {
        Log(LOG_FATAL, u"CPetManager::LoadPetMainTypeData() Error!! Can`t Find File[%s]\n", kPetMainTypePath);
        return -1;
    }
    return CharacterTables::ReadRows(table, [&] {
        KBasicString cols[kMainTypeColumns + 1];
        const int32_t n = table.Split(cols, kMainTypeColumns + 1);
        if (n != kMainTypeColumns) {
            Log(LOG_FATAL, u"CPetManager::LoadPetMainTypeData() Error!! nTokenCount(%d), PETMAINTYPESIZE(%d) (line %d)\n",
                n, kMainTypeColumns, table.LineNumber());
            return false;
        }
        const int32_t type = cols[0].ToInt();
        if (type > kMaxMainType) {
            Log(LOG_FATAL, u"CPetManager::LoadPetMainTypeData() ERROR PetMainType[%d] > ePetMainType_Max[%d] !!", type,
                kMaxMainType);
            return false;
        }
        if (type < 1) {
            Log(LOG_FATAL, u"CPetManager::LoadPetMainTypeData() ERROR PetMainType[%d] below 1 (line %d)\n", type,
                table.LineNumber());
            return false;
        }
        int32_t parts = 0;
        for (int32_t petId : ListOf(cols[2], u',', kMaxListParts, parts)) {
            if (petId < 0 || petId >= kPetIds) {
                Log(LOG_FATAL, u"CPetManager::LoadPetMainTypeData() ERROR PetID[%d] out of range (line %d)\n", petId,
                    table.LineNumber());
                return false;
            }
            // Types 1 to 5 of the file are stored as 0 to 4.
            m_anMainType[size_t(petId)] = type - 1;
        }
        return true;
    });
    K_GUARD_END(u"CPetManager::LoadPetMainTypeData")
}

// ---- look-ups -------------------------------------------------------------------------

const SPetLevelData* CPetManager::GetPetInfoByPetID(uint16_t petId, int32_t level) const {
    // Level 0 is read as level 1. The loader makes one kind per pet ID, so the search ends at the
    // first match, with null if that pet has no row for the level. The pointer refers to the
    // manager's own table and lasts until the pet data is cleared or loaded again.
    K_GUARD_BEGIN
    if (level == 0) level = 1;
    for (const std::unique_ptr<SPetKindData>& kind : m_vecPetKind) {
        if (kind->wPetID != petId) continue;
        for (const SPetLevelData& row : kind->vecLevel)
            if (int32_t(row.byLevel) == level) return &row;
        return nullptr;
    }
    return nullptr;
    K_GUARD_END(u"CPetManager::GetPetInfoByPetID")
}

std::vector<uint32_t> CPetManager::GetPetInfoByPetID(uint16_t petId) const {
    // Returns a copy of the skill list, which the caller may keep across a reload. An unknown pet
    // and a pet without skills both give an empty list.
    K_GUARD_BEGIN
    for (const std::unique_ptr<SPetKindData>& kind : m_vecPetKind)
        if (kind->wPetID == petId) return kind->vecSkillID;
    return {};
    K_GUARD_END(u"CPetManager::GetPetInfoByPetID")
}

int32_t CPetManager::GetMaxRankLevByPetID(uint16_t petId) const {
    K_GUARD_BEGIN
    for (const std::unique_ptr<SPetKindData>& kind : m_vecPetKind)
        if (kind->wPetID == petId) return kind->nMaxLevel;
    // -1 marks an unknown pet, so callers have to test for it before using the result as a level.
    return -1;
    K_GUARD_END(u"CPetManager::GetMaxRankLevByPetID")
}

int32_t CPetManager::GetMinRankLevByPetID(uint16_t petId) const {
    // Gives the level that LoadPetData took from the first row of the pet's run, or -1 for an
    // unknown pet.
    K_GUARD_BEGIN
    for (const std::unique_ptr<SPetKindData>& kind : m_vecPetKind)
        if (kind->wPetID == petId) return kind->nMinLevel;
    return -1;
    K_GUARD_END(u"CPetManager::GetMinRankLevByPetID")
}

int32_t CPetManager::GetLevMaxGetExp(int32_t level) const {
    // Level 3 reads the second value of the third row. A level below 1 or beyond the last row
    // gives 0.
    K_GUARD_BEGIN
    if (level <= 0 || level > int32_t(m_vecExp.size())) return 0;
    return m_vecExp[size_t(level - 1)]->anValue[1];
    K_GUARD_END(u"CPetManager::GetLevMaxGetExp")
}

const SPetHungerData* CPetManager::GetPetHungerData(int32_t rank, int32_t level) const {
    // The level counts from 0 here, as GetHungerLevByValue returns it, and the rank is tested
    // against the loaded size, so the call gives null before a load.
    K_GUARD_BEGIN
    if (rank < 0 || rank >= int32_t(m_vecHunger.size()) || level < 0 || level >= kHungerLevels) return nullptr;
    return m_vecHunger[size_t(rank)][size_t(level)].get();
    K_GUARD_END(u"CPetManager::GetPetHungerData")
}

const SPetFamiliarData* CPetManager::GetPetFamiliarData(int32_t rank, int32_t level) const {
    // Takes the level from 0, as GetFamiliarLevByValue returns it.
    K_GUARD_BEGIN
    if (rank < 0 || rank >= int32_t(m_vecFamiliar.size()) || level < 0 || level >= kFamiliarLevels) return nullptr;
    return m_vecFamiliar[size_t(rank)][size_t(level)].get();
    K_GUARD_END(u"CPetManager::GetPetFamiliarData")
}

int32_t CPetManager::GetHungerLevByValue(uint16_t hunger) {
    // The thresholds fall and the first one reached wins, so a higher value gives a lower level:
    // 9500 gives 0, 8000 misses 9500 and 8500 and gives 2, and 1499 gives 6. The threshold 0
    // catches what is left.
    K_GUARD_BEGIN
    static constexpr uint16_t kThreshold[kHungerLevels] = {9500, 8500, 7500, 5000, 3000, 1500, 0};
    for (int32_t i = 0; i < kHungerLevels; ++i)
        if (hunger >= kThreshold[i]) return i;
    return kHungerLevels - 1;
    K_GUARD_END(u"CPetManager::GetHungerLevByValue")
}

int32_t CPetManager::GetFamiliarLevByValue(uint16_t familiarity) {
    // The bounds are exclusive, unlike the hunger thresholds: 9001 gives 0, but 9000 gives 1. A
    // value of 3000 or less gives 4.
    if (familiarity > 9000) return 0;
    if (familiarity > 7500) return 1;
    if (familiarity > 5500) return 2;
    if (familiarity > 3000) return 3;
    return 4;
}

const SPetEvoQuestData* CPetManager::GetFamiliarLev() const {
    // Picks a start question at random for a new pet test. Null means that no row was flagged as a
    // start.
    K_GUARD_BEGIN
    if (m_vecStartQuest.empty()) return nullptr;
    const int32_t count = int32_t(m_vecStartQuest.size());
    int32_t n = s_pfnRandomIndex ? s_pfnRandomIndex(count) : 0;
    // The index comes through a replaceable function, so it is checked again and falls back to the
    // first start question.
    if (n < 0 || n >= count) n = 0;
    return GetFamiliarLev(m_vecStartQuest[size_t(n)]);
    K_GUARD_END(u"CPetManager::GetFamiliarLev")
}

const SPetEvoQuestData* CPetManager::GetFamiliarLev(int32_t questId) const {
    // Finds a question by its ID. An ID that no row defines gives null; the loader does not check
    // that the follow-up IDs in a row exist, so callers have to handle that.
    K_GUARD_BEGIN
    auto it = m_mapEvoQuest.find(questId);
    return it == m_mapEvoQuest.end() ? nullptr : it->second;
    K_GUARD_END(u"CPetManager::GetFamiliarLev")
}
