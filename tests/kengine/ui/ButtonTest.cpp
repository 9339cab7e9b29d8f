// Buttons: the click state machine and its commands, the layout keys, the
// click handler and sound, and how the states draw.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "RecordingSoundInterface.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "ui/KButton.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"

namespace {

// Each test gets a fresh fixture, so the dialog, the recorded events and the buttons start anew.
// The handlers are called directly with the dialog's screen corner and a cursor point, and what
// reached the dialog is then read from its last command, last param and event list.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.Layouts({{2, 0, 8}});
        // The name "D" becomes the prefix of the recorded events, such as "D.Command" and "D.OK".
        // The corner (100, 100) has to agree with m_Origin, which the tests hand to the handlers
        // as the parent's position.
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 200, 100, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
    }
    // A button at (10, 10), 50 x 20 in the dialog (screen 110..160, 110..130),
    // read from the element's attributes.
    KButtonBase* Button(const std::string& attributes, const std::string& children = "") {
        // The cast relies on the class name matching the type; nothing checks it at run time.
        auto* button = static_cast<KButtonBase*>(
            m_pDialog->AddClientWindow(u"KButtonBase", 10, 10, 50, 20, 0, 0));
        if (!button) return nullptr;
        // Width and Height are written into the element itself, so a size kind such as CommonSize
        // competes with an explicit size.
        const std::string xml = "<B Width=\"50\" Height=\"20\" " + attributes + ">" + children + "</B>";
        TiXmlDocument document;
        if (!LayoutParseText(document, xml.c_str(), u"button")) return nullptr;
        button->XMLSetProperties(document.RootElement());
        // The element written here names no X or Y, so the position is set again after it is read.
        // The click points depend on it: m_Inside is 120 - 110 = 10 from the button's left edge
        // and 115 - 110 = 5 from its top.
        button->SetRelativePos(10, 10);
        button->InitWindow();
        return button;
    }

    const KPoint m_Origin{100, 100};
    const KPoint m_Inside{120, 115};
    // Beyond the button on both axes: 300 is past its right edge at 160 and its bottom edge at
    // 130.
    const KPoint m_Outside{300, 300};
    WindowTestScope m_ui;
    // A plain pointer that the fixture does not delete. A test that destroys the dialog itself
    // must null it afterwards.
    KTestDialog* m_pDialog = nullptr;
};

}  // namespace

// Each row builds a button, presses it inside and releases it inside or outside. The command word
// holds SubCmd in the high 16 bits and Cmd in the low 16, where a missing or zero Cmd counts as 1:
// SubCmd 3 gives 0x30001, and Cmd 0 with SubCmd 2 gives 0x20001. For the param, an explicit Param
// wins, then MissionCatalogID times 65536 (3 gives 196608, with the QuestID not added), then
// QuestID alone.
TEST_F(ButtonTest, LeftClickTableOfStatesAndLayoutKeys) {
    struct Case {
        const char* attributes;
        int32_t state;
        bool releaseInside;
        // What OnLButtonUp must return. It is not the same as a command being sent: the row with
        // state 4 returns 1 and sends nothing. A release outside returns 0 when OutWindowIgnoreAct
        // is absent or 1, and 1 with a command when it is 0.
        int expectedResult;
        bool expectsCommand;
        uint32_t command;
        intptr_t param;
        // The look right after the press. Only the state 0 rows change to 1; states 2 and 4 keep
        // their own look.
        int32_t displayAfterDown;
    } const cases[] = {
        {"", 0, true, 1, true, 1, 0, 1},
        {"SubCmd=\"3\"", 0, true, 1, true, (3u << 16) | 1u, 0, 1},
        {"Cmd=\"40\"", 0, true, 1, true, 40, 0, 1},
        {"Cmd=\"0\" SubCmd=\"2\"", 0, true, 1, true, (2u << 16) | 1u, 0, 1},
        {"", 0, false, 0, false, 0, 0, 1},
        {"OutWindowIgnoreAct=\"1\"", 0, false, 0, false, 0, 0, 1},
        {"OutWindowIgnoreAct=\"0\"", 0, false, 1, true, 1, 0, 1},
        {"ButtonState=\"Disabled\"", 2, true, 0, false, 0, 0, 2},
        {"ButtonState=\"4\"", 4, true, 1, false, 0, 0, 4},
        {"MissionCatalogID=\"3\" QuestID=\"7\"", 0, true, 1, true, 1, 3 * 65536, 1},
        {"QuestID=\"7\"", 0, true, 1, true, 1, 7, 1},
        {"MissionCatalogID=\"3\" QuestID=\"7\" Param=\"9\"", 0, true, 1, true, 1, 9, 1},
        {"ButtonState=\"Bogus\"", 0, true, 1, true, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        KButtonBase* button = Button(c.attributes);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->m_nButtonState, c.state);
        // The cursor stays inside even in rows that release outside, so their outcome comes from
        // the point handed to OnLButtonUp.
        m_ui.Cursor(m_Inside.x, m_Inside.y);
        m_pDialog->m_uLastCommand = 0;
        // No row expects -1, so a row that expects param 0 proves that the param was really
        // delivered.
        m_pDialog->m_nLastParam = -1;
        // Cleared after the button is made, so that the list compared below holds only what the
        // press and release caused.
        m_ui.ClearEvents();
        EXPECT_EQ(button->OnLButtonDown(m_Origin, m_Inside), 1);
        EXPECT_EQ(button->m_nDisplayState, c.displayAfterDown);
        // The capture goes with the pressed look: a press that leaves state 2 or 4 showing takes
        // none.
        EXPECT_EQ(button->HasCapture(), c.displayAfterDown == 1 ? 1 : 0);
        EXPECT_EQ(button->OnLButtonUp(m_Origin, c.releaseInside ? m_Inside : m_Outside), c.expectedResult);
        EXPECT_EQ(button->HasCapture(), 0);
        if (c.expectsCommand) {
            // Comparing the whole list also rules out a second command or a stray event.
            EXPECT_EQ(m_ui.Events(), (std::vector<std::string>{"D.Command"}));
            EXPECT_EQ(m_pDialog->m_uLastCommand, c.command);
            EXPECT_EQ(m_pDialog->m_nLastParam, c.param);
        } else {
            EXPECT_EQ(m_ui.Events(), std::vector<std::string>{});
        }
        // Released inside an active button it shows the hover picture.
        const int32_t expectedDisplay = c.state == 0 && c.releaseInside ? 3 : c.state;
        EXPECT_EQ(button->m_nDisplayState, expectedDisplay);
        // The rows share one dialog and one position, so the button is removed before the next one
        // is made.
        m_pDialog->DelClientWindow(button);
    }
}

// Unlike the left click, these three handlers do not look at the state. SubCmd 1 fills the high
// half of the word and the kind of click the low half: 2 for a right click, 3 for a left double
// click, 4 for a right double click.
TEST_F(ButtonTest, RightAndDoubleClicksAreSentInEveryStateButNotWithoutAParent) {
    for (int32_t state : {0, 2, 4}) {
        SCOPED_TRACE(state);
        KButtonBase* button = Button("SubCmd=\"1\" Param=\"5\"");
        ASSERT_NE(button, nullptr);
        button->ForceButtonState(state);
        struct Click {
            // A pointer to member lets one loop run all three handlers, since they share a
            // signature.
            int (KButtonBase::*call)(const KPoint&, const KPoint&);
            uint32_t word;
        } const clicks[] = {{&KButtonBase::OnRButtonClick, 0x10002},
                            {&KButtonBase::OnLButtonDBClick, 0x10003},
                            {&KButtonBase::OnRButtonDBClick, 0x10004}};
        for (const Click& click : clicks) {
            // Reset before each call, so that the word left by the previous click cannot satisfy
            // the check.
            m_pDialog->m_uLastCommand = 0;
            EXPECT_EQ((button->*click.call)(m_Origin, m_Inside), 1);
            EXPECT_EQ(m_pDialog->m_uLastCommand, click.word);
            EXPECT_EQ(m_pDialog->m_nLastParam, 5);
        }
        KWindowBase* parent = button->m_pParent;
        // With the parent link cut the handler still returns 1, but there is nobody to receive the
        // command. The link is put back before DelClientWindow.
        button->m_pParent = nullptr;
        m_ui.ClearEvents();
        EXPECT_EQ(button->OnRButtonClick(m_Origin, m_Inside), 1);
        EXPECT_EQ(m_ui.Events(), std::vector<std::string>{});
        button->m_pParent = parent;
        m_pDialog->DelClientWindow(button);
    }
}

// The look after SetButtonDefaultState depends on three inputs: the new lasting state, m_bHovered
// and the mouse button held in the input manager. For state 0 under the cursor it is 1 while the
// button is held and 3 otherwise; states 2 and 4 show themselves.
TEST_F(ButtonTest, SettingTheStateFollowsHoverAndTheHeldButtonAndRefusesBadStates) {
    KButtonBase* button = Button("");
    ASSERT_NE(button, nullptr);
    // Starting from 2 makes the step to 0 below a real change of state.
    button->ForceButtonState(2);
    button->m_bHovered = 1;
    CInputManager::Instance()->m_byInputState = 0x01;
    button->SetButtonDefaultState(0);
    EXPECT_EQ(button->m_nDisplayState, 1);  // pressed picture while held
    button->SetButtonDefaultState(2);
    EXPECT_EQ(button->m_nDisplayState, 2);
    // The input manager is a singleton, so the held bit has to be cleared by hand, both for the
    // next step here and for later tests.
    CInputManager::Instance()->m_byInputState = 0;
    button->SetButtonDefaultState(0);
    EXPECT_EQ(button->m_nDisplayState, 3);
    button->m_bHovered = 0;
    button->SetButtonDefaultState(4);
    EXPECT_EQ(button->m_nDisplayState, 4);
    button->OnIntoWindow();  // a locked button shows no hover
    EXPECT_EQ(button->m_nDisplayState, 4);

    KLogCapture log;
    // 9 is no button state: the call is logged and the former state, 4, is kept.
    button->SetButtonDefaultState(9);
    EXPECT_EQ(button->m_nButtonState, 4);
    EXPECT_TRUE(log.Contains(u"KButtonBase::SetButtonDefaultState() eState=9"));
    KButtonBase* fromLayout = Button("ButtonState=\"9\"");
    ASSERT_NE(fromLayout, nullptr);
    EXPECT_EQ(fromLayout->m_nButtonState, 0);
    // One line comes from the direct call above and one from reading the layout, so both ways in
    // go through the same check. The button made from the layout falls back to state 0.
    EXPECT_EQ(log.Count(u"eState=9"), 2u);
}

// A button is held down from the press to the release: the pressed look
// with the capture kept; with the cursor inside for IsHeldDownAt. Neither a
// ticked button (lasting state 1) nor the pressed look given to a button
// the mouse is held over when it is enabled is a hold.
TEST_F(ButtonTest, AButtonIsHeldDownFromThePressToTheRelease) {
    KButtonBase* button = Button("");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsHeldDown());
    // The press changes the shown look and takes the capture but leaves the lasting state at 0, so
    // a hold cannot be read from m_nButtonState.
    EXPECT_EQ(button->OnLButtonDown(m_Origin, m_Inside), 1);
    EXPECT_EQ(button->m_nButtonState, 0) << "the lasting state stays";
    EXPECT_TRUE(button->IsHeldDown());
    EXPECT_TRUE(button->IsHeldDownAt(m_Inside));
    EXPECT_FALSE(button->IsHeldDownAt(m_Outside)) << "held, the cursor elsewhere";
    // Letting go outside ends the hold too, even though no command is sent there.
    button->OnLButtonUp(m_Origin, m_Outside);
    EXPECT_FALSE(button->IsHeldDown());
    button->OnLButtonDown(m_Origin, m_Inside);
    button->OnLButtonUp(m_Origin, m_Inside);
    EXPECT_FALSE(button->IsHeldDownAt(m_Inside)) << "released over it";

    KButtonBase* ticked = Button("ButtonState=\"1\"");
    ASSERT_NE(ticked, nullptr);
    ASSERT_EQ(ticked->m_nButtonState, 1);
    // The shown look equals that of a held button, but no press took the capture, and that is what
    // tells the two apart.
    EXPECT_EQ(ticked->m_nDisplayState, 1);
    EXPECT_FALSE(ticked->IsHeldDownAt(m_Inside)) << "a ticked button is not held";
    KButtonBase* enabled = Button("");
    ASSERT_NE(enabled, nullptr);
    // Going from 2 to 0 while hovered, with the mouse button down, gives the pressed look without
    // OnLButtonDown ever being called on this button.
    enabled->ForceButtonState(2);
    enabled->m_bHovered = 1;
    CInputManager::Instance()->m_byInputState = 0x01;
    enabled->SetButtonDefaultState(0);
    // Cleared before the checks, so the singleton does not carry a held mouse button on into other
    // tests.
    CInputManager::Instance()->m_byInputState = 0;
    EXPECT_EQ(enabled->m_nDisplayState, 1);
    EXPECT_FALSE(enabled->IsHeldDownAt(m_Inside)) << "pressed somewhere else first";
}

// The button hands its handler to the parent for the length of the click and the parent's slot is
// empty again afterwards. A handler left there could be run again by a later click.
TEST_F(ButtonTest, TheParentsClickHandlerRunsOnceOnTheParentAndIsCleared) {
    KButtonBase* button = Button("");
    ASSERT_NE(button, nullptr);
    int calls = 0;
    int32_t flag = 0;
    // Capturing locals by reference is fine here because the handler runs inside OnLButtonUp,
    // before this test returns.
    button->m_pfnClickHandler = [&](const KPoint&, const KPoint&, int32_t f) {
        ++calls;
        flag = f;
        EXPECT_TRUE(bool(m_pDialog->m_pfnClickHandler));  // installed on the parent while it runs
    };
    button->OnLButtonDown(m_Origin, m_Inside);
    button->OnLButtonUp(m_Origin, m_Inside);
    // Exactly one call for the press and release together.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(bool(m_pDialog->m_pfnClickHandler));
}

// LClickSound can be a slot number, a known word or a sound name, and all three end as a name in
// m_strLClickSound. The recorder keeps the requested names in order, so the checks work without
// any audio.
TEST_F(ButtonTest, ClickSoundFromAWordASlotOrANameAndBadSlotsAreLogged) {
    SoundRequestRecorder sounds;
    // Slot 57 gets a name before the buttons are read; requests for it then show up as
    // "SYSSOUND.S57".
    SoundRequestRecorder::NameSystemSounds({57});
    KButtonBase* named = Button("LClickSound=\"PKG.CLICK\"");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->m_strLClickSound, KBasicString(u"PKG.CLICK"));
    // Sound is off in the tests: the click still completes, and asks for
    // its sound after the command.
    named->OnLButtonDown(m_Origin, m_Inside);
    // The press alone asks for nothing; the request comes with the release.
    EXPECT_TRUE(sounds.Requests().empty());
    EXPECT_EQ(named->OnLButtonUp(m_Origin, m_Inside), 1);
    EXPECT_EQ(sounds.Requests(), std::vector<std::string>{"PKG.CLICK"});
    // Right and double clicks and a release outside play nothing.
    named->OnRButtonClick(m_Origin, m_Inside);
    named->OnLButtonDBClick(m_Origin, m_Inside);
    named->OnRButtonDBClick(m_Origin, m_Inside);
    named->OnLButtonDown(m_Origin, m_Inside);
    named->OnLButtonUp(m_Origin, m_Outside);
    // Still the single request from the first click.
    EXPECT_EQ(sounds.Requests().size(), 1u);
    // Without a parent the sound still plays.
    KWindowBase* parent = named->m_pParent;
    named->m_pParent = nullptr;
    // OnAction is called directly, since only the step after the release matters here. It adds the
    // second request.
    named->OnAction(m_Origin, m_Inside);
    named->m_pParent = parent;
    EXPECT_EQ(sounds.Requests().size(), 2u);
    // A slot's name, a word's slot, an unknown word as the name itself.
    struct SoundCase {
        const char* attribute;
        const char* played;
    } const soundCases[] = {{"LClickSound=\"57\"", "SYSSOUND.S57"},
                            {"LClickSound=\"ButtonArrow\"", "SYSSOUND.S57"},
                            {"LClickSound=\"OTHER.BEEP\"", "OTHER.BEEP"}};
    for (const SoundCase& c : soundCases) {
        // Emptied for each case, so that the exact comparison sees this click alone.
        sounds.Clear();
        KButtonBase* button = Button(c.attribute);
        ASSERT_NE(button, nullptr);
        button->OnLButtonDown(m_Origin, m_Inside);
        button->OnLButtonUp(m_Origin, m_Inside);
        EXPECT_EQ(sounds.Requests(), std::vector<std::string>{c.played}) << c.attribute;
        m_pDialog->DelClientWindow(button);
    }

    KLogCapture log;
    // A slot number out of range is logged and leaves the earlier name in place.
    named->SetLClickSound(999);
    EXPECT_TRUE(log.Contains(u"KButtonBase::SetLClickSound() eSoundType=999"));
    EXPECT_EQ(named->m_strLClickSound, KBasicString(u"PKG.CLICK"));
}

TEST_F(ButtonTest, CommonSizeTitleAlignmentAndPictureRecords) {
    // Made before the buttons, because title alignment measures its text through the renderer.
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 1.0f;
    KButtonBase* normal = Button("CommonSize=\"Normal\"");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->m_nWidth, 50);  // an explicit width wins
    EXPECT_EQ(normal->m_nHeight, 20);
    // Set from code, the size kind does replace the explicit 50 x 20. Type 1 is the value that the
    // word "Small" converts to further down.
    normal->SetButtonSizeType(1);
    EXPECT_EQ(normal->m_nWidth, 59);
    EXPECT_EQ(normal->m_nHeight, 24);

    KButtonBase* titled = Button("Title=\"ABCD\" TitleHAlign=\"center\"");
    ASSERT_NE(titled, nullptr);
    ASSERT_GE(titled->GetStaticTextCount(), 1);
    // The font height is the button's height less the title's top offset taken twice: with an
    // offset of 2 it would be 20 - 4 = 16. Measuring with the same height as the button does is
    // needed for the centring check to hold.
    const int32_t textWidth = int32_t(renderer.CalcTextWidth(u"ABCD", 20 - 2 * titled->GetStaticTextPos(0).y, 0));
    // Integer division rounds an odd remainder down; a text 4 wide would start at (50 - 4) / 2 =
    // 23.
    EXPECT_EQ(titled->GetStaticTextPos(0).x, (50 - textWidth) / 2);

    KButtonBase* pictures = Button("", "<EnabledPic CutPicSet=\"UI.N\"/><HoverPic CutPicSet=\"UI.H\"/>");
    ASSERT_NE(pictures, nullptr);
    // Pictures are indexed by the same numbers as the states: EnabledPic fills 0, HoverPic fills
    // 3, and 1 is the pressed one.
    EXPECT_EQ(pictures->GetPic(0)->m_strPicName, KBasicString(u"UI.N"));
    EXPECT_EQ(pictures->GetPic(3)->m_strPicName, KBasicString(u"UI.H"));
    pictures->SetPic(1, KBasicString(u"UI.P"));
    EXPECT_EQ(pictures->GetPic(1)->m_strPicName, KBasicString(u"UI.P"));
    // The two values just outside the valid range 0 to 4. The fatal error arrives as a thrown
    // const char16_t*, so the type in the check has to match exactly.
    for (const int32_t state : {-1, 5})  // no state of a button: a fatal error, never another picture
        EXPECT_THROW(pictures->GetPic(state), const char16_t*) << state;
    EXPECT_EQ(KButtonBase::CommonSizeStringConvertToEnum(KBasicString(u"Small")), 1);
    EXPECT_EQ(KButtonBase::TitleHAlignStringConvertToEnum(KBasicString(u"Center")), 3);
}

TEST_F(ButtonTest, DisabledTitleIsGreyPressedTitleShiftsAndPassingStatesDrawOverTheCache) {
    EngineTestRenderer renderer;
    KButtonBase* button = Button("Title=\"OK\"");
    ASSERT_NE(button, nullptr);
    // Taken before any state change, as the unshifted position that the pressed title is compared
    // with.
    const KPoint textPos = button->GetStaticTextPos(0);
    // back() on an empty list is undefined, so each use comes after an ASSERT that one DrawText
    // was recorded.
    auto lastText = [&]() { return renderer.Calls("DrawText").back(); };

    button->SetButtonDefaultState(2);
    // Marks the title as not in the cache, so that RenderWindow has to draw it itself.
    button->m_bCached = 0;
    button->RenderWindow(m_Origin, 0);
    ASSERT_EQ(renderer.Count("DrawText"), 1u);
    // The recorder keeps arguments as doubles, so the packed colour is converted before comparing.
    // The grey is 101 in each channel, or 0xFF656565 with full alpha.
    EXPECT_EQ(lastText().args[2], double(KColor{255, 101, 101, 101}.ToARGB()));
    EXPECT_EQ(button->m_vecStaticText[0]->m_Color.r, 255);  // its own colour is back

    button->SetButtonDefaultState(0);
    button->m_bCached = 1;  // drawn into the dialog's cache
    renderer.ClearCalls();
    button->RenderWindow(m_Origin, 0);
    EXPECT_EQ(renderer.Count("DrawText"), 0u);  // lasting state: the cache shows it

    button->OnLButtonDown(m_Origin, m_Inside);  // pressed: drawn over the cache, shifted
    renderer.ClearCalls();
    button->RenderWindow(m_Origin, 0);
    ASSERT_EQ(renderer.Count("DrawText"), 1u);
    // 110 is the dialog's 100 plus the button's 10; the pressed look moves the title one pixel
    // right and one down.
    EXPECT_EQ(lastText().args[0], 110 + textPos.x + 1);
    EXPECT_EQ(lastText().args[1], 110 + textPos.y + 1);
    // Drawing a passing look over the cache drops the cached mark, so the title has to be put back
    // into the cache later.
    EXPECT_EQ(button->m_bCached, 0);
}

// A click in a dialog drawn from its cache: after the hover and the press
// the title goes back into the cache and is drawn from it, in the same look
// as before the click, instead of being drawn onto the screen every frame.
TEST_F(ButtonTest, AfterAClickTheTitleIsDrawnFromTheDialogsCacheAsBefore) {
    EngineTestRenderer renderer;
    KButtonBase* button = Button("Title=\"Graphics\"");
    ASSERT_NE(button, nullptr);
    // Draws one whole frame of the dialog and returns only that frame's DrawText calls. An empty
    // result means the title came from the cache.
    auto frameTexts = [&]() {
        renderer.ClearCalls();
        // The dialog adds its own position, so its parent's origin here is (0, 0) and not
        // m_Origin.
        m_pDialog->RenderWindow(KPoint{0, 0}, 0);
        return renderer.Calls("DrawText");
    };

    const auto before = frameTexts();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].args[4], 1.0);  // into the cache, writing alpha
    EXPECT_TRUE(frameTexts().empty());

    // Two ways through a passing look and back: a click (the release lets
    // the capture go with the cursor elsewhere), and a hover.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"click", [&] { EXPECT_EQ(button->OnLButtonUp(m_Origin, m_Inside), 1); }},
        {"hover", [&] {
             button->OnIntoWindow();
             // An ASSERT inside the lambda only leaves the lambda, not the test. The frame itself
             // shows the hover look drawn over the cache, before the button returns to its lasting
             // look.
             ASSERT_EQ(frameTexts().size(), 1u);
             button->OnLeaveWindow();
         }},
    };
    // Both rounds use the same button, so each has to end with the title cached again for the next
    // to start from the same point.
    for (const auto& [name, end] : ways) {
        SCOPED_TRACE(name);
        button->OnIntoWindow();
        button->OnLButtonDown(m_Origin, m_Inside);
        const auto pressed = frameTexts();  // over the cache, in the pressed look
        ASSERT_EQ(pressed.size(), 1u);
        // 0 here means drawn straight to the screen, against the 1 of the cache pass above.
        EXPECT_EQ(pressed[0].args[4], 0.0);
        end();
        const auto back = frameTexts();  // the one frame drawn in full
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].args[4], 0.0);
        // The sequence after the look returns is fixed: one frame to the screen, one that rebuilds
        // the cache, then frames without any title drawing.
        const auto rebuilt = frameTexts();
        ASSERT_EQ(rebuilt.size(), 1u);
        // Compares every recorded argument, so a leftover pixel shift or colour from the pressed
        // look would show up.
        EXPECT_EQ(rebuilt[0].args, before[0].args);  // the same look as before the click
        EXPECT_EQ(button->m_bCached, 1);
        EXPECT_TRUE(frameTexts().empty());
        EXPECT_TRUE(frameTexts().empty());
    }
}

// The button sends its ordinary command first and closes the dialog second, so the order in the
// list matters. A disabled button ignores the click and the list stays empty.
TEST_F(ButtonTest, OKAndCancelCloseTheirDialogUnlessShownDisabledAndDoNothingElseWithoutOne) {
    struct Case {
        const char16_t* className;
        int32_t state;
        std::vector<std::string> events;
    } const cases[] = {
        {u"KOKButton", 0, {"D.Command", "D.OK"}},
        {u"KCancelButton", 0, {"D.Command", "D.Cancel"}},
        {u"KOKButton", 2, {}},
        {u"KCancelButton", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto* button = static_cast<KButtonBase*>(m_pDialog->AddClientWindow(c.className, 10, 10, 50, 20, 0, 1));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetWindowKind(), eWindowKind_Button);
        button->ForceButtonState(c.state);
        m_ui.ClearEvents();
        button->OnLButtonDown(m_Origin, m_Inside);
        button->OnLButtonUp(m_Origin, m_Inside);
        EXPECT_EQ(m_ui.Events(), c.events);
        // Disabled by state but shown otherwise, the action still runs.
        if (c.state == 2) {
            // m_nButtonState remains 2 while the look says 0: OnAction goes by what is shown.
            button->m_nDisplayState = 0;
            button->OnAction(m_Origin, m_Inside);
            // The click before left the list empty, so these two are the command and the OK or
            // Cancel from this one action.
            EXPECT_EQ(m_ui.Events().size(), 2u);
        }
        // Without a parent nothing is closed.
        KWindowBase* parent = button->m_pParent;
        button->m_pParent = nullptr;
        m_ui.ClearEvents();
        // Back to state 0, so that the missing parent is the only reason for the empty list.
        button->ForceButtonState(0);
        button->OnAction(m_Origin, m_Inside);
        EXPECT_EQ(m_ui.Events(), std::vector<std::string>{});
        button->m_pParent = parent;
        m_pDialog->DelClientWindow(button);
    }
}

TEST_F(ButtonTest, AButtonAsksForItsTipByIndexWhileShownAndHidesItOnLeaving) {
    // The tip window has to exist before a button can have a tip shown.
    m_ui.Manager()->InitTip(WindowTestLayouts());
    ASSERT_NE(m_ui.Manager()->GetTip(), nullptr);
    CTipManager* tips = CTipManager::Instance();
    // Lets the test dialog answer tip queries with the text added on the next line.
    m_pDialog->m_bAnswerTip = 1;
    m_pDialog->m_Tip.AddString(KBasicString(u"Tip"), 0, 0, KColor{255, 255, 255, 255}, 0, 0);
    auto* button = static_cast<KButton*>(m_pDialog->AddClientWindow(u"KButton", 10, 10, 50, 20, 0, 0));
    ASSERT_NE(button, nullptr);
    TiXmlDocument document;
    ASSERT_TRUE(LayoutParseText(document, "<B TipIndex=\"6\"/>", u"button"));
    button->XMLSetProperties(document.RootElement());
    button->InitWindow();
    EXPECT_EQ(button->m_nTipIndex, 6);

    button->OnIntoWindow();
    // The button holds only an index; it asks its dialog, which supplies the text. That is why the
    // tip's owner is the dialog and not the button.
    EXPECT_EQ(m_pDialog->m_nLastTipIndex, 6);
    EXPECT_EQ(KWindowManager::IsTipShown(), 1);
    EXPECT_EQ(tips->m_pTipOwner, m_pDialog);
    EXPECT_EQ(button->m_nDisplayState, 3);
    button->OnLeaveWindow();
    EXPECT_EQ(KWindowManager::IsTipShown(), 0);
    EXPECT_EQ(tips->m_pTipOwner, nullptr);
    EXPECT_EQ(button->m_nDisplayState, 0);

    m_pDialog->ShowWindow(eShow_Hide, 0);  // not visible: no tip
    m_pDialog->m_nTipQueries = 0;
    button->OnIntoWindow();
    // The button does not even ask while its dialog is hidden, so the counter stays at 0.
    EXPECT_EQ(m_pDialog->m_nTipQueries, 0);
    EXPECT_EQ(KWindowManager::IsTipShown(), 0);

    m_pDialog->ShowWindow(eShow_Display, 0);
    button->OnIntoWindow();
    ASSERT_EQ(tips->m_pTipOwner, m_pDialog);
    // The tip manager keeps a raw pointer to its owner. Unless it is dropped here, it would dangle
    // once the dialog is gone.
    m_ui.Manager()->DestroyKDialog(m_pDialog);  // a destroyed owner is forgotten
    EXPECT_EQ(tips->m_pTipOwner, nullptr);
    m_pDialog = nullptr;
}

// Both classes play their own click sound first. OK then adds slot 54 as well, while Cancel uses
// slot 55 only when it has no sound of its own. A look of 2 leaves out the system sound but not
// the own one, and a missing parent changes nothing.
TEST_F(ButtonTest, OKPlaysItsOwnSoundAnd54CancelOnlyItsOwnOr55AndDisabledOnesPlayNoSystemSound) {
    SoundRequestRecorder sounds;
    SoundRequestRecorder::NameSystemSounds({54, 55});
    struct Case {
        const char16_t* className;
        const char* ownSound;  // empty: none
        // Written straight into m_nDisplayState, leaving the lasting state as it was made.
        int32_t displayState;
        bool parented;
        std::vector<std::string> played;
    } const cases[] = {
        {u"KOKButton", "", 0, true, {"SYSSOUND.S54"}},
        {u"KOKButton", "PKG.OWN", 0, true, {"PKG.OWN", "SYSSOUND.S54"}},
        {u"KCancelButton", "", 0, true, {"SYSSOUND.S55"}},
        {u"KCancelButton", "PKG.OWN", 0, true, {"PKG.OWN"}},
        {u"KOKButton", "PKG.OWN", 2, true, {"PKG.OWN"}},
        {u"KCancelButton", "", 2, true, {}},
        {u"KOKButton", "", 0, false, {"SYSSOUND.S54"}},
        {u"KCancelButton", "", 0, false, {"SYSSOUND.S55"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ownSound) + " state " + std::to_string(c.displayState) +
                     (c.parented ? "" : " no parent"));
        auto* button = static_cast<KButtonBase*>(m_pDialog->AddClientWindow(c.className, 10, 10, 50, 20, 0, 1));
        ASSERT_NE(button, nullptr);
        // Widens the name byte by byte into UTF-16 units, which is right for ASCII names only.
        if (*c.ownSound) button->SetLClickSoundName(KBasicString(std::u16string(c.ownSound, c.ownSound + strlen(c.ownSound))));
        button->m_nDisplayState = c.displayState;
        KWindowBase* parent = button->m_pParent;
        if (!c.parented) button->m_pParent = nullptr;
        sounds.Clear();
        // Called directly, because a left click on a disabled button would not get as far as the
        // action.
        button->OnAction(m_Origin, m_Inside);
        EXPECT_EQ(sounds.Requests(), c.played);
        button->m_pParent = parent;
        m_pDialog->DelClientWindow(button);
    }
}
