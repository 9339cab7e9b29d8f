#pragma once
// KOrvanTimeBarDlg: the casting and working time bar (dialog kind 0x204,
// 516). BeginBar starts it with a type (0 and 1 the large skill bar, 2 and
// 3 the slim common bar; 1 and 3 run down), a common type (the slim fill's
// picture), a length in seconds and whether it counts the time itself;
// SetPassTime moves it; CloseBar holds its last picture (0.5 s after a
// finish, 1.0 s after a break) and fades it out over 0.5 s.
//
// Flows: 0 running, 1 held after CloseBar(0), 2 held after CloseBar(non-0),
// 3 fading, 4 idle. Children by order: fill, head, frame and a fourth.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Character.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"

class KOrvanTimeBarDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanTimeBarDlg)
public:
    static constexpr uint16_t kKind = eDialog_TimeBarDlg;
    enum EFlow : int32_t { eFlow_Running = 0, eFlow_HeldDone = 1, eFlow_HeldBroken = 2, eFlow_Fading = 3, eFlow_Idle = 4 };

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;

    void BeginBar(int32_t type, int32_t commonType, float length, int32_t selfCounting);
    void SetPassTime(float seconds) { m_fPassTime = seconds; }
    void CloseBar(int32_t flag);
    void RefreshPic();
    float GetPassTime() const { return m_fPassTime; }
    float GetBarLength() const { return m_fLength; }
    // The dialog 0x204 of the window manager, or null.
    static KOrvanTimeBarDlg* Find();

    int32_t m_bSelfCounting = 0;
    float m_fHold = 0.0f;
    float m_fPassTime = 0.3f;
    float m_fLength = 0.0f;
    int32_t m_eTimeBarType = 4;
    int32_t m_eTimeBarCommonType = 5;
    int32_t m_eTimeBarFlow = eFlow_Idle;
    KWindowBase* m_pFill = nullptr;
    KWindowBase* m_pHead = nullptr;
    KWindowBase* m_pFrame = nullptr;
    KWindowBase* m_pFourth = nullptr;

    // The layers of the last draw, for the read-back tests: each picture
    // with its place and size.
    struct SDrawnPic {
        KBasicString name;
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<SDrawnPic> m_vecDrawn;

    // The three layers drawn over the cached background at the bar's screen
    // place (x, y): the running fill with its head (flow 0), the held fill
    // (flow 1) and the completed picture (flow 1, types 0 and 2). Each checks
    // its own flow and type: a value it does not know is logged (error) and
    // answers false, and the bar then draws nothing more that frame.
    bool RenderProgress(int32_t x, int32_t y);
    bool RenderProgressStop(int32_t x, int32_t y);
    bool RenderStopNormal(int32_t x, int32_t y);

private:
    // The background into the cache; false for a type it does not know.
    bool RenderBGround(const KPoint& at);
    void DrawFill(int32_t x, int32_t y);
    void DrawChildPic(KWindowBase* child, int32_t x, int32_t y, int32_t w, int32_t h, const KColor& colour);
    bool TypeValid(const char16_t* unknown) const;
};
