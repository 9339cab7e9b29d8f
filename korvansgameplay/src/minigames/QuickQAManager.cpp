/*
 * Loads the quick question-and-answer tables and deals out questions with four shuffled answers.
 * Init clears everything, then reads scores, translated texts and questions, in that order,
 * because questions keep pointers into the text table instead of copies. GenerateQuestion draws
 * from the loaded questions, holds recently used ones back, and fills the single m_Current record
 * that it returns, so a later call overwrites the earlier result. GetScorebyRemainSeconds turns
 * the seconds left into points from the score table.
 */
#include "minigames/QuickQAManager.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "base/WorldTables.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "minigames/LittleGameTables.h"

REGISTER_KSINGLETON(CQuickQAManager);

using LittleGameTables::Clamp32;
using LittleGameTables::DrawIndex;
using LittleGameTables::ReadWideInt;

namespace {

// Line buffer sizes are in 16-bit units, not bytes; a table line too long for its buffer makes the
// load fail.
constexpr int kScoreLineUnits = 1024;     // 2048 bytes
constexpr int kTransLineUnits = 2048;     // 4096 bytes
constexpr int kQuestionLineUnits = 1048;  // 2096 bytes

// The enable column of a row for the open version (-1: every row, -2: none).
int32_t EnableColumn(int32_t openVersion, int32_t region) {
    // Each region owns three neighbouring columns, one per version step. For region 2, version 3
    // reads column 8, version 4 column 9, and versions 5 and 6 column 10.
    switch (openVersion) {
    case 1:
    case 2: return -1;
    case 3: return 2 + 3 * region;
    case 4: return 3 + 3 * region;
    case 5:
    case 6: return 4 + 3 * region;
    default: return -2;
    }
}

}  // namespace

// Both ID tables get their full size here and keep it, since lookups and loaders index them
// directly by ID. Clear therefore empties the slots and never shrinks the vectors.
CQuickQAManager::CQuickQAManager() : m_vecTrans(kIdSlots), m_vecByID(kIdSlots, nullptr) {}

void CQuickQAManager::Clear() {
    K_GUARD_BEGIN
    m_wAnswerTime = 0;
    m_vecScore.clear();
    for (auto& text : m_vecTrans) text.reset();
    // These lists and m_vecByID hold plain pointers to records owned by m_vecAllQuestion, so all
    // three must be emptied together.
    for (auto& list : m_avecType) list.clear();
    m_vecAllQuestion.clear();
    std::fill(m_vecByID.begin(), m_vecByID.end(), nullptr);
    m_Current = SQuickQACurrent{};
    m_wRepeatGap = 0;
    K_GUARD_END(u"CQuickQAManager::Clear")
}

void CQuickQAManager::Destroy() {
    K_GUARD_BEGIN
    Clear();
    DeleteSelf();
    K_GUARD_END(u"CQuickQAManager::Destroy")
}

// The region number itself serves as the column index in the score table and as the base for the
// enable column; -1 tells the loader to give up.
int32_t CQuickQAManager::RegionColumn(const char16_t* table) const {
    K_GUARD_BEGIN
    const int32_t region = WorldTables::Region();
    if (region < 0 || region > kMaxRegion) {
        WorldTables::Log(LOG_ERROR, u"CQuickQAManager::Init() file[%s] has no column for Region=%d (0-%d)\n", table, region,
                         kMaxRegion);
        return -1;
    }
    return region;
    K_GUARD_END(u"CQuickQAManager::RegionColumn")
}

int CQuickQAManager::Init() {
    K_GUARD_BEGIN
    Clear();
    // The chain stops at the first failure, so later tables are not read. Rows loaded before the
    // failure stay in place until the next Clear.
    if (LoadScoreStandard() != 0 || LoadTranslation() != 0 || LoadQuestion() != 0) return -1;
    // Half the pool is the number of draws a used question sits out. With 11 questions the gap is
    // 5, so at most 5 are held back and there is always something to draw; a single question has
    // gap 0 and may repeat at once.
    m_wRepeatGap = uint16_t(m_vecAllQuestion.size() / 2);
    return 0;
    K_GUARD_END(u"CQuickQAManager::Init")
}

int CQuickQAManager::LoadScoreStandard() {
    K_GUARD_BEGIN
    m_wAnswerTime = 0;
    m_vecScore.clear();
    const int32_t region = RegionColumn(kScorePath);
    if (region < 0) return -1;
    CU16TableReader table(kScoreLineUnits);
    if (table.Open(kScorePath) != 0) {
        WorldTables::Log(LOG_ERROR, u"CQuickQAManager::LoadScoreStandard error ... file name = %s\n", kScorePath);
        return -1;
    }
    bool first = true;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        KBasicString cols[kScoreColumns + 1];
        // The spare cell leaves room for one column too many, so that an overlong row can be told
        // from a correct one.
        const int count = table.Split(cols, kScoreColumns + 1);
        if (count != kScoreColumns) {
            WorldTables::Log(LOG_ERROR,
                             u"CQuickQAManager::LoadScoreStandard() 快問快答 計分標準表格欄位數不合 Column=%d, Correct Column=%d\n",
                             count, kScoreColumns);
            return -1;
        }
        const int32_t value = cols[region].ToInt();
        // The first row holds the answer time; the rows after it are scores whose position is the
        // number of seconds left, starting at 0. Row order in the table therefore matters.
        if (first) {
            m_wAnswerTime = uint16_t(value);
            first = false;
        } else {
            m_vecScore.push_back(uint8_t(value));
        }
    }
    // A negative result is a failed read, while a positive one just ends the loop as the normal
    // end of the table.
    if (rc < 0) {
        WorldTables::Log(LOG_ERROR, u"CQuickQAManager::LoadScoreStandard() file[%s], wszBuff is too short, nReadLen = %d\n",
                         kScorePath, table.LineLength());
        return -1;
    }
    // A table with only its first row fails too, because there would be no score to look up.
    return m_wAnswerTime != 0 && !m_vecScore.empty() ? 0 : -1;
    K_GUARD_END(u"CQuickQAManager::LoadScoreStandard")
}

int CQuickQAManager::LoadTranslation() {
    K_GUARD_BEGIN
    for (auto& text : m_vecTrans) text.reset();
    const int32_t region = WorldTables::Region(), language = WorldTables::Language();
    KBasicString path;
    path.sprintf(kTransPathFormat, region, language, region);
    CU16TableReader table(kTransLineUnits);
    if (table.Open(path.c_str()) != 0) {
        WorldTables::Log(LOG_ERROR, u"CQuickQAManager::LoadTranslation error ... file name = %s\n", path);
        return -1;
    }
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        KBasicString cols[kTransColumns + 1];
        const int count = table.Split(cols, kTransColumns + 1);
        if (count != kTransColumns) {
            WorldTables::Log(LOG_ERROR,
                             u"CQuickQAManager::LoadScoreStandard() 快問快答 翻譯表格欄位數不合 Column=%d, Correct Column=%d\n",
                             count, kTransColumns);
            return -1;
        }
        const int64_t id = ReadWideInt(cols[0]);
        // Text IDs start at 1, unlike question IDs: question 0 uses texts 1 to 9, so nothing
        // refers to text 0.
        if (id < 1 || id > kIdSlots - 1) {
            WorldTables::Log(LOG_DEBUG, u"CQuickQAManager::LoadScoreStandard() 快問快答 翻譯表格 ID = %d, 正確 1 ~ %d\n",
                             Clamp32(id), kIdSlots);
            return -1;
        }
        // An occupied slot is what reveals a duplicate, which is why the slots are emptied at the
        // start of the load.
        if (m_vecTrans[size_t(id)]) {
            WorldTables::Log(LOG_DEBUG, u"CQuickQAManager::LoadScoreStandard() 快問快答 翻譯表格 重複ID = %d\n", int32_t(id));
            return -1;
        }
        // Each text has its own allocation whose address stays put, as questions and the current
        // answers point straight at it until the slot is reset.
        m_vecTrans[size_t(id)] = std::make_unique<KBasicString>(cols[1]);
    }
    if (rc < 0) {
        WorldTables::Log(LOG_ERROR, u"CQuickQAManager::LoadTranslation() file[%s], wszBuff is too short, nReadLen = %d\n", path,
                         table.LineLength());
        return -1;
    }
    return 0;
    K_GUARD_END(u"CQuickQAManager::LoadTranslation")
}

// Returns null for an ID out of range as well as for one without a text, so LoadQuestion can probe
// IDs freely.
const KBasicString* CQuickQAManager::GetTranslation(uint32_t id) const {
    K_GUARD_BEGIN
    return id < uint32_t(kIdSlots) ? m_vecTrans[id].get() : nullptr;
    K_GUARD_END(u"CQuickQAManager::GetTranslation")
}

const SQuickQAQuestion* CQuickQAManager::GetQuestionByID(uint32_t id) const {
    K_GUARD_BEGIN
    return id < uint32_t(kIdSlots) ? m_vecByID[id] : nullptr;
    K_GUARD_END(u"CQuickQAManager::GetQuestionByID")
}

int CQuickQAManager::LoadQuestion() {
    K_GUARD_BEGIN
    std::fill(m_vecByID.begin(), m_vecByID.end(), nullptr);
    const int32_t region = RegionColumn(kQuestionPath);
    if (region < 0) return -1;
    const int32_t enableColumn = EnableColumn(WorldTables::OpenVersion(), region);
    CU16TableReader table(kQuestionLineUnits);
    if (table.Open(kQuestionPath) != 0) {
        WorldTables::Log(LOG_ERROR, u"CQuickQAManager::LoadQuestion error ... file name = %s\n", kQuestionPath);
        return -1;
    }
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        KBasicString cols[kQuestionColumns + 1];
        const int count = table.Split(cols, kQuestionColumns + 1);
        if (count != kQuestionColumns) {
            WorldTables::Log(LOG_ERROR,
                             u"CQuickQAManager::LoadQuestion() 快問快答 題目表格欄位數不合 Column=%d, Correct Column=%d\n", count,
                             kQuestionColumns);
            return -1;
        }
        const int64_t id = ReadWideInt(cols[0]);
        if (id < 0 || id > kIdSlots - 1) {
            WorldTables::Log(LOG_DEBUG, u"CQuickQAManager::LoadQuestion() 快問快答 題目表格 ID = %d, 正確 0 ~ %d\n", Clamp32(id),
                             kIdSlots);
            return -1;
        }
        if (m_vecByID[size_t(id)]) {
            WorldTables::Log(LOG_DEBUG, u"CQuickQAManager::LoadQuestion() 快問快答 題目表格 重複ID = %d\n", int32_t(id));
            return -1;
        }
        const int64_t type = ReadWideInt(cols[1]);
        if (type < 0 || type > kTypes - 1) {
            WorldTables::Log(LOG_DEBUG, u"CQuickQAManager::LoadQuestion() 快問快答 題目表格 題目類型 = %d, 正確 0 ~ %d\n",
                             Clamp32(type), kTypes - 1);
            return -1;
        }
        // Rows not enabled for this version and region are skipped only after their ID and type
        // were checked, so a bad value there still fails the load. They never enter m_vecByID, so
        // the duplicate test compares enabled rows only.
        if (enableColumn == -2) continue;
        if (enableColumn >= 0 && !ParseBoolString(cols[enableColumn])) continue;
        auto question = std::make_unique<SQuickQAQuestion>();
        question->wID = uint16_t(id);
        question->nType = int32_t(type);
        // A question's texts are found by its ID times ten: question 12 has its wording in text
        // 121, the correct answer in 122 and wrong answers in 123 to 129.
        const int64_t base = id * 10;
        // The cap at kIdSlots turns any larger ID into one GetTranslation answers with null, so it
        // ends in the missing-text error below.
        question->pQuestion = GetTranslation(uint32_t(std::min<int64_t>(base + 1, kIdSlots)));
        question->pCorrect = GetTranslation(uint32_t(std::min<int64_t>(base + 2, kIdSlots)));
        // Gaps among the wrong answers are allowed; only texts that exist are collected.
        for (int64_t k = base + 3; k <= base + 9 && k < kIdSlots; ++k)
            if (const KBasicString* text = GetTranslation(uint32_t(k))) question->vecWrong.push_back(text);
        if (!question->pQuestion || !question->pCorrect) {
            WorldTables::Log(LOG_DEBUG,
                             u"CQuickQAManager::LoadQuestion() 快問快答 題目表格 沒有題目[%d] 或正確答案[%d], ID = %d\n",
                             Clamp32(base + 1), Clamp32(base + 2), int32_t(id));
            return -1;
        }
        // One question short of wrong answers fails the whole load, since GenerateQuestion has to
        // draw three different ones.
        if (question->vecWrong.size() < size_t(kMinWrongAnswers)) {
            WorldTables::Log(LOG_DEBUG, u"CQuickQAManager::LoadQuestion() 快問快答 題目表格 答案數不足 ID = %d, 答案數[%d] < 3\n",
                             int32_t(id), int32_t(question->vecWrong.size()));
            return -1;
        }
        // The raw pointer is taken before the move empties the unique_ptr; it stays valid when the
        // vector grows, because only the owning pointers are moved.
        SQuickQAQuestion* record = question.get();
        m_vecAllQuestion.push_back(std::move(question));
        m_vecByID[size_t(id)] = record;
        m_avecType[size_t(type)].push_back(record);
    }
    if (rc < 0) {
        WorldTables::Log(LOG_ERROR, u"CQuickQAManager::LoadQuestion() file[%s], wszBuff is too short, nReadLen = %d\n",
                         kQuestionPath, table.LineLength());
        return -1;
    }
    return 0;
    K_GUARD_END(u"CQuickQAManager::LoadQuestion")
}

const SQuickQACurrent* CQuickQAManager::GenerateQuestion() {
    K_GUARD_BEGIN
    m_Current = SQuickQACurrent{};
    std::vector<SQuickQAQuestion*> candidates;
    for (const auto& question : m_vecAllQuestion) {
        // Every call counts all held questions down by one. A question drawn with gap 5 is passed
        // over in the next five calls, including the one that brings it to 0, and can be drawn
        // again in the sixth.
        if (question->wRepeatCountdown > 0) {
            --question->wRepeatCountdown;
            continue;
        }
        candidates.push_back(question.get());
    }
    if (candidates.empty()) return nullptr;
    SQuickQAQuestion* chosen = candidates[DrawIndex(candidates.size())];
    m_Current.pQuestion = chosen;
    // Answer 0 is the correct one at all times; only abyOrder is shuffled, so the place of an
    // answer must be read through it.
    m_Current.apAnswer[0] = chosen->pCorrect;
    chosen->wRepeatCountdown = m_wRepeatGap;
    if (chosen->vecWrong.size() < size_t(kMinWrongAnswers)) return nullptr;
    // Drawing works on a copy and erases each pick, so no wrong answer comes twice and the
    // question keeps its full list for later draws.
    std::vector<const KBasicString*> wrong = chosen->vecWrong;
    for (size_t a = 1; a < 4; ++a) {
        const size_t i = DrawIndex(wrong.size());
        m_Current.apAnswer[a] = wrong[i];
        wrong.erase(wrong.begin() + std::ptrdiff_t(i));
    }
    // Swapping entry 0 with a random entry only rearranges the order and never loses an index.
    // From 0,1,2,3, draws of 2 and then 1 give 2,1,0,3 and then 1,2,0,3; a draw of 0 changes
    // nothing.
    for (int swap = 0; swap < 5; ++swap)
        std::swap(m_Current.abyOrder[0], m_Current.abyOrder[size_t(uint32_t(LittleGameTables::Rand())) % 4]);
    return &m_Current;
    K_GUARD_END(u"CQuickQAManager::GenerateQuestion")
}

uint8_t CQuickQAManager::GetScorebyRemainSeconds(uint16_t secondsLeft) const {
    K_GUARD_BEGIN
    if (m_vecScore.empty()) return 0;
    // More seconds than the table covers earn the last score: with 11 entries, 15 seconds left
    // reads entry 10. The empty test above must stay first, as size() - 1 would wrap round on an
    // empty table.
    return m_vecScore[std::min<size_t>(secondsLeft, m_vecScore.size() - 1)];
    K_GUARD_END(u"CQuickQAManager::GetScorebyRemainSeconds")
}
