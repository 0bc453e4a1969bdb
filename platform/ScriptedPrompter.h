#pragma once

#include "platform/Prompter.h"

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

// A Prompter with answers given in advance: each question takes the next scripted answer, or the
// fallback once the script is used up. Every question is recorded, so tests can check what was
// asked and the command-line tool can say which question it answered.
class ScriptedPrompter : public Prompter
{
public:
    struct Question {
        std::string text;
        std::string caption;
        PromptButtons buttons;
        PromptIcon icon;
        PromptAnswer answer;
    };

    explicit ScriptedPrompter(PromptAnswer fallback = PromptAnswer::Cancel) : m_fallback(fallback) {}

    void Script(PromptAnswer answer);
    void SetFallback(PromptAnswer answer);

    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon) override;

    std::vector<Question> Questions() const;

private:
    mutable std::mutex m_mutex;
    std::deque<PromptAnswer> m_script;
    PromptAnswer m_fallback;
    std::vector<Question> m_questions;
};
