#pragma once
// KOrvanTutorialEmotionDlg: the emotion window of the offline tutorial
// (dialog 257, the game emotion window's), with its three pages
// (KTutorialSubEmotSymbol, KTutorialSubEmotAnimat, KTutorialSubBattleMessage).
// It only shows the emotions: a click plays nothing, the pages neither
// follow their scroll bars nor show tips, there is no help button and no
// first-use tip. Emotions can still be dragged from it (the pages' drag is
// the game pages'). Every command is dropped; nothing goes to a server.
//
// Children by position: the close button, the three pages.
//
// Main thread only.
#include <cstdint>

#include "chat/KOrvanEmotionDlg.h"

class KOrvanTutorialEmotionDlg : public KOrvanEmotionDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialEmotionDlg)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;

    // Non-zero: only the window's own picture is drawn.
    int32_t m_nPictureMode = 0;
};

// The three pages: inert to scroll bars, clicks and tips.
#define KORVANS_TUTORIAL_EMOTION_PAGE(Class, Base)                                                            \
    class Class : public Base {                                                                                \
        DECLARE_KRUNTIME_CLASS(Class)                                                                          \
    public:                                                                                                    \
        void class_PropertiesSetup() override;                                                                 \
        using Base::OnScrollBarNotify;                                                                         \
        void OnScrollBarNotify(int32_t) override {}                                                            \
        int OnCommand(uint32_t, intptr_t) override { return 0; }                                               \
        int QueryTipData(KWindowBase*, KFormattedTextData**, int32_t*, int32_t*, int32_t) override { return 1; } \
    };
KORVANS_TUTORIAL_EMOTION_PAGE(KTutorialSubEmotSymbol, KSubEmotSymbol)
KORVANS_TUTORIAL_EMOTION_PAGE(KTutorialSubEmotAnimat, KSubEmotAnimat)
KORVANS_TUTORIAL_EMOTION_PAGE(KTutorialSubBattleMessage, KSubBattleMessage)
#undef KORVANS_TUTORIAL_EMOTION_PAGE
