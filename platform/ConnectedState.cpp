/*
 * Asks the user only when the state is offline and a prompter exists; No and Cancel return to the
 * caller and leave the state as it is.
 */
#include "platform/ConnectedState.h"

PromptAnswer ConnectedState::ConfirmOnline(ConnectedState* state, Prompter* prompter)
{
    if (!state || !state->IsDisconnectedByUser())
        return PromptAnswer::Yes;
    if (!prompter)
        return PromptAnswer::Cancel;
    const PromptAnswer answer = prompter->Ask("You work offline. Do you want to connect?", "Brenvale",
                                              PromptButtons::YesNoCancel, PromptIcon::Warning);
    if (answer == PromptAnswer::Yes)
        state->SetConnected();
    return answer;
}
