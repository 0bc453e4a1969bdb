/*
 * Answers prompts without a user and reports each one on stderr, which keeps stdout for the
 * command's own output. Ask settles messages that have only an OK button itself and hands the
 * others to ScriptedPrompter, then prints the answer's name from AnswerName.
 */
#include "cli/CliPrompter.h"

#include <cstdio>

namespace
{

const char* AnswerName(PromptAnswer answer)
{
    switch (answer) {
    case PromptAnswer::Ok:
        return "OK";
    case PromptAnswer::Cancel:
        return "Cancel";
    case PromptAnswer::Yes:
        return "Yes";
    case PromptAnswer::No:
        return "No";
    case PromptAnswer::Retry:
        return "Retry";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

} // namespace

PromptAnswer CliPrompter::Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                              PromptIcon icon)
{
    // A message with only OK needs no answer from the flags.
    if (buttons == PromptButtons::Ok) {
        std::fprintf(stderr, "brenvale-cli: %s\n", text.c_str());
        return PromptAnswer::Ok;
    }
    const PromptAnswer answer = ScriptedPrompter::Ask(text, caption, buttons, icon);
    std::fprintf(stderr, "brenvale-cli: %s (answered %s)\n", text.c_str(), AnswerName(answer));
    return answer;
}
