// An item linked into the chat input: only an input line of the chat or a
// bulletin window takes it, an edit line takes one link, and the link
// carries the item's chat packing (the receiver unpacks the same item) with
// the maker's name when the player has a record for it.
#include <gtest/gtest.h>

#include <string>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "base/OrvansDialogKinds_Npc_Bulletin.h"
#include "base/OrvansDialogKinds_Npc_SimpleBulletin.h"
#include "items/CompItemData.h"
#include "items/PlayerItemState.h"
#include "items/ItemChatLink.h"
#include "pawn/KPlayerBase.h"
#include "ui/KEdit.h"
#include "ui/KItemLinkText.h"
#include "ui/KWindowManager.h"

namespace {

class ItemChatLinkTest : public GameTestFixture {
protected:
    ItemChatLinkTest() {
        UI().Layouts({{8, 16, 16, 64, 16, 8, 8, 8, 8, 0}});
        m_Item.SetItemID(1001);
        m_Item.SetMergeID(7);
        m_Player.m_strName = KBasicString(u"Hero");
        m_MainPlayer.Set(&m_Player);
        KPlayerBase::InstallItemLinkLookups();
    }
    ~ItemChatLinkTest() noexcept override { KItemLinkText::SetPlayerLookups(nullptr, nullptr); }

    KEdit* EditIn(uint16_t kind) {
        KTestDialog* dialog = UI().Dialog(kind, 0, 0, 300, 200, 2);
        auto* edit = static_cast<KEdit*>(dialog->AddClientWindow(u"KEdit", 0, 0, 200, 20, 0, 1));
        edit->SetMaxLength(1000);
        KWindowManager::Instance()->SetFocus(edit);
        return edit;
    }
    // The item the link's packing gives back.
    static uint32_t LinkedItem(const KBasicString& text) {
        KBasicString plain;
        SItemLinkSplitRecord record;
        if (KItemLinkText::Separate(text, plain, record) != KItemLinkText::kLinkDone) return 0;
        uint8_t block[CCompItemData::kChatLinkSize + 2] = {};  // with its closing zero unit
        for (int32_t i = 0; i < SItemLinkSplitRecord::kPackedUnits; ++i) {
            block[2 * i] = uint8_t(record.m_awPackData[i]);
            block[2 * i + 1] = uint8_t(record.m_awPackData[i] >> 8);
        }
        CCompItemData item;
        if (item.UnpackInChat_New3(block, CCompItemData::kChatLinkSize) < 0) return 0;
        return item.GetItemID();
    }

    CCompItemData m_Item;
    KPlayerBase m_Player;
    MainPlayerScope m_MainPlayer;
};

TEST_F(ItemChatLinkTest, OnlyTheChatAndBulletinInputsTakeTheLink) {
    struct Case {
        const char* name;
        uint16_t kind;
        bool taken;
    } const cases[] = {
        {"chat window", uint16_t(eDialog_ChannelSetDlg), true},
        {"bulletin window", uint16_t(eDialog_BulletinDlg), true},
        {"simple bulletin window", uint16_t(eDialog_SimpleBulletinDlg), true},
        {"another window", 0x0110, false},
    };
    KEdit* chatEdit = nullptr;
    for (const Case& c : cases) {
        KEdit* edit = EditIn(c.kind);
        if (!chatEdit) chatEdit = edit;
        EXPECT_EQ(ItemChatLink::InsertIntoFocusedInput(&m_Item), c.taken ? 1 : 0) << c.name;
        const KBasicString text = edit->GetWindowText();
        EXPECT_EQ(text.IsEmpty(), !c.taken) << c.name;
        if (c.taken) EXPECT_EQ(LinkedItem(text), 1001u) << c.name;
    }
    // No focus, an empty item: nothing.
    KEdit* edit = chatEdit;
    edit->SetWindowText(KBasicString(), 0);
    KWindowManager::Instance()->SetFocus(nullptr);
    EXPECT_EQ(ItemChatLink::InsertIntoFocusedInput(&m_Item), 0);
    KWindowManager::Instance()->SetFocus(edit);
    const CCompItemData empty;
    EXPECT_EQ(ItemChatLink::InsertIntoFocusedInput(&empty), 0);
    EXPECT_TRUE(edit->GetWindowText().IsEmpty());
}

TEST_F(ItemChatLinkTest, AnEditLineTakesOneLinkWithTheMakersName) {
    FeatureSwitchScope switches;
    switches.Set(FO_ENABLEFORGENAME, 1);
    SForgeNameData forge;
    std::u16string(u"Smith").copy(forge.m_szName, 5);
    // The record at index 4 of the list (the entries before it are holes).
    m_Player.ItemState().m_vecForgeNameData.resize(4);
    m_Player.ItemState().m_vecForgeNameData.push_back(std::make_unique<SForgeNameData>(forge));
    m_Item.nForgeNameIdx = 4;
    KEdit* edit = EditIn(uint16_t(eDialog_ChannelSetDlg));
    ASSERT_EQ(ItemChatLink::InsertIntoFocusedInput(&m_Item), 1);
    const std::u16string text(edit->GetWindowText().View());
    ASSERT_EQ(text.size(), size_t(2 + 116 + 8 + 1));
    EXPECT_EQ(text.substr(0, 2), u"\\T");
    EXPECT_EQ(text.substr(118), u"FSmithF;\\");
    EXPECT_EQ(ItemChatLink::InsertIntoFocusedInput(&m_Item), 0) << "one link per line";
    EXPECT_EQ(std::u16string(edit->GetWindowText().View()), text);
}

}  // namespace
