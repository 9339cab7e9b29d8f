// The bulletin writing windows: the colour table, the counters, the send
// message with the server's key, GM mode's command with its terminator
// cell, the two text files (bytes, loading back, a line too long, a bad
// file), and the preview's 10 seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "GameFolderTestSupport.h"
#include "KLogCapture.h"
#include "MessageWriter.h"
#include "PlatformPath.h"
#include "WindowTestSupport.h"
#include "BackPictureTestSupport.h"
#include "base/GamePlaySettings.h"
#include "base/HyperLinkData.h"
#include "base/SocialChatHooks.h"
#include "items/CompItemData.h"
#include "ValueScope.h"
#include "mail/BulletinManager.h"
#include "mail/BulletinWriting.h"
#include "mail/KOrvanBulletinDlg.h"
#include "mail/KOrvanSimpleBulletinDlg.h"
#include "npc/KOrvanGMBroadcastDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KOrvanRichEditorInput.h"

namespace {

// Both layouts begin with these same children: five buttons, then the input. The preview tests
// read m_pButton[4], so five buttons is the least this may make. The input is 96 high with rows of
// 16, which gives the six rows that MaxShowRow and MaxLine name.
std::string Buttons() {
    std::string t;
    for (int i = 0; i < 5; ++i) t += R"(<Child Kind="KButton" X="20" Y="250" Width="80" Height="24"/>)";
    t += R"(<Child Kind="KOrvanRichEditorInput" X="20" Y="150" Width="460" Height="96" HeightOfRow="16" MaxShowRow="6" MaxLine="6"/>)";
    return t;
}

// Puts three combo boxes of eight items behind the shared children. The items get the indices 0 to
// 7, so the colour test can select entry 2 in the first box.
std::string FullLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanBulletinDlg" Width="500" Height="300">)" + Buttons();
    for (int c = 0; c < 3; ++c) {
        t += R"(<Child Kind="KComboBox" X="20" Y="50" Width="120" Height="18">)";
        for (int i = 0; i < 8; ++i) t += R"(<ComboItem Text="c"/>)";
        t += "</Child>";
    }
    return t + "</Dialog></Layout>";
}

std::string SimpleLayout() {
    return R"(<Layout><Dialog Class="KOrvanSimpleBulletinDlg" Width="500" Height="200">)" + Buttons() + "</Dialog></Layout>";
}

// The folder in the game's own path form. FileBytes spells the same folder with forward slashes
// for the scratch tree, so a change here has to be made there too.
KBasicString BulletinFolder() { return KBasicString(u"..\\Game\\Account\\writer"); }

// Keeps the low byte of each unit and stops at the first zero, so it suits plain ASCII
// expectations only; two units that differ just in their high byte come out the same.
std::string Narrow(const KBasicString& text) {
    std::string out;
    for (const char16_t* p = text.c_str(); *p; ++p) out.push_back(char(*p));
    return out;
}

class BulletinWindowsTest : public WalkFixture {
public:
    ~BulletinWindowsTest() noexcept override {}

protected:
    // The scratch tree is a member made before SetUp runs and destroyed after TearDown, so the
    // folders and files of a test lie inside its lifetime.
    BulletinWindowsTest() : m_Tree("bulletinwindows") {}
    void SetUp() override {
        WalkFixture::SetUp();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        // Each line of the simple window's text file begins with the player's name, so the
        // "Newbie," lines in the file tests depend on this value.
        m_pMain->m_strNickName = u"Newbie";
        Singletons().Fresh<CBulletinManager>();
        m_pFull = Load<KOrvanBulletinDlg>(FullLayout());
        m_pSimple = Load<KOrvanSimpleBulletinDlg>(SimpleLayout());
        // A fatal failure here keeps the test body from running, so the tests use both window
        // pointers without checking them again.
        ASSERT_TRUE(m_pFull && m_pSimple);
        ASSERT_TRUE(Platform::CreateGameDirectory(u"..\\Game\\Account"));
        ASSERT_TRUE(Platform::CreateGameDirectory(BulletinFolder().View()));
        // The hook is global, so the earlier pointer is kept for TearDown. The replacement lambda
        // captures nothing, which is what lets it convert to a plain function pointer.
        m_Folder = SGamePlaySettings::s_pfnCharacterFolder;
        SGamePlaySettings::s_pfnCharacterFolder = [] { return BulletinFolder(); };
        // Cleared last, so that messages sent while the windows were loading don't count in a
        // test.
        Sent().Clear();
    }
    void TearDown() override {
        SGamePlaySettings::s_pfnCharacterFolder = m_Folder;
        WalkFixture::TearDown();
    }
    template <class T>
    T* Load(const std::string& layout) {
        // Gives null when the layout makes any number of dialogs other than one, or when the one
        // made is not a T. The window is left hidden, so a test that needs it open has to show it
        // or have the server's answer open it.
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
        if (made.size() != 1) return nullptr;
        made[0]->ShowWindow(eShow_Hide, 0);
        return dynamic_cast<T*>(made[0]);
    }
    // Picks the messages of one main and sub type in the order they were sent, counted since the
    // last Clear. The result holds copies, so it can still be read after the log is cleared.
    std::vector<SSentGameMessage> Of(uint8_t main, uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : Sent().Sent())
            if (m.mainType == main && m.byCmdType == sub) out.push_back(m);
        return out;
    }
    std::vector<uint8_t> FileBytes(const char* name) const {
        return m_Tree.Read(std::string("Game/Account/writer/") + name);
    }
    // Replaces the whole file. The name is widened character by character, so it has to be ASCII.
    // The assertion leaves only this helper; a test that calls it runs on after a failed open.
    void WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
        std::FILE* f = Platform::OpenGameFile((std::u16string(BulletinFolder().View()) + u"\\" +
                                               std::u16string(name, name + std::char_traits<char>::length(name))),
                                              "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Writes each unit low byte first, so 'N' becomes 4E 00. It adds neither a byte order mark nor
    // a closing zero; the tests put those in where a file has them.
    static std::vector<uint8_t> Utf16(const std::u16string& text) {
        std::vector<uint8_t> out;
        for (char16_t c : text) out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8)});
        return out;
    }
    std::string Text(KOrvanRichEditorInput* input) {
        KBasicString text;
        input->GetPureTextContent(text);
        return Narrow(text);
    }

    ScratchGameTree m_Tree;
    // Holds the folder hook between SetUp and TearDown.
    KBasicString (*m_Folder)() = nullptr;
    // The fixture never deletes the two windows; they are loaded through the window manager.
    KOrvanBulletinDlg* m_pFull = nullptr;
    KOrvanSimpleBulletinDlg* m_pSimple = nullptr;
};

TEST_F(BulletinWindowsTest, TheColourBoxAndTheCounters) {
    using namespace bulletin_writing;
    // The table packs red in the top byte and alpha in the lowest: entry 2, 0x0080FFFF, is red 0,
    // green 0x80, blue 0xFF, alpha 0xFF. The indices 8 and -1 lie outside the eight entries and
    // give white, as entry 0 does.
    const struct {
        int32_t entry;
        uint32_t rgba;
    } colours[] = {{0, 0xFFFFFFFFu}, {1, 0x0000FFFFu}, {2, 0x0080FFFFu}, {7, 0xFF00FFFFu}, {8, 0xFFFFFFFFu}, {-1, 0xFFFFFFFFu}};
    for (const auto& c : colours) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(ColourOfEntry(c.entry), c.rgba);
    }
    // KColor takes alpha first, so the lowest byte of the packed value moves to the front.
    EXPECT_EQ(ToColour(0x0080FFFFu), KColor(0xFF, 0x00, 0x80, 0xFF));
    EXPECT_EQ(BlinkOfEntry(2), 2);
    EXPECT_EQ(BlinkOfEntry(3), 0);
    // The colour box's entry 2 colours the selected characters.
    m_pFull->ShowWindow(eShow_Show, 0);
    m_pFull->m_pInput->OnChar(u"ab");
    // The selection comes before the change of the combo box, because the colour goes to the
    // characters selected at that moment.
    m_pFull->m_pInput->SetSelectedWords(1);
    m_pFull->m_pCombo[0]->SetCurSel(2, 1);
    KVector<SColorTextChar> cells;
    m_pFull->m_pInput->GetNoNewLineContent(cells);
    ASSERT_EQ(cells.Count(), 2);
    EXPECT_EQ(cells[0].m_Color, KColor(0xFF, 0x00, 0x80, 0xFF));
    // Counters stop at their limits.
    const struct {
        int32_t length;
        const char* full;
        const char* simple;
    } counters[] = {{0, "0 / 100", "0 / 80"}, {79, "79 / 100", "79 / 80"}, {120, "100 / 100", "80 / 80"}};
    // The length goes straight to OnCommand without any typing, so values the input might not
    // reach can be tried. 79 is below both limits and shows unchanged; 120 is beyond both and
    // shows as 100 and 80.
    for (const auto& c : counters) {
        SCOPED_TRACE(c.length);
        m_pFull->OnCommand(KRichEditorInput::kNotifyLength, c.length);
        m_pSimple->OnCommand(KRichEditorInput::kNotifyLength, c.length);
        EXPECT_EQ(Narrow(m_pFull->m_strCounter), c.full);
        EXPECT_EQ(Narrow(m_pSimple->m_strCounter), c.simple);
    }
}

TEST_F(BulletinWindowsTest, TheServersKeyOpensTheWindowAndGoesBackWithTheBulletin) {
    CMessageWriter answer;
    answer.WriteU8(0);
    answer.WriteU8(1);
    answer.WriteZeros(2);
    // Four different bytes make the order visible: the key is expected back as 4, 3, 2, 1.
    answer.WriteU32(0x01020304);
    ASSERT_EQ(Dispatch(30, 1, answer), 0);
    ASSERT_TRUE(m_pFull->IsVisible());
    m_pFull->m_pInput->OnChar(u"Hi");
    m_pFull->OnBtnSend();
    const auto sent = Of(30, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, 3);
    const std::vector<uint8_t>& p = sent[0].payload;
    // The message is a head of 316 bytes and 12 bytes for each cell, so two characters make 340.
    ASSERT_EQ(p.size(), 316u + 2 * 12);
    // The kind from the answer, 255 in the link position because no item is linked, 2 for the two
    // typed cells, a zero, then the key low byte first.
    EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 8), (std::vector<uint8_t>{1, 255, 2, 0, 4, 3, 2, 1}));
    // The character lies 2 bytes into its cell, which puts 'H' at 318 and 'i' at 330.
    EXPECT_EQ(p[316 + 2], 'H');
    EXPECT_EQ(p[316 + 12 + 2], 'i');
    EXPECT_TRUE(m_pFull->IsHidden());
    // A key serves one bulletin: after the send the field is back to all ones.
    EXPECT_EQ(m_pFull->m_dwBulletinKey, 0xFFFFFFFFu);
    // Cancel sends the key back (30/4).
    ASSERT_EQ(Dispatch(30, 1, answer), 0);
    m_pFull->OnCancel();
    // The log has not been cleared since the first send, so finding exactly one 30/4 also shows
    // that closing after a send gives no key back.
    EXPECT_EQ(Of(30, 4), (std::vector<SSentGameMessage>{{3, 30, 4, {4, 3, 2, 1}}}));
    // An empty text sends nothing.
    Sent().Clear();
    ASSERT_EQ(Dispatch(30, 1, answer), 0);
    m_pFull->OnBtnSend();
    EXPECT_TRUE(Of(30, 2).empty());
}

TEST_F(BulletinWindowsTest, GMModeSendsTheCellsAndATerminatorAsCommandThree) {
    m_pFull->ShowWindow(eShow_Show, 0);
    m_pFull->SetGMMode(1);
    m_pFull->m_pInput->ClearContent();
    m_pFull->m_pInput->OnChar(u"Go");
    m_pFull->OnBtnSend();
    EXPECT_TRUE(Of(30, 2).empty());
    const auto sent = Of(70, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, 2);
    const std::vector<uint8_t>& p = sent[0].payload;
    // Here the head is 76 bytes long. "Go" and the terminator make three cells, so at least 112
    // bytes are needed.
    ASSERT_GE(p.size(), 76u + 3 * 12);
    EXPECT_EQ(p[3], 3) << "n + 1 cells";
    EXPECT_EQ(p[4] | p[5] << 8, 3) << "GM command 3";
    // The terminator follows the two typed cells, at 76 + 24 = 100. Within a cell the character is
    // at 2, the width at 4 and the colour at 8.
    const uint8_t* last = p.data() + 76 + 2 * 12;
    EXPECT_EQ(last[2] | last[3] << 8, 0);
    float width = 0;
    // Copied rather than read through a float pointer, since the byte buffer promises neither the
    // type nor the alignment of a float.
    std::memcpy(&width, last + 4, 4);
    EXPECT_EQ(width, 16.0f);
    EXPECT_EQ(std::vector<uint8_t>(last + 8, last + 12), (std::vector<uint8_t>{255, 255, 255, 255}));
    // One send ends GM mode, so the next bulletin from this window is an ordinary one.
    EXPECT_EQ(m_pFull->m_bGMMode, 0);
    EXPECT_TRUE(m_pFull->IsHidden());
}

TEST_F(BulletinWindowsTest, TheTextFilesHoldTheirBytesAndLoadBack) {
    m_pFull->ShowWindow(eShow_Show, 0);
    m_pFull->m_pInput->OnChar(u"ab");
    m_pFull->OnBtnSaveText();
    // A byte order mark, each character low byte first, and a zero unit at the end.
    EXPECT_EQ(FileBytes("BulletinText.txt"), (std::vector<uint8_t>{0xFF, 0xFE, 'a', 0, 'b', 0, 0, 0}));
    // No temporary file may remain beside the text once the save is done.
    EXPECT_FALSE(m_Tree.Exists("Game/Account/writer/BulletinText.txt.tmp"));
    // Emptied first, so the text found afterwards can only have come from the file.
    m_pFull->m_pInput->ClearContent();
    m_pFull->OnBtnLoadText();
    EXPECT_EQ(Text(m_pFull->m_pInput), "ab\n") << "each line is typed and ended with Enter";

    m_pSimple->ShowWindow(eShow_Show, 0);
    m_pSimple->m_pInput->OnChar(u"cd");
    m_pSimple->OnBtnSaveText();
    // This file differs from the full window's: the player's name and a comma stand before the
    // text, and there is no byte order mark.
    std::vector<uint8_t> simple = Utf16(u"Newbie,cd");
    simple.insert(simple.end(), {0, 0});
    EXPECT_EQ(FileBytes("SimpleBulletinText.txt"), simple);
    m_pSimple->m_pInput->ClearContent();
    m_pSimple->OnBtnLoadText();
    // Unlike the full window's loading, this one adds no Enter behind the text.
    EXPECT_EQ(Text(m_pSimple->m_pInput), "cd");
    // Another player's line is skipped; a line without two parts ends the file.
    std::vector<uint8_t> mixed = Utf16(u"Other,xx\nNewbie,ok\nbroken\nNewbie,late\n");
    // "Other,xx" belongs to someone else, "ok" is loaded, and "broken" has no comma, so reading
    // ends there and "late" is never reached. The input still holds "cd" at this point, so the
    // result "ok" also shows that loading replaces the text.
    WriteFile("SimpleBulletinText.txt", mixed);
    m_pSimple->OnBtnLoadText();
    EXPECT_EQ(Text(m_pSimple->m_pInput), "ok");
    // An empty part is a part: "Newbie," types nothing and ",x" is no one's
    // line; the loading goes on to the player's text.
    WriteFile("SimpleBulletinText.txt", Utf16(u"Newbie,\n,x\nNewbie,on\n"));
    m_pSimple->OnBtnLoadText();
    EXPECT_EQ(Text(m_pSimple->m_pInput), "on");
}

TEST_F(BulletinWindowsTest, LoadingStopsAtALineTooLong) {
    m_pFull->ShowWindow(eShow_Show, 0);
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    // The 200 characters go past the limit of 127 units that the log message names. "three" stands
    // behind them to show that reading ends at the long line and does not skip over it.
    const std::vector<uint8_t> first = Utf16(u"one\r\n"), longLine = Utf16(std::u16string(200, u'z') + u"\r\nthree");
    bytes.insert(bytes.end(), first.begin(), first.end());
    bytes.insert(bytes.end(), longLine.begin(), longLine.end());
    WriteFile("BulletinText.txt", bytes);
    KLogCapture log;
    m_pFull->OnBtnLoadText();
    EXPECT_EQ(Text(m_pFull->m_pInput), "one\n");
    EXPECT_TRUE(log.Contains(u"longer than 127 units"));
    // No file: nothing changes.
    std::remove(m_Tree.Path("Game/Account/writer/BulletinText.txt").string().c_str());
    // Typed behind the text already loaded, so "one\nk" proves that a missing file neither clears
    // nor replaces what is in the input.
    m_pFull->m_pInput->OnChar(u"k");
    m_pFull->OnBtnLoadText();
    EXPECT_EQ(Text(m_pFull->m_pInput), "one\nk");
}

TEST_F(BulletinWindowsTest, ThePreviewEndsAfterTenSeconds) {
    m_pFull->ShowWindow(eShow_Show, 0);
    m_pFull->m_pInput->OnChar(u"Look");
    m_pFull->OnBtnPreview();
    EXPECT_EQ(CBulletinManager::Instance()->IsPreview(), 1);
    EXPECT_EQ(m_pFull->m_pButton[4]->m_nButtonState, eButtonState_Disabled);
    // The time adds up over the ticks: 6.0 + 3.9 = 9.9 seconds still runs, and 0.2 more makes 10.1
    // and ends the preview.
    m_pFull->TickWindow(nullptr, 6.0);
    m_pFull->TickWindow(nullptr, 3.9);
    EXPECT_EQ(CBulletinManager::Instance()->IsPreview(), 1);
    m_pFull->TickWindow(nullptr, 0.2);
    EXPECT_EQ(CBulletinManager::Instance()->IsPreview(), 0);
    EXPECT_EQ(m_pFull->m_pButton[4]->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(m_pFull->m_bPreviewLock, 0);
    // A name too long for the record: no preview.
    m_pMain->m_strNickName = u"ANameOfSeventeenX";
    // The name has 17 characters. The first preview has already ended, so a 0 after this call
    // means that no new one began.
    m_pFull->OnBtnPreview();
    EXPECT_EQ(CBulletinManager::Instance()->IsPreview(), 0);
}

// A game master's preview plays on the GM broadcast window, shown, as a
// preview of the typed cells; the top panel's preview is not started.
// Without that window it falls back to the top panel.
TEST_F(BulletinWindowsTest, AGameMastersPreviewPlaysOnTheBroadcastWindow) {
    m_pFull->ShowWindow(eShow_Show, 0);
    m_pFull->SetGMMode(1);
    m_pFull->m_pInput->OnChar(u"Hi");
    m_pFull->OnBtnPreview();
    EXPECT_EQ(CBulletinManager::Instance()->IsPreview(), 1) << "no broadcast window: the top panel";
    // Ends the first preview. Without this the later check that the top panel is not playing would
    // see the old one.
    m_pFull->ResetData();

    auto* broadcast = static_cast<KOrvanGMBroadcastDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanGMBroadcastDlg", 0, 0, 600, 40, 2, 0, 1));
    ASSERT_NE(broadcast, nullptr);
    // Hidden on purpose, so that finding it shown below can only be the work of the preview.
    broadcast->ShowWindow(eShow_Hide, 0);
    m_pFull->SetGMMode(1);
    m_pFull->m_pInput->OnChar(u"Hi");
    m_pFull->OnBtnPreview();
    EXPECT_FALSE(broadcast->IsHidden());
    ASSERT_EQ(broadcast->Messages().size(), 1u);
    EXPECT_EQ(broadcast->Messages()[0].preview, 1);
    EXPECT_EQ(broadcast->Messages()[0].kind, 0);
    // Two cells for "Hi": the preview counts no terminator, while a GM send counts one cell more
    // than was typed.
    EXPECT_EQ(broadcast->Messages()[0].count, 2);
    EXPECT_EQ(CBulletinManager::Instance()->IsPreview(), 0);
    // The top panel's preview disables this button for its ten seconds; here it stays usable and
    // no lock is set.
    EXPECT_EQ(m_pFull->m_pButton[4]->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(m_pFull->m_bPreviewLock, 0);
    EXPECT_TRUE(Of(30, 2).empty());
}

}  // namespace

namespace {

// A sword's chat packing as the item makes it: its head, no fields, the
// rest of the 232 bytes filled with 0xEF; `end` is where the fields end.
std::array<uint8_t, SHyperLinkData::kPackedBytes> SwordPacking(int32_t* end = nullptr) {
    CCompItemData sword;
    sword.SetItemID(2002);
    sword.SetCount(1);
    // Two bytes longer than the size given to the packing call.
    uint8_t block[CCompItemData::kChatLinkSize + 2] = {};
    const int32_t at = sword.PackInChat_New(block, CCompItemData::kChatLinkSize);
    // The function returns a value, so it can't use a fatal assertion; a failed packing is
    // reported and the copy still runs.
    EXPECT_GT(at, 0);
    if (end) *end = at;
    std::array<uint8_t, SHyperLinkData::kPackedBytes> out{};
    std::copy_n(block, out.size(), out.begin());
    return out;
}

// An item link record as the input keeps it: the sword's packing, the tail
// behind its fields filled with 0x41 by whoever wrote the link.
SHyperLinkData PackedLink() {
    SHyperLinkData link;
    link.m_wKind = HyperLinkPackedItem;
    int32_t end = 0;
    link.m_abyItemPack = SwordPacking(&end);
    // SwordPacking leaves 0xEF in this tail and LinkCode keeps that. A window that merely copied
    // the record would therefore send 0x41 and fail the comparison; it has to pack the item anew.
    std::fill(link.m_abyItemPack.begin() + end, link.m_abyItemPack.end(), uint8_t(0x41));
    link.m_dwItemId = 2002;
    link.m_strText = KBasicString(u"[Sword]");
    return link;
}

// The link text of the sword: its own packing, whatever tail the record
// carried.
std::u16string LinkCode() {
    const std::array<uint8_t, SHyperLinkData::kPackedBytes> packed = SwordPacking();
    std::u16string code = u"\\T";
    for (size_t i = 0; i < packed.size(); i += 2) code += char16_t(packed[i] | packed[i + 1] << 8);
    return code + u"\\";
}

std::u16string UnitsAt(const std::vector<uint8_t>& bytes, size_t at, size_t most) {
    std::u16string out;
    // Ends at a zero unit, after 'most' units or at the end of the bytes, whichever comes first.
    // Testing i + 1 keeps a single odd byte at the end from being read as half a unit.
    for (size_t i = at; i + 1 < bytes.size() && out.size() < most; i += 2) {
        const char16_t unit = char16_t(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0) break;
        out += unit;
    }
    return out;
}

}  // namespace

TEST_F(BulletinWindowsTest, AnItemLinkGoesOutWithItsCellAndText) {
    using namespace bulletin_writing;
    const struct {
        const char* name;
        int32_t linkCell;
        bool zeroUnit;
        bool noItem;
        uint8_t position;
    } cases[] = {
        {"the link's cell", 1, false, false, 1},
        {"a cell past the text", 5, false, false, kNoLink},
        {"a packing with a unit 0", 1, true, false, kNoLink},
        {"a packing that unpacks to no item", 1, false, true, kNoLink},
    };
    // The cases share one window, so each also depends on the one before having left no text or
    // link behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sent().Clear();
        m_pFull->ShowWindow(eShow_Show, 0);
        m_pFull->m_dwBulletinKey = 7;
        m_pFull->m_pInput->OnChar(u"Hi");
        m_pFull->m_pInput->m_HyperLink = PackedLink();
        // A reference to the input's own record, so the changes below reach what the window sends.
        std::array<uint8_t, SHyperLinkData::kPackedBytes>& pack = m_pFull->m_pInput->m_HyperLink.m_abyItemPack;
        // A zero unit would end the link text in the middle, so such a packing is expected to go
        // out as no link at all.
        if (c.zeroUnit) pack[10] = pack[11] = 0;
        // One field of a kind no item has.
        if (c.noItem) {
            pack[8] = 2;
            pack[9] = 0x63;
        }
        // "Hi" fills the cells 0 and 1, so 1 is the last valid position and 5 lies past the text.
        CBulletinManager::Instance()->SetHyperLinkIndex(c.linkCell);
        m_pFull->OnBtnSend();
        const auto sent = Of(30, 2);
        // The bulletin goes out in every case; a link that can't be used is dropped without
        // stopping the text.
        ASSERT_EQ(sent.size(), 1u);
        const std::vector<uint8_t>& p = sent[0].payload;
        ASSERT_EQ(p.size(), 316u + 2 * 12);
        EXPECT_EQ(p[1], c.position);
        // The link field starts at byte 8 and 154 units take 308 bytes, so it ends at 316, just
        // where the cells begin. That is why the size is the same with and without a link.
        EXPECT_EQ(UnitsAt(p, 8, 154), c.position == kNoLink ? std::u16string() : LinkCode());
        // Sending emptied the input and its link: the next bulletin has none.
        EXPECT_FALSE(m_pFull->m_pInput->HasItemLink());
        EXPECT_EQ(CBulletinManager::Instance()->GetHyperLinkIndex(), -1);
    }
    // The preview record carries the same link at its link field.
    KVector<SColorTextChar> cells;
    cells.PushBack(SColorTextChar());
    cells.PushBack(SColorTextChar());
    const std::vector<uint8_t> record = PreviewRecord(cells, 1, KBasicString(LinkCode()));
    ASSERT_GT(record.size(), 348u);
    EXPECT_EQ(record[2], 1);
    // In this record the field starts at 42; 153 units take 306 bytes and end at 348, where its
    // cells begin.
    EXPECT_EQ(UnitsAt(record, 42, 153), LinkCode());
    // The simple window composes it as well.
    Sent().Clear();
    m_pSimple->ShowWindow(eShow_Show, 0);
    m_pSimple->m_pInput->OnChar(u"Yo");
    m_pSimple->m_pInput->m_HyperLink = PackedLink();
    CBulletinManager::Instance()->SetHyperLinkIndex(0);
    m_pSimple->OnBtnSend();
    const auto simple = Of(30, 2);
    ASSERT_EQ(simple.size(), 1u);
    EXPECT_EQ(simple[0].payload[0], 2);
    // Position 0 is a real cell, the first one; no link is told by kNoLink and not by zero.
    EXPECT_EQ(simple[0].payload[1], 0);
    EXPECT_EQ(UnitsAt(simple[0].payload, 8, 154), LinkCode());
}

namespace {
// Reports whether it masked anything and leaves 'out' untouched when it did not. Only the first
// "Bad" is replaced: "a Bad day" gives "a *** day".
bool MaskBad(const KBasicString& text, KBasicString& out) {
    std::u16string t(text.View());
    const size_t at = t.find(u"Bad");
    if (at == std::u16string::npos) return false;
    t.replace(at, 3, u"***");
    out = KBasicString(std::u16string_view(t));
    return true;
}
}  // namespace

TEST_F(BulletinWindowsTest, AForbiddenWordSendsAndPreviewsNothingAndKeepsTheText) {
    ValueScope<bool (*)(const KBasicString&, KBasicString&)> mask(SSocialChatHooks::s_pfnMaskForbiddenChatWords, &MaskBad);
    struct SCase {
        const char* what;
        bool simple;
        bool preview;
    };
    const SCase cases[] = {{"full, send", false, false}, {"full, preview", false, true}, {"simple, send", true, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cast gives both branches a common pointer type; the two window classes don't convert
        // to each other.
        KDialogBase* window = c.simple ? static_cast<KDialogBase*>(m_pSimple) : m_pFull;
        KOrvanRichEditorInput* input = c.simple ? m_pSimple->m_pInput : m_pFull->m_pInput;
        window->ShowWindow(eShow_Show, 0);
        input->OnChar(u"a Bad day");
        Sent().Clear();
        if (c.preview)
            m_pFull->OnBtnPreview();
        else if (c.simple)
            m_pSimple->OnBtnSend();
        else
            m_pFull->OnBtnSend();
        EXPECT_TRUE(Of(30, 2).empty());
        EXPECT_EQ(CBulletinManager::Instance()->IsPreview(), 0);
        EXPECT_FALSE(window->IsHidden());
        // The original words, not the masked ones, have to remain, so the player can correct them.
        EXPECT_EQ(Text(input), "a Bad day");
        // Hiding also empties the input. The second case types into the same full window and
        // expects its text alone.
        window->ShowWindow(eShow_Hide, 0);
    }
    // In GM mode the words are not checked.
    m_pFull->ShowWindow(eShow_Show, 0);
    m_pFull->SetGMMode(1);
    m_pFull->m_pInput->ClearContent();
    m_pFull->m_pInput->OnChar(u"Bad");
    m_pFull->OnBtnSend();
    // The mask is still in place here, so a send with "Bad" in it shows that GM mode goes past the
    // check.
    EXPECT_EQ(Of(70, 0).size(), 1u);
}

TEST_F(BulletinWindowsTest, EveryPreviewCellStartsInOpaqueBlack) {
    using namespace bulletin_writing;
    KVector<SColorTextChar> cells;
    SColorTextChar red;
    red.m_wChar = u'R';
    red.m_Color = KColor(0xFF, 0xFF, 0x00, 0x00);
    cells.PushBack(red);
    const std::vector<uint8_t> record = PreviewRecord(cells, kNoLink);
    // The record always has room for 513 cells, whatever the text: 348 + 12 * 513 = 6504 bytes.
    ASSERT_EQ(record.size(), 348u + 12 * 513);
    // The used cell carries its colour (alpha, red, green, blue); every
    // other cell alpha 255 and black.
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 356, record.begin() + 360), (std::vector<uint8_t>{0xFF, 0xFF, 0, 0}));
    // The first two unused cells and the last one. For 512 the colour starts at 348 + 6144 + 8 =
    // 6500 and fills the last four bytes of the record.
    for (int i : {1, 2, 512}) {
        SCOPED_TRACE(i);
        const size_t at = 348 + 12 * size_t(i) + 8;
        EXPECT_EQ(std::vector<uint8_t>(record.begin() + at, record.begin() + at + 4), (std::vector<uint8_t>{0xFF, 0, 0, 0}));
    }
}

TEST_F(BulletinWindowsTest, AWindowHiddenWithoutSendingOpensCleanForTheNextAnswer) {
    // The server's answer to a bulletin request: the window of the kind, with its key.
    auto open = [this](uint8_t kind, uint32_t key) {
        CMessageWriter w;
        w.WriteU8(0);
        w.WriteU8(kind);
        w.WriteZeros(2);
        w.WriteU32(key);
        return Dispatch(30, 1, w);
    };
    // A game master's broadcast window, closed without sending.
    m_pFull->ShowWindow(eShow_Show, 0);
    m_pFull->SetGMMode(1);
    // Hiding alone has to drop GM mode; nothing else resets the window before the next answer
    // arrives.
    m_pFull->ShowWindow(eShow_Hide, 0);
    // The player's own bulletin: an ordinary one, not a GM command.
    ASSERT_EQ(open(1, 7), 0);
    EXPECT_EQ(m_pFull->m_bGMMode, 0);
    m_pFull->m_pInput->OnChar(u"Hi");
    m_pFull->OnBtnSend();
    EXPECT_TRUE(Of(70, 0).empty());
    auto sent = Of(30, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload[0], 1) << "bulletin kind";
    // Byte 4 is the lowest byte of the key, which is enough to tell the small keys of this test
    // apart.
    EXPECT_EQ(sent[0].payload[4], 7) << "the new key";

    // A kind-3 opening closed without sending, then a kind-1 opening.
    Sent().Clear();
    ASSERT_EQ(open(3, 8), 0);
    m_pFull->ShowWindow(eShow_Hide, 0);
    ASSERT_EQ(open(1, 9), 0);
    m_pFull->m_pInput->OnChar(u"Hi");
    m_pFull->OnBtnSend();
    sent = Of(30, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload[0], 1) << "no kind 3 left from the hidden opening";
    EXPECT_EQ(sent[0].payload[4], 9);
}

// The counter is drawn every frame over the cached back picture and under
// the children (the input's text here), white at size 14: the full window's
// right-aligned at x 407, y 132, the simple window's from x 350, y 138.
TEST_F(BulletinWindowsTest, TheCounterLiesOverTheCacheAndUnderTheChildren) {
    EngineTestRenderer renderer;
    struct Case {
        KDialogBase* window;
        KOrvanRichEditorInput* input;
        std::u16string counter;
        bool rightAligned;
        double x, y;
    } const cases[] = {{m_pFull, m_pFull->m_pInput, u"2 / 100", true, 407, 132},
                       {m_pSimple, m_pSimple->m_pInput, u"2 / 80", false, 350, 138}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.counter.begin(), c.counter.end()));
        // Moved away from the origin, so the expected places are the window's corner plus the
        // offset: x 100 + 407 less the text width, y 50 + 132 for the full window.
        c.window->MoveTo(100, 50, 0);
        c.window->ShowWindow(eShow_Show, 0);
        c.input->OnChar(u"Hi");
        // The second frame can use the picture cached by the first, and the counter still has to
        // be drawn in it.
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            // The indices compared below are places in the call list, so the list must hold this
            // frame alone.
            renderer.ClearCalls();
            c.window->RenderWindow(KPoint{0, 0}, 0);
            const int64_t cache = CallIndex(renderer, "DrawTileTexture");
            const int64_t counter = CallIndex(renderer, "DrawText", c.counter);
            const int64_t child = CallIndex(renderer, "DrawText", u"Hi");
            ASSERT_GE(cache, 0);
            ASSERT_GE(counter, 0) << "drawn on every frame";
            ASSERT_GE(child, 0);
            EXPECT_GT(counter, cache) << "over the cached picture";
            EXPECT_LT(counter, child) << "under the children";
            const RecordingRenderInterface::Call& call = renderer.m_vecCalls[size_t(counter)];
            // The width is cut to one byte before it is subtracted, so a text 300 wide would count
            // as 44.
            const double width = c.rightAligned ? double(uint8_t(renderer.CalcTextWidth(c.counter.c_str(), 14, 0))) : 0.0;
            EXPECT_EQ(call.args[0], 100 + c.x - width);
            EXPECT_EQ(call.args[1], 50 + c.y);
            EXPECT_EQ(uint32_t(call.args[2]), 0xFFFFFFFFu) << "white";
            EXPECT_EQ(call.args[5], 14.0);
        }
        c.window->ShowWindow(eShow_Hide, 0);
    }
}
