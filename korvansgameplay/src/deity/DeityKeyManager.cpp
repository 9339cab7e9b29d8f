/*
 * Loads four tables into arrays of records indexed by id, hands the records out by pointer, and
 * composes a key's description text from them. A Load method names its table's shape in an
 * SDeityTableForm and gives DeityLoad a row parser; DeityLoad checks column count, id range and id
 * order before it stores a record. Init has to load the key table before the description table,
 * whose parser looks its key up with GetKeyAttr. ComposeDeityKeyDes then joins a key, a
 * description and a level record into one formatted string. The manager owns the records, so a
 * pointer from a getter lasts until Clear, a reload or a Put of that id.
 */
#include "deity/DeityKeyManager.h"

#include <functional>
#include <vector>

#include "character/CharacterTables.h"
#include "character/PlayerAttrManager.h"
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "deity/PlayerDeityState.h"
#include "files/FileIO.h"
#include "base/KPlayerFace.h"

REGISTER_KSINGLETON(CDeityKeyManager);

namespace {

// Deletes the records of one table and nulls the slots, so a second pass over the same array finds
// only null pointers and does nothing. The reference to an array of kSlots pointers makes the
// compiler refuse an array of another length.
template <class T>
void DeityClearSlots(T* (&slots)[CDeityKeyManager::kSlots]) {
    for (T*& p : slots) {
        delete p;
        p = nullptr;
    }
}

float DeityFloat(const KBasicString& text) { return text.ToFloat(); }

// The tab-separated columns of a line that is not empty.
int DeityColumnCount(const char16_t* line) {
    // Starts at one because n tabs part n + 1 columns: a line with 14 tabs has 15 columns.
    int count = 1;
    for (; *line; ++line)
        if (*line == u'\t') ++count;
    return count;
}

// What sets one table apart from the others for DeityLoad: its file, its exact width and its log
// lines. The load methods keep their form static and const, so the row callback can refer to it
// freely.
struct SDeityTableForm {
    const char16_t* path;
    // The exact number of columns a row must have; a shorter row and a longer one are both
    // refused.
    int columns;
    const char16_t* countLine;  // "nTokenCount=%d, MAX=%d"
    const char16_t* orderLine;  // "error nKeyID=%d"
    const char16_t* rangeLine;  // an id outside 0 to 254
    // The number handed to K_FATAL_ASSERT when a table's ids are out of order; each table has its
    // own, so a report tells them apart.
    int fatalLine;
};

// Reads one of the four tables into its slots: parse builds the record of
// a row (null: the row failed, already logged) and gives its id.
template <class T>
int DeityLoad(const SDeityTableForm& form, T* (&slots)[CDeityKeyManager::kSlots],
              const std::function<T*(const KBasicString* cols, int32_t& id)>& parse) {
    // The old records go before the file is opened, so a failed open returns -1 with the table
    // empty and not with records of an earlier load.
    DeityClearSlots(slots);
    CU16TableReader table(1024);
    if (table.Open(form.path) != 0) return -1;
    // The highest id stored so far. It starts at -1 so that a first row with id 0 still counts as
    // ascending.
    int32_t last = -1;
    // One column more than the table has, so that a row that is too wide can be told from one that
    // fits: a 14-column table splits into up to 15.
    std::vector<KBasicString> cols(size_t(form.columns) + 1);
    return CharacterTables::ReadRows(table, [&] {
        int count = table.Split(cols.data(), form.columns + 1);
        // The split stops one column past the table's count; the line then
        // names the row's own count, however many columns it has.
        if (count > form.columns) count = DeityColumnCount(table.Line());
        if (count != form.columns) {
            CharacterTables::Log(LOG_ERROR, form.countLine, count, form.columns);
            return false;
        }
        int32_t id = 0;
        // From here the record belongs to this callback until it reaches its slot, so each way out
        // before that has to delete it.
        T* record = parse(cols.data(), id);
        if (!record) return false;
        // The range test comes before the order test and the store, since the id is used as an
        // array index below.
        if (id < 0 || id >= CDeityKeyManager::kSlots) {
            CharacterTables::Log(LOG_ERROR, form.rangeLine, id);
            delete record;
            return false;
        }
        // Ids must rise strictly from row to row, though gaps are allowed: after 5, a row with 7
        // is stored, while a second 5 or a 4 ends in the fatal assert. This also means that a slot
        // is still null when a row reaches it, so storing never drops an earlier record.
        if (id <= last) {
            delete record;
            CharacterTables::Log(LOG_DEBUG, form.orderLine, id);
            K_FATAL_ASSERT(u"src\\DeityKeyManager", form.fatalLine, u"Fatal error!!");
        }
        // Moved on only for a stored row; a row refused above leaves the order test as it was.
        last = id;
        slots[id] = record;
        return true;
    });
}

}  // namespace

CDeityKeyManager::~CDeityKeyManager() { Clear(); }

void CDeityKeyManager::Clear() {
    K_GUARD_BEGIN
    DeityClearSlots(m_apElf);
    // The description records hold texts of their own and no pointer to a key record, so the order
    // of these four calls does not matter.
    DeityClearSlots(m_apKey);
    DeityClearSlots(m_apDes);
    DeityClearSlots(m_apValue);
    K_GUARD_END(u"CDeityKeyManager::Clear")
}

void CDeityKeyManager::Destroy() {
    K_GUARD_BEGIN
    Clear();
    // Comes last because the object may not be used after it. The destructor calls Clear again,
    // which then finds null slots.
    DeleteSelf();
    K_GUARD_END(u"CDeityKeyManager::Destroy")
}

// Returns 0 when the needed tables are loaded and -1 at the first that fails. Since it clears
// first it can be run again, but a failure leaves the tables read so far in place and skips the
// experience and effect names below.
int CDeityKeyManager::Init() {
    K_GUARD_BEGIN
    Clear();
    if (LoadDeityKeyElf() != 0 || LoadDeityKey() != 0) return -1;
    // The description and value tables load only with this switch on. With it off their slots stay
    // null, GetDeityKeyDes and GetDeityKeyValue return -1, and ComposeDeityKeyDes therefore yields
    // an empty text.
    if (CSysFunctionManager::SwitchValue(FO_ENABLENEWDEITYKEYTIP) && (LoadDeityKeyDes() != 0 || LoadDeityKeyValue() != 0))
        return -1;
    // A key level needs a tenth of what the player formula gives for the same level. Levels count
    // from 1 and the array from 0, so level 120 lands in index 119.
    for (int32_t level = 1; level <= 120; ++level)
        m_anKeyLevelExp[level - 1] = CPlayerAttrManager::FormulaLevelExp(level) / 10;
    // The same names in the same order as kNames in GetUIEmitterName, which stands in while these
    // members are empty; change both lists together.
    static constexpr const char16_t* kEffects[7] = {u"UIEM02.B001", u"UIEM02.B002", u"UIEM02.B003", u"UIEM02.B005",
                                                    u"UIEM02.B006", u"UIEM03.021",  u"UIEM03.022"};
    for (int i = 0; i < 7; ++i) m_astrEffect[i] = kEffects[i];
    return 0;
    K_GUARD_END(u"CDeityKeyManager::Init")
}

int CDeityKeyManager::LoadDeityKeyElf() {
    K_GUARD_BEGIN
    static const SDeityTableForm form{u"..\\RiriData\\Common1\\DeityKeyElfAttr.KDat", 14,
                                      u"CDeityKeyManager::LoadDeityKeyElf() nTokenCount=%d, MAX=%d!!!\n",
                                      u"CDeityKeyManager::LoadDeityKeyElf() error nKeyID=%d\n",
                                      u"CDeityKeyManager::LoadDeityKeyElf() nKeyID=%d outside 0 to 254\n", 464};
    // Columns 1 and 9 are not read. A failure only clears ok, so the record is deleted in one
    // place at the end, and the later columns are filled in either way.
    return DeityLoad<SDeityKeyElfAttr>(form, m_apElf, [](const KBasicString* cols, int32_t& id) -> SDeityKeyElfAttr* {
        auto* r = new SDeityKeyElfAttr;
        id = r->nElfID = cols[0].ToInt();
        for (int i = 0; i < 3; ++i) r->awValue[i] = uint16_t(cols[10 + i].ToInt());
        r->strText = cols[13];
        bool ok = true;
        // The chain stops at the first text that is not found, so a row logs one text error at
        // most. The trade name's line gives the string id, the other two the row's id.
        if (WorldTables::GetStringText(cols[3].ToInt(), r->strTradeName) != 0) {
            CharacterTables::Log(LOG_ERROR, u"CDeityKeyElfManager::GetParserToken ElfTradeName ID=%d\n", cols[3].ToInt());
            ok = false;
        } else if (WorldTables::GetStringText(cols[2].ToInt(), r->strName) != 0) {
            CharacterTables::Log(LOG_ERROR, u"CDeityKeyElfManager::GetParserToken A1 rKeyAttr.nKeyID=%d\n", id);
            ok = false;
        } else if (WorldTables::GetStringText(cols[4].ToInt(), r->strThirdText) != 0) {
            CharacterTables::Log(LOG_ERROR, u"CDeityKeyElfManager::GetParserToken A2 rKeyAttr.nKeyID=%d\n", id);
            ok = false;
        }
        KBasicString parts[3];
        // Column 5 holds an item id and a count parted by a comma: "1200,5" gives item 1200 and
        // count 5. Anything but two parts fails the row, and parts is read only after this test
        // has passed.
        if (ok && KParseWideStringToToken(cols[5].c_str(), parts, u',', 3) != 2) {
            CharacterTables::Log(LOG_ERROR, u"CDeityKeyElfManager::GetParserToken() A3 rKeyAttr.nKeyID=%d\n", id);
            ok = false;
        }
        if (ok) {
            r->nItemID = parts[0].ToInt();
            r->nCount = parts[1].ToInt();
            // The item has to be known already, so the item data must be loaded before this table.
            if (!CharacterTables::ItemExists(r->nItemID)) {
                CharacterTables::Log(LOG_ERROR, u"CDeityKeyElfManager::GetItem=%d error...\n", r->nItemID);
                ok = false;
            }
        }
        r->byFlag = uint8_t(cols[6].ToInt());
        r->astrText[0] = cols[7];
        r->astrText[1] = cols[8];
        if (!ok) {
            delete r;
            return nullptr;
        }
        return r;
    });
    K_GUARD_END(u"CDeityKeyManager::LoadDeityKeyElf")
}

int CDeityKeyManager::LoadDeityKey() {
    K_GUARD_BEGIN
    static const SDeityTableForm form{u"..\\RiriData\\Common1\\KeyAttr.KDat", 17,
                                      u"CDeityKeyManager::LoadDeityKey() nTokenCount=%d, MAX=%d!!!\n",
                                      u"CDeityKeyManager::LoadDeityKey() error nKeyID=%d\n",
                                      u"CDeityKeyManager::LoadDeityKey() nKeyID=%d outside 0 to 254\n", 151};
    // Columns 1 and 7 are not read. Both texts must be found, or the row is dropped and its id
    // keeps a null slot.
    return DeityLoad<SDeityKeyAttr>(form, m_apKey, [](const KBasicString* cols, int32_t& id) -> SDeityKeyAttr* {
        auto* r = new SDeityKeyAttr;
        id = r->nKeyID = cols[0].ToInt();
        if (WorldTables::GetStringText(cols[2].ToInt(), r->strName) != 0) {
            CharacterTables::Log(LOG_ERROR, u"CDeityKeyManager::GetParserToken A1 rKeyAttr.nKeyID=%d\n", id);
            delete r;
            return nullptr;
        }
        if (WorldTables::GetStringText(cols[3].ToInt(), r->strText) != 0) {
            CharacterTables::Log(LOG_ERROR, u"CDeityKeyManager::GetParserToken A2 rKeyAttr.nKeyID=%d\n", id);
            delete r;
            return nullptr;
        }
        r->nValueA = cols[4].ToInt();
        r->nFuncFlag = cols[5].ToInt();
        r->wValueB = uint16_t(cols[6].ToInt());
        r->nDesKind = cols[8].ToInt();
        // Columns 9 to 12 go to the first four texts and 14 to 16 to the last three; column 13
        // between them is a number.
        for (int i = 0; i < 4; ++i) r->astrText1to4[i] = cols[9 + i];
        r->byValueC = uint8_t(cols[13].ToInt());
        for (int i = 0; i < 3; ++i) r->astrText5to7[i] = cols[14 + i];
        // An id from kFunctionKeyStartID up must carry a non-zero function flag. Ids below it may
        // have any flag.
        if (id >= kFunctionKeyStartID && r->nFuncFlag == 0) {
            CharacterTables::Log(LOG_ERROR,
                                 u"CDeityKeyManager::GetParserToken() data error! nKeyID[%d] >= eDKID_Function_DeityKey_StartID[%d]\n",
                                 id, kFunctionKeyStartID);
            delete r;
            return nullptr;
        }
        return r;
    });
    K_GUARD_END(u"CDeityKeyManager::LoadDeityKey")
}

int CDeityKeyManager::LoadDeityKeyDes() {
    K_GUARD_BEGIN
    static const SDeityTableForm form{u"..\\RiriData\\ClientSide1\\DeityKeyDes.KDat", 13,
                                      u"CDeityKeyManager::LoadDeityKeyDes() nTokenCount=%d, MAX=%d!!!\n",
                                      u"CDeityKeyManager::LoadDeityKeyDes() error nKeyID=%d\n",
                                      u"CDeityKeyManager::LoadDeityKeyDes() nKeyID=%d outside 0 to 254\n", 558};
    // Captures this because each row is checked against the key table, which must be filled by
    // then.
    return DeityLoad<SDeityKeyDes>(form, m_apDes, [this](const KBasicString* cols, int32_t& id) -> SDeityKeyDes* {
        auto* r = new SDeityKeyDes;
        id = r->nKeyID = cols[0].ToInt();
        SDeityKeyAttr* key = nullptr;
        // A description without a key record fails its row. The key pointer itself is not kept.
        if (GetKeyAttr(id, key) != 0) {
            CharacterTables::Log(LOG_ERROR, u"CDeityKeyManager::GetParserTokenKeyDes() rDeityKeyDes.nKeyID=%d  ERROR\n", id);
            delete r;
            return nullptr;
        }
        // Columns 2 to 12 hold string ids for s[0] to s[10]. A single id that is not found drops
        // the whole record, so a stored description has each of its texts looked up.
        for (int i = 0; i < 11; ++i) {
            const int32_t stringId = cols[2 + i].ToInt();
            if (WorldTables::GetStringText(stringId, r->s[i]) != 0) {
                CharacterTables::Log(LOG_ERROR,
                                     u"CDeityKeyManager::GetParserTokenKeyDes() rDeityKeyDes.nKeyID=%d, StringInfoID=%d\n",
                                     id, stringId);
                delete r;
                return nullptr;
            }
        }
        return r;
    });
    K_GUARD_END(u"CDeityKeyManager::LoadDeityKeyDes")
}

int CDeityKeyManager::LoadDeityKeyValue() {
    K_GUARD_BEGIN
    static const SDeityTableForm form{u"..\\RiriData\\ClientSide1\\DeityKeyValue.KDat", 35,
                                      u"CDeityKeyManager::LoadDeityKeyValue() nTokenCount=%d, MAX=%d!!!\n",
                                      u"CDeityKeyManager::LoadDeityKeyValue() error nKeyLev=%d\n",
                                      u"CDeityKeyManager::LoadDeityKeyValue() nKeyLev=%d outside 0 to 254\n", 761};
    // The slot is the key level and not a key id, so one row serves every key at that level.
    return DeityLoad<SDeityKeyValue>(form, m_apValue, [](const KBasicString* cols, int32_t& id) -> SDeityKeyValue* {
        auto* r = new SDeityKeyValue;
        id = r->nKeyLev = cols[0].ToInt();
        r->c2 = uint16_t(cols[2].ToInt());
        r->c3 = uint16_t(cols[3].ToInt());
        r->c4 = DeityFloat(cols[4]);
        r->c5 = uint16_t(cols[5].ToInt());
        r->c6 = DeityFloat(cols[6]);
        // This array is indexed by the table's own column number, so c[27] is column 27. The
        // column lists in ComposeDeityKeyDes rely on that; columns 2 to 6 have fields of their
        // own.
        for (int c = 7; c <= 34; ++c) r->c[c] = uint16_t(cols[c].ToInt());
        return r;
    });
    K_GUARD_END(u"CDeityKeyManager::LoadDeityKeyValue")
}

// Sets out to null and returns -1 for an id out of range as well as for an empty slot, so callers
// may test either one. The record stays the manager's and must not be deleted by the caller.
int CDeityKeyManager::GetKeyAttr(int32_t keyId, SDeityKeyAttr*& out) {
    K_GUARD_BEGIN
    out = keyId >= 0 && keyId < kSlots ? m_apKey[keyId] : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CDeityKeyManager::GetKeyAttr")
}

int CDeityKeyManager::GetKeyElfAttr(int32_t elfId, SDeityKeyElfAttr*& out) {
    K_GUARD_BEGIN
    out = elfId >= 0 && elfId < kSlots ? m_apElf[elfId] : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CDeityKeyManager::GetKeyElfAttr")
}

// Ids start at 1 here, unlike in GetKeyAttr: a row with id 0 would load but is not handed out.
int CDeityKeyManager::GetDeityKeyDes(int32_t keyId, SDeityKeyDes*& out) {
    K_GUARD_BEGIN
    out = keyId >= 1 && keyId < kSlots ? m_apDes[keyId] : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CDeityKeyManager::GetDeityKeyDes")
}

// Levels start at 1, so level 0 gives null and -1 even if the table has such a row.
int CDeityKeyManager::GetDeityKeyValue(int32_t keyLevel, SDeityKeyValue*& out) {
    K_GUARD_BEGIN
    out = keyLevel >= 1 && keyLevel < kSlots ? m_apValue[keyLevel] : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CDeityKeyManager::GetDeityKeyValue")
}

const KBasicString& CDeityKeyManager::GetUIEmitterName(int32_t index) const {
    K_GUARD_BEGIN
    // The seven names are fixed: the same before the tables load (windows
    // made before the managers) as after.
    static const KBasicString kNames[7] = {KBasicString(u"UIEM02.B001"), KBasicString(u"UIEM02.B002"),
                                           KBasicString(u"UIEM02.B003"), KBasicString(u"UIEM02.B005"),
                                           KBasicString(u"UIEM02.B006"), KBasicString(u"UIEM03.021"),
                                           KBasicString(u"UIEM03.022")};
    // An index outside 0 to 6 falls back to the first name, so the caller gets a usable reference
    // in any case.
    const int32_t i = index >= 0 && index < 7 ? index : 0;
    return m_astrEffect[i].IsEmpty() ? kNames[i] : m_astrEffect[i];
    K_GUARD_END(u"CDeityKeyManager::GetUIEmitterName")
}

// Returns -1, not 0, for a level outside 1 to 120, so that a missing level cannot be taken for one
// that needs no experience.
int32_t CDeityKeyManager::GetKeyLevelExp(int32_t level) const {
    K_GUARD_BEGIN
    return level >= 1 && level <= 120 ? m_anKeyLevelExp[level - 1] : -1;
    K_GUARD_END(u"CDeityKeyManager::GetKeyLevelExp")
}

// Overwrites one level's value in memory; the next successful Init computes it anew.
int CDeityKeyManager::PutKeyLevelExp(int32_t level, int32_t experience) {
    K_GUARD_BEGIN
    if (level < 1 || level > 120) return -1;
    m_anKeyLevelExp[level - 1] = experience;
    return 0;
    K_GUARD_END(u"CDeityKeyManager::PutKeyLevelExp")
}

// How many keys the held key may take in, by its level: 19 gives 1, 20 and 49 give 2, 50 gives 3,
// and 80 or more gives 4. Without a main player or without the key it is 0.
int CDeityKeyManager::GetMaxComposeNum(int32_t keyId) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const SDeityKeyData* key = player ? player.GetDeityKeyByID(keyId) : nullptr;
    if (!key) return 0;
    const int32_t level = key->byKeyLev;
    return level < 20 ? 1 : level < 50 ? 2 : level < 80 ? 3 : 4;
    K_GUARD_END(u"CDeityKeyManager::GetMaxComposeNum")
}

// The plain case, in which the key gives both the rule and the words. Its function flag must then
// be 1 itself.
int CDeityKeyManager::ComposeDeityKeyDes(int32_t keyId, int32_t keyLevel, KBasicString& out, const float* multiplier,
                                         const uint16_t* count) {
    K_GUARD_BEGIN
    return ComposeDeityKeyDes(keyId, keyId, keyLevel, out, multiplier, count);
    K_GUARD_END(u"CDeityKeyManager::ComposeDeityKeyDes")
}

// Returns 0 with the text in out, or -1 with out empty, because out is emptied before the first
// check. A function flag other than 1 is refused here, though the loader lets such rows in. A null
// multiplier stands for 3.0 and a null count for the default of the description kind.
int CDeityKeyManager::ComposeDeityKeyDes(int32_t keyId, int32_t functionKeyId, int32_t keyLevel, KBasicString& out,
                                         const float* multiplier, const uint16_t* count) {
    K_GUARD_BEGIN
    out.Empty();
    SDeityKeyAttr* key = nullptr;
    SDeityKeyDes* des = nullptr;
    SDeityKeyValue* value = nullptr;
    // The function key's record gives the rule (its flag and description
    // kind), the key id's description the templates and the word s0 they
    // insert: a function key composed into an element key reads in that
    // element's words.
    if (GetKeyAttr(functionKeyId, key) != 0 || key->nFuncFlag != 1) return -1;
    if (GetDeityKeyDes(keyId, des) != 0) return -1;
    if (key->nDesKind < 1 || key->nDesKind > 10) return -1;
    if (GetDeityKeyValue(keyLevel, value) != 0) return -1;

    const int32_t region = WorldTables::Region();
    // In these two regions the templates take some arguments in another order; kinds 4, 5, 8 and
    // 10 below heed this.
    const bool swapped = region == 3 || region == 7;
    // Declared outside the switch so that their characters are still there when the collected
    // arguments are formatted at the end.
    KBasicString multiplierText, floatText;
    multiplierText.sprintf(u"%2.1f", double(multiplier ? *multiplier : 3.0f));
    // A given count replaces the default even when it is 0; only a null pointer selects the
    // default, which is 2 for kind 4 and 5 for the others that use it.
    auto countOr = [&](int32_t fallback) { return int32_t(count ? *count : fallback); };
    // The cast cuts the fraction off, so 17 gives 3.
    auto fifth = [](uint16_t v) { return int32_t(float(v) * 0.2f); };  // cN/5 as the data means it
    const uint16_t* c = value->c;

    std::vector<KWideFormatArg> args;
    auto add = [&](const auto& v) { args.push_back(KMakeWideFormatArg(v)); };
    const KBasicString* format = nullptr;
    // Each kind picks its template and adds the arguments in the order the template's placeholders
    // expect, with the same types. A changed order or type here needs the matching change in the
    // string table.
    switch (key->nDesKind) {
    case 1:
        format = &des->s[3];
        floatText.sprintf(u"%2.1f", double(value->c4));
        add(floatText);
        break;
    case 2:
        format = &des->s[2];
        add(int32_t(value->c3));
        break;
    case 3: {
        format = &des->s[10];
        // The value columns for key ids 1 to 8; row 0 only fills the index, and a 0 means no
        // second value. Key 4 adds c[27] and c[28], key 1 only c[24].
        static constexpr int kColumns[9][2] = {{0, 0},   {24, 0},  {25, 0}, {26, 0}, {27, 28},
                                               {29, 30}, {31, 0},  {32, 0}, {33, 34}};
        // Guards the index into kColumns. It tests keyId, the element whose words are used, and
        // not functionKeyId.
        if (keyId < 1 || keyId > 8) return -1;
        add(multiplierText);
        for (int column : kColumns[keyId])
            if (column) add(int32_t(c[column]));
        break;
    }
    case 4:
        format = &des->s[1];
        // Swapping turns the first three arguments round: multiplier, word, value becomes value,
        // word, multiplier. The count stays last.
        if (swapped) {
            add(int32_t(value->c2)); add(des->s[0]); add(multiplierText);
        } else {
            add(multiplierText); add(des->s[0]); add(int32_t(value->c2));
        }
        add(countOr(2));
        break;
    case 5:
        format = &des->s[6];
        // Not the same swap as in kind 4: the usual order is multiplier, word, value, and the
        // swapped one is word, value, multiplier.
        if (swapped) {
            add(des->s[0]); add(int32_t(c[7])); add(multiplierText);
        } else {
            add(multiplierText); add(des->s[0]); add(int32_t(c[7]));
        }
        add(countOr(5));
        break;
    case 6:
        format = &des->s[4];
        add(des->s[0]); add(int32_t(value->c5)); add(countOr(5));
        break;
    case 7:
        format = &des->s[7];
        add(des->s[0]); add(int32_t(c[8])); add(countOr(5));
        break;
    case 8:
        format = &des->s[8];
        if (swapped) {
            add(int32_t(c[9])); add(des->s[0]);
        } else {
            add(des->s[0]); add(int32_t(c[9]));
        }
        add(countOr(5));
        break;
    case 9:
        format = &des->s[5];
        floatText.sprintf(u"%2.1f", double(value->c6));
        add(floatText);
        add(countOr(5));
        break;
    case 10: {
        format = &des->s[9];
        // Laid out as in kind 3, but the values are shown as fifths: for key 2, c[12] = 17 and
        // c[13] = 20 appear as 3 and 4.
        static constexpr int kColumns[9][2] = {{0, 0},   {10, 11}, {12, 13}, {14, 15}, {16, 17},
                                               {18, 0},  {19, 0},  {20, 21}, {22, 23}};
        if (keyId < 1 || keyId > 8) return -1;
        // The multiplier leads the values in the usual order and follows them in the swapped one,
        // so exactly one of the two tests adds it.
        if (!swapped) add(multiplierText);
        for (int column : kColumns[keyId])
            if (column) add(fifth(c[column]));
        if (swapped) add(multiplierText);
        break;
    }
    default:
        return -1;
    }
    // The argument list is made only now, since it points into the vector, whose storage may move
    // while arguments are still being added.
    out.vsprintf(format->c_str(), KWideFormatArgs{args.data(), int(args.size())});
    return 0;
    K_GUARD_END(u"CDeityKeyManager::ComposeDeityKeyDes")
}

// Stores a copy under the record's own id, replacing what was there. A pointer got earlier from
// GetKeyAttr for this id is no longer valid afterwards.
int CDeityKeyManager::PutKeyAttr(const SDeityKeyAttr& record) {
    K_GUARD_BEGIN
    if (record.nKeyID < 0 || record.nKeyID >= kSlots) return -1;
    delete m_apKey[record.nKeyID];
    m_apKey[record.nKeyID] = new SDeityKeyAttr(record);
    return 0;
    K_GUARD_END(u"CDeityKeyManager::PutKeyAttr")
}

// Works as PutKeyAttr does for the elf table: the manager keeps its own copy, and an id outside
// the slots returns -1 and changes nothing.
int CDeityKeyManager::PutKeyElfAttr(const SDeityKeyElfAttr& record) {
    K_GUARD_BEGIN
    if (record.nElfID < 0 || record.nElfID >= kSlots) return -1;
    delete m_apElf[record.nElfID];
    m_apElf[record.nElfID] = new SDeityKeyElfAttr(record);
    return 0;
    K_GUARD_END(u"CDeityKeyManager::PutKeyElfAttr")
}
