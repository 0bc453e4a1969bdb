#pragma once

#include "platform/ListFilePaths.h"
#include "widgets/StoredTextField.h"

#include <QDialog>

class Prompter;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class SettingsStore;

// "URL Filter": edits the display filter's rules. It reads them from "ShowURLList.txt",
// "HideURLList.txt" and the four filter settings, and OK writes them back there; the Edit Filter
// command then hands them to the document. Cancel writes nothing.
class CURLFilterDlg : public QDialog
{
    Q_OBJECT
public:
    CURLFilterDlg(SettingsStore& settings, const ListFilePaths& lists, Prompter& prompter, QWidget* parent = nullptr);

    void accept() override;

private:
    SettingsStore& m_settings;
    ListFilePaths m_lists;
    Prompter& m_prompter;
    StoredTextField m_showField;
    StoredTextField m_hideField;
    QPlainTextEdit* m_show;
    QPlainTextEdit* m_hide;
    QCheckBox* m_onlySameDomain;
    QCheckBox* m_onlyOneFromDomain;
    QCheckBox* m_hideDeleted;
    QComboBox* m_problem;
};
