#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "ConfigTreeWriter.h"
#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ConfigTestTree.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "engine/KOrvanSystemDlg.h"
#include "core/KMissingNames.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "hud/KOrvanFunctionDlg.h"
#include "mall/KOrvanIBShopDlg.h"
#include "base/SysFunctionManager.h"
#include "mail/KOrvanBulletinDlg.h"
#include "mail/KOrvanSimpleBulletinDlg.h"
#include "options/KOrvanGraphicOptionDlg.h"
#include "options/KOrvanHotKeyOptionDlg.h"
#include "options/KOrvanUIOptionDlg.h"
#include "skills/KOrvanShortcutDlg.h"
#include "ui/KButton.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KEdit.h"
#include "ui/KTextButton.h"
#include "ui/KComboBox.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KOrvanGuideTipDlg.h"
#include "options/KOrvanHotKeyEdit.h"
#include "ui/KOrvanPopupInputDlg.h"
#include "ui/KSimpleLabel.h"
#include "ui/KOrvanPopupRichInputDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSlider.h"
#include "base/StringInfoManager.h"
#include "world/MapManager.h"

namespace {

// The sample RiriData (data/RiriData) in a scratch tree, the string tables
// loaded, a toolkit window manager on a 1024 x 768 screen.
class OrvansWindowManagerTest : public GameTestFixture {
protected:
    OrvansWindowManagerTest()
        : m_Tree("windows"),
          m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1) {
        Region().Set(0);
        std::string error;
        EXPECT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData",
                                                  m_Tree.Path("RiriData"), &error))
            << error;
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI();
        m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
    }
    ~OrvansWindowManagerTest() override { KOrvansWindowManager::Instance()->CloseAllDialog(); }

    void WriteLayout(const std::string& file, const std::string& text) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/ClientSide2/" + file),
                                       GameTreeWriter::Bytes(text.begin(), text.end()));
    }
    void RemoveLayout(const std::string& file) { std::filesystem::remove(m_Tree.Path("RiriData/ClientSide2/" + file)); }
    KWindowManager* Toolkit() { return UI().Manager(); }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
    ValueScope<int32_t> m_OpenVersion;
    KOrvansWindowManager* m_pWindows = nullptr;
};

// The main layout, once built, has the map windows reload the map the player
// stands on: the marks placed for the old layout's windows go. The login
// layout has no map windows and leaves them.
TEST_F(OrvansWindowManagerTest, TheMainLayoutReloadsTheMapWindowsOnceBuilt) {
    CMapManager* maps = Singletons().Fresh<CMapManager>();
    const CMapManager::SPendingPawnMark mark{7, 0, 3, 1};
    maps->m_vecPlacedMark.push_back(mark);
    ASSERT_EQ(m_pWindows->Init(eWindowState_Login), 0);
    EXPECT_EQ(maps->m_vecPlacedMark.size(), 1u);
    m_pWindows->CloseAllDialog();
    ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
    EXPECT_TRUE(maps->m_vecPlacedMark.empty());
}

TEST_F(OrvansWindowManagerTest, TheMainLayoutBuildsAndCachesItsDialogs) {
    ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
    EXPECT_EQ(m_pWindows->GetLayoutType(), eWindowState_Main);
    EXPECT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    EXPECT_NE(KOrvansWindowManager::s_pFunctionDlg, nullptr);
    EXPECT_NE(KOrvansWindowManager::s_pShortcutDlg, nullptr);
    EXPECT_NE(KOrvansWindowManager::s_pCenterInfoDlg, nullptr);
    EXPECT_NE(KOrvansWindowManager::s_pGuideTipDlg, nullptr);
    // The bulletins are held by their kinds: the windows there are theirs.
    EXPECT_NE(dynamic_cast<KOrvanBulletinDlg*>(KOrvansWindowManager::s_pBulletinDlg), nullptr);              // separated file 1
    EXPECT_NE(dynamic_cast<KOrvanSimpleBulletinDlg*>(KOrvansWindowManager::s_pSimpleBulletinDlg), nullptr);  // separated file 2
    const std::string dump = Toolkit()->DumpWindowTree();
    EXPECT_NE(dump.find("KOrvanChannelSetDlg kind=0x0201 layer=1 shown"), std::string::npos) << dump;
    EXPECT_NE(dump.find("KOrvanFunctionDlg kind=0x0202"), std::string::npos) << dump;

    // Modes: the centre text also lives in the guild-territory layout; the
    // function bar only in NormalMode.
    EXPECT_NE(Toolkit()->GetLayout(3)->GetDialog(0x801), nullptr);
    EXPECT_EQ(Toolkit()->GetLayout(3)->GetDialog(0x202), nullptr);
    // No Hidden: hidden; no Layer: layer 2.
    EXPECT_TRUE(KOrvansWindowManager::s_pGuideTipDlg->m_bHidden);
    EXPECT_EQ(KOrvansWindowManager::s_pGuideTipDlg->m_byHomeLayer, 2);
    EXPECT_FALSE(KOrvansWindowManager::s_pChannelSetDlg->m_bHidden);

    // The message box's captions and kept text come from the string table.
    KMessageBox* box = Toolkit()->GetMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_strFormat, u"Closes in %d seconds");
    // The caption table answers the toolkit.
    KBasicString caption;
    EXPECT_EQ(Toolkit()->GetUIStringbyID(1002, &caption), 0);
    EXPECT_EQ(caption, u"Chat");

    m_pWindows->CloseAllDialog();
    EXPECT_EQ(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    EXPECT_EQ(KOrvansWindowManager::s_pBulletinDlg, nullptr);
    EXPECT_EQ(Toolkit()->GetDialog(0x201), nullptr);

    // The manager going forgets them too: they die with the window manager,
    // and the options window's OK reached a freed guide-tip window after a
    // manager of an earlier start had gone without closing them.
    ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
    ASSERT_NE(KOrvansWindowManager::s_pGuideTipDlg, nullptr);
    KOrvansWindowManager::Destroy();
    m_pWindows = nullptr;
    for (const void* cached : {(const void*)KOrvansWindowManager::s_pFunctionDlg, (const void*)KOrvansWindowManager::s_pShortcutDlg,
                               (const void*)KOrvansWindowManager::s_pChannelSetDlg, (const void*)KOrvansWindowManager::s_pCenterInfoDlg,
                               (const void*)KOrvansWindowManager::s_pGuideTipDlg, (const void*)KOrvansWindowManager::s_pBulletinDlg,
                               (const void*)KOrvansWindowManager::s_pSimpleBulletinDlg})
        EXPECT_EQ(cached, nullptr);
}

// The function bar's children by switch profile: "base" (the sample's
// switches) and "full" (pets and guild, the new mall: the R3 and R6
// switches), each layout written under its own switches.
TEST_F(OrvansWindowManagerTest, TheFunctionBarBindsEachSwitchProfilesChildren) {
    const struct {
        const char* name;
        bool full;
    } profiles[] = {{"base", false}, {"full", true}};
    for (const auto& p : profiles) {
        SCOPED_TRACE(p.name);
        GameTreeWriter::ConfigFile options = ConfigTestTree::SampleConfig("FunctionOption.ini");
        options.Set("OPTION", "ENABLEPETGUILDFUNCBTN", p.full ? "1" : "0");
        options.Set("OPTION", "ENABLENEWIBSHOPUI", p.full ? "1" : "0");
        std::string error;
        ASSERT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData", m_Tree.Path("RiriData"),
                                                  &error, &options))
            << error;
        Switches().Set(FO_ENABLEPETGUILDFUNCBTN, p.full);
        Switches().Set(FO_ENABLENEWIBSHOPUI, p.full);
        KLogCapture log;
        ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
        auto* bar = dynamic_cast<KOrvanFunctionDlg*>(KOrvansWindowManager::s_pFunctionDlg);
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(log.Contains(u"the layout has")) << "no short-layout line";
        auto caption = [](KWindowBase* w) {
            return w && w->GetStaticTextCount() > 0 ? std::u16string(w->GetStaticText(0).View()) : std::u16string(u"-");
        };
        EXPECT_EQ(caption(bar->m_pSkillBtn), u"J");
        EXPECT_EQ(caption(bar->m_pPetBtn), p.full ? u"\u21e7P" : u"-");
        EXPECT_EQ(caption(bar->m_pGuildBtn), p.full ? u"\u21e7G" : u"-");
        EXPECT_EQ(caption(bar->m_pSocialBtn), u"G");
        EXPECT_EQ(caption(bar->m_pZuStoreBtn), u"T");
        EXPECT_EQ(caption(bar->m_pStorageWebBtn), p.full ? u"W" : u"-");
        EXPECT_EQ(bar->m_pBRXMoneyLabel != nullptr, p.full);
        EXPECT_NE(bar->m_pExpBar, nullptr);
        EXPECT_NE(bar->m_pLatencyIcon, nullptr);
        EXPECT_NE(bar->m_pSilverLabel, bar->m_pLatencyIcon);
        // On a 1280-pixel screen the item-mall button stands at 1216.
        bar->OnAdjustLayout(1280, 800);
        EXPECT_EQ(bar->m_pZuStoreBtn->m_nX, 1216);
        // The new mall's window comes with the full profile.
        KDialogBase* mall = Toolkit()->GetDialog(KOrvanIBShopDlg_CN::kKind);
        EXPECT_EQ(mall != nullptr, p.full);
        if (mall) EXPECT_TRUE(mall->IsKindOf(KRUNTIME_CLASS(KOrvanIBShopDlg_CN)));
        EXPECT_NE(Toolkit()->GetDialog(KOrvanIBShopDlg::kKind), nullptr);
        m_pWindows->CloseAllDialog();
    }
}

TEST_F(OrvansWindowManagerTest, TheOptionWindowsComeWithAllTheirChildren) {
    KLogCapture log;
    ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
    auto* graphic = dynamic_cast<KOrvanGraphicOptionDlg*>(Toolkit()->GetDialog(521));
    auto* options = dynamic_cast<KOrvanUIOptionDlg*>(Toolkit()->GetDialog(525));
    auto* keys = dynamic_cast<KOrvanHotKeyOptionDlg*>(Toolkit()->GetDialog(526));
    ASSERT_NE(graphic, nullptr);
    ASSERT_NE(options, nullptr);
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(log.Contains(u"missing or")) << log.Dump();
    for (KComboBox* combo : graphic->m_apCombo) EXPECT_NE(combo, nullptr);
    for (KSlider* slider : graphic->m_apSlider) EXPECT_NE(slider, nullptr);
    EXPECT_EQ(graphic->m_apCombo[KOrvanGraphicOptionDlg::eWindowMode]->GetCount(), 2);
    for (int32_t option = 0; option < KOrvanUIOptionDlg::eOptionCount; ++option)
        EXPECT_NE(options->m_apCheck[option], nullptr) << option;
    for (KOrvanHotKeyEdit* field : keys->m_apField) EXPECT_NE(field, nullptr);
    EXPECT_NE(keys->m_pScrollBar, nullptr);
    // The list's texts are in the tables: titles, labels, formats.
    ASSERT_EQ(keys->m_vecShown.size(), 133u);
    EXPECT_EQ(keys->m_vecShown[2].m_strLabel, KBasicString(u"Shortcut 1"));
    KBasicString text;
    for (uint32_t id : {1249u, 2718u, 2719u, 16159u, 16160u, 16221u, 16364u, 16277u, 22031u})
        EXPECT_EQ(CStringInfoManager::Instance()->GetStringInfoData(id, text, 1), 0) << id;
}

TEST_F(OrvansWindowManagerTest, TheSharedPopUpDialogsComeWithTheirChildren) {
    ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
    KDialogBase* input = Toolkit()->GetDialog(517);
    KDialogBase* calculator = Toolkit()->GetDialog(518);
    KDialogBase* rich = Toolkit()->GetDialog(2048);
    ASSERT_TRUE(input && input->IsKindOf(KRUNTIME_CLASS(KOrvanPopupInputDlg)));
    ASSERT_TRUE(calculator && calculator->IsKindOf(KRUNTIME_CLASS(KOrvanCalculateDlg)));
    ASSERT_TRUE(rich && rich->IsKindOf(KRUNTIME_CLASS(KOrvanPopupRichInputDlg)));
    auto* popup = static_cast<KOrvanPopupInputDlg*>(input);
    EXPECT_NE(popup->m_pOKButton, nullptr);
    EXPECT_NE(popup->m_apEdit[2], nullptr);
    EXPECT_NE(popup->m_pScrollBar, nullptr);
    EXPECT_NE(popup->m_apSubPrompt[2], nullptr);
    EXPECT_EQ(popup->m_vecExplain.Count(), 2);
    auto* calc = static_cast<KOrvanCalculateDlg*>(calculator);
    EXPECT_NE(calc->m_pCancelButton, nullptr);
    for (KButtonBase* button : calc->m_apButton) EXPECT_NE(button, nullptr);
    EXPECT_NE(static_cast<KOrvanPopupRichInputDlg*>(rich)->m_pInput, nullptr);
    // The texts they use are in the tables.
    KBasicString text;
    EXPECT_EQ(Toolkit()->GetUIStringbyID(31000, &text), 0);
    for (uint32_t id : {1213u, 1253u, 1259u, 1291u, 4707u, 16238u, 16270u, 16275u, 16295u, 18044u}) {
        EXPECT_EQ(CStringInfoManager::Instance()->GetStringInfoData(id, text, 1), 0) << id;
    }
    popup->SetUIAppearantType(2);
    EXPECT_EQ(popup->m_nWidth, 248);
    popup->SetUIAppearantType(0);
}

// Every caption of the sample's layouts fits its control in English: a
// caption cut to "..." ("Change passw...") hides what the button does, and
// one placed by the layout ("TitleX", "TextX") must end inside its window,
// where the next control starts. A button's title grows with the button
// (its font size is its height less twice the title's y); other windows
// draw theirs at 14, as check boxes and radio buttons draw their captions.
void CollectCutTexts(KWindowBase* window, std::vector<std::string>& cut) {
    const std::string where = KBasicStringToUtf8(KBasicString(window->GetRuntimeClass()->m_pszClassName));
    // A label given its "Text" in the layout takes the text's width, cut
    // to whole pixels: its text may end less than one pixel past it.
    const bool label = window->IsKindOf(KRUNTIME_CLASS(KSimpleLabel));
    const auto overruns = [&](const KBasicString& text, int32_t x, int32_t size) {
        if (text.IsEmpty() || !g_KRenderInterface) return;
        const float end = float(x) + g_KRenderInterface->CalcTextWidth(text.c_str(), size, 0);
        if (label ? end >= float(window->m_nWidth) + 1.0f : end > float(window->m_nWidth) + 0.5f)
            cut.push_back("\"" + KBasicStringToUtf8(text) + "\" runs out of its " + where + " (" +
                          std::to_string(int(end)) + " of " + std::to_string(window->m_nWidth) + " pixels)");
    };
    const bool button = window->IsKindOf(KRUNTIME_CLASS(KButtonBase));
    const bool choice = window->IsKindOf(KRUNTIME_CLASS(KCheckBox)) || window->IsKindOf(KRUNTIME_CLASS(KRadioButton));
    for (int32_t i = 0; i < window->GetStaticTextCount(); ++i) {
        const SStaticText* text = window->m_vecStaticText[i];
        if (!text) continue;
        if (text->m_bShortened)
            cut.push_back("\"" + KBasicStringToUtf8(text->m_strOriginal) + "\" shown as \"" +
                          KBasicStringToUtf8(text->m_strText) + "\"");
        else if (!choice)
            overruns(text->m_strText, text->m_nX, button ? window->m_nHeight - 2 * text->m_nY : 14);
    }
    if (window->IsKindOf(KRUNTIME_CLASS(KTextButton))) {
        const SStaticText& caption = static_cast<KTextButton*>(window)->m_Caption;
        if (caption.m_bShortened)
            cut.push_back("\"" + KBasicStringToUtf8(caption.m_strOriginal) + "\" shown as \"" +
                          KBasicStringToUtf8(caption.m_strText) + "\"");
        else
            overruns(caption.m_strText, caption.m_nX, KTextButton::kCaptionSize);
    }
    for (int32_t i = 0; i < window->m_vecChild.Count(); ++i)
        if (window->m_vecChild[i]) CollectCutTexts(window->m_vecChild[i], cut);
}

TEST_F(OrvansWindowManagerTest, NoCaptionOfTheSampleLayoutsIsCut) {
    // Latin text about as wide as the sample's fonts draw it: a character
    // 0.62 of the font size wide on average.
    EngineTestRenderer renderer;
    renderer.m_fCharWidth = 0.62f * 14.0f;
    ValueScope<KRenderInterface*> measuring(g_KRenderInterface, &renderer);
    for (const EOrvansWindowState layout : {eWindowState_Login, eWindowState_Main}) {
        ASSERT_EQ(m_pWindows->Init(layout), 0);
        std::vector<std::string> cut;
        for (int32_t i = 0; i < KWindowManager::s_vecDialog.Count(); ++i)
            if (KDialogBase* dialog = KWindowManager::s_vecDialog[i]) CollectCutTexts(dialog, cut);
        for (const std::string& text : cut) ADD_FAILURE() << "layout " << int(layout) << ": " << text;
        m_pWindows->CloseAllDialog();
    }
}

// The option windows say what each control does: their title bars, their
// buttons and every check box, slider and list carry an English caption.
TEST_F(OrvansWindowManagerTest, TheOptionWindowsCaptionTheirControls) {
    ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
    const auto titleOf = [](KWindowBase* window) {
        return window && window->GetStaticTextCount() > 0 && window->m_vecStaticText[0]
                   ? KBasicStringToUtf8(window->m_vecStaticText[0]->m_strText)
                   : std::string();
    };
    const auto captionOf = [](KCheckBox* box) { return box ? KBasicStringToUtf8(box->m_Caption.m_strText) : std::string(); };
    struct Case {
        uint16_t kind;
        const char* title;
    } const windows[] = {{521, "Graphics"}, {523, "Sound"}, {525, "Interface"}, {526, "Hot keys"}};
    for (const Case& c : windows) {
        SCOPED_TRACE(c.title);
        KDialogBase* window = Toolkit()->GetDialog(c.kind);
        ASSERT_NE(window, nullptr);
        ASSERT_GE(window->m_vecChild.Count(), 4);
        EXPECT_EQ(titleOf(window->m_vecChild[0]), c.title);
        EXPECT_EQ(titleOf(window->m_vecChild[1]), "Default");
        EXPECT_EQ(titleOf(window->m_vecChild[2]), "OK");
        EXPECT_EQ(titleOf(window->m_vecChild[3]), "Cancel");
    }
    auto* graphic = dynamic_cast<KOrvanGraphicOptionDlg*>(Toolkit()->GetDialog(521));
    ASSERT_NE(graphic, nullptr);
    for (KCheckBox* box : graphic->m_apPreset) EXPECT_NE(captionOf(box), "");
    for (KCheckBox* box : graphic->m_apCheck) EXPECT_NE(captionOf(box), "");
    EXPECT_EQ(captionOf(graphic->m_apPreset[3]), "Custom");
    EXPECT_EQ(captionOf(graphic->m_apCheck[0]), "Glow");
    // Each list and slider has its label right before it.
    for (const int32_t position : {14, 16, 18, 20, 22, 24, 37, 39, 41})
        EXPECT_NE(titleOf(graphic->m_vecChild[position - 1]), "") << position;
    EXPECT_EQ(titleOf(graphic->m_vecChild[13]), "Resolution");
    EXPECT_EQ(titleOf(graphic->m_vecChild[36]), "Brightness");
    auto* options = dynamic_cast<KOrvanUIOptionDlg*>(Toolkit()->GetDialog(525));
    ASSERT_NE(options, nullptr);
    for (int32_t option = 0; option < KOrvanUIOptionDlg::eOptionCount; ++option)
        EXPECT_NE(captionOf(options->m_apCheck[option]), "") << option;
    KDialogBase* sound = Toolkit()->GetDialog(523);
    for (const int32_t position : {5, 9, 13, 17}) EXPECT_NE(titleOf(sound->m_vecChild[position - 1]), "") << position;
    // Two shown switches never share a row: a caption would run over the next.
    for (KDialogBase* window : {static_cast<KDialogBase*>(graphic), static_cast<KDialogBase*>(options), sound})
        for (int32_t i = 0; i < window->m_vecChild.Count(); ++i)
            for (int32_t j = i + 1; j < window->m_vecChild.Count(); ++j) {
                KWindowBase* a = window->m_vecChild[i];
                KWindowBase* b = window->m_vecChild[j];
                if (!a || !b || a->m_bHidden || b->m_bHidden || !a->IsKindOf(KRUNTIME_CLASS(KCheckBox)) ||
                    !b->IsKindOf(KRUNTIME_CLASS(KCheckBox)))
                    continue;
                const bool apart = a->m_nX + a->m_nWidth <= b->m_nX || b->m_nX + b->m_nWidth <= a->m_nX ||
                                   a->m_nY + a->m_nHeight <= b->m_nY || b->m_nY + b->m_nHeight <= a->m_nY;
                EXPECT_TRUE(apart) << "children " << i << " and " << j << " of dialog " << window->GetDialogKind();
            }
}

// An edit's cursor is drawn in its text's colour: white text on a dark field
// with the default black cursor leaves the player without a cursor.
void CollectCursorColours(KWindowBase* window, std::vector<std::string>& wrong) {
    if (window->IsKindOf(KRUNTIME_CLASS(KEdit))) {
        auto* edit = static_cast<KEdit*>(window);
        const KColor text = edit->m_FontColor, cursor = edit->m_CursorColor;
        if (text.r != cursor.r || text.g != cursor.g || text.b != cursor.b)
            wrong.push_back(KBasicStringToUtf8(KBasicString(window->GetRuntimeClass()->m_pszClassName)) + " of " +
                            KBasicStringToUtf8(KBasicString(window->GetParentDialog()
                                                                ? window->GetParentDialog()->GetRuntimeClass()->m_pszClassName
                                                                : u"?")));
    }
    for (int32_t i = 0; i < window->m_vecChild.Count(); ++i)
        if (window->m_vecChild[i]) CollectCursorColours(window->m_vecChild[i], wrong);
}

TEST_F(OrvansWindowManagerTest, EveryEditOfTheSampleLayoutsDrawsItsCursorInItsTextColour) {
    for (const EOrvansWindowState layout : {eWindowState_Login, eWindowState_Main}) {
        ASSERT_EQ(m_pWindows->Init(layout), 0);
        std::vector<std::string> wrong;
        for (int32_t i = 0; i < KWindowManager::s_vecDialog.Count(); ++i)
            if (KDialogBase* dialog = KWindowManager::s_vecDialog[i]) CollectCursorColours(dialog, wrong);
        for (const std::string& edit : wrong) ADD_FAILURE() << "layout " << int(layout) << ": " << edit;
        m_pWindows->CloseAllDialog();
    }
}

// The system menu stays open while the option and help windows it opens
// show: in the sample layout none of them lies under the menu, whose layer
// is drawn over theirs.
TEST_F(OrvansWindowManagerTest, TheWindowsTheSystemMenuOpensLieBesideIt) {
    ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
    KDialogBase* menu = Toolkit()->GetDialog(KOrvanSystemDlg::kKind);
    ASSERT_NE(menu, nullptr);
    for (const uint16_t kind : {KOrvanSystemDlg::kGraphicOptionKind, KOrvanSystemDlg::kAudioOptionKind,
                                KOrvanSystemDlg::kUIOptionKind, KOrvanSystemDlg::kHotKeyOptionKind,
                                KOrvanSystemDlg::kHelpKind, KOrvanSystemDlg::kHelpExtendKind}) {
        KDialogBase* window = Toolkit()->GetDialog(kind);
        ASSERT_NE(window, nullptr) << kind;
        const bool apart = window->m_nX >= menu->m_nX + menu->m_nWidth || menu->m_nX >= window->m_nX + window->m_nWidth ||
                           window->m_nY >= menu->m_nY + menu->m_nHeight || menu->m_nY >= window->m_nY + window->m_nHeight;
        EXPECT_TRUE(apart) << "window " << kind << " at " << window->m_nX << "," << window->m_nY << " under the menu at "
                           << menu->m_nX << "," << menu->m_nY;
    }
}

TEST_F(OrvansWindowManagerTest, LoginAndTutorialLayouts) {
    ASSERT_EQ(m_pWindows->Init(eWindowState_Login), 0);
    EXPECT_NE(Toolkit()->GetDialog(0x801), nullptr);
    EXPECT_EQ(KOrvansWindowManager::s_pCenterInfoDlg, nullptr);  // nothing cached at login
    m_pWindows->CloseAllDialog();

    // Tutorial with the switch off: no dialogs, still 0.
    ASSERT_EQ(m_pWindows->Init(eWindowState_Tutorial), 0);
    EXPECT_EQ(Toolkit()->GetDialog(0x201), nullptr);
    m_pWindows->CloseAllDialog();

    // With the switch on: the section lives only in WindowState3.xml; the
    // two files before it lack it and log nothing.
    Switches().Set(FO_ENABLETUTORIAL, 1);
    KLogCapture log;
    ASSERT_EQ(m_pWindows->Init(eWindowState_Tutorial), 0);
    EXPECT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    EXPECT_NE(KOrvansWindowManager::s_pShortcutDlg, nullptr);
    EXPECT_EQ(KOrvansWindowManager::s_pGuideTipDlg, nullptr);
    EXPECT_FALSE(log.Contains(u"CreateStateDialog 開檔失敗")) << log.Dump();
    m_pWindows->CloseAllDialog();

    // A missing file of the chain logs its open message and the search goes on.
    RemoveLayout("WindowState2.xml");
    log.Clear();
    ASSERT_EQ(m_pWindows->Init(eWindowState_Tutorial), 0);
    EXPECT_TRUE(log.Contains(u"CreateStateDialog 開檔失敗. szFileName=[..\\RiriData\\ClientSide2\\WindowState2.xml]"))
        << log.Dump();
}

TEST_F(OrvansWindowManagerTest, WindowAttributes) {
    WriteLayout("WindowState.xml", R"(<WindowStateLoader><State Kind="Main">
        <Window Kind="KOrvanChannelSetDlg" Hidden="0"/>
        <Window Kind="KOrvanFunctionDlg" NormalMode="0"/>
        <Window Kind="KOrvanGuideTipDlg" Layer="Sideways"/>
        <Window Kind="KOrvanCenterInfoDlg" EditGuildTerriorMode="1"/>
        <Window Kind="KOrvanShortcutDlg" Layer="Message"/>
        <Window Kind="NoSuchClass"/>
        <Window X="3"/>
        <Window Kind="KOrvanChannelSetDlg"/>
      </State></WindowStateLoader>)");
    ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
    EXPECT_NE(Toolkit()->GetLayout(0)->GetDialog(0x202), nullptr);  // NormalMode 0 alone: NormalMode
    EXPECT_EQ(Toolkit()->GetLayout(0)->GetDialog(0x801), nullptr);  // EditGuildTerriorMode only
    EXPECT_NE(Toolkit()->GetLayout(3)->GetDialog(0x801), nullptr);
    EXPECT_EQ(KOrvansWindowManager::s_pGuideTipDlg->m_byHomeLayer, 0);  // an unknown layer word
    EXPECT_EQ(KOrvansWindowManager::s_pShortcutDlg->m_byHomeLayer, 15);
    EXPECT_FALSE(KOrvansWindowManager::s_pChannelSetDlg->m_bHidden);
    EXPECT_TRUE(KOrvansWindowManager::s_pFunctionDlg->m_bHidden);
}

TEST_F(OrvansWindowManagerTest, BrokenMainLayoutsAreFatal) {
    WriteLayout("WindowState.xml", R"(<WindowStateLoader><State Kind="Main">
        <Window Kind="KOrvanChannelSetDlg"/><Window Kind="KOrvanFunctionDlg"/>
        <Window Kind="KOrvanGuideTipDlg"/><Window Kind="KTestDialog"/>
      </State></WindowStateLoader>)");
    {
        KLogCapture log;
        EXPECT_THROW(m_pWindows->Init(eWindowState_Main), const char16_t*);
        EXPECT_TRUE(log.Contains(u"Window Kind=\"KTestDialog\" is dialog kind 0xFF00")) << log.Dump();
        EXPECT_TRUE(log.Contains(u"(src\\KOrvansWindowManager:1005) DEBUGUIINIT UNDEFINE")) << log.Dump();
    }
    m_pWindows->CloseAllDialog();
    WriteLayout("WindowState.xml", R"(<WindowStateLoader><State Kind="Main">
        <Window Kind="KOrvanChannelSetDlg"/><Window Kind="KOrvanFunctionDlg"/>
      </State></WindowStateLoader>)");
    KLogCapture log;
    EXPECT_THROW(m_pWindows->Init(eWindowState_Main), const char16_t*);
    EXPECT_TRUE(log.Contains(u"guide tip 0x207 missing")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"(src\\KOrvansWindowManager:173) KOrvansWindowManager::Init error!")) << log.Dump();

    // A state whose name is not UTF-8 names no state: its row is named, then
    // the state the start looked for, before the fatal line.
    m_pWindows->CloseAllDialog();
    WriteLayout("WindowState.xml", "<WindowStateLoader>\n<State Kind=\"\xC3" "ain\">\n"
                                   "<Window Kind=\"KOrvanChannelSetDlg\"/></State></WindowStateLoader>");
    log.Clear();
    EXPECT_THROW(m_pWindows->Init(eWindowState_Main), const char16_t*);
    EXPECT_TRUE(log.Contains(u"KOrvansWindowManager::CreateStateDialog ..\\RiriData\\ClientSide2\\WindowState.xml row 2: "
                             u"State Kind is not valid UTF-8"))
        << log.Dump();
    EXPECT_TRUE(log.Contains(u"KOrvansWindowManager::CreateStateDialog ..\\RiriData\\ClientSide2\\WindowState.xml: no "
                             u"<State Kind=\"Main\"> in the file"))
        << log.Dump();
    EXPECT_TRUE(log.Contains(u"KOrvansWindowManager::CreateStateDialog no <State Kind=\"Main\"> in "
                             u"..\\RiriData\\ClientSide2\\WindowState.xml, WindowState2.xml or WindowState3.xml"))
        << log.Dump();
    EXPECT_TRUE(log.Contains(u"CreateStateDialog Main Error.")) << log.Dump();
}

// A table the main layout's start needs, removed: the step names the file
// it could not open before its fatal text (or its failure).
TEST_F(OrvansWindowManagerTest, ARemovedTableOfTheMainLayoutIsNamedBeforeTheFatalLine) {
    struct Case {
        const char* file;  // under RiriData/
        const char16_t* named;
        const char16_t* fatal;  // null: Init returns -1
    } cases[] = {
        {"ClientSide1/PopupMenu/TeamPopMenu.KDat",
         u"KOrvansWindowManager::InitPlayerPopupMenuTable failed after reading "
         u"..\\RiriData\\ClientSide1\\PopupMenu\\TeamPopMenu.KDat, which cannot be opened",
         u"(src\\KOrvansWindowManager:265) InitPlayerPopupMenuTable ERROR"},
        {"ClientSide1/PopupMenu/ItemPopMenu.KDat",
         u"KOrvansWindowManager::InitItemPopupMenuTable failed after reading "
         u"..\\RiriData\\ClientSide1\\PopupMenu\\ItemPopMenu.KDat, which cannot be opened",
         u"(src\\KOrvansWindowManager:271) InitPlayerPopupMenuTable ERROR"},
        {"ClientSide2/UIStringInfo.KDat",
         u"KOrvansWindowManager::InitUIStringData failed after reading ..\\RiriData\\ClientSide2\\UIStringInfo.KDat, "
         u"which cannot be opened",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> kept = m_Tree.Read("RiriData/" + std::string(c.file));
        ASSERT_FALSE(kept.empty());
        m_pWindows = Singletons().Fresh<KOrvansWindowManager>();
        WriteLayout("WindowState.xml", R"(<WindowStateLoader><State Kind="Main">
            <Window Kind="KOrvanChannelSetDlg"/><Window Kind="KOrvanFunctionDlg"/><Window Kind="KOrvanGuideTipDlg"/>
          </State></WindowStateLoader>)");
        std::filesystem::remove(m_Tree.Path("RiriData/" + std::string(c.file)));
        KLogCapture log;
        if (c.fatal) {
            EXPECT_THROW(m_pWindows->Init(eWindowState_Main), const char16_t*);
            EXPECT_TRUE(log.Contains(c.fatal)) << log.Dump();
        } else {
            EXPECT_EQ(m_pWindows->Init(eWindowState_Main), -1);
        }
        EXPECT_TRUE(log.Contains(c.named)) << log.Dump();
        m_pWindows->CloseAllDialog();
        GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/" + std::string(c.file)), kept);
    }
}

TEST_F(OrvansWindowManagerTest, UIStringTable) {
    ASSERT_EQ(m_pWindows->InitUIStringData(), 0);
    KBasicString text(u"old");
    EXPECT_EQ(m_pWindows->GetUIStringbyID(0, &text), 0);
    EXPECT_EQ(text, u"Close");
    EXPECT_EQ(m_pWindows->GetUIStringbyID(7, &text), 0);
    EXPECT_EQ(text, u"[ERRORSTRING]");
    text = u"old";
    EXPECT_EQ(m_pWindows->GetUIStringbyID(32767, &text), -1);
    EXPECT_EQ(m_pWindows->GetUIStringbyID(-1, &text), -1);
    EXPECT_EQ(text, u"old");

    // Loaded once: a later call reads nothing.
    std::filesystem::remove(m_Tree.Path("RiriData/ClientSide2/UIStringInfo.KDat"));
    EXPECT_EQ(m_pWindows->InitUIStringData(), 0);

    // A base id without text names the region and language.
    KOrvansWindowManager* fresh = Singletons().Fresh<KOrvansWindowManager>();
    GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/ClientSide2/UIStringInfo.KDat"),
                                   GameTreeWriter::Utf16TextFromUtf8("0\tx\n9\tx\n"));
    KLogCapture log;
    EXPECT_EQ(fresh->InitUIStringData(), -1);
    EXPECT_TRUE(log.Contains(u"NoUIStringData UIStringInfoID=9 , OpenRegion=0 , OpenLanguage=0")) << log.Dump();

    // A language id the base table lacks fails only without the lenient flag.
    GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/ClientSide2/UIStringInfo.KDat"),
                                   GameTreeWriter::Utf16TextFromUtf8("0\tx\n"));
    fresh = Singletons().Fresh<KOrvansWindowManager>();
    log.Clear();
    EXPECT_EQ(fresh->InitUIStringData(), -1);
    EXPECT_TRUE(log.Contains(u"UIStringInfo arrbyCheckDataExist_A & arrbyCheckDataExist_B NOT THE SAME ID = 1001"))
        << log.Dump();
    ValueScope<int32_t> lenient(KSystemConfig::Instance()->m_bTolerateLangMismatch, 1);
    fresh = Singletons().Fresh<KOrvansWindowManager>();
    EXPECT_EQ(fresh->InitUIStringData(), 0);

    // A line longer than the buffer fails the table.
    GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/ClientSide2/UIStringInfo.KDat"),
                                   GameTreeWriter::Utf16TextFromUtf8("0\tx\n5\t" + std::string(2100, 'x') + "\n"));
    fresh = Singletons().Fresh<KOrvansWindowManager>();
    log.Clear();
    EXPECT_EQ(fresh->InitUIStringData(), -1);
    EXPECT_TRUE(log.Contains(u"line 2 is longer than 2047 characters")) << log.Dump();
}

TEST_F(OrvansWindowManagerTest, RenewedStateFilesWithTheSwitch) {
    Switches().Set(FO_ENABLETUTORIAL, 1);
    Switches().Set(FO_ENABLERENEWXML, 1);
    WriteLayout("WindowState3_Renew.xml", R"(<WindowStateLoader><State Kind="Tutorial">
        <Window Kind="KOrvanChannelSetDlg"/><Window Kind="KOrvanFunctionDlg"/>
      </State></WindowStateLoader>)");
    KLogCapture log;
    ASSERT_EQ(m_pWindows->Init(eWindowState_Tutorial), 0);
    EXPECT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    EXPECT_EQ(KOrvansWindowManager::s_pShortcutDlg, nullptr);  // WindowState3.xml is not read
    EXPECT_TRUE(log.Contains(u"CreateStateDialog 開檔失敗. szFileName=[..\\RiriData\\ClientSide2\\WindowState2_Renew.xml]"))
        << log.Dump();
}

TEST_F(OrvansWindowManagerTest, DragWords) {
    struct Case {
        const char16_t* word;
        int32_t code;
    };
    for (const Case& c : std::vector<Case>{{u"Stroage", 7}, {u"Storage", 0}, {u"skill", 0}, {u"Skill", 3},
                                           {u"PortableTradeItem", 29}, {u"EBattleMessage", 22}})
        EXPECT_EQ(GetDragType(KBasicString(c.word)), c.code) << std::u16string(c.word).size();
}

}  // namespace

namespace {

// A UI string id the table lacks: one WARNING naming the window and its
// layout file, whatever asks for it again; the caption stays "[ERRORSTRING]".
TEST_F(OrvansWindowManagerTest, AMissingUITextIdWarnsOnceNamingTheWindowAndItsLayout) {
    CMissingNames::Reset();
    WriteLayout("WindowState.xml", R"(<WindowStateLoader><State Kind="Main">
        <Window Kind="KOrvanChannelSetDlg" TitleUIStrID="7"/>
        <Window Kind="KOrvanFunctionDlg" TitleUIStrID="7"/>
        <Window Kind="KOrvanGuideTipDlg" TitleUIStrID="0"/>
      </State></WindowStateLoader>)");
    KLogCapture log;
    ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
    KBasicString text;
    EXPECT_EQ(m_pWindows->GetUIStringbyID(7, &text), 0);
    EXPECT_EQ(text, u"[ERRORSTRING]");
    EXPECT_EQ(m_pWindows->GetUIStringbyID(0, &text), 0);  // present: never reported
    EXPECT_EQ(m_pWindows->GetUIStringbyID(-1, &text), -1);  // no id: nothing asked
    EXPECT_EQ(log.Count(u"Missing from the game tree: UI text id 7 (asked by KOrvanChannelSetDlg in WindowState.xml)\n"),
              1u)
        << log.Dump();
    EXPECT_EQ(log.Count(u"Missing from the game tree: UI text id"), 1u) << log.Dump();
    EXPECT_TRUE(CMissingNames::WasReported(eMissingName_UIText, u"7"));
    EXPECT_FALSE(CMissingNames::WasReported(eMissingName_UIText, u"0"));
    CMissingNames::Reset();
}

// Every dialog of the main layout whose close button ("x", a cancel button
// in its title band) is shown hands the mouse over that button's middle to
// the button: no frame piece or title strip lies over it (the help book's
// strip once did, and the zone map's corner piece).
TEST_F(OrvansWindowManagerTest, EveryTitleBandCloseButtonTakesTheMouseOverIt) {
    ASSERT_EQ(m_pWindows->Init(eWindowState_Main), 0);
    std::vector<std::string> covered;
    int32_t buttons = 0;
    for (uint32_t kind = 0; kind < 0x10000; ++kind) {
        KDialogBase* dialog = Toolkit()->GetDialog(uint16_t(kind));
        if (!dialog) continue;
        // Looked at as shown (a hidden dialog takes no mouse), without
        // running what showing it does.
        ValueScope<decltype(dialog->m_bHidden)> shown(dialog->m_bHidden, 0);
        for (int32_t i = 0; i < dialog->m_vecChild.Count(); ++i) {
            KWindowBase* child = dialog->m_vecChild[i];
            if (!child || child->m_bHidden || !child->IsKindOf(KRUNTIME_CLASS(KCancelButton)) || child->m_nY >= 32)
                continue;
            ++buttons;
            const KPoint middle{dialog->m_nX + child->m_nX + child->m_nWidth / 2,
                                dialog->m_nY + child->m_nY + child->m_nHeight / 2};
            if (Toolkit()->GetTargetClientWindow(dialog, middle) != child)
                covered.push_back(KBasicStringToUtf8(KBasicString(dialog->GetRuntimeClass()->m_pszClassName)));
        }
    }
    EXPECT_GT(buttons, 20);
    std::string list;
    for (const std::string& c : covered) list += "\n  " + c;
    EXPECT_TRUE(covered.empty()) << covered.size() << " close buttons under another child:" << list;
}

}  // namespace
