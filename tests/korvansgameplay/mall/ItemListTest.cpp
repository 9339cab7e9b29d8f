// The item list (0x509): pages by region, names split at 50 characters,
// placement beside its window, the lucky-bar and blue-box fills, the page
// buttons, and closing with the window it came from.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MallTestFixture.h"
#include "base/SysFunctionManager.h"
#include "items/BlueBoxManager.h"
#include "items/KOrvanItemListDlg.h"
#include "mall/KIBFruitMachine.h"
#include "mall/KOrvanIBShopDlg.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KListCtrl.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint32_t kBox = 2901;       // a blue box of box 1
constexpr uint32_t kEmptyBox = 2902;  // a blue box of a box the table lacks

std::string Rows(const char* table, int32_t key, uint32_t first, int32_t count, int32_t columns) {
    std::string out;
    for (int32_t i = 0; i < count; ++i) {
        out += std::to_string(key) + "\tn\t" + std::to_string(first + uint32_t(i)) + "\t-\t-\t" + std::to_string(i + 1);
        if (columns == 7) out += "\t-";
        out += "\n";
    }
    (void)table;
    return out;
}

class ItemListTest : public MallTest {
protected:
    ItemListTest() {
        AddItem(kBox, u"Starter Box", 200);
        AddItem(kEmptyBox, u"Hollow Box", 200);
        for (uint32_t id : {kBox, kEmptyBox}) {
            SITEMATTR* attr = m_pItems->m_arrpItemAttr[id].get();
            attr->byFunction = KOrvanItemListDlg::kBlueBoxFunction;
            attr->pnArgument = {id == kBox ? 1 : 7, 0};
            attr->nArgumentCount = 2;
        }
        // Box 1 holds 21 goods; bar 1 lists 3, bar 2 nothing.
        Write("RiriData/Common1/BlueBox.KDat", Rows("box", 1, 5000, 21, 6));
        Singletons().Fresh<CBlueBoxManager>()->Init();
        Write("RiriData/Common1/IBLuckyBar_R0.KDat", Rows("bar", 1, 5030, 3, 7));
        EXPECT_EQ(m_pBars->Init(), 0);
        KWindowBase::GetScreenSize(m_nScreenWidth, m_nScreenHeight);
    }
    ~ItemListTest() override {
        if (m_pList) UI().Manager()->DestroyKDialog(m_pList);
        if (m_pShop) UI().Manager()->DestroyKDialog(m_pShop);
    }

    KOrvanItemListDlg* BuildList(int32_t children = 4, int32_t width = 420) {
        m_pList = static_cast<KOrvanItemListDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanItemListDlg", 0, 0, width, 376, 2, 1, 1));
        if (!m_pList) return nullptr;
        const char16_t* kinds[] = {u"KListCtrl", u"KWindowBase", u"KButton", u"KButton"};
        for (int32_t i = 0; i < children; ++i)
            m_pList->AddClientWindow(kinds[i], 0, 0, i == 0 ? 404 : 60, i == 0 ? 340 : 22, 0, i == 0 ? 0 : 1);
        m_pList->InitWindow();
        m_pList->ShowWindow(eShow_Hide, 0);
        return m_pList;
    }
    // The region mall window at (x, 0) with one machine of bar 1 at
    // (30, 40) and a goods picture at (500, 100).
    KDialogBase* BuildShop(int32_t x = 0) {
        Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
        m_pShop = UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg_CN", x, 0, 1000, 640, 2, 1, 1);
        if (!m_pShop) return nullptr;
        m_pMachine = static_cast<KIBFruitMachine*>(m_pShop->AddClientWindow(u"KIBFruitMachine", 30, 40, 625, 450, 0, 0));
        m_pMachine->m_nBar = 1;
        m_pPicture = static_cast<KItemPicture*>(m_pShop->AddClientWindow(u"KItemPicture", 500, 100, 32, 32, 0, 1));
        m_pShop->ShowWindow(eShow_Show, 0);
        return m_pShop;
    }
    // The entries' item ids the rows show, row by row ("-" for a place
    // without a picture).
    std::vector<std::vector<uint32_t>> Shown() const {
        std::vector<std::vector<uint32_t>> rows;
        KListCtrl* list = m_pList->m_pList;
        for (int32_t r = 0; r < list->GetItemCount(); ++r) {
            std::vector<uint32_t> ids;
            KListItem* row = list->GetListItem(r);
            for (int32_t c = 0; c < row->GetContentCount(); ++c)
                if (auto* cell = dynamic_cast<KListItemWinObject*>(row->m_vecContents[c]))
                    if (auto* picture = dynamic_cast<KItemPicture*>(cell->m_pWindow)) ids.push_back(picture->m_dwItemId);
            rows.push_back(ids);
        }
        return rows;
    }
    bool Shown(KWindowBase* w) const { return w && !w->IsHidden(); }

    KOrvanItemListDlg* m_pList = nullptr;
    KDialogBase* m_pShop = nullptr;
    KIBFruitMachine* m_pMachine = nullptr;
    KItemPicture* m_pPicture = nullptr;
    int32_t m_nScreenWidth = 0, m_nScreenHeight = 0;
};

// 21 entries: with two a row (regions 0, 1, 4, 5) two pages of 20 and 1,
// with one a row (2, 3, 6 and above) three; the buttons follow the page,
// the height the rows (and the next button while it shows).
TEST_F(ItemListTest, PagesHoldTenRowsOfTheRegionsColumns) {
    struct SCase {
        int32_t region, columns, pages;
        std::vector<int32_t> rowsPerPage, firstEntryPerPage;
    };
    const SCase cases[] = {
        {0, 2, 2, {10, 1}, {0, 20}}, {4, 2, 2, {10, 1}, {0, 20}}, {5, 2, 2, {10, 1}, {0, 20}},
        {3, 1, 3, {10, 10, 1}, {0, 10, 20}}, {6, 1, 3, {10, 10, 1}, {0, 10, 20}}, {7, 1, 3, {10, 10, 1}, {0, 10, 20}},
    };
    ASSERT_NE(BuildList(), nullptr);
    for (const SCase& c : cases) {
        Region().Set(c.region);
        EXPECT_EQ(m_pList->Columns(), c.columns) << c.region;
        m_pList->UpdateItemListData(kBox);
        ASSERT_FALSE(m_pList->IsHidden()) << c.region;
        EXPECT_EQ(m_pList->m_nPageCount, c.pages) << c.region;
        for (int32_t page = 0; page < c.pages; ++page) {
            SCOPED_TRACE(testing::Message() << "region " << c.region << " page " << page);
            EXPECT_EQ(m_pList->m_nCurPage, page);
            const auto rows = Shown();
            ASSERT_EQ(int32_t(rows.size()), c.rowsPerPage[size_t(page)]);
            ASSERT_FALSE(rows[0].empty());
            EXPECT_EQ(rows[0][0], 5000u + uint32_t(c.firstEntryPerPage[size_t(page)]));
            EXPECT_EQ(rows[0].size(), size_t(std::min(c.columns, 21 - c.firstEntryPerPage[size_t(page)])));
            EXPECT_EQ(Shown(m_pList->m_pPrevButton), page > 0);
            EXPECT_EQ(Shown(m_pList->m_pNextButton), page + 1 < c.pages);
            const int32_t height = 34 * int32_t(rows.size()) + 36 + (page + 1 < c.pages ? 22 : 0);
            EXPECT_EQ(m_pList->m_nHeight, height);
            EXPECT_EQ(m_pList->m_pList->m_nHeight, 34 * int32_t(rows.size()));
            m_pList->OnBtnNextPage();
        }
        // Past the last page nothing turns; back runs to the first.
        EXPECT_EQ(m_pList->m_nCurPage, c.pages - 1);
        for (int32_t i = 0; i < c.pages + 1; ++i) m_pList->OnBtnPrevPage();
        EXPECT_EQ(m_pList->m_nCurPage, 0);
        // The number on each picture is the entry's count.
        KListItem* row = m_pList->m_pList->GetListItem(0);
        auto* cell = dynamic_cast<KListItemWinObject*>(row->m_vecContents[0]);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(static_cast<KItemPicture*>(cell->m_pWindow)->m_wCount, 1);
    }
}

// An empty fill keeps one page and offers neither button, even after a
// fill that showed the next one; entries without an item record leave
// their place empty and the others keep their columns.
TEST_F(ItemListTest, AnEmptyFillHidesBothButtonsAndUnknownItemsLeaveAGap) {
    ASSERT_NE(BuildList(), nullptr);
    m_pList->UpdateItemListData(kBox);
    m_pList->OnBtnNextPage();
    ASSERT_TRUE(Shown(m_pList->m_pPrevButton));
    m_pList->UpdateItemListData(kEmptyBox);
    EXPECT_FALSE(m_pList->IsHidden()) << "an empty box still pops up";
    EXPECT_EQ(m_pList->m_nPageCount, 1);
    EXPECT_EQ(m_pList->m_nCurPage, 0);
    EXPECT_EQ(m_pList->m_pList->GetItemCount(), 0);
    EXPECT_FALSE(Shown(m_pList->m_pPrevButton));
    EXPECT_FALSE(Shown(m_pList->m_pNextButton));
    EXPECT_EQ(m_pList->m_nHeight, 36);
    m_pList->OnBtnNextPage();
    EXPECT_EQ(m_pList->m_nCurPage, 0);

    m_pList->m_vecItems = {{kUnknown, 1}, {kPotion, 2}, {kBread, 3}};
    m_pList->OnUpdate();
    EXPECT_EQ(Shown(), (std::vector<std::vector<uint32_t>>{{kPotion}, {kBread}}));
    KListItem* first = m_pList->m_pList->GetListItem(0);
    ASSERT_EQ(first->GetContentCount(), 4) << "two empty cells, then the potion's picture and name";
    EXPECT_NE(dynamic_cast<KListItemWinObject*>(first->m_vecContents[2]), nullptr);
}

// The picture's number is 16 bits: a count past 65535 shows 65535 rather
// than its low 16 bits (70000 would read 4464).
TEST_F(ItemListTest, ACountPastSixteenBitsShowsTheLargestNumber) {
    ASSERT_NE(BuildList(), nullptr);
    m_pList->m_vecItems = {{kPotion, 70000}, {kBread, 65535}, {kPotion, 0xFFFFFFFFu}};
    m_pList->OnUpdate();
    std::vector<uint16_t> counts;
    for (int32_t r = 0; r < m_pList->m_pList->GetItemCount(); ++r) {
        KListItem* row = m_pList->m_pList->GetListItem(r);
        for (int32_t c = 0; c < row->GetContentCount(); ++c)
            if (auto* cell = dynamic_cast<KListItemWinObject*>(row->m_vecContents[c]))
                if (auto* picture = dynamic_cast<KItemPicture*>(cell->m_pWindow)) counts.push_back(picture->m_wCount);
    }
    EXPECT_EQ(counts, (std::vector<uint16_t>{65535, 65535, 65535}));
}

// A name of 49 characters stays in one cell; from 50 its first ten go in
// one cell and the rest into the name's cell below them.
TEST_F(ItemListTest, NamesOfFiftyCharactersSplitAfterTheTenth) {
    ASSERT_NE(BuildList(), nullptr);
    struct SCase {
        int32_t length;
        int32_t contents;  // picture + name cells in the row
        std::u16string first, chained;
    };
    const std::u16string name49(49, u'a');
    const std::u16string name50 = u"0123456789" + std::u16string(40, u'b');
    const SCase cases[] = {
        {49, 2, name49, u""},
        {50, 2, u"0123456789", std::u16string(40, u'b')},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.length);
        AddItem(6000, (c.length == 49 ? name49 : name50).c_str(), 200);
        m_pList->m_vecItems = {{kPotion, 1}, {6000, 1}};
        m_pList->OnUpdate();
        ASSERT_EQ(m_pList->m_pList->GetItemCount(), 1);
        KListItem* row = m_pList->m_pList->GetListItem(0);
        ASSERT_EQ(row->GetContentCount(), 2 + c.contents);
        KListItemContent* name = row->m_vecContents[3];
        KBasicString text;
        name->GetString(text);
        EXPECT_EQ(std::u16string(text.View()), c.first);
        if (c.chained.empty()) {
            EXPECT_EQ(name->m_pNext, nullptr);
        } else {
            ASSERT_NE(name->m_pNext, nullptr);
            name->m_pNext->GetString(text);
            EXPECT_EQ(std::u16string(text.View()), c.chained);
        }
    }
}

// Beside a machine: 300 pixels right of it when the list fits there, else
// left of it, else against the screen's right edge; beside a picture: at
// its right edge, the same fall-backs.
TEST_F(ItemListTest, TheListGoesRightThenLeftThenAgainstTheScreenEdge) {
    struct SCase {
        int32_t left, right, width, screen, x;
    };
    const SCase cases[] = {
        {100, 400, 420, 1024, 400},  // right of it
        {604, 904, 420, 1024, 184},  // no room right: left of it
        {604, 1024, 420, 1024, 184}, // exactly to the edge on the left
        {100, 605, 420, 1024, 604},  // 605 + 420 = 1025: left needs 420, has 100
        {100, 604, 420, 1024, 604},  // 604 + 420 = 1024 fits right
    };
    for (const SCase& c : cases)
        EXPECT_EQ(KOrvanItemListDlg::PlaceBeside(c.left, c.right, c.width, c.screen), c.x)
            << c.left << ".." << c.right;

    ASSERT_NE(BuildList(), nullptr);
    ASSERT_NE(BuildShop(), nullptr);
    m_pList->PreCaculatePos(m_pMachine);
    EXPECT_EQ(m_pList->m_nShowX, KOrvanItemListDlg::PlaceBeside(30, 330, 420, m_nScreenWidth));
    EXPECT_EQ(m_pList->m_nShowY, 40 + 84);
    EXPECT_EQ(m_pList->m_pNextOwnerDlg, m_pShop);
    m_pList->PreCaculatePos(static_cast<KWindowBase*>(m_pPicture));
    EXPECT_EQ(m_pList->m_nShowX, KOrvanItemListDlg::PlaceBeside(500, 532, 420, m_nScreenWidth));
    EXPECT_EQ(m_pList->m_nShowY, 100);
    // The list never owns itself.
    m_pList->SetNextOwner(m_pList);
    m_pList->SetNextOwner(nullptr);
    EXPECT_EQ(m_pList->m_pNextOwnerDlg, m_pShop);
}

// A right click on the expanded machine's area lists its bar; outside the
// area, on a collapsed machine or on a bar without a list nothing shows.
// The list closes in the first frame after the mall hides.
TEST_F(ItemListTest, RightClickOnTheExpandedMachineListsItsBarUntilTheMallHides) {
    ASSERT_NE(BuildList(), nullptr);
    ASSERT_NE(BuildShop(), nullptr);
    ASSERT_NE(KIBFruitMachine::s_pfnShowCanObtainItemData, nullptr);
    Sent().Clear();
    const KPoint origin{0, 0};
    struct SCase {
        const char* name;
        int32_t expanded, bar;
        KPoint cursor;
        bool shown;
    };
    const SCase cases[] = {
        {"collapsed", 0, 1, {30 + 100, 40 + 100}, false},
        {"60 pixels in", 1, 1, {30 + 60, 40 + 100}, false},
        {"below the machine", 1, 1, {30 + 100, 40 + 433}, false},
        {"a bar without a list", 1, 2, {30 + 100, 40 + 100}, false},
        {"the machine's corner", 1, 1, {30 + 74, 40 + 80}, true},
        {"the far corner", 1, 1, {30 + 296, 40 + 432}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pList->ShowWindow(eShow_Hide, 0);
        m_pMachine->m_bExpanded = c.expanded;
        m_pMachine->m_nBar = c.bar;
        m_pMachine->OnRButtonUp(origin, c.cursor);
        EXPECT_EQ(!m_pList->IsHidden(), c.shown);
        if (c.shown) EXPECT_EQ(Shown(), (std::vector<std::vector<uint32_t>>{{5030, 5031}, {5032}}));
    }
    EXPECT_EQ(m_pList->m_pOwnerDlg, m_pShop);
    m_pList->RenderWindow(origin, 0);
    EXPECT_FALSE(m_pList->IsHidden()) << "the mall still shows";
    m_pShop->ShowWindow(eShow_Hide, 0);
    m_pList->RenderWindow(origin, 0);
    EXPECT_TRUE(m_pList->IsHidden());
    EXPECT_TRUE(Sent().Sent().empty()) << "the list sends nothing";
}

// In region 6 (one entry a row) the machine's list gets its wide name
// column; closing it puts the narrow one back.
TEST_F(ItemListTest, TheMachineWidensTheNameColumnWhereRowsHoldOneEntry) {
    ASSERT_NE(BuildList(), nullptr);
    ASSERT_NE(BuildShop(), nullptr);
    Region().Set(6);
    m_pMachine->m_bExpanded = 1;
    m_pList->ShowCanObtainItemData(m_pMachine, KPoint{30 + 100, 40 + 100});
    ASSERT_FALSE(m_pList->IsHidden());
    EXPECT_EQ(m_pList->m_pList->m_vecColumnWidth[1], KOrvanItemListDlg::kWideColumn);
    m_pList->OnCancel();
    EXPECT_TRUE(m_pList->IsHidden());
    EXPECT_EQ(m_pList->m_pList->m_vecColumnWidth[1], KOrvanItemListDlg::kNarrowColumn);
}

// A blue-box picture lists the box from the mall of the active switch or
// from the list itself; elsewhere, for an item that is no blue box or a
// null picture nothing shows.
TEST_F(ItemListTest, ABlueBoxPictureListsItsBoxFromTheMallOrTheList) {
    ASSERT_NE(BuildList(), nullptr);
    ASSERT_NE(BuildShop(), nullptr);
    ASSERT_NE(KItemPicture::s_pfnShowCanObtainItemData, nullptr);
    KDialogBase* other = UI().Manager()->CreateKDialog(u"KDialogBase", 0, 0, 200, 200, 2, 0, 1);
    ASSERT_NE(other, nullptr);
    auto* foreign = static_cast<KItemPicture*>(other->AddClientWindow(u"KItemPicture", 10, 10, 32, 32, 0, 1));
    struct SCase {
        const char* name;
        KItemPicture* picture;
        uint32_t item;
        bool baseMall;
        bool shown;
    };
    const SCase cases[] = {
        {"the region mall", m_pPicture, kBox, false, true},
        {"not a blue box", m_pPicture, kPotion, false, false},
        {"another window", foreign, kBox, false, false},
        {"the region mall with the switch off", m_pPicture, kBox, true, false},
        {"no picture", nullptr, kBox, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_pList->ShowWindow(eShow_Hide, 0);
        Switches().Set(FO_ENABLENEWIBSHOPUI, c.baseMall ? 0 : 1);
        if (c.picture) {
            c.picture->SetItemID(c.item);
            c.picture->OnRButtonUp(KPoint{}, KPoint{});
        } else {
            m_pList->ShowCanObtainItemData(static_cast<KWindowBase*>(nullptr), c.item);
        }
        EXPECT_EQ(!m_pList->IsHidden(), c.shown);
    }
    // A blue box listed in the list opens its own contents there.
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    m_pList->m_vecItems = {{kEmptyBox, 1}};
    m_pList->OnUpdate();
    m_pList->PopupDialog();
    auto* cell = dynamic_cast<KListItemWinObject*>(m_pList->m_pList->GetListItem(0)->m_vecContents[0]);
    ASSERT_NE(cell, nullptr);
    auto* inner = static_cast<KItemPicture*>(cell->m_pWindow);
    inner->m_bHovered = 1;
    inner->OnRButtonUp(KPoint{}, KPoint{});
    EXPECT_FALSE(m_pList->IsHidden());
    EXPECT_EQ(m_pList->m_pList->GetItemCount(), 0) << "the hollow box has no row";
    EXPECT_EQ(m_pList->m_pOwnerDlg, m_pShop) << "the owner stays the mall";
    UI().Manager()->DestroyKDialog(other);
}

// An icon slot on the mall lists its blue box on a right click, as an item
// picture does; an item that is no blue box lists nothing.
TEST_F(ItemListTest, AnIconSlotOnTheMallListsItsBlueBoxOnARightClick) {
    ASSERT_NE(BuildList(), nullptr);
    ASSERT_NE(BuildShop(), nullptr);
    auto* slot = static_cast<KAcceleratePicture*>(m_pShop->AddClientWindow(u"KAcceleratePicture", 560, 100, 32, 32, 0, 1));
    ASSERT_NE(slot, nullptr);
    for (const auto& [item, shown] : {std::pair<uint32_t, bool>{kPotion, false}, {kBox, true}}) {
        SCOPED_TRACE(item);
        m_pList->ShowWindow(eShow_Hide, 0);
        slot->SetRealID(item);
        slot->OnRButtonUp(KPoint{}, KPoint{});
        EXPECT_EQ(!m_pList->IsHidden(), shown);
    }
}

// A listed picture answers the item's tip for the list's kind; the frame,
// the page buttons and a null window give none.
TEST_F(ItemListTest, AListedPictureGivesItsItemsTip) {
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    ASSERT_NE(BuildList(), nullptr);
    m_pList->m_vecItems = {{kPotion, 4}};
    m_pList->OnUpdate();
    auto* cell = dynamic_cast<KListItemWinObject*>(m_pList->m_pList->GetListItem(0)->m_vecContents[0]);
    ASSERT_NE(cell, nullptr);
    KFormattedTextData* tip = nullptr;
    int32_t startMode = 0, direction = 7;
    EXPECT_EQ(m_pList->QueryTipData(cell->m_pWindow, &tip, &startMode, &direction, -1), 0);
    EXPECT_EQ(tip, &m_pList->m_TipData);
    EXPECT_EQ(startMode, 3);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(tips->m_nTipDialogKind, KOrvanItemListDlg::kKind);
    EXPECT_EQ(tips->m_bTip2AfterQuery, 0);  // no dialog uses the second tip
    // While one does, the list asks for the worn item's comparison after
    // the listed item's tip.
    tips->SetTip2Enable(1, 0x0200);
    EXPECT_EQ(m_pList->QueryTipData(cell->m_pWindow, &tip, &startMode, &direction, -1), 0);
    EXPECT_EQ(tips->m_bTip2AfterQuery, 1);
    EXPECT_EQ(tip, &m_pList->m_TipData);
    tips->m_bTip2AfterQuery = 0;
    for (KWindowBase* none : {static_cast<KWindowBase*>(nullptr), m_pList->m_pFrame,
                              static_cast<KWindowBase*>(m_pList->m_pPrevButton),
                              static_cast<KWindowBase*>(m_pList->m_pNextButton)})
        EXPECT_EQ(m_pList->QueryTipData(none, &tip, &startMode, &direction, -1), 1);
}

// A layout short of children is logged; the list still fills and pages.
TEST_F(ItemListTest, AShortLayoutIsLoggedAndStillWorks) {
    KLogCapture log;
    ASSERT_NE(BuildList(1), nullptr);
    EXPECT_TRUE(log.Contains(u"KOrvanItemListDlg: the layout lacks children (1 of 4)")) << log.Dump();
    m_pList->UpdateItemListData(kBox);
    EXPECT_EQ(m_pList->m_nPageCount, 2);
    m_pList->OnBtnNextPage();
    EXPECT_EQ(m_pList->m_nCurPage, 1);
    UI().Manager()->DestroyKDialog(m_pList);
    m_pList = nullptr;
    ASSERT_NE(BuildList(0), nullptr);
    m_pList->UpdateItemListData(kBox);
    m_pList->OnBtnNextPage();
    EXPECT_EQ(m_pList->m_nHeight, 36);
}

}  // namespace
