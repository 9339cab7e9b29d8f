/*
 * Keeps two tables of item ids, one by item function and one by mall guide type, and starts the
 * item mall's guide for a type. Init fills both from files, and the item and string tables they
 * refer to must be ready by then, because each row is checked against them. Records are owned by
 * two vectors whose index is the type, with null for a type that has no row. The mall and this
 * manager reach each other through static function pointers: the mall supplies shelf places, and
 * takes the goods when it opens on a guide.
 */
#include "character/ItemFunctionManager.h"

#include <vector>

#include "character/CharacterTables.h"
#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "files/FileIO.h"
#include "mall/IBShopManager.h"
#include "base/KPlayerFace.h"
#include "base/MapRecords.h"
#include "base/StringInfoManager.h"

REGISTER_KSINGLETON(CItemFunctionManager);

namespace {

// The default answer is negative, which makes TriggerIBItemGuide stop without a message until
// another function is set.
int NoBackpackWindow() { return -1; }
// The instance type of the main player's current map (0 without one).
int32_t MainPlayerMapType() {
    const SMapData* map = KPlayerFace::MainPlayer().GetNowMapData();
    return map ? map->m_eInstanceType : 0;
}

// A count that reaches this limit is refused, so the longest list accepted has 127 ids.
constexpr int kItemListParts = 128;

// Splits a comma-separated list of ids into at most maxParts parts; the
// part count. The function table splits into 128 (a list of 128 or more
// counts 128), the guide into 129 (a longer list counts 129); either way a
// count of 128 or more tells a list that is too long.
int SplitItemIds(const KBasicString& text, std::vector<KBasicString>& parts, int maxParts = kItemListParts + 1) {
    // Gives the parser maxParts slots to write into and blanks what an earlier row left, since the
    // function table uses one vector for its rows.
    parts.assign(size_t(maxParts), KBasicString());
    return KParseWideStringToToken(text.c_str(), parts.data(), u',', maxParts);
}

}  // namespace

CItemFunctionManager::FGuideLock CItemFunctionManager::s_pfnBackpackGuideLock = &NoBackpackWindow;
CItemFunctionManager::FMapType CItemFunctionManager::s_pfnCurrentMapType = &MainPlayerMapType;
CItemFunctionManager::FShelfInfo CItemFunctionManager::s_pfnIBItemShelfInfo = nullptr;

// The item mall places the guide's goods on its shelves, and asks for the
// guide's goods when it opens on a guide.
namespace {
// The constant exists for its initialiser: the comma expression sets the three pointers as a side
// effect and ends in true.
const bool g_bIBItemGuideHooksSet =
    (CItemFunctionManager::s_pfnIBItemShelfInfo =
         [](uint32_t itemId, int32_t& showcase, int32_t& shelf, int32_t& extra) {
             // The lookup takes and returns one struct, so the item id goes in first and the
             // places are copied out afterwards.
             SIBItemPageInfo info;
             info.unItemID = itemId;
             CIBShopManager::Instance()->GetIBItemShelfInfo(info);
             showcase = info.nShowcaseID;
             shelf = info.nShelfIndex;
             extra = info.nPage;
         },
     CIBShopManager::s_pfnUpdateIBItemGuideInfo =
         [] {
             // Without a manager there are no goods to place, so the call is dropped and does not
             // ask for an instance.
             if (CItemFunctionManager::Exists()) CItemFunctionManager::Instance()->UpdateIBItemGuideInfo();
         },
     CIBShopManager::s_pfnGuideGoods =
         [](int32_t guideType, std::vector<CIBShopManager::SGuideGoods>& out) {
             // False tells the mall that there is no guide of this type. A guide without goods
             // still gives true, and goods are added to the list without clearing it.
             SIBITEMGUIDEINFO* record = nullptr;
             if (!CItemFunctionManager::Exists() ||
                 CItemFunctionManager::Instance()->GetIBItemGuideInfo(guideType, record) != 0 || !record)
                 return false;
             for (const SIBItemGoods& goods : record->vecGoods)
                 out.push_back({goods.unItemID, goods.nShowcaseID, goods.nShelfID});
             return true;
         },
     true);
}  // namespace

CItemFunctionManager::~CItemFunctionManager() { Clear(); }

void CItemFunctionManager::Clear() {
    K_GUARD_BEGIN
    WorldTables::DeleteAll(m_vecFunc);
    WorldTables::DeleteAll(m_vecGuideByType);
    K_GUARD_END(u"CItemFunctionManager::Clear")
}

void CItemFunctionManager::Destroy() {
    K_GUARD_BEGIN
    Clear();
    // Must come last, as no member may be touched once the object has deleted itself.
    DeleteSelf();
    K_GUARD_END(u"CItemFunctionManager::Destroy")
}

// Loads the function table first and the guide table just when its switch is on. With the switch
// off the guide vector stays empty and GetIBItemGuideInfo answers -1 for every type, unless
// SetIBItemGuideInfo fills it.
int CItemFunctionManager::Init() {
    K_GUARD_BEGIN
    Clear();
    if (LoadItemFunctionData() != 0) {
        CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::Init ItemFunction.KDat 讀檔失敗!\n");
        return -1;
    }
    if (CSysFunctionManager::SwitchValue(FO_ENABLEIBITEMGUIDEINFO) && LoadIBItemGuideInfo() != 0) {
        CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::Init IBItemGuideInfo_R%d.KDat 讀檔失敗!\n",
                             WorldTables::Region());
        return -1;
    }
    return 0;
    K_GUARD_END(u"CItemFunctionManager::Init")
}

int CItemFunctionManager::LoadItemFunctionData() {
    K_GUARD_BEGIN
    WorldTables::DeleteAll(m_vecFunc);
    // Null slots let a record be stored straight at its type and mark the types that have no row.
    for (int i = 0; i < kFunctionSlots; ++i) m_vecFunc.PushBack(nullptr);
    CU16TableReader table(1024);
    if (table.Open(kFunctionPath) != 0) {
        CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::LoadItemFunctionData open file error!\n");
        return -1;
    }
    // Types must rise from row to row and start above 0, since the first one is compared with this
    // 0.
    int32_t last = 0;
    std::vector<KBasicString> ids;
    return CharacterTables::ReadRows(table, [&] {
        // There is room for one column more than the three expected, so that a row with too many
        // can be told from a good one. The second column is not read.
        KBasicString cols[4];
        const int count = CharacterTables::ColumnCount(table.Line(), table.Split(cols, 4), 3);
        if (count != 3) {
            CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::LoadItemFunctionData KParseWideStringToToken error! [%d][%d]\n",
                                 count, 3);
            return false;
        }
        const int32_t type = cols[0].ToInt();
        const int parts = SplitItemIds(cols[2], ids, kItemListParts);
        if (parts >= kItemListParts) {
            CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::LoadItemFunctionData KParseWideStringToToken error! [%d][%d]\n",
                                 parts, kItemListParts);
            return false;
        }
        // The type is used as an index below, so kFunctionSlots must not be smaller than this 106.
        if (type < 0 || type >= 106) {
            CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::LoadItemFunctionData KParseWideStringToToken wItemFuncID! [%d]\n",
                                 type);
            return false;
        }
        // The record belongs to this function until it is stored in its slot, so each refusal from
        // here on has to delete it.
        auto* record = new SITEMFUNATTR;
        record->wItemFuncID = uint16_t(type);
        for (int i = 0; i < parts; ++i) {
            const int32_t id = ids[size_t(i)].ToInt();
            // An id of 0 skips the lookup and is stored like the others, so it counts as an entry
            // of the list.
            if (id != 0 && !CharacterTables::ItemExists(id)) {
                CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::GetItemDataParserToken unItemID error! [%d]\n", id);
                delete record;
                return false;
            }
            record->vecItemID.PushBack(uint32_t(id));
        }
        // A repeated type is caught here, before the order test: rows 3, 7, 7 end in this error,
        // while 3, 7, 5 reach the assert below.
        if (m_vecFunc[type]) {
            CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::LoadItemFunctionData Item ID error! [%d]\n", type);
            delete record;
            return false;
        }
        if (type <= last) {
            delete record;
            CharacterTables::Log(LOG_DEBUG, u"CItemFunctionManager::LoadItemFunctionData error wItemFuncID=%d\n", type);
            K_FATAL_ASSERT(u"src\\ItemFunctionManager", 160, u"Fatal error!!");
        }
        last = type;
        m_vecFunc[type] = record;
        return true;
    });
    K_GUARD_END(u"CItemFunctionManager::LoadItemFunctionData")
}

// Fills the record from one row and answers -1 at the first bad column. The record is then half
// filled and still belongs to the caller, which deletes it.
int CItemFunctionManager::GetIBItemGuideInfoParserToken(SIBITEMGUIDEINFO& record, const KBasicString* cols) {
    K_GUARD_BEGIN
    record.wFuncType = uint16_t(cols[0].ToInt());
    record.nTextID = cols[2].ToInt();
    KBasicString text;
    if (WorldTables::GetStringText(record.nTextID, text) != 0) {
        CharacterTables::Log(LOG_ERROR,
                             u"CItemFunctionManager::GetIBItemGuideInfoParserToken IBItemGuideInfo_Rn.KDat 找不到StringInfo. StringInfoID=%d\n",
                             record.nTextID);
        return -1;
    }
    std::vector<KBasicString> search, extra;
    // A column marked as none counts as no ids and is not split at all. Otherwise the split allows
    // 129 parts, so a list that is too long shows as 128 or more.
    const int searchCount = WorldTables::IsNone(cols[3]) ? 0 : SplitItemIds(cols[3], search);
    if (searchCount >= kItemListParts) {
        CharacterTables::Log(LOG_ERROR,
                             u"CItemFunctionManager::LoadItemFunctionData KParseWideStringToToken IBItemGuideInfo_Rn.KDat 物品ID欄位的子欄位有誤 now[%d]max[%d]\n",
                             searchCount, kItemListParts);
        return -1;
    }
    const int extraCount = WorldTables::IsNone(cols[4]) ? 0 : SplitItemIds(cols[4], extra);
    if (extraCount >= kItemListParts) {
        CharacterTables::Log(LOG_ERROR,
                             u"CItemFunctionManager::LoadItemFunctionData KParseWideStringToToken IBItemGuideInfo_Rn.KDat 額外道具欄位的子欄位有誤 now[%d]max[%d]\n",
                             extraCount, kItemListParts);
        return -1;
    }
    // The type is unsigned here, so a -1 in the file has become 65535 and is refused by the same
    // test.
    if (record.wFuncType > 35) {
        CharacterTables::Log(LOG_ERROR,
                             u"CItemFunctionManager::LoadItemFunctionData KParseWideStringToToken IBItemGuideInfo_Rn.KDat Func類型超出範圍 wItemFuncID! [%d]\n",
                             int32_t(record.wFuncType));
        return -1;
    }
    for (int i = 0; i < searchCount; ++i) {
        const int32_t id = search[size_t(i)].ToInt();
        if (id != 0 && !CharacterTables::ItemExists(id)) {
            CharacterTables::Log(LOG_ERROR,
                                 u"CItemFunctionManager::GetIBItemGuideInfoParserToken IBItemGuideInfo_Rn.KDat 找不到 物品ID欄位 中的 物品資料. unItemID=[%d]\n",
                                 id);
            return -1;
        }
        // An id of 0 is kept too, and so counts towards the total tested below.
        record.vecunItemID.PushBack(uint32_t(id));
    }
    for (int i = 0; i < extraCount; ++i) {
        const int32_t id = extra[size_t(i)].ToInt();
        if (id != 0 && !CharacterTables::ItemExists(id)) {
            CharacterTables::Log(LOG_ERROR,
                                 u"CItemFunctionManager::GetIBItemGuideInfoParserToken IBItemGuideInfo_Rn.KDat 找不到 額外道具欄位 中的 物品資料. unItemID=[%d]\n",
                                 id);
            return -1;
        }
        record.vecunExtraItemID.PushBack(uint32_t(id));
    }
    // Every id is known before an extra item is compared with the search
    // items.
    for (uint32_t id : record.vecunExtraItemID)
        for (uint32_t searched : record.vecunItemID)
            if (searched == id) {
                // An item may stand in one of the two lists but not in both: search items 10 and
                // 11 with an extra item 11 refuse the row.
                CharacterTables::Log(LOG_ERROR,
                                     u"CItemFunctionManager::GetIBItemGuideInfoParserToken IBItemGuideInfo_Rn.KDat 額外道具欄中的物品資料與搜尋道具欄的物品資料有重複 unItemID=[%d]\n",
                                     int32_t(id));
                return -1;
            }
    // Both lists share one limit of 48: 30 search items with 18 extra ones pass, with 20 they do
    // not.
    const int32_t total = record.vecunItemID.Count() + record.vecunExtraItemID.Count();
    if (total > 48) {
        CharacterTables::Log(LOG_ERROR,
                             u"CItemFunctionManager::GetIBItemGuideInfoParserToken IBItemGuideInfo_Rn.KDat 搜尋道具 + 額外道具 的總數量有誤! [%d]\n",
                             total);
        return -1;
    }
    // Goods are made from the search items and not from the extra ones. They start at -1, meaning
    // no place yet, until UpdateIBItemGuideInfo asks the mall. The switch is read while loading,
    // so turning it on later leaves loaded records without goods.
    if (CSysFunctionManager::SwitchValue(FO_ENABLENEWIBSHOPUI))
        for (uint32_t id : record.vecunItemID) record.vecGoods.PushBack(SIBItemGoods{id, -1, -1, -1});
    return 0;
    K_GUARD_END(u"CItemFunctionManager::GetIBItemGuideInfoParserToken")
}

int CItemFunctionManager::LoadIBItemGuideInfo() {
    K_GUARD_BEGIN
    WorldTables::DeleteAll(m_vecGuideByType);
    // One null slot for each guide type, so that a row can be stored at its type.
    for (int i = 0; i < kGuideTypes; ++i) m_vecGuideByType.PushBack(nullptr);
    KBasicString path;
    // The file is chosen by region, so each region can have a guide of its own.
    path.sprintf(kGuideFormat, WorldTables::Region());
    CU16TableReader table(1024);
    if (table.Open(path.c_str()) != 0) {
        CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::LoadIBItemGuideInfo 開啟檔案失敗! FileName=[%s]\n", path);
        return -1;
    }
    // Starts at -1, so type 0 is allowed here, unlike in the function table.
    int32_t last = -1;
    const int rc = CharacterTables::ReadRows(table, [&] {
        KBasicString cols[200];
        // The wide split lets a row with surplus columns show its real count and be refused, where
        // a split into five could hide them.
        const int count = table.Split(cols, 200);
        if (count != 5) {
            CharacterTables::Log(LOG_ERROR,
                                 u"CItemFunctionManager::LoadIBItemGuideInfo KParseWideStringToToken IBItemGuideInfo_Rn.KDat 表格欄位數不符. now[%d]max[%d]\n",
                                 count, 5);
            return false;
        }
        auto* record = new SIBITEMGUIDEINFO;
        if (GetIBItemGuideInfoParserToken(*record, cols) != 0) {
            CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::LoadIBItemGuideInfo IBItemGuideInfo_Rn.KDat 表格欄位有誤. wFuncType[%d]\n",
                                 int32_t(record->wFuncType));
            delete record;
            return false;
        }
        const int32_t type = record->wFuncType;
        if (type >= kGuideTypes) {
            CharacterTables::Log(LOG_ERROR, u"CItemFunctionManager::LoadItemFunctionData IBItemGuideInfo_Rn.KDat ID 超出範圍! wFuncType[%d]\n",
                                 type);
            delete record;
            return false;
        }
        // Types must rise strictly, which also rules out repeats, so the slot written below is
        // still null and no record is lost.
        if (type <= last) {
            CharacterTables::Log(LOG_DEBUG,
                                 u"CItemFunctionManager::LoadItemFunctionData IBItemGuideInfo_Rn.KDat ID 順序有誤(由小至大). wFuncType=%d\n",
                                 type);
            delete record;
            return false;
        }
        last = type;
        m_vecGuideByType[type] = record;
        return true;
    });
    if (rc != 0) return -1;
    // The last row must hold the highest type, which catches a table that is empty or cut short. A
    // type skipped in between is not caught here: rows 0, 1, 3 leave slot 2 null, and readers test
    // for that.
    if (last != kGuideTypes - 1) {
        CharacterTables::Log(LOG_DEBUG, u"CItemFunctionManager::LoadItemFunctionData IBItemGuideInfo_Rn.KDat 數量有誤!! nMaxID=%d\n",
                             last);
        return -1;
    }
    return 0;
    K_GUARD_END(u"CItemFunctionManager::LoadIBItemGuideInfo")
}

// Gives the first item id listed for the function. The result is 0 for a type out of range, a type
// without a row or an empty list, so callers must treat 0 as no item.
uint32_t CItemFunctionManager::GetItemIDByFunType(int32_t funcType) {
    K_GUARD_BEGIN
    if (funcType < 0 || funcType >= m_vecFunc.Count() || !m_vecFunc[funcType]) return 0;
    const SITEMFUNATTR* record = m_vecFunc[funcType];
    return record->vecItemID.IsEmpty() ? 0 : record->vecItemID[0];
    K_GUARD_END(u"CItemFunctionManager::GetItemIDByFunType")
}

// Takes over the record whether it is accepted or not: a type out of range deletes it, so the
// caller must not use the pointer after a false. The items are not checked as they are when
// loading from the file.
bool CItemFunctionManager::TakeFunctionRecord(SITEMFUNATTR* record) {
    K_GUARD_BEGIN
    if (!record) return false;
    if (record->wItemFuncID >= kFunctionSlots) {
        delete record;
        return false;
    }
    // The table may not have been loaded yet. The added slots are set to null because the delete
    // below reads its slot, and deleting null does nothing.
    if (m_vecFunc.Count() < kFunctionSlots) {
        const int32_t old = m_vecFunc.Count();
        m_vecFunc.Resize(kFunctionSlots);
        for (int32_t i = old; i < kFunctionSlots; ++i) m_vecFunc[i] = nullptr;
    }
    // Frees the record being replaced, so a pointer got earlier from GetItemFunAttrByFunType for
    // this type is no longer valid.
    delete m_vecFunc[record->wItemFuncID];
    m_vecFunc[record->wItemFuncID] = record;
    return true;
    K_GUARD_END(u"CItemFunctionManager::TakeFunctionRecord")
}

int CItemFunctionManager::GetItemFunAttrByFunType(int32_t funcType, SITEMFUNATTR*& out) {
    K_GUARD_BEGIN
    out = funcType >= 0 && funcType < m_vecFunc.Count() ? m_vecFunc[funcType] : nullptr;
    // Found is 100 and not found is 101, so the result must not be tested against 0 as with
    // GetIBItemGuideInfo. The record stays the manager's and the caller must not delete it.
    return out ? 100 : 101;
    K_GUARD_END(u"CItemFunctionManager::GetItemFunAttrByFunType")
}

// Takes over the record even when the type is refused, in which case it is deleted. A null record
// empties the slot. The slot follows funcType, and the type inside the record is not compared with
// it.
int CItemFunctionManager::SetIBItemGuideInfo(int32_t funcType, SIBITEMGUIDEINFO* record) {
    K_GUARD_BEGIN
    if (funcType < 0 || funcType >= kGuideTypes) {
        delete record;
        return -1;
    }
    while (m_vecGuideByType.Count() < kGuideTypes) m_vecGuideByType.PushBack(nullptr);
    delete m_vecGuideByType[funcType];
    m_vecGuideByType[funcType] = record;
    return 0;
    K_GUARD_END(u"CItemFunctionManager::SetIBItemGuideInfo")
}

// Lends out the record without giving it away. On -1 the pointer is null, which covers a type out
// of range, an empty slot and a table that was not loaded.
int CItemFunctionManager::GetIBItemGuideInfo(int32_t funcType, SIBITEMGUIDEINFO*& out) {
    K_GUARD_BEGIN
    out = funcType >= 0 && funcType < m_vecGuideByType.Count() ? m_vecGuideByType[funcType] : nullptr;
    return out ? 0 : -1;
    K_GUARD_END(u"CItemFunctionManager::GetIBItemGuideInfo")
}

void CItemFunctionManager::UpdateIBItemGuideInfo() {
    K_GUARD_BEGIN
    for (SIBITEMGUIDEINFO* record : m_vecGuideByType) {
        if (!record) continue;
        for (SIBItemGoods& goods : record->vecGoods) {
            // Old places are wiped first, so goods read as unplaced when no shelf function is set,
            // instead of keeping a place from an earlier layout.
            goods.nShowcaseID = goods.nShelfID = goods.nExtra = -1;
            if (s_pfnIBItemShelfInfo) s_pfnIBItemShelfInfo(goods.unItemID, goods.nShowcaseID, goods.nShelfID, goods.nExtra);
        }
    }
    K_GUARD_END(u"CItemFunctionManager::UpdateIBItemGuideInfo")
}

// Passes a row of checks and then asks the server for a mall session on the guide. The order
// decides what the player sees: a guide that is switched off stays silent, a closed shop or a
// barred map shows a message, and the lock and a missing record give debug text at most.
void CItemFunctionManager::TriggerIBItemGuide(int32_t funcType) {
    K_GUARD_BEGIN
    if (!CSysFunctionManager::SwitchValue(FO_ENABLEIBITEMGUIDEINFO)) return;
    // The messages are optional: without a string manager the refusals below still return, just
    // without a text.
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    if (!CSysFunctionManager::SwitchValue(FO_ENABLEIBSHOP)) {
        if (strings) strings->ShowGameMessage(1253);
        return;
    }
    // Without a function for the map type, 0 is taken, which passes the test below.
    const int32_t mapType = s_pfnCurrentMapType ? s_pfnCurrentMapType() : 0;
    if (mapType == 1 || mapType == 12) {
        if (strings) strings->ShowGameMessage(4707);
        return;
    }
    const int lock = s_pfnBackpackGuideLock ? s_pfnBackpackGuideLock() : -1;
    // A negative lock ends the call silently, a positive one means the guide is barred for now,
    // and just 0 goes on.
    if (lock < 0) return;
    if (lock > 0) {
        CharacterTables::ShowDebugText(u"(DEBUG)CItemFunctionManager::TriggerIBItemGuide TIME Forbid");
        return;
    }
    SIBITEMGUIDEINFO* record = nullptr;
    // The record is looked up before the request so that a type without a guide does not reach the
    // server; its items are read here for the debug text alone.
    if (GetIBItemGuideInfo(funcType, record) != 0) {
        CharacterTables::ShowDebugText(u"(DEBUG)CItemFunctionManager::TriggerIBItemGuide GetIBItemGuideInfo notfound");
        return;
    }
    if (IsDebugOutputOn()) {
        KStringStream text(u"[DEBUG]ShowIBShopByIBItemGuide eFuncType=");
        text << funcType << u" vecunItemID=";
        for (uint32_t id : record->vecunItemID) text << u" " << id;
        CharacterTables::ShowDebugText(text.c_str());
    }
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // The requests go through the main player, so without one there is nobody to send them.
    if (!player) return;
    if (CSysFunctionManager::SwitchValue(FO_ENABLENEWIBSHOPUI)) {
        // The mall opens on the guide's shelf when its session answers
        // (CIBShopManager::ShowNewIBShopDefaultPage reads the type).
        CIBShopManager::Instance()->nGuideType = funcType;
        player.C2SIBShopNewSession_NewIB(funcType);
    } else {
        // The older mall window gets the type in the request itself, and nGuideType stays
        // untouched.
        player.C2SNewSessionGuideInfo(funcType);
    }
    K_GUARD_END(u"CItemFunctionManager::TriggerIBItemGuide")
}
