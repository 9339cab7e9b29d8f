// The put-an-item-in dialogs: the base's slots, drops, count dialogue,
// taken counts, double-click, drag out and owner callback, and the guild
// donation dialog's limits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanGuildInputItemDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/StringInfoManager.h"

namespace {

const std::string kInputCalculatorLayout =
    R"(<Layout><Dialog Class="KOrvanCalculateDlg" Width="220" Height="260">)"
    R"(<Child Kind="KButton" X="190" Y="4" Width="20" Height="20"/>)" + [] {
        std::string buttons;
        for (int i = 0; i < 16; ++i) buttons += R"(<Child Kind="KButton" X="10" Y="100" Width="40" Height="24"/>)";
        return buttons;
    }() + R"(<Child Kind="KWindowBase" X="0" Y="0" Width="1" Height="1"/></Dialog></Layout>)";

const std::string kInputGuildLayout =
    R"(<Layout><Dialog Class="KOrvanGuildInputItemDlg" X="100" Y="100" Width="240" Height="160">)"
    R"(<Child Kind="KButton" X="216" Y="4" Width="20" Height="20"/>)"
    R"(<Child Kind="KButton" X="20" Y="120" Width="80" Height="24"/>)"
    R"(<Child Kind="KButton" X="140" Y="120" Width="80" Height="24"/>)"
    R"(<Child Kind="KSimplePicture" X="40" Y="50" Width="36" Height="36"/>)"
    R"(</Dialog></Layout>)";

const std::string kInputBackpackLayout =
    R"(<Layout><Dialog Class="KOrvanBackpackMainDlg" X="600" Y="100" Width="200" Height="300"></Dialog></Layout>)";

constexpr uint32_t kDonateItem = 500, kOtherItem = 501;

struct SInputAnswers {
    std::vector<int32_t> results;
    std::vector<std::vector<SInputItemSlot>> slots;
    std::vector<int32_t> sizes;
    static void Record(void* owner, const void* data, int32_t size) {
        auto* self = static_cast<SInputAnswers*>(owner);
        const auto* record = static_cast<const SInputItemCallbackData*>(data);
        self->results.push_back(record->nResult);
        self->slots.push_back(record->pSlots ? *record->pSlots : std::vector<SInputItemSlot>{});
        self->sizes.push_back(size);
    }
};

class InputItemDialogTest : public GameTestFixture {
protected:
    InputItemDialogTest()
        : m_Tree("inputitem"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n3090\tx\t0\t0\n3093\tx\t0\t0\n16225\tx\t0\t0\n50206\tx\t0\t0\n");
        m_Tables.Set(GameTextTables::kHome, "1\tone\n3090\tguild full\n3093\tdonated enough\n16225\thow many\n50206\tnot this\n");
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 8, 24, 16, 0, 0, 0, 8, 8, 0}});
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pCalculator = Load<KOrvanCalculateDlg>(kInputCalculatorLayout);
        m_pBackpack = Load<KOrvanBackpackMainDlg>(kInputBackpackLayout);
        m_pGuild = Load<KOrvanGuildInputItemDlg>(kInputGuildLayout);
        if (m_pGuild) {
            m_pGuild->m_pCallbackOwner = &m_Answers;
            m_pGuild->m_pfnCallback = &SInputAnswers::Record;
        }

        auto* items = Singletons().Fresh<CItemManager>();
        items->m_arrpItemAttr.resize(kItemIdSlots);
        for (uint32_t id : {kDonateItem, kOtherItem}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->strItemName = u"Ore";
            attr->strIconName = u"ICONS.ORE";
            attr->wClassify = 300;
            items->m_arrpItemAttr[id] = std::move(attr);
        }
        CGuildManager* guild = Singletons().Fresh<CGuildManager>();
        guild->m_aGuildDonate[0] = {kDonateItem, 0};
        guild->m_aMemberDonate[0] = {kDonateItem, 0};

        m_pMain->GetItemAreaMain()->SetTotalSize(40);
        m_pMain->GetItemAreaMain()->PutItem(3, kDonateItem, 5, 77);
        m_pMain->GetItemAreaMain()->PutItem(4, kDonateItem, 1);
        m_MainScope.Set(m_pMain.get());
    }

    template <class T>
    T* Load(const std::string& layout) {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
        EXPECT_EQ(dialogs.size(), 1u);
        return dialogs.size() == 1 ? dynamic_cast<T*>(dialogs[0]) : nullptr;
    }
    // A backpack item dragged onto the dialog with the cursor over a slot.
    int32_t Drop(int32_t backpackIndex, uint32_t itemId, int32_t slot, uint16_t sourceKind = 1) {
        const KPoint at = m_pGuild->GetSlotWindow(slot)->GetWindowPos();
        CInputManager::Instance()->m_ptCursor = {at.x + 4, at.y + 4};
        SDragData data;
        data.m_wDragType = 0;
        data.m_wSourceKind = sourceKind;
        data.m_dwItemId = itemId;
        data.m_wSlotIndex = uint16_t(backpackIndex);
        data.m_pSourceWindow = m_pBackpack;
        return m_pGuild->OnDrop(&data);
    }
    // The calculator's OK with a number.
    void Answer(int32_t number) {
        m_pCalculator->SetScreenNumber(number);
        m_pCalculator->OnOK();
    }
    std::vector<std::u16string> Messages() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    KOrvanCalculateDlg* m_pCalculator = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    KOrvanGuildInputItemDlg* m_pGuild = nullptr;
    SInputAnswers m_Answers;
    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    MainPlayerScope m_MainScope;
};

TEST_F(InputItemDialogTest, TheGuildDonationTakesCountsGivesThemBackAndDeliversItsSlots) {
    ASSERT_NE(m_pGuild, nullptr);
    ASSERT_NE(m_pCalculator, nullptr);
    ASSERT_NE(m_pBackpack, nullptr);
    EXPECT_EQ(m_pGuild->GetDialogKind(), 528);
    ASSERT_EQ(m_pGuild->GetSlotCount(), 3);
    // Slots from a layout start empty, in a row from the anchor (32 + 10 apart).
    EXPECT_EQ(m_pGuild->GetSlotWindow(0)->m_nX, 40);
    EXPECT_EQ(m_pGuild->GetSlotWindow(1)->m_nX, 82);
    EXPECT_EQ(m_pGuild->GetSlots(), std::vector<SInputItemSlot>(3));

    UI().Manager()->ShowDialog(18, 528, 0);
    EXPECT_FALSE(m_pGuild->IsHidden());
    EXPECT_EQ(m_pBackpack->IsAttachDialog(), 1);
    EXPECT_FALSE(m_pBackpack->IsHidden());
    EXPECT_EQ(m_pGuild->m_pOKButton->m_nButtonState, 2);  // nothing in: OK disabled

    // A stack of five asks the calculator, at most 5.
    EXPECT_EQ(Drop(3, kDonateItem, 0), 1);
    EXPECT_FALSE(m_pCalculator->IsHidden());
    EXPECT_EQ(m_pCalculator->m_nMaxValue, 5);
    Answer(2);
    EXPECT_EQ(m_pGuild->GetSlots()[0], (SInputItemSlot{3, 2, 0, kDonateItem}));
    EXPECT_EQ(m_pBackpack->GetDragCount(kDonateItem, 3), 2);
    EXPECT_EQ(m_pGuild->GetSlotWindow(0)->m_wSourceIndex, 77);
    EXPECT_FALSE(m_pGuild->GetSlotWindow(0)->IsHidden());
    EXPECT_EQ(m_pGuild->m_pOKButton->m_nButtonState, 0);

    // A second drop of the same place adds its count to the same slot; the
    // calculator offers what is left.
    Drop(3, kDonateItem, 1);
    EXPECT_EQ(m_pCalculator->m_nMaxValue, 3);
    Answer(3);
    EXPECT_EQ(m_pGuild->GetSlots()[0], (SInputItemSlot{3, 5, 0, kDonateItem}));
    EXPECT_EQ(m_pGuild->GetSlots()[1].unItemID, 0u);
    EXPECT_EQ(m_pBackpack->GetDragCount(kDonateItem, 3), 5);

    // A stack of one goes in at once, without the calculator.
    m_pCalculator->ShowWindow(1, 0);
    Drop(4, kDonateItem, 2);
    EXPECT_TRUE(m_pCalculator->IsHidden());
    EXPECT_EQ(m_pGuild->GetSlots()[2], (SInputItemSlot{4, 1, 0, kDonateItem}));

    // Double-click takes a slot's item out and gives its count back.
    m_pGuild->OnCommand((7u << 16) | 3u, 0);
    EXPECT_EQ(m_pGuild->GetSlots()[0].unItemID, 0u);
    EXPECT_EQ(m_pBackpack->GetDragCount(kDonateItem, 3), 0);
    EXPECT_TRUE(m_pGuild->GetSlotWindow(0)->IsHidden());

    // OK delivers the slot records and hides; hiding clears the taken counts.
    m_pGuild->OnOK();
    ASSERT_EQ(m_Answers.results, std::vector<int32_t>{1});
    EXPECT_EQ(m_Answers.sizes[0], int32_t(sizeof(SInputItemCallbackData)));
    EXPECT_EQ(m_Answers.slots[0],
              (std::vector<SInputItemSlot>{{}, {}, SInputItemSlot{4, 1, 0, kDonateItem}}));
    EXPECT_TRUE(m_pGuild->IsHidden());
    EXPECT_TRUE(m_pBackpack->m_mapDragCount.empty());
    EXPECT_EQ(m_pBackpack->IsAttachDialog(), 0);
}

TEST_F(InputItemDialogTest, RefusedDropsAndAnItemGoneBeforeItsCount) {
    ASSERT_NE(m_pGuild, nullptr);
    UI().Manager()->ShowDialog(18, 528, 0);
    // A storage item (source kind 7) changes nothing, nor a drop while hidden.
    EXPECT_EQ(Drop(3, kDonateItem, 0, 7), 1);
    EXPECT_TRUE(m_pCalculator->IsHidden());

    // The count is asked, then the stack leaves the backpack: no count is
    // given, the slot stays empty, a log line says why.
    Drop(3, kDonateItem, 0);
    m_pMain->GetItemAreaMain()->RemoveItem(3);
    KLogCapture log;
    Answer(2);
    EXPECT_EQ(m_pGuild->GetSlots()[0].unItemID, 0u);
    EXPECT_TRUE(m_pBackpack->m_mapDragCount.empty());
    EXPECT_TRUE(log.Contains(u"no longer holds the item"));

    // Cancel clears the slots and answers 0.
    Drop(4, kDonateItem, 1);
    m_pGuild->OnCancel();
    EXPECT_EQ(m_Answers.results, std::vector<int32_t>{0});
    EXPECT_EQ(m_Answers.slots[0], std::vector<SInputItemSlot>(3));
    EXPECT_TRUE(m_pGuild->IsHidden());
    m_pGuild->ShowWindow(1, 0);
    EXPECT_EQ(Drop(4, kDonateItem, 0), 0);
}

TEST_F(InputItemDialogTest, GuildDonationLimits) {
    ASSERT_NE(m_pGuild, nullptr);
    UI().Manager()->ShowDialog(18, 528, 0);
    CGuildManager* guild = CGuildManager::Instance();
    struct Case {
        const char* what;
        uint32_t item;
        uint32_t guildAmount;
        uint32_t memberAmount;
        bool memberListed;
        bool accepted;
        std::vector<std::u16string> messages;
    };
    const Case cases[] = {
        {"room on both sides", kDonateItem, 0, 99999, true, true, {}},
        {"the player's 100000 reached", kDonateItem, 5, 100000, true, false, {u"donated enough", u"not this"}},
        {"the guild's 99999999 reached", kDonateItem, 99999999, 0, true, false, {u"guild full", u"not this"}},
        {"above 99999998 counts as full", kDonateItem, 99999999 + 5u, 0, true, false, {u"guild full", u"not this"}},
        {"not in the member record", kDonateItem, 0, 0, false, false, {u"not this"}},
        {"not a donation item", kOtherItem, 0, 0, true, false, {u"not this"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guild->m_aGuildDonate[0] = {kDonateItem, c.guildAmount};
        guild->m_aMemberDonate[0] = {c.memberListed ? kDonateItem : 0u, c.memberAmount};
        m_pMain->GetItemAreaMain()->PutItem(5, c.item, 1);
        const size_t before = Messages().size();
        m_pGuild->ClearData();
        Drop(5, c.item, 0);
        EXPECT_EQ(m_pGuild->GetSlots()[0].unItemID != 0, c.accepted);
        const std::vector<std::u16string> all = Messages();
        EXPECT_EQ(std::vector<std::u16string>(all.begin() + long(before), all.end()), c.messages);
    }
}

}  // namespace
