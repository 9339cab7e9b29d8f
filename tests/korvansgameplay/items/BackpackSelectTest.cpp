// The backpack's item-select confirmations (a click on an item while a
// tool's select mode is on): which items each tool takes, the box's text
// and values, and what the player's callback sends on Yes; and the item
// link a Shift-click puts into the chat input.
#include <gtest/gtest.h>

#include "ChatWindowLines.h"

#include <memory>
#include <string>

#include "ChatWindowLines.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "base/SysFunctionManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KEdit.h"
#include "ui/KItemLinkText.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanRichEditorInput.h"
#include "ui/KRichEditor.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// Each id is used as an index into both tables, which the fixture sizes to 400, so a new id must
// stay below that. All of them are above 255, so an id fills two bytes of a request: 300 is sent
// as 44, 1 and 301 as 45, 1.
enum : uint32_t {
    kSelSword = 300, kSelHammer = 301, kSelBigHammer = 302, kSelStick = 303, kSelHorse = 304, kSelEgg = 305, kSelRobe = 306, kSelDraught = 307
};

// Builds one player with a 40-slot backpack and a small item table. The function number separates
// the tools (50, 58, 12), and a row in the equipment table gives an item the table's maximum.
// Tests fill slots with Put, name the tool with Tool, then call a select function or the player's
// callback directly.
class BackpackSelectTest : public GameTestFixture {
protected:
    BackpackSelectTest() {
        UI().Layouts({{8, 32, 24, 16, 16, 8, 8, 8, 8, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pGame = Singletons().Fresh<KOrvansWindowManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        // Item and Equip write by index without growing the tables, so both need their full size
        // before the first record goes in.
        m_pItems->m_arrpItemAttr.resize(400);
        m_pItems->m_arrpEquipmentAttr.resize(400);
        Item(kSelSword, 0, 2, u"Sword");
        Equip(kSelSword, 100);
        Item(kSelRobe, 109, 2, u"Robe");
        Equip(kSelRobe, 50);
        Item(kSelHammer, 200, 50, u"Hammer");
        Item(kSelBigHammer, 200, 58, u"Big hammer");
        Item(kSelStick, 200, 12, u"Stick");
        // The maximum of 300 sits in the item record, as this item has no equipment row. An
        // endurance of 120 is below it and one of 300 has reached it.
        Item(kSelHorse, 501, 2, u"Saddle").wMaxOtherDurability = 300;
        m_pItems->m_arrpItemAttr[kSelHorse]->dwSystemFunctionFlag = 1u << 24;
        Item(kSelEgg, 523, 2, u"Egg");
        Item(kSelDraught, 200, 2, u"Draught");
        m_Main.CreateUnfixDBData_NonLogin();
        m_Main.m_bMainPlayer = 1;
        m_MainScope.Set(&m_Main);
        m_Main.GetItemAreaMain()->SetMaxArea(40);
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 200, 300, 2, 1, 1));
        Bridge();
    }
    ~BackpackSelectTest() noexcept override = default;
    // Stores a new record under its id and returns a reference for further changes. The table owns
    // the record.
    SITEMATTR& Item(uint32_t id, uint16_t itemClass, uint8_t function, const char16_t* name) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->byFunction = function;
        attr->strItemName = KBasicString(name);
        // The reference is taken before the move, which leaves attr empty. The record itself stays
        // at its address on the heap, so the reference remains good while the table keeps it.
        SITEMATTR& out = *attr;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        return out;
    }
    // The maximum set here is the one a repair falls back on when the item carries none of its
    // own.
    SEQUIPMENTATTR& Equip(uint32_t id, int32_t maximum) {
        auto equip = std::make_unique<SEQUIPMENTATTR>();
        equip->unItemID = id;
        equip->nMaxDamage = maximum;
        SEQUIPMENTATTR& out = *equip;
        m_pItems->m_arrpEquipmentAttr[id] = std::move(equip);
        return out;
    }
    // Puts the item into the slot with its endurance and own maximum.
    CCompItemData* Put(int slot, uint32_t id, uint16_t endurance = 0, uint16_t ownMaximum = 0) {
        CItemAreaMain* area = m_Main.GetItemAreaMain();
        area->PutItem(slot, id, 1);
        CCompItemData* item = nullptr;
        // GetItemByIdx answers 0 on success. A null result tells the caller the slot could not be
        // filled, hence the ASSERT_NE around the calls.
        if (area->GetItemByIdx(slot, item) != 0 || !item) return nullptr;
        item->SetEndurance(endurance);
        item->wMaxEndurance = ownMaximum;
        return item;
    }
    void Tool(uint32_t id, uint8_t slot) {
        // A new record replaces the whole current one, so a target left by an earlier case is not
        // carried over.
        KOrvanBackpackMainDlg::SConfirmItemInfo info;
        info.byUseSlot = slot;
        info.dwUseItemID = id;
        m_pBackpack->SetConfirmItemInfo(info);
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }

    KOrvansWindowManager* m_pGame = nullptr;
    CItemManager* m_pItems = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    KPlayerBase m_Main;
    // Declared after m_Main and therefore destroyed before it, so the scope ends while the player
    // it points to still exists.
    MainPlayerScope m_MainScope;
};

// Kind 50 repairs up to the item's own maximum and kind 58 up to the table's; an own maximum of 0
// makes both use the table's. The box opens only when the endurance is below that target. At
// endurance 80 with own maximum 80 and table maximum 100, kind 50 has nothing to do, while kind 58
// asks with 80 shown and 100 as target.
TEST_F(BackpackSelectTest, TheRepairToolDecidesTheTargetAndNothingToRepairAsksNothing) {
    ASSERT_NE(m_pBackpack, nullptr);
    ASSERT_NE(Box(), nullptr);
    struct Case {
        const char* name;
        uint32_t tool, item;
        uint16_t endurance, ownMaximum;
        bool mode, pending;
        int asked;
        int32_t shown, target;
    } const cases[] = {
        {"kind 50 at its own maximum", kSelHammer, kSelSword, 80, 80, true, false, 0, 0, 0},
        {"kind 58 to the table's maximum", kSelBigHammer, kSelSword, 80, 80, true, false, 1, 80, 100},
        {"kind 50 to its own maximum", kSelHammer, kSelSword, 40, 80, true, false, 1, 80, 80},
        {"no own maximum: the table's, kind 50", kSelHammer, kSelSword, 40, 0, true, false, 1, 100, 100},
        {"no own maximum: the table's, kind 58", kSelBigHammer, kSelSword, 100, 0, true, false, 0, 0, 0},
        {"another tool kind", kSelStick, kSelSword, 40, 80, true, false, 0, 0, 0},
        {"an item without an equipment row", kSelHammer, kSelDraught, 40, 80, true, false, 0, 0, 0},
        {"outside the select mode", kSelHammer, kSelSword, 40, 80, false, false, 0, 0, 0},
        {"a box already open", kSelHammer, kSelSword, 40, 80, true, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Put(3, c.item, c.endurance, c.ownMaximum), nullptr);
        Tool(c.tool, 9);
        m_pGame->m_bManualRepairSelectMode = c.mode ? 1 : 0;
        // Set by hand to stand for a box that is still waiting for its answer; that alone must
        // make the selection return 0.
        m_Main.m_bConfirmBoxOpen = c.pending ? 1 : 0;
        // Cleared so that the tag of an earlier case cannot satisfy the check below.
        Box()->m_wCallBackTag = 0;
        EXPECT_EQ(m_pBackpack->OnSelectManualRepairItem(3), c.asked);
        // The condition groups as (pending or asked): a waiting box stays marked, a new one
        // becomes marked, and a refusal leaves the flag at 0.
        EXPECT_EQ(m_Main.m_bConfirmBoxOpen, c.pending || c.asked ? 1 : 0);
        const KOrvanBackpackMainDlg::SConfirmItemInfo& info = m_pBackpack->GetConfirmItemInfo();
        EXPECT_EQ(info.dwUseItemID, c.tool) << "the tool stays named";
        // Within the mode the target is recorded even when nothing is asked, for example with the
        // wrong tool or a box already open.
        if (c.mode) {
            EXPECT_EQ(info.byTargetSlot, 3);
            EXPECT_EQ(info.dwTargetItemID, c.item);
        }
        if (!c.asked) continue;
        EXPECT_EQ(Box()->m_wCallBackTag, KOrvanBackpackMainDlg::kBoxManualRepair);
        EXPECT_EQ(Box()->m_nWidth, 560) << "the wide form";
        EXPECT_EQ(Box()->m_pCallBackOwner, &m_Main) << "the player's callback reads its owner as the player";
        EXPECT_EQ(Box()->m_bWideLayout, 0);
        // Without the string table the box's text is the name and the
        // values in order: current, shown maximum, the target twice.
        KBasicString numbers;
        // For kind 58 at endurance 80 this gives 8080100100, so the box must contain
        // Sword8080100100.
        numbers.sprintf(u"%d%d%d%d", int(c.endurance), int(c.shown), int(c.target), int(c.target));
        ASSERT_NE(Box()->m_pEditor, nullptr);
        KBasicString shown;
        Box()->m_pEditor->GetTextContent(shown);
        const std::u16string text(shown.View());
        EXPECT_NE(text.find(u"Sword" + std::u16string(numbers.View())), std::u16string::npos) << std::string(text.begin(), text.end());
    }
    // An empty slot or a slot past the backpack asks nothing.
    m_Main.m_bConfirmBoxOpen = 0;
    // The last case leaves the open flag at 1, which would refuse both calls below by itself. With
    // the flag cleared and the mode on, only the slot can be the reason.
    m_pGame->m_bManualRepairSelectMode = 1;
    EXPECT_EQ(m_pBackpack->OnSelectManualRepairItem(5), 0);
    EXPECT_EQ(m_pBackpack->OnSelectManualRepairItem(400), 0);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
}

// Slots hold one item for each outcome, and no tool is named, since these three selections are
// judged by the target item and their own mode.
TEST_F(BackpackSelectTest, EachToolTakesItsOwnItemsOnly) {
    ASSERT_NE(m_pBackpack, nullptr);
    ASSERT_NE(Put(0, kSelHorse, 120), nullptr);
    ASSERT_NE(Put(1, kSelSword), nullptr);
    CCompItemData* robe = Put(2, kSelRobe);
    ASSERT_NE(robe, nullptr);
    robe->SetSPlayerItemIdentifyFlag(1);
    ASSERT_NE(Put(4, kSelEgg), nullptr);
    ASSERT_NE(Put(5, kSelHorse, 300), nullptr);
    using Select = int32_t (KOrvanBackpackMainDlg::*)(int32_t);
    // The pointers to the select function and to its mode let one loop drive all three tools. A
    // code of 0 belongs to the cases that ask nothing and is not compared.
    struct Case {
        const char* name;
        Select select;
        int32_t* mode;
        int32_t slot;
        int asked;
        uint16_t code;
    } const cases[] = {
        {"a mount item below its maximum", &KOrvanBackpackMainDlg::OnSelectManualRepairHorseItem,
         &m_pGame->m_bManualRepairHorseSelectMode, 0, 1, KOrvanBackpackMainDlg::kBoxManualRepairHorse},
        {"a mount item at its maximum", &KOrvanBackpackMainDlg::OnSelectManualRepairHorseItem,
         &m_pGame->m_bManualRepairHorseSelectMode, 5, 0, 0},
        {"a sword is no mount item", &KOrvanBackpackMainDlg::OnSelectManualRepairHorseItem,
         &m_pGame->m_bManualRepairHorseSelectMode, 1, 0, 0},
        {"an identified robe", &KOrvanBackpackMainDlg::OnSelectIdentifyUndoItem, &m_pGame->m_bIdentifyUndoSelectMode,
         2, 1, KOrvanBackpackMainDlg::kBoxIdentifyUndo},
        {"a sword not identified", &KOrvanBackpackMainDlg::OnSelectIdentifyUndoItem,
         &m_pGame->m_bIdentifyUndoSelectMode, 1, 0, 0},
        {"an egg", &KOrvanBackpackMainDlg::OnSelectPetHatchToolItem, &m_pGame->m_bPetHatchToolSelectMode, 4, 1,
         KOrvanBackpackMainDlg::kBoxPetHatchTool},
        {"a robe is no egg", &KOrvanBackpackMainDlg::OnSelectPetHatchToolItem, &m_pGame->m_bPetHatchToolSelectMode, 2,
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Main.m_bConfirmBoxOpen = 0;
        Box()->m_wCallBackTag = 0;
        // Outside its mode nothing happens.
        KOrvanBackpackMainDlg* backpack = m_pBackpack;
        *c.mode = 0;
        // Tried first with the mode off, on the same slot, so that the mode is the only difference
        // from the call that follows.
        EXPECT_EQ((backpack->*c.select)(c.slot), 0);
        *c.mode = 1;
        EXPECT_EQ((backpack->*c.select)(c.slot), c.asked);
        EXPECT_EQ(m_Main.m_bConfirmBoxOpen, c.asked);
        if (c.asked) EXPECT_EQ(Box()->m_wCallBackTag, c.code);
        *c.mode = 0;
    }
    // The identify undo flag must be set: a robe identified no more asks nothing.
    robe->SetSPlayerItemIdentifyFlag(0);
    m_Main.m_bConfirmBoxOpen = 0;
    // The loop switched the mode off again. Slot 2 is the robe that was accepted above, so the
    // cleared flag alone explains the refusal.
    m_pGame->m_bIdentifyUndoSelectMode = 1;
    EXPECT_EQ(m_pBackpack->OnSelectIdentifyUndoItem(2), 0);
}

// Calls the callback directly, without a selection before it, which is why the sword in slot 3 can
// serve as target for repair, mount repair and identify undo alike. Answer 8 is Yes and 16 is No.
TEST_F(BackpackSelectTest, YesSendsTheToolsRequestAndEveryAnswerEndsTheMode) {
    ASSERT_NE(m_pBackpack, nullptr);
    ASSERT_NE(Put(3, kSelSword, 40, 80), nullptr);
    ASSERT_NE(Put(4, kSelEgg), nullptr);
    ASSERT_NE(Put(9, kSelHammer), nullptr);
    struct Case {
        const char* name;
        uint16_t code;
        int32_t slot;
        int32_t answer;
        uint8_t main, sub;
        // The expected bytes, numbers low byte first; empty means nothing may be sent. Repair has
        // target slot 3 at byte 1, tool slot 9 at byte 4 and the tool's id from byte 8 (45, 1 for
        // 301). Pet hatching has the target slot at byte 0 instead. Mount repair starts with both
        // ids, tool then target, and puts the slots 9 and 3 at bytes 8 and 9.
        std::vector<uint8_t> payload;
    } const cases[] = {
        {"repair", 48, 3, 8, 49, 7, {0, 3, 0, 0, 9, 0, 0, 0, kSelHammer & 0xFF, kSelHammer >> 8, 0, 0}},
        {"mount repair", 50, 3, 8, 49, 8, {kSelHammer & 0xFF, kSelHammer >> 8, 0, 0, kSelSword & 0xFF, kSelSword >> 8, 0, 0, 9, 3, 0, 0}},
        {"identify undo", 51, 3, 8, 49, 9, {0, 3, 0, 0, 9, 0, 0, 0, kSelHammer & 0xFF, kSelHammer >> 8, 0, 0}},
        {"pet hatching tool", 60, 4, 8, 82, 17, {4, 0, 0, 0, 9, 0, 0, 0, kSelHammer & 0xFF, kSelHammer >> 8, 0, 0}},
        {"No sends nothing", 60, 4, 16, 0, 0, {}},
        {"an item gone sends nothing", 48, 6, 8, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        Tool(kSelHammer, 9);
        KOrvanBackpackMainDlg::SConfirmItemInfo info = m_pBackpack->GetConfirmItemInfo();
        // Only the slot of the target is filled in, not its id. The sword's id in the mount repair
        // request therefore comes from the item lying in the slot.
        info.byTargetSlot = uint8_t(c.slot);
        m_pBackpack->SetConfirmItemInfo(info);
        m_pGame->m_bManualRepairSelectMode = m_pGame->m_bManualRepairHorseSelectMode = 1;
        m_pGame->m_bIdentifyUndoSelectMode = m_pGame->m_bPetHatchToolSelectMode = 1;
        m_Main.m_bConfirmBoxOpen = 1;
        // No box was really shown, so its modal state is set by hand for the callback to end.
        UI().Manager()->m_bModal = 1;
        KPlayerBase::MessageDlgCallBack(&m_Main, c.answer, c.code, nullptr, 0);
        EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
        EXPECT_EQ(UI().Manager()->m_bModal, 0) << "the box's modal state ends";
        const int32_t* modes[] = {&m_pGame->m_bManualRepairSelectMode, &m_pGame->m_bManualRepairHorseSelectMode,
                                  &m_pGame->m_bIdentifyUndoSelectMode, &m_pGame->m_bPetHatchToolSelectMode};
        // Picks the mode that belongs to the code: 48, 50 and 51 give the first three, and 60
        // falls through to the last.
        const int off = c.code == 48 ? 0 : c.code == 50 ? 1 : c.code == 51 ? 2 : 3;
        EXPECT_EQ(*modes[off], 0) << "its mode ends";
        // No and the empty slot 6 end here: the flags and the mode were still reset, but no
        // request went out.
        if (c.payload.empty()) {
            EXPECT_TRUE(Sent().Sent().empty());
            continue;
        }
        ASSERT_EQ(Sent().Sent().size(), 1u);
        EXPECT_EQ(Sent().Sent()[0].mainType, c.main);
        EXPECT_EQ(Sent().Sent()[0].byCmdType, c.sub);
        EXPECT_EQ(Sent().Sent()[0].payload, c.payload);
    }
}

// ---- item links --------------------------------------------------------------------------------

class BackpackLinkTest : public BackpackSelectTest {
protected:
    // Runs after the base constructor, so the player and the item table are ready. Slot 0 gets the
    // sword that the link tests insert.
    BackpackLinkTest() {
        KPlayerBase::InstallItemLinkLookups();
        SForgeNameData forge;
        // copy writes the five characters and no terminator; what follows them is whatever the
        // record was built with.
        std::u16string(u"Smith").copy(forge.m_szName, 5);
        // The record at index 4 of the list (the entries before it are holes).
        m_Main.ItemState().m_vecForgeNameData.resize(4);
        m_Main.ItemState().m_vecForgeNameData.push_back(std::make_unique<SForgeNameData>(forge));
        CCompItemData* sword = Put(0, kSelSword, 40, 80);
        // Ties the sword to the name at index 4. A plain test is used because gtest's ASSERT
        // macros cannot be used in a constructor.
        if (sword) sword->nForgeNameIdx = 4;
    }
    // The lookups are set through static calls rather than on the fixture, so they are removed
    // here before the player they serve is gone.
    ~BackpackLinkTest() noexcept override { KItemLinkText::SetPlayerLookups(nullptr, nullptr); }
    // The chat window's input line, empty and focused.
    KEdit* ChatEdit() {
        // The edit line is made on first use and reused; each call empties it, as a line that
        // already holds a link refuses another.
        if (!m_pEdit) {
            KTestDialog* chat = UI().Dialog(uint16_t(eDialog_ChannelSetDlg), 0, 0, 300, 200, 2);
            m_pEdit = static_cast<KEdit*>(chat->AddClientWindow(u"KEdit", 0, 0, 200, 20, 0, 1));
            // Leaves ample room for an item link, which is at least 119 characters long.
            m_pEdit->SetMaxLength(1000);
        }
        m_pEdit->SetWindowText(KBasicString(), 0);
        // The link functions are not told which line to write to, so this one is given the focus.
        KWindowManager::Instance()->SetFocus(m_pEdit);
        return m_pEdit;
    }
    KEdit* m_pEdit = nullptr;
};

TEST_F(BackpackLinkTest, TheLinkCarriesTheMakerByItsSwitchAndAnEditLineTakesOne) {
    ASSERT_NE(m_pBackpack, nullptr);
    struct Case {
        const char* name;
        int forgeName;
        const char16_t* tail;
    } const cases[] = {
        {"maker's name on", 1, u"FSmithF;\\"},
        {"maker's name off", 0, u"\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches().Set(FO_ENABLEFORGENAME, c.forgeName);
        KEdit* edit = ChatEdit();
        ASSERT_EQ(m_pBackpack->InsertHyperLink(0), 1);
        const std::u16string text(edit->GetWindowText().View());
        // A link here is 118 characters, then the optional parts, then a closing backslash: 119
        // without the maker, 127 with FSmithF; added. Stopping here also keeps substr(118) from
        // throwing on a text that is too short.
        ASSERT_GE(text.size(), 119u);
        EXPECT_EQ(text.substr(0, 2), u"\\T");
        EXPECT_EQ(text.substr(118), c.tail);
        EXPECT_EQ(m_pBackpack->InsertHyperLink(0), 0) << "one link per edit line";
        // The icon's own short link, offered by the same Shift-click, is
        // refused too: the line already holds the item.
        EXPECT_EQ(KAcceleratePicture::SendItemLink(KAcceleratePicture::MakeItemLinkText(kSelSword, 0)), 0);
        // Both refusals must leave the first link exactly as it was.
        EXPECT_EQ(std::u16string(edit->GetWindowText().View()), text);
    }
    // On an empty line the short link goes in, and then no second of either.
    KEdit* edit = ChatEdit();
    EXPECT_EQ(KAcceleratePicture::SendItemLink(KAcceleratePicture::MakeItemLinkText(kSelSword, 0)), 1);
    EXPECT_EQ(KAcceleratePicture::SendItemLink(KAcceleratePicture::MakeItemLinkText(kSelSword, 0)), 0);
    EXPECT_EQ(std::u16string(edit->GetWindowText().View()), u"\\I300\\");
    // An empty slot and a slot past the backpack link nothing.
    EXPECT_EQ(m_pBackpack->InsertHyperLink(7), 0);
    EXPECT_EQ(m_pBackpack->InsertHyperLink(255), 0);
    // Into a line that takes links, a missing item says so on the debug line.
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    // The line still held the short link, which is a reason of its own to return 0. Emptied, it
    // lets the call get as far as looking up slot 7.
    ChatEdit();
    EXPECT_EQ(m_pBackpack->InsertHyperLink(7), 0);
    EXPECT_EQ(chat.Take(), (std::vector<std::u16string>{u"Debug: item link GetItemByIdx"}));
}

TEST_F(BackpackLinkTest, TheLoweredLevelFollowsTheMaker) {
    ASSERT_NE(m_pBackpack, nullptr);
    Switches().Set(FO_ENABLEFORGENAME, 1);
    Switches().Set(FO_ENABLEEQUIPLOWERLEV, 1);
    SEquipLowerLevData lowered;
    lowered.m_byLowerLevel = 3;
    // The first record of the list, so it has index 0, which the sword is given below.
    m_Main.ItemState().m_vecEquipLowerLevData.PushBack(lowered);
    CCompItemData* sword = nullptr;
    ASSERT_EQ(m_Main.GetItemAreaMain()->GetItemByIdx(0, sword), 0);
    sword->nLowerLevIdx = 0;
    KEdit* edit = ChatEdit();
    ASSERT_EQ(m_pBackpack->InsertHyperLink(0), 1);
    // The optional parts keep a fixed order: the maker's name, then L with the lowered level 3,
    // then the closing backslash.
    EXPECT_EQ(std::u16string(edit->GetWindowText().View()).substr(118), u"FSmithF;L3\\");
}

}  // namespace
