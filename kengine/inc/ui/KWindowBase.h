#pragma once
// KWindowBase: the base of every window and dialog of the UI toolkit.
//
// So far it carries what the engine's painters read of a window: its size,
// taken from the "Width" and "Height" attributes of the window's layout
// element. Layout loading, layers, focus and drawing come with the toolkit.
#include <cstdint>

#include "core/KObject.h"

class KWindowBase : public KObject {
    DECLARE_KRUNTIME_CLASS(KWindowBase)
public:
    KWindowBase() = default;
    ~KWindowBase() noexcept(false) override = default;

    void class_PropertiesSetup() override;

    int32_t m_nWidth = 0;   // pixels
    int32_t m_nHeight = 0;  // pixels
};
