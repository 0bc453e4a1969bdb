#pragma once

#include <string>

// The full paths of the four list files in the program directory, fixed once at start-up.
struct ListFilePaths {
    std::string inclListPath;
    std::string exclListPath;
    std::string showListPath;
    std::string hideListPath;

    // programDirectory ends with '/'.
    static ListFilePaths In(const std::string& programDirectory)
    {
        return {programDirectory + "InclURLList.txt", programDirectory + "ExclURLList.txt",
                programDirectory + "ShowURLList.txt", programDirectory + "HideURLList.txt"};
    }
};
