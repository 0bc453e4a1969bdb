#pragma once

#include <string>

class Prompter;

// Makes sure the folder a file is to be written into is there: a missing one is created, with the
// folders above it, once the user said Yes. False when it is not there afterwards; the user has
// then been told why, or said No.
bool PrepareTargetFolder(const std::string& fileName, Prompter& prompter);
