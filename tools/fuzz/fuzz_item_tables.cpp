// The item tables (items and their names, equipment, sets, mount stones,
// the item mall's category, lucky-bar, blue-box and advertisement tables,
// identification, level lowering, exchange lists, classification, item
// information, weapon and defence effects, the NPC shops, the merge tables of
// both generations, the growing-weapon tables and the manufacture, siege
// manufacture and poison tables) are outside input: any bytes in
// any one of them must load or be refused with a line, never read or write
// out of bounds, and the look-ups after a load must stay inside their tables.
//
// Input: one control byte (which table, modulo their count), then the file.
// The other tables hold the small valid set of ItemTestTables.
#include <string>
#include <vector>

#include "FileFuzzSupport.h"
#include "ItemTestTables.h"
#include "core/KException.h"
#include "core/KObject.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/DefenseManager.h"
#include "items/ItemDump.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "items/PoisonManufactureManager.h"
#include "items/SiegeManufactureManager.h"
#include "items/WeaponManager.h"
#include "trade/NpcTradeManager.h"
#include "world/NPCManager.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "items/GrowWeaponManager.h"
#include "items/ItemMergeManager.h"
#include "items/BlueBoxManager.h"
#include "mall/IBLuckyBarManager.h"
#include "mall/KOrvanIBShopDlg.h"
#include "ui/AdvManager.h"
#include "skills/TalentManager.h"

namespace {

using GameTreeWriter::Utf16TextFromUtf8;

// The item set with a small table of each crafting file beside it.
ItemTestTables CraftingTables() {
    ItemTestTables tables;
    tables.Set(ItemTestTables::kMerge, ItemTestTables::MergeRow(101) + ItemTestTables::MergeRow(1101));
    tables.Set("RiriData/Common1/ItemMergeExt_R0.KDat", ItemTestTables::MergeRow(1101, {{25, "GLOW"}}));
    tables.Set(ItemTestTables::kMergeV2, ItemTestTables::MergeRowV2(101) + ItemTestTables::MergeRowV2(7102));
    tables.Set(ItemTestTables::kMergeV2Prob, ItemTestTables::MergeProbRow(1) + ItemTestTables::MergeProbRow(2));
    tables.Set(ItemTestTables::kGrowAttr, ItemTestTables::GrowAttrRow(10, 1));
    tables.Set(ItemTestTables::kGrowGrow, ItemTestTables::GrowGrowRow(10, 1, 7));
    tables.Set(ItemTestTables::kGrowTurn, ItemTestTables::GrowTurnRow(10, 5));
    tables.Set(ItemTestTables::kGrowUpgrade, "10\t11\t12\n");
    tables.Set(ItemTestTables::kGrowUpRef, ItemTestTables::GrowUpRefRow(10));
    tables.Set(ItemTestTables::kGrowLevBonus, ItemTestTables::GrowLevBonusRow());
    tables.Set(ItemTestTables::kManufact, ItemTestTables::ManufactRow(1, 2, 3, {{17, "30:100"}}) +
                                              ItemTestTables::ManufactRow(2, 0, 1) +
                                              ItemTestTables::ManufactRow(3, 0, 7, {{5, "10:900,30:100"}}));
    tables.Set(ItemTestTables::kSiegeManufact,
               ItemTestTables::SiegeRow(1, 0) + ItemTestTables::SiegeRow(2, 2, {{5, "901"}, {6, "18901"}}));
    tables.Set(ItemTestTables::kPoisonManufact, ItemTestTables::PoisonRow(0, 1) + ItemTestTables::PoisonRow(0, 2));
    return tables;
}

const ItemTestTables& ValidTables() {
    static const ItemTestTables tables = CraftingTables();
    return tables;
}

CFunctionOption s_CraftingOptions{};

// The crafting tables after a load: the look-ups stay inside their rows.
void CheckCrafting() {
    CItemMergeManager* merges = CItemMergeManager::Instance();
    for (const int newSystem : {0, 1}) {
        s_CraftingOptions.m_bENABLENEWMERGESYSTEM = newSystem;
        try {
            merges->Init();
        } catch (const char16_t*) {
            ResetExceptionHistory();  // a merge id out of order is fatal
        }
        const SItemMergeData* row = nullptr;
        for (uint16_t id : {0, 101, 1101, 7102, 25512, 65535})
            if (merges->GetMergeData(id, row) == 0 && (!row || row->wMergeID != id || row->nOptionCount > 5))
                __builtin_trap();
        for (int32_t level = -1; level < 14; ++level)
            for (int32_t c = 0; c < 9; ++c) {
                const int32_t chance = merges->GetItemMergeProbility(level, c);
                if (chance < 0 || chance > 1000) __builtin_trap();
            }
    }
    // The manufacture tables (the item manager loaded the first two): every
    // formula a query answers stays inside its counts.
    const CItemManufactureManager* manufact = CItemManufactureManager::Instance();
    for (int32_t type = 0; type <= 4; ++type)
        for (int32_t group = -1; group <= 5; ++group)
            for (int32_t level = -1; level <= 8; ++level)
                for (int32_t index = -1; index <= 2; ++index) {
                    const SItemManufactData* formula = nullptr;
                    if (manufact->GetManufactDataByIDIndex(level, group, type, index, formula) != 0) continue;
                    if (!formula || formula->nOptionCount < 1 || formula->nOptionCount > 5 ||
                        formula->vecMainProduct.Count() < 1 || formula->vecMainProduct.Count() > 20 ||
                        formula->vecSubProduct.Count() > 1)
                        __builtin_trap();
                }
    const CSiegeManufactureManager* siege = CSiegeManufactureManager::Instance();
    if (siege->KindSkillIds().Count() != siege->KindStringIds().Count()) __builtin_trap();
    for (int32_t kind = -1; kind <= 3; ++kind) {
        siege->CountFormulasUpToLevel(kind, 255);
        const SSiegeManufactData* formula = nullptr;
        for (int32_t index = 0; index < 3; ++index)
            if (siege->GetManufactDataByIDIndex(kind, 0, 0, index, formula) == 0 &&
                (!formula || formula->nOptionCount < 1 || formula->nOptionCount > 5))
                __builtin_trap();
    }
    CPoisonManufactureManager* poison = CPoisonManufactureManager::Instance();
    poison->Init();
    for (int32_t type = -1; type <= 5; ++type)
        for (int32_t level = -1; level <= 10; ++level) {
            const SPoisonManufactData* formula = nullptr;
            if (poison->GetPosionManuFactureData(level, type, formula) != 0) continue;
            if (!formula || formula->nPosionLev != level || formula->vecpPosionRequire.Count() < 1 ||
                formula->vecpPosionRequire.Count() > 5)
                __builtin_trap();
            for (const SPoisonRequireItem& item : formula->vecpPosionRequire)
                if (item.nCount < 1) __builtin_trap();
        }
    CGrowWeaponManager* grow = CGrowWeaponManager::Instance();
    grow->Init();
    const SGrowWeaponGrow* up = nullptr;
    for (int32_t id : {0, 10, 11, 12, 13})
        for (int32_t level = 0; level < 3; ++level) grow->GetUpgrateInfo(up, id, level);
    CCompItemData weapon;
    weapon.SetItemID(11);
    weapon.pGrowWeapon = new SGROWWEAPONDATA;
    for (uint8_t stage : {0, 1, 5, 255}) {
        weapon.pGrowWeapon->arrbyGrowAttr[0] = stage;
        const SGrowWeaponTurn* turn = nullptr;
        KBasicString name;
        grow->GetUpgrateInfo(&weapon, turn, name);
    }
}

// One advertisement row of 35 columns.
std::string AdvRow() {
    std::string row = "0\tn\tA.B\t1\t2\t3\t4\t30";
    for (int i = 8; i < 35; ++i) row += "\t-";
    return row + "\n";
}

// The item mall's tables, after the others (a seed names its table by its
// place, so rows only join at the end).
const std::vector<std::pair<std::string, std::string>>& MallTables() {
    static const std::vector<std::pair<std::string, std::string>> tables = {
        {"RiriData/ClientSide1/IBPageTable_R0.KDat", "# pages\n1\t1\t100\t-\n1\t1\t101\t-\n2\t3\t102\t-\n3\t2\t103\t-\n"},
        {"RiriData/Common1/IBLuckyBar_R0.KDat", "2\tn\t20\t-\t-\t3\t-\n1\tn\t10\t-\t-\t1\t-\n"},
        {"RiriData/Common1/BlueBox.KDat", "1\tbox\t10\t-\t-\t5\n1\tbox\t20\t-\t-\t1\n"},
        {"RiriData/ClientSide1/AdvData.KDat", AdvRow()},
    };
    return tables;
}

const std::string& ValidText(const std::string& path) {
    for (const auto& [p, text] : MallTables())
        if (p == path) return text;
    return ValidTables().m_Files.at(path);
}

std::vector<std::string> TablePaths() {
    std::vector<std::string> paths;
    for (const auto& [path, text] : ValidTables().m_Files) paths.push_back(path);
    for (const auto& [path, text] : MallTables()) paths.push_back(path);
    return paths;
}

// The mall's window and tree, outside the window manager, for the page
// table; after a load every category sits under its money kind.
KOrvanIBShopDlg* MallWindow() {
    static KOrvanIBShopDlg* shop = [] {
        auto* window = new KOrvanIBShopDlg;
        window->m_pTree = new KIBItemKindTreeCtrl;
        window->m_pTree->InitWindow();
        return window;
    }();
    return shop;
}

void CheckMall() {
    KOrvanIBShopDlg* shop = MallWindow();
    KIBItemKindTreeCtrl* tree = shop->m_pTree;
    tree->DeleteNodeList(tree->m_pRootNode->m_pFirstChild);
    tree->m_pSelectNode = nullptr;
    shop->LoadIBPageTableCreateTreeCtrl();
    for (CTreeNode* kind = tree->m_pRootNode->m_pFirstChild; kind; kind = kind->m_pNextSibling)
        for (CTreeNode* c = kind->m_pFirstChild; c; c = c->m_pNextSibling) {
            auto* node = static_cast<CIBItemKindTreeNode*>(c);
            if (node->m_nMoneyKind < 0 || node->m_nMoneyKind > 2 || node->m_bTopLevel) __builtin_trap();
        }
    for (int32_t kind = -1; kind <= 3; ++kind) tree->FindFirstNodeByType(kind);
    CIBLuckyBarManager* bars = CIBLuckyBarManager::Instance();
    bars->Init();
    const IBLuckyBarList* list = nullptr;
    for (int32_t bar = -1; bar <= 4; ++bar) {
        bars->GetLuckyBarCheckSum(bar);
        bars->GetIBLuckyBarInfo(bar, list);
    }
    CBlueBoxManager* boxes = CBlueBoxManager::Instance();
    boxes->Init();
    const SBlueBoxData* box = nullptr;
    for (uint32_t id : {0u, 1u, 0xFFFFFFFFu})
        if (boxes->GetBlueBoxData(id, box) == 0 && !box) __builtin_trap();
    CAdvManager* adv = CAdvManager::Instance();
    adv->Init();
    if (adv->GetShowAdvPics()) __builtin_trap();
}

const std::vector<std::string>& Paths() {
    static const std::vector<std::string> paths = TablePaths();
    return paths;
}

void WriteValid(const std::filesystem::path& root, size_t index) {
    const std::string& path = Paths()[index];
    GameTreeWriter::WriteFileBytes(root / path, Utf16TextFromUtf8(ValidText(path)));
}

// The string tables the item tables name (as the suites' GameTextTables writes them).
void WriteStrings(const std::filesystem::path& root) {
    std::string base = "1\tx\t0\t0\n", home = "1\tx\n";
    for (const auto& [id, text] : ItemTestTables::Strings()) {
        base += std::to_string(id) + "\tx\t0\t0\n";
        home += std::to_string(id) + "\t" + text + "\n";
    }
    const std::pair<const char*, std::string> files[] = {
        {"RiriData/ClientSide2/StringInfo.KDat", base},
        {"RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/StringInfo_R0_L0.KDat", home},
        {"RiriData/ClientSide1/BRXStringInfo.KDat", "1\t1\tnote\n"},
        {"RiriData/ClientSide1/ScriptStringInfo.KDat", "1\tGo\n"},
        {"RiriData/ClientSide1/OtherLang/ScriptStringInfo.tran", "1\tGo1\tGo2\tGo3\tGo4\tGo5\tGo6\tGo7\tGo8\n"},
        {"RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/MissionStringTrans_R0_L0.dat", "100\tKey\t10\t20\t30\n"},
        {"RiriData/ClientSide2/Mission/MissionStringInfo.dat", "Q1\t100\n"},
        {"RiriData/ClientSide2/UIStringInfo.KDat", "0\tx\n"},
        {"RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/UIStringInfo_R0_L0.KDat", "0\tZero\n"},
    };
    for (const auto& [path, text] : files) GameTreeWriter::WriteFileBytes(root / path, Utf16TextFromUtf8(text));
}

void CheckItems(const CItemManager* items, bool loaded) {
    for (uint32_t id : {0u, 1u, 10u, 20u, 30u, 40u, 0x3FFFFu, 0x40000u, 0xFFFFFFFFu}) {
        const SITEMATTR* attr = nullptr;
        if (items->GetItemData(id, attr) == 0) {
            if (!attr || attr->unItemID != id || attr->wClassify >= kItemClassCount) __builtin_trap();
            if (attr->strItemName.Length() > 50) __builtin_trap();
            for (int32_t n = -1; n < 22; ++n) attr->GetArgument(n);
            if (loaded) {  // a whole table answers these without a fatal report
                items->GetMaxStack(id);
                items->GetMaxDamage(id);
            }
            items->GetEquipDurabilityType(id, 3);
        }
        KBasicString source, purpose;
        items->GenItemInfo(id, source, purpose);
        DumpItemRecords(id);
    }
    for (uint32_t serial : {0u, 1u, 5u, 2047u, 2048u}) {
        const SEXCHANGEITEMATTR* x = items->GetExchangeItemData(serial);
        if (x && x->unSerialID != serial) __builtin_trap();
        SExchangeRequest request;
        request.unSerialID = serial;
        request.byCount = 10;
        items->CheckExchangeItem(request);
    }
    const SEQUIPLOWERLEVATTR* lower = nullptr;
    const SEQUIPLOWERLEVKEY* key = nullptr;
    for (uint32_t serial : {0u, 31u, 32u}) {
        items->GetEquipLowerLevData(serial, lower);
        items->GetEquipLowerLevIndexData(serial, key);
    }
    for (int32_t n : {-1, 0, 92, 93}) items->GetIdentifyTheAttribute(n);
}

// The shops after a load: every page list in its place, every entry on its
// own page, the sell price of each goods item answered.
void CheckShops(CNpcTradeManager* trade) {
    for (uint32_t npc : {0u, 20u, 0x10014u, 65535u}) {
        SNPCTRADEPAGELIST* list = trade->GetNpcTradePageList(npc);
        if (!list) continue;
        for (int32_t p = 0; p < list->Count(); ++p) {
            const SNPCTRADEPAGE* page = list->Page(p);
            if (!page) continue;
            for (const SNPCTRADEITEM& item : page->vecItems) {
                if (item.byPage != p + 1) __builtin_trap();
                SPLAYERITEM head;
                head.SetItemID(item.unTradeItemID);
                int64_t price = 0;
                CNpcTradeManager::CalcNpcTradeSellPrice(head, price);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::vector<GameTreeWriter::Bytes> seeds;
    for (size_t i = 0; i < Paths().size(); ++i)
        seeds.push_back(FileFuzz::Prefixed(uint8_t(i), Utf16TextFromUtf8(ValidText(Paths()[i]))));
    FileFuzz::PlantSeeds(*argc, *argv, seeds);
    CLogManager::Instance()->SetLogLevel(LOG_OFF);
    const std::filesystem::path& root = FileFuzz::ScratchRoot("itemtables");
    WriteStrings(root);
    for (size_t i = 0; i < Paths().size(); ++i) WriteValid(root, i);
    KObject::SystemStaticInit();
    KSystemConfig::Instance()->m_nRegionNo = 0;
    KSystemConfig::Instance()->m_nNowLanguage = 0;
    KSystemConfig::Instance()->m_nOpenVersion = 1;
    CStringInfoManager::Instance()->Init();
    // Race 0 released: item 20's rows stay, item 40's are dropped.
    s_CraftingOptions.m_nRACEMASK = 1;
    // The shops' NPC.
    CNPCManager* npcs = CNPCManager::Instance();
    npcs->m_vecNPCData.Resize(CNPCManager::kIdSlots);
    npcs->m_vecNPCData[20] = new SNPCData;
    // The growing weapons' switch and talent 7 of the upgrade rows.
    s_CraftingOptions.m_bENABLEGROWWEAPON = 1;
    CSysFunctionManager::Instance()->m_pFunctionOption = &s_CraftingOptions;
    auto* talent = new STalentData;
    talent->wTalentID = 7;
    if (!CTalentManager::Instance()->m_mapTalent.InsertUniqueResize(7, talent).inserted) delete talent;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::filesystem::path& root = FileFuzz::ScratchRoot("itemtables");
    const size_t index = data[0] % Paths().size();
    FileFuzz::WriteFile(root / Paths()[index], data + 1, size - 1);
    try {
        CItemManager* items = CItemManager::Instance();
        const bool loaded = items->Init() == 0;
        CheckItems(items, loaded);
        CWeaponManager::Instance()->Init();
        CDefenseManager::Instance()->Init();
        CNpcTradeManager* trade = CNpcTradeManager::Instance();
        trade->Clear();
        trade->Init();
        CheckShops(trade);
        const SWEAPONATTR* w = nullptr;
        for (uint32_t id : {0u, 10u, 62000u, 0x3FFFFu, 0x40000u}) {
            CWeaponManager::Instance()->GetWeaponEffectData(id, w);
            CDefenseManager::Instance()->GetWeaponEffectData(id, w);
        }
        CheckCrafting();
        CheckMall();
    } catch (const char16_t*) {
        // The fatal report of ids out of order (or a bone without its name).
        ResetExceptionHistory();
    }
    // The managers stay between inputs: each Init starts by emptying its
    // tables (and keeps their slot arrays), as a second start-up would.
    WriteValid(root, index);
    return 0;
}
