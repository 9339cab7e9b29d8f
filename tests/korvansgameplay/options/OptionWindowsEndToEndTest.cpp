// The option windows and the help book as a new player meets them, on an
// offline start of the sample tree: from the system menu the graphic
// options' preset 2 and OK write GRAPHICOPTIONSAVE, which a restart of the
// settings reads back; in the hot-key window TOGGLE_SKILL takes the key of
// TOGGLE_INVENTORY (pressed on the keyboard, through the input device and
// the key capture), the notice shows, and after OK the account's KbSet.ini
// says "NONE" for the latter; the help book opens on a page with a picture,
// read back from the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MaterialTestSupport.h"
#include "EngineTestTree.h"
#include "GameEngineTestBase.h"
#include "GfxGLDeviceFixture.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "PlatformText.h"
#include "ValueScope.h"
#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "engine/KOrvanSystemDlg.h"
#include "files/KOptionConfig.h"
#include "input/InputManager.h"
#include "input/InputMapper.h"
#include "login/LoginManager.h"
#include "options/KGraphicManager.h"
#include "options/KOrvanGraphicOptionDlg.h"
#include "options/KOrvanHotKeyOptionDlg.h"
#include "options/KOrvansInputMapper.h"
#include "render/KD3DInterface.h"
#include "render/TransitionManager.h"
#include "scene/KViewport.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "ui/KOrvanHelpDlg.h"
#include "options/KOrvanHotKeyEdit.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"
#include "PlatformInput.h"
#include "PlatformWindow.h"

namespace {
namespace fs = std::filesystem;

// Shot() rejects a frame of another size, Changed() and KeepShot() use the width as the row
// length, and the restart at the end expects this width back from the settings.
constexpr uint32_t kScreenWidth = 1024;
constexpr uint32_t kScreenHeight = 768;

class OptionWindowsEndToEndTest : public GameEngineTestBase {
public:
    ~OptionWindowsEndToEndTest() noexcept override {}

protected:
    // gtest runs this even when an ASSERT ended the test early, so a scripted key still held down
    // at that point does not carry over into the next test.
    void TearDown() override {
        Platform::ScriptedInput::Reset();
        GameEngineTestBase::TearDown();
    }
    // One turn of the game loop. Window messages go first, so input scripted before the call is
    // dispatched before Process() runs. The clock is moved by hand, so the time between two frames
    // is the given ms and not the speed of the machine.
    void Frame(KGamePlayEngine& engine, KViewport* viewport, uint32_t ms = 20) {
        DispatchWindowMessages(&engine, viewport);
        m_Clock.AdvanceMs(ms);
        engine.Process();
    }
    // Reads back the frame on the screen. The result is empty when the size is not the expected
    // one, so callers assert that it is not empty before they index into it.
    std::vector<uint32_t> Shot() {
        auto* renderer = static_cast<KD3DInterface*>(g_KRenderInterface);
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> px = GfxReadBackPixels(renderer->GetDevice(), nullptr, &width, &height);
        if (width != kScreenWidth || height != kScreenHeight) px.clear();
        return px;
    }
    // A settings file of the tree (UTF-16 with its mark) as UTF-8.
    std::string ReadUtf16(const std::string& relative) const {
        const fs::path path = m_Tree.Root() / relative;
        FILE* f = std::fopen(path.string().c_str(), "rb");
        if (!f) return {};
        std::vector<uint8_t> bytes;
        // fgetc's int is kept until after the comparison: the file's mark contains the byte 0xFF,
        // which as a signed char would equal EOF and end the reading at once.
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
        std::fclose(f);
        std::u16string text;
        // Starts at 2 to skip the mark and joins the low byte with the high one: 0x47 0x00 becomes
        // 0x0047, "G". An odd last byte is dropped, and an empty file gives an empty text.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(bytes[i] | (bytes[i + 1] << 8));
        return Platform::Utf16ToUtf8(text);
    }
    // Counts the differing pixels in the box from (x0, y0) up to but not including (x1, y1).
    // Nothing is clipped, so both frames must be full size and the box must lie on the screen.
    static size_t Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t x0, uint32_t y0,
                          uint32_t x1, uint32_t y1) {
        size_t n = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = x0; x < x1; ++x) n += a[y * kScreenWidth + x] != b[y * kScreenWidth + x] ? 1 : 0;
        return n;
    }
    // Writes a picture for a person to look at, only when the environment variable names a folder.
    // Each failure just returns, so it cannot change the test's result.
    static void KeepShot(const std::vector<uint32_t>& px, const char* name) {
        const char* folder = std::getenv("KORVANS_TEST_SHOTS");
        if (!folder || px.size() != size_t(kScreenWidth) * kScreenHeight) return;
        FILE* f = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P6\n%u %u\n255\n", kScreenWidth, kScreenHeight);
        for (uint32_t c : px) {
            // Red is in bits 16 to 23, green in 8 to 15 and blue in the lowest byte. The top byte
            // is left out because a P6 file holds three bytes per pixel.
            const unsigned char rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }

};

TEST_F(OptionWindowsEndToEndTest, GraphicPresetHotKeyAndHelpBookFromTheSystemMenu) {
    KGamePlayEngine engine;
    KViewport* viewport = nullptr;
    StartOnScreen(engine, kScreenWidth, kScreenHeight, viewport);
    // A skip or a fatal failure inside the helper returns from the helper alone, so the test has
    // to look for both itself before it uses the viewport.
    if (IsSkipped() || HasFatalFailure()) return;
    Platform::Window* window = viewport->GetWindowRecord()->hWnd;
    ASSERT_NE(window, nullptr);
    Platform::ScriptedInput::Focus(window, true);
    for (int i = 0; i < 4; ++i) Frame(engine, viewport);
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    // The account's settings, as the login reads them for the character.
    fs::create_directories(m_Tree.Root() / "Game" / "Account" / "a" / "w" / "l");
    // The folder must be set before the load on the next line. It names the directory just
    // created, where KbSet.ini is looked for after the hot keys' OK.
    CLoginManager::Instance()->m_strCharFolder = u"..\\Game\\Account\\a\\w\\l";
    CLoginManager::Instance()->LoadCharacterSettings();
    KWindowManager* windows = KWindowManager::Instance();
    auto* menu = static_cast<KOrvanSystemDlg*>(windows->GetDialog(KOrvanSystemDlg::kKind));
    ASSERT_NE(menu, nullptr);
    // Shows the menu again and calls the child's click handler directly, without the mouse. The
    // ASSERT in here leaves only the lambda, so each use is followed by its own check that the
    // wanted window is open.
    auto click = [&](int32_t child) {
        menu->ShowWindow(eShow_Show, 0);
        ASSERT_NE(menu->m_apChild[child], nullptr);
        menu->m_apChild[child]->m_pfnClickHandler(KPoint{0, 0}, KPoint{0, 0}, 0);
    };

    // Graphics: preset 2, OK.
    click(1);
    auto* graphic = static_cast<KOrvanGraphicOptionDlg*>(windows->GetDialog(KOrvanGraphicOptionDlg::kKind));
    ASSERT_NE(graphic, nullptr);
    ASSERT_FALSE(graphic->IsHidden());
    ASSERT_NE(graphic->m_apPreset[2], nullptr);
    // The index 2 is the number expected later, both as GQUALITY=2 in the file and as
    // m_byGraphicQuality after the restart.
    graphic->m_apPreset[2]->OnAction(KPoint{0, 0}, KPoint{0, 0});
    ASSERT_NE(graphic->m_pOKButton, nullptr);
    graphic->m_pOKButton->OnAction(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_TRUE(graphic->IsHidden());
    const std::string options = ReadUtf16("Game/Option.ini");
    const size_t section = options.find("[GRAPHICOPTIONSAVE]");
    ASSERT_NE(section, std::string::npos) << options;
    // The search begins at the section, so an equal key in an earlier section does not count, and
    // the leading line break keeps the end of a longer key from matching.
    EXPECT_NE(options.find("\nGQUALITY=2", section), std::string::npos) << options;
    Frame(engine, viewport);

    // Hot keys: TOGGLE_SKILL gets the key of TOGGLE_INVENTORY.
    click(4);
    auto* hotKeys = static_cast<KOrvanHotKeyOptionDlg*>(windows->GetDialog(KOrvanHotKeyOptionDlg::kKind));
    ASSERT_NE(hotKeys, nullptr);
    ASSERT_FALSE(hotKeys->IsHidden());
    CInputMapper* mapper = CInputManager::Instance()->GetInputMapper();
    ASSERT_NE(mapper, nullptr);
    uint16_t inventoryKey = 0;
    ASSERT_TRUE(mapper->GetKeyByCmd(eICmd_ToggleInventory, inventoryKey));
    // The high byte holds the modifiers. One key alone is pressed below, so a binding such as
    // 0x0117 could not be repeated by it, while 0x0017 can.
    ASSERT_EQ(inventoryKey >> 8, 0) << "a key without modifiers";
    KOrvanHotKeyEdit* skills = nullptr;
    for (size_t i = 0; i < hotKeys->m_vecShown.size() && !skills; ++i)
        if (hotKeys->m_vecShown[i].m_wCommand == eICmd_ToggleSkill) {
            // The command's row is scrolled into view and the notification is called by hand. The
            // field is then found by its command and not by its place, so it does not matter in
            // which visible row it ends up.
            hotKeys->m_pScrollBar->SetPosition(int32_t(i));
            hotKeys->OnScrollBarNotify(0, hotKeys->m_pScrollBar);
            for (KOrvanHotKeyEdit* field : hotKeys->m_apField)
                if (field && !field->IsHidden() && field->m_wCommandID == eICmd_ToggleSkill) skills = field;
        }
    ASSERT_NE(skills, nullptr);
    skills->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    // The window has to be waiting before the key goes down, or the press would not be captured as
    // the new binding.
    ASSERT_EQ(hotKeys->m_bWaiting, 1);
    // The key pressed on the keyboard reaches the waiting window only.
    const uint32_t scancode = Platform::ScancodeFromDik(uint8_t(inventoryKey));
    ASSERT_NE(scancode, 0u);
    // The key stays down over two frames and is up for a third, by whose end the capture must be
    // over.
    Platform::ScriptedInput::Key(window, scancode, true);
    Frame(engine, viewport);
    Frame(engine, viewport);
    Platform::ScriptedInput::Key(window, scancode, false);
    Frame(engine, viewport);
    EXPECT_EQ(hotKeys->m_bWaiting, 0) << m_Log.Dump();
    KMessageBox* notice = windows->GetMessageBox();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->IsHidden());
    EXPECT_EQ(notice->m_wMsgType, 2);
    ASSERT_NE(notice->m_pEditor, nullptr);
    KBasicString noticeText;
    notice->m_pEditor->GetTextContent(noticeText);
    EXPECT_NE(std::u16string(noticeText.View()).find(u" no longer has a key."), std::u16string::npos)
        << Platform::Utf16ToUtf8(std::u16string(noticeText.View()));
    ASSERT_NE(hotKeys->m_pOKButton, nullptr);
    hotKeys->m_pOKButton->OnAction(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_TRUE(hotKeys->IsHidden());
    // The same key now belongs to the other command in the running mapper. The file is checked
    // separately, since either could change without the other.
    uint16_t skillKey = 0;
    EXPECT_TRUE(mapper->GetKeyByCmd(eICmd_ToggleSkill, skillKey));
    EXPECT_EQ(skillKey, inventoryKey);
    const std::string keys = ReadUtf16("Game/Account/a/w/l/KbSet.ini");
    EXPECT_NE(keys.find("TOGGLE_INVENTORY=NONE"), std::string::npos) << keys;
    // A notice left open would still be on the screen when the help pages are read back.
    if (!notice->IsHidden()) notice->OnOKCallBack();
    Frame(engine, viewport);

    // The help book, on the page with a picture.
    click(5);
    auto* help = static_cast<KOrvanHelpDlg*>(windows->GetDialog(KOrvanHelpDlg::kKind));
    ASSERT_NE(help, nullptr);
    ASSERT_FALSE(help->IsHidden());
    ASSERT_TRUE(help->m_pTree && help->m_pViewer);
    // The text page is the baseline for the picture page. After each jump a frame has to run, as
    // the read-back sees only what has been drawn.
    EXPECT_EQ(help->GotoHelpTag(KBasicString(u"Basics\\Talking"), u'\\'), 0);  // text only
    Frame(engine, viewport);
    const std::vector<uint32_t> textPage = Shot();
    ASSERT_FALSE(textPage.empty());
    EXPECT_EQ(help->GotoHelpTag(KBasicString(u"Basics\\Moving"), u'\\'), 0);  // a line, then SYS.042
    Frame(engine, viewport);
    const std::vector<uint32_t> picturePage = Shot();
    ASSERT_FALSE(picturePage.empty());
    KeepShot(picturePage, "help_picture");
    // The viewer lies at (help x + 200, help y + 36); the picture, 64 by 64,
    // starts on its second line, 8 pixels in.
    const uint32_t vx = uint32_t(help->m_nX + 200), vy = uint32_t(help->m_nY + 36);
    // The compared box ends at vx + 72 and vy + 100, so these limits keep Changed() inside both
    // frames.
    ASSERT_LT(vx + 80, kScreenWidth);
    ASSERT_LT(vy + 110, kScreenHeight);
    // The box is 64 by 80 pixels, which leaves 16 rows of play for the height of the first line.
    // The picture has 4096 pixels, so a little under half of them must differ.
    EXPECT_GT(Changed(textPage, picturePage, vx + 8, vy + 20, vx + 72, vy + 100), 2000u);

    ASSERT_EQ(ReleaseWindow(viewport), 0);
    viewport->Destroy();
    engine.Destroy();

    // A restart reads the graphic settings back.
    KGamePlayEngine restarted;
    // Declared after the engine it points to, so it is destroyed before that engine is.
    ValueScope<KEngine*> restartedEngine(g_pKEngine, &restarted);
    ASSERT_EQ(restarted.InitEngine(nullptr), 0) << m_Log.Dump();
    ASSERT_TRUE(KGraphicManager::Exists());
    EXPECT_EQ(KGraphicManager::Instance()->ApplySettings(), 0);
    EXPECT_EQ(KGraphicManager::Instance()->m_byGraphicQuality, 2);
    EXPECT_EQ(KGraphicManager::Instance()->m_nWidth, int32_t(kScreenWidth));
    restarted.Destroy();
    Platform::ShutdownVideo();
}

}  // namespace
