// The deity-key page and its key lines: the lines that follow the held
// keys (a key taken away leaves the page at the next refresh), the set-up
// request, presses on selectable and unselectable lines, the refresh
// masks, selection, the description of a damaged key, the marks of
// composed keys, the experience bar, the elf tip's tiers, the effects'
// points and the places with ENABLEEXTNEWGAMEUI; names that hold "%".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "deity/DeityKeyElf.h"
#include "deity/DeityKeyManager.h"
#include "deity/KDeityKeySubLine.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/PlayerDeityState.h"
#include "pawn/KPlayerBase.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"

namespace {

class KeyPageTestPlayer : public KPlayerBase {
public:
    KeyPageTestPlayer() { m_bDestroyed = 0; }
    ~KeyPageTestPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

std::pair<int32_t, int32_t> XY(const KPoint& p) { return {p.x, p.y}; }

std::u16string KeyPageU16(const std::string& text) { return std::u16string(text.begin(), text.end()); }
std::string DNAName(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The page's child kinds by position (the lines are made apart).
const char16_t* PageChildKind(int32_t i) {
    if (i == 0 || i == 42 || i == 76 || i == 77) return u"KButton";
    if (i == 1) return u"KScrollBar";
    if (i >= 2 && i <= 13) return u"KItemPicture";
    if (i == 14) return u"KOrvanRichEditor";
    if (i >= 24 && i <= 26) return u"KLabel";
    return u"KSimplePicture";
}

// The texts of a tip, run after run.
std::u16string TipTexts(const KFormattedTextData* data) {
    std::u16string out;
    if (!data) return out;
    for (const SFormattedTextItem* item : data->m_vecItems)
        if (item && item->m_nType == SFormattedTextItem::eText) out += std::u16string(item->m_strText.View()) + u"|";
    return out;
}

void Picture(KWindowBase* window, const std::u16string& name, int32_t w, int32_t h) {
    window->m_pSpellTile->CutPicSetName(0, KBasicString(std::u16string_view(name)));
    window->m_pSpellTile->CutPicWidth(0, float(w));
    window->m_pSpellTile->CutPicHeight(0, float(h));
}

class DeityKeyPageTest : public GameTestFixture {
protected:
    DeityKeyPageTest() : m_MainScope(&m_Main) {
        Region().Set(0);
        SetUIStrings({{6402, u"Lv "},        {13101, u"Fire"},          {13102, u"Water"},
                      {13103, u"Wind"},      {13119, u"Fire elf"},      {13127, u"Guard"},
                      {13128, u"Strike"},    {13129, u"Next"},          {13241, u"Element"},
                      {13242, u"Holds"},     {13243, u"%s from %d: %d"}, {13244, u"Function"},
                      {14286, u"Stamina "},  {14287, u"Step "},         {14288, u"Grows"},
                      {14315, u"%s rests"},  {18802, u"Chips %d"},      {18804, u"Level %d"},
                      {18813, u"Notice"},    {18818, u"Level -"},       {18860, u"Composed: "},
                      {18861, u"Into: "},    {18884, u" is damaged."},  {18885, u"Repair it."}});
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pKeys = Singletons().Fresh<CDeityKeyManager>();
        for (int32_t id = 1; id <= 8; ++id) m_pKeys->PutKeyAttr(Attr(id, 0));
        for (int32_t id = 32; id <= 41; ++id) m_pKeys->PutKeyAttr(Attr(id, 1));
        m_Main.m_bMainPlayer = 1;
        m_Main.CreateUnfixDBData();
        m_Main.SetGameFunctionFlag(6, 0, 1);
        MakeWindow();
    }
    ~DeityKeyPageTest() noexcept override { m_Main.DestroyDeityKey(); }

    static SDeityKeyAttr Attr(int32_t id, int32_t kind) {
        SDeityKeyAttr key;
        key.nKeyID = id;
        key.nFuncFlag = kind;
        key.strName = KBasicString(std::u16string_view(KeyPageU16("Key" + std::to_string(id))));
        key.strText = KBasicString(std::u16string_view(KeyPageU16("Text" + std::to_string(id))));
        key.astrText5to7[0] = u"ICON.KEY";
        key.astrText5to7[1] = u"LINE.KEY";
        key.astrText5to7[2] = u"BEAM.KEY";
        return key;
    }

    // A key line with its children: the set-up line's button first.
    KDeityKeySubLine* MakeLine(KWindowBase* parent, const char16_t* kind, int32_t x, int32_t y) {
        auto* line = static_cast<KDeityKeySubLine*>(parent->AddClientWindow(kind, x, y, 150, 52, 0, 0));
        const bool setup = std::u16string_view(kind) == u"KDeityKeySetupLine";
        if (setup) line->AddClientWindow(u"KButton", 108, 14, 38, 24, 0, 1);
        static const char16_t* const kNames[8] = {u"NAME", u"HOVER", u"CHOSEN", u"MARK", u"GREY", u"FULL", u"GREYBADGE",
                                                  u"FULLBADGE"};
        for (int32_t i = 0; i < (setup ? 7 : 8); ++i) {
            KWindowBase* child = line->AddClientWindow(u"KSimplePicture", 4 * i, 2 * i, 20, 20, 0, 1);
            Picture(child, kNames[i], 20, 20);
            child->m_bHidden = 1;
        }
        line->InitWindow();
        return line;
    }

    // A key page of the full child list in the window.
    KDeityKeyPage* MakePage(KWindowBase* dlg) {
        auto* page = static_cast<KDeityKeyPage*>(dlg->AddClientWindow(u"KDeityKeyPage", 8, 60, 544, 460, 0, 0));
        for (int32_t i = 0; i < 78; ++i) {
            if (i >= 15 && i <= 22) {
                MakeLine(page, u"KDeityKeySetupLine", 8, 8 + 56 * (i - 15));
                continue;
            }
            const int32_t size = i >= 33 && i <= 40 ? 20 : 32;  // a marker: one tile of its picture
            KWindowBase* child = page->AddClientWindow(PageChildKind(i), 10, 10, size, size, 0, 1);
            if (i >= 33 && i <= 40) Picture(child, KeyPageU16("MARKER." + std::to_string(i - 32)), 20, 20);
            if (i >= 30 && i <= 41) child->m_bHidden = 1;  // drawn by the page alone
            if (i >= 4 && i <= 13) {
                static_cast<KItemPicture*>(child)->SetItemIndex(32 + i - 4);
                child->m_bHidden = 1;
            }
        }
        page->InitWindow();
        return page;
    }

    void MakeWindow() {
        m_pDlg = static_cast<KOrvanDeityKeyStateVirClass*>(
            UI().Manager()->CreateKDialog(u"KOrvanDeityKeyStateDlg", 100, 100, 560, 528, 2, 0, 1));
        m_pPage = MakePage(m_pDlg);
        m_pDlg->AddClientWindow(u"KDeityKeyDNAViewPage", 8, 60, 540, 450, 0, 1);
        for (int32_t i = 0; i < 3; ++i) m_pDlg->AddClientWindow(u"KButton", 10 + 50 * i, 30, 40, 20, 0, 1);
        m_pDlg->InitWindow();
        m_pDlg->ShowWindow(eShow_Hide, 0);
    }

    // The player's key list, as a 32/4 leaves it.
    void Keys(const std::vector<SDeityKeyData>& keys, uint8_t setup) {
        m_Main.DeityState().m_vecDeityKey.Resize(0);
        for (const SDeityKeyData& key : keys) m_Main.DeityState().m_vecDeityKey.PushBack(key);
        m_Main.DeityState().m_vecComposeKeyInfo.clear();
        for (const SDeityKeyData& key : keys) m_Main.SetComposeKeyInfo(key.byKeyID);
        m_Main.DeityState().m_bySetupDeityKeyID = setup;
    }
    void Open() { m_pDlg->ShowWindow(eShow_Show, 0); }
    KDeityKeySetupLine* Line(int32_t id) { return m_pPage->GetKeyLine(id - 1); }

    KeyPageTestPlayer m_Main;
    MainPlayerScope m_MainScope;
    CDeityKeyManager* m_pKeys = nullptr;
    KOrvanDeityKeyStateVirClass* m_pDlg = nullptr;
    KDeityKeyPage* m_pPage = nullptr;
};

TEST_F(DeityKeyPageTest, KeyLinesFollowTheHeldKeysAndAKeyTakenAwayLeaves) {
    Keys({{1, 40, 0, 0, 0}, {2, 20, 0, 0, 0}, {6, 30, 0, 1, 0}}, 1);
    Open();
    ASSERT_FALSE(m_pPage->IsHidden());
    EXPECT_EQ(m_pPage->m_nHeight, 473);
    struct Case {
        int32_t id;
        bool shown;
        int32_t buttonState;  // -1: hidden
        int32_t setup;
    };
    const Case cases[] = {{1, true, 1, 1}, {2, true, 0, 0}, {6, true, -1, 0}, {3, false, 0, 0}, {8, false, 0, 0}};
    for (const Case& c : cases) {
        KDeityKeySetupLine* line = Line(c.id);
        EXPECT_EQ(!line->IsHidden(), c.shown) << c.id;
        if (!c.shown) continue;
        if (c.buttonState < 0) {
            EXPECT_TRUE(line->m_pSetupButton->IsHidden()) << c.id;
            EXPECT_EQ(line->m_pSetupButton->m_nButtonState, 2) << c.id;
        } else {
            EXPECT_FALSE(line->m_pSetupButton->IsHidden()) << c.id;
            EXPECT_EQ(line->m_pSetupButton->m_nButtonState, c.buttonState) << c.id;
        }
        EXPECT_EQ(line->m_bSetup, c.setup) << c.id;
        // The page's lines keep their layout picture and colour.
        EXPECT_EQ(line->m_bOwnPicture, 0) << c.id;
    }
    // The set-up key is described and chosen.
    EXPECT_EQ(m_pPage->GetSelectedKeyID(), 1);
    EXPECT_EQ(Line(1)->m_bChosen, 1);
    EXPECT_EQ(m_pPage->m_pFeedButton->m_nButtonState, 0);
    // Key 2 taken away by a new list: its line goes at the next refresh.
    Keys({{1, 40, 0, 0, 0}, {6, 30, 0, 1, 0}}, 1);
    m_pPage->OnUpdate(16);
    EXPECT_TRUE(Line(2)->IsHidden());
    EXPECT_FALSE(Line(1)->IsHidden());
}

TEST_F(DeityKeyPageTest, TheSetupButtonSendsTheKeyOrZeroForTheSetupKey) {
    Keys({{1, 40, 0, 0, 0}, {2, 20, 0, 0, 0}, {6, 30, 0, 1, 0}}, 1);
    Open();
    struct Case {
        int32_t id;
        std::vector<uint8_t> sent;  // empty: nothing
    };
    for (const Case& c : {Case{1, {0, 0, 0, 0}}, Case{2, {2, 0, 0, 0}}, Case{6, {}}}) {
        Sent().Clear();
        KDeityKeySetupLine* line = Line(c.id);
        line->m_pSetupButton->OnAction(KPoint{}, KPoint{});
        if (c.sent.empty()) {
            EXPECT_TRUE(Sent().Sent().empty()) << c.id;
        } else {
            EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, eMainFuncType_DeityKey, 5, c.sent}})) << c.id;
        }
    }
    // Nothing changes until the server answers.
    EXPECT_EQ(m_Main.DeityState().m_bySetupDeityKeyID, 1);
    EXPECT_EQ(Line(1)->m_bSetup, 1);
}

TEST_F(DeityKeyPageTest, PressesOnLinesRaiseTheChoiceOnlyWhereTheyMay) {
    Keys({{1, 40, 0, 0, 0}, {2, 20, 0, 0, 0}, {33, 5, 0, 0, 0}}, 0);
    Open();
    EXPECT_EQ(m_pPage->GetSelectedKeyID(), -1);
    EXPECT_EQ(m_pPage->m_pFeedButton->m_nButtonState, 2);
    // A plain line on the page, not selectable: the press is ignored.
    auto* plain = MakeLine(m_pPage, u"KDeityKeySubLine", 300, 300);
    SDeityKeyAttr* two = nullptr;
    ASSERT_EQ(m_pKeys->GetKeyAttr(2, two), 0);
    plain->Init(two);
    plain->SetSelected(0);
    EXPECT_EQ(plain->OnLButtonDown(KPoint{}, KPoint{}), 0);
    EXPECT_EQ(m_pPage->m_nSelectedElementKey, -1);
    plain->SetSelected(1);
    EXPECT_EQ(plain->OnLButtonDown(KPoint{}, KPoint{}), 1);
    EXPECT_EQ(m_pPage->m_nSelectedElementKey, 2);
    // A set-up line raises the choice even when it is not selectable.
    Line(1)->SetSelected(0);
    EXPECT_EQ(Line(1)->OnLButtonDown(KPoint{}, KPoint{}), 1);
    EXPECT_EQ(m_pPage->m_nSelectedElementKey, 1);
    EXPECT_EQ(m_pPage->GetSelectedKeyID(), 1);
    // SetChosen needs a selectable line.
    Line(1)->SetChosen(1);
    EXPECT_EQ(Line(1)->m_bChosen, 0);
    // The function key picture: described, pressed; again: nothing but the
    // button state.
    m_pPage->OnCommand((7u << 16) | 1u, 33);
    EXPECT_EQ(m_pPage->GetSelectedKeyID(), 33);
    EXPECT_EQ(m_pPage->m_apFunctionPicture[1]->m_bSelected, 1);
    m_pPage->m_apFunctionPicture[1]->SetMouseDownState(0);
    m_pPage->OnCommand((7u << 16) | 1u, 33);
    EXPECT_EQ(m_pPage->m_apFunctionPicture[1]->m_bSelected, 0);
    // A key not held is not chosen.
    m_pPage->OnSelectElementDeityKey(5);
    EXPECT_EQ(m_pPage->m_nSelectedElementKey, 1);
}

// A left click names its control by its parameter: a control that raises
// only a sub-command (parameter 0) selects no key and opens no window.
TEST_F(DeityKeyPageTest, AClickActsOnItsParameterNotOnItsSubCommand) {
    Keys({{1, 40, 0, 0, 0}, {33, 5, 1, 0, 0}}, 0);
    Open();
    ASSERT_EQ(m_pPage->GetSelectedKeyID(), -1);
    EXPECT_EQ(m_pPage->OnCommand((33u << 16) | 1u, 0), 0);
    EXPECT_EQ(m_pPage->GetSelectedKeyID(), -1);
    EXPECT_EQ(m_pPage->OnCommand((uint32_t(KDeityKeyPage::kMainKeyParam) << 16) | 1u, 0), 0);
    EXPECT_EQ(m_pPage->m_nSelectedElementKey, -1);
    EXPECT_EQ(m_pPage->OnCommand((7u << 16) | 1u, 33), 1);
    EXPECT_EQ(m_pPage->GetSelectedKeyID(), 33);
}

TEST_F(DeityKeyPageTest, UpdateMasksRunTheirPartsAndSixteenOnlyTheRefresh) {
    Keys({{1, 40, 0, 0, 0}}, 1);
    Open();
    // Keys arrive without a refresh; mask 16 runs only the final refresh
    // (button, key lines), mask 2 the function keys.
    Keys({{1, 40, 0, 0, 0}, {2, 20, 0, 0, 0}, {34, 5, 0, 1, 0}}, 1);
    EXPECT_TRUE(m_pPage->m_apFunctionPicture[2]->IsHidden());
    m_pPage->OnUpdate(16);
    EXPECT_FALSE(Line(2)->IsHidden());
    EXPECT_TRUE(m_pPage->m_apFunctionPicture[2]->IsHidden());
    m_pPage->OnUpdate(2);
    EXPECT_FALSE(m_pPage->m_apFunctionPicture[2]->IsHidden());
    EXPECT_EQ(m_pPage->GetPlace(2).bUsable, 0);
    // Mask 4: the level label of the described key.
    m_Main.DeityState().m_vecDeityKey[0].byKeyLev = 41;
    m_pPage->OnUpdate(4);
    EXPECT_EQ(m_pPage->m_pLevelLabel->GetStaticText(0), u"Level 41");
}

TEST_F(DeityKeyPageTest, ADamagedSetupKeyIsGreyedAndDescribedInRed) {
    Keys({{3, 30, 0, 1, 0}, {35, 5, 3, 0, 0}}, 3);
    Open();
    EXPECT_EQ(m_pPage->GetSelectedKeyID(), 3);
    EXPECT_TRUE(Line(3)->m_pSetupButton->IsHidden());
    EXPECT_EQ(m_pPage->m_pFeedButton->m_nButtonState, 2);
    KBasicString text;
    m_pPage->m_pDescription->GetTextContent(text);
    const std::u16string all(text.View());
    EXPECT_NE(all.find(u"Key3 is damaged.\\cR255G000B000\\Repair it.\\/c\\ "), std::u16string::npos);
    EXPECT_NE(all.find(u"Composed: Key35"), std::u16string::npos);
    // Without a set-up key nothing is described.
    Keys({{1, 40, 0, 0, 0}}, 0);
    m_pDlg->ShowWindow(eShow_Hide, 0);
    Open();
    EXPECT_EQ(m_pPage->GetSelectedKeyID(), -1);
    EXPECT_TRUE(m_pPage->m_pDescribedPicture->IsHidden());
    text = KBasicString();
    m_pPage->m_pDescription->GetTextContent(text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(m_pPage->m_SetupEffect.GetEmitterActor(), nullptr);
    for (int32_t id = 1; id <= 8; ++id) EXPECT_EQ(Line(id)->m_bChosen, 0) << id;
}

// The element keys' names in the page's cached picture: a usable key's in
// white and a damaged key's in grey, both plain (style 0); a key not held
// outlined (style 2) in brown, the outline set to black around it.
TEST_F(DeityKeyPageTest, ElementKeyNamesAreDrawnPlainOrOutlinedByTheirState) {
    Keys({{1, 30, 0, 0, 0}, {2, 30, 0, 1, 0}}, 1);
    Open();
    EngineTestRenderer renderer;
    m_pPage->m_bCached = 0;
    m_pPage->RenderWindow(KPoint{100, 100}, 1);
    const KPoint slot{100 + m_pPage->m_nX + 10 + 52, 100 + m_pPage->m_nY + 10 + 27};
    struct Case {
        std::u16string name;
        uint32_t colour;
        int32_t effect;
    } const cases[] = {{u"Fire", 0xFFFFFFFFu, 0}, {u"Water", KColor{255, 130, 130, 140}.ToARGB(), 0},
                       {u"Wind", KColor{255, 69, 59, 37}.ToARGB(), 2}};
    for (const Case& c : cases) {
        std::vector<RecordingRenderInterface::Call> drawn;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == c.name && call.args[0] == slot.x && call.args[1] == slot.y) drawn.push_back(call);
        ASSERT_EQ(drawn.size(), 1u) << DNAName(c.name);
        EXPECT_EQ(drawn[0].args[2], double(c.colour)) << DNAName(c.name);
        EXPECT_EQ(drawn[0].args[3], double(c.effect)) << DNAName(c.name);
        EXPECT_EQ(drawn[0].args[5], 14.0);
    }
    // The levels, drawn over the cached picture, are plain too.
    renderer.ClearCalls();
    m_pPage->m_bCached = 1;
    m_pPage->RenderWindow(KPoint{100, 100}, 0);
    int32_t levels = 0;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == u"Lv 30" && call.args[0] == slot.x && call.args[1] == slot.y - 27 + 7) {
            ++levels;
            EXPECT_EQ(call.args[3], 0.0) << "style 0";
        }
    EXPECT_EQ(levels, 2) << "the usable and the damaged key";
    EXPECT_EQ(renderer.Count("DrawTextOutline"), 0u);
}

// The first cache pass (the page not yet counted as cached) holds the static
// layer and the children only: the levels drawn live over the cached picture
// are not drawn into it as well.
TEST_F(DeityKeyPageTest, TheFirstCachePassLeavesTheLiveLayerOut) {
    Keys({{1, 30, 0, 0, 0}, {2, 30, 0, 1, 0}}, 1);
    Open();
    EngineTestRenderer renderer;
    auto levels = [&] {
        int32_t n = 0;
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"Lv 30") ++n;
        return n;
    };
    m_pPage->m_bCached = 0;
    m_pPage->RenderWindow(KPoint{100, 100}, 1);
    EXPECT_EQ(levels(), 0) << "no level in the cache pass";
    EXPECT_GT(renderer.Count("DrawText"), 0u) << "the names are in it";
    renderer.ClearCalls();
    m_pPage->m_bCached = 1;
    m_pPage->RenderWindow(KPoint{100, 100}, 0);
    EXPECT_EQ(levels(), 2) << "both levels in the frame pass";
}

TEST_F(DeityKeyPageTest, TheExperienceBarIsEmptyForANeedOutsideTheTable) {
    struct Case {
        uint32_t experience;
        int32_t need;
        int32_t width;
    };
    for (const Case& c : {Case{50, 100, 98}, Case{500, 100, 197}, Case{0xFFFFFFFFu, 1, 197}, Case{5, 0, 0},
                          Case{5, -1, 0}, Case{0, 100, 0}})
        EXPECT_EQ(KDeityKeyPage::ExperienceBarWidth(c.experience, c.need), c.width) << c.experience << " " << c.need;
    for (int32_t level : {0, 101, 255}) EXPECT_EQ(KDeityKeyPage::LevelNeed(level), -1) << level;
    // Levels 0 and 101 on the page: drawn without a fault, an empty bar.
    Keys({{1, 0, 0, 0, 77}, {2, 101, 0, 0, 9}}, 1);
    Open();
    EngineTestRenderer renderer;
    for (int32_t id : {1, 2}) {
        m_pPage->OnSelectElementDeityKey(id);
        EXPECT_NO_THROW(m_pPage->RenderWindow(KPoint{100, 100}, 0)) << id;
        EXPECT_EQ(m_pPage->m_pExpBar->m_nWidth, 0) << id;
    }
}

TEST_F(DeityKeyPageTest, MarksOfComposedKeysAndTheFullMark) {
    EngineTestRenderer renderer;
    // Function key 35 composed into element key 3: the page draws marker 3
    // at its place's first point, its line marker 3 at (-3, -4).
    Keys({{3, 19, 0, 0, 0}, {35, 5, 3, 0, 0}}, 3);
    Open();
    renderer.ClearCalls();
    m_pPage->RenderWindow(KPoint{100, 100}, 0);
    const KPoint abs{100 + m_pPage->m_nX, 100 + m_pPage->m_nY};
    auto drawnAt = [&](const std::u16string& name) {
        std::vector<std::pair<double, double>> at;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == name) at.emplace_back(call.args[2], call.args[3]);
        return at;
    };
    const KPoint first = m_pPage->GetPlace(3).first;
    const auto markers = drawnAt(u"MARKER.3");
    ASSERT_FALSE(markers.empty());
    EXPECT_EQ(markers[0], std::make_pair(double(abs.x + first.x + 10), double(abs.y + first.y + 10)));
    EXPECT_EQ(m_pPage->GetElementMarkPicName(3), u"MARKER.3");
    EXPECT_TRUE(m_pPage->GetElementMarkPicName(9).IsEmpty());

    auto* function = MakeLine(m_pPage, u"KDeityKeySubLine", 300, 300);
    SDeityKeyAttr* attr = nullptr;
    ASSERT_EQ(m_pKeys->GetKeyAttr(35, attr), 0);
    function->Init(attr);
    function->ShowSubLine(1);
    renderer.ClearCalls();
    function->RenderWindow(KPoint{100, 100}, 1);
    const auto lineMarks = drawnAt(u"MARKER.3");
    ASSERT_EQ(lineMarks.size(), 1u);
    // The mark picture sits at (12, 6) in the line.
    EXPECT_EQ(lineMarks[0], std::make_pair(double(100 + 300 - 3 + 12), double(100 + 300 - 4 + 6)));
    // The element key's line: full at level 19 with one key, not at 20.
    struct Case {
        uint8_t level;
        bool full;
    };
    for (const Case& c : {Case{19, true}, Case{20, false}, Case{50, false}}) {
        Keys({{3, c.level, 0, 0, 0}, {35, 5, 3, 0, 0}}, 3);
        KDeityKeySetupLine* line = Line(3);
        renderer.ClearCalls();
        line->RenderWindow(KPoint{0, 0}, 1);
        EXPECT_EQ(!drawnAt(u"FULL").empty(), c.full) << int(c.level);
        EXPECT_EQ(!drawnAt(u"MARK").empty(), true) << int(c.level);
    }
}

// A cached line of a damaged key draws only its frames in a frame pass, and
// the hover frame, as in the cache pass, only while the line is selectable.
TEST_F(DeityKeyPageTest, ADamagedLinesFramePassShowsTheHoverFrameOnlyWhileSelectable) {
    EngineTestRenderer renderer;
    Keys({{35, 5, 0, 1, 0}}, 0);
    auto* line = MakeLine(m_pPage, u"KDeityKeySubLine", 300, 300);
    SDeityKeyAttr* attr = nullptr;
    ASSERT_EQ(m_pKeys->GetKeyAttr(35, attr), 0);
    line->Init(attr);
    line->ShowSubLine(1);
    struct Case {
        int32_t selectable;
        bool hoverFrame;
    } const cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        line->SetSelected(c.selectable);
        line->m_bHovered = 1;
        line->m_bCached = 1;
        renderer.ClearCalls();
        line->RenderWindow(KPoint{100, 100}, 0);
        int32_t hovers = 0;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"HOVER") ++hovers;
        EXPECT_EQ(hovers > 0, c.hoverFrame) << c.selectable;
        for (const auto& call : renderer.Calls("DrawTileName")) EXPECT_NE(call.text, u"LINE.KEYA") << "frames only";
    }
}

// A key line draws its key's name, outlined in its text colour, at the name
// window's place in the line, whatever offset the name's own text has.
TEST_F(DeityKeyPageTest, AKeyLineDrawsItsNameAtTheNameWindowsPlace) {
    EngineTestRenderer renderer;
    Keys({{35, 5, 0, 0, 0}}, 0);
    auto* line = MakeLine(m_pPage, u"KDeityKeySubLine", 300, 300);
    SDeityKeyAttr* attr = nullptr;
    ASSERT_EQ(m_pKeys->GetKeyAttr(35, attr), 0);
    line->Init(attr);
    line->ShowSubLine(1);
    line->OnSetupDeityKey(1);
    KWindowBase* name = line->m_vecChild[0];
    name->MoveTo(30, 6, 0);
    const KColor white{255, 255, 255, 255};
    name->AddStaticText(KBasicString(u"NAMETEXT"), 5, 3, white, white);
    renderer.ClearCalls();
    line->RenderWindow(KPoint{100, 100}, 1);
    std::vector<RecordingRenderInterface::Call> names;
    for (const auto& call : renderer.Calls("DrawTextOutline"))
        if (call.text == u"NAMETEXT") names.push_back(call);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].args[0], double(100 + 300 + 30));
    EXPECT_EQ(names[0].args[1], double(100 + 300 + 6));
    EXPECT_EQ(names[0].args[2], double(0xFFFFFFFFu)) << "a usable key's name is white";
}

TEST_F(DeityKeyPageTest, MoreThanFourComposedKeysAreAllMarkedWithoutAFault) {
    // Six function keys composed into key 4, one of them damaged, and a
    // function key composed into a key id outside 1-8.
    Keys({{4, 80, 0, 0, 0},
          {32, 1, 4, 0, 0},
          {33, 2, 4, 0, 0},
          {34, 3, 4, 0, 0},
          {35, 4, 4, 0, 0},
          {36, 5, 4, 1, 0},
          {37, 6, 4, 0, 0},
          {38, 7, 9, 0, 0}},
         4);
    EngineTestRenderer renderer;
    Open();
    renderer.ClearCalls();
    EXPECT_NO_THROW(m_pPage->RenderWindow(KPoint{0, 0}, 0));
    int32_t markers = 0;
    for (const auto& call : renderer.Calls("DrawTileName")) markers += call.text == u"MARKER.4" ? 1 : 0;
    EXPECT_EQ(markers, 6);
    EXPECT_EQ(m_pPage->GetPlace(4).bUsable, 0);
    KBasicString text;
    m_pPage->m_pDescription->GetTextContent(text);
    EXPECT_NE(std::u16string(text.View()).find(u"Composed: Key32\u3001Key33\u3001Key34\u3001Key35\u3001Key36\u3001Key37"),
              std::u16string::npos);
    EXPECT_NO_THROW(m_pPage->OnMoved(5, 5));
    EXPECT_NO_THROW(m_pPage->OnGameUIEvent(3));
    EXPECT_NO_THROW(m_pPage->OnGameUIEvent(2));
}

TEST_F(DeityKeyPageTest, TheServersAnswersRefreshTheShownPage) {
    constexpr uint64_t kId = 0x0000000100004321ull;
    Bridge().BindKActor(uint32_t(kId), uint32_t(kId >> 32), &m_Main);
    Keys({{1, 40, 0, 0, 0}, {2, 20, 0, 0, 0}}, 1);
    Open();
    ASSERT_EQ(Line(1)->m_bSetup, 1);
    // 32/5 result 1: key 2 set up, key 1 taken off.
    CMessageWriter setup;
    setup.WriteU64(kId);
    for (uint8_t b : {1, 1, 0, 0, 20, 0, 2, 0}) setup.WriteU8(b);
    Dispatch(eMainFuncType_DeityKey, 5, setup);
    EXPECT_EQ(m_Main.DeityState().m_bySetupDeityKeyID, 2);
    EXPECT_EQ(Line(1)->m_bSetup, 0);
    EXPECT_EQ(Line(2)->m_bSetup, 1);
    EXPECT_EQ(Line(2)->m_pSetupButton->m_nButtonState, 1);
    // The line's press chose key 2: the feed button follows it.
    EXPECT_EQ(Line(2)->OnLButtonDown(KPoint{}, KPoint{}), 1);
    EXPECT_EQ(m_pPage->GetSelectedKeyID(), 2);
    EXPECT_EQ(m_pPage->m_pFeedButton->m_nButtonState, 0);
    // 32/4 without key 1: its line leaves the shown page at once.
    CMessageWriter list;
    list.WriteU64(kId);
    for (uint8_t b : {0, 1, 0, 0, 2, 20, 0, 0, 0, 0, 0, 0}) list.WriteU8(b);
    Dispatch(eMainFuncType_DeityKey, 4, list);
    EXPECT_TRUE(Line(1)->IsHidden());
    EXPECT_FALSE(Line(2)->IsHidden());
    Bridge().UnBindAllKActor();
}

TEST_F(DeityKeyPageTest, TheElfTipCountsTiersHeldToTwenty) {
    SDeityKeyElfAttr elf;
    elf.nElfID = 1;
    elf.awValue[1] = 500;
    elf.awValue[2] = 600;
    m_pKeys->PutKeyElfAttr(elf);
    Switches().Set(FO_ENABLEDEITYKEYELF, 1);
    struct Case {
        uint8_t level;
        std::u16string now, next;  // next empty: no next step
    };
    const Case cases[] = {{1, u"Step 1 / 20", u"Step 2 / 20"}, {6, u"Step 2 / 20", u"Step 3 / 20"},
                          {95, u"Step 19 / 20", u"Step 20 / 20"}, {96, u"Step 20 / 20", u""},
                          {0, u"Step 1 / 20", u"Step 2 / 20"}, {255, u"Step 20 / 20", u""}};
    for (const Case& c : cases) {
        Keys({{1, c.level, 0, 0, 0}}, 0);
        CDeityKeyElement* element = m_Main.GetDeityKeyElement(1);
        ASSERT_NE(element, nullptr);
        if (!element->GetElf()) element->InitElf(&m_Main, 1);
        KFormattedTextData* data = nullptr;
        ASSERT_EQ(Line(1)->QueryTipData(Line(1), &data, nullptr, nullptr, 1), 0) << int(c.level);
        const std::u16string text = TipTexts(data);
        EXPECT_NE(text.find(c.now), std::u16string::npos) << int(c.level);
        if (c.next.empty()) {
            EXPECT_EQ(text.find(u"Next"), std::u16string::npos) << int(c.level);
        } else {
            EXPECT_NE(text.find(c.next), std::u16string::npos) << int(c.level);
            // The next step's heading is orange (alpha 255, red 255, green 180, blue 0).
            int headings = 0;
            for (const SFormattedTextItem* item : data->m_vecItems)
                if (item && item->m_nType == SFormattedTextItem::eText && item->m_strText == KBasicString(u"Next")) {
                    ++headings;
                    EXPECT_EQ(item->m_Color, (KColor{255, 255, 180, 0})) << int(c.level);
                }
            EXPECT_EQ(headings, 2) << int(c.level);
        }
    }
    // A damaged key: one line, the name typed into its text; a "%" in the
    // name prints as itself.
    SDeityKeyAttr odd = Attr(1, 0);
    odd.strName = u"50%s%d";
    m_pKeys->PutKeyAttr(odd);
    Keys({{1, 10, 0, 1, 0}}, 0);
    KFormattedTextData* data = nullptr;
    ASSERT_EQ(Line(1)->QueryTipData(Line(1), &data, nullptr, nullptr, 1), 0);
    EXPECT_NE(TipTexts(data).find(u"50%s%d rests"), std::u16string::npos);
    // No elf, or an index above 8: no tip.
    EXPECT_EQ(Line(2)->QueryTipData(Line(2), &data, nullptr, nullptr, 2), 1);
    EXPECT_EQ(Line(1)->QueryTipData(Line(1), &data, nullptr, nullptr, 9), 1);
}

TEST_F(DeityKeyPageTest, ThePlacesAndTheMainKeyMoveWithTheExtendedLayout) {
    struct Case {
        int32_t ext;
        KPoint first32, main;
    };
    for (const Case& c : {Case{0, {260, 125}, {393, 154}}, Case{1, {309, 128}, {442, 157}}}) {
        Switches().Set(FO_ENABLEEXTNEWGAMEUI, c.ext);
        m_pPage = MakePage(m_pDlg);
        EXPECT_EQ(XY(m_pPage->GetPlace(0).first), XY(c.first32)) << c.ext;
        EXPECT_EQ(XY(m_pPage->m_MainKeyPoint), XY(c.main)) << c.ext;
        EXPECT_EQ(m_pPage->m_pNotice->m_nLabelWidth, c.ext ? 370 : -1) << c.ext;
    }
}

TEST_F(DeityKeyPageTest, TheSetupEffectSitsOnTheKeysMarkAndTipsAnswerByIndex) {
    Keys({{1, 40, 0, 0, 0}, {32, 5, 1, 0, 0}}, 1);
    Open();
    KPoint at;
    m_pPage->GetElementKeyEffectPos(1, at);
    const KPoint mark = Line(1)->m_pMarkPicture->GetWindowPos();
    EXPECT_EQ(XY(at), XY(KPoint{mark.x + 31, mark.y + 31}));
    for (int32_t id : {0, 9, 32}) {
        m_pPage->GetElementKeyEffectPos(id, at);
        EXPECT_EQ(XY(at), XY(KPoint{0, 0})) << id;
    }
    // Tips: the lines ask with -1, the main key with 108, the function keys
    // with their id; 101 without the described key gives none.
    KFormattedTextData* data = nullptr;
    EXPECT_EQ(m_pPage->QueryTipData(Line(1), &data, nullptr, nullptr, -1), 0);
    EXPECT_EQ(m_pPage->QueryTipData(m_pPage, &data, nullptr, nullptr, -1), 1);
    EXPECT_EQ(m_pPage->QueryTipData(m_pPage, &data, nullptr, nullptr, 108), 0);
    EXPECT_EQ(m_pPage->QueryTipData(m_pPage, &data, nullptr, nullptr, 32), 0);
    EXPECT_EQ(m_pPage->QueryTipData(m_pPage, &data, nullptr, nullptr, 7), 1);
    EXPECT_EQ(m_pPage->QueryTipData(m_pPage, &data, nullptr, nullptr, 101), 0);
    m_pPage->m_nDescribedKey = 5;
    EXPECT_EQ(m_pPage->QueryTipData(m_pPage, &data, nullptr, nullptr, 101), 1);
    // The new tip: four lines by level, a "%" in the name printed as itself.
    Switches().Set(FO_ENABLENEWDEITYKEYTIP, 1);
    SDeityKeyAttr odd = Attr(1, 0);
    odd.strName = u"A%dB";
    m_pKeys->PutKeyAttr(odd);
    ASSERT_EQ(m_pPage->QueryTipData(Line(1), &data, nullptr, nullptr, -1), 0);
    const std::u16string text = TipTexts(data);
    for (const char16_t* line : {u"A%dB from 1: 1", u"A%dB from 20: 2", u"A%dB from 50: 3", u"A%dB from 80: 4"})
        EXPECT_NE(text.find(line), std::u16string::npos) << int(text.size());
}

}  // namespace
