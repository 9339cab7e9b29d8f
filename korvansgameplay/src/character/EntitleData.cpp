/*
 * Parses title rows into SEntitleData records and keeps them in one list per type. ParseRow does
 * the work for several tables: the caller supplies the log texts and a function for the
 * added-value column, so the same parser can serve tables with different messages.
 * CEntitleMangerBase owns the lists and the records in them; MakeTypeLists has to run before
 * TypeList can return a list.
 */
#include "character/EntitleData.h"

#include "character/CharacterTables.h"
#include "core/KException.h"
#include "files/FileIO.h"

namespace EntitleRows {

// Finds the column that switches a row on for a language and region, or -1 if there is none.
int EnableColumn(int32_t language, int32_t region) {
    // Language 6 shares the column of language 5.
    if (language == 6) language = 5;
    if (language < 3 || language > 5) return -1;
    if (region < 0 || region > 8) return -1;  // no switch column for the region: the row stays on
    // Three language columns per region, starting at 18: region 4 with language 5 gives 18 + 12 +
    // 2 = 32. The last one, region 8 with language 5, is 44.
    return 18 + 3 * region + (language - 3);
}

int OpenTable(CU16TableReader& table, const char16_t* plainPath, const char16_t* regionFormat, int32_t region) {
    return CharacterTables::OpenRegionOrPlain(table, regionFormat, plainPath, region);
}

// Skips leading blanks and one plus sign before converting, so " +12" gives 12 and "+-3" gives 0.
int32_t ReadInteger(const KBasicString& text) {
    const char16_t* p = text.c_str();
    while (*p == u' ') ++p;
    if (*p == u'+') {
        const char16_t next = p[1];
        if (next < u'0' || next > u'9') return 0;  // "+" before no digit, or before another sign
        ++p;
    }
    return WideStringToInt(p);
}

// Adds the listed state ids to the record, skipping zeros. On -1 the ids before the unknown one
// are already in the record, so the caller has to discard it.
int ParseAddValueToken(const KBasicString& text, SEntitleData& record, const SEntitleRowTexts& texts) {
    K_GUARD_BEGIN
    KBasicString parts[32];
    const int count = KParseWideStringToToken(text.c_str(), parts, u',', 32);
    if (count > 10) {
        if (texts.tooManyStatesHasCount) {
            KBasicString message;
            message.sprintf(texts.tooManyStatesText, count);
            K_FATAL_ASSERT(texts.fatalSource, texts.tooManyStatesLine, message.c_str());
        }
        K_FATAL_ASSERT(texts.fatalSource, texts.tooManyStatesLine, texts.tooManyStatesText);
    }
    for (int i = 0; i < count; ++i) {
        const int32_t state = parts[i].ToInt();
        if (state == 0) continue;
        if (!CharacterTables::StateExists(state)) {
            CharacterTables::Log(LOG_ERROR, texts.unknownStateLine, state);
            return -1;
        }
        record.vecAddValueState.PushBack(state);
    }
    return 0;
    K_GUARD_END(texts.addValueOperation)
}

// Returns 0 with a new record in out that the caller owns, 1 for a row left out, and -1 for a bad
// row. In the last two cases out is null.
int ParseRow(const CU16TableReader& table, const SEntitleRowTexts& texts, const AddValueParse& addValue,
             SEntitleData*& out) {
    K_GUARD_BEGIN
    out = nullptr;
    KBasicString cols[kColumns];
    const int count = table.Split(cols, kColumns);
    if (count < kColumns) {
        if (texts.columnLineNamesFile)
            CharacterTables::Log(LOG_ERROR, texts.columnLine, table.GetPath(), count, kColumns);
        else
            CharacterTables::Log(LOG_ERROR, texts.columnLine, count, kColumns);
        return -1;
    }
    auto* record = new SEntitleData;
    // From here on the record is freed on every early return, through this helper or directly.
    auto fail = [&] {
        delete record;
        return -1;
    };
    record->wType = uint16_t(ReadInteger(cols[0]));
    record->nFlagID = ReadInteger(cols[2]);
    record->bAdjective = ParseBoolString(cols[3]) ? 1 : 0;
    record->wExtra = uint16_t(ReadInteger(cols[4]));
    record->wGroup = uint16_t(ReadInteger(cols[5]));
    const int32_t titleId = ReadInteger(cols[6]);
    record->wLevel = uint16_t(ReadInteger(cols[7]));
    const int32_t descriptionId = ReadInteger(cols[8]);
    record->nListTextID = texts.boss ? descriptionId : titleId;
    if (WorldTables::GetStringText(titleId, record->strTitle) != 0) {
        CharacterTables::Log(LOG_ERROR, texts.titleTextLine);
        return fail();
    }
    if (WorldTables::GetStringText(descriptionId, record->strDescription) != 0) {
        if (texts.descriptionLineHasId)
            CharacterTables::Log(LOG_ERROR, texts.descriptionLine, descriptionId);
        else
            CharacterTables::Log(LOG_ERROR, texts.descriptionLine);
        return fail();
    }
    KBasicString members[32];
    const int memberCount = KParseWideStringToToken(cols[9].c_str(), members, u',', 32);
    if (memberCount == 0) {
        delete record;
        return 1;  // a row without members is left out, silently
    }
    for (int i = 0; i < memberCount; ++i) record->vecMember.PushBack(uint16_t(ReadInteger(members[i])));
    record->nKillCount = ReadInteger(cols[10]);
    record->strAbilityPicture = cols[13];
    if (addValue(cols[14], *record) != 0) {
        CharacterTables::Log(LOG_ERROR, texts.addValueLine);
        return fail();
    }
    KBasicString colour[5];
    // Room for five parts lets a fourth value be noticed; with room for three, a longer list could
    // pass.
    if (KParseWideStringToToken(cols[15].c_str(), colour, u',', 5) != 3) {
        CharacterTables::Log(LOG_ERROR, u"CEntitleManger_TheBoss::Init() COLOR SETUP ERROR\n");
        return fail();
    }
    for (int i = 0; i < 3; ++i) {
        const int32_t value = ReadInteger(colour[i]);
        if (value < 0 || value > 255) {  // a negative value is as wrong as one above 255
            CharacterTables::Log(LOG_ERROR, u"CEntitleManger_TheBoss::Init() OVER COLOR RANGE\n");
            return fail();
        }
        // Slot 0 is fixed at 255 below, so "10,20,30" is stored as 255, 10, 20, 30.
        record->abyColour[1 + i] = uint8_t(value);
    }
    record->abyColour[0] = 255;
    record->bUseAllowed = ParseBoolString(cols[16]) ? 1 : 0;
    const int column = EnableColumn(WorldTables::Language(), WorldTables::Region());
    // Without a switch column the row counts as enabled.
    record->bEnabled = column < 0 ? 1 : (ParseBoolString(cols[column]) ? 1 : 0);
    out = record;
    return 0;
    K_GUARD_END(u"EntitleRows::ParseRow")
}

}  // namespace EntitleRows

CEntitleMangerBase::~CEntitleMangerBase() { FreeRecords(); }

// Drops the old lists first, so a second load does not add to the first, then makes one empty list
// per type.
void CEntitleMangerBase::MakeTypeLists() {
    K_GUARD_BEGIN
    FreeRecords();
    for (int i = 0; i < EntitleRows::kTypes; ++i) m_vecTypeList.PushBack(new KVector<SEntitleData*>);
    K_GUARD_END(u"CEntitleMangerBase::MakeTypeLists")
}

// Frees the records before the list that holds their pointers, then empties the outer list so that
// a repeated call finds nothing to free.
void CEntitleMangerBase::FreeRecords() {
    K_GUARD_BEGIN
    for (KVector<SEntitleData*>* list : m_vecTypeList) {
        if (!list) continue;
        WorldTables::DeleteAll(*list);
        delete list;
    }
    m_vecTypeList.Resize(0);
    K_GUARD_END(u"CEntitleMangerBase::FreeRecords")
}

KVector<SEntitleData*>* CEntitleMangerBase::TypeList(int32_t type) {
    K_GUARD_BEGIN
    return type >= 0 && type < m_vecTypeList.Count() ? m_vecTypeList[type] : nullptr;
    K_GUARD_END(u"CEntitleMangerBase::TypeList")
}

int32_t CEntitleMangerBase::RecordCount() const {
    K_GUARD_BEGIN
    int32_t n = 0;
    for (const KVector<SEntitleData*>* list : m_vecTypeList) n += list ? list->Count() : 0;
    return n;
    K_GUARD_END(u"CEntitleMangerBase::RecordCount")
}
