#pragma once
// The little games' pictures on the OpenGL device (SDL_VIDEODRIVER=offscreen):
//
//     LittleGameGL gl(1024, 768, {{255, 0, 0}, {0, 255, 0}}, 32);  // one column per colour
//     if (gl.NoDevice()) GTEST_SKIP() << gl.Why();
//     auto picture = gl.Picture(1, 32, 32);     // a window whose picture is column 1
//     std::vector<uint32_t> px = gl.Frame([&] { dialog->RenderWindow(KPoint{0, 0}, 0); });
//     EXPECT_EQ(gl.At(px, 40, 50), LittleGameGL::Rgb(0, 255, 0));
//
// Every named picture falls back to one test texture of coloured columns
// (`columnWidth` wide, 32 rows; rows may instead carry a ramp, see Ramp), so
// a piece drawn from column k shows colour k wherever it lands.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GfxDevice.h"
#include "RendererTestSupport.h"
#include "StreamTestSupport.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowBase.h"

class LittleGameGL {
public:
    struct SRgb {
        uint8_t r, g, b;
    };
    static constexpr int32_t kRows = 32;
    static constexpr const char16_t* kPictureName = u"LGTEST.STRIPES";

    // rampColumn >= 0: that column's red rises 8 per row (row r: 8 r + 7),
    // green and blue 0.
    LittleGameGL(int32_t width, int32_t height, std::vector<SRgb> columns, int32_t columnWidth, int32_t rampColumn = -1)
        : m_nWidth(width), m_nHeight(height), m_nColumnWidth(columnWidth) {
        m_pGL = std::make_unique<GLRendererFixture>(uint32_t(width), uint32_t(height), true);
        if (!m_pGL->Ready()) return;
        int32_t textureWidth = 1;
        while (textureWidth < columnWidth * int32_t(columns.size())) textureWidth *= 2;
        std::vector<uint8_t> texels;
        for (int32_t y = 0; y < kRows; ++y)
            for (int32_t x = 0; x < textureWidth; ++x) {
                const size_t column = size_t(x / columnWidth);
                SRgb c = column < columns.size() ? columns[column] : SRgb{0, 0, 0};
                if (int32_t(column) == rampColumn) c = SRgb{uint8_t(8 * y + 7), 0, 0};
                texels.insert(texels.end(), {c.b, c.g, c.r, 255});
            }
        m_pTexture = MakeTestTexture(textureWidth, kRows, texels);
        if (m_pTexture) m_pSprite = std::make_unique<SpriteFallbackScope>(m_pTexture, kPictureName);
    }
    ~LittleGameGL() {
        m_pSprite.reset();
        m_pGL.reset();
    }
    LittleGameGL(const LittleGameGL&) = delete;
    LittleGameGL& operator=(const LittleGameGL&) = delete;

    bool NoDevice() const { return m_pGL->NoDevice(); }
    bool Ready() const { return m_pGL->Ready() && m_pTexture; }
    std::string Why() const { return m_pTexture || !m_pGL->Ready() ? m_pGL->Why() : "no test texture"; }

    // A window of the size whose current picture is the column (cut from
    // its left edge, plus `inset` pixels).
    std::unique_ptr<KWindowBase> Picture(int32_t column, int32_t width, int32_t height, int32_t inset = 0) const {
        auto window = std::make_unique<KWindowBase>();
        window->m_nWidth = width;
        window->m_nHeight = height;
        Paint(window.get(), column, inset);
        return window;
    }
    // The window's current picture becomes the column.
    void Paint(KWindowBase* window, int32_t column, int32_t inset = 0) const {
        if (!window->m_pSpellTile) window->m_pSpellTile = new KSpellTileFun(window);
        window->m_pSpellTile->CutPicSetName(kPictureName);
        window->m_pSpellTile->CutPicX(float(column * m_nColumnWidth + inset));
        window->m_pSpellTile->CutPicY(0.0f);
        window->m_pSpellTile->CutPicWidth(float(window->m_nWidth));
        window->m_pSpellTile->CutPicHeight(float(window->m_nHeight));
    }
    // One frame: the back buffer cleared to black, the draw, read back
    // (A8R8G8B8, rows from the top).
    std::vector<uint32_t> Frame(const std::function<void()>& draw) {
        Platform::GfxDevice* device = m_pGL->Renderer().GetDevice();
        device->BeginScene();
        device->Clear(0, nullptr, Platform::GfxClear::Target | Platform::GfxClear::ZBuffer, 0xFF000000u, 1.0f, 0);
        draw();
        device->EndScene();
        return m_pGL->ReadBack();
    }
    static uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
    static uint32_t Rgb(const SRgb& c) { return Rgb(c.r, c.g, c.b); }
    // Red, green and blue at the point; 0xDEADBEEF outside the frame.
    uint32_t At(const std::vector<uint32_t>& px, int32_t x, int32_t y) const {
        if (px.size() != size_t(m_nWidth) * size_t(m_nHeight) || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
            return 0xDEADBEEFu;
        return px[size_t(y) * size_t(m_nWidth) + size_t(x)] & 0xFFFFFFu;
    }
    // Each channel within `tolerance` of the colour.
    bool Near(const std::vector<uint32_t>& px, int32_t x, int32_t y, uint32_t rgb, int tolerance = 6) const {
        const uint32_t p = At(px, x, y);
        if (p == 0xDEADBEEFu) return false;
        for (int shift : {16, 8, 0}) {
            const int d = int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF);
            if (d < -tolerance || d > tolerance) return false;
        }
        return true;
    }

private:
    int32_t m_nWidth, m_nHeight, m_nColumnWidth;
    std::unique_ptr<GLRendererFixture> m_pGL;
    KTexture* m_pTexture = nullptr;
    std::unique_ptr<SpriteFallbackScope> m_pSprite;
};

// A check of a pixel against a colour, with the place and what was there.
#define EXPECT_PIXEL_NEAR(gl, px, x, y, rgb)                                                            \
    EXPECT_TRUE((gl).Near((px), (x), (y), (rgb))) << "at (" << (x) << ", " << (y) << ") 0x" << std::hex \
                                                  << (gl).At((px), (x), (y)) << " not 0x" << (rgb) << std::dec
