#pragma once

// Starting another program beside the editor, without a shell, and without waiting for it.

#include <string>
#include <vector>

namespace tarnwick {

// Starts words[0] (a path, or a name looked up in PATH) with the words as its arguments, in a
// session of its own so that it outlives the editor and is never left as a zombie. Returns ""
// once the program runs, else why it could not start ("No such file or directory").
std::string StartProgram(const std::vector<std::string>& words);

} // namespace tarnwick
