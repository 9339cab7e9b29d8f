#pragma once
// KOrvanManufactDlgBase: what the manufacture window (KOrvanItemManufactDlg,
// dialog 773) and the siege manufacture window (KOrvanSiegeManufactDlg,
// dialog 808) share.
//
// Both lay out the same run of children (twelve formula buttons, the scroll
// bar, five materials with their five path pictures and the arrow, four
// help-path pictures, the main product with its caption and text, the sub
// product with its text, the lucky stone), then the plus, minus and max
// buttons with the time bar after them; both keep the chosen formula, its
// repeat count and the shown products, and both run a repetition while the
// time bar is shown. The steps they take alike are here: binding those
// children, showing materials, path pictures, the main product and the
// lucky stone, the formula buttons' rows, the count buttons, the product
// tips, the backpack beside the window and the cached drawing. What each
// window reads (its formula tables, its combo, its texts) stays in the
// window, which answers the refreshes below.
//
// Main thread only.
#include <cstdint>
#include <memory>

#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KDragDrop.h"

class CCompItemData;
class KButtonBase;
class KComboBox;
class KItemPicture;
class KOrvanTipReferenceData;
class KPictureBase;
class KRenderInterface;
class KRichEditorBase;
class KScrollBarBase;
class KTimeBar;
struct SITEMATTR;

class KOrvanManufactDlgBase : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanManufactDlgBase)
public:
    static constexpr int32_t kFormulaButtons = 12;
    static constexpr int32_t kMaterials = 5;
    static constexpr int32_t kHelpPictures = 4;
    // Sub ids of the item pictures.
    static constexpr int32_t kMainProductSubId = 5, kLuckyStoneSubId = 6, kCaptionSubId = 8, kSubProductSubId = 9;
    // Commands of the window's own buttons (event 1, second word the child).
    static constexpr uint16_t kFormulaEvent = eCmd_ItemManufact;
    static constexpr uint16_t kPlusButton = 40, kMinusButton = 41, kMaxButton = 42;
    static constexpr uint16_t kLuckyClass = 500, kKernelClass = 507;
    static constexpr uint16_t kBackpackKind = 775;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu, kGrey = 0xC8C8C8FFu;

    KOrvanManufactDlgBase();
    ~KOrvanManufactDlgBase() override;
    void class_PropertiesSetup() override;
    // The dialog's children, then the window's binding (BindChildren) and
    // its own set-up (PrepareChildren), its fixed texts and a clear start.
    void InitWindow() override;
    // Shown: the backpack beside it, the window cleared, then AfterShowWindow;
    // hidden: the backpack away, then AfterShowWindow.
    int OnShowWindow(int32_t shown) override;
    // The cached drawing: background, the window's texts (DrawTexts) and its
    // children, then the cache and the children on top.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnMouseWheel(int32_t delta) override;
    // The list starts at the bar's position (refreshed while ListsFormulas).
    void OnScrollBarNotify(int32_t position) override;
    // The window's own tips (OwnTip), then the lucky stone's and the
    // materials' and products'.
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // The lucky stone dragged out of the window and let go outside it goes
    // back to the backpack (ReleaseLuckyStone); nothing while a run goes.
    void OnDropped(SDragData* data, const KPoint& point, int32_t result, int32_t cancelled) override;

    // ---- what each window answers ----
    virtual void UpdateBtnFormulaList() {}
    virtual void UpdatePicMaterial() {}
    // The main product of the chosen formula (none: hidden; an id the item
    // table does not know: hidden, OnUnknownItem).
    virtual void UpdatePicMainProduct();
    virtual void UpdatePicSubProduct() {}
    // Main and sub product.
    void UpdatePicProduct();
    virtual void UpdatePicLuckyStone() {}
    virtual void UpdateRenderString() {}
    virtual void UpdateFixRenderString() {}
    virtual void UpdateBtnState() {}
    virtual void ClearAllData() {}
    virtual void ExecuteAutoProcess(int32_t bIsInterupt) { (void)bIsInterupt; }
    // The formulas the window lists now; -1 when there is none.
    virtual int32_t FormulaCount() const { return -1; }

    // A run is going exactly while the time bar is shown.
    bool IsRunning() const;
    // A backpack item locked by its flags 4 or 5 (message 18956), a
    // lucky-class item that is no lucky stone (message 2344): refused.
    static bool RefuseLockedItem(const CCompItemData* item);
    static bool RefuseFalseLuckyStone(const SITEMATTR& attr);
    // A level from 1 to `most`, else a debug line and false.
    static bool IsListedLevel(int32_t level, int32_t most);

    // ---- children by position ----
    KButtonBase* m_apFormulaButton[kFormulaButtons] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    KItemPicture* m_apMaterial[kMaterials] = {};
    KPictureBase* m_apFlowPath[kMaterials] = {};
    KPictureBase* m_pArrow = nullptr;
    KPictureBase* m_apHelpPath[kHelpPictures] = {};
    KItemPicture* m_pMainProduct = nullptr;
    KItemPicture* m_pMainCaption = nullptr;
    KRichEditorBase* m_pMainName = nullptr;
    KItemPicture* m_pSubProduct = nullptr;
    KRichEditorBase* m_pSubName = nullptr;
    KItemPicture* m_pLuckyStone = nullptr;
    KButtonBase* m_pPlusButton = nullptr;
    KButtonBase* m_pMinusButton = nullptr;
    KButtonBase* m_pMaxButton = nullptr;
    KTimeBar* m_pTimeBar = nullptr;

    // ---- the chosen formula ----
    int32_t m_nScrollOffset = 0;
    int32_t m_nFormulaRealIndex = -1;
    int32_t m_nProcessTimes = 0;
    int32_t m_nProcessTimesMax = 0;
    uint32_t m_unMainProductID = 0;
    uint32_t m_unSubProductID = 0;
    std::unique_ptr<KOrvanTipReferenceData> m_pTip;

protected:
    virtual bool ListsFormulas() const { return true; }
    // A tip of the window's own: true with its answer in `answer`.
    virtual bool OwnTip(KWindowBase* hovered, int32_t index, KFormattedTextData** data, int& answer) {
        (void)hovered;
        (void)index;
        (void)data;
        (void)answer;
        return false;
    }
    // The held lucky stone's tip (LuckyStoneTip).
    virtual int HeldLuckyStoneTip(KFormattedTextData** data) {
        (void)data;
        return 1;
    }
    // The lucky stone let go outside the window, as `data` dragged it.
    virtual void ReleaseLuckyStone(const SDragData& data) { (void)data; }
    virtual void BindChildren() {}
    virtual void PrepareChildren() {}
    virtual void AfterShowWindow(int32_t shown) { (void)shown; }
    // The chosen formula's main product id; false without a formula or a
    // main product.
    virtual bool FormulaMainProduct(uint32_t& id) const {
        (void)id;
        return false;
    }
    // An item id of the formula that the item table does not know.
    virtual void OnUnknownItem(const char16_t* what, uint32_t id) {
        (void)what;
        (void)id;
    }
    // Refreshes after a change of formula: the list, materials, products
    // (the lucky stone too when asked), texts and buttons.
    void RefreshFormulaViews(bool withLuckyStone);
    // Clears the chosen formula, its products and its counts.
    void ClearChosenFormula();
    // The child at a position, null past the last.
    KWindowBase* ChildAt(int32_t position) const;
    // Binds the formula buttons (from `first`) through the lucky stone
    // (first + 33), giving each its command or sub id; false at the first
    // missing child.
    bool BindFormulaAndProductChildren(int32_t first);
    // Binds the plus, minus and max buttons (from `first`) and the time bar
    // after them, hidden; false at the first missing child.
    bool BindCountButtonsAndTimeBar(int32_t first);

    // The texts of the cached drawing, with the background's alpha.
    virtual void DrawTexts(KRenderInterface& renderer, const KColor& white) {
        (void)renderer;
        (void)white;
    }
    // Whether the texts are drawn over the children in the cache (else under).
    virtual bool TextsOverChildren() const { return false; }
    // One line in size 14 with its outline, centred on x when asked.
    static void DrawLine(KRenderInterface& renderer, const KColor& white, const KBasicString& line, int32_t x,
                         int32_t y, bool centred);
    // A picture's own picture stamped at (x, y) of the cached picture.
    static void StampPicture(const KWindowBase* picture, int32_t x, int32_t y, const KColor& white);
    // The line under the shown main product of a chosen formula and the
    // heading over the shown materials.
    void DrawProductTexts(KRenderInterface& renderer, const KColor& white, const KBasicString& underProduct,
                          const KBasicString& materialHeading);

    // ---- the run ----
    void StartTimeBar();
    void StopTimeBar();
    // Plus, minus or max (the button's sub-command) on the repeat count,
    // then the texts and buttons again.
    void StepProcessTimes(uint32_t button);
    void SetCountButtons();
    void DisableCountButtons();
    // The count of a chosen formula from the runs its materials allow, then
    // the list, materials, products, texts and buttons again.
    void ApplyChosenFormulaRuns(int32_t runs);

    // ---- formula rows ----
    void HideFormulaButtons();
    // A row's caption, then shown, then its colour. A text button takes the
    // caption with `SetTxt` and the placement codes given (horizontal,
    // vertical); any other button gets it as its first static text.
    void ShowFormulaButton(KButtonBase* button, const SITEMATTR& product, bool enough, int32_t hAlign, int32_t vAlign);
    // The scroll range of `count` formulas in `view` rows and the chosen
    // formula's button pressed when it is among the `rows` shown.
    void FinishFormulaList(int32_t count, int32_t view, int32_t rows);

    // ---- pictures ----
    void HideMaterials();
    void HideSubProduct();
    void ShowMaterial(int32_t slot, uint32_t materialId, const SITEMATTR& attr, int32_t need, int32_t x, int32_t y);
    void ShowFlowPath(int32_t slot, const KBasicString& name, int32_t x, int32_t y);
    // The main product's picture and its caption (T(2334): name), and its id.
    void ShowMainProduct(const SITEMATTR& attr);
    void ShowLuckyStone(const SITEMATTR& attr, const CCompItemData& item);
    void HideLuckyStone();

    // ---- tips and drags ----
    // The tip of a material (its shown picture), the main product (and its
    // caption) or the sub product: 0 with *data set, 1 for none.
    int ProductTip(int32_t index, KFormattedTextData** data);
    // The tip of the lucky stone held at a backpack slot: 0 or 1 as above.
    int LuckyStoneTip(const CCompItemData* item, uint8_t areaIndex, uint32_t itemId, KFormattedTextData** data);
    // The lucky stone as the drag's item: 1, or 0 for an id the item table
    // does not know.
    int OfferLuckyStoneDrag(SDragData& data, uint32_t itemId, uint16_t slot);
    bool IsOverWindow(const KPoint& point) const;

    // ---- opening and closing ----
    // Shown: the show sound, the backpack beside the window and attached.
    // Hidden: the backpack hidden, detached and its drag marks cleared.
    void AttachBackpack(int32_t shown);
    // Escape: a running repetition is interrupted (false); otherwise the
    // close sound plays (true, the window closes).
    bool InterruptOrCloseSound();
};
