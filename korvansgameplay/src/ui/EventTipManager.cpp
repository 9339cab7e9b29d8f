/*
 * Registers CEventTipManager through the singleton macro and does nothing else.
 */
#include "ui/EventTipManager.h"

REGISTER_KSINGLETON(CEventTipManager)
