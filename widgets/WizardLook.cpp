#include "widgets/WizardLook.h"

#include "widgets/Artwork.h"

#include <QWizard>

void ApplyWizardLook(QWizard& wizard)
{
    wizard.setWizardStyle(QWizard::ModernStyle);
    wizard.setWindowIcon(Artwork::ProgramIcon());
    wizard.setOption(QWizard::NoDefaultButton, false);
    // The header is a white strip with the program's picture at its right end.
    wizard.setPixmap(QWizard::LogoPixmap, Artwork::ProgramIcon().pixmap(48, 48));
    wizard.setButtonText(QWizard::BackButton, QWizard::tr("< &Back"));
    wizard.setButtonText(QWizard::NextButton, QWizard::tr("&Next >"));
    wizard.setButtonText(QWizard::FinishButton, QWizard::tr("Finish"));
    wizard.setButtonText(QWizard::CancelButton, QWizard::tr("Cancel"));
}
