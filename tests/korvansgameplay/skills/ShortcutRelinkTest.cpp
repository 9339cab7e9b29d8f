// The shortcut links after a backpack transaction: by the transaction's
// kind they follow items between backpack slots and equipment positions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTestFixture.h"
#include "TestPlayer.h"
#include "WindowTestSupport.h"
#include "items/BackpackTransaction.h"
#include "items/ItemManager.h"
#include "skills/PlayerShortcut.h"

namespace {

// A link as (item id, type, index), placed from slot 0 on.
struct SLink {
    uint32_t dwItemID = 0;
    uint8_t byType = 0;
    uint8_t byIndex = 0;
    bool operator==(const SLink&) const = default;
};

void PlaceLinks(CPlayerShortcut& bar, const std::vector<SLink>& links) {
    // The bar is shared by all cases of a test, so links left by the case before would otherwise
    // turn up in the next comparison.
    bar.ClearAllShortcutData();
    for (size_t i = 0; i < links.size(); ++i)
        bar.AddLinkData(int32_t(i) / 10, int32_t(i) % 10, links[i].byType, links[i].dwItemID, links[i].byIndex);
}

// Empty slots (type 0) are skipped and the slot number is not returned, so a comparison checks the
// links' contents and order, not the places they stand in.
std::vector<SLink> Links(const CPlayerShortcut& bar) {
    std::vector<SLink> out;
    for (int32_t slot = 0; slot < CPlayerShortcut::kSlotCount; ++slot)
        if (const SShortcutData& e = bar.Entry(slot); e.byType) out.push_back({e.unID, e.byType, e.byIndex});
    return out;
}

class ShortcutRelinkTest : public GameTestFixture {
public:
    ~ShortcutRelinkTest() noexcept override {}

protected:
    ShortcutRelinkTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        // The table is indexed by item id, so it must have its full size before the three records
        // are stored at 70, 71 and 72.
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        // Items 70 and 71 share class 3 and so compete for one equipment position, which the case
        // with a worn item needs; 72 has another class and only moves within the backpack.
        for (auto [id, cls] : {std::pair{70u, 3}, std::pair{71u, 3}, std::pair{72u, 200}}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->wClassify = uint16_t(cls);
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
        UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
        // A fatal assertion cannot be used in a constructor, so the outcome is kept in a flag and
        // the test asserts it first.
        m_bFunctionBar = UI().Manager()->CreateKDialog(u"KOrvanFunctionDlg", 0, 0, 10, 10, 2, 1, 1) != nullptr;
    }
    static SBackpackTransaction Transaction(uint8_t kind, std::vector<std::pair<uint32_t, int32_t>> commands) {
        SBackpackTransaction t;
        t.byProcType = kind;
        // The count follows the list's length, which is how a case can send a swap with three
        // commands; the list must fit arrCmd.
        t.byCmdCount = uint8_t(commands.size());
        for (size_t i = 0; i < commands.size(); ++i) {
            t.arrCmd[i].sItem.SetItemID(commands[i].first);
            t.arrCmd[i].nIndex = commands[i].second;
        }
        return t;
    }

    CItemManager* m_pItems = nullptr;
    TestPlayer m_Main;
    // Declared after m_Main, so the scope is set up on a finished player and ends before that
    // player is destroyed.
    MainPlayerScope m_MainScope{m_Main.Get()};
    bool m_bFunctionBar = false;
};

TEST_F(ShortcutRelinkTest, LinksFollowTheItemsByTheTransactionsKind) {
    ASSERT_TRUE(m_bFunctionBar);
    const uint8_t e = CItemManager::TransEquipClassify2Index(3);
    struct Case {
        const char* what;
        uint8_t kind;
        std::vector<std::pair<uint32_t, int32_t>> commands;
        std::vector<SLink> before, after;
    };
    // Link type 1 points to a backpack slot and type 2 to an equipment position. In the full swap
    // the first two commands name the old places (70 at 4, 71 at 9) and the last two the new ones,
    // so link {70, 1, 4} becomes {70, 1, 9}.
    const Case cases[] = {
        {"a swap of two slots", EIPT_PackMoveSwap, {{70, 4}, {71, 9}, {70, 9}, {71, 4}},
         {{70, 1, 4}, {71, 1, 9}}, {{70, 1, 9}, {71, 1, 4}}},
        {"a swap with three commands changes nothing", EIPT_PackMoveSwap, {{70, 4}, {71, 9}, {70, 9}},
         {{70, 1, 4}, {71, 1, 9}}, {{70, 1, 4}, {71, 1, 9}}},
        {"a move to an empty slot", EIPT_PackMoveEmpty, {{72, 2}, {72, 30}}, {{72, 1, 2}}, {{72, 1, 30}}},
        {"equipping", EIPT_UseEquip, {{70, 5}}, {{70, 1, 5}}, {{70, 2, e}}},
        {"equipping in place of a worn item", EIPT_UseEquip, {{70, 5}, {71, 5}}, {{70, 1, 5}, {71, 2, e}},
         {{70, 2, e}, {71, 1, 5}}},
        {"taking off", EIPT_UnuseEquip, {{70, 6}}, {{70, 2, e}}, {{70, 1, 6}}},
        // Links on pages no visible bar shows stay (no bar here shows one).
        {"a clean-up keeps links on pages not shown", 37, {{72, 0}}, {{72, 1, 2}, {70, 1, 3}, {72, 1, 8}},
         {{72, 1, 2}, {70, 1, 3}, {72, 1, 8}}},
        {"a use only redraws", EIPT_UseItem, {{72, 2}}, {{72, 1, 2}}, {{72, 1, 2}}},
    };
    CPlayerShortcut* bar = m_Main.Face().GetPlayerShortcut();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceLinks(*bar, c.before);
        bar->RelinkItemShortCut(m_Main.Get(), Transaction(c.kind, c.commands));
        EXPECT_EQ(Links(*bar), c.after);
    }
    // Another player's transaction, or no function bar: nothing moves.
    PlaceLinks(*bar, {{72, 1, 2}});
    TestPlayer other;
    // The same commands moved this link from 2 to 30 in the table above; here only the owner
    // differs, so the link has to stay at 2.
    bar->RelinkItemShortCut(other.Get(), Transaction(EIPT_PackMoveEmpty, {{72, 2}, {72, 30}}));
    EXPECT_EQ(Links(*bar), (std::vector<SLink>{{72, 1, 2}}));
}

}  // namespace
