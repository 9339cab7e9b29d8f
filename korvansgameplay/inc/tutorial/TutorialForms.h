#pragma once
// What the tutorial's window forms share: the tutorial player the lessons
// run on, its backpack, the running lesson, the dialogs they reach by kind
// and their debug lines. Every form reads the tutorial player where its
// game window reads the main player, and sends nothing to a server.
//
// Main thread only.
#include <cstdint>

class CItemAreaMain;
class KDialogBase;
class KWindowBase;
struct SClientPoint;
class KPlayerBase;

namespace TutorialForms {

// Dialog kinds the forms reach.
constexpr uint16_t kStateWindowKind = 256, kTargetWindowKind = 259, kStateKind = 258, kSkillTreeKind = 260,
                   kFunctionBarKind = 514, kShortcutBarKind = 527, kIBShopKind = 768, kBackpackKind = 775,
                   kFirstPageKind = 776, kTutorialShopKind = 1283, kHelpKind = 2055;

// The tutorial manager's player, or null (no manager, no lesson player).
KPlayerBase* Player();
// Its backpack, or null.
CItemAreaMain* Backpack();
// The running lesson's index (0-7), -1 when none runs or there is no manager.
int32_t LessonID();
// The dialog of the current layout, or null.
KDialogBase* Dialog(uint16_t kind);
// A debug line (shown only while debug texts are on).
void Debug(const char16_t* text);
// Bad input: a warning log line and the debug line.
void BadInput(const char16_t* text);
// The picture-only look of a form: its cached back picture drawn whole in
// white at the window's place. False, and nothing drawn, while the mode
// is off.
bool DrawPictureOnly(KWindowBase& window, const SClientPoint& origin, int32_t pictureMode);

}  // namespace TutorialForms
