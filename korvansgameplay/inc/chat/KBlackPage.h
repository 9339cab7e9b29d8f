#pragma once
// KBlackPage: the social window's black-list page, ten names a page
// (KSubBlackLine rows). The whole list is the black-list manager's, so the
// page pages locally and sends nothing but the block and unblock requests
// the manager makes after its own checks.
//
// Main thread only.
#include <cstdint>

#include "chat/KSocialRowPage.h"
#include "core/KBasicString.h"
#include "core/KColor.h"
#include "ui/KPropertyPage.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KLabel;

class KSubBlackLine : public KSocialRowBase {
    DECLARE_KRUNTIME_CLASS(KSubBlackLine)
public:
    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    void GetDrawnTexts(KVector<KBasicString>& out) override;
    void UpdateMemberData(const KBasicString& name) { m_strName = name; }
    void SetSelected(int32_t selected) { m_bSelected = selected; }
    // The hover and selection marks' size.
    static constexpr int32_t kMarkWidth = 445;
    static constexpr int32_t kMarkHeight = 36;
    // 'picture' sized to the mark and drawn at (x, y).
    static void DrawMark(KWindowBase* picture, int32_t x, int32_t y, const KColor& color, int32_t mode);

    KBasicString m_strName;
};

class KBlackPage : public KSocialRowPage<KSubBlackLine, 10> {
    DECLARE_KRUNTIME_CLASS(KBlackPage)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    // Rebuilds when the black list's version moved.
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    // Into the cache without the focus, the page's background picture over
    // the social window's size; the children; and, while debug output is
    // on, the list's size and how many of its records read, to the right.
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    static KBlackPage* Find();

    // The page count of the list: ceil(count / 10), 0 for an empty list.
    static int32_t PageCount(int32_t count);
    void UpdateMemberData();
    void UpdateBtnAddMember(const KBasicString& name);
    void SetNowPage(int32_t page);
    void SetItemSelect(int32_t index);
    void RefreshButtonState();
    void OnBtnPrevPage();
    void OnBtnNextPage();
    void OnAddMember();
    void OnDelMember();
    void OnClose();

    KButtonBase* m_pAddBtn = nullptr;
    KButtonBase* m_pDelBtn = nullptr;
    KWindowBase* m_pFrame = nullptr;
    KButtonBase* m_pCloseBtn = nullptr;
    KLabel* m_pPageLabel = nullptr;
    KBasicString m_strPageText;
    uint32_t m_nListVersion = 0;
};
