#pragma once

#include <string>

// The checkout's content/, which the benchmarks build their packs from: found by `main` before any benchmark runs.
const std::string& ContentFolder();
void SetContentFolder(std::string folder);
