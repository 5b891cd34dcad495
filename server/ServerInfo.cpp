#include "server/ServerInfo.h"
