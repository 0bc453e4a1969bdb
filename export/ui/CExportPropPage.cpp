/*
 * Builds a wizard page on which the user picks a delimiter and moves field names between an
 * available and a selected list, with a sample of the result below. The list widgets themselves
 * hold the choice, and the accessors read the names back from them. Handlers change a list or the
 * delimiter first, then refresh the buttons that depend on it, and rebuild the sample last, since
 * it is made from the selected names and the current delimiter.
 */
#include "export/ui/CExportPropPage.h"

#include "export/ui/CFieldDragListBox.h"
#include "export/ui/ExportSample.h"
#include "export/ui/SampleBox.h"
#include "platform/DisplayText.h"
#include "widgets/PlainLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// The parent owns the button, so the page never has to delete it.
QPushButton* MakeButton(const QString& text, QWidget* parent, const char* name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Reads the rows from top to bottom, so the order on screen becomes the order of the exported
// columns.
std::vector<std::string> Items(const QListWidget* list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i)
        items.push_back(StoredText(list->item(i)->text()));
    return items;
}

} // namespace

CExportPropPage::CExportPropPage(const std::vector<ExportField>& availableFields,
                                 const std::vector<ExportField>& selectedFields, QWidget* parent)
    : QWizardPage(parent), m_delimiters(new QButtonGroup(this)), m_other(new QLineEdit(this)),
      m_available(new QListWidget(this)), m_selected(new CFieldDragListBox(this)),
      m_add(MakeButton(tr("&Add ->"), this, "addButton")), m_addAll(MakeButton(tr("Add A&ll->"), this, "addAllButton")),
      m_remove(MakeButton(tr("<- &Remove"), this, "removeButton")), m_up(MakeButton(tr("&Up"), this, "upButton")),
      m_down(MakeButton(tr("&Down"), this, "downButton")), m_sample(MakeSampleBox(this))
{
    setTitle(tr("Export Search Results"));
    setSubTitle(tr("You must specify the file format"));
    m_other->setObjectName(QStringLiteral("otherEdit"));
    m_available->setObjectName(QStringLiteral("availableList"));
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_selected->setObjectName(QStringLiteral("selectedList"));

    auto* delimiterGroup = new QGroupBox(tr("Field Delimeter"), this);
    auto* delimiterRow = new QHBoxLayout(delimiterGroup);
    const struct {
        const char* text;
        const char* name;
        int id;
    } choices[] = {
        {"Comma", "commaRadio", Comma},
        {"Tab", "tabRadio", Tab},
        {"Semicolon", "semicolonRadio", Semicolon},
        {"Vertical Bar", "verticalBarRadio", VerticalBar},
        {"Other:", "otherRadio", Other},
    };
    for (const auto& choice : choices) {
        auto* button = new QRadioButton(tr(choice.text), delimiterGroup);
        button->setObjectName(QLatin1String(choice.name));
        // The id is what idClicked later delivers and what OnDelimiterChanged switches on, so the
        // table above must use the same constants as that switch.
        m_delimiters->addButton(button, choice.id);
        delimiterRow->addWidget(button);
    }
    m_other->setMaximumWidth(80);
    delimiterRow->addWidget(m_other);
    delimiterRow->addStretch();

    auto* fieldsGroup = new QGroupBox(tr("Fields"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {m_add, m_addAll, m_remove})
        buttons->addWidget(button);
    buttons->addSpacing(10);
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    buttons->addStretch();
    auto* fieldsLayout = new QGridLayout(fieldsGroup);
    fieldsLayout->addWidget(PlainLabel(tr("Available:"), fieldsGroup), 0, 0);
    fieldsLayout->addWidget(PlainLabel(tr("Selected:"), fieldsGroup), 0, 2);
    fieldsLayout->addWidget(m_available, 1, 0);
    fieldsLayout->addLayout(buttons, 1, 1);
    fieldsLayout->addWidget(m_selected, 1, 2);
    // Room for eight lines of text, measured in the list's own font so that it follows the user's
    // font size.
    const int listHeight = m_available->fontMetrics().lineSpacing() * 8;
    m_available->setMinimumHeight(listHeight);
    m_selected->setMinimumHeight(listHeight);

    m_brokenLinks = new QCheckBox(tr("Broken links"), this);
    m_brokenLinks->setObjectName(QStringLiteral("brokenLinksCheck"));
    m_brokenLinks->setToolTip(tr("One line per link whose target failed: the page that holds it, the link text, "
                                 "the target, its status and result."));
    // Broken-link lines have fixed fields, so ticking the box greys out the whole field group. The
    // delimiter group stays usable because those lines are delimited too.
    connect(m_brokenLinks, &QCheckBox::toggled, fieldsGroup, &QWidget::setDisabled);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(delimiterGroup);
    layout->addWidget(m_brokenLinks);
    layout->addWidget(fieldsGroup);
    layout->addWidget(PlainLabel(tr("Sample"), this));
    layout->addWidget(m_sample);

    // The page start: the kept choices into the controls.
    for (ExportField field : availableFields)
        m_available->addItem(QString::fromLatin1(ExportFieldName(field)));
    for (ExportField field : selectedFields)
        m_selected->addItem(QString::fromLatin1(ExportFieldName(field)));
    // button() returns null for an id that no radio button has. Falling back to Comma first makes
    // the dereference below valid.
    if (m_delimiters->button(m_nDelimiterChoice) == nullptr)
        m_nDelimiterChoice = Comma;
    m_delimiters->button(m_nDelimiterChoice)->setChecked(true);
    // The signals for these updates are not connected yet, so the first button states, delimiter
    // and sample have to be set by direct calls.
    UpdateAddButton();
    UpdateSelectedButtons();
    OnDelimiterChanged();

    // idClicked comes from a user's click and not from setChecked, so the choice is stored here
    // and the delimiter derived from it at once.
    connect(m_delimiters, &QButtonGroup::idClicked, this, [this](int id) {
        m_nDelimiterChoice = id;
        OnDelimiterChanged();
    });
    connect(m_other, &QLineEdit::textChanged, this, &CExportPropPage::OnDelimiterChanged);
    connect(m_available, &QListWidget::itemSelectionChanged, this, &CExportPropPage::UpdateAddButton);
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { AddItems(false); });
    connect(m_add, &QPushButton::clicked, this, [this] { AddItems(false); });
    connect(m_addAll, &QPushButton::clicked, this, [this] { AddItems(true); });
    connect(m_selected, &QListWidget::itemSelectionChanged, this, [this] {
        UpdateSelectedButtons();
        RebuildSample();
    });
    connect(m_selected, &QListWidget::itemDoubleClicked, this, &CExportPropPage::RemoveItem);
    connect(m_selected, &CFieldDragListBox::DeletePressed, this, &CExportPropPage::RemoveItem);
    // A drag changes the row of the selected field, and with it whether Up and Down apply, as well
    // as the column order in the sample.
    connect(m_selected, &CFieldDragListBox::ItemsReordered, this, [this] {
        UpdateSelectedButtons();
        RebuildSample();
    });
    connect(m_remove, &QPushButton::clicked, this, &CExportPropPage::RemoveItem);
    connect(m_up, &QPushButton::clicked, this, [this] { MoveItem(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { MoveItem(1); });
}

void CExportPropPage::initializePage()
{
    // Each export starts from the kept choices; nothing is reset.
    RebuildSample();
}

std::vector<std::string> CExportPropPage::SelectedFields() const
{
    return Items(m_selected);
}

std::vector<ExportField> CExportPropPage::Fields() const
{
    std::vector<ExportField> fields;
    for (const std::string& name : SelectedFields()) {
        // A text that is not an exact field name is skipped, so the result can be shorter than
        // SelectedFields.
        if (const std::optional<ExportField> field = ExportFieldNamed(name))
            fields.push_back(*field);
    }
    return fields;
}

std::vector<std::string> CExportPropPage::AvailableFields() const
{
    return Items(m_available);
}

void CExportPropPage::OnDelimiterChanged()
{
    switch (m_nDelimiterChoice) {
    case Tab:
        m_strDelimiter = "\t";
        break;
    case Semicolon:
        m_strDelimiter = ";";
        break;
    case VerticalBar:
        m_strDelimiter = "|";
        break;
    case Other:
        // The text is taken as typed, so it may be several characters long or empty.
        m_strDelimiter = StoredText(m_other->text());
        break;
    // Covers Comma and any id without a case of its own.
    default:
        m_strDelimiter = ",";
        break;
    }
    // The box is only disabled, not cleared, so coming back to Other restores the delimiter typed
    // before.
    m_other->setEnabled(m_nDelimiterChoice == Other);
    RebuildSample();
}

void CExportPropPage::UpdateAddButton()
{
    // Add needs a selected row, while Add All needs only that the list is not empty.
    m_add->setEnabled(!m_available->selectedItems().isEmpty());
    m_addAll->setEnabled(m_available->count() > 0);
}

void CExportPropPage::UpdateSelectedButtons()
{
    const QList<QListWidgetItem*> chosen = m_selected->selectedItems();
    // Only the first selected item counts, and -1 stands for none, which disables all three
    // buttons. With five rows, row 0 allows Down but not Up, and row 4 allows Up but not Down,
    // since 4 < 4 is false.
    const int row = chosen.isEmpty() ? -1 : m_selected->row(chosen.front());
    m_remove->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < m_selected->count() - 1);
}

void CExportPropPage::AddItems(bool all)
{
    // In list order, before the selected field, or at the end when none is selected.
    const QList<QListWidgetItem*> before = m_selected->selectedItems();
    // The position is fixed before anything moves and then grows with each insertion, so the moved
    // fields keep their relative order.
    int insertAt = before.isEmpty() ? m_selected->count() : m_selected->row(before.front());
    // The index advances only past rows that stay, because taking a row slides the next one into
    // its place. With A, B, C, D available, B and D selected and insertAt 2, B is taken at 1 and
    // lands at 2, C is passed at 1, and D is taken at 2 and lands at 3.
    for (int i = 0; i < m_available->count();) {
        QListWidgetItem* item = m_available->item(i);
        if (!all && !item->isSelected()) {
            ++i;
            continue;
        }
        // takeItem hands the item over without deleting it, and insertItem gives it to the other
        // list. Between the two no list owns it.
        m_available->takeItem(i);
        item->setSelected(false);
        m_selected->insertItem(insertAt++, item);
    }
    UpdateAddButton();
    UpdateSelectedButtons();
    RebuildSample();
}

void CExportPropPage::RemoveItem()
{
    const QList<QListWidgetItem*> chosen = m_selected->selectedItems();
    if (chosen.isEmpty())
        return;
    QListWidgetItem* item = m_selected->takeItem(m_selected->row(chosen.front()));
    item->setSelected(false);
    // The field goes to the end of the available list, not back to where it once stood.
    m_available->addItem(item);
    // With nothing selected, Remove, Up and Down go grey and the next Add appends at the end
    // instead of inserting before a neighbour.
    m_selected->clearSelection();
    UpdateAddButton();
    UpdateSelectedButtons();
    RebuildSample();
}

void CExportPropPage::MoveItem(int offset)
{
    const QList<QListWidgetItem*> chosen = m_selected->selectedItems();
    if (chosen.isEmpty())
        return;
    const int row = m_selected->row(chosen.front());
    const int target = row + offset;
    // A move past either end does nothing: row 0 with offset -1 gives -1.
    if (target < 0 || target >= m_selected->count())
        return;
    QListWidgetItem* item = m_selected->takeItem(row);
    // The target needs no correction for the row just taken out. Moving A down in A, B, C leaves
    // B, C, and inserting at 1 gives B, A, C.
    m_selected->insertItem(target, item);
    // Taking the item out lost its selection. Selecting it again lets repeated clicks on Up or
    // Down keep moving the same field.
    m_selected->setCurrentItem(item);
    item->setSelected(true);
    UpdateSelectedButtons();
    RebuildSample();
}

void CExportPropPage::RebuildSample()
{
    // Reads the list and m_strDelimiter as they are now, so callers must have finished changing
    // both.
    m_strSample = ExportSample::Rows(SelectedFields(), m_strDelimiter);
    ShowSample(m_sample, m_strSample);
}

// The check box is the only place this choice is kept, so there is no copy to hold in step.
bool CExportPropPage::BrokenLinks() const
{
    return m_brokenLinks->isChecked();
}
