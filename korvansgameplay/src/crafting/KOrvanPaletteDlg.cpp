#include "crafting/KOrvanPaletteDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanPaletteDlg, KDialogBase, 0)

void KOrvanPaletteDlg::class_PropertiesSetup() {}

void KOrvanPaletteDlg::PreviewColor(uint32_t colour) {
    m_dwCurrentColor = colour;
    if (m_pfnPreview) m_pfnPreview(m_pPreviewOwner, colour);
}

void KOrvanPaletteDlg::DecideColor(uint32_t colour) {
    m_dwCurrentColor = colour;
    if (m_pfnDecide) m_pfnDecide(m_pDecideOwner, colour);
}

void KOrvanPaletteDlg::CancelColor() {
    m_dwCurrentColor = m_dwOriginalColor;
    if (m_pfnCancel) m_pfnCancel(m_pCancelOwner);
}

void KOrvanPaletteDlg::OnCancel() {
    CancelColor();
    ShowWindow(1, 0);
}
