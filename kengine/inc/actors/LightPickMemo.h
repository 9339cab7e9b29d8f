#pragma once
// The light pick's memo (KActor::UpdateLight) for actors that pick again on
// every frame while they and their lights mostly stand still (a furniture
// piece's meshes).
//
// An actor taken in keeps what its last pick was given and what it chose:
// the actor's world centre and bounding radius and, for each light of the
// list in order, the light, its position, range and whether it is a sun.
// A pick whose every input is bit for bit the same gives the same choice
// (and the same sort distances on the lights in reach) without ranking the
// lights again; any difference, a light moved, switched range, added,
// removed or reordered, or the actor moved, picks again and is remembered.
// The answer is therefore the pick's own in every case; only its cost
// changes. Actors not taken in pay one check of an empty table.
//
// Main thread only, as the pick is.
class KActor;

// Takes the actor in (true) or out (false). A destroyed actor leaves by itself.
void KeepLightPicks(KActor* actor, bool keep);
// Whether the actor is taken in.
bool KeepsLightPicks(const KActor* actor);
