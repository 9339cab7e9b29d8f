/*
 * Builds in one constructor the world an item operation window runs in, then offers helpers to
 * fill it and read it back. The setup order matters: string tables are written to the scratch tree
 * before the string manager's Init, the window manager is renewed before any dialog is created,
 * and the item arrays are sized before Item writes into them. Tests add rows with Item, place
 * items with Put and compare chat text through NewLines. The raw pointers are borrowed, and
 * nothing here deletes them.
 */
#pragma once
// A fixture for the item operation windows: a main player with a 40-slot
// backpack, the backpack window (775) and the NPC menu, an item table the
// test fills (Item), and string tables in which every id the test names
// reads "s<id>" (so a shown message is the chat line "s<id>"; ChatLines,
// NewLines).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KOrvansWindowManager.h"

class ItemOperationPlayer : public KPlayerBase {
public:
    ItemOperationPlayer() {
        m_bDestroyed = 0;
        m_bMainPlayer = 1;
    }
    ~ItemOperationPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class ItemOperationFixture : public GameTestFixture {
public:
    ~ItemOperationFixture() noexcept override {}

protected:
    // texts: string ids with their own texts (formats); every id of ids
    // reads "s<id>".
    explicit ItemOperationFixture(const char* treeName, std::vector<int> ids,
                                  std::vector<std::pair<int, std::string>> texts = {})
        : m_Tree(treeName), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg), m_MainScope(&m_Main) {
        Region().Set(0);
        for (int id : ids) texts.emplace_back(id, "s" + std::to_string(id));
        // Pairs sort by id and then by text, and unique keeps the first of each id, so an id given
        // both ways keeps the text that sorts lower. With 2398 in both lists, "forget %s?" stays
        // and "s2398" is dropped; a text sorting after "s2398" would lose to it.
        std::sort(texts.begin(), texts.end());
        texts.erase(std::unique(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                    texts.end());
        m_Tables.SetStrings(std::map<int32_t, std::string>(texts.begin(), texts.end()));
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        Singletons().Fresh<KOrvansWindowManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pItems = Singletons().Fresh<CItemManager>();
        // Item stores rows by plain index and does not grow the arrays, so each test id must be
        // below kItemIdSlots.
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        m_pItems->m_arrpEquipmentAttr.resize(kItemIdSlots);
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 600, 0, 200, 300, 2, 0, 1));
        UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1);
        m_Main.m_qwObjectId = 0x0102030405060708ull;
        m_Main.GetItemAreaMain()->SetMaxArea(40);
        Bridge();
    }

    // Returns the stored row itself, so a test can change a field afterwards. Using the same id
    // again replaces the row and leaves the earlier reference dangling.
    SITEMATTR& Item(uint32_t id, uint16_t itemClass, std::vector<int32_t> arguments = {}, uint8_t minLevel = 1) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->byFunction = 2;
        // Classes up to 116 stack to 1 and also get an equipment row below; class 300, for
        // example, stacks to 20 and gets none.
        attr->byMaxStack = itemClass > 116 ? 20 : 1;
        attr->byMinLev = minLevel;
        attr->strItemName = KBasicString(u"Piece");
        attr->strIconName = KBasicString(u"ICON.R0");
        for (int32_t a : arguments) attr->pnArgument.push_back(a);
        SITEMATTR& out = *attr;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        if (itemClass <= 116) {
            auto equip = std::make_unique<SEQUIPMENTATTR>();
            equip->unItemID = id;
            m_pItems->m_arrpEquipmentAttr[id] = std::move(equip);
        }
        return out;
    }
    // The item is read back from its slot, so the result stays null if GetItemByIdx sets nothing.
    CCompItemData* Put(int32_t slot, uint32_t id, int32_t count = 1, uint16_t mergeId = 0) {
        m_Main.GetItemAreaMain()->PutItem(slot, id, count, mergeId);
        CCompItemData* item = nullptr;
        m_Main.GetItemAreaMain()->GetItemByIdx(slot, item);
        return item;
    }
    std::vector<std::u16string> ChatLines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    // The argument is a line count taken earlier from ChatLines().size(). With 5 lines now and 3
    // before, the last two come back; a count above the present size is clamped, which gives an
    // empty list instead of an iterator past the end.
    std::vector<std::u16string> NewLines(size_t before) const {
        const std::vector<std::u16string> lines = ChatLines();
        return std::vector<std::u16string>(lines.begin() + std::ptrdiff_t(std::min(before, lines.size())), lines.end());
    }
    static std::u16string S(int id) {
        const std::string text = "s" + std::to_string(id);
        return std::u16string(text.begin(), text.end());
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    // Must stay declared before m_MainScope, which takes its address: members are destroyed in
    // reverse, so the scope ends while the player still exists.
    ItemOperationPlayer m_Main;
    MainPlayerScope m_MainScope;
    CItemManager* m_pItems = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
};
