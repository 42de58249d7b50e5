#pragma once

#include <QtGlobal>

// A smoke run (TANDRY_BENCH_SMOKE=1, as the test suite runs every benchmark): each benchmark
// does each of its steps once, at its smallest size and with short waits, so that one that
// breaks is seen at once. Its figures mean nothing.
namespace BenchSmoke {

inline bool on()
{
    return qEnvironmentVariableIntValue("TANDRY_BENCH_SMOKE") == 1;
}

// `full` in a real run, `smoke` in a smoke run.
inline int pick(int full, int smoke)
{
    return on() ? smoke : full;
}

} // namespace BenchSmoke
