/*
 * Loads the state records and their translated memos into a map by state id, and answers look-ups
 * and tip texts from it. Init clears the map, reads the state table in step with its translation
 * table and then lets the extension table overwrite records already present. After all of that
 * succeeds, it gives the character tables a look-up with which they can check state ids. Destroy
 * withdraws that look-up before the records are freed.
 */
#include "skills/StateManager.h"

#include <cstdint>

#include "character/CharacterTables.h"
#include "core/KException.h"
#include "core/KWideChar.h"
#include "files/FileIO.h"
#include "skills/SkillTables.h"

REGISTER_KSINGLETON(CStateManager);

using namespace SkillTables;

namespace {

constexpr const char16_t* kStatePath = u"..\\RiriData\\Common2\\State.KDat";

// A duration in seconds that a 32-bit field cannot hold is kept at the
// field's bound (noted), rather than wrapping into a negative duration.
int32_t ClampSeconds(int64_t seconds, uint16_t stateId, const char16_t* field) {
    constexpr int64_t kMost = INT32_MAX, kLeast = INT32_MIN;
    if (seconds >= kLeast && seconds <= kMost) return int32_t(seconds);
    const int32_t kept = int32_t(seconds > kMost ? kMost : kLeast);
    Log(LOG_WARNING, u"CStateManager::GetParserToken state[%d]'s %s is beyond 32 bits of seconds; kept at %d\n",
        int32_t(stateId), field, kept);
    return kept;
}

// Column 11: "d,h,m,s" read from the right; more than four parts fail.
int ReadContinueTime(const KBasicString& text, uint16_t stateId, int32_t& out) {
    KBasicString parts[20];
    const int count = KParseWideStringToToken(text.c_str(), parts, u',', 20);
    // Splitting allows 20 parts so that surplus ones are counted instead of cut off. The limit of
    // four also keeps the index into kUnit in range.
    if (count > 4) {
        Log(LOG_ERROR, u"state[%d]'s ContinueTime field format error! params > 4! please check state.dat!\n",
            int32_t(stateId));
        return -1;
    }
    static constexpr int32_t kUnit[4] = {1, 60, 3600, 86400};
    int64_t total = 0;
    // The last part is seconds, so "1,2,30" gives 30 + 2 * 60 + 1 * 3600 = 3750.
    for (int i = 0; i < count; ++i) total += int64_t(KWtol(parts[count - 1 - i].c_str())) * kUnit[i];
    out = ClampSeconds(total, stateId, u"ContinueTime");
    return 0;
}

}  // namespace

// One attribute kind for each of the table columns 22 to 80, in column order: column 22 maps to 2
// and column 34 to 0. The position is the mapping, so an entry may not be moved or inserted unless
// the columns change too.
const int32_t CStateManager::kAttrKinds[59] = {2,  3,  4,  5,  20, 21, 26, 27, 18, 24, 19, 25, 0,  1,  59,
                                               60, 22, 23, 16, 17, 45, 44, 46, 11, 12, 14, 13, 15, 28, 29,
                                               30, 31, 32, 33, 36, 37, 38, 39, 40, 41, 47, 49, 50, 51, 84,
                                               85, 86, 87, 52, 53, 54, 55, 56, 83, 88, 89, 90, 91, 92};

SStateData::~SStateData() { ClearParamText(); }

// The list holds owned strings, so they are deleted before it is emptied. The parser calls this
// for each row, and the destructor at the end.
void SStateData::ClearParamText() {
    K_GUARD_BEGIN
    for (KBasicString* text : vecParamText) delete text;
    vecParamText.Resize(0);
    K_GUARD_END(u"SStateData::ClearParamText")
}

CStateManager::~CStateManager() { ClearStates(); }

// Deletes the records and then drops the entries. Pointers handed out by GetStateData are invalid
// afterwards.
void CStateManager::ClearStates() {
    K_GUARD_BEGIN
    for (auto it = m_mapState.Begin(); !it.IsEnd(); it.Next()) delete it.Value();
    m_mapState.Clear();
    K_GUARD_END(u"CStateManager::ClearStates")
}

namespace {

// The state ids the character tables name (the add-value states of titles)
// are checked against this table once it has loaded.
bool StateTableKnows(int32_t stateId) {
    // Without a manager there is nothing to check against, so every id is accepted. With one,
    // negative ids are refused before the cast could turn them into large positive ones.
    if (!CStateManager::Exists()) return true;
    return stateId >= 0 && CStateManager::Instance()->GetStateData(uint32_t(stateId)) != nullptr;
}

}  // namespace

void CStateManager::Destroy() {
    K_GUARD_BEGIN
    // Only this table's own look-up goes with it.
    const CharacterTables::FIdLookup previous = CharacterTables::SetStateLookup(nullptr);
    // Setting null above is how the current look-up is learned. If another one was installed, it
    // is put back.
    if (previous != &StateTableKnows) CharacterTables::SetStateLookup(previous);
    ClearStates();
    DeleteSelf();
    K_GUARD_END(u"CStateManager::Destroy")
}

// Returns null for an unknown id. The record remains owned by the map.
SStateData* CStateManager::GetStateData(uint32_t stateId) {
    K_GUARD_BEGIN
    SStateData** found = m_mapState.FindValue(stateId);
    return found ? *found : nullptr;
    K_GUARD_END(u"CStateManager::GetStateData")
}

// Splits the state's memo into a pair of tip texts. The result points at the manager's own two
// strings, so the next call overwrites it and the caller must neither keep nor delete it.
int CStateManager::ParseTipString(const SStateData* state, KBasicString*& out) {
    K_GUARD_BEGIN
    out = m_strTip;
    if (!state) return -1;
    const KBasicString& memo = state->strSkillMemo;
    // A memo of fewer than two parts (none when empty, one without a comma)
    // is noted at DEBUG level with the state id, the part count and 2.
    const auto logParts = [state](int32_t parts) {
        Log(LOG_DEBUG,
            u"CStateManager::ParseTipString() strSkillMemo Child Column Number Wrong!! TalentID=%d, nTokenCount = "
            u"%d, MAX=%d\n",
            int32_t(state->wStateID), parts, 2);
    };
    if (memo.IsEmpty()) {
        logParts(0);
        WorldTables::GetStringText(15608, m_strTip[0]);
        m_strTip[1].Empty();
        return 0;
    }
    const int32_t comma = memo.Find(u",");
    if (comma < 0) {
        logParts(1);
        m_strTip[0] = memo;
        m_strTip[1] = memo;
        return 0;
    }
    // The first comma divides the memo and later ones stay in the second part: "Burn,Hurts,
    // slowly" gives "Burn" and "Hurts, slowly".
    m_strTip[0] = memo.Mid(0, comma);
    m_strTip[1] = memo.Mid(comma + 1, memo.Length() - comma - 1);
    return 0;
    K_GUARD_END(u"CStateManager::ParseTipString")
}

// Fills a record from one split row. With overwrite set, the row's id must equal the record's, and
// the lists are rebuilt rather than extended. The memo is left alone, as it comes from the
// translation table.
int CStateManager::GetParserToken(SStateData* s, const KBasicString* cols, int overwrite) {
    K_GUARD_BEGIN
    if (overwrite) {
        if (Int(cols[0]) != int32_t(s->wStateID)) {
            Log(LOG_ERROR, u"CStateManager::GetParserToken StateExt  wStateID  Error \n");
            return -1;
        }
    } else {
        s->wStateID = uint16_t(Int(cols[0]));
    }
    s->wGroupID = uint16_t(Int(cols[2]));
    s->wStateKind = uint16_t(Int(cols[3]));
    s->byBuffSign = uint8_t(Int(cols[4]));
    s->bExclusive = Int(cols[6]) != 0;
    s->wTickPeriod = uint16_t(Int(cols[9]));
    s->strIconName = cols[10];
    if (ReadContinueTime(cols[11], s->wStateID, s->nContinueTime) != 0) return -1;
    s->wPileType = uint16_t(Int(cols[12]));
    s->byCol14 = uint8_t(Int(cols[14]));
    s->wCol21 = uint16_t(Int(cols[21]));
    s->vecAttr.Resize(0);
    for (int c = 22; c <= 80; ++c) {
        const int32_t value = Int(cols[c]);
        // Zero means no change and is left out, so vecAttr holds just the attributes this state
        // alters.
        if (value != 0) s->vecAttr.PushBack(SAttrChange{kAttrKinds[c - 22], value});
    }
    s->wCol82 = uint16_t(Int(cols[82]));
    s->wCol85 = uint16_t(Int(cols[85]));
    // A state pack that does not parse stays empty; the row goes on.
    for (int i = 0; i < 5; ++i)
        if (!s->oEffect[i].ParseColumn(cols[87 + i])) s->oEffect[i].Clear();
    s->wCol92 = uint16_t(Int(cols[92]));
    s->byParamType = uint8_t(Int(cols[93]));
    // Both parameter lists are emptied whatever the type, because an overwriting row may switch
    // between text and numbers and would otherwise leave the other list filled.
    s->vecParamFloat.Resize(0);
    s->ClearParamText();
    if (s->byParamType == 3) {
        KBasicString parts[16];
        const int count = KParseWideStringToToken(cols[94].c_str(), parts, u',', 16);
        for (int i = 0; i < count; ++i) s->vecParamText.PushBack(new KBasicString(parts[i]));
    } else {
        ReadFloatList(cols[94], u',', 16, s->vecParamFloat);
    }
    s->wTurnID = uint16_t(Int(cols[95]));
    s->wStateFuncType = uint16_t(Int(cols[96]));
    ReadIntList(cols[99], u',', 16, s->vecFuncParam);
    // Function type 16 needs exactly three parameters. Other types are accepted with the number
    // they have, up to the 16 read.
    if (s->wStateFuncType == 16 && s->vecFuncParam.Count() != 3) {
        Log(LOG_ERROR, u"CStateManager::GetParserToken StateFuncType 參數欄位數不對 Require[3] nTokenCount[%d]!\n",
            s->vecFuncParam.Count());
        return -1;
    }
    ReadIntList(cols[100], u',', 16, s->vecFuncParam2);
    // A first value below 1 switches the whole list off: "0,5" ends up empty and not as {5}.
    if (s->vecFuncParam2.Count() > 0 && s->vecFuncParam2[0] < 1) s->vecFuncParam2.Resize(0);
    s->wCol101 = uint16_t(Int(cols[101]));
    s->wCol102 = uint16_t(Int(cols[102]));
    s->wTickDelay = uint16_t(Int(cols[103]));
    s->nCol107 = Int(cols[107]);
    s->nCol108 = Int(cols[108]);
    s->bCol109 = Bool(cols[109]);
    s->bCol110 = Bool(cols[110]);
    s->bShowOnTeam = Bool(cols[111]);
    // The column is in hours. Widening before the multiplication matters: 600000 hours are
    // 2160000000 seconds, which would not fit in 32 bits, and are kept at the upper bound.
    s->nMaxPileTime = ClampSeconds(int64_t(Int(cols[112])) * 3600, s->wStateID, u"MaxPileTime");
    s->bCol113 = Bool(cols[113]);
    return 0;
    K_GUARD_END(u"CStateManager::GetParserToken")
}

// Takes the memo from the paired translation row. A differing id is logged, and ends the load
// unless the configuration tolerates it.
int CStateManager::LoadStateMultiLangData(SStateData* state, const KBasicString* transCols) {
    K_GUARD_BEGIN
    if (Int(transCols[0]) != int32_t(state->wStateID)) {
        Log(LOG_ERROR, u"pState->wStateID[%d] != LoadStateMultiLangDataID[%d]\n", int32_t(state->wStateID),
            Int(transCols[0]));
        if (!TolerateLangMismatch()) return -1;
    }
    state->strSkillMemo = transCols[1];
    return 0;
    K_GUARD_END(u"CStateManager::LoadStateMultiLangData")
}

int CStateManager::Init() {
    K_GUARD_BEGIN
    ClearStates();
    CU16TableReader table(kLineUnits);
    if (OpenBaseTable(table, kStatePath) != 0) {
        if (BaseTableRegion() == 0)
            Log(LOG_ERROR, u"CStateManager::Init() Open State.KDat error\n");
        else
            Log(LOG_ERROR, u"CStateManager::Init() Open State.KDat  Region=%d  error\n", BaseTableRegion());
        return -1;
    }
    CU16TableReader trans(kLineUnits);
    const KBasicString transPath = TranslationPath(u"State");
    if (trans.Open(transPath.c_str()) != 0) {
        Log(LOG_ERROR, u"CStateManager::Init() Open %s error\n", transPath);
        return -1;
    }
    KBasicString cols[kStateColumns];
    KBasicString transCols[kStateTransColumns];
    int32_t lastId = 0;
    for (;;) {
        const int rc = ReadPair(table, trans);
        if (rc == 1) break;
        if (rc != 0) return -1;
        // A comment in either table skips the line in both, so the rows stay paired.
        if (table.IsComment() || trans.IsComment()) continue;
        const int count = table.Split(cols, kStateColumns);
        if (count < kStateColumns) {
            Log(LOG_ERROR, u"CStateManager::Init() Field Count=%d, Max=%d\n", count, kStateColumns);
            return -1;
        }
        auto* state = new SStateData;
        if (GetParserToken(state, cols, 0) != 0) {
            // The record is still needed for the message, so it is deleted after logging.
            Log(LOG_ERROR, u"CStateManager::Init() GetParserToken wStateID=%d\n", int32_t(state->wStateID));
            delete state;
            return -1;
        }
        const int transCount = trans.Split(transCols, kStateTransColumns);
        if (transCount < kStateTransColumns) {
            Log(LOG_ERROR, u"CStateManager::Init() Field Count=%d, STATEMULTILANGCOLSIZE=%d\n", transCount,
                kStateTransColumns);
            delete state;
            return -1;
        }
        if (LoadStateMultiLangData(state, transCols) != 0) {
            Log(LOG_ERROR, u"CStateManager::Init() GetParserToken wStateID=%d\n", int32_t(state->wStateID));
            delete state;
            return -1;
        }
        // The id is copied because the record may be deleted by the insert below, while the order
        // check still needs it.
        const int32_t id = state->wStateID;
        // An existing id keeps its first record.
        if (!m_mapState.InsertUniqueResize(uint32_t(id), state).inserted) delete state;
        // Ids must rise strictly, and as lastId starts at 0 the first one must be at least 1. A
        // repeated id therefore also ends the load here.
        if (id <= lastId) {
            Log(LOG_ERROR, u"CStateManager::Init() error wStateID=%d\n", id);
            return -1;
        }
        lastId = id;
    }
    // Extension rows change records found in the map, so this has to follow the base loop.
    if (LoadStateExtendData() != 0) return -1;
    // Installed last, so that a failed load does not offer an incomplete table for checking.
    CharacterTables::SetStateLookup(&StateTableKnows);
    return 0;
    K_GUARD_END(u"CStateManager::Init")
}

// Overwrites loaded states from the optional extension table; if the file does not open, that
// counts as success. It cannot add states, since a row whose id is not in the map is refused, and
// its ids must rise as in the base table.
int CStateManager::LoadStateExtendData() {
    K_GUARD_BEGIN
    CU16TableReader table(kLineUnits);
    const KBasicString path = MakeExtensionTablePath(kStatePath, Region());
    if (table.Open(path.c_str()) != 0) return 0;
    KBasicString cols[kStateColumns];
    int32_t lastId = 0;
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kStateColumns);
        if (count < kStateColumns) {
            Log(LOG_ERROR, u"CStateManager::LoadStateExtendData() Field Count=%d, Max=%d\n", count, kStateColumns);
            return false;
        }
        const int32_t id = Int(cols[0]);
        SStateData* state = id >= 0 ? GetStateData(uint32_t(id)) : nullptr;
        if (!state || GetParserToken(state, cols, 1) != 0) {
            Log(LOG_ERROR, u"CStateManager::LoadStateExtendData() GetParserToken wStateID=%d\n", id);
            return false;
        }
        if (id <= lastId) {
            Log(LOG_ERROR, u"CStateManager::LoadStateExtendData() error wStateID=%d\n", id);
            return false;
        }
        lastId = id;
        return true;
    });
    K_GUARD_END(u"CStateManager::LoadStateExtendData")
}
