#pragma once

class QDialog;
class QDialogButtonBox;

// "&OK" (the default button) and "&Cancel", wired to the dialog's accept and reject, with the
// object names okButton and cancelButton.
QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog);
