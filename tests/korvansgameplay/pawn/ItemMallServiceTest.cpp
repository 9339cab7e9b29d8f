// The item-mall service results (50/8) on the main player: by kind, the
// player's state after (the service state 4, standing 2, or kept), the
// window the kind opens or closes, and the refusal when the layout lacks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MessageWriter.h"
#include "WalkFixture.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "npc/KOrvanNPCRecordDlg.h"

namespace {

// Sends item-mall service results to the main player through Dispatch and reads the effect back
// from the player controller and the window manager. The fixture builds the windows that the
// results open or close. Each table row first puts those windows, the player's state and the
// record dialog's function into a known position, so that no row depends on the one before. A
// second test destroys two of the windows and checks that a refused result leaves the state alone.
constexpr int32_t kKept = -1;

class ItemMallServiceTest : public WalkFixture {
public:
    ~ItemMallServiceTest() noexcept override {}

protected:
    void SetUp() override {
        WalkFixture::SetUp();
        // Groups 1, 3, 4 and 5 hold 273-278, 770-818, 1025-1033 and 1290.
        UI().Layouts({{8, 24, 8, 52, 12, 12, 8, 8, 8, 0}});
        // The name given here, such as "w770", is the prefix of the window's entries in the event
        // list, which the test searches for "w770.Cancel". 0x409 is 1033.
        for (uint16_t kind : {273, 275, 278, 770, 802, 818, 0x409, 1290})
            m_Windows.push_back(UI().Dialog(kind, 0, 0, 50, 50, 2, 1, {0}, "w" + std::to_string(kind)));
        // Made by class name instead of as a plain test dialog, because the test reads its NPC
        // function. It is reached later as window 1025.
        m_pRecord = static_cast<KOrvanNPCRecordDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanNPCRecordDlg", 0, 0, 200, 200, 2, 1, 1));
        ASSERT_NE(m_pRecord, nullptr);
    }
    // The payload is 16 bytes: the player's id (8), the kind (1), three zero bytes and a 32-bit
    // zero.
    int Result(uint8_t kind) {
        CMessageWriter w;
        w.WriteU64(kMainId);
        w.WriteU8(kind);
        w.WriteZeros(3);
        w.WriteU32(0);
        return Dispatch(50, 8, w);
    }
    KDialogBase* Window(uint16_t kind) { return UI().Manager()->GetDialog(kind); }
    int32_t State() { return m_pMain->GetPlayerController()->GetCurrentState(); }

    std::vector<KTestDialog*> m_Windows;
    KOrvanNPCRecordDlg* m_pRecord = nullptr;
};

TEST_F(ItemMallServiceTest, EachKindSetsTheStateAndStepsItsWindow) {
    struct Case {
        const char* name;
        uint8_t kind;
        // The region decides which window kind 9 closes: 770 outside the English region, 818
        // inside it. With 770 shown in the English region the state still goes to 2, but 770 stays
        // open.
        bool english;
        uint16_t window;  // 0: none
        bool shownBefore;
        int32_t state;  // after; kKept: unchanged
        bool shownAfter;
    } const cases[] = {
        {"repair service", 7, false, 770, false, 4, false},
        {"service state only", 8, false, 0, false, 4, false},
        {"repair ends", 9, false, 770, true, 2, false},
        {"repair ends, extended window", 9, true, 818, true, 2, false},
        {"the other region's repair window stays", 9, true, 770, true, 2, true},
        {"storage ends", 10, false, 0x409, true, 2, false},
        {"record opens", 27, false, 1025, false, 4, true},
        {"a shown record opens again", 27, false, 1025, true, 4, true},
        {"record closes", 28, false, 1025, true, 2, false},
        {"unbinding opens", 35, false, 802, false, 4, true},
        {"unbinding closes, state kept", 36, false, 802, true, kKept, false},
        {"stirring opens", 42, false, 273, false, 4, true},
        {"stirring closes", 43, false, 273, true, 2, false},
        {"element potential", 52, false, 275, false, 4, true},
        {"element potential ends", 53, false, 275, true, 2, false},
        {"element potential, second mode", 54, false, 275, false, 4, true},
        {"life potential", 61, false, 278, false, 4, true},
        {"life potential ends", 62, false, 278, true, 2, false},
        {"life potential, second mode", 63, false, 278, false, 4, true},
        {"life potential ends again", 64, false, 278, true, 2, false},
        {"1290 opens", 65, false, 1290, false, 4, true},
        {"1290 closes", 66, false, 1290, true, 2, false},
        {"a text keeps the state", 0, false, 0, false, kKept, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region().Set(c.english ? 3 : 0);
        ASSERT_EQ(KSystemConfig::Instance()->IsEnglishRegion(), c.english);
        // Hides every window the table names, so that one left open by an earlier row cannot
        // satisfy this one.
        for (uint16_t kind : {273, 275, 278, 770, 802, 818, 0x409, 1025, 1290}) Window(kind)->ShowWindow(1, 0);
        // ShowWindow takes 18 to show and 1 to hide here.
        if (c.window) Window(c.window)->ShowWindow(c.shownBefore ? 18 : 1, 0);
        // Cleared so that the 29 expected after kind 27 can only come from this result.
        m_pRecord->SetNpcFunction(0);
        // State 7 is neither 4 nor 2, so a changed state and a kept one can be told apart.
        m_pMain->GetPlayerController()->SetCurrentState(7, 1, 0.0f);
        // Cleared after the windows are arranged, so the list read below holds only what the
        // result itself caused.
        UI().ClearEvents();
        EXPECT_EQ(Result(c.kind), 0);
        EXPECT_EQ(State(), c.state == kKept ? 7 : c.state);
        if (c.window) EXPECT_EQ(!Window(c.window)->IsHidden(), c.shownAfter);
        if (c.kind == 27) EXPECT_EQ(m_pRecord->GetNpcFunction(), 29);
        const std::vector<std::string> events = UI().Events();
        const bool cancelled = std::find(events.begin(), events.end(), "w770.Cancel") != events.end();
        EXPECT_EQ(cancelled, c.kind == 7) << "only the repair service cancels its hidden window";
    }
}

// A kind whose window the layout lacks, and the kinds without a row: -1,
// the player's state kept.
TEST_F(ItemMallServiceTest, MissingWindowsAndUnknownKindsChangeNothing) {
    // Kinds 65 and 66 need window 1290, and 35 and 36 need 802. Kinds 55, 80 and 255 have no row
    // in the table above.
    UI().Manager()->DestroyKDialog(Window(1290));
    UI().Manager()->DestroyKDialog(Window(802));
    for (uint8_t kind : {65, 66, 35, 36, 55, 80, 255}) {
        SCOPED_TRACE(int(kind));
        m_pMain->GetPlayerController()->SetCurrentState(7, 1, 0.0f);
        EXPECT_EQ(Result(kind), -1);
        EXPECT_EQ(State(), 7);
    }
}

}  // namespace
