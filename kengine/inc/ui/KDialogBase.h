#pragma once
// KDialogBase: the base of every dialog, a window that the window manager
// registers under a 16-bit dialog kind (group << 8 | index), places in a
// layer of one or more layouts, ticks while it is shown and draws.
//
// A top-level dialog draws its static contents once into a render texture
// (its cache, cleared to transparent black) and draws that texture every
// frame; OnDirtyNotify from anything inside travels up to the top-level
// dialog and invalidates the cache, and the next frame rebuilds it. With
// "BeCached" the back picture is rendered once into a texture of its own.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "ui/KWindowBase.h"

// Show acts ("Act").
enum EShowAct : int32_t {
    eShowAct_Exclusive = 0,
    eShowAct_Top = 1,
    eShowAct_None = 2,
};

class KRenderTexture;

// The owner callback of a pop-up dialog: the owner, the dialog's callback
// record and its size in bytes.
using KDialogCallback = void (*)(void* owner, const void* data, int32_t size);

class KDialogBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KDialogBase)
public:
    static constexpr uint16_t kNoDialogKind = 0xFF00;

    KDialogBase();
    ~KDialogBase() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Destroy() override;

    int32_t GetWindowKind() override { return eWindowKind_Dialog; }
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) override;
    int OnRButtonDBClick(const KPoint& origin, const KPoint& cursor) override { return 0; }
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnKey(uint8_t key) override;
    void OnIntoWindow() override;
    int OnShowWindow(int32_t shown) override;
    void ShowWindow(int32_t flags, int32_t arg) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The window attributes, then "SystemSound", "CanMove", "Act" and the
    // "Exclusive" children.
    int XMLSetProperties(TiXmlElement* element) override;
    void DrawCacheBackPic(int32_t picture, float x, float y, float scaleX, float scaleY, int32_t rotation,
                          KColor* color, int32_t alphaWrite, int32_t alphaRef, int32_t blend) override;
    using KWindowBase::DrawCacheBackPic;
    // Draws the dialog's own cut picture (the layout's back picture) over
    // the whole dialog at (0, 0) of the cache being built; nothing when the
    // dialog names none.
    void DrawBackPicInCache(const KColor& color);
    // What a top-level dialog draws itself into its cache, in its own
    // coordinates, over its back picture and under its children (nothing
    // here).
    virtual void RenderCachedContent() {}
    // What a top-level dialog draws live each frame over its cached picture
    // and under its children, at its screen place abs (nothing here).
    virtual void RenderOverCache(const KPoint& abs, int32_t mode) {}
    // The alpha its back picture is drawn into the cache with: the window's
    // alpha level (a dialog that keeps its back picture opaque answers 255).
    virtual uint8_t CacheBackPicAlpha() { return GetAlphaLevel(0); }
    // A top-level dialog invalidates its cache; a child dialog passes the
    // notice up.
    int OnDirtyNotify() override;

    // ---- dialog operations ----
    virtual uint16_t GetDialogKind() { return kNoDialogKind; }
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual void DialogReserved() {}
    // 1: immovable and locked; 0: movable and unlocked. The manager's modal
    // flag follows.
    virtual void DoModel(int32_t modal);
    virtual void UpdateTriggerTip() {}

    // Drawing into the cache texture (made on first use) and back.
    void StartCache();
    void EndCache();
    // Draws the window's own background picture over its whole size at the
    // cache's origin in the colour given; nothing without a picture.
    void DrawOwnBackground(const KColor& colour);
    void ReleaseCache();
    // Drops the back picture a "BeCached" dialog rendered once at its size
    // then; the next cache pass renders it again at the dialog's size. For a
    // dialog that changes its size (the cache texture alone is dropped by
    // ReleaseCache).
    void ReleaseBackPicture();
    // Lays out a row of text buttons; a null button is a fatal error.
    int RefreshButtonPicture(KWindowBase* button, const KBasicString& text, int32_t x);

    int IsExceptDlg(uint16_t kind) const;
    void PushExclusiveExceptDlg(uint16_t kind);
    const KBasicString& GetOnShowSoundString() const { return m_strShowSound; }

    uint8_t m_byHomeLayer = 0;     // the layer it shows in
    uint8_t m_byCurrentLayer = 0;  // the layer whose list holds it now
    int32_t m_bCanMove = 0;        // "CanMove"
    int32_t m_bMoving = 0;
    int32_t m_nNextButtonX = 0;
    int32_t m_nShowAct = eShowAct_Top;  // "Act"
    KVector<uint16_t> m_vecExceptDlg;
    KBasicString m_strShowSound;  // "SystemSound"
    KRenderTexture* m_pCacheTexture = nullptr;     // owned
    KRenderTexture* m_pBackPicTexture = nullptr;   // owned; "BeCached" only
    int32_t m_bCacheValid = 0;
    // The owner a pop-up dialog answers when it closes, and its callback
    // (set by the caller before it shows the dialog).
    void* m_pCallbackOwner = nullptr;
    KDialogCallback m_pfnCallback = nullptr;

    // The colour the cache is cleared with: transparent black.
    static KColor s_CacheClearColor;
};
