#pragma once
// The plain buttons built on KButtonBase:
// - KButton: a picture button with a tip index; while the cursor rests on
//   it the tip manager asks its parent (then itself) for the tip of that
//   index.
// - KOKButton / KCancelButton: close their top-level dialog through OnOK /
//   OnCancel with system sound 54 / 55 (Cancel only when it has no click
//   sound of its own). Shown disabled they do only the button's action.
// - KSimpleButton: a KButtonBase under its own name.
//
// Main thread only.
#include <cstdint>

#include "ui/KButtonBase.h"

class KButton : public KButtonBase {
    DECLARE_KRUNTIME_CLASS(KButton)
public:
    static constexpr int32_t kOKSound = 54;
    static constexpr int32_t kCancelSound = 55;

    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    int OnLoseCapture() override;
    virtual void OnButtonExtra() {}

    int32_t m_nTipIndex = -1;  // "TipIndex"
};

class KOKButton : public KButton {
    DECLARE_KRUNTIME_CLASS(KOKButton)
public:
    void class_PropertiesSetup() override;
    void OnAction(const KPoint& origin, const KPoint& cursor) override;
};

class KCancelButton : public KButton {
    DECLARE_KRUNTIME_CLASS(KCancelButton)
public:
    void class_PropertiesSetup() override;
    void OnAction(const KPoint& origin, const KPoint& cursor) override;
};

class KSimpleButton : public KButtonBase {
    DECLARE_KRUNTIME_CLASS(KSimpleButton)
public:
    void class_PropertiesSetup() override;
};
