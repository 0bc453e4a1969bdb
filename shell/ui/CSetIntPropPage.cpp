/*
 * Edits the proxy choice, the fetch time limit, https fetching, compression and the certificates
 * file. Load copies the settings into members and widgets. Validate checks the port, the time
 * limit and the file and fills the members; Save writes those members, and the two check boxes
 * directly, so it counts on a successful Validate before it. ApplyEnabling keeps the proxy widgets
 * in step with the radio buttons, both when the choice changes and at the end of Load. The
 * constructor also looks up a proxy settings program for the desktop session, which the Modify
 * button starts.
 */
#include "shell/ui/CSetIntPropPage.h"

#include "platform/ConnectionChoice.h"
#include "platform/DesktopProxySettings.h"
#include "platform/Settings.h"
#include "widgets/DataExchange.h"
#include "widgets/Named.h"
#include "widgets/NumberSpinEdit.h"
#include "widgets/PlainLabel.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CSetIntPropPage::CSetIntPropPage(SettingsStore& settings, Prompter& prompter, QWidget* parent)
    : PropertyPage(tr("Internet"), parent), m_settings(settings), m_prompter(prompter),
      m_useSystem(new QRadioButton(tr("Use system proxy settings"), this)),
      m_useCustom(new QRadioButton(tr("Use Custom Settings"), this)), m_modify(new QPushButton(tr("Modify..."), this)),
      m_addressLabel(PlainLabel(tr("Address:"), this)), m_address(new QLineEdit(this)),
      m_portLabel(PlainLabel(tr("Port:"), this)), m_port(new QLineEdit(this)),
      m_fetchTimeLimit(Named(new NumberSpinEdit(1, Settings::LongestFetchTimeLimit, 1, this), "fetchTimeLimitEdit")),
      m_fetchHttps(new QCheckBox(tr("Fetch https pages"), this)),
      m_askCompressed(Named(new QCheckBox(tr("Ask servers for compressed pages"), this), "askCompressedCheck")),
      m_caFile(Named(new QLineEdit(this), "caFileEdit")),
      m_browseCAFile(Named(new QPushButton(tr("Browse..."), this), "caFileBrowseButton"))
{
    setObjectName(QStringLiteral("internetPage"));
    m_useSystem->setObjectName(QStringLiteral("useSystemRadio"));
    m_useCustom->setObjectName(QStringLiteral("useCustomRadio"));
    m_modify->setObjectName(QStringLiteral("modifyButton"));
    m_address->setObjectName(QStringLiteral("addressEdit"));
    m_port->setObjectName(QStringLiteral("portEdit"));
    m_fetchHttps->setObjectName(QStringLiteral("fetchHttpsCheck"));
    m_fetchHttps->setToolTip(tr("Fetch https addresses and follow https links; certificates are verified"));
    m_askCompressed->setToolTip(tr("Fewer bytes over the network; pages are stored and counted as decoded"));
    m_useSystem->setToolTip(tr("The proxy of the environment (http_proxy, https_proxy, no_proxy)"));
    // The pattern lets in any number of digits, and an empty box too, so the upper limit is left
    // to Validate. The line edit owns the validator as its parent.
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    m_port->setMaximumWidth(m_port->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));

    auto* group = new QGroupBox(tr("Proxy Server"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_useSystem, 0, 0, 1, 3);
    grid->addWidget(m_modify, 0, 3, Qt::AlignRight);
    grid->addWidget(m_useCustom, 1, 0, 1, 4);
    grid->addWidget(m_addressLabel, 2, 1);
    grid->addWidget(m_address, 2, 2, 1, 2);
    grid->addWidget(m_portLabel, 3, 1);
    grid->addWidget(m_port, 3, 2, Qt::AlignLeft);
    // Column 0 is an empty strip at least 16 pixels wide in the address and port rows, which sets
    // them in under the radio buttons that start in that column.
    grid->setColumnMinimumWidth(0, 16);
    grid->setColumnStretch(2, 1);

    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(PlainLabel(tr("Fetch time limit (seconds):"), this));
    limitRow->addWidget(m_fetchTimeLimit);
    limitRow->addStretch();
    m_fetchTimeLimit->setToolTip(tr("A page that takes longer ends as a time-out, keeping what was read"));

    auto* caRow = new QHBoxLayout;
    caRow->addWidget(PlainLabel(tr("Trusted certificates file:"), this));
    caRow->addWidget(m_caFile, 1);
    caRow->addWidget(m_browseCAFile);
    m_caFile->setToolTip(tr("Certificate authorities (a PEM file) that verify https servers besides the "
                            "system's, such as an intranet's own; empty: the system's (or SSL_CERT_FILE)"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(limitRow);
    layout->addWidget(m_fetchHttps);
    layout->addLayout(caRow);
    layout->addWidget(m_askCompressed);
    layout->addStretch();

    // "Modify..." opens the desktop's own proxy settings, which the environment follows; on a
    // desktop without a known one the button stays disabled and says why.
    m_tool = DesktopProxySettings::FindForSession();
    if (!m_tool)
        m_modify->setToolTip(tr("No proxy settings program of this desktop was found (GNOME and KDE Plasma have "
                                "one): set http_proxy, https_proxy and no_proxy in the environment instead"));
    // The program is started detached: the page does not wait for it, and it may outlive this
    // application. Testing m_tool keeps the lambda from reading an empty optional.
    connect(m_modify, &QPushButton::clicked, this, [this] {
        if (m_tool)
            QProcess::startDetached(m_tool->program, m_tool->arguments);
    });
    // One radio button is enough to watch: the two share a parent and exclude each other, so
    // choosing the custom one unchecks this one and toggled fires then as well.
    connect(m_useSystem, &QRadioButton::toggled, this, &CSetIntPropPage::ApplyEnabling);
    connect(m_browseCAFile, &QPushButton::clicked, this, &CSetIntPropPage::OnBrowseCertificates);
}

void CSetIntPropPage::Load()
{
    m_bUseSystem = m_settings.Get(Settings::UsePreconfigProxy) != 0;
    ConnectionChoice::SplitProxy(m_settings.Get(Settings::ProxyServer), m_strAddress, m_nPort);
    m_addressField = StoredTextField(m_strAddress);
    m_address->setText(m_addressField.Shown());
    m_port->setText(QString::number(m_nPort));
    (m_bUseSystem ? m_useSystem : m_useCustom)->setChecked(true);
    m_nFetchTimeLimit = m_settings.Get(Settings::FetchTimeLimit);
    m_fetchTimeLimit->SetValue(m_nFetchTimeLimit);
    m_fetchHttps->setChecked(m_settings.Get(Settings::AllowHTTPS) != 0);
    m_askCompressed->setChecked(m_settings.Get(Settings::AskCompressed) != 0);
    m_strCAFile = m_settings.Get(Settings::TrustedCertificates);
    // The setting holds the path as file-name bytes; decodeName turns them into text for the box,
    // and Validate goes back with encodeName.
    m_caFile->setText(QFile::decodeName(QByteArray::fromStdString(m_strCAFile)));
    // Setting the radio buttons fires toggled only if the system one changes. On a first load with
    // a custom proxy it was unchecked and stays so, and only this call then disables Modify.
    ApplyEnabling();
}

void CSetIntPropPage::OnBrowseCertificates()
{
    // The dialog starts from the path now in the box. Cancelling returns an empty string, which
    // leaves the box as it was.
    const QString chosen = QFileDialog::getOpenFileName(this, tr("Trusted certificates file"), m_caFile->text(),
                                                        tr("Certificates (*.pem *.crt *.cer);;All files (*)"));
    if (!chosen.isEmpty())
        m_caFile->setText(chosen);
}

void CSetIntPropPage::ApplyEnabling()
{
    m_bUseSystem = m_useSystem->isChecked();
    // Modify needs both the system choice and a program that was found; the address and port are
    // open only with the custom choice.
    m_modify->setEnabled(m_bUseSystem && m_tool);
    for (QWidget* custom : {static_cast<QWidget*>(m_addressLabel), static_cast<QWidget*>(m_address),
                            static_cast<QWidget*>(m_portLabel), static_cast<QWidget*>(m_port)})
        custom->setEnabled(!m_bUseSystem);
}

bool CSetIntPropPage::Validate()
{
    DataExchange data(m_prompter);
    // The port goes into a local first, so m_nPort keeps its old value if a later check fails. It
    // is checked with the system proxy chosen as well, because Save writes it either way.
    int port = 0;
    // A port is a 16-bit number; a larger one would make every download through the proxy fail.
    if (!data.IntInRange(m_port, 0, ConnectionChoice::MaxProxyPort, port) ||
        !data.IntInRange(m_fetchTimeLimit, 1, Settings::LongestFetchTimeLimit, m_nFetchTimeLimit))
        return false;
    // A file that cannot be read would fail every https page; verification is never turned off.
    const QString caFile = m_caFile->text().trimmed();
    // An empty box passes, as no file of the user's own is required. isFile turns away a
    // directory, and isReadable a file this user may not open. The path is tested and stored
    // without the blanks around it.
    if (!caFile.isEmpty() && !(QFileInfo(caFile).isFile() && QFileInfo(caFile).isReadable())) {
        data.Fail(m_caFile, tr("The certificates file \"%1\" cannot be read.").arg(caFile).toStdString());
        return false;
    }
    m_strCAFile = QFile::encodeName(caFile).toStdString();
    m_nPort = port;
    m_strAddress = m_addressField.Read(m_address->text());
    m_bUseSystem = m_useSystem->isChecked();
    return true;
}

// The proxy is stored as one string, which Load splits again: address "proxy" and port 8080 become
// "proxy:8080", and an empty address with port 0 becomes ":0".
bool CSetIntPropPage::Save()
{
    m_settings.Set(Settings::UsePreconfigProxy, m_bUseSystem ? 1 : 0);
    // Written whichever choice is made, so a proxy typed earlier survives a switch to the system's.
    m_settings.Set(Settings::ProxyServer, m_strAddress + ":" + std::to_string(m_nPort));
    m_settings.Set(Settings::FetchTimeLimit, m_nFetchTimeLimit);
    m_settings.Set(Settings::AllowHTTPS, m_fetchHttps->isChecked() ? 1 : 0);
    m_settings.Set(Settings::AskCompressed, m_askCompressed->isChecked() ? 1 : 0);
    m_settings.Set(Settings::TrustedCertificates, m_strCAFile);
    return true;
}
