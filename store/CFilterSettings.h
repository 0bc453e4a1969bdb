#pragma once

#include "store/RecordProblem.h"

#include <string>

class Prompter;
class SettingsStore;
struct ListFilePaths;

// The settings of the URL display filter, copied as a whole between the stored settings, the
// filter dialog and the document.
struct CFilterSettings {
    std::string m_strShowList; // one word or phrase per line
    std::string m_strHideList;
    bool m_bOnlySameDomain = false;
    bool m_bOnlyOneFromDomain = false;
    bool m_bHideDeletedURL = false;
    RecordProblem m_problem = RecordProblem::All; // show only records with this kind of problem

    // Whether any rule is set: a list text or a switch.
    bool HasAnyRule() const;

    // The stored rules: the show and hide list files where they exist, and the switches.
    static CFilterSettings Read(const SettingsStore& settings, const ListFilePaths& lists, Prompter& prompter);
};
