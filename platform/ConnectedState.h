#pragma once

#include "platform/Prompter.h"

#include <atomic>

// Whether the user has taken the system offline. Linux has no such switch, so the state starts
// connected and only tests take it offline; the question's path stays the same either way.
// Read and changed from any thread.
class ConnectedState
{
public:
    bool IsDisconnectedByUser() const { return m_disconnected.load(); }
    void SetConnected() { m_disconnected.store(false); }
    void SetDisconnectedByUser() { m_disconnected.store(true); }

    // When state is offline, asks "You work offline. Do you want to connect?" with Yes, No and
    // Cancel, and Yes goes online. Returns Yes when online, else the answer. A null state is
    // connected. Without a prompter nobody can say Yes: the answer is Cancel. The prompter must
    // accept questions from any thread.
    static PromptAnswer ConfirmOnline(ConnectedState* state, Prompter* prompter);

private:
    std::atomic<bool> m_disconnected{false};
};
