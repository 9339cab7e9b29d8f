#pragma once
// CCompItemData: the record of one concrete item (a backpack, storage or
// guild-storage slot, the equipment doll, mail, trade, stall, auction, a chat
// item link).
//
// Three parts:
// - the head SPLAYERITEM (items/ItemHead.h), 16 bytes in the packed
//   little-endian layout that messages carry unchanged; its bits are set by
//   byte operations;
// - the extension part: bind owner, rent block, dye colours, merge value,
//   own endurance maximum, sockets, additive values, grow-weapon block and
//   extended merge list (the server sends it in the tagged form that
//   Unpack_New3 reads);
// - bookkeeping: whether the extension part is still to be fetched, and five
//   indexes into per-player lists that other messages fill.
//
// The record owns its five optional blocks; copies are deep, Clear and
// ClearExtension keep allocated blocks and only empty them.
#include <cstdint>
#include <cstring>

#include "core/KVector.h"
#include "items/ItemHead.h"

// ---------------------------------------------------------------- blocks
// The rent block: empty when missing or all three words are 0.
struct SITEMRENTDATA {
    uint64_t n64RenterUID = 0;
    uint32_t dwRentEnd = 0;
    bool operator==(const SITEMRENTDATA&) const = default;
};

// One additive entry of the equipment block: attribute number and value.
struct SEQUIPADDITIVE {
    uint32_t dwAttr = 0;
    uint32_t dwValue = 0;
    bool operator==(const SEQUIPADDITIVE&) const = default;
};

// The equipment's additive values: base values 0-4 (first attack, second
// attack, first defence, second defence, hole count) and up to ten further
// additive entries.
struct SEQUIPINFODATA {
    uint16_t arrwBaseValue[5] = {};
    KVector<SEQUIPADDITIVE> vecAdditive;
};

// An 8-byte pair of the grow block.
struct SGROWPAIR {
    uint32_t dwType = 0;
    uint32_t dwValue = 0;
    bool operator==(const SGROWPAIR&) const = default;
};

// The grow-weapon block. The grow tooltip reads the level, the first grow
// byte (the lit stage marks), the experience, the talents, the attacks, the
// bonus pairs and the stage bytes; the rest is stored, copied and sent.
struct SGROWWEAPONDATA {
    uint8_t byLev = 0;
    uint8_t arrbyGrowAttr[5] = {};
    uint32_t unExp = 0;
    uint16_t wGrowAttr = 0;
    KVector<uint16_t> vecwTalentID;
    KVector<uint16_t> vecwGrowValue1;
    uint16_t wPhyAtk1 = 0;
    uint16_t wMagAtk2 = 0;
    uint16_t wPhyAtk2 = 0;
    uint16_t wMagAtk1 = 0;
    int16_t wBefPhyAtk = 0;
    int16_t wBefMagAtk = 0;
    KVector<SGROWPAIR> vecoGrowPair1;
    KVector<SGROWPAIR> vecoGrowPair2;
    KVector<uint16_t> vecwGrowValue2;
    KVector<uint16_t> vecoTalent_Rank;
    KVector<uint16_t> vecwGrowValue3;
    KVector<uint8_t> vecbyGrowValue;

    // Every field 0, every list empty.
    void Reset();
    // The grown values: part 1 + part 2, in full (two 16-bit parts may sum
    // above 65535; nothing stores or sends the sum).
    int32_t GetPhyAtk() const { return int32_t(wPhyAtk1) + int32_t(wPhyAtk2); }
    int32_t GetMagAtk() const { return int32_t(wMagAtk1) + int32_t(wMagAtk2); }
    bool operator==(const SGROWWEAPONDATA& other) const;
};

// One entry of the extended merge list: entry k is merge kind k.
struct SEXTMERGEINFO {
    uint16_t wMergeID = 0;
    uint16_t wMergeValue = 0;
};

// ---------------------------------------------------------------- the record
class CCompItemData {
public:
    CCompItemData() = default;
    CCompItemData(const CCompItemData& other);
    CCompItemData& operator=(const CCompItemData& other);
    ~CCompItemData();

    // The whole head to 0 with the count 1 (a reused slot keeps no id bit 17
    // and no identify flag of its last item), then ClearExtension.
    void Clear();
    // Empties the extension part (blocks kept), bNeedReceiveDirty 1; the item
    // state uid and the five list indexes stay.
    void ClearExtension();

    // ---- head
    uint32_t GetItemID() const { return m_sHead.GetItemID(); }
    uint32_t SetItemID(uint32_t id) { return m_sHead.SetItemID(id); }
    uint8_t GetCount() const { return m_sHead.GetCount(); }
    void SetCount(uint8_t count) { m_sHead.SetCount(count); }
    uint16_t GetEndurance() const { return m_sHead.GetEndurance(); }
    void SetEndurance(uint16_t value) { m_sHead.SetEndurance(value); }
    int32_t GetSPlayerItemIdentifyFlag() const { return m_sHead.GetIdentifyFlag(); }
    void SetSPlayerItemIdentifyFlag(int32_t on) { m_sHead.SetIdentifyFlag(on); }
    uint16_t GetMergeID() const { return m_sHead.GetMergeID(); }
    void SetMergeID(uint16_t id) { m_sHead.SetMergeID(id); }
    void CopyHead(const CCompItemData& source) { m_sHead = source.m_sHead; }
    void CopyHead(const SPLAYERITEM& source) { m_sHead = source; }
    const SPLAYERITEM& Head() const { return m_sHead; }
    SPLAYERITEM& Head() { return m_sHead; }

    // ---- bind, rent, colours, merge, endurance maximum, item state
    uint64_t GetUID() const { return n64BindUID; }
    int32_t IsUIDEmpty() const { return n64BindUID == 0 ? 1 : 0; }
    void SetRentData(const SITEMRENTDATA& rent);
    int32_t IsRentDataEmpty() const;
    uint64_t GetRentUID() const { return pRentData ? pRentData->n64RenterUID : 0; }
    uint32_t GetRentEnd() const { return pRentData ? pRentData->dwRentEnd : 0; }
    uint8_t GetDyeColor1() const { return arrbyColor[0]; }
    uint8_t GetDyeColor2() const { return arrbyColor[1]; }
    uint8_t GetDyeColor3() const { return arrbyColor[2]; }
    void SetDyeColor(uint8_t r, uint8_t g, uint8_t b) {
        arrbyColor[0] = r;
        arrbyColor[1] = g;
        arrbyColor[2] = b;
    }
    int32_t IsDyeColorEmpty() const { return (arrbyColor[0] | arrbyColor[1] | arrbyColor[2]) == 0 ? 1 : 0; }
    uint16_t GetMergeValue() const { return wMergeValue; }
    int32_t IsMergeValueEmpty() const { return wMergeValue == 0 ? 1 : 0; }
    // Entry k of the extended merge list (created with MAXITEMMERGEKIND
    // entries of (0, 0) when missing): 0 with the entry, -1 with null.
    int32_t GetExtMergeInfo(int32_t kind, SEXTMERGEINFO** out);
    uint16_t GetMaxEndurance() const { return wMaxEndurance; }
    uint16_t GetItemStateUID() const { return wItemStateUID; }

    // ---- sockets (at most 6 entries; 0xFFFE is an empty hole)
    static constexpr int32_t kMaxMountStone = 6;
    static constexpr uint16_t kEmptyHole = 0xFFFE;
    void AddMountStone_StoneID(uint16_t stone);
    int32_t GetMountStoneCount() const { return pvecwMountStone ? pvecwMountStone->Count() : 0; }
    uint16_t GetMountStone_StoneID(int32_t index) const;
    int32_t IsMountStoneEmpty() const { return GetMountStoneCount() == 0 ? 1 : 0; }
    int32_t FindFirstMountStone() const;

    // ---- additive values (at most 10 entries)
    static constexpr int32_t kMaxAdditive = 10;
    void SetEquipInfo_AdditiveValue(int32_t number, uint16_t value);
    void AddEquipInfo_AdditiveData(const SEQUIPADDITIVE& entry);
    uint16_t GetEquipInfo_AdditiveValue(int32_t number) const;
    int32_t GetEquipInfo_AdditiveDataCount() const { return pEquipInfo ? pEquipInfo->vecAdditive.Count() : 0; }
    int32_t GetEquipInfo_AdditiveData(int32_t index, const SEQUIPADDITIVE** out) const;
    int32_t IsEquipInfoEmpty() const;

    // ---- grow weapon, bookkeeping
    SGROWWEAPONDATA* EnsureGrowWeapon();
    int32_t IsGrowWeaponEmpty() const { return pGrowWeapon ? 0 : 1; }
    uint32_t IsNeedReceiveDirty() const { return bNeedReceiveDirty; }
    void SetNeedExtension(uint32_t on) { bNeedReceiveDirty = on; }
    // The five per-player list indexes to -1 (a slot that is emptied).
    void ResetListIndexes() {
        nPaymentUnbindIdx = nTimeLimitTicketIdx = nSpecialListIdx = nForgeNameIdx = nLowerLevIdx = -1;
    }

    // ---- identification
    int32_t SetupEquipmentDefaultValue();
    int32_t IsItemEverIdentified() const;
    int32_t GetEquipCapRangeValue(uint32_t attr, int32_t value, int32_t& minimum, int32_t& maximum) const;
    int32_t GetEquipCapRangeValueByIdentifyQualityCard(uint32_t attr, int32_t value, int32_t& minimum, int32_t& maximum,
                                                       int32_t card) const;
    int32_t GetEquipCapRangeValueByIdentifyQualityCard_Ver2(uint32_t attr, int32_t value, int32_t& minimum,
                                                            int32_t& maximum, int32_t card) const;
    int32_t GetEquipCapRangeValue_CanPunchHold(int32_t capacity, int32_t& minimum, int32_t& maximum) const;
    // The window percentages of the last range call (what the identify
    // window receives).
    mutable int32_t m_nLastRangePercentLo = 0;
    mutable int32_t m_nLastRangePercentHi = 0;

    // ---- wire forms
    static constexpr int32_t kChatLinkSize = 232;
    // The server form: optional 16-byte head, then a counted list of tagged
    // fields. The bytes read, or -1 (unknown tag, a field past the length).
    int32_t Unpack_New3(int32_t withHead, const uint8_t* buffer, int32_t length);
    // The 232-byte chat-link form with no 16-bit zero unit, then a 16-bit
    // zero at 232 (the buffer holds at least 234 bytes). The meaningful
    // bytes, or -1.
    int32_t PackInChat_New(uint8_t* buffer, int32_t limit) const;
    int32_t UnpackInChat_New3(const uint8_t* buffer, int32_t length);

    // The merge value of a record (null gives 0).
    static uint16_t GetWord20(const CCompItemData* record) { return record ? record->wMergeValue : 0; }
    static uint32_t GetItemID(const CCompItemData* record) { return record ? record->GetItemID() : 0; }
    static uint16_t GetEndurance(const CCompItemData* record) { return record ? record->GetEndurance() : 0; }

    // ---- fields, in order
    SPLAYERITEM m_sHead;
    uint64_t n64BindUID = 0;
    SITEMRENTDATA* pRentData = nullptr;
    uint8_t arrbyColor[3] = {};
    uint16_t wMergeValue = 0;
    uint16_t wMaxEndurance = 0;
    KVector<uint16_t>* pvecwMountStone = nullptr;
    SEQUIPINFODATA* pEquipInfo = nullptr;
    uint16_t wItemStateUID = 0;
    SGROWWEAPONDATA* pGrowWeapon = nullptr;
    KVector<SEXTMERGEINFO*>* pvecpExtMergeInfo = nullptr;
    uint32_t bNeedReceiveDirty = 1;
    int32_t nPaymentUnbindIdx = -1;
    int32_t nTimeLimitTicketIdx = -1;
    int32_t nSpecialListIdx = -1;
    int32_t nForgeNameIdx = -1;
    int32_t nLowerLevIdx = -1;

private:
    void FreeBlocks();
    void FreeExtMergeEntries();
};
