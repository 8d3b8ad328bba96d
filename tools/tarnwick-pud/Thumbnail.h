#pragma once

#include <string>
#include <vector>

// thumbnail [--war2path DIR] --size S IN OUT.png: the exit status.
int Thumbnail(const std::vector<std::string>& args);
