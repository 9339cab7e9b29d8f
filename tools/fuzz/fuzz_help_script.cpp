// Help pages are data: any UTF-16 script must lay out in the game's
// text-image viewer (text, "<BR>", FONT and IMG tags, wrapping) without an
// out-of-bounds access or an endless loop, whatever the widths.
//
// Input: byte 0 the character width (0 to 31 px), byte 1 the viewer width
// (x 2 px), then UTF-16LE units.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "KByteOrder.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KObject.h"
#include "ui/KOrvanTextImageViewer.h"
#include "ui/KWindowManager.h"

namespace {

EngineTestRenderer* FuzzHelpScriptRenderer() {
    static EngineTestRenderer renderer;
    return &renderer;
}

void FuzzHelpScriptPlant(const char* folder) {
    const std::vector<std::u16string> seeds = {
        u"A<FONT_SIZE=16>B</FONT>C<BR>two<br><br>",
        u"<FONT_COLOR=R255G0B16_SIZE=20>long text that wraps over lines</FONT><IMG_SRC=SYS.042_WIDTH=40_HEIGHT=20_LEFTSPACE=4>",
        u"<IMG_SRC=A.B<FONT_SIZE=15>x</IMG><_<>><FONT_a_b_c_d_e_f_g_h_i_j>",
    };
    int n = 0;
    for (const std::u16string& seed : seeds) {
        std::string bytes = {char(10), char(60)};
        for (char16_t unit : seed) {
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    KObject::SystemStaticInit();
    CClassPropertiesRiri::Instance()->Init();
    KWindowManager::Instance()->Init();
    FuzzHelpScriptRenderer();
    if (argc && argv && *argc == 2) FuzzHelpScriptPlant((*argv)[1]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    FuzzHelpScriptRenderer()->m_fCharWidth = float(data[0] & 31);
    std::u16string units;
    for (size_t i = 2; i + 1 < size; i += 2) units += static_cast<char16_t>(LoadLe16(data + i));
    auto* viewer = static_cast<KOrvanTextImageViewer*>(KObject::CreateObject(u"KOrvanTextImageViewer"));
    if (!viewer) return 0;
    viewer->m_nWidth = int32_t(data[1]) * 2;
    viewer->m_nHeight = 200;
    viewer->InitWindow();
    viewer->ParseHelpScript_AddWindow(KBasicString(std::u16string_view(units).substr(0, 4000)));
    // A page always ends with a line, and every placed window is in a line.
    if (viewer->m_vecLines.Count() < 1) __builtin_trap();
    for (KViewerLine* line : viewer->m_vecLines)
        if (!line || line->GetTotalWidth() < 0) __builtin_trap();
    viewer->Destroy();
    KObject::RoutineWork(11.0);  // frees the destroyed viewer, its lines and labels
    return 0;
}
