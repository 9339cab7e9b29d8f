#pragma once
// The game's small buttons:
//   KPlusMinusButton, KArrowButton  picture buttons that also play the system
//       sound "ButtonPlus" (slot 56) or "ButtonArrow" (57) when pressed inside
//       a dialog while not disabled; the plus-minus button reads its command
//       and its picture by completion flag from its layout;
//   KMissionButton  a text button that can be dragged as a 32 x 32 picture.
// Layout words: KOrvanWords (ui/KTabButton.h).
#include <cstdint>

#include "core/KBasicString.h"
#include "ui/KButton.h"
#include "ui/KTextButton.h"

class KPlusMinusButton : public KButton {
    DECLARE_KRUNTIME_CLASS(KPlusMinusButton)
public:
    static constexpr int32_t kSound = 56;  // "ButtonPlus"

    void class_PropertiesSetup() override;
    void OnAction(const KPoint& origin, const KPoint& cursor) override;
    // The button's keys, then "Cmd", "CompleteFlag", "CompletePic", "InprogressPic".
    int XMLSetProperties(TiXmlElement* element) override;
};

class KArrowButton : public KButton {
    DECLARE_KRUNTIME_CLASS(KArrowButton)
public:
    static constexpr int32_t kSound = 57;  // "ButtonArrow"

    void class_PropertiesSetup() override;
    void OnAction(const KPoint& origin, const KPoint& cursor) override;
};

class KMissionButton : public KTextButton {
    DECLARE_KRUNTIME_CLASS(KMissionButton)
public:
    void class_PropertiesSetup() override;
    int32_t GetWindowKind() override { return eWindowKind_MissionButton; }
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    void OnLeaveWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void SetDragPic(const KBasicString& name, int32_t width, int32_t height);

    KBasicString m_strDragPic;
    int32_t m_nDragPicWidth = 0;
    int32_t m_nDragPicHeight = 0;
    int32_t m_nCompleteFlag = 3;
};
