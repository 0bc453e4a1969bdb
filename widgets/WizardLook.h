#pragma once

class QWizard;

// The look every wizard of the program shares: header with title and subtitle, the program's
// picture at the right of the header, and the button texts.
void ApplyWizardLook(QWizard& wizard);
