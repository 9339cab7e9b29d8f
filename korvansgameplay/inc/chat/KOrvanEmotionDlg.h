#pragma once
// KOrvanEmotionDlg (257): the emotions the player has unlocked on three
// pages, symbols over the head (KSubEmotSymbol), body motions
// (KSubEmotAnimat) and battle messages (KSubBattleMessage). A click on an
// icon plays it, a drag puts it on the shortcut bar. The window is also the
// one door through which the shortcut bar plays an emotion, inserts a
// battle message or runs one of the ten macros, shown or not.
//
// The emotion command word (the second argument of OnCommand): bits 0-15
// the slot (argument type 0, a page of this window) or the id (argument
// type 1, the shortcut bar), bits 16-23 the command type (0 symbol, 1 body
// motion, 2 battle message, 3 macro), bits 24-31 the argument type. A word
// of another argument or command type is a log line and does nothing (the
// shortcut data can carry anything).
//
// Children by position: the close button, the three pages, the help button.
//
// Main thread only.
#include <cstdint>

#include "ui/KDialogBase.h"
#include "base/OrvansDialogKinds_Chat_Emotion.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KItemPicture;
class KScrollBarBase;

// What the three pages share: their icons, the first shown row and the
// scroll bar.
class KSubEmotPageBase : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KSubEmotPageBase)
public:
    static constexpr int32_t kColumns = 10;
    static constexpr int32_t kMaxIcons = 20;

    void class_PropertiesSetup() override;
    void Init() override;
    void InitWindow() override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int AskDragData(int32_t element, SDragData* data) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    int OnMouseWheel(int32_t delta) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;

    void UpdateData();
    // The emotion id of a slot: 0 when there is none.
    virtual bool SlotEmotion(int32_t slot, uint32_t& id) const;
    int32_t SlotOfIcon(int32_t icon) const { return (m_nFirstRow + icon / kColumns) * kColumns + icon % kColumns; }

    KItemPicture* m_apIcon[kMaxIcons] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    int32_t m_nFirstRow = 0;
    KOrvanTipReferenceData m_TipData;

protected:
    // The page's shape: icons, slots, command type, drag kind, scrolling.
    virtual int32_t IconCount() const { return 20; }
    virtual int32_t SlotCount() const { return 40; }
    virtual uint32_t CommandType() const { return 0; }
    virtual uint16_t DragKind() const { return 5; }
    virtual bool Scrolls() const { return true; }
};

class KSubEmotSymbol : public KSubEmotPageBase {
    DECLARE_KRUNTIME_CLASS(KSubEmotSymbol)
public:
    void class_PropertiesSetup() override;
};

class KSubEmotAnimat : public KSubEmotPageBase {
    DECLARE_KRUNTIME_CLASS(KSubEmotAnimat)
public:
    void class_PropertiesSetup() override;
    bool SlotEmotion(int32_t slot, uint32_t& id) const override;

protected:
    int32_t SlotCount() const override { return 20; }
    uint32_t CommandType() const override { return 1; }
    uint16_t DragKind() const override { return 6; }
};

class KSubBattleMessage : public KSubEmotPageBase {
    DECLARE_KRUNTIME_CLASS(KSubBattleMessage)
public:
    void class_PropertiesSetup() override;
    bool SlotEmotion(int32_t slot, uint32_t& id) const override;

protected:
    int32_t IconCount() const override { return 10; }
    int32_t SlotCount() const override { return 10; }
    uint32_t CommandType() const override { return 2; }
    uint16_t DragKind() const override { return 22; }
    bool Scrolls() const override { return false; }
};

class KOrvanEmotionDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanEmotionDlg)
public:
    static constexpr uint16_t kKind = eDialog_EmotionDlg;
    static constexpr uint32_t kBattleMessageBase = 256;
    static constexpr int32_t kHelpEntry = 1006;  // the help book's page of the emotion window

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    // The background goes into the cached picture in opaque white, whatever
    // the interface's alpha.
    uint8_t CacheBackPicAlpha() override { return 255; }
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnCancel() override;

    void UpdateData();
    void OnEmotSymbol(uint32_t id);
    void OnEmotAnimat(uint32_t id);
    // 0 when the battle message went into the chat input, -1 otherwise.
    int OnBattleMessage(uint32_t id);
    void OnMacroCmd(uint32_t number);
    void OnStallFunc();
    void OnOpenHelpDlg();
    static KOrvanEmotionDlg* Find();

    KButtonBase* m_pCloseBtn = nullptr;
    KSubEmotSymbol* m_pSymbolPage = nullptr;
    KSubEmotAnimat* m_pMotionPage = nullptr;
    KSubBattleMessage* m_pBattlePage = nullptr;
    KButtonBase* m_pHelpBtn = nullptr;
};
