#pragma once
// KOrvanDeityKeyFunctionDlg (dialog 264): puts free function keys (32-41)
// into element keys (1-8) and takes them out again. Compose mode sends 32/2
// (the element key in byte 6, the function key in byte 7), decompose mode
// 32/3 (bytes 4 and 5); both ask first with a message box (kind 24) naming
// the cost, (level + 10) x 100 gold of the element key (compose) or of the
// function key (decompose). The server's answer plays a result effect on
// the centre picture and starts a two-second busy period, after which the
// lines, diagrams and beams are rebuilt from the player's keys.
//
// Children by position: 0 close, 1 compose, 2 decompose, 3 kept, 4-13
// function-key lines 32-41, 14-21 element-key lines 1-8, 22 centre picture,
// 23-29 diagrams 0-6, 30 compose-mode child, 31 decompose-mode child, 32-34
// kept, 35 remaining-slots text, 36 cost frame, 37 cost caption, 38 cost
// amount, 39 gold amount, 40-49 caption windows of keys 32-41, 50-57 of
// keys 1-8. A shorter layout leaves the rest unbound.
//
// Diagrams 0 and 2 show the chosen element key, 1 the chosen function key,
// 3-6 the first four function keys composed into the element key; a server
// that reports more is logged and the rest are not shown.
//
// Main thread only; the busy period runs on the window manager's tick of
// registered dialogs (the elapsed time it is given, never the wall clock).
#include <cstdint>

#include "particles/KEmitterActor.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowManager.h"

class KButtonBase;
class KDeityKeySubLine;
class KItemPicture;
class KLabel;

class KOrvanDeityKeyDiagram : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyDiagram)
public:
    static constexpr uint32_t kLevelFormat = 18804;
    static constexpr uint32_t kNoLevel = 18818;
    static constexpr uint32_t kFunctionDescription = 13107;
    static constexpr uint32_t kElementDescription = 13130;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Shows the key (or hides the three children when it is not held) and
    // the diagram itself.
    void SetKey(int32_t id);
    void UpdateDeityKeyDescribeUI(int32_t id);
    void UpdateDeityKeyLev(int32_t id);

    KItemPicture* m_pPicture = nullptr;
    KWindowBase* m_pDescription = nullptr;
    KLabel* m_pLevel = nullptr;
    KOrvanTipReferenceData m_Tip;
    KBasicString m_strKeyName;
    int32_t m_nKeyID = -1;
};

class KOrvanDeityKeyFunctionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanDeityKeyFunctionDlg)
public:
    static constexpr uint16_t kKind = 264;
    static constexpr int32_t kDiagrams = 7;
    static constexpr int32_t kComposedDiagrams = 4;
    static constexpr int32_t kBeams = 5;
    static constexpr int32_t kPendingBeam = 4;
    static constexpr double kBusySeconds = 2.0;
    static constexpr uint16_t kConfirmBoxKind = 24;
    static constexpr uint32_t kConfirmText = 6500;
    static constexpr uint16_t kComposeBoxTag = 264;
    static constexpr uint16_t kDiscomposeBoxTag = 265;
    static constexpr int32_t kBoxOK = 8;
    // Texts.
    static constexpr uint32_t kFullMessage = 18870;
    static constexpr uint32_t kNoComposedMessage = 18875;
    static constexpr uint32_t kDecomposeGoldMessage = 18882;
    static constexpr uint32_t kNoGoldMessage = 2100;
    static constexpr uint32_t kRemainingFormat = 18867;
    static constexpr uint32_t kComposeCostCaption = 18873;
    static constexpr uint32_t kDecomposeCostCaption = 18874;
    static constexpr uint32_t kComposeTitle = 18876;
    static constexpr uint32_t kDecomposeTitle = 18877;

    struct SBeam {
        int32_t nStartX = 0, nStartY = 0, nEndX = 0, nEndY = 0;
        SEmitterInfo Effect;
    };

    ~KOrvanDeityKeyFunctionDlg() noexcept(false) override;
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void Destroy() override;
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnShowWindow(int32_t shown) override;
    void OnMoved(int32_t x, int32_t y) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void OnCancel() override;
    void RenderChilds(const KPoint& origin, int32_t mode) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    static KOrvanDeityKeyFunctionDlg* Find();
    // The costs of the chosen keys (0 when the key is not held).
    static int64_t ComposeCost(int32_t elementKey);
    static int64_t DiscomposeCost(int32_t functionKey);

    void SetCompose(int32_t compose);
    void PlayFunctionResult(int32_t kind);
    void OnUpdate(int32_t mask);
    void UpdateElementDeityKeyInfo();
    void UpdateFunctionDeityKeyInfo();
    void OnSelectElementDeityKey(int32_t id);
    void CleanSelectElementDeityKey();
    void CleanSelectFunctionDeityKey();
    void UpdateDeityKeyDescribeUI(int32_t id);
    void UpdateButtonState();
    void UpdateRenderString(int32_t showCost);
    // The button handlers: the gold check, then the confirmation box.
    void OnComposeDeityKey();
    void OnDisComposeDeityKey();
    // The messages themselves (the box's OK).
    void ComposeDeityKey();
    void DisComposeDeityKey();
    static void OnConfirmComposeDeityKey(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    static void OnConfirmDisComposeDeityKey(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    void SpawnComposeKeyEffect();
    void NewComposeKeyEffect(int32_t on);
    void CleanComposeKeyEffect();
    int32_t GemDeityKeyTipData(int32_t id);

    KDeityKeySubLine* ElementLine(int32_t id) const;
    KDeityKeySubLine* FunctionLine(int32_t id) const;
    // The first composed function keys the diagrams and beams show (at most
    // four); the rest are logged.
    int32_t ShownComposedCount(int32_t elementKey) const;

    int32_t m_nSelectedElementKey = -1;
    int32_t m_nSelectedFunctionKey = -1;
    double m_dBusyTimer = kBusySeconds;
    int32_t m_bBusy = 0;
    KDeityKeySubLine* m_apElementLine[8] = {};
    KDeityKeySubLine* m_apFunctionLine[10] = {};
    KButtonBase* m_pCloseBtn = nullptr;
    KWindowBase* m_pChild3 = nullptr;
    KButtonBase* m_pComposeBtn = nullptr;
    KButtonBase* m_pDisComposeBtn = nullptr;
    KWindowBase* m_pComposeModeChild = nullptr;
    KWindowBase* m_pDisComposeModeChild = nullptr;
    KWindowBase* m_pChild32 = nullptr;
    KWindowBase* m_pRemainText = nullptr;
    KWindowBase* m_pCostCaption = nullptr;
    KLabel* m_pCostAmount = nullptr;
    KLabel* m_pGoldAmount = nullptr;
    KWindowBase* m_pChild33 = nullptr;
    KWindowBase* m_pChild34 = nullptr;
    int32_t m_bCompose = 0;
    KWindowBase* m_pCentrePicture = nullptr;
    KWindowBase* m_pCostFrame = nullptr;
    KOrvanDeityKeyDiagram* m_apDiagram[kDiagrams] = {};
    SBeam m_aBeam[kBeams];
    KOrvanTipReferenceData m_Tip;
    KWindowBase* m_apCaption[18] = {};
    // The effect names played by PlayFunctionResult, for the window tree.
    KBasicString m_strLastResultEffect;
    KPoint m_ptLastResultEffect{};

private:
    void ShowDiagram(int32_t index, int32_t id);
    void HideDiagram(int32_t index);
    void SendKeys(uint8_t sub, uint8_t first, uint8_t second, bool inLowBytes);
    bool AskFirst(int64_t cost, uint16_t tag, MsgBoxCallBack callBack);
};
