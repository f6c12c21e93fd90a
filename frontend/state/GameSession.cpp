// The global game session, constructed before the program starts.
#include "frontend/state/GameSession.h"

GameSession gameSession;
