/*
 * Loads the AI command table into records, grouped by event id, and finds them again by event
 * index within such a group. Init clears the old records, reads the base table and then lets the
 * region's extension table overwrite records that already exist. The base table is required and
 * the extension is optional. The manager owns the records, so a pointer from GetAIAction lasts
 * until the next ClearTactics, which Init also calls.
 */
#include "skills/AIModuleManager.h"

#include "core/KException.h"
#include "files/FileIO.h"
#include "skills/SkillTables.h"

REGISTER_KSINGLETON(CAIModuleManager);

using namespace SkillTables;

namespace {
constexpr const char16_t* kAICmdPath = u"..\\RiriData\\Common2\\AICmd.KDat";
constexpr const char16_t* kAISource = u"src\\AIModuleManager";
}  // namespace

CAIModuleManager::~CAIModuleManager() { ClearTactics(); }

// Emptying each list after the deletes makes a repeated call harmless, as when the destructor runs
// after Destroy.
void CAIModuleManager::ClearTactics() {
    K_GUARD_BEGIN
    for (KVector<STacticAI*>& list : m_vecTactic) {
        for (STacticAI* tactic : list) delete tactic;
        list.Resize(0);
    }
    K_GUARD_END(u"CAIModuleManager::ClearTactics")
}

void CAIModuleManager::Destroy() {
    K_GUARD_BEGIN
    ClearTactics();
    DeleteSelf();
    K_GUARD_END(u"CAIModuleManager::Destroy")
}

// The event id picks the list and is range-checked first, since it indexes m_vecTactic directly.
// On failure the result is -1 and out is null.
int CAIModuleManager::GetAIAction(int32_t eventIndex, int32_t eventId, STacticAI*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    if (eventId < 0 || eventId >= kEventCount) return -1;
    for (STacticAI* tactic : m_vecTactic[eventId])
        if (tactic->nAIEventIndex == eventIndex) {
            out = tactic;
            return 0;
        }
    return -1;
    K_GUARD_END(u"CAIModuleManager::GetAIAction")
}

// Fills a record from one row, reading the columns strictly in order: 3-8 are conditions, 9-14
// values, 15-19 the action fields, and the number lists start at 20. With overwrite set, the row
// must carry the index the record already has, otherwise the record stays untouched and -1 comes
// back.
int CAIModuleManager::GetParserToken(STacticAI* t, const KBasicString* cols, int overwrite) {
    K_GUARD_BEGIN
    const int32_t index = int16_t(Int(cols[0]));
    if (overwrite && index != t->nAIEventIndex) return -1;
    t->nAIEventIndex = index;
    int consumed = 3;  // columns 0-2 (column 1 unread, 2 files the record)
    for (int i = 0; i < 6; ++i) t->sCondition[i] = int16_t(Int(cols[consumed++]));
    for (int i = 0; i < 6; ++i) t->sValue[i] = int16_t(Int(cols[consumed++]));
    t->wActionValue1 = int16_t(Int(cols[consumed++]));
    t->byActionType = uint8_t(Int(cols[consumed++]));
    t->wActionValue2 = int16_t(Int(cols[consumed++]));
    t->wActionValue3 = int16_t(Int(cols[consumed++]));
    t->byActionFlag = uint8_t(Int(cols[consumed++]));
    for (KVector<uint16_t>& list : t->vecActionList) {
        KVector<int32_t> values;
        ReadIntList(cols[consumed++], u',', 24, values);
        list.Resize(0);
        // Just the values at even positions are kept: "5,1,8,2" gives 5 and 8. The list was
        // emptied first, so an overwrite replaces the old entries and does not add to them.
        for (int32_t i = 0; i < values.Count(); i += 2) list.PushBack(uint16_t(values[i]));
    }
    // Ties the reads above to kColumns: a column added or removed in one place has to change in
    // the other too.
    if (consumed != kColumns) K_FATAL_ASSERT(kAISource, 211, u"");
    return 0;
    K_GUARD_END(u"CAIModuleManager::GetParserToken")
}

int CAIModuleManager::Init() {
    K_GUARD_BEGIN
    ClearTactics();
    CU16TableReader table(kLineUnits);
    if (OpenBaseTable(table, kAICmdPath) != 0) {
        if (BaseTableRegion() == 0)
            Log(LOG_ERROR, u"CAIModuleManager::Init() Open AICmd.KDat error\n");
        else
            Log(LOG_ERROR, u"CAIModuleManager::Init() open file %s  Region=%d error...\n", kAICmdPath,
                BaseTableRegion());
        return -1;
    }
    KBasicString cols[kColumns];
    int32_t lastIndex = 0;
    const int rc = WorldTables::ReadLines(table, [&] {
        if (table.Split(cols, kColumns) < kColumns) K_FATAL_ASSERT(kAISource, 82, u"???AICMD.dat");
        const int32_t eventId = Int(cols[2]);
        // Only the event ids 0-82 have a list.
        if (eventId < 0 || eventId >= kEventCount) {
            Log(LOG_ERROR, u"CAIModuleManager::Init() nAIEventIndex=%d nEventID=%d has no list (0-%d)\n",
                Int(cols[0]), eventId, kEventCount - 1);
            return false;
        }
        auto* tactic = new STacticAI;
        GetParserToken(tactic, cols, 0);
        // Indexes must rise strictly through the whole file, not just within one event: after 12,
        // another 12 or an 11 is fatal. As lastIndex starts at 0, the first index must be at least
        // 1. The record is in no list yet, so it is deleted here.
        if (tactic->nAIEventIndex <= lastIndex) {
            Log(LOG_DEBUG, u"CAIModuleManager::Init() error nAIEventIndex=%d\n", tactic->nAIEventIndex);
            delete tactic;
            K_FATAL_ASSERT(kAISource, 103, u"Fatal error!!");
        }
        lastIndex = tactic->nAIEventIndex;
        m_vecTactic[eventId].PushBack(tactic);
        return true;
    });
    // Records filed before the failure stay in their lists until the next ClearTactics.
    if (rc != 0) return -1;
    return LoadAICmdExtendData();
    K_GUARD_END(u"CAIModuleManager::Init")
}

// Changes existing records and creates none: a row whose index and event id are not in the base
// table is refused. A file that cannot be opened gives a warning and 0, so Init still succeeds.
// Here too the indexes must rise strictly.
int CAIModuleManager::LoadAICmdExtendData() {
    K_GUARD_BEGIN
    CU16TableReader table(kLineUnits);
    const KBasicString path = MakeExtensionTablePath(kAICmdPath, Region());
    if (table.Open(path.c_str()) != 0) {
        Log(LOG_WARNING, u"CAIModuleManager::LoadAICmdExtendData() Open AICmdExt_R%d.KDat error\n", Region());
        return 0;
    }
    KBasicString cols[kColumns];
    int32_t lastIndex = 0;
    return WorldTables::ReadLines(table, [&] {
        if (table.Split(cols, kColumns) < kColumns) K_FATAL_ASSERT(kAISource, 263, u"???AICMD.dat");
        const int32_t index = int16_t(Int(cols[0])), eventId = Int(cols[2]);
        STacticAI* tactic = nullptr;
        if (GetAIAction(index, eventId, tactic) != 0) {
            Log(LOG_DEBUG, u"CAIModuleManager::LoadAICmdExtendData() error nAIEventIndex=%d, nEventID=%d\n", index,
                eventId);
            return false;
        }
        if (GetParserToken(tactic, cols, 1) != 0) return false;
        if (index <= lastIndex) {
            Log(LOG_DEBUG, u"CAIModuleManager::LoadAICmdExtendData() error nAIEventIndex=%d\n", index);
            K_FATAL_ASSERT(kAISource, 293, u"Fatal error!!");
        }
        lastIndex = index;
        return true;
    });
    K_GUARD_END(u"CAIModuleManager::LoadAICmdExtendData")
}
