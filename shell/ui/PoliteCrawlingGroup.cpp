/*
 * Builds the group's controls and moves their values between the settings store and the screen.
 * Load fills the controls; Validate hands m_nDelayMs to the range check, and Save stores that
 * field while reading the other values straight from the controls. Validate must therefore succeed
 * before Save, or the delay stored is not the one on screen.
 */
#include "shell/ui/PoliteCrawlingGroup.h"

#include "engine/PoliteSettings.h"
#include "platform/Settings.h"
#include "widgets/DataExchange.h"
#include "widgets/Named.h"
#include "widgets/NumberSpinEdit.h"
#include "widgets/PlainLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>

PoliteCrawlingGroup::PoliteCrawlingGroup(QWidget* parent)
    : QGroupBox(tr("Polite crawling"), parent),
      m_robots(Named(new QCheckBox(tr("Respect robots.txt"), this), "respectRobotsCheck")),
      m_delay(Named(new NumberSpinEdit(0, Settings::MaxHostDelayMs, 100, this), "hostDelayEdit")),
      m_retryAfter(Named(new QCheckBox(tr("Wait when a server asks to (429 or 503 with Retry-After)"), this),
                         "retryAfterCheck")),
      m_identify(Named(new QCheckBox(tr("Identify as Brenvale"), this), "identifyCheck")),
      m_agentInfo(Named(new QLineEdit(this), "agentInfoEdit"))
{
    setObjectName(QStringLiteral("politeGroup"));
    m_robots->setToolTip(tr("Read each host's robots.txt before its first page and fetch only what it allows"));
    m_identify->setToolTip(
        tr("Send \"Brenvale/%1 (+...)\" instead of a browser's user agent").arg(QStringLiteral(BRENVALE_VERSION)));
    // The placeholder is only shown while the field is empty: text() is then still empty, and Save
    // stores the empty string, not this default.
    m_agentInfo->setPlaceholderText(QString::fromLatin1(PoliteSettings::DefaultAgentInfo));
    m_agentInfo->setToolTip(tr("A URL or text that tells site owners who crawls"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_robots, 0, 0, 1, 2);
    grid->addWidget(PlainLabel(tr("Delay between requests to one host (ms):"), this), 1, 0);
    grid->addWidget(m_delay, 1, 1);
    grid->addWidget(m_retryAfter, 2, 0, 1, 2);
    grid->addWidget(m_identify, 3, 0, 1, 2);
    grid->addWidget(PlainLabel(tr("URL or text in the user agent:"), this), 4, 0, 1, 3);
    grid->addWidget(m_agentInfo, 5, 0, 1, 3);
    // Columns 0 and 1 keep their natural width and column 2 takes the spare room, so the delay
    // field stays beside its label while rows spanning three columns widen with the group.
    grid->setColumnStretch(2, 1);

    connect(m_identify, &QCheckBox::toggled, this, &PoliteCrawlingGroup::UpdateEnabling);
}

// Any value other than 0 checks a box, whereas Save writes back just 1 or 0.
void PoliteCrawlingGroup::Load(const SettingsStore& settings)
{
    m_robots->setChecked(settings.Get(Settings::RespectRobots) != 0);
    m_delay->SetValue(settings.Get(Settings::HostDelayMs));
    m_retryAfter->setChecked(settings.Get(Settings::HonourRetryAfter) != 0);
    m_identify->setChecked(settings.Get(Settings::IdentifyAsBrenvale) != 0);
    m_agentInfo->setText(QString::fromStdString(settings.Get(Settings::AgentInfo)));
    // toggled is sent only on a change: a stored 0 loaded into a box that is still unchecked sends
    // nothing, and the text field would stay enabled without this call.
    UpdateEnabling();
}

void PoliteCrawlingGroup::UpdateEnabling()
{
    // Disabling the field keeps its text, so Save stores it even with the box unchecked, and it is
    // there again when the box is checked.
    m_agentInfo->setEnabled(m_identify->isChecked());
}

bool PoliteCrawlingGroup::Validate(DataExchange& data)
{
    // The delay is the one value that can be out of range; the limits are those given to the spin
    // edit in the constructor.
    return data.IntInRange(m_delay, 0, Settings::MaxHostDelayMs, m_nDelayMs);
}

void PoliteCrawlingGroup::Save(SettingsStore& settings) const
{
    settings.Set(Settings::RespectRobots, m_robots->isChecked() ? 1 : 0);
    settings.Set(Settings::HostDelayMs, m_nDelayMs);
    settings.Set(Settings::HonourRetryAfter, m_retryAfter->isChecked() ? 1 : 0);
    settings.Set(Settings::IdentifyAsBrenvale, m_identify->isChecked() ? 1 : 0);
    settings.Set(Settings::AgentInfo, m_agentInfo->text().toStdString());
}
