/*
 * Gives mall tests a known world and a way to feed it server messages. The constructor fills the
 * item table and renews the managers; a test then builds records with the helpers, turns them into
 * bytes with Message and passes those to Mall, which dispatches them as type 28. What the handlers
 * did is read back from the managers or from a recording renderer. Switches and region belong
 * before the call to Mall, because the active edition decides which handler answers.
 */
#pragma once
// The item mall's tests: a scratch game tree (tables), a fresh item table
// with the goods the cases sell, fresh mall managers, and builders of the
// server's type-28 messages from the mall's records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../character/CharacterTableFixture.h"
#include "KLogCapture.h"
#include "RecordingRenderInterface.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "mall/IBLuckyBarManager.h"
#include "mall/IBShopManager.h"
#include "mall/IBShopMessages.h"
#include "base/MainPlayerHooks.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"

// What a mall tree node draws: its texts (place, size, colour) and its
// pictures (name, place, size, colour), in order.
struct MallNodeDrawing : RecordingRenderInterface {
    using RecordingRenderInterface::DrawTile;
    // Null text is recorded as empty and a null colour as a default KColor. The call is not passed
    // on to the base class, so it shows up in texts and not in the m_vecCalls that DrawnText
    // searches.
    int DrawText(int32_t x, int32_t y, const char16_t* text, const KColor* color, int32_t, int32_t,
                 int32_t size) override {
        texts.push_back({std::u16string(text ? text : u""), x, y, size, color ? *color : KColor{}});
        return 0;
    }
    // Only this overload, which names its picture, is recorded in tiles. Places and sizes lose
    // their fraction, so a width of 21.9 is kept as 21.
    void DrawTile(const KBasicString& name, float, float, float x, float y, float w, float h, float, float, int32_t,
                  const KColor* color, int32_t, uint32_t, int32_t) override {
        tiles.push_back(
            {std::u16string(name.View()), int32_t(x), int32_t(y), int32_t(w), int32_t(h), color ? *color : KColor{}});
    }
    struct SText {
        std::u16string text;
        int32_t x, y, size;
        KColor color;
        bool operator==(const SText&) const = default;
    };
    struct STile {
        std::u16string name;
        int32_t x, y, w, h;
        KColor color;
        bool operator==(const STile&) const = default;
    };
    std::vector<SText> texts;
    std::vector<STile> tiles;
};

// The first text drawn as 't' (null when none was).
inline const RecordingRenderInterface::Call* DrawnText(const RecordingRenderInterface& renderer, std::u16string_view t) {
    // The whole text must match. The pointer leads into m_vecCalls, so it must not be used after
    // that list is cleared or grows.
    for (const auto& call : renderer.m_vecCalls)
        if (call.name == "DrawText" && call.text == t) return &call;
    return nullptr;
}

class MallTest : public CharacterTableTest {
protected:
    static constexpr uint32_t kPotion = 2001;
    static constexpr uint32_t kBread = 3203;
    static constexpr uint32_t kCharm = 2703;  // bound to race 3
    static constexpr uint32_t kCape = 1105;
    static constexpr uint32_t kBlueprint = 2704;  // not released
    // Lies inside the table's 12000 slots but has no entry, so it tests an empty slot and not an
    // id past the end.
    static constexpr uint32_t kUnknown = 9999;

    MallTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        // Items are stored at the index of their id, so AddItem takes ids up to 11999; it does not
        // check this itself.
        m_pItems->m_arrpItemAttr.resize(12000);
        AddItem(kPotion, u"Healing Draught", 200);
        AddItem(kBread, u"Travel Bread", 200);
        AddItem(kCharm, u"Night Charm", 200, 0x20, 3);
        AddItem(kCape, u"Wanderer's Cape", 114);
        AddItem(kBlueprint, u"Sealed Blueprint", 200, 0, 0, false);
        for (uint32_t id = 5000; id < 5100; ++id) AddItem(id, u"Goods", 200);
        // The main layout's group slot counts (the mall's windows are of
        // group 3).
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pMall = Singletons().Fresh<CIBShopManager>();
        m_pBars = Singletons().Fresh<CIBLuckyBarManager>();
    }

    // A second call with the same id replaces the first item, which lets a test change one of the
    // stock goods.
    void AddItem(uint32_t id, const char16_t* name, uint16_t cls, uint32_t useFlags = 0, uint8_t race = 0,
                 bool released = true) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->strItemName = name;
        attr->strItemHelp = u"help";
        attr->strIconName = u"ITEM.P001";
        attr->wClassify = cls;
        attr->dwItemUseFlag = useFlags;
        attr->byRace = race;
        attr->bOpenInVersion = released ? 1 : 0;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }

    // The stuff id is the item id plus 100 (2001 gives 2101), so a test can tell which of the two
    // the code used.
    static SIBGoodsEntry Goods(uint32_t item, uint32_t price, uint32_t sale = 0, uint32_t third = 0,
                               uint8_t kind = 0, uint8_t category = 1, uint8_t index = 0) {
        SIBGoodsEntry e;
        e.unStuffID = 100 + item;
        e.byMoneyKind = kind;
        e.byCategory = category;
        e.byIndex = index;
        e.byBundleCount = 5;
        e.byMaxBuyCount = 10;
        e.unItemID = item;
        e.unPrice = price;
        e.unSalePrice = sale;
        e.unPrice3 = third;
        return e;
    }
    // The count is written as given and must equal the number of entries passed to Message for a
    // well-formed page. The negative credit covers the sign.
    static SIBFirstPageHead FirstHead(uint8_t count) {
        SIBFirstPageHead head;
        head.byAllowed = 1;
        head.byMoneyKind = 0;
        head.byCategory = 1;
        head.byCount = count;
        head.byPageCount = 2;
        head.byMustBuyMoneyKind = 0;
        head.byMustBuyBundleCount = 1;
        head.SessionKey[0] = 0x11223344;
        head.SessionKey[1] = 0x55667788;
        head.nBRXMoney = 1200;
        head.nCredit = -5;
        head.nSilver = 75;
        head.unMustBuyItemID = kCape;
        head.unMustBuyPrice = 300;
        return head;
    }
    template <class Head, class Entry>
    static std::vector<uint8_t> Message(const Head& head, const std::vector<Entry>& entries) {
        CMessageWriter w;
        // Head first, then the entries in order, with no padding or count added here. The count
        // comes from the head alone, so a test can build a message that lies about it.
        head.Write(w);
        for (const Entry& e : entries) e.Write(w);
        return std::vector<uint8_t>(w.Data(), w.Data() + w.Length());
    }
    // Hands the bytes to the mall's handler of the active edition.
    int Mall(uint8_t sub, const std::vector<uint8_t>& payload) {
        // The bytes go through unchanged, even when cut short, and the handler's result comes
        // back: 0 when taken, -1 when dropped.
        CMessageWriter w;
        w.WriteBytes(payload.data(), payload.size());
        return Dispatch(28, sub, w);
    }
    // The region mall's showcases (types) and a shelf of items.
    std::vector<uint8_t> Showcases(const std::vector<uint16_t>& types) {
        // The count is one byte, so 256 types would be announced as 0. Type 0 sent here is
        // addressed as showcase 4 by the region tests, after the fixed nodes 0 to 3.
        SIBShowcaseHead head{uint8_t(types.size())};
        std::vector<SIBShowcaseEntry> entries;
        for (uint16_t t : types) {
            SIBShowcaseEntry e;
            e.wShowcaseTypeID = t;
            SetMallFieldText(e.szName, u"Case");
            entries.push_back(e);
        }
        return Message(head, entries);
    }
    struct SShelfItem {
        uint32_t item;
        uint32_t price;
        uint32_t sale = 0;
        uint16_t days = 30;
        bool mustBuy = false;
        uint16_t popularity = 0;
    };
    std::vector<uint8_t> Shelf(uint16_t type, uint16_t sortIndex, const std::vector<SShelfItem>& items, bool last = false,
                         uint64_t version = 0) {
        SIBShelfHead head;
        head.wShowcaseTypeID = type;
        // Sort index 2 gives shelf id 102, which keeps the id and the position apart.
        head.wShelfID = uint16_t(100 + sortIndex);
        SetMallFieldText(head.szName, u"Shelf");
        head.byCount = uint8_t(items.size());
        head.byLast = last ? 1 : 0;
        head.wShelfSortIndex = sortIndex;
        head.qwShowcaseVersion = version;
        std::vector<SIBShowCaseItemData> entries;
        for (const SShelfItem& i : items) {
            SIBShowCaseItemData e;
            e.bMustBuy = i.mustBuy ? 1 : 0;
            e.byBundleCount = 1;
            e.wPopularity = i.popularity;
            e.wOnSaleDays = i.days;
            e.unItemID = i.item;
            // Item 5000 gets stuff id 5007 here, a different offset from the one Goods uses.
            e.unStuffID = i.item + 7;
            e.unPrice = i.price;
            e.unSalePrice = i.sale;
            entries.push_back(e);
        }
        return Message(head, entries);
    }
    // Keeps the shelf's own order, so a test can compare sorted results directly. Every pointer in
    // vecItems must be set, as each is followed without a check.
    static std::vector<uint32_t> ItemsOf(const SIBShelfData& shelf) {
        std::vector<uint32_t> out;
        for (const SIBShelfItemData* i : shelf.vecItems) out.push_back(i->unItemID);
        return out;
    }

    // The fixture does not own these three; they come from Singletons().Fresh and are never
    // deleted here.
    CItemManager* m_pItems = nullptr;
    CIBShopManager* m_pMall = nullptr;
    CIBLuckyBarManager* m_pBars = nullptr;
};
