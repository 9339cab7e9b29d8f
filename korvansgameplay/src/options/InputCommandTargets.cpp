#include "options/InputCommandTargets.h"

namespace {

KInputCommandTargets g_DefaultInputCommandTargets;
KInputCommandTargets* g_pInputCommandTargets = &g_DefaultInputCommandTargets;

}  // namespace

KInputCommandTargets* KInputCommandTargets::Get() { return g_pInputCommandTargets; }

KInputCommandTargets* KInputCommandTargets::Install(KInputCommandTargets* targets) {
    KInputCommandTargets* previous = g_pInputCommandTargets;
    g_pInputCommandTargets = targets ? targets : &g_DefaultInputCommandTargets;
    return previous;
}
