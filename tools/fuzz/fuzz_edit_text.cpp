// Texts reach the edit box from the player, the clipboard, the input method
// and peers' chat lines: any UTF-16 must split and join as an item link, and
// type into an edit, without an out-of-bounds access or a stray exception.
// Typing a character that is no control unit on a line that holds a link
// must keep the link's 116 units.
//
// Input: byte 0 the switches and edit flags (bit 0 "ENABLEFORGENAME", 1
// "ENABLEEQUIPLOWERLEV", 2 raw text, 3 password, 4 history, 5 clear on
// input, bits 6-7 input type 0..3), byte 1 the cursor (a fraction of the
// line), then UTF-16LE units: the line up to the first 0 unit, then texts
// typed one after another, each ended by a 0 unit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "core/EngineFeatureSwitches.h"
#include "core/KObject.h"
#include "ui/KEdit.h"
#include "ui/KItemLinkText.h"
#include "ui/KWindowManager.h"
#include "KByteOrder.h"

namespace {

bool EditFuzzLinkData(const KBasicString& text, std::u16string& data) {
    KBasicString plain;
    SItemLinkSplitRecord record;
    if (KItemLinkText::Separate(text, plain, record) != KItemLinkText::kLinkDone) return false;
    data.assign(record.m_awPackData, SItemLinkSplitRecord::kPackedUnits);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    KWindowManager::Instance()->Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    SEngineFeatureSwitches switches;
    switches.bForgeName = (flags & 1) != 0;
    switches.bEquipLowerLevel = ((flags >> 1) & 1) != 0;
    SetEngineFeatureSwitches(switches);
    std::vector<std::u16string> parts(1);
    for (size_t i = 2; i + 1 < size; i += 2) {
        const char16_t unit = char16_t(LoadLe16(data + i));
        if (unit == 0)
            parts.emplace_back();
        else
            parts.back() += unit;
    }
    const KBasicString line(std::u16string_view(parts[0]).substr(0, 4095));

    // The split and join on their own, both ways.
    KBasicString plain, joined;
    SItemLinkSplitRecord record;
    if (KItemLinkText::Separate(line, plain, record) == KItemLinkText::kLinkDone) {
        // A join needs something behind the marker (a link cut right behind
        // its data has nothing, and is refused).
        const bool joinable = plain.Length() > KItemLinkText::FindMarker(plain) + KItemLinkText::kMarkerUnits;
        const int composed = KItemLinkText::Compose(plain, joined, record);
        if (composed != (joinable ? KItemLinkText::kLinkDone : KItemLinkText::kLinkBroken)) __builtin_trap();
        std::u16string after;
        if (joinable &&
            (!EditFuzzLinkData(joined, after) || after != std::u16string(record.m_awPackData, 116)))
            __builtin_trap();
    }
    KItemLinkText::Compose(line, joined, record);

    // The edit, typed into text by text.
    auto* edit = static_cast<KEdit*>(KObject::CreateObject(u"KEdit"));
    if (!edit) return 0;
    edit->m_nWidth = 120;
    edit->m_nHeight = 20;
    edit->InitWindow();
    edit->SetMaxLength(KEdit::kMaxLengthLimit);
    edit->m_bRawText = (flags >> 2) & 1;
    edit->SetPassword((flags >> 3) & 1);
    edit->SetHistory((flags >> 4) & 1);
    edit->m_bClearOnInput = (flags >> 5) & 1;
    edit->m_typeCharacter = (flags >> 6) & 3;
    edit->SetWindowText(line, int32_t(uint64_t(data[1]) * uint64_t(line.Length() + 1) / 256));
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty()) continue;
        std::u16string linkBefore, linkAfter;
        const bool linked = !edit->m_bRawText && !edit->m_bClearOnInput && parts[i][0] >= 32 &&
                            EditFuzzLinkData(edit->GetWindowText(), linkBefore);
        edit->OnChar(parts[i].substr(0, 4095).c_str());
        if (linked && (!EditFuzzLinkData(edit->GetWindowText(), linkAfter) || linkAfter != linkBefore))
            __builtin_trap();  // typing damaged the link
        edit->OnKey(uint8_t(parts[i][0]));
        edit->MoveEditCursorInPixel(int32_t(parts[i][0] % 200) - 20);
    }
    edit->RenderWindow(KPoint{0, 0}, 0);
    edit->Destroy();
    KObject::RoutineWork(11.0);  // frees the destroyed edit
    return 0;
}
