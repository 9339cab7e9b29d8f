#pragma once
// KSpellTileFun: a window's cut-picture painter. A cut picture is a
// rectangle cut out of a named picture set, with two jamb sizes that mark
// off its edges. The painter draws it into a rectangle of any size as three
// by three pieces: the corners at their native size, the edges and the
// centre repeated along the rectangle, the last repeat of each run scaled
// down so that the run ends exactly at the far edge.
//
// A window keeps several pictures: index 0 is its main picture, further
// indices are state pictures ("EnumPic" elements of the layout). The
// painter also owns back-picture windows, drawn with the current picture,
// and cover-picture windows, which it keeps and destroys but never draws.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KVector.h"
#include "render/CutPicture.h"

class KWindowBase;

// Where a back or cover picture is put: position, cut size and jambs (the
// cut rectangle's x and y equal the position).
struct SBackPicPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float width = 8.0f;
    float height = 8.0f;
    float jambWidth = 0.0f;
    float jambHeight = 0.0f;
};

class KSpellTileFun {
public:
    explicit KSpellTileFun(KWindowBase* owner = nullptr) : m_pOwner(owner) {}
    ~KSpellTileFun();
    KSpellTileFun(const KSpellTileFun&) = delete;
    KSpellTileFun& operator=(const KSpellTileFun&) = delete;

    // ---- picture list ----
    // Appends default records with the given cut size until n are held.
    void CreateCutPicDataSize(int32_t n, float width, float height);
    // The same with the owner's size (0 and 0 without owner).
    void CreateCutPicDataSize(int32_t n);
    // A cut width or height of 0 becomes the owner's width or height.
    void FillCutPicSize(SCutPicData& record);
    // index < 0: 0, except that with create an empty list gets one record
    // (and 1); index past the end: 0 without create, else the list grows to
    // index + 1 and 1; a valid index: 1.
    int CheckSize(int32_t index, int32_t create = 1);
    int32_t Count() const { return m_vecCutPic.Count(); }

    // The record at index (created when missing); a given record replaces
    // it and passes to the painter. Null for a negative index.
    SCutPicData* AccessCutPic(int32_t index, SCutPicData* record = nullptr);
    SCutPicData* AccessCutPic(SCutPicData* record = nullptr) { return AccessCutPic(m_nCurPic, record); }
    SCutPicData* CutPicSetName(int32_t index, const KBasicString& name);
    SCutPicData* CutPicSetName(const char16_t* name);
    void ClearCutPicSetName(int32_t index);
    void ClearCutPicSetName() { ClearCutPicSetName(m_nCurPic); }
    // Exactly -1 reads; any other value stores max(value, 0). -1 for a
    // negative index.
    float CutPicX(int32_t index, float value);
    float CutPicY(int32_t index, float value);
    // value >= 0 stores; the stored value is returned. -1 for a negative
    // index.
    float CutPicWidth(int32_t index, float value);
    float CutPicHeight(int32_t index, float value);
    float CutPicJambWidth(int32_t index, float value);
    float CutPicJambHeight(int32_t index, float value);
    float CutPicX(float value) { return CutPicX(m_nCurPic, value); }
    float CutPicY(float value) { return CutPicY(m_nCurPic, value); }
    float CutPicWidth(float value) { return CutPicWidth(m_nCurPic, value); }
    float CutPicHeight(float value) { return CutPicHeight(m_nCurPic, value); }
    float CutPicJambWidth(float value) { return CutPicJambWidth(m_nCurPic, value); }
    float CutPicJambHeight(float value) { return CutPicJambHeight(m_nCurPic, value); }
    // Copies record from into record to (growing the list); returns to.
    SCutPicData* FommatedbyEnabledValue(int32_t to, int32_t from);
    SCutPicData* FommatedbyEnabledValue(int32_t to) { return FommatedbyEnabledValue(to, m_nCurPic); }

    // ---- drawing ----
    // The draw-index picture (its size filled from the owner), then the back
    // pictures when the draw index is the current index.
    void DrawSpellTile(float x, float y, float width, float height, float scaleX, float scaleY, int32_t rotation,
                       const KColor& color, int32_t alphaWrite, int32_t alphaRef, int32_t blendMode);
    // Picture index; ignored when index, as unsigned, is not below the count.
    void DrawSpellTile(int32_t index, float x, float y, float width, float height, float scaleX, float scaleY,
                       int32_t rotation, const KColor& color, int32_t alphaWrite, int32_t alphaRef, int32_t blendMode);
    // A picture given by value: no size filling, no back pictures.
    static void DrawSpellTile(const KBasicString& name, float cutX, float cutY, float cutWidth, float cutHeight,
                              float x, float y, float width, float height, float jambWidth, float jambHeight,
                              float scaleX, float scaleY, int32_t rotation, const KColor& color, int32_t alphaWrite,
                              int32_t alphaRef, int32_t blendMode);
    // The nine-piece walk: corners native, edges and centre repeated, the
    // last repeat of a run scaled to end at the far edge. Nothing for a cut
    // or target size that is not above 0 or a colour of alpha 0. A negative
    // jamb is set to 0 in the record.
    // The most pieces one DrawCutPic hands to the renderer (a 1-pixel cut
    // over a 256 x 256 target still draws whole).
    static constexpr int32_t kMaxPiecesPerDraw = 65536;
    static void DrawCutPic(SCutPicData& record, float x, float y, float width, float height, float scaleX,
                           float scaleY, int32_t rotation, const KColor& color, int32_t alphaWrite, int32_t alphaRef,
                           int32_t blendMode);
    // One piece through KRenderInterface::DrawTile; nothing for a zero size
    // or an empty name.
    static void DrawPieceOfPic(const SCutPicData& record, float x, float y, float srcX, float srcY, float width,
                               float height, float scaleX, float scaleY, int32_t rotation, const KColor& color,
                               int32_t alphaWrite, int32_t alphaRef, int32_t blendMode);
    // Each shown back picture's RenderWindow at (x, y) in render mode 1.
    void DrawBackPic(float x, float y);

    // ---- back and cover pictures ----
    // A window of the class (it must derive from "KWindowBase"), without
    // parent, at the placement's position; its current picture gets the name
    // (when not empty), cut rectangle and jambs. Null when not made.
    KWindowBase* AddBackPic(const char16_t* className, const KBasicString& picture, const SBackPicPlacement& place,
                            int32_t cover = 0);
    KWindowBase* AddCoverPic(const char16_t* className, const KBasicString& picture,
                             const SBackPicPlacement& place) {
        return AddBackPic(className, picture, place, 1);
    }
    // "KSimplePicture" forms: the new picture's alpha-write flag is set.
    KWindowBase* AddBackPic(const KBasicString& picture, const SBackPicPlacement& place, int32_t cover = 0);
    KWindowBase* AddCoverPic(const KBasicString& picture, const SBackPicPlacement& place) {
        return AddBackPic(picture, place, 1);
    }
    // Destroys the cover and back windows (last first) and frees the records.
    void Destroy();

    KWindowBase* m_pOwner = nullptr;     // may be null; not owned
    KVector<SCutPicData*> m_vecCutPic;   // owned
    KVector<KWindowBase*> m_vecBackPic;  // owned
    KVector<KWindowBase*> m_vecCoverPic; // owned
    int32_t m_nCurPic = 0;               // the picture operations without index act on
    int32_t m_nDrawIndex = 0;            // the picture DrawSpellTile without index draws
};
