/*
 * Runs a set of pages through loading, checking and saving. Showing the sheet or changing tabs
 * leads to OnTabChanged, which checks the page being left and loads the one being entered. OK goes
 * to accept, which checks the loaded pages before it saves them. m_currentIndex remembers the page
 * last entered, because the tab widget has already moved on when its signal arrives.
 */
#include "widgets/PropertySheetDialog.h"

#include "widgets/Artwork.h"
#include "widgets/PropertyPage.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

PropertySheetDialog::PropertySheetDialog(const QString& caption, QWidget* parent)
    : QDialog(parent), m_tabs(new QTabWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(caption);
    setWindowIcon(Artwork::ProgramIcon());
    m_tabs->setObjectName(QStringLiteral("pageTabs"));
    m_buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &PropertySheetDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &PropertySheetDialog::reject);
    connect(m_tabs, &QTabWidget::currentChanged, this, &PropertySheetDialog::OnTabChanged);
}

void PropertySheetDialog::AddPage(PropertyPage* page)
{
    // A page's place in m_pages must equal its tab index. The page goes in first because adding
    // the first tab emits currentChanged at once, and OnTabChanged looks the page up by that index
    // if the sheet is already shown.
    m_pages.push_back(page);
    m_tabs->addTab(page, page->Title());
}

void PropertySheetDialog::SetHelpHandler(std::function<void()> handler)
{
    m_help = std::move(handler);
    QPushButton* help = m_buttons->addButton(QDialogButtonBox::Help);
    help->setText(tr("Help"));
    help->setObjectName(QStringLiteral("helpButton"));
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (m_help)
            m_help();
    });
}

QPushButton* PropertySheetDialog::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

void PropertySheetDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Must be set before the call below, which otherwise returns without loading the first page.
    // When the sheet is shown again on the same tab, the index is unchanged, so nothing is
    // validated or loaded twice.
    m_shown = true;
    OnTabChanged(m_tabs->currentIndex());
}

void PropertySheetDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && m_help) {
        m_help();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PropertySheetDialog::OnTabChanged(int index)
{
    // Pages load when they are first shown, after the caller has given them their values.
    if (!m_shown || m_switchingBack || index < 0)
        return;
    // A page with values that do not pass its checks cannot be left.
    if (m_currentIndex >= 0 && m_currentIndex != index && m_currentIndex < int(m_pages.size())) {
        PropertyPage* previous = m_pages[size_t(m_currentIndex)];
        if (previous->IsLoaded() && !previous->Validate()) {
            // Moving back emits currentChanged again before setCurrentIndex returns; the flag
            // keeps that call from validating the page a second time. For example, going from tab
            // 0 to tab 2 with a bad value on page 0 returns to tab 0, and m_currentIndex stays 0
            // throughout.
            m_switchingBack = true;
            m_tabs->setCurrentIndex(m_currentIndex);
            m_switchingBack = false;
            return;
        }
    }
    m_currentIndex = index;
    m_pages[size_t(index)]->EnsureLoaded();
}

void PropertySheetDialog::accept()
{
    // All loaded pages are checked before the first one is saved, so a bad value on the last page
    // leaves nothing half written.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        PropertyPage* page = m_pages[i];
        if (!page->IsLoaded())
            continue;
        if (!page->Validate()) {
            // Without the flag, OnTabChanged would validate the page being left and could turn
            // this move back. As it is bypassed, m_currentIndex is set by hand; the page needs no
            // loading, since unloaded pages were skipped above.
            m_switchingBack = true;
            m_tabs->setCurrentIndex(int(i));
            m_switchingBack = false;
            m_currentIndex = int(i);
            return;
        }
    }
    // Saving stops at the first page that returns false. The pages before it have been saved by
    // then, and the next OK saves them again.
    for (PropertyPage* page : m_pages) {
        if (page->IsLoaded() && !page->Save())
            return;
    }
    QDialog::accept();
}
