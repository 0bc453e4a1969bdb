/*
 * Fills the page from the settings store, checks the entries and writes them back. Load sets the
 * widgets, Validate checks the number boxes and leaves the thread and page counts in m_nThreads
 * and m_nPages, and Save stores those two together with what it reads straight from the other
 * widgets. Save therefore needs a successful Validate before it; without one it would write the
 * counts from the last Load. The polite crawling group takes part in the three steps through its
 * own Load, Validate and Save.
 */
#include "shell/ui/CSetGenPropPage.h"

#include "platform/Settings.h"
#include "records/OutsideLinks.h"
#include "shell/ui/PoliteCrawlingGroup.h"
#include "widgets/DataExchange.h"
#include "widgets/Named.h"
#include "widgets/NumberSpinEdit.h"
#include "widgets/PlainLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace
{

// The minutes as atoi reads them: the leading digits, 0 for none; too many digits give the largest
// int instead of an overflow.
int MinutesOf(const QString& text)
{
    // Reading "12x" gives 1, then 12, and stops at "x"; "-5" stops at the sign and gives 0. The
    // sum is formed in long long, where even INT_MAX * 10 + 9 fits, and is cut to INT_MAX after
    // each digit, so a text of any length cannot overflow.
    long long minutes = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        minutes = std::min<long long>(minutes * 10 + (c.unicode() - '0'), INT_MAX);
    }
    return int(minutes);
}

} // namespace

CSetGenPropPage::CSetGenPropPage(SettingsStore& settings, Prompter& prompter, QWidget* parent)
    : PropertyPage(tr("General"), parent), m_settings(settings), m_prompter(prompter),
      m_threads(Named(new NumberSpinEdit(1, Settings::MaxThreads, 1, this), "threadsEdit")),
      m_pages(Named(new NumberSpinEdit(1, Settings::MaxPagesPerHost, 1, this), "pagesPerDomainEdit")),
      m_autoSave(new QCheckBox(tr("Autosave every (minutes):"), this)),
      m_minutes(Named(new NumberSpinEdit(Settings::AutoSaveMin.minimum, Settings::AutoSaveMin.maximum, 1, this),
                      "autoSaveMinutesEdit")),
      m_follow(Named(new QRadioButton(this), "followOutsideRadio")),
      m_check(Named(new QRadioButton(tr("Check them only"), this), "checkOutsideRadio")),
      m_skip(Named(new QRadioButton(tr("Leave them out"), this), "skipOutsideRadio")),
      m_resources(Named(new QCheckBox(tr("Check images, scripts and style sheets"), this), "checkResourcesCheck")),
      m_polite(new PoliteCrawlingGroup(this))
{
    setObjectName(QStringLiteral("generalPage"));
    m_autoSave->setObjectName(QStringLiteral("autoSaveCheck"));

    auto* grid = new QGridLayout;
    grid->addWidget(PlainLabel(tr("Maximum number of threads:"), this), 0, 0);
    grid->addWidget(m_threads, 0, 1);
    grid->addWidget(PlainLabel(tr("Maximum number of pages from one domain (the start site is not limited):"), this), 1,
                    0);
    grid->addWidget(m_pages, 1, 1);
    grid->addWidget(m_autoSave, 2, 0);
    grid->addWidget(m_minutes, 2, 1);
    grid->setColumnStretch(2, 1);

    auto* outside = Named(new QGroupBox(tr("Links to other sites"), this), "outsideLinksGroup");
    auto* choices = new QButtonGroup(outside);
    auto* outsideLayout = new QVBoxLayout(outside);
    for (QRadioButton* choice : {m_follow, m_check, m_skip}) {
        choices->addButton(choice);
        outsideLayout->addWidget(choice);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(outside);
    // The start site's own images are checked too: not one of the choices above.
    layout->addWidget(m_resources);
    layout->addWidget(m_polite);
    layout->addStretch();

    // The clicked signal comes from the user's clicks, not from setChecked, so Load calls
    // OnAutoSaveClicked itself.
    connect(m_autoSave, &QCheckBox::clicked, this, &CSetGenPropPage::OnAutoSaveClicked);
    // The label follows the text while it is typed, so it listens to the line edit inside the
    // number box.
    if (auto* pagesText = m_pages->findChild<QLineEdit*>())
        connect(pagesText, &QLineEdit::textChanged, this, &CSetGenPropPage::ShowFollowText);
    ShowFollowText();
}

void CSetGenPropPage::ShowFollowText()
{
    // With 50 in the box the choice reads "Follow them, up to 50 pages a site"; an emptied box
    // shows N in place of the number.
    const QString pages = m_pages->text().isEmpty() ? QStringLiteral("N") : m_pages->text();
    m_follow->setText(tr("Follow them, up to %1 pages a site").arg(pages));
}

void CSetGenPropPage::Load()
{
    m_nThreads = m_settings.Get(Settings::NumThreads);
    m_nPages = m_settings.Get(Settings::NumPages);
    m_minutes->SetValue(m_settings.Get(Settings::AutoSaveMin));
    m_autoSave->setChecked(m_settings.Get(Settings::AutoSaveEnabled) != 0);
    m_threads->SetValue(m_nThreads);
    m_pages->SetValue(m_nPages);
    OnAutoSaveClicked();
    // A stored number that is neither Check nor Skip selects Follow, so one of the three is chosen
    // whatever the store holds.
    switch (OutsideLinks(m_settings.Get(Settings::OutsideLinksChoice))) {
    case OutsideLinks::Check:
        m_check->setChecked(true);
        break;
    case OutsideLinks::Skip:
        m_skip->setChecked(true);
        break;
    default:
        m_follow->setChecked(true);
        break;
    }
    m_resources->setChecked(m_settings.Get(Settings::CheckResources) != 0);
    ShowFollowText();
    m_polite->Load(m_settings);
}

void CSetGenPropPage::OnAutoSaveClicked()
{
    // Disables the box without clearing it, so the number is still there when autosave is switched
    // on again.
    m_minutes->setEnabled(m_autoSave->isChecked());
}

bool CSetGenPropPage::Validate()
{
    DataExchange data(m_prompter);
    if (!data.IntInRange(m_threads, 1, Settings::MaxThreads, m_nThreads) ||
        !data.IntInRange(m_pages, 1, Settings::MaxPagesPerHost, m_nPages))
        return false;
    // The minutes count only while autosave is on; off, the box is stored as typed and clamped
    // when read.
    int minutes = 0;
    // With autosave off the left side is true and the minutes are skipped. The polite group is
    // checked in both cases, but with autosave on only once the minutes have passed. The parsed
    // number is dropped, as Save reads the box again.
    return (!m_autoSave->isChecked() ||
            data.IntInRange(m_minutes, Settings::AutoSaveMin.minimum, Settings::AutoSaveMin.maximum, minutes)) &&
           m_polite->Validate(data);
}

bool CSetGenPropPage::Save()
{
    m_settings.Set(Settings::NumThreads, m_nThreads);
    m_settings.Set(Settings::NumPages, m_nPages);
    // With neither of the two checked the result is Follow, the same fallback as in Load.
    const OutsideLinks outside = m_check->isChecked()  ? OutsideLinks::Check
                                 : m_skip->isChecked() ? OutsideLinks::Skip
                                                       : OutsideLinks::Follow;
    m_settings.Set(Settings::OutsideLinksChoice, int(outside));
    m_settings.Set(Settings::CheckResources, m_resources->isChecked() ? 1 : 0);
    // Stored even while autosave is off; then unchecked, so an empty box stores 0.
    m_settings.Set(Settings::AutoSaveMin, MinutesOf(m_minutes->text()));
    m_settings.Set(Settings::AutoSaveEnabled, m_autoSave->isChecked() ? 1 : 0);
    m_polite->Save(m_settings);
    return true;
}
