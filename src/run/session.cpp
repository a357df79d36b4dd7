#include "run/session.h"
