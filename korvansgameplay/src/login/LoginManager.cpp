#include "login/LoginManager.h"

REGISTER_KSINGLETON(CLoginManager)

CLoginManager::CLoginManager() = default;
