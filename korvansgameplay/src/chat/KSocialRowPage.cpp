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

void KSocialRowBase::OnIntoWindow() {
    m_bHover = 1;
    OnDirtyNotify();
}

void KSocialRowBase::OnLeaveWindow() {
    KWindowBase::OnLeaveWindow();
    m_bHover = 0;
    OnDirtyNotify();
}

void KSocialRowBase::RenderWithoutMarks(const KPoint& origin, int32_t mode) {
    social_wire::RenderWithoutMarks(*this, m_pHoverPic, m_pSelectPic, origin, mode);
}

void KSocialRowBase::RenderMarks(int32_t x, int32_t y, int32_t mode) {
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    for (KWindowBase* mark : {m_bHover ? m_pHoverPic : nullptr, m_bSelected ? m_pSelectPic : nullptr}) {
        if (!mark || !mark->m_pSpellTile) continue;
        mark->m_pSpellTile->DrawSpellTile(float(x), float(y), float(mark->m_nWidth), float(mark->m_nHeight), 1.0f, 1.0f,
                                          0, white, mode == 1 ? 1 : 0, mode == 1 ? -1 : 0, 1);
    }
}
