// Movie texts come from script files, which are outside input: any markup
// must parse, measure and draw through the typed-text string without an
// out-of-bounds access, a division by zero or a broken invariant, whatever
// the timings, the alignment and the screen size.
//
// Input: byte 0 the character width (0 to 31 px), byte 1 the screen width
// (x 8 px, 0 allowed), byte 2 flags (bit 0 fast, bit 1 wait for input, bit 2
// release after the third frame, bits 3-5 the alignment), byte 3 the reveal
// interval (x 0.01 s), byte 4 the frame time (x 0.01 s); then UTF-16LE
// units of the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "EngineTestRenderer.h"
#include "KByteOrder.h"
#include "core/KObject.h"
#include "render/KRenderInterface.h"
#include "script/HyperLinkString.h"

namespace {

class FuzzMovieTextRenderer : public EngineTestRenderer {
public:
    float GetFontHeight(int32_t size, uint32_t) override { return float(size); }
};

FuzzMovieTextRenderer* MovieTextRenderer() {
    static FuzzMovieTextRenderer renderer;
    return &renderer;
}

void CheckMovieText(const CHyperLinkString& s) {
    const int32_t count = s.GetCharCount();
    int32_t previousEnd = 0;
    for (int32_t i = 0; i < s.GetLineCount(); ++i) {
        const SHyperLinkLine& line = s.GetLine(i);
        if (line.m_nFirst != previousEnd || line.m_nEnd < line.m_nFirst || line.m_nEnd > count) __builtin_trap();
        previousEnd = line.m_nEnd;
    }
    if (s.m_nShown < 0 || s.m_nShown > count) __builtin_trap();
    for (int32_t i = 0; i < count; ++i)
        if (s.GetChar(i).m_byPhase > eHyperLinkChar_Gone || s.GetChar(i).m_szText[1] != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KObject::SystemStaticInit();
    g_KRenderInterface = MovieTextRenderer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    FuzzMovieTextRenderer* renderer = MovieTextRenderer();
    renderer->m_fCharWidth = float(data[0] & 31);
    renderer->ClearCalls();
    static KWindowRecord window;
    window.nWidth = int32_t(data[1]) * 8;
    window.nHeight = 600;
    g_pActiveWindowRecord = &window;
    std::u16string text;
    for (size_t i = 5; i + 1 < size; i += 2) text += static_cast<char16_t>(LoadLe16(data + i));

    CHyperLinkString s;
    s.m_bFast = data[2] & 1;
    s.m_bWaitInput = (data[2] >> 1) & 1;
    s.m_nAlignment = (data[2] >> 3) & 7;
    s.m_fShowInterval = float(data[3]) * 0.01f;
    s.m_fHideStagger = 0.05f;
    s.m_fFadeInTime = 0.3f;
    s.m_fKeepTime = 0.5f;
    s.m_fFadeOutTime = (data[2] & 0x40) ? 0.0f : 0.4f;
    s.m_nLineHeight = 20;
    s.SetString(KBasicString(text.c_str()));
    s.CalcStringWidth();
    CheckMovieText(s);
    const float dt = float(data[4]) * 0.01f;
    for (int frame = 0; frame < 12; ++frame) {
        s.DrawString(dt, 50, 500);
        if (frame == 3 && (data[2] & 4)) s.m_bReleased = 1;
        CheckMovieText(s);
        renderer->ClearCalls();
    }
    (void)s.IsOver();
    (void)s.IsWaitInput();
    g_pActiveWindowRecord = nullptr;
    return 0;
}
