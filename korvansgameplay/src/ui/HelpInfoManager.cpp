#include "ui/HelpInfoManager.h"

REGISTER_KSINGLETON(CHelpInfoManager)
