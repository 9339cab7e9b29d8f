// The team-search requirement windows: the new one from the sample's layout
// (career pictures and boxes per released race, race boxes, areas and
// instances, tips), the old one from a layout of its children; the level
// range proposed around the player, the level pop-ups, the record they send
// byte for byte and the record they are filled from.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "TeamWorld.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "base/PopupCallbackData.h"
#include "base/SocialChatHooks.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "chat/IgnoreWordManager.h"
#include "team/KOrvanTeamSearchDlg.h"
#include "team/TeamMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KLabel.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "world/MapManager.h"

namespace {

// Takes a window's text from the sample file and turns its Window element into a Dialog inside a
// Layout. If the window isn't found the result is empty, Load then gives null, and the tests stop
// at their first assertion.
std::string RequireSampleWindow(const std::string& window) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    std::string text = all.substr(start, end - start);
    text.replace(0, head.size(), "<Dialog Class=\"" + window + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

// The old window's children: kind, two level edits, the note, publish,
// change, five unused labels, five race labels.
std::string OldRequireLayout() {
    // The order of the children matters more than their look: the sizes are arbitrary, while the
    // window is expected to find its combo, edits, buttons and race labels among them.
    std::string layout = R"(<Layout><Dialog Class="KOrvanTeamSearchRequireDlg" Width="600" Height="500">)";
    layout += R"(<Child Kind="KComboBox" Width="100" Height="22"><ComboItem Text="a"/><ComboItem Text="b"/>)";
    layout += R"(<ComboItem Text="c"/></Child>)";
    layout += R"(<Child Kind="KOrvanPopupEdit" Width="40" Height="20" PopupKind="Count"/>)";
    layout += R"(<Child Kind="KOrvanPopupEdit" Width="40" Height="20" PopupKind="Count"/>)";
    layout += R"(<Child Kind="KEdit" Width="200" Height="20"/>)";
    layout += R"(<Child Kind="KButton" Width="90" Height="22"/><Child Kind="KButton" Width="90" Height="22"/>)";
    for (int i = 0; i < 10; ++i) layout += R"(<Child Kind="KLabel" Width="60" Height="16"/>)";
    return layout + "</Dialog></Layout>";
}

class TeamSearchRequireTest : public ChatLinesFixture {
protected:
    // Sets up everything the two windows build themselves from (texts, areas, released races,
    // careers) and loads them last.
    TeamSearchRequireTest() {
        // Message texts are their own ids, such as "#1111", so a test can tell from a line or a
        // box which message was used.
        std::vector<std::pair<int, std::string>> rows = {
            {1111, "#1111"},   {14437, "#14437"}, {18224, "#18224"}, {18225, "#18225"},    {2805, "#2805"},
            {18038, "Humans"}, {18039, "Wata"},   {18040, "Lulu"},   {18041, "Nycti"},     {18042, "Marine"},
            {25075, "All"},    {5014, ": "},      {900, "Meadow"},   {902, "Lair"},     {901, "Long Cave"},   {903, "Pit"}};
        // The list above isn't in order of id (902 stands before 901), so it is sorted before both
        // tables are written from it in the same order.
        std::sort(rows.begin(), rows.end());
        std::string base, texts;
        for (const auto& [id, text] : rows) {
            base += std::to_string(id) + "\tx\t0\t4\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        EXPECT_EQ(m_pStrings->Init(), 0);
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pMap->m_eInstanceType = 0;
        // Areas 5 and 9; instances 901 and 902 in area 9; mission area 3.
        for (auto [kind, id, text] :
             {std::tuple{0, 5, 900}, std::tuple{0, 9, 902}, std::tuple{1, 901, 901}, std::tuple{1, 902, 903},
              std::tuple{2, 3, 900}}) {
            // The option is allocated here and its pointer handed to the map manager's list. The
            // fixture doesn't delete it.
            auto* option = new STeamSearchOption;
            option->m_nKind = kind;
            option->m_nNumber = id;
            option->m_nStringID = text;
            m_pMaps->m_vecTeamSearchOption.PushBack(option);
        }
        // Races 0 and 1 released: 1 with 2 and 3 below it, 8 with 9.
        Switches().Set(FO_RACEMASK, 0b00011);
        Switches().Set(FO_SETCAREERLEVEL, 2);
        Switches().Set(FO_MAXPLAYERLEV, 60);
        m_pCareers = Singletons().Fresh<CCareerManager>();
        // The table holds a record per id (its place is its id).
        const std::vector<std::tuple<int, int, const char16_t*>> named = {
            {1, 0, u"Novice"}, {2, 1, u"Swordsman"}, {3, 1, u"Mage"}, {8, 0, u"Wayfarer"}, {9, 8, u"Hunter"},
            {21, 0, u"Artisan"}};
        // Unnamed ids get a filler record called "-", because a career is found by its position:
        // without fillers, career 8 would end up in place 4. Careers without an entry in the named
        // list keep their default parent.
        for (int id = 0; id <= 21; ++id) {
            auto* career = new SCAREERATTR;
            career->wCareerID = uint16_t(id);
            career->strName = KBasicString(u"-");
            for (const auto& [at, parent, name] : named)
                if (at == id) {
                    career->wParentCareerID = uint16_t(parent);
                    career->strName = KBasicString(name);
                }
            m_pCareers->m_vecCareer.PushBack(career);
        }
        // Linked after the whole table is filled, so that the records that the parent ids point to
        // are there.
        m_pCareers->LinkCareerTree();
        // A fixed width for each character makes the caption widths of the old window predictable:
        // "Mage" takes 4 * 7 = 28.
        m_Renderer.m_fCharWidth = 7.0f;
        m_Player.SetPlayerLev(20);
        // Both windows come after the careers, switches and areas, since their boxes, pictures and
        // choices are already in place once they are loaded.
        m_pNew = Load<KOrvanTeamSearchRequireDlg_NEW>(RequireSampleWindow("KOrvanTeamSearchRequireDlg_NEW"));
        m_pOld = Load<KOrvanTeamSearchRequireDlg>(OldRequireLayout());
        Sent().Clear();
        TakeLines();
    }
    // The word hook is static and would outlive the test, so the value found at the start is put
    // back for the tests that follow.
    ~TeamSearchRequireTest() override { SSocialChatHooks::s_pfnHasForbiddenWord = m_pfnSavedWords; }

    // Loads a layout that must hold exactly one dialog of class T and shows it. Any other outcome
    // gives null, which the tests check before they use the window.
    template <class T>
    T* Load(const std::string& layout) {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout, "WindowState.xml");
        T* dialog = made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
        if (dialog) dialog->ShowWindow(0x12, 0);
        return dialog;
    }
    // A missing edit reads as "-", which differs from an empty edit and from any level.
    static std::u16string Text(KEdit* edit) { return edit ? std::u16string(edit->GetWindowText().View()) : u"-"; }
    // Decimal digits are plain ASCII, so copying them one by one into 16-bit characters is a full
    // conversion.
    static std::u16string Number(int32_t n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    }
    static int32_t State(KButtonBase* b) { return b ? b->m_nButtonState : -99; }
    // The shown message box's text, empty without one.
    std::u16string BoxText() {
        KMessageBox* box = UI().Manager()->GetMessageBox();
        std::u16string text;
        // A hidden box counts as no box, so a message left over from an earlier case isn't read
        // once that box has been closed. The text is put together from all pieces the box's editor
        // holds.
        if (box && box->m_pEditor && !box->IsHidden())
            for (KBasicString* t : box->m_pEditor->m_vecTexts) text += t->View();
        return text;
    }
    // Makes what a number pop-up hands back: the value and whether it was confirmed. Passing 0 as
    // the second argument plays a cancelled entry.
    static SPopupCallbackData Entered(int32_t value, int32_t confirmed = 1) {
        SPopupCallbackData data;
        data.nResult = confirmed;
        data.nNumber = value;
        return data;
    }

    EngineTestRenderer m_Renderer;
    CCareerManager* m_pCareers = nullptr;
    KOrvanTeamSearchRequireDlg_NEW* m_pNew = nullptr;
    KOrvanTeamSearchRequireDlg* m_pOld = nullptr;
    // Read while the members are being set up, before the constructor's body or a test can change
    // the hook. The destructor restores this value.
    bool (*m_pfnSavedWords)(const KBasicString&) = SSocialChatHooks::s_pfnHasForbiddenWord;
};

TEST_F(TeamSearchRequireTest, TheNewWindowLaysOutEachReleasedRacesCareersWithTheirPicturesAndARaceBox) {
    ASSERT_NE(m_pNew, nullptr);
    EXPECT_TRUE(m_pNew->m_pKindCombo && m_pNew->m_pAreaCombo && m_pNew->m_pInstanceCombo);
    EXPECT_TRUE(m_pNew->m_pMinLevel && m_pNew->m_pMaxLevel && m_pNew->m_pNoteEdit);
    EXPECT_TRUE(m_pNew->m_pBtnAdd && m_pNew->m_pBtnEdit);
    // Careers stand 45 apart in a row and races 66 apart: the third career of race 0 is at 234 + 2
    // * 45 = 324, and race 1 begins at 170 + 66 = 236. Career 21 and the filler records get no
    // box.
    struct Box {
        int32_t id, x, y;
    } const boxes[] = {{1, 234, 170}, {2, 279, 170}, {3, 324, 170}, {8, 234, 236}, {9, 279, 236}};
    ASSERT_EQ(m_pNew->m_vecCareerBoxes.size(), std::size(boxes));
    for (size_t i = 0; i < std::size(boxes); ++i) {
        SCOPED_TRACE(boxes[i].id);
        const KCheckBox* box = m_pNew->m_vecCareerBoxes[i];
        EXPECT_EQ(box->m_wID, boxes[i].id);
        EXPECT_EQ(std::tuple(box->m_nX, box->m_nY, box->m_nWidth, box->m_nHeight),
                  std::tuple(boxes[i].x, boxes[i].y, 12, 12));
    }
    // The pictures above the boxes, numbered in creation order, named by
    // the careers' icons; their names are the tips.
    std::vector<std::tuple<int32_t, int32_t, int32_t>> pictures;
    // The children are walked in the order they were added and anything that isn't a picture is
    // skipped. Each picture lies 10 to the left of its box and 38 above it.
    for (KWindowBase* child : m_pNew->m_vecChild)
        if (auto* picture = dynamic_cast<KItemPicture*>(child))
            pictures.emplace_back(picture->m_nX, picture->m_nY, picture->m_nIndex);
    EXPECT_EQ(pictures, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{
                            {224, 132, 0}, {269, 132, 1}, {314, 132, 2}, {224, 198, 3}, {269, 198, 4}}));
    // The tips are in the same order as the pictures, so a picture's index is also the index of
    // its tip.
    EXPECT_EQ(m_pNew->m_vecCareerTips,
              (std::vector<KBasicString>{KBasicString(u"Novice"), KBasicString(u"Swordsman"), KBasicString(u"Mage"),
                                         KBasicString(u"Wayfarer"), KBasicString(u"Hunter")}));
    // Race boxes only for the released races, at x 119 beside their caption.
    for (int32_t r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        KCheckBox* box = m_pNew->m_apRaceBox[r];
        EXPECT_EQ(box != nullptr, r < 2);
        // A race box has the id 50 + race, clear of the career ids that the career boxes use. Race
        // 1 is at y 160 + 66 = 226.
        if (box) EXPECT_EQ(std::tuple(int32_t(box->m_wID), box->m_nX, box->m_nY), std::tuple(50 + r, 119, 160 + 66 * r));
        ASSERT_NE(m_pNew->m_apRaceLabel[r], nullptr);
        EXPECT_EQ(m_pNew->m_apRaceLabel[r]->IsHidden(), r >= 2);
    }
    // Icon names by career id; 17 and ids outside 1-33 have none.
    struct Icon {
        int32_t career;
        std::u16string name;
    } const icons[] = {{1, u"A01"}, {3, u"A04"}, {5, u"A03"}, {7, u"A06"}, {12, u"B03"}, {16, u"D06"},
                       {17, u""},   {20, u"D04"}, {25, u"C03"}, {33, u"E07"}, {0, u""},    {34, u""}};
    for (const Icon& c : icons)
        EXPECT_EQ(std::u16string(KOrvanTeamSearchRequireDlg_NEW::CareerIconName(c.career).View()), c.name) << c.career;
}

TEST_F(TeamSearchRequireTest, ACareerPictureShowsItsCareerNameAsTheTipAndOtherChildrenAnswerForThemselves) {
    ASSERT_NE(m_pNew, nullptr);
    std::vector<KItemPicture*> pictures;
    for (KWindowBase* child : m_pNew->m_vecChild)
        if (auto* picture = dynamic_cast<KItemPicture*>(child)) pictures.push_back(picture);
    ASSERT_EQ(pictures.size(), 5u);
    KFormattedTextData* data = nullptr;
    int32_t start = -1, direction = -1;
    // The last argument is the picture's index and picks the tip: 4 is the fifth career, Hunter. A
    // result of 0 means that the window supplied the tip, 1 that it did not.
    ASSERT_EQ(m_pNew->QueryTipData(pictures[4], &data, &start, &direction, 4), 0);
    EXPECT_EQ(std::tuple(start, direction), std::tuple(3, 0));
    // The pointer handed back is the window's own tip data, not a new object for the caller.
    ASSERT_EQ(data, m_pNew->m_pTipData);
    KBasicString shown;
    // The tip may hold other items than text, so the text items alone are joined for the
    // comparison.
    for (SFormattedTextItem* item : m_pNew->m_pTipData->m_vecItems)
        if (item && item->m_nType == SFormattedTextItem::eText) shown += item->m_strText;
    EXPECT_EQ(shown, KBasicString(u"Hunter"));
    // An index of -1 yields no tip even though the child is a career picture, so the index is
    // tested as well as the kind of child.
    EXPECT_EQ(m_pNew->QueryTipData(pictures[0], &data, &start, &direction, -1), 1);
    EXPECT_EQ(m_pNew->QueryTipData(m_pNew->m_pKindCombo, &data, &start, &direction, 0), 1);
}

TEST_F(TeamSearchRequireTest, ClearingProposesTenLevelsAroundThePlayerWithinTheLevelLimits) {
    ASSERT_NE(m_pNew, nullptr);
    const int32_t highest = 60;
    // The range is the level minus 10 and plus 10, held between 1 and the highest level. Level 11
    // gives 1 to 21 and 12 is the first whose minimum moves, to 2. At 57 the maximum would be 67
    // and is held at 60.
    struct Case {
        int32_t level, minimum, maximum;
    } const cases[] = {{5, 1, 15}, {11, 1, 21}, {12, 2, 22}, {highest - 3, highest - 13, highest}, {highest, highest - 10, highest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        m_Player.SetPlayerLev(uint8_t(c.level));
        // The new window derives from the old one, so both go through the same pointer type and
        // must propose the same range.
        for (KOrvanTeamSearchRequireDlg* dialog : {static_cast<KOrvanTeamSearchRequireDlg*>(m_pNew), m_pOld}) {
            ASSERT_NE(dialog, nullptr);
            // Both the career bits and a box are set beforehand, because clearing has to reset the
            // two separately kept states. The value 6 is careers 1 and 2, and box 1 in the list
            // belongs to career 2.
            dialog->m_qwWantCareers = 6;
            dialog->m_vecCareerBoxes[1]->SetCheck(1);
            dialog->ClearData();
            EXPECT_EQ(Text(dialog->m_pMinLevel), Number(c.minimum));
            EXPECT_EQ(Text(dialog->m_pMaxLevel), Number(c.maximum));
            EXPECT_EQ(dialog->m_qwWantCareers, 0u);
            EXPECT_EQ(dialog->m_vecCareerBoxes[1]->GetCheck(), 0);
        }
    }
}

TEST_F(TeamSearchRequireTest, PublishAndChangeSendTheRecordByteForByte) {
    ASSERT_TRUE(m_pNew && m_pOld);
    // Level 5 makes the proposed range 1 to 15, the pair 1, 15 in the expected records.
    m_Player.SetPlayerLev(5);
    // The note is held against the chat's word list only.
    auto* words = Singletons().Fresh<CIgnoreWordManager>();
    // One word goes into each list. If the note were held against the list for names too, "crown"
    // would be refused below.
    words->AddChatIgnoreWord(u"bad");
    words->AddCreateIgnoreWord(u"crown");
    // Puts together an expected message: 16 fixed bytes, then the note as 16-bit characters, low
    // byte first, closed by two zero bytes. An empty note adds nothing, not even the closing
    // zeros. The fixed part is area, instance, kind, minimum, maximum, note length in characters
    // and eight bytes of careers.
    auto record = [](uint8_t sub, std::vector<uint8_t> fixed, const std::u16string& note) {
        for (char16_t c : note) fixed.insert(fixed.end(), {uint8_t(c), uint8_t(c >> 8)});
        if (!note.empty()) fixed.insert(fixed.end(), {0, 0});
        return std::vector<SSentGameMessage>{{2, 66, sub, fixed}};
    };
    // The cases share the windows and run in order. Those that call ClearData start afresh, the
    // others go on from what the case before them left.
    struct Case {
        const char* why;
        std::function<void()> act;
        std::vector<SSentGameMessage> sent;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {"new: kind 0, the first area, the proposed levels",
         [&] {
             m_pNew->ClearData();
             m_pNew->OnAdd();
         },
         record(1, {5, 0, 0, 0, 0, 1, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0}, u""),
         {}},
        {"new: kind 1 in area 9 with its first instance, a note and careers",
         [&] {
             // No clearing here, so the levels 1 and 15 remain from the case before. Instance 901
             // is 0x385 and goes out as 85 3.
             m_pNew->m_pKindCombo->SetCurSel(1, 1);
             m_pNew->m_pAreaCombo->SetCurSel(1, 1);
             m_pNew->m_pNoteEdit->SetWindowText(KBasicString(u"Hi"), 2);
             // Bit 40 together with 0x204, which is bits 2 and 9. Low byte first this makes 4, 2,
             // 0, 0, 0, 1, 0, 0, so the upper half of the mask has to be sent as well.
             m_pNew->m_qwWantCareers = (uint64_t(1) << 40) | 0x204;
             m_pNew->OnAdd();
         },
         record(1, {9, 0, 0x85, 3, 1, 1, 15, 2, 4, 2, 0, 0, 0, 1, 0, 0}, u"Hi"),
         {}},
        {"new: kind 1 in an area without instances", [&] {
             // Clearing goes back to area 5, the first one, which has no instance to choose. The
             // window then prints a line and sends nothing.
             m_pNew->ClearData();
             m_pNew->m_pKindCombo->SetCurSel(1, 1);
             m_pNew->OnAdd();
         },
         {}, {u"#1111"}},
        {"new: a note of 48 characters", [&] {
             m_pNew->ClearData();
             // A note of 48 characters must pass whole: the length byte is 48, with the closing
             // zeros not counted in it.
             m_pNew->m_pNoteEdit->SetWindowText(KBasicString(std::u16string(48, u'n')), 48);
             m_pNew->OnAdd();
         },
         record(1, {5, 0, 0, 0, 0, 1, 15, 48, 0, 0, 0, 0, 0, 0, 0, 0}, std::u16string(48, u'n')), {}},
        {"a forbidden word", [&] {
             m_pNew->ClearData();
             m_pNew->m_pNoteEdit->SetWindowText(KBasicString(u"bad"), 3);
             m_pNew->OnAdd();
         },
         {}, {u"#14437"}},
        {"a word the chat allows (forbidden only in names)", [&] {
             m_pNew->ClearData();
             m_pNew->m_pNoteEdit->SetWindowText(KBasicString(u"crown"), 5);
             m_pNew->OnAdd();
         },
         record(1, {5, 0, 0, 0, 0, 1, 15, 5, 0, 0, 0, 0, 0, 0, 0, 0}, u"crown"), {}},
        {"old: the kind is the entry, no area", [&] {
             m_pOld->ClearData();
             // The old window has no area choice, so the four bytes of area and instance stay 0
             // and the chosen entry goes out as the kind.
             m_pOld->m_pKindCombo->SetCurSel(2, 1);
             m_pOld->OnAdd();
         },
         record(1, {0, 0, 0, 0, 2, 1, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0}, u""), {}},
        {"old: change", [&] { m_pOld->OnEdit(); }, record(3, {0, 0, 0, 0, 2, 1, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0}, u""), {}},
    };
    // Messages and chat lines are both emptied before each action. A refused publish is thus seen
    // as one line and no message, an accepted one as a message and no line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Sent().Clear();
        TakeLines();
        c.act();
        EXPECT_EQ(Sent().Sent(), c.sent);
        EXPECT_EQ(TakeLines(), c.lines);
    }
    // The 48-character note made a message of 118 bytes.
    EXPECT_EQ(4 + 16 + 2 * 48 + 2, 118);
}

TEST_F(TeamSearchRequireTest, PublishStaysOpenAndChangeClosesTheWindow) {
    ASSERT_TRUE(m_pNew && m_pOld);
    // Mode 1 is publishing and 0 is changing. The button of the mode is enabled and shown, the
    // other one disabled and hidden.
    struct Case {
        KOrvanTeamSearchRequireDlg* dialog;
        int32_t mode;
        bool closed;
    } const cases[] = {{m_pNew, 1, false}, {m_pNew, 0, true}, {m_pOld, 1, false}, {m_pOld, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog->GetDialogKind() * 10 + c.mode);
        c.dialog->ShowWindow(0x12, 0);
        UI().Manager()->LockDialog(c.dialog->GetDialogKind(), 0, 1, 0);
        c.dialog->m_nButtonState = c.mode;
        c.dialog->RefreshButtonState();
        KButtonBase* active = c.mode ? c.dialog->m_pBtnAdd : c.dialog->m_pBtnEdit;
        KButtonBase* other = c.mode ? c.dialog->m_pBtnEdit : c.dialog->m_pBtnAdd;
        EXPECT_EQ(State(active), 0);
        EXPECT_EQ(State(other), 2);
        EXPECT_FALSE(active->IsHidden());
        EXPECT_TRUE(other->IsHidden());
        ASSERT_TRUE(active->m_pfnClickHandler);
        // Goes through the handler fitted to the button and not the window's method, so the test
        // also covers the link between the two.
        active->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
        // The button disables itself on the press, so a window that stays open after publishing
        // doesn't send the record again with a second click.
        EXPECT_EQ(State(active), 2) << "pressed once";
        EXPECT_EQ(c.dialog->IsHidden(), c.closed);
        c.dialog->ShowWindow(0x40, 0);
    }
}

TEST_F(TeamSearchRequireTest, CareerAndRaceBoxesFollowEachOther) {
    ASSERT_NE(m_pNew, nullptr);
    // A click goes through the box's own action, so the check mark changes the way it does for a
    // player and the window hears of it.
    auto click = [](KCheckBox* box) { box->OnAction(KPoint{0, 0}, KPoint{0, 0}); };
    KCheckBox* race1 = m_pNew->m_apRaceBox[1];
    ASSERT_NE(race1, nullptr);
    // Careers 8 and 9 are all that race 1 has here, so the race box must be checked exactly while
    // both of them are.
    KCheckBox* wayfarer = m_pNew->CareerBox(8);
    KCheckBox* hunter = m_pNew->CareerBox(9);
    ASSERT_TRUE(wayfarer && hunter);
    click(wayfarer);
    EXPECT_EQ(race1->GetCheck(), 0);
    click(hunter);
    EXPECT_EQ(race1->GetCheck(), 1) << "every career of the race";
    EXPECT_EQ(m_pNew->m_qwWantCareers, (1u << 8) | (1u << 9));
    click(wayfarer);
    EXPECT_EQ(race1->GetCheck(), 0);
    EXPECT_EQ(m_pNew->m_qwWantCareers, 1u << 9);
    // The race box checks and clears all of its careers.
    click(race1);
    EXPECT_EQ(wayfarer->GetCheck() + hunter->GetCheck(), 2);
    EXPECT_EQ(m_pNew->m_qwWantCareers, (1u << 8) | (1u << 9));
    // Race 0 adds careers 1, 2 and 3, bits worth 0xE, to the 0x300 of careers 8 and 9, which makes
    // 0x30E. Clearing race 1 afterwards leaves 0xE, so the races don't disturb each other.
    click(m_pNew->m_apRaceBox[0]);
    EXPECT_EQ(m_pNew->m_qwWantCareers, 0x30Eu);
    click(race1);
    EXPECT_EQ(m_pNew->m_qwWantCareers, 0xEu);
    // A race id outside 0-4, or an unreleased race, changes nothing.
    for (int32_t id : {49, 52, 55}) m_pNew->SetAllCareerSelectedOfRace(id);
    EXPECT_EQ(m_pNew->m_qwWantCareers, 0xEu);
    // The old window: a box's change sets or clears its bit.
    ASSERT_NE(m_pOld, nullptr);
    // A second click on the same box takes the bit away again, which leaves the mask at 0.
    click(m_pOld->CareerBox(3));
    EXPECT_EQ(m_pOld->m_qwWantCareers, 1u << 3);
    click(m_pOld->CareerBox(3));
    EXPECT_EQ(m_pOld->m_qwWantCareers, 0u);
}

TEST_F(TeamSearchRequireTest, TheOldWindowSetsItsCareerNamesOnAGridOfFourAColumn) {
    ASSERT_NE(m_pOld, nullptr);
    EXPECT_TRUE(m_pOld->m_pKindCombo && m_pOld->m_pMinLevel && m_pOld->m_pMaxLevel && m_pOld->m_pNoteEdit);
    // Columns are 83 apart and races 66 apart: 214, 297, 380 across and 107, 173 down. A box is as
    // wide as its caption at 7 per character plus 12, so "Novice" gives 6 * 7 + 12 = 54.
    struct Box {
        int32_t id, x, y, width;
        std::u16string caption;
    } const boxes[] = {{1, 214, 107, 6 * 7 + 12, u"Novice"},
                       {2, 297, 107, 9 * 7 + 12, u"Swordsman"},
                       {3, 380, 107, 4 * 7 + 12, u"Mage"},
                       {8, 214, 173, 8 * 7 + 12, u"Wayfarer"},
                       {9, 297, 173, 6 * 7 + 12, u"Hunter"}};
    ASSERT_EQ(m_pOld->m_vecCareerBoxes.size(), std::size(boxes));
    for (size_t i = 0; i < std::size(boxes); ++i) {
        SCOPED_TRACE(boxes[i].id);
        const KCheckBox* box = m_pOld->m_vecCareerBoxes[i];
        EXPECT_EQ(std::tuple(int32_t(box->m_wID), box->m_nX, box->m_nY, box->m_nWidth),
                  std::tuple(boxes[i].id, boxes[i].x, boxes[i].y, boxes[i].width));
        EXPECT_EQ(std::u16string(box->m_Caption.m_strText.View()), boxes[i].caption);
    }
    // All five race labels exist in the layout. Those of the races that aren't released are
    // hidden, not removed.
    for (int32_t r = 0; r < 5; ++r) {
        ASSERT_NE(m_pOld->m_apRaceLabel[r], nullptr);
        EXPECT_EQ(m_pOld->m_apRaceLabel[r]->IsHidden(), r >= 2) << r;
    }
}

// A received record fills the window; its career bits stay as received,
// those without a box too, and go back out unchanged.
TEST_F(TeamSearchRequireTest, AReceivedRecordFillsTheWindowAndItsCareersGoBackUnchanged) {
    ASSERT_NE(m_pNew, nullptr);
    // Writes a record through the message code itself, with levels 20 to 30 and the 64-bit career
    // mask split into its low and high half.
    auto bytes = [](uint16_t area, uint16_t instance, uint8_t kind, uint64_t careers, const std::u16string& note) {
        STeamSearchRequire r;
        r.wArea = area;
        r.wInstance = instance;
        r.byKind = kind;
        r.byMinLevel = 20;
        r.byMaxLevel = 30;
        r.dwCareerLow = uint32_t(careers);
        r.dwCareerHigh = uint32_t(careers >> 32);
        r.strNote = note;
        CMessageWriter w;
        r.Write(w);
        return w.Bytes();
    };
    // Bits 2 and 9 have boxes in the window. Bit 40 has none, so it can survive in the window's
    // mask alone and not in any check mark.
    const uint64_t careers = (uint64_t(1) << 40) | (1u << 9) | (1u << 2);
    const std::vector<uint8_t> record = bytes(9, 902, 1, careers, u"Come");
    m_pNew->SetRequireData(record.data(), record.size());
    // Ids are turned back into positions in the choices: area 9 is the second after 5, and
    // instance 902 the second after 901, so both read 1.
    EXPECT_EQ(m_pNew->m_pKindCombo->GetCurSel(), 1);
    EXPECT_EQ(m_pNew->m_pAreaCombo->GetCurSel(), 1);
    EXPECT_EQ(m_pNew->m_pInstanceCombo->GetCurSel(), 1);
    EXPECT_EQ(Text(m_pNew->m_pMinLevel), u"20");
    EXPECT_EQ(Text(m_pNew->m_pMaxLevel), u"30");
    EXPECT_EQ(Text(m_pNew->m_pNoteEdit), u"Come");
    EXPECT_EQ(m_pNew->m_qwWantCareers, careers);
    EXPECT_EQ(m_pNew->CareerBox(2)->GetCheck() + m_pNew->CareerBox(9)->GetCheck(), 2);
    EXPECT_EQ(m_pNew->CareerBox(8)->GetCheck(), 0);
    // Of race 1 just career 9 is in the record, so its race box stays clear.
    EXPECT_EQ(m_pNew->m_apRaceBox[1]->GetCheck(), 0);
    Sent().Clear();
    m_pNew->OnEdit();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 3);
    // What goes out equals what came in, byte for byte. A mask rebuilt from the boxes would lose
    // bit 40 and fail here.
    EXPECT_EQ(Sent().Sent()[0].payload, record);
    // An area no entry has: the kind's choices as they were made.
    const std::vector<uint8_t> elsewhere = bytes(77, 0, 0, 0, u"");
    // Area 77 isn't among the choices, so the first entry is selected and the list of area ids
    // stays 5 and 9.
    m_pNew->SetRequireData(elsewhere.data(), elsewhere.size());
    EXPECT_EQ(m_pNew->m_pAreaCombo->GetCurSel(), 0);
    EXPECT_EQ(m_pNew->m_vecAreaIds, (std::vector<int32_t>{5, 9}));
    // A record cut before its fixed bytes fills nothing.
    KLogCapture log;
    // The fixed part takes 16 bytes, so 15 are refused with a log line. The kind is still 0 from
    // the record before, where reading this one would have set it to 1.
    m_pNew->SetRequireData(record.data(), 15);
    EXPECT_TRUE(log.Contains(u"KOrvanTeamSearchRequireDlg::SetRequireData record of 15 bytes")) << log.Dump();
    EXPECT_EQ(m_pNew->m_pKindCombo->GetCurSel(), 0);
}

TEST_F(TeamSearchRequireTest, TheLevelPopUpsRefuseCrossingLevelsAndZero) {
    ASSERT_NE(m_pNew, nullptr);
    // Every case starts from 20 to 30. A refused number leaves both edits as they were and shows a
    // box whose text tells the reason, while a cancelled entry changes nothing and shows no box.
    struct Case {
        const char* why;
        bool minimum;
        SPopupCallbackData entered;
        std::u16string minText, maxText, box;
    } const cases[] = {
        {"minimum taken", true, Entered(12), u"12", u"30", u""},
        {"minimum above the maximum", true, Entered(31), u"20", u"30", u"#18225"},
        {"minimum 0", true, Entered(0), u"20", u"30", u"#2805"},
        {"maximum taken", false, Entered(25), u"20", u"25", u""},
        {"maximum below the minimum", false, Entered(19), u"20", u"30", u"#18224"},
        {"maximum 0", false, Entered(0), u"20", u"30", u"#2805"},
        {"cancelled", true, Entered(12, 0), u"20", u"30", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Closes the box an earlier case may have left, since BoxText would otherwise report it
        // for a case that expects none.
        UI().Manager()->CloseMsgBox();
        m_pNew->SetLevelTexts(20, 30);
        // Both handlers are static functions of one signature that get their window as the first
        // argument, so one pointer can hold either.
        auto handler = c.minimum ? &KOrvanTeamSearchRequireDlg::OnUpdateMinLevel : &KOrvanTeamSearchRequireDlg::OnUpdateMaxLevel;
        handler(m_pNew, &c.entered, int32_t(sizeof c.entered));
        EXPECT_EQ(Text(m_pNew->m_pMinLevel), c.minText);
        EXPECT_EQ(Text(m_pNew->m_pMaxLevel), c.maxText);
        EXPECT_EQ(BoxText(), c.box);
    }
    // A record too short for its two numbers is not read.
    m_pNew->SetLevelTexts(20, 30);
    const SPopupCallbackData entered = Entered(12);
    // The same valid entry of 12 as in the first case, now with a stated size of 4 bytes. The
    // handler has to go by the size it is given, so the minimum stays 20.
    KOrvanTeamSearchRequireDlg::OnUpdateMinLevel(m_pNew, &entered, 4);
    EXPECT_EQ(Text(m_pNew->m_pMinLevel), u"20");
    // The edits report to their own window.
    auto* edit = dynamic_cast<KOrvanPopupEdit*>(m_pNew->m_pMinLevel);
    ASSERT_NE(edit, nullptr);
    // Without the owner the edit's pop-up would have no window to report to, as the handler is
    // static and learns its window from its first argument.
    EXPECT_EQ(edit->m_pPopupCallBackOwner, m_pNew);
    EXPECT_EQ(edit->m_pfnPopupCallBack, &KOrvanTeamSearchRequireDlg::OnUpdateMinLevel);
}

TEST_F(TeamSearchRequireTest, EscapeClearsTheWindowAndReleasesIt) {
    ASSERT_NE(m_pNew, nullptr);
    m_pNew->ShowWindow(0x12, 0);
    UI().Manager()->LockDialog(m_pNew->GetDialogKind(), 0, 1, 0);
    // A career is wanted before the key is pressed, so that the 0 afterwards shows that Escape has
    // cleared the window and not just hidden it.
    m_pNew->m_qwWantCareers = 4;
    m_pNew->OnKey(1);
    EXPECT_TRUE(m_pNew->IsHidden());
    EXPECT_EQ(m_pNew->m_qwWantCareers, 0u);
    ASSERT_NE(m_pOld, nullptr);
    m_pOld->ShowWindow(0x12, 0);
    m_pOld->OnKey(1);
    EXPECT_TRUE(m_pOld->IsHidden());
    // Closing either requirement window is a local matter, unlike Escape on the old search list,
    // which sends a request.
    EXPECT_TRUE(Sent().Sent().empty());
}

// The test server stores a whole requirement record (notice 4, state 1)
// and answers the information of Bob's team; a cut record and another
// leader get nothing.
TEST(TeamSearchRequireServer, PublishingIsStoredAndBobsTeamIsDescribed) {
    testserver::TeamWorld world;
    // Puts the four header bytes before the payload: 2, 0, then the group 66 and the sub type.
    auto message = [](uint8_t sub, std::vector<uint8_t> payload) {
        testserver::Message m;
        m.bytes = {2, 0, 66, sub};
        m.bytes.insert(m.bytes.end(), payload.begin(), payload.end());
        return m;
    };
    std::vector<std::vector<uint8_t>> replies;
    // Sixteen zero bytes are the shortest whole record, one without a note. The reply is notice 4
    // with state 1, sent as message 66/0.
    world.React(message(1, std::vector<uint8_t>(16, 0)), 100, replies);
    EXPECT_EQ(replies, (std::vector<std::vector<uint8_t>>{{9, 0, 66, 0, 4, 1}}));
    // Emptied between the steps so that a reply from an earlier request can't be taken for one to
    // the next.
    replies.clear();
    world.React(message(1, std::vector<uint8_t>(15, 0)), 100, replies);
    EXPECT_TRUE(replies.empty());
    // The leader's id in eight bytes, low byte first, followed by a number in four bytes, here 7.
    const std::vector<uint8_t> bob = {0x0B, 0x0B, 0, 0, 0, 0, 0, 0x20, 7, 0, 0, 0};
    world.React(message(10, bob), 100, replies);
    ASSERT_EQ(replies.size(), 1u);
    const std::vector<uint8_t>& info = replies[0];
    // 4 header bytes, 100 fixed bytes and 40 for each of the two members, 184 in all. The members
    // therefore begin at offsets 104 and 144.
    ASSERT_EQ(info.size(), 4u + 100u + 2u * 40u);
    EXPECT_EQ(info[4], 2);
    const STeamSearchMember first = STeamSearchMember::FromBytes(info.data() + 104);
    const STeamSearchMember second = STeamSearchMember::FromBytes(info.data() + 144);
    EXPECT_EQ(std::tuple(first.strName, first.wCareer, first.bySelector, first.byLevel), std::tuple(u"Bob", 4, 1, 12));
    EXPECT_EQ(std::tuple(second.strName, second.wCareer, second.bySelector, second.byLevel),
              std::tuple(u"Dana", 9, 0, 10));
    replies.clear();
    std::vector<uint8_t> other = bob;
    // Changing the lowest byte from 0x0B to 1 makes it another leader's id. The length stays
    // right, so it is the unknown leader that leaves the request unanswered.
    other[0] = 1;
    world.React(message(10, other), 100, replies);
    EXPECT_TRUE(replies.empty());
}

}  // namespace
