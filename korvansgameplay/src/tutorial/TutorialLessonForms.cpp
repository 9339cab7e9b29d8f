// The lesson seam's window operations: a lesson row names a dialog and an
// operation; the operation runs on that dialog's tutorial form. A window
// the screen lacks, a window of another class and arguments the form
// cannot take are skipped with a debug line; a form's refusal (an empty
// slot, an item without a row, short of gold) is logged by the form and
// here, and changes nothing.
#include "tutorial/LessonForms.h"

#include <array>
#include <string>
#include <string_view>

#include "character/KOrvanCharStateDlg.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "skills/KOrvanSkillTreeDlg.h"
#include "skills/KSkillInfo.h"
#include "skills/KSkillTreePage.h"
#include "skills/TalentManager.h"
#include "tutorial/KOrvanStepHelpDlg.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/KOrvanTutorialCharStateDlg.h"
#include "tutorial/KOrvanTutorialNPCTalkDlg.h"
#include "tutorial/KOrvanTutorialNPCTradeDlg.h"
#include "tutorial/KOrvanTutorialRecordDlg.h"
#include "tutorial/KOrvanTutorialShortcutDlg.h"
#include "tutorial/KTutorialStatePage.h"
#include "tutorial/LessonScript.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

// What an operation made of its row.
enum class EFormResult {
    Done,
    Refused,       // the form answered -1: nothing changed
    OtherWindow,   // the dialog is not a form with that operation
    BadArgument,   // an argument outside the form's range
    NoPart,        // the form lacks the part the operation works on
};

using FormOperation = EFormResult (*)(KDialogBase& window, const SLessonAction& action);

template <class Form>
Form* As(KDialogBase& window) {
    return dynamic_cast<Form*>(&window);
}

EFormResult ByAnswer(int32_t answer) { return answer == 0 ? EFormResult::Done : EFormResult::Refused; }

void FormLine(const char16_t* what, const std::u16string& operation, int32_t kind, int32_t value) {
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"lesson action %s (%d): window %d %s\n",
                                        operation.c_str(), value, kind, what);
}

bool ButtonState(int32_t state) { return state >= eButtonState_Normal && state <= eButtonState_Locked; }

// ---- the operations, by name ----

EFormResult ClearTutorialData(KDialogBase& window, const SLessonAction&) {
    if (auto* pack = As<KOrvanTutorialBackpackMainDlg>(window)) {
        pack->ClearTutorialData();
    } else if (auto* character = As<KOrvanTutorialCharStateDlg>(window)) {
        // Only a character window with its role page has lesson data.
        if (!character->TutorialRolePage()) return EFormResult::NoPart;
        character->ClearTutorialData();
    } else if (auto* bar = As<KOrvanTutorialShortcutDlg>(window)) {
        bar->ClearTutorialData();
    } else if (auto* shop = As<KOrvanTutorialNPCTradeDlg>(window)) {
        shop->ClearTutorialData();
    } else {
        return EFormResult::OtherWindow;
    }
    return EFormResult::Done;
}

EFormResult TweakPoint(KDialogBase& window, const SLessonAction& action) {
    auto* character = As<KOrvanTutorialCharStateDlg>(window);
    if (!character) return EFormResult::OtherWindow;
    auto* page = dynamic_cast<KTutorialStatePage*>(character->GetPage(KOrvanCharStateDlg::ePage_State));
    if (!page) return EFormResult::NoPart;
    page->TweakPoint(action.b, action.c);
    return EFormResult::Done;
}

EFormResult RefreshSwitchPage(KDialogBase& window, const SLessonAction& action) {
    if (auto* pack = As<KOrvanBackpackMainDlg>(window)) {
        if (action.b < 0 || action.b >= KOrvanBackpackMainDlg::kTabCount) return EFormResult::BadArgument;
        pack->RefreshSwitchPage(action.b);
        return EFormResult::Done;
    }
    if (auto* character = As<KOrvanCharStateDlg>(window)) return ByAnswer(character->RefreshSwitchPage(action.b));
    return EFormResult::OtherWindow;
}

// The character window shown only while it has its role page: without it
// the lesson's equipment has nothing to show there.
EFormResult ShowWithRolePage(KDialogBase& window, const SLessonAction& action) {
    auto* character = As<KOrvanTutorialCharStateDlg>(window);
    if (!character) return EFormResult::OtherWindow;
    if (!character->TutorialRolePage()) return EFormResult::NoPart;
    KWindowManager::Instance()->ShowDialog(action.b, uint16_t(action.a), 0);
    return EFormResult::Done;
}

EFormResult MoveTo(KDialogBase& window, const SLessonAction& action) {
    window.MoveTo(action.b, action.c, 0);
    return EFormResult::Done;
}

EFormResult OnCommand(KDialogBase& window, const SLessonAction& action) {
    window.OnCommand(uint32_t(action.b), intptr_t(action.c));
    return EFormResult::Done;
}

// The seventh child and the like: a layout child by position, a button.
EFormResult SetLayoutChildState(KDialogBase& window, const SLessonAction& action) {
    if (action.b < 0 || action.b >= window.m_vecChild.Count() || !ButtonState(action.c))
        return EFormResult::BadArgument;
    KWindowBase* child = window.m_vecChild[action.b];
    auto* button = child && child->IsKindOf(KRUNTIME_CLASS(KButtonBase)) ? static_cast<KButtonBase*>(child) : nullptr;
    if (!button) return EFormResult::NoPart;
    button->SetButtonDefaultState(action.c);
    return EFormResult::Done;
}

// The character window's page buttons, 0 the role page's.
EFormResult SetPageButtonState(KDialogBase& window, const SLessonAction& action) {
    auto* character = As<KOrvanCharStateDlg>(window);
    if (!character) return EFormResult::OtherWindow;
    if (action.b < 0 || action.b >= KOrvanCharStateDlg::kMaxPages || !ButtonState(action.c))
        return EFormResult::BadArgument;
    KButtonBase* button = character->m_apTab[action.b];
    if (!button) return EFormResult::NoPart;
    button->SetButtonDefaultState(action.c);
    return EFormResult::Done;
}

EFormResult UpdateBackPackBtn(KDialogBase& window, const SLessonAction&) {
    auto* pack = As<KOrvanBackpackMainDlg>(window);
    if (!pack) return EFormResult::OtherWindow;
    pack->UpdateBackPackBtn();
    return EFormResult::Done;
}

EFormResult ReceiveAllAlonePage(KDialogBase& window, const SLessonAction&) {
    auto* pack = As<KOrvanBackpackMainDlg>(window);
    if (!pack) return EFormResult::OtherWindow;
    pack->ReceiveAllAlonePage();
    return EFormResult::Done;
}

// The tree's cell of the talent that gives a skill id (the rows name the
// skill, not the talent), or null.
KSkillInfo* SkillOf(KDialogBase& window, int32_t skill) {
    auto* tree = As<KOrvanSkillTreeDlg>(window);
    if (!tree || !tree->m_pSkillTreePage || skill <= 0 || skill > 0xFFFF) return nullptr;
    for (KSkillInfo* cell : tree->m_pSkillTreePage->m_vecSkillInfo)
        if (cell && cell->m_pTalent && cell->m_pTalent->wCol11 == uint16_t(skill)) return cell;
    return nullptr;
}

EFormResult ResetAddPoint(KDialogBase& window, const SLessonAction& action) {
    if (!As<KOrvanSkillTreeDlg>(window)) return EFormResult::OtherWindow;
    KSkillInfo* skill = SkillOf(window, action.b);
    if (!skill) return EFormResult::NoPart;
    skill->ResetAddPoint();
    return EFormResult::Done;
}

template <int32_t (KOrvanTutorialBackpackMainDlg::*Operation)(int32_t)>
EFormResult PackItem(KDialogBase& window, const SLessonAction& action) {
    auto* pack = As<KOrvanTutorialBackpackMainDlg>(window);
    if (!pack) return EFormResult::OtherWindow;
    return ByAnswer((pack->*Operation)(action.b));
}

EFormResult BuyNpcItem4Tutorial(KDialogBase& window, const SLessonAction& action) {
    auto* shop = As<KOrvanTutorialNPCTradeDlg>(window);
    if (!shop) return EFormResult::OtherWindow;
    if (action.c < 1 || action.c > 0xFF) return EFormResult::BadArgument;
    return ByAnswer(shop->BuyNpcItem4Tutorial(action.b, uint8_t(action.c)));
}

// A lesson's contents: the form of one class, its fill.
template <class Form, void (Form::*Fill)()>
EFormResult Contents(KDialogBase& window, const SLessonAction&) {
    auto* form = As<Form>(window);
    if (!form) return EFormResult::OtherWindow;
    (form->*Fill)();
    return EFormResult::Done;
}

// The same fill name on two forms (the backpack's and the shop's, or the
// backpack's and the shortcut bar's).
template <class FormA, void (FormA::*FillA)(), class FormB, void (FormB::*FillB)()>
EFormResult ContentsOfEither(KDialogBase& window, const SLessonAction& action) {
    const EFormResult first = Contents<FormA, FillA>(window, action);
    return first == EFormResult::OtherWindow ? Contents<FormB, FillB>(window, action) : first;
}

using Pack = KOrvanTutorialBackpackMainDlg;
using Talk = KOrvanTutorialNPCTalkDlg;
using Shop = KOrvanTutorialNPCTradeDlg;

struct SFormOperation {
    std::u16string_view strName;
    FormOperation pfnRun;
};

constexpr std::array kOperations{
    SFormOperation{u"ClearTutorialData", &ClearTutorialData},
    SFormOperation{u"TweakPoint", &TweakPoint},
    SFormOperation{u"RefreshSwitchPage", &RefreshSwitchPage},
    SFormOperation{u"MoveTo", &MoveTo},
    SFormOperation{u"ShowWithRolePage", &ShowWithRolePage},
    SFormOperation{u"OnCommand", &OnCommand},
    SFormOperation{u"SetLayoutChildState", &SetLayoutChildState},
    SFormOperation{u"SetPageButtonState", &SetPageButtonState},
    SFormOperation{u"UpdateBackPackBtn", &UpdateBackPackBtn},
    SFormOperation{u"ReceiveAllAlonePage", &ReceiveAllAlonePage},
    SFormOperation{u"ResetAddPoint", &ResetAddPoint},
    SFormOperation{u"SortPackItem4Tutorial", &PackItem<&Pack::SortPackItem4Tutorial>},
    SFormOperation{u"DropPackItem4Tutorial", &PackItem<&Pack::DropPackItem4Tutorial>},
    SFormOperation{u"SellPackItem4Tutorial", &PackItem<&Pack::SellPackItem4Tutorial>},
    SFormOperation{u"UsePackItem4Tutorial", &PackItem<&Pack::UsePackItem4Tutorial>},
    SFormOperation{u"BuyNpcItem4Tutorial", &BuyNpcItem4Tutorial},
    SFormOperation{u"UpdateTutorialData_Lesson3", &Contents<Talk, &Talk::UpdateTutorialData_Lesson3>},
    SFormOperation{u"UpdateTutorialData_Lesson4", &Contents<KOrvanTutorialRecordDlg,
                                                            &KOrvanTutorialRecordDlg::UpdateTutorialData_Lesson4>},
    SFormOperation{u"UpdateTutorialData_Lesson4_Accept", &Contents<Talk, &Talk::UpdateTutorialData_Lesson4_Accept>},
    SFormOperation{u"UpdateTutorialData_Lesson4_Process", &Contents<Talk, &Talk::UpdateTutorialData_Lesson4_Process>},
    SFormOperation{u"UpdateTutorialData_Lesson4_Complete", &Contents<Talk, &Talk::UpdateTutorialData_Lesson4_Complete>},
    SFormOperation{u"UpdateTutorialData_Lesson5", &Contents<Pack, &Pack::UpdateTutorialData_Lesson5>},
    SFormOperation{u"UpdateTutorialData_Lesson6", &Contents<Pack, &Pack::UpdateTutorialData_Lesson6>},
    SFormOperation{u"UpdateTutorialData_Lesson6_Practice", &Contents<Pack, &Pack::UpdateTutorialData_Lesson6_Practice>},
    SFormOperation{u"UpdateTutorialData_Lesson7",
                   &ContentsOfEither<Pack, &Pack::UpdateTutorialData_Lesson7, Shop, &Shop::UpdateTutorialData_Lesson7>},
    SFormOperation{u"UpdateTutorialData_Lesson7_Practice",
                   &ContentsOfEither<Pack, &Pack::UpdateTutorialData_Lesson7_Practice, Shop,
                                     &Shop::UpdateTutorialData_Lesson7_Practice>},
    SFormOperation{u"UpdateTutorialData_Lesson7_PracticeB", &Contents<Pack, &Pack::UpdateTutorialData_Lesson7_PracticeB>},
    SFormOperation{u"UpdateTutorialData_Lesson9",
                   &ContentsOfEither<Pack, &Pack::UpdateTutorialData_Lesson9, KOrvanTutorialShortcutDlg,
                                     &KOrvanTutorialShortcutDlg::UpdateTutorialData_Lesson9>},
};

// "SkillOnCommand n": the command to the skill tree's cell of skill n.
constexpr std::u16string_view kSkillCommand = u"SkillOnCommand ";

// The skill id after the name, 0 when the rest is not a plain number.
int32_t SkillOfOperation(std::u16string_view operation) {
    const std::u16string_view digits = operation.substr(kSkillCommand.size());
    if (digits.empty() || digits.size() > 5) return 0;
    int32_t skill = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return 0;
        skill = skill * 10 + int32_t(c - u'0');
    }
    return skill;
}

EFormResult SkillOnCommand(KDialogBase& window, const SLessonAction& action, int32_t skillId) {
    if (!As<KOrvanSkillTreeDlg>(window)) return EFormResult::OtherWindow;
    if (skillId <= 0) return EFormResult::BadArgument;
    KSkillInfo* skill = SkillOf(window, skillId);
    if (!skill) return EFormResult::NoPart;
    skill->OnCommand(uint32_t(action.b), intptr_t(action.c));
    return EFormResult::Done;
}

}  // namespace

bool DoLessonFormOperation(CTutorialManager&, const SLessonAction& action) {
    K_GUARD_BEGIN
    const std::u16string operation(action.text);
    FormOperation run = nullptr;
    for (const SFormOperation& entry : kOperations)
        if (entry.strName == action.text) run = entry.pfnRun;
    const bool skillCommand = action.text.starts_with(kSkillCommand);
    if (!run && !skillCommand) return false;

    KDialogBase* window =
        KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(uint16_t(action.a)) : nullptr;
    if (!window) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"lesson action %s: window %d missing, skipped\n",
                                            operation.c_str(), action.a);
        return true;
    }
    const EFormResult result =
        skillCommand ? SkillOnCommand(*window, action, SkillOfOperation(action.text)) : run(*window, action);
    switch (result) {
        case EFormResult::Done: break;
        case EFormResult::Refused: FormLine(u"refused it, nothing changed", operation, action.a, action.b); break;
        case EFormResult::OtherWindow: FormLine(u"has no such operation, skipped", operation, action.a, action.b); break;
        case EFormResult::BadArgument:
            FormLine(u"cannot take the arguments, skipped", operation, action.a, action.b);
            break;
        case EFormResult::NoPart: FormLine(u"lacks the part it works on, skipped", operation, action.a, action.b); break;
    }
    return true;
    K_GUARD_END(u"DoLessonFormOperation")
}

// ---- the step help's place ---------------------------------------------------------------------

CLessonHelpPlaceScope::CLessonHelpPlaceScope(CTutorialManager& manager)
    : m_Manager(manager), m_pOuter(manager.m_pLessonHelpPlace) {
    if (KOrvanStepHelpDlg* help = KOrvanStepHelpDlg::Find()) {
        bRead = true;
        nX = help->m_nX;
        nY = help->m_nY;
    }
    m_Manager.m_pLessonHelpPlace = this;
}

CLessonHelpPlaceScope::~CLessonHelpPlaceScope() { m_Manager.m_pLessonHelpPlace = m_pOuter; }

void PlaceLessonHelp(CTutorialManager& manager, int32_t dx, int32_t dy) {
    KOrvanStepHelpDlg* help = KOrvanStepHelpDlg::Find();
    if (!help) {
        CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"lesson action help placed: window %d missing, skipped\n",
                                            int32_t(KOrvanStepHelpDlg::kKind));
        return;
    }
    const CLessonHelpPlaceScope* place = manager.m_pLessonHelpPlace;
    const bool read = place && place->bRead;
    help->MoveTo((read ? place->nX : help->m_nX) + dx, (read ? place->nY : help->m_nY) + dy, 0);
}
