#pragma once

#include <string>

// The checkout's content/, which the benchmarks build their packs from: found by `main` before any benchmark runs.
const std::string& ContentFolder();
void SetContentFolder(std::string folder);

// The starter pack as it stands, made from that folder at its first use; for the benchmarks that change nothing in it.
const std::string& StarterPack();
