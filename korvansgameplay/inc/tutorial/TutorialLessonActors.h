#pragma once
// The lesson seam's actor and picture operations: the lesson marker and the
// lesson objects in the level, NPC 52052's walk, lesson 2's trigger NPC,
// the lesson and animated pictures, the practice monsters' motions, the
// tutorial player as the main player, its target and marks, and the
// cursor hint. The game's side (CLessonActions) hands these actions here.
#include <array>
#include <cstdint>

#include <string_view>

class CTutorialManager;
class KActor;
struct SLessonAction;

// A lesson's "DEBUG:" line: logged, and shown as a system line while debug
// texts are on.
void LessonDebugLine(std::u16string_view text);
// The actor a lesson row names (eLessonActor_...): the tutorial player, the
// guide, the quest and shop NPCs, the four practice monsters; null for
// another number or an actor the tutorial has not made.
KActor* LessonActorOf(const CTutorialManager& manager, int32_t actor);

// True when the action is one of these operations: done, or skipped with a
// debug line when its actor, window or resource is missing. False for any
// other action (the caller logs it).
bool DoLessonActorOperation(CTutorialManager& manager, const SLessonAction& action);

// A walk as the 12 bytes of a move body: bytes 0-3 zero, then the start and
// the target as 16-bit (x, y) pairs, each (world + half the map's side) x 8,
// truncated. On the lessons' 2048-wide map the half side is 1024.
std::array<uint8_t, 12> LessonWalkRecord(float fromX, float fromY, float toX, float toY, float halfWidth,
                                         float halfHeight);

// Lesson 2's interactive NPC, whose tutorial area trigger ends the walking
// practice, and its place (the first lesson marker's point).
constexpr int32_t kLessonTriggerNpc = 1054;
constexpr float kLessonTriggerX = -189.0f, kLessonTriggerY = 98.0f;
