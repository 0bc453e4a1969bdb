#pragma once

#include "platform/DesktopProxySettings.h"
#include "widgets/PropertyPage.h"
#include "widgets/StoredTextField.h"

class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class NumberSpinEdit;
class QPushButton;
class QRadioButton;
class SettingsStore;

// The "Internet" settings page: the system's proxy settings or a proxy of the user's own, how long
// one fetch may take, whether https pages are fetched and which certificate authorities verify them,
// and whether servers are asked for compressed pages.
class CSetIntPropPage : public PropertyPage
{
    Q_OBJECT
public:
    CSetIntPropPage(SettingsStore& settings, Prompter& prompter, QWidget* parent = nullptr);

    bool Validate() override;
    bool Save() override;

protected:
    void Load() override;

private:
    void ApplyEnabling();
    void OnBrowseCertificates();

    SettingsStore& m_settings;
    Prompter& m_prompter;
    std::optional<ProxySettingsTool> m_tool; // the desktop's proxy settings program, if known
    bool m_bUseSystem = true;
    std::string m_strAddress;
    int m_nPort = 0;
    int m_nFetchTimeLimit = 300;
    StoredTextField m_addressField;
    QRadioButton* m_useSystem;
    QRadioButton* m_useCustom;
    QPushButton* m_modify;
    QLabel* m_addressLabel;
    QLineEdit* m_address;
    QLabel* m_portLabel;
    QLineEdit* m_port;
    NumberSpinEdit* m_fetchTimeLimit;
    QCheckBox* m_fetchHttps;
    QCheckBox* m_askCompressed;
    QLineEdit* m_caFile;
    QPushButton* m_browseCAFile;
    std::string m_strCAFile;
};
