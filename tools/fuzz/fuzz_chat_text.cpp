// Chat, bulletin and mission texts are outside input: any UTF-16 must go
// through the chat manager's item-link split and join, the code
// replacement, the game rich editor's layout, hit test, erasing and
// read-backs, and the chat input line without an out-of-bounds access, an
// endless loop or a broken invariant.
//
// Input: byte 0 the character width (0 to 31 px), byte 1 the editor width
// (x 2 px), byte 2 the switches (bit 0 forger field, bit 1 level field, bit
// 2 word breaking), byte 3 MaxLine; then UTF-16LE units. U+F000 ends a
// paragraph.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KByteOrder.h"
#include "chat/ChatManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/EngineFeatureSwitches.h"
#include "core/KObject.h"
#include "chat/KOrvanEdit.h"
#include "ui/KItemLinkText.h"
#include "ui/KOrvanRichEditor.h"
#include "ui/KWindowManager.h"

namespace {

// The renderer is built on the first call, made during start-up, and stays the same object for the
// whole process, so a character width set by one input lasts until the next input sets its own.
EngineTestRenderer* FuzzChatTextRenderer() {
    static EngineTestRenderer renderer;
    return &renderer;
}

// Traps unless links come in ascending row order, lie on rows the editor really has, and every row
// has its pieces. It runs again after each step that changes the layout.
void FuzzChatTextCheck(KOrvanRichEditor& editor) {
    const int32_t rows = editor.GetLineCount();
    for (int32_t k = 0; k < editor.GetLinkCount(); ++k) {
        const SHyperLinkData* link = editor.GetLink(k);
        if (link->nRow < 0 || link->nRow >= rows) __builtin_trap();
        if (k > 0 && editor.GetLink(k - 1)->nRow > link->nRow) __builtin_trap();
    }
    for (int32_t r = 0; r < rows; ++r)
        if (!editor.GetRowPieces(r)) __builtin_trap();
}

void FuzzChatTextPlant(const char* folder) {
    const std::vector<std::u16string> seeds = {
        u"\\NBob\\ hi \\CR255G000B000\\\\P1\\\\/C\\",
        u"\\T" + std::u16string(116, u'\x0141') + u"FSmithF;L12\\ see",
        u"a\\cR010G020B030\\b\\nc\\/c\\\\m10X1Y2SPort\\\\L5SLabel\\",
        u"\\X0\\\\NAl\\ \\/X\\\\I7\\\\Sx\\ /w Bob \\",
    };
    int n = 0;
    for (const std::u16string& seed : seeds) {
        // These four bytes are the header the test reads back: character width 10, editor width 50
        // * 2 = 100, all three switches on (7 = 1 + 2 + 4), and MaxLine 20 | 1 = 21.
        std::string bytes = {char(10), char(50), char(7), char(20)};
        for (char16_t unit : seed) {
            // Low byte first, because the test reads units with LoadLe16.
            bytes += char(unit & 0xFF);
            bytes += char(unit >> 8);
        }
        const std::string path = std::string(folder) + "/seed" + std::to_string(n++);
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
}

// Odd ids are refused and even ones get a name, so the input bytes decide whether a link's item is
// known. Packed bytes 2, 1 give id 258 and succeed; 3, 1 give 259 and fail.
bool FuzzChatLookUp(uint32_t id, SItemLinkInfo& out) {
    if (id % 2) return false;
    out.m_strName = KBasicString(u"Item");
    return true;
}

bool FuzzChatUnpack(const uint8_t* packed, uint32_t& id) {
    id = uint32_t(packed[0] | (packed[1] << 8));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    KWindowManager::Instance()->Init();
    FuzzChatTextRenderer();
    SItemLinkHooks hooks;
    hooks.LookUpItem = &FuzzChatLookUp;
    hooks.UnpackItem = &FuzzChatUnpack;
    CChatManager::SetItemLinkHooks(hooks);
    // Seeds are written only when the single argument is taken as the corpus folder; with further
    // arguments none are planted.
    if (argc && argv && *argc == 2) FuzzChatTextPlant((*argv)[1]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    FuzzChatTextRenderer()->m_fCharWidth = float(data[0] & 31);
    SEngineFeatureSwitches switches;
    switches.bForgeName = data[2] & 1;
    switches.bEquipLowerLevel = (data[2] >> 1) & 1;
    switches.bEnglishBreakLine = (data[2] >> 2) & 1;
    SetEngineFeatureSwitches(switches);
    std::u16string units;
    // A trailing odd byte is dropped: with size 7 the loop reads bytes 4 and 5 and leaves byte 6.
    for (size_t i = 4; i + 1 < size; i += 2) units += static_cast<char16_t>(LoadLe16(data + i));
    const KBasicString whole(std::u16string_view(units).substr(0, 4000));

    // Split, join and replace.
    CChatManager* chat = CChatManager::Instance();
    KBasicString plain, joined;
    SChatItemPack pack;
    // Three results are allowed: 0 for a split link, and 101 or -1 otherwise. Any other value
    // traps below.
    const int split = chat->SeparateItemPackdata4String(whole, plain, pack);
    // A join needs something behind the marker (a link cut right behind its
    // data has nothing, and is refused).
    const bool joinable = split == 0 && plain.Length() > KItemLinkText::FindMarker(plain) + KItemLinkText::kMarkerUnits;
    if (split == 0 && !joinable) {
        if (chat->ComposeItemPackdata2String(plain, joined, pack) != KItemLinkText::kLinkBroken) __builtin_trap();
    } else if (split == 0) {
        // Joining and splitting again must give the same plain text. The second pack is not
        // compared, only the return code and the text.
        if (chat->ComposeItemPackdata2String(plain, joined, pack) != 0) __builtin_trap();
        KBasicString again;
        SChatItemPack second;
        if (chat->SeparateItemPackdata4String(joined, again, second) != 0 || again != plain) __builtin_trap();
        // The replacement below works on the manager's pending pack, so it gets the one that
        // belongs to this plain text.
        chat->m_PendingItemPack = pack;
    } else if (split != 101 && split != -1) {
        __builtin_trap();
    }
    KBasicString replaced = split == 0 ? plain : whole;
    chat->ReplaceHyperLinkString(replaced, data[3] & 1);
    // Both switches belong to the shared manager, so a code left open in one text would otherwise
    // still be in force for the next.
    if (chat->m_bColorOverride || chat->m_bBracketMode) __builtin_trap();

    // The game rich editor.
    auto* editor = static_cast<KOrvanRichEditor*>(KObject::CreateObject(u"KOrvanRichEditor"));
    if (!editor) return 0;
    editor->m_nWidth = data[1] * 2;
    editor->m_nHeight = 64;
    // Setting bit 0 keeps MaxLine between 1 and 255, never zero. That bit is therefore free to
    // serve as the replacement's second argument above.
    editor->m_wMaxLine = uint16_t(data[3] | 1);
    editor->m_byShowRows = 6;
    std::u16string text;
    std::vector<int32_t> ids;
    for (char16_t unit : units) {
        // Zero units are skipped for the editor only; the split above and the input line below
        // work from the units as read.
        if (unit == 0) continue;
        if (unit == 0xF000) {
            // Units past 2000 are lost, not carried into the next paragraph, since the text is
            // cleared afterwards. Two U+F000 in a row add an empty paragraph.
            ids.push_back(editor->AddParagraph(KBasicString(std::u16string_view(text).substr(0, 2000)),
                                               KColor{255, 255, 255, 255}, 0, 0));
            text.clear();
            FuzzChatTextCheck(*editor);
            continue;
        }
        text += unit;
    }
    // The remainder is added even when empty, so the id list has one entry more than there were
    // separators and is never empty.
    ids.push_back(editor->AddParagraph(KBasicString(std::u16string_view(text).substr(0, 2000)),
                                       KColor{255, 255, 255, 255}, 0, 0));
    FuzzChatTextCheck(*editor);
    // The grid runs from -5 to 79 down and -5 to 255 across, so it also probes points above, left
    // of and below the 64-pixel-high editor.
    for (int32_t y = -5; y < 80; y += 7)
        for (int32_t x = -5; x < 260; x += 13) editor->MouseCursorInLink(KPoint{x, y});
    editor->RenderWindow(KPoint{0, 0}, 1);
    KBasicString out;
    editor->GetTextParsedContent(out);
    editor->GetLastSeperateRowString(out);
    editor->DebugGetVecSeparateText(out);
    // With three paragraphs this erases the second, so rows and links behind it must move up; a
    // single paragraph is left alone.
    if (ids.size() > 1) editor->EraseParagraph(ids[ids.size() / 2]);
    editor->EraseParagraph(-7);
    FuzzChatTextCheck(*editor);
    editor->RefreshData();
    FuzzChatTextCheck(*editor);
    editor->Destroy();

    // The chat input line.
    auto* edit = static_cast<KOrvanEdit*>(KObject::CreateObject(u"KOrvanEdit"));
    if (edit) {
        edit->m_nWidth = data[1] * 2;
        edit->InitWindow();
        edit->SetMaxLength(1024);
        // The cursor argument can be as high as 255 whatever the text length, so short texts get a
        // position past their end.
        edit->SetWindowText(KBasicString(std::u16string_view(units).substr(0, 1000)), int32_t(data[3]));
        for (int k = 0; k < 8; ++k) edit->OnKey(k % 2 ? 205 : 203);
        edit->MoveEditCursorInPixel(data[0] * 3);
        edit->OnBackspace();
        edit->CalculateAllLength();
        edit->Destroy();
    }
    // Destroyed windows are freed by this routine work; without it both would pile up from input
    // to input.
    KObject::RoutineWork(11.0);
    FuzzChatTextRenderer()->ClearCalls();
    return 0;
}
