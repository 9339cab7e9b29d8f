// The auto-put widget and its list: finding the fitting backpack items
// from a guide record (extra items first), putting one in, the list's
// geometry and scrolling, choosing (the clear picture, an entry) and the
// list's placement beside the widget.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "NumberedStringTable.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanAutoPutItem.h"
#include "pawn/KPlayerBase.h"
#include "ui/KCheckBox.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KScrollBar.h"

namespace {

class AutoPutMainPlayer : public KPlayerBase {
public:
    AutoPutMainPlayer() {
        m_bDestroyed = 0;
        m_bMainPlayer = 1;
    }
    ~AutoPutMainPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

std::string AutoPutOwnerLayout(int32_t anchorX) {
    return R"(<Layout><Dialog Class="KTestDialog" X="0" Y="100" Width="1024" Height="200">)"
           R"(<Child Kind="KOrvanAutoPutItem" X="0" Y="0" Width="1024" Height="60" GuideType="12">)"
           R"(<Child Kind="KWindowBase" X="0" Y="0" Width="40" Height="12"/>)"
           R"(<Child Kind="KWindowBase" X=")" +
           std::to_string(anchorX) +
           R"(" Y="20" Width="36" Height="36"/>)"
           R"(<Child Kind="KItemPicture" X="4" Y="20" Width="32" Height="32"/>)"
           R"(<Child Kind="KCheckBox" X="40" Y="30" Width="16" Height="16"/>)"
           R"(<Child Kind="KWindowBase" X="4" Y="20" Width="32" Height="32"/>)"
           R"(</Child></Dialog></Layout>)";
}

const char* const kAutoFindListLayout =
    R"(<Layout><Dialog Class="KOrvanAutoFindItemListDlg" Width="242" Height="152">)"
    R"(<Child Kind="KScrollBar" X="221" Y="6" Width="16" Height="140"/>)"
    R"(</Dialog></Layout>)";

class AutoPutItemTest : public GameTestFixture {
public:
    ~AutoPutItemTest() noexcept override {}

protected:
    AutoPutItemTest() {
        UI().Layouts({{8, 16, 16, 64, 16, 8, 8, 8, 8, 0}});
        Singletons().Fresh<KOrvansWindowManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        for (uint32_t id = 100; id < 200; ++id) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->wClassify = 300;
            attr->byMaxStack = 20;
            attr->strIconName = u"ICONS.ITEM";
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
        m_pGuides = Singletons().Fresh<CItemFunctionManager>();
        m_Main.GetItemAreaMain()->SetMaxArea(140);
        const std::vector<KDialogBase*> list = LoadLayoutText(UI().Manager(), kAutoFindListLayout);
        m_pList = list.size() == 1 ? dynamic_cast<KOrvanAutoFindItemListDlg*>(list[0]) : nullptr;
        m_pWidget = LoadWidget(100);
    }

    KOrvanAutoPutItem* LoadWidget(int32_t anchorX) {
        const std::vector<KDialogBase*> owner = LoadLayoutText(UI().Manager(), AutoPutOwnerLayout(anchorX));
        if (owner.size() != 1 || owner[0]->m_vecChild.Count() != 1) return nullptr;
        owner[0]->ShowWindow(eShow_Show, 0);
        return dynamic_cast<KOrvanAutoPutItem*>(owner[0]->m_vecChild[0]);
    }
    // Guide record of type 12 with its search and extra item ids.
    void Guide(std::vector<uint32_t> search, std::vector<uint32_t> extra, int32_t type = 12) {
        auto* record = new SIBITEMGUIDEINFO;
        record->wFuncType = uint16_t(type);
        record->nTextID = 5000;
        for (uint32_t id : search) record->vecunItemID.PushBack(id);
        for (uint32_t id : extra) record->vecunExtraItemID.PushBack(id);
        m_pGuides->SetIBItemGuideInfo(type, record);
    }
    std::vector<uint32_t> FoundIds() const {
        std::vector<uint32_t> out;
        for (int32_t i = 0; i < m_pWidget->m_nFoundCount; ++i) out.push_back(m_pWidget->m_vecFoundItem[i]->unItemID);
        return out;
    }
    // Fills the widget with n found entries of ids 100 + i, one each in slot i.
    void FoundEntries(int32_t n) {
        std::vector<uint32_t> ids;
        for (int32_t i = 0; i < n; ++i) {
            m_Main.GetItemAreaMain()->PutItem(i, uint32_t(100 + i), 1);
            ids.push_back(uint32_t(100 + i));
        }
        Guide(ids, {});
        m_pWidget->m_bActive = 1;
        m_pWidget->UpdateAutoFindItemList();
    }

    CItemManager* m_pItems = nullptr;
    CItemFunctionManager* m_pGuides = nullptr;
    AutoPutMainPlayer m_Main;
    MainPlayerScope m_MainScope{&m_Main};
    KOrvanAutoFindItemListDlg* m_pList = nullptr;
    KOrvanAutoPutItem* m_pWidget = nullptr;
};

TEST_F(AutoPutItemTest, TheWidgetBindsItsFiveChildrenAndReadsItsGuideType) {
    ASSERT_NE(m_pWidget, nullptr);
    ASSERT_NE(m_pList, nullptr);
    EXPECT_NE(m_pWidget->m_pItemPic, nullptr);
    EXPECT_NE(m_pWidget->m_pCheckBox, nullptr);
    EXPECT_NE(m_pWidget->m_pGuideArea, nullptr);
    EXPECT_EQ(m_pWidget->GuideType(), 12);
    EXPECT_EQ(m_pWidget->m_vecFoundItem.Count(), KOrvanAutoPutItem::kMaxFound);
    EXPECT_EQ(m_pList->m_vecItemPic.Count(), KOrvanAutoFindItemListDlg::kPictures);
    EXPECT_EQ(m_pWidget->m_pCheckBox->m_bEnable, 0);
}

TEST_F(AutoPutItemTest, FindingTakesExtraItemsFirstAndOnlyWhatTheBackpackHolds) {
    ASSERT_NE(m_pWidget, nullptr);
    CItemAreaMain& area = *m_Main.GetItemAreaMain();
    area.PutItem(3, 101, 2);
    area.PutItem(30, 101, 5);
    area.PutItem(7, 105, 1);
    area.PutItem(8, 110, 4);
    struct Case {
        const char* name;
        int32_t active;
        std::vector<uint32_t> search, extra;
        bool record;
        std::vector<uint32_t> found;
    } cases[] = {
        {"search only", 1, {101, 102, 105}, {}, true, {101, 105}},
        {"extra first", 1, {101, 105}, {110}, true, {110, 101, 105}},
        {"a bad id 0 is skipped", 1, {0, 105}, {}, true, {105}},
        {"inactive", 0, {101}, {}, true, {}},
        {"no record", 1, {}, {}, false, {}},
    };
    for (const Case& c : cases) {
        m_pGuides->SetIBItemGuideInfo(12, nullptr);
        if (c.record) Guide(c.search, c.extra);
        m_pWidget->m_bActive = c.active;
        m_pWidget->m_nFoundCount = 0;
        KLogCapture log;
        m_pWidget->UpdateAutoFindItemList();
        EXPECT_EQ(FoundIds(), c.found) << c.name;
        EXPECT_EQ(log.Contains(u"EIBITEMGUIDEFUNCTIONTYPE[12]"), !c.record && c.active) << c.name;
    }
    // The entry of 101 counts both stacks and lists both slots.
    Guide({101}, {});
    m_pWidget->m_bActive = 1;
    m_pWidget->UpdateAutoFindItemList();
    ASSERT_EQ(m_pWidget->m_nFoundCount, 1);
    EXPECT_EQ(m_pWidget->m_vecFoundItem[0]->nCount, 7);
    EXPECT_EQ(m_pWidget->m_vecFoundItem[0]->vecIndex.Count(), 2);
    // More than 48 ids together fill nothing; the count keeps its value.
    std::vector<uint32_t> many;
    for (uint32_t id = 100; id < 149; ++id) many.push_back(id);
    Guide(many, {});
    m_pWidget->UpdateAutoFindItemList();
    EXPECT_EQ(m_pWidget->m_vecFoundItem[0]->unItemID, 0u);
    EXPECT_EQ(m_pWidget->m_nFoundCount, 1);
}

TEST_F(AutoPutItemTest, PuttingTakesTheFirstEntryUnlessClearedAndKeepsAChosenItem) {
    ASSERT_NE(m_pWidget, nullptr);
    CItemAreaMain& area = *m_Main.GetItemAreaMain();
    area.PutItem(3, 101, 2);
    area.PutItem(30, 101, 5);
    area.PutItem(7, 105, 1);
    Guide({101, 105}, {});
    m_pWidget->m_bActive = 1;
    m_pWidget->UpdateAutoFindItemList();
    KItemPicture* picture = m_pWidget->m_pItemPic;
    m_pWidget->AutoPutFirstItem();
    EXPECT_EQ(picture->m_dwItemId, 101u);
    EXPECT_EQ(picture->m_nIndex, 30) << "the last slot of the entry";
    EXPECT_EQ(picture->m_wCount, 7);
    EXPECT_EQ(m_pWidget->m_pCheckBox->m_bEnable, 1);
    uint32_t id = 0;
    uint8_t index = 0;
    m_pWidget->GetTheSelectItemIDAndIndex(id, index);
    EXPECT_EQ(id, 101u);
    EXPECT_EQ(index, 30);
    // A chosen item stays through a refresh.
    const uint32_t other = 105;
    m_pWidget->AutoPutSelectItemByItemID(&other, 0);
    m_pWidget->AutoPutFirstItem();
    EXPECT_EQ(picture->m_dwItemId, 105u);
    EXPECT_EQ(picture->m_nIndex, 7);
    // Cleared by the player: not filled again until reset.
    m_pWidget->EraseItemIconPic(picture);
    picture->SetItemIndex(KOrvanAutoPutItem::kClearedIndex);
    m_pWidget->AutoPutFirstItem();
    EXPECT_EQ(picture->m_dwItemId, 0u);
    EXPECT_EQ(m_pWidget->m_pCheckBox->m_bEnable, 0);
    // An id no entry has empties the picture.
    const uint32_t missing = 150;
    m_pWidget->AutoPutSelectItemByItemID(&missing, 1);
    EXPECT_EQ(picture->m_dwItemId, 0u);
    EXPECT_TRUE(picture->IsHidden());
    EXPECT_EQ(m_pWidget->m_pCheckBox->m_bEnable, 1);
    m_pWidget->ClearData();
    EXPECT_EQ(m_pWidget->m_bActive, 0);
    EXPECT_EQ(m_pWidget->m_pCheckBox->m_bEnable, 0);
}

// A found entry's backpack total is shown on the icon's 16-bit count: a
// total beyond it (the backpack's pages together can hold more of one item)
// shows the largest count, in the widget's picture and in the list, rather
// than wrapping round to a small one.
TEST_F(AutoPutItemTest, ABackpackTotalBeyondTheIconsCountShowsTheLargestCount) {
    ASSERT_NE(m_pWidget, nullptr);
    ASSERT_NE(m_pList, nullptr);
    FoundEntries(2);
    ASSERT_EQ(m_pWidget->m_nFoundCount, 2);
    m_pWidget->m_vecFoundItem[0]->nCount = 70000;
    m_pWidget->m_vecFoundItem[1]->nCount = 300;
    m_pWidget->AutoPutFirstItem();
    EXPECT_EQ(m_pWidget->m_pItemPic->m_dwItemId, 100u);
    EXPECT_EQ(m_pWidget->m_pItemPic->m_wCount, 65535);
    m_pList->SetAutoFindItemList(&m_pWidget->m_vecFoundItem, 2, m_pWidget->m_pItemPic, &m_pWidget->m_bRefreshCheck);
    m_pList->UpdateAutoFindItemList();
    EXPECT_EQ(m_pList->m_vecItemPic[1]->m_dwItemId, 100u);
    EXPECT_EQ(m_pList->m_vecItemPic[1]->m_wCount, 65535) << "the list's picture";
    EXPECT_EQ(m_pList->m_vecItemPic[2]->m_wCount, 300) << "a total that fits is shown as it is";
}

// Every refresh that disables the box unticks it too: a disabled box keeps
// its tick against SetCheck, so a box ticked before would stay ticked.
TEST_F(AutoPutItemTest, ARefreshThatDisablesTheCheckBoxUnticksIt) {
    ASSERT_NE(m_pWidget, nullptr);
    m_Main.GetItemAreaMain()->PutItem(7, 105, 1);
    Guide({105}, {});
    m_pWidget->m_bActive = 1;
    m_pWidget->UpdateAutoFindItemList();
    KItemPicture* picture = m_pWidget->m_pItemPic;
    const uint32_t missing = 150;
    struct Case {
        const char* name;
        std::function<void()> refresh;
    } cases[] = {
        {"an id no entry has, not enabled", [&] { m_pWidget->AutoPutSelectItemByItemID(&missing, 0); }},
        {"the cleared picture", [&] {
             m_pWidget->EraseItemIconPic(picture);
             picture->SetItemIndex(KOrvanAutoPutItem::kClearedIndex);
             m_pWidget->AutoPutFirstItem();
         }},
        {"the picture's command with no item", [&] {
             m_pWidget->EraseItemIconPic(picture);
             m_pWidget->OnCommand(7, 0);
         }},
        {"the tick after a clear", [&] {
             m_pWidget->EraseItemIconPic(picture);
             m_pWidget->m_bRefreshCheck = 1;
             m_pWidget->TickWindow(nullptr, 0.0);
         }},
    };
    for (const Case& c : cases) {
        picture->SetItemIndex(-1);
        m_pWidget->AutoPutFirstItem();
        ASSERT_EQ(m_pWidget->m_pCheckBox->m_bEnable, 1) << c.name;
        m_pWidget->m_pCheckBox->SetCheck(1);
        c.refresh();
        EXPECT_EQ(m_pWidget->m_pCheckBox->m_bEnable, 0) << c.name;
        EXPECT_EQ(m_pWidget->m_pCheckBox->GetCheck(), 0) << c.name;
    }
}

TEST_F(AutoPutItemTest, TheListsSizeFollowsTheEntriesAndScrollsFromTwentyFour) {
    ASSERT_NE(m_pWidget, nullptr);
    ASSERT_NE(m_pList, nullptr);
    struct Case {
        int32_t found;
        int32_t width, height, range;
        bool scrollBar;
    } cases[] = {
        {1, 80, 44, 0, false},    {4, 188, 44, 0, false},   {5, 224, 44, 0, false},  {6, 224, 80, 0, false},
        {11, 224, 80, 0, false},  {12, 224, 116, 0, false}, {17, 224, 116, 0, false}, {18, 224, 152, 0, false},
        {23, 224, 152, 0, false}, {24, 242, 152, 1, true},  {30, 242, 152, 2, true}, {31, 242, 152, 2, true},
        {48, 242, 152, 5, true},
    };
    for (const Case& c : cases) {
        m_Main.GetItemAreaMain()->EraseAll();
        FoundEntries(c.found);
        ASSERT_EQ(m_pWidget->m_nFoundCount, c.found);
        m_pList->m_bOpenLeft = 0;
        m_pList->SetAutoFindItemList(&m_pWidget->m_vecFoundItem, c.found, m_pWidget->m_pItemPic,
                                     &m_pWidget->m_bRefreshCheck);
        m_pList->UpdateAutoFindItemList();
        EXPECT_EQ(m_pList->m_nWidth, c.width) << c.found;
        EXPECT_EQ(m_pList->m_nHeight, c.height) << c.found;
        EXPECT_EQ(KOrvanAutoFindItemListDlg::ScrollRange(c.found), c.range) << c.found;
        EXPECT_EQ(m_pList->m_pScrollBar->IsHidden(), !c.scrollBar) << c.found;
        EXPECT_EQ(KOrvanAutoPutItem::ListWidth(c.found), c.width) << c.found;
        // The shown pictures fill the list: 6 pixels are left below the
        // lowest row as beside the outer column.
        int32_t bottom = 0, right = 0;
        for (const KItemPicture* picture : m_pList->m_vecItemPic)
            if (!picture->IsHidden()) {
                bottom = std::max(bottom, picture->m_nY + picture->m_nHeight);
                right = std::max(right, picture->m_nX + picture->m_nWidth);
            }
        EXPECT_EQ(m_pList->m_nHeight, bottom + 6) << c.found;
        if (!c.scrollBar) EXPECT_EQ(m_pList->m_nWidth, right + 6) << c.found;
    }
}

// The list draws through a cache texture of its own size: laid out again
// (another number of entries, another size) it drops the old texture, so a
// longer list is not drawn into a short list's picture.
TEST_F(AutoPutItemTest, TheListDropsItsCachedPictureWhenItIsLaidOutAgain) {
    ASSERT_NE(m_pWidget, nullptr);
    ASSERT_NE(m_pList, nullptr);
    EngineTestRenderer renderer;
    FoundEntries(4);
    m_pList->SetAutoFindItemList(&m_pWidget->m_vecFoundItem, 4, m_pWidget->m_pItemPic, &m_pWidget->m_bRefreshCheck);
    m_pList->ShowWindow(eShow_Display, 0);
    m_pList->RenderWindow(KPoint{}, 0);
    ASSERT_NE(m_pList->m_pCacheTexture, nullptr) << "the short list is drawn into its cache";
    ASSERT_EQ(m_pList->m_nHeight, 44);
    m_Main.GetItemAreaMain()->EraseAll();
    FoundEntries(30);
    m_pList->SetAutoFindItemList(&m_pWidget->m_vecFoundItem, 30, m_pWidget->m_pItemPic, &m_pWidget->m_bRefreshCheck);
    m_pList->UpdateAutoFindItemList();
    EXPECT_EQ(m_pList->m_nHeight, 152);
    EXPECT_EQ(m_pList->m_pCacheTexture, nullptr) << "the short list's picture is gone";
    EXPECT_EQ(m_pList->m_bCacheValid, 0);
    m_pList->RenderWindow(KPoint{}, 0);
    EXPECT_NE(m_pList->m_pCacheTexture, nullptr) << "drawn again at its new size";
}

TEST_F(AutoPutItemTest, PictureZeroIsTheClearPictureAndScrollingStartsAtEntrySixSMinusOne) {
    ASSERT_NE(m_pList, nullptr);
    FoundEntries(30);
    m_pList->SetAutoFindItemList(&m_pWidget->m_vecFoundItem, 30, m_pWidget->m_pItemPic, &m_pWidget->m_bRefreshCheck);
    m_pList->UpdateAutoFindItemList();
    EXPECT_EQ(m_pList->m_vecItemPic[0]->m_dwItemId, 0u);
    EXPECT_FALSE(m_pList->m_vecItemPic[0]->IsHidden());
    EXPECT_EQ(m_pList->m_vecItemPic[1]->m_dwItemId, 100u);
    EXPECT_EQ(m_pList->m_vecItemPic[23]->m_dwItemId, 122u);
    struct Case {
        int32_t wheel;
        int32_t position;
        uint32_t first;  // the item of picture 0
    } cases[] = {{-1, 1, 105}, {-1, 2, 111}, {-1, 2, 111}, {1, 1, 105}, {1, 0, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_pList->OnMouseWheel(c.wheel), 1);
        EXPECT_EQ(m_pList->m_nScrollPos, c.position);
        EXPECT_EQ(m_pList->m_vecItemPic[0]->m_dwItemId, c.first) << c.position;
    }
    // At position 2 the list ends with entry 29 at picture 18.
    m_pList->OnScrollBarNotify(2, m_pList->m_pScrollBar);
    EXPECT_EQ(m_pList->m_vecItemPic[18]->m_dwItemId, 129u);
    EXPECT_TRUE(m_pList->m_vecItemPic[19]->IsHidden());
    // Opened on the left, the columns run from the right.
    m_pList->m_bOpenLeft = 1;
    m_pList->OnScrollBarNotify(0, m_pList->m_pScrollBar);
    EXPECT_EQ(m_pList->m_vecItemPic[0]->m_nX, 198 + 6);
    EXPECT_EQ(m_pList->m_vecItemPic[1]->m_nX, 198 - 36 + 6);
    EXPECT_EQ(m_pList->m_pScrollBar->m_nX, 3);
}

TEST_F(AutoPutItemTest, ChoosingPutsTheEntryOrClearsAndTheNextTickRefreshesTheCheckBox) {
    ASSERT_NE(m_pList, nullptr);
    FoundEntries(3);
    m_Main.GetItemAreaMain()->PutItem(40, 101, 1);
    m_pWidget->UpdateAutoFindItemList();
    KItemPicture* owner = m_pWidget->m_pItemPic;
    m_pList->SetAutoFindItemList(&m_pWidget->m_vecFoundItem, 3, owner, &m_pWidget->m_bRefreshCheck);
    m_pList->ShowWindow(eShow_Show, 0);
    ASSERT_FALSE(m_pList->IsHidden());
    // Picture 2 shows entry 1 (101, slots 1 and 40).
    EXPECT_EQ(m_pList->OnCommand(1, 2), 1);
    EXPECT_EQ(owner->m_dwItemId, 101u);
    EXPECT_EQ(owner->m_nIndex, 40);
    EXPECT_TRUE(m_pList->IsHidden());
    EXPECT_EQ(m_pList->m_pFoundItem, nullptr);
    EXPECT_EQ(m_pWidget->m_bRefreshCheck, 1);
    m_pWidget->TickWindow(nullptr, 0.0);
    EXPECT_EQ(m_pWidget->m_bRefreshCheck, 0);
    EXPECT_EQ(m_pWidget->m_pCheckBox->m_bEnable, 1);
    // The clear picture empties the owner and marks it cleared.
    m_pList->SetAutoFindItemList(&m_pWidget->m_vecFoundItem, 3, owner, &m_pWidget->m_bRefreshCheck);
    m_pList->ShowWindow(eShow_Show, 0);
    m_pList->OnCommand(1, 0);
    EXPECT_EQ(owner->m_dwItemId, 0u);
    EXPECT_EQ(owner->m_nIndex, KOrvanAutoPutItem::kClearedIndex);
    m_pWidget->TickWindow(nullptr, 0.0);
    EXPECT_EQ(m_pWidget->m_pCheckBox->m_bEnable, 0);
    // A hidden list takes no choice; a bad picture index is ignored.
    m_pList->OnCommand(1, 2);
    EXPECT_EQ(owner->m_dwItemId, 0u);
    m_pList->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pList->OnCommand(1, 99), 0);
}

TEST_F(AutoPutItemTest, TheListOpensBesideTheAnchorOrOnItsLeftNearTheScreensEdge) {
    ASSERT_NE(m_pList, nullptr);
    struct Case {
        int32_t anchorX;
        int32_t x;
        int32_t openLeft;
    } cases[] = {{100, 136, 0}, {900, 900 - 188, 1}};
    for (const Case& c : cases) {
        KOrvanAutoPutItem* widget = LoadWidget(c.anchorX);
        ASSERT_NE(widget, nullptr);
        m_pList->ShowWindow(eShow_Hide, 0);
        m_Main.GetItemAreaMain()->EraseAll();
        for (int32_t i = 0; i < 4; ++i) m_Main.GetItemAreaMain()->PutItem(i, uint32_t(100 + i), 1);
        Guide({100, 101, 102, 103}, {});
        widget->m_bActive = 1;
        widget->UpdateAutoFindItemList();
        const KPoint guide = widget->m_pGuideArea->GetWindowPos();
        const KPoint parent = widget->GetParentPos();
        EXPECT_EQ(widget->MouseCursorInWindow(parent.x, parent.y, guide.x + 4, guide.y + 4), 1);
        EXPECT_FALSE(m_pList->IsHidden()) << c.anchorX;
        EXPECT_EQ(m_pList->m_nX, c.x) << c.anchorX;
        EXPECT_EQ(m_pList->m_nY, 120 - 4) << c.anchorX;
        EXPECT_EQ(m_pList->m_bOpenLeft, c.openLeft) << c.anchorX;
        EXPECT_EQ(m_pList->m_bKeepOpen, 1);
        EXPECT_EQ(m_pList->m_nWidth, 188);
    }
}

TEST_F(AutoPutItemTest, TipsComeFromTheGuideRecordOrThePictureAndTheEnabledUncheckedBox) {
    ASSERT_NE(m_pWidget, nullptr);
    KFormattedTextData* tip = nullptr;
    int32_t start = -1, direction = -1;
    // No record for the type: no tip over the guide area.
    EXPECT_EQ(m_pWidget->QueryTipData(m_pWidget->m_pGuideArea, &tip, &start, &direction, 0), 1);
    EXPECT_EQ(start, 3);
    // A record with search items: its text.
    Guide({101}, {});
    EXPECT_EQ(m_pWidget->QueryTipData(m_pWidget->m_pGuideArea, &tip, &start, &direction, 0), 0);
    EXPECT_EQ(tip, &m_pWidget->m_TipData);
    // A record without search items gives none.
    Guide({}, {101});
    tip = nullptr;
    EXPECT_EQ(m_pWidget->QueryTipData(m_pWidget->m_pGuideArea, &tip, &start, &direction, 0), 1);
    // The check box: only enabled and unchecked.
    m_pWidget->EnableCheckBox(0);
    EXPECT_EQ(m_pWidget->QueryTipData(m_pWidget->m_pCheckBox, &tip, &start, &direction, 0), 1);
    m_pWidget->EnableCheckBox(1);
    EXPECT_EQ(m_pWidget->QueryTipData(m_pWidget->m_pCheckBox, &tip, &start, &direction, 0), 0);
    m_pWidget->m_pCheckBox->SetCheck(1);
    EXPECT_EQ(m_pWidget->QueryTipData(m_pWidget->m_pCheckBox, &tip, &start, &direction, 0), 1);
    // Elsewhere: none.
    EXPECT_EQ(m_pWidget->QueryTipData(m_pWidget->m_pLabel, &tip, &start, &direction, 0), 1);
}

// The check box's caption is white while it is enabled and grey (130, 130,
// 140) while disabled. Its tip is text 14320 in magenta over text 14321 in
// white; the guide area's tip is the record's text in white; each 290 wide.
// The label is white in the owning dialog's alpha.
TEST_F(AutoPutItemTest, CaptionsAndTipsTakeTheirColoursAndWidth) {
    ASSERT_NE(m_pWidget, nullptr);
    NumberedStringTable strings(Singletons(), {5000, 14320, 14321});
    ASSERT_EQ(strings.InitResult(), 0);
    KCheckBox* box = m_pWidget->m_pCheckBox;
    ASSERT_NE(box, nullptr);
    if (box->GetStaticTextCount() == 0) box->AddStaticText(KBasicString(u"auto"), 18, 0, KColor{255, 1, 2, 3}, KColor{255, 1, 2, 3});
    const struct {
        int32_t enable;
        KColor caption;
    } captions[] = {{0, KColor{255, 130, 130, 140}}, {1, KColor{255, 255, 255, 255}}, {0, KColor{255, 130, 130, 140}}};
    for (const auto& c : captions) {
        SCOPED_TRACE(c.enable);
        m_pWidget->EnableCheckBox(c.enable);
        EXPECT_EQ(box->m_bEnable, c.enable);
        ASSERT_GT(box->GetStaticTextCount(), 0);
        EXPECT_EQ(box->m_vecStaticText[0]->m_Color.ToARGB(), c.caption.ToARGB());
    }
    struct STipText {
        KColor colour;
        int32_t width;
    };
    auto texts = [](const KFormattedTextData& tip) {
        std::vector<STipText> out;
        for (const SFormattedTextItem* item : tip.m_vecItems)
            if (item->m_nType == SFormattedTextItem::eText) out.push_back({item->m_Color, item->m_nCutWidth});
        return out;
    };
    KFormattedTextData* tip = nullptr;
    m_pWidget->EnableCheckBox(1);
    box->SetCheck(0);
    ASSERT_EQ(m_pWidget->QueryTipData(box, &tip, nullptr, nullptr, 0), 0);
    ASSERT_NE(tip, nullptr);
    const std::vector<STipText> boxTip = texts(*tip);
    ASSERT_EQ(boxTip.size(), 2u);
    EXPECT_EQ(boxTip[0].colour.ToARGB(), (KColor{255, 255, 0, 255}.ToARGB()));
    EXPECT_EQ(boxTip[1].colour.ToARGB(), (KColor{255, 255, 255, 255}.ToARGB()));
    EXPECT_EQ(boxTip[0].width, 290);
    EXPECT_EQ(boxTip[1].width, 290);
    Guide({101}, {});
    tip = nullptr;
    ASSERT_EQ(m_pWidget->QueryTipData(m_pWidget->m_pGuideArea, &tip, nullptr, nullptr, 0), 0);
    ASSERT_NE(tip, nullptr);
    const std::vector<STipText> guideTip = texts(*tip);
    ASSERT_EQ(guideTip.size(), 1u);
    EXPECT_EQ(guideTip[0].colour.ToARGB(), (KColor{255, 255, 255, 255}.ToARGB()));
    EXPECT_EQ(guideTip[0].width, 290);
    // The label: white in the owning dialog's alpha, set when the widget is bound.
    KWindowBase* label = m_pWidget->m_pLabel;
    ASSERT_NE(label, nullptr);
    if (label->GetStaticTextCount() == 0) label->AddStaticText(KBasicString(u"stone"), 0, 0, KColor{255, 1, 2, 3}, KColor{255, 1, 2, 3});
    KWindowBase* dialog = m_pWidget->GetParentDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->m_byAlphaLevel = 128;
    m_pWidget->InitWindow();
    EXPECT_EQ(label->m_vecStaticText[0]->m_Color.ToARGB(), (KColor{128, 255, 255, 255}.ToARGB()));
    EXPECT_EQ(m_pWidget->m_pCheckBox->m_bEnable, 0) << "bound disabled";
    EXPECT_EQ(m_pWidget->m_pCheckBox->GetCheck(), 0) << "and unchecked";
}

TEST_F(AutoPutItemTest, BadGuideTypesInTheLayoutAreLoggedAndTakenAsNone) {
    struct Case {
        const char* value;
        int32_t type;
        bool logged;
    } const cases[] = {{"35", 35, false}, {"-1", -1, false}, {"36", -1, true}, {"-7", -1, true}, {"x", -1, false}};
    for (const Case& c : cases) {
        std::string layout = AutoPutOwnerLayout(100);
        const size_t at = layout.find("GuideType=\"12\"");
        ASSERT_NE(at, std::string::npos);
        layout.replace(at, 14, std::string("GuideType=\"") + c.value + "\"");
        KLogCapture log;
        const std::vector<KDialogBase*> owner = LoadLayoutText(UI().Manager(), layout);
        ASSERT_EQ(owner.size(), 1u) << c.value;
        auto* widget = dynamic_cast<KOrvanAutoPutItem*>(owner[0]->m_vecChild[0]);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->GuideType(), c.type) << c.value;
        EXPECT_EQ(log.Contains(u"GuideType="), c.logged) << c.value;
    }
}

}  // namespace

namespace {

// A click on the guide area opens the item mall on the guide's goods only
// for an active widget whose picture is empty and whose box is unticked,
// and only when the guide record names goods to search.
TEST_F(AutoPutItemTest, AGuideClickOpensTheMallOnlyForAnActiveEmptyUntickedWidget) {
    ASSERT_NE(m_pWidget, nullptr);
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Switches().Set(FO_ENABLEIBSHOP, 1);
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1), nullptr);
    const struct {
        const char* name;
        int32_t active;
        uint32_t pictureItem;
        int32_t ticked;
        std::vector<uint32_t> search;
        bool opens;
    } rows[] = {
        {"active, empty and unticked", 1, 0, 0, {150}, true},
        {"inactive", 0, 0, 0, {150}, false},
        {"an item in the picture", 1, 150, 0, {150}, false},
        {"the box ticked", 1, 0, 1, {150}, false},
        {"a guide without goods to search", 1, 0, 0, {}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Guide(r.search, {151});
        m_pWidget->m_bActive = r.active;
        m_pWidget->m_pItemPic->SetItemID(r.pictureItem);
        m_pWidget->EnableCheckBox(1);
        m_pWidget->m_pCheckBox->SetCheck(r.ticked);
        Sent().Clear();
        EXPECT_EQ(m_pWidget->OnCommand(0x3A, 0), 1);
        EXPECT_EQ(!Sent().Sent().empty(), r.opens);
    }
}

}  // namespace
