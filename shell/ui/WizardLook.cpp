/*
 * Gives a wizard the program's common style, logo and button texts.
 */
#include "shell/ui/WizardLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QWizard>

void ApplyWizardLook(QWizard& wizard)
{
    wizard.setWizardStyle(QWizard::ModernStyle);
    // Clearing this option lets the wizard make Next its default button, so Enter moves on.
    wizard.setOption(QWizard::NoDefaultButton, false);
    const QIcon icon = QApplication::windowIcon();
    // Without a window icon the wizard's logo is left as it was.
    if (!icon.isNull())
        wizard.setPixmap(QWizard::LogoPixmap, icon.pixmap(48, 48));
    wizard.setButtonText(QWizard::BackButton, QWizard::tr("< &Back"));
    wizard.setButtonText(QWizard::NextButton, QWizard::tr("&Next >"));
    wizard.setButtonText(QWizard::FinishButton, QWizard::tr("Finish"));
    wizard.setButtonText(QWizard::CancelButton, QWizard::tr("Cancel"));
}
