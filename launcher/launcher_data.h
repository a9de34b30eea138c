// The launcher's built-in tables, generated at build time from tables.txt.
#pragma once

#include "services/builtin_data.h"

playden::BuiltinData launcherData();
