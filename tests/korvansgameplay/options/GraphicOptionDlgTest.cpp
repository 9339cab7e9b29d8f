// KOrvanGraphicOptionDlg: presets, OK writing GRAPHICOPTIONSAVE in order,
// Cancel re-applying the copy, the brightness overlay, strange notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "PlatformText.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "engine/GameWindow.h"
#include "engine/KEngine.h"
#include "files/KOptionConfig.h"
#include "options/KGraphicManager.h"
#include "options/KOrvanGraphicOptionDlg.h"
#include "render/KBoardTransition.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KSlider.h"

namespace {

// The id is the number a selection notice carries in its high 16 bits, as the colour depth combo
// does with 3 further down. An empty list gives a combo without entries, which is how the
// resolution combo starts; the window fills it with the modes.
std::string GraphicCombo(int id, std::vector<const char*> entries) {
    std::string text = "<Child Kind=\"KComboBox\" X=\"10\" Y=\"10\" Width=\"100\" Height=\"16\" Indicator=\"" +
                       std::to_string(id) + "\">";
    for (const char* entry : entries) text += std::string("<ComboItem Text=\"") + entry + "\"/>";
    return text + "</Child>";
}

// Builds 42 children whose kind depends on their index. The preset boxes at 6, 8, 10 and 12 get
// IDs 0 to 3, for example (10 - 6) / 2 = 2, while the seven option boxes share ID 3 with the last
// preset box. The sliders have no ID, so their place tells them apart.
std::string GraphicOptionLayout() {
    std::string layout = R"(<Layout><Dialog Class="KOrvanGraphicOptionDlg" Width="400" Height="500">)";
    // Indices without a branch of their own become plain KWindowBase children. Leaving them out
    // would move the controls after them to other places.
    for (int i = 0; i < 42; ++i) {
        if (i == 1) layout += R"(<Child Kind="KButton" Width="60" Height="20"/>)";
        else if (i == 2) layout += R"(<Child Kind="KOKButton" Width="60" Height="20"/>)";
        else if (i == 3) layout += R"(<Child Kind="KCancelButton" Width="60" Height="20"/>)";
        else if (i == 6 || i == 8 || i == 10 || i == 12)
            layout += "<Child Kind=\"KCheckBox\" Width=\"16\" Height=\"16\" ID=\"" + std::to_string((i - 6) / 2) + "\"/>";
        else if (i == 14) layout += GraphicCombo(0, {});
        else if (i == 16) layout += GraphicCombo(1, {"Full screen", "Window"});
        else if (i == 18) layout += GraphicCombo(2, {"Point", "Linear", "Bilinear", "Trilinear"});
        else if (i == 20) layout += GraphicCombo(3, {"32", "16"});
        else if (i == 22) layout += GraphicCombo(4, {"Off", "On"});
        else if (i == 24) layout += GraphicCombo(5, {"None", "Blob", "Full"});
        else if (i == 26 || i == 28 || i == 30 || i == 32 || i == 33 || i == 34 || i == 35)
            layout += R"(<Child Kind="KCheckBox" Width="16" Height="16" ID="3"/>)";
        else if (i == 37) layout += R"(<Child Kind="KSlider" Width="142" Height="12" Range="200"/>)";
        else if (i == 39 || i == 41) layout += R"(<Child Kind="KSlider" Width="142" Height="12"/>)";
        else layout += R"(<Child Kind="KWindowBase" Width="10" Height="10"/>)";
    }
    return layout + "</Dialog></Layout>";
}

// Adds an engine and a renderer to the game fixture. The constructor body runs after the members
// are built, so g_pKEngine already points at m_Engine when the graphic manager is made.
class GraphicOptionDlgTest : public GameTestFixture {
protected:
    GraphicOptionDlgTest() : m_Tree("graphicoptions") {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        EXPECT_EQ(Singletons().Fresh<KOptionConfig>()->Init(), 0);
        m_pGraphics = Singletons().Fresh<KGraphicManager>();
        m_pGraphics->m_bWindowed = 1;
        // The manager's Init is not called here, so its mode list is filled by hand. The renderer
        // gets the same modes, because choosing a colour depth reads them again.
        m_pGraphics->m_vecSupportMode.PushBack(SDisplayMode{800, 600, 0});
        m_pGraphics->m_vecSupportMode.PushBack(SDisplayMode{1024, 768, 0});
        m_Renderer.m_vecDisplayModes = {SDisplayMode{800, 600, 0}, SDisplayMode{1024, 768, 0}};
        // These two ranges differ from each other and from the 0.0 that preset 2 sets, so a test
        // can see whether Cancel really restored them.
        m_Engine.m_fDynObjVisibleRange = 0.7f;
        m_Engine.m_fStaticObjVisibleRange = 0.4f;
    }
    KOrvanGraphicOptionDlg* Load() {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), GraphicOptionLayout());
        // Checked before the cast, so a layout that gives no such window, or more than one, ends
        // in null.
        if (dialogs.size() != 1 || !dialogs[0]->IsKindOf(KRUNTIME_CLASS(KOrvanGraphicOptionDlg))) return nullptr;
        return static_cast<KOrvanGraphicOptionDlg*>(dialogs[0]);
    }
    std::string OptionFile() const {
        const std::vector<uint8_t> bytes = m_Tree.Read("Game/Option.ini");
        std::u16string text;
        // Skips the two bytes of the byte-order mark and joins the rest low byte first; empty
        // input gives an empty string.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(bytes[i] | (bytes[i + 1] << 8));
        return Platform::Utf16ToUtf8(text);
    }
    // Returns the index of the one checked preset box, -1 when none is checked and 9 when several
    // are. A comparison with 0 to 3 therefore also proves that the other boxes are off. Boxes that
    // are null are passed over.
    static int32_t PresetOn(const KOrvanGraphicOptionDlg* dialog) {
        int32_t on = -1;
        for (int32_t i = 0; i < 4; ++i)
            if (dialog->m_apPreset[i] && dialog->m_apPreset[i]->GetCheck()) on = on < 0 ? i : 9;
        return on;
    }

    ScratchGameTree m_Tree;
    EngineTestRenderer m_Renderer;
    KEngine m_Engine;
    ValueScope<KEngine*> m_MainEngine{g_pKEngine, &m_Engine};
    KGraphicManager* m_pGraphics = nullptr;
};

TEST_F(GraphicOptionDlgTest, PresetTwoAndOKWriteTheKeysInOrderAndTheyHoldOverARestart) {
    KOrvanGraphicOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    // The list: every mode, the current one selected.
    ASSERT_EQ(dialog->m_apCombo[KOrvanGraphicOptionDlg::eResolution]->GetCount(), 2);
    // Entry 1 is 1024 by 768, the size the manager holds without having read an option file.
    EXPECT_EQ(dialog->m_apCombo[KOrvanGraphicOptionDlg::eResolution]->GetCurSel(), 1);
    EXPECT_EQ(PresetOn(dialog), 3);  // the graphic manager's stored quality

    // The preset-2 box clicked: its table, every box but its own off.
    dialog->OnCommand(7, intptr_t((2 << 16) | 1));
    // The command value was box 2 in the high 16 bits and state 1, checked, in the low ones.
    EXPECT_EQ(PresetOn(dialog), 2);
    EXPECT_EQ(dialog->m_apCombo[KOrvanGraphicOptionDlg::eColorDepth]->GetCurSel(), 1);
    EXPECT_EQ(dialog->m_apCombo[KOrvanGraphicOptionDlg::eShadowType]->GetCurSel(), 0);
    EXPECT_EQ(dialog->m_apCheck[KOrvanGraphicOptionDlg::eEnvironmentObj]->GetCheck(), 0);
    // The range sliders act at once; the colour depth asked for its modes.
    EXPECT_FLOAT_EQ(m_Engine.m_fDynObjVisibleRange, 0.0f);
    EXPECT_EQ(m_Renderer.m_nLastColorSelector, 1);
    EXPECT_EQ(m_Engine.m_nColorDepth, 0);  // waits for OK

    dialog->OnOK();
    EXPECT_TRUE(dialog->IsHidden());
    EXPECT_EQ(m_Engine.m_nColorDepth, 1);
    EXPECT_EQ(m_Engine.m_bEnvironmentObj, 0);
    const std::string file = OptionFile();
    const char* const lines[] = {"GQUALITY=2",        "RESOLUTION=1024 , 768",       "WINDOWMODE=1",
                                 "COLORFORMAT=16",    "TEXFILTER=0",                 "DYNAMICLIGHT=0",
                                 "SHADOWTYPE=0",      "SHADER=0",                    "SPECULARLIGHT=0",
                                 "ENVIRONMENTOBJ=0",  "OCCLUSION=0",                 "WATEREFFECT=0",
                                 "DYNAMICLIBSIBSUPPORT=0", "WALKOPTIMIZATION=1",     "DYNOBJVISIBLERANGE=0.000000",
                                 "STATICOBJVISIBLERANGE=0.000000", "GAMMA=140"};
    const size_t at = file.find("[GRAPHICOPTIONSAVE]");
    ASSERT_NE(at, std::string::npos) << file;
    // (The file keeps the option table's own order.)
    for (const char* line : lines) {
        // The newline in front keeps a key from matching in the middle of a line, and found then
        // points at that newline.
        const size_t found = file.find(std::string("\n") + line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << file;
        // One past the value: the newline, then the length of the line. Without the check of what
        // follows, "GAMMA=140" would also accept "GAMMA=1400".
        const size_t end = found + 1 + std::string(line).size();
        EXPECT_TRUE(end == file.size() || file[end] == '\r' || file[end] == '\n') << line;
    }

    // A restart reads them back.
    ASSERT_EQ(Singletons().Fresh<KOptionConfig>()->Init(), 0);
    KGraphicManager* restarted = Singletons().Fresh<KGraphicManager>();
    ASSERT_EQ(restarted->Init(), 0);
    ASSERT_EQ(restarted->ApplySettings(), 0);
    EXPECT_EQ(restarted->m_byGraphicQuality, 2);
    EXPECT_EQ(restarted->m_bColor16, 1);
    EXPECT_EQ(restarted->m_nWidth, 1024);
    EXPECT_EQ(restarted->m_nHeight, 768);
    EXPECT_EQ(restarted->m_byBrightness, 140);
}

// A window running at a size the screen does not offer (a desktop whose only
// mode is larger, as a virtual screen of 1280 by 960): the list shows the
// display's mode and the running size, selected, also after the modes were
// read again for a colour depth (the window keeps its size and stays a
// window), and OK keeps it.
TEST_F(GraphicOptionDlgTest, AWindowSizeTheScreenDoesNotOfferIsListedShownAndKept) {
    // Both lists are replaced: the manager's for the window's first filling and the renderer's for
    // the reads that follow a colour depth change.
    m_pGraphics->m_vecSupportMode.Resize(0);
    m_pGraphics->m_vecSupportMode.PushBack(SDisplayMode{1280, 960, 0});
    m_Renderer.m_vecDisplayModes = {SDisplayMode{1280, 960, 0}};
    // Set before Load, because the window fills and selects its list while it is loaded.
    m_pGraphics->m_nWidth = 1024;
    m_pGraphics->m_nHeight = 768;
    KOrvanGraphicOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    KComboBox* list = dialog->m_apCombo[KOrvanGraphicOptionDlg::eResolution];
    // As opened, then with each colour depth chosen (which reads the modes
    // again): the display's mode and the running size, that one selected.
    const int32_t colourDepths[] = {-1, 1, 0};
    for (const int32_t depth : colourDepths) {
        SCOPED_TRACE(depth);
        // Combo 3 is the colour depth, with the entry in the low 16 bits: 0 for "32" and 1 for
        // "16". The round with -1 sends nothing and checks the list as first opened.
        if (depth >= 0) dialog->OnCommand(KComboBox::kSelChangeCommand, intptr_t((3 << 16) | depth));
        EXPECT_EQ(m_pGraphics->m_nWidth, 1024);
        EXPECT_EQ(m_pGraphics->m_nHeight, 768);
        EXPECT_EQ(m_pGraphics->m_bWindowed, 1);
        // Still 2 after each reading: the list is rebuilt, so the running size is not added a
        // second time.
        ASSERT_EQ(list->GetCount(), 2);
        EXPECT_EQ(list->GetCurSel(), 1);
        KBasicString entry;
        list->GetString(0, entry);
        EXPECT_EQ(std::u16string(entry.c_str()), u"1280 X 960");
        list->GetString(list->GetCurSel(), entry);
        EXPECT_EQ(std::u16string(entry.c_str()), u"1024 X 768");
    }
    dialog->OnOK();
    // The list shows "1024 X 768", while the file gets a comma in place of the X and keeps the
    // spaces.
    EXPECT_NE(OptionFile().find("RESOLUTION=1024 , 768"), std::string::npos) << OptionFile();
    EXPECT_NE(OptionFile().find("WINDOWMODE=1"), std::string::npos) << OptionFile();
}

TEST_F(GraphicOptionDlgTest, SlidersActAtOnceAndCancelPutsTheCopyBack) {
    KOrvanGraphicOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    // The copy's brightness 140 shows no overlay (clamped, not wrapped to 154).
    ASSERT_NE(GetBrightnessOverlay(), nullptr);
    // The alphas checked here fit (100 - brightness) * 255 / 100. For 140 that is -102, which a
    // byte would hold as 154, so it has to be clamped to 0 first.
    EXPECT_EQ(GetBrightnessOverlay()->m_byAlpha, 0);
    EXPECT_FLOAT_EQ(m_Engine.m_fDynObjVisibleRange, 0.7f);
    // 0.7f lies slightly below 0.7, so cutting off the exact product with 100 would give 69.
    EXPECT_EQ(dialog->m_apSlider[KOrvanGraphicOptionDlg::eDynObjRange]->GetValue(), 70);  // rounded, not 69
    EXPECT_EQ(dialog->m_apSlider[KOrvanGraphicOptionDlg::eStaticObjRange]->GetValue(), 40);

    // The window opens on preset 3, so without this click the check for preset 3 after the slider
    // move would prove nothing.
    dialog->OnCommand(7, intptr_t((0 << 16) | 1));  // preset 0 first: then a slider makes it custom
    dialog->m_apSlider[KOrvanGraphicOptionDlg::eDynObjRange]->SetPosition(30);
    EXPECT_FLOAT_EQ(m_Engine.m_fDynObjVisibleRange, 0.3f);
    EXPECT_EQ(PresetOn(dialog), 3);
    // Brightness: 20 is raised to 30 (alpha 178), 100 is clear.
    dialog->m_apSlider[KOrvanGraphicOptionDlg::eGamma]->SetPosition(20);
    // Brightness below 30 is raised to 30, and (100 - 30) * 255 / 100 = 178.5 is cut to 178.
    EXPECT_EQ(m_pGraphics->m_byBrightness, 30);
    EXPECT_EQ(GetBrightnessOverlay()->m_byAlpha, 178);
    dialog->UpdateGamma(100);
    EXPECT_EQ(GetBrightnessOverlay()->m_byAlpha, 0);
    // With this flag set the lower bound of 30 no longer applies, so the same 20 is kept.
    m_pGraphics->m_bLiftGammaLimit = 1;
    dialog->UpdateGamma(20);
    EXPECT_EQ(m_pGraphics->m_byBrightness, 20);

    // The changes above already reached the engine and the manager, so closing the window would
    // not be enough: Cancel has to write the copied values back to both, and it leaves the option
    // file without the section.
    dialog->OnCancel();
    EXPECT_FLOAT_EQ(m_Engine.m_fDynObjVisibleRange, 0.7f);
    EXPECT_FLOAT_EQ(m_Engine.m_fStaticObjVisibleRange, 0.4f);
    EXPECT_EQ(m_pGraphics->m_byBrightness, 140);
    EXPECT_EQ(PresetOn(dialog), 3);
    EXPECT_EQ(OptionFile().find("GRAPHICOPTIONSAVE"), std::string::npos);
}

TEST_F(GraphicOptionDlgTest, DefaultAndStrangeNoticesAreSafe) {
    KOrvanGraphicOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    // Both boxes are first set against their default, so the checks below pass only if OnDefault
    // changes them.
    dialog->m_apCheck[KOrvanGraphicOptionDlg::eDynamicLibSib]->SetCheck(1);
    dialog->m_apCheck[KOrvanGraphicOptionDlg::eWalkOptimization]->SetCheck(0);
    dialog->OnDefault();
    EXPECT_EQ(PresetOn(dialog), 1);
    EXPECT_EQ(dialog->m_apCheck[KOrvanGraphicOptionDlg::eDynamicLibSib]->GetCheck(), 0);
    EXPECT_EQ(dialog->m_apCheck[KOrvanGraphicOptionDlg::eWalkOptimization]->GetCheck(), 1);
    // Preset 0 asks for texture entry 4, which this device does not list.
    dialog->OnCommand(7, intptr_t((0 << 16) | 1));
    // The layout gives this combo four entries, 0 to 3, so a preset's entry 4 cannot be taken as
    // it stands; the selection reads 2.
    EXPECT_EQ(dialog->m_apCombo[KOrvanGraphicOptionDlg::eTextureFilter]->GetCurSel(), 2);
    // Turns the list's text into the file's form. The spaces around the comma do no harm when read
    // back, as the restart test shows with "1024 , 768".
    EXPECT_EQ(KOrvanGraphicOptionDlg::ResolutionValue(KBasicString(u"1280 X 1024")), KBasicString(u"1280 , 1024"));

    KLogCapture log;
    // 0x40000 is 4 << 16, box 4 where the presets end at 3. The notice is logged and the result is
    // still 0.
    EXPECT_EQ(dialog->OnCommand(7, intptr_t(0x40000)), 0);
    dialog->OnScrollBarNotify(5, dialog->m_apCheck[0]);
    // A sender of the right kind that is none of the window's own sliders, so it passes the kind
    // check and is turned away by the second one, with a message of its own.
    KSlider stray;
    dialog->OnScrollBarNotify(5, &stray);
    // 7 lies outside the presets 0 to 3.
    dialog->RefreshSettings(7);
    EXPECT_TRUE(log.Contains(u"KOrvanGraphicOptionDlg::OnCommand() check box value 262144 out of range")) << log.Dump();
    EXPECT_TRUE(log.Contains(u" KOrvanGraphicOptionDlg::OnScrollBarNotify() Kind Not Found!! pSender->GetWindowKind() = "))
        << log.Dump();
    EXPECT_TRUE(log.Contains(u"KOrvanGraphicOptionDlg::OnScrollBarNotify() Slider Not Found!! pSender = ")) << log.Dump();
    // Preset 0 was the last one clicked, so finding it here shows that none of the four strange
    // calls changed the selection.
    EXPECT_EQ(PresetOn(dialog), 0);
}

}  // namespace
