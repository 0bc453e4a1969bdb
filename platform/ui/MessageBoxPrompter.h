#pragma once

#include "platform/Prompter.h"

class QWidget;

// Asks with a modal QMessageBox over the open modal dialog, else over the given window. Texts are shown as plain text.
// Questions from other threads are asked on the user-interface thread while the asking thread waits.
class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    PromptAnswer Ask(const std::string& text, const std::string& caption, PromptButtons buttons,
                     PromptIcon icon) override;

private:
    QWidget* m_parent;
};
