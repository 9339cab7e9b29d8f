// The bulletin history window: one paragraph per kept bulletin, the wheel
// within the scroll range, a click on a sender whispering to it, the Shift
// forms that put a name or an item link into the focused input, the close
// button, and the top panel's button toggling it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <string>
#include <vector>

#include "SmallDialogLayouts.h"
#include "GameTestFixture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "EngineTestRenderer.h"
#include "RecordingSoundInterface.h"
#include "activity/KOrvanTopPanel.h"
#include "base/HyperLinkData.h"
#include "base/OrvansDialogKinds_Chat.h"
#include "base/OrvansDialogKinds_Npc_Bulletin.h"
#include "base/OrvansDialogKinds_Npc_SimpleBulletin.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "input/InputManager.h"
#include "items/CompItemData.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "mail/BulletinManager.h"
#include "chat/KOrvanBulletinHistoryDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"

namespace {

std::vector<uint8_t> Bulletin(const std::u16string& sender, const std::u16string& text) {
    std::vector<uint8_t> p(348 + 12 * text.size(), 0);
    p[0] = uint8_t(text.size());
    p[2] = 0xFF;
    for (size_t i = 0; i < sender.size(); ++i) p[8 + 2 * i] = uint8_t(sender[i]);
    for (size_t i = 0; i < text.size(); ++i) p[348 + 12 * i + 2] = uint8_t(text[i]);
    return p;
}

std::string HistoryLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanBulletinHistoryDlg" Width="400" Height="260" CutPicSet="NBULLETIN.BACK" CutPicWidth="64" CutPicHeight="19">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="400" Height="30" CutPicSet="NBULLETIN.TOP"/>)";
    t += R"(<Child Kind="KOrvanRichEditor" X="20" Y="40" Width="340" Height="160" HeightOfRow="16" MaxShowRow="10" MaxLine="40"/>)";
    t += R"(<Child Kind="KScrollBar" X="364" Y="40" Width="16" Height="160"/>)";
    t += R"(<Child Kind="KButton" X="160" Y="220" Width="80" Height="24"/>)";
    return t + "</Dialog></Layout>";
}

class BulletinHistoryWindowTest : public GameTestFixture {
protected:
    BulletinHistoryWindowTest() : m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {}
    KOrvanBulletinHistoryDlg* LoadHistory() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), HistoryLayout());
        if (made.size() != 1) return nullptr;
        made[0]->ShowWindow(eShow_Hide, 0);
        return dynamic_cast<KOrvanBulletinHistoryDlg*>(made[0]);
    }
    KEdit* EditIn(uint16_t kind) {
        KTestDialog* dialog = UI().Dialog(kind, 0, 0, 300, 200, 2);
        auto* edit = static_cast<KEdit*>(dialog->AddClientWindow(u"KEdit", 0, 0, 200, 20, 0, 1));
        edit->SetMaxLength(1000);
        KWindowManager::Instance()->SetFocus(edit);
        return edit;
    }
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
};

// An axe's chat packing as the item makes it: its head, no fields, the
// rest filled with 0xEF; `end` is where the fields end.
std::array<uint8_t, SHyperLinkData::kPackedBytes> AxePacking(int32_t* end = nullptr) {
    CCompItemData axe;
    axe.SetItemID(2003);
    axe.SetCount(1);
    uint8_t block[CCompItemData::kChatLinkSize + 2] = {};
    const int32_t at = axe.PackInChat_New(block, CCompItemData::kChatLinkSize);
    EXPECT_GT(at, 0);
    if (end) *end = at;
    std::array<uint8_t, SHyperLinkData::kPackedBytes> out{};
    std::copy_n(block, out.size(), out.begin());
    return out;
}

// An item link as the text keeps it: the axe's packing, the tail behind its
// fields filled with 0x42 by whoever wrote the link.
SHyperLinkData ItemLink() {
    SHyperLinkData link;
    link.m_wKind = HyperLinkPackedItem;
    int32_t end = 0;
    link.m_abyItemPack = AxePacking(&end);
    std::fill(link.m_abyItemPack.begin() + end, link.m_abyItemPack.end(), uint8_t(0x42));
    link.m_dwItemId = 2003;
    link.m_strText = KBasicString(u"[Axe]");
    return link;
}

// Showing plays the window's show sound, with or without a text view in
// its layout; hiding plays nothing.
void ExpectShowSoundOnly(KWindowManager* manager, const std::string& layout) {
    const std::vector<KDialogBase*> made = LoadLayoutText(manager, layout);
    ASSERT_EQ(made.size(), 1u);
    auto* history = dynamic_cast<KOrvanBulletinHistoryDlg*>(made[0]);
    ASSERT_NE(history, nullptr);
    history->ShowWindow(eShow_Hide, 0);
    history->m_strShowSound = u"SND.HISTORY";
    SoundRequestRecorder sounds;
    history->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(sounds.Requests(), (std::vector<std::string>{"SND.HISTORY"}));
    history->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(sounds.Requests().size(), 1u);
}

TEST_F(BulletinHistoryWindowTest, ShowingPlaysTheShowSound) {
    Singletons().Fresh<KOrvansWindowManager>();
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    ExpectShowSoundOnly(UI().Manager(), HistoryLayout());
}

TEST_F(BulletinHistoryWindowTest, ShowingPlaysTheShowSoundWithoutATextView) {
    Singletons().Fresh<KOrvansWindowManager>();
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    ExpectShowSoundOnly(UI().Manager(),
                        R"(<Layout><Dialog Class="KOrvanBulletinHistoryDlg" Width="400" Height="260">)"
                        R"(<Child Kind="KWindowBase" X="0" Y="0" Width="400" Height="30"/></Dialog></Layout>)");
}

TEST_F(BulletinHistoryWindowTest, TheKeptBulletinsShowAndASenderClickWhispers) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    KOrvansWindowManager::s_pChannelSetDlg =
        static_cast<KOrvanChannelSetDlg*>(UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
    ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), BulletinHistoryDlgLayout());
    ASSERT_EQ(made.size(), 1u);
    auto* window = dynamic_cast<KOrvanBulletinHistoryDlg*>(made[0]);
    ASSERT_NE(window, nullptr);
    window->ShowWindow(eShow_Hide, 0);
    CBulletinManager* bulletins = Singletons().Fresh<CBulletinManager>();
    for (int i = 0; i < 12; ++i) {
        const std::vector<uint8_t> b = Bulletin(u"Bob", u"line " + std::u16string(1, char16_t(u'a' + i)));
        ASSERT_EQ(bulletins->SaveToHistory(b.data(), b.size()), 0);
    }
    window->ShowWindow(eShow_Show, 0);
    ASSERT_NE(window->m_pText, nullptr);
    EXPECT_EQ(window->m_pText->GetLineCount(), 10) << "ten kept, one line each";
    EXPECT_EQ(window->m_pScrollBar->m_nRange, 0);
    EXPECT_EQ(window->OnMouseWheel(-120), 1);
    EXPECT_EQ(window->m_pScrollBar->GetPosition(), 0) << "nothing to scroll";
    // A sender's link: whisper to it.
    SHyperLinkData link;
    link.m_strText = u"[Bob]";
    EXPECT_EQ(window->OnCommand(uint32_t(KOrvanBulletinHistoryDlg::kNameLink) << 16 | 1, intptr_t(&link)), 1);
    EXPECT_EQ(KOrvansWindowManager::s_pChannelSetDlg->GetNowChatType(), 0x50);
    EXPECT_EQ(std::u16string(KOrvansWindowManager::s_pChannelSetDlg->GetWhisperTarget().View()), u"Bob");
    EXPECT_EQ(std::u16string(KOrvanBulletinHistoryDlg::NameOfLink(KBasicString(u"[]")).View()), u"");
    window->OnClose();
    EXPECT_TRUE(window->IsHidden());
    EXPECT_EQ(window->m_pText->GetLineCount(), 0) << "hiding empties the text";
}

TEST_F(BulletinHistoryWindowTest, ShiftPutsTheNameOrTheItemLinkIntoTheFocusedInput) {
    KOrvanBulletinHistoryDlg* window = LoadHistory();
    ASSERT_NE(window, nullptr);
    CInputManager* input = Singletons().Fresh<CInputManager>();
    input->m_byInputState = 0x40;  // Shift held
    const uint32_t nameClick = uint32_t(KOrvanBulletinHistoryDlg::kNameLink) << 16 | 1;
    const uint32_t itemClick = uint32_t(KOrvanBulletinHistoryDlg::kItemLink) << 16 | 1;
    // The sender's name, its brackets dropped.
    KEdit* edit = EditIn(0x0111);
    SHyperLinkData name;
    name.m_strText = u"[Bob]";
    EXPECT_EQ(window->OnCommand(nameClick, intptr_t(&name)), 1);
    EXPECT_EQ(std::u16string(edit->GetWindowText().View()), u"Bob");
    // The item link: only the chat and the bulletin writing windows take it,
    // once per line.
    // The link goes in with the axe's own packing, whatever tail its record
    // carried.
    std::u16string code = u"\\T";
    const std::array<uint8_t, SHyperLinkData::kPackedBytes> packed = AxePacking();
    for (size_t i = 0; i < packed.size(); i += 2) code += char16_t(packed[i] | packed[i + 1] << 8);
    code += u"\\";
    const SHyperLinkData item = ItemLink();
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KEdit* target = EditIn(c.kind);
        EXPECT_EQ(window->OnCommand(itemClick, intptr_t(&item)), 1);
        EXPECT_EQ(std::u16string(target->GetWindowText().View()), c.taken ? code : u"");
        EXPECT_EQ(window->InsertHyperLink(item), 0) << "an edit holding a link takes no second";
        // A packing with a unit 0 inserts nothing.
        target->SetWindowText(KBasicString(), 0);
        SHyperLinkData broken = ItemLink();
        broken.m_abyItemPack[0] = broken.m_abyItemPack[1] = 0;
        EXPECT_EQ(window->InsertHyperLink(broken), 0);
        EXPECT_TRUE(target->GetWindowText().IsEmpty());
    }
    // A link without its data is ignored.
    EXPECT_EQ(window->OnCommand(itemClick, 0), 0);
}

TEST_F(BulletinHistoryWindowTest, TheTopPanelsButtonTogglesTheHistory) {
    KOrvanBulletinHistoryDlg* window = LoadHistory();
    ASSERT_NE(window, nullptr);
    // The panel's first child is its bulletin-history button; its click
    // reaches the panel as sub-command 0.
    std::string t = R"(<Layout><Dialog Class="KOrvanTopPanel" Width="520" Height="24">)";
    t += R"(<Child Kind="KButton" X="490" Y="2" Width="20" Height="20"/>)";
    t += R"(<Child Kind="KButton" X="460" Y="2" Width="20" Height="20"/>)";
    t += "</Dialog></Layout>";
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
    ASSERT_EQ(made.size(), 1u);
    auto* first = dynamic_cast<KButtonBase*>(made[0]->m_vecChild[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_wSubCommand, 0);
    first->OnAction(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_TRUE(window->IsVisible());
    first->OnAction(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_TRUE(window->IsHidden());
}

}  // namespace

TEST_F(BulletinHistoryWindowTest, TheCacheHoldsTheFrameStripAndTheTopPartsPicture) {
    KOrvanBulletinHistoryDlg* history = LoadHistory();
    ASSERT_NE(history, nullptr);
    history->MoveTo(100, 50, 0);
    history->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    history->RenderWindow(KPoint{0, 0}, 0);
    bool starts = false, ends = false;
    bool top = false;
    for (const auto& call : renderer.Calls("DrawTileName")) {
        // Drawn into the cache: window-relative places.
        if (call.text == u"NBULLETIN.BACK" && call.args[2] >= 16 && call.args[3] == 0 &&
            call.args[2] + call.args[4] * call.args[6] <= 136.001 && call.args[5] == 19) {
            starts = starts || call.args[2] == 16;
            ends = ends || std::abs(call.args[2] + call.args[4] * call.args[6] - 136) < 0.01;
        }
        if (call.args[2] == 0 && call.args[3] == 0 && call.args[4] == 400 && call.args[5] == 30) top = true;
    }
    EXPECT_TRUE(starts && ends) << "the strip, 120 x 19 at (16, 0)";
    EXPECT_TRUE(top);
    // The window's picture is the strip alone: never stretched over the window.
    for (const auto& call : renderer.Calls("DrawTileName")) {
        if (call.text != u"NBULLETIN.BACK") continue;
        EXPECT_GE(call.args[2], 16.0);
        EXPECT_LE(call.args[2] + call.args[4] * call.args[6], 136.001);
        EXPECT_LE(call.args[3] + call.args[5] * call.args[7], 19.001);
    }
}


namespace {

// More lines than the ten shown: the bar's range is the lines past ten; the
// wheel moves one line a notch, down to the range at most and up to 0 at
// least, and the text follows the bar.
TEST_F(BulletinHistoryWindowTest, TheWheelScrollsOneLineWithinTheLinesPastTen) {
    KOrvanBulletinHistoryDlg* window = LoadHistory();
    ASSERT_NE(window, nullptr);
    CBulletinManager* bulletins = Singletons().Fresh<CBulletinManager>();
    for (int i = 0; i < 10; ++i) {
        const std::vector<uint8_t> b = Bulletin(u"Bob", std::u16string(1, char16_t(u'a' + i)) + u"\nx\ny");
        ASSERT_EQ(bulletins->SaveToHistory(b.data(), b.size()), 0);
    }
    window->ShowWindow(eShow_Show, 0);
    ASSERT_NE(window->m_pText, nullptr);
    ASSERT_NE(window->m_pScrollBar, nullptr);
    const int32_t lines = window->m_pText->GetLineCount();
    ASSERT_GT(lines, 11) << "each long bulletin takes more than one line";
    const int32_t range = lines - 10;
    EXPECT_EQ(window->m_pScrollBar->m_nRange, range);
    window->m_pScrollBar->SetPosition(0);
    window->OnScrollBarNotify(0);
    EXPECT_EQ(window->OnMouseWheel(0), 1);
    EXPECT_EQ(window->m_pScrollBar->GetPosition(), 0);
    EXPECT_EQ(window->OnMouseWheel(-120), 1);
    EXPECT_EQ(window->m_pScrollBar->GetPosition(), 1);
    EXPECT_EQ(window->m_pText->m_wCurrentPos, 1);
    for (int32_t i = 0; i < range + 3; ++i) window->OnMouseWheel(-120);
    EXPECT_EQ(window->m_pScrollBar->GetPosition(), range) << "not past the range";
    EXPECT_EQ(window->m_pText->m_wCurrentPos, range);
    for (int32_t i = 0; i < range + 3; ++i) window->OnMouseWheel(120);
    EXPECT_EQ(window->m_pScrollBar->GetPosition(), 0) << "not above the first line";
    EXPECT_EQ(window->m_pText->m_wCurrentPos, 0);
}

}  // namespace
