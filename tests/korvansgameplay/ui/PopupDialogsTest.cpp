// The shared pop-up dialogs: the calculator (518), the text input (517) and
// the rich input (2048), and the pop-up fields that open them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "ui/KButtonBase.h"
#include "ui/KEdit.h"
#include "ui/KKeyPad.h"
#include "ValueScope.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KOrvanPopupRichInputDlg.h"
#include "ui/KRichEditor.h"
#include "ui/KRichEditorInput.h"
#include "ui/KScrollBar.h"
#include "ui/KSimpleLabel.h"
#include "base/PopupCallbackData.h"

namespace {

// The layouts of the three dialogs, children in the order the dialogs take them.
const std::string kPopupCalculatorLayout =
    R"(<Layout><Dialog Class="KOrvanCalculateDlg" Width="220" Height="260">)"
    R"(<Child Kind="KButton" X="190" Y="4" Width="20" Height="20"/>)"  // cancel
    + [] {
          std::string buttons;
          for (int i = 0; i < 16; ++i) buttons += R"(<Child Kind="KButton" X="10" Y="100" Width="40" Height="24"/>)";
          return buttons;
      }() +
    R"(<Child Kind="KWindowBase" X="0" Y="0" Width="1" Height="1"/></Dialog></Layout>)";

const std::string kPopupInputLayout =
    R"(<Layout><Dialog Class="KOrvanPopupInputDlg" Width="282" Height="161">)"
    R"(<Child Kind="KButton" X="258" Y="4" Width="20" Height="20"/>)"
    R"(<Child Kind="KButton" X="35" Y="120" Width="88" Height="22"/>)"
    R"(<Child Kind="KButton" X="159" Y="120" Width="88" Height="22"/>)"
    R"(<Child Kind="KEdit" X="41" Y="62" Width="206" Height="16"/>)"
    R"(<Child Kind="KEdit" X="41" Y="82" Width="206" Height="16"/>)"
    R"(<Child Kind="KEdit" X="41" Y="102" Width="206" Height="16"/>)"
    R"(<Child Kind="KWindowBase" X="36" Y="122" Width="160" Height="16"/>)"
    R"(<Child Kind="KRichEditor" X="36" Y="140" Width="160" Height="100"/>)"
    R"(<Child Kind="KScrollBar" X="200" Y="138" Width="19" Height="100"/>)"
    R"(<Child Kind="KSimpleLabel" X="50" Y="70" Width="140" Height="14"/>)"
    R"(<Child Kind="KSimpleLabel" X="50" Y="140" Width="140" Height="14"/>)"
    R"(<Child Kind="KSimpleLabel" X="50" Y="210" Width="140" Height="14"/>)"
    R"(</Dialog></Layout>)";

const std::string kPopupRichInputLayout =
    R"(<Layout><Dialog Class="KOrvanPopupRichInputDlg" Width="240" Height="135">)"
    R"(<Child Kind="KButton" X="217" Y="6" Width="16" Height="16"/>)"
    R"(<Child Kind="KButton" X="15" Y="105" Width="85" Height="24"/>)"
    R"(<Child Kind="KButton" X="144" Y="105" Width="85" Height="24"/>)"
    R"(<Child Kind="KRichEditorInput" X="10" Y="40" Width="100" Height="40"/>)"
    R"(<Child Kind="KWindowBase" X="0" Y="24" Width="240" Height="111"/>)"
    R"(<Child Kind="KWindowBase" X="0" Y="0" Width="240" Height="24"/>)"
    R"(<Child Kind="KWindowBase" X="7" Y="37" Width="106" Height="46"/>)"
    R"(</Dialog></Layout>)";

struct SPopupAnswers {
    std::vector<SPopupCallbackData> records;
    std::vector<int32_t> sizes;
    static void Record(void* owner, const void* data, int32_t size) {
        auto* self = static_cast<SPopupAnswers*>(owner);
        self->records.push_back(*static_cast<const SPopupCallbackData*>(data));
        self->sizes.push_back(size);
    }
};

std::u16string PopupText(const SPopupCallbackData& data) { return std::u16string(data.szText); }

class PopupDialogsTest : public GameTestFixture {
protected:
    PopupDialogsTest() { UI().Layouts({{8, 8, 16, 16, 0, 0, 0, 8, 8, 0}}); }
    template <class T>
    T* Load(const std::string& layout, KRuntimeClass* wanted) {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
        EXPECT_EQ(dialogs.size(), 1u);
        if (dialogs.size() != 1 || !dialogs[0]->IsKindOf(wanted)) return nullptr;
        T* dialog = static_cast<T*>(dialogs[0]);
        dialog->m_pCallbackOwner = &m_Answers;
        dialog->m_pfnCallback = &SPopupAnswers::Record;
        return dialog;
    }
    void Show(KDialogBase* dialog) { UI().Manager()->LockDialog(dialog->GetDialogKind(), 0, 1, 0); }

    SPopupAnswers m_Answers;
};

TEST_F(PopupDialogsTest, TheCalculatorTakesDigitsButtonsAndKeysWithinItsMaximum) {
    auto* calc = Load<KOrvanCalculateDlg>(kPopupCalculatorLayout, KRUNTIME_CLASS(KOrvanCalculateDlg));
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->GetDialogKind(), 518);
    EXPECT_NE(calc->m_pCancelButton, nullptr);
    EXPECT_NE(calc->m_apButton[KOrvanCalculatorBase::eBtn_Sixteenth], nullptr);
    struct Step {
        const char* what;
        int32_t maximum;  // -1: unchanged
        std::vector<uint8_t> keys;
        int32_t button;  // -1 none; else the button index clicked
        int32_t value;
        int32_t typing;
    };
    const Step steps[] = {
        {"max 99: 1, 2, 3 shows 12", 99, {0x02, 0x03, 0x04}, -1, 12, 1},
        {"Max, then a digit replaces", -1, {}, KOrvanCalculatorBase::eBtn_Max, 99, 0},
        {"... the digit", -1, {0x05}, -1, 4, 1},
        {"Clear", -1, {}, KOrvanCalculatorBase::eBtn_Clear, 0, 0},
        {"0 button at 0 does nothing", -1, {}, KOrvanCalculatorBase::eBtn_0, 0, 0},
        {"0 key at 0 keeps 0 and types", -1, {0x0B}, -1, 0, 1},
        {"keypad 7, minus, plus, plus", -1, {0x47, 0x4A, 0x0D, 0x4E}, -1, 8, 0},
        {"keypad multiply is Max", -1, {0x37}, -1, 99, 0},
        {"slash is Min", -1, {0x35}, -1, 1, 0},
        {"Min with maximum 0 is refused", 0, {0xB5}, -1, 1, 0},
    };
    Show(calc);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.maximum >= 0) calc->SetMaximumValue(s.maximum);
        for (uint8_t key : s.keys) EXPECT_EQ(calc->OnKey(key), 1);
        if (s.button == KOrvanCalculatorBase::eBtn_Max) calc->OnBtn_Max();
        if (s.button == KOrvanCalculatorBase::eBtn_Clear) calc->OnBtn_Clear();
        if (s.button == KOrvanCalculatorBase::eBtn_0) calc->Onbtn_0();
        EXPECT_EQ(calc->GetValue(), s.value);
        EXPECT_EQ(calc->m_bTyping, s.typing);
    }
    EXPECT_EQ(calc->OnKey(0x0E), 1);   // backspace: used, nothing else
    EXPECT_EQ(calc->OnKey(0x9C), 0);   // keypad Enter is not the calculator's
    EXPECT_TRUE(m_Answers.records.empty());
}

TEST_F(PopupDialogsTest, TheCalculatorAnswersOncePerCloseAndItsNotifyWordKeepsTheLow16Bits) {
    auto* calc = Load<KOrvanCalculateDlg>(kPopupCalculatorLayout, KRUNTIME_CLASS(KOrvanCalculateDlg));
    ASSERT_NE(calc, nullptr);
    KTestDialog* owner = UI().Dialog(0x0101, 0, 0, 50, 50, 2);
    calc->m_pNotifyWindow = owner;
    calc->SetMaximumValue(100000);
    Show(calc);
    calc->SetScreenNumber(70000);
    calc->OnKey(0x1C);
    EXPECT_TRUE(calc->m_bHidden);
    ASSERT_EQ(m_Answers.records.size(), 1u);
    EXPECT_EQ(m_Answers.records[0].nResult, 1);
    EXPECT_EQ(m_Answers.records[0].nNumber, 70000);
    EXPECT_EQ(PopupText(m_Answers.records[0]), u"");
    EXPECT_EQ(m_Answers.sizes[0], 2056);
    EXPECT_EQ(owner->m_uLastCommand, 15u);
    EXPECT_EQ(owner->m_nLastParam, intptr_t(((70000 & 0xFFFF) << 16) | 1));

    // Cancelling forbidden: Escape does nothing at all.
    Show(calc);
    calc->SetCanCancel(0);
    EXPECT_TRUE(calc->m_pCancelButton->m_bHidden);
    calc->OnKey(0x01);
    EXPECT_FALSE(calc->m_bHidden);
    EXPECT_EQ(m_Answers.records.size(), 1u);
    calc->SetCanCancel(1);
    calc->OnKey(0x01);
    ASSERT_EQ(m_Answers.records.size(), 2u);
    EXPECT_EQ(m_Answers.records[1].nResult, 0);
    EXPECT_EQ(m_Answers.records[1].nNumber, 0);
    EXPECT_EQ(owner->m_nLastParam, 2);
}

TEST_F(PopupDialogsTest, MoneyModeShowsTheDollarAndTheDigitColour) {
    auto* calc = Load<KOrvanCalculateDlg>(kPopupCalculatorLayout, KRUNTIME_CLASS(KOrvanCalculateDlg));
    ASSERT_NE(calc, nullptr);
    calc->SetMaximumValue(99999);
    calc->SetMoneyMode(1);
    calc->SetScreenNumber(1234);
    EXPECT_EQ(calc->m_strScreenNumber, KBasicString(u"$1234"));
    const KColor& yellow = GetMoneyAmountDifferColor(calc->m_strScreenNumber);
    EXPECT_EQ(yellow.r, 255);
    EXPECT_EQ(yellow.g, 255);
    EXPECT_EQ(yellow.b, 0);
    KBasicString remainder;
    std::vector<SMoneyStringRun> runs;
    SeparateMoneyString(KBasicString(u"Max, $12,345 or 7"), remainder, runs);
    EXPECT_EQ(remainder, KBasicString(u"Max          or  "));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].m_strRun, KBasicString(u","));
    EXPECT_EQ(runs[1].m_strRun, KBasicString(u"$12,345"));
    EXPECT_EQ(runs[1].m_nPosition, 5);
    EXPECT_EQ(runs[2].m_strRun, KBasicString(u"7"));
}

// The number and the hint lie on the back picture at their own places
// (ending at x + 191, at y + 50 and y + 72); the buttons are drawn over
// them, after them.
TEST_F(PopupDialogsTest, TheCalculatorDrawsItsNumberAndHintUnderItsButtons) {
    EngineTestRenderer renderer;
    auto* calc = Load<KOrvanCalculateDlg>(kPopupCalculatorLayout, KRUNTIME_CLASS(KOrvanCalculateDlg));
    ASSERT_NE(calc, nullptr);
    calc->SetMaximumValue(500);
    calc->SetScreenNumber(42);
    calc->m_strMaxValueHint = KBasicString(u"Max 500");
    ASSERT_NE(calc->m_apButton[7], nullptr);
    calc->m_apButton[7]->AddStaticText(KBasicString(u"7"), 4, 4, KColor{255, 255, 255, 255}, KColor{255, 0, 0, 0});
    Show(calc);
    calc->m_nX = 100;
    calc->m_nY = 60;
    renderer.ClearCalls();
    calc->RenderWindow(KPoint{0, 0}, 0);
    int number = -1, hint = -1, button = -1, at = 0;
    for (const auto& call : renderer.m_vecCalls) {
        if (call.name == "DrawText" || call.name == "DrawTextOutline") {
            if (call.text == calc->m_strScreenNumber.c_str() && number < 0) {
                number = at;
                const float width = renderer.CalcTextWidth(call.text.c_str(), 14, 0);
                EXPECT_EQ(call.args[0], double(100 + 191 - int32_t(width)));
                EXPECT_EQ(call.args[1], 60 + 50);
            }
            if (call.text == u"Max 500" && hint < 0) {
                hint = at;
                const float width = renderer.CalcTextWidth(call.text.c_str(), 12, 0);
                EXPECT_EQ(call.args[0], double(100 + 191 - int32_t(width)));
                EXPECT_EQ(call.args[1], 60 + 72);
            }
            if (call.text == u"7" && button < 0) button = at;
        }
        ++at;
    }
    ASSERT_GE(number, 0);
    ASSERT_GE(hint, 0);
    ASSERT_GE(button, 0);
    EXPECT_LT(number, button);
    EXPECT_LT(hint, button);
}

// Money mode: the number takes the colour of its digit count; in the hint
// each run of '$', ',' and digits takes its own money colour at the place
// the blanked text before it ends, and the rest of the label stays yellow.
TEST_F(PopupDialogsTest, MoneyModeColoursTheNumberAndEachRunOfTheHint) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 7.0f;  // a character is 7 x size / 14 pixels wide
    auto* calc = Load<KOrvanCalculateDlg>(kPopupCalculatorLayout, KRUNTIME_CLASS(KOrvanCalculateDlg));
    ASSERT_NE(calc, nullptr);
    calc->SetMaximumValue(99999);
    calc->SetMoneyMode(1);
    Show(calc);
    calc->SetScreenNumber(12345);
    calc->m_strMaxValueHint = KBasicString(u"Cap, max $12345");
    calc->m_nX = 100;
    calc->m_nY = 60;
    renderer.ClearCalls();
    calc->RenderWindow(KPoint{0, 0}, 0);

    const KColor yellow{calc->GetAlphaLevel(0), 255, 255, 0};
    const double green = double(GetMoneyAmountDifferColor(KBasicString(u"$12345")).ToARGB());
    const double white = double(GetMoneyAmountDifferColor(KBasicString(u",")).ToARGB());
    EXPECT_EQ(green, double(KColor{255, 30, 255, 0}.ToARGB())) << "five digits are green";
    EXPECT_EQ(white, double(KColor{255, 255, 255, 255}.ToARGB())) << "a run of no digits is white";
    // The hint is 15 characters of 6 pixels at size 12: it starts at 100 + 191 - 90.
    const double hintX = 100 + 191 - 90;
    struct Drawn {
        std::u16string text;
        double x, y, colour, size;
        bool operator==(const Drawn&) const = default;
    };
    std::vector<Drawn> drawn;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.args[1] == 60 + 50 || call.args[1] == 60 + 72)
            drawn.push_back({call.text, call.args[0], call.args[1], call.args[2], call.args[5]});
    const std::vector<Drawn> expected = {
        {u"$12345", 100 + 191 - 42, 110, green, 14},  // 6 characters of 7 pixels at size 14
        {u"Cap  max       ", hintX, 132, double(yellow.ToARGB()), 12},
        {u",", hintX + 3 * 6, 132, white, 12},
        {u"$12345", hintX + 9 * 6, 132, green, 12},
    };
    EXPECT_EQ(drawn, expected);
}

// A drawn money text: the text with its runs blanked in the given colour,
// then each run at the width of the blanked text before it.
TEST_F(PopupDialogsTest, DrawMoneyStringPlacesEachRunAfterTheBlankedTextBeforeIt) {
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 14.0f;  // 10 pixels a character at size 10
    const KColor red{255, 255, 0, 0};
    struct Case {
        const char16_t* text;
        std::vector<std::pair<std::u16string, double>> draws;  // text and x
    } const cases[] = {
        {u"Price: $1,200 and 35 more",
         {{u"Price:        and    more", 5}, {u"$1,200", 5 + 70}, {u"35", 5 + 180}}},
        {u"a,b$c", {{u"a b c", 5}, {u",", 5 + 10}, {u"$", 5 + 30}}},
        {u"99", {{u"  ", 5}, {u"99", 5}}},
        {u"plain", {{u"plain", 5}}},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(n);
        renderer.ClearCalls();
        DrawMoneyString(5, 7, KBasicString(c.text), red, 0, 1, 10);
        std::vector<std::pair<std::u16string, double>> draws;
        std::vector<double> colours;
        for (const auto& call : renderer.Calls("DrawText")) {
            draws.emplace_back(call.text, call.args[0]);
            colours.push_back(call.args[2]);
            EXPECT_EQ(call.args[1], 7);
            EXPECT_EQ(call.args[5], 10);
        }
        EXPECT_EQ(draws, c.draws);
        ASSERT_EQ(colours.size(), c.draws.size());
        EXPECT_EQ(colours[0], double(red.ToARGB()));
        for (size_t i = 1; i < colours.size(); ++i)
            EXPECT_EQ(colours[i], double(GetMoneyAmountDifferColor(KBasicString(c.draws[i].first.c_str())).ToARGB()));
    }
}

// The widgets' money text is the same drawing with no effect, alpha blending
// and font size 14 unless another size is given.
TEST_F(PopupDialogsTest, DrawMoneyColorTextIsTheMoneyDrawingAtTheWidgetsOptions) {
    EngineTestRenderer renderer;
    const KColor white{255, 255, 255, 255};
    const KBasicString text(u"Price: $12,345,678");
    auto draws = [&](auto draw) {
        renderer.ClearCalls();
        draw();
        std::vector<std::pair<std::u16string, std::vector<double>>> out;
        for (const auto& call : renderer.Calls("DrawText")) out.emplace_back(call.text, call.args);
        return out;
    };
    const auto wide = draws([&] { DrawMoneyColorText(3, 4, text, white); });
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide, draws([&] { DrawMoneyString(3, 4, text, white, 0, 1, 14); }));
    EXPECT_EQ(draws([&] { DrawMoneyColorText(3, 4, text, white, 12); }),
              draws([&] { DrawMoneyString(3, 4, text, white, 0, 1, 12); }));
}

TEST_F(PopupDialogsTest, TheTextInputAnswersOnceAndWipesWhatItHeld) {
    auto* input = Load<KOrvanPopupInputDlg>(kPopupInputLayout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->m_apEdit[2], nullptr);
    ASSERT_NE(input->m_pScrollBar, nullptr);
    // A 1024-character text arrives as its first 1023 characters.
    input->SetMaxChar(1024, 0);
    Show(input);
    input->m_apEdit[0]->SetWindowText(KBasicString(std::u16string(1024, u'a')), 0);
    input->OnKey(28);
    ASSERT_EQ(m_Answers.records.size(), 1u);
    EXPECT_EQ(m_Answers.records[0].nResult, 1);
    EXPECT_EQ(PopupText(m_Answers.records[0]).size(), 1023u);
    EXPECT_EQ(input->m_apEdit[0]->GetWindowText(), KBasicString());

    // Cancel: result 0, an empty text; the filters are gone afterwards.
    input->SetSingleInputNoSpace();
    input->SetNumberOnly();
    Show(input);
    input->OnKey(1);
    ASSERT_EQ(m_Answers.records.size(), 2u);
    EXPECT_EQ(m_Answers.records[1].nResult, 0);
    EXPECT_EQ(PopupText(m_Answers.records[1]), u"");
    EXPECT_EQ(input->m_apEdit[0]->m_pfnFilter, nullptr);
    EXPECT_EQ(input->m_apEdit[0]->m_typeCharacter, KEdit::eInput_Any);

    // Type 3: the new password is read from the dialog during the call only.
    std::u16string seenThird;
    struct SThirdReader {
        KOrvanPopupInputDlg* dialog;
        std::u16string* seen;
        static void Read(void* owner, const void*, int32_t) {
            auto* self = static_cast<SThirdReader*>(owner);
            *self->seen = self->dialog->m_szThirdInputText;
        }
    } reader{input, &seenThird};
    input->m_pCallbackOwner = &reader;
    input->m_pfnCallback = &SThirdReader::Read;
    input->SetUIAppearantType(3);
    input->SetPasswordMode(1, 0);
    Show(input);
    input->m_apEdit[0]->SetWindowText(KBasicString(u"old"), 0);
    input->m_apEdit[1]->SetWindowText(KBasicString(u"new1"), 0);
    input->m_apEdit[2]->SetWindowText(KBasicString(u"new1"), 0);
    input->OnOK();
    EXPECT_EQ(seenThird, u"new1");
    EXPECT_EQ(std::u16string(input->m_szThirdInputText), u"");
}

// A password input of the key pad opened low on the screen (the three
// fields of the password change) moves up when shown, so that the pad,
// which opens under it, covers none of it; one that leaves room stays.
TEST_F(PopupDialogsTest, AKeyPadInputTooLowForThePadMovesUpToLeaveItRoom) {
    ValueScope<int32_t> width(UI().Manager()->m_nScreenWidth, 1024);
    ValueScope<int32_t> height(UI().Manager()->m_nScreenHeight, 768);
    auto* input = Load<KOrvanPopupInputDlg>(kPopupInputLayout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    ASSERT_NE(input, nullptr);
    const std::vector<KDialogBase*> pads =
        LoadLayoutText(UI().Manager(), R"(<Layout><Dialog Class="KKeyPad" Width="280" Height="125"/></Layout>)");
    ASSERT_EQ(pads.size(), 1u);
    struct SCase {
        int32_t y;
    };
    for (const SCase c : {SCase{500}, SCase{100}}) {
        SCOPED_TRACE(c.y);
        input->SetUIAppearantType(3);
        input->SetPasswordMode(1, 1);
        input->MoveTo(input->m_nX, c.y, 0);
        const int32_t shownHeight = input->m_nHeight;
        Show(input);
        EXPECT_EQ(input->m_nY, c.y == 100 ? 100 : 768 - 125 - shownHeight);
        EXPECT_LE(input->m_nY + shownHeight, pads[0]->m_nY) << "the pad under the dialog";
        input->OnCancel();
    }
}

TEST_F(PopupDialogsTest, AnUnusedKeyPadGivesTheOwnerTheCancelRecord) {
    auto* input = Load<KOrvanPopupInputDlg>(kPopupInputLayout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    ASSERT_NE(input, nullptr);
    const std::vector<KDialogBase*> pads =
        LoadLayoutText(UI().Manager(), R"(<Layout><Dialog Class="KKeyPad" Width="300" Height="120"/></Layout>)");
    ASSERT_EQ(pads.size(), 1u);
    Show(input);
    UI().Manager()->ShowDialog(0x12, KKeyPadBase::kKeyPadDialogKind, 0);
    static_cast<KKeyPadBase*>(pads[0])->m_bTyped = 0;
    input->m_apEdit[0]->SetWindowText(KBasicString(u"1234"), 0);
    input->OnOK();
    ASSERT_EQ(m_Answers.records.size(), 1u);
    EXPECT_EQ(m_Answers.records[0].nResult, 0);
    EXPECT_EQ(PopupText(m_Answers.records[0]), u"");
}

TEST_F(PopupDialogsTest, TypeTwoKeepsOKOffUntilTheExplanationIsScrolledToItsEnd) {
    auto* input = Load<KOrvanPopupInputDlg>(kPopupInputLayout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    ASSERT_NE(input, nullptr);
    input->SetUIAppearantType(2);
    EXPECT_EQ(input->m_nWidth, 248);
    EXPECT_EQ(input->m_nHeight, 330);
    Show(input);
    input->m_pScrollBar->SetRange(5);
    input->m_pScrollBar->m_bReachEnd = 0;
    input->RefreshEnableButton();
    EXPECT_EQ(input->m_pOKButton->m_nButtonState, 2);
    input->m_pScrollBar->SetPosition(5);
    input->OnScrollBarNotify(5);
    EXPECT_EQ(input->m_pOKButton->m_nButtonState, 0);
    // In password mode an empty shown field keeps OK off.
    input->SetPasswordMode(1, 0);
    input->RefreshEnableButton();
    EXPECT_EQ(input->m_pOKButton->m_nButtonState, 2);
    // Every hide goes back to the basic look.
    input->OnCancel();
    EXPECT_EQ(input->m_nAppearantType, 0);
    EXPECT_EQ(input->m_bPasswordMode, 0);
    EXPECT_EQ(input->m_nWidth, 282);
}

// Each look puts the OK and cancel captions at its own height in the
// buttons (4 in the basic look, 5 in the others), whatever the layout gave.
TEST_F(PopupDialogsTest, EachLookPlacesTheButtonCaptionsAtItsHeight) {
    auto* input = Load<KOrvanPopupInputDlg>(kPopupInputLayout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    ASSERT_NE(input, nullptr);
    const KColor white{255, 255, 255, 255};
    for (KButtonBase* button : {input->m_pOKButton, input->m_pCancelButton}) {
        ASSERT_NE(button, nullptr);
        button->AddStaticText(KBasicString(u"OK"), 0, 0, white, white);
    }
    const struct {
        int32_t type, captionY;
    } cases[] = {{1, 5}, {0, 4}, {2, 5}, {3, 5}, {0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        input->SetUIAppearantType(c.type);
        for (KButtonBase* button : {input->m_pOKButton, input->m_pCancelButton}) {
            ASSERT_GT(button->GetStaticTextCount(), 0);
            EXPECT_EQ(button->m_vecStaticText[0]->m_nY, c.captionY);
        }
    }
}

// Enter reported by a field walks the fields of the look outside password
// mode (the last field lets the focus go); in password mode it stays.
TEST_F(PopupDialogsTest, EnterInAFieldWalksTheFieldsOfTheLookOutsidePasswordMode) {
    auto* input = Load<KOrvanPopupInputDlg>(kPopupInputLayout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    ASSERT_NE(input, nullptr);
    const struct {
        int32_t type, password, sender, focused;  // focused -1: nobody
    } cases[] = {
        {0, 0, 0, -1}, {1, 0, 0, -1}, {2, 0, 0, 1}, {2, 0, 1, -1}, {3, 0, 0, 1},
        {3, 0, 1, 2},  {3, 0, 2, -1}, {3, 1, 0, 0}, {2, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " password " << c.password << " field " << c.sender);
        input->SetUIAppearantType(c.type);
        Show(input);
        input->SetPasswordMode(c.password, 0);
        input->m_apEdit[c.sender]->ObtainFocus();
        input->OnEditNotify(1, input->m_apEdit[c.sender]);
        KWindowBase* focus = KWindowManager::GetFocus();
        if (c.focused < 0) {
            for (KEdit* edit : input->m_apEdit) EXPECT_NE(focus, edit);
        } else {
            EXPECT_EQ(focus, input->m_apEdit[c.focused]);
        }
        input->OnCancel();
    }
}

// A confirmation that differs keeps the dialog open with the fields emptied
// and the first one focused; the owner hears nothing yet.
TEST_F(PopupDialogsTest, AConfirmationThatDiffersKeepsTheDialogOpenAndEmptied) {
    auto* input = Load<KOrvanPopupInputDlg>(kPopupInputLayout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    ASSERT_NE(input, nullptr);
    const struct {
        int32_t type;
        const char16_t *first, *second, *third;
    } cases[] = {{2, u"abc", u"abd", u""}, {3, u"old", u"new1", u"new2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        input->SetUIAppearantType(c.type);
        Show(input);
        input->m_apEdit[0]->SetWindowText(KBasicString(c.first), 0);
        input->m_apEdit[1]->SetWindowText(KBasicString(c.second), 0);
        input->m_apEdit[2]->SetWindowText(KBasicString(c.third), 0);
        input->m_apEdit[1]->ObtainFocus();
        input->OnKey(28);
        EXPECT_EQ(input->m_bHidden, 0);
        EXPECT_TRUE(m_Answers.records.empty());
        for (KEdit* edit : input->m_apEdit) EXPECT_EQ(edit->GetWindowText(), KBasicString());
        EXPECT_EQ(KWindowManager::GetFocus(), input->m_apEdit[0]);
        input->OnCancel();
        m_Answers.records.clear();
    }
}

// Escape cancels even with the cancel button switched off; a sub-prompt
// index past the third changes nothing; the looks with an explanation keep
// no length hint.
TEST_F(PopupDialogsTest, EscapeCancelsWithTheButtonOffAndTheSetterLimitsHold) {
    auto* input = Load<KOrvanPopupInputDlg>(kPopupInputLayout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    ASSERT_NE(input, nullptr);
    input->SetCancalBtnEnable(0);
    EXPECT_EQ(input->m_pCancelButton->m_nButtonState, 2);
    EXPECT_EQ(input->m_pCloseButton->m_nButtonState, 2);
    Show(input);
    input->m_apEdit[0]->SetWindowText(KBasicString(u"name"), 0);
    EXPECT_EQ(input->OnKey(1), 1);
    ASSERT_EQ(m_Answers.records.size(), 1u);
    EXPECT_EQ(m_Answers.records[0].nResult, 0);
    EXPECT_EQ(input->m_bHidden, 1);
    // The hide switched the buttons back on.
    EXPECT_EQ(input->m_pCancelButton->m_nButtonState, 0);
    EXPECT_EQ(input->OnKey(2), 0);

    input->SetSubPromptString(KBasicString(u"second"), 1);
    input->SetSubPromptString(KBasicString(u"past"), 3);
    input->SetSubPromptString(KBasicString(u"before"), -1);
    EXPECT_EQ(input->m_astrSubPrompt[1], u"second");
    for (int32_t i : {0, 2}) EXPECT_EQ(input->m_astrSubPrompt[i], KBasicString());
    ASSERT_NE(input->m_apSubPrompt[1]->m_pText, nullptr);
    EXPECT_EQ(input->m_apSubPrompt[1]->m_pText->m_strText, u"second");

    for (int32_t type : {1, 2, 3}) {
        input->SetUIAppearantType(type);
        input->m_strMaxCharHint = u"left over";
        input->SetMaxChar(16, 0);
        EXPECT_EQ(input->m_strMaxCharHint, KBasicString()) << type;
        EXPECT_EQ(input->m_apEdit[2]->nMaxLength, 16) << type;
    }
}

// The sample's own element of the text input, from a layout file of the
// sample tree's sources, in the test layout's form.
std::string SamplePopupInputLayout(const char* fileName) {
    std::ifstream file(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / fileName);
    std::stringstream all;
    all << file.rdbuf();
    const std::string text = all.str();
    const std::string open = R"(<Window Kind="KOrvanPopupInputDlg")";
    const size_t start = text.find(open);
    const size_t end = start == std::string::npos ? start : text.find("</Window>", start);
    if (end == std::string::npos) return std::string();
    return R"(<Layout><Dialog Class="KOrvanPopupInputDlg")" + text.substr(start + open.size(), end - start - open.size()) +
           "</Dialog></Layout>";
}

// What the player reads on the login road's password input: the buttons'
// captions, the whole explanation beside the key pad, and typed stars in a
// light colour on the dark field.
class SamplePopupInputTest : public PopupDialogsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SamplePopupInputTest, ShowsCaptionsTheWholeExplanationAndLightFieldText) {
    const char* fileName = GetParam();
    const std::string layout = SamplePopupInputLayout(fileName);
    ASSERT_FALSE(layout.empty());
    auto* input = Load<KOrvanPopupInputDlg>(layout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    ASSERT_NE(input, nullptr);
    const std::vector<std::pair<KButtonBase*, std::u16string>> buttons = {{input->m_pOKButton, u"OK"},
                                                                         {input->m_pCancelButton, u"Cancel"}};
    for (const auto& [button, caption] : buttons) {
        ASSERT_NE(button, nullptr);
        ASSERT_GT(button->GetStaticTextCount(), 0);
        EXPECT_EQ(std::u16string(button->m_vecStaticText[0]->m_strText.View()), caption);
    }
    for (int32_t type : {1, 2, 3}) {
        input->SetUIAppearantType(type);
        ASSERT_EQ(input->m_vecExplain.Count(), 2);
        ASSERT_TRUE(input->m_vecExplain[1]->IsKindOf(KRUNTIME_CLASS(KRichEditorBase)));
        auto* explanation = static_cast<KRichEditorBase*>(input->m_vecExplain[1]);
        // Several lines of the explanation show, and the last shown line
        // ends above the OK and Cancel buttons.
        EXPECT_GE(explanation->m_byShowRows, 4) << "type " << type;
        EXPECT_LE(explanation->m_nY + explanation->m_byShowRows * explanation->m_byRowHeight,
                  input->m_pOKButton->m_nY)
            << "type " << type;
    }
    for (KEdit* edit : input->m_apEdit) {
        ASSERT_NE(edit, nullptr);
        EXPECT_GE(int32_t(edit->m_FontColor.r) + edit->m_FontColor.g + edit->m_FontColor.b, 3 * 200);
    }
    input->OnCancel();
}

// The main layout's and the login screens' own copies of the dialog.
INSTANTIATE_TEST_SUITE_P(LayoutFiles, SamplePopupInputTest, ::testing::Values("WindowState.xml", "WindowState2.xml"));

TEST_F(PopupDialogsTest, TheRichInputFitsItsViewAndAnswersPlainText) {
    auto* rich = Load<KOrvanPopupRichInputDlg>(kPopupRichInputLayout, KRUNTIME_CLASS(KOrvanPopupRichInputDlg));
    ASSERT_NE(rich, nullptr);
    ASSERT_NE(rich->m_pInput, nullptr);
    struct Size {
        int32_t w, h, W, H, rows;
    };
    for (const Size& s : {Size{100, 40, 240, 135, 2}, Size{300, 200, 320, 271, 12}, Size{50, 16, 240, 135, 1}}) {
        rich->SetDlgEditorSize(s.w, s.h);
        EXPECT_EQ(rich->m_nWidth, s.W);
        EXPECT_EQ(rich->m_nHeight, s.H);
        EXPECT_EQ(rich->m_pInput->m_nMaxShowRow, s.rows);
        EXPECT_EQ(rich->m_pInput->m_nWidth, s.w);
    }
    KLogCapture log;
    rich->SetMaxChar(0);
    EXPECT_TRUE(log.Contains(u"KOrvanPopupRichInputDlg::SetMaxChar() nCount=0 error!!"));
    Show(rich);
    rich->m_pInput->SetDefaultContent(KBasicString(u"guild notice"));
    rich->OnKey(156);
    rich->OnKey(1);
    ASSERT_EQ(m_Answers.records.size(), 2u);
    EXPECT_EQ(m_Answers.records[0].nResult, 1);
    EXPECT_EQ(PopupText(m_Answers.records[0]), u"guild notice");
    EXPECT_EQ(m_Answers.records[1].nResult, 0);
    EXPECT_EQ(PopupText(m_Answers.records[1]), u"");
}

// The rich input's cache holds the body, input and title frames' back
// pictures at their places in the dialog, in white, then the hint (right
// end 247, top 127) under the prompt; the dialog's place on the screen
// moves none of them, and a frame with a valid cache draws the hint no more.
TEST_F(PopupDialogsTest, TheRichInputCachesItsFramesAndHintUnderThePrompt) {
    EngineTestRenderer renderer;
    auto* rich = Load<KOrvanPopupRichInputDlg>(kPopupRichInputLayout, KRUNTIME_CLASS(KOrvanPopupRichInputDlg));
    ASSERT_NE(rich, nullptr);
    ASSERT_NE(rich->m_pBody, nullptr);
    ASSERT_NE(rich->m_pInputFrame, nullptr);
    ASSERT_NE(rich->m_pTitle, nullptr);
    rich->SetDlgEditorSize(100, 40);
    rich->m_pTitle->SetRelativePos(3, 2);
    ASSERT_TRUE(GiveBackPicture(rich->m_pBody, u"RICH.BODY"));
    ASSERT_TRUE(GiveBackPicture(rich->m_pInputFrame, u"RICH.FRAME"));
    ASSERT_TRUE(GiveBackPicture(rich->m_pTitle, u"RICH.TITLE"));
    // The layout gives no prompt line: the dialog's first static text is
    // where the prompt goes.
    rich->AddStaticText(KBasicString(u""), 20, 30, KColor{255, 255, 255, 255}, KColor{255, 0, 0, 0});
    rich->SetPromptString(KBasicString(u"Write the notice"));
    ASSERT_NE(rich->m_pLeftButton, nullptr);
    rich->m_pLeftButton->AddStaticText(KBasicString(u"OK"), 4, 4, KColor{255, 255, 255, 255}, KColor{255, 0, 0, 0});
    rich->m_strMaxCharHint = KBasicString(u"At most 100");
    Show(rich);
    rich->m_nX = 100;
    rich->m_nY = 60;
    renderer.ClearCalls();
    rich->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(DrewTileAt(renderer, u"RICH.BODY", 0, 24));
    EXPECT_TRUE(DrewTileAt(renderer, u"RICH.FRAME", (240 - 106) / 2, (111 - 46) / 2 + 6));
    EXPECT_TRUE(DrewTileAt(renderer, u"RICH.TITLE", 3, 2));
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text.rfind(u"RICH.", 0) == 0) EXPECT_EQ(uint32_t(call.args[9]), 0xFFFFFFFFu);
    const int64_t hint = CallIndex(renderer, "DrawText", u"At most 100");
    ASSERT_GE(hint, 0);
    const auto& drawn = renderer.m_vecCalls[size_t(hint)];
    EXPECT_EQ(drawn.args[0], double(247 - int32_t(renderer.CalcTextWidth(drawn.text.c_str(), 12, 0))));
    EXPECT_EQ(drawn.args[1], 127);
    EXPECT_LT(CallIndex(renderer, "DrawTileName", u"RICH.TITLE"), hint);
    EXPECT_LT(hint, CallIndex(renderer, "DrawText", u"Write the notice"));
    EXPECT_LT(hint, CallIndex(renderer, "DrawText", u"OK"));

    renderer.ClearCalls();
    rich->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(CallIndex(renderer, "DrawText", u"At most 100"), -1);
    EXPECT_EQ(CallIndex(renderer, "DrawTileName", u"RICH.BODY"), -1);
}

// The sample layout's rich input laid out around views of several sizes
// (the guild notice board is 420 x 150): the input and its frame stay inside
// the body, above the buttons, and a click on OK answers with the text and
// closes the dialog.
TEST_F(PopupDialogsTest, TheSampleRichInputKeepsItsButtonsClearOfTheInput) {
    std::ifstream file(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml");
    std::stringstream all;
    all << file.rdbuf();
    const std::string text = all.str();
    const std::string open = R"(<Window Kind="KOrvanPopupRichInputDlg")";
    const size_t start = text.find(open);
    const size_t end = start == std::string::npos ? start : text.find("</Window>", start);
    ASSERT_NE(end, std::string::npos);
    auto* rich = Load<KOrvanPopupRichInputDlg>(R"(<Layout><Dialog Class="KOrvanPopupRichInputDlg")" +
                                                   text.substr(start + open.size(), end - start - open.size()) +
                                                   "</Dialog></Layout>",
                                               KRUNTIME_CLASS(KOrvanPopupRichInputDlg));
    ASSERT_NE(rich, nullptr);
    ASSERT_NE(rich->m_pInput, nullptr);
    ASSERT_NE(rich->m_pInputFrame, nullptr);
    ASSERT_NE(rich->m_pLeftButton, nullptr);
    ASSERT_NE(rich->m_pRightButton, nullptr);
    ASSERT_NE(rich->m_pBody, nullptr);
    struct Case {
        int32_t w, h;
        int32_t inputY, frameY;  // relative to the dialog
    };
    // The input and its frame are centred in the body's height (plus 6).
    const Case cases[] = {{100, 40, 41, 38}, {420, 150, 29, 26}, {300, 200, 29, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        rich->SetDlgEditorSize(c.w, c.h);
        EXPECT_EQ(rich->m_pInput->m_nY, c.inputY);
        EXPECT_EQ(rich->m_pInputFrame->m_nY, c.frameY);
        for (KWindowBase* field : {static_cast<KWindowBase*>(rich->m_pInput), rich->m_pInputFrame}) {
            EXPECT_LE(field->m_nY + field->m_nHeight, rich->m_pLeftButton->m_nY);
            EXPECT_LE(field->m_nY + field->m_nHeight, rich->m_pRightButton->m_nY);
            EXPECT_GE(field->m_nY, rich->m_pBody->m_nY);
        }
    }

    rich->SetDlgEditorSize(420, 150);
    rich->SetMaxChar(512);
    Show(rich);
    ASSERT_FALSE(rich->m_bHidden);
    rich->m_pInput->SetDefaultContent(KBasicString(u"Hello"));
    const KPoint ok{rich->m_nX + rich->m_pLeftButton->m_nX + rich->m_pLeftButton->m_nWidth / 2,
                    rich->m_nY + rich->m_pLeftButton->m_nY + rich->m_pLeftButton->m_nHeight / 2};
    UI().Cursor(ok.x, ok.y);
    UI().Manager()->OnMouseMove(ok, 0, 0);
    UI().Manager()->OnLButtonDown(ok);
    UI().Manager()->OnLButtonUp(ok);
    ASSERT_EQ(m_Answers.records.size(), 1u);
    EXPECT_EQ(m_Answers.records[0].nResult, 1);
    EXPECT_EQ(PopupText(m_Answers.records[0]), u"Hello");
    EXPECT_TRUE(rich->m_bHidden);
}

TEST_F(PopupDialogsTest, BadLayoutValuesAreLoggedAtLoadAndDefaulted) {
    auto* input = Load<KOrvanPopupInputDlg>(kPopupInputLayout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    auto* rich = Load<KOrvanPopupRichInputDlg>(kPopupRichInputLayout, KRUNTIME_CLASS(KOrvanPopupRichInputDlg));
    ASSERT_NE(input, nullptr);
    ASSERT_NE(rich, nullptr);
    KLogCapture log;
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(
        UI().Manager(),
        R"(<Layout><Dialog Class="KTestDialog" Width="300" Height="200">)"
        R"(<Child Kind="KOrvanPopupEdit" X="10" Y="10" Width="100" Height="20" PopupKind="Price" Align="7" MaxLength="0"/>)"
        R"(<Child Kind="KOrvanPopupRichEditor" X="10" Y="40" Width="100" Height="40"/>)"
        R"(<Child Kind="KOrvanPopupEdit" X="10" Y="90" Width="100" Height="20" PopupKind="Money" MaxValue="500"/>)"
        R"(</Dialog></Layout>)");
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_EQ(dialogs[0]->m_vecChild.Count(), 3);
    auto* edit = static_cast<KOrvanPopupEdit*>(dialogs[0]->m_vecChild[0]);
    auto* view = static_cast<KOrvanPopupRichEditor*>(dialogs[0]->m_vecChild[1]);
    auto* money = static_cast<KOrvanPopupEdit*>(dialogs[0]->m_vecChild[2]);
    EXPECT_TRUE(log.Contains(u"PopupKind=Price unknown"));
    EXPECT_TRUE(log.Contains(u"MaxLength=0 outside 1..1024"));
    EXPECT_TRUE(log.Contains(u"TotalLength=(none) outside 1..1024"));
    EXPECT_EQ(edit->m_ePopupKind, KOrvanPopupEdit::ePopup_String);
    EXPECT_GE(edit->m_eAlign, 0);
    EXPECT_LE(edit->m_eAlign, 2);
    EXPECT_EQ(edit->nMaxLength, 256);
    EXPECT_EQ(view->m_nTotalLength, 256);
    EXPECT_EQ(money->m_bMoneyShow, 1);

    // Clicked and drawn: the pop-ups open, nothing ends the game.
    edit->OnPopupInput();
    EXPECT_FALSE(input->m_bHidden);
    input->OnCancel();
    view->OnPopupInput();
    EXPECT_FALSE(rich->m_bHidden);
    rich->OnCancel();
    edit->RenderWindow(KPoint{0, 0}, 0);
    view->SetPopupDisable(1);
    rich->ShowWindow(1, 0);
    view->OnPopupInput();
    EXPECT_TRUE(rich->m_bHidden);
}

// A kind or an alignment that only code can set: the click and the drawing
// log the fault's line (the kind's in the fatal form, with its source and
// line; the alignment's once per value) and open or move nothing.
TEST_F(PopupDialogsTest, AKindOrAlignmentSetByCodeIsLoggedAndOpensOrMovesNothing) {
    EngineTestRenderer renderer;
    auto* input = Load<KOrvanPopupInputDlg>(kPopupInputLayout, KRUNTIME_CLASS(KOrvanPopupInputDlg));
    ASSERT_NE(input, nullptr);
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(
        UI().Manager(), R"(<Layout><Dialog Class="KTestDialog" Width="300" Height="200">)"
                        R"(<Child Kind="KOrvanPopupEdit" X="10" Y="10" Width="100" Height="20"/>)"
                        R"(</Dialog></Layout>)");
    ASSERT_EQ(dialogs.size(), 1u);
    auto* edit = static_cast<KOrvanPopupEdit*>(dialogs[0]->m_vecChild[0]);
    edit->SetWindowText(KBasicString(u"abc"), 0);
    edit->SetPopupKind(5);
    KLogCapture log;
    EXPECT_EQ(edit->OnPopupInput(), 1);
    EXPECT_TRUE(input->m_bHidden);
    EXPECT_EQ(log.Count(u"(KOrvanPopupEdit.cpp:"), 1u);
    EXPECT_EQ(log.Count(u") KOrvanPopupEdit::OnLButtonDown() m_ePopupKind ERROR\n"), 1u);

    edit->SetAlign(7);
    renderer.ClearCalls();
    edit->RenderWindow(KPoint{0, 0}, 0);
    edit->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(log.Count(u"KOrvanPopupEdit::RenderWindow() m_eAlign(=7) ERROR \n"), 1u);
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 2u);
    int drawn = 0;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == u"abc") {
            ++drawn;
            EXPECT_EQ(call.args[0], 10 + 5);  // at the left
            EXPECT_EQ(call.args[1], 10 + 4);
        }
    EXPECT_EQ(drawn, 2);
}

TEST_F(PopupDialogsTest, ACountFieldOpensTheCalculatorAtItsNumber) {
    auto* calc = Load<KOrvanCalculateDlg>(kPopupCalculatorLayout, KRUNTIME_CLASS(KOrvanCalculateDlg));
    ASSERT_NE(calc, nullptr);
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(
        UI().Manager(), R"(<Layout><Dialog Class="KTestDialog" Width="300" Height="200">)"
                        R"(<Child Kind="KOrvanPopupEdit" X="10" Y="10" Width="100" Height="20" PopupKind="1" MaxValue="50"/>)"
                        R"(</Dialog></Layout>)");
    ASSERT_EQ(dialogs.size(), 1u);
    auto* count = static_cast<KOrvanPopupEdit*>(dialogs[0]->m_vecChild[0]);
    count->SetWindowText(KBasicString(u"42"), 0);
    count->OnPopupInput();
    EXPECT_FALSE(calc->m_bHidden);
    EXPECT_EQ(calc->GetValue(), 42);
    EXPECT_EQ(calc->m_pNotifyWindow, dialogs[0]);
    calc->OnCancel();
    count->SetWindowText(KBasicString(u"abc"), 0);
    count->OnPopupInput();
    EXPECT_EQ(calc->GetValue(), 0);
}

}  // namespace
