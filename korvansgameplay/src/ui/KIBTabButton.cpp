/*
 * A tab button that switches static text 0 as its state changes and draws its static texts itself.
 * SetButtonDefaultState and the two mouse handlers call the base class first and then set the
 * text; RenderStaticText later draws what they left.
 */
#include "ui/KIBTabButton.h"

#include "core/KException.h"
#include "render/KRenderInterface.h"

IMPLEMENT_KRUNTIME_CLASS(KIBTabButton, KTabButton, 0)

void KIBTabButton::class_PropertiesSetup() {}

void KIBTabButton::SetButtonDefaultState(int32_t state) {
    K_GUARD_BEGIN
    KTabButton::SetButtonDefaultState(state);
    // A state not listed here leaves the text as it is.
    switch (state) {
    case eButtonState_Normal: SetStaticText(kNormal, 0); break;
    case eButtonState_Pressed: SetStaticText(kSelected, 0); break;
    case eButtonState_Disabled: SetStaticText(kDisabled, 0); break;
    case eButtonState_Hover: SetStaticText(kHover, 0); break;
    default: break;
    }
    K_GUARD_END(u"KIBTabButton::SetButtonDefaultState")
}

void KIBTabButton::OnIntoWindow() {
    K_GUARD_BEGIN
    KTabButton::OnIntoWindow();
    SetStaticText(kHover, 0);
    K_GUARD_END(u"KIBTabButton::OnIntoWindow")
}

void KIBTabButton::OnLeaveWindow() {
    K_GUARD_BEGIN
    KTabButton::OnLeaveWindow();
    // The state is read after the base handler, so a change made there is taken into account. Only
    // the normal and pressed states replace the hover text.
    if (m_nButtonState == eButtonState_Normal)
        SetStaticText(kNormal, 0);
    else if (m_nButtonState == eButtonState_Pressed)
        SetStaticText(kSelected, 0);
    K_GUARD_END(u"KIBTabButton::OnLeaveWindow")
}

// Mode 1 always draws. The other modes draw only while the button is not cached.
void KIBTabButton::RenderStaticText(const KPoint& origin, int32_t mode, int32_t, int32_t) {
    K_GUARD_BEGIN
    if (mode != 1 && m_bCached) return;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    for (int32_t i = 0; i < m_vecStaticText.Count(); ++i) {
        SStaticText* text = m_vecStaticText[i];
        // A null entry ends the loop, whereas a hidden or empty text is only skipped.
        if (!text) break;
        if (!text->m_bShow || text->m_strText.IsEmpty()) continue;
        KColor color = text->m_Color;
        // The alpha is set on a local copy, so fading the window leaves the stored colour
        // unchanged.
        color.a = GetAlphaLevel(1);
        renderer->DrawText(origin.x + text->m_nX, origin.y + text->m_nY, text->m_strText.c_str(), &color,
                           int32_t(text->m_byEffect), mode == 1 ? 1 : 0, 13);
    }
    K_GUARD_END(u"KIBTabButton::RenderStaticText")
}
