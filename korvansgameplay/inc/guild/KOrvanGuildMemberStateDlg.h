#pragma once
// KOrvanGuildMemberStateDlg: the guild member window (dialog kind 0x601),
// shown as the lock dialog by a double click on a guild member line and by
// the player menu's member view.
//
// It shows one member (name, level, career, rank, map, comment, advice);
// by the main player's rights it offers another rank (authority 4), the
// member comment (authority 2) and, on the player's own record, the advice
// message. OK sends what changed through the guild manager.
//
// Main thread only.
#include <cstdint>

#include "guild/KGuildPage.h"
#include "ui/KDialogBase.h"

class KComboBox;
class KOrvanPopupEdit;

class KOrvanGuildMemberStateDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanGuildMemberStateDlg)
public:
    static const uint16_t kKind;  // eDialog_GuildMemberStateDlg, defined in its source
    static constexpr int32_t kTextLimit = 32;  // comment and advice characters
    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void RenderCachedContent() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnOK() override;
    void OnCancel() override;
    // The name, level and career, rank and map it draws (the played
    // session reads them).
    void GetDrawnTexts(KVector<KBasicString>& out) override;

    void UpdateMemberData(const SGuildMemberInfo& member);
    void UpdateComboRank(int32_t memberRank, int32_t topRank);
    static void UpdateEditMemberComment(void* owner, const void* data, int32_t size);
    static void UpdateEditAdviseMsg(void* owner, const void* data, int32_t size);
    // The main player's own name, level and career, rank name and number at
    // (x, y), from texts of their own (the window's member stays).
    void RenderPlayerData(int32_t x, int32_t y);
    // The texts RenderPlayerData draws, from the main player's own record;
    // false without the social window or that record.
    bool OwnDataTexts(KBasicString (&out)[4]) const;

    KWindowBase* m_pFirstChild = nullptr;
    KWindowBase* m_pOkBtn = nullptr;
    KWindowBase* m_pCancelBtn = nullptr;
    KOrvanPopupEdit* m_pCommentEdit = nullptr;
    KOrvanPopupEdit* m_pAdviceEdit = nullptr;
    KComboBox* m_pRankBox = nullptr;
    int32_t m_nShownRank = 0;
    uint64_t m_qwMemberId = 0;
    KBasicString m_strName, m_strLevel, m_strCareer, m_strRank, m_strMap;
    int32_t m_bRankChanged = 0;
    int32_t m_bAdviceChanged = 0;
    int32_t m_bCommentChanged = 0;
    // The record last shown (the player menu's tests read it).
    SGuildMemberInfo m_Member;
};
