/*
 * Helpers that draw the extras of an item icon, namely a variant picture, a count in the corner
 * and small status letters, and that write item links into an edit box. The drawing functions keep
 * no state of their own; the variant picture relies on a cache that the caller holds from frame to
 * frame. For links, MakeText builds the text and Send puts a link into the focused edit.
 */
#include "ui/IconPictureDrawing.h"

#include "core/KException.h"

#include <utility>

#include "base/ItemPictureHooks.h"
#include "render/KRenderInterface.h"
#include "ui/KEdit.h"
#include "ui/KWindowManager.h"
#include "ui/KSpellTileFun.h"

void DrawIconAPicture(KSpellTileFun* tile, SIconAPicture& cache, float x, float y, int32_t width, int32_t height,
                      const KColor& color, int32_t alphaWrite, int32_t alphaRef) {
    if (!tile || tile->Count() == 0) return;
    SCutPicData* record = tile->AccessCutPic(0);
    if (!record || record->m_strPicName.IsEmpty()) return;
    // The variant name is the picture's own name plus "A", so "Sword" draws "SwordA". It is
    // rebuilt only when the tile's picture changes; otherwise the cached string is reused.
    if (cache.m_strSource != record->m_strPicName) {
        cache.m_strSource = record->m_strPicName;
        cache.m_strName = record->m_strPicName;
        cache.m_strName += u"A";
    }
    // The "A" name is swapped in for the draw and back: no copy per frame.
    std::swap(record->m_strPicName, cache.m_strName);
    tile->DrawSpellTile(0, x, y, float(width), float(height), 1.0f, 1.0f, 0, color, alphaWrite, alphaRef, 0);
    // Undoes the first swap, giving the tile its plain name and the cache its "A" name again. A
    // return placed between the two swaps would leave the names exchanged for the next frame.
    std::swap(record->m_strPicName, cache.m_strName);
}

void DrawIconCornerCount(const char16_t* text, float x, float y, int32_t width, int32_t height, const KColor& color) {
    if (!text || !*text || !g_KRenderInterface) return;
    constexpr int32_t kSize = 14;
    const int32_t textWidth = int32_t(g_KRenderInterface->CalcTextWidth(text, kSize, 0));
    // The text is right-aligned to the icon: with x 100, width 32 and a text 14 wide it starts at
    // 118. Vertically it starts 10 above the bottom edge.
    g_KRenderInterface->DrawText(int32_t(x) + width - textWidth, int32_t(y) + height - 10, text, &color, int32_t(1), 1,
                                 kSize);
}

void DrawIconCornerCount(const KBasicString& text, float x, float y, int32_t width, int32_t height, const KColor& color) {
    DrawIconCornerCount(text.c_str(), x, y, width, height, color);
}

void DrawIconItemInfoLetters(const SItemInfoLetters& letters, float x, float y, int32_t rowDy, bool bindRow) {
    if (!g_KRenderInterface) return;
    const KColor green(255, 0, 255, 0);
    const KColor red(255, 255, 0, 0);
    struct SLetter {
        bool on;
        const char16_t* text;
        int32_t dx, dy;
        const KColor* color;
    };
    // Each letter has a fixed cell, so it stays put when others are off: D is drawn at x + 24 even
    // if it is alone. The second row lies rowDy lower, and bindRow switches off V and N there but
    // not E.
    const SLetter row[] = {{letters.bUseLocked, u"U", 0, 0, &green},
                           {letters.bTicket, u"T", 8, 0, &green},
                           {letters.bUnbind, u"B", 16, 0, &green},
                           {letters.bIdentified, u"D", 24, 0, &green},
                           {letters.bEquipEmpty, u"E", 0, rowDy, &red},
                           {bindRow && letters.bEverUnbind, u"V", 8, rowDy, &green},
                           {bindRow && letters.bHasUID, u"N", 16, rowDy, &green}};
    for (const SLetter& letter : row)
        if (letter.on)
            g_KRenderInterface->DrawText(int32_t(x) + letter.dx, int32_t(y) + letter.dy, letter.text, letter.color,
                                         int32_t(1), 1, 12);
}

KBasicString SIconItemLink::MakeText(uint32_t itemId, uint16_t sourceIndex) {
    K_GUARD_BEGIN
    KBasicString text;
    // Item 120 from source 3 becomes \I120C3\, and source index 0 leaves the C part out, giving
    // \I120\.
    if (sourceIndex)
        text.sprintf(u"\\I%uC%u\\", unsigned(itemId), unsigned(sourceIndex));
    else
        text.sprintf(u"\\I%u\\", unsigned(itemId));
    return text;
    K_GUARD_END(u"SIconItemLink::MakeText")
}

// Returns 1 only when the link was inserted. The link is stored in s_strScratch in every case,
// even if no edit box can take it.
int32_t SIconItemLink::Send(const KBasicString& link) {
    K_GUARD_BEGIN
    s_strScratch = link;
    KWindowBase* focus = KWindowManager::GetFocus();
    if (!focus || !focus->IsKindOf(KRUNTIME_CLASS(KEdit)) || !focus->m_bEnable) return 0;
    // The cast relies on the IsKindOf test above; another kind of focused window has already
    // returned.
    auto* edit = static_cast<KEdit*>(focus);
    // One item link per line: a line that already holds one (the full form
    // a window's Shift-click put there just before, or a short one) takes
    // no second.
    const KBasicString held = edit->GetWindowText();
    const std::u16string_view text = held.View();
    if (text.find(u"\\T") != std::u16string_view::npos || text.find(u"\\I") != std::u16string_view::npos) return 0;
    edit->InsertWindowText(link);
    return 1;
    K_GUARD_END(u"SIconItemLink::Send")
}
