/*
 * Loads the stored display filter into the dialog's controls and writes them back when the user
 * accepts. The constructor reads everything through CFilterSettings::Read; accept() writes the two
 * word lists to their files first and the settings after, and closes the dialog just when both
 * files were written. The two StoredTextField members span that time: each turns its stored list
 * into the text shown, and later turns the edited text back into what is written.
 */
#include "views/CURLFilterDlg.h"

#include "platform/FileFunctions.h"
#include "platform/Settings.h"
#include "records/URLText.h"
#include "store/CFilterSettings.h"
#include "widgets/Artwork.h"
#include "widgets/DialogButtons.h"
#include "widgets/PlainLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace
{

QPlainTextEdit* MakeList(QWidget* parent, const char* name)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab goes to the next control instead of into the list, where it would become part of a rule.
    edit->setTabChangesFocus(true);
    // Room for about six lines of text, whatever the font.
    edit->setMinimumHeight(edit->fontMetrics().lineSpacing() * 6);
    return edit;
}

QCheckBox* MakeCheck(const QString& text, QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

CURLFilterDlg::CURLFilterDlg(SettingsStore& settings, const ListFilePaths& lists, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_lists(lists), m_prompter(prompter),
      m_show(MakeList(this, "showListEdit")), m_hide(MakeList(this, "hideListEdit")),
      m_onlySameDomain(
          MakeCheck(tr("&Only URL with same domain as the URL it was found from"), this, "onlySameDomainCheck")),
      m_onlyOneFromDomain(MakeCheck(tr("O&nly one URL per domain"), this, "onlyOneFromDomainCheck")),
      m_hideDeleted(MakeCheck(tr("Hide deleted URL"), this, "hideDeletedCheck")), m_problem(new QComboBox(this))
{
    setObjectName(QStringLiteral("urlFilterDialog"));
    setWindowTitle(tr("URL Filter"));
    setWindowIcon(Artwork::Icon(QStringLiteral(":/toolbar/filter-edit.svg")));

    const CFilterSettings stored = CFilterSettings::Read(m_settings, m_lists, m_prompter);
    // Both fields are set up before the edits are filled, because Shown() supplies their text and
    // accept() calls Read() on the same fields.
    m_showField = StoredTextField(stored.m_strShowList, StoredTextField::LineEnds::CrLf);
    m_hideField = StoredTextField(stored.m_strHideList, StoredTextField::LineEnds::CrLf);
    m_show->setPlainText(m_showField.Shown());
    m_hide->setPlainText(m_hideField.Shown());
    m_onlySameDomain->setChecked(stored.m_bOnlySameDomain);
    m_onlyOneFromDomain->setChecked(stored.m_bOnlyOneFromDomain);
    m_hideDeleted->setChecked(stored.m_bHideDeletedURL);
    // In the order of RecordProblem, whose number is the item's index.
    m_problem->setObjectName(QStringLiteral("problemCombo"));
    m_problem->addItems({tr("All records"), tr("Broken links (4xx/5xx)"), tr("No answer"), tr("Redirects"),
                         tr("Pages with a missing title"), tr("Pages with a duplicate title"),
                         tr("Pages with a missing description")});
    // The enum's number is used as the index, so the items above and RecordProblem must change
    // together: "Redirects" is item 3, and accept() stores 3 for it.
    m_problem->setCurrentIndex(int(stored.m_problem));
    m_problem->setToolTip(
        tr("Show only the records with this kind of problem. No answer: the fetch ended with an error. "
           "Pages cancelled by Stop wait for the next Start and are not shown. A duplicate title is the "
           "title of another page of the search"));
    auto* problemLabel = new QLabel(tr("&Show:"), this);
    // The label's shortcut moves the focus to the combo box, its buddy.
    problemLabel->setBuddy(m_problem);
    auto* problemRow = new QHBoxLayout;
    problemRow->addWidget(problemLabel);
    problemRow->addWidget(m_problem, 1);

    QDialogButtonBox* buttons = MakeOkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PlainLabel(tr("Show URL that contain (one word or phrase per line):"), this));
    layout->addWidget(m_show);
    layout->addWidget(PlainLabel(tr("Hide URL that contain (one word or phrase per line):"), this));
    layout->addWidget(m_hide);
    layout->addWidget(m_onlySameDomain);
    layout->addWidget(m_onlyOneFromDomain);
    layout->addWidget(m_hideDeleted);
    layout->addLayout(problemRow);
    layout->addWidget(buttons);
    m_show->setFocus();
}

// The show list is written first, and if that fails the hide list is not tried. If the hide list
// fails, the show list has already been written, while the settings still hold their old values.
void CURLFilterDlg::accept()
{
    const std::string show = Trim(m_showField.Read(m_show->toPlainText()));
    const std::string hide = Trim(m_hideField.Read(m_hide->toPlainText()));
    // A list that could not be written keeps the dialog open, so the typed rules are not lost.
    if (!WriteWholeFile(show, m_lists.showListPath, m_prompter) ||
        !WriteWholeFile(hide, m_lists.hideListPath, m_prompter))
        return;
    m_settings.Set(Settings::HideDeletedURL, m_hideDeleted->isChecked() ? 1 : 0);
    m_settings.Set(Settings::OnlySameDomain, m_onlySameDomain->isChecked() ? 1 : 0);
    m_settings.Set(Settings::OnlyOneFromDomain, m_onlyOneFromDomain->isChecked() ? 1 : 0);
    m_settings.Set(Settings::ShownProblem, m_problem->currentIndex());
    QDialog::accept();
}
