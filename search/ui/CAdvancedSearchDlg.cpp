/*
 * Shows a set of advanced search options in a dialog and writes them back only on OK. The options
 * object belongs to the caller and is held by reference, so it must outlive the dialog, and the
 * caller sees the new values in it as soon as exec returns. FillControls carries options to
 * controls, both at the start and after OK; accept carries them the other way, through a copy that
 * is cleaned before it replaces the original.
 */
#include "search/ui/CAdvancedSearchDlg.h"

#include "platform/DisplayText.h"
#include "search/AdvancedSearchLists.h"
#include "search/CAdvancedSearchOptions.h"
#include "widgets/Artwork.h"
#include "widgets/DialogButtons.h"
#include "widgets/Named.h"
#include "widgets/PlainLabel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{

QComboBox* MakeList(QWidget* parent, const char* name, bool editable)
{
    auto* box = Named(new QComboBox(parent), name);
    box->setEditable(editable);
    // Without this, pressing Enter in an editable box would add the typed text to its list as a
    // new item.
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    // The Yahoo categories are long; the open list shows them whole.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the closed box takes its width from these 28 characters, not
    // from its longest item.
    box->setMinimumContentsLength(28);
    return box;
}

void AddItems(QComboBox* box, std::span<const char* const> items)
{
    for (const char* item : items)
        box->addItem(QString::fromUtf8(item));
}

// Only the shown text goes into the box, so a choice that is kept by row number depends on the
// items staying in this order.
void AddItems(QComboBox* box, std::span<const CodedListItem> items)
{
    for (const CodedListItem& item : items)
        box->addItem(QString::fromUtf8(item.shown));
}

} // namespace

CAdvancedSearchDlg::CAdvancedSearchDlg(CAdvancedSearchOptions& options, QWidget* parent)
    : QDialog(parent), m_options(options), m_allWords(Named(new QLineEdit(this), "allWordsEdit")),
      m_exactPhrase(Named(new QLineEdit(this), "exactPhraseEdit")),
      m_anyWords(Named(new QLineEdit(this), "anyWordsEdit")),
      m_withoutWords(Named(new QLineEdit(this), "withoutWordsEdit")), m_language(MakeList(this, "languageList", false)),
      m_domain(MakeList(this, "domainBox", true)), m_results(MakeList(this, "resultsList", false)),
      m_googleCategory(MakeList(this, "googleCategoryBox", true)),
      m_yahooCategory(MakeList(this, "yahooCategoryList", false)), m_country(MakeList(this, "countryList", false))
{
    setWindowTitle(tr("Advanced Search"));
    setWindowIcon(Artwork::ProgramIcon());

    // The lists must be filled before FillControls runs at the end, because setCurrentIndex cannot
    // select a row that is not there yet.
    AddItems(m_language, AdvancedSearchLists::Languages());
    AddItems(m_domain, AdvancedSearchLists::DomainItems());
    AddItems(m_results, AdvancedSearchLists::ResultCounts());
    AddItems(m_googleCategory, AdvancedSearchLists::GoogleCategoryItems());
    AddItems(m_yahooCategory, AdvancedSearchLists::YahooCategories());
    AddItems(m_country, AdvancedSearchLists::Countries());

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(PlainLabel(tr("All words:"), this), m_allWords);
    form->addRow(PlainLabel(tr("Exact phrase:"), this), m_exactPhrase);
    form->addRow(PlainLabel(tr("Any words:"), this), m_anyWords);
    form->addRow(PlainLabel(tr("Without words:"), this), m_withoutWords);
    form->addRow(PlainLabel(tr("Language:"), this), m_language);
    form->addRow(PlainLabel(tr("Domain:"), this), m_domain);
    form->addRow(PlainLabel(tr("Number of Results:"), this), m_results);
    form->addRow(PlainLabel(tr("Google Directory Category:"), this), m_googleCategory);
    form->addRow(PlainLabel(tr("Yahoo Directory Category:"), this), m_yahooCategory);
    form->addRow(PlainLabel(tr("Country (only Yahoo):"), this), m_country);

    QDialogButtonBox* buttons = MakeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    FillControls();
}

// A control added to the dialog needs a line both here and in accept, or its value is shown but
// not stored, or stored but not shown.
void CAdvancedSearchDlg::FillControls()
{
    m_allWords->setText(DisplayText(m_options.m_strAllWords));
    m_exactPhrase->setText(DisplayText(m_options.m_strExactPhrase));
    m_anyWords->setText(DisplayText(m_options.m_strAnyWords));
    m_withoutWords->setText(DisplayText(m_options.m_strWithoutWords));
    m_language->setCurrentIndex(m_options.m_nLanguage);
    // The domain and Google category boxes are editable and kept as text, so setEditText can show
    // an entry that matches no row of the list.
    m_domain->setEditText(DisplayText(m_options.m_strDomain));
    m_results->setCurrentIndex(m_options.m_nResults);
    m_googleCategory->setEditText(DisplayText(m_options.m_strGoogleCategory));
    m_yahooCategory->setCurrentIndex(m_options.m_nYahooCategory);
    m_country->setCurrentIndex(m_options.m_nCountry);
}

void CAdvancedSearchDlg::accept()
{
    // Starting from a copy keeps whatever the options hold that has no control here, and leaves
    // the caller's object alone until the entries have been cleaned.
    CAdvancedSearchOptions accepted = m_options;
    accepted.m_strAllWords = StoredText(m_allWords->text());
    accepted.m_strExactPhrase = StoredText(m_exactPhrase->text());
    accepted.m_strAnyWords = StoredText(m_anyWords->text());
    accepted.m_strWithoutWords = StoredText(m_withoutWords->text());
    accepted.m_nLanguage = m_language->currentIndex();
    // For an editable box currentText is the text in its edit field, whether it was picked from
    // the list or typed.
    accepted.m_strDomain = StoredText(m_domain->currentText());
    accepted.m_nResults = m_results->currentIndex();
    accepted.m_strGoogleCategory = StoredText(m_googleCategory->currentText());
    accepted.m_nYahooCategory = m_yahooCategory->currentIndex();
    accepted.m_nCountry = m_country->currentIndex();
    // The cleaning has to come before the assignment below, so that the caller and the refilled
    // boxes both get the cleaned entries.
    accepted.AcceptEntries();
    m_options = accepted;
    // The cleaned words go back into the boxes.
    FillControls();
    // The base call comes last: it closes the dialog with the Accepted result, on which the opener
    // goes on to read the options.
    QDialog::accept();
}
