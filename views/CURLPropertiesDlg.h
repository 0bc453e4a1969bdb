#pragma once

#include "records/LinkRows.h"
#include "records/URLFields.h"
#include "widgets/StoredTextField.h"

#include <QDialog>
#include <optional>

struct CURLItem;
class CHyperLink;
class Prompter;
class QLabel;
class QLineEdit;
class QTreeWidget;

// "URL Properties": shows one found URL with its number, texts and referrer, lets the user edit
// the URL, name, title, keywords and description, and gives them back on OK. The redirect and
// result lines say where and how its fetch ended, the lines below them its depth and what the fetch
// measured. The "URL:" and
// "Refferer URL:" labels are links to the two addresses. The fields stretch with the dialog.
// The caller hands them to the document and repaints the views.
class CURLPropertiesDlg : public QDialog
{
    Q_OBJECT
public:
    CURLPropertiesDlg(Prompter& prompter, QWidget* parent = nullptr);

    // The links to the record, shown under "Linked from (N)" with each page and its link text; set
    // before Run.
    void SetLinkedFrom(std::vector<LinkRow> rows);
    // The page double-clicked in the "Linked from" list, which closes the dialog as Cancel does;
    // null when none was.
    const CURLItem* ChosenPage() const { return m_chosenPage; }
    QTreeWidget* LinkedFromList() const { return m_linkedFrom; }

    // Shows the record modally: the edited fields on OK, none on Cancel. The record itself is left
    // as it is.
    std::optional<URLFields> Run(const CURLItem& record);
    // Whether https pages are fetched: off, a refused https record says where to turn them on.
    void SetHttpsAllowed(bool allowed) { m_bHttpsAllowed = allowed; }

    CHyperLink* URLLink() const { return m_urlLink; }
    CHyperLink* ReferrerLink() const { return m_referrerLink; }

    void accept() override;

private:
    void FillFromRecord();

    Prompter& m_prompter;
    const CURLItem* m_pRecord = nullptr;
    std::optional<URLFields> m_accepted;
    StoredTextField m_fields[5]; // URL, name, title, keywords, description
    std::string m_strReferrer;
    QLineEdit* m_number;
    QLineEdit* m_edits[5];
    QLineEdit* m_referrer;
    QLineEdit* m_status;   // the HTTP status with its reason phrase
    QLineEdit* m_redirect; // the first redirect's status with its reason phrase
    QLineEdit* m_finalURL; // where the redirects led
    QLineEdit* m_error;    // the error number with its meaning
    QLabel* m_hint;        // shown for an https address refused while https pages are off
    bool m_bHttpsAllowed = false;
    QLineEdit* m_result;
    QLineEdit* m_fetch[5]; // depth, size, media type, response time, when fetched: as the list shows them
    CHyperLink* m_urlLink;
    CHyperLink* m_referrerLink;
    QLabel* m_linkedFromLabel;
    QTreeWidget* m_linkedFrom;
    std::vector<LinkRow> m_linkRows;
    const CURLItem* m_chosenPage = nullptr;
};
