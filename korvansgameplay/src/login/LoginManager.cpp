#include "login/LoginManager.h"

CLoginManager::CLoginManager() = default;
