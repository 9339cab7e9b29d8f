/*
 * Paints a window's pictures from a list of cut records, each holding a picture name, a source
 * rectangle and the jamb sizes kept at its edges. The setters reach a record through AccessCutPic,
 * which grows the list on demand. The DrawSpellTile overloads settle on one record and pass it to
 * DrawCutPic, which splits both directions into runs and sends one tile per piece to the render
 * interface. m_nCurPic is the resting slot, and m_nDrawIndex leaves it just for the length of an
 * indexed draw. Destroy releases the records together with the extra back and cover windows.
 */
#include "ui/KSpellTileFun.h"

#include <cmath>

#include "core/KException.h"
#include "core/KObject.h"
#include "render/KRenderInterface.h"
#include "ui/KPictureBase.h"
#include "ui/KWindowBase.h"

namespace {

// A cut value that is not a finite number counts as absent: the record keeps
// what it has.
bool SpellTileFinite(float value) { return std::isfinite(value); }

}  // namespace

// Frees the records but not the back and cover windows, which are released by Destroy. Both empty
// the list after deleting, so running Destroy first leaves nothing here to delete twice.
KSpellTileFun::~KSpellTileFun() {
    for (SCutPicData* record : m_vecCutPic) delete record;
    m_vecCutPic.Resize(0);
}

// --- picture list --------------------------------------------------------------------

void KSpellTileFun::CreateCutPicDataSize(int32_t n, float width, float height) {
    // The list grows and never shrinks here: with 3 records, n = 5 appends two and n = 2 does
    // nothing. Existing records keep their sizes, because width and height go to the new ones
    // alone.
    K_GUARD_BEGIN
    while (m_vecCutPic.Count() < n) {
        SCutPicData* record = new SCutPicData();
        record->m_fSrcWidth = width;
        record->m_fSrcHeight = height;
        m_vecCutPic.PushBack(record);
    }
    K_GUARD_END(u"KSpellTileFun::CreateCutPicDataSize")
}

// New records take the owner's size at this moment and do not follow it later. Without an owner
// they start at zero, which FillCutPicSize treats as not set yet.
void KSpellTileFun::CreateCutPicDataSize(int32_t n) {
    const float w = m_pOwner ? float(m_pOwner->m_nWidth) : 0.0f;
    const float h = m_pOwner ? float(m_pOwner->m_nHeight) : 0.0f;
    CreateCutPicDataSize(n, w, h);
}

// Runs just before an indexed or current draw, so a record made while the owner still had no size
// gets one in time. A zero is replaced for good, since the record itself is changed.
void KSpellTileFun::FillCutPicSize(SCutPicData& record) {
    if (!m_pOwner) return;
    if (record.m_fSrcWidth == 0.0f) record.m_fSrcWidth = float(m_pOwner->m_nWidth);
    if (record.m_fSrcHeight == 0.0f) record.m_fSrcHeight = float(m_pOwner->m_nHeight);
}

// Answers 1 when the caller may go on. A negative index on an empty list with create set makes
// slot 0 and still answers 1, so callers that index the list must test for a negative index
// themselves.
int KSpellTileFun::CheckSize(int32_t index, int32_t create) {
    if (index < 0) {
        if (create && m_vecCutPic.Count() == 0) {
            CreateCutPicDataSize(1);
            return 1;
        }
        return 0;
    }
    if (index >= m_vecCutPic.Count()) {
        if (!create) return 0;
        CreateCutPicDataSize(index + 1);
    }
    return 1;
}

// Gives back the slot's record, creating missing slots up to the index, so even a plain lookup can
// lengthen the list. A record passed in is owned by the list from then on, whether or not it could
// be stored.
SCutPicData* KSpellTileFun::AccessCutPic(int32_t index, SCutPicData* record) {
    if (!CheckSize(index, 1) || index < 0) {
        delete record;  // ownership passed to us; nowhere to keep it
        return nullptr;
    }
    // Passing the record already in the slot must change nothing, since deleting it first would
    // leave the slot pointing at freed memory. In the other case the old record dies here, and
    // pointers to it obtained earlier become invalid.
    if (record && record != m_vecCutPic[index]) {
        delete m_vecCutPic[index];
        m_vecCutPic[index] = record;
    }
    return m_vecCutPic[index];
}

// An empty name leaves the stored one alone, though the slot is still created. Removing a name
// takes ClearCutPicSetName.
SCutPicData* KSpellTileFun::CutPicSetName(int32_t index, const KBasicString& name) {
    SCutPicData* record = AccessCutPic(index);
    if (record && !name.IsEmpty()) record->m_strPicName = name;
    return record;
}

// A null name turns into an empty string, so it keeps the current slot's name instead of reading
// through the pointer.
SCutPicData* KSpellTileFun::CutPicSetName(const char16_t* name) {
    return CutPicSetName(m_nCurPic, name ? KBasicString(std::u16string_view(name)) : KBasicString());
}

void KSpellTileFun::ClearCutPicSetName(int32_t index) {
    if (SCutPicData* record = AccessCutPic(index)) record->m_strPicName.Empty();
}

// Setter and getter in one: exactly -1 leaves the value and just reads it, while other negatives
// are stored as 0. So -5 gives 0 and -1 gives whatever was there. A returned -1 means there is no
// such record, because this setter cannot store it.
float KSpellTileFun::CutPicX(int32_t index, float value) {
    SCutPicData* record = AccessCutPic(index);
    if (!record) return -1.0f;
    if (value != -1.0f && SpellTileFinite(value)) record->m_fSrcX = value > 0.0f ? value : 0.0f;
    return record->m_fSrcX;
}

float KSpellTileFun::CutPicY(int32_t index, float value) {
    SCutPicData* record = AccessCutPic(index);
    if (!record) return -1.0f;
    if (value != -1.0f && SpellTileFinite(value)) record->m_fSrcY = value > 0.0f ? value : 0.0f;
    return record->m_fSrcY;
}

// Unlike the X and Y accessors, every negative value here means read only and nothing is clamped.
// Zero is accepted, and for width and height it makes the next indexed or current draw take the
// owner's size.
#define KSPELLTILE_SIZE_ACCESSOR(Name, field)                           \
    float KSpellTileFun::Name(int32_t index, float value) {             \
        SCutPicData* record = AccessCutPic(index);                      \
        if (!record) return -1.0f;                                      \
        if (value >= 0.0f && SpellTileFinite(value)) record->field = value; \
        return record->field;                                           \
    }
KSPELLTILE_SIZE_ACCESSOR(CutPicWidth, m_fSrcWidth)
KSPELLTILE_SIZE_ACCESSOR(CutPicHeight, m_fSrcHeight)
KSPELLTILE_SIZE_ACCESSOR(CutPicJambWidth, m_fBorderX)
KSPELLTILE_SIZE_ACCESSOR(CutPicJambHeight, m_fBorderY)
#undef KSPELLTILE_SIZE_ACCESSOR

SCutPicData* KSpellTileFun::FommatedbyEnabledValue(int32_t to, int32_t from) {
    // Growing to the larger index first makes both slots exist before either is read. A source
    // slot that had to be created is a fresh record, so copying from it wipes the target's name
    // and offsets.
    if (to < 0 || from < 0) return nullptr;
    CheckSize(to > from ? to : from, 1);
    SCutPicData* target = m_vecCutPic[to];
    if (to != from) *target = *m_vecCutPic[from];
    return target;
}

// --- drawing -------------------------------------------------------------------------

void KSpellTileFun::DrawSpellTile(float x, float y, float width, float height, float scaleX, float scaleY,
                                  int32_t rotation, const KColor& color, int32_t alphaWrite, int32_t alphaRef,
                                  int32_t blendMode) {
    K_GUARD_BEGIN
    if (!CheckSize(m_nDrawIndex, 1) || m_nDrawIndex < 0) return;
    // The slot is created if absent, so drawing the current picture works before any setter has
    // run. A negative draw index has already returned above, even when CheckSize answered 1 for
    // it.
    SCutPicData* record = m_vecCutPic[m_nDrawIndex];
    FillCutPicSize(*record);
    DrawCutPic(*record, x, y, width, height, scaleX, scaleY, rotation, color, alphaWrite, alphaRef, blendMode);
    // Back pictures go with the current picture only. Drawing another slot by index, such as an
    // overlay, does not paint them a second time.
    if (m_nDrawIndex == m_nCurPic) DrawBackPic(x, y);
    K_GUARD_END(u"KSpellTileFun::DrawSpellTile")
}

void KSpellTileFun::DrawSpellTile(int32_t index, float x, float y, float width, float height, float scaleX,
                                  float scaleY, int32_t rotation, const KColor& color, int32_t alphaWrite,
                                  int32_t alphaRef, int32_t blendMode) {
    // The unsigned comparison rejects negative indexes as well, since -1 becomes 4294967295.
    // Unlike the overload without an index, this one never adds a slot.
    if (uint32_t(index) >= uint32_t(m_vecCutPic.Count())) return;
    m_nDrawIndex = index;
    DrawSpellTile(x, y, width, height, scaleX, scaleY, rotation, color, alphaWrite, alphaRef, blendMode);
    // Restored to the current slot, not to the earlier draw index, so the next draw without an
    // index shows the current picture again.
    m_nDrawIndex = m_nCurPic;
}

void KSpellTileFun::DrawSpellTile(const KBasicString& name, float cutX, float cutY, float cutWidth,
                                  float cutHeight, float x, float y, float width, float height, float jambWidth,
                                  float jambHeight, float scaleX, float scaleY, int32_t rotation,
                                  const KColor& color, int32_t alphaWrite, int32_t alphaRef, int32_t blendMode) {
    // A temporary record serves this one draw and leaves the list untouched. FillCutPicSize is not
    // applied, so a zero cut width or height draws nothing here.
    SCutPicData record;
    record.m_strPicName = name;
    record.m_fSrcX = cutX;
    record.m_fSrcY = cutY;
    record.m_fSrcWidth = cutWidth;
    record.m_fSrcHeight = cutHeight;
    record.m_fBorderX = jambWidth;
    record.m_fBorderY = jambHeight;
    DrawCutPic(record, x, y, width, height, scaleX, scaleY, rotation, color, alphaWrite, alphaRef, blendMode);
}

void KSpellTileFun::DrawPieceOfPic(const SCutPicData& record, float x, float y, float srcX, float srcY, float width,
                                   float height, float scaleX, float scaleY, int32_t rotation, const KColor& color,
                                   int32_t alphaWrite, int32_t alphaRef, int32_t blendMode) {
    // Pieces of no size are dropped here because the walk can hand out an empty far jamb, for
    // example when the near jamb has used up the whole cut.
    if (width == 0.0f || height == 0.0f || record.m_strPicName.IsEmpty() || !g_KRenderInterface) return;
    g_KRenderInterface->DrawTile(record.m_strPicName, srcX, srcY, x, y, width, height, scaleX, scaleY, rotation,
                                 &color, alphaWrite, uint32_t(alphaRef), blendMode);
}

namespace {

// The pieces of one direction of a cut picture: the near jamb, the middle
// and the far jamb with their source offsets, and where the far jamb lands.
struct SSpellTileRun {
    float nearSize = 0.0f;  // L or T
    float farSize = 0.0f;   // R or B
    float middle = 0.0f;    // M or N
    float srcNear = 0.0f;
    float srcMiddle = 0.0f;
    float srcFar = 0.0f;
    float origin = 0.0f;    // X or Y
    float farPos = 0.0f;    // XR or YB
};

// Jambs exist only when the target is larger than the cut. A cut of 30 with jamb 8 on a target of
// 90 at 0 gives near 8, middle 14, far 8, source offsets 0, 8 and 22, and farPos 82. A target of
// 30 or less leaves both jambs at 0 and the middle at 30, which the walk then shrinks to fit.
SSpellTileRun SpellTileMakeRun(float cut, float jamb, float src, float pos, float size) {
    SSpellTileRun run;
    if (size > cut) {
        // The near jamb is served first and the far one gets what is left: a cut of 10 with jamb 6
        // gives 6 and 4 and no middle.
        run.nearSize = cut < jamb ? cut : jamb;
        const float rest = cut - run.nearSize;
        run.farSize = jamb < rest ? jamb : rest;
    }
    const float m = cut - run.nearSize - run.farSize;
    run.middle = m > 0.0f ? m : 0.0f;
    run.srcNear = src;
    run.srcMiddle = src + run.nearSize;
    run.srcFar = src + cut - run.farSize;
    run.origin = pos;
    run.farPos = pos + size - run.farSize;
    return run;
}

// One piece of a run: its position, source offset, size and scale.
struct SSpellTilePiece {
    float pos, src, size, scale;
};

// Walks a run and hands each piece to emit; emit answers false to stop the
// walk. A middle piece that no longer moves the position (a near-zero middle
// against a large position) ends the run, so the walk always ends.
template <typename Emit>
void SpellTileWalk(const SSpellTileRun& r, float scale, Emit&& emit) {
    float p = r.origin;
    for (;;) {
        if (p > r.farPos + r.farSize) return;
        // The exact comparison holds on the first step, as p starts as a copy of origin, and
        // adding the jamb size moves it on.
        if (r.nearSize != 0.0f && p == r.origin) {
            if (!emit(SSpellTilePiece{p, r.srcNear, r.nearSize, scale})) return;
            p += r.nearSize;
            continue;
        }
        if (r.nearSize != 0.0f && p >= r.farPos) {
            emit(SSpellTilePiece{r.farPos, r.srcFar, r.farSize, scale});
            return;
        }
        // A zero middle would never advance p, so the walk jumps straight to the far jamb.
        if (r.middle == 0.0f) {
            if (p == r.farPos) return;  // nothing left to reach
            p = r.farPos;
            continue;
        }
        if (p + r.middle < r.farPos) {
            if (!emit(SSpellTilePiece{p, r.srcMiddle, r.middle, scale})) return;
            const float next = p + r.middle;
            if (!(next > p)) return;
            p = next;
            continue;
        }
        // The last middle is scaled to end exactly at farPos. At 78 with farPos 82 and middle 14
        // the factor is 4/14. With no jambs and a cut of 64 on a target of 16, this is the only
        // piece, at a quarter of its size.
        if (!emit(SSpellTilePiece{p, r.srcMiddle, r.middle, scale * (r.farPos - p) / r.middle})) return;
        if (r.farSize == 0.0f) return;
        p = r.farPos;  // the far jamb follows at the next step
    }
}

}  // namespace

void KSpellTileFun::DrawCutPic(SCutPicData& record, float x, float y, float width, float height, float scaleX,
                               float scaleY, int32_t rotation, const KColor& color, int32_t alphaWrite,
                               int32_t alphaRef, int32_t blendMode) {
    K_GUARD_BEGIN
    if (!SpellTileFinite(record.m_fSrcX) || !SpellTileFinite(record.m_fSrcY) ||
        !SpellTileFinite(record.m_fSrcWidth) || !SpellTileFinite(record.m_fSrcHeight) || !SpellTileFinite(x) ||
        !SpellTileFinite(y) || !SpellTileFinite(width) || !SpellTileFinite(height))
        return;
    // The comparisons are written so that zero and negative sizes both fail. A fully transparent
    // colour returns early too, before any piece is computed.
    if (!(record.m_fSrcWidth > 0.0f) || !(record.m_fSrcHeight > 0.0f) || !(width > 0.0f) || !(height > 0.0f) ||
        color.a == 0)
        return;
    // A bad border is corrected in the record itself, so for a stored record the change outlasts
    // this draw.
    if (!(record.m_fBorderX >= 0.0f) || !SpellTileFinite(record.m_fBorderX)) record.m_fBorderX = 0.0f;
    if (!(record.m_fBorderY >= 0.0f) || !SpellTileFinite(record.m_fBorderY)) record.m_fBorderY = 0.0f;

    const SSpellTileRun cols = SpellTileMakeRun(record.m_fSrcWidth, record.m_fBorderX, record.m_fSrcX, x, width);
    const SSpellTileRun rows = SpellTileMakeRun(record.m_fSrcHeight, record.m_fBorderY, record.m_fSrcY, y, height);
    // A cut far thinner than its target (set by code; layouts refuse cuts
    // below one pixel) would still mean millions of draw calls in one frame:
    // the pieces of one draw are capped.
    int32_t pieces = 0;
    SpellTileWalk(rows, scaleY, [&](const SSpellTilePiece& row) {
        SpellTileWalk(cols, scaleX, [&](const SSpellTilePiece& col) {
            // The inner walk stops by answering false at the cap. The outer lambda then repeats
            // the test, without which the remaining rows would each start a walk of their own.
            if (pieces >= kMaxPiecesPerDraw) return false;
            ++pieces;
            DrawPieceOfPic(record, col.pos, row.pos, col.src, row.src, col.size, row.size, col.scale, row.scale,
                           rotation, color, alphaWrite, alphaRef, blendMode);
            return true;
        });
        return pieces < kMaxPiecesPerDraw;
    });
    K_GUARD_END(u"KSpellTileFun::DrawCutPic")
}

void KSpellTileFun::DrawBackPic(float x, float y) {
    K_GUARD_BEGIN
    const KPoint at{int32_t(x), int32_t(y)};
    for (int32_t i = 0; i < m_vecBackPic.Count(); ++i) {
        KWindowBase* back = m_vecBackPic[i];
        if (back && !back->m_bHidden) back->RenderWindow(at, 1);
    }
    K_GUARD_END(u"KSpellTileFun::DrawBackPic")
}

// --- back and cover pictures ---------------------------------------------------------

KWindowBase* KSpellTileFun::AddBackPic(const char16_t* className, const KBasicString& picture,
                                       const SBackPicPlacement& place, int32_t cover) {
    K_GUARD_BEGIN
    if (!className || KRuntimeClass::ISA(className, u"KWindowBase") != 200) return nullptr;
    // The ISA test above is what makes this cast valid: the class is picked by name at run time,
    // and only the answer 200 is accepted as derived from KWindowBase.
    KWindowBase* window = static_cast<KWindowBase*>(KObject::CreateObject(className));
    if (!window) return nullptr;
    // The window hangs under no parent and is kept by one of the two lists below. The returned
    // pointer is therefore for use, not for deletion.
    window->m_pParent = nullptr;
    window->SetRelativePos(int32_t(place.x), int32_t(place.y));
    if (KSpellTileFun* painter = window->m_pSpellTile) {
        if (!picture.IsEmpty()) painter->CutPicSetName(painter->m_nCurPic, picture);
        painter->CutPicX(place.x);
        painter->CutPicY(place.y);
        painter->CutPicWidth(place.width);
        painter->CutPicHeight(place.height);
        painter->CutPicJambWidth(place.jambWidth);
        painter->CutPicJambHeight(place.jambHeight);
    }
    if (cover)
        m_vecCoverPic.PushBack(window);
    else
        m_vecBackPic.PushBack(window);
    return window;
    K_GUARD_END(u"KSpellTileFun::AddBackPic")
}

KWindowBase* KSpellTileFun::AddBackPic(const KBasicString& picture, const SBackPicPlacement& place, int32_t cover) {
    KWindowBase* window = AddBackPic(u"KSimplePicture", picture, place, cover);
    // The cast relies on the class name passed one line earlier, and the null test covers a failed
    // creation.
    if (window) static_cast<KPictureBase*>(window)->SetTextAlphaWrite(1);
    return window;
}

void KSpellTileFun::Destroy() {
    K_GUARD_BEGIN
    for (KVector<KWindowBase*>* list : {&m_vecCoverPic, &m_vecBackPic}) {
        for (int32_t i = list->Count() - 1; i >= 0; --i) {
            KWindowBase* window = (*list)[i];
            (*list)[i] = nullptr;
            if (window && !window->IsDestroyed()) window->Destroy();
        }
        list->Resize(0);
    }
    for (SCutPicData* record : m_vecCutPic) delete record;
    m_vecCutPic.Resize(0);
    K_GUARD_END(u"KSpellTileFun::Destroy")
}
