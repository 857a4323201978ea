#include "HalvorinProcessor.h"

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
