#include "chat/IgnoreWordManager.h"

REGISTER_KSINGLETON(CIgnoreWordManager);
