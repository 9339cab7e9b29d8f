// KSocialRowBase (chat/KSocialRowPage.h): a social page's row reading its
// index, binding its pictures and leaving the hover state.
#include "chat/KSocialRowPage.h"

void KSocialRowBase::ReadSubID(TiXmlElement* element, int32_t rows, const char16_t* outOfRange) {
    int32_t sub = 0;
    if (element && LayoutReadInt(element, "SubID", sub)) {
        if (sub >= 0 && sub < rows)
            m_wSubID = uint16_t(sub);
        else
            social_wire::Log(LOG_ERROR, outOfRange, sub);
    }
}

void KSocialRowBase::InitWindow() {
    KWindowBase::InitWindow();
    m_pHoverPic = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    m_pSelectPic = m_vecChild.Count() > 1 ? m_vecChild[1] : nullptr;
}

void KSocialRowBase::OnLeaveWindow() {
    KWindowBase::OnLeaveWindow();
    m_bHover = 0;
}
