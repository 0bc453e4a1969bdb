#pragma once

#include "platform/ScriptedPrompter.h"

// The command-line tool's prompter: it answers each question with the answer chosen by the
// command's flags (Cancel unless told otherwise) and says on stderr what was asked and answered.
class CliPrompter : public ScriptedPrompter
{
public:
    using ScriptedPrompter::ScriptedPrompter;

    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon) override;
};
