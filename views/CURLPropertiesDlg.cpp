#include "views/CURLPropertiesDlg.h"

#include "platform/DisplayText.h"
#include "records/CURLItem.h"
#include "records/RecordStatusText.h"
#include "records/URLCodeMeaning.h"
#include "views/URLListModel.h"
#include "widgets/Artwork.h"
#include "widgets/CHyperLink.h"
#include "widgets/DataExchange.h"
#include "widgets/DialogButtons.h"
#include "widgets/Named.h"
#include "widgets/PlainLabel.h"
#include "widgets/TypingLimit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

CURLPropertiesDlg::CURLPropertiesDlg(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter),
      m_number(Named(new QLineEdit(this), "numberEdit")), m_edits{Named(new QLineEdit(this), "urlEdit"),
                                                                  Named(new QLineEdit(this), "nameEdit"),
                                                                  Named(new QLineEdit(this), "titleEdit"),
                                                                  Named(new QLineEdit(this), "keywordsEdit"),
                                                                  Named(new QLineEdit(this), "descriptionEdit")},
      m_referrer(Named(new QLineEdit(this), "referrerEdit")), m_status(Named(new QLineEdit(this), "statusEdit")),
      m_redirect(Named(new QLineEdit(this), "redirectEdit")), m_finalURL(Named(new QLineEdit(this), "finalUrlEdit")),
      m_error(Named(new QLineEdit(this), "errorEdit")), m_hint(Named(PlainLabel(QString(), this), "httpsHintLabel")),
      m_result(Named(new QLineEdit(this), "resultEdit")), m_fetch{Named(new QLineEdit(this), "depthEdit"),
                                                                  Named(new QLineEdit(this), "sizeEdit"),
                                                                  Named(new QLineEdit(this), "typeEdit"),
                                                                  Named(new QLineEdit(this), "timeEdit"),
                                                                  Named(new QLineEdit(this), "fetchedEdit")},
      m_urlLink(new CHyperLink(tr("URL:"), prompter, this)),
      m_referrerLink(new CHyperLink(tr("Refferer URL:"), prompter, this)),
      m_linkedFromLabel(Named(PlainLabel(QString(), this), "linkedFromLabel")),
      m_linkedFrom(Named(new QTreeWidget(this), "linkedFromList"))
{
    setObjectName(QStringLiteral("urlPropertiesDialog"));
    setWindowTitle(tr("URL Properties"));
    setWindowIcon(Artwork::ProgramIcon());
    setSizeGripEnabled(true);
    m_urlLink->setObjectName(QStringLiteral("urlLink"));
    m_referrerLink->setObjectName(QStringLiteral("referrerLink"));
    m_number->setReadOnly(true);
    m_referrer->setReadOnly(true);
    m_status->setReadOnly(true);
    m_redirect->setReadOnly(true);
    m_finalURL->setReadOnly(true);
    m_error->setReadOnly(true);
    m_hint->setWordWrap(true);
    m_hint->hide();
    m_result->setReadOnly(true);
    for (QLineEdit* edit : m_fetch)
        edit->setReadOnly(true);
    for (QLineEdit* edit : m_edits)
        TypingLimit::Apply(edit);

    auto* grid = new QGridLayout;
    const std::pair<QWidget*, QLineEdit*> rows[] = {
        {PlainLabel(tr("Number:"), this), m_number},
        {m_urlLink, m_edits[0]},
        {PlainLabel(tr("Name:"), this), m_edits[1]},
        {PlainLabel(tr("Page Title:"), this), m_edits[2]},
        {PlainLabel(tr("Page Keywords:"), this), m_edits[3]},
        {PlainLabel(tr("Page Description:"), this), m_edits[4]},
        {m_referrerLink, m_referrer},
        {PlainLabel(tr("Status:"), this), m_status},
        {PlainLabel(tr("Redirect:"), this), m_redirect},
        {PlainLabel(tr("Redirected to:"), this), m_finalURL},
        {PlainLabel(tr("Error:"), this), m_error},
        {PlainLabel(tr("Result:"), this), m_result},
        {PlainLabel(tr("Depth:"), this), m_fetch[0]},
        {PlainLabel(tr("Size:"), this), m_fetch[1]},
        {PlainLabel(tr("Type:"), this), m_fetch[2]},
        {PlainLabel(tr("Time (ms):"), this), m_fetch[3]},
        {PlainLabel(tr("Fetched:"), this), m_fetch[4]},
    };
    int row = 0;
    for (const auto& [label, edit] : rows) {
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    grid->addWidget(m_hint, row, 1);
    grid->setColumnStretch(1, 1);

    m_linkedFrom->setColumnCount(2);
    m_linkedFrom->setHeaderLabels({tr("Page"), tr("Link text")});
    m_linkedFrom->setRootIsDecorated(false);
    m_linkedFrom->setUniformRowHeights(true);
    m_linkedFrom->header()->resizeSection(0, 300);
    m_linkedFrom->setMinimumHeight(100);
    connect(m_linkedFrom, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const int index = m_linkedFrom->indexOfTopLevelItem(item);
        if (index < 0 || size_t(index) >= m_linkRows.size())
            return;
        m_chosenPage = m_linkRows[size_t(index)].page;
        reject();
    });

    QDialogButtonBox* buttons = MakeOkCancelButtons(this);

    // The boxes take the extra width; extra height stays below the buttons, which keep to the
    // right edge.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_linkedFromLabel);
    layout->addWidget(m_linkedFrom);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    layout->addStretch(1);
    resize(520, sizeHint().height());
}

void CURLPropertiesDlg::SetLinkedFrom(std::vector<LinkRow> rows)
{
    m_linkRows = std::move(rows);
    m_linkedFrom->clear();
    QList<QTreeWidgetItem*> items;
    for (const LinkRow& row : m_linkRows)
        items.append(new QTreeWidgetItem(QStringList{DisplayText(row.page->URL), DisplayText(std::string(row.text))}));
    m_linkedFrom->addTopLevelItems(items);
    m_linkedFromLabel->setText(tr("Linked from (%1):").arg(m_linkRows.size()));
}

std::optional<URLFields> CURLPropertiesDlg::Run(const CURLItem& record)
{
    m_pRecord = &record;
    m_accepted.reset();
    m_chosenPage = nullptr;
    FillFromRecord();
    exec();
    return m_accepted;
}

void CURLPropertiesDlg::FillFromRecord()
{
    const CURLItem& record = *m_pRecord;
    m_number->setText(QString::number(qint64(record.ID) + 1));
    const std::string* texts[] = {&record.URL, &record.Name, &record.Title, &record.Keywords, &record.Description};
    for (int i = 0; i < 5; ++i) {
        m_fields[i] = StoredTextField(*texts[i]);
        m_edits[i]->setText(m_fields[i].Shown());
        m_edits[i]->setCursorPosition(0);
    }
    m_strReferrer = record.Parent ? record.Parent->URL : std::string();
    m_referrer->setText(DisplayText(m_strReferrer));
    m_referrer->setCursorPosition(0);
    m_status->setText(QString::fromStdString(RecordStatusText::StatusText(record.Status)));
    m_redirect->setText(QString::fromStdString(RecordStatusText::StatusText(record.Redirect)));
    m_finalURL->setText(DisplayText(record.FinalURL));
    m_finalURL->setCursorPosition(0);
    m_error->setText(QString::fromStdString(RecordStatusText::ErrorText(record.Code)));
    m_error->setCursorPosition(0);
    const bool refused = RecordStatusText::IsRefusedHttps(record, m_bHttpsAllowed);
    m_hint->setText(refused ? QString::fromUtf8(RecordStatusText::HttpsOffHint) : QString());
    m_hint->setVisible(refused);
    m_result->setText(QString::fromStdString(URLResultText(record)));
    m_result->setCursorPosition(0);
    const int columns[] = {URLListModel::ColumnDepth, URLListModel::ColumnSize, URLListModel::ColumnType,
                           URLListModel::ColumnTime, URLListModel::ColumnFetched};
    for (int i = 0; i < 5; ++i) {
        m_fetch[i]->setText(URLListModel::CellOf(record, columns[i]));
        m_fetch[i]->setCursorPosition(0);
    }
    m_urlLink->SetLinkTarget(record.URL);
    m_referrerLink->SetLinkTarget(m_strReferrer);
}

void CURLPropertiesDlg::accept()
{
    if (!m_pRecord) {
        QDialog::accept();
        return;
    }
    DataExchange data(m_prompter);
    std::string values[5];
    for (int i = 0; i < 5; ++i) {
        values[i] = m_fields[i].Read(m_edits[i]->text());
        if (!data.MaxChars(m_edits[i], values[i]))
            return;
    }
    if (!data.MaxChars(m_referrer, m_strReferrer))
        return;
    m_accepted = URLFields{values[0], values[1], values[2], values[3], values[4]};
    QDialog::accept();
}
