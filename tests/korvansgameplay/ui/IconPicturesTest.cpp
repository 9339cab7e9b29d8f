// The icon slot (KAcceleratePicture) and the item icon (KItemPicture): layout
// keys, commands, links, cool-down states and what each layer hands the
// renderer.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <utility>
#include <memory>
#include <vector>

#include "EngineTestRenderer.h"
#include "base/ItemPictureHooks.h"
#include "base/SkillStateCountDownHooks.h"
#include "GameTestFixture.h"
#include "character/KOrvanDressUpDlg.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "BackPictureTestSupport.h"
#include "WindowTestSupport.h"
#include "input/InputManager.h"
#include "GameScopes.h"
#include "SkillTableFill.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "character/CareerManager.h"
#include "character/KRolePage.h"
#include "engine/KEngine.h"
#include "pawn/KPlayerBase.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/ItemAreaMain.h"
#include "items/PlayerItemState.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KEdit.h"
#include "ui/KItemPicture.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"

namespace {

// The count-down that IconTestTimer() hands out: key, length in seconds, elapsed seconds and a
// last field. Tests change it between ticks to move time on, since the slot takes the elapsed time
// from here and not from the tick's step.
SAccelCountDown g_IconTestTimer;
int32_t g_bIconTestTimerRuns = 0;

// Stands in for a timer lookup. It answers for whichever key it is asked, writing that key over
// the stored one, so the key in g_IconTestTimer need not match the slot's. With the switch at 0 it
// reports no running timer, which is how a test ends a cool-down.
int32_t IconTestTimer(int32_t key, SAccelCountDown& out) {
    if (!g_bIconTestTimerRuns) return 0;
    out = g_IconTestTimer;
    out.nKey = key;
    return KAcceleratePicture::kTimerRunning;
}

// Gives each test a shown dialog to put icons in, an input manager whose state byte it can set,
// and a renderer that records its calls. The shortcut timer lookup points at IconTestTimer(); the
// mob-control one is left alone, so tests that need it install it themselves.
class IconPicturesTest : public GameTestFixture {
protected:
    IconPicturesTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pDialog = UI().Dialog(0x110, 0, 0, 600, 400, 2);
        m_pInput = Singletons().Fresh<CInputManager>();
        // The switch and the link scratch text are static and outlive a test, so both are reset
        // here; otherwise a timer left running or an old link would leak into the next test.
        g_bIconTestTimerRuns = 0;
        KAcceleratePicture::s_strLinkScratch = KBasicString();
    }

    // Puts the window at 10,20 with a size of 32x32, which is why the mouse tests click at 15,25
    // and the drawing tests add 10 and 20 to the origin. The cast is unchecked: className has to
    // name T or a class derived from it.
    template <class T>
    T* Add(const char16_t* className) {
        return static_cast<T*>(m_pDialog->AddClientWindow(className, 10, 20, 32, 32, 0, 1));
    }
    // Applies one XML element to the window as a layout would. A failed ASSERT in here leaves only
    // this helper, and the calling test goes on.
    static void ReadElement(KWindowBase* window, const std::string& element) {
        TiXmlDocument document;
        ASSERT_TRUE(LayoutParseText(document, element.c_str(), u"widget"));
        window->XMLSetProperties(document.RootElement());
    }
    static std::u16string PictureOf(KAcceleratePicture* slot) { return std::u16string(slot->GetPictureName().View()); }
    // In these calls text is the picture name and args[11] the alpha reference, where uint32_t(-1)
    // is what the plain icon passes.
    std::vector<RecordingRenderInterface::Call> Tiles() const { return m_Renderer.Calls("DrawTileName"); }
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> out;
        for (const auto& call : m_Renderer.Calls("DrawText")) out.push_back(call.text);
        return out;
    }

    EngineTestRenderer m_Renderer;
    // Previous() of this scope still holds the lookup that was installed before, which the last
    // test uses to put the real one back.
    ValueScope<KAcceleratePicture::TimerLookup> m_ShortcutTimer{KAcceleratePicture::s_pfnShortcutTimer, IconTestTimer};
    KTestDialog* m_pDialog = nullptr;
    CInputManager* m_pInput = nullptr;
};

TEST_F(IconPicturesTest, RemainingTimeTexts) {
    // The largest unit that fits is shown and the rest is cut off, not rounded: 3599 s is 59 whole
    // minutes, and 200000 / 86400 = 2.3 gives "2d". Zero and negative times give an empty text.
    const std::vector<std::pair<int32_t, std::u16string>> cases = {
        {0, u""},      {-3, u""},      {1, u"1"},      {59, u"59"},   {60, u"1m"},
        {3599, u"59m"}, {3600, u"1h"}, {86399, u"23h"}, {86400, u"1d"}, {200000, u"2d"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(std::u16string(KAcceleratePicture::FormatRemainTime(seconds).View()), text) << seconds;
}

TEST_F(IconPicturesTest, SlotFromALayoutStartsEmptyAndReadsItsKeys) {
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->m_bCanDragDrop);
    // Keys then InitWindow, as the layout reader does: the slot is emptied.
    ReadElement(slot, "<Child SubID=\"3\" DialogKind=\"527\" ItemID=\"77\" ItemIndex=\"4\" DragType=\"PackItem\" "
                      "CountColor=\"Red\" ShowMouseHover=\"1\"/>");
    // The keys do reach the slot, with "PackItem" read as drag type 1; without these checks the
    // emptying below would prove nothing.
    EXPECT_EQ(slot->m_bySubId, 3);
    EXPECT_EQ(slot->m_nDialogKind, 527);
    EXPECT_EQ(slot->m_wDragType, 1);
    EXPECT_EQ(slot->m_dwRealId, 77u);
    EXPECT_EQ(slot->m_bShowMouseHover, 1);
    // InitWindow() runs after the keys and wipes the content, so an ItemID or DragType written in
    // a layout does not survive loading. Index 255 and cool-down id -1 are the values of an empty
    // slot.
    slot->InitWindow();
    EXPECT_EQ(slot->m_wDragType, 0);
    EXPECT_EQ(slot->m_dwRealId, 0u);
    EXPECT_EQ(slot->m_byIndex, 255);
    EXPECT_EQ(PictureOf(slot), u"ACCELPIC.ERROR");
    EXPECT_EQ(slot->m_nCoolDownId, -1);

    // "DragType" as a number, and words that name nothing.
    KLogCapture log;
    ReadElement(slot, "<Child DragType=\"1\"/>");
    EXPECT_EQ(slot->m_wDragType, 1);
    // A word that cannot be resolved is only logged; the drag type keeps the 1 stored by the
    // element before.
    ReadElement(slot, "<Child DragType=\"NoSuchKind\" DialogKind=\"KNoSuchDialog\"/>");
    EXPECT_EQ(slot->m_wDragType, 1);
    EXPECT_TRUE(log.Contains(u"unknown DragType \"NoSuchKind\""));
    EXPECT_TRUE(log.Contains(u"unknown DialogKind \"KNoSuchDialog\""));
}

TEST_F(IconPicturesTest, UnknownDragTypesAndDialogKindsAreSaidNotFatal) {
    DebugLevel().Show(true);
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
    // Type 99 has a picture name and still draws no tile, so here it is the type that decides.
    // Further down, type 3 draws none because its name is empty.
    slot->SetInitData(99, 5, 0, 1, KBasicString(u"ICON.X"));
    slot->TickWindow(nullptr, 0.1);
    slot->RenderWindow({0, 0}, 0);
    EXPECT_TRUE(Tiles().empty());
    slot->m_nDialogKind = 4444;
    // A dialog kind the slot does not know gives no owner, and callers have to expect null.
    EXPECT_EQ(slot->QueryOwner(), nullptr);
    slot->SetInitData(3, 5, 0, 1, KBasicString());
    slot->RenderWindow({0, 0}, 0);
    EXPECT_TRUE(Tiles().empty());
}

// Walks one slot through its mouse handlers with different modifier bits in the input state: 0x40
// is Shift and 0x20 is Ctrl. The command carries the slot's sub id, here 6, as its parameter.
TEST_F(IconPicturesTest, CommandsBySubIdAndTheItemLink) {
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
    slot->SetSubID(6);
    slot->SetInitData(1, 1234, 0, 2, KBasicString(u"ICON.X"));
    struct Case {
        uint8_t input;
        // A pointer to a KWindowBase member lets one table hold left, right and double-click
        // handlers, since they share this signature.
        int (KWindowBase::*handler)(const KPoint&, const KPoint&);
        uint32_t command;
    };
    // Shift changes the left button's command from 0x70001 to 0x70033; the right button and the
    // double click have one each.
    const std::vector<Case> cases = {{0x00, &KWindowBase::OnLButtonUp, 0x70001},
                                     {0x40, &KWindowBase::OnLButtonUp, 0x70033},
                                     {0x00, &KWindowBase::OnRButtonUp, 0x70002},
                                     {0x00, &KWindowBase::OnLButtonDBClick, 0x70003}};
    for (const Case& c : cases) {
        m_pDialog->m_vecCommand.clear();
        m_pInput->m_byInputState = c.input;
        (slot->*c.handler)({0, 0}, {15, 25});
        ASSERT_EQ(m_pDialog->m_vecCommand.size(), 1u) << std::hex << c.command;
        EXPECT_EQ(m_pDialog->m_vecCommand[0], std::make_pair(c.command, intptr_t(6)));
    }
    // Ctrl with an item sends nothing and tries it on in the dress-up
    // window when that exists; sub id 255 sends nothing.
    m_pDialog->m_vecCommand.clear();
    m_pInput->m_byInputState = 0x20;
    // There is no dress-up window yet, and the click is still swallowed. The command list is not
    // cleared again before the check further down, so that one check covers this click, the try-on
    // and both clicks with sub id 255.
    slot->OnLButtonUp({0, 0}, {15, 25});
    auto* dressUp = static_cast<KOrvanDressUpDlg*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 10, 10, 1, 1, 1));
    ASSERT_NE(dressUp, nullptr);
    slot->SetSourceIndex(9);
    slot->OnLButtonUp({0, 0}, {15, 25});
    // Exactly one entry: the earlier Ctrl-click was not kept for later, and the source index set
    // just before travels with the item id and the slot.
    EXPECT_EQ(dressUp->m_vecTries, (std::vector<KOrvanDressUpDlg::STry>{{1234, slot, 9}}));
    // Back to 0 so that the first link below comes out without a source part.
    slot->SetSourceIndex(0);
    slot->SetSubID(255);
    m_pInput->m_byInputState = 0;
    slot->OnLButtonUp({0, 0}, {15, 25});
    slot->OnRButtonUp({0, 0}, {15, 25});
    EXPECT_TRUE(m_pDialog->m_vecCommand.empty());

    // Shift-click: the link stays in the scratch text without a key-focus edit.
    m_pInput->m_byInputState = 0x40;
    EXPECT_EQ(slot->OnLButtonClick({0, 0}, {15, 25}), 1);
    EXPECT_EQ(std::u16string(KAcceleratePicture::s_strLinkScratch.View()), u"\\I1234\\");
    slot->SetSourceIndex(5);
    slot->OnLButtonClick({0, 0}, {15, 25});
    // A source index other than 0 adds "C" and the number before the closing backslash: item 1234
    // from source 5 becomes \I1234C5\.
    EXPECT_EQ(std::u16string(KAcceleratePicture::s_strLinkScratch.View()), u"\\I1234C5\\");

    // With an edit holding the key focus the link goes into it.
    auto* edit = static_cast<KEdit*>(m_pDialog->AddClientWindow(u"KEdit", 0, 100, 200, 20, 0, 1));
    ASSERT_NE(edit, nullptr);
    edit->ObtainFocus();
    ASSERT_EQ(KWindowManager::GetFocus(), edit);
    EXPECT_EQ(KAcceleratePicture::SendItemLink(KAcceleratePicture::MakeItemLinkText(9, 0)), 1);
    EXPECT_NE(std::u16string(edit->GetWindowText().View()).find(u"\\I9\\"), std::u16string::npos);
}

// Follows one cool-down from the first tick to idle. The slot has type 3, so its timer comes from
// the shortcut lookup the fixture installed, although its dialog kind is 1039; no bar dialog has
// to exist for it, unlike for types 24 and 25.
TEST_F(IconPicturesTest, HalfCoolDownDrawsTheAPictureAtTheAlphaReferenceThenShinesOnce) {
    KPlayerBase player;  // the mob-control bar's skills cool for the main player
    MainPlayerScope main{&player};
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
    slot->m_nDialogKind = 1039;
    slot->SetInitData(3, 40, 0, 1, KBasicString(u"ICON.SKILL"));
    // Has to follow SetInitData(), which works out the cool-down id itself and would overwrite
    // this one.
    slot->m_nCoolDownId = 12;  // as the skill table would give
    g_IconTestTimer = SAccelCountDown{12, 4.0f, 0.0f, 1};
    g_bIconTestTimerRuns = 1;
    slot->TickWindow(nullptr, 0.0);
    ASSERT_EQ(slot->m_byCoolDownState, KAcceleratePicture::eCD_Cooling);
    // The step is the alpha gained per second, 255 divided by the length: 255 / 4 = 63.75.
    EXPECT_FLOAT_EQ(slot->m_fAlphaStep, 255.0f / 4.0f);
    g_IconTestTimer.fElapsed = 2.0f;
    slot->TickWindow(nullptr, 0.0);
    // Drops what was drawn before, so that tiles[0] is the first tile of this frame.
    m_Renderer.ClearCalls();
    slot->RenderWindow({0, 0}, 0);
    const auto tiles = Tiles();
    ASSERT_GE(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].text, u"ICON.SKILL");
    // The icon itself is drawn first and without an alpha reference; the "A" form comes last, on
    // top of it.
    EXPECT_EQ(tiles[0].args[11], double(uint32_t(-1)));
    EXPECT_EQ(tiles.back().text, u"ICON.SKILLA");
    EXPECT_EQ(tiles.back().args[11], 128.0);  // 2 s x 63.75, rounded
    EXPECT_EQ(tiles.back().args[12], 0.0);
    // Drawing the "A" form changes the picture name for a moment. If it were not put back, the
    // next frame would start from "ICON.SKILLA".
    EXPECT_EQ(PictureOf(slot), u"ICON.SKILL");  // the name is restored

    // A cool-down of 0.5 s steps 255 at once.
    slot->m_byCoolDownState = 0;
    g_IconTestTimer = SAccelCountDown{12, 0.5f, 0.0f, 1};
    slot->TickWindow(nullptr, 0.0);
    // 255 / 0.5 would be 510, so the step is held at 255.
    EXPECT_FLOAT_EQ(slot->m_fAlphaStep, 255.0f);

    // The timer ends: ended, shining for one second, done, idle.
    g_bIconTestTimerRuns = 0;
    std::vector<int32_t> states;
    // Traced: the first tick finds no timer and gives 3 (ended), the second starts the shine (4),
    // 0.6 s is still within its second, 0.6 + 0.5 = 1.1 s is past it and gives 5 (done), and the
    // last tick returns to 0. Each state is held for at least one tick, so they cannot be skipped
    // by a long step.
    for (double step : {0.0, 0.0, 0.6, 0.5, 0.0}) {
        slot->TickWindow(nullptr, step);
        states.push_back(slot->m_byCoolDownState);
    }
    EXPECT_EQ(states, (std::vector<int32_t>{3, 4, 4, 5, 0}));
}

// For type 15 the use states 1 and 7 keep the normal picture while 0 and 2 switch the base tile
// itself to the "A" form. This replaces the picture, whereas a cool-down draws the "A" form over
// it.
TEST_F(IconPicturesTest, ForbiddenFormByUseState) {
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
    slot->m_nDialogKind = 527;
    slot->SetInitData(15, 3, 0, 1, KBasicString(u"ICON.MACRO"));
    for (const auto& [state, picture] : std::vector<std::pair<int32_t, std::u16string>>{
             {1, u"ICON.MACRO"}, {7, u"ICON.MACRO"}, {0, u"ICON.MACROA"}, {2, u"ICON.MACROA"}}) {
        slot->SetUseState(state);
        m_Renderer.ClearCalls();
        slot->RenderWindow({0, 0}, 0);
        ASSERT_FALSE(Tiles().empty()) << state;
        EXPECT_EQ(Tiles()[0].text, picture) << state;
    }
}

// A slot draws its state picture and its frames over itself, whatever
// place those windows have: the skill tree's slots share the tree's four
// highlight windows, which stand elsewhere in the tree's layout.
TEST_F(IconPicturesTest, StatePicturesAndFramesLieOverTheSlotWhereverTheirWindowsStand) {
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");  // at 10, 20
    slot->m_nDialogKind = 260;  // a skill tree's slot
    slot->SetInitData(3, 3, 0, 1, KBasicString(u"ICON.SKILL"));
    // All three windows stand away from the slot and from one another, so a frame drawn at its own
    // place would miss the expected point. The slot only points to them; they belong to the
    // dialog.
    KWindowBase* state = m_pDialog->AddClientWindow(u"KWindowBase", 200, 150, 32, 32, 0, 1);
    KWindowBase* hover = m_pDialog->AddClientWindow(u"KWindowBase", 100, 50, 32, 32, 0, 1);
    KWindowBase* pressed = m_pDialog->AddClientWindow(u"KWindowBase", 130, 60, 32, 32, 0, 1);
    ASSERT_TRUE(GiveBackPicture(state, u"T.STATE", 32.0f, 32.0f));
    ASSERT_TRUE(GiveBackPicture(hover, u"T.HOVER", 32.0f, 32.0f));
    ASSERT_TRUE(GiveBackPicture(pressed, u"T.PRESSED", 32.0f, 32.0f));
    slot->m_pStatePic1 = state;
    slot->m_pHoverFrame = hover;
    slot->m_pPressedFrame = pressed;
    slot->SetEquipPicShowType(1);
    slot->SetSelected(1);
    m_Renderer.ClearCalls();
    slot->RenderWindow({5, 6}, 0);
    // Expected at origin plus slot position: 5 + 10 = 15 and 6 + 20 = 26, with nothing of the
    // windows' own 200,150 or 100,50 in it.
    for (const char16_t* name : {u"T.STATE", u"T.HOVER", u"T.PRESSED"}) {
        EXPECT_TRUE(DrewTileAt(m_Renderer, name, 5.0 + 10.0, 6.0 + 20.0));
    }
}

// CountText() takes the style, the count, the maximum and whether a zero is to be shown.
TEST_F(IconPicturesTest, ItemCountStyles) {
    struct Case {
        int32_t style;
        uint16_t count;
        uint16_t maximum;
        int32_t zero;
        std::u16string text;
    };
    // Style 0 hides a count of 1, and shows 0 only when asked to; with a maximum it writes both
    // and limits the count, so 7 of 5 reads "5/5". Style 1 reads the 16-bit count as signed, so
    // 65535 becomes -1. Style 2 puts an "X" in front, and style 3 writes nothing even when a zero
    // is wanted.
    const std::vector<Case> cases = {
        {0, 1, 0, 0, u""},     {0, 0, 0, 1, u"0"},   {0, 0, 0, 0, u""},      {0, 2, 0, 0, u"2"},
        {0, 7, 5, 0, u"5/5"},  {0, 3, 5, 0, u"3/5"}, {1, 65535, 0, 0, u"-1"}, {1, 0, 0, 0, u""},
        {1, 0, 0, 1, u"0"},    {2, 4, 0, 0, u"X4"},  {2, 0, 0, 0, u""},       {3, 9, 0, 1, u""}};
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(KItemPicture::CountText(c.style, c.count, c.maximum, c.zero).View()), c.text)
            << c.style << " " << c.count << "/" << c.maximum;
}

TEST_F(IconPicturesTest, IconStateWordsAndBadStates) {
    // The words are case-sensitive: "forbid" is as unknown as "Broken", and both give 4, one past
    // the last valid state.
    const std::vector<std::pair<std::u16string, int32_t>> words = {
        {u"NONE", 0}, {u"EquipDestroy", 1}, {u"EquipHeavyDamage", 2}, {u"Forbid", 3}, {u"forbid", 4}, {u"Broken", 4}};
    for (const auto& [word, state] : words)
        EXPECT_EQ(KItemPicture::StringConvertToIconState(KBasicString(word.c_str())), state);

    auto* item = Add<KItemPicture>(u"KItemPicture");
    ReadElement(item, "<Child IconState=\"Forbid\" ItemIndex=\"4\" RealID=\"900\" ItemCount=\"3\"/>");
    EXPECT_EQ(item->m_nIconState, 3);
    EXPECT_EQ(item->m_nIndex, 4);
    EXPECT_EQ(item->m_dwItemId, 900u);
    EXPECT_EQ(item->m_wCount, 3);
    // The unknown word becomes 4, which is refused like any state outside 0-3, so the 3 from the
    // element above stays.
    ReadElement(item, "<Child IconState=\"Broken\"/>");
    EXPECT_EQ(item->m_nIconState, 3);
    KLogCapture log;
    ReadElement(item, "<Child IconState=\"7\"/>");
    EXPECT_EQ(item->m_nIconState, 3) << "a state outside 0-3 leaves the one stored";
    EXPECT_TRUE(log.Contains(u"KItemPicture::SetShowIconState eState ERROR"));
    // So does one from code: a worn piece's damage mark stays.
    item->SetShowIconState(1);
    // A negative state is refused as well; the range is checked at both ends.
    item->SetShowIconState(-1);
    EXPECT_EQ(item->m_nIconState, 1);
}

// Both icon classes leave a tip request on entry, but with a different parameter: the slot gives
// its sub id, the item icon its item index.
TEST_F(IconPicturesTest, HoveringAnIconRemembersItsTipRequest) {
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
    auto* item = Add<KItemPicture>(u"KItemPicture");
    slot->SetSubID(4);
    item->SetItemIndex(6);
    struct SCase {
        KWindowBase* icon;
        int32_t param;
    } const cases[] = {{slot, 4}, {item, 6}};
    for (const SCase& c : cases) {
        // Without this the second pass could find the request the first icon left behind.
        tips->ClearReshowTip();
        c.icon->OnIntoWindow();
        const CTipManager::SReshowTip* request = tips->GetReshowTip();
        ASSERT_NE(request, nullptr) << c.param;
        EXPECT_EQ(request->m_pWindow, c.icon);
        EXPECT_EQ(request->m_nParam, c.param);
        EXPECT_EQ(request->m_Point.x, c.icon->GetWindowPos().x);
        // The anchor width is the icon's own width, 32 as Add() makes it.
        EXPECT_EQ(request->m_nAnchorWidth, 32);
    }
    // A slot without a sub id asks for no tip.
    tips->ClearReshowTip();
    // kNoSubId marks a slot nobody numbered. The request was cleared just before, so null here
    // means that entering the window made none.
    slot->SetSubID(KAcceleratePicture::kNoSubId);
    slot->OnIntoWindow();
    EXPECT_EQ(tips->GetReshowTip(), nullptr);
}

// A picture's caption (static text 0, placed as TitleX and TitleY place it)
// is drawn in its own colour from the picture's own place, wherever the
// picture stands in its parent and whatever the origin it is drawn at.
TEST_F(IconPicturesTest, ItemPictureCaptionsStandBesideThePicture) {
    auto* item = Add<KItemPicture>(u"KItemPicture");
    // The caption is created with a blank text at offset 36,10 and filled in afterwards by its
    // number 0, so the text changes while its place stays.
    item->AddStaticText(KBasicString(u" "), 36, 10, KColor{255, 255, 255, 255}, KColor{255, 0, 0, 0});
    item->SetStaticText(KBasicString(u"Product: Ballista"), 0);
    const struct {
        int32_t x, y;
        KPoint origin;
    } cases[] = {{10, 20, {0, 0}}, {190, 334, {300, 120}}, {0, 0, {-5, 7}}};
    // The caption's place is origin + picture + offset. For the second case that is 300 + 190 + 36
    // = 526 and 120 + 334 + 10 = 464; the third has a negative origin, -5 + 0 + 36 = 31 and 7 + 0
    // + 10 = 17.
    for (const auto& c : cases) {
        item->m_nX = c.x;
        item->m_nY = c.y;
        m_Renderer.ClearCalls();
        item->RenderWindow(c.origin, 0);
        std::vector<std::pair<double, double>> at;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.text == u"Product: Ballista") at.push_back({call.args[0], call.args[1]});
        for (const auto& call : m_Renderer.Calls("DrawTextOutline"))
            EXPECT_NE(call.text, u"Product: Ballista") << "a caption is no outlined text";
        // The list must hold exactly one entry, so a caption drawn twice fails as well as one
        // drawn in the wrong place.
        EXPECT_EQ(at, (std::vector<std::pair<double, double>>{
                          {double(c.origin.x + c.x + 36), double(c.origin.y + c.y + 10)}}))
            << "picture at " << c.x << "," << c.y;
    }
}

// An item picture draws its selection and hover frames over itself,
// whatever place the layout gives the frame windows.
TEST_F(IconPicturesTest, ItemPictureFramesLieOverThePictureWhereverTheirWindowsStand) {
    auto* item = Add<KItemPicture>(u"KItemPicture");  // at 10, 20
    item->InitHoverPic();
    item->InitSelectPic();
    ASSERT_TRUE(item->m_pHoverPic && item->m_pSelectPic);
    ASSERT_TRUE(GiveBackPicture(item->m_pHoverPic, u"T.ITEMHOVER", 32.0f, 32.0f));
    ASSERT_TRUE(GiveBackPicture(item->m_pSelectPic, u"T.ITEMSELECT", 32.0f, 32.0f));
    // The frames are children of the picture and get offsets of their own here. The expected place
    // below leaves those out: only origin and picture count.
    item->m_pHoverPic->m_nX = 7;  // away from the picture's corner
    item->m_pHoverPic->m_nY = 9;
    item->m_pSelectPic->m_nX = 40;
    item->m_pSelectPic->m_nY = 3;
    item->SetItemPic(KBasicString(u"ICON.ITEM"), 1);
    // With the mouse-down state set, the selection frame is drawn along with the hover frame, so
    // one render covers both.
    item->SetMouseDownState(1);
    m_Renderer.ClearCalls();
    item->RenderWindow({5, 6}, 0);
    for (const char16_t* name : {u"T.ITEMSELECT", u"T.ITEMHOVER"}) {
        EXPECT_TRUE(DrewTileAt(m_Renderer, name, 5.0 + 10.0, 6.0 + 20.0));
    }
}

// Goes through the item icon in order: its four overlay windows, its commands, its layers and its
// link. Later steps build on earlier ones; the index set for the commands is still in place when
// it renders.
TEST_F(IconPicturesTest, ItemPictureFramesCommandsAndLayers) {
    auto* item = Add<KItemPicture>(u"KItemPicture");
    item->InitHoverPic();
    item->InitSelectPic();
    item->InitDestroyPic();
    item->InitDamagePic();
    ASSERT_NE(item->m_pHoverPic, nullptr);
    KWindowBase* hover = item->m_pHoverPic;
    // A second call must keep the window it made before; a new one would leave pointers such as
    // hover above pointing at the wrong frame.
    item->InitHoverPic();  // made once
    EXPECT_EQ(item->m_pHoverPic, hover);
    EXPECT_TRUE(hover->m_bHidden);
    SCutPicData* cut = hover->m_pSpellTile->AccessCutPic(0);
    EXPECT_EQ(std::u16string(cut->m_strPicName.View()), u"NCOMPO.UIBUT");
    EXPECT_EQ(cut->m_fSrcX, 66.0f);
    EXPECT_EQ(std::u16string(item->m_pSelectPic->m_pSpellTile->AccessCutPic(0)->m_strPicName.View()), u"NCOMPO.UIBUT");
    EXPECT_EQ(std::u16string(item->m_pDestroyPic->m_pSpellTile->AccessCutPic(0)->m_strPicName.View()),
              u"NALLIANCE.ALS040");
    EXPECT_EQ(std::u16string(item->m_pDamagePic->m_pSpellTile->AccessCutPic(0)->m_strPicName.View()),
              u"NALLIANCE.ALS041");

    // Index 255: no commands, button-up not handled.
    EXPECT_EQ(item->OnLButtonUp({0, 0}, {15, 25}), 0);
    EXPECT_TRUE(m_pDialog->m_vecCommand.empty());
    item->SetItemIndex(2);
    item->OnLButtonUp({0, 0}, {15, 25});
    item->OnLButtonDBClick({0, 0}, {15, 25});
    // The item icon sends the same command numbers as the slot, with its item index as the
    // parameter.
    EXPECT_EQ(m_pDialog->m_vecCommand,
              (std::vector<std::pair<uint32_t, intptr_t>>{{0x70001, 2}, {0x70003, 2}}));

    // Forbidden form and the number drawn twice in pass 0 of an uncached picture.
    item->SetItemPic(KBasicString(u"ICON.ITEM"), 7);
    item->SetShowIconState(3);
    m_Renderer.ClearCalls();
    item->RenderWindow({0, 0}, 0);
    const auto tiles = Tiles();
    ASSERT_GE(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].text, u"ICON.ITEM");
    EXPECT_EQ(tiles[1].text, u"ICON.ITEMA");
    // The forbidden form has alpha reference 0, unlike a cool-down, whose reference rises with the
    // elapsed time.
    EXPECT_EQ(tiles[1].args[11], 0.0);
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"7", u"7"}));

    // Shift-click composes the link and consumes the click.
    m_pInput->m_byInputState = 0x40;
    item->SetItemID(321);
    // The point 1,1 lies outside the picture, which starts at 10,20, and the click is consumed all
    // the same: this handler does not test the position.
    EXPECT_EQ(item->OnLButtonClick({0, 0}, {1, 1}), 1);
    EXPECT_EQ(std::u16string(KAcceleratePicture::s_strLinkScratch.View()), u"\\I321\\");
}

// The letters "!ItemInfo" writes over an item: where, in which colour and
// for which flag of the record, on the icon slot (backpack and worn items)
// and on the item icon (the character window's worn items).
class IconItemInfoLettersTest : public IconPicturesTest {
protected:
    // Sets up two items that differ in one respect: both have an item row, but only the sword has
    // an equipment row too. The tables are indexed directly by item id and so need their full size
    // before a row is stored. The player's data is created before its item area is used, and debug
    // mode 7 turns the letters on.
    IconItemInfoLettersTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        m_pItems->m_arrpEquipmentAttr.resize(kItemIdSlots);
        for (uint32_t id : {kSword, kHerb}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
        auto sword = std::make_unique<SEQUIPMENTATTR>();
        sword->unItemID = kSword;
        m_pItems->m_arrpEquipmentAttr[kSword] = std::move(sword);
        m_Player.CreateUnfixDBData_NonLogin();
        m_Player.GetItemAreaMain()->SetMaxArea(100);
        m_Engine.m_nDebugMode = 7;
    }
    ~IconItemInfoLettersTest() noexcept override {}
    // Every flag of the letters set on the record at backpack index 2.
    CCompItemData* FlaggedSword() {
        CItemAreaMain* pack = m_Player.GetItemAreaMain();
        EXPECT_EQ(pack->PutItem(2, kSword, 1), 0);
        CCompItemData* item = nullptr;
        EXPECT_EQ(pack->GetItemByIdx(2, item), 0);
        // The flags are set through the pointer GetItemByIdx() gave, so they land on the record in
        // the backpack. The slot finds them there when it draws.
        CItemManager::SetPlayerItem_DynamicFlag(item, 6, 1);
        CItemManager::SetPlayerItem_DynamicFlag(item, 1, 1);
        item->SetSPlayerItemIdentifyFlag(1);
        item->n64BindUID = 0x1234;
        // Both records begin with 2, the backpack index the sword was put at. They are stored with
        // the player and not on the item, so a different index would leave their letters out.
        const STimeLimitTicketData ticket{2, 0, 9};
        const SPaymentUnbindData unbind{2, 0, 77};
        EXPECT_EQ(m_Player.AddTimeLimitTicketData(&ticket), 0);
        EXPECT_EQ(m_Player.AddPaymentUnbindData(&unbind), 0);
        return item;
    }
    // The defaulted comparison lets a test compare whole vectors, so an extra, missing or
    // reordered letter fails too.
    struct SLetterAt {
        std::u16string text;
        int32_t x, y;
        uint32_t argb;
        bool operator==(const SLetterAt&) const = default;
    };
    std::vector<SLetterAt> Letters() const {
        std::vector<SLetterAt> out;
        // The value 12 in args[5] tells the letters from the other texts an icon draws, such as
        // its count.
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.args[5] == 12.0) out.push_back({call.text, int32_t(call.args[0]), int32_t(call.args[1]), uint32_t(call.args[2])});
        return out;
    }

    static constexpr uint32_t kSword = 500, kHerb = 501;
    static constexpr uint32_t kGreen = 0xFF00FF00u, kRed = 0xFFFF0000u;
    CItemManager* m_pItems = nullptr;
    // The order of these members matters. The scopes below hold the addresses of the player and
    // the engine, so both objects are built before them, and being destroyed in reverse order, the
    // scopes go first.
    KPlayerBase m_Player;
    MainPlayerScope m_Main{&m_Player};
    KEngine m_Engine;
    ValueScope<KEngine*> m_RunningEngine{g_pKEngine, &m_Engine};
};

TEST_F(IconItemInfoLettersTest, TheSlotWritesALetterPerFlagOfItsBackpackOrWornItem) {
    // The returned record is not needed here; the call is made for the flags it leaves at backpack
    // index 2, the index the slot is given below.
    FlaggedSword();
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
    slot->m_nDialogKind = 775;
    slot->SetInitData(1, kSword, 0, 2, KBasicString(u"ICON.SWORD"));
    slot->RenderWindow({0, 0}, 0);
    // Letters stand 8 pixels apart, starting at the slot's corner 10,20; the second row begins 12
    // lower, at 32. "E" is the only red one.
    EXPECT_EQ(Letters(), (std::vector<SLetterAt>{{u"U", 10, 20, kGreen},
                                                 {u"T", 18, 20, kGreen},
                                                 {u"B", 26, 20, kGreen},
                                                 {u"D", 34, 20, kGreen},
                                                 {u"E", 10, 32, kRed},
                                                 {u"V", 18, 32, kGreen},
                                                 {u"N", 26, 32, kGreen}}));

    // Outside the mode, and for a content that is not an item, nothing.
    m_Engine.m_nDebugMode = 0;
    m_Renderer.ClearCalls();
    slot->RenderWindow({0, 0}, 0);
    EXPECT_TRUE(Letters().empty());
    m_Engine.m_nDebugMode = 7;
    // The same id and index with type 5 instead of 1: the number is no longer an item id, so the
    // backpack is not consulted.
    slot->SetInitData(5, kSword, 0, 2, KBasicString(u"ICON.SWORD"));
    m_Renderer.ClearCalls();
    slot->RenderWindow({0, 0}, 0);
    EXPECT_TRUE(Letters().empty());

    // A worn plain item with no flags: an equipment row with empty extra
    // data is the only letter ("E"); a herb has none.
    CCompItemData worn;
    worn.SetItemID(kSword);
    // The worn position 4 is also the index given to the slot; with type 2 the slot looks there
    // instead of in the backpack.
    ASSERT_EQ(m_Player.SetDollEquip(4, &worn, 0), 0);
    slot->SetInitData(2, kSword, 0, 4, KBasicString(u"ICON.SWORD"));
    m_Renderer.ClearCalls();
    slot->RenderWindow({0, 0}, 0);
    // "E" stays at 10,32 with no letter before it: each letter has a fixed place and does not move
    // up when others are absent.
    EXPECT_EQ(Letters(), (std::vector<SLetterAt>{{u"E", 10, 32, kRed}}));
    worn.SetItemID(kHerb);
    // The slot is not set again, only the worn record changes. The letters go away, so they are
    // worked out from the player's record at each drawing and not stored in the slot.
    ASSERT_EQ(m_Player.SetDollEquip(4, &worn, 0), 0);
    m_Renderer.ClearCalls();
    slot->RenderWindow({0, 0}, 0);
    EXPECT_TRUE(Letters().empty());
}

TEST_F(IconItemInfoLettersTest, TheItemIconOfTheCharacterWindowWritesItsWornItemsLetters) {
    CCompItemData worn;
    worn.SetItemID(kSword);
    worn.SetSPlayerItemIdentifyFlag(1);
    worn.n64BindUID = 7;  // no "N" on the item icon
    // The icon's index counts places as the window shows them, while the player stores worn items
    // by real position, so the index has to be translated first.
    const uint8_t position = KRolePage::TransRegionView2Real(0);
    ASSERT_EQ(m_Player.SetDollEquip(position, &worn, 0), 0);
    KTestDialog* character = UI().Dialog(256, 0, 0, 300, 300, 1);
    auto* icon = static_cast<KItemPicture*>(character->AddClientWindow(u"KItemPicture", 10, 20, 32, 32, 0, 1));
    ASSERT_NE(icon, nullptr);
    icon->SetItemIndex(0);
    icon->SetItemPic(KBasicString(u"ICON.SWORD"), 1);
    icon->RenderWindow({0, 0}, 0);
    // The identify flag gives "D" at the same place as on the slot, but "E" stands at 28 here and
    // not at 32.
    EXPECT_EQ(Letters(), (std::vector<SLetterAt>{{u"D", 34, 20, kGreen}, {u"E", 10, 28, kRed}}));
    // The same icon in a window of another kind shows no item.
    m_Renderer.ClearCalls();
    // Index and picture are the same as before; only the dialog kind differs, 0x110 instead of
    // 256, and without kind 256 the index is not read as a worn place.
    auto* other = static_cast<KItemPicture*>(m_pDialog->AddClientWindow(u"KItemPicture", 10, 20, 32, 32, 0, 1));
    other->SetItemIndex(0);
    other->SetItemPic(KBasicString(u"ICON.SWORD"), 1);
    other->RenderWindow({0, 0}, 0);
    EXPECT_TRUE(Letters().empty());

    // Ctrl-click without a dress-up window is an ordinary click; with one it
    // tries the item on and sends nothing.
    m_pInput->m_byInputState = 0x20;
    icon->SetItemID(kSword);
    character->m_vecCommand.clear();
    icon->OnLButtonUp({0, 0}, {15, 25});
    // This differs from the icon slot, which swallows a Ctrl-click when the dress-up window is
    // absent.
    EXPECT_EQ(character->m_vecCommand, (std::vector<std::pair<uint32_t, intptr_t>>{{0x70001, 0}}));
    character->m_vecCommand.clear();
    auto* dressUp = static_cast<KOrvanDressUpDlg*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 10, 10, 1, 1, 1));
    ASSERT_NE(dressUp, nullptr);
    icon->OnLButtonUp({0, 0}, {15, 25});
    ASSERT_EQ(dressUp->m_vecTries.size(), 1u);
    EXPECT_EQ(dressUp->m_vecTries[0].unItemID, kSword);
    EXPECT_EQ(dressUp->m_vecTries[0].pSource, icon);
    EXPECT_TRUE(character->m_vecCommand.empty());
    // The record it brings is the worn item of the slot shown at index 0,
    // the one the letters above came from.
    CCompItemData* shownWorn = nullptr;
    ASSERT_EQ(m_Player.GetDollEquip(position, shownWorn), 100);
    // Compares pointers, not contents: the hook has to give the player's own record and not a copy
    // of it.
    EXPECT_EQ(SItemPictureHooks::ShownItem(256, 0), shownWorn);
}

// An item has no cool-down key of its own. SetInitData() reads the function and arguments of its
// row, finds the skill and level they name, and takes that skill's wCoolDownID.
TEST_F(IconItemInfoLettersTest, AnItemsCoolDownKeyComesFromTheSkillItsFunctionNames) {
    Singletons().Fresh<CSkillManager>();
    Singletons().Fresh<CCareerManager>();
    SkillTableFill::AddCareer(3, 0);
    // Career 4 gets career 3 as its parent, while 9 has none; this is what separates the two
    // results for item 602.
    SkillTableFill::AddCareer(4, 3);
    SkillTableFill::AddCareer(9, 0);
    for (uint16_t skill : {70, 71, 72, 73}) SkillTableFill::AddSkill(skill, 1, 0, {});
    // Skill 72 exists at two levels and only level 2 is given a key, so reading level 1 for item
    // 601 would be noticed.
    SkillTableFill::AddSkill(72, 2, 0, {});
    CSkillManager::Instance()->GetSkillData(70, 1)->wCoolDownID = 11;
    CSkillManager::Instance()->GetSkillData(72, 2)->wCoolDownID = 12;
    CSkillManager::Instance()->GetSkillData(71, 1)->wCoolDownID = 13;
    CSkillManager::Instance()->GetSkillData(73, 1)->wCoolDownID = 14;
    auto item = [&](uint32_t id, uint8_t function, std::vector<int32_t> args) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->byFunction = function;
        attr->pnArgument = std::move(args);
        // Counted from the stored vector, because args has been moved from by now.
        attr->nArgumentCount = int32_t(attr->pnArgument.size());
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    };
    item(600, 1, {70});
    item(601, 60, {72, 2});
    item(602, 25, {3, 71, 0, 73});  // career line 3: skill 71, others skill 73
    item(603, 8, {70});
    m_Player.m_wCareer = 4;  // inherits career 3
    struct SCase {
        uint32_t item;
        uint16_t career;
        int32_t key;
    } const cases[] = {{600, 4, 11}, {601, 4, 12}, {602, 4, 13}, {602, 9, 14}, {603, 4, -1}, {999, 4, -1}};
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
    slot->m_nDialogKind = 527;
    for (const SCase& c : cases) {
        // The career is set before SetInitData(), since the key is worked out in that call and not
        // at a later tick.
        m_Player.m_wCareer = c.career;
        slot->SetInitData(1, c.item, 0, 2, KBasicString());
        EXPECT_EQ(slot->m_nCoolDownId, c.key) << c.item << " career " << c.career;
    }
    // A pet-bot item (function 60) takes its cool-down from the pet bot.
    slot->SetInitData(1, 601, 0, 2, KBasicString());
    EXPECT_EQ(slot->IsPetBotCoolDown(), 1);
    slot->SetInitData(1, 600, 0, 2, KBasicString());
    EXPECT_EQ(slot->IsPetBotCoolDown(), 0);
}

TEST_F(IconItemInfoLettersTest, ASkillStatesSlotCoolsWhileItsOwnerHoldsTheStateAndIsDoneWhenItRunsOut) {
    // These are static because the hook is a plain function pointer: the lambda below may not
    // capture, but it can use static variables.
    static SSkillStateCountDownHooks::SCountDown s_Entry;
    static bool s_bHeld = false;
    ValueScope<bool (*)(KPawnBase*, uint16_t, uint8_t, SSkillStateCountDownHooks::SCountDown&)> hook(
        SSkillStateCountDownHooks::s_pfnCountDown,
        [](KPawnBase*, uint16_t, uint8_t, SSkillStateCountDownHooks::SCountDown& out) {
            if (s_bHeld) out = s_Entry;
            return s_bHeld;
        });
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
    slot->m_nDialogKind = 258;  // the state window: the main player's states
    slot->SetInitData(4, 77, 0, 0, KBasicString(u"ICON.STATE"));
    struct SStep {
        bool held;
        uint32_t remain;
        // States are 0 idle, 2 cooling and 5 done. The cool-down ends in two ways, with 0 seconds
        // left while the state is still held and with the state gone, and both pass through 5 for
        // one tick. There is no 3 or 4 in between: a skill state ends without a shine.
        int32_t state;
    } const steps[] = {{false, 0, 0}, {true, 5, 2}, {true, 3, 2}, {true, 0, 5}, {true, 0, 0},
                       {true, 4, 2}, {false, 0, 5}, {false, 0, 0}};
    for (const SStep& step : steps) {
        s_bHeld = step.held;
        s_Entry.nRemainSec = step.remain;
        slot->TickWindow(nullptr, 0.1);
        EXPECT_EQ(slot->m_byCoolDownState, step.state) << step.held << " " << step.remain;
    }
}

// Runs one table over dialog kind, content type, key and bar, with both timer lookups answering
// every key. A slot that stays idle therefore does so because of its kind, its type or the bar,
// and not for want of a timer.
TEST_F(IconItemInfoLettersTest, OnlyASlotWithAnOwnerCoolsAndMobControlKindsCoolOnlyByTheirKey) {
    // Item 610 is cooling for the player.
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = 610;
    attr->fCoolDownTime = 5.0f;
    m_pItems->m_arrpItemAttr[610] = std::move(attr);
    ASSERT_EQ(m_Player.StartItemCoolDown(610), 0);
    ValueScope<KAcceleratePicture::TimerLookup> mob{KAcceleratePicture::s_pfnMobControlTimer, IconTestTimer};
    g_IconTestTimer = SAccelCountDown{12, 4.0f, 0.0f, 1};
    g_bIconTestTimerRuns = 1;
    // The mob-control bar's slots cool only while the bar is there and shown.
    KTestDialog* bar = UI().Dialog(1039, 0, 0, 466, 48, 2);
    ASSERT_NE(bar, nullptr);
    enum EBar { eShown, eHidden, eGone };
    struct SCase {
        int32_t kind;
        uint16_t type;
        uint32_t id;
        int32_t key;
        int32_t state;
        // The default lets rows that do not care about the bar leave the field out.
        EBar bar = eShown;
    } const cases[] = {
        {527, 3, 40, 12, KAcceleratePicture::eCD_Cooling},    // the shortcut bar: the main player's skill
        {807, 3, 40, 12, KAcceleratePicture::eCD_Idle},       // the grow-weapon windows have no owner
        {812, 3, 40, 12, KAcceleratePicture::eCD_Idle},
        {807, 1, 610, -1, KAcceleratePicture::eCD_Idle},
        {527, 1, 610, -1, KAcceleratePicture::eCD_Cooling},   // an item without a key: its item cool-down
        {1039, 25, 40, 12, KAcceleratePicture::eCD_Cooling},  // the mob-control bar's timer
        {1039, 24, 40, 12, KAcceleratePicture::eCD_Cooling},
        {1039, 25, 610, -1, KAcceleratePicture::eCD_Idle},    // no key: its id is a skill, not the item
        {1039, 24, 610, -1, KAcceleratePicture::eCD_Idle},
        {1039, 25, 40, 12, KAcceleratePicture::eCD_Idle, eHidden},  // a hidden bar: its slots wait
        {1039, 24, 40, 12, KAcceleratePicture::eCD_Idle, eHidden},
        {527, 3, 40, 12, KAcceleratePicture::eCD_Cooling, eHidden},  // the shortcut bar's do not
        {1039, 25, 40, 12, KAcceleratePicture::eCD_Idle, eGone},     // no bar at all
        {1039, 24, 40, 12, KAcceleratePicture::eCD_Idle, eGone},
    };
    for (const SCase& c : cases) {
        // The bar is destroyed once and not made again, so rows with eGone have to stay at the end
        // of the table.
        if (c.bar == eGone && bar) {
            ASSERT_EQ(UI().Manager()->DestroyKDialog(bar), 0);
            bar = nullptr;
        }
        if (bar) bar->ShowWindow(c.bar == eHidden ? eShow_Hide : eShow_Show, 0);
        // A new slot for each row starts idle; a reused one could carry its cooling state over
        // from the row before.
        auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
        slot->m_nDialogKind = c.kind;
        slot->SetInitData(c.type, c.id, 0, 1, KBasicString(u"ICON.SKILL"));
        slot->m_nCoolDownId = c.key;
        slot->TickWindow(nullptr, 0.0);
        // The second tick shows that the state holds and was not just passed through.
        slot->TickWindow(nullptr, 0.0);
        EXPECT_EQ(slot->m_byCoolDownState, c.state)
            << c.kind << " type " << c.type << " key " << c.key << " bar " << int(c.bar);
    }
}

TEST_F(IconItemInfoLettersTest, AMobControlSlotsSweepWaitsWhileTheBarIsHiddenAndShinesOnceItIsShown) {
    ValueScope<KAcceleratePicture::TimerLookup> mob{KAcceleratePicture::s_pfnMobControlTimer, IconTestTimer};
    // One of four seconds has gone, so the sweep stands at 1 x 255 / 4 = 63.75. It shows only
    // after the second tick, as the first just enters the cooling state.
    g_IconTestTimer = SAccelCountDown{12, 4.0f, 1.0f, 1};
    g_bIconTestTimerRuns = 1;
    KTestDialog* bar = UI().Dialog(1039, 0, 0, 466, 48, 2);
    ASSERT_NE(bar, nullptr);
    for (uint16_t type : {uint16_t(24), uint16_t(25)}) {
        bar->ShowWindow(eShow_Show, 0);
        // The pass before ended with the timer switched off, so it has to be switched on again for
        // the second type.
        g_bIconTestTimerRuns = 1;
        auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
        slot->m_nDialogKind = 1039;
        slot->SetInitData(type, 40, 0, 1, KBasicString(u"ICON.SKILL"));
        slot->m_nCoolDownId = 12;
        slot->TickWindow(nullptr, 0.0);
        ASSERT_EQ(slot->m_byCoolDownState, KAcceleratePicture::eCD_Cooling) << type;
        slot->TickWindow(nullptr, 0.0);
        EXPECT_FLOAT_EQ(slot->m_fCoolDownAlpha, 255.0f / 4.0f) << type;
        // The bar is hidden and the timer runs out meanwhile: the slot keeps
        // its sweep as it was.
        bar->ShowWindow(eShow_Hide, 0);
        g_bIconTestTimerRuns = 0;
        // These ticks add up to 1.5 s, more than a shine lasts. If the hidden slot went on
        // working, it would have left the cooling state long before the check.
        for (int32_t k = 0; k < 3; ++k) slot->TickWindow(nullptr, 0.5);
        EXPECT_EQ(slot->m_byCoolDownState, KAcceleratePicture::eCD_Cooling) << type;
        EXPECT_FLOAT_EQ(slot->m_fCoolDownAlpha, 255.0f / 4.0f) << type;
        // Shown again: the sweep ends and the shine plays.
        bar->ShowWindow(eShow_Show, 0);
        slot->TickWindow(nullptr, 0.0);
        EXPECT_EQ(slot->m_byCoolDownState, KAcceleratePicture::eCD_Ended) << type;
        slot->TickWindow(nullptr, 0.0);
        EXPECT_EQ(slot->m_byCoolDownState, KAcceleratePicture::eCD_Shining) << type;
        EXPECT_FLOAT_EQ(slot->m_fCoolDownAlpha, 0.0f) << type;
        // A shine in progress waits for a hidden bar too.
        bar->ShowWindow(eShow_Hide, 0);
        slot->TickWindow(nullptr, 0.5);
        // The hidden tick of 0.5 s is not counted, neither now nor later: after the next visible
        // tick the shine time is 0.5 and not 1.0.
        EXPECT_FLOAT_EQ(slot->m_fShineTime, 0.0f) << type;
        bar->ShowWindow(eShow_Show, 0);
        slot->TickWindow(nullptr, 0.5);
        EXPECT_FLOAT_EQ(slot->m_fShineTime, 0.5f) << type;
    }
}

TEST_F(IconItemInfoLettersTest, TheShortcutBarsTimersReachTheSlotsWithoutATestTimer) {
    // Puts back the lookup that was installed before the fixture replaced it, so this test goes
    // through the player's own shortcut timers.
    ValueScope<KAcceleratePicture::TimerLookup> real{KAcceleratePicture::s_pfnShortcutTimer, m_ShortcutTimer.Previous()};
    ASSERT_NE(KAcceleratePicture::s_pfnShortcutTimer, nullptr);
    ASSERT_NE(KAcceleratePicture::s_pfnItemCoolDown, nullptr);
    ASSERT_EQ(m_Player.GetPlayerShortcut()->SetAccelCountDown(21, 4.0f, 1), 0);
    auto* slot = Add<KAcceleratePicture>(u"KAcceleratePicture");
    slot->m_nDialogKind = 527;
    slot->SetInitData(3, 40, 0, 1, KBasicString(u"ICON.SKILL"));
    slot->m_nCoolDownId = 21;
    slot->TickWindow(nullptr, 0.0);
    EXPECT_EQ(slot->m_byCoolDownState, KAcceleratePicture::eCD_Cooling);

    // An item without a key cools down by the player's item cool-down.
    auto attr = std::make_unique<SITEMATTR>();
    attr->unItemID = 610;
    attr->fCoolDownTime = 5.0f;
    m_pItems->m_arrpItemAttr[610] = std::move(attr);
    ASSERT_EQ(m_Player.StartItemCoolDown(610), 0);
    slot->SetInitData(1, 610, 0, 2, KBasicString(u"ICON.ITEM"));
    // The slot is still cooling from the skill above. Without this reset the state check below
    // would pass even if the item's cool-down were never found.
    slot->m_byCoolDownState = KAcceleratePicture::eCD_Idle;
    slot->TickWindow(nullptr, 0.0);
    EXPECT_EQ(slot->m_byCoolDownState, KAcceleratePicture::eCD_Cooling);
    // 255 / 5 = 51 comes from the item's 5 seconds; a step left over from the skill's 4 seconds
    // would be 63.75.
    EXPECT_FLOAT_EQ(slot->m_fAlphaStep, 255.0f / 5.0f);
}

}  // namespace
