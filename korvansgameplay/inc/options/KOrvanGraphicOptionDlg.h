#pragma once
// KOrvanGraphicOptionDlg: the graphic options (dialog kind 521): resolution,
// window mode and colour depth, the three quality presets or a custom mix,
// the renderer features, the two visible-range sliders and the brightness.
// It keeps a copy of every setting, shows it in its controls, applies
// changes to the engine, the renderer and the graphic manager and writes
// section GRAPHICOPTIONSAVE of "../Game/Option.ini" on OK.
//
// Controls by child position (42 children): 1 Default, 2 OK, 3 Cancel;
// preset boxes 6, 8, 10, 12 (IDs 0-3); combo boxes 14 resolution, 16 window
// mode, 18 texture filter, 20 colour depth (ID 3), 22 dynamic light,
// 24 shadow type; check boxes 26 shader, 28 occlusion, 30 specular light,
// 32 environment objects, 33 water, 34 dynamic lib-sib support, 35 walk
// optimisation; sliders 37 gamma, 39 dynamic-object range, 41 static-object
// range. A child missing or of another class is logged at load and left
// unbound.
//
// Slider moves and colour-depth changes act at once; the rest waits for OK.
// Cancel restores and re-applies the copy. Resolution and window mode are
// stored only: they take effect at the next start.
//
// A notice from an unknown sender or slider is logged and ignored.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Options.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KCheckBox;
class KComboBox;
class KSlider;

class KOrvanGraphicOptionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGraphicOptionDlg)
public:
    static constexpr uint16_t kKind = eDialog_GraphicOptionDlg;
    static constexpr int32_t kChildCount = 42;
    static constexpr const char16_t* kSection = u"GRAPHICOPTIONSAVE";
    static constexpr uint32_t kAnisotropicText = 2718;
    static constexpr uint32_t kRestartText = 2719;
    static constexpr int32_t kMinimumGamma = 30;
    enum EPreset { ePreset0 = 0, ePreset1 = 1, ePreset2 = 2, ePresetCustom = 3, ePresetCount = 4 };
    enum ECombo { eResolution = 0, eWindowMode, eTextureFilter, eColorDepth, eDynamicLight, eShadowType, eComboCount };
    enum ECheck {
        eShader = 0, eOcclusion, eSpecularLight, eEnvironmentObj, eWaterEffect, eDynamicLibSib, eWalkOptimization,
        eCheckCount
    };
    enum ESlider { eGamma = 0, eDynObjRange, eStaticObjRange, eSliderCount };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    using KDialogBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnOK() override;
    void OnCancel() override;

    // Sets the controls to a preset (only the low 16 bits count); 3 only
    // turns the custom box on.
    void RefreshSettings(int32_t preset);
    // Refills the resolution list from the graphic manager's modes ("w X h")
    // and selects the current size without notice.
    void RefreshResolutionSettings();
    // 1: apply the controls and write the option file; 0: show and re-apply
    // the copy.
    void SaveSetting(int32_t apply);
    // The brightness: below 30 raised to 30 (unless the graphic manager's
    // developer switch lifts it), the overlay's alpha from it, kept as the
    // graphic manager's byte.
    void UpdateGamma(int32_t value);
    void OnDefault();

    // The RESOLUTION value of a list entry: "1024 X 768" -> "1024 , 768".
    static KBasicString ResolutionValue(const KBasicString& entry);

    KButtonBase* m_pDefaultButton = nullptr;
    KButtonBase* m_pOKButton = nullptr;
    KButtonBase* m_pCancelButton = nullptr;
    KCheckBox* m_apPreset[ePresetCount] = {};
    KComboBox* m_apCombo[eComboCount] = {};
    KCheckBox* m_apCheck[eCheckCount] = {};
    KSlider* m_apSlider[eSliderCount] = {};

    // ---- the settings copy ----
    uint8_t m_byQuality = 3;
    uint8_t m_byResolution = 0;
    uint8_t m_byWindowMode = 0;
    uint8_t m_byColorDepth = 0;
    uint8_t m_byTextureFilter = 0;
    uint8_t m_byDynamicLight = 0;
    uint8_t m_byShadowType = 0;
    int32_t m_abCheck[eCheckCount] = {};  // shader, occlusion, specular, environment, water, lib-sib, walk
    float m_fDynObjVisibleRange = 1.0f;
    float m_fStaticObjVisibleRange = 1.0f;
    int32_t m_nGamma = 140;

private:
    uint8_t& ComboCopy(int32_t combo);
    void ApplyCombo(int32_t combo, int32_t value);
    void ApplyCheck(int32_t check, int32_t value);
    void WriteSettings();
    int32_t m_bRestoring = 0;
};
