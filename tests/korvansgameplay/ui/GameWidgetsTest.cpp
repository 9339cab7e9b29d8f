// The game's small widgets: tab button, circle, flash and symbol pictures,
// plus-minus, arrow and mission buttons, the clickable trigger tip, and the
// three word tables.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <utility>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTreeWriter.h"
#include "audio/KAudioManager.h"
#include "audio/SystemSoundManager.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "ui/KGameButtons.h"
#include "ui/KGamePictures.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanTriggerTipWindow.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTabButton.h"
#include "ui/KWindowManager.h"

namespace {

// A test adds its widgets by class name to one dialog of 600 x 400. The dialog keeps the commands
// it receives in m_vecCommand, as pairs of command word and parameter, so a click is checked by
// looking at the last pair.
class GameWidgetsTest : public GameTestFixture {
protected:
    GameWidgetsTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pDialog = UI().Dialog(0x110, 0, 0, 600, 400, 2);
    }
    // The widget is created from its class name alone and the cast checks nothing, so T has to be
    // the class that className names. A null result stays null through the cast, so a test can
    // compare it with nullptr before it uses the widget.
    template <class T>
    T* Add(const char16_t* className, int32_t x, int32_t y, int32_t width, int32_t height) {
        return static_cast<T*>(m_pDialog->AddClientWindow(className, x, y, width, height, 0, 1));
    }
    // Reads a layout element into a widget.
    static void ReadElement(KWindowBase* window, const std::string& element) {
        // A failed ASSERT leaves only this helper: the calling test goes on, with the widget as it
        // was before the element was read.
        TiXmlDocument document;
        ASSERT_TRUE(LayoutParseText(document, element.c_str(), u"widget"));
        window->XMLSetProperties(document.RootElement());
    }
    // A button without a picture 0 gives an empty name, so a wrong state shows up as a failed
    // comparison and not as a null pointer being followed.
    static std::u16string PictureOf(KButtonBase* button) {
        SCutPicData* picture = button->GetPic(0);
        return picture ? std::u16string(picture->m_strPicName.View()) : std::u16string();
    }

    KTestDialog* m_pDialog = nullptr;
};

TEST_F(GameWidgetsTest, WordTables) {
    using namespace KOrvanWords;
    // Case counts: "PackPageBtn" is 18, while "packpagebtn" and the empty word both give 30, the
    // answer for a word that is not found.
    const std::vector<std::pair<const char16_t*, int32_t>> sub = {
        {u"UseSelf", 7}, {u"HyperLinkNormalColor", 14}, {u"ChannelTab", 17}, {u"PackPageBtn", 18},
        {u"StoragePageBtn", 19}, {u"packpagebtn", 30}, {u"", 30}};
    for (const auto& [word, code] : sub) EXPECT_EQ(GetWindowSubCommandEnum(KBasicString(word)), code);
    const std::vector<std::pair<const char16_t*, int32_t>> commands = {
        {u"Calculator", 15}, {u"DNAChangeKey", 34}, {u"DNAInstance", 45}, {u"MarriageInstance", 59}, {u"Marriage", 60}};
    for (const auto& [word, code] : commands) EXPECT_EQ(KOrvanWords::GetWindowCommandEnum(KBasicString(word)), code);
    EXPECT_EQ(GetMissionCompleteFlagEnum(KBasicString(u"Inprogress")), 0);
    EXPECT_EQ(GetMissionCompleteFlagEnum(KBasicString(u"Complete")), 1);
    // Here the answer for an unknown word is 3. The flag is matched as a word and not read as a
    // number, so "1" gives 3 and not the 1 that "Complete" stands for.
    EXPECT_EQ(GetMissionCompleteFlagEnum(KBasicString(u"complete")), 3);
    EXPECT_EQ(GetMissionCompleteFlagEnum(KBasicString(u"1")), 3);
}

TEST_F(GameWidgetsTest, TabButtonSubCommands) {
    struct Case {
        const char* attribute;
        uint16_t subCommand;
    };
    // The attribute may be a word or a number: "12" is stored as 12. The misspelt "packpagebtn"
    // must end as 0, so the 30 that the word table returns for it may not reach m_wSubCommand.
    for (const Case& c : std::vector<Case>{{"PackPageBtn", 18}, {"packpagebtn", 0}, {"ComboBox", 1}, {"12", 12}}) {
        auto* tab = Add<KTabButton>(u"KTabButton", 10, 10, 40, 20);
        ASSERT_NE(tab, nullptr);
        ReadElement(tab, std::string("<Child Kind=\"KTabButton\" SubCmd=\"") + c.attribute + "\"/>");
        EXPECT_EQ(tab->m_wSubCommand, c.subCommand) << c.attribute;
    }
}

TEST_F(GameWidgetsTest, FlashPhasesFollowTheInterval) {
    auto* flash = Add<KFlashPicture>(u"KFlashPicture", 0, 0, 32, 32);
    ASSERT_NE(flash, nullptr);
    flash->StartFlash();
    std::vector<int32_t> phases;
    // No interval has been set yet, and the phase changes every 0.3 s: 0.25 s is still phase 0,
    // 0.3 s is phase 1, 0.6 s is phase 0 again and 0.9 s is phase 1.
    for (double step : {0.25, 0.05, 0.3, 0.3}) {  // t = 0.25, 0.3, 0.6, 0.9
        flash->TickWindow(nullptr, step);
        phases.push_back(flash->m_nStepMark);
    }
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 1, 0, 1}));

    // Started halfway with a 1 s interval: the first picture for 0.5 s.
    flash->SetFlashInterval(1.0f);
    // Half of the first second counts as already gone. The picture changes at 0.5 s, between the
    // ticks that end at 0.49 s and 0.51 s, and then after each full second, so 1.51 s is back in
    // phase 0.
    flash->StartFlashHalfway();
    flash->TickWindow(nullptr, 0.49);
    EXPECT_EQ(flash->m_nStepMark, 0);
    flash->TickWindow(nullptr, 0.02);
    EXPECT_EQ(flash->m_nStepMark, 1);
    flash->TickWindow(nullptr, 1.0);
    EXPECT_EQ(flash->m_nStepMark, 0);

    // Intervals below 0.1 s are 0.1 s; one set directly still ticks.
    flash->SetFlashInterval(0.05f);
    EXPECT_FLOAT_EQ(flash->m_fInterval, 0.1f);
    // Writing the field goes past the lower limit that SetFlashInterval applies, so the tick
    // itself has to cope with such a value: one step of 0.1 s must still give phase 1.
    flash->m_fInterval = 0.01f;
    flash->StartFlash();
    flash->TickWindow(nullptr, 0.1);
    EXPECT_EQ(flash->m_nStepMark, 1);

    // Not looping: stops and hides at 100 s.
    flash->TickWindow(nullptr, 100.0);
    EXPECT_EQ(flash->m_bFlashing, 0);
    EXPECT_TRUE(flash->m_bHidden);
}

TEST_F(GameWidgetsTest, CirclePulse) {
    auto* circle = Add<KCirclePicture>(u"KCirclePicture", 0, 0, 64, 40);
    ASSERT_NE(circle, nullptr);
    circle->m_bActive = 1;
    circle->m_fDuration = 3.0f;
    // Half of the 3 s duration gives scale 0.5. The offsets keep the shrunken picture centred: (64
    // - 32) / 2 = 16 across and (40 - 20) / 2 = 10 down.
    circle->TickWindow(nullptr, 1.5);
    EXPECT_FLOAT_EQ(circle->m_fScale, 0.5f);
    EXPECT_EQ(circle->m_nOffsetX, 16);
    EXPECT_EQ(circle->m_nOffsetY, 10);
    EXPECT_FLOAT_EQ(circle->m_fBrightness, UI().Manager()->GetDisappearAlpha(20));
    // The second 1.5 s reaches the full duration, which ends the pulse and hides the widget.
    circle->TickWindow(nullptr, 1.5);
    EXPECT_EQ(circle->m_bActive, 0);
    EXPECT_TRUE(circle->m_bHidden);
}

TEST_F(GameWidgetsTest, SymbolAndFlashClicks) {
    auto* symbol = Add<KSymbolPicture>(u"KSymbolPicture", 0, 0, 600, 400);
    ASSERT_NE(symbol, nullptr);
    // The symbol picture sends its command on the press, the flash picture below on the release.
    // The parameter packs the second point as y * 65536 + x, here 200 * 65536 + 300 = 13107500.
    EXPECT_EQ(symbol->OnLButtonDown({0, 0}, {300, 200}), 1);
    ASSERT_FALSE(m_pDialog->m_vecCommand.empty());
    EXPECT_EQ(m_pDialog->m_vecCommand.back(), std::make_pair(uint32_t((64u << 16) | 1u), intptr_t(200 * 65536 + 300)));

    auto* flash = Add<KFlashPicture>(u"KFlashPicture", 0, 0, 32, 32);
    // The flash picture sends this stored value and not the point of the click.
    flash->m_nCommandParam = 9;
    EXPECT_EQ(flash->OnLButtonUp({0, 0}, {5, 5}), 1);
    EXPECT_EQ(m_pDialog->m_vecCommand.back(), std::make_pair(uint32_t(0x40001), intptr_t(9)));
}

TEST_F(GameWidgetsTest, TriggerTipPressedInsideReleasedOutsideSendsItsCommand) {
    auto* trigger = Add<KOrvanTriggerTipWindow>(u"KOrvanTriggerTipWindow", 10, 10, 50, 20);
    ASSERT_NE(trigger, nullptr);
    KWindowManager* toolkit = UI().Manager();
    toolkit->OnMouseMove({20, 15}, 0, 0);
    toolkit->OnLButtonDown({20, 15});
    toolkit->OnLButtonUp({20, 15});
    EXPECT_TRUE(m_pDialog->m_vecCommand.empty());  // not clickable

    trigger->m_bClickable = 1;
    trigger->m_nCommandValue = 12;
    toolkit->OnMouseMove({20, 15}, 0, 0);
    toolkit->OnLButtonDown({20, 15});
    // The press takes the mouse capture. That is how the release at (500, 300), far outside the 50
    // x 20 trigger, still reaches it and sends the command; the release must also give the capture
    // back.
    EXPECT_EQ(KWindowManager::GetCapture(), trigger);
    toolkit->OnLButtonUp({500, 300});
    ASSERT_FALSE(m_pDialog->m_vecCommand.empty());
    EXPECT_EQ(m_pDialog->m_vecCommand.back(), std::make_pair(uint32_t(58), intptr_t(12)));
    EXPECT_EQ(KWindowManager::GetCapture(), nullptr);
}

TEST_F(GameWidgetsTest, GameButtonLayoutKeys) {
    auto* plus = Add<KPlusMinusButton>(u"KPlusMinusButton", 0, 0, 16, 16);
    ASSERT_NE(plus, nullptr);
    ReadElement(plus, R"(<Child Cmd="MarriageInstance" CompleteFlag="Complete" CompletePic="SYS.042" InprogressPic="SYS.044"/>)");
    EXPECT_EQ(plus->m_wCommand, 59);
    EXPECT_EQ(PictureOf(plus), u"SYS.042");
    // In lower case "complete" is not the word the table knows, so the in-progress picture is used
    // although the text looks like the finished state.
    ReadElement(plus, R"(<Child Cmd="Marriage" CompleteFlag="complete" CompletePic="SYS.042" InprogressPic="SYS.044"/>)");
    EXPECT_EQ(plus->m_wCommand, 60);
    EXPECT_EQ(PictureOf(plus), u"SYS.044");

    auto* mission = Add<KMissionButton>(u"KMissionButton", 0, 0, 100, 20);
    ASSERT_NE(mission, nullptr);
    // The drag picture and its width are there before any layout element has been read.
    EXPECT_EQ(mission->m_strDragPic, u"SYS.030");
    EXPECT_EQ(mission->m_nDragPicWidth, 32);
    // Cmd is given as a number and SubCmd as a word, and both end as 17. With CompletePic and
    // EnabledPic both present, the button shows the one from EnabledPic.
    ReadElement(mission, R"(<Child Cmd="17" SubCmd="ChannelTab" CompleteFlag="Complete" CompletePic="SYS.042" EnabledPic="SYS.045"/>)");
    EXPECT_EQ(mission->m_wCommand, 17);
    EXPECT_EQ(mission->m_wSubCommand, 17);
    EXPECT_EQ(PictureOf(mission), u"SYS.045");
    // The plus-minus button above takes "Marriage" as 60, but the mission button keeps the 17 from
    // the previous element. The flag is still read from the same element, and "1" becomes 3 as in
    // the word table.
    ReadElement(mission, R"(<Child Cmd="Marriage" CompleteFlag="1"/>)");
    EXPECT_EQ(mission->m_wCommand, 17);  // a word not in the table leaves it
    EXPECT_EQ(mission->m_nCompleteFlag, 3);
}

// A mission line's button starts a drag when the pointer leaves it with the
// left button held now; after a left click already let go (the last press
// was the left button, none is held) leaving it starts nothing.
TEST_F(GameWidgetsTest, AMissionButtonIsDraggedOnlyWhileTheLeftButtonIsHeld) {
    UI().Manager()->InitDragDrop();
    m_pDialog->m_bCanDragDrop = 1;  // the line's owner gives the drag data
    ValueScope<uint8_t> pressed(CInputManager::Instance()->m_byPressButton, uint8_t(1));
    struct SCase {
        uint8_t state;
        int32_t dragging;
    };
    // The case without a drag has to come first: nothing in the loop ends a drag, so one started
    // by the first pass would still be reported in the second.
    for (const SCase& c : {SCase{0x00, 0}, SCase{0x01, 1}}) {
        auto* mission = Add<KMissionButton>(u"KMissionButton", 0, 0, 100, 20);
        ASSERT_NE(mission, nullptr);
        mission->m_bCanDragDrop = 1;
        ValueScope<uint8_t> state(CInputManager::Instance()->m_byInputState, c.state);
        mission->OnLeaveWindow();
        EXPECT_EQ(KWindowManager::IsDragging(), c.dragging) << int(c.state);
    }
}

TEST_F(GameWidgetsTest, PlusMinusAndArrowSoundInsideDialogsOnly) {
    ScratchGameTree tree("buttons");
    // The table has to be on disk before LoadTable reads it. Its rows 56 and 57 name the sounds of
    // the two buttons.
    GameTreeWriter::WriteFileBytes(tree.Path("RiriData/sounds.KDat"),
                                   GameTreeWriter::Utf16TextFromUtf8("56\tplus\tSND.PLUS\n57\tarrow\tSND.ARROW\n"));
    ASSERT_EQ(Singletons().Fresh<CSystemSoundManager>()->LoadTable(KBasicString(u"..\\RiriData\\sounds.KDat")), 0);
    std::vector<std::u16string> played;
    // The observer holds a reference to the local list, so it is taken out again at the end of the
    // test. It receives the object without its prefix: "SND.PLUS" arrives as "PLUS".
    KAudioManager::Instance()->Set2DPlayRequestObserver([&played](const KBasicString&, const KBasicString& object, int32_t) {
        played.emplace_back(object.View());
    });
    auto* plus = Add<KPlusMinusButton>(u"KPlusMinusButton", 0, 0, 16, 16);
    auto* arrow = Add<KArrowButton>(u"KArrowButton", 20, 0, 16, 16);
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(arrow, nullptr);
    plus->OnAction({0, 0}, {1, 1});
    arrow->OnAction({0, 0}, {21, 1});
    // The second click on the arrow comes while it is disabled and must add nothing, which leaves
    // two sounds for three actions.
    arrow->m_nButtonState = eButtonState_Disabled;
    arrow->OnAction({0, 0}, {21, 1});
    EXPECT_EQ(played, (std::vector<std::u16string>{u"PLUS", u"ARROW"}));

    // A button that is not inside a dialog plays only its own click sound.
    played.clear();
    // Created without a parent, this button belongs to no dialog that could clean it up, so the
    // test destroys it itself.
    auto* loose = static_cast<KPlusMinusButton*>(KObject::CreateObject(u"KPlusMinusButton"));
    ASSERT_NE(loose, nullptr);
    loose->OnAction({0, 0}, {1, 1});
    EXPECT_TRUE(played.empty());
    loose->Destroy();
    KAudioManager::Instance()->Set2DPlayRequestObserver(nullptr);
}

}  // namespace
