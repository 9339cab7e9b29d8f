#pragma once
// KWindowBase: the base of every window and dialog of the UI toolkit.
//
// A window is a rectangle placed relative to its parent. It owns its
// children (drawn in list order, offered mouse events from the last to the
// first), its static texts (texts it draws itself), a cut-picture painter
// for its back picture and a map of named numeric parameters. Mouse events
// go down to the child under the cursor; notifications (commands, scroll,
// edit, drag and drop) go up to the parent, so a dialog answers for its
// widgets. The window manager (KWindowManager) holds the mouse capture and
// the key focus; a window only asks it for them.
//
// Points are screen pixels (x to the right, y down). Colours are KColor
// records whose alpha byte a window replaces with its own alpha when it
// draws.
//
// Main thread only.
#include <cstdint>
#include <functional>

#include "core/KBasicString.h"
#include "core/KColor.h"
#include "core/KHashMap.h"
#include "core/KObject.h"
#include "core/KVector.h"
#include "input/KControllerBase.h"

class KSpellTileFun;
class KViewport;
class TiXmlElement;
struct SCutPicData;
struct SDragData;
struct KFormattedTextData;

// A screen point in pixels (the same record the input manager and the
// controllers use).
using KPoint = SClientPoint;

// One static text of a window.
struct SStaticText {
    int32_t m_bShortened = 0;  // the shown text was cut to fit
    int32_t m_bShow = 1;       // drawn
    KColor m_Color{255, 255, 255, 255};
    KColor m_Color2{255, 255, 255, 255};  // the outline form's text colour
    int32_t m_nX = 0;                     // relative to the window
    int32_t m_nY = 0;
    uint8_t m_byEffect = 0;  // 0 none, 1 shadow, 2 outline
    KBasicString m_strText;      // as shown (possibly shortened)
    KBasicString m_strOriginal;  // as given
};

// Window kinds (GetWindowKind): what a notification's receiver tests.
enum EWindowKind : int32_t {
    eWindowKind_Window = 0,
    eWindowKind_Dialog = 1,
    eWindowKind_TextButton = 2,
    eWindowKind_Edit = 3,
    eWindowKind_RichEditor = 4,
    eWindowKind_RichEditorInput = 5,
    eWindowKind_OrvanRichEditor = 6,
    eWindowKind_ScrollBar = 7,
    eWindowKind_Slider = 8,
    eWindowKind_PageSwitchButton = 9,
    eWindowKind_HScrollBar = 10,
    eWindowKind_MissionButton = 11,
    eWindowKind_Button = 12,
    eWindowKind_MemberEntry = 14,
};

// ShowWindow flags.
enum EShowFlag : int32_t {
    eShow_Hide = 1,
    eShow_Display = 2,
    eShow_Minimize = 4,
    eShow_Maximize = 8,
    eShow_Focus = 16,
    eShow_Lock = 32,
    eShow_Unlock = 64,
    eShow_Show = 18,      // Display and Focus
    eShow_ShowLock = 50,  // Display, Focus and Lock
};

// OnCommand codes the toolkit's own windows send (low 16 bits of the first
// word; the sub-command is in its high 16 bits).
enum EWindowCommand : int32_t {
    eCmd_LClick = 1,
    eCmd_RClick = 2,
    eCmd_LDBClick = 3,
    eCmd_RDBClick = 4,
    eCmd_SelChange = 5,
    eCmd_MenuItem = 6,  // the second word is the chosen menu item record
    eCmd_OnKey = 11,
    eCmd_ItemManufact = 21,  // a formula button of a manufacture window
};

// Sub-commands (high 16 bits of the first OnCommand word) that the code
// tests by name; the layout words of the others are the tables of
// KOrvanWords (ui/KTabButton.h).
enum EWindowSubCommand : int32_t {
    eSubCmd_RichEditorInput = 2,       // a text view's first shown row changed (with eCmd_OnKey)
    eSubCmd_CalendarDaySelected = 22,  // a day of the month grid was chosen (with eCmd_LClick)
};

class KWindowBase : public KObject {
    DECLARE_KRUNTIME_CLASS(KWindowBase)
public:
    // The handler a window's owner installs and a button calls on its parent
    // when clicked: (origin, cursor point, flag).
    using ClickHandler = std::function<void(const KPoint& origin, const KPoint& cursor, int32_t flag)>;
    // The parameter map's bucket request (its prime table makes 193 of it).
    static constexpr uint32_t kParamBucketRequest = 100;

    KWindowBase();
    ~KWindowBase() noexcept(false) override;

    void class_PropertiesSetup() override;
    int GetClassKind() override { return 0xA000; }
    // Destroys the subtree, gives up capture and focus, frees the static
    // texts, the parameters and the painter.
    void Destroy() override;
    // Creates the painter.
    void Init() override;

    // ---- virtual operations ----
    virtual int32_t GetWindowKind() { return eWindowKind_Window; }
    virtual void InitWindow() {}
    // Reads the window's layout element (ui/KLayoutReader.cpp); nothing for
    // a null element. Subclasses read their base's attributes first.
    virtual int XMLSetProperties(TiXmlElement* element);
    // origin: the parent's absolute position; mode 0 normal, 1 into a dialog
    // cache, 2 as a drag image.
    virtual void RenderWindow(const KPoint& origin, int32_t mode);
    virtual void TickWindow(KViewport* viewport, double elapsed);
    virtual void DrawCacheBackPic(int32_t picture, float x, float y, float scaleX, float scaleY, int32_t rotation,
                                  KColor* color, int32_t alphaWrite, int32_t alphaRef, int32_t blend);
    virtual int OnLButtonDown(const KPoint& origin, const KPoint& cursor);
    virtual int OnLButtonUp(const KPoint& origin, const KPoint& cursor);
    virtual int OnRButtonDown(const KPoint& origin, const KPoint& cursor);
    virtual int OnRButtonUp(const KPoint& origin, const KPoint& cursor);
    virtual int OnLButtonClick(const KPoint& origin, const KPoint& cursor);
    virtual int OnRButtonClick(const KPoint& origin, const KPoint& cursor);
    virtual int OnLButtonDBClick(const KPoint& origin, const KPoint& cursor);
    virtual int OnRButtonDBClick(const KPoint& origin, const KPoint& cursor);
    virtual int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy);
    virtual int OnMouseWheel(int32_t delta);
    virtual int OnChar(const char16_t* text) { return 0; }
    virtual int OnKey(uint8_t key) { return 0; }
    virtual void OnLeaveWindow();
    virtual void OnIntoWindow() {}
    virtual int OnShowWindow(int32_t shown);
    virtual void OnSize(int32_t type, int32_t width, int32_t height);
    virtual void OnMoved(int32_t x, int32_t y) {}
    virtual void OnGameUIEvent(int32_t event) {}
    virtual int OnDirtyNotify();
    virtual void OnScrollBarNotify(int32_t position, KWindowBase* sender);
    virtual void OnScrollBarNotify(int32_t position);
    virtual void OnEditNotify(int32_t code, KWindowBase* sender);
    virtual void OnTurnNextKeyInputNotify();
    // The first word: sub-command << 16 | code; the second: pointer-sized,
    // extra << 16 | sender sub id, or a record (the menu item of code 6).
    virtual int OnCommand(uint32_t command, intptr_t param);
    virtual void ShowWindow(int32_t flags, int32_t arg);
    // The point against the window placed at its parent's absolute position.
    virtual int MouseCursorInWindow(int32_t px, int32_t py);
    // 0 when the root is hidden; else the rectangle at (ox + x, oy + y),
    // right and bottom edges inside.
    virtual int MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py);
    virtual void HideHyperLinkTip() {}
    virtual int AskDragData(int32_t element, SDragData* data);
    virtual void OnDragMove(const KPoint& position);
    virtual int AskDragDock(SDragData* data, KPoint* dock);
    virtual void OnDock(SDragData* data, int32_t docked);
    virtual int OnDrop(SDragData* data);
    virtual void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled);
    virtual void OnObtainCapture();
    virtual int OnLoseCapture();
    virtual int ReleaseCapture();
    virtual void OnObtainFocus() {}
    virtual void OnLoseFocus() {}
    virtual void ObtainFocus();
    virtual int ReleaseFocus();
    virtual int NeedIMEInput() { return 0; }
    virtual void RegKeyInput(KWindowBase* window);
    virtual void UnregKeyInput(KWindowBase* window);
    virtual void SetEnable(int32_t enable) { m_bEnable = enable; }
    virtual void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) {}
    // 1: no tip; 0 with tip data.
    virtual int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                             int32_t index) {
        return 1;
    }
    virtual void SetStaticText(const KBasicString& text, int32_t index) { SetStaticText(text, 0, index); }
    virtual void RenderStaticText(const KPoint& origin, int32_t mode, int32_t outline, int32_t fitHeight);
    // The static texts at 'at' as a window without a cache draws them, also
    // while the window is drawn from its dialog's cache: for a window that
    // draws a live picture over the cached one (a running time bar) and its
    // texts again over that.
    void RenderStaticTextLive(const KPoint& at);
    virtual void RenderChilds(const KPoint& origin, int32_t mode);
    // The texts the window draws itself with the renderer, beyond its static
    // texts and its children's (a level painted onto its picture), in the
    // order it draws them: the window-tree dump lists them after "drawn".
    virtual void GetDrawnTexts(KVector<KBasicString>& out) {}

    // ---- placement ----
    KWindowBase* GetRootParentDialog();
    // The nearest ancestor of window kind 1, or null.
    KWindowBase* GetParentDialog();
    KPoint GetParentPos() const;
    KPoint GetWindowPos() const;
    void SetRelativePos(int32_t x, int32_t y) {
        m_nX = x;
        m_nY = y;
    }
    void MoveTo(int32_t x, int32_t y, int32_t clamp);
    void MoveToX(int32_t x, int32_t clamp);
    void MoveToY(int32_t y, int32_t clamp);
    void MoveToDelta(int32_t dx, int32_t dy) { MoveTo(m_nX + dx, m_nY + dy, 0); }
    void AutoMoveWindow();
    void ToggleShow();
    int IsVisible() const;
    bool IsHidden() const { return m_bHidden != 0; }
    // A view that sizes itself to its content is empty at height 0.
    bool IsZeroHeight() const { return m_nHeight == 0; }
    uint8_t GetAlphaLevel(int32_t force);

    // ---- capture and focus ----
    void ObtainCapture();
    int HasCapture() const;
    int HasFocus() const;

    // ---- children ----
    KWindowBase* AddClientWindow(const char16_t* className, int32_t x, int32_t y, int32_t width, int32_t height,
                                 uint8_t order, int32_t initWindow);
    KWindowBase* AddClientWindow(const char16_t* className, int32_t initWindow) {
        return AddClientWindow(className, 0, 0, 0, 0, 0, initWindow);
    }
    // Appends a child made elsewhere (tests, widgets built in code).
    void AttachClientWindow(KWindowBase* child);
    int DelClientWindow(KWindowBase* child);
    void MoveClientToTop(KWindowBase* child);

    // ---- static texts ----
    SStaticText* AddStaticText(const KBasicString& text, int32_t x, int32_t y, const KColor& color,
                               const KColor& color2);
    void ClearStaticText();
    void SetStaticText(const KBasicString& text, int32_t fitWidth, int32_t index);
    void SetStaticText(const KColor& color, int32_t index);
    void SetStaticText(const KBasicString& text, int32_t x, int32_t y, int32_t index);
    void SetStaticTextPos(int32_t x, int32_t y, int32_t index);
    KPoint GetStaticTextPos(int32_t index);
    const KBasicString& GetStaticText(int32_t index);
    const KBasicString& AccessStaticTextOriginal(int32_t index);
    int32_t GetStaticTextCount() const { return m_vecStaticText.Count(); }

    // ---- parameters and pictures ----
    float& AddParamter(const KBasicString& name);
    void DrawNinePic(const SCutPicData& record, float x, float y, KColor* color, int32_t rotation = 0,
                     int32_t alphaWrite = 0, int32_t alphaRef = -1, int32_t blend = 1);
    void CheckOriginMoved(const KPoint& origin);
    void DrawCacheBackPic(float x, float y, float scaleX, float scaleY, int32_t rotation, KColor* color,
                          int32_t alphaWrite, int32_t alphaRef, int32_t blend) {
        DrawCacheBackPic(0, x, y, scaleX, scaleY, rotation, color, alphaWrite, alphaRef, blend);
    }

    // The screen size windows are kept on (the game window's client area;
    // the window manager's screen before a window exists).
    static void GetScreenSize(int32_t& width, int32_t& height);

    // ---- fields ----
    ClickHandler m_pfnClickHandler;
    KSpellTileFun* m_pSpellTile = nullptr;  // owned
    KWindowBase* m_pParent = nullptr;
    int32_t m_nWidth = 8;
    int32_t m_nHeight = 8;
    uint8_t m_byAlphaLevel = 255;
    uint8_t m_byAlphaMode = 0;  // 0 by parent, 1 by root (UI alpha), 2 by self
    int32_t m_bNeedCalculateAlpha = 1;
    KVector<KWindowBase*> m_vecChild;  // owned
    uint8_t m_byOrder = 0;
    int32_t m_bEnable = 1;
    int32_t m_bHovered = 0;
    int32_t m_bHidden = 0;  // any nonzero value hides; only 1 follows Display
    int32_t m_bKeepCapture = 0;
    int32_t m_bNeedKeyFocus = 0;
    int32_t m_bHandleKeyInputList = 0;
    KVector<KWindowBase*> m_vecKeyInput;  // not owned
    int32_t m_bCanDragDrop = 0;
    int32_t m_bDragged = 0;
    int32_t m_nHAlign = 6;
    int32_t m_nVAlign = 6;
    uint16_t m_wBorderLeft = 0;
    uint16_t m_wBorderRight = 0;
    uint16_t m_wBorderTop = 0;
    uint16_t m_wBorderBottom = 0;
    KHashMap<KBasicString, float>* m_pParamMap = nullptr;  // owned, made on first use
    float m_fNoneValue = 0.0f;                             // new parameters start here
    int32_t m_bCached = 0;                                 // "BeCached": static texts drawn into the cache
    KVector<SStaticText*> m_vecStaticText;                 // owned
    int32_t m_bRefresh = 1;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    uint8_t m_byCachedAlpha = 255;

    // The origin CheckOriginMoved compares with: one pair for all windows.
    static KPoint s_ptLastOrigin;

private:
    // After a move of a shown window: the hover state follows the cursor.
    void RefreshHoverAfterMove();
    SStaticText* StaticTextOrFirst(int32_t index);
    void FitStaticTextOnButton(SStaticText& text, int32_t clearFlag);
    int OfferButtonEvent(int (KWindowBase::*handler)(const KPoint&, const KPoint&), const KPoint& origin,
                         const KPoint& cursor, bool toTop);
    void FreeOwned();
};

// StringTooLongProcess1 and the layout converters: ui/KLayoutReader.h.
#include "ui/KLayoutReader.h"
