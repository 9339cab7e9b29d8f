#pragma once
// The edit mode's second, small window (dialog 2069) and its camera menu.
//
// KOrvanFurnitureController2Dlg: children 0 the open button, 1 the close
// button, 2 the menu panel. Only the open button shows at first; open shows
// the close button and the menu, close hides them again. With the key
// focus it catches keys: Escape puts the chosen piece into storage and
// stops moving it (whether or not a piece is chosen), the digit keys 1-6
// and F1-F10 are swallowed, Up and Down while Alt is held.
//
// KFurnitureControllerMenu: six buttons (zoom in, zoom out, pan left, pan
// right, turn left, turn right) that drive the main player's controller as
// the mouse wheel (3600 a click) and the keys would. A pan or turn key is
// pressed on the click and released by TickWindow once the one press timer
// the four keys share passes 0.1 seconds: two keys held together both add
// each tick's time to it.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "ui/KDialogBase.h"
#include "base/OrvansDialogKinds_Guild_FurnitureController2.h"

class KButtonBase;
class KMainPlayerController;
class KOrvanTipReferenceData;

class KFurnitureControllerMenu : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KFurnitureControllerMenu)
public:
    static constexpr int32_t kButtons = 6;
    static constexpr int32_t kWheelDelta = 3600;
    static constexpr double kPressSeconds = 0.1;
    // The held keys in their release order.
    enum EHeld : int32_t { eHeld_PanLeft = 0, eHeld_PanRight, eHeld_RotateLeft, eHeld_RotateRight, eHeld_Count };

    KFurnitureControllerMenu();
    ~KFurnitureControllerMenu() override;
    void class_PropertiesSetup() override;
    void Destroy() override { KWindowBase::Destroy(); }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnShowWindow(int32_t shown) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void OnZoomIn(const KPoint& cursor);
    void OnZoomOut(const KPoint& cursor);
    void OnPanLeft();
    void OnPanRight();
    void OnRotateLeft();
    void OnRotateRight();

    // The main player's controller, or null (tests give their own).
    static KMainPlayerController* MainPlayerController();
    static inline KMainPlayerController* (*s_pfnController)() = &MainPlayerController;
    static KMainPlayerController* Controller();

    KButtonBase* m_apButton[kButtons] = {};
    int32_t m_abHeld[eHeld_Count] = {};
    double m_dPressTimer = 0.0;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;

private:
    // 1 when the handler of button k may act: shown, its button enabled, a controller.
    KMainPlayerController* Acting(int32_t button);
    void Press(int32_t held);
    static void SetKey(KMainPlayerController* controller, int32_t held, int32_t pressed);
};

class KOrvanFurnitureController2Dlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanFurnitureController2Dlg)
public:
    static constexpr uint16_t kKind = eDialog_FurnitureController2Dlg;
    static constexpr uint8_t kAltBit = 0x10;

    KOrvanFurnitureController2Dlg();
    ~KOrvanFurnitureController2Dlg() override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override { KDialogBase::Destroy(); }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override { KWindowBase::TickWindow(viewport, elapsed); }
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override { return KDialogBase::OnShowWindow(shown); }
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    static KOrvanFurnitureController2Dlg* Find();
    void OnOpen();
    void OnClose();

    KButtonBase* m_pOpen = nullptr;
    KButtonBase* m_pClose = nullptr;
    KFurnitureControllerMenu* m_pMenu = nullptr;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;
};
