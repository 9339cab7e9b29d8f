#pragma once
// CItemManager: the item tables and the item questions of the whole client.
//
// Init loads, in this order, and fails start-up on the first error (each
// failure logs its own line and Init's summary line "[CItemManager::Init] ..."):
//   "..\RiriData\Common2\MultiLangData_Common\R%d\L%d\Itemset_R%d_L%d.KDat"  names and help texts
//   "..\RiriData\Common2\Itemset.KDat"            SITEMATTR, one row per item id (71 columns)
//   "..\RiriData\Common1\ItemClassify.KDat"       auction permission and search group per class
//   "..\RiriData\Common1\Equipment.KDat"          SEQUIPMENTATTR
//   "..\RiriData\Common1\EquipmentSet.KDat"       SEQUIPMENTSETATTR
//   "..\RiriData\Common1\IdentifyTheAttribute.KDat"
//   the manufacture and siege manufacture tables (crafting/)
//   "..\RiriData\Common1\MountStone.KDat", "ExchangeItem.KDat",
//   "EquipLowerLev.KDat", "EquipLowerLevKey.KDat"
//   the whole-table checks (CheckAllData)
//   "..\RiriData\ClientSide1\ItemInfo.KDat"
// Every row is validated while it loads; a rejected row stops its table and
// keeps the rows before it. A line longer than a table's line buffer fails
// the table with the file and line (the reader's log line): a cut table is
// never taken for the whole one. Keys beyond a table's slots are refused
// with a log line and never stored. Ids that do not rise are the fatal
// report ("Fatal error!!").
//
// Item ids index tables of 0x40000 slots (KItemIdTable, whose pages are made
// as records land on them): a look-up by id is a bounds test and two array
// reads. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "items/CompItemData.h"
#include "items/ItemIdTable.h"
#include "base/ItemRecords.h"

class CCompItemData;

class CU16TableReader;

class KPlayerBase;
class CItemAreaMain;
class CMessageReader;
struct SBackpackTransaction;

class CItemManager : public CManagerBase, public KSingleton<CItemManager> {
    friend class KSingleton<CItemManager>;

public:
    static constexpr const char16_t* kItemTablePath = u"..\\RiriData\\Common2\\Itemset.KDat";
    static constexpr const char16_t* kMultiLangFormat =
        u"..\\RiriData\\Common2\\MultiLangData_Common\\R%d\\L%d\\Itemset_R%d_L%d.KDat";
    static constexpr const char16_t* kEquipmentPath = u"..\\RiriData\\Common1\\Equipment.KDat";
    static constexpr const char16_t* kEquipmentSetPath = u"..\\RiriData\\Common1\\EquipmentSet.KDat";
    static constexpr const char16_t* kMountStonePath = u"..\\RiriData\\Common1\\MountStone.KDat";
    static constexpr const char16_t* kIdentifyPath = u"..\\RiriData\\Common1\\IdentifyTheAttribute.KDat";
    static constexpr const char16_t* kEquipLowerLevPath = u"..\\RiriData\\Common1\\EquipLowerLev.KDat";
    static constexpr const char16_t* kEquipLowerLevKeyPath = u"..\\RiriData\\Common1\\EquipLowerLevKey.KDat";
    static constexpr const char16_t* kExchangePath = u"..\\RiriData\\Common1\\ExchangeItem.KDat";
    static constexpr const char16_t* kClassifyPath = u"..\\RiriData\\Common1\\ItemClassify.KDat";
    static constexpr const char16_t* kItemInfoPath = u"..\\RiriData\\ClientSide1\\ItemInfo.KDat";
    static constexpr const char16_t* kNameTransFile = u"ItemNameTrans.KDat";

    static constexpr int32_t kItemColumns = 71;
    static constexpr int32_t kEquipmentSetSlots = 10000;
    static constexpr int32_t kExchangeSlots = 2048;
    static constexpr int32_t kLowerLevSlots = 32;
    static constexpr int32_t kRegionNameCount = 17;
    static constexpr int32_t kMainClassCount = 7;
    static constexpr int32_t kPackPageCount = 8;
    static constexpr uint8_t kNoEquipPosition = 17;
    static constexpr uint8_t kNoModelIndex = 9;

    // ---- lifecycle ----
    // Loads every item table (see above): 0, or -1 on the first failure.
    int Init() override;
    // Frees every table and deletes the singleton.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // ---- loaders (0 or -1) ----
    int32_t LoadItemData();
    int32_t LoadItemMultiLangData();
    int32_t LoadItemClassifyData();
    int32_t LoadEquipmentData();
    int32_t LoadEquipmentSetData();
    int32_t LoadIdentifyTheAttribute();
    int32_t LoadMountStoneData();
    int32_t LoadExchangeItemData();
    int32_t LoadEquipLowerLevData();
    int32_t LoadEquipLowerLevIndexData();
    int32_t LoadItemInfo();

    // ---- row parsers over the current row's columns (0 or -1) ----
    int32_t GetItemDataParserToken(SITEMATTR& attr, const std::u16string_view* cols);
    int32_t GetEquipmentDataParserToken(SEQUIPMENTATTR& attr, const KBasicString* cols);
    int32_t GetEquipmentSetParserToken(SEQUIPMENTSETATTR& attr, const KBasicString* cols);
    int32_t GetMountStoneParserToken(SMOUNTSTONEDATA& attr, const KBasicString* cols);
    int32_t GetEquipLowerLevParserToken(SEQUIPLOWERLEVATTR& attr, const KBasicString* cols);
    int32_t GetEquipLowerLevIndexParserToken(SEQUIPLOWERLEVKEY& attr, const KBasicString* cols);
    int32_t GetExchangeItemDataParserToken(SEXCHANGEITEMATTR& attr, const KBasicString* cols);
    int32_t GetItemInfoParserToken(SITEMINFO& info, const KBasicString* cols);

    // ---- cell parsers ----
    // "NONE" gives 0; else each comma-separated bit number sets its bit; a
    // number of 32 or more (or below 0) ends the cell with the bits so far.
    static uint32_t ParseStringData_BitField(std::u16string_view cell);
    // Careers 0-33 listed in the cell set their entry; others are ignored.
    static void ParseCareerStringData_BoolArray(std::u16string_view cell, std::array<uint32_t, kItemCareerCount>& out);
    // Up to 10 comma-separated bytes; a part "NONE" empties the list and ends it.
    static void ParseStringData_ByteList(std::u16string_view cell, std::vector<uint8_t>& out);
    // Comma-separated "KEY_value" parts resolved through the additive table.
    int32_t CapabilityAddOnPraser(AddOnList& out, const KBasicString& cell);

    // ---- validation (0 or -1, one logged line) ----
    int32_t CheckItemData(SITEMATTR* attr);
    int32_t CheckItemData_Argument(SITEMATTR* attr);
    int32_t CheckEquipmentData(const SEQUIPMENTATTR* attr);
    int32_t CheckEquipmentSetData(const SEQUIPMENTSETATTR* attr);
    int32_t CheckAllData();

    // ---- argument counts ----
    static int32_t GetFunctionArgumentCount(int32_t function);
    static int32_t GetClassArgumentCount(int32_t itemClass);

    // ---- resource names ----
    // Replaces the first letter for the build: 0-8 "A".."I", 9 "K"; "NONE"
    // and an empty name stay; another build is fatal. 0.
    static int32_t AutoRenameItemResource(KBasicString& name, uint8_t build);
    static int32_t GetItemResourceName_AutoRename(const SITEMATTR* attr, uint8_t build, KBasicString name,
                                                  KBasicString& out);
    static int32_t GetItemResourceName_AutoRenameMaterial(const SITEMATTR* attr, uint8_t build, KBasicString name,
                                                          KBasicString& out);
    // Writes "ItemNameTrans.KDat" (id, UTF-8 bytes as units, name) into the
    // game folder; 0, or -1 when it cannot be written.
    int32_t SaveItemNameTrans();

    // ---- look-ups by id (0 and the record, or -1 and null) ----
    // In the header: the table walks of callers (a bag, a shop page, a
    // recipe list) inline it, so the table's size and page list are read
    // once per walk and only the id's slot is read per call.
    int32_t GetItemData(uint32_t itemId, const SITEMATTR*& out) const {
        out = itemId >= 1 && itemId <= kItemIdSlots - 1 ? m_arrpItemAttr.Get(itemId) : nullptr;
        return out ? 0 : -1;
    }
    int32_t GetItemMultiLangData(uint32_t itemId, const SITEMMULTILANGDATA*& out) const;
    int32_t GetEquipmentData(uint32_t itemId, const SEQUIPMENTATTR*& out) const;
    int32_t GetMountStoneData(uint32_t itemId, const SMOUNTSTONEDATA*& out) const;
    int32_t GetEquipmentSetData(uint16_t setId, const SEQUIPMENTSETATTR*& out) const;
    int32_t GetItemInfoData(uint32_t itemId, const SITEMINFO*& out) const;
    const SEXCHANGEITEMATTR* GetExchangeItemData(uint32_t serialId) const;
    int32_t GetIdentifyTheAttribute(int32_t number) const;
    // 1 when identification shows additive type `number` (its table value
    // is set), else 0.
    int32_t IsIdentifyTheAttribute(int32_t number) const { return GetIdentifyTheAttribute(number) != 0 ? 1 : 0; }
    int32_t GetEquipLowerLevData(uint32_t serial, const SEQUIPLOWERLEVATTR*& out) const;
    int32_t GetEquipLowerLevIndexData(uint32_t serial, const SEQUIPLOWERLEVKEY*& out) const;
    // The NPC's exchange records in file order, or null.
    const std::vector<const SEXCHANGEITEMATTR*>* GetLinkExchangeItemDataByNPCID(uint16_t npcId) const;

    // ---- classes and positions ----
    static int32_t IsEitherHandWeaponClass(int32_t itemClass);
    static int32_t IsMainHandWeaponClass(int32_t itemClass);
    static int32_t GetMountStoneEquipKind(int32_t itemClass);
    static uint8_t TransEquipClassify2Index(int32_t itemClass);
    static uint8_t TransEquipIndex2EquipBDLIndex(int32_t position);
    static uint8_t TransEquipBDLIndex2EquipIndex(int32_t modelIndex);
    static int32_t IsModelEquipPos(int32_t position);
    // Fatal for a class above 605 or one without a name.
    const KBasicString& GetItemClassName(int32_t itemClass) const;
    const KBasicString& GetItemMainClassName(int32_t itemClass) const;
    const KBasicString& GetRegionName(int32_t region) const;
    void InitItemClassTable();
    void InitRegionName();

    // ---- flags and limits ----
    int32_t CheckItemUseFlag(uint32_t itemId, uint32_t mask) const;
    int32_t CheckUserFunctionFlag(uint32_t itemId, uint32_t mask) const;
    int32_t CheckSystemFunctionFlag(uint32_t itemId, uint32_t mask) const;
    // The string ids of the forbidden actions of a user-function flag word:
    // bits 0x01-0x20 of its low byte in rising order, 14096-14101.
    static void GetUserFunctionFlagStringID(uint32_t flags, std::vector<int32_t>& out);
    // Fatal for item id 0 or an unknown item.
    uint8_t GetMaxStack(uint32_t itemId) const;
    // Fatal for item id 0, an unknown item or equipment without its record.
    int32_t GetMaxDamage(uint32_t itemId) const;
    int32_t IsNoConsumeEquip(uint32_t itemId) const;
    int32_t IsNoConsumeEquip(const SITEMATTR* attr) const;
    int32_t IsNoConsumeEquip2(uint32_t itemId) const;
    // 0 unknown or not equipment, 3 broken, 2 worn down, 1 otherwise.
    int32_t GetEquipDurabilityType(uint32_t itemId, int32_t endurance) const;
    int32_t GetEquipPicShowType(uint32_t itemId, int32_t endurance) const;

    // Forms over an item record: its head's id and endurance (null gives 0).
    int32_t GetEquipDurabilityType(const CCompItemData* itemRecord) const;
    int32_t GetEquipPicShowType(const CCompItemData* itemRecord) const;
    // Dynamic flags 1-7 of an item's head: set (non-zero) or clear, and read
    // (1 or 0). Setting answers 1 once the flag is set or cleared. Another
    // flag number (or no record) changes nothing and answers 0, with a
    // debug line while debug output is on.
    static int32_t SetPlayerItem_DynamicFlag(CCompItemData* record, int32_t flag, int32_t set);
    static int32_t GetPlayerItem_DynamicFlag(const CCompItemData* record, int32_t flag);
    // 1 when the doll's positions 6 and 8 both hold known items of classes
    // 0-15, else 0 (also for a null player).
    static int32_t IsPlayerAttachTwoHandWeapon(KPlayerBase* player);

    // ---- item predicates (ItemPredicates.cpp) ----
    // Whether an item may take part in an action now, asked before a request
    // is sent; none of them changes state or talks to the server.
    //
    // The dynamic-function matrix: 17 item states (rows) by 11 action types
    // (columns; 1 drop, 2 trade, 3 stall sale, 4 shop sale, 5 storage deposit,
    // 8 drop out of the storage, 10 mail; 9 is always refused; 6-8 look at
    // the flags only). 1 allows, 0 refuses.
    static constexpr int32_t kDynamicFunctionRows = 17;
    static constexpr int32_t kDynamicFunctionTypes = 11;
    static const uint8_t s_arrbyDynamicFunction[kDynamicFunctionRows][kDynamicFunctionTypes];
    // Unit prices of identification by equipment rank 0-7.
    static const int64_t s_arrn64IdentifyUnitPrice[8];
    // 1 allowed, 0 refused (a debug line names the reason).
    int32_t CheckItemDynamicFunction(int32_t type, const CCompItemData* item, const KPlayerBase* player) const;
    // 1 while the summon item's skill cool-down runs on the main player's bar.
    int32_t CheckSummonItemIsCoolDown(uint32_t itemId) const;
    // The doll position (0-17) a career-4 player's one-hand weapon goes to;
    // 17 for every other career.
    int32_t AutoAssignDockDollPos(KPlayerBase* player, uint32_t itemId, int32_t position) const;
    // 0, 1 or 2 by which hands hold weapons and the position asked; 3 when
    // the doll or an item cannot be read.
    int32_t IsPlayerAttachMainWeapon(KPlayerBase* player, int32_t position) const;
    int32_t IsPaymentUnbindableItem(int32_t itemClass, const CCompItemData* scroll) const;
    static int32_t IsPaymentUnbindExcludedID(uint32_t itemId);
    int32_t IsCanUsePaymentUnbind(const KPlayerBase* player, const CCompItemData* item,
                                  const CCompItemData* scroll) const;
    int32_t IsCanUsePaymentUnbind4ScrollLev(const KPlayerBase* player, const CCompItemData* item,
                                            const CCompItemData* scroll) const;
    static int32_t IsInstancePaymentUnbind(const SITEMATTR* scroll);
    int32_t IsCanUseEquipIdentify(const CCompItemData* item) const;
    static int32_t IsEquipEverIdentify(const CCompItemData* item);
    // byMinLev times the rank's unit price times IDENTIFYPAYGOLDCONSTANT,
    // truncated toward zero; 0 for a missing record or a rank from 8.
    int64_t CalcEquipIdentifyPayGold(uint32_t itemId) const;
    // 1 a transformation item with an item group, 0 another item, -1 unknown.
    int32_t IsTurnEquipItem(uint32_t itemId) const;
    int32_t CanAttachKernalStone(uint32_t equipmentId, uint32_t stoneId) const;

    // ---- what the loaded tables answer elsewhere ----
    // A successful Init installs them, Destroy removes them: the character
    // tables' item-id check (CharacterTables::SetItemLookup), the exploit
    // ranks' reward check (CBattleGroundManager::s_pfnItemKnown) and the chat's
    // item-link hooks (CChatManager::SetItemLinkHooks: name, link flag and
    // rank colour; the chat-link block's item id).
    void InstallTableLookups();
    static void RemoveTableLookups();
    static bool AreTableLookupsInstalled();
    // The link flag: an item links in chat when it is open in the configured
    // edition (the item table has no column of its own for it). 1 or 0.
    static int32_t IsLinkableItem(const SITEMATTR* attr);

    // ---- display ----
    // 0 and the colour word of an equipment rank 1-7, else -1 (colour kept).
    static int32_t GetEquipColorByRank(uint8_t rank, uint32_t& colour);
    static int32_t GetItemAdditiveUnit(int32_t number, int32_t& unit, int32_t firstValues);
    int32_t CheckItemTypeCanAuction(int32_t itemClass) const;
    int32_t GetItemTypeAuctionSearchCombine(int32_t itemClass) const;

    // ---- exchange and item information ----
    int32_t CheckExchangeItem(const SExchangeRequest& request) const;
    void GenItemInfo(uint32_t itemId, KBasicString& source, KBasicString& purpose) const;

    // ---- life-skill instance tickets ----
    // Whether the player has learnt a life skill: a manufacture type and a
    // highest level above 0.
    static int32_t IsLearnLifeSkill(const KPlayerBase* player);
    // Whether the player may use the ticket: a class-519 item whose argument
    // 2 does not exceed the player's highest life-skill level.
    int32_t IsCanUseLifeInstanceTicket(const KPlayerBase* player, uint32_t itemId) const;

    // ---- remembered state ----
    void SetItemFunctionUseItem(int32_t itemId, uint8_t packIndex) {
        m_nItemFunctionUseItemID = itemId;
        m_byItemFunctionUseItemIndex = packIndex;
    }
    int32_t GetItemFunctionUseItemID() const { return m_nItemFunctionUseItemID; }
    uint8_t GetItemFunctionUseItemIndex() const { return m_byItemFunctionUseItemIndex; }
    void SetBlockNonStateItem(int32_t block) { m_bBlockNonStateItem = block; }
    int32_t IsBlockNonStateItem() const { return m_bBlockNonStateItem; }
    int32_t IsPackForbid(int32_t page) const;
    int32_t IsAnyPackForbid() const;

    // ---- tables (read-only after Init) ----
    KItemIdTable<SITEMATTR> m_arrpItemAttr;
    KItemIdTable<SITEMMULTILANGDATA> m_arrpItemMultiLangData;
    KItemIdTable<SEQUIPMENTATTR> m_arrpEquipmentAttr;
    std::vector<std::unique_ptr<SEQUIPMENTSETATTR>> m_arrpEquipmentSetAttr;
    KItemIdTable<SMOUNTSTONEDATA> m_arrpMountStoneData;
    std::vector<std::unique_ptr<SEXCHANGEITEMATTR>> m_arrpExchangeItemAttr;
    std::unordered_map<uint16_t, std::vector<const SEXCHANGEITEMATTR*>> m_hashExchangeItemByNPC;
    std::vector<std::unique_ptr<SEQUIPLOWERLEVATTR>> m_vecpEquipLowerLev;
    std::vector<std::unique_ptr<SEQUIPLOWERLEVKEY>> m_vecpEquipLowerLevKey;
    std::unordered_map<int32_t, SITEMCLASSIFYINFO> m_hashItemClassify;
    std::array<int32_t, kAdditiveAttributeCount> m_arrnIdentifyTheAttribute{};
    KItemIdTable<SITEMINFO> m_arrpItemInfo;
    std::array<KBasicString, 8> m_arrstrItemSource;
    std::array<KBasicString, 10> m_arrstrItemPurpose;

    std::array<int32_t, kItemClassCount> m_arrnClassArgumentCount{};
    std::array<KBasicString, kItemClassCount> m_arrstrItemClassName;
    std::array<KBasicString, kMainClassCount> m_arrstrItemMainClassName;
    std::array<KBasicString, kRegionNameCount> m_arrstrRegionName;

    int32_t m_nItemFunctionUseItemID = 0;
    uint8_t m_byItemFunctionUseItemIndex = 0xFF;
    int32_t m_bBlockNonStateItem = 0;
    std::array<int32_t, kPackPageCount> m_arrbPackForbid{};

    // ---- item messages (ItemManager_Messages.cpp) ----
    // The area kinds of the item-extension messages (50/14).
    enum EItemArea : uint8_t {
        EIRA_Backpack = 0,
        EIRA_Equip = 1,
        EIRA_Storage = 2,
        EIDA_Stall = 3,
        EIDA_P2PTrade = 4,
        EIRA_GuildStorage = 5,
    };
    // The function kinds of the non-state item block (48/3).
    enum ENONSTATEITEMFUNC : uint8_t { ENSIF_Manufact = 0, ENSIF_Crystalize = 1, ENSIF_PaymentUnbind = 2 };
    // A held-back item response: shown when its item's extension arrives.
    struct SITEMMSGTEMP {
        int32_t nType = 0;
        int32_t nItemID = 0;
        int32_t nValue1 = 0;
        int32_t nValue2 = 0;
        int32_t nValue3 = 0;
        int32_t nSlot = 0;
        bool operator==(const SITEMMSGTEMP&) const = default;
    };
    // One of the account's characters (50/18): the name at most 17 units,
    // always terminated.
    struct SACCOUNTPLAYERNAME {
        static constexpr int32_t kNameUnits = 18;
        uint64_t n64PlayerUID = 0;
        char16_t szName[kNameUnits] = {};
    };
    static constexpr int32_t kMaxItemMsgTemp = 21;
    static constexpr int32_t kEquipExtensionItems = 17;

    // 50/14 (route 3): the extension part of a page or an item; 0.
    static int C2SGetItemExtension(uint8_t areaType, uint8_t page, int32_t targetLow, int32_t targetHigh,
                                   uint8_t itemLink);
    // 50/14: 0 when the items were applied, -1 otherwise (a data length or
    // count past the message, a link outside its area, an item that does
    // not unpack: a log line; the items before a failed one keep their data).
    int S2CGetItemExtension(CMessageReader& message);
    // The extension data of the items a move or swap transaction moves, kept
    // across the transaction (null does nothing). The guild storage's pair
    // takes its area.
    void ReserveBackpackExtData(const SBackpackTransaction* transaction);
    void RestoreBackpackExtData(const SBackpackTransaction* transaction);
    void ReserveSotrageExtData(const SBackpackTransaction* transaction);
    void RestoreSotrageExtData(const SBackpackTransaction* transaction);
    void ReserveGuildSotrageExtData(const SBackpackTransaction* transaction, CItemAreaMain* area);
    void RestoreGuildSotrageExtData(const SBackpackTransaction* transaction, CItemAreaMain* area);
    // The held-back queue (at most kMaxItemMsgTemp, none while the backpack
    // is full).
    void AddItemMsgTempData(int32_t type, int32_t itemId, int32_t value1, int32_t value2, int32_t value3,
                            int32_t slot);
    // Shows and removes the oldest held-back response of the item and slot.
    void ShowItemMsgTempData(uint32_t itemId, int32_t slot);
    int32_t GetItemMsgTempCount() const { return int32_t(m_vecpItemMsgTemp.size()); }
    const SITEMMSGTEMP* GetItemMsgTemp(int32_t index) const {
        return index >= 0 && index < GetItemMsgTempCount() ? m_vecpItemMsgTemp[size_t(index)].get() : nullptr;
    }
    // 48/3: the block of non-state items; 0.
    int C2SBlockNonStateItem(KPlayerBase* player, uint8_t kind, int32_t block);
    int S2CBlockNonStateItem(CMessageReader& message);
    // 46/15 ("!ForbidPack"), 46/16.
    int C2SForbidPack(KPlayerBase* player, uint8_t page, int32_t forbid);
    int S2CForbidPack(CMessageReader& message);
    // 50/18: 0, or -1 for a count of 0 or above 5 or records past the message.
    int S2CUpdateAccountPlayerName(CMessageReader& message);
    void ClearAccountPlayerName();
    int32_t GetAccountPlayerNameCount() const { return int32_t(m_vecpAccountPlayerName.size()); }
    // 0 and the record of the id, -1 when not found or for id 0.
    int GetAccountPlayerNameByUID(int32_t low, int32_t high, const SACCOUNTPLAYERNAME*& out) const;

    std::vector<std::unique_ptr<SITEMMSGTEMP>> m_vecpItemMsgTemp;
    int32_t m_bShowItemMsgTemp = 0;
    std::vector<std::unique_ptr<SACCOUNTPLAYERNAME>> m_vecpAccountPlayerName;
    CCompItemData m_arrReserveExtData[2];
    // How many of the two records the last reserve kept for its transaction
    // (0 when it found not every item it looked for); a restore puts back
    // only what that reserve kept.
    int32_t m_nReservedExtData = 0;

private:
    CItemManager() = default;
    // A manager deleted without Destroy takes its table look-ups with it.
    ~CItemManager() override;

    void FreeTables();
};

// Shows a debug line as a system chat line while debug output is on.
void ItemDebugLine(const char16_t* text);
