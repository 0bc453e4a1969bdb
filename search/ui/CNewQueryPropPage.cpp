/*
 * Collects a new search from the user and keeps the built URL and the Finish button in step with
 * the typing. The boxes are the live state: Typed lays their contents over a copy of m_form, and
 * the completeness test, the built URL and the final read all work on such a copy. m_form itself
 * changes only when the advanced dialog is accepted. At Finish validatePage completes the boxes,
 * reads the form and leaves the outcome in m_results, which holds no new search before that.
 */
#include "search/ui/CNewQueryPropPage.h"

#include "platform/DisplayText.h"
#include "search/SearchFieldChecks.h"
#include "search/ui/CAdvancedSearchDlg.h"
#include "search/ui/SearchFieldBoxes.h"
#include "widgets/DataExchange.h"
#include "widgets/Named.h"
#include "widgets/NumberSpinEdit.h"
#include "widgets/PlainLabel.h"
#include "widgets/TypingLimit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <climits>

// The settings and the prompter are kept by reference and used again at Finish, so both must
// outlive the page.
CNewQueryPropPage::CNewQueryPropPage(const SearchHosts& hosts, SettingsStore& settings, Prompter& prompter,
                                     QWidget* parent)
    : QWizardPage(parent), m_settings(settings), m_prompter(prompter), m_form(hosts),
      m_name(Named(new QLineEdit(this), "nameEdit")),
      m_searchEngineMode(Named(new QRadioButton(tr("Search Engine URL"), this), "searchEngineRadio")),
      m_customMode(Named(new QRadioButton(tr("Custom URL"), this), "customURLRadio")),
      m_keywords(Named(new QLineEdit(this), "keywordsEdit")),
      m_advanced(Named(new QPushButton(tr("&Advanced"), this), "advancedButton")), m_services(new QButtonGroup(this)),
      m_searchURL(Named(new QLineEdit(this), "searchURLEdit")),
      m_customURL(Named(new QLineEdit(this), "customURLEdit")),
      m_depth(Named(new NumberSpinEdit(MinSearchDepth, MaxSearchDepth, 1, this), "depthEdit")),
      m_pages(Named(new NumberSpinEdit(0, INT_MAX, 100, this), "pagesEdit")),
      m_kbytes(Named(new NumberSpinEdit(0, INT_MAX, 500, this), "kbytesEdit"))
{
    setTitle(tr("New Search Wizard"));
    setSubTitle(tr("Please type search name, initial URL and limits"));

    TypingLimit::Apply(m_name);
    TypingLimit::Apply(m_customURL);
    // The text is generated, and the next RebuildSearchURL would overwrite anything typed here.
    m_searchURL->setReadOnly(true);

    auto* urlGroup = new QGroupBox(tr("Initial Search URL"), this);
    // The layout below puts the mode and service radio buttons under the same parent, where Qt by
    // default lets only one of them be checked. Separate button groups keep the two choices
    // independent.
    auto* mode = new QButtonGroup(this);
    mode->addButton(m_searchEngineMode);
    mode->addButton(m_customMode);

    const struct {
        const char* text;
        const char* name;
        SearchService service;
    } services[] = {
        {"Google Web", "googleWebRadio", SearchService::GoogleWeb},
        {"Google Directory", "googleDirectoryRadio", SearchService::GoogleDirectory},
        {"Yahoo Web", "yahooWebRadio", SearchService::YahooWeb},
        {"Yahoo Directory", "yahooDirectoryRadio", SearchService::YahooDirectory},
    };
    auto* serviceRow = new QHBoxLayout;
    for (const auto& service : services) {
        auto* button = Named(new QRadioButton(tr(service.text), urlGroup), service.name);
        // The enum value doubles as the button id, so SelectedService can cast the checked id
        // straight back. A service with a negative value would be read there as no choice.
        m_services->addButton(button, int(service.service));
        serviceRow->addWidget(button);
    }
    serviceRow->addStretch();

    auto* urlLayout = new QGridLayout(urlGroup);
    urlLayout->setColumnMinimumWidth(0, 16);
    urlLayout->addWidget(m_searchEngineMode, 0, 0, 1, 4);
    urlLayout->addWidget(PlainLabel(tr("Target Keywords:"), urlGroup), 1, 1);
    urlLayout->addWidget(m_keywords, 1, 2);
    urlLayout->addWidget(m_advanced, 1, 3);
    urlLayout->addLayout(serviceRow, 2, 2, 1, 2);
    urlLayout->addWidget(PlainLabel(tr("URL:"), urlGroup), 3, 1);
    urlLayout->addWidget(m_searchURL, 3, 2, 1, 2);
    urlLayout->addWidget(m_customMode, 4, 0, 1, 4);
    urlLayout->addWidget(PlainLabel(tr("URL:"), urlGroup), 5, 1);
    urlLayout->addWidget(m_customURL, 5, 2, 1, 2);
    urlLayout->setColumnStretch(2, 1);

    auto* limits = new QGroupBox(tr("Search Limits"), this);
    auto* limitsLayout = new QHBoxLayout(limits);
    const std::pair<const char*, NumberSpinEdit*> limitBoxes[] = {
        {"Search Depth:", m_depth}, {"Number of pages:", m_pages}, {"Number of kbytes:", m_kbytes}};
    for (const auto& [label, box] : limitBoxes) {
        limitsLayout->addWidget(PlainLabel(tr(label), limits));
        limitsLayout->addWidget(box);
        limitsLayout->addSpacing(12);
    }
    limitsLayout->addStretch();

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(PlainLabel(tr("Search Name:"), this));
    nameRow->addWidget(m_name, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(urlGroup);
    layout->addWidget(limits);
    layout->addStretch();

    // The page start: the form's first values into the controls.
    m_name->setText(DisplayText(m_form.name));
    m_keywords->setText(DisplayText(m_form.keywords));
    m_customURL->setText(DisplayText(m_form.customURL));
    m_depth->SetText(DisplayText(m_form.depth));
    m_pages->SetText(DisplayText(m_form.pages));
    m_kbytes->SetText(DisplayText(m_form.kbytes));
    (m_form.searchEngineURL ? m_searchEngineMode : m_customMode)->setChecked(true);
    // The form's first service must be one of the four in the table above, since button returns
    // null for an id it does not know.
    m_services->button(int(m_form.service))->setChecked(true);
    // No signal is connected yet, so the boxes could be filled without handlers reading a
    // half-filled page; the first enabling and the first URL are therefore done by hand.
    OnURLModeChanged();
    RebuildSearchURL();

    // The two modes exclude each other, so this one button toggles at every change of mode and the
    // other needs no connection.
    connect(m_searchEngineMode, &QRadioButton::toggled, this, &CNewQueryPropPage::OnURLModeChanged);
    connect(m_services, &QButtonGroup::idClicked, this, &CNewQueryPropPage::RebuildSearchURL);
    // textChanged also fires when code sets the text, so words put here by OnAdvanced pass through
    // this handler too.
    connect(m_keywords, &QLineEdit::textChanged, this, [this] {
        RebuildSearchURL();
        UpdateFinishButton();
    });
    connect(m_name, &QLineEdit::textChanged, this, &CNewQueryPropPage::UpdateFinishButton);
    connect(m_customURL, &QLineEdit::textChanged, this, &CNewQueryPropPage::UpdateFinishButton);
    connect(m_customURL, &QLineEdit::editingFinished, this, &CNewQueryPropPage::CompleteCustomURL);
    connect(m_advanced, &QPushButton::clicked, this, &CNewQueryPropPage::OnAdvanced);
}

SearchService CNewQueryPropPage::SelectedService() const
{
    const int id = m_services->checkedId();
    return id < 0 ? SearchService::None : SearchService(id);
}

// Only the enabled state changes; the boxes of the other mode keep their texts for a switch back.
// Finish is updated as well because the mode decides which start must be filled.
void CNewQueryPropPage::OnURLModeChanged()
{
    const bool engine = m_searchEngineMode->isChecked();
    for (QAbstractButton* service : m_services->buttons())
        service->setEnabled(engine);
    m_keywords->setEnabled(engine);
    m_advanced->setEnabled(engine);
    m_searchURL->setEnabled(engine);
    m_customURL->setEnabled(!engine);
    UpdateFinishButton();
}

NewSearchForm CNewQueryPropPage::Typed() const
{
    // Starting from m_form brings along the accepted advanced options, which have no boxes of
    // their own on this page.
    NewSearchForm form = m_form;
    form.name = StoredText(m_name->text());
    form.searchEngineURL = m_searchEngineMode->isChecked();
    form.keywords = StoredText(m_keywords->text());
    form.service = SelectedService();
    form.customURL = StoredText(m_customURL->text());
    form.kbytes = StoredText(BoxText(m_kbytes));
    form.depth = StoredText(BoxText(m_depth));
    form.pages = StoredText(BoxText(m_pages));
    return form;
}

bool CNewQueryPropPage::isComplete() const
{
    // The test is whether Missing names a box at all, not which one it names.
    return !Typed().Missing();
}

void CNewQueryPropPage::UpdateFinishButton()
{
    // QWizard answers this signal by calling isComplete again and enabling or disabling its
    // buttons.
    Q_EMIT completeChanged();
}

void CNewQueryPropPage::RebuildSearchURL()
{
    m_searchURL->setText(DisplayText(Typed().BuiltURL()));
    // Setting the text leaves the cursor at the end; moving it back shows the start of a URL too
    // long for the box.
    m_searchURL->setCursorPosition(0);
}

void CNewQueryPropPage::OnAdvanced()
{
    // The dialog edits m_form.advanced directly and leaves it alone on Cancel, so the early return
    // has nothing to undo.
    CAdvancedSearchDlg dialog(m_form.advanced, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString words = DisplayText(m_form.advanced.GetCombinedWords());
    // Accepted advanced words take the place of typed keywords in the form, so the box only
    // mirrors them while there are any. It can be edited again once the dialog is accepted without
    // words.
    m_keywords->setReadOnly(!words.isEmpty());
    m_keywords->setText(words);
    // Options other than the words may have changed the URL even when the words stayed the same.
    RebuildSearchURL();
    UpdateFinishButton();
}

void CNewQueryPropPage::CompleteCustomURL()
{
    const std::string typed = StoredText(m_customURL->text());
    const std::string completed = WithScheme(typed);
    if (completed != typed)
        m_customURL->setText(DisplayText(completed));
}

bool CNewQueryPropPage::validatePage()
{
    // The "0" is written into the boxes so that the user sees what an empty limit means. Depth is
    // left out because 0 lies below its minimum of 1.
    for (NumberSpinEdit* box : {m_pages, m_kbytes})
        box->SetText(DisplayText(LimitText(StoredText(box->text()))));
    if (m_customMode->isChecked())
        CompleteCustomURL();
    // Read has to follow the two completions above, since Typed takes its texts from the boxes.
    const std::variant<SearchFields, SearchFieldError> read = Typed().Read();
    if (const auto* invalid = std::get_if<SearchFieldError>(&read)) {
        // The pairs tell which box belongs to a failed check, so a new field that Read can report
        // needs its pair here. Keywords have none because they are never refused.
        ShowSearchFieldError(*invalid,
                             {{SearchField::KBytes, m_kbytes},
                              {SearchField::Depth, m_depth},
                              {SearchField::Pages, m_pages},
                              {SearchField::URL, m_customURL},
                              {SearchField::BuiltURL, m_searchURL},
                              {SearchField::Name, m_name}},
                             m_prompter);
        // Returning false keeps the wizard open on this page with the entries as they are.
        return false;
    }
    // The error case has returned by now, so the variant is sure to hold the fields.
    m_results = std::get<SearchFields>(read);
    // No keeps the URL: the record then says where https is turned on.
    OfferHttpsFor(m_results.URL, m_settings, m_prompter);
    return true;
}
