#include "ui/KIME.h"

#include <algorithm>
#include <string>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"

IMPLEMENT_KRUNTIME_CLASS(KIME, KDialogBase, 0)

namespace {
constexpr KColor kIMEGrey{255, 200, 200, 200};  // 0xC8C8C8FF
constexpr KColor kIMEWhite{255, 255, 255, 255};

// An entry of the record up to its terminator or its end, whichever comes
// first: the record is filled elsewhere.
std::u16string IMECandidateText(const SIMECandidateList& list, int32_t index) {
    const char16_t* entry = list.aszEntry[index];
    size_t length = 0;
    while (length < size_t(SIMECandidateList::kEntryUnits) && entry[length]) ++length;
    return std::u16string(entry, length);
}

int32_t IMEMeasure(const char16_t* text, int32_t count) {
    return std::max(0, KWindowManager::MeasureText(text, count, KIME::kFontSize));
}
}  // namespace

void KIME::class_PropertiesSetup() {}

void KIME::Destroy() {
    m_strReading = KBasicString();
    m_strComposition = KBasicString();
    m_pCandidateList = nullptr;
    KDialogBase::Destroy();
}

void KIME::InitWindow() {
    m_bNeedKeyFocus = 0;
    m_bHandleKeyInputList = 0;
    m_bHidden = 0;  // shown from now on, without the show steps
}

void KIME::SetCandidateList(SIMECandidateList* list) {
    m_pCandidateList = list;
    if (list) list->bShown = 1;
}

void KIME::HideCandidateList() {
    if (m_pCandidateList) m_pCandidateList->bShown = 0;
}

void KIME::ClearText() {
    m_strReading = KBasicString();
    m_strComposition = KBasicString();
    HideCandidateList();
}

int32_t KIME::DrawnCandidateCount(const SIMECandidateList& list) {
    return std::max(0, std::min({list.nCount, list.nPageSize, SIMECandidateList::kMaxEntries}));
}

void KIME::DrawBack(float x, float y, float width, float height, float scaleX, uint8_t alpha) {
    KColor color = kIMEGrey;
    color.a = alpha;
    g_KRenderInterface->DrawTile(m_strBackPicture, 0.0f, 0.0f, x, y, width, height, scaleX, 1.0f, 0, &color, 0, 0,
                                 1);
}

void KIME::RenderWindow(const KPoint& origin, int32_t) {
    K_GUARD_BEGIN
    if (m_bHidden || !g_KRenderInterface) return;
    const int32_t px = origin.x + m_nX, py = origin.y + m_nY;
    int32_t cursorX = 0;
    if (!m_strComposition.IsEmpty()) {
        const int32_t length = m_strComposition.Length();
        const int32_t width = IMEMeasure(m_strComposition.c_str(), length);
        DrawBack(float(px), float(py), 1.0f, float(kFontSize), float(width), 255);
        g_KRenderInterface->DrawText(px, py, m_strComposition.c_str(), &kIMEGrey, 0, 0, kFontSize);
        const int32_t cursor = std::clamp(m_nCursorPos, 0, length);
        cursorX = IMEMeasure(m_strComposition.c_str(), cursor);
        if (cursor < length) {
            const char16_t one[2] = {m_strComposition[cursor], 0};
            g_KRenderInterface->DrawText(px + cursorX, py, one, &kIMEWhite, 0, 0, kFontSize);
        }
    }
    if (!m_strReading.IsEmpty()) {
        const int32_t width = IMEMeasure(m_strReading.c_str(), m_strReading.Length());
        const int32_t rx = px + cursorX + 10, ry = py - 24;
        DrawBack(float(rx), float(ry), 1.0f, float(kFontSize), float(width), 100);
        g_KRenderInterface->DrawText(rx, ry, m_strReading.c_str(), &kIMEGrey, 0, 0, kFontSize);
    }
    const SIMECandidateList* list = m_pCandidateList;
    if (list && list->bShown && list->nCount > 0) {
        const int32_t count = DrawnCandidateCount(*list);
        const int32_t page = std::clamp(list->nPageSize, 0, SIMECandidateList::kMaxEntries);
        int32_t screenWidth = 0, screenHeight = 0;
        GetScreenSize(screenWidth, screenHeight);
        int32_t x = px + cursorX + 10;
        if (x + kCandidateWidth + 4 >= screenWidth) x = screenWidth - kCandidateWidth - 4;
        int32_t y = py - page * kFontSize - 30;
        if (y < 0) y = 5;
        KColor back = kIMEGrey;
        back.a = 240;
        g_KRenderInterface->DrawTile(m_strBackPicture, 0.0f, 0.0f, float(x), float(y), float(kCandidateWidth),
                                     float(page * kFontSize), 1.0f, 1.0f, 0, &back, 0, 0, 1);
        for (int32_t i = 0; i < count; ++i) {
            const std::u16string text = IMECandidateText(*list, i);
            g_KRenderInterface->DrawText(x, y + kFontSize * i, text.c_str(),
                                         i == list->nSelection ? &kIMEWhite : &kIMEGrey, 0, 0, kFontSize);
        }
    }
    K_GUARD_END(u"KIME::RenderWindow")
}
