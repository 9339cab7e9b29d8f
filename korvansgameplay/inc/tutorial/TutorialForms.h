#pragma once
// What the tutorial's window forms share: the tutorial player the lessons
// run on, its backpack, the running lesson, the dialogs they reach by kind
// and their debug lines. Every form reads the tutorial player where its
// game window reads the main player, and sends nothing to a server.
//
// Main thread only.
#include <cstdint>

class CItemAreaMain;
class KAcceleratePicture;
struct SDragData;
struct SITEMATTR;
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
// Bad input (an item without a table row, a slot without an item): a
// warning log line only; the forms show the debug lines they name and no
// others.
void BadInput(const char16_t* text);
// The picture-only look of a form: its cached back picture drawn whole in
// white at the window's place. False, and nothing drawn, while the mode
// is off.
// The drag source kind of a backpack item.
constexpr uint16_t kPackItemDrag = 1;

// The item record of an id; null for 0 or an id without a record.
const SITEMATTR* ItemAttr(uint32_t itemId);
// The drag record of a backpack cell's item (drag type 0, source kind 1,
// the item's icon, the slot and the form it leaves): 1, or 0 when the cell
// has no icon, hides it, or holds no item with a record.
int FillPackItemDrag(KAcceleratePicture* icon, CItemAreaMain& area, uint8_t slot, KWindowBase* source,
                     SDragData* data);
bool DrawPictureOnly(KWindowBase& window, const SClientPoint& origin, int32_t pictureMode);

}  // namespace TutorialForms
