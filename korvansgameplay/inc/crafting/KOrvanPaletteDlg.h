#pragma once
// KOrvanPaletteDlg (dialog kind 524): the colour palette. The least form
// the character creation uses: the colour it opened with, the current
// colour, and the owner's preview, decide and cancel callbacks (the palette
// calls preview while the player tries a colour, decide on confirmation,
// cancel on cancel). Its colour field and buttons come with its feature.
#include <cstdint>

#include "base/OrvansDialogKinds_Crafting.h"
#include "ui/KDialogBase.h"

class KOrvanPaletteDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanPaletteDlg)
public:
    static constexpr uint16_t kKind = eDialog_PaletteDlg;
    using ColourCallback = void (*)(void* owner, uint32_t colour);
    using CancelCallback = void (*)(void* owner);

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }

    void SetOriginalColor(uint32_t colour) { m_dwOriginalColor = colour; }
    uint32_t GetOriginalColor() const { return m_dwOriginalColor; }
    void SetPreviewCallback(void* owner, ColourCallback callback) {
        m_pPreviewOwner = owner;
        m_pfnPreview = callback;
    }
    void SetDecideCallback(void* owner, ColourCallback callback) {
        m_pDecideOwner = owner;
        m_pfnDecide = callback;
    }
    void SetCancelCallback(void* owner, CancelCallback callback) {
        m_pCancelOwner = owner;
        m_pfnCancel = callback;
    }
    // The player tries a colour / confirms / cancels.
    void PreviewColor(uint32_t colour);
    void DecideColor(uint32_t colour);
    void CancelColor();
    // Escape cancels: the owner puts the colour it opened with back, and
    // the palette closes.
    void OnCancel() override;

    uint32_t m_dwOriginalColor = 0;
    uint32_t m_dwCurrentColor = 0;
    void* m_pPreviewOwner = nullptr;
    ColourCallback m_pfnPreview = nullptr;
    void* m_pDecideOwner = nullptr;
    ColourCallback m_pfnDecide = nullptr;
    void* m_pCancelOwner = nullptr;
    CancelCallback m_pfnCancel = nullptr;
};
