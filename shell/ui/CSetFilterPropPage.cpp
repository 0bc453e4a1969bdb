/*
 * Lets the user edit the include and exclude lists in two text boxes. Load reads both files and
 * keeps a StoredTextField for each, which supplies the text to show and later turns the edited
 * text back into a string. Validate puts the results into m_strInclude and m_strExclude, and Save
 * writes only those, so Validate has to run first. Add Defaults works on the boxes and their
 * fields alone; the files change only in Save.
 */
#include "shell/ui/CSetFilterPropPage.h"

#include "engine/DownloadFilterLists.h"
#include "widgets/Named.h"
#include "widgets/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// One entry is one line, so wrapping is off: a long phrase must not look like two. Tab moves the
// focus on instead of putting a tab character into the list.
QPlainTextEdit* MakeList(QWidget* parent, const char* name)
{
    auto* edit = Named(new QPlainTextEdit(parent), name);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setTabChangesFocus(true);
    return edit;
}

} // namespace

CSetFilterPropPage::CSetFilterPropPage(const ListFilePaths& lists, Prompter& prompter, QWidget* parent)
    : PropertyPage(tr("Download Filter"), parent), m_lists(lists), m_prompter(prompter),
      m_include(MakeList(this, "includeListEdit")), m_exclude(MakeList(this, "excludeListEdit")),
      m_addDefaults(Named(new QPushButton(tr("Add Defaults"), this), "addDefaultsButton"))
{
    setObjectName(QStringLiteral("downloadFilterPage"));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_addDefaults);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PlainLabel(tr("Include URL that contain (one word or phrase per line):"), this));
    layout->addWidget(m_include, 1);
    layout->addWidget(PlainLabel(tr("Exclude URL that contain (one word or phrase per line):"), this));
    layout->addWidget(m_exclude, 2);
    layout->addLayout(buttonRow);

    connect(m_addDefaults, &QPushButton::clicked, this, &CSetFilterPropPage::OnAddDefaults);
}

void CSetFilterPropPage::Load()
{
    m_includeField = StoredTextField(ReadFilterList(m_lists.inclListPath, m_prompter), StoredTextField::LineEnds::CrLf);
    m_excludeField = StoredTextField(ReadFilterList(m_lists.exclListPath, m_prompter), StoredTextField::LineEnds::CrLf);
    m_include->setPlainText(m_includeField.Shown());
    m_exclude->setPlainText(m_excludeField.Shown());
}

void CSetFilterPropPage::OnAddDefaults()
{
    // Starts from the text in the boxes, not from the files, so edits not yet saved are kept.
    std::string include = m_includeField.Read(m_include->toPlainText());
    std::string exclude = m_excludeField.Read(m_exclude->toPlainText());
    AddFilterDefaults(include, exclude);
    // The fields are replaced along with the boxes, so that the next Read works from the merged
    // text.
    m_includeField = StoredTextField(include, StoredTextField::LineEnds::CrLf);
    m_excludeField = StoredTextField(exclude, StoredTextField::LineEnds::CrLf);
    m_include->setPlainText(m_includeField.Shown());
    m_exclude->setPlainText(m_excludeField.Shown());
}

bool CSetFilterPropPage::Validate()
{
    m_strInclude = m_includeField.Read(m_include->toPlainText());
    m_strExclude = m_excludeField.Read(m_exclude->toPlainText());
    return true;
}

bool CSetFilterPropPage::Save()
{
    // A list that could not be written keeps the sheet open, so the typed lists are not lost.
    return WriteFilterLists(m_strInclude, m_strExclude, m_lists, m_prompter);
}
