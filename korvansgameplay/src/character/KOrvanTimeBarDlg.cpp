#include "character/KOrvanTimeBarDlg.h"

#include <cmath>

#include "core/KException.h"
#include "core/LogManager.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTimeBarDlg, KDialogBase, 0)

namespace {

// A type or flow the bar does not know: one error line; the step is
// skipped (the callers never pass one, so nothing is worth stopping the
// client for).
void Unknown(const char16_t* format, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, format, value);
}

// The slim rising bar is full once its time is up, a bar of no length at
// once; the other types divide by the length, so with none they have no
// fill.
int32_t FillWidth(int32_t type, float elapsed, float length) {
    if (type == 2 && !(elapsed < length)) return 278;
    if (length <= 0.0f) return 0;
    switch (type) {
        case 0: return int32_t(std::floor(elapsed * 310.0f / length));
        case 1: return int32_t(std::floor((1.0f - elapsed / length) * 310.0f));
        case 2: return elapsed < length ? int32_t(std::floor(elapsed * 278.0f / length)) : 278;
        case 3: return int32_t(std::floor((1.0f - elapsed / length) * 278.0f));
        default: return 0;
    }
}

SCutPicData* Cut(KWindowBase* window) {
    return window && window->m_pSpellTile ? window->m_pSpellTile->AccessCutPic(0) : nullptr;
}

void SetPic(KWindowBase* window, const char16_t* name, float w, float h) {
    if (!window || !window->m_pSpellTile) return;
    KSpellTileFun* tile = window->m_pSpellTile;
    tile->CheckSize(0);
    tile->CutPicSetName(0, KBasicString(name));
    if (w > 0.0f) tile->CutPicWidth(0, w);
    if (h > 0.0f) tile->CutPicHeight(0, h);
}

}  // namespace

void KOrvanTimeBarDlg::class_PropertiesSetup() {}

int KOrvanTimeBarDlg::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    int32_t counting = 0;
    if (element && LayoutReadInt(element, "TimeCounting", counting)) m_fPassTime = float(counting);
    return KDialogBase::XMLSetProperties(element);
    K_GUARD_END(u"KOrvanTimeBarDlg::XMLSetProperties")
}

void KOrvanTimeBarDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pFill = child(0);
    m_pHead = child(1);
    m_pFrame = child(2);
    m_pFourth = child(3);
    // The bar draws its parts itself.
    for (KWindowBase* part : {m_pFill, m_pHead, m_pFrame, m_pFourth})
        if (part) part->m_bHidden = 2;
    K_GUARD_END(u"KOrvanTimeBarDlg::InitWindow")
}

int KOrvanTimeBarDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return rc;
    K_GUARD_END(u"KOrvanTimeBarDlg::OnShowWindow")
}

bool KOrvanTimeBarDlg::TypeValid(const char16_t* unknown) const {
    K_GUARD_BEGIN
    if (m_eTimeBarType >= 0 && m_eTimeBarType <= 3) return true;
    Unknown(unknown, m_eTimeBarType);
    return false;
    K_GUARD_END(u"KOrvanTimeBarDlg::TypeValid")
}

void KOrvanTimeBarDlg::RefreshPic() {
    K_GUARD_BEGIN
    if (!TypeValid(u"RefreshPic() m_eTimeBarType=%d NotFound.\n")) return;
    if (m_eTimeBarType <= 1) {
        SetPic(this, u"NTIMEKEEP.TIKE001", 310, 60);
        SetPic(m_pFill, u"NTIMEKEEP.TIKE002", 0, 60);
        SetPic(m_pFrame, u"NTIMEKEEP.TIKE007", 310, 60);
        return;
    }
    SetPic(this, u"NTIMEKEEP.TIKE010", 289, 32);
    SetPic(m_pFrame, u"NTIMEKEEP.TIKE012", 304, 41);
    if (m_eTimeBarType == 3) {
        SetPic(m_pFill, u"NTIMEKEEP.TIKE011", 278, 12);
        return;
    }
    switch (m_eTimeBarCommonType) {
        case 1: SetPic(m_pFill, u"NTIMEKEEP.TIKE003", 278, 12); break;
        case 4: SetPic(m_pFill, u"NTIMEKEEP.TIKE020", 278, 12); break;
        case 0: case 2: case 3: SetPic(m_pFill, u"NTIMEKEEP.TIKE011", 278, 12); break;
        default: Unknown(u"RefreshPic() m_eTimeBarCommonType=%d NotFound.\n", m_eTimeBarCommonType); break;
    }
    K_GUARD_END(u"KOrvanTimeBarDlg::RefreshPic")
}

void KOrvanTimeBarDlg::BeginBar(int32_t type, int32_t commonType, float length, int32_t selfCounting) {
    K_GUARD_BEGIN
    m_eTimeBarType = type;
    m_eTimeBarCommonType = commonType;
    m_fLength = length;
    m_bSelfCounting = selfCounting;
    m_eTimeBarFlow = eFlow_Running;
    m_byAlphaLevel = 255;
    RefreshPic();
    if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kKind) == this)
        KWindowManager::Instance()->ShowDialog(eShow_Display, kKind, 0);
    else
        ShowWindow(eShow_Display, 0);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTimeBarDlg::BeginBar")
}

void KOrvanTimeBarDlg::CloseBar(int32_t flag) {
    K_GUARD_BEGIN
    if (flag) {
        m_eTimeBarFlow = eFlow_HeldBroken;
        m_fPassTime = m_fLength;
        m_fHold = 1.0f;
    } else {
        m_eTimeBarFlow = eFlow_HeldDone;
        m_fHold = 0.5f;
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTimeBarDlg::CloseBar")
}

void KOrvanTimeBarDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    const float dt = float(elapsed);
    switch (m_eTimeBarFlow) {
        case eFlow_HeldDone:
        case eFlow_HeldBroken:
            if (dt < m_fHold) {
                m_fHold -= dt;
            } else {
                m_eTimeBarFlow = eFlow_Fading;
                m_fHold = 0.5f;
            }
            break;
        case eFlow_Fading:
            if (dt < m_fHold) {
                m_fHold -= dt;
                m_byAlphaLevel = uint8_t(int32_t(m_fHold * 255.0f * 2.0f));
            } else if (!m_bHidden) {
                if (KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kKind) == this)
                    KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
                else
                    ShowWindow(eShow_Hide, 0);
            }
            OnDirtyNotify();
            break;
        case eFlow_Running:
        case eFlow_Idle: break;
        default: Unknown(u"TickWindow()  m_eTimeBarFlow=%d NotFound.\n", m_eTimeBarFlow); break;
    }
    if (m_bSelfCounting) m_fPassTime += dt;
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanTimeBarDlg::TickWindow")
}

void KOrvanTimeBarDlg::DrawChildPic(KWindowBase* child, int32_t x, int32_t y, int32_t w, int32_t h,
                                    const KColor& colour) {
    K_GUARD_BEGIN
    SCutPicData* cut = Cut(child);
    if (!cut) return;
    m_vecDrawn.push_back(SDrawnPic{cut->m_strPicName, x, y, w, h});
    KSpellTileFun::DrawCutPic(*cut, float(x), float(y), float(w), float(h), 1.0f, 1.0f, 0, colour, 0, 0, 1);
    K_GUARD_END(u"KOrvanTimeBarDlg::DrawChildPic")
}

bool KOrvanTimeBarDlg::RenderBGround(const KPoint& at) {
    K_GUARD_BEGIN
    if (!TypeValid(u"RenderBGround() m_eTimeBarType=%d NotFound.\n")) return false;
    if (m_eTimeBarType <= 1) {
        m_nWidth = 310;
        m_nHeight = 60;
    } else {
        m_nWidth = 283;
        m_nHeight = 26;
    }
    // Its own picture over the bar's size, at full scale, white with the
    // bar's alpha: the fade is this picture's alpha, so each fade step
    // rebuilds the cache. The alpha is written into the cache, which is
    // drawn as premultiplied colour.
    const KColor faded{GetAlphaLevel(0), 255, 255, 255};
    if (m_pSpellTile)
        m_pSpellTile->DrawSpellTile(0, float(at.x), float(at.y), float(m_nWidth), float(m_nHeight), 1.0f, 1.0f, 0,
                                    faded, 1, 0, 1);
    return true;
    K_GUARD_END(u"KOrvanTimeBarDlg::RenderBGround")
}

void KOrvanTimeBarDlg::DrawFill(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    const KColor c{GetAlphaLevel(0), 255, 255, 255};
    const int32_t fill = FillWidth(m_eTimeBarType, m_fPassTime, m_fLength);
    if (m_eTimeBarType <= 1) {
        if (SCutPicData* cut = Cut(m_pFill)) cut->m_fSrcWidth = float(fill);
        DrawChildPic(m_pFill, x, y, fill, 60, c);
    } else {
        DrawChildPic(m_pFill, x + 8, y + 7, fill, 12, c);
    }
    K_GUARD_END(u"KOrvanTimeBarDlg::DrawFill")
}

bool KOrvanTimeBarDlg::RenderProgress(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    switch (m_eTimeBarFlow) {
        case eFlow_Running: break;
        case eFlow_HeldDone:
        case eFlow_HeldBroken:
        case eFlow_Fading: return true;
        default:
            // Idle counts as unknown here: a running layer of a bar never
            // started has nothing to run.
            Unknown(u"RenderProgress() Process.. m_eTimeBarFlow=%d NotFound.\n", m_eTimeBarFlow);
            return false;
    }
    if (m_fPassTime == 0.0f) return true;
    if (m_eTimeBarType < 0 || m_eTimeBarType > 3) {
        Unknown(u"RenderProgress() Process.. m_eTimeBarType=%d NotFound.\n", m_eTimeBarType);
        return false;
    }
    DrawFill(x, y);
    if (!m_pHead) return true;
    const int32_t fill = FillWidth(m_eTimeBarType, m_fPassTime, m_fLength);
    m_pHead->m_byAlphaLevel = GetAlphaLevel(0);
    const KColor opaque{255, 255, 255, 255};
    SCutPicData* head = Cut(m_pHead);
    const int32_t hw = head ? int32_t(head->m_fSrcWidth) : 0, hh = head ? int32_t(head->m_fSrcHeight) : 0;
    if (m_eTimeBarType <= 1)
        DrawChildPic(m_pHead, x + fill - 16, y + 17, hw, hh, opaque);
    else
        DrawChildPic(m_pHead, x + fill - 8, y - 3, hw, hh, opaque);
    return true;
    K_GUARD_END(u"KOrvanTimeBarDlg::RenderProgress")
}

bool KOrvanTimeBarDlg::RenderProgressStop(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    switch (m_eTimeBarFlow) {
        case eFlow_HeldDone: break;
        case eFlow_Running:
        case eFlow_HeldBroken:
        case eFlow_Fading:
        case eFlow_Idle: return true;
        default:
            Unknown(u"RenderProgressStop() Process.. m_eTimeBarFlow=%d NotFound.\n", m_eTimeBarFlow);
            return false;
    }
    if (m_fPassTime == 0.0f) return true;
    if (m_eTimeBarType < 0 || m_eTimeBarType > 3) {
        Unknown(u"RenderProgressStop() Process.. m_eTimeBarType=%d NotFound.\n", m_eTimeBarType);
        return false;
    }
    DrawFill(x, y);
    return true;
    K_GUARD_END(u"KOrvanTimeBarDlg::RenderProgressStop")
}

bool KOrvanTimeBarDlg::RenderStopNormal(int32_t x, int32_t y) {
    K_GUARD_BEGIN
    const KColor c{GetAlphaLevel(0), 255, 255, 255};
    switch (m_eTimeBarType) {
        case 0:
        case 2: break;
        case 1:
        case 3: return true;  // the falling types have no completed picture
        default:
            Unknown(u"RenderStopNormal() m_eTimeBarType=%d NotFound.\n", m_eTimeBarType);
            return false;
    }
    const bool skill = m_eTimeBarType == 0;
    if (m_eTimeBarFlow < eFlow_Running || m_eTimeBarFlow > eFlow_Idle) {
        Unknown(skill ? u"RenderStopNormal() SKILL m_eTimeBarFlow=%d NotFound.\n"
                      : u"RenderStopNormal() Common m_eTimeBarFlow=%d NotFound.\n",
                m_eTimeBarFlow);
        return false;
    }
    if (m_eTimeBarFlow != eFlow_HeldDone) return true;
    if (skill) {
        DrawChildPic(m_pFrame, x - 4, y - 3, 310, 60, c);
        if (SCutPicData* cut = Cut(m_pFill)) cut->m_fSrcWidth = 310.0f;
        DrawChildPic(m_pFill, x, y, 310, 60, c);
    } else {
        DrawChildPic(m_pFrame, x - 4, y - 3, 304, 41, c);
        DrawChildPic(m_pFill, x + 8, y + 7, 278, 12, c);
    }
    return true;
    K_GUARD_END(u"KOrvanTimeBarDlg::RenderStopNormal")
}

void KOrvanTimeBarDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    m_vecDrawn.clear();
    if (m_bHidden) return;
    const int32_t x = origin.x + m_nX, y = origin.y + m_nY;
    KRenderInterface* renderer = g_KRenderInterface;
    // The bar's alpha level is worked out afresh in every frame (the
    // window base keeps it otherwise): the fade, the interface's fade and
    // the parent's alpha change it between frames.
    m_bNeedCalculateAlpha = 1;
    // A rebuilt cache is drawn in the frame that rebuilds it: the fade
    // rebuilds it every step, so a frame that stopped there would leave
    // the fading bar undrawn. A background that meets a type it does not
    // know (a bar shown before any BeginBar among them) ends the frame.
    if (!m_bCacheValid) {
        StartCache();
        const bool drawn = RenderBGround(KPoint{0, 0});
        EndCache();
        if (!drawn) return;
    }
    const KColor white{255, 255, 255, 255};
    if (m_pCacheTexture && renderer)
        renderer->DrawTile(static_cast<KTexture*>(m_pCacheTexture), 0.0f, 0.0f, float(x), float(y), float(m_nWidth),
                           float(m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
    (void)mode;
    // Each layer checks its own type and flow; one that meets a value it
    // does not know logs it and the frame draws nothing more.
    if (RenderProgress(x, y) && RenderProgressStop(x, y)) RenderStopNormal(x, y);
    K_GUARD_END(u"KOrvanTimeBarDlg::RenderWindow")
}

KOrvanTimeBarDlg* KOrvanTimeBarDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanTimeBarDlg>(kKind);
    K_GUARD_END(u"KOrvanTimeBarDlg::Find")
}
