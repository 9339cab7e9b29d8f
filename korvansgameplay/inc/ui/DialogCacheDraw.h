#pragma once
// Drawing a top-level dialog through its cache with more than its back
// picture: what a window draws into the cache besides it, and the frame
// strip of the small boards.
#include <algorithm>
#include <cstdint>

#include "core/KColor.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KDialogBase.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

namespace DialogCache {

// A dialog's cached picture at its screen place (abs), in white: the cache
// holds premultiplied colour (drawn with written alpha over transparent
// black), so drawn so a translucent frame looks as drawn directly. Nothing
// without a cache texture or a renderer.
inline void DrawCachePicture(KDialogBase& dlg, const KPoint& abs) {
    KRenderInterface* renderer = g_KRenderInterface;
    if (!dlg.m_pCacheTexture || !renderer) return;
    const KColor white{255, 255, 255, 255};
    renderer->DrawTile(static_cast<KTexture*>(dlg.m_pCacheTexture), 0.0f, 0.0f, float(abs.x), float(abs.y),
                       float(dlg.m_nWidth), float(dlg.m_nHeight), 1.0f, 1.0f, 0, &white, 0, 0, kTileBlendPremultiplied);
}

// Draws a top-level dialog through its cache: its back picture, then what
// 'extra' draws (window-relative, given the renderer and the white of the
// window's alpha), then the children; a child dialog draws as the base does.
template <class Extra>
void RenderCachedParts(KDialogBase& dlg, const KPoint& origin, int32_t mode, bool ownBackground, Extra extra);

template <class Extra>
void RenderCached(KDialogBase& dlg, const KPoint& origin, int32_t mode, Extra extra) {
    RenderCachedParts(dlg, origin, mode, true, extra);
}

// The same without the dialog's own back picture: the cache holds only what
// 'extra' draws and the children (a window whose picture is a strip that
// 'extra' lays where it belongs).
template <class Extra>
void RenderCachedWithoutBack(KDialogBase& dlg, const KPoint& origin, int32_t mode, Extra extra) {
    RenderCachedParts(dlg, origin, mode, false, extra);
}

template <class Extra>
void RenderCachedParts(KDialogBase& dlg, const KPoint& origin, int32_t mode, bool ownBackground, Extra extra) {
    if (dlg.m_bHidden) return;
    if (dlg.m_pParent) {
        dlg.KDialogBase::RenderWindow(origin, mode);
        return;
    }
    const KPoint abs{origin.x + dlg.m_nX, origin.y + dlg.m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    if (!dlg.m_bCacheValid) {
        dlg.StartCache();
        const uint8_t alpha = dlg.GetAlphaLevel(0);
        const KColor white{alpha, 255, 255, 255};
        if (ownBackground) dlg.DrawOwnBackground(white);
        if (renderer) extra(renderer, white);
        dlg.KWindowBase::RenderWindow(KPoint{origin.x - dlg.m_nX, origin.y - dlg.m_nY}, 1);
        dlg.EndCache();
    }
    if (dlg.m_bCacheValid && dlg.m_pCacheTexture && renderer) {
        DrawCachePicture(dlg, abs);
        dlg.RenderChilds(abs, mode);
    }
}

// Refills a stale cache of a shown top-level dialog as KDialogBase does
// (its back picture at (0, 0) over its whole size in white of
// CacheBackPicAlpha, also for a "BeCached" dialog),
// with what 'under' draws over the back picture and what 'over' draws over
// the children, all window-relative (given the renderer). The caller then
// draws through KDialogBase::RenderWindow, which finds the cache valid and
// draws it and the children at the window's place. A child dialog or a
// valid cache is left alone.
template <class Under, class Over>
void FillCache(KDialogBase& dlg, const KPoint& origin, Under under, Over over) {
    if (dlg.m_bHidden || dlg.m_pParent || dlg.m_bCacheValid) return;
    KRenderInterface* renderer = g_KRenderInterface;
    dlg.StartCache();
    dlg.DrawBackPicInCache(KColor{dlg.CacheBackPicAlpha(), 255, 255, 255});
    if (renderer) under(renderer);
    dlg.KWindowBase::RenderWindow(KPoint{origin.x - dlg.m_nX, origin.y - dlg.m_nY}, 1);
    if (renderer) over(renderer);
    dlg.EndCache();
}

// The frame strip of a small board: the dialog's own picture repeated over
// kStripWidth x kStripHeight at (kStripX, 0) of the cache being built.
inline constexpr int32_t kStripX = 16, kStripWidth = 120, kStripHeight = 19;
inline void DrawFrameStrip(KDialogBase& dlg, const KColor& colour) {
    const SCutPicData* pic = dlg.m_pSpellTile ? dlg.m_pSpellTile->AccessCutPic() : nullptr;
    if (!pic || pic->m_strPicName.IsEmpty()) return;
    KSpellTileFun::DrawSpellTile(pic->m_strPicName, pic->m_fSrcX, pic->m_fSrcY, pic->m_fSrcWidth, pic->m_fSrcHeight,
                                 float(kStripX), 0.0f, float(kStripWidth), float(kStripHeight), pic->m_fBorderX,
                                 pic->m_fBorderY, 1.0f, 1.0f, 0, colour, 1, -1, 1);
}

// A page's back picture in the cache pass (pass 1) while the page does not
// hold the key focus: over the rectangle given, white with the page's alpha.
inline void DrawPageBack(KWindowBase& page, int32_t x, int32_t y, int32_t width, int32_t height, int32_t mode) {
    if (mode != 1 || page.HasFocus() || !page.m_pSpellTile || page.m_pSpellTile->Count() <= 0) return;
    page.m_pSpellTile->DrawSpellTile(float(x), float(y), float(width), float(height), 1.0f, 1.0f, 0,
                                     KColor{page.GetAlphaLevel(0), 255, 255, 255}, 1, -1, 1);
}

// The same at the parent's place over the parent's width and height.
inline void DrawPageBackOverParent(KWindowBase& page, const KPoint& origin, int32_t mode) {
    const int32_t width = page.m_pParent ? page.m_pParent->m_nWidth : page.m_nWidth;
    const int32_t height = page.m_pParent ? page.m_pParent->m_nHeight : page.m_nHeight;
    DrawPageBack(page, origin.x, origin.y, width, height, mode);
}

// A window's own cut picture in the cache pass (pass 1), focus or not: over
// the rectangle given, white with the window's alpha; nothing without a
// picture.
inline void DrawOwnPicture(KWindowBase& window, int32_t x, int32_t y, int32_t width, int32_t height, int32_t mode) {
    if (mode != 1 || window.IsHidden() || !window.m_pSpellTile || window.m_pSpellTile->Count() <= 0) return;
    const SCutPicData* pic = window.m_pSpellTile->AccessCutPic(0);
    if (!pic || pic->m_strPicName.IsEmpty()) return;
    window.m_pSpellTile->DrawSpellTile(float(x), float(y), float(width), float(height), 1.0f, 1.0f, 0,
                                       KColor{window.GetAlphaLevel(0), 255, 255, 255}, 1, -1, 1);
}

// A window drawn as its base class 'Base' draws it, after its own cut
// picture over its place (DrawOwnPicture, cache pass only); nothing while
// hidden.
template <class Base, class Window>
void RenderWithOwnPicture(Window& window, const KPoint& origin, int32_t mode) {
    if (window.IsHidden()) return;
    DrawOwnPicture(window, origin.x + window.m_nX, origin.y + window.m_nY, window.m_nWidth, window.m_nHeight, mode);
    window.Base::RenderWindow(origin, mode);
}

// A page drawn as its base class 'Base' draws it, after its own cut picture
// over its parent's area (DrawOwnPicture at the parent's place, the origin
// it is drawn from, at the parent's width and height; at its own rectangle
// without a parent), cache pass only; nothing while hidden. A character
// window moves its pages to the front of its children before it fills its
// cache, so such a picture is the window's backdrop below its tabs and
// buttons.
template <class Base, class Window>
void RenderWithOwnPictureOverParent(Window& window, const KPoint& origin, int32_t mode) {
    if (window.IsHidden()) return;
    if (const KWindowBase* parent = window.m_pParent)
        DrawOwnPicture(window, origin.x, origin.y, parent->m_nWidth, parent->m_nHeight, mode);
    else
        DrawOwnPicture(window, origin.x + window.m_nX, origin.y + window.m_nY, window.m_nWidth, window.m_nHeight, mode);
    window.Base::RenderWindow(origin, mode);
}

// The same over the page less 30 pixels of height (the pages whose foot
// the window's own picture shows).
inline void DrawPageBackShort(KWindowBase& page, const KPoint& origin, int32_t mode) {
    DrawPageBack(page, origin.x + page.m_nX, origin.y + page.m_nY, page.m_nWidth, std::max(0, page.m_nHeight - 30), mode);
}

}  // namespace DialogCache
