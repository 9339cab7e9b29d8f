// KOrvanHotKeyOptionDlg and its key fields (KOrvanHotKeyEdit): the list,
// scrolling to the last row, the capture cycle with a key taken from
// another command, OK saving "NONE" for it, Cancel, Default, strange input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "KLogCapture.h"
#include "PlatformText.h"
#include "TestPlayer.h"
#include "WindowTestSupport.h"
#include "base/SysFunctionManager.h"
#include "input/InputManager.h"
#include "login/LoginManager.h"
#include "options/KKbSetConfig.h"
#include "options/KOrvanHotKeyOptionDlg.h"
#include "skills/KOrvanShortcutDlg.h"
#include "skills/KOrvanShortcutPage.h"
#include "options/KOrvansInputMapper.h"
#include "ui/KButtonBase.h"
#include "options/KOrvanHotKeyEdit.h"
#include "ui/KScrollBar.h"
#include "base/StringInfoManager.h"

namespace {
namespace fs = std::filesystem;

// Puts a row into a table text at its place (the tables keep rising ids).
void AddRow(std::string& table, int id, const std::string& rest) {
    // Cuts the text at the newlines, inserts the new line and joins it all again. An id that is
    // already present gets the new row in front of the old one, because the search stops at the
    // first row whose id is not smaller.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < table.size()) {
        const size_t end = table.find('\n', start);
        // Without a last newline, end is npos and the count becomes huge; substr then stops at the
        // end of the text, and setting start to the size ends the loop.
        lines.push_back(table.substr(start, end - start));
        start = end == std::string::npos ? table.size() : end + 1;
    }
    // Empty lines and lines starting with '#' are passed before std::stoi sees them, since it
    // throws on text without a leading number. For "16190\tInventory" it reads 16190 and stops at
    // the tab.
    size_t at = 0;
    while (at < lines.size() && (lines[at].empty() || lines[at][0] == '#' || std::stoi(lines[at]) < id)) ++at;
    lines.insert(lines.begin() + std::ptrdiff_t(at), std::to_string(id) + "\t" + rest);
    table.clear();
    for (const std::string& line : lines) table += line + "\n";
}

// Builds the dialog's layout text; fieldExtra is put into each key field's tag, so it needs a
// leading space, as in the alignment test. The KCancelButton and the KButton after it share one
// place, which works because the capture test expects one cancel button hidden while the other
// shows.
std::string HotKeyLayout(const char* fieldExtra = "") {
    std::string layout = R"(<Layout><Dialog Class="KOrvanHotKeyOptionDlg" Width="600" Height="620" InitHotKeyData="1">)";
    layout += R"(<Child Kind="KWindowBase" Width="10" Height="10"/>)";
    layout += R"(<Child Kind="KButton" X="20" Y="580" Width="60" Height="20"/>)";
    layout += R"(<Child Kind="KOKButton" X="400" Y="580" Width="60" Height="20"/>)";
    layout += R"(<Child Kind="KCancelButton" X="480" Y="580" Width="60" Height="20"/>)";
    layout += R"(<Child Kind="KButton" X="480" Y="580" Width="60" Height="20"/>)";
    // Twenty fields, 25 apart like the height of a row: the first at Y 62, the last at 62 + 25 *
    // 19 = 537. The scrolling test counts on this number, as the last scroll position is the row
    // count less 20.
    for (int i = 0; i < 20; ++i)
        layout += "<Child Kind=\"KOrvanHotKeyEdit\" X=\"330\" Y=\"" + std::to_string(62 + 25 * i) +
                  "\" Width=\"140\" Height=\"20\"" + fieldExtra + "/>";
    layout += R"(<Child Kind="KScrollBar" X="560" Y="60" Width="16" Height="500"/>)";
    layout += R"(<Child Kind="KWindowBase" X="20" Y="60" Width="540" Height="25"/>)";
    layout += R"(<Child Kind="KWindowBase" X="20" Y="60" Width="540" Height="25"/>)";
    layout += R"(<Child Kind="KWindowBase" X="20" Y="60" Width="540" Height="25"/>)";
    return layout + "</Dialog></Layout>";
}

class HotKeyOptionDlgTest : public GameTestFixture {
protected:
    // The order matters. The character folder is set before KKbSetConfig loads from it, the text
    // tables are written before CStringInfoManager::Init() reads them, and the mapper is made last
    // because its constructor takes its keys from the loaded settings.
    HotKeyOptionDlgTest() {
        fs::create_directories(m_Tree.Game() / "Account" / "a" / "w" / "l");
        Singletons().Fresh<CLoginManager>()->m_strCharFolder = u"..\\Game\\Account\\a\\w\\l";
        GameTextTables tables;
        for (const auto& [id, text] : std::vector<std::pair<int, std::string>>{
                 {1249, " has lost its key"}, {16161, "Slot %d"}, {16190, "Inventory"}, {16191, "Skills"},
                 {16221, "Press a key"}, {16364, "Restore the default keys?"}, {16789, "Bar two %s%d"}}) {
            // Each id needs a row in both tables, the text itself being in the kHome one. The list
            // above need not be sorted, since AddRow finds the place for each id.
            AddRow(tables.m_Files[GameTextTables::kBase], id, "x\t0\t0");
            AddRow(tables.m_Files[GameTextTables::kHome], id, text);
        }
        tables.Write(m_Tree);
        KLogCapture log;
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
        EXPECT_EQ(Singletons().Fresh<KKbSetConfig>()->LoadKbSetFile(), 0);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pInput = CInputManager::Instance();
        // The fixture has no delete for the mapper: it is handed to the input manager, and the
        // destructor ends with that manager's Destroy().
        m_pMapper = new KOrvansInputMapper();
        m_pInput->SetInputMapper(m_pMapper);
        m_Renderer.m_fCharWidth = 7.0f;
    }
    // Switches the capture off first, as a test that stops at a failed ASSERT while a field is
    // waiting would otherwise leave it on.
    ~HotKeyOptionDlgTest() override {
        m_pInput->SetKeyCapture(0);
        m_pInput->Destroy();
    }
    // Gives the shown dialog, or null when the layout did not yield exactly one dialog of the
    // expected class, so the tests check the result with ASSERT_NE before they use it.
    KOrvanHotKeyOptionDlg* Load(const char* fieldExtra = "") {
        const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), HotKeyLayout(fieldExtra));
        if (dialogs.size() != 1 || !dialogs[0]->IsKindOf(KRUNTIME_CLASS(KOrvanHotKeyOptionDlg))) return nullptr;
        auto* dialog = static_cast<KOrvanHotKeyOptionDlg*>(dialogs[0]);
        dialog->ShowWindow(eShow_Show, 0);
        return dialog;
    }
    // Scrolls until the command's row is on screen; its key field.
    static KOrvanHotKeyEdit* Field(KOrvanHotKeyOptionDlg* dialog, uint16_t command) {
        for (size_t i = 0; i < dialog->m_vecShown.size(); ++i)
            if (dialog->m_vecShown[i].m_wCommand == command) {
                // The row's index in m_vecShown serves as the scroll position. The notification is
                // called by hand, so the dialog deals its rows out to the fields again before they
                // are searched.
                dialog->m_pScrollBar->SetPosition(int32_t(i));
                dialog->OnScrollBarNotify(0, dialog->m_pScrollBar);
                // Looks for the command id instead of taking the top field, so the row may stand
                // anywhere on screen. The fields are reused by other rows, so the returned pointer
                // stands for this command only until the next scrolling.
                for (KOrvanHotKeyEdit* field : dialog->m_apField)
                    if (field && !field->IsHidden() && field->m_wCommandID == command) return field;
            }
        return nullptr;
    }
    // The result points into m_vecShown and goes stale when the dialog rebuilds that list, so the
    // tests ask again after each step instead of keeping it.
    const KOrvanHotKeyOptionDlg::SEntry* Entry(KOrvanHotKeyOptionDlg* dialog, uint16_t command) {
        for (const auto& entry : dialog->m_vecShown)
            if (entry.m_wCommand == command) return &entry;
        return nullptr;
    }
    // Returns 0 for a command without a key, the same value that an entry's m_wKey has after its
    // key was taken, so both can be compared directly.
    uint16_t KeyOf(uint16_t command) {
        uint16_t key = 0;
        return m_pMapper->GetKeyByCmd(command, key) ? key : 0;
    }
    // Presses a key combination in the waiting window (modifiers as held).
    int Press(KOrvanHotKeyOptionDlg* dialog, uint16_t combination) {
        // The high byte carries the modifiers and the low byte the key: 0x2058 gives the state
        // 0x20 (Ctrl) and the key 0x58 (F12). The state is cleared after the key so that the next
        // press starts without modifiers.
        m_pInput->m_byInputState = uint8_t((combination >> 8) & 0xF0);
        const int used = dialog->OnKey(uint8_t(combination & 0xFF));
        m_pInput->m_byInputState = 0;
        return used;
    }
    // Reads the saved file as UTF-16 with the low byte first and skips the two bytes of the byte
    // order mark. The bytes 0x4E 0x00 become 'N'. Fewer than four bytes give an empty string,
    // which the Cancel test takes as "nothing saved".
    std::string KbSet() const {
        const std::vector<uint8_t> bytes = m_Tree.Read("Game/Account/a/w/l/KbSet.ini");
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(bytes[i] | (bytes[i + 1] << 8));
        return Platform::Utf16ToUtf8(text);
    }

    ScratchGameTree m_Tree{"hotkeyoptions"};
    EngineTestRenderer m_Renderer;
    CInputManager* m_pInput = nullptr;
    KOrvansInputMapper* m_pMapper = nullptr;
};

TEST_F(HotKeyOptionDlgTest, TheListHasItsGroupsAndItsLastRowIsReachable) {
    // Both switch settings run through the same checks; the switch is set before Load() because
    // the row list is built with the dialog. With it on, the list is two rows longer.
    for (const int petGuild : {0, 1}) {
        Switches().Set(FO_ENABLEPETGUILDFUNCBTN, petGuild);
        KOrvanHotKeyOptionDlg* dialog = Load();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->m_vecShown.size(), petGuild ? 135u : 133u);
        EXPECT_EQ(dialog->m_vecConfirmed.size(), dialog->m_vecShown.size());
        // Title, header, then "Slot 1" from the format 16161; 16789 asks for
        // a text first, which the number is not: the format is shown as it is.
        EXPECT_EQ(dialog->m_vecShown[0].m_byKind, KOrvanHotKeyOptionDlg::eTitle);
        // Rows 0 and 1 are the title and the header, so slot n stands at index n + 1: "Slot 1" at
        // 2 and "Slot 10" at 11.
        EXPECT_EQ(dialog->m_vecShown[1].m_byKind, KOrvanHotKeyOptionDlg::eHeader);
        EXPECT_EQ(dialog->m_vecShown[2].m_strLabel, KBasicString(u"Slot 1"));
        EXPECT_EQ(dialog->m_vecShown[11].m_strLabel, KBasicString(u"Slot 10"));
        EXPECT_EQ(std::u16string(dialog->m_vecShown[12].m_strLabel.View()), u"Bar two %s%d");
        // Ten sign commands follow one another, so + 9 is the tenth. Its row is of the picture
        // kind, and the label holds a picture name where other rows hold text.
        const auto* sign = Entry(dialog, eICmd_TeamSign1 + 9);
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->m_byKind, KOrvanHotKeyOptionDlg::eCommandPicture);
        EXPECT_EQ(sign->m_strLabel, KBasicString(u"MINIMAP02.POINT10"));
        // Function 1 shows the mapper's text.
        KBasicString text;
        // Compares the list row and the field at the same index, which belong together only while
        // the list is not scrolled: field i shows row i plus the scroll position.
        m_pMapper->GetStrByCmd(1, text);
        EXPECT_EQ(dialog->m_vecShown[2].m_strKeyText, text);
        EXPECT_EQ(dialog->m_apField[2]->GetWindowText(), text);
        EXPECT_TRUE(dialog->m_apField[0]->IsHidden());  // the title row has no field
        // The wheel scrolls to the end: the blank line after group 9 is the last shown row.
        m_Renderer.ClearCalls();
        dialog->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_GT(m_Renderer.Count("DrawText"), 0u);
        // 200 notches are more than the list has rows, so the position has to stop by itself: with
        // 133 rows at 133 - 20 = 113, with 135 rows at 115. One notch back then moves by exactly
        // one row.
        for (int i = 0; i < 200; ++i) dialog->OnMouseWheel(-120);
        EXPECT_EQ(dialog->m_nScrollPos, int32_t(dialog->m_vecShown.size()) - 20);
        dialog->OnMouseWheel(120);
        EXPECT_EQ(dialog->m_nScrollPos, int32_t(dialog->m_vecShown.size()) - 21);
        // Closes the dialog so that the second pass loads and checks a new one.
        UI().Manager()->CloseAllDialog();
    }
}

// Follows one capture from the click to the saved file. The new key lives in the dialog's entries
// and in m_vecPending until OnOK() gives it to the mapper and writes KbSet.ini.
TEST_F(HotKeyOptionDlgTest, AKeyTakenFromAnotherCommandIsSavedAsNoneForIt) {
    KOrvanHotKeyOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    // This key has to exist, as it is the one taken away later. On failure the message shows the
    // sizes of both mapper maps and whether the input manager still uses this mapper.
    const uint16_t inventoryKey = KeyOf(eICmd_ToggleInventory);
    ASSERT_NE(inventoryKey, 0) << m_pMapper->m_mapKeyToCmd.Count() << " " << m_pMapper->m_mapCmdToKey.Count() << " " << (m_pInput->GetInputMapper() == m_pMapper);
    KOrvanHotKeyEdit* skills = Field(dialog, eICmd_ToggleSkill);
    ASSERT_NE(skills, nullptr);
    // The release of the mouse button starts the waiting. Dialog, field and input manager each
    // hold a flag for it, and the three must change together: with capture on, the key goes to the
    // windows and not to the mapper's commands.
    skills->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(dialog->m_bWaiting, 1);
    EXPECT_EQ(skills->m_bWaiting, 1);
    EXPECT_EQ(dialog->m_wAwaitedCommand, eICmd_ToggleSkill);
    EXPECT_EQ(m_pInput->m_bKeyCapture, 1);
    EXPECT_TRUE(dialog->m_pCancelButton->IsHidden());
    EXPECT_FALSE(dialog->m_pCancelInputButton->IsHidden());
    // The prompt in yellow while waiting.
    m_Renderer.ClearCalls();
    skills->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_EQ(m_Renderer.Count("DrawText"), 1u);
    EXPECT_EQ(m_Renderer.Last("DrawText").text, u"Press a key");
    // A second field's click while waiting changes nothing.
    KOrvanHotKeyEdit* other = nullptr;
    // Takes the last visible field that is not the waiting one; which command it shows does not
    // matter here.
    for (KOrvanHotKeyEdit* field : dialog->m_apField)
        if (field && !field->IsHidden() && field != skills) other = field;
    ASSERT_NE(other, nullptr);
    other->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(other->m_bWaiting, 0);
    EXPECT_EQ(dialog->m_wAwaitedCommand, eICmd_ToggleSkill);

    // Esc, Space, a lone Shift: swallowed, still waiting.
    for (const uint16_t key : {uint16_t(1), uint16_t(57), uint16_t(42)}) {
        EXPECT_EQ(Press(dialog, key), 1);
        EXPECT_EQ(dialog->m_bWaiting, 1) << key;
    }
    // A key without a name could not be saved: swallowed the same way.
    uint8_t nameless = 0;
    // Searches the first key code without a name instead of fixing one, so the test follows the
    // mapper's name table. It begins at 2 because 1 (Esc) was tried above, and ends below 256
    // because Press() passes on one byte. A result of 0 means that none was found.
    for (int key = 2; key < 256 && !nameless; ++key) {
        KBasicString name;
        if (!m_pMapper->GetStrByKey(uint16_t(key), name) || name.IsEmpty()) nameless = uint8_t(key);
    }
    ASSERT_NE(nameless, 0);
    EXPECT_EQ(Press(dialog, nameless), 1);
    EXPECT_EQ(dialog->m_bWaiting, 1) << int(nameless);
    // The accepted key ends the waiting and changes two entries at once: the skill row gets the
    // key, the inventory row falls to 0 with an empty text. One pending record covers both, with
    // the loser in m_wTakenCommand.
    EXPECT_EQ(Press(dialog, inventoryKey), 1);
    EXPECT_EQ(dialog->m_bWaiting, 0);
    EXPECT_EQ(m_pInput->m_bKeyCapture, 0);
    EXPECT_EQ(Entry(dialog, eICmd_ToggleSkill)->m_wKey, inventoryKey);
    EXPECT_EQ(Entry(dialog, eICmd_ToggleInventory)->m_wKey, 0);
    EXPECT_TRUE(Entry(dialog, eICmd_ToggleInventory)->m_strKeyText.IsEmpty());
    ASSERT_EQ(dialog->m_vecPending.size(), 1u);
    EXPECT_EQ(dialog->m_vecPending[0].m_wTakenCommand, eICmd_ToggleInventory);
    EXPECT_EQ(KeyOf(eICmd_ToggleSkill) == inventoryKey, false);  // the mapper waits for OK

    dialog->OnOK();
    EXPECT_TRUE(dialog->IsHidden());
    EXPECT_TRUE(dialog->m_vecPending.empty());
    EXPECT_EQ(KeyOf(eICmd_ToggleSkill), inventoryKey);
    EXPECT_EQ(KeyOf(eICmd_ToggleInventory), 0);
    const std::string file = KbSet();
    // The losing command has a line of its own with "NONE" in the file, so its loss is stored
    // openly and not just by a missing line.
    EXPECT_NE(file.find("TOGGLE_INVENTORY=NONE"), std::string::npos) << file;
    EXPECT_EQ(file.find("TOGGLE_SKILL=NONE"), std::string::npos) << file;
}

TEST_F(HotKeyOptionDlgTest, CancelKeepsTheMapperAndDefaultRestoresTheDefaults) {
    KOrvanHotKeyOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    // Remembers the key the mapper starts with; Cancel and Default are both measured against it.
    const uint16_t before = KeyOf(eICmd_ToggleSkill);
    KOrvanHotKeyEdit* skills = Field(dialog, eICmd_ToggleSkill);
    ASSERT_NE(skills, nullptr);
    // The cancel-input button ends waiting without a change.
    skills->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    // Ends the waiting in the dialog and in the field but leaves the dialog open, unlike
    // OnCancel(), so the same field can be clicked again below.
    dialog->OnCancel2();
    EXPECT_EQ(dialog->m_bWaiting, 0);
    EXPECT_EQ(skills->m_bWaiting, 0);
    EXPECT_TRUE(dialog->m_vecPending.empty());
    // F12 with Ctrl, then Cancel: nothing reaches the mapper or the file.
    skills->OnLButtonUp(KPoint{0, 0}, KPoint{0, 0});
    EXPECT_EQ(Press(dialog, 0x2058), 1);
    EXPECT_EQ(Entry(dialog, eICmd_ToggleSkill)->m_wKey, 0x2058);
    EXPECT_EQ(Entry(dialog, eICmd_ToggleSkill)->m_strKeyText, KBasicString(u"CTRL+F12"));
    // Drops the pending change: the row goes back to the mapper's key, and since the fixture made
    // only the folder, an empty KbSet() proves that no file was written.
    dialog->OnCancel();
    EXPECT_EQ(KeyOf(eICmd_ToggleSkill), before);
    EXPECT_EQ(Entry(dialog, eICmd_ToggleSkill)->m_wKey, before);
    EXPECT_TRUE(KbSet().empty());

    // Default asks once; OK on the question restores and saves the defaults.
    UI().Manager()->ShowDialog(eShow_Show, KOrvanHotKeyOptionDlg::kKind, 0);
    // Changes the mapper behind the dialog's back so that restoring the defaults has something to
    // undo. The main player is needed because the question is shown as that player's message box.
    m_pMapper->UpdateKeyMapping(eICmd_ToggleSkill, 0x2058);
    TestPlayer player;
    MainPlayerScope main(player.Get());
    dialog->OnDefault();
    EXPECT_EQ(player.Face().IsMessageBoxEngaged(), 1);
    KLogCapture log;
    // Even an ignored answer ends the question, so OnDefault() has to ask again before the answer
    // 8, which restores the defaults, can be given.
    KOrvanHotKeyOptionDlg::MessageDlgCallBack(dialog, 99, 0, nullptr, 0);  // an unexpected answer: ignored
    EXPECT_TRUE(log.Contains(u"KOrvanHotKeyOptionDlg::MessageDlgCallBack() unexpected answer 99 ignored"));
    EXPECT_EQ(player.Face().IsMessageBoxEngaged(), 0);
    dialog->OnDefault();
    KOrvanHotKeyOptionDlg::MessageDlgCallBack(dialog, 8, 0, nullptr, 0);
    EXPECT_EQ(KeyOf(eICmd_ToggleSkill), before);
    EXPECT_EQ(Entry(dialog, eICmd_ToggleSkill)->m_wKey, before);
    EXPECT_FALSE(dialog->IsHidden());
    EXPECT_FALSE(KbSet().empty());
}

TEST_F(HotKeyOptionDlgTest, KeyFieldsAlignTheirTextAndRefuseABadAlignment) {
    // The capture starts before Load() because the bad Align value is reported while the layout is
    // read; the field then keeps alignment 0.
    KLogCapture log;
    KOrvanHotKeyOptionDlg* dialog = Load(R"( Align="7")");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(log.Contains(u"Align(=7) outside 0..2")) << log.Dump();
    KOrvanHotKeyEdit* field = dialog->m_apField[2];
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->m_eAlign, 0);
    field->SetAlign(5);  // from code: reported at the next drawing, drawn from the left
    field->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(log.Contains(u"KOrvanHotKeyEdit::RenderWindow() m_eAlign(=5) ERROR ")) << log.Dump();
    EXPECT_EQ(field->m_eAlign, 0);
    // The offsets fit a field 140 wide: from the left 5, from the right 140 - 40 - 5 = 95, centred
    // (140 - 40) / 2 = 50. Text wider than the field gets a negative offset when centred, (140 -
    // 200) / 2 = -30, and so sticks out equally on both sides.
    struct Case {
        int32_t align, width, offset;
    } const cases[] = {{0, 40, 5}, {1, 40, 95}, {2, 40, 50}, {2, 200, -30}};
    for (const Case& c : cases) {
        field->m_eAlign = c.align;
        EXPECT_EQ(field->TextOffset(c.width), c.offset) << c.align << " " << c.width;
    }
    // An empty field draws no text; a field outside the window never waits.
    field->SetWindowText(KBasicString(), 0);
    m_Renderer.ClearCalls();
    field->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 0u);
    // A field without a dialog takes the click (1) but does not start waiting, as there is nobody
    // to receive the key.
    KOrvanHotKeyEdit loose;
    EXPECT_EQ(loose.OnLButtonUp(KPoint{0, 0}, KPoint{0, 0}), 1);
    EXPECT_EQ(loose.m_bWaiting, 0);
    // 0x10000 is one more than a 16-bit command id can hold; the dialog must answer 0 and not wait
    // for the id cut down to 16 bits.
    EXPECT_EQ(dialog->OnCommand(KOrvanHotKeyOptionDlg::kAwaitCommand, intptr_t(0x10000)), 0);
}

}  // namespace

namespace {

// The window's own picture is drawn where the window stands, under its rows
// and key fields (a dialog has no parent to move its picture for it).
TEST_F(HotKeyOptionDlgTest, ItsPictureIsDrawnWhereTheWindowStands) {
    std::string layout = HotKeyLayout();
    // Must match the end of the dialog tag in HotKeyLayout() letter by letter: if it is not found,
    // find() gives npos and replace() throws.
    const std::string head = R"(InitHotKeyData="1">)";
    layout.replace(layout.find(head), head.size(),
                   R"(InitHotKeyData="1" CutPicSet="TEST.BACK" CutPicWidth="64" CutPicHeight="64">)");
    const std::vector<KDialogBase*> dialogs = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(dialogs.size(), 1u);
    auto* dialog = static_cast<KOrvanHotKeyOptionDlg*>(dialogs[0]);
    dialog->ShowWindow(eShow_Show, 0);
    struct Case {
        int32_t x, y;
    } const places[] = {{0, 0}, {344, 74}, {10, 500}};
    for (const Case& c : places) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        dialog->MoveTo(c.x, c.y, 0);
        m_Renderer.ClearCalls();
        dialog->RenderWindow(KPoint{0, 0}, 0);
        bool drawn = false;
        // The picture may come in several tiles, so the smallest left and top over its draw calls
        // give its corner. The start value is far larger than any place used here.
        float left = 1e9f, top = 1e9f;
        for (const auto& call : m_Renderer.Calls("DrawTileName"))
            if (call.text.find(u"TEST.BACK") != std::u16string::npos) {
                drawn = true;
                left = std::min(left, float(call.args[2]));
                top = std::min(top, float(call.args[3]));
            }
        ASSERT_TRUE(drawn);
        // Compares with the place the dialog holds after MoveTo(), not with the place asked for,
        // so the check is about the drawing alone.
        EXPECT_EQ(left, float(dialog->m_nX));
        EXPECT_EQ(top, float(dialog->m_nY));
    }
    UI().Manager()->CloseAllDialog();
}

// OK reads the shortcut bar's key labels again: the bar's first slot shows
// the key of FUNCTION_1, which the mapping changed since the bar read it.
TEST_F(HotKeyOptionDlgTest, OKGivesTheShortcutBarItsNewKeyLabels) {
    KOrvanHotKeyOptionDlg* dialog = Load();
    ASSERT_NE(dialog, nullptr);
    // Puts the mapper on its defaults, then renews the look-up by command and the key texts, so
    // that the bar created next reads labels that belong to the default keys.
    m_pMapper->ResetDefaultMapping();
    m_pMapper->CreateCmdToKeyMap();
    m_pMapper->CreateCmdToStrMap();
    auto* bar = static_cast<KOrvanShortcutDlg*>(UI().Manager()->CreateKDialog(u"KOrvanShortcutDlg", 0, 0, 400, 40, 2, 0, 1));
    ASSERT_NE(bar, nullptr);
    // The buttons and the page are added before InitWindow(), so the bar finds its children when
    // it sets itself up.
    for (int32_t i = 0; i < KOrvanShortcutDlg::kButtonCount; ++i) bar->AddClientWindow(u"KButton", 0, 0, 10, 10, 0, 1);
    auto* page = static_cast<KOrvanShortcutPage*>(bar->AddClientWindow(u"KOrvanShortcutPage", 0, 0, 400, 40, 0, 1));
    ASSERT_NE(page, nullptr);
    bar->InitWindow();
    const KBasicString before = page->GetKeyLabel(0);
    ASSERT_FALSE(before.IsEmpty());
    // Gives slot 1 the key of slot 6, a key with a name, so the new label must be different and
    // not empty. The mapper's texts are renewed here as well; what is still old afterwards is the
    // copy held by the bar.
    m_pMapper->UpdateKeyMapping(eICmd_Function1, KeyOf(eICmd_Function1 + 5));
    m_pMapper->CreateCmdToStrMap();
    EXPECT_EQ(page->GetKeyLabel(0), before) << "the bar has not read the mapping yet";
    // No key was captured in this dialog, so OK has to refresh the bar even when nothing is
    // pending.
    dialog->OnOK();
    EXPECT_NE(page->GetKeyLabel(0), before);
    EXPECT_FALSE(page->GetKeyLabel(0).IsEmpty());
}

}  // namespace
