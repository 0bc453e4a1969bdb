/*
 * Loads a page once; the flag is set before Load, so a nested call returns.
 */
#include "widgets/PropertyPage.h"

PropertyPage::PropertyPage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {}

void PropertyPage::EnsureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Load();
}
