// The put-an-item-in dialogs: the base's slots, drops, count dialogue,
// taken counts, double-click, drag out and owner callback, and the guild
// donation dialog's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PlatformClock.h"
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "character/ItemFunctionManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "input/InputManager.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanBackpackSubDlgBase.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanCalculateDlg.h"
#include "guild/KOrvanGuildInputItemDlg.h"
#include "items/KOrvanLifeSkillInstanceInputDlg.h"
#include "items/PlayerItemState.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "mail/KOrvanAdmissionMarryDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "items/RentManager.h"
#include "ui/KLabel.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KOrvansWindowManager.h"
#include "base/StringInfoManager.h"
#include "pawn/UnfixDBData.h"

namespace {

// The lambda runs once while the constant is initialised and returns sixteen equal button
// children. With the button before it and the plain window after it the calculator gets eighteen
// children. The lambda's std::string result is also what makes the + between the raw literals
// valid.
const std::string kInputCalculatorLayout =
    R"(<Layout><Dialog Class="KOrvanCalculateDlg" Width="220" Height="260">)"
    R"(<Child Kind="KButton" X="190" Y="4" Width="20" Height="20"/>)" + [] {
        std::string buttons;
        for (int i = 0; i < 16; ++i) buttons += R"(<Child Kind="KButton" X="10" Y="100" Width="40" Height="24"/>)";
        return buttons;
    }() + R"(<Child Kind="KWindowBase" X="0" Y="0" Width="1" Height="1"/></Dialog></Layout>)";

// The dialog stands at 100,100 and the picture at 40,50 inside it, so the first slot icon is
// expected at 40 in the dialog and at 140,150 on the screen. Changing either position here changes
// the numbers that the first test checks, including the one in its window dump.
const std::string kInputGuildLayout =
    R"(<Layout><Dialog Class="KOrvanGuildInputItemDlg" X="100" Y="100" Width="240" Height="160">)"
    R"(<Child Kind="KButton" X="216" Y="4" Width="20" Height="20"/>)"
    R"(<Child Kind="KButton" X="20" Y="120" Width="80" Height="24"/>)"
    R"(<Child Kind="KButton" X="140" Y="120" Width="80" Height="24"/>)"
    R"(<Child Kind="KSimplePicture" X="40" Y="50" Width="36" Height="36"/>)"
    R"(</Dialog></Layout>)";

const std::string kInputBackpackLayout =
    R"(<Layout><Dialog Class="KOrvanBackpackMainDlg" X="600" Y="100" Width="200" Height="300"></Dialog></Layout>)";

// The label at child index 4 is what sets this order apart from the admission layout below: here
// the scroll bar, the text box and the slot marker are children 5, 6 and 7, there 4, 5 and 6. The
// two layouts are therefore not interchangeable.
const std::string kInputLifeSkillLayout =
    R"(<Layout><Dialog Class="KOrvanLifeSkillInstanceInputDlg" X="100" Y="100" Width="260" Height="220">)"
    R"(<Child Kind="KOrvanTriggerTipWindow" X="10" Y="10" Width="20" Height="20"/>)"
    R"(<Child Kind="KButton" X="236" Y="4" Width="20" Height="20"/>)"
    R"(<Child Kind="KButton" X="140" Y="190" Width="80" Height="24"/>)"
    R"(<Child Kind="KButton" X="20" Y="190" Width="80" Height="24"/>)"
    R"(<Child Kind="KLabel" X="20" Y="40" Width="200" Height="16"/>)"
    R"(<Child Kind="KScrollBar" X="236" Y="90" Width="16" Height="80"/>)"
    R"(<Child Kind="KRichEditor" X="20" Y="90" Width="210" Height="80"/>)"
    R"(<Child Kind="KSimplePicture" X="110" Y="50" Width="36" Height="36"/>)"
    R"(</Dialog></Layout>)";

// The admission window's children: 0 the hint, 1 and 2 the base's first
// and third references, 3 OK, 4 the scroll bar, 5 the text box, 6 the slot
// marker.
const std::string kInputMarryLayout =
    R"(<Layout><Dialog Class="KOrvanAdmissionMarryDlg" X="100" Y="100" Width="260" Height="220">)"
    R"(<Child Kind="KOrvanTriggerTipWindow" X="100" Y="40" Width="60" Height="52"/>)"
    R"(<Child Kind="KButton" X="236" Y="4" Width="20" Height="20"/>)"
    R"(<Child Kind="KButton" X="140" Y="190" Width="80" Height="24"/>)"
    R"(<Child Kind="KButton" X="20" Y="190" Width="80" Height="24"/>)"
    R"(<Child Kind="KScrollBar" X="236" Y="90" Width="16" Height="80"/>)"
    R"(<Child Kind="KRichEditor" X="20" Y="90" Width="210" Height="80"/>)"
    R"(<Child Kind="KSimplePicture" X="110" Y="50" Width="36" Height="36"/>)"
    R"(</Dialog></Layout>)";

// The values matter beyond being different. Each is used as an index into the item attribute
// table, and 5190 is 0x1446, which the ticket test expects again as the bytes 0x46, 0x14 in a sent
// message.
constexpr uint32_t kDonateItem = 500, kOtherItem = 501, kTicketItem = 5190;

// Receives what a dialog hands to its owner callback. Each call appends one entry to all three
// vectors, so the same index in each of them belongs to the same answer.
struct SInputAnswers {
    std::vector<int32_t> results;
    std::vector<std::vector<SInputItemSlot>> slots;
    std::vector<int32_t> sizes;
    // Static because the dialog keeps a plain function pointer and passes the owner back as void*.
    // The cast is unchecked, so the owner set beside it must be an SInputAnswers. The slots are
    // copied, which keeps them readable after the dialog clears its own, and a null slot pointer
    // is stored as an empty vector, distinct from three empty slots.
    static void Record(void* owner, const void* data, int32_t size) {
        auto* self = static_cast<SInputAnswers*>(owner);
        const auto* record = static_cast<const SInputItemCallbackData*>(data);
        self->results.push_back(record->nResult);
        self->slots.push_back(record->pSlots ? *record->pSlots : std::vector<SInputItemSlot>{});
        self->sizes.push_back(size);
    }
};

// All set-up happens in the constructor, where gtest's fatal ASSERT macros cannot be used. A
// dialog that failed to load therefore stays null after an EXPECT failure, and the tests check the
// pointers they need with ASSERT_NE before using them.
class InputItemDialogTest : public GameTestFixture {
protected:
    InputItemDialogTest()
        : m_Tree("inputitem"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        // Both tables list the same 24 ids. The base rows hold only the placeholder x, while the
        // home rows hold the words that the tests compare, so an x in a failure message points to
        // text taken from the wrong table.
        m_Tables.Set(GameTextTables::kBase, "1\tx\t0\t0\n3090\tx\t0\t0\n3093\tx\t0\t0\n8151\tx\t0\t0\n8152\tx\t0\t0\n8153\tx\t0\t0\n8154\tx\t0\t0\n8155\tx\t0\t0\n8156\tx\t0\t0\n8159\tx\t0\t0\n8161\tx\t0\t0\n8162\tx\t0\t0\n8163\tx\t0\t0\n13996\tx\t0\t0\n13997\tx\t0\t0\n13998\tx\t0\t0\n16225\tx\t0\t0\n18321\tx\t0\t0\n18963\tx\t0\t0\n18965\tx\t0\t0\n18966\tx\t0\t0\n18993\tx\t0\t0\n19004\tx\t0\t0\n50206\tx\t0\t0\n");
        // The tests depend on the exact spelling. 8154 starts with a space because it is joined to
        // 8153, which gives "Left: expired". The one-letter rows 18321, 18963, 18966 and 18965 are
        // the units s, m, h and d of the remaining times.
        m_Tables.Set(GameTextTables::kHome, "1\tone\n3090\tguild full\n3093\tdonated enough\n8151\tTicket %s\n8152\tready\n8153\tLeft:\n8154\t expired\n8155\trenew\n8156\tno limit\n8159\tneed %d (%d)\n8161\tlearn\n8162\tnone learnt\n8163\tlv %d %d\n13996\twaiting\n13997\tmarried\n13998\trefused\n16225\thow many\n18321\ts\n18963\tm\n18965\td\n18966\th\n18993\texpired %d\n19004\tnone\n50206\tnot this\n");
        m_Tables.Write(m_Tree);
        // Comes after the tables are written to the scratch tree, since the string manager is
        // expected to load its texts from there.
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 24, 24, 16, 4, 0, 40, 8, 8, 0}});
        // The refusal texts end up in this window, and Messages() reads them back from it through
        // the same static pointer. It has to exist before a test makes a dialog refuse something.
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
        // The table is indexed directly by item id, and entries that the loop does not fill stay
        // empty. That is how id 4242 can serve as an unknown item in the admission test.
        items->m_arrpItemAttr.resize(kItemIdSlots);
        for (uint32_t id : {kDonateItem, kOtherItem, kTicketItem}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->strItemName = u"Ore";
            attr->strIconName = u"ICONS.ORE";
            // The class decides which items the two ticket dialogs take: 519 is accepted there,
            // while the ore items with 300 are refused as another class.
            attr->wClassify = id == kTicketItem ? 519 : 300;
            attr->byMinLev = id == kTicketItem ? 3 : 0;
            if (id == kTicketItem) {  // the ticket asks life-skill level 3 (its argument 2)
                attr->byFunction = 8;
                attr->pnArgument = {0, 0, 3};
                attr->nArgumentCount = 3;
            }
            items->m_arrpItemAttr[id] = std::move(attr);
        }
        CGuildManager* guild = Singletons().Fresh<CGuildManager>();
        // Level 1's row names the donation item; the guild and the main
        // player's own record count it.
        guild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        guild->m_pGuildInfo->m_byLevel = 1;
        guild->m_pGuildInfo->m_pOwnMember = std::make_unique<SGuildMemberInfo>();
        SGuildLevData row;
        // Only the first entry has attributes in the item table above. 600 and 601 appear in this
        // row alone, and no test drops them.
        row.vecItems = {{kDonateItem, 1}, {kDonateItem + 100, 1}, {kDonateItem + 101, 1}};
        guild->m_vecLevData = {row};
        // Each record is an item id and the amount already given. Both the guild's and the
        // member's record start at 0, so donations are accepted until GuildDonationLimits
        // overwrites these first entries.
        guild->m_pGuildInfo->m_aDonate[0] = {kDonateItem, 0};
        guild->m_pGuildInfo->m_pOwnMember->m_aDonate[0] = {kDonateItem, 0};

        m_pMain->GetItemAreaMain()->SetMaxArea(40);
        // Place 3 holds a stack of five, which makes the dialog ask for a count, and place 4 a
        // single item, which goes in without asking. The 77 has no part in the counting; it comes
        // back as the source index of the slot's picture.
        m_pMain->GetItemAreaMain()->PutItem(3, kDonateItem, 5, 77);
        m_pMain->GetItemAreaMain()->PutItem(4, kDonateItem, 1);
        // A manufacture type learnt: the life-skill level decides.
        EXPECT_EQ(m_pMain->CreateUnfixDBData(), 0);
        EXPECT_EQ(m_pMain->SetGameFunctionFlag(4, 8, 1), 0);
        // Set last, when the player already has its backpack, its learnt type and its flag, so
        // that code reading the main player finds it complete.
        m_MainScope.Set(m_pMain.get());
    }

    template <class T>
    T* Load(const std::string& layout) {
        // Returns null when the layout gives no dialog, more than one, or one of another class
        // than T. The EXPECT only records the wrong count, so the caller has to test the result
        // before using it.
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
        EXPECT_EQ(dialogs.size(), 1u);
        return dialogs.size() == 1 ? dynamic_cast<T*>(dialogs[0]) : nullptr;
    }
    // A backpack item dragged onto the dialog with the cursor over a slot.
    int32_t Drop(int32_t backpackIndex, uint32_t itemId, int32_t slot, uint16_t sourceKind = 1) {
        // The drag record describes only the source, so the target slot is told by the cursor.
        // Four pixels inside the icon is clear of its edge and of the 10 pixel gap to the next
        // one. The slot window is used unchecked, so slot must be 0 to 2.
        const KPoint at = m_pGuild->GetSlotWindow(slot)->GetWindowPos();
        CInputManager::Instance()->m_ptCursor = {at.x + 4, at.y + 4};
        SDragData data;
        data.m_wDragType = 0;
        // 1 stands for the backpack and 7 for the storage. The kind is a parameter so that a test
        // can offer the same item as coming from elsewhere.
        data.m_wSourceKind = sourceKind;
        data.m_dwItemId = itemId;
        data.m_wSlotIndex = uint16_t(backpackIndex);
        data.m_pSourceWindow = m_pBackpack;
        return m_pGuild->OnDrop(&data);
    }
    // The calculator's OK with a number.
    void Answer(int32_t number) {
        // Works only as the second half of a drop that opened the calculator: the OK passes the
        // number on to the dialog that asked. Between the two halves a test can change the
        // backpack.
        m_pCalculator->SetScreenNumber(number);
        m_pCalculator->OnOK();
    }
    // Copies every text, so a result stays unchanged when later lines arrive. The lines are
    // cumulative over a test; one that needs only the newest must remember the count from before.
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
    // Members are destroyed in reverse order, so the scope declared after the player goes first
    // and the player is still alive while the scope ends. Swapping the two would turn that round.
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

    // 528 is the dialog kind, 0x0210 in the window dump further down. Opening the dialog through
    // the manager also shows the backpack and attaches it, as the next checks expect.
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
    // The record reads backpack place 3, count 2, item 500. The stack itself stays at five; the
    // backpack only notes that two of them are taken, which is why the next drop can offer 5 - 2 =
    // 3.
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
    // The second drop was made with the cursor over slot 1, yet that slot must stay empty: one
    // backpack place never fills two slots here.
    EXPECT_EQ(m_pGuild->GetSlots()[1].unItemID, 0u);
    EXPECT_EQ(m_pBackpack->GetDragCount(kDonateItem, 3), 5);

    // A stack of one goes in at once, without the calculator.
    m_pCalculator->ShowWindow(1, 0);
    // The calculator was hidden by hand just before, so finding it still hidden after the drop
    // proves that a single item did not open it.
    Drop(4, kDonateItem, 2);
    EXPECT_TRUE(m_pCalculator->IsHidden());
    EXPECT_EQ(m_pGuild->GetSlots()[2], (SInputItemSlot{4, 1, 0, kDonateItem}));

    // The window tree shows the dialog with its filled slots.
    const std::string dump = UI().Manager()->DumpWindowTree();
    EXPECT_NE(dump.find("KOrvanGuildInputItemDlg kind=0x0210"), std::string::npos) << dump;
    // The position is in screen coordinates: dialog 100,100 plus marker 40,50. The size is the
    // icon's own 32x32 and not the marker's 36x36.
    EXPECT_NE(dump.find("KItemPicture shown pos=140,150 size=32x32"), std::string::npos) << dump;

    // A double-click on the slot (the slot's command 0x70003) takes its
    // item out and gives its count back.
    m_pGuild->OnCommand((7u << 16) | 3u, 0);
    // The command packs the sub command 7 into the high word and the command value 3 into the low
    // word. Only the first slot empties; the item in the third one is still there when OK is
    // pressed. All five of the stack go back at once, not just the last three.
    EXPECT_EQ(m_pGuild->GetSlots()[0].unItemID, 0u);
    EXPECT_EQ(m_pBackpack->GetDragCount(kDonateItem, 3), 0);
    EXPECT_TRUE(m_pGuild->GetSlotWindow(0)->IsHidden());

    // OK delivers the slot records and hides; hiding clears the taken counts.
    m_pGuild->OnOK();
    // Fatal because the lines below read the first entry of each vector. A result of 1 means OK;
    // cancelling answers 0.
    ASSERT_EQ(m_Answers.results, std::vector<int32_t>{1});
    EXPECT_EQ(m_Answers.sizes[0], int32_t(sizeof(SInputItemCallbackData)));
    // All three slots are delivered in order, the empty ones included, so a receiver must skip
    // records whose item id is 0 and cannot rely on the first being filled.
    EXPECT_EQ(m_Answers.slots[0],
              (std::vector<SInputItemSlot>{{}, {}, SInputItemSlot{4, 1, 0, kDonateItem}}));
    EXPECT_TRUE(m_pGuild->IsHidden());
    EXPECT_TRUE(m_pBackpack->m_vecDragCount.empty());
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
    // Done while the calculator is still waiting, so the number that follows refers to a stack
    // that no longer exists. The dialog has to look at the backpack again when the count arrives
    // instead of trusting what it saw at the drop.
    m_pMain->GetItemAreaMain()->RemoveItem(3);
    // Created right before the answer, so that the line searched for must come from that step and
    // not from the drop or the removal.
    KLogCapture log;
    Answer(2);
    EXPECT_EQ(m_pGuild->GetSlots()[0].unItemID, 0u);
    EXPECT_TRUE(m_pBackpack->m_vecDragCount.empty());
    EXPECT_TRUE(log.Contains(u"no longer holds the item"));

    // Cancel clears the slots and answers 0.
    Drop(4, kDonateItem, 1);
    m_pGuild->OnCancel();
    // The refused and unanswered drops must not have called the owner: the cancel is the first and
    // only answer. Three default records rather than an empty vector also show that the slot list
    // was passed and had been cleared before the call.
    EXPECT_EQ(m_Answers.results, std::vector<int32_t>{0});
    EXPECT_EQ(m_Answers.slots[0], std::vector<SInputItemSlot>(3));
    EXPECT_TRUE(m_pGuild->IsHidden());
    m_pGuild->ShowWindow(1, 0);
    // A hidden dialog returns 0, whereas a visible one returned 1 even for the storage item it
    // ignored. The return value therefore tells whether the drop was handled, not whether the item
    // was taken.
    EXPECT_EQ(Drop(4, kDonateItem, 0), 0);
}

// A double-clicked backpack item takes the first empty slot; with every slot
// full it replaces the first one, whose count goes back to the backpack.
TEST_F(InputItemDialogTest, ADoubleClickedItemFillsTheFirstEmptySlotThenReplacesTheFirst) {
    ASSERT_NE(m_pGuild, nullptr);
    UI().Manager()->ShowDialog(18, 528, 0);
    // Together with place 4 this gives four single items for three slots. Single items keep the
    // calculator out of the way, so each double click takes effect at once.
    for (int32_t place : {6, 7, 8}) m_pMain->GetItemAreaMain()->PutItem(place, kDonateItem, 1);
    // Sets no cursor position, unlike Drop, because here the dialog chooses the slot itself.
    auto doubleClick = [&](int32_t backpackIndex) {
        SDragData data;
        data.m_wDragType = 0;
        data.m_wSourceKind = 1;
        data.m_dwItemId = kDonateItem;
        data.m_wSlotIndex = uint16_t(backpackIndex);
        data.m_pSourceWindow = m_pBackpack;
        m_pGuild->OnItemDockByDBCLick(&data);
    };
    for (int32_t place : {4, 6, 7}) doubleClick(place);
    EXPECT_EQ(m_pGuild->GetSlots(), (std::vector<SInputItemSlot>{{4, 1, 0, kDonateItem},
                                                                 {6, 1, 0, kDonateItem},
                                                                 {7, 1, 0, kDonateItem}}));
    EXPECT_EQ(m_pBackpack->GetDragCount(kDonateItem, 4), 1);
    doubleClick(8);
    EXPECT_EQ(m_pGuild->GetSlots()[0], (SInputItemSlot{8, 1, 0, kDonateItem}));
    EXPECT_EQ(m_pBackpack->GetDragCount(kDonateItem, 4), 0);
    EXPECT_EQ(m_pBackpack->GetDragCount(kDonateItem, 8), 1);
    // No slot may stay marked as the target after the double clicks, or a later item could be led
    // to it.
    EXPECT_EQ(m_pGuild->m_nDockIndex, -1);
}

// An item dragged out of a backpack page's own window is a backpack item
// like one out of the backpack window: the dialog docks and takes it.
TEST_F(InputItemDialogTest, AnItemDraggedOutOfABackpackPagesWindowIsTakenAsABackpackItem) {
    ASSERT_NE(m_pGuild, nullptr);
    // Page 1's window: close, tab, drop, sort, 20 icons, board, guide.
    std::string layout = R"(<Layout><Dialog Class="KOrvanBackpackSubDlg2" SubID="1" X="300" Y="300" Width="240" Height="240">)";
    // The kind is chosen by index: children 0 to 3 are buttons, 4 to 23 the twenty hidden icons,
    // and the rest plain windows. The loop runs to the class's own child count, so the layout has
    // the number of children the class expects.
    for (int32_t i = 0; i < KOrvanBackpackSubDlgBase::kChildCount; ++i) {
        if (i < 4) layout += R"(<Child Kind="KButton" X="10" Y="200" Width="40" Height="20"/>)";
        else if (i < 24) layout += R"(<Child Kind="KAcceleratePicture" X="0" Y="0" Width="32" Height="32" Hidden="1"/>)";
        else layout += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="40" Height="40"/>)";
    }
    auto* page = Load<KOrvanBackpackSubDlgBase>(layout + "</Dialog></Layout>");
    ASSERT_NE(page, nullptr);
    m_pMain->GetItemAreaMain()->SetLoadedPageData(1);
    // Page 1 starts at place 20, as each page has twenty icons, so place 24 is icon 4 of this
    // page. That is the index given to AskDragData below, while the slot record must hold the full
    // backpack place 24.
    m_pMain->GetItemAreaMain()->PutItem(24, kDonateItem, 1);
    UI().Manager()->ShowDialog(18, 528, 0);
    page->ShowWindow(eShow_Show, 0);
    // Refreshes the page's icons after the item was put in and the window shown, before the drag
    // is asked for.
    page->UpdateBackPackBtn();
    SDragData drag;
    // Fatal because the same record is used for the dock query and the drop. It is filled by the
    // page itself, so the test covers the source that a page really reports and not one written by
    // hand.
    ASSERT_EQ(page->AskDragData(4, &drag), 1);
    const KPoint at = m_pGuild->GetSlotWindow(0)->GetWindowPos();
    CInputManager::Instance()->m_ptCursor = {at.x + 4, at.y + 4};
    KPoint dock{};
    EXPECT_EQ(m_pGuild->AskDragDock(&drag, &dock), 1);
    EXPECT_EQ(m_pGuild->OnDrop(&drag), 1);
    EXPECT_EQ(m_pGuild->GetSlots()[0], (SInputItemSlot{24, 1, 0, kDonateItem}));
    EXPECT_EQ(m_pBackpack->GetDragCount(kDonateItem, 24), 1);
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
    // The first two rows stand on either side of the member's limit: 99999 is still accepted,
    // 100000 is not. When a limit is reached its own text comes first and the general 50206
    // follows; an item that is not listed gets only the general one.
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
        // An unlisted member is made by writing id 0 into the record, so the dropped item finds no
        // match there although the guild's record still names it.
        guild->m_pGuildInfo->m_aDonate[0] = {kDonateItem, c.guildAmount};
        guild->m_pGuildInfo->m_pOwnMember->m_aDonate[0] = {c.memberListed ? kDonateItem : 0u, c.memberAmount};
        m_pMain->GetItemAreaMain()->PutItem(5, c.item, 1);
        const size_t before = Messages().size();
        // The first case leaves its item in slot 0. Without clearing, the refused cases after it
        // would still find the slot filled and look accepted.
        m_pGuild->ClearData();
        Drop(5, c.item, 0);
        // Each case drops a single item, which needs no answer from the calculator, so the slot
        // shows the decision immediately.
        EXPECT_EQ(m_pGuild->GetSlots()[0].unItemID != 0, c.accepted);
        const std::vector<std::u16string> all = Messages();
        // Compares only the lines this case added. With two lines from earlier cases, for example,
        // the comparison starts at the third, which relies on new lines being appended at the end.
        EXPECT_EQ(std::vector<std::u16string>(all.begin() + long(before), all.end()), c.messages);
    }
}

// Takes the base class pointer so that the text boxes of both ticket dialogs can be passed. The
// rows are copied and can be compared after the editor has changed.
std::vector<std::u16string> EditorRows(const KRichEditorBase* editor) {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < editor->m_vecTexts.Count(); ++i) out.emplace_back(editor->m_vecTexts[i]->View());
    return out;
}

TEST_F(InputItemDialogTest, RemainingTimeOfALifeSkillTicket) {
    struct Case {
        int32_t minutes;
        std::u16string text;
    };
    // The expected texts are one minute below the input: 62 gives 61, so 1h1m, and 1441 gives
    // 1440, so 1d. An input of 1 still shows 1m. Once days are shown the minutes are dropped: 3000
    // gives 2999, which is 2 days, 1 hour and 59 minutes, written 2d1h.
    const Case cases[] = {
        {-1, u"Left:none"},   {0, u"Left:none"},     {1, u"Left:1m"},       {2, u"Left:1m"},
        {61, u"Left:1h"},     {62, u"Left:1h1m"},    {1441, u"Left:1d"},    {1501, u"Left:1d1h"},
        {3000, u"Left:2d1h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(KOrvanLifeSkillInstanceInputDlg::RemainTimeText(c.minutes).View(), c.text);
    }
}

TEST_F(InputItemDialogTest, LifeSkillTicketChecksTextsAndStart) {
    auto* dialog = Load<KOrvanLifeSkillInstanceInputDlg>(kInputLifeSkillLayout);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetSlotCount(), 1);
    ASSERT_NE(dialog->m_pStatusEditor, nullptr);
    ASSERT_NE(dialog->m_pOKButton, nullptr);
    ASSERT_NE(dialog->m_pGuideWindow, nullptr);
    EXPECT_EQ(dialog->m_pGuideWindow->m_nCommandValue, 9);
    CRentManager* rent = Singletons().Fresh<CRentManager>();
    // Fixes the present at minute 1000. The ticket ends below are absolute minutes: 900 has
    // passed, 1062 leaves 62 minutes.
    rent->SetNowPassedMinute(1000);
    m_pMain->GetItemAreaMain()->PutItem(6, kTicketItem, 1);
    // The ticket in backpack slot 6 ends at the given minute; none without.
    const auto setTicket = [&](int64_t endMinute) {
        // The list is emptied and the item's index into it reset to -1 before a new entry is
        // added, so the item does not keep pointing at an entry that is gone. A negative end stops
        // there, which also keeps it from reaching the unsigned cast.
        m_pMain->ItemState().m_vecTimeLimitTicket.Resize(0);
        CCompItemData* item = nullptr;
        ASSERT_EQ(m_pMain->GetItemAreaMain()->GetItemByIdx(6, item), 0);
        item->nTimeLimitTicketIdx = -1;
        if (endMinute < 0) return;
        const STimeLimitTicketData entry{6, 0, uint32_t(endMinute)};
        ASSERT_EQ(m_pMain->AddTimeLimitTicketData(&entry), 0);
    };
    m_pMain->GetItemAreaMain()->PutItem(7, kOtherItem, 1);
    UI().Manager()->ShowDialog(18, 272, 0);
    EXPECT_FALSE(dialog->m_pGuideWindow->IsHidden());  // no ticket yet: the guide shows

    // Another class: 50206; an expired ticket (state 2): 18993 with the id.
    const auto drop = [&](int32_t index, uint32_t itemId) {
        // Does for this dialog what the fixture's Drop does for the guild one, with the cursor
        // choosing the slot. No source window is set and the result is not returned; the tests
        // look at the slot and the messages.
        const KPoint at = dialog->GetSlotWindow(0)->GetWindowPos();
        CInputManager::Instance()->m_ptCursor = {at.x + 4, at.y + 4};
        SDragData data;
        data.m_wSourceKind = 1;
        data.m_dwItemId = itemId;
        data.m_wSlotIndex = uint16_t(index);
        dialog->OnDrop(&data);
    };
    drop(7, kOtherItem);
    setTicket(900);  // expired: state 2
    drop(6, kTicketItem);
    std::vector<std::u16string> all = Messages();
    // Sorted so that the check does not depend on the order of the lines. Each of the two drops
    // gives two: "not this" twice for the wrong class, "expired 5190" and "not this" for the old
    // ticket.
    std::sort(all.begin(), all.end());
    // Each refusal also gets the base's own 50206.
    EXPECT_EQ(all, (std::vector<std::u16string>{u"expired 5190", u"not this", u"not this", u"not this"}));
    EXPECT_EQ(dialog->GetSlots()[0].unItemID, 0u);

    struct Case {
        const char* what;
        uint8_t level;
        int64_t ticketEnd;  // -1: no ticket
        std::vector<std::u16string> rows;
        int32_t okState;
    };
    // The ticket needs level 3, so the rows below that keep OK at state 2 whatever the ticket
    // says. The last row is the boundary: an end equal to the present minute shows no time left,
    // yet the ticket is still usable.
    const Case cases[] = {
        {"no life skill", 0, -1, {u"none learnt", u"learn"}, 2},
        {"level 1, not enough", 1, -1, {u"lv 1 1", u"learn"}, 2},
        {"level 2, not enough", 2, -1, {u"need 2 (2)", u"learn"}, 2},
        {"usable, no time limit", 3, -1, {u"no limit", u"ready"}, 0},
        {"usable, 62 minutes left", 3, 1062, {u"Left:1h1m", u"ready"}, 0},
        {"usable, ends this minute", 3, 1000, {u"Left:none", u"ready"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The highest life-skill level is that of the learned list.
        if (!m_pMain->m_pUnfixDBData) m_pMain->CreateUnfixDBData();
        // Emptied for each case because the highest entry counts; a level left from an earlier
        // case would hide a lower one. Level 0 adds no entry, which is the case of nothing learnt.
        m_pMain->m_pUnfixDBData->vecLifeSkill.Resize(0);
        if (c.level) m_pMain->m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{0, uint8_t(c.level), 0, 0});
        setTicket(c.ticketEnd);
        // Slot and texts are reset only after the level and ticket are set up, so the drop that
        // follows judges the new state from an empty slot.
        dialog->ClearData();
        drop(6, kTicketItem);
        ASSERT_EQ(dialog->GetSlots()[0].unItemID, kTicketItem);
        ASSERT_NE(dialog->m_pTicketLabel->m_pText, nullptr);
        EXPECT_EQ(dialog->m_pTicketLabel->m_pText->m_strOriginal.View(), u"Ticket Ore");
        EXPECT_EQ(EditorRows(dialog->m_pStatusEditor), c.rows);
        EXPECT_EQ(dialog->m_pOKButton->m_nButtonState, c.okState);
        EXPECT_TRUE(dialog->m_pGuideWindow->IsHidden());
    }
    // A ticket that runs out while it lies in the slot: expired, OK greyed.
    setTicket(1000);
    dialog->ClearData();
    drop(6, kTicketItem);
    ASSERT_EQ(dialog->GetSlots()[0].unItemID, kTicketItem);
    // One minute past the end of 1000, so the ticket that was accepted a moment ago is now
    // expired. The item is not dropped again; only the two updates below may notice the change.
    rent->SetNowPassedMinute(1001);
    dialog->UpdateTicketStateString();
    dialog->UpdateButtonState();
    EXPECT_EQ(EditorRows(dialog->m_pStatusEditor), (std::vector<std::u16string>{u"Left: expired", u"renew"}));
    EXPECT_EQ(dialog->m_pOKButton->m_nButtonState, 2);
    // Turns the time back so that the ticket is valid and OK enabled again for the start below.
    // Without it OK would be pressed with an expired ticket.
    rent->SetNowPassedMinute(1000);
    dialog->UpdateButtonState();
    // OK starts the instance with the ticket through the talking NPC (34/9:
    // the ticket's backpack index and item id, the NPC) and stays open;
    // cancel hides and closes the NPC function view 44.
    auto* menu = static_cast<KOrvanNpcMenuDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1));
    ASSERT_NE(menu, nullptr);
    auto* npc = new KNPCBase;
    npc->m_bDestroyed = 0;
    npc->SetupProperties();
    // Every byte has a different value, so a wrong byte order or a swapped half shows up in the
    // message. Binding uses the two halves, low one first, and unbinding must name the same pair.
    npc->m_nObjectID = 0x0807060504030201ll;
    Bridge().BindKActor(0x04030201u, 0x08070605u, npc);
    menu->SetTalkNpcID(uint64_t(npc->m_nObjectID));
    m_pMain->m_bMainPlayer = 1;
    // Discards whatever was sent earlier, so the comparison below covers the OK alone and also
    // fails if it sends more than one message.
    Sent().Clear();
    KLogCapture log;
    dialog->OnOK();
    // The values are little endian: 6, 0 is the backpack index, 0x46, 0x14, 0, 0 is 0x1446, the
    // item id 5190, and 1 to 8 are the bytes of the NPC's object id from lowest to highest.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {3, 34, 9, {0, 0, 6, 0, 0x46, 0x14, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}}}))
        << log.Dump();
    EXPECT_TRUE(CInputManager::Instance()->IsLock());  // until the warp or its answer
    // No answer will come in the test, so the input lock is released by hand before the cancel is
    // tried.
    CInputManager::Instance()->LockSwitch(0);
    // The binding is removed before the actor is destroyed and deleted, so the bridge is not left
    // with a pointer to freed memory.
    Bridge().UnBind(0x04030201u, 0x08070605u);
    npc->Destroy();
    delete npc;
    EXPECT_FALSE(dialog->IsHidden());
    dialog->OnCancel();
    EXPECT_TRUE(dialog->IsHidden());
    ASSERT_EQ(m_pMain->m_vecNpcFuncViewRequest.Count(), 1);
    EXPECT_EQ(m_pMain->m_vecNpcFuncViewRequest[0], (KPlayerBase::SNpcFuncViewRequest{2, 44, 0}));
}

// The admission window takes its children by its own order: the hint
// (clickable, command value 9, hidden until the slot is seen empty), OK at
// index 3, the scroll bar and the text box, and the slot icon placed from
// the marker at index 6.
// With the item-mall guide info on, the ticket dialog's guide window tips
// the item-mall guide of its command value as one line; off the slots
// without the switch there is no tip.
TEST_F(InputItemDialogTest, TheLifeSkillGuideWindowTipsItsItemMallGuide) {
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    CItemFunctionManager* guides = Singletons().Fresh<CItemFunctionManager>();
    auto* record = new SIBITEMGUIDEINFO;
    // The function type in the record and the key it is stored under are the same value, the guide
    // window's command value, through which the dialog finds the entry.
    record->wFuncType = uint16_t(KOrvanLifeSkillInstanceInputDlg::kGuideCommand);
    record->nTextID = 8152;
    guides->SetIBItemGuideInfo(KOrvanLifeSkillInstanceInputDlg::kGuideCommand, record);
    auto* dialog = Load<KOrvanLifeSkillInstanceInputDlg>(kInputLifeSkillLayout);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_pGuideWindow, nullptr);
    KBasicString expected;
    ASSERT_EQ(CStringInfoManager::Instance()->GetStringInfoData(8152, expected), 0);
    KFormattedTextData* tip = nullptr;
    // The direction starts at 7 and the start at 0, values that differ from the expected 0 and 3,
    // so the checks prove that the query wrote both.
    int32_t start = 0, direction = 7;
    ASSERT_EQ(dialog->QueryTipData(dialog->m_pGuideWindow, &tip, &start, &direction, -1), 0);
    // The tip is the dialog's own member and not a new object, so the caller must not free it.
    ASSERT_EQ(tip, &dialog->m_TipData);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(direction, 0);
    KBasicString shown;
    for (const SFormattedTextItem* item : tip->m_vecItems)
        if (item) shown += item->m_strText;
    EXPECT_EQ(shown, expected);
    // Reset because the pointer still holds the tip of the first query; otherwise the last check
    // could not show that the second one gave none.
    tip = nullptr;
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 0);
    EXPECT_EQ(dialog->QueryTipData(dialog->m_pGuideWindow, &tip, &start, &direction, -1), 1);
    EXPECT_EQ(tip, nullptr);
}

TEST_F(InputItemDialogTest, WeddingAdmissionTakesItsChildrenByItsOwnOrder) {
    auto* dialog = Load<KOrvanAdmissionMarryDlg>(kInputMarryLayout);
    ASSERT_NE(dialog, nullptr);
    // Checked before the children are read by index. At least seven is asked for and not exactly
    // seven, so further children beyond those of the layout do no harm.
    ASSERT_GE(dialog->m_vecChild.Count(), 7);
    auto* hint = dynamic_cast<KOrvanTriggerTipWindow*>(dialog->m_pHint);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(dialog->m_pHint, dialog->m_vecChild[0]);
    EXPECT_EQ(hint->m_bClickable, 1);
    EXPECT_EQ(hint->m_nCommandValue, 9);
    EXPECT_EQ(static_cast<KWindowBase*>(dialog->m_pOKButton), dialog->m_vecChild[3]);
    EXPECT_EQ(static_cast<KWindowBase*>(dialog->m_pScrollBar), dialog->m_vecChild[4]);
    EXPECT_EQ(static_cast<KWindowBase*>(dialog->m_pStatusEditor), dialog->m_vecChild[5]);
    ASSERT_EQ(dialog->GetSlotCount(), 1);
    const KItemPicture* icon = dialog->GetSlotWindow(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->m_nX, 110);
    EXPECT_EQ(icon->m_nY, 50);
    // The hint and the icon are opposites: whichever of the two is visible, the other is hidden,
    // so an empty slot shows the hint in its place.
    dialog->UpdateItemIcons();
    EXPECT_EQ(dialog->m_pHint->IsHidden(), !icon->IsHidden());
    // Only its own scroll bar moves the ticket text.
    dialog->UpAdmissionMarryType(0, 3725);  // three lines
    // Three rows, "Left:", the time and "ready", give the text something to scroll. The position
    // must be 0 here, or the step to 1 below would prove nothing.
    ASSERT_EQ(dialog->m_pStatusEditor->m_wCurrentPos, 0);
    dialog->OnScrollBarNotify(1, dialog->m_pOKButton);
    EXPECT_EQ(dialog->m_pStatusEditor->m_wCurrentPos, 0) << "another window's notice";
    dialog->OnScrollBarNotify(1, dialog->m_pScrollBar);
    EXPECT_EQ(dialog->m_pStatusEditor->m_wCurrentPos, 1);
}

TEST_F(InputItemDialogTest, WeddingAdmissionStatusText) {
    auto* dialog = Load<KOrvanAdmissionMarryDlg>(kInputMarryLayout);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_pStatusEditor, nullptr);
    EXPECT_EQ(dialog->m_nAdmissionState, 5);
    struct Case {
        int32_t state;
        int32_t seconds;
        std::vector<std::u16string> rows;
    };
    // 3725 seconds are 3600 + 2 * 60 + 5, so 1h2m5s. A zero minute part is left out but the
    // seconds are written even when they are 0, hence 1h0s. The seconds matter only in state 0,
    // and states 2 and 3 share one text.
    const Case cases[] = {
        {0, 3725, {u"Left:", u"1h2m5s", u"ready"}},
        {0, 59, {u"Left:", u"59s", u"ready"}},
        {0, 3600, {u"Left:", u"1h0s", u"ready"}},
        {1, 0, {u"waiting"}},
        {2, 0, {u"married"}},
        {3, 0, {u"married"}},
        {4, 0, {u"refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        dialog->UpAdmissionMarryType(c.state, c.seconds);
        EXPECT_EQ(EditorRows(dialog->m_pStatusEditor), c.rows);
    }
    // State 5 (no admission) leaves the text alone; the slot emptied clears
    // it to a blank line.
    dialog->UpAdmissionMarryType(5, 0);
    EXPECT_EQ(EditorRows(dialog->m_pStatusEditor), std::vector<std::u16string>{u"refused"});
    dialog->OnDropped(0);
    EXPECT_EQ(EditorRows(dialog->m_pStatusEditor), std::vector<std::u16string>{u" "});
}

}  // namespace

namespace {

TEST_F(InputItemDialogTest, AnAdmittedTicketCountsDownAHundredSeconds) {
    auto* dialog = Load<KOrvanAdmissionMarryDlg>(kInputMarryLayout);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_pOKButton, nullptr);
    ASSERT_NE(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 200, 2, 1, 1), nullptr);
    UI().Manager()->ShowDialog(18, KOrvanAdmissionMarryDlg::kKind, 0);
    ASSERT_FALSE(dialog->IsHidden());
    EXPECT_EQ(dialog->m_nAdmissionState, KOrvanAdmissionMarryDlg::kNoAdmission);
    EXPECT_EQ(dialog->m_pOKButton->m_nButtonState, eButtonState_Disabled);
    SDragData ticket;
    ticket.m_dwItemId = kTicketItem;
    // The state is the seeded generator's draw modulo 5.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // The first draw tells what the dialog will get; seeding again makes its own draw repeat
        // that number. Another use of the generator between the second seeding and the check would
        // shift the result.
        Platform::SRand(seed);
        const int32_t expected = Platform::Rand() % 5;
        Platform::SRand(seed);
        // Returns 1 for each seed, whatever state was drawn: the result says that the item is of
        // the right class, while OK depends on the state being 0.
        EXPECT_EQ(dialog->CheckCorrectItem(&ticket), 1);
        EXPECT_EQ(dialog->m_nAdmissionState, expected);
        EXPECT_EQ(dialog->m_pOKButton->m_nButtonState, expected == 0 ? eButtonState_Normal : eButtonState_Disabled);
    }
    // A seed whose draw admits: one second after the drop 1 minute 39
    // seconds are left and OK is on; after 100 s the count-down is over.
    uint32_t seed = 1;
    // Tries seeds until the first draw is divisible by 5 instead of naming one, so the test does
    // not depend on the numbers of a particular generator.
    for (;; ++seed) {
        Platform::SRand(seed);
        if (Platform::Rand() % 5 == 0) break;
    }
    // The search has already used up the draw it was looking for, so the seed is set once more for
    // the dialog.
    Platform::SRand(seed);
    ASSERT_EQ(dialog->CheckCorrectItem(&ticket), 1);
    // CheckCorrectItem was called directly and not through a drop, so the slot is filled by hand
    // before the ticks.
    dialog->m_vecSlots[0].unItemID = kTicketItem;
    dialog->TickWindow(nullptr, 1.0);
    EXPECT_EQ(EditorRows(dialog->m_pStatusEditor), (std::vector<std::u16string>{u"Left:", u"1m39s", u"ready"}));
    EXPECT_EQ(dialog->m_pOKButton->m_nButtonState, eButtonState_Normal);
    // Together with the first second this makes 100.5, just past the hundred. The state moves on
    // to 1, which changes the text and turns OK off without any further call.
    dialog->TickWindow(nullptr, 99.5);
    EXPECT_EQ(dialog->m_nAdmissionState, 1);
    EXPECT_EQ(EditorRows(dialog->m_pStatusEditor), std::vector<std::u16string>{u"waiting"});
    EXPECT_EQ(dialog->m_pOKButton->m_nButtonState, eButtonState_Disabled);
    // Another class is refused with 50206; an unknown item silently.
    ticket.m_dwItemId = kDonateItem;
    EXPECT_EQ(dialog->CheckCorrectItem(&ticket), 0);
    ticket.m_dwItemId = 4242;
    EXPECT_EQ(dialog->CheckCorrectItem(&ticket), 0);
    // The list is complete for the whole test: one line for the wrong class, none for the unknown
    // item, and none for the tickets accepted before.
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"not this"});
    // Hiding clears the ticket, and Escape ends NPC function 77.
    dialog->OnCancel();
    EXPECT_TRUE(dialog->IsHidden());
    EXPECT_EQ(dialog->m_nAdmissionState, KOrvanAdmissionMarryDlg::kNoAdmission);
    EXPECT_EQ(dialog->m_dCountDown, 0.0);
    ASSERT_FALSE(m_pMain->m_vecNpcFuncViewRequest.Count() == 0);
    // Reads the last request and not a fixed index, so earlier requests made while the window was
    // open do not disturb the check.
    EXPECT_EQ(m_pMain->m_vecNpcFuncViewRequest[m_pMain->m_vecNpcFuncViewRequest.Count() - 1],
              (KPlayerBase::SNpcFuncViewRequest{2, 77, 0}));
}

// A double click that takes the ticket back out ("UseSelf", sub command 7)
// clears the admission and restarts the backpack's item-mall guide; a
// double click with another sub command keeps the ticket and writes its
// debug line.
TEST_F(InputItemDialogTest, ATicketTakenOutByADoubleClickClearsTheAdmission) {
    auto* dialog = Load<KOrvanAdmissionMarryDlg>(kInputMarryLayout);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_pOKButton, nullptr);
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    // Debug lines have to be switched on, or the one that the first double click writes would not
    // reach the chat window searched below.
    DebugLevel().Show(true);
    UI().Manager()->ShowDialog(18, KOrvanAdmissionMarryDlg::kKind, 0);
    ASSERT_FALSE(dialog->IsHidden());
    uint32_t seed = 1;
    for (;; ++seed) {
        Platform::SRand(seed);
        if (Platform::Rand() % 5 == 0) break;
    }
    Platform::SRand(seed);
    SDragData ticket;
    ticket.m_dwItemId = kTicketItem;
    ASSERT_EQ(dialog->CheckCorrectItem(&ticket), 1);
    ASSERT_EQ(dialog->m_nAdmissionState, 0);
    ASSERT_EQ(dialog->m_pOKButton->m_nButtonState, eButtonState_Normal);

    // Cleared first so that the 1 at the end can only come from the double click with sub command
    // 7. The same check after the other sub command shows that it does not touch the flag.
    m_pBackpack->m_bSeparateIBGuide = 0;
    // Low word 3 names the slot as before, but the high word is 5, so only the sub command differs
    // from the call that takes the ticket out.
    dialog->OnCommand(3u | (5u << 16), 0);
    EXPECT_EQ(dialog->m_nAdmissionState, 0) << "another sub command keeps the ticket";
    EXPECT_EQ(m_pBackpack->m_bSeparateIBGuide, 0);
    const std::vector<std::u16string> lines = Messages();
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"Debug:KOrvanAdmissionMarryDlg::OnCommand wHighCmd != EUE_UseSelf"),
              lines.end());

    dialog->OnCommand(3u | (7u << 16), 0);
    EXPECT_EQ(dialog->m_nAdmissionState, KOrvanAdmissionMarryDlg::kNoAdmission);
    EXPECT_EQ(dialog->m_dCountDown, 0.0);
    EXPECT_EQ(dialog->m_pOKButton->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(EditorRows(dialog->m_pStatusEditor), std::vector<std::u16string>{u" "});
    EXPECT_EQ(m_pBackpack->m_bSeparateIBGuide, 1);
}

// The admission window's tip is the slot of the index the tip manager
// gives: index -1 gives no tip even over the slot icon, and an index past
// the one slot gives none either.
TEST_F(InputItemDialogTest, TheAdmissionSlotTipFollowsTheGivenIndexOnly) {
    auto* dialog = Load<KOrvanAdmissionMarryDlg>(kInputMarryLayout);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetSlotCount(), 1);
    // Written straight into the slot, without a drop or a class check. An ore item is enough here
    // because only the choice of the slot by index is tested.
    dialog->m_vecSlots[0] = SInputItemSlot{3, 5, 0, kDonateItem};
    KWindowBase* icon = dialog->GetSlotWindow(0);
    ASSERT_NE(icon, nullptr);
    KFormattedTextData* tip = nullptr;
    int32_t start = 0, direction = 7;
    ASSERT_EQ(dialog->QueryTipData(icon, &tip, &start, &direction, 0), 0);
    EXPECT_EQ(tip, &dialog->m_TipData);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(direction, 0);
    // Cleared once for both refusals; the final check then shows that neither of them set the
    // pointer.
    tip = nullptr;
    EXPECT_EQ(dialog->QueryTipData(icon, &tip, &start, &direction, -1), 1) << "index -1 over the slot icon";
    EXPECT_EQ(dialog->QueryTipData(icon, &tip, &start, &direction, 1), 1) << "past the slot";
    EXPECT_EQ(tip, nullptr);
}

}  // namespace
