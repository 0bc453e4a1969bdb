/*
 * Shows a search's name, URL, limits and results in boxes and turns the edited boxes back into
 * m_fields. Load copies m_fields and the two result members into the widgets, so the owner must
 * set them before the page loads. Each change of the name or URL text reports CanAccept through
 * AcceptableChanged. Validate reads the boxes, lets CheckSearchBoxes judge them and fill the
 * limits, and writes URL and name last.
 */
#include "search/ui/CSearchPropPage.h"

#include "platform/DisplayText.h"
#include "search/SearchFieldChecks.h"
#include "search/ui/SearchFieldBoxes.h"
#include "widgets/Named.h"
#include "widgets/NumberSpinEdit.h"
#include "widgets/PlainLabel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <climits>

namespace
{

QLineEdit* MakeResult(QWidget* parent, const char* name)
{
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    edit->setFrame(false);
    // Focus by click alone keeps the result boxes out of the Tab order while their text can still
    // be selected and copied.
    edit->setFocusPolicy(Qt::ClickFocus);
    // Read-only text sits on the page's own background, like a label that can be selected.
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    return edit;
}

} // namespace

CSearchPropPage::CSearchPropPage(SettingsStore& settings, Prompter& prompter, QWidget* parent)
    : PropertyPage(tr("General"), parent), m_settings(settings), m_prompter(prompter), m_name(new QLineEdit(this)),
      m_url(new QPlainTextEdit(this)),
      m_depth(Named(new NumberSpinEdit(MinSearchDepth, MaxSearchDepth, 1, this), "depthEdit")),
      m_pages(Named(new NumberSpinEdit(0, INT_MAX, 100, this), "pagesEdit")),
      m_kbytes(Named(new NumberSpinEdit(0, INT_MAX, 500, this), "kbytesEdit")),
      m_pagesVisited(MakeResult(this, "pagesVisitedEdit")), m_downloaded(MakeResult(this, "downloadedEdit"))
{
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_url->setObjectName(QStringLiteral("urlEdit"));
    m_url->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would type a tab character into the URL instead of moving on to the next
    // box.
    m_url->setTabChangesFocus(true);
    // Room for four lines plus 12 pixels: a line spacing of 16 gives 16 * 4 + 12 = 76.
    m_url->setFixedHeight(m_url->fontMetrics().lineSpacing() * 4 + 12);

    auto* top = new QFormLayout;
    top->addRow(PlainLabel(tr("Name:"), this), m_name);
    top->addRow(PlainLabel(tr("Initial URL:"), this), m_url);

    auto* limits = new QGroupBox(tr("Limits"), this);
    auto* limitsLayout = new QFormLayout(limits);
    limitsLayout->addRow(PlainLabel(tr("Search depth:"), this), m_depth);
    limitsLayout->addRow(PlainLabel(tr("Number of pages:"), this), m_pages);
    limitsLayout->addRow(PlainLabel(tr("Number of kbytes:"), this), m_kbytes);

    auto* results = new QGroupBox(tr("Results"), this);
    auto* resultsLayout = new QFormLayout(results);
    resultsLayout->addRow(PlainLabel(tr("Pages visited:"), this), m_pagesVisited);
    resultsLayout->addRow(PlainLabel(tr("Downloaded Kbytes:"), this), m_downloaded);

    auto* groups = new QHBoxLayout;
    groups->addWidget(limits);
    groups->addWidget(results);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addStretch();

    // The limits are not connected, because CanAccept looks at the name and URL alone.
    const auto changed = [this] { Q_EMIT AcceptableChanged(CanAccept()); };
    connect(m_name, &QLineEdit::textChanged, this, changed);
    connect(m_url, &QPlainTextEdit::textChanged, this, changed);
}

void CSearchPropPage::Load()
{
    m_nameField = StoredTextField(m_fields.Name);
    m_urlField = StoredTextField(m_fields.URL);
    m_name->setText(m_nameField.Shown());
    m_url->setPlainText(m_urlField.Shown());
    m_depth->SetValue(m_fields.MaxDepthLevel);
    m_pages->SetValue(m_fields.MaxPages);
    m_kbytes->SetValue(m_fields.MaxKBytes);
    m_pagesVisited->setText(DisplayText(m_strPagesVisited));
    m_downloaded->setText(QString::number(m_nDownloadedKBytes));
    // textChanged stays silent when the new text equals the old, such as an empty name on a fresh
    // page, so the state is reported once more here.
    Q_EMIT AcceptableChanged(CanAccept());
}

bool CSearchPropPage::CanAccept() const
{
    return SearchFieldsFilled(StoredText(m_name->text()), StoredText(m_url->toPlainText()));
}

bool CSearchPropPage::Validate()
{
    // The search list keeps 255 characters of each; longer text would be cut when saved.
    std::string url = m_urlField.Read(m_url->toPlainText());
    if (const std::string completed = WithScheme(url); completed != url) {
        url = completed;
        // The field object is renewed along with the box, so that it stands for the completed URL
        // and not the one loaded earlier. The completed text stays in the box even if the check
        // below fails.
        m_urlField = StoredTextField(url);
        m_url->setPlainText(m_urlField.Shown());
    }
    const std::string name = m_nameField.Read(m_name->text());
    // The three limit boxes are all passed as QWidget pointers in the order kbytes, depth, pages;
    // the compiler would not notice a swap.
    if (!CheckSearchBoxes(m_kbytes, m_depth, m_pages,
                          {{SearchField::URL, m_url, url}, {SearchField::Name, m_name, name}}, m_prompter, m_fields))
        return false;
    // Asked after the check has passed, so a rejected form raises no https question.
    OfferHttpsFor(url, m_settings, m_prompter);
    m_fields.URL = url;
    m_fields.Name = name;
    return true;
}
