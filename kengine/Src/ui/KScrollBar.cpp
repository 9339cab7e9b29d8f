/*
 * Implements a vertical and a horizontal scroll bar, plus a window that passes mouse wheel turns
 * to its parent as commands. A bar's state is the thumb's offset in pixels, m_fBarPos, which is
 * converted to and from scroll values through m_fUnitsPerPixel, the range divided by the thumb's
 * travel. A new range or view range resizes the thumb, and that in turn recomputes track, travel
 * and scale. Arrow clicks, track clicks, drags and SetPosition all move the thumb, clamp it and
 * end in the same notification. InitWindow has to run before the arrow buttons respond or accept
 * pictures.
 */
#include "ui/KScrollBar.h"

#include <tinyxml.h>

#include <cmath>
#include <type_traits>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"

IMPLEMENT_KRUNTIME_CLASS(KScrollBarBase, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KScrollBar, KScrollBarBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KHScrollBarBase, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KHScrollBar, KHScrollBarBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOnMouseWheelWindow, KWindowBase, 0)

// Both bars share their arithmetic; kVertical picks the axis (and the end
// flag, which only the vertical bar keeps).
namespace {
// Shortest thumb in pixels, so that a very large range still leaves something to grab.
constexpr int64_t kScrollBarMinSize = 10;
// Stands in for ViewRange and for Page when a layout omits them.
constexpr int32_t kScrollBarLayoutDefault = 20;

// The test is for the exact type, so a derived class passed directly would count as horizontal. It
// works because the templates are called from base class methods, where *this has the base type
// even for a KScrollBar object.
template <class Bar>
constexpr bool ScrollBarIsVertical() {
    return std::is_same_v<Bar, KScrollBarBase>;
}

// Raises m_bReachEnd when the value equals the range and leaves it raised if the bar moves back
// afterwards. With a range of 0 the value 0 already counts as the end.
template <class Bar>
void ScrollBarMarkEnd(Bar& bar) {
    if constexpr (ScrollBarIsVertical<Bar>())
        if (!bar.m_bReachEnd && bar.GetPosition() == bar.m_nRange) bar.m_bReachEnd = 1;
}

// Both overloads are called for one move, so a class that handles the two of them hears of it
// twice. Callers settle m_fBarPos and the end flag first, because handlers may read them.
template <class Bar>
void ScrollBarNotify(Bar& bar) {
    bar.OnScrollBarNotify(bar.GetPosition());
    bar.OnScrollBarNotify(bar.GetPosition(), &bar);
    bar.OnDirtyNotify();
}

template <class Bar>
void ScrollBarClampAndNotify(Bar& bar) {
    // The upper limit comes first: if the track is shorter than the thumb, the travel is negative
    // and the second test lifts the result back to 0. That test also catches NaN, which fails
    // every comparison.
    if (bar.m_fBarPos > float(bar.m_nBarTravel)) bar.m_fBarPos = float(bar.m_nBarTravel);
    if (bar.m_fBarPos < 0.0f || !std::isfinite(bar.m_fBarPos)) bar.m_fBarPos = 0.0f;
    ScrollBarMarkEnd(bar);
    ScrollBarNotify(bar);
}

// Scroll units per pixel of thumb movement, or 0 when either side is 0, which spares the division
// and makes GetPosition return 0.
template <class Bar>
float ScrollBarUnits(const Bar& bar) {
    return bar.m_nRange != 0 && bar.m_nBarTravel != 0 ? float(bar.m_nRange) / float(bar.m_nBarTravel) : 0.0f;
}

// Sizes the thumb as the visible share of the whole. With a height of 200 and arrows of 16 the
// track is 166 pixels; range 30 and view range 10 give 10 * 166 / 40 = 41. With range 0 the thumb
// fills the track. The product is taken in 64 bits because two large int32_t values would
// overflow.
template <class Bar>
void ScrollBarUpdateViewRange(Bar& bar) {
    const int32_t length = ScrollBarIsVertical<Bar>() ? bar.m_nHeight : bar.m_nWidth;
    int64_t thumb = length - (2 * bar.m_nArrowSize + 2);
    const int64_t total = int64_t(bar.m_nRange) + int64_t(bar.m_nViewRange);
    // A range and view range that add up to nothing keep the full track.
    if (bar.m_nRange != 0 && total != 0) thumb = int64_t(bar.m_nViewRange) * thumb / total;
    if (thumb < kScrollBarMinSize) thumb = kScrollBarMinSize;
    // A negative view range can push the thumb beyond the track: range 30 and view range -31 give
    // a total of -1 and a thumb of 5146. Larger results are capped so that the cast below keeps
    // its value.
    if (thumb > INT32_MAX) thumb = INT32_MAX;
    bar.m_nBarSize = int32_t(thumb);
    bar.SetBarSize();
}

// The track lies between the arrows with one pixel of space at each end, and the travel is what
// the thumb leaves free. For height 200, arrows of 16 and a thumb of 41 the track runs from 17 to
// 183 and the travel is 183 - 41 - 17 = 125. Call it after a change to the size, the arrow size or
// the thumb.
template <class Bar>
void ScrollBarSetBarSize(Bar& bar) {
    if constexpr (ScrollBarIsVertical<Bar>()) {
        bar.m_rcBarTrack = {0, bar.m_nArrowSize + 1, bar.m_nWidth, bar.m_nHeight - bar.m_nArrowSize - 1};
        bar.m_nBarTravel = bar.m_rcBarTrack.bottom - bar.m_nBarSize - bar.m_rcBarTrack.top;
    } else {
        bar.m_rcBarTrack = {bar.m_nArrowSize + 1, 0, bar.m_nWidth - bar.m_nArrowSize - 1, bar.m_nHeight};
        bar.m_nBarTravel = bar.m_rcBarTrack.right - bar.m_nBarSize - bar.m_rcBarTrack.left;
    }
    // The scale depends on the travel just computed; range 30 over 125 pixels gives 0.24.
    bar.m_fUnitsPerPixel = ScrollBarUnits(bar);
    bar.OnDirtyNotify();
}

// A negative range counts as 0, and setting the current range again does nothing. The thumb's
// pixel offset is kept, so the value GetPosition returns shifts with the new scale; callers that
// want to hold a value set it again afterwards.
template <class Bar>
void ScrollBarSetRange(Bar& bar, int32_t range) {
    if (range < 0) range = 0;
    if (range == bar.m_nRange) return;
    bar.m_nRange = range;
    bar.m_fUnitsPerPixel = ScrollBarUnits(bar);
    bar.UpdateViewRange();
    bar.OnDirtyNotify();
}

// Rounds to the nearest whole value. The small addend covers float error, so a value stored as
// pixels by SetPosition reads back the same: 7 at a scale of 0.24 is stored as 29.17 pixels and
// returns as 7.
template <class Bar>
int32_t ScrollBarGetPosition(const Bar* bar) {
    const float v = bar->m_fBarPos * bar->m_fUnitsPerPixel + 0.00001f;
    return int32_t(std::floor(v + 0.5f));
}

template <class Bar>
void ScrollBarSetPosition(Bar& bar, int32_t position) {
    // A scale near zero or below it means there is no usable range or travel, so the thumb goes to
    // the start instead of being divided by it.
    if (bar.m_fUnitsPerPixel < 0.00001f || position == 0) bar.m_fBarPos = 0.0f;
    else bar.m_fBarPos = float(position) / bar.m_fUnitsPerPixel;
    // A position past the range (a layout's or a caller's) stops the bar at
    // the end of its track, as a drag or a line step does.
    if (bar.m_fBarPos > float(bar.m_nBarTravel)) bar.m_fBarPos = float(bar.m_nBarTravel);
    if (bar.m_fBarPos < 0.0f || !std::isfinite(bar.m_fBarPos)) bar.m_fBarPos = 0.0f;
    ScrollBarMarkEnd(bar);
    ScrollBarNotify(bar);
}

// Moves by one scroll unit, expressed in pixels: with travel 125 and range 30 a step is about
// 4.17. Range 0 is handled apart because it would be the divisor.
template <class Bar>
void ScrollBarLine(Bar& bar, float direction) {
    if (bar.m_nRange == 0) bar.m_fBarPos = 0.0f;
    else bar.m_fBarPos += direction * (float(bar.m_nBarTravel) / float(bar.m_nRange));
    ScrollBarClampAndNotify(bar);
}

// Stretches the arrow buttons across the bar and puts them at its two ends. The thumb keeps its
// length here; UpdateViewRange has to follow if it should fit the new size.
template <class Bar>
void ScrollBarSetSize(Bar& bar, int32_t width, int32_t height) {
    bar.m_nWidth = width;
    bar.m_nHeight = height;
    if (bar.m_pUpButton) {
        bar.m_pUpButton->MoveTo(0, 0, 0);
        if constexpr (ScrollBarIsVertical<Bar>()) {
            bar.m_pUpButton->m_nWidth = width;
            bar.m_pUpButton->m_nHeight = bar.m_nArrowSize;
        } else {
            bar.m_pUpButton->m_nWidth = bar.m_nArrowSize;
            bar.m_pUpButton->m_nHeight = height;
        }
    }
    if (bar.m_pDownButton) {
        if constexpr (ScrollBarIsVertical<Bar>()) {
            bar.m_pDownButton->MoveTo(0, height - bar.m_nArrowSize, 0);
            bar.m_pDownButton->m_nWidth = width;
            bar.m_pDownButton->m_nHeight = bar.m_nArrowSize;
        } else {
            bar.m_pDownButton->MoveTo(width - bar.m_nArrowSize, 0, 0);
            bar.m_pDownButton->m_nWidth = bar.m_nArrowSize;
            bar.m_pDownButton->m_nHeight = height;
        }
    }
    bar.SetBarSize();
}

// Takes the first child as the up or left arrow and the second as the down or right arrow, so the
// order of the children matters. A bar with fewer children simply lacks those buttons.
template <class Bar>
void ScrollBarInitWindow(Bar& bar) {
    if (bar.m_vecChild.Count() >= 1) {
        bar.m_pUpButton = bar.m_vecChild[0];
        // The handler holds a plain pointer to the bar, so it may be called only while the bar
        // exists.
        Bar* self = &bar;
        bar.m_pUpButton->m_pfnClickHandler = [self](const KPoint&, const KPoint&, int32_t) { self->OnLineUp(); };
    }
    if (bar.m_vecChild.Count() >= 2) {
        bar.m_pDownButton = bar.m_vecChild[1];
        Bar* self = &bar;
        bar.m_pDownButton->m_pfnClickHandler = [self](const KPoint&, const KPoint&, int32_t) { self->OnLineDown(); };
    }
    if (bar.m_pUpButton && bar.m_pDownButton) {
        const int32_t up = ScrollBarIsVertical<Bar>() ? bar.m_pUpButton->m_nHeight : bar.m_pUpButton->m_nWidth;
        const int32_t down = ScrollBarIsVertical<Bar>() ? bar.m_pDownButton->m_nHeight : bar.m_pDownButton->m_nWidth;
        // One arrow size serves both ends, so it is taken from the buttons only when they agree;
        // otherwise the earlier value stays.
        if (up == down) bar.m_nArrowSize = up;
    }
    // SetSize places the buttons using the arrow size found above, and UpdateViewRange then fits
    // the thumb to the final track.
    bar.SetSize(bar.m_nWidth, bar.m_nHeight);
    bar.UpdateViewRange();
}

// A press on the thumb starts a drag, one elsewhere on the track moves by a page, and anything
// else goes to the base window. Coordinates are first made relative to the bar, then named along
// and across so that one test serves both axes.
template <class Bar>
int ScrollBarLButtonDown(Bar& bar, const KPoint& origin, const KPoint& cursor) {
    const int32_t x = cursor.x - origin.x - bar.m_nX;
    const int32_t y = cursor.y - origin.y - bar.m_nY;
    const SScrollBarTrack& t = bar.m_rcBarTrack;
    const int32_t barPos = int32_t(bar.m_fBarPos);
    constexpr bool vertical = ScrollBarIsVertical<Bar>();
    const int32_t along = vertical ? y : x;
    const int32_t across = vertical ? x : y;
    const int32_t start = vertical ? t.top : t.left;
    const int32_t crossStart = vertical ? t.left : t.top;
    const int32_t crossEnd = vertical ? t.right : t.bottom;
    const int32_t end = vertical ? t.bottom : t.right;
    if (across >= crossStart && across < crossEnd && along >= start + barPos && along < start + barPos + bar.m_nBarSize) {
        bar.m_bDragBar = true;
        // Remembers where inside the thumb it was grabbed, so it does not jump under the cursor.
        // With arrows of 16, the thumb at 40 and a press at 62, the offset is 62 - 16 - 1 - 40 =
        // 5.
        bar.m_nDragOffset = int32_t(float(along - bar.m_nArrowSize - 1) - bar.m_fBarPos);
        bar.ObtainCapture();
    } else if (across >= crossStart && across < crossEnd && along >= start && along < end) {
        // The added 1 keeps the divisor above zero when the range is 0. Page 10, travel 125 and
        // range 30 give 40.3 pixels, which reads back as 10 units.
        const float step = float(bar.m_nPage) * float(bar.m_nBarTravel) / (float(bar.m_nRange) + 1.0f);
        if (along - start > barPos) bar.m_fBarPos += step;
        else bar.m_fBarPos -= step;
        ScrollBarClampAndNotify(bar);
    } else {
        bar.KWindowBase::OnLButtonDown(origin, cursor);
    }
    return 1;
}

template <class Bar>
int ScrollBarMouseMove(Bar& bar, const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    if (bar.m_bDragBar) {
        constexpr bool vertical = ScrollBarIsVertical<Bar>();
        float offset = vertical ? float(cursor.y - origin.y - bar.m_nY) : float(cursor.x - origin.x - bar.m_nX);
        offset -= float(bar.m_nArrowSize + 1 + bar.m_nDragOffset);
        if (offset > float(bar.m_nBarTravel)) offset = float(bar.m_nBarTravel);
        if (offset < 0.0f) offset = 0.0f;
        bar.m_fBarPos = offset;
        // SetPosition recomputes the pixel offset from the whole value, so the thumb snaps to
        // units while dragged: at a scale of 0.24 an offset of 52 becomes value 12 and the thumb
        // lands on 50.
        bar.SetPosition(int32_t(bar.m_fUnitsPerPixel * bar.m_fBarPos + 0.5f));
    }
    bar.KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    return 1;
}

// The release that ends a drag is kept from the base window, just as the press that began it was.
template <class Bar>
int ScrollBarLButtonUp(Bar& bar, const KPoint& origin, const KPoint& cursor) {
    if (bar.m_bDragBar) {
        bar.m_bDragBar = false;
        bar.ReleaseCapture();
    } else {
        bar.KWindowBase::OnLButtonUp(origin, cursor);
    }
    return 1;
}

template <class Bar>
void ScrollBarRender(Bar& bar, const KPoint& origin, int32_t mode) {
    if (bar.m_bHidden) return;
    // A cached bar draws its thumb in mode 1 alone; an uncached one draws it in every mode.
    // Picture 1 is the thumb, inset by one pixel on both long sides.
    if ((mode == 1 || !bar.m_bCached) && bar.m_pSpellTile) {
        const KColor color{bar.GetAlphaLevel(0), 255, 255, 255};
        const SScrollBarTrack& t = bar.m_rcBarTrack;
        const int32_t barPos = int32_t(bar.m_fBarPos);
        if constexpr (ScrollBarIsVertical<Bar>())
            bar.m_pSpellTile->DrawSpellTile(1, float(origin.x + bar.m_nX + t.left + 1),
                                            float(origin.y + bar.m_nY + t.top + barPos), float(bar.m_nWidth - 2),
                                            float(bar.m_nBarSize), 1.0f, 1.0f, 0, color, mode == 1 ? 1 : 0, -1, 1);
        else
            bar.m_pSpellTile->DrawSpellTile(1, float(origin.x + bar.m_nX + t.left + barPos),
                                            float(origin.y + bar.m_nY + t.top + 1), float(bar.m_nBarSize),
                                            float(bar.m_nHeight - 2), 1.0f, 1.0f, 0, color, mode == 1 ? 1 : 0, -1, 1);
    }
    bar.KWindowBase::RenderWindow(origin, mode);
}

template <class Bar>
void ScrollBarXml(Bar& bar, TiXmlElement* element) {
    bar.KWindowBase::XMLSetProperties(element);
    int32_t v = kScrollBarLayoutDefault;
    LayoutReadInt(element, "ViewRange", v);
    bar.SetViewRange(v);
    if (const TiXmlElement* pic = element->FirstChildElement("BarPic")) XMLSetCutPicProperties(&bar, 1, pic);
    if (LayoutReadInt(element, "Range", v)) bar.SetRange(v);
    // Range may have overwritten v, so the default is restored before Page is read.
    v = kScrollBarLayoutDefault;
    LayoutReadInt(element, "Page", v);
    bar.m_nPage = v;
    // Position comes last because it needs the scale that Range produces; before that it would end
    // up at 0.
    if (LayoutReadInt(element, "Position", v)) bar.SetPosition(v);
}

}  // namespace

void KScrollBarBase::class_PropertiesSetup() {}
void KScrollBarBase::InitWindow() { ScrollBarInitWindow(*this); }
void KScrollBarBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    ScrollBarRender(*this, origin, mode);
    K_GUARD_END(u"KScrollBarBase::RenderWindow")
}
int KScrollBarBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    ScrollBarXml(*this, element);
    return 1;
    K_GUARD_END(u"KScrollBarBase::XMLSetProperties")
}
int KScrollBarBase::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    return ScrollBarLButtonDown(*this, origin, cursor);
}
int KScrollBarBase::OnLButtonUp(const KPoint& origin, const KPoint& cursor) { return ScrollBarLButtonUp(*this, origin, cursor); }
int KScrollBarBase::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    return ScrollBarMouseMove(*this, origin, cursor, dx, dy);
}
void KScrollBarBase::SetRange(int32_t range) { ScrollBarSetRange(*this, range); }
void KScrollBarBase::SetViewRange(int32_t rows) {
    m_nViewRange = rows;
    UpdateViewRange();
}
void KScrollBarBase::SetPosition(int32_t position) { ScrollBarSetPosition(*this, position); }
int32_t KScrollBarBase::GetPosition() const { return ScrollBarGetPosition(this); }
void KScrollBarBase::SetSize(int32_t width, int32_t height) { ScrollBarSetSize(*this, width, height); }
void KScrollBarBase::UpdateViewRange() { ScrollBarUpdateViewRange(*this); }
void KScrollBarBase::SetBarSize() { ScrollBarSetBarSize(*this); }
void KScrollBarBase::OnLineUp() { ScrollBarLine(*this, -1.0f); }
void KScrollBarBase::OnLineDown() { ScrollBarLine(*this, 1.0f); }

void KHScrollBarBase::class_PropertiesSetup() {}
void KHScrollBarBase::InitWindow() { ScrollBarInitWindow(*this); }
void KHScrollBarBase::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    ScrollBarRender(*this, origin, mode);
    K_GUARD_END(u"KHScrollBarBase::RenderWindow")
}
int KHScrollBarBase::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    ScrollBarXml(*this, element);
    return 1;
    K_GUARD_END(u"KHScrollBarBase::XMLSetProperties")
}
int KHScrollBarBase::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    return ScrollBarLButtonDown(*this, origin, cursor);
}
int KHScrollBarBase::OnLButtonUp(const KPoint& origin, const KPoint& cursor) { return ScrollBarLButtonUp(*this, origin, cursor); }
int KHScrollBarBase::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    return ScrollBarMouseMove(*this, origin, cursor, dx, dy);
}
void KHScrollBarBase::SetRange(int32_t range) { ScrollBarSetRange(*this, range); }
void KHScrollBarBase::SetViewRange(int32_t rows) {
    m_nViewRange = rows;
    UpdateViewRange();
}
void KHScrollBarBase::SetPosition(int32_t position) { ScrollBarSetPosition(*this, position); }
int32_t KHScrollBarBase::GetPosition() const { return ScrollBarGetPosition(this); }
void KHScrollBarBase::SetSize(int32_t width, int32_t height) { ScrollBarSetSize(*this, width, height); }
void KHScrollBarBase::UpdateViewRange() { ScrollBarUpdateViewRange(*this); }
void KHScrollBarBase::SetBarSize() { ScrollBarSetBarSize(*this); }
void KHScrollBarBase::OnLineUp() { ScrollBarLine(*this, -1.0f); }
void KHScrollBarBase::OnLineDown() { ScrollBarLine(*this, 1.0f); }

void KScrollBar::class_PropertiesSetup() {}

// The thumb is picture 1, so the tile needs at least two entries before its name is set. The view
// range is applied even when there is no tile.
void KScrollBar::SetBarPic(const KBasicString& name, int32_t viewRange) {
    if (m_pSpellTile) {
        if (m_pSpellTile->m_vecCutPic.Count() < 2) m_pSpellTile->CreateCutPicDataSize(2);
        m_pSpellTile->CutPicSetName(1, name);
    }
    SetViewRange(viewRange);
}

namespace {
// The arrow is stored as a plain window, so its class is checked before the cast. The index in
// names is the button state the picture belongs to. InitWindow must have found the button, as a
// null pointer fails the check.
void ScrollBarSetButtonPics(KWindowBase* button, const KBasicString* names) {
    K_FATAL_CHECK(button && button->IsKindOf(KRUNTIME_CLASS(KButtonBase)), u"KScrollBar", 0,
                  u"arrow pictures need the arrow button");
    for (int32_t state = 0; state < 4; ++state) static_cast<KButtonBase*>(button)->SetPic(state, names[state]);
}
}  // namespace

void KScrollBar::SetUpPic(const KBasicString& p0, const KBasicString& p1, const KBasicString& p2,
                          const KBasicString& p3) {
    const KBasicString names[4] = {p0, p1, p2, p3};
    ScrollBarSetButtonPics(m_pUpButton, names);
}

void KScrollBar::SetDownPic(const KBasicString& p0, const KBasicString& p1, const KBasicString& p2,
                            const KBasicString& p3) {
    const KBasicString names[4] = {p0, p1, p2, p3};
    ScrollBarSetButtonPics(m_pDownButton, names);
}

void KHScrollBar::class_PropertiesSetup() {}

void KOnMouseWheelWindow::class_PropertiesSetup() {}

int KOnMouseWheelWindow::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    KWindowBase::XMLSetProperties(element);
    int32_t v = 0;
    // Only the low eight bits are kept, and 255 turns the reporting off in OnMouseWheel.
    if (LayoutReadInt(element, "Index", v)) m_byIndex = uint8_t(v);
    return 1;
    K_GUARD_END(u"KOnMouseWheelWindow::XMLSetProperties")
}

int KOnMouseWheelWindow::OnMouseWheel(int32_t delta) {
    // The index goes above bit 15 and the command code below it, so a parent can tell several
    // wheel windows apart: index 3 adds 0x30000. The wheel counts as handled even when nothing is
    // sent.
    if (m_pParent && m_byIndex != 255) m_pParent->OnCommand((uint32_t(m_byIndex) << 16) | kWheelCommand, delta);
    return 1;
}
