/*
 * Draws a window as a tile picture with its static text on top. The SetPic overloads fill the cut
 * records of m_pSpellTile, and RenderWindow stretches them to the window's size. KSimplePicture
 * changes no behaviour; it is a runtime class of its own, which lets AddClientWindow make one by
 * name.
 */
#include "ui/KPictureBase.h"

#include <tinyxml.h>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KPictureBase, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSimplePicture, KPictureBase, 0)

void KPictureBase::class_PropertiesSetup() {}

void KSimplePicture::class_PropertiesSetup() {}

// Mode 0 is skipped while the window is cached; other modes draw regardless of the cache flag.
void KPictureBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || (mode == 0 && m_bCached)) return;
    const KPoint place{origin.x + m_nX, origin.y + m_nY};
    const KColor color{GetAlphaLevel(0), 255, 255, 255};
    // Into a dialog's cache alpha is always written: the cache keeps the
    // coverage that its composite over the screen needs.
    if (m_pSpellTile)
        m_pSpellTile->DrawSpellTile(float(place.x), float(place.y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f,
                                    0, color, m_bTextAlphaWrite || mode == 1 ? 1 : 0, -1, 1);
    RenderStaticText(place, mode, 0, 0);
    m_bNeedCalculateAlpha = 1;
    K_GUARD_END(u"KPictureBase::RenderWindow")
}

int KPictureBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    int32_t v = 0;
    if (LayoutReadInt(element, "TextAlphaWrite", v)) m_bTextAlphaWrite = v;
    return 1;
    K_GUARD_END(u"KPictureBase::XMLSetProperties")
}

void KPictureBase::SetPic(const KBasicString& name, float cutX, float cutY, float cutWidth, float cutHeight,
                          float jambWidth, float jambHeight) {
    K_GUARD_BEGIN
    if (!m_pSpellTile) return;
    KSpellTileFun* p = m_pSpellTile;
    // An empty name keeps the current picture and changes only the cut rectangle and the jambs.
    if (!name.IsEmpty()) p->CutPicSetName(p->m_nCurPic, name);
    p->CutPicX(cutX);
    p->CutPicY(cutY);
    p->CutPicWidth(cutWidth);
    p->CutPicHeight(cutHeight);
    p->CutPicJambWidth(jambWidth);
    p->CutPicJambHeight(jambHeight);
    K_GUARD_END(u"KPictureBase::SetPic")
}

void KPictureBase::SetPic(const KBasicString& name) {
    K_GUARD_BEGIN
    if (!m_pSpellTile) return;
    // With no cut record yet there is nothing to name, so one of the window's current size is made
    // first.
    if (m_pSpellTile->Count() == 0) m_pSpellTile->CreateCutPicDataSize(1, float(m_nWidth), float(m_nHeight));
    m_pSpellTile->CutPicSetName(m_pSpellTile->m_nCurPic, name);
    K_GUARD_END(u"KPictureBase::SetPic")
}

void KPictureBase::SetPic(const SCutPicData& record) {
    K_GUARD_BEGIN
    if (!m_pSpellTile) return;
    // The tile gets a heap copy, so the caller's record may be a temporary.
    m_pSpellTile->AccessCutPic(new SCutPicData(record));
    K_GUARD_END(u"KPictureBase::SetPic")
}
