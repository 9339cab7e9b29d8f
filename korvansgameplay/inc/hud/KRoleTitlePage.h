#pragma once
// KRoleTitlePage: the title page of the character window (page id 2). A
// shown title is an adjective title and a noun title: per part a combo of
// title types and a list (KRoleTitleSubWindow, its lines KRoleTitleSubLine)
// of that type's titles, the picked title's name and description, a use
// button (63/4 with the chosen pair; message 17460 and nothing sent while a
// chosen title may not be shown) and a clear button (63/4 with 255, 255, 0,
// 0). The server's title flags (63/6) refresh the lists of their file.
//
// ENABLENEWENTITLESELRULE (the rule): the adjective list starts with the
// no-title entry (18240) and its combo ends with all adjective titles (type
// 18, only the owned ones); without the rule the no-title entry is last.
//
// The list window answers no tip of its own (an empty tip).
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KPropertyPage.h"

class KButtonBase;
class KComboBox;
class KRoleTitleSubWindow;

class KRoleTitleSubLine : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRoleTitleSubLine)
public:
    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnLButtonClick(const KPoint& origin, const KPoint& cursor) override;
    // The label in white on a usable line, in grey (0x8C8282FF) otherwise;
    // in the cache pass the line's own picture over the line first; in the
    // live pass the shown hover and selection frames from their pictures at
    // their own places.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    // The hover frame shows while the cursor is inside its width and the
    // line's height over a usable line with a text.
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    void OnLeaveWindow() override;
    // The ability picture: that picture, 30 x 30 without edges, at (158, 0);
    // hidden while the flag is 0.
    void ChangeAbilityPic(const KBasicString& picture, int32_t hidden);

    uint16_t m_wLine = 0xFFFF;
    int32_t m_bUsable = 1;
    KWindowBase* m_pLabel = nullptr;
    KWindowBase* m_pAbilityPic = nullptr;
    KWindowBase* m_pHoverFrame = nullptr;
    KWindowBase* m_pSelectFrame = nullptr;
};

class KRoleTitleSubWindow : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KRoleTitleSubWindow)
public:
    struct SEntry {
        int32_t bSelected = 0;
        int32_t bUsable = 1;
        int32_t nStringId = 0;
        KBasicString strPicture;
        int32_t bAbility = 1;
    };
    void class_PropertiesSetup() override;
    int XMLSetProperties(TiXmlElement* element) override;
    void InitWindow() override;
    // Nothing while hidden or without a parent; in the cache pass the list's
    // own picture over its own rectangle.
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void OnScrollBarNotify(int32_t position) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;

    void AddRoleTitleData(int32_t part, int32_t type);
    void UpdateData();
    void SetCurSel(int32_t line, int32_t scroll);
    // The scroll position, with the scroll bar's thumb moved there.
    void ScrollTo(int32_t position);
    int32_t GetSelectedEntry(int32_t& usable) const;
    // Copies of the four parallel vectors, entry for entry.
    std::vector<int32_t> GetAdiFlagIDs() const { return m_vecAdiFlagIDs; }
    std::vector<int32_t> GetNounFlagIDs() const { return m_vecNounFlagIDs; }
    std::vector<int32_t> GetAdiTypes() const { return m_vecAdiTypes; }
    std::vector<int32_t> GetNounTypes() const { return m_vecNounTypes; }

    KWindowBase* m_pScrollBar = nullptr;
    int32_t m_nScrollPos = 0;
    int32_t m_nShowItemNum = 5;
    std::vector<KRoleTitleSubLine*> m_vecLines;
    KOrvanTipReferenceData m_TipData;
    std::vector<int32_t> m_vecAdiFlagIDs, m_vecNounFlagIDs, m_vecAdiTypes, m_vecNounTypes;
    std::vector<SEntry> m_vecEntries;
};

class KRoleTitlePage : public KPropertyPageBase {
    DECLARE_KRUNTIME_CLASS(KRoleTitlePage)
public:
    static constexpr int32_t kNoType = 18;
    static constexpr int32_t kTypeTexts[17] = {15164, 15165, 15166, 15167, 15168, 15169, 15170, 15171, 15172,
                                               15173, 15174, 15181, 15182, 15183, 15189, 15190, 15209};

    void class_PropertiesSetup() override;
    void InitWindow() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    // Nothing while hidden or without a parent; in the cache pass the page's
    // own picture over its own rectangle.
    void RenderWindow(const KPoint& origin, int32_t mode) override;

    void OnUpdataPageData(int32_t fileIndex);
    void UpdateShownTitle();
    void UpdateEntitleAdiCombo();
    void UpdateEntitleNounCombo();
    void SetRoleTitleLabel(const KBasicString& text, int32_t part);
    void SetRoleTitleDesEditorText(const KBasicString& text, int32_t part);
    void OnUseTitle();
    void OnUnuseTitle();
    // Picking a title in either list (event 1).
    void OnPickTitle();
    // The type and flag id of a part's selected entry (-1 without one).
    int32_t SelectedFlagId(int32_t part, int32_t& type) const;
    // A part's list after the server's flags of one title file: rebuilt, the
    // kept selection picked again while it names a title, else cleared (and
    // under the rule the shown title of that type preselected).
    void RefreshPart(int32_t part, int32_t fileIndex);

    int32_t m_nAdiType = kNoType;
    int32_t m_nNounType = kNoType;
    int32_t m_nAdiEntry = -1;
    int32_t m_nNounEntry = -1;
    KOrvanTipReferenceData m_TipData;
    KWindowBase* m_pAdiLabel = nullptr;
    KWindowBase* m_pNounLabel = nullptr;
    KWindowBase* m_pAdiEditor = nullptr;
    KWindowBase* m_pNounEditor = nullptr;
    KButtonBase* m_pUseBtn = nullptr;
    KButtonBase* m_pClearBtn = nullptr;
    KComboBox* m_pAdiCombo = nullptr;
    KComboBox* m_pNounCombo = nullptr;
    KRoleTitleSubWindow* m_pAdiList = nullptr;
    KRoleTitleSubWindow* m_pNounList = nullptr;
    KWindowBase* m_pInfoWindow = nullptr;
    std::vector<int32_t> m_vecAdiTypes, m_vecNounTypes;
    uint16_t m_wShownAdiType = kNoType, m_wShownNounType = kNoType;
    uint16_t m_wShownAdiFlag = 0xFFFF, m_wShownNounFlag = 0xFFFF;
};
