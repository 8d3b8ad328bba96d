#pragma once

#include <string>
#include <vector>

// generate --war2path DIR --size N --players P [--style S] [--symmetry M] [--era E] [--seed K]
// [--mines-per-player G] OUT: the exit status (0 made, 1 no map met the rules, 2 wrong options).
int Generate(const std::vector<std::string>& args);
