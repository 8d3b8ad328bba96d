#pragma once

#include <string>
#include <vector>

// merge [--war2path DIR] BASE OURS THEIRS OUT: the exit status (0 clean, 1 conflicts, 2 trouble).
int Merge(const std::vector<std::string>& args);
