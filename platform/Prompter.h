#pragma once

#include <string>

// How the core asks the user a question. The desktop program answers with a message box, the
// tests with scripted answers, the command-line tool with answers chosen by its flags.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptIcon { None, Information, Question, Warning, Error };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

class Prompter
{
public:
    virtual ~Prompter() = default;

    // text and caption are the program's own 8-bit strings; page text inside them is plain text.
    virtual PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                             PromptIcon icon) = 0;
};
