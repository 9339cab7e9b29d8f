// KSocialRowBase (chat/KSocialRowPage.h): a social page's row reading its
// index, binding its pictures and leaving the hover state.
#include "chat/KSocialRowPage.h"

#include "core/KException.h"

// Accepts 0 to rows - 1: with rows at 8, 7 is stored, while 8 and -1 are logged. m_wSubID keeps
// its earlier value when the element or the attribute is missing or the number is out of range.
// outOfRange is a format string that must take one int32_t.
void KSocialRowBase::ReadSubID(TiXmlElement* element, int32_t rows, const char16_t* outOfRange) {
    K_GUARD_BEGIN
    int32_t sub = 0;
    if (element && LayoutReadInt(element, "SubID", sub)) {
        if (sub >= 0 && sub < rows)
            m_wSubID = uint16_t(sub);
        else
            social_wire::Log(LOG_ERROR, outOfRange, sub);
    }
    K_GUARD_END(u"KSocialRowBase::ReadSubID")
}

void KSocialRowBase::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    // Bound by position: child 0 is the hover picture, child 1 the selection picture. Either may
    // be null, and RenderMarks skips it then.
    m_pHoverPic = m_vecChild.Count() > 0 ? m_vecChild[0] : nullptr;
    m_pSelectPic = m_vecChild.Count() > 1 ? m_vecChild[1] : nullptr;
    K_GUARD_END(u"KSocialRowBase::InitWindow")
}

void KSocialRowBase::OnIntoWindow() {
    K_GUARD_BEGIN
    m_bHover = 1;
    OnDirtyNotify();
    K_GUARD_END(u"KSocialRowBase::OnIntoWindow")
}

void KSocialRowBase::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    m_bHover = 0;
    OnDirtyNotify();
    K_GUARD_END(u"KSocialRowBase::OnLeaveWindow")
}

void KSocialRowBase::RenderWithoutMarks(const KPoint& origin, int32_t mode) {
    // The qualified name selects the helper instead of this method, which has the same name.
    K_GUARD_BEGIN
    social_wire::RenderWithoutMarks(*this, m_pHoverPic, m_pSelectPic, origin, mode);
    K_GUARD_END(u"KSocialRowBase::RenderWithoutMarks")
}

void KSocialRowBase::RenderMarks(int32_t x, int32_t y, int32_t mode) {
    K_GUARD_BEGIN
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    // The hover mark is drawn first, so the selection mark lies over it when both apply. Both use
    // the caller's x and y, not their own position, but keep their own size.
    for (KWindowBase* mark : {m_bHover ? m_pHoverPic : nullptr, m_bSelected ? m_pSelectPic : nullptr}) {
        if (!mark || !mark->m_pSpellTile) continue;
        mark->m_pSpellTile->DrawSpellTile(float(x), float(y), float(mark->m_nWidth), float(mark->m_nHeight), 1.0f, 1.0f,
                                          0, white, mode == 1 ? 1 : 0, mode == 1 ? -1 : 0, 1);
    }
    K_GUARD_END(u"KSocialRowBase::RenderMarks")
}
