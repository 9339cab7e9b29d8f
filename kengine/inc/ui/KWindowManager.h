#pragma once
// KWindowManager: the one owner of the user interface, and CTipManager,
// the manager of the tips.
//
// Every dialog is created here by runtime class name, registered under its
// 16-bit kind (group << 8 | index) in one or more layouts, and found again
// by kind. A layout is one complete set of dialogs with 16 layers: 0 holds
// the hidden dialogs, 1 "Background", 2 "Normal", 3 "Foreground", 4 to 14
// the lock layers stacked on demand, 15 "Message". Layers hold kinds, drawn
// from the bottom layer up and inside a layer in list order; hit tests go
// the other way. Once a frame TickAllWindow ticks the shown dialogs and runs
// the UI fade, and RenderAllDialog draws the current layout. Every mouse
// event, key and character of the game enters the toolkit through the
// input entry points, which find the capture window or the dialog under the
// cursor and answer whether the UI took the event.
//
// The manager also keeps the debug overlay's 20 window slots with their
// render times (m_apLayer, m_adLayerRenderTime); they are not the layouts'
// layers.
//
// Main thread only.
#include <cstdint>
#include <set>
#include <string>
#include <typeinfo>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "ui/KWindowBase.h"

class KDialogBase;
class KDragDrop;
class KPopupMenu;
class KMenuItemData;
class KTip;
class KMessageBox;
class KTip2;
class KActor;
class KControllerBase;
class KViewport;
struct SIMECandidateList;

// The message box's answer: (owner, answer, tag, data, data size).
using MsgBoxCallBack = void (*)(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);

// What the input-method window takes from the window manager: the
// composition and reading texts, the candidate list, its place and the
// composition cursor. The IME dialog (m_pIME) implements it; the manager's
// forwarders do nothing while there is none.
class IIMEDisplay {
public:
    virtual void SetComposition(const KBasicString& text) = 0;
    virtual void SetReading(const KBasicString& text) = 0;
    virtual void SetCandidateList(SIMECandidateList* list) = 0;
    virtual void HideCandidateList() = 0;
    virtual void SetPosition(const KPoint& point) = 0;
    virtual void SetCursorPos(int32_t index) = 0;
    virtual void ClearText() = 0;

protected:
    ~IIMEDisplay() = default;  // never deleted through this interface
};

// One layout record: the number of dialog slots of each group 0..9.
struct SLayoutRecord {
    uint8_t abyGroupSize[10] = {};
};
static_assert(sizeof(SLayoutRecord) == 10, "a layout record is 10 bytes");

class KWindowManager : public KSingleton<KWindowManager> {
    friend class KSingleton<KWindowManager>;

public:
    static constexpr int kLayerCount = 20;  // the debug overlay's slots
    static constexpr int kLayoutLayerCount = 16;
    static constexpr int kGroupCount = 10;
    static constexpr uint8_t kHiddenLayer = 0;
    static constexpr uint8_t kNormalLayer = 2;
    static constexpr uint8_t kBaseTopLayer = 3;
    static constexpr uint8_t kLastLockLayer = 14;
    static constexpr uint8_t kMessageLayer = 15;
    static constexpr uint16_t kNoKind = 0xFFFF;
    static constexpr uint8_t kAllLayers = 0xFF;
    static constexpr int kDisappearSteps = 40;

    // UI fade modes.
    enum EUIFade : uint8_t {
        UIFADE_NONE = 0,
        UIFADE_IN = 1,    // the windows fade in
        UIFADE_OUT = 2,   // the windows fade out
        UIFADE_DONE = 3,  // faded out
    };

    // One layer: dialog kinds in drawing order (the last is the top).
    class CLayer {
    public:
        void InsertWindow(uint16_t kind) { m_vecKinds.PushBack(kind); }
        // Removes the first occurrence and appends the kind.
        void MoveDlgToTop(uint16_t kind);
        int FindWindow(uint16_t kind) const;
        // From the top down: the first shown dialog that holds the point.
        int TestHitWindow(const KPoint& point, uint16_t& kind);
        KDialogBase* GetTopDialog();
        void Render();
        void absoluteclear();
        void Reset() { m_vecKinds.Resize(0); }
        int32_t Count() const { return m_vecKinds.Count(); }

        KWindowManager* m_pOwner = nullptr;
        KVector<uint16_t> m_vecKinds;
        int32_t m_bLocked = 0;
        uint8_t m_byDim = 0;  // alpha of the dim picture under a locked layer
    };

    // One layout: 16 layers, the group tables and the layout it replaced.
    class LayerManager {
    public:
        void Init(KWindowManager* owner);
        void Reset();
        void Clear();
        void SetDlgSize(const SLayoutRecord& record);
        void SetGroupSlot(uint16_t kind, KDialogBase* dialog);
        void CloseAllDialog();
        KDialogBase* GetDialog(uint16_t kind);
        // Whether the kind has a slot here.
        bool HasSlot(uint16_t kind) const;
        void AddNewWindow(uint8_t layer, KDialogBase* dialog);
        int GetLayerDialogs(KDialogBase* dialog);
        void MoveWindow(KDialogBase* dialog, uint8_t layer);
        int LockDialog(KDialogBase* dialog, int32_t shareLayer);
        int UnLockDialog(KDialogBase* dialog, int32_t toHidden);
        KDialogBase* GetLockDialog();
        uint16_t TestHitWindow(const KPoint& point);
        void Render();
        void MoveDLGToLayerTop(KDialogBase* dialog);
        bool IsLockActive() const;
        LayerManager* TakePrevious(int32_t clear);
        int IsLayerLocked(uint8_t n) const { return n < kLayoutLayerCount ? m_aLayer[n].m_bLocked : 0; }
        void SetLayerDim(uint8_t n, uint8_t value) {
            if (n < kLayoutLayerCount) m_aLayer[n].m_byDim = value;
        }
        KVector<uint16_t>* GetLayer(uint8_t n) { return n < kLayoutLayerCount ? &m_aLayer[n].m_vecKinds : nullptr; }
        // Drops every slot that holds the dialog.
        void ForgetDialog(KDialogBase* dialog);

        KWindowManager* m_pOwner = nullptr;
        CLayer m_aLayer[kLayoutLayerCount];
        uint8_t m_byRenderCursor = 0;
        uint8_t m_byTopLayer = kBaseTopLayer;
        KVector<KDialogBase*> m_avecGroup[kGroupCount];
        LayerManager* m_pPrevious = nullptr;
    };

    using UIStringCallback = int32_t (*)(int32_t id, KBasicString* out);

    // ---- registry and lifecycle ----
    int32_t Init();
    void SetDlgSize(uint32_t count, const SLayoutRecord* records);
    // Frees the lists and the layouts and deletes the manager; nothing
    // without an instance.
    static void Destroy();
    KDialogBase* CreateKDialog(const char16_t* className, int32_t x, int32_t y, int32_t width, int32_t height,
                               uint8_t layer, int32_t hidden, int32_t initialise, const KVector<int32_t>& layouts);
    KDialogBase* CreateKDialog(const char16_t* className, int32_t x, int32_t y, int32_t width, int32_t height,
                               uint8_t layer, int32_t hidden, int32_t initialise);
    int32_t DestroyKDialog(KWindowBase* window);
    void CloseAllDialog();
    KDialogBase* GetDialog(uint16_t kind);
    // The dialog of that kind as the window class the caller expects, or
    // null: silently when no layout has the kind (nothing to refresh), with
    // one ERROR line per kind when it is a dialog of another class (a layout
    // or kind table out of step with the code), however often it is asked.
    template <class T>
    T* FindDialog(uint16_t kind) {
        KWindowBase* dialog = GetDialogWindow(kind);
        if (!dialog) return nullptr;
        if (T* typed = dynamic_cast<T*>(dialog)) return typed;
        ReportDialogClassMismatch(kind, dialog, typeid(T));
        return nullptr;
    }
    // FindDialog on the running manager; null while there is none.
    template <class T>
    static T* Find(uint16_t kind) {
        return Exists() ? Instance()->FindDialog<T>(kind) : nullptr;
    }
    static uint16_t GetDialogKindByClassName(const char16_t* className);
    void ClearAllCache();
    // The kind of a top-level dialog (kNoKind for anything else).
    uint16_t DialogKindOf(KWindowBase* window);
    // Drops every pointer the manager keeps to a window that goes away.
    void ForgetWindow(KWindowBase* window);

    // ---- showing and layouts ----
    KDialogBase* ShowDialog(int32_t flags, uint16_t kind, int32_t param);
    KDialogBase* LockDialog(uint16_t kind, int32_t shareLayer, int32_t focus, uint8_t dim);
    void MoveToTop(KDialogBase* dialog);
    void TrunMode(int32_t layout);
    void TrunMode();
    int32_t CheckWindowExclusive(KDialogBase* dialog, int32_t layout);
    int32_t IsHaveExclusiveDialog(int32_t layout);
    void HideAllExclusiveDialog(int32_t layout);
    int32_t IsLockedDialog(uint16_t kind);
    void HideAllLockedDialog();
    int32_t GetLayoutIndex(const LayerManager* layout) const;
    LayerManager* GetCurrentLayout() { return m_pCurrentLayout; }
    int32_t GetLayoutCount() const { return m_vecLayout.Count(); }
    LayerManager* GetLayout(int32_t index) {
        return index >= 0 && index < m_vecLayout.Count() ? m_vecLayout[index] : nullptr;
    }

    // ---- placement (layers) ----
    int32_t CaculateDialogLayer(KDialogBase* dialog, int32_t flags, int32_t param);
    void CalculateLayoutBlock(KDialogBase* dialog, int32_t layout);
    void AdjustLayout(KDialogBase* dialog);
    void AdjustLayoutQueue();
    void AdjustAllLayout(KViewport* viewport);
    // The full-screen background picture's name for a screen and region.
    static KBasicString GetBackgroundPictureName(int32_t width, int32_t height, int32_t region);
    // Layout-file words. Exact, case-sensitive.
    static uint8_t GetLayerID(const KBasicString& word);
    static int32_t GetAlignEnum(const KBasicString& word);
    static int32_t GetShowActEnum(const KBasicString& word);

    // ---- line breaking of UI text (ui/KWindowManager_BreakLine.cpp) ----
    // Widths are the renderer's CalcTextWidth truncated; a piece fits when
    // strictly below the limit. Mode 0 breaks by character classes, modes 1
    // to 7 by spaces (1, 2, 7 keep the first line only; 5, 6 fill with
    // spaces; the others insert line feeds).
    static void BreakLine(KBasicString& text, int32_t width, int32_t mode, int32_t fontSize);
    // The word-list form: line feeds before words that reach the width; the
    // number of lines (0 for an empty text).
    static int32_t BreakLine(KBasicString& text, int32_t width, int32_t fontSize);
    // The x after a drawn text (alignment 4 centre, 1 right) plus the gap.
    static int32_t CalculationEndWord(const KBasicString& text, int32_t x, int32_t gap, int32_t cutWidth,
                                      int32_t alignment, int32_t fontSize);
    // Mode 0's class of text[index]: 0 word, 1 opening bracket, 2 closing
    // bracket, 3 break allowed.
    static int32_t GetBreakClass(const KBasicString& text, int32_t index);
    // The truncated width of count units of a text at a font size; 0 without
    // a renderer.
    static int32_t MeasureText(const char16_t* text, int32_t count, int32_t fontSize);

    // ---- frame ----
    void TickAllWindow(KViewport* viewport, double elapsed);
    void RenderAllDialog(KViewport* viewport);
    void RegisterTickDialog(KWindowBase* window);
    void UnRegisterTickDialog(KWindowBase* window);

    // ---- fade and scale ----
    static void StartUIFade(uint8_t mode, float seconds, uint8_t layer);
    static uint8_t GetUIAlpha();
    float GetDisappearAlpha(uint8_t step);
    static float GetUIScaleX() { return Exists() ? Instance()->m_fUIScaleX : 1.0f; }
    static float GetUIScaleY() { return Exists() ? Instance()->m_fUIScaleY : 1.0f; }

    // ---- shared dialogs and services ----
    void InitTip(const KVector<int32_t>& layouts);
    void InitMessageBox(const KVector<int32_t>& layouts);
    void InitPopupMenu();
    void InitDragDrop();
    void InitIME();
    void InitKeyPad();
    // Opens the shared menu for an owner at a point (a second request of the
    // same owner closes it); the menu's show result, 0 without a menu.
    int32_t ShowPopupMenu(int32_t menuKind, void* owner, const KPoint* point, KMenuItemData* data, float showParam);
    int32_t RefreshPopupMenu();
    int32_t PopupMenuCallBack(int32_t menuKind, void* owner, uint32_t command, intptr_t param);
    int32_t GetUIStringbyID(int32_t id, KBasicString* out);
    void SetUIStringCallback(UIStringCallback callback) { m_pfnUIString = callback; }
    static void SetPauseTimeBar(int32_t pause) { Instance()->m_bPauseTimeBar = pause; }
    static int32_t GetPauseTimeBar() { return Exists() ? Instance()->m_bPauseTimeBar : 0; }
    static void NotifyGameUIEvent(int32_t event);
    static KWindowBase* GetCapture() { return Exists() ? Instance()->m_pCapture : nullptr; }
    static KWindowBase* GetFocus() { return Exists() ? Instance()->m_pFocus : nullptr; }
    static int32_t IsTipShown();
    // 1 while the drag window runs a drag.
    static int32_t IsDragging();
    // The drag window (InitDragDrop), or null.
    KDragDrop* DragWindow() const;

    // ---- input routing ----
    int32_t OnLButtonDown(const KPoint& point);
    int32_t OnLButtonUp(const KPoint& point);
    int32_t OnRButtonDown(const KPoint& point);
    int32_t OnRButtonUp(const KPoint& point);
    int32_t OnLButtonClick(const KPoint& point);
    int32_t OnRButtonClick(const KPoint& point);
    int32_t OnLButtonDBClick(const KPoint& point);
    int32_t OnRButtonDBClick(const KPoint& point);
    int32_t OnMouseMove(const KPoint& point, int32_t dx, int32_t dy);
    int32_t OnMouseWheel(const KPoint& point, int32_t delta);
    int32_t IsBlockMouseMsg();
    KWindowBase* GetTargetWindow(const KPoint& point);
    KWindowBase* GetTargetClientWindow(KWindowBase* window, const KPoint& point);
    KWindowBase* GetMouseClientWindow();
    void RefreshMouseOver();
    int32_t Drag(KWindowBase* window, int32_t offsetX, int32_t offsetY, int32_t element);
    int32_t OnKeyDown(uint8_t key);
    // 1 while a lock dialog is active in the current layout (the release is
    // swallowed), else 0; releases are not passed to windows.
    int32_t OnKeyUp(uint8_t key);
    int32_t OnChar(const char16_t* text);
    static int32_t IsLockActive(int32_t ignored);
    void SetFocus(KWindowBase* window);
    KDialogBase* GetNextNeedFocusDialog(KWindowBase* skip, int32_t ignored);
    void SetCapture(KWindowBase* window);
    void OnInputLock() { SetCapture(nullptr); }
    // The input-method window's services (nothing without it).
    void ClearIME();
    void ShowComposition(const KBasicString& text);
    void ShowReading(const KBasicString& text);
    void ShowCandidate(SIMECandidateList* list);
    void HideCandidate();
    void SetIMEPos(const KPoint& point);
    void SetIMECursorPos(int32_t index);
    // 1 and the text cursor's screen point when the focus window is an edit
    // box or a rich text input, else 0 (out unchanged).
    int32_t GetEditCursorPos(KPoint* out);
    // Hides both tips (kinds 0 and 1).
    int32_t HideTip();
    // Gives the tip the data and leaves it where it stands; a null or empty
    // data changes nothing (0); -1 without a tip dialog.
    int32_t ShowTip(const KFormattedTextData* data);
    // Gives the tip the data and centres it above the point itself (start
    // mode 2, direction 0, no anchor, the point not moved first); a null or
    // empty data changes nothing (0); -1 without a tip dialog.
    int32_t ShowTip(const KPoint& point, const KFormattedTextData* data);
    // Shows the data in the tip at the point moved 3 pixels in the direction
    // and places it; an empty or null data shows nothing (0); -1 without a
    // tip dialog.
    int32_t ShowTip(const KPoint& point, const KFormattedTextData* data, int32_t startMode, int32_t direction,
                    int32_t anchorWidth, int32_t anchorHeight);
    // The plain-text form: the text laid out as the tip's own text (cut at
    // the tip's text width), at the point moved 3 pixels up, placed with
    // start mode 2 and no anchor; an empty text shows nothing (0); -1
    // without a tip dialog.
    int32_t ShowTip(const KPoint& point, const KBasicString& text);
    // The shared tip as a KTip, or null.
    KTip* GetTip();

    // ---- the message box (ui/KMessageBox.cpp) ----
    // KMessageBox::SetProPerties with the same arguments, then the query
    // tag back to 0xFFFF; 0 without a box.
    int32_t MessageBox(const KBasicString* text, uint32_t msgType, void* owner, MsgBoxCallBack callBack,
                       int32_t hAlign, int32_t vAlign, int32_t modal, int32_t userValue, uint32_t tag,
                       int32_t notifyOnClose, const void* data, int32_t dataSize, float countDownSeconds,
                       int32_t countDownText, int32_t spare, int32_t cancelOnTimeOut);
    void CloseMsgBox();
    // Stores the caller's tag in the box; the box, or null without one.
    KMessageBox* SetMsgBoxTag(int32_t tag);
    int32_t GetMsgBoxTag();
    // Money amounts coloured in the box's rows for the next message.
    void SetMsgBoxRowDrawMode(int32_t moneyRows);
    // The shared box as a KMessageBox, or null.
    KMessageBox* GetMessageBox();

    // A text dump of the current layout's windows for tests and tools: one
    // line per window (indented by depth) with its class, dialog kind and
    // layer, shown flag, position, size, "focus" on the focus window,
    // "disabled" on a button that takes no click, a rich editor's texts, an
    // edit's shown text (edit="...", stars for a password) and the static
    // texts; under a list, a line per row ("row N pos=x,y size=wxh", scrolled,
    // "selected", its label and text cells). Texts are quoted on one line
    // (\" \\ \n escaped).
    std::string DumpWindowTree();
    // The window of the dump's n-th window line (from 0; list rows are no
    // windows and are not counted), as the tree stands now; null past the end.
    KWindowBase* DumpedWindow(int32_t index);

    // ---- process-wide lists ----
    static KVector<KDialogBase*> s_vecDialog;     // every dialog created, in creation order
    static KVector<KWindowBase*> s_vecTickDialog;  // ticked every frame
    static KVector<KDialogBase*> s_vecDeleteDialog;
    static KVector<SLayoutRecord> s_vecLayoutTable;
    // Set while RefreshMouseOver runs.
    static int32_t s_bRefreshingMouseOver;

    // ---- members ----
    KPoint m_ptCursor;
    double m_dCursorTimer = 0.0;
    KVector<KDialogBase*> m_vecLayoutQueue;  // shown "queue" dialogs, in showing order
    KWindowBase* m_pCapture = nullptr;
    KWindowBase* m_pFocus = nullptr;
    int32_t m_nScreenWidth = 0;
    int32_t m_nScreenHeight = 0;
    int32_t m_bModal = 0;
    int32_t m_nPrevHoverCount = 0;
    int32_t m_bUIEnable = 1;
    int32_t m_bUnlockKeepShown = 0;
    int32_t m_nHoverCount = 0;
    uint8_t m_byUIFadeLayer = kAllLayers;
    uint8_t m_byUIFadeMode = UIFADE_NONE;
    float m_fUIFadeRemain = 0.0f;
    float m_fUIFadeTotal = 0.0f;
    uint8_t m_byMaxUIAlpha = 255;
    uint8_t m_byUIAlpha = 255;
    KPopupMenu* m_pPopupMenu = nullptr;  // the shared dialogs (also in the dialog list)
    KDialogBase* m_pTip = nullptr;
    KDialogBase* m_pDragDrop = nullptr;
    KDialogBase* m_pIME = nullptr;
    KDialogBase* m_pMessageBox = nullptr;
    KDialogBase* m_pKeyPad = nullptr;
    UIStringCallback m_pfnUIString;
    KHashMap<uint16_t, KDialogBase*> m_CreateMap;
    uint16_t m_wCreateCounter = 0;
    float m_afDisappearAlpha[kDisappearSteps] = {};
    int32_t m_bPauseTimeBar = 0;
    uint8_t m_byUICursor = 0;
    float m_fUIScaleX = 1.0f;
    float m_fUIScaleY = 1.0f;
    KVector<LayerManager*> m_vecLayout;
    LayerManager* m_pCurrentLayout = nullptr;

    // The debug overlay's window slots and their last render times (s).
    KWindowBase* m_apLayer[kLayerCount] = {};
    double m_adLayerRenderTime[kLayerCount] = {};

private:
    KWindowManager();
    ~KWindowManager();
    KWindowManager(const KWindowManager&) = delete;
    KWindowManager& operator=(const KWindowManager&) = delete;

    void FreeLayouts();
    void ClearLists();
    KDialogBase* FindInLayouts(uint16_t kind, int32_t& foundLayout);
    // FindDialog's untyped half: the dialog as a window, and the one line of
    // a kind whose dialog is not of the class asked for.
    KWindowBase* GetDialogWindow(uint16_t kind);
    void ReportDialogClassMismatch(uint16_t kind, KWindowBase* dialog, const std::type_info& wanted);
    std::set<uint16_t> m_setMismatchedKinds;  // kinds FindDialog has logged
    int32_t RouteButton(const KPoint& point, int (KWindowBase::*handler)(const KPoint&, const KPoint&));
};

// The tip manager: registered by the engine's start-up without a tick. It
// asks a window's parent, then the window, for its tip (QueryTipData),
// shows it through the window manager, adds the second tip for the dialog
// kinds that asked for it and places the pair; it also keeps the tip-context
// switches the game's tip builders share. Every operation is safe before
// InitTip2; a destroyed window is forgotten as tip owner and reshow window.
class CTipManager : public CManagerBase, public KSingleton<CTipManager> {
    friend class KSingleton<CTipManager>;

public:
    // The remembered request of SetReshowTip.
    struct SReshowTip {
        int32_t m_bReshow = 0;
        KPoint m_Point{0, 0};
        KWindowBase* m_pWindow = nullptr;
        int32_t m_nParam = 0;
        int32_t m_nAnchorWidth = 0;
        int32_t m_nAnchorHeight = 0;
    };

    // Deletes the manager and clears the instance (the registry's shutdown
    // ends it); the next Instance() starts from a fresh one.
    void Destroy() override;
    void Tick(double, int32_t) override {}
    // The window form: -1 for a null window or when the window manager has
    // no tip; else 0 (also when no one answers).
    int ShowTip(const KPoint& point, KWindowBase* window, int32_t tipIndex, int32_t anchorWidth,
                int32_t anchorHeight);
    // The game-object form: the actor's QueryTipData (start mode 1 and
    // direction 7 preset).
    int ShowTip(const KPoint& point, KActor* actor, int32_t anchorWidth, int32_t anchorHeight);
    void ShowTip2(const KPoint& point, const KFormattedTextData* data, int32_t startMode, int32_t direction,
                  int32_t anchorWidth, int32_t anchorHeight);
    int ShowTip2_AfterQuery(const KPoint& point, KWindowBase* window, int32_t startMode, int32_t direction,
                            int32_t anchorWidth, int32_t anchorHeight, int32_t tipIndex);
    // Hides the tip unless it belongs to another root dialog (a null window
    // hides it whoever owns it).
    int HideTip(KWindowBase* window);
    int HideTip2();
    void InitTip2(const KVector<int32_t>& layouts);
    void SetTip2Enable(int32_t enable, uint32_t dialogKind);
    int32_t FindTip2Dialog(uint32_t dialogKind) const;
    int32_t IsQueryingTip2() const { return m_bQueryingTip2; }
    // Asked by a window from its QueryTipData: the ShowTip that is asking
    // also asks that window for the second tip after the first, whatever
    // its dialog's kind, while the second tip is in use by some dialog
    // (m_bTip2InUse). Asked while the second tip itself is queried, or with
    // no dialog using the second tip, it changes nothing.
    void RequestTip2AfterQuery() {
        if (m_bTip2InUse && !m_bQueryingTip2) m_bTip2AfterQuery = 1;
    }
    static void GetTipPos(KPoint& out, const KPoint& point, int32_t direction);
    void SetReshowTip(int32_t x, int32_t y, KWindowBase* window, int32_t tipIndex, int32_t anchorWidth,
                      int32_t anchorHeight);
    const SReshowTip* GetReshowTip() const { return m_bReshowTip ? &m_Reshow : nullptr; }
    void ClearReshowTip() { m_bReshowTip = 0; }
    // The arguments of the last window-form ShowTip that showed a tip; its
    // window is forgotten with the window. ReshowOpenTip asks that window
    // again while the tip is on screen, so the tip takes new data (0; 1
    // when no tip is open or its window is gone).
    const SReshowTip& GetLastShownTip() const { return m_LastShown; }
    int ReshowOpenTip();
    // The game's name for dropping the remembered request: the playing
    // state's end and windows that hide drop the second tip they wait for.
    void ClearPendingTip2() { ClearReshowTip(); }
    // A destroyed window is no longer owner, reshow window or second tip.
    void ForgetWindow(KWindowBase* window);

    KTip2* m_pTip2 = nullptr;
    int32_t m_bTip2InUse = 0;
    int32_t m_bQueryingTip2 = 0;
    int32_t m_bTip2AfterQuery = 0;  // set by RequestTip2AfterQuery, read by the ShowTip asking
    int32_t m_bTipContextA = 0;
    // Read by the state tips: their remaining time shows while set (the
    // target window clears it while it builds the tip of a non-pet
    // target's state).
    int32_t m_bShowStateTime = 1;
    int32_t m_bHideAllowed = 1;
    int32_t m_bTipContextC = 0;
    int32_t m_bTipContextD = 0;
    int32_t m_bFollowCursor = 0;
    // Read by the game's item tips: set by the loot windows, the NPC shop
    // (while shown), the backpack's tip query and the windows that show an
    // item link (chat, shortcut bar).
    int32_t m_nMobDropBindProb = 0;
    int32_t m_bNpcShopOpen = 0;
    int32_t m_bBackpackItem = 0;
    int32_t m_bItemLink = 0;
    KWindowBase* m_pTipOwner = nullptr;  // root dialog of the window whose tip is shown
    uint32_t m_nTipDialogKind = 0xFFFF;
    void* m_pTipContext = nullptr;
    KVector<int32_t> m_vecTip2DialogKinds;
    int32_t m_bReshowTip = 0;
    SReshowTip m_Reshow;  // point, window (m_pWindow), index and anchor size
    SReshowTip m_LastShown;

private:
    CTipManager() = default;
    ~CTipManager() override = default;
    // The parent, then the window: 0 when one answered.
    int QueryWindowTip(KWindowBase* window, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                       int32_t tipIndex);
};
