#pragma once
// The records of the item tables that CItemManager loads (items/ItemManager.h):
// one struct per table row, owned by the manager, read-only after Init.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/KBasicString.h"

// Item ids index flat tables of this many entries (ids 1 to 0x3FFFF).
constexpr uint32_t kItemIdSlots = 0x40000;
// Item classes 0-605.
constexpr int32_t kItemClassCount = 606;
// Function kinds 0-89.
constexpr int32_t kItemFunctionCount = 90;
// Careers a row can allow: 0-33.
constexpr int32_t kItemCareerCount = 34;
// Additive attribute numbers 0-92.
constexpr int32_t kAdditiveAttributeCount = 93;

// dwItemUseFlag bits the item code tests.
enum EItemUseFlag : uint32_t {
    EIUF_ExploitRank = 0x04,
    EIUF_MinLev = 0x08,
    EIUF_Gender = 0x10,
    EIUF_Race = 0x20,
    EIUF_GuildRank = 0x400,
};

// dwSystemFunctionFlag bits the item code tests.
enum ESystemFunctionFlag : uint32_t {
    ESFF_BindByEquip = 0x01,
    ESFF_CountFixed = 0x04,
    ESFF_Pushable = 0x08,
    ESFF_KeepMaterialName = 0x10,
    ESFF_Instant = 0x20,
    ESFF_RentItem = 0x80,
    ESFF_Bindable = 0x200,
    ESFF_UsingLockItem = 0x400,
    ESFF_RentBegin4Use = 0x4000,
    ESFF_UseConfirm = 0x8000,
    ESFF_CoolDown = 0x10000,
    ESFF_BindByTake = 0x40000,
    ESFF_BindBySpecial = 0x200000,
    ESFF_GrowWeapon = 0x2000000,
};

// One row of the multi-language item file.
struct SITEMMULTILANGDATA {
    uint32_t unItemID = 0;
    KBasicString strItemName;
    KBasicString strItemHelp;
};

// One row of Itemset.KDat: what an item id is.
struct SITEMATTR {
    uint32_t unItemID = 0;
    KBasicString strItemName;  // from the multi-language file, at most 50 characters
    KBasicString strItemHelp;
    uint16_t wClassify = 0xFFFF;
    uint8_t byFunction = 90;
    std::vector<int32_t> pnArgument;  // nArgumentCount entries
    uint32_t dwItemUseFlag = 0;
    uint32_t dwUserFunctionFlag = 0;
    uint32_t dwSystemFunctionFlag = 0;
    std::vector<uint8_t> vecbyValueList1;  // with use flag 0x400: the guild ranks that may use the item
    std::vector<uint8_t> vecbyValueList2;
    std::vector<uint8_t> vecbyValueList3;
    uint8_t byRace = 0;
    uint8_t byGender = 0;
    uint8_t byMinLev = 0;
    uint8_t byMinRank = 0;
    uint8_t byMaxStack = 0;
    std::array<uint32_t, kItemCareerCount> pbCareer{};  // careers allowed, by career number
    int32_t nPrice = 0;
    int32_t nSilverPrice = 0;
    int32_t nExtraPrice = 0;
    uint8_t byRareLevel = 7;  // 0-6; 7 none
    uint16_t wRentHours = 0;
    uint32_t bBind4TakeNpc = 0;
    uint32_t bBind4TakeMission = 0;
    uint32_t bBind4TakeMob = 0;
    float fCoolDownTime = 0.0f;
    uint16_t wMaxOtherDurability = 0;
    int32_t nUseConfirmStringID = 0;
    int32_t nSceneID = 0;
    int32_t nSceneX = 0;
    int32_t nSceneY = 0;
    KBasicString strIconName;
    KBasicString strResourceName1;
    KBasicString strResourceName2;
    KBasicString strResourceName3;
    std::vector<KBasicString> vecstrStatMesh1PkName;
    std::vector<KBasicString> strStatMeshMaterial1PkName;
    std::vector<KBasicString> vecstrStatMesh2PkName;
    std::vector<KBasicString> vecstrStatMeshMaterial2PkName;
    uint32_t unItemKey = 0;  // unItemID * 64
    int32_t nArgumentCount = 0;
    int32_t bOpenInVersion = 1;
    uint32_t bGainNotice = 0;

    // Argument n, or 0 (with a debug line while debug output is on) when n
    // lies outside the function kind's (kind 8: the class's) argument count
    // or past the arguments the row holds.
    int32_t GetArgument(int32_t n) const;
    // The cell parser of column 5: "NONE" or up to 20 comma-separated integers.
    void ParseStringData_pArgument(std::u16string_view cell);
    void ParseStringData_IntArray(std::u16string_view cell, std::vector<int32_t>& out, int32_t maxParts);

    bool IsWeaponClass() const { return wClassify < 16; }
    bool IsEquipClass109To113() const { return wClassify >= 109 && wClassify <= 113; }
    bool IsArmourClass() const;
    // 1 when the record has any bit of the mask (0 for a null record).
    static int32_t HasItemUseFlag(const SITEMATTR* attr, uint32_t mask);
    static int32_t HasSystemFunctionFlag(const SITEMATTR* attr, uint32_t mask);
};

// An additive attribute of equipment, a set stage or a mount stone.
struct SADDONDATA {
    uint32_t unType = 0;  // additive attribute number
    int32_t nValue = 0;
    bool operator==(const SADDONDATA&) const = default;
};
using AddOnList = std::vector<SADDONDATA>;

// One row of Equipment.KDat.
struct SEQUIPMENTATTR {
    uint32_t unItemID = 0;
    uint8_t byRequirement = 0;
    uint8_t byEquipRank = 0;
    uint8_t byLowerLevKey = 0;
    uint32_t bNoConsume1 = 0;
    uint32_t bNoConsume2 = 0;
    uint32_t bNoConsume3 = 0;
    int32_t nMaxDamage = 0;
    int32_t nDefence1 = 0;
    int32_t nDefence2 = 0;
    int32_t nAttack1 = 0;
    int32_t nAttack2 = 0;
    int32_t nAttribute47 = 0;
    int32_t nAttribute48 = 0;
    AddOnList vecAddOn;
    int32_t nMaxHole = 0;
    std::array<int32_t, 5> arrnSetIDByRace{};  // the set of the piece for races 0-4
    uint32_t bHasAddOn = 0;
    int32_t nSetID = 0;  // the set when exactly one race entry names one
};

// One row of EquipmentSet.KDat.
struct SEQUIPMENTSETATTR {
    int32_t nEquipmentSetID = 0;
    KBasicString strSetName;
    std::array<int32_t, 6> arrnItemID{};
    std::array<AddOnList, 4> arrvecTotalAddOn;  // stages 0..s one after another
    std::array<AddOnList, 4> arrvecStageAddOn;  // each stage's own list
    uint16_t wTalentID1 = 0;
    uint16_t wTalentID2 = 0;
    uint16_t wTalentID3 = 0;
};

// One row of MountStone.KDat.
struct SMOUNTSTONEDATA {
    uint32_t unItemID = 0;
    AddOnList vecAddOn;
    int32_t nEquipKind = 0;  // 1-7 (CItemManager::GetMountStoneEquipKind)
};

// One row of EquipLowerLev.KDat: the chance in thousandths of lowering the
// level requirement by 1 to 10 steps.
struct SEQUIPLOWERLEVATTR {
    int32_t nSerialID = 0;
    std::array<int32_t, 10> arryEquipLowerLevProb{};
};

// One row of EquipLowerLevKey.KDat: per level band (1-10, 11-20, ... 91-100)
// the serial of the EquipLowerLev.KDat row that applies.
struct SEQUIPLOWERLEVKEY {
    int32_t nSerialID = 0;
    std::array<int32_t, 10> arrnLowerLevSerial{};
};

// An entry of an exchange list.
struct SEXCHANGEITEM {
    int32_t nItemID = 0;
    uint8_t byCount = 0;
    uint8_t byExtra = 0;
};

// One row of ExchangeItem.KDat.
struct SEXCHANGEITEMATTR {
    uint32_t unSerialID = 0;
    std::vector<uint16_t> vecwNPCID;
    int32_t nGroupID = 0;
    int32_t nGroupStrID = 0;
    int32_t nExchangeValue = 0;
    std::vector<SEXCHANGEITEM> vecoExchangeItem;  // what the player receives
    std::vector<SEXCHANGEITEM> vecoNeedItem;      // unCompleteSize of these are handed in
    std::vector<SEXCHANGEITEM> vecoMustHaveItem;  // all of these are handed in
    uint32_t unCompleteSize = 0;
    uint32_t bRepeatNeedItem = 0;
    uint32_t bOpenInVersion = 0;
};

// An exchange request as the exchange window builds it.
struct SExchangeRequestItem {
    int32_t nItemID = 0;
    uint8_t byCount = 0;
    uint8_t abyExtra[3] = {};
};
struct SExchangeRequest {
    uint32_t unSerialID = 0;
    SExchangeRequestItem aItem[10] = {};
    uint16_t wNPCID = 0;
    uint8_t byCount = 0;  // offered entries
};

// One row of ItemClassify.KDat (by item class).
struct SITEMCLASSIFYINFO {
    int32_t bCanAuction = 1;
    int32_t nAuctionSearchCombine = 0;
};

// One row of ItemInfo.KDat: where an item comes from and what it is for.
struct SITEMINFO {
    uint32_t unItemID = 0;
    uint8_t bySourceCount = 0;
    uint8_t byPurposeCount = 0;
    std::array<uint8_t, 8> abySource{};
    std::array<uint8_t, 10> abyPurpose{};
    std::vector<int32_t> vecnSourceStringID;
    std::vector<int32_t> vecnPurposeStringID;
};
