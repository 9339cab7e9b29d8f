/*
 * Shows one reusable message box that asks a question or displays text, and reports the answer
 * through a plain function pointer with an owner. KWindowManager::MessageBox passes a request to
 * SetProPerties, which answers a message still pending, resets the state, lays out the text and
 * buttons, and shows the box. Clicks, keys, the time bar's time-up event and outside hiding then
 * lead to an answer chosen from m_wMsgType, so each switch over that value has to know the same
 * set of types. The callback pointer is cleared before a call, so one message gets one answer.
 * Callbacks run before ResetData, because that frees the data they receive.
 */
#include "ui/KMessageBox.h"

#include <cmath>
#include <cstring>

#include "audio/SystemSoundManager.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "ui/KButton.h"
#include "ui/KPictureBase.h"
#include "ui/KRichEditor.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTimeBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KMessageBox, KDialogBase, 0)

namespace {
constexpr const char16_t* kMessageBoxSource = u"KMessageBox";
constexpr int32_t kMsgBoxShowSound = 51;
constexpr int32_t kMsgBoxButtonWidth = 82;
constexpr int32_t kMsgBoxTimeBarWidth = 76;  // the count-down bar's full width
constexpr int32_t kMsgBoxButtonHeight = 22;
const KColor kMsgBoxWhite{255, 255, 255, 255};

// The format must hold one integer placeholder, which receives the value. Being noreturn, it lets
// CloseAnswer end its default case without returning a value. The line is a number handed in by
// the caller, so moving code does not change what is reported.
[[noreturn]] void MessageBoxFatal(int32_t line, const char16_t* format, int32_t value) {
    KBasicString text;
    text.sprintf(format, value);
    CLogManager::Instance()->LogMessage(LOG_ERROR, 0, text);
    K_FATAL_ASSERT(kMessageBoxSource, line, text.c_str());
    throw KExceptionText(u"KMessageBox");  // not reached: the assertion throws
}
}  // namespace

void KMessageBox::class_PropertiesSetup() {}

// Clearing the pointer and size makes a second call harmless, since delete[] accepts null. Callers
// rely on this: ResetData and Destroy may both run on the same box.
void KMessageBox::FreeData() {
    delete[] m_pData;
    m_pData = nullptr;
    m_nDataSize = 0;
}

// A pending callback is dropped here, not answered.
void KMessageBox::Destroy() {
    FreeData();
    m_pfnCallBack = nullptr;
    m_pCallBackOwner = nullptr;
    KDialogBase::Destroy();
}

void KMessageBox::InitWindow() {
    K_GUARD_BEGIN
    CSystemSoundManager::Instance()->GetSystemSoundData(kMsgBoxShowSound, m_strShowSound);
    m_bHidden = 1;
    if (m_pSpellTile) {
        m_pSpellTile->CutPicSetName(u"NWINDOW.UIBACK");
        m_pSpellTile->CutPicY(24.0f);
        m_pSpellTile->CutPicWidth(64.0f);
        m_pSpellTile->CutPicHeight(64.0f);
        m_pSpellTile->CutPicJambWidth(28.0f);
        m_pSpellTile->CutPicJambHeight(28.0f);
    }
    // The 100 by 100 size is provisional: SetProPerties sets the width from the layout and the
    // height from the number of text lines.
    m_pEditor = static_cast<KRichEditor*>(AddClientWindow(u"KRichEditor", 25, 25, 100, 100, 0, 1));
    if (m_pEditor) {
        m_pEditor->m_wMaxLine = 200;
        m_pEditor->m_byRowHeight = 16;
        m_pEditor->m_byShowRows = 5;
        m_pEditor->m_bCenterX = 1;
        m_pEditor->m_bCenterY = 1;
        m_pEditor->m_bShowLastLine = 0;
        if (KSpellTileFun* painter = m_pEditor->m_pSpellTile) {
            painter->CreateCutPicDataSize(1, 100.0f, 100.0f);
            painter->CutPicWidth(0, 100.0f);
            painter->CutPicHeight(0, 100.0f);
        }
    }
    // Each row holds the address of a member pointer, so one loop can create a button, store it in
    // its own member and bind its handler.
    struct SButtonMaking {
        KButtonBase** slot;
        const char16_t* className;
        void (KMessageBox::*handler)();
    };
    const SButtonMaking buttons[] = {
        {&m_pYesButton, u"KOKButton", &KMessageBox::OnYesCallBack},
        {&m_pNoButton, u"KCancelButton", &KMessageBox::OnNoCallBack},
        {&m_pPgUpButton, u"KButton", &KMessageBox::OnPgUpCallBack},
        {&m_pCloseButton, u"KCancelButton", &KMessageBox::OnCloseCallBack},
        {&m_pOKButton, u"KOKButton", &KMessageBox::OnOKCallBack},
        {&m_pCancelButton, u"KCancelButton", &KMessageBox::OnCancelCallBack},
    };
    // Indexed by button state, not by position in the picture: state 2 reads from x 72 and state 3
    // from x 48, so the last two entries are not in ascending order.
    const float cutX[4] = {0.0f, 24.0f, 72.0f, 48.0f};  // normal, pressed, disabled, hover
    for (const SButtonMaking& making : buttons) {
        auto* button = static_cast<KButtonBase*>(
            AddClientWindow(making.className, 25, 25, kMsgBoxButtonWidth, kMsgBoxButtonHeight, 0, 1));
        *making.slot = button;
        // The member has already been set to null at this point, and later code tests these
        // pointers before using them.
        if (!button) continue;
        button->m_bHidden = 1;
        for (int32_t state = 0; state < 4; ++state) {
            button->SetPic(state, KBasicString(u"NCOMPO.UIBUT"));
            if (!button->m_pSpellTile) continue;
            button->m_pSpellTile->CutPicX(state, cutX[state]);
            button->m_pSpellTile->CutPicY(state, 0.0f);
            button->m_pSpellTile->CutPicWidth(state, 24.0f);
            button->m_pSpellTile->CutPicHeight(state, 24.0f);
            button->m_pSpellTile->CutPicJambWidth(state, 8.0f);
            button->m_pSpellTile->CutPicJambHeight(state, 8.0f);
        }
        // Copied out so that the lambda holds the member pointer itself; the table row is a local
        // that is gone when a click arrives. The lambda also keeps the raw box pointer, so the box
        // must outlive its buttons' handlers.
        const auto handler = making.handler;
        button->m_pfnClickHandler = [this, handler](const KPoint&, const KPoint&, int32_t) { (this->*handler)(); };
    }
    m_pTimeBar = static_cast<KTimeBar*>(AddClientWindow(u"KTimeBar", 35, 110, kMsgBoxTimeBarWidth, 6, 0, 1));
    if (m_pTimeBar) {
        // Five seconds is a starting value; SetProPerties replaces it for each message that has a
        // countdown.
        m_pTimeBar->SetTimeMax(5.0f);
        // The bar's full width is the box's 76 pixels, its back 80: the bar
        // shrinks from there as the time runs. The time bar made its own
        // pictures 208 and 214 wide, and its first tick stretched the bar
        // to 208, under and past the box's buttons.
        m_pTimeBar->SetTimeBarWidth(kMsgBoxTimeBarWidth);
        if (m_pTimeBar->m_pBar) {
            m_pTimeBar->m_pBar->m_nWidth = kMsgBoxTimeBarWidth;
            m_pTimeBar->m_pBar->m_nHeight = 6;
        }
    }
    m_nHAlign = 4;
    m_nVAlign = 4;
    K_GUARD_END(u"KMessageBox::InitWindow")
}

// Gives the answer code for a message closed without a click. The choices match the handlers
// picked by OnDefaultCancel, for example No for type 24 and PgUp for type 6, so a new type needs
// an entry in both. The line and format are used just for the fatal report on an unknown type.
int32_t KMessageBox::CloseAnswer(int32_t line, const char16_t* format) {
    switch (m_wMsgType) {
    case 0:
    case 2: return eMsgBtn_OK;
    case 1: return eMsgBtn_Close;
    case 6: return eMsgBtn_PgUp;
    case 8: return eMsgBtn_Yes;
    case 24: return eMsgBtn_No;
    case 32: return eMsgBtn_Cancel;
    default: MessageBoxFatal(line, format, m_wMsgType);
    }
}

// Returns the box to an empty text-only state without calling anyone. m_bNotifyOnClose and the
// callback tag keep their old values, which does no harm because the closing paths also require a
// callback and an owner. Type 0 matters when hiding: OnShowWindow then takes the plain branch and
// does not answer again.
void KMessageBox::ResetData() {
    KButtonBase* buttons[] = {m_pYesButton, m_pNoButton, m_pPgUpButton, m_pCloseButton, m_pOKButton, m_pCancelButton};
    for (KButtonBase* button : buttons)
        if (button) button->ShowWindow(eShow_Hide, 0);
    if (m_pTimeBar) m_pTimeBar->ShowWindow(eShow_Hide, 0);
    m_wMsgType = 0;
    m_pfnCallBack = nullptr;
    m_pCallBackOwner = nullptr;
    FreeData();
    m_bModal = 0;
    m_bCancelOnTimeOut = 1;
    DoModel(0);
}

int KMessageBox::SetProPerties(const KBasicString* text, uint32_t msgType, void* owner, MsgBoxCallBack callBack,
                               int32_t hAlign, int32_t vAlign, int32_t modal, int32_t userValue, uint32_t tag,
                               int32_t notifyOnClose, const void* data, int32_t dataSize, float countDownSeconds,
                               int32_t countDownText, int32_t, int32_t cancelOnTimeOut) {
    K_GUARD_BEGIN
    const int32_t width = m_bWideLayout ? 560 : 283;
    // Left, middle and right x positions for the buttons. A single button takes the middle column,
    // and a pair takes the two outer ones.
    const int32_t columns[3] = {m_bWideLayout ? 191 : 53, m_bWideLayout ? 241 : 103, m_bWideLayout ? 290 : 152};
    m_nWidth = width;
    m_nHeight = 140;
    ReleaseCache();
    // A new message replaces the one on display, so the old owner is told first if it asked to be.
    // This has to come before ResetData, while the old type, tag and data are still in place.
    if (m_pfnCallBack && m_pCallBackOwner && m_bNotifyOnClose) {
        const int32_t answer = CloseAnswer(720, u"SetProPerties() m_wMsgType (=%d)Out of range!!\n");
        MsgBoxCallBack previous = m_pfnCallBack;
        void* previousOwner = m_pCallBackOwner;
        m_pfnCallBack = nullptr;  // answered once, even if the callback opens a new message
        previous(previousOwner, answer, m_wCallBackTag, m_pData, m_nDataSize);
    }
    ResetData();
    if (m_pEditor) m_pEditor->m_nWidth = width - 50;
    // A null text is shown as an empty string.
    const KBasicString shown = text ? *text : KBasicString();
    m_bCountDownText = countDownText ? 1 : 0;
    // The unformatted text is kept because TickWindow fills in the remaining seconds again on each
    // tick.
    if (countDownText) m_strFormat = shown;
    int32_t lines = 0;
    int32_t rowHeight = 16;
    if (m_pEditor) {
        m_pEditor->ClearData(1);
        // The first countdown text is already expanded, so the line count below measures what will
        // be displayed. Rounding up turns 4.2 seconds into 5.
        m_pEditor->AddParagraph(countDownText ? FormatCountDown(shown, int32_t(std::ceil(countDownSeconds))) : shown,
                                kMsgBoxWhite, 0, 0);
        lines = m_pEditor->GetLineCount();
        rowHeight = m_pEditor->m_byRowHeight;
        m_pEditor->m_nHeight = lines * rowHeight + 25;
        m_pEditor->m_byShowRows = uint8_t(lines + 1);
        m_pEditor->CalcCenterPoint();
    }
    // Worked example with three lines of 16 pixels: the editor is 73 high, the box 175, the
    // buttons sit at y 113 and the time bar at y 138, three pixels below the 22-pixel buttons.
    const int32_t editorHeight = lines * rowHeight + 25;
    m_nHeight = editorHeight + 22 + 80;
    const int32_t buttonY = m_nHeight - 22 - 40;
    if (m_pTimeBar) m_pTimeBar->SetRelativePos(m_pTimeBar->m_nX, buttonY + 25);

    SetCallBack(owner, callBack);
    m_nHAlign = hAlign;
    m_nVAlign = vAlign;
    m_bModal = modal;
    DoModel(modal);
    m_nUserValue = userValue;
    m_bNotifyOnClose = notifyOnClose;
    // The box takes its own copy, so the caller may release its buffer after this call. Null data
    // or a size of zero or less leaves m_pData null and the size zero, as ResetData set them.
    if (data && dataSize > 0) {
        m_pData = new uint8_t[size_t(dataSize)];
        std::memcpy(m_pData, data, size_t(dataSize));
        m_nDataSize = dataSize;
    }
    // Just the low 16 bits of the tag are kept and handed back to the callback.
    m_wCallBackTag = uint16_t(tag);

    auto place = [&](KButtonBase* button, int32_t column) {
        if (!button) return;
        button->SetRelativePos(columns[column], buttonY);
        button->ShowWindow(eShow_Show, 0);
        if (button != m_pCancelButton) {
            button->m_nWidth = kMsgBoxButtonWidth;
            button->m_nHeight = kMsgBoxButtonHeight;
        }
    };
    // The type is cut to 16 bits here and again when stored, so 0x10008 acts as type 8.
    switch (uint16_t(msgType)) {
    case 0:
        // With no buttons on a text-only box, the time bar moves up into their row.
        if (m_pTimeBar) m_pTimeBar->SetRelativePos(m_pTimeBar->m_nX, buttonY);
        break;
    case 1: place(m_pCloseButton, 1); break;
    case 2: place(m_pOKButton, 1); break;
    case 6:
        place(m_pOKButton, 0);
        place(m_pPgUpButton, 2);
        break;
    case 8: place(m_pYesButton, 1); break;
    case 24:
        place(m_pYesButton, 0);
        place(m_pNoButton, 2);
        break;
    case 32: place(m_pCancelButton, 1); break;
    default:
        MessageBoxFatal(849, u"SetProPerties() Button type => wType(=%d) ERROR!!\n", int32_t(uint16_t(msgType)));
    }
    m_bCancelOnTimeOut = cancelOnTimeOut;
    // A countdown of zero means no time limit on display: the bar stays hidden, as ResetData left
    // it.
    if (countDownSeconds != 0.0f && m_pTimeBar) {
        m_pTimeBar->StartTimer();
        m_pTimeBar->SetTimeMax(countDownSeconds);
        m_pTimeBar->ShowWindow(eShow_Show, 0);
    }
    ShowWindow(eShow_Show, 0);
    // Stored after the switch has accepted the type, so m_wMsgType never receives a value from
    // here that the other switches would reject.
    m_wMsgType = uint16_t(msgType);
    return m_bHidden ? 0 : 1;
    K_GUARD_END(u"KMessageBox::SetProPerties")
}

// Labels one button, chosen by its answer code. An unknown code or a button that was not created
// is ignored without an error.
void KMessageBox::SetButtonText(int32_t buttonBit, const KBasicString& text) {
    KButtonBase* button = nullptr;
    switch (buttonBit) {
    case eMsgBtn_Close: button = m_pCloseButton; break;
    case eMsgBtn_OK: button = m_pOKButton; break;
    case eMsgBtn_PgUp: button = m_pPgUpButton; break;
    case eMsgBtn_Yes: button = m_pYesButton; break;
    case eMsgBtn_No: button = m_pNoButton; break;
    case eMsgBtn_Cancel: button = m_pCancelButton; break;
    default: return;
    }
    if (!button) return;
    button->AddStaticText(text, buttonBit == eMsgBtn_PgUp ? 23 : 26, 4, KColor{0xFF, 0xD5, 0xBE, 0xB3},
                          KColor{0xFF, 0x14, 0x64, 0xFF});
}

// Delivers an answer and takes the box down. The data pointer given to the callback belongs to the
// box and is freed by ResetData right afterwards, so a callback that needs the bytes later must
// copy them. ResetData precedes the hide so that OnShowWindow sees type 0 and does not answer with
// the default cancel.
void KMessageBox::Answer(int32_t answer, KButtonBase* button) {
    K_GUARD_BEGIN
    MsgBoxCallBack callBack = m_pfnCallBack;
    void* owner = m_pCallBackOwner;
    m_pfnCallBack = nullptr;  // once
    if (callBack && owner) callBack(owner, answer, m_wCallBackTag, m_pData, m_nDataSize);
    if (button) button->OnLeaveWindow();
    ResetData();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KMessageBox::Answer")
}

// Closes from code. The owner hears of it just when m_bNotifyOnClose was set; otherwise ResetData
// discards the callback silently.
void KMessageBox::CloseMsgBox() {
    K_GUARD_BEGIN
    if (m_bNotifyOnClose && m_pfnCallBack && m_pCallBackOwner) {
        const int32_t answer = CloseAnswer(906, u"CloseMsgBox() m_wMsgType (=%d)Out of Range!!\n");
        MsgBoxCallBack callBack = m_pfnCallBack;
        m_pfnCallBack = nullptr;
        callBack(m_pCallBackOwner, answer, m_wCallBackTag, m_pData, m_nDataSize);
    }
    ResetData();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KMessageBox::CloseMsgBox")
}

// Picks the affirmative handler for the current type. Types with a single button use that button,
// so confirm and cancel give the same result for 1, 2, 8 and 32; they differ for 6 and 24.
void KMessageBox::OnDefaultOKey() {
    switch (m_wMsgType) {
    case 0:
    case 2:
    case 6: OnOKCallBack(); break;
    case 1: OnCloseCallBack(); break;
    case 8:
    case 24: OnYesCallBack(); break;
    case 32: OnCancelCallBack(); break;
    default: MessageBoxFatal(1079, u"OnDefaultOKey() m_wMsgType(=%d) ERROR!!\n", m_wMsgType);
    }
}

void KMessageBox::OnDefaultCancel() {
    switch (m_wMsgType) {
    case 0:
    case 2: OnOKCallBack(); break;
    case 1: OnCloseCallBack(); break;
    case 6: OnPgUpCallBack(); break;
    case 8: OnYesCallBack(); break;
    case 24: OnNoCallBack(); break;
    case 32: OnCancelCallBack(); break;
    default: MessageBoxFatal(1116, u"OnDefaultCancel() m_wMsgType(=%d) ERROR!!\n", m_wMsgType);
    }
}

int KMessageBox::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    switch (key) {
    // The key is reported as handled even when m_bEscapeEnabled is zero; the flag decides whether
    // it answers, not whether it is consumed. The confirming keys below ignore the flag.
    case 1:
        if (m_bEscapeEnabled) OnDefaultCancel();
        return 1;
    case 28:
    case 156:
        OnDefaultOKey();
        return 1;
    default:
        return 0;
    }
    K_GUARD_END(u"KMessageBox::OnKey")
}

int KMessageBox::OnCommand(uint32_t command, intptr_t) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != KTimeBar::kTimeUpEvent) return 0;
    // A text-only box closes when its time runs out, whatever m_bCancelOnTimeOut says. With the
    // flag at zero, a question box stays open, though the event still counts as handled.
    if (m_wMsgType == 0)
        OnDefaultOKey();
    else if (m_bCancelOnTimeOut)
        OnDefaultCancel();
    return 1;
    K_GUARD_END(u"KMessageBox::OnCommand")
}

// Reports the press as handled whatever the base class returned; the release below does the same.
int KMessageBox::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;
}

int KMessageBox::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    KDialogBase::OnLButtonUp(origin, cursor);
    return 1;
}

// Puts the time bar back at the y position InitWindow gave it and clears the money-row mode, so
// that mode has to be set again for a message shown after a hide.
void KMessageBox::HideTail() {
    if (m_pTimeBar) {
        m_pTimeBar->SetRelativePos(m_pTimeBar->m_nX, 110);
        m_pTimeBar->ShowWindow(eShow_Hide, 0);
    }
    ReleaseFocus();
    if (m_pEditor) m_pEditor->m_bMoneyRows = 0;
}

int KMessageBox::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    if (shown) {
        const int result = KDialogBase::OnShowWindow(1);
        AutoMoveWindow();
        return result;
    }
    // Closing a question box any other way answers with the default cancel
    // and ends with the hide tail alone; a text-only box hides as a dialog.
    if (m_wMsgType != 0) {
        OnDefaultCancel();
        HideTail();
        return 0;
    }
    const int result = KDialogBase::OnShowWindow(0);
    HideTail();
    return result;
    K_GUARD_END(u"KMessageBox::OnShowWindow")
}

// Replaces the first %d and copies everything else as it stands, including later %d marks and a
// lone percent sign. With 5 seconds, "%d of %d" becomes "5 of %d". The text is never used as a
// printf format, so stray percent signs in a message cannot consume arguments.
KBasicString KMessageBox::FormatCountDown(const KBasicString& format, int32_t seconds) {
    std::u16string out;
    const std::u16string_view text = format.View();
    bool replaced = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!replaced && text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'd') {
            for (char c : std::to_string(seconds)) out += char16_t(c);
            replaced = true;
            ++i;
            continue;
        }
        out += text[i];
    }
    return KBasicString(out.data(), int32_t(out.size()));
}

// Rewrites the countdown text while the box is visible. The box is not measured again here, so the
// layout stays as SetProPerties computed it. The hidden test also covers m_bCountDownText staying
// set after a message has closed.
void KMessageBox::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bCountDownText && !m_bHidden) {
        if (!m_pTimeBar) K_FATAL_ASSERT(kMessageBoxSource, 1196, u"Fatal error!!");
        // Rounding up keeps 1 on display until the full time has passed: with a maximum of 5 and
        // 4.3 elapsed, 0.7 is shown as 1.
        const int32_t remaining =
            int32_t(std::ceil(m_pTimeBar->GetTimeMax() - m_pTimeBar->GetElapsedTime()));
        if (m_pEditor) {
            m_pEditor->ClearData(1);
            m_pEditor->AddParagraph(FormatCountDown(m_strFormat, remaining), kMsgBoxWhite, 0, 0);
        }
    }
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KMessageBox::TickWindow")
}

// --- KWindowManager's message-box services -------------------------------------------

KMessageBox* KWindowManager::GetMessageBox() {
    return m_pMessageBox && m_pMessageBox->IsKindOf(KRUNTIME_CLASS(KMessageBox))
               ? static_cast<KMessageBox*>(m_pMessageBox)
               : nullptr;
}

// Returns 1 when the box ended up visible, and 0 when it is hidden or there is no message box.
int32_t KWindowManager::MessageBox(const KBasicString* text, uint32_t msgType, void* owner, MsgBoxCallBack callBack,
                                   int32_t hAlign, int32_t vAlign, int32_t modal, int32_t userValue, uint32_t tag,
                                   int32_t notifyOnClose, const void* data, int32_t dataSize, float countDownSeconds,
                                   int32_t countDownText, int32_t spare, int32_t cancelOnTimeOut) {
    K_GUARD_BEGIN
    KMessageBox* box = GetMessageBox();
    if (!box) return 0;
    const int32_t result =
        box->SetProPerties(text, msgType, owner, callBack, hAlign, vAlign, modal, userValue, tag, notifyOnClose,
                           data, dataSize, countDownSeconds, countDownText, spare, cancelOnTimeOut);
    // Each new message clears the tag, so SetMsgBoxTag has to be called after this, not before.
    box->m_nMsgBoxTag = 0xFFFF;
    return result;
    K_GUARD_END(u"KWindowManager::MessageBox")
}

void KWindowManager::CloseMsgBox() {
    if (KMessageBox* box = GetMessageBox()) box->CloseMsgBox();
}

KMessageBox* KWindowManager::SetMsgBoxTag(int32_t tag) {
    KMessageBox* box = GetMessageBox();
    if (box) box->m_nMsgBoxTag = tag;
    return box;
}

// 0xFFFF means either that no tag was set since the last message or that there is no message box;
// callers cannot tell the two apart.
int32_t KWindowManager::GetMsgBoxTag() {
    KMessageBox* box = GetMessageBox();
    return box ? box->m_nMsgBoxTag : 0xFFFF;
}

void KWindowManager::SetMsgBoxRowDrawMode(int32_t moneyRows) {
    KMessageBox* box = GetMessageBox();
    if (box && box->m_pEditor) box->m_pEditor->m_bMoneyRows = moneyRows;
}
