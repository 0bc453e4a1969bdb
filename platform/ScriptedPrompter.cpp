/*
 * Gives out the scripted answers in the order they were added, with one mutex over script,
 * fallback and record, so that questions may come from several threads.
 */
#include "platform/ScriptedPrompter.h"

void ScriptedPrompter::Script(PromptAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_script.push_back(answer);
}

void ScriptedPrompter::SetFallback(PromptAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_fallback = answer;
}

PromptAnswer ScriptedPrompter::Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                                   PromptIcon icon)
{
    std::lock_guard lock(m_mutex);
    PromptAnswer answer = m_fallback;
    if (!m_script.empty()) {
        answer = m_script.front();
        m_script.pop_front();
    }
    // Recorded in the same locked step as the answer is taken, so the record keeps the order of
    // the answers.
    m_questions.push_back({text, caption, buttons, icon, answer});
    return answer;
}

std::vector<ScriptedPrompter::Question> ScriptedPrompter::Questions() const
{
    std::lock_guard lock(m_mutex);
    return m_questions;
}
