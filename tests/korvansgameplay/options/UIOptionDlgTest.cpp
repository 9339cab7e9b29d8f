// KOrvanUIOptionDlg: rows by feature and region, reading and writing
// UIOPTIONSAVE, Default, OK applying to the engine, the guide-tip switch,
// map marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "PlatformText.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "engine/KGamePlayEngine.h"
#include "base/SysFunctionManager.h"
#include "login/LoginManager.h"
#include "options/KInterfaceConfig.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "hud/KOrvanStateDlg.h"
#include "maps/KOrvanLargeMapDlg.h"
#include "maps/KOrvanMapDlg.h"
#include "missions/KOrvanRecordDlg.h"
#include "hud/KOrvanTargetBloodDlg.h"
#include "options/KOrvanUIOptionDlg.h"
#include "pets/KOrvanPetBotDlg.h"
#include "skills/KOrvanShortcutPage.h"
#include "ui/KCheckBox.h"

namespace {
namespace fs = std::filesystem;

// Builds a dialog whose children are told apart by their index: 1 to 3 are buttons, the listed
// ones check boxes and the others plain windows. Child i lies at y = 10 + 10 * i, so child 25 is
// at 260. A smaller count cuts off the end of the list.
std::string UIOptionLayout(int children = 52) {
    std::string layout = R"(<Layout><Dialog Class="KOrvanUIOptionDlg" Width="400" Height="600">)";
    // Spelled out because the step is not regular: it is mostly 2, but 3 from 22 to 25, 27 to 30
    // and 44 to 47.
    const std::vector<int> boxes = {6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 27, 30, 32, 34, 36, 38, 40, 42, 44, 47, 49, 51};
    for (int i = 0; i < children; ++i) {
        const int y = 10 + 10 * i;
        if (i == 1) layout += R"(<Child Kind="KButton" Width="60" Height="20"/>)";
        else if (i == 2) layout += R"(<Child Kind="KOKButton" Width="60" Height="20"/>)";
        else if (i == 3) layout += R"(<Child Kind="KCancelButton" Width="60" Height="20"/>)";
        else if (std::find(boxes.begin(), boxes.end(), i) != boxes.end())
            layout += "<Child Kind=\"KCheckBox\" X=\"20\" Y=\"" + std::to_string(y) + "\" Width=\"16\" Height=\"16\"/>";
        else
            layout += "<Child Kind=\"KWindowBase\" X=\"40\" Y=\"" + std::to_string(y) + "\" Width=\"100\" Height=\"16\"/>";
    }
    return layout + "</Dialog></Layout>";
}

class UIOptionDlgTest : public GameTestFixture {
protected:
    // The character folder must exist and be set before LoadInterfaceFile() is called. Each test
    // gets fresh singletons, so no stored option comes from the test before.
    UIOptionDlgTest() {
        fs::create_directories(m_Tree.Game() / "Account" / "a" / "w" / "l");
        Singletons().Fresh<CLoginManager>()->m_strCharFolder = u"..\\Game\\Account\\a\\w\\l";
        m_pConfig = Singletons().Fresh<KInterfaceConfig>();
        EXPECT_EQ(m_pConfig->LoadInterfaceFile(), 0);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
    // Gives null unless the layout produced exactly one dialog of the right class, which also
    // makes the cast below valid. Tests that load a second time close the first dialog before
    // that.
    KOrvanUIOptionDlg* Load(int children = 52) {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), UIOptionLayout(children));
        if (dialogs.size() != 1 || !dialogs[0]->IsKindOf(KRUNTIME_CLASS(KOrvanUIOptionDlg))) return nullptr;
        return static_cast<KOrvanUIOptionDlg*>(dialogs[0]);
    }
    // Changes the settings in memory only. It has to come before Load(), because the dialog takes
    // its values from there while it loads.
    void Store(const char16_t* key, const char16_t* value) {
        m_pConfig->SetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(key), KBasicString(value));
    }
    // The interface settings as UTF-8, without the two bytes of the mark. When there is nothing to
    // read the loop does not run and the text is empty, which one test uses to show that nothing
    // was saved yet.
    std::string File() const {
        const std::vector<uint8_t> bytes = m_Tree.Read("Game/Account/a/w/l/Interface.ini");
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(bytes[i] | (bytes[i + 1] << 8));
        return Platform::Utf16ToUtf8(text);
    }
    // Matches a whole line: "SHOWHPMP=1" is not found in "SHOWHPMP=10", nor at the end of a longer
    // key. Either kind of line end or the end of the file may follow. The line needs a line break
    // before it, so the file's very first line never matches.
    static bool Has(const std::string& file, const std::string& line) {
        const size_t at = file.find("\n" + line);
        if (at == std::string::npos) return false;
        const size_t end = at + 1 + line.size();
        return end == file.size() || file[end] == '\r' || file[end] == '\n';
    }

    ScratchGameTree m_Tree{"uioptions"};
    KInterfaceConfig* m_pConfig = nullptr;
    KGamePlayEngine m_Engine;
    // Must stay below m_Engine: members are destroyed in reverse order, so this scope ends while
    // the engine it points to still exists.
    ValueScope<KEngine*> m_MainEngine{g_pKEngine, &m_Engine};
};

// The shown optional rows close up without gaps, 30 apart from 256 on. In the third case all three
// show, at 256, 286 and 316. In the second the branch row is alone and moves up to 256. The
// layout's own positions are multiples of 10, so these values can only come from the dialog.
TEST_F(UIOptionDlgTest, OptionalRowsFollowTheFeaturesAndTheRegion) {
    struct Case {
        int autoRemove, branch, region;
        bool mobPercent;
        int autoY, branchY, pvpY;  // -1: hidden
    } const cases[] = {
        {0, 0, 0, false, -1, -1, -1},
        {0, 1, 0, false, -1, 256, -1},
        {1, 1, 4, true, 256, 286, 316},
        {0, 0, 4, false, -1, -1, 256},
    };
    for (const Case& c : cases) {
        // Drops what the round before stored. Otherwise the third case's AUTOREMOVERIDE could
        // reach the file in the fourth, which expects it to be absent.
        m_pConfig->Reset();
        // Features and region are set before Load(), as the rows are laid out while the dialog
        // loads.
        Switches().Set(FO_ENABLEAUTOREMOVERIDE, c.autoRemove);
        Switches().Set(FO_ENABLEBRANCHBTN, c.branch);
        Switches().Set(FO_ENABLESHOWMOBHPMPPERCENT, c.mobPercent ? 1 : 0);
        Region().Set(c.region);
        KOrvanUIOptionDlg* dialog = Load();
        ASSERT_NE(dialog, nullptr);
        const std::pair<int, int> rows[] = {{KOrvanUIOptionDlg::eAutoRemoveRide, c.autoY},
                                            {KOrvanUIOptionDlg::eChooseSceneBranch, c.branchY},
                                            {KOrvanUIOptionDlg::eFreePvpMode, c.pvpY}};
        for (const auto& [option, y] : rows) {
            KCheckBox* box = dialog->m_apCheck[option];
            // A hidden row still has its box, so null is an error here even where y is -1.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->IsHidden(), y < 0) << option << " region " << c.region;
            if (y >= 0) EXPECT_EQ(box->m_nY, y) << option;
        }
        EXPECT_EQ(dialog->m_apCheck[KOrvanUIOptionDlg::eShowMobHpMpPercent]->IsHidden(), !c.mobPercent);
        // OK must leave out the key of a hidden row altogether and not write it as 0, so the
        // checks below look for the bare key name.
        dialog->OnOK();
        const std::string file = File();
        EXPECT_EQ(file.find("AUTOREMOVERIDE") != std::string::npos, c.autoRemove == 1) << file;
        EXPECT_EQ(file.find("CHOOSESCENEBRANCH") != std::string::npos, c.branch == 1) << file;
        EXPECT_EQ(file.find("FREEPVPMODE") != std::string::npos, c.region == 4) << file;
        EXPECT_EQ(file.find("SHOWMOBHPMPPERCENT") != std::string::npos, c.mobPercent) << file;
        UI().Manager()->CloseAllDialog();
    }
}

// Follows a value through its three places: the box, the dialog's copy m_anOption and the engine's
// options. Default touches the boxes, OK carries them into the copy, the engine and the file, and
// Cancel goes back from the copy to the boxes.
TEST_F(UIOptionDlgTest, StoredValuesShowDefaultChangesBoxesAndOKAppliesAndSaves) {
    Store(u"SHOWNPCNAME", u"2");
    Store(u"SHOWBUBBLE", u"1");
    KOrvanUIOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    // The box knows only on and off, but the copy keeps the stored 2. As the box is still checked
    // at OK, the file says 2 again and not 1.
    EXPECT_EQ(dialog->m_apCheck[KOrvanUIOptionDlg::eShowNpcName]->GetCheck(), 1);
    EXPECT_EQ(dialog->m_anOption[KOrvanUIOptionDlg::eShowNpcName], 2);
    // Absent: read as on; Default turns it off. Nothing applied before OK.
    EXPECT_EQ(dialog->m_anOption[KOrvanUIOptionDlg::eShowMainPlayerName], 1);
    // 7 is a value no box gives, so finding it unchanged after OnDefault() shows that the engine
    // was not written to.
    m_Engine.m_aInterfaceOptions[KGamePlayEngine::eIO_ShowMainPlayerName] = 7;
    dialog->OnDefault();
    EXPECT_EQ(dialog->m_apCheck[KOrvanUIOptionDlg::eShowMainPlayerName]->GetCheck(), 0);
    EXPECT_EQ(dialog->m_apCheck[KOrvanUIOptionDlg::eShowBubble]->GetCheck(), 0);
    EXPECT_EQ(m_Engine.m_aInterfaceOptions[KGamePlayEngine::eIO_ShowMainPlayerName], 7);
    dialog->m_apCheck[KOrvanUIOptionDlg::eNoP2PTrade]->SetCheck(1);
    dialog->OnOK();
    EXPECT_EQ(m_Engine.m_aInterfaceOptions[KGamePlayEngine::eIO_ShowMainPlayerName], 0);
    EXPECT_EQ(m_Engine.m_aInterfaceOptions[KGamePlayEngine::eIO_ShowBubble], 0);
    EXPECT_EQ(m_Engine.m_aInterfaceOptions[KGamePlayEngine::eIO_NoP2PTrade], 1);
    const std::string file = File();
    // The last two keys were neither stored nor set by hand, so they show that OK writes untouched
    // rows too, with their default values.
    for (const char* line : {"SHOWNPCNAME=2", "SHOWMAINPLAYERNAME=0", "SHOWBUBBLE=0", "NOP2PTRADE=1",
                             "CAMERAFOLLOWPLAYERDIRECTION=1", "SHOWHPMP=0"})
        EXPECT_TRUE(Has(file, line)) << line << "\n" << file;

    // Cancel shows the copy again.
    dialog->m_apCheck[KOrvanUIOptionDlg::eNoP2PTrade]->SetCheck(0);
    dialog->OnCancel();
    EXPECT_EQ(dialog->m_apCheck[KOrvanUIOptionDlg::eNoP2PTrade]->GetCheck(), 1);
    EXPECT_EQ(m_Engine.m_aInterfaceOptions[KGamePlayEngine::eIO_NoP2PTrade], 1);

    // ApplySettings pushes the whole copy.
    m_Engine.m_aInterfaceOptions[KGamePlayEngine::eIO_ShowNpcName] = 0;
    dialog->ApplySettings();
    EXPECT_EQ(m_Engine.m_aInterfaceOptions[KGamePlayEngine::eIO_ShowNpcName], 2);
}

TEST_F(UIOptionDlgTest, GuideTipSwitchMapMarksAndAShortLayout) {
    KOrvanUIOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    dialog->SetCloseGuideTip(1);
    EXPECT_EQ(dialog->m_apCheck[KOrvanUIOptionDlg::eCloseGuideTip]->GetCheck(), 1);
    KBasicString value;
    ASSERT_EQ(m_pConfig->GetVarValue(KBasicString(u"UIOPTIONSAVE"), KBasicString(u"CLOSEGUIDETIP"), value), KCONFIG_FOUND);
    EXPECT_EQ(value, KBasicString(u"1"));
    EXPECT_TRUE(File().empty());  // stored, written with the next OK
    EXPECT_EQ(dialog->SetMapShow(7, 1), 0);
    EXPECT_EQ(dialog->SetMapShow(-1, 1), 0);
    // The answer is the large map's: the minimap alone takes the bit and
    // answers 0; with the large map the answer is 1.
    auto* minimap = dynamic_cast<KOrvanMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanMapDlg", 0, 0, 181, 199, 2, 0, 1));
    ASSERT_NE(minimap, nullptr);
    EXPECT_EQ(dialog->SetMapShow(1, 0), 0);
    EXPECT_EQ(minimap->GetShowMode() & 64u, 0u);
    auto* large =
        dynamic_cast<KOrvanLargeMapDlg*>(UI().Manager()->CreateKDialog(u"KOrvanLargeMapDlg", 0, 0, 600, 600, 2, 0, 1));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(dialog->SetMapShow(1, 0), 1);
    EXPECT_EQ(large->GetShowMode() & 64u, 0u);
    EXPECT_EQ(dialog->SetMapShow(1, 1), 1);
    EXPECT_EQ(minimap->GetShowMode() & 64u, 64u);
    // The bits do not follow from the index by one shift: mark 0 is 4, mark 1 is the 64 tested
    // above and mark 6 is 32768. An index past the last mark gives no bit at all.
    EXPECT_EQ(KOrvanUIOptionDlg::MapMarkBit(0), 4u);
    EXPECT_EQ(KOrvanUIOptionDlg::MapMarkBit(6), 32768u);
    EXPECT_EQ(KOrvanUIOptionDlg::MapMarkBit(7), 0u);
    UI().Manager()->CloseAllDialog();

    // The capture has to exist before Load(), because the message is logged while the window is
    // initialised.
    KLogCapture log;
    // Twenty children are the indices 0 to 19, so the boxes 6 to 18 are there and those from 20 on
    // are missing. The dialog must still load, and OK must pass over the rows without a box.
    KOrvanUIOptionDlg* shortOne = Load(20);
    ASSERT_NE(shortOne, nullptr);
    EXPECT_TRUE(log.Contains(u"KOrvanUIOptionDlg::InitWindow() layout child 51 (NOADDFRIEND) missing or not a check box"))
        << log.Dump();
    shortOne->OnOK();  // the bound rows only
    EXPECT_TRUE(Has(File(), "SHOWNPCNAME=1"));
}

TEST_F(UIOptionDlgTest, OKAndApplySettingsSwitchTheStateTargetAndQuestRecordWindows) {
    // Switched on before the dialog loads, so that the percentage row takes part. The end of the
    // test switches it off under the loaded dialog.
    Switches().Set(FO_ENABLESHOWMOBHPMPPERCENT, 1);
    auto* state = static_cast<KOrvanStateDlg*>(UI().Manager()->CreateKDialog(u"KOrvanStateDlg", 0, 0, 300, 120, 2, 0, 1));
    auto* target = static_cast<KOrvanTargetBloodDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanTargetBloodDlg", 300, 0, 200, 100, 2, 0, 1));
    auto* record = static_cast<KOrvanRecordDlg*>(UI().Manager()->CreateKDialog(u"KOrvanRecordDlg", 0, 200, 300, 200, 2, 0, 1));
    ASSERT_NE(state, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(record, nullptr);
    KOrvanUIOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    // The copy as read (HP/MP numbers and percentages off, target's target
    // and the quest record's mission tips on) goes to the windows only when
    // applied.
    state->m_bShowNumbers = 7;
    target->m_bShowTargetTarget = 7;
    target->m_bShowPercent = 7;
    record->m_bShowMissionTip = 7;
    dialog->ApplySettings();
    EXPECT_EQ(state->m_bShowNumbers, 0);
    EXPECT_EQ(target->m_bShowTargetTarget, 1);
    EXPECT_EQ(target->m_bShowPercent, 0);
    EXPECT_EQ(record->m_bShowMissionTip, 1);

    // The first two rows are opposites, so each switch is seen going both ways. The third sets the
    // target's target without the mission tip, which a mix-up of those two would fail.
    struct Case {
        int hpMp, targetTarget, percent, missionTip;
    } const cases[] = {{1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hpMp << c.targetTarget << c.percent << c.missionTip);
        dialog->m_apCheck[KOrvanUIOptionDlg::eShowHpMp]->SetCheck(c.hpMp);
        dialog->m_apCheck[KOrvanUIOptionDlg::eShowTargetTarget]->SetCheck(c.targetTarget);
        dialog->m_apCheck[KOrvanUIOptionDlg::eShowMobHpMpPercent]->SetCheck(c.percent);
        dialog->m_apCheck[KOrvanUIOptionDlg::eShowMissionTip]->SetCheck(c.missionTip);
        dialog->OnOK();
        EXPECT_EQ(state->m_bShowNumbers, c.hpMp);
        EXPECT_EQ(target->m_bShowTargetTarget, c.targetTarget);
        EXPECT_EQ(target->m_bShowPercent, c.percent);
        EXPECT_EQ(record->m_bShowMissionTip, c.missionTip);
        EXPECT_TRUE(Has(File(), "SHOWHPMP=" + std::to_string(c.hpMp))) << File();
    }
    // Without the percentages' feature the target window keeps its switch.
    Switches().Set(FO_ENABLESHOWMOBHPMPPERCENT, 0);
    target->m_bShowPercent = 5;
    dialog->ApplySettings();
    EXPECT_EQ(target->m_bShowPercent, 5);
    UI().Manager()->CloseAllDialog();
}

TEST_F(UIOptionDlgTest, TheShortcutLockReachesTheBarsLock) {
    // The shortcut bar and the pet-bot window (by default) read this lock.
    KOrvanUIOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    // The pointer is static and so outlives a single test. A replacement left behind elsewhere
    // would show here, before the lock itself is tried.
    ASSERT_EQ(KOrvanPetBotDlg::s_pfnShortcutLocked, &KOrvanPetBotDlg::ShortcutLockedByOption);
    // On, off and on again, so a lock that sticks in either state fails.
    for (int32_t on : {1, 0, 1}) {
        dialog->m_apCheck[KOrvanUIOptionDlg::eLockShortcut]->SetCheck(on);
        dialog->OnOK();
        EXPECT_EQ(KOrvanShortcutPage::IsLockedByOption(), on != 0) << on;
    }
    UI().Manager()->CloseAllDialog();
}

TEST_F(UIOptionDlgTest, ABoxUnderTheCentreLinesTakesItsClick) {
    KOrvanUIOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    UI().Manager()->ShowDialog(eShow_Show, KOrvanUIOptionDlg::kKind, 0);
    KCheckBox* box = dialog->m_apCheck[KOrvanUIOptionDlg::eShowHpMp];
    // The box's position is relative to the dialog, so the dialog's is added, and half the size
    // leads to the middle: 8 pixels in for a box 16 wide.
    const KPoint at{dialog->m_nX + box->m_nX + box->m_nWidth / 2, dialog->m_nY + box->m_nY + box->m_nHeight / 2};
    // The centre lines' band, in front of every window, lies over the box.
    auto* centre = static_cast<KOrvanCenterInfoDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCenterInfoDlg", at.x - 100, at.y - 30, 500, 60, 3, 0, 1));
    ASSERT_NE(centre, nullptr);
    centre->ShowCenterInfo(KBasicString(u"A line"), 0);
    ASSERT_EQ(box->GetCheck(), 0);
    // The first click must check the box (1 % 2 is 1) and the second clear it (2 % 2 is 0). A
    // click taken twice, or swallowed by the band, would leave the wrong state.
    for (int click = 1; click <= 2; ++click) {
        // Move, press and release go through the window manager and not straight to the box, since
        // the choice of the window under the mouse is what is tested.
        UI().Manager()->OnMouseMove(at, 0, 0);
        UI().Manager()->OnLButtonDown(at);
        UI().Manager()->OnLButtonUp(at);
        EXPECT_EQ(box->GetCheck(), click % 2) << "click " << click;
    }
    UI().Manager()->CloseAllDialog();
}

}  // namespace
