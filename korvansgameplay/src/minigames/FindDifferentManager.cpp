#include "minigames/FindDifferentManager.h"

#include <algorithm>
#include <climits>

#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "core/KException.h"
#include "files/FileIO.h"
#include "minigames/LittleGameTables.h"

REGISTER_KSINGLETON(CFindDifferentManager);

using LittleGameTables::Clamp32;
using LittleGameTables::DrawIndex;
using LittleGameTables::ReadWideInt;

namespace {

// "A,B" as exactly two integers.
bool ReadSpotPair(const KBasicString& cell, int32_t& first, int32_t& second) {
    KBasicString parts[3];
    if (KParseWideStringToToken(cell.c_str(), parts, u',', 3) != 2) return false;
    first = parts[0].ToInt();
    second = parts[1].ToInt();
    return true;
}

}  // namespace

void CFindDifferentManager::ClearStageData() { m_StageData = SFindDifferentStageData{}; }

void CFindDifferentManager::Clear() {
    K_GUARD_BEGIN
    m_vecStage.clear();
    m_mapQuestion.clear();
    ClearStageData();
    m_byMaxDifferentCount = 5;
    K_GUARD_END(u"CFindDifferentManager::Clear")
}

int CFindDifferentManager::Init() {
    K_GUARD_BEGIN
    Clear();
    int rc = 0;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLELGFINDDIFFERENT)) {
        if (LoadGameStage() != 0 || LoadGameQuestion() != 0) rc = -1;
    }
    m_wCoolDownStages = uint16_t(m_mapQuestion.size() / 2);
    return rc;
    K_GUARD_END(u"CFindDifferentManager::Init")
}

void CFindDifferentManager::Destroy() {
    K_GUARD_BEGIN
    Clear();
    DeleteSelf();
    K_GUARD_END(u"CFindDifferentManager::Destroy")
}

int CFindDifferentManager::GetGameStageParserToken(SFindDifferentStage& row, const KBasicString* cols) {
    K_GUARD_BEGIN
    // The count is checked as written: 266 must not pass as 10.
    const int64_t count = ReadWideInt(cols[6]);
    row.wStage = uint16_t(cols[0].ToInt());
    row.fTimeLimit = float(LittleGameTables::ReadWideDouble(cols[1]));
    row.wQuickTime = uint16_t(cols[3].ToInt());
    row.byHintChance = uint8_t(cols[4].ToInt());
    row.fWarningTime = float(LittleGameTables::ReadWideDouble(cols[5]));
    row.wFindScore = uint16_t(cols[7].ToInt());
    row.wMissScore = uint16_t(cols[8].ToInt());
    row.wTimeScore = uint16_t(cols[9].ToInt());
    if (count > kMaxDifferentCount || count < 0) {
        WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::GetGameStageParserToken error! byDifferentCount[%d] > Max[%d]\n",
                         Clamp32(count), kMaxDifferentCount);
        return -1;
    }
    row.byDifferentCount = uint8_t(count);
    return 0;
    K_GUARD_END(u"CFindDifferentManager::GetGameStageParserToken")
}

int CFindDifferentManager::LoadGameStage() {
    K_GUARD_BEGIN
    CU16TableReader table(kLineUnits);
    if (table.Open(kStagePath) != 0) {
        WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::LoadGameStage error ... file name = %s\n", kStagePath);
        return -1;
    }
    int32_t previous = 0;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        KBasicString cols[kStageColumns + 1];
        const int count = table.Split(cols, kStageColumns + 1);
        if (count != kStageColumns) {
            WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::LoadGameStage() Column=%d, Correct Column=%d\n", count,
                             kStageColumns);
            return -1;
        }
        auto row = std::make_unique<SFindDifferentStage>();
        if (GetGameStageParserToken(*row, cols) != 0) {
            WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::GetGameStageParserToken() Error! [%d]\n",
                             int32_t(row->wStage));
            return -1;
        }
        const int32_t stage = row->wStage;
        if (previous >= stage) {
            WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::GetGameStageParserToken() Stage=%d, nMaxStage=%d\n", stage,
                             previous);
            return -1;
        }
        if (m_vecStage.empty() && stage != 1) {
            WorldTables::Log(LOG_ERROR,
                             u"CFindDifferentManager::GetGameStageParserToken() Stage=%d, 第一筆關卡等級設定必須為1\n", stage,
                             previous);
            return -1;
        }
        previous = stage;
        m_byMaxDifferentCount = std::max(m_byMaxDifferentCount, row->byDifferentCount);
        m_vecStage.push_back(std::move(row));
    }
    if (rc < 0) {
        WorldTables::Log(LOG_ERROR,
                         u"CFindDifferentManager::LoadGameStage() file[%s], wszBuff is too short, nReadLen = %d\n",
                         kStagePath, table.LineLength());
        return -1;
    }
    if (m_vecStage.empty()) {
        auto row = std::make_unique<SFindDifferentStage>();
        *row = {1, 90.0f, 0, 0, 15.0f, 5, 100, 50, 0};
        m_vecStage.push_back(std::move(row));
    }
    return 0;
    K_GUARD_END(u"CFindDifferentManager::LoadGameStage")
}

SFindDifferentQuestion* CFindDifferentManager::FindQuestion(int32_t number) {
    K_GUARD_BEGIN
    if (number < 0 || number > UINT16_MAX) return nullptr;
    auto it = m_mapQuestion.find(uint16_t(number));
    return it == m_mapQuestion.end() ? nullptr : it->second.get();
    K_GUARD_END(u"CFindDifferentManager::FindQuestion")
}

const SFindDifferentQuestion* CFindDifferentManager::GetQuestionBase(uint16_t id) const {
    K_GUARD_BEGIN
    auto it = m_mapQuestion.find(uint16_t(id / 100));
    return it == m_mapQuestion.end() ? nullptr : it->second.get();
    K_GUARD_END(u"CFindDifferentManager::GetQuestionBase")
}

int CFindDifferentManager::LoadGameQuestion() {
    K_GUARD_BEGIN
    CU16TableReader table(kLineUnits);
    if (table.Open(kQuestionPath) != 0) {
        WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::LoadGameQuestion error ... file name = %s\n", kQuestionPath);
        return -1;
    }
    SFindDifferentQuestion* current = nullptr;
    int rc;
    while ((rc = table.ReadLine()) == 0) {
        KBasicString cols[kQuestionColumns + 1];
        const int count = table.Split(cols, kQuestionColumns + 1);
        if (count != kQuestionColumns) {
            WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::LoadGameQuestion() Column=%d, Correct Column=%d\n", count,
                             kQuestionColumns);
            return -1;
        }
        // Spot ids are checked as written: question numbers run from 1 to
        // 655, so an id below 100 (question 0) or past 65599 is refused.
        const int64_t spotId = ReadWideInt(cols[0]);
        if (spotId < 100 || spotId > int64_t(kMaxQuestionID) * 100 + 99) {
            WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::LoadGameQuestion() ERROR!! ID=%d outside 100-%d, file=%s\n",
                             Clamp32(spotId), kMaxQuestionID * 100 + 99, kQuestionPath);
            return -1;
        }
        const uint16_t id = uint16_t(spotId);
        const uint16_t number = uint16_t(id / 100);
        if (current && current->wQuestionID == number) {
            if (current->mapSpot.count(id)) {
                WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::LoadGameQuestion() ERROR!! ID repeat  ID=%d, file=%s\n",
                                 int32_t(id), kQuestionPath);
                return -1;
            }
        } else {
            if (m_mapQuestion.count(number)) {
                WorldTables::Log(LOG_ERROR,
                                 u"CFindDifferentManager::LoadGameQuestion() ERROR!! 相同底圖需放在同一區段 ID=%d, file=%s\n",
                                 int32_t(id), kQuestionPath);
                return -1;
            }
            auto question = std::make_unique<SFindDifferentQuestion>();
            question->wQuestionID = number;
            question->strBasePicture = cols[2];
            current = question.get();
            m_mapQuestion[number] = std::move(question);
        }
        auto spot = std::make_unique<SFindDifferentSpot>();
        spot->wSpotID = id;
        spot->byMinStage = uint8_t(cols[3].ToInt());
        spot->strPicture = cols[4];
        if (!ReadSpotPair(cols[5], spot->nX, spot->nY)) {
            WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::LoadGameQuestion() ERROR!!   X,Y  ID=%d, file=%s\n",
                             int32_t(id), kQuestionPath);
            return -1;
        }
        if (!ReadSpotPair(cols[6], spot->nWidth, spot->nHeight)) {
            WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::LoadGameQuestion() ERROR!!   W,H  ID=%d, file=%s\n",
                             int32_t(id), kQuestionPath);
            return -1;
        }
        current->mapSpot[id] = std::move(spot);
    }
    if (rc < 0) {
        WorldTables::Log(LOG_ERROR,
                         u"CFindDifferentManager::LoadGameQuestion() file[%s], wszBuff is too short, nReadLen = %d\n",
                         kQuestionPath, table.LineLength());
        return -1;
    }
    bool failed = false;
    auto check = [&](const KBasicString& name) {
        KBasicString package, object;
        LittleGameTables::SplitResourceName(name, package, object);
        if (!LittleGameTables::MaterialExists(package, object)) {
            WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::LoadGameQuestion() ERROR!!   Resource [%s.%s]  not existed\n",
                             package, object);
            failed = true;
        }
    };
    for (const auto& [number, question] : m_mapQuestion) {
        check(question->strBasePicture);
        for (const auto& [id, spot] : question->mapSpot) check(spot->strPicture);
        if (question->mapSpot.size() < m_byMaxDifferentCount) {
            WorldTables::Log(LOG_ERROR, u"CFindDifferentManager::LoadGameQuestion() ERROR!!   DifferentCount[%d] < Min[%d]\n",
                             int32_t(question->mapSpot.size()), int32_t(m_byMaxDifferentCount));
            failed = true;
        }
    }
    return failed ? -1 : 0;
    K_GUARD_END(u"CFindDifferentManager::LoadGameQuestion")
}

int CFindDifferentManager::GenerateStage(uint16_t stage) {
    K_GUARD_BEGIN
    ClearStageData();
    for (auto it = m_vecStage.rbegin(); it != m_vecStage.rend(); ++it) {
        if ((*it)->wStage <= stage) {
            m_StageData.pStage = it->get();
            break;
        }
    }
    if (!m_StageData.pStage) return -1;
    std::vector<SFindDifferentQuestion*> candidates;
    for (auto& [number, question] : m_mapQuestion) {
        if (question->wCoolDown != 0) {
            --question->wCoolDown;
            continue;
        }
        candidates.push_back(question.get());
    }
    if (candidates.empty()) return -1;
    SFindDifferentQuestion* chosen = candidates[DrawIndex(candidates.size())];
    if (m_bDebugQuestion)
        if (SFindDifferentQuestion* debug = FindQuestion(m_nDebugQuestionID)) chosen = debug;
    chosen->wCoolDown = m_wCoolDownStages;
    m_StageData.pQuestion = chosen;

    const size_t wanted = m_StageData.pStage->byDifferentCount;
    std::vector<const SFindDifferentSpot*> spots;
    for (const auto& [id, spot] : chosen->mapSpot)
        if (spot->byMinStage <= stage) spots.push_back(spot.get());
    if (spots.size() < wanted) {
        if (chosen->mapSpot.size() < wanted) return -1;
        spots.clear();
        for (const auto& [id, spot] : chosen->mapSpot) spots.push_back(spot.get());
    }
    auto draw = [&](std::vector<std::shared_ptr<SFindDifferentPick>>& into, size_t count, bool flagged) {
        for (size_t n = 0; n < count && !spots.empty(); ++n) {
            const size_t i = DrawIndex(spots.size());
            auto pick = std::make_shared<SFindDifferentPick>();
            pick->pSpot = spots[i];
            if (flagged && (LittleGameTables::Rand() & 1)) pick->byFlags |= 2;
            into.push_back(std::move(pick));
            spots.erase(spots.begin() + std::ptrdiff_t(i));
        }
    };
    draw(m_StageData.vecSpot, std::min(wanted, spots.size()), true);
    const size_t decoys = std::min<size_t>(size_t(LittleGameTables::Rand() % (kMaxDecoys + 1)), spots.size());
    draw(m_StageData.vecDecoy, decoys, false);
    return 0;
    K_GUARD_END(u"CFindDifferentManager::GenerateStage")
}

void CFindDifferentManager::SetDebugQuestionID(int32_t questionId) {
    K_GUARD_BEGIN
    if (questionId != -1 && questionId >= 0 && questionId <= kMaxQuestionID &&
        GetQuestionBase(uint16_t(questionId * 100))) {
        m_nDebugQuestionID = questionId;
        m_bDebugQuestion = 1;
    } else {
        m_nDebugQuestionID = -1;
        m_bDebugQuestion = 0;
    }
    K_GUARD_END(u"CFindDifferentManager::SetDebugQuestionID")
}
