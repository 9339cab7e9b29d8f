#pragma once
// The text-image viewer: a column of lines, each a row of child windows
// (labels, pictures, spacers) placed from the left and sharing their bottom
// edge. Every frame the lines are drawn into the viewer's own render texture
// (cleared to transparent black), which is then drawn at the viewer's
// place, so content scrolled out of the viewer is cut cleanly. A scroll bar
// (the viewer's first layout child) scrolls in steps of 14 pixels.
//
// KViewerLine is one line; KTextImageViewer and KTextImageEditor are the
// classes layouts name. The tip content viewer (ui/KTipContentViewer.h)
// fills one from a KFormattedTextData.
//
// Main thread only.
#include <cstdint>

#include "ui/KWindowBase.h"

class KRenderTexture;
class KScrollBarBase;

class KViewerLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KViewerLine)
public:
    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    // Appends a window (already a child) and takes the tallest height.
    void AddSubWindow(KWindowBase* window);
    int32_t GetTotalWidth() const;
    int32_t GetMaxHeight() const;
    // The first static text of every sub-window, joined.
    KBasicString GetString();
    void ClearSubWindow();

    KVector<KWindowBase*> m_vecSubWindows;  // also children, left to right
    int32_t m_nGap = 4;                     // pixels below the line
};

class KTextImageViewerBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KTextImageViewerBase)
public:
    static constexpr int32_t kScrollStep = 14;
    static constexpr int32_t kScrollBarWidth = 16;
    static constexpr int32_t kNewLineHeight = 18;
    static constexpr int32_t kFreshLineHeight = 100;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;
    using KWindowBase::MouseCursorInWindow;
    int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) override;

    // The last line when a window of that width still fits in it, else a
    // new line.
    KViewerLine* GetSubLine(int32_t width);
    KViewerLine* AddNewLine();
    void AddEmptyWindow(int32_t width, int32_t height);
    void ClearSubWindow();
    int32_t GetLastLineWidth() const;
    int32_t GetTotalHeight() const;
    void InitRenderTemp(int32_t width, int32_t height);
    void StartTempRender();
    void EndTempRender();

    KRenderTexture* m_pRenderTexture = nullptr;  // owned, made once
    KScrollBarBase* m_pScrollBar = nullptr;      // the first child, or null
    int32_t m_nScrollOffset = 0;
    int32_t m_nScrollBarWidth = 0;
    int32_t m_nLineGap = 4;
    KVector<KViewerLine*> m_vecLines;  // also children

private:
    KViewerLine* MakeLine(int32_t height);
};

class KTextImageViewer : public KTextImageViewerBase {
    DECLARE_KRUNTIME_CLASS(KTextImageViewer)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override { KTextImageViewerBase::InitWindow(); }
};

class KTextImageEditor : public KTextImageViewerBase {
    DECLARE_KRUNTIME_CLASS(KTextImageEditor)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override { KTextImageViewerBase::InitWindow(); }
};
