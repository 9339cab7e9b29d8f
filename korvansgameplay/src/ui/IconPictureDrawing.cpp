#include "ui/IconPictureDrawing.h"

#include <utility>

#include "render/KRenderInterface.h"
#include "ui/KEdit.h"
#include "ui/KWindowManager.h"
#include "ui/KSpellTileFun.h"

void DrawIconAPicture(KSpellTileFun* tile, SIconAPicture& cache, float x, float y, int32_t width, int32_t height,
                      const KColor& color, int32_t alphaWrite, int32_t alphaRef) {
    if (!tile || tile->Count() == 0) return;
    SCutPicData* record = tile->AccessCutPic(0);
    if (!record || record->m_strPicName.IsEmpty()) return;
    if (cache.m_strSource != record->m_strPicName) {
        cache.m_strSource = record->m_strPicName;
        cache.m_strName = record->m_strPicName;
        cache.m_strName += u"A";
    }
    // The "A" name is swapped in for the draw and back: no copy per frame.
    std::swap(record->m_strPicName, cache.m_strName);
    tile->DrawSpellTile(0, x, y, float(width), float(height), 1.0f, 1.0f, 0, color, alphaWrite, alphaRef, 0);
    std::swap(record->m_strPicName, cache.m_strName);
}

void DrawIconCornerCount(const char16_t* text, float x, float y, int32_t width, int32_t height, const KColor& color) {
    if (!text || !*text || !g_KRenderInterface) return;
    constexpr int32_t kSize = 14;
    const int32_t textWidth = int32_t(g_KRenderInterface->CalcTextWidth(text, kSize, 0));
    g_KRenderInterface->DrawText(int32_t(x) + width - textWidth, int32_t(y) + height - 10, text, &color, int32_t(1), 1,
                                 kSize);
}

void DrawIconCornerCount(const KBasicString& text, float x, float y, int32_t width, int32_t height, const KColor& color) {
    DrawIconCornerCount(text.c_str(), x, y, width, height, color);
}

KBasicString SIconItemLink::MakeText(uint32_t itemId, uint16_t sourceIndex) {
    KBasicString text;
    if (sourceIndex)
        text.sprintf(u"\\I%uC%u\\", unsigned(itemId), unsigned(sourceIndex));
    else
        text.sprintf(u"\\I%u\\", unsigned(itemId));
    return text;
}

int32_t SIconItemLink::Send(const KBasicString& link) {
    s_strScratch = link;
    KWindowBase* focus = KWindowManager::GetFocus();
    if (!focus || !focus->IsKindOf(KRUNTIME_CLASS(KEdit)) || !focus->m_bEnable) return 0;
    auto* edit = static_cast<KEdit*>(focus);
    // One item link per line: a line that already holds one (the full form
    // a window's Shift-click put there just before, or a short one) takes
    // no second.
    const KBasicString held = edit->GetWindowText();
    const std::u16string_view text = held.View();
    if (text.find(u"\\T") != std::u16string_view::npos || text.find(u"\\I") != std::u16string_view::npos) return 0;
    edit->InsertWindowText(link);
    return 1;
}
