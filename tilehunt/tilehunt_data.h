// TILEHUNT's built-in tables (its 32 pictures), generated at build time from tables.txt.
#pragma once

#include "services/builtin_data.h"

playden::BuiltinData tilehuntData();
