#pragma once
// The tutorial skill tree: the skill tree window of the tutorial layout and
// its page, cells and level selector. It shows the tree of the tutorial's
// career (25) whatever the player is, starts every opening with 3 points,
// turns submitted points into levels on the client (with the submit effect)
// and sends nothing; a skill icon's use goes to the tutorial controller.
// The tips are written by the window's own tutorial tip builder.
//
// Levels live as long as the layout; added points only until submission or
// reset; points never carry over from one opening to the next.
//
// Main thread only.
#include <cstdint>

#include "skills/KOrvanSkillTreeDlg.h"
#include "skills/KSkillInfo.h"
#include "skills/KSkillTreePage.h"
#include "tutorial/KOrvanTutorialTipReferenceData.h"

class KTutorialSkillInfo;

class KOrvanTutorialSkillTreeDlg : public KOrvanSkillTreeDlg {
    DECLARE_KRUNTIME_CLASS(KOrvanTutorialSkillTreeDlg)
public:
    static constexpr uint16_t kTutorialCareer = 25;
    static constexpr uint16_t kPointsPerOpening = 3;
    static constexpr int32_t kHeight = 494;
    static constexpr int32_t kButtonsY = 452;

    void class_PropertiesSetup() override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    void ConstructTree() override;
    void ResetAddPoint(bool playSound) override;

    static KOrvanTutorialSkillTreeDlg* FindTutorial();

    void TutorialSubmitAddPoint();
    void TutorialRefreshLink(uint16_t talentKey, bool linked);
    // Logs once per tree that career 25 has no career line.
    void NoteTutorialCareerUnknown();

    KOrvanTutorialTipReferenceData m_TutorialTipData;
};

class KTutorialSkillTreePage : public KSkillTreePage {
    DECLARE_KRUNTIME_CLASS(KTutorialSkillTreePage)
public:
    void class_PropertiesSetup() override;

    // The game page's build, with a tutorial cell for every skill entry.
    void TutorialConstruct(uint16_t career);
    // Every unlocked cell takes level + added points; locked cells stay.
    void TutorialSubmitAddPoint();
    // Lights (linked) or darkens the links of a talent's groups; a counter
    // never goes below 0.
    void TutorialRefreshLink(uint16_t talentKey, bool linked);
};

class KTutorialSkillInfo : public KSkillInfo {
    DECLARE_KRUNTIME_CLASS(KTutorialSkillInfo)
public:
    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
    void SetMaxLv(uint8_t level) override;
    void ResetAddPoint() override;

    int32_t TutorialRefreshSkillState();
    int32_t TutorialRefreshChildSkillState();
    // The top level career 25's line may learn (0 when no career answers),
    // -1 when the line is unknown.
    int32_t GetTutorialNowCareerCanLearnSkillTopLev() const;
    // The tip of a level into the window's builder: 0 written, 1 none.
    int32_t GenerateTutorialTipData(KFormattedTextData** out, uint8_t level, int32_t showNext);
    void RefreshTutorialBtnState();

    KOrvanTutorialSkillTreeDlg* TutorialOwner() const;

private:
    void SetCountLook(uint32_t colour);
};

class KTutorialSkillLvSelector : public KSkillLvSelector {
    DECLARE_KRUNTIME_CLASS(KTutorialSkillLvSelector)
public:
    void class_PropertiesSetup() override;
    int QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode, int32_t* direction,
                     int32_t index) override;
};
