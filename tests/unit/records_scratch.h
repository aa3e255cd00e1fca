// Test support for the records: the tests' records file (in the run's own
// folder, see main.cpp) removed and the records read from it forgotten, so
// that no test sees another's completions.
#pragma once

#include <cstdio>

#include "game/records.h"

inline void forget_records()
{
    std::remove(records_path().c_str());
    reset_records();
}
