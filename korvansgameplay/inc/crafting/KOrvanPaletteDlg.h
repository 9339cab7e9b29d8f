#pragma once
// KOrvanPaletteDlg (dialog kind 524): the shared colour picker. The opener
// hands it an owner, three callbacks (preview while the player tries a
// colour, decide on OK, cancel on every other way of closing) and the
// colour it started from. The player picks hue and saturation in the
// 128 x 128 area at window points (31..158, 38..165) and lightness with the
// slider; the window converts HSL to red, green and blue in single
// precision. Colours are 32-bit records, alpha in the low byte, then red,
// green and blue (0x302010FF: alpha 255, red 0x10, green 0x20, blue 0x30).
// docs/crafting.md ("The colour palette"). Main thread only.
#include <cstdint>
#include <memory>

#include "ui/KDialogBase.h"
#include "base/OrvansDialogKinds_Crafting_Palette.h"

class KButtonBase;
class KOrvanTipReferenceData;
class KSlider;

class KOrvanPaletteDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPaletteDlg)
public:
    static constexpr uint16_t kKind = eDialog_PaletteDlg;
    static constexpr uint32_t kNoColour = 255;  // alpha 255, black
    static constexpr int32_t kAreaLeft = 31, kAreaRight = 158, kAreaTop = 38, kAreaBottom = 165;
    using ColourCallback = void (*)(void* owner, uint32_t colour);
    using CancelCallback = void (*)(void* owner);

    KOrvanPaletteDlg();
    ~KOrvanPaletteDlg() noexcept override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    using KDialogBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    // Escape and every hide that is not OK: the cancel callback once, then
    // the window hides.
    void OnCancel() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void SetOriginalColor(uint32_t colour) { m_dwOriginalColor = colour; }
    uint32_t GetOriginalColor() const { return m_dwOriginalColor; }
    void SetPreviewCallback(void* owner, ColourCallback callback) {
        m_pOwner = owner;
        m_pfnPreview = callback;
    }
    void SetDecideCallback(void* owner, ColourCallback callback) {
        m_pOwner = owner;
        m_pfnDecide = callback;
    }
    void SetCancelCallback(void* owner, CancelCallback callback) {
        m_pOwner = owner;
        m_pfnCancel = callback;
    }
    // An opener that closes or goes away while the palette shows for it:
    // the palette hides first (a cancel), so no callback reaches a dead
    // owner later.
    void ReleaseOwner(void* owner);
    void* Owner() const { return m_pOwner; }

    // Converts hue, saturation and lightness into the current colour (alpha
    // kept) and gives it.
    uint32_t GetCurrentPaletteColor();
    void OnBtnPaletteOk();
    // Takes hue and saturation from a window-relative point.
    void PickAt(int32_t dx, int32_t dy);
    static bool InArea(int32_t dx, int32_t dy);
    // The top row (y 38) would give 256, one past the byte: it reads 255.
    static uint8_t SaturationAt(int32_t dy);
    static uint8_t HueAt(int32_t dx);
    static float HueToChannel(float p, float q, float t);
    // HSL (0-255 each) to the colour record, alpha from `alpha`.
    static uint32_t HslToColour(uint8_t hue, uint8_t saturation, uint8_t lightness, uint8_t alpha);

    // Ready-made colours the opener's tests use: preview, decide and cancel
    // as the player's actions would make them.
    void PreviewColor(uint32_t colour);
    void DecideColor(uint32_t colour);
    void CancelColor();

    uint32_t m_dwOriginalColor = kNoColour;
    uint32_t m_dwCurrentColor = kNoColour;
    int32_t m_bPicking = 0;
    int32_t m_bSliderMoved = 0;
    uint8_t m_byHue = 0, m_bySaturation = 0, m_byLightness = 127;
    KWindowBase* m_pChild0 = nullptr;
    KWindowBase* m_pChild1 = nullptr;
    KButtonBase* m_pOkButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
    KSlider* m_pSlider = nullptr;
    void* m_pOwner = nullptr;
    ColourCallback m_pfnPreview = nullptr;
    ColourCallback m_pfnDecide = nullptr;
    CancelCallback m_pfnCancel = nullptr;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;

private:
    void ForgetCallbacks();
};
