// Team search (main type 66) and its windows: the list commands in both
// forms, requirements, pages, join requests (one at a time: a second asker
// is told 66/8 value 2), closing on the result codes, team information with
// its careers, and the bad payloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "ui/KMessageBox.h"
#include "ui/KButton.h"
#include "ui/KRichEditor.h"
#include "base/SysFunctionManager.h"
#include "character/CareerManager.h"
#include "team/KOrvanTeamInfo.h"
#include "team/KOrvanTeamSearchDlg.h"
#include "team/TeamMessages.h"

namespace {

// Feeds raw payloads of main type 66 to the client through DispatchBytes and checks the windows,
// the sent messages, the shown lines and the log that result. The constructor registers one career
// and leaves five windows hidden: a list and a requirement window for each form, and one
// information window. The static helpers build the byte payloads. Tests that depend on the form
// set FO_ENABLENEWSEARCHTEAM before dispatching, because that switch decides which list handles
// the message. Lines and sent messages gather up, so they are drained or cleared before a step
// whose output is compared. One test skips dispatching and writes and reads the requirement record
// directly.
class TeamSearchWindowsTest : public ChatLinesFixture {
protected:
    TeamSearchWindowsTest() {
        // Career 0 is the only one registered here. The tests rely on that: ids 1, 9 and 300 have
        // to come out as "No Such Career".
        CCareerManager* careers = Singletons().Fresh<CCareerManager>();
        auto* novice = new SCAREERATTR;
        novice->wCareerID = 0;
        novice->strName = KBasicString(u"Novice");
        careers->m_vecCareer.PushBack(novice);
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pList = Create<KOrvanTeamSearchListDlg>(u"KOrvanTeamSearchListDlg");
        m_pRequire = Create<KOrvanTeamSearchRequireDlg>(u"KOrvanTeamSearchRequireDlg");
        m_pNewList = Create<KOrvanTeamSearchList_NEWVirClass>(u"KOrvanTeamSearchListDlg_NEW");
        m_pNewRequire = Create<KOrvanTeamSearchRequireDlg>(u"KOrvanTeamSearchRequireDlg_NEW");
        m_pInfo = Create<KOrvanTeamInfo>(u"KOrvanTeamInfo");
        // A first argument of 1 hides a window, and one with bit 1 set (2 or 0x12) shows it.
        // Starting hidden lets a later IsHidden() check prove that a message opened the window.
        // The null test lets the constructor finish when a window could not be created; the first
        // test then asserts the five pointers.
        for (KDialogBase* d : std::vector<KDialogBase*>{m_pList, m_pRequire, m_pNewList, m_pNewRequire, m_pInfo})
            if (d) d->ShowWindow(1, 0);
    }
    template <class T>
    T* Create(const char16_t* name) {
        // The cast yields null when the manager hands back a dialog of another class, so a wrong
        // registration under this name shows up as a null member.
        return dynamic_cast<T*>(UI().Manager()->CreateKDialog(name, 0, 0, 300, 200, 2, 0, 1));
    }
    // Lays text out as 16-bit units, low byte first, with a two-byte terminator. "Ann" becomes 41
    // 00 6E 00 6E 00 00 00, which is 8 bytes.
    static std::vector<uint8_t> Units(const std::u16string& text) {
        std::vector<uint8_t> out;
        for (char16_t c : text) out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8)});
        out.insert(out.end(), {0, 0});
        return out;
    }
    // 66/7: the asker's two ids, the name at 8, career at 42, level at 43.
    static std::vector<uint8_t> JoinRequest(uint8_t id, const std::u16string& name, uint8_t career, uint8_t level) {
        // 44 bytes is the shortest request that still holds the level at 43; the tests send 43
        // zero bytes as the cut one. The name field runs from 8 to 41, 34 bytes, so a name may
        // have at most 16 characters plus its terminator. The copy below does not check this.
        std::vector<uint8_t> p(44, 0);
        p[0] = id;
        // The second id is the upper half of the player's 64-bit UID, so asker 5 is expected as (1
        // << 32) | 5. A non-zero upper half shows that both halves are carried.
        p[4] = 1;
        const std::vector<uint8_t> n = Units(name);
        std::copy(n.begin(), n.end(), p.begin() + 8);
        p[42] = career;
        p[43] = level;
        return p;
    }
    struct SMember {
        uint16_t career;
        uint8_t leader, level;
        std::u16string name;
    };
    // Builds 66/10: a 100-byte head with the member count at 0 and the team text at 2, then 40
    // bytes for each member. The text has 98 bytes, so 48 characters and a terminator fit; a
    // member's name has 34 bytes, so 16 characters fit. Callers must keep to these lengths and to
    // 255 members, since the count is one byte.
    static std::vector<uint8_t> TeamInfo(const std::u16string& text, const std::vector<SMember>& members) {
        std::vector<uint8_t> p(100 + 40 * members.size(), 0);
        p[0] = uint8_t(members.size());
        const std::vector<uint8_t> t = Units(text);
        std::copy(t.begin(), t.end(), p.begin() + 2);
        for (size_t i = 0; i < members.size(); ++i) {
            // Member 0 starts at 100 and member 1 at 140. Within a member the career takes two
            // bytes, low byte first, so id 300 is stored as 2C 01.
            uint8_t* m = p.data() + 100 + 40 * i;
            m[0] = uint8_t(members[i].career);
            m[1] = uint8_t(members[i].career >> 8);
            m[2] = members[i].leader;
            m[3] = members[i].level;
            const std::vector<uint8_t> n = Units(members[i].name);
            std::copy(n.begin(), n.end(), m + 6);
        }
        return p;
    }
    // The UI manager creates these windows and the fixture never deletes them. A test that
    // destroys one must point the member at its replacement before using it again.
    KOrvanTeamSearchListDlg* m_pList = nullptr;
    KOrvanTeamSearchRequireDlg* m_pRequire = nullptr;
    KOrvanTeamSearchList_NEWVirClass* m_pNewList = nullptr;
    KOrvanTeamSearchRequireDlg* m_pNewRequire = nullptr;
    KOrvanTeamInfo* m_pInfo = nullptr;
};

TEST_F(TeamSearchWindowsTest, ListCommandsDriveTheListOfTheirForm) {
    ASSERT_TRUE(m_pList && m_pRequire && m_pNewList && m_pNewRequire && m_pInfo);
    struct Case {
        const char* why;
        int form;
        std::vector<uint8_t> payload;
        int result;
        // The mode expected afterwards. Where the command must not take the mode it equals the
        // value set before dispatch, 0 for the old list and -1 for the new one; "old 10" sends 1
        // and still expects 0.
        int32_t mode;
        bool shown;
    } const cases[] = {
        {"old 1: mode and shown", 0, {1, 1}, 0, 1, true},
        {"old 6: mode only", 0, {6, 1}, 0, 1, false},
        {"old 3: cleared and hidden", 0, {3, 0}, 0, 0, false},
        {"old 10: cleared and hidden", 0, {10, 1}, 0, 0, false},
        {"old unknown command", 0, {2, 1}, -1, 0, false},
        {"new 1: mode and shown", 1, {1, 1}, 0, 1, true},
        {"new 4: mode, requirement released", 1, {4, 1}, 0, 1, false},
        {"new unknown command", 1, {9, 1}, -1, -1, false},
        {"cut before the mode", 1, {1}, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Switches().Set(FO_ENABLENEWSEARCHTEAM, c.form);
        // The two lists start from different modes, so a command that reached the list of the
        // wrong form would change a value checked below.
        m_pList->m_nListMode = 0;
        m_pNewList->m_nListMode = -1;
        m_pList->ShowWindow(1, 0);
        m_pNewList->ShowWindow(1, 0);
        // One page is put in beforehand, so that clearing the pages can be told from never having
        // had any.
        m_pList->m_vecPages = {{1}};
        m_pNewList->m_vecPages = {{1}};
        KLogCapture log;
        EXPECT_EQ(DispatchBytes(66, 0, c.payload), c.result);
        if (c.form == 0) {
            EXPECT_EQ(m_pList->m_nListMode, c.mode);
            EXPECT_EQ(!m_pList->IsHidden(), c.shown);
            // Of the old commands tried here, only 3 and 10 empty the pages; 1, 6 and the unknown
            // 2 must leave the page in place.
            EXPECT_EQ(m_pList->m_vecPages.empty(), c.payload[0] == 3 || c.payload[0] == 10);
            EXPECT_EQ(m_pNewList->m_nListMode, -1);
        } else {
            EXPECT_EQ(m_pNewList->m_nListMode, c.mode);
            EXPECT_EQ(!m_pNewList->IsHidden(), c.shown);
            EXPECT_EQ(m_pList->m_nListMode, 0);
        }
    }
}

TEST_F(TeamSearchWindowsTest, RequirementsAndPagesReachTheWindowsOfTheForm) {
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form);
        Switches().Set(FO_ENABLENEWSEARCHTEAM, form);
        KOrvanTeamSearchRequireDlg* require = form ? m_pNewRequire : m_pRequire;
        // Set to a non-zero value first, so the check for 0 proves that the message resets the
        // button state.
        require->m_nButtonState = 1;
        EXPECT_EQ(DispatchBytes(66, 2, {5, 6, 7}), 0);
        EXPECT_EQ(require->m_nButtonState, 0);
        // Each form has its own requirement window and gets one 66/2 in this loop, so the count is
        // 1 in both passes.
        EXPECT_EQ(require->m_nRefreshCount, 1);
        // Three bytes are fewer than the 16-byte head of a requirement, yet they are accepted and
        // kept unchanged. The trimming of notes must not reject or alter such short payloads.
        EXPECT_EQ(require->m_vecRequire, (std::vector<uint8_t>{5, 6, 7}));
        EXPECT_FALSE(require->IsHidden());
        EXPECT_EQ(DispatchBytes(66, 4, {9, 8}), 0);
        const auto& pages = form ? m_pNewList->m_vecPages : m_pList->m_vecPages;
        // The same holds for a page shorter than its four-byte head: it is stored as it came.
        EXPECT_EQ(pages, (std::vector<std::vector<uint8_t>>{{9, 8}}));
    }
    EXPECT_TRUE(m_pRequire->m_vecRequire == m_pNewRequire->m_vecRequire);
}

TEST_F(TeamSearchWindowsTest, ASecondJoinRequestIsAnsweredBusyWithoutASecondQuestion) {
    Switches().Set(FO_ENABLENEWSEARCHTEAM, 1);
    m_Player.m_bConfirmBoxOpen = 0;
    EXPECT_EQ(DispatchBytes(66, 7, JoinRequest(5, u"Ann", 0, 12)), 0);
    EXPECT_EQ(m_pNewList->GetWantJoinPlayerUID(), (uint64_t(1) << 32) | 5u);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 1);
    EXPECT_TRUE(Sent().Sent().empty());

    EXPECT_EQ(DispatchBytes(66, 7, JoinRequest(6, u"Bob", 0, 14)), 0);
    EXPECT_EQ(m_pNewList->GetWantJoinPlayerUID(), (uint64_t(1) << 32) | 5u) << "the first asker stays";
    // The busy answer goes to the second asker: id 6, upper half 1, then the value 2, each as four
    // bytes with the low byte first.
    EXPECT_EQ(Sent().Sent(),
              (std::vector<SSentGameMessage>{{2, 66, 8, {6, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}}}));

    // The answer box ends the question; the next asker is asked again.
    KOrvanTeamSearchList_NEWVirClass::OnConfirmWantJoinPlayer(m_pNewList, 8, 0, nullptr, 0);
    // Button 8 is Yes. Answering has to clear both the remembered asker and the player's open-box
    // flag, or later askers would go on being told busy.
    EXPECT_EQ(m_pNewList->GetWantJoinPlayerUID(), 0u);
    EXPECT_EQ(m_Player.m_bConfirmBoxOpen, 0);

    // The old form has no join question; a cut request is dropped.
    Sent().Clear();
    // In the old form the request still returns 0 but leaves no asker and sends nothing, which the
    // last two checks of this test confirm.
    Switches().Set(FO_ENABLENEWSEARCHTEAM, 0);
    EXPECT_EQ(DispatchBytes(66, 7, JoinRequest(7, u"Cy", 0, 1)), 0);
    Switches().Set(FO_ENABLENEWSEARCHTEAM, 1);
    KLogCapture log;
    // 43 bytes end just before the level at offset 43, so the handler must refuse the whole
    // request rather than ask with a missing level.
    EXPECT_EQ(DispatchBytes(66, 7, std::vector<uint8_t>(43, 0)), -1);
    EXPECT_TRUE(log.Contains(u"ProcessSearchTeamCommand")) << log.Dump();
    EXPECT_EQ(m_pNewList->GetWantJoinPlayerUID(), 0u);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(TeamSearchWindowsTest, ClosingAndCancelCodesActOnlyOnShownWindows) {
    Switches().Set(FO_ENABLENEWSEARCHTEAM, 1);
    struct Case {
        const char* why;
        uint8_t code;
        // Whether the new list, the requirement window and the information window are open when
        // the code arrives. Code 10 depends on it: with them hidden it gives no line and changes
        // neither the waiting mark nor the asker.
        bool windowsShown;
        bool closed;
        bool message;
    } const cases[] = {
        {"5 closes", 5, true, true, true},
        {"6 closes", 6, true, true, true},
        {"7 leaves them", 7, true, false, true},
        {"10 cancels", 10, true, true, true},
        {"10 with nothing shown: nothing at all", 10, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Shown as the messages show them: the requirement and information
        // windows locked.
        for (KDialogBase* d : std::vector<KDialogBase*>{m_pNewList, m_pNewRequire, m_pInfo}) d->ShowWindow(1, 0);
        if (c.windowsShown) {
            m_pNewList->ShowWindow(0x12, 0);
            EXPECT_EQ(DispatchBytes(66, 2, {1}), 0);
            EXPECT_EQ(DispatchBytes(66, 10, TeamInfo(u"t", {})), 0);
        }
        m_pNewList->SetJoinWaiting(1);
        m_pNewList->SetWantJoinPlayerUID(3);
        // Drops lines left by the setup messages, so that the count below belongs to the result
        // code alone.
        TakeLines();
        EXPECT_EQ(DispatchBytes(66, 9, {c.code}), 0);
        EXPECT_EQ(TakeLines().size(), c.message ? 1u : 0u);
        EXPECT_EQ(m_pNewList->IsHidden(), c.closed || !c.windowsShown);
        EXPECT_EQ(m_pInfo->IsHidden(), c.closed || !c.windowsShown);
        // The waiting mark is separate from closing: code 7 leaves the windows open but still
        // clears the mark.
        EXPECT_EQ(m_pNewList->IsJoinWaiting(), c.windowsShown ? 0 : 1);
        // Only code 10 forgets the asker. Codes 5, 6 and 7 keep the 3 set above even though 5 and
        // 6 close the windows.
        EXPECT_EQ(m_pNewList->GetWantJoinPlayerUID(), c.code == 10 && c.windowsShown ? 0u : 3u);
    }
}

TEST_F(TeamSearchWindowsTest, TeamInformationReplacesTheRowsWithTheirCareers) {
    // The row "Old" has to be gone after the next message, which shows that rows are replaced and
    // not appended.
    EXPECT_EQ(DispatchBytes(66, 10, TeamInfo(u"old", {{0, 0, 3, u"Old"}})), 0);
    EXPECT_EQ(DispatchBytes(66, 10, TeamInfo(u"Hunters", {{0, 1, 20, u"Ann"}, {300, 0, 7, u"Bob"}, {1, 0, 9, u"Cy"}})),
              0);
    ASSERT_EQ(m_pInfo->m_vecMembers.size(), 3u);
    struct Row {
        std::u16string name, career;
        int32_t level, leader;
    } const rows[] = {{u"Ann", u"Novice", 20, 1}, {u"Bob", u"No Such Career", 7, 0}, {u"Cy", u"No Such Career", 9, 0}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(U(m_pInfo->m_vecMembers[i].m_strName), rows[i].name);
        EXPECT_EQ(U(m_pInfo->m_vecMembers[i].m_strCareer), rows[i].career);
        EXPECT_EQ(m_pInfo->m_vecMembers[i].m_nLevel, rows[i].level);
        EXPECT_EQ(m_pInfo->m_vecMembers[i].m_bLeader, rows[i].leader);
    }
    EXPECT_EQ(U(m_pInfo->m_strTeamText), u"Hunters");
    EXPECT_FALSE(m_pInfo->IsHidden());

    // Cut before the members: dropped.
    {
        KLogCapture log;
        // 99 bytes is one short of the fixed head. The message is refused before anything is
        // touched, so the three earlier rows remain.
        EXPECT_EQ(DispatchBytes(66, 10, std::vector<uint8_t>(99, 0)), -1);
        EXPECT_TRUE(log.Contains(u"ProcessSearchTeamCommand")) << log.Dump();
        EXPECT_EQ(m_pInfo->m_vecMembers.size(), 3u);
    }
    // Counting members past the data: the whole ones are shown, logged.
    std::vector<uint8_t> past = TeamInfo(u"x", {{0, 0, 1, u"Ann"}});
    // The count claims 200 members, but the data is 100 + 40 + 39 = 179 bytes. Whole members that
    // fit: (179 - 100) / 40 = 1, and the 39 bytes left over must not become a second row.
    past[0] = 200;
    past.resize(past.size() + 39);
    KLogCapture log;
    EXPECT_EQ(DispatchBytes(66, 10, past), 0);
    EXPECT_TRUE(log.Contains(u"GameClientBridge::ProcessSearchTeamCommand 66/10 names 200 members, 1 arrived in 179 bytes"))
        << log.Dump();
    ASSERT_EQ(m_pInfo->m_vecMembers.size(), 1u);
    EXPECT_EQ(U(m_pInfo->m_vecMembers[0].m_strName), u"Ann");
}

// The leader's answer: Yes and No forget the asker and answer 66/8 with 1
// or 0; in an instance map of type 1, 7, 8 or 12 the answer is 4707 alone
// and the asker is forgotten, so the next asker is asked, not told busy.
TEST_F(TeamSearchWindowsTest, TheLeadersAnswerGoesOutUnlessTheMapForbidsJoining) {
    Switches().Set(FO_ENABLENEWSEARCHTEAM, 1);
    struct Case {
        const char* why;
        int32_t instanceType;
        // The button value passed to the callback: 8 is Yes, 16 is No, and 1 stands for a box
        // closed without either, which sends nothing and shows no line.
        int32_t button;
        std::vector<SSentGameMessage> sent;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {"yes", 0, 8, {{2, 66, 8, {5, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}}, {}},
        {"no", 3, 16, {{2, 66, 8, {5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}}}, {}},
        {"closed otherwise", 0, 1, {}, {}},
        {"instance 1", 1, 8, {}, {u"#4707"}},
        {"instance 7", 7, 8, {}, {u"#4707"}},
        {"instance 8", 8, 16, {}, {u"#4707"}},
        {"instance 12", 12, 8, {}, {u"#4707"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_pMap->m_eInstanceType = c.instanceType;
        // Ends the question of the previous case. With a box open or an asker remembered, the
        // request below could be answered busy instead of being asked.
        UI().Manager()->CloseMsgBox();
        m_pNewList->SetWantJoinPlayerUID(0);
        EXPECT_EQ(DispatchBytes(66, 7, JoinRequest(5, u"Ann", 0, 12)), 0);
        // Cleared after the request and before the answer, so the comparison covers only what the
        // answer itself sends.
        Sent().Clear();
        TakeLines();
        KOrvanTeamSearchList_NEWVirClass::OnConfirmWantJoinPlayer(m_pNewList, c.button, 0, nullptr, 0);
        EXPECT_EQ(Sent().Sent(), c.sent);
        EXPECT_EQ(TakeLines(), c.lines);
        // The checks that follow cover a Yes, a No or a forbidding map, where the asker must be
        // forgotten. A box closed otherwise is not held to that.
        if (c.button == 1) continue;
        EXPECT_EQ(m_pNewList->GetWantJoinPlayerUID(), 0u);
        // The next asker gets the question again (the answered box is gone).
        UI().Manager()->CloseMsgBox();
        Sent().Clear();
        // The map type is still that of the case, so on types 1, 7, 8 and 12 the question is asked
        // as usual; it is the answer that the map stops.
        EXPECT_EQ(DispatchBytes(66, 7, JoinRequest(6, u"Bob", 0, 14)), 0);
        EXPECT_TRUE(Sent().Sent().empty());
        EXPECT_EQ(m_pNewList->GetWantJoinPlayerUID(), (uint64_t(1) << 32) | 6u);
    }
}

// A page names its rows: only whole rows reach the list, the count cut to
// them; a note longer than 48 characters or than what arrived is cut and
// terminated.
TEST_F(TeamSearchWindowsTest, PagesAndNotesAreTakenOnlyAsFarAsTheyArrived) {
    Switches().Set(FO_ENABLENEWSEARCHTEAM, 1);
    // Byte 2 of the four-byte head is the row count, here 5. The body holds two whole rows of 160
    // bytes and 100 bytes of a third, 424 bytes in total.
    std::vector<uint8_t> page = {0, 3, 5, 0};
    page.resize(4 + 160 * 2 + 100, 7);
    {
        KLogCapture log;
        m_pNewList->m_vecPages.clear();
        EXPECT_EQ(DispatchBytes(66, 4, page), 0);
        EXPECT_TRUE(log.Contains(u"66/4 names 5 rows, 2 arrived in 424 bytes")) << log.Dump();
        ASSERT_EQ(m_pNewList->m_vecPages.size(), 1u);
        EXPECT_EQ(m_pNewList->m_vecPages[0].size(), 4u + 320u);
        // The stored count is lowered from 5 to 2 to match the 324 bytes kept, so code that walks
        // the rows by this count stays within the page.
        EXPECT_EQ(m_pNewList->m_vecPages[0][2], 2);
    }
    // Builds a requirement with a 16-byte head, the note length n in byte 7 and the given number
    // of 16-bit units after it. The terminator is present only when units exceeds n: require(3, 4)
    // is "abc" and a zero, while require(10, 4) is "abcd" with none.
    auto require = [](uint8_t n, size_t units) {
        std::vector<uint8_t> p(16, 0);
        p[7] = n;
        // The unit after the note's length is its terminator.
        for (size_t i = 0; i < units; ++i) p.insert(p.end(), {uint8_t(i == n ? 0 : 'a' + i % 26), 0});
        return p;
    };
    struct Case {
        const char* why;
        std::vector<uint8_t> payload;
        uint8_t kept;
        bool logged;
    } const cases[] = {
        {"no note", require(0, 0), 0, false},
        {"a whole note", require(3, 4), 3, false},
        {"60 characters", require(60, 61), 48, true},
        {"a note cut short", require(10, 4), 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KLogCapture log;
        EXPECT_EQ(DispatchBytes(66, 2, c.payload), 0);
        const std::vector<uint8_t>& got = m_pNewRequire->m_vecRequire;
        ASSERT_GE(got.size(), 16u);
        // The length byte is rewritten to what was kept, 48 for the 60-character note and 4 for
        // the one cut short.
        EXPECT_EQ(got[7], c.kept);
        if (c.kept > 0) {
            // Head, kept units and one terminator: 16 + 96 + 2 = 114 bytes for 48 characters and
            // 16 + 8 + 2 = 26 for 4. In both cut cases the payload has no zero at that place, so
            // the handler has to write it.
            ASSERT_EQ(got.size(), 16u + 2u * c.kept + 2u);
            EXPECT_EQ(got[got.size() - 2], 0);
            EXPECT_EQ(got[got.size() - 1], 0);
        }
        EXPECT_EQ(log.Contains(u"66/2 note of"), c.logged) << log.Dump();
    }
}

// The requirement record: 20 bytes sent without a note, 118 with one of 48
// characters, a longer note cut to 48; read back as written.
TEST_F(TeamSearchWindowsTest, TheRequirementRecordCarriesItsNoteUpTo48Characters) {
    struct Case {
        size_t note;
        // Length with the four-byte message header: 4 + 16 = 20 without a note. A note adds two
        // bytes a character and a two-byte terminator, so one character gives 24 and 48 give 20 +
        // 96 + 2 = 118. An empty note writes no terminator.
        int32_t bytes;
        size_t kept;
    } const cases[] = {{0, 20, 0}, {1, 24, 1}, {48, 118, 48}, {60, 118, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        STeamSearchRequire r;
        r.wArea = 0x0102;
        r.wInstance = 0x0304;
        r.byKind = 1;
        r.byMinLevel = 5;
        r.byMaxLevel = 15;
        // The top bit is set so that a career mask treated as signed or cut short on the way would
        // not compare equal.
        r.dwCareerLow = 0x80000001u;
        r.dwCareerHigh = 2;
        r.strNote = std::u16string(c.note, u'n');
        CMessageWriter w;
        WriteProtoHeader(w, 2, 66, 1);
        r.Write(w);
        EXPECT_EQ(w.Length(), c.bytes);
        // Offset 11 is byte 7 of the record behind the four-byte header, the same note length that
        // 66/2 carries.
        EXPECT_EQ(w.Bytes()[11], c.kept);
        // The reader starts behind the message header, because Read expects the record alone.
        CMessageReader reader(w.Bytes().data() + 4, w.Bytes().size() - 4);
        STeamSearchRequire back;
        ASSERT_TRUE(back.Read(reader));
        STeamSearchRequire expected = r;
        expected.strNote.resize(c.kept);
        EXPECT_EQ(back, expected);
    }
    // One byte short of the 16-byte head, so Read has to report failure.
    const std::vector<uint8_t> fifteen(15, 0);
    CMessageReader cut(fifteen.data(), fifteen.size());
    STeamSearchRequire none;
    EXPECT_FALSE(none.Read(cut));
}

TEST_F(TeamSearchWindowsTest, AJoinQuestionNamesTheCareerOrSaysThereIsNone) {
    Switches().Set(FO_ENABLENEWSEARCHTEAM, 1);
    struct Case {
        uint8_t career;
        std::u16string text;
    } const cases[] = {{0, u"from Ann\nas Novice\nlevel 12\ntake?\n"},
                       {9, u"from Ann\nas No Such Career\nlevel 12\ntake?\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.career));
        // Both the box and the asker are reset, so the second case is asked and not answered busy.
        UI().Manager()->CloseMsgBox();
        m_pNewList->SetWantJoinPlayerUID(0);
        EXPECT_EQ(DispatchBytes(66, 7, JoinRequest(5, u"Ann", c.career, 12)), 0);
        EXPECT_NE(m_pNewList->GetWantJoinPlayerUID(), 0u);
        KMessageBox* box = UI().Manager()->GetMessageBox();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->m_pEditor, nullptr);
        std::u16string text;
        // The editor keeps the question in several pieces; joining them in order gives the text as
        // the leader reads it.
        for (KBasicString* t : box->m_pEditor->m_vecTexts) text += t->View();
        EXPECT_EQ(text, c.text);
        // The box must hand its answer to the new list, the window that remembers the asker.
        EXPECT_EQ(box->m_pCallBackOwner, m_pNewList);
    }
}

// The information window of a layout with its four children shows what
// the message hands it: a member line each in the member area, the note in
// its own, only the last team's; both buttons close it.
TEST_F(TeamSearchWindowsTest, TeamInformationShowsTheMemberLinesAndTheNoteOfTheLastTeam) {
    // The fixture's own window is removed so that 66/10 fills the one loaded from the layout. From
    // here until the new assignment m_pInfo must not be used.
    UI().Manager()->DestroyKDialog(m_pInfo);
    std::string layout = R"(<Layout><Dialog Class="KOrvanTeamInfo" Width="300" Height="200">)";
    layout += R"(<Child Kind="KButton" Width="20" Height="20"/><Child Kind="KButton" Y="170" Width="60" Height="20"/>)";
    layout += R"(<Child Kind="KRichEditorBase" Y="20" Width="300" Height="100"/>)";
    layout += R"(<Child Kind="KRichEditorBase" Y="120" Width="300" Height="50"/></Dialog></Layout>)";
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(dialogs.size(), 1u);
    // Set before the messages are dispatched, because the member lines are put together from these
    // strings. The level string brings its own leading space, giving "20 lv".
    SetUIStrings({{21308, u"(leader)"}, {6189, u"(member)"}, {21309, u" lv"}});
    m_pInfo = dynamic_cast<KOrvanTeamInfo*>(dialogs[0]);
    ASSERT_NE(m_pInfo, nullptr);
    ASSERT_NE(m_pInfo->m_pMemberText, nullptr);
    ASSERT_NE(m_pInfo->m_pNoteText, nullptr);
    auto texts = [](KRichEditorBase* area) {
        std::vector<std::u16string> out;
        for (KBasicString* text : area->m_vecTexts) out.push_back(std::u16string(text->View()));
        return out;
    };
    EXPECT_EQ(DispatchBytes(66, 10, TeamInfo(u"old", {{0, 0, 3, u"Old"}})), 0);
    // Cy's leader byte is 3 and the line still says leader: any non-zero value counts, not just 1.
    EXPECT_EQ(DispatchBytes(66, 10, TeamInfo(u"Hunters", {{0, 1, 20, u"Ann"}, {300, 0, 7, u"Bob"}, {0, 3, 9, u"Cy"}})), 0);
    EXPECT_EQ(texts(m_pInfo->m_pMemberText),
              (std::vector<std::u16string>{u"Ann  Novice (leader) 20 lv", u"Bob  No Such Career (member) 7 lv",
                                           u"Cy  Novice (leader) 9 lv"}));
    EXPECT_EQ(texts(m_pInfo->m_pNoteText), (std::vector<std::u16string>{u"Hunters"}));
    EXPECT_FALSE(m_pInfo->IsHidden());
    // No members: an empty member area and the note.
    EXPECT_EQ(DispatchBytes(66, 10, TeamInfo(u"Alone", {})), 0);
    EXPECT_TRUE(texts(m_pInfo->m_pMemberText).empty());
    EXPECT_EQ(texts(m_pInfo->m_pNoteText), (std::vector<std::u16string>{u"Alone"}));
    for (KButton* button : {m_pInfo->m_pCloseButton, m_pInfo->m_pCloseButton2}) {
        ASSERT_NE(button, nullptr);
        // Shown again for each button, since the first one has already hidden the window and the
        // second would otherwise prove nothing.
        m_pInfo->ShowWindow(1 << 1, 0);
        ASSERT_FALSE(m_pInfo->IsHidden());
        ASSERT_TRUE(button->m_pfnClickHandler);
        // Calls the handler directly, so the check does not depend on hit testing or on where the
        // buttons lie.
        button->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
        EXPECT_TRUE(m_pInfo->IsHidden());
        EXPECT_EQ(texts(m_pInfo->m_pNoteText), (std::vector<std::u16string>{u"Alone"})) << "closing keeps the content";
    }
}

}  // namespace

// Each result code of 66/9: its line, and whether it ends the waiting join
// request (the search windows hidden, so 10 does nothing at all). The old
// form knows only 0-2 and never touches the new list's mark.
TEST_F(TeamSearchWindowsTest, EachResultCodeShowsItsLineAndClearsTheWaitingMarkOnlyWhereItShould) {
    struct Case {
        int32_t newForm;
        uint8_t code;
        // Codes 18 and 19 give one line made of two parts, not two lines. An empty list means that
        // nothing may be shown, as for 21, which is past the last code with a line.
        std::vector<std::u16string> lines;
        bool cleared;
    } const cases[] = {
        {1, 0, {u"#14312"}, true},  {1, 1, {u"#14313"}, true},  {1, 2, {u"#14314"}, true},
        {1, 3, {u"#51014"}, true},  {1, 4, {u"#51020"}, true},  {1, 5, {u"#51021"}, true},
        {1, 6, {u"#51022"}, true},  {1, 7, {u"#51023"}, true},  {1, 8, {u"#51024"}, true},
        {1, 9, {u"#51025"}, false}, {1, 10, {}, false},         {1, 11, {u"#51031"}, false},
        {1, 12, {u"#51032"}, false}, {1, 13, {u"#51033"}, false}, {1, 14, {u"#51034"}, false},
        {1, 15, {u"#51035"}, false}, {1, 16, {u"#51036"}, false}, {1, 17, {u"#51037"}, true},
        {1, 18, {u"#51004,#51032"}, false}, {1, 19, {u"#51004,#9058"}, true}, {1, 20, {u"#51038"}, false},
        {1, 21, {}, false},         {0, 0, {u"#14312"}, false}, {0, 2, {u"#14314"}, false},
        {0, 3, {}, false},          {0, 19, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.newForm ? "new form, code " : "old form, code ") + std::to_string(c.code));
        Switches().Set(FO_ENABLENEWSEARCHTEAM, c.newForm);
        m_pNewList->SetJoinWaiting(1);
        TakeLines();
        // Codes without a line also return 0, unlike the unknown list commands of 66/0, which
        // return -1.
        EXPECT_EQ(DispatchBytes(66, 9, {c.code}), 0);
        EXPECT_EQ(TakeLines(), c.lines);
        EXPECT_EQ(m_pNewList->IsJoinWaiting(), c.cleared ? 0 : 1);
    }
}
