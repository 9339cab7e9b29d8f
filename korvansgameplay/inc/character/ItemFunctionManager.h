#pragma once
// CItemFunctionManager: which items carry an item function, and the
// item-mall guide that offers goods for a function the player lacks.
//
// Tables: "..\RiriData\Common1\ItemFunction.KDat" (3 columns: function type
// below 106, label, comma-separated item ids; types rise strictly from 1)
// and, with ENABLEIBITEMGUIDEINFO, "..\RiriData\Common1\IBItemGuideInfo_R%d.KDat"
// of the region (5 columns: function type 0 to 35 rising, label, text id,
// search items, extra items; "NONE" for an empty list; it must end at 35).
//
// Guide records are kept by function type: a type the file skips has no
// guide (it never hands out the next type's record).
#include <cstdint>

#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"

struct SITEMFUNATTR {
    uint16_t wItemFuncID = 0;
    KVector<uint32_t> vecItemID;
};

struct SIBItemGoods {
    uint32_t unItemID = 0;
    int32_t nShowcaseID = -1;
    int32_t nShelfID = -1;
    int32_t nExtra = -1;
};

struct SIBITEMGUIDEINFO {
    uint16_t wFuncType = 0;
    int32_t nTextID = 0;
    KVector<uint32_t> vecunItemID;       // search items
    KVector<uint32_t> vecunExtraItemID;  // none of them a search item
    KVector<SIBItemGoods> vecGoods;      // with ENABLENEWIBSHOPUI, one per search item
};

class CItemFunctionManager : public CManagerBase, public KSingleton<CItemFunctionManager> {
    friend class KSingleton<CItemFunctionManager>;

public:
    static constexpr const char16_t* kFunctionPath = u"..\\RiriData\\Common1\\ItemFunction.KDat";
    static constexpr const char16_t* kGuideFormat = u"..\\RiriData\\Common1\\IBItemGuideInfo_R%d.KDat";
    static constexpr int kFunctionSlots = 256;
    static constexpr int kGuideTypes = 36;

    ~CItemFunctionManager() override;
    int Init() override;
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int LoadItemFunctionData();
    int LoadIBItemGuideInfo();

    // The first item of the type's record; 0 without one.
    uint32_t GetItemIDByFunType(int32_t funcType);
    // 100 and the record, or 101 and null.
    int GetItemFunAttrByFunType(int32_t funcType, SITEMFUNATTR*& out);
    // 0 and the guide record of the type, or -1 and null.
    int GetIBItemGuideInfo(int32_t funcType, SIBITEMGUIDEINFO*& out);
    // Puts a guide record in place of the type's (owned from here on; the
    // one before is freed). A type outside 0-35 frees the record, -1.
    int SetIBItemGuideInfo(int32_t funcType, SIBITEMGUIDEINFO* record);
    // Fills the showcase and shelf of every goods entry from the item mall.
    void UpdateIBItemGuideInfo();
    // Opens the item-mall guide for a function type.
    void TriggerIBItemGuide(int32_t funcType);
    // Takes a record made elsewhere (a test, a tool) into the slot of its
    // function id, replacing the slot's record; false (and the record
    // deleted) for an id past the slots.
    bool TakeFunctionRecord(SITEMFUNATTR* record);

    // The backpack window's guide lock (the backpack window installs it):
    // -1 no backpack window, 1 locked (nothing happens), 0 free, and the
    // lock is now started.
    using FGuideLock = int (*)();
    static FGuideLock s_pfnBackpackGuideLock;
    // The main player's current map type (1 and 12 refuse the guide): the
    // instance type of its current map, 0 without one (tests put their own).
    using FMapType = int32_t (*)();
    static FMapType s_pfnCurrentMapType;
    // The item mall's showcase and shelf of an item (-1 when none); the item
    // mall installs it. Null: every entry stays -1.
    using FShelfInfo = void (*)(uint32_t itemId, int32_t& showcase, int32_t& shelf, int32_t& extra);
    static FShelfInfo s_pfnIBItemShelfInfo;

private:
    CItemFunctionManager() = default;
    void Clear();
    int GetIBItemGuideInfoParserToken(SIBITEMGUIDEINFO& record, const class KBasicString* cols);

    KVector<SITEMFUNATTR*> m_vecFunc;            // 256 slots, owned
    KVector<SIBITEMGUIDEINFO*> m_vecGuideByType;  // 36 slots by function type, owned
};
