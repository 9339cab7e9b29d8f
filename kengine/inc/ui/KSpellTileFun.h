#pragma once
// KSpellTileFun: a window's cut-picture painter. A cut picture is a
// rectangle of a picture drawn in nine parts: the four corners keep the
// border size, the edges stretch along one axis and the centre fills the
// rest, so one small picture frames a window of any size.
//
// What exists so far: the records, their creation and size fill, and the
// nine-part draw that the board transitions use. The painter's back picture
// and the per-window draw list come with the widgets.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KVector.h"

class KWindowBase;

// One cut picture: the picture's resource name, then the source rectangle
// and the border sizes in texels (32-bit floats each).
struct SCutPicData {
    KBasicString m_strPicName;
    float m_fSrcX = 0.0f;
    float m_fSrcY = 0.0f;
    float m_fSrcWidth = 0.0f;
    float m_fSrcHeight = 0.0f;
    float m_fBorderX = 0.0f;
    float m_fBorderY = 0.0f;
};

class KSpellTileFun {
public:
    KSpellTileFun() = default;
    ~KSpellTileFun();
    KSpellTileFun(const KSpellTileFun&) = delete;
    KSpellTileFun& operator=(const KSpellTileFun&) = delete;

    // Grows the record list to n records. A new record has an empty name,
    // source origin (0, 0), the owner window's size as its source size (0
    // without an owner) and no borders.
    void CreateCutPicDataSize(int32_t n);
    // Gives a record whose source width or height is 0 the owner window's
    // width or height; without an owner window nothing changes. A size that
    // is not 0 (negative included) is kept.
    void FillCutPicSize(SCutPicData& record);
    // 1 when the draw index names a record (missing records are created
    // first), 0 for a negative index.
    int CheckSize(int32_t index);
    // Draws the record at the draw index over a rectangle: checks the index,
    // fills the record's size, then draws it.
    void DrawSpellTile(float x, float y, float width, float height, float scaleX, float scaleY, int32_t rotation,
                       const KColor& color, int32_t alphaWrite, int32_t alphaRef, int32_t blendMode);

    // Draws the record's source rectangle into the destination rectangle in
    // nine parts through the renderer's material-name tile draw (rotation,
    // colour, alpha-write flag, alpha reference and blend mode are handed
    // on). Nothing is drawn without a renderer, for an empty name or when the
    // source or destination size is not positive. The corners are the border
    // size times the scale.
    static void DrawCutPic(const SCutPicData& record, float x, float y, float width, float height, float scaleX,
                           float scaleY, int32_t rotation, const KColor& color, int32_t alphaWrite, int32_t alphaRef,
                           int32_t blendMode);

    KWindowBase* m_pOwner = nullptr;     // may be null
    KVector<SCutPicData*> m_vecCutPic;   // owned
    int32_t m_nCurPic = 0;               // current picture index
    int32_t m_nDrawIndex = 0;            // the record DrawSpellTile draws
};
