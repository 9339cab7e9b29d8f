#pragma once
// The daily sign-in windows (ENABLESIGN):
//
//   KOrvanSignButtonDlg (1569): the small floating button that asks for the
//     player's sign-in record (79/2) and blinks when the server asks it to;
//   KOrvanSignDlg (1568): the sign-in window: the daily line, a list of four
//     lines for the prizes of counters B and A (rows of types 1 and 2), a
//     list of three lines for counter C (type 3) and the counters' label;
//   KSignSubLine: one line: title, description, six prize icons, a button
//     that signs in (79/4) or claims the row's prize (79/3);
//   KSignArea: the invisible area over a list that turns the wheel into a
//     scroll command to the window.
//
// Children in layout order:
//   window: first wheel area ("SubID" 1), second wheel area ("SubID" 2),
//           one child not used, the daily line, four lines of the first
//           list, three of the second, first and second scroll bar, the
//           counters' label;
//   button: the sign-in button;
//   line:   title label, description label, six prize icons, line button,
//           title tip area, description tip area.
// A shorter layout leaves the later members empty.
//
// One request at a time: the window's waiting flag guards a sign-in or a
// claim (the result, or the next 30-second refresh, clears it), the
// button's one record request (the record clears it); a press while
// waiting shows game message 11102 and sends nothing.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Activity.h"
#include "core/KBasicString.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvanTipReferenceData.h"

class KButtonBase;
class KItemPicture;
class KLabel;
class KScrollBarBase;
class KSimpleLabel;
struct SSignData;
struct SGameTm;

class KSignArea : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSignArea)
public:
    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // Sends the parent (SubID << 16) + 13 with the wheel delta.
    int OnMouseWheel(int32_t delta) override;

    uint16_t m_wSubID = 0;
};

class KSignSubLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSignSubLine)
public:
    static constexpr int32_t kIcons = 6;
    enum EPrizeKind : int32_t { ePrize_Item = 0, ePrize_State = 1, ePrize_Title = 2, ePrize_None = 3 };
    static constexpr uint16_t kEmpty = 0xFFFF;
    static constexpr int32_t kLabelCells = 56, kTipWidth = 400;
    // Captions (UI strings) of the line button.
    static constexpr int32_t kSignCaption = 25088, kTakenCaption = 25089, kTakeCaption = 25090,
                             kNotYetCaption = 25091, kCounterCCaption = 25092;

    void class_PropertiesSetup() override;
    void Init() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    // Shows the row of a flag id (0xFFFF or a missing row: an empty line):
    // 0, or -1 when there is no row.
    int UpdateByFlagID(uint16_t flagId);
    // The line button's press: signs in (type 0) or claims (types 1-3).
    void OnPressButton();
    // The caption and state of a row's button by its type, the window's
    // signed-today flag, the player's counters and sign flags: false for a
    // type that shows no button state.
    static bool ButtonFor(const SSignData& row, int32_t signedToday, int32_t& caption, int32_t& state);

    std::vector<KItemPicture*> m_vecPrizeIcon;
    std::vector<int32_t> m_vecPrizeKind;
    std::vector<uint32_t> m_vecPrizeSecond;  // a title's flag id
    KSimpleLabel* m_pTitleLabel = nullptr;
    KSimpleLabel* m_pDescLabel = nullptr;
    KButtonBase* m_pLineButton = nullptr;
    const SSignData* m_pSignData = nullptr;
    KOrvanTipReferenceData m_TipData;
    KWindowBase* m_pTitleTipArea = nullptr;
    KWindowBase* m_pDescTipArea = nullptr;
    KBasicString m_strFullTitle, m_strFullDesc;
};

class KOrvanSignDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSignDlg)
public:
    static constexpr uint16_t kKind = eDialog_SignDlg;
    static constexpr int32_t kFirstLines = 4, kSecondLines = 3;
    static constexpr double kRefreshSeconds = 30.0;
    static constexpr int32_t kCountersText = 40000, kWaitMessage = 11102;
    static constexpr uint32_t kWheelCommand = 13;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnMouseWheel(int32_t delta) override;
    int OnShowWindow(int32_t shown) override;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void Destroy() override;
    void OnCancel() override;

    static KOrvanSignDlg* Find();
    // The label and every line from the rows, the player's record and the
    // scroll positions: 0.
    int UpdateUI();
    // 1 when the last sign-in date of the main player's record is the day
    // of that date.
    static int32_t SignedOn(const SGameTm& today);

    int32_t m_bSignedToday = 1;
    int32_t m_bWaiting = 0;
    double m_dTickTime = 0.0;
    int32_t m_nFirstPos = 0, m_nSecondPos = 0;
    KLabel* m_pCountLabel = nullptr;
    KScrollBarBase* m_pFirstScroll = nullptr;
    KScrollBarBase* m_pSecondScroll = nullptr;
    KSignArea* m_pFirstArea = nullptr;
    KSignArea* m_pSecondArea = nullptr;
    std::vector<const SSignData*> m_vecDailyRows, m_vecFirstRows, m_vecSecondRows;
    std::vector<KSignSubLine*> m_vecDailyLine, m_vecFirstLines, m_vecSecondLines;
};

class KOrvanSignButtonDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanSignButtonDlg)
public:
    static constexpr uint16_t kKind = eDialog_SignButtonDlg;
    static constexpr double kBlinkSeconds = 0.7;
    static constexpr int32_t kTipText = 25084;
    static constexpr const char16_t* kBlinkPicture = u"SIGNIN.SIGN03";
    static constexpr const char16_t* kPlainPicture = u"SIGNIN.SIGN02";

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnShowWindow(int32_t shown) override;
    void OnAdjustLayout(int32_t screenWidth, int32_t screenHeight) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void Destroy() override;

    static KOrvanSignButtonDlg* Find();
    void OnPressCallBack();
    void SetBlink(int32_t on);

    KOrvanTipReferenceData m_TipData;
    int32_t m_bBlink = 0;
    double m_dBlinkTime = 0.0;
    KButtonBase* m_pSignButton = nullptr;
    int32_t m_bBlinkOn = 0;
    int32_t m_bWaiting = 0;

private:
    void ShowPicture(const char16_t* name);
};
