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
#include <string>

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
class KControllerBase;
class KViewport;
struct SIMECandidateList;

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
    int32_t HideTip();

    // A text dump of the current layout's windows for tests and tools: one
    // line per window (indented by depth) with its class, dialog kind and
    // layer, shown flag, position, size and static texts.
    std::string DumpWindowTree();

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
    int32_t RouteButton(const KPoint& point, int (KWindowBase::*handler)(const KPoint&, const KPoint&));
};

// The tip manager: registered by the engine's start-up without a tick.
class CTipManager : public CManagerBase, public KSingleton<CTipManager> {
    friend class KSingleton<CTipManager>;

public:
    void Tick(double, int32_t) override {}
    // Until the tip window exists: asks the window's parent, then the
    // window, for its tip (QueryTipData with the tip index) and keeps the
    // window and index it was asked for. 0.
    int ShowTip(const KPoint& position, KWindowBase* window, int32_t tipIndex, int32_t width, int32_t height);
    // Forgets the tip when it belongs to the window.
    void HideTip(KWindowBase* window);
    // Hides the second tip (none is shown yet).
    void HideTip2() { ++m_nHideTip2Count; }
    // A destroyed window's tip is forgotten (the window manager calls it).
    void ForgetWindow(KWindowBase* window) {
        if (m_pTipWindow == window) {
            m_pTipWindow = nullptr;
            m_pTipData = nullptr;
        }
    }

    // Whether the shown tip follows the cursor.
    int32_t m_bFollowCursor = 0;
    KWindowBase* m_pTipWindow = nullptr;  // the window whose tip is shown (weak)
    int32_t m_nTipIndex = -1;
    KFormattedTextData* m_pTipData = nullptr;  // the content handed out (weak), or null
    KPoint m_ptTip{0, 0};
    int32_t m_nShowTipCount = 0;
    int32_t m_nHideTip2Count = 0;

private:
    CTipManager() = default;
    ~CTipManager() override = default;
};
