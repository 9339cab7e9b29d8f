#pragma once
// KDeityKeyCardDlg<Base>: what the feed (266) and repair (265) windows
// share over their own bases (the input-item base for the feed, the plain
// dialog for the repair): the chosen key and its card (picture, level, name,
// main experience bar), the key lines to choose from, the text view with its
// scroll bar (the feed's log, the repair's description), the tips of the
// lines and of the experience, the update mask of the deity-key answers,
// and the way back to the state window on hiding.
//
// Children by position, the same in both windows: 3 the text's scroll bar,
// 4 key picture, 5-14 function-key lines 32-41, 15 the text view, 16-23
// element-key lines 1-8, 24 level label, 25 name window, 26 kept, 27 main
// experience bar.
//
// Defined in deity/KDeityKeyCardDlg.cpp for the two bases.
//
// Main thread only.
#include <cstdint>

#include "deity/DeityKeyWindowSupport.h"
#include "ui/KDialogBase.h"
#include "items/KOrvanInputItemBaseDlg.h"
#include "ui/KOrvanTipReferenceData.h"

class KItemPicture;
class KLabel;
class KRichEditorBase;
class KScrollBarBase;

template <class Base>
class KDeityKeyCardDlg : public Base {
public:
    static constexpr int32_t kExpTipIndex = 101;

    // A key line's click (or command 1 with a function key): that key is
    // chosen; the command is never passed on (0).
    int OnCommand(uint32_t command, intptr_t param) override;
    // The text view follows its scroll bar; the wheel moves the bar a line.
    void OnScrollBarNotify(int32_t position) override;
    int OnMouseWheel(int32_t delta) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Showing plays the show sound, then OnKeyWindowShown; hiding hides the
    // tip and returns to the state window.
    int OnShowWindow(int32_t shown) override;
    // Index -1: the hovered line's key (name, the experience when
    // LineTipShowsExp, text); 101: the chosen key's experience; any other
    // index goes to OtherTipData. Direction 0, start mode 3.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // The deity-key answers' mask: 1 the element lines, 2 the function
    // lines, 4 the level; then AfterKeyUpdate and a redraw.
    void OnUpdate(int32_t mask);
    virtual void OnSelectMainDeityKey(int32_t id) = 0;
    virtual void UpdateElementDeityKeyInfo();
    void UpdateFunctionDeityKeyInfo();
    virtual void UpdateDeityKeyLev() = 0;

    KDeityKeySubLine* Line(int32_t id) const { return m_Lines.Line(id); }

    int32_t m_nChosenKey = -1;
    DeityKeyWindows::SKeyLines m_Lines;
    KLabel* m_pLevelLabel = nullptr;
    KWindowBase* m_pNameWindow = nullptr;
    KWindowBase* m_pMainBar = nullptr;
    KItemPicture* m_pKeyPicture = nullptr;
    KRichEditorBase* m_pTextView = nullptr;
    KScrollBarBase* m_pTextScroll = nullptr;
    int32_t m_nTextFirstLine = 0;
    KWindowBase* m_pChild26 = nullptr;
    KOrvanTipReferenceData m_Tip;
    // The main bar's width at the last cache pass (-1: not drawn), for the
    // window tree and the tests.
    int32_t m_nDrawnMainBar = -1;

protected:
    // The child at a position, or null past the last.
    KWindowBase* Child(int32_t index) const;
    // The children both windows have (see the head of this file); the
    // lines' pictures are their own with ownLinePictures, else the window's.
    void BindKeyCard(bool ownLinePictures);
    // What the window adds once it is shown.
    virtual void OnKeyWindowShown() = 0;
    // What follows the mask's updates.
    virtual void AfterKeyUpdate() = 0;
    virtual bool LineTipShowsExp() const = 0;
    virtual int OtherTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                             int32_t index) {
        (void)hovered, (void)data, (void)startMode, (void)direction, (void)index;
        return 1;
    }
};

extern template class KDeityKeyCardDlg<KDialogBase>;
extern template class KDeityKeyCardDlg<KOrvanInputItemBaseDlg>;
