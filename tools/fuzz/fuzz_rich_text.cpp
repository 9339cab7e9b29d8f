// Typed and pasted text is outside input: any UTF-16 must go through the
// rich text input (typing, keys, the mouse, default content) and the rich
// text editor's paragraphs without an out-of-bounds access, an endless
// loop or a broken invariant, whatever the widths, limits and row counts.
//
// Input: byte 0 the character width (0 to 31 px), byte 1 the wrap width
// (x 4 px), byte 2 MaxLine (low 4 bits) and chat mode (bit 4), byte 3
// MaxWord; then UTF-16LE units. Units U+F000 to U+F0FF are actions: a key
// (the low byte as scan code), and in U+F0F0 to U+F0FF a mouse press, move
// or release at a point made of the low bits. Other units are typed in
// runs of up to three (an input-method result or a paste).
#include <cstddef>
#include <cstdint>
#include <string>

#include "EngineTestRenderer.h"
#include "KByteOrder.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "ui/KRichEditor.h"
#include "ui/KRichEditorInput.h"
#include "ui/KWindowManager.h"

namespace {

EngineTestRenderer* FuzzRichTextRenderer() {
    static EngineTestRenderer renderer;
    return &renderer;
}

void FuzzRichTextCheck(const KRichEditorInput& input) {
    const int32_t count = input.GetCharCount();
    if (input.m_vecColorChars.Count() != count) __builtin_trap();
    const int32_t rows = input.m_vecRowHead.Count();
    if (rows < 1 || input.m_vecRowEnd.Count() != rows) __builtin_trap();
    for (int32_t r = 0; r < rows; ++r)
        if (input.m_vecRowHead[r] > input.m_vecRowEnd[r] || input.m_vecRowEnd[r] > count) __builtin_trap();
    if (input.GetCursorIndex() < 0 || input.GetCursorIndex() > count) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    KWindowManager::Instance()->Init();
    FuzzRichTextRenderer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    FuzzRichTextRenderer()->m_fCharWidth = float(data[0] & 31);
    std::u16string units;
    for (size_t i = 4; i + 1 < size; i += 2) units += static_cast<char16_t>(LoadLe16(data + i));

    auto* input = static_cast<KRichEditorInput*>(KObject::CreateObject(u"KRichEditorInput"));
    if (!input) return 0;
    input->m_nWidth = 300;
    input->m_nHeight = 100;
    input->InitWindow();
    input->m_wMaxLength = uint16_t(data[1] * 4);
    input->m_nMaxLine = data[2] & 15;
    input->m_bChatMode = (data[2] >> 4) & 1;
    input->m_nMaxWord = data[3];
    input->m_nMaxShowRow = 3;
    std::u16string typed;
    auto flush = [&]() {
        if (typed.empty()) return;
        input->OnChar(typed.c_str());
        typed.clear();
        FuzzRichTextCheck(*input);
    };
    for (char16_t unit : units) {
        if (unit >= 0xF000 && unit <= 0xF0FF) {
            flush();
            const KPoint point{int32_t(unit & 0x7) * 37 - 20, int32_t((unit >> 1) & 0x7) * 9 - 10};
            if (unit >= 0xF0F0 && unit < 0xF0F5) input->OnLButtonDown(KPoint{0, 0}, point);
            else if (unit >= 0xF0F5 && unit < 0xF0FA) input->OnMouseMove(KPoint{0, 0}, point, 0, 0);
            else if (unit >= 0xF0FA) input->OnLButtonUp(KPoint{0, 0}, point);
            else input->OnKey(uint8_t(unit));
            FuzzRichTextCheck(*input);
            continue;
        }
        if (unit == 0) continue;
        typed += unit;
        if (typed.size() == 3) flush();
    }
    flush();
    input->SetColorToSelectedWords(KColor{255, 200, 128, 40});
    input->SetBrightnessToSelectedWords(units.size() % 3);
    input->SetDefaultContent(KBasicString(units.substr(0, 64).c_str()));
    FuzzRichTextCheck(*input);
    input->RenderWindow(KPoint{0, 0}, 0);
    input->Destroy();
    KObject::RoutineWork(11.0);

    auto* editor = static_cast<KRichEditor*>(KObject::CreateObject(u"KRichEditor"));
    if (!editor) return 0;
    editor->m_nWidth = data[1];
    editor->m_nHeight = 64;
    editor->m_wMaxLine = uint16_t(data[2]);
    editor->m_byShowRows = 4;
    editor->m_bMoneyRows = data[0] >> 7;
    std::u16string text;
    for (char16_t unit : units) {
        if (unit == 0) continue;
        if (unit == 0xF000) {
            editor->AddParagraph(KBasicString(text.c_str()), KColor{255, 255, 255, 255}, 0, 0);
            text.clear();
            continue;
        }
        text += unit;
    }
    editor->AddParagraph(KBasicString(text.c_str()), KColor{255, 255, 255, 255}, 0, 0);
    editor->SetCurrentPos(data[3]);
    editor->RenderWindow(KPoint{0, 0}, 1);
    editor->RefreshData();
    editor->Destroy();
    FuzzRichTextRenderer()->ClearCalls();
    KObject::RoutineWork(11.0);  // frees the destroyed input and editor
    return 0;
}
