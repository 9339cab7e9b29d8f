#pragma once
// KItemPicture: the item icon of item lists and item dialogs (shops,
// rewards, mail, storage grids, the put-an-item-in dialogs). One item
// picture with its count, an optional state mark (destroyed or heavily
// damaged equipment, forbidden), a hover frame and a selection frame; clicks
// go to the parent by index (0x70001 left, 0x70002 right, 0x70003 double,
// 0x70033 Shift click; index 255 sends nothing). Shift-click composes the
// item's link text as the accelerate picture does.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/IconPictureDrawing.h"
#include "ui/KPictureBase.h"

class KItemPicture : public KSimplePicture {
    DECLARE_KRUNTIME_CLASS(KItemPicture)
public:
    static constexpr int32_t kNoIndex = 255;
    enum EIconState : int32_t { eIcon_None = 0, eIcon_Destroy = 1, eIcon_HeavyDamage = 2, eIcon_Forbid = 3 };

    KItemPicture();
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override;
    void OnIntoWindow() override;
    int OnShowWindow(int32_t shown) override;

    // Each makes its hidden child picture only when it is missing.
    virtual void InitSelectPic();
    virtual void InitHoverPic();
    virtual void InitDestroyPic();
    virtual void InitDamagePic();

    void SetItemPic(const KBasicString& picture, uint16_t count);
    void SetItemIndex(int32_t index);
    void SetItemCount(uint16_t count);
    void SetItemMax(uint16_t maximum);
    void SetShowMouseHover(int32_t show);
    // 0 to 3; any other value is logged and taken as 0 (a layout may carry
    // anything).
    void SetShowIconState(int32_t state);
    void SetItemID(uint32_t id) { m_dwItemId = id; }
    // A right click lists what the picture's item can give (a blue box);
    // null: nothing is listed.
    static inline void (*s_pfnShowCanObtainItemData)(KWindowBase* picture, uint32_t itemId) = nullptr;
    int32_t SetMouseDownState(int32_t selected) { return m_bSelected = selected; }
    void SetCountStyle(int32_t style) { m_nCountStyle = style; }
    void SetShowZeroCount(int32_t show) { m_bShowZeroCount = show; }
    void SetCountColor(const KColor& color) { m_CountColor = color; }

    // "NONE" 0, "EquipDestroy" 1, "EquipHeavyDamage" 2, "Forbid" 3, else 4.
    static int32_t StringConvertToIconState(const KBasicString& word);
    // The number drawn for a count by style (empty: none).
    static KBasicString CountText(int32_t style, uint16_t count, uint16_t maximum, int32_t showZero);

    int32_t m_nIndex = kNoIndex;
    uint32_t m_dwItemId = 0;
    uint16_t m_wSourceIndex = 0;
    uint16_t m_wCount = 0;
    uint16_t m_wMax = 0;
    int32_t m_bShowMouseHover = 0;
    int32_t m_bSelected = 0;
    int32_t m_nIconState = eIcon_None;
    int32_t m_nCountStyle = 0;
    KColor m_CountColor{255, 255, 255, 255};
    int32_t m_bPressed = 0;
    int32_t m_bShowZeroCount = 0;
    KWindowBase* m_pDestroyPic = nullptr;
    KWindowBase* m_pDamagePic = nullptr;
    KWindowBase* m_pHoverPic = nullptr;
    KWindowBase* m_pSelectPic = nullptr;
    SIconAPicture m_APicture;  // the "A" form of the icon's picture (forbidden state)

private:
    KWindowBase* MakeStatePicture(const char16_t* picture, const SCutPicData* cut);
    void RenderItemCount(float x, float y);
    void SendCommand(uint32_t event);
};
