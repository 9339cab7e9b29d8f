// NPC function keywords, the limited NPC functions and the menu descriptions.
#include "core/KException.h"
#include "files/FileIO.h"
#include "world/KNPCDescribe.h"
#include "world/NPCManager.h"
#include "base/WorldTables.h"

namespace {

// The position in this table is the function's code: MISSION is 0, TRADE is 1, MARRIAGEINSTANCE is
// 79. Inserting or reordering entries would change the code of every keyword behind them. The text
// is also what the menu descriptions are searched by, so a keyword has to stay spelled exactly as
// the data spells it.
constexpr const char16_t* kNpcFuncKeywords[kNPCFuncCount] = {
    u"MISSION", u"TRADE", u"KEYTRADE", u"BOUNSTRADE",
    u"SILVERTRADE", u"STORAGE", u"ITEMMERGE", u"MAIL",
    u"GUILD", u"REVIVER", u"NPCWARP", u"BATTLEGROUND",
    u"REPAIREQUIP", u"HERBREFINE", u"OREFEFIEN", u"FOODMAKE",
    u"PHARMACIST", u"WEAPONARTISAN", u"ARMORARTISAN", u"JEWELARTISAN",
    u"COOK", u"FORFEIT", u"DNA", u"DNAVIEW",
    u"SOLDIERSPAY", u"COMPOSEDEITYKEY", u"DISCOMPOSEDEITYKEY", u"REPAIRDEITYKEY",
    u"DNAINSTANCE", u"WARP", u"GUIDE", u"SERIALNUMBERINPUT",
    u"SERIALNUMBERHISTORY", u"AUCTIONHOUSE", u"EQUIPMOUNT", u"GUILDSTORAGE",
    u"BOATWARP", u"PVPBILLBOARD", u"INSTANCEBILLBOARD", u"BATTLEFIELDBILLBOARD",
    u"GUILDBATTLEBILLBOARD", u"CASUALGAMEBILLBOARD", u"SURVIVEBGBILLBOARD", u"SURVIVEBGBILLBOARDTIME",
    u"LIFESKILLINSTANCE", u"PKGROUNDWARP", u"ACTIVITYPKGROUNDWARP", u"BINGO",
    u"CHANGEGUILDSNAME", u"MAKEFURNITURE", u"SELLFURNITURE", u"EDITTERRIOR",
    u"EQUIPIDENTIFY", u"SIEGEMANUFACTURE", u"PETTRADE", u"GROWEQUIPUPGRADE",
    u"GROWEQUIPDOWNGRADE", u"DEITYKEYMISC", u"EQUIPLOWERLEV", u"MASTER",
    u"EXCHANGEITEM", u"DOMESTICAFFAIRS", u"DOMESTICFINANCE", u"PETTRAINING",
    u"COUNTRYWAR", u"M_COMPLETE", u"M_INPROCESS", u"M_CANACCEPT",
    u"M_CONVERSATION", u"SURVIVEBGBILLBOARDTIME_WEEK", u"FOOTHOLDCHECKTRADE", u"PETFUSE",
    u"PETCONTRAST", u"GIFTPACK", u"MARRIAGE_REGISTER", u"MARRIAGE_REMOVE",
    u"MARRIAGE_DIVORCE", u"MARRIAGE_AUDITORUM", u"MARRIAGE_MARRIAGE", u"MARRIAGEINSTANCE",
    u"SOLDIERSPAYREQ", u"SOLDIERSPAYVIEW", u"EQUIPMOUNTPUNCH", u"EQUIPMOUNTSTONE",
    u"EQUIPDISMOUNTSTONE", u"PKGWARPINSIDE", u"PKGWARPOUTSIDE", u"PKGWARPWARPOUTFROMPKG",
    u"PETTRADE_HATCH", u"PETTRADE_REVIVE", u"PETTRADE_SKILLLEARN", u"PETTRADE_EVOLUTION",
    u"PETTRADE_RELEASEPET", u"GSTORAGEOPEN", u"GSTORAGERENT", u"PETTRAININGLV1",
    u"PETTRAININGLV2", u"PETTRAININGLV3", u"PETTRAININGLV4", u"PETTRAININGLV5",
    u"PETTRAININGLV6", u"PETTRAININGLV7", u"PETTRAININGLV8", u"PETTRAININGLV9",
    u"ITEMMERGE_V1", u"ITEMMERGE_V2", u"ITEMMERGE_V3", u"",
    u"GSTORAGERENT_1F", u"GSTORAGERENT_2F", u"GSTORAGERENT_3F", u"GSTORAGERENT_4F",
};

// Later codes, such as SOLDIERSPAYREQ at 80, still have keywords but are left out of the menu
// count and the single-item search. InitLimitNPCFunction writes the same upper limit as a literal
// 79, so the two must change together.
constexpr int32_t kMenuCodes = 80;  // codes 0-79 can be menu items

template <class... A>
void FuncLog(int level, const char16_t* format, const A&... args) {
    WorldTables::Log(level, format, args...);
}

}  // namespace

// --- keywords ----------------------------------------------------------------------------

void CNPCManager::InitNpcFuncString() {
    K_GUARD_BEGIN
    for (int32_t code = 0; code < kNPCFuncCount; ++code) m_strNpcFunc[code] = kNpcFuncKeywords[code];
    K_GUARD_END(u"CNPCManager::InitNpcFuncString")
}

// A code outside the table is a fatal assert and not an error result, so callers must rule out
// values such as -1 themselves. The only value returned is 0.
int CNPCManager::GetNpcFuncString(int32_t code, KBasicString& out) const {
    K_GUARD_BEGIN
    if (code < 0 || code >= kNPCFuncCount) K_FATAL_ASSERT(u"src\\NPCManager", 1695, u"ERROR");
    // The built-in keyword stands in while the member string is empty, so a lookup does not depend
    // on InitNpcFuncString having run.
    out = m_strNpcFunc[code].IsEmpty() ? KBasicString(kNpcFuncKeywords[code]) : m_strNpcFunc[code];
    return 0;
    K_GUARD_END(u"CNPCManager::GetNpcFuncString")
}

// --- limited NPC functions ---------------------------------------------------------------

int CNPCManager::InitLimitNPCFunction() {
    // Builds a table indexed directly by NPC id, where each slot is null or owns a list of that
    // NPC's limits. Loading again first frees the old lists. A missing file gives -1; otherwise
    // the result of reading the lines is passed on.
    K_GUARD_BEGIN
    ClearLimitNPCFunctionData();
    // The id of a row is used as an index without a range check, so kIdSlots has to cover every
    // uint16_t value.
    m_vecLimitNPCFunction.Resize(kIdSlots);
    // Null means that no row named this id. The row reader, GetLimitNPCFunction and the clearing
    // code all depend on that.
    for (auto*& slot : m_vecLimitNPCFunction) slot = nullptr;
    const KBasicString path =
        MakeLanguageTablePath(u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\", u"LimitNPCFunction", u".KDat",
                              WorldTables::Region(), WorldTables::Language());
    CU16TableReader table(2048);
    if (table.Open(path.c_str()) != 0) {
        FuncLog(LOG_ERROR, u"LimitNPCFunction_Rx_Lx.KDat 沒有此檔案\n");
        return -1;
    }
    KBasicString cols[kLimitColumns];
    // Starts below every possible id, so a first row with id 0 passes the order check.
    int32_t lastId = -1;
    return WorldTables::ReadLines(table, [&] {
        const int count = table.Split(cols, kLimitColumns);
        if (count != kLimitColumns) {
            FuncLog(LOG_ERROR, u"LimitNPCFunction 欄位數不對 目前欄位=%d, 正確應是=%d\n", count, kLimitColumns);
            return false;
        }
        auto* entry = new SLimitNPCFunctionData;
        entry->wNpcID = uint16_t(cols[0].ToInt());
        // A reference to the slot, so that the list created on the next line is stored in the
        // table itself.
        KVector<SLimitNPCFunctionData*>*& list = m_vecLimitNPCFunction[entry->wNpcID];
        if (!list) list = new KVector<SLimitNPCFunctionData*>;
        // Read as unsigned, so the one comparison below also catches negatives: -1 becomes
        // 4294967295, which is above 79.
        const uint32_t code = uint32_t(cols[1].ToInt());
        if (code > 79) {
            FuncLog(LOG_ERROR,
                    u"LimitNPCFunction eNPCFunc 填寫錯誤 最小值不可小於%d, 最大值不可大於%d, 錯誤的NPC代號=%d\n", 0, 79,
                    int32_t(entry->wNpcID));
            // The entry is in no list yet, so nothing else would free it.
            delete entry;
            return false;
        }
        entry->m_eNPCFunc = int32_t(code);
        // A cell marked as none keeps the entry's default level limit; the mission cell below
        // likewise leaves the mission list as it was.
        if (!WorldTables::IsNone(cols[2])) entry->m_byLevelLimit = uint8_t(cols[2].ToInt());
        if (!WorldTables::IsNone(cols[3])) {
            KBasicString parts[50];
            // The cell is a comma-separated list: "12,15" adds the missions 12 and 15. The limit
            // passed here must match the size of parts.
            const int n = KParseWideStringToToken(cols[3].c_str(), parts, u',', 50);
            for (int i = 0; i < n; ++i) entry->m_vecMission.PushBack(uint16_t(parts[i].ToInt()));
        }
        // From here the list owns the entry, which is why the failure below returns without
        // deleting it.
        list->PushBack(entry);
        // Equal ids are allowed, since one NPC can have several limited functions: 5, 5, 7 is
        // accepted, while 5, 7, 6 stops at the 6.
        if (int32_t(entry->wNpcID) < lastId) {
            FuncLog(LOG_DEBUG, u"LimitNPCFunction 錯誤 每行NPCID的值是由最小到最大 錯誤NPCID=%d\n",
                    int32_t(entry->wNpcID));
            return false;
        }
        lastId = entry->wNpcID;
        return true;
    });
    K_GUARD_END(u"CNPCManager::InitLimitNPCFunction")
}

// Null for an id out of range, for an NPC without rows and before the table is loaded. The list
// still belongs to the manager, so the pointer must not be kept across another
// InitLimitNPCFunction or a clear.
const KVector<SLimitNPCFunctionData*>* CNPCManager::GetLimitNPCFunction(int32_t npcId) const {
    K_GUARD_BEGIN
    if (npcId < 0 || npcId >= m_vecLimitNPCFunction.Count()) return nullptr;
    return m_vecLimitNPCFunction[npcId];
    K_GUARD_END(u"CNPCManager::GetLimitNPCFunction")
}

void CNPCManager::ClearLimitNPCFunctionData() {
    K_GUARD_BEGIN
    for (KVector<SLimitNPCFunctionData*>* list : m_vecLimitNPCFunction) {
        if (!list) continue;
        // The entries go before the list that holds their pointers.
        WorldTables::DeleteAll(*list);
        delete list;
    }
    // Dropping the slots leaves no pointer to a deleted list, so clearing twice does no harm.
    m_vecLimitNPCFunction.Resize(0);
    K_GUARD_END(u"CNPCManager::ClearLimitNPCFunctionData")
}

// --- menu descriptions -------------------------------------------------------------------

int KNPCDescribe::Init(int32_t npcId) {
    K_GUARD_BEGIN
    KBasicString name;
    // NPC 1203 gives the name "1203", which LoadNPCDescribe turns into the file 1203.Des in
    // kFolder.
    name.sprintf(u"%d", npcId);
    return LoadNPCDescribe(name);
    K_GUARD_END(u"KNPCDescribe::Init")
}

int KNPCDescribe::LoadNPCDescribe(const KBasicString& name) {
    K_GUARD_BEGIN
    KBasicString path(kFolder);
    path += name;
    path += u".Des";
    // Set before the load, so the path is known even when loading fails.
    m_strFilePath = path;
    return LoadDescData(path.c_str()) == 0 ? 0 : -1;
    K_GUARD_END(u"KNPCDescribe::LoadNPCDescribe")
}

// Looks up ENABLE under the function's keyword. A function without that entry counts as disabled,
// just like one with another value.
bool KNPCDescribe::IsEnabled(int32_t code) {
    K_GUARD_BEGIN
    KBasicString keyword;
    CNPCManager::Instance()->GetNpcFuncString(code, keyword);
    KBasicString value;
    return GetVarValue(keyword, KBasicString(u"ENABLE"), value) == KCONFIG_FOUND && value == u"TRUE";
    K_GUARD_END(u"KNPCDescribe::IsEnabled")
}

// Counted on the first call and then answered from m_nMenuCount_L1. A negative value there means
// not counted yet, so a count of 0 is remembered too.
int32_t KNPCDescribe::QueryNpcMenuCount_L1() {
    K_GUARD_BEGIN
    if (m_nMenuCount_L1 >= 0) return m_nMenuCount_L1;
    int32_t count = 0;
    for (int32_t code = 0; code < kMenuCodes; ++code)
        if (IsEnabled(code)) ++count;
    m_nMenuCount_L1 = count;
    return count;
    K_GUARD_END(u"KNPCDescribe::QueryNpcMenuCount_L1")
}

// Returns the lowest enabled code without checking that it is the only one, so the answer is the
// whole menu only when QueryNpcMenuCount_L1 gives 1.
int32_t KNPCDescribe::GetNpcMenuSingleItem_L1() {
    K_GUARD_BEGIN
    for (int32_t code = 0; code < kMenuCodes; ++code)
        if (IsEnabled(code)) return code;
    return ENPCFUNC_NONE;
    K_GUARD_END(u"KNPCDescribe::GetNpcMenuSingleItem_L1")
}

// Searches the whole keyword table, beyond the menu codes too. A known but disabled function gives
// the same ENPCFUNC_NONE as an unknown keyword.
int32_t KNPCDescribe::String2MenuItem(const KBasicString& keyword) {
    K_GUARD_BEGIN
    CNPCManager* npcs = CNPCManager::Instance();
    for (int32_t code = 0; code < kNPCFuncCount; ++code) {
        KBasicString name;
        npcs->GetNpcFuncString(code, name);
        if (name.View() == keyword.View()) return IsEnabled(code) ? code : ENPCFUNC_NONE;
    }
    return ENPCFUNC_NONE;
    K_GUARD_END(u"KNPCDescribe::String2MenuItem")
}

// Tells whether an item belongs at the asked menu level and is enabled; parentCode -1 asks for the
// top level. If PETTRADE_HATCH (88) has LINKEDPARENT set to PETTRADE, it exists under parent 54
// but neither at the top nor under another parent.
int32_t KNPCDescribe::CheckNpcMenuItemExist(int32_t code, int32_t parentCode) {
    K_GUARD_BEGIN
    KBasicString keyword;
    CNPCManager::Instance()->GetNpcFuncString(code, keyword);
    KBasicString parent;
    if (GetVarValue(keyword, KBasicString(u"LINKEDPARENT"), parent) == KCONFIG_FOUND) {
        // Has to come before the parent's keyword is looked up, because GetNpcFuncString asserts
        // on -1.
        if (parentCode == -1) return 0;
        KBasicString parentKeyword;
        CNPCManager::Instance()->GetNpcFuncString(parentCode, parentKeyword);
        if (parent.View() != parentKeyword.View()) return 0;
        return IsEnabled(code) ? 1 : 0;
    }
    // An item without LINKEDPARENT belongs to the top level only.
    if (parentCode != -1) return 0;
    return IsEnabled(code) ? 1 : 0;
    K_GUARD_END(u"KNPCDescribe::CheckNpcMenuItemExist")
}
