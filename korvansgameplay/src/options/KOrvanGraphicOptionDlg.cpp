/*
 * Runs the graphics options dialog by keeping three sets of values in step: the controls, the
 * dialog's own copies of the accepted settings, and the live engine, renderer and graphics
 * manager. InitWindow binds the controls and fills the copies from the running values.
 * SaveSetting(0) pushes the copies out to the controls, while SaveSetting(1) takes changed
 * controls into the copies, applies them and has WriteSettings store them. A preset writes only to
 * the controls, but moving a range or brightness slider acts at once, and that is what Cancel has
 * to undo.
 */
#include "options/KOrvanGraphicOptionDlg.h"

#include <cmath>
#include <type_traits>

#include "chat/KOrvanCenterInfoDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "engine/KEngine.h"
#include "files/KOptionConfig.h"
#include "files/KSystemConfig.h"
#include "options/KGraphicManager.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KComboBox.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSlider.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGraphicOptionDlg, KDialogBase, 0)

void KOrvanGraphicOptionDlg::class_PropertiesSetup() {}

namespace {
// Places in the dialog's child list, so they depend on the child order of the layout. Entry i
// fills slot i of the matching control array: each table must follow the order of its enum and
// hold at least as many entries as the count given to bind.
constexpr int32_t kGraphicPresetPosition[4] = {6, 8, 10, 12};
constexpr int32_t kGraphicComboPosition[6] = {14, 16, 18, 20, 22, 24};
constexpr int32_t kGraphicCheckPosition[7] = {26, 28, 30, 32, 33, 34, 35};
constexpr int32_t kGraphicSliderPosition[3] = {37, 39, 41};
constexpr int32_t kGraphicAnisotropicSupport = 2;

// Per preset 0-2: colour depth, texture filter, shadow type, dynamic light
// entries; shader, specular, environment, occlusion, water; the two ranges.
struct SGraphicPreset {
    // List positions, not values: colorDepth 1 is the entry that WriteSettings stores as "16".
    int32_t colorDepth, textureFilter, shadowType, dynamicLight;
    int32_t shader, specular, environment, occlusion, water;
    // In slider steps, which are hundredths of the engine's range: 50 stands for 0.5. Both range
    // sliders get this number.
    int32_t range;
};
// The row number is the preset number. The custom preset has no row, so RefreshSettings reads this
// table only below ePresetCustom.
constexpr SGraphicPreset kGraphicPresets[3] = {
    {0, 4, 2, 1, 1, 1, 1, 1, 1, 100},
    {0, 2, 1, 0, 0, 0, 1, 0, 0, 50},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Returns null when the index is past the end, the child is null or it is of another class. The
// class test has to come before the static_cast, which checks nothing at run time. A negative
// index is not tested for, so callers must pass zero or more.
template <class T>
T* GraphicChild(KWindowBase* parent, int32_t index, KRuntimeClass* kind) {
    if (index >= parent->m_vecChild.Count()) return nullptr;
    KWindowBase* child = parent->m_vecChild[index];
    return child && child->IsKindOf(kind) ? static_cast<T*>(child) : nullptr;
}

// The format must hold exactly one 32-bit integer conversion, because one int32_t is always
// passed.
void GraphicLog(const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, format, value);
}

// Sets one value under this dialog's section. WriteSettings calls SaveOptionFile once, after the
// last of them.
void GraphicWrite(const char16_t* key, const KBasicString& value) {
    KOptionConfig::Instance()->SetVarValue(KBasicString(KOrvanGraphicOptionDlg::kSection), KBasicString(key), value);
}

void GraphicWriteInt(const char16_t* key, int32_t value) {
    KBasicString text;
    text.sprintf(u"%d", value);
    GraphicWrite(key, text);
}

void GraphicWriteRange(const char16_t* key, float value) {
    KBasicString text;
    text.sprintf(u"%f", double(value));
    GraphicWrite(key, text);
}
}  // namespace

// Turns the text of a list entry into the stored form: "1024 X 768" becomes "1024 , 768", the same
// shape WriteSettings builds when it has no entry to read. Only a capital X is replaced, so this
// depends on the format used in RefreshResolutionSettings.
KBasicString KOrvanGraphicOptionDlg::ResolutionValue(const KBasicString& entry) {
    K_GUARD_BEGIN
    std::u16string text(entry.c_str());
    for (char16_t& c : text)
        if (c == u'X') c = u',';
    return KBasicString(text.c_str());
    K_GUARD_END(u"KOrvanGraphicOptionDlg::ResolutionValue")
}

// Returns a reference so that SaveSetting can compare and assign through the same call. The copies
// are single bytes, so a list position must stay below 256. Any index without a case of its own
// lands on the shadow type.
uint8_t& KOrvanGraphicOptionDlg::ComboCopy(int32_t combo) {
    switch (combo) {
    case eResolution: return m_byResolution;
    case eWindowMode: return m_byWindowMode;
    case eTextureFilter: return m_byTextureFilter;
    case eColorDepth: return m_byColorDepth;
    case eDynamicLight: return m_byDynamicLight;
    default: return m_byShadowType;
    }
}

// The order matters: controls are bound first, then the resolution list and the extra filter entry
// are added, then the copies are read, and only then does SaveSetting(0) select entries, which
// must already be listed.
void KOrvanGraphicOptionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pDefaultButton = GraphicChild<KButtonBase>(this, 1, KRUNTIME_CLASS(KButtonBase));
    m_pOKButton = GraphicChild<KButtonBase>(this, 2, KRUNTIME_CLASS(KButtonBase));
    m_pCancelButton = GraphicChild<KButtonBase>(this, 3, KRUNTIME_CLASS(KButtonBase));
    // A slot stays null when its child is missing or of the wrong class. That is logged but does
    // not stop the dialog, so code that uses a slot has to test it first.
    auto bind = [this](auto** slots, const int32_t* positions, int32_t count, KRuntimeClass* kind) {
        for (int32_t i = 0; i < count; ++i) {
            using T = std::remove_pointer_t<std::remove_reference_t<decltype(*slots)>>;
            slots[i] = GraphicChild<T>(this, positions[i], kind);
            if (!slots[i])
                GraphicLog(u"KOrvanGraphicOptionDlg::InitWindow() layout child %d missing or of another class\n",
                           positions[i]);
        }
    };
    bind(m_apPreset, kGraphicPresetPosition, ePresetCount, KRUNTIME_CLASS(KCheckBox));
    bind(m_apCombo, kGraphicComboPosition, eComboCount, KRUNTIME_CLASS(KComboBox));
    bind(m_apCheck, kGraphicCheckPosition, eCheckCount, KRUNTIME_CLASS(KCheckBox));
    bind(m_apSlider, kGraphicSliderPosition, eSliderCount, KRUNTIME_CLASS(KSlider));
    // The handler keeps a plain pointer to this dialog, so it must not be called after the dialog
    // is gone.
    if (m_pDefaultButton)
        m_pDefaultButton->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnDefault(); };

    KGraphicManager* graphics = KGraphicManager::Instance();
    // Must run before the selection is read back below, since it fills the list and selects the
    // running size.
    RefreshResolutionSettings();
    m_byResolution = 0;
    // The first mode of the running size wins. Without a match the copy stays 0, the first entry,
    // unless the next step finds the extra window size.
    for (int32_t i = 0; i < graphics->m_vecSupportMode.Count(); ++i)
        if (graphics->m_vecSupportMode[i].wWidth == graphics->m_nWidth &&
            graphics->m_vecSupportMode[i].wHeight == graphics->m_nHeight) {
            m_byResolution = uint8_t(i);
            break;
        }
    // With 12 modes, a window size that is not among them becomes entry 12. The selection is then
    // 12, not below the mode count, and is taken as the copy. The limit of 256 is there because
    // the copy is one byte.
    if (KComboBox* combo = m_apCombo[eResolution];
        combo && combo->GetCurSel() >= graphics->m_vecSupportMode.Count() && combo->GetCurSel() < 256)
        m_byResolution = uint8_t(combo->GetCurSel());  // the running window size, listed after the modes
    KRenderInterface* renderer = g_KRenderInterface;
    // The entry goes at the end, so the positions of the other filters do not shift. It is added
    // even if no text could be fetched, which keeps its position selectable.
    if (renderer && renderer->IsSupport(kGraphicAnisotropicSupport) && m_apCombo[eTextureFilter]) {
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(kAnisotropicText, text);
        m_apCombo[eTextureFilter]->AddString(text);
    }

    // Where the engine or renderer exists, its running value wins over the one held by the
    // graphics manager. The check box copies and the ranges have no such second source and stay
    // untouched without an engine.
    KEngine* engine = g_pKEngine;
    m_byQuality = graphics->m_byGraphicQuality;
    m_byWindowMode = uint8_t(graphics->m_bWindowed ? 1 : 0);
    m_byColorDepth = uint8_t(engine ? engine->m_nColorDepth : graphics->m_bColor16);
    m_byTextureFilter = renderer ? renderer->GetTextureFilter() : graphics->m_byTextureFilter;
    m_byDynamicLight = uint8_t(engine ? engine->m_bDynamicLight : graphics->m_bDynamicLight);
    m_byShadowType = uint8_t(engine ? engine->m_nShadowType : graphics->m_byShadowType);
    if (engine) {
        // Reduced to 0 or 1 because SaveSetting compares this copy with a box state of 0 or 1.
        m_abCheck[eShader] = engine->m_bEffect ? 1 : 0;
        m_abCheck[eOcclusion] = engine->m_bOcclusion;
        m_abCheck[eSpecularLight] = engine->m_bSpecularLight;
        m_abCheck[eEnvironmentObj] = engine->m_bEnvironmentObj;
        m_abCheck[eWaterEffect] = engine->m_bWaterEffect;
        m_abCheck[eDynamicLibSib] = engine->m_bDynamicLibSibSupport;
        m_abCheck[eWalkOptimization] = engine->m_bWalkOptimization;
        m_fDynObjVisibleRange = engine->m_fDynObjVisibleRange;
        m_fStaticObjVisibleRange = engine->m_fStaticObjVisibleRange;
    }
    m_nGamma = graphics->m_byBrightness;
    // Shows the copies in the controls. It has to come before the preset below, so that settings
    // no preset covers, such as the brightness, already match their copies.
    SaveSetting(0);
    // In this region the stored quality is enforced at start: the preset moves the controls, and
    // SaveSetting(1) applies and stores whatever now differs. With quality 1 and a running range
    // of 1.0, the slider goes from 100 to 50 and the engine gets 0.5. For the custom quality only
    // the preset boxes are set.
    if (KSystemConfig::LoadedRegionNo() == 4) {
        RefreshSettings(m_byQuality);
        SaveSetting(1);
    }
    K_GUARD_END(u"KOrvanGraphicOptionDlg::InitWindow")
}

// Rebuilds the list so that entry i is mode i of m_vecSupportMode. InitWindow relies on this when
// it uses a mode index as a list position.
void KOrvanGraphicOptionDlg::RefreshResolutionSettings() {
    K_GUARD_BEGIN
    KComboBox* combo = m_apCombo[eResolution];
    if (!combo) return;
    combo->ClearAllString();
    KGraphicManager* graphics = KGraphicManager::Instance();
    // Stays -1 while no mode has the running size. Outside windowed mode nothing is then added or
    // selected.
    int32_t current = -1;
    for (int32_t i = 0; i < graphics->m_vecSupportMode.Count(); ++i) {
        const SDisplayMode& mode = graphics->m_vecSupportMode[i];
        KBasicString text;
        // ResolutionValue and the stored setting depend on the capital X and the spaces around it.
        text.sprintf(u"%d X %d", int32_t(mode.wWidth), int32_t(mode.wHeight));
        combo->AddString(text);
        if (mode.wWidth == graphics->m_nWidth && mode.wHeight == graphics->m_nHeight) current = i;
    }
    // A window may run at a size the screen does not offer as a mode: it is
    // listed after the modes and shown, so the list never shows (and OK
    // never stores) another size than the running one.
    if (current < 0 && graphics->m_bWindowed && graphics->m_nWidth > 0 && graphics->m_nHeight > 0) {
        KBasicString text;
        text.sprintf(u"%d X %d", graphics->m_nWidth, graphics->m_nHeight);
        combo->AddString(text);
        current = combo->GetCount() - 1;
    }
    if (current >= 0) combo->SetCurSel(current, 0);
    K_GUARD_END(u"KOrvanGraphicOptionDlg::RefreshResolutionSettings")
}

// Moves controls only; the copies and the engine follow when SaveSetting(1) compares them. For the
// custom preset just the boxes change, so what the user has set by hand stays.
void KOrvanGraphicOptionDlg::RefreshSettings(int32_t preset) {
    K_GUARD_BEGIN
    const int32_t chosen = preset & 0xFFFF;
    // The mask leaves no negative numbers, so one test is enough: -1 becomes 65535 and is refused
    // here.
    if (chosen >= ePresetCount) {
        GraphicLog(u"KOrvanGraphicOptionDlg::RefreshSettings() preset %d unknown\n", chosen);
        return;
    }
    if (chosen < ePresetCustom) {
        const SGraphicPreset& p = kGraphicPresets[chosen];
        auto select = [this](int32_t combo, int32_t entry) {
            if (m_apCombo[combo]) m_apCombo[combo]->SetCurSel(entry, 1);  // an entry not listed is ignored
        };
        select(eColorDepth, p.colorDepth);
        select(eTextureFilter, p.textureFilter);
        select(eShadowType, p.shadowType);
        select(eDynamicLight, p.dynamicLight);
        auto check = [this](int32_t box, int32_t on) {
            if (m_apCheck[box]) m_apCheck[box]->SetCheck(on);
        };
        check(eShader, p.shader);
        check(eSpecularLight, p.specular);
        check(eEnvironmentObj, p.environment);
        check(eOcclusion, p.occlusion);
        check(eWaterEffect, p.water);
        if (m_apSlider[eDynObjRange]) m_apSlider[eDynObjRange]->SetPosition(p.range);
        if (m_apSlider[eStaticObjRange]) m_apSlider[eStaticObjRange]->SetPosition(p.range);
    }
    // Leaves exactly one box checked, if all are bound. It runs last, so should a setter above
    // notify the dialog and select the custom preset on the way, this loop still has the final
    // word.
    for (int32_t i = 0; i < ePresetCount; ++i)
        if (m_apPreset[i]) m_apPreset[i]->SetCheck(i == chosen ? 1 : 0);
    K_GUARD_END(u"KOrvanGraphicOptionDlg::RefreshSettings")
}

int KOrvanGraphicOptionDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t value = uint32_t(param);
    // Any change in a list turns the preset to custom. The parameter carries two numbers: when the
    // upper 16 bits are 3, the lower 16 are handed on as the display mode.
    if (command == KComboBox::kSelChangeCommand) {
        RefreshSettings(ePresetCustom);
        if ((value >> 16) == 3) KGraphicManager::Instance()->RetainSupportDisplayMode(int32_t(value & 0xFFFF));
        return 1;
    }
    if (command == 7) {
        // The preset number sits in the upper 16 bits, so values below 0x40000 give 0 to 3:
        // 0x20001 selects preset 2. The sign is tested on the full parameter, before the cut to 32
        // bits could hide it.
        if (param < 0 || value >= 0x40000) {
            GraphicLog(u"KOrvanGraphicOptionDlg::OnCommand() check box value %d out of range\n", int32_t(value));
            return 0;
        }
        RefreshSettings(int32_t(value >> 16));
        return 1;
    }
    return KDialogBase::OnCommand(command, param);
    K_GUARD_END(u"KOrvanGraphicOptionDlg::OnCommand")
}

// Acts while a slider is moved, writing to the engine or overlay but not to the copies. The copies
// thus still hold the accepted values that SaveSetting(0) puts back on Cancel.
void KOrvanGraphicOptionDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (sender && sender->GetWindowKind() == eWindowKind_ScrollBar) return;
    if (!sender || sender->GetWindowKind() != eWindowKind_Slider) {
        GraphicLog(u" KOrvanGraphicOptionDlg::OnScrollBarNotify() Kind Not Found!! pSender->GetWindowKind() = %d\n",
                   sender ? sender->GetWindowKind() : -1);
        return;
    }
    int32_t slider = -1;
    for (int32_t i = 0; i < eSliderCount; ++i)
        if (sender == m_apSlider[i]) slider = i;
    if (slider < 0) {
        GraphicLog(u"KOrvanGraphicOptionDlg::OnScrollBarNotify() Slider Not Found!! pSender = %x\n",
                   int32_t(reinterpret_cast<uintptr_t>(sender)));
        return;
    }
    // Applies to all three sliders, so changing the brightness also turns the preset to custom.
    RefreshSettings(ePresetCustom);
    KEngine* engine = g_pKEngine;
    switch (slider) {
    case eDynObjRange:
        // Position 50 gives a range of 0.5.
        if (engine) engine->m_fDynObjVisibleRange = float(position) * 0.01f;
        break;
    case eStaticObjRange:
        if (engine) engine->m_fStaticObjVisibleRange = float(position) * 0.01f;
        break;
    // The brightness slider is the one index left here, as unknown senders have already returned.
    default: UpdateGamma(position); break;
    }
    K_GUARD_END(u"KOrvanGraphicOptionDlg::OnScrollBarNotify")
}

// Shows brightness through an overlay whose alpha comes from the value. Without an overlay the
// value is still recorded. The lower limit changes only the local value, not m_nGamma or the
// slider, and the result is kept in one byte.
void KOrvanGraphicOptionDlg::UpdateGamma(int32_t value) {
    K_GUARD_BEGIN
    KGraphicManager* graphics = KGraphicManager::Instance();
    if (value < kMinimumGamma && !graphics->m_bLiftGammaLimit) value = kMinimumGamma;
    if (KBoardTransition* overlay = KGraphicManager::ObtainBrightnessOverlay()) {
        overlay->SetMaterial(0, 0, KBasicString(u"SYS.BLK"));
        overlay->SetFixedAlpha(KGraphicManager::OverlayAlpha(value));
    }
    graphics->m_byBrightness = uint8_t(value);
    K_GUARD_END(u"KOrvanGraphicOptionDlg::UpdateGamma")
}

// The two boxes set here are not part of any preset, so they need their own defaults before preset
// 1 sets the rest. Window mode, resolution and brightness stay as they are, and nothing is stored
// until OK.
void KOrvanGraphicOptionDlg::OnDefault() {
    K_GUARD_BEGIN
    if (m_apCheck[eDynamicLibSib]) m_apCheck[eDynamicLibSib]->SetCheck(0);
    if (m_apCheck[eWalkOptimization]) m_apCheck[eWalkOptimization]->SetCheck(1);
    RefreshSettings(ePreset1);
    K_GUARD_END(u"KOrvanGraphicOptionDlg::OnDefault")
}

// Called by SaveSetting after the copy has been updated. Window mode and resolution have no case,
// because they are stored for the next start instead.
void KOrvanGraphicOptionDlg::ApplyCombo(int32_t combo, int32_t value) {
    K_GUARD_BEGIN
    KEngine* engine = g_pKEngine;
    switch (combo) {
    case eColorDepth:
        if (engine) engine->m_nColorDepth = value;  // no device reset: the next window build uses it
        break;
    case eTextureFilter:
        if (g_KRenderInterface) g_KRenderInterface->SetTextureFilter(uint32_t(value));
        break;
    case eDynamicLight:
        if (engine) engine->m_bDynamicLight = value;
        break;
    case eShadowType:
        if (engine) engine->m_nShadowType = value;
        break;
    default: break;
    }
    K_GUARD_END(u"KOrvanGraphicOptionDlg::ApplyCombo")
}

void KOrvanGraphicOptionDlg::ApplyCheck(int32_t check, int32_t value) {
    K_GUARD_BEGIN
    KEngine* engine = g_pKEngine;
    // Without an engine nothing is switched, yet SaveSetting has already changed the copy, so the
    // choice is still stored.
    if (!engine) return;
    switch (check) {
    case eShader: {
        const KBasicString effect = value ? KBasicString(u"Glow") : engine->m_strNone;
        // The engine flag follows the renderer's answer, not the box: it is 0 if there is no
        // renderer or SetCurrentEffect returns 0.
        engine->m_bEffect = g_KRenderInterface && g_KRenderInterface->SetCurrentEffect(effect) != 0 ? 1 : 0;
        break;
    }
    case eOcclusion: engine->m_bOcclusion = value; break;
    case eSpecularLight: engine->m_bSpecularLight = value; break;
    case eEnvironmentObj: engine->m_bEnvironmentObj = value; break;
    case eWaterEffect: engine->m_bWaterEffect = value; break;
    case eDynamicLibSib: engine->m_bDynamicLibSibSupport = value; break;
    case eWalkOptimization: engine->m_bWalkOptimization = value; break;
    default: break;
    }
    K_GUARD_END(u"KOrvanGraphicOptionDlg::ApplyCheck")
}

// Zero goes from the copies to the controls and drops unsaved changes; any other value goes from
// the controls to the copies, the engine and the option file.
void KOrvanGraphicOptionDlg::SaveSetting(int32_t apply) {
    K_GUARD_BEGIN
    KEngine* engine = g_pKEngine;
    if (!apply) {
        for (int32_t combo = 0; combo < eComboCount; ++combo)
            if (m_apCombo[combo]) m_apCombo[combo]->SetCurSel(ComboCopy(combo), 1);
        for (int32_t check = 0; check < eCheckCount; ++check)
            if (m_apCheck[check]) m_apCheck[check]->SetCheck(m_abCheck[check]);
        // Rounded: a stored 0.7 is 69.99999 hundredths and must show as 70,
        // or every OK would shrink it.
        if (m_apSlider[eDynObjRange]) m_apSlider[eDynObjRange]->SetPosition(int32_t(std::lround(m_fDynObjVisibleRange * 100.0f)));
        if (m_apSlider[eStaticObjRange])
            m_apSlider[eStaticObjRange]->SetPosition(int32_t(std::lround(m_fStaticObjVisibleRange * 100.0f)));
        // Takes back what OnScrollBarNotify wrote to the engine while a slider was being moved.
        if (engine) {
            engine->m_fDynObjVisibleRange = m_fDynObjVisibleRange;
            engine->m_fStaticObjVisibleRange = m_fStaticObjVisibleRange;
        }
        if (m_apSlider[eGamma]) m_apSlider[eGamma]->SetPosition(m_nGamma);
        UpdateGamma(m_nGamma);
        for (int32_t i = 0; i < ePresetCount; ++i)
            if (m_apPreset[i]) m_apPreset[i]->SetCheck(i == m_byQuality ? 1 : 0);
        return;
    }

    // 1. The quality of the preset boxes.
    m_byQuality = ePresetCustom;
    // If none of the three preset boxes is checked, the quality stays custom.
    for (int32_t i = ePreset0; i < ePresetCustom; ++i)
        if (m_apPreset[i] && m_apPreset[i]->GetCheck()) {
            m_byQuality = uint8_t(i);
            break;
        }
    // 2. Colour depth, texture filter, dynamic light, shadow type.
    for (int32_t combo : {int32_t(eColorDepth), int32_t(eTextureFilter), int32_t(eDynamicLight), int32_t(eShadowType)}) {
        if (!m_apCombo[combo]) continue;
        const int32_t selected = m_apCombo[combo]->GetCurSel();
        // A negative selection means that nothing is selected, and the old setting is kept. An
        // unchanged one is skipped, so the renderer and engine are not set again for nothing.
        if (selected < 0 || selected == ComboCopy(combo)) continue;
        ComboCopy(combo) = uint8_t(selected);
        ApplyCombo(combo, selected);
    }
    // 3, 4. The shader and the switches.
    for (int32_t check = 0; check < eCheckCount; ++check) {
        if (!m_apCheck[check]) continue;
        const int32_t on = m_apCheck[check]->GetCheck() ? 1 : 0;
        if (on == m_abCheck[check]) continue;
        m_abCheck[check] = on;
        ApplyCheck(check, on);
    }
    // 5. The ranges.
    auto range = [engine](KSlider* slider, float& copy, float KEngine::*field) {
        if (!slider) return;
        const int32_t position = slider->GetValue();
        // Compared in slider steps, so a range of 0.504 shown as 50 keeps its exact value unless
        // the slider is really elsewhere. At position 80 the copy becomes 0.8.
        if (position == int32_t(std::lround(copy * 100.0f))) return;
        copy = float(position) * 0.01f;
        if (engine) engine->*field = copy;
    };
    range(m_apSlider[eDynObjRange], m_fDynObjVisibleRange, &KEngine::m_fDynObjVisibleRange);
    range(m_apSlider[eStaticObjRange], m_fStaticObjVisibleRange, &KEngine::m_fStaticObjVisibleRange);
    // 6. The brightness.
    if (m_apSlider[eGamma] && m_apSlider[eGamma]->GetValue() != m_nGamma) {
        m_nGamma = m_apSlider[eGamma]->GetValue();
        UpdateGamma(m_nGamma);
    }
    // 7. Window mode and resolution: stored, used at the next start.
    bool restart = false;
    // Entry 1 is windowed; entries above 1 are stored as 0.
    if (m_apCombo[eWindowMode] && m_apCombo[eWindowMode]->GetCurSel() >= 0 &&
        m_apCombo[eWindowMode]->GetCurSel() != m_byWindowMode) {
        m_byWindowMode = uint8_t(m_apCombo[eWindowMode]->GetCurSel() > 1 ? 0 : m_apCombo[eWindowMode]->GetCurSel());
        restart = true;
    }
    if (m_apCombo[eResolution] && m_apCombo[eResolution]->GetCurSel() >= 0 &&
        m_apCombo[eResolution]->GetCurSel() != m_byResolution) {
        m_byResolution = uint8_t(m_apCombo[eResolution]->GetCurSel());
        if (m_byWindowMode > 1) m_byWindowMode = 0;
        restart = true;
    }
    // The restart notice is optional: without the info dialog, the string manager or a text, the
    // settings are still written below.
    if (restart && KOrvansWindowManager::s_pCenterInfoDlg && CStringInfoManager::Exists()) {
        const KBasicString* text = nullptr;
        uint8_t messageType = 0;
        uint8_t centerType = 0;
        CStringInfoManager::Instance()->GetStringData_Info(kRestartText, text, messageType, centerType);
        if (text) KOrvansWindowManager::s_pCenterInfoDlg->ShowCenterInfo(*text, messageType);
    }
    // Runs on each apply, even when nothing has changed.
    WriteSettings();
    K_GUARD_END(u"KOrvanGraphicOptionDlg::SaveSetting")
}

// Writes the copies, not the controls, so SaveSetting must have updated them first. The resolution
// is the exception: its copy is just a list position, and the text comes from the list.
void KOrvanGraphicOptionDlg::WriteSettings() {
    K_GUARD_BEGIN
    KBasicString resolution;
    // A position past the end of the list falls back to the running size.
    if (m_apCombo[eResolution] && m_apCombo[eResolution]->GetCount() > m_byResolution) {
        KBasicString entry;
        m_apCombo[eResolution]->GetString(m_byResolution, entry);
        resolution = ResolutionValue(entry);
    } else {
        const KGraphicManager* graphics = KGraphicManager::Instance();
        resolution.sprintf(u"%d , %d", graphics->m_nWidth, graphics->m_nHeight);
    }
    GraphicWriteInt(u"GQUALITY", m_byQuality);
    GraphicWrite(u"RESOLUTION", resolution);
    GraphicWriteInt(u"WINDOWMODE", m_byWindowMode);
    GraphicWrite(u"COLORFORMAT", KBasicString(m_byColorDepth == 1 ? u"16" : u"32"));
    GraphicWriteInt(u"TEXFILTER", m_byTextureFilter);
    GraphicWriteInt(u"DYNAMICLIGHT", m_byDynamicLight);
    GraphicWriteInt(u"SHADOWTYPE", m_byShadowType);
    GraphicWriteInt(u"SHADER", m_abCheck[eShader]);
    GraphicWriteInt(u"SPECULARLIGHT", m_abCheck[eSpecularLight]);
    GraphicWriteInt(u"ENVIRONMENTOBJ", m_abCheck[eEnvironmentObj]);
    GraphicWriteInt(u"OCCLUSION", m_abCheck[eOcclusion]);
    GraphicWriteInt(u"WATEREFFECT", m_abCheck[eWaterEffect]);
    GraphicWriteInt(u"DYNAMICLIBSIBSUPPORT", m_abCheck[eDynamicLibSib]);
    GraphicWriteInt(u"WALKOPTIMIZATION", m_abCheck[eWalkOptimization]);
    GraphicWriteRange(u"DYNOBJVISIBLERANGE", m_fDynObjVisibleRange);
    GraphicWriteRange(u"STATICOBJVISIBLERANGE", m_fStaticObjVisibleRange);
    GraphicWriteInt(u"GAMMA", m_nGamma);
    // Comes after the last value, so one save covers them all.
    KOptionConfig::Instance()->SaveOptionFile();
    K_GUARD_END(u"KOrvanGraphicOptionDlg::WriteSettings")
}

// Hides the dialog first, then applies. The settings are saved even if there is no window manager
// to hide it.
void KOrvanGraphicOptionDlg::OnOK() {
    K_GUARD_BEGIN
    if (m_pOKButton) m_pOKButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    SaveSetting(1);
    K_GUARD_END(u"KOrvanGraphicOptionDlg::OnOK")
}

// The lists and boxes do not touch the engine before OK, but the sliders do, so SaveSetting(0)
// restores the ranges and brightness as well as the controls.
void KOrvanGraphicOptionDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCancelButton) m_pCancelButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    SaveSetting(0);
    K_GUARD_END(u"KOrvanGraphicOptionDlg::OnCancel")
}

// The sound is played only on showing; the base class decides the result.
int KOrvanGraphicOptionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanGraphicOptionDlg::OnShowWindow")
}

void KOrvanGraphicOptionDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);  // the dialog cache: back picture, children, texts
    K_GUARD_END(u"KOrvanGraphicOptionDlg::RenderWindow")
}
